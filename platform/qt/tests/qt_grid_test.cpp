// The grid window: cells painted through their controls, and a user's
// clicks and keys reaching the grid as the driver's steps.
#include "platform/qt/qt_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>
#include <filesystem>

#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_gdi.h"

namespace {

using pm::platform::ui::GridView;

class QtGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::platform::ui::InstallQtGdi();
    grid.SetRowCount(4);
    grid.SetColCount(3);
    grid.SetColWidth(0, 0, 30);
    grid.SetColWidth(1, 3, 90);
    LOGFONT bold{};
    bold.lfHeight = -12;
    bold.lfWeight = 700;
    std::strcpy(bold.lfFaceName, "Arial");
    grid.ColHeaderStyle().SetFont(bold);
    grid.RowHeaderStyle().SetFont(bold);
    const char* heads[] = {"Name", "Type", "Value"};
    for (ROWCOL c = 1; c <= 3; ++c) {
      CGXStyle h;
      h.SetValue(heads[c - 1]);
      grid.SetStyleRowCol(0, c, h);
    }
    for (ROWCOL r = 1; r <= 4; ++r) {
      CGXStyle h;
      h.SetValue(std::to_string(r));
      grid.SetStyleRowCol(r, 0, h);
    }
    grid.SetValueRange(1, 1, "Cost");
    grid.SetValueRange(1, 2, "Real Number");
    grid.SetValueRange(2, 1, "Owner");
    CGXStyle ro;
    ro.SetReadOnly(TRUE).SetValue("Text");
    grid.SetStyleRowCol(2, 2, ro);
    CGXStyle button;
    button.SetControl(GX_IDS_CTRL_PUSHBTN).SetValue("Edit...");
    grid.SetStyleRowCol(3, 3, button);
    view = std::make_unique<GridView>(grid);
    view->resize(320, 120);
    view->show();
  }
  void Click(ROWCOL r, ROWCOL c) {
    const RECT rc = view->CellRect(r, c);
    const QPointF p((rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, p, view->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &press);
  }
  void Key(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(view.get(), &e);
  }
  QImage Shot(const char* name) {
    QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::string path = (std::filesystem::path(pm::test::TempDir()) / name).string();
    shot.save(QString::fromStdString(path));
    if (const char* keep = std::getenv("PM_KEEP_SHOTS")) shot.save(QString(keep) + "/" + name);
    return shot;
  }
  CGXGridCore grid;
  std::unique_ptr<GridView> view;
};

bool HasDarkPixel(const QImage& img, const RECT& r) {
  for (int y = r.top + 2; y < r.bottom - 2; ++y)
    for (int x = r.left + 2; x < r.right - 2; ++x)
      if (qGray(img.pixel(x, y)) < 100) return true;
  return false;
}

TEST_F(QtGridTest, PaintsHeadersCellsAndButtonsThroughTheirControls) {
  const QImage shot = Shot("grid.png");
  EXPECT_TRUE(HasDarkPixel(shot, view->CellRect(0, 1))) << "header text";
  EXPECT_TRUE(HasDarkPixel(shot, view->CellRect(1, 1))) << "cell text";
  EXPECT_FALSE(HasDarkPixel(shot, view->CellRect(4, 3))) << "empty cell";
  // The header face and the read-only cell are grey, the plain cell white.
  const RECT head = view->CellRect(0, 2), plain = view->CellRect(4, 1);
  EXPECT_EQ(QColor(shot.pixel(head.left + 2, head.top + 2)), QColor(212, 208, 200));
  EXPECT_EQ(QColor(shot.pixel(plain.left + 2, plain.top + 2)), QColor(255, 255, 255));
  const RECT ro2 = view->CellRect(2, 2);
  EXPECT_EQ(QColor(shot.pixel(ro2.left + 2, ro2.top + 2)), QColor(240, 240, 240));
}

