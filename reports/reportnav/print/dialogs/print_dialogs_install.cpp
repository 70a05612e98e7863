// The frame's print commands and the print part's windows take their
// places.
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/print/dialogs/print_commands.h"

namespace pm::reportnav::print {

void InstallPrintCommands() {
  RegisterPrintCommands();
  SetPrintWindowHost(&PrintDialogs());
}

}  // namespace pm::reportnav::print
