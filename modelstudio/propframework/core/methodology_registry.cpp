/*
 * Routes a hit on a diagram to its handler in two lookups: the diagram kind selects a methodology
 * UI in one global registry, and the object kind selects the handler within it. Registration has
 * to come before the dispatch, as an unknown kind at either level just answers 0.
 */
#include "modelstudio/propframework/core/methodology_registry.h"

namespace {
XVMethodologyRegistry* g_registry = nullptr;
}  // namespace

XVBaseMethodologyUI::XVBaseMethodologyUI(int diagramKind) : m_diagramKind(diagramKind) {}

// Drops the pointers only; the handlers are not deleted here.
XVBaseMethodologyUI::~XVBaseMethodologyUI() { m_handlers.clear(); }

void XVBaseMethodologyUI::RegisterHandler(int objectKind, XVBaseDiagramHitHandler* handler) {
  if (handler != nullptr) m_handlers.emplace(objectKind, handler);
}

XVBaseDiagramHitHandler* XVBaseMethodologyUI::FindHandler(int objectKind) const {
  const auto it = m_handlers.find(objectKind);
  return it == m_handlers.end() ? nullptr : it->second;
}

int XVBaseMethodologyUI::Dispatch(int objectKind, int startPage, int objectIndex, int x, int y,
                                  pm::propframework::DiagramWindow* window) {
  XVBaseDiagramHitHandler* handler = FindHandler(objectKind);
  if (handler == nullptr) return 0;
  // The result of Handle is discarded: 1 means that a handler was found, not that its repaint
  // succeeded.
  handler->Handle(startPage, objectIndex, x, y, window);
  return 1;
}

XVMethodologyRegistry& GetMethodologyRegistry() {
  // Created on first use, without any locking.
  if (g_registry == nullptr) g_registry = new XVMethodologyRegistry;
  return *g_registry;
}

void RegisterMethodologyUI(XVBaseMethodologyUI* ui, int diagramKind) {
  if (ui != nullptr) GetMethodologyRegistry().emplace(diagramKind, ui);
}

int DispatchMethodologyHit(int diagramKind, int objectKind, int startPage, int objectIndex, int x,
                           int y, pm::propframework::DiagramWindow* window) {
  XVMethodologyRegistry& registry = GetMethodologyRegistry();
  const auto it = registry.find(diagramKind);
  if (it == registry.end()) return 0;
  return it->second->Dispatch(objectKind, startPage, objectIndex, x, y, window);
}

void DestroyMethodologyRegistry() {
  // References obtained earlier dangle after this. The null lets a later call start an empty
  // registry.
  delete g_registry;
  g_registry = nullptr;
}
