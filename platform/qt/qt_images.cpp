// Window back buffers, bitmaps as images and image files.
#include <QImageWriter>
#include <cstdio>
#include <cstring>

#include "platform/gdi/bmp_codec.h"
#include "platform/qt/qt_gdi_internal.h"

namespace pm::platform::ui {

using namespace pm::platform::gdi;

// The text engine is installed before the context exists, so text drawn into the buffer finds it.
BackBuffer::BackBuffer(int width, int height) {
  InstallQtGdi();
  dc_ = CreateCompatibleDC(nullptr);
  Resize(width, height);
}

BackBuffer::~BackBuffer() {
  // The context's first bitmap goes back in, which frees ours to be deleted after the context.
  if (old_) SelectObject(dc_, old_);
  DeleteDC(dc_);
  if (bitmap_) DeleteObject(bitmap_);
}

// Swaps in a new white bitmap and keeps the overlapping part of the old picture. Going from 100x50
// to 80x60 copies 80 pixels of each of 50 rows and leaves the bottom 10 rows white.
void BackBuffer::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  HBITMAP next = CreateBitmap(width, height, 1, 32, nullptr);
  // On failure the old bitmap stays selected and usable at its old size.
  if (!next) return;
  Pixmap* np = PixmapOf(next);
  std::fill(np->pixels.begin(), np->pixels.end(), 0xFFFFFFFFu);
  if (const Pixmap* op = bitmap_ ? PixmapOf(bitmap_) : nullptr) {
    for (int y = 0; y < std::min(op->height, height); ++y) {
      std::memcpy(np->Row(y), op->Row(y), sizeof(std::uint32_t) * std::min(op->width, width));
    }
  }
  HGDIOBJ prev = SelectObject(dc_, next);
  // Only the first swap returns the context's own bitmap; later ones return our previous bitmap,
  // which is deleted next.
  if (!old_) old_ = prev;
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = next;
}

QImage BackBuffer::Image() const {
  Pixmap* px = PixmapOf(bitmap_);
  if (!px) return QImage();
  // The image wraps the bitmap's pixels without copying them, so it must not be used after the
  // next Resize or the buffer's end.
  return QImage(reinterpret_cast<const uchar*>(px->pixels.data()), px->width, px->height,
                px->width * 4, QImage::Format_RGB32);
}

QImage ImageFromBitmap(HBITMAP bitmap) {
  const Pixmap* px = PixmapOf(bitmap);
  if (!px) return QImage();
  // Unlike BackBuffer::Image, this copies the rows, so the result outlives the bitmap.
  QImage img(px->width, px->height, QImage::Format_RGB32);
  for (int y = 0; y < px->height; ++y) {
    std::memcpy(img.scanLine(y), px->Row(y), sizeof(std::uint32_t) * px->width);
  }
  return img;
}

HBITMAP BitmapFromImage(const QImage& image) {
  if (image.isNull()) return nullptr;
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  Pixmap px;
  px.width = rgb.width();
  px.height = rgb.height();
  px.pixels.resize(size_t(px.width) * px.height);
  for (int y = 0; y < px.height; ++y) {
    std::memcpy(px.Row(y), rgb.constScanLine(y), sizeof(std::uint32_t) * px.width);
  }
  return CreateBitmapFromPixmap(std::move(px));
}

namespace {

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Checked before fopen, whose "wb" would empty an existing file.
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The close comes first in the condition so that it runs even after a short write; it can fail
  // too, when buffered bytes cannot be written.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace

bool SaveBitmapFile(HBITMAP bitmap, const std::string& path, ImageFormat format) {
  const Pixmap* px = PixmapOf(bitmap);
  if (!px) return false;
  switch (format) {
    case ImageFormat::Bmp:
      return WriteBytes(path, EncodeBmpFile(*px));
    case ImageFormat::Tga:
      return WriteBytes(path, EncodeTga(*px));
    case ImageFormat::Jpeg:
    case ImageFormat::Tiff: {
      QImageWriter w(QString::fromStdString(path), format == ImageFormat::Jpeg ? "jpeg" : "tiff");
      return w.write(ImageFromBitmap(bitmap));
    }
  }
  return false;
}

}  // namespace pm::platform::ui
