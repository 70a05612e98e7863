// What the method trees list: unused activities (every other activity for
// an FEO diagram), junctions no counted box uses (unnamed ones as "J" and
// their number), data boxes by their masters, the role dictionary without
// empty groups, and the places a role can take on an organization chart.
#include "modelstudio/shell/core/method_lists.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/shell/core/tests/model_fixture.h"
#include "procdata/core/diagram.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_items.h"
#include "procdata/geometry/role_lists.h"

namespace {

using pm::shell::MethodGroup;

std::vector<std::string> Names(const MethodGroup& g) {
  std::vector<std::string> out;
  for (const auto& o : g.objects) out.push_back(o.name);
  return out;
}

class MethodListsTest : public pm::test::ShellModelTest {};

TEST_F(MethodListsTest, IDEF0ListsUnusedActivitiesAndAnFeoEveryOtherActivity) {
  sModel* m = NewModel();
  const int top = TopActivity(m);
  const int d1 = NewDiagram(m, top, 0);
  const int cut = Rec(m, "Cut");
  const int drill = Rec(m, "Drill");
  Rec(m, "Spare");
  // Being unnamed is enough to keep a record out, although it stands in no box and would otherwise
  // count as unused.
  Rec(m, nullptr);        // unnamed: never listed
  Rec(m, "Store", 4, 4);  // a data store does not count as an activity
  const int held = Rec(m, "Held");
  Box(m, d1, cut);
  Box(m, d1, drill);
  // Held stands in no box either, so its absence from the first expected list comes from
  // g_cutpaste alone: the activity held there is not offered as unused.
  g_cutpaste = held;
  MakeCurrent(m, d1);
  auto groups = pm::shell::IDEF0Groups(m, g_cww);
  // The fatal check stops the test before groups[0] is read from a vector that may be empty.
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].caption, pm::uiresources::kStrUnusedActivities);
  EXPECT_EQ(groups[0].bitmap, 13036u);
  EXPECT_EQ(Names(groups[0]), (std::vector<std::string>{"Spare"}));

  // An FEO of d1 that shows Cut: everything but its parent and Cut.
  const int feo = NewDiagram(m, top, 0, kDiagDecomposition, 1);
  m->dgrs[feo].sub = 1;
  Box(m, feo, cut);
  MakeCurrent(m, feo);
  groups = pm::shell::IDEF0Groups(m, g_cww);
  // Drill has a box on d1 and Held still sits in g_cutpaste, yet both are listed: for an FEO
  // neither takes an activity out. Cut drops out because the FEO itself shows it, the top activity
  // because it is the parent. The names come in the order the records were made.
  EXPECT_EQ(Names(groups[0]), (std::vector<std::string>{"Drill", "Spare", "Held"}));
  // The index belongs to this test's model, so the global must not carry it into another test.
  g_cutpaste = -1;
}

TEST_F(MethodListsTest, IDEF3JunctionsUnusedByCountedBoxesShowTheirNumber) {
  sModel* m = NewModel(kMethIdef3);
  const int top = Rec(m, "Top", 3);
  m->dgrs[0].actid = top;
  Box(m, 0, top);
  const int d1 = NewDiagram(m, top, 0, kDiagDecomposition, 0, kMethIdef3);
  const int uow = Rec(m, "Step", 3);
  Box(m, d1, uow);
  // The last argument is the junction's number. With no name to show, 12 becomes "J12" in the
  // list; j2 would appear as "J4" if its box on d1 did not count.
  const int j1 = Rec(m, nullptr, 7, 5, -1, 12);
  const int j2 = Rec(m, nullptr, 9, 7, -1, 4);
  const int j3 = Rec(m, "Fork", 8, 6, -1, 5);
  Box(m, d1, j2, false);  // on the current diagram: counted
  // A scenario of the same parent holds j3: not counted for d1.
  const int scen = NewDiagram(m, top, 0, kDiagDecomposition, 1, kMethIdef3);
  m->dgrs[scen].sub = 1;
  Box(m, scen, j3, false);
  const int referent = Rec(m, "Ref", 6, 4);
  (void)referent;
  auto groups = pm::shell::IDEF3Groups(m, d1);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[1].code, 7);
  EXPECT_EQ(groups[1].caption, pm::uiresources::kStrUnusedJunctions);
  // Junction kinds 7 and 8 share the one group with code 7. The named junction keeps its name, and
  // the made-up "J12" is used just for the unnamed one.
  EXPECT_EQ(Names(groups[1]), (std::vector<std::string>{"J12", "Fork"}));
  // The label is built for display; the id still leads to the real record.
  EXPECT_EQ(groups[1].objects[0].id, j1);
  EXPECT_EQ(Names(groups[2]), (std::vector<std::string>{"Ref"}));
  EXPECT_TRUE(groups[0].objects.empty()) << "Step stands on this diagram";
  // Without a current diagram only the first header.
  groups = pm::shell::IDEF3Groups(m, -1);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_TRUE(groups[0].objects.empty());
}

