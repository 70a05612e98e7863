// The Oracle server type: the choice between the OCI 8 and the OCI 7
// module, the entries of the dispatch, and what both modules share (dates,
// define types, error reports, set-from-bound).
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/dynlib.h"
#include "repository/dbaccess/dbclient/oracle_module.h"
#include "repository/dbaccess/dbclient/server_module.h"

namespace pm::dbclient {
namespace {

int g_ociProbe = -1;  // -1 not probed yet

bool Oci8(const SqlStruct* conn) { return conn->UseOci8 != 0; }

}  // namespace

bool OciClientAvailable() {
  if (g_ociProbe < 0) {
    // The library stays loaded: the Oracle client is never unloaded.
    HMODULE lib = ::LoadLibrary("oci.dll");
    g_ociProbe = lib && ::GetProcAddress(lib, "OCIEnvCreate") ? 1 : 0;
  }
  return g_ociProbe == 1;
}

void ResetOciProbeForTests() { g_ociProbe = -1; }

void OracleDateToCalendar(const BYTE* date, pm::platform::CalendarTime* out) {
  *out = pm::platform::CalendarTime();
  if (!date || date[4] == 0) return;
  out->tm_sec = date[6] - 1;
  out->tm_min = date[5] - 1;
  out->tm_hour = date[4] - 1;
  out->tm_mday = date[3];
  out->tm_mon = date[2] - 1;
  out->tm_year = date[0] * 100 + date[1] - 12000;
  out->tm_isdst = -1;
  pm::platform::CalendarMktime(out);
}

void OracleDefineOf(int serverType, LONG describedSize, short* defineType, LONG* size) {
  switch (serverType) {
    case 1:
      *defineType = 5;
      *size = describedSize + 1;
      break;
    case 2:
      *defineType = 3;
      *size = 4;
      break;
    case 8:
      *defineType = 8;
      *size = describedSize;
      break;
    case 12:
      *defineType = 12;
      *size = 7;
      break;
    case 23:
    case 24:
      *defineType = 23;
      *size = describedSize;
      break;
    default:
      *defineType = 5;
      *size = describedSize + 1;
      break;
  }
  if (*size < 0) *size = 0;
  if (*size > static_cast<LONG>(kOracleColumnCap)) *size = static_cast<LONG>(kOracleColumnCap);
}

int OracleColumnType(int defineType) {
  switch (defineType) {
    case 3:
      return 1;
    case 12:
      return 3;
    case 23:
    case 24:
      return 4;
    default:
      return 2;
  }
}

void OracleReport(SqlStruct* conn, const char* text, LONG code) {
  if (conn && conn->ErrorProc) {
    CallErrorProc(conn->ErrorProc, conn, text, code, nullptr);
  } else {
    std::string caption = ResourceText(kIdsOracleError);
    ShowErrorBox(NormalizeLineBreaks(text).c_str(), caption.c_str());
  }
}

int OracleRefuseTooMany(SqlStruct* conn) {
  OracleReport(conn, "The statement has more than 40 result columns or parameters.", 0);
  return 2;
}

void OracleStore(HRTM table, HRTMROW row, int column, int kind, RtmValue value) {
  int type = rtm_col_type(table, column);
  bool number = kind == RTM_COL_SHORT || kind == RTM_COL_LONG;
  bool fits = number ? (type == RTM_COL_SHORT || type == RTM_COL_LONG) : type == kind;
  if (fits) rtm_row_set(table, row, column, value);
}

void OracleStoreSized(HRTM table, HRTMROW row, int column, int kind, RtmValue value, DWORD size) {
  if (rtm_col_type(table, column) != kind) return;
  if (kind == RTM_COL_BYTES && size == 0) {
    // Without a size the table would take the block itself: it gets a
    // zero block of its own.
    void* block = std::calloc(4, 1);
    if (block) rtm_row_set(table, row, column, RtmValue::Bytes(block, 4));
    return;
  }
  rtm_row_set_size(table, row, column, value, size);
}

int OracleSetFromBoundInt(SHORT bound, SqlIndicator indicator, SHORT* variable) {
  if (!variable) return 2;
  *variable = OracleNull(indicator) ? 0 : bound;
  return 0;
}

int OracleSetFromBoundLong(LONG bound, SqlIndicator indicator, LONG* variable) {
  if (!variable) return 2;
  *variable = OracleNull(indicator) ? 0 : bound;
  return 0;
}

int OracleSetFromBoundChar(char bound, SqlIndicator indicator, char* variable) {
  if (!variable) return 2;
  *variable = OracleNull(indicator) ? 0 : bound;
  return 0;
}

int OracleSetFromBoundString(const char* bound, int size, SqlIndicator indicator, char** text) {
  if (!text) return 2;
  *text = nullptr;
  if (OracleNull(indicator) || !bound || size <= 0) return 0;
  std::size_t n = strnlen(bound, static_cast<std::size_t>(size));
  if (n > 0) *text = HeapTextCopy(bound, n);
  return 0;
}

short OracleArrayType(DWORD flags) {
  if (flags & kParamText) return 5;
  if (flags & kParamTime) return 12;
  if (flags & 0x8) return 23;
  if (flags & kParamText2) return 8;
  if (flags & kParamBinary) return 23;
  return 3;
}

// --- The dispatch ---------------------------------------------------------------

namespace oracle {

int Init(SqlStruct* conn) {
  conn->UseOci8 = OciClientAvailable() && conn->DbmsVersion > 7 ? 1 : 0;
  return Oci8(conn) ? oci8::Init(conn) : oci7::Init(conn);
}

int Cleanup(SqlStruct* conn) { return Oci8(conn) ? oci8::Cleanup(conn) : oci7::Cleanup(conn); }

int Open(SqlStruct* conn, const char* database, const char* user, const char* password,
         int integrated) {
  return Oci8(conn) ? oci8::Open(conn, database, user, password, integrated)
                    : oci7::Open(conn, database, user, password);
}

int Close(SqlStruct* conn) { return Oci8(conn) ? oci8::Close(conn) : oci7::Close(conn); }

int Command(SqlStruct* conn, const char* sql) {
  return Oci8(conn) ? oci8::Prepare(conn, sql) : oci7::Command(conn, sql);
}

int Exec(SqlStruct* conn) { return Oci8(conn) ? oci8::Exec(conn) : oci7::Exec(conn); }

int FetchRow(SqlStruct* conn) { return Oci8(conn) ? oci8::FetchRow(conn) : oci7::FetchRow(conn); }

int CommandEnd(SqlStruct* conn) {
  return Oci8(conn) ? oci8::CommandEnd(conn) : oci7::CommandEnd(conn);
}

int Params(SqlStruct* conn, const void* items, int count) {
  const auto* list = static_cast<const OracleParamItem*>(items);
  if (count > 0 && !list) return 2;
  return Oci8(conn) ? oci8::Params(conn, list, count) : oci7::Params(conn, list, count);
}

int BindColumn(SqlStruct* conn, Kind kind, void* variable, int size, int column,
               SqlIndicator* indicator) {
  int length = 0, type = 3;
  switch (kind) {
    case Kind::kTiny:
      length = 1;
      break;
    case Kind::kInt:
      length = 2;
      break;
    case Kind::kLong:
      length = 4;
      break;
    case Kind::kChar:
      length = 2;
      type = 5;
      break;
    case Kind::kString:
      length = size;
      type = 5;
      break;
  }
  return Oci8(conn) ? oci8::DefineColumn(conn, column, variable, length, static_cast<short>(type),
                                         indicator)
                    : oci7::DefineColumn(conn, column, variable, length, type, indicator);
}

int RetrieveText(SqlStruct* conn, int column, char** text) {
  return Oci8(conn) ? oci8::RetrieveText(conn, column, text)
                    : oci7::RetrieveText(conn, column, text);
}

int BindParam(SqlStruct* conn, ParamKind kind, void* value, int size, int index) {
  LONG length = size;
  int type = 5;
  switch (kind) {
    case ParamKind::kString:
    case ParamKind::kText:
      break;
    case ParamKind::kInt:
      length = 4;
      type = 3;
      break;
    case ParamKind::kShort:
      length = 2;
      type = 3;
      break;
    case ParamKind::kTiny:
      length = 1;
      type = 3;
      break;
    case ParamKind::kDate:
      length = 7;
      type = 12;
      break;
  }
  return Oci8(conn) ? oci8::BindParam(conn, index, value, length, static_cast<short>(type))
                    : oci7::BindParam(conn, index, value, length, type);
}

int BindArray(SqlStruct* conn, void* data, int position, int elementSize, DWORD flags, int count,
              SHORT* indicators, USHORT* lengths, const char* prefix) {
  return Oci8(conn) ? oci8::BindArray(conn, data, position, elementSize, flags, count, indicators,
                                      lengths, prefix)
                    : oci7::BindArray(conn, data, position, elementSize, flags, count, indicators,
                                      lengths, prefix);
}

int Begin(SqlStruct* conn) { return Oci8(conn) ? 0 : oci7::Begin(conn); }

int Transact(SqlStruct* conn, int rollback) {
  return Oci8(conn) ? oci8::Transact(conn, rollback) : oci7::Transact(conn, rollback);
}

int IsConnected(SqlStruct* conn) {
  return Oci8(conn) ? oci8::IsConnected(conn) : oci7::IsConnected(conn);
}

int Cancel(SqlStruct* conn) { return Oci8(conn) ? oci8::Cancel(conn) : oci7::Cancel(conn); }

int ResetColumns(SqlStruct* conn) {
  return Oci8(conn) ? oci8::ResetColumns(conn) : oci7::ResetColumns(conn);
}

int ProcessColumnDefinitions(SqlStruct* conn) {
  return Oci8(conn) ? oci8::ProcessColumnDefinitions(conn) : 0;
}

int ColumnCount(SqlStruct* conn) {
  return Oci8(conn) ? oci8::ColumnCount(conn) : oci7::ColumnCount(conn);
}

int ColumnType(SqlStruct* conn, int column) {
  return Oci8(conn) ? oci8::ColumnType(conn, column) : oci7::ColumnType(conn, column);
}

const char* ColumnName(SqlStruct* conn, int column) {
  return Oci8(conn) ? oci8::ColumnName(conn, column) : oci7::ColumnName(conn, column);
}

int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) {
  return Oci8(conn) ? oci8::GetRtmVal(conn, column, table, row)
                    : oci7::GetRtmVal(conn, column, table, row);
}

int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer) {
  if (!(flags & kParamTime)) return 0;
  if (!conn->Params || index < 0 || index >= kParamSlots) return 2;
  OracleDateToCalendar(conn->Params[index].Buffer,
                       static_cast<pm::platform::CalendarTime*>(buffer));
  return 0;
}

