#pragma once
// The activation tests' fixture: a recording page factory whose pages say
// which template they stand for, a window over one diagram of a model, and a
// sheet runner that only records the pages, help context and start page.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "modelstudio/propframework/core/tests/activity_fixture.h"
#include "modelstudio/propframework/hit_handlers.h"
#include "modelstudio/propframework/methodology_uis.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/globals.h"

namespace pm::test {

using pm::propframework::DiagramWindow;

// A page that says which template it stands for.
class StubPage : public CXVBasePropertyPage {
 public:
  StubPage(UINT id, UINT caption) : CXVBasePropertyPage(0, id, caption), id_(id) {}
  BOOL IsPage(UINT templateId) override { return templateId == id_; }
  void LoadObject(XVBaseWrapper*) override {}
  BOOL StoreObject(XVBaseWrapper*, CXVPropertySheet*) override { return TRUE; }
  UINT id_;
};

// A window over one diagram of a model.
class FakeWindow : public DiagramWindow {
 public:
  FakeWindow(sModel* model, int diagram) : m_(model), d_(diagram) {}
  sModel* GetModel() override { return m_; }
  sDiagr* GetDiagram() override { return m_ && d_ >= 0 ? &m_->dgrs[d_] : nullptr; }
  sPage* GetPage() override { return GetDiagram() ? GetDiagram()->page : nullptr; }
  int GetDiagramKind() override { return GetDiagram() ? GetDiagram()->meth : 0; }
  sDab* GetDab(int i) override {
    sPage* p = GetPage();
    return p && i >= 0 && i < p->dabslots && p->dabs[i].inuse ? &p->dabs[i] : nullptr;
  }
  sTxt* GetText(int) override { return nullptr; }
  void GetDabRect(RECT& rect, int index) override { rect = RECT{index, 0, index + 1, 1}; }
  void SetModified() override {}
  void InvalidateRect(const RECT& rect, BOOL) override { invalidated.push_back(rect.left); }
  BOOL UpdateWindow() override { return TRUE; }
  std::vector<long> invalidated;

 private:
  sModel* m_;
  int d_;
};

inline constexpr UINT kCandidates[] = {459, 495, 501, 503, 525, 526, 527, 539, 505, 506, 508, 512,
                                       514, 515, 520, 521, 523, 524, 541, 542, 543, 544, 545, 546,
                                       547, 548, 550, 554, 555, 557, 560, 562, 563, 564, 565, 567};

struct SheetRun {
  std::vector<UINT> pages;  // template ids (0 for a page of no known one)
  UINT help = 0, start = 0;
  bool wizard = false, apply = true;
};

class HitHandlersTest : public pm::test::ActivityWrapperTest {
 protected:
  HitHandlersTest() {
    pm::proppages::SetPageFactory([](UINT id, UINT caption, UINT) {
      return std::unique_ptr<CXVBasePropertyPage>(std::make_unique<StubPage>(id, caption));
    });
    pm::propframework::SetHitHandlerHost(&host_);
    pm::propframework::RegisterMethodologyUIs();
  }
  ~HitHandlersTest() override {
    DestroyMethodologyRegistry();
    pm::propframework::SetHitHandlerHost(nullptr);
    pm::proppages::ResetPageFactory();
  }

  CWinApp app_{"Hit Handlers Test"};
  std::vector<SheetRun> runs;
  std::vector<pm::uiresources::StringId> refusals;
  bool uow = false;
  // Runs inside the sheet, before it closes.
  std::function<void(CXVPropertySheet&)> onRun;

 private:
  // Each sheet's help, start page, kind and pages are kept and the sheet is
  // cancelled; the setting is `uow`; refusals are kept.
  class RecordedSheets : public pm::propframework::HitHandlerHost {
   public:
    explicit RecordedSheets(HitHandlersTest& test) : test_(test) {}
    int runSheet(CXVPropertySheet& sheet, UINT start) override {
      SheetRun run;
      run.help = sheet.GetHelpBase();
      run.start = start;
      run.wizard = dynamic_cast<CXVWizardSheet*>(&sheet) != nullptr;
      run.apply = !sheet.HasNoApplyButton();
      if (test_.onRun) test_.onRun(sheet);
      for (CXVBasePropertyPage* page : sheet.GetObjectPages()) {
        UINT id = 0;
        for (UINT c : kCandidates)
          if (page->IsPage(c)) id = c;
        run.pages.push_back(id);
      }
      test_.runs.push_back(run);
      return IDCANCEL;
    }
    bool displayUowProp() override { return test_.uow; }
    void refuse(pm::uiresources::StringId id) override { test_.refusals.push_back(id); }

   private:
    HitHandlersTest& test_;
  } host_{*this};
};

}  // namespace pm::test
