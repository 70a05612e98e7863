/*
 * Lets the user edit the members of a list UDP in a list box and carries the result back to the
 * value list only on OK. FillList copies the live items into rows, with the item's identifier as
 * row data, and the editor's callbacks check texts, hand out identifiers to new rows and note
 * deleted ones. OnOK then compares rows with items by identifier, so row data and identifier
 * ranges must stay consistent between the two classes. Initialisation has to precede filling, and
 * filling sets the counters that tell new members from existing ones.
 */
#include "modelstudio/gridcells/udp_list_editor_dlg.h"

#include <unordered_map>

#include "modelstudio/dictionaries/core/value_sorters.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/udp.h"
#include "procdata/core/warning_message.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// Kind 1 and any unknown kind fall to the default and are called text.
pm::uiresources::StringId KindName(int kind) {
  switch (kind) {
    case 2:
      return pm::uiresources::kStrCharacter;
    case 3:
      return pm::uiresources::kStrInteger;
    case 4:
      return pm::uiresources::kStrRealNumber;
    case 5:
      return pm::uiresources::kStrDate2;
    case 6:
      return pm::uiresources::kStrCommand;
    default:
      return pm::uiresources::kStrText;
  }
}

// A removed or hidden item stays in the value list with its state, so code that walks the list has
// to filter with this test.
bool Live(const CListEditCtrlData& item) {
  return item.m_state != kListValueRemoved && item.m_state != kListValueHidden;
}

}  // namespace

// --- XVListEditorBase ---

BOOL XVListEditorBase::Initialize(CWnd* parent, UINT listBoxId, DWORD style) {
  if (!SECListBoxEditor::Initialize(parent, listBoxId, style)) return FALSE;
  SetupToolTips();
  return TRUE;
}

void XVListEditorBase::SetupToolTips() {
  const DWORD style = GetEditorStyle();
  if (!(style & LBE_BUTTONS) || !(style & LBE_TOOLTIPS)) return;
  // The index ties tool tip, button and text together: b = 2 gives tip 20533 for button 2 with the
  // third string from kStrNewInsert.
  for (int b = 0; b < 4; ++b)
    AddButtonToolTip(20531 + static_cast<UINT>(b), static_cast<Button>(b),
                     MsgText(pm::uiresources::NextString(kStrNewInsert, static_cast<UINT>(b))));
  ActivateToolTips(TRUE);
}

int XVListEditorBase::ItemId(int index) const {
  // Going through the signed LONG_PTR brings negative identifiers back intact: a row stored as -3
  // reads as -3.
  return static_cast<int>(static_cast<LONG_PTR>(GetItemData(index)));
}

BOOL XVListEditorBase::CheckDeleteRequest(int index, pm::uiresources::StringId refusal) {
  const int n = GetCount();
  // With four rows, index 3 is the trailing row and is refused unless the style allows its
  // deletion; -1 and 4 are refused under any style.
  if (index < 0 || index >= n || (index == n - 1 && !(GetEditorStyle() & LBE_DELETENEWROW))) {
    WarnMessage(refusal);
    return FALSE;
  }
  return SECListBoxEditor::OnDeleteRequest(index);
}

// --- UDPListBoxEditor ---

UDPListBoxEditor::UDPListBoxEditor(CEditCtrlDataList* list, int udf, int firstNewId)
    : m_pList(list), m_nUdf(udf), m_nNextId(firstNewId) {}

// The text is validated, possibly rewritten by ValidateValue, and then compared with the other
// rows, so duplicates are found in the normalised form. A refusal puts the old text back.
void UDPListBoxEditor::OnItemEdited(int index, const std::string& oldText,
                                    const std::string& newText) {
  std::string text = newText;
  // An emptied member keeps its text: an empty member is none.
  if (text.empty() || !m_pList || !m_pList->ValidateValue(text)) {
    SetItemText(index, oldText);
    return;
  }
  if (text != newText) SetItemText(index, text);
  if (FindOtherItem(index, text) >= 0) {
    InformationMessage(kStrThereAlreadyListMember);
    SetItemText(index, oldText);
    return;
  }
  SECListBoxEditor::OnItemEdited(index, oldText, text);
  // A row without earlier text was the blank one and becomes a new member: if m_nNextId is -3, it
  // gets -3 and the next gets -4. A renamed member keeps its identifier, by which OnOK finds its
  // item.
  if (oldText.empty())
    SetItemData(index, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(m_nNextId--)));
}

// Makes the same checks as OnItemEdited, but a refused row is deleted, since it has no earlier
// text to return to.
void UDPListBoxEditor::OnItemAdded(int index, const std::string& added) {
  std::string text = added;
  if (text.empty() || !m_pList || !m_pList->ValidateValue(text)) {
    DeleteString(static_cast<UINT>(index));
    return;
  }
  if (text != added) SetItemText(index, text);
  if (FindOtherItem(index, text) >= 0) {
    InformationMessage(kStrListMemberAlreadyExists);
    DeleteString(static_cast<UINT>(index));
    return;
  }
  SECListBoxEditor::OnItemAdded(index, text);
  SetItemData(index, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(m_nNextId--)));
}

BOOL UDPListBoxEditor::OnDeleteRequest(int index) {
  return CheckDeleteRequest(index, kStrNoListMembersSelected);
}

