// Row tips.
#include <QAbstractItemView>
#include <QMainWindow>

#include "repository/repochanges/heading_tips.h"
#include "repository/repochanges/tests/change_fixture.h"

using namespace repochanges_test;
using namespace pm::repochanges;

// Drives the tracker with bare positions and no window. Each answer depends on the move before it,
// so the order of the calls matters: (52,26) counts as resting because it is only 2 pixels right
// and 1 down from (50,25).
TEST(TipTrackerTest, OnlyACutOffRowUnderARestingPointerShowsItsTip) {
  TipTracker tips;
  tips.ReportRow(0, 0, 150, 16, 16);  // fits in 200 pixels
  tips.ReportRow(1, 0, 400, 16, 16);  // cut off
  EXPECT_EQ(tips.MouseMove(POINT{50, 5}, 0, 200, 0), -1) << "a row that fits";
  EXPECT_EQ(tips.MouseMove(POINT{50, 25}, 0, 200, 0), -1) << "a jump of 11 pixels";
  EXPECT_EQ(tips.MouseMove(POINT{52, 26}, 0, 200, 0), 1) << "resting on the cut-off row";
  EXPECT_EQ(tips.TipRect().right, 400);
  EXPECT_EQ(tips.MouseMove(POINT{52, 34}, 0, 200, 0), -1) << "creeping out of the tip hides it";
  tips.ButtonDown(true);
  // This move brings the pointer back over row 1, and the next is just 1 pixel away. That would
  // count as resting, so only the pressed button can hold the tip back.
  tips.MouseMove(POINT{52, 25}, 0, 200, 0);
  EXPECT_EQ(tips.MouseMove(POINT{53, 25}, 0, 200, 0), -1) << "not while the button is down";
}

class TipWindowTest : public ChangeTest {};

TEST_F(TipWindowTest, ACutOffRowPopsUpWithoutTakingTheFocus) {
  layer.objects[77] = {"diagram", "D"};
  layer.Add(1, 3, "short");
  layer.Add(1, 3, std::string("a long description ") + std::string(300, 'x'));
  // Each flag starts at the value that fails, so a callback that didn't run can't pass the test.
  bool shown = false, activated = true, shortTip = true;
  Review([&](CUpdateFrame& f) {
    auto& frame = static_cast<CSingleScriptFrame&>(f);
    auto* view = qobject_cast<QAbstractItemView*>(frame.View()->ListBox().GetWidget());
    ASSERT_NE(view, nullptr);
    QApplication::processEvents();  // the rows paint and report their extents
    view->viewport()->repaint();
    const QRect first = view->visualRect(view->model()->index(0, 0));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    // Two moves per row: the first arrives, the second, 2 pixels on, counts as resting there.
    QTest::mouseMove(view->viewport(), QPoint(30, first.center().y()));
    QTest::mouseMove(view->viewport(), QPoint(32, first.center().y()));
    QWidget* tip = frame.View()->ListBox().TipWindow();
    shortTip = tip != nullptr && tip->isVisible();
    QTest::mouseMove(view->viewport(), QPoint(30, second.center().y()));
    QTest::mouseMove(view->viewport(), QPoint(32, second.center().y()));
    // Asked for again, because the pointer may have been null before a tip was first shown.
    tip = frame.View()->ListBox().TipWindow();
    shown = tip != nullptr && tip->isVisible();
    activated = tip != nullptr && tip->isActiveWindow();
    Grab(f, "tip");
    if (tip != nullptr) tip->grab().save("/tmp/repochanges_tip_window.png");
    Click(f, kCmdCancel);
  });
  EXPECT_FALSE(shortTip);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(activated);
}

class HelpTest : public ChangeTest {};

TEST_F(HelpTest, HelpOpensTheHighlightedCommandsTopicElseTheContextStackElse5021) {
  layer.objects[77] = {"diagram", "D"};
  layer.Add(1, 3, "u");
  pm::platform::ScopedService<pm::platform::ScriptedHelp> help;
  // One answer for each help call expected; the later request without a help file gets none.
  for (int i = 0; i < 3; ++i) help->Answer(TRUE);
  helpFile = "/tmp/changes.hlp";
  Review([&](CUpdateFrame& f) {
    // The three requests climb the order of precedence. With nothing set the topic is 5021, then
    // the context pushed on the stack gives 32198, and then the highlighted Apply wins with 32206
    // although that context is still on the stack.
    f.RunCommand(kCmdHelp);
    f.m_helpContexts.push_back(kHelpFind);
    f.RunCommand(kCmdHelp);
    f.SetHighlightedCommand(kCmdApply);
    f.RunCommand(kCmdHelp);
    Click(f, kCmdCancel);
  });
  ASSERT_EQ(help->Calls().size(), 3u);
  EXPECT_EQ(help->Calls()[0].data, 5021u);
  EXPECT_EQ(help->Calls()[1].data, 32198u);
  EXPECT_EQ(help->Calls()[2].data, 32206u);
  EXPECT_EQ(help->Calls()[2].file, "/tmp/changes.hlp");
  // The same command with an empty file name must leave the count of calls at 3.
  helpFile.clear();
  Review([&](CUpdateFrame& f) {
    f.RunCommand(kCmdHelp);
    Click(f, kCmdCancel);
  });
  EXPECT_EQ(help->Calls().size(), 3u) << "no help file: nothing";
}
