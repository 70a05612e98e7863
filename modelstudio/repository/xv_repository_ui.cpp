#include "modelstudio/repository/xv_repository_ui.h"

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/message_strings.h"
#include "repository/repocore/lock_manager.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::repository {
namespace {
NoRepositoryDialogs g_noDialogs;
RepositoryDialogHost* g_dialogs = &g_noDialogs;
int g_waits = 0;
}  // namespace

void SetRepositoryDialogHost(RepositoryDialogHost* host) { g_dialogs = host ? host : &g_noDialogs; }
RepositoryDialogHost& CurrentRepositoryDialogHost() { return *g_dialogs; }

HWND MainWindowHandle() {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr ? main->m_hWnd : nullptr;
}

int ShowBox(const std::string& text, UINT flags) { return AfxMessageBox(text.c_str(), flags); }

void ShowStatus(const std::string& text) {
  if (CQNBaseApp* app = QNGetBaseApp()) app->DisplayStatus(text);
}

void ShowReady() { ShowStatus(LoadMsgStr(kStrReady)); }

void WaitCursorOn() {
  ++g_waits;
  pm::platform::BeginWaitCursor();
}

void WaitCursorOff() {
  // Only the waits this module began are ended.
  if (g_waits == 0) return;
  --g_waits;
  pm::platform::EndWaitCursor();
}

void ShowLockRefused(DWORD objectId, UINT id) {
  // A lock refused because the session was ended, or because the
  // connection is lost, has said so already: no other user holds it.
  if (pm::repocore::LastCallFoundSessionEnded() || pm::repocore::ConnectionLost()) return;
  // Nor does a lock the server refused outright (a profile that may not
  // change the object): the server's reason was said, and the locks on the
  // object may all be this session's own.
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr) return;
  QNLockManager& locks = repository->GetLockManager();
  if (locks.LastLockFailed()) return;
  CString text = pm::repodialogs::RepoDialogsText(id);
  // The holder named is another session's; this session's own locks never
  // stand in its way.
  const DWORD own = repository->GetSessionId();
  for (const QNLockInfo& lock : locks.GetLocks(objectId)) {
    if (lock.sessionId != own) {
      QNLockFailAddMessage(objectId, &text);
      break;
    }
  }
  ShowBox(text, MB_OK | MB_ICONEXCLAMATION);
}

int ReviewSetting() {
  CQNBaseApp* app = QNGetBaseApp();
  const int fallback = app != nullptr ? app->m_bReviewChanges : 1;
  CWinApp* winApp = AfxGetApp();
  return winApp != nullptr
             ? static_cast<int>(winApp->GetProfileInt("ujm", "confirm_changes", fallback))
             : fallback;
}

DWORD CurrentRepositoryHandle() {
  CQNBaseApp* app = QNGetBaseApp();
  return app != nullptr ? app->GetCurrentRepository() : 0;
}

}  // namespace pm::repository
