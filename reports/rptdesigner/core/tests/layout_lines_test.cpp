// The Report Layout list's rules on a list of plain lines: element indexes,
// line paths, allowed drops, the lines that go with a deleted one.
#include "reports/rptdesigner/core/layout_lines.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "reports/rptdesigner/core/doc_property_tree.h"
#include "reports/rptdesigner/core/tests/template_fixture.h"

namespace {

using pm::rptdesigner::testing::FakeProperty;
using pm::rptdesigner::testing::Leaf;
using pm::rptdesigner::testing::Special;
using pm::rptdesigner::testing::Table;

// A list of lines in memory, enough to run the layout rules without a window. Each line points to
// an id held in ids_, so those pointers survive a move of the whole object, but a copy would still
// point into its source.
class Lines : public CJXRLayoutLines {
 public:
  struct Line {
    int kind;
    int level;
    const ID_OBJECT* id;
  };
  void Add(int kind, int level, std::int32_t id) {
    // A deque keeps its elements in place when it grows at the end. In a vector the ids could move
    // and the pointers in earlier lines would dangle.
    ids_.emplace_back(id);
    lines.push_back({kind, level, &ids_.back()});
  }
  int GetLineCount() const override { return static_cast<int>(lines.size()); }
  // A negative line turns into a huge index, so at() throws for it as well as for one past the
  // end. A rule that reads outside the list fails the test instead of reading stray memory.
  int GetLineKind(int line) const override { return lines.at(static_cast<std::size_t>(line)).kind; }
  int GetLineIndent(int line) const override {
    // The rules see indents, not levels, just as they would from a drawn list; the nesting has to
    // be worked out from these.
    return LayoutEntryIndent(lines.at(static_cast<std::size_t>(line)).level);
  }
  const ID_OBJECT* GetLineId(int line) const override {
    return lines.at(static_cast<std::size_t>(line)).id;
  }
  // Only the line goes. Its id stays in ids_, so the pointers of the remaining lines are not
  // disturbed. The caller must pass an existing line.
  void DeleteLine(int line) override { lines.erase(lines.begin() + line); }
  // The ids of the lines, top down.
  std::vector<std::int32_t> Ids() const {
    std::vector<std::int32_t> out;
    for (const Line& l : lines) out.push_back(dynamic_cast<const ID_OBJECTLong*>(l.id)->GetValue());
    return out;
  }
  std::vector<Line> lines;

