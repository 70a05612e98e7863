// The list, role and name cells of the UDP and role grids, worked headless
// through the kit's driver as a user works them, in list mode (a plain grid)
// and in dictionary mode (a dictionary grid whose column caches the list).
#include <gtest/gtest.h>

#include <QDialog>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/gridcells/core/tests/gridcells_fixture.h"
#include "modelstudio/gridcells/grid_cells_install.h"
#include "modelstudio/gridcells/xv_role_cells.h"
#include "modelstudio/gridcells/xv_udp_list_cells.h"
#include "modelstudio/gridcells/xv_udp_name_cells.h"
#include "modelstudio/gridcells/xv_udp_value_edit.h"
#include "modelstudio/propframework/core/role_wrappers.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/role_dict.h"
#include "uiresources/uiresources.h"

namespace {

using namespace pm::gridcells;
using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

// The members Red, Green, Blue in definition order (positions 0, 1, 2):
// sorted, Blue, Green, Red.
std::unique_ptr<XVUdpMultiValueList> Colours(std::vector<std::string> selected = {}) {
  auto list = std::make_unique<XVUdpMultiValueList>();
  int position = 0;
  for (const char* name : {"Red", "Green", "Blue"}) {
    const bool chosen = std::find(selected.begin(), selected.end(), name) != selected.end();
    list->insert(std::make_unique<XVStringUdpMultiValue>(name, position++, chosen ? 1 : 0));
  }
  return list;
}

// Reads the entries' own flags, in sorted order. In dictionary mode a row's choice is in its bits
// or number instead, so an empty answer here does not mean that no row has a choice.
std::vector<std::string> Selected(const XVUdpMultiValueList& list) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.entries(); ++i)
    if (list[i]->IsSelected()) out.push_back(list[i]->GetText());
  return out;
}

// Holds a borrowed pointer: the list belongs to the test, and SetCachedList replaces the pointer
// without deleting anything.
class Column : public XVUdpColumnCache {
 public:
  XVUdpMultiValueList* GetCachedList() override { return list; }
  void SetCachedList(XVUdpMultiValueList* l) override { list = l; }
  XVUdpMultiValueList* list = nullptr;
};

// A dictionary grid: column 1 caches the colours.
class DictionaryCore : public CXVBaseGridCore {
 public:
  explicit DictionaryCore(CWnd* wnd) : CXVBaseGridCore(wnd) {}
  BOOL IsDictionaryGrid() const override { return TRUE; }
  // Columns other than 1 answer null, so a cell there finds no cached list.
  XVUdpColumnCache* GetColumnObject(ROWCOL col) override { return col == 1 ? &column : nullptr; }
  Column column;
};

// The owning page of a grid window, as the role assignment page is.
class PageSink : public XVPropertyPageSink {
 public:
  void OnDataChanged() override { ++changes; }
  int changes = 0;
};
// Being both window and bridge lets the cells get from the grid's window to the page given to
// AttachPage, whose change count the tests read.
class BridgedWnd : public CWnd, public XVPropertyPageBridge {};

class UdpCellsTest : public pm::test::GridcellsTest {
 protected:
  UdpCellsTest() : resources_(GetRC_Handle()) {
    gp_cm = m;
    // The cells are installed before the grids are made and initialised, and the window has its
    // widget and page before the grids receive its address.
    InstallGridCells();
    wnd.Attach(new QWidget);
    wnd.AttachPage(&page);
    grid = std::make_unique<CXVBaseGridCore>(&wnd);
    dict = std::make_unique<DictionaryCore>(&wnd);
    // The cast gives both elements of the braced list the same pointer type, without which the
    // loop would not compile.
    for (CXVBaseGridCore* g : {grid.get(), static_cast<CXVBaseGridCore*>(dict.get())}) {
      g->Initialize();
      g->SetColCount(2);
      g->SetRowCount(3);
    }
  }
  // The grids go first, so none is left when the cell control factory is emptied. The dialog
  // driver is replaced by an empty one because a test's driver captures locals by reference, and
  // those are gone by now.
  ~UdpCellsTest() override {
    grid.reset();
    dict.reset();
    SetCellControlFactory({});
    FreeRoleAssociationTable();
    pm::platform::ui::SetDialogDriver({});
    pm::platform::ui::ResetCommonDialogs();
  }

