// The dictionary-row wrappers of roles, role groups and resources, the
// role association table and the resource association index.
#include "modelstudio/propframework/core/role_wrappers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/propframework/core/tests/propframework_fixture.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "uiresources/help_ids.h"

namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

class RoleWrapperTest : public pm::test::PropFrameworkTest {
 protected:
  RoleWrapperTest() { m = NewModel(); }
  // The purge test leaves a value in the global g_helpid and the table test builds a global table,
  // so both are reset here. Otherwise a later test would inherit the purge setting and get no
  // delete question.
  ~RoleWrapperTest() override {
    g_helpid = pm::platform::kNoHelp;
    FreeRoleAssociationTable();
  }

  CRDRoleDictionary* Dict() { return m->role_dict; }
  CRDAssociationList& Assocs() { return *Dict()->GetAssociationList(); }
  long Role(const std::string& name) { return Add(*Dict()->GetRoleList(), CRDRoleContext(), name); }
  long Group(const std::string& name) {
    return Add(*Dict()->GetRoleTypeList(), CRDRoleTypeContext(), name);
  }
  long Resource(const std::string& name) {
    return Add(*Dict()->GetResourceList(), CRDResourceContext(), name);
  }
  // AddItem reports the new item's position through the reference, and the name is set afterwards
  // on the item at that position. In a fresh list the positions count from 0, so a test's first
  // Role() is 0 and its second is 1. The expected strings below rely on that.
  template <class List, class Context>
  static long Add(List& list, const Context& context, const std::string& name) {
    long id = -1;
    list.AddItem(context, id);
    list.GetItemAt(id)->SetName(name);
    return id;
  }
  // A resource of -1 makes a plain membership of a role in a group. Any other value ties that pair
  // to a resource.
  void Assoc(long role, long group, long resource = -1) {
    Assocs().AddAssociation(role, group, resource);
  }
  // "role/group/resource" of every association, in list order.
  std::string Associations() {
    std::string out;
    for (long i = 0; i < Assocs().GetCount(); ++i) {
      // Removed associations leave holes in the list, and a hole has no item to read.
      if (!Assocs().IsValidIndex(i)) continue;
      const CRDAssociation& a = *Assocs().GetItemAt(i);
      if (!out.empty()) out += ' ';
      out += std::to_string(a.GetRoleID()) + "/" + std::to_string(a.GetRoleGroupID()) + "/" +
             std::to_string(a.GetResourceID());
    }
    return out;
  }

  ScopedService<ScriptedMessageBox> box_;
};

TEST_F(RoleWrapperTest, DeletingARoleFreesItsPositionForTheNextOne) {
  for (const char* name : {"Clerk", "Buyer", "Boss"}) Role(name);
  const long g = Group("Sales");
  // The list starts as "1/0/-1 0/0/-1", so deleting role 1 has to take out the first entry and
  // leave the second where it is.
  Assoc(1, g);
  Assoc(0, g);
  XVRoleDTWrapper w(m);
  EXPECT_EQ(w.GetObjectCount(), 0) << "an unpositioned wrapper counts nothing";
  EXPECT_EQ(w.GetNameLabel(), "Name:");
  ASSERT_TRUE(w.SetObjectId(1));
  EXPECT_TRUE(w.DeleteObject());
  EXPECT_EQ(Associations(), "0/0/-1") << "the role's associations go with it";
  EXPECT_FALSE(w.SetObjectId(1));
  EXPECT_EQ(w.GetObjectCount(), 2);
  // The wrapper still stands on position 1 after the delete, so a repeated delete has to notice
  // the hole and answer FALSE.
  EXPECT_FALSE(w.DeleteObject()) << "the stale position holds nothing";
  ASSERT_TRUE(w.CreateObject());
  EXPECT_EQ(w.GetObjectId(), 1) << "the next role takes position 1";
  // The preset "x" shows that GetName really writes. The empty result shows that the new role did
  // not inherit "Buyer" from the position's former owner.
  std::string name = "x";
  w.GetName(name);
  EXPECT_EQ(name, "");
}

