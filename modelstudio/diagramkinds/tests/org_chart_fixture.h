#pragma once
// The organization chart pages' test frame: the library started with the
// measuring context, a role dictionary of two role groups, and a chart
// diagram with its workspace; sheets run through the dialog driver.
#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/diagramkinds/core/tests/chart_models.h"
#include "modelstudio/diagramkinds/tests/page_test_helpers.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "uiresources/uiresources.h"

namespace pm::test {

using namespace pm::platform::ui;

// Roles R0-R3 in groups "Sales" (R0, R1, R2 alone and with either resource)
// and "Kitchen" (R3); resources "Res0" and "Res1".
class OrgChartPagesTest : public ::testing::Test {
 protected:
  OrgChartPagesTest() : resources_(GetRC_Handle()) {
    StartChartLibrary();
    model_ = std::make_unique<ChartModel>(kMethOrgChart);
    m = model_->m;
    model_->Dictionary(2, 4, 2);
    model_->Dict()->GetRoleTypeList()->GetItemAt(0)->SetName("Sales");
    model_->Dict()->GetRoleTypeList()->GetItemAt(1)->SetName("Kitchen");
    r0 = model_->Assoc(0, 0);
    r1 = model_->Assoc(1, 0);
    r2 = model_->Assoc(2, 0);
    r2a = model_->Assoc(2, 0, 0);
    r2b = model_->Assoc(2, 0, 1);
    r3 = model_->Assoc(3, 1);
    d = model_->TreeDiagram(-1, kMethOrgChart);
    ww = model_->Ww(d);
    model_->Tree(d)->defboxwdt = 100;
    model_->Tree(d)->numlevels = 99;
    gp_cww = g_cww = ww;
  }
  ~OrgChartPagesTest() override {
    ResetCommonDialogs();
    StopChartLibrary();
  }
  int Run(CXVPropertySheet& sheet, std::function<void(QDialog&)> driver, UINT start = 0) {
    SetDialogDriver(std::move(driver));
    return sheet.RunModal(start);
  }
  // A box of the association under the box `parent` (-1: the top box).
  int AddBox(long parent, long association) {
    return static_cast<int>(COrgChart(ww).AddChildBox(parent, association, 99));
  }
  std::vector<long> Children(int box) const {
    std::vector<long> out;
    COrgChart(ww).GetChildAssociations(box, out);
    return out;
  }
  sNtree* Tree() const { return model_->Tree(d); }
  static CButton& ButtonOf(CWnd& w, int id) { return *static_cast<CButton*>(w.GetDlgItem(id)); }

  CWinApp app_{"Org Chart Pages Test"};
  platform::ScopedResourceHandle resources_;
  platform::ScopedService<platform::ScriptedMessageBox> boxes_;
  std::unique_ptr<ChartModel> model_;
  sModel* m = nullptr;
  int d = -1;
  _sCww* ww = nullptr;
  long r0 = -1, r1 = -1, r2 = -1, r2a = -1, r2b = -1, r3 = -1;
};

}  // namespace pm::test
