// The box pages of an organization chart on a real chart: the subordinate
// boxes page, the box name page and the style page, driven by clicks.
#include "modelstudio/diagramkinds/org_chart_pages.h"

#include <QApplication>

#include "modelstudio/diagramkinds/tests/org_chart_fixture.h"
#include "modelstudio/propframework/core/org_chart_wrappers.h"

namespace pm::test {

using namespace pm::platform::ui;
namespace {

using NextLevel = COrgChartNextLevelPropPage;

// Clicks an item of a tree list as the user does.
void ClickItem(CSftTree& tree, int item) {
  // ASSERT_TRUE returns from this helper only, so when the item has no rectangle the calling test
  // goes on without the click.
  RECT row{};
  ASSERT_TRUE(tree.GetItemRect(item, &row));
  // The point is halfway down the row and 20 pixels in from its left edge: a row from y 16 to y 32
  // is hit at y 24.
  const POINT pt{row.left + 20, (row.top + row.bottom) / 2};
  tree.Input()->MouseDown(pt, pm::platform::ui::TreeInput::kLeft, false);
  tree.Input()->MouseUp(pt, pm::platform::ui::TreeInput::kLeft);
}

std::vector<std::string> Items(const CSftTree& tree) {
  std::vector<std::string> out;
  for (int i = 0; i < tree.GetCount(); ++i) out.push_back(tree.GetItemText(i));
  return out;
}

// The top box stands for R3 of "Kitchen"; below it boxes of R0 and R1.
class BoxPagesTest : public OrgChartPagesTest {
 protected:
  // The parent -1 makes the first box the root, and its index has to be in `top` before the other
  // two calls use it. R0 is added before R1, and the tests rely on that order when they expect
  // Children(top) to be {r0, r1}.
  BoxPagesTest() {
    top = AddBox(-1, r3);
    AddBox(top, r0);
    AddBox(top, r1);
  }
  // Gives the index of the first box in array order with this association, or -1 when there is
  // none. If two boxes stand for the same association, as when a test adds a second R3 box, only
  // the earlier one is found.
  int BoxOf(long association) const {
    for (int b = 0; b < Tree()->nboxes; ++b)
      if (Tree()->boxes[b].rrgref == association) return b;
    return -1;
  }
  int top = -1;
};

// ---- the subordinate boxes page ----

TEST_F(BoxPagesTest, BoxWithoutSubordinatesOffersTheFirstGroupWithOnlyAddEnabled) {
  // The R0 box has no boxes below it, so there is no subordinate whose group the page could show,
  // and it falls back to the first group by name: "Kitchen" comes before "Sales".
  CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, BoxOf(r0));
  NextLevel page;
  CXVPropertySheet sheet(&wrapper, 14139, 0);
  sheet.AddObjectPage(&page);
  std::string group;
  std::vector<std::string> available, selected;
  // The flags start as the opposite of what is expected, so the checks fail if the driver never
  // runs.
  bool remove = true, up = true, down = true;
  Run(sheet, [&](QDialog& dlg) {
    page.RoleGroups().GetLBText(page.RoleGroups().GetCurSel(), group);
    available = Rows(page.Available());
    selected = Rows(page.Selected());
    remove = page.GetDlgItem(NextLevel::IDC_REMOVE)->IsWindowEnabled();
    up = page.GetDlgItem(NextLevel::IDC_UP)->IsWindowEnabled();
    down = page.GetDlgItem(NextLevel::IDC_DOWN)->IsWindowEnabled();
    GrabDialog(dlg, "org_next_level_page.png");
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_EQ(group, "Kitchen") << "the first group in name order";
  // R3 is offered although the top box already stands for it: what shortens this list is the
  // edited box's own subordinates, not the use of a role elsewhere in the chart.
  EXPECT_EQ(available, (std::vector<std::string>{"R3", "< Empty Box >"}));
  EXPECT_TRUE(selected.empty());
  EXPECT_FALSE(remove);
  EXPECT_FALSE(up);
  EXPECT_FALSE(down);
}

TEST_F(BoxPagesTest, EmptyBoxAddedTwiceGivesTwoRowsAndStaysAvailable) {
  CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, BoxOf(r0));
  NextLevel page;
  CXVPropertySheet sheet(&wrapper, 14139, 0);
  sheet.AddObjectPage(&page);
  std::vector<std::string> available, selected;
  Run(sheet, [&](QDialog&) {
    CListBox& list = page.Available();
    for (int round = 0; round < 2; ++round) {
      // The list takes several selected rows at once, and -1 addresses all of them. Clearing first
      // makes sure that Add takes the empty box alone, whatever an earlier round left selected.
      list.SetSel(-1, FALSE);
      list.SetSel(list.FindStringExact(-1, "< Empty Box >"), TRUE);
      ButtonOf(page, NextLevel::IDC_ADD).Click();
    }
    available = Rows(list);
    selected = Rows(page.Selected());
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(selected, (std::vector<std::string>{"< Empty Box >", "< Empty Box >"}));
  EXPECT_EQ(available, (std::vector<std::string>{"R3", "< Empty Box >"}));
  // An empty box is stored with association -1, so the two rows become two equal entries. A real
  // association leaves the available list once it is added, but the empty box may repeat.
  EXPECT_EQ(Children(BoxOf(r0)), (std::vector<long>{-1, -1})) << "two empty boxes stored";
}

TEST_F(BoxPagesTest, TopBoxListsItsSubordinatesAndTheirGroupsFreeAssociations) {
  AddBox(top, r3);  // a Kitchen box beside the two Sales boxes
  CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, top);
  NextLevel page;
  CXVPropertySheet sheet(&wrapper, 14139, 0);
  sheet.AddObjectPage(&page);
  std::string group;
  std::vector<std::string> available, selected, afterRemove, availableAfter;
  Run(sheet, [&](QDialog&) {
    page.RoleGroups().GetLBText(page.RoleGroups().GetCurSel(), group);
    available = Rows(page.Available());
    selected = Rows(page.Selected());
    // The Kitchen entry goes without coming back among the Sales ones.
    page.Selected().SetSel(-1, FALSE);
    // Rows count from 0 and follow the order of the boxes, so the box added last in this test is
    // row 2, after R0 and R1.
    page.Selected().SetSel(2, TRUE);
    ButtonOf(page, NextLevel::IDC_REMOVE).Click();
    afterRemove = Rows(page.Selected());
    availableAfter = Rows(page.Available());
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_EQ(group, "Sales") << "the first association's group";
  EXPECT_EQ(selected, (std::vector<std::string>{"Sales -- R0", "Sales -- R1", "Kitchen -- R3"}));
  // Sales has R0, R1, R2 and R2 with each of its two resources. R0 and R1 are already
  // subordinates, which leaves the three R2 entries, and the empty box closes the list.
  EXPECT_EQ(available,
            (std::vector<std::string>{"R2", "R2 -- Res0", "R2 -- Res1", "< Empty Box >"}));
  EXPECT_EQ(afterRemove, (std::vector<std::string>{"Sales -- R0", "Sales -- R1"}));
  EXPECT_EQ(availableAfter, available);
  EXPECT_EQ(Children(top), (std::vector<long>{r0, r1}));
}

TEST_F(BoxPagesTest, RemovingAnEntryOfTheShownGroupGivesItBackBeforeTheEmptyBox) {
  CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, top);
  NextLevel page;
  CXVPropertySheet sheet(&wrapper, 14139, 0);
  sheet.AddObjectPage(&page);
  std::vector<std::string> available;
  Run(sheet, [&](QDialog&) {
    // Row 0 is "Sales -- R0", and Sales is also the group shown. Its entry therefore returns to
    // the available list, after the R2 entries and not at its old place in name order, but still
    // ahead of the empty box.
    page.Selected().SetSel(0, TRUE);
    ButtonOf(page, NextLevel::IDC_REMOVE).Click();
    available = Rows(page.Available());
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_EQ(available,
            (std::vector<std::string>{"R2", "R2 -- Res0", "R2 -- Res1", "R0", "< Empty Box >"}));
  EXPECT_EQ(Children(top), (std::vector<long>{r0, r1})) << "cancel stores nothing";
}

// One press of Up or Down on a list that starts as {r0, r1}.
struct OrderCase {
  const char* name;
  std::vector<int> selectedRows;
  int button;
  // The association numbers belong to the fixture and differ from the row numbers, so the expected
  // order is a function of them. It is a plain function pointer, which means the lambdas in the
  // table cannot capture anything.
  std::vector<long> (*expected)(long r0, long r1);
};

TEST_F(BoxPagesTest, UpAndDownMoveOneSelectedRowOnlyAndTheOrderIsStored) {
  // Moving row 1 up and moving row 0 down both turn {r0, r1} into {r1, r0}. Row 0 has nowhere to
  // go up, and with two rows selected neither moves, so those cases store the order they began
  // with.
  const std::vector<OrderCase> cases = {
      {"second row up",
       {1},
       NextLevel::IDC_UP,
       [](long a, long b) {
         return std::vector<long>{b, a};
       }},
      {"first row down",
       {0},
       NextLevel::IDC_DOWN,
       [](long a, long b) {
         return std::vector<long>{b, a};
       }},
      {"first row up: nothing",
       {0},
       NextLevel::IDC_UP,
       [](long a, long b) {
         return std::vector<long>{a, b};
       }},
      {"two rows up: nothing",
       {0, 1},
       NextLevel::IDC_UP,
       [](long a, long b) {
         return std::vector<long>{a, b};
       }},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one chart, and the first stores {r1, r0}. Without this reset "first row
    // down" would start from the swapped order and end at {r0, r1}, failing its check.
    COrgChart(ww).SetChildBoxes(top, {r0, r1});
    CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, top);
    NextLevel page;
    CXVPropertySheet sheet(&wrapper, 14139, 0);
    sheet.AddObjectPage(&page);
    Run(sheet, [&](QDialog&) {
      page.Selected().SetSel(-1, FALSE);
      for (int row : c.selectedRows) page.Selected().SetSel(row, TRUE);
      ButtonOf(page, c.button).Click();
      ButtonOf(sheet, IDOK).Click();
    });
    EXPECT_EQ(Children(top), c.expected(r0, r1));
  }
}

TEST_F(BoxPagesTest, StoringAnEmptyListRemovesEverySubordinateBox) {
  AddBox(BoxOf(r0), r2);  // a box two levels down goes with its parent
  // The R0 box takes a box of its own with it: asked once, Yes.
  boxes_->Answer(IDYES);
  CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, top);
  NextLevel page;
  CXVPropertySheet sheet(&wrapper, 14139, 0);
  sheet.AddObjectPage(&page);
  Run(sheet, [&](QDialog&) {
    // Index -1 with TRUE selects every row, so a single Remove takes both subordinates.
    page.Selected().SetSel(-1, TRUE);
    ButtonOf(page, NextLevel::IDC_REMOVE).Click();
    EXPECT_EQ(page.Selected().GetCount(), 0);
    ButtonOf(sheet, IDOK).Click();
  });
  EXPECT_TRUE(Children(top).empty());
  // The chart had four boxes: the top one, R0 and R1 below it, and R2 below R0. Storing the empty
  // list takes the R2 box away too, although the page never listed it.
  EXPECT_EQ(Tree()->nboxes, 1) << "only the top box is left";
  // Only R0 has a box beneath it, so only its removal asks; R1 goes without a question. The check
  // is an ASSERT because the next line reads the first call.
  ASSERT_EQ(boxes_->Calls().size(), 1u);
  EXPECT_NE(boxes_->Calls()[0].text.find("entire subtree"), std::string::npos);
}

// ---- the box name page ----

TEST_F(BoxPagesTest, RolesOfSiblingsAreNotOfferedButTheBoxsOwnIs) {
  CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, BoxOf(r1));
  COrgChartBoxNamePPage page;
  CXVPropertySheet sheet(&wrapper, 14139, 0);
  sheet.AddObjectPage(&page);
  std::string group;
  std::vector<std::string> roles, resources;
  int selectedRole = -1;
  Run(sheet, [&](QDialog& dlg) {
    page.RoleGroups().GetLBText(page.RoleGroups().GetCurSel(), group);
    roles = Items(page.RoleTree());
    selectedRole = page.RoleTree().GetSelection();
    resources = Items(page.ResourceTree());
    GrabDialog(dlg, "org_box_name_page.png");
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_EQ(group, "Sales");
  // Of the Sales roles R0, R1 and R2, the first is held back because a sibling has it. The box's
  // own R1 is put after the free ones, which is why the order is not by name.
  EXPECT_EQ(roles, (std::vector<std::string>{"R2", "R1"})) << "R0 is the sibling's";
  // Without this stop a selection of -1 would be cast to a huge index in the next line.
  ASSERT_GE(selectedRole, 0);
  EXPECT_EQ(roles[static_cast<std::size_t>(selectedRole)], "R1");
  // R1 has no resources, so the only choice is the one for no resource.
  EXPECT_EQ(resources, (std::vector<std::string>{"< None >"}));
}

TEST_F(BoxPagesTest, RoleWithTwoResourcesShowsNoneAndBothAndTheStoreRereadsTheBox) {
  const int box = BoxOf(r1);
  CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, box);
  COrgChartBoxNamePPage page;
  CXVPropertySheet sheet(&wrapper, 14139, 0);
  sheet.AddObjectPage(&page);
  std::vector<std::string> resources, rolesAfter;
  // The start value is -2 because -1 is a real answer here, meaning no association.
  int pending = -2, shownAfter = -2;
  Run(sheet, [&](QDialog&) {
    // Row 0 is R2, since the box's own R1 is listed last. Its resource rows are "< None >", Res0
    // and Res1, so row 2 below picks Res1 and with it the association r2b.
    ClickItem(page.RoleTree(), 0);  // R2
    resources = Items(page.ResourceTree());
    ClickItem(page.ResourceTree(), 2);  // Res1
    // The choice is read before OK, while it is held in the wrapper and the chart still has r1.
    pending = wrapper.GetPendingAssociation();
    ButtonOf(sheet, IDOK).Click();
    // These two reads follow the OK click but are still inside the driver, so they see the page as
    // the store left it.
    shownAfter = page.GetCurrentAssociation();
    rolesAfter = Items(page.RoleTree());
  });
  EXPECT_EQ(resources, (std::vector<std::string>{"< None >", "Res0", "Res1"}));
  EXPECT_EQ(pending, r2b);
  EXPECT_EQ(COrgChart(ww).GetBoxAssociation(box), r2b);
  EXPECT_EQ(shownAfter, r2b) << "the page shows the stored choice";
  EXPECT_EQ(rolesAfter, (std::vector<std::string>{"R1", "R2"}))
      << "R1 is free again, R2 the box's own";
}

TEST_F(BoxPagesTest, AnotherGroupOffersAllItsRolesAndLeavesTheBoxWithoutAssociation) {
  const int box = BoxOf(r1);
  AddBox(top, r3);  // a sibling uses R3 of Kitchen
  CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, box);
  COrgChartBoxNamePPage page;
  CXVPropertySheet sheet(&wrapper, 14139, 0);
  sheet.AddObjectPage(&page);
  std::vector<std::string> roles, resources;
  int pending = -2, current = -2;
  Run(sheet, [&](QDialog&) {
    // Only the group is changed and no role is clicked afterwards. That alone drops the pending
    // association from r1 to -1 and empties the resource tree, which then lacks even its "< None
    // >" row.
    page.RoleGroups().Choose(page.RoleGroups().FindStringExact(-1, "Kitchen"));
    roles = Items(page.RoleTree());
    resources = Items(page.ResourceTree());
    pending = wrapper.GetPendingAssociation();
    current = page.GetCurrentAssociation();
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_EQ(roles, (std::vector<std::string>{"R3"})) << "the sibling's role is offered too";
  EXPECT_TRUE(resources.empty()) << "no resources of the old role are left to choose";
  EXPECT_EQ(pending, -1);
  EXPECT_EQ(current, -1);
  EXPECT_EQ(COrgChart(ww).GetBoxAssociation(box), r1) << "nothing stored";
}

// A box that stands for nothing, with no sibling that does (the top box of
// a chart made with a role group but no role, a subordinate among empty
// ones): the page shows the first group with its roles to pick from at
// once, not an empty list until the same group is picked again.
TEST_F(BoxPagesTest, ABoxWithoutAnyAssociationNearItOffersTheRolesOfTheGroupShown) {
  struct Case {
    const char* name;
    bool subordinate;
  };
  for (const Case c : {Case{"top box", false}, Case{"subordinate", true}}) {
    SCOPED_TRACE(c.name);
    // Both indexes are looked up while the boxes still have their associations; once these are set
    // to -1 below, BoxOf could no longer find them. The loop's last step restores them, which the
    // second case needs for its own lookup.
    const int b0 = BoxOf(r0), b1 = BoxOf(r1);
    COrgChart chart(ww);
    // In the first case the top box is empty while its subordinates keep their Sales roles, and
    // the page must still show Kitchen: boxes below do not decide the group. In the second case
    // both subordinates are empty and only their parent has a role.
    chart.SetBoxAssociation(top, c.subordinate ? r3 : -1);
    chart.SetBoxAssociation(b0, c.subordinate ? -1 : r0);
    chart.SetBoxAssociation(b1, c.subordinate ? -1 : r1);
    CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, c.subordinate ? b0 : top);
    COrgChartBoxNamePPage page;
    CXVPropertySheet sheet(&wrapper, 14139, 0);
    sheet.AddObjectPage(&page);
    std::string group;
    std::vector<std::string> roles, resources;
    int pending = -2;
    Run(sheet, [&](QDialog& dlg) {
      page.RoleGroups().GetLBText(page.RoleGroups().GetCurSel(), group);
      roles = Items(page.RoleTree());
      // Both cases would write the same file name, so only the first takes the picture.
      if (!c.subordinate) GrabDialog(dlg, "org_box_name_page_no_role.png");
      ClickItem(page.RoleTree(), 0);
      resources = Items(page.ResourceTree());
      pending = wrapper.GetPendingAssociation();
      ButtonOf(sheet, IDCANCEL).Click();
    });
    EXPECT_EQ(group, "Kitchen") << "the first group in name order";
    EXPECT_EQ(roles, (std::vector<std::string>{"R3"}));
    EXPECT_EQ(resources, (std::vector<std::string>{"< None >"}));
    EXPECT_EQ(pending, r3) << "the role clicked is what the box would stand for";
    // Back as the fixture made it.
    for (auto [box, a] : {std::pair{top, r3}, std::pair{b0, r0}, std::pair{b1, r1}})
      COrgChart(ww).SetBoxAssociation(box, a);
  }
}

TEST_F(BoxPagesTest, TopBoxShowsTheGroupOfItsOwnAssociation) {
  COrgChart(ww).SetBoxAssociation(top, r2);  // Sales is not the first group
  CXVOrgChartBoxWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww, top);
  COrgChartBoxNamePPage page;
  CXVPropertySheet sheet(&wrapper, 14139, 0);
  sheet.AddObjectPage(&page);
  std::string group;
  std::vector<std::string> roles;
  Run(sheet, [&](QDialog&) {
    page.RoleGroups().GetLBText(page.RoleGroups().GetCurSel(), group);
    roles = Items(page.RoleTree());
    ButtonOf(sheet, IDCANCEL).Click();
  });
  EXPECT_EQ(group, "Sales") << "not merely the first group";
  // R0 and R1 are offered although the boxes below use them: only siblings hold roles back, and
  // the top box has none.
  EXPECT_EQ(roles, (std::vector<std::string>{"R0", "R1", "R2"}));
}

// ---- the style page ----

struct StyleCase {
  const char* name;
  std::vector<int> clicks;  // buttons clicked after the load
  int contents;             // box contents stored
  int boxStyle;
  BYTE drawStyle;
};

TEST_F(BoxPagesTest, StylePageStoresTheNameBitsBoxSizeAndDrawStyle) {
  using Style = CXVOrgChartBoxStylePropPage;
  const std::vector<StyleCase> cases = {
      {"all three names cleared",
       {Style::IDC_ROLE_NAME, Style::IDC_RESOURCE_NAME, Style::IDC_GROUP_NAME},
       0,
       0,
       0},
      {"role group name only, one size, shape",
       {Style::IDC_ROLE_NAME, Style::IDC_RESOURCE_NAME, Style::IDC_ALL_ONE_SIZE, Style::IDC_SHAPE},
       8,
       2,
       2},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(c.name);
    CXVOrgChartDiagWrapper wrapper(nullptr, 0, m, &m->dgrs[d], ww);
    // All three name bits are set, 2 + 4 + 8 = 14, so the three buttons load as checked and each
    // click clears one. Clearing the role and resource names leaves 8, the role group bit;
    // clearing all three leaves 0.
    wrapper.SetBoxContents(2 | 4 | 8);
    wrapper.SetBoxStyle(0);
    wrapper.SetModelDrawStyle(0);
    Style page;
    CXVPropertySheet sheet(&wrapper, 14139, 0);
    sheet.AddObjectPage(&page);
    std::vector<int> loaded;
    Run(sheet, [&](QDialog& dlg) {
      // The button states are noted before the clicks, as they are what the page made of the
      // stored bits.
      for (int id : {Style::IDC_ROLE_NAME, Style::IDC_RESOURCE_NAME, Style::IDC_GROUP_NAME})
        loaded.push_back(static_cast<int>(page.IsDlgButtonChecked(id)));
      for (int id : c.clicks) ButtonOf(page, id).Click();
      if (c.contents == 0) GrabDialog(dlg, "org_style_page.png");
      ButtonOf(sheet, IDOK).Click();
    });
    EXPECT_EQ(loaded, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(wrapper.GetBoxContents(), c.contents);
    EXPECT_EQ(wrapper.GetBoxStyle(), c.boxStyle);
    // Only the two lowest bits are compared, so other bits in the draw style do not affect the
    // result.
    EXPECT_EQ(wrapper.GetModelDrawStyle() & 3, c.drawStyle);
  }
}

}  // namespace
}  // namespace pm::test
