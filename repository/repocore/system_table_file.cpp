// The system-table cache file of a repository: the magic "VJQH", the stamp
// (the system-table time as seconds since 1970, signed 32 bits, little
// endian) and the nine system tables, each a result-table section.
//
// The file is named after a hash of the server type, the server, the
// database and the whole repository name, so that no two repositories
// share one (a file-only load checks no stamp and would hand a repository
// another's class and property ids). It is written under a temporary name
// beside it and put in place only when all nine tables are written and on
// the disk, so a failed write leaves the previous file as it was.
//
// A table the result-table stream cannot write or read ends the operation
// with 68 or 67 and no message. A failure of the file itself (the header,
// closing, syncing, putting the file in place) is reported as an error
// message with the file's name.
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/core/private_file.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"

namespace {

constexpr char kMagic[4] = {'V', 'J', 'Q', 'H'};
constexpr std::size_t kHeaderBytes = 8;

// What an absent table is written as: an empty table of its name with the
// columns the layer reads from it. A load from the server fills neither
// macro relationships nor merge options, and may find no permission types.
struct StandInColumn {
  int type;
  const char* name;
};
struct StandIn {
  const char* name;
  std::initializer_list<StandInColumn> columns;
};

const StandIn kStandIns[CQNRepository::kSystemTableCount] = {
    {"Classes",
     {{RTM_COL_LONG, "ClassId"},
      {RTM_COL_STRING, "ClassName"},
      {RTM_COL_LONG, "ContainerClassId"},
      {RTM_COL_LONG, "IsContainer"},
      {RTM_COL_LONG, "IsLockable"},
      {RTM_COL_LONG, "IsPhysical"},
      {RTM_COL_STRING, "ClassLabel"},
      {RTM_COL_LONG, "IsPersistenceUnit"},
      {RTM_COL_LONG, "OrderId"},
      {RTM_COL_LONG, "IsCountable"},
      {RTM_COL_LONG, "IsIgnoreDefault"},
      {RTM_COL_LONG, "ClientId"}}},
    {"Permission Types",
     {{RTM_COL_LONG, "ActionId"},
      {RTM_COL_LONG, "ContextClassId"},
      {RTM_COL_LONG, "TargetClassId"},
      {RTM_COL_STRING, "PermissionTypeName"},
      {RTM_COL_LONG, "ClientId"}}},
    {"Properties",
     {{RTM_COL_LONG, "PropertyId"},
      {RTM_COL_LONG, "ClientId"},
      {RTM_COL_STRING, "PropertyName"},
      {RTM_COL_SHORT, "IsString"},
      {RTM_COL_SHORT, "IsNumber"},
      {RTM_COL_SHORT, "IsObject"},
      {RTM_COL_SHORT, "IsList"},
      {RTM_COL_LONG, "ValueObjectClassId"}}},
    {"Macro Relationships",
     {{RTM_COL_LONG, "MacroRelationshipId"}, {RTM_COL_STRING, "MacroRelationshipName"}}},
    {"Trace Events", {{RTM_COL_LONG, "EventId"}, {RTM_COL_STRING, "EventName"}}},
    {"Lock Types", {{RTM_COL_LONG, "LockTypeId"}, {RTM_COL_STRING, "LockTypeName"}}},
    {"Actions", {{RTM_COL_LONG, "ActionId"}, {RTM_COL_STRING, "ActionName"}}},
    {"Action Groupings", {{RTM_COL_LONG, "ActionId"}, {RTM_COL_LONG, "ClassId"}}},
    {"Merge Options", {{RTM_COL_LONG, "MergeOptionId"}, {RTM_COL_STRING, "MergeOptionName"}}},
};

HRTM MakeStandIn(int n) {
  const StandIn& s = kStandIns[n];
  HRTM table = rtm_create(s.name, 0, static_cast<int>(s.columns.size()));
  if (table == 0) return 0;
  for (const StandInColumn& c : s.columns) rtm_col_add(table, c.type, c.name);
  return table;
}

// The stamp as the file keeps it: mktime of the broken-down time, cut to
// 32 bits.
std::int32_t StampOf(const pm::platform::CalendarTime& time) {
  pm::platform::CalendarTime copy = time;
  return static_cast<std::int32_t>(pm::platform::CalendarMktime(&copy));
}

// FNV-1a, 64 bits.
void Mix(std::uint64_t& hash, const std::string& text) {
  // The length first, so that the fields cannot run into each other.
  const std::string length = std::to_string(text.size()) + ":";
  for (const std::string* part : {&length, &text}) {
    for (unsigned char c : *part) {
      hash ^= c;
      hash *= 1099511628211ull;
    }
  }
}

// Writes the whole file through to the disk; false when it cannot.
bool SyncFile(const char* path) {
  HANDLE h = CreateFile(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const BOOL synced = FlushFileBuffers(h);
  const DWORD error = GetLastError();
  CloseHandle(h);
  SetLastError(error);
  return synced != FALSE;
}

}  // namespace

namespace pm::repocore {

std::string SystemTableFileName(const std::string& folder, const std::string& serverType,
                                const std::string& server, const std::string& database,
                                const std::string& repository) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::string* field : {&serverType, &server, &database, &repository}) Mix(hash, *field);
  char leaf[32];
  std::snprintf(leaf, sizeof leaf, "%016llx.mst", static_cast<unsigned long long>(hash));
  std::string name = folder;
  if (!name.empty() && name.back() != '/' && name.back() != '\\') name += '/';
  return name + leaf;
}

}  // namespace pm::repocore

