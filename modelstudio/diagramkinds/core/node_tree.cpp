/*
 * Turns the flat rows of boxes in a page's node tree record into absolute rectangles, then fits
 * the page, borders and scroll limits around them. layout_node_tree picks the subclass by the
 * diagram's method, and Layout asks it for texts and sizes before placing anything. Later steps
 * move boxes: a sweep to the right, packing, centring, and a shift down for diagonal lines.
 * Parents are indexes into the shared box array, and the steps count on rows listing their boxes
 * in the order of their parents.
 */
#include "modelstudio/diagramkinds/core/node_tree.h"

#include <algorithm>
#include <cstdlib>

#include "modelstudio/diagramkinds/core/activity_node_tree.h"
#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "modelstudio/diagramkinds/core/org_chart.h"
#include "modelstudio/shell/core/scroll_range.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"

namespace {

int Width(const sNbox& b) { return b.rect[2] - b.rect[0]; }
int Height(const sNbox& b) { return b.rect[3] - b.rect[1]; }
int Centre(const sNbox& b) { return (b.rect[0] + b.rect[2]) / 2; }
void SetWidth(sNbox& b, int w) { b.rect[2] = b.rect[0] + w; }
void SetHeight(sNbox& b, int h) { b.rect[3] = b.rect[1] + h; }
void MoveX(sNbox& b, int d) {
  b.rect[0] += d;
  b.rect[2] += d;
}
void MoveY(sNbox& b, int d) {
  b.rect[1] += d;
  b.rect[3] += d;
}

// The sweep and the centring repeat until nothing moves; a tree whose rules
// keep pushing against each other stops here instead of hanging.
int PassLimit(int boxes) { return 1000 + 10 * boxes; }

// The rows and boxes of a record, with every index kept inside the arrays.
class Rows {
 public:
  explicit Rows(sNtree* t) : t_(t) {}
  int Count() const { return t_->rows ? t_->nrows : 0; }
  int Boxes() const { return t_->boxes ? t_->nboxes : 0; }
  int Begin(int r) const { return std::clamp(t_->rows[r].firstbox, 0, Boxes()); }
  int End(int r) const {
    const int b = Begin(r);
    return std::clamp(b + std::max(t_->rows[r].nrowboxes, 0), b, Boxes());
  }
  // The parent of a box, -1 when it names no box.
  int Parent(int b) const {
    const int p = t_->boxes[b].parent;
    return p >= 0 && p < Boxes() ? p : -1;
  }
  sNbox& operator[](int b) const { return t_->boxes[b]; }

  // The shortfall of box a against its left neighbour: 10 within a sibling
  // group, 15 between groups.
  int Shortfall(int a) const {
    // Box a must be at least 1. A positive answer is the distance a has to move right: with the
    // neighbour ending at 100 and a starting at 104, 6 for siblings and 11 across groups.
    const sNbox& l = t_->boxes[a - 1];
    return l.rect[2] + 10 - t_->boxes[a].rect[0] + (Parent(a) != Parent(a - 1) ? 5 : 0);
  }

 private:
  sNtree* t_;
};

}  // namespace

CBaseNodeTree::CBaseNodeTree(_sCww* workspace)
    : m_pCww(workspace), m_pNtree(nullptr), m_pRows(nullptr), m_pBoxes(nullptr) {
  RefreshArrays();
}

CBaseNodeTree::~CBaseNodeTree() = default;

void CBaseNodeTree::RefreshArrays() {
  m_pNtree = Page() ? Page()->ntree : nullptr;
  m_pRows = m_pNtree ? m_pNtree->rows : nullptr;
  m_pBoxes = m_pNtree ? m_pNtree->boxes : nullptr;
}

HFONT CBaseNodeTree::ModelFont(int index) const {
  const sModel* m = Model();
  if (!m || !m->fonts || index < 0 || index >= m->fontslots || !m->fonts[index].inuse)
    return nullptr;
  return m->fonts[index].font;
}

HFONT CBaseNodeTree::NodeTextFont() const { return Page() ? ModelFont(Page()->box_fnt) : nullptr; }
HFONT CBaseNodeTree::NodeNumberFont() const {
  return Page() ? ModelFont(Page()->lab_fnt) : nullptr;
}

