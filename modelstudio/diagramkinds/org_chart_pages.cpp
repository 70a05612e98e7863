/*
 * Runs the pages that create an organization chart, choose the boxes below a box, change what a
 * box stands for and set the box style. A page finds the model's role dictionary through the
 * wrapper, fills its controls in LoadObject and writes the choices back in StoreObject, by casting
 * the wrapper to the property interface it needs. Rows carry association indexes as item data,
 * with -1 for an empty box or no choice, so the stored value comes from the row data and not from
 * its text. The lists depend on each other from group to role to resource and have to be refilled
 * in that order.
 */
#include "modelstudio/diagramkinds/org_chart_pages.h"

#include <algorithm>

#include "modelstudio/diagramkinds/core/org_chart_lists.h"
#include "modelstudio/diagramkinds/core/role_dict_iters.h"
#include "modelstudio/diagramkinds/list_rows.h"
#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "platform/core/window_scroll.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_iters.h"
#include "procdata/geometry/role_lists.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

using pm::diagramkinds::AssociationExists;
using pm::diagramkinds::AvailableAssociationText;
using pm::diagramkinds::SelectedAssociationText;
using pm::platform::ui::OnCommandEntry;
using pm::platform::ui::OnControlEntry;

namespace {

// A null wrapper and a wrapper without a model both give null, so pages can ask for the dictionary
// before anything is loaded.
CRDRoleDictionary* DictionaryOf(XVBaseWrapper* wrapper) {
  sModel* m = wrapper ? wrapper->GetBaseModel() : nullptr;
  return m ? m->role_dict : nullptr;
}

template <class Box>
long DataOf(const Box& box, int row) {
  return pm::diagramkinds::RowData(box, row);
}
using pm::diagramkinds::AddRow;
// Puts the row at a given place, where AddRow takes no position. A failed insertion answers a
// negative row and gets no data. The cast through LONG keeps the sign, so -1 is stored with all
// bits set and reads back as the empty box.
int InsertRow(CListBox& box, int at, const std::string& text, long data) {
  const int row = box.InsertString(at, text.c_str());
  if (row >= 0) box.SetItemData(row, static_cast<DWORD_PTR>(static_cast<LONG>(data)));
  return row;
}

// The role types in name order, identifiers as item data.
int FillRoleTypes(CComboBox& box, CRDRoleDictionary* dict) {
  // The box is emptied before the dictionary is tested, so a missing dictionary leaves an empty
  // list and not the rows of an earlier fill.
  box.ResetContent();
  if (!dict) return 0;
  RoleTypeDictionaryListIter types(dict->GetRoleTypeList());
  types.Reset();
  while (++types) AddRow(box, types.GetCurrent(), static_cast<long>(types.GetTag()));
  return box.GetCount();
}

// Answers the first row that carries the data, or -1, which SetCurSel takes as "select nothing".
// Callers can therefore pass the result straight on.
int RowWithData(const CComboBox& box, long data) {
  for (int i = 0; i < box.GetCount(); ++i)
    if (DataOf(box, i) == data) return i;
  return -1;
}

bool ListHasData(const CListBox& box, long data) {
  for (int i = 0; i < box.GetCount(); ++i)
    if (DataOf(box, i) == data) return true;
  return false;
}

std::vector<int> SelectedRows(const CListBox& box) {
  // The count is negative when the list box reports an error, so zero and errors both end as an
  // empty list. The result is cut to the number of rows really delivered.
  const int count = box.GetSelCount();
  if (count <= 0) return {};
  std::vector<int> rows(static_cast<std::size_t>(count));
  const int got = box.GetSelItems(count, rows.data());
  rows.resize(static_cast<std::size_t>(std::max(got, 0)));
  return rows;
}

std::string RowText(const CListBox& box, int row) {
  std::string text;
  box.GetText(row, text);
  return text;
}

// An association's identifier is its index in the dictionary's association list. An index the list
// does not accept gives null instead of an access outside the list.
CRDAssociation* AssociationOf(CRDRoleDictionary* dict, long association) {
  if (!dict || !dict->GetAssociationList()->IsValidIndex(association)) return nullptr;
  return dict->GetAssociationList()->GetItemAt(association);
}

}  // namespace

// ---- CNewOrgChartDgmWizPage -------------------------------------------------

CNewOrgChartDgmWizPage::CNewOrgChartDgmWizPage()
    : CXVBasePropertyPage(0, IDD, 0), m_strEmptyBox(MsgText(kStrEmptyBox)) {}

const pm::platform::ui::MessageMap* CNewOrgChartDgmWizPage::GetMessageMap() const {
  // Built at the first call and shared by every page of this class, so the returned pointer stays
  // valid. It is chained to the base page's map, which handles what is not listed here.
  static const pm::platform::ui::MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_ROLE_GROUP, CBN_SELCHANGE, &CNewOrgChartDgmWizPage::OnRoleGroupChanged),
       OnControlEntry(IDC_ROLE, CBN_SELCHANGE, &CNewOrgChartDgmWizPage::OnRoleChanged),
       OnControlEntry(IDC_NAME, EN_UPDATE, &CNewOrgChartDgmWizPage::OnNameChanged),
       OnCommandEntry(IDC_GROUP_DICTIONARY, &CNewOrgChartDgmWizPage::OnGroupDictionary),
       OnCommandEntry(IDC_ROLE_DICTIONARY, &CNewOrgChartDgmWizPage::OnRoleDictionary),
       OnCommandEntry(IDC_RESOURCE_DICTIONARY, &CNewOrgChartDgmWizPage::OnResourceDictionary)}};
  return &map;
}

