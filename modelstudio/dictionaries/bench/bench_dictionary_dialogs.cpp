// The diagram object dictionary editor over n activities and the arrow
// dictionary editor over n arrows, run offscreen as the frame runs them:
// opening (the list or tree filled, the first entry loaded) and stepping
// through the entries one at a time (Next, or choosing the next tree entry).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/basicutil/status_strings.h"
#include "modelstudio/dictionaries/arrow_dictionary_dialog.h"
#include "modelstudio/dictionaries/dialog_helpers.h"
#include "modelstudio/dictionaries/object_dictionary_dialog.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/program_folder.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_sfttree.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/uiresources.h"

namespace {

using pm::platform::ui::DialogDriver;
using pm::platform::ui::SetDialogDriver;

// Every benchmark calls this first, and the static flag makes the work happen once per process. A
// platform already set in the environment wins, because setenv is told not to overwrite.
void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  pm::test::UseProgramSettings("bench_dictionary_dialogs");
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // QApplication keeps references to argc and argv for its whole life, so both are static. The
  // application is never deleted and serves all later benchmarks.
  static int argc = 1;
  static char arg0[] = "bench_dictionary_dialogs";
  static char* argv[] = {arg0, nullptr};
  if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  pm::platform::ui::EnsureOffscreenApplication();
}

// The zero padding makes alphabetical order equal creation order: NameOf("Arrow", 42) gives "Arrow
// 000042", which sorts before "Arrow 000100". This holds up to 999999.
std::string NameOf(const char* stem, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %06d", stem, i);
  return text;
}

// A current IDEF0 model with the program's status texts, and n named
// activities or n named arrows.
class EditorModel {
 public:
  EditorModel(int activities, int arrows) {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    {
      pm::platform::ScopedResourceHandle resources(GetRC_Handle());
      status_.LoadStatusStrings();
    }
    set_global_status_strings(&status_);
    g_pStatusObject = &status_;
    new_base_model(1, kMethIdef0, 0);
    g_parentid = g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
    m_ = gp_cm;
    m_->author = pm::procdata::DupText("Model Author");
    for (int i = 0; i < activities; ++i) {
      const int a = new_activ(m_);
      m_->acts[a].name = pm::procdata::DupText(NameOf("Activity", i).c_str());
      m_->acts[a].orig = -1;
      m_->acts[a].num = -1;
      m_->acts[a].xref = -1;
    }
    for (int i = 0; i < arrows; ++i) {
      const int c = new_icom(m_);
      m_->icoms[c].name = pm::procdata::DupText(NameOf("Arrow", i).c_str());
      m_->icoms[c].inuse = 1;
    }
  }
  // Each free_model call returns the new list head, so the loop ends when no model is left. gp_cm
  // is cleared afterwards because it would still point at freed memory.
  ~EditorModel() {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    // Both globals hold the address of status_, so they are detached before its strings are freed
    // and the member itself goes away.
    set_global_status_strings(nullptr);
    g_pStatusObject = nullptr;
    status_.FreeStatusStrings();
    pm::procdata::ResetProcData();
  }
  EditorModel(const EditorModel&) = delete;
  EditorModel& operator=(const EditorModel&) = delete;

 private:
  XVStatusString status_;
  sModel* m_ = nullptr;
  // Being a member, this is in place before the constructor body runs and stays until the
  // destructor body has finished.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> box_;
};

// The id must belong to a control of this dialog, since the looked-up pointer is dereferenced
// directly.
CWnd& Item(QDialog& d, int id) { return *CWnd::FromOwnWidget(&d)->GetDlgItem(id); }
void Click(QDialog& d, int id) { static_cast<CButton&>(Item(d, id)).Click(); }

// The call returns only once the dialog has ended, so each driver passed in must finish by
// clicking kClose. The driver is cleared afterwards so that it cannot act on a later dialog.
INT_PTR RunObjectDictionary(const DialogDriver& driver) {
  SetDialogDriver(driver);
  const INT_PTR result = dialog_box_with_help(IDD_OBJECT_DICTIONARY, static_cast<HWND>(nullptr),
                                              &objdict_dlg_proc, 0, pm::platform::kNoHelp);
  SetDialogDriver({});
  return result;
}

INT_PTR RunArrowDictionary(const DialogDriver& driver) {
  SetDialogDriver(driver);
  // The previous run leaves its last arrow here; without the reset the next opening would start on
  // that arrow instead of the empty form.
  g_icomid = -1;
  const INT_PTR result = pm::shell::RunTemplateDialog(IDD_ARROW_DICTIONARY);
  SetDialogDriver({});
  return result;
}

// 1,000, 5,000 and 10,000 entries with the fitted order: openings in
// milliseconds, steps in microseconds.
void Opening(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
}
void Stepping(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMicrosecond)->Complexity();
}

constexpr int kClose = 2;
constexpr int kNext = 12010;
constexpr int kArrowTree = 692;

void BM_OpenObjectDictionary(benchmark::State& state) {
  Setup();
  EditorModel model(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) RunObjectDictionary([](QDialog& d) { Click(d, kClose); });
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenObjectDictionary)->Apply(Opening);

void BM_ObjectDictionaryNext(benchmark::State& state) {
  Setup();
  EditorModel model(static_cast<int>(state.range(0)), 0);
  // The timed loop sits inside the driver, so opening and closing the dialog stay outside the
  // measurement. Capturing by reference is fine because the dialog is over before this function
  // returns.
  RunObjectDictionary([&](QDialog& d) {
    for (auto _ : state) Click(d, kNext);
    Click(d, kClose);
  });
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ObjectDictionaryNext)->Apply(Stepping);

void BM_OpenArrowDictionary(benchmark::State& state) {
  Setup();
  pm::dictionaries::InstallDictionaryEditors();
  EditorModel model(0, static_cast<int>(state.range(0)));
  for (auto _ : state) RunArrowDictionary([](QDialog& d) { Click(d, kClose); });
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenArrowDictionary)->Apply(Opening);

// Choosing each tree entry in turn, as the arrow keys do: the selection
// moves and the tree tells the dialog, which loads that arrow.
void BM_ArrowDictionaryNext(benchmark::State& state) {
  Setup();
  pm::dictionaries::InstallDictionaryEditors();
  EditorModel model(0, static_cast<int>(state.range(0)));
  RunArrowDictionary([&](QDialog& d) {
    auto& tree = static_cast<CSftTree&>(Item(d, kArrowTree));
    CWnd* dialog = CWnd::FromOwnWidget(&d);
    const int count = tree.GetCount();
    int item = 0;
    for (auto _ : state) {
      // The first step selects entry 1, and the remainder wraps the walk: with a count of 1000,
      // entry 999 is followed by 0. The number of iterations can therefore exceed the number of
      // entries.
      item = (item + 1) % count;
      tree.SetSelection(item);
      // The notification is sent by hand, with the control id in the low word and code 5 in the
      // high word. SendMessage returns only after the dialog has handled it, so loading the arrow
      // counts towards the step.
      dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kArrowTree, 5), 0);
    }
    Click(d, kClose);
  });
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ArrowDictionaryNext)->Apply(Stepping);

}  // namespace