  // The style carries the bare pointer, so the data must outlive the cell's use of it; the cells
  // write the user's choice back through it. A failed ASSERT leaves only this helper, not the
  // calling test.
  void Put(CXVBaseGridCore& g, ROWCOL row, ROWCOL col, WORD control, void* data) {
    CGXStyle s;
    s.SetControl(control).SetItemDataPtr(data);
    ASSERT_TRUE(g.SetStyleRowCol(row, col, s));
  }
  // Goes the way of the display without activating the cell: compose the style, find the control
  // registered for its number, ask that control for the text. A missing control gives a marker
  // text, so the comparison fails readably and nothing is dereferenced.
  std::string Shown(CXVBaseGridCore& g, ROWCOL row, ROWCOL col) {
    CGXStyle s;
    g.ComposeStyleRowCol(row, col, &s);
    CGXControl* c = g.GetRegisteredControl(s.GetControl());
    return c ? c->TextForStyle(row, col, s) : std::string("<no control>");
  }
  template <class T>
  T* Cell(CXVBaseGridCore& g, WORD id) {
    // The control is looked up by its number, not by a cell, so its list and text are those of the
    // cell being edited. The answer is null when the number is registered for another class.
    return dynamic_cast<T*>(g.GetRegisteredControl(id));
  }

  // The role dictionary of the model.
  CRDRoleDictionary* Roles() { return m->role_dict; }
  template <class List, class Context>
  static long Add(List& list, const Context& context, const std::string& name) {
    // AddItem hands back the new id through its reference parameter; the name can be set only
    // afterwards, on the item found by that id.
    long id = -1;
    list.AddItem(context, id);
    list.GetItemAt(id)->SetName(name);
    return id;
  }
  long Role(const std::string& name) {
    return Add(*Roles()->GetRoleList(), CRDRoleContext(), name);
  }
  long Group(const std::string& name) {
    return Add(*Roles()->GetRoleTypeList(), CRDRoleTypeContext(), name);
  }
  long Resource(const std::string& name) {
    return Add(*Roles()->GetResourceList(), CRDResourceContext(), name);
  }

  pm::platform::ScopedResourceHandle resources_;
  BridgedWnd wnd;
  PageSink page;
  std::unique_ptr<CXVBaseGridCore> grid;
  std::unique_ptr<DictionaryCore> dict;
};

// --- multi-select ---

