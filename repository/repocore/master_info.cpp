/*
 * Finds out which generations of master tables a server holds and drives the conversion from the
 * previous one. Load runs built-in commands through Run, which gets its SQL from GetQueryText, and
 * ProceedRTM copies the resulting cells into members; the outcome is a set of install bits.
 * CQNObject caches one instance, and the conversion goes ahead only for one exact combination of
 * those bits. The server type and the database and resize tables are static, shared by the
 * instances and freed when the last one goes. The server type must be set before Load, which
 * depends on it.
 */
#include "repository/repocore/master_info.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/core/guid.h"
#include "platform/core/services.h"
#include "platform/core/trim.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_file.h"

int CQNMasterInfo::m_nServerType = 0;
int CQNMasterInfo::m_nCounter = 0;
HRTM CQNMasterInfo::m_hDBInfoRTM = 0;
HRTM CQNMasterInfo::m_hRtmDBAutoResize = 0;
CQNMasterInfo* CQNObject::m_info = nullptr;

namespace {

// Built-in commands of the server type.
constexpr int kCmdMasterTables = 2;
constexpr int kCmdMasterRow = 5;
constexpr int kCmdDatabases = 6;
constexpr int kCmdPreviousMasterRow = 16;
constexpr int kCmdConversionTable = 17;
constexpr int kCmdAutoResize = 19;

constexpr UINT kIdsAlreadyConverted = 21764;
constexpr UINT kIdsNoObsoleteTables = 21765;
constexpr UINT kIdsConversionErrors = 21766;

constexpr std::size_t kMaxName = 128;

// The comparison is exact, case included. A table without a "name" column counts as having no such
// row, and null cells are skipped.
bool HasRowNamed(HRTM table, const char* name) {
  const int column = OptionalColumn(table, "name");
  if (column < 0) return false;
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) {
    if (rtm_is_null(column, row)) continue;
    const char* text = rtm_row_val(column, row).AsText();
    if (text != nullptr && std::strcmp(text, name) == 0) return true;
  }
  return false;
}

// The casts to unsigned char are needed because tolower is undefined for negative char values,
// which accented letters can have.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// If the string cannot be loaded, the box still appears, with its icon and caption but no text.
void ShowBox(UINT stringId, UINT icon) {
  std::string text;
  if (!pm::repocore::LoadLayerString(stringId, text)) text.clear();
  MessageBox(CQNObject::m_hWndClient, text.c_str(), CMessage::m_pMessageCaption, MB_OK | icon);
}

void Status(const char* text) {
  if (CQNObject::m_DisplayStatus != nullptr) CQNObject::m_DisplayStatus(text);
}

}  // namespace

// --- CQNMasterInfo ---

CQNMasterInfo::CQNMasterInfo(const char* masterDatabase, int dbmsKind) {
  // Set first because Load reads it to decide whether a missing name is acceptable.
  m_nServerType = dbmsKind;
  if ((masterDatabase != nullptr && *masterDatabase != '\0') || dbmsKind == kDbmsOracle)
    Load(masterDatabase);
  ++m_nCounter;
}

// A copy has to be counted too: its destructor lowers the count, and without this step the shared
// tables would be freed while another instance still uses them.
CQNMasterInfo::CQNMasterInfo(const CQNMasterInfo& other) {
  *this = other;
  ++m_nCounter;
}

// Assignment leaves the count alone, since no instance is created or destroyed by it.
CQNMasterInfo& CQNMasterInfo::operator=(const CQNMasterInfo& other) = default;

CQNMasterInfo::~CQNMasterInfo() {
  // The shared tables go with the last instance (not while others still
  // read them).
  if (--m_nCounter <= 0) {
    m_nCounter = 0;
    FreeShared();
  }
}

// The handles are zeroed after deletion, so calling this again is harmless and FindDB knows that
// it must query anew.
void CQNMasterInfo::FreeShared() {
  if (m_hDBInfoRTM != 0) rtm_delete(m_hDBInfoRTM);
  if (m_hRtmDBAutoResize != 0) rtm_delete(m_hRtmDBAutoResize);
  m_hDBInfoRTM = 0;
  m_hRtmDBAutoResize = 0;
}

bool CQNMasterInfo::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxName) return false;
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != '$') return false;
  return true;
}

