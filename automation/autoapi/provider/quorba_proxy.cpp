/*
 * Runs the provider's root object, which holds the open models in a hash map keyed by unit tag.
 * The first Lock on the shared object count starts the root and its connection, and the last
 * Unlock closes the models and drops the connection. Add and Create open a model through the
 * connection and enter it in the map; later calls reach it by tag. Whether the application is
 * running is noted at start and selects the connection calls used to open, close and save. Add
 * reports a file it cannot open by recording an error and returning null, while Save throws for
 * most refusals.
 */
#include "automation/autoapi/provider/quorba_proxy.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "automation/autoapi/apiobjects/message_text.h"
#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/provider/unattended_boxes.h"
#include "platform/com/bstr.h"
#include "platform/core/codepage.h"
#include "platform/core/registry.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_open.h"
#include "procdata/objectapi/meta_model.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_model.h"

namespace UlmecProxy {

// Returned by reference because Lock, Unlock and the test reset change it in place.
long& ProxyObjectCount() {
  static long count = 0;
  return count;
}

// The count is raised before Initialize runs, so a nested Lock during the start would not start
// the root again. If the start throws, the count returns to 0 and the next Lock tries afresh.
long CProxyRoot::Lock() {
  long& count = ProxyObjectCount();
  if (count++ == 0) {
    try {
      QuorbaProxy::CQuorbaProxy::Instance().Initialize();
    } catch (const ProxyException&) {
      count = 0;
      throw;
    }
  }
  return count;
}

long CProxyRoot::Unlock() {
  long& count = ProxyObjectCount();
  // When the last reference goes and Terminate throws, the count is put back to 1, so the root
  // still counts as in use and a later Unlock can try again.
  if (--count == 0) {
    try {
      QuorbaProxy::CQuorbaProxy::Instance().Terminate();
    } catch (const ProxyException&) {
      count = 1;
      throw;
    }
  }
  return count;
}

void ThrowOutOfMemory() { ThrowProxyError(ProxyError(1009, Ulmec::ULMEC_E_OUTOFMEMORY, {})); }

}  // namespace UlmecProxy

namespace QuorbaProxy {

using UlmecProxy::ProxyError;
using UlmecProxy::ThrowProxyError;

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  // The length test comes first, so a text shorter than the prefix is refused without a
  // comparison.
  const std::size_t n = std::strlen(prefix);
  return text.size() >= n && pm::cp1252::EqualsNoCase(std::string_view(text).substr(0, n), prefix);
}

// The absolute, lexically normal form of a path; the path itself when it is
// empty or cannot be made absolute. Files need not exist.
std::string CanonicalPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  // Resolves the part of the path that exists and keeps the rest, so two spellings of one file
  // compare equal: "C:\m\..\x" becomes "C:\x". The error code form is used so that a bad path does
  // not throw.
  std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  if (ec) {
    p = std::filesystem::absolute(std::filesystem::path(path), ec);
    if (ec) return path;
  }
  return p.lexically_normal().string();
}

// An empty result means the model has no file; Save and FindOpenModel depend on that.
std::string ModelFilePath(ZQModel* model) {
  sModel* m = model ? model->GetXVModel() : nullptr;
  return m && m->filename ? std::string(m->filename) : std::string();
}

}  // namespace

// --- Locators ----------------------------------------------------------------------

Locator ParseLocator(const std::string& locator) {
  Locator out;
  std::string rest = locator;
  if (locator.size() > 8) {
    if (StartsWithNoCase(locator, "tevro://")) {
      out.kind = 1;
      rest = locator.substr(8);
    } else if (StartsWithNoCase(locator, "quillon://")) {
      out.kind = 2;
      rest = locator.substr(10);
    } else if (locator.find("://") != std::string::npos) {
      ThrowProxyError(ProxyError(2005, Ulmec::ULMEC_TEVRO_NOPROVIDER, {locator}));
    }
  }
  out.path = rest;
  const std::size_t question = rest.find('?');
  if (question == std::string::npos) return out;
  // A question mark at the very start leaves no path, which is refused.
  if (question == 0) ThrowProxyError(ProxyError(2006, Ulmec::ULMEC_TEVRO_NOLOCATOR, {locator}));
  const std::size_t equals = rest.find('=');
  // Without an equals sign the question mark is not taken as the start of parameters, and the
  // whole rest stays the path.
  if (equals == std::string::npos) return out;
  // In "a=b?c" the equals sign is at 1 and the question mark at 3, so the text is refused.
  if (question > equals) ThrowProxyError(ProxyError(2006, Ulmec::ULMEC_TEVRO_NOLOCATOR, {locator}));
  out.parameters = rest.substr(question + 1);
  out.path = rest.substr(0, question);
  return out;
}

