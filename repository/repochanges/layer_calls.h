#pragma once
// What the change manager asks of the repository layer about display
// records, their updates and scripts. Records are the layer's display lines
// (CQNUpdateDisplay) and are only handed back, never looked into here; the
// table defaults to the layer's flat functions and tests put an in-memory
// layer in its place.
#include <functional>
#include <string>

#include "platform/core/ptr_list.h"
#include "platform/core/wintypes.h"
#include "repochanges_export.h"

class CQNUpdateScript;
class QNOChangeRecordDisplayI;

namespace pm::repochanges {

using Record = void*;  // a display line of the layer

// Display-line cells the change manager reads and writes.
enum Column : int {
  kObject = 0,
  kOperation = 1,
  kUpdate = 2,
  kParents = 3,
  kTopLevel = 5,
  kStatus = 6,
  kToggleMark = 7,
  kPartner = 8,
  kNextInOrder = 9,
  kConverse = 10,
  kReferenced = 11,
  kFound = 12,
};

struct LayerCalls {
  std::function<QNOChangeRecordDisplayI*(Record)> asDisplay;  // what the filters read
  std::function<DWORD(Record, int column)> getProp;
  std::function<void(Record, int column, DWORD value)> setProp;
  std::function<std::string(Record)> description;      // with rich-text markup
  std::function<Record(DWORD handle)> recordOfHandle;  // column 8: the partner line
  std::function<bool(DWORD update)> isInConflict;      // column 2 or 10 handles
  std::function<bool(DWORD update)> isInternal;
  std::function<bool(DWORD update)> isBlockedBySecurity;
  std::function<std::string(DWORD object)> objectClass;
  std::function<std::string(DWORD object)> objectName;
  std::function<bool(CQNUpdateScript*)> abbreviated;
  std::function<int(CQNUpdateScript*)> toggleConstraints;
  std::function<std::string(CQNUpdateScript*)> toggleConstraintsText;
  std::function<std::string(CQNUpdateScript*)> scriptTitle;
  std::function<bool(CQNUpdateScript*)> twoWayConflicts;
  std::function<std::string(DWORD repository)> defaultExtension;
};

// The calls in use; answers the previous set (a call left empty keeps
// the layer's own).
REPOCHANGES_API LayerCalls SetLayerCalls(const LayerCalls& calls);
REPOCHANGES_API const LayerCalls& Layer();

// The records of a display list in list order (none for a null list).
template <class F>
void ForEachRecord(CPtrList* list, F&& f) {
  if (list == nullptr) return;
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) f(list->GetNext(pos));
}

}  // namespace pm::repochanges
