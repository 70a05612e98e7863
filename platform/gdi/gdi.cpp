// GDI objects, device-context state, mapping and the drawing calls. Every
// call checks its handle, records itself on recording contexts, turns
// logical coordinates into device pixels and hands the device a finished
// shape.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/winerror.h"
#include "platform/gdi/gdi_objects.h"

namespace pm::platform::gdi {

namespace {

// One entry of the handle table. The generation outlives the object: FreeSlot raises it when the
// object goes, so handles made for the earlier occupant no longer match in Lookup.
struct Slot {
  std::uint32_t gen = 1;
  std::unique_ptr<Object> obj;
};

// Freed entries stay in slots and wait in freeList for reuse, while live counts the occupied ones.
// Objects are held through unique_ptr, so an Object pointer stays valid when slots grows, but a
// reference to a Slot does not.
struct Table {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeList;
  size_t live = 0;
};

// The table is built on the first call, so it is ready even for handles made during static
// initialisation.
Table& Objects() {
  static Table t;
  return t;
}

// Handles carry a slot index and a generation, so that a deleted handle is
// never mistaken for the object that later takes its slot.
constexpr std::uint64_t kTag = 0x5;
// The low four bits hold the tag, the next 24 the slot index and the rest the generation. Index 3
// with generation 1 gives 0x1000003, which shifted and tagged becomes 0x10000035.
void* MakeHandle(std::uint32_t index, std::uint32_t gen) {
  std::uint64_t v = ((std::uint64_t(gen) << 24 | index) << 4) | kTag;
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(v));
}
// Undoes MakeHandle. A value without the tag is refused and leaves the outputs untouched; whether
// the index and generation are current is for Lookup to check.
bool SplitHandle(const void* h, std::uint32_t& index, std::uint32_t& gen) {
  auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(h));
  if ((v & 0xF) != kTag) return false;
  v >>= 4;
  index = static_cast<std::uint32_t>(v & 0xFFFFFF);
  gen = static_cast<std::uint32_t>(v >> 24);
  return true;
}

// The index must belong to an occupied slot: freeing it twice would list it twice in freeList, and
// two later objects would share one slot. Raising the generation is what makes the outstanding
// handles stale.
void FreeSlot(std::uint32_t index) {
  Table& t = Objects();
  t.slots[index].obj.reset();
  t.slots[index].gen++;
  t.freeList.push_back(index);
  t.live--;
}

}  // namespace

// Answers null for a null handle, a foreign tag, an index beyond the table or an old generation.
// An object whose deletion is pending is still found, since contexts go on drawing with it;
// callers that must refuse it test deletePending themselves.
Object* Lookup(const void* handle) {
  std::uint32_t index = 0, gen = 0;
  if (!handle || !SplitHandle(handle, index, gen)) return nullptr;
  Table& t = Objects();
  if (index >= t.slots.size() || t.slots[index].gen != gen) return nullptr;
  return t.slots[index].obj.get();
}

Object* Lookup(const void* handle, Kind kind) {
  Object* o = Lookup(handle);
  return o && o->kind == kind ? o : nullptr;
}

// Takes ownership of the object and answers its handle. The slot freed last is reused first, and
// its generation was already raised by FreeSlot, so the new handle differs from the old one. On
// failure the object is destroyed with the argument.
void* NewObject(std::unique_ptr<Object> obj) {
  Table& t = Objects();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    // The index has to fit the 24 bits MakeHandle gives it; a larger one would run into the
    // generation.
    if (t.slots.size() >= 0xFFFFFF) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].obj = std::move(obj);
  t.live++;
  return MakeHandle(index, t.slots[index].gen);
}

// Counts one more context state that holds the object. Stale and null handles are ignored, so
// callers need not test them.
void AddRef(const void* handle) {
  if (Object* o = Lookup(handle)) o->refs++;
}

// Gives back one reference. The object is freed here only if DeleteObject was called while it was
// still in use; otherwise it lives on with a count of zero until it is deleted.
void Release(const void* handle) {
  Object* o = Lookup(handle);
  if (!o) return;
  // The count can already be zero: CreateDeviceDC puts stock handles into a new context without
  // AddRef, and they are released like the others.
  if (o->refs > 0) o->refs--;
  if (o->refs == 0 && o->deletePending) {
    std::uint32_t index = 0, gen = 0;
    SplitHandle(handle, index, gen);
    FreeSlot(index);
  }
}

// Stock objects count too, from the moment they are first asked for.
size_t LiveObjectCount() { return Objects().live; }

// a * b / c rounded to the nearest whole number, halves upwards (towards
// positive infinity), as GDI rounds its coordinate transforms.
long long MulDivRound(long long a, long long b, long long c) {
  // A zero divisor answers 0 instead of trapping.
  if (c == 0) return 0;
  // 128-bit intermediate: coordinates and extents may each use all 32 bits.
  __int128 n = static_cast<__int128>(a) * b;
  // The divisor is made positive first, because the floor step below tests only the sign of the
  // numerator.
  __int128 d = c;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  // Rounding is floor(n/d + 1/2), written as (2n + d) / 2d to stay in whole numbers. For 3 * 1 / 2
  // that is 8 / 4 = 2, and for -3 * 1 / 2 it is -4 / 4 = -1, so both halves go up.
  __int128 num = 2 * n + d, den = 2 * d;
  __int128 q = num / den;
  // C++ division cuts towards zero, so a negative quotient with a remainder is one too high. For
  // -5 / 3 the step gives -7 / 6 = -1, lowered here to -2.
  if ((num % den != 0) && (num < 0)) --q;  // floor division
  if (q > INT64_MAX) return INT64_MAX;
  if (q < INT64_MIN) return INT64_MIN;
  return static_cast<long long>(q);
}

// The common entry check of the calls that take a context. It sets the last error itself, so
// callers only answer their own failure value. The pointer belongs to the table and dies with
// DeleteDC.
DC* DCOf(HDC hdc) {
  Object* o = Lookup(hdc, Kind::DC);
  if (!o || o->deletePending) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return o->dc.get();
}

Device::~Device() = default;
TextEngine::~TextEngine() = default;

// The colour of the brush at a device pixel. Without a usable pattern it is the solid colour;
// otherwise the pattern is tiled from origin.
std::uint32_t BrushInfo::PixelAt(int x, int y) const {
  if (style != BS_PATTERN || !pattern || pattern->width <= 0 || pattern->height <= 0) {
    return PixelFromColor(color);
  }
  int px = (x - origin.x) % pattern->width;
  int py = (y - origin.y) % pattern->height;
  // The remainder of a negative number is negative in C++. One pixel left of the origin of an 8
  // wide pattern gives -1, which becomes column 7, so the tiling runs on without a seam.
  if (px < 0) px += pattern->width;
  if (py < 0) py += pattern->height;
  std::uint32_t p = pattern->Row(py)[px];
  // In a monochrome pattern black pixels take the text colour and the others the background
  // colour, both of which BrushOf took from the context.
  if (pattern->mono) return PixelFromColor((p & 0xFFFFFF) ? back : fore);
  return p;
}

