/*
 * Checks the container a report run fills and the static helpers its targets apply to that data,
 * with fake record sets and small query trees as input. The container takes over what is added to
 * it, which the counting types prove through counters that outlive it. Sections and titles are
 * added in separate calls and have to keep the same positions. The helper tests compare widths,
 * column numbers and texts with expected values.
 */
#include "reports/rptdesigner/core/run_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "reports/rptdesigner/core/gen_target.h"
#include "reports/rptdesigner/testing/fake_model.h"

namespace {

using namespace pm::rptdesigner::testing;

// A picture whose destruction is counted.
struct CountedPicture : SConcretePicture {
  explicit CountedPicture(int* deaths) : deaths_(deaths) {}
  ~CountedPicture() override { ++*deaths_; }
  int* deaths_;
};

// A record set whose destruction is counted.
struct CountedSet : FakeRecordSet {
  explicit CountedSet(int* deaths) : FakeRecordSet({}, {}), deaths_(deaths) {}
  ~CountedSet() override { ++*deaths_; }
  int* deaths_;
};

// An empty section brings its own empty title, while the record set and the picture list are each
// followed by an AddTitle; this is how three sections end up with three titles from two AddTitle
// calls. The inner scope destroys the data so that the counters can be read afterwards.
TEST(RunDataTest, SectionsAndTitlesStayInStepAndTheDataOwnsThePayloads) {
  int sets = 0;
  int pictures = 0;
  {
    CGenData data("Report");
    EXPECT_EQ(data.GetName(), "Report");
    data.AddEmptySection();
    data.AddRecordSet(new CountedSet(&sets));
    data.AddTitle("2. 'Activities' section");
    auto* list = new SPictureList;
    list->nCount = 3;
    list->ppPictures = new SDiagramPicture*[3];
    list->ppPictures[0] = new SDiagramPicture;
    list->ppPictures[0]->pPicture = new CountedPicture(&pictures);
    list->ppPictures[1] = nullptr;  // passed over
    list->ppPictures[2] = new SDiagramPicture;
    list->ppPictures[2]->pPicture = new CountedPicture(&pictures);
    data.AddPictures(list);
    data.AddTitle("3. 'Diagrams' section");

    ASSERT_EQ(data.GetSectionCount(), 3);
    ASSERT_EQ(data.GetTitleCount(), 3);
    EXPECT_EQ(data.GetSectionKind(0), JXR_SECTION_EMPTY);
    EXPECT_EQ(data.GetTitle(0), "");
    EXPECT_EQ(data.GetSectionKind(1), JXR_SECTION_RECORDSET);
    EXPECT_NE(data.GetRecordSet(1), nullptr);
    EXPECT_EQ(data.GetSectionKind(2), JXR_SECTION_PICTURES);
    EXPECT_EQ(data.GetPictures(2), list);
    EXPECT_EQ(data.GetTitle(1), "2. 'Activities' section");
  }
  EXPECT_EQ(sets, 1);
  EXPECT_EQ(pictures, 2);
}

// Titles are added without sections here, as GetFileTitle works from the title alone. In the first
// case three blanks, two apostrophes and two periods go, which leaves 12ArrowNamestable.
TEST(RunDataTest, FileTitlesLoseBlanksApostrophesPeriodsAndWhatNoFileNameHolds) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12. 'Arrow Names.' table", "12ArrowNamestable"},
      {"1. 'Activities' section", "1Activitiessection"},
      {"3. 'a/b' section", "3absection"},
      {"4. 'c\\d\te\x01' section", "4cdesection"},
      {"5. 'Zo\xe9' section", "5Zo\xe9section"},  // other bytes are kept
      {"", ""},
  };
  CGenData data("R");
  for (const auto& c : cases) data.AddTitle(c.first);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    EXPECT_EQ(data.GetFileTitle(static_cast<int>(i)), cases[i].second);
  }
}

TEST(RunDataTest, BlankTextsAndCharacterReplacement) {
  EXPECT_TRUE(CGenTarget::IsBlank("   \t"));
  EXPECT_TRUE(CGenTarget::IsBlank(""));
  EXPECT_TRUE(CGenTarget::IsBlank("\r\n\v\f"));
  EXPECT_FALSE(CGenTarget::IsBlank(" a "));
  EXPECT_FALSE(CGenTarget::IsBlank("\xa0"));

  CString s = "a.b.c";
  CGenTarget::ReplaceChar(s, '.', '_');
  EXPECT_EQ(s, "a_b_c");
  // Replacing a character by itself has to end too; a loop that searched again from the start
  // until none was left would not.
  CGenTarget::ReplaceChar(s, '_', '_');
  EXPECT_EQ(s, "a_b_c");
}

