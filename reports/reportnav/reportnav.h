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

}  // extern "C"