namespace {
// Coordinates are computed wide and kept inside 32 bits.
LONG Clamp32(long long v) {
  return static_cast<LONG>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

// Subtracts the window origin, scales by viewport extent over window extent and adds the viewport
// origin. With window origin 100, extents 1000 to 500 and viewport origin 10, x = 300 gives 200 *
// 500 / 1000 + 10 = 110. The identity branch leaves out the scaling but still applies both
// origins.
POINT DC::ToDevice(int x, int y) const {
  if (Identity()) {
    return POINT{Clamp32((long long)x - st.wOrg.x + st.vOrg.x),
                 Clamp32((long long)y - st.wOrg.y + st.vOrg.y)};
  }
  return POINT{Clamp32(MulDivRound((long long)x - st.wOrg.x, st.vExt.cx, st.wExt.cx) + st.vOrg.x),
               Clamp32(MulDivRound((long long)y - st.wOrg.y, st.vExt.cy, st.wExt.cy) + st.vOrg.y)};
}

// The inverse of ToDevice, with the extents exchanged. Both directions round, so a point taken
// there and back may differ when the mapping scales.
POINT DC::ToLogical(int x, int y) const {
  if (Identity()) {
    return POINT{Clamp32((long long)x - st.vOrg.x + st.wOrg.x),
                 Clamp32((long long)y - st.vOrg.y + st.wOrg.y)};
  }
  return POINT{Clamp32(MulDivRound((long long)x - st.vOrg.x, st.wExt.cx, st.vExt.cx) + st.wOrg.x),
               Clamp32(MulDivRound((long long)y - st.vOrg.y, st.wExt.cy, st.vExt.cy) + st.wOrg.y)};
}

// Lengths ignore the origins and the direction of the axis: absolute extents keep the sign of w
// even under a flipped mapping.
int DC::WidthToDevice(int w) const {
  return Identity() ? w : Clamp32(MulDivRound(w, std::llabs(st.vExt.cx), std::llabs(st.wExt.cx)));
}
int DC::HeightToDevice(int h) const {
  return Identity() ? h : Clamp32(MulDivRound(h, std::llabs(st.vExt.cy), std::llabs(st.wExt.cy)));
}
int DC::WidthToLogical(int w) const {
  return Identity() ? w : Clamp32(MulDivRound(w, std::llabs(st.wExt.cx), std::llabs(st.vExt.cx)));
}
int DC::HeightToLogical(int h) const {
  return Identity() ? h : Clamp32(MulDivRound(h, std::llabs(st.wExt.cy), std::llabs(st.vExt.cy)));
}

// Turns a colour reference into plain RGB. A high byte of 1 marks a palette index, looked up at
// the time of the call, so a later change of the palette changes the result; any other high byte
// is dropped.
COLORREF DC::Resolve(COLORREF c) const {
  if ((c & 0xFF000000u) == 0x01000000u) {
    // Palette index: the entry of the selected palette (black when out of range).
    const Object* pal = Lookup(st.palette, Kind::Palette);
    WORD i = static_cast<WORD>(c & 0xFFFF);
    if (pal && i < pal->palette.size()) {
      const PALETTEENTRY& e = pal->palette[i];
      return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return 0;
  }
  return c & 0x00FFFFFF;
}

// Collects the attributes a device needs for one call, with colours already resolved. The clip is
// a pointer into the context's own state, so the result must not be kept across a change of the
// clip or a RestoreDC.
DrawState DC::Draw() const {
  DrawState d;
  d.rop2 = st.rop2;
  d.bkMode = st.bkMode;
  d.bkColor = Resolve(st.bk);
  d.textColor = Resolve(st.text);
  d.polyFillMode = st.polyFill;
  d.stretchMode = st.stretch;
  d.clip = st.hasClip ? &st.clip : nullptr;
  return d;
}

// Fills in the selected pen in device units. False means there is nothing to stroke with, either
// because the pen is null or because its handle no longer resolves.
bool DC::PenOf(PenInfo& out) const {
  const Object* o = Lookup(st.pen, Kind::Pen);
  if (!o) return false;
  int style = int(o->pen.lopnStyle) & PS_STYLE_MASK;
  if (style == PS_NULL) return false;
  out.style = style;
  // A pen of width 0, or one scaled below a pixel, still draws one pixel wide; the upper limit
  // bounds the work of the device.
  out.width = std::clamp(WidthToDevice(o->pen.lopnWidth.x), 1, 1 << 16);
  if (out.width > 1 && style != PS_SOLID && style != PS_INSIDEFRAME && style != 8) {
    out.style = PS_SOLID;  // styled pens are one pixel wide, as cosmetic pens are
  }
  out.color = Resolve(o->pen.lopnColor);
  return true;
}

// Fills in any brush, not only the selected one, with the context's colours and brush origin. It
// answers false for a null brush. The pattern pointer is borrowed from the brush object, so the
// brush must outlive the use of out.
bool DC::BrushOf(HBRUSH h, BrushInfo& out) const {
  const Object* o = Lookup(h, Kind::Brush);
  if (!o || o->brush.lbStyle == BS_NULL) return false;
  out.style = o->brush.lbStyle;
  out.color = Resolve(o->brush.lbColor);
  out.pattern = o->pattern.get();
  out.fore = Resolve(st.text);
  out.back = Resolve(st.bk);
  out.origin = st.brushOrg;
  return true;
}

// The selected font in device units, cached. The cache key is the font handle with both extents;
// origins are left out because they do not affect sizes. Other calls force a rebuild by setting
// fontInfoOf to null.
const FontInfo& DC::Font() {
  if (fontInfoOf != st.font || fontInfoW.cx != st.wExt.cx || fontInfoW.cy != st.wExt.cy ||
      fontInfoV.cx != st.vExt.cx || fontInfoV.cy != st.vExt.cy) {
    const Object* o = Lookup(st.font, Kind::Font);
    fontInfo.lf = o ? o->font : LOGFONT{};
    if (!o) std::strcpy(fontInfo.lf.lfFaceName, "System");
    LOGFONT& lf = fontInfo.lf;
    // Fonts above 32767 pixels are not drawn at their size; this keeps text
    // arithmetic inside int.
    int h = std::min(HeightToDevice(Abs32(lf.lfHeight)), 32767);
    // A height of 0 asks for a default size, so a small font that scales down to nothing is held
    // at 1 instead.
    if (lf.lfHeight != 0 && h == 0) h = 1;
    // The sign is put back after scaling, because a negative height means character height and a
    // positive one cell height. At half scale -20 becomes -10.
    lf.lfHeight = lf.lfHeight < 0 ? -h : h;
    lf.lfWidth = std::min(WidthToDevice(Abs32(lf.lfWidth)), 32767);
    // A flipped y axis turns the escapement the other way round.
    if ((st.vExt.cy < 0) != (st.wExt.cy < 0)) lf.lfEscapement = -lf.lfEscapement;
    fontInfoOf = st.font;
    fontInfoW = st.wExt;
    fontInfoV = st.vExt;
  }
  return fontInfo;
}

// Wraps a device in a new context with the stock pen, brush, font and palette. The context takes
// ownership of the device. No bitmap is selected here; CreateCompatibleDC adds one for memory
// contexts.
HDC CreateDeviceDC(std::unique_ptr<Device> device, bool memoryDC) {
  auto obj = std::make_unique<Object>();
  obj->kind = Kind::DC;
  obj->dc = std::make_unique<DC>();
  DC* dc = obj->dc.get();
  dc->device = std::move(device);
  dc->memory = memoryDC;
  HDC h = static_cast<HDC>(NewObject(std::move(obj)));
  // On failure the object, and with it the context and device, is already gone, so dc must not be
  // touched.
  if (!h) return nullptr;
  dc->self = h;
  // Stock objects go in without AddRef. That is harmless because DeleteObject leaves them alone
  // and Release does not count below zero.
  dc->st.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  dc->st.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc->st.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  dc->st.palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  return h;
}

Device* DeviceOf(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->device.get() : nullptr;
}

// Borrows the pixels of a bitmap, also of one deleted while still selected. The pointer lasts as
// long as the bitmap object does.
Pixmap* PixmapOf(HBITMAP bitmap) {
  Object* o = Lookup(bitmap, Kind::Bitmap);
  return o ? o->bitmap.get() : nullptr;
}

namespace {

// The 1x1 monochrome bitmap every memory context starts with, shared as on
// Windows.
constexpr int kDefaultBitmap = 21;
// One more than the highest index in use, kDefaultBitmap.
constexpr int kStockCount = 22;
constexpr long long kMaxPixels = 1LL << 28;  // 1 GiB of pixels

// Makes a black bitmap. Negative sizes fail, while a zero width or height gives a 1x1 monochrome
// bitmap whatever mono says.
HBITMAP NewBitmap(int w, int h, bool mono) {
  if (w < 0 || h < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (w == 0 || h == 0) {
    w = h = 1;
    mono = true;
  }
  // The product is formed in 64 bits, since two valid int sizes can overflow 32 bits before the
  // limit is compared.
  if (static_cast<long long>(w) * h > kMaxPixels) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto obj = std::make_unique<Object>();
  obj->kind = Kind::Bitmap;
  obj->bitmap = std::make_shared<Pixmap>();
  obj->bitmap->width = w;
  obj->bitmap->height = h;
  obj->bitmap->mono = mono;
  obj->bitmap->pixels.assign(static_cast<size_t>(w) * h, 0xff000000u);  // black
  return static_cast<HBITMAP>(NewObject(std::move(obj)));
}

// Builds a stock object on first request and answers the same one afterwards. Indices without a
// case answer null and stay unset. The stock flag makes DeleteObject a successful no-op and keeps
// the palette calls from changing shared entries.
Object* Stock(int index) {
  static void* stock[kStockCount] = {};
  if (index < 0 || index >= kStockCount) return nullptr;
  if (!stock[index]) {
    auto o = std::make_unique<Object>();
    o->stock = true;
    switch (index) {
      case WHITE_BRUSH:
      case LTGRAY_BRUSH:
      case GRAY_BRUSH:
      case DKGRAY_BRUSH:
      case BLACK_BRUSH: {
        static const COLORREF c[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                     RGB(64, 64, 64), RGB(0, 0, 0)};
        o->kind = Kind::Brush;
        o->brush = {BS_SOLID, c[index], 0};
        break;
      }
      case NULL_BRUSH:
        o->kind = Kind::Brush;
        o->brush = {BS_NULL, 0, 0};
        break;
      case WHITE_PEN:
      case BLACK_PEN:
      case NULL_PEN:
        o->kind = Kind::Pen;
        o->pen = {UINT(index == NULL_PEN ? PS_NULL : PS_SOLID),
                  {0, 0},
                  index == WHITE_PEN ? RGB(255, 255, 255) : 0};
        break;
      case SYSTEM_FONT:
      case DEFAULT_GUI_FONT:
        o->kind = Kind::Font;
        o->font.lfHeight = index == SYSTEM_FONT ? 16 : -11;
        o->font.lfWeight = index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
        std::strcpy(o->font.lfFaceName, index == SYSTEM_FONT ? "System" : "MS Shell Dlg");
        break;
      case DEFAULT_PALETTE: {
        o->kind = Kind::Palette;
        static const COLORREF c[20] = {
            RGB(0, 0, 0),       RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),
            RGB(0, 0, 128),     RGB(128, 0, 128),   RGB(0, 128, 128),   RGB(192, 192, 192),
            RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164),
            RGB(128, 128, 128), RGB(255, 0, 0),     RGB(0, 255, 0),     RGB(255, 255, 0),
            RGB(0, 0, 255),     RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};
        for (COLORREF x : c) o->palette.push_back({GetRValue(x), GetGValue(x), GetBValue(x), 0});
        break;
      }
      case kDefaultBitmap:
        o->kind = Kind::Bitmap;
        o->bitmap = std::make_shared<Pixmap>();
        o->bitmap->width = o->bitmap->height = 1;
        o->bitmap->mono = true;
        o->bitmap->pixels.assign(1, 0xff000000u);
        break;
      default:
        return nullptr;
    }
    stock[index] = NewObject(std::move(o));
  }
  return Lookup(stock[index]);
}

// The handle of a stock object, cached per index so that repeated calls answer the same value.
void* StockHandle(int index) {
  static void* handles[kStockCount] = {};
  if (index < 0 || index >= kStockCount) return nullptr;
  if (!handles[index]) {
    Object* o = Stock(index);
    if (!o) return nullptr;
    // Find the handle of the object just made.
    Table& t = Objects();
    // Stock answers an object, not a handle, so the table is searched for its slot. This happens
    // once per index; later calls use the cached handle.
    for (std::uint32_t i = 0; i < t.slots.size(); ++i) {
      if (t.slots[i].obj.get() == o) handles[index] = MakeHandle(i, t.slots[i].gen);
    }
  }
  return handles[index];
}

// Converts points into the context's own buffer, which avoids an allocation per call. The next
// call overwrites it, so the device must be done with the points by then.
void Points(DC& dc, const POINT* in, int n) {
  dc.pts.resize(n);
  for (int i = 0; i < n; ++i) dc.pts[i] = dc.ToDevice(in[i].x, in[i].y);
}

// The corners are sorted after conversion, because a flipped axis or a caller's reversed rectangle
// would otherwise give left > right.
RECT DeviceRect(DC& dc, int l, int t, int r, int b) {
  POINT a = dc.ToDevice(l, t), c = dc.ToDevice(r, b);
  return RECT{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

// Region coordinates are logical for painting: scale them with the mapping.
const Region& RegionToDevice(DC& dc, const Region& rgn, Region& scratch) {
  // With nothing to change the region itself is answered without a copy. The result therefore
  // refers either to rgn or to scratch, and both must outlive its use.
  if (dc.Identity() && dc.st.wOrg.x == dc.st.vOrg.x && dc.st.wOrg.y == dc.st.vOrg.y) return rgn;
  // A pure shift keeps the shape of the bands, so one offset is enough.
  if (dc.Identity()) {
    scratch = rgn;
    scratch.Offset(dc.st.vOrg.x - dc.st.wOrg.x, dc.st.vOrg.y - dc.st.wOrg.y);
    return scratch;
  }
  scratch.Clear();
  Region row;
  // Under scaling each rectangle of each band is converted by itself and joined again, as rounding
  // can make neighbours meet or vanish.
  for (const Region::Band& b : rgn.Bands()) {
    const int* xs = rgn.Xs(b);
    // The x values come in pairs, a left and a right edge for each span of the band, hence the
    // step of two.
    for (int i = 0; i + 1 < b.count; i += 2) {
      RECT r = DeviceRect(dc, xs[i], b.top, xs[i + 1], b.bottom);
      row.SetRect(r.left, r.top, r.right, r.bottom);
      Region::Combine(scratch, scratch, row, RGN_OR);
    }
  }
  return scratch;
}

// Shapes share the GDI rule that a null pen leaves the shape one pixel
// smaller on the right and at the bottom.
BOOL DrawShape(DC& dc, ShapeDesc& s) {
  // Common end of the closed shapes: finds pen and brush and passes null for whichever has nothing
  // to draw. It may shrink s.box, so the descriptor is used up by the call. Polygons keep their
  // points even without a pen.
  PenInfo pen;
  BrushInfo brush;
  bool hasPen = dc.PenOf(pen);
  bool hasBrush = dc.BrushOf(dc.st.brush, brush);
  if (!hasPen && s.kind != ShapeKind::Polygon) {
    s.box.right -= 1;
    s.box.bottom -= 1;
  }
  dc.device->Shape(s, hasPen ? &pen : nullptr, hasBrush ? &brush : nullptr, dc.Draw());
  return TRUE;
}

}  // namespace

// Takes over the pixels without copying when the caller moves them in. The pixel count must equal
// width times height, since later row access relies on it.
HBITMAP CreateBitmapFromPixmap(Pixmap pixels) {
  if (pixels.width <= 0 || pixels.height <= 0 ||
      pixels.pixels.size() != size_t(pixels.width) * size_t(pixels.height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto obj = std::make_unique<Object>();
  obj->kind = Kind::Bitmap;
  obj->bitmap = std::make_shared<Pixmap>(std::move(pixels));
  return static_cast<HBITMAP>(NewObject(std::move(obj)));
}

// Draws a pixmap through the context's mapping. The destination is in logical units but the source
// rectangle is in pixels of src, so StretchBlt converts its source before calling. The answer is
// the one the device gives.
bool BlitPixmap(HDC dest, int x, int y, int w, int h, const Pixmap& src, int sx, int sy, int sw,
                int sh, DWORD rop, COLORREF srcBk) {
  DC* dc = DCOf(dest);
  if (!dc) return false;
  // The image itself is stored with the record, which therefore does not depend on src living on.
  // Drawing still goes to the device afterwards.
  if (dc->recording) {
    int img = RecordImage(*dc, src, sx, sy, sw, sh);
    Record(*dc, Op::Blit, {x, y, w, h, img, int(rop), int(srcBk)});
  }
  // Both corners are converted and the size is taken from their difference, so adjoining blits
  // share an edge after rounding. The size keeps its sign under a flipped mapping, unlike in
  // DeviceRect.
  POINT a = dc->ToDevice(x, y),
        b = dc->ToDevice(Clamp32((long long)x + w), Clamp32((long long)y + h));
  BrushInfo brush;
  bool hasBrush = dc->BrushOf(dc->st.brush, brush);
  return dc->device->Blit(a.x, a.y, Clamp32((long long)b.x - a.x), Clamp32((long long)b.y - a.y),
                          &src, sx, sy, sw, sh, rop, hasBrush ? &brush : nullptr, srcBk,
                          dc->Draw());
}

}  // namespace pm::platform::gdi

using namespace pm::platform::gdi;
using pm::platform::gdi::Release;

// ---- Objects -------------------------------------------------------------

HGDIOBJ GetStockObject(int index) { return StockHandle(index); }

// Answers 0 for an object whose deletion is pending, although contexts may still be drawing with
// it.
DWORD GetObjectType(HGDIOBJ h) {
  Object* o = Lookup(h);
  if (!o || o->deletePending) return 0;
  switch (o->kind) {
    case Kind::Pen:
      return OBJ_PEN;
    case Kind::Brush:
      return OBJ_BRUSH;
    case Kind::Font:
      return OBJ_FONT;
    case Kind::Bitmap:
      return OBJ_BITMAP;
    case Kind::Region:
      return OBJ_REGION;
    case Kind::Palette:
      return OBJ_PAL;
    case Kind::DC:
      return o->dc->memory ? OBJ_MEMDC : OBJ_DC;
    default:
      return 0;
  }
}

// Copies the description of an object and answers its size in bytes. A null out only asks for that
// size. A buffer that is too small fails and stays untouched rather than receiving a part.
int GetObject(HGDIOBJ h, int size, LPVOID out) {
  Object* o = Lookup(h);
  if (!o || o->deletePending) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  auto copy = [&](const void* p, int n) {
    if (!out) return n;
    if (size < n) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(out, p, n);
    return n;
  };
  switch (o->kind) {
    case Kind::Pen:
      return copy(&o->pen, sizeof(LOGPEN));
    case Kind::Brush:
      return copy(&o->brush, sizeof(LOGBRUSH));
    case Kind::Font:
      return copy(&o->font, sizeof(LOGFONT));
    case Kind::Palette: {
      // For a palette the data is the number of entries as one WORD; the colours come from
      // GetPaletteEntries.
      WORD n = static_cast<WORD>(o->palette.size());
      return copy(&n, sizeof(WORD));
    }
    case Kind::Bitmap: {
      BITMAP bm{};
      bm.bmWidth = o->bitmap->width;
      bm.bmHeight = o->bitmap->height;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = o->bitmap->mono ? 1 : 32;
      // Monochrome rows are padded to 16 bits: 17 pixels need (32 / 16) * 2 = 4 bytes.
      bm.bmWidthBytes = o->bitmap->mono ? ((bm.bmWidth + 15) / 16) * 2 : bm.bmWidth * 4;
      return copy(&bm, sizeof(BITMAP));
    }
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
  }
}

// The handle answered is borrowed: no reference is added, so it may be deleted as soon as it is
// deselected.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DC* dc = DCOf(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN:
      return dc->st.pen;
    case OBJ_BRUSH:
      return dc->st.brush;
    case OBJ_FONT:
      return dc->st.font;
    case OBJ_BITMAP:
      return dc->st.bitmap;
    case OBJ_PAL:
      return dc->st.palette;
    default:
      return nullptr;
  }
}

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN lp{UINT(style), {width, 0}, color};
  return CreatePenIndirect(&lp);
}

// Checks the style and stores the width without its sign. CreatePen comes through here, so both
// follow the same rules.
HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp || (int(lp->lopnStyle) & PS_STYLE_MASK) > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto o = std::make_unique<Object>();
  o->kind = Kind::Pen;
  o->pen = *lp;
  o->pen.lopnWidth.x = Abs32(lp->lopnWidth.x);
  return static_cast<HPEN>(NewObject(std::move(o)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb{BS_SOLID, color, 0};
  return CreateBrushIndirect(&lb);
}

// Handles solid, null and pattern brushes and refuses the other styles. For BS_PATTERN lbHatch
// carries the bitmap handle.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (lb->lbStyle == BS_PATTERN) {
    return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
  }
  if (lb->lbStyle != BS_SOLID && lb->lbStyle != BS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto o = std::make_unique<Object>();
  o->kind = Kind::Brush;
  o->brush = *lb;
  return static_cast<HBRUSH>(NewObject(std::move(o)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  Pixmap* px = PixmapOf(bitmap);
  if (!px) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto o = std::make_unique<Object>();
  o->kind = Kind::Brush;
  o->brush = {BS_PATTERN, 0, 0};
  // The brush keeps its own copy: the bitmap may be deleted afterwards.
  o->pattern = std::make_shared<Pixmap>(*px);
  return static_cast<HBRUSH>(NewObject(std::move(o)));
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto o = std::make_unique<Object>();
  o->kind = Kind::Font;
  o->font = *lf;
  // A caller may fill the whole face array, so the last byte is forced to zero before the name is
  // used as a string.
  o->font.lfFaceName[LF_FACESIZE - 1] = '\0';
  return static_cast<HFONT>(NewObject(std::move(o)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = BYTE(italic);
  lf.lfUnderline = BYTE(underline);
  lf.lfStrikeOut = BYTE(strikeOut);
  lf.lfCharSet = BYTE(charSet);
  lf.lfOutPrecision = BYTE(outPrecision);
  lf.lfClipPrecision = BYTE(clipPrecision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitchAndFamily);
  // lf starts zeroed and one byte is held back, so a long face is cut and still terminated.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  // The version is the fixed 0x300 of the LOGPALETTE format. Entries are limited to 1 to 256, the
  // same range ResizePalette keeps.
  if (!lp || lp->palVersion != 0x300 || lp->palNumEntries == 0 || lp->palNumEntries > 256) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto o = std::make_unique<Object>();
  o->kind = Kind::Palette;
  o->palette.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return static_cast<HPALETTE>(NewObject(std::move(o)));
}

// With a null out it answers the number of entries. Otherwise it copies what lies between start
// and the end: for 20 entries, start 18 and count 5, two are copied and 2 is the answer.
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out) {
  Object* o = Lookup(pal, Kind::Palette);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!out) return static_cast<UINT>(o->palette.size());
  if (start >= o->palette.size()) return 0;
  UINT n = std::min<UINT>(count, static_cast<UINT>(o->palette.size()) - start);
  std::copy_n(o->palette.begin() + start, n, out);
  return n;
}

// Overwrites existing entries and does not grow the palette; a range past the end is cut. Stock
// palettes are refused because contexts share them.
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* in) {
  Object* o = Lookup(pal, Kind::Palette);
  if (!o || o->stock || !in) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (start >= o->palette.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(o->palette.size()) - start);
  std::copy_n(in, n, o->palette.begin() + start);
  return n;
}

BOOL ResizePalette(HPALETTE pal, UINT entries) {
  Object* o = Lookup(pal, Kind::Palette);
  if (!o || o->stock) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (entries == 0 || entries > 256) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  o->palette.resize(entries, PALETTEENTRY{0, 0, 0, 0});
  return TRUE;
}

// The smallest sum of squared differences in red, green and blue wins. The strict comparison keeps
// the lowest index when several entries are equally near.
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color) {
  Object* o = Lookup(pal, Kind::Palette);
  if (!o || o->palette.empty()) return CLR_INVALID;
  UINT best = 0;
  long bestD = LONG_MAX;
  for (UINT i = 0; i < o->palette.size(); ++i) {
    const PALETTEENTRY& e = o->palette[i];
    long dr = long(e.peRed) - GetRValue(color), dg = long(e.peGreen) - GetGValue(color),
         db = long(e.peBlue) - GetBValue(color);
    long d = dr * dr + dg * dg + db * db;
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return best;
}

// Selects a palette and answers the previous one. The cached font does not depend on the palette,
// so it stays valid.
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL) {
  DC* dc = DCOf(hdc);
  if (!dc || !Lookup(pal, Kind::Palette)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (dc->recording) Record(*dc, Op::SelectObj, {RecordObject(*dc, pal)});
  HPALETTE prev = dc->st.palette;
  // The new palette is referenced before the old one is released. If both are the same and its
  // deletion is pending, the reverse order could free it while the context still names it.
  AddRef(pal);
  dc->st.palette = pal;
  Release(prev);
  return prev;
}

// Answers the number of entries of a palette the program made, and 0 for a stock one. No entries
// are remapped here.
UINT RealizePalette(HDC hdc) {
  DC* dc = DCOf(hdc);
  if (!dc) return GDI_ERROR;
  if (dc->recording) Record(*dc, Op::RealizePalette, {});
  Object* o = Lookup(dc->st.palette, Kind::Palette);
  return o && !o->stock ? static_cast<UINT>(o->palette.size()) : 0;
}

// Puts an object into the context and answers the handle it replaces, which the caller is expected
// to select again later. The kind of the object decides the path: regions become the clip,
// palettes go to SelectPalette, and bitmaps also change what the device draws on.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  DC* dc = DCOf(hdc);
  Object* o = Lookup(h);
  if (!dc || !o || o->deletePending) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (o->kind == Kind::Region) {
    // A region is copied into the clip, not held, so there is no previous handle; the answer is
    // the region's kind as a number cast to a handle.
    int r = SelectClipRgn(hdc, static_cast<HRGN>(h));
    return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(r));
  }
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case Kind::Pen:
      slot = reinterpret_cast<HGDIOBJ*>(&dc->st.pen);
      break;
    case Kind::Brush:
      slot = reinterpret_cast<HGDIOBJ*>(&dc->st.brush);
      break;
    case Kind::Font:
      slot = reinterpret_cast<HGDIOBJ*>(&dc->st.font);
      break;
    case Kind::Palette:
      return SelectPalette(hdc, static_cast<HPALETTE>(h), FALSE);
    case Kind::Bitmap: {
      // A bitmap goes into one memory context at a time.
      if (!dc->memory || (!o->stock && o->selectedInto && o->selectedInto != hdc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      HBITMAP prev = dc->st.bitmap;
      // The old bitmap is let go first, so reselecting the current bitmap clears its owner and
      // sets it again.
      if (Object* p = Lookup(prev, Kind::Bitmap)) p->selectedInto = nullptr;
      if (!o->stock) o->selectedInto = hdc;
      AddRef(h);
      dc->st.bitmap = static_cast<HBITMAP>(h);
      Release(prev);
      // The device must draw on the new pixels from now on. If it cannot be pointed at them, a new
      // raster device takes its place, so device pointers obtained earlier may no longer hold.
      if (!dc->device->Retarget(o->bitmap.get())) dc->device = CreateRasterDevice(o->bitmap.get());
      return prev;
    }
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
  }
  if (dc->recording) Record(*dc, Op::SelectObj, {RecordObject(*dc, h)});
  HGDIOBJ prev = *slot;
  // Selecting the current object again changes no counts, though a recording context has already
  // recorded the call.
  if (prev == h) return prev;
  AddRef(h);
  *slot = h;
  Release(prev);
  return prev;
}

// Frees an object, or marks it if a context state still refers to it, in which case Release frees
// it later. Contexts are refused, as they go through DeleteDC. A second call on a marked object
// fails.
BOOL DeleteObject(HGDIOBJ h) {
  Object* o = Lookup(h);
  if (!o || o->kind == Kind::DC || o->deletePending) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->stock) return TRUE;
  if (o->refs > 0) {
    // Still selected: the handle stops working now, the object goes when the
    // last context lets it go.
    o->deletePending = true;
    return TRUE;
  }
  std::uint32_t index = 0, gen = 0;
  SplitHandle(h, index, gen);
  FreeSlot(index);
  return TRUE;
}

// ---- Device contexts -------------------------------------------------------

HDC CreateCompatibleDC(HDC hdc) {
  // The given context is only checked; nothing of it carries over. Null is accepted.
  if (hdc && !DCOf(hdc)) return nullptr;
  HBITMAP bm = static_cast<HBITMAP>(StockHandle(kDefaultBitmap));
  HDC mem = CreateDeviceDC(CreateRasterDevice(PixmapOf(bm)), true);
  if (!mem) return nullptr;
  // The 1x1 bitmap is counted like a selected one, which balances the Release when another bitmap
  // replaces it.
  AddRef(bm);
  DCOf(mem)->st.bitmap = bm;
  return mem;
}

// Releases what the current state and each saved state hold, then frees the context with its
// device. Objects that were deleted while selected here may disappear in this step.
BOOL DeleteDC(HDC hdc) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  auto releaseState = [](DCState& s) {
    if (Object* b = Lookup(s.bitmap, Kind::Bitmap)) {
      // The bitmap becomes free for another context when its last reference goes; while saved
      // states still hold it, the mark stays.
      if (b->refs <= 1 && !b->stock) b->selectedInto = nullptr;
    }
    Release(s.pen);
    Release(s.brush);
    Release(s.font);
    Release(s.bitmap);
    Release(s.palette);
  };
  for (DCState& s : dc->saved) releaseState(s);
  releaseState(dc->st);
  std::uint32_t index = 0, gen = 0;
  SplitHandle(hdc, index, gen);
  FreeSlot(index);
  return TRUE;
}

