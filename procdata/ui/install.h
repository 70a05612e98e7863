#pragma once
// Puts the window parts of the process model library in place: the spelling
// engine's checking dialog and the host application's profile for the
// report history. Window programs call InstallProcdataUi once at start-up,
// after their application object exists; headless programs and the tests of
// procdata run without it and keep the library's defaults.
#include "procdata_ui_export.h"

namespace pm::procdata::ui {

PROCDATA_UI_API void InstallProcdataUi();
// Takes everything back out (tests): procdata's defaults, no report
// printer, no cancel dialog, the save dialogs' toggle at its start.
PROCDATA_UI_API void ResetProcdataUi();

}  // namespace pm::procdata::ui