int CQNRepository::GetSystemTableFileName(CString& fileName) {
  char folder[MAX_PATH + 1] = {};
  const UINT length = GetWindowsDirectory(folder, MAX_PATH);
  // Without the folder the name has no folder part.
  if (length == 0 || length >= MAX_PATH) folder[0] = '\0';
  std::string serverType;
  std::string server;
  std::string database;
  if (m_CurrentServer != nullptr) {
    if (const char* type = ExtGetAppServerName(m_CurrentServer->GetDbmsSql())) serverType = type;
    server = m_CurrentServer->GetServerName();
    if (const char* db = m_CurrentServer->GetDatabase()) database = db;
  }
  const char* name = GetName();
  fileName = pm::repocore::SystemTableFileName(folder, serverType, server, database,
                                               name != nullptr ? name : "");
  return 1;
}

int CQNRepository::CreateSystemTableFile(HFILE& file, CString& fileName, CString& tempName,
                                         const pm::platform::CalendarTime& stamp, bool& fileError) {
  fileError = false;
  file = HFILE_ERROR;
  const std::int32_t seconds = StampOf(stamp);
  GetSystemTableFileName(fileName);
  // A new owner-only file that no link can redirect, under a name of its own.
  thread_local std::mt19937 random{std::random_device{}()};
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".~%08X", static_cast<unsigned>(random()));
  tempName = fileName + suffix;
  {
    pm::platform::PrivateFile created;
    if (!created.Create(tempName)) return 0;
  }
  file = _lopen(tempName.c_str(), OF_READWRITE | OF_SHARE_EXCLUSIVE);
  if (file == HFILE_ERROR) {
    DeleteFile(tempName.c_str());
    return 0;
  }
  char header[kHeaderBytes];
  std::memcpy(header, kMagic, sizeof kMagic);
  const auto u = static_cast<std::uint32_t>(seconds);
  for (int i = 0; i < 4; ++i) header[4 + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  if (_lwrite(file, header, kHeaderBytes) != kHeaderBytes) {
    fileError = true;
    _lclose(file);
    file = HFILE_ERROR;
    DeleteFile(tempName.c_str());
    return 0;
  }
  return 1;
}

