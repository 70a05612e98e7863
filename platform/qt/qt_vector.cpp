// Vector backends on QPainter: printers, PDF files and SVG pictures.
// Coordinates arrive in device pixels at the device's resolution. Raster
// operations that read the destination (R2_NOT, R2_XORPEN and the inverting
// blits) belong to screen feedback and draw nothing here; R2_MASKPEN over a
// pattern draws the pattern's 0 bits in the text colour and leaves the rest.
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <cmath>

#include "platform/core/winpath.h"
#include "platform/gdi/gdi_device.h"
#include "platform/qt/qt_gdi_internal.h"

namespace pm::platform::ui {

using namespace pm::platform::gdi;

namespace {

// A file a context writes: its 1252 name as the platform's file open takes it.
QString HostFile(const std::string& path) {
  // The resolved path goes through fromStdString, which decodes UTF-8, so the name is converted
  // before Qt sees it. AbortDoc must build the name the same way to remove the file the writer
  // opened.
  return QString::fromStdString(pm::platform::ResolvePathToWrite(path));
}

// COLORREF keeps red in the low byte while QRgb keeps blue there, so the channels are taken out
// one by one: 0x000000FF becomes QColor(255, 0, 0). The result is opaque, and the blit and pattern
// code relies on that when it calls rgb().
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Polyline, Shape, ArcStroke and FillRegion ask this before drawing. DrawText does not, so text
// appears whatever the raster operation; Blit judges by its own operation code.
bool ScreenOnly(int rop2) {
  return rop2 == R2_NOT || rop2 == R2_XORPEN || rop2 == R2_NOTXORPEN || rop2 == R2_NOP;
}

// One device for three kinds of output. A PDF or printer device paints only between StartDoc and
// the end of the painter; an SVG device paints from OwnSvg until it is destroyed. Every drawing
// method goes through Ready, which refuses work without an active painter and sets the clip.
class VectorDevice final : public Device {
 public:
  enum class Kind { Pdf, Printer, Svg };

  VectorDevice(Kind kind, QPaintDevice* device, int dpi, QSize page, QMargins margins)
      : kind_(kind), device_(device), dpi_(dpi), page_(page), margins_(margins) {}
  // The painter must end while its paint device still lives. Members are destroyed in reverse
  // order, so pdf_, svg_ and ownedPrinter_ would go before painter_ if it were not ended here. For
  // an SVG and for appended PDF documents this is also where the output is completed.
  ~VectorDevice() override {
    if (painter_.isActive()) painter_.end();
  }

  void OwnPdf(std::unique_ptr<QPdfWriter> w, const std::string& path, bool appendDocuments) {
    pdf_ = std::move(w);
    path_ = path;
    appendDocuments_ = appendDocuments;
  }
  void OwnSvg(std::unique_ptr<QSvgGenerator> g) {
    // No StartDoc comes for an SVG, so painting begins here, and StartDoc, EndDoc and AbortDoc all
    // answer SP_ERROR for this kind.
    svg_ = std::move(g);
    painter_.begin(svg_.get());
    Setup();
  }
  void SetPrinter(QPrinter* p) { printer_ = p; }
  // A printer that lives as long as the context.
  void OwnPrinter(std::unique_ptr<QPrinter> p) {
    ownedPrinter_ = std::move(p);
    printer_ = ownedPrinter_.get();
  }
  // Takes over the printer's page after its orientation changed; only
  // between documents, while nothing is painted.
  bool ReadPrinterPage() {
    if (!printer_ || painter_.isActive()) return false;
    const QRect paper = printer_->paperRect(QPrinter::DevicePixel).toRect();
    const QRect pageRect = printer_->pageRect(QPrinter::DevicePixel).toRect();
    page_ = paper.size();
    // Each margin is the distance between the sheet's edge and the printable area. QRect::right()
    // and bottom() are inclusive in both rectangles, so the ones cancel out in the differences.
    margins_ = QMargins(pageRect.left() - paper.left(), pageRect.top() - paper.top(),
                        paper.right() - pageRect.right(), paper.bottom() - pageRect.bottom());
    return true;
  }
  QPrinter* Printer() const { return printer_; }
  // A PDF writer's page turned; the writer takes it at its next page, so
  // not inside a document.
  bool TurnPdfPage(bool landscape) {
    if (!pdf_) return false;
    // A page that already lies the wanted way counts as success, even inside a document. A square
    // page counts as portrait here.
    if ((page_.width() > page_.height()) == landscape) return true;
    if (painter_.isActive() && !docEnded_) return false;
    const QSizeF mm = pdf_->pageLayout().pageSize().size(QPageSize::Millimeter);
    // The size itself is swapped and the writer's orientation flag left alone: 210 x 297 mm
    // becomes 297 x 210. ExactMatch keeps Qt from replacing the size with a standard one that is
    // only close. page_ is turned only after the writer has accepted, so Caps and the writer
    // agree.
    if (!pdf_->setPageSize(
            QPageSize(mm.transposed(), QPageSize::Millimeter, QString(), QPageSize::ExactMatch)))
      return false;
    page_ = page_.transposed();
    return true;
  }
  // A PDF file, written directly or by a printer printing to a file: a
  // second document would start the file again, so documents append.
  bool WritesPdfFile() const {
    return pdf_ || (printer_ && printer_->outputFormat() == QPrinter::PdfFormat);
  }
  // appendDocuments_ starts as true and only OwnPdf changes it, so a printer with PDF output
  // always appends, while CreatePdfDC lets its caller choose.
  bool AppendsDocuments() const { return appendDocuments_ && WritesPdfFile(); }

