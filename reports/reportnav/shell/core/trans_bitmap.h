#pragma once
// Bitmaps drawn with one colour left out: every owner-drawn list of the
// browser draws its item pictures this way.
#include "platform/core/wintypes.h"
#include "reportnav_export.h"

namespace pm::reportnav {

inline constexpr COLORREF kTopLeftColour = 0xFFFFFFFF;

class REPORTNAV_API CTransBmp {
 public:
  CTransBmp() = default;
  // Lends the bitmap: it is given back, never deleted.
  explicit CTransBmp(HBITMAP borrowed) : bitmap_(borrowed), borrowed_(TRUE) {}
  ~CTransBmp();
  CTransBmp(const CTransBmp&) = delete;
  CTransBmp& operator=(const CTransBmp&) = delete;

  // Takes over a bitmap of its own (the previous one goes).
  void Attach(HBITMAP bitmap);
  HBITMAP Handle() const { return bitmap_; }
  int GetWidth();
  int GetHeight();
  void Draw(HDC dc, int x, int y);
  // The mask: set where the picture has the colour (kTopLeftColour: that
  // of its top-left pixel).
  void CreateMask(HDC dc, COLORREF colour);
  // Draws the picture leaving the destination where it has the colour; the
  // first mask made stays.
  void DrawTransparent(HDC dc, int x, int y, COLORREF colour);

 private:
  void ReadSize();

  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  HBITMAP mask_ = nullptr;
  BOOL borrowed_ = FALSE;
};

void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, POINT at, COLORREF colour);

}  // namespace pm::reportnav