BOOL CNewOrgChartDgmWizPage::OnInitDialog() {
  // The members are bound to their controls before the base class initialises, so whatever the
  // base does there already finds them attached.
  m_roleGroups.SubclassDlgItem(IDC_ROLE_GROUP, this);
  m_roles.SubclassDlgItem(IDC_ROLE, this);
  m_resources.SubclassDlgItem(IDC_RESOURCE, this);
  return CXVBasePropertyPage::OnInitDialog();
}

// Nothing is exchanged through members: StoreObject reads the name, the author and the selected
// rows straight from the controls.
void CNewOrgChartDgmWizPage::DoDataExchange(CDataExchange*) {}

CRDRoleDictionary* CNewOrgChartDgmWizPage::Dictionary() const {
  // The sheet's wrapper goes before the page's own, which serves only while the page is in no
  // sheet.
  return DictionaryOf(GetSheet() ? GetSheet()->GetWrapper() : GetWrapper());
}

void CNewOrgChartDgmWizPage::LoadObject(XVBaseWrapper* wrapper) {
  FillRoleGroups(wrapper);
  // Roles depend on a group and resources on a role, so both lists stay disabled until the change
  // handlers have something to offer.
  m_roles.EnableWindow(FALSE);
  m_resources.EnableWindow(FALSE);
}

bool CNewOrgChartDgmWizPage::GetEditedName(std::string& name) const {
  // Before the page is initialised there is no edit control to read; the caller's string is then
  // left untouched.
  if (!IsInitialised()) return false;
  name = GetDlgItemText(IDC_NAME);
  return true;
}

BOOL CNewOrgChartDgmWizPage::OnSetActive() {
  const BOOL result = CXVBasePropertyPage::OnSetActive();
  EnableWizardButtons();
  // The keys go to the chart's name first: a name typed at once lands there.
  if (CWnd* name = GetDlgItem(IDC_NAME)) name->SetFocus();
  return result;
}

// The name alone decides whether the wizard may go on; group, role and resource are optional. In a
// sheet that is not a wizard this does nothing.
void CNewOrgChartDgmWizPage::EnableWizardButtons() {
  auto* wizard = dynamic_cast<CXVWizardSheet*>(GetSheet());
  if (!wizard) return;
  const BOOL named = GetDlgItemText(IDC_NAME).empty() ? FALSE : TRUE;
  // The flags too: the sheet shows Finish beside Next by them once it is
  // made.
  DWORD flags = named ? PSWIZB_NEXT : PSWIZB_DISABLEDFINISH;
  if (wizard->GetPageIndex(this) > 0) flags |= PSWIZB_BACK;
  wizard->SetWizardButtons(flags);
  // The flags never contain an enabled Finish, so both buttons are also switched directly by
  // whether there is a name.
  for (const int id : {ID_WIZNEXT, ID_WIZFINISH})
    if (CWnd* button = wizard->GetDlgItem(id)) button->EnableWindow(named);
}

int CNewOrgChartDgmWizPage::FillRoleGroups(XVBaseWrapper* wrapper) {
  CRDRoleDictionary* dict = DictionaryOf(wrapper);
  if (!dict) return 0;
  m_roleGroups.ResetContent();
  // The empty box row carries -1, which OnRoleGroupChanged reads as "no group" and answers by
  // keeping the role list disabled. This row is part of the returned count.
  AddRow(m_roleGroups, m_strEmptyBox, -1);
  RoleTypeDictionaryListIter types(dict->GetRoleTypeList());
  types.Reset();
  while (++types) AddRow(m_roleGroups, types.GetCurrent(), static_cast<long>(types.GetTag()));
  m_roleGroups.SetCurSel(-1);
  return m_roleGroups.GetCount();
}

void CNewOrgChartDgmWizPage::FillRoles() {
  CRDRoleDictionary* dict = Dictionary();
  if (!dict) return;
  // The group has to be read from the selected row here, since the roles walked below are those
  // for this identifier.
  const long group = DataOf(m_roleGroups, m_roleGroups.GetCurSel());
  m_roles.ResetContent();
  CRDRoleListIter roles(dict->GetRoleList(), dict->GetAssociationList(), group);
  roles.Reset();
  while (++roles) AddRow(m_roles, roles.GetCurrent(), static_cast<long>(roles.GetTag()));
  // No role is selected after a refill, so the resource list, which belongs to a role, is switched
  // off with it.
  m_roles.SetCurSel(-1);
  m_resources.EnableWindow(FALSE);
}

void CNewOrgChartDgmWizPage::FillResources() {
  CRDRoleDictionary* dict = Dictionary();
  if (!dict) return;
  const long group = DataOf(m_roleGroups, m_roleGroups.GetCurSel());
  const long role = DataOf(m_roles, m_roles.GetCurSel());
  m_resources.ResetContent();
  // All associations are walked and filtered by hand. With group 2 and role 5 chosen, an
  // association of group 2, role 5 and resource 7 is listed; the same one without a resource is
  // not, nor is one of role 6.
  CRDAssociationListIter all(dict->GetAssociationList(), AssociationListIter::All, -1);
  all.Reset();
  while (++all) {
    const CRDAssociation* a = all.GetCurrentItem();
    if (!a || a->GetResourceID() == -1 || a->GetRoleGroupID() != group || a->GetRoleID() != role)
      continue;
    std::string name;
    dict->GetResourceNameFromAssociationID(all.GetCurrentIndex(), name);
    // The row carries the association's index and not the resource's identifier, because
    // StoreObject takes it directly as the chart's root.
    AddRow(m_resources, name, all.GetCurrentIndex());
  }
  m_resources.EnableWindow(m_resources.GetCount() > 0 ? TRUE : FALSE);
  m_resources.SetCurSel(-1);
}

