// Dialogs from templates run under a driver that sets controls by id and
// presses buttons as a user would; validation speaks through the scripted
// message box.
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_dlgproc.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/module.h"
#include "platform/core/services.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_commondlg.h"

using namespace pm::platform;
using namespace pm::platform::ui;

namespace {

// Dialogs are built from resource templates and driven either by a callback inside DoModal or,
// when made with Create, by direct calls. SettingsDialog is the common subject: its initialisation
// fills the lists, its data exchange carries values between members and controls, and its message
// map counts notifications. Modal tests set the driver first, collect what it sees in captured
// locals and check them after the run; modeless ones end with DestroyWindow. Derived dialogs,
// lists and owners record subclassing, owner drawing, scrolling and idle notices for the tests to
// compare.
constexpr UINT IDD_SETTINGS = 300;
constexpr int IDC_NAME = 1001, IDC_COUNT = 1002, IDC_BOLD = 1003, IDC_SMALL = 1004,
              IDC_LARGE = 1006, IDC_KIND = 1007, IDC_COLOURS = 1008, IDC_LABEL = 1009,
              IDC_AFTER = 1010;

class SettingsDialog : public CDialog {
 public:
  SettingsDialog() : CDialog(IDD_SETTINGS) {}
  std::string name = "Plan";
  int count = 3;
  int bold = 1;
  // The zero-based place of the checked button in the radio group: 0 is IDC_SMALL, 1 is control
  // 1005 and 2 is IDC_LARGE.
  int size = 1;
  int kind = 0;
  std::string colour = "Green";
  // Filling the edit may count as a change too, so tests compare with a value taken earlier
  // instead of with zero.
  int nameChanges = 0;
  int boldClicks = 0;

  // The map is built once and linked to the base class's map, which is searched when neither entry
  // fits. An entry fits only when both the control id and the notification code agree.
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CDialog::GetMessageMap(),
                                {OnControlEntry(IDC_NAME, EN_CHANGE, &SettingsDialog::OnNameChange),
                                 OnControlEntry(IDC_BOLD, BN_CLICKED, &SettingsDialog::OnBold)}};
    return &map;
  }
  void OnNameChange() { ++nameChanges; }
  void OnBold() { ++boldClicks; }

  // The lists are filled before the base class runs, because its initialisation shows the members
  // in the controls: index 0 and "Green" can only be selected once those lines exist.
  BOOL OnInitDialog() override {
    auto* kinds = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
    for (const char* k : {"Flow", "Data", "State"}) kinds->AddString(k);
    auto* colours = static_cast<CListBox*>(GetDlgItem(IDC_COLOURS));
    for (const char* c : {"Red", "Green", "Blue"}) colours->AddString(c);
    return CDialog::OnInitDialog();
  }

 protected:
  // One routine serves both directions, members to controls and back. Each DDV check stands
  // directly after the DDX of its value, so it judges the value just read and a refusal points to
  // the right control. The radio exchange is given the first button of the group and finds the
  // others from there.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_NAME, name);
    DDV_MaxChars(dx, name, 20);
    DDX_Text(dx, IDC_COUNT, count);
    DDV_MinMaxInt(dx, count, 1, 10);
    DDX_Check(dx, IDC_BOLD, bold);
    DDX_Radio(dx, IDC_SMALL, size);
    DDX_CBIndex(dx, IDC_KIND, kind);
    DDX_LBString(dx, IDC_COLOURS, colour);
  }
};

// Leads from the Qt dialog to its wrapper, and throws if there is none or if it is not a template
// dialog.
CDialog& Of(QDialog& d) {
  auto* wnd = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(&d));
  if (wnd == nullptr) throw std::runtime_error("not a template dialog");
  return *wnd;
}
// A missing control and a control of another class both give null from the cast and throw with the
// id, so a wrong template shows up by number.
template <class T>
T& Item(QDialog& d, int id) {
  auto* item = dynamic_cast<T*>(Of(d).GetDlgItem(id));
  if (item == nullptr) throw std::runtime_error("no control " + std::to_string(id));
  return *item;
}

class Dialog : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(FindModule("qtdialog_test"), nullptr); }
  void TearDown() override { ResetCommonDialogs(); }
  ScopedResourceHandle resources{FindModule("qtdialog_test")};
  ScopedService<ScriptedMessageBox> box;
};

}  // namespace

