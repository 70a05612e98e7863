// The tip list with real mouse input: where the tip shows, when it does
// not, and what a click on it does.
#include <QListWidget>
#include <QScrollBar>

#include "platform/gdi/wingdi.h"
#include "reports/reportnav/controls/list_box_with_tips.h"
#include "reports/reportnav/controls/tests/controls_fixture.h"

namespace controls_test {
namespace {

using pm::reportnav::controls::CListBoxWithTips;

constexpr int kItemHeight = 18;

// Each item's text is drawn from the left edge; its content width is what
// the test asks for (the item data), so the fit is exact.
class TextList : public CListBoxWithTips {
 public:
  int drawnIntoTip = 0;
  void DrawItem(DRAWITEMSTRUCT* d) override {
    std::string text;
    GetText(static_cast<int>(d->itemID), text);
    const bool selected = (d->itemState & ODS_SELECTED) != 0;
    HBRUSH b = CreateSolidBrush(selected ? RGB(0, 0, 128) : RGB(255, 255, 255));
    FillRect(d->hDC, &d->rcItem, b);
    DeleteObject(b);
    SetBkMode(d->hDC, TRANSPARENT);
    SetTextColor(d->hDC, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    TextOut(d->hDC, d->rcItem.left + 2, d->rcItem.top + 2, text.c_str(),
            static_cast<int>(text.size()));
    if (d->hwndItem == m_hWnd) {
      SetTipOverhang(0);
      SetItemTipInfo(static_cast<int>(d->itemID), 0, static_cast<WORD>(widths.at(d->itemID)),
                     kItemHeight);
    } else {
      ++drawnIntoTip;
    }
  }
  void MeasureItem(MEASUREITEMSTRUCT* m) override { m->itemHeight = kItemHeight; }
  std::vector<int> widths;
};

class TipListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Attach(new QWidget));
    parent.GetWidget()->resize(220, 200);
    parent.GetWidget()->show();
    ASSERT_TRUE(list.Create("", WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                            RECT{10, 10, 170, 190}, &parent, 101));
    vp = qobject_cast<QListWidget*>(list.GetWidget())->viewport();
    width = vp->width();
    const char* texts[] = {"fits exactly", "one pixel past the edge of the list box", "short",
                           "a much longer item that is cut off at the edge"};
    list.widths = {width, width + 1, 30, width + 60};
    for (const char* t : texts) list.AddString(t);
    Pump();
    list.GetWidget()->repaint();
    Pump();
  }
  // A slow movement: small steps onto the point.
  void SlowTo(QPoint p) {
    QTest::mouseMove(vp, p - QPoint(3, 0));
    QTest::mouseMove(vp, p);
  }
  QPoint ItemPoint(int item, int x = 20) { return QPoint(x, item * kItemHeight + 9); }

  RecordingParent parent;
  TextList list;
  QWidget* vp = nullptr;
  int width = 0;
};

TEST_F(TipListTest, CutOffItemShowsTipOverItAndFittingOneShowsNone) {
  ASSERT_EQ(list.Records().Count(), 4);
  SlowTo(ItemPoint(0));
  EXPECT_FALSE(list.IsTipShowing());
  SlowTo(ItemPoint(1));
  ASSERT_TRUE(list.IsTipShowing());
  EXPECT_EQ(list.TipItem(), 1);
  // Laid exactly over the item: one pixel left and above of it.
  QWidget* tip = list.TipWindow()->GetWidget();
  EXPECT_EQ(tip->geometry().topLeft(), vp->mapToGlobal(QPoint(-1, kItemHeight - 1)));
  EXPECT_EQ(tip->width(), width + 2);
  EXPECT_EQ(tip->height(), kItemHeight + 2);
  Pump();
  tip->repaint();
  EXPECT_GT(list.drawnIntoTip, 0);
  SaveGrab(tip, "reportnav_tip_window");
  SaveGrab(parent.GetWidget(), "reportnav_tip_list");
  // A slow move out of the tip's rectangle hides it.
  SlowTo(ItemPoint(2));
  if (list.IsTipShowing()) {
    const RECT& r = list.TipRect();
    ADD_FAILURE() << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  EXPECT_FALSE(list.IsTipShowing());
}

TEST_F(TipListTest, FastMovesButtonHeldAndClearedRecordsShowNothing) {
  SlowTo(ItemPoint(2));
  QTest::mouseMove(vp, ItemPoint(3));  // 18 pixels at once
  EXPECT_FALSE(list.IsTipShowing());
  QTest::mouseMove(vp, ItemPoint(3, 24));
  EXPECT_TRUE(list.IsTipShowing());
  list.HideTip(nullptr);

  // The left button held.
  QTest::mouseMove(vp, ItemPoint(2, 30));
  QTest::mouseMove(vp, ItemPoint(2, 31));
  ASSERT_FALSE(list.IsTipShowing());
  QMouseEvent held(QEvent::MouseMove, ItemPoint(3, 33), vp->mapToGlobal(ItemPoint(3, 33)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(vp, &held);
  EXPECT_FALSE(list.IsTipShowing());

  for (int variant = 0; variant < 2; ++variant) {
    list.HideTip(nullptr);
    if (variant == 0)
      list.InvalidateItems(nullptr, TRUE);
    else
      list.ResetContent();
    EXPECT_EQ(list.Records().Count(), 0);
    // Sent straight to the list, so no repaint draws the items again first.
    for (int x : {40, 42}) {
      QMouseEvent move(QEvent::MouseMove, ItemPoint(3, x + variant * 10),
                       vp->mapToGlobal(ItemPoint(3, x + variant * 10)), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
      QApplication::sendEvent(vp, &move);
    }
    EXPECT_FALSE(list.IsTipShowing()) << variant;
  }
}

TEST_F(TipListTest, ClickOnTipSelectsTheItemRightClickAndFocusHide) {
  SlowTo(ItemPoint(3));
  ASSERT_TRUE(list.IsTipShowing());
  QWidget* tip = list.TipWindow()->GetWidget();
  parent.received.clear();
  const QPoint onTip = tip->mapFromGlobal(vp->mapToGlobal(ItemPoint(3)));
  QTest::mouseClick(tip, Qt::LeftButton, Qt::NoModifier, onTip);
  Pump();
  EXPECT_EQ(list.GetCurSel(), 3);
  bool selChange = false;
  for (const Received& r : parent.received)
    if (r.message == WM_COMMAND && HIWORD(r.wParam) == LBN_SELCHANGE && LOWORD(r.wParam) == 101)
      selChange = true;
  EXPECT_TRUE(selChange);
  EXPECT_TRUE(list.IsTipShowing());
  tip->repaint();
  SaveGrab(tip, "reportnav_tip_selected");

  QTest::mouseClick(tip, Qt::RightButton, Qt::NoModifier, onTip);
  EXPECT_FALSE(list.IsTipShowing());

  SlowTo(ItemPoint(1));
  ASSERT_TRUE(list.IsTipShowing());
  CWnd other;
  ASSERT_TRUE(other.Attach(new QWidget));
  list.OnKillFocus(&other);
  EXPECT_FALSE(list.IsTipShowing());
  // Focus going to the list itself or to the tip keeps it.
  SlowTo(ItemPoint(3));
  ASSERT_TRUE(list.IsTipShowing());
  list.OnKillFocus(list.TipWindow());
  EXPECT_TRUE(list.IsTipShowing());
}

}  // namespace
}  // namespace controls_test
