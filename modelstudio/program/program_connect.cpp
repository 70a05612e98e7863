#include "modelstudio/program/program_connect.h"

#include "platform/qt/qt_window.h"
#include "repository/repodialogs/callback_entries.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace pm::program {
int ConnectAtStart(HWND mainWindow) {
  // Disconnect also ends the manager with OK.
  return QNCllbckDoConnect(CWnd::FromHandle(mainWindow), 1) == 1 && QNIsConnected() != 0 ? 1 : 0;
}

void InstallMetaDataAtStart() { QNCllbckDoInstallMetaData(); }
}  // namespace pm::program
