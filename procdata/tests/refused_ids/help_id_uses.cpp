// Compiled by refused_ids.cmake once as it stands, where every message box
// and host is handed a help context or none, and once for each PM_REFUSED
// case, where one is handed a bare number or an id of another kind: each
// such build must fail.
#include "modelstudio/diagramwin/child_frame.h"
#include "platform/core/services.h"
#include "platform/core/shown_text.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

void UseHelpIds(CChildFrame& frame) {
  (void)frame;
#if !defined(PM_REFUSED)
  AfxMessageBox("text", MB_OK, kHelpAbout);
  AfxMessageBox("text", MB_OK);
  AfxMessageBox(NumberOf(kStrNoModelActive), MB_OK, kNoHelp);
  AfxMessageBox("text", MB_OK, HelpIdOfString(kStrOutOfMemory));
  pm::platform::AfxMessageBoxUtf8("text", MB_OK, kHelpPurge);
  frame.ReportMessage(kStrNoModelActive, kHelpNone);
  frame.ReportMessage(kStrOpenFile, "a", HelpIdOfNumber(77));
#elif PM_REFUSED == 1
  AfxMessageBox("text", MB_OK, 380);  // a bare number
#elif PM_REFUSED == 2
  AfxMessageBox("text", MB_OK, 0);  // a bare zero for none
#elif PM_REFUSED == 3
  AfxMessageBox("text", MB_OK, kCmdFileSave);  // a command id
#elif PM_REFUSED == 4
  AfxMessageBox("text", MB_OK, kStrNoModelActive);  // a string id
#elif PM_REFUSED == 5
  AfxMessageBox(NumberOf(kStrNoModelActive), MB_OK, static_cast<UINT>(-1));  // a bare marker
#elif PM_REFUSED == 6
  pm::platform::AfxMessageBoxUtf8("text", MB_OK, 10328u);  // a bare number with a suffix
#elif PM_REFUSED == 7
  frame.ReportMessage(kStrNoModelActive, 77);  // a bare number handed to a host
#elif PM_REFUSED == 8
  frame.ReportMessage(kStrOpenFile, "a", kCmdFileOpen);  // a command id handed to a host
#elif PM_REFUSED == 9
  AfxMessageBox("text", MB_OK, {380});  // a number in braces
#endif
}
