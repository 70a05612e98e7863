// Result tables against SQLite in memory on the same 1,000,000 rows of
// (number, text, time): loading, sorting by the text, finding by the number
// and walking with two equality filters. Each Rtm_ figure has its Sqlite_
// twin; the ratio of the two is the figure that matters.
//
// The data: number = a permutation of 0..n-1 (distinct, so the value index
// serves finds), text = "customer <i mod 1000>", time = one of 24 hours of a
// day (the two filters, "customer 42" at hour 2, hold for 333 rows). SQLite keeps the time as an
// integer (its cheapest form) and has an index on the number (built outside the timing, as the
// result table builds its value index on the first find, also outside the timing).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"

namespace {

#ifdef NDEBUG
constexpr int kRows = 1000000;
#else
constexpr int kRows = 20000;  // unoptimised builds only run it as a smoke test
#endif
constexpr int kFinds = 1000;

struct Data {
  std::vector<LONG> numbers;
  std::vector<std::string> texts;
  std::vector<RtmTime> times;
  std::vector<int64_t> epoch;
};

const Data& TheData() {
  static const Data data = [] {
    Data d;
    d.numbers.resize(kRows);
    d.texts.resize(kRows);
    d.times.resize(kRows);
    d.epoch.resize(kRows);
    for (int i = 0; i < kRows; ++i) {
      d.numbers[i] = static_cast<LONG>((static_cast<int64_t>(i) * 7919) % kRows);
      d.texts[i] = "customer " + std::to_string((i * 37) % 1000);
      RtmTime tm;
      tm.tm_year = 126;
      tm.tm_yday = 354;
      tm.tm_mon = 11;
      tm.tm_mday = 21;
      tm.tm_hour = i % 24;
      d.times[i] = tm;
      d.epoch[i] = 1797811200 + 3600 * (i % 24);
    }
    return d;
  }();
  return data;
}

// Probe numbers for the finds, half of them absent.
std::vector<LONG> Probes() {
  std::mt19937 rng(42);
  std::vector<LONG> p(kFinds);
  for (LONG& v : p) v = static_cast<LONG>(rng() % (2 * kRows));
  return p;
}

HRTM LoadRtm() {
  const Data& d = TheData();
  HRTM t = rtm_create("bench", 1000, 3);
  rtm_col_add(t, RTM_COL_LONG, "Number");
  rtm_col_add(t, RTM_COL_STRING, "Text");
  rtm_col_add(t, RTM_COL_TIME, "Time");
  for (int i = 0; i < kRows; ++i) {
    HRTMROW r = rtm_row_add(t);
    rtm_row_set(t, r, 0, RtmValue::Number(d.numbers[i]));
    rtm_row_set(t, r, 1, RtmValue::Text(d.texts[i].c_str()));
    rtm_row_set(t, r, 2, RtmValue::Time(&d.times[i]));
  }
  return t;
}

void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::abort();
  }
}

