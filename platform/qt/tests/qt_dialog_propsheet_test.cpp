// Property sheets and wizards step through their pages under a driver:
// leaving a page validates it, OK and Apply reach the pages made so far,
// the wizard's Back / Next / Finish follow the pages' answers.
#include "platform/qt/qt_propsheet.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <cstdlib>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <memory>

#include "platform/core/module.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"

using namespace pm::platform;
using namespace pm::platform::ui;

namespace {

// Each sheet here is run by DoModal, and a driver callback set beforehand plays the user on the
// live dialog: it finds controls by id, types, clicks and ends the sheet. What the driver sees
// goes into locals captured by reference, and the expectations after DoModal judge them. The pages
// also write their entering, leaving and refusing into one shared log, so the order of events
// across pages can be compared as a single list. The driver has to be set before DoModal, because
// the sheet runs and ends inside that call.
constexpr UINT IDD_PAGE_ONE = 310, IDD_PAGE_TWO = 311, IDD_PAGE_THREE = 312;
constexpr int IDC_VALUE = 1011;

// A page with one edit: text, or an integer from 1 to 99 on the second
// template; it writes what happens to it into a shared log.
class LogPage : public CPropertyPage {
 public:
  // The log is kept by reference, so it has to outlive the page.
  LogPage(UINT id, std::vector<std::string>& log, std::string name)
      : CPropertyPage(id), log_(log), name_(std::move(name)) {}
  std::string text = "start";
  int number = 5;
  DWORD buttons = 0;       // wizard buttons set on activation; 0: none set
  LRESULT nextAnswer = 0;  // what OnWizardNext answers
  // Counts calls of OnOK, which the tests see after both the OK button and the Apply button.
  int applied = 0;
  int resets = 0;

  // The wizard buttons are set on every activation, so stepping back to a page brings its own set
  // back. With buttons at 0 the sheet is not touched and keeps the set it has.
  BOOL OnSetActive() override {
    log_.push_back("enter " + name_);
    if (buttons != 0) GetSheet()->SetWizardButtons(buttons);
    return CPropertyPage::OnSetActive();
  }
  // The base class runs first because its answer decides the entry: a refused value logs "stay
  // two", an accepted one "leave two". The answer is passed on unchanged, since it is what holds
  // the sheet on the page.
  BOOL OnKillActive() override {
    const BOOL ok = CPropertyPage::OnKillActive();
    log_.push_back((ok ? "leave " : "stay ") + name_);
    return ok;
  }
  // Only counts; the edit's value has already reached the member through the data exchange when
  // the page was validated.
  void OnOK() override { ++applied; }
  void OnCancel() override { ++resets; }
  LRESULT OnWizardNext() override { return nextAnswer; }

