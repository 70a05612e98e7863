// Controls beyond the dialog basics: multi-line edits, owner-drawn and
// bitmap buttons, owner-drawn combo boxes, tabs and the date-time picker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/core/module.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_datetimectrl.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_tabctrl.h"

using namespace pm::platform::ui;

namespace {

// The parent: paints owner-drawn items in a colour of their state, and
// records notifications; can refuse a tab change.
class Parent : public CWnd {
 public:
  // Copies, so the ids, states and rectangles can be read after the message is over; hDC in a copy
  // is good only while WM_DRAWITEM is being handled.
  std::vector<DRAWITEMSTRUCT> drawn;
  // Notification codes in order of arrival, so a test can compare the whole sequence and not only
  // the last one.
  std::vector<UINT> codes;
  std::vector<SYSTEMTIME> times;
  std::vector<DWORD> timeFlags;
  bool refuseTab = false;
  // Compared with the position before the step, so 8 refuses a step away from 8, not one that
  // would land there.
  int refuseSpinAt = -1;  // position at which a spin step is refused
  int spinStep = 0;       // a step the parent puts in place of the spin's; 0: none
  std::vector<std::pair<int, int>> spinAsked;  // (position, step) of each UDN_DELTAPOS
  // Starts at -2 because -1 is a real answer of GetCurSel (no tab chosen); -2 therefore means the
  // tab was not asked.
  int tabSeenDuringChanging = -2;
  // Not owned. The tab test points it at a local control and must clear it before that control
  // goes out of scope.
  CTabCtrl* tab = nullptr;

  // Built once and shared by all parents. Naming the map of CWnd as its base keeps the messages
  // without an entry here going to the base class.
  const MessageMap* GetMessageMap() const override {
    static const MessageMap map{CWnd::GetMessageMap(),
                                {OnMessageEntry(WM_DRAWITEM, &Parent::OnDrawItem)}};
    return &map;
  }
  // Records the request first, then fills the whole item: blue when selected, red otherwise. The
  // button test reads these two colours back from the screen image, so they must stay in step with
  // it.
  LRESULT OnDrawItem(WPARAM, LPARAM lParam) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    drawn.push_back(*d);
    const COLORREF colour = (d->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(255, 0, 0);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(d->hDC, &d->rcItem, brush);
    // The brush is made anew for each draw message, so it has to be released here or every repaint
    // would leave one behind.
    DeleteObject(brush);
    return TRUE;
  }
  std::vector<std::pair<UINT, WORD>> commands;  // (control id, code) of WM_COMMAND
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The control's handle comes in lParam and is zero for menu and accelerator commands, which
    // are left out. The low word is the id and the high word the code: wParam 0x00050051 is
    // recorded as (81, 5).
    if (lParam != 0) commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
    return TRUE;
  }
  // Reports each notification as handled and gives the real answer through result. Zero, which
  // permits the action, is set first, so a code without a branch below is allowed.
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    auto* h = reinterpret_cast<NMHDR*>(lParam);
    codes.push_back(h->code);
    *result = 0;
    if (h->code == TCN_SELCHANGING) {
      // Reads the selection from inside the notification, which is the only moment that shows
      // whether the control asks before it switches.
      tabSeenDuringChanging = tab ? tab->GetCurSel() : -2;
      *result = refuseTab ? TRUE : FALSE;
    }
    if (h->code == UDN_DELTAPOS) {
      auto* u = reinterpret_cast<NMUPDOWN*>(lParam);
      // Recorded before the step is replaced, so spinAsked holds what the control proposed: at 5
      // with spinStep 3 it gets (5, 1) although the position then becomes 8.
      spinAsked.emplace_back(u->iPos, u->iDelta);
      if (spinStep != 0) u->iDelta = spinStep;
      *result = u->iPos == refuseSpinAt ? 1 : 0;
    }
    if (h->code == DTN_DATETIMECHANGE) {
      auto* c = reinterpret_cast<NMDATETIMECHANGE*>(lParam);
      // Time and flags are appended together, so the same index in both vectors belongs to one
      // notification. With GDT_NONE the time carries no meaning.
      times.push_back(c->st);
      timeFlags.push_back(c->dwFlags);
    }
    return TRUE;
  }
};

