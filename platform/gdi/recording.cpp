// Recording and measuring contexts. A recording keeps its operations in one
// integer stream and one byte arena (no allocation per call once they have
// grown), objects once per handle, and plays them back through the same GDI
// calls on the target.
#include <cstring>
#include <unordered_map>

#include "platform/core/winerror.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/gdi_objects.h"

namespace pm::platform::gdi {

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
  std::vector<std::int32_t> ops;
  std::vector<char> bytes;
  std::vector<ObjDesc> objects;
  std::unordered_map<const void*, int> objectIndex;
  std::vector<Region> regions;
  std::vector<Pixmap> images;
  size_t count = 0;
};

DC::DC() = default;
DC::~DC() = default;

namespace {

class NullDevice : public Device {
 public:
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
  TextEngine& Text() override { return engine_ ? *engine_ : RasterTextEngine(); }
  void Polyline(const POINT*, int, const PenInfo&, const DrawState&) override {}
  void Shape(const ShapeDesc&, const PenInfo*, const BrushInfo*, const DrawState&) override {}
  void ArcStroke(const RECT&, double, double, const PenInfo&, const DrawState&) override {}
  void FillRegion(const Region&, const BrushInfo&, const DrawState&) override {}
  void DrawText(const TextRun&, const DrawState&) override {}
  bool Blit(int, int, int, int, const Pixmap*, int, int, int, int, DWORD, const BrushInfo*,
            COLORREF, const DrawState&) override {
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
  return dc ? dc->recording.get() : nullptr;
}

int StockIndex(HGDIOBJ h) {
  for (int i = 0; i <= DEFAULT_GUI_FONT; ++i) {
    if (GetStockObject(i) == h) return i;
  }
  return -1;
}

}  // namespace

void Record(DC& dc, Op op, std::initializer_list<int> args, const void* data, size_t length) {
  Recording& r = *dc.recording;
  r.ops.push_back(static_cast<std::int32_t>(op));
  r.ops.push_back(static_cast<std::int32_t>(args.size()));
  r.ops.insert(r.ops.end(), args.begin(), args.end());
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
  Object* o = Lookup(h);
  ObjDesc d;
  if (o) {
    d.kind = o->kind;
    d.pen = o->pen;
    d.brush = o->brush;
    d.pattern = o->pattern;
    d.font = o->font;
    d.palette = o->palette;
    if (o->stock) d.stock = StockIndex(h);
  }
  int index = static_cast<int>(r.objects.size());
  r.objects.push_back(std::move(d));
  r.objectIndex.emplace(h, index);
  return index;
}

int RecordRegion(DC& dc, const Region& rgn) {
  dc.recording->regions.push_back(rgn);
  return static_cast<int>(dc.recording->regions.size()) - 1;
}

int RecordImage(DC& dc, const Pixmap& px, int sx, int sy, int sw, int sh) {
  // Keep the source rectangle only, so that later drawing into the source
  // does not change the recording.
  Pixmap img;
  img.mono = px.mono;
  if ((long long)Abs32(sw) * Abs32(sh) > (1LL << 26)) return -1;  // not a picture anyone blits
  const long long x0 = std::min<long long>(sx, (long long)sx + sw);
  const long long y0 = std::min<long long>(sy, (long long)sy + sh);
  img.width = Abs32(sw);
  img.height = Abs32(sh);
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
    if (!ref) return nullptr;
    page.width = ref->Caps(HORZRES);
    page.height = ref->Caps(VERTRES);
    page.dpi = std::max(1, ref->Caps(LOGPIXELSX));
  }
  HDC h = CreateDeviceDC(std::make_unique<NullDevice>(
      page, reference ? std::make_shared<ReferenceEngine>(reference) : nullptr, true));
  if (h) DCOf(h)->recording = std::make_unique<Recording>();
  return h;
}

size_t RecordedOperationCount(HDC hdc) {
  Recording* r = RecordingOf(hdc);
  return r ? r->count : 0;
}

void ClearRecording(HDC hdc) {
  if (Recording* r = RecordingOf(hdc)) *r = Recording{};
}

BOOL ReplayRecording(HDC recording, HDC target) {
  Recording* r = RecordingOf(recording);
  if (!r || !DCOf(target) || recording == target) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  const int base = SaveDC(target);
  if (!base) return FALSE;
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
    const char* bytes = r->bytes.data() + a[n];
    size_t blen = static_cast<size_t>(a[n + 1]);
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
        Polyline(target, reinterpret_cast<const POINT*>(bytes), a[0]);
        break;
      case Op::Polygon:
        Polygon(target, reinterpret_cast<const POINT*>(bytes), a[0]);
        break;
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
        if (a[9] && blen >= size_t(count) * (1 + sizeof(int))) {
          dxs.resize(count);
          std::memcpy(dxs.data(), bytes + count, sizeof(int) * count);
          dx = dxs.data();
        }
        ExtTextOut(target, a[0], a[1], UINT(a[2]), a[3] ? &rc : nullptr, bytes, UINT(count), dx);
        break;
      }
      case Op::Blit:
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
        RestoreDC(target, a[0] < 0 ? a[0] : base + a[0]);
        break;
    }
  }
  RestoreDC(target, base);
  for (size_t i = 0; i < made.size(); ++i) {
    if (made[i] && r->objects[i].stock < 0) DeleteObject(made[i]);
  }
  for (HRGN h : regions) DeleteObject(h);
  return TRUE;
}

}  // namespace pm::platform::gdi
