// Whole diagrams with the frame, arrows, labels, lanes, the page ruler and
// node trees drawn through draw_diagram onto the raster backend with real
// fonts, saved as PNG pictures for review (PM_SCREENSHOT_DIR); the frame's
// outer rectangle and the arrows must reach the pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "modelstudio/drawing/core/diagram_painting.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/layer_calls.h"
#include "modelstudio/drawing/core/layer_parts.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/uiresources.h"

namespace {

using pm::platform::gdi::Pixmap;
using pm::test::HandDiagram;

// Composes whole pages by hand, with frame, arrows, lanes, ruler or node tree, draws them through
// draw_diagram into a pixmap and probes single pixels. Boxes come from Act and Box; arrows from
// Arrow, whose link index goes to H, V and Label for the route and the text. Sort has to run after
// the last segment and before Draw. The model, page and several globals hold raw pointers to
// fixture members and test objects, so these must outlive the drawing.
const char* const kLabels[18] = {
    "USED AT:",    "AUTHOR:",    "DATE:",
    "REV:",        "PROJECT:  ", "NOTES:  1  2  3  4  5  6  7  8  9  10",
    "WORKING",     "DRAFT",      "RECOMMENDED",
    "PUBLICATION", "READER",     "DATE",
    "CONTEXT:",    "NODE:",      "TITLE:",
    "NUMBER:",     "TOP",        "untitled"};

class LayerPicturesTest : public pm::test::DrawingTest {
 protected:
  static constexpr int kW = 760, kH = 420;
  LayerPicturesTest() {
    pm::platform::ui::EnsureOffscreenApplication();
    _rcInst = GetRC_Handle();
    pm::drawing::InstallDrawingHooks();
    LOGFONT lf{};
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    // Slot 0 is the 12 high text font, slot 1 the 10 high one and slot 2 the bold 13 high one. The
    // bds_fnt, bds90_fnt and bdu_fnt values below are indexes into these slots.
    fonts_[0].font = CreateFontIndirect(&lf);
    lf.lfHeight = -10;
    fonts_[1].font = CreateFontIndirect(&lf);
    lf.lfHeight = -13;
    lf.lfWeight = 700;
    fonts_[2].font = CreateFontIndirect(&lf);
    for (sTparms& f : fonts_) f.inuse = 1;
    d_.model.fonts = fonts_;
    d_.model.fontslots = d_.model.nfonts = 3;
    d_.model.bds_fnt = 1;
    d_.model.bds90_fnt = 1;
    d_.model.bdu_fnt = 2;
    d_.model.showarrnames = 1;
    d_.model.squiggles = 1;
    d_.model.icomflg = 1;
    d_.model.showtunnel = 1;
    d_.model.showactnums = 0x1F;
    d_.model.name = const_cast<char*>("Order handling");
    d_.model.author = const_cast<char*>("R. Miller");
    d_.model.created = uDate{2026, 11, 2};
    d_.model.actprefix = const_cast<char*>("A");
    palette_[0] = {255, 255, 255, 0};
    palette_[1] = {255, 240, 190, 0};
    palette_[2] = {200, 225, 255, 0};
    palette_[3] = {0, 0, 160, 0};
    palette_[4] = {220, 240, 220, 0};
    pal_.palNumEntries = 5;
    pal_.palPalEntry = palette_;
    d_.model.pal = &pal_;
    d_.model.npal = 5;
    g_colrflg = 1;
    g_drtxtcolor = RGB(0, 0, 0);
    g_drbkcolor = RGB(255, 255, 255);
    // The table is copied pointer by pointer because its entries are const and gs_localstrs takes
    // a plain char* array. A text is known by its position, so the order of kLabels must not
    // change.
    for (int i = 0; i < 18; ++i) labels_[i] = const_cast<char*>(kLabels[i]);
    gs_localstrs = labels_;
    d_.page.aawdt = kW;
    d_.page.aahgt = kH;
    // 760 / 5 + 10 gives 162 columns and 420 / 5 + 10 gives 94 rows. Sort sizes its row and column
    // tables from these two counts.
    d_.page.xcells = kW / 5 + 10;
    d_.page.ycells = kH / 5 + 10;
    d_.page.pgstate = 6;
    // The borders of the diagram area lie inside the page, as the library
    // sets them for a page of this size.
    g_xborder = kW - 20;
    g_yborder = kH - 20;
    // The visible area runs from -40 to 800 and from -100 to 520, the same 840 by 620 units that
    // Draw gives its pixmap. Change the margins here, in Draw and in Dark together.
    d_.ww.visleft = -40;
    d_.ww.vistop = -100;
    d_.ww.visright = kW + 40;
    d_.ww.visbottom = kH + 100;
    d_.ww.lastrow = d_.page.ycells - 1;
    d_.ww.lastcol = d_.page.xcells - 1;
    d_.dgrs[0].actid = -1;
    d_.dgrs[0].parent = -1;
    g_cww = &d_.ww;
    gp_cm = &d_.model;
  }
  ~LayerPicturesTest() override {
    g_colrflg = 0;
    // labels_ goes away with the fixture, so the global must not keep pointing at it.
    gs_localstrs = nullptr;
    pm::drawing::ResetLayerCalls();
    // The swim lane test's ruler is a local object that is already destroyed when this runs, so
    // the page has to let go of it before anything else uses the page.
    d_.page.ruler = nullptr;
    d_.page.ntree = nullptr;
    for (sTparms& f : fonts_) DeleteObject(f.font);
    pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
    hooks.drawtxt = nullptr;
    hooks.drawlinetxt = nullptr;
    pm::procdata::SetLibraryHooks(hooks);
  }
  int Act(BYTE o, const char* name) {
    sActiv a{};
    a.inuse = 1;
    a.boxtype = o;
    a.orig = a.xref = -1;
    a.num = -1;
    a.aval1 = 1.0;
    a.name = const_cast<char*>(name);
    a.clr[0] = a.clr[1] = a.clr[2] = 0xFF;
    d_.acts.push_back(a);
    d_.Bind();
    return static_cast<int>(d_.acts.size()) - 1;
  }
  int Box(int act, int l, int t, int r, int b, BYTE fill = 0xFF) {
    sDab& d = d_.Box(l, t, r, b);
    d.actid = act;
    d.bkclr = fill;
    d.boxnum = static_cast<int>(d_.dabs.size());
    return static_cast<int>(d_.dabs.size()) - 1;
  }
  // Adds one icom, one net and one link, tied together by index: the net names the icom and the
  // link names the net. The result is the link's index, not the net's, so callers who need the net
  // go through links[...].net.
  int Arrow(const char* name, BYTE style = 0, BYTE width = 1) {
    sIcom icom{};
    icom.name = const_cast<char*>(name);
    icom.clr[0] = icom.clr[1] = 0xFF;
    icom.inuse = 1;
    d_.icoms.push_back(icom);
    sNet n{};
    n.icom = static_cast<int>(d_.icoms.size()) - 1;
    n.pnet = static_cast<int>(d_.nets.size());
    n.inuse = 1;
    n.fnt = 1;
    n.clr[0] = n.clr[1] = n.clr[2] = 0xFF;
    d_.nets.push_back(n);
    sNlink l{};
    l.net = static_cast<int>(d_.nets.size()) - 1;
    l.lkflags = style;
    l.width = width;
    l.inuse = 1;
    l.labref = -1;
    d_.links.push_back(l);
    d_.Bind();
    return static_cast<int>(d_.links.size()) - 1;
  }
  // Gives the link's net a 70 by 14 label at x, y and a squiggle from the label's bottom edge to
  // ax, ay. Label(in, 10, 80, 40, 100) covers 10,80 to 80,94, with the squiggle from 20,94 to
  // 40,100. The flags are assigned, not ORed, so extra flags must be added after this call.
  void Label(int link, int x, int y, int ax, int ay) {
    sNet& n = d_.nets[static_cast<size_t>(d_.links[static_cast<size_t>(link)].net)];
    n.labflags = 0x01;
    n.netflags = 0x41;
    n.lab_rect[0] = x, n.lab_rect[1] = y, n.lab_rect[2] = x + 70, n.lab_rect[3] = y + 14;
    n.zag_tx = x + 10, n.zag_ty = y + 14, n.zag_ax = ax, n.zag_ay = ay;
  }
  // x1 is the source end and x2 the sink end. The activity ids start at -1 and the caller fills in
  // those that apply. The returned reference points into a vector, so finish with it before the
  // next call of H, which may move the storage.
  sHseg& H(int y, int x1, int x2, int link, int src, int snk) {
    sHseg s{};
    s.y = y, s.x1 = x1, s.x2 = x2, s.lnk = link, s.src_conn = src, s.snk_conn = snk;
    s.src_actid = s.snk_actid = -1;
    s.live = 1;
    d_.hsegs.push_back(s);
    d_.Bind();
    return d_.hsegs.back();
  }
  // The vertical counterpart of H, with y1 as the source end, so an upward arrow has y1 greater
  // than y2: the mechanism arrow runs from 420 to 360. The same limit holds for the reference it
  // returns.
  sVseg& V(int x, int y1, int y2, int link, int src, int snk) {
    sVseg s{};
    s.x = x, s.y1 = y1, s.y2 = y2, s.lnk = link, s.src_conn = src, s.snk_conn = snk;
    s.src_actid = s.snk_actid = -1;
    s.live = 1;
    d_.vsegs.push_back(s);
    d_.Bind();
    return d_.vsegs.back();
  }
  // Gives the page one slot per row and one per column, all -1 for empty, before the two sorts
  // run. The page keeps pointers into hrow_ and vcol_, which is why they are members and not
  // locals.
  void Sort() {
    hrow_.assign(static_cast<size_t>(d_.page.ycells), -1);
    vcol_.assign(static_cast<size_t>(d_.page.xcells), -1);
    d_.page.hrow = hrow_.data();
    d_.page.vcol = vcol_.data();
    sort_hsegs(&d_.dgrs[0]);
    sort_vsegs(&d_.dgrs[0]);
  }
  // Draws the diagram with a margin of 40 around it and 100 above and below.
  Pixmap Draw(const std::string& name) {
    Pixmap pixels;
    pixels.width = kW + 80;
    pixels.height = kH + 200;
    pixels.pixels.assign(static_cast<size_t>(pixels.width) * pixels.height, 0xffffffffu);
    HDC dc = CreateDeviceDC(pm::platform::gdi::CreateRasterDevice(&pixels));
    {
      PrintAt at(dc);
      // The area starts at -40, -100, so model point 0,0 lands on pixel 40,100.
      at.SetPrintArea(&d_.model, 100, -40, -100, pixels.width, pixels.height, 100);
      draw_diagram(&at, 0);
    }
    DeleteDC(dc);
    const QImage image(reinterpret_cast<const uchar*>(pixels.pixels.data()), pixels.width,
                       pixels.height, pixels.width * 4, QImage::Format_RGB32);
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::string path =
        (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + name + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    RecordProperty("screenshot", path);
    return pixels;
  }
  // Takes model coordinates and adds the margins, so 0,-88 reads pixel 40,12. Blue and green must
  // both be below 128 and red is ignored; the dark blue of palette entry 3, with blue at 160, does
  // not count. There is no range check, so x must be at least -40 and y at least -100.
  static bool Dark(const Pixmap& p, int x, int y) {
    const uint32_t v = p.pixels[static_cast<size_t>(y + 100) * p.width + (x + 40)];
    return (v & 0xff) < 128 && ((v >> 8) & 0xff) < 128;
  }
  HandDiagram d_;
  sTparms fonts_[3]{};
  sPalEntry palette_[5]{};
  sColr pal_{};
  char* labels_[18] = {};
  std::vector<int> hrow_, vcol_;
};

TEST_F(LayerPicturesTest, Idef0DecompositionWithFrameArrowsAndCodes) {
  d_.dgrs[0].meth = kMethIdef0;
  d_.dgrs[0].kind = kDiagDecomposition;
  d_.dgrs[0].dgrno = const_cast<char*>("0");
  d_.dgrs[0].title = const_cast<char*>("Handle orders");
  d_.dgrs[0].cnumber = const_cast<char*>("RM-004");
  d_.page.idefkit = 1;
  d_.page.ideftitle = 1;
  const int a1 = Act(1, "Take order");
  const int a2 = Act(1, "Check credit");
  const int a3 = Act(1, "Ship goods");
  Box(a1, 80, 60, 240, 140, 1);
  Box(a2, 300, 170, 460, 250, 2);
  Box(a3, 520, 280, 680, 360);
  // Input from the left border, control from the top, output to the right,
  // mechanism from the bottom, and two arrows between the boxes.
  const int in = Arrow("Order");
  // The end codes name the side of the box that is met: 3 is the left, 4 the top, 5 the right and
  // 6 the bottom, as the coordinates of these arrows show. An end code of 0 joins two segments of
  // one arrow, and kConnOpen marks an end with no box.
  sHseg& i1 = H(100, 0, 80, in, kConnOpen, 3);
  i1.labd = kLabdSrcBorder;
  i1.snk_actid = a1;
  i1.auxb[0] = 3, i1.auxb[1] = 1;
  Label(in, 10, 80, 40, 100);
  const int ctl = Arrow("Credit policy", 0x10);
  sVseg& c1 = V(380, 0, 170, ctl, kConnOpen, 4);
  c1.labd = kLabdSrcBorder;
  c1.snk_actid = a2;
  c1.auxb[0] = 4, c1.auxb[1] = 1;
  const int out = Arrow("Goods sent");
  sHseg& o1 = H(320, 680, kW, out, 5, kConnOpen);
  o1.labd = kLabdSnkBorder;
  o1.src_actid = a3;
  o1.auxb[0] = 5, o1.auxb[1] = 1;
  const int mech = Arrow("Clerk");
  sVseg& m1 = V(600, kH, 360, mech, kConnOpen, 6);
  m1.labd = kLabdSrcBorder;
  m1.snk_actid = a3;
  m1.auxb[0] = 6, m1.auxb[1] = 1;
  // Three segments make this arrow: from the first box's right side at 240,100 to x 270, down to y
  // 210, then right to the second box's left side at x 300. Each segment starts exactly where the
  // one before it ends.
  const int ab = Arrow("Order data", 0, 2);
  H(100, 240, 270, ab, 5, 0);
  sVseg& ab2 = V(270, 100, 210, ab, 0, 0);
  (void)ab2;
  sHseg& ab3 = H(210, 270, 300, ab, 0, 3);
  ab3.snk_actid = a2;
  Label(ab, 250, 40, 255, 100);
  const int bc = Arrow("Approved order");
  H(210, 460, 600, bc, 5, 0);
  sVseg& bc2 = V(600, 210, 280, bc, 0, 4);
  bc2.snk_actid = a3;
  Label(bc, 480, 180, 540, 210);
  // That label was placed by hand: on this page without lanes it is still
  // the arrow's label, drawn with its text and squiggle.
  d_.nets[static_cast<size_t>(d_.links[static_cast<size_t>(bc)].net)].labflags |= 0x08 | 0x10;
  Sort();
  const Pixmap p = Draw("layers_idef0");
  bool text = false;
  // The loops cover exactly the label's rectangle, 480,180 to 550,194. The squiggle starts at y
  // 194, the first row not scanned, so the dark pixel has to come from the text.
  for (int y = 180; y < 194; ++y)
    for (int x = 480; x < 550; ++x) text = text || Dark(p, x, y);
  EXPECT_TRUE(text) << "the label placed by hand shows its arrow's name";
  EXPECT_TRUE(Dark(p, 0, -88)) << "the header's outer corner";
  EXPECT_TRUE(Dark(p, 40, 100)) << "the input arrow";
  // The probe must fall on a dash and not on a gap, so a changed dash pattern can call for another
  // y.
  EXPECT_TRUE(Dark(p, 380, 65)) << "a dash of the control arrow";
}

TEST_F(LayerPicturesTest, SwimLaneDiagramWithLanesAndRuler) {
  d_.dgrs[0].meth = kMethSwimLane;
  d_.dgrs[0].kind = kDiagContext;
  d_.dgrs[0].sub = 1;
  d_.page.idefkit = 2;
  d_.page.ideftitle = 2;
  d_.page.hdrfoot[0] = 1;   // model name left in the header
  d_.page.hdrfoot[2] = 12;  // creation date right
  d_.page.hdrfoot[4] = 3;   // diagram name centred in the footer
  d_.dgrs[0].title = const_cast<char*>("Order flow");
  // Lanes from a text-list UDP, with dividers.
  static char* values[3] = {const_cast<char*>("Sales"), const_cast<char*>("Credit"),
                            const_cast<char*>("Warehouse")};
  // The list, the definitions and the lane values are static because the model and nets keep
  // pointers to them that remain set after the test body ends.
  static sUdfList list{};
  list.vals = values;
  list.nstr = list.n = 3;
  static sUdf udfs[2]{};
  udfs[0].type = 8;
  udfs[0].list = &list;
  udfs[1].type = 3;
  d_.model.udfs = udfs;
  d_.model.udfslots = d_.model.nudfs = 2;
  d_.page.lanes_by_udf = 1;
  d_.page.lane_udf = 0;
  static sIudf lane_values[3]{};
  for (int i = 0; i < 3; ++i) {
    lane_values[i].val.sel.one = static_cast<short>(i);
    const int l = Arrow("lane");
    // Arrow is used here just to get a linked net. The net then drops its icom and takes its text
    // from a lane value instead.
    sNet& n = d_.nets[static_cast<size_t>(d_.links[static_cast<size_t>(l)].net)];
    n.icom = -1;
    n.lane_udi = &lane_values[i];
    n.labflags = kNetLabelSwimLane | 0x10;
    n.fnt = 2;
    // Lane tops fall at 40, 160 and 280, and the boxes below sit inside these bands. The first
    // lane gets no divider, so the lines are at 160 and 280.
    const int top = 40 + i * 120;
    n.lab_rect[0] = 8, n.lab_rect[1] = top + 10, n.lab_rect[2] = 100, n.lab_rect[3] = top + 26;
    if (i > 0) H(top, 0, kW, l, kConnOpen, kConnOpen).labd = kLabdBorders;
  }
  const int u1 = Act(3, "Take order");
  const int u2 = Act(3, "Check credit");
  const int u3 = Act(3, "Pick and ship");
  Box(u1, 130, 60, 280, 130, 1);
  Box(u2, 330, 180, 480, 250, 2);
  Box(u3, 540, 300, 690, 370, 4);
  const int f1 = Arrow("");
  // Leaves the first box's right side at 280,95, turns at x 400 and goes down to the top of the
  // second box at y 180, crossing the divider at 160.
  H(95, 280, 400, f1, 5, 0);
  V(400, 95, 180, f1, 0, 4).snk_actid = u2;
  const int f2 = Arrow("");
  H(215, 480, 610, f2, 5, 0);
  V(610, 215, 300, f2, 0, 4).snk_actid = u3;
  Sort();
  CPageRuler ruler(&d_.model, &d_.page, 1);
  uUdf v{};
  // The ruler runs from 0 to 20 with major steps of 5 and minor steps of 1.
  v.ival = 0;
  ruler.SetLeftValue(v);
  v.ival = 20;
  ruler.SetRightValu(v);
  v.ival = 5;
  ruler.SetMajorInc(v);
  v.ival = 1;
  ruler.SetMinorInc(v);
  ruler.SetDisplayFlags(kRulerAtTop | kRulerAtBottom);
  ruler.SetLabelStr("Days");
  ruler.SetColors(2, 3, 3, 3, 3);
  ruler.SetUnitFont(1);
  ruler.SetLabelFont(2);
  d_.page.ruler = &ruler;
  const Pixmap p = Draw("layers_swimlane");
  EXPECT_TRUE(Dark(p, 0, -22)) << "the custom header's outer corner";
  // The first divider is at y 160. At x 300 no box or flow arrow lies on it: the first box ends at
  // x 280 and the arrow crosses at x 400.
  EXPECT_TRUE(Dark(p, 300, 160)) << "the lane divider";
}

TEST_F(LayerPicturesTest, OrganizationChart) {
  d_.dgrs[0].meth = kMethOrgChart;
  d_.dgrs[0].kind = kDiagNodeTree;
  static sNbox boxes[6]{};
  const int rects[6][4] = {{300, 40, 460, 100},  {60, 170, 220, 230},  {300, 170, 460, 230},
                           {540, 170, 700, 230}, {300, 300, 460, 360}, {540, 300, 700, 360}};
  // Each entry is the index of the box above: -1 for the root, 0 for the three boxes of the second
  // row, then 2 and 3, which puts Credit under Finance and Warehouse under Logistics.
  const int parents[6] = {-1, 0, 0, 0, 2, 3};
  for (int i = 0; i < 6; ++i) {
    boxes[i] = sNbox{};
    boxes[i].rrgref = i;
    boxes[i].parent = parents[i];
    for (int k = 0; k < 4; ++k) boxes[i].rect[k] = rects[i][k];
  }
  static sNrow rows[3]{};
  // The boxes are stored row by row, 1, 3 and 2 of them, so the rows start at 0, 1 and 4. Adding
  // or moving a box means changing these starts, the parents and the names as well.
  rows[0].firstbox = 0;
  rows[1].firstbox = 1;
  rows[2].firstbox = 4;
  static sNtree tree{};
  tree.boxes = boxes;
  tree.nboxes = tree.boxslots = 6;
  tree.rows = rows;
  tree.nrows = tree.rowslots = tree.numlevels = 3;
  tree.drawbox = 1;
  tree.orthogonal = 1;
  d_.page.ntree = &tree;
  d_.page.box_fnt = 0;
  // The chart's texts and colours come from its iterator.
  pm::drawing::SetNodeIteratorFactory(
      [](_sCww*, bool) -> std::unique_ptr<pm::drawing::NodeIterator> {
        struct Names : pm::drawing::NodeIterator {
          char* NodeText(long box) override {
            static const char* names[6] = {"Director",  "Sales",  "Finance",
                                           "Logistics", "Credit", "Warehouse"};
            // box indexes the six names without a check, so it must stay within 0 to 5, the same
            // order as the boxes array.
            return pm::drawing::layers::HeapText(names[box]);
          }
          // The colours are palette indexes: the root is filled with entry 1, the other boxes with
          // entry 2, and the lines use entry 3. The text gets 255, which lies outside the five
          // entries.
          void NodeColours(long box, BYTE* fill, BYTE* line, BYTE* text) override {
            *fill = box == 0 ? 1 : 2;
            *line = 3;
            *text = 255;
          }
          long DetailDiagram(long) override { return -1; }
          long StandingDiagram(long) override { return -1; }
        };
        return std::make_unique<Names>();
      });
  const Pixmap p = Draw("layers_orgchart");
  // x 380 is the middle of the root box, (300 + 460) / 2, and y 135 is halfway between its bottom
  // at 100 and the next row's top at 170, where the connector branches.
  EXPECT_TRUE(Dark(p, 380, 135)) << "the elbow of the first row";
}

}  // namespace
