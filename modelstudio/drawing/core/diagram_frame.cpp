/*
 * Draws the frame around the current diagram and produces the texts shown in it. draw_frame works
 * out the header and footer heights, scales the column positions into g_bxs and draws the
 * outlines; HeaderBlock, TitleBlock or draw_hdrftr_fields then fill the bands. The two blocks read
 * g_bxs, so they depend on that scaling having been done first. The page's top edge is y 0: the
 * header lies at negative y and the footer below the page height. Custom fields get their texts
 * from mk_frame_field_text, which shares the author and date rules with the header block.
 */
#include "modelstudio/drawing/core/diagram_frame.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/basicutil/status_strings.h"
#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "modelstudio/drawing/core/layer_calls.h"
#include "modelstudio/drawing/core/layer_parts.h"
#include "modelstudio/drawing/core/object_colours.h"
#include "modelstudio/drawing/core/page_ruler_drawing.h"
#include "modelstudio/drawing/core/squiggles.h"
#include "platform/core/wintime.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/text_output.h"
#include "procdata/core/workspace_diagram.h"
#include "procdata/geometry/drawat.h"

using pm::drawing::boxparts::Activity;
using pm::drawing::boxparts::LabelFont;
using pm::drawing::boxparts::ModelFont;
using pm::drawing::layers::DrawText;
using pm::drawing::layers::HeapText;
using pm::drawing::layers::MeasureRight;
using pm::drawing::layers::OwnedText;
using pm::drawing::layers::Text;

namespace {

const char* Str(const char* s) { return s ? s : ""; }
bool Empty(const char* s) { return !s || !*s; }

// A missing table or entry gives an empty text, but the index itself is not checked against the
// table's size; callers here use 0 to 17.
std::string Label(int i) {
  return gs_localstrs && gs_localstrs[i] ? gs_localstrs[i] : std::string();
}

HFONT UserFont(const sModel* m) { return ModelFont(m, m->bdu_fnt); }

// Accepts any index, so the -1 that ParentOf returns for no parent simply gives null. A free slot
// is still returned, and callers that care test inuse themselves.
sDiagr* DiagramAt(sModel* m, int i) {
  if (!m || !m->dgrs || i < 0 || i >= m->dgrslots) return nullptr;
  return &m->dgrs[i];
}

// The parent diagram of the frame (none for organization charts).
int ParentOf(sModel* m, const sDiagr& d) {
  // A node tree has no use for its parent field here: its parent is the diagram that get_actid_dgr
  // finds for its top activity.
  if (d.kind == kDiagNodeTree) {
    if (d.meth == kMethOrgChart) return -1;
    return pm::drawing::get_actid_dgr(d.actid, 0);
  }
  const sDiagr* p = DiagramAt(m, d.parent);
  return p && p->inuse ? d.parent : -1;
}

// The author shown in the header: the decomposed activity's author on a
// decomposition (or when the model has none), else the model's.
std::string AuthorText(sModel* m, const sDiagr& d) {
  const sActiv* a = Activity(m, d.actid);
  // A decomposition whose activity names no author falls through to the model's author, and a
  // missing one there becomes an empty text.
  if ((d.kind == kDiagDecomposition || Empty(m->author)) && a && !Empty(a->author))
    return a->author;
  return Str(m->author);
}

// Year 0 marks a date that was not set; month and day are not looked at.
bool Present(const uDate& u) { return u.year != 0; }

std::string DateText(const sModel* m, const uDate& u) {
  if (!Present(u)) return {};
  const short year = static_cast<short>(fix_year(u.year));
  OwnedText t(m->lngdate ? long_date_str(year, u.month, u.day)
                         : sht_date_str(year, u.month, u.day, 0));
  return t.str();
}

std::string CreationDate(const sModel* m, const sDiagr& d) {
  // The model's date stands in when the diagram has none, and the result is empty if neither is
  // set.
  return DateText(m, Present(d.created) ? d.created : m->created);
}

std::string RevisionDate(const sModel* m, const sDiagr& d) {
  // The first date that is set wins: the diagram's userrevised, its revised, then the same two of
  // the model. A node tree skips its own revised field and goes on to the model.
  if (Present(d.userrevised)) return DateText(m, d.userrevised);
  if (d.kind != kDiagNodeTree && Present(d.revised)) return DateText(m, d.revised);
  if (Present(m->userrevised)) return DateText(m, m->userrevised);
  return DateText(m, m->revised);
}

std::string Now(bool long_date, bool with_time) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  const short year = static_cast<short>(now.wYear);
  const BYTE month = static_cast<BYTE>(now.wMonth), day = static_cast<BYTE>(now.wDay);
  OwnedText date(long_date ? long_date_str(year, month, day) : sht_date_str(year, month, day, 0));
  std::string s = date.str();
  if (with_time) {
    // The time of the international settings, without seconds.
    const char* sep = g_intl.stime && *g_intl.stime ? g_intl.stime : ":";
    char b[64];
    // itlzero pads the hour only, so five past nine is 09:05 or 9:05; minutes have two digits
    // either way.
    const char* format = g_intl.itlzero ? "%02d%s%02d" : "%d%s%02d";
    if (g_intl.itime) {
      std::snprintf(b, sizeof b, format, now.wHour, sep, now.wMinute);
    } else {
      const bool pm = now.wHour >= 12;
      // The 12-hour clock has no hour 0: 00:07 becomes 12:07 with the morning suffix and 13:07
      // becomes 1:07 with the afternoon one.
      int h = pm ? now.wHour - 12 : now.wHour;
      if (h == 0) h = 12;
      std::snprintf(
          b, sizeof b, (std::string(format) + " %s").c_str(), h, sep, now.wMinute,
          pm ? (g_intl.s2359 ? g_intl.s2359 : "PM") : (g_intl.s1159 ? g_intl.s1159 : "AM"));
    }
    s += "  ";
    s += b;
  }
  return s;
}

