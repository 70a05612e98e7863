/*
 * Connects the core library, which knows no windows, to its dialogs by handing it function
 * pointers and the application's profile. Two of the callbacks are written here: they turn plain C
 * strings into a dialog, run it modally and, for the object id warning, pass the answer back.
 * Reset sets the same hooks to null and then clears printing and dialog state.
 */
#include "procdata/ui/install.h"

#include <string>

#include "platform/qt/qt_app.h"
#include "procdata/core/orphans.h"
#include "procdata/geometry/report_history.h"
#include "procdata/geometry/spell.h"
#include "procdata/objectapi/zq_connection.h"
#include "procdata/ui/dialogs.h"
#include "procdata/ui/report_print.h"
#include "procdata/ui/spell_dialog.h"
#include "procdata/ui/text_editor.h"

namespace pm::procdata::ui {

namespace {

// Reports of the library (orphan diagrams and the like) in the read-only
// error report dialog over the active window.
void RunErrorReport(const char* text, const char* label, const char* title, const char* extension,
                    const char* filter, const char* save_title) {
  // Building a std::string from a null pointer is undefined, so a null argument becomes an empty
  // text.
  auto str = [](const char* s) { return std::string(s ? s : ""); };
  CErrorReportDlg dlg(nullptr, str(text), str(label), str(title), str(extension), str(filter),
                      str(save_title));
  dlg.DoModal();
}

// The warning that new object ids were made: Yes saves (IDOK).
int RunOidUpdateDialog(const char* text, const char* details) {
  CExDialog dlg;
  dlg.m_strMessage = text ? text : "";
  dlg.m_strDetails = details ? details : "";
  dlg.m_strCaption = "Warning";
  dlg.m_strButton1 = "&Yes";
  dlg.m_strButton2 = "&No";
  dlg.m_nDetailsHeight = 300;
  // The modal result goes back as int, the type the hook's signature asks for.
  return static_cast<int>(dlg.DoModal());
}

}  // namespace

void InstallProcdataUi() {
  ZQSetOidUpdateDialog(&RunOidUpdateDialog);
  pm::procdata::SetSpellDialog(&RunSpellDialog);
  pm::procdata::SetSpellOptionsDialog(&RunSpellOptionsDialog);
  pm::procdata::SetSpellWordListDialog(&RunSpellWordListDialog);
  pm::procdata::SetErrorReportDialog(&RunErrorReport);
  // The profile belongs to the application object; only its address is handed over.
  if (CWinApp* app = AfxGetApp()) pm::procdata::SetReportHistoryProfile(&app->Profile());
}

void ResetProcdataUi() {
  pm::procdata::SetSpellDialog(nullptr);
  pm::procdata::SetSpellOptionsDialog(nullptr);
  pm::procdata::SetSpellWordListDialog(nullptr);
  pm::procdata::SetErrorReportDialog(nullptr);
  ZQSetOidUpdateDialog(nullptr);
  pm::procdata::SetReportHistoryProfile(nullptr);
  ResetReportPrinting();
  ResetDialogState();
}

}  // namespace pm::procdata::ui
