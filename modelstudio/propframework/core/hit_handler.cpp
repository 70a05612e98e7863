#include "modelstudio/propframework/core/hit_handler.h"

#include <utility>

XVBaseDiagramHitHandler::XVBaseDiagramHitHandler() = default;
XVBaseDiagramHitHandler::~XVBaseDiagramHitHandler() = default;

int XVBaseDiagramHitHandler::Handle(int startPage, int objectIndex, int x, int y,
                                    pm::propframework::DiagramWindow* window) {
  DoAction(startPage, objectIndex, x, y, window);
  // Taken out first: a repaint that reaches this handler again starts a new list.
  const std::vector<RECT> rects = std::exchange(m_repaintList, {});
  if (!window) return 0;
  for (const RECT& r : rects) window->InvalidateRect(r, TRUE);
  return window->UpdateWindow();
}

void XVBaseDiagramHitHandler::AddInvalidRect(const RECT& rect) { m_repaintList.push_back(rect); }
