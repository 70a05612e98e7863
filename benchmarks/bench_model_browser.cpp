// The model browser over a SQLite library of 10,000 models: selecting the
// library fills the model list (the contents query, one record per row,
// the list's lines) and should cost at most twice the raw fetch of the
// contents query in the same run; sorting the list by "Date Created" should
// take under 100 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <cstdlib>
#include <memory>
#include <string>

#include "benchmarks/library_bench.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gdi.h"
#include "repository/repodialogs/model_browser.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/tests/bare_base_app.h"

namespace {

// Besides setting the size of the library, this is the count both the raw query and the filled
// list are checked against, so a short result cannot pass as a fast one.
constexpr int kModels = 10000;
#if defined(__SANITIZE_ADDRESS__)
// A build with the address sanitizer runs far slower, so one round has to do there.
constexpr int kRounds = 1;
#else
constexpr int kRounds = 5;
#endif

// The host: nothing open, nothing read-only.
class BenchApp : public repodialogs_test::BareBaseApp, public CAppCallBack {
 public:
  BenchApp() : BareBaseApp("bench_model_browser") {}
  bool IsModelOpen(long, int) override { return false; }
};

struct Setup : pm::bench::LibraryBench {
  // Held by pointer so that it can be made after the repository whose handle it uses, and
  // destroyed before it.
  std::unique_ptr<BenchApp> app;
};

Setup g_setup;

// Makes the application and the library once; a server already present means an earlier call did
// the work. When the library cannot be made the function returns without a BenchApp, so callers
// test ok first.
Setup& Open() {
  Setup& s = g_setup;
  if (s.proc != nullptr) return s;
  // The last argument 0 keeps a platform already chosen in the environment. Qt reads the variable
  // when the application object is constructed, so it must be set before that.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QApplication keeps references to argc and argv for its whole life, so they are static.
  static int argc = 1;
  static char arg0[] = "bench_model_browser";
  static char* argv[] = {arg0, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  pm::platform::ui::EnsureOffscreenApplication();
  // Two libraries are stored: 'Big' with id 10 and 'Aaa' with id 11. The steps below take the
  // first item of the tree as the empty library and its next sibling as the big one, so renaming
  // either may swap them.
  if (!pm::bench::MakeLibraryBench(
          s, kModels,
          {"INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, ContainerClassId, "
           "IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, IsCountable, IsIgnoreDefault) "
           "VALUES (2, 0, 'Library', 'Library', 1, 0, 1, 1, 0, 1, 0), "
           "(3, 0, '002 Model', 'Model', 2, 1, 1, 1, 0, 1, 0)",
           "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, Version) "
           "VALUES (10, 2, 'Big', 0, 0, 1), (11, 2, 'Aaa', 0, 0, 1)"},
          PM_QUERY_FILE))
    return s;
  s.app = std::make_unique<BenchApp>();
  s.app->UseRepository(s.repository->GetHandle());
  return s;
}

void BM_ContentsQueryFetch(benchmark::State& state) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("SQLite repository not made");
    return;
  }
  for (auto _ : state) {
    HRTM table = 0;
    // The query gets the address of this array as a number, so the array must outlive the call. 10
    // is the id of 'Big' and 3 the class id of a model, both from the rows inserted in Open.
    CArray<CString> parameters{CString("10"), CString("3"), CString("0")};
    if (CQNObject::ServerExecuteQuery("Library Contents to Subject Areas", nullptr, &table, 200,
                                      reinterpret_cast<unsigned long>(&parameters), s.repository,
                                      nullptr, nullptr, nullptr, 0) != 0 ||
        rtm_get_nrows(table) != static_cast<DWORD>(kModels))
      state.SkipWithError("the query failed");
    // Freeing the 10,000 rows is no part of the fetch and is left out of the time.
    state.PauseTiming();
    rtm_delete(table);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ContentsQueryFetch)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

// Runs the browser once per round; `measured` times one step inside it.
template <class Step>
void InBrowser(benchmark::State& state, Step step) {
  Setup& s = Open();
  if (!s.ok) {
    state.SkipWithError("SQLite repository not made");
    return;
  }
  for (auto _ : state) {
    // The clock stops before the dialog is built and starts again after it is gone. A step is thus
    // entered with the clock stopped; it must resume it for the measured call alone and pause it
    // again before returning.
    state.PauseTiming();
    CQNModelDialog dialog;
    bool ran = false;
    // The driver is called while DoModal runs and ends the dialog itself, so that DoModal returns.
    // It holds references to locals of this round, so it is taken away right after.
    pm::platform::ui::SetDialogDriver([&](QDialog&) {
      ran = true;
      step(state, dialog);
      dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    pm::platform::ui::SetDialogDriver(nullptr);
    // Without this check a dialog that never reached the driver would count as a round of no cost.
    if (!ran) state.SkipWithError("the dialog did not run");
    state.ResumeTiming();
  }
}

void BM_SelectLibraryFillsTheModelList(benchmark::State& state) {
  InBrowser(state, [](benchmark::State& st, CQNModelDialog& d) {
    // The empty library first, then the big one.
    HTREEITEM empty = d.LibraryTree().GetRootItem();
    HTREEITEM big = d.LibraryTree().GetNextSiblingItem(empty);
    // Selecting the empty library first makes the measured selection a real change that has the
    // whole list to fill.
    d.LibraryTree().SelectItem(empty);
    st.ResumeTiming();
    d.LibraryTree().SelectItem(big);
    st.PauseTiming();
    if (d.ModelList().GetItemCount() != kModels) st.SkipWithError("the list was not filled");
  });
}
BENCHMARK(BM_SelectLibraryFillsTheModelList)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void BM_SortByDateCreated(benchmark::State& state) {
  InBrowser(state, [](benchmark::State& st, CQNModelDialog& d) {
    d.LibraryTree().SelectItem(d.LibraryTree().GetNextSiblingItem(d.LibraryTree().GetRootItem()));
    // The sort is started the way a click on a column header starts it, by a notification that
    // names the list as its sender. Filling the list has already happened with the clock stopped.
    NMLISTVIEW click{};
    click.hdr.hwndFrom = d.ModelList().m_hWnd;
    click.hdr.idFrom = CQNModelDialog::kModels;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = 2;  // "Date Created"
    st.ResumeTiming();
    d.SendMessage(WM_NOTIFY, CQNModelDialog::kModels, reinterpret_cast<LPARAM>(&click));
    st.PauseTiming();
    // Columns count from zero, yet column 2 is expected as sort key 3.
    if (d.ModelSortKey() != 3) st.SkipWithError("the list was not sorted");
  });
}
BENCHMARK(BM_SortByDateCreated)->Unit(benchmark::kMillisecond)->Iterations(kRounds);

void TearDown() {
  // The application goes first because it still uses the repository that the next call releases.
  g_setup.app.reset();
  pm::bench::ReleaseLibraryBench(g_setup);
}

}  // namespace

int main(int argc, char** argv) { return pm::bench::RunBenchmarksThen(argc, argv, &TearDown); }
