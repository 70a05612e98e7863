// The organization chart wizard, its sheet built as the new chart hit
// handler builds it: name and top box, the level below it, and the
// dictionary buttons.
#include <QApplication>
#include <QWidget>

#include "modelstudio/diagramkinds/org_chart_pages.h"
#include "modelstudio/diagramkinds/tests/org_chart_fixture.h"
#include "modelstudio/diagramkinds/tests/request_window.h"
#include "modelstudio/propframework/core/org_chart_wrappers.h"
#include "platform/core/messages.h"

namespace pm::test {

using namespace pm::platform::ui;
namespace {

using Wiz = CNewOrgChartDgmWizPage;

// The main window: the commands posted to it.
class CommandRecorder : public CWnd {
 public:
  // Keeps the low word, which is the command id, and returns TRUE to report the command as
  // handled.
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(LOWORD(wParam));
    return TRUE;
  }
  std::vector<UINT> commands;
};

class ChartWizardTest : public OrgChartPagesTest {
 protected:
  ChartWizardTest() = default;
  // The charts the wizard made: the chart entries other than the fixture's.
  std::vector<int> NewCharts() const {
    // The slots come out in ascending order. The top box test takes the last one as the chart just
    // made, which holds as long as each new chart gets a higher slot than those before it.
    std::vector<int> out;
    for (int i = 0; i < m->dgrslots; ++i)
      if (i != d && DiagSlotInUse(m->dgrs[i]) && m->dgrs[i].kind == kDiagNodeTree) out.push_back(i);
    return out;
  }
  bool NextEnabled(CXVWizardSheet& sheet) {
    return sheet.GetDlgItem(ID_WIZNEXT)->IsWindowEnabled();
  }
  bool FinishEnabled(CXVWizardSheet& sheet) {
    return sheet.GetDlgItem(ID_WIZFINISH)->IsWindowEnabled();
  }
  RequestWindow window_;
};

TEST_F(ChartWizardTest, NextAndFinishStayDisabledWhileTheNameIsEmpty) {
  CXVNewOrgChartWrapper wrapper(nullptr, 14381, m, nullptr, ww);
  Wiz first;
  COrgChartNextLevelWizPage second;
  CXVOrgChartBoxStylePropPage third(0);
  CXVWizardSheet sheet(&wrapper, 14129, 45000, nullptr, 0);
  for (CXVBasePropertyPage* p :
       std::initializer_list<CXVBasePropertyPage*>{&first, &second, &third})
    sheet.AddObjectPage(p);
  std::vector<bool> states;
  // Each call adds two entries, Next and then Finish, so the four calls in the driver give eight
  // states.
  auto note = [&] {
    states.push_back(NextEnabled(sheet));
    states.push_back(FinishEnabled(sheet));
  };
  const int result = Run(sheet, [&](QDialog& dlg) {
    note();
    first.RoleGroups().Choose(1);  // a group, the name still empty
    note();
    static_cast<CEdit*>(first.GetDlgItem(Wiz::IDC_NAME))->SetText("O");
    note();
    GrabDialog(dlg, "org_chart_wizard.png");
    static_cast<CEdit*>(first.GetDlgItem(Wiz::IDC_NAME))->SetText("");
    note();
    ButtonOf(sheet, IDCANCEL).Click();
  });
  // Read in pairs: both buttons are off at the start, still off after a group is chosen, on once
  // the name is "O", and off again when the name is cleared. The name alone decides.
  EXPECT_EQ(states, (std::vector<bool>{false, false, false, false, true, true, false, false}));
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(NewCharts().empty());
}

struct RootCase {
  const char* name;
  const char* group;     // the role group row chosen
  const char* role;      // null: none chosen
  const char* resource;  // null: none chosen
  bool rolesEnabled;
  std::vector<std::string> resources;  // the resource rows once the role is chosen
  // Gives the association expected in the top box. It takes the test as an argument because the
  // numbers are members of the fixture and a plain function pointer cannot capture them.
  long (*root)(const OrgChartPagesTest&);
};

// Makes the fixture's association numbers readable from outside, for the lambdas in the case
// table. Their downcast holds because the test passes itself, and it is a ChartRootTest.
class ChartRootTest : public ChartWizardTest {
 public:
  long R1() const { return r1; }
  long R2() const { return r2; }
  long R2b() const { return r2b; }
};

TEST_F(ChartRootTest, FinishMakesTheChartWithTheChosenTopBox) {
  const std::vector<RootCase> cases = {
      {"empty box",
       "< Empty Box >",
       nullptr,
       nullptr,
       false,
       {},
       [](const OrgChartPagesTest&) { return -1L; }},
      {"a role alone",
       "Sales",
       "R1",
       nullptr,
       true,
       {},
       [](const OrgChartPagesTest& t) { return static_cast<const ChartRootTest&>(t).R1(); }},
      {"a role without its resources",
       "Sales",
       "R2",
       nullptr,
       true,
       {"Res0", "Res1"},
       [](const OrgChartPagesTest& t) { return static_cast<const ChartRootTest&>(t).R2(); }},
      {"a role's resource",
       "Sales",
       "R2",
       "Res1",
       true,
       {"Res0", "Res1"},
       [](const OrgChartPagesTest& t) { return static_cast<const ChartRootTest&>(t).R2b(); }},
  };
  for (const RootCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The charts of earlier cases stay in the model, so the count is taken anew each time: the
    // fourth case starts with three charts and must end with four.
    const std::vector<int> before = NewCharts();
    // Opening a new chart makes its workspace the current one, so every case after the first has
    // to go back to the fixture's workspace before it builds its wizard.
    gp_cww = g_cww = ww;
    CXVNewOrgChartWrapper wrapper(nullptr, 14381, m, nullptr, ww);
    Wiz first;
    COrgChartNextLevelWizPage second;
    CXVWizardSheet sheet(&wrapper, 14129, 45000, nullptr, 0);
    sheet.AddObjectPage(&first);
    sheet.AddObjectPage(&second);
    // Starts as the opposite of the expected value, so a driver that never ran cannot pass.
    bool rolesEnabled = !c.rolesEnabled;
    std::vector<std::string> resources;
    Run(sheet, [&](QDialog&) {
      static_cast<CEdit*>(first.GetDlgItem(Wiz::IDC_NAME))->SetText("Org");
      first.RoleGroups().Choose(first.RoleGroups().FindStringExact(-1, c.group));
      rolesEnabled = first.Roles().IsWindowEnabled();
      // With the empty box there is no role to choose, and `resources` stays empty as the case
      // expects. For R1 the rows are read and are empty because the role has no resources.
      if (c.role) {
        first.Roles().Choose(first.Roles().FindStringExact(-1, c.role));
        resources = Rows(first.Resources());
      }
      if (c.resource) first.Resources().Choose(first.Resources().FindStringExact(-1, c.resource));
      ButtonOf(sheet, ID_WIZFINISH).Click();
    });
    EXPECT_EQ(rolesEnabled, c.rolesEnabled);
    EXPECT_EQ(resources, c.resources);
    const std::vector<int> after = NewCharts();
    // An ASSERT, because the next line takes the last element, which must exist and be the new
    // chart.
    ASSERT_EQ(after.size(), before.size() + 1) << "one chart made";
    const sDiagr& chart = m->dgrs[after.back()];
    EXPECT_STREQ(chart.title, "Org");
    ASSERT_TRUE(chart.page && chart.page->ntree && chart.page->ntree->nboxes >= 1);
    // Box 0 is the top box. Choosing R2 alone stores r2, choosing R2 and then Res1 stores r2b, and
    // the empty box stores -1.
    EXPECT_EQ(chart.page->ntree->boxes[0].rrgref, c.root(*this));
  }
}

TEST_F(ChartWizardTest, SecondPageGivesTheTopBoxItsSubordinates) {
  CXVNewOrgChartWrapper wrapper(nullptr, 14381, m, nullptr, ww);
  Wiz first;
  COrgChartNextLevelWizPage second;
  CXVWizardSheet sheet(&wrapper, 14129, 45000, nullptr, 0);
  sheet.AddObjectPage(&first);
  sheet.AddObjectPage(&second);
  std::vector<std::string> available;
  Run(sheet, [&](QDialog& dlg) {
    static_cast<CEdit*>(first.GetDlgItem(Wiz::IDC_NAME))->SetText("Org");
    first.RoleGroups().Choose(first.RoleGroups().FindStringExact(-1, "Sales"));
    first.Roles().Choose(first.Roles().FindStringExact(-1, "R0"));
    // Name, group and role have to be set before this click: Next is disabled while the name is
    // empty.
    ButtonOf(sheet, ID_WIZNEXT).Click();
    available = Rows(second.Available());  // Kitchen, the first group
    second.Available().SetSel(-1, FALSE);
    second.Available().SetSel(0, TRUE);
    ButtonOf(second, COrgChartNextLevelPropPage::IDC_ADD).Click();
    second.Available().SetSel(-1, FALSE);
    // The empty box is the last row. Its index is taken from the current count because the first
    // Add has already removed R3 from the list.
    second.Available().SetSel(second.Available().GetCount() - 1, TRUE);
    ButtonOf(second, COrgChartNextLevelPropPage::IDC_ADD).Click();
    GrabDialog(dlg, "org_chart_wizard_next_level.png");
    ButtonOf(sheet, ID_WIZFINISH).Click();
  });
  EXPECT_EQ(available, (std::vector<std::string>{"R3", "< Empty Box >"}));
  const std::vector<int> charts = NewCharts();
  ASSERT_EQ(charts.size(), 1u);
  _sCww* made = m->dgrs[charts[0]].ww;
  EXPECT_EQ(COrgChart(made).GetBoxAssociation(0), r0);
  std::vector<long> children;
  COrgChart(made).GetChildAssociations(0, children);
  EXPECT_EQ(children, (std::vector<long>{-1, r3}))
      << "an added entry goes in before the selected row, which the first add left selected";
}

TEST_F(ChartWizardTest, DictionaryButtonsCancelTheWizardAndAskTheMainWindow) {
  for (const int button :
       {Wiz::IDC_GROUP_DICTIONARY, Wiz::IDC_ROLE_DICTIONARY, Wiz::IDC_RESOURCE_DICTIONARY}) {
    SCOPED_TRACE(button);
    CommandRecorder main;
    // The recorder needs a real window, since the wizard posts its command to the main window.
    main.Attach(new QWidget);
    app_.m_pMainWnd = &main;
    CXVNewOrgChartWrapper wrapper(nullptr, 14381, m, nullptr, ww);
    Wiz first;
    COrgChartNextLevelWizPage second;
    CXVWizardSheet sheet(&wrapper, 14129, 45000, nullptr, 0);
    sheet.AddObjectPage(&first);
    sheet.AddObjectPage(&second);
    const int result = Run(sheet, [&](QDialog&) {
      static_cast<CEdit*>(first.GetDlgItem(Wiz::IDC_NAME))->SetText("Org");
      // The driver presses nothing after this, so the dictionary button itself must end the sheet,
      // with IDCANCEL as its result.
      ButtonOf(first, button).Click();
    });
    EXPECT_TRUE(main.commands.empty()) << "posted, not sent";
    // The posted command reaches the recorder only when the queue is run, which has to happen
    // before the window is destroyed below.
    pm::platform::DispatchPostedMessages();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(main.commands, (std::vector<UINT>{static_cast<UINT>(button)}));
    EXPECT_TRUE(NewCharts().empty()) << "no chart";
    EXPECT_TRUE(window_.Seen().empty());
    // The application must not keep a pointer to `main`, which goes out of scope at the end of
    // each round.
    app_.m_pMainWnd = nullptr;
    main.DestroyWindow();
  }
}

}  // namespace
}  // namespace pm::test
