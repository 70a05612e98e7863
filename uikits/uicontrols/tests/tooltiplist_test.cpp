// Name tips: the arithmetic without a window, and a list whose timers run
// on a fake clock.
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>

#include "platform/core/messages.h"
#include "uikits/uicontrols/kw_baseapp.h"
#include "uikits/uicontrols/kw_tooltiplist.h"
#include "uikits/uicontrols/kw_tree.h"

namespace {

namespace tips = pm::uicontrols::tips;

// Checks LineAtPoint, which turns a mouse position into a list line, using plain numbers so that
// no window is needed.
TEST(TipArithmetic, LineUnderAPointNeedsTheClientAreaAndAReportableLine) {
  tips::ListGeometry g;
  g.topIndex = 3;
  g.count = 10;
  g.client = RECT{0, 0, 100, 90};
  g.lineHeight = 18;
  g.windowHeight = 90;
  auto bottom = [&](int line) { return (line - g.topIndex + 1) * 18; };
  struct Case {
    const char* name;
    POINT pt;
    int line;
  };
  // The client area is 100 wide, so x = 96 lies in the strip refused at the right and x = 94 just
  // outside it. The points on row 0 and column 0 are refused as well.
  const Case cases[] = {
      {"first visible line", {10, 1}, 3},
      {"third line", {10, 40}, 5},
      {"top edge", {10, 0}, tips::kNoLine},
      {"left edge", {0, 10}, tips::kNoLine},
      {"in the 5 pixels at the right", {96, 10}, tips::kNoLine},
      {"just left of them", {94, 10}, 3},
      {"below the client area", {10, 95}, tips::kNoLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tips::LineAtPoint(c.pt, g, bottom), c.line);
  }
  // Past the last line, or a line whose rectangle is unknown or too low.
  g.count = 5;
  EXPECT_EQ(tips::LineAtPoint(POINT{10, 40}, g, bottom), tips::kNoLine);
  g.count = 10;
  EXPECT_EQ(tips::LineAtPoint(POINT{10, 40}, g, [](int) { return -1; }), tips::kNoLine);
  // A lower edge of 92 lies past the 90 pixels of the client area, so a line cut off at the bottom
  // gets no tip.
  EXPECT_EQ(tips::LineAtPoint(POINT{10, 40}, g, [](int) { return 92; }), tips::kNoLine);
  g.topIndex = -1;
  EXPECT_EQ(tips::LineAtPoint(POINT{10, 40}, g, bottom), tips::kNoLine);
}

TEST(TipArithmetic, TipShowsOnlyForTextThatDoesNotFitUnlessAlways) {
  // 70 + 20 stays within 100, while 81 + 20 makes 101 and no longer fits.
  EXPECT_FALSE(tips::TipNeeded(100, 20, 70, 0, false));
  EXPECT_TRUE(tips::TipNeeded(100, 20, 81, 0, false));
  EXPECT_TRUE(tips::TipNeeded(100, 20, 10, 0, true));
  EXPECT_FALSE(tips::TipNeeded(100, 20, 0, 0, true));  // an empty text never
  // A line next to the other one, on either side, gets no delay; two lines away the full 100
  // applies.
  EXPECT_EQ(tips::DelayFor(5, 4, 100), 0u);
  EXPECT_EQ(tips::DelayFor(5, 6, 100), 0u);
  EXPECT_EQ(tips::DelayFor(5, 7, 100), 100u);
  // Worked out, the tip starts at 141, 238. The text size of 80 by 18 grows by the last two
  // margins, 6 and -1, to 86 by 17.
  const RECT r = tips::TipRect(RECT{100, 200, 300, 400}, RECT{0, 36, 200, 54}, 40, SIZE{80, 18},
                               tips::TipMargins{2, 3, 6, -1});
  EXPECT_EQ(r.left, 100 + 0 + 2 - 1 + 40);
  EXPECT_EQ(r.top, 200 + 36 + 3 - 1);
  EXPECT_EQ(r.right - r.left, 86);
  EXPECT_EQ(r.bottom - r.top, 17);
}

class TestApp : public CKWBaseApp {
 public:
  TestApp() : CKWBaseApp("uicontrols_tests") {}
};

class TipListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time moves only when a test calls RunFor, so the waits below are exact and take no real
    // time. The previous loop is kept for TearDown to put back.
    loop_ = std::make_shared<pm::platform::HeadlessMessageLoop>(clock_);
    old_ = pm::platform::InstallMessageLoop(loop_);
    ASSERT_TRUE(parent_.Attach(new QWidget));
    ASSERT_TRUE(list_.Create("", WS_TABSTOP, RECT{0, 0, 120, 100}, &parent_, 3));
    list_.AddString("short");
    list_.AddString("a line whose text is far too long for the list");
    list_.AddString("another line whose text is far too long for it");
    list_.AddString("last line that does not fit into the list either");
    parent_.GetWidget()->resize(200, 200);
    parent_.GetWidget()->show();
  }
  // The menu runner is static and may hold references to a finished test's local variables, so it
  // must be cleared before the next test.
  void TearDown() override {
    CKWToolTipList::SetMenuRunner(nullptr);
    pm::platform::InstallMessageLoop(old_);
  }
  // A point halfway down the line, clear of the top and left edges at which no line is reported.
  POINT OnLine(int line) {
    RECT r{};
    list_.GetItemRect(line, &r);
    return POINT{20, (r.top + r.bottom) / 2};
  }
  std::shared_ptr<pm::platform::FakeClock> clock_ = std::make_shared<pm::platform::FakeClock>();
  std::shared_ptr<pm::platform::HeadlessMessageLoop> loop_;
  std::shared_ptr<pm::platform::MessageLoop> old_;
  CWnd parent_;
  CKWToolTipList list_{TRUE};
};

