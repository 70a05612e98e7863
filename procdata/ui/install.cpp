/*
 * Registers the spelling dialog and the application's profile with the core library as hooks, and
 * on reset clears both before the printing and dialog state.
 */
#include "procdata/ui/install.h"

#include "platform/qt/qt_app.h"
#include "procdata/core/report_history.h"
#include "procdata/core/spell.h"
#include "procdata/ui/dialogs.h"
#include "procdata/ui/report_print.h"
#include "procdata/ui/spell_dialog.h"

namespace pm::procdata::ui {

void InstallProcdataUi() {
  pm::procdata::SetSpellDialog(&RunSpellDialog);
  // Without an application object the setter is skipped, leaving the profile as it was.
  if (CWinApp* app = AfxGetApp()) pm::procdata::SetReportHistoryProfile(&app->Profile());
}

void ResetProcdataUi() {
  pm::procdata::SetSpellDialog(nullptr);
  pm::procdata::SetReportHistoryProfile(nullptr);
  ResetReportPrinting();
  ResetDialogState();
}

}  // namespace pm::procdata::ui