TEST_F(UdpCellsTest, MultiSelectShowsTheChosenMembersOnePerLineInSortedOrder) {
  auto list = Colours({"Blue", "Red"});
  dict->column.list = list.get();
  // The shared list has Blue and Red flagged, so the two dictionary cases that expect an empty
  // text also prove that the flags are ignored there. The bits go by position: bit 0 is Red and
  // bit 2 is Blue.
  RWBitVec none(3), redAndBlue(3), tooLong(5);
  redAndBlue.setBit(0);
  redAndBlue.setBit(2);
  tooLong.setBit(1);
  struct Case {
    const char* name;
    CXVBaseGridCore* grid;
    void* data;
    const char* shown;
  } cases[] = {
      {"list mode: the entries' flags", grid.get(), list.get(), "Blue\nRed"},
      {"dictionary mode: the row's bits", dict.get(), &redAndBlue, "Blue\nRed"},
      {"dictionary mode without a set bit", dict.get(), &none, ""},
      {"dictionary mode without a bit vector", dict.get(), nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(*c.grid, 1, 1, NumberOf(kCtlMultiSelectUdp), c.data);
    EXPECT_EQ(Shown(*c.grid, 1, 1), c.shown);
    CGXGridDriver drive(*c.grid);
    ASSERT_TRUE(drive.Activate(1, 1));
    std::string value;
    Cell<XVCGXMultiSelectUdpControl>(*c.grid, NumberOf(kCtlMultiSelectUdp))->GetValue(value);
    EXPECT_EQ(value, c.shown) << "the value text is the display text";
    // Ends the editing so that the next case can put other data into the same cell.
    drive.Escape();
  }
  // A bit vector longer than the list is not offered at all.
  Put(*dict, 2, 1, NumberOf(kCtlMultiSelectUdp), &tooLong);
  // The vector has five bits for three members. The list then opens empty, and closing it must not
  // write the missing ticks back as cleared bits.
  CGXGridDriver drive(*dict);
  ASSERT_TRUE(drive.Activate(2, 1));
  auto* cell = Cell<XVCGXMultiSelectUdpControl>(*dict, NumberOf(kCtlMultiSelectUdp));
  EXPECT_TRUE(cell->IsDropped()) << "activation opens the list";
  EXPECT_EQ(cell->List().GetCount(), 0);
  drive.CloseList();
  EXPECT_TRUE(tooLong.testBit(1)) << "a list that showed nothing unticks nothing";
}

TEST_F(UdpCellsTest, MultiSelectTicksSetTheRowsBitsAndTheFirstChosenTextIsTheEdit) {
  auto list = Colours();
  dict->column.list = list.get();
  RWBitVec bits(3);
  Put(*dict, 1, 1, NumberOf(kCtlMultiSelectUdp), &bits);
  CGXGridDriver drive(*dict);
  ASSERT_TRUE(drive.Activate(1, 1));
  auto* cell = Cell<XVCGXMultiSelectUdpControl>(*dict, NumberOf(kCtlMultiSelectUdp));
  ASSERT_EQ(cell->List().GetCount(), 3);
  EXPECT_EQ(cell->List().GetText(0), "Blue");
  ASSERT_TRUE(drive.ToggleTick(1));  // Green
  ASSERT_TRUE(drive.ToggleTick(2));  // Red
  ASSERT_TRUE(drive.CloseList());
  EXPECT_TRUE(bits.testBit(1));
  EXPECT_TRUE(bits.testBit(0));
  EXPECT_FALSE(bits.testBit(2));
  // The edit holds only the first ticked member in sorted order, while the display text below
  // lists both.
  EXPECT_EQ(cell->GetCurrentText(), "Green");
  EXPECT_TRUE(Selected(*list).empty()) << "the shared list keeps no row's choice";
  EXPECT_EQ(Shown(*dict, 1, 1), "Green\nRed");
}

TEST_F(UdpCellsTest, MultiSelectPasteAddsTheNamedMembersToTheChosenOnes) {
  auto list = Colours({"Green"});
  Put(*grid, 1, 1, NumberOf(kCtlMultiSelectUdp), list.get());
  CGXGridDriver drive(*grid);
  ASSERT_TRUE(drive.Activate(1, 1));
  // Activation has opened the list, so it is closed before pasting into the edit.
  drive.CloseList();
  // The text is split at line ends. Blue and Red join the Green already chosen, and Purple, which
  // no member has, is passed over without making the paste fail.
  ASSERT_TRUE(drive.Paste("Blue\nRed\nPurple"));
  EXPECT_EQ(Selected(*list), (std::vector<std::string>{"Blue", "Green", "Red"}));
  ASSERT_TRUE(drive.Enter());
  EXPECT_EQ(Selected(*list), (std::vector<std::string>{"Blue", "Green", "Red"}))
      << "the end of editing keeps them";
}

TEST_F(UdpCellsTest, MultiSelectDeleteClearsTheRowsChoiceAndNotAnotherRows) {
  auto list = Colours({"Green"});
  dict->column.list = list.get();
  // Row 1 starts with Red and Blue, row 2 with Green. Both rows use the one cached list, so a
  // Delete that worked on the list alone could reach the wrong row.
  RWBitVec row1(3), row2(3);
  row1.setBit(0);
  row1.setBit(2);
  row2.setBit(1);
  Put(*dict, 1, 1, NumberOf(kCtlMultiSelectUdp), &row1);
  Put(*dict, 2, 1, NumberOf(kCtlMultiSelectUdp), &row2);
  CGXGridDriver drive(*dict);
  ASSERT_TRUE(drive.Activate(1, 1));
  ASSERT_TRUE(drive.Delete());
  // Enter ends the editing, the moment at which a stale set of ticks could be stored again over
  // the emptied choice.
  ASSERT_TRUE(drive.Enter());
  EXPECT_EQ(Shown(*dict, 1, 1), "") << "the chosen members do not come back";
  EXPECT_FALSE(row1.testBit(0));
  EXPECT_FALSE(row1.testBit(2));
  EXPECT_EQ(Shown(*dict, 2, 1), "Green");
  EXPECT_EQ(dict->GetValueRowCol(1, 1), "");

  // List mode: every flag goes and the value is emptied.
  auto own = Colours({"Blue", "Red"});
  Put(*grid, 1, 1, NumberOf(kCtlMultiSelectUdp), own.get());
  CGXGridDriver plain(*grid);
  ASSERT_TRUE(plain.Activate(1, 1));
  ASSERT_TRUE(plain.Delete());
  EXPECT_TRUE(Selected(*own).empty());
  // Checked without an Enter, so Delete itself has to empty the stored value.
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "");
}

