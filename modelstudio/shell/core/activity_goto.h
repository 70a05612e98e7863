#pragma once
// What the Go To Activity dialog needs without a window: the names it
// lists and where the chosen activity's box stands, or the message that
// says why there is nowhere to go.
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/model.h"
#include "uiresources/string_ids.h"

namespace pm::shell {

struct ActivityName {
  std::string name;
  int id = -1;  // the activity record's index
};

// The activity-like records whose box type lies in low..high, in the order
// of the model's activity name index: an arrow referent named after its
// arrow, an entity referent after its entity, every other record after
// itself; carriage returns removed; an empty name becomes "Untitled Object
// %d" (10020) with the record's index. The object property framework
// installs its all-in-one activity iterator as the lister at start-up;
// without one the same list is made from the activity name index here.
std::vector<ActivityName> AllInOneActivityNames(sModel* model, int low, int high);
using ActivityNameLister = std::vector<ActivityName> (*)(sModel* model, int low, int high);
// Null puts the built-in list back.
void SetActivityNameLister(ActivityNameLister lister);

// Where Go To Activity can jump.
struct GoToTarget {
  int diagram = -1;                     // the diagram on which the box stands, -1 none
  pm::uiresources::StringId message{};  // without one: none
  UINT icon = 0;                        // MB_ICONINFORMATION or MB_ICONEXCLAMATION
};
GoToTarget FindGoToTarget(const sModel* model, int actid);

}  // namespace pm::shell
