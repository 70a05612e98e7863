// Recording and measuring contexts. A recording keeps its operations in one
// integer stream and one byte arena (no allocation per call once they have
// grown), objects once per handle, and plays them back through the same GDI
// calls on the target.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/core/codepage.h"
#include "platform/core/winerror.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/gdi_objects.h"

namespace pm::platform::gdi {

// Captures GDI calls made on a recording context and turns them back into drawing or into an
// enhanced metafile. Record appends operations to a stream, while objects, regions and images go
// into side tables and are referred to by index. ReplayRecording walks the stream and issues the
// calls on a target, rebuilding objects when first needed; RecordingAsEmf walks the same stream
// and writes binary records instead. Both walkers depend on the exact argument order used when
// recording. A NullDevice stands behind these contexts: it draws nothing but answers size and text
// measuring questions.
struct ObjDesc {
  Kind kind = Kind::None;
  LOGPEN pen{};
  LOGBRUSH brush{};
  std::shared_ptr<Pixmap> pattern;
  LOGFONT font{};
  std::vector<PALETTEENTRY> palette;
  int stock = -1;  // stock object index, when it is one
};

class Recording {
 public:
  // One entry is the operation, the argument count n, the n arguments, then the offset and length
  // of its data in bytes, so entries are 4 + n integers long. LineTo(5, 7) takes six: the
  // operation, 2, 5, 7, the current offset and 0.
  std::vector<std::int32_t> ops;
  std::vector<char> bytes;
  std::vector<ObjDesc> objects;
  // Maps a handle to its place in objects, so selecting one pen many times stores one description,
  // the one taken when it was first recorded.
  std::unordered_map<const void*, int> objectIndex;
  std::vector<Region> regions;
  std::vector<Pixmap> images;
  size_t count = 0;
};

// Constructor and destructor are defined here because the context owns its Recording through a
// unique_ptr, whose destruction needs the complete type.
DC::DC() = default;
DC::~DC() = default;

namespace {

class NullDevice : public Device {
 public:
  // The dpi must not be zero, as Caps divides by it; CreateRecordingDC raises a reported value
  // below 1 to 1.
  NullDevice(const PageInfo& page, std::shared_ptr<TextEngine> engine, bool metafile)
      : page_(page), engine_(std::move(engine)), metafile_(metafile) {}
  int Caps(int index) const override {
    switch (index) {
      case HORZRES:
        return page_.width;
      case VERTRES:
        return page_.height;
      case LOGPIXELSX:
      case LOGPIXELSY:
        return page_.dpi;
      case HORZSIZE:
        return page_.width * 254 / (page_.dpi * 10);
      case VERTSIZE:
        return page_.height * 254 / (page_.dpi * 10);
      case BITSPIXEL:
        return 32;
      case PLANES:
        return 1;
      case NUMCOLORS:
        return -1;
      case TECHNOLOGY:
        return metafile_ ? DT_METAFILE : DT_RASDISPLAY;
      default:
        return 0;
    }
  }
  // Without an engine of its own the device asks for the raster engine anew at each call, so it
  // follows a later change of that engine.
  TextEngine& Text() override { return engine_ ? *engine_ : RasterTextEngine(); }
  void Polyline(const POINT*, int, const PenInfo&, const DrawState&) override {}
  void Shape(const ShapeDesc&, const PenInfo*, const BrushInfo*, const DrawState&) override {}
  void ArcStroke(const RECT&, double, double, const PenInfo&, const DrawState&) override {}
  void FillRegion(const Region&, const BrushInfo&, const DrawState&) override {}
  void DrawText(const TextRun&, const DrawState&) override {}
  bool Blit(int, int, int, int, const Pixmap*, int, int, int, int, DWORD, const BrushInfo*,
            COLORREF, const DrawState&) override {
    // Reports success, so code drawing on a measuring or recording context carries on as it would
    // on a real surface.
    return true;
  }

 private:
  PageInfo page_;
  std::shared_ptr<TextEngine> engine_;
  bool metafile_;
};

// Forwards measuring to the reference context's engine while it lives.
class ReferenceEngine : public TextEngine {
 public:
  explicit ReferenceEngine(HDC ref) : ref_(ref) {}
  TextEngine& Target() {
    // The device is looked up from the handle each time instead of being kept, so no device
    // pointer is held that could go stale. Once the lookup fails, measuring falls back to the
    // raster engine.
    Device* d = ref_ ? DeviceOf(ref_) : nullptr;
    return d ? d->Text() : RasterTextEngine();
  }
  void Metrics(const FontInfo& f, TEXTMETRIC& out) override { Target().Metrics(f, out); }
  void Advances(const FontInfo& f, const char* t, int n, int* out) override {
    Target().Advances(f, t, n, out);
  }
  void Render(Pixmap&, const TextRun&, const DrawState&) override {}

