// The resizable dialog's edge rules and tooltips, and the splitter bars'
// arithmetic and groups.
#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "uikits/uikit/uidialog.h"
#include "uikits/uikit/uikit_module.h"
#include "uikits/uikit/uisplitter.h"

namespace sz = pm::uikit::sizing;
namespace sp = pm::uikit::splitter;

namespace {

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The first flags rule left and top, the second right and bottom. An edge keeps its distance to
// the client edge it follows: the right edge at 60 lies 140 from the client's right side at 200,
// so at 300 it lands on 160; the bottom at 40 lies 60 from 100, so at 150 it lands on 90.
TEST(SizingRules, EdgesFollowTheirFlagsWhenTheClientAreaGrows) {
  const RECT client{0, 0, 200, 100};
  const RECT control{10, 20, 60, 40};
  struct Case {
    const char* name;
    unsigned long first, second;
    RECT expected;  // in a client area of 300 by 150
  };
  for (const Case& c : {
           Case{"moves with the right edge", 2 | 4, 2 | 4, RECT{110, 20, 160, 40}},
           Case{"stretches horizontally", 1 | 4, 2 | 4, RECT{10, 20, 160, 40}},
           Case{"stays", 1 | 4, 1 | 4, RECT{10, 20, 60, 40}},
           Case{"stretches both ways", 1 | 4, 2 | 8, RECT{10, 20, 160, 90}},
       }) {
    SCOPED_TRACE(c.name);
    const sz::Record r = sz::Register(1, c.first, c.second, control, client);
    EXPECT_TRUE(Same(sz::Place(r, 300, 150, RECT{}), c.expected));
    // The registration size gives the control back unchanged.
    EXPECT_TRUE(Same(sz::Place(r, 200, 100, RECT{}), control));
  }
}

// Left and top have no flag here, so they come from the rectangle passed in last, that of the
// control placed before, and are 0 when it is empty. The right edge has a rule and ignores that
// rectangle: 60 + 100 = 160.
TEST(SizingRules, AnEdgeWithoutRuleTakesThePreviousControlsEdgeOrZero) {
  const sz::Record r = sz::Register(1, 0, 2 | 4, RECT{10, 20, 60, 40}, RECT{0, 0, 200, 100});
  const RECT first = sz::Place(r, 300, 100, RECT{});
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.top, 0);
  const RECT after = sz::Place(r, 300, 100, RECT{7, 9, 50, 50});
  EXPECT_EQ(after.left, 7);
  EXPECT_EQ(after.top, 9);
  EXPECT_EQ(after.right, 160);
}

class SizingPage : public CUIDialog {
 public:
  explicit SizingPage(bool resizable, CFXResourceSelectionFunction f = nullptr)
      : CUIDialog(500, nullptr, f, resizable) {}
  BOOL OnInitDialog() override {
    CUIDialog::OnInitDialog();
    SetSizingInfo(1001, 1 | 4, 2 | 4);  // the edit stretches
    SetSizingInfo(1101, 2 | 4, 2 | 4);  // the button moves with the right edge
    return TRUE;
  }
};

// Works in pairs of calls: with true it makes the test module current and returns the handle it
// replaced; with false it puts back the handle it is given.
HINSTANCE SelectTestResources(bool select, HINSTANCE previous) {
  if (select) {
    const HINSTANCE old = AfxGetResourceHandle();
    AfxSetResourceHandle(pm::platform::GetOrCreateModule("uikit_test"));
    return old;
  }
  AfxSetResourceHandle(previous);
  return nullptr;
}

// The controls follow the edges in both modes; what resizable changes here is the minimum, which
// is the first client width or 0.
TEST(ResizableDialog, RegisteredControlsFollowTheEdgesAndTheMinimumIsTheFirstSize) {
  CWinApp app("UiKitTest");
  for (bool resizable : {true, false}) {
    SCOPED_TRACE(resizable ? "resizable" : "not resizable");
    SizingPage page(resizable);
    auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
      RECT client{};
      page.GetClientRect(&client);
      // Measured before the resize and used as the base for the checks after it, so the test does
      // not depend on the pixel size the template gets.
      const RECT edit0 = pm::uikit::WindowRectInParent(page.GetDlgItem(1001));
      const RECT button0 = pm::uikit::WindowRectInParent(page.GetDlgItem(1101));
      EXPECT_EQ(page.MinimumWidth(), resizable ? client.right : 0);
      d.resize(client.right + 40, client.bottom + 10);
      const RECT edit = pm::uikit::WindowRectInParent(page.GetDlgItem(1001));
      const RECT button = pm::uikit::WindowRectInParent(page.GetDlgItem(1101));
      EXPECT_EQ(edit.left, edit0.left);
      EXPECT_EQ(edit.right, edit0.right + 40);
      EXPECT_EQ(button.left, button0.left + 40);
      EXPECT_EQ(button.right - button.left, button0.right - button0.left);
      d.reject();
    });
    page.DoModal();
    pm::platform::ui::SetDialogDriver(previous);
  }
}

