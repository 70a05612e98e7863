// Compiled by refused_ids.cmake once as it stands, where the report
// browser's help stack, its dialogs' help and the print windows' help are
// handed help contexts, and once for each PM_REFUSED case, where one is
// handed a bare number or an id of another kind, or a context is taken as
// a number: each such build must fail.
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/frame/dialogs/heading_dialog.h"
#include "reports/reportnav/frame/queryframe/core/frame_rules.h"
#include "reports/reportnav/help_ids.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "uiresources/string_ids.h"

namespace browser = pm::reportnav;

void UseBrowserHelpIds(browser::queryframe::HelpContextStack& stack,
                       browser::print::PrintFrameHost& print, UINT fromOutside) {
  (void)stack;
  (void)print;
  (void)fromOutside;
#if !defined(PM_REFUSED)
  stack.Push(browser::kColumnPageHelp);
  stack.Pop(browser::HelpIdOfNumber(fromOutside));
  stack.SetTop(browser::kNoHelp);
  browser::frame::PushDialogHelp(browser::kNoHelp);
  browser::frame::ReplaceDialogHelp(browser::kSortPageHelp);
  print.pushHelpContext(browser::kPreviewHelpContext);
  print.pushHelpContext(
      browser::queryframe::CommandHelpContext(browser::CommandIdOfNumber(fromOutside)));
  // The help service takes the context's number.
  const UINT number = NumberOf(stack.Top());
  (void)number;
#elif PM_REFUSED == 1
  stack.Push(30573);  // a bare number
#elif PM_REFUSED == 2
  browser::frame::PushDialogHelp(0);  // a bare zero for none
#elif PM_REFUSED == 3
  print.pushHelpContext(fromOutside);  // a number read from outside, unconverted
#elif PM_REFUSED == 4
  browser::frame::PopDialogHelp(browser::web::kCmdDelete);  // a command id
#elif PM_REFUSED == 5
  stack.SetTop(pm::uiresources::kStrNoModelActive);  // a string id
#elif PM_REFUSED == 6
  const UINT number = browser::queryframe::CommandHelpContext(
      browser::queryframe::ID_EXECUTE);  // a context as a number
  (void)number;
#elif PM_REFUSED == 7
  print.pushHelpContext({32191});  // a number in braces
#endif
}
