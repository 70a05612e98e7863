// Compiled by refused_ids.cmake once as it stands, where every command
// check, run, highlight, help lookup and test driver call of the change
// manager's review frame is handed one of its command ids, and once for
// each PM_REFUSED case, where one is handed a bare number or an id of
// another kind, or a command id is taken as a number: each such build must
// fail.
#include "procdata/objectapi/zq_class_id.h"
#include "reports/reportnav/command_ids.h"
#include "repository/repochanges/command_ids.h"
#include "repository/repochanges/help_ids.h"
#include "repository/repochanges/review_driver.h"
#include "repository/repochanges/update_frame.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace changes = pm::repochanges;
namespace main_program = pm::uiresources;

bool UseChangeCommandIds(CUpdateFrame& frame, UINT fromOutside) {
  (void)frame;
  (void)fromOutside;
  bool seen = false;
#if !defined(PM_REFUSED)
  seen = frame.IsCommandEnabled(changes::kCmdApply);
  seen = seen || frame.IsCommandChecked(changes::CommandIdOfNumber(fromOutside));
  frame.RunCommand(changes::kCmdToggle);
  frame.RunCommand(frame.SaveLocalCommand());
  frame.SetHighlightedCommand(changes::kNoCommand);
  seen = seen || CUpdateFrame::HelpTopic(changes::kCmdFind) == changes::kHelpFind;
  seen = seen || changes::ReviewCommand(&frame, changes::kCmdCancel);
  seen = seen || changes::ReviewClick(&frame, changes::kCmdApply);
  switch (changes::CommandIdOfNumber(fromOutside)) {
    case changes::kCmdExit:
      seen = true;
      break;
    default:
      break;
  }
  // Where the platform takes a number (a toolbar's button), a command id
  // reads as its number.
  seen = seen || frame.ToolBar().CommandToIndex(NumberOf(changes::kCmdApply)) >= 0;
#elif PM_REFUSED == 1
  frame.RunCommand(8035);  // a bare number
#elif PM_REFUSED == 2
  seen = frame.IsCommandEnabled(fromOutside);  // a number from outside, unconverted
#elif PM_REFUSED == 3
  seen = frame.IsCommandEnabled(main_program::kCmdFileSave);  // the main program's command id
#elif PM_REFUSED == 4
  frame.RunCommand(main_program::kStrNoModelActive);  // a string id
#elif PM_REFUSED == 5
  seen = frame.IsCommandChecked(changes::kHelpInfo);  // a help context
#elif PM_REFUSED == 6
  seen = changes::ReviewCommand(&frame, ZQClassIdOfNumber(990));  // a class id
#elif PM_REFUSED == 7
  frame.SetHighlightedCommand(0);  // a bare zero for none
#elif PM_REFUSED == 8
  frame.RunCommand({8035});  // a number in braces
#elif PM_REFUSED == 9
  const UINT copy = changes::kCmdApply;  // a command id taken as a number
  seen = copy != 0;
#elif PM_REFUSED == 10
  switch (changes::CommandIdOfNumber(fromOutside)) {
    case 8045:  // a bare case number in the dispatcher's switch
      seen = true;
      break;
    default:
      break;
  }
#elif PM_REFUSED == 11
  seen = CUpdateFrame::HelpTopic(8039u) == changes::kHelpFind;  // a bare number with a suffix
#elif PM_REFUSED == 12
  seen = changes::ReviewClickButton(&frame, 8109);  // a bare number to the test driver
#elif PM_REFUSED == 13
  seen = frame.SaveLocalCommand() == 9009;  // a command id compared with a bare number
#elif PM_REFUSED == 14
  seen = frame.ToolBar().CommandToIndex(changes::kCmdApply) >= 0;  // a command id as a number
#elif PM_REFUSED == 15
  frame.RunCommand(pm::reportnav::web::kCmdDelete);  // the report browser's command id
#endif
  return seen;
}
