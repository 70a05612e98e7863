// The grid window: cells painted through their controls, and a user's
// clicks and keys reaching the grid as the driver's steps.
#include "platform/qt/qt_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <cstdlib>
#include <filesystem>

#include "platform/core/testing/test_env.h"
#include "platform/qt/gridcontrols.h"
#include "platform/qt/qt_gdi.h"

namespace {

using pm::platform::ui::GridView;

// Drives a GridView over a CGXGridCore with synthetic mouse, key and wheel events, then checks the
// grid's values, the current cell, the scroll position or painted pixels. Events go through
// QApplication::sendEvent, which returns after the widget has handled them, so each expectation
// can follow its input directly with no event loop running. Each fixture fills its grid first and
// then builds and shows a view on it; the view turns input into changes that the tests read back
// from the grid. Cell positions come from CellRect at the moment of use, because scrolling and
// resizing move them. Small subclasses of the grid and button record callbacks or load rows in
// bands.
class QtGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pm::platform::ui::InstallQtGdi();
    grid.SetRowCount(4);
    grid.SetColCount(3);
    grid.SetColWidth(0, 0, 30);
    // The header column takes 30 pixels and the three data columns 90 each, so the cells end at x
    // = 30 + 3 * 90 = 300 inside a window 320 wide. The hit test relies on that empty strip at the
    // right.
    grid.SetColWidth(1, 3, 90);
    LOGFONT bold{};
    // A negative lfHeight asks for a character height of 12 rather than a cell height; the other
    // fields stay zero from the braces.
    bold.lfHeight = -12;
    bold.lfWeight = 700;
    std::strcpy(bold.lfFaceName, "Arial");
    grid.ColHeaderStyle().SetFont(bold);
    grid.RowHeaderStyle().SetFont(bold);
    const char* heads[] = {"Name", "Type", "Value"};
    // Columns count from 1 because column 0 holds the row headers, while the array counts from 0,
    // hence c - 1.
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
  // Sends a press with no release. The point is the middle of the cell: one spanning x 30 to 120
  // is hit at x = 75.
  void Click(ROWCOL r, ROWCOL c) {
    const RECT rc = view->CellRect(r, c);
    const QPointF p((rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, p, view->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &press);
  }
  // The view receives the typed character through text, so letters pass both a key code and a
  // text, while keys such as Tab leave the text empty.
  void Key(int key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(view.get(), &e);
  }
  // grab() paints the view at once, so a call also brings the controls' layout up to date, even
  // where the returned image goes unused. RGB32 gives opaque pixels to compare. The tests judge
  // the returned image and not the saved file; setting PM_KEEP_SHOTS to a directory puts a second
  // copy there.
  QImage Shot(const char* name) {
    QImage shot = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::string path = (std::filesystem::path(pm::test::TempDir()) / name).string();
    shot.save(QString::fromStdString(path));
    if (const char* keep = std::getenv("PM_KEEP_SHOTS")) shot.save(QString(keep) + "/" + name);
    return shot;
  }
  // Declared before the view, so it is destroyed after it: the view is built on a reference to
  // this grid and must go first.
  CGXGridCore grid;
  std::unique_ptr<GridView> view;
};

// Looks for text by brightness. The 2-pixel inset keeps lines and borders at the cell's edge from
// counting as text, and the limit of 100 lies well below the backgrounds: the header face 212,
// 208, 200 has a qGray of 208. A rectangle 4 pixels or less in either direction has nothing left
// to scan and gives false.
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
  // Samples just inside the corner, where the background shows beside the text. QColor built from
  // a pixel takes it as opaque, so the comparison comes down to red, green and blue.
  EXPECT_EQ(QColor(shot.pixel(head.left + 2, head.top + 2)), QColor(212, 208, 200));
  EXPECT_EQ(QColor(shot.pixel(plain.left + 2, plain.top + 2)), QColor(255, 255, 255));
  const RECT ro2 = view->CellRect(2, 2);
  EXPECT_EQ(QColor(shot.pixel(ro2.left + 2, ro2.top + 2)), QColor(240, 240, 240));
}

