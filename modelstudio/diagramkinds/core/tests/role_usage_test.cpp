/*
 * Checks how fix_orgchart_roles rebuilds the in-use marks of the role dictionary from chart boxes,
 * lane pages and activities, and how it repairs references to roles and associations that are
 * gone. A test of that pass sets up diagrams or activities through ChartModel, runs the pass, then
 * reads marks and positions back from the same model. The final test instead calls the functions
 * that edit an activity's association list directly.
 */
#include "modelstudio/diagramkinds/core/role_usage.h"

#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/diagramkinds/core/tests/chart_fixture.h"

namespace pm::test {
namespace {

class RoleUsageTest : public ChartTest {
 protected:
  // The tests count on ten roles at positions 0 to 9, so 10 is the first position past the end,
  // and on two role groups and two resources at 0 and 1.
  RoleUsageTest() : model_(kMethOrgChart) { model_.Dictionary(2, 10, 2); }
  CRDRoleList& Roles() const { return *model_.Dict()->GetRoleList(); }
  CRDAssociationList& Assocs() const { return *model_.Dict()->GetAssociationList(); }
  bool RoleUsed(long r) const { return Roles().GetItemAt(r)->GetInUse(); }
  bool AssocUsed(long a) const { return Assocs().GetItemAt(a)->GetInUse(); }
  std::string RoleName(long r) const {
    std::string name;
    Roles().GetNameFromId(r, name);
    return name;
  }
  // A chart whose one box names the association.
  void Chart(long association) {
    const int d = model_.TreeDiagram(-1, kMethOrgChart);
    COrgChart(model_.Ww(d)).AddChildBox(-1, association, 0);
  }