int CQNRepository::OpenSystemTableFile(HFILE& file, CString& fileName,
                                       const pm::platform::CalendarTime& expected,
                                       bool& fileError) {
  fileError = false;
  GetSystemTableFileName(fileName);
  file = _lopen(fileName.c_str(), OF_READ);
  if (file == HFILE_ERROR) return 0;
  auto refuse = [&] {
    _lclose(file);
    file = HFILE_ERROR;
    return 0;
  };
  // The magic alone first: a file of another kind is not read further.
  char magic[sizeof kMagic];
  UINT got = _lread(file, magic, sizeof magic);
  if (got == static_cast<UINT>(HFILE_ERROR)) fileError = true;
  if (got != sizeof magic || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return refuse();
  unsigned char stamp[4];
  got = _lread(file, stamp, sizeof stamp);
  if (got == static_cast<UINT>(HFILE_ERROR)) fileError = true;
  if (got != sizeof stamp) return refuse();
  if (expected.tm_mday != kAnyCacheStamp) {
    const std::uint32_t stored = stamp[0] | (stamp[1] << 8) | (stamp[2] << 16) |
                                 (static_cast<std::uint32_t>(stamp[3]) << 24);
    if (static_cast<std::int32_t>(stored) != StampOf(expected)) return refuse();
  }
  return 1;
}

HRTM& CQNRepository::SystemTable(int n) {
  switch (n) {
    case 0:
      return m_hClassRTM;
    case 1:
      return m_hPermissionTypes;
    case 2:
      return m_hProperties;
    case 3:
      return m_hMacroRelationships;
    case 4:
      return m_hTraceEvents;
    case 5:
      return m_hLockTypes;
    case 6:
      return m_hActions;
    case 7:
      return m_hMetaActions;
    default:
      return m_hMergeOptions;
  }
}

TVRRC CQNRepository::SaveSystemTablesToFile(const pm::platform::CalendarTime& stamp) {
  HFILE file = HFILE_ERROR;
  CString fileName;
  CString tempName;
  bool fileError = false;
  TVRRC rc = 0;
  if (!CreateSystemTableFile(file, fileName, tempName, stamp, fileError)) {
    if (!fileError) return kTvrFileUnusable;
    rc = kTvrCacheTableUnreadable;
  }
  for (int n = 0; n < kSystemTableCount && rc == 0; ++n) {
    HRTM table = SystemTable(n);
    HRTM standIn = 0;
    if (table == 0 || rtm_name(table) == nullptr) table = standIn = MakeStandIn(n);
    const int written = rtm_write(file, table, 0, -1, -1, nullptr, nullptr);
    if (standIn != 0) rtm_delete(standIn);
    if (!written) rc = kTvrCacheTableUnwritable;
  }
  if (file != HFILE_ERROR && _lclose(file) == HFILE_ERROR && rc == 0) fileError = true;
  if (rc == 0 && !fileError) {
    if (!SyncFile(tempName.c_str()) ||
        !MoveFileEx(tempName.c_str(), fileName.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      fileError = true;
    }
  }
  if (rc != 0 || fileError) DeleteFile(tempName.c_str());
  if (fileError) {
    pm::repocore::ReportString(kIdsSystemTablesWriteError, kTvrCacheTableUnreadable, kSeverityError,
                               fileName.c_str());
    return kTvrCacheTableUnreadable;
  }
  return rc;
}

TVRRC CQNRepository::LoadSystemTablesFromFile(const pm::platform::CalendarTime& expected) {
  HFILE file = HFILE_ERROR;
  CString fileName;
  bool fileError = false;
  TVRRC rc = 0;
  if (!OpenSystemTableFile(file, fileName, expected, fileError)) {
    if (!fileError) return kTvrFileUnusable;
    rc = kTvrCacheTableUnreadable;
  }
  for (int n = 0; n < kSystemTableCount && rc == 0; ++n) {
    HRTM table = 0;
    if (!rtm_read(file, &table, 0, nullptr, nullptr) || table == 0) {
      rc = kTvrCacheTableUnreadable;
      break;
    }
    HRTM& field = SystemTable(n);
    if (field != 0) rtm_delete(field);
    field = table;
    // The maps hold rows of the table they were built on.
    if (n == 0) {
      m_ClassIdMap.RemoveAll();
      m_ClassNameMap.RemoveAll();
      m_nClassTableGeneration = NextCatalogueGeneration();
    } else if (n == 2) {
      m_PhysPropIdMap.RemoveAll();
      m_PhysPropNameMap.RemoveAll();
      m_nClassTableGeneration = NextCatalogueGeneration();
    }
  }
  if (file != HFILE_ERROR) _lclose(file);
  if (fileError) {
    pm::repocore::ReportString(kIdsSystemTablesReadError, kTvrCacheTableUnreadable, kSeverityError,
                               fileName.c_str());
  }
  return rc;
}
