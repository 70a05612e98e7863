#pragma once
// Picture helpers of the uikit library: a bitmap object that owns its
// handle, a bitmap that draws itself with one colour transparent, a static
// control that paints such a bitmap, and the shared provider of the
// library's thirteen 16-by-16 list pictures.
#include <cstdint>
#include <memory>

#include "platform/core/wintypes.h"
#include "platform/qt/qt_controls.h"
#include "uikit_export.h"
#include "uikits/corefound/fxexception.h"

namespace pm::uikit {

// A bitmap that owns its handle (the layer has no bitmap object yet).
class UIKIT_API Bitmap {
 public:
  Bitmap() = default;
  virtual ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Bitmap resource `id` (its low 16 bits), found through the class
  // library's resource chain; `module` given: only there.
  BOOL LoadBitmap(UINT id, HINSTANCE module = nullptr);
  // The bitmap resource of that name through the resource chain.
  BOOL LoadBitmap(LPCSTR name);
  // Takes ownership of a handle (the old one is deleted).
  BOOL Attach(HBITMAP bitmap);
  HBITMAP Detach();
  BOOL DeleteObject();
  HBITMAP GetSafeHandle() const { return m_hBitmap; }
  // Width and height; 0 by 0 without a bitmap.
  SIZE GetSize() const;

 private:
  HBITMAP m_hBitmap = nullptr;
};

}  // namespace pm::uikit

class UIKIT_API CUITransparentBitmap : public pm::uikit::Bitmap {
 public:
  // Draws the bitmap with its top-left corner at (x, y); pixels of the
  // transparent colour (with useTopLeft: the bitmap's pixel 0, 0) leave the
  // target as it was.
  void DrawBitmap(HDC dc, int x, int y, COLORREF transparent, bool useTopLeft) const;
};

class UIKIT_API CUITransparentPictureControl : public CStatic {
 public:
  // The transparent colour is the picture's top-left pixel.
  explicit CUITransparentPictureControl(int bitmapNumber);
  CUITransparentPictureControl(int bitmapNumber, COLORREF transparent);
  ~CUITransparentPictureControl() override;

  const CUITransparentBitmap& Picture() const { return m_bitmap; }
  void OnPaint() override;

 protected:
  bool PaintsItself() const override { return true; }

 private:
  CUITransparentBitmap m_bitmap;
  COLORREF m_clrTransparent = 0;
  bool m_bUseTopLeft = true;
};

// The library's list pictures, shared by reference count.
class UIKIT_API CUIBitmapProviderI : public CFXReferenceCountedI {
 public:
  ~CUIBitmapProviderI() override;
  // The picture at the index (0 to 12), or null; valid while the caller
  // holds a reference.
  virtual pm::uikit::Bitmap* GetBitmap(unsigned short index) = 0;
};

class UIKIT_API CUI {
 public:
  // A new provider holding one reference for the caller; null when memory
  // runs out.
  static CUIBitmapProviderI* CreateBitmapProvider();

 private:
  std::int32_t m_nReserved = 0;
};

namespace pm::uikit {
// The bitmap numbers of the provider's pictures, by index.
inline constexpr UINT kProviderBitmaps[13] = {1007, 1003, 1005, 1004, 1006, 1012, 1009,
                                              1011, 1010, 1019, 1018, 1017, 1043};
// Tests: providers alive now.
UIKIT_API int LiveBitmapProviders();
}  // namespace pm::uikit
