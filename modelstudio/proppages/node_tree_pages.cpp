/*
 * Edits a node tree on two pages: one for its name, root activity and number of levels, one for
 * its drawing style. On the name page a chosen activity goes to the wrapper at once through
 * AcceptListName, and the default name is read back from it; root, name and levels are written by
 * StoreObject. The style page is plainer, copying its seven options from the wrapper on load and
 * back on store. Two flags, m_bShown and m_bNameWasEmpty, tell the filling of the name page apart
 * from the user's own edits.
 */
#include "modelstudio/proppages/node_tree_pages.h"

#include <cstdint>

#include "modelstudio/propframework/core/graphical_interfaces.h"
#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "procdata/core/name_list_iter.h"

// --- Name page ---

CXVNodeNamePropPage::CXVNodeNamePropPage(UINT captionId) : CXVBasePropertyPage(0, IDD, captionId) {
  RegisterControl(&m_nameEdit);
}

BOOL CXVNodeNamePropPage::OnInitDialog() {
  m_nameEdit.SubclassDlgItem(IDC_NAME, this);
  m_activities.SubclassDlgItem(IDC_ACTIVITY, this);
  m_levelsEdit.SubclassDlgItem(IDC_LEVELS, this);
  m_spin.SubclassDlgItem(IDC_LEVELS_SPIN, this);
  m_spin.SetBuddy(&m_levelsEdit);
  // The controls have to be attached by now, since LoadObject fills the list and sets the spin
  // directly and not through DoDataExchange.
  CXVBasePropertyPage::OnInitDialog();
  // Set only after the dialog is filled, so OnLevelsChange does not take the first fill for an
  // edit.
  m_bShown = TRUE;
  // A new tree took the first activity's name: that is a change to store.
  if (m_bNameWasEmpty) OnDataChanged();
  m_bNameWasEmpty = FALSE;
  return TRUE;
}

// Reads the control itself, because m_strName holds older text until the next exchange. When it
// returns false, before the page is shown or without a window, name is left untouched.
bool CXVNodeNamePropPage::GetEditedName(std::string& name) const {
  if (!m_bShown || m_nameEdit.m_hWnd == nullptr) return false;
  name = m_nameEdit.GetWindowText();
  return true;
}

void CXVNodeNamePropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_NAME, m_strName);
  DDX_Text(dx, IDC_LEVELS, m_nLevels);
}

void CXVNodeNamePropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (auto* lists = dynamic_cast<XVBaseNameListProp*>(wrapper)) {
    m_activities.ResetContent();
    if (XVBaseNameListIter* iter = lists->GetNameList()) {
      iter->Reset();
      while (++(*iter)) {
        const int index =
            m_activities.AddString(pm::proppages::WithoutCRs(iter->GetCurrent()).c_str());
        // The tag is kept with the entry, as StoreObject needs the activity's tag and not its
        // place in the list.
        if (index >= 0) m_activities.SetItemData(index, iter->GetTag());
      }
    }
  }
  // The range comes before SetPos below, because a spin control limits the position to the range
  // it has at that moment.
  m_spin.SetRange(kSpinLowest, kSpinHighest);
  auto* node = dynamic_cast<XVBaseNodeNameProp*>(wrapper);
  if (node == nullptr) return;
  node->GetDefaultText(m_strName);
  if (m_strName.empty()) {
    m_bNameWasEmpty = TRUE;
    // An empty list leaves nothing selected. OnActivityChosen then finds a negative index, leaves
    // the wrapper alone and only refreshes the controls.
    m_activities.SetCurSel(0);
    // This works on m_pWrapper and not on the argument, so the page must already have its wrapper
    // when a tree without a name is loaded.
    OnActivityChosen();
  } else {
    // GetSelectedRoot is used as a list position here, unlike the tag passed to SetRootValue.
    m_activities.SetCurSel(node->GetSelectedRoot());
  }
  m_nLevels = node->GetLevelCount();
  m_spin.SetPos(m_nLevels);
}

void CXVNodeNamePropPage::OnActivityChosen() {
  const int sel = m_activities.GetCurSel();
  auto* lists = dynamic_cast<XVBaseNameListProp*>(m_pWrapper);
  // A name the user typed into the box stays; only the name the page put
  // there itself follows the chosen activity.
  std::string typed;
  // Must be worked out before GetDefaultText overwrites m_strName. If the page put "Sell" in the
  // box and the user made it "Sales tree", that text survives the choice of another activity; a
  // box still reading "Sell", or left empty, takes the new default name.
  const bool keepTyped = GetEditedName(typed) && !typed.empty() && typed != m_strName;
  if (sel >= 0 && lists != nullptr) {
    std::string text;
    m_activities.GetLBText(sel, text);
    lists->AcceptListName(text, static_cast<int>(m_activities.GetItemData(sel)));
    if (auto* node = dynamic_cast<XVBaseNodeNameProp*>(m_pWrapper)) {
      node->GetDefaultText(m_strName);
      OnDataChanged();
    }
  }
  // The typed name goes back into the member before UpdateData(FALSE), which would otherwise
  // replace it on screen.
  if (keepTyped) m_strName = typed;
  UpdateData(FALSE);
}

