#pragma once
// The repository side of the reportbrowser program: one connection to a
// SQLite repository file or a PostgreSQL data source, and the repository's
// flat functions the browser calls, served over it: the object name, the
// named queries of qnQuery (and of the repository's query file), their
// execution with the values the parameter call-back gives, and the
// connection's messages.
#include <string>
#include <vector>

#include "reports/reportnav/shell/core/browser_types.h"
#include "reports/reportnav/shell/core/flat_repository.h"

namespace pm::reportnav::host {

enum class Backend { kSQLite, kPostgreSQL };

struct Connection {
  Backend backend = Backend::kSQLite;
  std::string dataSource;  // the file, or the data source name
  std::string user;
  std::string password;     // never logged
  std::string name;         // the repository's name (the root shows it)
  std::string queryFolder;  // the repository's query files (QuillonQuery.SQ3/.PGS)
};

// The session handle the browser gets while connected.
inline constexpr LONG_PTR kHostSession = 1;

// Connects and makes the connection the repository layer's current one;
// false with the reason (the password never in it).
bool Connect(const Connection& connection, std::string* why);
void Disconnect();
bool IsConnected();

// The flat functions over the connection, and their installation.
FlatRepositoryCalls HostRepositoryCalls();
void InstallHostRepository();

// A query text with every parameter keyword (%Name) replaced by the value
// the call-back gives: inside a quoted literal its apostrophes are doubled,
// outside one only a list of numbers is taken. False when the call-back
// gave no value (cancelled) or a value would change the statement (the
// reason in *why).
bool SubstituteParameters(const std::string& text, LONG_PTR session, KWQUERYPARAMPROC callback,
                          std::string& sql, std::string* why);

// Texts the connection reported, by serial.
LONG NextMessageSerial();
std::string MessageText(LONG serial);
void AddMessage(const std::string& text);

}  // namespace pm::reportnav::host
