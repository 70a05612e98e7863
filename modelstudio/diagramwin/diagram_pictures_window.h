#pragma once
// The window side of diagram pictures: image files written by the Qt image
// layer, the save dialog of a picture, and the node tree layout that the
// picture and print code call before they draw a node tree.
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// layout: the node tree layout of the special diagram kinds.
void InstallPictures(void (*layout)(_sCww* workspace));

}  // namespace pm::diagramwin
