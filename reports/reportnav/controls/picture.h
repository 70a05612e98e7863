#pragma once
// A static control that shows a bitmap of the library's resources at its
// top-left corner, unscaled; a transparent one leaves out magenta.
#include "platform/qt/qt_controls.h"

namespace pm::reportnav {

inline constexpr COLORREF kPictureTransparent = RGB(255, 0, 255);

class CPicture : public CStatic {
 public:
  CPicture() = default;
  ~CPicture() override;
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // Loads the bitmap (FALSE when it does not load; the old one stays). With
  // the window up and of another size, the window takes the bitmap's size
  // around the same centre and repaints.
  BOOL SetBitmap(UINT bitmapId);
  HBITMAP GetBitmap() const { return m_bitmap; }
  BOOL m_bTransparent = FALSE;

 protected:
  void OnPaint() override;
  bool PaintsItself() const override { return true; }

 private:
  HBITMAP m_bitmap = nullptr;
};

// The window rectangle a picture of `size` takes around the centre of `now`:
// the left and top edges move by half the difference (truncated towards
// zero), the right and bottom edges by the rest.
RECT PictureRectAround(const RECT& now, SIZE size);

}  // namespace pm::reportnav