TEST_F(Dialog, ModalRunShowsTheValuesAndOkReadsBackWhatTheDriverSet) {
  SettingsDialog dlg;
  std::string caption, label, shownName, shownCount;
  // -1 is neither a check state nor a line index, so a driver that did not run is noticed.
  int shownBold = -1, shownKind = -1;
  bool mediumShown = false;
  SetDialogDriver([&](QDialog& d) {
    // Everything shown is read first, before the driver changes any control.
    caption = Of(d).GetWindowText();
    label = Item<CStatic>(d, IDC_LABEL).GetWindowText();
    shownName = Item<CEdit>(d, IDC_NAME).GetWindowText();
    shownCount = Item<CEdit>(d, IDC_COUNT).GetWindowText();
    shownBold = Item<CButton>(d, IDC_BOLD).GetCheck();
    // Control 1005 is the middle radio button, which stands for the member's starting value of 1.
    mediumShown = Item<CButton>(d, 1005).GetCheck() == BST_CHECKED;
    shownKind = Item<CComboBox>(d, IDC_KIND).GetCurSel();

    Item<CEdit>(d, IDC_NAME).SetWindowText("Sales process");
    // The spaces around the number are accepted, and the member becomes 7.
    Item<CEdit>(d, IDC_COUNT).SetWindowText(" 7 ");
    // The box starts checked, so one click clears it and bold goes from 1 to 0.
    Item<CButton>(d, IDC_BOLD).Click();
    Item<CButton>(d, IDC_LARGE).Click();
    // Indexes count from zero, so 2 is the third line: "State" here and "Blue" in the list below.
    Item<CComboBox>(d, IDC_KIND).Choose(2);
    Item<CListBox>(d, IDC_COLOURS).Choose(2);
    Item<CButton>(d, IDOK).Click();
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(caption, "Drawing Settings");  // "#320" is string 320
  EXPECT_EQ(label, "Name of the drawing:");
  EXPECT_EQ(shownName, "Plan");
  EXPECT_EQ(shownCount, "3");
  EXPECT_EQ(shownBold, BST_CHECKED);
  EXPECT_TRUE(mediumShown);
  EXPECT_EQ(shownKind, 0);

  EXPECT_EQ(dlg.name, "Sales process");
  EXPECT_EQ(dlg.count, 7);
  EXPECT_EQ(dlg.bold, 0);
  EXPECT_EQ(dlg.size, 2);
  EXPECT_EQ(dlg.kind, 2);
  EXPECT_EQ(dlg.colour, "Blue");
  // Valid values must pass without any message box.
  EXPECT_TRUE(box->Calls().empty());
  EXPECT_EQ(dlg.m_hWnd, nullptr);  // the window is gone after the run
}

// A label's mnemonic moves the focus to the control after it (statics
// between are passed over) and selects an edit's text; Alt of a letter no
// label marks does nothing.
TEST_F(Dialog, LabelMnemonicsFocusTheControlAfterTheLabel) {
  CDialog dlg(341);
  std::vector<int> focused;
  SetDialogDriver([&](QDialog& d) {
    d.activateWindow();
    // Focus goes only to an active window, so the keys have to wait for it. A failed ASSERT inside
    // the lambda leaves the driver only, not the test.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    Item<CEdit>(d, 1152).SetWindowText("name.txt");
    // Presses Alt with the letter, lets waiting events run so that the focus change is complete,
    // then records the focused control's id, or -1 if nothing with a wrapper has the focus.
    const auto focus = [&](Qt::Key key) {
      QTest::keyClick(&d, key, Qt::AltModifier);
      QApplication::processEvents();
      QWidget* w = QApplication::focusWidget();
      CWnd* wnd = w != nullptr ? CWnd::FromOwnWidget(w) : nullptr;
      focused.push_back(wnd != nullptr ? wnd->GetDlgCtrlID() : -1);
    };
    focus(Qt::Key_T);  // "List files of &type:" -> its combo
    focus(Qt::Key_F);  // "&Folders:" -> the folder list, past the empty static
    focus(Qt::Key_N);  // "File &name:" -> the name edit, its text selected
    auto* edit = qobject_cast<QLineEdit*>(Item<CEdit>(d, 1152).GetWidget());
    EXPECT_TRUE(edit != nullptr && edit->selectedText() == "name.txt");
    focus(Qt::Key_Q);  // no label: the focus stays
    Item<CButton>(d, IDCANCEL).Click();
  });
  dlg.DoModal();
  // The last id appears twice because Alt+Q matches no label and leaves the focus on the name
  // edit.
  EXPECT_EQ(focused, (std::vector<int>{1136, 1121, 1152, 1152}));
}

TEST_F(Dialog, CancelAndTheCloseBoxEndWithoutTakingTheValues) {
  for (const bool closeBox : {false, true}) {
    SCOPED_TRACE(closeBox ? "close box" : "Cancel button");
    SettingsDialog dlg;
    SetDialogDriver([&](QDialog& d) {
      // 9 would pass validation, so a count still at 3 shows that cancelling skipped the exchange
      // and not that the value was refused.
      Item<CEdit>(d, IDC_COUNT).SetWindowText("9");
      if (closeBox) {
        d.close();
      } else {
        Item<CButton>(d, IDCANCEL).Click();
      }
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.count, 3);
  }
}

TEST_F(Dialog, ValidationRefusesBadValuesWithTheLayersMessageAndKeepsTheDialogOpen) {
  struct Case {
    const char* name;
    int control;
    const char* bad;
    const char* message;
  };
  // The values lie close to the limits: 11 against a maximum of 10, and 21 letters against 20.
  // "7x" and the empty text fail earlier, when the number is read, and so give the other message.
  const Case cases[] = {
      {"integer above the maximum", IDC_COUNT, "11", "Please enter an integer between 1 and 10."},
      {"integer below the minimum", IDC_COUNT, "-4", "Please enter an integer between 1 and 10."},
      {"not an integer", IDC_COUNT, "7x", "Please enter an integer."},
      {"empty integer", IDC_COUNT, "", "Please enter an integer."},
      {"text too long", IDC_NAME, "abcdefghijklmnopqrstu",
       "Please enter no more than 20 characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a message box of its own, so the count of calls starts at zero every time.
    ScopedService<ScriptedMessageBox> boxes;
    boxes->Answer(IDOK);
    SettingsDialog dlg;
    bool openAfterRefusal = false;
    bool focusOnControl = false;
    SetDialogDriver([&](QDialog& d) {
      auto& edit = Item<CEdit>(d, c.control);
      // The edit's limit comes from DDV_MaxChars; lift it to type too much.
      edit.SetLimitText(0);
      edit.SetWindowText(c.bad);
      Item<CButton>(d, IDOK).Click();
      // Read between the two presses of OK: after the refusal the dialog must still be open, with
      // the focus on the control at fault.
      openAfterRefusal = d.isVisible();
      focusOnControl = d.focusWidget() == edit.GetWidget();
      // 10 is the upper limit itself and has to be accepted, which lets the second OK end the run.
      edit.SetWindowText(c.control == IDC_COUNT ? "10" : "short");
      Item<CButton>(d, IDOK).Click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(focusOnControl);
    ASSERT_EQ(boxes->Calls().size(), 1u);
    EXPECT_EQ(boxes->Calls()[0].text, c.message);
    EXPECT_EQ(boxes->Calls()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    // In the case of the long name the count was never edited and keeps its starting value of 3.
    EXPECT_EQ(dlg.count, c.control == IDC_COUNT ? 10 : 3);
  }
}

TEST_F(Dialog, MaxCharsLimitsTheEditWhenTheValuesAreShown) {
  SettingsDialog dlg;
  UINT limit = 0;
  SetDialogDriver([&](QDialog& d) {
    // The limit is already there when the dialog opens, because the exchange that shows the values
    // also passes through DDV_MaxChars.
    limit = Item<CEdit>(d, IDC_NAME).GetLimitText();
    Item<CButton>(d, IDCANCEL).Click();
  });
  dlg.DoModal();
  EXPECT_EQ(limit, 20u);
}

TEST_F(Dialog, NotificationsReachTheMapByIdAndCodeOnlyForTheirControl) {
  SettingsDialog dlg;
  int changesAtStart = -1;
  SetDialogDriver([&](QDialog& d) {
    // Taken after the dialog has been filled, so that changes made by the filling are left out of
    // the difference.
    changesAtStart = dlg.nameChanges;
    Item<CEdit>(d, IDC_NAME).SetWindowText("x");
    Item<CEdit>(d, IDC_COUNT).SetWindowText("4");  // another edit: not counted
    Item<CButton>(d, IDC_BOLD).Click();
    Item<CButton>(d, IDC_BOLD).Click();
    Item<CButton>(d, IDC_SMALL).Click();  // another button: not counted
    Item<CButton>(d, IDCANCEL).Click();
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.nameChanges - changesAtStart, 1);
  EXPECT_EQ(dlg.boldClicks, 2);
}

TEST_F(Dialog, EditTellsItsParentWhenTheFocusComesAndGoes) {
  // Adds two entries for the same control that differ only in their code, on top of the map it
  // inherits.
  struct FocusDialog : SettingsDialog {
    std::vector<std::string> heard;
    const MessageMap* GetMessageMap() const override {
      static const MessageMap map{SettingsDialog::GetMessageMap(),
                                  {OnControlEntry(IDC_NAME, EN_SETFOCUS, &FocusDialog::OnIn),
                                   OnControlEntry(IDC_NAME, EN_KILLFOCUS, &FocusDialog::OnOut)}};
      return &map;
    }
    void OnIn() { heard.push_back("in"); }
    void OnOut() { heard.push_back("out"); }
  } dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  // Creating the dialog may already have moved the focus, so anything heard up to now is dropped.
  dlg.heard.clear();
  CWnd* name = dlg.GetDlgItem(IDC_NAME);
  ASSERT_NE(name, nullptr);
  // The focus messages are sent directly, so the test does not depend on the window being active.
  name->SendMessage(WM_SETFOCUS);
  name->SendMessage(WM_KILLFOCUS);
  dlg.GetDlgItem(IDC_COUNT)->SendMessage(WM_SETFOCUS);  // another edit: not heard
  EXPECT_EQ(dlg.heard, (std::vector<std::string>{"in", "out"}));
  dlg.DestroyWindow();
}

TEST_F(Dialog, AutomaticRadioButtonsClearOnlyTheirOwnGroup) {
  SettingsDialog dlg;
  int small = -1, large = -1, after = -1;
  SetDialogDriver([&](QDialog& d) {
    // IDC_AFTER lies outside the group of the small and large buttons, so the clicks that follow
    // must leave it checked.
    Item<CButton>(d, IDC_AFTER).Click();
    Item<CButton>(d, IDC_SMALL).Click();
    // Checking the large button has to clear the small one, which was checked just before.
    Item<CButton>(d, IDC_LARGE).Click();
    Item<CButton>(d, IDC_LARGE).Click();  // a second click keeps it checked
    small = Item<CButton>(d, IDC_SMALL).GetCheck();
    large = Item<CButton>(d, IDC_LARGE).GetCheck();
    after = Item<CButton>(d, IDC_AFTER).GetCheck();
    Item<CButton>(d, IDCANCEL).Click();
  });
  dlg.DoModal();
  EXPECT_EQ(small, BST_UNCHECKED);
  EXPECT_EQ(large, BST_CHECKED);
  EXPECT_EQ(after, BST_CHECKED);
}

TEST_F(Dialog, ControlsArePlacedFromTheirDialogUnitRectangles) {
  SettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  // The arguments are left, top, width and height in dialog units, while the result holds edges in
  // pixels; hence the subtractions below. A horizontal unit is a quarter of the base width, so at
  // a base width of 6 the 50 units make 75 pixels.
  const RECT ok = dlg.MapDialogRect(36, 128, 50, 14);
  const QRect placed = dlg.GetDlgItem(IDOK)->GetWidget()->geometry();
  EXPECT_EQ(placed, QRect(ok.left, ok.top, ok.right - ok.left, ok.bottom - ok.top));
  const RECT client = dlg.MapDialogRect(0, 0, 200, 150);
  EXPECT_EQ(dlg.GetWidget()->size(), QSize(client.right, client.bottom));
  // The dialog units follow the template's font: 8 points make a base height
  // near 13 pixels and a base width near 6.
  const DialogUnits units = DialogBaseUnits(*dlg.Template());
  // Ranges and not exact numbers, since the fonts installed on a machine change the measured size
  // a little.
  EXPECT_GE(units.baseY, 10);
  EXPECT_LE(units.baseY, 18);
  EXPECT_GE(units.baseX, 4);
  EXPECT_LE(units.baseX, 9);
  dlg.DestroyWindow();
}

TEST_F(Dialog, ModelessDialogKeepsRunningAndEndDialogHidesIt) {
  SettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  dlg.GetWidget()->show();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.GetDlgItemText(IDC_NAME), "Plan");
  // 12 is above the maximum of 10, so the exchange is refused with one message box and UpdateData
  // answers FALSE.
  dlg.SetDlgItemText(IDC_COUNT, "12");
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  ASSERT_EQ(box->Calls().size(), 1u);
  dlg.SetDlgItemInt(IDC_COUNT, 6);
  BOOL ok = FALSE;
  // The flag tells a number that was read from a failure, which the returned value alone cannot
  // do.
  EXPECT_EQ(dlg.GetDlgItemInt(IDC_COUNT, &ok), 6u);
  EXPECT_TRUE(ok);
  // OK takes the value over, stores its id as the result and hides the window. It does not destroy
  // it, so the handle stays valid until DestroyWindow is called below.
  static_cast<CButton*>(dlg.GetDlgItem(IDOK))->Click();
  EXPECT_EQ(dlg.m_nModalResult, IDOK);
  EXPECT_EQ(dlg.count, 6);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(IsWindow(dlg.m_hWnd));
  dlg.DestroyWindow();
}

TEST_F(Dialog, MissingTemplateAnswersMinusOne) {
  // No template has this number, and DoModal reports that as -1, which no button id uses here.
  CDialog dlg(4242);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_FALSE(dlg.Create(4242));
}

// The template gives a drop-down combo the height of its open list; closed
// it is one line high and does not cover the list box below it.
TEST_F(Dialog, DropDownComboIsOneLineHighWithItsListExtentForTheDropDown) {
  SettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  CWnd* combo = dlg.GetDlgItem(IDC_KIND);
  CWnd* list = dlg.GetDlgItem(IDC_COLOURS);
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(list, nullptr);
  const QRect box = combo->GetWidget()->geometry();
  // Closed, the box must have the height Qt itself suggests for one line, not the template's
  // height.
  EXPECT_EQ(box.height(), combo->GetWidget()->sizeHint().height());
  EXPECT_LE(box.bottom(), list->GetWidget()->geometry().top())
      << "the closed box stays above the list";
  auto* q = qobject_cast<QComboBox*>(combo->GetWidget());
  ASSERT_NE(q, nullptr);
  // The template height is not lost: it decides how many lines the open list shows.
  EXPECT_GE(q->maxVisibleItems(), 2) << "the rest of the template height is the open list";
  dlg.DestroyWindow();
}

TEST_F(Dialog, ListAndComboKeepItemDataAndFindExactTexts) {
  SettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  auto* list = static_cast<CListBox*>(dlg.GetDlgItem(IDC_COLOURS));
  auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_KIND));
  // 0 means success here. The list has three lines, so index 3 just below is the first one past
  // the end and is refused.
  EXPECT_EQ(list->SetItemData(1, 0xDEADBEEF), 0);
  EXPECT_EQ(list->GetItemData(1), 0xDEADBEEFu);
  EXPECT_EQ(list->SetItemData(3, 1), LB_ERR);
  // The search ignores case but needs the whole text: "blue" finds "Blue", while the beginning
  // "Blu" finds nothing.
  EXPECT_EQ(list->FindStringExact(-1, "blue"), 2);
  EXPECT_EQ(list->FindStringExact(-1, "Blu"), LB_ERR);
  // The data is tied to "State" at index 2. Inserting a line at the front moves it to index 3,
  // where 77 has to be found again.
  EXPECT_EQ(combo->SetItemData(2, 77), 0);
  combo->InsertString(0, "First");
  EXPECT_EQ(combo->GetItemData(3), 77u);             // the data moves with its item
  // The search starts after index 0, passes the end and comes back to index 0, where it finds
  // "First".
  EXPECT_EQ(combo->FindStringExact(0, "first"), 0);  // the search wraps round
  // An index past the end is an error and also clears the selection, which is why -1 follows.
  EXPECT_EQ(combo->SetCurSel(9), CB_ERR);
  EXPECT_EQ(combo->GetCurSel(), -1);
  dlg.DestroyWindow();
}

namespace {
// A derived edit that takes the template's name edit over.
class UpperEdit : public CEdit {
 public:
  // Upper case exists only in what is read; the text in the widget stays as typed. Code that reads
  // through this method gets "ORDER ENTRY" for "order entry".
  std::string GetText() const override { return pm::cp1252::ToUpper(CEdit::GetText()); }
};
class SubclassingDialog : public SettingsDialog {
 public:
  UpperEdit edit;
  BOOL subclassed = FALSE;
  BOOL OnInitDialog() override {
    // The edit is taken over before the base class shows the values, so even the first exchange
    // goes through the new object.
    subclassed = edit.SubclassDlgItem(IDC_NAME, this);
    return SettingsDialog::OnInitDialog();
  }
};
}  // namespace

TEST_F(Dialog, SubclassedControlTakesTheTemplatesPlaceIdAndExchange) {
  SubclassingDialog dlg;
  QRect templatePlace, placed;
  bool found = false;
  SetDialogDriver([&](QDialog& d) {
    found = Of(d).GetDlgItem(IDC_NAME) == &dlg.edit;
    // This is the name edit's rectangle in the template, in dialog units; the object that replaces
    // it has to stand in exactly the same place.
    const RECT r = Of(d).MapDialogRect(90, 5, 100, 14);
    templatePlace = QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    placed = dlg.edit.GetWidget()->geometry();
    dlg.edit.SetWindowText("order entry");
    Item<CButton>(d, IDOK).Click();
  });
  // Read before the run, so any change reported while the dialog fills or the driver types counts
  // as proof.
  const int changesBefore = dlg.nameChanges;
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.subclassed);
  EXPECT_TRUE(found);
  EXPECT_EQ(placed, templatePlace);
  EXPECT_EQ(dlg.name, "ORDER ENTRY");         // exchanged through the new object
  EXPECT_GT(dlg.nameChanges, changesBefore);  // its notifications reach the dialog's map
  EXPECT_FALSE(dlg.edit.SubclassDlgItem(4242, &dlg));
}

TEST_F(Dialog, ControlMadeByCreateIsAChildWithItsIdAndPlace) {
  SettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  CListBox list;
  // The rectangle gives edges, so 10 to 110 and 20 to 80 become a widget 100 wide and 60 high.
  ASSERT_TRUE(list.Create(nullptr, 0x10000000 | LBS_SORT, RECT{10, 20, 110, 80}, &dlg, 2001));
  // The dialog must find this very object under its id, as it does for controls from the template.
  EXPECT_EQ(dlg.GetDlgItem(2001), &list);
  EXPECT_EQ(list.GetWidget()->geometry(), QRect(10, 20, 100, 60));
  list.AddString("b");
  list.AddString("a");
  std::string first;
  list.GetText(0, first);
  EXPECT_EQ(first, "a");                                      // LBS_SORT keeps the lines in order
  EXPECT_FALSE(list.Create(nullptr, 0, RECT{}, &dlg, 2002));  // already made
  list.DestroyWindow();
  dlg.DestroyWindow();
}

// A sorted list puts each line after the lines that do not sort after it,
// ignoring case, and answers where it went.
TEST_F(Dialog, SortedListPutsEqualLinesAfterTheOnesItHasIgnoringCase) {
  SettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  CListBox list;
  ASSERT_TRUE(list.Create(nullptr, 0x10000000 | LBS_SORT, RECT{10, 20, 110, 80}, &dlg, 2001));
  // Each number is the index expected at that moment, not the final one. "apple" goes to 1, behind
  // the equal "Apple". "Pear" goes to 4, behind "Apple", "apple", "banana" and "pear". The empty
  // text sorts before everything and goes to 0.
  const std::pair<const char*, int> added[] = {{"pear", 0},  {"Apple", 0}, {"banana", 1},
                                               {"apple", 1}, {"Pear", 4},  {"cherry", 3},
                                               {"b", 2},     {"zebra", 7}, {"", 0}};
  for (const auto& [text, at] : added) {
    SCOPED_TRACE(text);
    EXPECT_EQ(list.AddString(text), at);
  }
  std::vector<std::string> lines;
  for (int i = 0; i < list.GetCount(); ++i) {
    std::string line;
    list.GetText(i, line);
    lines.push_back(line);
  }
  // Equal texts keep the order in which they were added: "Apple" before "apple", "pear" before
  // "Pear".
  const std::vector<std::string> expected = {"",       "Apple", "apple", "b",    "banana",
                                             "cherry", "pear",  "Pear",  "zebra"};
  EXPECT_EQ(lines, expected);
  list.DestroyWindow();
  dlg.DestroyWindow();
}

// A static text shows "&" as the mark of its mnemonic, underlined, and
// "&&" as one "&"; with SS_NOPREFIX it shows the text as it is. The text
// read back is always the one set.
TEST_F(Dialog, StaticTextsTakeTheAmpersandAsTheMnemonicMark) {
  SettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  // The same "&Name :" stands in the first and last rows; only the style decides whether the sign
  // marks a letter or is shown. A single "&" at the very end marks nothing and disappears.
  const struct {
    const char* text;
    DWORD style;
    const char* shown;
    const char* underlined;  // the one character shown underlined, or ""
  } cases[] = {
      {"&Name :", 0, "Name :", "N"},
      {"Fonts && Colours", 0, "Fonts & Colours", ""},
      {"Save &As <file>", 0, "Save As <file>", "A"},
      {"Two  spaces\nnext line", 0, "Two  spaces\nnext line", ""},
      {"end &", 0, "end ", ""},
      {"&Name :", SS_NOPREFIX, "&Name :", ""},
  };
  // Every label gets an id of its own, counted up from here.
  UINT id = 2100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CStatic label;
    ASSERT_TRUE(label.Create(c.text, 0x50000000 | c.style, RECT{0, 0, 200, 40}, &dlg, id++));
    auto* widget = qobject_cast<QLabel*>(label.GetWidget());
    ASSERT_NE(widget, nullptr);
    QTextDocument shown;
    if (widget->textFormat() == Qt::RichText) {
      shown.setHtml(widget->text());
    } else {
      shown.setPlainText(widget->text());
    }
    EXPECT_EQ(shown.toPlainText().toStdString(), c.shown);
    std::string underlined;
    // A fragment is a run of characters in one format, so an underlined letter is a fragment of
    // its own. Collecting over all blocks also covers texts with a line break.
    for (QTextBlock b = shown.begin(); b.isValid(); b = b.next()) {
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().fontUnderline()) {
          underlined += it.fragment().text().toStdString();
        }
      }
    }
    EXPECT_EQ(underlined, c.underlined);
    EXPECT_EQ(label.GetWindowText(), c.text);
    // A later text has to come back unchanged as well, with its mark included.
    label.SetWindowText("&Kind");
    EXPECT_EQ(label.GetWindowText(), "&Kind");
    label.DestroyWindow();
  }
  dlg.DestroyWindow();
}

TEST_F(Dialog, MultipleSelectionListSelectsRangesAndReportsItsSelectedLines) {
  SettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  CListBox list;
  ASSERT_TRUE(list.Create(nullptr, 0x10000000 | LBS_EXTENDEDSEL, RECT{0, 0, 100, 80}, &dlg, 2004));
  for (const char* t : {"a", "b", "c", "d"}) list.AddString(t);
  // The low word holds the first line and the high word the last. Both ends belong to the range,
  // so 0 to 3 selects four lines.
  EXPECT_EQ(list.SendMessage(LB_SELITEMRANGE, TRUE, MAKELONG(0, 3)), 0);
  EXPECT_EQ(list.GetSelCount(), 4);
  EXPECT_EQ(list.SetSel(1, FALSE), 0);
  int items[8] = {};
  ASSERT_EQ(list.GetSelItems(8, items), 3);
  EXPECT_EQ(items[0], 0);
  EXPECT_EQ(items[1], 2);
  EXPECT_EQ(items[2], 3);
  EXPECT_EQ(list.GetSelItems(1, items), 1) << "no more than the room";
  EXPECT_EQ(list.GetSel(1), 0);
  EXPECT_GT(list.SendMessage(LB_GETSEL, 2), 0);
  EXPECT_EQ(list.GetSel(9), LB_ERR);
  list.SelItemRange(FALSE, 3, 0);  // either order
  EXPECT_EQ(list.SendMessage(LB_GETSELCOUNT), 0);
  // As a line number, -1 stands for all lines, so the emptied selection is back at four.
  EXPECT_EQ(list.SendMessage(LB_SETSEL, TRUE, -1), 0);
  EXPECT_EQ(list.GetSelCount(), 4);
  // A single-selection list has none of these.
  CListBox single;
  ASSERT_TRUE(single.Create(nullptr, 0x10000000, RECT{0, 0, 100, 80}, &dlg, 2005));
  single.AddString("x");
  EXPECT_EQ(single.GetSelCount(), LB_ERR);
  EXPECT_EQ(single.SelItemRange(TRUE, 0, 0), LB_ERR);
  single.DestroyWindow();
  list.DestroyWindow();
  dlg.DestroyWindow();
}

namespace {
// Lines as tall as 16 plus their data; each drawn in a colour of its data.
class SwatchList : public CListBox {
 public:
  // Holds copies, so the tests can read them after the drawing call has returned.
  std::vector<DRAWITEMSTRUCT> drawn;
  std::vector<UINT> measured;
  // Lines with data 4 and 8 become 20 and 24 pixels high, so each height tells which line was
  // measured.
  void MeasureItem(MEASUREITEMSTRUCT* item) override {
    measured.push_back(item->itemID);
    item->itemHeight = 16 + static_cast<UINT>(item->itemData);
  }
  void DrawItem(DRAWITEMSTRUCT* item) override {
    drawn.push_back(*item);
    const COLORREF colour = (item->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(255, 0, 0);
    // Each call makes a brush of its own and deletes it after the fill; without that, every
    // repaint would leave another one behind.
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject(brush);
  }
};
}  // namespace

TEST_F(Dialog, OwnerDrawnListMeasuresEachLineAndDrawsItThroughDrawItem) {
  SettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  SwatchList list;
  ASSERT_TRUE(
      list.Create(nullptr, 0x10000000 | LBS_OWNERDRAWVARIABLE, RECT{0, 0, 120, 100}, &dlg, 2003));
  // Without LBS_HASSTRINGS the value given as text is the line's data only
  // (these small numbers would crash any attempt to read them).
  list.AddString(reinterpret_cast<LPCSTR>(std::uintptr_t{4}));
  list.AddString(reinterpret_cast<LPCSTR>(std::uintptr_t{8}));
  EXPECT_EQ(list.GetItemData(1), 8u);
  list.SetCurSel(1);
  dlg.GetWidget()->show();
  // grab renders the widget into an image, which makes the list draw its lines through DrawItem.
  const QImage shot = list.GetWidget()->grab().toImage();
  ASSERT_GE(list.drawn.size(), 2u);
  // A line may be drawn more than once. Later entries replace earlier ones in the map, so the last
  // state of each line is what is checked.
  std::map<UINT, DRAWITEMSTRUCT> last;
  for (const auto& d : list.drawn) last[d.itemID] = d;
  EXPECT_EQ(last[0].rcItem.bottom - last[0].rcItem.top, 20);
  EXPECT_EQ(last[1].rcItem.bottom - last[1].rcItem.top, 24);
  EXPECT_EQ(last[1].itemData, 8u);
  EXPECT_EQ(last[0].CtlID, 2003u);
  EXPECT_EQ(last[0].CtlType, ODT_LISTBOX);
  EXPECT_FALSE(last[0].itemState & ODS_SELECTED);
  EXPECT_TRUE(last[1].itemState & ODS_SELECTED);
  EXPECT_NE(std::find(list.measured.begin(), list.measured.end(), 1u), list.measured.end());
  // What DrawItem painted is what the list shows: red line, then blue.
  const QPoint origin = list.GetWidget()
                            ->findChild<QWidget*>("qt_scrollarea_viewport")
                            ->mapTo(list.GetWidget(), QPoint(0, 0));
  // On a scaled display the image has more pixels than the widget has units, so the points are
  // multiplied by the ratio.
  const qreal scale = shot.devicePixelRatio();
  // The first line covers heights 0 to 20 and the second 20 to 44, so 10 and 30 fall well inside
  // each.
  EXPECT_EQ(shot.pixelColor(QPoint(origin.x() + 5, origin.y() + 10) * scale), QColor(255, 0, 0));
  EXPECT_EQ(shot.pixelColor(QPoint(origin.x() + 5, origin.y() + 30) * scale), QColor(0, 0, 255));
  list.DestroyWindow();
  dlg.DestroyWindow();
}

TEST_F(Dialog, PictureControlShowsTheBitmapOfItsNumberAndNothingWithoutOne) {
  SettingsDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  auto* picture = dynamic_cast<CStatic*>(dlg.GetDlgItem(1012));
  auto* missing = dynamic_cast<CStatic*>(dlg.GetDlgItem(1013));
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(missing, nullptr);
  // Both controls come from the template; they differ in whether a bitmap exists for their number.
  EXPECT_TRUE(picture->HasPicture());
  EXPECT_FALSE(missing->HasPicture());
  EXPECT_EQ(missing->GetWindowText(), "");  // "#331" is a picture number, never shown as text
  dlg.DestroyWindow();
}

namespace {
class ScrollDialog : public SettingsDialog {
 public:
  std::vector<WPARAM> scrolls;
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{SettingsDialog::GetMessageMap(),
                                {OnMessageEntry(WM_VSCROLL, &ScrollDialog::OnVScroll)}};
    return &map;
  }
  // Keeps the whole wParam, which packs the scroll code in the low word and the position in the
  // high word.
  LRESULT OnVScroll(WPARAM w, LPARAM) {
    scrolls.push_back(w);
    return 0;
  }
};
}  // namespace

namespace {
// A dialog with a handler of its own for WM_USER + 1, the number the
// default dialog handling knows as DM_SETDEFID.
class UserMessageDialog : public SettingsDialog {
 public:
  std::vector<WPARAM> seen;
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{SettingsDialog::GetMessageMap(),
                                {OnMessageEntry(WM_USER + 1, &UserMessageDialog::OnUser)}};
    return &map;
  }
  // 7 differs from the TRUE of the default handling, so the answer shows which of the two replied.
  LRESULT OnUser(WPARAM w, LPARAM) {
    seen.push_back(w);
    return 7;
  }
};
}  // namespace

