#pragma once
// The two callbacks that the connect flow (CQNBaseApp::ConnectToQN,
// connect_flow.cpp) hands to the repository layer, and its leaving of the
// current repository.
#include <string>

#include "platform/core/wintypes.h"
#include "repodialogs_export.h"
#include "reportdata/resulttable/resulttable.h"

class CQNBaseApp;

namespace pm::repodialogs {
// Leaves the application's current repository (its models close); when
// that succeeds the session left is kept, so that the next connect to the
// same repository ends it without a question should it be recorded open
// still (a connection the server cut): its models are closed here. The
// answer is SetCurrentRepository's.
REPODIALOGS_API int LeaveCurrentRepository(CQNBaseApp& app);
// Whether the session of a row of a sessions table still has its
// connection (the row's "Token" is held by a live server backend, or by a
// program holding the SQLite file). A row without a token reads as gone.
REPODIALOGS_API bool SessionOfRowLives(HRTM table, HRTMROW row);
}  // namespace pm::repodialogs

extern "C" {
// Status texts of the layer: to the message filter during a long
// operation, else to the application's DisplayStatus.
REPODIALOGS_API void QNCllbckStatusCallback(const char* text);
// Runs the master database selection with the main window as parent and
// copies the choice into the layer's buffer of `size` bytes; 1 when a name
// was chosen and fits, 0 (the buffer as it was) otherwise.
REPODIALOGS_API int QNGetMasterDBCallback(char* buffer, int size);
}