void CNewOrgChartDgmWizPage::OnRoleGroupChanged() {
  // FillRoles goes first: it clears the role selection that FillResources reads. The other way
  // round, resources of the previous group's role could stay listed.
  FillRoles();
  FillResources();
  EnableWizardButtons();
  m_roles.EnableWindow(DataOf(m_roleGroups, m_roleGroups.GetCurSel()) >= 0 ? TRUE : FALSE);
}

// The resources are rebuilt for the new role, which also drops a resource picked earlier, so
// StoreObject cannot combine it with this role.
void CNewOrgChartDgmWizPage::OnRoleChanged() {
  FillResources();
  EnableWizardButtons();
  m_resources.EnableWindow(TRUE);
}

void CNewOrgChartDgmWizPage::OnNameChanged() { EnableWizardButtons(); }

void CNewOrgChartDgmWizPage::OpenDictionary(UINT command) {
  // The wizard closes and creates nothing; the main window opens the
  // dictionary once the wizard has gone.
  if (CXVPropertySheet* sheet = GetSheet()) sheet->PressButton(PSBTN_CANCEL);
  // The command is posted, not sent, so it waits in the queue until this handler has returned.
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, command, 0);
}

BOOL CNewOrgChartDgmWizPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  CRDRoleDictionary* dict = DictionaryOf(wrapper);
  if (!dict) return FALSE;
  // Name and author are written only when the wrapper supports them. The root is required: without
  // its interface the page answers FALSE, though name and author may already have been set.
  if (auto* name = dynamic_cast<XVBaseNameProp*>(wrapper)) name->SetName(GetDlgItemText(IDC_NAME));
  if (auto* author = dynamic_cast<XVBaseAuthorProp*>(wrapper))
    author->SetAuthor(GetDlgItemText(IDC_AUTHOR));
  auto* root = dynamic_cast<XVOrgChartRootIdProp*>(wrapper);
  if (!root) return FALSE;
  // The most specific choice wins. A selected resource row already holds the full association;
  // with only group and role, the association of the two without a resource is looked up;
  // otherwise the root stays -1, which is stored as well and still counts as success.
  long association = -1;
  const int groupRow = m_roleGroups.GetCurSel();
  const int roleRow = m_roles.GetCurSel();
  if (m_resources.GetCurSel() >= 0) {
    association = DataOf(m_resources, m_resources.GetCurSel());
  } else if (groupRow >= 0 && roleRow >= 0) {
    association = dict->GetAssociationList()->FindAssociation(DataOf(m_roles, roleRow),
                                                              DataOf(m_roleGroups, groupRow), -1);
  }
  root->SetRootId(static_cast<int>(association));
  return TRUE;
}

// ---- COrgChartNextLevelPropPage ---------------------------------------------

COrgChartNextLevelPropPage::COrgChartNextLevelPropPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId), m_strEmptyBox(MsgText(kStrEmptyBox)) {}

const pm::platform::ui::MessageMap* COrgChartNextLevelPropPage::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_ROLE_GROUP, CBN_SELCHANGE,
                      &COrgChartNextLevelPropPage::OnRoleGroupChanged),
       OnCommandEntry(IDC_ADD, &COrgChartNextLevelPropPage::Add),
       OnCommandEntry(IDC_REMOVE, &COrgChartNextLevelPropPage::Remove),
       OnCommandEntry(IDC_UP, &COrgChartNextLevelPropPage::MoveUp),
       OnCommandEntry(IDC_DOWN, &COrgChartNextLevelPropPage::MoveDown)}};
  return &map;
}

BOOL COrgChartNextLevelPropPage::OnInitDialog() {
  m_add.AutoLoad(IDC_ADD, this);
  m_remove.AutoLoad(IDC_REMOVE, this);
  m_up.AutoLoad(IDC_UP, this);
  m_down.AutoLoad(IDC_DOWN, this);
  m_roleGroups.SubclassDlgItem(IDC_ROLE_GROUP, this);
  m_available.SubclassDlgItem(IDC_AVAILABLE, this);
  m_selected.SubclassDlgItem(IDC_SELECTED, this);
  const BOOL result = CXVBasePropertyPage::OnInitDialog();
  // Comes after the base initialisation, so the buttons match the rows that the list holds by
  // then.
  UpdateButtons();
  return result;
}

CRDRoleDictionary* COrgChartNextLevelPropPage::Dictionary() const {
  return DictionaryOf(GetSheet() ? GetSheet()->GetWrapper() : GetWrapper());
}

// Reads the subordinates held by the wrapper, not the rows being edited, which ListedSubordinates
// gives. The list is empty for a wrapper that is no chart box, and -1 entries in it are empty
// boxes.
std::vector<int> COrgChartNextLevelPropPage::CurrentSubordinates() const {
  std::vector<int> current;
  XVBaseWrapper* wrapper = GetSheet() ? GetSheet()->GetWrapper() : GetWrapper();
  if (auto* box = dynamic_cast<XVOrgChartBoxProp*>(wrapper))
    box->GetChildAssociations(box->GetBoxIndex(), current);
  return current;
}

long COrgChartNextLevelPropPage::ChosenRoleGroup() const {
  return DataOf(m_roleGroups, m_roleGroups.GetCurSel());
}

int COrgChartNextLevelPropPage::FillRoleGroupList() {
  const int rows = FillRoleTypes(m_roleGroups, Dictionary());
  // Selecting the first group means that the available list has a group to be filled from. Callers
  // wanting another selection must set it after this call.
  if (rows > 0) m_roleGroups.SetCurSel(0);
  return rows;
}

