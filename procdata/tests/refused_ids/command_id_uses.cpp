// Compiled by refused_ids.cmake once as it stands, where every tool choice,
// command table entry, table lookup and handler of the frame, every command
// dispatcher of the diagram window and the repository menu, a command's
// prompt, the context menu's edits, the active editor and the steps through
// a range of commands are handed a command id, and once for each PM_REFUSED
// case, where one is handed a bare number or an id of another kind, or a
// command id is taken as a number: each such build must fail.
#include "modelstudio/diagramwin/core/window_commands.h"
#include "modelstudio/shell/commands.h"
#include "modelstudio/shell/core/addin_menu.h"
#include "modelstudio/shell/core/diagram_navigation.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/toolbars.h"
#include "platform/core/help_id.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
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
  seen = pm::shell::ToolCursor(fromOutside) != 0;    // a number from outside, unconverted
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

// A command's prompt, the context menu's edits, the editor a box
// double-click opens, the add-in items and a range's steps.
bool UseCommandIdsOfMenus(pm::shell::ContextMenuEdit& menu, pm::shell::AddInMenuTarget& target,
                          UINT fromOutside) {
  bool seen = false;
#if !defined(PM_REFUSED)
  seen = PromptOf(kCmdFileSave) != StringId{};
  pm::shell::ContextMenuSituation s;
  s.uowItem = kCmdActivityUOW;
  s.uowAnchor = CommandIdOfNumber(fromOutside);
  seen = seen || menu.Find(s.uowItem) >= 0;
  menu.InsertAt(0, kCmdActivityUOW, "UOW");
  g_activeditor = kCmdActivityDefinitionNote;
  seen = seen || g_activeditor == kCmdActivityName;
  target.AppendItem("add-in", CommandIdAt(kCmdAddInFirst, 1), true);
  seen = seen || OffsetIn(kCmdGoToDiagramFirst, CommandIdOfNumber(fromOutside)) < 80;
  seen = seen || CommandIdAt(kCmdRecentFileFirst, 15) == kCmdRecentFileLast;
#elif PM_REFUSED == 22
  seen = PromptOf(25203) != StringId{};                      // a bare number as a command's prompt
#elif PM_REFUSED == 23
  seen = PromptOf(kStrNoModelActive) != StringId{};  // a string id as a command's prompt
#elif PM_REFUSED == 24
  pm::shell::ContextMenuSituation s;
  s.uowItem = 25388;  // a bare number as the unit-of-work item
  seen = s.displayUow;
#elif PM_REFUSED == 25
  seen = menu.Find(fromOutside) >= 0;                         // a number from outside, unconverted
#elif PM_REFUSED == 26
  menu.Append(kHelpAbout, "About");                                       // a help context as a menu item
#elif PM_REFUSED == 27
  g_activeditor = 25381;  // a bare number as the active editor
#elif PM_REFUSED == 28
  const int editor = g_activeditor;  // the active editor taken as a number
  seen = editor != 0;
#elif PM_REFUSED == 29
  target.AppendItem("add-in", 25802, true);                             // a bare number as an add-in item
#elif PM_REFUSED == 30
  seen = CommandIdAt(25801, 1) == kCmdAddInLast;           // a range stepped from a bare number
#elif PM_REFUSED == 31
  seen = OffsetIn(kCmdGoToDiagramFirst, fromOutside) < 80;  // a number from outside, unconverted
#endif
  return seen;
}
