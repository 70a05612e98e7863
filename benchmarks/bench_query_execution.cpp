// A named query of 100,000 rows with one keyword against CallRetrieveRTM of
// the same finished SQL on the same SQLite connection; and the batch-script
// statement reader over a 10 MB script against reading its lines with the
// same file class.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "benchmarks/repository_bench.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"
#include "platform/core/services.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/query_execution.h"
#include "repository/repocore/query_file.h"

namespace {

// Has to match the literal 100000 in the INSERT below, since both query benchmarks fail on any
// other row count.
constexpr int kRows = 100000;
// The named query is run with 0 for the keyword, which yields the text of kFinished. Ids start at
// 1, so id > 0 selects the whole table.
constexpr char kNamed[] = "SELECT id, name FROM bench WHERE id > %RepositoryObjectId";
constexpr char kFinished[] = "SELECT id, name FROM bench WHERE id > 0";

// Takes the place of both message callbacks of the connection and ignores what it is given, so
// messages neither print nor cost time.
int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

// Builds the query list in memory with a single row, the name in column 0 and the text in column
// 1, so no query file is read. The name must stay the one BM_NamedQuery asks for.
class BenchRepository : public CQNRepository {
 public:
  BenchRepository() : CQNRepository("Bench", nullptr) {
    m_hQueryList = rtm_create("Queries", 0, 2);
    rtm_col_add(m_hQueryList, RTM_COL_STRING, "Name");
    rtm_col_add(m_hQueryList, RTM_COL_STRING, "Text");
    const HRTMROW row = rtm_row_add(m_hQueryList);
    rtm_row_set(m_hQueryList, row, 0, RtmValue::Text("Bench Rows"));
    rtm_row_set(m_hQueryList, row, 1, RtmValue::Text(kNamed));
  }
};

struct Setup {
  std::unique_ptr<CQNServerProc> proc;
  BenchRepository* repository = nullptr;
  bool ok = false;
};

// Keeps the state reachable without opening a database, which is what TearDown needs.
Setup& State() {
  static Setup s;
  return s;
}

// Opens the database and fills the table on the first call. Once proc exists there is no second
// attempt: a failed connection leaves ok false, and both query benchmarks are skipped. A failure
// to make the database leaves proc null, so the next call tries again.
Setup& Database() {
  Setup& s = State();
  if (s.proc != nullptr) return s;
  pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
  pm::dbtest::UsePrivateOdbcConfiguration();
  pm::dbtest::FreshDatabase db;
  std::string why;
  if (!pm::dbtest::MakeFreshDatabase(pm::dbtest::Backend::kSQLite, &db, &why)) return s;
  AppServerInfo* type = nullptr;
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == pm::dbtest::DbmsKindOf(pm::dbtest::Backend::kSQLite))
      type = t;
  }
  s.proc = std::make_unique<CQNServerProc>(type);
  // The steps depend on each other, and the chain stops at the first one that returns non-zero.
  if (s.proc->Init(&Quiet, &Quiet) != 0 ||
      s.proc->Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()) != 0 ||
      s.proc->OpenDatabase("main") != 0) {
    return s;
  }
  s.proc->ExecuteCommand("CREATE TABLE bench (id INTEGER, name VARCHAR(40))", 0, 0);
  s.proc->FlushResults();
  // The recursion starts at 1 and adds a row while i is below 100000, so the ids are 1 to 100,000
  // without gaps.
  s.proc->ExecuteCommand(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
      "INSERT INTO bench SELECT i, 'name number ' || i FROM n",
      0, 0);
  s.proc->FlushResults();
  // The static calls of CQNObject take no connection argument and find it here. It is a plain
  // pointer; ownership stays with s.proc.
  CQNObject::m_CurrentServer = s.proc.get();
  s.repository = new BenchRepository();
  CQNObject::SetCurrentRepository(s.repository);
  s.ok = true;
  return s;
}