void COrgChartNextLevelPropPage::LoadObject(XVBaseWrapper* wrapper) {
  CRDRoleDictionary* dict = DictionaryOf(wrapper);
  auto* box = dynamic_cast<XVOrgChartBoxProp*>(wrapper);
  if (!dict || !box) return;
  m_roleGroups.EnableWindow(TRUE);
  if (box->GetBoxIndex() != -1) {
    std::vector<int> current;
    box->GetChildAssociations(box->GetBoxIndex(), current);
    // The first subordinate that is not an empty box decides the group shown: with -1, 14, 9 it is
    // the group of 14. No subordinates at all leaves the first group selected, and nothing but
    // empty boxes leaves no group selected.
    const auto first = std::find_if(current.begin(), current.end(), [](int a) { return a != -1; });
    if (current.empty()) {
      FillRoleGroupList();
    } else if (first != current.end()) {
      FillRoleGroupList();
      const CRDAssociation* a = AssociationOf(dict, *first);
      m_roleGroups.SetCurSel(a ? RowWithData(m_roleGroups, a->GetRoleGroupID()) : -1);
      // An association the dictionary does not know ends the load here, before the lists and the
      // buttons are touched.
      if (!a) return;
    } else {
      FillRoleGroupList();
      m_roleGroups.SetCurSel(-1);
    }
  }
  FillLists(Fill::kInitial);
  UpdateButtons();
}

// The initial fill adds the box's stored subordinates to the selected list. A rebuild leaves that
// list alone and takes its rows as already used. Both make the available list anew for the chosen
// group.
void COrgChartNextLevelPropPage::FillLists(Fill mode) {
  CRDRoleDictionary* dict = Dictionary();
  XVBaseWrapper* wrapper = GetSheet() ? GetSheet()->GetWrapper() : GetWrapper();
  if (!dict) return;
  if (mode == Fill::kInitial && !dynamic_cast<XVOrgChartBoxProp*>(wrapper)) return;
  const std::vector<int> current = CurrentSubordinates();
  const long group = ChosenRoleGroup();
  // Without a group no association can be offered. Each stored subordinate is shown as an empty
  // box, and the empty box is the only thing to add.
  if (m_roleGroups.GetCurSel() < 0) {
    for (std::size_t i = 0; i < current.size(); ++i) AddRow(m_selected, m_strEmptyBox, -1);
    AddRow(m_available, m_strEmptyBox, -1);
    m_available.SetSel(0, TRUE);
    return;
  }
  m_available.ResetContent();
  std::vector<long> taken;
  if (mode == Fill::kInitial) {
    for (const int entry : current) {
      if (entry == -1) {
        AddRow(m_selected, m_strEmptyBox, -1);
        continue;
      }
      // Counted as taken before the tests below, so an association is kept out of the offered ones
      // even when it is already listed or has no text to show.
      taken.push_back(entry);
      if (ListHasData(m_selected, entry)) continue;
      const std::string text = SelectedAssociationText(dict, entry);
      if (!text.empty()) AddRow(m_selected, text, entry);
    }
  } else {
    // The rows on the page count here, not the stored subordinates, so choices not yet saved are
    // respected.
    for (int i = 0; i < m_selected.GetCount(); ++i) taken.push_back(DataOf(m_selected, i));
  }
  for (const long a : pm::diagramkinds::FreeGroupAssociations(dict, group, taken))
    AddRow(m_available, AvailableAssociationText(dict, a), a);
  // The empty box is the last row. When no association is free it is also the first, so the
  // selection below always finds a row.
  AddRow(m_available, m_strEmptyBox, -1);
  m_available.SetSel(0, TRUE);
}

void COrgChartNextLevelPropPage::Add() {
  const std::vector<int> rows = SelectedRows(m_available);
  if (rows.empty()) {
    UpdateButtons();
    return;
  }
  CRDRoleDictionary* dict = Dictionary();
  struct Entry {
    std::string text;
    long data;
  };
  // Texts and data are copied before anything changes, because each deletion in the loop shifts
  // the row numbers gathered above.
  std::vector<Entry> entries;
  for (const int row : rows)
    entries.push_back({RowText(m_available, row), DataOf(m_available, row)});
  const std::vector<int> targets = SelectedRows(m_selected);
  // New rows go in front of the first selected row, or to the end when none is selected. Adding k
  // to the place keeps their order: three entries inserted at 2 land on 2, 3 and 4, and the old
  // row 2 moves to 5.
  const int insertAt = targets.empty() ? -1 : targets.front();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    std::string text = m_strEmptyBox;
    if (e.data != -1) {
      std::string group;
      // The available rows show no group name. It is put in front here because the selected list
      // can hold associations of other groups than the chosen one, a case Remove checks for.
      if (const CRDAssociation* a = AssociationOf(dict, e.data))
        dict->GetRoleTypeList()->GetNameFromId(a->GetRoleGroupID(), group);
      text = group + pm::diagramkinds::OrgBoxDelimiter() + e.text;
    }
    if (insertAt >= 0) {
      InsertRow(m_selected, insertAt + static_cast<int>(k), text, e.data);
    } else {
      AddRow(m_selected, text, e.data);
    }
    // Searched by text, since the row numbers from the start are no longer right once an earlier
    // entry has been deleted.
    const int found = m_available.FindStringExact(-1, e.text.c_str());
    if (found == LB_ERR) continue;
    if (e.data != -1) {
      m_available.DeleteString(static_cast<UINT>(found));
    } else {
      // Empty boxes may be added any number of times.
      m_available.SetSel(found, FALSE);
    }
  }
  // In a multiple-selection list box, row -1 means all rows: this clears the selection before one
  // row is selected.
  m_available.SetSel(-1, FALSE);
  m_available.SetSel(0, TRUE);
  m_selected.SetSel(-1, FALSE);
  m_selected.SetSel(insertAt >= 0 ? insertAt : 0, TRUE);
  OnDataChanged();
  UpdateButtons();
}