 private:
  HDC ref_;
};

Recording* RecordingOf(HDC hdc) {
  DC* dc = DCOf(hdc);
  // Null both for an unknown handle and for a context that does not record, which lets callers
  // cover the two cases with one test.
  return dc ? dc->recording.get() : nullptr;
}

int StockIndex(HGDIOBJ h) {
  // A linear search, run once per stock object in a recording because RecordObject remembers the
  // index.
  for (int i = 0; i <= DEFAULT_GUI_FONT; ++i) {
    if (GetStockObject(i) == h) return i;
  }
  return -1;
}

}  // namespace

void Record(DC& dc, Op op, std::initializer_list<int> args, const void* data, size_t length) {
  // The context must have a recording; this is not tested here.
  Recording& r = *dc.recording;
  r.ops.push_back(static_cast<std::int32_t>(op));
  r.ops.push_back(static_cast<std::int32_t>(args.size()));
  r.ops.insert(r.ops.end(), args.begin(), args.end());
  // The offset is taken before the data is appended, so it points at the data's first byte. Offset
  // and length are written even when there is no data, since the readers count on both being
  // there.
  r.ops.push_back(static_cast<std::int32_t>(r.bytes.size()));
  r.ops.push_back(static_cast<std::int32_t>(length));
  if (length) {
    const char* p = static_cast<const char*>(data);
    r.bytes.insert(r.bytes.end(), p, p + length);
  }
  r.count++;
}

int RecordObject(DC& dc, HGDIOBJ h) {
  Recording& r = *dc.recording;
  auto it = r.objectIndex.find(h);
  if (it != r.objectIndex.end()) return it->second;
  // A handle that cannot be looked up still gets an entry, of kind None. Indices stay valid that
  // way, and playback produces a null object for it.
  Object* o = Lookup(h);
  ObjDesc d;
  if (o) {
    d.kind = o->kind;
    d.pen = o->pen;
    d.brush = o->brush;
    d.pattern = o->pattern;
    d.font = o->font;
    d.palette = o->palette;
    // Stock objects are stored by number, so playback fetches the stock object and does not
    // create, or later delete, one of its own.
    if (o->stock) d.stock = StockIndex(h);
  }
  int index = static_cast<int>(r.objects.size());
  r.objects.push_back(std::move(d));
  r.objectIndex.emplace(h, index);
  return index;
}

int RecordRegion(DC& dc, const Region& rgn) {
  // Stores a copy, so changing the caller's region afterwards does not alter the recording.
  dc.recording->regions.push_back(rgn);
  return static_cast<int>(dc.recording->regions.size()) - 1;
}

int RecordImage(DC& dc, const Pixmap& px, int sx, int sy, int sw, int sh) {
  // Keep the source rectangle only, so that later drawing into the source
  // does not change the recording.
  Pixmap img;
  img.mono = px.mono;
  // The limit is 67,108,864 pixels, as in 8192 by 8192. The product is taken in 64 bits because
  // two large extents would overflow an int. Both readers of the stream cope with an index of -1:
  // playback skips the picture, and the metafile carries none.
  if ((long long)Abs32(sw) * Abs32(sh) > (1LL << 26)) return -1;  // not a picture anyone blits
  const long long x0 = std::min<long long>(sx, (long long)sx + sw);
  const long long y0 = std::min<long long>(sy, (long long)sy + sh);
  img.width = Abs32(sw);
  img.height = Abs32(sh);
  // Starts as opaque black, which is what remains wherever the source rectangle reaches outside
  // the pixmap.
  img.pixels.assign(size_t(img.width) * img.height, 0xff000000u);
  for (int y = 0; y < img.height; ++y) {
    const long long yy = y0 + y;
    if (yy < 0 || yy >= px.height) continue;
    for (int x = 0; x < img.width; ++x) {
      const long long xx = x0 + x;
      if (xx >= 0 && xx < px.width) img.Row(y)[x] = px.Row(yy)[xx];
    }
  }
  // Mirroring is kept in the blit's own extents.
  if (sw < 0 || sh < 0) {
    // Flips the pixels into a second image, since reading and writing the same one would overwrite
    // columns still needed. With a width of 4, column 0 takes column 3. Playback then passes
    // positive source extents.
    Pixmap m = img;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        int xx = sw < 0 ? img.width - 1 - x : x, yy = sh < 0 ? img.height - 1 - y : y;
        m.Row(y)[x] = img.Row(yy)[xx];
      }
    }
    img = std::move(m);
  }
  dc.recording->images.push_back(std::move(img));
  return static_cast<int>(dc.recording->images.size()) - 1;
}

HDC CreateMeasuringDC(const FixedMetrics& m, const PageInfo& page) {
  return CreateDeviceDC(
      std::make_unique<NullDevice>(page, std::make_shared<FixedTextEngine>(m), false));
}

HDC CreateRecordingDC(HDC reference) {
  PageInfo page;
  Device* ref = nullptr;
  if (reference) {
    ref = DeviceOf(reference);
    // A reference that was given but is not valid fails the call, whereas no reference at all
    // means the default page and the raster text engine.
    if (!ref) return nullptr;
    page.width = ref->Caps(HORZRES);
    page.height = ref->Caps(VERTRES);
    page.dpi = std::max(1, ref->Caps(LOGPIXELSX));
  }
  HDC h = CreateDeviceDC(std::make_unique<NullDevice>(
      page, reference ? std::make_shared<ReferenceEngine>(reference) : nullptr, true));
  // Attaching the Recording is what makes this a recording context; RecordingOf looks at nothing
  // else.
  if (h) DCOf(h)->recording = std::make_unique<Recording>();
  return h;
}

size_t RecordedOperationCount(HDC hdc) {
  Recording* r = RecordingOf(hdc);
  return r ? r->count : 0;
}