// The recursion goes one row down per call, so rowCount bounds its depth. A negative distance
// moves the subtree left. Boxes beside the subtree are not looked at; the caller has to clear any
// overlap.
void CBaseNodeTree::ShiftSubtree(int row, int rowCount, int parent, int distance) {
  if (!m_pNtree) return;
  const Rows rows(m_pNtree);
  if (row < 0 || row >= rowCount || row >= rows.Count()) return;
  for (int b = rows.Begin(row); b < rows.End(row); ++b) {
    if (rows.Parent(b) != parent) continue;
    MoveX(rows[b], distance);
    if (row + 1 < rowCount) ShiftSubtree(row + 1, rowCount, b, distance);
  }
}

int CBaseNodeTree::Layout() {
  RefreshArrays();
  if (!m_pNtree) return 0;
  const Rows rows(m_pNtree);
  const int R = rows.Count();
  if (R <= 0 || rows.Boxes() <= 0) return 0;
  sNtree& t = *m_pNtree;
  // A stacked level needs a row above it to hang from.
  const bool stacked = t.bulletlast && R >= t.numlevels && R >= 2;
  // L is the last row laid out side by side and M the row above it. With four rows they are 3 and
  // 2, or 2 and 1 when the last row is stacked.
  const int L = stacked ? R - 2 : R - 1;
  const int M = L - 1;
  // 0 keeps the measured widths, 1 gives a row the width of its widest box, and 2 gives the whole
  // tree one width.
  const int style = t.boxwdtpref;
  const int limit = PassLimit(rows.Boxes());

  // Measuring.
  int widest = 0, tallest = 0;
  for (int r = 0; r < R; ++r) {
    const bool st = stacked && r == R - 1;
    for (int b = rows.Begin(r); b < rows.End(r); ++b) {
      char* primary = nullptr;
      char* secondary = nullptr;
      GetNodeTexts(b, &primary, &secondary);
      MeasureNode(primary, secondary, b, st);
      farzfree(secondary);
      ReleasePrimaryText(primary);
      RefreshArrays();
      const int p = rows.Parent(b);
      // A parent grows to its widest stacked child here; the loop below then widens the narrower
      // children to it. A parent of 100 with children of 80 and 130 makes all three 130.
      if (st && p >= 0 && Width(rows[p]) < Width(rows[b])) SetWidth(rows[p], Width(rows[b]));
      if (style != 0) widest = std::max(widest, Width(rows[b]));
      tallest = std::max(tallest, Height(rows[b]));
    }
    if (st) {
      for (int b = rows.Begin(r); b < rows.End(r); ++b) {
        const int p = rows.Parent(b);
        if (p >= 0 && Width(rows[b]) < Width(rows[p])) SetWidth(rows[b], Width(rows[p]));
      }
    }
    if (style != 2) {
      for (int b = rows.Begin(r); b < rows.End(r); ++b) {
        if (!st) SetHeight(rows[b], tallest);
        if (style == 1) SetWidth(rows[b], widest);
      }
      widest = tallest = 0;
    }
  }
  if (style == 2) {
    for (int r = 0; r < R; ++r)
      for (int b = rows.Begin(r); b < rows.End(r); ++b) {
        SetWidth(rows[b], widest);
        if (!stacked) SetHeight(rows[b], tallest);
      }
  }

  // Placing the rows.
  int y = 20;
  for (int r = 0; r < R; ++r) {
    const int first = rows.Begin(r), end = rows.End(r);
    if (first >= end) continue;
    if (!(stacked && r == R - 1)) {
      int x = 20;
      const int bottom = y + Height(rows[first]);
      for (int b = first; b < end; ++b) {
        // A change of parent adds 5 to the usual gap of 10. Widths of 60, 40 and 50, the last
        // under another parent, start at 20, 90 and 145.
        if (b != first && rows.Parent(b) != rows.Parent(b - 1)) x += 5;
        const int w = Width(rows[b]);
        rows[b].rect[0] = x;
        rows[b].rect[1] = y;
        rows[b].rect[2] = x + w;
        rows[b].rect[3] = bottom;
        x = rows[b].rect[2] + 10;
      }
      y = bottom + 50;
      continue;
    }
    HDC dc = pm::procdata::GetFrameDC();
    HFONT font = NodeTextFont();
    const int top = y - 40;
    int run = top;
    for (int b = first; b < end; ++b) {
      if (b == first || rows.Parent(b) != rows.Parent(b - 1)) run = top;
      const int p = rows.Parent(b);
      const int h = Height(rows[b]);
      sNbox& box = rows[b];
      box.rect[0] = p >= 0 ? rows[p].rect[0] + 15 : 20;
      box.rect[2] = p >= 0 ? rows[p].rect[2] : 20 + Width(box);
      box.rect[1] = run;
      char* text = GetStackedText(b);
      RefreshArrays();
      // The width is final here, so the bottom that drawtxt leaves in the rectangle fits the text
      // at this width. Without text the measured height stays.
      if (text && *text) {
        RECT rc{box.rect[0], run, box.rect[2], run + h};
        drawtxt(dc, font, text, -1, &rc, 0, 1, nullptr);
        box.rect[3] = rc.bottom;
      } else {
        box.rect[3] = run + h;
      }
      farzfree(text);
      run = box.rect[3] + 5;
    }
    pm::procdata::ReleaseFrameDC(dc);
  }

  // Sweep: children centred under their parents, parents over their children.
  for (int pass = 0;; ++pass) {
    if (pass >= limit) {
      pm::diagramkinds::InternalCheckFailed("node tree sweep does not settle");
      break;
    }
    bool changed = false;
    for (int r = M; r >= 0; --r) {
      // c moves along the lower row only once while p moves along the upper one, which needs the
      // children sorted by parent index.
      int c = rows.Begin(r + 1);
      const int cend = rows.End(r + 1);
      for (int p = rows.Begin(r); p < rows.End(r); ++p) {
        while (c < cend && rows.Parent(c) < p) ++c;
        const int c0 = c;
        while (c < cend && rows.Parent(c) == p) ++c;
        if (c0 == c) continue;
        const int d =
            ((rows[c0].rect[0] + rows[c - 1].rect[2]) - (rows[p].rect[0] + rows[p].rect[2])) / 2;
        // A group left of its parent moves right to it; otherwise the parent moves right. Children
        // from 20 to 120 under a parent from 100 to 140 give d = -50, so the subtree moves by 50.
        // Nothing in the sweep moves left.
        if (d < 0) {
          ShiftSubtree(r + 1, R, p, -d);
          // The moved subtree may now touch boxes to its right in the lower rows. A box pushed
          // here moves without its parent or children, so another pass has to centre them again.
          for (int k = L; k >= r + 1; --k)
            for (int a = rows.Begin(k) + 1; a < rows.End(k); ++a) {
              const int s = rows.Shortfall(a);
              if (s > 0) {
                MoveX(rows[a], s);
                changed = true;
              }
            }
        } else {
          // No further pass is asked for: the boxes right of p and the rows above are still to
          // come in this one.
          MoveX(rows[p], d);
          for (int a = p + 1; a < rows.End(r); ++a) {
            const int s = rows.Shortfall(a);
            if (s > 0) MoveX(rows[a], s);
          }
        }
      }
    }
    if (!changed) break;
  }

  // The stacked level under its parents.
  if (stacked) {
    // The sweep can push a parent without its stacked boxes, so their edges are set again. They
    // stay right afterwards, because packing and centring move only rows above L.
    for (int b = std::max(rows.Begin(R - 1), 1); b < rows.End(R - 1); ++b) {
      const int p = rows.Parent(b);
      if (p < 0) continue;
      rows[b].rect[0] = rows[p].rect[0] + 15;
      rows[b].rect[2] = rows[p].rect[2];
    }
  }

  // Has-children flags.
  if (rows.Boxes() > 1) rows[0].hasparent = 1;
  // Here hasparent means that a box has children. Clearing and setting can share one loop because
  // a parent has a lower index than its children, so its flag is cleared before a child sets it.
  for (int b = 1; b < rows.Boxes(); ++b) {
    rows[b].hasparent = 0;
    const int p = rows.Parent(b);
    if (p >= 0) rows[p].hasparent = 1;
  }

  // Packing leaves towards the boxes with children of their group.
  for (int r = M; r >= 1; --r) {
    // current is the parent of the group being read, run the first leaf of an open run, and
    // withKids a box with children that began the group or ended a run; -1 means none.
    int current = -1, withKids = -1, run = -1;
    const int first = rows.Begin(r), end = rows.End(r);
    for (int b = first; b < end; ++b) {
      const bool leaf = rows[b].hasparent == 0;
      if (rows.Parent(b) == current) {
        if (!leaf && run >= 0) {
          // Leaves standing before a box with children move right until a gap of 10 remains. If
          // the last leaf ends at 100 and the box starts at 140, the run moves by 30.
          const int g = rows[b].rect[0] - rows[b - 1].rect[2] - 10;
          if (g > 0)
            for (int a = run; a < b; ++a) MoveX(rows[a], g);
          run = -1;
          withKids = b;
        } else if (leaf && run < 0) {
          run = b;
        }
        continue;
      }
      if (b != first && withKids >= 0 && run >= 0 && withKids < b - 1) {
        const int g1 = rows[run + 1].rect[0] - rows[withKids].rect[2] - 10;
        if (g1 > 0) {
          const int g2 = rows[withKids + 1].rect[0] - rows[withKids].rect[2] - 10;
          const int g = std::min(g1, g2);
          for (int a = withKids + 1; g > 0 && a < b && rows[a].hasparent == 0; ++a)
            MoveX(rows[a], -g);
        }
      }
      withKids = -1;
      run = -1;
      (leaf ? run : withKids) = b;
      current = rows.Parent(b);
    }
  }

  // Centring parents over their sibling groups.
  for (int pass = 0;; ++pass) {
    if (pass >= limit) {
      pm::diagramkinds::InternalCheckFailed("node tree centring does not settle");
      break;
    }
    bool changed = false;
    // A row that moved something ends the pass and the next one starts again from L, so a row is
    // reached only when those below it have come to rest.
    for (int r = L; r >= 1 && !changed; --r) {
      const int pbeg = rows.Begin(r - 1), pend = rows.End(r - 1);
      for (int g = rows.Begin(r); g < rows.End(r);) {
        const int P = rows.Parent(g);
        int e = g;
        while (e + 1 < rows.End(r) && rows.Parent(e + 1) == P) ++e;
        const int next = e + 1;
        if (P < 0) {
          g = next;
          continue;
        }
        sNbox& pb = rows[P];
        int d = ((rows[g].rect[0] + rows[e].rect[2]) - (pb.rect[0] + pb.rect[2])) / 2;
        if (P != 0) {
          const int pp = rows[P].parent;
          // The move stops 15 short of a sibling. With the parent ending at 100, the next sibling
          // starting at 130 and d = 40, d is cut to 15.
          if (d > 0 && P + 1 < pend && rows[P + 1].parent == pp &&
              pb.rect[2] + 15 + d > rows[P + 1].rect[0])
            d = rows[P + 1].rect[0] - 15 - pb.rect[2];
          if (d < 0 && P - 1 >= pbeg && rows[P - 1].parent == pp &&
              pb.rect[0] - 15 + d < rows[P - 1].rect[2])
            d = rows[P - 1].rect[2] + 15 - pb.rect[0];
        }
        if (d != 0) {
          MoveX(pb, d);
          changed = true;
          if (d > 0)
            for (int a = P + 1; a < pend; ++a) {
              const int need = rows[a - 1].rect[2] + 15 - rows[a].rect[0];
              if (need > 0) MoveX(rows[a], need);
            }
        }
        g = next;
      }
    }
    if (!changed) break;
  }

  // Diagonal lines: rows below far-off children move down.
  if (!t.orthogonal && L >= 0 && rows.Begin(L) < rows.End(L)) {
    const int last = rows.End(L) - 1;
    const int before = rows[last].rect[3];
    int extra = 0;
    for (int r = 1; r <= L; ++r) {
      int far = 0;
      for (int b = rows.Begin(r); b < rows.End(r); ++b) {
        const int p = rows.Parent(b);
        if (p >= 0) far = std::max(far, std::abs(Centre(rows[b]) - Centre(rows[p])));
      }
      // Rows go down by a twentieth of the largest distance less 20, which has no effect below
      // 420. Distances of 600 in row 1 and 500 in row 2 give 10 and 5, so row 2 moves by 15.
      const int v = far / 20 - 20;
      if (v > 0) extra += v;
      if (extra > 0)
        for (int b = rows.Begin(r); b < rows.End(r); ++b) MoveY(rows[b], extra);
    }
    const int moved = rows[last].rect[3] - before;
    if (stacked && moved > 0)
      for (int b = rows.Begin(R - 1); b < rows.End(R - 1); ++b) MoveY(rows[b], moved);
  }

  int right = 0;
  for (int r = 0; r < R; ++r)
    for (int b = rows.Begin(r); b < rows.End(r); ++b) right = std::max(right, rows[b].rect[2]);
  return right;
}