void COrgChartNextLevelPropPage::Remove() {
  const std::vector<int> rows = SelectedRows(m_selected);
  if (!rows.empty()) {
    CRDRoleDictionary* dict = Dictionary();
    const long group = ChosenRoleGroup();
    struct Entry {
      std::string text;
      long data;
    };
    // As in Add, the entries are copied first, because the deletions below shift the rows.
    std::vector<Entry> entries;
    for (const int row : rows)
      entries.push_back({RowText(m_selected, row), DataOf(m_selected, row)});
    for (const Entry& e : entries) {
      const CRDAssociation* a = e.data != -1 ? AssociationOf(dict, e.data) : nullptr;
      // Only an association of the group now shown goes back to the available list; one of another
      // group would be out of place among these rows. Empty boxes need no return, as their row is
      // still offered.
      if (a && a->GetRoleGroupID() == group) {
        AddRow(m_available, AvailableAssociationText(dict, e.data), e.data);
        // The empty box row stays last.
        const int empty = m_available.FindStringExact(-1, m_strEmptyBox.c_str());
        if (empty != LB_ERR) m_available.DeleteString(static_cast<UINT>(empty));
        AddRow(m_available, m_strEmptyBox, -1);
        m_available.SetSel(-1, FALSE);
        m_available.SetSel(0, TRUE);
      }
      const int found = m_selected.FindStringExact(-1, e.text.c_str());
      if (found != LB_ERR) m_selected.DeleteString(static_cast<UINT>(found));
    }
    m_selected.SetSel(-1, FALSE);
    const int count = m_selected.GetCount();
    // The selection stays where the first removed row was, or moves to the new last row: removing
    // row 3 of four leaves three rows, and row 2 is selected.
    if (count > 0) m_selected.SetSel(std::min(rows.front(), count - 1), TRUE);
    m_available.SetSel(-1, FALSE);
    m_available.SetSel(0, TRUE);
    OnDataChanged();
  }
  // With nothing but empty boxes left, no association ties the list to a group, so the group can
  // be chosen freely again. This is checked even when no row was selected for removal.
  bool anyAssociation = false;
  for (int i = 0; i < m_selected.GetCount(); ++i) anyAssociation |= DataOf(m_selected, i) != -1;
  if (!anyAssociation) {
    m_roleGroups.EnableWindow(TRUE);
    if (dynamic_cast<CXVWizardSheet*>(GetSheet())) FillRoleGroupList();
  }
  UpdateButtons();
}

// The target is the row's number after the move. In A, B, C, moving row 1 to 2 first leaves A, C,
// and inserting at 2 then gives A, C, B. Text and data must be read before the deletion, which
// discards them.
void COrgChartNextLevelPropPage::MoveRow(int from, int to) {
  const std::string text = RowText(m_selected, from);
  const long data = DataOf(m_selected, from);
  m_selected.DeleteString(static_cast<UINT>(from));
  InsertRow(m_selected, to, text, data);
  m_selected.SetSel(-1, FALSE);
  m_selected.SetSel(to, TRUE);
  // The caret follows the selection, so the keyboard continues from the moved row.
  m_selected.SetCaretIndex(to);
}

void COrgChartNextLevelPropPage::MoveUp() {
  const std::vector<int> rows = SelectedRows(m_selected);
  // Moving needs exactly one selected row with a row above it; otherwise the page is not marked as
  // changed.
  if (rows.size() != 1 || rows.front() == 0) return;
  MoveRow(rows.front(), rows.front() - 1);
  OnDataChanged();
}

void COrgChartNextLevelPropPage::MoveDown() {
  const std::vector<int> rows = SelectedRows(m_selected);
  if (rows.size() != 1) return;
  // The last row cannot go further: in a list of four, row 3 fails the test because 4 is not less
  // than 4.
  if (rows.front() + 1 < m_selected.GetCount()) MoveRow(rows.front(), rows.front() + 1);
  OnDataChanged();
}

// The buttons follow the number of rows, not the selection: ordering needs two rows, removing
// needs one. The handlers check the selection themselves, so this must be called whenever rows
// come or go.
void COrgChartNextLevelPropPage::UpdateButtons() {
  const int count = m_selected.GetCount();
  m_up.EnableWindow(count >= 2 ? TRUE : FALSE);
  m_down.EnableWindow(count >= 2 ? TRUE : FALSE);
  m_remove.EnableWindow(count >= 1 ? TRUE : FALSE);
}

// The order of the rows is the order of the subordinates, and empty boxes stay in it as -1.
std::vector<int> COrgChartNextLevelPropPage::ListedSubordinates() const {
  std::vector<int> list;
  for (int i = 0; i < m_selected.GetCount(); ++i)
    list.push_back(static_cast<int>(DataOf(m_selected, i)));
  return list;
}

BOOL COrgChartNextLevelPropPage::ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  // An unchanged page, or a wrapper with no existing box, passes without a question. Otherwise the
  // wrapper's ConfirmSubordinates decides whether the new list is accepted.
  if (!IsModified()) return TRUE;
  auto* box = dynamic_cast<XVOrgChartBoxProp*>(wrapper);
  if (!box || box->GetBoxIndex() == -1) return TRUE;
  return box->ConfirmSubordinates(ListedSubordinates());
}

