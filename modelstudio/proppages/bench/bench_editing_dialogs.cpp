// The editing dialogs over large models, opened offscreen as the frame
// opens them: the diagram manager's lists of every type on a model of n
// pages, and the entity and attribute editor's entity list over n entities
// with the duplicate check of an entity rename (which looks at every other
// entity).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "modelstudio/dictionaries/core/data_usage_tables.h"
#include "modelstudio/proppages/bench/offscreen_bench.h"
#include "modelstudio/proppages/diagram_mgr_dlg.h"
#include "modelstudio/proppages/ent_att_editor_dlg.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/objects.h"
#include "uiresources/uiresources.h"

namespace {

using pm::platform::ui::SetDialogDriver;

void Setup() {
  pm::bench::StartOffscreenProgram("bench_editing_dialogs", "Editing Dialogs Benchmark");
}

using pm::bench::NameOf;

// A current IDEF0 model: the context diagram, then n pages split among
// decompositions, FEO pages and node trees of n activities.
class LargeModel {
 public:
  LargeModel(int pages, int entities) : resources_(GetRC_Handle()) {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    pm::dictionaries::ResetDataUsageTables();
    _rcInst = GetRC_Handle();
    new_base_model(1, kMethIdef0, 0);
    g_parentid = g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
    m_ = gp_cm;
    for (int i = 0; i < pages; ++i) {
      const int a = new_activ(m_);
      m_->acts[a].name = pm::procdata::DupText(NameOf("Activity", i).c_str());
      m_->acts[a].orig = m_->acts[a].num = m_->acts[a].xref = -1;
      g_parentid = a;
      g_parentdiagid = 0;
      const int kind = i % 3 == 2 ? kDiagNodeTree : kDiagDecomposition;
      const int d = new_base_diag(m_, kind, i % 3 == 1 ? 1 : 0, kMethIdef0);
      m_->dgrs[d].actid = a;
      m_->dgrs[d].parent = 0;
    }
    // The entity table is made at once: new_ent looks at every entity for a
    // twin, which would make the set-up itself quadratic.
    if (entities > 0) {
      farzfree(m_->ents);
      m_->ents = static_cast<sEnt*>(farzcalloc(entities, sizeof(sEnt)));
      m_->entslots = m_->nents = entities;
      for (int i = 0; i < entities; ++i) {
        sEnt& e = m_->ents[i];
        e.name = pm::procdata::DupText(NameOf("Entity", i).c_str());
        e.tvsrc = -1;
        e.eflags = 0x50;
        e.xvonly = 1;
      }
    }
    cww_.page = m_->dgrs[0].page;
    cww_.model = m_;
    cww_.dgrs = m_->dgrs;
    cww_.dgrid = 0;
    g_cww = &cww_;
  }
  ~LargeModel() {
    g_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    pm::dictionaries::ResetDataUsageTables();
    pm::procdata::ResetProcData();
  }
  LargeModel(const LargeModel&) = delete;
  LargeModel& operator=(const LargeModel&) = delete;
  sModel* get() const { return m_; }
  _sCww* window() { return &cww_; }

 private:
  pm::platform::ScopedResourceHandle resources_;
  sModel* m_ = nullptr;
  _sCww cww_{};
};

void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();
}

void Click(CDialog& d, int id) { static_cast<CButton*>(d.GetDlgItem(id))->Click(); }

// The manager opened on the context diagram; every type's list filled once.
void BM_DiagramManagerLists(benchmark::State& state) {
  Setup();
  LargeModel model(static_cast<int>(state.range(0)), 0);
  int listed = 0;
  for (auto _ : state) {
    CXVDiagramMgrDlg dialog(nullptr, model.get(), gp_modelhead, model.window());
    SetDialogDriver([&](QDialog&) {
      listed = 0;
      for (int id = CXVDiagramMgrDlg::IDC_DECOMPOSITION; id <= CXVDiagramMgrDlg::IDC_SCENARIO;
           ++id) {
        Click(dialog, id);
        listed += static_cast<CListBox*>(dialog.GetDlgItem(CXVDiagramMgrDlg::IDC_LIST))->GetCount();
      }
      Click(dialog, IDCANCEL);
    });
    dialog.DoModal();
    SetDialogDriver({});
  }
  state.counters["listed"] = listed;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DiagramManagerLists)->Apply(Sizes);

void EntitySizes(benchmark::internal::Benchmark* b) {
  b->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
}

// The editor opened (its entity list filled); the last entity renamed to
// the first one's name, which the duplicate check refuses.
void BM_EntityEditorFillAndDuplicateCheck(benchmark::State& state) {
  Setup();
  const int n = static_cast<int>(state.range(0));
  LargeModel model(0, n);
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  int listed = 0;
  const std::string last = NameOf("Entity", n - 1), first = NameOf("Entity", 0);
  for (auto _ : state) {
    boxes->Answer(IDOK);
    CEntAttEditorDlg dialog(nullptr, model.get());
    SetDialogDriver([&](QDialog&) {
      auto* list = static_cast<CListBox*>(dialog.GetDlgItem(CEntAttEditorDlg::IDC_ENTITIES));
      listed = list->GetCount();
      list->Choose(list->FindStringExact(-1, last.c_str()));
      dialog.SetDlgItemText(CEntAttEditorDlg::IDC_ENT_EDIT, first.c_str());
      Click(dialog, CEntAttEditorDlg::IDC_ENT_UPDATE);
      Click(dialog, CEntAttEditorDlg::IDC_CLOSE);
    });
    dialog.DoModal();
    SetDialogDriver({});
  }
  state.counters["listed"] = listed;
  state.counters["refused"] = static_cast<double>(boxes->Calls().size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EntityEditorFillAndDuplicateCheck)->Apply(EntitySizes);

}  // namespace