// --- single-select ---

TEST_F(UdpCellsTest, SingleSelectShowsTheMemberOfItsChoiceNumber) {
  auto list = Colours();
  dict->column.list = list.get();
  // The number less one is the position: 3 gives position 2, Blue, and 1 gives position 0, Red.
  // Both 0 and -1 mean no choice and show nothing.
  struct Case {
    LONG number;
    const char* shown;
  } cases[] = {{3, "Blue"}, {1, "Red"}, {0, ""}, {-1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    CGXStyle s;
    // In dictionary mode the style holds the row's choice as a number and the members come from
    // the column's cache; in list mode the style points to the list itself.
    s.SetControl(NumberOf(kCtlSingleSelectUdp)).SetItemDataNumber(c.number);
    ASSERT_TRUE(dict->SetStyleRowCol(1, 1, s));
    EXPECT_EQ(Shown(*dict, 1, 1), c.shown);
  }
}

TEST_F(UdpCellsTest, SingleSelectPickSelectsTheEntryByItsSortedLine) {
  auto list = Colours();
  Put(*grid, 1, 1, NumberOf(kCtlSingleSelectUdp), list.get());
  CGXGridDriver drive(*grid);
  ASSERT_TRUE(drive.Activate(1, 1));
  ASSERT_TRUE(drive.ChooseLine(2));  // Red
  EXPECT_EQ(Selected(*list), std::vector<std::string>{"Red"});
  EXPECT_EQ((*list)[2]->GetPosition(), 0) << "Red is the definition's first member";
  ASSERT_TRUE(drive.Enter());
  EXPECT_EQ(Shown(*grid, 1, 1), "Red");
  EXPECT_EQ(Selected(*list), std::vector<std::string>{"Red"});
}

TEST_F(UdpCellsTest, SingleSelectOpeningTheListStoresTheChoiceAsValue) {
  auto list = Colours({"Green"});
  Put(*grid, 1, 1, NumberOf(kCtlSingleSelectUdp), list.get());
  CGXGridDriver drive(*grid);
  ASSERT_TRUE(drive.Activate(1, 1));
  auto* cell = Cell<XVCGXSingleSelectUdpControl>(*grid, NumberOf(kCtlSingleSelectUdp));
  EXPECT_EQ(cell->GetSelectedLine(), -1);
  cell->ShowDropDown(TRUE);
  EXPECT_EQ(cell->List().GetCurSel(), 1);
  EXPECT_EQ(cell->GetSelectedLine(), 1);
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "Green");
  EXPECT_EQ(cell->GetCurrentText(), "Green");
}