// --- Model map -----------------------------------------------------------------------

namespace {
std::uint32_t BucketOf(const PtUCObjectId& tag) { return tag.GetHashKey() % CModelMap::kBuckets; }
}  // namespace

ZQModel* CModelMap::Find(const PtUCObjectId& tag) const {
  for (const Entry& e : m_buckets[BucketOf(tag)])
    if (e.tag == tag) return e.model;
  return nullptr;
}

// Lets a caller notice that a tag has come to stand for another model. 0 is the answer for a tag
// that is not in the map.
std::uint64_t CModelMap::Stamp(const PtUCObjectId& tag) const {
  for (const Entry& e : m_buckets[BucketOf(tag)])
    if (e.tag == tag) return e.stamp;
  return 0;
}

// Entering the same model again keeps its stamp; another model under the same tag gets a new one.
// Tags stay unique, so the count grows for new tags alone.
void CModelMap::Set(const PtUCObjectId& tag, ZQModel* model) {
  std::vector<Entry>& bucket = m_buckets[BucketOf(tag)];
  for (Entry& e : bucket) {
    if (e.tag == tag) {
      if (e.model != model) e.stamp = ++m_nextStamp;
      e.model = model;
      return;
    }
  }
  bucket.insert(bucket.begin(), Entry{tag, model, ++m_nextStamp});
  ++m_count;
}

// Forgets the entry but does not close the model; that is left to the caller.
void CModelMap::Remove(const PtUCObjectId& tag) {
  std::vector<Entry>& bucket = m_buckets[BucketOf(tag)];
  for (auto it = bucket.begin(); it != bucket.end(); ++it) {
    if (it->tag == tag) {
      bucket.erase(it);
      --m_count;
      return;
    }
  }
}

// Moves a position past used-up and empty buckets to the next real entry. Position 1 in bucket 2,
// which has one entry, becomes 0 in bucket 3 and moves on if that is empty too. The end is a
// bucket number equal to kBuckets.
CModelMap::Position CModelMap::Normalize(Position pos) const {
  while (pos.bucket < kBuckets && pos.index >= m_buckets[pos.bucket].size()) {
    ++pos.bucket;
    pos.index = 0;
  }
  return pos;
}

CModelMap::Position CModelMap::First() const { return Normalize(Position{0, 0}); }

// Hands out the tag at pos and returns the place after it; at the end the tag is left untouched. A
// position is a bucket and an index, so changing the map during a walk can skip or repeat entries.
CModelMap::Position CModelMap::Next(Position pos, PtUCObjectId& tag) const {
  pos = Normalize(pos);
  if (!pos) return pos;
  tag = m_buckets[pos.bucket][pos.index].tag;
  ++pos.index;
  return Normalize(pos);
}

// Takes the entry out before the caller acts on it, so a loop can empty the map without holding a
// position that an erase would upset.
bool CModelMap::TakeFirst(Entry& entry) {
  const Position pos = First();
  if (!pos) return false;
  entry = m_buckets[pos.bucket][pos.index];
  m_buckets[pos.bucket].erase(m_buckets[pos.bucket].begin() + static_cast<long>(pos.index));
  --m_count;
  return true;
}

// --- Root ---------------------------------------------------------------------------------

CQuorbaProxy& CQuorbaProxy::Instance() {
  static CQuorbaProxy root;
  return root;
}

std::string CQuorbaProxy::GetName() { return Ulmec::LoadModuleString(Ulmec::kStrQuorbaName); }

// The registry part is optional: if the key or value is missing, the built-in version stands
// alone. With "4.1" built in and "77" in the registry the result is "4.1, 77".
std::string CQuorbaProxy::GetVersion() {
  std::string version = Ulmec::LoadModuleString(Ulmec::kStrQuorbaVersion);
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, Ulmec::LoadModuleString(Ulmec::kStrQuorbaVersionKey).c_str(),
                   0, KEY_READ, &key) != ERROR_SUCCESS)
    return version;
  char buffer[2048] = {};
  DWORD size = sizeof buffer;
  DWORD type = 0;
  const LSTATUS status =
      RegQueryValueEx(key, Ulmec::LoadModuleString(Ulmec::kStrVersionValue).c_str(), nullptr, &type,
                      reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  // Only a text value counts, and only the bytes it holds.
  if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
    // Registry text need not end in a zero, so the length is bounded by the size that was read.
    std::string value(buffer, strnlen(buffer, size));
    version += ", " + value;
  }
  return version;
}