void CXVNodeNamePropPage::OnLevelsChange() {
  if (m_bShown) OnDataChanged();
}

// The spin reports a new position to its parent as WM_VSCROLL, which marks the page as changed.
LRESULT CXVNodeNamePropPage::OnSpinScroll(WPARAM, LPARAM) {
  OnDataChanged();
  return 0;
}

BOOL CXVNodeNamePropPage::ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  BOOL result = TRUE;
  if (auto* node = dynamic_cast<XVBaseNodeNameProp*>(wrapper)) {
    // Fetches the level count as it stands in the field. If the wrapper rejects it, the wrapper's
    // own count goes back into the field and the check fails.
    UpdateData(TRUE);
    result = node->ValidateLevelCount(m_nLevels);
    if (!result) {
      m_nLevels = node->GetLevelCount();
      UpdateData(FALSE);
    }
  }
  // A tree needs a root, so having no activity selected fails the check whatever the level count.
  return m_activities.GetCurSel() < 0 ? FALSE : result;
}

BOOL CXVNodeNamePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* node = dynamic_cast<XVBaseNodeNameProp*>(wrapper);
  const int sel = m_activities.GetCurSel();
  if (node == nullptr || sel < 0) return FALSE;
  // The root goes in before the name and the levels, and it is the activity's tag, not the list
  // index.
  node->SetRootValue(static_cast<int>(m_activities.GetItemData(sel)));
  const BOOL result = node->SetName(m_strName);
  // Relies on ValidateObject for the range of the count; the value returned is that of SetName
  // alone.
  node->SetLevelCount(m_nLevels);
  return result;
}

const pm::platform::ui::MessageMap* CXVNodeNamePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnControlEntry(IDC_ACTIVITY, CBN_SELCHANGE, &CXVNodeNamePropPage::OnActivityChosen),
       OnControlEntry(IDC_LEVELS, EN_CHANGE, &CXVNodeNamePropPage::OnLevelsChange),
       OnMessageEntry(WM_VSCROLL, &CXVNodeNamePropPage::OnSpinScroll)}};
  return &map;
}

// --- Style page ---

CXVNodeStylePropPage::CXVNodeStylePropPage(UINT captionId)
    : CXVBasePropertyPage(0, IDD, captionId) {}

BOOL CXVNodeStylePropPage::OnInitDialog() {
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVNodeStylePropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, IDC_BULLET_LAST, m_bBulletLastLevel);
  DDX_Check(dx, IDC_NODE_NUMBERS, m_bShowNodeNumbers);
  DDX_Check(dx, IDC_BOXES, m_bShowBoxes);
  DDX_Check(dx, IDC_INCLUDE_KIT, m_bIncludeKit);
  DDX_Check(dx, IDC_INCLUDE_TITLE, m_bIncludeTitle);
  // The id names the first button of the group and the member gets the index counted from it, so 0
  // stands for IDC_FIT_EACH.
  DDX_Radio(dx, IDC_FIT_EACH, m_nBoxSize);
  DDX_Radio(dx, IDC_DIAGONAL, m_nConnection);
}

void CXVNodeStylePropPage::LoadObject(XVBaseWrapper* wrapper) {
  auto* style = dynamic_cast<XVBaseNodeStyleProp*>(wrapper);
  if (style == nullptr) return;
  m_bBulletLastLevel = style->GetBulletLastLevel();
  m_bShowNodeNumbers = style->GetDrawNodeNumbers();
  m_bShowBoxes = style->GetDrawBoxes();
  m_bIncludeKit = style->GetIncludeKit();
  m_bIncludeTitle = style->GetIncludeTitle();
  // Bytes: 255 (out of range) does not count as a button's index, so none is checked.
  m_nBoxSize = static_cast<std::uint8_t>(style->GetBoxStyle());
  m_nConnection = static_cast<std::uint8_t>(style->GetConnectionStyle());
}

BOOL CXVNodeStylePropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  auto* style = dynamic_cast<XVBaseNodeStyleProp*>(wrapper);
  // FALSE only when the wrapper has no style interface; the results of the setters are not looked
  // at.
  if (style == nullptr) return FALSE;
  style->SetBulletLastLevel(m_bBulletLastLevel);
  style->SetDrawNodeNumbers(m_bShowNodeNumbers);
  style->SetDrawBoxes(m_bShowBoxes);
  style->SetIncludeKit(m_bIncludeKit);
  style->SetIncludeTitle(m_bIncludeTitle);
  // The radio index as a byte: no selection (-1) passes 255.
  style->SetBoxStyle(static_cast<std::uint8_t>(m_nBoxSize));
  // An unset choice keeps its value over a round trip: -1 is passed as 255, and a 255 that is
  // loaded and stored again stays 255.
  style->SetConnectionStyle(static_cast<std::uint8_t>(m_nConnection));
  return TRUE;
}

const pm::platform::ui::MessageMap* CXVNodeStylePropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  // The range sends each id from IDC_BULLET_LAST to IDC_ORTHOGONAL to OnChoice, so a control added
  // with an id between them is handled there too.
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandRangeEntry(IDC_BULLET_LAST, IDC_ORTHOGONAL, &CXVNodeStylePropPage::OnChoice)}};
  return &map;
}
