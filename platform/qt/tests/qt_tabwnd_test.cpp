// The tab window: one window per tab, the active one shown over the strip,
// the user's choice passed on as TWM_TABSELECTED, tabs removed and the
// strip destroyed with the window; and child windows hearing WM_DESTROY
// when their parent is destroyed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_tabwnd.h"

namespace {

// A plain child window.
class Page : public CWnd {
 public:
  BOOL Make(CWnd* parent) { return Attach(new QWidget(parent->GetWidget())); }
  int destroyed = 0;

 protected:
  void OnDestroy() override { ++destroyed; }
};

// Records what it hears after the tab window's own handling.
class RecordingTabs : public CTabWnd {
 public:
  std::vector<std::string> log;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT r = CTabWnd::WindowProc(message, wParam, lParam);
    if (message == TWM_TABSELECTED) {
      int active = -1;
      GetActiveTab(active);
      log.push_back("selected " + std::to_string(wParam) + " active " + std::to_string(active) +
                    (lParam == kTabReselected ? " again" : ""));
    }
    return r;
  }

 protected:
  void OnDestroy() override {
    int active = -1;
    log.push_back(GetActiveTab(active) ? "destroy at " + std::to_string(active) : "destroy");
    CTabWnd::OnDestroy();
  }
};

class TabWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.Attach(new QWidget));
    host_.GetWidget()->resize(300, 400);
    ASSERT_TRUE(tabs_.Create(&host_, 77));
    for (auto& p : pages_) ASSERT_TRUE(p.Make(&tabs_));
    tabs_.GetWidget()->resize(200, 300);
  }
  QTabBar* Bar() { return qobject_cast<QTabBar*>(tabs_.GetTabStrip()->GetWidget()); }
  bool Shown(int i) { return pages_[i].GetWidget()->isVisibleTo(tabs_.GetWidget()); }

  CWnd host_;
  RecordingTabs tabs_;
  Page pages_[3];
};

TEST_F(TabWndTest, FirstTabIsActiveAndOnlyTheActiveWindowShows) {
  EXPECT_EQ(tabs_.GetDlgCtrlID(), 77);
  ASSERT_NE(tabs_.GetTabStrip(), nullptr);
  EXPECT_EQ(tabs_.AddTab(&pages_[0], "Activities"), 0);
  EXPECT_EQ(tabs_.AddTab(&pages_[1], "Diagrams"), 1);
  EXPECT_EQ(tabs_.AddTab(&pages_[2], "Objects"), 2);
  EXPECT_EQ(tabs_.GetTabCount(), 3);
  EXPECT_EQ(tabs_.GetTabLabel(1), "Diagrams");
  EXPECT_EQ(Bar()->tabText(2), "Objects");
  int active = -1;
  ASSERT_TRUE(tabs_.GetActiveTab(active));
  EXPECT_EQ(active, 0);
  EXPECT_EQ(tabs_.GetActiveWnd(), &pages_[0]);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));

  tabs_.ActivateTab(1);
  EXPECT_TRUE(tabs_.log.empty()) << "the program's activation tells nobody";
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(0));
  EXPECT_EQ(Bar()->currentIndex(), 1);
  // The window fills the tab window above the strip, which lies along the bottom.
  const QRect page = pages_[1].GetWidget()->geometry();
  const QRect strip = Bar()->geometry();
  EXPECT_EQ(page.top(), 0);
  EXPECT_EQ(page.width(), 200);
  EXPECT_EQ(page.bottom() + 1, strip.top());
  EXPECT_EQ(strip.bottom() + 1, 300);
  tabs_.ActivateTab(7);
  ASSERT_TRUE(tabs_.GetActiveTab(active));
  EXPECT_EQ(active, 1) << "a bad index changes nothing";
}

