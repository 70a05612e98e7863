// Window placement, column widths and option settings in the profile.
#include "uikits/uikit/uiresizeinfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "platform/qt/qt_app.h"
#include "platform/qt/qt_window.h"

namespace {

// Runs the event loop until `done` holds or `ms` milliseconds have passed.
template <typename F>
bool WaitFor(F done, int ms) {
  // The condition is tested before the clock, so one that already holds succeeds even with no time
  // left. Each pass handles events for at most about 20 ms, and the wait may overrun the limit by
  // such a pass.
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Gives each test its own application object and a CUIResizeInfo without a window. The application
// is declared first, so it exists before info_ and outlives it.
class ResizeInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { app_.SetRegistryKey("Halvane"); }
  CWinApp app_{"UiKitTest"};
  CUIResizeInfo info_;
};

// Column numbers in the keys start at 1, not 0. The default of -1 cannot be mistaken for a stored
// width, and the vector restored into already has two entries because the count must match.
TEST_F(ResizeInfoTest, ListColumnsAreStoredUnderNameCountAndNameColumnHashIndex) {
  info_.SaveColumnWidths("Objects", {120, 80});
  EXPECT_EQ(app_.GetProfileInt("Column Width", "ObjectsCount", -1), 2u);
  EXPECT_EQ(app_.GetProfileInt("Column Width", "ObjectsColumn#1", -1), 120u);
  EXPECT_EQ(app_.GetProfileInt("Column Width", "ObjectsColumn#2", -1), 80u);
  std::vector<int> widths{1, 2};
  info_.RestoreColumnWidths("Objects", widths);
  EXPECT_EQ(widths, (std::vector<int>{120, 80}));
}

// Two widths are stored but the caller has three columns, so none is taken over, not even the
// first two. A name that was never saved leaves the caller's widths alone in the same way.
TEST_F(ResizeInfoTest, ColumnsStoredWithAnotherCountLeaveTheCallersWidths) {
  info_.SaveColumnWidths("Objects", {120, 80});
  std::vector<int> widths{5, 6, 7};
  info_.RestoreColumnWidths("Objects", widths);
  EXPECT_EQ(widths, (std::vector<int>{5, 6, 7}));
  std::vector<int> never{9};
  info_.RestoreColumnWidths("Never", never);
  EXPECT_EQ(never, std::vector<int>{9});
}

TEST_F(ResizeInfoTest, BooleanIsTrueWhenMissingAndTrueOnlyForExactlyOne) {
  struct Case {
    const char* stored;
    bool expected;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"1", true}, Case{"0", false}, Case{"yes", false},
                        Case{"1 ", false}, Case{"", false}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    // Writing a null string removes the entry, which makes the missing case.
    app_.WriteProfileString("QuillonOpen", "Flag", c.stored);
    // Starts as the opposite of the expected value, so a RestoreBoolean that leaves its argument
    // untouched fails in every case.
    bool value = !c.expected;
    info_.RestoreBoolean("Flag", value);
    EXPECT_EQ(value, c.expected);
  }
  info_.SaveBoolean("Saved", false);
  EXPECT_EQ(app_.GetProfileString("QuillonOpen", "Saved"), "0");
}

// The prefix chooses the base: "0x10" is 16 and "010" is 8. A number too large for an int stops at
// 2147483647. Unlike column widths, a missing entry does not keep the caller's value but replaces
// it with -1.
TEST_F(ResizeInfoTest, IntReadsDecimalHexOctalAndGivesMinusOneWhenMissingOrNotANumber) {
  struct Case {
    const char* stored;
    int expected;
  };
  for (const Case& c : {Case{nullptr, -1}, Case{"0x10", 16}, Case{"010", 8}, Case{"42", 42},
                        Case{"-7", -7}, Case{"abc", -1}, Case{"99999999999", 2147483647}}) {
    SCOPED_TRACE(c.stored ? c.stored : "(missing)");
    app_.WriteProfileString("QuillonOpen", "Number", c.stored);
    // A value no case expects, so each result must have been written by RestoreInt.
    int value = 12345;
    info_.RestoreInt("Number", value);
    EXPECT_EQ(value, c.expected);
  }
  info_.SaveInt("Saved", -12);
  EXPECT_EQ(app_.GetProfileString("QuillonOpen", "Saved"), "-12");
}

