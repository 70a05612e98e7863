// Where the grid cells' UDP definition rows get the dictionaries' lists.
#include "modelstudio/gridcells/core/udp_list_calls_fill.h"

namespace pm::dictionaries {

void InstallUdpListCalls() {
  static DictionaryUdpLists lists;
  pm::gridcells::SetUdpListHost(&lists);
}

}  // namespace pm::dictionaries
