/*
 * Connects the name page's controls to an object whose abilities are probed with dynamic_cast, so
 * one page serves objects with or without a name list, a reference number, an author or a referent
 * kind. LoadObject fills the page and then runs OnListChoice, the same path a user's choice takes.
 * ValidateObject settles the typed name and number, and StoreObject writes only what differs from
 * the loaded values. OnListChoice overwrites the number member, so code that must keep a typed
 * number saves it around the call.
 */
#include "modelstudio/proppages/referent_name_page.h"

#include "base/basicutil/string_functions.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/ref_number_rules.h"
#include "modelstudio/shell/dock_explorer.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/name_list_iter.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

CXVReferentNamePropPage::CXVReferentNamePropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_nameEdit);
  RegisterControl(&m_authorEdit);
  m_zoom.SetTarget(IDC_ZOOM, &m_nameEdit, nullptr, nullptr);
}

void CXVReferentNamePropPage::SetListLabel(pm::uiresources::StringId stringId) {
  m_strListTitle = LoadMsgStr(stringId);
}

BOOL CXVReferentNamePropPage::OnInitDialog() {
  m_zoom.AutoLoad(IDC_ZOOM, this);
  m_list.SubclassDlgItem(IDC_NAME_LIST, this);
  m_nameEdit.SubclassDlgItem(IDC_NAME, this);
  m_authorEdit.SubclassDlgItem(IDC_AUTHOR, this);
  m_refEdit.SubclassDlgItem(IDC_REF_NUMBER, this);
  m_spin.SubclassDlgItem(IDC_REF_SPIN, this);
  m_spin.SetBuddy(&m_refEdit);
  m_arrow.SubclassDlgItem(IDC_KIND_ARROW, this);
  m_entity.SubclassDlgItem(IDC_KIND_ENTITY, this);
  m_other.SubclassDlgItem(IDC_KIND_OTHER, this);
  CXVBasePropertyPage::OnInitDialog();
  // StoreObject compares against this name to decide whether a rename is needed.
  if (auto* names = dynamic_cast<XVBaseNameProp*>(m_pWrapper)) names->GetName(m_strLoadedName);
  // Raised last, because OnRefNumberChange and OnSpinStep ignore notifications until it is set,
  // and attaching and filling the controls may send some.
  m_bInitialisedForHandlers = TRUE;
  return TRUE;
}

void CXVReferentNamePropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_NAME, m_strName);
  DDX_Text(dx, IDC_LIST_TITLE, m_strListTitle);
  DDX_Text(dx, IDC_AUTHOR, m_strAuthor);
  DDX_Text(dx, IDC_REF_NUMBER, m_nRefNumber);
}