TEST_F(Dialog, OwnMessageMapHandlerComesBeforeTheDefaultDialogHandling) {
  UserMessageDialog own;
  ASSERT_TRUE(own.Create(IDD_SETTINGS));
  EXPECT_EQ(own.SendMessage(WM_USER + 1, 42, 0), 7);
  EXPECT_EQ(own.seen, std::vector<WPARAM>{42});
  own.DestroyWindow();
  SettingsDialog plain;
  ASSERT_TRUE(plain.Create(IDD_SETTINGS));
  // The same message sent to a dialog without that entry has to reach the default handling, which
  // answers TRUE.
  EXPECT_EQ(plain.SendMessage(DM_SETDEFID, IDOK, 0), TRUE);  // still the default handling
  plain.DestroyWindow();
}

TEST_F(Dialog, UpDownStepsItsBuddyWithinTheRangeAndTellsTheParent) {
  struct Case {
    const char* name;
    int lower, upper, start;
    std::vector<int> steps;
    int want;
  };
  // With a range of 100 to 0 the upper value is the smaller number, so a step up from 50 gives 49.
  // Three steps up from 9 stop at 10, and three down from 2 stop at 1.
  const Case cases[] = {
      {"up counts towards the upper value", 0, 10, 3, {+1, +1}, 5},
      {"the default range runs backwards", 100, 0, 50, {+1}, 49},
      {"stops at the end without wrapping", 1, 10, 9, {+1, +1, +1}, 10},
      {"down stops at the lower value", 1, 10, 2, {-1, -1, -1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    auto* spin = dynamic_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1014));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->GetBuddy(), dlg.GetDlgItem(IDC_COUNT));  // the control before it
    spin->SetRange(c.lower, c.upper);
    spin->SetPos(c.start);
    for (int s : c.steps) spin->Step(s);
    EXPECT_EQ(spin->GetPos(), c.want);
    // The position must also appear as text in the buddy, not only inside the spin control.
    EXPECT_EQ(dlg.GetDlgItemText(IDC_COUNT), std::to_string(c.want));
    dlg.DestroyWindow();
  }
  // The position typed into the buddy is the position; each move is told.
  ScrollDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
  auto* spin = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(1014));
  spin->SetRange(0, 20);
  // The text is changed behind the spin control's back; the step has to start from this 7 and
  // reach 8.
  dlg.SetDlgItemText(IDC_COUNT, "7");
  spin->Step(+1);
  EXPECT_EQ(spin->GetPos(), 8);
  spin->SetPos(20);
  spin->Step(+1);  // at the end: no move, no message
  // A single entry shows that neither SetPos nor the step blocked at 20 sent a message.
  EXPECT_EQ(dlg.scrolls, (std::vector<WPARAM>{MAKEWPARAM(SB_THUMBPOSITION, 8)}));
  dlg.DestroyWindow();
}

