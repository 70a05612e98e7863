// The Qt-free tree: structure answers against a brute-force reading of the
// levels, rows under collapsed items, hits and notifications. Its speed is
// measured by benchmarks/bench_tree.cpp.
#include "platform/qt/treemodel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/core/winerror.h"

using namespace pm::platform::ui;

namespace {

// Structure read straight from the levels, the slow way.
struct Reference {
  // Uses only Count and Level, so a mistake in the model's index cannot repeat itself here. For
  // levels 0 1 2 1 the parents are -1 0 1 0 and the ends 4 3 3 4.
  explicit Reference(const TreeModel& m) {
    const int n = m.Count();
    for (int i = 0; i < n; ++i) {
      int p = -1;
      // The parent is the nearest earlier item with a lower level. If none is found, the item is
      // at the top and keeps -1.
      for (int j = i - 1; j >= 0; --j) {
        if (m.Level(j) < m.Level(i)) {
          p = j;
          break;
        }
      }
      parent.push_back(p);
      // The end is one past the last descendant, so a leaf i has the end i + 1.
      int e = i + 1;
      while (e < n && m.Level(e) > m.Level(i)) ++e;
      end.push_back(e);
    }
    // A second pass is needed because the next sibling compares the parent of a later item, which
    // the first pass has not yet filled in at that point.
    for (int i = 0; i < n; ++i) {
      // The item at end[i] may belong higher up. With levels 0 1 2 1, item 2 ends at 3, but item 3
      // has parent 0 and not 1, so item 2 has no next sibling.
      int next = end[i] < n && parent[end[i]] == parent[i] ? end[i] : -1;
      nextSib.push_back(next);
      int prev = -1;
      // Siblings lie after their common parent, so the search stops there. For top items the
      // parent is -1 and the search runs down to item 0.
      for (int j = i - 1; j > parent[i]; --j) {
        if (parent[j] == parent[i]) {
          prev = j;
          break;
        }
      }
      prevSib.push_back(prev);
    }
  }
  std::vector<int> parent, end, nextSib, prevSib;
};

// Compares the model with Reference twice. Parent and PrevSibling are asked only in the second
// loop, so the first one meets the model in the state the last edit left. A failed ASSERT leaves
// only this function, so a caller that must stop has to check for it.
void ExpectStructure(const TreeModel& m) {
  Reference ref(m);
  // First the answers that need no index (right after an edit they scan)...
  for (int i = 0; i < m.Count(); ++i) {
    SCOPED_TRACE("before the index, item " + std::to_string(i));
    ASSERT_EQ(m.SubtreeEnd(i), ref.end[i]);
    ASSERT_EQ(m.NextSibling(i), ref.nextSib[i]);
    // Items are stored in preorder, so a first child, if there is one, is the very next item.
    ASSERT_EQ(m.FirstChild(i), ref.end[i] > i + 1 ? i + 1 : -1);
  }
  // ...then all of them from the index.
  for (int i = 0; i < m.Count(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    ASSERT_EQ(m.Parent(i), ref.parent[i]);
    ASSERT_EQ(m.SubtreeEnd(i), ref.end[i]);
    ASSERT_EQ(m.NextSibling(i), ref.nextSib[i]);
    ASSERT_EQ(m.PrevSibling(i), ref.prevSib[i]);
    ASSERT_EQ(m.FirstChild(i), ref.end[i] > i + 1 ? i + 1 : -1);
  }
}

// A deterministic tree of `count` items with levels 0 to 5.
void Build(TreeModel& m, int count, unsigned seed = 7) {
  unsigned x = seed;
  int level = 0;
  for (int i = 0; i < count; ++i) {
    // Unsigned arithmetic wraps by definition, so the overflow is harmless. The low bits of such a
    // generator repeat quickly, so the choices below use bits from 16 up.
    x = x * 1103515245u + 12345u;
    // A 0 at level 5 fits neither branch below and stays on the same level. The upward move is 0
    // to 2 levels, so 2 and 3 can also leave the level as it is.
    int step = static_cast<int>((x >> 16) % 4);  // 0 deeper, 1 same, 2-3 up
    // The first item has nothing above it and must be at level 0, whatever the generator says.
    if (i == 0) {
      level = 0;
    } else if (step == 0 && level < 5) {
      ++level;
    } else if (step >= 2) {
      level = std::max(0, level - static_cast<int>((x >> 20) % 3));
    }
    // Data equals the index at creation, which lets a test recognize an item after others have
    // shifted it.
    ASSERT_EQ(m.AddItem(level, "item " + std::to_string(i), i), i);
  }
}

// Measure: 7 pixels per character, as a fixed font would.
int Width7(const TreeModel& m, int item, int column) {
  return static_cast<int>(m.Text(item, column).size()) * 7;
}

}  // namespace

TEST(TreeModel, ThousandItemsAnswerParentsSiblingsAndEndsAsTheLevelsSay) {
  TreeModel m;
  Build(m, 1000);
  ExpectStructure(m);  // index kept by appends
  // Edits in the middle make the index rebuild; appends after that keep it.
  ASSERT_GE(m.InsertItem(500, m.Level(499) + 1, "new child"), 0);
  ASSERT_TRUE(m.DeleteItem(100));
  ASSERT_TRUE(m.DeleteChildren(0));
  ExpectStructure(m);
  m.AddItem(0, "tail");
  m.AddItem(1, "tail child");
  m.AddItem(2, "tail grandchild");
  m.AddItem(1, "tail child 2");
  ExpectStructure(m);
  // The four tail items have levels 0 1 2 1. The last one belongs to the first of them, three
  // places back, and its previous sibling is two places back, beyond the grandchild.
  EXPECT_EQ(m.Parent(m.Count() - 1), m.Count() - 4);
  EXPECT_EQ(m.PrevSibling(m.Count() - 1), m.Count() - 3);
}

// Rows read straight from the levels and expanded states.
std::vector<int> ReferenceRows(const TreeModel& m) {
  std::vector<int> rows;
  int hiddenBelow = -1;  // the level of the collapsed item hiding the items after it
  for (int i = 0; i < m.Count(); ++i) {
    // -1 stands for nothing hidden. Zero cannot, because a collapsed top item hides everything
    // deeper than level 0.
    if (hiddenBelow >= 0 && m.Level(i) > hiddenBelow) continue;
    hiddenBelow = -1;
    rows.push_back(i);
    // Leaves that are not expanded set this too, without effect: the item after a leaf is never
    // deeper.
    if (!m.IsExpanded(i)) hiddenBelow = m.Level(i);
  }
  return rows;
}

TEST(TreeModel, InsertsInTheMiddleKeepStructureRowsAndSelectionRight) {
  // Items inserted among others, as a refreshed explorer adds one box:
  // leaves before a sibling, after a subtree, under collapsed and expanded
  // parents, and (the other path) above an item that becomes their child.
  TreeModel m;
  Build(m, 150, 11);
  // Expanding every third item mixes shown and hidden parents, so the inserts meet both.
  for (int i = 0; i < m.Count(); i += 3) m.Expand(i, true);
  m.SetSelection(120);
  // The selection is followed by its data because its index moves with each insert above it.
  const int selectedData = m.Data(120);
  ASSERT_EQ(m.RowCount(), static_cast<int>(ReferenceRows(m).size()));  // rows current
  unsigned x = 5;
  for (int k = 0; k < 60; ++k) {
    x = x * 1103515245u + 12345u;
    // Gives 1 to Count - 1, so there is an item before and one after the place. Inserting at the
    // top and appending have tests of their own.
    const int pos = 1 + static_cast<int>((x >> 8) % (m.Count() - 1));
    // Any level that fits: from the next item's level - 1 up to one below
    // the item before.
    const int low = std::max(0, m.Level(pos) - 1), high = m.Level(pos - 1) + 1;
    const int level = low + static_cast<int>((x >> 20) % (high - low + 1));
    SCOPED_TRACE("insert " + std::to_string(k) + " at " + std::to_string(pos) + " level " +
                 std::to_string(level));
    // The new data start at 1000, apart from the 0 to 149 of the built items, so a new item cannot
    // pass for the selected one.
    ASSERT_EQ(m.InsertItem(pos, level, "new " + std::to_string(k), 1000 + k), pos);
    // A fatal failure inside the helper returns only from the helper. This wrapper ends the test
    // there too, instead of running on with a broken tree.
    ASSERT_NO_FATAL_FAILURE(ExpectStructure(m));
    const std::vector<int> rows = ReferenceRows(m);
    ASSERT_EQ(m.RowCount(), static_cast<int>(rows.size()));
    // Both directions are checked, so ItemAtRow and Row must be inverses of each other on the
    // shown items.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      ASSERT_EQ(m.ItemAtRow(r), rows[r]);
      ASSERT_EQ(m.Row(rows[r]), r);
    }
    for (int i = 0; i < m.Count(); ++i) {
      if (std::find(rows.begin(), rows.end(), i) == rows.end()) {
        // A hidden item has no row and must not answer a stale one.
        ASSERT_EQ(m.Row(i), -1);
      }
    }
    ASSERT_EQ(m.Data(m.Selection()), selectedData);
    if (k % 4 == 0) m.Expand(pos, true);  // later inserts go under shown parents too
  }
}