TEST_F(UdpCellsTest, SingleSelectDictionaryChoiceFollowsPasteAndDelete) {
  auto list = Colours();
  dict->column.list = list.get();
  CGXStyle s;
  s.SetControl(NumberOf(kCtlSingleSelectUdp)).SetItemDataNumber(2);  // Green
  ASSERT_TRUE(dict->SetStyleRowCol(1, 1, s));
  CGXGridDriver drive(*dict);
  // Composes the style afresh on each call, so the checks see what the grid has stored and not
  // what the control still holds.
  auto number = [&] {
    CGXStyle st;
    dict->ComposeStyleRowCol(1, 1, &st);
    return st.GetItemDataNumber();
  };
  struct Case {
    const char* pasted;
    LONG number;
    const char* shown;
  } cases[] = {{"Red", 1, "Red"}, {"Blue", 3, "Blue"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pasted);
    ASSERT_TRUE(drive.Activate(1, 1));
    ASSERT_TRUE(drive.Paste(c.pasted));
    ASSERT_TRUE(drive.Enter());
    EXPECT_EQ(number(), c.number) << "the pasted name is the row's choice";
    EXPECT_EQ(Shown(*dict, 1, 1), c.shown);
  }
  // A name no member has: the cell refuses it as typed; stored into the
  // cell it leaves no choice.
  ASSERT_TRUE(drive.Activate(1, 1));
  EXPECT_FALSE(drive.Paste("Purple"));
  // SetValueRange writes to the cell without passing through the edit, so the unknown name is not
  // refused as in the paste; it turns the choice number into 0.
  ASSERT_TRUE(dict->SetValueRange(1, 1, "Purple"));
  EXPECT_EQ(number(), 0);
  ASSERT_TRUE(dict->SetValueRange(1, 1, "Blue"));
  EXPECT_EQ(number(), 3);
  // The refused paste left the cell in editing, so that is abandoned before the next activation.
  drive.Escape();
  // Picking the chosen line again changes nothing; Delete stores 0.
  ASSERT_TRUE(drive.Activate(1, 1));
  ASSERT_TRUE(drive.ChooseLine(0));  // Blue
  ASSERT_TRUE(drive.Enter());
  EXPECT_EQ(number(), 3);
  ASSERT_TRUE(drive.Activate(1, 1));
  ASSERT_TRUE(drive.ChooseLine(0));
  EXPECT_EQ(number(), 3);
  ASSERT_TRUE(drive.Delete());
  // Delete takes effect at once, without an Enter.
  EXPECT_EQ(number(), 0);
  EXPECT_EQ(dict->GetValueRowCol(1, 1), "");
}

// --- role cells ---

class RoleCellsTest : public UdpCellsTest {
 protected:
  // Managers holds Alice and a role with an empty name, Clerks holds Bob. The -1 stands in the
  // place of the resource, so these are plain memberships. Only Alice's is marked in use, and the
  // nameless role is there to show which cells leave it out.
  RoleCellsTest() {
    managers = Group("Managers");
    clerks = Group("Clerks");
    alice = Role("Alice");
    bob = Role("Bob");
    nameless = Role("");
    desk = Resource("Desk");
    chair = Resource("Chair");
    CRDAssociationList& a = *Roles()->GetAssociationList();
    a.AddAssociation(alice, managers, -1);
    a.AddAssociation(bob, clerks, -1);
    a.AddAssociation(nameless, managers, -1);
    a.GetItemAt(a.FindAssociation(alice, managers, -1))->SetInUse();
  }
  long managers = -1, clerks = -1, alice = -1, bob = -1, nameless = -1, desk = -1, chair = -1;
};

