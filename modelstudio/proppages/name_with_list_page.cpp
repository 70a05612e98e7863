/*
 * Edits a box's name, author and reference number and offers a list of other names to take over.
 * LoadObject asks the wrapper for each property through a dynamic_cast, so a property the wrapper
 * lacks is skipped. ValidateObject and StoreObject work on the same members, and the loaded name
 * and number are kept beside the edited ones so that a store writes them only when they differ.
 * Choosing a list entry acts on the wrapper at once, before any store, and then reloads the pages
 * of the sheet.
 */
#include "modelstudio/proppages/name_with_list_page.h"

#include <algorithm>
#include <vector>

#include "modelstudio/propframework/core/activity_wrappers.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/base/xv_property_sheet.h"
#include "modelstudio/proppages/ref_number_rules.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/name_list_iter.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

CXVNameWithListPropPage::CXVNameWithListPropPage() : CXVBasePropertyPage(0, IDD) {
  RegisterControl(&m_nameEdit);
  RegisterControl(&m_authorEdit);
  m_zoom.SetTarget(IDC_ZOOM, &m_nameEdit, nullptr, nullptr);
}

// Sets the member only; DoDataExchange brings it to the label. Call it before the dialog is
// filled, because a later UpdateData(TRUE) would read the old label text back over it.
void CXVNameWithListPropPage::SetListLabel(pm::uiresources::StringId stringId) {
  m_strListTitle = LoadMsgStr(stringId);
}

BOOL CXVNameWithListPropPage::OnInitDialog() {
  m_zoom.AutoLoad(IDC_ZOOM, this);
  m_list.SubclassDlgItem(IDC_NAME_LIST, this);
  m_nameEdit.SubclassDlgItem(IDC_NAME, this);
  m_authorEdit.SubclassDlgItem(IDC_AUTHOR, this);
  m_refEdit.SubclassDlgItem(IDC_REF_NUMBER, this);
  m_spin.SubclassDlgItem(IDC_REF_SPIN, this);
  m_spin.SetBuddy(&m_refEdit);
  CXVBasePropertyPage::OnInitDialog();
  // Set last, so the change notifications raised while the dialog is being filled do not pass for
  // typing in OnRefNumberChange.
  m_bInitForRef = TRUE;
  return TRUE;
}

void CXVNameWithListPropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_NAME, m_strName);
  DDX_Text(dx, IDC_LIST_TITLE, m_strListTitle);
  DDX_Text(dx, IDC_AUTHOR, m_strAuthor);
  DDX_Text(dx, IDC_REF_NUMBER, m_nRefNumber);
}

// Each entry carries its activity slot or tag as item data, because its position in the list says
// nothing about the slot. OnNameChosen hands that number to AcceptListName.
void CXVNameWithListPropPage::FillNameList(XVBaseWrapper* wrapper) {
  auto* lists = dynamic_cast<XVBaseNameListProp*>(wrapper);
  if (lists == nullptr) {
    m_list.ShowWindow(SW_HIDE);
    return;
  }
  XVBaseNameListIter* iter = lists->GetNameList();
  // Emptied before the test for null, so a wrapper without names does not leave the old entries
  // standing.
  m_list.ResetContent();
  if (iter == nullptr) return;
  auto* activity = dynamic_cast<XVBaseActivityWrapper*>(wrapper);
  sActiv* record = activity != nullptr ? activity->GetActivityRecord() : nullptr;
  sModel* model = wrapper->GetBaseModel();
  const int kind = record != nullptr ? record->boxtype : 0;
  const sDiagr* diagram = g_cww != nullptr && g_cww->model == model ? g_cww->dgrs : nullptr;
  if (model != nullptr && diagram != nullptr && diagram->sub != 0 && diagram->kind < 2 &&
      diagram->meth < 2) {
    // An alternate IDEF0 or DFD diagram: the named activities not yet on it.
    std::vector<bool> onDiagram(static_cast<std::size_t>(std::max(model->actslots, 0)), false);
    // Without a page the flags stay false and no activity is left out on that ground.
    if (const sPage* page = diagram->page) {
      for (int b = 0; b < page->ndabs; ++b) {
        const int a = page->dabs[b].actid;
        // The id is checked against actslots because it indexes onDiagram, which has just that
        // many elements.
        if (page->dabs[b].inuse && a >= 0 && a < model->actslots) {
          onDiagram[static_cast<std::size_t>(a)] = true;
        }
      }
    }
    for (int i = 0; i < model->actslots; ++i) {
      const sActiv& a = model->acts[i];
      // Box type 0 fits a box of every kind. With kind 2, activities of type 0 and 2 can be
      // listed, while those of type 1 or 3 are passed over.
      if (!a.inuse || i == diagram->actid || (a.boxtype != 0 && a.boxtype != kind) || a.kind != 0 ||
          onDiagram[static_cast<std::size_t>(i)] || a.name == nullptr || a.name[0] == '\0') {
        continue;
      }
      const int index = m_list.AddString(pm::proppages::WithoutCRs(a.name).c_str());
      if (index >= 0) m_list.SetItemData(index, static_cast<DWORD_PTR>(i));
    }
    return;
  }
  // The names whose slot holds no box of another kind, without the slot
  // held for cut and paste.
  iter->Reset();
  // The iterator steps before the first read, so Reset has to leave it in front of the first entry
  // and GetTag is valid only inside the loop.
  while (++(*iter)) {
    const DWORD tag = iter->GetTag();
    const int slot = static_cast<int>(tag);
    // A tag outside the slot table cannot be tested for its kind, so it skips this test and is
    // still listed.
    if (model != nullptr && slot >= 0 && slot < model->actslots) {
      const int slotKind = model->acts[slot].boxtype;
      if (slotKind != 0 && slotKind != kind) continue;
    }
    if (slot == g_cutpaste) continue;
    const int index = m_list.AddString(pm::proppages::WithoutCRs(iter->GetCurrent()).c_str());
    if (index >= 0) m_list.SetItemData(index, tag);
  }
}

void CXVNameWithListPropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (auto* names = dynamic_cast<XVBaseNameProp*>(wrapper)) {
    names->GetName(m_strName);
    m_nameEdit.SetText(m_strName);
    m_strLoadedName = m_strName;
  }
  FillNameList(wrapper);
  // The list texts were added without carriage returns, so the name is searched for in the same
  // form.
  const int pos = m_list.FindString(pm::proppages::WithoutCRs(m_strName));
  // An unnamed object carries a placeholder built from its slot number. If the entry found in slot
  // 12 reads like the placeholder for 12, the name field is shown blank, while m_strLoadedName
  // keeps the text as loaded.
  if (pos >= 0) {
    const std::string untitled =
        LoadMsgStr1d(kStrUntitledObject, static_cast<int>(m_list.GetItemData(pos)));
    if (m_list.GetItemText(pos) == untitled) {
      m_strName.clear();
      m_nameEdit.SetText(m_strName);
    }
  }
  if (auto* authors = dynamic_cast<XVBaseAuthorProp*>(wrapper)) authors->GetAuthor(m_strAuthor);
  if (auto* activity = dynamic_cast<XVBaseActivityWrapper*>(wrapper);
      activity != nullptr && activity->IsOnContextPage()) {
    // LoadObject does not clear this flag again, so once set it keeps the number out of later
    // loads, checks and stores of this page.
    m_bRefNumberOff = TRUE;
  }
  auto* numbers = dynamic_cast<XVBaseRfrnceNmbrProp*>(wrapper);
  if (numbers != nullptr && !m_bRefNumberOff) {
    m_refEdit.ShowWindow(SW_SHOW);
    if (CWnd* label = GetDlgItem(IDC_REF_LABEL)) label->ShowWindow(SW_SHOW);
    int number = 0;
    numbers->GetReferenceNumber(number);
    m_nRefNumber = m_nLoadedRefNumber = number;
    m_spin.ShowWindow(SW_SHOW);
    // The 32-bit message is used because the older range message holds only 16-bit limits.
    m_spin.SendMessage(UDM_SETRANGE32, 1, pm::proppages::kLargestRefNumber);
    UpdateData(FALSE);
  } else {
    // No number to offer: the three reference number controls go.
    m_refEdit.ShowWindow(SW_HIDE);
    m_spin.ShowWindow(SW_HIDE);
    if (CWnd* label = GetDlgItem(IDC_REF_LABEL)) label->ShowWindow(SW_HIDE);
  }
}