// The text is empty whenever the result is false. With no master name, as Oracle allows, a command
// that contains "%s" is refused, because an empty name is not valid; a command without it still
// works.
bool CQNMasterInfo::GetQueryText(std::string& text, int command) const {
  text.clear();
  CQNServerProc* proc = CQNObject::GetServerProc();
  if (proc == nullptr) return false;
  const char* format = ExtGetAppServerCommand(proc->GetDbmsSql(), static_cast<WORD>(command));
  if (format == nullptr || *format == '\0') return false;
  const std::string source = format;
  // The name goes into the SQL: only a plain identifier may.
  if (source.find("%s") != std::string::npos && !IsValidName(m_strMasterDB)) return false;
  // The scan runs over the template and not over the growing result, so an inserted name is never
  // searched again. With the name "main", "from %s.t" becomes "from main.t".
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source.compare(i, 2, "%s") == 0) {
      text += m_strMasterDB;
      ++i;
    } else {
      text += source[i];
    }
  }
  return true;
}

// The caller owns a table returned here and must delete it. No command text and a failed query
// both give 0.
HRTM CQNMasterInfo::Run(int command) const {
  std::string text;
  if (!GetQueryText(text, command)) return 0;
  HRTM table = 0;
  if (CQNObject::ServerExecuteQueryText(text.c_str(), "Master Information", &table, 10, nullptr,
                                        nullptr, nullptr, 0) != 0) {
    // A failed call may still have handed back a table, which would leak if it were not deleted
    // here.
    if (table != 0) rtm_delete(table);
    return 0;
  }
  return table;
}

// Outputs are matched to cells by position, not by column name. With three columns and five
// outputs, the first row fills three and the second row the other two. Outputs beyond the last
// cell keep their old values.
void CQNMasterInfo::ProceedRTM(HRTM table, const std::vector<Output>& outputs) {
  if (table == 0) return;
  const int columns = rtm_get_ncols(table);
  std::size_t next = 0;
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0 && next < outputs.size();
       row = rtm_row_next(table, row)) {
    for (int c = 0; c < columns && next < outputs.size(); ++c) {
      const Output& out = outputs[next++];
      // A null address uses up its cell without storing anything, which lets a caller skip a
      // column.
      if (out.address == nullptr) continue;
      const int type = rtm_col_type(table, c);
      const bool null = rtm_is_null(c, row) != 0;
      // A null cell is still stored: as 0, an empty text or zeroed bytes, depending on the
      // output's kind.
      const RtmValue value = null ? RtmValue{} : rtm_row_val(c, row);
      // The cell as a number and as a text, whatever its type.
      LONG number = 0;
      std::string text;
      std::time_t time = 0;
      if (!null && (type == RTM_COL_SHORT || type == RTM_COL_LONG)) {
        number = value.AsLong();
        text = std::to_string(number);
      } else if (!null && type == RTM_COL_STRING && value.AsText() != nullptr) {
        text = value.AsText();
        number = static_cast<LONG>(std::atol(text.c_str()));
      } else if (!null && type == RTM_COL_TIME && value.AsTime() != nullptr) {
        std::tm tm{};
        const RtmTime* t = value.AsTime();
        tm.tm_sec = t->tm_sec;
        tm.tm_min = t->tm_min;
        tm.tm_hour = t->tm_hour;
        tm.tm_mday = t->tm_mday;
        tm.tm_mon = t->tm_mon;
        tm.tm_year = t->tm_year;
        // A negative value lets mktime work out whether daylight saving time applied; the fields
        // are taken as local time.
        tm.tm_isdst = -1;
        time = std::mktime(&tm);
        number = static_cast<LONG>(time);
      }
      switch (out.kind) {
        case Output::kLong:
          *static_cast<LONG*>(out.address) = number;
          break;
        case Output::kText:
          *static_cast<std::string*>(out.address) = text;
          break;
        case Output::kTime:
          *static_cast<std::time_t*>(out.address) = time;
          break;
        case Output::kBytes: {
          auto* bytes = static_cast<BYTE*>(out.address);
          // Clearing first leaves zeros behind a value shorter than the buffer. A longer one is
          // cut: 20 bytes into a buffer of 16 stores the first 16.
          std::memset(bytes, 0, out.size);
          if (!null && type == RTM_COL_BYTES && value.AsBytes() != nullptr) {
            const std::size_t n = value.low < out.size ? value.low : out.size;
            std::memcpy(bytes, value.AsBytes(), n);
          }
          break;
        }
      }
    }
  }
}