// Turns an empty text into null, which draw_hdrftr_fields takes as a field to skip; otherwise the
// caller owns the new heap copy.
char* NonEmpty(const std::string& s) { return s.empty() ? nullptr : HeapText(s.c_str()); }

// The number of diagram P as the frame shows it under the context label.
char* ParentNumber(sModel* m, int parent) {
  // The index is used unchecked, so the caller must have validated it; HeaderBlock does so through
  // DiagramAt.
  const sDiagr& p = m->dgrs[parent];
  if (p.meth == kMethIdef3 || p.meth == kMethSwimLane) return mk_idef3_diagrno(m, parent);
  return mk_actno(0, p.kind, m->diaprefixflg, m->dianumconv + 1, 1, m->actprefix, p.dgrno);
}

void Line(DrawAt* t, int x1, int y1, int x2, int y2) {
  t->MoveToEx(x1, y1, nullptr);
  t->LineTo(x2, y2);
}

void HeaderBlock(HDC dc, DrawAt* t, sModel* m, sDiagr& d, int parent) {
  HFONT label_font = LabelFont(m);
  const int x3 = g_bxs[3], xr = g_xborder - 136;
  // The header is 88 high, and the lines at -22, -44 and -66 divide its middle part into four rows
  // of 22.
  for (const int x : {g_bxs[0], x3, x3 + 25, g_bxs[4], xr}) Line(t, x, 0, x, -88);
  for (const int y : {-22, -44, -66}) Line(t, x3, y, xr, y);
  Text(t, 5, -85, Label(0));
  std::string author = Label(1) + "  " + AuthorText(m, d);
  Text(t, g_bxs[0] + 5, -85, author);
  const std::string created = CreationDate(m, d), revised = RevisionDate(m, d);
  // The date columns are laid out from right to left: the widest date fixes xv, the wider of the
  // two labels then fixes xl. The 15 keeps a minimum width when neither date is set.
  int dw = 15;
  if (!created.empty()) dw = MeasureRight(dc, label_font, created, 20, t);
  if (!revised.empty()) dw = std::max(dw, MeasureRight(dc, label_font, revised, 20, t));
  const int xv = x3 - (dw + 5);
  const int lw = std::max(MeasureRight(dc, label_font, Label(3), 20, t),
                          MeasureRight(dc, label_font, Label(2), 20, t));
  const int xl = xv - (lw + 5);
  Text(t, xl, -85, Label(2));
  std::string project;
  {
    OwnedText p(CopyStringStripCRs(Str(m->project)));
    OwnedText n(CopyStringStripCRs(Str(m->name)));
    // The first non-empty text is taken: project, model name, then the fixed label 17.
    project = !p.empty() ? p.str() : !n.empty() ? n.str() : Label(17);
  }
  Text(t, xl, -65, Label(3));
  RECT pr{g_bxs[0] + 5, -65, g_bxs[2] - 5, -20};
  DrawText(dc, label_font, Label(4) + "  " + project, &pr, 0, 0, t);
  Text(t, xv, -85, created);
  Text(t, xv, -65, revised);
  Text(t, g_bxs[0] + 5, -19, Label(5));
  const int ys[4] = {-85, -63, -41, -19};
  for (int i = 0; i < 4; ++i) Text(t, x3 + 30, ys[i], Label(6 + i));
  Text(t, g_bxs[4] + 5, -85, Label(10));
  RECT dr{g_xborder - 177, -85, g_xborder - 141, -63};
  DrawText(dc, label_font, Label(11), &dr, 2, 0, t);
  const bool lanes_or_org = d.meth == kMethSwimLane || d.meth == kMethOrgChart;
  if (!lanes_or_org) Text(t, g_xborder - 131, -85, Label(12));
  const sDiagr* P = DiagramAt(m, parent);
  // The parent's number needs a parent slot in use, and swim lane and organization chart diagrams
  // leave it out.
  if (P && !lanes_or_org && P->inuse && (d.kind == kDiagDecomposition || d.kind == kDiagNodeTree)) {
    OwnedText no(ParentNumber(m, parent));
    Text(t, g_xborder - 131, -19, no.str());
  }
  // Status mark: only for one of the status texts object's own texts.
  {
    const char* status = pm::drawing::get_box_status(m, &d);
    int id = -1;
    // A text the status object does not count as its own leaves the rows unmarked. Each id fills
    // one row: id 2 gives y -44 to -22.
    if (status && pm::drawing::ClassifyStatus(status, id) == 1 && id >= 0 && id <= 3) {
      HBRUSH b = CreateSolidBrush(g_drtxtcolor);
      SelectObject(dc, b);
      t->Rectangle(x3, 22 * id - 88, x3 + 25, 22 * id - 66);
      // A brush must not be deleted while it is selected, so a stock brush replaces it first. The
      // null brush afterwards keeps later rectangles hollow.
      SelectObject(dc, GetStockObject(BLACK_BRUSH));
      DeleteObject(b);
      SelectObject(dc, GetStockObject(NULL_BRUSH));
    }
  }
  if (g_cww->visright > xr && P && P->inuse) {
    const sDiagr* PP = DiagramAt(m, P->parent);
    // Besides the context diagram, a node tree counts as top when its parent or grandparent is a
    // context diagram. Others show the miniature of the parent instead of the label.
    const bool top =
        d.kind == kDiagContext ||
        (d.kind == kDiagNodeTree && (P->kind == kDiagContext || (PP && PP->kind == kDiagContext)));
    if (top) {
      HFONT user = UserFont(m);
      if (user) SelectObject(dc, user);
      Text(t, g_xborder - 85, -58, Label(16));
      if (label_font) SelectObject(dc, label_font);
    } else {
      draw_parent_miniature(dc, t);
    }
  }
  if (!Empty(d.usedat)) {
    RECT ur{5, -72, g_bxs[0] - 5, 0};
    DrawText(dc, label_font, d.usedat, &ur, 0, 4, t);
  }
}