// Pushes a copy of the state and answers its level, counted from 1, for RestoreDC.
int SaveDC(HDC hdc) {
  DC* dc = DCOf(hdc);
  if (!dc) return 0;
  if (dc->recording) Record(*dc, Op::SaveDC, {});
  dc->saved.push_back(dc->st);
  DCState& s = dc->saved.back();
  // The copy holds references of its own, so an object deselected and deleted after SaveDC is
  // still there when the state returns.
  AddRef(s.pen);
  AddRef(s.brush);
  AddRef(s.font);
  AddRef(s.bitmap);
  AddRef(s.palette);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  int n = static_cast<int>(dc->saved.size());
  // Negative values count back from the newest level. With three saved levels -1 means 3 and -3
  // means 1.
  int target = saved < 0 ? n + saved + 1 : saved;
  if (target < 1 || target > n) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dc->recording) Record(*dc, Op::RestoreDC, {saved});
  HBITMAP bitmapBefore = dc->st.bitmap;
  // Levels above the target are popped and discarded on the way: with three levels and target 2,
  // levels 3 and 2 go and the state of level 2 stays. Each round releases the current state and
  // takes over the references of the popped one.
  while (static_cast<int>(dc->saved.size()) >= target) {
    DCState s = std::move(dc->saved.back());
    dc->saved.pop_back();
    Release(dc->st.pen);
    Release(dc->st.brush);
    Release(dc->st.font);
    Release(dc->st.bitmap);
    Release(dc->st.palette);
    dc->st = std::move(s);
  }
  // If the bitmap changed, the device still points at the pixels of the other one and has to be
  // moved, as in SelectObject.
  if (dc->memory && dc->st.bitmap != bitmapBefore) {
    if (Object* b = Lookup(dc->st.bitmap, Kind::Bitmap)) {
      if (!b->stock) b->selectedInto = hdc;
      if (!dc->device->Retarget(b->bitmap.get())) dc->device = CreateRasterDevice(b->bitmap.get());
    }
  }
  dc->fontInfoOf = nullptr;
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  DC* dc = DCOf(hdc);
  if (!dc) return 0;
  // For a memory context the depth is that of the selected bitmap, so the answer changes with
  // SelectObject.
  if (dc->memory && index == BITSPIXEL) {
    const Pixmap* px = PixmapOf(dc->st.bitmap);
    return px && px->mono ? 1 : 32;
  }
  return dc->device->Caps(index);
}

