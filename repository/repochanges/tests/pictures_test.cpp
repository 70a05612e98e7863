// The review's pictures: row icons over the row's background, the
// toolbar's buttons, and the heading bar's rows and drag line under real
// mouse input.
#include <QAction>
#include <QToolBar>
#include <algorithm>
#include <vector>

#include "platform/core/messages.h"
#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_window.h"
#include "reports/reportnav/controls/heading_bar.h"
#include "repository/repochanges/change_bitmaps.h"
#include "repository/repochanges/tests/change_fixture.h"
#include "repository/repochanges/update_app.h"
#include "repository/repomodels/plugin_repository.h"

using namespace repochanges_test;
using namespace pm::repochanges;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF has blue in its high byte and red in its low one, so 0xD77800 is a blue and 0x0000C0
// below is a red. The pixels of a QImage read the other way round, 0xRRGGBB, which matters when a
// colour is carried over to the heading bar's tests.
constexpr COLORREF kSelected = 0xD77800;

class PictureTest : public ChangeTest {};

TEST_F(PictureTest, RowsDrawTheirKindsIconOverTheRowBackground) {
  struct Case {
    const char* name;
    DWORD operation, status;
    bool topLevel;
    DWORD parents;
    POINT inside;     // a pixel of the picture, relative to the icon
    COLORREF colour;  // its colour there
  };
  // Rows below another show a paler colour at the same point than their top-level kind. A status
  // of 1 or 2 takes over from the operation's picture, so those two rows are sampled at points of
  // their own.
  const Case cases[] = {
      {"create", 1, 0, true, 0, {5, 5}, 0x009600},
      {"create below another", 1, 0, false, 1, {5, 5}, 0x60C860},
      {"delete", 2, 0, true, 0, {5, 5}, 0x0000C0},
      {"delete below another", 2, 0, false, 1, {5, 5}, 0x6060E8},
      {"update", 3, 0, true, 0, {5, 5}, 0xC00000},
      {"update below another", 3, 0, false, 1, {5, 5}, 0xE88060},
      {"cancelled", 3, 1, true, 0, {0, 0}, 0x808080},
      {"prohibited", 1, 2, true, 0, {5, 2}, 0x0000C0},
  };
  layer.objects[77] = {"diagram", "D"};
  // The pointers are kept while more records are added, so the layer must not move the ones it
  // holds. The index in this list matches the index in the cases.
  std::vector<FakeRecord*> made;
  for (const Case& c : cases) {
    made.push_back(&layer.Add(1, c.operation, c.name, c.topLevel, c.parents));
    made.back()->cells[6] = c.status;
  }
  const CQNUpdateApp& app = UpdateApp();
  Review([&](CUpdateFrame& f) {
    auto& frame = static_cast<CSingleScriptFrame&>(f);
    // The command toggles, so it is clicked just when it is off. With details hidden, the rows
    // that are not top-level would have no row to draw.
    if (!Checked(f, kCmdShowDetails)) Click(f, kCmdShowDetails);  // the rows below others
    Grab(f, "row_icons");
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
      CUpdateScript& list = frame.View()->List();
      // The list has an order of its own, so the row is looked up by its record and not taken from
      // the case's index.
      const int at = list.RowOf(static_cast<QNOChangeRecordDisplayI*>(made[row]));
      ASSERT_GE(at, 0);
      for (bool selected : {false, true}) {
        // The row is drawn into a bitmap in memory through the same DrawItem the list uses. The
        // pixels then depend neither on the screen nor on what covers the window.
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(300, 20, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        DRAWITEMSTRUCT item{};
        item.itemID = static_cast<UINT>(at);
        item.itemState = selected ? ODS_SELECTED : 0;
        item.hDC = dc;
        item.rcItem = RECT{0, 0, 300, 20};
        frame.View()->ListBox().DrawItem(&item);
        const Case& c = cases[row];
        // The icon starts after the margin and one icon width, and one width further right for a
        // row below another. With a margin of 4 and a width of 16 that is 20, or 36 when the row
        // has parents. The picture begins one pixel below the row's top, hence the 1 in the y
        // values.
        const int x = app.m_nMargin + (c.parents != 0 ? app.m_nIconWidth : 0) + app.m_nIconWidth;
        const COLORREF background = selected ? kSelected : kWhite;
        EXPECT_EQ(GetPixel(dc, x + c.inside.x, 1 + c.inside.y), c.colour) << c.name;
        // Two points outside the shape must show the row's own colour, selected or not, which
        // proves that the mask is applied. The other statuses are left out: the cancelled picture
        // has its own colour right at the corner.
        if (c.status == 0) {
          EXPECT_EQ(GetPixel(dc, x, 1), background) << c.name << ": the row shows round the icon";
          EXPECT_EQ(GetPixel(dc, x + 11, 11), background) << c.name;
        }
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one goes back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
      }
    }
    Click(f, kCmdCancel);
  });
}