TEST_F(RoleWrapperTest, DeletingAGroupOrAResourceRemovesWhatNamesIt) {
  const long clerk = Role("Clerk");
  const long admin = Group("Admin"), sales = Group("Sales");
  const long desk = Resource("Desk");
  Assoc(clerk, admin);
  Assoc(clerk, admin, desk);
  Assoc(clerk, sales);
  // The list is now "0/0/-1 0/0/0 0/1/-1 0/1/0". Deleting the desk removes the second and fourth
  // entries, and deleting group 0 then removes the first.
  Assoc(clerk, sales, desk);
  XVResourceDTWrapper res(m);
  ASSERT_TRUE(res.SetObjectId(desk));
  EXPECT_TRUE(res.DeleteObject());
  EXPECT_EQ(Associations(), "0/0/-1 0/1/-1") << "only those carrying the resource";
  XVRoleTypeDTWrapper group(m);
  ASSERT_TRUE(group.SetObjectId(admin));
  EXPECT_TRUE(group.DeleteObject());
  EXPECT_EQ(Associations(), "0/1/-1");
}

TEST_F(RoleWrapperTest, SetRoleTypesKeepsDropsAndAddsMemberships) {
  const long role = Role("Clerk");
  const long g1 = Group("G1"), g2 = Group("G2"), g3 = Group("G3");
  const long desk = Resource("Desk");
  // The positions hold 0/0/-1, 0/2/-1, 0/2/0 and 0/0/0 in this order. Interleaving the groups
  // shows that the store picks entries by group and not by where they stand.
  Assoc(role, g1);
  Assoc(role, g3);
  Assoc(role, g3, desk);
  Assoc(role, g1, desk);
  XVRoleDTWrapper w(m);
  std::vector<int> groups;
  w.GetRoleTypeList(role, groups);
  // The list has one group id per association in list order, so a group that is also tied to a
  // resource appears twice.
  EXPECT_EQ(groups, (std::vector<int>{0, 2, 2, 0}));
  // Groups 0 and 1 are wanted. Both entries of group 2 go, both of group 0 stay, and the new
  // 0/1/-1 lands in a freed position, which is why it is listed before 0/0/0.
  EXPECT_TRUE(w.SetRoleTypes(role, {static_cast<int>(g1), static_cast<int>(g2)}));
  EXPECT_EQ(Associations(), "0/0/-1 0/1/-1 0/0/0")
      << "G1 kept, G3 gone with its resource association, G2 added";
  EXPECT_TRUE(w.SetRoleTypes(role, {}));
  EXPECT_EQ(Associations(), "") << "an empty array removes every association";
  EXPECT_TRUE(w.SetRoleTypes(role, {-1, static_cast<int>(g3)}));
  EXPECT_EQ(Associations(), "0/2/-1") << "negative ids are skipped";
  // The group id 0 is a real one, so the refusal can only come from role 7.
  EXPECT_FALSE(w.SetRoleTypes(7, {0})) << "no such role";
}

TEST_F(RoleWrapperTest, SetRoleAssociationsOfAResource) {
  const long clerk = Role("Clerk"), buyer = Role("Buyer");
  const long sales = Group("Sales");
  const long desk = Resource("Desk");
  XVResourceDTWrapper w(m);
  EXPECT_EQ(w.GetResourceValue(), -1);
  const CRDAssociation skipped(clerk, -1, -1);
  // The entry itself carries resource -1 but is stored as 0/0/0: the resource comes from the first
  // argument and not from the entry.
  EXPECT_TRUE(w.SetRoleAssociations(desk, {CRDAssociation(clerk, sales, -1), skipped}));
  EXPECT_EQ(Associations(), "0/0/0") << "an entry without role group is skipped";
  // The store is not all or nothing. The old 0/0/0 is removed, 1/0/0 is added, and only then does
  // the entry without a group make the call fail. A caller that gets FALSE must expect the list to
  // have changed.
  EXPECT_FALSE(w.SetRoleAssociations(desk, {CRDAssociation(buyer, sales, -1), skipped}))
      << "with associations already there the same entry fails";
  EXPECT_EQ(Associations(), "1/0/0") << "after its removals and earlier additions";
  std::vector<CRDAssociation> got;
  w.GetRoleAssociations(desk, got);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].GetRoleID(), buyer);
  EXPECT_TRUE(w.SetRoleAssociations(desk, {}));
  EXPECT_EQ(Associations(), "");
}

