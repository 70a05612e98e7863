/*
 * Sets up device contexts so that model coordinates land on a window, a printer page or a
 * metafile. A set-up works out the covered size and halves it with PreScaleArea to at most 32000.
 * CarryShift then puts the shift into the extents, while the metafile set-up uses the reduced size
 * itself. Pen base, limits, offsets and shift go to the DrawAt base, so a set-up has to answer 0
 * before drawing starts. The workspace's visible rectangle is shared: painting and display write
 * it, metafile recording reads it. Owner-drawn controls bypass all this and hand their coordinates
 * straight to GDI.
 */
#include "modelstudio/drawing/core/output_contexts.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "modelstudio/drawing/core/object_colours.h"
#include "platform/core/window_services.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/globals.h"

namespace pm::drawing {

// Halves all three together so the proportions stay, apart from the remainders dropped. A 100000
// by 50000 area with pen 100 takes two rounds and gives 25000, 12500, 25 and shift 2; a size of
// exactly 32000 is left alone.
PreScale PreScaleArea(LONG width, LONG height, LONG pen) {
  PreScale s{width, height, pen, 0};
  LONG m = std::max(width, height);
  while (m > 32000) {
    ++s.shift;
    m /= 2;
    s.width /= 2;
    s.height /= 2;
    s.pen /= 2;
  }
  return s;
}

namespace {

// Multiplies in 64 bits before dividing, so a large coordinate does not overflow, and truncates
// the result. p must not be 0, which is why the window set-ups check the scale first.
LONG Scaled(LONG v, LONG q, LONG p) { return static_cast<LONG>(std::int64_t{v} * q / p); }

// The window and viewport extents that carry a pre-scale shift for a
// logical step of `step` model units shown as `device` device units. The
// window extent takes the shift while the step is larger than 2^shift.
// Below that it cannot (it would fall to 0 or lose most of its value), so
// the viewport takes it instead: the pre-scaled coordinates stay in range
// and the whole area is drawn, at the same size.
struct Extents {
  LONG window;
  LONG viewport;
  LONG margin;  // one logical step in pre-scaled units, at least 1
};
// With step 100, device 300 and shift 2 the extents become 25 to 300, so coordinates divided by 4
// come out at full size. With step 4 the test fails, as 4 is not above 4, and the extents become 4
// to 1200: one pre-scaled unit is 300 device units, as four model units were.
Extents CarryShift(LONG step, LONG device, LONG shift) {
  if (shift == 0) return {step, device, step};
  if (step > (LONG{1} << std::min<LONG>(shift, 30))) {
    const LONG e = step >> shift;
    return {e, device, e};
  }
  // Widened first because the shifted value can exceed the int range; it is then capped at
  // INT_MAX.
  const std::int64_t v = std::int64_t{device} << std::min<LONG>(shift, 30);
  return {step, static_cast<LONG>(std::min<std::int64_t>(v, INT_MAX)), 1};
}

}  // namespace
}  // namespace pm::drawing

using pm::drawing::CarryShift;
using pm::drawing::PreScaleArea;

PaintAt::PaintAt(HDC paint_dc) {
  SetHdc(paint_dc);
  SetMetaFile(FALSE);
}

PaintAt::~PaintAt() = default;

int PaintAt::SetChildFrame(_sCww* ww, const RECT* paint) {
  if (!ww || !paint) return 1;
  SetModel(ww->model);
  const LONG p = ww->sclnum;
  const LONG q = ww->sclden;
  const LONG pen = ww->page ? ww->page->zoom : 0;
  // A workspace without a page counts as zoom 0. The test has to come before Scaled divides by p.
  if (p == 0 || q == 0 || pen == 0) return 1;
  // The covered size runs from the client corner, not from the paint rectangle's left and top,
  // because the logical origin stays at that corner. With sclnum 1 and sclden 2 a right edge of
  // 300 gives 600 model units.
  const LONG w = pm::drawing::Scaled(paint->right, q, p);
  const LONG h = pm::drawing::Scaled(paint->bottom, q, p);
  ww->visleft = ww->dispoff[0] + pm::drawing::Scaled(paint->left, q, p);
  ww->visright = ww->dispoff[0] + w;
  ww->vistop = ww->dispoff[1] + pm::drawing::Scaled(paint->top, q, p);
  ww->visbottom = ww->dispoff[1] + h;
  const auto s = PreScaleArea(w, h, pen);
  const auto e = CarryShift(q, p, s.shift);
  // The mapping mode goes first, since GDI ignores extents set under a fixed mode such as MM_TEXT.
  SetMapMode(m_hdc, MM_ANISOTROPIC);
  SetWindowExtEx(m_hdc, e.window, e.window, nullptr);
  SetViewportExtEx(m_hdc, e.viewport, e.viewport, nullptr);
  SetWindowOrgEx(m_hdc, 0, 0, nullptr);
  SetPenWidths(s.pen);
  g_colrflg = model_uses_colour(ww->model);
  SetLogExtX(s.width + e.margin);
  SetLogExtY(s.height + e.margin);
  SetXOff(-ww->dispoff[0]);
  SetYOff(-ww->dispoff[1]);
  SetPreScl(s.shift);
  return 0;
}

