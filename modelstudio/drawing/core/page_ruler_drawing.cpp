/*
 * Draws a page's ruler as one or two bands of ticks, value texts and a label. draw_page_ruler
 * fetches the ruler's data, ScaleOf turns the end values and increments into a Scale, and the tick
 * loop walks along it, asking X for a position and FirstAt for the step where the next position
 * begins. Pens, brush and fonts are selected into dc while shapes and texts go through t, so both
 * must stand for the same context. What was selected before is put back first, and then the
 * created objects are deleted.
 */
#include "modelstudio/drawing/core/page_ruler_drawing.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "modelstudio/drawing/core/box_text_parts.h"
#include "modelstudio/drawing/core/layer_parts.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"
#include "procdata/core/intl.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/page_ruler.h"

using pm::drawing::layers::OwnedText;

namespace {

// y0 is the edge the ticks start from, minor_end and major_end the y values where they stop. With
// h 60 the top band has them at 20 and 30, and a bottom band with Y 500 at 480 and 470.
struct Band {
  int y0, top, bottom, minor_end, major_end, dir;
};

int Width(DrawAt* t, const std::string& s, int* height) {
  SIZE size{};
  t->GetTextExtentPoint32A(s.c_str(), static_cast<int>(s.size()), &size);
  if (height) *height = size.cy;
  return size.cx;
}

// The scale in one form for the three UDP types: values as numbers of
// increments from the left end, positions in 64 bits.
struct Scale {
  int type;  // 3 integer, 6 date, 7 real
  double dl = 0, dr = 0, dM = 0, dm = 0;
  long long l = 0, r = 0, M = 0, m = 0;
  // Must be false before the methods below compute positions or step counts, as they divide by the
  // range or the minor increment.
  bool Empty() const {
    return type == 7 ? (dl == dr || dM == 0 || dm == 0) : (l == r || M == 0 || m == 0);
  }
  // The number of minor steps that fit from L to R.
  long long Steps() const {
    // The small addition makes up for binary rounding: 0.3 / 0.1 comes out just under 3 and would
    // lose its last step.
    if (type == 7)
      return static_cast<long long>(std::floor(std::fabs(dr - dl) / std::fabs(dm) + 1e-9));
    return (r > l ? r - l : l - r) / (m < 0 ? -m : m);
  }
  // x of step i: (v - L) * W / (R - L), truncated.
  long long X(long long i, long long W) const {
    if (type == 7) return static_cast<long long>(static_cast<double>(i) * dm * W / (dr - dl));
    // m carries the sign of r - l, so x grows from the left in both directions. Over width 1000,
    // step 3 of a scale from 0 to 50 by 5 is at 300, and so is step 3 from 50 to 0 by -5.
    return i * m * W / (r - l);
  }
  // The first step whose x is at least x.
  long long FirstAt(long long x, long long W) const {
    if (type == 7) {
      const double span = std::fabs(dr - dl), step = std::fabs(dm);
      return static_cast<long long>(std::ceil(static_cast<double>(x) * span / (step * W)));
    }
    const long long span = r > l ? r - l : l - r, step = m < 0 ? -m : m;
    const long long den = step * W;
    // Rounds up to undo X's truncation. With span 1000, step 1 and width 200, x 1 gives 1199 / 200
    // = 5; X puts step 4 at 0 and step 5 at 1.
    return (x * span + den - 1) / den;
  }
  std::string ValueText(long long i, sModel* model, int udp) const {
    if (type == 7) {
      OwnedText t(double_to_str(static_cast<BYTE>(GetUDFDecimals(model, udp)), 0,
                                dl + static_cast<double>(i) * dm));
      return t.str();
    }
    // For a date l is a day number, so m counts days and Mdy turns the sum back into day, month
    // and year.
    const long long v = l + i * m;
    if (type == 6) {
      BYTE day = 0, month = 0;
      WORD year = 0;
      Mdy(static_cast<DWORD>(v), &day, &month, &year);
      OwnedText t(sht_date_str(static_cast<short>(year), month, day, 0));
      return t.str();
    }
    return std::to_string(v);
  }
  // Halfway into the first major interval: 0 to 50 with major 10 over width 1000 gives 100. For
  // reals the span is taken in whole numbers and can come out 0, which is answered with 0 instead
  // of a division.
  long long LabelCentre(long long W) const {
    if (type == 7) {
      const long long span = static_cast<long long>(dr) - static_cast<long long>(dl);
      return span ? static_cast<long long>(dM) * W / (2 * span) : 0;
    }
    return M * W / (2 * (r - l));
  }
};

// Drops the signs of the increments and gives both the direction of the range, so a scale from 50
// down to 0 gets negative steps. X and LabelCentre rely on this to stay positive.
Scale ScaleOf(int type, const uUdf& L, const uUdf& R, const uUdf& M, const uUdf& m) {
  Scale s{type};
  if (type == 7) {
    s.dl = L.dval, s.dr = R.dval, s.dM = std::fabs(M.dval), s.dm = std::fabs(m.dval);
    if (s.dr < s.dl) s.dM = -s.dM, s.dm = -s.dm;
  } else {
    if (type == 6) {
      s.l = Jday(L.date.day, L.date.month, static_cast<short>(L.date.year));
      s.r = Jday(R.date.day, R.date.month, static_cast<short>(R.date.year));
    } else {
      s.l = L.ival, s.r = R.ival;
    }
    s.M = M.ival < 0 ? -static_cast<long long>(M.ival) : M.ival;
    s.m = m.ival < 0 ? -static_cast<long long>(m.ival) : m.ival;
    if (s.r < s.l) s.M = -s.M, s.m = -s.m;
  }
  return s;
}

}  // namespace

