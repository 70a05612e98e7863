// The other process of the two-process repository tests: it connects to the
// data source given, opens a session on the repository and obeys one
// command per line on standard input, answering one line each on standard
// output:
//   lock <object> <E|S|U|X>   -> "lock <lock id>" (0: refused)
//   unlock <lock id>          -> "unlock <1|0>"
//   session                   -> "session <id>"
//   begin | commit            -> "begin <rc>" / "commit <rc>" (a transaction)
//   rows <table> <n>          -> "rows <rc>": n rows into the table
//   cycles <object> <n>       -> "cycles <errors>": n times an exclusive lock
//                                (asked until granted) and its release; errors
//                                counts failed releases and messages logged
//   ids <table> <n>           -> "ids <rc>": n ids reserved one at a time
//                                ("qn_Object_GetId"), each written into the
//                                table
//   objects <table> <n>       -> "objects <rc>": n objects made one at a time
//                                ("qn_Object_New_i"), each id written into
//                                the table
//   call <procedure> <n>...   -> "call <rc>": the procedure with 4-byte
//                                integer inputs
//   library <name>            -> "library <id>" (0: refused): a library of
//                                the repository made by the layer as a
//                                user makes one: the create and its
//                                versions option in one transaction
//   version <object>          -> "version <n>": the object's latest version as
//                                this session reads it (-1: no row)
//   classes <unit>            -> "classes <class>:<n> ...": the current
//                                objects stored in the unit, counted by
//                                class, as this session reads them
//   quit                      -> ends
// Arguments: DBMS kind (200, 201), data source, user, password, master.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/master_info.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

