#pragma once
// Small pieces the single-object drawing, the invalidation, the highlight
// feedback and the label painters share: the objects of the current page
// looked up with their index checked, the window kind, the cursors, and a
// feedback target on a window set up for the current workspace.
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/workspace_diagram.h"

namespace pm::drawing::feedback {

// Flag bits of a net: squiggle and new layout (flags byte), lane
// picture (label flags byte), one-line layout (state byte).
inline constexpr BYTE kNetSquiggle = 0x01, kNetRelayout = 0x40;
inline constexpr BYTE kLanePicture = 0x04;
inline constexpr BYTE kStateOneLine = 0x40;
// Both border bits set mark a swim lane separator.
inline constexpr BYTE kLaneSeparator = 0x20 | 0x40;

inline sPage* Page() { return g_cww ? g_cww->page : nullptr; }
inline sModel* Model() { return g_cww ? g_cww->model : nullptr; }
inline sDiagr* Entry() { return ::WorkspaceDiagram(g_cww); }
// A node tree or organization chart window.
inline bool NodeTreeWindow() {
  const sDiagr* d = Entry();
  return d && d->kind == kDiagNodeTree;
}

template <class T>
T* Slot(T* table, int slots, long i) {
  return table && i >= 0 && i < slots ? &table[i] : nullptr;
}
inline sDab* Box(long i) {
  sPage* p = Page();
  return p ? Slot(p->dabs, p->dabslots, i) : nullptr;
}
inline sNet* Net(long i) {
  sPage* p = Page();
  return p ? Slot(p->nets, p->netslots, i) : nullptr;
}
inline sHseg* Hseg(long i) {
  sPage* p = Page();
  return p ? Slot(p->hsegs, p->nhsegs, i) : nullptr;
}
inline sVseg* Vseg(long i) {
  sPage* p = Page();
  return p ? Slot(p->vsegs, p->nvsegs, i) : nullptr;
}
inline sTxt* Txt(long i) {
  sPage* p = Page();
  return p ? Slot(p->notes, p->noteslots, i) : nullptr;
}
inline sNlink* Link(long i) {
  sPage* p = Page();
  return p ? Slot(p->links, p->linkslots, i) : nullptr;
}
// A net of the current page that is a swim lane (not an arrow label placed
// by hand, which carries the same bit on a page without lanes).
inline bool IsLaneLabel(const sNet& n) {
  const sPage* p = Page();
  return p && IsSwimLaneLabel(*p, n);
}

inline void ToolCursor() { set_app_cursor(nullptr); }
inline void SystemCursor(LPCSTR id) { set_app_cursor(LoadCursor(nullptr, id)); }
inline void MoveCursor() { SystemCursor(IDC_SIZEALL); }
inline void SizeWE() { SystemCursor(IDC_SIZEWE); }
inline void SizeNS() { SystemCursor(IDC_SIZENS); }

// A DisplayAt on the window's own context set up for g_cww; Ready() is
// false when nothing can be drawn.
class WindowTarget {
 public:
  explicit WindowTarget(HWND window, _sCww* ww = g_cww)
      : at_(window), ok_(window && at_.GetDC() && at_.SetCww(ww) == 0) {}
  bool Ready() const { return ok_; }
  DisplayAt& At() { return at_; }
  HDC Dc() { return at_.GetDC(); }

 private:
  DisplayAt at_;
  bool ok_;
};

}  // namespace pm::drawing::feedback
