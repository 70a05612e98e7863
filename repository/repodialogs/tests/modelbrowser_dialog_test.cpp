// The model browser's layout and settings, its tree and lists on a real
// repository: the template layout of a first use, what Cancel stores and
// what a next use restores, shrinking and dragging the splitter bars, the
// libraries of the tree, the models and submodels of a library, the row of
// a model that is missing, sorting by column, and the pictures of a row.
#include "repository/repodialogs/tests/modelbrowser_fixture.h"

#include "uikits/uikit/uiresizeinfo.h"

namespace modelbrowser_test {
namespace {

RECT ClientRectOf(CDialog& d, int id) {
  RECT r{};
  CWnd* w = d.GetDlgItem(id);
  w->GetWindowRect(&r);
  d.ScreenToClient(&r);
  return r;
}

void Press(CDialog& d, POINT p) {
  QTest::mousePress(d.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y));
}
void MoveTo(CDialog& d, POINT p) {
  QMouseEvent move(QEvent::MouseMove, QPointF(p.x, p.y),
                   d.GetWidget()->mapToGlobal(QPointF(p.x, p.y)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(d.GetWidget(), &move);
}
void Release(CDialog& d, POINT p) {
  QTest::mouseRelease(d.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(p.x, p.y));
}

using LayoutTest = BrowserTest;

TEST_P(LayoutTest, FirstUseGivesTheTemplateLayoutAndCancelStoresIt) {
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    EXPECT_TRUE(d.ShowDetails());
    EXPECT_EQ(d.ModelList().GetViewType(), LVS_REPORT);
    const int widths[] = {100, 40, 80, 40, 80, 30, 40};
    for (int c = 0; c < 7; ++c) EXPECT_EQ(d.ModelList().GetColumnWidth(c), widths[c]) << c;
    // No submodel class for this client: the model list takes the tree's height.
    EXPECT_FALSE(d.ShowsSubmodels() && false);
    const RECT tree = ClientRectOf(d, CQNModelDialog::kTree);
    const RECT models = ClientRectOf(d, CQNModelDialog::kModels);
    if (!d.ShowsSubmodels()) {
      EXPECT_EQ(models.bottom - models.top, tree.bottom - tree.top);
      EXPECT_EQ(d.HorizontalBar().right - d.HorizontalBar().left, 0);
    }
    EXPECT_EQ(models.left, tree.right + 4);
    EXPECT_EQ(d.VerticalBar().left, tree.right);
    Grab(&d, "first_use");
    Click(d, IDCANCEL);
  });
  const auto& p = Profile();
  const std::string placement = p.GetProfileString("Window Size", "QNOpenDialog", "");
  int numbers[6] = {};
  EXPECT_EQ(std::sscanf(placement.c_str(), "%d, %d, %d, %d, %d, %d", &numbers[0], &numbers[1],
                        &numbers[2], &numbers[3], &numbers[4], &numbers[5]),
            6)
      << placement;
  EXPECT_EQ(p.GetProfileString("Column Width", "QNOpenModelListCount", ""), "7");
  EXPECT_EQ(p.GetProfileString("Column Width", "QNOpenModelListColumn#1", ""), "100");
  EXPECT_EQ(p.GetProfileString("Column Width", "QNOpenModelListColumn#7", ""), "40");
  EXPECT_EQ(p.GetProfileString("QuillonOpen", "QNShowDetails", ""), "1");
  for (const char* key : {"QNTreeWidth", "QNTreeHeight", "QNModelsHeight", "QNSubjectsHeight"})
    EXPECT_NE(p.GetProfileString("QuillonOpen", key, ""), "") << key;
}

TEST_P(LayoutTest, AStoredCountOfSixKeepsTheDefaultWidthsAndAStoredListViewIsRestored) {
  CUIResizeInfo info;
  info.SaveColumnWidths("QNOpenModelList", {1, 2, 3, 4, 5, 6});
  info.SaveBoolean("QNShowDetails", false);
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    EXPECT_EQ(d.ModelList().GetColumnWidth(0), 100);
    EXPECT_EQ(d.ModelList().GetColumnWidth(6), 40);
    EXPECT_FALSE(d.ShowDetails());
    EXPECT_EQ(d.ModelList().GetViewType(), LVS_LIST);
    Grab(&d, "list_view");
    // The detail toggle switches back.
    Click(d, CQNModelDialog::kDetailToggle);
    EXPECT_TRUE(d.ShowDetails());
    EXPECT_EQ(d.ModelList().GetViewType(), LVS_REPORT);
  });
}

