#pragma once
// The commands around the exchange file with the data-modelling product:
// the two exports (25214 newer layout, 25210 older) and the import (25221),
// each asking for its file first; and the simulation export (25228).
#include <string>

#include "procdata/core/globals.h"
#include "procdata/core/model.h"
#include "uiresources/help_ids.h"

// The export of the model: 0 when there is no model or the dialog was
// cancelled, else 1 (also when another extension was typed and nothing was
// written). older 0 the newer layout, 1 the older one.
int export_xvx_dialog(sModel* model, int older);
// The import into the current model: 0 without one; read_xvx_file's answer
// when a file was read; 1 otherwise.
int import_xvx_dialog();

namespace pm::exchange {

// Installs the frame's handlers of 25214, 25210, 25221 and 25228.
void InstallExchangeCommands();

// The folder of the setting (cut to 259 characters when asked), or the
// user's documents folder, created if missing, when it is empty.
std::string StartFolder(const char* setting, bool cut);
// Runs a file dialog under the help context with the dialog count raised;
// the help context is 1 afterwards.
template <typename Dialog>
INT_PTR RunCountedDialog(Dialog& dialog, pm::platform::HelpId help) {
  g_helpid = help;
  ++g_inadialog;
  const INT_PTR answer = dialog.DoModal();
  g_helpid = pm::uiresources::kHelpNone;
  if (g_inadialog > 0) --g_inadialog;
  return answer;
}

}  // namespace pm::exchange