BOOL COrgChartNextLevelPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  // Storing needs another interface than loading does: the list goes through
  // XVOrgChartNextLevelProp, so a wrapper that is no chart box can take it too.
  auto* next = dynamic_cast<XVOrgChartNextLevelProp*>(wrapper);
  if (!DictionaryOf(wrapper) || !next) return FALSE;
  return next->SetSubordinates(ListedSubordinates());
}

// Reads no subordinates from the wrapper, unlike the property page; only the groups are filled,
// with the first one selected.
void COrgChartNextLevelWizPage::LoadObject(XVBaseWrapper*) {
  FillRoleGroupList();
  UpdateButtons();
}

BOOL COrgChartNextLevelWizPage::OnInitDialog() {
  const BOOL result = COrgChartNextLevelPropPage::OnInitDialog();
  // A rebuild is used because an initial fill gives up unless the wrapper is a chart box. It has
  // to follow the base initialisation, which binds the list controls it fills.
  FillLists(Fill::kRebuild);
  UpdateButtons();
  return result;
}

// ---- COrgChartBoxNamePPage --------------------------------------------------

BOOL COrgChartBoxTree::OnTreeEvent(const pm::platform::ui::TreeEvent& event) {
  // The callback may be unset, so it is tested before the call. The page sets one for each tree to
  // learn of selection changes.
  if (event.code == pm::platform::ui::TreeNotify::kSelChange && onSelChange) onSelChange();
  return FALSE;
}

COrgChartBoxNamePPage::COrgChartBoxNamePPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId) {
  // The callbacks capture the page itself. The trees are its members, so they do not outlive it.
  m_roleTree.onSelChange = [this] { OnRoleChanged(); };
  m_resourceTree.onSelChange = [this] { OnResourceChanged(); };
}

const pm::platform::ui::MessageMap* COrgChartBoxNamePPage::GetMessageMap() const {
  static const pm::platform::ui::MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_ROLE_GROUP, CBN_SELCHANGE, &COrgChartBoxNamePPage::OnRoleGroupChanged)}};
  return &map;
}

BOOL COrgChartBoxNamePPage::OnInitDialog() {
  m_roleGroups.SubclassDlgItem(IDC_ROLE_GROUP, this);
  m_roleTree.SubclassDlgItem(IDC_ROLE_TREE, this);
  m_resourceTree.SubclassDlgItem(IDC_RESOURCE_TREE, this);
  for (CSftTree* tree :
       {static_cast<CSftTree*>(&m_roleTree), static_cast<CSftTree*>(&m_resourceTree)}) {
    if (pm::platform::ui::TreeLayout* layout = tree->Layout()) {
      // The metrics are changed in a copy and take effect only when set on the layout again.
      pm::platform::ui::TreeMetrics metrics = layout->Metrics();
      metrics.buttons = false;  // flat lists
      layout->SetMetrics(metrics);
    }
  }
  CXVBasePropertyPage::OnInitDialog();
  return TRUE;
}

CRDRoleDictionary* COrgChartBoxNamePPage::Dictionary() const {
  return DictionaryOf(GetSheet() ? GetSheet()->GetWrapper() : GetWrapper());
}

void COrgChartBoxNamePPage::LoadObject(XVBaseWrapper* wrapper) {
  CRDRoleDictionary* dict = DictionaryOf(wrapper);
  if (!dict) return;
  auto* box = dynamic_cast<XVOrgChartBoxProp*>(wrapper);
  // Without a name and a box there is nothing to read; the role tree is then filled from whatever
  // candidates the page holds.
  if (!dynamic_cast<XVBaseNameProp*>(wrapper) || !box) {
    FillRoleTree();
    return;
  }
  m_nCurrent = box->GetBoxAssociation();
  // The pending association starts as the box's own, and the selection handlers then keep it in
  // step with the trees until StoreObject makes the choice final.
  box->SetPendingAssociation(m_nCurrent);
  m_nLoaded = m_nCurrent;
  std::vector<int> siblings;
  box->GetSiblingAssociations(box->GetBoxIndex(), siblings);
  const CRDAssociation* current = AssociationOf(dict, m_nCurrent);
  // The box's own association names the group whose roles the trees show,
  // also for the top box, which has no siblings.
  FillRoleGroups(current ? current->GetRoleGroupID() : -1);
  // Collects what the sibling boxes stand for, so that the candidates can be worked out with it.
  // Empty siblings are left out because they use up no association.
  m_used.clear();
  for (const int a : siblings)
    if (a != -1) m_used.push_back(a);
  // An empty box borrows the group of its first sibling that stands for something: with siblings
  // -1 and 12, the candidates come from the group of association 12.
  long reference = m_nCurrent;
  if (reference == -1 && !m_used.empty()) reference = m_used.front();
  m_candidates.clear();
  if (const CRDAssociation* r = AssociationOf(dict, reference)) {
    m_nRoleGroup = r->GetRoleGroupID();
    m_candidates = pm::diagramkinds::BoxNameCandidates(dict, m_nRoleGroup, m_used, m_nCurrent);
  } else if (const int row = m_roleGroups.GetCurSel(); row >= 0) {
    // Neither the box nor a sibling stands for anything yet (a chart made
    // with a role group and no role): the roles offered are those of the
    // group the list shows, as if it had been picked.
    m_nRoleGroup = DataOf(m_roleGroups, row);
    m_candidates = pm::diagramkinds::BoxNameCandidates(dict, m_nRoleGroup, m_used, m_nCurrent);
  }
  FillRoleTree();
}