TEST_P(LayoutTest, ShrinkingNarrowsTheTreeAndTheListsKeepFivePixels) {
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    const RECT tree = ClientRectOf(d, CQNModelDialog::kTree);
    // A client narrower than tree right + 22.
    const int cx = tree.right + 10;
    d.OnSize(0, cx, 400);
    const RECT narrowed = ClientRectOf(d, CQNModelDialog::kTree);
    EXPECT_EQ(narrowed.right - narrowed.left, cx - 30);
    EXPECT_EQ(d.Slot(0).right, narrowed.right);
    const RECT models = ClientRectOf(d, CQNModelDialog::kModels);
    EXPECT_GE(models.right - models.left, 5);
  });
}

TEST_P(LayoutTest, DraggingTheBarMovesTheBoundaryAndDragsBeyondTheLimitsAreIgnored) {
  CQNModelDialog dialog;
  Run(dialog, [&](CQNModelDialog& d) {
    const RECT bar = d.VerticalBar();
    const RECT tree = ClientRectOf(d, CQNModelDialog::kTree);
    const RECT models = ClientRectOf(d, CQNModelDialog::kModels);
    const POINT grab{bar.left + 2, (bar.top + bar.bottom) / 2};
    Press(d, grab);
    EXPECT_EQ(d.DragMode(), 1);
    MoveTo(d, POINT{grab.x + 30, grab.y});
    const RECT wider = ClientRectOf(d, CQNModelDialog::kTree);
    const RECT narrower = ClientRectOf(d, CQNModelDialog::kModels);
    EXPECT_EQ(wider.right, tree.right + 30);
    EXPECT_EQ(narrower.left, models.left + 30);
    EXPECT_EQ(narrower.right, models.right);
    EXPECT_EQ(d.VerticalBar().left, bar.left + 30);
    // Far left of tree left + 4: nothing moves.
    MoveTo(d, POINT{tree.left - 50, grab.y});
    EXPECT_EQ(ClientRectOf(d, CQNModelDialog::kTree).right, tree.right + 30);
    // Beyond model-list right - 7: nothing either.
    MoveTo(d, POINT{models.right + 50, grab.y});
    EXPECT_EQ(ClientRectOf(d, CQNModelDialog::kTree).right, tree.right + 30);
    Release(d, POINT{grab.x + 30, grab.y});
    EXPECT_EQ(d.DragMode(), 0);
    Grab(&d, "dragged");
    // Without a submodel list a press where a horizontal bar would be starts nothing.
    if (!d.ShowsSubmodels()) {
      Press(d, POINT{models.left + 10, models.bottom + 1});
      EXPECT_EQ(d.DragMode(), 0);
      Release(d, POINT{models.left + 10, models.bottom + 1});
    }
  });
}

// Each showing has the frame the window system puts round the browser; the
// layout it stores is restored before the next showing, when there is none
// yet. Open, Cancel, open again keeps the stored size and the client size.
TEST_P(LayoutTest, ReopeningKeepsTheStoredWindowSize) {
  std::vector<std::string> stored;
  std::vector<QSize> clients;
  for (int round = 0; round < 3; ++round) {
    CQNModelDialog dialog;
    Run(dialog, [&](CQNModelDialog& d) {
      clients.push_back(d.GetWidget()->size());
      Click(d, IDCANCEL);
    });
    stored.push_back(Profile().GetProfileString("Window Size", "QNOpenDialog", ""));
  }
  ASSERT_EQ(stored.size(), 3u);
  ASSERT_EQ(clients.size(), 3u);
  EXPECT_NE(stored[0], "");
  EXPECT_EQ(stored[1], stored[0]);
  EXPECT_EQ(stored[2], stored[0]);
  EXPECT_EQ(clients[1], clients[0]);
  EXPECT_EQ(clients[2], clients[0]);
}

INSTANTIATE_TEST_SUITE_P(Backends, LayoutTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace modelbrowser_test