void ClearRecording(HDC hdc) {
  // Replaces the whole recording, so object, region and image indices start again at 0. The
  // context's own selections are not part of it and remain.
  if (Recording* r = RecordingOf(hdc)) *r = Recording{};
}

BOOL ReplayRecording(HDC recording, HDC target) {
  Recording* r = RecordingOf(recording);
  // Playing a recording into itself is refused, because the calls would append to the stream while
  // it is being read.
  if (!r || !DCOf(target) || recording == target) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Saves the target's state so that playback leaves no trace in it. The returned level is also
  // the base for save levels inside the recording.
  const int base = SaveDC(target);
  if (!base) return FALSE;
  // Parallel to the recorded objects; an entry stays null until first use, so objects that are
  // never needed are not created.
  std::vector<HGDIOBJ> made(r->objects.size(), nullptr);
  std::vector<HRGN> regions;
  auto object = [&](int i) -> HGDIOBJ {
    if (i < 0 || size_t(i) >= made.size()) return nullptr;
    if (made[i]) return made[i];
    const ObjDesc& d = r->objects[i];
    if (d.stock >= 0) return made[i] = GetStockObject(d.stock);
    switch (d.kind) {
      case Kind::Pen:
        made[i] = CreatePenIndirect(&d.pen);
        break;
      case Kind::Font:
        made[i] = CreateFontIndirect(&d.font);
        break;
      case Kind::Brush:
        if (d.pattern) {
          HBITMAP bm = CreateBitmapFromPixmap(*d.pattern);
          made[i] = CreatePatternBrush(bm);
          // As in GDI, the brush does not depend on the bitmap once it has been created, so the
          // temporary bitmap goes at once.
          DeleteObject(bm);
        } else {
          made[i] = CreateBrushIndirect(&d.brush);
        }
        break;
      case Kind::Palette: {
        LOGPALETTE lp{};
        lp.palVersion = 0x300;
        lp.palNumEntries = WORD(d.palette.size());
        std::copy(d.palette.begin(), d.palette.end(), lp.palPalEntry);
        made[i] = CreatePalette(&lp);
        break;
      }
      default:
        break;
    }
    return made[i];
  };
  auto region = [&](int i) -> HRGN {
    if (i < 0 || size_t(i) >= r->regions.size()) return nullptr;
    // The rectangle is a placeholder whose contents are replaced by the recorded region. Unlike
    // objects, regions are made anew on each use and collected for deletion at the end.
    HRGN h = CreateRectRgn(0, 0, 0, 0);
    if (Object* o = Lookup(h, Kind::Region)) o->region = r->regions[i];
    regions.push_back(h);
    return h;
  };
  const std::int32_t* p = r->ops.data();
  const std::int32_t* end = p + r->ops.size();
  while (p < end) {
    Op op = static_cast<Op>(p[0]);
    int n = p[1];
    const int* a = p + 2;
    // Offset and length stand directly after the n arguments.
    const char* bytes = r->bytes.data() + a[n];
    size_t blen = static_cast<size_t>(a[n + 1]);
    // Moves on before the switch, so breaking out of a case, also for bad data, leaves p at the
    // next entry.
    p += 4 + n;
    switch (op) {
      case Op::SetMapMode:
        SetMapMode(target, a[0]);
        break;
      case Op::SetWindowExt:
        SetWindowExtEx(target, a[0], a[1], nullptr);
        break;
      case Op::SetViewportExt:
        SetViewportExtEx(target, a[0], a[1], nullptr);
        break;
      case Op::SetWindowOrg:
        SetWindowOrgEx(target, a[0], a[1], nullptr);
        break;
      case Op::SetViewportOrg:
        SetViewportOrgEx(target, a[0], a[1], nullptr);
        break;
      case Op::SetROP2:
        SetROP2(target, a[0]);
        break;
      case Op::SetBkMode:
        SetBkMode(target, a[0]);
        break;
      case Op::SetBkColor:
        SetBkColor(target, COLORREF(a[0]));
        break;
      case Op::SetTextColor:
        SetTextColor(target, COLORREF(a[0]));
        break;
      case Op::SetTextAlign:
        SetTextAlign(target, UINT(a[0]));
        break;
      case Op::SetCharExtra:
        SetTextCharacterExtra(target, a[0]);
        break;
      case Op::SetPolyFill:
        SetPolyFillMode(target, a[0]);
        break;
      case Op::SetStretch:
        SetStretchBltMode(target, a[0]);
        break;
      case Op::SetBrushOrg:
        SetBrushOrgEx(target, a[0], a[1], nullptr);
        break;
      case Op::MoveTo:
        MoveToEx(target, a[0], a[1], nullptr);
        break;
      case Op::LineTo:
        LineTo(target, a[0], a[1]);
        break;
      case Op::Polyline:
      case Op::Polygon: {
        // The points are copied out: the bytes before them (a text's) leave
        // them at any offset of the recording.
        if (a[0] < 0 || blen < sizeof(POINT) * static_cast<size_t>(a[0])) break;
        // Reached only when the data holds a[0] points, so the copy cannot run past the recorded
        // bytes of this entry.
        std::vector<POINT> pts(static_cast<size_t>(a[0]));
        if (!pts.empty()) std::memcpy(pts.data(), bytes, sizeof(POINT) * pts.size());
        if (op == Op::Polyline)
          Polyline(target, pts.data(), a[0]);
        else
          Polygon(target, pts.data(), a[0]);
        break;
      }
      case Op::Rectangle:
        Rectangle(target, a[0], a[1], a[2], a[3]);
        break;
      case Op::RoundRect:
        RoundRect(target, a[0], a[1], a[2], a[3], a[4], a[5]);
        break;
      case Op::Ellipse:
        Ellipse(target, a[0], a[1], a[2], a[3]);
        break;
      case Op::Arc:
        Arc(target, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        break;
      case Op::FillRect: {
        RECT rc{a[0], a[1], a[2], a[3]};
        FillRect(target, &rc, static_cast<HBRUSH>(object(a[4])));
        break;
      }
      case Op::FrameRect: {
        RECT rc{a[0], a[1], a[2], a[3]};
        FrameRect(target, &rc, static_cast<HBRUSH>(object(a[4])));
        break;
      }
      case Op::InvertRect: {
        RECT rc{a[0], a[1], a[2], a[3]};
        InvertRect(target, &rc);
        break;
      }
      case Op::FocusRect: {
        RECT rc{a[0], a[1], a[2], a[3]};
        DrawFocusRect(target, &rc);
        break;
      }
      case Op::PatBlt:
        PatBlt(target, a[0], a[1], a[2], a[3], DWORD(a[4]));
        break;
      case Op::SelectObj:
        SelectObject(target, object(a[0]));
        break;
      case Op::RealizePalette:
        RealizePalette(target);
        break;
      case Op::SelectClip:
        // A negative index stands for removing the clip region altogether.
        SelectClipRgn(target, a[0] < 0 ? nullptr : region(a[0]));
        break;
      case Op::IntersectClip:
        IntersectClipRect(target, a[0], a[1], a[2], a[3]);
        break;
      case Op::FillRgn:
        FillRgn(target, region(a[0]), static_cast<HBRUSH>(object(a[1])));
        break;
      case Op::PaintRgn:
        PaintRgn(target, region(a[0]));
        break;
      case Op::FrameRgn:
        FrameRgn(target, region(a[0]), static_cast<HBRUSH>(object(a[1])), a[2], a[3]);
        break;
      case Op::InvertRgn:
        InvertRgn(target, region(a[0]));
        break;
      case Op::ExtTextOut: {
        RECT rc{a[4], a[5], a[6], a[7]};
        int count = a[8];
        const int* dx = nullptr;
        std::vector<int> dxs;
        // The data holds count characters followed by count advances: 3 characters need 3 + 12 =
        // 15 bytes. The advances are copied into a vector because they start at an arbitrary byte
        // offset and may be misaligned for int.
        if (a[9] && blen >= size_t(count) * (1 + sizeof(int))) {
          dxs.resize(count);
          std::memcpy(dxs.data(), bytes + count, sizeof(int) * count);
          dx = dxs.data();
        }
        ExtTextOut(target, a[0], a[1], UINT(a[2]), a[3] ? &rc : nullptr, bytes, UINT(count), dx);
        break;
      }
      case Op::Blit:
        // Pictures that were not stored have index -1 and are skipped. The full stored image is
        // the source, so scaling comes from the target extents alone.
        if (a[4] >= 0 && size_t(a[4]) < r->images.size()) {
          const Pixmap& img = r->images[a[4]];
          BlitPixmap(target, a[0], a[1], a[2], a[3], img, 0, 0, img.width, img.height, DWORD(a[5]),
                     COLORREF(a[6]));
        }
        break;
      case Op::SetPixel:
        SetPixel(target, a[0], a[1], COLORREF(a[2]));
        break;
      case Op::SaveDC:
        SaveDC(target);
        break;
      case Op::RestoreDC:
        // Relative levels are used as they are; absolute ones are shifted. If SaveDC gave 3 at the
        // start, the first save inside the recording is level 4 on the target, which is 3 + 1.
        RestoreDC(target, a[0] < 0 ? a[0] : base + a[0]);
        break;
    }
  }
  // Has to come before the deletions: it puts the target's former objects back, so nothing deleted
  // below is still selected. It also undoes saves the recording left open.
  RestoreDC(target, base);
  for (size_t i = 0; i < made.size(); ++i) {
    // Stock objects belong to the system and are passed over.
    if (made[i] && r->objects[i].stock < 0) DeleteObject(made[i]);
  }
  for (HRGN h : regions) DeleteObject(h);
  return TRUE;
}

}  // namespace pm::platform::gdi