// ---- Mapping ---------------------------------------------------------------

namespace {

// Isotropic mode keeps x and y scales equal by shrinking the viewport
// extent of the axis whose scale is the larger, as GDI does.
void FixIsotropic(DC& dc) {
  DCState& s = dc.st;
  if (s.mapMode != MM_ISOTROPIC) return;
  double dpiX = std::max(1, dc.device->Caps(LOGPIXELSX));
  double dpiY = std::max(1, dc.device->Caps(LOGPIXELSY));
  // The scales are device units per logical unit, divided by the resolution so that pixels that
  // are not square still compare by physical size.
  double xs = double(s.vExt.cx) / (double(s.wExt.cx) * dpiX);
  double ys = double(s.vExt.cy) / (double(s.wExt.cy) * dpiY);
  if (std::fabs(xs) > std::fabs(ys)) {
    int sign = s.vExt.cx >= 0 ? 1 : -1;
    // With a window of 100 x 100, a viewport of 300 x 200 and equal resolutions the scales stand
    // as 3 to 2, so the width becomes 300 * 2 / 3 = 200.
    s.vExt.cx = LONG(std::floor(s.vExt.cx * std::fabs(ys / xs) + 0.5));
    // Rounding must not produce a zero extent, which ToLogical would divide by; one unit with the
    // old sign keeps the axis direction.
    if (s.vExt.cx == 0) s.vExt.cx = sign;
  } else if (std::fabs(xs) < std::fabs(ys)) {
    int sign = s.vExt.cy >= 0 ? 1 : -1;
    s.vExt.cy = LONG(std::floor(s.vExt.cy * std::fabs(xs / ys) + 0.5));
    if (s.vExt.cy == 0) s.vExt.cy = sign;
  }
}

}  // namespace