TEST_F(QtGridTest, ClickTypeAndTabEditACell) {
  // Cell (4, 1) starts empty, so the keys build "H", "Hi", "H", "Ho". Tab then stores the text and
  // makes the next column current.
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
  // The click selected the whole of "Cost", so a single Delete empties the cell; Return stores the
  // empty text.
  Key(Qt::Key_Delete);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "");
  // The clipboard holds the accented letter as one Unicode character, given here as two UTF-8
  // bytes. The grid keeps it as the single byte E9, which the last comparison checks.
  QApplication::clipboard()->setText(QString::fromUtf8("caf\xc3\xa9"));
  Click(2, 1);
  Key(Qt::Key_V, {}, Qt::ControlModifier);
  // Escape drops the pasted text before it is stored, so the old value must survive. The cell
  // stays current, and the second paste needs no new click; it replaces "Owner" rather than adding
  // to it.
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
  // Counts instead of calling the base handler, so a click has no effect beyond the counter.
  void OnClickedButton(CGXChild*) override { ++clicks; }
  int clicks = 0;
};

TEST_F(QtGridTest, ClickOnACellButtonReachesItsControl) {
  auto owned = std::make_unique<CountingButton>(&grid, GX_IDS_CTRL_PUSHBTN);
  // The raw pointer is taken before the move, since owned is empty afterwards. The grid then owns
  // the button, and the pointer is good for as long as the grid keeps it registered.
  CountingButton* button = owned.get();
  // Registers under the id that cell (3, 3) already names in its style, so that cell is now served
  // by the counting button.
  grid.RegisterControl(GX_IDS_CTRL_PUSHBTN, std::move(owned));
  Shot("grid_button.png");  // lays the button out where it is drawn
  Click(3, 3);
  EXPECT_EQ(button->clicks, 1);
  // The neighbouring cell has no button, so the count must stay at 1.
  Click(3, 2);
  EXPECT_EQ(button->clicks, 1);
}

TEST_F(QtGridTest, HitsMapPointsToCells) {
  // Starts from 9, which matches neither expected cell, so the checks also prove that HitCell
  // wrote both results.
  ROWCOL r = 9, c = 9;
  // x = 35 lies 5 pixels past the 30-pixel header column, in column 1; y = 1 is in the header row.
  ASSERT_TRUE(view->HitCell(QPoint(35, 1), &r, &c));
  EXPECT_EQ(r, 0u);
  EXPECT_EQ(c, 1u);
  const RECT rc = view->CellRect(3, 2);
  // A cell's left and top edges belong to the cell itself, not to the neighbour before it.
  ASSERT_TRUE(view->HitCell(QPoint(rc.left, rc.top), &r, &c));
  EXPECT_EQ(r, 3u);
  EXPECT_EQ(c, 2u);
  // The window's last pixel is at x = 319, past the end of the columns at 300, so no cell is hit.
  EXPECT_FALSE(view->HitCell(QPoint(319, 119), &r, &c));
}

}  // namespace

namespace {

// Logs the grid's mouse hooks as text in the order they arrive. Each override returns TRUE without
// calling the base class, so no default handling follows.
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
  // Sends one event to the middle of a cell, with the same button given as the one that changed
  // and the one held down.
  auto send = [&](QEvent::Type type, Qt::MouseButton button, ROWCOL r, ROWCOL c) {
    const RECT rc = view.CellRect(r, c);
    const QPointF p((rc.left + rc.right) / 2.0, (rc.top + rc.bottom) / 2.0);
    QMouseEvent e(type, p, view.mapToGlobal(p), button, button, Qt::NoModifier);
    QApplication::sendEvent(&view, &e);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton, 0, 2);
  send(QEvent::MouseButtonPress, Qt::RightButton, 1, 1);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton, 0, 1);
  // Comparing the whole list checks order and count as well as content: a double click that also
  // reported a plain click would add an entry and fail.
  EXPECT_EQ(grid.events, (std::vector<std::string>{"button 0,2", "right 1,1", "double 0,1"}));
}

}  // namespace

