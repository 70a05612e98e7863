// Pictures with a mask bitmap in an image list.
#include <algorithm>

#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_imagelist.h"

// Cuts the bitmap and its mask in step, reading both at the same position, and returns the index
// of the first piece. Nothing is added unless both bitmaps give an image.
int CImageList::Add(HBITMAP bitmap, HBITMAP mask) {
  if (bitmap == nullptr || mask == nullptr || cx_ <= 0) return -1;
  const QImage source =
      pm::platform::ui::ImageFromBitmap(bitmap).convertToFormat(QImage::Format_ARGB32);
  const QImage shape =
      pm::platform::ui::ImageFromBitmap(mask).convertToFormat(QImage::Format_RGB32);
  if (source.isNull() || shape.isNull()) return -1;
  const bool masked = (flags_ & ILC_MASK) != 0;
  const int first = GetImageCount();
  const int pieces = std::max(1, source.width() / cx_);
  for (int n = 0; n < pieces; ++n) {
    QImage piece(cx_, cy_, QImage::Format_ARGB32);
    piece.fill(Qt::transparent);
    for (int y = 0; y < std::min(cy_, source.height()); ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
      // A mask smaller than the bitmap is allowed: pixels below or to the right of it count as
      // unmasked and stay opaque.
      const auto* m =
          y < shape.height() ? reinterpret_cast<const QRgb*>(shape.constScanLine(y)) : nullptr;
      auto* out = reinterpret_cast<QRgb*>(piece.scanLine(y));
      for (int x = 0; x < cx_ && n * cx_ + x < source.width(); ++x) {
        const int sx = n * cx_ + x;
        // Only exact white clears a pixel; 0xFEFEFE stays opaque. With cx_ 16, column 3 of piece 2
        // is read at sx 35.
        const bool clear =
            masked && m != nullptr && sx < shape.width() && (m[sx] & 0xFFFFFFu) == 0xFFFFFFu;
        out[x] = clear ? 0u : (in[sx] | 0xFF000000u);
      }
    }
    images_.push_back(std::move(piece));
  }
  return first;
}
