#pragma once
// draw_obj: the one entry through which editing and the library change how
// one object of the current diagram window looks. It takes the object out
// of its drawing state (removing the old XOR mark or repainting its area),
// moves or resizes it by the drag motion, draws the new state and stores
// it. Stored into the library's draw_obj hook at start-up.
#include "platform/core/wintypes.h"
#include "procdata/geometry/draw_obj_codes.h"

namespace pm::drawing {

// kind a DrawKind, index the object's or a DragIndex (kDragContinue,
// kDragFinish), mode a DrawMode (procdata/geometry/draw_obj_codes.h). An
// index outside its table draws nothing.
void draw_obj(HWND window, LONG kind, LONG index, int mode, LONG x, LONG y);
// -1 resets the resize handle code to 0, 0 leaves it, any other code is
// stored; answers the current code.
long cur_resize_handle(long code);

// Tests: the drag memory and handle code back to zero.
void ResetObjectDrawingState();
// Tests: the drag memory, the object and point of the last drawing call
// (kDragContinue moves it on, kDragFinish finishes the drag).
struct DragMemory {
  long index = 0;
  long x = 0;
  long y = 0;
  bool finished = false;
  bool operator==(const DragMemory&) const = default;
};
DragMemory CurrentDragMemory();

}  // namespace pm::drawing
