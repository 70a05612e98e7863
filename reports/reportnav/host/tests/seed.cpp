/*
 * Builds a small sample repository by running one fixed list of SQL statements through a
 * server-procedure connection. Both entry points read the same array, so a caller that walks the
 * list itself sees exactly what the seeding run executes. The list is ordered: the tables come
 * first, then the rows that need them, and the commit comes after the last statement. The first
 * statement that fails ends the run and leaves the commit undone.
 */
#include "reports/reportnav/host/tests/seed.h"

#include "repository/dbaccess/serverprocs/serverprocs.h"

namespace pm::reportnav::host {

namespace {

// The rows refer to each other by number. Object 200 has container 100 and object 210 has
// container 110, and the LibraryId of an order is one of those containers. With %LibraryId 100
// "Open Orders" finds orders 1 to 3, while "By Customer" for ACME finds 1, 2 and 5 across both
// libraries. The doubled quotes around %Customer are SQL escapes, so the stored text holds single
// ones.
constexpr const char* kStatements[] = {
    "CREATE TABLE qnQuery (Name VARCHAR(128) NOT NULL, Text TEXT, Description TEXT, "
    "ClassId SMALLINT, OutputClassId SMALLINT, IsSystem SMALLINT, Author VARCHAR(128))",
    "CREATE TABLE qnClass (ClassId INTEGER, ClassName VARCHAR(60))",
    "CREATE TABLE qnProperty (PropertyId INTEGER, PropertyName VARCHAR(60))",
    "CREATE TABLE qnObject (ContainerId INTEGER, ContextId INTEGER, ClassId INTEGER, "
    "StartVersion INTEGER, EndVersion INTEGER, ObjectId INTEGER, MasterId INTEGER, "
    "ObjectName VARCHAR(128))",
    "CREATE TABLE qnObjectProperty (ObjectId INTEGER, PropertyId INTEGER, "
    "SequenceNumber INTEGER, StringValue VARCHAR(255))",
    "CREATE TABLE Orders (OrderId INTEGER, Customer VARCHAR(60), Amount INTEGER, "
    "OrderTime TIMESTAMP, LibraryId INTEGER)",
    "INSERT INTO qnClass VALUES (2, 'Library')",
    "INSERT INTO qnClass VALUES (5, 'Diagram')",
    "INSERT INTO qnProperty VALUES (20, 'Name')",
    "INSERT INTO qnObject VALUES (0, 0, 2, 1, NULL, 100, 100, NULL)",
    "INSERT INTO qnObjectProperty VALUES (100, 20, 1, 'Acme Library')",
    "INSERT INTO qnObject VALUES (100, 0, 5, 1, NULL, 200, 200, NULL)",
    "INSERT INTO qnObjectProperty VALUES (200, 20, 1, 'Order Model')",
    "INSERT INTO qnObject VALUES (0, 0, 2, 1, NULL, 110, 110, NULL)",
    "INSERT INTO qnObjectProperty VALUES (110, 20, 1, 'Globex Library')",
    "INSERT INTO qnObject VALUES (110, 0, 5, 1, NULL, 210, 210, NULL)",
    "INSERT INTO qnObjectProperty VALUES (210, 20, 1, 'Billing Model')",
    "INSERT INTO Orders VALUES (1, 'ACME', 120, '2026-03-01 09:30:00', 100)",
    "INSERT INTO Orders VALUES (2, 'ACME', 80, '2026-03-04 14:00:00', 100)",
    "INSERT INTO Orders VALUES (3, 'Initech', 300, '2026-03-05 11:15:00', 100)",
    "INSERT INTO Orders VALUES (4, 'Globex', 45, '2026-03-06 16:45:00', 110)",
    "INSERT INTO Orders VALUES (5, 'ACME', 999, '2026-03-07 08:00:00', 110)",
    "INSERT INTO qnQuery (Name, Text, Description, IsSystem, Author) VALUES ('Open Orders', "
    "'SELECT OrderId AS \"Order\", Customer, Amount, OrderTime AS \"Ordered\" FROM Orders "
    "WHERE LibraryId = %LibraryId ORDER BY OrderId', 'The orders of the library', 0, "
    "'Library Reports')",
    "INSERT INTO qnQuery (Name, Text, Description, IsSystem, Author) VALUES ('By Customer', "
    "'SELECT OrderId AS \"Order\", Customer, Amount, OrderTime AS \"Ordered\", LibraryId AS "
    "\"Library\" FROM Orders WHERE Customer = ''%Customer'' ORDER BY OrderId', "
    "'The orders of one customer', 0, 'Reports')",
};

}  // namespace

// The array has no null entry at its end, so a caller needs the count to stop. It is static, and
// the pointer stays valid.
const char* const* SeedStatements(int* count) {
  if (count != nullptr) *count = static_cast<int>(sizeof kStatements / sizeof kStatements[0]);
  return kStatements;
}

bool SeedRepository(CQNServerProc* proc, std::string* why) {
  for (const char* sql : kStatements) {
    const TVRRC rc = proc->ExecuteCommand(sql, 0, 0);
    // Flushed before the result is checked, so a failed statement leaves no pending results
    // either.
    proc->FlushResults();
    if (rc != kTvrOk) {
      // The caller gets the SQL text that failed, not the database's message.
      if (why != nullptr) *why = sql;
      return false;
    }
  }
  proc->Commit();
  return true;
}

}  // namespace pm::reportnav::host