// A set of `plain` text columns and one nested column whose first record
// holds a set of `nestedPlain` columns.
std::unique_ptr<FakeRecordSet> WithNested(int plain, int nestedPlain, bool nullNested = false) {
  // The plain columns get ids 1 to `plain` and the nested one 99. nullNested marks the value null
  // but leaves the nested set in place, so a width that ignored the null flag would come out too
  // large.
  std::vector<int> types(static_cast<std::size_t>(plain), JXR_COLUMN_TEXT);
  std::vector<FakeId> ids;
  for (int i = 0; i < plain; ++i) ids.emplace_back(i + 1);
  types.push_back(JXR_COLUMN_RECORDSET);
  ids.emplace_back(99);
  auto nested = std::make_shared<FakeRecordSet>(
      std::vector<int>(static_cast<std::size_t>(nestedPlain), JXR_COLUMN_TEXT),
      std::vector<FakeId>(static_cast<std::size_t>(nestedPlain), FakeId(50)));
  auto set = std::make_unique<FakeRecordSet>(types, ids);
  std::vector<FakeValue> row(static_cast<std::size_t>(plain));
  FakeValue n;
  n.type = JXR_COLUMN_RECORDSET;
  n.nested = nested;
  n.null = nullNested;
  row.push_back(n);
  set->AddRow(row);
  return set;
}

// A nested set counts one column more than it has: 3 plain against 2 + 1 gives 3, 3 against 4 + 1
// gives 5. A null nested value adds nothing, and a set without records has just its plain columns,
// here 1.
TEST(RunDataTest, HierarchyWidthIsTheWidestOfThePlainColumnsAndTheFirstRecordsNestedSets) {
  EXPECT_EQ(CGenTarget::GetHierarchyWidth(WithNested(3, 2).get()), 3);
  EXPECT_EQ(CGenTarget::GetHierarchyWidth(WithNested(3, 4).get()), 5);
  EXPECT_EQ(CGenTarget::GetHierarchyWidth(WithNested(3, 4, true).get()), 3);
  FakeRecordSet empty({JXR_COLUMN_TEXT, JXR_COLUMN_RECORDSET}, {FakeId(1), FakeId(2)});
  EXPECT_EQ(CGenTarget::GetHierarchyWidth(&empty), 1);
}

// A query node with the children given (name, id, included, leaf).
struct ChildSpec {
  std::string name;
  std::int32_t id;
  int included;
  bool leaf;
};
std::unique_ptr<CQueryTree> Node(const std::vector<ChildSpec>& children) {
  auto tree = std::make_unique<CQueryTree>();
  FakeId rootId(1);
  CQueryNode* root = tree->AddNode(CQueryInfo("Root", &rootId, nullptr));
  for (const auto& c : children) {
    FakeId id(c.id);
    CQueryNode* n = tree->AddNode(CQueryInfo(c.name, &id, nullptr, c.included), root);
    if (!c.leaf) {
      // Ten times the child's id, such as 200 for 20, matches no column of the set used below, so
      // the inner node cannot be the one that is found.
      FakeId inner(c.id * 10);
      tree->AddNode(CQueryInfo("inner", &inner, nullptr), n);
    }
  }
  return tree;
}

TEST(RunDataTest, NameColumnPrefersTheIncludedNameLeafThenTheLeavesAfterIt) {
  // Ids 20, 30 and 10 are columns 0, 1 and 2. In the second case Name 77 has no column, Table is
  // skipped because it has a child, although its id 20 would match, and Note 20 gives 0; Cost,
  // which stands before Name, is not used.
  FakeRecordSet set({JXR_COLUMN_TEXT, JXR_COLUMN_TEXT, JXR_COLUMN_TEXT},
                    {FakeId(20), FakeId(30), FakeId(10)});
  struct Case {
    const char* what;
    std::vector<ChildSpec> children;
    int column;
  };
  const std::vector<Case> cases = {
      {"the included Name leaf",
       {{"Cost", 30, 1, true}, {"Name", 10, 1, true}, {"Note", 20, 1, true}},
       2},
      {"a Name without column: the next leaf after it, not the leaf before",
       {{"Cost", 30, 1, true},
        {"Name", 77, 1, true},
        {"Table", 20, 1, false},
        {"Note", 20, 1, true}},
       0},
      {"an excluded Name does not count: the first leaf",
       {{"Cost", 30, 1, true}, {"Name", 10, 0, true}},
       1},
      {"no Name: the first leaf, then the next",
       {{"Other", 88, 0, true}, {"Note", 20, 1, true}},
       0},
      {"no leaf with a column", {{"Name", 77, 1, true}, {"Other", 88, 1, true}}, -1},
      {"no leaf children", {{"Table", 10, 1, false}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tree = Node(c.children);
    EXPECT_EQ(CGenTarget::FindNameColumn(tree->GetRoot(), &set), c.column);
  }
}

}  // namespace
