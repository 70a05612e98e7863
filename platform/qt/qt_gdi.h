#pragma once
// The device-context layer on Qt: real fonts for the raster backend, the
// printer, PDF and SVG backends, window back buffers and image files.
#include <QFont>
#include <QImage>
#include <memory>
#include <string>

#include "platform/core/wintypes.h"
#include "platform/gdi/gdi_device.h"
#include "platform_ui_export.h"

class QPrinter;

namespace pm::platform::ui {

// Makes raster bitmaps measure and draw text with Qt's fonts. Called once at
// start-up by window programs (and by the tests of this layer).
PLATFORM_UI_API void InstallQtGdi();
// For programs without windows that still draw text (benchmarks, batch
// printing): makes an offscreen Qt application when there is none, deleted
// at exit, and installs the Qt fonts.
PLATFORM_UI_API void EnsureOffscreenApplication();

// The installed font that stands in for a Windows face name (Arial becomes
// Liberation Sans, MS Sans Serif DejaVu Sans, and so on).
PLATFORM_UI_API QString MapFaceName(const char* face);
// A LOGFONT in device pixels as a QFont: a negative height is the character
// height, a positive one the cell height; antialiasing off.
PLATFORM_UI_API QFont FontFromLogFont(const LOGFONT& lf);

// Printer backends (file names are 1252 text, written where the platform's
// file open writes them). Pages are `widthMm` by `heightMm`; drawing happens at
// `dpi` dots per inch. The context owns the writer; StartDoc / StartPage /
// EndPage / EndDoc / AbortDoc run the job. With `appendDocuments` the
// documents printed on the context follow one another in the file, which is
// finished when the context goes; without it each EndDoc finishes the file
// and the next document starts it again (a printer the user prints to).
PLATFORM_UI_API HDC CreatePdfDC(const std::string& path, double widthMm, double heightMm,
                                int dpi = 300, bool appendDocuments = true);
// Over a printer set up by the caller (it must outlive the context).
PLATFORM_UI_API HDC CreatePrinterDC(QPrinter* printer);
// The same over a printer the context keeps until it is deleted.
PLATFORM_UI_API HDC CreateOwnedPrinterDC(std::unique_ptr<QPrinter> printer);
// Turns the context's printer to landscape or portrait and takes over its
// new page; false when the printer refuses or a document is running.
PLATFORM_UI_API bool ResetPrinterDC(HDC dc, bool landscape);
// Turns the pages of a PDF context to landscape or portrait (the paper's
// sides swapped); taken for the next page, so only before a document or
// between two of them. True when the pages already have that orientation.
PLATFORM_UI_API bool ResetPdfDC(HDC dc, bool landscape);
// An SVG picture of width by height pixels at dpi; written when the context
// is deleted.
PLATFORM_UI_API HDC CreateSvgDC(const std::string& path, int width, int height, int dpi = 96);

// A window's back buffer: a memory context over a colour bitmap of the
// window's size, drawn into outside painting too and shown with Image().
class PLATFORM_UI_API BackBuffer {
 public:
  BackBuffer(int width, int height);
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  // New size; the contents are kept where they overlap, new parts are white.
  void Resize(int width, int height);
  HDC DC() const { return dc_; }
  HBITMAP Bitmap() const { return bitmap_; }
  // The pixels as an image without copying; valid until the next Resize.
  QImage Image() const;

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  void* old_ = nullptr;
};

// Images: a copy of a bitmap's pixels, and a bitmap of an image's.
PLATFORM_UI_API QImage ImageFromBitmap(HBITMAP bitmap);
PLATFORM_UI_API HBITMAP BitmapFromImage(const QImage& image);

enum class ImageFormat { Jpeg, Bmp, Tiff, Tga };
// Writes a bitmap as an image file; BMP and Targa by our own writers, JPEG
// and TIFF through Qt's image plugins. False when the file can't be written.
PLATFORM_UI_API bool SaveBitmapFile(HBITMAP bitmap, const std::string& path, ImageFormat format);

}  // namespace pm::platform::ui
