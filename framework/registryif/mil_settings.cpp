/*
 * Holds the process-wide product identity and reads or writes the settings stored under it, with
 * INI access and a folder search beside them. The connection and report browser classes open their
 * section through OpenProductSection and pass string getters or setters to the key. They share the
 * registered identity only through what their callers or constructors hand on, so it has to be
 * registered before a connection is built or saved. The folder iterator sends its platform search
 * calls through one replaceable host, and its state number decides what each increment does.
 */
#include "framework/registryif/mil_settings.h"

#include <cstring>
#include <utility>

#include "framework/registryif/mil_registry.h"
#include "platform/core/profile.h"
#include "platform/core/winerror.h"
#include "platform/core/winpath.h"

MILProductIdent* MILProductIdent::ms_pxSingleton = nullptr;

const KWTString MILDBConnection::m_szDBConnectionKey = "DB Connection";
const KWTString MILDBConnection::m_szUser = "User";
const KWTString MILDBConnection::m_szDatabase = "Database";
const KWTString MILDBConnection::m_szServer = "Server";
const KWTString MILReportBrowser::m_szReportBrowserKey = "ReportBrowser";
const KWTString MILReportBrowser::m_szDirectoryName = "ReportDefinitionFile";

// --- product identity ---------------------------------------------------------------

MILProductIdent::MILProductIdent(const KWTString& company, const KWTString& product,
                                 const KWTString& version, const KWTString& fileFormatVersion)
    : m_xCompanyName(company),
      m_xProductName(product),
      m_xVersionName(version),
      m_xFileFormatVersion(fileFormatVersion) {
  SetProductId_();
}

void MILProductIdent::SetProductId_() {
  // Company "A", product "B" and version "1" give A\B\1, with no separator at either end. The file
  // format version is not part of it.
  m_xProductId = m_xCompanyName + "\\" + m_xProductName + "\\" + m_xVersionName;
}

MILProductIdent* MILProductIdent::Initialize(const KWTString& company, const KWTString& product,
                                             const KWTString& version,
                                             const KWTString& fileFormatVersion) {
  // A second call with other texts changes nothing; Terminate has to come first to register a
  // different identity.
  if (ms_pxSingleton == nullptr)
    ms_pxSingleton = new MILProductIdent(company, product, version, fileFormatVersion);
  return ms_pxSingleton;
}

void MILProductIdent::Terminate() {
  delete ms_pxSingleton;
  // Back to null so that Initialize can register again. Pointers handed out earlier are dangling
  // from here on.
  ms_pxSingleton = nullptr;
}

// --- stored settings -------------------------------------------------------------------

namespace {

// Reads one REG_SZ value into text; text is left alone when it cannot be read.
bool ReadString(MILRegistryKey& key, const KWTString& name, KWTString& text) {
  MILRegStringGetter getter(name);
  if (!key.AcceptVisitor(getter)) return false;
  // Reached only after a successful read, so callers may keep a default in text and ignore the
  // result.
  text = getter.GetValue();
  return true;
}

}  // namespace

// Each value is read on its own: if Database is missing, User and Server are still loaded and
// m_xDatabase stays as constructed. Without a key all three stay that way.
MILDBConnection::MILDBConnection() {
  auto key = pm::registryif::OpenProductSection(MILProductIdent::GetProductIdent(),
                                                MILRegistry::ms_zLocalMachine, m_szDBConnectionKey);
  if (key == nullptr) return;
  ReadString(*key, m_szUser, m_xUser);
  ReadString(*key, m_szDatabase, m_xDatabase);
  ReadString(*key, m_szServer, m_xServer);
}

void MILDBConnection::SaveValues() {
  auto key = pm::registryif::OpenProductSection(MILProductIdent::GetProductIdent(),
                                                MILRegistry::ms_zLocalMachine, m_szDBConnectionKey);
  if (key == nullptr) return;
  // Pairs of value name and current field, held by address, so the strings have to outlive the
  // loop; they are statics and members.
  const std::pair<const KWTString*, const KWTString*> values[] = {
      {&m_szUser, &m_xUser}, {&m_szDatabase, &m_xDatabase}, {&m_szServer, &m_xServer}};
  for (const auto& [name, value] : values) {
    MILRegStringSetter setter(*name, *value);
    // The result is dropped on purpose of the loop: one failed write does not keep the remaining
    // values from being tried.
    key->AcceptVisitor(setter);
  }
}

MILReportBrowser::MILReportBrowser(const MILProductIdent* identity) {
  FindFullPath(identity, m_xFullPath);
}

// The constructor passes m_xFullPath itself as path, so this fills the member directly. It ends
// with status 0 and the stored text, or with status 4 and an empty path.
void MILReportBrowser::FindFullPath(const MILProductIdent* identity, KWTString& path) {
  path = "";
  m_lStatus = 0;
  auto key = pm::registryif::OpenProductSection(identity, MILRegistry::ms_zLocalMachine,
                                                m_szReportBrowserKey);
  // The null test has to stay first, since ReadString dereferences the key.
  if (key == nullptr || !ReadString(*key, m_szDirectoryName, path)) {
    path = "";
    m_lStatus = 4;
  }
}

// --- INI files ------------------------------------------------------------------------

std::unique_ptr<char[]> MILIniFile::AllocateNullTermString(const KWTString& text) {
  // The extra byte ends the text: "abc" takes four bytes and an empty string one. The platform
  // calls stop at the first zero, so text with a zero inside is cut there.
  auto copy = std::make_unique<char[]>(text.length() + 1);  // zeroed
  std::memcpy(copy.get(), text.data(), text.length());
  return copy;
}