namespace {
// An owner that hears the modal loop's idle notices: the first starts a
// timer (one event later), the second ends the dialog.
class IdleOwner : public CDialog {
 public:
  IdleOwner() : CDialog(IDD_SETTINGS) {}
  // Not owned. It has to be set before the modal run, since the second notice may use it.
  CDialog* modal = nullptr;
  std::vector<LPARAM> notices;
  std::vector<qint64> times;
  QElapsedTimer clock;
  bool fired = false;
  // Takes the idle notice for itself and passes everything else to the base class. wParam says
  // that a dialog box is idle, and lParam carries that dialog's handle.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_ENTERIDLE) return CDialog::WindowProc(message, wParam, lParam);
    EXPECT_EQ(wParam, static_cast<WPARAM>(MSGF_DIALOGBOX));
    notices.push_back(lParam);
    times.push_back(clock.elapsed());
    // Only the first notice starts the timer. Notices that come before it has fired are merely
    // recorded; the first one after it ends the dialog.
    if (notices.size() == 1) {
      // Long work lets waiting events through; the notice does not come again meanwhile.
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(PumpWaitingMessages());
      QTimer::singleShot(60, [this] { fired = true; });
    } else if (fired) {
      modal->EndDialog(IDOK);
    }
    return 0;
  }
};
}  // namespace