TEST_F(RoleCellsTest, RoleGroupInUseIsCheckedAndCannotBeUnticked) {
  XVRoleGroupIdArray groups{static_cast<DWORD>(managers)};
  CGXStyle s;
  // The selection attribute means something different in each kind of cell: here the row's role,
  // in the association cell the row's resource, in a combo the chosen item. With Alice as the
  // role, the cell can find that her membership in Managers is in use and disable that line.
  s.SetControl(NumberOf(kCtlRoleTypeList))
      .SetItemDataPtr(&groups)
      .SetUserAttribute(kAttrListSelection, std::to_string(alice));
  ASSERT_TRUE(grid->SetStyleRowCol(1, 1, s));
  CGXGridDriver drive(*grid);
  ASSERT_TRUE(drive.Activate(1, 1));
  auto* cell = Cell<XVCGXRoleTypeListCtrl>(*grid, NumberOf(kCtlRoleTypeList));
  ASSERT_EQ(cell->List().GetCount(), 2);
  EXPECT_EQ(cell->List().GetText(0), "Clerks") << "sorted by name";
  EXPECT_EQ(cell->List().GetText(1), "Managers");
  EXPECT_EQ(cell->List().GetCheck(1), 1);
  EXPECT_FALSE(cell->List().IsEnabled(1));
  EXPECT_TRUE(cell->List().IsEnabled(0));
  EXPECT_FALSE(drive.ToggleTick(1)) << "a membership in use stays";
  ASSERT_TRUE(drive.CloseList());
  // Closing the list writes the ticks back to the array, so this also shows that the refused tick
  // did not drop the group.
  EXPECT_EQ(groups, XVRoleGroupIdArray{static_cast<DWORD>(managers)});
  EXPECT_EQ(Shown(*grid, 1, 1), "Managers");
}

TEST_F(RoleCellsTest, PastedRoleGroupsAreAddedOnce) {
  XVRoleGroupIdArray groups{static_cast<DWORD>(clerks)};
  Put(*grid, 1, 1, NumberOf(kCtlRoleTypeList), &groups);
  CGXGridDriver drive(*grid);
  ASSERT_TRUE(drive.Activate(1, 1));
  drive.CloseList();
  // Clerks is held already and is not doubled, Managers is appended, and Nobody, which names no
  // group, is ignored.
  ASSERT_TRUE(drive.Paste("Clerks\nManagers\nNobody"));
  EXPECT_EQ(groups, (XVRoleGroupIdArray{static_cast<DWORD>(clerks), static_cast<DWORD>(managers)}));
  EXPECT_EQ(Shown(*grid, 1, 1), "Clerks\nManagers");
}

TEST_F(RoleCellsTest, AssociationCellReadsGroupSlashRoleAndSkipsPairsItHolds) {
  XVRoleAssociationArray pairs{CRDAssociation(alice, managers, desk),
                               CRDAssociation(nameless, managers, desk)};
  CGXStyle s;
  s.SetControl(NumberOf(kCtlRoleAssociationList))
      .SetItemDataPtr(&pairs)
      .SetUserAttribute(kAttrListSelection, std::to_string(desk));
  ASSERT_TRUE(grid->SetStyleRowCol(1, 1, s));
  EXPECT_EQ(Shown(*grid, 1, 1), "Managers / Alice") << "a pair without a role name is left out";
  CGXGridDriver drive(*grid);
  ASSERT_TRUE(drive.Activate(1, 1));
  auto* cell = Cell<XVCGXRRGAssociationListCtrl>(*grid, NumberOf(kCtlRoleAssociationList));
  ASSERT_EQ(cell->List().GetCount(), 2) << "the table lists named pairs only";
  EXPECT_EQ(cell->List().GetText(0), "Clerks / Bob");
  EXPECT_EQ(cell->List().GetCheck(1), 1);
  drive.CloseList();
  // The array started with two pairs. The one with the nameless role has no line in the list, so
  // closing the list, which rebuilds the array from the ticked lines, drops it.
  ASSERT_EQ(pairs.size(), 1u);
  ASSERT_TRUE(drive.Paste("Managers / Alice\nClerks / Bob"));
  ASSERT_EQ(pairs.size(), 2u) << "the pair held already is not added again";
  EXPECT_EQ(pairs[1].GetRoleID(), bob);
  EXPECT_EQ(pairs[1].GetResourceID(), desk) << "a pasted pair takes the row's resource";
  // The text follows the order of the array, where the pasted pair comes last, and not the sorted
  // order of the list.
  EXPECT_EQ(Shown(*grid, 1, 1), "Managers / Alice\nClerks / Bob");
}

