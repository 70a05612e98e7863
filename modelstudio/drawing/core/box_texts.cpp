/*
 * Writes the texts that belong to one box of the page, or to one node of its node tree.
 * draw_box_texts finds the rectangle and the activity, then draws the junction or number, next the
 * ABC figure and last the name or referent text. The earlier steps narrow the room left for the
 * later ones through x0 (left edge), c (reserved height) and referent_top, so their order matters.
 * Tree numbers come from NodeNumber, which builds on the sibling position found by NodePosition.
 * The current workspace g_cww supplies the model and page.
 */
#include "modelstudio/drawing/core/box_texts.h"

#include <string>
#include <vector>

#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/workspace_diagram.h"
#include "procdata/geometry/drawat.h"

using namespace pm::drawing::boxparts;

namespace {

// The position of a node among its parent's children (see the number
// rules of node trees).
int NodePosition(const sNtree* t, const sModel* m, int node, int actid, int dgr) {
  // The root has no siblings in the tree, so its position is looked up among the boxes of diagram
  // dgr; an activity not found there counts as position 0.
  if (node == 0) {
    const sPage* p = m->dgrs[dgr].page;
    for (int i = 0; p && p->dabs && i < p->ndabs && i < p->dabslots; ++i)
      if (p->dabs[i].actid == actid) return i;
    return 0;
  }
  const int parent = t->boxes[node].parent;
  int count = 0;
  // Siblings must be stored next to each other, since the count stops at the first earlier node
  // with another parent. Under node 0 one is taken off, because node 0 is counted too when its own
  // parent field is 0: node 2 then counts nodes 1 and 0 and gets position 1.
  for (int i = node - 1; i >= 0 && t->boxes[i].parent == parent; --i) ++count;
  return parent == 0 ? count - 1 : count;
}

std::string NodeNumber(sModel* m, const sNtree* t, int node, int actid, int layout) {
  const int dgr = pm::drawing::get_actid_dgr(actid, 0);
  if (dgr < 0 || !m->dgrs || dgr >= m->dgrslots) return {};
  const sDiagr& pd = m->dgrs[dgr];
  int p = NodePosition(t, m, node, actid, dgr);
  const sPage* page = pd.page;
  const bool have_box = page && page->dabs && p >= 0 && p < page->dabslots;
  if (layout == kMethIdef3) return have_box ? std::to_string(page->dabs[p].boxnum) : std::string();
  // Layout 0 without the renumber flag passes the tree position on to mk_actno; otherwise the
  // position serves as an index to fetch the stored box number.
  if ((m->mflags & kModelRenumberActs) || layout != 0) {
    if (!have_box) return {};
    p = page->dabs[p].boxnum;
  }
  char* t_no = mk_actno(p, pd.kind, pd.sub ? 0 : m->diaprefixflg, ConventionValue(m), 0,
                        m->actprefix, pd.dgrno);
  std::string s = t_no ? t_no : "";
  farzfree(t_no);
  return s;
}

void DrawReferent(HDC dc, sModel* m, int actid, HFONT font, RECT rect, DrawAt* target) {
  std::string text = ReferentText(m, actid);
  if (text.empty()) return;
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  pm::drawing::lay_text(dc, font, buf.data(), static_cast<int>(text.size()), &rect, 1, 0, target);
}

}  // namespace

