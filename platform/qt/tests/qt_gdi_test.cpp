// The Qt backends of the device-context layer: fonts on the raster backend,
// recordings replayed there, PDF and SVG output, image files.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <filesystem>

#include "platform/core/testing/test_env.h"
#include "platform/gdi/gdi_contexts.h"
#include "platform/qt/qt_gdi.h"

using namespace pm::platform::gdi;
using namespace pm::platform::ui;

namespace {

// Counts the pixels that are not pure white; the mask drops the alpha byte. The box grows by
// one-pixel rectangles, so ink at (5,5) and (7,9) alone gives left 5, top 5, width 3 and height 5.
// Without ink it stays a null rectangle.
int InkPixels(const QImage& img, QRect* box = nullptr) {
  int n = 0;
  QRect b;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
        ++n;
        b |= QRect(x, y, 1, 1);
      }
    }
  }
  if (box) *box = b;
  return n;
}

// The escapement is in tenths of a degree and is passed as the orientation too, so 900 turns line
// and glyphs by 90 degrees. The caller owns the font and deletes it once it is no longer selected.
HFONT Font(int height, const char* face, int escapement = 0) {
  return CreateFont(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0,
                    face);
}

// Returns what the tool printed, or an empty string when it cannot be started or takes longer than
// 30 seconds. A tool that writes only files also gives an empty string, so callers of pdftoppm
// check the image instead.
QString RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(Fonts, WindowsFaceNamesMapToInstalledMetricCompatibleFonts) {
  struct Case {
    const char* windows;
    const char* installed;
  };
  // The two spellings of Arial show that case does not matter, the empty name leads to the default
  // face, and an installed face maps to itself.
  const Case cases[] = {{"Arial", "Liberation Sans"},
                        {"arial", "Liberation Sans"},
                        {"Times New Roman", "Liberation Serif"},
                        {"Courier New", "Liberation Mono"},
                        {"MS Sans Serif", "DejaVu Sans"},
                        {"", "DejaVu Sans"},
                        {"DejaVu Serif", "DejaVu Serif"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows);
    EXPECT_EQ(MapFaceName(c.windows), QString::fromLatin1(c.installed));
    LOGFONT lf{};
    std::strcpy(lf.lfFaceName, c.windows);
    lf.lfHeight = -20;
    QFont f = FontFromLogFont(lf);
    // QFontInfo names the font really used, where QFont would repeat the one asked for. The check
    // therefore fails on a machine without these fonts.
    EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(c.installed));
  }
}

TEST(Fonts, SignOfTheHeightChoosesCharacterOrCellHeight) {
  LOGFONT lf{};
  std::strcpy(lf.lfFaceName, "Arial");
  // A negative height is the character height and becomes the pixel size directly. A positive one
  // is the cell height, ascent plus descent, so the pixel size has to come out smaller than 30.
  lf.lfHeight = -30;
  EXPECT_EQ(FontFromLogFont(lf).pixelSize(), 30);
  lf.lfHeight = 30;
  QFont cell = FontFromLogFont(lf);
  EXPECT_LT(cell.pixelSize(), 30);
  // One pixel of tolerance, since whole pixel sizes cannot hit every cell height exactly.
  EXPECT_NEAR(QFontMetrics(cell).height(), 30, 1);
}

TEST(RasterText, ExtentsAreTheSumOfAdvancesPlusTheCharacterExtra) {
  BackBuffer buf(200, 50);
  HFONT f = Font(-16, "Arial");
  HGDIOBJ old = SelectObject(buf.DC(), f);
  SIZE narrow{}, wide{}, extra{};
  GetTextExtentPoint32(buf.DC(), "iiii", 4, &narrow);
  GetTextExtentPoint32(buf.DC(), "WWWW", 4, &wide);
  EXPECT_LT(narrow.cx, wide.cx);
  SetTextCharacterExtra(buf.DC(), 2);
  GetTextExtentPoint32(buf.DC(), "WWWW", 4, &extra);
  // The extra is added once per character, the last included: 4 characters times 2 is 8.
  EXPECT_EQ(extra.cx, wide.cx + 8);
  TEXTMETRIC tm{};
  GetTextMetrics(buf.DC(), &tm);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_EQ(narrow.cy, tm.tmHeight);
  // The old font goes back first, because a font must not be deleted while a context has it
  // selected.
  SelectObject(buf.DC(), old);
  DeleteObject(f);
}