TEST_F(Dialog, ModalLoopTellsItsOwnerOncePerIdleSpell) {
  IdleOwner owner;
  ASSERT_TRUE(owner.Create(IDD_SETTINGS));
  CDialog modal(IDD_SETTINGS, &owner);
  owner.modal = &modal;
  owner.clock.start();
  // A loop that never notices would block: a guard cancels it.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] { modal.EndDialog(IDCANCEL); });
  guard.start(3000);
  // The driver lets the dialog's loop run as a user's would.
  HWND dialog = nullptr;
  SetDialogDriver([&](QDialog& d) {
    dialog = modal.m_hWnd;
    QEventLoop loop;
    QObject::connect(&d, &QDialog::finished, &loop, &QEventLoop::quit);
    // Waits until the dialog reports that it has finished. A dialog that is already hidden has
    // ended, and waiting for its signal then would block for good.
    if (d.isVisible()) loop.exec();
  });
  EXPECT_EQ(modal.DoModal(), IDOK);
  ASSERT_GE(owner.notices.size(), 2u);
  // The handle was saved by the driver, because the dialog's window is gone once DoModal returns.
  EXPECT_EQ(owner.notices[0], reinterpret_cast<LPARAM>(dialog));
  // Asleep while nothing happens: a few notices in 60 ms, not a spin.
  EXPECT_LT(owner.notices.size(), 20u);
  // The timer runs for 60 ms; 50 leaves some room for the clock.
  EXPECT_GE(owner.times.back() - owner.times[0], 50);
  owner.DestroyWindow();
}