 private:
  std::deque<pm::rptdesigner::testing::FakeId> ids_;
};

// A null path and an empty one both give an empty vector, so tests that expect no path compare the
// pointer itself.
std::vector<std::int32_t> Values(const CIdPath* path) {
  std::vector<std::int32_t> out;
  if (path == nullptr) return out;
  for (const ID_OBJECT* id : *path)
    out.push_back(dynamic_cast<const ID_OBJECTLong*>(id)->GetValue());
  return out;
}

// The document with one node and leaf; "Orders" with Number, Date and the
// table Lines (Quantity); "Clients" with Name.
Lines Sample() {
  Lines l;
  l.Add(JXR_KIND_DOCUMENT, 1, JXR_DOCUMENT_ID);  // 0
  l.Add(JXR_KIND_DOC_NODE, 2, -10001);           // 1
  l.Add(JXR_KIND_DOC_LEAF, 3, -10002);           // 2
  l.Add(JXR_KIND_SECTION, 1, 100);               // 3
  l.Add(JXR_KIND_TABLE, 2, 100);                 // 4
  l.Add(JXR_KIND_COLUMN, 3, 101);                // 5
  l.Add(JXR_KIND_COLUMN, 3, 102);                // 6
  l.Add(JXR_KIND_TABLE, 3, 110);                 // 7
  l.Add(JXR_KIND_COLUMN, 4, 111);                // 8
  l.Add(JXR_KIND_SECTION, 1, 200);               // 9
  l.Add(JXR_KIND_TABLE, 2, 200);                 // 10
  l.Add(JXR_KIND_COLUMN, 3, 201);                // 11
  return l;
}

TEST(LayoutLinesTest, ElementIndexesAndLinePathsFollowTheLines) {
  const Lines l = Sample();
  const std::vector<std::pair<int, int>> lineToElement = {{0, 0}, {2, 0}, {3, 1},
                                                          {8, 1}, {9, 2}, {11, 2}};
  for (auto [line, element] : lineToElement) EXPECT_EQ(LineToElement(l, line), element) << line;
  EXPECT_EQ(ElementToLine(l, 0), 0);
  EXPECT_EQ(ElementToLine(l, 1), 3);
  EXPECT_EQ(ElementToLine(l, 2), 9);
  EXPECT_EQ(ElementToLine(l, 3), 12);  // no such element: the line count

  std::unique_ptr<CIdPath> quantity(BuildLinePath(l, 8));
  EXPECT_EQ(Values(quantity.get()), (std::vector<std::int32_t>{111, 110, 100}));
  std::unique_ptr<CIdPath> number(BuildLinePath(l, 5));
  EXPECT_EQ(Values(number.get()), (std::vector<std::int32_t>{101, 100}));
  std::unique_ptr<CIdPath> root(BuildLinePath(l, 4));
  EXPECT_EQ(Values(root.get()), (std::vector<std::int32_t>{100}));
  // Element lines and the document's nodes stand for the element itself.
  for (int line : {0, 1, 2, 3, 9}) EXPECT_EQ(BuildLinePath(l, line), nullptr) << line;
}

TEST(LayoutLinesTest, DropsAreAllowedOnlyWhereTheNodeKeepsItsParents) {
  const Lines l = Sample();
  struct Case {
    int source, target;
    JXRDrop outcome;
    const char* what;
  };
  const Case cases[] = {
      {0, 3, JXRDrop::kRefused, "the document cannot be dragged"},
      {1, 3, JXRDrop::kRefused, "nor its node"},
      {2, 9, JXRDrop::kRefused, "nor its leaf"},
      {5, 9, JXRDrop::kMoveNode, "a column on the next section's line"},
      {11, 3, JXRDrop::kMoveNode, "a column on the previous section's line"},
      {5, 3, JXRDrop::kRefused, "a column on its own section's line"},
      {5, 11, JXRDrop::kRefused, "a column on a column of another section"},
      {6, 5, JXRDrop::kMoveNode, "a column before its sibling"},
      {5, 7, JXRDrop::kMoveNode, "a column before the sibling table"},
      {8, 5, JXRDrop::kRefused, "a column of the inner table among the outer columns"},
      {5, 5, JXRDrop::kStays, "on itself"},
      {5, 6, JXRDrop::kStays, "on the line after it"},
      {5, -1, JXRDrop::kStays, "on no line"},
      {3, 4, JXRDrop::kStays, "a section on the line right after it"},
      {3, 9, JXRDrop::kMoveElement, "a section on the next section"},
      {9, 3, JXRDrop::kMoveElement, "a section on the previous section"},
      {3, 0, JXRDrop::kRefused, "a section on the document"},
      {3, 11, JXRDrop::kRefused, "a section on a column"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DropOutcome(l, c.source, c.target), c.outcome) << c.what;
  }
  // The range is checked before the line is read; both -1 and 12, the line count, would make at()
  // throw.
  EXPECT_FALSE(CanDragLine(l, -1));
  EXPECT_FALSE(CanDragLine(l, 12));
}

TEST(LayoutLinesTest, RemovingALineTakesItsNodesAndTheParentsLeftEmpty) {
  {
    Lines l = Sample();
    RemoveEntryLines(l, 8);  // the only column of Lines: the table goes too
    EXPECT_EQ(l.Ids(), (std::vector<std::int32_t>{JXR_DOCUMENT_ID, -10001, -10002, 100, 100, 101,
                                                  102, 200, 200, 201}));
  }
  {
    Lines l = Sample();
    RemoveEntryLines(l, 11);  // the last line: its table goes, the section stays
    EXPECT_EQ(l.Ids().size(), 10u);
    EXPECT_EQ(l.lines.back().kind, JXR_KIND_SECTION);
  }
  {
    Lines l = Sample();
    RemoveEntryLines(l, 5);  // one of several columns: the table stays
    EXPECT_EQ(l.Ids(), (std::vector<std::int32_t>{JXR_DOCUMENT_ID, -10001, -10002, 100, 100, 102,
                                                  110, 111, 200, 200, 201}));
  }
  {
    Lines l = Sample();
    RemoveEntryLines(l, 3);  // a section with all its lines, not the next section
    EXPECT_EQ(l.Ids(), (std::vector<std::int32_t>{JXR_DOCUMENT_ID, -10001, -10002, 200, 200, 201}));
  }
  {
    Lines l = Sample();
    RemoveEntryLines(l, 7);  // a table with its column
    EXPECT_EQ(l.Ids(), (std::vector<std::int32_t>{JXR_DOCUMENT_ID, -10001, -10002, 100, 100, 101,
                                                  102, 200, 200, 201}));
    RemoveEntryLines(l, 42);  // past the end: nothing
    EXPECT_EQ(l.Ids().size(), 10u);
  }
}

class LayoutLinesTemplateTest : public TemplateTest {};

TEST_F(LayoutLinesTemplateTest, APictureSectionCanGoButNotTheNodesInIt) {
  // The template gets its elements in the same order as the lines added below: document, Diagrams,
  // Orders. Element indexes worked out from the lines then match the template's.
  model_.pictureNodes = true;
  t_->AddDocumentElement();
  Section(JXR_PICTURE_ID, "Diagrams");
  Section(100, "Orders");
  Lines l;
  l.Add(JXR_KIND_DOCUMENT, 1, JXR_DOCUMENT_ID);
  l.Add(JXR_KIND_DOC_LEAF, 2, -10002);
  l.Add(JXR_KIND_SECTION, 1, JXR_PICTURE_ID);
  l.Add(JXR_KIND_TABLE, 2, JXR_PICTURE_ID);
  l.Add(JXR_KIND_COLUMN, 3, 1001);
  l.Add(JXR_KIND_SECTION, 1, 100);
  l.Add(JXR_KIND_TABLE, 2, 100);
  l.Add(JXR_KIND_COLUMN, 3, 101);
  const std::vector<std::pair<int, bool>> expected = {{0, false}, {1, false}, {2, true}, {3, false},
                                                      {4, false}, {5, true},  {6, true}, {7, true}};
  for (auto [line, deletable] : expected) EXPECT_EQ(CanDeleteLine(l, line), deletable) << line;
}

TEST(LayoutLinesTest, ItemsStartAsLeafNodeOrSpecialNode) {
  FakeProperty leaf(Leaf("Number", 101));
  FakeProperty table(Table("Lines", 110, false, {Leaf("Quantity", 111)}));
  FakeProperty special(Special("Diagram", 120, false, {Leaf("Shape", 121)}));
  EXPECT_EQ(InitialItemState(leaf), 1);
  // 20 is 0x14 and 24 is 0x18, so a node has bit 0x10 from the start. Expanding it adds only 0x20
  // in effect: 0x14 becomes 0x34 and 0x18 becomes 0x38.
  EXPECT_EQ(InitialItemState(table), 20);
  EXPECT_EQ(InitialItemState(special), 24);
  // Expanded: the 0x30 bits join the state.
  EXPECT_EQ(JXR_ITEM_NODE | JXR_ITEM_EXPANDED, 0x34);
  EXPECT_EQ(JXR_ITEM_SPECIAL | JXR_ITEM_EXPANDED, 0x38);
}

}  // namespace
