// A large activity dictionary in its grid window, worked with real keys,
// the wheel and the scroll bar: the last row and the rightmost column are
// reached.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <string>

#include "modelstudio/dictionaries/tests/udp_grid_fixture.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_grid.h"

namespace pm::test {
namespace {

using pm::platform::ui::GridView;

void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent e(QEvent::KeyPress, key, mods, QString());
  QApplication::sendEvent(w, &e);
}

class DictionaryScrollTest : public UdpGridTest {
 protected:
  DictionaryScrollTest() {
    pm::platform::ui::InstallQtGdi();
    for (int i = 0; i < kActivities; ++i) Rec(model, ("Activity " + std::to_string(i)).c_str());
    Def("Cost", XVUdpDataType::kInteger);
  }
  // The last row and column show whole in the view.
  static bool ShowsWhole(const GridView& view, ROWCOL r, ROWCOL c) {
    const RECT rc = view.CellRect(r, c);
    const int w =
        view.width() - (view.VerticalBar()->isVisibleTo(&view) ? view.VerticalBar()->width() : 0);
    const int h = view.height() -
                  (view.HorizontalBar()->isVisibleTo(&view) ? view.HorizontalBar()->height() : 0);
    return rc.right > rc.left && rc.top >= 0 && rc.right <= w && rc.bottom <= h;
  }
  static constexpr int kActivities = 3000;
};

TEST_F(DictionaryScrollTest, CtrlEndPageDownTheWheelAndTheScrollBarReachTheLastRow) {
  CDictionaryCore& g = ActivityGrid();
  GridView view(g);
  view.resize(700, 400);
  view.show();
  view.grab();
  EXPECT_TRUE(view.VerticalBar()->isVisibleTo(&view));
  EXPECT_TRUE(view.HorizontalBar()->isVisibleTo(&view));
  g.SetCurrentCell(1, 1);
  Key(&view, Qt::Key_End, Qt::ControlModifier);
  const ROWCOL last = g.GetRowCount();
  EXPECT_EQ(last, static_cast<ROWCOL>(kActivities + 1)) << "every activity and the empty row";
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(g.GetCurrentCell(&r, &c));
  EXPECT_EQ(r, last);
  EXPECT_EQ(c, g.GetColCount());
  EXPECT_EQ(g.GetColumnDescription(c)->GetTitle(), "Cost");
  view.grab();
  EXPECT_TRUE(ShowsWhole(view, last, c));
  Key(&view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(view.TopRow(), 1u);
  // The scroll bar dragged to its end and the wheel show the last row.
  view.VerticalBar()->setValue(view.VerticalBar()->maximum());
  view.grab();
  EXPECT_TRUE(ShowsWhole(view, last, 1));
  view.VerticalBar()->setValue(1);
  const QPointF at(100, 100);
  for (int i = 0; i < kActivities / 3 + 10; ++i) {
    QWheelEvent e(at, view.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &e);
  }
  view.grab();
  EXPECT_TRUE(ShowsWhole(view, last, 1));
  // Page Down from the top walks to the last row too.
  Key(&view, Qt::Key_Home, Qt::ControlModifier);
  for (int i = 0; i < kActivities; ++i) {
    Key(&view, Qt::Key_PageDown);
    if (g.GetCurrentCell(&r, &c) && r == last) break;
  }
  EXPECT_EQ(r, last);
  EXPECT_TRUE(ShowsWhole(view, last, 1));
}

}  // namespace
}  // namespace pm::test
