// reportbrowser_pg_seed FILE: starts a private PostgreSQL cluster, makes the
// sample repository in a new database of it through the repository layer
// and writes to FILE, one a line, the data source, the user, the password,
// the driver manager's ODBCSYSINI, ODBCINSTINI and ODBCINI for
// reportbrowser processes to use, and the repository's schema;
// then keeps the cluster until its standard input closes (the cluster
// goes with the program).
// reportbrowser_pg_seed --names FILE: the names of the repository's named
// queries, one a line, read over the connection FILE describes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/host/tests/layer_seed.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/message.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

int Quiet(SqlStruct*, const char* text, LONG, const char*) {
  if (text != nullptr) std::fprintf(stderr, "%s\n", text);
  return 0;
}

AppServerInfo* PostgresType() {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == 200) return t;
  }
  return nullptr;
}

int Names(const char* file) {
  std::ifstream in(file);
  std::string source, user, password, line, schema;
  std::getline(in, source);
  std::getline(in, user);
  std::getline(in, password);
  for (int i = 0; i < 3; ++i) std::getline(in, line);
  std::getline(in, schema);
  CQNServerProc proc(PostgresType());
  if (proc.Init(&Quiet, &Quiet) != kTvrOk ||
      proc.Connect(0, user.c_str(), password.c_str(), source.c_str()) != kTvrOk ||
      (!schema.empty() && proc.OpenDatabase(schema.c_str()) != kTvrOk))
    return 1;
  if (proc.ExecuteCommand("SELECT Name FROM qnQuery ORDER BY Name") != kTvrOk) return 1;
  HRTM table = 0;
  const TVRRC rc = proc.CallRetrieveRTM(&table, "Names", nullptr, 100, nullptr, nullptr, nullptr,
                                        nullptr, nullptr, 0);
  proc.FlushResults();
  if (rc != kTvrOk) return 1;
  for (DWORD i = 0; table != 0 && i < rtm_get_nrows(table); ++i)
    std::printf("%s\n", pm::reportnav::CellText(table, rtm_nth_row(table, i), 0).c_str());
  if (table != 0) rtm_delete(table);
  proc.Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--names") return Names(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: reportbrowser_pg_seed FILE | --names FILE\n");
    return 2;
  }
  pm::dbtest::FreshDatabase db;
  std::string why;
  if (!pm::dbtest::MakeFreshDatabase(pm::dbtest::Backend::kPostgreSQL, &db, &why)) {
    std::fprintf(stderr, "no cluster: %s\n", why.c_str());
    return 1;
  }
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  pm::reportnav::host::LayerConnection connection;
  connection.backend = pm::reportnav::host::LayerBackend::kPostgreSQL;
  connection.dataSource = db.dataSource;
  connection.user = db.user;
  connection.password = db.password;
  if (!pm::reportnav::host::SeedLayerRepository(connection, "Sample", &why)) {
    std::fprintf(stderr, "seed failed: %s\n", why.c_str());
    return 1;
  }
  // The schema the layer put the repository in, for the name listing.
  std::string schema = "public";
  {
    connection.password = db.password;
    if (!pm::reportnav::host::ConnectLayer(connection, &why)) {
      std::fprintf(stderr, "no connection: %s\n", why.c_str());
      return 1;
    }
    if (const HRTM t = QNQueryExecuteText(QNGetCurrentRepository(), "Schema",
                                          "SELECT current_schema() AS \"S\"", nullptr)) {
      schema = pm::reportnav::CellText(t, rtm_nth_row(t, 0), 0);
      rtm_delete(t);
    }
    pm::reportnav::host::DisconnectLayer();
  }
  const auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v != nullptr ? v : "");
  };
  {
    std::ofstream out(argv[1]);
    out << db.dataSource << "\n"
        << db.user << "\n"
        << db.password << "\n"
        << env("ODBCSYSINI") << "\n"
        << env("ODBCINSTINI") << "\n"
        << env("ODBCINI") << "\n"
        << schema << "\n";
  }
  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
