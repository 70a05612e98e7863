// The shared drawing resources of the results, made from the browser's
// font description and the library's pictures, and the icons table.
#include "reports/reportnav/report/core/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/services.h"
#include "platform/core/window_services.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/wingdi.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace pm::reportnav::report {
namespace {

// Keeps one ReportGraphics on the heap, made on first use and not destroyed, so references to it
// stay valid up to process exit. InitReportGraphics fills it, fonts first because the metrics are
// measured with the normal one. Readers get it through Graphics(), and before the init they see
// the defaults: null handles and zero metrics. FreeReportGraphics deletes the fonts, brushes and
// bitmaps, frees the icons and resets the state, after which the init can run again.
ReportGraphics& State() {
  static auto* state = new ReportGraphics();
  return *state;
}

HFONT MakeFont(LOGFONT lf, LONG weight, BYTE underline) {
  // A negative height asks GDI for a character height instead of a cell height. The result is one
  // unit smaller than the base, whatever its sign: -13 and 13 both give 1 - 13 = -12.
  lf.lfHeight = 1 - std::abs(lf.lfHeight);
  lf.lfWeight = weight;
  lf.lfUnderline = underline;
  return CreateFontIndirect(&lf);
}

HFONT MakeFixedFont(const LOGFONT& base, std::string& face) {
  // Starting from zero means that only the height comes from the base font. The face name is
  // handed back to the caller as well as used here.
  LOGFONT lf{};
  lf.lfHeight = 1 - std::abs(base.lfHeight);
  lf.lfWeight = 400;
  lf.lfOutPrecision = 6;
  lf.lfPitchAndFamily = 0x31;
  face = "Courier";
  switch (SystemPrimaryLanguage()) {
    case 0x04:
      lf.lfPitchAndFamily = 0;
      face = "Arial";
      break;
    case 0x11:  // the Japanese face in Shift-JIS
      lf.lfPitchAndFamily = 0;
      face = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
      break;
    case 0x12:  // the Korean face in code page 949
      lf.lfPitchAndFamily = 0;
      face = "\xB1\xC3\xBC\xAD\xC3\xBC";
      break;
    default:
      break;
  }
  // The copy leaves out the last byte of the array, and lf was zeroed, so a cut name still ends in
  // a null.
  std::strncpy(lf.lfFaceName, face.c_str(), sizeof lf.lfFaceName - 1);
  return CreateFontIndirect(&lf);
}

HBITMAP LoadPicture(UINT id) { return LoadBitmap(BrowserModule(), MAKEINTRESOURCE(id)); }

void DeleteHandle(auto& handle) {
  if (handle != nullptr) DeleteObject(handle);
  handle = nullptr;
}

}  // namespace

const ReportGraphics& Graphics() { return State(); }

int FindMarkColumnWidth() { return State().findMarkSize.cx + 2 * State().gap; }

void InitReportGraphics(HWND window) {
  ReportGraphics& g = State();
  if (g.made) return;
  const LOGFONT& base = Browser().font;
  g.normal = MakeFont(base, 400, 0);
  g.bold = MakeFont(base, 700, 0);
  g.link = MakeFont(base, 400, 1);
  g.fixed = MakeFixedFont(base, g.fixedFace);

  g.findMark = LoadPicture(kBmpFindMark);
  g.plusBox = LoadPicture(kBmpPlusBox);
  g.minusBox = LoadPicture(kBmpMinusBox);
  g.checkered = LoadPicture(kBmpCheckered);
  g.grayCheckered = LoadPicture(kBmpGrayCheckered);
  // A picture that did not load leaves its brush null, so users of the brush must allow for that.
  if (g.checkered != nullptr) g.checkeredBrush = CreatePatternBrush(g.checkered);
  if (g.grayCheckered != nullptr) g.grayCheckeredBrush = CreatePatternBrush(g.grayCheckered);
  g.findMarkSize = SIZE{0, 0};
  if (g.findMark != nullptr) {
    BITMAP info{};
    if (GetObject(g.findMark, sizeof info, &info) != 0)
      g.findMarkSize = SIZE{info.bmWidth, info.bmHeight};
  }

  // The metrics of the normal font on the window's context; the context's
  // own font goes back afterwards.
  HDC dc = window != nullptr ? ::GetDC(window) : ResultGrid().measureContext();
  if (dc != nullptr) {
    // Without a normal font the metrics are those of whatever font the context already holds.
    HGDIOBJ previous = g.normal != nullptr ? SelectObject(dc, g.normal) : nullptr;
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    if (previous != nullptr) SelectObject(dc, previous);
    // Integer division rounds down: an average width of 7 gives a gap of 3, and an arrow 10 wide
    // then makes a find-mark column of 16.
    g.gap = tm.tmAveCharWidth / 2;
    g.defaultLineHeight = tm.tmHeight - tm.tmInternalLeading;
    if (window != nullptr) {
      ::ReleaseDC(window, dc);
    } else {
      ResultGrid().releaseContext(dc);
    }
  }
  // With the small box at its default 12 the floor is 14, so a line height of 13 gives 14 and one
  // of 17 stays 17.
  g.minRowHeight = std::max(g.defaultLineHeight, g.smallBoxHeight + 2);

  LoadIcons();
  g.editCursor = ::LoadCursor(BrowserModule(), MAKEINTRESOURCE(kCurEdit));
  g.handCursor = ::LoadCursor(BrowserModule(), MAKEINTRESOURCE(kCurHand));
  g.caption = LoadBrowserString(kStrCaption);
  g.made = true;
}

void FreeReportGraphics() {
  ReportGraphics& g = State();
  DeleteHandle(g.normal);
  DeleteHandle(g.bold);
  DeleteHandle(g.link);
  DeleteHandle(g.fixed);
  DeleteHandle(g.checkeredBrush);
  DeleteHandle(g.grayCheckeredBrush);
  DeleteHandle(g.findMark);
  DeleteHandle(g.plusBox);
  DeleteHandle(g.minusBox);
  DeleteHandle(g.checkered);
  DeleteHandle(g.grayCheckered);
  FreeIcons();
  // This also clears made, which reopens InitReportGraphics. The cursors are simply forgotten,
  // since LoadCursor returns shared ones that must not be destroyed.
  g = ReportGraphics();
}

}  // namespace pm::reportnav::report
