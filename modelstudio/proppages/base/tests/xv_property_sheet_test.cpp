// The sheet's accept and cancel sequences, start pages, the open-dialog
// count, page help, the wizard's buttons and caption, the room made for a
// new row of tabs, and the base dialog's fillers, over fake pages and a fake
// wrapper driven as a user drives them.
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/base/tests/vector_name_list.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/propframework/core/diagram_window.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/xv_base_dialog.h"
#include "modelstudio/proppages/base/xv_base_property_page.h"
#include "platform/core/module.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/name_list_iter.h"
#include "uiresources/uiresources.h"

using namespace pm::platform;
using namespace pm::platform::ui;

namespace {

constexpr int IDC_VALUE = 1011;

// What a run did, in order: one entry per page call, plus how often the wrapper was told to update
// its display.
struct Log {
  std::vector<std::string> calls;
  int displays = 0;
};

// Counts display updates and accepts each new name; the log must outlive it, as only a reference
// is kept.
class FakeWrapper : public XVBaseWrapper, public XVBaseNameProp {
 public:
  explicit FakeWrapper(Log& log) : log_(log) {}
  void UpdateDisplay() override { ++log_.displays; }
  void GetName(std::string& name) override { name = "Box\r\n1"; }
  BOOL SetName(std::string) override { return TRUE; }

 private:
  Log& log_;
};

// A page of one edit; typing into it marks the page changed.
class FakePage : public CXVBasePropertyPage {
 public:
  FakePage(UINT id, Log& log, std::string name)
      : CXVBasePropertyPage(0, id), log_(log), name_(std::move(name)) {
    RegisterControl(&edit_);
  }
  BOOL valid = TRUE;
  BOOL stores = TRUE;
  UINT answersFor = 0;  // a second template id this page answers to
  std::string text;
  std::string loadedText;  // what loading puts into the edit

  // answersFor is 0 by default, so a plain fake page also answers to id 0.
  BOOL IsPage(UINT id) override { return id == GetTemplateId() || id == answersFor; }
  // Only the member is filled here; DoDataExchange carries it to the edit.
  void LoadObject(XVBaseWrapper*) override {
    log_.calls.push_back("load " + name_);
    text = loadedText;
  }
  BOOL ValidateObject(XVBaseWrapper*, CXVPropertySheet*) override {
    log_.calls.push_back("validate " + name_);
    return valid;
  }
  std::function<void(CXVPropertySheet*)> onStore;  // what storing does to the sheet
  // The call is logged before onStore and before the result, so a refused store shows up in the
  // log as well.
  BOOL StoreObject(XVBaseWrapper*, CXVPropertySheet* sheet) override {
    log_.calls.push_back("store " + name_);
    if (onStore) onStore(sheet);
    return stores;
  }
  void OnSheetNotify(XVBaseWrapper*) override { log_.calls.push_back("notify " + name_); }
  BOOL OnInitDialog() override {
    edit_.SubclassDlgItem(IDC_VALUE, this);
    return CXVBasePropertyPage::OnInitDialog();
  }
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CXVBasePropertyPage::GetMessageMap(),
                                {OnControlEntry(IDC_VALUE, EN_CHANGE, &FakePage::OnChange)}};
    return &map;
  }
  void OnChange() { OnDataChanged(); }
  // Keys typed into the edit as the user types them.
  void Type(const std::string& keys) {
    QWidget* w = edit_.GetWidget();
    w->setFocus();
    for (char c : keys) {
      // The key code is 0 and the character travels as the event's text, which is what the edit
      // inserts.
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
      QApplication::sendEvent(w, &press);
    }
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_VALUE, text); }

 private:
  Log& log_;
  std::string name_;
  CEdit edit_;
};

// The diagram window that owns a sheet: counts its model's change marks.
class FakeOwner : public CWnd, public pm::propframework::DiagramWindow {
 public:
  int dirty = 0;
  sModel* GetModel() override { return nullptr; }
  sDiagr* GetDiagram() override { return nullptr; }
  sPage* GetPage() override { return nullptr; }
  int GetDiagramKind() override { return 0; }
  sDab* GetDab(int) override { return nullptr; }
  sTxt* GetText(int) override { return nullptr; }
  void GetDabRect(RECT&, int) override {}
  void SetModified() override { ++dirty; }
  void InvalidateRect(const RECT&, BOOL) override {}
  BOOL UpdateWindow() override { return TRUE; }
};

