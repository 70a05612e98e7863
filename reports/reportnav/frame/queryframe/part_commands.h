#pragma once
// Commands of the frame that other parts carry out (find, import): each
// registers its state and its handler; the frame asks them before its own.
#include <functional>

#include "platform/core/wintypes.h"

namespace pm::reportnav::queryframe {

class CQueryFrame;

struct PartCommand {
  UINT id = 0;
  std::function<bool(CQueryFrame* frame)> enabled;
  std::function<void(CQueryFrame* frame)> run;
};
void RegisterPartCommand(const PartCommand& command);
// The registered command of the id, or null.
const PartCommand* FindPartCommand(UINT id);

}  // namespace pm::reportnav::queryframe