// Gives each test a new application object and a 320 by 240 parent window for its controls.
// Members are destroyed in reverse order, so parent_ goes before app_.
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the first widget, since Qt cannot make a QWidget without an application object.
    // A failed ASSERT here also keeps the test body from running.
    ASSERT_TRUE(app_.InitApplication());
    auto* widget = new QWidget();
    widget->resize(320, 240);
    ASSERT_TRUE(parent_.Attach(widget));
  }
  // Runs after the test body has returned, so the local controls are already gone when the parent
  // window is destroyed and the window state is reset.
  void TearDown() override {
    parent_.DestroyWindow();
    ResetWindowState();
  }
  CWinApp app_{"Controls Test"};
  Parent parent_;
};

constexpr DWORD kVisible = 0x10000000;

TEST_F(ControlsTest, MultiLineEditShowsCrLfLinesAndCountsBothCharacters) {
  CEdit edit;
  ASSERT_TRUE(edit.Create("", kVisible | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL,
                          RECT{0, 0, 200, 100}, &parent_, 38004));
  // The cast further down, which inserts text directly, relies on this being the widget's real
  // type.
  ASSERT_NE(qobject_cast<QPlainTextEdit*>(edit.GetWidget()), nullptr);
  // Offsets here: "Version 4" takes 0 to 8, CR is 9, LF is 10, and "Build" runs from 11 up to but
  // not including 16.
  edit.SetWindowText("Version 4\r\nBuild 12\r\nLast");
  EXPECT_EQ(edit.GetWindowText(), "Version 4\r\nBuild 12\r\nLast");
  EXPECT_EQ(edit.GetLineCount(), 3);
  // "Build" starts at 11 when the line break counts two.
  edit.SetSel(11, 16);
  int start = 0, end = 0;
  // The answer must use the same two-character count as SetSel; counting each break once would
  // give 10 and 15.
  edit.GetSel(start, end);
  EXPECT_EQ(start, 11);
  EXPECT_EQ(end, 16);
  edit.ReplaceSel("Patch");
  EXPECT_EQ(edit.GetWindowText(), "Version 4\r\nPatch 12\r\nLast");
  edit.SetSel(-1, 0);
  // The text is already 25 characters long at this point, so the check below asks for more than
  // refusing new input: the whole text must be down to 12 after the insertion.
  edit.SetLimitText(12);
  edit.SetSel(-1, -1);
  // Goes to the Qt widget directly, past the methods of CEdit, to stand for input from the user.
  static_cast<QPlainTextEdit*>(edit.GetWidget())->insertPlainText("typed beyond the limit");
  EXPECT_LE(edit.GetWindowText().size(), 12u);  // the user's typing is cut at the limit
  edit.DestroyWindow();

  CEdit line;
  ASSERT_TRUE(line.Create("one", kVisible, RECT{0, 0, 100, 20}, &parent_, 2));
  EXPECT_FALSE(line.IsMultiLine());
  EXPECT_EQ(line.GetLineCount(), 1);
  line.DestroyWindow();
}

