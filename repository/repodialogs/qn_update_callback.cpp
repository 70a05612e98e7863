// The update-script callback: whether the user reviews a script the layer
// has built, and the change manager's review with the application's
// settings when so.
#include "repository/repodialogs/qn_update_callback.h"

#include "platform/qt/qt_app.h"
#include "platform/qt/qt_window.h"
#include "repository/repochanges/qn_update_scripts.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repomodels/plugin_repository.h"

namespace {

// The change manager's own review entry.
class ChangeManagerEntry final : public pm::repodialogs::ChangeManagerHost {
 public:
  TVRURC updateScripts(HWND parent, DWORD repository, DWORD value, DWORD object, const char* text,
                       const char* helpFile, void* texts1, void* texts2, void* script1,
                       void* script2, const char* caption, int one, int passedOn, WORD cancelled,
                       int inUseCancelled, int duplicateCancelled, QNReviewWindowProc reviewWindow,
                       void (*reviewHook)(), void* configuration) override {
    return QN_UpdateScripts(parent, repository, value, object, text, helpFile, texts1, texts2,
                            script1, script2, caption, one, passedOn, cancelled, inUseCancelled,
                            duplicateCancelled, reviewWindow, reviewHook, configuration);
  }
};

// Null stands for the change manager's own entry. The pointer is not owned, so a host set here
// must outlive its use.
pm::repodialogs::ChangeManagerHost* g_changeManager = nullptr;

HWND WindowOf(CWnd* window) { return window != nullptr ? window->GetSafeHwnd() : nullptr; }

}  // namespace

namespace pm::repodialogs {

ChangeManagerHost& CurrentChangeManagerHost() {
  static ChangeManagerEntry own;
  // Chosen anew at each call, so a newly set host takes effect with the next review.
  return g_changeManager != nullptr ? *g_changeManager : own;
}

ChangeManagerHost* SetChangeManagerHost(ChangeManagerHost* host) {
  ChangeManagerHost* const previous = g_changeManager;
  g_changeManager = host;
  // The previous host is returned so that a caller can put it back after a temporary change.
  return previous;
}

// The hook takes no arguments, so it finds the application when it is called rather than when the
// review starts.
void QNReviewCallbackHook() {
  if (CQNBaseApp* app = QNGetBaseApp()) app->ReviewCallbackHook();
}

}  // namespace pm::repodialogs

TVRURC QNCllbckUpdateCallback(DWORD object, void* texts1, void* texts2, void* script1,
                              void* script2, void* parent, const char* caption, int passedOn,
                              WORD cancelled, int inUseCancelled, int duplicateCancelled,
                              QNReviewWindowProc reviewWindow, void* configuration) {
  CQNBaseApp* app = QNGetBaseApp();
  // The application's setting or any security cancellation asks for a review, but the
  // configuration has the last word. With cancelled 1 and kNeverShow no review appears and 0 is
  // returned; with m_bReviewChanges 0 and kAlwaysShow it does appear. Any other mode leaves the
  // first decision standing.
  bool review = (app != nullptr && app->m_bReviewChanges != 0) || cancelled != 0;
  if (configuration != nullptr) {
    const DWORD mode = static_cast<QNOScriptConfiguration*>(configuration)->m_nReviewDisplayMode;
    if (mode == QNOScriptConfiguration::kAlwaysShow) review = true;
    if (mode == QNOScriptConfiguration::kNeverShow) review = false;
  }
  if (!review) return 0;
  HWND window = WindowOf(static_cast<CWnd*>(parent));
  // Without a parent window the review belongs to the main window; if that is missing too, the
  // parent is null.
  if (window == nullptr && app != nullptr) window = WindowOf(app->m_pMainWnd);
  // Every value from the application has a stand-by, 0 or an empty text, because kAlwaysShow can
  // lead here without an application base. The text pointers refer to the application's own
  // strings, so these must stay unchanged during the call.
  return pm::repodialogs::CurrentChangeManagerHost().updateScripts(
      window, app != nullptr ? app->GetCurrentRepository() : 0,
      app != nullptr ? app->m_nChangeManagerValue : 0, object,
      app != nullptr ? app->m_strChangeManagerText.c_str() : "",
      app != nullptr ? app->m_pszHelpFilePath.c_str() : "", texts1, texts2, script1, script2,
      caption, 1, passedOn, cancelled, inUseCancelled, duplicateCancelled, reviewWindow,
      &pm::repodialogs::QNReviewCallbackHook, configuration);
}