PrintAt::PrintAt(HDC dc) { SetHdc(dc); }

PrintAt::~PrintAt() = default;

// The step is fixed at 100 model units, so shifts up to 6 go into the window extent (100 is above
// 64) and larger ones into the viewport. g_colrflg keeps the value it has, unlike in the window
// set-ups.
int PrintAt::SetPrintArea(sModel* model, long viewport, long origin_x, long origin_y, long width,
                          long height, long pen_base) {
  SetModel(model);
  const auto s = PreScaleArea(width, height, pen_base);
  const auto e = CarryShift(100, viewport, s.shift);
  // In MM_ISOTROPIC the window extent must be set before the viewport extent, because GDI adjusts
  // the viewport to keep both axes at one scale.
  SetMapMode(m_hdc, MM_ISOTROPIC);
  SetWindowExtEx(m_hdc, e.window, e.window, nullptr);
  SetViewportExtEx(m_hdc, e.viewport, e.viewport, nullptr);
  SetWindowOrgEx(m_hdc, 0, 0, nullptr);
  SetPenWidths(s.pen);
  SetLogExtX(s.width + 10);
  SetLogExtY(s.height + 10);
  SetXOff(-origin_x);
  SetYOff(-origin_y);
  SetPreScl(s.shift);
  return 0;
}

DisplayAt::DisplayAt(HWND window) : m_hWnd(window), m_bDCGiven(0) { SetHdc(::GetDC(window)); }

DisplayAt::DisplayAt(HWND window, HDC dc) : m_hWnd(window), m_bDCGiven(1) { SetHdc(dc); }

DisplayAt::~DisplayAt() {
  // m_hdc is null when GetDC failed, and then there is nothing to release.
  if (!m_bDCGiven && m_hdc) ::ReleaseDC(m_hWnd, m_hdc);
}

int DisplayAt::SetCww(_sCww* ww) {
  if (!ww) return 1;
  // While printing, the current workspace is refused, so feedback cannot overwrite its visible
  // rectangle or g_colrflg.
  if (g_printing && ww == g_cww) return 1;
  const LONG p = ww->sclnum;
  const LONG q = ww->sclden;
  const LONG pen = ww->page ? ww->page->zoom : 0;
  if (p == 0 || q == 0 || pen == 0) return 1;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // A client rectangle starts at 0,0, so right and bottom are its full size and the visible
  // rectangle begins exactly at dispoff.
  const LONG w = pm::drawing::Scaled(client.right, q, p);
  const LONG h = pm::drawing::Scaled(client.bottom, q, p);
  SetModel(ww->model);
  ww->visleft = ww->dispoff[0];
  ww->visright = ww->dispoff[0] + w;
  ww->vistop = ww->dispoff[1];
  ww->visbottom = ww->dispoff[1] + h;
  const auto s = PreScaleArea(w, h, pen);
  const auto e = CarryShift(q, p, s.shift);
  SetMapMode(m_hdc, MM_ANISOTROPIC);
  SetWindowExtEx(m_hdc, e.window, e.window, nullptr);
  SetViewportExtEx(m_hdc, e.viewport, e.viewport, nullptr);
  SetWindowOrgEx(m_hdc, 0, 0, nullptr);
  SetPenWidths(s.pen);
  g_colrflg = model_uses_colour(ww->model);
  SetLogExtX(s.width + 10);
  SetLogExtY(s.height + 10);
  SetXOff(-ww->dispoff[0]);
  SetYOff(-ww->dispoff[1]);
  SetPreScl(s.shift);
  return 0;
}

MetaFileAt::MetaFileAt(HDC metafile_dc) {
  SetHdc(metafile_dc);
  SetMetaFile(TRUE);
}

MetaFileAt::~MetaFileAt() = default;

// Reads the visible rectangle from the workspace, so a window set-up must have filled it earlier.
// Only the window extent is set, which leaves the output size to whoever plays the recording.
int MetaFileAt::SetCww(_sCww* ww) {
  if (!ww) return 1;
  const LONG w = ww->visright - ww->visleft;
  const LONG h = ww->visbottom - ww->vistop;
  const LONG pen = ww->page ? ww->page->zoom : 0;
  if (ww->sclnum == 0 || ww->sclden == 0 || pen == 0) return 1;
  SetModel(ww->model);
  const auto s = PreScaleArea(w, h, pen);
  SetMapMode(m_hdc, MM_ANISOTROPIC);
  SetWindowExtEx(m_hdc, s.width, s.height, nullptr);
  SetWindowOrgEx(m_hdc, 0, 0, nullptr);
  SetPenWidths(s.pen);
  g_colrflg = model_uses_colour(ww->model);
  SetLogExtX(s.width + 10);
  SetLogExtY(s.height + 10);
  SetXOff(-ww->dispoff[0]);
  SetYOff(-ww->dispoff[1]);
  SetPreScl(s.shift);
  return 0;
}

