/*
 * Keeps pictures of one size as ARGB32 images whose pixels are either fully clear or fully opaque,
 * and draws them through device-context calls. Create must come first, since it fixes the size and
 * flags by which Add cuts a strip into pieces. Replace, Remove and Image address the same vector
 * by position, so an index holds only until an earlier picture is removed. Draw rebuilds a mask
 * and a picture from the clear pixels each time.
 */
#include "platform/qt/qt_imagelist.h"

#include <QPainter>

#include "platform/gdi/wingdi.h"
#include "platform/qt/qt_frame.h"
#include "platform/qt/qt_gdi.h"

using pm::platform::ui::BitmapFromImage;
using pm::platform::ui::ImageFromBitmap;

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int) {
  if (cx <= 0 || cy <= 0 || cx_ > 0) return FALSE;
  cx_ = cx;
  cy_ = cy;
  flags_ = flags;
  // Only a capacity hint: the cap of 4096 stops a huge count from reserving much memory, and the
  // list can still grow past it.
  if (initial > 0) images_.reserve(static_cast<std::size_t>(std::min(initial, 4096)));
  return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  const QImage strip = pm::platform::ui::LoadResourceImage(bitmapId);
  if (strip.isNull() || cx <= 0) return FALSE;
  // With CLR_NONE the list gets no mask flag, so a mask colour given to a later Add has no effect
  // either.
  if (!Create(cx, strip.height(), mask == CLR_NONE ? ILC_COLOR : ILC_MASK, 0, grow)) return FALSE;
  return Add(strip, mask) >= 0;
}

BOOL CImageList::DeleteImageList() {
  if (cx_ == 0) return FALSE;
  images_.clear();
  cx_ = cy_ = 0;
  flags_ = 0;
  return TRUE;
}

int CImageList::Add(const QImage& image, COLORREF mask) {
  if (cx_ == 0 || image.isNull()) return -1;
  const QImage source = image.convertToFormat(QImage::Format_ARGB32);
  const int first = GetImageCount();
  // A strip 70 wide with cx_ 16 gives 4 pieces and drops the last 6 columns; one 10 wide still
  // gives 1 piece, its right 6 columns left clear.
  const int pieces = std::max(1, source.width() / cx_);
  const bool masked = (flags_ & ILC_MASK) != 0 && mask != CLR_NONE;
  // A COLORREF has red in its low byte, a QRgb has blue there: 0x00FF0000 is blue and becomes
  // qRgb(0, 0, 255).
  const QRgb key = qRgb(mask & 0xFF, (mask >> 8) & 0xFF, (mask >> 16) & 0xFF);
  for (int n = 0; n < pieces; ++n) {
    QImage piece(cx_, cy_, QImage::Format_ARGB32);
    piece.fill(Qt::transparent);
    for (int y = 0; y < std::min(cy_, source.height()); ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
      auto* out = reinterpret_cast<QRgb*>(piece.scanLine(y));
      for (int x = 0; x < cx_ && n * cx_ + x < source.width(); ++x) {
        // The source's own alpha is overridden, so only the mask colour can make a pixel clear;
        // the comparison leaves the alpha byte out.
        const QRgb p = in[n * cx_ + x] | 0xFF000000u;
        out[x] = masked && (p & 0xFFFFFF) == (key & 0xFFFFFF) ? 0 : p;
      }
    }
    images_.push_back(std::move(piece));
  }
  return first;
}

int CImageList::Add(HBITMAP bitmap, COLORREF mask) {
  if (bitmap == nullptr) return -1;
  return Add(ImageFromBitmap(bitmap), mask);
}

namespace {

// An icon's picture at the size, each pixel either clear or opaque (the
// icon's mask), as the pictures of a list are.
QImage IconPicture(HICON icon, int cx, int cy) {
  QImage image = pm::platform::ui::ImageFromIcon(icon, cx, cy);
  if (image.isNull()) return image;
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Alpha 127 becomes clear and 128 opaque. Draw treats only alpha 0 as transparent, so
      // half-clear edges must be settled here.
      line[x] = qAlpha(line[x]) < 128 ? 0 : (line[x] | 0xFF000000u);
    }
  }
  return image;
}

}  // namespace