  int Caps(int index) const override {
    // Width and height here are the printable area, the sheet less its margins. HORZRES, VERTRES
    // and the sizes in millimetres use them; the PHYSICAL values describe the whole sheet.
    const int w = page_.width() - margins_.left() - margins_.right();
    const int h = page_.height() - margins_.top() - margins_.bottom();
    switch (index) {
      case HORZRES:
        return w;
      case VERTRES:
        return h;
      case LOGPIXELSX:
      case LOGPIXELSY:
        return dpi_;
      case HORZSIZE:
        // Pixels to millimetres at 25.4 to the inch: 2480 pixels at 300 dpi give 209.97, rounded
        // to 210.
        return int(std::lround(w * 25.4 / dpi_));
      case VERTSIZE:
        return int(std::lround(h * 25.4 / dpi_));
      case PHYSICALWIDTH:
        return kind_ == Kind::Svg ? 0 : page_.width();
      case PHYSICALHEIGHT:
        return kind_ == Kind::Svg ? 0 : page_.height();
      case PHYSICALOFFSETX:
        return kind_ == Kind::Svg ? 0 : margins_.left();
      case PHYSICALOFFSETY:
        return kind_ == Kind::Svg ? 0 : margins_.top();
      case BITSPIXEL:
        return 24;
      case PLANES:
        return 1;
      case NUMCOLORS:
        return -1;
      case TECHNOLOGY:
        return kind_ == Kind::Svg ? DT_METAFILE : DT_RASPRINTER;
      case RASTERCAPS:
        return RC_BITBLT | RC_STRETCHBLT;
      default:
        return 0;
    }
  }
  TextEngine& Text() override { return QtText(); }
  bool IsVector() const override { return true; }

  void Polyline(const POINT* pts, int n, const PenInfo& pen, const DrawState& st) override {
    if (!Ready(st) || ScreenOnly(st.rop2) || n < 2) return;
    painter_.setPen(ToQPen(pen));
    painter_.setBrush(Qt::NoBrush);
    path_pts_.resize(n);
    // Half a pixel moves each point to the centre of its device pixel, so a line one pixel wide
    // covers that pixel rather than straddling two.
    for (int i = 0; i < n; ++i) path_pts_[i] = QPointF(pts[i].x + 0.5, pts[i].y + 0.5);
    painter_.drawPolyline(path_pts_.data(), n);
  }