void TitleBlock(HDC dc, DrawAt* t, sModel* m, sDiagr& d, int parent, int B) {
  HFONT label_font = LabelFont(m);
  HFONT user = UserFont(m);
  const int yb = g_yborder;
  Line(t, g_bxs[1], B - 64, g_bxs[1], B - 1);
  Line(t, g_bxs[5], B - 64, g_bxs[5], B - 1);
  // These three points outline the small cell in the corner that takes the page number.
  t->MoveToEx(g_bxs[7], B - 1, nullptr);
  t->LineTo(g_bxs[7], yb + 68);
  t->LineTo(g_bxs[8] - 1, yb + 68);
  Text(t, 5, yb + 26, Label(13));
  Text(t, g_bxs[1] + 5, yb + 26, Label(14));
  Text(t, g_bxs[5] + 5, yb + 26, Label(15));
  if (user) SelectObject(dc, user);
  COLORREF title_colour = g_drtxtcolor;
  // With colours on, the title takes the text colour its activity has in the parent's window. That
  // needs the parent's workspace; without one the normal text colour stays.
  const sDiagr* P = DiagramAt(m, parent);
  if (g_colrflg && P && P->ww && d.actid >= 0)
    title_colour = xv_color(dc, get_act_text_colour(d.actid, P->ww), m->pal);
  SetTextColor(dc, title_colour);
  {
    OwnedText title(mk_dgr_name(&d));
    RECT tr{g_bxs[1] + 52, yb + 26, g_bxs[5] - 5, yb + 85};
    DrawText(dc, user, title.str(), &tr, 1, 0, t);
  }
  {
    pm::drawing::boxparts::Measure measure;
    measure.Font(user);
    // One line height in the user font moves the diagram number below its label.
    const int h = measure.H(Label(15));
    OwnedText no(mk_dgr_no(m, g_cww->dgrid));
    RECT nr{5, yb + 26 + h, g_bxs[1] - 8, yb + 385};
    DrawText(dc, user, no.str(), &nr, 1, 4, t);
  }
  // The title and the diagram number share the title colour; the texts after this use the normal
  // one.
  SetTextColor(dc, g_drtxtcolor);
  if (!Empty(d.cnumber)) {
    RECT cr{g_bxs[5] + 10, yb + 40, g_bxs[8] - 8, yb + 385};
    DrawText(dc, user, d.cnumber, &cr, 0, 4, t);
  }
  if (!Empty(d.pageno)) {
    if (label_font) SelectObject(dc, label_font);
    RECT pr{g_bxs[7] + 5, yb + 68, g_bxs[8] - 2, yb + 385};
    DrawText(dc, label_font, d.pageno, &pr, 1, 4, t);
  }
}

}  // namespace

