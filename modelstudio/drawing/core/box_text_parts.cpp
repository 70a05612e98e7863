/*
 * Builds the number, figure and name texts of diagram boxes and draws junction marks and name
 * lines. The text functions find their activity through Activity, which turns a bad index or a
 * free slot into null, and copy heap strings through Take. The drawing functions work out
 * positions from font sizes and send the output to the DrawAt through Line and TextLine.
 */
#include "modelstudio/drawing/core/box_text_parts.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "modelstudio/drawing/core/display_numbers.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/data_usage.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/drawat.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::drawing::boxparts {
namespace {

// A heap text taken over (and freed).
std::string Take(char* text) {
  // The text is copied before it is freed; the caller's pointer is dead afterwards. Null gives an
  // empty string.
  std::string s = text ? text : "";
  farzfree(text);
  return s;
}

std::string Numbered(const sModel* m, int actid, BYTE prefix_bit,
                     pm::uiresources::StringId prefix_msg) {
  const sActiv* a = Activity(m, actid);
  if (!a) return "  ";
  // A box that refers to another activity shows that activity's number, following orig one step
  // only. If orig names no live activity, the box's own number stands.
  if (const sActiv* r = Activity(m, a->orig)) a = r;
  if (a->num == -1) return "  ";
  std::string s = (m->showactnums & prefix_bit) ? MsgText(prefix_msg) : std::string();
  return s + std::to_string(a->num);
}

}  // namespace

Measure::Measure() : dc_(pm::procdata::GetFrameDC()) {}
Measure::~Measure() {
  // The font found at the start goes back before the context is released. Font keeps just the
  // first one it replaced, since later calls replace fonts that it selected itself.
  if (dc_ && first_) SelectObject(dc_, first_);
  if (dc_) pm::procdata::ReleaseFrameDC(dc_);
}
void Measure::Font(HFONT font) {
  if (!dc_ || !font) return;
  HGDIOBJ before = SelectObject(dc_, font);
  if (!first_) first_ = before;
}
int Measure::H(const std::string& text) const {
  SIZE s{};
  if (dc_) GetTextExtentPoint32(dc_, text.c_str(), static_cast<int>(text.size()), &s);
  return s.cy;
}
int Measure::W(const std::string& text) const {
  SIZE s{};
  if (dc_) GetTextExtentPoint32(dc_, text.c_str(), static_cast<int>(text.size()), &s);
  return s.cx;
}

const sActiv* Activity(const sModel* m, int index) {
  if (!m || !m->acts || index < 0 || index >= m->actslots || !m->acts[index].inuse) return nullptr;
  return &m->acts[index];
}

HFONT ModelFont(const sModel* m, int index) {
  if (!m || !m->fonts || index < 0 || index >= m->fontslots || !m->fonts[index].inuse)
    return nullptr;
  return m->fonts[index].font;
}

HGDIOBJ SelectFont(HDC dc, HFONT font) { return dc && font ? SelectObject(dc, font) : nullptr; }

HFONT LabelFont(const sModel* m) { return m ? ModelFont(m, m->bds_fnt) : nullptr; }

int TextActivity(const sModel* m, int actid) {
  const sActiv* a = Activity(m, actid);
  // Kinds 2 to 4 take their text from the activity in orig, provided it is live; other kinds, and
  // a broken orig, keep actid.
  if (a && a->kind >= 2 && a->kind <= 4 && Activity(m, a->orig)) return a->orig;
  return actid;
}

std::string DataStoreNumber(const sModel* m, int actid) {
  return Numbered(m, actid, kDataStorePrefix, kStrD2);
}
std::string ExternalNumber(const sModel* m, int actid) {
  return Numbered(m, actid, kExternalPrefix, kStrE);
}

std::string JunctionNumber(const sActiv& a) { return MsgText(kStrJ) + std::to_string(a.num); }

const char* JunctionGlyph(int kind) {
  if (kind == 5 || kind == 6) return "&";
  if (kind == 7 || kind == 8) return "O";
  return "X";
}

int ConventionValue(const sModel* m) {
  // Convention 1 is split further by dianumconv: with dianumconv 2 the result is 3. Other values
  // pass through unchanged.
  return m->actnumconv == 1 ? m->dianumconv + 1 : m->actnumconv;
}

