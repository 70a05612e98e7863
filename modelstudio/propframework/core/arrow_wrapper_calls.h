#pragma once
// Calls of the arrow wrappers into subsystems built elsewhere: the UDP value
// iterator of an arrow (grid cells), the repaint of one link and the
// re-placing of a link's ends after a style change (diagram drawing), the
// main frame's arrow type tool and the application's default arrow
// thickness (application shell). Each null call takes the default beside it.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

class XVBaseObjectUdpIter;

namespace pm::propframework {

struct ArrowWrapperCalls {
  // XVArrowUdpIter over the model's arrow; its re-targeting
  // (XVBaseObjectUdpIter::ResetForObject) and its deletion. Null make: no
  // iterator, so GetUdpIter answers null.
  XVBaseObjectUdpIter* (*makeArrowUdpIter)(sModel* model, int arrow) = nullptr;
  void (*resetUdpIter)(XVBaseObjectUdpIter* iter, int arrow) = nullptr;
  void (*freeUdpIter)(XVBaseObjectUdpIter* iter) = nullptr;
  // invalid_link (window, link): repaints every segment of the link. Null:
  // nothing repainted.
  void (*invalidLink)(HWND window, int link) = nullptr;
  // adj_source_end / adj_sink_end (workspace, link, old type, new type,
  // old width, new width, mask): the arrow types as 0 to 15 (the style
  // byte's high four bits shifted down), mask 1 a type change, 2 a
  // thickness change. Null: the change stays on the edited link.
  void (*adjSourceEnd)(_sCww* ww, int link, int oldStyle, int newStyle, int oldWidth, int newWidth,
                       int mode) = nullptr;
  void (*adjSinkEnd)(_sCww* ww, int link, int oldStyle, int newStyle, int oldWidth, int newWidth,
                     int mode) = nullptr;
  // The main frame's arrow type tool, given a link type byte (type in the
  // high four bits). Null: the buttons keep what they show.
  void (*arrowTypeTool)(BYTE typeByte) = nullptr;
  // The application's default thickness byte for new arrows. Null: nothing
  // stored.
  void (*setAppArrowWidth)(BYTE width) = nullptr;
};
void SetArrowWrapperCalls(const ArrowWrapperCalls& calls);
const ArrowWrapperCalls& CurrentArrowWrapperCalls();
void ResetArrowWrapperCalls();

}  // namespace pm::propframework
