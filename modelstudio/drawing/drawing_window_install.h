#pragma once
// The start-up install of drawing that the program hands the shell: the
// core's hooks and layers, and what drawing fills in the shell's windows
// (the Edit updates' selection and paste queries, the invalidation,
// highlight and cursor calls of method tree drops) and the feedback host; and
// the IDEF3 numbers and current window the explorer trees' host asks for.
#include "platform/core/wintypes.h"

struct sModel;

namespace pm::drawing {

void InstallDrawing();

// The IDEF3 number of the box of the diagram (a heap text), null none.
char* Idef3ActNo(sModel* model, int dgrid, int box);
// The window of the current workspace's diagram, null none.
HWND CurrentDiagramWindow();

}  // namespace pm::drawing