std::string BoxNumber(sModel* m, const _sCww* ww, const sDiagr* entry, int box, int layout,
                      BYTE object_kind) {
  if (!m || !ww || !entry || !ww->page || !ww->page->dabs || box < 0 || box >= ww->page->dabslots)
    return {};
  if (layout == kMethIdef3 || layout == kMethSwimLane)
    return Take(mk_idef3_actno(m, box, ww->dgrid));
  const sDab& d = ww->page->dabs[box];
  const bool persistent = (m->mflags & kModelRenumberActs) != 0;
  // Without persistent numbers, an object kind below 2 is numbered by its slot in the page's box
  // array; otherwise the number stored in the box is used.
  const int q = !persistent && object_kind < 2 ? box : d.boxnum;
  int kind = entry->kind;
  if (entry->kind == kDiagContext && entry->sub && ww->page->ndabs > 1) kind = kDiagDecomposition;
  const BYTE prefix = entry->sub ? 0 : m->diaprefixflg;
  return Take(mk_actno(q, kind, prefix, ConventionValue(m), 0, m->actprefix, entry->dgrno));
}

std::string AbcFigure(sModel* m, int actid, CActidToDgridIdx* index, int freq_decimals,
                      int dur_decimals, int* override_flag) {
  const sActiv* a = Activity(m, actid);
  // The flag is written before the early return, so the caller gets 0 for a missing activity.
  if (override_flag) *override_flag = a && (a->inuse & kActInuseOverrideCosts) ? 1 : 0;
  if (!a) return {};
  char buf[64];
  switch (m->llcorner) {
    case 0: {
      int ov = 0;
      const double cost = activity_cost(m, actid, &ov, index);
      // The first byte of the record is a placement code and the symbol starts at the second. For
      // a symbol kr and the number 5, code 1 gives "kr5", 3 gives "kr 5", 4 gives "5 kr" and the
      // rest "5kr".
      const char* rec = m->currency;
      const std::string symbol = rec && rec[0] != '\0' ? std::string(rec + 1) : std::string();
      if (symbol.empty()) {
        // Halves round away from zero ("%.0f" of the C library would round
        // them to even: 1234.5 must show as 1235).
        std::snprintf(buf, sizeof buf, "%.0f", std::round(cost));
        return buf;
      }
      // The decimals sit in the upper four bits of costdps: 0x20 gives 2.
      const std::string n = Take(double_to_str(static_cast<BYTE>(m->costdps >> 4), 0, cost));
      switch (static_cast<BYTE>(rec[0])) {
        case 1:
          return symbol + n;
        case 3:
          return symbol + " " + n;
        case 4:
          return n + " " + symbol;
        default:
          return n + symbol;
      }
    }
    case 1:
      if (freq_decimals < 0) {
        std::snprintf(buf, sizeof buf, "%.2lf", a->aval1);
        return buf;
      }
      return Take(double_to_str(static_cast<BYTE>(freq_decimals), 0, a->aval1));
    case 2: {
      const double d = activity_duration(m, actid, index);
      if (dur_decimals < 0) {
        std::snprintf(buf, sizeof buf, "%.2lf", d);
        return buf;
      }
      return Take(double_to_str(static_cast<BYTE>(dur_decimals), 0, d));
    }
    default:
      return {};
  }
}

bool ShowJunctionNumbers() {
  const pm::drawing::DrawingSettings* s = pm::drawing::CurrentDrawingSettings();
  return s ? s->GetShowJunctionNumbers() != FALSE : true;
}

void TextLine(DrawAt* target, int x, int y, const std::string& text) {
  if (target && !text.empty()) target->TextOutA(x, y, text.c_str(), static_cast<int>(text.size()));
}

void Line(DrawAt* target, int x1, int y1, int x2, int y2) {
  if (!target) return;
  target->MoveToEx(x1, y1, nullptr);
  target->LineTo(x2, y2);
}

