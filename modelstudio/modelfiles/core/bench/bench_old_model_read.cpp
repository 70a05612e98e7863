// Reading a model file of revision 62 beside the current reader on the same
// model: n / 10 activities, n / 100 diagrams and 5 n segments (n = 100,000
// is the model of 10,000 activities, 1,000 diagrams and 50,000 segments).
// Both read the body only, into a fresh model.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "modelstudio/modelfiles/core/old_model_reader.h"
#include "modelstudio/shell/core/new_model.h"
#include "platform/core/services.h"
#include "platform/core/testing/program_folder.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/startup.h"
#include "procdata/tests/model_file_rev53_writer.h"
#include "uiresources/string_ids.h"

namespace {

#ifdef NDEBUG
// At the smallest size the model has 1,250 activities and 125 diagrams of 50 segments each.
constexpr int kSmallest = 12500;
constexpr int kLargest = 100000;
#else
// Without NDEBUG the sizes shrink to 100 activities and 10 diagrams at the low end, which keeps
// such a run short.
constexpr int kSmallest = 1000;
constexpr int kLargest = 2000;
#endif

// Guarded by a static flag because both benchmarks call it again for every size.
void StartLibrary() {
  static bool started = false;
  if (started) return;
  started = true;
  pm::procdata::InstallHeapHooks();
  NGInit1();
}

// The model of n written in both forms; the paths of the revision-62 and
// the current file.
std::pair<std::string, std::string> WriteModel(int n) {
  g_extype = 0;
  sModel* m = pm::shell::CreateNewModel("Bench");
  const int diagrams = n / 100, activities = n / 10, perPage = 50;
  for (int a = 0; a < activities; ++a) {
    const int i = new_activ(m);
    m->acts[i].name = pm::procdata::DupText("Activity");
    m->acts[i].orig = m->acts[i].xref = -1;
  }
  for (int d = 0; d < diagrams; ++d) {
    g_parentid = g_parentdiagid = -1;
    const int page = new_base_diag(m, kDiagDecomposition, 1, kMethIdef0);
    m->dgrs[page].actid = -1;
    m->dgrs[page].parent = -1;
    sPage* p = m->dgrs[page].page;
    farzfree(p->hsegs);
    p->hsegs = static_cast<sHseg*>(farzcalloc(perPage, sizeof(sHseg)));
    p->hsegslots = p->nhsegs = perPage;
    for (int s = 0; s < perPage; ++s) {
      sHseg& h = p->hsegs[s];
      h.live = 1;
      h.src_actid = h.snk_actid = -1;
      h.lnk = -1;
      // Stepping by 37 and 13 modulo 50 visits every value once in mixed order: s = 3 gives y =
      // 210, x1 = 440 and x2 = 480.
      h.y = 100 + (s * 37) % perPage * 10;
      h.x1 = 50 + (s * 13) % perPage * 10;
      h.x2 = h.x1 + 40;
    }
  }
  const std::string& folder = pm::test::ProgramFolder("bench_old_model_read");
  const std::string old = folder + "/old_62_" + std::to_string(n) + ".xv1";
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete before a benchmark opens it.
  std::ofstream(old, std::ios::binary) << pm::test::Rev53Writer(62).File(m);
  const std::string current = folder + "/current_77_" + std::to_string(n) + ".xv1";
  pm::procdata::SaveModelFile(m, current.c_str(), pm::procdata::kSaveOrdinary, 1);
  // Saving and unlinking both need the model, so the free comes after them, and the globals that
  // may point at it are cleared last.
  pm::procdata::UnlinkModel(m);
  free_model(m);
  gp_cm = nullptr;
  g_cww = gp_cww = nullptr;
  return {old, current};
}

// Times only the read call. Opening the file, allocating the model and freeing both are paused, so
// the two readers are compared on equal terms.
template <typename Read>
void ReadBody(benchmark::State& state, const std::string& path, Read read) {
  for (auto _ : state) {
    state.PauseTiming();
    HANDLE f = CreateFile(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // Skips the first 8 bytes, so each reader gets the handle at the start of the body.
    SetFilePointer(f, 8, nullptr, FILE_BEGIN);
    // Each pass gets its own zeroed model, so no table left by the pass before can influence the
    // read.
    auto* m = static_cast<sModel*>(farzcalloc(1, sizeof(sModel)));
    state.ResumeTiming();
    // A failed read only marks the run as skipped; control goes on to close the handle and free
    // the model.
    if (!read(f, m)) state.SkipWithError("the file was not read");
    state.PauseTiming();
    CloseHandle(f);
    free_model(m);
    state.ResumeTiming();
  }
}

void BM_ReadRevision62(benchmark::State& state) {
  StartLibrary();
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  const int n = static_cast<int>(state.range(0));
  // WriteModel produces both files and this benchmark reads the first. The other benchmark builds
  // its model by the same steps, so equal n means equal content.
  const auto paths = WriteModel(n);
  ReadBody(state, paths.first,
           [](HANDLE f, sModel* m) { return pm::procdata::DecodeOldModelFile(f, m, 62); });
  state.SetComplexityN(n);
}
BENCHMARK(BM_ReadRevision62)
    ->RangeMultiplier(2)
    ->Range(kSmallest, kLargest)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ReadCurrentRevision(benchmark::State& state) {
  StartLibrary();
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  const int n = static_cast<int>(state.range(0));
  const auto paths = WriteModel(n);
  // post_load_model1 reports success as 1, which the lambda turns into the bool that ReadBody
  // tests.
  ReadBody(state, paths.second,
           [](HANDLE f, sModel* m) { return post_load_model1(f, m, g_datarev) == 1; });
  state.SetComplexityN(n);
}
BENCHMARK(BM_ReadCurrentRevision)
    ->RangeMultiplier(2)
    ->Range(kSmallest, kLargest)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
