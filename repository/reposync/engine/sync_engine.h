#pragma once
// One synchronization run between a stored process model and a stored
// data model of the current repository: the three locks, the refusals, the
// loading of both models, the rules of the chosen direction and the writes.
// Everything the run writes, both version increments included, goes into
// one transaction that is rolled back at the first failure.
#include <functional>
#include <string>

namespace pm::reposync {

// Messages of a run (the program's string table; 30194 is the repository
// user interface's).
inline constexpr unsigned kMsgPhysicalModel = 115, kMsgSyncComplete = 116,
                          kMsgDataModelLocked = 117, kMsgProcessModelLocked = 118,
                          kMsgUserBusy = 30194;

struct RunOutcome {
  // 116 when everything was written; 115, 117, 118 or 30194 when the run
  // was refused before any write; 0 when it failed and was rolled back.
  unsigned message = 0;
  // For 30194 the completed text with the lock holder; for a failure the
  // text naming the procedure or query and its code.
  std::string text;
  // The run was refused because a chosen model is no longer stored: the
  // dialog's lists of models are out of date.
  bool modelsChanged = false;
};

// Direction 1 writes the process model into the data model, direction 2
// the data model into the process model. The data model's name is the one
// the selection showed.
RunOutcome RunSynchronization(int direction, long dataModelId, long processModelId,
                              const std::string& dataModelName);

// Called once a run holds its three locks, before its transaction begins
// (tests look at the repository from another process there). Answers the
// one it replaces; empty by default.
using LocksHeldHook = std::function<void()>;
LocksHeldHook SetLocksHeldHook(LocksHeldHook hook);

}  // namespace pm::reposync
