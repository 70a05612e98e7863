#pragma once
// The methodology objects: one per diagram kind, each mapping the object
// kinds of an activation to the hit handler that performs it, and the
// registry that maps a diagram kind to its methodology object. Neither map
// owns what it holds; the handlers and methodology objects live as long as
// the program.
#include <map>

#include "modelstudio/propframework/core/hit_handler.h"

class XVBaseMethodologyUI {
 public:
  explicit XVBaseMethodologyUI(int diagramKind);
  XVBaseMethodologyUI(const XVBaseMethodologyUI&) = delete;
  XVBaseMethodologyUI& operator=(const XVBaseMethodologyUI&) = delete;

  // Runs the handler of the object kind with the other five values and
  // answers 1 whatever it returns; 0 when no handler is registered.
  virtual int Dispatch(int objectKind, int startPage, int objectIndex, int x, int y,
                       pm::propframework::DiagramWindow* window);
  virtual ~XVBaseMethodologyUI();

  // The first registration of an object kind wins; null is ignored.
  void RegisterHandler(int objectKind, XVBaseDiagramHitHandler* handler);
  int GetDiagramKind() const { return m_diagramKind; }
  const std::map<int, XVBaseDiagramHitHandler*>& GetHandlers() const { return m_handlers; }
  XVBaseDiagramHitHandler* FindHandler(int objectKind) const;

 private:
  int m_diagramKind;
  std::map<int, XVBaseDiagramHitHandler*> m_handlers;
};

using XVMethodologyRegistry = std::map<int, XVBaseMethodologyUI*>;

// Adds the pair when the pointer is not null and the kind not yet present.
void RegisterMethodologyUI(XVBaseMethodologyUI* ui, int diagramKind);
// The UI's Dispatch result for the diagram kind; 0 when none is registered.
int DispatchMethodologyHit(int diagramKind, int objectKind, int startPage, int objectIndex, int x,
                           int y, pm::propframework::DiagramWindow* window);
// Created empty on the first call.
XVMethodologyRegistry& GetMethodologyRegistry();
// Deletes the registry (not the UIs); a later call creates a new, empty one.
void DestroyMethodologyRegistry();
