// The library's exports, and its life in the process: its resources join
// the class library's resource chain while it is loaded; when it leaves,
// the browser is reset (its data files saved) and the drawing resources go.
// Its parts take their places in each other's calls as it loads.
#include "platform/core/resources.h"
#include "reports/reportnav/export/core/export_target.h"
#include "reports/reportnav/reportnav.h"
#include "reports/reportnav/reportnav_install.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/servers/core/external_server.h"

namespace {

struct BrowserLibrary {
  HINSTANCE handle;
  BrowserLibrary() : handle(pm::reportnav::BrowserModule()) {
    pm::platform::JoinResourceChain(handle);
    pm::reportnav::LoadBrowser();
    pm::reportnav::InstallReportNav();
    pm::reportnav::SetServerHandler(&XComHandler);
  }
  ~BrowserLibrary() {
    pm::reportnav::UnloadBrowser();
    pm::platform::LeaveResourceChain(handle);
  }
};

[[maybe_unused]] const BrowserLibrary g_library;

}  // namespace

extern "C" {

void KwBrowseInitDll(const char* helpFile) { pm::reportnav::InitBrowser(helpFile); }

int KwBrowse(HWND parent, KWBRSESSIONPROC session, KWBRMESSAGEPROC message, KWBRHOOKPROC hook,
             HRTM reports, DWORD flags, const char* dataFolder) {
  return pm::reportnav::OpenBrowser(parent, session, message, hook, reports, flags, dataFolder);
}

void KwBrowseClearDll() { pm::reportnav::ResetBrowser(); }

int KwBrowseExecuteReport(const char* path) { return pm::reportnav::ExecuteBrowserReport(path); }

void KwBrowseActivateWindow() { pm::reportnav::ActivateBrowser(); }

int KwBrowseFilterMsg(void* message) { return pm::reportnav::FilterBrowserMessage(message); }

int KwBrowseProcessIdle() {
  pm::reportnav::BrowserIdle();
  return 0;
}

int KwBrowseRegisterReportServer(const char* name, LONG editing, const char* menu, LONG_PTR data,
                                 KWBRSERVERPROC callback) {
  return pm::reportnav::RegisterReportServer(name, editing, menu, data, callback);
}

int KwBrowseUnregisterReportServer(const char* name, LONG_PTR data) {
  return pm::reportnav::UnregisterReportServer(name, data);
}

int KwBrowseRegisterExportTarget(const char* name,
                                 KWBRRC (*callback)(unsigned code, void* a, void* b, void* c)) {
  return pm::reportnav::RegisterExportTarget(name, callback);
}

KWBRRC XComHandler(DWORD request, DWORD cookie, void* a1, void* a2, void* a3) {
  return pm::reportnav::ServerRequest(request, cookie, reinterpret_cast<LONG_PTR>(a1),
                                      reinterpret_cast<LONG_PTR>(a2),
                                      reinterpret_cast<LONG_PTR>(a3));
}

}  // extern "C"