// Two conditions decide each case: the new item may be at most one level below the item before it,
// and the item after it at most one level below the new one. Level 0 before C fails the second,
// because C is at level 2.
TEST(TreeModel, InsertRefusesLevelsThatBreakTheTree) {
  struct Case {
    const char* name;
    int pos, level;
    bool ok;
  };
  // Tree: A(0) B(1) C(2) D(0)
  const Case cases[] = {
      {"level 1 at the top", 0, 1, false}, {"level 0 at the top", 0, 0, true},
      {"two levels deeper", 1, 2, false},  {"child of A", 1, 1, true},
      {"orphans C", 2, 0, false},          {"sibling of C", 3, 2, true},
      {"child of C", 3, 3, true},          {"append at level 1", -1, 1, true},
      {"append two deeper", -1, 2, false}, {"past the end", 5, 0, false},
      {"negative level", 1, -1, false},    {"before D, below C", 3, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own tree, so an accepted insert does not shift the positions of the next
    // case.
    TreeModel m;
    m.AddItem(0, "A");
    m.AddItem(1, "B");
    m.AddItem(2, "C");
    m.AddItem(0, "D");
    // Cleared first, so the code read below can only come from this insert.
    SetLastError(0);
    int got = m.InsertItem(c.pos, c.level, "X");
    EXPECT_EQ(got >= 0, c.ok);
    if (!c.ok) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
      // A refused insert must leave the tree as it was.
      EXPECT_EQ(m.Count(), 4);
    } else {
      ExpectStructure(m);
    }
  }
}

