#pragma once
// What a save stores is read back before it commits: inside the save's
// transaction, on the connection that wrote them, the rows of every object
// the save wrote are read as the next open reads them (the values of one
// property in sequence order, a long text's pieces joined) and compared
// with the values the save wrote them from (the model the save checked).
// A difference fails the save, which then rolls back whole.
#include <functional>
#include <string>
#include <vector>

#include "repoobjects_export.h"
#include "repository/repocore/qn_object.h"

class CQNUpdateScript;

namespace pm::repomodels {

// One object whose stored rows do not read back as the model holds it.
struct ReadBackFault {
  std::string className;
  std::string name;
  DWORD id = 0;
  // What differs, in a few words ("XVVertices: 22 values stored, 14 in
  // the model").
  std::string what;
};

// The objects of the script's records that are not cancelled: a created
// object's row and every property it holds, a changed property whole, a
// deleted object's row gone.
REPOOBJECTS_API std::vector<ReadBackFault> ReadBackScript(CQNUpdateScript* script);
// Every object of a unit a first save wrote (its own row's values too).
REPOOBJECTS_API std::vector<ReadBackFault> ReadBackUnit(CQNObject* unitObject);
// The message that names the objects and says that nothing was stored.
REPOOBJECTS_API void ReportReadBackFaults(const std::vector<ReadBackFault>& faults);

// Tests: a filter the property writers ask before each value they write
// (owner, property id, value index); true drops the value's write. Null
// removes it.
using PropertyWriteFilter = std::function<bool(CQNObject*, unsigned, int)>;
REPOOBJECTS_API void SetPropertyWriteFilter(PropertyWriteFilter filter);
REPOOBJECTS_API bool PropertyWriteDropped(CQNObject* owner, unsigned propertyId, int index);

}  // namespace pm::repomodels