// Works out the install bits from nothing each time. A server with both master tables, a current
// row and the conversion table gives 1 | 2 | 4 = 7. Without a name, a server other than Oracle
// gets 0 and no query is run.
QN_INSTALL_TYPE CQNMasterInfo::Load(const char* masterDatabase) {
  m_nInstallType = 0;
  if (masterDatabase == nullptr && m_nServerType != kDbmsOracle) return 0;
  m_strMasterDB = masterDatabase != nullptr ? masterDatabase : "";
  m_bCurrentMaster = 0;
  // One listing answers for both generations. If it fails, both count as absent and neither master
  // row is queried.
  if (HRTM tables = Run(kCmdMasterTables)) {
    if (HasRowNamed(tables, "TVR_MASTER")) m_nInstallType |= kInstallPreviousTables;
    m_bCurrentMaster = HasRowNamed(tables, "QNMASTER") ? 1 : 0;
    rtm_delete(tables);
  }
  // The row is asked for only when its table was listed. The bit then follows the command: set
  // when it delivers a table, cleared when it does not.
  if (m_bCurrentMaster != 0) {
    if (HRTM row = Run(kCmdMasterRow)) {
      m_nInstallType |= kInstallCurrentRow;
      // The order must match the columns of the command's result, since ProceedRTM goes by
      // position.
      ProceedRTM(row, {{Output::kText, &m_strRepository},
                       {Output::kText, &m_strSecond},
                       {Output::kLong, &m_nThird},
                       {Output::kLong, &m_nFourth},
                       {Output::kLong, &m_nFifth}});
      rtm_delete(row);
    } else {
      m_nInstallType &= ~kInstallCurrentRow;
    }
  }
  if ((m_nInstallType & kInstallPreviousTables) != 0) {
    if (HRTM row = Run(kCmdPreviousMasterRow)) {
      std::string fifth;
      ProceedRTM(row, {{Output::kText, &m_strPreviousRepository},
                       {Output::kText, &m_strPreviousSecond},
                       {Output::kLong, &m_nPreviousThird},
                       {Output::kLong, &m_nPreviousFourth},
                       {Output::kText, &fifth}});
      // This value is fetched as text and then converted; a null or non-numeric cell gives 0.
      m_nPreviousFifth = static_cast<LONG>(std::atoi(fifth.c_str()));
      rtm_delete(row);
    }
  }
  // Asked whatever the earlier queries found, so the converted bit can be set without the other
  // two.
  if (HRTM converted = Run(kCmdConversionTable)) {
    if (HasRowNamed(converted, "QNZCONVERTOBJECT")) {
      m_nInstallType |= kInstallConverted;
    } else {
      m_nInstallType &= ~kInstallConverted;
    }
    rtm_delete(converted);
  }
  return m_nInstallType;
}

// The members are emptied first because Load overwrites them only when it finds a row; old values
// would otherwise outlast a row that has gone. Dropping the shared tables makes the next FindDB
// ask the server again.
QN_INSTALL_TYPE CQNMasterInfo::Refresh() {
  FreeShared();
  m_strRepository.clear();
  m_strPreviousRepository.clear();
  m_strSecond.clear();
  m_strPreviousSecond.clear();
  m_nThird = m_nFourth = m_nFifth = 0;
  m_nPreviousThird = m_nPreviousFourth = m_nPreviousFifth = 0;
  // A copy, so that Load does not assign the member from its own buffer.
  const std::string name = m_strMasterDB;
  return Load(name.c_str());
}

// The class keeps ownership: callers must not delete the table, and a handle from an earlier call
// is dead after this one. A failed query leaves 0 behind, not the old table.
HRTM CQNMasterInfo::GetRTM() {
  if (m_hDBInfoRTM != 0) rtm_delete(m_hDBInfoRTM);
  m_hDBInfoRTM = Run(kCmdDatabases);
  return m_hDBInfoRTM;
}

HRTM CQNMasterInfo::GetAutoResizeRTM() {
  if (m_hRtmDBAutoResize != 0) rtm_delete(m_hRtmDBAutoResize);
  m_hRtmDBAutoResize = Run(kCmdAutoResize);
  return m_hRtmDBAutoResize;
}

