// The swim lane diagram wizard on a swim lane model: what its first page
// offers, the diagram that storing the lanes creates, and the wrapper's
// refusals.
#include "modelstudio/diagramkinds/new_swim_lane_wizard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "modelstudio/arrows/core/tests/lane_fixture.h"
#include "modelstudio/diagramkinds/core/wrappers/candidate_tree.h"
#include "modelstudio/diagramkinds/core/wrappers/new_swim_lane_wrapper.h"
#include "modelstudio/diagramkinds/diagramkinds_install.h"
#include "modelstudio/diagramkinds/tests/page_test_helpers.h"
#include "modelstudio/diagramkinds/tests/request_window.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "uiresources/uiresources.h"

namespace pm::test {

using namespace pm::platform::ui;
namespace {

using Type = CNewSwimLaneDgmTypeWizPage;

class SwimWizardTest : public LaneTest {
 protected:
  SwimWizardTest() : resources_(GetRC_Handle()) {
    _rcInst = GetRC_Handle();
    arrows::FillLaneHooks();
    diagramkinds::InstallCandidateTree();
    ww = Open(m, d);
    gp_cm = m;
    gp_cww = g_cww = ww;
    RequestWindow::Width() = 520;
    RequestWindow::Height() = 650;
  }
  ~SwimWizardTest() override {
    diagramkinds::SetCandidateTreeHost(nullptr);
    ResetCommonDialogs();
  }
  int Run(CXVPropertySheet& sheet, std::function<void(QDialog&)> driver) {
    SetDialogDriver(std::move(driver));
    return sheet.RunModal(0);
  }
  // The diagrams made since the test began.
  std::vector<int> Made() const {
    std::vector<int> out;
    for (int i = d + 1; i < m->dgrslots; ++i)
      if (DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].meth == kMethSwimLane) out.push_back(i);
    return out;
  }
  // Counts the separators among the page's horizontal segments; in these tests three roles give
  // three of them. A diagram without a page counts as 0.
  int LaneCount(int diagram) const {
    int n = 0;
    const sPage* p = m->dgrs[diagram].page;
    for (int k = 0; p && k < p->nhsegs; ++k) n += pm::arrows::IsSeparator(p->hsegs[k]) ? 1 : 0;
    return n;
  }
  CButton& ButtonOf(CWnd& w, int id) { return *static_cast<CButton*>(w.GetDlgItem(id)); }

