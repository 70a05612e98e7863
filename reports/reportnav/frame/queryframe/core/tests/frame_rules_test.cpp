// The frame's rules without a window: tool bar after the flags, help
// stack, placement, result history, walking the results and run texts.
#include <gtest/gtest.h>

#include "reports/reportnav/frame/queryframe/core/frame_rules.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::queryframe;

TEST(ToolbarTest, TheFlagsRemoveTheirButtonsAndLoneSeparators) {
  struct Case {
    DWORD flags;
    size_t count;
    bool has6014, has6051, has6204;
  };
  const Case cases[] = {
      {0, 23, true, true, true},
      // 6014 sits between 1158 and a separator: no separator goes with it.
      {KWBR_NO_AVAILABLE_REPORTS, 22, false, true, true},
      // 6051 sits between two separators: one goes with it.
      {KWBR_READ_ONLY_RESULTS, 21, true, false, true},
      {KWBR_NO_AVAILABLE_REPORTS | KWBR_NO_WEB | KWBR_READ_ONLY_RESULTS, 20, false, false, true},
  };
  for (const Case& c : cases) {
    const std::vector<CommandId> b = ToolbarButtons(c.flags);
    EXPECT_EQ(b.size(), c.count) << c.flags;
    auto has = [&](CommandId id) { return std::find(b.begin(), b.end(), id) != b.end(); };
    EXPECT_EQ(has(ID_AVAILABLE_REPORTS), c.has6014) << c.flags;
    EXPECT_EQ(has(ID_SAVE_CHANGES), c.has6051) << c.flags;
    for (size_t i = 1; i < b.size(); ++i)
      EXPECT_FALSE(b[i] == kSeparator && b[i - 1] == kSeparator) << c.flags << " at " << i;
  }
  EXPECT_EQ(DefaultToolbarButtons().size(), 23u);
  EXPECT_EQ(DefaultToolbarButtons()[5], ID_RESULT_COMBO);
}

TEST(ToolbarTest, RemovalsComeInTheFramesOrderWithTheirMenus) {
  const std::vector<RemovedCommand> r = CommandsRemovedBy(0x04 | 0x08 | 0x20 | 0x40);
  std::vector<std::pair<UINT, int>> got;
  for (const RemovedCommand& c : r) got.emplace_back(NumberOf(c.id), c.menu);
  EXPECT_EQ(got, (std::vector<std::pair<UINT, int>>{
                     {6014, 2}, {6051, 0}, {6204, 0}, {6065, 3}, {6066, 3}, {6258, 1}, {6328, 1}}));
}

TEST(HelpStackTest, PopRemovesFromTheUpperOccurrenceAndNothingForAnAbsentId) {
  HelpContextStack stack;
  // Contexts by their numbers: the stack keeps whatever it is given.
  const auto ids = [](std::vector<UINT> numbers) {
    std::vector<HelpId> out;
    for (UINT n : numbers) out.push_back(HelpIdOfNumber(n));
    return out;
  };
  EXPECT_EQ(stack.Ids(), ids({30582}));
  for (UINT id : {100u, 200u, 100u, 300u}) stack.Push(HelpIdOfNumber(id));
  stack.Pop(HelpIdOfNumber(100));
  EXPECT_EQ(stack.Ids(), ids({30582, 100, 200}));
  stack.Pop(HelpIdOfNumber(999));
  EXPECT_EQ(stack.Ids(), ids({30582, 100, 200}));
  stack.SetTop(HelpIdOfNumber(201));
  EXPECT_EQ(NumberOf(stack.Top()), 201u);
  stack.Pop(kHelpBrowser);
  EXPECT_EQ(stack.Top(), kNoHelp);
  stack.SetTop(HelpIdOfNumber(5));
  EXPECT_TRUE(stack.Ids().empty());
}

