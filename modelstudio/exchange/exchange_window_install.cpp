#include "modelstudio/exchange/exchange_window_install.h"

#include "modelstudio/exchange/import_check_dialogs.h"
#include "modelstudio/exchange/import_utility.h"

#include "modelstudio/dictionaries/rename_dialogs.h"
#include "modelstudio/exchange/core/eax_import.h"
#include "modelstudio/exchange/core/idl_parser.h"
#include "modelstudio/exchange/core/xvx_file.h"
#include "modelstudio/exchange/eax_dialogs.h"
#include "modelstudio/exchange/eax_file_dialog.h"
#include "modelstudio/exchange/xvx_dialogs.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/merge_dialogs.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::exchange {

// CMainFrame::SetStatusText through the application (nothing before the
// frame exists).
void FrameStatusPane::statusText(const std::string& text) {
  if (CArdel2App* app = ArdelApp()) app->DisplayStatus(text);
}

// The target data model of a newer-layout export with several of them.
int XvxTargetDialog::chooseTarget(sModel* model) {
  int index = -1;
  XVXTargetDlg dialog(&index, AfxGetMainWnd(), model);
  dialog.DoModal();
  return index;
}

void InstallExchangeWindow() {
  static FrameStatusPane statusPane;
  SetIdlParseHost(&statusPane);
  static XvxTargetDialog targetDialog;
  SetXvxHost(&targetDialog);

  InstallExchangeCommands();
  InstallEaxImportDialogs();
  InstallEaxImportCommand();
  InstallDictionaryText();
  InstallImportCheckDialogs();
}

// The differences report before the import is committed; the texts are
// copied because the message buffer is reused.
int EaxImportDialogs::verifyReport(const char* report) {
  const std::string caption = LoadMsgStr(kStrImportDifferences);
  const std::string windowCaption = LoadMsgStr(kStrImportDifferencesPreview);
  const std::string saveTitle = LoadMsgStr(kStrGenerateImportDifferencesReport);
  CVerifyEAXImportDlg dialog(AfxGetMainWnd(), report, caption.c_str(), windowCaption.c_str(), "TXT",
                             "Text Files (*.TXT)|*.TXT|", saveTitle.c_str());
  const DWORD help = g_helpid;
  g_helpid = 13063;
  const int answer = static_cast<int>(dialog.DoModal());
  g_helpid = help;
  return answer;
}

// After each rename dialog the help is the import's (13007) again.
void EaxImportDialogs::resolveRenamedEntities() {
  dialog_box_with_help(IDD_RESOLVE_RENAMED_ENTITIES, _hWndFrame, ResolveRenamedEntitiesDlgProc, 0,
                       IDD_RESOLVE_RENAMED_ENTITIES);
  g_helpid = 13007;
}

void EaxImportDialogs::resolveRenamedAttributes() {
  dialog_box_with_help(IDD_RESOLVE_RENAMED_ATTRIBUTES, _hWndFrame, ResolveRenamedAttributesDlgProc,
                       0, IDD_RESOLVE_RENAMED_ATTRIBUTES);
  g_helpid = 13007;
}

void InstallEaxImportDialogs() {
  static EaxImportDialogs dialogs;
  SetEaxHost(&dialogs);
}

}  // namespace pm::exchange