  CWinApp app_{"Swim Wizard Test"};
  platform::ScopedResourceHandle resources_;
  platform::ScopedService<platform::ScriptedMessageBox> boxes_;
  RequestWindow window_;
  _sCww* ww = nullptr;
};

TEST_F(SwimWizardTest, RoleGroupsOnlyAndNoFlowDiagramsLockTheChoicesAndNameTheDiagram) {
  // Gives the model a role group with three roles, and no text list UDP or flow diagram is added.
  // With one possible basis and nothing to copy, the first page has no choice left to offer.
  RoleLanes(3);
  CNewSwimLaneDgmWrapper wrapper(nullptr, 14235, m, ww);
  CNewSwimLaneDgmTypeWizPage type;
  CSwimSelectionWizPage lanes;
  CXVWizardSheet sheet(&wrapper, 14128, 44000, nullptr, 0);
  sheet.AddObjectPage(&type);
  sheet.AddObjectPage(&lanes);
  struct Seen {
    bool roleGroup, udp, yes, no, sources;
    UINT roleChecked, noChecked;
  } seen{};
  // Stays -1 if the driver never reaches the lane page, which keeps that apart from a page with no
  // lane checked.
  int checkedLanes = -1;
  Run(sheet, [&](QDialog& dlg) {
    // The values are matched to the members of Seen by position, so the order here has to follow
    // the declaration. They are taken before Next, while the first page is showing.
    seen = {type.GetDlgItem(Type::IDC_ROLE_GROUP)->IsWindowEnabled() != FALSE,
            type.GetDlgItem(Type::IDC_UDP)->IsWindowEnabled() != FALSE,
            type.GetDlgItem(Type::IDC_YES)->IsWindowEnabled() != FALSE,
            type.GetDlgItem(Type::IDC_NO)->IsWindowEnabled() != FALSE,
            type.Sources().IsWindowEnabled() != FALSE,
            type.IsDlgButtonChecked(Type::IDC_ROLE_GROUP),
            type.IsDlgButtonChecked(Type::IDC_NO)};
    GrabDialog(dlg, "swim_lane_wizard.png");
    ButtonOf(sheet, ID_WIZNEXT).Click();
    checkedLanes = 0;
    for (int i = 0; i < lanes.Tree().GetCount(); ++i) checkedLanes += lanes.GetCellState(i, 0) == 1;
    ButtonOf(sheet, ID_WIZFINISH).Click();
  });
  EXPECT_FALSE(seen.roleGroup);
  EXPECT_FALSE(seen.udp);
  EXPECT_FALSE(seen.yes);
  EXPECT_FALSE(seen.no);
  EXPECT_FALSE(seen.sources);
  EXPECT_EQ(seen.roleChecked, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(seen.noChecked, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(checkedLanes, 3) << "the wizard offers every role as a lane";
  const std::vector<int> made = Made();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_STREQ(m->dgrs[made[0]].title, "Staff") << "named after the role group";
  // 2 marks lanes taken from a role group; the UDP test below expects 1.
  EXPECT_EQ(m->dgrs[made[0]].page->lanes_by_udf, 2);
  EXPECT_EQ(LaneCount(made[0]), 3);
  ASSERT_EQ(window_.Seen().size(), 1u);
  EXPECT_EQ(window_.Seen()[0].copy, -1) << "the new diagram starts empty";
  EXPECT_EQ(window_.Seen()[0].boxes, 0);
  EXPECT_EQ(window_.Seen()[0].extype, kMethSwimLane);
  EXPECT_TRUE(RequestIdle());
  EXPECT_EQ(g_newdiagtype, -1);

  // The diagram comes into being once per wizard run.
  std::vector<sSwimDispOption> more{{0, 0}};
  // The return value proves little here, as the failed opening below also gives 0. What shows that
  // the second call made nothing are the unchanged counts of diagrams and requests.
  EXPECT_EQ(wrapper.SetLaneList(more, 1), 0);
  EXPECT_EQ(Made().size(), 1u);
  EXPECT_EQ(window_.Seen().size(), 1u);
}

// Finish on the first step makes the diagram with every lane the lane page
// offers, as if that page had been shown: the sheet stores only shown pages.
TEST_F(SwimWizardTest, FinishOnTheFirstStepMakesTheDiagramWithEveryLane) {
  RoleLanes(3);
  CNewSwimLaneDgmWrapper wrapper(nullptr, 14235, m, ww);
  CNewSwimLaneDgmTypeWizPage type;
  CSwimSelectionWizPage lanes;
  CXVWizardSheet sheet(&wrapper, 14128, 44000, nullptr, 0);
  sheet.AddObjectPage(&type);
  sheet.AddObjectPage(&lanes);
  bool closed = false;
  Run(sheet, [&](QDialog& dlg) {
    // The lane page is never shown in this run, so the three lanes expected below cannot come from
    // its check boxes being stored by the sheet.
    ButtonOf(sheet, ID_WIZFINISH).Click();
    closed = !dlg.isVisible();
  });
  EXPECT_TRUE(closed) << "the wizard finished";
  const std::vector<int> made = Made();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_STREQ(m->dgrs[made[0]].title, "Staff");
  EXPECT_EQ(LaneCount(made[0]), 3);
  EXPECT_TRUE(RequestIdle());
}

TEST_F(SwimWizardTest, UdpBasisWithAFlowDiagramToCopy) {
  // A text list UDP with two values and no role group: the basis is fixed, while the flow diagram
  // added below makes copying possible.
  const int udp = TextList({"North", "South"});
  farzfree(m->udfs[udp].name);
  m->udfs[udp].name = procdata::DupText("Region");
  m->udfs[udp].list->n = m->udfs[udp].list->nstr;
  // The index is kept because the request's copy field must name exactly this diagram.
  const int flow = NewDecomposition(m, Activity(m, "Plan"), 0, 0, kMethIdef3);
  CNewSwimLaneDgmWrapper wrapper(nullptr, 14235, m, ww);
  CNewSwimLaneDgmTypeWizPage type;
  CSwimSelectionWizPage lanes;
  CXVWizardSheet sheet(&wrapper, 14128, 44000, nullptr, 0);
  sheet.AddObjectPage(&type);
  sheet.AddObjectPage(&lanes);
  std::vector<std::string> bases;
  bool radios = true;
  Run(sheet, [&](QDialog&) {
    bases = Rows(type.Basis());
    radios = type.GetDlgItem(Type::IDC_UDP)->IsWindowEnabled() != FALSE;
    ButtonOf(sheet, ID_WIZNEXT).Click();
    // The driver only clicks Next and Finish. The copy source, the name and the checked lanes
    // checked below are therefore what the pages set up by themselves.
    ButtonOf(sheet, ID_WIZFINISH).Click();
  });
  EXPECT_EQ(bases, (std::vector<std::string>{"Region"}));
  EXPECT_FALSE(radios) << "no role group to choose instead";
  ASSERT_EQ(window_.Seen().size(), 1u);
  EXPECT_EQ(window_.Seen()[0].copy, flow) << "Yes copies the chosen flow diagram";
  EXPECT_EQ(window_.Seen()[0].name, "Region") << "an empty name takes the UDP's";
  const std::vector<int> made = Made();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(m->dgrs[made[0]].page->lanes_by_udf, 1);
  EXPECT_EQ(m->dgrs[made[0]].page->lane_udf, udp);
  // One lane for each of "North" and "South".
  EXPECT_EQ(LaneCount(made[0]), 2);
}

TEST_F(SwimWizardTest, NeitherRoleGroupNorTextListUdpEndsTheWizardWithTheSwimLaneBasis) {
  // Neither RoleLanes nor TextList has been called, so no basis exists. The answer to the
  // resulting message is scripted before the sheet can ask for it.
  boxes_->Answer(IDOK);
  CNewSwimLaneDgmWrapper wrapper(nullptr, 14235, m, ww);
  CNewSwimLaneDgmTypeWizPage type;
  CSwimSelectionWizPage lanes;
  CXVWizardSheet sheet(&wrapper, 14128, 44000, nullptr, 0);
  sheet.AddObjectPage(&type);
  sheet.AddObjectPage(&lanes);
  const int result = Run(sheet, [&](QDialog&) { ButtonOf(sheet, IDCANCEL).Click(); });
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_EQ(boxes_->Calls()[0].stringId, 14299u);
  EXPECT_TRUE(Made().empty());
  EXPECT_TRUE(window_.Seen().empty());
}

TEST_F(SwimWizardTest, FailedOpeningLeavesTheCallersDiagramAndTheRequestAlone) {
  const long group = RoleLanes(2);
  // Gives the caller's own diagram lanes, so there is something that a failed creation could
  // damage.
  create_swimlanes(Dgr(), {{0, 0}}, 0);
  Page()->lanes_by_udf = 2;
  const int lanesBefore = LaneCount(d);
  RequestWindow::Fails() = true;
  CNewSwimLaneDgmWrapper wrapper(nullptr, 14235, m, ww);
  ASSERT_TRUE(wrapper.SetName("Lanes"));
  // Type 1 differs from the 2 on the caller's page, so a setting that leaked into that page would
  // show in the checks below. No sheet is involved: the setters only collect values, and
  // SetLaneList is the call that tries to make the diagram.
  ASSERT_TRUE(wrapper.SetLaneType(1));
  ASSERT_TRUE(wrapper.SetLaneSourceId(7));
  std::vector<sSwimDispOption> list{{1, 0}};
  EXPECT_EQ(wrapper.SetLaneList(list, 1), 0);
  EXPECT_EQ(Page()->lanes_by_udf, 2) << "the caller's lane kind stays";
  EXPECT_EQ(Page()->lane_udf, group);
  EXPECT_EQ(LaneCount(d), lanesBefore);
  EXPECT_EQ(wrapper.GetDiagram(), nullptr);
  EXPECT_TRUE(RequestIdle());
  // The name is part of the request and has to be gone as well, although "Lanes" was accepted
  // before the opening failed.
  EXPECT_EQ(gs_newdiagname, nullptr);
}

TEST_F(SwimWizardTest, WrapperRefusesValuesOutsideTheirRanges) {
  CNewSwimLaneDgmWrapper wrapper(nullptr, 14235, m, ww);
  EXPECT_FALSE(wrapper.SetName(""));
  EXPECT_FALSE(wrapper.SetLaneType(4));
  EXPECT_FALSE(wrapper.SetLaneType(-1));
  EXPECT_FALSE(wrapper.SetLaneSourceId(-1));
  EXPECT_FALSE(wrapper.SetSourceDiagram(-1));
  EXPECT_EQ(wrapper.GetLaneType(), 1) << "refused values leave the field";
  // Both ids start at -1, a value their setters refuse; once set, they cannot be returned to "none
  // chosen" through the setters.
  EXPECT_EQ(wrapper.GetLaneSourceId(), -1);
  EXPECT_EQ(wrapper.GetSourceDiagram(), -1);
  // The upper end of the accepted types: 3 is taken, 4 was refused above.
  EXPECT_TRUE(wrapper.SetLaneType(3));
  EXPECT_TRUE(wrapper.SetCopy(5));
  // Copy is kept as the number given and not reduced to 0 or 1.
  EXPECT_EQ(wrapper.GetCopy(), 5);
  // Starts non-empty to show that GetName overwrites the string even when no name is set.
  std::string name = "x";
  wrapper.GetName(name);
  EXPECT_EQ(name, "");
}

}  // namespace
}  // namespace pm::test