int CImageList::Add(HICON icon) {
  if (cx_ == 0) return -1;
  QImage picture = IconPicture(icon, cx_, cy_);
  if (picture.isNull()) return -1;
  images_.push_back(std::move(picture));
  return GetImageCount() - 1;
}

BOOL CImageList::Replace(int index, HICON icon) {
  if (index < 0 || index >= GetImageCount()) return FALSE;
  QImage picture = IconPicture(icon, cx_, cy_);
  if (picture.isNull()) return FALSE;
  images_[static_cast<std::size_t>(index)] = std::move(picture);
  return TRUE;
}

BOOL CImageList::Replace(int index, HBITMAP bitmap, COLORREF mask) {
  if (index < 0 || index >= GetImageCount() || bitmap == nullptr) return FALSE;
  // A temporary list of the same size and flags cuts and masks the bitmap just as Add does. Only
  // its first piece is taken, and a failure leaves the old picture in place.
  CImageList one;
  one.Create(cx_, cy_, flags_, 1, 0);
  if (one.Add(bitmap, mask) < 0) return FALSE;
  images_[static_cast<std::size_t>(index)] = one.images_.front();
  return TRUE;
}

BOOL CImageList::Remove(int index) {
  if (index == -1) {
    // Size and flags stay, so the list can be filled again without Create, unlike after
    // DeleteImageList.
    images_.clear();
    return TRUE;
  }
  if (index < 0 || index >= GetImageCount()) return FALSE;
  // Later pictures move down by one: after removing 1 from 0, 1, 2, the old 2 is found at 1.
  images_.erase(images_.begin() + index);
  return TRUE;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const {
  if (cx_ == 0 || cx == nullptr || cy == nullptr) return FALSE;
  *cx = cx_;
  *cy = cy_;
  return TRUE;
}

QImage CImageList::Image(int index) const {
  if (index < 0 || index >= GetImageCount()) return {};
  return images_[static_cast<std::size_t>(index)];
}

BOOL CImageList::Draw(HDC dc, int index, POINT point, UINT) const {
  if (dc == nullptr || index < 0 || index >= GetImageCount()) return FALSE;
  const QImage& image = images_[static_cast<std::size_t>(index)];
  // The classic masked copy: the mask (white where transparent) ANDed in,
  // then the picture (black where transparent) ORed over it.
  QImage mask(cx_, cy_, QImage::Format_RGB32), picture(cx_, cy_, QImage::Format_RGB32);
  bool anyTransparent = false;
  for (int y = 0; y < cy_; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
    auto* p = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < cx_; ++x) {
      const bool clear = qAlpha(in[x]) == 0;
      anyTransparent = anyTransparent || clear;
      // For a target pixel D and a picture pixel P, a clear spot gives D AND white = D, then D OR
      // black = D; an opaque one gives D AND black = black, then black OR P = P.
      m[x] = clear ? 0xFFFFFFFFu : 0xFF000000u;
      p[x] = clear ? 0xFF000000u : (in[x] | 0xFF000000u);
    }
  }
  HDC memory = CreateCompatibleDC(dc);
  if (memory == nullptr) return FALSE;
  BOOL ok = TRUE;
  // A picture without clear pixels needs no mask pass and is copied in one step with SRCCOPY.
  if (anyTransparent) {
    HBITMAP m = BitmapFromImage(mask);
    HGDIOBJ old = SelectObject(memory, m);
    ok = BitBlt(dc, point.x, point.y, cx_, cy_, memory, 0, 0, SRCAND);
    // A bitmap cannot be deleted properly while selected into a context, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteObject(m);
  }
  HBITMAP p = BitmapFromImage(picture);
  HGDIOBJ old = SelectObject(memory, p);
  ok = ok &&
       BitBlt(dc, point.x, point.y, cx_, cy_, memory, 0, 0, anyTransparent ? SRCPAINT : SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(p);
  DeleteDC(memory);
  return ok;
}