// --- Enhanced-metafile records ----------------------------------------------

namespace pm::platform::gdi {
namespace {

// Record types of the enhanced-metafile format.
enum : std::uint32_t {
  kEmrHeader = 1,
  kEmrPolygon = 3,
  kEmrPolyline = 4,
  kEmrSetWindowExtEx = 9,
  kEmrSetWindowOrgEx = 10,
  kEmrSetViewportExtEx = 11,
  kEmrSetViewportOrgEx = 12,
  kEmrSetBrushOrgEx = 13,
  kEmrEof = 14,
  kEmrSetPixelV = 15,
  kEmrSetMapMode = 17,
  kEmrSetBkMode = 18,
  kEmrSetPolyFillMode = 19,
  kEmrSetRop2 = 20,
  kEmrSetStretchBltMode = 21,
  kEmrSetTextAlign = 22,
  kEmrSetTextColor = 24,
  kEmrSetBkColor = 25,
  kEmrMoveToEx = 27,
  kEmrIntersectClipRect = 30,
  kEmrSaveDC = 33,
  kEmrRestoreDC = 34,
  kEmrSelectObject = 37,
  kEmrCreatePen = 38,
  kEmrCreateBrushIndirect = 39,
  kEmrDeleteObject = 40,
  kEmrEllipse = 42,
  kEmrRectangle = 43,
  kEmrRoundRect = 44,
  kEmrArc = 45,
  kEmrLineTo = 54,
  kEmrExtCreateFontIndirectW = 82,
  kEmrExtTextOutW = 84,
};
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
// Set in an object number, this bit means a stock object rather than a slot in the metafile's
// table.
constexpr std::uint32_t kStockObjectBit = 0x80000000u;
// Must equal the number of bytes the header code at the end of RecordingAsEmf writes; that much is
// reserved at the front and copied over there.
constexpr std::size_t kHeaderSize = 108;
constexpr std::int32_t kHatchedStyle = 2;       // BS_HATCHED
constexpr std::int32_t kBackDiagonalHatch = 3;  // HS_BDIAGONAL

// Builds records in a byte vector, low byte first whatever the host's byte order. Begin writes
// type and a blank size, the fields follow, and End completes the record, so the two have to be
// paired. It also gathers the drawing's bounds for the header.
class EmfWriter {
 public:
  std::vector<unsigned char> out;
  std::uint32_t records = 0;
  // Right below left means that nothing has been drawn yet. Grow depends on this, since a start at
  // 0,0,0,0 would pull the origin into the bounds.
  RECT bounds{0, 0, -1, -1};