 protected:
  // Both templates use the same control id, so the template number decides which member is
  // exchanged. The range check has to follow its DDX_Text, as it judges the number just read:
  // "500" is read as 500 and then refused against 1 to 99.
  void DoDataExchange(CDataExchange* dx) override {
    if (GetTemplateId() == IDD_PAGE_TWO) {
      DDX_Text(dx, IDC_VALUE, number);
      DDV_MinMaxInt(dx, number, 1, 99);
    } else {
      DDX_Text(dx, IDC_VALUE, text);
    }
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// Goes from the Qt dialog back to the wrapper object that owns it. A null pointer or another class
// both come out of the cast as null, and the throw stops the driver there instead of letting it
// use a null reference.
CPropertySheet& SheetOf(QDialog& d) {
  auto* s = dynamic_cast<CPropertySheet*>(CWnd::FromOwnWidget(&d));
  if (s == nullptr) throw std::runtime_error("not a sheet");
  return *s;
}
CButton& ButtonOf(QDialog& d, int id) {
  auto* b = dynamic_cast<CButton*>(SheetOf(d).GetDlgItem(id));
  if (b == nullptr) throw std::runtime_error("no button " + std::to_string(id));
  return *b;
}
CSheetTabCtrl& TabsOf(QDialog& d) {
  auto* t = dynamic_cast<CSheetTabCtrl*>(SheetOf(d).GetDlgItem(AFX_IDC_TAB_CONTROL));
  if (t == nullptr) throw std::runtime_error("no tab control");
  return *t;
}
// A mouse press on the middle of a tab, as the user's click.
void ClickTab(QDialog& d, int index) {
  // The rectangle is in the tab control's own coordinates, and the mouse event needs the global
  // position as well. Dividing by 2.0 keeps half pixels: edges 10 and 61 give 35.5.
  CSheetTabCtrl& tabs = TabsOf(d);
  RECT r{};
  if (!tabs.GetItemRect(index, &r)) throw std::runtime_error("no tab " + std::to_string(index));
  const QPointF at((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, tabs.GetWidget()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers the press before it returns, so the caller can read the new active page on
  // its next line. No release is sent; the press alone changes the tab.
  QApplication::sendEvent(tabs.GetWidget(), &press);
}
// Use this only for a page that has been shown, because a page's window and its edit are made at
// the first showing.
CEdit& EditOf(CPropertyPage* page) {
  auto* e = dynamic_cast<CEdit*>(page->GetDlgItem(IDC_VALUE));
  if (e == nullptr) throw std::runtime_error("no edit");
  return *e;
}

class Sheet : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a missing resource module is
  // reported here and not as a series of failed dialogs.
  void SetUp() override { ASSERT_NE(FindModule("qtdialog_test"), nullptr); }
  void TearDown() override { ResetCommonDialogs(); }
  ScopedResourceHandle resources{FindModule("qtdialog_test")};
  ScopedService<ScriptedMessageBox> box;
  // Declared before the pages that refer to it, so it is destroyed after them.
  std::vector<std::string> log;
  LogPage one{IDD_PAGE_ONE, log, "one"};
  LogPage two{IDD_PAGE_TWO, log, "two"};
  LogPage three{IDD_PAGE_THREE, log, "three"};
};

}  // namespace

TEST_F(Sheet, TabsStepThroughThePagesAndLeavingRefusesAnInvalidPage) {
  CPropertySheet sheet("Options");
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  sheet.AddPage(&three);
  // One answer is enough, because only the value 500 is refused in this run.
  box->Answer(IDOK);
  std::vector<std::string> tabTexts;
  int activeAfterRefusal = -1;
  bool threeMadeBeforeVisit = true;
  SetDialogDriver([&](QDialog& d) {
    CSheetTabCtrl& tabs = TabsOf(d);
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
      tabTexts.push_back(tabs.GetItemText(i));
    }
    // Read before any tab is clicked, while page one is the only page that has been shown.
    threeMadeBeforeVisit = three.m_hWnd != nullptr;
    EditOf(&one).SetWindowText("renamed");
    ClickTab(d, 1);
    // 500 is outside 1 to 99, so the click on tab 2 asks page two to leave, page two refuses, and
    // the index stays at 1.
    EditOf(&two).SetWindowText("500");
    ClickTab(d, 2);
    activeAfterRefusal = sheet.GetActiveIndex();
    EXPECT_EQ(tabs.GetCurSel(), 1);
    // The value has to be valid again before OK, since OK also validates the active page and would
    // otherwise leave the sheet open.
    EditOf(&two).SetWindowText("42");
    ButtonOf(d, IDOK).Click();
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(tabTexts, (std::vector<std::string>{"Name", "Size", "Colour"}));
  EXPECT_FALSE(threeMadeBeforeVisit);  // pages are made when first shown
  EXPECT_EQ(activeAfterRefusal, 1);
  // Fatal, because the next line reads the first call and must not do so on an empty list.
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Please enter an integer between 1 and 99.");
  EXPECT_EQ(one.text, "renamed");
  EXPECT_EQ(two.number, 42);
  EXPECT_EQ(one.applied, 1);
  EXPECT_EQ(two.applied, 1);
  EXPECT_EQ(three.applied, 0);  // never shown, never applied
  // Opening enters one; the first tab click leaves one and enters two; the refused click logs
  // "stay two"; OK logs the final "leave two".
  EXPECT_EQ(log, (std::vector<std::string>{"enter one", "leave one", "enter two", "stay two",
                                           "leave two"}));
}

// A sheet that centres itself from its initialisation, as the program's
// sheets do, is centred at its full size: it was placed for the size it had
// before its pages were laid out, about a hundred pixels wide, and grew from
// there to the right and down, onto the screen's bottom edge.
class CentredSheet : public CPropertySheet {
 public:
  using CPropertySheet::CPropertySheet;
  SIZE atInit{};
  // The base class runs first, since it gives the sheet its full size. The size is then noted
  // before CenterWindow, so the test can compare it with the size the driver finds.
  BOOL OnInitDialog() override {
    CPropertySheet::OnInitDialog();
    RECT r{};
    GetWindowRect(&r);
    atInit = SIZE{r.right - r.left, r.bottom - r.top};
    CenterWindow();
    return TRUE;
  }
};

TEST_F(Sheet, ASheetCentredFromItsInitialisationIsCentredAtItsFullSize) {
  CentredSheet sheet("Options");
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  QRect shown;
  QRect screen;
  SetDialogDriver([&](QDialog& d) {
    shown = d.geometry();
    // Without a screen the rectangle stays empty, and the assertion after the run stops the test
    // before the centres are compared.
    if (d.screen() != nullptr) screen = d.screen()->availableGeometry();
    d.reject();
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  ASSERT_FALSE(screen.isEmpty());
  EXPECT_EQ(sheet.atInit.cx, shown.width())
      << "the size the sheet opens at, known at its initialisation";
  EXPECT_EQ(sheet.atInit.cy, shown.height());
  // A sheet still at its early width of about a hundred pixels would fail this, even if it were
  // centred.
  EXPECT_GT(shown.width(), 150);
  // Centres are whole pixels, so halving odd sizes can shift them slightly; two pixels of
  // difference are allowed.
  EXPECT_LE(std::abs(shown.center().x() - screen.center().x()), 2) << shown.x() << "," << shown.y();
  EXPECT_LE(std::abs(shown.center().y() - screen.center().y()), 2) << shown.x() << "," << shown.y();
}

TEST_F(Sheet, ApplyFollowsSetModifiedAndCancelResetsThePagesMade) {
  CPropertySheet sheet("Options");
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  // The flags start as the opposite of what is expected, so a driver that does not run cannot pass
  // the test.
  bool applyAtStart = true, applyAfterChange = false, applyAfterApply = true;
  SetDialogDriver([&](QDialog& d) {
    applyAtStart = ButtonOf(d, ID_APPLY_NOW).IsWindowEnabled();
    EditOf(&one).SetWindowText("applied");
    // The page reports its change itself; this call is what the enabled Apply button answers to.
    one.SetModified();
    applyAfterChange = ButtonOf(d, ID_APPLY_NOW).IsWindowEnabled();
    ButtonOf(d, ID_APPLY_NOW).Click();
    applyAfterApply = ButtonOf(d, ID_APPLY_NOW).IsWindowEnabled();
    // Typed after Apply and never applied, so Cancel has to leave the member at "applied".
    EditOf(&one).SetWindowText("dropped");
    d.close();  // the close box is Cancel
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_FALSE(applyAtStart);
  EXPECT_TRUE(applyAfterChange);
  EXPECT_FALSE(applyAfterApply);
  EXPECT_EQ(one.applied, 1);
  EXPECT_EQ(one.text, "applied");
  EXPECT_EQ(one.resets, 1);
  EXPECT_EQ(two.resets, 0);  // never made
}

TEST_F(Sheet, ThreePageWizardGoesBackAndNextAndFinishes) {
  CPropertySheet sheet("New Model");
  sheet.SetWizardMode();
  // Each page's set matches its place: no Back on the first page, no Next on the last, where
  // Finish takes over.
  one.buttons = PSWIZB_NEXT;
  two.buttons = PSWIZB_BACK | PSWIZB_NEXT;
  three.buttons = PSWIZB_BACK | PSWIZB_FINISH;
  sheet.AddPage(&one);
  sheet.AddPage(&two);
  sheet.AddPage(&three);
  std::vector<int> visited;
  bool backOnFirst = true, tabsShown = true, nextShownOnLast = true, finishShownOnLast = false;
  bool finishShownOnFirst = true;
  SetDialogDriver([&](QDialog& d) {
    tabsShown = TabsOf(d).IsWindowVisible();
    finishShownOnFirst = ButtonOf(d, ID_WIZFINISH).IsWindowVisible();
    // The first page did not ask for Back, so the press is refused with false and the index
    // recorded next is still 0.
    backOnFirst = sheet.PressButton(PSBTN_BACK);
    visited.push_back(sheet.GetActiveIndex());
    ButtonOf(d, ID_WIZNEXT).Click();
    visited.push_back(sheet.GetActiveIndex());
    ButtonOf(d, ID_WIZBACK).Click();
    visited.push_back(sheet.GetActiveIndex());
    ButtonOf(d, ID_WIZNEXT).Click();
    // Next validates page two on the way out, so 77 must lie within 1 to 99 for the wizard to move
    // on.
    EditOf(&two).SetWindowText("77");
    ButtonOf(d, ID_WIZNEXT).Click();
    visited.push_back(sheet.GetActiveIndex());
    nextShownOnLast = ButtonOf(d, ID_WIZNEXT).IsWindowVisible();
    finishShownOnLast = ButtonOf(d, ID_WIZFINISH).IsWindowVisible();
    EditOf(&three).SetWindowText("blue");
    ButtonOf(d, ID_WIZFINISH).Click();
  });
  // A finished wizard answers with the Finish button's id, not with IDOK.
  EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
  EXPECT_FALSE(tabsShown);
  EXPECT_FALSE(finishShownOnFirst);
  EXPECT_FALSE(backOnFirst);
  // 0 after the refused Back, 1 after Next, 0 after Back, then 2 after two more presses of Next.
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 0, 2}));
  EXPECT_FALSE(nextShownOnLast);
  EXPECT_TRUE(finishShownOnLast);
  EXPECT_EQ(two.number, 77);
  EXPECT_EQ(three.text, "blue");
  EXPECT_EQ(one.applied + two.applied + three.applied, 0);  // a wizard applies nothing
}

TEST_F(Sheet, WizardNextFollowsThePagesAnswer) {
  struct Case {
    const char* name;
    LRESULT answer;
    int landsOn;
  };
  const Case cases[] = {
      {"0 goes to the next page", 0, 1},
      {"-1 stays", -1, 0},
      {"a template number jumps to its page", IDD_PAGE_THREE, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    // A new sheet is made for each case while the fixture's pages are used again, so the pages
    // must be able to join another sheet once the last one is gone.
    CPropertySheet sheet("New Model");
    sheet.SetWizardMode();
    one.nextAnswer = c.answer;
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    sheet.AddPage(&three);
    int landed = -1;
    SetDialogDriver([&](QDialog& d) {
      ButtonOf(d, ID_WIZNEXT).Click();
      landed = sheet.GetActiveIndex();
      ButtonOf(d, IDCANCEL).Click();
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    // Template number 312 belongs to the third page added, so the wizard passes over page two and
    // lands on index 2.
    EXPECT_EQ(landed, c.landsOn);
  }
}

TEST_F(Sheet, WizardNextRefusesAnInvalidPage) {
  CPropertySheet sheet("New Model");
  sheet.SetWizardMode();
  sheet.AddPage(&two);
  sheet.AddPage(&three);
  box->Answer(IDOK);
  int landed = -1;
  SetDialogDriver([&](QDialog& d) {
    // 0 is just below the minimum of 1. Page two is the first page here, so a refusal leaves the
    // index at 0.
    EditOf(&two).SetWindowText("0");
    ButtonOf(d, ID_WIZNEXT).Click();
    landed = sheet.GetActiveIndex();
    ButtonOf(d, IDCANCEL).Click();
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(landed, 0);
  ASSERT_EQ(box->Calls().size(), 1u);
  EXPECT_EQ(box->Calls()[0].text, "Please enter an integer between 1 and 99.");
}

// A page whose initialisation ends its sheet: the sheet never runs.
class EndingPage : public LogPage {
 public:
  using LogPage::LogPage;
  // The page finishes its own initialisation before it ends the sheet, so the base class works on
  // a sheet that has not been ended.
  BOOL OnInitDialog() override {
    const BOOL shown = LogPage::OnInitDialog();
    GetSheet()->EndDialog(IDCANCEL);
    return shown;
  }
};

TEST_F(Sheet, PageThatEndsTheSheetFromItsInitialisationEndsItBeforeItRuns) {
  CPropertySheet sheet("Options");
  EndingPage ending(IDD_PAGE_ONE, log, "ending");
  sheet.AddPage(&ending);
  bool ran = false;
  // The driver is called only for a sheet that runs, so the flag must stay false.
  SetDialogDriver([&](QDialog&) { ran = true; });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_FALSE(ran);
}

TEST_F(Sheet, TabsWrapIntoRowsAndGrowingTheTabAreaMovesTheButtonsDown) {
  CPropertySheet sheet("Options");
  sheet.SetHelpButton(TRUE);
  sheet.AddPage(&one);
  // The sheet is given plain pointers, so this vector owns the pages. When it grows it moves the
  // unique_ptrs and not the pages, and the addresses stay valid.
  std::vector<std::unique_ptr<LogPage>> more;
  int rowsAtStart = 0, rowsAfter = 0, rowHeight = 0;
  QRect okBefore, okAfter, helpBefore, helpAfter, tabsBefore, tabsAfter;
  QSize sheetBefore, sheetAfter;
  SetDialogDriver([&](QDialog& d) {
    CSheetTabCtrl& tabs = TabsOf(d);
    rowsAtStart = tabs.GetRowCount();
    rowHeight = tabs.GetRowHeight();
    // Tab widths depend on the font, so pages are added until a second row appears. The limit of
    // 40 ends the loop if none ever does.
    while (tabs.GetRowCount() == rowsAtStart && more.size() < 40) {
      more.push_back(std::make_unique<LogPage>(IDD_PAGE_THREE, log, "more"));
      sheet.AddPage(more.back().get());
    }
    rowsAfter = tabs.GetRowCount();
    // The places are read after the tabs have wrapped, so the differences below come from
    // GrowTabArea alone.
    okBefore = ButtonOf(d, IDOK).GetWidget()->geometry();
    helpBefore = ButtonOf(d, IDHELP).GetWidget()->geometry();
    tabsBefore = tabs.GetWidget()->geometry();
    sheetBefore = d.size();
    sheet.GrowTabArea(rowHeight);
    okAfter = ButtonOf(d, IDOK).GetWidget()->geometry();
    helpAfter = ButtonOf(d, IDHELP).GetWidget()->geometry();
    tabsAfter = tabs.GetWidget()->geometry();
    sheetAfter = d.size();
    // Page one has index 0, so the last page added has the index more.size(): with 8 pages added
    // it is 8.
    ClickTab(d, static_cast<int>(more.size()));  // a tab of the new row is reached
    EXPECT_EQ(sheet.GetActiveIndex(), static_cast<int>(more.size()));
    ButtonOf(d, IDCANCEL).Click();
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(rowsAtStart, 1);
  EXPECT_EQ(rowsAfter, 2);
  EXPECT_GT(rowHeight, 10);
  EXPECT_EQ(okAfter.top(), okBefore.top() + rowHeight);
  EXPECT_EQ(helpAfter.top(), helpBefore.top() + rowHeight);
  EXPECT_EQ(tabsAfter.height(), tabsBefore.height() + rowHeight);
  EXPECT_EQ(sheetAfter.height(), sheetBefore.height() + rowHeight);
  EXPECT_EQ(sheetAfter.width(), sheetBefore.width());
}

// F1 in a page asks the sheet for help with WM_HELP.
class HelpSheet : public CPropertySheet {
 public:
  using CPropertySheet::CPropertySheet;
  int helps = 0;
  // Help is counted and answered here with TRUE; every other message has to go on to the base
  // class, or the sheet would stop working.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_HELP) {
      ++helps;
      return TRUE;
    }
    return CPropertySheet::WindowProc(message, wParam, lParam);
  }
};

TEST_F(Sheet, HelpKeyInAPageAsksTheSheetAndWizardShowsFinishWithNext) {
  HelpSheet sheet("New Model");
  sheet.SetWizardMode();
  sheet.AddPage(&one);
  sheet.AddPage(&three);
  bool nextShown = false, finishShown = false, finishEnabled = false;
  SetDialogDriver([&](QDialog& d) {
    sheet.ShowFinishWithNext();
    nextShown = ButtonOf(d, ID_WIZNEXT).IsWindowVisible();
    finishShown = ButtonOf(d, ID_WIZFINISH).IsWindowVisible();
    finishEnabled = ButtonOf(d, ID_WIZFINISH).IsWindowEnabled();
    // The key goes to the edit, the innermost widget, so the request has to travel from there
    // through the page up to the sheet. One press must count once.
    QWidget* edit = EditOf(&one).GetWidget();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(edit, &f1);
    ButtonOf(d, IDCANCEL).Click();
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(nextShown);
  EXPECT_TRUE(finishShown);
  EXPECT_TRUE(finishEnabled);
  EXPECT_EQ(sheet.helps, 1);
}

TEST_F(Sheet, SheetWithoutPagesDoesNotRun) {
  CPropertySheet sheet("Empty");
  EXPECT_EQ(sheet.DoModal(), -1);
}

// No fixture is needed, since the sheet is never run and no template is loaded.
TEST(SheetPages, PageThatGoesFirstLeavesItsSheet) {
  std::vector<std::string> log;
  CPropertySheet sheet("Options");
  auto first = std::make_unique<LogPage>(IDD_PAGE_ONE, log, "one");
  LogPage second(IDD_PAGE_TWO, log, "two");
  sheet.AddPage(first.get());
  sheet.AddPage(&second);
  // Destroying the page has to take it out of the sheet's list, or the sheet would keep a dangling
  // pointer. The second page then moves up to index 0.
  first.reset();
  EXPECT_EQ(sheet.GetPageCount(), 1);
  EXPECT_EQ(sheet.GetPage(0), &second);
}
