// Compiled by refused_ids.cmake once as it stands, where every message box,
// host, modal run, command entry and help call is handed a help context or
// none, and once for each PM_REFUSED case, where one is handed a bare number
// or an id of another kind, or a context is taken as a number: each such
// build must fail.
#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/propframework/core/property_sheet.h"
#include "modelstudio/shell/ardel2app.h"
#include "modelstudio/shell/commands.h"
#include "platform/core/services.h"
#include "platform/core/shown_text.h"
#include "platform/qt/qt_app.h"
#include "procdata/core/globals.h"
#include "procdata/core/help_scope.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;
using pm::procdata::HelpIdScope;
using pm::shell::CommandNeeds;
using pm::shell::CommandUpdate;
using pm::shell::FrameCommand;

constexpr UINT kTemplate = 380;

void UseHelpIds(CChildFrame& frame, pm::propframework::PropertySheet& sheet, UINT fromOutside) {
  (void)frame;
  (void)sheet;
  (void)fromOutside;
#if !defined(PM_REFUSED)
  AfxMessageBox("text", MB_OK, kHelpAbout);
  AfxMessageBox("text", MB_OK);
  AfxMessageBox(NumberOf(kStrNoModelActive), MB_OK, kNoHelp);
  AfxMessageBox("text", MB_OK, HelpIdOfString(kStrOutOfMemory));
  pm::platform::AfxMessageBoxUtf8("text", MB_OK, kHelpPurge);
  frame.ReportMessage(kStrNoModelActive, kHelpNone);
  frame.ReportMessage(kStrOpenFile, "a", HelpIdOfNumber(77));
  sheet.ReportMessage(kStrActivityNameAlreadyUse, kNoHelp);
  dialog_box_with_help(kTemplate, static_cast<HWND>(nullptr), nullptr, 0, kHelpAbout);
  dialog_box_with_help(kTemplate, static_cast<CWnd*>(nullptr), nullptr, 0, kNoHelp);
  { HelpIdScope scope(HelpIdOfNumber(fromOutside)); }
  const FrameCommand command{kCmdFileSave,        kCmdFileSave, CommandNeeds::Nothing,
                             CommandUpdate::None, kHelpPurge,   true};
  (void)command;
  WinHelp(nullptr, "A.HLP", HELP_CONTEXT, kHelpAbout);
  if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpAbout, HELP_CONTEXT);
  g_helpid = kHelpPurge;
  const UINT number = NumberOf(g_helpid);
  (void)number;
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
#elif PM_REFUSED == 10
  sheet.ReportMessage(kStrActivityNameAlreadyUse, 0);  // a bare zero handed to a sheet
#elif PM_REFUSED == 11
  dialog_box_with_help(kTemplate, static_cast<HWND>(nullptr), nullptr, 0, 380);  // a bare number
#elif PM_REFUSED == 12
  dialog_box_with_help(kTemplate, static_cast<CWnd*>(nullptr), nullptr, 0,
                       kStrNoModelActive);  // a string id
#elif PM_REFUSED == 13
  dialog_box_with_help(kTemplate, static_cast<HWND>(nullptr), nullptr, 0,
                       fromOutside);  // a number read from outside, unconverted
#elif PM_REFUSED == 14
  HelpIdScope scope(412);  // a bare number
#elif PM_REFUSED == 15
  HelpIdScope scope(kStrOutOfMemory);  // a string id
#elif PM_REFUSED == 16
  HelpIdScope scope(kCmdFileSave);  // a command id
#elif PM_REFUSED == 17
  const FrameCommand command{kCmdFileSave, kCmdFileSave, CommandNeeds::Nothing, CommandUpdate::None,
                             412,          true};  // a bare number in a command entry
  (void)command;
#elif PM_REFUSED == 18
  const FrameCommand command{kCmdFileSave,          kCmdFileSave,
                             CommandNeeds::Nothing, CommandUpdate::None,
                             kStrNoModelActive,     true};  // a string id in a command entry
  (void)command;
#elif PM_REFUSED == 19
  WinHelp(nullptr, "A.HLP", HELP_CONTEXT, 380);  // a bare number handed to the help service
#elif PM_REFUSED == 20
  if (CWinApp* app = AfxGetApp()) app->WinHelp(kStrNoModelActive);  // a string id
#elif PM_REFUSED == 21
  if (CWinApp* app = AfxGetApp()) app->WinHelp(fromOutside);  // a number read from outside
#elif PM_REFUSED == 22
  g_helpid = 380;  // a bare number for the help key
#elif PM_REFUSED == 23
  const UINT number = g_helpid;  // a context taken as a number
  (void)number;
#endif
}
