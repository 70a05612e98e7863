#include "repository/dbaccess/testing/db_backends.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/core/leak_suppressions.h"
#include "platform/core/process.h"
#include "platform/core/testing/system_user.h"

namespace pm::dbtest {
namespace {

namespace fs = std::filesystem;

constexpr char kPgBin[] = "/usr/lib/postgresql/15/bin/";
constexpr char kAdmin[] = "pmrepo";
constexpr char kPort[] = "5432";

struct Cluster {
  bool tried = false;
  bool running = false;
  std::string why;
  fs::path root;  // <root>/data, <root>/sock, <root>/pwfile
  std::string password;
  int databases = 0;
  std::string osRole;  // the role of the operating-system login, once allowed
};

// Never destroyed: the clean-up at exit runs after static destructors may
// have run.
Cluster& C() {
  static Cluster* cluster = new Cluster;
  return *cluster;
}

fs::path& ConfigFolder() {
  static fs::path* folder = new fs::path;
  return *folder;
}

std::string RandomText(int n) {
  static std::mt19937_64 rng{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string s;
  for (int i = 0; i < n; ++i) s += kChars[rng() % (sizeof kChars - 1)];
  return s;
}

fs::path MachineTemp() {
  static const fs::path base = [] {
    const char* t = std::getenv("PM_DBTEST_TMP");
    return fs::path(t && *t ? t : "/tmp");
  }();
  return base;
}

std::string DriverFile(const char* name) {
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc/", "/usr/lib/aarch64-linux-gnu/odbc/",
                          "/usr/lib/odbc/", "/usr/lib64/"}) {
    fs::path p = fs::path(dir) / name;
    std::error_code ec;
    if (fs::exists(p, ec)) return p.string();
  }
  return std::string("/usr/lib/x86_64-linux-gnu/odbc/") + name;
}

// Runs a PostgreSQL program, as the postgres user when we are root
// (initdb and the server refuse to run as root).
bool RunPg(const std::string& program, std::vector<std::string> args) {
  DWORD code = 1;
  DWORD rc;
  if (pm::test::RunningAsRoot()) {
    std::vector<std::string> all = {"-u", "postgres", "--", kPgBin + program};
    all.insert(all.end(), args.begin(), args.end());
    rc = pm::platform::SpawnProgram("/usr/sbin/runuser", all, true, &code);
  } else {
    rc = pm::platform::SpawnProgram(kPgBin + program, args, true, &code);
  }
  return rc == 0 && code == 0;
}

bool RunClient(const std::string& program, std::vector<std::string> args) {
  DWORD code = 1;
  DWORD rc = pm::platform::SpawnProgram(kPgBin + program, args, true, &code);
  return rc == 0 && code == 0;
}

void AppendDsn(const std::string& section, const std::vector<std::string>& lines) {
  std::ofstream ini(ConfigFolder() / "odbc.ini", std::ios::app);
  ini << "[" << section << "]\n";
  for (const std::string& l : lines) ini << l << "\n";
  ini << "\n";
}

// The server's options: its private socket folder only, no durability.
std::string ServerOptions(const Cluster& c) {
  return "-k " + (c.root / "sock").string() + " -c listen_addresses= -p " + kPort +
         " -c fsync=off -c synchronous_commit=off -c full_page_writes=off";
}

void CleanUpAtExit() {
  StopCluster();
  std::error_code ec;
  if (!ConfigFolder().empty()) fs::remove_all(ConfigFolder(), ec);
}

}  // namespace

int DbmsKindOf(Backend backend) { return backend == Backend::kSQLite ? 201 : 200; }
const char* NameOf(Backend backend) {
  return backend == Backend::kSQLite ? "SQLite" : "PostgreSQL";
}

void UsePrivateOdbcConfiguration() {
  if (!ConfigFolder().empty()) return;
  fs::path folder = MachineTemp() / ("pmodbc-" + RandomText(12));
  fs::create_directories(folder);
  ConfigFolder() = folder;
  {
    std::ofstream inst(folder / "odbcinst.ini");
    inst << "[SQLite3]\nDescription=SQLite 3\nDriver=" << DriverFile("libsqlite3odbc.so")
         << "\nDontDLClose=1\n\n[PostgreSQL ANSI]\nDescription=PostgreSQL ANSI\nDriver="
         << DriverFile("psqlodbca.so") << "\nDontDLClose=1\n\n";
  }
  std::ofstream(folder / "odbc.ini").flush();
  setenv("ODBCSYSINI", folder.c_str(), 1);
  setenv("ODBCINSTINI", "odbcinst.ini", 1);
  setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
  // Stopped and removed at exit, and when a signal or a sanitizer ends
  // the process.
  std::atexit(CleanUpAtExit);
  pm::test::RunOnAbnormalExit(CleanUpAtExit);
}

