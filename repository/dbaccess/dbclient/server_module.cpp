// The answers a client module gives for calls it does not serve, and the
// choice of a connection's module by its server type.
#include <cstdlib>
#include <cstring>
#include <string>

#include "repository/dbaccess/dbclient/server_module.h"

namespace pm::dbclient {

// Fallback bodies for the virtual calls, plus helpers that client modules share.
// ModuleOfServerType picks the object for a server type, and a call which that object doesn't
// override lands here. The integers have no single meaning: 2 from FetchRow ends the rows,
// StartQueryBatch reports success with 1, and 0 from IsConnected means not known. Values of the
// current row pass through the SetFromBound calls, where StoreBound copies plain values and
// HeapTextCopy makes the caller's own copy of a text.
int ServerModule::Init(SqlStruct*, LONG_PTR) const { return 2; }
int ServerModule::Open(SqlStruct*, const OpenRequest&) const { return 2; }
int ServerModule::Close(SqlStruct*) const { return kUnbuilt; }
void ServerModule::Cleanup(SqlStruct*) const {}
bool ServerModule::MovableModuleData() const { return false; }
int ServerModule::Prepare(SqlStruct*, const char*) const { return 2; }
int ServerModule::Command(SqlStruct*, const char*) const { return 0; }
int ServerModule::Exec(SqlStruct*) const { return 0; }
// Goes through the virtual Exec, so a module that overrides Exec alone still runs its own
// statement here; the callback is never called.
int ServerModule::ExecWaiting(SqlStruct* conn, int (*)(void*), void*) const { return Exec(conn); }
int ServerModule::Results(SqlStruct*, SHORT*) const { return 0; }
int ServerModule::FetchRow(SqlStruct*) const { return 2; }
int ServerModule::CommandEnd(SqlStruct*) const { return 0; }
int ServerModule::Begin(SqlStruct*) const { return 0; }
int ServerModule::EndTransaction(SqlStruct*, int) const { return 0; }
DWORD ServerModule::StartQueryBatch(SqlStruct*) const { return 1; }
int ServerModule::EndQueryBatch(SqlStruct*) const { return 0; }
int ServerModule::BindColumn(SqlStruct*, const ColumnBindRequest&) const { return 0; }
DoubleBind ServerModule::DoubleBinding() const { return DoubleBind::kAccepted; }
int ServerModule::BindParam(SqlStruct*, const ParamBindRequest&) const { return 0; }
int ServerModule::BindTimeParam(SqlStruct*, const pm::platform::CalendarTime*, int,
                                SqlIndicator*) const {
  return 2;
}
int ServerModule::BindArrayParam(SqlStruct*, const ArrayBindRequest&) const { return 2; }
int ServerModule::Params(SqlStruct*, void*, int) const { return 0; }
bool ServerModule::InsertsValuesAsText() const { return false; }

namespace {
// Copies the bound value whatever the indicator says: neither indicator nor nullValue is read, so
// a module that needs the null rule must override the caller.
template <typename T>
int StoreBound(const BoundValueRequest<T>& r) {
  if (!r.variable) return 2;
  *r.variable = r.bound;
  return 0;
}
}  // namespace

int ServerModule::SetFromBoundInt(SqlStruct*, const BoundValueRequest<SHORT>& r) const {
  return StoreBound(r);
}
int ServerModule::SetFromBoundLong(SqlStruct*, const BoundValueRequest<LONG>& r) const {
  return StoreBound(r);
}
// Answers success with the variable untouched, which matches DoubleBinding's default of binding
// nothing.
int ServerModule::SetFromBoundDouble(SqlStruct*, const BoundValueRequest<double>&) const {
  return 0;
}
int ServerModule::SetFromBoundChar(SqlStruct*, const BoundValueRequest<char>& r) const {
  return StoreBound(r);
}
int ServerModule::SetFromBoundString(SqlStruct*, const BoundTextRequest& r) const {
  // The target is cleared before the early return, so an empty or absent text gives null with
  // answer 0. The old pointer is overwritten, not freed.
  if (!r.text) return 2;
  *r.text = nullptr;
  // Also keeps a negative size from turning into a huge unsigned length in the cast below.
  if (!r.bound || r.size <= 0) return 0;
  // The buffer need not end in a zero: with size 4, "abcd" gives four characters, while "ab"
  // followed by a zero gives two.
  std::string text(r.bound, strnlen(r.bound, static_cast<std::size_t>(r.size)));
  if (!text.empty() && !BoundTextIsNull(text, r.indicator))
    *r.text = HeapTextCopy(text.data(), text.size());
  return 0;
}
// With this default a non-empty text is copied even if its indicator marks a null.
bool ServerModule::BoundTextIsNull(const std::string&, SqlIndicator) const { return false; }
int ServerModule::RetrieveText(SqlStruct*, int, char**) const { return 2; }
int ServerModule::GetRtmVal(SqlStruct*, int, HRTM, HRTMROW) const { return kUnbuilt; }
int ServerModule::IsConnected(SqlStruct*) const { return 0; }
int ServerModule::Cancel(SqlStruct*) const { return kUnbuilt; }
int ServerModule::SPReturn(SqlStruct*, int, DWORD, void*, LONG) const { return kUnbuilt; }
int ServerModule::ProcessColumnDefinitions(SqlStruct*) const { return 0; }
int ServerModule::ResetColumns(SqlStruct*) const { return 0; }
int ServerModule::ColumnCount(SqlStruct*) const { return 0; }
int ServerModule::ColumnType(SqlStruct*, int) const { return -1; }
const char* ServerModule::ColumnName(SqlStruct*, int) const { return nullptr; }
int ServerModule::CaresAboutNullValueLength(const SqlStruct*) const { return 0; }
int ServerModule::NullValueLength(const SqlStruct*) const { return 0; }

char* HeapTextCopy(const char* text, std::size_t n) {
  // One byte more for the ending zero: n = 3 takes 4 bytes and the zero goes to copy[3]. With n =
  // 0 the result is an empty string, not null.
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (!copy) return nullptr;
  std::memcpy(copy, text, n);
  copy[n] = 0;
  return copy;
}

int RunTransactionText(SqlStruct* conn, const char* sql) {
  // Translates between two conventions: 1 from serverExecString means it ran, which the module
  // calls report as 0.
  return serverExecString(conn, sql, 1) == 1 ? 0 : 2;
}

const ServerModule& ModuleOfServerType(int serverType) {
  switch (serverType) {
    case 1:
    case 2:
    case 3:
    case 4:
      return TableDriverServer();
    case 5:
      return AsciiServer();
    case 9:
      return DbLibServer();
    case 10:
      return CtLibServer();
    case 13:
      return OracleServer();
    case 16:
      return SqlBaseServer();
    case 17:
      return InformixServer();
    case 27:
      return AccessServer();
    default:
      return OdbcServer();  // 18, 19 and every other number
  }
}

}  // namespace pm::dbclient