// Two numbers of six replace left and top only; right stays 3 and showCmd stays 3.
TEST(WindowCoordText, HasSixCommaSeparatedNumbersAndMissingNumbersKeepValues) {
  EXPECT_EQ(pm::uikit::FormatWindowCoord(RECT{10, 20, 310, 220}, 1, 0), "10, 20, 310, 220, 1, 0");
  WINDOWPLACEMENT p;
  p.rcNormalPosition = RECT{1, 2, 3, 4};
  p.showCmd = 3;
  pm::uikit::ParseWindowCoord("50, 60", p);
  EXPECT_EQ(p.rcNormalPosition.left, 50);
  EXPECT_EQ(p.rcNormalPosition.top, 60);
  EXPECT_EQ(p.rcNormalPosition.right, 3);
  EXPECT_EQ(p.showCmd, 3u);
}

// Here right - left and bottom - top do not fit in 32 bits, so KeepOnDesktop must not compute them
// as plain ints. The width comes out negative and counts as 0, which puts both left and right on
// the edge at 800.
TEST(WindowCoordText, ExtremeNumbersReadClampedAndStayOnTheDesktopWithoutOverflow) {
  WINDOWPLACEMENT p;
  pm::uikit::ParseWindowCoord("99999999999, -2147483648, -2147483648, 2147483647, 1, 0", p);
  EXPECT_EQ(p.rcNormalPosition.left, 2147483647);
  // Written as a subtraction because 2147483648 on its own does not fit an int.
  EXPECT_EQ(p.rcNormalPosition.top, -2147483647 - 1);
  const RECT r = pm::uikit::KeepOnDesktop(p.rcNormalPosition, RECT{0, 0, 800, 600});
  EXPECT_EQ(r.right, 800);  // a negative width is none
  EXPECT_EQ(r.left, 800);
  EXPECT_LE(r.bottom, 600);
  EXPECT_GE(r.bottom, r.top);
  // As formatted input reads: a blank before the comma ends the reading.
  WINDOWPLACEMENT q;
  q.rcNormalPosition = RECT{1, 2, 3, 4};
  pm::uikit::ParseWindowCoord("12 , 40", q);
  EXPECT_EQ(q.rcNormalPosition.left, 12);
  EXPECT_EQ(q.rcNormalPosition.top, 2);
}

// The window from 1000 to 1300 is 300 wide and moves to 500 to 800, keeping its top at 100. One
// wholly above the desktop is put on the bottom edge, and one that already fits is not moved.
TEST(KeepOnDesktop, AWindowBeyondTheRightEdgeComesBackWithItsSizeOnTheEdge) {
  const RECT desktop{0, 0, 800, 600};
  const RECT r = pm::uikit::KeepOnDesktop(RECT{1000, 100, 1300, 300}, desktop);
  EXPECT_EQ(r.right, 800);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.top, 100);
  const RECT above = pm::uikit::KeepOnDesktop(RECT{10, -500, 110, -400}, desktop);
  EXPECT_EQ(above.bottom, 600);
  const RECT inside = pm::uikit::KeepOnDesktop(RECT{10, 10, 110, 110}, desktop);
  EXPECT_EQ(inside.left, 10);
  EXPECT_EQ(inside.top, 10);
}

