#pragma once
// The library's call after it deleted a diagram: the diagram's window goes
// and the model explorer follows.
#include "platform/core/wintypes.h"

struct sModel;

namespace pm::diagramkinds {

// The window of the diagram, when it has one, passes the activation on to
// the next child and is destroyed (also when it is the only child: its page
// is freed right after); then the explorer drops the diagram and selects
// the current window's.
void del_diag_update(sModel* model, LONG diagram);

}  // namespace pm::diagramkinds