TEST_F(MethodListsTest, DataBoxGroupsListMastersByTheirReferentsName) {
  sModel* m = NewModel(kMethDfd);
  const int p = Rec(m, "Process", 2);
  Box(m, 0, p);
  Rec(m, "Unplaced", 2);
  const int icom = new_icom(m);
  m->icoms[icom].name = pm::procdata::DupText("Invoice\r\nCopy");
  // An unnamed referent of kind 4, tied to the arrow through xref, with the arrow's name field as
  // its own. This stands for the data box that gets its text from an arrow.
  const int arrowRef = Rec(m, nullptr, 4, 2);
  m->acts[arrowRef].xref = icom;
  m->acts[arrowRef].name = m->icoms[icom].name;
  const int orders = Rec(m, "Orders", 4, 4);
  // The last argument names the master record, which makes this second "Orders" an alias. Listing
  // it would show the same store twice.
  Rec(m, "Orders", 4, 4, orders);  // an alias: not listed
  const int untitled = Rec(m, nullptr, 4, 4);
  Rec(m, "Bank", 5, 4);
  auto groups = pm::shell::DFDGroups(m, 0);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(Names(groups[0]), (std::vector<std::string>{"Unplaced"}));
  // The line break in "Invoice\r\nCopy" turns into a single space, so the name fits one tree line.
  // A store with no name gets "Untitled Object " and its record index, which keeps several
  // untitled ones apart.
  EXPECT_EQ(Names(groups[1]),
            (std::vector<std::string>{"Invoice Copy", "Orders",
                                      "Untitled Object " + std::to_string(untitled)}));
  EXPECT_EQ(groups[2].code, 5);
  EXPECT_EQ(Names(groups[2]), (std::vector<std::string>{"Bank"}));
}

TEST(MethodKinds, GroupsAndBoxKindsFollowTheTables) {
  struct Case {
    int tree, number, kind;
  };
  // The same number means different things by tree: number 4 gives kind 7 in tree 1 and no kind
  // (-1) in trees 0 and 2. Tree 4 has no kind for number 1.
  const Case kinds[] = {{0, 1, 1}, {0, 4, -1}, {1, 1, 3}, {1, 4, 7},  {1, 5, 6}, {1, 6, -1},
                        {2, 1, 2}, {2, 6, 5},  {2, 7, 4}, {2, 4, -1}, {4, 1, -1}};
  for (const Case& c : kinds) {
    SCOPED_TRACE(std::to_string(c.tree) + "/" + std::to_string(c.number));
    EXPECT_EQ(pm::shell::GroupBoxKind(c.tree, c.number), c.kind);
  }
  // The way back folds kinds together: 0 and 3 both give group 0, and 11 joins 7, while 4 and 7
  // keep their own number.
  EXPECT_EQ(pm::shell::MethodGroupOfBoxKind(0), 0);
  EXPECT_EQ(pm::shell::MethodGroupOfBoxKind(3), 0);
  EXPECT_EQ(pm::shell::MethodGroupOfBoxKind(4), 4);
  EXPECT_EQ(pm::shell::MethodGroupOfBoxKind(7), 7);
  EXPECT_EQ(pm::shell::MethodGroupOfBoxKind(11), 7);
  EXPECT_EQ(pm::shell::BoxKindBitmap(0), 0u);
  EXPECT_EQ(pm::shell::BoxKindBitmap(11), 23059u);
  EXPECT_EQ(pm::shell::BoxKindBitmap(15), 23083u);
}

class OrgChartListTest : public pm::test::ShellModelTest {
 protected:
  OrgChartListTest() {
    m = NewModel();
    // A dictionary the model already has is kept; replacing the pointer would lose the one it
    // owns.
    if (!m->role_dict) {
      auto dict = std::make_unique<CRDRoleDictionary>();
      m->role_dict = dict.release();  // the model owns its dictionary
    }
    m->role_dict->GetAssociationList()->SetModel(m);
  }
  long Group(const std::string& name) {
    long id = -1;
    // AddItem hands the new id back through its second argument, and the name is then set on the
    // stored item itself, so the tests can rely on it whatever was taken from the temporary
    // context.
    m->role_dict->GetRoleTypeList()->AddItem(CRDRoleTypeContext(name), id);
    m->role_dict->GetRoleTypeList()->GetItemAt(id)->SetName(name);
    return id;
  }
  long Role(const std::string& name) {
    long id = -1;
    m->role_dict->GetRoleList()->AddItem(CRDRoleContext(name, ""), id);
    m->role_dict->GetRoleList()->GetItemAt(id)->SetName(name);
    return id;
  }
  long Resource(const std::string& name) {
    m->role_dict->GetResourceList()->AddResource(name.c_str());
    return m->role_dict->GetResourceList()->FindResourceA(name.c_str());
  }
  long Assoc(long role, long group, long resource) {
    CRDAssociationList* list = m->role_dict->GetAssociationList();
    // A non-fatal check, since the fatal kind cannot stand in a method that returns a value. A
    // resource of -1 makes the plain membership of a role in a group.
    EXPECT_EQ(list->AddAssociation(role, group, resource), 1);
    return list->FindAssociation(role, group, resource);
  }
  sModel* m = nullptr;
};

