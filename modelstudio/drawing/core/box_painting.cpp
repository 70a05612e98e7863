/*
 * Paints the boxes of the current diagram window in slot order, passing over unused ones and those
 * left or right of the visible strip. paint_boxes prepares what the boxes share, such as the label
 * font, its height and the cost index, and PaintBox then draws one box at a time. A box is drawn
 * either in the standard look of its diagram method or as a shape or bitmap with chosen texts;
 * numbers and cost figures follow, and for the standard look the name comes last, because it needs
 * to know the room they took. The font in the DC and the one in the shared Measure have to change
 * together, or texts are placed by the wrong sizes.
 */
#include "modelstudio/drawing/core/box_painting.h"

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/drawing/core/box_drawing.h"
#include "modelstudio/drawing/core/box_shapes.h"
#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/drawable_range.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "modelstudio/drawing/core/edit_feedback.h"
#include "modelstudio/drawing/core/object_colours.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/activity_list.h"
#include "procdata/core/globals.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/workspace_diagram.h"
#include "procdata/geometry/drawat.h"

using namespace pm::drawing::boxparts;

namespace {

// Without a settings object the option counts as on.
bool Setting(BOOL (pm::drawing::DrawingSettings::*get)() const) {
  const pm::drawing::DrawingSettings* s = pm::drawing::CurrentDrawingSettings();
  return s ? (s->*get)() != FALSE : true;
}

void Stock(HDC dc, int index) { SelectObject(dc, GetStockObject(index)); }

void DrawText(HDC dc, HFONT font, const std::string& text, RECT* rect, int align, int mode,
              DrawAt* t) {
  // lay_text is given a writable, terminated copy, so the caller's string can be used again for
  // the second pass.
  std::vector<char> buf(text.begin(), text.end());
  buf.push_back('\0');
  pm::drawing::lay_text(dc, font, buf.data(), static_cast<int>(text.size()), rect, align, mode, t);
}

// Everything one paint shares.
struct Paint {
  HDC dc;
  DrawAt* t;
  _sCww* ww;
  sModel* m;
  sDiagr* entry;
  sPage* page;
  // One object serves the whole paint and remembers its last font, so set the font again before
  // measuring.
  Measure& measure;
  // Height of a line in the label font, used for the strips that hold numbers and figures.
  int hL;
  HFONT label;
  // Null unless cost figures are switched on for the model and the page has activity boxes.
  CActidToDgridIdx* index;
};

// Leaves stock pen and brush selected, so the next box starts from a hollow brush and no deleted
// object stays in the DC.
void PaintBox(Paint& p, int i, BYTE model_style) {
  HDC dc = p.dc;
  DrawAt* t = p.t;
  sModel* m = p.m;
  sDab& d = p.page->dabs[i];
  const int L = d.rect[0], T = d.rect[1], R = d.rect[2], B = d.rect[3];
  const RECT r{L, T, R, B};
  const int meth = p.entry->meth;
  const bool activity_box = i < p.page->ndabs;
  // The style is settled in three steps: the model's flags, the page's if the model defers, and
  // the box's own if the flags chosen so far defer again.
  BYTE s = (model_style & kStyleDefer) ? d.drawstyle : model_style;
  // A box without a bitmap or shape loses that bit here, before the test for the standard look.
  if (d.bmp < 0) s &= static_cast<BYTE>(~kStyleBitmap);
  if (d.shape < 0) s &= static_cast<BYTE>(~kStyleShape);
  const sActiv* box_act = Activity(m, d.actid);
  const int k = box_act ? box_act->kind : -1;
  // Texts and boxtype come from this activity, while k keeps the kind of the box's own one; the
  // two may differ.
  const int ta = TextActivity(m, d.actid);
  const sActiv* a = Activity(m, ta);
  const BYTE o = a ? a->boxtype : 0;
  // draw_dab sets 12 for a moment to make the box vanish. Leaving here, before the shadow and
  // before any GDI object exists, draws nothing and leaks nothing.
  if (d.inuse == 12) return;
  SetBkMode(dc, TRANSPARENT);
  draw_dab_shadow(dc, i, t);

  HBRUSH fill = nullptr;
  HPEN pen = nullptr;
  BYTE line = kNoColour;
  COLORREF marker = g_drtxtcolor;
  if (!g_colrflg) {
    pen = CreatePen(PS_SOLID, g_pnorwdt, g_drtxtcolor);
    SetBkColor(dc, g_drbkcolor);
  } else {
    const BYTE f = get_box_fill_colour(i, p.ww);
    line = get_box_line_colour(i, p.ww);
    if (f < m->npal) {
      fill = CreateSolidBrush(xv_color(dc, f, m->pal));
      SelectObject(dc, fill);
    }
    SetBkColor(dc, f == kNoColour ? g_drbkcolor : xv_color(dc, f, m->pal));
    if (line != kNoColour) marker = xv_color(dc, line, m->pal);
    pen = CreatePen(PS_SOLID, g_pnorwdt, marker);
    SetTextColor(dc, marker);
  }
  SelectObject(dc, pen);

  // Three values carry the layout to the name at the end: x0 is its left edge, c the height taken
  // by number or figure, and referent_top the first line of a referent's text.
  int x0 = L;
  int c = 0;
  int referent_top = T + 1;
  const bool ident3 = meth == kMethIdef3 || meth == kMethSwimLane;
  const bool standard = (s & 3) == 0;
  // Besides freeing the brush, this puts a hollow one in the DC, so later outlines don't cover
  // what is already drawn. A second call does nothing.
  auto drop_fill = [&] {
    if (fill) {
      Stock(dc, NULL_BRUSH);
      DeleteObject(fill);
      fill = nullptr;
    }
  };
  if (standard) {
    SetBkColor(dc, g_drbkcolor);
    SetBkMode(dc, TRANSPARENT);
    if (meth == kMethDfd) {
      if (activity_box) {
        t->RoundRect(L, T, R, B, 20, 20);
      } else if (o == 4) {
        Stock(dc, NULL_PEN);
        t->Rectangle(L, T, R, B);
        SelectObject(dc, pen);
        SelectFont(dc, ModelFont(m, d.fnt));
        p.measure.Font(ModelFont(m, d.fnt));
        const bool on = (m->showactnums & kShowDataStoreNums) != 0;
        const std::string n = on ? DataStoreNumber(m, d.actid) : std::string("  ");
        // The number column is as wide as its text plus 4, or 10 when numbers are off. A number 14
        // wide puts the divider at L + 18 and the name's edge x0 at L + 20.
        const int cw = on ? p.measure.W(n) + 4 : 10;
        x0 = L + 2 + cw;
        if (on) TextLine(t, L + 2, T + ((B - T - p.measure.H(n)) >> 1), n);
        Line(t, L + cw, T, L + cw, B);
        t->MoveToEx(R, T, nullptr);
        t->LineTo(L, T);
        t->LineTo(L, B);
        t->LineTo(R, B);
      } else {
        Stock(dc, NULL_PEN);
        t->Rectangle(L, T, R, B);
        SelectObject(dc, pen);
        SelectFont(dc, p.label);
        p.measure.Font(p.label);
        const std::string n = ExternalNumber(m, ta);
        // Room for the number is kept even when it isn't shown, so referent text starts at the
        // same height either way.
        referent_top = T + p.measure.H(n) + 4;
        if (m->showactnums & kShowExternalNums) TextLine(t, L + 5, T + 4, n);
        const int w = g_pnorwdt / 2 > 1 ? g_pnorwdt / 2 : 1;
        t->MoveToEx(R, T, nullptr);
        t->LineTo(L, T);
        t->LineTo(L, B);
        t->LineTo(R, B);
        t->LineTo(R, T);
        t->MoveToEx(R, T + w, nullptr);
        t->LineTo(L + w, T + w);
        t->LineTo(L + w, B);
        t->MoveToEx(R, T + 2 * w, nullptr);
        t->LineTo(L + 2 * w, T + 2 * w);
        t->LineTo(L + 2 * w, B);
      }
    } else if (meth != kMethOrgChart) {
      t->Rectangle(L, T, R, B);
      if (ident3) {
        if (activity_box) {
          // The bottom band of an activity box is split in the middle, and c keeps the name above
          // it.
          Line(t, L, B - p.hL - 6, R - 2, B - p.hL - 6);
          Line(t, (L + R) / 2, B - p.hL - 6, (L + R) / 2, B - 2);
          c = p.hL + 3;
        } else if (k >= 2 && k <= 4) {
          if (g_colrflg) SetTextColor(dc, marker);
          SelectFont(dc, p.label);
          p.measure.Font(p.label);
          const int h = p.measure.H("123");
          Line(t, L, B - h - 6, R - 2, B - h - 6);
        } else if (box_act && k >= 5 && k <= 9) {
          DrawJunction(dc, t, m, r, *box_act, true);
        }
      }
    }
    drop_fill();
    if (meth <= kMethIdef3 && activity_box && box_act && get_dgr_of_actid(d.actid) < 0) {
      const bool on =
          g_printing ? Setting(&pm::drawing::DrawingSettings::GetPrintPing) : m->ping == 1;
      if (on) Line(t, L, T + 10, L + 10, T);
    }
    const bool marker_on = g_printing ? Setting(&pm::drawing::DrawingSettings::GetPrintUDPMarker)
                                      : Setting(&pm::drawing::DrawingSettings::GetShowUDPMarker);
    if (marker_on && a && a->udis && a->nudis)
      draw_udp_marker(t, &d, marker, 1, activity_box ? meth : 0);
    select_text_pen(dc);
    DeleteObject(pen);
    // Cleared so that the cleanup at the end doesn't delete it twice.
    pen = nullptr;
  } else {
    // Strips are kept free above and below the picture for number and cost figure. With hL = 12,
    // boxtype 3 showing both loses 12 at the bottom for the number and 12 at the top for the
    // figure.
    int top = 0, bottom = 0;
    if (s & kStyleNumber) {
      if (o == 2 || o == 5)
        top = p.hL;
      else if (o != 6)
        bottom = p.hL;
    }
    if (s & kStyleAbc) {
      if (o == 0 || o == 1)
        bottom = p.hL;
      else if (o == 2 || o == 3)
        top = p.hL;
    }
    // Here the model prescribes one shape per boxtype, and the box's own shape is used only when
    // it doesn't.
    if ((m->pgflags & 6) == 2 && o < 12)
      draw_box_shape(t, m->dgrcnt_a[o], r, 0);
    else if (s & kStyleShape)
      draw_box_shape(t, d.shape, r, 0);
    RECT work{L, T + top, R, B - bottom};
    const HFONT box_font = ModelFont(m, d.fnt);
    if (s & kStyleBitmap) {
      // With a name to show, the bitmap gets only the height of rval text lines. A line height of
      // 13 and rval 2 give 32 units.
      if (s & kStyleName) {
        p.measure.Font(box_font);
        const int h = p.measure.H("Hg");
        // The page's line spacing is the file's: held inside the drawable range.
        work.bottom = pm::drawing::ClampedToDrawable(work.top + (h + 3) * p.page->rval);
      }
      t->DrawRoleDictDIB(d.bmp, &work, 0, d.bmpjust);
      // In this placement the name starts where the bitmap's area ends.
      if (d.bmpjust == 1) work.top = work.bottom;
    }
    // In colour the text brings its own background, so it stays legible over the shape or bitmap.
    if (g_colrflg) SetBkMode(dc, OPAQUE);
    if (s & kStyleName) {
      std::string text;
      if (k == 2 || k == 3)
        text = ReferentText(m, d.actid);
      else if (a && a->name)
        text = a->name;
      // A junction without a name shows its number in the same place.
      if (text.empty() && box_act && k >= 5 && k <= 9) text = JunctionNumber(*box_act);
      if (!text.empty()) {
        RECT mr{L, work.top, R, work.bottom};
        // The first pass only measures and the second draws, moved down by half the space left.
        // Text measured from 20 to 60 in a box ending at 100 leaves 40, so it is drawn from 40.
        DrawText(dc, box_font, text, &mr, 1, 1, t);
        const int dd = B - mr.bottom;
        RECT dr{L, work.top, R, work.bottom};
        if (dd > 0) dr.top += dd >> 1;
        DrawText(dc, box_font, text, &dr, 1, 0, t);
      }
    }
    drop_fill();
    Stock(dc, BLACK_PEN);
    DeleteObject(pen);
    pen = nullptr;
    SelectFont(dc, p.label);
    p.measure.Font(p.label);
    if (s & kStyleNumber) {
      if (o == 4) {
        if (m->showactnums & kShowDataStoreNums)
          TextLine(t, L + 2, B - p.hL - 2, DataStoreNumber(m, d.actid));
      } else if (o == 5) {
        if (m->showactnums & kShowExternalNums) TextLine(t, L + 2, T + 2, ExternalNumber(m, ta));
      } else if (o >= 7 && o <= 11 && box_act) {
        // Junction numbers are drawn without a background, and the opaque mode is then restored
        // for the texts that follow.
        SetBkMode(dc, TRANSPARENT);
        const std::string jn = JunctionNumber(*box_act);
        if (ShowJunctionNumbers()) TextLine(t, R - p.measure.W(jn) - 2, B - p.hL - 2, jn);
        if (g_colrflg) SetBkMode(dc, OPAQUE);
      }
    }
  }

  if (g_colrflg) SetTextColor(dc, marker);
  if (activity_box) {
    if (g_colrflg && !standard) SetBkMode(dc, OPAQUE);
    SelectFont(dc, p.label);
    p.measure.Font(p.label);
    // Only kind 0 gets an activity number, and a shape or bitmap shows it only if its style asks
    // for it.
    if (m->actnumconv != 2 && (m->showactnums & kShowActNums) && k == 0 &&
        (standard || (s & kStyleNumber))) {
      const BYTE kind_for_index = meth == kMethIdef0 ? 0 : 2;
      const std::string text = BoxNumber(m, p.ww, p.entry, i, meth, kind_for_index);
      if (!text.empty()) {
        const int h = p.measure.H(text);
        const int w = p.measure.W(text);
        // With R = 200, B = 100 and a text of 12 by 10, the number outside IDEF3, swim lane and
        // DFD diagrams lands at (183, 87), and c becomes 13.
        TextLine(t, ident3 ? L + 5 : R - w - 5, meth == kMethDfd ? T + 3 : B - h - 3, text);
        c = h + 3;
      }
    }
    if ((m->showactcosts == 1 && k == 0 && standard) || (!standard && (s & kStyleAbc))) {
      int ov = 0;
      const std::string fig = AbcFigure(m, d.actid, p.index, m->freqdps, m->durdps, &ov);
      // An empty figure still needs a line height, so a sample letter is measured in its place.
      const int h = p.measure.H(fig.empty() ? std::string("H") : fig);
      const int w = p.measure.W(fig);
      // A number on the same line has already reserved the height.
      if (c == 0) c = h + 3;
      TextLine(t, L + 5, meth == kMethIdef0 ? B - h - 3 : T + 3, fig);
      // Two lines fence off a cost that was overridden: one along the figure's inner side, the
      // other from its end to the box edge.
      if (a && (a->inuse & kActInuseOverrideCosts)) {
        const COLORREF oc = g_colrflg && line != kNoColour ? marker : g_drtxtcolor;
        HPEN mark = CreatePen(PS_SOLID, 0, oc);
        SelectObject(dc, mark);
        if (meth == kMethIdef0) {
          Line(t, L, B - h - 6, L + 10 + w, B - h - 6);
          t->LineTo(L + 10 + w, B);
        } else {
          Line(t, L, T + h + 6, L + 10 + w, T + h + 6);
          t->LineTo(L + 10 + w, T);
        }
        Stock(dc, BLACK_PEN);
        DeleteObject(mark);
      }
    }
  }
  // Junctions on IDEF3 and swim lane diagrams are left out, since DrawJunction has already drawn
  // them. Shapes and bitmaps have their name by now.
  if (standard && d.actid >= 0 && a && (!ident3 || activity_box || (k >= 2 && k <= 4))) {
    const HFONT box_font = ModelFont(m, d.fnt);
    if (k < 2 || k > 4) {
      const sActiv* shown = a;
      // Kind 1 shows the name of the activity it refers to, and its own text activity's name if
      // there is none.
      if (k == 1)
        if (const sActiv* ref = Activity(m, a->orig)) shown = ref;
      SelectFont(dc, box_font);
      p.measure.Font(box_font);
      DrawNameLines(dc, t, p.measure, shown->name, x0, r, c, meth, m->showactcosts);
    } else {
      const std::string text = ReferentText(m, d.actid);
      if (!text.empty()) {
        // A data store centres the text vertically, right of its number column, by the same
        // measure and draw passes. From T = 0 to B = 60 a text 20 high starts at 20.
        if (o == 4) {
          RECT mr{x0 + 5, T, R, B - 3};
          DrawText(dc, box_font, text, &mr, 1, 1, t);
          const int hgt = mr.bottom - mr.top;
          RECT dr{x0 + 5, T + ((B - T - hgt) >> 1), R, B - 3};
          DrawText(dc, box_font, text, &dr, 1, 0, t);
        } else {
          // Other methods have not set referent_top, so one label line is reserved here.
          if (!ident3 && meth != kMethDfd) {
            SelectFont(dc, p.label);
            p.measure.Font(p.label);
            referent_top = T + p.measure.H("123") + 4;
          }
          RECT tr{L + 5, ident3 ? T + 1 : referent_top, R - 5, B - 3};
          DrawText(dc, box_font, text, &tr, 1, 0, t);
        }
      }
    }
  }
  // The selection mark has the same inset as the one draw_dab draws in modes 7 and 8, so it
  // survives a repaint. It never goes to paper.
  if (d.inuse == 8 && !g_printing) {
    const int block = m->hiblock;
    if (block) {
      set_feedback_pen(dc, 0, 1);
    } else {
      Stock(dc, NULL_BRUSH);
      if (gh_dotpen) SelectObject(dc, gh_dotpen);
      SetROP2(dc, R2_COPYPEN);
    }
    t->Rectangle(L + 10, T + 10, R - 10, B - 10);
    set_feedback_pen(dc, 1, block);
  }
  Stock(dc, BLACK_PEN);
  Stock(dc, NULL_BRUSH);
  if (fill) DeleteObject(fill);
  if (pen) DeleteObject(pen);
}

}  // namespace

