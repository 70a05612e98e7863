/*
 * Finds the target files of the installed product, groups them by vendor and version, and loads a
 * target when it is first asked for. The registry's constructor walks the configured folder once,
 * reading just the characteristics of each file, and notes each target name with a null pointer.
 * Load later replaces that null with a restored target, falling back to a default file in other
 * places. The static calls go through Instance, which builds the registry on first use, so the
 * product identity has to be registered before then. The registry owns its vendors and targets
 * until MIL::Terminate.
 */
#include "framework/registryif/mil_target_registry.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "framework/dbtarget/tgt_target.h"
#include "framework/registryif/mil_registry.h"
#include "framework/registryif/mil_settings.h"
#include "platform/core/winfile.h"

MILTargetRegistry* MILTargetRegistry::c_pxSingleton = nullptr;

const KWTString MILTargetDirectoryIter::m_szTargetKey = "Target";
const KWTString MILTargetDirectoryIter::m_szDirectoryName = "Directory";
const KWTString MILTargetDirectoryIter::m_szFilePattern = "*.tgt";
const KWTString MILTargetDirectoryIter::m_szEmptyPrefix = "";
const KWTString MILTargetRegistry::c_szDefaultTarget = "Ardel.tgt";

namespace {

// A target file that cannot be read is passed over; the log says why.
void LogUnreadable(const KWTString& path, const std::string& why) {
  std::fprintf(stderr, "registryif: target file %s cannot be read: %s\n", path.data(), why.c_str());
}

// The exception's two lines as one.
std::string Describe(const tgt_exception& e) {
  std::ostringstream text;
  text << e;
  std::string line = text.str();
  while (!line.empty() && line.back() == '\n') line.pop_back();
  // Inner line breaks become blanks, so "a\nb\n" is logged as "a b".
  for (char& c : line)
    if (c == '\n') c = ' ';
  return line;
}

KWTString Lower(const KWTString& text) {
  KWTString lower = text;
  lower.ToLower();
  return lower;
}

}  // namespace

// Vendors, versions and targets handed out earlier die with the registry. The next static call
// builds a new one and scans the folder again.
void MIL::Terminate() {
  delete MILTargetRegistry::c_pxSingleton;
  MILTargetRegistry::c_pxSingleton = nullptr;
}

// --- target files ---------------------------------------------------------------------

MILTargetDirectoryIter::MILTargetDirectoryIter(const MILProductIdent* identity) {
  KWTString folder;
  FindDirectory(identity, folder);
  // FindDirectory leaves the status alone on success and sets 4 on failure. After a failure
  // m_pxIter stays null, and the status keeps operator++ from using it.
  if (m_lStatus != 0) return;
  m_pxIter = std::make_unique<MILDirectoryIter>(folder, m_szFilePattern);
  m_lStatus = m_pxIter->GetStatus() ? 1 : 4;
}

MILTargetDirectoryIter::~MILTargetDirectoryIter() = default;

void MILTargetDirectoryIter::FindDirectory(const MILProductIdent* identity, KWTString& folder) {
  auto key =
      pm::registryif::OpenProductSection(identity, MILRegistry::ms_zLocalMachine, m_szTargetKey);
  MILRegStringGetter getter(m_szDirectoryName);
  if (key == nullptr || !key->AcceptVisitor(getter)) {
    m_lStatus = 4;
    return;
  }
  folder = getter.GetValue();
}

const KWTString& MILTargetDirectoryIter::GetPathPrefix() const {
  // The result is a reference, so the empty case needs a static string rather than a temporary.
  return m_pxIter != nullptr ? m_pxIter->GetPathPrefix() : m_szEmptyPrefix;
}