// Only MM_TEXT resets the extents, to 1:1; the other two modes keep what was set before. Origins
// are kept in all three.
int SetMapMode(HDC hdc, int mode) {
  DC* dc = DCOf(hdc);
  if (!dc) return 0;
  if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (dc->recording) Record(*dc, Op::SetMapMode, {mode});
  int prev = dc->st.mapMode;
  dc->st.mapMode = mode;
  if (mode == MM_TEXT) {
    dc->st.wExt = dc->st.vExt = SIZE{1, 1};
  }
  dc->fontInfoOf = nullptr;
  return prev;
}

int GetMapMode(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->st.mapMode : 0;
}

// Outside the isotropic and anisotropic modes the call succeeds without changing anything, and
// prev is still filled. A zero extent fails, as coordinates are divided by it.
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE prev) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (prev) *prev = dc->st.wExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dc->recording) Record(*dc, Op::SetWindowExt, {x, y});
  dc->st.wExt = SIZE{x, y};
  // In isotropic mode this may shrink the viewport extent already stored. Setting the window
  // extent first and the viewport extent second avoids fitting a viewport that was already reduced
  // for an older window.
  FixIsotropic(*dc);
  dc->fontInfoOf = nullptr;
  return TRUE;
}

// The counterpart of SetWindowExtEx with the same rules. In isotropic mode the stored extent can
// be smaller than the one given, so GetViewportExtEx tells the real value.
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE prev) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (prev) *prev = dc->st.vExt;
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dc->recording) Record(*dc, Op::SetViewportExt, {x, y});
  dc->st.vExt = SIZE{x, y};
  FixIsotropic(*dc);
  dc->fontInfoOf = nullptr;
  return TRUE;
}