  void Shape(const ShapeDesc& s, const PenInfo* pen, const BrushInfo* brush,
             const DrawState& st) override {
    if (!Ready(st) || ScreenOnly(st.rop2)) return;
    painter_.setPen(pen ? ToQPen(*pen) : QPen(Qt::NoPen));
    SetBrush(brush, st);
    if (s.kind == ShapeKind::Polygon) {
      path_pts_.resize(s.count);
      for (int i = 0; i < s.count; ++i) path_pts_[i] = QPointF(s.points[i].x, s.points[i].y);
      painter_.drawPolygon(path_pts_.data(), s.count,
                           st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
      return;
    }
    // The outline lies inside the box, as GDI draws it.
    double w = pen ? pen->width : 0;
    // Qt centres the pen on the outline, so the box shrinks by half the pen on each side. A box
    // from 0 to 100 with a pen of 3 gives a rectangle from 1.5 to 98.5, whose stroke reaches
    // exactly 0 and 100. Without a pen the whole box is filled.
    QRectF r(s.box.left + w / 2, s.box.top + w / 2, s.box.right - s.box.left - w,
             s.box.bottom - s.box.top - w);
    switch (s.kind) {
      case ShapeKind::Ellipse:
        painter_.drawEllipse(r);
        break;
      case ShapeKind::RoundRect:
        // The corner is given as the full width and height of its ellipse, while Qt wants radii,
        // hence the halves.
        painter_.drawRoundedRect(r, s.corner.cx / 2.0, s.corner.cy / 2.0);
        break;
      default:
        painter_.drawRect(r);
        break;
    }
  }

  void ArcStroke(const RECT& box, double a0, double a1, const PenInfo& pen,
                 const DrawState& st) override {
    if (!Ready(st) || ScreenOnly(st.rop2)) return;
    constexpr double kTwoPi = 6.283185307179586;
    double span = a1 - a0;
    while (span <= 0) span += kTwoPi;
    painter_.setPen(ToQPen(pen));
    painter_.setBrush(Qt::NoBrush);
    QRectF r(box.left, box.top, box.right - box.left, box.bottom - box.top);
    // Qt takes angles in sixteenths of a degree, counted counter-clockwise from three o'clock: π/2
    // becomes 90 * 16 = 1440.
    painter_.drawArc(r, int(std::lround(a0 * 180 / M_PI * 16)),
                     int(std::lround(span * 180 / M_PI * 16)));
  }

  void FillRegion(const Region& rgn, const BrushInfo& brush, const DrawState& st) override {
    if (!Ready(st) || ScreenOnly(st.rop2)) return;
    QBrush b = ToQBrush(brush, st);
    for (const Region::Band& band : rgn.Bands()) {
      const int* xs = rgn.Xs(band);
      // A band's x values come in pairs, left and exclusive right. With 10, 20, 30, 45 the band
      // fills 10 to 19 and 30 to 44.
      for (int i = 0; i + 1 < band.count; i += 2) {
        painter_.fillRect(QRect(xs[i], band.top, xs[i + 1] - xs[i], band.bottom - band.top), b);
      }
    }
  }

  void DrawText(const TextRun& run, const DrawState& st) override {
    if (!Ready(st) || run.count <= 0) return;
    TEXTMETRIC tm{};
    QtText().Metrics(*run.font, tm);
    painter_.save();
    // The origin moves to the run's reference point first, so the rotation turns text and
    // background about that point. Everything below is relative to it, and both ways out must
    // restore the painter.
    painter_.translate(run.x, run.y);
    // lfEscapement counts tenths of a degree counter-clockwise, while a positive rotate() turns
    // clockwise: 900 becomes -90 degrees.
    if (run.font->lf.lfEscapement) painter_.rotate(-run.font->lf.lfEscapement / 10.0);
    int width = 0;
    for (int i = 0; i < run.count; ++i) width += run.advances[i];
    if (run.opaque) {
      painter_.fillRect(QRect(run.offsetX, run.baseline - tm.tmAscent, width, tm.tmHeight),
                        ToQColor(st.bkColor));
    }
    painter_.setFont(FontFromLogFont(run.font->lf));
    painter_.setPen(ToQColor(st.textColor));
    // One run when the advances are the font's own (no character extra).
    natural_.resize(run.count);
    QtText().Advances(*run.font, run.text, run.count, natural_.data());
    // A single drawText leaves the spacing to Qt, which is right only if the caller's advances
    // equal the font's. One differing advance sends the whole run to the loop below, which places
    // each character by itself.
    if (std::equal(natural_.begin(), natural_.end(), run.advances)) {
      painter_.drawText(QPoint(run.offsetX, run.baseline), ToQString(run.text, run.count));
      painter_.restore();
      return;
    }
    int x = run.offsetX;
    for (int i = 0; i < run.count; ++i) {
      painter_.drawText(QPoint(x, run.baseline), ToQString(run.text + i, 1));
      x += run.advances[i];
    }
    painter_.restore();
  }

  bool Blit(int x, int y, int w, int h, const Pixmap* src, int sx, int sy, int sw, int sh,
            DWORD rop, const BrushInfo* brush, COLORREF, const DrawState& st) override {
    if (!Ready(st)) return false;
    const BYTE code = BYTE(rop >> 16);
    // A negative width or height means the rectangle extends left or up from its start: x 100 with
    // w -40 covers 60 to 99. The mirroring is worked out separately below.
    QRect dest(std::min(x, x + w), std::min(y, y + h), std::abs(w), std::abs(h));
    if (!src) {
      switch (code) {
        case 0xF0:
          if (brush) painter_.fillRect(dest, ToQBrush(*brush, st));
          return true;
        case 0x00:
          painter_.fillRect(dest, Qt::black);
          return true;
        case 0xFF:
          painter_.fillRect(dest, Qt::white);
          return true;
        default:
          return true;  // inverting operations are screen-only
      }
    }
    if (code == 0x66 || code == 0x55 || code == 0x5A) return true;  // XOR: screen-only
    int x0 = std::min(sx, sx + sw), y0 = std::min(sy, sy + sh);
    QImage img(std::abs(sw), std::abs(sh), QImage::Format_ARGB32);
    const QRgb fore = ToQColor(st.textColor).rgb(), back = ToQColor(st.bkColor).rgb();
    for (int yy = 0; yy < img.height(); ++yy) {
      QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(yy));
      for (int xx = 0; xx < img.width(); ++xx) {
        int px = x0 + xx, py = y0 + yy;
        QRgb c = 0xFF000000u;
        // Source pixels outside the pixmap are never read; they count as black. For a mono source
        // that black then becomes the text colour.
        if (px >= 0 && py >= 0 && px < src->width && py < src->height) c = src->Row(py)[px];
        // The mono colours are put in before the black and white tests below, so those tests see
        // the mapped colours and not the source bits.
        if (src->mono) c = (c & 0xFFFFFF) ? back : fore;
        // SRCPAINT adds nothing where the source is black, SRCAND nothing
        // where it is white: those pixels stay transparent.
        if ((code == 0xEE && (c & 0xFFFFFF) == 0) || (code == 0x88 && (c & 0xFFFFFF) == 0xFFFFFF)) {
          c = 0;
        }
        if (code == 0x33) c = 0xFF000000u | (~c & 0xFFFFFF);
        line[xx] = c;
      }
    }
    // The image is mirrored on an axis only when exactly one of source and destination runs
    // backwards there; two negative extents cancel out.
    bool flipX = (w < 0) != (sw < 0), flipY = (h < 0) != (sh < 0);
    if (flipX || flipY) img = img.mirrored(flipX, flipY);
    painter_.drawImage(dest, img);
    return true;
  }