// The review options' toggle inspector: the records it marks show the
// alternate create and update pictures (a yellow corner) when their line is
// top-level; a deletion and a line below another keep their own picture.
class MarkingInspector : public QNOChangeConsistencyCheckerI {
 public:
  bool Check(CQNUpdateScript*, CQNUpdateScript*) override { return false; }
  // Nothing to free: the inspector is a local of the test, which outlives the review that uses it.
  void Release() override {}
  bool IsMarked(QNOChangeRecordI* record) override {
    // Records are matched by address, so a record counts as marked just when that very object was
    // added to the list.
    return std::find(marked.begin(), marked.end(), record) != marked.end();
  }
  std::vector<QNOChangeRecordI*> marked;
};

TEST_F(PictureTest, RecordsTheToggleInspectorMarksShowTheAlternatePictures) {
  // Red and green in COLORREF order: 0xFF is the red byte and 0xD0 the green.
  constexpr COLORREF kYellow = 0x00D0FF;
  struct Case {
    const char* name;
    DWORD operation;
    bool topLevel, marked;
    COLORREF colour;    // the picture's colour at (5, 5)
    bool yellowCorner;  // the alternate picture's mark at (9, 9)
  };
  const Case cases[] = {
      {"marked create", 1, true, true, 0x009600, true},
      {"marked update", 3, true, true, 0xC00000, true},
      {"unmarked create", 1, true, false, 0x009600, false},
      {"unmarked update", 3, true, false, 0xC00000, false},
      {"marked delete", 2, true, true, 0x0000C0, false},
      {"marked update below another", 3, false, true, 0xE88060, false},
  };
  layer.objects[77] = {"diagram", "D"};
  MarkingInspector inspector;
  std::vector<FakeRecord*> made;
  for (const Case& c : cases) {
    // A line that is not top-level is given one parent, which also shifts its icon by one width
    // when its x is worked out below.
    made.push_back(&layer.Add(1, c.operation, c.name, c.topLevel, c.topLevel ? 0 : 1));
    if (c.marked) inspector.marked.push_back(made.back());
  }
  QNOScriptConfiguration options;
  options.m_pConsistencyChecker = &inspector;
  const CQNUpdateApp& app = UpdateApp();
  Review(
      [&](CUpdateFrame& f) {
        auto& frame = static_cast<CSingleScriptFrame&>(f);
        if (!Checked(f, kCmdShowDetails)) Click(f, kCmdShowDetails);
        Grab(f, "marked_row_icons");
        CUpdateScript& list = frame.View()->List();
        for (size_t row = 0; row < std::size(cases); ++row) {
          const Case& c = cases[row];
          const int at = list.RowOf(static_cast<QNOChangeRecordDisplayI*>(made[row]));
          ASSERT_GE(at, 0) << c.name;
          HDC dc = CreateCompatibleDC(nullptr);
          HBITMAP bitmap = CreateBitmap(300, 20, 1, 32, nullptr);
          HGDIOBJ old = SelectObject(dc, bitmap);
          DRAWITEMSTRUCT item{};
          item.itemID = static_cast<UINT>(at);
          item.hDC = dc;
          item.rcItem = RECT{0, 0, 300, 20};
          frame.View()->ListBox().DrawItem(&item);
          const int x = app.m_nMargin + (c.topLevel ? 0 : app.m_nIconWidth) + app.m_nIconWidth;
          EXPECT_EQ(GetPixel(dc, x + 5, 1 + 5), c.colour) << c.name;
          // The comparison itself is compared with the expected flag, so the unmarked, deleted and
          // nested rows are held to having no yellow corner, and not just left unchecked.
          EXPECT_EQ(GetPixel(dc, x + 9, 1 + 9) == kYellow, c.yellowCorner) << c.name;
          SelectObject(dc, old);
          DeleteObject(bitmap);
          DeleteDC(dc);
        }
        Click(f, kCmdCancel);
      },
      0, 0, 0, &options);
}