// Sets one point of the context's state: records the call, answers the old
// value through prev.
static BOOL SetStatePoint(HDC hdc, Op op, POINT DCState::*member, int x, int y, LPPOINT prev) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (dc->recording) Record(*dc, op, {x, y});
  // The old value is read before the new one is stored, and prev may be null.
  if (prev) *prev = dc->st.*member;
  dc->st.*member = POINT{x, y};
  return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT prev) {
  return SetStatePoint(hdc, Op::SetWindowOrg, &DCState::wOrg, x, y, prev);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT prev) {
  return SetStatePoint(hdc, Op::SetViewportOrg, &DCState::vOrg, x, y, prev);
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE out) {
  DC* dc = DCOf(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.wExt;
  return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE out) {
  DC* dc = DCOf(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.vExt;
  return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out) {
  DC* dc = DCOf(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.wOrg;
  return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out) {
  DC* dc = DCOf(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.vOrg;
  return TRUE;
}

// Converts in place. A count of 0 succeeds even with a null array.
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
  DC* dc = DCOf(hdc);
  if (!dc || (count > 0 && !pts) || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) pts[i] = dc->ToDevice(pts[i].x, pts[i].y);
  return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
  DC* dc = DCOf(hdc);
  if (!dc || (count > 0 && !pts) || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) pts[i] = dc->ToLogical(pts[i].x, pts[i].y);
  return TRUE;
}

// ---- Attributes ------------------------------------------------------------

#define PM_GDI_SETTER(Name, OpName, field, Type, check)       \
  Type Name(HDC hdc, Type value) {                            \
    DC* dc = DCOf(hdc);                                       \
    if (!dc) return 0;                                        \
    if (!(check)) {                                           \
      SetLastError(ERROR_INVALID_PARAMETER);                  \
      return 0;                                               \
    }                                                         \
    if (dc->recording) Record(*dc, Op::OpName, {int(value)}); \
    Type prev = static_cast<Type>(dc->st.field);              \
    dc->st.field = value;                                     \
    return prev;                                              \
  }

// Each line defines one setter: it checks the value, records the call, stores the value and
// answers the old one. A refused value is neither recorded nor stored.
PM_GDI_SETTER(SetROP2, SetROP2, rop2, int, value >= R2_BLACK && value <= R2_WHITE)
PM_GDI_SETTER(SetBkMode, SetBkMode, bkMode, int, value == TRANSPARENT || value == OPAQUE)
PM_GDI_SETTER(SetBkColor, SetBkColor, bk, COLORREF, true)
PM_GDI_SETTER(SetTextColor, SetTextColor, text, COLORREF, true)
PM_GDI_SETTER(SetTextAlign, SetTextAlign, align, UINT, true)
PM_GDI_SETTER(SetTextCharacterExtra, SetCharExtra, charExtra, int, true)
PM_GDI_SETTER(SetPolyFillMode, SetPolyFill, polyFill, int, value == ALTERNATE || value == WINDING)
PM_GDI_SETTER(SetStretchBltMode, SetStretch, stretch, int, value >= 1 && value <= 4)
#undef PM_GDI_SETTER

int GetROP2(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->st.rop2 : 0;
}
int GetBkMode(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->st.bkMode : 0;
}
COLORREF GetBkColor(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->st.bk : CLR_INVALID;
}
COLORREF GetTextColor(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->st.text : CLR_INVALID;
}
// 0 is a real alignment, so failure is told by GDI_ERROR.
UINT GetTextAlign(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->st.align : GDI_ERROR;
}
int GetTextCharacterExtra(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->st.charExtra : 0x80000000;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT prev) {
  return SetStatePoint(hdc, Op::SetBrushOrg, &DCState::brushOrg, x, y, prev);
}

// ---- Lines and shapes ------------------------------------------------------

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT prev) {
  return SetStatePoint(hdc, Op::MoveTo, &DCState::pos, x, y, prev);
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out) {
  DC* dc = DCOf(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->st.pos;
  return TRUE;
}

// Draws from the current position and moves it to the end point. The position is kept in logical
// units, so a mapping changed since MoveToEx applies to both ends.
BOOL LineTo(HDC hdc, int x, int y) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (dc->recording) Record(*dc, Op::LineTo, {x, y});
  POINT line[2] = {dc->ToDevice(dc->st.pos.x, dc->st.pos.y), dc->ToDevice(x, y)};
  // The position moves even when a null pen draws nothing.
  dc->st.pos = POINT{x, y};
  PenInfo pen;
  if (dc->PenOf(pen)) dc->device->Polyline(line, 2, pen, dc->Draw());
  return TRUE;
}

// Needs at least two points, and neither uses nor moves the current position. The record takes the
// logical points, before the mapping is applied.
BOOL Polyline(HDC hdc, const POINT* pts, int count) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (!pts || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dc->recording) Record(*dc, Op::Polyline, {count}, pts, sizeof(POINT) * count);
  Points(*dc, pts, count);
  PenInfo pen;
  if (dc->PenOf(pen)) dc->device->Polyline(dc->pts.data(), count, pen, dc->Draw());
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (!pts || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dc->recording) Record(*dc, Op::Polygon, {count}, pts, sizeof(POINT) * count);
  Points(*dc, pts, count);
  ShapeDesc s;
  s.kind = ShapeKind::Polygon;
  // The descriptor borrows the context's point buffer, which stays unchanged until the next call
  // of Points.
  s.points = dc->pts.data();
  s.count = count;
  return DrawShape(*dc, s);
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (dc->recording) Record(*dc, Op::Rectangle, {l, t, r, b});
  ShapeDesc s;
  s.box = DeviceRect(*dc, l, t, r, b);
  return DrawShape(*dc, s);
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (dc->recording) Record(*dc, Op::RoundRect, {l, t, r, b, w, h});
  ShapeDesc s;
  s.kind = ShapeKind::RoundRect;
  s.box = DeviceRect(*dc, l, t, r, b);
  // The corner size is a length, so it is scaled without the origins and its sign is dropped.
  s.corner = SIZE{dc->WidthToDevice(Abs32(w)), dc->HeightToDevice(Abs32(h))};
  return DrawShape(*dc, s);
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (dc->recording) Record(*dc, Op::Ellipse, {l, t, r, b});
  ShapeDesc s;
  s.kind = ShapeKind::Ellipse;
  s.box = DeviceRect(*dc, l, t, r, b);
  return DrawShape(*dc, s);
}

// Strokes the part of the ellipse from the direction of the first point to that of the second,
// counter-clockwise. The points give directions from the centre of the box, so they need not lie
// on the curve.
BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (dc->recording) Record(*dc, Op::Arc, {l, t, r, b, x1, y1, x2, y2});
  RECT box = DeviceRect(*dc, l, t, r, b);
  POINT p1 = dc->ToDevice(x1, y1), p2 = dc->ToDevice(x2, y2);
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  // Angles with y pointing up, so that growing angles run counter-clockwise
  // on the screen.
  double a0 = std::atan2(-(p1.y - cy), p1.x - cx);
  // With the first point straight right of the centre and the second straight above it, the angles
  // are 0 and half pi.
  double a1 = std::atan2(-(p2.y - cy), p2.x - cx);
  // A flipped mapping turns counter-clockwise logical into clockwise device.
  bool flipped = ((dc->st.vExt.cx < 0) != (dc->st.wExt.cx < 0)) !=
                 ((dc->st.vExt.cy < 0) != (dc->st.wExt.cy < 0));
  // Flipping one axis reverses the sense of rotation, while flipping both restores it, hence the
  // exclusive or.
  if (flipped) std::swap(a0, a1);
  PenInfo pen;
  if (dc->PenOf(pen)) dc->device->ArcStroke(box, a0, a1, pen, dc->Draw());
  return TRUE;
}

// Builds the slice in logical units as a polygon and leaves the rest to Polygon, so a recording
// holds a Polygon and the mapping, pen and brush apply there.
BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  if (!DCOf(hdc)) return FALSE;
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
  const double rx = std::abs(r - l) / 2.0, ry = std::abs(b - t) / 2.0;
  // Angles with y pointing up: counter-clockwise on the screen.
  const double a0 = std::atan2(-(y1 - cy), x1 - cx);
  double a1 = std::atan2(-(y2 - cy), x2 - cx);
  // The end angle has to lie beyond the start to run counter-clockwise. Equal angles become a full
  // turn.
  if (a1 <= a0) a1 += 2 * 3.14159265358979323846;
  constexpr int kSteps = 32;
  // The centre comes first, followed by the 33 points that bound 32 steps, which makes 34.
  POINT pts[kSteps + 2];
  pts[0] = POINT{static_cast<LONG>(std::lround(cx)), static_cast<LONG>(std::lround(cy))};
  for (int i = 0; i <= kSteps; ++i) {
    const double a = a0 + (a1 - a0) * i / kSteps;
    pts[i + 1] = POINT{static_cast<LONG>(std::lround(cx + rx * std::cos(a))),
                       static_cast<LONG>(std::lround(cy - ry * std::sin(a)))};
  }
  return Polygon(hdc, pts, kSteps + 2);
}