// Does nothing without a DC, target, model or box table. The integer argument is not used.
void paint_boxes(HDC dc, int, DrawAt* target) {
  _sCww* ww = g_cww;
  sDiagr* entry = ::WorkspaceDiagram(ww);
  sModel* m = ww ? ww->model : nullptr;
  sPage* page = ww ? ww->page : nullptr;
  if (!dc || !target || !m || !entry || !page || !page->dabs) return;
  Measure measure;
  const HFONT label = LabelFont(m);
  measure.Font(label);
  const int hL = measure.H("Hg");
  // Only the first deferral is settled here; a deferring page leaves the choice to PaintBox.
  const BYTE model_style = (m->pgflags & kStyleDefer) ? page->pgflags : m->pgflags;
  // Boxes without a fill colour depend on this hollow brush, and the old one is kept for the end.
  HGDIOBJ brush_before = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  HGDIOBJ font_before = SelectFont(dc, label);
  std::unique_ptr<CActidToDgridIdx> index;
  // Built once per paint rather than per box, and only when the figures need it.
  if (page->ndabs > 0 && m->showactcosts == 1) index = std::make_unique<CActidToDgridIdx>(m);
  Paint p{dc, target, ww, m, entry, page, measure, hL, label, index.get()};
  for (int i = 0; i < page->dabslots; ++i) {
    const sDab& d = page->dabs[i];
    // The test is horizontal only; boxes above or below the visible part are still painted.
    if (d.inuse == 0 || d.rect[2] < ww->visleft || d.rect[0] > ww->visright) continue;
    PaintBox(p, i, model_style);
  }
  if (g_colrflg) SetTextColor(dc, g_drtxtcolor);
  SetBkMode(dc, TRANSPARENT);
  if (font_before) SelectObject(dc, font_before);
  if (brush_before) SelectObject(dc, brush_before);
}
