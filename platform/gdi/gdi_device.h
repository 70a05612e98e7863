#pragma once
// The interface between the GDI calls and the devices that carry them out. The
// calls of wingdi.h keep the device-context state (mapping, selected objects,
// colours, modes), turn logical into device coordinates and hand a device
// finished shapes in device pixels. Backends (raster bitmaps here, printers,
// PDF and SVG in the window layer) implement Device; text measuring and
// drawing go through a TextEngine so that a headless build measures with
// fixed metrics and the window layer with real fonts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/gdi/region.h"
#include "platform/gdi/wingdi.h"
#include "platform_gdi_export.h"

namespace pm::platform::gdi {

// Pixels of a bitmap: 32 bits each, 0xffRRGGBB (the memory layout of a
// 32-bit RGB image), rows top-down without padding. A monochrome bitmap keeps
// the same layout with only black and white pixels.
struct Pixmap {
  int width = 0;
  int height = 0;
  bool mono = false;
  std::vector<std::uint32_t> pixels;

  std::uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

inline std::uint32_t PixelFromColor(COLORREF c) {
  return 0xff000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
         GetBValue(c);
}
inline COLORREF ColorFromPixel(std::uint32_t p) {
  return RGB(BYTE(p >> 16), BYTE(p >> 8), BYTE(p));
}

// A pen in device terms: width in pixels (at least 1), colour resolved to RGB.
struct PenInfo {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

// A brush in device terms. Pattern brushes tile their bitmap from the brush
// origin; a monochrome pattern paints its 0 (black) pixels in `fore` (the
// text colour) and its 1 (white) pixels in `back` (the background colour).
struct BrushInfo {
  UINT style = BS_SOLID;
  COLORREF color = 0;
  const Pixmap* pattern = nullptr;
  COLORREF fore = 0;
  COLORREF back = 0xFFFFFF;
  POINT origin{0, 0};

  bool Null() const { return style == BS_NULL; }
  std::uint32_t PixelAt(int x, int y) const;
};

// A font in device terms: the LOGFONT with its height and width in pixels.
struct FontInfo {
  LOGFONT lf{};
};

// State that applies to every drawing call.
struct DrawState {
  int rop2 = R2_COPYPEN;
  int bkMode = OPAQUE;
  COLORREF bkColor = 0xFFFFFF;
  COLORREF textColor = 0;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  const Region* clip = nullptr;  // device clip region, or none
};

enum class ShapeKind { Rectangle, RoundRect, Ellipse, Polygon };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Rectangle;
  RECT box{};     // bounding box, right and bottom excluded
  SIZE corner{};  // round-rectangle corner ellipse diameters, pixels
  const POINT* points = nullptr;
  int count = 0;
};

// One run of text at a reference point. `offsetX` moves the start along the
// baseline (alignment), `baseline` is the distance from the reference point
// down to the baseline (ascent for TA_TOP, 0 for TA_BASELINE, -descent for
// TA_BOTTOM). `advances` holds each character's advance in pixels.
struct TextRun {
  int x = 0;
  int y = 0;
  int offsetX = 0;
  int baseline = 0;
  const char* text = nullptr;
  int count = 0;
  const int* advances = nullptr;
  const FontInfo* font = nullptr;
  bool opaque = false;  // fill the character cells with the background colour
};

class PLATFORM_GDI_API TextEngine {
 public:
  virtual ~TextEngine();
  virtual void Metrics(const FontInfo& font, TEXTMETRIC& out) = 0;
  // Advances in pixels of each byte (code page 1252) of text.
  virtual void Advances(const FontInfo& font, const char* text, int count, int* out) = 0;
  // Draws a run onto a raster surface; engines without glyphs draw nothing.
  virtual void Render(Pixmap& target, const TextRun& run, const DrawState& state) = 0;
};

// Fixed metrics: every character has the same advance, every font the same
// height; draws no glyphs. The measuring context's engine and the default
// text engine of raster surfaces until a window layer installs its own.
struct FixedMetrics {
  int charWidth = 8;
  int height = 16;
  int ascent = 13;
  int internalLeading = 3;
  int externalLeading = 0;
};

class PLATFORM_GDI_API FixedTextEngine : public TextEngine {
 public:
  explicit FixedTextEngine(const FixedMetrics& m) : m_(m) {}
  void Metrics(const FontInfo& font, TEXTMETRIC& out) override;
  void Advances(const FontInfo& font, const char* text, int count, int* out) override;
  void Render(Pixmap& target, const TextRun& run, const DrawState& state) override;
  const FixedMetrics& Fixed() const { return m_; }