TEST_F(PictureTest, EveryToolbarButtonShowsItsOwnPicture) {
  layer.objects[77] = {"diagram", "D"};
  layer.Add(1, 3, "x");
  const CommandId commands[] = {kCmdApply,  kCmdCancel,      kCmdSaveLocalXv1,  kCmdReport,
                                kCmdToggle, kCmdFind,        kCmdFindNext,      kCmdSearchText,
                                kCmdInfo,   kCmdShowDetails, kCmdShowGraphical, kCmdConflictsOnly};
  std::vector<QImage> pictures;
  bool iconSet = false;
  Review([&](CUpdateFrame& f) {
    CToolBar& bar = f.ToolBar();
    for (CommandId command : commands) {
      const int index = bar.CommandToIndex(NumberOf(command));
      ASSERT_GE(index, 0) << NumberOf(command);
      const QIcon icon = bar.ButtonAction(index)->icon();
      EXPECT_FALSE(icon.isNull()) << NumberOf(command);
      // Kept as images, because the buttons' icons belong to the frame and the comparison runs
      // after the review has ended.
      pictures.push_back(icon.pixmap(16, 15).toImage());
    }
    iconSet = !f.GetWidget()->window()->windowIcon().isNull();
    Grab(f, "toolbar");
    Click(f, kCmdCancel);
  });
  EXPECT_TRUE(iconSet) << "the frame's icon";
  // All pairs are compared by their pixels, so two commands that share a picture by mistake are
  // named. The bound is the number of pictures taken and not of commands: a button missing from
  // the bar ends the callback early.
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j)
      EXPECT_NE(pictures[i], pictures[j])
          << NumberOf(commands[i]) << " and " << NumberOf(commands[j]);
}

TEST(RowIconTest, TheKindPicksTheMaskAndPicture) {
  struct Case {
    DWORD status, operation;
    bool topLevel;
    UINT mask, picture;
  };
  // A status of 1 or 2 decides before the operation does. With status 0, the operation picks the
  // mask, and being top-level changes just the picture: both creates use mask 2141, with 2138 or
  // 2046. Operation 0 has no icon even when the status is 1, and the pair 0, 0 says so.
  const Case cases[] = {
      {1, 3, true, 2148, 2147},  {2, 1, false, 2173, 2172}, {0, 1, true, 2141, 2138},
      {0, 1, false, 2141, 2046}, {0, 2, true, 2142, 2136},  {0, 2, false, 2142, 2048},
      {0, 3, true, 2139, 2140},  {0, 3, false, 2139, 2047}, {1, 0, true, 0, 0},
  };
  for (const Case& c : cases) {
    const IconPair icon = RowIcon(c.status, c.operation, c.topLevel);
    EXPECT_EQ(icon.mask, c.mask) << c.status << "/" << c.operation << "/" << c.topLevel;
    EXPECT_EQ(icon.picture, c.picture) << c.status << "/" << c.operation << "/" << c.topLevel;
  }
  // Marked by the toggle inspector, with the record's operation type: the
  // alternate pairs only on top-level creates (type 1) and updates (not 1).
  struct Marked {
    DWORD status, operation;
    bool topLevel;
    int type;
    UINT mask, picture;
  };
  // The type must agree with the operation: a create with type 3 and an update with type 1 keep
  // the plain pairs, while an update takes the alternate one for type 2 as well as 3. The status
  // still wins, as the last update and create show.
  const Marked marked[] = {
      {0, 1, true, 1, 9016, 9015},  {0, 3, true, 3, 9014, 9013}, {0, 3, true, 2, 9014, 9013},
      {0, 1, true, 3, 2141, 2138},  {0, 3, true, 1, 2139, 2140}, {0, 1, false, 1, 2141, 2046},
      {0, 3, false, 3, 2139, 2047}, {0, 2, true, 2, 2142, 2136}, {1, 3, true, 3, 2148, 2147},
      {2, 1, true, 1, 2173, 2172},
  };
  for (const Marked& c : marked) {
    const IconPair icon = RowIcon(c.status, c.operation, c.topLevel, c.type);
    EXPECT_EQ(icon.mask, c.mask) << c.status << "/" << c.operation << "/" << c.topLevel;
    EXPECT_EQ(icon.picture, c.picture) << c.status << "/" << c.operation << "/" << c.topLevel;
  }
}

