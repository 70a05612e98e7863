#pragma once
// The real backends of the DBMS access tests: SQLite files and a private
// PostgreSQL 15 cluster, reached through the system's driver manager with
// a private driver configuration (the system's own ODBC configuration and
// PostgreSQL service are never touched).
//
// The cluster is started on first use in a temporary folder, on a Unix
// socket only, with one role that logs in by scram password; it is stopped
// and removed when the process exits, whether its tests passed or not.
#include <string>
#include <vector>

namespace pm::dbtest {

enum class Backend { kSQLite, kPostgreSQL };

// Server-type number, DBMS kind and name of each backend's repository type.
inline constexpr int kOdbcServerType = 19;
int DbmsKindOf(Backend backend);
const char* NameOf(Backend backend);

// Writes odbcinst.ini and odbc.ini into a private folder and points the
// driver manager there (ODBCSYSINI, ODBCINI). Idempotent.
void UsePrivateOdbcConfiguration();

// A fresh place for one test: for SQLite a new file path in the test's
// folder (the data-source argument is the file), for PostgreSQL a new
// database with a data source of its own. Empty when the backend cannot
// be reached (the reason in *why).
struct FreshDatabase {
  std::string dataSource;
  std::string user;
  std::string password;
};
bool MakeFreshDatabase(Backend backend, FreshDatabase* out, std::string* why);
// The same, made as a copy of a database made before (a repository made once
// per binary): for SQLite a copy of its file, for PostgreSQL a database
// created from it as template (nobody may be connected to it meanwhile).
bool MakeDatabaseFrom(Backend backend, const FreshDatabase& source, FreshDatabase* out,
                      std::string* why);

// The PostgreSQL cluster of this process.
bool StartCluster(std::string* why);  // idempotent; the first call starts it
void StopCluster();                   // also run at exit
bool ClusterRunning();
// Stops the running cluster, ending every session but keeping its data, and
// starts it again on the same socket (a server that goes away mid-session).
bool HaltCluster();
bool ResumeCluster();
// Lets the operating-system user of this process log in on the cluster's
// socket without a password (peer authentication), as a role of that name
// that is a member of the admin role, so it reaches the databases and
// tables the admin made. *role gets the name. Idempotent while the cluster
// runs.
bool AllowOperatingSystemLogin(std::string* role, std::string* why);
// Runs a script file with psql as the cluster's admin on the database of
// the private cluster (stopping at the first error); false when it fails.
bool RunPsqlScript(const FreshDatabase& db, const std::string& script, std::string* why);
// The psql program and its arguments for an interactive client of the
// database as the database's own login (unaligned rows without headings),
// as a user types at psql beside the program.
bool PsqlCommand(const FreshDatabase& db, std::string* program, std::vector<std::string>* args,
                 std::string* why);

}  // namespace pm::dbtest