std::string CQuorbaProxy::GetApiVersion() {
  IApplicationProxy* self = this;
  return Ulmec::FormatMessageText(Ulmec::LoadModuleString(Ulmec::kStrVersionFormat),
                                  {4L, 1L, self->GetVersion()});
}

bool CQuorbaProxy::GetPropertyBag(UlmecProxy::PropertyList&, bool, const std::string&,
                                  const std::string&, bool) {
  return true;
}

namespace {
// An empty factory means that Initialize makes the standard connection.
ConnectionFactory& Factory() {
  static ConnectionFactory factory;
  return factory;
}
}  // namespace

// Returns the previous factory so that a caller can restore it. The change takes effect at the
// next Initialize, not on a connection already made.
ConnectionFactory SetConnectionFactory(ConnectionFactory factory) {
  return std::exchange(Factory(), std::move(factory));
}

void CQuorbaProxy::Initialize() {
  m_pMetaModel = nullptr;
  m_objectTypes.clear();
  m_connection = Factory() ? Factory()() : MakeApiConnection();
  // Without a connection the root stays stopped and the first object fails.
  if (!m_connection) UlmecProxy::ThrowOutOfMemory();
  // The global is read once and the copy used from then on, so models are opened and closed by the
  // same route even if the global changes.
  m_bAppRunning = g_bAppRunning;
  if (m_bAppRunning) {
    // Models the application already has open are taken into the map; one the connection cannot
    // open is passed over.
    for (sModel* m = gp_modelhead; m; m = m->next)
      if (ZQModel* model = m_connection->OpenZQModelModelInApp(m)) Enter(model);
  }
  m_connection->ZQMemoryInit();
  m_pMetaModel = m_connection->GetMetaModel();
}

void CQuorbaProxy::Terminate() {
  // Models are closed while the connection still exists, because CloseModel does nothing without
  // one. The library memory is given up after the last model.
  CModelMap::Entry entry{};
  while (m_models.TakeFirst(entry)) CloseModel(entry.model);
  if (m_connection) m_connection->ZQMemoryExit();
  m_connection.reset();
  m_pMetaModel = nullptr;
  m_objectTypes.clear();
}

// Terminates the root only if it is running, then sets the count to 0 directly instead of through
// Unlock.
void CQuorbaProxy::ResetForTests() {
  if (m_connection) Terminate();
  m_sessions.clear();
  m_nextSessionId = 0;
  m_bUseBlankModel = 0;
  m_bAppRunning = 0;
  UlmecProxy::ProxyObjectCount() = 0;
}

PtUCObjectId CQuorbaProxy::Enter(ZQModel* model) {
  PtUCObjectId* tag = model->GetUnitTag();
  // A model the connection left untagged would sit under the null id, which
  // stands for "no unit": give it a tag of its own.
  if (tag && *tag == PtUCObjectId()) *tag = ZQNewGuidId();
  // A model without a tag of its own is entered under the null id. The returned key is what
  // callers must use to find the model again.
  const PtUCObjectId key = tag ? *tag : PtUCObjectId();
  m_models.Set(key, model);
  return key;
}

void CQuorbaProxy::CloseModel(ZQModel* model) {
  // Does nothing for a null model or a stopped root, so callers need no check of their own.
  if (!m_connection || !model) return;
  if (m_bAppRunning) {
    if (m_bUseBlankModel)
      m_connection->CloseNewEmptyZQModelInApp(model);
    else
      m_connection->CloseZQModelInApp(model);
  } else {
    m_connection->CloseZQModelNoApp(model);
  }
}

ZQBase* CQuorbaProxy::FindObject(const PtUCObjectId& tag, const PtUCObjectId& id) const {
  ZQModel* model = FindModel(tag);
  ZQBase* object = model ? model->GetObjectFromOriginID(&id) : nullptr;
  // An object removed in the open transaction is gone for every caller:
  // it is neither read, written, nor removed again.
  return object && !object->ToDelete() ? object : nullptr;
}