 private:
  FixedMetrics m_;
};

// The engine raster surfaces measure and draw text with; the window layer
// installs one on real fonts. Null restores the fixed default.
PLATFORM_GDI_API void SetRasterTextEngine(std::shared_ptr<TextEngine> engine);
PLATFORM_GDI_API TextEngine& RasterTextEngine();

class PLATFORM_GDI_API Device {
 public:
  virtual ~Device();
  virtual int Caps(int index) const = 0;
  // The pixels of a raster device, or null for vector devices.
  virtual Pixmap* Surface() { return nullptr; }
  // Raster devices of memory contexts move to the bitmap selected next.
  virtual bool Retarget(Pixmap* target) {
    (void)target;
    return false;
  }
  virtual TextEngine& Text() = 0;
  // Vector devices draw R2_NOT and R2_XORPEN nothing (they are screen-only).
  virtual bool IsVector() const { return false; }

  virtual void Polyline(const POINT* pts, int count, const PenInfo& pen, const DrawState& st) = 0;
  virtual void Shape(const ShapeDesc& shape, const PenInfo* pen, const BrushInfo* brush,
                     const DrawState& st) = 0;
  // Elliptic arc counter-clockwise from angle a0 to a1 (radians, y up).
  virtual void ArcStroke(const RECT& box, double a0, double a1, const PenInfo& pen,
                         const DrawState& st) = 0;
  virtual void FillRegion(const Region& rgn, const BrushInfo& brush, const DrawState& st) = 0;
  virtual void DrawText(const TextRun& run, const DrawState& st) = 0;
  // Blit of src pixels (sx, sy, sw, sh) onto (x, y, w, h) with a ternary
  // raster operation; negative extents mirror. `brush` is the pattern P.
  // srcBk is the source context's background colour (colour-to-mono
  // conversion); st.textColor / st.bkColor colour a monochrome source.
  virtual bool Blit(int x, int y, int w, int h, const Pixmap* src, int sx, int sy, int sw, int sh,
                    DWORD rop, const BrushInfo* brush, COLORREF srcBk, const DrawState& st) = 0;

  // Documents and pages; devices that are not printers answer SP_ERROR.
  virtual int StartDoc(const std::string& name) {
    (void)name;
    return SP_ERROR;
  }
  virtual int EndDoc() { return SP_ERROR; }
  virtual int AbortDoc() { return SP_ERROR; }
  virtual int StartPage() { return SP_ERROR; }
  virtual int EndPage() { return SP_ERROR; }
};

// Makes a device context over a device; the context owns the device.
PLATFORM_GDI_API HDC CreateDeviceDC(std::unique_ptr<Device> device, bool memoryDC = false);
// The device of a context, or null.
PLATFORM_GDI_API Device* DeviceOf(HDC hdc);
// The pixels of a bitmap handle, or null.
PLATFORM_GDI_API Pixmap* PixmapOf(HBITMAP bitmap);
// A new bitmap handle owning these pixels.
PLATFORM_GDI_API HBITMAP CreateBitmapFromPixmap(Pixmap pixels);

// The software rasteriser over a pixmap; used by memory device contexts and
// the window layer's back buffers. Exact for every raster operation.
PLATFORM_GDI_API std::unique_ptr<Device> CreateRasterDevice(Pixmap* target, int dpi = 96);

// Number of live GDI objects (pens, brushes, fonts, bitmaps, regions,
// palettes, contexts); tests use it to find leaks.
PLATFORM_GDI_API size_t LiveObjectCount();

}  // namespace pm::platform::gdi