OwnerDrAt::OwnerDrAt(HDC dc, sModel* model) {
  SetHdc(dc);
  SetModel(model);
}

OwnerDrAt::~OwnerDrAt() = default;

int OwnerDrAt::DPtoLP(POINT* points, int count) { return ::DPtoLP(GetDC(), points, count); }
int OwnerDrAt::LPtoDP(POINT* points, int count) { return ::LPtoDP(GetDC(), points, count); }
int OwnerDrAt::IsBBoxInWindow(const RECT*) { return 1; }
int OwnerDrAt::GetTextExtentPoint32A(const char* text, int length, SIZE* size) {
  return ::GetTextExtentPoint32(GetDC(), text, length, size);
}
int OwnerDrAt::xform(LONG*, LONG*, int) { return 1; }
int OwnerDrAt::xformR(LONG*, LONG*, int) { return 0; }
int OwnerDrAt::ClipPnt(LONG*, LONG*, LONG, LONG) { return 1; }
int OwnerDrAt::TextOutA(LONG x, LONG y, const char* text, int length) {
  return ::TextOut(GetDC(), x, y, text, length);
}
int OwnerDrAt::Rectangle(LONG l, LONG t, LONG r, LONG b) {
  return ::Rectangle(GetDC(), l, t, r, b);
}
int OwnerDrAt::Polygon(const POINT* points, int count) { return ::Polygon(GetDC(), points, count); }
int OwnerDrAt::PolygonNC(POINT* points, int count) { return ::Polygon(GetDC(), points, count); }
int OwnerDrAt::MoveToEx(LONG x, LONG y, POINT* previous) {
  return ::MoveToEx(GetDC(), x, y, previous);
}
int OwnerDrAt::LineTo(LONG x, LONG y) { return ::LineTo(GetDC(), x, y); }
int OwnerDrAt::Arc(LONG l, LONG t, LONG r, LONG b, LONG x1, LONG y1, LONG x2, LONG y2) {
  return ::Arc(GetDC(), l, t, r, b, x1, y1, x2, y2);
}
int OwnerDrAt::RoundRect(LONG l, LONG t, LONG r, LONG b, LONG cw, LONG ch) {
  return ::RoundRect(GetDC(), l, t, r, b, cw, ch);
}
int OwnerDrAt::Ellipse(LONG l, LONG t, LONG r, LONG b) { return ::Ellipse(GetDC(), l, t, r, b); }
HRGN OwnerDrAt::CreateRoundRectRgn(LONG l, LONG t, LONG r, LONG b, LONG cw, LONG ch) {
  return ::CreateRoundRectRgn(l, t, r, b, cw, ch);
}
int OwnerDrAt::FillRgn(HRGN region, HBRUSH brush) { return ::FillRgn(GetDC(), region, brush); }

int OwnerDrAt::DrawBitmap(HBITMAP bitmap, const RECT* rect, int grey) {
  if (!rect) return 0;
  HDC target = GetDC();
  HDC mem = ::CreateCompatibleDC(nullptr);
  if (!mem) return 0;
  HGDIOBJ old_bitmap = ::SelectObject(mem, bitmap);
  BITMAP info{};
  ::GetObject(bitmap, sizeof info, &info);
  HGDIOBJ old_brush = ::SelectObject(target, ::GetStockObject(NULL_BRUSH));
  HGDIOBJ old_pen = ::SelectObject(target, ::GetStockObject(NULL_PEN));
  DWORD rop = SRCCOPY;
  if (grey) {
    ::SelectObject(target, ::GetStockObject(LTGRAY_BRUSH));
    ::Rectangle(target, rect->left, rect->top, rect->right, rect->bottom);
    // ORs the picture onto the light grey just laid down: black 0 becomes 192 and white 255 stays
    // 255, so dark parts look faded.
    rop = SRCPAINT;
    ::SelectObject(target, ::GetStockObject(NULL_BRUSH));
  }
  const int result =
      ::StretchBlt(target, rect->left, rect->top, rect->right - rect->left,
                   rect->bottom - rect->top, mem, 0, 0, info.bmWidth, info.bmHeight, rop);
  if (old_pen) ::SelectObject(target, old_pen);
  if (old_brush) ::SelectObject(target, old_brush);
  // The bitmap must leave the memory context, as it can be selected into only one context at a
  // time and still belongs to the caller.
  if (old_bitmap) ::SelectObject(mem, old_bitmap);
  ::DeleteDC(mem);
  return result;
}
