#include "modelstudio/shell/shell_install.h"

#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/xvmodel.h"
#include "modelstudio/shell/preferences_dialog.h"
#include "platform/qt/qt_app.h"

namespace pm::shell {
namespace {

void InvalidateDiagramWindow(HWND hwnd, bool updateNow) {
  ::InvalidateRect(hwnd, nullptr, TRUE);
  if (updateNow) ::UpdateWindow(hwnd);
}

}  // namespace

void InstallPreferences() {
  auto calls = CurrentXVModelWindowCalls();
  calls.invalidateWindow = InvalidateDiagramWindow;
  SetXVModelWindowCalls(calls);
  // The frame's 25370 runs the dialog, then its colour step.
  SetPreferencesDialog([] { RunPreferencesDialog(AfxGetMainWnd()); });
}

}  // namespace pm::shell
