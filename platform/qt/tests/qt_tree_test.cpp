// The tree window on Qt: it shows the model's shown rows at the layout's
// places, and mouse input on it reaches the tree's notifications.
#include "platform/qt/qt_tree.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <filesystem>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_gdi.h"

using namespace pm::platform::ui;

namespace {

QImage Square(QColor fill) {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Qt::magenta);  // top-left pixel: transparent
  QPainter p(&img);
  p.fillRect(2, 2, 12, 12, fill);
  return img;
}

// 1,000 items: 10 models, each with 9 activities of 10 children.
void Fill(TreeModel& m) {
  int data = 0;
  for (int model = 0; model < 10; ++model) {
    m.AddItem(0, "Model " + std::to_string(model), data++);
    for (int a = 0; a < 9; ++a) {
      m.AddItem(
          1,
          (a == 8 ? "Activit\xE9 " : "Activity ") + std::to_string(model) + "." + std::to_string(a),
          data++);
      for (int c = 0; c < 10; ++c) m.AddItem(2, "Child " + std::to_string(c), data++);
    }
  }
}

// Pixels that are not white.
int InkIn(const QImage& img, QRect r) {
  int n = 0;
  r &= img.rect();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++n;
    }
  }
  return n;
}

void Click(QWidget* w, QPoint at, bool dbl = false) {
  QPointF pos(at);
  QMouseEvent press(dbl ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, pos,
                    w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, pos, w->mapToGlobal(pos), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

}  // namespace

class QtTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    closed = BitmapFromImage(Square(Qt::red));
    open = BitmapFromImage(Square(Qt::yellow));
    leaf = BitmapFromImage(Square(Qt::white));
    box = BitmapFromImage(Square(Qt::darkGreen));
    Fill(model);
    ASSERT_EQ(model.Count(), 1000);
    model.SetDefaultPictures(closed, open, leaf);
    model.Expand(0, true);
    model.Expand(1, true);
    model.Expand(12, true);
    model.SetPicture(2, 0, box);
    model.SetColors(0, 0, TreeColors{RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 0, 255), 0});
    LOGFONT lf{};
    lf.lfHeight = -13;
    lf.lfWeight = 700;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
    bold = CreateFontIndirect(&lf);
    model.SetFont(0, 0, bold);
    model.SetSelection(12);
    view = std::make_unique<TreeView>(model);
    view->resize(260, 520);
    view->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    view.reset();
    for (HGDIOBJ o : {(HGDIOBJ)closed, (HGDIOBJ)open, (HGDIOBJ)leaf, (HGDIOBJ)box, (HGDIOBJ)bold}) {
      DeleteObject(o);
    }
  }
  TreeModel model;
  std::unique_ptr<TreeView> view;
  HBITMAP closed{}, open{}, leaf{}, box{};
  HFONT bold{};
};

TEST_F(QtTreeTest, ViewDrawsTheShownRowsWherePicturesAndTextsAreHit) {
  QImage shot = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  std::string path = (std::filesystem::path(pm::test::TempDir()) / "tree.png").string();
  ASSERT_TRUE(shot.save(QString::fromStdString(path)));
  if (const char* keep = std::getenv("PM_KEEP_SHOTS")) shot.save(QString(keep) + "/tree.png");
  TreeLayout& layout = view->Layout();
  // Every shown row on the page has its text drawn in its text rectangle.
  for (int row = 0; row < layout.RowsPerPage(); ++row) {
    int item = model.ItemAtRow(row);
    SCOPED_TRACE("row " + std::to_string(row) + ": " + model.Text(item));
    RECT r{};
    ASSERT_TRUE(view->TextRect(item, 0, &r));
    if (item == model.Selection()) continue;  // light text on the highlight
    EXPECT_GT(InkIn(shot, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)), 10);
  }
  // Pictures: the model's own (green) and the default ones by state.
  auto centre = [&](int item) {
    RECT p = layout.PictureRect(item, 0);
    return shot.pixelColor((p.left + p.right) / 2, (p.top + p.bottom) / 2);
  };
  EXPECT_EQ(centre(0), QColor(Qt::yellow));     // expanded model
  EXPECT_EQ(centre(2), QColor(Qt::darkGreen));  // own picture
  EXPECT_EQ(centre(13), QColor(Qt::white));     // leaf
  EXPECT_EQ(centre(23), QColor(Qt::red));       // collapsed activity
  // The model row's own colours: blue text on white.
  RECT r0{};
  ASSERT_TRUE(view->TextRect(0, 0, &r0));
  bool blue = false;
  for (int x = r0.left; x < r0.right && !blue; ++x) {
    for (int y = r0.top; y < r0.bottom; ++y) {
      QColor c = shot.pixelColor(x, y);
      if (c.blue() > 200 && c.red() < 80 && c.green() < 80) blue = true;
    }
  }
  EXPECT_TRUE(blue);
  // Bold font: the model text is wider than in the plain tree font.
  EXPECT_GT(r0.right - r0.left, QFontMetrics(view->font()).horizontalAdvance("Model 0"));
}

