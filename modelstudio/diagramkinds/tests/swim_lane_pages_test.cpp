// The scale and lane selection pages on the swim lane diagram's sheet, over
// a real swim lane page, driven by clicks and typing; the hit handlers'
// sheets and their pages.
#include "modelstudio/diagramkinds/swim_lane_pages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/tests/lane_fixture.h"
#include "modelstudio/diagramkinds/core/wrappers/candidate_tree.h"
#include "modelstudio/diagramkinds/core/wrappers/swim_lane_wrappers.h"
#include "modelstudio/diagramkinds/diagramkinds_install.h"
#include "modelstudio/diagramkinds/swim_lane_hit_handlers.h"
#include "modelstudio/proppages/base/page_factory.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/intl.h"
#include "procdata/geometry/page_ruler.h"
#include "uiresources/uiresources.h"

using namespace pm::platform::ui;

namespace pm::test {
namespace {

// The clock handed to SetScaleClock returns this day, so expected values do not depend on the day
// of the run. The tests repeat it as literals (Jday(28, 12, 2026) and sht_date_str(2026, 12, 28,
// 1)); change them together.
constexpr uDate kToday{2026, 12, 28};

// The cast is unchecked, so the id must be that of a button on the sheet itself, such as IDOK;
// controls of a page are fetched through the page.
CButton& ButtonOf(CPropertySheet& sheet, int id) {
  return *static_cast<CButton*>(sheet.GetDlgItem(id));
}

void Grab(QDialog& d, const char* file) {
  const QImage image = d.grab().toImage();
  const char* dir = std::getenv("PM_SCREENSHOT_DIR");
  // A directory from the environment gets its slash here, while TempDir() already ends in a
  // separator. With neither directory writable the save fails the test but lets it run on.
  const std::string path = (dir ? std::string(dir) + "/" : ::testing::TempDir()) + file;
  EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

class SwimLanePagesTest : public LaneTest {
 protected:
  // The hooks, the candidate tree and the clock are in place before a test body builds its first
  // page. The workspace is opened last, on the model and diagram that the base fixture has made.
  SwimLanePagesTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    get_intl();
    arrows::FillLaneHooks();
    diagramkinds::InstallCandidateTree();
    diagramkinds::SetScaleClock([] { return kToday; });
    ww = Open(m, d);
  }
  // These settings are process-wide and would leak into the next test. Undoing them here also
  // covers a test that stops at a failed ASSERT, and it drops a page factory whose lambda refers
  // to that test's locals.
  ~SwimLanePagesTest() override {
    diagramkinds::SetScaleClock(nullptr);
    diagramkinds::SetCandidateTreeHost(nullptr);
    proppages::ResetPageFactory();
    ResetCommonDialogs();
    free_intl();
  }
  // The driver must be set before RunModal, which returns only once the sheet is closed. Each
  // driver therefore ends by clicking OK or Cancel, and locals it captures by reference can be
  // read after Run returns.
  int Run(CXVPropertySheet& sheet, std::function<void(QDialog&)> driver) {
    SetDialogDriver(std::move(driver));
    return sheet.RunModal(0);
  }
  // A UDP of a plain type; its index.
  int PlainUdp(BYTE type, const char* name) {
    const int u = TextList({}, type);
    // The name given by TextList is freed before its pointer is overwritten. The new one is a heap
    // copy, so the model never points at the caller's literal.
    farzfree(m->udfs[u].name);
    m->udfs[u].name = procdata::DupText(name);
    return u;
  }
  int Lanes(const std::vector<std::string>& members, const SwimLaneList& keys) {
    const int u = UdpLanes(members, keys);
    // Sets n to the string count nstr, so that both counters of the value list agree before a page
    // reads it.
    m->udfs[u].list->n = m->udfs[u].list->nstr;
    return u;
  }
  // Clicks the cell of an item as the user does (button down and up).
  static void ClickCell(CSftTree& tree, int item, int column, bool ctrl = false) {
    RECT row{};
    // A failed ASSERT returns from this helper only; the calling test carries on without the
    // click.
    ASSERT_TRUE(tree.GetItemRect(item, &row));
    TreeLayout* layout = tree.Layout();
    // The point lies 20 pixels right of the column's left edge and halfway down the row: a row
    // from 40 to 60 is hit at y 50. A column narrower than 20 pixels would be missed, so the
    // hidden bitmap column cannot be clicked this way.
    const POINT pt{layout->ColumnX(column) + 20, (row.top + row.bottom) / 2};
    tree.Input()->MouseDown(pt, TreeInput::kLeft, ctrl);
    tree.Input()->MouseUp(pt, TreeInput::kLeft);
  }
  // Members are built in the order of declaration, so the application exists before the resource
  // handle and outlives it.
  CWinApp app_{"Swim Lane Pages Test"};
  platform::ScopedResourceHandle resources_;
  _sCww* ww = nullptr;
};

// ---- the scale page ----

struct ScaleCase {
  const char* name;
  const char* left;  // typed, or null to keep the page's value
  const char* right;
  // Expected contents of the stored ruler, compared with the ival member because the chosen UDP is
  // an integer.
  LONG storedLeft, storedRight, major, minor;
};

// Cost is created before Days, yet Days is expected first, which shows that the list is ordered by
// type and not by creation. The expected increments agree with integer division of the range by 10
// and by 100: a range of 14 gives 1 and 0, a range of 100 gives 10 and 1.
TEST_F(SwimLanePagesTest, NewIntegerScaleSpansTodayToTwoWeeksAndFillsZeroIncrements) {
  Lanes({"Sales"}, {});
  PlainUdp(XVUdpDataType::kReal, "Cost");
  const int days = PlainUdp(XVUdpDataType::kInteger, "Days");
  // An integer scale has no dates, so its untouched ends are expected as the plain day number of
  // today and that number plus 14.
  const LONG today = static_cast<LONG>(Jday(28, 12, 2026));
  for (const ScaleCase& c : {ScaleCase{"untouched", nullptr, nullptr, today, today + 14, 1, 0},
                             ScaleCase{"a range of 100", "0", "100", 0, 100, 10, 1}}) {
    SCOPED_TRACE(c.name);
    // Each case must start on a page without a scale. Otherwise the second case would load the
    // ruler stored by the first and not the defaults of a new one.
    delete Page()->ruler;
    Page()->ruler = nullptr;
    CSwimLaneDgmWrapper wrapper(nullptr, 14235, m, Dgr(), ww);
    CSwimRulerPropPage page;
    CXVPropertySheet sheet(&wrapper, 14136, 41000);
    sheet.AddObjectPage(&page);
    std::vector<std::string> listed;
    Run(sheet, [&](QDialog& dlg) {
      CComboBox& udps = page.UdpList();
      for (int i = 0; i < udps.GetCount(); ++i) {
        std::string text;
        udps.GetLBText(i, text);
        listed.push_back(text);
      }
      // Row 0 is Days. The choice comes before the typing, so the typed ends are entered with the
      // UDP already selected.
      udps.Choose(0);
      if (c.left) {
        static_cast<CEdit*>(page.GetDlgItem(CSwimRulerPropPage::IDC_LEFT))->SetText(c.left);
        static_cast<CEdit*>(page.GetDlgItem(CSwimRulerPropPage::IDC_RIGHT))->SetText(c.right);
      } else {
        Grab(dlg, "swim_scale_page.png");
      }
      ButtonOf(sheet, IDOK).Click();
    });
    EXPECT_EQ(listed, (std::vector<std::string>{"Days", "Cost"})) << "integers, then reals";
    CPageRuler* ruler = Page()->ruler;
    ASSERT_NE(ruler, nullptr) << "the page got a scale";
    EXPECT_EQ(ruler->GetUdpId(), days);
    uUdf v{};
    ruler->GetLeftValue(v);
    EXPECT_EQ(v.ival, c.storedLeft);
    ruler->GetRightValue(v);
    EXPECT_EQ(v.ival, c.storedRight);
    ruler->GetMajorInc(v);
    EXPECT_EQ(v.ival, c.major);
    ruler->GetMinorInc(v);
    EXPECT_EQ(v.ival, c.minor);
    int top = 0, bottom = 0;
    ruler->GetDisplayFlags(top, bottom);
    // With each flag being 0 or 1, a sum of 2 means that both are set.
    EXPECT_EQ(top + bottom, 2) << "both edges by default";
  }
}

TEST_F(SwimLanePagesTest, EqualEndsAreRefusedWithTheFocusOnTheLeftMostField) {
  Lanes({"Sales"}, {});
  PlainUdp(XVUdpDataType::kInteger, "Days");
  // Replaces the message box service for this test, so the refusal is recorded and answered with
  // IDOK without waiting for a user.
  platform::ScopedService<platform::ScriptedMessageBox> boxes;
  boxes->Answer(IDOK);
  CSwimLaneDgmWrapper wrapper(nullptr, 14235, m, Dgr(), ww);
  CSwimRulerPropPage page;
  CXVPropertySheet sheet(&wrapper, 14136, 41000);
  sheet.AddObjectPage(&page);
  bool focusOnLeft = false, stillOpen = false;
  Run(sheet, [&](QDialog& dlg) {
    page.UdpList().Choose(0);
    static_cast<CEdit*>(page.GetDlgItem(CSwimRulerPropPage::IDC_LEFT))->SetText("7");
    static_cast<CEdit*>(page.GetDlgItem(CSwimRulerPropPage::IDC_RIGHT))->SetText("7");
    ButtonOf(sheet, IDOK).Click();
    // Read directly after the click: an accepted OK would have closed the sheet by now.
    stillOpen = dlg.isVisible();
    // Lets pending focus events arrive before the focus widget is read.
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    focusOnLeft = focus && focus == page.GetDlgItem(CSwimRulerPropPage::IDC_LEFT)->GetWidget();
    // The refused OK leaves the sheet open, so the driver has to cancel it for Run to return.
    ButtonOf(sheet, IDCANCEL).Click();
  });
  // ASSERT and not EXPECT, because the next checks index the first call.
  ASSERT_EQ(boxes->Calls().size(), 1u);
  EXPECT_EQ(boxes->Calls()[0].stringId, 14137u);
  EXPECT_TRUE(boxes->Calls()[0].type & MB_ICONEXCLAMATION);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(focusOnLeft);
  EXPECT_EQ(Page()->ruler, nullptr) << "nothing stored";
}

TEST_F(SwimLanePagesTest, DateUdpSwapsInTheDateFieldsWithTheDateFormat) {
  Lanes({"Sales"}, {});
  PlainUdp(XVUdpDataType::kInteger, "Days");
  PlainUdp(XVUdpDataType::kDate, "Start");
  CSwimLaneDgmWrapper wrapper(nullptr, 14235, m, Dgr(), ww);
  CSwimRulerPropPage page;
  CXVPropertySheet sheet(&wrapper, 14136, 41000);
  sheet.AddObjectPage(&page);
  struct Seen {
    bool numbers, dates;
    std::string left;
  };
  std::vector<Seen> seen;
  // Takes one snapshot of the number field, the date field and the label, so both choices are
  // judged by the same three facts.
  auto look = [&] {
    seen.push_back({page.GetDlgItem(CSwimRulerPropPage::IDC_LEFT)->IsWindowVisible() != FALSE,
                    page.GetDlgItem(CSwimRulerPropPage::IDC_LEFT_DATE)->IsWindowVisible() != FALSE,
                    page.GetDlgItemText(CSwimRulerPropPage::IDC_LEFT_STATIC)});
  };
  std::string leftDate;
  Run(sheet, [&](QDialog& dlg) {
    page.UdpList().Choose(1);  // Start
    look();
    leftDate = static_cast<CEdit*>(page.GetDlgItem(CSwimRulerPropPage::IDC_LEFT_DATE))->GetText();
    Grab(dlg, "swim_scale_page_date.png");
    // Going back to the integer shows that the swap works both ways: the number fields return and
    // the label loses the date format.
    page.UdpList().Choose(0);  // Days
    look();
    ButtonOf(sheet, IDCANCEL).Click();
  });
  // The string comes from the library's heap. It is copied into expected and then released with
  // farzfree, as is the date string further down.
  char* format = input_date_str();
  const std::string expected = std::string("Left Most: ") + format;
  farzfree(format);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].numbers);
  EXPECT_TRUE(seen[0].dates);
  EXPECT_EQ(seen[0].left, expected);
  EXPECT_TRUE(seen[1].numbers);
  EXPECT_FALSE(seen[1].dates);
  EXPECT_EQ(seen[1].left, "Left Most:  ");
  char* today = sht_date_str(2026, 12, 28, 1);
  EXPECT_EQ(leftDate, today);
  farzfree(today);
}