  int StartDoc(const std::string& name) override {
    if (kind_ == Kind::Svg) return SP_ERROR;
    // A PDF file holds one document: the documents of one context follow
    // one another in it (a job printed per diagram), their pages appended.
    if (AppendsDocuments() && painter_.isActive() && docEnded_) {
      docEnded_ = false;
      return 1;
    }
    if (painter_.isActive()) return SP_ERROR;
    if (pdf_) pdf_->setTitle(QString::fromStdString(name));
    if (printer_) printer_->setDocName(QString::fromStdString(name));
    if (!painter_.begin(device_)) return SP_ERROR;
    Setup();
    pages_ = 0;
    return 1;
  }
  int StartPage() override {
    if (!painter_.isActive() || docEnded_) return SP_ERROR;
    // Beginning the painter already provides the first page, so a new one is asked for only from
    // the second on. pages_ goes up only on success.
    if (pages_ > 0) {
      bool ok = pdf_ ? pdf_->newPage() : (printer_ ? printer_->newPage() : true);
      if (!ok) return SP_ERROR;
    }
    ++pages_;
    return 1;
  }
  int EndPage() override { return painter_.isActive() ? 1 : SP_ERROR; }
  int EndDoc() override {
    if (!painter_.isActive() || kind_ == Kind::Svg || docEnded_) return SP_ERROR;
    if (AppendsDocuments()) {
      // The file is finished when the context goes.
      docEnded_ = true;
      return 1;
    }
    return painter_.end() ? 1 : SP_ERROR;
  }
  int AbortDoc() override {
    if (!painter_.isActive() || kind_ == Kind::Svg) return SP_ERROR;
    if (printer_) printer_->abort();
    painter_.end();
    // Ending the painter comes first, so that the writer is done with the file when it is removed.
    if (pdf_) QFile::remove(HostFile(path_));
    return 1;
  }