TEST(RasterText, TextDrawsGlyphsInTheTextColourWithoutAntialiasing) {
  BackBuffer buf(120, 40);
  HFONT f = Font(-20, "Arial");
  HGDIOBJ old = SelectObject(buf.DC(), f);
  SetTextColor(buf.DC(), RGB(200, 0, 0));
  // An opaque background would paint the text cell as well; transparent leaves only the glyphs'
  // own pixels.
  SetBkMode(buf.DC(), TRANSPARENT);
  TextOut(buf.DC(), 5, 5, "Model", 5);
  QImage img = buf.Image();
  QRect box;
  // Ensures there is text at all, since the loop below would also pass on a blank image.
  ASSERT_GT(InkPixels(img, &box), 30);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QRgb p = img.pixel(x, y) & 0xFFFFFF;
      // QRgb holds red in the high byte, so RGB(200, 0, 0) reads as 0xC80000. Antialiasing would
      // show up as shades between that and white.
      ASSERT_TRUE(p == 0xFFFFFF || p == 0xC80000) << "blended pixel at " << x << "," << y;
    }
  EXPECT_GE(box.left(), 5);
  EXPECT_GE(box.top(), 5);
  SelectObject(buf.DC(), old);
  DeleteObject(f);
}

TEST(RasterText, EscapementTurnsTheTextCounterClockwise) {
  BackBuffer buf(100, 200);
  HFONT f = Font(-20, "Arial", 900);
  HGDIOBJ old = SelectObject(buf.DC(), f);
  SetBkMode(buf.DC(), TRANSPARENT);
  TextOut(buf.DC(), 40, 180, "Upwards", 7);
  QRect box;
  ASSERT_GT(InkPixels(buf.Image(), &box), 20);
  // "Upwards" is much longer than it is high, so once turned its ink must be clearly taller than
  // wide.
  EXPECT_GT(box.height(), 2 * box.width());
  EXPECT_LE(box.bottom(), 181);  // it runs up from the reference point
  SelectObject(buf.DC(), old);
  DeleteObject(f);
}

TEST(RasterBackend, InvertingFeedbackTwiceLeavesTheBackBufferUnchanged) {
  BackBuffer buf(60, 60);
  HFONT f = Font(-14, "Arial");
  HGDIOBJ old = SelectObject(buf.DC(), f);
  TextOut(buf.DC(), 3, 3, "Box", 3);
  Ellipse(buf.DC(), 10, 10, 50, 40);
  // A deep copy, so that the drawing below cannot change the picture it is compared with.
  const QImage before = buf.Image().copy();
  // Both modes undo themselves when repeated: NOT twice gives the old pixel, and so does XOR twice
  // with the same colour.
  for (int rop : {R2_NOT, R2_XORPEN}) {
    SCOPED_TRACE(rop);
    SetROP2(buf.DC(), rop);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 128, 255));
    HGDIOBJ op = SelectObject(buf.DC(), pen);
    RoundRect(buf.DC(), 5, 5, 55, 45, 10, 10);
    // Without this check a mode that draws nothing would pass the comparison after the second
    // call.
    EXPECT_NE(buf.Image(), before);
    RoundRect(buf.DC(), 5, 5, 55, 45, 10, 10);
    EXPECT_EQ(buf.Image(), before);
    SelectObject(buf.DC(), op);
    DeleteObject(pen);
  }
  SetROP2(buf.DC(), R2_COPYPEN);
  SelectObject(buf.DC(), old);
  DeleteObject(f);
}

TEST(RasterBackend, RecordingReplayedGivesTheSamePixelsTextIncluded) {
  auto scene = [](HDC dc) {
    HFONT f = Font(-13, "Times New Roman");
    HGDIOBJ old = SelectObject(dc, f);
    SetMapMode(dc, MM_ANISOTROPIC);
    // Two logical units map to one pixel, so the rectangle from 10 to 300 covers pixels 5 to 150
    // across. The replay has to carry the mapping over for the pixels to agree.
    SetWindowExtEx(dc, 2, 2, nullptr);
    SetViewportExtEx(dc, 1, 1, nullptr);
    Rectangle(dc, 10, 10, 300, 150);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    SetBkColor(dc, RGB(255, 255, 0));
    TextOut(dc, 150, 80, "Activity 1", 10);
    RECT r{20, 160, 380, 380};
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    DrawText(dc, "A longer text that wraps over several lines in the box", -1, &r,
             DT_WORDBREAK | DT_CENTER);
    SelectObject(dc, old);
    DeleteObject(f);
  };
  BackBuffer direct(200, 200), replayed(200, 200);
  // The same scene is drawn once directly and once through the recording, so a difference can only
  // come from recording or replaying.
  scene(direct.DC());
  HDC rec = CreateRecordingDC(direct.DC());
  scene(rec);
  ReplayRecording(rec, replayed.DC());
  // Keeps two blank images from counting as equal.
  EXPECT_GT(InkPixels(direct.Image()), 200);
  EXPECT_EQ(replayed.Image(), direct.Image());
  DeleteDC(rec);
}

