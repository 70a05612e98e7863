// The printing service and the virtual printer.
#include "platform/gdi/printing.h"

#include <algorithm>
#include <mutex>

namespace pm::platform {

PrintingService::~PrintingService() = default;

namespace {

// Hundredths of a millimetre to pixels at dpi, to the nearest pixel.
int Pixels(int hundredthsMm, int dpi) {
  // Adding 1270, half of the 2540 hundredths in an inch, rounds instead of truncating: 21000 at
  // 600 dpi is 4961 pixels. The product is formed in 64 bits so that large papers at high
  // resolutions do not overflow.
  return static_cast<int>((static_cast<long long>(hundredthsMm) * dpi + 1270) / 2540);
}

// Device behind a virtual printer context: it answers capabilities from its setup and logs text
// and lines instead of drawing them. The setup is copied, so later changes through
// VirtualPrinter::Setup() affect only contexts made afterwards. Page and document counts run on
// for the life of the context, across documents.
class VirtualPrinterDevice final : public gdi::Device {
 public:
  VirtualPrinterDevice(const VirtualPrinterSetup& setup, bool landscape)
      : setup_(setup), engine_(std::make_shared<gdi::FixedTextEngine>(setup.metrics)) {
    counts_.landscape = landscape;
  }
  VirtualPrinterCounts& Counts() { return counts_; }
  const VirtualPrinterSetup& Setup() const { return setup_; }

  int Caps(int index) const override {
    const int dpi = std::max(1, setup_.dpi);
    int width = Pixels(setup_.paperWidth, dpi), height = Pixels(setup_.paperLength, dpi);
    // Only the paper turns; the edge is the same on every side. The flag is read on each call, so
    // a reset changes the answers at once.
    if (counts_.landscape) std::swap(width, height);
    const int edge = Pixels(setup_.unprintableEdge, dpi);
    switch (index) {
      case HORZRES:
        return std::max(0, width - 2 * edge);
      case VERTRES:
        return std::max(0, height - 2 * edge);
      case PHYSICALWIDTH:
        return width;
      case PHYSICALHEIGHT:
        return height;
      case PHYSICALOFFSETX:
      case PHYSICALOFFSETY:
        return edge;
      case LOGPIXELSX:
      case LOGPIXELSY:
        return dpi;
      case HORZSIZE:
        // Printable width in whole millimetres, rounded down: with the default setup 4961 - 2 *
        // 150 = 4661 pixels, and 4661 * 254 / 6000 gives 197.
        return std::max(0, width - 2 * edge) * 254 / (dpi * 10);
      case VERTSIZE:
        return std::max(0, height - 2 * edge) * 254 / (dpi * 10);
      case BITSPIXEL:
      case PLANES:
        return 1;
      case NUMCOLORS:
        return 2;
      case TECHNOLOGY:
        return DT_RASPRINTER;
      default:
        return 0;
    }
  }
  gdi::TextEngine& Text() override { return *engine_; }
  bool IsVector() const override { return true; }
  void Polyline(const POINT* pts, int count, const gdi::PenInfo& pen,
                const gdi::DrawState&) override {
    // Logs one line per segment, so fewer than two points log nothing. The page is pages + 1
    // because pages counts only those already ended.
    for (int i = 0; i + 1 < count; ++i)
      counts_.lines.push_back({counts_.pages + 1, pts[i], pts[i + 1], pen.width});
  }
  void Shape(const gdi::ShapeDesc&, const gdi::PenInfo*, const gdi::BrushInfo*,
             const gdi::DrawState&) override {}
  void ArcStroke(const RECT&, double, double, const gdi::PenInfo&, const gdi::DrawState&) override {
  }
  void FillRegion(const gdi::Region&, const gdi::BrushInfo&, const gdi::DrawState&) override {}
  void DrawText(const gdi::TextRun& run, const gdi::DrawState& st) override {
    PrintedText text;
    text.page = counts_.pages + 1;
    // The alignment shift is included, so a run at 500 with offset -80 is logged at 420; y stays
    // the reference point, without the baseline distance.
    text.x = run.x + run.offsetX;
    text.y = run.y;
    text.text.assign(run.text != nullptr ? run.text : "", run.text != nullptr ? run.count : 0);
    if (st.clip != nullptr) text.clip = st.clip->Box();
    if (run.font != nullptr) text.weight = run.font->lf.lfWeight;
    counts_.texts.push_back(std::move(text));
  }
  bool Blit(int, int, int, int, const gdi::Pixmap*, int, int, int, int, DWORD,
            const gdi::BrushInfo*, COLORREF, const gdi::DrawState&) override {
    return true;
  }
  int StartDoc(const std::string& name) override {
    if (inDoc_ || setup_.failStartDoc) return SP_ERROR;
    inDoc_ = true;
    counts_.documentName = name;
    return ++counts_.documents;
  }
  int EndDoc() override {
    // A failed end leaves the document open, so a following AbortDoc still counts it as aborted.
    if (!inDoc_ || setup_.failEndDoc) return SP_ERROR;
    inDoc_ = false;
    return 1;
  }
  int AbortDoc() override {
    // Aborting with no open document also answers 1 but is not counted.
    if (inDoc_) ++counts_.aborted;
    inDoc_ = false;
    return 1;
  }
  int StartPage() override { return inDoc_ && !setup_.failStartPage ? 1 : SP_ERROR; }
  int EndPage() override {
    // Needs an open document but does not check for a preceding StartPage. A failed call leaves
    // the count alone, so later output is logged on the same page number.
    if (!inDoc_ || setup_.failEndPage) return SP_ERROR;
    ++counts_.pages;
    return 1;
  }