TEST_F(RoleCellsTest, DeleteInACombosCellEmptiesTheRightCell) {
  // The role grid: the row header names the role group; column 1 the role.
  CGXStyle header;
  // The combo takes its role group from the row header's attribute. Without it the cell could not
  // narrow the roles to those of Managers.
  header.SetUserAttribute(kAttrListSelection, std::to_string(managers));
  ASSERT_TRUE(grid->SetStyleRowCol(1, 0, header));
  CGXStyle role;
  role.SetControl(NumberOf(kCtlRoleCombo))
      .SetUserAttribute(kAttrListSelection, std::to_string(alice));
  ASSERT_TRUE(grid->SetStyleRowCol(1, 1, role));
  // No value was stored in this cell; the name comes from the role id in the attribute.
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "Alice") << "the combo names the chosen role";
  CGXGridDriver drive(*grid);
  ASSERT_TRUE(drive.Activate(1, 1));
  auto* combo = Cell<XVCGXRoleCombo>(*grid, NumberOf(kCtlRoleCombo));
  combo->ShowDropDown(TRUE);
  // Managers has two roles, but the one with an empty name is not offered, and Bob belongs to
  // Clerks only.
  ASSERT_EQ(combo->List().GetCount(), 1) << "the named roles of Managers";
  EXPECT_EQ(combo->List().GetText(0), "Alice");
  combo->ShowDropDown(FALSE);
  ASSERT_TRUE(drive.Delete());
  EXPECT_EQ(grid->GetValueRowCol(1, 1), "");
  CGXStyle after;
  grid->ComposeStyleRowCol(1, 1, &after);
  // The id has to go together with the text, since the cell would otherwise name the role again
  // from it; "-1" stands for no choice.
  EXPECT_EQ(after.GetUserAttribute(kAttrListSelection), "-1");
  // Opening and closing the list before the Delete did not count as a change.
  EXPECT_EQ(page.changes, 1) << "the owning page is marked modified";

  // A resource column in column 2: its Delete leaves column 1 alone.
  grid->SetValueRange(2, 1, "Keep");
  CGXStyle resource;
  resource.SetControl(NumberOf(kCtlResourceCombo))
      .SetUserAttribute(kAttrListSelection, std::to_string(chair));
  ASSERT_TRUE(grid->SetStyleRowCol(2, 2, resource));
  EXPECT_EQ(grid->GetValueRowCol(2, 2), "Chair");
  ASSERT_TRUE(drive.Activate(2, 2));
  ASSERT_TRUE(drive.Delete());
  EXPECT_EQ(grid->GetValueRowCol(2, 2), "");
  EXPECT_EQ(grid->GetValueRowCol(2, 1), "Keep");
}

// --- name cells and the type combo ---

