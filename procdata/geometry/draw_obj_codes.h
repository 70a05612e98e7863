#pragma once
// The codes of draw_obj (hooks.h), the hook through which editing and the
// library redraw one object of the current diagram window: the object's
// kind, its index or the drag in progress, and the drawing state it is put
// in. Plain enums over the hook's own parameter types, so that a code is
// handed on unchanged; the host's draw_obj (modelstudio/drawing) reads them.
#include "platform/core/wintypes.h"

namespace pm::procdata::drawobj {

// The object kinds: the numbers of the hit kinds (hittest.h) and of
// g_edittype.
enum DrawKind : LONG {
  kDrawBox = 0,
  kDrawHseg = 1,         // a horizontal segment
  kDrawVseg = 2,         // a vertical segment
  kDrawLabel = 3,        // an arrow or lane label
  kDrawLanePicture = 4,  // the picture (squiggle frame) of a lane label
  kDrawTextBlock = 5,    // a text note
  kDrawLink = 7,         // every segment of one link
};

// In place of an object's index: the object of the drag in progress, the
// one named by the last call with an index.
enum DragIndex : LONG {
  kDragContinue = -1,  // moved or resized on by the motion to the point
  kDragFinish = -2,    // the drag ends where the last call left it
};

// The drawing states, kept in the object's inuse byte (live for segments).
// What a state shows depends on the kind; the names say for which kinds
// they are meant.
enum DrawMode : int {
  kDrawRepaint = 0,           // normal look through a repaint of its area; a link drawn plain
  kDrawPlain = 1,             // normal look drawn at once; removes the drag outline
  kDrawHandle = 2,            // pointer on an edge: its highlight; a link drawn wide
  kDrawSideLeft = 3,          // box: the side an arrow end would take
  kDrawSideTop = 4,           // box
  kDrawSideRight = 5,         // box
  kDrawSideBottom = 6,        // box
  kDrawSegSelected = 3,       // segment: selected
  kDrawSegStartStub = 6,      // segment: pointer on the stub at its start
  kDrawSegEndStub = 7,        // segment: pointer on the stub at its end
  kDrawInside = 7,            // box, label, text block: pointer inside it
  kDrawSelected = 8,          // box, label, lane picture, text block
  kDrawResizeSide = 9,        // box: resize outline by a side; label: width outline
  kDrawResizeTopBottom = 10,  // box: resize outline by its top or bottom
  kDrawMove = 11,             // box, label, text block: move outline
  kDrawMarker = 17,           // box: pointer on its UDP marker
  kDrawPictureInside = 17,    // lane picture: pointer inside it
  kDrawPictureResize = 19,    // lane picture: resize outline
  kDrawPictureHandle = 20,    // lane picture: pointer on a handle
  kDrawPictureMove = 21,      // lane picture: move outline
};

}  // namespace pm::procdata::drawobj
