/*
 * Paints the laid-out tree behind the current workspace page and finds the box under a point. Both
 * paths get the tree from DrawableTree and read the same box rectangles, so a hit agrees with what
 * was painted. The painter settles display mode and font metrics once, then walks the box table:
 * connector to the parent, outline, picture or mark, then texts. From the first box of the last
 * row on it can switch to bulleted lines. Pens and brushes made for a box must leave the device
 * context before they are deleted.
 */
#include "modelstudio/drawing/core/node_tree_painting.h"

#include <cstdio>
#include <string>

#include "modelstudio/drawing/core/box_drawing.h"
#include "modelstudio/drawing/core/box_shapes.h"
#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/box_texts.h"
#include "modelstudio/drawing/core/diagram_frame.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "modelstudio/drawing/core/layer_calls.h"
#include "modelstudio/drawing/core/layer_parts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/workspace_diagram.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/role_dict.h"

using pm::drawing::boxparts::ModelFont;
using pm::drawing::layers::OwnedText;

namespace {

// The tree as far as it can be drawn: a record of at least two levels (its
// level count, not the rows laid out so far: a new organization chart has
// only its top box laid out and must still show it), its level and box
// tables.
const sNtree* DrawableTree(const _sCww* ww) {
  const sNtree* t = ww && ww->page ? ww->page->ntree : nullptr;
  if (!t || t->numlevels < 2 || t->nrows < 1 || !t->rows || !t->boxes) return nullptr;
  return t;
}

// 255 stands for no colour, and an index past the model's palette is refused as well; the caller
// then uses the null brush.
bool ValidColour(const sModel* m, BYTE c) { return c != 255 && c < m->npal; }

// Both comparisons are strict. The painter passes visleft - 10 as the left bound, so with visleft
// 100 a box ending at 95 is still painted and one ending at 90 is not.
bool InBand(const _sCww* ww, int left, int right, int band_left) {
  return left < ww->visright && band_left < right;
}

// The class of the diagram a node tree box's activity stands on; -1 none.
int StandingClass(sModel* m, pm::drawing::NodeIterator& it, long activity) {
  const long d = it.StandingDiagram(activity);
  if (!m->dgrs || d < 0 || d >= m->dgrslots || !DiagSlotInUse(m->dgrs[d])) return -1;
  // The index answers 0 for an activity that stands on no diagram.
  const sPage* p = m->dgrs[d].page;
  // Diagram 0 can thus be a real answer or none at all. It counts only if its page holds an in-use
  // box with this activity; a diagram without a page gives -1.
  bool shown = false;
  for (int i = 0; p && p->dabs && i < p->dabslots && !shown; ++i)
    shown = p->dabs[i].inuse && p->dabs[i].actid == activity;
  return shown ? m->dgrs[d].meth : -1;
}

}  // namespace