BOOL UDPListBoxEditor::OnItemDeleting(int index, const std::string& text) {
  // The count includes the blank trailing row, so two rows mean a single member is left.
  if (GetCount() <= 2) {
    WarnMessage(kStrListMustLeastOne);
    return FALSE;
  }
  const int id = ItemId(index);
  // Members made in the dialog have negative identifiers, which the model cannot be using, so the
  // question is asked for identifiers from 0 up.
  if (gp_cm && id >= 0 && udf_lst_mbr_used(gp_cm, m_nUdf, id)) {
    const std::string question = LoadMsgStr1(kMemberInUsePrompt, text.c_str());
    if (AfxMessageBox(question.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  }
  m_deletedIds.push_back(id);
  return SECListBoxEditor::OnItemDeleting(index, text);
}

// --- CUDPListEditorDlg ---

CUDPListEditorDlg::CUDPListEditorDlg(CWnd* parent, CEditCtrlDataList* list, int kind, int udf,
                                     std::string title)
    : CXVBaseDialog(IDD_UDP_LIST_EDITOR, parent),
      m_editor(list, udf, -1),
      m_pList(list),
      m_nKind(kind),
      m_strTitle(std::move(title)) {}

BOOL CUDPListEditorDlg::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  m_editor.Initialize(this, IDC_LIST_EDITOR, kListEditorStyle);
  const std::string kind = MsgText(KindName(m_nKind));
  const std::string caption = LoadMsgStr1(kStrUDPListEditor, kind.c_str());
  SetWindowText(caption.c_str());
  m_editor.SetText(m_strTitle);
  // The template is shared with the keyword dialog, and its export and import buttons have no use
  // here.
  for (int id : {IDC_KEYWORD_EXPORT, IDC_KEYWORD_IMPORT})
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(SW_HIDE);
  FillList();
  return TRUE;
}

void CUDPListEditorDlg::FillList() {
  m_editor.ResetContent();
  // Starting at -1 keeps new identifiers clear of the blank row's. With items 4 and 7,
  // m_nFirstNewId becomes -2 and m_nNextId -3; with an item -4 they become -5 and -6.
  int smallest = -1;
  for (std::size_t i = 0; m_pList && i < m_pList->entries(); ++i) {
    const CListEditCtrlData& item = (*m_pList)[i];
    // Members deleted, or already removed from the model, are not shown.
    if (!Live(item)) continue;
    const int at = m_editor.AddString(item.m_text.c_str());
    m_editor.SetItemData(at, static_cast<DWORD_PTR>(static_cast<LONG_PTR>(item.m_id)));
    if (item.m_id < smallest) smallest = item.m_id;
  }
  const int row = m_editor.AddString("");
  m_editor.SetItemData(row, static_cast<DWORD_PTR>(-1));
  m_editor.SetCurSel(0);
  m_nFirstNewId = smallest - 1;
  m_editor.m_nNextId = m_nFirstNewId - 1;
}

void CUDPListEditorDlg::OnOK() {
  // Text still in the edit field would otherwise be missing from the rows read below.
  if (m_editor.IsEditing()) m_editor.CommitEditing();
  if (!m_pList) {
    EndDialog(0);
    return;
  }
  // The live items by identifier; an identifier that several items share
  // names none of them.
  std::unordered_map<int, CListEditCtrlData*> byId;
  std::unordered_map<int, int> uses;
  for (std::size_t i = 0; i < m_pList->entries(); ++i) {
    CListEditCtrlData& item = (*m_pList)[i];
    if (!Live(item)) continue;
    byId.emplace(item.m_id, &item);
    ++uses[item.m_id];
  }
  auto find = [&](int id) -> CListEditCtrlData* {
    const auto it = byId.find(id);
    return it != byId.end() && uses[id] == 1 ? it->second : nullptr;
  };
  bool changed = false;
  const int n = m_editor.GetCount();
  // Renames come first, then deletions, then additions, so the item pointers in byId are no longer
  // used once AddValue starts to change the list.
  for (int i = 0; i < n; ++i) {
    const std::string text = m_editor.GetItemText(i);
    if (text.empty()) continue;
    CListEditCtrlData* item = find(m_editor.ItemId(i));
    if (item && item->m_text != text) {
      item->m_text = text;
      item->m_state = kListValueChanged;
      changed = true;
    }
  }
  for (int id : m_editor.m_deletedIds) {
    // A member both made and deleted in this dialog has no item in the list, so find gives null
    // and nothing is marked.
    if (CListEditCtrlData* item = find(id)) {
      item->m_state = kListValueRemoved;
      byId.erase(id);
      changed = true;
    }
  }
  for (int i = 0; i < n; ++i) {
    const std::string text = m_editor.GetItemText(i);
    const int id = m_editor.ItemId(i);
    // The blank row's -1 is not below m_nFirstNewId, which is -2 at most, so it is not taken for a
    // new member.
    if (id < m_nFirstNewId && !text.empty()) {
      m_pList->AddValue(CListEditCtrlData(text, kListValueNew, id, 0));
      changed = true;
    }
  }
  if (m_pList->entries() == 0) {
    WarnMessage(kStrListMustLeastOne);
    // Returning without EndDialog keeps the dialog open.
    return;
  }
  EndDialog(changed ? kListChanged : 0);
}

void CUDPListEditorDlg::OnCancel() {
  if (m_pList && m_pList->entries() == 0) {
    WarnMessage(kStrListMustLeastOne);
    return;
  }
  CXVBaseDialog::OnCancel();
}
