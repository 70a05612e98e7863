// The name lists' sources: mk_dgr_list_name, the arrow data network and
// XVEntityListIter.
#include "modelstudio/arrows/arrow_name_sources.h"

#include "modelstudio/arrows/core/arrow_name_lists.h"
#include "modelstudio/arrows/core/arrow_network.h"
#include "modelstudio/dictionaries/core/shared_names.h"

namespace pm::arrows {

char* ArrowNameSources::mkDgrListName(sModel* model, int dgrid) {
  return mk_dgr_list_name(model, dgrid);
}

// The answer is a constant true and does not depend on what build_arrow_network found.
bool ArrowNameSources::buildArrowNetwork() {
  build_arrow_network();
  return true;
}

void ArrowNameSources::flagNetworkArrows() { flag_network_arrows(); }
void ArrowNameSources::clearNetworkArrowFlags() { clear_network_arrow_flags(); }
void ArrowNameSources::freeArrowNetwork() { free_arrow_network(); }

// Each call makes a new iterator, and nothing here keeps the pointer, so its release falls to the
// caller.
XVBaseNameListIter* ArrowNameSources::makeEntityListIter(sModel* model) {
  return new XVEntityListIter(model);
}

}  // namespace pm::arrows
