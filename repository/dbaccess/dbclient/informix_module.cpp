// The Informix module: the bridge library does the work; the module adds
// error reports, the Standard Engine check and the text locator.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/host_calls.h"
#include "repository/dbaccess/dbclient/informix_module.h"
#include "repository/dbaccess/dbclient/server_module.h"

namespace pm::dbclient {
namespace {

enum Entry {
  kStart,
  kExit,
  kOpen,
  kClose,
  kCommand,
  kExecSelect,
  kExec,
  kResults,
  kFetchRow,
  kCommandEnd,
  kBind,
  kBindParam,
  kGetColLen,
  kGetColData
};
const char* const kEntryNames[kInfxEntries] = {
    "TvrInf50Start",     "TvrInf50Exit",       "TvrInf50Open", "TvrInf50Close",
    "TvrInf50Command",   "TvrInf50ExecSelect", "TvrInf50Exec", "TvrInf50Results",
    "TvrInf50FetchRow",  "TvrInf50CommandEnd", "TvrInf50Bind", "TvrInf50BindParam",
    "TvrInf50GetColLen", "TvrInf50GetColData"};

int g_connections = 0;
InfxLocator g_locator{};

infx_module* State(SqlStruct* conn) {
  return conn ? static_cast<infx_module*>(conn->ModuleData) : nullptr;
}

template <typename F>
F EntryOf(infx_module* m, Entry e) {
  return reinterpret_cast<F>(m->Entries[e]);
}

int CallPlain(infx_module* m, Entry e) { return EntryOf<infx::Plain_t>(m, e)(m); }

void Report(SqlStruct* conn, infx_module* m, const char* leading = nullptr) {
  m->ErrorText[sizeof m->ErrorText - 1] = 0;
  if (m->ErrorCode == 0 && !leading && m->ErrorText[0] == 0) return;
  std::string message = leading ? leading : "";
  message += ResourceText(kIdsInformixError);
  message += "\r\n";
  message += m->ErrorText;
  if (conn->ErrorProc) {
    conn->ErrorProc(conn, message.c_str(), 0, nullptr);
  } else {
    std::string caption = ResourceText(kIdsInformixError);
    ShowErrorBox(message.c_str(), caption.c_str());
  }
}

// A bridge call whose failure (2) is reported.
int Checked(SqlStruct* conn, infx_module* m, int rc) {
  if (rc != 0) {
    Report(conn, m);
    return 2;
  }
  return 0;
}

bool StartsWithSelect(const char* sql) {
  while (*sql && std::isspace(static_cast<unsigned char>(*sql))) ++sql;
  const char* word = "select";
  for (int i = 0; i < 6; ++i)
    if (std::tolower(static_cast<unsigned char>(sql[i])) != word[i]) return false;
  return true;
}

}  // namespace

void InformixSeCheck(SqlStruct* conn) {
  std::string probe = ResourceText(kIdsInformixProbe);
  int value = serverExecIDQuery(conn, nullptr, probe.c_str(), 0);
  conn->InformixSE = value <= 0 ? 1 : 0;
}

namespace infx {

int Init(SqlStruct* conn) {
  if (!conn->ClientLibrary)
    conn->ClientLibrary = LoadClientLibrary("infxbridge.DLL", LoadReport::kAppCaption);
  if (!conn->ClientLibrary) return 2;
  auto* m = static_cast<infx_module*>(std::calloc(1, sizeof(infx_module)));
  if (!m) return 2;
  conn->ModuleData = m;
  for (int i = 0; i < kInfxEntries; ++i) {
    m->Entries[i] = ::GetProcAddress(conn->ClientLibrary, kEntryNames[i]);
    if (!m->Entries[i]) {
      std::memset(m->Entries, 0, sizeof m->Entries);
      std::string caption = ResourceText(kIdsSystemError);
      ShowErrorBox(ResourceText(kIdsNoClient), caption.c_str());
      return 2;
    }
  }
  if (g_connections == 0) CallPlain(m, kStart);
  ++g_connections;
  return 0;
}

int Cleanup(SqlStruct* conn) {
  infx_module* m = State(conn);
  if (!m) return 0;
  if (m->Entries[kExit]) {
    if (--g_connections <= 0) {
      g_connections = 0;
      CallPlain(m, kExit);
    }
  }
  std::free(m);
  conn->ModuleData = nullptr;
  return 0;
}

int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         const char* server) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kOpen]) return 2;
  if (EntryOf<Open_t>(m, kOpen)(m, database, user, password, server) != 0) {
    std::string leading = ResourceText(kIdsInformixNoConnection);
    Report(conn, m, leading.c_str());
    return 2;
  }
  InformixSeCheck(conn);
  m->YieldProc = &TevroYieldProc;
  return 0;
}

int Close(SqlStruct* conn) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kClose]) return 2;
  int rc = CallPlain(m, kClose);
  m->YieldProc = nullptr;
  return rc;
}

int Command(SqlStruct* conn, const char* sql) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kCommand] || !sql) return 2;
  m->SelectFlag = StartsWithSelect(sql) ? 1 : 0;
  return Checked(conn, m, EntryOf<Command_t>(m, kCommand)(m, sql));
}

int Exec(SqlStruct* conn) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kExec]) return 2;
  return Checked(conn, m, CallPlain(m, m->SelectFlag ? kExecSelect : kExec));
}

int Results(SqlStruct* conn) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kResults]) return 2;
  return Checked(conn, m, CallPlain(m, kResults));
}

int FetchRow(SqlStruct* conn) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kFetchRow]) return 2;
  if (CallPlain(m, kFetchRow) == 0) return 0;
  if (m->ErrorCode != 100) Report(conn, m);
  return 2;
}