 private:
  // The clip is set anew for every call, since each DrawState brings its own; without one, the
  // clip left by the call before must be switched off.
  bool Ready(const DrawState& st) {
    if (!painter_.isActive()) return false;
    if (st.clip) {
      painter_.setClipRegion(ToQRegion(*st.clip));
    } else if (painter_.hasClipping()) {
      painter_.setClipping(false);
    }
    return true;
  }

  void Setup() { painter_.setRenderHint(QPainter::Antialiasing, false); }

  QPen ToQPen(const PenInfo& p) const {
    QPen pen(ToQColor(p.color), p.width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (p.style) {
      case PS_DASH:
        pen.setStyle(Qt::DashLine);
        break;
      case PS_DOT:
      case 8:
        pen.setStyle(Qt::DotLine);
        break;
      case PS_DASHDOT:
        pen.setStyle(Qt::DashDotLine);
        break;
      case PS_DASHDOTDOT:
        pen.setStyle(Qt::DashDotDotLine);
        break;
      default:
        break;
    }
    return pen;
  }

  QBrush ToQBrush(const BrushInfo& b, const DrawState& st) const {
    if (b.style != BS_PATTERN || !b.pattern) return QBrush(ToQColor(b.color));
    const Pixmap& p = *b.pattern;
    QImage tex(p.width, p.height, QImage::Format_ARGB32);
    const bool mask = st.rop2 == R2_MASKPEN && p.mono;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        std::uint32_t c = p.Row(y)[x];
        QRgb out;
        if (p.mono) {
          bool one = (c & 0xFFFFFF) != 0;
          // In a mono pattern 1 bits take the back colour and 0 bits the fore colour. Under
          // R2_MASKPEN the 1 bits get alpha 0, so what lies beneath stays visible.
          out = one ? (mask ? 0u : ToQColor(b.back).rgb()) : ToQColor(b.fore).rgb();
        } else {
          out = 0xFF000000u | (c & 0xFFFFFF);
        }
        tex.setPixel(x, y, out);
      }
    }
    QBrush brush(tex);
    QTransform t;
    // Shifts the tiling so that a tile starts at the brush origin; otherwise the pattern would be
    // aligned to the painter's origin.
    t.translate(b.origin.x, b.origin.y);
    brush.setTransform(t);
    return brush;
  }

  void SetBrush(const BrushInfo* b, const DrawState& st) {
    painter_.setBrush(b ? ToQBrush(*b, st) : QBrush(Qt::NoBrush));
  }