bool CQuorbaProxy::FindOpenModel(const std::string& path, PtUCObjectId& tag) const {
  const std::string wanted = CanonicalPath(path);
  for (CModelMap::Position pos = m_models.First(); pos;) {
    PtUCObjectId current;
    pos = m_models.Next(pos, current);
    ZQModel* model = m_models.Find(current);
    const std::string file = ModelFilePath(model);
    bool match;
    // A model with a file is matched by normalised path. One without a file is matched by name,
    // ignoring case, against the text as it was given.
    if (!file.empty())
      match = CanonicalPath(file) == wanted;
    else
      match = pm::cp1252::EqualsNoCase(ReadName(model), path);
    if (match) {
      tag = current;
      return true;
    }
  }
  return false;
}

// --- Persistence unit collection ---------------------------------------------------------

std::unique_ptr<IProxyConstructorContext> CQuorbaProxy::Add(const std::string& locator,
                                                            const std::string&) {
  using Context = UlmecProxy::IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext;
  const Locator parsed = ParseLocator(locator);
  if (parsed.kind == 2 || !m_connection) return nullptr;
  PtUCObjectId tag;
  // A file that is already open gives back its existing tag, so it is not loaded twice.
  if (FindOpenModel(parsed.path, tag)) return std::make_unique<Context>(tag);
  // The reason a file cannot be opened is kept for the caller's message:
  // nothing there, a folder, or a file the model reader refuses.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(parsed.path, ec);
  if (!std::filesystem::exists(status)) {
    UlmecProxy::SetProxyError(ProxyError(2013, Ulmec::ULMEC_TEVRO_FILE_NOTEXISTS, {parsed.path}));
    return nullptr;
  }
  if (std::filesystem::is_directory(status)) {
    UlmecProxy::SetProxyError(ProxyError(2070, Ulmec::ULMEC_TEVRO_FILE_VERSION, {parsed.path}));
    return nullptr;
  }
  ZQModel* model = m_bAppRunning ? m_connection->OpenZQModelInApp(parsed.path)
                                 : m_connection->OpenZQModelNoApp(parsed.path);
  if (!model) {
    UlmecProxy::SetProxyError(ProxyError(2014, Ulmec::ULMEC_TEVRO_FILE_READ, {parsed.path}));
    return nullptr;
  }
  return std::make_unique<Context>(Enter(model));
}

// The blank model flag keeps its value between calls: once Create has set it, it holds until
// another Create changes it or the tests reset it.
ZQModel* CQuorbaProxy::OpenNew(BYTE kind, const std::string& name) {
  if (m_bAppRunning)
    return m_bUseBlankModel ? m_connection->OpenNewEmptyZQModelInApp(kind, name)
                            : m_connection->OpenNewZQModelInApp(kind, name);
  return m_bUseBlankModel ? m_connection->OpenNewEmptyZQModelNoApp(kind, name)
                          : m_connection->OpenNewZQModelNoApp(kind, name);
}

std::unique_ptr<IProxyConstructorContext> CQuorbaProxy::Create(
    PtUCObjectId* tagOut, const UlmecProxy::PropertyList& bag) {
  using Context = UlmecProxy::IPersistenceUnitProxy::CPersistenceUnitProxyConstructorContext;
  bool named = false;
  std::string name;
  short type = 0;
  const std::string kinds[3] = {Ulmec::LoadModuleString(Ulmec::kStrIdef0),
                                Ulmec::LoadModuleString(Ulmec::kStrDfd),
                                Ulmec::LoadModuleString(Ulmec::kStrIdef3)};
  for (const UlmecProxy::PropertyEntry& entry : bag) {
    // Works on a copy, since ChangeType alters the variant and the caller's list must stay as it
    // was.
    pm::com::Variant value(entry.value);
    if (pm::cp1252::EqualsNoCase(entry.name, "Name")) {
      if (SUCCEEDED(value.ChangeType(VT_BSTR))) {
        name = pm::com::BstrToText(value.bstrVal);
        named = true;
      }
    } else if (pm::cp1252::EqualsNoCase(entry.name, "ModelType")) {
      pm::com::Variant number(entry.value);
      // A number is tried first, so the text "2" also gives type 2. Other text is compared with
      // the three kind names, whose array index is the type; unknown text leaves the type
      // unchanged.
      if (SUCCEEDED(number.ChangeType(VT_I2))) {
        type = number.iVal;
      } else if (SUCCEEDED(value.ChangeType(VT_BSTR))) {
        const std::string text = pm::com::BstrToText(value.bstrVal);
        for (short k = 0; k < 3; ++k)
          if (pm::cp1252::EqualsNoCase(text, kinds[k])) type = k;
      }
    } else if (pm::cp1252::EqualsNoCase(entry.name, "UseBlankModel")) {
      if (SUCCEEDED(value.ChangeType(VT_UI1))) m_bUseBlankModel = value.bVal;
    }
  }
  // The name is the one required entry. This test comes after the loop, so a blank model setting
  // is kept even when the call ends here.
  if (!named || !m_connection) return nullptr;
  // The low byte alone is passed on: 258 becomes 2.
  ZQModel* model = OpenNew(static_cast<BYTE>(type & 0xFF), name);
  if (!model) return nullptr;
  const PtUCObjectId tag = Enter(model);
  if (tagOut) *tagOut = tag;
  return std::make_unique<Context>(tag);
}

