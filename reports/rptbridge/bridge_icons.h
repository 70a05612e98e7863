#pragma once
// Icons by resource id from whichever module of the resource chain holds a
// group-icon resource of that id (the bridge joins the program's chain).
#include "platform/core/wintypes.h"

namespace pm::rptbridge {
HICON LoadChainIcon(int id);
}  // namespace pm::rptbridge