namespace pm::drawing {
int ClassifyStatus(const char* text, int& id) {
  // Without a status object id is left untouched; HeaderBlock therefore starts it at -1 and checks
  // its range.
  if (!g_pStatusObject) return XVAbstractStatusString::kNoText;
  return g_pStatusObject->ClassifyStatus(text, id);
}
}  // namespace pm::drawing

char* mk_frame_field_text(sModel* m, sDiagr* d, int code) {
  if (!m || !d) return nullptr;
  switch (code) {
    case 1:
      return Empty(m->name) ? nullptr : HeapText(m->name);
    case 2:
      return Empty(m->project) ? nullptr : HeapText(m->project);
    case 3: {
      char* s = mk_dgr_name(d);
      // An empty name is freed here and farzfree's result is returned in its place, so the null
      // for empty texts rests on farzfree returning null.
      return s && !*s ? static_cast<char*>(farzfree(s)) : s;
    }
    case 4: {
      char* s = mk_page_no(d);
      return s && !*s ? static_cast<char*>(farzfree(s)) : s;
    }
    case 5:
      return Empty(d->cnumber) ? nullptr : HeapText(d->cnumber);
    case 6:
      return Empty(d->pageno) ? nullptr : HeapText(d->pageno);
    case 7:
      // Codes 7 to 9 give the current moment: short date, short date with time, and long date.
      return NonEmpty(Now(false, false));
    case 8:
      return NonEmpty(Now(false, true));
    case 9:
      return NonEmpty(Now(true, false));
    case 10:
      return NonEmpty(AuthorText(m, *d));
    case 11:
      return Empty(m->initials) ? nullptr : HeapText(m->initials);
    case 12:
      return NonEmpty(CreationDate(m, *d));
    case 13:
      return NonEmpty(RevisionDate(m, *d));
    case 14: {
      const char* s = pm::drawing::get_box_status(m, d);
      return Empty(s) ? nullptr : HeapText(s);
    }
    case 15:
      return Empty(m->status) ? nullptr : HeapText(m->status);
    default:
      return nullptr;
  }
}

