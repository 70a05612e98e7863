/*
 * Turns drawing calls into data that a test can compare. CaptureDC opens a device context on a
 * CaptureDevice and lends it its own ops list; whatever is drawn through dc reaches the device's
 * overrides, which append one Op per recorded call, in drawing order. HandDiagram owns its tables
 * as vectors, while the model and page records hold raw pointers into them, so Bind() has to run
 * again after a vector changes size. DrawingTest clears the global state around each test, since
 * the drawing code and the procdata library keep theirs outside these objects.
 */
#pragma once
// The state every drawing test starts from, a capture device that keeps
// what reaches it with the pen, brush, raster operation and text colour in
// force, and a small hand-made diagram (model, page and their tables) that
// tests fill in as they need.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/gdi/gdi_device.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model.h"
#include "procdata/core/number_texts.h"
#include "procdata/geometry/drawat.h"
#include "procdata/geometry/hooks.h"

namespace pm::test {

using namespace pm::platform::gdi;

// One call that reached the device, in device pixels.
struct Op {
  std::string kind;  // "line", "rect", "roundrect", "ellipse", "polygon", "arc", "region", "text"
  // Filled for lines, polygons and text, where the single point is the text position; the other
  // kinds leave it empty and fill box instead.
  std::vector<POINT> points;  // line and polygon points; for shapes the box corners
  RECT box{};
  int rop = R2_COPYPEN;
  int penStyle = -1;  // -1: no pen
  int penWidth = 0;
  COLORREF penColor = 0;
  bool brush = false;  // a brush that fills
  COLORREF textColor = 0;
  std::string text;
};

class CaptureDevice : public Device {
 public:
  // The list is borrowed, not owned: it has to outlive the device, which writes to it on each
  // recorded call.
  explicit CaptureDevice(std::vector<Op>* out)
      : out_(out), text_(std::make_shared<FixedTextEngine>(FixedMetrics{})) {}
  int Caps(int index) const override {
    // Reports a surface of 2000 by 2000 pixels with 96 for LOGPIXELSX; any other index answers 0.
    return index == HORZRES ? 2000 : index == VERTRES ? 2000 : index == LOGPIXELSX ? 96 : 0;
  }
  TextEngine& Text() override { return *text_; }
  bool IsVector() const override { return false; }
  void Polyline(const POINT* pts, int count, const PenInfo& pen, const DrawState& st) override {
    Op op = Base("line", st);
    Pen(op, &pen);
    op.points.assign(pts, pts + count);
    out_->push_back(op);
  }
  void Shape(const ShapeDesc& s, const PenInfo* pen, const BrushInfo* brush,
             const DrawState& st) override {
    // Indexed by the numeric value of ShapeKind, so the names must stay in the order of that enum.
    static const char* kinds[] = {"rect", "roundrect", "ellipse", "polygon"};
    Op op = Base(kinds[static_cast<int>(s.kind)], st);
    Pen(op, pen);
    // False both for a missing brush and for a null brush, so a test sees one answer for an
    // unfilled shape.
    op.brush = brush && !brush->Null();
    op.box = s.box;
    if (s.kind == ShapeKind::Polygon) op.points.assign(s.points, s.points + s.count);
    out_->push_back(op);
  }
  void ArcStroke(const RECT& box, double, double, const PenInfo& pen,
                 const DrawState& st) override {
    Op op = Base("arc", st);
    Pen(op, &pen);
    op.box = box;
    out_->push_back(op);
  }
  void FillRegion(const Region& rgn, const BrushInfo& brush, const DrawState& st) override {
    Op op = Base("region", st);
    op.brush = !brush.Null();
    // Only the bounding box is kept, so two regions of different outline but equal bounds give
    // equal entries.
    op.box = rgn.Box();
    out_->push_back(op);
  }
  void DrawText(const TextRun& run, const DrawState& st) override {
    Op op = Base("text", st);
    op.points.push_back(POINT{run.x, run.y});
    // Takes exactly run.count characters, so the text needs no terminating zero.
    op.text.assign(run.text, run.count);
    out_->push_back(op);
  }
  bool Blit(int, int, int, int, const Pixmap*, int, int, int, int, DWORD, const BrushInfo*,
            COLORREF, const DrawState&) override {
    // Claims success but records nothing, so bitmap transfers never add to the number of ops.
    return true;
  }

