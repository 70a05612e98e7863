#pragma once
// The repository dialogs the program runs at start-up.
#include "platform/core/wintypes.h"

namespace pm::program {
// The connection manager over the main window: 1 when it left a connection.
int ConnectAtStart(HWND mainWindow);
}  // namespace pm::program