// Moves to the next readable target file, skipping others within the same call. Status 1 means
// more may follow, 3 the end and 4 an error; once it has left 1, each call returns false.
KWTBoolean MILTargetDirectoryIter::operator++() {
  if (m_lStatus != 1) return KWTFalse;
  // Emptied first, so no stale path remains when the walk ends.
  m_xPathName = "";
  for (;;) {
    if (!++*m_pxIter) {
      m_lStatus = m_pxIter->IsAtEnd() ? 3 : 4;
      return KWTFalse;
    }
    const KWTString& path = m_pxIter->GetPathName();
    KWTBoolean readable = KWTFalse;
    // A file that cannot be opened or holds a malformed capability throws;
    // it is passed over like one whose characteristics read false, so one
    // bad file does not hide every other target.
    try {
      readable = tgt_target::Characteristics(path.data(), m_xIdentifier, m_xType, m_xVersion,
                                             m_xResourceDLL);
    } catch (const tgt_exception& e) {
      LogUnreadable(path, Describe(e));
    } catch (const KWTException& e) {
      LogUnreadable(path, e.what());
    }
    if (!readable) continue;
    m_xPathName = path;
    m_xTargetName = m_pxIter->GetFileName();
    long dot = 0;
    // Cuts the extension: "Ardel.tgt" gives the target name "Ardel". Letter case is kept here and
    // lowered by the registry for its keys.
    if (m_xTargetName.Index(".", dot, 0, KWTTrue)) m_xTargetName.Resize(dot);
    return KWTTrue;
  }
}

// --- entries ----------------------------------------------------------------------------

MILTargetEntryBase::~MILTargetEntryBase() = default;
// Does nothing, so a visitor that does not handle an entry's kind passes over it without an error.
void MILTargetEntryBase::AcceptVisitor(MILTargetEntryBaseVisitor&) {}

// The vendor owns its version entries, which the registry allocates one per file.
MILTargetEntryVendor::~MILTargetEntryVendor() { m_xVersions.clearAndDestroy(); }

void MILTargetEntryVendor::AcceptVisitor(MILTargetEntryBaseVisitor& visitor) {
  // The cast asks whether this visitor also handles vendors. One that handles only versions gets
  // null and falls through to the empty base method.
  if (auto* v = dynamic_cast<MILTargetEntryVendorVisitor*>(&visitor))
    v->Visit(*this);
  else
    MILTargetEntryBase::AcceptVisitor(visitor);
}

MILTargetEntryVersion::MILTargetEntryVersion(const KWTString& displayName,
                                             const KWTString& targetId)
    : MILTargetEntryBase(displayName), m_xTargetId(Lower(targetId)) {}

KWTBoolean MILTargetEntryVersion::MatchesTarget(const tgt_target* target) const {
  // The stored id was lowered in the constructor, but the target's name is compared as it comes. A
  // null target never matches.
  return ToKWTBoolean(target != nullptr && target->GetTargetName() == m_xTargetId);
}

void MILTargetEntryVersion::AcceptVisitor(MILTargetEntryBaseVisitor& visitor) {
  if (auto* v = dynamic_cast<MILTargetEntryVersionVisitor*>(&visitor))
    v->Visit(*this);
  else
    MILTargetEntryBase::AcceptVisitor(visitor);
}

MILTargetEntryBaseVisitor::~MILTargetEntryBaseVisitor() = default;
MILTargetEntryVendorVisitor::~MILTargetEntryVendorVisitor() = default;
MILTargetEntryVersionVisitor::~MILTargetEntryVersionVisitor() = default;

// --- the registry -------------------------------------------------------------------------

MILTargetRegistry::MILTargetRegistry() {
  MILTargetDirectoryIter files(MILProductIdent::GetProductIdent());
  // Kept for Load, which builds a target's path from it after the iterator is gone.
  m_xPrefix = files.GetPathPrefix();
  while (++files) {
    // A null value marks a target whose file was seen but not loaded yet; Load tells it from an
    // unknown id by the result of its find.
    m_xTargets.insertKeyAndValue(Lower(files.GetTargetName()), nullptr);
    // A temporary entry that serves only as the search key for a vendor with the same identifier.
    MILTargetEntryVendor probe(files.GetIdentifier());
    const std::size_t at = m_xVendors.index(&probe);
    MILTargetEntryVendor* vendor = nullptr;
    if (at == RW_NPOS) {
      vendor = new MILTargetEntryVendor(files.GetIdentifier());
      m_xVendors.insert(vendor);
    } else {
      vendor = m_xVendors[at];
    }
    // Version "2" with type "X" is shown as "2 (X)"; without a type it is just "2".
    KWTString display = files.GetVersion();
    if (!files.GetType().isNull()) display = display + " (" + files.GetType() + ")";
    vendor->GetVersions().insert(new MILTargetEntryVersion(display, files.GetTargetName()));
  }
}