LockType_e TypeOf(const std::string& code) {
  if (code == "E") return kLockE;
  if (code == "S") return kLockS;
  if (code == "U") return kLockU;
  if (code == "X") return kLockX;
  return kLockNone;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) return 2;
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  CQNServerProc proc(TypeOfKind(std::atoi(argv[1])));
  if (proc.Init(&ServerMessageHandler, &ServerErrorHandler) != 0 ||
      proc.Connect(0, argv[3], argv[4], argv[2]) != 0 || proc.OpenDatabase(argv[5]) != 0) {
    std::cout << "error connect" << std::endl;
    return 3;
  }
  CQNObject::m_CurrentServer = &proc;
  CQNClassFactory factory;
  CQNObject::SetCurrentClassFactory(&factory);
  auto* repository = new CQNRepository("Rep", nullptr);
  CQNObject::SetCurrentRepository(repository);
  char application[] = "Quillon";
  LONG session = 0;
  if (CQNObject::ServerCall("qn_Repository_Open", nullptr, 2, 0x2, static_cast<void*>(application),
                            7, 0x8001, static_cast<void*>(&session), 4) != 0) {
    std::cout << "error session" << std::endl;
    return 4;
  }
  repository->SetSessionId(static_cast<DWORD>(session));
  bool classesLoaded = false;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "lock") {
      DWORD object = 0;
      std::string type;
      in >> object >> type;
      const QNLockInfo info = repository->GetLockManager().Lock(object, TypeOf(type), kIsolationC);
      std::cout << "lock " << info.lockId << std::endl;
    } else if (command == "unlock") {
      DWORD id = 0;
      in >> id;
      std::cout << "unlock " << (repository->GetLockManager().Unlock(id) ? 1 : 0) << std::endl;
    } else if (command == "session") {
      std::cout << "session " << session << std::endl;
    } else if (command == "begin") {
      std::cout << "begin " << proc.BeginTransaction() << std::endl;
    } else if (command == "commit") {
      std::cout << "commit " << proc.Commit() << std::endl;
    } else if (command == "rows") {
      std::string table;
      int n = 0;
      in >> table >> n;
      TVRRC rc = CQNMasterInfo::IsValidName(table) ? 0 : 2;
      for (int i = 0; i < n && rc == 0; ++i) {
        const std::string sql = "INSERT INTO " + table + " VALUES (" + std::to_string(i) + ")";
        rc = proc.ExecuteCommand(sql.c_str(), 0, 0);
        proc.FlushResults();
      }
      std::cout << "rows " << rc << std::endl;
    } else if (command == "cycles") {
      DWORD object = 0;
      int n = 0;
      in >> object >> n;
      const int logged = CMessage::EventCount();
      int errors = 0;
      for (int i = 0; i < n; ++i) {
        DWORD id = 0;
        for (int tries = 0; id == 0 && tries < 100000; ++tries)
          id = repository->GetLockManager().Lock(object, kLockX, kIsolationC).lockId;
        if (id == 0 || !repository->GetLockManager().Unlock(id)) ++errors;
      }
      std::cout << "cycles " << errors + (CMessage::EventCount() - logged) << std::endl;
    } else if (command == "ids") {
      std::string table;
      int n = 0;
      in >> table >> n;
      TVRRC rc = CQNMasterInfo::IsValidName(table) ? 0 : 2;
      for (int i = 0; i < n && rc == 0; ++i) {
        LONG count = 1, id = 0;
        rc =
            CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1001, static_cast<void*>(&count),
                                  4, 0xA001, static_cast<void*>(&id), 4);
        if (rc == 0 && id == 0) rc = 2;
        if (rc != 0) break;
        const std::string sql = "INSERT INTO " + table + " VALUES (" + std::to_string(id) + ")";
        rc = proc.ExecuteCommand(sql.c_str(), 0, 0);
        proc.FlushResults();
      }
      std::cout << "ids " << rc << std::endl;
    } else if (command == "objects") {
      std::string table;
      int n = 0;
      in >> table >> n;
      TVRRC rc = CQNMasterInfo::IsValidName(table) ? 0 : 2;
      for (int i = 0; i < n && rc == 0; ++i) {
        LONG model = 0, context = 0, classId = 3, flags = 0, id = 0;
        BYTE origin[21] = {};
        std::vector<pm::repocore::ServerCallParam> params = {
            {pm::repocore::kParamInteger, &model, 4},
            {pm::repocore::kParamInteger, &context, 4},
            {pm::repocore::kParamInteger, &classId, 4},
            {pm::repocore::kParamInteger, &flags, 4},
            {0x40, origin, 21},
            {pm::repocore::kParamInteger | pm::repocore::kParamOutput, &id, 4}};
        rc = pm::repocore::GateCall("qn_Object_New_i", params);
        if (rc == 0 && id == 0) rc = 2;
        if (rc != 0) break;
        const std::string sql = "INSERT INTO " + table + " VALUES (" + std::to_string(id) + ")";
        rc = proc.ExecuteCommand(sql.c_str(), 0, 0);
        proc.FlushResults();
      }
      std::cout << "objects " << rc << std::endl;
    } else if (command == "call") {
      std::string procedure;
      in >> procedure;
      std::vector<LONG> values;
      for (LONG v = 0; values.size() < 8 && in >> v;) values.push_back(v);
      std::vector<pm::repocore::ServerCallParam> params;
      for (LONG& v : values) params.push_back({1, &v, 4});
      std::cout << "call " << pm::repocore::GateCall(procedure.c_str(), params) << std::endl;
    } else if (command == "library") {
      std::string name;
      std::getline(in >> std::ws, name);
      DWORD object = 0;
      LONG id = 0;
      // The classes the layer makes objects of, read once.
      TVRRC rc = name.empty() ? 2 : classesLoaded ? 0 : repository->LoadSystemTables(0, 0);
      classesLoaded = classesLoaded || rc == 0;
      if (rc == 0) rc = proc.StartTransaction();
      if (rc == 0)
        rc = QNObjectCreate(name.c_str(), "Library", repository->GetHandle(), 0, &object, nullptr);
      if (rc == 0 && object != 0) {
        id = static_cast<LONG>(QNObjectId(object));
        char archive = 1;
        rc = CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1, static_cast<void*>(&id),
                                   4, 1, static_cast<void*>(&archive), 1);
      }
      if (rc == 0) rc = proc.Commit();
      if (rc != 0 && !name.empty()) proc.Rollback();
      if (object != 0) {
        QNObjectClose(object);
        QNObjectDrop(object);
      }
      std::cout << "library " << (rc == 0 ? id : 0) << std::endl;
    } else if (command == "version") {
      DWORD object = 0;
      in >> object;
      const std::string sql =
          "SELECT CAST(MAX(Version) AS INTEGER) FROM qnObject WHERE ObjectId = " +
          std::to_string(object);
      HRTM table = 0;
      long version = -1;
      if (CQNObject::ServerExecuteQueryText(sql.c_str(), "version", &table, 10, nullptr, nullptr,
                                            nullptr, 0) == 0 &&
          table != 0 && rtm_get_nrows(table) == 1 && !rtm_is_null(0, rtm_nth_row(table, 0)))
        version = rtm_row_val(0, rtm_nth_row(table, 0)).AsLong();
      if (table != 0) rtm_delete(table);
      std::cout << "version " << version << std::endl;
    } else if (command == "classes") {
      DWORD unit = 0;
      in >> unit;
      const std::string sql =
          "SELECT CAST(ClassId AS INTEGER), CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE "
          "ContainerId = " +
          std::to_string(unit) +
          " AND EndVersion IS NULL GROUP BY ClassId "
          "ORDER BY ClassId";
      HRTM table = 0;
      std::string counts;
      if (CQNObject::ServerExecuteQueryText(sql.c_str(), "classes", &table, 10, nullptr, nullptr,
                                            nullptr, 0) == 0)
        for (DWORD r = 0; table != 0 && r < rtm_get_nrows(table); ++r) {
          HRTMROW row = rtm_nth_row(table, r);
          counts += " " + std::to_string(rtm_row_val(0, row).AsLong()) + ":" +
                    std::to_string(rtm_row_val(1, row).AsLong());
        }
      if (table != 0) rtm_delete(table);
      std::cout << "classes" << counts << std::endl;
    } else if (command == "quit") {
      break;
    } else {
      std::cout << "unknown" << std::endl;
    }
  }
  CQNObject::SetCurrentRepository(nullptr);
  CQNObject::SetCurrentClassFactory(nullptr);
  repository->SetSessionId(0);
  repository->Drop();
  CQNObject::m_CurrentServer = nullptr;
  proc.Close();
  return 0;
}