int CommandEnd(SqlStruct* conn) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kCommandEnd]) return 2;
  return Checked(conn, m, CallPlain(m, kCommandEnd));
}

int Bind(SqlStruct* conn, void* variable, SHORT length, int column, SqlIndicator* indicator,
         SHORT hostType) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kBind]) return 2;
  return Checked(conn, m,
                 EntryOf<Bind_t>(m, kBind)(m, variable, length, static_cast<SHORT>(column),
                                           indicator, hostType));
}

int SetFromBoundString(SqlStruct* conn, const char* bound, int size, SqlIndicator indicator,
                       char** text) {
  if (!State(conn) || !text) return 2;
  *text = nullptr;
  if (indicator == -1 || !bound || size <= 0) return 0;
  std::size_t n = strnlen(bound, static_cast<std::size_t>(size));
  while (n > 0 && bound[n - 1] == ' ') --n;
  if (n > 0) *text = HeapTextCopy(bound, n);
  return 0;
}

int RetrieveText(SqlStruct* conn, char** text) {
  if (!State(conn) || !text) return 2;
  *text = nullptr;
  if (g_locator.Buffer && g_locator.Size > 0) {
    std::size_t n = strnlen(g_locator.Buffer, static_cast<std::size_t>(g_locator.Size));
    if (n > 0) *text = HeapTextCopy(g_locator.Buffer, n);
  }
  return 0;
}

int BindStringParam(SqlStruct* conn, char* value, int position) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kBindParam]) return 2;
  return Checked(
      conn, m, EntryOf<BindParam_t>(m, kBindParam)(m, 109, 0, value, static_cast<SHORT>(position)));
}

int BindIntParam(SqlStruct* conn, LONG* value, int position) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kBindParam]) return 2;
  return Checked(
      conn, m, EntryOf<BindParam_t>(m, kBindParam)(m, 103, 4, value, static_cast<SHORT>(position)));
}

int BindTextParam(SqlStruct* conn, char* text, int position) {
  infx_module* m = State(conn);
  if (!m || !m->Entries[kBindParam]) return 2;
  g_locator.Type = 1;
  g_locator.Buffer = text;
  g_locator.Size = text ? static_cast<LONG>(std::strlen(text)) + 1 : 0;
  return Checked(
      conn, m,
      EntryOf<BindParam_t>(m, kBindParam)(m, 113, 62, &g_locator, static_cast<SHORT>(position)));
}

}  // namespace infx
}  // namespace pm::dbclient

extern "C" LONG informix_se_connection(HSQL conn) {
  if (!conn) return 0;
  if (conn->InformixSE) ::MessageBeep(static_cast<UINT>(-1));
  return conn->InformixSE;
}

namespace pm::dbclient {
namespace {

class InformixServerModule final : public ServerModule {
 public:
  int Init(SqlStruct* conn, LONG_PTR) const override { return infx::Init(conn); }
  int Open(SqlStruct* conn, const OpenRequest& r) const override {
    return infx::Open(conn, r.database, r.user, r.password, r.server);
  }
  int Close(SqlStruct* conn) const override { return infx::Close(conn); }
  void Cleanup(SqlStruct* conn) const override { infx::Cleanup(conn); }
  int Command(SqlStruct* conn, const char* sql) const override { return infx::Command(conn, sql); }
  int Exec(SqlStruct* conn) const override { return infx::Exec(conn); }
  int Results(SqlStruct* conn, SHORT*) const override { return infx::Results(conn); }
  int FetchRow(SqlStruct* conn) const override { return infx::FetchRow(conn); }
  int CommandEnd(SqlStruct* conn) const override { return infx::CommandEnd(conn); }
  // The host type and size of a column bind by its entry and length.
  int BindColumn(SqlStruct* conn, const ColumnBindRequest& r) const override {
    const bool isString = IsEntry(r.name, "serverBindString");
    const bool isChar = IsEntry(r.name, "serverBindChar");
    SHORT hostType = isString        ? 109
                     : isChar        ? 100
                     : r.length == 1 ? 100
                     : r.length == 2 ? 101
                                     : 103;
    SHORT size = isString ? static_cast<SHORT>(r.length) : isChar ? 1 : 0;
    return infx::Bind(conn, r.address, size, r.column, r.indicator, hostType);
  }
  // Short and tiny parameters through the ODBC binder, the others by kind.
  int BindParam(SqlStruct* conn, const ParamBindRequest& r) const override {
    if (r.shortOrTiny)
      return odbc::BindParam(conn, r.index, r.bufferType, r.sqlType, r.size, 0, r.value,
                             r.indicator, r.bufferLength);
    if (IsEntry(r.name, "serverBindIntParam"))
      return infx::BindIntParam(conn, static_cast<LONG*>(r.value), r.index);
    if (IsEntry(r.name, "serverBindTextParam"))
      return infx::BindTextParam(conn, static_cast<char*>(r.value), r.index);
    return infx::BindStringParam(conn, static_cast<char*>(r.value), r.index);
  }
  int BindTimeParam(SqlStruct* conn, const pm::platform::CalendarTime* value, int index,
                    SqlIndicator* indicator) const override {
    return odbc::BindTimeParam(conn, index, value, indicator);
  }
  int RetrieveText(SqlStruct* conn, int, char** text) const override {
    return infx::RetrieveText(conn, text);
  }
  // Numbers are stored as bound; a text loses its trailing blanks.
  int SetFromBoundString(SqlStruct* conn, const BoundTextRequest& r) const override {
    return infx::SetFromBoundString(conn, r.bound, r.size, r.indicator, r.text);
  }
};

}  // namespace

const ServerModule& InformixServer() {
  static const InformixServerModule server;
  return server;
}

}  // namespace pm::dbclient