void MILIniFile::ReadSetting(const KWTString& section, const KWTString& key,
                             const KWTString& defaultValue, KWTString& result) const {
  auto file = AllocateNullTermString(m_xFileName);
  auto app = AllocateNullTermString(section);
  auto name = AllocateNullTermString(key);
  auto fallback = AllocateNullTermString(defaultValue);
  char buffer[256] = {};
  // The size given is one less than the buffer: at most 254 characters come back.
  GetPrivateProfileString(app.get(), name.get(), fallback.get(), buffer, 255, file.get());
  result = buffer;
}

KWTBoolean MILIniFile::WriteSetting(const KWTString& section, const KWTString& key,
                                    const KWTString& value) const {
  auto file = AllocateNullTermString(m_xFileName);
  auto app = AllocateNullTermString(section);
  auto name = AllocateNullTermString(key);
  auto text = AllocateNullTermString(value);
  // An empty value goes out as a pointer to a zero byte, not as a null pointer, which this call
  // would take as a request to delete the key.
  return ToKWTBoolean(WritePrivateProfileString(app.get(), name.get(), text.get(), file.get()) !=
                      FALSE);
}

// --- folder iterator ---------------------------------------------------------------------

namespace {

pm::registryif::BuiltFindFile g_builtFind;
pm::registryif::FindFileHost* g_find = &g_builtFind;

const char* const kAllFiles = "*.*";

}  // namespace

namespace pm::registryif {
HANDLE BuiltFindFile::findFirst(LPCSTR pattern, LPWIN32_FIND_DATA data) {
  return FindFirstFile(pattern, data);
}
BOOL BuiltFindFile::findNext(HANDLE search, LPWIN32_FIND_DATA data) {
  return FindNextFile(search, data);
}
BOOL BuiltFindFile::findClose(HANDLE search) { return FindClose(search); }

// g_find is never null, so the iterator calls it unchecked. A search handle goes back to whichever
// host is current at that time, so change hosts only while no iterator has a search open.
void SetFindFileHost(FindFileHost* host) { g_find = host ? host : &g_builtFind; }
FindFileHost& CurrentFindFileHost() { return *g_find; }
}  // namespace pm::registryif

MILDirectoryIter::MILDirectoryIter() {
  InitFindData();
  AllocatePattern(kAllFiles);
}

// The prefix stays empty in this form, even if the pattern names a folder, so GetPathName then
// gives the bare file name.
MILDirectoryIter::MILDirectoryIter(const KWTString& pattern) {
  InitFindData();
  AllocatePattern(pattern.isNull() ? KWTString(kAllFiles) : pattern);
}

MILDirectoryIter::MILDirectoryIter(const KWTString& folder, const KWTString& pattern) {
  InitFindData();
  m_xPathPrefix = folder;
  // Both separators end a folder here, as the file layer reads both.
  const char last = folder.isNull() ? '\0' : folder[folder.length() - 1];
  // Folder "C:\T" becomes "C:\T\", while "C:\T\" stays as it is. "C:" gets no separator, because
  // "C:\" would mean the root instead of the drive's current folder.
  if (!folder.isNull() && !pm::platform::IsPathSeparator(last) && last != ':')
    m_xPathPrefix.Append('\\');
  AllocatePattern(m_xPathPrefix + (pattern.isNull() ? KWTString(kAllFiles) : pattern));
}

MILDirectoryIter::~MILDirectoryIter() {
  // The handle stays open after the last entry and is closed only here. A search that failed to
  // start left INVALID_HANDLE_VALUE and has nothing to close.
  if (m_hSearch != INVALID_HANDLE_VALUE) g_find->findClose(m_hSearch);
}

void MILDirectoryIter::InitFindData() { std::memset(&m_xFindData, 0, sizeof m_xFindData); }

void MILDirectoryIter::AllocatePattern(const KWTString& pattern) {
  m_pcPattern = std::make_unique<char[]>(pattern.length() + 1);
  std::memcpy(m_pcPattern.get(), pattern.data(), pattern.length());
}

KWTBoolean MILDirectoryIter::StartIter() {
  // The platform's first call also delivers the first entry, so a successful start already stands
  // on an entry and no Advance follows it.
  m_hSearch = g_find->findFirst(m_pcPattern.get(), &m_xFindData);
  if (m_hSearch == INVALID_HANDLE_VALUE) {
    m_lState = GetLastError() == ERROR_NO_MORE_FILES ? 3 : 4;
    return KWTFalse;
  }
  m_lState = 1;
  return KWTTrue;
}

KWTBoolean MILDirectoryIter::Advance() {
  if (!g_find->findNext(m_hSearch, &m_xFindData)) {
    // GetLastError has to be read before any other platform call can overwrite it. It separates
    // the normal end, state 2, from an error, state 4.
    m_lState = GetLastError() == ERROR_NO_MORE_FILES ? 2 : 4;
    return KWTFalse;
  }
  return KWTTrue;
}

// The first increment starts the search and later ones advance it. States 2, 3 and 4 are final:
// further increments return false without touching the host.
KWTBoolean MILDirectoryIter::operator++() {
  KWTBoolean ok = KWTFalse;
  if (m_lState == 0)
    ok = StartIter();
  else if (m_lState == 1)
    ok = Advance();
  else
    return KWTFalse;
  // Tests the state as the call above left it, not the one the increment began with.
  if (m_lState == 1) {
    m_xFileName = m_xFindData.cFileName;
    m_xPathName = m_xPathPrefix + m_xFileName;
  } else {
    // Only the path is emptied; GetFileName still gives the last entry found.
    m_xPathName = "";
  }
  return ok;
}
