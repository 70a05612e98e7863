#include "modelstudio/repository/xv_label_layout.h"

#include <string>

#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/net_labels.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "modelstudio/shell/core/model_window_hosts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/drawtxt.h"
#include "procdata/core/globals.h"
#include "procdata/geometry/arrow_labels.h"
#include "procdata/geometry/border_arrows.h"
#include "procdata/geometry/drawat.h"

namespace pm::repository {
namespace {

// The marks of a label as the paint reads them.
constexpr BYTE kNetRelayout = 0x40;
constexpr BYTE kStateOneLine = 0x40;

bool HasValue(const sNet& n, const sPage& p) {
  if (IsSwimLaneLabel(p, n) && p.lanes_by_udf == 1) return n.lane_udi != nullptr;
  return n.icom != -1;
}

// The page's labels that its paint would lay out.
bool Pending(const sModel& m, const sPage& p, const sNet& n) {
  if (n.inuse == 0 || n.labflags == 0 || (n.netflags & kNetRelayout) == 0 || !HasValue(n, p))
    return false;
  return IsSwimLaneLabel(p, n) || m.showarrnames != 0;
}

// A drawing context over a memory device context at one model unit a
// device unit, the scale of a page shown at its full size.
class MeasureAt : public DrawAt {
 public:
  explicit MeasureAt(HDC dc) { m_hdc = dc; }
};

// The page's own workspace when it has one (its window's), else `own` made
// for the call: a layout reads the page and model through it.
_sCww* PageWorkspace(sModel* m, int d, _sCww& own) {
  sDiagr& diagram = m->dgrs[d];
  if (diagram.ww != nullptr && diagram.ww->page == diagram.page) return diagram.ww;
  own.page = diagram.page, own.model = m, own.dgrs = m->dgrs, own.dgrid = d;
  own.sclnum = own.sclden = own.fsclnum = own.fsclden = 1;
  return &own;
}

}  // namespace

int LayOutPendingLabels(sModel* m) {
  if (m == nullptr || m->dgrs == nullptr) return 0;
  int laid = 0;
  HDC dc = nullptr;
  _sCww* const was = g_cww;
  for (int d = 0; d < m->dgrslots; ++d) {
    sDiagr& diagram = m->dgrs[d];
    sPage* p = diagram.page;
    if (!DiagSlotInUse(diagram) || p == nullptr || p->nets == nullptr ||
        diagram.kind == kDiagNodeTree)
      continue;
    bool any = false;
    for (int i = 0; i < p->netslots && !any; ++i) any = Pending(*m, *p, p->nets[i]);
    if (!any) continue;
    if (dc == nullptr && (dc = CreateCompatibleDC(nullptr)) == nullptr) break;
    _sCww own{};
    _sCww* ww = PageWorkspace(m, d, own);
    g_cww = ww;
    const pm::procdata::BorderScope borders(p);
    MeasureAt target(dc);
    for (int i = 0; i < p->netslots; ++i) {
      sNet& n = p->nets[i];
      if (!Pending(*m, *p, n)) continue;
      const char* name = get_net_name(ww, i);
      if (name == nullptr) continue;
      std::string text = name;
      HFONT font = pm::drawing::boxparts::ModelFont(m, n.fnt);
      HGDIOBJ before = pm::drawing::boxparts::SelectFont(dc, font);
      // What the paint of a label marked for layout does.
      n.netflags &= static_cast<BYTE>(~kNetRelayout);
      const int oldBottom = n.lab_rect[3];
      g_fudge = GetTextCharacterExtra(dc) + 1;
      RECT r{n.lab_rect[0], n.lab_rect[1], n.lab_rect[2] + g_fudge, n.lab_rect[3]};
      const int mode = (n.inuse & kStateOneLine) != 0 ? 2 : 1;
      lay_net_label(dc, font, text, p, n, &r, 0, mode, &target);
      n.inuse &= static_cast<BYTE>(~kStateOneLine);
      n.lab_rect[0] = r.left;
      n.lab_rect[1] = r.top;
      n.lab_rect[2] = r.right;
      n.lab_rect[3] = r.bottom;
      if (r.bottom != oldBottom) {
        const int shift = (r.bottom - oldBottom) / 2;
        n.lab_rect[1] -= shift;
        n.lab_rect[3] -= shift;
        if (!IsSwimLaneLabel(*p, n)) n.zag_ty -= shift;
      }
      adj_lab_txt_org(i);
      if (before != nullptr) SelectObject(dc, before);
      ++laid;
    }
  }
  g_cww = was;
  if (dc != nullptr) DeleteDC(dc);
  return laid;
}

int LayOutNodeTreePages(sModel* m) {
  if (m == nullptr || m->dgrs == nullptr) return 0;
  // The layout sets the scroll limits of the window it lays out; these
  // belong to the active window and are put back.
  _sCww* const was = g_cww;
  const int borders[] = {g_xborder, g_yborder};
  const int scroll[] = {g_hscrollmin, g_hscrollmax, g_vscrollmin, g_vscrollmax};
  int laid = 0;
  for (int d = 0; d < m->dgrslots; ++d) {
    sDiagr& diagram = m->dgrs[d];
    sPage* p = diagram.page;
    if (!DiagSlotInUse(diagram) || p == nullptr || p->ntree == nullptr ||
        diagram.kind != kDiagNodeTree)
      continue;
    _sCww own{};
    _sCww* ww = PageWorkspace(m, d, own);
    g_cww = ww;
    pm::shell::CurrentNodeTreeLayoutHost().layoutNodeTree(ww);
    ++laid;
  }
  g_cww = was;
  g_xborder = borders[0], g_yborder = borders[1];
  g_hscrollmin = scroll[0], g_hscrollmax = scroll[1];
  g_vscrollmin = scroll[2], g_vscrollmax = scroll[3];
  return laid;
}

}  // namespace pm::repository