void DrawJunction(HDC dc, DrawAt* target, const sModel*, const RECT& r, const sActiv& a,
                  bool show_number) {
  Line(target, r.left + 6, r.top + 1, r.left + 6, r.bottom - 1);
  // One bar shifts the glyph by 3, half the bar's inset of 6, to centre it in the space that is
  // left. In a box from 0 to 40 with a glyph 10 wide, x is 18 and the glyph's middle 23, halfway
  // between 6 and 40. A second bar makes the space symmetrical again.
  int s = 3;
  if (a.kind == 6 || a.kind == 8) {
    Line(target, r.right - 6, r.top + 1, r.right - 6, r.bottom - 1);
    s = 0;
  }
  const char* glyph = JunctionGlyph(a.kind);
  HGDIOBJ before = SelectFont(dc, gh_juncfont);
  // A metafile has no metrics of its own: measure on the main frame.
  const bool on_frame = target && target->GetMetaFileA();
  HDC measure = on_frame ? pm::procdata::GetFrameDC() : dc;
  HGDIOBJ measure_before = on_frame ? SelectFont(measure, gh_juncfont) : nullptr;
  SIZE size{};
  TEXTMETRIC tm{};
  if (measure) {
    GetTextExtentPoint32(measure, glyph, 1, &size);
    GetTextMetrics(measure, &tm);
  }
  if (on_frame) {
    if (measure_before) SelectObject(measure, measure_before);
    pm::procdata::ReleaseFrameDC(measure);
  }
  const int x = s + ((r.left + r.right - size.cx) >> 1);
  // Centres the part of the character cell between the internal leading and the baseline; the
  // descent is left out.
  const int y = ((r.top + r.bottom - tm.tmAscent - tm.tmInternalLeading) >> 1) - 1;
  TextLine(target, x, y, glyph);
  if (show_number && ShowJunctionNumbers()) TextLine(target, r.right, r.bottom, JunctionNumber(a));
  if (before) SelectObject(dc, before);
}

void DrawNameLines(HDC, DrawAt* target, Measure& measure, const char* name, int x0, const RECT& r,
                   int c, int layout, int abc_byte) {
  if (!name || !*name) return;
  std::vector<std::string> lines(1);
  int n = 0;
  for (const char* p = name; *p; ++p) {
    if (*p == '\n') {
      ++n;
      lines.emplace_back();
    } else if (*p == '\r' && p[1] == '\n') {
      // part of the break
    } else {
      lines.back() += *p;
    }
  }
  // One closing line break does not count as an extra line: "AB" and "CD" give n = 2 with or
  // without a break after "CD". From here on n equals the number of entries in lines.
  const bool ends_with_break = lines.back().empty() && n > 0;
  if (ends_with_break)
    lines.pop_back();
  else
    ++n;
  // The first line's height serves for all lines, and H stands in when that line is empty. The
  // caller must already have put the drawing font into measure.
  const int lh = measure.H(lines.front().empty() ? std::string("H") : lines.front());
  // c is a strip left out of the centring, at the top for kMethDfd and otherwise at the bottom.
  // With r from 0 to 100 and c 20, the centre is 38 for the first two methods, or 48 if abc_byte
  // is 1, 60 for kMethDfd and 40 for the rest.
  int yc;
  if (layout == kMethIdef3 || layout == kMethSwimLane)
    yc = (r.top + r.bottom - c - 3 + (abc_byte == 1 ? c : 0)) >> 1;
  else if (layout == kMethDfd)
    yc = (r.top + c + r.bottom) >> 1;
  else
    yc = (r.bottom - c + r.top) >> 1;
  int y = yc - ((lh * n) >> 1);
  for (const std::string& line : lines) {
    if (!line.empty()) TextLine(target, ((x0 + r.right) >> 1) - (measure.W(line) >> 1), y, line);
    y += lh;
  }
}

std::string ReferentText(sModel* m, int actid) {
  const sActiv* box_act = Activity(m, actid);
  if (!box_act) return {};
  const int k = box_act->kind;
  // The result cannot be null: TextActivity returns either a live orig or actid itself, which was
  // checked above.
  const sActiv* a = Activity(m, TextActivity(m, actid));
  // The reference of the text activity wins; a negative one falls back to the box's own.
  const int ref = a->xref >= 0 ? a->xref : box_act->xref;
  if (k == 2) {
    if (!m->icoms || ref < 0 || ref >= m->icomslots || !m->icoms[ref].name) return {};
    return m->icoms[ref].name;
  }
  if (k == 3) {
    if (!m->ents || ref < 0 || ref >= m->entslots) return {};
    return Take(mk_FullEntityDrawName(m, ref));
  }
  return a->name ? a->name : "";
}

}  // namespace pm::drawing::boxparts
