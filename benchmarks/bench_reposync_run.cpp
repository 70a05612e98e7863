// Synchronization runs over a data model of n entities of ten attributes
// each, on SQLite and on the private PostgreSQL cluster, in one run per
// backend and in this order:
// - the run from the data model into an empty process model (direction 2),
//   which makes a process entity and ten attributes for each;
// - the run back from the process model into the data model (direction 1);
// - the yardstick: the very rows the first run wrote (its objects and their
//   property rows), inserted by plain statements into tables of the same
//   shape on the same connection, in one transaction.
// Goal: each run within 10 s on SQLite and 30 s on PostgreSQL at n = 1,000.
// The size is 1,000 in an optimised build, 20 otherwise (the smoke run of
// the sanitizer build).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "benchmarks/repository_bench.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/reposync/engine/sync_engine.h"
#include "repository/reposync/tests/sync_model_rows.h"

namespace {

using pm::dbtest::Backend;

#ifdef NDEBUG
constexpr int kEntities = 1000;
#else
constexpr int kEntities = 20;
#endif
constexpr int kAttributes = 10;

struct Setup {
  std::unique_ptr<CQNServerProc> proc;
  CQNRepository* repository = nullptr;
  long firstNewObject = 0;
  bool ok = false;
  bool pushed = false;
};
Setup g_setups[2];

bool Sql(const std::string& sql) {
  return pm::bench::RunStatement(CQNObject::m_CurrentServer, sql);
}

// Origin ids in the stored hexadecimal form, one per object.
std::string Origin(long id) {
  char text[64];
  std::snprintf(text, sizeof text, "%08lx0b0c0d0e0f101112131415161718191a1b1c00",
                static_cast<unsigned long>(id) & 0xFFFFFFFFul);
  return text;
}

bool DataObject(long id, long classId, const std::string& name, long context) {
  const std::string i = std::to_string(id);
  return Sql("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
             "OriginId, Version, MasterId) VALUES (" +
             i + ", " + std::to_string(classId) + ", '" + name + "', 41, " +
             std::to_string(context) + ", '" + Origin(id) + "', 1, " + i + ")") &&
         Sql("INSERT INTO qnObjectProperty VALUES (" + i + ", 1, 0, 1, NULL, '" + name +
             "', NULL)");
}

// A repository of the shipped scripts with L, D and P, D of n entities of
// ten attributes, and a session of the synchronizer on it.
Setup& Open(Backend backend) {
  Setup& s = g_setups[backend == Backend::kSQLite ? 0 : 1];
  if (pm::bench::ResumeSetup(s)) return s;
  s.proc = pm::bench::StartBenchServer(backend);
  if (s.proc == nullptr) return s;
  if (!pm::bench::RunServerScripts({"QuillonSchema", "QuillonMetaData", "QuillonStoredProc",
                                    "QuillonStoredProc1", "QuillonSecurity"}))
    return s;
  s.proc->BeginTransaction();
  for (const std::string& row : sync_test::LibraryWithModelsRows())
    if (!Sql(row)) return s;
  for (const std::string& row : sync_test::DataModelRows())
    if (!Sql(row)) return s;
  long next = 100000;
  for (int e = 0; e < kEntities; ++e) {
    const long entity = next++;
    if (!DataObject(entity, 303, "Entity" + std::to_string(e), 41) ||
        !Sql("INSERT INTO qnObjectProperty VALUES (" + std::to_string(entity) +
             ", 2, 0, 1, NULL, NULL, 1)"))
      return s;
    for (int a = 0; a < kAttributes; ++a)
      if (!DataObject(next++, 305, "Attribute" + std::to_string(a), entity)) return s;
  }
  s.proc->Commit();
  s.firstNewObject = next;
  // The objects the runs make get ids beyond the highest stored one.
  s.ok = pm::bench::OpenRepositorySession("QNXVTVSynchronizer", s.repository) != nullptr;
  return s;
}

long Count(const std::string& from) {
  const std::vector<std::string> rows =
      repocore_test::QueryRows("SELECT CAST(COUNT(*) AS INTEGER) FROM " + from);
  return rows.size() == 1 && rows[0] != "failed" ? std::stol(rows[0]) : -1;
}

void Run(benchmark::State& state, Backend backend, int direction) {
  Setup& s = Open(backend);
  if (!s.ok) {
    state.SkipWithError("no repository");
    return;
  }
  if (direction == 1 && !s.pushed) {
    state.SkipWithError("the run from the data model did not come first");
    return;
  }
  for (auto _ : state) {
    const pm::reposync::RunOutcome outcome =
        pm::reposync::RunSynchronization(direction, sync_test::kData, sync_test::kProcess, "D");
    state.PauseTiming();
    if (outcome.message != pm::reposync::kMsgSyncComplete) {
      state.SkipWithError(("the run failed: " + outcome.text).c_str());
      return;
    }
    state.ResumeTiming();
  }
  if (direction == 2) s.pushed = true;
  state.counters["entities"] = kEntities;
  state.counters["process_objects"] =
      static_cast<double>(Count("qnObject WHERE ClassId IN (310, 311)"));
  state.counters["property_rows"] = static_cast<double>(Count("qnObjectProperty"));
}

void FromTheDataModel(benchmark::State& state) {
  Run(state, static_cast<Backend>(state.range(0)), 2);
}
void BackFromTheProcessModel(benchmark::State& state) {
  Run(state, static_cast<Backend>(state.range(0)), 1);
}

// A value of a result row as a literal of an INSERT.
std::string Literal(HRTM table, int column, HRTMROW row) {
  if (rtm_is_null(column, row)) return "NULL";
  if (rtm_col_type(table, column) != RTM_COL_STRING)
    return std::to_string(rtm_row_val(column, row).AsLong());
  std::string text = rtm_row_val(column, row).AsText(), quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

// The statements that insert the rows of `select` into `table`.
std::vector<std::string> InsertsOf(const std::string& select, const std::string& table) {
  HRTM t = 0;
  std::vector<std::string> out;
  if (CQNObject::ServerExecuteQueryText(select.c_str(), "rows", &t, 10, nullptr, nullptr, nullptr,
                                        0) != 0 ||
      t == 0)
    return out;
  for (DWORD r = 0; r < rtm_get_nrows(t); ++r) {
    const HRTMROW row = rtm_nth_row(t, r);
    std::string values;
    for (int c = 0; c < rtm_get_ncols(t); ++c) values += (c != 0 ? ", " : "") + Literal(t, c, row);
    out.push_back("INSERT INTO " + table + " VALUES (" + values + ")");
  }
  rtm_delete(t);
  return out;
}

// The tables the raw inserts write, empty, for as long as one benchmark
// runs (dropped on every way out).
struct RawTables {
  RawTables() {
    Sql("CREATE TABLE benchRawObject AS SELECT * FROM qnObject WHERE ObjectId < 0");
    Sql("CREATE TABLE benchRawProperty AS SELECT * FROM qnObjectProperty WHERE ObjectId < 0");
  }
  ~RawTables() {
    Sql("DROP TABLE benchRawObject");
    Sql("DROP TABLE benchRawProperty");
  }
  RawTables(const RawTables&) = delete;
  RawTables& operator=(const RawTables&) = delete;
  void Clear() {
    Sql("DELETE FROM benchRawObject");
    Sql("DELETE FROM benchRawProperty");
  }
};

// The set-up of the backend the case names once the run from the data
// model has written its rows; null (the case skipped) before.
Setup* AfterTheFirstRun(benchmark::State& state) {
  Setup& s = Open(static_cast<Backend>(state.range(0)));
  if (!s.ok || !s.pushed) {
    state.SkipWithError("no run came first");
    return nullptr;
  }
  return &s;
}

void RawInsertOfTheRowsWritten(benchmark::State& state) {
  Setup* after = AfterTheFirstRun(state);
  if (after == nullptr) return;
  Setup& s = *after;
  const std::string first = std::to_string(s.firstNewObject);
  RawTables tables;
  std::vector<std::string> rows =
      InsertsOf("SELECT * FROM qnObject WHERE ObjectId >= " + first, "benchRawObject");
  const std::size_t objects = rows.size();
  const std::vector<std::string> properties =
      InsertsOf("SELECT * FROM qnObjectProperty WHERE ObjectId >= " + first, "benchRawProperty");
  rows.insert(rows.end(), properties.begin(), properties.end());
  for (auto _ : state) {
    s.proc->BeginTransaction();
    for (const std::string& row : rows) {
      s.proc->ExecuteCommand(row.c_str(), 0, 0);
      s.proc->FlushResults();
    }
    s.proc->Commit();
    state.PauseTiming();
    tables.Clear();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["property_rows"] = static_cast<double>(properties.size());
}

// The same property rows through one prepared statement, executed once per
// row: a procedure of one INSERT, called in one transaction (the objects as
// above, by plain statements).
void RawPreparedInsertOfTheRowsWritten(benchmark::State& state) {
  Setup* after = AfterTheFirstRun(state);
  if (after == nullptr) return;
  Setup& s = *after;
  const std::string first = std::to_string(s.firstNewObject);
  RawTables tables;
  Sql("DELETE FROM qnProcedure WHERE Name = 'bench_Property'");
  if (!Sql("INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('bench_Property', NULL, "
           "'object int4\nproperty int4\nsequence int4\npiece int4\nref int4\nnumber int4\n"
           "text text', 'INSERT INTO benchRawProperty (ObjectId, PropertyId, SequenceNumber, "
           "ValueSequenceCount, ValueObjectId, StringValue, IntValue) VALUES (:object, "
           ":property, :sequence, :piece, :ref, :text, :number)')")) {
    state.SkipWithError("no procedure");
    return;
  }
  const std::vector<std::string> objects =
      InsertsOf("SELECT * FROM qnObject WHERE ObjectId >= " + first, "benchRawObject");
  struct Row {
    LONG object, property, sequence, piece, ref, number;
    bool hasRef, hasNumber, hasText;
    std::string text;
  };
  std::vector<Row> rows;
  HRTM t = 0;
  if (CQNObject::ServerExecuteQueryText(
          ("SELECT ObjectId, PropertyId, SequenceNumber, ValueSequenceCount, ValueObjectId, "
           "StringValue, IntValue FROM qnObjectProperty WHERE ObjectId >= " +
           first)
              .c_str(),
          "rows", &t, 10, nullptr, nullptr, nullptr, 0) != 0 ||
      t == 0) {
    state.SkipWithError("no rows");
    return;
  }
  for (DWORD r = 0; r < rtm_get_nrows(t); ++r) {
    const HRTMROW row = rtm_nth_row(t, r);
    auto number = [&](int c) {
      return rtm_is_null(c, row) ? 0 : static_cast<LONG>(rtm_row_val(c, row).AsLong());
    };
    Row x{number(0),
          number(1),
          number(2),
          number(3),
          number(4),
          number(6),
          !rtm_is_null(4, row),
          !rtm_is_null(6, row),
          !rtm_is_null(5, row),
          std::string()};
    if (x.hasText && rtm_row_val(5, row).AsText() != nullptr) x.text = rtm_row_val(5, row).AsText();
    rows.push_back(std::move(x));
  }
  rtm_delete(t);
  constexpr int kNumber = 0x1, kText = 0x2;
  for (auto _ : state) {
    s.proc->BeginTransaction();
    for (const std::string& row : objects) {
      s.proc->ExecuteCommand(row.c_str(), 0, 0);
      s.proc->FlushResults();
    }
    for (Row& r : rows) {
      if (CQNObject::ServerCall("bench_Property", nullptr, 7, kNumber, &r.object, 4, kNumber,
                                &r.property, 4, kNumber, &r.sequence, 4, kNumber, &r.piece, 4,
                                kNumber, r.hasRef ? &r.ref : nullptr, 4, kNumber,
                                r.hasNumber ? &r.number : nullptr, 4, kText,
                                r.hasText ? r.text.data() : nullptr,
                                r.hasText ? static_cast<int>(r.text.size() + 1) : 0) != 0) {
        s.proc->Rollback();
        state.SkipWithError("a row failed");
        return;
      }
    }
    s.proc->Commit();
    state.PauseTiming();
    tables.Clear();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects.size());
  state.counters["property_rows"] = static_cast<double>(rows.size());
}

constexpr int kSQLite = static_cast<int>(Backend::kSQLite);
constexpr int kPostgreSQL = static_cast<int>(Backend::kPostgreSQL);

BENCHMARK(FromTheDataModel)
    ->Arg(kSQLite)
    ->Arg(kPostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BackFromTheProcessModel)
    ->Arg(kSQLite)
    ->Arg(kPostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(RawInsertOfTheRowsWritten)
    ->Arg(kSQLite)
    ->Arg(kPostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(RawPreparedInsertOfTheRowsWritten)
    ->Arg(kSQLite)
    ->Arg(kPostgreSQL)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void TearDown() {
  for (Setup& s : g_setups) pm::bench::ReleaseRepository(s.repository, s.proc);
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
