#pragma once
// The program's editor host with the main frame's drawing tool chosen by
// the test, so that a window test needs no main frame tool bar.
#include "modelstudio/diagramwin/drawing_calls.h"

namespace pm::test {

struct ToolEditorHost : pm::diagramwin::DiagramEditorHost {
  explicit ToolEditorHost(const UINT* tool) : tool_(tool) {}
  pm::uiresources::CommandId currentTool() override {
    return pm::uiresources::CommandIdOfNumber(*tool_);
  }

 private:
  const UINT* tool_;
};

}  // namespace pm::test
