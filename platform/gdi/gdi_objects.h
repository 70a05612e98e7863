#pragma once
// Internals of the device-context layer shared by its source files: the
// object table, the device-context state and the helpers the calls use.
// Not installed for other libraries.
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_device.h"

namespace pm::platform::gdi {

enum class Kind : std::uint8_t { None, Pen, Brush, Font, Bitmap, Region, Palette, DC };

class DC;
class Recording;

struct Object {
  Kind kind = Kind::None;
  bool stock = false;
  bool deletePending = false;  // deleted while selected: freed when released
  int refs = 0;                // selections in device contexts (and saved states)
  HDC selectedInto = nullptr;  // bitmaps: the memory context holding it
  LOGPEN pen{};
  LOGBRUSH brush{};
  std::shared_ptr<Pixmap> pattern;  // pattern brushes: a copy of the bitmap
  LOGFONT font{};
  std::shared_ptr<Pixmap> bitmap;
  Region region;
  std::vector<PALETTEENTRY> palette;
  std::unique_ptr<DC> dc;
};

// Looks a handle up; null for handles that are not (or no longer) objects.
Object* Lookup(const void* handle);
Object* Lookup(const void* handle, Kind kind);
void* NewObject(std::unique_ptr<Object> obj);
void AddRef(const void* handle);
void Release(const void* handle);

struct DCState {
  int mapMode = MM_TEXT;
  POINT wOrg{0, 0};
  POINT vOrg{0, 0};
  SIZE wExt{1, 1};
  SIZE vExt{1, 1};
  POINT pos{0, 0};
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  HPALETTE palette = nullptr;
  COLORREF text = 0;
  COLORREF bk = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT align = 0;
  int charExtra = 0;
  int polyFill = ALTERNATE;
  int stretch = BLACKONWHITE;
  POINT brushOrg{0, 0};
  bool hasClip = false;
  Region clip;  // device coordinates
};

class DC {
 public:
  DC();
  ~DC();
  std::unique_ptr<Device> device;
  bool memory = false;
  DCState st;
  std::vector<DCState> saved;
  ABORTPROC abortProc = nullptr;
  std::unique_ptr<Recording> recording;  // set on recording contexts
  HDC self = nullptr;

  // Scratch buffers reused by the drawing calls (no allocation per call).
  std::vector<POINT> pts;
  std::vector<int> advances;
  FontInfo fontInfo;
  HFONT fontInfoOf = nullptr;
  SIZE fontInfoW{0, 0};  // extents the cached font was scaled with
  SIZE fontInfoV{0, 0};

  bool Identity() const { return st.wExt.cx == st.vExt.cx && st.wExt.cy == st.vExt.cy; }
  POINT ToDevice(int x, int y) const;
  POINT ToLogical(int x, int y) const;
  int WidthToDevice(int w) const;
  int HeightToDevice(int h) const;
  int WidthToLogical(int w) const;
  int HeightToLogical(int h) const;
  COLORREF Resolve(COLORREF c) const;
  DrawState Draw() const;
  bool PenOf(PenInfo& out) const;  // false for a null pen
  bool BrushOf(HBRUSH h, BrushInfo& out) const;
  const FontInfo& Font();
};

DC* DCOf(HDC hdc);
long long MulDivRound(long long a, long long b, long long c);
// |v| without overflow for the most negative int.
inline int Abs32(int v) { return v == INT32_MIN ? INT32_MAX : (v < 0 ? -v : v); }

}  // namespace pm::platform::gdi

namespace pm::platform::gdi {

// Operations a recording context keeps; replay calls the same GDI calls on
// the target context.
enum class Op : std::uint8_t {
  SetMapMode,
  SetWindowExt,
  SetViewportExt,
  SetWindowOrg,
  SetViewportOrg,
  SetROP2,
  SetBkMode,
  SetBkColor,
  SetTextColor,
  SetTextAlign,
  SetCharExtra,
  SetPolyFill,
  SetStretch,
  SetBrushOrg,
  MoveTo,
  LineTo,
  Polyline,
  Polygon,
  Rectangle,
  RoundRect,
  Ellipse,
  Arc,
  FillRect,
  FrameRect,
  InvertRect,
  FocusRect,
  PatBlt,
  SelectObj,
  SelectClip,
  IntersectClip,
  FillRgn,
  PaintRgn,
  FrameRgn,
  InvertRgn,
  ExtTextOut,
  Blit,
  SetPixel,
  SaveDC,
  RestoreDC,
  RealizePalette
};

// Appends one operation with its integer arguments (and optional bytes).
void Record(DC& dc, Op op, std::initializer_list<int> args, const void* bytes = nullptr,
            size_t length = 0);
// Object and region arguments: their index in the recording.
int RecordObject(DC& dc, HGDIOBJ obj);
int RecordRegion(DC& dc, const Region& rgn);
int RecordImage(DC& dc, const Pixmap& px, int sx, int sy, int sw, int sh);

// Blits pixels onto a context with its mapping (StretchDIBits, replay).
bool BlitPixmap(HDC dest, int x, int y, int w, int h, const Pixmap& src, int sx, int sy, int sw,
                int sh, DWORD rop, COLORREF srcBk);

}  // namespace pm::platform::gdi