TEST_F(ControlsTest, EditTextSetByTheProgramTellsEnChangeOnlyForOneLineEdits) {
  struct Case {
    const char* name;
    DWORD style;
    bool told;
  };
  for (const Case& c : {Case{"one line", 0, true}, Case{"multi-line", ES_MULTILINE, false}}) {
    SCOPED_TRACE(c.name);
    CEdit edit;
    ASSERT_TRUE(edit.Create("", kVisible | c.style, RECT{0, 0, 200, 60}, &parent_, 38005));
    // Drops whatever creating the control reported, so that only the SetText below is counted.
    parent_.commands.clear();
    edit.SetText("Set by the program");
    const auto told = std::count(parent_.commands.begin(), parent_.commands.end(),
                                 std::pair<UINT, WORD>{38005, EN_CHANGE});
    // Compares whether the parent was told, not how often; a one-line edit may send more than one
    // EN_CHANGE.
    EXPECT_EQ(told > 0, c.told);
    // Typing is a change in both.
    parent_.commands.clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // sendEvent delivers at once and needs no keyboard focus, so the notification has arrived by
    // the time the next check runs.
    QApplication::sendEvent(edit.GetWidget(), &key);
    EXPECT_GT(std::count(parent_.commands.begin(), parent_.commands.end(),
                         std::pair<UINT, WORD>{38005, EN_CHANGE}),
              0);
    edit.DestroyWindow();
  }
}

// A number edit takes typed digits only; the program may still set any text.
TEST_F(ControlsTest, NumberEditRefusesTypedLetters) {
  CEdit edit;
  ASSERT_TRUE(edit.Create("", kVisible | ES_NUMBER, RECT{0, 0, 80, 20}, &parent_, 38006));
  // Keys 1, f, 2 and minus are pressed in turn. Only the digits stay, which leaves "12"; a sign is
  // refused as well as a letter.
  for (const auto& [key, text] : {std::pair{Qt::Key_1, "1"}, std::pair{Qt::Key_F, "f"},
                                  std::pair{Qt::Key_2, "2"}, std::pair{Qt::Key_Minus, "-"}}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(edit.GetWidget(), &press);
  }
  EXPECT_EQ(edit.GetWindowText(), "12");
  edit.SetText("x");
  EXPECT_EQ(edit.GetWindowText(), "x");
  edit.DestroyWindow();
}

// A control reached through a plain window pointer takes and answers its
// text through the text messages: a static and an edit show it.
TEST_F(ControlsTest, WindowTextThroughAPlainWindowPointerReachesTheControl) {
  CStatic label;
  ASSERT_TRUE(label.Create("Name:", kVisible, RECT{0, 0, 200, 20}, &parent_, 38006));
  CEdit edit;
  ASSERT_TRUE(edit.Create("", kVisible, RECT{0, 30, 200, 50}, &parent_, 38007));
  // The casts hide the control's own type, so the text is set and read through CWnd alone, then
  // read again through the window handle. GetText after the loop confirms that the controls
  // themselves hold it.
  for (CWnd* w : {static_cast<CWnd*>(&label), static_cast<CWnd*>(&edit)}) {
    w->SetWindowText("Order handling");
    EXPECT_EQ(w->GetWindowText(), "Order handling");
    char shown[64] = {};
    ::GetWindowText(w->m_hWnd, shown, sizeof shown);
    EXPECT_STREQ(shown, "Order handling");
  }
  EXPECT_EQ(label.GetText(), "Order handling");
  EXPECT_EQ(edit.GetText(), "Order handling");
  label.DestroyWindow();
  edit.DestroyWindow();
}

TEST_F(ControlsTest, OwnerDrawnButtonIsDrawnThroughItsParentWithItsPressedState) {
  CButton button;
  ASSERT_TRUE(button.Create("Go", kVisible | BS_OWNERDRAW, RECT{10, 10, 70, 40}, &parent_, 77));
  parent_.GetWidget()->show();
  // grab paints the widget before it returns, so the parent has been sent WM_DRAWITEM when the
  // next line looks at drawn.
  QImage shot = button.GetWidget()->grab().toImage();
  ASSERT_FALSE(parent_.drawn.empty());
  EXPECT_EQ(parent_.drawn.back().CtlType, ODT_BUTTON);
  EXPECT_EQ(parent_.drawn.back().CtlID, 77u);
  // The rectangle is in the button's own coordinates: 70 - 10 = 60, not the 70 given in the
  // parent's.
  EXPECT_EQ(parent_.drawn.back().rcItem.right, 60);
  EXPECT_FALSE(parent_.drawn.back().itemState & ODS_SELECTED);
  // The image is in device pixels, so the point is scaled: at a ratio of 2 it is read at (10, 10).
  EXPECT_EQ(shot.pixelColor(QPoint(5, 5) * shot.devicePixelRatio()), QColor(255, 0, 0));
  // setDown gives the pressed look without a click, so the test sees the state change alone.
  static_cast<QPushButton*>(button.GetWidget())->setDown(true);
  shot = button.GetWidget()->grab().toImage();
  EXPECT_TRUE(parent_.drawn.back().itemState & ODS_SELECTED);
  EXPECT_EQ(shot.pixelColor(QPoint(5, 5) * shot.devicePixelRatio()), QColor(0, 0, 255));
  button.DestroyWindow();
}