// With a resource function, a suppressed or missing tip is an empty string; without one the answer
// is null.
TEST(ResizableDialog, TooltipsComeFromTheResourceFunctionsModuleButNeverForOkOrCancel) {
  CWinApp app("UiKitTest");
  SizingPage withTips(true, &SelectTestResources);
  auto previous = pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    EXPECT_STREQ(withTips.OnNeedText(1001, false), "The name of the import");
    EXPECT_STREQ(withTips.OnNeedText(IDOK, false), "");
    EXPECT_STREQ(withTips.OnNeedText(IDCANCEL, false), "");
    EXPECT_STREQ(withTips.OnNeedText(1102, false), "");
    // With true as the second argument, the first is a window handle instead of a control number.
    const HWND edit = withTips.GetDlgItem(1001)->m_hWnd;
    EXPECT_STREQ(withTips.OnNeedText(reinterpret_cast<UINT_PTR>(edit), true),
                 "The name of the import");
    d.reject();
  });
  withTips.DoModal();
  SizingPage noTips(true);
  // The driver returned here is the first lambda, so it is dropped; previous must keep the one
  // from before the test.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    EXPECT_EQ(noTips.OnNeedText(1001, false), nullptr);
    d.reject();
  });
  noTips.DoModal();
  pm::platform::ui::SetDialogDriver(previous);
}

TEST(SplitterArithmetic, VerticalBarKeepsTheExtraWindowAbovePaneTwo) {
  const sp::Metrics m;
  const RECT pane1{0, 0, 100, 200};
  RECT pane2{104, 30, 300, 150};
  RECT extra{104, 0, 250, 20};
  // The bar, 6 wide, is centred on pane 1's right edge: 100 gives 97 to 103. The extra window is
  // stretched to pane 2's right edge, pane 2 starts one pixel below it and ends level with pane 1
  // at 200. The limits run from pane 1's left to pane 2's right.
  const sp::Limits l = sp::RefreshTwo(sp::kVertical, pane1, pane2, &extra, m);
  EXPECT_TRUE(Same(extra, RECT{104, 0, 300, 20}));
  EXPECT_EQ(pane2.top, 21);  // one pixel below it
  EXPECT_EQ(pane2.bottom, 200);
  EXPECT_TRUE(Same(l.bar, RECT{97, 0, 103, 200}));
  EXPECT_EQ(l.minimum.x, 0);
  EXPECT_EQ(l.maximum.x, 300);
  sp::ResizeTwo(sp::kVertical, RECT{150, 0, 156, 200}, const_cast<RECT&>(pane1), pane2, &extra, m);
  EXPECT_EQ(pane1.right, 151);
  EXPECT_EQ(pane2.left, 155);
  EXPECT_EQ(extra.left, 157);
}

TEST(SplitterArithmetic, DragsStopAtTheLimitsPulledInByTheBar) {
  const sp::Metrics m;
  const POINT max = sp::PullMaximum(POINT{300, 200}, m);
  EXPECT_EQ(max.x, 295);
  EXPECT_EQ(max.y, 195);
  // A vertical bar is limited along x and a horizontal one along y: 500 is cut to 295 and -5
  // raised to 0, while 70 lies between 0 and 195 and stays.
  EXPECT_EQ(sp::ClampToLimits(sp::kVertical, POINT{500, 7}, POINT{0, 0}, max).x, 295);
  EXPECT_EQ(sp::ClampToLimits(sp::kVertical, POINT{-5, 7}, POINT{0, 0}, max).x, 0);
  EXPECT_EQ(sp::ClampToLimits(sp::kHorizontal, POINT{500, 70}, POINT{0, 0}, max).y, 70);
  // The bar's top goes to 50 and its height of 6 is kept; the x of 9 has no effect on a horizontal
  // bar.
  const RECT r = sp::DragRect(sp::kHorizontal, RECT{0, 100, 300, 106}, POINT{9, 50});
  EXPECT_TRUE(Same(r, RECT{0, 50, 300, 56}));
}

