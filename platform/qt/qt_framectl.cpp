// Frame controls drawn through the device-context layer, in the colours of
// the toolkit's palette (a light, a face, a shadow and a dark shade).
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_window.h"

namespace {

// Both returns of CurrentShades fill this by position, so the order of the fields is part of the
// contract: light, face, shadow, dark, window, text. Moving one swaps colours without a compile
// error.
struct Shades {
  COLORREF light, face, shadow, dark, window, text;
};

// The alpha of the colour is dropped, as a COLORREF has no place for it.
COLORREF Ref(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Read anew for each control drawn, so a changed palette shows at the next drawing. Without an
// application object there is no palette to ask, and fixed greys stand in.
Shades CurrentShades() {
  if (qGuiApp == nullptr) {
    return {RGB(255, 255, 255), RGB(212, 208, 200), RGB(128, 128, 128),
            RGB(64, 64, 64),    RGB(255, 255, 255), RGB(0, 0, 0)};
  }
  const QPalette p = QGuiApplication::palette();
  return {Ref(p.color(QPalette::Light)), Ref(p.color(QPalette::Button)),
          Ref(p.color(QPalette::Mid)),   Ref(p.color(QPalette::Dark)),
          Ref(p.color(QPalette::Base)),  Ref(p.color(QPalette::ButtonText))};
}

// LineTo leaves out its end point, so callers pass one pixel past the last they want. The old pen
// goes back before DeleteObject, because a pen must not be deleted while a context has it
// selected.
void Line(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2) {
  const HPEN pen = CreatePen(PS_SOLID, 1, colour);
  const HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// A raised (or, pressed, sunken) edge two pixels wide around r.
void Edge(HDC dc, const RECT& r, const Shades& s, bool sunken, bool flat) {
  const int right = r.right - 1, bottom = r.bottom - 1;
  // The flat form is a single shadow line and takes no notice of `sunken`.
  if (flat) {
    const HBRUSH brush = CreateSolidBrush(s.shadow);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
    return;
  }
  const COLORREF outerTL = sunken ? s.shadow : s.light, outerBR = sunken ? s.light : s.dark;
  const COLORREF innerTL = sunken ? s.dark : s.face, innerBR = sunken ? s.face : s.shadow;
  // The order settles the corners: the bottom-right colour comes later and overwrites the
  // top-right and bottom-left pixels. For r = 0,0,10,10 the top line covers x 0 to 9, then the
  // right line repaints x 9 from y 0 to 8 and the bottom line all of y 9.
  Line(dc, outerTL, r.left, bottom, r.left, r.top);
  Line(dc, outerTL, r.left, r.top, right + 1, r.top);
  Line(dc, outerBR, right, r.top, right, bottom);
  Line(dc, outerBR, r.left, bottom, right + 1, bottom);
  Line(dc, innerTL, r.left + 1, bottom - 1, r.left + 1, r.top + 1);
  Line(dc, innerTL, r.left + 1, r.top + 1, right, r.top + 1);
  Line(dc, innerBR, right - 1, r.top + 1, right - 1, bottom - 1);
  Line(dc, innerBR, r.left + 1, bottom - 1, right, bottom - 1);
}

// The size grip: three pairs of diagonal lines, light above shadow, in the
// bottom-right corner over the face colour.
void SizeGrip(HDC dc, const RECT& r, const Shades& s) {
  Fill(dc, r, s.face);
  const int size = std::min(r.right - r.left, r.bottom - r.top);
  // A grip of size 10 gets the lines at 4 and 8 only; below 4 there are none. The lines start on
  // r.bottom, just outside r, and rely on the caller's clipping.
  for (int d = 4; d <= 12 && d <= size; d += 4) {  // the distance of a line from the corner
    Line(dc, s.light, r.right - d, r.bottom, r.right, r.bottom - d);
    Line(dc, s.shadow, r.right - d + 1, r.bottom, r.right, r.bottom - d + 1);
    Line(dc, s.shadow, r.right - d + 2, r.bottom, r.right, r.bottom - d + 2);
  }
}

// The triangle is built from `half` strokes that grow by two pixels from the tip. In a 16 by 16
// box half is 4, so the up arrow has rows of 1, 3, 5 and 7 pixels at y 6 to 9. A direction not
// named here points right.
void Arrow(HDC dc, const RECT& r, UINT direction, COLORREF colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int half = std::max(1, std::min(w, h) / 4);
  const int cx = r.left + w / 2, cy = r.top + h / 2;
  for (int i = 0; i < half; ++i) {
    switch (direction) {
      case DFCS_SCROLLUP:
        Line(dc, colour, cx - i, cy - half / 2 + i, cx + i + 1, cy - half / 2 + i);
        break;
      case DFCS_SCROLLDOWN:
        Line(dc, colour, cx - i, cy + half / 2 - i, cx + i + 1, cy + half / 2 - i);
        break;
      case DFCS_SCROLLLEFT:
        Line(dc, colour, cx - half / 2 + i, cy - i, cx - half / 2 + i, cy + i + 1);
        break;
      default:
        Line(dc, colour, cx + half / 2 - i, cy - i, cx + half / 2 - i, cy + i + 1);
        break;
    }
  }
}

}  // namespace

BOOL DrawFrameControl(HDC dc, LPRECT rect, UINT type, UINT state) {
  // An empty or inverted rectangle fails before the context is touched.
  if (dc == nullptr || rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top) {
    return FALSE;
  }
  const Shades s = CurrentShades();
  const RECT r = *rect;
  const bool pushed = (state & DFCS_PUSHED) != 0;
  const bool inactive = (state & DFCS_INACTIVE) != 0;
  const bool flat = (state & DFCS_FLAT) != 0;
  // Everything below runs on to the RestoreDC at the end, which also takes the clipping away
  // again. An early return in between would leave the caller's context clipped.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  BOOL done = TRUE;
  if (type == DFC_SCROLL) {
    // The low byte holds the kind of control; the pushed, inactive, checked and flat flags lie
    // above it.
    const UINT kind = state & 0xFF;
    if (kind == DFCS_SCROLLSIZEGRIP) {
      SizeGrip(dc, r, s);
    } else if (kind <= DFCS_SCROLLRIGHT) {
      Fill(dc, r, s.face);
      Edge(dc, r, s, pushed, flat);
      Arrow(dc, r, kind, inactive ? s.shadow : s.text);
    } else {
      done = FALSE;
    }
  } else if (type == DFC_BUTTON) {
    const UINT kind = state & 0xFF;
    // The kinds are tested as bits, push button first; one with neither bit is drawn as a check
    // box.
    if (kind & DFCS_BUTTONPUSH) {
      Fill(dc, r, s.face);
      // A checked push button stays sunken, like a pressed one.
      Edge(dc, r, s, pushed || (state & DFCS_CHECKED), flat);
    } else if (kind & DFCS_BUTTONRADIO) {
      // A round box: the window colour inside a sunken ring, a dot when checked.
      const int d = std::min(r.right - r.left, r.bottom - r.top);
      const RECT box{r.left, r.top, r.left + d, r.top + d};
      const HPEN pen = CreatePen(PS_SOLID, 1, s.shadow);
      const HBRUSH brush = CreateSolidBrush(pushed || inactive ? s.face : s.window);
      const HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
      Ellipse(dc, box.left, box.top, box.right, box.bottom);
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(pen);
      DeleteObject(brush);
      if (state & DFCS_CHECKED) {
        // A ring 13 pixels wide gives an inset of 4. The added 1 on the right and bottom makes up
        // for the outline that the null pen leaves out.
        const int inset = std::max(2, d / 3);
        const HBRUSH dot = CreateSolidBrush(inactive ? s.shadow : s.text);
        const HGDIOBJ oldDot = SelectObject(dc, dot);
        const HGDIOBJ noPen = SelectObject(dc, GetStockObject(NULL_PEN));
        Ellipse(dc, box.left + inset, box.top + inset, box.right - inset + 1,
                box.bottom - inset + 1);
        SelectObject(dc, noPen);
        SelectObject(dc, oldDot);
        DeleteObject(dot);
      }
    } else {
      // A check box: the window colour inside a sunken edge, a tick when checked.
      Fill(dc, r, pushed || inactive ? s.face : s.window);
      Edge(dc, r, s, true, flat);
      if (state & DFCS_CHECKED) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        const COLORREF ink = inactive ? s.shadow : s.text;
        const int x0 = r.left + w / 4, ym = r.top + h / 2;
        // Three strokes one pixel apart make the tick thick. In a 16 by 16 box the middle one runs
        // from (4,8) to (7,12) and up to (12,4).
        for (int t = 0; t < 3; ++t) {
          Line(dc, ink, x0, ym + t - 1, r.left + w / 2 - 1, r.bottom - h / 4 + t - 1);
          Line(dc, ink, r.left + w / 2 - 1, r.bottom - h / 4 + t - 1, r.right - w / 4,
               r.top + h / 4 + t - 1);
        }
      }
    }
  } else {
    done = FALSE;
  }
  RestoreDC(dc, saved);
  return done;
}