TEST(TreeModel, CollapsedItemsHideTheirSubtreeFromTheRows) {
  TreeModel m;
  m.AddItem(0, "model");       // 0
  m.AddItem(1, "a");           // 1
  m.AddItem(2, "a1");          // 2
  m.AddItem(2, "a2");          // 3
  m.AddItem(1, "b");           // 4
  m.AddItem(0, "model 2");     // 5
  EXPECT_EQ(m.RowCount(), 2);  // new items are collapsed
  EXPECT_EQ(m.ItemAtRow(1), 5);
  // The third argument expands the levels below as well. Without it a1 and a2 would stay hidden
  // and the rows would be 4.
  m.Expand(0, true, true);
  EXPECT_EQ(m.RowCount(), 6);
  m.Expand(1, false);
  EXPECT_EQ(m.RowCount(), 4);
  // With a collapsed the rows are the items 0, 1, 4 and 5, so b is in row 2 and a1 has none.
  EXPECT_EQ(m.Row(4), 2);
  EXPECT_EQ(m.Row(2), -1);
  // Selecting a hidden item shows it; collapsing above it moves it up.
  m.SetSelection(3);
  // Row 3 for item 3 means that a was expanded again to show a2.
  EXPECT_EQ(m.Row(3), 3);
  m.Expand(0, false);
  EXPECT_EQ(m.Selection(), 0);
  // Rows stay right while appending under shown and hidden parents.
  m.Expand(5, true);
  m.AddItem(1, "c");   // under the expanded model 2: shown
  m.AddItem(2, "c1");  // under collapsed c: hidden
  // The rows are the items 0, 5 and 6.
  EXPECT_EQ(m.RowCount(), 3);
  EXPECT_EQ(m.ItemAtRow(2), 6);
  EXPECT_EQ(m.Row(7), -1);
}

