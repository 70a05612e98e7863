// The Roles page in an activity's sheet: the role group rows in the grid,
// a role cleared and another chosen as the user does it, and a sheet whose
// page was not edited storing nothing.
#include "modelstudio/diagramkinds/role_assignment_page.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "modelstudio/diagramkinds/core/tests/chart_models.h"
#include "modelstudio/diagramkinds/tests/page_test_helpers.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/propframework/core/methodology_wrappers.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "uiresources/uiresources.h"

namespace pm::test {
namespace {

using namespace pm::platform::ui;

// Groups "Sales" (R0) and "accounts" (R1; R2 only with a resource); the
// activity "Sell" holds R0.
class RolesPageTest : public ::testing::Test {
 protected:
  RolesPageTest() : resources_(GetRC_Handle()) {
    StartChartLibrary();
    chart_ = std::make_unique<ChartModel>(kMethIdef0);
    m = chart_->m;
    chart_->Dictionary(2, 3, 1);
    chart_->Dict()->GetRoleTypeList()->GetItemAt(0)->SetName("Sales");
    chart_->Dict()->GetRoleTypeList()->GetItemAt(1)->SetName("accounts");
    sales0 = chart_->Assoc(0, 0);
    accounts1 = chart_->Assoc(1, 1);
    chart_->Assoc(2, 1, 0);
    act = chart_->Act("Sell");
    box = chart_->Box(0, act);
    chart_->SetRoles(act, {sales0});
    gp_cm = m;
    pm::gridcells::InstallGridCells();
  }
  ~RolesPageTest() override {
    SetDialogDriver({});
    gp_cm = nullptr;
    pm::gridcells::SetCellControlFactory({});
    StopChartLibrary();
  }
  std::vector<long> Roles() const {
    std::vector<long> out;
    for (int i = 0; i < m->acts[act].nextra; ++i) out.push_back(m->acts[act].extra[i]);
    return out;
  }
  // Runs the sheet with the page; `drive` works the grid and presses OK.
  int Run(const std::function<void(QDialog&, CRoleTypeCore&)>& drive) {
    IDEF0ActivityPSWrapper wrapper(nullptr, box, m, &m->dgrs[0]);
    CRoleAssignmentPropPage page;
    CXVPropertySheet sheet(&wrapper, 14134, 33000);
    sheet.AddObjectPage(&page);
    SetDialogDriver([&](QDialog& d) {
      ASSERT_NE(page.Grid().GetCore(), nullptr);
      drive(d, *page.Grid().GetCore());
      EXPECT_EQ(page.IsModified(), modifiedExpected);
      sheet.PressButton(PSBTN_OK);
    });
    return sheet.RunModal(0);
  }

  CWinApp app_{"Roles Page Test"};
  platform::ScopedResourceHandle resources_;
  platform::ScopedService<platform::ScriptedMessageBox> boxes_;
  std::unique_ptr<ChartModel> chart_;
  sModel* m = nullptr;
  long sales0 = -1, accounts1 = -1;
  int act = -1, box = -1;
  BOOL modifiedExpected = TRUE;
};

TEST_F(RolesPageTest, ClearingOneRoleAndChoosingAnotherStoresTheChoice) {
  const int result = Run([&](QDialog& d, CRoleTypeCore& core) {
    ASSERT_EQ(core.GetRowCount(), 2u);
    EXPECT_EQ(core.GetValueRowCol(0, 0), "Role Group");
    EXPECT_EQ(core.GetValueRowCol(0, 1), "Role");
    EXPECT_EQ(core.GetValueRowCol(1, 0), "accounts") << "names in order, case aside";
    EXPECT_EQ(core.GetValueRowCol(1, 1), "");
    EXPECT_EQ(core.GetValueRowCol(2, 0), "Sales");
    EXPECT_EQ(core.GetValueRowCol(2, 1), "R0");
    GrabDialog(d, "roles_page.png");
    CGXGridDriver drive(core);
    ASSERT_TRUE(drive.Activate(2, 1));
    ASSERT_TRUE(drive.Delete());
    ASSERT_TRUE(drive.Activate(1, 1));
    ASSERT_TRUE(drive.ChooseLine(0));
    EXPECT_EQ(core.GetValueRowCol(1, 1), "R1") << "only the plain members of the group";
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(Roles(), (std::vector<long>{accounts1}));
}

TEST_F(RolesPageTest, AnUneditedPageStoresNothing) {
  modifiedExpected = FALSE;
  // A role of a group that is not a plain membership stays as it is, since
  // the page is never stored.
  farzfree(m->acts[act].extra);
  chart_->SetRoles(act, {sales0, 99});
  EXPECT_EQ(Run([](QDialog&, CRoleTypeCore&) {}), IDOK);
  EXPECT_EQ(Roles(), (std::vector<long>{sales0, 99}));
}

}  // namespace
}  // namespace pm::test