TEST_F(QtTreeTest, MouseOnTheViewRaisesTheModelsNotifications) {
  std::vector<TreeEvent> events;
  view->SetHandler([&](const TreeEvent& e) {
    events.push_back(e);
    return false;
  });
  TreeLayout& layout = view->Layout();
  RECT t{};
  ASSERT_TRUE(view->TextRect(3, 0, &t));
  Click(view->viewport(), QPoint(t.left + 3, t.top + 3));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, TreeNotify::kTextClick);
  EXPECT_EQ(events[0].item, 3);
  EXPECT_EQ(model.Selection(), 3);
  // The expand button of the collapsed activity opens it.
  RECT b = layout.ButtonRect(23);
  ASSERT_GT(b.right, b.left);
  Click(view->viewport(), QPoint(b.left + 8, b.top + 8));
  EXPECT_TRUE(model.IsExpanded(23));
  EXPECT_EQ(events.back().code, TreeNotify::kButtonClick);
  RECT p = layout.PictureRect(2, 0);
  Click(view->viewport(), QPoint(p.left + 8, p.top + 8), true);
  EXPECT_EQ(events.back().code, TreeNotify::kPictureDblClick);
  EXPECT_EQ(events.back().item, 2);
}

TEST_F(QtTreeTest, KeysReachTheHandlerAsVirtualKeysAndArrowsMoveTheSelection) {
  std::vector<UINT> keys;
  view->SetHandler([&](const TreeEvent& e) {
    if (e.code == TreeNotify::kKeyDown) keys.push_back(e.key);
    return e.code == TreeNotify::kKeyDown && e.key == 0x71;  // F2 taken by the handler
  });
  auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(view.get(), &e);
  };
  ASSERT_EQ(model.Selection(), 12);
  press(Qt::Key_Down);
  EXPECT_EQ(model.Selection(), 13);
  press(Qt::Key_F2);
  press(Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(keys, (std::vector<UINT>{0x28, 0x71, 0x2E}));
  EXPECT_EQ(model.Selection(), 13);
}

TEST(TreeCombo, ItemsKeepDataLevelsAndTexts) {
  TreeCombo combo;
  combo.AddItem("Models", -2, 0);
  combo.AddItem("Caf\xE9", 77, 1);
  combo.AddItem("Other", 78, 1);
  EXPECT_EQ(combo.Count(), 3);
  EXPECT_EQ(combo.FindData(77), 1);
  EXPECT_EQ(combo.FindData(5), -1);
  EXPECT_EQ(combo.GetItemData(0), -2);
  EXPECT_EQ(combo.Level(2), 1);
  EXPECT_EQ(combo.Text(1), "Caf\xE9");
  EXPECT_TRUE(combo.SetCurSel(2));
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_FALSE(combo.SetCurSel(3));
  EXPECT_EQ(combo.GetCurSel(), 2);
  EXPECT_EQ(combo.GetItemData(9), 0);
}

TEST_F(QtTreeTest, TheHorizontalRangeFollowsTheWidestRowAfterChanges) {
  // Rows added to a shown tree: once painted, the range reaches the widest.
  const int before = view->horizontalScrollBar()->maximum();
  const std::string wide(120, 'W');
  model.InsertItem(0, 0, wide, 0);
  view->viewport()->grab();
  const int after = view->horizontalScrollBar()->maximum();
  EXPECT_GT(after, before);
  EXPECT_GE(after + view->viewport()->width(),
            QFontMetrics(view->font()).horizontalAdvance(QString::fromStdString(wide)));
  // Scrolled right, then the wide row goes: the offset is kept in range.
  view->horizontalScrollBar()->setValue(after);
  ASSERT_GT(view->Layout().XOffset(), 0);
  model.DeleteItem(0);
  EXPECT_LE(view->Layout().XOffset(),
            std::max(0, view->Layout().ContentWidth() - view->viewport()->width()));
  view->viewport()->grab();
  EXPECT_LT(view->horizontalScrollBar()->maximum(), after);
}

TEST_F(QtTreeTest, ARowShowsAtMost255CharactersOfItsText) {
  // Up to 255 characters the row is as wide as its text; a text of
  // megabytes shows its first 252 and "...", so the row stays measurable.
  const QFontMetrics metrics(view->font());
  const std::string limit(255, 'W');
  model.InsertItem(0, 0, limit, 0);
  view->viewport()->grab();
  const int whole = view->Layout().ContentWidth();
  EXPECT_GE(whole, metrics.horizontalAdvance(QString::fromStdString(limit)));
  model.DeleteItem(0);
  model.InsertItem(0, 0, std::string(10u << 20, 'W'), 0);
  EXPECT_EQ(model.Text(0).size(), 10u << 20) << "the item keeps its whole text";
  view->viewport()->grab();
  const int shown = view->Layout().ContentWidth();
  EXPECT_LT(shown, whole);
  EXPECT_GE(shown, metrics.horizontalAdvance(QString(252, 'W') + "..."));
}