int COrgChartBoxNamePPage::FillRoleGroups(long group) {
  const int rows = FillRoleTypes(m_roleGroups, Dictionary());
  // Here -1 means that no group is known and selects the first row, if there is one. A known group
  // missing from the list selects nothing.
  m_roleGroups.SetCurSel(group == -1 ? (rows > 0 ? 0 : -1) : RowWithData(m_roleGroups, group));
  return rows;
}

int COrgChartBoxNamePPage::FillRoleTree() {
  CRDRoleDictionary* dict = Dictionary();
  if (!dict) return 0;
  m_roleTree.DeleteAllItems();
  m_roleTree.SetRedraw(false);
  for (const long a : m_candidates) {
    const CRDAssociation* assoc = AssociationOf(dict, a);
    // Only associations without a resource become rows, so a role is represented by its plain
    // association and not once for each of its resources.
    if (!assoc || assoc->GetResourceID() != -1) continue;
    std::string name;
    dict->GetRoleList()->GetNameFromId(assoc->GetRoleID(), name);
    m_roleTree.InsertItem(m_roleTree.GetCount(), 0, name, static_cast<LONG>(a));
  }
  m_roleTree.SetSelection(-1);
  if (const CRDAssociation* current = m_nCurrent >= 0 ? AssociationOf(dict, m_nCurrent) : nullptr) {
    // The box may stand for a role with a resource, which has no row in this tree. For role 5,
    // group 2, resource 7, the association of role 5 and group 2 without a resource is looked up
    // and its row is selected.
    const long plain = dict->GetAssociationList()->FindAssociation(current->GetRoleID(),
                                                                   current->GetRoleGroupID(), -1);
    for (int i = 0; i < m_roleTree.GetCount(); ++i) {
      if (m_roleTree.GetItemData(i) != plain) continue;
      m_roleTree.SetSelection(i);
      m_roleTree.EnsureVisible(i);
      break;
    }
  }
  m_roleTree.SetRedraw(true);
  // With no current association the resource tree is left as it is, which is why
  // OnRoleGroupChanged empties it itself.
  if (m_nCurrent >= 0) FillResourceTree();
  return m_roleTree.GetCount();
}

// Lists the candidates that share group and role with the current association, so m_nCurrent must
// be set before the call.
int COrgChartBoxNamePPage::FillResourceTree() {
  CRDRoleDictionary* dict = Dictionary();
  if (!dict) return 0;
  const CRDAssociation* current = AssociationOf(dict, m_nCurrent);
  const long group = current ? current->GetRoleGroupID() : -1;
  const long role = current ? current->GetRoleID() : -1;
  m_resourceTree.DeleteAllItems();
  m_resourceTree.SetRedraw(false);
  for (const long a : m_candidates) {
    const CRDAssociation* assoc = AssociationOf(dict, a);
    if (!assoc || assoc->GetRoleGroupID() != group || assoc->GetRoleID() != role) continue;
    std::string name;
    // The association without a resource is listed too, under the "none" text, so the user can go
    // back to the role alone.
    if (assoc->GetResourceID() == -1) {
      name = MsgText(kStrNone);
    } else {
      dict->GetResourceList()->GetNameFromId(assoc->GetResourceID(), name);
    }
    m_resourceTree.InsertItem(m_resourceTree.GetCount(), 0, name, static_cast<LONG>(a));
  }
  m_resourceTree.SetSelection(-1);
  for (int i = 0; i < m_resourceTree.GetCount(); ++i) {
    // The whole association is compared: a box standing for the role alone gets the "none" row,
    // one with a resource gets that resource's row.
    if (m_resourceTree.GetItemData(i) != m_nCurrent) continue;
    m_resourceTree.SetSelection(i);
    m_resourceTree.EnsureVisible(i);
    break;
  }
  m_resourceTree.SetRedraw(true);
  return m_resourceTree.GetCount();
}

void COrgChartBoxNamePPage::OnRoleGroupChanged() {
  const int row = m_roleGroups.GetCurSel();
  if (row < 0) return;
  m_nRoleGroup = DataOf(m_roleGroups, row);
  m_candidates = pm::diagramkinds::FreeGroupAssociations(Dictionary(), m_nRoleGroup, {});
  // Cleared before the role tree is filled; otherwise FillRoleTree would look for the old role in
  // the new group and refill the resources for it.
  m_nCurrent = -1;
  FillRoleTree();
  m_resourceTree.DeleteAllItems();
  if (auto* box = dynamic_cast<XVOrgChartBoxProp*>(GetSheet() ? GetSheet()->GetWrapper() : nullptr))
    box->SetPendingAssociation(-1);
  OnDataChanged();
}

void COrgChartBoxNamePPage::OnRoleChanged() {
  const int row = m_roleTree.GetSelection();
  // Emptying a tree can leave it with no selected row; such a change must not overwrite the
  // current association.
  if (row < 0) return;
  // A role row holds the association without a resource, so picking a role drops the resource
  // chosen before. FillResourceTree then works from this new value and selects the "none" row.
  m_nCurrent = static_cast<int>(m_roleTree.GetItemData(row));
  FillResourceTree();
  if (auto* box = dynamic_cast<XVOrgChartBoxProp*>(GetSheet() ? GetSheet()->GetWrapper() : nullptr))
    box->SetPendingAssociation(m_nCurrent);
  OnDataChanged();
}

void COrgChartBoxNamePPage::OnResourceChanged() {
  const int row = m_resourceTree.GetSelection();
  if (row < 0) return;
  // Group and role stay the same, so only the association changes and neither tree has to be
  // refilled.
  m_nCurrent = static_cast<int>(m_resourceTree.GetItemData(row));
  if (auto* box = dynamic_cast<XVOrgChartBoxProp*>(GetSheet() ? GetSheet()->GetWrapper() : nullptr))
    box->SetPendingAssociation(m_nCurrent);
  OnDataChanged();
}

