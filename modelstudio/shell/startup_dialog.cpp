/*
 * Both dialogs load state kept elsewhere into their controls when they open and write it back when
 * they close. The start-up dialog moves action, name, kind and show flag through data exchange,
 * lets StartupDialogOk judge them and ends with a code in m_nResult. The split dialog reads and
 * sets its controls by hand and leaves its answers in m_strName, in g_mrgdicts and in the flags of
 * the model gp_cm points to. In both, a click handler keeps dependent controls in step with the
 * choice they depend on, and a refused OK leaves the dialog open.
 */
#include "modelstudio/shell/startup_dialog.h"

#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/core/startup_choice.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

void EnableItem(CDialog& dialog, int id, BOOL enable) {
  if (CWnd* item = dialog.GetDlgItem(id)) item->EnableWindow(enable);
}

void CheckItem(CDialog& dialog, int id, bool on) { dialog.CheckDlgButton(id, on ? 1 : 0); }

}  // namespace

// --- CStartupDialog ---

CStartupDialog::CStartupDialog(CWnd* parent) : CXVBaseDialog(201, parent) {
  // Without an application object the member's default of 1 stays.
  if (CArdel2App* app = ArdelApp()) m_bShowStartup = app->m_bShowStartup ? 1 : 0;
}

void CStartupDialog::DoDataExchange(CDataExchange* dx) {
  CXVBaseDialog::DoDataExchange(dx);
  DDX_Radio(dx, IDC_STARTUP_CREATE, m_nAction);
  DDX_Text(dx, IDC_STARTUP_NAME, m_strName);
  DDX_Radio(dx, IDC_STARTUP_IDEF0, m_nKind);
  DDX_Check(dx, IDC_STARTUP_SHOW, m_bShowStartup);
}

BOOL CStartupDialog::OnInitDialog() {
  CXVBaseDialog::OnInitDialog();
  // No click has arrived yet, so the handler is run once by hand; it reads the Create button and
  // therefore follows the base initialisation.
  OnActionClicked();
  GotoDlgCtrl(GetDlgItem(IDC_STARTUP_NAME));
  CArdel2App* app = ArdelApp();
  CMainFrame* frame = app ? app->MainFrame() : nullptr;
  // A missing application or frame counts as having no repository.
  if (frame == nullptr || !frame->m_bRepositoryAvailable)
    EnableItem(*this, IDC_STARTUP_OPEN_STORED, FALSE);
  return FALSE;  // the focus is in the name edit
}

// The name and the kinds are for a new model only.
void CStartupDialog::OnActionClicked() {
  const BOOL create = IsDlgButtonChecked(IDC_STARTUP_CREATE) ? TRUE : FALSE;
  for (int id : {IDC_STARTUP_NAME_LABEL, IDC_STARTUP_NAME, IDC_STARTUP_IDEF0, IDC_STARTUP_IDEF3,
                 IDC_STARTUP_DFD})
    EnableItem(*this, id, create);
}

void CStartupDialog::StoreShowStartup() {
  if (CArdel2App* app = ArdelApp()) {
    app->m_bShowStartup = m_bShowStartup ? TRUE : FALSE;
    // Kept at once, so that a later failure cannot lose the choice.
    app->WriteDefaultSectProfileInt("ShowStartup", app->m_bShowStartup);
  }
}

void CStartupDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  pm::shell::StartupChoice choice;
  choice.action = m_nAction;
  choice.name = m_strName;
  choice.kind = m_nKind;
  choice.showStartup = m_bShowStartup ? TRUE : FALSE;
  BOOL show = choice.showStartup;
  const std::optional<int> result = pm::shell::StartupDialogOk(choice, &show);
  // Stored before the result is examined, so the check box is kept even when the OK is refused.
  StoreShowStartup();
  if (!result) {
    GotoDlgCtrl(GetDlgItem(IDC_STARTUP_NAME));
    return;
  }
  m_nResult = *result;
  EndDialog(IDOK);
}

void CStartupDialog::OnCancel() {
  // The check box counts even when the dialog is cancelled.
  UpdateData(TRUE);
  StoreShowStartup();
  EndDialog(IDCANCEL);
}

