// The UDP keyword dictionary importing n new keywords into a list of n, run
// offscreen as the frame runs it, and the UDP definition row storing a list
// of 5 n members of which n are deleted.
#include <benchmark/benchmark.h>

#include <QDialog>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "modelstudio/dictionaries/core/udp_table.h"
#include "modelstudio/dictionaries/core/value_sorters.h"
#include "modelstudio/gridcells/core/udp_dt_wrapper.h"
#include "modelstudio/gridcells/core/udp_list_calls_fill.h"
#include "modelstudio/gridcells/udp_category_dlg.h"
#include "modelstudio/proppages/bench/offscreen_bench.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_frame.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "uiresources/uiresources.h"

namespace {

#ifdef NDEBUG
// The largest sizes; a quarter and a half of them run too, which gives the complexity fit three
// points. The quarter and half of kLarge must stay multiples of 10, because the keyword count
// check divides by 10 without rounding up.
constexpr int kLarge = 10000;
constexpr int kMembers = 5000;
#else
constexpr int kLarge = 200;
constexpr int kMembers = 250;
#endif

using pm::bench::NameOf;

// The program's settings folder holds the keyword file.
std::string Setup() {
  pm::bench::StartOffscreenProgram("bench_udp_lists", "UDP Lists");
  const char* folder = std::getenv("XDG_CONFIG_HOME");
  return folder ? folder : "/tmp";
}

// Holds the process-wide model state for one benchmark: the constructor resets it and creates a
// base model, the destructor frees the whole model list and resets again. m only borrows gp_cm.
// The member box_ is constructed before the constructor's body runs and destroyed after the
// destructor's, so the message box service is in place during both.
class Model {
 public:
  Model() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    new_base_model(1, kMethIdef0, 0);
    m = gp_cm;
  }
  ~Model() {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    // The list loop has freed the current model, so the global must not keep pointing at it.
    gp_cm = nullptr;
    pm::procdata::ResetProcData();
  }
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;
  sModel* m = nullptr;

 private:
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
};

// n keywords listed, a file of n other keywords (every tenth one repeating
// a listed keyword in capitals) imported; the time of the import alone.
void BM_ImportKeywords(benchmark::State& state) {
  const std::string folder = Setup();
  const int n = static_cast<int>(state.range(0));
  Model model;
  for (int i = 0; i < n; ++i) AddUDPCategory(model.m, NameOf("Keyword", i).c_str());
  const std::string path = folder + "/import.txt";
  {
    // Binary mode keeps the line ends exactly as written, and the enclosing block closes the
    // stream, so the file is complete before the import reads it.
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < n; ++i)
      out << (i % 10 == 0 ? NameOf("KEYWORD", i) : NameOf("Import", i)) << "\r\n";
  }
  pm::platform::ScopedResourceHandle resources(GetRC_Handle());
  int listed = 0;
  for (auto _ : state) {
    CUDPCategoryDlg dialog(model.m, nullptr, FALSE);
    // DoModal blocks, so the import runs from this driver while the dialog is open. Other dialogs
    // are ignored, and EndDialog lets DoModal return.
    pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      if (&d != dialog.Dialog()) return;
      const auto start = std::chrono::steady_clock::now();
      dialog.ImportFile(path);
      const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
      state.SetIterationTime(took.count());
      listed = dialog.Editor().GetCount();
      dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    // The driver refers to this iteration's dialog, so it is removed before the dialog is
    // destroyed.
    pm::platform::ui::SetDialogDriver({});
  }
  // For n = 50, five of the file's keywords repeat listed ones, so 50 + 50 - 5 + 1 = 96 entries
  // are expected.
  if (listed != n + n - n / 10 + 1) state.SkipWithError("wrong keyword count");
  state.SetComplexityN(n);
}
BENCHMARK(BM_ImportKeywords)
    ->Arg(kLarge / 4)
    ->Arg(kLarge / 2)
    ->Arg(kLarge)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A text list of n members, every fifth one deleted in one store.
void BM_StoreDeletingMembers(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Model model;
  pm::dictionaries::InstallUdpListCalls();
  SetCurrentSortType(kSortText);
  for (auto _ : state) {
    // Only StoreValueList is meant to be timed. The timer is resumed at the end of the body
    // because the next iteration begins by pausing it again.
    state.PauseTiming();
    auto* list = static_cast<sUdfList*>(farzmalloc(sizeof(sUdfList)));
    list->n = list->nstr = n;
    list->vals = farzcalloc(static_cast<DWORD>(n), sizeof(char*));
    for (int i = 0; i < n; ++i)
      static_cast<char**>(list->vals)[i] = pm::procdata::DupText(NameOf("Member", i).c_str());
    const int d = insert_udf(-1, "List", XVUdpDataType::kTextList, 0, nullptr, list, nullptr);
    UDPDTWrapper row(model.m);
    row.SetObjectId(d);
    CEditCtrlDataList values;
    row.LoadValueList(values);
    // Members are only marked here; the timed store does the removing.
    for (std::size_t i = 0; i < values.entries(); i += 5) values[i].m_state = kListValueRemoved;
    state.ResumeTiming();
    row.StoreValueList(values);
    state.PauseTiming();
    // Indices 0, 5, 10 and so on are marked, so the count rounds up: n = 62 marks (62 + 4) / 5 =
    // 13 and leaves 49.
    if (model.m->udfs[d].list->nstr != n - (n + 4) / 5) state.SkipWithError("wrong member count");
    // Each iteration inserts a definition of the same name, so this one is deleted first.
    row.DeleteObject();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_StoreDeletingMembers)
    ->Arg(kMembers / 4)
    ->Arg(kMembers / 2)
    ->Arg(kMembers)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
