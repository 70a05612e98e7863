#pragma once
// The base of every hit handler: the activation of one kind of object on a
// diagram (its DoAction) and the repaint list that the handler and the
// wrapper it builds fill with the window areas to redraw afterwards.
#include <vector>

#include "modelstudio/propframework/core/diagram_window.h"
#include "platform/core/wintypes.h"

class XVBaseDiagramHitHandler {
 public:
  XVBaseDiagramHitHandler();
  XVBaseDiagramHitHandler(const XVBaseDiagramHitHandler&) = delete;
  XVBaseDiagramHitHandler& operator=(const XVBaseDiagramHitHandler&) = delete;

  // Runs DoAction with the same values, then invalidates every rectangle of
  // the repaint list in the window (erasing), in list order, and updates the
  // window; answers the update's result. The list is emptied afterwards, so
  // the next activation repaints only its own rectangles.
  virtual int Handle(int startPage, int objectIndex, int x, int y,
                     pm::propframework::DiagramWindow* window);
  virtual ~XVBaseDiagramHitHandler();
  // The activation itself: start page (dialog id, 0 the first page), the
  // object's index in its table (-1 for the diagram, the model, the node
  // tree), a point in diagram coordinates, the window.
  virtual void DoAction(int startPage, int objectIndex, int x, int y,
                        pm::propframework::DiagramWindow* window) = 0;

  // Appends a copy of the rectangle (window coordinates) to the repaint list.
  void AddInvalidRect(const RECT& rect);
  const std::vector<RECT>& GetRepaintList() const { return m_repaintList; }

 private:
  std::vector<RECT> m_repaintList;
};

// The common base of the activity handlers.
class XVBaseActivityHitHandler : public XVBaseDiagramHitHandler {};
