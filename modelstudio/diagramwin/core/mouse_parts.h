#pragma once
// Small pieces the mouse handlers share: the objects of the current page
// with their index checked, the tools, the end zones of a segment and the
// conversion of a client point with its guards.
#include <algorithm>

#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/command_ids.h"

namespace pm::diagramwin::mouse {

inline sDiagr* Entry(const _sCww* ww) {
  if (ww == nullptr || ww->dgrs == nullptr || ww->model == nullptr) return nullptr;
  if (ww->dgrid < 0 || ww->dgrid >= ww->model->dgrslots) return nullptr;
  return &ww->dgrs[ww->dgrid];
}
inline sPage* Page() { return g_cww ? g_cww->page : nullptr; }
inline sModel* Model() { return g_cww ? g_cww->model : nullptr; }
inline int Meth() {
  const sDiagr* d = Entry(g_cww);
  return d ? d->meth : -1;
}

template <class T>
T* Slot(T* table, int slots, int i) {
  return table != nullptr && i >= 0 && i < slots ? &table[i] : nullptr;
}
inline sDab* Box(int i) {
  sPage* p = Page();
  return p ? Slot(p->dabs, p->dabslots, i) : nullptr;
}
inline sNet* Net(int i) {
  sPage* p = Page();
  return p ? Slot(p->nets, p->netslots, i) : nullptr;
}
inline sNlink* Link(int i) {
  sPage* p = Page();
  return p ? Slot(p->links, p->linkslots, i) : nullptr;
}
inline sHseg* Hseg(int i) {
  sPage* p = Page();
  return p ? Slot(p->hsegs, p->nhsegs, i) : nullptr;
}
inline sVseg* Vseg(int i) {
  sPage* p = Page();
  return p ? Slot(p->vsegs, p->nvsegs, i) : nullptr;
}
inline sTxt* Txt(int i) {
  sPage* p = Page();
  return p ? Slot(p->notes, p->noteslots, i) : nullptr;
}
inline sActiv* Activity(int id) {
  sModel* m = Model();
  return m ? Slot(m->acts, m->actslots, id) : nullptr;
}
// The net of a segment's link (kind 1 horizontal, 2 vertical), -1 none.
inline int NetOfSegment(int kind, int seg) {
  int link = -1;
  if (kind == 1) {
    if (const sHseg* s = Hseg(seg)) link = s->lnk;
  } else if (const sVseg* s = Vseg(seg)) {
    link = s->lnk;
  }
  const sNlink* l = Link(link);
  const sNet* n = l ? Net(l->net) : nullptr;
  return n && n->inuse ? l->net : -1;
}

// A net of the current page that is a swim lane; on a page without lanes the
// same label flag marks an arrow label placed by hand.
inline bool IsLaneNet(const sNet* n) {
  const sPage* p = Page();
  return n && p && IsSwimLaneLabel(*p, *n);
}

// The net flag of a squiggle.
inline constexpr BYTE kSquiggle = 0x01;
// The segment flags: the net's label attaches here, the ends on the border.
inline constexpr BYTE kLabelCarrier = 0x01;
inline constexpr BYTE kStartOnBorder = 0x20, kEndOnBorder = 0x40;
inline constexpr BYTE kSeparator = kStartOnBorder | kEndOnBorder;

// The tools with which a press edits the object under the pointer.
inline bool PointerLike(pm::uiresources::CommandId tool) {
  return tool == pm::uiresources::kCmdPointerTool || tool == pm::uiresources::kCmdActivityBoxTool ||
         tool == pm::uiresources::kCmdTunnelTool || tool == pm::uiresources::kCmdTextTool ||
         (tool >= pm::uiresources::kCmdActivityBoxTool2 &&
          tool <= pm::uiresources::kCmdActivityBoxTool3);
}

// The end zone of a segment from x1 to x2 that p lies in: 0 the start
// zone, 1 the end zone, -1 neither; a zone needs its end attached.
inline int EndZone(int x1, int x2, int p, bool startAttached, bool endAttached) {
  int zone = std::clamp((x2 - x1) / 3, -15, 15), unused = 0;
  snapgridinc(&zone, &unused);
  const bool start = zone >= 0 ? p <= x1 + zone : p >= x1 + zone;
  if (start && startAttached) return 0;
  const bool end = zone >= 0 ? p >= x2 - zone : p <= x2 - zone;
  if (end && endAttached) return 1;
  return -1;
}

// The segment fields the handlers read, for both directions.
struct SegView {
  int x1 = 0, x2 = 0, cross = 0, link = -1, srcConn = 0, snkConn = 0;
  int srcAct = -1, snkAct = -1, aux = 0;
  BYTE flags = 0, state = 0;
};
inline bool ViewSegment(int kind, int i, SegView* v) {
  if (kind == 1) {
    const sHseg* s = Hseg(i);
    if (!s) return false;
    *v = {s->x1,        s->x2,        s->y,   s->lnk,  s->src_conn, s->snk_conn,
          s->src_actid, s->snk_actid, s->aux, s->labd, s->live};
    return true;
  }
  const sVseg* s = Vseg(i);
  if (!s) return false;
  *v = {s->y1,        s->y2,        s->x,   s->lnk,  s->src_conn, s->snk_conn,
        s->src_actid, s->snk_actid, s->aux, s->labd, s->live};
  return true;
}

// The guards every handler starts with: the window's entry with a window
// kind of 0 or more.
inline sDiagr* LiveEntry(MouseWindow& w) {
  sDiagr* d = Entry(w.Workspace());
  return d != nullptr && d->kind >= 0 ? d : nullptr;
}

// The press, right press and double click give the window the focus; all
// update it so that feedback starts on a settled picture.
inline bool Convert(MouseWindow& w, bool focus, POINT client, POINT* p0, POINT* p) {
  if (focus) w.Focus();
  w.Update();
  return ClientToModelPoints(w.Handle(), w.Workspace(), client, p0, p);
}

}  // namespace pm::diagramwin::mouse
