// The name-ordered walks over the role dictionary: order, tags, snapshots
// after deletion, empty lists, and the association order by role, then
// role group.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modelstudio/diagramkinds/core/role_dict_iters.h"
#include "modelstudio/diagramkinds/core/tests/chart_fixture.h"

namespace {

using Entries = std::vector<std::pair<std::string, long>>;

// Empties nothing and owns nothing: it rewinds the iterator, so one iterator can be walked
// repeatedly. The increment comes before the first read, and each name is copied into a string, so
// the result does not depend on where the iterator moves next.
Entries Walk(XVBaseNameListIter& iter) {
  Entries out;
  iter.Reset();
  while (++iter) out.emplace_back(iter.GetCurrent(), static_cast<long>(iter.GetTag()));
  return out;
}

class RoleDictIterTest : public pm::test::ChartTest {
 protected:
  // Both template arguments must be spelled out at the call, since Context appears in no
  // parameter. A failed ASSERT_TRUE returns from this helper only, not from the test that called
  // it.
  template <class List, class Context>
  static void Add(List* list, const char* name) {
    long id = -1;
    ASSERT_TRUE(list->AddItem(Context(), id));
    list->GetItemAt(id)->SetName(name);
  }
  pm::test::ChartModel model_;
  // Must stay declared after model_, because members are initialised in declaration order and this
  // one reads model_.
  CRDRoleDictionary* d_ = model_.Dict();
};

// The three named lists order alike: case does not count, and each entry's
// tag is its position in the list.
TEST_F(RoleDictIterTest, NamedListsComeOutByNameWithoutCaseTaggedByPosition) {
  for (const char* name : {"beta", "Alpha", "gamma"}) {
    Add<CRDRoleList, CRDRoleContext>(d_->GetRoleList(), name);
    Add<CRDRoleTypeList, CRDRoleTypeContext>(d_->GetRoleTypeList(), name);
    Add<CRDResourceList, CRDResourceContext>(d_->GetResourceList(), name);
  }
  const Entries expected{{"Alpha", 1}, {"beta", 0}, {"gamma", 2}};
  CXVRoleDictionaryListIter roles(d_->GetRoleList());
  RoleTypeDictionaryListIter groups(d_->GetRoleTypeList());
  CXVResourceDictionaryIter resources(d_->GetResourceList());
  for (XVBaseNameListIter* iter : std::vector<XVBaseNameListIter*>{&roles, &groups, &resources}) {
    EXPECT_EQ(Walk(*iter), expected);
    EXPECT_EQ(Walk(*iter), expected) << "a reset walks the same snapshot again";
  }
}

TEST_F(RoleDictIterTest, AfterADeletionANewIteratorKeepsThePositionsOfTheOthers) {
  for (const char* name : {"beta", "Alpha", "gamma"})
    Add<CRDRoleList, CRDRoleContext>(d_->GetRoleList(), name);
  // Removing beta at position 0 does not close the gap: Alpha keeps tag 1 and gamma keeps tag 2.
  ASSERT_TRUE(d_->GetRoleList()->RemoveItem(0));
  CXVRoleDictionaryListIter roles(d_->GetRoleList());
  EXPECT_EQ(Walk(roles), (Entries{{"Alpha", 1}, {"gamma", 2}}));
}

TEST_F(RoleDictIterTest, EmptyListsEndAtOnce) {
  CRDRoleList no_storage;
  CXVRoleDictionaryListIter a(&no_storage);
  CXVRoleDictionaryListIter b(nullptr);
  CXVRoleAssocDictIter c(d_->GetAssociationList(), model_.m);
  CXVRoleAssocDictIter e(d_->GetAssociationList(), nullptr);
  for (XVBaseNameListIter* iter : std::vector<XVBaseNameListIter*>{&a, &b, &c, &e}) {
    iter->Reset();
    // The first increment must already fail, and the current name must then be an empty string; a
    // null pointer would not pass EXPECT_STREQ.
    EXPECT_FALSE(++*iter);
    EXPECT_STREQ(iter->GetCurrent(), "");
  }
}

TEST_F(RoleDictIterTest, AssociationsAreBlankNamedAndOrderedByRoleThenRoleGroup) {
  for (const char* name : {"Clerk", "admin", "Buyer"})
    Add<CRDRoleList, CRDRoleContext>(d_->GetRoleList(), name);
  for (const char* name : {"Sales", "hr", "Finance"})
    Add<CRDRoleTypeList, CRDRoleTypeContext>(d_->GetRoleTypeList(), name);
  // Assoc takes a role position and a role group position, so this one joins Clerk and Sales. The
  // creation order differs from the sorted order on both keys.
  const long clerk_sales = model_.Assoc(0, 0);
  const long buyer_hr = model_.Assoc(2, 1);
  const long clerk_finance = model_.Assoc(0, 2);
  const long admin_sales = model_.Assoc(1, 0);
  const long clerk_hr = model_.Assoc(0, 1);
  CXVRoleAssocDictIter iter(d_->GetAssociationList(), model_.m);
  // Every name is a blank, so only the tags show the order. Ignoring case, the roles run admin,
  // Buyer, Clerk, and Clerk's three groups run Finance, hr, Sales; a comparison by case would put
  // admin last.
  EXPECT_EQ(Walk(iter), (Entries{{" ", admin_sales},
                                 {" ", buyer_hr},
                                 {" ", clerk_finance},
                                 {" ", clerk_hr},
                                 {" ", clerk_sales}}));
  // Without a model the snapshot stays in position order.
  CXVRoleAssocDictIter unsorted(d_->GetAssociationList(), nullptr);
  EXPECT_EQ(Walk(unsorted), (Entries{{" ", clerk_sales},
                                     {" ", buyer_hr},
                                     {" ", clerk_finance},
                                     {" ", admin_sales},
                                     {" ", clerk_hr}}));
}

}  // namespace