// The steps FillRect and FrameRect share: the checks, the recording, the
// brush and the device rectangle. Answers the call's result when it is done
// already (0 failure, 1 nothing to draw), -1 when the caller draws.
static int BeginBrushRect(HDC hdc, const RECT* rc, HBRUSH brush, Op op, DC*& dc, BrushInfo& bi,
                          RECT& d) {
  dc = DCOf(hdc);
  if (!dc || !rc) return 0;
  if (!Lookup(brush, Kind::Brush)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (dc->recording) {
    Record(
        *dc, op,
        {int(rc->left), int(rc->top), int(rc->right), int(rc->bottom), RecordObject(*dc, brush)});
  }
  // A null brush counts as success. The record is made before this test, so the call is in the
  // recording even though nothing is drawn.
  if (!dc->BrushOf(brush, bi)) return 1;
  d = DeviceRect(*dc, rc->left, rc->top, rc->right, rc->bottom);
  return -1;
}

int FillRect(HDC hdc, const RECT* rc, HBRUSH brush) {
  DC* dc = nullptr;
  BrushInfo bi;
  RECT d;
  if (int done = BeginBrushRect(hdc, rc, brush, Op::FillRect, dc, bi, d); done >= 0) return done;
  DrawState st = dc->Draw();
  // The context's raster operation does not apply here: the rectangle is covered with the brush
  // even if, say, R2_XORPEN is set. The copy in st leaves the context unchanged.
  st.rop2 = R2_COPYPEN;
  Region r = Region::FromRect(d.left, d.top, d.right, d.bottom);
  dc->device->FillRegion(r, bi, st);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rc, HBRUSH brush) {
  DC* dc = nullptr;
  BrushInfo bi;
  RECT d;
  if (int done = BeginBrushRect(hdc, rc, brush, Op::FrameRect, dc, bi, d); done >= 0) return done;
  if (d.right <= d.left || d.bottom <= d.top) return 1;
  // The frame is one logical unit thick, but at least one pixel when the mapping shrinks.
  int fw = std::max(1, dc->WidthToDevice(1)), fh = std::max(1, dc->HeightToDevice(1));
  Region outer = Region::FromRect(d.left, d.top, d.right, d.bottom);
  Region inner = Region::FromRect(d.left + fw, d.top + fh, d.right - fw, d.bottom - fh);
  // A rectangle with no room for a hole is filled whole. With a frame of 1, a 2 pixel wide one
  // stays solid and a 3 x 3 one loses its middle pixel.
  if (d.right - d.left > 2 * fw && d.bottom - d.top > 2 * fh) {
    Region::Combine(outer, outer, inner, RGN_DIFF);
  }
  DrawState st = dc->Draw();
  st.rop2 = R2_COPYPEN;
  dc->device->FillRegion(outer, bi, st);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rc) {
  DC* dc = DCOf(hdc);
  if (!dc || !rc) return FALSE;
  if (dc->recording) {
    Record(*dc, Op::InvertRect, {int(rc->left), int(rc->top), int(rc->right), int(rc->bottom)});
  }
  RECT d = DeviceRect(*dc, rc->left, rc->top, rc->right, rc->bottom);
  Region r = Region::FromRect(d.left, d.top, d.right, d.bottom);
  DrawState st = dc->Draw();
  // R2_NOT inverts what is there and uses no brush colour; bi is passed because the call needs a
  // brush. Calling twice restores the pixels.
  st.rop2 = R2_NOT;
  BrushInfo bi;
  dc->device->FillRegion(r, bi, st);
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rc) {
  DC* dc = DCOf(hdc);
  if (!dc || !rc) return FALSE;
  if (dc->recording) {
    Record(*dc, Op::FocusRect, {int(rc->left), int(rc->top), int(rc->right), int(rc->bottom)});
  }
  // Every other pixel of the frame, inverted: drawing it again removes it.
  RECT d = DeviceRect(*dc, rc->left, rc->top, rc->right, rc->bottom);
  if (d.right <= d.left || d.bottom <= d.top) return TRUE;
  PenInfo pen{8, 1, 0};
  DrawState st = dc->Draw();
  st.rop2 = R2_NOT;
  // The right and bottom edges lie outside the rectangle, so the corners are one pixel in. The
  // fifth point closes the frame.
  POINT frame[5] = {{d.left, d.top},
                    {d.right - 1, d.top},
                    {d.right - 1, d.bottom - 1},
                    {d.left, d.bottom - 1},
                    {d.left, d.top}};
  dc->device->Polyline(frame, 5, pen, st);
  return TRUE;
}

// Blits without a source: only the selected brush and the destination take part. A null brush is
// passed on as null and left to the device.
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DC* dc = DCOf(hdc);
  if (!dc) return FALSE;
  if (dc->recording) Record(*dc, Op::PatBlt, {x, y, w, h, int(rop)});
  POINT a = dc->ToDevice(x, y),
        b = dc->ToDevice(Clamp32((long long)x + w), Clamp32((long long)y + h));
  BrushInfo brush;
  bool has = dc->BrushOf(dc->st.brush, brush);
  return dc->device->Blit(a.x, a.y, Clamp32((long long)b.x - a.x), Clamp32((long long)b.y - a.y),
                          nullptr, 0, 0, 0, 0, rop, has ? &brush : nullptr, 0, dc->Draw())
             ? TRUE
             : FALSE;
}

// ---- Regions ---------------------------------------------------------------

namespace {

HRGN NewRegion() {
  auto o = std::make_unique<Object>();
  o->kind = Kind::Region;
  return static_cast<HRGN>(NewObject(std::move(o)));
}

// Answers null for a region whose deletion is pending. The pointer is borrowed from the table.
Region* RegionOf(HRGN h) {
  Object* o = Lookup(h, Kind::Region);
  return o && !o->deletePending ? &o->region : nullptr;
}

}  // namespace

// Makes the object first and shapes it in place. RegionOf cannot fail for a handle just made, so
// only creation is tested.
HRGN CreateRectRgn(int l, int t, int r, int b) {
  HRGN h = NewRegion();
  if (h) RegionOf(h)->SetRect(l, t, r, b);
  return h;
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
  if (!rc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) {
  HRGN h = NewRegion();
  if (h) RegionOf(h)->SetEllipse(l, t, r, b);
  return h;
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int hgt) {
  HRGN h = NewRegion();
  if (h) RegionOf(h)->SetRoundRect(l, t, r, b, w, hgt);
  return h;
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
  if (!pts || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HRGN h = NewRegion();
  if (h) RegionOf(h)->SetPolygon(pts, count, fillMode);
  return h;
}

// Writes into the existing region dest and answers its new kind. RGN_COPY ignores src2, which may
// then be null; standing in src1 for it lets one check cover all the modes.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  Region* d = RegionOf(dest);
  Region* a = RegionOf(src1);
  Region* b = mode == RGN_COPY ? a : RegionOf(src2);
  if (!d || !a || !b || mode < RGN_AND || mode > RGN_COPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERROR;
  }
  Region::Combine(*d, *a, *b, mode);
  return d->Kind();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  Region* r = RegionOf(rgn);
  if (!r) return ERROR;
  r->Offset(dx, dy);
  return r->Kind();
}

int GetRgnBox(HRGN rgn, LPRECT out) {
  Region* r = RegionOf(rgn);
  if (!r || !out) return ERROR;
  *out = r->Box();
  return r->Kind();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  Region* r = RegionOf(rgn);
  return r && r->Contains(x, y) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  Region* ra = RegionOf(a);
  Region* rb = RegionOf(b);
  if (!ra || !rb) return ERROR;
  return *ra == *rb ? TRUE : FALSE;
}

// Fills a region given in logical units with any brush. Unlike FillRect it respects the context's
// raster operation.
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  DC* dc = DCOf(hdc);
  Region* r = RegionOf(rgn);
  if (!dc || !r || !Lookup(brush, Kind::Brush)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (dc->recording) {
    // The region is recorded as given, before the mapping, so a replay can scale it anew.
    Record(*dc, Op::FillRgn, {RecordRegion(*dc, *r), RecordObject(*dc, brush)});
  }
  BrushInfo bi;
  if (!dc->BrushOf(brush, bi)) return TRUE;
  Region scratch;
  dc->device->FillRegion(RegionToDevice(*dc, *r, scratch), bi, dc->Draw());
  return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
  DC* dc = DCOf(hdc);
  Region* r = RegionOf(rgn);
  if (!dc || !r) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (dc->recording) Record(*dc, Op::PaintRgn, {RecordRegion(*dc, *r)});
  BrushInfo bi;
  if (!dc->BrushOf(dc->st.brush, bi)) return TRUE;
  Region scratch;
  dc->device->FillRegion(RegionToDevice(*dc, *r, scratch), bi, dc->Draw());
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h) {
  DC* dc = DCOf(hdc);
  Region* r = RegionOf(rgn);
  if (!dc || !r || !Lookup(brush, Kind::Brush)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (dc->recording) {
    Record(*dc, Op::FrameRgn, {RecordRegion(*dc, *r), RecordObject(*dc, brush), w, h});
  }
  BrushInfo bi;
  if (!dc->BrushOf(brush, bi)) return TRUE;
  Region scratch;
  const Region& dev = RegionToDevice(*dc, *r, scratch);
  int fw = std::clamp(dc->WidthToDevice(Abs32(w)), 1, 1 << 16);
  int fh = std::clamp(dc->HeightToDevice(Abs32(h)), 1, 1 << 16);
  // The frame is the region less the region shrunk by the frame size: the
  // pixels whose neighbours that far away in some direction lie outside.
  Region inner = dev, moved;
  // Intersecting with copies moved both ways erodes the region. For a span 0 to 10 and a width of
  // 2 the copies cover -2 to 8 and 2 to 12, so 2 to 8 stays and the frame is 0 to 2 and 8 to 10.
  for (int dx : {-fw, fw}) {
    moved = dev;
    moved.Offset(dx, 0);
    Region::Combine(inner, inner, moved, RGN_AND);
  }
  for (int dy : {-fh, fh}) {
    moved = dev;
    moved.Offset(0, dy);
    Region::Combine(inner, inner, moved, RGN_AND);
  }
  Region frame;
  Region::Combine(frame, dev, inner, RGN_DIFF);
  dc->device->FillRegion(frame, bi, dc->Draw());
  return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
  DC* dc = DCOf(hdc);
  Region* r = RegionOf(rgn);
  if (!dc || !r) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (dc->recording) Record(*dc, Op::InvertRgn, {RecordRegion(*dc, *r)});
  Region scratch;
  DrawState st = dc->Draw();
  st.rop2 = R2_NOT;
  BrushInfo bi;
  dc->device->FillRegion(RegionToDevice(*dc, *r, scratch), bi, st);
  return TRUE;
}

// Replaces the clip. The region is taken in device units and is not scaled, unlike regions given
// to the painting calls. Null removes the clip, and a recording stores that as -1.
int SelectClipRgn(HDC hdc, HRGN rgn) {
  DC* dc = DCOf(hdc);
  if (!dc) return ERROR;
  Region* r = nullptr;
  if (rgn) {
    r = RegionOf(rgn);
    if (!r) {
      SetLastError(ERROR_INVALID_HANDLE);
      return ERROR;
    }
  }
  if (dc->recording) Record(*dc, Op::SelectClip, {r ? RecordRegion(*dc, *r) : -1});
  if (!r) {
    dc->st.hasClip = false;
    dc->st.clip.Clear();
    return SIMPLEREGION;
  }
  dc->st.hasClip = true;
  dc->st.clip = *r;  // a copy: the caller keeps and may delete its region
  return dc->st.clip.Kind();
}

// Takes logical units, unlike SelectClipRgn, and can only narrow an existing clip. Without one the
// rectangle itself becomes the clip.
int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
  DC* dc = DCOf(hdc);
  if (!dc) return ERROR;
  if (dc->recording) Record(*dc, Op::IntersectClip, {l, t, r, b});
  RECT d = DeviceRect(*dc, l, t, r, b);
  if (!dc->st.hasClip) {
    dc->st.hasClip = true;
    dc->st.clip.SetRect(d.left, d.top, d.right, d.bottom);
  } else {
    dc->st.clip.IntersectRect(d);
  }
  return dc->st.clip.Kind();
}

int GetClipBox(HDC hdc, LPRECT out) {
  DC* dc = DCOf(hdc);
  if (!dc || !out) return ERROR;
  // Without a clip the whole device area is the answer. With one, a copy is cut to that area, so
  // the stored clip stays as it was.
  RECT dev{0, 0, dc->device->Caps(HORZRES), dc->device->Caps(VERTRES)};
  int kind = SIMPLEREGION;
  if (dc->st.hasClip) {
    Region r = dc->st.clip;
    r.IntersectRect(dev);
    dev = r.Box();
    kind = r.Kind();
  }
  // The box is answered in logical units. A flipped mapping exchanges the corners, so they are
  // sorted again.
  POINT a = dc->ToLogical(dev.left, dev.top), b = dc->ToLogical(dev.right, dev.bottom);
  *out = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  return kind;
}

// ---- Bitmaps ---------------------------------------------------------------

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DC* dc = DCOf(hdc);
  if (!dc) return nullptr;
  bool mono = false;
  // A memory context passes on the depth of its selected bitmap. A fresh one holds the 1x1
  // monochrome bitmap and therefore yields monochrome bitmaps, so callers wanting colour pass a
  // screen context.
  if (dc->memory) {
    const Pixmap* px = PixmapOf(dc->st.bitmap);
    mono = px && px->mono;
  }
  return NewBitmap(width, height, mono);
}