TEST_F(ControlsTest, BitmapButtonShowsTheBitmapOfItsStateAndSizesToIt) {
  CBitmapButton button;
  ASSERT_TRUE(button.Create("", kVisible | BS_OWNERDRAW, RECT{0, 0, 50, 50}, &parent_, 78));
  // A failed load must leave the up slot empty, and painting the button in that state must still
  // work.
  EXPECT_FALSE(button.LoadBitmaps("NO SUCH BITMAP"));
  EXPECT_EQ(button.GetBitmap(0), nullptr);
  parent_.GetWidget()->show();
  (void)button.GetWidget()->grab();  // nothing to draw, nothing goes wrong
  {
    // Bitmaps are looked up in the test module only inside these braces. The loaded pictures are
    // used after them, so the button must not need the module to be current any more.
    pm::platform::ScopedResourceHandle resources{pm::platform::FindModule("qtdialog_test")};
    ASSERT_TRUE(button.LoadBitmaps("GOU", "GOD"));
  }
  EXPECT_EQ(button.GetBitmap(2), nullptr);  // no focus picture: the up one shows
  // An index beyond the picture slots answers null, as an empty slot does.
  EXPECT_EQ(button.GetBitmap(7), nullptr);
  // The button was created 50 by 50; only this call brings it to the size of the up bitmap.
  button.SizeToContent();
  EXPECT_EQ(button.GetWidget()->size(), QSize(64, 15));
  const QImage up = ImageFromBitmap(button.GetBitmap(0));
  const QImage down = ImageFromBitmap(button.GetBitmap(1));
  auto shown = [&] {
    // Grabs anew on each call, so it shows the current state. Scaling back to 64 by 15 makes pixel
    // (20, 7) the same spot as in the bitmap at any screen ratio, and RGB32 leaves out alpha
    // differences.
    const QImage shot = button.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return shot.scaled(64, 15);
  };
  // Makes sure the sampled pixel tells the two pictures apart; if they were equal there, the
  // checks below would pass with the wrong picture.
  ASSERT_NE(up.pixel(20, 7), down.pixel(20, 7));
  EXPECT_EQ(shown().pixel(20, 7), up.pixel(20, 7));
  static_cast<QPushButton*>(button.GetWidget())->setDown(true);
  EXPECT_EQ(shown().pixel(20, 7), down.pixel(20, 7));
  EXPECT_TRUE(parent_.drawn.empty());  // a bitmap button draws itself
  button.DestroyWindow();
}