TEST(TreeModel, SelectionFollowsInsertsAndDeletesAboveIt) {
  TreeModel m;
  for (int i = 0; i < 5; ++i) m.AddItem(0, std::to_string(i));
  m.SetSelection(3);
  // An insert above moves the index from 3 to 4, and the deletion of item 0 brings it back to 3.
  m.InsertItem(1, 0, "x");
  EXPECT_EQ(m.Selection(), 4);
  m.DeleteItem(0);
  EXPECT_EQ(m.Selection(), 3);
  m.DeleteItem(3);
  // When the selected item itself is deleted, no neighbour takes its place.
  EXPECT_EQ(m.Selection(), -1);
}

TEST(TreeModel, SortChildrenMovesSubtreesWithTheirParents) {
  TreeModel m;
  m.AddItem(0, "group");
  m.AddItem(1, "pear");
  m.AddItem(2, "pear seed");
  m.AddItem(1, "Apple");
  m.AddItem(1, "fig");
  m.AddItem(2, "fig leaf");
  m.AddItem(0, "next");
  m.SetSelection(5);
  // Sorts the direct children of "group". Each takes its own subtree along, and "next" is outside
  // the group and stays last.
  m.SortChildren(0);
  std::vector<std::string> texts;
  for (int i = 0; i < m.Count(); ++i) texts.push_back(m.Text(i));
  EXPECT_EQ(texts, (std::vector<std::string>{"group", "Apple", "fig", "fig leaf", "pear",
                                             "pear seed", "next"}));
  // The selected item went from index 5 to 3, so the selection follows the item and not the
  // position.
  EXPECT_EQ(m.Text(m.Selection()), "fig leaf");
  ExpectStructure(m);
}

TEST(TreeModel, RedrawOffMergesChangesIntoOneNotification) {
  TreeModel m;
  std::vector<unsigned> seen;
  m.SetListener([&](unsigned what) { seen.push_back(what); });
  m.SetRedraw(false);
  m.AddItem(0, "a");
  m.AddItem(1, "b");
  m.SetText(1, 0, "c");
  m.SetSelection(1);
  EXPECT_TRUE(seen.empty());
  m.SetRedraw(true);
  ASSERT_EQ(seen.size(), 1u);
  // The changes are merged as bits. The expansion bit comes from SetSelection(1): that item lies
  // under a collapsed parent, which has to open to show it.
  EXPECT_EQ(seen[0], kTreeStructure | kTreeContent | kTreeSelection | kTreeExpansion);
  m.SetRedraw(true);  // no pending change: nothing more
  EXPECT_EQ(seen.size(), 1u);
}

