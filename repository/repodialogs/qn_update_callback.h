#pragma once
// The update-script callback that the plug-in clients of the repository
// layer register with its class factory (CQNClassFactory::SetUpdateCallback):
// the layer calls it with every update script it has built, and it decides
// whether the user reviews the script and, when so, runs the change manager
// with the application's settings.
//
// The change manager's review entry (QN_UpdateScripts) is reached through
// the change-manager host, so that tests can watch the arguments.
#include <type_traits>

#include "platform/core/wintypes.h"
#include "repodialogs_export.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_types.h"

// The review window's call-back that the layer hands over (argument 12);
// passed on unchanged.
using QNReviewWindowProc = void (*)(void*, void*, void*, void*, void*);

// (repository object whose update is reviewed, change texts of the first
// and of the second script or null, the first and the second script or
// null, parent window (CWnd*) or null, caption, a value passed on, the
// security-cancellation flags, the in-use and duplicate-name cancellation
// flags, the review window's call-back, the script configuration
// (QNOScriptConfiguration*) or null) -> the review result; 0 when no
// review was shown.
REPODIALOGS_API TVRURC QNCllbckUpdateCallback(DWORD object, void* texts1, void* texts2,
                                              void* script1, void* script2, void* parent,
                                              const char* caption, int passedOn, WORD cancelled,
                                              int inUseCancelled, int duplicateCancelled,
                                              QNReviewWindowProc reviewWindow, void* configuration);
static_assert(std::is_same_v<decltype(&QNCllbckUpdateCallback), QNUpdateCallback>,
              "registered with CQNClassFactory::SetUpdateCallback");

namespace pm::repodialogs {

// The change manager as the callback calls it.
class ChangeManagerHost {
 public:
  virtual ~ChangeManagerHost() = default;
  // The review entry: (parent window, current repository, the application's
  // change-manager value, the reviewed object, the application's
  // change-manager text, help file, change texts 1 and 2, scripts 1 and 2,
  // caption, 1, the passed-on value, the security cancellation flags, the
  // in-use and duplicate-name flags, the review window's call-back, the
  // review call-back hook, the script configuration) -> the review result.
  virtual TVRURC updateScripts(HWND parent, DWORD repository, DWORD value, DWORD object,
                               const char* text, const char* helpFile, void* texts1, void* texts2,
                               void* script1, void* script2, const char* caption, int one,
                               int passedOn, WORD cancelled, int inUseCancelled,
                               int duplicateCancelled, QNReviewWindowProc reviewWindow,
                               void (*reviewHook)(), void* configuration) = 0;
};
// The host in use: the change manager's QN_UpdateScripts unless another
// is set.
REPODIALOGS_API ChangeManagerHost& CurrentChangeManagerHost();
// Sets the host (nullptr: the change manager's own); answers the one set
// before (nullptr when it was the change manager's own).
REPODIALOGS_API ChangeManagerHost* SetChangeManagerHost(ChangeManagerHost* host);

// The review call-back hook handed to the change manager: the application's
// ReviewCallbackHook (nothing without an application base).
REPODIALOGS_API void QNReviewCallbackHook();

}  // namespace pm::repodialogs