TEST_F(TabWndTest, UsersChoiceIsSelectedMessageHandledByTheBaseFirst) {
  tabs_.AddTab(&pages_[0], "A");
  tabs_.AddTab(&pages_[1], "B");
  Bar()->setCurrentIndex(1);  // as a click on the tab does
  EXPECT_EQ(tabs_.log, std::vector<std::string>{"selected 1 active 1"});
  EXPECT_TRUE(Shown(1));
}

// A click on a tab's label: another tab is chosen once; the tab shown is
// chosen again, which the bar alone would not tell.
TEST_F(TabWndTest, AClickOnATabLabelChoosesItOnceAlsoWhenItIsShown) {
  tabs_.AddTab(&pages_[0], "A");
  tabs_.AddTab(&pages_[1], "B");
  tabs_.GetWidget()->show();
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->tabRect(1).center());
  QTest::mouseClick(Bar(), Qt::LeftButton, {}, Bar()->tabRect(1).center());
  EXPECT_EQ(tabs_.log,
            (std::vector<std::string>{"selected 1 active 1", "selected 1 active 1 again"}));
  EXPECT_TRUE(Shown(1));
}

TEST_F(TabWndTest, RemovingTabsKeepsTheActiveOneOrFallsBackToTheFirst) {
  tabs_.AddTab(&pages_[0], "A");
  tabs_.AddTab(&pages_[1], "B");
  tabs_.AddTab(&pages_[2], "C");
  tabs_.ActivateTab(1);
  ASSERT_TRUE(tabs_.RemoveTab(2));
  int active = -1;
  ASSERT_TRUE(tabs_.GetActiveTab(active));
  EXPECT_EQ(active, 1);
  EXPECT_FALSE(Shown(2));
  EXPECT_TRUE(IsWindow(pages_[2].m_hWnd)) << "the window stays the caller's";
  // A tab added again goes to the end.
  EXPECT_EQ(tabs_.AddTab(&pages_[2], "C2"), 2);
  ASSERT_TRUE(tabs_.RemoveTab(1));
  ASSERT_TRUE(tabs_.GetActiveTab(active));
  EXPECT_EQ(active, 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(tabs_.GetTabWnd(1), &pages_[2]);
  EXPECT_FALSE(tabs_.RemoveTab(5));
  EXPECT_TRUE(tabs_.log.empty());
}

TEST_F(TabWndTest, ActiveLabelTakesTheBoldFont) {
  LOGFONT lf{};
  lf.lfHeight = -11;
  lf.lfWeight = 400;
  HFONT normal = CreateFontIndirect(&lf);
  lf.lfWeight = 700;
  HFONT bold = CreateFontIndirect(&lf);
  tabs_.SetTabFonts(normal, bold);
  EXPECT_EQ(tabs_.GetTabFont(FALSE), normal);
  EXPECT_EQ(tabs_.GetTabFont(TRUE), bold);
  EXPECT_TRUE(Bar()->styleSheet().contains("selected { font-weight: bold"));
  DeleteObject(normal);
  DeleteObject(bold);
}

TEST_F(TabWndTest, DestroyingTheParentTellsTheTabWindowAndItsPagesAndEndsTheStrip) {
  tabs_.AddTab(&pages_[0], "A");
  tabs_.AddTab(&pages_[1], "B");
  tabs_.ActivateTab(1);
  const HWND strip = tabs_.GetTabStrip()->m_hWnd;
  ASSERT_TRUE(host_.DestroyWindow());
  EXPECT_EQ(tabs_.log, std::vector<std::string>{"destroy at 1"})
      << "the child hears WM_DESTROY while its state is still there";
  EXPECT_EQ(pages_[0].destroyed, 1);
  EXPECT_EQ(pages_[1].destroyed, 1);
  EXPECT_EQ(tabs_.GetTabStrip(), nullptr);
  EXPECT_FALSE(IsWindow(strip));
  EXPECT_EQ(tabs_.m_hWnd, nullptr);
}

}  // namespace
