#include "repository/repomodels/qn_path.h"

#include <cstring>

#include "platform/core/registry.h"
#include "platform/core/strcompare.h"
#include "platform/core/url.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/qn_object.h"

namespace {

constexpr const char* kServiceNames[] = {"Quillon", "quillon"};
constexpr int kDbmsSqlServer = 172;
constexpr int kDbmsSybase = 173;

bool EqualNoCase(const CString& a, const CString& b) { return _mbsicmp(a.c_str(), b.c_str()) == 0; }

// Where the value of a query key starts: after "key=" that opens the query
// (right behind the "?" at q) or follows an "&"; npos when there is none.
// Keys are matched whole, so "mid=" is never read out of "smid=" or out of
// another key's value.
std::size_t FindKey(const CString& text, const char* key, std::size_t q) {
  if (q == CString::npos) return CString::npos;
  const std::size_t n = std::strlen(key);
  if (text.compare(q + 1, n, key) == 0) return q + 1 + n;
  for (std::size_t at = text.find('&', q); at != CString::npos; at = text.find('&', at + 1))
    if (text.compare(at + 1, n, key) == 0) return at + 1 + n;
  return CString::npos;
}

CString ValueAt(const CString& text, std::size_t begin) {
  std::size_t end = text.find('&', begin);
  return text.substr(begin, end == CString::npos ? CString::npos : end - begin);
}

}  // namespace

QNOPath::QNOPath() = default;

QNOPath::QNOPath(const CString& text) { Parse(text); }

QNOPath::QNOPath(const QNOPath& other) = default;

QNOPath& QNOPath::operator=(const QNOPath& other) = default;

QNOPath& QNOPath::operator=(const CString& text) {
  Parse(text);
  return *this;
}

QNOPath::QNOPath(unsigned long serviceType, const CString& service, const CString& server,
                 const CString& library, const CString& model, const CString& libraryId,
                 const CString& modelId, const CArray<CString>* submodelIds)
    : m_dwServiceType(serviceType),
      m_strServer(server),
      m_strService(service),
      m_strLibrary(library),
      m_strModel(model),
      m_strLibraryId(libraryId),
      m_strModelId(modelId) {
  if (m_strServer.empty()) m_strServer = CurrentServer();
  if (submodelIds != nullptr)
    for (const CString& id : *submodelIds) m_SubmodelIds.Add(id);
  m_strObject = "/" + m_strServer + "/" + m_strLibrary + "/" + m_strModel + QueryPart();
}

QNOPath::QNOPath(const CString& server, const CString& library, const CString& model,
                 const CString& libraryId, const CString& modelId, const CString& version,
                 const CArray<CString>* submodelIds)
    : QNOPath(kUnknownService, kServiceNames[0], server, library, model, libraryId, modelId,
              submodelIds) {
  m_strVersion = version;
}

QNOPath::~QNOPath() = default;

bool QNOPath::operator==(const QNOPath& other) const {
  if (m_dwServiceType != other.m_dwServiceType) return false;
  if (!EqualNoCase(m_strObject, other.m_strObject)) return false;
  if (m_nPort != other.m_nPort) return false;
  return EqualNoCase(m_strService, other.m_strService) ||
         (IsQuillonService() && other.IsQuillonService());
}

CString QNOPath::LibraryId(bool formatted) const {
  return formatted ? FormatId(m_strLibraryId) : m_strLibraryId;
}

CString QNOPath::ModelId(bool formatted) const {
  return formatted ? FormatId(m_strModelId) : m_strModelId;
}

CString QNOPath::SubmodelId(int index, bool formatted) const {
  if (index < 0 || index >= SubmodelCount()) return CString();
  const CString& id = m_SubmodelIds.GetAt(index);
  return formatted ? FormatId(id) : id;
}

CString QNOPath::QueryPart() const {
  CString q;
  if (!m_SubmodelIds.empty()) {
    q = "?lid=" + m_strLibraryId + "&mid=" + m_strModelId + "&smid=";
    for (int i = 0; i < m_SubmodelIds.GetSize(); ++i) {
      if (i > 0) q += ',';
      q += m_SubmodelIds.GetAt(i);
    }
  } else if (!m_strModelId.empty()) {
    q = "?lid=" + m_strLibraryId + "&mid=" + m_strModelId;
  } else if (!m_strLibraryId.empty()) {
    q = "?lid=" + m_strLibraryId;
  }
  return q;
}