  Kind kind_;
  // Not owned through this pointer: it is the writer, generator or printer handed to the
  // constructor, and must outlive the painting.
  QPaintDevice* device_;
  int dpi_;
  QSize page_;
  QMargins margins_;
  QPainter painter_;
  std::unique_ptr<QPdfWriter> pdf_;
  bool appendDocuments_ = true;
  bool docEnded_ = false;  // a PDF document ended, its file still open for the next
  std::unique_ptr<QSvgGenerator> svg_;
  std::unique_ptr<QPrinter> ownedPrinter_;
  QPrinter* printer_ = nullptr;
  std::string path_;
  int pages_ = 0;
  std::vector<QPointF> path_pts_;
  std::vector<int> natural_;
};

}  // namespace

HDC CreatePdfDC(const std::string& path, double widthMm, double heightMm, int dpi,
                bool appendDocuments) {
  if (widthMm <= 0 || heightMm <= 0 || dpi <= 0) return nullptr;
  auto writer = std::make_unique<QPdfWriter>(HostFile(path));
  writer->setResolution(dpi);
  writer->setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
  writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  // The page in pixels, with no margins: 210 mm at 300 dpi is 210 / 25.4 * 300 = 2480.3, so 2480.
  QSize page(int(std::lround(widthMm / 25.4 * dpi)), int(std::lround(heightMm / 25.4 * dpi)));
  auto dev =
      std::make_unique<VectorDevice>(VectorDevice::Kind::Pdf, writer.get(), dpi, page, QMargins());
  dev->OwnPdf(std::move(writer), path, appendDocuments);
  return CreateDeviceDC(std::move(dev));
}

HDC CreatePrinterDC(QPrinter* printer) {
  if (!printer) return nullptr;
  const int dpi = printer->resolution();
  QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
  QRect pageRect = printer->pageRect(QPrinter::DevicePixel).toRect();
  QMargins m(pageRect.left() - paper.left(), pageRect.top() - paper.top(),
             paper.right() - pageRect.right(), paper.bottom() - pageRect.bottom());
  auto dev =
      std::make_unique<VectorDevice>(VectorDevice::Kind::Printer, printer, dpi, paper.size(), m);
  dev->SetPrinter(printer);
  return CreateDeviceDC(std::move(dev));
}

HDC CreateOwnedPrinterDC(std::unique_ptr<QPrinter> printer) {
  if (!printer) return nullptr;
  QPrinter* raw = printer.get();
  HDC dc = CreatePrinterDC(raw);
  // The device already points at the printer, and moving the unique_ptr leaves the object where it
  // is, so those pointers stay valid. If the context has no such device, the printer is freed on
  // return.
  if (auto* dev = dynamic_cast<VectorDevice*>(DeviceOf(dc))) dev->OwnPrinter(std::move(printer));
  return dc;
}

bool ResetPrinterDC(HDC dc, bool landscape) {
  auto* dev = dynamic_cast<VectorDevice*>(DeviceOf(dc));
  if (!dev || !dev->Printer()) return false;
  const QPageLayout::Orientation wanted =
      landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (!dev->Printer()->setPageOrientation(wanted)) return false;
  // The orientation is read back because the page is measured again only when the printer really
  // reports the wanted one.
  if (dev->Printer()->pageLayout().orientation() != wanted) return false;
  return dev->ReadPrinterPage();
}

bool ResetPdfDC(HDC dc, bool landscape) {
  auto* dev = dynamic_cast<VectorDevice*>(DeviceOf(dc));
  return dev != nullptr && dev->TurnPdfPage(landscape);
}

HDC CreateSvgDC(const std::string& path, int width, int height, int dpi) {
  if (width <= 0 || height <= 0 || dpi <= 0) return nullptr;
  auto gen = std::make_unique<QSvgGenerator>();
  gen->setFileName(HostFile(path));
  gen->setSize(QSize(width, height));
  // With a view box equal to the size, one drawing unit is one pixel of the given width and
  // height.
  gen->setViewBox(QRect(0, 0, width, height));
  gen->setResolution(dpi);
  auto dev = std::make_unique<VectorDevice>(VectorDevice::Kind::Svg, gen.get(), dpi,
                                            QSize(width, height), QMargins());
  dev->OwnSvg(std::move(gen));
  return CreateDeviceDC(std::move(dev));
}

}  // namespace pm::platform::ui