 private:
  VirtualPrinterSetup setup_;
  std::shared_ptr<gdi::FixedTextEngine> engine_;
  VirtualPrinterCounts counts_;
  bool inDoc_ = false;
};

struct ServiceState {
  std::mutex lock;
  std::shared_ptr<PrintingService> current;
};
ServiceState& State() {
  static auto* state = new ServiceState;  // used until the process ends
  return *state;
}

}  // namespace

bool VirtualPrinter::GetDefaults(PrinterDefaults& out) {
  if (!setup_.hasDefault) return false;
  out.driver = setup_.driver;
  out.device = setup_.device;
  out.port = setup_.port;
  out.mode = PrinterMode{};
  out.mode.fields = DM_ORIENTATION;
  // The setup holds hundredths of a millimetre and the mode tenths: 21000 becomes 2100.
  out.mode.paperWidth = setup_.paperWidth / 10;
  out.mode.paperLength = setup_.paperLength / 10;
  return true;
}

HDC VirtualPrinter::CreatePrinterContext(const PrinterDefaults& printer) {
  if (setup_.contextFails) return nullptr;
  // A printer that refuses landscape still gets a context here, in portrait, whereas ResetContext
  // answers false for the same request. Paper size comes from the setup, not from the mode passed
  // in.
  const bool landscape = (printer.mode.fields & DM_ORIENTATION) != 0 &&
                         printer.mode.orientation == DMORIENT_LANDSCAPE && !setup_.refusesLandscape;
  HDC dc = gdi::CreateDeviceDC(std::make_unique<VirtualPrinterDevice>(setup_, landscape));
  if (dc != nullptr) {
    last_ = printer;
    ++made_;
  }
  return dc;
}

bool VirtualPrinter::ResetContext(HDC dc, const PrinterMode& mode) {
  auto* device = dynamic_cast<VirtualPrinterDevice*>(gdi::DeviceOf(dc));
  if (device == nullptr) return false;
  // Without the orientation bit there is nothing to apply, which counts as success.
  if ((mode.fields & DM_ORIENTATION) == 0) return true;
  const bool landscape = mode.orientation == DMORIENT_LANDSCAPE;
  if (landscape && device->Setup().refusesLandscape) return false;
  device->Counts().landscape = landscape;
  return true;
}

bool VirtualPrinterCountsOf(HDC dc, VirtualPrinterCounts& out) {
  auto* device = dynamic_cast<VirtualPrinterDevice*>(gdi::DeviceOf(dc));
  if (device == nullptr) return false;
  out = device->Counts();
  return true;
}

std::shared_ptr<PrintingService> InstallService(std::shared_ptr<PrintingService> service) {
  ServiceState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  if (!service) service = std::make_shared<VirtualPrinter>();
  std::shared_ptr<PrintingService> previous = std::move(state.current);
  state.current = std::move(service);
  // The caller gets a non-null service even if none was in use yet, and can pass it back later to
  // restore it.
  return previous ? previous : std::make_shared<VirtualPrinter>();
}

std::shared_ptr<PrintingService> CurrentPrintingService() {
  ServiceState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  // Created on first use, under the lock, so that concurrent first callers share one printer. The
  // returned pointer keeps the service alive even if another is installed meanwhile.
  if (!state.current) state.current = std::make_shared<VirtualPrinter>();
  return state.current;
}

std::string JoinPrinterNames(const PrinterDefaults& printer) {
  return printer.driver + "^" + printer.device + "^" + printer.port;
}

bool SplitPrinterNames(const std::string& text, PrinterDefaults& printer) {
  const size_t first = text.find('^');
  if (first == std::string::npos) return false;
  const size_t second = text.find('^', first + 1);
  if (second == std::string::npos) return false;
  printer.driver = text.substr(0, first);
  printer.device = text.substr(first + 1, second - first - 1);
  // Everything after the second '^' belongs to the port, further '^' included: "a^b^c^d" gives
  // port "c^d".
  printer.port = text.substr(second + 1);
  // An empty device name also answers false, but by then the three names have been overwritten;
  // the mode is left untouched.
  return !printer.device.empty();
}

}  // namespace pm::platform