  std::size_t Begin(std::uint32_t type) {
    const std::size_t start = out.size();
    U32(type);
    U32(0);  // size, set by End
    return start;
  }
  void End(std::size_t start) {
    while (out.size() % 4) out.push_back(0);
    // The size counts type, size field and padding. Padding comes first because record lengths
    // must be multiples of four.
    Put(start + 4, static_cast<std::uint32_t>(out.size() - start));
    ++records;
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void U16(std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
  }
  void F32(float f) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    U32(v);
  }
  void Rect(const RECT& r) { I32(r.left), I32(r.top), I32(r.right), I32(r.bottom); }
  void Put(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
  }
  // A record of n 32-bit values.
  void Simple(std::uint32_t type, std::initializer_list<std::int32_t> values) {
    const std::size_t at = Begin(type);
    for (std::int32_t v : values) I32(v);
    End(at);
  }
  void Grow(const RECT& r) {
    // Orders the corners first, as lines and boxes may run in any direction. A single point gives
    // left equal to right, which still counts as something drawn.
    RECT n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
           std::max(r.top, r.bottom)};
    if (bounds.right < bounds.left) {
      bounds = n;
      return;
    }
    bounds.left = std::min(bounds.left, n.left);
    bounds.top = std::min(bounds.top, n.top);
    bounds.right = std::max(bounds.right, n.right);
    bounds.bottom = std::max(bounds.bottom, n.bottom);
  }
};

RECT PointBounds(const POINT* pts, int n) {
  // Both edges are inclusive, unlike a GDI rectangle; no points give all zeros.
  RECT r{0, 0, 0, 0};
  for (int i = 0; i < n; ++i) {
    if (i == 0) r = RECT{pts[i].x, pts[i].y, pts[i].x, pts[i].y};
    r.left = std::min(r.left, pts[i].x), r.right = std::max(r.right, pts[i].x);
    r.top = std::min(r.top, pts[i].y), r.bottom = std::max(r.bottom, pts[i].y);
  }
  return r;
}

}  // namespace