namespace {
// Counts the idle notices it hears; ends `ends` at the first.
class NoticeCounter : public CDialog {
 public:
  NoticeCounter() : CDialog(IDD_SETTINGS) {}
  int notices = 0;
  // Left null for the owner that only counts.
  CDialog* ends = nullptr;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_ENTERIDLE) return CDialog::WindowProc(message, wParam, lParam);
    ++notices;
    if (ends != nullptr) ends->EndDialog(IDOK);
    return 0;
  }
};
}  // namespace

TEST_F(Dialog, OnlyTheInnermostModalLoopTellsItsOwner) {
  NoticeCounter outerOwner, innerOwner;
  ASSERT_TRUE(outerOwner.Create(IDD_SETTINGS));
  ASSERT_TRUE(innerOwner.Create(IDD_SETTINGS));
  CDialog outer(IDD_SETTINGS, &outerOwner);
  CDialog inner(IDD_SETTINGS, &innerOwner);
  innerOwner.ends = &inner;
  int outerBeforeInner = -1, outerAfterInner = -1;
  SetDialogDriver([&](QDialog& d) {
    // The driver is entered again for the inner dialog while the outer call is still running, so
    // it first finds out which of the two it was given.
    if (&d == outer.Dialog()) {
      outerBeforeInner = outerOwner.notices;
      // The outer owner's count is read directly before and after this call, so any notice it got
      // during the inner run would show as a difference.
      inner.DoModal();  // runs until its owner's first notice ends it
      outerAfterInner = outerOwner.notices;
      outer.EndDialog(IDOK);
      return;
    }
    QEventLoop loop;
    QObject::connect(&d, &QDialog::finished, &loop, &QEventLoop::quit);
    if (d.isVisible()) loop.exec();
  });
  EXPECT_EQ(outer.DoModal(), IDOK);
  // The first notice ends the inner dialog, so a second one must not follow.
  EXPECT_EQ(innerOwner.notices, 1);
  EXPECT_EQ(outerAfterInner, outerBeforeInner);
  outerOwner.DestroyWindow();
  innerOwner.DestroyWindow();
}