// An association list whose removals are refused.
class RefusingList : public CRDAssociationList {
 public:
  explicit RefusingList(sModel* model) : CRDAssociationList(model) {}
  // Answering 0 for each item makes the list refuse removals, which the ordinary list in these
  // tests does not do.
  int CanRemoveItem(long, CRDAssociation*) override { return 0; }
};

TEST_F(RoleWrapperTest, ARefusedRemovalIsAFailedStore) {
  RefusingList list(m);
  // The first association, 0/0/-1, is a plain membership. The second, 0/1/5, carries resource 5,
  // so the role stores and the resource stores below each find something they have to remove.
  for (auto [group, resource] : {std::pair{0L, -1L}, {1L, 5L}}) {
    long id = -1;
    ASSERT_TRUE(list.AddItem(CRDAssociationContext(0, group, resource), id));
    CRDAssociation* a = list.GetItemAt(id);
    a->SetRoleID(0);
    a->SetRoleGroupID(group);
    a->SetResourceID(resource);
  }
  struct Case {
    const char* what;
    // The four stores run while the array is being initialized, one after another on the same
    // list. The loop further down only checks the collected results.
    long result;
  } cases[] = {
      {"role types, empty array", pm::propframework::StoreRoleTypes(list, 0, {})},
      {"role types, another group", pm::propframework::StoreRoleTypes(list, 0, {3})},
      {"resource, empty collection", pm::propframework::StoreRoleAssociations(list, 5, {})},
      {"resource, another entry",
       pm::propframework::StoreRoleAssociations(list, 5, {CRDAssociation(2, 2, -1)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.result);
  }
  // The count shows that nothing was removed and also that the new entries of the second and
  // fourth cases were not added after the refusal.
  EXPECT_EQ(list.GetNumItems(), 2);
}

TEST_F(RoleWrapperTest, TheAssociationTableIsSortedAndSkipsUnnamed) {
  const long buyer = Role("Buyer"), clerk = Role("Clerk"), nameless = Role("");
  const long sales = Group("Sales"), admin = Group("Admin");
  const long desk = Resource("Desk");
  Assoc(buyer, sales);
  Assoc(clerk, admin);
  Assoc(nameless, admin);
  // Of the four associations two reach the table. The one of the nameless role is skipped, and so
  // is this one, because it carries a resource.
  Assoc(clerk, sales, desk);
  // BuildRoleAssociationTable takes no argument, so the model has to be set in the global gp_cm
  // first.
  gp_cm = m;
  BuildRoleAssociationTable();
  ASSERT_EQ(GetRoleAssociationCount(), 2);
  const sRoleAssocEntry* table = GetRoleAssociationTable();
  EXPECT_EQ(table[0].text, "Admin / Clerk");
  // The ids move with their texts in the sort: "Admin / Clerk" was added second but comes first.
  EXPECT_EQ(table[0].id, 1);
  EXPECT_EQ(table[1].text, "Sales / Buyer");
  EXPECT_EQ(table[1].id, 0);
  BuildRoleAssociationTable();
  EXPECT_EQ(GetRoleAssociationCount(), 2) << "a rebuild replaces the table";
  {
    // The inner scope ends the wrapper's life before the check below. Its constructor and its
    // destructor both discard the global table, so a pointer from GetRoleAssociationTable must not
    // be kept across either.
    XVResourceDTWrapper grid(m);
    EXPECT_EQ(GetRoleAssociationCount(), 0) << "a new resource grid starts without one";
    BuildRoleAssociationTable();
    EXPECT_EQ(GetRoleAssociationCount(), 2);
  }
  EXPECT_EQ(GetRoleAssociationTable(), nullptr) << "freed with the wrapper";
  ResourceAssocs index(m);
  std::vector<std::string> texts;
  index.GetAssociationTexts(desk, texts);
  // Each association gives two texts, the group's name and then the role's.
  EXPECT_EQ(texts, (std::vector<std::string>{"Sales", "Clerk"}));
  texts.clear();
  // No resource has position 9, and the call adds nothing.
  index.GetAssociationTexts(9, texts);
  EXPECT_TRUE(texts.empty());
}

TEST_F(RoleWrapperTest, DeleteQuestionsAndPurge) {
  const long role = Role("Clerk");
  const long group = Group("Sales");
  const long desk = Resource("Desk");
  XVRoleDTWrapper r(m);
  XVRoleTypeDTWrapper g(m);
  XVResourceDTWrapper s(m);
  EXPECT_FALSE(r.ConfirmDelete(TRUE)) << "not positioned";
  ASSERT_TRUE(r.SetObjectId(role));
  ASSERT_TRUE(g.SetObjectId(group));
  ASSERT_TRUE(s.SetObjectId(desk));
  EXPECT_TRUE(r.ConfirmDelete(FALSE));
  EXPECT_TRUE(box_->Calls().empty()) << "ask zero: no question";
  struct Case {
    XVBaseModifyObjectProp* row;
    const char* question;
  } cases[] = {
      {&r, "Are you sure you want to delete the selected Role?"},
      {&g, "Are you sure you want to delete the selected Role Group?"},
      {&s, "Are you sure you want to delete the selected Resource?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    box_->Answer(IDNO);
    EXPECT_FALSE(c.row->ConfirmDelete(TRUE));
    box_->Answer(IDYES);
    EXPECT_TRUE(c.row->ConfirmDelete(TRUE));
    // The last call is the one answered with Yes, as each row is asked twice.
    EXPECT_EQ(box_->Calls().back().text, c.question);
    // The mask keeps only the button set, so an icon or default button flag would not upset the
    // comparison.
    EXPECT_EQ(box_->Calls().back().type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
  }
  const std::size_t asked = box_->Calls().size();
  g_helpid = pm::uiresources::kHelpPurge;
  EXPECT_TRUE(r.ConfirmDelete(TRUE)) << "purge: no question";
  // Being in use outranks the purge setting: g_helpid still says purge here, yet the delete is
  // refused, and without a question.
  Dict()->GetRoleList()->GetItemAt(role)->SetInUse();
  EXPECT_FALSE(r.CanDelete());
  EXPECT_FALSE(r.ConfirmDelete(TRUE)) << "a role in use is not deletable";
  EXPECT_EQ(box_->Calls().size(), asked);
}

TEST_F(RoleWrapperTest, ItemOperationsNeedAPosition) {
  XVRoleDTWrapper r(m);
  EXPECT_EQ(r.GetShape(), -1);
  EXPECT_EQ(r.GetBitmapIndex(), -1);
  EXPECT_EQ(r.GetImportance(), 0);
  EXPECT_FALSE(r.SetName("x"));
  EXPECT_FALSE(r.SetBitmapIndex(0));
  // The bitmap list belongs to the dictionary, so it is available without a position.
  EXPECT_EQ(r.GetBitmapList(), Dict()->GetBitmapList());
  ASSERT_TRUE(r.SetObjectId(static_cast<int>(Role("Clerk"))));
  EXPECT_FALSE(r.SetBitmapIndex(-1)) << "a negative bitmap id is refused";
  EXPECT_TRUE(r.SetBitmapIndex(2));
  EXPECT_EQ(r.GetBitmapIndex(), 2);
  EXPECT_TRUE(r.SetShape(7));
  EXPECT_EQ(r.GetShape(), 7);
  EXPECT_TRUE(r.SetImportance(RoleImportance::High));
  EXPECT_EQ(r.GetImportance(), RoleImportance::High);
  EXPECT_TRUE(r.SetDefinition("Files papers"));
  std::string text;
  r.GetDefinition(text);
  EXPECT_EQ(text, "Files papers");
  // Starting from 0 shows that the call writes -1 itself for a role without a reference number.
  int number = 0;
  r.GetReferenceNumber(number);
  EXPECT_EQ(number, -1);
  sModel* none = nullptr;
  // With no model there is no dictionary to create in, so the create fails and the wrapper stays
  // unpositioned.
  XVResourceDTWrapper lost(none);
  EXPECT_FALSE(lost.CreateObject());
  EXPECT_EQ(lost.GetObjectId(), -1);
}

}  // namespace