// Searches the table kept from an earlier GetRTM and queries only when there is none, so a
// database created since then is not found until GetRTM or Refresh runs.
bool CQNMasterInfo::FindDB(const char* name) {
  if (m_nServerType == kDbmsOracle || m_nServerType == kDbmsInformix) return true;
  if (m_hDBInfoRTM == 0 && GetRTM() == 0) return false;
  const int column = OptionalColumn(m_hDBInfoRTM, "name");
  if (column < 0) return false;
  const std::string wanted =
      pm::platform::Trim(name != nullptr ? name : "", pm::platform::kLineSpace);
  for (HRTMROW row = rtm_nth_row(m_hDBInfoRTM, 0); row != 0;
       row = rtm_row_next(m_hDBInfoRTM, row)) {
    if (rtm_is_null(column, row)) continue;
    const char* text = rtm_row_val(column, row).AsText();
    if (EqualNoCase(pm::platform::Trim(text != nullptr ? text : "", pm::platform::kLineSpace),
                    wanted))
      return true;
  }
  return false;
}

// --- The layer's cached instance and the conversion ---

CQNMasterInfo* CQNObject::ServerGetMasterInfo(const char* masterDatabase) {
  // The name counts only when the instance is created; later calls get the cached one whatever
  // they pass. To look at another master database, call ServerClearMasterInfo first. The layer
  // owns the pointer, which is invalid after that call.
  if (m_info == nullptr) {
    CQNServerProc* proc = GetServerProc();
    const int kind = proc != nullptr ? proc->GetDbmsType() : 0;
    const char* name =
        masterDatabase != nullptr && *masterDatabase != '\0' ? masterDatabase : GetUJMMasterDB();
    m_info = new CQNMasterInfo(name, kind);
  }
  return m_info;
}

void CQNObject::ServerClearMasterInfo() {
  delete m_info;
  m_info = nullptr;
}

