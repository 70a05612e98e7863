#pragma once
// The Data Browser's exports, as a host drives them: KwBrowseInitDll once,
// KwBrowse to open the frame, KwBrowseFilterMsg for each message of the
// host's loop, KwBrowseProcessIdle from a 100 ms timer while the frame is
// open, KwBrowseExecuteReport and KwBrowseActivateWindow on demand,
// KwBrowseClearDll at the end (it saves the data files and frees everything).
#include "reportnav_export.h"
#include "reports/reportnav/shell/core/browser_types.h"

extern "C" {

REPORTNAV_API void KwBrowseInitDll(const char* helpFile);
// 1: the browser is open; 0: refused or failed. dataFolder is the folder of
// the browser's data files.
REPORTNAV_API int KwBrowse(HWND parent, KWBRSESSIONPROC session, KWBRMESSAGEPROC message,
                           KWBRHOOKPROC hook, HRTM reports, DWORD flags, const char* dataFolder);
REPORTNAV_API void KwBrowseClearDll();
// 1: the run started; 0: no frame, no definition of that path or no node.
REPORTNAV_API int KwBrowseExecuteReport(const char* path);
REPORTNAV_API void KwBrowseActivateWindow();
// Nonzero when the browser handled the host's message record.
REPORTNAV_API int KwBrowseFilterMsg(void* message);
REPORTNAV_API int KwBrowseProcessIdle();

// Report servers: 1 registered (or its record updated), 0 without an open
// browser; 1 removed, 0 no server of that name and data; a server's request
// with the cookie of message 14 (3 for no frame, a zero, unknown or stale
// cookie, or an unknown request).
REPORTNAV_API int KwBrowseRegisterReportServer(const char* name, LONG editing, const char* menu,
                                               LONG_PTR data, KWBRSERVERPROC callback);
REPORTNAV_API int KwBrowseUnregisterReportServer(const char* name, LONG_PTR data);
REPORTNAV_API KWBRRC XComHandler(DWORD request, DWORD cookie, void* a1, void* a2, void* a3);

// A host's export target served by its call-back (event, a, b, c): 0
// without an open browser, 1 otherwise (a name already listed keeps its
// first target).
REPORTNAV_API int KwBrowseRegisterExportTarget(const char* name,
                                               KWBRRC (*callback)(unsigned code, void* a, void* b,
                                                                  void* c));

}  // extern "C"