TEST(BackBuffer, ResizeKeepsTheOverlapAndWhitensTheRest) {
  BackBuffer buf(10, 10);
  SetPixel(buf.DC(), 2, 2, RGB(1, 2, 3));
  // One side grows and the other shrinks, so the overlap is 10 by 5: (2,2) lies inside it and
  // keeps its colour, (15,4) lies in the new part and must be white.
  buf.Resize(20, 5);
  EXPECT_EQ(GetPixel(buf.DC(), 2, 2), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(buf.DC(), 15, 4), RGB(255, 255, 255));
  EXPECT_EQ(buf.Image().size(), QSize(20, 5));
}

// A job printed per diagram is one document per diagram on one context:
// the file holds the pages of them all, not only the last one's.
TEST(PdfBackend, DocumentsOfOneContextFollowOneAnotherInTheFile) {
  const auto path = (pm::test::TempDir() / "per-diagram.pdf").string();
  HDC dc = CreatePdfDC(path, 210, 297, 100);
  ASSERT_NE(dc, nullptr);
  DOCINFO di{sizeof(DOCINFO), "Diagrams", nullptr, nullptr, 0};
  for (int document = 0; document < 3; ++document) {
    SCOPED_TRACE(document);
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    Rectangle(dc, 100, 100, 300 + 100 * document, 300);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    // After EndDoc the context is still there but has no open document, so a page is refused until
    // the next StartDoc.
    EXPECT_LE(StartPage(dc), 0) << "no page outside a document";
  }
  // The context is closed before pdfinfo opens the file.
  DeleteDC(dc);
  const QString info = RunTool("pdfinfo", {QString::fromStdString(path)});
  ASSERT_FALSE(info.isEmpty()) << "pdfinfo did not run (poppler-utils missing?)";
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3"))) << info.toStdString();
}