TEST_F(TipListTest, LongLineShowsItsTipAfterTheDelayAndAFittingLineNone) {
  list_.OnMouseMove(0, OnLine(0));
  loop_->RunFor(200);
  EXPECT_FALSE(list_.TipShown());
  // The tip is still absent after 50 ms and present after 110, which brackets the delay without
  // fixing its exact value.
  list_.OnMouseMove(0, OnLine(2));
  loop_->RunFor(50);
  EXPECT_FALSE(list_.TipShown());
  loop_->RunFor(60);
  ASSERT_TRUE(list_.TipShown());
  EXPECT_EQ(list_.m_nTipLine, 2);
  EXPECT_EQ(list_.Tip().GetText(), "another line whose text is far too long for it");
  // The next line shows at once (a timer of 0 runs at the shortest period).
  list_.OnMouseMove(0, OnLine(3));
  EXPECT_FALSE(list_.TipShown());
  loop_->RunFor(USER_TIMER_MINIMUM);
  EXPECT_TRUE(list_.TipShown());
  EXPECT_EQ(list_.m_nTipLine, 3);
  // Always tip: the fitting line too.
  list_.m_bAlwaysTip = TRUE;
  list_.OnMouseMove(0, OnLine(0));
  loop_->RunFor(100);
  EXPECT_TRUE(list_.TipShown());
  // Losing the focus hides the tip and sets the line to -2, which is no list index.
  list_.OnKillFocus();
  EXPECT_FALSE(list_.TipShown());
  EXPECT_EQ(list_.m_nTipLine, -2);
}

TEST_F(TipListTest, ContextMenuSwitchesTipsForTheApplicationAndWritesTheProfile) {
  TestApp app;
  app.SetRegistryKey("Halvane Test");
  bool checkedWhenShown = false;
  std::string item;
  // Stands in for the popup menu: it records what would be shown, and returning true acts as
  // choosing the item.
  CKWToolTipList::SetMenuRunner([&](POINT, bool checked, const std::string& text) {
    checkedWhenShown = checked;
    item = text;
    return true;
  });
  list_.OnRButtonDown(0, OnLine(1));
  // The check mark shows the state before the click; the flags read below show the state after it.
  EXPECT_TRUE(checkedWhenShown);
  EXPECT_EQ(item, "Show Name Tips");
  EXPECT_FALSE(list_.m_bEnabled);
  EXPECT_FALSE(app.m_bNameTips);
  EXPECT_EQ(app.GetProfileString("NameTips", "Enable"), "0");
  // Trees made afterwards start without tips; tips off show nothing.
  CKWTree tree;
  EXPECT_FALSE(tree.m_bEnabled);
  // 200 ms was long enough for this line's tip in the test above, so its absence here comes from
  // the switch.
  list_.OnMouseMove(0, OnLine(2));
  loop_->RunFor(200);
  EXPECT_FALSE(list_.TipShown());
  // The same runner is still set, so a second click chooses the item again and turns tips back on.
  list_.OnRButtonDown(0, OnLine(1));
  EXPECT_TRUE(app.m_bNameTips);
  EXPECT_EQ(app.GetProfileString("NameTips", "Enable"), "1");
}

}  // namespace
