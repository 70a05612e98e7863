// The library's exports, and its life in the process: its resources join
// the class library's resource chain while it is loaded; when it leaves,
// the browser is reset (its data files saved) and the drawing resources go.
#include "platform/core/resources.h"
#include "reports/reportnav/reportnav.h"
#include "reports/reportnav/shell/core/browser_app.h"

namespace {

struct BrowserLibrary {
  HINSTANCE handle;
  BrowserLibrary() : handle(pm::reportnav::BrowserModule()) {
    pm::platform::JoinResourceChain(handle);
    pm::reportnav::LoadBrowser();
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

}  // extern "C"
