#include "modelstudio/program/program_connect.h"

#include "platform/qt/qt_window.h"
#include "repository/repodialogs/callback_entries.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace pm::program {
int ConnectAtStart(HWND mainWindow) {
  // Installing: the layer connects to a server that may hold no repository
  // (and so no profile for the user) yet.
  if (CQNBaseApp* app = QNGetBaseApp(); app != nullptr && app->IsInstalling()) QNSetIsInstalling(1);
  // Disconnect also ends the manager with OK.
  return QNCllbckDoConnect(CWnd::FromHandle(mainWindow), 1) == 1 && QNIsConnected() != 0 ? 1 : 0;
}
}  // namespace pm::program