// Measures the whole way by name: finding the text, filling in the keyword, executing and
// retrieving. Deleting the table is timed here and in BM_CallRetrieveRTM alike, so the difference
// between the two is the cost of the named road.
void BM_NamedQuery(benchmark::State& state) {
  Setup& s = Database();
  if (!s.ok) {
    state.SkipWithError("SQLite not reachable");
    return;
  }
  for (auto _ : state) {
    HRTM table = 0;
    if (CQNObject::ServerExecuteQuery("Bench Rows", nullptr, &table, 2000, 0, nullptr, nullptr,
                                      nullptr, nullptr, 0) != 0 ||
        rtm_get_nrows(table) != kRows) {
      state.SkipWithError("the query failed");
    }
    rtm_delete(table);
  }
}
BENCHMARK(BM_NamedQuery)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CallRetrieveRTM(benchmark::State& state) {
  Setup& s = Database();
  if (!s.ok) {
    state.SkipWithError("SQLite not reachable");
    return;
  }
  for (auto _ : state) {
    HRTM table = 0;
    // The steps of a retrieval by hand: reset the column count, execute, move to the results, then
    // read them into the table. The flush after the check clears the connection for the next
    // round.
    s.proc->ResetColmCount();
    if (s.proc->ExecuteCommand(kFinished, 1, 0) != 0 || s.proc->GetResults() != 0 ||
        s.proc->CallRetrieveRTM(&table, kFinished, "Bench Rows", 2000, nullptr, nullptr, nullptr,
                                nullptr, nullptr, 0) != 0 ||
        rtm_get_nrows(table) != kRows) {
      state.SkipWithError("the retrieval failed");
    }
    s.proc->FlushResults();
    rtm_delete(table);
  }
}
BENCHMARK(BM_CallRetrieveRTM)->Unit(benchmark::kMillisecond)->Iterations(10);

// 10 MB scripts in the query folder (a link to the repository library in
// a temporary folder registers that folder): a schema script of tables
// with commented columns and indexes chosen by DBMS, and a load script of
// the shape large scripts have, rows inserted in batches with a comment
// now and then, after a schema part.
const std::filesystem::path& ScriptFolder() {
  // The random number is drawn once per process, so both scripts and the removal at exit use the
  // same folder, while parallel runs are unlikely to meet in one.
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("pmbench-query-" + std::to_string(std::random_device{}()));
  return folder;
}

// One block holds two batches ended by "go", both comment styles and an #IF with two branches, so
// the reader has to deal with each of these. TableBlock(3) creates qnObject3 and its index
// qnObject3_PK.
std::string TableBlock(int n) {
  const std::string t = "qnObject" + std::to_string(n);
  return "-- " + t +
         ": the objects of one repository class\n"
         "CREATE TABLE " +
         t +
         " (\n"
         "    ObjectId        INTEGER       NOT NULL,\n"
         "    ClassId         SMALLINT      NOT NULL,\n"
         "    Name            VARCHAR(254)  NULL,      /* the object's name */\n"
         "    Version         INTEGER       NOT NULL\n"
         ")\n"
         "go\n"
         "#IF DBMS == SQLSERVER\n"
         "CREATE UNIQUE CLUSTERED INDEX " +
         t + "_PK ON " + t +
         " (ObjectId)\n"
         "#ELSE\n"
         "CREATE UNIQUE INDEX " +
         t + "_PK ON " + t +
         " (ObjectId)\n"
         "#ENDIF\n"
         "go\n";
}

void PrepareFolder() {
  static const bool done = [] {
    const std::filesystem::path& folder = ScriptFolder();
    std::filesystem::create_directories(folder);
    std::error_code ec;
    std::filesystem::create_symlink(pm::platform::LibraryFile("repoobjects"),
                                    folder / "librepoobjects.so", ec);
    // The library folder is redirected before the module is requested, so that the module is
    // looked up through the link just made.
    pm::platform::SetLibraryFolderForTests(folder.string());
    QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
    // ScriptFolder's static path was constructed before this registration, so the handler runs
    // before that path is destroyed. The error_code overload keeps a failed removal from throwing
    // during exit.
    std::atexit([] {
      std::error_code e;
      std::filesystem::remove_all(ScriptFolder(), e);
    });
    return true;
  }();
  (void)done;
}

