/*
 * Shows and stores an object's status and dates, each only if the object offers the matching
 * interface. The status is a mode, a code and a free text: the standard buttons set codes 0 to 3
 * and empty the text, while code 4 opens the text edit. LoadObject keeps a copy of the status as
 * loaded, and StoreObject compares with it so that an untouched status is not written. Validation
 * runs on the members, so these must be current before it is called.
 */
#include "modelstudio/proppages/status_pages.h"

#include "modelstudio/propframework/core/property_interfaces.h"
#include "modelstudio/propframework/core/xvbase_wrapper.h"
#include "modelstudio/proppages/page_controls.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

CXVStatusPropPage::CXVStatusPropPage(UINT captionId) : CXVBasePropertyPage(0, IDD, captionId) {
  RegisterControl(&m_creationEdit);
  RegisterControl(&m_revisionEdit);
}

BOOL CXVStatusPropPage::OnInitDialog() {
  m_otherEdit.SubclassDlgItem(IDC_OTHER_TEXT, this);
  m_creationEdit.SubclassDlgItem(IDC_CREATION, this);
  m_revisionEdit.SubclassDlgItem(IDC_REVISION, this);
  SetNameControl(GetDlgItem(IDC_NAME));
  SetNameLabelControl(GetDlgItem(IDC_NAME_LABEL));
  return CXVBasePropertyPage::OnInitDialog();
}

void CXVStatusPropPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_OTHER_TEXT, m_strOther);
  DDX_Text(dx, IDC_CREATION, m_strCreation);
  DDX_Text(dx, IDC_REVISION, m_strRevision);
  DDX_Text(dx, IDC_SYSTEM_DATE, m_strSystemDate);
  DDX_Text(dx, IDC_DATE_PROMPT, m_strDatePrompt);
}

void CXVStatusPropPage::ShowStatus() {
  // Codes 0 to 4 are the buttons in id order; "no status" (-1) checks none.
  for (int code = 0; code <= kOtherCode; ++code) {
    // The button ids run in code order from IDC_WORKING, so code 2 is 50600 + 2 = 50602,
    // IDC_RECOMMENDED.
    if (auto* button = static_cast<CButton*>(GetDlgItem(IDC_WORKING + code))) {
      button->SetCheck(code == m_nCode ? BST_CHECKED : BST_UNCHECKED);
    }
  }
  if (m_nMode == kFreeText) {
    ChooseFreeText();
  } else {
    ClearFreeText();
  }
}

// Serves both the loading of a free-text status and a click on the Other button. It does not mark
// the page changed; that happens when the edit loses the focus.
void CXVStatusPropPage::ChooseFreeText() {
  m_strKeptOther = m_strOther;
  m_nMode = kFreeText;
  m_nCode = kOtherCode;
  m_otherEdit.SetText(m_strKeptOther);
  m_otherEdit.SetSel(0, -1);
  // Enabled before SetFocus, because a disabled window cannot take the keyboard focus.
  m_otherEdit.EnableWindow(TRUE);
  m_otherEdit.SetFocus();
}

void CXVStatusPropPage::ClearFreeText() {
  m_strKeptOther.clear();
  m_strOther.clear();
  m_otherEdit.SetText("");
  m_otherEdit.EnableWindow(FALSE);
}

void CXVStatusPropPage::OnStandardStatus(UINT id) {
  // The reverse of the mapping in ShowStatus: IDC_PUBLICATION gives 50603 - 50600 = 3.
  m_nCode = static_cast<int>(id) - IDC_WORKING;
  m_nMode = kStandard;
  ClearFreeText();
  OnDataChanged();
}

void CXVStatusPropPage::OnOther() { ChooseFreeText(); }

// Takes the text over when the user leaves the edit. If the user leaves it by clicking a standard
// button, that button's handler runs afterwards and sets the standard mode again.
void CXVStatusPropPage::OnOtherKillFocus() {
  UpdateData(TRUE);
  m_strKeptOther = m_strOther;
  m_nMode = kFreeText;
  OnDataChanged();
}