TEST_F(UdpCellsTest, NameCellButtonsActOnTheirRowsValue) {
  ScopedService<ScriptedMessageBox> box;
  auto commands = std::make_unique<XVUdpMultiValueList>();
  // The path names no existing program, so running it has to fail and nothing is really started.
  // The last 0 leaves the entry unchosen at first.
  commands->insert(std::make_unique<XVStringUdpMultiValue>("/nonexistent/run.exe", 0, 0));
  CGXStyle list;
  list.SetControl(NumberOf(kCtlSingleSelectUdp)).SetItemDataPtr(commands.get());
  CUDPGridCore core(nullptr);
  core.Initialize();
  core.SetRowCount(3);
  // Names stand in column 0 and values in column 1; a click on a name's button works on the value
  // to its right.
  core.SetStyleRowCol(1, 0, CGXStyle().SetControl(NumberOf(kCtlNameWithBlowup)).SetValue("Notes"));
  core.SetStyleRowCol(1, 1,
                      CGXStyle().SetControl(NumberOf(kCtlScrollingText)).SetValue("old text"));
  core.SetStyleRowCol(2, 0, CGXStyle().SetControl(NumberOf(kCtlCommandUdpName)).SetValue("Run"));
  core.SetStyleRowCol(3, 0, CGXStyle().SetControl(NumberOf(kCtlCommandSetUdp)).SetValue("Tools"));
  core.SetStyleRowCol(3, 1, list);
  CGXGridDriver drive(core);

  // "^" cancelled: the value stays.
  int editors = 0;
  // Counts the editors and cancels each one, so the test can tell a cancelled editor from one that
  // never opened.
  pm::platform::ui::SetDialogDriver([&](QDialog& d) {
    ++editors;
    d.reject();
  });
  ASSERT_TRUE(drive.Click(1, 0));
  EXPECT_EQ(editors, 1);
  EXPECT_EQ(core.GetValueRowCol(1, 1), "old text");

  // ">>" with an empty command and a command list without a chosen member:
  // nothing is started, so nothing can fail.
  ASSERT_TRUE(drive.Click(2, 0));
  ASSERT_TRUE(drive.Click(3, 0));
  EXPECT_TRUE(box->Calls().empty());
  // A chosen member is run (this one fails and says so).
  commands->Select(0);
  ASSERT_TRUE(drive.Click(3, 0));
  EXPECT_EQ(box->Calls().size(), 1u);
}

TEST_F(UdpCellsTest, TypeComboOffersEighteenTypesInTagOrder) {
  auto* combo = Cell<XVCGXUDPTypeCombo>(*grid, NumberOf(kCtlUdpTypeCombo));
  ASSERT_NE(combo, nullptr);
  grid->SetStyleRowCol(1, 1, CGXStyle().SetControl(NumberOf(kCtlUdpTypeCombo)));
  CGXGridDriver drive(*grid);
  ASSERT_TRUE(drive.Activate(1, 1));
  combo->ShowDropDown(TRUE);
  CGXListBox& lines = combo->List();
  ASSERT_EQ(lines.GetCount(), 18);
  std::vector<DWORD_PTR> tags;
  for (int i = 0; i < lines.GetCount(); ++i) tags.push_back(lines.GetItemData(i));
  EXPECT_EQ(tags, (std::vector<DWORD_PTR>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18,
                                          19}));
  char* picture = input_date_str();
  // The text is copied before the buffer is freed, and a null result becomes an empty string. The
  // check for empty then stops the test, because find would succeed in any line with an empty
  // text.
  const std::string date = picture ? picture : "";
  farzfree(picture);
  ASSERT_FALSE(date.empty());
  // These lines carry the tags 6, 11 and 17, and each has to show the date picture in its text.
  for (int line : {5, 10, 15}) {
    SCOPED_TRACE(line);
    EXPECT_NE(lines.GetText(line).find(date), std::string::npos) << lines.GetText(line);
  }
  EXPECT_EQ(combo->GetChoiceIterator(), combo->GetChoiceIterator()) << "built once per cell";
}

}  // namespace