TEST(TreeModel, CellsOutsideTheColumnsOrItemsReadEmptyAndAreNotWritten) {
  TreeModel m(2);
  m.AddItem(0, "a", -3);
  m.SetText(0, 1, "second");
  // There are columns 0 and 1 only, so this write is dropped, as is the next one for an item that
  // does not exist.
  m.SetText(0, 2, "beyond");
  m.SetText(5, 0, "no item");
  EXPECT_EQ(m.Text(0, 1), "second");
  EXPECT_EQ(m.Text(0, 2), "");
  EXPECT_EQ(m.Text(-1, 0), "");
  EXPECT_EQ(m.Data(0), -3);
  EXPECT_EQ(m.Level(7), -1);
  EXPECT_EQ(m.Parent(-5), -1);
  // Fewer columns also cut off the cells beyond them, so a text that could be read before is now
  // empty.
  m.SetColumns(1);
  EXPECT_EQ(m.Text(0, 1), "");
  // Default pictures by state; an own picture wins.
  auto* closed = reinterpret_cast<HBITMAP>(0x10);
  auto* open = reinterpret_cast<HBITMAP>(0x20);
  auto* leaf = reinterpret_cast<HBITMAP>(0x30);
  m.SetDefaultPictures(closed, open, leaf);
  m.AddItem(1, "child");
  // The child added just before makes item 0 a parent. It is collapsed, so it shows the closed
  // picture, and without children it would show the leaf picture.
  EXPECT_EQ(m.ShownPicture(0), closed);
  m.Expand(0, true);
  EXPECT_EQ(m.ShownPicture(0), open);
  EXPECT_EQ(m.ShownPicture(1), leaf);
  m.SetPicture(1, 0, closed);
  EXPECT_EQ(m.ShownPicture(1), closed);
}

// A tree of 1,000 items: hits at known pixels, with the default metrics
// (18-pixel rows, 16-pixel indent, button column, 16-pixel pictures).
class TreeLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Build(model, 1000);
    // With everything expanded, row r shows item r, and there are 1000 rows.
    for (int i = 0; i < model.Count(); ++i) model.Expand(i, true);
    model.SetSelection(0);
    layout.SetClient(300, 180);  // 10 rows
  }
  TreeModel model;
  TreeLayout layout{model, TreeMetrics{}, [this](int i, int c) { return Width7(model, i, c); }};
};

TEST_F(TreeLayoutTest, HitsFindButtonPictureTextAndRightOfEveryShownRow) {
  for (int row = 0; row < 10; ++row) {
    int item = model.ItemAtRow(row);
    SCOPED_TRACE("row " + std::to_string(row));
    // The vertical middle of the row.
    int y = row * 18 + 9;
    int base = model.Level(item) * 16;
    // The button column is reserved for leaves too, so the same pixel hits nothing there.
    TreeArea button = model.HasChildren(item) ? TreeArea::kButton : TreeArea::kNone;
    EXPECT_EQ(layout.HitTest({base + 8, y}).area, button);
    TreeHit pic = layout.HitTest({base + 16 + 8, y});
    EXPECT_EQ(pic.item, item);
    EXPECT_EQ(pic.area, TreeArea::kPicture);
    RECT text{};
    ASSERT_TRUE(layout.TextRect(item, 0, &text));
    // Button column and picture take 16 pixels each, followed by a gap of 2. A top item's text
    // starts at 34.
    EXPECT_EQ(text.left, base + 16 + 16 + 2);
    // The rectangle is 4 pixels wider than the text: "item 0" measures 42 and gets 46.
    EXPECT_EQ(text.right - text.left, Width7(model, item, 0) + 4);
    EXPECT_EQ(text.top, row * 18);
    EXPECT_EQ(layout.HitTest({text.left + 1, y}).area, TreeArea::kText);
    // The right edge is not part of the text, so this pixel already belongs to the area beside it.
    EXPECT_EQ(layout.HitTest({text.right, y}).area, TreeArea::kRight);
  }
  EXPECT_EQ(layout.HitTest({50, 180}).item, -1);  // below the client area
  EXPECT_EQ(layout.HitTest({-1, 5}).item, -1);
}