bool StartCluster(std::string* why) {
  Cluster& c = C();
  if (c.tried) {
    if (!c.running && why) *why = c.why;
    return c.running;
  }
  c.tried = true;
  UsePrivateOdbcConfiguration();
  std::error_code ec;
  if (!fs::exists(std::string(kPgBin) + "initdb", ec)) {
    c.why = "PostgreSQL 15 is not installed";
    if (why) *why = c.why;
    return false;
  }
  c.root = MachineTemp() / ("pmpg-" + RandomText(12));
  fs::create_directories(c.root / "sock", ec);
  c.password = RandomText(20);
  {
    std::ofstream pw(c.root / "pwfile");
    pw << c.password << "\n";
  }
  fs::permissions(c.root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
                  ec);
  if (pm::test::RunningAsRoot()) {
    DWORD code = 1;
    pm::platform::SpawnProgram("chown", {"-R", "postgres", c.root.string()}, true, &code);
  }
  std::string data = (c.root / "data").string();
  if (!RunPg("initdb",
             {"-D", data, "-U", kAdmin, "--pwfile=" + (c.root / "pwfile").string(), "-A",
              "scram-sha-256", "-E", "UTF8", "--locale=C", "--no-sync", "--no-instructions"})) {
    c.why = "initdb failed";
    if (why) *why = c.why;
    return false;
  }
  const std::string options = ServerOptions(c);
  if (!RunPg("pg_ctl",
             {"-D", data, "-o", options, "-l", (c.root / "log").string(), "-w", "-s", "start"})) {
    c.why = "the server did not start";
    if (why) *why = c.why;
    return false;
  }
  c.running = true;
  // The admin's password for the database-making client only.
  {
    std::ofstream pass(c.root / "pgpass");
    pass << "*:*:*:" << kAdmin << ":" << c.password << "\n";
  }
  fs::permissions(c.root / "pgpass", fs::perms::owner_read | fs::perms::owner_write, ec);
  return true;
}

void StopCluster() {
  Cluster& c = C();
  if (c.running) {
    RunPg("pg_ctl", {"-D", (c.root / "data").string(), "-m", "immediate", "-s", "-w", "stop"});
    c.running = false;
  }
  if (!c.root.empty()) {
    std::error_code ec;
    fs::remove_all(c.root, ec);
    c.root.clear();
  }
  // A later test of the process starts a new cluster.
  c.tried = false;
  c.osRole.clear();
}

bool HaltCluster() {
  Cluster& c = C();
  if (!c.running) return false;
  // A fast stop ends every session but keeps what was committed (the
  // cluster runs without synchronous commits).
  if (!RunPg("pg_ctl", {"-D", (c.root / "data").string(), "-m", "fast", "-s", "-w", "stop"}))
    return false;
  c.running = false;
  return true;
}

bool ResumeCluster() {
  Cluster& c = C();
  if (c.running || c.root.empty()) return c.running;
  const std::string options = ServerOptions(c);
  c.running = RunPg("pg_ctl", {"-D", (c.root / "data").string(), "-o", options, "-l",
                               (c.root / "log").string(), "-w", "-s", "start"});
  return c.running;
}

bool AllowOperatingSystemLogin(std::string* role, std::string* why) {
  if (!StartCluster(why)) return false;
  Cluster& c = C();
  if (c.osRole.empty()) {
    const std::string name = pm::test::SystemUserName();
    // Written into a statement and the server's configuration: a plain name only.
    const bool plain =
        !name.empty() && name.size() < 64 &&
        name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
    if (!plain || name == kAdmin) {
      if (why) *why = "the operating-system user's name cannot be a login role: " + name;
      return false;
    }
    setenv("PGPASSFILE", (c.root / "pgpass").c_str(), 1);
    const std::string create = "CREATE ROLE \"" + name + "\" LOGIN IN ROLE " + kAdmin;
    if (!RunClient("psql", {"-X", "-q", "-h", (c.root / "sock").string(), "-p", kPort, "-U", kAdmin,
                            "-d", "postgres", "-c", create})) {
      if (why) *why = "CREATE ROLE failed";
      return false;
    }
    // The first matching line wins: the peer line goes before the others.
    const fs::path hba = c.root / "data" / "pg_hba.conf";
    std::string lines;
    {
      std::ifstream in(hba);
      std::ostringstream all;
      all << in.rdbuf();
      lines = all.str();
    }
    {
      std::ofstream out(hba, std::ios::trunc);
      out << "local all " << name << " peer\n" << lines;
      if (!out) {
        if (why) *why = "pg_hba.conf could not be written";
        return false;
      }
    }
    if (!RunClient("psql", {"-X", "-q", "-h", (c.root / "sock").string(), "-p", kPort, "-U", kAdmin,
                            "-d", "postgres", "-c", "SELECT pg_reload_conf()"})) {
      if (why) *why = "the configuration was not reloaded";
      return false;
    }
    // The server reads the file again soon after the signal: wait (a few
    // seconds at most) until the peer login works.
    bool works = false;
    for (int i = 0; i < 50 && !works; ++i) {
      works = RunClient("psql", {"-X", "-q", "-w", "-h", (c.root / "sock").string(), "-p", kPort,
                                 "-U", name, "-d", "postgres", "-c", "SELECT 1"});
      if (!works) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!works) {
      if (why) *why = "the peer login was not accepted";
      return false;
    }
    c.osRole = name;
  }
  if (role) *role = c.osRole;
  return true;
}

