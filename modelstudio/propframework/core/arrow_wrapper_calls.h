#pragma once
// What the arrow wrappers ask of the application shell: the main frame's
// arrow type tool and the application's default arrow thickness. The shell
// hands its host over at start-up; until then NoArrowTools answers. The UDP
// iterators and the link ends go through the hosts of
// activity_wrapper_calls.h, the repaint of a link through
// WrapperDrawingHost (diagram_wrapper_calls.h).
#include "modelstudio/propframework/core/activity_wrapper_calls.h"
#include "modelstudio/propframework/core/diagram_wrapper_calls.h"
#include "platform/core/wintypes.h"

namespace pm::propframework {

class WrapperApplicationHost {
 public:
  virtual ~WrapperApplicationHost() = default;
  // The main frame's arrow type tool, given a link type byte (type in the
  // high four bits).
  virtual void arrowTypeTool(BYTE typeByte) = 0;
  // The application's default thickness byte for new arrows.
  virtual void setAppArrowWidth(BYTE width) = 0;
};

// The buttons keep what they show, nothing is stored.
class NoArrowTools : public WrapperApplicationHost {
 public:
  void arrowTypeTool(BYTE) override {}
  void setAppArrowWidth(BYTE) override {}
};

// The host is not owned; null puts NoArrowTools back.
void SetWrapperApplicationHost(WrapperApplicationHost* host);
WrapperApplicationHost& CurrentWrapperApplicationHost();

}  // namespace pm::propframework
