// Filling the activity explorer for large models: the model item and every
// activity item of a decomposition tree of six boxes per diagram, through
// the activity-to-diagram map, as AddModel does when a model is opened. The
// window variant fills a tree with its (offscreen) window and lets it lay
// out and paint once, as the explorer does after the fill.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelstudio/shell/activity_explorer.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/startup.h"

namespace {

constexpr int kFanout = 6;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  char folder[] = "/tmp/bench_activity_explorer_XXXXXX";
  if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
  // Widgets need a widget application; this one lives until the exit.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char arg0[] = "bench_activity_explorer";
  static char* argv[] = {arg0, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  pm::platform::ui::EnsureOffscreenApplication();
  pm::procdata::InstallHeapHooks();
  NGInit1();
}

// An IDEF0 model of n activities: activity 0 on the context diagram, and
// activity i decomposed into i * 6 + 1 .. i * 6 + 6.
class BigModel {
 public:
  explicit BigModel(int n) {
    Setup();
    g_parentid = -1;
    g_parentdiagid = -1;
    new_base_model(1, kMethIdef0, 0);
    m_ = gp_cm;
    new_base_diag(m_, kDiagContext, 0, kMethIdef0);
    farzfree(m_->name);
    m_->name = pm::procdata::DupText("Big model");
    m_->acts = static_cast<sActiv*>(farzrecalloc(m_->acts, m_->actslots, n, sizeof(sActiv)));
    m_->act_ids =
        static_cast<PtUCObjectId**>(farzrecalloc(m_->act_ids, m_->actslots, n, sizeof(void*)));
    m_->actslots = m_->nacts = n;
    for (int i = 0; i < n; ++i) {
      sActiv& a = m_->acts[i];
      a.inuse = 1;
      a.orig = a.num = a.xref = -1;
      a.boxtype = 1;
      char name[32];
      std::snprintf(name, sizeof name, "Activity %d", i);
      a.name = pm::procdata::DupText(name);
    }
    const int parents = (n - 1 + kFanout - 1) / kFanout;
    const int first = m_->dgrslots;
    m_->dgrs =
        static_cast<sDiagr*>(farzrecalloc(m_->dgrs, m_->dgrslots, first + parents, sizeof(sDiagr)));
    m_->dgrslots = first + parents;
    m_->dgrs[0].actid = 0;
    SetBoxes(m_->dgrs[0].page, {0});
    for (int p = 0; p < parents; ++p) {
      sDiagr& d = m_->dgrs[first + p];
      d.kind = kDiagDecomposition;
      d.inuse = kDiagInUse;
      d.actid = p;
      d.parent = 0;
      d.model = m_;
      d.page = static_cast<sPage*>(farzmalloc(sizeof(sPage)));
      std::vector<int> kids;
      for (int c = p * kFanout + 1; c <= p * kFanout + kFanout && c < n; ++c) kids.push_back(c);
      SetBoxes(d.page, kids);
    }
    m_->ndgrs += parents;
  }
  ~BigModel() {
    gp_modelhead = free_model(m_);
    gp_cm = nullptr;
  }
  BigModel(const BigModel&) = delete;
  BigModel& operator=(const BigModel&) = delete;
  sModel* get() const { return m_; }

 private:
  static void SetBoxes(sPage* page, const std::vector<int>& acts) {
    farzfree(page->dabs);
    const int k = static_cast<int>(acts.size());
    page->dabs = static_cast<sDab*>(farzcalloc(k ? k : 1, sizeof(sDab)));
    page->dabslots = k ? k : 1;
    page->ndabs = k;
    for (int b = 0; b < k; ++b) {
      page->dabs[b].actid = acts[b];
      page->dabs[b].inuse = 1;
    }
  }
  sModel* m_;
};

void BM_FillActivityExplorer(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BigModel model(n);
  CActivityExplorer tree;
  for (auto _ : state) {
    tree.AddModel(model.get(), TRUE);
    state.PauseTiming();
    if (tree.GetCount() != n + 1) state.SkipWithError("not every activity got an item");
    tree.RemoveModel(model.get());
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FillActivityExplorer)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_FillActivityExplorerWindow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  BigModel model(n);
  CWnd host;
  host.Attach(new QWidget);
  host.GetWidget()->resize(300, 800);
  host.GetWidget()->show();
  CActivityExplorer tree;
  if (!tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 800}, &host, 200)) {
    state.SkipWithError("no tree window");
    return;
  }
  for (auto _ : state) {
    tree.AddModel(model.get(), TRUE);
    tree.Expand(0, true, true);
    QApplication::processEvents();  // the one layout and paint after the fill
    state.PauseTiming();
    if (tree.GetCount() != n + 1) state.SkipWithError("not every activity got an item");
    tree.RemoveModel(model.get());
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FillActivityExplorerWindow)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
