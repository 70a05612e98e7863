// The answers a client module gives for calls it does not serve, and the
// choice of a connection's module by its server type.
#include "repository/dbaccess/dbclient/server_module.h"

namespace pm::dbclient {

int ServerModule::Init(SqlStruct*, LONG_PTR) const { return 2; }
int ServerModule::Open(SqlStruct*, const OpenRequest&) const { return 2; }
int ServerModule::Close(SqlStruct*) const { return kUnbuilt; }
void ServerModule::Cleanup(SqlStruct*) const {}
bool ServerModule::MovableModuleData() const { return false; }
int ServerModule::Prepare(SqlStruct*, const char*) const { return 2; }
int ServerModule::Command(SqlStruct*, const char*) const { return 0; }
int ServerModule::Exec(SqlStruct*) const { return 0; }
int ServerModule::Results(SqlStruct*, SHORT*) const { return 0; }
int ServerModule::FetchRow(SqlStruct*) const { return 2; }
int ServerModule::CommandEnd(SqlStruct*) const { return 0; }
int ServerModule::Begin(SqlStruct*) const { return 0; }
int ServerModule::EndTransaction(SqlStruct*, int) const { return 0; }
int ServerModule::BindColumn(SqlStruct*, const ColumnBindRequest&) const { return 0; }
DoubleBind ServerModule::DoubleBinding() const { return DoubleBind::kAccepted; }
int ServerModule::BindParam(SqlStruct*, const ParamBindRequest&) const { return 0; }
int ServerModule::BindTimeParam(SqlStruct*, const pm::platform::CalendarTime*, int,
                                SqlIndicator*) const {
  return 2;
}
bool ServerModule::BoundTextIsNull(const std::string&, SqlIndicator) const { return false; }
int ServerModule::RetrieveText(SqlStruct*, int, char**) const { return 2; }
int ServerModule::GetRtmVal(SqlStruct*, int, HRTM, HRTMROW) const { return kUnbuilt; }

int RunTransactionText(SqlStruct* conn, const char* sql) {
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
