#pragma once
// The five drawing targets of the main program over the library's DrawAt:
// PaintAt (a window's paint cycle), PrintAt (printer pages and bitmaps),
// DisplayAt (a window outside painting: feedback), MetaFileAt (metafile
// recording) and OwnerDrAt (owner-drawn controls in plain device
// coordinates). The set-ups answer 0 when the target is ready and 1 when
// nothing can be drawn.
//
// Where the window layer hands in a window object, the core takes the
// window's handle and workspace; the window part adds the object forms.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"
#include "procdata/geometry/drawat.h"

class CWnd;

namespace pm::drawing {

// The covered width, height and pen base after pre-scaling: shift right
// until both sizes are at most 32000 (each step halves all three).
struct PreScale {
  LONG width;
  LONG height;
  LONG pen;
  LONG shift;
};
PreScale PreScaleArea(LONG width, LONG height, LONG pen);

}  // namespace pm::drawing

class PaintAt : public DrawAt {
 public:
  explicit PaintAt(HDC paint_dc);
  ~PaintAt() override;
  // Sets up for the workspace of the window being painted; paint is the
  // paint rectangle in client device coordinates.
  int SetChildFrame(_sCww* ww, const RECT* paint);
};

class PrintAt : public DrawAt {
 public:
  explicit PrintAt(HDC dc);
  ~PrintAt() override;
  // Drawing of the model area (origin, width, height in model units) with
  // viewport device units per 100 model units. Always 0.
  int SetPrintArea(sModel* model, long viewport, long origin_x, long origin_y, long width,
                   long height, long pen_base);
};

class DisplayAt : public DrawAt {
 public:
  // Takes the window's own context and releases it on destruction.
  explicit DisplayAt(HWND window);
  // The window object form (window part).
  explicit DisplayAt(CWnd* window);
  // A context handed in by the caller, which keeps it.
  DisplayAt(HWND window, HDC dc);
  ~DisplayAt() override;
  int SetCww(_sCww* ww);
  // The diagram window form: its workspace.
  int SetChildFrame(_sCww* ww) { return SetCww(ww); }

 protected:
  HWND m_hWnd;
  int m_bDCGiven;
};

class MetaFileAt : public DrawAt {
 public:
  explicit MetaFileAt(HDC metafile_dc);
  ~MetaFileAt() override;
  // Recording of the workspace's visible rectangle.
  int SetCww(_sCww* ww);
};

// Everything goes straight to the device context with the caller's
// coordinates: no offsets, no pre-scale, no clipping.
class OwnerDrAt : public DrawAt {
 public:
  OwnerDrAt(HDC dc, sModel* model);
  ~OwnerDrAt() override;

  int DPtoLP(POINT* points, int count) override;
  int LPtoDP(POINT* points, int count) override;
  int IsBBoxInWindow(const RECT* rect) override;
  int GetTextExtentPoint32A(const char* text, int length, SIZE* size) override;
  int xform(LONG* x, LONG* y, int clip) override;
  int Is16GDI() override { return 1; }
  int TextOutA(LONG x, LONG y, const char* text, int length) override;
  int Rectangle(LONG left, LONG top, LONG right, LONG bottom) override;
  int Polygon(const POINT* points, int count) override;
  int PolygonNC(POINT* points, int count) override;
  int MoveToEx(LONG x, LONG y, POINT* previous) override;
  int LineTo(LONG x, LONG y) override;
  int Arc(LONG left, LONG top, LONG right, LONG bottom, LONG x1, LONG y1, LONG x2,
          LONG y2) override;
  int RoundRect(LONG left, LONG top, LONG right, LONG bottom, LONG corner_width,
                LONG corner_height) override;
  int Ellipse(LONG left, LONG top, LONG right, LONG bottom) override;
  HRGN CreateRoundRectRgn(LONG left, LONG top, LONG right, LONG bottom, LONG corner_width,
                          LONG corner_height) override;
  int FillRgn(HRGN region, HBRUSH brush) override;
  using DrawAt::DrawBitmap;
  int DrawBitmap(HBITMAP bitmap, const RECT* rect, int grey) override;

 protected:
  int xformR(LONG* x, LONG* y, int extend) override;
  int ClipPnt(LONG* x, LONG* y, LONG other_x, LONG other_y) override;
};