TEST_F(QtGridTest, ClickTypeAndTabEditACell) {
  Click(4, 1);
  Key(Qt::Key_H, "H");
  Key(Qt::Key_I, "i");
  Key(Qt::Key_Backspace);
  Key(Qt::Key_O, "o");
  Key(Qt::Key_Tab);
  EXPECT_EQ(grid.GetValueRowCol(4, 1), "Ho");
  ROWCOL r = 0, c = 0;
  ASSERT_TRUE(grid.GetCurrentCell(&r, &c));
  EXPECT_EQ(r, 4u);
  EXPECT_EQ(c, 2u);
  Click(1, 1);
  Key(Qt::Key_Delete);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "");
  QApplication::clipboard()->setText(QString::fromUtf8("caf\xc3\xa9"));
  Click(2, 1);
  Key(Qt::Key_V, {}, Qt::ControlModifier);
  Key(Qt::Key_Escape);
  EXPECT_EQ(grid.GetValueRowCol(2, 1), "Owner");
  Key(Qt::Key_V, {}, Qt::ControlModifier);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.GetValueRowCol(2, 1), "caf\xe9");
  Shot("grid_edited.png");
}

class CountingButton : public CGXPushbutton {
 public:
  using CGXPushbutton::CGXPushbutton;
  void OnClickedButton(CGXChild*) override { ++clicks; }
  int clicks = 0;
};

TEST_F(QtGridTest, ClickOnACellButtonReachesItsControl) {
  auto owned = std::make_unique<CountingButton>(&grid, GX_IDS_CTRL_PUSHBTN);
  CountingButton* button = owned.get();
  grid.RegisterControl(GX_IDS_CTRL_PUSHBTN, std::move(owned));
  Shot("grid_button.png");  // lays the button out where it is drawn
  Click(3, 3);
  EXPECT_EQ(button->clicks, 1);
  Click(3, 2);
  EXPECT_EQ(button->clicks, 1);
}

TEST_F(QtGridTest, HitsMapPointsToCells) {
  ROWCOL r = 9, c = 9;
  ASSERT_TRUE(view->HitCell(QPoint(35, 1), &r, &c));
  EXPECT_EQ(r, 0u);
  EXPECT_EQ(c, 1u);
  const RECT rc = view->CellRect(3, 2);
  ASSERT_TRUE(view->HitCell(QPoint(rc.left, rc.top), &r, &c));
  EXPECT_EQ(r, 3u);
  EXPECT_EQ(c, 2u);
  EXPECT_FALSE(view->HitCell(QPoint(319, 119), &r, &c));
}

}  // namespace

namespace {

class HookGrid : public CGXGridCore {
 public:
  std::vector<std::string> events;
  BOOL OnRButtonClickedRowCol(ROWCOL r, ROWCOL c, UINT, POINT) override {
    events.push_back("right " + std::to_string(r) + "," + std::to_string(c));
    return TRUE;
  }
  BOOL OnLButtonDblClkRowCol(ROWCOL r, ROWCOL c, UINT, POINT) override {
    events.push_back("double " + std::to_string(r) + "," + std::to_string(c));
    return TRUE;
  }
  BOOL OnClickedButtonRowCol(ROWCOL r, ROWCOL c) override {
    events.push_back("button " + std::to_string(r) + "," + std::to_string(c));
    return TRUE;
  }
};

TEST(QtGridMouse, HeaderClicksRightClicksAndDoubleClicksReachTheGrid) {
  pm::platform::ui::InstallQtGdi();
  HookGrid grid;
  grid.SetRowCount(2);
  grid.SetColCount(2);
  GridView view(grid);
  view.resize(200, 80);
  view.show();
  auto send = [&](QEvent::Type type, Qt::MouseButton button, ROWCOL r, ROWCOL c) {
    const RECT rc = view.CellRect(r, c);
    const QPointF p((rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0);
    QMouseEvent e(type, p, view.mapToGlobal(p), button, button, Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton, 0, 2);
  send(QEvent::MouseButtonPress, Qt::RightButton, 1, 1);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton, 0, 1);
  EXPECT_EQ(grid.events, (std::vector<std::string>{"button 0,2", "right 1,1", "double 0,1"}));
}

}  // namespace
