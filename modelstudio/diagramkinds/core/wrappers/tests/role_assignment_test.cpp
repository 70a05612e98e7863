// The Roles page's grid on a fake grid: the column widths, the role group
// rows in name order with the activity's roles, and the store of plain
// memberships only.
#include "modelstudio/diagramkinds/core/wrappers/role_assignment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "modelstudio/diagramkinds/core/tests/chart_models.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
#include "modelstudio/propframework/core/tests/activity_fixture.h"

namespace {

using pm::diagramkinds::RoleGrid;

// Checks the Roles page's grid functions on a grid kept in memory. FakeGrid stores cells by row
// and column, so a test can read what SetUpRoleColumns and FillRoleGrid wrote and edit an
// attribute before StoreRoleGrid reads it back. Row 0 holds the headings and the group rows start
// at 1. The fixture supplies a chart model with two role groups, two plain memberships and one
// tied to a resource.
class FakeGrid : public RoleGrid {
 public:
  struct Cell {
    UINT control = 0;
    std::string value;
    long attribute = -1;
  };
  int GetRowCount() override { return rows; }
  void SetRowCount(int r) override { rows = r; }
  void SetColCount(int c) override { cols = c; }
  void SetCell(int row, int col, UINT control, const std::string& value, long attr) override {
    cells[{row, col}] = Cell{control, value, attr};
  }
  long GetCellAttribute(int row, int col) override {
    const auto it = cells.find({row, col});
    // A cell that was never written answers -1, the same as a cell without a role.
    return it == cells.end() ? -1 : it->second.attribute;
  }
  int GetClientWidth() override { return width; }
  void SetColWidth(int col, int w) override { widths[col] = w; }

  // Creates an empty cell when there is none, so reading an unwritten cell yields "" and -1.
  Cell& At(int row, int col) { return cells[{row, col}]; }

  int rows = -1, cols = -1, width = 400;
  std::map<std::pair<int, int>, Cell> cells;
  std::map<int, int> widths;
};

class RoleAssignmentTest : public pm::test::ActivityWrapperTest {
 protected:
  RoleAssignmentTest() {
    chart = std::make_unique<pm::test::ChartModel>(kMethIdef0);
    cm = chart->m;
    chart->Dictionary(2, 3);
    // Group 0 "Sales", group 1 "accounts": the lower-case one sorts first.
    chart->Dict()->GetRoleTypeList()->GetItemAt(0)->SetName("Sales");
    chart->Dict()->GetRoleTypeList()->GetItemAt(1)->SetName("accounts");
    sales0 = chart->Assoc(0, 0);
    accounts1 = chart->Assoc(1, 1);
    // Role 2 joins group 1 only together with resource 0, so the group has no plain membership for
    // it.
    withResource = chart->Assoc(2, 1, 0);
    act = chart->Act("Sell");
    box = chart->Box(0, act);
  }
  std::vector<long> Roles() const {
    std::vector<long> out;
    const sActiv& a = cm->acts[act];
    for (int i = 0; i < a.nextra; ++i) out.push_back(a.extra[i]);
    return out;
  }

  std::unique_ptr<pm::test::ChartModel> chart;
  sModel* cm = nullptr;
  long sales0 = -1, accounts1 = -1, withResource = -1;
  int act = -1, box = -1;
  FakeGrid grid;
};

TEST_F(RoleAssignmentTest, ColumnsShareTheClientWidthByTheSetting) {
  pm::diagramkinds::SetUpRoleColumns(grid, 300);
  EXPECT_EQ(grid.rows, 0);
  EXPECT_EQ(grid.cols, 1);
  // The setting counts in thousandths: 300 gives column 0 about three tenths of the 400 pixels.
  // The two widths add up to 399.
  EXPECT_EQ(grid.widths, (std::map<int, int>{{0, 119}, {1, 280}}));
  EXPECT_EQ(grid.At(0, 0).value, "Role Group");
  EXPECT_EQ(grid.At(0, 1).value, "Role");
}

TEST_F(RoleAssignmentTest, RowsFollowGroupNamesWithoutCaseAndShowTheActivitysRole) {
  pm::diagramkinds::AddActRrgassoc(cm, act, sales0);
  IDEF0ActivityPSWrapper wrapper(nullptr, box, cm, &cm->dgrs[0]);
  pm::diagramkinds::SetUpRoleColumns(grid, 500);
  pm::diagramkinds::FillRoleGrid(grid, &wrapper);
  ASSERT_EQ(grid.rows, 2);
  EXPECT_EQ(grid.At(1, 0).value, "accounts");
  // Column 0 carries the group's index, not its row: "accounts" is group 1 and "Sales" in row 2 is
  // group 0. Column 1 carries the role's index.
  EXPECT_EQ(grid.At(1, 0).attribute, 1);
  EXPECT_EQ(grid.At(1, 1).value, "");
  EXPECT_EQ(grid.At(1, 1).attribute, -1);
  EXPECT_EQ(grid.At(1, 1).control, 14341u);
  EXPECT_EQ(grid.At(2, 0).value, "Sales");
  EXPECT_EQ(grid.At(2, 1).value, "R0");
  EXPECT_EQ(grid.At(2, 1).attribute, 0);
}

TEST_F(RoleAssignmentTest, StoreKeepsPlainMembershipsAndAClearedCellRemovesTheRole) {
  pm::diagramkinds::AddActRrgassoc(cm, act, sales0);
  IDEF0ActivityPSWrapper wrapper(nullptr, box, cm, &cm->dgrs[0]);
  pm::diagramkinds::SetUpRoleColumns(grid, 500);
  pm::diagramkinds::FillRoleGrid(grid, &wrapper);
  // Row 1 (accounts): role 2 is there only with a resource; row 2 cleared.
  grid.At(1, 1).attribute = 2;
  grid.At(2, 1).attribute = -1;
  EXPECT_TRUE(pm::diagramkinds::StoreRoleGrid(grid, &wrapper));
  // Row 1 finds no plain membership for role 2 and adds nothing, while the cleared row 2 drops
  // sales0. The store still answers TRUE.
  EXPECT_TRUE(Roles().empty());
  // Row 2 is still cleared from the step before, so accounts1 is the one role expected.
  grid.At(1, 1).attribute = 1;
  EXPECT_TRUE(pm::diagramkinds::StoreRoleGrid(grid, &wrapper));
  EXPECT_EQ(Roles(), (std::vector<long>{accounts1}));
}

}  // namespace