TEST_F(TreeLayoutTest, ScrollingMovesHitsAndTextRectangles) {
  layout.SetTopRow(100);
  EXPECT_EQ(layout.HitTest({40, 5}).item, model.ItemAtRow(100));
  RECT r{};
  EXPECT_FALSE(layout.TextRect(model.ItemAtRow(5), 0, &r));  // scrolled out
  int item = model.ItemAtRow(500);
  layout.EnsureVisible(item);
  // Scrolls no further than needed: row 500 becomes the last of the ten shown rows, so the top is
  // 491.
  EXPECT_EQ(layout.TopRow(), 500 - 10 + 1);
  layout.SetTopRow(1 << 30);  // clamped to the last page
  // 1000 rows with 10 on a page put the last possible top at 990.
  EXPECT_EQ(layout.TopRow(), model.RowCount() - 10);
  // Horizontal offset shifts every rectangle left.
  layout.SetClient(60, 180);
  layout.SetTopRow(0);
  RECT before{}, after{};
  ASSERT_TRUE(layout.TextRect(0, 0, &before));
  layout.SetXOffset(10);
  ASSERT_TRUE(layout.TextRect(0, 0, &after));
  EXPECT_EQ(after.left, before.left - 10);
  // Hits must use the same offset as the drawing: the text now starts at 24, and 25 is inside it.
  EXPECT_EQ(layout.HitTest({before.left - 10 + 1, 9}).area, TreeArea::kText);
}

class TreeInputTest : public TreeLayoutTest {
 protected:
  void SetUp() override {
    // The override replaces the base version, so it has to be called for the tree and the client
    // size to be set.
    TreeLayoutTest::SetUp();
    input.SetHandler([this](const TreeEvent& e) {
      events.push_back(e);
      // Read at each event, so a test can change the answer as it goes. False leaves the default
      // action to the input.
      return handle;
    });
  }
  // Works only for items in the shown rows, as scrolled-out ones have no rectangle. It checks with
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  POINT TextPoint(int item) {
    RECT r{};
    EXPECT_TRUE(layout.TextRect(item, 0, &r));
    return {r.left + 2, r.top + 2};
  }
  TreeInput input{model, layout};
  std::vector<TreeEvent> events;
  bool handle = false;
};

TEST_F(TreeInputTest, ClickOnTextIsReportedBeforeTheSelectionMoves) {
  int item = model.ItemAtRow(3);
  // Neither an item nor the -1 of an empty selection, so it would show that the handler never ran.
  int selectedDuringClick = -2;
  input.SetHandler([&](const TreeEvent& e) {
    if (e.code == TreeNotify::kTextClick) selectedDuringClick = model.Selection();
    events.push_back(e);
    return false;
  });
  input.MouseDown(TextPoint(item), TreeInput::kLeft);
  EXPECT_EQ(selectedDuringClick, 0);  // the handler sees the old selection
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].code, TreeNotify::kTextClick);
  EXPECT_EQ(events[1].code, TreeNotify::kSelChange);
  EXPECT_EQ(model.Selection(), item);
  // Handled clicks leave the selection to the handler.
  events.clear();
  input.SetHandler([&](const TreeEvent& e) {
    events.push_back(e);
    return true;
  });
  input.MouseDown(TextPoint(model.ItemAtRow(5)), TreeInput::kLeft);
  EXPECT_EQ(model.Selection(), item);
  // A handled click yields only itself: no kSelChange follows.
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(TreeInputTest, ButtonClickTogglesUnlessHandledAndCtrlDoesAllLevels) {
  int item = 0;
  while (!model.HasChildren(item)) ++item;
  RECT b = layout.ButtonRect(item);
  POINT pt{b.left + 4, b.top + 4};
  // The fixture has expanded every item. A handled click must leave this one so, and the same
  // click unhandled then collapses it.
  handle = true;
  input.MouseDown(pt, TreeInput::kLeft);
  EXPECT_TRUE(model.IsExpanded(item));
  EXPECT_EQ(events.back().code, TreeNotify::kButtonClick);
  handle = false;
  input.MouseDown(pt, TreeInput::kLeft);
  EXPECT_FALSE(model.IsExpanded(item));
  // The last argument is the Ctrl key. The item is collapsed at this point, so the double click
  // expands it and everything below it.
  input.MouseDoubleClick(pt, TreeInput::kLeft, true);
  EXPECT_EQ(events.back().code, TreeNotify::kButtonDblClick);
  for (int i = item; i < model.SubtreeEnd(item); ++i) EXPECT_TRUE(model.IsExpanded(i));
}

