#pragma once
// The command table of the main frame: for every command the frame itself
// answers, what it needs before its handler runs (a diagram window, a
// model, an active child), the help context it runs under and the rule its
// update applies. The handlers of the larger commands belong to other parts
// of the program and are set here by id; until one is set the command does
// nothing once its precondition holds.
#include <vector>

#include "platform/core/wintypes.h"

struct sModel;
class CCmdUI;

namespace pm::shell {

enum class CommandNeeds {
  Nothing,
  Window,       // a diagram window is current (g_cww)
  WindowModel,  // ... and it has a model
  Child,        // an MDI child is active
  Model,        // a model is current (gp_cm)
};

enum class CommandUpdate {
  None,            // always enabled (no update entry)
  WithWindow,      // a diagram window is current
  WindowArrows,    // ... and its model has an arrow
  WindowEntities,  // ... and its model has an entity
  Export352,       // ... entities, not written as 4.1 exchange, no source data models
  CutDelete,       // the drawing module says a cut or delete is possible
  Paste,           // the drawing module says a paste is possible
  MoveRename,      // one object of the page selected, not a tree diagram
};

struct FrameCommand {
  UINT first;
  UINT last;
  CommandNeeds needs;
  CommandUpdate update;
  DWORD helpId;  // g_helpid while the handler runs; 0 leaves it
  bool handled;  // false: only the update is the frame's (the child handles it)
};

const std::vector<FrameCommand>& FrameCommands();
// The entry of `id`, or null.
const FrameCommand* FindFrameCommand(UINT id);

// The model bit that a 4.1 exchange export sets.
inline constexpr DWORD kModelWritten41 = 0x200;

// Whether the precondition holds now (`childActive`: an MDI child is active).
bool CommandPreconditionHolds(CommandNeeds needs, bool childActive);
// Whether the update rule enables the command now.
bool CommandUpdateEnables(CommandUpdate rule);

// The handler of a command (the id is passed for ranges). Answers the one it
// replaces; null back to nothing.
using FrameCommandHandler = void (*)(UINT id);
FrameCommandHandler SetFrameCommandHandler(UINT id, FrameCommandHandler handler);
FrameCommandHandler GetFrameCommandHandler(UINT id);
// What the command answers its sender: TRUE unless the handler that ran
// said FALSE (a model the model object API asked for was not opened).
void SetFrameCommandAnswer(BOOL answer);
BOOL TakeFrameCommandAnswer();

// The update of a command whose rule is none of the table's: it sets the
// element itself (enable, check, menu items). Answers the one it replaces.
using FrameUpdateHandler = void (*)(CCmdUI* ui);
FrameUpdateHandler SetFrameUpdateHandler(UINT id, FrameUpdateHandler handler);
FrameUpdateHandler GetFrameUpdateHandler(UINT id);

// What the diagram drawing tells the Edit updates. Each null means no (0).
struct DrawingQueries {
  bool (*canCutOrDelete)() = nullptr;
  bool (*canPaste)() = nullptr;
  int (*selectedOnPage)() = nullptr;
};
void SetDrawingQueries(const DrawingQueries& queries);

// Back to no handlers and no drawing queries (tests).
void ResetFrameCommands();

}  // namespace pm::shell