 private:
  static Op Base(const char* kind, const DrawState& st) {
    Op op;
    op.kind = kind;
    op.rop = st.rop2;
    op.textColor = st.textColor;
    return op;
  }
  static void Pen(Op& op, const PenInfo* pen) {
    // Without a pen the defaults stay, and penStyle -1 tells a shape with no outline from one with
    // a real pen style.
    if (!pen) return;
    op.penStyle = pen->style;
    op.penWidth = pen->width;
    op.penColor = pen->color;
  }
  std::vector<Op>* out_;
  std::shared_ptr<TextEngine> text_;
};

// A context whose drawing reaches a capture device.
class CaptureDC {
 public:
  CaptureDC() : dc(CreateDeviceDC(std::make_unique<CaptureDevice>(&ops))) {}
  // The destructor body runs before the members are destroyed, so ops still exists while the
  // context is deleted. Copying is forbidden because two objects would then delete the same dc,
  // and the device would still write to the first one's list.
  ~CaptureDC() { DeleteDC(dc); }
  CaptureDC(const CaptureDC&) = delete;
  CaptureDC& operator=(const CaptureDC&) = delete;
  // Returns copies in drawing order, so a result stays as it was when more is drawn later.
  std::vector<Op> Of(const std::string& kind) const {
    std::vector<Op> out;
    for (const Op& op : ops)
      if (op.kind == kind) out.push_back(op);
    return out;
  }
  std::vector<Op> ops;
  HDC dc;
};

// A diagram made by hand: one model with one diagram entry and its page;
// the tables are vectors the test sizes. Bind() points the records at them.
struct HandDiagram {
  sModel model{};
  sPage page{};
  // Starts with one entry and must never be empty, because the constructor and Bind() use dgrs[0]
  // unconditionally.
  std::vector<sDiagr> dgrs = std::vector<sDiagr>(1);
  std::vector<sDab> dabs;
  std::vector<sNet> nets;
  std::vector<sHseg> hsegs;
  std::vector<sVseg> vsegs;
  std::vector<sNlink> links;
  std::vector<sTxt> notes;
  std::vector<sActiv> acts;
  std::vector<sIcom> icoms;
  _sCww ww{};

  HandDiagram() {
    page.zoom = 100;
    page.xcells = 200;
    page.ycells = 120;
    // The sizes fit the cells: 1000 / 200 = 5 across and 600 / 120 = 5 down. Changing one of the
    // four values alone makes the two ratios differ.
    page.skoffx = 0;
    page.skoffy = 0;
    page.skwdt = 1000;
    page.skhgt = 600;
    dgrs[0].inuse = kDiagInUse;
    ww.sclnum = 1;
    ww.sclden = 1;
    Bind();
  }
  // Slot count and used count both become the vector's size, so a table has no spare slots; an
  // empty one becomes a null pointer with counts of 0. The records point into this very object, so
  // a copied HandDiagram refers to the original until its own Bind() is called.
  void Bind() {
    page.dabs = dabs.empty() ? nullptr : dabs.data();
    page.dabslots = page.ndabs = static_cast<int>(dabs.size());
    page.nets = nets.empty() ? nullptr : nets.data();
    page.netslots = page.nnets = static_cast<int>(nets.size());
    page.hsegs = hsegs.empty() ? nullptr : hsegs.data();
    page.hsegslots = page.nhsegs = static_cast<int>(hsegs.size());
    page.vsegs = vsegs.empty() ? nullptr : vsegs.data();
    page.vsegslots = page.nvsegs = static_cast<int>(vsegs.size());
    page.links = links.empty() ? nullptr : links.data();
    page.linkslots = page.nlinks = static_cast<int>(links.size());
    page.notes = notes.empty() ? nullptr : notes.data();
    page.noteslots = page.notesused = static_cast<int>(notes.size());
    model.acts = acts.empty() ? nullptr : acts.data();
    model.actslots = model.nacts = static_cast<int>(acts.size());
    model.icoms = icoms.empty() ? nullptr : icoms.data();
    model.icomslots = model.nicoms = static_cast<int>(icoms.size());
    model.dgrs = dgrs.data();
    model.dgrslots = model.ndgrs = static_cast<int>(dgrs.size());
    for (sDiagr& d : dgrs) {
      d.model = &model;
      d.ww = &ww;
    }
    // Only the first diagram gets the page. Further entries share the model and ww, and a page
    // that a test gave them survives another Bind().
    dgrs[0].page = &page;
    ww.page = &page;
    ww.model = &model;
    ww.dgrs = dgrs.data();
    ww.dgrid = 0;
  }
  // Appends a box with the given edges and no activity (actid -1). The push may move the vector,
  // hence the Bind() afterwards; for the same reason the returned reference holds only until the
  // next box is added, so set its fields at once.
  sDab& Box(int l, int t, int r, int b, BYTE state = 1) {
    sDab d{};
    d.actid = -1;
    d.rect[0] = l;
    d.rect[1] = t;
    d.rect[2] = r;
    d.rect[3] = b;
    d.txtclr = d.bkclr = d.titleclr = 0xFF;
    d.inuse = state;
    dabs.push_back(d);
    Bind();
    return dabs.back();
  }
};

class DrawingTest : public ::testing::Test {
 protected:
  DrawingTest() {
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    pm::drawing::ResetDrawingCalls();
    pm::drawing::SetDrawingSettings(nullptr);
  }
  ~DrawingTest() override {
    pm::drawing::ResetDrawingCalls();
    pm::drawing::SetDrawingSettings(nullptr);
    pm::procdata::SetPaletteRealizer(nullptr);
    // Members of a derived fixture are already destroyed here, so these globals may point at dead
    // records. They are nulled, not read, before the last reset.
    g_cww = nullptr;
    gp_cww = nullptr;
    gp_cm = nullptr;
    pm::procdata::ResetProcData();
  }
};

}  // namespace pm::test