TEST_F(ControlsTest, OwnerDrawnComboDrawsItsLinesAndSelectionFieldWithTheirData) {
  CComboBox combo;
  ASSERT_TRUE(combo.Create(nullptr, kVisible | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                           RECT{0, 0, 150, 24}, &parent_, 90));
  // Without CBS_HASSTRINGS the text given is the line's data.
  combo.AddString(reinterpret_cast<LPCSTR>(std::uintptr_t{11}));
  // 22 is a number in the form of a pointer and does not point to text, so the combo must store it
  // without reading through it.
  combo.AddString(reinterpret_cast<LPCSTR>(std::uintptr_t{22}));
  EXPECT_EQ(combo.GetItemData(1), 22u);
  parent_.GetWidget()->show();
  combo.SetCurSel(-1);
  // Cleared after the selection changes, so that what is found afterwards comes from the grab.
  parent_.drawn.clear();
  (void)combo.GetWidget()->grab();
  ASSERT_FALSE(parent_.drawn.empty());
  EXPECT_EQ(parent_.drawn.back().CtlType, ODT_COMBOBOX);
  // itemID is unsigned, so -1 arrives as 4294967295 and is cast back for the comparison.
  EXPECT_EQ(static_cast<int>(parent_.drawn.back().itemID), -1);  // nothing chosen
  EXPECT_TRUE(parent_.drawn.back().itemState & ODS_COMBOBOXEDIT);
  combo.SetCurSel(1);
  parent_.drawn.clear();
  (void)combo.GetWidget()->grab();
  ASSERT_FALSE(parent_.drawn.empty());
  EXPECT_EQ(parent_.drawn.back().itemID, 1u);
  EXPECT_EQ(parent_.drawn.back().itemData, 22u);
  combo.DestroyWindow();
}

TEST_F(ControlsTest, BitmapButtonAutoLoadsThePicturesNamedByItsCaption) {
  CButton plain;
  // The button that AutoLoad finds by its id; its caption "GO" is the stem to which the letters U,
  // D and F are added for the picture names.
  ASSERT_TRUE(plain.Create("GO", kVisible, RECT{0, 0, 20, 20}, &parent_, 79));
  CBitmapButton button;
  {
    pm::platform::ScopedResourceHandle resources{pm::platform::FindModule("qtdialog_test")};
    ASSERT_TRUE(button.AutoLoad(79, &parent_));
  }
  // The id now leads to the bitmap button: AutoLoad took over the existing window instead of
  // making a second one.
  EXPECT_EQ(parent_.GetDlgItem(79), &button);
  EXPECT_NE(button.GetBitmap(0), nullptr);  // GOU
  EXPECT_NE(button.GetBitmap(1), nullptr);  // GOD
  EXPECT_EQ(button.GetBitmap(2), nullptr);  // no GOF: none
  // No SizeToContent here: AutoLoad itself changes the size from 20 by 20.
  EXPECT_EQ(button.GetWidget()->size(), QSize(64, 15));
  CBitmapButton missing;
  EXPECT_FALSE(missing.AutoLoad(4242, &parent_));
  button.DestroyWindow();
}

TEST_F(ControlsTest, SpinAsksItsParentBeforeEachStepWhichMayRefuseOrChangeIt) {
  CSpinButtonCtrl spin;
  ASSERT_TRUE(spin.Create("", kVisible, RECT{0, 0, 16, 24}, &parent_, 80));
  spin.SendMessage(UDM_SETRANGE32, 1, 2147483647);
  int lower = 0, upper = 0;
  // The two limits come back through pointers passed in wParam and lParam, not in the return
  // value.
  spin.SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                   reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 2147483647);
  spin.SetPos(4);
  spin.Step(+1);
  EXPECT_EQ(spin.GetPos(), 5);
  parent_.spinStep = 3;  // the parent moves the step on to 8
  spin.Step(+1);
  EXPECT_EQ(spin.GetPos(), 8);
  parent_.spinStep = 0;
  // The step down from 8 is still asked and recorded, but the position must not move.
  parent_.refuseSpinAt = 8;
  spin.Step(-1);
  EXPECT_EQ(spin.GetPos(), 8);
  // One below the upper limit: adding 5 would give 2147483651, which an int cannot hold, so the
  // sum must be limited before or without forming it as an int.
  spin.SetPos(2147483646);
  parent_.spinStep = 5;  // a step beyond the range stops at its end, no overflow
  parent_.refuseSpinAt = -1;
  spin.Step(+1);
  EXPECT_EQ(spin.GetPos(), 2147483647);
  // One entry for each Step, the refused one included, and none for SetPos. The steps are those
  // the control proposed, hence 1 where the parent put 3 or 5.
  EXPECT_EQ(parent_.spinAsked,
            (std::vector<std::pair<int, int>>{{4, 1}, {5, 1}, {8, -1}, {2147483646, 1}}));
  spin.DestroyWindow();
}

