// Diagram printing into a PDF file through the diagram printer's blocks,
// with the abort dialog on screen, checked with pdfinfo and looked at as a
// picture of the first page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "modelstudio/drawing/core/diagram_printing.h"
#include "modelstudio/drawing/core/drawing_install.h"
#include "modelstudio/drawing/core/tests/drawing_fixture.h"
#include "modelstudio/drawing/diagram_printing_window.h"
#include "platform/core/services.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/message_strings.h"
#include "procdata/ui/report_print.h"
#include "uiresources/uiresources.h"

namespace {

QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

class PrintWindowTest : public pm::test::DrawingTest {
 protected:
  PrintWindowTest() {
    pm::platform::ui::EnsureOffscreenApplication();
    _rcInst = GetRC_Handle();
    pm::drawing::InstallDrawingHooks();
    pm::drawing::InstallPrintingWindow();
    pm::drawing::SetDrawingSettings(&settings_);
    LOGFONT lf{};
    lf.lfHeight = -13;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    font_.font = CreateFontIndirect(&lf);
    font_.inuse = 1;
    d_.model.fonts = &font_;
    d_.model.fontslots = d_.model.nfonts = 1;
    d_.page.aawdt = 1000;
    d_.page.aahgt = 1500;
    d_.page.xcells = 201;
    d_.page.ycells = 301;
    d_.dgrs[0].actid = -1;
    d_.dgrs[0].title = const_cast<char*>("Plant");
    sActiv a{};
    a.inuse = 1;
    a.boxtype = 1;
    a.orig = a.xref = -1;
    a.name = const_cast<char*>("Corner box");
    a.clr[0] = a.clr[1] = a.clr[2] = 0xFF;
    d_.acts.push_back(a);
    sDab& box = d_.Box(100, 100, 400, 300);
    box.actid = 0;
    d_.Box(700, 1200, 950, 1400).actid = 0;
    gp_cm = &d_.model;
    g_prjobmode = 0;
    dir_ = std::filesystem::path(::testing::TempDir()) / "diagram_print";
    std::filesystem::create_directories(dir_);
  }
  ~PrintWindowTest() override {
    pm::drawing::SetDiagramPrintHost(nullptr);
    pm::drawing::ResetDrawingCalls();
    DeleteObject(font_.font);
    gh_devnames = farzfree(gh_devnames);
    gh_devmode = farzfree(gh_devmode);
    pm::procdata::ui::ResetReportPrinting();
    pm::procdata::LibraryHooks hooks = pm::procdata::CurrentLibraryHooks();
    hooks.drawtxt = nullptr;
    hooks.drawlinetxt = nullptr;
    pm::procdata::SetLibraryHooks(hooks);
  }
  pm::test::HandDiagram d_;
  pm::drawing::StoredDrawingSettings settings_;
  sTparms font_{};
  std::filesystem::path dir_;
};

TEST_F(PrintWindowTest, A1000By1500DiagramFillsFourPdfPagesAndShowsTheAbortDialog) {
  const std::string pdf = (dir_ / "diagram.pdf").string();
  std::filesystem::remove(pdf);
  pm::drawing::SetDiagramPrinter("", "", pdf);
  HDC dc = pm::drawing::DiagramPrinterContext();
  ASSERT_NE(dc, nullptr);
  // PW and PH of an A4 page with 10 mm margins: 190 and 277 mm in hundredths
  // of an inch, below 1000 and 1500, so two pages across and two down.
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ASSERT_GT(dpi, 0);
  EXPECT_LT(GetDeviceCaps(dc, HORZRES) * 100 / dpi, 1000);
  EXPECT_LT(GetDeviceCaps(dc, VERTRES) * 100 / dpi, 1500);
  // The abort dialog is there during the job and shows the diagram.
  static std::string shown;
  shown.clear();
  pm::drawing::DiagramLayers layers = pm::drawing::CurrentDiagramLayers();
  static void (*boxes)(HDC, int, DrawAt*) = nullptr;
  boxes = layers.paint_boxes;
  layers.paint_boxes = [](HDC dc, int layer, DrawAt* at) {
    if (HWND d = pm::drawing::PrintAbortDialog()) {
      char text[128] = {};
      GetDlgItemText(d, 811, text, sizeof text);
      shown = text;
      GetWindowText(d, text, sizeof text);
      shown += std::string("|") + text;
    }
    boxes(dc, layer, at);
  };
  pm::drawing::SetDiagramLayers(layers);
  std::vector<int> list{1, 1, 0, 100};
  print_diagrams(nullptr, dc, 0, 0, list.data());
  DeleteDC(dc);
  EXPECT_EQ(shown, "Plant (Context)|Print Diagrams");
  EXPECT_EQ(pm::drawing::PrintAbortDialog(), nullptr);  // closed after the job

  const QString info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
  ASSERT_FALSE(info.isEmpty()) << "pdfinfo did not run";
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4"))) << info.toStdString();
  EXPECT_TRUE(info.contains("Diagrams")) << info.toStdString();

  const char* out = std::getenv("PM_SCREENSHOT_DIR");
  const std::string png = (out ? std::filesystem::path(out) : dir_).string() + "/printed_page";
  RunTool("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "4", QString::fromStdString(pdf),
                       QString::fromStdString(png)});
  RecordProperty("screenshot", png + "-1.png");
}

