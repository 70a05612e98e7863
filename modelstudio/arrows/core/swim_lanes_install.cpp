// The model library's lane hooks: a deleted lane segment and a moved lane
// boundary reach the swim-lane upkeep of this part.
#include "modelstudio/arrows/core/swim_lanes.h"
#include "procdata/geometry/hooks.h"

namespace pm::arrows {

void FillLaneHooks() {
  pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
  hooks.del_swimlane = &del_swimlane;
  hooks.update_swimlane_locs = &update_swimlane_locs;
  pm::procdata::SetLibraryHooks(hooks);
}

}  // namespace pm::arrows
