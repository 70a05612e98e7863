#pragma once
// What the editor core and the arrow upkeep ask of diagram drawing, filled
// with drawing's own routines at start-up (the program calls this; drawing
// lies below both and cannot name them): the highlight and unhighlight
// calls, the highlight rectangle and text block repaint of the editor, the
// rubber band and drag range take-down of cancel_edit, and the rectangle,
// box and label lookups of the arrow upkeep.
namespace pm::diagramwin {

void InstallDrawingCalls();

}  // namespace pm::diagramwin
