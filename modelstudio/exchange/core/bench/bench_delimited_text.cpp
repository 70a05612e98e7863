// The delimited dictionary text and its commit: cutting a file of n records
// of 10 fields into records and fields (linear in the file's size), and
// committing n new activity records into a model of n activities (the name
// index keeps it n log n). Sanitised test builds run small sizes.
#include <benchmark/benchmark.h>

#include "base/basicutil/status_strings.h"

#include <string>
#include <vector>

#include "base/metaregistry/metadata.h"
#include "modelstudio/exchange/core/commit_storage.h"
#include "modelstudio/exchange/core/delimited_text.h"
#include "modelstudio/shell/core/meta_registration.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/uiresources.h"

namespace {

#ifdef NDEBUG
constexpr int kLow = 1000;
constexpr int kHigh = 10000;
#else
constexpr int kLow = 50;
// Range keeps both ends and adds the powers of ten between them: 50, 100 and 200 here, 1000 and
// 10000 in the release build.
constexpr int kHigh = 200;
#endif

// The quotation marks inside the fields, as in Field 3 of "record" 7, make the writer and the
// cutter deal with quotes within a value.
std::string File(int records) {
  pm::exchange::DelimitedFormat format;
  std::string text;
  std::vector<std::string> fields;
  for (int r = 0; r < records; ++r) {
    fields.clear();
    for (int f = 0; f < 10; ++f)
      fields.push_back("Field " + std::to_string(f) + " of \"record\" " + std::to_string(r));
    pm::exchange::AppendRecord(text, fields, {}, format);
  }
  return text;
}

void BM_CutRecordsAndFields(benchmark::State& state) {
  const std::string text = File(static_cast<int>(state.range(0)));
  // Must match the format File wrote with; both are default-constructed.
  pm::exchange::DelimitedFormat format;
  for (auto _ : state) {
    std::size_t fields = 0;
    // Records are cut first and fields second, so the measured time covers both passes over the
    // text.
    for (const std::string& record : pm::exchange::CutRecords(text, format))
      fields += pm::exchange::CutFields(record, format).size();
    benchmark::DoNotOptimize(fields);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CutRecordsAndFields)->RangeMultiplier(10)->Range(kLow, kHigh)->Complexity();

// The names begin with "Existing" and those of the records with "Imported", so no record shares a
// name with an activity already there.
sModel* ActivityModel(int n) {
  new_base_model(1, 0, 0);
  sModel* m = gp_cm;
  for (int i = 0; i < n; ++i) {
    const int a = new_activ(m);
    m->acts[a].name = pm::procdata::DupText(("Existing " + std::to_string(i)).c_str());
    m->acts[a].boxtype = 1;
    m->acts[a].orig = -1;
    m->acts[a].xref = -1;
  }
  return m;
}

void BM_CommitActivityRecords(benchmark::State& state) {
  pm::procdata::InstallHeapHooks();
  _rcInst = GetRC_Handle();
  CXVMetaData::Initialize();
  pm::shell::RegisterDictionaryMetaData();
  // Freeing a model releases its own status texts through the status object.
  XVStatusString statuses;
  // Both globals point at a local object, so they are set before the first model is freed and
  // cleared again before the function returns.
  set_global_status_strings(&statuses);
  g_pStatusObject = &statuses;
  const int n = static_cast<int>(state.range(0));
  std::vector<CAllInOneData> records(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    records[static_cast<std::size_t>(i)].m_strName = "Imported " + std::to_string(i);
    // The line break gives the commit a definition of two lines.
    records[static_cast<std::size_t>(i)].m_strDefinition = "one\ntwo";
  }
  for (auto _ : state) {
    state.PauseTiming();
    // A new model for each pass; otherwise the names committed by the previous pass would already
    // be in it.
    ActivityModel(n);
    {
      CCommitStorage storage;
      storage.Prepare(1);
      state.ResumeTiming();
      int committed = 0;
      for (CAllInOneData& r : records) committed += storage.CommitRecord(r);
      benchmark::DoNotOptimize(committed);
      // Paused before the brace, so the destruction of the storage is not timed. The inner scope
      // also ends the storage before the models are freed.
      state.PauseTiming();
    }
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    state.ResumeTiming();
  }
  CXVMetaData::Terminate();
  set_global_status_strings(nullptr);
  g_pStatusObject = nullptr;
  state.SetComplexityN(n);
}
BENCHMARK(BM_CommitActivityRecords)
    ->RangeMultiplier(10)
    ->Range(kLow, kHigh)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