std::vector<unsigned char> RecordingAsEmf(HDC hdc, const RECT& frame) {
  Recording* r = RecordingOf(hdc);
  // An empty result tells the caller that the handle is not a recording context.
  if (!r) return {};
  EmfWriter w;
  // Leaves room for the header, which can be written only at the end, when the sizes, record count
  // and bounds are known.
  w.out.resize(kHeaderSize, 0);
  // Marks the objects already written to the metafile's table, so that later selections emit a
  // select record alone and the deletions at the end match the creations.
  std::vector<bool> created(r->objects.size(), false);
  int dpi = 96;
  LONG devW = 1024, devH = 768;
  if (Device* d = DeviceOf(hdc)) {
    dpi = std::max(1, d->Caps(LOGPIXELSX));
    devW = d->Caps(HORZRES);
    devH = d->Caps(VERTRES);
  }
  // Objects are made in the metafile's table at their first selection;
  // slot 0 is the metafile's own.
  auto select = [&](int i) {
    if (i < 0 || std::size_t(i) >= r->objects.size()) return;
    const ObjDesc& d = r->objects[i];
    if (d.stock >= 0) {
      // Stock objects need no slot and no creation record; the number with the high bit set is
      // enough.
      w.Simple(kEmrSelectObject, {static_cast<std::int32_t>(kStockObjectBit | d.stock)});
      return;
    }
    // Recorded object 0 takes slot 1, and so on. Skipped objects simply leave their slot unused.
    const std::int32_t slot = i + 1;
    if (!created[i]) {
      switch (d.kind) {
        case Kind::Pen:
          w.Simple(kEmrCreatePen,
                   {slot, static_cast<std::int32_t>(d.pen.lopnStyle), d.pen.lopnWidth.x,
                    d.pen.lopnWidth.y, static_cast<std::int32_t>(d.pen.lopnColor)});
          break;
        case Kind::Brush:
          // A pattern brush (the box shadows' hatching) goes as a diagonal
          // hatch in the pattern's ink; the file carries no bitmaps.
          w.Simple(
              kEmrCreateBrushIndirect,
              {slot,
               static_cast<std::int32_t>(d.pattern ? kHatchedStyle
                                                   : static_cast<std::int32_t>(d.brush.lbStyle)),
               static_cast<std::int32_t>(d.pattern ? RGB(0, 0, 0) : d.brush.lbColor),
               static_cast<std::int32_t>(d.pattern ? kBackDiagonalHatch
                                                   : static_cast<std::int32_t>(d.brush.lbHatch))});
          break;
        case Kind::Font: {
          const std::size_t at = w.Begin(kEmrExtCreateFontIndirectW);
          w.I32(slot);
          const LOGFONT& f = d.font;
          w.I32(f.lfHeight), w.I32(f.lfWidth), w.I32(f.lfEscapement), w.I32(f.lfOrientation);
          w.I32(f.lfWeight);
          for (BYTE b : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                         f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily})
            w.out.push_back(b);
          // Length is bounded because a face name filling the whole field has no terminating zero.
          const std::u16string face = pm::cp1252::ToUtf16(
              std::string_view(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE)));
          // The field has a fixed LF_FACESIZE units; shorter names are filled with zeros and the
          // last unit is kept zero.
          for (int k = 0; k < LF_FACESIZE; ++k)
            w.U16(k < static_cast<int>(face.size()) && k < LF_FACESIZE - 1 ? face[k] : 0);
          w.End(at);
          break;
        }
        default:
          // Leaves before the select record as well, so the file never refers to a slot that was
          // not created.
          return;  // palettes and others are not carried
      }
      created[i] = true;
    }
    w.Simple(kEmrSelectObject, {slot});
  };
  auto polyline = [&](std::uint32_t type, const char* bytes, int n) {
    if (n <= 0) return;
    std::vector<POINT> pts(static_cast<std::size_t>(n));
    std::memcpy(pts.data(), bytes, sizeof(POINT) * pts.size());
    // The bounds stand ahead of the points in the record, so they are computed before it is begun.
    const RECT b = PointBounds(pts.data(), n);
    w.Grow(b);
    const std::size_t at = w.Begin(type);
    w.Rect(b);
    w.I32(n);
    for (const POINT& p : pts) w.I32(p.x), w.I32(p.y);
    w.End(at);
  };
  auto box = [&](std::uint32_t type, std::initializer_list<std::int32_t> values) {
    // The first four values must be the box; anything after them, such as corner sizes or arc end
    // points, does not count towards the bounds.
    const std::int32_t* v = values.begin();
    w.Grow(RECT{v[0], v[1], v[2], v[3]});
    w.Simple(type, values);
  };
  // Follows the current position, because a recorded LineTo holds just its end point and the
  // bounds need both.
  POINT pen{0, 0};
  POINT windowExt{0, 0};
  bool ownViewport = false;
  // Looks through the whole stream beforehand, since a window extent may be recorded ahead of the
  // viewport extent that decides how it is written.
  for (const std::int32_t* q = r->ops.data(); q < r->ops.data() + r->ops.size(); q += 4 + q[1])
    if (static_cast<Op>(q[0]) == Op::SetViewportExt) ownViewport = true;
  const std::int32_t* p = r->ops.data();
  const std::int32_t* end = p + r->ops.size();
  while (p < end) {
    const Op op = static_cast<Op>(p[0]);
    const int n = p[1];
    const int* a = p + 2;
    const char* bytes = r->bytes.data() + a[n];
    const std::size_t blen = static_cast<std::size_t>(a[n + 1]);
    p += 4 + n;
    switch (op) {
      case Op::SetMapMode:
        w.Simple(kEmrSetMapMode, {a[0]});
        break;
      case Op::SetWindowExt:
        // The last extent recorded is the one used for the reference device's size in the header.
        windowExt = POINT{a[0], a[1]};
        w.Simple(kEmrSetWindowExtEx, {a[0], a[1]});
        // A drawing that sets only the window extent is meant to be scaled
        // by whoever plays it; in the file a logical unit is a device
        // unit, as the header's bounds are.
        if (!ownViewport) w.Simple(kEmrSetViewportExtEx, {a[0], a[1]});
        break;
      case Op::SetViewportExt:
        w.Simple(kEmrSetViewportExtEx, {a[0], a[1]});
        break;
      case Op::SetWindowOrg:
        w.Simple(kEmrSetWindowOrgEx, {a[0], a[1]});
        break;
      case Op::SetViewportOrg:
        w.Simple(kEmrSetViewportOrgEx, {a[0], a[1]});
        break;
      case Op::SetROP2:
        w.Simple(kEmrSetRop2, {a[0]});
        break;
      case Op::SetBkMode:
        w.Simple(kEmrSetBkMode, {a[0]});
        break;
      case Op::SetBkColor:
        w.Simple(kEmrSetBkColor, {a[0]});
        break;
      case Op::SetTextColor:
        w.Simple(kEmrSetTextColor, {a[0]});
        break;
      case Op::SetTextAlign:
        w.Simple(kEmrSetTextAlign, {a[0]});
        break;
      case Op::SetPolyFill:
        w.Simple(kEmrSetPolyFillMode, {a[0]});
        break;
      case Op::SetStretch:
        w.Simple(kEmrSetStretchBltMode, {a[0]});
        break;
      case Op::SetBrushOrg:
        w.Simple(kEmrSetBrushOrgEx, {a[0], a[1]});
        break;
      case Op::MoveTo:
        pen = POINT{a[0], a[1]};
        w.Simple(kEmrMoveToEx, {a[0], a[1]});
        break;
      case Op::LineTo:
        // Extends the bounds by the line from the old position, so this has to precede the update
        // of pen.
        w.Grow(RECT{pen.x, pen.y, a[0], a[1]});
        pen = POINT{a[0], a[1]};
        w.Simple(kEmrLineTo, {a[0], a[1]});
        break;
      case Op::Polyline:
        polyline(kEmrPolyline, bytes, a[0]);
        break;
      case Op::Polygon:
        polyline(kEmrPolygon, bytes, a[0]);
        break;
      case Op::Rectangle:
        box(kEmrRectangle, {a[0], a[1], a[2], a[3]});
        break;
      case Op::Ellipse:
        box(kEmrEllipse, {a[0], a[1], a[2], a[3]});
        break;
      case Op::RoundRect:
        box(kEmrRoundRect, {a[0], a[1], a[2], a[3], a[4], a[5]});
        break;
      case Op::Arc:
        box(kEmrArc, {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]});
        break;
      case Op::FillRect:
      case Op::FrameRect: {
        // A filled rectangle with the brush and no pen; a frame as the four
        // one-unit strips filled with the brush.
        std::vector<RECT> parts;
        const RECT rc{a[0], a[1], a[2], a[3]};
        if (op == Op::FillRect) {
          parts.push_back(rc);
        } else {
          parts.push_back(RECT{rc.left, rc.top, rc.right, rc.top + 1});
          parts.push_back(RECT{rc.left, rc.bottom - 1, rc.right, rc.bottom});
          parts.push_back(RECT{rc.left, rc.top, rc.left + 1, rc.bottom});
          parts.push_back(RECT{rc.right - 1, rc.top, rc.right, rc.bottom});
        }
        // The save and restore around the rectangles keep the brush and the null pen from staying
        // selected for later records. Objects created in between remain in the table, so created
        // is still right.
        w.Simple(kEmrSaveDC, {});
        select(a[4]);
        w.Simple(kEmrSelectObject, {static_cast<std::int32_t>(kStockObjectBit | NULL_PEN)});
        // With a null pen a rectangle stops one unit short at the right and bottom, so both are
        // moved out by one to cover the same pixels as FillRect.
        for (const RECT& part : parts)
          box(kEmrRectangle, {part.left, part.top, part.right + 1, part.bottom + 1});
        w.Simple(kEmrRestoreDC, {-1});
        break;
      }
      case Op::SelectObj:
        select(a[0]);
        break;
      case Op::IntersectClip:
        w.Simple(kEmrIntersectClipRect, {a[0], a[1], a[2], a[3]});
        break;
      case Op::ExtTextOut: {
        const int count = std::max(0, a[8]);
        // Checked before the record is begun, so a short entry leaves no half-written record
        // behind.
        if (blen < static_cast<std::size_t>(count)) break;
        const std::u16string text =
            pm::cp1252::ToUtf16(std::string_view(bytes, static_cast<std::size_t>(count)));
        std::vector<int> dx;
        if (a[9] && blen >= std::size_t(count) * (1 + sizeof(int))) {
          dx.resize(static_cast<std::size_t>(count));
          std::memcpy(dx.data(), bytes + count, sizeof(int) * dx.size());
        }
        const RECT rc = a[3] ? RECT{a[4], a[5], a[6], a[7]} : RECT{0, 0, -1, -1};
        // Without a rectangle only the reference point enters the bounds; the extent of the text
        // itself is not measured.
        RECT b{a[0], a[1], a[0], a[1]};
        if (a[3]) b = rc;
        w.Grow(b);
        const std::size_t at = w.Begin(kEmrExtTextOutW);
        w.Rect(b);
        w.U32(1);  // GM_COMPATIBLE
        w.F32(0), w.F32(0);
        const std::uint32_t chars = static_cast<std::uint32_t>(text.size());
        // Bytes before the text, from the record's start: 8 for type and size, 16 bounds, 4 mode,
        // 8 scales, 8 position, 12 for count, offset and options, 16 rectangle and 4 for the
        // advance offset make 76. Any change to the fields below must keep this in step.
        const std::uint32_t offString = 76;
        // Two bytes per unit, rounded up to a multiple of four: 3 units take 6 bytes and occupy 8,
        // so the advances would start at 84. The padding loop after the text fills the same gap.
        const std::uint32_t stringBytes = (chars * 2 + 3) & ~3u;
        w.I32(a[0]), w.I32(a[1]);
        w.U32(chars);
        w.U32(offString);
        w.U32(static_cast<std::uint32_t>(a[2]));
        w.Rect(a[3] ? rc : RECT{0, 0, -1, -1});
        // Advances go out only if there is one per UTF-16 unit; otherwise the offset is 0 and the
        // array is left out.
        w.U32(dx.size() == chars && chars ? offString + stringBytes : 0);
        for (char16_t c : text) w.U16(c);
        while ((w.out.size() - at) % 4) w.out.push_back(0);
        if (dx.size() == chars)
          for (int d : dx) w.I32(d);
        w.End(at);
        break;
      }
      case Op::SetPixel:
        w.Grow(RECT{a[0], a[1], a[0], a[1]});
        w.Simple(kEmrSetPixelV, {a[0], a[1], a[2]});
        break;
      case Op::SaveDC:
        w.Simple(kEmrSaveDC, {});
        break;
      case Op::RestoreDC:
        w.Simple(kEmrRestoreDC, {a[0] < 0 ? a[0] : -1});
        break;
      default:
        // Regions, inversions, pattern blits and pictures are not carried.
        break;
    }
  }
  // Release the table's objects: select the stock ones first.
  w.Simple(kEmrSelectObject, {static_cast<std::int32_t>(kStockObjectBit | BLACK_PEN)});
  w.Simple(kEmrSelectObject, {static_cast<std::int32_t>(kStockObjectBit | WHITE_BRUSH)});
  w.Simple(kEmrSelectObject, {static_cast<std::int32_t>(kStockObjectBit | SYSTEM_FONT)});
  // Deletes what was actually created, by slot number. This comes after the stock selections
  // because a selected object should not be deleted.
  for (std::size_t i = 0; i < created.size(); ++i)
    if (created[i]) w.Simple(kEmrDeleteObject, {static_cast<std::int32_t>(i + 1)});
  {
    const std::size_t at = w.Begin(kEmrEof);
    w.U32(0), w.U32(16), w.U32(20);  // no palette; offset; size again
    w.End(at);
  }
  // The header.
  RECT bounds = w.bounds.right < w.bounds.left ? RECT{0, 0, 0, 0} : w.bounds;
  RECT fr = frame;
  // An empty or reversed frame is replaced by one derived from the drawing's bounds.
  if (fr.right <= fr.left || fr.bottom <= fr.top) {
    auto hmm = [dpi](LONG v) {
      // The frame is in hundredths of a millimetre, 2540 to the inch, so 96 units at 96 dpi become
      // 2540. The product is taken in 64 bits.
      return static_cast<LONG>((static_cast<long long>(v) * 2540) / dpi);
    };
    fr = RECT{hmm(bounds.left), hmm(bounds.top), hmm(bounds.right), hmm(bounds.bottom)};
  }
  std::vector<unsigned char> body = std::move(w.out);
  EmfWriter h;
  h.U32(kEmrHeader);
  h.U32(kHeaderSize);
  h.Rect(bounds);
  h.Rect(fr);
  h.U32(kEmfSignature);
  h.U32(0x10000);
  // The body already includes the reserved header bytes, so its size is that of the whole file.
  h.U32(static_cast<std::uint32_t>(body.size()));
  // The extra one is the header, which is written without End and so was not counted.
  h.U32(w.records + 1);
  // Counts slot 0 and one slot for each recorded object, including those never created, since
  // slots follow the recording's indices. The field has 16 bits, hence the cap.
  h.U16(static_cast<std::uint16_t>(std::min<std::size_t>(r->objects.size() + 1, 0xFFFF)));
  h.U16(0);
  h.U32(0), h.U32(0), h.U32(0);  // description, palette
  // The reference device's size: at the recording's resolution, or, for a
  // drawing whose window extent fills the given frame, at the resolution
  // that makes the two agree, so that a player shows the frame whole.
  long long umX = static_cast<long long>(devW) * 25400 / dpi;
  // Micrometres, 25400 to the inch: 768 pixels at 96 dpi give 203200.
  long long umY = static_cast<long long>(devH) * 25400 / dpi;
  if (frame.right > frame.left && frame.bottom > frame.top && windowExt.x > 0 && windowExt.y > 0 &&
      !ownViewport) {
    // Chosen so that the window extent spans the frame. With a device 1024 wide, a frame of 10000
    // and an extent of 400 it gives 256000, or 250 micrometres per unit; 400 units are then 100
    // mm, the frame's width.
    umX = static_cast<long long>(devW) * (frame.right - frame.left) * 10 / windowExt.x;
    umY = static_cast<long long>(devH) * (frame.bottom - frame.top) * 10 / windowExt.y;
  }
  h.I32(devW), h.I32(devH);
  // The same size in whole millimetres; the exact micrometres follow in the last header fields, so
  // rounding here loses nothing for players that read those.
  h.I32(static_cast<std::int32_t>(umX / 1000)), h.I32(static_cast<std::int32_t>(umY / 1000));
  h.U32(0), h.U32(0), h.U32(0);  // pixel format, OpenGL
  h.I32(static_cast<std::int32_t>(umX)), h.I32(static_cast<std::int32_t>(umY));
  // Overwrites the zero bytes reserved at the start, leaving the records after them in place.
  std::memcpy(body.data(), h.out.data(), kHeaderSize);
  return body;
}

}  // namespace pm::platform::gdi
