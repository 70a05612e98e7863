#pragma once
// What the wrappers ask of the drawing code (the repaint of a frame's
// footer, of a link and of a text block, and a text block's sizing;
// WrapperDrawingHost) and of the diagram kinds (the diagram window that a
// new-diagram request opens; NewDiagramWindowHost). Those parts hand their
// hosts over at start-up; until then nothing is repainted, sized or opened.
#include "platform/core/wintypes.h"

namespace pm::propframework {

class WrapperDrawingHost {
 public:
  virtual ~WrapperDrawingHost() = default;
  // invalid_frame_footer (window).
  virtual void invalidFrameFooter(HWND window) = 0;
  // invalid_link (window, link): repaints every segment of the link.
  virtual void invalidLink(HWND window, int link) = 0;
  // invalid_txt (window, text block): repaints the block's rectangle.
  virtual void invalidTxt(HWND window, int block) = 0;
  // size_txt (window, text block): the block's rectangle from its text and
  // font.
  virtual void sizeTxt(HWND window, int block) = 0;
};

// Nothing repainted, the rectangles stay.
class NoWrapperDrawing : public WrapperDrawingHost {
 public:
  void invalidFrameFooter(HWND) override {}
  void invalidLink(HWND, int) override {}
  void invalidTxt(HWND, int) override {}
  void sizeTxt(HWND, int) override {}
};

// The host is not owned; null puts NoWrapperDrawing back.
void SetWrapperDrawingHost(WrapperDrawingHost* host);
WrapperDrawingHost& CurrentWrapperDrawingHost();

class NewDiagramWindowHost {
 public:
  virtual ~NewDiagramWindowHost() = default;
  // Opens the diagram window of the new-diagram request (a node tree window
  // for g_newdiagtype 2), whose creation builds the diagram from the
  // request and makes its workspace current (gp_cww).
  virtual void openNewDiagramWindow() = 0;
};

// None opens.
class NoNewDiagramWindow : public NewDiagramWindowHost {
 public:
  void openNewDiagramWindow() override {}
};

// The host is not owned; null puts NoNewDiagramWindow back.
void SetNewDiagramWindowHost(NewDiagramWindowHost* host);
NewDiagramWindowHost& CurrentNewDiagramWindowHost();

// Through the hosts.
void OpenNewDiagramWindow();
void InvalidFrameFooter(HWND window);
void InvalidTxt(HWND window, int block);
void SizeTxt(HWND window, int block);

}  // namespace pm::propframework
