#pragma once
// The mouse handlers' tests: the editor's page shown in a fake window at
// 100 % (client points are model points), a scripted diagram window,
// tracker and context menus, and what the drawing code was last asked to
// draw: the object of its drag memory in its stored state, and the border
// side it lights.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/diagramwin/core/edit_state.h"
#include "modelstudio/diagramwin/core/mouse_editing.h"
#include "modelstudio/diagramwin/core/tests/editor_fixture.h"
#include "modelstudio/drawing/core/feedback_calls.h"
#include "modelstudio/drawing/core/highlight_feedback.h"
#include "modelstudio/drawing/core/object_drawing.h"
#include "platform/core/services.h"
#include "platform/gdi/fake_window.h"
#include "procdata/core/model_create.h"
#include "procdata/geometry/draw_obj_codes.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/page_ruler.h"

namespace pm::test {

struct DrawCall {
  long kind, index;
  int mode;
  long x, y;
  bool operator==(const DrawCall&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const DrawCall& c) {
  return os << "{" << c.kind << "," << c.index << "," << c.mode << "," << c.x << "," << c.y << "}";
}

class ScriptedMouseWindow : public pm::diagramwin::MouseWindow {
 public:
  HWND hwnd = nullptr;
  _sCww* ww = nullptr;
  bool active = true, activates = true, frameActive = true, zoomRect = false;
  RECT client{0, 0, 1100, 800};
  std::vector<POINT> scrolls;
  std::vector<int> zooms;
  POINT context{-1, -1};
  int dispatchAnswer = 0;
  struct Dispatch {
    int diagramKind, objectKind, code, index;
    POINT point;
  };
  std::vector<Dispatch> dispatched;

  HWND Handle() override { return hwnd; }
  _sCww* Workspace() override { return ww; }
  bool IsActiveChild() override { return active; }
  bool Activate() override { return active = activates; }
  bool MainFrameActive() override { return frameActive; }
  bool ZoomRectMode() override { return zoomRect; }
  void SetZoomRectMode(bool on) override { zoomRect = on; }
  void Focus() override {}
  void Update() override {}
  RECT ClientRect() override { return client; }
  void ScrollTo(int x, int y) override { scrolls.push_back(POINT{x, y}); }
  void SetZoom(int percent) override { zooms.push_back(percent); }
  void SetContextPoint(POINT p) override { context = p; }
  POINT ClientToScreen(POINT p) override { return POINT{p.x + 1000, p.y + 2000}; }
  int DispatchHit(int dk, int ok, int code, int index, POINT point) override {
    dispatched.push_back({dk, ok, code, index, point});
    return dispatchAnswer;
  }
};

class ScriptedTracker : public pm::diagramwin::MouseTracker {
 public:
  // The rubber band the user draws (nothing: cancelled).
  bool bandAccepted = true;
  RECT band{};
  // How far the user drags the group rectangle.
  POINT drag{0, 0};
  int bands = 0, drags = 0;
  RECT dragStart{}, dragBounds{};

  bool TrackRubberBand(POINT, RECT* rect) override {
    ++bands;
    if (bandAccepted) *rect = band;
    return bandAccepted;
  }
  RECT TrackDragRect(const RECT& rect, const RECT& bounds, POINT) override {
    ++drags;
    dragStart = rect;
    dragBounds = bounds;
    return RECT{rect.left + drag.x, rect.top + drag.y, rect.right + drag.x, rect.bottom + drag.y};
  }
};

// The fourteen menus as the main frame keeps them between two shows: an
// item's state and text stay until changed; a replaced item keeps its
// place under its new id.
class ScriptedMenus : public pm::diagramwin::ContextMenus {
 public:
  struct Item {
    bool enabled = true, checked = false;
    std::string text;
  };
  std::map<std::pair<UINT, UINT>, Item> items;
  struct Shown {
    UINT menu;
    int kind;
    bool merge;
    POINT at;
  };
  std::vector<Shown> shown;

