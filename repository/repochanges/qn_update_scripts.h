#pragma once
// The change manager's one export: the review of one update script, or of
// two side by side, in a modal frame; the answer says whether the script is
// applied (0) or cancelled (2).
#include "platform/core/wintypes.h"
#include "repochanges_export.h"
#include "repository/repocore/qn_types.h"

class CQNUpdateScript;

// (parent window, current repository, merge source object, reviewed
// object, local model file, help file, display lists 1 and 2, scripts 1
// and 2, caption, two values not read, security-cancellation flags of
// script 1, in-use and duplicate-name cancellation flags, toggle callback
// (a function of four pointers in the update callback's type),
// save-local callback, review options) -> 0 apply, 2 cancel.
REPOCHANGES_API TVRURC QN_UpdateScripts(HWND parent, DWORD repository, DWORD mergeSource,
                                        DWORD object, const char* localFile, const char* helpFile,
                                        void* displays1, void* displays2, void* script1,
                                        void* script2, const char* caption, int one, int notRead,
                                        WORD cancelled, int inUseCancelled, int duplicateCancelled,
                                        void (*toggle)(void*, void*, void*, void*, void*),
                                        void (*saveLocal)(), void* options);