MILTargetRegistry::~MILTargetRegistry() {
  // The loaded targets are deleted one by one before the dictionary is cleared. Entries never
  // loaded hold null, on which delete has no effect.
  pm::coretools::BucketWalk<KWTHDict<KWTString, tgt_target*>::Pair> walk(&m_xTargets.storage());
  while (walk.Step()) delete walk.Current()->second;
  m_xTargets.clear();
  m_xVendors.clearAndDestroy();
}

MILTargetRegistry* MILTargetRegistry::Instance() {
  if (c_pxSingleton == nullptr) c_pxSingleton = new MILTargetRegistry;
  return c_pxSingleton;
}

long MILTargetRegistry::GetTargetVendorCount() {
  return static_cast<long>(Instance()->m_xVendors.entries());
}

MILTargetEntryVendor* MILTargetRegistry::GetTargetVendor(long index) {
  MILTargetRegistry* self = Instance();
  // With three vendors, 0 to 2 are valid, and -1 or 3 gives null. The entry returned still belongs
  // to the registry.
  if (index < 0 || static_cast<std::size_t>(index) >= self->m_xVendors.entries()) return nullptr;
  return self->m_xVendors[static_cast<std::size_t>(index)];
}

// The registry keeps ownership of the target, so the caller must not delete it. Null means that no
// place yielded it.
tgt_target* MILTargetRegistry::GetTargetFromId(const KWTString& id) { return Instance()->Load(id); }

KWTBoolean MILTargetRegistry::RestoreTarget(tgt_target& target, const KWTString& path,
                                            const KWTString& id, KWTBoolean searchPath) {
  try {
    // nocreate makes a missing file an error instead of leaving an empty new one behind.
    KWTStream in(path.data(), KWTStream::binary, kwt_ios::in | kwt_ios::nocreate | kwt_ios::binary,
                 0, searchPath);
    target.RestoreFrom(in, id);
    return target.GetStatus();
  } catch (const KWTStreamError& e) {
    // A missing file is expected while Load tries one place after another, so it is not logged;
    // other stream errors are.
    if (e.GetCode() != KWTStreamError::kNotFound) LogUnreadable(path, e.what());
    return KWTFalse;
  } catch (const tgt_exception& e) {
    // A malformed file is as unreadable as one whose status turns false.
    LogUnreadable(path, Describe(e));
    return KWTFalse;
  } catch (const KWTException& e) {
    LogUnreadable(path, e.what());
    return KWTFalse;
  }
}

tgt_target* MILTargetRegistry::Load(const KWTString& id) {
  // Lowered so that "Ardel" and "ardel" share one entry and one loaded target.
  const KWTString key = Lower(id);
  tgt_target* loaded = nullptr;
  // loaded stays null both for an unknown id and for one not loaded yet, so known has to be kept
  // apart from it.
  const bool known = m_xTargets.find(key, loaded) == KWTTrue;
  if (loaded != nullptr) return loaded;

  auto target = std::make_unique<tgt_target>();
  bool ok = false;
  // Only ids seen in the scan have a file of their own to try. The path uses the id as the caller
  // wrote it: prefix "C:\T\" and id "Abc" give "C:\T\Abc.tgt".
  if (known) ok = RestoreTarget(*target, m_xPrefix + id + ".tgt", id, KWTFalse);
  if (!ok) {
    // A fresh object for each attempt, so nothing a failed restore left behind reaches the next
    // one.
    target = std::make_unique<tgt_target>();
    ok = RestoreTarget(*target, c_szDefaultTarget, id, KWTTrue);
  }
  if (!ok) {
    // The folder "Data" below the current folder, by its full path: the
    // current folder itself never changes.
    target = std::make_unique<tgt_target>();
    char folder[MAX_PATH] = {};
    const DWORD length = GetCurrentDirectory(MAX_PATH, folder);
    // The call returns 0 on failure and the size it needs when the buffer is too small, so both
    // cases fall back to ".". With "C:\App" the file tried is "C:\App\Data\Ardel.tgt".
    const KWTString current = length > 0 && length < MAX_PATH ? KWTString(folder) : KWTString(".");
    ok = RestoreTarget(*target, current + "\\Data\\" + c_szDefaultTarget, id, KWTTrue);
  }
  // A failure is not remembered, so the next request for this id tries the places again.
  if (!ok) return nullptr;
  tgt_target* result = target.release();
  // From here the dictionary holds the pointer and the registry's destructor deletes it. An id the
  // scan never saw gets an entry too, once a default file has supplied it.
  m_xTargets.insertKeyAndValue(key, result);
  return result;
}