// Accepts one plane of 1, 24 or 32 bits. Without bits the bitmap stays black as NewBitmap leaves
// it.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
  if (planes != 1 || (bpp != 1 && bpp != 24 && bpp != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HBITMAP h = NewBitmap(width, height, bpp == 1);
  if (!h || !bits) return h;
  Pixmap* px = PixmapOf(h);
  const BYTE* src = static_cast<const BYTE*>(bits);
  // Rows of device-dependent bits are padded to 16 bits, as GDI has them.
  size_t stride = bpp == 1 ? ((width + 15) / 16) * 2 : ((width * (bpp / 8) + 1) / 2) * 2;
  for (int y = 0; y < px->height; ++y) {
    const BYTE* row = src + stride * y;
    std::uint32_t* out = px->Row(y);
    for (int x = 0; x < px->width; ++x) {
      if (bpp == 1) {
        // The leftmost pixel is the highest bit of the byte: for x = 10 it is bit 5 of byte 1. Set
        // bits become white.
        out[x] = (row[x / 8] >> (7 - x % 8)) & 1 ? 0xffffffffu : 0xff000000u;
      } else {
        const BYTE* p = row + x * (bpp / 8);
        // Bytes lie in the order blue, green, red. The fourth byte of 32-bit pixels is ignored and
        // the stored pixel is made opaque.
        out[x] = 0xff000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
      }
    }
  }
  return h;
}

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  return StretchBlt(dest, x, y, w, h, src, sx, sy, w, h, rop);
}

namespace {
bool RopUsesSource(DWORD rop) {
  BYTE code = BYTE(rop >> 16);
  // The third byte of a raster operation is a truth table in which source 1 and source 0 entries
  // lie two bits apart. If both halves agree the source has no effect. PATCOPY (0xF0) gives 0x30
  // on both sides; SRCCOPY (0xCC) gives 0x33 against 0.
  return ((code >> 2) & 0x33) != (code & 0x33);
}
}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
  DC* dd = DCOf(dest);
  if (!dd) return FALSE;
  // Operations that need no source go to PatBlt before src is looked at, so src may be null for
  // them.
  if (!RopUsesSource(rop)) return PatBlt(dest, x, y, w, h, rop);
  DC* sd = DCOf(src);
  if (!sd) return FALSE;
  // Reading needs a context with pixels; a device without a surface cannot be a source.
  const Pixmap* px = sd->device->Surface();
  if (!px) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The source rectangle goes through the mapping of its own context, because BlitPixmap expects
  // source pixels.
  POINT a = sd->ToDevice(sx, sy);
  POINT b = sd->ToDevice(Clamp32((long long)sx + sw), Clamp32((long long)sy + sh));
  return BlitPixmap(dest, x, y, w, h, *px, a.x, a.y, Clamp32((long long)b.x - a.x),
                    Clamp32((long long)b.y - a.y), rop, sd->Resolve(sd->st.bk))
             ? TRUE
             : FALSE;
}

// Reads through mapping and clip: a point outside the surface or the clip answers CLR_INVALID, as
// does a device without a surface.
COLORREF GetPixel(HDC hdc, int x, int y) {
  DC* dc = DCOf(hdc);
  if (!dc) return CLR_INVALID;
  Pixmap* px = dc->device->Surface();
  POINT p = dc->ToDevice(x, y);
  if (!px || p.x < 0 || p.y < 0 || p.x >= px->width || p.y >= px->height) return CLR_INVALID;
  if (dc->st.hasClip && !dc->st.clip.Contains(p.x, p.y)) return CLR_INVALID;
  return ColorFromPixel(px->Row(p.y)[p.x]);
}

// Sets one pixel and answers the colour actually stored, which on a monochrome surface can differ
// from the one asked for. The record is made before the bounds and clip tests.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DC* dc = DCOf(hdc);
  if (!dc) return CLR_INVALID;
  if (dc->recording) Record(*dc, Op::SetPixel, {x, y, int(color)});
  POINT p = dc->ToDevice(x, y);
  Pixmap* px = dc->device->Surface();
  if (!px) {
    // Vector devices: a one-pixel rectangle.
    BrushInfo bi;
    bi.color = dc->Resolve(color);
    DrawState st = dc->Draw();
    st.rop2 = R2_COPYPEN;
    dc->device->FillRegion(Region::FromRect(p.x, p.y, p.x + 1, p.y + 1), bi, st);
    return bi.color;
  }
  if (p.x < 0 || p.y < 0 || p.x >= px->width || p.y >= px->height) return CLR_INVALID;
  if (dc->st.hasClip && !dc->st.clip.Contains(p.x, p.y)) return CLR_INVALID;
  COLORREF c = dc->Resolve(color);
  if (px->mono) {
    // Weighted brightness decides between black and white: pure green gives 255 * 59 / 100 = 150
    // and turns white, pure red gives 76 and turns black.
    int lum = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
    c = lum >= 128 ? RGB(255, 255, 255) : 0;
  }
  px->Row(p.y)[p.x] = PixelFromColor(c);
  return c;
}

// ---- Printing --------------------------------------------------------------

int SetAbortProc(HDC hdc, ABORTPROC proc) {
  DC* dc = DCOf(hdc);
  if (!dc) return SP_ERROR;
  dc->abortProc = proc;
  return 1;
}

int StartDoc(HDC hdc, const DOCINFO* di) {
  DC* dc = DCOf(hdc);
  if (!dc) return SP_ERROR;
  // A missing name is passed on as an empty one, so the device is not handed a null pointer.
  return dc->device->StartDoc(di && di->lpszDocName ? di->lpszDocName : "");
}

int EndDoc(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->device->EndDoc() : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->device->AbortDoc() : SP_ERROR;
}

int StartPage(HDC hdc) {
  DC* dc = DCOf(hdc);
  return dc ? dc->device->StartPage() : SP_ERROR;
}

int EndPage(HDC hdc) {
  DC* dc = DCOf(hdc);
  if (!dc) return SP_ERROR;
  // The abort procedure is asked only after a page that ended well; otherwise the device's own
  // answer goes back unchanged.
  int r = dc->device->EndPage();
  // The abort procedure runs between pages; a false answer cancels the job.
  if (r > 0 && dc->abortProc && !dc->abortProc(hdc, 0)) {
    dc->device->AbortDoc();
    return SP_APPABORT;
  }
  return r;
}