const char* SchemaScript() {
  static const bool written = [] {
    PrepareFolder();
    std::ofstream out(ScriptFolder() / "schema.sql", std::ios::binary);
    std::size_t written = 0;
    // The limit is 10 * 1,048,576 = 10,485,760 bytes, and the file exceeds it by less than one
    // block. Binary mode keeps the counted bytes equal to those written.
    for (int n = 0; written < 10u << 20; ++n) {
      const std::string block = TableBlock(n);
      out << block;
      written += block.size();
    }
    return true;
  }();
  (void)written;
  // Only the bare name is returned; it is resolved against the folder set in PrepareFolder. The
  // stream has been closed by the end of the lambda, so the file is complete before it is read.
  return "schema.sql";
}

const char* LoadScript() {
  static const bool written = [] {
    PrepareFolder();
    std::ofstream out(ScriptFolder() / "load.sql", std::ios::binary);
    std::size_t written = 0;
    for (int n = 0; n < 200; ++n) {
      const std::string block = TableBlock(n);
      out << block;
      written += block.size();
    }
    // Goes on from the bytes of the 200 table blocks. Row 1234 goes into qnObject34, one of the
    // tables created above, and a "go" after each tenth row makes batches of ten INSERTs.
    for (int n = 0; written < 10u << 20; ++n) {
      std::string block;
      if (n % 100 == 0) block += "-- rows " + std::to_string(n) + " and on\n";
      block += "INSERT INTO qnObject" + std::to_string(n % 200) +
               " (ObjectId, ClassId, Name, Version) VALUES (" + std::to_string(n) +
               ", 2, 'Object number " + std::to_string(n) + "', 1)\n";
      if (n % 10 == 9) block += "go\n";
      out << block;
      written += block.size();
    }
    return true;
  }();
  (void)written;
  return "load.sql";
}

void StatementReader(benchmark::State& state, const char* name) {
  for (auto _ : state) {
    // Made anew in each round, so opening the file is part of the time, as it is in ReadLines. The
    // "go" has to match the separator the scripts are written with.
    CQueryFile file(name, "go", 172, 0);
    CString statement;
    long statements = 0;
    while (file.Read(statement, true) != 0) ++statements;
    benchmark::DoNotOptimize(statements);
  }
}

void ReadLines(benchmark::State& state, const char* name) {
  for (auto _ : state) {
    CString path = name;
    // Rewrites the bare name in place as the full path, a step that QueryTextFile::Open leaves to
    // its caller.
    CQueryFile::BuildFullPath(path);
    auto file = pm::repocore::QueryTextFile::Open(path);
    std::string line;
    long lines = 0;
    while (file != nullptr && file->ReadLine(line)) ++lines;
    benchmark::DoNotOptimize(lines);
  }
}

// The script is written while the argument is evaluated, before the timed loop starts. The later
// benchmark on the same script only gets the name back.
void BM_StatementReader_Load(benchmark::State& state) { StatementReader(state, LoadScript()); }
void BM_ReadLines_Load(benchmark::State& state) { ReadLines(state, LoadScript()); }
void BM_StatementReader_Schema(benchmark::State& state) { StatementReader(state, SchemaScript()); }
void BM_ReadLines_Schema(benchmark::State& state) { ReadLines(state, SchemaScript()); }
BENCHMARK(BM_StatementReader_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLines_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StatementReader_Schema)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLines_Schema)->Unit(benchmark::kMillisecond);

// Closes the connection and gives back the repository made for the runs, so
// the leak check at exit sees nothing left over.
void TearDown() {
  // Uses State and not Database, so a run filtered to the script benchmarks doesn't open a
  // database merely to close it.
  Setup& s = State();
  pm::bench::ReleaseRepository(s.repository, s.proc);
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