const pm::platform::ui::MessageMap* CStartupDialog::GetMessageMap() const {
  using namespace pm::platform::ui;
  // All three action buttons share the handler, because leaving Create shows up as a click on one
  // of the other two.
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {
          OnControlEntry(IDC_STARTUP_CREATE, BN_CLICKED, &CStartupDialog::OnActionClicked),
          OnControlEntry(IDC_STARTUP_OPEN, BN_CLICKED, &CStartupDialog::OnActionClicked),
          OnControlEntry(IDC_STARTUP_OPEN_STORED, BN_CLICKED, &CStartupDialog::OnActionClicked),
      }};
  return &map;
}

// --- CSplitOptions ---

CSplitOptions::CSplitOptions(const char* name, BOOL askName, CWnd* parent)
    : CXVBaseDialog(462, parent), m_bAskName(askName) {
  // A given name is dropped when the user is to be asked for one.
  if (!askName && name) m_strName = name;
}

BOOL CSplitOptions::OnInitDialog() {
  const BOOL result = CXVBaseDialog::OnInitDialog();
  SetDlgItemText(IDC_SPLIT_NAME, m_strName.c_str());
  if (!m_bAskName) EnableItem(*this, IDC_SPLIT_NAME, FALSE);
  // A model that already has the flag opens with both boxes checked and the dictionaries box
  // locked, the same state a click on the merge option produces.
  if (gp_cm && (gp_cm->mflags & kModelMergeControl)) {
    CheckItem(*this, IDC_SPLIT_COPY_DICTIONARIES, true);
    EnableItem(*this, IDC_SPLIT_COPY_DICTIONARIES, FALSE);
    CheckItem(*this, IDC_SPLIT_MERGE_OPTION, true);
  } else {
    CheckItem(*this, IDC_SPLIT_COPY_DICTIONARIES, g_mrgdicts != 0);
    CheckItem(*this, IDC_SPLIT_MERGE_OPTION, false);
  }
  return result;
}

// With merge/overwrite on, whole dictionaries are always copied.
void CSplitOptions::OnMergeOptionClicked() {
  if (IsDlgButtonChecked(IDC_SPLIT_MERGE_OPTION)) {
    CheckItem(*this, IDC_SPLIT_COPY_DICTIONARIES, true);
    EnableItem(*this, IDC_SPLIT_COPY_DICTIONARIES, FALSE);
  } else {
    // The box is unlocked but keeps its check mark.
    EnableItem(*this, IDC_SPLIT_COPY_DICTIONARIES, TRUE);
  }
}

void CSplitOptions::OnOK() {
  m_strName = GetDlgItemText(IDC_SPLIT_NAME);
  // A name that was not asked for may be empty; GetNewName then answers null.
  if (m_bAskName && m_strName.empty()) {
    AfxMessageBox(LoadMsgStr(kStrPleaseEnterValidModel), MB_ICONEXCLAMATION);
    GotoDlgCtrl(GetDlgItem(IDC_SPLIT_NAME));
    return;
  }
  // A locked box still reads as checked, so the merge option leaves 1 here.
  g_mrgdicts = IsDlgButtonChecked(IDC_SPLIT_COPY_DICTIONARIES) ? 1 : 0;
  if (gp_cm) {
    if (IsDlgButtonChecked(IDC_SPLIT_MERGE_OPTION))
      gp_cm->mflags |= kModelMergeControl;
    else
      gp_cm->mflags &= ~kModelMergeControl;
    // Takes the whole flag word, so it must follow the change of the bit above.
    g_nomrgarrs = static_cast<int>(gp_cm->mflags);
  }
  EndDialog(IDOK);
}

const pm::platform::ui::MessageMap* CSplitOptions::GetMessageMap() const {
  using namespace pm::platform::ui;
  static const MessageMap map{
      CXVBaseDialog::GetMessageMap(),
      {OnControlEntry(IDC_SPLIT_MERGE_OPTION, BN_CLICKED, &CSplitOptions::OnMergeOptionClicked)}};
  return &map;
}