CString QNOPath::EmitPath(unsigned long flags) const {
  CString text;
  if ((flags & kNoService) == 0) text += m_strService + ":";
  text += (flags & kNoServer) != 0 ? CString("//...") : "//" + m_strServer;
  text += "/" + m_strLibrary + "/" + m_strModel;
  CString query = (flags & kNoIds) == 0 ? QueryPart() : CString();
  text += query;
  // The version opens the query when nothing else did, so that Parse reads
  // it back.
  if ((flags & kNoVersion) == 0 && !m_strVersion.empty())
    text += (query.empty() ? "?ver=" : "&ver=") + m_strVersion;
  return text;
}

void QNOPath::Parse(const CString& text) {
  pm::platform::UrlParts parts;
  pm::platform::SplitUrl(text, parts);
  m_dwServiceType = parts.serviceType;
  m_strServer = parts.server;
  m_strObject = parts.object;
  m_nPort = parts.port;
  if (text.find("://") != CString::npos) m_strService = text.substr(0, text.find(':'));

  const CString& obj = m_strObject;
  std::size_t s = obj.size() > 1 ? obj.find('/', 1) : CString::npos;
  if (s != CString::npos) m_strLibrary = obj.substr(1, s - 1);
  std::size_t modelBegin = s != CString::npos ? s + 1 : 0;
  std::size_t q = obj.find('?', modelBegin);
  CString model = obj.substr(modelBegin, q == CString::npos ? CString::npos : q - modelBegin);
  if (!model.empty()) m_strModel = model;

  std::size_t at = FindKey(obj, "lid=", q);
  if (at != CString::npos) m_strLibraryId = ValueAt(obj, at);
  at = FindKey(obj, "mid=", q);
  if (at != CString::npos) m_strModelId = ValueAt(obj, at);
  at = FindKey(obj, "ver=", q);
  if (at != CString::npos) m_strVersion = ValueAt(obj, at);
  at = FindKey(obj, "smid=", q);
  if (at != CString::npos) {
    CString list = ValueAt(obj, at);
    std::size_t begin = 0;
    for (;;) {
      std::size_t comma = list.find(',', begin);
      m_SubmodelIds.Add(list.substr(begin, comma == CString::npos ? CString::npos : comma - begin));
      if (comma == CString::npos) break;
      begin = comma + 1;
    }
  }
}

CString QNOPath::CurrentServer() {
  CQNServerProc* server = CQNObject::m_CurrentServer;
  if (server == nullptr) return CString();
  int kind = server->IsConnected() ? server->GetDbmsType() : 0;
  if (kind == kDbmsSqlServer || kind == kDbmsSybase) {
    const pm::platform::AppProfile* profile = pm::repocore::ApplicationProfile();
    if (profile == nullptr) return CString();
    CString value = profile->GetProfileString("ujm", "qn1", "");
    std::size_t first = value.find(';');
    std::size_t second = first == CString::npos ? first : value.find(';', first + 1);
    return second == CString::npos ? value : value.substr(second + 1);
  }
  const char* database = server->GetDatabase();
  return database != nullptr ? CString(database) : CString();
}

bool QNOPath::IsQuillonService() const {
  for (const char* name : kServiceNames)
    if (EqualNoCase(m_strService, name)) return true;
  return false;
}

bool QNOPath::IsQuillonService(const char* text) {
  if (text == nullptr) return false;
  std::size_t length = std::strlen(text);
  for (const char* name : kServiceNames) {
    std::size_t n = std::strlen(name);
    if (length > n + 3 && std::strncmp(text, name, n) == 0 && std::strncmp(text + n, "://", 3) == 0)
      return true;
  }
  return false;
}

void QNOPath::SetNull() {
  m_dwServiceType = 0;
  m_strServer.clear();
  m_strObject.clear();
  m_nPort = 0;
  m_strService.clear();
  m_strLibrary.clear();
  m_strModel.clear();
  m_strLibraryId.clear();
  m_strModelId.clear();
  m_SubmodelIds.RemoveAll();
  m_strVersion.clear();
}

CString QNOPath::GetHexStr(const unsigned char* id) {
  static constexpr char kDigits[] = "0123456789abcdef";
  CString text(2 * QNOLongId::kValueBytes, '0');
  if (id == nullptr) return text;
  for (int i = 0; i < QNOLongId::kValueBytes; ++i) {
    text[2 * i] = kDigits[id[i] >> 4];
    text[2 * i + 1] = kDigits[id[i] & 0x0F];
  }
  return text;
}

CString QNOPath::FormatId(const CString& id) {
  if (id.size() != 2 * QNOLongId::kValueBytes) return id;
  for (char c : id)
    if (std::strchr("0123456789abcdefABCDEF", c) == nullptr || c == '\0') return id;
  QNOLongId value;
  value.ConvertFromStorageFormat(0, id);
  return value.DumpText();
}
