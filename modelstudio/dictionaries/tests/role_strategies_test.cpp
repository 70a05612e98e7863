// The role and resource dictionaries' columns over a model's role
// dictionary: role groups, associations, importance, bitmap and shape.
#include "modelstudio/dictionaries/role_strategies.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "modelstudio/diagramkinds/core/role_dict_iters.h"
#include "modelstudio/dictionaries/tests/dictionary_grid_fixture.h"
#include "modelstudio/propframework/core/role_wrappers.h"
#include "procdata/geometry/role_dict.h"

namespace pm::test {
namespace {

// The grid kinds handed to CDictionaryCore, which decide the columns that the tests look up.
constexpr int kRoles = 11, kResources = 13;
// The number under which a cell keeps its selection as text, such as "3" for bitmap id 3 and "-1"
// for no bitmap.
constexpr WORD kAttrSelection = 14312;

// Fills the model's role dictionary through short helpers, then builds a grid over one of its
// lists. Ids returned by the helpers are what associations and cells refer to.
class RoleGridTest : public DictionaryGridTest {
 protected:
  // core works through rows, and rows through names. names belongs to this class and is destroyed
  // before the inherited members, so core has to go first.
  ~RoleGridTest() override { core.reset(); }
  CRDRoleDictionary& Dict() { return *model->role_dict; }
  template <class List, class Context>
  static long Add(List& list, const Context& context, const std::string& name) {
    // AddItem writes the new item's id here; the name is then set through that id.
    long id = -1;
    list.AddItem(context, id);
    list.GetItemAt(id)->SetName(name);
    return id;
  }
  long Role(const std::string& n) { return Add(*Dict().GetRoleList(), CRDRoleContext(), n); }
  long Group(const std::string& n) {
    return Add(*Dict().GetRoleTypeList(), CRDRoleTypeContext(), n);
  }
  long Resource(const std::string& n) {
    return Add(*Dict().GetResourceList(), CRDResourceContext(), n);
  }
  // A resource of -1 links a role and a group with no resource.
  void Assoc(long role, long group, long resource = -1) {
    Dict().GetAssociationList()->AddAssociation(role, group, resource);
  }
  CDictionaryCore& RoleGrid(int kind, XVBaseWrapper* wrapper,
                            std::unique_ptr<XVBaseNameListIter> rowNames) {
    // An earlier core still points at the old rows and names, so it is dropped before they are
    // replaced.
    core.reset();
    names = std::move(rowNames);
    // rows keeps plain pointers to names and to the wrapper. The wrapper stays the caller's and
    // must live as long as the grid is used.
    rows = std::make_unique<XVWrapperDictionaryIter>(model, names.get(), wrapper);
    core = std::make_unique<CDictionaryCore>(rows.get(), kind, nullptr);
    core->Initialize();
    core->LoadDictionary();
    CGXGridDriver(*core).ShowRows(1, core->GetRowCount());
    return *core;
  }
  CGXStyle Cell(ROWCOL r, int kind) const {
    CGXStyle s;
    // Finds the column by kind, so the tests do not depend on the column order.
    core->ComposeStyleRowCol(r, core->FindColumnOfKind(kind), &s);
    return s;
  }
  std::unique_ptr<XVBaseNameListIter> names;
};

TEST_F(RoleGridTest, ANewRoleRowIsLowWithoutBitmapShapeOrGroups) {
  Role("Clerk");
  XVRoleDTWrapper wrapper(model);
  CDictionaryCore& g =
      RoleGrid(kRoles, &wrapper, std::make_unique<CXVRoleDictionaryListIter>(Dict().GetRoleList()));
  // The last row is the empty one, where a new role would be typed.
  const ROWCOL empty = g.GetRowCount();
  EXPECT_EQ(Cell(empty, 43).GetUserAttribute(kAttrSelection), "0");
  EXPECT_EQ(Cell(empty, 43).GetControl(), 14317);
  EXPECT_EQ(Cell(empty, 41).GetUserAttribute(kAttrSelection), "-1");
  EXPECT_EQ(Cell(empty, 41).GetItemDataPtr(), Dict().GetBitmapList());
  EXPECT_EQ(Cell(empty, 44).GetUserAttribute(kAttrSelection), "0");
  const CGXStyle groups = Cell(empty, 49);
  EXPECT_EQ(groups.GetControl(), 14310);
  // Even with no groups the cell carries an array, empty but not null, which the cell's control
  // can fill in place.
  ASSERT_NE(groups.GetItemDataPtr(), nullptr);
  EXPECT_TRUE(static_cast<XVRoleGroupIdArray*>(groups.GetItemDataPtr())->empty());
}

TEST_F(RoleGridTest, ARolesGroupsFillItsArrayAndTheArrayAsEditedReachesTheModel) {
  const long clerk = Role("Clerk");
  const long sales = Group("Sales");
  const long back = Group("Back office");
  // Left out of the associations, so that the edit below has a group to bring in.
  const long third = Group("Audit");
  Assoc(clerk, sales);
  Assoc(clerk, back);
  Dict().GetRoleList()->GetItemAt(clerk)->SetBitmapId(3);
  XVRoleDTWrapper wrapper(model);
  CDictionaryCore& g =
      RoleGrid(kRoles, &wrapper, std::make_unique<CXVRoleDictionaryListIter>(Dict().GetRoleList()));
  const CGXStyle cell = Cell(1, 49);
  // This is the cell's own array, not a copy: what is written through the pointer is what Save
  // later stores.
  auto* groups = static_cast<XVRoleGroupIdArray*>(cell.GetItemDataPtr());
  ASSERT_NE(groups, nullptr);
  EXPECT_EQ(*groups, (XVRoleGroupIdArray{static_cast<DWORD>(sales), static_cast<DWORD>(back)}));
  // For a role's groups the selection is the id of the role itself, not of a group.
  EXPECT_EQ(cell.GetUserAttribute(kAttrSelection), std::to_string(clerk));
  EXPECT_EQ(Cell(1, 41).GetUserAttribute(kAttrSelection), "3");

  // The cell control's edit: Sales out, Audit in; no bitmap chosen.
  *groups = {static_cast<DWORD>(back), static_cast<DWORD>(third)};
  CGXStyle none;
  none.SetUserAttribute(kAttrSelection, "-1");
  g.SetStyleRowCol(1, g.FindColumnOfKind(41), none);
  // The control tells the grid of its edit, as its drop-down store does.
  g.OnModifyCell(1, g.FindColumnOfKind(49));
  ASSERT_TRUE(g.OnValidateCell(1, g.FindColumnOfKind(49)));
  EXPECT_TRUE(g.Save());
  ASSERT_TRUE(wrapper.SetObjectId(static_cast<int>(clerk)));
  std::vector<int> stored;
  wrapper.GetRoleTypeList(static_cast<int>(clerk), stored);
  // The order of the stored groups is not checked. The expected list relies on ids rising as
  // groups are added, Back office before Audit.
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<int>{static_cast<int>(back), static_cast<int>(third)}));
  EXPECT_EQ(Dict().GetRoleList()->GetItemAt(clerk)->GetBitmapId(), 3)
      << "a bitmap cell at -1 stores nothing";
}

TEST_F(RoleGridTest, AResourceLoadsItsAssociationsAndTheEmptyRowKeepsAnEmptyArray) {
  const long clerk = Role("Clerk");
  const long sales = Group("Sales");
  const long desk = Resource("Desk");
  // With a resource given, the association belongs to Desk and shows up in its row.
  Assoc(clerk, sales, desk);
  XVResourceDTWrapper wrapper(model);
  CDictionaryCore& g = RoleGrid(
      kResources, &wrapper, std::make_unique<CXVResourceDictionaryIter>(Dict().GetResourceList()));
  auto* loaded = static_cast<XVRoleAssociationArray*>(Cell(1, 52).GetItemDataPtr());
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->size(), 1u);
  EXPECT_EQ((*loaded)[0].GetRoleID(), clerk);
  EXPECT_EQ((*loaded)[0].GetRoleGroupID(), sales);
  // The empty row has an array as well, and -1 in place of a resource id.
  auto* empty = static_cast<XVRoleAssociationArray*>(Cell(g.GetRowCount(), 52).GetItemDataPtr());
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(Cell(g.GetRowCount(), 52).GetUserAttribute(kAttrSelection), "-1");
}

}  // namespace
}  // namespace pm::test
