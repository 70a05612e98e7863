#pragma once
// Commands of the frame that other parts carry out (find, import): each
// registers its state and its handler; the frame asks them before its own.
#include <functional>

#include "reports/reportnav/command_ids.h"

namespace pm::reportnav::queryframe {

class CQueryFrame;

struct PartCommand {
  CommandId id = kNoCommand;
  std::function<bool(CQueryFrame* frame)> enabled;
  std::function<void(CQueryFrame* frame)> run;
};
void RegisterPartCommand(const PartCommand& command);
// The registered command of the id, or null.
const PartCommand* FindPartCommand(CommandId id);

// Windows of other parts that the frame owns: the icons dialog goes with
// the frame's transient windows, the query editor when the browser closes.
enum class PartWindow { kIconsDialog, kQueryEditor };
// The part's call that destroys its window when it is open.
void RegisterPartWindow(PartWindow window, std::function<void()> close);
void ClosePartWindow(PartWindow window);

}  // namespace pm::reportnav::queryframe
