// The connect and log dialogs in the test host program's "Dialogs" menu:
// the connection manager, the messages logged so far, the log dialog and
// the timing switch on the current repository; and the base class factory.
#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_object.h"
#include "repository/repodialogs/connection_manager.h"
#include "repository/repodialogs/log_dialogs.h"
#include "repository/repodialogs/tests/test_host.h"
#include "repository/repomodels/flat_functions/flat_functions.h"

namespace {

// The layer makes the server's repositories through the class factory; the
// host program has no client of its own, so the base factory serves.
CQNClassFactory g_factory;

const bool kRegistered = [] {
  CQNObject::SetCurrentClassFactory(&g_factory);
  auto& commands = repodialogs_test::HostCommands();
  commands.push_back(
      {40101, "Connect", [](CWnd* parent) { pm::repodialogs::RunConnectionManager(parent, 1); }});
  commands.push_back({40102, "Event Log", [](CWnd* parent) {
                        const DWORD next = QNNextMessageSerial();
                        CEventLogDlg dialog(1, next > 1 ? next - 1 : 0, "Connect", parent, 0);
                        dialog.DoModal();
                      }});
  commands.push_back({40103, "Log", [](CWnd* parent) {
                        CLogDlg dialog(parent);
                        dialog.DoModal();
                      }});
  commands.push_back({40104, "Timing", [](CWnd* parent) {
                        CTimingDlg dialog(parent);
                        CQNBaseApp* app = QNGetBaseApp();
                        dialog.m_bStarted =
                            QNSessionTimings(app != nullptr ? app->GetCurrentRepository() : 0);
                        dialog.DoModal();
                      }});
  return true;
}();

}  // namespace