TEST(PdfBackend, WritesTheAskedPageSizeAndPagesThatPopplerReads) {
  const auto path = (pm::test::TempDir() / "diagrams.pdf").string();
  HDC dc = CreatePdfDC(path, 210, 297, 300);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
  // 210 mm / 25.4 * 300 is 2480.3 dots, and 297 mm gives 3507.9, each rounded to the nearest whole
  // dot.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2480);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 3508);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);
  DOCINFO di{sizeof(DOCINFO), "Diagrams", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  HBRUSH b = CreateSolidBrush(RGB(0, 0, 0));
  HGDIOBJ ob = SelectObject(dc, b);
  Rectangle(dc, 300, 300, 1500, 1200);
  HFONT f = Font(-80, "Arial");
  HGDIOBJ of = SelectObject(dc, f);
  TextOut(dc, 300, 1400, "Page one", 8);
  SetROP2(dc, R2_NOT);  // screen-only: nothing lands on paper
  Rectangle(dc, 1600, 1600, 2400, 3400);
  SetROP2(dc, R2_COPYPEN);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);
  Ellipse(dc, 200, 200, 800, 800);
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  SelectObject(dc, ob);
  SelectObject(dc, of);
  DeleteObject(b);
  DeleteObject(f);
  DeleteDC(dc);

  const QString info = RunTool("pdfinfo", {QString::fromStdString(path)});
  ASSERT_FALSE(info.isEmpty()) << "pdfinfo did not run (poppler-utils missing?)";
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2"))) << info.toStdString();
  // A4 is 595.28 by 841.89 points; the pattern accepts the height cut to 841 or rounded to 842.
  EXPECT_TRUE(
      info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")))
      << info.toStdString();
  EXPECT_TRUE(info.contains("Diagrams"));
  const auto png = (pm::test::TempDir() / "page").string();
  // Renders the first page only. With -singlefile the name gets no page number, so the result is
  // the given path plus ".png".
  RunTool("pdftoppm", {"-r", "30", "-f", "1", "-l", "1", "-png", "-singlefile",
                       QString::fromStdString(path), QString::fromStdString(png)});
  QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  // 210 mm at 30 dots per inch is 248.03 pixels.
  EXPECT_EQ(page.width(), 248);
  // The black box is there at 30 dots per inch; the inverted one is not.
  EXPECT_EQ(page.pixel(90, 75) & 0xFFFFFF, 0u);
  EXPECT_EQ(page.pixel(200, 250) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PrinterBackend, PagesGoToThePrinterWithItsMarginsAsPhysicalOffsets) {
  const auto path = (pm::test::TempDir() / "printed.pdf").string();
  // Size and margins are set before the context is made from the printer, and the printer outlives
  // the context.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageMargins(QMarginsF(10, 20, 10, 20), QPageLayout::Millimeter);
  HDC dc = CreatePrinterDC(&printer);
  ASSERT_NE(dc, nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  EXPECT_EQ(dpi, printer.resolution());
  EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALWIDTH), 8.5 * dpi, 2);
  // Qt keeps margins in whole points.
  const double point = dpi / 72.0 + 1;
  EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALOFFSETX), 10 / 25.4 * dpi, point);
  EXPECT_NEAR(GetDeviceCaps(dc, PHYSICALOFFSETY), 20 / 25.4 * dpi, point);
  // Left and right margins are both 10 mm, so twice the left offset is what the printable width
  // lacks.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES),
            GetDeviceCaps(dc, PHYSICALWIDTH) - 2 * GetDeviceCaps(dc, PHYSICALOFFSETX));
  DOCINFO di{sizeof(DOCINFO), "Diagrams", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  for (int page = 0; page < 3; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    Rectangle(dc, 100, 100, 1000, 1000);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  const QString info = RunTool("pdfinfo", {QString::fromStdString(path)});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+3"))) << info.toStdString();
  // Letter paper, 8.5 by 11 inches at 72 points each.
  EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+612(\\.\\d+)? x 792")))
      << info.toStdString();
}

TEST(PdfBackend, AbortDocAndAFalseAbortProcedureLeaveNoFile) {
  const auto path = (pm::test::TempDir() / "aborted.pdf").string();
  HDC dc = CreatePdfDC(path, 100, 100, 72);
  DOCINFO di{sizeof(DOCINFO), "x", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  Rectangle(dc, 1, 1, 50, 50);
  // Aborting removes the file but leaves the context usable: the second document below starts on
  // it again with the same path.
  EXPECT_GT(AbortDoc(dc), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
  // FALSE from the procedure means cancel. It takes effect in EndPage, which reports SP_APPABORT
  // and drops the file without a call to AbortDoc.
  SetAbortProc(dc, [](HDC, int) -> BOOL { return FALSE; });
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  EXPECT_EQ(EndPage(dc), SP_APPABORT);
  EXPECT_FALSE(std::filesystem::exists(path));
  DeleteDC(dc);
}

TEST(PdfBackend, MaskPenDrawsThePatternTransparentlyInTheTextColour) {
  const auto path = (pm::test::TempDir() / "pattern.pdf").string();
  HDC dc = CreatePdfDC(path, 25.4, 25.4, 72);  // 72 by 72 device pixels
  DOCINFO di{sizeof(DOCINFO), "pattern", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  StartPage(dc);
  RECT all{0, 0, 72, 72};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &all, green);
  // Eight rows of two bytes, because CreateBitmap wants rows aligned to 16 bits; the second byte
  // is padding. 0xF0 sets the left four pixels of a row to 1 and the right four to 0.
  const BYTE bits[16] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0};
  HBITMAP patBits = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH pattern = CreatePatternBrush(patBits);
  SetTextColor(dc, RGB(255, 0, 0));
  HGDIOBJ ob = SelectObject(dc, pattern);
  HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
  // A bitwise AND of red and green would be black. The PDF instead leaves the 1 bits undrawn and
  // paints the 0 bits in the text colour, which is what the checks at the end expect.
  SetROP2(dc, R2_MASKPEN);
  // Without a pen the rectangle ends one pixel short of its right and bottom edges, so 73 is
  // needed to cover all 72.
  Rectangle(dc, 0, 0, 73, 73);
  SetROP2(dc, R2_XORPEN);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  Rectangle(dc, 0, 0, 73, 73);  // screen-only
  EndPage(dc);
  EndDoc(dc);
  SelectObject(dc, ob);
  SelectObject(dc, op);
  DeleteDC(dc);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(green), static_cast<HGDIOBJ>(pattern),
                    static_cast<HGDIOBJ>(patBits)}) {
    DeleteObject(o);
  }
  const auto png = (pm::test::TempDir() / "pattern").string();
  // At 72 dpi one image pixel is one device pixel, and without antialiasing the stripes keep hard
  // edges that can be probed by position.
  RunTool("pdftoppm", {"-r", "72", "-aa", "no", "-aaVector", "no", "-png", "-singlefile",
                       QString::fromStdString(path), QString::fromStdString(png)});
  QImage page(QString::fromStdString(png + ".png"));
  ASSERT_FALSE(page.isNull());
  // The PDF renderer may shift a colour by a step or two.
  auto near = [&](int x, int y, QColor want) {
    QColor got = page.pixelColor(x, y);
    return std::abs(got.red() - want.red()) < 8 && std::abs(got.green() - want.green()) < 8 &&
           std::abs(got.blue() - want.blue()) < 8;
  };
  EXPECT_TRUE(near(1, 10, Qt::green));  // 1 bits: the green shows through
  EXPECT_TRUE(near(6, 10, Qt::red));    // 0 bits: the text colour
  // The pattern repeats every 8 pixels: 41 is column 1 of its tile and 46 is column 6, so the
  // colours match the two probes above.
  EXPECT_TRUE(near(41, 50, Qt::green));
  EXPECT_TRUE(near(46, 50, Qt::red));
}