void CXVReferentNamePropPage::ShowNameEdit(bool shown) {
  m_nameEdit.ShowWindow(shown ? SW_SHOW : SW_HIDE);
  m_zoom.ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

// Rebuilds the list from m_pWrapper; an object that gives no iterator leaves it empty. The
// iterator stands before the first name after Reset, so it is advanced before each read. Carriage
// returns are dropped from the rows, which is why the FindString calls drop them from the name
// too.
void CXVReferentNamePropPage::FillNameList() {
  auto* lists = dynamic_cast<XVBaseNameListProp*>(m_pWrapper);
  if (lists == nullptr) return;
  m_list.ResetContent();
  XVBaseNameListIter* iter = lists->GetNameList();
  if (iter == nullptr) return;
  iter->Reset();
  while (++(*iter)) {
    const int index = m_list.AddString(pm::proppages::WithoutCRs(iter->GetCurrent()).c_str());
    // The tag travels with the row, so that OnListChoice can hand the object the entry itself and
    // not just its text.
    if (index >= 0) m_list.SetItemData(index, iter->GetTag());
  }
}

void CXVReferentNamePropPage::OnListChoice() {
  auto* lists = dynamic_cast<XVBaseNameListProp*>(m_pWrapper);
  if (lists == nullptr) return;
  const int sel = m_list.GetCurSel();
  if (sel < 0) {
    lists->AcceptListName("", -1);  // the referent refers to nothing
    return;
  }
  const std::string text = m_list.GetItemText(sel);
  const int tag = static_cast<int>(m_list.GetItemData(sel));
  // The other pages are reloaded and the page marked changed only when the object reports that the
  // choice took effect.
  if (lists->AcceptListName(text, tag)) {
    ReloadSheetPages();
    OnDataChanged();
  }
  m_strName = text;
  m_nameEdit.SetText(text);
  if (auto* numbers = dynamic_cast<XVBaseRfrnceNmbrProp*>(m_pWrapper)) {
    // The choice may have given the object another number. Only the member is refreshed here; the
    // edit shows it after the next UpdateData(FALSE).
    int number = 0;
    numbers->GetReferenceNumber(number);
    m_nRefNumber = number;
  }
}

// FillNameList and OnListChoice work on m_pWrapper and not on the argument, so both should be the
// same object, as they are when ChooseKind calls this. Objects without a reference number get the
// edit, spin and label hidden.
void CXVReferentNamePropPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* numbers = dynamic_cast<XVBaseRfrnceNmbrProp*>(wrapper);
  if (numbers != nullptr) {
    int number = 0;
    numbers->GetReferenceNumber(number);
    m_nRefNumber = m_nLoadedRefNumber = number;
    m_spin.ShowWindow(SW_SHOW);
    m_refEdit.ShowWindow(SW_SHOW);
    if (CWnd* label = GetDlgItem(IDC_REF_LABEL)) label->ShowWindow(SW_SHOW);
    m_spin.SendMessage(UDM_SETRANGE32, 1, pm::proppages::kLargestRefNumber);
  } else {
    m_spin.ShowWindow(SW_HIDE);
    m_refEdit.ShowWindow(SW_HIDE);
    if (CWnd* label = GetDlgItem(IDC_REF_LABEL)) label->ShowWindow(SW_HIDE);
  }
  FillNameList();
  if (auto* names = dynamic_cast<XVBaseNameProp*>(wrapper)) {
    names->GetName(m_strName);
    m_nameEdit.SetText(m_strName);
    if (m_strName.empty()) {
      // The value -1 keeps ValidateObject and StoreObject away from the number. If a row is
      // selected below, OnListChoice can read the object's number into m_nRefNumber again, while
      // the loaded one stays -1.
      m_nRefNumber = m_nLoadedRefNumber = -1;
      UpdateData(FALSE);
    }
  }
  int pos = m_list.FindString(pm::proppages::WithoutCRs(m_strName));
  // A name that is not in the list falls back to the first row; only an empty list leaves nothing
  // selected.
  if (pos < 0 && m_list.GetCount() > 0) pos = 0;
  if (pos >= 0) {
    m_list.SetCurSel(pos);
    if (m_list.GetItemText(pos) ==
        LoadMsgStr1d(kStrUntitledObject, static_cast<int>(m_list.GetItemData(pos)))) {
      m_strName.clear();
      m_nameEdit.SetText(m_strName);
    }
  }
  // Brings the object, the name edit and the number in line with the row selected above. With no
  // row, it tells the object that it refers to nothing.
  OnListChoice();
  if (auto* authors = dynamic_cast<XVBaseAuthorProp*>(wrapper)) authors->GetAuthor(m_strAuthor);
  if (auto* referent = dynamic_cast<XVBaseReferentProp*>(wrapper)) {
    m_arrow.SetCheck(BST_UNCHECKED);
    m_entity.SetCheck(BST_UNCHECKED);
    m_other.SetCheck(BST_UNCHECKED);
    referent->GetReferentKind(m_nKind);
    // Kinds 2 and 3, arrow and entity, are picked from the list only, so the name edit and its
    // zoom button disappear; kind 4 also allows a typed name.
    if (m_nKind == 2) {
      ShowNameEdit(false);
      m_arrow.SetCheck(BST_CHECKED);
    } else if (m_nKind == 3) {
      m_entity.SetCheck(BST_CHECKED);
      ShowNameEdit(false);
    } else if (m_nKind == 4) {
      m_other.SetCheck(BST_CHECKED);
    }
    if (!referent->HasArrows()) m_arrow.EnableWindow(FALSE);
    if (!referent->HasEntities()) m_entity.EnableWindow(FALSE);
  }
}

void CXVReferentNamePropPage::ChooseKind(int kind) {
  m_nKind = kind;
  ShowNameEdit(kind == 4);
  if (m_pWrapper == nullptr) return;
  if (auto* referent = dynamic_cast<XVBaseReferentProp*>(m_pWrapper)) {
    // The object must know the new kind before the reload, since LoadObject reads both the kind
    // and the names back from it.
    referent->SetReferentKind(kind);
  }
  // The list now holds the names of the new kind.
  LoadObject(m_pWrapper);
}

void CXVReferentNamePropPage::OnRefNumberChange() {
  auto* numbers = dynamic_cast<XVBaseRfrnceNmbrProp*>(m_pWrapper);
  if (!m_bInitialisedForHandlers || numbers == nullptr) return;
  pm::proppages::RefNumberTyped(*this, m_refEdit, m_nRefNumber, *numbers);
}

void CXVReferentNamePropPage::OnSpinStep(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (!m_bInitialisedForHandlers) return;
  auto* step = reinterpret_cast<NMUPDOWN*>(header);
  bool changed = false;
  *result =
      pm::proppages::RefuseRefNumberStep(
          step->iPos, step->iDelta, dynamic_cast<XVBaseRfrnceNmbrProp*>(m_pWrapper), false, changed)
          ? 1
          : 0;
  if (changed) OnDataChanged();
}