TEST_F(TreeInputTest, DragStartsAfterTheDistanceThenReportsTargetsAndTheDrop) {
  int item = model.ItemAtRow(2);
  // Rows 2 and 6 are both on the first page of ten, as TextPoint requires.
  int target = model.ItemAtRow(6);
  POINT p = TextPoint(item);
  POINT over = TextPoint(target);
  HCURSOR cursor = LoadCursor(nullptr, IDC_SIZEALL);
  input.SetHandler([&](const TreeEvent& e) {
    events.push_back(e);
    // The handler answers through the drag state, and the input shows that cursor after the event.
    if (e.code == TreeNotify::kDragOver) input.Drag().cursor = cursor;
    return false;
  });
  input.MouseDown(p, TreeInput::kLeft);
  // Drops the events of the press, so the counts below cover the drag alone.
  events.clear();
  // Four pixels are still a click with an unsteady hand, the fifth starts the drag.
  input.MouseMove({p.x + 4, p.y}, true);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(input.Dragging());
  input.MouseMove({p.x + 5, p.y}, true);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, TreeNotify::kBeginDrag);
  EXPECT_EQ(events[0].item, item);
  EXPECT_TRUE(input.Dragging());
  input.MouseMove(over, true);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].code, TreeNotify::kDragOver);
  EXPECT_EQ(events[1].item, target);
  EXPECT_EQ(input.DropTarget(), target);
  EXPECT_EQ(GetCursor(), cursor);  // the handler's answer is shown
  input.MouseUp(over, TreeInput::kLeft);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].code, TreeNotify::kDrop);
  EXPECT_EQ(events[2].item, target);
  EXPECT_FALSE(input.Dragging());
  // The target is cleared with the end of the drag, so no row stays marked.
  EXPECT_EQ(input.DropTarget(), -1);
}

TEST_F(TreeInputTest, RefusedOrCancelledDragsEndWithoutADrop) {
  POINT p = TextPoint(model.ItemAtRow(2));
  // The handler refuses at the start: no drag-over, no drop.
  input.SetHandler([&](const TreeEvent& e) {
    events.push_back(e);
    // The mode ends from inside the event that announces it, so the input must look at its state
    // again after the handler returns.
    if (e.code == TreeNotify::kBeginDrag) input.CancelMouseMode();
    return false;
  });
  input.MouseDown(p, TreeInput::kLeft);
  input.MouseMove({p.x + 30, p.y + 30}, true);
  input.MouseMove({p.x + 40, p.y + 40}, true);
  input.MouseUp({p.x + 40, p.y + 40}, TreeInput::kLeft);
  // Neither the later moves nor the release added an event.
  EXPECT_EQ(events.back().code, TreeNotify::kBeginDrag);
  // Escape during a drag cancels it.
  input.SetHandler([&](const TreeEvent& e) {
    events.push_back(e);
    return false;
  });
  events.clear();
  input.MouseDown(p, TreeInput::kLeft);
  input.MouseMove({p.x + 30, p.y + 30}, true);
  EXPECT_TRUE(input.KeyDown(kTreeKeyEscape));
  EXPECT_EQ(events.back().code, TreeNotify::kDragCancel);
  // The button is still down when Escape is pressed, so its release must not count as a drop.
  input.MouseUp({p.x + 30, p.y + 30}, TreeInput::kLeft);
  EXPECT_EQ(events.back().code, TreeNotify::kDragCancel);
  // A press on the empty right of a row never drags.
  events.clear();
  // 295 is far beyond the short text of row 2 but within the 300 pixel client area.
  input.MouseDown({295, p.y}, TreeInput::kLeft);
  // The press may report events of its own, and only those of the move matter here.
  events.clear();
  input.MouseMove({200, p.y + 40}, true);
  EXPECT_TRUE(events.empty());
}