// Throws with the id when the button is missing, since a reference cannot stand for none.
CButton& ButtonOf(CPropertySheet& sheet, int id) {
  auto* b = dynamic_cast<CButton*>(sheet.GetDlgItem(id));
  if (b == nullptr) throw std::runtime_error("no button " + std::to_string(id));
  return *b;
}
// Presses the left button in the middle of the tab: edges 10 and 50 give 30.
void ClickTab(CPropertySheet& sheet, int index) {
  CSheetTabCtrl* tabs = sheet.GetTabControl();
  RECT r{};
  if (tabs == nullptr || !tabs->GetItemRect(index, &r)) throw std::runtime_error("no tab");
  const QPointF at((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, tabs->GetWidget()->mapToGlobal(at),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tabs->GetWidget(), &press);
}

class SheetTest : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the scoped resource handle is already in place
  // when the handle is taken.
  SheetTest() { _rcInst = GetRC_Handle(); }
  void SetUp() override {
    ASSERT_NE(FindModule("proppages_base_test"), nullptr);
    // The open-dialog count is global; each test starts and ends with 0 whatever an earlier one
    // left.
    g_inadialog = 0;
  }
  void TearDown() override {
    ResetCommonDialogs();
    g_inadialog = 0;
  }
  // Runs the sheet modally on the start page under the driver.
  int Run(CXVPropertySheet& sheet, UINT start, std::function<void(QDialog&)> driver) {
    // The driver has to be in place first, because RunModal returns only when the sheet closes.
    // Each driver therefore ends by closing the sheet itself.
    SetDialogDriver(std::move(driver));
    return sheet.RunModal(start);
  }
  // Members are built in this order: the application comes before the windows, and the log before
  // the wrapper and pages that refer to it.
  CWinApp app{"Sheet Test"};
  ScopedResourceHandle resources{FindModule("proppages_base_test")};
  ScopedService<ScriptedMessageBox> box;
  ScopedService<ScriptedHelp> help;
  Log log;
  FakeWrapper wrapper{log};
  FakeOwner owner;
  FakePage one{901, log, "one"}, two{902, log, "two"}, three{903, log, "three"},
      four{904, log, "four"};
  // Positions 0 to 3 hold the templates 901 to 904.
  void AddFour(CXVPropertySheet& sheet) {
    for (FakePage* p : {&one, &two, &three, &four}) sheet.AddObjectPage(p);
  }
};

}  // namespace