TEST(PlacementTest, StoredValuesDefaultsAndTheNinthOnlyOnReopening) {
  const SIZE screen{1600, 1000};
  Placement p = ReadPlacement("10,20,810,620,300,100,0,250,0,1", false, screen, 32);
  EXPECT_EQ(p.rect.left, 10);
  EXPECT_EQ(p.rect.bottom, 620);
  EXPECT_EQ(p.folderHeight, 300);
  EXPECT_EQ(p.descriptionHeight, 100);
  EXPECT_EQ(p.paneWidth, 250);
  EXPECT_TRUE(p.paneShown);   // first opening: always shown
  EXPECT_FALSE(p.minimized);  // never applied
  p = ReadPlacement("10,20,810,620,300,100,1,250,0,1", true, screen, 32);
  EXPECT_FALSE(p.paneShown);
  EXPECT_TRUE(p.maximized);
  // More than 100 pixels wider than the screen, too few values, junk: the default.
  // Corners at the ends of the coordinate range (their width does not fit
  // one) and corners beyond it (they must not wrap into a small window).
  for (const char* text :
       {"0,0,1701,500", "0,0,1700", "", "a,b,c,d", "5,5,5,9", "-2147483648,0,2147483647,1",
        "0,-2147483648,1,2147483647", "4294967306,0,4294968306,500", "0,0,4294967396,500"}) {
    p = ReadPlacement(text, true, screen, 32);
    EXPECT_EQ(p.rect.left, 32) << text;
    EXPECT_EQ(p.rect.top, 32) << text;
    EXPECT_EQ(p.rect.right - p.rect.left, 800) << text;
    EXPECT_EQ(p.rect.bottom - p.rect.top, 666) << text;
    EXPECT_EQ(p.paneWidth, 600) << text;
    EXPECT_TRUE(p.paneShown) << text;
  }
  p = ReadPlacement("0,0,1700,500", true, screen, 32);  // exactly 100 wider: kept
  EXPECT_EQ(p.rect.right, 1700);
  Placement w;
  w.rect = RECT{1, 2, 3, 4};
  w.paneShown = false;
  EXPECT_EQ(PlacementText(w), "1,2,3,4,-1,-1,0,0,0,0");
}

TEST(HistoryTest, TwentyDistinctPathsAtMostAndARepeatMovesToTheTop) {
  ResultHistory h;
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(h.AddPath("p" + std::to_string(i)).droppedLast);
  const ResultHistory::Change drop = h.AddPath("p20");
  EXPECT_TRUE(drop.droppedLast);
  EXPECT_EQ(h.Paths().size(), 20u);
  EXPECT_EQ(h.FindPath("p0"), -1);
  EXPECT_EQ(h.Paths().front(), "p20");
  const ResultHistory::Change again = h.AddPath("p5");
  EXPECT_EQ(again.removedAt, 15);
  EXPECT_FALSE(again.droppedLast);
  EXPECT_EQ(h.Paths().size(), 20u);
  EXPECT_EQ(h.Paths().front(), "p5");
  EXPECT_EQ(std::count(h.Paths().begin(), h.Paths().end(), "p5"), 1);
  EXPECT_EQ(h.RemovePath("p5"), 0);
  EXPECT_EQ(h.RemovePath("p5"), -1);
  EXPECT_EQ(FormatHistoryEntry("1^Display^1^General^1^Reports^4^By Customer"),
            "General : By Customer");
  EXPECT_EQ(FormatHistoryEntry("1^General^2^Reports^By Customer"), "General : By Customer");
  EXPECT_EQ(FormatHistoryEntry("Alone"), "Alone : Alone");
}

TEST(NavigationTest, PreviousNextAndCycleBack) {
  struct Case {
    int count, current, previous, next;
  };
  // The current index may stand past the end after its result was deleted.
  const Case cases[] = {{0, -1, -1, -1}, {3, 0, -1, 1}, {3, 2, 1, -1},
                        {3, 3, 2, -1},   {2, 2, 1, -1}, {3, -1, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(PreviousResultIndex(c.count, c.current), c.previous) << c.count << "," << c.current;
    EXPECT_EQ(NextResultIndex(c.count, c.current), c.next) << c.count << "," << c.current;
  }
  EXPECT_EQ(CycleBackIndex(3, 0), 2);  // the first wraps to the last
  EXPECT_EQ(CycleBackIndex(3, 2), 1);
  EXPECT_EQ(CycleBackIndex(3, -1), 2);   // none current: the last
  EXPECT_EQ(CycleBackIndex(3, -2), -1);  // current not listed: nothing
  EXPECT_EQ(CycleBackIndex(0, -1), -1);
}

TEST(RunTextTest, EmptyResultsAndTheRowCountsInsertOrder) {
  EXPECT_TRUE(KeepsEmptyResult("select 1 -- ^i"));
  EXPECT_FALSE(KeepsEmptyResult("select 1 -- ^I"));
  EXPECT_FALSE(KeepsEmptyResult("select '^' || 'i'"));
  EXPECT_EQ(RowsReturnedInserts(12, "Orders", 0x09), (std::vector<std::string>{"12", "Orders"}));
  for (int language : {0x04, 0x11, 0x12})
    EXPECT_EQ(RowsReturnedInserts(12, "Orders", language),
              (std::vector<std::string>{"Orders", "12"}));
  EXPECT_EQ(NumberOf(CommandHelpContext(CommandIdOfNumber(6174))), 32191u);
  EXPECT_EQ(NumberOf(CommandHelpContext(CommandIdOfNumber(1145))), 30294u);
  EXPECT_EQ(CommandHelpContext(CommandIdOfNumber(6097)), kNoHelp);
}

}  // namespace
