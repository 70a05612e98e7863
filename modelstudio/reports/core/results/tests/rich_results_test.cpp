// The result builders on the rich sample model, every property ticked, in
// each activity order and output type: the tables hold a row per shown
// activity, nested tables where the model has such data, and the data
// usage of an entry without activity.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/reports/core/data_usage/tests/usage_fixture.h"
#include "modelstudio/reports/core/results/activity_results.h"
#include "modelstudio/reports/core/results/arrow_relations.h"
#include "modelstudio/reports/core/results/usage_results.h"
#include "procdata/core/model_open.h"
#include "samples/sample_model.h"

namespace pm::test {

namespace fs = std::filesystem;

class RichResultsTest : public UsageModelTest {
 protected:
  void SetUp() override {
    const fs::path dir = fs::path(testing::TempDir()) / "results_rich";
    fs::create_directories(dir);
    std::string path = (dir / "rich.xv1").string();
    ASSERT_TRUE(pm::samples::WriteRichSampleModel(path));
    rich_ = pm::procdata::LoadModelFile(path.data(), kOpenByProgram);
    ASSERT_NE(rich_, nullptr);
    rich_->next = gp_modelhead;
    gp_modelhead = rich_;
    MakeCurrent(rich_, 1);
  }
  ~RichResultsTest() override { g_report_output_type = 0; }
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
      SCOPED_TRACE(order * 10 + output);
      EXPECT_GT(r->GetRowCount(), 3);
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
  for (int id : {1401, 1408, 1402, 1403, 1404, 1406, 1405, 1407}) Node("Leaf", id, root);
  pm::reports::Results u = pm::reports::build_data_usage_results(root);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->GetColumnCount(), 8);
  bool noActivity = false;
  for (int i = 0; i < u->GetRowCount(); ++i) {
    const CReportResultCell* name = u->GetRow(i)->GetCell(0);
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
  for (int i = 0; i < rich_->icomslots; ++i)
    if (!relations[i]->sources.empty() && !relations[i]->destinations.empty()) ++withEnds;
  EXPECT_GT(withEnds, 3);
  destroy_arrow_relations_array(relations, rich_->icomslots);
}

}  // namespace pm::test