namespace {

// Real key events on the grid window as the user presses them.
void Press(QWidget& w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
           const QString& text = {}) {
  // sendEvent delivers straight to the widget, whichever one has the focus, and does not take
  // ownership, so the event can live on the stack.
  QKeyEvent e(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(&w, &e);
}
// Sends one key press per character with key code 0, so the text alone carries the character.
// Latin-1 maps each byte to one character.
void Type(QWidget& w, const std::string& text) {
  for (char ch : text) Press(w, 0, Qt::NoModifier, QString(QChar::fromLatin1(ch)));
}
// Qt tells the button that changed from the buttons held. A move changes none, so it reports
// NoButton and shows a drag through held; a release is sent with held set to NoButton, because the
// button is already up.
void Mouse(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButtons held = Qt::LeftButton) {
  QMouseEvent e(type, QPointF(p), w.mapToGlobal(QPointF(p)),
                type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}
// A dx of 0 or more is a distance from the cell's left edge, used to aim at a place in the text;
// the default -1 means the middle. With a left edge of 30, dx = 3 clicks at x = 33.
void ClickCell(GridView& view, ROWCOL r, ROWCOL c, int dx = -1) {
  const RECT rc = view.CellRect(r, c);
  const QPoint p(dx >= 0 ? rc.left + dx : (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  Mouse(view, QEvent::MouseButtonPress, p);
  Mouse(view, QEvent::MouseButtonRelease, p, Qt::NoButton);
}
// Gives 0 when there is no current cell to fill in r.
ROWCOL CurrentRow(const CGXGridCore& g) {
  ROWCOL r = 0, c = 0;
  g.GetCurrentCell(&r, &c);
  return r;
}
ROWCOL CurrentCol(const CGXGridCore& g) {
  ROWCOL r = 0, c = 0;
  g.GetCurrentCell(&r, &c);
  return c;
}
// The cell shows whole inside the view, left of and above the scroll bars.
bool ShowsWhole(const GridView& view, ROWCOL r, ROWCOL c) {
  // isVisibleTo asks whether a bar would show within the view, whether or not the window itself is
  // on screen. A bar that shows narrows the area: in a view 400 wide, a 16-pixel bar leaves 384 as
  // the furthest right edge. An empty rectangle counts as not shown.
  const RECT rc = view.CellRect(r, c);
  const int w =
      view.width() - (view.VerticalBar()->isVisibleTo(&view) ? view.VerticalBar()->width() : 0);
  const int h = view.height() -
                (view.HorizontalBar()->isVisibleTo(&view) ? view.HorizontalBar()->height() : 0);
  return rc.right > rc.left && rc.left >= 0 && rc.top >= 0 && rc.right <= w && rc.bottom <= h;
}

TEST_F(QtGridTest, TypingOverACellReplacesItAndTheCaretKeysEditInsideTheText) {
  // A click that starts editing selects the text: typing replaces it.
  ClickCell(*view, 1, 1);
  Type(*view, "Price");
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "Price");
  // A key move leaves the new cell unedited: typing replaces there too.
  Key(Qt::Key_Down);
  EXPECT_EQ(CurrentRow(grid), 2u);
  Type(*view, "Lee");
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.GetValueRowCol(2, 1), "Lee");
  // While editing: Home, End and the arrows move the caret, Shift selects.
  ClickCell(*view, 2, 1);
  Key(Qt::Key_Home);
  Type(*view, "A");  // "ALee"
  Key(Qt::Key_End);
  Type(*view, "s");  // "ALees"
  // The caret stands at 5, after "ALees". Left puts it at 4, and two Shift+Left stretch the
  // selection back to 2, covering the characters at 2 and 3.
  Key(Qt::Key_Left);
  Key(Qt::Key_Left, {}, Qt::ShiftModifier);
  Key(Qt::Key_Left, {}, Qt::ShiftModifier);  // "ALees": "ee" selected
  Type(*view, "-");                          // "AL-s", the caret after the "-"
  Key(Qt::Key_Delete);                       // the character after the caret
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.GetValueRowCol(2, 1), "AL-");
  // Ctrl+A selects all of it; a click in the edited text puts the caret there.
  ClickCell(*view, 2, 1);
  Type(*view, "Owner");
  Key(Qt::Key_A, {}, Qt::ControlModifier);
  Type(*view, "Kim");
  // The cell is still being edited here, so this click must place the caret and keep "Kim"
  // unselected; otherwise the underscore would replace the name.
  ClickCell(*view, 2, 1, 3);  // before the first character
  Type(*view, "_");
  Key(Qt::Key_Left);
  Key(Qt::Key_Left);  // at the start: the grid moves no further left
  EXPECT_EQ(CurrentCol(grid), 1u);
  Key(Qt::Key_Return);
  EXPECT_EQ(grid.GetValueRowCol(2, 1), "_Kim");
  // Left at the start of the text moves to the cell before.
  ClickCell(*view, 1, 2);
  // Home removes the selection and puts the caret at 0, so the next Left has no text to cross and
  // leaves the cell. The text was not changed, and neither may the stored value be.
  Key(Qt::Key_Home);
  Key(Qt::Key_Left);
  EXPECT_EQ(CurrentCol(grid), 1u);
  EXPECT_EQ(grid.GetValueRowCol(1, 2), "Real Number");
}

TEST_F(QtGridTest, TheEditedCellShowsItsSelectionAndCaret) {
  ClickCell(*view, 2, 1);
  const QImage selected = Shot("grid_selected.png");
  const RECT rc = view->CellRect(2, 1);
  // Searches inside the cell for the exact selection colour, skipping the 2 pixels at each edge.
  auto blue = [&](const QImage& img) {
    for (int y = rc.top + 2; y < rc.bottom - 2; ++y)
      for (int x = rc.left + 2; x < rc.right - 2; ++x)
        if (QColor(img.pixel(x, y)) == QColor(0, 120, 215)) return true;
    return false;
  };
  EXPECT_TRUE(blue(selected)) << "the whole text selected";
  // End collapses the selection to a caret. The new shot repaints the cell, so the colour must be
  // gone from it.
  Key(Qt::Key_End);
  EXPECT_FALSE(blue(Shot("grid_caret.png"))) << "nothing selected";
}

// A grid that loads its rows in bands of 50 when the window asks for rows
// beyond the loaded ones, as the dictionaries do.
class BandGrid : public CGXGridCore {
 public:
  explicit BandGrid(ROWCOL total) : total_(total) { SetRowCount(50); }
  // Adds one band per call and does nothing when the row is already loaded or the total is
  // reached. The minimum trims the last band: a total of 120 grows 50, 100, 120. With 1000 rows it
  // takes 19 calls to load them all, so a caller heading for the end has to ask repeatedly.
  void OnTestGridDimension(ROWCOL lastRow, ROWCOL) override {
    if (lastRow <= GetRowCount() || GetRowCount() >= total_) return;
    SetRowCount(std::min<ROWCOL>(GetRowCount() + 50, total_));
  }

 private:
  ROWCOL total_;
};

class GridScrollTest : public ::testing::Test {
 protected:
  // The columns need 30 + 12 * 80 = 990 pixels in a view 400 wide, and 50 rows do not fit in its
  // height of 300, so both scroll bars are needed from the start.
  GridScrollTest() : grid(1000) {
    pm::platform::ui::InstallQtGdi();
    grid.SetColCount(12);
    grid.SetColWidth(0, 0, 30);
    grid.SetColWidth(1, 12, 80);
    view = std::make_unique<GridView>(grid);
    view->resize(400, 300);
    view->show();
    view->grab();  // paints once, as the window does when shown
  }
  BandGrid grid;
  std::unique_ptr<GridView> view;
};

TEST_F(GridScrollTest, KeysReachTheLastRowAndColumnWithTheCurrentCellInView) {
  EXPECT_TRUE(view->VerticalBar()->isVisibleTo(view.get()));
  EXPECT_TRUE(view->HorizontalBar()->isVisibleTo(view.get()));
  ClickCell(*view, 1, 1);
  // The last row is not loaded yet: the jump has to keep asking for bands until the count stops
  // growing at 1000, not stop at row 50.
  Press(*view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(grid.GetRowCount(), 1000u) << "every band loaded";
  EXPECT_EQ(CurrentRow(grid), 1000u);
  EXPECT_EQ(CurrentCol(grid), 12u);
  EXPECT_TRUE(ShowsWhole(*view, 1000, 12));
  view->grab().save(QString::fromStdString(
      (std::filesystem::path(pm::test::TempDir()) / "grid_ctrl_end.png").string()));
  Press(*view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(CurrentRow(grid), 1u);
  EXPECT_EQ(CurrentCol(grid), 1u);
  EXPECT_EQ(view->TopRow(), 1u);
  EXPECT_EQ(view->LeftCol(), 1u);
  // End and Home on an unedited cell go to the row's last and first column.
  Press(*view, Qt::Key_End);
  EXPECT_EQ(CurrentCol(grid), 12u);
  EXPECT_TRUE(ShowsWhole(*view, 1, 12));
  Press(*view, Qt::Key_Home);
  EXPECT_EQ(CurrentCol(grid), 1u);
  // Down past the bottom of the window scrolls one row at a time.
  for (int i = 0; i < 20; ++i) Press(*view, Qt::Key_Down);
  EXPECT_EQ(CurrentRow(grid), 21u);
  EXPECT_TRUE(ShowsWhole(*view, 21, 1));
  EXPECT_GT(view->TopRow(), 1u);
  // Page Down moves by the rows a page shows, and scrolls with them.
  const ROWCOL top = view->TopRow();
  Press(*view, Qt::Key_PageDown);
  const ROWCOL page = CurrentRow(grid) - 21;
  EXPECT_GE(page, 10u);
  EXPECT_EQ(view->TopRow(), top + page);
  EXPECT_TRUE(ShowsWhole(*view, CurrentRow(grid), 1));
  // A page is at least 10 rows, so 200 presses could cover 2000 rows, more than enough to meet the
  // end and stay there.
  for (int i = 0; i < 200; ++i) Press(*view, Qt::Key_PageDown);
  EXPECT_EQ(CurrentRow(grid), 1000u) << "Page Down loads bands and stops at the last row";
  EXPECT_TRUE(ShowsWhole(*view, 1000, 1));
  Press(*view, Qt::Key_PageUp);
  EXPECT_EQ(CurrentRow(grid), 1000u - page);
  // Right walks to the last column, scrolling sideways; Up at row 1 stays.
  Press(*view, Qt::Key_Home, Qt::ControlModifier);
  // Eleven presses reach column 12 from column 1; the other four check that Right stays on the
  // last column.
  for (int i = 0; i < 15; ++i) Press(*view, Qt::Key_Right);
  EXPECT_EQ(CurrentCol(grid), 12u);
  EXPECT_TRUE(ShowsWhole(*view, 1, 12));
  Press(*view, Qt::Key_Up);
  EXPECT_EQ(CurrentRow(grid), 1u);
}

TEST_F(GridScrollTest, TabIntoAColumnOutOfViewScrollsToIt) {
  ClickCell(*view, 1, 1);
  for (int i = 0; i < 11; ++i) Press(*view, Qt::Key_Tab);
  EXPECT_EQ(CurrentCol(grid), 12u);
  EXPECT_TRUE(ShowsWhole(*view, 1, 12));
}

TEST_F(GridScrollTest, WheelAndScrollBarsScrollWithoutMovingTheCurrentCell) {
  ClickCell(*view, 2, 2);
  const QPointF at(100, 100);
  // The pixel delta is left empty, so the view has to work from the angle delta, in which 120 is
  // one notch of a usual wheel. A negative y rolls towards the user and scrolls down.
  auto wheel = [&](QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent e(at, view->mapToGlobal(at), QPoint(), delta, Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(view.get(), &e);
  };
  wheel(QPoint(0, -120));
  EXPECT_EQ(view->TopRow(), 4u) << "three rows a notch";
  wheel(QPoint(0, 120));
  EXPECT_EQ(view->TopRow(), 1u);
  wheel(QPoint(0, 120));
  EXPECT_EQ(view->TopRow(), 1u) << "not above the first row";
  wheel(QPoint(0, -120), Qt::ShiftModifier);
  EXPECT_EQ(view->LeftCol(), 2u) << "Shift turns the wheel sideways";
  // Rolling on loads the bands and stops with the last row at the bottom.
  for (int i = 0; i < 400; ++i) wheel(QPoint(0, -120));
  EXPECT_EQ(grid.GetRowCount(), 1000u);
  view->grab();
  EXPECT_TRUE(ShowsWhole(*view, 1000, 2));
  // Row 979 must be out of view, which shows that the view really moved to the end and did not
  // just report a rectangle for every row.
  EXPECT_FALSE(ShowsWhole(*view, 999 - 20, 2));
  EXPECT_EQ(CurrentRow(grid), 2u) << "the wheel moves no current cell";
  // The scroll bars: dragged to their ends, they show the first and the
  // last row and column.
  view->VerticalBar()->setValue(view->VerticalBar()->minimum());
  EXPECT_EQ(view->TopRow(), 1u);
  view->VerticalBar()->setValue(view->VerticalBar()->maximum());
  EXPECT_TRUE(ShowsWhole(*view, 1000, 2));
  view->HorizontalBar()->setValue(view->HorizontalBar()->maximum());
  EXPECT_TRUE(ShowsWhole(*view, 1000, 12));
  // The bar counts in columns, starting from 1, so a value of 1 is the first data column and not
  // the header.
  view->HorizontalBar()->setValue(1);
  EXPECT_EQ(view->LeftCol(), 1u);
}

TEST_F(GridScrollTest, TheScrollBarLoadsTheNextBandAtItsEnd) {
  EXPECT_EQ(grid.GetRowCount(), 50u);
  // A slider signals a change when its value differs from the old one; moving it from the top to
  // its maximum is what makes the view ask for rows past the 50 loaded.
  view->VerticalBar()->setValue(view->VerticalBar()->maximum());
  EXPECT_GT(grid.GetRowCount(), 50u);
}

TEST_F(GridScrollTest, DraggingAHeaderBorderSetsTheColumnsWidth) {
  const RECT head = view->CellRect(0, 2);
  const int y = (head.top + head.bottom) / 2;
  // A move with no button held is plain hovering: near the border the cursor changes, before any
  // drag begins.
  Mouse(*view, QEvent::MouseMove, QPoint(head.right, y), Qt::NoButton);
  EXPECT_EQ(view->cursor().shape(), Qt::SplitHCursor);
  // head.right is the first pixel past column 2, yet the drag must resize column 2 and not column
  // 3. Moving 35 pixels right makes it 80 + 35 = 115 and leaves its neighbour alone.
  Mouse(*view, QEvent::MouseButtonPress, QPoint(head.right, y));
  Mouse(*view, QEvent::MouseMove, QPoint(head.right + 35, y));
  Mouse(*view, QEvent::MouseButtonRelease, QPoint(head.right + 35, y), Qt::NoButton);
  EXPECT_EQ(grid.GetColWidth(2), 115);
  EXPECT_EQ(grid.GetColWidth(1), 80);
  EXPECT_FALSE(grid.GetCurrentCell(nullptr, nullptr)) << "the drag clicked no cell";
  // Narrower, down to a sliver.
  const RECT again = view->CellRect(0, 2);
  // The border can also be caught one pixel inside the column. The pointer goes from 114 to -50
  // relative to the column's left edge, a change of -164 that would give 115 - 164 = -49, so the
  // width has to stop at 1.
  Mouse(*view, QEvent::MouseButtonPress, QPoint(again.right - 1, y));
  Mouse(*view, QEvent::MouseMove, QPoint(again.left - 50, y));
  Mouse(*view, QEvent::MouseButtonRelease, QPoint(again.left - 50, y), Qt::NoButton);
  EXPECT_EQ(grid.GetColWidth(2), 1);
}

// The drop-down list of a combo or check-list cell is a pop-up under the
// cell: opened by the cell's arrow button, Alt+Down or F4; a click or Enter
// takes a line, Escape closes the list and leaves the cell as it was.
class GridDropDownTest : public ::testing::Test {
 protected:
  // Control ids for this fixture: each must be registered with the grid under the same number that
  // the cell styles name.
  static constexpr WORD kCombo = 40101, kChecks = 40102;
  void SetUp() override {
    pm::platform::ui::InstallQtGdi();
    grid.RegisterControl(kCombo, std::make_unique<CGXComboBoxWnd>(&grid, kCombo, 1, 0));
    grid.RegisterControl(kChecks, std::make_unique<CGXCheckListComboBox>(&grid, kChecks, 1));
    grid.SetRowCount(2);
    grid.SetColCount(1);
    grid.SetColWidth(0, 0, 30);
    grid.SetColWidth(1, 1, 140);
    // Row 1 gets the combo and row 2 the check list, both offering the same three lines, separated
    // by newlines in the choice-list attribute.
    for (ROWCOL r = 1; r <= 2; ++r) {
      CGXStyle s;
      s.SetControl(r == 1 ? kCombo : kChecks).SetValue(r == 1 ? "Green" : "Red");
      s.SetUserAttribute(GX_IDS_UA_CHOICELIST, "Red\nGreen\nBlue");
      grid.SetStyleRowCol(r, 1, s, gxCopy);
    }
    view = std::make_unique<GridView>(grid);
    view->resize(240, 120);
    view->show();
  }
  // Sends a full click to a given widget, since the open list is a window of its own. Inside this
  // fixture's tests, this name and ClickCell hide the free functions above.
  void Press(QWidget* w, QPoint p) {
    QMouseEvent press(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
  }
  // With no offset, clicks 10 pixels in from the left, on the text. Otherwise the offset's x
  // counts back from the right edge and its y is ignored: in a cell from 30 to 170, QPoint(6, 0)
  // clicks at x = 164. A zero offset counts as none.
  void ClickCell(ROWCOL r, QPoint offsetFromRight = {}) {
    const RECT rc = view->CellRect(r, 1);
    Press(view.get(), offsetFromRight.isNull()
                          ? QPoint(rc.left + 10, (rc.top + rc.bottom) / 2)
                          : QPoint(rc.right - offsetFromRight.x(), (rc.top + rc.bottom) / 2));
  }
  void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &e);
  }
  // A click on a line of the open list (on its viewport, as the mouse does).
  void ClickLine(QListWidget* list, int line) {
    // visualItemRect gives viewport coordinates, so the click must go to the viewport and not to
    // the list around it.
    const QRect item = list->visualItemRect(list->item(line));
    Press(list->viewport(), item.center());
  }
  QStringList Lines(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  CGXGridCore grid;
  std::unique_ptr<GridView> view;
};

TEST_F(GridDropDownTest, TheArrowButtonOpensAListWhoseClickedLineIsTheCellsValue) {
  ClickCell(1);  // the cell becomes current and shows its arrow
  // repaint() paints immediately, so the arrow is drawn before the next click aims at it.
  view->repaint();
  EXPECT_EQ(view->DropDownList(), nullptr);
  ClickCell(1, QPoint(6, 0));  // the arrow button
  QListWidget* list = view->DropDownList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_TRUE(list->isWindow());
  EXPECT_EQ(Lines(list), (QStringList{"Red", "Green", "Blue"}));
  EXPECT_EQ(list->currentRow(), 1) << "the cell's own line is the current one";
  // Below the cell, at least as wide.
  const RECT cell = view->CellRect(1, 1);
  // (within the pop-up's frame margins the platform may add)
  const QPoint under = view->mapToGlobal(QPoint(cell.left, cell.bottom));
  EXPECT_NEAR(list->geometry().left(), under.x(), 4);
  EXPECT_NEAR(list->geometry().top(), under.y(), 4);
  EXPECT_GE(list->width(), cell.right - cell.left);
  ClickLine(list, 2);
  EXPECT_EQ(view->DropDownList(), nullptr) << "a picked line closes the list";
  auto* combo = dynamic_cast<CGXComboBox*>(grid.GetCurrentCellControl());
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->IsDropped());
  // Picking a line changes the control's text; the grid's own value is checked after Return has
  // stored it.
  EXPECT_EQ(combo->GetCurrentText(), "Blue");
  Key(view.get(), Qt::Key_Return);
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "Blue");
}

TEST_F(GridDropDownTest, AltDownAndF4OpenEnterPicksAndEscapeLeavesTheCell) {
  ClickCell(1);
  Key(view.get(), Qt::Key_Down, Qt::AltModifier);
  QListWidget* list = view->DropDownList();
  ASSERT_NE(list, nullptr);
  // Moves the list's highlight from "Green" to "Blue", so that Escape has a different choice to
  // discard.
  Key(list, Qt::Key_Down);
  Key(list, Qt::Key_Escape);
  EXPECT_EQ(view->DropDownList(), nullptr);
  EXPECT_EQ(grid.GetCurrentCellControl()->GetCurrentText(), "Green") << "Escape chose nothing";
  Key(view.get(), Qt::Key_Return);
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "Green");

  Key(view.get(), Qt::Key_F4);
  list = view->DropDownList();
  ASSERT_NE(list, nullptr);
  Key(list, Qt::Key_Up);
  Key(list, Qt::Key_Return);
  EXPECT_EQ(view->DropDownList(), nullptr);
  Key(view.get(), Qt::Key_Tab);  // leaving the cell stores it
  EXPECT_EQ(grid.GetValueRowCol(1, 1), "Red");
}

TEST_F(GridDropDownTest, ACheckListTicksByClicksAndStoresTheTicksWhenItCloses) {
  ClickCell(2);
  Key(view.get(), Qt::Key_F4);
  QListWidget* list = view->DropDownList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(2)->checkState(), Qt::Unchecked);
  // Each click flips one tick: "Blue" goes on and "Red" goes off, leaving "Blue" as the single
  // ticked line.
  ClickLine(list, 2);
  ClickLine(list, 0);
  ASSERT_EQ(view->DropDownList(), list) << "a check list stays open while ticking";
  EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
  // Escape closes the check list but keeps its ticks, unlike the plain combo, where it discards
  // the highlighted line.
  Key(list, Qt::Key_Escape);
  EXPECT_EQ(view->DropDownList(), nullptr);
  Key(view.get(), Qt::Key_Return);
  EXPECT_EQ(grid.GetValueRowCol(2, 1), "Blue");
}

TEST_F(GridDropDownTest, AClickOutsideClosesTheListAndTheGridTakesKeysAgain) {
  ClickCell(1);
  Key(view.get(), Qt::Key_F4);
  QListWidget* list = view->DropDownList();
  ASSERT_NE(list, nullptr);
  list->hide();  // what the pop-up does on a click outside it
  auto* combo = dynamic_cast<CGXComboBox*>(grid.GetCurrentCellControl());
  ASSERT_NE(combo, nullptr);
  // The control has to learn that its list was hidden from outside; the state it keeps must agree
  // with the view before F4 can open the list again.
  EXPECT_FALSE(combo->IsDropped());
  Key(view.get(), Qt::Key_F4);
  EXPECT_NE(view->DropDownList(), nullptr) << "opens again";
}

}  // namespace