TEST_F(ResizeInfoTest, WindowOperationsWithoutWindowThrow666AndACopyHasNoWindow) {
  // The inner handler checks the number thrown and throws it on, since EXPECT_THROW sees only the
  // type.
  EXPECT_THROW(
      try { info_.SaveWindowCoord(); } catch (int e) {
        EXPECT_EQ(e, 666);
        throw;
      },
      int);
  EXPECT_THROW(info_.RestoreWindowCoord(), int);
  CWnd wnd;
  ASSERT_TRUE(wnd.Attach(new QWidget()));
  CUIResizeInfo withWindow(&wnd);
  withWindow.SetKeyName("Main");
  // The copy takes the key name but not the window, so saving through it throws just as it does
  // without any window.
  CUIResizeInfo copy(withWindow);
  EXPECT_EQ(copy.KeyName(), "Main");
  EXPECT_THROW(copy.SaveWindowCoord(), int);
  wnd.DestroyWindow();
}

// The stored text must be the window rectangle as FormatWindowCoord writes it.
TEST_F(ResizeInfoTest, WindowCoordinatesGoToWindowSizeAndComeBack) {
  CWnd wnd;
  auto* widget = new QWidget();
  ASSERT_TRUE(wnd.Attach(widget));
  widget->setGeometry(40, 50, 200, 100);
  CUIResizeInfo info(&wnd);
  info.SetKeyName("Dialog");
  info.SaveWindowCoord();
  RECT saved{};
  wnd.GetWindowRect(&saved);
  EXPECT_EQ(app_.GetProfileString("Window Size", "Dialog"),
            pm::uikit::FormatWindowCoord(saved, 1, 0));
  // Moves and shrinks the window first, so the old rectangle can only come back from the profile.
  widget->setGeometry(5, 5, 50, 50);
  info.RestoreWindowCoord();
  RECT now{};
  wnd.GetWindowRect(&now);
  EXPECT_EQ(now.left, saved.left);
  EXPECT_EQ(now.top, saved.top);
  EXPECT_EQ(now.right - now.left, saved.right - saved.left);
  EXPECT_EQ(now.bottom - now.top, saved.bottom - saved.top);
  wnd.DestroyWindow();
}

// A window that is shown has the frame the window system puts round it (the
// offscreen platform gives one as well); a window that is being set up has
// none yet. What one showing stores, the next restores before it is shown:
// reopening keeps the size and place exactly, however often it is done.
TEST_F(ResizeInfoTest, ReopeningAFramedWindowKeepsItsStoredRectangle) {
  std::vector<std::string> stored;
  // Round 0 sets the geometry by hand; rounds 1 and 2 get theirs from what the round before
  // stored.
  for (int round = 0; round < 3; ++round) {
    CWnd wnd;
    auto* widget = new QWidget();
    ASSERT_TRUE(wnd.Attach(widget));
    CUIResizeInfo info(&wnd);
    info.SetKeyName("Framed");
    if (round == 0) {
      widget->setGeometry(100, 120, 400, 300);
    } else {
      EXPECT_EQ(widget->frameGeometry(), widget->geometry()) << "no frame before the showing";
      info.RestoreWindowCoord();
    }
    widget->show();
    // The frame comes when the window system has taken the window.
    EXPECT_TRUE(WaitFor([&] { return widget->frameGeometry() != widget->geometry(); }, 3000))
        << "this platform puts no frame round a window";
    // The condition never holds, so this is a plain pause of 50 ms in which late move and resize
    // events are still handled.
    WaitFor([] { return false; }, 50);
    RECT outer{};
    wnd.GetWindowRect(&outer);
    EXPECT_GT(outer.right - outer.left, widget->width()) << "the window rectangle holds the frame";
    info.SaveWindowCoord();
    stored.push_back(app_.GetProfileString("Window Size", "Framed"));
    // The inner size must stay 400 by 300. If the stored outer rectangle were applied as the inner
    // one, the window would grow by its frame in every round.
    EXPECT_EQ(widget->size(), QSize(400, 300)) << "round " << round;
    wnd.DestroyWindow();
  }
  EXPECT_EQ(stored[1], stored[0]);
  EXPECT_EQ(stored[2], stored[0]);
}

}  // namespace