  ChartModel model_;
};

TEST_F(RoleUsageTest, RoleOfAChartBoxIsInUseOthersAreNot) {
  const long used = model_.Assoc(1, 0);
  const long unused = model_.Assoc(2, 1);
  Roles().GetItemAt(5)->SetInUse();  // a stale mark goes
  Chart(used);
  fix_orgchart_roles(model_.m);
  // The box names only the association; the pass carries the mark on to its role 1 and its role
  // group 0.
  EXPECT_TRUE(AssocUsed(used));
  EXPECT_TRUE(RoleUsed(1));
  EXPECT_TRUE(model_.Dict()->GetRoleTypeList()->GetItemAt(0)->GetInUse());
  EXPECT_FALSE(AssocUsed(unused));
  EXPECT_FALSE(RoleUsed(2));
  EXPECT_FALSE(RoleUsed(5));
  EXPECT_FALSE(model_.Dict()->GetRoleTypeList()->GetItemAt(1)->GetInUse());
}

struct LostCase {
  const char* name;
  std::vector<long> removed;  // in order: the first removed is the first free
  long slot;
};

class LostRoleTest : public RoleUsageTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostRoleTest, LaneOfAMissingRoleGetsAPlaceholder) {
  const LostCase& c = GetParam();
  // Made while role 7 still exists, so that the removal below leaves it pointing at a missing
  // role.
  const long assoc = model_.Assoc(7, 0);
  for (long r : c.removed) Roles().RemoveItem(r);
  const int lanes = model_.LanePage(0, {7, 2});
  fix_orgchart_roles(model_.m);
  // With {3, 7} removed, position 3 is the first free one, so the lane moves from 7 to 3 and the
  // placeholder is named "Lost Role 3". The association that named role 7 has to follow to 3,
  // while the lane of role 2 stays as it was.
  EXPECT_EQ(model_.LaneRole(lanes, 0), c.slot);
  EXPECT_EQ(model_.LaneRole(lanes, 1), 2);
  EXPECT_EQ(RoleName(c.slot), "Lost Role " + std::to_string(c.slot));
  EXPECT_TRUE(RoleUsed(c.slot));
  EXPECT_EQ(Assocs().GetItemAt(assoc)->GetRoleID(), c.slot);
}

// The last argument builds the test names, which GoogleTest requires to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Slots, LostRoleTest,
                         ::testing::Values(LostCase{"SameSlotFirstFree", {7}, 7},
                                           LostCase{"AnotherSlotFirstFree", {3, 7}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoleUsageTest, LaneOfARoleBeyondTheListGetsANewSlot) {
  // No position from 0 to 9 is free here, so the placeholder is appended at 10 rather than put at
  // 40.
  const int lanes = model_.LanePage(0, {40});
  fix_orgchart_roles(model_.m);
  EXPECT_EQ(model_.LaneRole(lanes, 0), 10);
  EXPECT_EQ(RoleName(10), "Lost Role 10");
}

TEST_F(RoleUsageTest, LanesOfTwoDiagramsShareOnePlaceholder) {
  Roles().RemoveItem(3);
  Roles().RemoveItem(7);
  const int first = model_.LanePage(0, {7});
  const int second = model_.LanePage(1, {7, 7});
  fix_orgchart_roles(model_.m);
  EXPECT_EQ(model_.LaneRole(first, 0), 3);
  EXPECT_EQ(model_.LaneRole(second, 0), 3);
  EXPECT_EQ(model_.LaneRole(second, 1), 3);
  // Ten roles less two removed plus one placeholder gives 9. One placeholder per diagram would
  // give 10, and one per lane 11.
  EXPECT_EQ(Roles().GetNumItems(), 9);
  EXPECT_TRUE(model_.Dict()->GetRoleTypeList()->GetItemAt(1)->GetInUse());
}

TEST_F(RoleUsageTest, ActivityLosesADeletedAssociationKeepsTheRest) {
  const long a0 = model_.Assoc(0, 0);
  const long gone = model_.Assoc(1, 0);
  const long a2 = model_.Assoc(2, 1);
  const int act = model_.Act("Work");
  // Two entries must go: one whose association is removed below and 77, which never named one. The
  // survivors keep their order.
  model_.SetRoles(act, {a0, gone, a2, 77});
  Assocs().RemoveItem(gone);
  fix_orgchart_roles(model_.m);
  const sActiv& a = model_.m->acts[act];
  // Stops the test on a wrong count, because the next check reads the first two elements.
  ASSERT_EQ(a.nextra, 2);
  EXPECT_EQ(std::vector<long>({static_cast<LONG>(a.extra[0]), static_cast<LONG>(a.extra[1])}),
            std::vector<long>({a0, a2}));
  EXPECT_TRUE(AssocUsed(a0));
  EXPECT_TRUE(AssocUsed(a2));
  EXPECT_TRUE(RoleUsed(0));
  EXPECT_TRUE(RoleUsed(2));
  EXPECT_FALSE(RoleUsed(1));
}

// A removal that leaves the list as it was must not make the scan repeat
// without end.
TEST_F(RoleUsageTest, RemovalThatDoesNothingEndsTheScan) {
  struct NoRemoval : pm::diagramkinds::StandaloneDiagramKinds {
    void delActRrgassoc(sModel*, long, long) override {}
  } kinds;
  pm::diagramkinds::SetDiagramKindsHost(&kinds);
  const int act = model_.Act("Work");
  model_.SetRoles(act, {55});
  fix_orgchart_roles(model_.m);
  // The entry 55 names no association, yet the overridden removal leaves it in place. The pass has
  // to notice the unchanged list, report one internal check failure and go on.
  EXPECT_EQ(model_.m->acts[act].nextra, 1);
  EXPECT_EQ(pm::diagramkinds::InternalCheckFailures(), 1);
}

TEST_F(RoleUsageTest, ResourceAssociationMarksItsPlainAssociation) {
  const long plain = model_.Assoc(4, 1);
  // Same role and group as the plain association, plus resource 1. The third association shares
  // only the role, which is not enough to be marked.
  const long withResource = model_.Assoc(4, 1, 1);
  const long other = model_.Assoc(4, 0);
  Chart(withResource);
  fix_orgchart_roles(model_.m);
  EXPECT_TRUE(AssocUsed(withResource));
  EXPECT_TRUE(AssocUsed(plain));
  EXPECT_FALSE(AssocUsed(other));
  EXPECT_TRUE(model_.Dict()->GetResourceList()->GetItemAt(1)->GetInUse());
  EXPECT_FALSE(model_.Dict()->GetResourceList()->GetItemAt(0)->GetInUse());
}

TEST_F(RoleUsageTest, IndexesNamingNothingAreSkipped) {
  Chart(99);
  const int lanes = model_.LanePage(9, {1});
  // An association of a missing group and resource, used by an activity.
  long broken = -1;
  ASSERT_TRUE(Assocs().AddItem(CRDAssociationContext(), broken));
  CRDAssociation* item = Assocs().GetItemAt(broken);
  item->SetRoleID(8);
  item->SetRoleGroupID(9);
  item->SetResourceID(9);
  model_.SetRoles(model_.Act("Work"), {broken});
  // A bad index must not stop the valid ones beside it from counting: role 1 is marked although
  // its page names group 9, and role 8 although its association names a missing group and
  // resource.
  fix_orgchart_roles(model_.m);
  EXPECT_EQ(model_.LaneRole(lanes, 0), 1);
  EXPECT_TRUE(RoleUsed(1));
  EXPECT_TRUE(AssocUsed(broken));
  EXPECT_TRUE(RoleUsed(8));
}

TEST_F(RoleUsageTest, ModelWithoutADictionaryIsLeftAlone) {
  ChartModel bare;
  delete bare.m->role_dict;
  // The pointer is cleared after the delete so that the pass finds null instead of a freed
  // dictionary.
  bare.m->role_dict = nullptr;
  fix_orgchart_roles(bare.m);
  fix_orgchart_roles(nullptr);
  EXPECT_EQ(bare.m->role_dict, nullptr);
}

// --- The role list of an activity, by the rules of the editing code ---

TEST_F(RoleUsageTest, ActivityKeepsOneAssociationPerRoleGroup) {
  const long g0a = model_.Assoc(0, 0);
  const long g0b = model_.Assoc(1, 0);
  const long g1 = model_.Assoc(2, 1);
  const int act = model_.Act("Work");
  namespace dk = pm::diagramkinds;
  dk::AddActRrgassoc(model_.m, act, g0a);
  dk::AddActRrgassoc(model_.m, act, g1);
  // Shares role group 0 with g0a and so replaces it. The next call adds nothing, because 99 names
  // no association, which leaves g0b and g1 and a count of 2.
  dk::AddActRrgassoc(model_.m, act, g0b);
  dk::AddActRrgassoc(model_.m, act, 99);
  long assoc = 0, role = 0;
  EXPECT_EQ(dk::FindActRrgassoc(model_.m, act, 0, &assoc, &role), 0);
  EXPECT_EQ(assoc, g0b);
  EXPECT_EQ(role, 1);
  EXPECT_EQ(dk::FindActRrgassoc(model_.m, act, 1, &assoc, &role), 1);
  EXPECT_EQ(model_.m->acts[act].nextra, 2);
  dk::DelActRrgassoc(model_.m, act, g0b);
  // A miss also overwrites both outputs with -1, so a caller does not keep the values of an
  // earlier hit.
  EXPECT_EQ(dk::FindActRrgassoc(model_.m, act, 0, &assoc, &role), -1);
  EXPECT_EQ(assoc, -1);
  EXPECT_EQ(role, -1);
  dk::DelActRrgassoc(model_.m, act, 12345);
  EXPECT_EQ(model_.m->acts[act].nextra, 1);
  dk::DelActRrgassoc(model_.m, act, g1);
  EXPECT_EQ(model_.m->acts[act].nextra, 0);
  // Removing the last entry leaves a null array, not an empty allocated one.
  EXPECT_EQ(model_.m->acts[act].extra, nullptr);
}

}  // namespace
}  // namespace pm::test
