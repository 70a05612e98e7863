#pragma once
// The repository dialogs the program runs at start-up.
#include "platform/core/wintypes.h"

namespace pm::program {
// The connection manager over the main window: 1 when it left a connection.
int ConnectAtStart(HWND mainWindow);
// Installation mode: the repository manager, then the security manager
// (defined with the start-up wiring, program_wiring_install.cpp).
void InstallMetaDataAtStart();
}  // namespace pm::program