TVRRC CQNObject::ServerConvertObsolete(bool option, bool diagnostics) {
  CQNMasterInfo* info = ServerGetMasterInfo(nullptr);
  const std::string master = GetUJMMasterDB() != nullptr ? GetUJMMasterDB() : "";
  GUID guid{};
  CoCreateGuid(&guid);
  char id[33] = {};
  const auto* bytes = reinterpret_cast<const BYTE*>(&guid);
  // Each byte writes two digits and a terminator that the next byte overwrites. The last one
  // starts at 30 and ends at 32, which just fits the 33 characters.
  for (int i = 0; i < 16; ++i) std::snprintf(id + 2 * i, 3, "%02X", bytes[i]);
  const QN_INSTALL_TYPE type = info->GetInstallType();
  // Only the value 3, a current row beside the previous tables, may be converted. With 7 the user
  // hears that it is already done, with 0 or 1 that there is nothing to convert, and with 2, where
  // the current row is absent, the error box appears. Nothing on the server is changed in these
  // cases.
  if (type != (kInstallCurrentRow | kInstallPreviousTables)) {
    if ((type & kInstallConverted) != 0) {
      ShowBox(kIdsAlreadyConverted, MB_ICONINFORMATION);
    } else if ((type & kInstallPreviousTables) == 0) {
      ShowBox(kIdsNoObsoleteTables, MB_ICONINFORMATION);
    } else {
      ShowBox(kIdsConversionErrors, MB_ICONSTOP);
    }
    return 0;
  }
  Status("Converting the repository from the previous schema generation");
  const char* optionText = option ? "1" : "0";
  CQNServerProc* proc = GetServerProc();
  const int kind = proc != nullptr ? proc->GetDbmsType() : 0;
  CQNRepository* repository = GetCurrentRepository();
  const std::string repoName = info->GetRepositoryName();
  const std::string tablespace = repository != nullptr ? repository->GetIndexTablespace() : "";
  const std::string grantee = repository != nullptr ? repository->GetRoleName() : "";
  // Only the Oracle scripts receive this number. It stands when the query below fails; otherwise
  // the highest object id found plus one replaces it, so 2000417 gives "2000418".
  std::string nextId = "2000000";
  if (kind == kDbmsOracle) {
    HRTM table = 0;
    if (ServerExecuteQueryText(
            "Select Max(MaxObj) From\t(Select Max( Control_Value ) MaxObj From tvr_Control Where "
            "Control_Id = 2 Union SELECT MAX ( Object_Id ) MaxObj from tvr_Object Union SELECT MAX "
            "( Object_Id ) MaxObj from tvr_Object_Feature Union SELECT MAX ( Object_Id ) MaxObj "
            "from tvr_Object_Physical_Property Union SELECT MAX ( Object_Id ) MaxObj from "
            "tvr_Object_Text_Value)",
            "Next Object Id", &table, 1, nullptr, nullptr, nullptr, 0) == 0 &&
        table != 0) {
      LONG max = 0;
      CQNMasterInfo::ProceedRTM(table, {{CQNMasterInfo::Output::kLong, &max}});
      nextId = std::to_string(static_cast<long>(max) + 1);
    }
    if (table != 0) rtm_delete(table);
    if (repository != nullptr) repository->ServerSetIndexTablespace();
  }
  const bool informix = kind == kDbmsInformix;
  auto run = [&](const char* script, const std::vector<std::string>& args) -> TVRRC {
    // Places without an argument stay null, and the pointers are good for the call because args
    // outlives it.
    const char* a[9] = {};
    for (std::size_t i = 0; i < args.size() && i < 9; ++i) a[i] = args[i].c_str();
    // Error -350 is suppressed just around the script and restored before the result is returned,
    // so a failing script does not leave it suppressed.
    if (informix) CQNServerProc::Suppress(-350, 0);
    const TVRRC rc =
        ServerExecuteBatchFile(script, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    if (informix) CQNServerProc::Unsuppress(-350);
    return rc;
  };
  struct Scripts {
    std::vector<std::string> schema, diagnostics, convert;
  };
  Scripts s;
  bool known = true;
  // The scripts take their arguments by position, so the order and the empty strings in these
  // lists matter. The Informix convert list, for instance, keeps two empty places ahead of the id.
  switch (kind) {
    case 172:
      s = {{"@@FETCH_STATUS", "DEALLOCATE", id, "=", "CURRENT_TIMESTAMP"},
           {"@@FETCH_STATUS", "DEALLOCATE", ""},
           {"@@FETCH_STATUS", "DEALLOCATE", id, "=", optionText}};
      break;
    case 173:
      s = {{"@@SQLSTATUS", "DEALLOCATE CURSOR", id, "", "GETDATE ( )"},
           {"@@SQLSTATUS", "DEALLOCATE CURSOR", "'%1!' ,"},
           {"@@SQLSTATUS", "DEALLOCATE CURSOR", id, "", optionText}};
      break;
    case kDbmsOracle:
      s = {{repoName, tablespace, grantee, nextId, id},
           {repoName, tablespace, grantee},
           {repoName, tablespace, grantee, nextId, id, optionText}};
      break;
    case kDbmsInformix:
      s = {{master, id}, {}, {"", "", id, optionText}};
      break;
    default:
      known = false;
  }
  Status("Create Conversion Tables and Procedures");
  if (known) {
    // The steps build on each other: the first failure ends the conversion with that script's
    // code, and what earlier scripts did is not undone here.
    if (const TVRRC rc = run("QuillonConvertSchema", s.schema); rc != 0) return rc;
  }
  if (diagnostics) {
    Status("Create Diagnostics Tables and Procedures");
    if (known) {
      if (const TVRRC rc = run("QuillonDiagnostics", s.diagnostics); rc != 0) return rc;
    }
  }
  Status("Run Conversion...");
  if (known) {
    if (const TVRRC rc = run("QuillonConvert", s.convert); rc != 0) return rc;
    if (informix) {
      // For Informix the script alone is not the end: the procedure is called after it, and its
      // failure is returned in the same way.
      if (const TVRRC rc = ServerCall("qnz_ConvertQuillon", nullptr, 0); rc != 0) return rc;
    }
  }
  if (repository != nullptr) repository->LoadSystemTables(1, 0);
  return 0;
}

TVRRC CQNObject::ServerRemoveObsoleteTables(const char* name) {
  CQNMasterInfo* info = ServerGetMasterInfo(nullptr);
  Status("Removing the tables of the previous schema generation");
  const std::string master = GetUJMMasterDB() != nullptr ? GetUJMMasterDB() : "";
  // The current generation's second value is preferred; the previous one's is used only when that
  // is empty.
  const std::string value =
      !info->GetSecondValue().empty() ? info->GetSecondValue() : info->GetPreviousSecondValue();
  if (name != nullptr && *name != '\0')
    return ServerExecuteBatchFile("QuillonDeleteObsolete", name, master.c_str(), value.c_str());
  // Without a name, the master database takes the first place as well as the second.
  return ServerExecuteBatchFile("QuillonDeleteObsolete", master.c_str(), master.c_str(),
                                value.c_str());
}