TEST_F(PictureTest, ThePanesHeadingsCarryTheirPictures) {
  // The class name is matched whole and without regard to case: "DIAGRAM" has a picture,
  // "diagrams" has none. 0 stands for no picture.
  EXPECT_EQ(ClassIcon("Library"), 6045u);
  EXPECT_EQ(ClassIcon("DIAGRAM"), 6046u);
  EXPECT_EQ(ClassIcon("diagrams"), 0u);
  EXPECT_EQ(ClassIcon(""), 0u);
  layer.objects[77] = {"diagram", "D"};
  FakeRecord& left = layer.Add(1, 3, "left");
  FakeRecord& right = layer.Add(2, 3, "right");
  layer.Pair(left, right);
  UINT leftIcon = 0, rightIcon = 0;
  Review([&](CUpdateFrame& f) {
    auto& frame = static_cast<CParallelScriptFrame&>(f);
    leftIcon = frame.Left()->HeadingBitmap();
    rightIcon = frame.Right()->HeadingBitmap();
    Grab(f, "parallel_headings");
    Click(f, kCmdCancel);
  });
  EXPECT_EQ(leftIcon, 2043u);
  EXPECT_EQ(rightIcon, 2153u);
}

// --- the heading bar -----------------------------------------------------------
// The review's panes and info window head their lists with the browser's
// heading bar: the picture comes from the review's own module.

using pm::reportnav::controls::CHeadingBar;
using pm::reportnav::controls::WM_HEADING_LBUTTONDOWN;

class Parent : public CWnd {
 public:
  int clicks = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Counted and then passed on, so the base class still handles the message as it would without
    // the test.
    if (message == WM_HEADING_LBUTTONDOWN) ++clicks;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

void Pump() {
  // Qt's events and the platform's posted messages wait in separate queues, and handling one can
  // fill the other. One pass could stop halfway; a fixed number of rounds also ends when something
  // keeps posting.
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    pm::platform::DispatchPostedMessages();
  }
}

class HeadingBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application is prepared first, since the bar is given its bold font further down.
    UpdateApp().Prepare(nullptr, 0, nullptr);
    ASSERT_TRUE(parent.Attach(new QWidget));
    parent.GetWidget()->resize(300, 80);
    parent.GetWidget()->show();
    ASSERT_TRUE(bar.Create("ScriptHeading", WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 300, 40}, &parent,
                           0xFFFF));
    bar.SetBitmapModule(ChangesModule());
    bar.SetTrackLinePattern(PatternBrush());
    bar.SetTitleFont(UpdateApp().BoldFont());
    bar.SetScrollOffset(0);
    bar.SetTitle("Changes");
    bar.SetTitleBitmap(6046);
    bar.SetActive(TRUE);
    bar.SetColumn(0, "Property");
    // Widths of 100 and 120 with no scroll offset put the borders at x 100 and 220. The tests
    // below use these numbers directly.
    bar.SetColumnWidth(0, 100, FALSE);
    bar.SetColumn(1, "Value");
    bar.SetColumnWidth(1, 120, FALSE);
    bar.RecalcLayout(&parent);
    Pump();
    // Four pixels into the column row. Mouse input has to land in this row and not in the title
    // above it to meet a border.
    row = bar.GetTitleRowHeight() + 4;
  }
  void TearDown() override { parent.DestroyWindow(); }
  QWidget* W() { return bar.GetWidget(); }
  QImage Picture() {
    W()->repaint();
    return W()->grab().toImage();
  }
  // A plain function pointer cannot carry an object, so the bar hands back the pointer it was
  // constructed with, which is the running test.
  static void OnResized(int column, int width, void* test) {
    static_cast<HeadingBarTest*>(test)->resized.push_back({column, width});
  }

  Parent parent;
  std::vector<std::pair<int, int>> resized;
  // Declared after the parent and the list of sizes, so it is destroyed before them, and a
  // callback from the bar still finds the list alive.
  CHeadingBar bar{TRUE, TRUE, &HeadingBarTest::OnResized, this};
  int row = 0;
};

