// An IDEF0, a DFD and an IDEF3 diagram drawn whole through draw_diagram
// onto the raster backend with real fonts, saved as PNG pictures for
// review; each box's outline must reach the pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <string>

#include "modelstudio/drawing/core/diagram_painting.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "platform/qt/qt_gdi.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace {

using pm::platform::gdi::Pixmap;
using pm::test::HandDiagram;

// Builds small diagrams by hand, draws each through draw_diagram into a 720 by 360 pixmap, saves
// the picture and looks for box outlines in the pixels. Act adds an activity and Box places it by
// index, so an activity comes before its box; Draw then returns the pixels that ExpectOutlines
// scans. The model holds raw pointers to the fixture's fonts and palette, and the drawing also
// reads globals that the constructor sets.
class DiagramPicturesTest : public pm::test::DrawingTest {
 protected:
  DiagramPicturesTest() {
    pm::platform::ui::EnsureOffscreenApplication();
    _rcInst = GetRC_Handle();
    pm::drawing::InstallDrawingHooks();
    LOGFONT lf{};
    // A negative lfHeight asks for a character height, a positive one for a cell height that
    // includes internal leading.
    lf.lfHeight = -13;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    font_.font = CreateFontIndirect(&lf);
    font_.inuse = 1;
    lf.lfHeight = -10;
    label_.font = CreateFontIndirect(&lf);
    label_.inuse = 1;
    lf.lfHeight = -16;
    lf.lfWeight = 700;
    gh_juncfont = CreateFontIndirect(&lf);
    gh_shadowbrush = CreateSolidBrush(RGB(160, 160, 160));
    // These are copies that share the font handles of font_ and label_. The destructor deletes
    // each handle through the originals only; deleting through fonts_ as well would free them
    // twice.
    fonts_[0] = font_;
    fonts_[1] = label_;
    d_.model.fonts = fonts_;
    d_.model.fontslots = d_.model.nfonts = 2;
    d_.model.bds_fnt = 1;
    d_.model.boxshadows = 1;
    d_.model.showactnums = 0x1F;
    d_.model.dianumconv = 1;
    // Entries are red, green, blue and flags. Box takes an index into this table as its fill, so 1
    // is the pale yellow and 2 the pale blue.
    palette_[0] = {255, 255, 255, 0};
    palette_[1] = {255, 240, 190, 0};
    palette_[2] = {200, 225, 255, 0};
    palette_[3] = {0, 0, 140, 0};
    pal_.palNumEntries = 4;
    pal_.palPalEntry = palette_;
    d_.model.pal = &pal_;
    d_.model.npal = 4;
    g_colrflg = 1;
    g_drtxtcolor = RGB(0, 0, 0);
    g_drbkcolor = RGB(255, 255, 255);
    // The band a print sets up before it draws: the whole picture.
    d_.ww.visright = 720;
    d_.ww.visbottom = 360;
    d_.dgrs[0].actid = -1;  // no box is decomposed by the diagram drawn
    g_cww = &d_.ww;
    gp_cm = &d_.model;
  }
  ~DiagramPicturesTest() override {
    g_colrflg = 0;
    DeleteObject(font_.font);
    DeleteObject(label_.font);
    DeleteObject(gh_juncfont);
    DeleteObject(gh_shadowbrush);
    gh_juncfont = nullptr;
    gh_shadowbrush = nullptr;
    // The current hooks are read, two are cleared and the whole set is written back, so the other
    // hooks keep their values.
    pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
    hooks.drawtxt = nullptr;
    hooks.drawlinetxt = nullptr;
    pm::procdata::SetLibraryHooks(hooks);
  }
  // Returns the new activity's index, which Box and the tests use. The name pointer is stored, not
  // copied, so the text must outlive the drawing; literals do. push_back can move the vector's
  // storage, so Bind follows each one.
  int Act(BYTE k, BYTE o, const char* name, int num = -1) {
    sActiv a{};
    a.inuse = 1;
    a.kind = k;
    a.boxtype = o;
    a.orig = a.xref = -1;
    a.num = num;
    a.aval1 = 1.0;
    a.name = const_cast<char*>(name);
    a.clr[0] = a.clr[1] = a.clr[2] = 0xFF;
    d_.acts.push_back(a);
    d_.Bind();
    return static_cast<int>(d_.acts.size()) - 1;
  }
  // boxnum counts from 1 while the returned index counts from 0: the third box gets number 3 and
  // index 2.
  int Box(int act, int l, int t, int r, int b, BYTE fill = 0xFF) {
    sDab& d = d_.Box(l, t, r, b);
    d.actid = act;
    d.fnt = 0;
    d.bkclr = fill;
    d.boxnum = static_cast<int>(d_.dabs.size());
    return static_cast<int>(d_.dabs.size()) - 1;
  }
  // Draws the diagram and saves it; answers the pixels.
  Pixmap Draw(const std::string& name) {
    Pixmap pixels;
    pixels.width = 720;
    pixels.height = 360;
    pixels.pixels.assign(static_cast<size_t>(pixels.width) * pixels.height, 0xffffffffu);
    HDC dc = CreateDeviceDC(pm::platform::gdi::CreateRasterDevice(&pixels));
    {
      // The inner scope ends the PrintAt before its device context is deleted.
      PrintAt at(dc);
      at.SetPrintArea(&d_.model, 100, 0, 0, 720, 360, 100);
      draw_diagram(&at, 0);
    }
    DeleteDC(dc);
    // QImage wraps the pixel buffer without copying it, at 720 * 4 = 2880 bytes a row, so pixels
    // must stay alive until the save is done.
    const QImage image(reinterpret_cast<const uchar*>(pixels.pixels.data()), pixels.width,
                       pixels.height, pixels.width * 4, QImage::Format_RGB32);
    const char* dir = std::getenv("PM_SCREENSHOT_DIR");
    const std::string path =
        (dir != nullptr ? std::string(dir) + "/" : ::testing::TempDir()) + name + ".png";
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
    RecordProperty("screenshot", path);
    return pixels;
  }
  // Scans three columns around each box's left edge, leaving out 12 rows at either end. For the
  // box at 40,40 to 220,130 these are columns 39 to 41 and rows 52 to 117, and one dark pixel is
  // enough. Only the low byte, blue, is tested, and the fills used have at least 190 there, so a
  // fill alone does not count. A box 24 units high or less has no rows to scan and fails.
  void ExpectOutlines(const Pixmap& p) {
    for (const sDab& d : d_.dabs) {
      int dark = 0;
      for (int y = d.rect[1] + 12; y < d.rect[3] - 12; ++y)
        for (int x = d.rect[0] - 1; x <= d.rect[0] + 1; ++x)
          dark += (p.pixels[static_cast<size_t>(y) * p.width + x] & 0xff) < 128 ? 1 : 0;
      EXPECT_GT(dark, 0) << "box at " << d.rect[0] << "," << d.rect[1];
    }
  }
  HandDiagram d_;
  sTparms font_{}, label_{};
  sTparms fonts_[2]{};
  sPalEntry palette_[4]{};
  sColr pal_{};
  sAcost cost_{};
  sIudf udp_{};
};

