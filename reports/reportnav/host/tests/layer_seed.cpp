/*
 * Makes a repository, connects to it and fills it with fixed sample data that callers can check
 * against. Libraries are made through the layer's object calls, then the remaining rows go in as
 * plain SQL over the layer's one server object. The library ids feed the SQL, so the libraries
 * must come first, and the commit comes last, before the layer is disconnected.
 */
#include "reports/reportnav/host/tests/layer_seed.h"

#include <string>
#include <vector>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/repocore/qn_object.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace pm::reportnav::host {

namespace {

// On failure `why` receives the SQL text, not the server's reason. A missing server object counts
// as a failure too.
bool Run(const std::string& sql, std::string* why) {
  CQNServerProc* server = CQNObject::GetServerProc();
  const bool ok = server != nullptr && server->ExecuteCommand(sql.c_str(), 0, 0) == kTvrOk;
  // Flushed after a failed command as well, since the next statement uses the same server object.
  if (server != nullptr) server->FlushResults();
  if (!ok && why != nullptr) *why = sql;
  return ok;
}

// A library made by the layer as a user makes one, with the id the
// sample's scripts know (the server's next object id is moved to it
// first); its id, 0 when refused.
DWORD MakeLibrary(const char* name, DWORD id) {
  // Only ever raises the counter: at 40 it moves to 100 for the first library, but at 115 it stays
  // there when 110 is asked for. The update then matches no row and still succeeds, so callers
  // must use the returned id.
  const std::string next = "UPDATE qnNextId SET NextId = " + std::to_string(id) +
                           " WHERE Kind = 'object' AND NextId < " + std::to_string(id);
  if (!Run(next, nullptr)) return 0;
  DWORD library = 0;
  if (QNObjectCreate(name, "Library", QNGetCurrentRepository(), 0, &library, nullptr) != 0)
    return 0;
  // Read while the handle is still open; the next two calls give the handle up.
  const DWORD made = QNObjectId(library);
  QNObjectClose(library);
  QNObjectDrop(library);
  return made;
}

}  // namespace

bool SeedLayerRepository(LayerConnection connection, const std::string& name, std::string* why) {
  // Copied before the create call, so that connecting has the details as passed in; ConnectLayer,
  // for one, wipes the password it is given.
  LayerConnection again = connection;
  if (!CreateLayerRepository(connection, name, why)) return false;
  if (!ConnectLayer(again, why)) return false;
  const DWORD acme = MakeLibrary("Acme Library", 100);
  const DWORD globex = MakeLibrary("Globex Library", 110);
  if (acme == 0 || globex == 0) {
    if (why != nullptr) *why = "the sample libraries were not made";
    DisconnectLayer();
    return false;
  }
  const std::string a = std::to_string(acme), g = std::to_string(globex);
  // The table must precede its rows. Doubled quotes store single ones: ''%Customer'' becomes
  // '%Customer', and the value ACME then selects orders 1, 2 and 5.
  const std::vector<std::string> statements = {
      "CREATE TABLE Orders (OrderId INTEGER, Customer VARCHAR(60), Amount INTEGER, "
      "OrderTime TIMESTAMP, LibraryId INTEGER)",
      "INSERT INTO Orders VALUES (1, 'ACME', 120, '2026-03-01 09:30:00', " + a + ")",
      "INSERT INTO Orders VALUES (2, 'ACME', 80, '2026-03-04 14:00:00', " + a + ")",
      "INSERT INTO Orders VALUES (3, 'Initech', 300, '2026-03-05 11:15:00', " + a + ")",
      "INSERT INTO Orders VALUES (4, 'Globex', 45, '2026-03-06 16:45:00', " + g + ")",
      "INSERT INTO Orders VALUES (5, 'ACME', 999, '2026-03-07 08:00:00', " + g + ")",
      "INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('Orders_SetAmount', NULL, "
      "'amount int4\norder int4', 'UPDATE Orders SET Amount = CAST(:amount AS INTEGER) "
      "WHERE OrderId = CAST(:order AS INTEGER)')",
      "INSERT INTO qnQuery (Name, Text, Description, IsSystem, Author) VALUES ('Open Orders', "
      "'SELECT OrderId AS \"Order\", Customer, Amount, OrderTime AS \"Ordered\" FROM Orders "
      "WHERE LibraryId = %LibraryId ORDER BY OrderId', 'The orders of the library', 0, "
      "'Library Reports')",
      "INSERT INTO qnQuery (Name, Text, Description, IsSystem, Author) VALUES ('By Customer', "
      "'SELECT OrderId AS \"Order\", Customer, Amount, OrderTime AS \"Ordered\", LibraryId AS "
      "\"Library\" FROM Orders WHERE Customer = ''%Customer'' ORDER BY OrderId', "
      "'The orders of one customer', 0, 'Reports')",
      "INSERT INTO qnQuery (Name, Text, Description, IsSystem, Author) VALUES ('Order Amounts', "
      "'SELECT OrderId AS %$0^us1.2<Orders_SetAmount>Order$, Customer, Amount AS "
      "%$2^ue1.1Amount$ FROM Orders WHERE LibraryId = %LibraryId ORDER BY OrderId', "
      "'The amounts of the library''s orders, to correct', 0, 'Library Reports')",
  };
  for (const std::string& sql : statements) {
    if (!Run(sql, why)) {
      DisconnectLayer();
      return false;
    }
  }
  // Run would have failed above had there been no server object.
  CQNObject::GetServerProc()->Commit();
  DisconnectLayer();
  return true;
}

}  // namespace pm::reportnav::host
