#pragma once
// The two callbacks that the connect flow (CQNBaseApp::ConnectToQN,
// connect_flow.cpp) hands to the repository layer.
#include <string>

#include "platform/core/wintypes.h"
#include "repodialogs_export.h"

extern "C" {
// Status texts of the layer: to the message filter during a long
// operation, else to the application's DisplayStatus.
REPODIALOGS_API void QNCllbckStatusCallback(const char* text);
// Runs the master database selection with the main window as parent and
// copies the choice into the layer's buffer of `size` bytes; 1 when a name
// was chosen and fits, 0 (the buffer as it was) otherwise.
REPODIALOGS_API int QNGetMasterDBCallback(char* buffer, int size);
}
