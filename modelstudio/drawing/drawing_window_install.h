#pragma once
// The start-up install of drawing: the core's hooks and layers and the print
// job's abort dialog; and the IDEF3 numbers and current window the explorer
// trees' host asks for. What drawing and the shell ask of each other the
// program installs beside it.
#include "platform/core/wintypes.h"

struct sModel;

namespace pm::drawing {

void InstallDrawing();

// The IDEF3 number of the box of the diagram (a heap text), null none.
char* Idef3ActNo(sModel* model, int dgrid, int box);
// The window of the current workspace's diagram, null none.
HWND CurrentDiagramWindow();

}  // namespace pm::drawing