void draw_page_ruler(HDC dc, DrawAt* t, sPage* page) {
  if (!page || !page->ruler || !t) return;
  CPageRuler* ruler = page->ruler;
  const char* label = nullptr;
  uUdf L{}, R{}, M{}, m{};
  LONG udp = 0, unit_font = 0, label_font = 0, h = 0, X = 0, Y = 0, style = 0;
  BYTE bk = 255, hash = 255, minor = 255, unit = 255, label_colour = 255, flags = 0;
  ruler->GetDrawData(label, L, R, M, m, udp, unit_font, label_font, h, X, Y, style, bk, hash, minor,
                     unit, label_colour, flags);
  sModel* model = ruler->GetRulerModel();
  if (!model) return;
  sColr* pal = model->pal;
  int type = 0;
  // An index outside the slots leaves type 0, which draws no ticks.
  if (model->udfs && udp >= 0 && udp < model->udfslots) type = model->udfs[udp].type;
  // Colour 255 means no background: no brush is made and the band is not filled.
  HBRUSH brush = bk != 255 ? CreateSolidBrush(xv_color(dc, bk, pal)) : nullptr;
  HPEN major_pen = CreatePen(PS_SOLID, 1, xv_color(dc, hash, pal));
  HPEN minor_pen = CreatePen(PS_SOLID, 1, xv_color(dc, minor, pal));
  HGDIOBJ old_brush = brush ? SelectObject(dc, brush) : nullptr;
  HGDIOBJ old_pen = SelectObject(dc, minor_pen);
  HGDIOBJ old_font = nullptr;
  const long long W = X;
  const int content = page->aawdt;
  const Scale scale = ScaleOf(type, L, R, M, m);
  const bool known = type == 3 || type == 6 || type == 7;
  for (int b = 1; b <= 2; ++b) {
    if (!(flags & b)) continue;
    const Band band =
        b == 1
            ? Band{0, 0, static_cast<int>(h), static_cast<int>(h / 3), static_cast<int>(h / 2), 1}
            : Band{static_cast<int>(Y),         static_cast<int>(Y - h),     static_cast<int>(Y),
                   static_cast<int>(Y - h / 3), static_cast<int>(Y - h / 2), -1};
    if (brush) {
      SelectObject(dc, brush);
      SelectObject(dc, GetStockObject(NULL_PEN));
      t->Rectangle(0, band.top, static_cast<LONG>(X), band.bottom);
      SelectObject(dc, minor_pen);
    }
    // Past this point the range, both increments and the width are nonzero, as the divisions in
    // Scale need.
    if (!known || scale.Empty() || W <= 0) break;
    if (label) {
      const long long centre = scale.LabelCentre(W);
      HFONT f = pm::drawing::boxparts::ModelFont(model, label_font);
      HGDIOBJ before = f ? SelectObject(dc, f) : nullptr;
      // Only the first font replaced is the caller's. Later selections replace fonts chosen here,
      // so they are not remembered.
      if (!old_font) old_font = before;
      int th = 0;
      const int w = Width(t, label, &th);
      long long left = centre - w / 2;
      if (left < 15) left = 15;
      // Applied after the left limit of 15, so the right edge wins when both cannot be met. With
      // content 800 and width 60, a left of 780 becomes 739.
      if (left + 1 + w > content) left = content - w - 1;
      SetTextColor(dc, xv_color(dc, label_colour, pal));
      pm::drawing::layers::Text(t, static_cast<int>(left), b == 1 ? band.y0 : band.y0 - th, label);
    }
    HFONT uf = pm::drawing::boxparts::ModelFont(model, unit_font);
    if (uf) {
      HGDIOBJ before = SelectObject(dc, uf);
      if (!old_font) old_font = before;
    }
    SetTextColor(dc, xv_color(dc, unit, pal));
    // Ticks: the major ones every k steps (the counter of minor increments
    // reaching the major increment). Steps that share one unit of x draw one
    // tick, a major one when the group has one, so a scale of many more
    // steps than units costs one pass over the band's width.
    const double ratio = type == 7 ? std::fabs(scale.dM) / std::fabs(scale.dm)
                                   : static_cast<double>(scale.M < 0 ? -scale.M : scale.M) /
                                         static_cast<double>(scale.m < 0 ? -scale.m : scale.m);
    // Rounds up when major is no multiple of minor: 10 and 3 give 4 steps, so major ticks stand 12
    // apart. The small subtraction keeps a ratio a hair above 3 from becoming 4.
    long long k = static_cast<long long>(std::ceil(ratio - 1e-9));
    // A ratio close to 0 would give k 0, and the remainder by k below would fail.
    if (k < 1) k = 1;
    const long long steps = scale.Steps();
    for (long long i = 0; i <= steps;) {
      const long long x = scale.X(i, W);
      long long next = scale.FirstAt(x + 1, W);
      // Keeps the loop moving if rounding in the real form answers the same step again.
      if (next <= i) next = i + 1;
      const long long last = next - 1 < steps ? next - 1 : steps;
      // The first multiple of k from i on. With 1000 steps over 200 units and k 10, the group 5 to
      // 9 finds 10, past its end, and draws a minor tick; the group 10 to 14 finds 10 and draws a
      // major one.
      const long long major = (i % k == 0) ? i : (i / k + 1) * k;
      t->MoveToEx(static_cast<LONG>(x), band.y0, nullptr);
      if (major <= last) {
        SelectObject(dc, major_pen);
        t->LineTo(static_cast<LONG>(x), band.major_end);
        const std::string text = scale.ValueText(major, model, udp);
        int th = 0;
        const int w = Width(t, text, &th);
        long long left = x - w / 2;
        if (left < 0) left = 0;
        if (left + 1 + w > content) left = content - w;
        const int top = b == 1 ? band.major_end + 2 : band.major_end - th;
        pm::drawing::layers::Text(t, static_cast<int>(left), top, text);
        SelectObject(dc, minor_pen);
      } else {
        t->LineTo(static_cast<LONG>(x), band.minor_end);
      }
      i = next;
    }
  }
  if (old_font) SelectObject(dc, old_font);
  SelectObject(dc, old_pen);
  DeleteObject(major_pen);
  DeleteObject(minor_pen);
  if (brush) {
    // A brush still selected cannot be deleted, so the stock null brush takes its place when there
    // is none to put back.
    SelectObject(dc, old_brush ? old_brush : GetStockObject(NULL_BRUSH));
    DeleteObject(brush);
  }
  SetTextColor(dc, g_drtxtcolor);
}