// ---- the lane selection page ----

TEST_F(SwimLanePagesTest, StoredLanesKeepTheCheckedExistingOnesThenTheNewInTreeOrder) {
  // Members 0-3; the value list (and so the tree) is alphabetical.
  Lanes({"Sales", "Kitchen", "Delivery", "Bar"}, {{2, 0}, {0, 0}});
  CSwimLaneDgmWrapper wrapper(nullptr, 14235, m, Dgr(), ww);
  CSwimSelectionPropPage page;
  CXVPropertySheet sheet(&wrapper, 14136, 41000);
  sheet.AddObjectPage(&page);
  std::vector<std::string> names;
  int bitmapWidth = -1;
  Run(sheet, [&](QDialog& dlg) {
    // Column 0 holds the lane check, column 1 the bitmap check and column 2 the name. Rows are
    // alphabetical while keys are member positions, so row 1, Delivery, has key 2.
    CSwimLaneCandidateTree& tree = page.Tree();
    for (int i = 0; i < tree.GetCount(); ++i) names.push_back(tree.GetCellText(i, 2));
    bitmapWidth = tree.GetColumnWidth(1);
    EXPECT_EQ(page.GetCellState(1, 0), 1) << "Delivery is a lane";
    EXPECT_EQ(page.GetCellState(0, 0), 0);
    ClickCell(tree, 2, 0);  // Kitchen
    ClickCell(tree, 0, 0);  // Bar
    Grab(dlg, "swim_lane_page.png");
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(names, (std::vector<std::string>{"Bar", "Delivery", "Kitchen", "Sales"}));
  EXPECT_EQ(bitmapWidth, 0) << "UDP lanes hide the bitmap column";
  auto lanes = Separators();
  // The pairs sort by y first, which turns the separators' storage order into their order on the
  // page.
  std::sort(lanes.begin(), lanes.end());  // top to bottom
  std::vector<int> keys;
  for (auto [y, key] : lanes) keys.push_back(key);
  // Delivery (2) and Sales (0) were lanes already and keep their order. Bar (3) and Kitchen (1)
  // follow in tree order, although Kitchen was clicked first.
  EXPECT_EQ(keys, (std::vector<int>{2, 0, 3, 1}));
}

TEST_F(SwimLanePagesTest, BitmapColumnNeedsTheLaneAndSelectAllEmptyOrClearAll) {
  const long group = RoleLanes(3);
  // Key 1 starts as a lane with its bitmap on, so the first click has both checks to clear.
  create_swimlanes(Dgr(), {{1, 1}}, 0);
  CSwimLaneDgmWrapper wrapper(nullptr, 14235, m, Dgr(), ww);
  CSwimSelectionPropPage page;
  CXVPropertySheet sheet(&wrapper, 14136, 41000);
  sheet.AddObjectPage(&page);
  int bitmapWidth = -1;
  std::vector<int> states;
  Run(sheet, [&](QDialog&) {
    CSwimLaneCandidateTree& tree = page.Tree();
    bitmapWidth = tree.GetColumnWidth(1);
    ClickCell(tree, 1, 0);  // r1 was a lane with its bitmap: both go
    states.push_back(page.GetCellState(1, 0));
    states.push_back(page.GetCellState(1, 1));
    ClickCell(tree, 2, 1);  // r2's bitmap makes it a lane
    states.push_back(page.GetCellState(2, 0));
    states.push_back(page.GetCellState(2, 1));
    // Also takes back the lane that r2 has just become, so OK stores an empty selection.
    static_cast<CButton*>(page.GetDlgItem(CSwimSelectionPropPage::IDC_CLEAR_ALL))->Click();
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(bitmapWidth, 50);
  EXPECT_EQ(states, (std::vector<int>{0, 0, 1, 1}));
  EXPECT_TRUE(Separators().empty()) << "nothing checked removes every lane";
  (void)group;
}

TEST_F(SwimLanePagesTest, EmptyCandidateTreeHidesSelectAllAndClearAll) {
  RoleLanes(0);
  CSwimLaneDgmWrapper wrapper(nullptr, 14235, m, Dgr(), ww);
  CSwimSelectionPropPage page;
  CXVPropertySheet sheet(&wrapper, 14136, 41000);
  sheet.AddObjectPage(&page);
  // Both start as true, so the test fails if the driver never runs.
  bool selectAll = true, clearAll = true;
  Run(sheet, [&](QDialog&) {
    selectAll = page.GetDlgItem(CSwimSelectionPropPage::IDC_SELECT_ALL)->IsWindowVisible();
    clearAll = page.GetDlgItem(CSwimSelectionPropPage::IDC_CLEAR_ALL)->IsWindowVisible();
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_FALSE(selectAll);
  EXPECT_FALSE(clearAll);
}

TEST_F(SwimLanePagesTest, ACheckClickInsideAMultipleSelectionSetsEverySelectedItem) {
  Lanes({"A", "B", "C"}, {{0, 0}});
  CSwimLaneDgmWrapper wrapper(nullptr, 14235, m, Dgr(), ww);
  CSwimSelectionPropPage page;
  CXVPropertySheet sheet(&wrapper, 14136, 41000);
  sheet.AddObjectPage(&page);
  std::vector<int> states;
  std::size_t selected = 0;
  Run(sheet, [&](QDialog&) {
    CSwimLaneCandidateTree& tree = page.Tree();
    ClickCell(tree, 1, 2);        // select B by its name
    ClickCell(tree, 2, 2, true);  // Ctrl adds C
    ClickCell(tree, 2, 0);        // check C's lane cell inside the selection
    for (int i = 0; i < 3; ++i) states.push_back(page.GetCellState(i, 0));
    selected = tree.GetSelectedItems().size();
    ButtonOf(sheet, IDCANCEL).Click();
  });
  // A is checked from its stored lane. B and C get their checks from the single click on C's cell.
  EXPECT_EQ(states, (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(selected, 2u) << "the selection survives the click";
}

// ---- the hit handlers' sheets ----

// Records the sheet instead of running it.
struct SheetSeen {
  std::vector<UINT> templates;
  std::vector<std::string> captions;
  UINT helpBase = 0;
  std::string wrapperLabel;
};

// Carries nothing but a template id and a caption, which is what Record reads; loading does
// nothing and storing reports success.
class PageOfTemplate : public CXVBasePropertyPage {
 public:
  PageOfTemplate(UINT id, UINT caption) : CXVBasePropertyPage(0, id, caption) {}
  void LoadObject(XVBaseWrapper*) override {}
  BOOL StoreObject(XVBaseWrapper*, CXVPropertySheet*) override { return TRUE; }
};

// Copies the values out, so the checks need no access to the sheet once DoAction has returned.
void Record(CXVPropertySheet& sheet, SheetSeen& seen) {
  for (CXVBasePropertyPage* page : sheet.GetObjectPages()) {
    seen.templates.push_back(page->GetTemplateId());
    seen.captions.push_back(page->GetCaption());
  }
  seen.helpBase = sheet.GetHelpBase();
  seen.wrapperLabel = sheet.GetWrapper()->GetNameLabel();
}

// Overrides only RunSheet, so the handler's own DoAction still builds the complete sheet. IDCANCEL
// makes the handler go on as if the user had cancelled.
template <class Handler>
class Looking : public Handler {
 public:
  SheetSeen seen;

 protected:
  int RunSheet(CXVPropertySheet& sheet, int) override {
    Record(sheet, seen);
    return IDCANCEL;
  }
};
using LookingDiagramHandler = Looking<CSwimLaneDgmHitHandler>;
using LookingLaneHandler = Looking<SwimLaneHitHandler>;

class LaneWindow : public propframework::DiagramWindow {
 public:
  LaneWindow(sModel* m, sDiagr* d) : m_(m), d_(d) {}
  sModel* GetModel() override { return m_; }
  sDiagr* GetDiagram() override { return d_; }
  sPage* GetPage() override { return d_ ? d_->page : nullptr; }
  int GetDiagramKind() override { return kMethSwimLane; }
  sDab* GetDab(int) override { return nullptr; }
  sTxt* GetText(int) override { return nullptr; }
  void GetDabRect(RECT&, int) override {}
  void SetModified() override {}
  void InvalidateRect(const RECT&, BOOL) override {}
  BOOL UpdateWindow() override { return TRUE; }

 private:
  sModel* m_;
  sDiagr* d_;
};

TEST_F(SwimLanePagesTest, DiagramAndLaneSheetsGetTheirPagesInOrder) {
  Lanes({"Sales", "Kitchen"}, {});
  std::vector<std::vector<UINT>> requests;
  // Makes a page for whatever id is asked for and logs the arguments, so the order of pages and
  // the caption ids passed can both be checked.
  proppages::SetPageFactory([&](UINT id, UINT caption, UINT extra) {
    requests.push_back({id, caption, extra});
    return std::make_unique<PageOfTemplate>(id, caption);
  });
  LaneWindow window(m, Dgr());
  LookingDiagramHandler diagram;
  diagram.DoAction(0, -1, 0, 0, &window);
  EXPECT_EQ(diagram.seen.templates,
            (std::vector<UINT>{520, 552, 559, 512, 515, 521, 505, 563, 564, 567}));
  const std::vector<std::string> captions{"Display", "Scale",  "Scale Font", "Scale Color",
                                          "Kit",     "Status", "Page Setup"};
  ASSERT_EQ(diagram.seen.captions.size(), 10u);
  // Covers positions 1 to 7, from Display to Page Setup; position 9 is checked on its own below.
  EXPECT_EQ(std::vector<std::string>(diagram.seen.captions.begin() + 1,
                                     diagram.seen.captions.begin() + 8),
            captions);
  EXPECT_EQ(diagram.seen.captions[9], "Draw Style");
  EXPECT_EQ(diagram.seen.helpBase, 41000u);
  EXPECT_EQ(diagram.seen.wrapperLabel, "Swim Lane diagram Name:");

  // Drops the diagram sheet's requests, so that the later comparison sees those of the lane sheet
  // alone.
  requests.clear();
  // Finds the first separator among the horizontal segments; the loop stops as soon as the index
  // is no longer -1.
  int separator = -1;
  for (int k = 0; k < Page()->nhsegs && separator < 0; ++k)
    if (arrows::IsSeparator(Page()->hsegs[k])) separator = k;
  LookingLaneHandler lane;
  lane.DoAction(0, separator, 0, 0, &window);
  EXPECT_EQ(lane.seen.templates, (std::vector<UINT>{526, 512, 515}));
  EXPECT_EQ(requests,
            (std::vector<std::vector<UINT>>{{526, 0, 0}, {512, 16125, 14316}, {515, 16126, 0}}));
  EXPECT_EQ(lane.seen.helpBase, 47000u);
  EXPECT_EQ(lane.seen.wrapperLabel, "Name:");

  LookingLaneHandler none;
  none.DoAction(0, 999, 0, 0, &window);
  EXPECT_TRUE(none.seen.templates.empty()) << "no separator there: nothing runs";
  proppages::ResetPageFactory();
  LookingDiagramHandler withoutPages;
  withoutPages.DoAction(0, -1, 0, 0, &window);
  // 552 and 559 remain without a factory, so the handler creates these two itself; the other eight
  // pages of the diagram sheet depend on the factory.
  EXPECT_EQ(withoutPages.seen.templates, (std::vector<UINT>{552, 559}))
      << "pages the factory does not make are left out";
}

}  // namespace
}  // namespace pm::test
