// Update scripts: inserting 100,000 records over 100 create orders in
// random order should take at most 5 times as long as appending the same
// records to a plain list (same run); producing the display lines of a
// script (describing mode through the objects' server operations) should
// grow linearly, 10,000 records against 1,000.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

// An object whose create order is chosen by the benchmark. Class, name and id are the same for
// all, so the order is the only thing that varies between the records made from them.
class Ordered : public CQNBaseObject {
 public:
  Ordered(int order) : CQNBaseObject(10, "o", nullptr, 0), order_(order) {}
  int GetCreateOrder() override { return order_; }

 private:
  int order_;
};

struct Objects {
  explicit Objects(int n) {
    for (int i = 0; i < n; ++i) list.push_back(new Ordered(i + 1));
  }
  // Objects are released with Drop, not delete. The benchmarks declare Objects ahead of their
  // scripts and lists, so this runs after the records that point to the objects are gone.
  ~Objects() {
    for (CQNObject* o : list) o->Drop();
  }
  std::vector<CQNObject*> list;
};

// 100,000 creates of objects of 100 create orders, in random order.
std::vector<CQNUpdate*> MakeRecords(Objects& objects, long count) {
  std::vector<CQNUpdate*> records;
  records.reserve(static_cast<std::size_t>(count));
  std::mt19937 rng(134);
  // Both bounds are inclusive, hence size() - 1; the list must not be empty, or the subtraction
  // would wrap round.
  std::uniform_int_distribution<std::size_t> pick(0, objects.list.size() - 1);
  // The generator starts from the same seed on each call, so every iteration of both benchmarks
  // gets the same sequence of orders, about 1,000 records for each order when count is 100,000.
  for (long i = 0; i < count; ++i) records.push_back(new CQNDoCreate(objects.list[pick(rng)]));
  return records;
}

void BM_InsertIntoScript(benchmark::State& state) {
  Objects objects(100);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<CQNUpdate*> records = MakeRecords(objects, state.range(0));
    auto* script = new CQNUpdateScript(nullptr);
    state.ResumeTiming();
    for (CQNUpdate* r : records) script->Insert(r);
    state.PauseTiming();
    // Deleted outside the timing. Inserted records are left to the script, whereas BM_AppendToList
    // deletes its own because a CPtrList holds bare pointers.
    delete script;
    state.ResumeTiming();
  }
}

void BM_AppendToList(benchmark::State& state) {
  Objects objects(100);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<CQNUpdate*> records = MakeRecords(objects, state.range(0));
    auto* list = new CPtrList(10);
    state.ResumeTiming();
    for (CQNUpdate* r : records) list->AddTail(r);
    state.PauseTiming();
    delete list;
    for (CQNUpdate* r : records) delete r;
    state.ResumeTiming();
  }
}

// Set-property records of the objects' names, chained ten by ten.
void BM_GetEnglish(benchmark::State& state) {
  CQNClassFactory factory;
  CQNObject::SetCurrentClassFactory(&factory);
  // These are static members: they are set before the first record is made, and the values stay
  // for whatever runs later in the process.
  CQNRepository::m_nDoCreate = 1;
  CQNRepository::m_nDoDelete = 2;
  CQNRepository::m_nDoSetProperty = 5;
  Objects objects(100);
  CQNUpdateScript script(nullptr);
  CQNUpdate* previous = nullptr;
  for (long i = 0; i < state.range(0); ++i) {
    CQNUpdate* r = factory.CreateDoSetProperty(objects.list[static_cast<std::size_t>(i) % 100],
                                               objects.list[static_cast<std::size_t>(i) % 100],
                                               "Name", &script);
    // Each record becomes the child of the one before it, so records 0 to 9 form a chain ten deep
    // and record 10 starts the next. As i = 0 is skipped, the null previous is not passed on.
    if (i % 10 != 0) script.LinkParentChild(previous, r);
    previous = r;
  }
  for (auto _ : state) {
    CPtrList* displays = script.GetEnglish();
    state.PauseTiming();
    CQNUpdateScript::DeleteDisplay(displays);
    state.ResumeTiming();
  }
  // The rate is records per second, and kInvert turns it into seconds per record: 10 iterations of
  // 1,000 records in 0.02 s give 0.000002, or 2 microseconds. With linear growth the figure stays
  // about level between the two sizes.
  state.counters["us_per_record"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The factory is a local, so the shared pointer to it is cleared before it goes out of scope.
  CQNObject::SetCurrentClassFactory(nullptr);
}

BENCHMARK(BM_InsertIntoScript)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendToList)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetEnglish)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