BOOL COrgChartBoxNamePPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  if (auto* box = dynamic_cast<XVOrgChartBoxProp*>(wrapper)) box->SetBoxAssociation(m_nCurrent);
  // Loading again after the store brings the siblings, the candidates and the loaded association
  // in line with what the wrapper now holds, so editing can go on from there.
  LoadObject(wrapper);
  return TRUE;
}

// ---- CXVOrgChartBoxStylePropPage --------------------------------------------

CXVOrgChartBoxStylePropPage::CXVOrgChartBoxStylePropPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId) {}

const pm::platform::ui::MessageMap* CXVOrgChartBoxStylePropPage::GetMessageMap() const {
  using Page = CXVOrgChartBoxStylePropPage;
  // All the buttons share one handler, because their states are read only when the page is stored.
  static const pm::platform::ui::MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandEntry(IDC_SHOW_BOXES, &Page::OnButton),
       OnCommandEntry(IDC_GROUP_NAME, &Page::OnButton),
       OnCommandEntry(IDC_ROLE_NAME, &Page::OnButton),
       OnCommandEntry(IDC_RESOURCE_NAME, &Page::OnButton),
       OnCommandEntry(IDC_FIT_EACH, &Page::OnButton),
       OnCommandEntry(IDC_SIZE_PER_ROW, &Page::OnButton),
       OnCommandEntry(IDC_ALL_ONE_SIZE, &Page::OnButton),
       OnCommandEntry(IDC_INCLUDE_KIT, &Page::OnButton),
       OnCommandEntry(IDC_INCLUDE_TITLE, &Page::OnButton),
       OnCommandEntry(IDC_STANDARD, &Page::OnButton), OnCommandEntry(IDC_BITMAP, &Page::OnButton),
       OnCommandEntry(IDC_SHAPE, &Page::OnButton)}};
  return &map;
}

BOOL CXVOrgChartBoxStylePropPage::OnInitDialog() {
  // The name controls are handed over before the base class initialises, so they are known to it
  // by then.
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVOrgChartBoxStylePropPage::DoDataExchange(CDataExchange* dx) {
  // The member holds the position of the checked button in the group that starts at IDC_FIT_EACH,
  // counted from 0, or -1 when none is checked. This position is itself the box style that is
  // loaded and stored.
  DDX_Radio(dx, IDC_FIT_EACH, m_nBoxSize);
}

bool CXVOrgChartBoxStylePropPage::Checked(int id) const {
  return IsDlgButtonChecked(id) == BST_CHECKED;
}

void CXVOrgChartBoxStylePropPage::Check(int id, bool on) {
  CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

void CXVOrgChartBoxStylePropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (auto* style = dynamic_cast<XVBaseNodeStyleProp*>(wrapper)) {
    Check(IDC_SHOW_BOXES, style->GetDrawBoxes() != 0);
    Check(IDC_INCLUDE_KIT, style->GetIncludeKit() != 0);
    Check(IDC_INCLUDE_TITLE, style->GetIncludeTitle() != 0);
    // This sets only the member; the radio buttons show it once the data exchange runs.
    m_nBoxSize = style->GetBoxStyle();
    // The contents are a set of bits: 2 for the role, 4 for the resource, 8 for the group. A value
    // of 10 checks role and group.
    const int contents = style->GetBoxContents();
    Check(IDC_ROLE_NAME, (contents & 2) != 0);
    Check(IDC_RESOURCE_NAME, (contents & 4) != 0);
    Check(IDC_GROUP_NAME, (contents & 8) != 0);
  }
  if (auto* draw = dynamic_cast<XVDrawStyleProp*>(wrapper)) {
    // The two lowest bits of the drawing style are the distance from the first radio button: 0
    // checks IDC_STANDARD, and 1 the control numbered one higher.
    const int style = IDC_STANDARD + (draw->GetModelDrawStyle() & 3);
    CheckRadioButton(IDC_STANDARD, IDC_SHAPE, style);
  }
}

BOOL CXVOrgChartBoxStylePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  if (auto* style = dynamic_cast<XVBaseNodeStyleProp*>(wrapper)) {
    style->SetDrawBoxes(Checked(IDC_SHOW_BOXES) ? 1 : 0);
    style->SetIncludeKit(Checked(IDC_INCLUDE_KIT) ? 1 : 0);
    style->SetIncludeTitle(Checked(IDC_INCLUDE_TITLE) ? 1 : 0);
    // Taken from the member and not from the buttons, so the data exchange must have saved the
    // page before this runs.
    style->SetBoxStyle(m_nBoxSize);
    int contents = 0;
    if (Checked(IDC_ROLE_NAME)) contents |= 2;
    if (Checked(IDC_RESOURCE_NAME)) contents |= 4;
    if (Checked(IDC_GROUP_NAME)) contents |= 8;
    style->SetBoxContents(contents);
  }
  auto* draw = dynamic_cast<XVDrawStyleProp*>(wrapper);
  // The drawing style is required for success, but the node style settings above have already been
  // written when this answers FALSE.
  if (!draw) return FALSE;
  int style = 0;
  // Relies on the control numbers from IDC_STANDARD to IDC_SHAPE being consecutive, as the
  // distance is the stored value. If no button is checked, style 0 is stored.
  for (int id = IDC_STANDARD; id <= IDC_SHAPE; ++id)
    if (Checked(id)) style = id - IDC_STANDARD;
  draw->SetModelDrawStyle(static_cast<BYTE>(style));
  return TRUE;
}