TEST_F(ControlsTest, SoftelBoxTellsItsParentCodeFiveAndFindsItemsByText) {
  CSftBox box;
  ASSERT_TRUE(box.Create("", kVisible, RECT{0, 0, 100, 80}, &parent_, 81));
  box.AddString("Alpha");
  box.AddString("Beta");
  box.SetItemData(1, 42);
  // The search ignores case but wants the whole text: "beta" finds "Beta", while the beginning
  // "Bet" finds nothing.
  EXPECT_EQ(box.FindString("beta"), 1);
  EXPECT_EQ(box.FindString("Bet"), -1);
  EXPECT_EQ(box.GetItemData(box.FindString("Beta")), 42u);
  // Acts as the user's choice, so the parent is told through WM_COMMAND.
  box.Choose(1);
  EXPECT_EQ(box.GetCurSel(), 1);
  ASSERT_FALSE(parent_.commands.empty());
  EXPECT_EQ(parent_.commands.back(), (std::pair<UINT, WORD>{81, 5}));
  box.DestroyWindow();
}

TEST_F(ControlsTest, TabChosenByTheUserAsksTheParentWhichMayRefuse) {
  CTabCtrl tab;
  parent_.tab = &tab;
  ASSERT_TRUE(tab.Create(nullptr, kVisible, RECT{0, 0, 300, 200}, &parent_, 12));
  EXPECT_EQ(tab.GetCurSel(), -1);
  EXPECT_EQ(tab.InsertItem(0, "General"), 0);
  EXPECT_EQ(tab.InsertItem(1, "Objects"), 1);
  TCITEM data;
  // The mask names only the data, so SetItem must leave the title alone; reading "Objects" back
  // further down depends on it.
  data.mask = TCIF_PARAM;
  data.lParam = 4711;
  ASSERT_TRUE(tab.SetItem(1, &data));
  // The first tab inserted became the chosen one without a call to SetCurSel.
  EXPECT_EQ(tab.GetCurSel(), 0);
  EXPECT_EQ(tab.GetItemCount(), 2);

  // The program's choice tells nobody.
  EXPECT_EQ(tab.SetCurSel(1), 0);
  EXPECT_TRUE(parent_.codes.empty());
  // Back to the first tab, so that the Choose(1) below is a real change.
  tab.SetCurSel(0);

  tab.Choose(1);
  EXPECT_EQ(parent_.codes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  EXPECT_EQ(parent_.tabSeenDuringChanging, 0);  // asked while the old tab is still chosen
  EXPECT_EQ(tab.GetCurSel(), 1);

  parent_.codes.clear();
  parent_.refuseTab = true;
  tab.Choose(0);
  // A refusal ends the exchange: TCN_SELCHANGE must not follow.
  EXPECT_EQ(parent_.codes, (std::vector<UINT>{TCN_SELCHANGING}));
  EXPECT_EQ(tab.GetCurSel(), 1);
  // The Qt tab bar is checked too, since it could show the new tab while the control still answers
  // with the old one.
  EXPECT_EQ(tab.GetWidget()->findChild<QTabBar*>()->currentIndex(), 1);

  TCITEM read;
  char text[16];
  read.mask = TCIF_TEXT | TCIF_PARAM;
  read.pszText = text;
  // The caller owns the buffer and states its size; "Objects" needs 8 of the 16 characters with
  // its terminator.
  read.cchTextMax = sizeof text;
  ASSERT_TRUE(tab.GetItem(1, &read));
  EXPECT_STREQ(text, "Objects");
  EXPECT_EQ(read.lParam, 4711);

  // The display area lies inside the control, below the tabs, and back again.
  RECT area{0, 0, 300, 200};
  tab.AdjustRect(FALSE, &area);
  EXPECT_GT(area.top, 10);
  EXPECT_LT(area.right, 300);
  // TRUE turns the calculation round, from display area to control, and must undo the first call
  // exactly.
  tab.AdjustRect(TRUE, &area);
  EXPECT_EQ(area.top, 0);
  EXPECT_EQ(area.right, 300);

  EXPECT_TRUE(tab.DeleteItem(1));
  // The remaining tab is not chosen in its place.
  EXPECT_EQ(tab.GetCurSel(), -1);  // the chosen tab went
  EXPECT_FALSE(tab.DeleteItem(4));
  // parent_ outlives the local tab, so the pointer is cleared before the window is destroyed.
  parent_.tab = nullptr;
  tab.DestroyWindow();
}

TEST_F(ControlsTest, DateTimePickerKeepsValidTimesInItsRangeAndTellsUserChanges) {
  CDateTimeCtrl picker;
  ASSERT_TRUE(picker.Create(nullptr, kVisible | DTS_SHOWNONE, RECT{0, 0, 160, 24}, &parent_, 14));
  // The third field is the day of the week and the fourth the day. The 0 is not taken over:
  // reading back gives 4, worked out from the date.
  SYSTEMTIME day{2024, 2, 0, 29, 10, 30, 0, 0};
  ASSERT_TRUE(picker.SetTime(&day));
  SYSTEMTIME read{};
  ASSERT_EQ(picker.GetTime(&read), GDT_VALID);
  EXPECT_EQ(read.wYear, 2024);
  EXPECT_EQ(read.wMonth, 2);
  EXPECT_EQ(read.wDay, 29);
  EXPECT_EQ(read.wDayOfWeek, 4);  // a Thursday
  EXPECT_TRUE(parent_.codes.empty());

  // 2023 is not a leap year. The refused time must leave the earlier one in place, which the year
  // 2024 shows.
  SYSTEMTIME bad{2023, 2, 0, 29, 0, 0, 0, 0};  // no such day
  EXPECT_FALSE(picker.SetTime(&bad));
  picker.GetTime(&read);
  EXPECT_EQ(read.wYear, 2024);

  SYSTEMTIME low{2024, 1, 0, 1, 0, 0, 0, 0}, high{2024, 12, 0, 31, 0, 0, 0, 0};
  ASSERT_TRUE(picker.SetRange(&low, &high));
  // Null pointers are allowed when only the flags are wanted; both limits are reported as set.
  EXPECT_EQ(picker.GetRange(nullptr, nullptr), GDTR_MIN | GDTR_MAX);
  SYSTEMTIME outside{2025, 6, 0, 1, 0, 0, 0, 0};
  // A time after the range is refused, not moved to the nearest limit.
  EXPECT_FALSE(picker.SetTime(&outside));
  EXPECT_FALSE(picker.SetRange(&high, &low));  // the wrong way round

  SYSTEMTIME next{2024, 3, 0, 1, 0, 0, 0, 0};
  // Enter takes the user's path and notifies the parent, unlike SetTime, after which codes was
  // still empty.
  picker.Enter(&next);
  ASSERT_EQ(parent_.times.size(), 1u);
  EXPECT_EQ(parent_.timeFlags[0], GDT_VALID);
  EXPECT_EQ(parent_.times[0].wMonth, 3);
  // Null stands for the user choosing no date, which DTS_SHOWNONE in the style makes possible.
  picker.Enter(nullptr);
  ASSERT_EQ(parent_.timeFlags.size(), 2u);
  EXPECT_EQ(parent_.timeFlags[1], GDT_NONE);
  EXPECT_EQ(picker.GetTime(&read), GDT_NONE);
  EXPECT_TRUE(picker.SetFormat("dd'.'MM'.'yyyy"));
  picker.DestroyWindow();

  CDateTimeCtrl plain;
  ASSERT_TRUE(plain.Create(nullptr, kVisible | DTS_TIMEFORMAT, RECT{0, 0, 100, 24}, &parent_, 15));
  EXPECT_FALSE(plain.SetTime(nullptr));  // no "none" without DTS_SHOWNONE
  EXPECT_EQ(plain.GetTime(&read), GDT_VALID);
  plain.DestroyWindow();
}

}  // namespace

