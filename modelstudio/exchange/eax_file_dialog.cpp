/*
 * Lets the user pick an EAX file and import options, then passes the file to read_eax_file for the
 * current model. The options travel through the globals g_mrgasnew, g_mrgxvonly and g_upd_by_name,
 * not through the dialog object. OnInitDialog resets two of them, the click handlers keep the
 * check boxes consistent, and OnFileNameOK stores the final states before the dialog closes.
 */
#include "modelstudio/exchange/eax_file_dialog.h"

#include <string>

#include "base/basicutil/string_functions.h"
#include "modelstudio/dictionaries/arrow_dictionary_dialog.h"
#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/exchange/xvx_dialogs.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/app_settings.h"
#include "modelstudio/shell/core/model_files.h"
#include "platform/core/file_paths.h"
#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

constexpr UINT kExplorerTemplate = 385;
constexpr UINT kOldStyleTemplate = 386;
constexpr int kAsNew = 38500;
constexpr int kOnlyHere = 38501;
constexpr int kByName = 38502;

}  // namespace

CEAXFileDialog::CEAXFileDialog(sModel* model, int explorer, const char* filter)
    : CFileDialog(TRUE, "EAX", nullptr, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                  filter, nullptr),
      m_pModel(model) {
  // The template has to match the dialog style: an Explorer-style dialog adds its template as a
  // child, while an old-style one uses it as the whole dialog. The else branch therefore also
  // clears OFN_EXPLORER.
  if (explorer) {
    m_ofn.flags |= OFN_EXPLORER | OFN_SHOWHELP | OFN_ENABLETEMPLATE;
    SetTemplate(kExplorerTemplate, _rcInst);
  } else {
    m_ofn.flags = (m_ofn.flags | OFN_ENABLETEMPLATE) & ~OFN_EXPLORER;
    SetTemplate(kOldStyleTemplate, _rcInst);
  }
}

const pm::platform::ui::MessageMap* CEAXFileDialog::GetMessageMap() const {
  using pm::platform::ui::OnCommandEntry;
  using pm::platform::ui::OnControlEntry;
  static const pm::platform::ui::MessageMap map{
      CFileDialog::GetMessageMap(),
      {OnControlEntry(kAsNew, BN_CLICKED, &CEAXFileDialog::OnImportAsNew),
       OnControlEntry(kByName, BN_CLICKED, &CEAXFileDialog::OnUpdateByName),
       OnCommandEntry(ID_HELP, &CEAXFileDialog::OnHelpButton)}};
  return &map;
}

// "Import as new" and "Update by Name" start cleared each time; "Ardel only"
// keeps the last import's choice but is usable only with "Import as new".
BOOL CEAXFileDialog::OnInitDialog() {
  CFileDialog::OnInitDialog();
  g_mrgasnew = 0;
  g_upd_by_name = 0;
  CheckDlgButton(kAsNew, g_mrgasnew ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kOnlyHere, g_mrgxvonly ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* only = GetDlgItem(kOnlyHere)) only->EnableWindow(FALSE);
  // Updating by name is offered only when there is something to match: with nents 0 and natts 3
  // the box stays, with both 0 or no model it is hidden.
  if (!m_pModel || (m_pModel->nents <= 0 && m_pModel->natts <= 0)) {
    if (CWnd* byName = GetDlgItem(kByName)) byName->ShowWindow(SW_HIDE);
  }
  return TRUE;
}

void CEAXFileDialog::OnImportAsNew() {
  // Only the enabled state changes here; a check mark already in the box stays.
  if (CWnd* only = GetDlgItem(kOnlyHere))
    only->EnableWindow(IsDlgButtonChecked(kAsNew) ? TRUE : FALSE);
}

void CEAXFileDialog::OnUpdateByName() {
  g_upd_by_name = IsDlgButtonChecked(kByName) ? 1 : 0;
  if (CWnd* asNew = GetDlgItem(kAsNew)) {
    if (g_upd_by_name) {
      g_mrgasnew = 0;
      CheckDlgButton(kAsNew, BST_UNCHECKED);
      asNew->EnableWindow(FALSE);
    } else {
      asNew->EnableWindow(TRUE);
    }
  }
  // CheckDlgButton sends no BN_CLICKED, so the dependent box must be refreshed by this direct call
  // after "as new" is cleared.
  OnImportAsNew();
}

void CEAXFileDialog::OnHelpButton() { this_app_win_help(g_helpid, 1); }

BOOL CEAXFileDialog::OnFileNameOK() {
  g_mrgasnew = IsDlgButtonChecked(kAsNew) ? 1 : 0;
  g_mrgxvonly = IsDlgButtonChecked(kOnlyHere) ? 1 : 0;
  g_upd_by_name = IsDlgButtonChecked(kByName) ? 1 : 0;
  // FALSE accepts the name and lets the dialog close; a nonzero value would keep it open.
  return FALSE;
}

int import_eax_dialog() {
  if (!gp_cm) {
    AfxMessageBox(LoadMsgStr(pm::uiresources::kStrCannotImportEAXFile), MB_OK | MB_ICONEXCLAMATION);
    // 0 reports that no model is open, whereas a cancelled dialog or another extension returns 1.
    return 0;
  }
  const std::string filter = LoadMsgStr(pm::uiresources::kStrEAXFilesEaxEax);
  CEAXFileDialog dialog(gp_cm, IsExplorerAvailableInOS() ? 1 : 0, filter.c_str());
  dialog.m_ofn.initialDir = pm::exchange::StartFolder("eaxpath", true);
  if (pm::exchange::RunCountedDialog(dialog, kHelpEaxImport) != IDOK) return 1;
  const std::string path = dialog.GetPathName();
  // The folder is stored before the extension test, so the next import starts there even if this
  // file is not read.
  pm::shell::HookWriteDefaultSectProfileString("eaxpath", pm::platform::FolderOf(path).c_str());
  const std::string ext = dialog.GetFileExt();
  // An empty extension passes: a path ending in "model" is read, one ending in "model.txt" returns
  // 1.
  if (!ext.empty() && bstrcmpi(ext.c_str(), "EAX") != 0) return 1;
  return read_eax_file(gp_cm, path.c_str());
}
