// The colour well: cells laid out by rows and columns inside its margins, a
// click or an arrow key chooses a cell and tells the parent, the grid
// change selects the first cell, and the cells are painted in their colours.
#include "platform/qt/qt_colorwell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

using namespace pm::platform::ui;

namespace {

// Keeps the low word of wParam from every command it receives, so a test can check both how many
// notifications came and which control id they carried.
class Parent : public CWnd {
 public:
  Parent() {
    auto* w = new QWidget();
    w->resize(300, 200);
    Attach(w);
  }
  ~Parent() override { DestroyWindow(); }
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  std::vector<int> commands;
};

TEST(ColorWell, ClicksAndArrowKeysChooseCellsAndTellTheParent) {
  Parent parent;
  SECColorWell well;
  ASSERT_TRUE(well.Create(0x10000000 | 0x00010000, RECT{0, 0, 200, 60}, &parent, 4321));
  well.SetCellSize(20, 20);
  const RECT cell9 = well.GetCellRect(9);
  EXPECT_EQ(cell9.left, 3 + 22);
  EXPECT_EQ(cell9.top, 3 + 22) << "row 1, column 1 of 8 columns, 2 pixels apart";
  EXPECT_EQ(well.CellFromPoint(POINT{cell9.left + 5, cell9.top + 5}), 9);
  // The right edge is exclusive: cell 9 covers x 25 to 44 and the next cell starts at 47, so x 45
  // belongs to neither.
  EXPECT_EQ(well.CellFromPoint(POINT{cell9.right, cell9.top}), -1) << "the gap between cells";

  const QPointF at(cell9.left + 5, cell9.top + 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, well.GetWidget()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers synchronously, so the selection can be read straight after it.
  QApplication::sendEvent(well.GetWidget(), &press);
  EXPECT_EQ(well.GetSelectedCell(), 9);
  struct Key {
    int key;
    int cell;
  };
  // Starting from the clicked cell 9: Right gives 10, Up gives 10 - 8 = 2, a second Up has no row
  // above and stays at 2, Left gives 1, Down gives 1 + 8 = 9.
  const Key keys[] = {
      {Qt::Key_Right, 10}, {Qt::Key_Up, 2}, {Qt::Key_Up, 2}, {Qt::Key_Left, 1}, {Qt::Key_Down, 9}};
  for (const Key& k : keys) {
    QKeyEvent key(QEvent::KeyPress, k.key, Qt::NoModifier);
    QApplication::sendEvent(well.GetWidget(), &key);
    EXPECT_EQ(well.GetSelectedCell(), k.cell) << k.key;
  }
  // One click plus five keys: the Up that left the selection at 2 notifies as well.
  EXPECT_EQ(parent.commands, std::vector<int>(6, 4321));
  // Cell 9 would still exist among 16 cells, yet the selection goes back to 0.
  well.SetRowsAndColumns(1, 16);
  EXPECT_EQ(well.GetSelectedCell(), 0);
  EXPECT_EQ(well.GetCellRect(15).top, 3);
  EXPECT_EQ(well.GetCellRect(15).left, 3 + 15 * 22);
}

TEST(ColorWell, CellsArePaintedInTheirColours) {
  Parent parent;
  SECColorWell well;
  ASSERT_TRUE(well.Create(0x10000000, RECT{0, 0, 200, 60}, &parent, 1));
  well.SetCellSize(20, 20);
  COLORREF colors[16];
  for (int i = 0; i < 16; ++i) colors[i] = RGB(i * 16, 255 - i * 16, 100);
  well.SetColors(colors);
  // Every colour set has blue 100, so an entry left at zero would fail the comparison.
  COLORREF back[16] = {};
  well.GetColors(back);
  EXPECT_EQ(std::vector<COLORREF>(back, back + 16), std::vector<COLORREF>(colors, colors + 16));
  const QImage image = well.GetWidget()->grab().toImage();
  for (int i : {0, 5, 15}) {
    SCOPED_TRACE(i);
    const RECT r = well.GetCellRect(i);
    const QColor c = image.pixelColor((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(RGB(c.red(), c.green(), c.blue()), colors[i]);
  }
}

}  // namespace