namespace {

// A left click (press and release) at a point of the widget.
void ClickAt(QWidget* w, QPoint at) {
  // Sent straight to the widget, with no search for what lies under the point, so a point outside
  // still arrives and the widget itself must decide. The last two arguments before the modifiers
  // are the button that changed and the buttons now held; on release none is held.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), w->mapToGlobal(QPointF(at)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), w->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

}  // namespace

TEST_F(ControlsTest, CheckBoxesAndRadioButtonsTakeAClickAnywhereInTheirRectangle) {
  // Short labels in wide controls: a click right of the label's text counts.
  CButton radio, check, plainRadio;
  ASSERT_TRUE(radio.Create("A", kVisible | BS_AUTORADIOBUTTON, RECT{0, 0, 240, 20}, &parent_, 90));
  ASSERT_TRUE(check.Create("B", kVisible | BS_AUTOCHECKBOX, RECT{0, 30, 240, 50}, &parent_, 91));
  ASSERT_TRUE(
      plainRadio.Create("C", kVisible | BS_RADIOBUTTON, RECT{0, 60, 240, 80}, &parent_, 92));
  parent_.GetWidget()->show();
  ClickAt(radio.GetWidget(), QPoint(220, 10));
  ClickAt(check.GetWidget(), QPoint(220, 10));
  ClickAt(plainRadio.GetWidget(), QPoint(220, 10));
  EXPECT_EQ(radio.GetCheck(), BST_CHECKED);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  EXPECT_EQ(plainRadio.GetCheck(), BST_UNCHECKED);  // changes only by the program
  // The order is that of the clicks. The plain radio button reports its click as well, although
  // its state stays the same.
  const std::vector<std::pair<UINT, WORD>> clicked{
      {90, BN_CLICKED}, {91, BN_CLICKED}, {92, BN_CLICKED}};
  EXPECT_EQ(parent_.commands, clicked);
  // Outside the rectangle nothing is clicked.
  ClickAt(check.GetWidget(), QPoint(250, 10));
  // x = 250 lies beyond the width of 240. A click that counted would have cleared the box and
  // added a fourth command.
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  EXPECT_EQ(parent_.commands.size(), 3u);
}

TEST_F(ControlsTest, StaticTextWrapsAtWordsUnlessItIsOfTheNoWrapKind) {
  const char* text = "one two three four five six seven eight nine ten";
  CStatic wrapped, single;
  // 90 pixels are too narrow for the text, and a height of 80 leaves room for further lines.
  ASSERT_TRUE(wrapped.Create(text, kVisible, RECT{0, 0, 90, 80}, &parent_, 93));
  constexpr DWORD kLeftNoWordWrap = 0x000C;
  ASSERT_TRUE(single.Create(text, kVisible | kLeftNoWordWrap, RECT{0, 100, 90, 180}, &parent_, 94));
  parent_.GetWidget()->show();
  // Ink below the first line's height: only the wrapping label has some.
  const auto inkBelow = [](CWnd& w) {
    const QImage shot = w.GetWidget()->grab().toImage();
    const int line = w.GetWidget()->fontMetrics().height();
    int dark = 0;
    // Starts two pixels below the first line, so that its descenders are not counted. The height
    // is in logical units and is multiplied by the ratio to match the image's rows.
    for (int y = (line + 2) * shot.devicePixelRatio(); y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (qGray(shot.pixel(x, y)) < 100) ++dark;
    return dark;
  };
  EXPECT_GT(inkBelow(wrapped), 0);
  EXPECT_EQ(inkBelow(single), 0);
}
