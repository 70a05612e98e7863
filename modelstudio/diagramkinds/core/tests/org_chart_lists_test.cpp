// The texts and candidate associations that the organization chart pages
// list from the role dictionary.
#include "modelstudio/diagramkinds/core/org_chart_lists.h"

#include "modelstudio/diagramkinds/core/tests/chart_fixture.h"

namespace pm::test {
namespace {

class OrgChartListsTest : public ChartTest {
 protected:
  OrgChartListsTest() : model_(kMethOrgChart) {
    // Two groups, three roles and two resources, named G0, R0, Res0 and so on. Assoc takes role,
    // group and an optional resource. Its results count up from 0 in call order, and the cases
    // below rely on that: 1 is withResource and 3 is otherGroup.
    model_.Dictionary(2, 3, 2);
    plain = model_.Assoc(0, 0);
    withResource = model_.Assoc(0, 0, 1);
    other = model_.Assoc(1, 0);
    otherGroup = model_.Assoc(2, 1);
  }
  CRDRoleDictionary* Dict() const { return model_.Dict(); }
  ChartModel model_;
  long plain = -1, withResource = -1, other = -1, otherGroup = -1;
};

TEST_F(OrgChartListsTest, TextsJoinTheNamesThatExistWithTheDelimiter) {
  struct Case {
    long association;
    const char* available;
    const char* selected;
  };
  // Missing parts take their delimiter with them, and an index outside the list, such as 99 or -1,
  // gives an empty text.
  for (const Case& c : {Case{0, "R0", "G0 -- R0"}, Case{1, "R0 -- Res1", "G0 -- R0 -- Res1"},
                        Case{3, "R2", "G1 -- R2"}, Case{99, "", ""}, Case{-1, "", ""}}) {
    SCOPED_TRACE(c.association);
    EXPECT_EQ(pm::diagramkinds::AvailableAssociationText(Dict(), c.association), c.available);
    EXPECT_EQ(pm::diagramkinds::SelectedAssociationText(Dict(), c.association), c.selected);
  }
  // A role gone from the dictionary leaves the names that are left.
  Dict()->GetRoleList()->RemoveItem(1);
  // The association still points to role 1, which is gone, so the group is what remains.
  EXPECT_EQ(pm::diagramkinds::SelectedAssociationText(Dict(), other), "G0");
  EXPECT_EQ(pm::diagramkinds::AvailableAssociationText(nullptr, plain), "");
}

TEST_F(OrgChartListsTest, CandidatesLeaveOutTheSiblingsAndPutTheBoxsOwnLast) {
  using pm::diagramkinds::BoxNameCandidates;
  // plain belongs to a sibling and drops out. other is the box's own and appears once, at the end,
  // instead of in list order.
  EXPECT_EQ(BoxNameCandidates(Dict(), 0, {plain}, other), (std::vector<long>{withResource, other}));
  EXPECT_EQ(BoxNameCandidates(Dict(), 0, {}, -1), (std::vector<long>{plain, withResource, other}));
  // The one association of group 1 is already taken, so nothing is left to offer.
  EXPECT_EQ(BoxNameCandidates(Dict(), 1, {otherGroup}, -1), (std::vector<long>{}));
  EXPECT_EQ(pm::diagramkinds::FreeGroupAssociations(Dict(), 0, {withResource}),
            (std::vector<long>{plain, other}));
  EXPECT_TRUE(pm::diagramkinds::FreeGroupAssociations(Dict(), -1, {}).empty()) << "no group";
}

}  // namespace
}  // namespace pm::test