TEST(SvgBackend, WritesAPictureThatQtCanRender) {
  const auto path = (pm::test::TempDir() / "diagram.svg").string();
  HDC dc = CreateSvgDC(path, 400, 300);
  ASSERT_NE(dc, nullptr);
  Rectangle(dc, 10, 10, 200, 100);
  HFONT f = Font(-16, "Arial");
  HGDIOBJ of = SelectObject(dc, f);
  TextOut(dc, 20, 120, "Label", 5);
  SelectObject(dc, of);
  DeleteObject(f);
  DeleteDC(dc);  // finishes the file
  QSvgRenderer svg(QString::fromStdString(path));
  ASSERT_TRUE(svg.isValid());
  EXPECT_EQ(svg.viewBox(), QRect(0, 0, 400, 300));
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The label must be stored as text; glyph outlines would look the same but not contain the word.
  EXPECT_TRUE(file.readAll().contains("Label"));
}

TEST(ImageFiles, EveryFormatReadsBackWithTheSamePixels) {
  BackBuffer buf(31, 17);
  // The factors keep both channels within a byte, at most 240, and give every pixel its own
  // colour, so a flipped, shifted or channel-swapped image cannot match. With 31 pixels a 24-bit
  // row is 93 bytes, which also exercises row padding.
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 31; ++x) SetPixel(buf.DC(), x, y, RGB(x * 8, y * 15, 100));
  struct Case {
    const char* name;
    ImageFormat format;
    const char* file;
    bool lossless;
  };
  const Case cases[] = {{"Targa", ImageFormat::Tga, "d.tga", true},
                        {"Windows bitmap", ImageFormat::Bmp, "d.bmp", true},
                        {"TIFF", ImageFormat::Tiff, "d.tif", true},
                        {"JPEG", ImageFormat::Jpeg, "d.jpeg", false}};
  const QImage expected = buf.Image().copy();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = (pm::test::TempDir() / c.file).string();
    ASSERT_TRUE(SaveBitmapFile(buf.Bitmap(), path, c.format));
    QImageReader reader(QString::fromStdString(path));
    QImage back = reader.read();
    ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(back.size(), expected.size());
    // JPEG changes pixels, so for it only readability and size are checked.
    if (c.lossless) {
      // Readers may return another pixel format, so the image is converted before comparing.
      EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), expected);
    }
  }
  // A folder that does not exist must be reported as a failure by the return value.
  EXPECT_FALSE(SaveBitmapFile(buf.Bitmap(), "/nonexistent/folder/x.tga", ImageFormat::Tga));
}