// Draws three neighbouring fields, with first as the index of the leftmost one's code. A band
// without texts stays unchanged.
void draw_hdrftr_fields(DrawAt* target, sModel* m, sDiagr* d, RECT* band, int, int first) {
  if (!target || !m || !d || !band) return;
  HDC dc = target->GetDC();
  HFONT font = LabelFont(m);
  const int measuring = first == 0 ? 4 : 0;
  const sPage* page = d->page;
  bool measured = false;
  for (int i = first; i < first + 3; ++i) {
    const int own = page ? page->hdrfoot[i] : 0;
    // A page code of 0 defers to the model's code for the same field.
    const int code = own ? own : m->hdrfoot[i];
    OwnedText text(mk_frame_field_text(m, d, code));
    if (!text.get()) continue;
    if (!measured) {
      measured = true;
      const LONG left = band->left, right = band->right, bottom = band->bottom;
      RECT r = *band;
      DrawText(dc, font, text.str(), &r, measuring, 1, target);
      // The first field with text sets the band's top for the others too, keeping the bottom
      // fixed: bottom -1 and a text 14 high give top -15.
      band->top = bottom - (r.bottom - r.top);
      band->left = left;
      band->right = right;
    }
    RECT r = *band;
    DrawText(dc, font, text.str(), &r, i - first, 0, target);
  }
}

void draw_frame(HDC dc, int, DrawAt* t) {
  _sCww* ww = g_cww;
  if (!ww || !ww->page || !ww->model || !t) return;
  sModel* m = ww->model;
  sPage* p = ww->page;
  sDiagr* D = ::WorkspaceDiagram(ww);
  if (!D) return;
  const int parent = ParentOf(m, *D);
  // Printing with no border bits set leaves out the whole frame, the sheet outline and ruler
  // included.
  if (g_prborder == 0 && g_printing) return;
  const bool header_bit = (g_prborder & 1) != 0, footer_bit = (g_prborder & 2) != 0;
  const int hk = p->idefkit, fk = p->ideftitle;
  // Height is reserved when the band's bit is set and its kind is 1 (full block) or 2 (one line of
  // fields). A page 700 high with the title block ends at B = 764.
  const int hh = !header_bit ? 0 : hk == 1 ? 88 : hk == 2 ? 22 : 0;
  const int fh = !footer_bit ? 0 : fk == 1 ? 64 : fk == 2 ? 22 : 0;
  const int W = p->aawdt, H = p->aahgt, B = H + fh;
  SetTextColor(dc, g_drtxtcolor);
  HPEN pen = CreatePen(PS_SOLID, 1, g_drtxtcolor);
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
  const pm::drawing::DrawingSettings* settings = pm::drawing::CurrentDrawingSettings();
  const bool print_sheet = settings && settings->GetPrintSheet();
  if (!g_printing || print_sheet) {
    // The sheet is expressed in page coordinates, whose origin lies at skoffx, skoffy on the
    // sheet: offset 20 and width 1100 give x -20 to 1080.
    const int l = -p->skoffx, tp = -p->skoffy, r = p->skwdt - p->skoffx, b = p->skhgt - p->skoffy;
    t->Rectangle(l, tp, r, b);
    // A negative kind is shown by crossing out the sheet.
    if (D->kind < 0) {
      Line(t, l, tp, r, b);
      Line(t, l, b, r, tp);
    }
  }
  HFONT label_font = LabelFont(m);
  if (label_font) SelectObject(dc, label_font);
  // Column positions are defined for a page 1040 wide: position 800 on a page 520 wide becomes
  // 400. The product is formed in 64 bits so that it cannot overflow an int.
  for (int i = 0; i < 9; ++i)
    g_bxs[i] = static_cast<int>(static_cast<long long>(g_bx[i]) * W / 1040);
  t->Rectangle(0, -hh, W, B);
  if (header_bit && hk != 0) {
    Line(t, 0, 0, W - 1, 0);
    if (hk == 2) {
      RECT band{2, 1 - hh, W - 3, -1};
      draw_hdrftr_fields(t, m, D, &band, 0, 0);
    }
  }
  if (p->ruler) draw_page_ruler(dc, t, p);
  if (fk != 0 && footer_bit) {
    Line(t, 0, H, W - 1, H);
    if (fk == 2) {
      RECT band{2, H + 2, W - 3, B - 1};
      draw_hdrftr_fields(t, m, D, &band, 0, 3);
    }
  }
  // The blocks are skipped when the visible area does not reach them, which saves their text
  // measuring on partial repaints.
  if (hk == 1 && header_bit && ww->vistop < 0 && ww->visbottom > -89)
    HeaderBlock(dc, t, m, *D, parent);
  if (fk == 1 && footer_bit && ww->visbottom > B - 67 && ww->vistop < g_yborder + 117)
    TitleBlock(dc, t, m, *D, parent, B);
  // The pen has to leave dc before it can be deleted.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}