// Pages two and four are never opened, so they are neither loaded nor validated. Validation covers
// all shown pages before the first store, and a page is stored only if it was typed into.
TEST_F(SheetTest, OkValidatesOnlyShownPagesAndStoresOnlyChangedOnes) {
  struct Case {
    const char* name;
    bool typeOnThree;
    std::string loaded;  // the text loading shows in each page's edit
    std::vector<std::string> calls;
    int dirty;
  };
  // The second case puts "Ship" into the edits by loading: text set by the program must not count
  // as a change.
  for (const Case& c :
       {Case{"nothing typed",
             false,
             "",
             {"load one", "load three", "validate one", "validate three"},
             0},
        Case{"loaded texts shown, nothing typed",
             false,
             "Ship",
             {"load one", "load three", "validate one", "validate three"},
             0},
        Case{"typed on three",
             true,
             "",
             {"load one", "load three", "validate one", "validate three", "store three"},
             1}}) {
    SCOPED_TRACE(c.name);
    log = Log{};
    owner.dirty = 0;
    FakePage p1{901, log, "one"}, p2{902, log, "two"}, p3{903, log, "three"}, p4{904, log, "four"};
    for (FakePage* p : {&p1, &p2, &p3, &p4}) p->loadedText = c.loaded;
    CXVPropertySheet sheet(&wrapper, 14127, 34000, &owner);
    for (FakePage* p : {&p1, &p2, &p3, &p4}) sheet.AddObjectPage(p);
    const int result = Run(sheet, 0, [&](QDialog&) {
      // Tab 2 is page three; going back to tab 0 means OK is pressed on a page that was not typed
      // into.
      ClickTab(sheet, 2);
      if (c.typeOnThree) p3.Type("x");
      ClickTab(sheet, 0);
      ButtonOf(sheet, IDOK).Click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(log.calls, c.calls);
    // OK refreshes the display once even when nothing was stored, whereas the owner is marked only
    // after a store.
    EXPECT_EQ(log.displays, 1);
    EXPECT_EQ(owner.dirty, c.dirty);
  }
}

// Naming a new arrow adds the pages of a named arrow to the open sheet while
// its name page stores: OK by the Enter key goes on over the grown page list.
TEST_F(SheetTest, PagesAddedWhileStoringDoNotBreakTheAcceptSequence) {
  CXVPropertySheet sheet(&wrapper, 14127, 34000, &owner);
  std::vector<std::unique_ptr<FakePage>> added;
  // Storing page one adds ids 910 to 915 while the sheet is still in its accept sequence; the
  // vector keeps them alive, as the sheet gets plain pointers.
  one.onStore = [&](CXVPropertySheet* s) {
    ASSERT_EQ(s, &sheet);
    for (UINT id = 910; id < 916; ++id) {
      added.push_back(std::make_unique<FakePage>(id, log, "added " + std::to_string(id)));
      s->AddObjectPage(added.back().get());
    }
  };
  sheet.AddObjectPage(&one);
  sheet.AddObjectPage(&two);
  const int result = Run(sheet, 0, [&](QDialog& d) {
    one.Type("Order");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter goes to the focused widget, or to the dialog when nothing has the focus.
    QApplication::sendEvent(d.focusWidget() != nullptr ? d.focusWidget() : &d, &enter);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(one.text, "Order");
  EXPECT_EQ(added.size(), 6u);
  // Two pages plus six added make eight. The new ones were never shown, so the log holds calls for
  // page one alone.
  EXPECT_EQ(sheet.GetObjectPages().size(), 8u);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"load one", "validate one", "store one"}));
  EXPECT_EQ(owner.dirty, 1);
}

// Validation of the shown pages comes before any store: page one is valid and changed, yet must
// not be stored when page three fails.
TEST_F(SheetTest, FailingValidationOfAVisitedPageActivatesItAndStoresNothing) {
  CXVPropertySheet sheet(&wrapper, 14127, 34000, &owner);
  AddFour(sheet);
  three.valid = FALSE;
  int activeAfterOk = -1;
  const int result = Run(sheet, 0, [&](QDialog&) {
    one.Type("a");
    ClickTab(sheet, 2);
    three.Type("b");
    ClickTab(sheet, 0);
    ButtonOf(sheet, IDOK).Click();
    // The failed OK leaves the sheet open, so its state can be read before Cancel ends the run.
    activeAfterOk = sheet.GetActiveIndex();
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(activeAfterOk, 2);
  EXPECT_EQ(sheet.GetFailingIndex(), 0);  // cancel sets it back
  for (const std::string& call : log.calls) EXPECT_EQ(call.rfind("store", 0), std::string::npos);
  EXPECT_EQ(log.displays, 0);
  EXPECT_EQ(owner.dirty, 0);
}

TEST_F(SheetTest, CancelNotifiesExactlyTheModifiedPages) {
  CXVPropertySheet sheet(&wrapper, 14127, 34000, &owner);
  AddFour(sheet);
  Run(sheet, 0, [&](QDialog&) {
    one.Type("a");
    // Page two is opened but not typed into, so it gets no notice; page three is never opened.
    ClickTab(sheet, 1);
    ClickTab(sheet, 3);
    four.Type("b");
    ButtonOf(sheet, IDCANCEL).Click();
  });
  std::vector<std::string> notified;
  for (const std::string& call : log.calls) {
    if (call.rfind("notify", 0) == 0) notified.push_back(call);
  }
  EXPECT_EQ(notified, (std::vector<std::string>{"notify one", "notify four"}));
}

// Id 903 is page three's own and page four's second id, so the last match, index 3, opens. Id 999
// matches none and falls back to index 1, the constructor's last argument. With id 0, asking the
// pages would give index 2, as pages one to three answer to 0; the expected 1 shows that 0 is not
// looked up.
TEST_F(SheetTest, StartPageIsTheLastPageAnsweringTheIdElseTheConstructorsIndex) {
  struct Case {
    const char* name;
    UINT start;
    int expected;
  };
  for (const Case& c : {Case{"two pages answer 903", 903, 3}, Case{"no page answers", 999, 1},
                        Case{"no start id", 0, 1}}) {
    SCOPED_TRACE(c.name);
    FakePage p1{901, log, "one"}, p2{902, log, "two"}, p3{903, log, "three"}, p4{904, log, "four"};
    p4.answersFor = 903;
    CXVPropertySheet sheet(&wrapper, 14127, 34000, &owner, 1);
    for (FakePage* p : {&p1, &p2, &p3, &p4}) sheet.AddObjectPage(p);
    int opened = -1;
    Run(sheet, c.start, [&](QDialog&) {
      opened = sheet.GetActiveIndex();
      ButtonOf(sheet, IDCANCEL).Click();
    });
    EXPECT_EQ(opened, c.expected);
    // The requested id is kept as given, also when no page answered to it.
    EXPECT_EQ(sheet.GetStartPage(), c.start);
  }
}

TEST_F(SheetTest, NestedSheetsCountOpenDialogsAndNeverLeaveTheCountBelowZero) {
  CXVPropertySheet outer(&wrapper, 14127, 34000, &owner);
  outer.AddObjectPage(&one);
  std::vector<int> counts;
  Run(outer, 0, [&](QDialog&) {
    counts.push_back(g_inadialog);
    CXVPropertySheet inner(&wrapper, 14127, 34000, &owner);
    inner.AddObjectPage(&two);
    // Set from within the outer driver, so that the next modal run, the inner sheet's, gets its
    // own driver.
    SetDialogDriver([&](QDialog&) {
      counts.push_back(g_inadialog);
      ButtonOf(inner, IDCANCEL).Click();
    });
    inner.RunModal(0);
    counts.push_back(g_inadialog);
    ButtonOf(outer, IDCANCEL).Click();
  });
  counts.push_back(g_inadialog);
  // Outer open 1, inner open as well 2, inner closed 1, both closed 0.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));

  g_inadialog = -3;  // a count gone wrong elsewhere is not carried further down
  CXVPropertySheet sheet(&wrapper, 14127, 34000, &owner);
  sheet.AddObjectPage(&three);
  Run(sheet, 0, [&](QDialog&) { ButtonOf(sheet, IDCANCEL).Click(); });
  // Opening and closing from -3 ends at 0 rather than back at -3.
  EXPECT_EQ(g_inadialog, 0);
}

// Starting at 903 puts page three in front. Both ways to ask for help must give the base 34000
// plus 903, which is 34903.
TEST_F(SheetTest, HelpButtonAndHelpKeyOpenTheHelpBasePlusTheTemplateId) {
  CXVPropertySheet sheet(&wrapper, 14127, 34000, &owner);
  AddFour(sheet);
  Run(sheet, 903, [&](QDialog&) {
    ButtonOf(sheet, IDHELP).Click();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(three.GetWidget(), &f1);
    ButtonOf(sheet, IDCANCEL).Click();
  });
  ASSERT_EQ(help->Calls().size(), 2u);
  for (const HelpRecord& call : help->Calls()) {
    EXPECT_EQ(call.command, HELP_CONTEXT);
    EXPECT_EQ(call.data, 34903u);
  }
}

// Nothing is typed, yet all three pages are stored: the wizard stores each shown page, where the
// plain sheet stores changed ones only.
TEST_F(SheetTest, WizardDisablesBackFirstAndNextLastCaptionsEachStepAndStoresEveryShownPage) {
  CXVWizardSheet wizard(&wrapper, 14127, 34000, &owner);
  for (FakePage* p : {&one, &two, &three}) wizard.AddObjectPage(p);
  struct Seen {
    bool back, next, finish;
    std::string caption;
  };
  std::vector<Seen> seen;
  auto look = [&] {
    seen.push_back({ButtonOf(wizard, ID_WIZBACK).IsWindowEnabled() != FALSE,
                    ButtonOf(wizard, ID_WIZNEXT).IsWindowEnabled() != FALSE,
                    ButtonOf(wizard, ID_WIZFINISH).IsWindowVisible() != FALSE,
                    wizard.GetWindowText()});
  };
  const int result = Run(wizard, 0, [&](QDialog& d) {
    look();
    ButtonOf(wizard, ID_WIZNEXT).Click();
    look();
    const QImage shot = d.grab().toImage();
    // The picture goes to PM_SCREENSHOT_DIR when that is set, else to the test's temporary folder;
    // a failed save fails the test.
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    EXPECT_TRUE(shot.save(QString::fromStdString(
        (dir ? std::string(dir) + "/" : ::testing::TempDir()) + "wizard_step_2.png")));
    ButtonOf(wizard, ID_WIZNEXT).Click();
    look();
    ButtonOf(wizard, ID_WIZFINISH).Click();
  });
  // The wizard ends with the finish button's id, not IDOK.
  EXPECT_EQ(result, ID_WIZFINISH);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FALSE(seen[0].back);
  EXPECT_TRUE(seen[0].next);
  EXPECT_TRUE(seen[1].back && seen[1].next);
  EXPECT_TRUE(seen[2].back);
  EXPECT_FALSE(seen[2].next);
  for (const Seen& s : seen) EXPECT_TRUE(s.finish);
  EXPECT_EQ(seen[1].caption, "Arrow Properties - Step 2 of 3");
  std::vector<std::string> stores;
  for (const std::string& call : log.calls) {
    if (call.rfind("store", 0) == 0) stores.push_back(call);
  }
  EXPECT_EQ(stores, (std::vector<std::string>{"store one", "store two", "store three"}));
  // Three stores, one change mark.
  EXPECT_EQ(owner.dirty, 1);
}

TEST_F(SheetTest, TabsThatWrapIntoANewRowMoveTheButtonsDownAndGrowTheSheet) {
  CXVPropertySheet sheet(&wrapper, 14127, 34000, &owner);
  AddFour(sheet);
  std::vector<std::unique_ptr<FakePage>> more;
  struct Shot {
    int rows;
    std::vector<int> buttonTops;
    int tabsHeight, sheetHeight;
  };
  std::vector<Shot> shots;
  int rowHeight = 0;
  Run(sheet, 0, [&](QDialog& d) {
    CSheetTabCtrl& tabs = *sheet.GetTabControl();
    rowHeight = tabs.GetRowHeight();
    // One reading of the layout: rows, tops of the four buttons, heights of tabs and sheet.
    auto shoot = [&] {
      Shot s{tabs.GetRowCount(), {}, tabs.GetWidget()->height(), d.height()};
      for (int id : {IDOK, IDCANCEL, ID_APPLY_NOW, IDHELP}) {
        s.buttonTops.push_back(ButtonOf(sheet, id).GetWidget()->geometry().top());
      }
      shots.push_back(s);
    };
    shoot();
    // Pages that fit in the row move nothing; the first that does not, does.
    while (shots.back().rows == 1 && more.size() < 40) {
      // Pages are added until the tabs wrap; the limit of 40 ends the loop should that never
      // happen.
      more.push_back(std::make_unique<FakePage>(902, log, "more"));
      sheet.AddObjectPage(more.back().get());
      shoot();
    }
    ButtonOf(sheet, IDCANCEL).Click();
  });
  // Three shots mean at least one page was added without a wrap. With two, the last shot in one
  // row would be the first shot itself and the comparison would prove nothing.
  ASSERT_GE(shots.size(), 3u);
  const Shot& first = shots.front();
  const Shot& lastInRow = shots[shots.size() - 2];
  const Shot& wrapped = shots.back();
  EXPECT_EQ(lastInRow.buttonTops, first.buttonTops);
  EXPECT_EQ(lastInRow.sheetHeight, first.sheetHeight);
  EXPECT_EQ(wrapped.rows, 2);
  // Each button must move by exactly the height of one row of tabs, and tab control and sheet must
  // grow by the same amount.
  for (std::size_t i = 0; i < first.buttonTops.size(); ++i) {
    EXPECT_EQ(wrapped.buttonTops[i], first.buttonTops[i] + rowHeight);
  }
  EXPECT_EQ(wrapped.tabsHeight, first.tabsHeight + rowHeight);
  EXPECT_EQ(wrapped.sheetHeight, first.sheetHeight + rowHeight);
}

TEST_F(SheetTest, ReportsGoThroughTheOwnerAndWithoutOneShowNothing) {
  CXVPropertySheet owned(&wrapper, 14127, 34000, &owner);
  // Two answers for the two reports that show a box; ReportMessage still gives 0, not the IDOK of
  // the box.
  box->Answer(IDOK);
  box->Answer(IDOK);
  EXPECT_EQ(owned.ReportMessage(pm::uiresources::kStrActivityNameAlreadyUse, pm::platform::kNoHelp),
            0);
  pm::propframework::PropertySheet& reporter = owned;
  EXPECT_EQ(
      reporter.ReportMessage(pm::uiresources::kStrActivityNameAlreadyUse, pm::platform::kNoHelp),
      0);
  ASSERT_EQ(box->Calls().size(), 2u);
  EXPECT_EQ(box->Calls()[0].text, "This activity name is already in use.");
  CXVPropertySheet alone(&wrapper, 14127, 34000, nullptr);
  EXPECT_EQ(alone.ReportMessage(pm::uiresources::kStrActivityNameAlreadyUse, pm::platform::kNoHelp),
            0);
  // Still two calls: the sheet without an owner showed no box.
  EXPECT_EQ(box->Calls().size(), 2u);
}

namespace {
// Names with carriage returns and their tags.
class ListIter : public pm::test::VectorNameList {
 public:
  // The carriage return inside the second name must be gone afterwards, leaving "Beta".
  ListIter() : VectorNameList({{"Alpha", 7}, {"Be\rta", 3}, {"Gamma", 12}}) {}
};
}  // namespace

TEST_F(SheetTest, FillersAddTheNamesWithoutCarriageReturnsAndTheirTags) {
  CWnd parent;
  ASSERT_TRUE(parent.Attach(new QWidget()));
  {
    // The inner block destroys the control objects before their parent window goes.
    CXVBaseDialog dialog(901);
    // All four fillers share this list, so each has to start it afresh; otherwise the second would
    // begin at its end and add nothing.
    ListIter iter;
    CSftBox sft;
    CComboBox combo;
    CListBox list;
    CSftTree tree;
    ASSERT_TRUE(sft.Create("", 0, RECT{0, 0, 50, 50}, &parent, 1));
    ASSERT_TRUE(combo.Create("", 0, RECT{0, 0, 50, 50}, &parent, 2));
    ASSERT_TRUE(list.Create("", 0, RECT{0, 0, 50, 50}, &parent, 3));
    ASSERT_TRUE(tree.Create(0, RECT{0, 0, 50, 50}, &parent, 4));
    // An old entry that the filler must remove: the check below expects 3 rows, not 4.
    sft.AddString("old");
    dialog.FillSftBox(&iter, &sft);
    dialog.FillComboBox(&iter, &combo);
    dialog.FillListBox(&iter, &list);
    dialog.FillSftTree(&iter, &tree);
    const std::vector<std::pair<std::string, DWORD>> expected{
        {"Alpha", 7}, {"Beta", 3}, {"Gamma", 12}};
    auto check = [&](const char* what, int count, auto text, auto data) {
      SCOPED_TRACE(what);
      ASSERT_EQ(count, 3);
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text(i), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(static_cast<DWORD>(data(i)), expected[static_cast<std::size_t>(i)].second);
      }
    };
    check(
        "softel box", sft.GetCount(), [&](int i) { return sft.GetItemText(i); },
        [&](int i) { return sft.GetItemData(i); });
    check(
        "combo box", combo.GetCount(),
        [&](int i) {
          std::string t;
          combo.GetLBText(i, t);
          return t;
        },
        [&](int i) { return combo.GetItemData(i); });
    check(
        "list box", list.GetCount(),
        [&](int i) {
          std::string t;
          list.GetText(i, t);
          return t;
        },
        [&](int i) { return list.GetItemData(i); });
    check(
        "softel tree", tree.GetCount(), [&](int i) { return tree.GetItemText(i); },
        [&](int i) { return tree.GetItemData(i); });
  }
  parent.DestroyWindow();
}