// A box and its name across the break between two tiles: each tile draws
// only inside its printable area, so the paper's right margin of the first
// page stays blank instead of holding a second, differently cut copy of
// what the second page starts with.
TEST_F(PrintWindowTest, TilesDrawOnlyInsideTheirPrintableAreaSoTheMarginsStayBlank) {
  sActiv a{};
  a.inuse = 1;
  a.boxtype = 1;
  a.orig = a.xref = -1;
  a.name = const_cast<char*>("Ship Goods");
  a.clr[0] = a.clr[1] = a.clr[2] = 0xFF;
  d_.acts.push_back(a);
  // PW is 748 hundredths of an inch: this box crosses the break.
  d_.Box(640, 400, 900, 560).actid = 1;
  d_.Bind();
  const std::string pdf = (dir_ / "tiles.pdf").string();
  std::filesystem::remove(pdf);
  pm::drawing::SetDiagramPrinter("", "", pdf);
  HDC dc = pm::drawing::DiagramPrinterContext();
  ASSERT_NE(dc, nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  ASSERT_GT(dpi, 0);
  const double printableIn = static_cast<double>(GetDeviceCaps(dc, HORZRES)) / dpi;
  const double leftIn = static_cast<double>(GetDeviceCaps(dc, PHYSICALOFFSETX)) / dpi;
  const double paperIn = static_cast<double>(GetDeviceCaps(dc, PHYSICALWIDTH)) / dpi;
  ASSERT_GT(paperIn - printableIn - leftIn, 0.2);  // a right margin to look at
  std::vector<int> list{1, 1, 0, 100};
  print_diagrams(nullptr, dc, 0, 0, list.data());
  DeleteDC(dc);
  const char* out = std::getenv("PM_SCREENSHOT_DIR");
  const std::string png = (out ? std::filesystem::path(out) : dir_).string() + "/tile";
  RunTool("pdftoppm", {"-png", "-r", "50", "-f", "1", "-l", "2", QString::fromStdString(pdf),
                       QString::fromStdString(png)});
  QImage first(QString::fromStdString(png + "-1.png"));
  QImage second(QString::fromStdString(png + "-2.png"));
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  RecordProperty("screenshot", png + "-1.png");
  auto inked = [](const QImage& page, int x0, int x1) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y)
      for (int x = std::max(0, x0); x < std::min(page.width(), x1); ++x)
        if (qGray(page.pixel(x, y)) < 160) ++n;
    return n;
  };
  const int edge = static_cast<int>((leftIn + printableIn) * 50.0) + 1;
  // The margin right of the first tile's printable area is blank...
  EXPECT_EQ(inked(first, edge, first.width()), 0);
  // ...and the box's part beyond the break is drawn on the second tile.
  const int secondLeft = static_cast<int>(leftIn * 50.0);
  EXPECT_GT(inked(second, secondLeft, secondLeft + 60), 0);
}

}  // namespace
