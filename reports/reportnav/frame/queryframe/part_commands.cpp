/*
 * Keeps the commands and window closers that other parts register, one entry per id or window,
 * where a later registration replaces the earlier.
 */
#include "reports/reportnav/frame/queryframe/part_commands.h"

#include <map>
#include <vector>

namespace pm::reportnav::queryframe {
namespace {

std::vector<PartCommand>& Commands() {
  static std::vector<PartCommand> commands;
  return commands;
}

std::map<PartWindow, std::function<void()>>& Windows() {
  static std::map<PartWindow, std::function<void()>> windows;
  return windows;
}

}  // namespace

void RegisterPartWindow(PartWindow window, std::function<void()> close) {
  Windows()[window] = std::move(close);
}

// Does nothing for a window that was never registered or has an empty call.
void ClosePartWindow(PartWindow window) {
  const auto it = Windows().find(window);
  if (it != Windows().end() && it->second) it->second();
}

void RegisterPartCommand(const PartCommand& command) {
  for (PartCommand& c : Commands()) {
    if (c.id == command.id) {
      c = command;
      return;
    }
  }
  Commands().push_back(command);
}

// The pointer leads into the vector, so registering a new id may invalidate it.
const PartCommand* FindPartCommand(CommandId id) {
  for (const PartCommand& c : Commands())
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace pm::reportnav::queryframe