void layout_node_tree(_sCww* ww) {
  if (!ww || !ww->page || !ww->dgrs || !ww->model) return;
  sModel* m = ww->model;
  if (ww->dgrid < 0 || ww->dgrid >= m->dgrslots) return;
  sDiagr& d = ww->dgrs[ww->dgrid];
  sPage* pg = ww->page;
  sNtree* t = pg->ntree;
  if (!t || d.kind != kDiagNodeTree || t->numlevels == 0) return;
  if (t->numlevels == 1) t->numlevels = 2;

  // The page starts again from its size before any growth.
  const auto reset = [&] {
    // Growth below only enlarges the page, so without this step a tree that became smaller would
    // keep its old extent.
    pg->skoffx = t->sheet[0];
    pg->skoffy = t->sheet[1];
    pg->skwdt = t->sheet[2];
    pg->skhgt = t->sheet[3];
    pg->aawdt = t->sheet[4];
    pg->aahgt = t->sheet[5];
  };
  int W = 0;
  if (d.meth == kMethOrgChart) {
    reset();
    COrgChart chart(ww);
    W = chart.Layout();
  } else {
    // Without a decomposition of the root the diagram stays as it is.
    CActivityNodeTree tree(ww);
    const LONG dg = tree.GetDecompositionDiagram(d.actid);
    if (dg < 0 || dg >= m->dgrslots || ww->dgrs[dg].kind < 0) return;
    // The reset waits until the root is known to have a diagram, so the early return leaves the
    // page untouched. BuildTree has to come before Layout, which reads the rows.
    reset();
    tree.BuildTree();
    W = tree.Layout();
  }
  t = pg->ntree;

  // A chart without rows keeps the base extent.
  int B = 0;
  bool boxes = false;
  if (t->rows && t->boxes && t->nrows > 0) {
    const Rows rows(t);
    // The last row gives the lowest edge. If it is empty, boxes stays false and the page is not
    // grown.
    for (int b = rows.Begin(t->nrows - 1); b < rows.End(t->nrows - 1); ++b) {
      B = boxes ? std::max(B, rows[b].rect[3]) : rows[b].rect[3];
      boxes = true;
    }
  }
  if (pg->idefkit == 1) pg->skoffy = std::max(pg->skoffy, 88);
  if (pg->idefkit == 2) pg->skoffy = std::max(pg->skoffy, 22);
  if (boxes) {
    pg->aawdt = std::max(pg->aawdt, W + 20);
    pg->aahgt = std::max(pg->aahgt, B + 15);
    if (pg->skwdt - pg->skoffx < pg->aawdt) pg->skwdt = pg->skoffx + pg->aawdt;
    // A title of kind 1 or 2 needs 79 or 37 below the boxes: with B = 500 the height is 579 or
    // 537, otherwise the area height.
    const int need = pg->ideftitle == 1 ? B + 79 : pg->ideftitle == 2 ? B + 37 : pg->aahgt;
    if (pg->skhgt - pg->skoffy < need) pg->skhgt = pg->skoffy + need;
  }
  g_xborder = ((pg->aawdt + 9) / 5) * 5 - 30;
  g_yborder = ((pg->aahgt + 9) / 5) * 5 - 30;

  // A workspace without a scroll step keeps the old limits.
  const int s = ww->fsclden;
  if (s == 0) return;
  // Integer division drops towards zero, so the limits are whole steps. With s = 100, skoffx = 40
  // and skwdt = 1000 they are -100 and 1000.
  g_hscrollmin = ((-s - pg->skoffx) / s) * s;
  g_hscrollmax = ((pg->skwdt - pg->skoffx + s) / s) * s;
  g_vscrollmin = ((-s - pg->skoffy) / s) * s;
  g_vscrollmax = ((pg->skhgt - pg->skoffy + s) / s) * s;
  auto& host = pm::diagramkinds::CurrentDiagramKindsHost();
  if (d.hwnd) {
    host.setScrollRangePos(d.hwnd, pm::diagramkinds::kScrollBarHorz, g_hscrollmin, g_hscrollmax,
                           ww->dispoff[0]);
    host.setScrollRangePos(d.hwnd, pm::diagramkinds::kScrollBarVert, g_vscrollmin, g_vscrollmax,
                           ww->dispoff[1]);
  }
}
