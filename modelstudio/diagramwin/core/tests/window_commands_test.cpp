// The decision tables of the diagram window's commands: options the
// toggles flip, the fallback object command, the label anchor of a trimmed
// border segment, the Insert Before and After points and the model tests.
#include "modelstudio/diagramwin/core/window_commands.h"

#include <gtest/gtest.h>

#include "modelstudio/diagramwin/core/tests/editor_fixture.h"

namespace pm::test {
namespace {

using namespace pm::diagramwin;

// In both functions -1 means that the command opens no page there. No command in the table has a
// page in both, and the last two have one in neither.
TEST(WindowCommandTables, StartPagesOfObjectAndExplorerCommands) {
  struct Case {
    UINT id;
    int context, explorer;
  };
  const Case cases[] = {{25380, 0, -1},   {25381, 503, -1}, {25553, 527, -1}, {25296, 540, -1},
                        {25298, 539, -1}, {25563, -1, 501}, {25572, -1, 560}, {25573, -1, 505},
                        {25286, -1, -1},  {25565, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const pm::uiresources::CommandId id = pm::uiresources::CommandIdOfNumber(c.id);
    EXPECT_EQ(ContextObjectStartPage(id), c.context);
    EXPECT_EQ(BoxExplorerStartPage(id), c.explorer);
  }
}

TEST(WindowCommandTables, NumberTogglesFlipOnlyTheirBit) {
  sModel m{};
  // 0x06 has bits 2 and 4 on and bit 1 off. Flipping bit 1 gives 0x07 and flipping it again 0x06,
  // so a toggle that wrote the whole byte would be caught.
  m.showactnums = 0x06;
  BYTE bit = 0;
  BYTE* option = DisplayToggleOption(&m, pm::uiresources::kCmdDisplayActivityNumber, &bit);
  ASSERT_EQ(option, &m.showactnums);
  EXPECT_EQ(bit, 1);
  *option ^= bit;
  *option ^= bit;
  EXPECT_EQ(m.showactnums, 0x06) << "twice leaves the data store and external bits alone";
  EXPECT_EQ(DisplayToggleOption(&m, pm::uiresources::kCmdDisplayExternalNumber, &bit),
            &m.showactnums);
  EXPECT_EQ(bit, 4);
  EXPECT_EQ(DisplayToggleOption(&m, pm::uiresources::kCmdDisplayColors, &bit), &m.dispcolors);
  // A bit of 0 tells the caller that the option fills its own byte. XOR with 0 would change
  // nothing, so such an option has to be flipped in another way.
  EXPECT_EQ(bit, 0);
  // Without a model there is no option to point to, so the result has to be tested before it is
  // used.
  EXPECT_EQ(DisplayToggleOption(nullptr, pm::uiresources::kCmdDisplayColors, &bit), nullptr);
  EXPECT_EQ(DisplayToggleRepaint(pm::uiresources::kCmdDisplaySquiggles), ToggleRepaint::Labels);
}

TEST(WindowCommandTables, EditingOptions) {
  sModel m{};
  // acttextinbox has three states shared by two commands, so they exclude each other. From 2,
  // fitting gives 1; resizing then gives 2, and resizing once more gives 0.
  m.acttextinbox = 2;
  ASSERT_TRUE(ApplyEditingOption(&m, pm::uiresources::kCmdFitActivityText));
  EXPECT_EQ(m.acttextinbox, 1) << "fitting 2 turns into 1";
  ASSERT_TRUE(ApplyEditingOption(&m, pm::uiresources::kCmdResizeBoxesToFit));
  EXPECT_EQ(m.acttextinbox, 2);
  EXPECT_TRUE(EditingOptionChecked(&m, pm::uiresources::kCmdResizeBoxesToFit));
  ASSERT_TRUE(ApplyEditingOption(&m, pm::uiresources::kCmdResizeBoxesToFit));
  EXPECT_EQ(m.acttextinbox, 0);
  ASSERT_TRUE(ApplyEditingOption(&m, pm::uiresources::kCmdBreakHorizontalArrows));
  EXPECT_EQ(m.icombreak, 1);
  // These three commands act as one choice: with icombreak at 1 only 25456 is checked.
  for (UINT id : {25455u, 25456u, 25457u})
    EXPECT_EQ(EditingOptionChecked(&m, pm::uiresources::CommandIdOfNumber(id)), id == 25456);
  ASSERT_TRUE(ApplyEditingOption(&m, pm::uiresources::kCmdToggleBlockHighlighting));
  EXPECT_EQ(m.hiblock, 1);
  // False means that the command was not handled, either because it is no editing option, as here,
  // or because there is no model, as in the next check.
  EXPECT_FALSE(ApplyEditingOption(&m, pm::uiresources::CommandIdOfNumber(25454)));
  EXPECT_FALSE(ApplyEditingOption(nullptr, pm::uiresources::kCmdAllowBoxMoveAndDelete));
}

TEST(WindowCommandTables, FallbackObjectCommands) {
  struct Case {
    int kind;
    UINT last, sent;
  };
  // The command sent depends on both the box kind and the last command. After 25380, kind 1 gets
  // 25530, kind 3 gets 25525 and kind 10 keeps 25380. For kind 0, 25383 passes through unchanged
  // while 25549 turns into 25380.
  const Case cases[] = {{0, 25549, 25380}, {0, 25389, 25381}, {0, 25383, 25383},
                        {1, 25380, 25530}, {1, 25389, 25531}, {1, 25386, 25381},
                        {3, 25380, 25525}, {4, 25381, 25526}, {7, 25383, 25384},
                        {9, 25387, 25381}, {5, 25385, 25381}, {10, 25380, 25380}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " after " << c.last);
    EXPECT_EQ(NumberOf(BoxObjectCommand(c.kind, pm::uiresources::CommandIdOfNumber(c.last))),
              c.sent);
  }
  EXPECT_EQ(NumberOf(HitFallbackCommand(1)), 25405u);
  EXPECT_EQ(NumberOf(HitFallbackCommand(5)), 25410u);
  // Both -1 and 8, on either side of the other kinds tried here, fall back to 25271, whereas kinds
  // 6 and 7 give number 0.
  EXPECT_EQ(NumberOf(HitFallbackCommand(-1)), 25271u);
  EXPECT_EQ(NumberOf(HitFallbackCommand(8)), 25271u);
  EXPECT_EQ(NumberOf(HitFallbackCommand(6)), 0u);
  EXPECT_EQ(NumberOf(HitFallbackCommand(7)), 0u);
}

// Adds nothing to the base fixture; it only gives the page tests a suite name of their own.
class WindowCommandPageTest : public EditorPageTest {};

TEST_F(WindowCommandPageTest, InsertPointsBesideTheFirstAndTheLastBox) {
  NewPage(kMethIdef0);
  const int first = Box(100, 100, 200, 180);
  const int last = Box(300, 300, 400, 380);
  POINT p{};
  ASSERT_TRUE(InsertBeforePoint(page(), first, &p));
  // With no box before it, the point lies halfway between the page's origin and the box's top left
  // corner: 100 / 2 = 50.
  EXPECT_EQ(p.x, 50);
  EXPECT_EQ(p.y, 50);
  ASSERT_TRUE(InsertBeforePoint(page(), last, &p));
  // Between two boxes the point is the mean of their four edges on each axis: 1000 / 4 = 250
  // across and 960 / 4 = 240 down.
  EXPECT_EQ(p.x, (100 + 200 + 300 + 400) / 4);
  EXPECT_EQ(p.y, (100 + 180 + 300 + 380) / 4);
  ASSERT_TRUE(InsertAfterPoint(page(), last, &p));
  // After the last box the point lies halfway between its bottom right corner and the far end of
  // the page, taken as four cells short of the full count at 5 units a cell.
  EXPECT_EQ(p.x, (400 + (page()->xcells - 4) * 5) / 2);
  EXPECT_EQ(p.y, (380 + (page()->ycells - 4) * 5) / 2);
  // The page has only boxes 0 and 1, so index 7 is refused.
  EXPECT_FALSE(InsertAfterPoint(page(), 7, &p));
}

TEST_F(WindowCommandPageTest, LabelAnchorMovesOntoTheTrimOnlyOnTheBorderSide) {
  struct Case {
    BYTE labd;
    int anchor, trim, expected;
  };
  // With the source on the border the larger of anchor and trim wins, with the sink there the
  // smaller. So 100 moves up to a trim of 150 for 0x21, and 200 moves down to it for 0x41.
  const Case cases[] = {{0x21, 100, 150, 150},  // source on the border, anchor before the trim
                        {0x21, 200, 150, 200},  // already past it
                        {0x41, 200, 150, 150},  // sink on the border, anchor past the trim
                        {0x20, 100, 150, 100},  // the segment does not carry the label
                        {0x21, 100, 0, 100}};   // no trim
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.labd) << " " << c.anchor << " " << c.trim);
    // Each case builds its own page, so that hsegs[0] is the segment just added and no anchor is
    // carried over from the case before.
    NewPage(kMethIdef0);
    const int link = AddH(-1, 300, 50, 500, 0, 0, -1, -1, c.labd);
    Sort();
    sPage* p = page();
    p->hsegs[0].aux = c.trim;
    sNet& net = p->nets[p->links[link].net];
    net.netflags |= 0x01;
    net.zag_ax = c.anchor;
    fix_label_anchor(nullptr, p, 1, 0);
    EXPECT_EQ(net.zag_ax, c.expected);
    Renew();
  }
}

TEST_F(WindowCommandPageTest, CutRootAndRealSegments) {
  NewPage(kMethIdef0);
  EXPECT_FALSE(model_has_cut_root(m_));
  const int box = Box(100, 100, 200, 180);
  const int act = page()->dabs[box].actid;
  // A real arrow running into the left edge of the box at x 100; its net is the one that passes
  // the check below, while net 99 does not exist.
  const int link = AddH(-1, 140, 20, 100, 0, 5000, -1, act);
  Sort();
  EXPECT_TRUE(net_has_real_segment(&m_->dgrs[0], page()->links[link].net));
  EXPECT_FALSE(net_has_real_segment(&m_->dgrs[0], 99));
  // Kind -5 on the first diagram is what marks the model as cut. The kind is put back at the end,
  // before the fixture is torn down.
  m_->dgrs[0].kind = -5;
  EXPECT_TRUE(model_has_cut_root(m_));
  m_->dgrs[0].kind = kDiagContext;
}

}  // namespace
}  // namespace pm::test