void draw_box_texts(HDC dc, long box, int show_figures, DrawAt* target) {
  _sCww* ww = g_cww;
  sModel* m = ww ? ww->model : nullptr;
  sDiagr* entry = ::WorkspaceDiagram(ww);
  sPage* page = ww ? ww->page : nullptr;
  if (!m || !entry || !page || !target) return;
  const bool tree = entry->kind == kDiagNodeTree;
  RECT r{};
  int a = -1;
  long limit = 0;
  const sNtree* t = page->ntree;
  if (tree) {
    if (!t || !t->boxes || box < 0 || box >= t->boxslots) return;
    const sNbox& n = t->boxes[box];
    r = RECT{n.rect[0], n.rect[1], n.rect[2], n.rect[3]};
    a = n.rrgref;
    // A node always passes the activity_box test this way; on a page, boxes from index ndabs on
    // get no ABC figure.
    limit = box + 1;
  } else {
    if (!page->dabs || box < 0 || box >= page->dabslots) return;
    const sDab& d = page->dabs[box];
    r = RECT{d.rect[0], d.rect[1], d.rect[2], d.rect[3]};
    a = d.actid;
    limit = page->ndabs;
  }
  // A box whose activity is not in the table shows its outline only.
  const sActiv* act = Activity(m, a);
  if (!act) return;
  const BYTE saved_abc = m->showactcosts;
  // The switch is changed in the shared model because DrawNameLines also depends on it. It is put
  // back near the end, so no return may be added in between.
  if (tree && t->dispflags == 0) m->showactcosts = 0;
  const int k = act->kind;
  const BYTE o = act->boxtype;
  int e = entry->meth;
  if (tree) e = o == 2 ? 1 : o == 3 ? 2 : 0;
  const bool ident3 = e == kMethIdef3 || e == kMethSwimLane;
  const bool activity_box = box < limit;
  const HFONT box_font = tree ? ModelFont(m, page->box_fnt) : ModelFont(m, page->dabs[box].fnt);
  const HFONT label_font = LabelFont(m);
  Measure measure;
  SetBkMode(dc, TRANSPARENT);
  int x0 = r.left;
  int c = 0;
  int referent_top = r.top + 1;
  HGDIOBJ dc_font = nullptr;
  auto use_font = [&](HFONT f) {
    HGDIOBJ before = SelectFont(dc, f);
    // The first font replaced is remembered, however often fonts change, and goes back into dc at
    // the end. Measure has a context of its own and needs the font as well.
    if (!dc_font) dc_font = before;
    measure.Font(f);
  };
  if (k >= 5 && k <= 9) {
    DrawJunction(dc, target, m, r, *act, true);
  } else {
    const BYTE opts = m->showactnums;
    const bool numbered = (m->actnumconv != 2 && (((opts & kShowActNums) && k == 0 && !tree) ||
                                                  (tree && (t->dispflags & 1)))) ||
                          (o == 4 && (opts & kShowDataStoreNums)) ||
                          ((o == 5 || o == 6) && (opts & kShowExternalNums));
    if (!ident3 && k >= 2 && k <= 4) {
      use_font(label_font);
      referent_top = r.top + 4 + measure.H("123");
    }
    if (numbered) {
      std::string text;
      bool have_text = false;
      if (tree) {
        use_font(label_font);
        text = NodeNumber(m, t, static_cast<int>(box), a, e);
        have_text = true;
      } else if (o == 4) {
        use_font(box_font);
        const std::string n = DataStoreNumber(m, a);
        const int h = measure.H(n);
        TextLine(target, r.left + 3, r.top + ((r.bottom - r.top - h) >> 1), n);
        // The name is centred in what remains right of the number: left 100 and a number 20 wide
        // give x0 = 126.
        x0 = r.left + measure.W(n) + 6;
      } else if (k >= 2 && k <= 4) {
        use_font(label_font);
        if (ident3) {
          const int y = r.bottom - measure.H("123") - 6;
          Line(target, r.left, y, r.right - 2, y);
        } else {
          const std::string n = ExternalNumber(m, TextActivity(m, a));
          TextLine(target, r.left + 5, r.top + 4, n);
        }
      } else {
        use_font(label_font);
        // These box types get a strip along the bottom, split in the middle by a vertical line.
        if (o == 2 || o == 3) {
          const int hh = measure.H("H");
          Line(target, x0, r.bottom - hh - 6, r.right - 2, r.bottom - hh - 6);
          Line(target, (x0 + r.right) / 2, r.bottom - hh - 6, (x0 + r.right) / 2, r.bottom - 2);
          c = hh + 3;
        }
        text = BoxNumber(m, ww, entry, static_cast<int>(box), e, o);
        have_text = true;
      }
      if (have_text && !text.empty()) {
        const int h = measure.H(text);
        const int w = measure.W(text);
        const int y = o == 2 ? r.top + 3 : r.bottom - h - 3;
        const int x = ident3 ? r.left + 5 : r.right - w - 5;
        if (show_figures) TextLine(target, x, y, text);
        c = h + 3;
      }
    }
    if (m->showactcosts != 0 && activity_box && k == 0) {
      use_font(label_font);
      int ov = 0;
      const std::string fig = AbcFigure(m, a, nullptr, -1, -1, &ov);
      const int h = measure.H(fig.empty() ? std::string("H") : fig);
      const int w = measure.W(fig);
      if (c == 0) c = h;
      const int y = o < 2 ? r.bottom - h - 3 : r.top + 3;
      if (show_figures) {
        TextLine(target, x0 + 5, y, fig);
        if (ov) {
          // The override mark closes off the figure's corner. With x0 10, bottom 100 and a figure
          // 30 by 12, the line runs at y 82 to x 50, then down to 100.
          if (o < 2) {
            Line(target, x0, r.bottom - h - 6, x0 + 10 + w, r.bottom - h - 6);
            target->LineTo(x0 + 10 + w, r.bottom);
          } else {
            Line(target, x0, r.top + 6 + h, x0 + 10 + w, r.top + 6 + h);
            target->LineTo(x0 + 10 + w, r.top);
          }
        }
      }
    }
  }
  const bool named = !ident3 || activity_box || (k >= 2 && k <= 4);
  if (named) {
    if (k < 2 || k > 4) {
      const sActiv* shown = act;
      if (k == 1)
        if (const sActiv* ref = Activity(m, act->orig)) shown = ref;
      if (shown->name && *shown->name) {
        use_font(box_font);
        DrawNameLines(dc, target, measure, shown->name, x0, r, c, e, m->showactcosts);
      }
    } else {
      RECT tr =
          o == 4 ? RECT{x0 + 5, r.top + 5, r.right - 5, r.bottom - 3}
                 : RECT{r.left + 5, ident3 ? r.top + 1 : referent_top, r.right - 5, r.bottom - 3};
      DrawReferent(dc, m, a, box_font, tr, target);
    }
  }
  if (tree) m->showactcosts = saved_abc;
  // State 1 draws no feedback in draw_box_feedback, while state 8 has to survive the drawing.
  if (named && !tree && page->dabs[box].inuse != 8) page->dabs[box].inuse = 1;
  if (dc_font) SelectObject(dc, dc_font);
}