int InitialDate(BYTE* buffer) {
  if (!buffer) return 2;
  const BYTE date[7] = {119, 100, 1, 1, 1, 1, 1};
  std::memcpy(buffer, date, sizeof date);
  return 0;
}

}  // namespace oracle
}  // namespace pm::dbclient

namespace pm::dbclient {
namespace {

class OracleServerModule final : public ServerModule {
 public:
  int Init(SqlStruct* conn, LONG_PTR) const override { return oracle::Init(conn); }
  int Open(SqlStruct* conn, const OpenRequest& r) const override {
    return oracle::Open(conn, r.database, r.user, r.password, r.windowsAuth);
  }
  int Close(SqlStruct* conn) const override { return oracle::Close(conn); }
  void Cleanup(SqlStruct* conn) const override { oracle::Cleanup(conn); }
  int Prepare(SqlStruct* conn, const char* sql) const override {
    return oracle::Command(conn, sql);
  }
  int Command(SqlStruct* conn, const char* sql) const override {
    return oracle::Command(conn, sql);
  }
  int Exec(SqlStruct* conn) const override { return oracle::Exec(conn); }
  int FetchRow(SqlStruct* conn) const override { return oracle::FetchRow(conn); }
  int CommandEnd(SqlStruct* conn) const override { return oracle::CommandEnd(conn); }
  int Begin(SqlStruct* conn) const override { return oracle::Begin(conn); }
  int EndTransaction(SqlStruct* conn, int rollback) const override {
    return oracle::Transact(conn, rollback);
  }
  // The kind of a column bind by its entry and length.
  int BindColumn(SqlStruct* conn, const ColumnBindRequest& r) const override {
    oracle::Kind kind = IsEntry(r.name, "serverBindString") ? oracle::Kind::kString
                        : IsEntry(r.name, "serverBindChar") ? oracle::Kind::kChar
                        : r.length == 1                     ? oracle::Kind::kTiny
                        : r.length == 2                     ? oracle::Kind::kInt
                                                            : oracle::Kind::kLong;
    return oracle::BindColumn(conn, kind, r.address, static_cast<int>(r.length), r.column,
                              r.indicator);
  }
  DoubleBind DoubleBinding() const override { return DoubleBind::kRefused; }
  int BindParam(SqlStruct* conn, const ParamBindRequest& r) const override {
    oracle::ParamKind kind = IsEntry(r.name, "serverBindIntParam")     ? oracle::ParamKind::kInt
                             : IsEntry(r.name, "serverBindShortParam") ? oracle::ParamKind::kShort
                             : IsEntry(r.name, "serverBindTinyParam")  ? oracle::ParamKind::kTiny
                             : IsEntry(r.name, "serverBindTextParam")  ? oracle::ParamKind::kText
                                                                       : oracle::ParamKind::kString;
    return oracle::BindParam(conn, kind, r.value, static_cast<int>(r.bufferLength), r.index);
  }
  // The slot holds the Oracle date; without a value the initial date.
  int BindTimeParam(SqlStruct* conn, const pm::platform::CalendarTime* value, int index,
                    SqlIndicator*) const override {
    void* date = const_cast<pm::platform::CalendarTime*>(value);
    if (!date && conn->Params && index >= 1 && index <= kParamSlots) {
      date = conn->Params[index - 1].Buffer;
      oracle::InitialDate(static_cast<BYTE*>(date));
    }
    return date ? oracle::BindParam(conn, oracle::ParamKind::kDate, date, 7, index) : 2;
  }
  int RetrieveText(SqlStruct* conn, int column, char** text) const override {
    return oracle::RetrieveText(conn, column, text);
  }
  int GetRtmVal(SqlStruct* conn, int column, HRTM table, HRTMROW row) const override {
    return oracle::GetRtmVal(conn, column, table, row);
  }
  int BindArrayParam(SqlStruct* conn, const ArrayBindRequest& r) const override {
    return oracle::BindArray(conn, r.value, r.index, r.length, r.flags, r.count, r.indicators,
                             r.lengths, r.prefix);
  }
  int Params(SqlStruct* conn, void* params, int count) const override {
    return oracle::Params(conn, params, count);
  }
  int SetFromBoundInt(SqlStruct*, const BoundValueRequest<SHORT>& r) const override {
    return OracleSetFromBoundInt(r.bound, r.indicator, r.variable);
  }
  int SetFromBoundLong(SqlStruct*, const BoundValueRequest<LONG>& r) const override {
    return OracleSetFromBoundLong(r.bound, r.indicator, r.variable);
  }
  int SetFromBoundChar(SqlStruct*, const BoundValueRequest<char>& r) const override {
    return OracleSetFromBoundChar(r.bound, r.indicator, r.variable);
  }
  int SetFromBoundString(SqlStruct*, const BoundTextRequest& r) const override {
    return OracleSetFromBoundString(r.bound, r.size, r.indicator, r.text);
  }
  int IsConnected(SqlStruct* conn) const override { return oracle::IsConnected(conn); }
  int Cancel(SqlStruct* conn) const override { return oracle::Cancel(conn); }
  int SPReturn(SqlStruct* conn, int index, DWORD flags, void* buffer, LONG) const override {
    return oracle::SPReturn(conn, index, flags, buffer);
  }
  // Version 6 servers take an empty text as a null of its own length.
  int CaresAboutNullValueLength(const SqlStruct* conn) const override {
    return conn->DbmsVersion == 6 ? 1 : 0;
  }
  // The server is the connect string; there is no second server name.
  int ConnectCall(SqlStruct* conn, BYTE, const char* user, const char* password,
                  const char* server) const override {
    SetLogin(conn, user, password, server);
    return serverOpenDatabase(conn, server, 0, user, password, nullptr, 0, 0);
  }
  // A call's last parameter is its return status, an integer output.
  int CallExecute(SqlStruct* conn) const override {
    if (conn->ParamCount < kParamSlots) {
      AppServerParam& p = conn->Params[conn->ParamCount];
      p = AppServerParam();
      p.Number = static_cast<SHORT>(conn->ParamCount + 1);
      p.Position = p.Number;
      p.Flags = kParamOutput | kParamInteger;
      p.Length = 4;
      p.Value = &conn->ReturnStatus;
      ++conn->ParamCount;
    }
    return ServerModule::CallExecute(conn);
  }
  int ProcessColumnDefinitions(SqlStruct* conn) const override {
    return oracle::ProcessColumnDefinitions(conn);
  }
  int ResetColumns(SqlStruct* conn) const override { return oracle::ResetColumns(conn); }
  int ColumnCount(SqlStruct* conn) const override { return oracle::ColumnCount(conn); }
  int ColumnType(SqlStruct* conn, int column) const override {
    return oracle::ColumnType(conn, column);
  }
  const char* ColumnName(SqlStruct* conn, int column) const override {
    return oracle::ColumnName(conn, column);
  }
};

}  // namespace

const ServerModule& OracleServer() {
  static const OracleServerModule server;
  return server;
}

}  // namespace pm::dbclient
