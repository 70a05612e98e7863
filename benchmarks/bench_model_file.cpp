// Writing and reading the model file of a generated model: n activities on
// n / 10 diagrams with 50 arrow segments each (10,000 activities, 1,000
// diagrams and 50,000 segments at the largest size), reported in bytes per
// second with a complexity fit over n. The full save adds packing, the sync
// of the temporary file and the rename. The floor of the read is the same
// bytes read into memory with the C library's fread, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/testing/program_folder.h"
#include "platform/core/winfile.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_file.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"

namespace {

// Gives the folder for the model file. The lambda runs on the first call only, so the environment
// and the heap hooks are set once per process; later calls just return the stored path.
const std::string& Folder() {
  static const std::string folder = [] {
    const std::string f = pm::test::ProgramFolder("bench_model_file");
    setenv("XDG_CONFIG_HOME", f.c_str(), 1);
    // Texts read from the file come through basicutil's allocator, as in the programs.
    pm::procdata::InstallHeapHooks();
    return f;
  }();
  return folder;
}

// Gives n zeroed entries from farzcalloc. FillPage releases the tables it replaces with the
// matching farzfree; new and delete must not be mixed in.
template <typename T>
T* Table(int n) {
  return static_cast<T*>(farzcalloc(static_cast<DWORD>(n), sizeof(T)));
}

// Fills a page to its last slot: 25 horizontal and 25 vertical segments, every link and every net.
// first_act is the activity written into each segment, or -1 for the context page, which has none.
void FillPage(sPage* p, int first_act) {
  constexpr int kSegments = 25;  // of each direction
  // The page already owns segment tables, which would leak if the pointers were simply
  // overwritten.
  farzfree(p->hsegs);
  farzfree(p->vsegs);
  p->hsegs = Table<sHseg>(kSegments);
  p->vsegs = Table<sVseg>(kSegments);
  p->hsegslots = p->nhsegs = p->vsegslots = p->nvsegs = kSegments;
  for (int i = 0; i < kSegments; ++i) {
    // The remainder keeps the index inside the link table whatever its size: with 10 slots,
    // segment 12 would use link 2. The page must have at least one link slot. Links are spread
    // over the nets in the same way.
    const int link = i % p->linkslots;
    p->hsegs[i] = sHseg{10 * i, 0, 100, 0, link, 900, 5000, first_act, -1, {0, 0}, 1, 1};
    p->vsegs[i] = sVseg{10 * i, 0, 100, 0, link, 900, 5000, -1, first_act, {0, 0}, 0, 1};
  }
  for (int i = 0; i < p->linkslots; ++i) p->links[i] = sNlink{{}, i % p->netslots, -1, 0, 1, 1, 0};
  p->nlinks = p->linkslots;
  for (int i = 0; i < p->netslots; ++i) {
    p->nets[i].inuse = 1;
    p->nets[i].icom = -1;
    p->nets[i].pnet = i;
  }
  p->nnets = p->netslots;
}

// Builds the model through the program's own creation calls, which work through globals: the new
// model is picked up from gp_cm. With 10,000 activities the loop adds a diagram at 10, 20 and so
// on to 9990, which is 999; the context diagram makes 1,000, and 50 segments on each give 50,000.
sModel* BuildModel(int activities) {
  g_skwdt = 1000;
  g_skhgt = 800;
  g_aawdt = 900;
  g_aahgt = 700;
  new_base_model(1, kMethIdef0, 0);
  sModel* m = gp_cm;
  // The parent is handed to new_base_diag through these two globals, so they must be set before
  // each call; -1 means the context diagram has no parent.
  g_parentid = -1;
  g_parentdiagid = -1;
  FillPage(m->dgrs[new_base_diag(m, kDiagContext, 0, kMethIdef0)].page, -1);
  for (int i = 1; i < activities; ++i) {
    const int a = new_activ(m);
    // The model gets its own copy, since the temporary string is gone at the end of the statement.
    m->acts[a].name = pm::procdata::DupText(("Activity " + std::to_string(i)).c_str());
    m->acts[a].defn = pm::procdata::DupText("What the activity does, in a sentence or two.");
    if (i % 10 == 0) {
      g_parentid = a;
      // Every decomposition names diagram 0 as its parent diagram, so the diagrams form one flat
      // level however large n is.
      g_parentdiagid = 0;
      const int d = new_base_diag(m, kDiagDecomposition, 0, kMethIdef0);
      FillPage(m->dgrs[d].page, a);
    }
  }
  return m;
}

// Keeps one generated model and the path of its file for the length of a benchmark. On destruction
// the result of free_model becomes the new head of the model list, and gp_cm is cleared so that it
// does not point at freed memory.
struct Fixture {
  explicit Fixture(int n) : model(BuildModel(n)), path(Folder() + "/bench.xv1") {}
  ~Fixture() {
    gp_modelhead = free_model(model);
    gp_cm = nullptr;
  }
  // Writes the file anew and returns its size, the eight header bytes included. CREATE_ALWAYS
  // empties an existing file, so repeated calls give the same size. A failed write aborts, as a
  // time for half a file would mean nothing.
  size_t Write() const {
    HANDLE f = CreateFile(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                          nullptr);
    static const char header[8] = {'A', 'r', 'd', 'e', 'l', 0, 77, 0};
    DWORD put = 0;
    WriteFile(f, header, 8, &put, nullptr);
    if (wrf_model(f, model, 0, 1) != 1) std::abort();
    const size_t size = GetFileSize(f, nullptr);
    CloseHandle(f);
    return size;
  }
  sModel* model;
  std::string path;
};

void BM_WriteModelFile(benchmark::State& state) {
  Fixture fx(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) bytes = fx.Write();
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.SetComplexityN(state.range(0));
}

// The calls on file handles of one open and read (counter file_calls).
void BM_ReadModelFile(benchmark::State& state) {
  Fixture fx(static_cast<int>(state.range(0)));
  // The file is written once, before the clock runs.
  const size_t bytes = fx.Write();
  std::uint64_t calls = 0;
  for (auto _ : state) {
    const std::uint64_t before = pm::platform::KernelObjectLookupCount();
    std::string p = fx.path;
    HANDLE f = INVALID_HANDLE_VALUE;
    short revision = 0;
    int allocated = 0;
    // Opening leaves the file handle open and reports the revision; post_load_model1 needs both to
    // read the rest, so the handle is closed only after it.
    sModel* m = open_model(p.data(), &f, &revision, &allocated, kOpenByProgram);
    if (!m) {
      std::fprintf(stderr, "cannot open %s\n", p.c_str());
      std::abort();
    }
    if (post_load_model1(f, m, revision) != 1) {
      std::fprintf(stderr, "cannot read %s\n", p.c_str());
      std::abort();
    }
    CloseHandle(f);
    calls = pm::platform::KernelObjectLookupCount() - before;
    state.PauseTiming();
    // Each round frees the model it read, outside the measured time, so memory does not grow with
    // the rounds.
    free_model(m);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
  state.counters["file_calls"] = static_cast<double>(calls);
  state.SetComplexityN(state.range(0));
}

// The floor: the file's bytes into memory with fopen, fread and fclose,
// unbuffered.
void BM_ReadModelFileBytes(benchmark::State& state) {
  Fixture fx(static_cast<int>(state.range(0)));
  const size_t bytes = fx.Write();
  std::vector<char> buffer(bytes);
  for (auto _ : state) {
    std::FILE* f = std::fopen(fx.path.c_str(), "rb");
    if (!f) std::abort();
    // This has to come before the first read. Without a buffer, fread brings the bytes straight to
    // their place and no second copy is measured.
    std::setvbuf(f, nullptr, _IONBF, 0);
    if (std::fread(buffer.data(), 1, bytes, f) != bytes) std::abort();
    std::fclose(f);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
  state.SetComplexityN(state.range(0));
}

void BM_SaveModelFile(benchmark::State& state) {
  Fixture fx(static_cast<int>(state.range(0)));
  // This first write only supplies the byte count. The rate is thus given over the bytes of the
  // plain write, not over the size of the file the save leaves, and can be set beside the other
  // rates.
  const size_t bytes = fx.Write();
  for (auto _ : state)
    if (pm::procdata::SaveModelFile(fx.model, fx.path.c_str(), pm::procdata::kSaveOrdinary, 1) != 1)
      std::abort();
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
  state.SetComplexityN(state.range(0));
}

}  // namespace

// The sizes double so that the fit over n has three points: 2,500 activities give 250 diagrams and
// 12,500 segments, a quarter of the largest model.
BENCHMARK(BM_WriteModelFile)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadModelFile)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadModelFileBytes)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SaveModelFile)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
