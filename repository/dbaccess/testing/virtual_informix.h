#pragma once
// A virtual Informix bridge of our own, registered as "infxbridge.DLL":
// scripted rows for every select, a scripted answer to the Standard Engine
// probe, scripted failures, and the calls it got.
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pm::dbtest {

struct VirtualInformix {
  std::set<std::string> missing;
  int openResult = 0;
  int execResult = 0;
  std::string errorText = "virtual bridge error";
  // The rows of every statement but the probe (nullopt is a null).
  std::vector<std::vector<std::optional<std::string>>> rows;
  // The probe's one value; none: the probe finds no row.
  std::optional<int> probeValue;
  // What the bridge got: entries by name, in order, and the commands.
  std::vector<std::string> calls;
  std::vector<std::string> commands;
  int starts = 0;
  int exits = 0;
  bool yieldSet = false;  // the state held a yield procedure at the last call
};

void InstallVirtualInformix(VirtualInformix* state);
void RemoveVirtualInformix();

}  // namespace pm::dbtest
