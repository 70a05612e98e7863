// The result builders on the rich sample model, every property ticked, in
// each activity order and output type: the tables hold a row per shown
// activity, nested tables where the model has such data, and the data
// usage of an entry without activity.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/reports/core/data_usage/tests/usage_fixture.h"
#include "modelstudio/reports/core/designer/designer_launch.h"
#include "modelstudio/reports/core/designer/report_catalogue.h"
#include "modelstudio/reports/core/results/activity_results.h"
#include "modelstudio/reports/core/results/arrow_relations.h"
#include "modelstudio/reports/core/results/report_results.h"
#include "modelstudio/reports/core/results/tests/results_table.h"
#include "modelstudio/reports/core/results/usage_results.h"
#include "procdata/core/model_open.h"
#include "samples/sample_model.h"

namespace pm::test {

namespace fs = std::filesystem;

// Runs the result builders on a full sample model and checks the shape of the tables rather than
// their texts. SetUp writes the sample to a temporary file, loads it and makes it current; the
// tests then build property trees, or take them from the catalogue, and pass them to the builders.
// The output type is global state that the builders read, so it is set before each build and set
// to 0 at the end.
class RichResultsTest : public UsageModelTest {
 protected:
  void SetUp() override {
    const fs::path dir = fs::path(testing::TempDir()) / "results_rich";
    fs::create_directories(dir);
    std::string path = (dir / "rich.xv1").string();
    ASSERT_TRUE(pm::samples::WriteRichSampleModel(path));
    rich_ = pm::procdata::LoadModelFile(path.data(), kOpenByProgram);
    ASSERT_NE(rich_, nullptr);
    // The old head must be linked behind the new model before gp_modelhead moves, or the models
    // already in the list would be lost.
    rich_->next = gp_modelhead;
    gp_modelhead = rich_;
    MakeCurrent(rich_, 1);
  }
  ~RichResultsTest() override { g_report_output_type = 0; }
  // A null parent starts a new tree, and other nodes go to the newest one, so a tree must be
  // finished before the next root. trees_ owns them all, which keeps the returned pointers valid
  // for the whole test.
  CArdelTreeNode* Node(const char* name, int id, CArdelTreeNode* parent) {
    if (!parent) trees_.push_back(std::make_unique<CArdelTree>());
    return trees_.back()->AddNode(STreeNodeInfo(name, id, 0, 1), parent);
  }
  sModel* rich_ = nullptr;
  std::vector<std::unique_ptr<CArdelTree>> trees_;
};

TEST_F(RichResultsTest, EveryPropertyInEveryOrderAndOutputType) {
  for (int order : {10002, 10003, 10004}) {
    for (int output : {1, 2, 3}) {
      g_report_output_type = output;
      CArdelTreeNode* root = Node("Activity", 51, nullptr);
      CArdelTreeNode* sort = Node("Sort Order", 10001, root);
      Node("Order", order, sort);
      for (int id :
           {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 127, 128, 129, 130, 132, 133})
        Node("Leaf", id, root);
      // Each arrow group is followed by the ids of its name and definition: 112 has 113 and 114.
      for (int group : {112, 115, 118, 121, 124}) {
        CArdelTreeNode* g = Node("Arrows", group, root);
        Node("Name", group + 1, g);
        Node("Definition", group + 2, g);
      }
      CArdelTreeNode* centres = Node("Cost Center", 131, root);
      for (int id : {501, 502, 503}) Node("Leaf", id, centres);
      CArdelTreeNode* usage = Node("Data Usage", 64, root);
      for (int id : {1404, 1405, 1406, 1407}) Node("Leaf", id, usage);
      CArdelTreeNode* roles = Node("Role", 70, root);
      for (int id : {1701, 1702, 1703, 1704, 1705, 1706}) Node("Leaf", id, roles);
      pm::reports::Results r = pm::reports::build_activity_results(root, -1);
      ASSERT_TRUE(r);
      // Packs both loop values into one number: 100023 is order 10002 with output type 3.
      SCOPED_TRACE(order * 10 + output);
      EXPECT_GT(r->GetRowCount(), 3);
      // Counted over the whole result, since a single activity may have no nested data at all.
      int nested = 0;
      for (int i = 0; i < r->GetRowCount(); ++i) {
        const CReportResultRow* row = r->GetRow(i);
        ASSERT_NE(row->GetCell(0), nullptr);
        EXPECT_NE(row->GetCell(0)->GetText(), nullptr);
        for (int c = 0; c < row->GetCellCount(); ++c)
          if (row->GetCell(c)->GetSet()) ++nested;
      }
      EXPECT_GT(nested, 0);
    }
  }
  // Data usage with every key: an entry without activity.
  g_report_output_type = 1;
  CArdelTreeNode* root = Node("Data Usage", 64, nullptr);
  // Columns follow the order of the nodes, so the name (1401) is cell 0 and the number (1408) is
  // cell 1 below.
  for (int id : {1401, 1408, 1402, 1403, 1404, 1406, 1405, 1407}) Node("Leaf", id, root);
  pm::reports::Results u = pm::reports::build_data_usage_results(root);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->GetColumnCount(), 8);
  bool noActivity = false;
  for (int i = 0; i < u->GetRowCount(); ++i) {
    const CReportResultCell* name = u->GetRow(i)->GetCell(0);
    // The text may be null, as a key that repeats the row above can be left blank.
    if (name && name->GetText() && std::string(name->GetText()) == "{ NO ACTIVITY }") {
      noActivity = true;
      const CReportResultCell* number = u->GetRow(i)->GetCell(1);
      EXPECT_TRUE(!number->GetText() || !*number->GetText());
    }
  }
  EXPECT_TRUE(noActivity);
  // Arrow relations: one record per arrow slot, and arrows with ends.
  sArrowRelations** relations = collect_arrow_relations(rich_, -1);
  ASSERT_NE(relations, nullptr);
  int withEnds = 0;
  // Reads a record for each slot, used or not, and counts the arrows that have both a source and a
  // destination.
  for (int i = 0; i < rich_->icomslots; ++i)
    if (!relations[i]->sources.empty() && !relations[i]->destinations.empty()) ++withEnds;
  EXPECT_GT(withEnds, 3);
  // The array does not carry its length, so it needs the same slot count as the loop above.
  destroy_arrow_relations_array(relations, rich_->icomslots);
}