bool ClusterRunning() { return C().running; }

// A new database of the cluster with a data source of its own, made as a
// copy of the template database when one is named.
static bool CreateClusterDatabase(const std::string& templateName, FreshDatabase* out,
                                  std::string* why) {
  if (!StartCluster(why)) return false;
  Cluster& c = C();
  std::string name = "pmdb" + std::to_string(++c.databases) + "_" + RandomText(6);
  setenv("PGPASSFILE", (c.root / "pgpass").c_str(), 1);
  const std::string create =
      "CREATE DATABASE " + name + (templateName.empty() ? "" : " TEMPLATE " + templateName);
  if (!RunClient("psql", {"-X", "-q", "-h", (c.root / "sock").string(), "-p", kPort, "-U", kAdmin,
                          "-d", "postgres", "-c", create})) {
    if (why) *why = "CREATE DATABASE failed";
    return false;
  }
  // Results are read through a cursor (a fetch can fail mid-result), a
  // thousand rows a round trip.
  AppendDsn(name, {"Driver=PostgreSQL ANSI", "Servername=" + (c.root / "sock").string(),
                   "Port=" + std::string(kPort), "Database=" + name, "UseDeclareFetch=1",
                   "Fetch=1000", "Protocol=7.4"});
  out->dataSource = name;
  out->user = kAdmin;
  out->password = c.password;
  return true;
}

bool MakeFreshDatabase(Backend backend, FreshDatabase* out, std::string* why) {
  UsePrivateOdbcConfiguration();
  if (backend == Backend::kSQLite) {
    const char* t = std::getenv("PM_TEST_TMPDIR");
    fs::path dir = t && *t ? fs::path(t) : MachineTemp();
    out->dataSource = (dir / ("repo-" + RandomText(8) + ".db")).string();
    out->user.clear();
    out->password.clear();
    return true;
  }
  return CreateClusterDatabase("", out, why);
}

bool RunPsqlScript(const FreshDatabase& db, const std::string& script, std::string* why) {
  if (!StartCluster(why)) return false;
  Cluster& c = C();
  setenv("PGPASSFILE", (c.root / "pgpass").c_str(), 1);
  if (!RunClient("psql", {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", (c.root / "sock").string(),
                          "-p", kPort, "-U", kAdmin, "-d", db.dataSource, "-f", script})) {
    if (why) *why = "psql failed on " + script;
    return false;
  }
  return true;
}

bool PsqlCommand(const FreshDatabase& db, std::string* program, std::vector<std::string>* args,
                 std::string* why) {
  if (!StartCluster(why)) return false;
  Cluster& c = C();
  // The database's own login, by its password from the private password
  // file (never on the command line).
  {
    std::ofstream pass(c.root / "pgpass", std::ios::app);
    pass << "*:*:*:" << db.user << ":" << db.password << "\n";
  }
  setenv("PGPASSFILE", (c.root / "pgpass").c_str(), 1);
  *program = std::string(kPgBin) + "psql";
  *args = {"-X", "-q",  "-A", "-t",    "-w", "-h",         (c.root / "sock").string(),
           "-p", kPort, "-U", db.user, "-d", db.dataSource};
  return true;
}

bool MakeDatabaseFrom(Backend backend, const FreshDatabase& source, FreshDatabase* out,
                      std::string* why) {
  UsePrivateOdbcConfiguration();
  if (backend == Backend::kSQLite) {
    if (!MakeFreshDatabase(backend, out, why)) return false;
    std::error_code ec;
    fs::copy_file(source.dataSource, out->dataSource, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      if (why) *why = "the database file could not be copied: " + ec.message();
      return false;
    }
    return true;
  }
  return CreateClusterDatabase(source.dataSource, out, why);
}

}  // namespace pm::dbtest

// The system's driver manager and drivers keep allocations of their own
// to the end of the process. The leak checker finds the list by its dynamic
// symbol, so it is exported from the test program even where symbols are
// hidden by default.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return pm::platform::kLeakSuppressions;
}
