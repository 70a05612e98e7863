#include "reports/reportnav/frame/queryframe/part_commands.h"

#include <vector>

namespace pm::reportnav::queryframe {
namespace {

std::vector<PartCommand>& Commands() {
  static std::vector<PartCommand> commands;
  return commands;
}

}  // namespace

void RegisterPartCommand(const PartCommand& command) {
  for (PartCommand& c : Commands()) {
    if (c.id == command.id) {
      c = command;
      return;
    }
  }
  Commands().push_back(command);
}

const PartCommand* FindPartCommand(UINT id) {
  for (const PartCommand& c : Commands())
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace pm::reportnav::queryframe
