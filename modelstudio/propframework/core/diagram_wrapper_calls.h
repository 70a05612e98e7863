#pragma once
// Calls of the diagram, text block, node tree and chart wrappers into
// subsystems not built here: the diagram window that a new-diagram request
// opens, and the text block sizing and repaint of the drawing code. Each
// null call takes the default written beside it.
#include "platform/core/wintypes.h"

namespace pm::propframework {

struct DiagramWrapperCalls {
  // Opens the diagram window of the new-diagram request (a node tree window
  // for g_newdiagtype 2), whose creation builds the diagram from the
  // request and makes its workspace current (gp_cww). Null: none opens.
  void (*openNewDiagramWindow)() = nullptr;
  // invalid_txt (window, text block): repaints the block's rectangle. Null:
  // nothing.
  void (*invalidTxt)(HWND window, int block) = nullptr;
  // size_txt (window, text block): the block's rectangle from its text and
  // font. Null: the rectangle stays.
  void (*sizeTxt)(HWND window, int block) = nullptr;
};
void SetDiagramWrapperCalls(const DiagramWrapperCalls& calls);
DiagramWrapperCalls CurrentDiagramWrapperCalls();
void ResetDiagramWrapperCalls();

// Through the calls or their defaults.
void OpenNewDiagramWindow();
void InvalidTxt(HWND window, int block);
void SizeTxt(HWND window, int block);

}  // namespace pm::propframework