TEST_F(OrgChartListTest, GroupsWithoutRoleMembershipAreLeftOut) {
  const long sales = Group("Sales");
  const long empty = Group("Empty");
  const long onlyRes = Group("Only Resources");
  (void)empty;
  const long clerk = Role("Clerk");
  const long boss = Role("Boss");
  const long ann = Resource("Ann");
  const long membership = Assoc(clerk, sales, -1);
  const long filled = Assoc(clerk, sales, ann);
  Assoc(boss, onlyRes, ann);  // a resource without the role's membership
  auto groups = pm::shell::OrgChartGroups(m);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].name, "Sales");
  ASSERT_EQ(groups[0].roles.size(), 1u);
  // Role and resource entries carry different associations: the role the one without a resource,
  // the resource the one that names Ann.
  EXPECT_EQ(groups[0].roles[0].association, membership);
  EXPECT_EQ(groups[0].roles[0].name, "Clerk");
  ASSERT_EQ(groups[0].roles[0].resources.size(), 1u);
  EXPECT_EQ(groups[0].roles[0].resources[0].association, filled);
  EXPECT_EQ(groups[0].roles[0].resources[0].name, "Ann");
}

// A chart: root 0 (showing association 0) with children 1 (10) and 2 (20);
// box 1 has the children 3 (30) and 4 (20). Boxes are 100 wide, 40 high;
// box 1 spans x 0-100, y 100-140, the root x 100-200, y 0-40.
struct Chart {
  // The tree points into this object's own array, so a copied Chart would still refer to the boxes
  // of the first one.
  Chart() {
    boxes[0] = Make(-1, 100, 0, 0);
    boxes[1] = Make(0, 0, 100, 10);
    boxes[2] = Make(0, 200, 100, 20);
    boxes[3] = Make(1, 0, 200, 30);
    boxes[4] = Make(1, 120, 200, 20);
    tree.boxes = boxes;
    tree.nboxes = 5;
    tree.boxslots = 5;
  }
  static sNbox Make(int parent, int x, int y, int assoc) {
    sNbox b{};
    b.parent = parent;
    b.hasparent = parent >= 0;
    b.rrgref = assoc;
    b.rect[0] = x;
    b.rect[1] = y;
    b.rect[2] = x + 100;
    b.rect[3] = y + 40;
    return b;
  }
  sNbox boxes[5];
  sNtree tree{};
};

TEST(OrgPlacement, TheRuleTriesSiblingsAboveTheMiddleAndChildrenBelow) {
  using pm::shell::OrgPlace;
  struct Case {
    const char* what;
    int box;
    long assoc;
    POINT pt;
    OrgPlace place;
  };
  // Box 1 has its middle at x 50, y 120. Point (10, 105) is above and left, hence before it.
  // Association 20 is shown by sibling 2 and by child 4, so neither place is left. Association 30
  // is shown by child 3, so (90, 130) falls back to the siblings, and 90 > 50 puts it after. For
  // the root the middle is x 150, so (190, 5) gives the last child.
  const Case cases[] = {
      {"upper left half of box 1: before it", 1, 99, {10, 105}, OrgPlace::kSiblingBefore},
      {"upper right half: after it", 1, 99, {90, 105}, OrgPlace::kSiblingAfter},
      {"lower left of a box with children: first child", 1, 99, {10, 130}, OrgPlace::kFirstChild},
      {"lower right: last child", 1, 99, {90, 130}, OrgPlace::kLastChild},
      {"a box without children: its only child", 2, 99, {210, 130}, OrgPlace::kOnlyChild},
      {"the box itself shows it: the children are tried", 1, 10, {10, 105}, OrgPlace::kFirstChild},
      {"siblings and children show it: refused", 1, 20, {10, 105}, OrgPlace::kRefused},
      {"children show it below the middle: the siblings",
       1,
       30,
       {90, 130},
       OrgPlace::kSiblingAfter},
      {"the root offers no sibling place", 0, 99, {190, 5}, OrgPlace::kLastChild},
      {"the root with the role among its children: refused", 0, 10, {110, 5}, OrgPlace::kRefused},
      {"an empty association never counts as shown", 1, -1, {10, 105}, OrgPlace::kSiblingBefore},
  };
  Chart chart;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pm::shell::OrgPlacement(&chart.tree, c.box, c.assoc, c.pt), c.place);
  }
  // Box 7 lies outside the five boxes, and the answer is a refusal.
  EXPECT_EQ(pm::shell::OrgPlacement(&chart.tree, 7, 1, {0, 0}), OrgPlace::kRefused);
  // The number itself is pinned, so reordering the enum cannot shift it unnoticed.
  EXPECT_EQ(static_cast<int>(OrgPlace::kSiblingBefore), 321);
}

}  // namespace