TEST_F(DiagramPicturesTest, Idef0) {
  d_.dgrs[0].meth = kMethIdef0;
  d_.dgrs[0].kind = kDiagDecomposition;
  d_.dgrs[0].dgrno = const_cast<char*>("A0");
  d_.model.showactcosts = 1;
  d_.model.costdps = 0x20;
  d_.model.currency = const_cast<char*>("\x03$");
  const int a1 = Act(0, 1, "Take\norder");
  const int a2 = Act(0, 1, "Check credit");
  const int a3 = Act(0, 1, "Ship goods");
  cost_.cost = 1234.5;
  d_.acts[a1].costs = &cost_;
  d_.acts[a1].ncosts = 1;
  // ORed in, so the in-use bit that Act set stays.
  d_.acts[a2].inuse |= kActInuseOverrideCosts;
  d_.acts[a3].udis = &udp_;
  d_.acts[a3].nudis = 1;
  Box(a1, 40, 40, 220, 130, 1);
  Box(a2, 270, 140, 450, 230, 2);
  Box(a3, 500, 240, 680, 330);
  ExpectOutlines(Draw("diagram_idef0"));
}

TEST_F(DiagramPicturesTest, Dfd) {
  d_.dgrs[0].meth = kMethDfd;
  d_.dgrs[0].kind = kDiagDecomposition;
  d_.dgrs[0].dgrno = const_cast<char*>("A0");
  const int p1 = Act(0, 2, "Process\norders");
  const int store = Act(0, 4, "Orders file", 12);
  // This box has no name of its own; its xref is set below to icom 0, which holds "Customer".
  const int ext = Act(2, 5, nullptr, 3);
  d_.icoms.resize(1);
  d_.icoms[0].name = const_cast<char*>("Customer");
  d_.icoms[0].inuse = 1;
  d_.Bind();
  d_.acts[ext].xref = 0;
  d_.acts[p1].udis = &udp_;
  d_.acts[p1].nudis = 1;
  Box(p1, 60, 60, 240, 170, 2);
  Box(store, 330, 80, 560, 120);
  Box(ext, 330, 200, 520, 300, 1);
  d_.page.ndabs = 1;
  ExpectOutlines(Draw("diagram_dfd"));
}

TEST_F(DiagramPicturesTest, Idef3) {
  d_.dgrs[0].meth = kMethIdef3;
  d_.dgrs[0].kind = kDiagContext;
  d_.page.seq = 1;
  const int u1 = Act(0, 3, "Receive\nrequest");
  const int u2 = Act(0, 3, "Approve");
  const int j1 = Act(6, 8, nullptr, 1);
  const int j2 = Act(9, 11, nullptr, 2);
  const int ref = Act(4, 6, nullptr);
  d_.acts[ref].orig = u2;
  Box(u1, 30, 60, 200, 150, 1);
  Box(u2, 420, 60, 590, 150, 2);
  Box(j1, 260, 70, 300, 140);
  Box(j2, 260, 220, 300, 290);
  Box(ref, 420, 220, 590, 300);
  d_.page.ndabs = 2;
  ExpectOutlines(Draw("diagram_idef3"));
}

}  // namespace