void paint_node_tree(int layer, DrawAt* t) {
  _sCww* ww = g_cww;
  sDiagr* entry = ::WorkspaceDiagram(ww);
  if (!entry || !t || !ww->model) return;
  sModel* m = ww->model;
  sPage* page = ww->page;
  HDC dc = t->GetDC();
  const int band_left = ww->visleft - 10;
  const sNtree* tree = DrawableTree(ww);
  if (!tree) return;
  const bool org = entry->meth == kMethOrgChart;
  std::unique_ptr<pm::drawing::NodeIterator> it = pm::drawing::MakeNodeIterator(ww, org);
  if (!it) return;
  int stripe = 0, mode = 0;
  if (org) {
    // Bit 4 of the model's flags hands the choice to the page's flags. Mode 1 shows the role's
    // bitmap, mode 2 its shape; both reserve half of bmphgt at the top of the box, so a height of
    // 64 gives a stripe of 32.
    BYTE display = m->pgflags4;
    if (display & 4) display = page->pgflags;
    mode = display & 7;
    if (mode == 1 || mode == 2) stripe = tree->bmphgt / 2;
  } else {
    // A node tree is painted only if its own activity has a detail diagram in range whose kind is
    // not negative; organization charts skip this test.
    const long own = it->DetailDiagram(entry->actid);
    if (own < 0 || own >= m->dgrslots || !m->dgrs || m->dgrs[own].kind < 0) return;
  }
  draw_frame(dc, layer, t);
  // While fewer rows than levels are laid out there is no last level to list, and -1 matches no
  // index in the loop.
  const int list_start = tree->nrows < tree->numlevels ? -1 : tree->rows[tree->nrows - 1].firstbox;
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  HPEN connector = CreatePen(PS_SOLID, g_pnorwdt, g_drtxtcolor);
  SelectObject(dc, connector);
  // Metrics of the box font and of "H" in the frame label font.
  int o = 0, hH = 0;
  {
    pm::drawing::boxparts::Measure measure;
    measure.Font(ModelFont(m, page->box_fnt));
    TEXTMETRIC tm{};
    GetTextMetrics(measure.dc(), &tm);
    o = tm.tmInternalLeading;
    // Lowers the bullet towards the middle of tall text: ascent 18 with leading 4 gives 4 + (14 -
    // 10) / 2 = 6, so the mark spans T + 7 to T + 15. With an ascent of 10 or less the leading
    // alone counts.
    if (tm.tmAscent > 10) o += ((tm.tmAscent - tm.tmInternalLeading) - 10) / 2;
    measure.Font(pm::drawing::boxparts::LabelFont(m));
    hH = measure.H("H");
  }
  const pm::drawing::DrawingSettings* settings = pm::drawing::CurrentDrawingSettings();
  const bool print_ping = settings ? settings->GetPrintPing() != FALSE : true;
  const HFONT box_font = ModelFont(m, page->box_fnt);
  bool listing = false;
  for (int i = 0; i < tree->nboxes && i < tree->boxslots; ++i) {
    const sNbox& box = tree->boxes[i];
    const int L = box.rect[0], T = box.rect[1], R = box.rect[2], B = box.rect[3];
    // Once set, listing holds for the rest of the table, so the last row's boxes have to stand at
    // its end.
    if (i == list_start && tree->bulletlast) listing = true;
    if (i != 0 && !listing) {
      // A parent outside the box table has no connector.
      if (box.parent < 0 || box.parent >= tree->nboxes || box.parent >= tree->boxslots) {
        // fall through to the box itself
      } else {
        const sNbox& par = tree->boxes[box.parent];
        // The span covers child and parent, because a connector can cross the band while the child
        // lies outside it. If the span misses the band, so does the child, and the whole box can
        // be skipped.
        const int sl = L < par.rect[0] ? L : par.rect[0], sr = R > par.rect[2] ? R : par.rect[2];
        if (!InBand(ww, sl, sr, band_left)) continue;
        SelectObject(dc, connector);
        const int cx = (L + R) / 2, px = (par.rect[0] + par.rect[2]) / 2, pb = par.rect[3];
        if (tree->orthogonal) {
          // The bend lies halfway between the parent's bottom and the child's top: with pb 60 and
          // T 100 the horizontal part runs at 80.
          const int mid = (T + pb) / 2;
          t->MoveToEx(cx, T, nullptr);
          t->LineTo(cx, mid);
          t->LineTo(px, mid);
          t->LineTo(px, pb);
        } else {
          t->MoveToEx(cx, T, nullptr);
          t->LineTo(px, pb);
        }
      }
    }
    if (!InBand(ww, L, R, band_left)) continue;
    BYTE fill = 255, line = 255, text = 255;
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    COLORREF text_colour = g_drtxtcolor;
    if (g_colrflg) {
      it->NodeColours(i, &fill, &line, &text);
      if (ValidColour(m, fill)) brush = CreateSolidBrush(xv_color(dc, fill, m->pal));
      if (line != 255) {
        text_colour = xv_color(dc, line, m->pal);
        pen = CreatePen(PS_SOLID, listing ? 0 : g_pnorwdt, text_colour);
      }
    }
    if (!pen) pen = CreatePen(PS_SOLID, listing && g_colrflg ? 0 : g_pnorwdt, g_drtxtcolor);
    if (!listing) {
      // The class of the diagram the activity stands on picks the outline: rounded corners for
      // kMethDfd, a divided strip at the bottom for kMethIdef3, a plain rectangle otherwise.
      const int klass = org ? -1 : StandingClass(m, *it, box.rrgref);
      bool outlined = false;
      if (tree->drawbox) {
        SelectObject(dc, pen);
        SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        if (klass == kMethDfd) {
          t->RoundRect(L, T, R, B, 20, 20);
        } else {
          // A filled organization chart box gets no outline. The box's pen goes back in right
          // after, since later drawing relies on it.
          if (org && brush) SelectObject(dc, GetStockObject(NULL_PEN));
          t->Rectangle(L, T, R, B);
          SelectObject(dc, pen);
          if (klass == kMethIdef3) {
            // The strip is one "H" plus 6 high: with B 100 and hH 12 its line runs at 82, and a
            // vertical line halves it down to B - 2.
            const int y = B - hH - 6;
            t->MoveToEx(L, y, nullptr);
            t->LineTo(R - 2, y);
            t->MoveToEx((L + R - 2) / 2, y, nullptr);
            t->LineTo((L + R - 2) / 2, B - 2);
          }
        }
        outlined = true;
        SelectObject(dc, GetStockObject(NULL_BRUSH));
      }
      if (org && (mode == 1 || mode == 2)) {
        bool pictured = false;
        const RECT strip{L, T + 1, R, T + stripe};
        CRDRoleDictionary* dict = m->role_dict;
        if (mode == 1) {
          const long bmp = dict ? dict->GetBitmapIdFromAssociationID(box.rrgref) : -1;
          if (dict && bmp > 0) pictured = t->DrawRoleDictDIB(bmp, &strip, 1, 1) != 0;
        } else {
          // The shape is filled with the box's text colour, not its fill colour, so it stays
          // distinct from the box behind it when the two differ.
          HBRUSH shape_brush =
              ValidColour(m, text) ? CreateSolidBrush(xv_color(dc, text, m->pal)) : nullptr;
          SelectObject(
              dc, shape_brush ? static_cast<HGDIOBJ>(shape_brush) : GetStockObject(NULL_BRUSH));
          const long role = dict ? dict->GetRoleIdFromAssociationID(box.rrgref) : -1;
          if (role >= 0)
            pictured = draw_role_item(m, static_cast<int>(role), t, strip.left, strip.top,
                                      strip.right, strip.bottom) != 0;
          SelectObject(dc, GetStockObject(NULL_BRUSH));
          if (shape_brush) DeleteObject(shape_brush);
        }
        // With box drawing off, a box whose role has no picture would show no border at all, so it
        // gets a rectangle here.
        if (!pictured && !outlined) {
          SelectObject(dc, pen);
          t->Rectangle(L, T, R, B);
        }
      }
      if (!org && tree->drawbox) {
        // The leaf mark, a diagonal across the top left corner, goes on boxes whose activity has
        // no detail diagram. On screen the model's ping decides; in print the setting does, and it
        // counts as on when there are no settings.
        const bool ping = g_printing ? print_ping : m->ping == 1;
        if (ping && it->DetailDiagram(box.rrgref) < 0) {
          SelectObject(dc, pen);
          t->MoveToEx(L, T + 10, nullptr);
          t->LineTo(L + 10, T);
        }
      }
      // GDI does not delete a pen that is still selected, so a stock pen takes its place first.
      SelectObject(dc, GetStockObject(BLACK_PEN));
      DeleteObject(pen);
      pen = nullptr;
      // Texts.
      HPEN text_pen = CreatePen(PS_SOLID, 0, text_colour);
      SelectObject(dc, text_pen);
      SetTextColor(dc, text_colour);
      if (!org) {
        draw_box_texts(dc, i, tree->dispflags & 1, t);
      } else {
        OwnedText label(it->NodeText(i));
        RECT r{L + 5, T + 5 + stripe, R - 5, B - 5};
        if (label.get()) pm::drawing::layers::DrawText(dc, box_font, label.str(), &r, 1, 0, t);
      }
      SelectObject(dc, GetStockObject(BLACK_PEN));
      DeleteObject(text_pen);
      if (!org) {
        SetBkMode(dc, TRANSPARENT);
        draw_dab_shadow(dc, i, t);
      }
    } else {
      SelectObject(dc, pen);
      SelectObject(dc, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
      t->Ellipse(L - 14, T + 1 + o, L - 6, T + 9 + o);
      SelectObject(dc, GetStockObject(BLACK_PEN));
      DeleteObject(pen);
      pen = nullptr;
      OwnedText label(it->NodeText(i));
      std::string s = label.str();
      // On a node tree a missing name is replaced by the entry id, such as "Untitled Object 12";
      // an organization chart gets no such substitute.
      if (!label.get() && !org) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Untitled Object %d", box.rrgref);
        s = buf;
      }
      RECT r{L, T, R, B};
      pm::drawing::layers::DrawText(dc, box_font, s, &r, 0, 0, t);
      if (g_colrflg) {
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, g_drbkcolor);
        SetTextColor(dc, g_drtxtcolor);
      }
    }
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (brush) DeleteObject(brush);
  }
  SetTextColor(dc, g_drtxtcolor);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(connector);
}

// Edges count as inside, and the first matching box in table order wins. The bullet of a listed
// entry lies left of its rectangle and is not part of the hit area.
LONG pm::drawing::get_ntree_hit(LONG x, LONG y, RECT* rect) {
  _sCww* ww = g_cww;
  const sNtree* tree = DrawableTree(ww);
  const sDiagr* entry = ::WorkspaceDiagram(ww);
  if (!tree || !entry) return -1;
  for (int i = 0; i < tree->nboxes && i < tree->boxslots; ++i) {
    const sNbox& b = tree->boxes[i];
    if (!(b.rect[0] < ww->visright && b.rect[2] > ww->visleft)) continue;
    if (x < b.rect[0] || x > b.rect[2] || y < b.rect[1] || y > b.rect[3]) continue;
    if (rect) *rect = RECT{b.rect[0], b.rect[1], b.rect[2], b.rect[3]};
    return entry->meth == kMethOrgChart ? i : b.rrgref;
  }
  return -1;
}