void CQuorbaProxy::Remove(const PtUCObjectId& tag) {
  // Closing the unit drops what its session never committed.
  if (CQuorbaSessionImpl* session = FindNextSession(tag, 0)) session->Discard();
  ZQModel* model = FindModel(tag);
  if (!model) return;
  // The entry leaves the map before the model is closed, so no lookup can return a closed model.
  RemoveModel(tag);
  CloseModel(model);
}

// Returns false for an unknown unit, a repository locator or a failed save in the application; the
// other refusals below are thrown with their reason.
bool CQuorbaProxy::Save(const PtUCObjectId& tag, long, const std::string& locator,
                        const std::string&) {
  ZQModel* model = FindModel(tag);
  if (!model || !m_connection) return false;
  // What a transaction holds is in no file until it is committed: a save
  // now would answer for changes it does not write.
  for (CQuorbaSessionImpl* session = FindNextSession(tag, 0); session;
       session = FindNextSession(tag, session->GetSessionId()))
    if (session->IsInTransaction())
      ThrowProxyError(ProxyError(2063, Ulmec::ULMEC_TEVRO_UNCOMM_TRANSACTION, {}));
  // Inside the application the save goes through its dialog, and the locator is not used.
  if (m_bAppRunning) return m_connection->SaveZQModelInAppViaDlg(model) != 0;
  std::string path;
  if (!locator.empty()) {
    const Locator parsed = ParseLocator(locator);
    // A repository locator names no file: nothing is written.
    if (parsed.kind == 2) return false;
    path = parsed.path;
  } else {
    path = ModelFilePath(model);
  }
  if (path.empty()) {
    // A model never saved and no place given: refuse rather than hand the
    // writer an empty path.
    PtUCObjectId* id = model->GetOriginId();
    ThrowProxyError(ProxyError(2052, Ulmec::ULMEC_TEVRO_FILE_SAVE_NEW,
                               {pm::procdata::FormatUCId(id ? *id : PtUCObjectId())}));
  }
  // A script runs unattended: a place the file can not be written is the
  // call's error, never a box the writer shows.
  PtUCObjectId* id = model->GetOriginId();
  // Throws, so the steps after each call run only when that check has passed.
  const auto refuse = [&](const std::string& why) {
    ThrowProxyError(ProxyError(2155, Ulmec::ULMEC_TEVRO_FILE_SAVE,
                               {pm::procdata::FormatUCId(id ? *id : PtUCObjectId()), path, why}));
  };
  std::error_code error;
  const std::filesystem::path file(path);
  if (std::filesystem::is_directory(file, error)) refuse("the path names a folder");
  const std::filesystem::path folder = file.parent_path();
  // A bare file name has an empty folder part, which means the current directory and is allowed.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error))
    refuse("the folder does not exist");
  // Another program saved the file since this model read it: a script is
  // asked nothing, and its save does not write over that work.
  if (pm::procdata::ModelFileChangedSinceRead(model->GetXVModel(), path.c_str()))
    refuse("the file was changed by another program since it was read");
  // Must be in place before the save, because the first box the writer raises supplies the reason
  // when the save fails.
  ScriptBoxes boxes;
  const bool saved = m_connection->SaveZQModelNoApp(model, path) != 0;
  if (!saved) refuse(boxes.First().empty() ? "the file could not be written" : boxes.First());
  return true;
}

// Session id 0 starts the search from the beginning, as in Save.
bool CQuorbaProxy::HasSession(const PtUCObjectId& tag) {
  return FindNextSession(tag, 0) != nullptr;
}

}  // namespace QuorbaProxy