TEST_F(TreeInputTest, KeysMoveTheSelectionUnlessTheHandlerTakesThem) {
  EXPECT_TRUE(input.KeyDown(kTreeKeyDown));
  EXPECT_EQ(model.Selection(), model.ItemAtRow(1));
  EXPECT_EQ(events.back().code, TreeNotify::kSelChange);
  EXPECT_TRUE(input.KeyDown(kTreeKeyEnd));
  EXPECT_EQ(model.Row(model.Selection()), model.RowCount() - 1);
  EXPECT_EQ(layout.TopRow(), model.RowCount() - 10);
  handle = true;
  int before = model.Selection();
  // The key counts as used even though the handler took it, and the tree then leaves the selection
  // alone.
  EXPECT_TRUE(input.KeyDown(kTreeKeyHome));
  EXPECT_EQ(model.Selection(), before);
  EXPECT_EQ(events.back().code, TreeNotify::kKeyDown);
  EXPECT_EQ(events.back().key, kTreeKeyHome);
}

// The speed of building, walking, editing and expanding a large tree is
// measured by benchmarks/bench_tree.cpp.

TEST(TreeLayoutColumns, FurtherColumnsSitAtTheRightAndHitTheirOwnCells) {
  TreeModel m(3);
  m.AddItem(0, "model");
  m.SetText(0, 1, "second");
  m.SetText(0, 2, "third");
  auto* pic = reinterpret_cast<HBITMAP>(0x40);
  m.SetPicture(0, 2, pic);
  TreeLayout layout(m, TreeMetrics{}, [&](int i, int c) { return Width7(m, i, c); });
  layout.SetClient(400, 100);
  // The widths belong to columns 1 and 2, which start at 400 - 180 = 220 and 320.
  layout.SetColumnWidths({100, 80});  // column 0 takes 400 - 180
  RECT r{};
  ASSERT_TRUE(layout.TextRect(0, 1, &r));
  EXPECT_EQ(r.left, 220);
  // An empty rectangle also takes no room: the text of column 1 starts right at 220, while that of
  // column 2 is moved by its picture to 338.
  EXPECT_EQ(layout.PictureRect(0, 1).right, 0);  // no picture of its own: none drawn
  EXPECT_EQ(layout.PictureRect(0, 2).left, 320);
  ASSERT_TRUE(layout.TextRect(0, 2, &r));
  EXPECT_EQ(r.left, 320 + 16 + 2);
  struct Case {
    int x;
    int column;
    TreeArea area;
  };
  // 219 is the last pixel of column 0. "second" measures 42 pixels from 220, so 300 is to the
  // right of it, and "third" measures 35 from 338, which leaves 399 empty.
  const Case cases[] = {{219, 0, TreeArea::kRight}, {221, 1, TreeArea::kText},
                        {300, 1, TreeArea::kRight}, {325, 2, TreeArea::kPicture},
                        {340, 2, TreeArea::kText},  {399, 2, TreeArea::kRight}};
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x));
    TreeHit hit = layout.HitTest({c.x, 5});
    EXPECT_EQ(hit.column, c.column);
    EXPECT_EQ(hit.area, c.area);
  }
  // The columns are 0 to 2, so column 3 has no text rectangle.
  EXPECT_FALSE(layout.TextRect(0, 3, &r));
}
