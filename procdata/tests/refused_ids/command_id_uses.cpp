// Compiled by refused_ids.cmake once as it stands, where every tool choice,
// command table entry, table lookup and handler of the frame and every
// command dispatcher of the diagram window and the repository menu is
// handed a command id, and once for each PM_REFUSED case, where one is
// handed a bare number or an id of another kind, or a command id is taken
// as a number: each such build must fail.
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/toolbars.h"
#include "platform/core/help_id.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "procdata/objectapi/zq_class_id.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;
using pm::shell::CommandNeeds;
using pm::shell::CommandUpdate;
using pm::shell::FrameCommand;

void OnSave(CommandId) {}

bool UseCommandIds(UINT fromOutside) {
  (void)fromOutside;
  bool seen = false;
#if !defined(PM_REFUSED)
  seen = pm::shell::ToolOf(kCmdPrecedenceArrowTool) == pm::shell::kToolArrow;
  seen = seen || pm::shell::ToolCursor(kCmdTextTool) != 0;
  seen = seen || pm::shell::ToolCursor(CommandIdOfNumber(fromOutside)) != 0;
  seen = seen || pm::shell::FindFrameCommand(kCmdFileSave) != nullptr;
  seen = seen || pm::shell::FindFrameCommand(CommandIdOfNumber(fromOutside)) != nullptr;
  static const FrameCommand kEntry{kCmdFileSave,        kCmdFileSave, CommandNeeds::Nothing,
                                   CommandUpdate::None, kNoHelp,      true};
  seen = seen || kEntry.first == kCmdFileSave;
  seen = seen || pm::shell::SetFrameCommandHandler(kCmdFileSave, &OnSave) != nullptr;
  seen = seen || pm::shell::GetFrameUpdateHandler(kCmdFileSave) != nullptr;
  seen = seen || pm::diagramwin::ApplyEditingOption(nullptr, kCmdResizeBoxesToFit);
  seen = seen || pm::diagramwin::ContextObjectStartPage(CommandIdOfNumber(fromOutside)) > 0;
  seen = seen || pm::shell::RepositoryCommandEnabled(kCmdQuillonSave, {});
  seen = seen || pm::diagramwin::BoxObjectCommand(0, kCmdJunctionType) == kCmdActivityName;
  seen = seen || pm::diagramwin::HitFallbackCommand(5) != CommandId{};
  switch (CommandIdOfNumber(fromOutside)) {
    case kCmdFileSave:
      seen = true;
      break;
    default:
      break;
  }
  // Where the platform takes a number (a menu item, a message), a command
  // id reads as its number through NumberOf.
  const UINT number = NumberOf(kCmdFileSave);
  seen = seen || number == fromOutside;
  seen = seen || kCmdFileSave < kCmdFileSaveAs;
#elif PM_REFUSED == 1
  seen = pm::shell::ToolOf(25900) == pm::shell::kToolArrow;  // a bare number
#elif PM_REFUSED == 2
  seen = pm::shell::ToolCursor(fromOutside) != 0;  // a number from outside, unconverted
#elif PM_REFUSED == 3
  seen = pm::shell::FindFrameCommand(kStrNoModelActive) != nullptr;  // a string id
#elif PM_REFUSED == 4
  seen = pm::shell::FindFrameCommand(kHelpAbout) != nullptr;  // a help context
#elif PM_REFUSED == 5
  seen = pm::shell::FindFrameCommand(ZQClassIdOfNumber(990)) != nullptr;  // a class id
#elif PM_REFUSED == 6
  static const FrameCommand kEntry{25203,
                                   25203,
                                   CommandNeeds::Nothing,  // bare numbers in the table
                                   CommandUpdate::None,
                                   kNoHelp,
                                   true};
  seen = kEntry.handled;
#elif PM_REFUSED == 7
  static const FrameCommand kEntry{
      kStrNoModelActive,     kStrNoModelActive,  // string ids in the table
      CommandNeeds::Nothing, CommandUpdate::None, kNoHelp, true};
  seen = kEntry.handled;
#elif PM_REFUSED == 8
  seen = pm::shell::SetFrameCommandHandler(25203, &OnSave) != nullptr;  // a bare number
#elif PM_REFUSED == 9
  seen = pm::shell::FindFrameCommand({25203}) != nullptr;  // a number in braces
#elif PM_REFUSED == 10
  const UINT copy = kCmdFileSave;  // a local copy of a command id, as a number
  seen = pm::shell::FindFrameCommand(copy) != nullptr;
#elif PM_REFUSED == 11
  seen = pm::shell::GetFrameUpdateHandler(25203u) != nullptr;  // a bare number with a suffix
#elif PM_REFUSED == 12
  seen = pm::diagramwin::ApplyEditingOption(nullptr, 25374);  // a bare number to a dispatcher
#elif PM_REFUSED == 13
  seen = pm::diagramwin::DisplayToggleRepaint(kStrNoModelActive) ==  // a string id to a dispatcher
         pm::diagramwin::ToggleRepaint::Labels;
#elif PM_REFUSED == 14
  seen = pm::shell::RepositoryCommandEnabled(25242, {});  // a bare number to the repository menu
#elif PM_REFUSED == 15
  switch (CommandIdOfNumber(fromOutside)) {
    case 25203:  // a bare number as a case of a switch over a command id
      seen = true;
      break;
    default:
      break;
  }
#elif PM_REFUSED == 16
  seen = pm::platform::LoadResourceString(nullptr, kCmdFileSave).has_value();  // as a string id
#elif PM_REFUSED == 17
  seen = AfxMessageBox(kCmdFileSave) == IDOK;  // as the string of a message box
#elif PM_REFUSED == 18
  seen = pm::platform::HelpIdOfNumber(kCmdFileSave) != pm::platform::kNoHelp;  // as a help number
#elif PM_REFUSED == 19
  seen = kCmdFileSave == 25203;  // compared with a bare number
#elif PM_REFUSED == 20
  seen = CommandIdOfNumber(fromOutside) == kCmdFileSave + 1;  // added to a number
#elif PM_REFUSED == 21
  seen = pm::diagramwin::BoxObjectCommand(0, 25380) == kCmdActivityName;  // a bare number
#endif
  return seen;
}