// The first window of each group sets the sides for the next: first[1] goes from 3 to 90 out to 0
// to 100, and second[1] moves left to 106. The first group also sets the height, so the second
// starts at its top, 0, and ends at its bottom, 120.
TEST(SplitterArithmetic, GroupsAlignWithTheirFirstWindowsAndTheBarSpansTheFirstGroup) {
  const sp::Metrics m;
  std::vector<RECT> first{{0, 0, 100, 50}, {3, 52, 90, 120}};
  std::vector<RECT> second{{106, 10, 300, 60}, {110, 62, 280, 100}};
  const sp::Limits l =
      sp::RefreshGroups(sp::kVertical, first, {false, false}, second, {false, false}, m);
  EXPECT_EQ(first[1].left, 0);
  EXPECT_EQ(first[1].right, 100);
  EXPECT_EQ(second[0].top, 0);
  EXPECT_EQ(second[1].left, 106);
  EXPECT_EQ(second[1].bottom, 120);  // ends with the first group
  EXPECT_TRUE(Same(l.bar, RECT{97, 0, 103, 120}));
}

// The three cases are an empty second group, an empty first group and a null pane. Each must be
// refused before a window is made, so the handle stays null.
TEST(CompoundSplitter, AnEmptyOrNullGroupThrowsTypeOneAndMakesNoWindow) {
  CWinApp app("UiKitTest");
  CWnd parent;
  ASSERT_TRUE(parent.Attach(new QWidget()));
  CWnd pane;
  ASSERT_TRUE(pane.Attach(new QWidget(parent.GetWidget())));
  const std::vector<CUISplitterCompound::Pane> one{{&pane, 0}};
  for (const auto& [first, second] :
       {std::pair{one, std::vector<CUISplitterCompound::Pane>{}},
        std::pair{std::vector<CUISplitterCompound::Pane>{}, one},
        std::pair{one, std::vector<CUISplitterCompound::Pane>{{nullptr, 0}}}}) {
    CUISplitterCompound bar;
    int type = 0;
    try {
      bar.Create(CUISplitterP::VerticalBar, &parent, 3000, first, second);
    } catch (const CFXException& e) {
      type = e.Type();
      EXPECT_EQ(e.Domain(), "CommonUserInterface\\CUISplitterCompound");
    }
    EXPECT_EQ(type, 1);
    EXPECT_EQ(bar.m_hWnd, nullptr);
  }
  pane.DestroyWindow();
  parent.DestroyWindow();
}

TEST(Splitter, ABarBetweenTwoPanesMovesThemWhenDragged) {
  CWinApp app("UiKitTest");
  CWnd parent, left, right;
  auto* top = new QWidget();
  top->resize(400, 200);
  ASSERT_TRUE(parent.Attach(top));
  ASSERT_TRUE(left.Attach(new QWidget(top)));
  ASSERT_TRUE(right.Attach(new QWidget(top)));
  left.MoveWindow(0, 0, 100, 200);
  right.MoveWindow(106, 0, 294, 200);
  top->show();
  CUISplitter bar;
  // Create already lays out the panes: the left one ended at 100, the bar is centred there and
  // starts at 97, and the pane is cut back to 98, one pixel under the bar.
  ASSERT_TRUE(bar.Create(CUISplitterP::VerticalBar, &parent, 3001, left, right));
  RECT b = pm::uikit::WindowRectInParent(&bar);
  EXPECT_EQ(b.left, 97);
  EXPECT_EQ(pm::uikit::WindowRectInParent(&left).right, 98);
  // Press at the bar's left edge, move far right, release: the bar stops at
  // the far limit.
  bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));
  EXPECT_TRUE(bar.Dragging());
  bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1000, 5));
  bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1000, 5));
  EXPECT_FALSE(bar.Dragging());
  b = pm::uikit::WindowRectInParent(&bar);
  EXPECT_EQ(b.left, bar.Maximum().x);
  // Both panes reach one pixel under the bar, so no gap shows beside it.
  EXPECT_EQ(pm::uikit::WindowRectInParent(&left).right, b.left + 1);
  EXPECT_EQ(pm::uikit::WindowRectInParent(&right).left, b.right - 1);
  bar.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