namespace {
// Lives outside the test because the callback is a plain function pointer, and a lambda that
// captures a local cannot become one.
int g_output = 1;
// Ticks the node and everything below it, whatever the catalogue ticks by default.
void TickAll(CArdelTreeNode* node) {
  node->GetData().SetSelected(1);
  for (std::size_t i = 0; i < node->GetChildCount(); ++i) TickAll(node->GetChild(i));
}
// Counts nested sets at every depth: a set that holds one further set gives 2. A null result gives
// 0. The walk visits each cell of each nested set.
int CountNested(const CReportResultSet* r) {
  int n = 0;
  for (int i = 0; r && i < r->GetRowCount(); ++i)
    for (int c = 0; c < r->GetRow(i)->GetCellCount(); ++c)
      if (const CReportResultSet* set = r->GetRow(i)->GetCell(c)->GetSet())
        n += 1 + CountNested(set);
  return n;
}
}  // namespace

// Every object type of the catalogue through the designer's callback, with
// every property of its catalogue tree ticked, in the three output types.
TEST_F(RichResultsTest, EveryCatalogueTypeThroughTheResultsCallback) {
  int (*kept)() = g_jxr_output_type;
  // The builders called through build_report_results get the output type from this callback, so
  // the test changes g_output and not g_report_output_type.
  g_jxr_output_type = [] { return g_output; };
  std::map<int, int> rows;
  for (int output : {1, 2, 3}) {
    g_output = output;
    for (int type : {51, 52, 55, 56, 57, 58, 59, 61, 62, 63, 64, 65, 66, 67, 68, 69}) {
      SCOPED_TRACE(type * 10 + output);
      std::unique_ptr<CArdelTree> tree(pm::reports::build_report_tree(type));
      ASSERT_TRUE(tree && tree->GetRoot());
      TickAll(tree->GetRoot());
      // The caller owns both the tree and the result, hence the two unique_ptr.
      std::unique_ptr<CReportResultSet> r(pm::reports::build_report_results(tree->GetRoot()));
      ASSERT_TRUE(r);
      EXPECT_GT(r->GetColumnCount(), 0);
      // Each row needs one cell per column, because readers address cells by column index.
      for (int i = 0; i < r->GetRowCount(); ++i)
        EXPECT_EQ(r->GetRow(i)->GetCellCount(), r->GetColumnCount());
      // Only output type 1 counts here: TEXT can add rows of empty cells, which would hide a type
      // without objects.
      if (output == 1) rows[type] = r->GetRowCount();
      (void)CountNested(r.get());
    }
  }
  g_jxr_output_type = kept;
  // The sample has objects of every type; the model gives a property row
  // per property.
  for (const auto& [type, n] : rows) EXPECT_GT(n, 0) << type;
  // Type 62 is the model, whose row count depends on the properties in its catalogue tree and not
  // on the number of objects.
  EXPECT_EQ(rows[62], 12);
}

}  // namespace pm::test