TEST_F(HeadingBarTest, TheTitleRowShowsItsPictureAndTheColumnRowItsBorders) {
  const QImage image = Picture();
  image.save("/tmp/repochanges_heading_bar.png");
  EXPECT_EQ(W()->height(), bar.CalcHeight(FALSE));
  const int title = bar.GetTitleRowHeight();
  EXPECT_GE(title, 16 + 6) << "the picture fits the title row";
  // The diagram picture's yellow box stands in the caption colour's row,
  // its magenta left out.
  int yellow = 0, magenta = 0, caption = 0;
  for (int y = 0; y < title - 1; ++y)
    for (int x = 0; x < 40; ++x) {
      // The alpha byte is masked off, so the colours can be compared as plain 0xRRGGBB.
      const QRgb p = image.pixel(x, y) & 0xFFFFFF;
      yellow += p == 0xFFD000u;
      magenta += p == 0xFF00FFu;
      caption += p == 0x000080u;
    }
  EXPECT_GT(yellow, 4);
  EXPECT_EQ(magenta, 0);
  EXPECT_GT(caption, 4);
  // The border after column 0: white at its edge, shadow just left of it.
  EXPECT_EQ(image.pixel(100, row) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(99, row) & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(image.pixel(60, bar.CalcHeight(FALSE) - 1) & 0xFFFFFF, 0x000000u);
  int left = 0, right = 0;
  // Column 1 begins where column 0 ends and adds its own width: 100 to 100 + 120. Asking for a
  // column that was not set gives FALSE.
  ASSERT_TRUE(bar.GetColumnExtent(1, &left, &right));
  EXPECT_EQ(std::make_pair(left, right), std::make_pair(100, 220));
  EXPECT_FALSE(bar.GetColumnExtent(2, &left, &right));
}

TEST_F(HeadingBarTest, DraggingABorderShowsTheLineAndSizesTheColumn) {
  QTest::mouseMove(W(), QPoint(220, row));
  EXPECT_TRUE(bar.Layout().OverBoundary());
  EXPECT_EQ(W()->cursor().shape(), Qt::SplitHCursor);
  QTest::mousePress(W(), Qt::LeftButton, Qt::NoModifier, QPoint(220, row));
  QTest::mouseMove(W(), QPoint(260, row));
  EXPECT_EQ(bar.TrackLineX(), 260);
  const QImage dragging = Picture();
  dragging.save("/tmp/repochanges_heading_drag.png");
  int inverted = 0;
  // The button face 0xC0C0C0 inverted is 0x3F3F3F. Sixteen pixels are looked at, and the brush is
  // a pattern that leaves some of them as they were, so a few hits are enough.
  for (int y = row - 2; y < row + 6; ++y)
    for (int x = 260; x < 262; ++x) inverted += (dragging.pixel(x, y) & 0xFFFFFF) == 0x3F3F3Fu;
  EXPECT_GT(inverted, 2) << "the pattern inverts the button face";
  // Dragged left of the column's own left edge: width 0.
  QTest::mouseMove(W(), QPoint(40, row));
  QTest::mouseRelease(W(), Qt::LeftButton, Qt::NoModifier, QPoint(40, row));
  Pump();
  EXPECT_EQ(bar.TrackLineX(), -1);
  // Two moves and a release give a single call, so the owner hears of the final width and not of
  // those in between.
  EXPECT_EQ(resized, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(parent.clicks, 1);
  const QImage after = Picture();
  // The same pixel column that held the line while dragging is read again, to see that the release
  // has painted it over.
  for (int y = row - 2; y < row + 6; ++y)
    EXPECT_NE(after.pixel(260, y) & 0xFFFFFF, 0x3F3F3Fu) << "the line is gone";
}

}  // namespace