// The text and tag are copied out of the list first, because a reload of the pages can refill the
// list and lose the selection.
void CXVNameWithListPropPage::OnNameChosen() {
  auto* lists = dynamic_cast<XVBaseNameListProp*>(m_pWrapper);
  const int sel = m_list.GetCurSel();
  if (lists == nullptr || sel < 0) return;
  const int tag = static_cast<int>(m_list.GetItemData(sel));
  const std::string text = m_list.GetItemText(sel);
  m_strName = text;
  m_nameEdit.SetText(text);
  OnDataChanged();
  if (lists->AcceptListName(text, tag)) {
    // The box shows another activity now: every page follows it, and the
    // store still sees the name as changed.
    const std::string loaded = m_strLoadedName;
    ReloadSheetPages();
    OnDataChanged();
    // Say "A" was loaded and "B" chosen: the reload makes "B" the loaded name too, and StoreObject
    // would find no difference. Putting "A" back makes it call SetName with "B".
    m_strLoadedName = loaded;
  }
}

void CXVNameWithListPropPage::OnRefNumberChange() {
  auto* numbers = dynamic_cast<XVBaseRfrnceNmbrProp*>(m_pWrapper);
  if (!m_bInitForRef || m_bRefNumberOff || numbers == nullptr) return;
  pm::proppages::RefNumberTyped(*this, m_refEdit, m_nRefNumber, *numbers);
}

void CXVNameWithListPropPage::OnSpinStep(NMHDR* header, LRESULT* result) {
  // iPos is the present position and iDelta the step asked for, so 7 and 1 ask for 8. A nonzero
  // result refuses the step and the control stays where it is.
  auto* step = reinterpret_cast<NMUPDOWN*>(header);
  bool changed = false;
  *result = pm::proppages::RefuseRefNumberStep(step->iPos, step->iDelta,
                                               dynamic_cast<XVBaseRfrnceNmbrProp*>(m_pWrapper),
                                               m_bRefNumberOff != FALSE, changed)
                ? 1
                : 0;
  // Reported apart from the refusal, so the page is marked as changed on the strength of this flag
  // alone.
  if (changed) OnDataChanged();
}

void CXVNameWithListPropPage::OnZoom() {
  if (m_zoom.OpenTextEditor()) OnDataChanged();
}

// Without a name interface the result stays FALSE. The number is looked at only once the name has
// passed; one that is not available is replaced by the number the wrapper holds.
BOOL CXVNameWithListPropPage::ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet* sheet) {
  BOOL result = FALSE;
  if (auto* names = dynamic_cast<XVBaseNameProp*>(wrapper)) {
    result = names->ValidateName(m_strName, sheet);
  }
  auto* numbers = dynamic_cast<XVBaseRfrnceNmbrProp*>(wrapper);
  if (result && !m_bRefNumberOff && numbers != nullptr &&
      !numbers->IsNumberAvailable(static_cast<int>(m_nRefNumber))) {
    int number = 0;
    numbers->GetReferenceNumber(number);
    m_nRefNumber = number;
    UpdateData(FALSE);
    m_refEdit.SetFocus();
  }
  return result;
}

// Name, author and number are stored in that order, and a failure skips the ones after it. An
// unchanged name or number is not written: with 5 loaded and 5 in the field, StoreRefNumber is not
// called.
BOOL CXVNameWithListPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  BOOL result = FALSE;
  if (auto* names = dynamic_cast<XVBaseNameProp*>(wrapper)) {
    result = m_strName != m_strLoadedName ? names->SetName(m_strName) : TRUE;
  }
  if (result) {
    if (auto* authors = dynamic_cast<XVBaseAuthorProp*>(wrapper)) {
      result = authors->SetAuthor(m_strAuthor);
    }
  }
  auto* numbers = dynamic_cast<XVBaseRfrnceNmbrProp*>(wrapper);
  if (result && !m_bRefNumberOff && numbers != nullptr && m_nRefNumber != m_nLoadedRefNumber) {
    result = pm::proppages::StoreRefNumber(*this, m_nRefNumber, m_nLoadedRefNumber, *numbers);
  }
  // Runs after success and failure alike, so the fields and the loaded values match the wrapper
  // again before the next store compares them.
  LoadObject(m_pWrapper);
  return result;
}

const pm::platform::ui::MessageMap* CXVNameWithListPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // Built once, on the first call. It starts from the base class's map, so messages without an
  // entry here can still reach the base handlers.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_NAME_LIST, SFTBOXN_SELCHANGE, &CXVNameWithListPropPage::OnNameChosen),
       OnControlEntry(IDC_REF_NUMBER, EN_CHANGE, &CXVNameWithListPropPage::OnRefNumberChange),
       OnCommandEntry(IDC_ZOOM, &CXVNameWithListPropPage::OnZoom),
       OnNotifyEntry(UDN_DELTAPOS, IDC_REF_SPIN, &CXVNameWithListPropPage::OnSpinStep)}};
  return &map;
}