sqlite3* LoadSqlite() {
  const Data& d = TheData();
  sqlite3* db = nullptr;
  Check(sqlite3_open(":memory:", &db), db);
  Check(sqlite3_exec(db, "CREATE TABLE bench(number INTEGER, text TEXT, time INTEGER)", nullptr,
                     nullptr, nullptr),
        db);
  Check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* ins = nullptr;
  Check(sqlite3_prepare_v2(db, "INSERT INTO bench VALUES(?, ?, ?)", -1, &ins, nullptr), db);
  for (int i = 0; i < kRows; ++i) {
    sqlite3_bind_int(ins, 1, d.numbers[i]);
    sqlite3_bind_text(ins, 2, d.texts[i].c_str(), static_cast<int>(d.texts[i].size()),
                      SQLITE_STATIC);
    sqlite3_bind_int64(ins, 3, d.epoch[i]);
    Check(sqlite3_step(ins), db);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  return db;
}

// ---- load ------------------------------------------------------------------

void Rtm_Load(benchmark::State& state) {
  TheData();
  for (auto _ : state) {
    HRTM t = LoadRtm();
    benchmark::DoNotOptimize(t);
    state.PauseTiming();
    rtm_delete(t);
    state.ResumeTiming();
  }
}

void Sqlite_Load(benchmark::State& state) {
  TheData();
  for (auto _ : state) {
    sqlite3* db = LoadSqlite();
    benchmark::DoNotOptimize(db);
    state.PauseTiming();
    sqlite3_close(db);
    state.ResumeTiming();
  }
}

// ---- sort by text ----------------------------------------------------------

void Rtm_SortByText(benchmark::State& state) {
  HRTM t = LoadRtm();
  for (auto _ : state) {
    if (!rtm_sort(t, 1, -1, -1)) state.SkipWithError("sort failed");
    benchmark::DoNotOptimize(rtm_nth_row(t, kRows - 1));
  }
  rtm_delete(t);
}

void Sqlite_SortByText(benchmark::State& state) {
  sqlite3* db = LoadSqlite();
  sqlite3_stmt* q = nullptr;
  Check(sqlite3_prepare_v2(db, "SELECT rowid FROM bench ORDER BY text", -1, &q, nullptr), db);
  for (auto _ : state) {
    int64_t last = 0;
    while (sqlite3_step(q) == SQLITE_ROW) last = sqlite3_column_int64(q, 0);
    sqlite3_reset(q);
    benchmark::DoNotOptimize(last);
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
}

// ---- find by value ---------------------------------------------------------

void Rtm_FindByNumber(benchmark::State& state) {
  HRTM t = LoadRtm();
  const std::vector<LONG> probes = Probes();
  rtm_find_row(t, 0, RtmValue::Number(0));  // builds the value index
  for (auto _ : state) {
    for (LONG v : probes) benchmark::DoNotOptimize(rtm_find_row(t, 0, RtmValue::Number(v)));
  }
  state.SetItemsProcessed(state.iterations() * kFinds);
  rtm_delete(t);
}

void Sqlite_FindByNumber(benchmark::State& state) {
  sqlite3* db = LoadSqlite();
  Check(sqlite3_exec(db, "CREATE INDEX bench_number ON bench(number)", nullptr, nullptr, nullptr),
        db);
  const std::vector<LONG> probes = Probes();
  sqlite3_stmt* q = nullptr;
  Check(sqlite3_prepare_v2(db, "SELECT rowid FROM bench WHERE number = ? LIMIT 1", -1, &q, nullptr),
        db);
  for (auto _ : state) {
    for (LONG v : probes) {
      sqlite3_bind_int(q, 1, v);
      int64_t row = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : 0;
      sqlite3_reset(q);
      benchmark::DoNotOptimize(row);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFinds);
  sqlite3_finalize(q);
  sqlite3_close(db);
}

// ---- walk with two filters -------------------------------------------------

void Rtm_IterateTwoFilters(benchmark::State& state) {
  HRTM t = LoadRtm();
  RtmTime two = TheData().times[2];
  int64_t found = 0;
  for (auto _ : state) {
    CRtmIterator* it = rtm_iter_create(t);
    rtm_iter_add_string_filter(it, 1, "customer 42");
    rtm_iter_add_filter(it, 2, RtmValue::Time(&two));
    found = 0;
    while (rtm_iter_get(it)) ++found;
    rtm_iter_destroy(it);
  }
  state.counters["rows"] = static_cast<double>(found);
  rtm_delete(t);
}

void Sqlite_IterateTwoFilters(benchmark::State& state) {
  sqlite3* db = LoadSqlite();
  sqlite3_stmt* q = nullptr;
  Check(sqlite3_prepare_v2(db, "SELECT rowid FROM bench WHERE text = ? AND time = ?", -1, &q,
                           nullptr),
        db);
  int64_t found = 0;
  for (auto _ : state) {
    sqlite3_bind_text(q, 1, "customer 42", -1, SQLITE_STATIC);
    sqlite3_bind_int64(q, 2, TheData().epoch[2]);
    found = 0;
    while (sqlite3_step(q) == SQLITE_ROW) ++found;
    sqlite3_reset(q);
  }
  state.counters["rows"] = static_cast<double>(found);
  sqlite3_finalize(q);
  sqlite3_close(db);
}

}  // namespace

BENCHMARK(Rtm_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(Rtm_SortByText)->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite_SortByText)->Unit(benchmark::kMillisecond);
BENCHMARK(Rtm_FindByNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(Sqlite_FindByNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(Rtm_IterateTwoFilters)->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite_IterateTwoFilters)->Unit(benchmark::kMillisecond);
