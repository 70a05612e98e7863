#pragma once
// Image lists: pictures of one size, addressed by index, drawn with a mask
// colour shown through. The list and tab controls show their items'
// pictures from them; Draw puts one into any device context.
#include <QImage>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_ui_export.h"

// Create flags: the colour depth is the bitmaps' own; ILC_MASK makes the
// mask colour of Add transparent.
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
// Draw styles.
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;
// The state bits of list and tree items that show image i of the state list.
constexpr UINT INDEXTOSTATEIMAGEMASK(UINT i) { return i << 12; }

class PLATFORM_UI_API CImageList {
 public:
  CImageList() = default;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // An empty list of cx by cy pictures. FALSE for a size that is not positive
  // or a list made already.
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // A list cut from the bitmap resource `bitmapId` in pieces cx wide (the
  // bitmap's height), `mask` the transparent colour (CLR_NONE: none).
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
  BOOL DeleteImageList();
  BOOL IsCreated() const { return cx_ > 0; }

  // Adds the bitmap's pictures (one per cx of its width, at least one);
  // pixels of the mask colour become transparent when the list has a mask.
  // The index of the first one, -1 when the bitmap or the list is missing.
  int Add(HBITMAP bitmap, COLORREF mask);
  int Add(const QImage& image, COLORREF mask);
  // Adds the bitmap's pictures with a mask bitmap of the same size: pixels
  // that are white in the mask become transparent (all opaque in a list
  // without ILC_MASK). -1 when a bitmap or the list is missing.
  int Add(HBITMAP bitmap, HBITMAP mask);
  // Adds the picture of an icon of LoadIcon at the list's size, transparent
  // where the icon is; -1 when the icon or the list is missing.
  int Add(HICON icon);
  // Replaces picture `index`; FALSE when there is none.
  BOOL Replace(int index, HBITMAP bitmap, COLORREF mask);
  BOOL Replace(int index, HICON icon);
  // Removes picture `index`, or all of them with -1.
  BOOL Remove(int index);
  int GetImageCount() const { return static_cast<int>(images_.size()); }
  BOOL GetIconSize(int* cx, int* cy) const;

  // Draws picture `index` with its top left at `point`; the transparent
  // parts leave the context as it was. FALSE for a bad index or context.
  BOOL Draw(HDC dc, int index, POINT point, UINT style) const;
  // The picture for the Qt views (a null image for a bad index).
  QImage Image(int index) const;

 private:
  int cx_ = 0, cy_ = 0;
  UINT flags_ = 0;
  std::vector<QImage> images_;  // ARGB32, transparent where masked
};
