// The folder list's rows and the outline of a row.
#include "reports/reportnav/folders/core/folder_rows.h"
#include "reports/reportnav/folders/core/outline.h"
#include "reports/reportnav/folders/core/tests/folder_fixture.h"

namespace folders_test {
namespace {

// Starts each test with the folders open and the display folder's children listed, while the
// display folder has no row of its own. Depths are therefore counted from its children.
class RowsTest : public FolderTest {
 protected:
  void SetUp() override {
    FolderTest::SetUp();
    Repo().queryList = QueryTable({{"Costs", "Other"}});
    ASSERT_EQ(Open(), 1);
    Folders().display->ShowChildren(-1, false);
  }
  // A folder that makes its children when first populated.
  class Lazy : public CBrowseNode {
   public:
    Lazy(const char* name, int children) : CBrowseNode(name), children_(children) {}
    // Children are made only on the first call. The base call comes last and marks the node
    // populated, which keeps a repeated call from attaching them again.
    int Populate() override {
      if (!IsPopulated())
        for (int i = 0; i < children_; ++i)
          (new CBrowseNode("Child " + std::to_string(i)))->AttachToParent(this, kAttachLast);
      return CBrowseNode::Populate();
    }
    int children_;
  };
  static std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (CBrowseNode* n : Rows().rows) names.push_back(n->GetName());
    return names;
  }
};

TEST_F(RowsTest, ShowingOpensClosedAncestorsAndCollapsingRemovesOnlyDescendants) {
  CBrowseNode* general = Folders().general;
  ASSERT_TRUE(general->IsShown());
  EXPECT_FALSE(general->IsOpen());
  auto* outer = new Lazy("Outer", 2);
  outer->AttachToParent(general, kAttachSorted);
  // Thirty children against ten visible rows, so that showing the last one cannot work without
  // scrolling.
  auto* inner = new Lazy("Inner", 30);
  inner->AttachToParent(outer, kAttachFirst);
  EXPECT_FALSE(outer->IsShown());
  Rows().visibleRows = 10;
  // Only "Inner" is populated by hand, to have "Child 29" to look up. "Outer" stays unpopulated,
  // so EnsureShown has to load it while opening the ancestors.
  ASSERT_EQ(inner->Populate(), 1);
  CBrowseNode* deep = inner->FindChild("Child 29");
  const int row = deep->EnsureShown();
  EXPECT_EQ(Rows().rows[row], deep);
  EXPECT_TRUE(general->IsOpen());
  EXPECT_TRUE(outer->IsOpen());
  EXPECT_TRUE(inner->IsOpen());
  EXPECT_TRUE(outer->IsPopulated());
  // The last row inserted is the last visible one.
  const int last = static_cast<int>(Rows().rows.size()) - 1;
  // The row must lie at or above the bottom of the window: with ten visible rows, row 35 would
  // need a top of at least 26.
  EXPECT_GE(Rows().pendingTop + Rows().visibleRows - 1, row);
  EXPECT_LE(Rows().pendingTop, last);

  const std::vector<std::string> before = Shown();
  outer->Close();
  std::vector<std::string> expected;
  bool skipping = false;
  // Builds the expected list from the earlier one: after "Outer", the unbroken run of "Inner" and
  // "Child" rows is left out, and the first other name ends the gap.
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == "Outer") {
      expected.push_back(before[i]);
      skipping = true;
      continue;
    }
    if (skipping && (before[i].rfind("Child", 0) == 0 || before[i] == "Inner")) continue;
    skipping = false;
    expected.push_back(before[i]);
  }
  EXPECT_EQ(Shown(), expected);
  EXPECT_FALSE(inner->IsShown());
  EXPECT_TRUE(At("General/Other")->IsShown()) << "the following sibling keeps its row";
  // Rows below the removed ones move up, so their stored index has to be renewed to match their
  // position.
  for (size_t i = 0; i < Rows().rows.size(); ++i) EXPECT_EQ(Rows().rows[i]->listIndex, (LONG)i);
}

TEST_F(RowsTest, TheOutlineDrawsConnectorsButtonsAndLines) {
  const OutlineMetrics m = OutlineMetrics::Compute(SIZE{16, 14}, SIZE{9, 9}, 6, 13);
  EXPECT_EQ(m.rowHeight, 18);
  EXPECT_EQ(m.indent, 18);
  EXPECT_EQ(m.connector, 15);
  EXPECT_EQ(m.bitmapX, 4 + 9 + 3);
  // With the numbers above, the bitmap starts at 16 and the text at 16 + 16 + 3 = 35.
  EXPECT_EQ(m.textX, m.bitmapX + 16 + 3);
  // A node at depth 0 without siblings: only its horizontal connector.
  auto* lonely = new CBrowseNode("Lonely");
  auto* box = new CBrowseNode("Box");
  box->AttachToParent(Folders().display, kAttachLast);
  lonely->AttachToParent(box, kAttachLast);
  // Passing the node's own level as the base puts it at depth 0.
  OutlineRow row = LayOutRow(lonely, m.rowHeight, m, lonely->Level());
  ASSERT_EQ(row.lines.size(), 1u);
  EXPECT_EQ(row.lines[0].bottom - row.lines[0].top, 1);
  EXPECT_EQ(row.lines[0].right - row.lines[0].left, m.connector);
  EXPECT_FALSE(row.button);
  // A deeper node with a next sibling that is not shown: a line through the row.
  auto* next = new CBrowseNode("Next");
  next->AttachToParent(box, kAttachLast);
  ASSERT_FALSE(next->IsShown());
  // Base 2 is the level of "Box", so its child is now at depth 1 and moves right by one indent.
  // The line to the next sibling spans the full row even though that sibling has no row.
  row = LayOutRow(lonely, m.rowHeight, m, 2);
  ASSERT_GE(row.lines.size(), 2u);
  EXPECT_EQ(row.lines[0].top, 0);
  EXPECT_EQ(row.lines[0].bottom, m.rowHeight);
  EXPECT_EQ(row.levelX, m.charWidth + m.indent);
  // Without a displayed root, nodes below the display folder are at depth 0.
  EXPECT_EQ(Rows().BaseLevel(), 2u);
  EXPECT_EQ(LayOutRow(Folders().general, m.rowHeight, m, Rows().BaseLevel()).levelX, m.charWidth);
  EXPECT_TRUE(LayOutRow(Folders().general, m.rowHeight, m, 2).button);
  // Drags start past 5 pixels, both axes summed.
  EXPECT_FALSE(DragStarts(POINT{10, 10}, POINT{13, 12}));
  // The first move adds up to 3 + 2 = 5 and is no drag; this one reaches 3 + 3 = 6.
  EXPECT_TRUE(DragStarts(POINT{10, 10}, POINT{13, 13}));
}

}  // namespace
}  // namespace folders_test