  ScriptedMenus() {
    for (UINT menu : {25120u, 25122u}) {
      items[{menu, 25547}] = {true, false, "Arrow T&unnel..."};
      items[{menu, 25546}] = {true, false, "Trim"};
    }
  }
  void Enable(UINT menu, pm::uiresources::CommandId item, bool on) override {
    items[{menu, NumberOf(item)}].enabled = on;
  }
  void Check(UINT menu, pm::uiresources::CommandId item, bool on) override {
    items[{menu, NumberOf(item)}].checked = on;
  }
  void Replace(UINT menu, pm::uiresources::CommandId item, pm::uiresources::CommandId to,
               const std::string& text) override {
    auto it = items.find({menu, NumberOf(item)});
    if (it == items.end()) return;  // as ModifyMenu of a missing item
    Item kept = it->second;
    items.erase(it);
    kept.text = text;
    items[{menu, NumberOf(to)}] = kept;
  }
  void Show(UINT menu, int kind, bool merge, POINT at) override {
    shown.push_back({menu, kind, merge, at});
  }
  bool Enabled(UINT menu, UINT item) { return items[{menu, item}].enabled; }
  std::string Text(UINT menu, UINT item) { return items[{menu, item}].text; }
  bool Has(UINT menu, UINT item) const { return items.count({menu, item}) != 0; }
  UINT LastShown() const { return shown.empty() ? 0 : shown.back().menu; }
};

class MouseTest : public EditorPageTest {
 protected:
  MouseTest() : window_(1100, 800) {
    pm::diagramwin::ResetEditState();
    pm::diagramwin::ResetMouseEditing();
    pm::drawing::ResetHighlightState();
    pm::drawing::ResetObjectDrawingState();
    g_xborder = 1015;
    g_yborder = 615;
    SetTool(25900);
  }
  ~MouseTest() override {
    get_ntree_hit = saved_tree_hit_;
    pm::diagramwin::ResetEditState();
    pm::diagramwin::ResetMouseEditing();
    pm::drawing::ResetHighlightState();
    pm::drawing::ResetObjectDrawingState();
  }
  // The drawing state stored in object `index` of the kind draw_obj takes
  // (0 box, 1 and 2 segments, 3 label, 5 text block); -1 none.
  int StateOf(long kind, long index) const {
    const sPage* p = g_cww ? g_cww->page : nullptr;
    if (!p || index < 0) return -1;
    switch (kind) {
      case 0:
        return index < p->dabslots ? p->dabs[index].inuse : -1;
      case 1:
        return index < p->hsegslots ? p->hsegs[index].live : -1;
      case 2:
        return index < p->vsegslots ? p->vsegs[index].live : -1;
      case 3:
        return index < p->netslots ? p->nets[index].inuse : -1;
      case 5:
        return index < p->noteslots ? p->notes[index].inuse : -1;
      default:
        return -1;
    }
  }
  // What the editor last had drawn: the object and point of the drawing
  // code's drag memory, the object in its stored state.
  DrawCall Drawn(long kind) const {
    const pm::drawing::DragMemory d = pm::drawing::CurrentDragMemory();
    return DrawCall{kind, d.index, StateOf(kind, d.index), d.x, d.y};
  }
  // Marks the drag memory with an object that does not exist (nothing is
  // drawn); NothingDrawn tells whether the mark is still there.
  static constexpr long kNoObject = 99999;
  void ForgetDrawing() {
    pm::drawing::draw_obj(window_.Handle(), pm::procdata::drawobj::kDrawTextBlock, kNoObject,
                          pm::procdata::drawobj::kDrawRepaint, -7, -7);
  }
  static bool NothingDrawn() {
    return pm::drawing::CurrentDragMemory() == pm::drawing::DragMemory{kNoObject, -7, -7, false};
  }
  // The page border side lit as an arrow end (23 left, 24 top, 25 right,
  // 26 bottom), 0 none: the side nearest the lit rectangle.
  int LitBorder() {
    RECT r{};
    if (!pm::drawing::light_border(window_.Handle(), 2, &r) || r.right <= r.left) return 0;
    const long x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    const long away[4] = {x, y, std::labs(g_xborder - x), std::labs(g_yborder - y)};
    return 23 + static_cast<int>(std::min_element(away, away + 4) - away);
  }
  // The tool, with the drawing code's highlight routines as the program
  // installs them.
  struct DrawingToolHost : ToolEditorHost {
    void hiliteLink(HWND w, int link, int state) override {
      pm::drawing::hilite_link(w, link, state);
    }
    void unhiliteNets(HWND w, int keep, int mode) override {
      pm::drawing::unhilite_nets(w, keep, mode);
    }
    void unhiliteTxts(HWND w, int keep, int mode) override {
      pm::drawing::unhilite_txts(w, keep, mode);
    }
    void unhiliteDabs(HWND w, int keep, int mode) override {
      pm::drawing::unhilite_dabs(w, keep, mode);
    }
    void unhiliteSegs(HWND w, int kind, int keep) override {
      pm::drawing::unhilite_segs(w, kind, keep);
    }
  };
  static void SetTool(UINT tool) {
    static DrawingToolHost host;
    host.tool = tool;
    pm::diagramwin::SetEditorHost(&host);
  }
  // A page of the methodology in the fake window at 100 %, idle.
  void Page(BYTE meth) {
    Renew();
    NewPage(meth);
    page()->zoom = 100;
    ww_.dispoff[0] = ww_.dispoff[1] = 0;
    set_scl(&ww_, 100);
    m_->dgrs[0].hwnd = window_.Handle();
    m_->movable = 1;
    m_->growable = 1;
    win_.hwnd = window_.Handle();
    win_.ww = &ww_;
    g_substate = 0;
    g_seltyp = g_selidx = g_editidx = g_edittype = -1;
    g_digcnt = 0;
    g_sourcetype = g_sourceidx = g_sourcestate = g_sinktype = g_borderlink = -1;
    g_relink_fixed_side = -1;
    pm::drawing::light_border(nullptr, -1, nullptr);
    ForgetDrawing();
  }
  // The press, move and right press on a client point.
  void Press(int x, int y, UINT flags = 0) {
    pm::diagramwin::OnLButtonDown(win_, tracker_, flags, POINT{x, y});
  }
  void Move(int x, int y, UINT flags = 0) { pm::diagramwin::OnMouseMove(win_, flags, POINT{x, y}); }
  void RightPress(int x, int y) { pm::diagramwin::OnRButtonDown(win_, menus_, 0, POINT{x, y}); }
  // The organization chart of the page through the node hit hook.
  sNtree* Chart(int boxes) {
    sPage* p = page();
    // A chart's page has none of the tables of the other diagrams.
    for (void* table :
         {static_cast<void*>(p->links), static_cast<void*>(p->hsegs), static_cast<void*>(p->vsegs),
          static_cast<void*>(p->nets), static_cast<void*>(p->dabs), static_cast<void*>(p->hrow),
          static_cast<void*>(p->vcol)})
      farzfree(table);
    p->links = nullptr, p->hsegs = nullptr, p->vsegs = nullptr, p->nets = nullptr;
    p->dabs = nullptr, p->hrow = nullptr, p->vcol = nullptr;
    p->linkslots = p->nlinks = p->hsegslots = p->nhsegs = p->vsegslots = p->nvsegs = 0;
    p->netslots = p->nnets = p->dabslots = p->ndabs = 0;
    delete p->ruler;
    p->ruler = nullptr;
    p->ntree = static_cast<sNtree*>(farzmalloc(sizeof(sNtree)));
    *p->ntree = sNtree{};
    p->ntree->boxes = static_cast<sNbox*>(farzmalloc(sizeof(sNbox) * boxes));
    p->ntree->nboxes = p->ntree->boxslots = boxes;
    for (int i = 0; i < boxes; ++i) p->ntree->boxes[i] = sNbox{};
    m_->dgrs[0].kind = kDiagNodeTree;
    m_->dgrs[0].meth = kMethOrgChart;
    get_ntree_hit = [](LONG x, LONG y, RECT* r) -> LONG {
      const sNtree* t = g_cww->page->ntree;
      for (int i = 0; i < t->nboxes; ++i) {
        const int* b = t->boxes[i].rect;
        if (b[0] <= x && x <= b[2] && b[1] <= y && y <= b[3]) {
          if (r) *r = RECT{b[0], b[1], b[2], b[3]};
          return i;
        }
      }
      return -1;
    };
    return p->ntree;
  }
  static UINT CursorShown() {
    const auto d = pm::platform::DescribeCursor(::GetCursor());
    return d ? (d->standardId != 0 ? d->standardId : d->resourceId) : 0;
  }

  pm::platform::gdi::FakeWindow window_;
  ScriptedMouseWindow win_;
  ScriptedTracker tracker_;
  ScriptedMenus menus_;
  PFN_get_ntree_hit saved_tree_hit_ = get_ntree_hit;
};

}  // namespace pm::test
