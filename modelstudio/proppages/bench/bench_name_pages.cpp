// The name pages' lists over large models, opened offscreen on a sheet as
// the property dialogs open them: the unused-name list of the name page on
// an alternate diagram of 100 boxes among n activities, the same page's
// list from a name list of n names, and the arrow name page's tree over n
// arrows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/arrow_name_page.h"
#include "modelstudio/proppages/base/tests/vector_name_list.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/bench/offscreen_bench.h"
#include "modelstudio/proppages/name_with_list_page.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/name_list_iter.h"
#include "procdata/core/objects.h"
#include "uiresources/string_ids.h"
#include "uiresources/uiresources.h"

namespace {

using pm::platform::ui::SetDialogDriver;

void Setup() { pm::bench::StartOffscreenProgram("bench_name_pages", "Name Pages Benchmark"); }

using pm::bench::NameOf;

using VectorIter = pm::test::VectorNameList;

// A named object with a name list, standing for an activity box.
class ListWrapper : public XVBaseWrapper,
                    public XVBaseArrowNameProp,
                    public XVBaseNameListProp,
                    public XVBaseAuthorProp {
 public:
  VectorIter list;
  std::string name = "Box";
  void UpdateDisplay() override {}
  void GetName(std::string& out) override { out = name; }
  BOOL SetName(std::string n) override {
    name = n;
    return TRUE;
  }
  BOOL SetArrowName(std::string, BOOL) override { return TRUE; }
  int GetRenameScope() override { return 1; }
  BOOL ValidateArrowName(std::string, int&, pm::propframework::PropertySheet*) override {
    return TRUE;
  }
  XVBaseNameListIter* GetNameList() override { return &list; }
  BOOL AcceptListName(std::string, int) override { return TRUE; }
  void GetAuthor(std::string& out) override { out.clear(); }
  BOOL SetAuthor(std::string) override { return TRUE; }
};

// A current IDEF0 model with n named activities and n named arrows, and an
// alternate diagram (index 1) holding boxes of the first 100 activities.
class LargeModel {
 public:
  explicit LargeModel(int n) : resources_(GetRC_Handle()) {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    _rcInst = GetRC_Handle();
    new_base_model(1, kMethIdef0, 0);
    g_parentid = g_parentdiagid = -1;
    new_base_diag(gp_cm, kDiagContext, 0, kMethIdef0);
    m_ = gp_cm;
    for (int i = 0; i < n; ++i) {
      const int a = new_activ(m_);
      m_->acts[a].name = pm::procdata::DupText(NameOf("Activity", i).c_str());
      m_->acts[a].orig = m_->acts[a].num = m_->acts[a].xref = -1;
      const int c = new_icom(m_);
      m_->icoms[c].name = pm::procdata::DupText(NameOf("Arrow", i).c_str());
      m_->icoms[c].inuse = 1;
    }
    g_parentid = 0;
    g_parentdiagid = 0;
    const int d = new_base_diag(m_, kDiagDecomposition, 0, kMethIdef0);
    sDiagr& alt = m_->dgrs[d];
    alt.actid = 0;
    alt.sub = 1;
    sPage* page = alt.page;
    const int boxes = std::min(n, 100);
    farzfree(page->dabs);
    page->dabs = static_cast<sDab*>(farzcalloc(boxes, sizeof(sDab)));
    page->dabslots = page->ndabs = boxes;
    for (int b = 0; b < boxes; ++b) {
      page->dabs[b].inuse = 1;
      page->dabs[b].actid = b;
    }
    cww_.page = page;
    cww_.model = m_;
    cww_.dgrs = &alt;
  }
  ~LargeModel() {
    g_cww = nullptr;
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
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

// Opens the sheet with the page; counts the page's list while it is up.
template <typename Page, typename Count>
int OpenAndCancel(ListWrapper& wrapper, Page& page, int& listed, Count count) {
  CXVPropertySheet sheet(&wrapper, 14127, 34000);
  sheet.AddObjectPage(&page);
  SetDialogDriver([&](QDialog&) {
    listed = count();
    static_cast<CButton*>(sheet.GetDlgItem(IDCANCEL))->Click();
  });
  const int result = sheet.RunModal(0);
  SetDialogDriver({});
  return result;
}

// 1,000, 5,000 and 10,000 objects, in milliseconds, with the fitted order.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
}

// The name page opened on the wrapper again and again; its list counted.
void OpenNamePages(benchmark::State& state, ListWrapper& wrapper) {
  int listed = 0;
  for (auto _ : state) {
    CXVNameWithListPropPage page;
    OpenAndCancel(wrapper, page, listed, [&] { return page.NameList().GetCount(); });
  }
  state.counters["listed"] = listed;
  state.SetComplexityN(state.range(0));
}

void BM_NamePageUnusedNamesOnAlternateDiagram(benchmark::State& state) {
  Setup();
  LargeModel model(static_cast<int>(state.range(0)));
  g_cww = model.window();
  ListWrapper wrapper;
  wrapper.SetModel(model.get());
  wrapper.list.items = {{"Box", 0}};
  OpenNamePages(state, wrapper);
}
BENCHMARK(BM_NamePageUnusedNamesOnAlternateDiagram)->Apply(Sizes);

void BM_NamePageNameList(benchmark::State& state) {
  Setup();
  LargeModel model(static_cast<int>(state.range(0)));
  g_cww = nullptr;
  ListWrapper wrapper;
  wrapper.SetModel(model.get());
  for (int i = 0; i < state.range(0); ++i)
    wrapper.list.items.emplace_back(NameOf("Activity", i), static_cast<DWORD>(i));
  OpenNamePages(state, wrapper);
}
BENCHMARK(BM_NamePageNameList)->Apply(Sizes);

void BM_ArrowNamePageTree(benchmark::State& state) {
  Setup();
  LargeModel model(static_cast<int>(state.range(0)));
  ListWrapper wrapper;
  wrapper.SetModel(model.get());
  wrapper.name = NameOf("Arrow", static_cast<int>(state.range(0)) - 1);
  int listed = 0;
  for (auto _ : state) {
    CXVArrowNamePropPage page;
    page.SetLabelText(pm::uiresources::kStrArrowName2);
    OpenAndCancel(wrapper, page, listed, [&] { return page.NameTree().GetCount(); });
  }
  state.counters["listed"] = listed;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ArrowNamePageTree)->Apply(Sizes);

}  // namespace