void CXVReferentNamePropPage::OnZoom() {
  if (m_zoom.OpenTextEditor()) OnDataChanged();
}

BOOL CXVReferentNamePropPage::ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) {
  BOOL result = FALSE;
  if (auto* names = dynamic_cast<XVBaseNameProp*>(wrapper)) {
    for (int i = 0; i < m_list.GetCount(); ++i) {
      // A typed name that skipwhitecmpi matches with a row counts as choosing that row and takes
      // over its spelling.
      if (skipwhitecmpi(m_list.GetItemText(i).c_str(), m_strName.c_str()) == 0) {
        // OnListChoice replaces the number with the object's own, which would lose one the user
        // has just typed.
        const long saved = m_nRefNumber;
        m_list.SetCurSel(i);
        OnListChoice();
        m_nRefNumber = saved;
        // Puts the members on screen before the UpdateData(TRUE) below reads the screen back into
        // them.
        UpdateData(FALSE);
        break;
      }
    }
    result = names->ValidateName(m_strName, sheet);
  }
  UpdateData(TRUE);
  auto* numbers = dynamic_cast<XVBaseRfrnceNmbrProp*>(wrapper);
  // A number the object may not use does not fail the validation: the object's own number takes
  // its place on the page and the result stands.
  if (result && numbers != nullptr && m_nRefNumber != -1 &&
      !numbers->IsNumberAvailable(static_cast<int>(m_nRefNumber))) {
    int number = 0;
    numbers->GetReferenceNumber(number);
    m_nRefNumber = number;
    UpdateData(FALSE);
    m_refEdit.SetFocus();
  }
  return result;
}

BOOL CXVReferentNamePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  BOOL result = FALSE;
  BOOL rename = TRUE;
  const int sel = m_list.GetCurSel();
  const std::string selected = sel >= 0 ? m_list.GetItemText(sel) : std::string();
  // The rename is skipped only if both the name and the selected row equal the loaded name. With
  // "Orders" loaded, "Orders" in the edit but "Supply" selected still calls SetName.
  if (m_strName == m_strLoadedName && selected == m_strLoadedName) rename = FALSE;
  auto* names = dynamic_cast<XVBaseNameProp*>(wrapper);
  if (names != nullptr && rename) {
    result = names->SetName(m_strName);
    if (result) {
      // Moves the comparison forward, so that a second Apply without further edits does not rename
      // again.
      m_strLoadedName = m_strName;
      if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
        if (CDockExplorer* explorer = frame->GetDockExplorer()) explorer->RefreshMethodTree();
      }
    }
  } else {
    result = TRUE;
  }
  if (result) {
    if (auto* authors = dynamic_cast<XVBaseAuthorProp*>(wrapper)) {
      result = authors->SetAuthor(m_strAuthor);
    }
  }
  // A rename can change the rows, so the list is refilled and the row found anew. The number is
  // held meanwhile, because OnListChoice, should a selection notice run it, would replace it.
  const long saved = m_nRefNumber;
  FillNameList();
  const int pos = m_list.FindString(pm::proppages::WithoutCRs(m_strName));
  if (pos >= 0) m_list.SetCurSel(pos);
  m_nRefNumber = saved;
  auto* numbers = dynamic_cast<XVBaseRfrnceNmbrProp*>(wrapper);
  // Written only after the name and author went through, and only if it differs from the loaded
  // number; StoreRefNumber may change both members.
  if (result && numbers != nullptr && m_nRefNumber != -1 && m_nRefNumber != m_nLoadedRefNumber) {
    result = pm::proppages::StoreRefNumber(*this, m_nRefNumber, m_nLoadedRefNumber, *numbers);
  }
  m_nLoadedRefNumber = m_nRefNumber;
  return result;
}

const pm::platform::ui::MessageMap* CXVReferentNamePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built once and shared by all instances of the page; it chains to the base page's map for the
  // messages not listed here.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_NAME_LIST, SFTBOXN_SELCHANGE, &CXVReferentNamePropPage::OnListChoice),
       OnControlEntry(IDC_REF_NUMBER, EN_CHANGE, &CXVReferentNamePropPage::OnRefNumberChange),
       OnCommandEntry(IDC_ZOOM, &CXVReferentNamePropPage::OnZoom),
       OnCommandEntry(IDC_KIND_ARROW, &CXVReferentNamePropPage::OnArrow),
       OnCommandEntry(IDC_KIND_ENTITY, &CXVReferentNamePropPage::OnEntity),
       OnCommandEntry(IDC_KIND_OTHER, &CXVReferentNamePropPage::OnOther),
       OnNotifyEntry(UDN_DELTAPOS, IDC_REF_SPIN, &CXVReferentNamePropPage::OnSpinStep)}};
  return &map;
}
