// The model library's help requests reach the program's help operation,
// which the program hands over with SetHelpCall.
#include "procdata/geometry/hooks.h"
#include "tools/fileupgrade/earlyreader/upgrade_app.h"

namespace pm::fileupgrade {
namespace {

HelpCall g_help = nullptr;

void HelpHook(pm::platform::HelpId context, UINT command) {
  if (g_help) g_help(context, command);
}

}  // namespace

void SetHelpCall(HelpCall call) { g_help = call; }

void InstallLibraryHelp() { this_app_win_help = &HelpHook; }

}  // namespace pm::fileupgrade