void CXVStatusPropPage::LoadObject(XVBaseWrapper* wrapper) {
  if (auto* status = dynamic_cast<XVBaseStatusProp*>(wrapper)) {
    m_nMode = status->GetStatusKind();
    m_nCode = status->GetStatusIndex();
    if (m_nMode == kFreeText) status->GetStatusText(m_strOther);
    m_strKeptOther = m_strOther;
    // Copied before ShowStatus, which can change the mode, code and text members while it sets up
    // the controls.
    m_nLoadedMode = m_nMode;
    m_nLoadedCode = m_nCode;
    m_strLoadedOther = m_strOther;
    ShowStatus();
  }
  if (auto* dates = dynamic_cast<XVBaseDateProp*>(wrapper)) {
    std::string format;
    dates->GetDateFormat(format);
    m_strDatePrompt = LoadMsgStr1(kStrEnterDatesFormat, format.c_str());
    dates->GetCreationDate(m_strCreation);
    dates->GetRevisionDate(m_strRevision);
    dates->GetSystemDate(m_strSystemDate);
  } else {
    // An object without dates hides the whole date group, labels and prompt included.
    pm::proppages::ShowItems(
        *this,
        {IDC_DATES_GROUP, IDC_DATE_PROMPT, IDC_CREATION_LABEL, IDC_REVISION_LABEL, IDC_SYSTEM_LABEL,
         IDC_CREATION, IDC_REVISION, IDC_SYSTEM_DATE},
        false);
  }
}

// Checks the free text, then the creation date, then the revision date, and stops at the first
// failure with a message and the focus on the edit concerned. The system date is not checked,
// since StoreObject does not write it.
BOOL CXVStatusPropPage::ValidateObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  if (m_nCode == kOtherCode && m_strOther.empty()) {
    AfxMessageBox(pm::uiresources::NumberOf(kStrPleaseEnterStatusDescription),
                  MB_OK | MB_ICONEXCLAMATION);
    m_otherEdit.SetFocus();
    return FALSE;
  }
  if (auto* dates = dynamic_cast<XVBaseDateProp*>(wrapper)) {
    if (!dates->IsValidDate(m_strCreation)) {
      // A plain box: this one has no icon.
      MessageBox(GetSafeHwnd(), LoadMsgStr(kStrYouMustSpecifyValidDateCheckYourCreation),
                 pm::platform::AppName().c_str(), MB_OK);
      m_creationEdit.SetFocus();
      return FALSE;
    }
    if (!dates->IsValidDate(m_strRevision)) {
      AfxMessageBox(pm::uiresources::NumberOf(kStrYouMustSpecifyValidDateCheckYourUser),
                    MB_OK | MB_ICONEXCLAMATION);
      m_revisionEdit.SetFocus();
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CXVStatusPropPage::StoreObject(XVBaseWrapper* wrapper, CXVPropertySheet*) {
  BOOL result = FALSE;
  if (auto* status = dynamic_cast<XVBaseStatusProp*>(wrapper)) {
    // The edit may still have the focus (Enter pressed in it): the text on
    // screen is the one to store.
    if (m_nCode == kOtherCode) m_strKeptOther = m_strOther;
    // An object without a status keeps none until the user picks one, and
    // one whose status the user left as it was is not written again.
    const bool unchanged = m_nMode == m_nLoadedMode && m_nCode == m_nLoadedCode &&
                           (m_nMode != kFreeText || m_strKeptOther == m_strLoadedOther);
    // With standard code 1 loaded, choosing 1 again counts as unchanged and succeeds without a
    // call. Changing a free text from "Held" to "Held back" keeps mode and code but differs in the
    // text, so SetStatus runs.
    result = m_nMode == kNoStatus || unchanged
                 ? TRUE
                 : status->SetStatus(m_nMode, m_nCode, m_strKeptOther);
    // A refused status ends the store before any date is written.
    if (!result) return FALSE;
  }
  if (auto* dates = dynamic_cast<XVBaseDateProp*>(wrapper)) {
    result =
        dates->SetCreationDate(m_strCreation) == 1 && dates->SetRevisionDate(m_strRevision) == 1
            ? TRUE
            : FALSE;
  }
  return result;
}

const pm::platform::ui::MessageMap* CXVStatusPropPage::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBasePropertyPage::GetMessageMap(),
      {OnCommandRangeEntry(IDC_WORKING, IDC_PUBLICATION, &CXVStatusPropPage::OnStandardStatus),
       OnCommandEntry(IDC_OTHER, &CXVStatusPropPage::OnOther),
       OnControlEntry(IDC_OTHER_TEXT, EN_KILLFOCUS, &CXVStatusPropPage::OnOtherKillFocus)}};
  return &map;
}
