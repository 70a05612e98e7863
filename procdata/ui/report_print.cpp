/*
 * Prints the report text held in ghp_printbase and, earlier, wraps text to the printer's line
 * width while the report is being built. PrintString splits the buffer into a header, repeated on
 * the pages, and a body, then drives PrintPage through a Job that remembers the next body offset.
 * Contexts come from PrinterContextFor, which stores the QPrinter behind each one, or from a job
 * lent through LendReportJob. Cancelling works through g_bUserAbort, which the cancel dialog sets
 * and the page loops test.
 */
#include "procdata/ui/report_print.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "platform/core/winpath.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_gdi.h"
#include "platform/qt/qt_window.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/text_output.h"
#include "procdata/core/warning_message.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace {

// Includes the terminator, so CopyName keeps at most 31 characters of a name.
constexpr int kProfileNameSize = 32;
// GetPrintProfile hands out pointers to these three buffers, so its next successful call
// overwrites what an earlier caller still points at.
char g_prdevice[kProfileNameSize];
char g_prdriver[kProfileNameSize];
char g_prport[kProfileNameSize];

// Printers behind the contexts made here: a printer context needs its
// printer for as long as it lives. Entries of deleted contexts are dropped
// on the next use.
std::map<HDC, std::unique_ptr<QPrinter>>& Printers() {
  static std::map<HDC, std::unique_ptr<QPrinter>> printers;
  return printers;
}
void DropDeadPrinters() {
  auto& p = Printers();
  for (auto it = p.begin(); it != p.end();) {
    // GetObjectType answers 0 for a handle that no longer names an object. The iterator has to
    // come from erase, since the erased one is invalid.
    if (GetObjectType(it->first) == 0)
      it = p.erase(it);
    else
      ++it;
  }
}

std::function<void(int)> g_pageObserver;
// Borrowed, not owned: PrintString restores its drawing state and leaves deleting it to the
// lender.
HDC g_lentJob = nullptr;
// The dialog deletes itself on closing; QPointer then turns null instead of dangling.
QPointer<QDialog> g_cancelDialog;

// The three names of a printer-name block, checked against the block's size.
bool ReadDevNames(HGLOBAL block, std::string& driver, std::string& device, std::string& port) {
  const auto* dn = static_cast<const DEVNAMES*>(block);
  if (!dn) return false;
  const WORD offsets[3] = {dn->wDriverOffset, dn->wDeviceOffset, dn->wOutputOffset};
  std::string* out[3] = {&driver, &device, &port};
  const char* base = reinterpret_cast<const char*>(dn);
  for (int i = 0; i < 3; ++i) {
    // Offsets count from the start of the block. One that points into the offset fields or past
    // the block fails the whole read, though names read before it are already stored.
    if (offsets[i] < offsetof(DEVNAMES, names) || offsets[i] >= sizeof(DEVNAMES)) return false;
    // The search for the terminator stops at the block's end, so an unterminated name is cut
    // there.
    const size_t room = sizeof(DEVNAMES) - offsets[i];
    *out[i] = std::string(base + offsets[i], strnlen(base + offsets[i], room));
  }
  return true;
}

// Decides whether output goes to a PDF file: an absolute path does, and so does a name ending in
// .pdf in either case. "out.PDF" counts; ".pdf" alone does not, as it has no more than four
// characters.
bool PortIsFile(const std::string& port) {
  if (port.empty()) return false;
  if (port[0] == '/') return true;
  if (port.size() <= 4) return false;
  std::string ext = port.substr(port.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pdf";
}

void CopyName(char* buffer, const std::string& s) {
  // strncpy writes no terminator when the source fills the space, hence the explicit one in the
  // last byte.
  std::strncpy(buffer, s.c_str(), kProfileNameSize - 1);
  buffer[kProfileNameSize - 1] = '\0';
}

// Letters and digits of code page 1252.
bool IsAlnum(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // From 0xC0 upwards the code page holds letters, except for the multiplication sign 0xD7 and the
  // division sign 0xF7.
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  return c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E ||
         c == 0x9F;
}

// The report font and a mapping on which one logical unit is about one
// screen pixel.
void PrepareContext(HDC dc) {
  // Used when there is no model, when its report font index is out of range or when that entry has
  // no font.
  HGDIOBJ font = GetStockObject(SYSTEM_FONT);
  if (gp_cm && gp_cm->fonts && gp_cm->rpt_fnt >= 0 && gp_cm->rpt_fnt < gp_cm->nfonts &&
      gp_cm->fonts[gp_cm->rpt_fnt].font)
    font = gp_cm->fonts[gp_cm->rpt_fnt].font;
  SelectObject(dc, font);
  // Without a frame window the mapping stays as it is, which is why WidthKey records whether one
  // exists.
  if (!_hWndFrame || !IsWindow(_hWndFrame)) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const int sx = static_cast<int>(screen->logicalDotsPerInchX());
  const int sy = static_cast<int>(screen->logicalDotsPerInchY());
  const int px = GetDeviceCaps(dc, LOGPIXELSX);
  const int py = GetDeviceCaps(dc, LOGPIXELSY);
  if (sx == 0 || sy == 0) return;
  // With a 96 dpi screen and a 600 dpi printer this gives 600 * (6.25 + 0.5) = 4050, so 600
  // logical units cover 4050 dots, 6.75 dots to a unit.
  const int vx = static_cast<int>(px * (static_cast<double>(px) / sx + 0.5));
  const int vy = static_cast<int>(py * (static_cast<double>(py) / sy + 0.5));
  if (vx > 0 && vy > 0) {
    // The extents take effect only in a mapping mode that allows scaling, so the mode is set
    // first.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, px, py, nullptr);
    SetViewportExtEx(dc, vx, vy, nullptr);
  }
}

// The printable size in logical units. It depends on the mapping, so PrepareContext has to run
// before it: 4800 dots at 6.75 dots a unit come to about 711.
SIZE PageSizeLogical(HDC dc) {
  POINT p{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
  DPtoLP(dc, &p, 1);
  return SIZE{p.x, p.y};
}

// Lines of a text: its line feeds, plus one when it does not end with one.
DWORD CountLines(const char* text) {
  if (!text || !*text) return 0;
  DWORD n = 0;
  const char* last = text;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') ++n;
    last = p;
  }
  // "a\nb" has one line feed and counts as 2 lines; "a\nb\n" has two and also counts as 2.
  return *last == '\n' ? n : n + 1;
}

// A line with its tabs expanded from the tab origin `origin`. Without tab
// stops tabs stand every 8 average characters; with one, every that many;
// with several, at the next stop right of the text (a blank's width past
// the last).
struct TabbedLine {
  const char* text;
  int length;
};
int TabbedWidthOrDraw(HDC dc, int x, int y, const TabbedLine& line, int tabCount, const int* tabs,
                      int origin, int aveWidth, bool draw) {
  int pos = x;
  int start = 0;
  // Measures the run between two tabs, draws it where the pen stands and moves the pen past it.
  // Empty runs, as between adjacent tabs, are skipped.
  auto flush = [&](int end) {
    if (end > start) {
      SIZE sz{};
      GetTextExtentPoint32(dc, line.text + start, end - start, &sz);
      if (draw) TextOut(dc, pos, y, line.text + start, end - start);
      pos += sz.cx;
    }
  };
  // The loop goes one step past the last character so that the run after the final tab is flushed
  // too.
  for (int i = 0; i <= line.length; ++i) {
    if (i < line.length && line.text[i] != '\t') continue;
    flush(i);
    start = i + 1;
    if (i == line.length) break;
    const int rel = pos - origin;
    int next;
    if (tabCount <= 0 || !tabs) {
      const int step = std::max(1, 8 * aveWidth);
      // Rounds up to the next multiple, strictly to the right: with a step of 40, a position of 85
      // goes to 120, and one of exactly 80 also goes to 120.
      next = (rel / step + 1) * step;
    } else if (tabCount == 1) {
      const int step = std::max(1, tabs[0]);
      next = (rel / step + 1) * step;
    } else {
      next = -1;
      for (int k = 0; k < tabCount; ++k) {
        if (tabs[k] > rel) {
          next = tabs[k];
          break;
        }
      }
      if (next < 0) next = rel + std::max(1, aveWidth);
    }
    // Stops are measured from the origin, not from the end of the text before the tab.
    pos = origin + next;
  }
  return pos - x;
}

// One job's state between its pages.
struct Job {
  HDC dc;
  const char* buffer;
  DWORD headerLines;
  // Counts header and body lines together; PrintPage takes the header off again to get the body's
  // share.
  DWORD linesPerPage;
  int tabCount;
  // Already scaled to logical units by PrintString.
  int* tabs;
  bool interactive;
  int page = 0;
  long bodyPos = -1;  // offset of the next body line, -1 when none is left
  // Set when a page could not be started, so that PrintString leaves its loop without ending that
  // page.
  bool failed = false;
};

// Lines [from, from + count) of the text at `start` (header or body),
// printed from line number `lineNo`; answers the offset after the last one
// printed (or -1 at the text's end) and widens `widest`.
long PrintLines(const Job& job, long start, DWORD count, int left, int top, int lineHeight,
                int aveWidth, int& lineNo, int& widest) {
  long pos = start;
  for (DWORD k = 0; k < count && pos >= 0; ++k) {
    const char* line = job.buffer + pos;
    const char* end = std::strchr(line, '\n');
    int len = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
    // The carriage return of a CR LF pair is left out of the drawn text.
    const int shown = (len > 0 && line[len - 1] == '\r') ? len - 1 : len;
    // lineNo carries on from the header call to the body call, which puts the body directly below
    // the header.
    const int y = lineHeight * lineNo + top;
    const int w = TabbedWidthOrDraw(job.dc, left, y, {line, shown}, job.tabCount, job.tabs, left,
                                    aveWidth, true);
    widest = std::max(widest, w);
    ++lineNo;
    // A line feed at the very end closes the last line and does not open an empty one.
    if (!end || end[1] == '\0')
      pos = -1;
    else
      pos = static_cast<long>(end + 1 - job.buffer);
  }
  return pos;
}

std::string FooterText(int labelStart, int left, int aveWidth) {
  if (!gp_cm) return " ";
  std::string name = gp_cm->name ? gp_cm->name : "";
  if (name.size() > 70) name.resize(70);
  // The gap before the page label in average characters, less nine. With the label at 700, the
  // margin at 40 and characters 7 wide, that is 94 - 9 = 85, so the limit of 70 above decides.
  int room = (aveWidth > 0 ? (labelStart - left) / aveWidth : 0) - 9;
  room = std::clamp(room, 0, 190);
  if (name.size() > static_cast<size_t>(room)) name.resize(static_cast<size_t>(room));
  return name + LoadMsgStr(gp_cm->timeframe ? kStrTOBE : kStrAS);
}

void TextAt(HDC dc, int x, int y, const std::string& s) {
  TextOut(dc, x, y, s.c_str(), static_cast<int>(s.size()));
}

bool StartNextPage(Job& job) {
  if (StartPage(job.dc) <= 0) {
    WarnMessage(kStrCouldntPrintPage);
    job.failed = true;
    return false;
  }
  return true;
}

// Prints one numbered page: header, the next share of the body, footer. The caller has started the
// sheet and ends it; for lines too wide for the paper this method ends it itself and starts
// further sheets, leaving the last one open for the caller.
void PrintPage(Job& job) {
  if (job.page == 0) {
    job.page = 1;
    // The body starts at g_prbody, the offset just after the header.
    job.bodyPos = g_prbody > 0 ? static_cast<long>(g_prbody) : 0;
  } else {
    ++job.page;
  }
  if (job.bodyPos < 0) return;
  // Font and mapping are set up again for each sheet, and before measuring, because the metrics
  // and page size below depend on both.
  PrepareContext(job.dc);
  TEXTMETRIC tm{};
  GetTextMetrics(job.dc, &tm);
  const int lh = tm.tmHeight + tm.tmExternalLeading;
  const int ave = std::max<int>(1, tm.tmAveCharWidth);
  const SIZE page = PageSizeLogical(job.dc);
  const int left = 2 * lh;
  const int top = 2 * lh;
  const char* sample = LoadMsgStr(kStrPage8888888888);
  SIZE sampleSize{};
  GetTextExtentPoint32(job.dc, sample, static_cast<int>(std::strlen(sample)), &sampleSize);
  // Leaves room at the right edge for a label as wide as the sample text.
  const int labelX = page.cx - sampleSize.cx;
  const std::string footer = FooterText(labelX, left, ave);
  // With 50 lines a page, text fills slots 0 to 49, slot 50 stays blank and the footer stands in
  // slot 51.
  const int footerY = lh * static_cast<int>(job.linesPerPage + 1) + top;

  // Kept apart from job.bodyPos, because continuation sheets print the same lines again, only
  // shifted to the left.
  const long bodyStart = job.bodyPos;
  auto printSheet = [&](int margin) {
    int lineNo = 0;
    int widest = 0;
    if (job.headerLines > 0)
      PrintLines(job, 0, job.headerLines, margin, top, lh, ave, lineNo, widest);
    const long next = PrintLines(job, bodyStart, job.linesPerPage - job.headerLines, margin, top,
                                 lh, ave, lineNo, widest);
    return std::pair<long, int>(next, widest);
  };
  const auto [next, widest] = printSheet(left);
  job.bodyPos = next;

  if (widest > page.cx - 2 * lh) {
    TextAt(job.dc, left, footerY, footer);
    TextAt(job.dc, labelX, footerY, LoadMsgStr2d(kStrPage, job.page, 1));
    // Extra sheets for wide lines. With a page 700 wide, a line height of 20 and a widest line of
    // 1500, (1500 + 40) / 700 gives 2. The condition above guarantees at least one.
    const int sheets = page.cx > 0 ? (widest + 2 * lh) / page.cx : 0;
    int margin = left;
    for (int s = 0; s < sheets; ++s) {
      // Shifts by the page width less one line height, so neighbouring sheets share a strip of
      // text: with the numbers above the margin goes from 40 to -640 and then to -1320.
      margin -= page.cx - lh;
      EndPage(job.dc);
      if (g_bUserAbort || !StartNextPage(job)) return;
      PrepareContext(job.dc);
      printSheet(margin);
      TextAt(job.dc, left, footerY, footer);
      // The page number stays the same while the sheet number counts on from 2.
      TextAt(job.dc, labelX, footerY, LoadMsgStr2d(kStrPage, job.page, s + 2));
    }
  } else {
    TextAt(job.dc, left, footerY, footer);
    TextAt(job.dc, labelX, footerY, LoadMsgStr1d(kStrPage2, job.page));
  }
}

// The modeless cancel dialog ("PrintDlgBox"): document, device and port,
// and Cancel, which stops the job.
QDialog* MakeCancelDialog(HWND parent) {
  auto* d = new QDialog(pm::platform::ui::DialogParent(parent));
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setWindowFlag(Qt::WindowCloseButtonHint, false);  // the close command greyed
  d->setWindowTitle(QString::fromStdString(pm::platform::AppName()));
  auto* layout = new QVBoxLayout(d);
  // The id becomes the label's object name, by which CancelDialogText finds it.
  auto label = [&](const char* text, int id) {
    auto* l = new QLabel(QString::fromUtf8(text), d);
    if (id) l->setObjectName(QString::number(id));
    layout->addWidget(l);
  };
  char* device = nullptr;
  char* driver = nullptr;
  char* port = nullptr;
  const bool names = GetPrintProfile(&device, &driver, &port) != 0;
  label("Now printing:", 0);
  label(names ? pm::cp1252::ToUtf8(LoadMsgStr(kStrArdelReport)).c_str() : "", 811);
  label("on the:", 0);
  label(names ? pm::cp1252::ToUtf8(device).c_str() : "", 812);
  label("on port:", 0);
  label(names ? pm::cp1252::ToUtf8(port).c_str() : "", 813);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), d);
  cancel->setObjectName(QStringLiteral("2"));
  layout->addWidget(cancel);
  QObject::connect(cancel, &QPushButton::clicked, d, [d, parent] {
    g_bUserAbort = 1;
    // The parent is enabled here because PrintString does so only for jobs that were not
    // cancelled.
    if (CWnd* p = CWnd::FromHandle(parent)) p->EnableWindow(TRUE);
    g_cancelDialog = nullptr;
    d->close();
  });
  d->show();
  return d;
}

}  // namespace

// Opens a context on the report printer, ready for measuring or drawing. The caller owns it and
// must call DeleteDC; null means there is no usable printer.
HDC GetPrinterContext() {
  HDC dc = pm::procdata::ui::PrinterContextFor(gh_rdevnames, gh_rdevmode);
  if (dc) PrepareContext(dc);
  return dc;
}

HDC pm::procdata::ui::PrinterContextFor(HGLOBAL devnames, HGLOBAL devmode) {
  std::string driver, device, port;
  if (!ReadDevNames(devnames, driver, device, port)) return nullptr;
  if (!QCoreApplication::instance()) return nullptr;  // printers need the toolkit
  DropDeadPrinters();
  pm::platform::ui::PrinterSettings settings;
  settings.printerName = device;
  if (const auto* dm = static_cast<const PMDEVMODE*>(devmode)) {
    settings.landscape = dm->dmOrientation == 2;
    // The paper size counts only when both measures are given; otherwise the settings keep their
    // default.
    if (dm->dmPaperWidthMm > 0 && dm->dmPaperHeightMm > 0) {
      settings.paperWidthMm = dm->dmPaperWidthMm;
      settings.paperHeightMm = dm->dmPaperHeightMm;
    }
    settings.copies = std::max<int>(1, dm->dmCopies);
  }
  std::unique_ptr<QPrinter> printer = pm::platform::ui::MakePrinter(settings);
  // A file port turns the job into a PDF, so no installed printer has to stand behind it and the
  // validity check is skipped.
  if (PortIsFile(port)) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pm::platform::ResolvePathToWrite(port)));
  } else if (!printer->isValid()) {
    return nullptr;
  }
  HDC dc = pm::platform::ui::CreatePrinterDC(printer.get());
  if (!dc) return nullptr;
  // The map takes over the printer, which must outlive this call. If no context was made, the
  // printer goes away with the return above.
  Printers()[dc] = std::move(printer);
  return dc;
}

int GetPrintProfile(char** device, char** driver, char** port) {
  std::string dr, de, po;
  // During printing proper the names come from gh_devnames, otherwise from the report printer's
  // block. On failure 0 is answered and the caller's pointers stay untouched.
  if (!ReadDevNames(g_printing ? gh_devnames : gh_rdevnames, dr, de, po)) return 0;
  CopyName(g_prdevice, de);
  CopyName(g_prdriver, dr);
  CopyName(g_prport, po);
  if (device) *device = g_prdevice;
  if (driver) *driver = g_prdriver;
  if (port) *port = g_prport;
  return 1;
}

namespace {
// The line width for one printer, its settings, report font and mapping:
// PrintWrapString asks for every text it wraps, and making a printer context
// each time would cost more than the wrapping.
struct WidthKey {
  // Raw copies of both blocks: a change in a single byte makes the key differ and the width be
  // measured again.
  std::string names;
  std::string settings;
  HGDIOBJ font = nullptr;
  bool mapped = false;
  bool operator==(const WidthKey&) const = default;
};
WidthKey CurrentWidthKey() {
  WidthKey k;
  if (gh_rdevnames) k.names.assign(static_cast<const char*>(gh_rdevnames), sizeof(DEVNAMES));
  if (gh_rdevmode) k.settings.assign(static_cast<const char*>(gh_rdevmode), sizeof(PMDEVMODE));
  if (gp_cm && gp_cm->fonts && gp_cm->rpt_fnt >= 0 && gp_cm->rpt_fnt < gp_cm->nfonts)
    k.font = gp_cm->fonts[gp_cm->rpt_fnt].font;
  k.mapped = _hWndFrame && IsWindow(_hWndFrame);
  return k;
}
// Holds one entry only; measuring for another key replaces it.
std::optional<std::pair<WidthKey, int>> g_widthCache;
}  // namespace

// Characters that fit on a printed line between margins of two line heights together. A page 711
// wide with a line height of 20 and characters 7 wide gives (711 - 40) / 7 = 95.
int get_rpt_prn_line_wdt() {
  const WidthKey key = CurrentWidthKey();
  if (g_widthCache && g_widthCache->first == key) return g_widthCache->second;
  HDC dc = GetPrinterContext();
  // The fallback is not cached, so a printer chosen later is measured on the next call.
  if (!dc) return 80;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const SIZE page = PageSizeLogical(dc);
  int w = 80;
  if (tm.tmAveCharWidth > 0)
    w = (page.cx - 2 * (tm.tmHeight + tm.tmExternalLeading)) / tm.tmAveCharWidth;
  DeleteDC(dc);
  // A page narrower than its margins gives 0, which PrintWrapString takes as a request not to
  // wrap.
  w = std::max(w, 0);
  g_widthCache.emplace(key, w);
  return w;
}

void PrintWrapString(const char* input, int indent) {
  const int w = get_rpt_prn_line_wdt();
  const std::string text = input ? input : "";
  if (w <= 0) {
    pr_append(text.c_str());
    return;
  }
  size_t pos = 0;
  const size_t n = text.size();
  // Leading breaks are handled apart from the rest: each line feed gives an empty line, and
  // carriage returns are dropped.
  while (pos < n && (text[pos] == '\r' || text[pos] == '\n')) {
    if (text[pos] == '\n') pr_appendCR();
    ++pos;
  }
  int width = w;
  bool reduced = false;
  while (true) {
    size_t i = pos;
    size_t sep = std::string::npos;
    int scanned = 0;
    // Scans at most one line's width and remembers the last character that is neither letter nor
    // digit as the place to break.
    while (scanned < width && i < n && text[i] != '\r') {
      if (!IsAlnum(static_cast<unsigned char>(text[i]))) sep = i;
      ++i;
      ++scanned;
    }
    // The rest fits on the line; it is appended without a line break, so later text can continue
    // there.
    if (i >= n) {
      pr_append(text.substr(pos).c_str());
      return;
    }
    size_t next;
    if (text[i] == '\r') {
      pr_append(text.substr(pos, i - pos).c_str());
      // The run of line breaks: one empty line per carriage return after the first.
      int crs = 0;
      next = i;
      while (next < n && (text[next] == '\r' || text[next] == '\n')) {
        if (text[next] == '\r') ++crs;
        ++next;
      }
      pr_appendCR();
      for (int k = 1; k < crs; ++k) pr_appendCR();
    } else if (sep == std::string::npos || (sep == pos && text[sep] != ' ')) {
      // No place to break (a separator only at the start would make no
      // progress): cut hard after the scanned characters.
      pr_append(text.substr(pos, i - pos).c_str());
      pr_appendCR();
      next = i;
    } else {
      pr_append(text.substr(pos, sep - pos).c_str());
      pr_appendCR();
      // With width 10, "hello world again" scans to "hello worl", breaks at the blank, prints
      // "hello" and goes on at "world". "abc-defghij" with width 8 prints "abc" and then
      // "-defghij".
      next =
          text[sep] == ' ' ? sep + 1 : sep;  // a blank is dropped, punctuation starts the next line
    }
    pos = next;
    if (indent) {
      pr_append("   ");
      // The width shrinks once, for the three blanks that now start each further line: with 10
      // characters the first line has 10 and later ones 7.
      if (!reduced) {
        reduced = true;
        width = std::max(1, width - 3);
      }
    }
    if (pos >= n) return;
  }
}

// Lets waiting events run so that a click on Cancel can set the flag, and then reads the flag.
// Non-zero means the job goes on.
BOOL AbortProc(HDC, int) {
  if (!g_bUserAbort && QCoreApplication::instance()) QCoreApplication::processEvents();
  return !g_bUserAbort;
}

// Answers 1 when the user declines the question or cancels, and 0 otherwise, which includes an
// empty report and a missing printer. The tab stops are given in characters.
int PrintString(int tabCount, int* tabStops, HWND parent, int interactive) {
  if (!ghp_printbase || g_pridx == 0) return 0;
  if (g_prmax && g_pridx >= g_prmax) return 0;
  // A lent job keeps its document, its abort dialog and its context; its
  // drawing state is given back as it was.
  HDC const lent = g_lentJob;
  int lentState = 0;
  if (lent) {
    // SaveDC answers 0 on failure, so release restores the state only for a positive value.
    lentState = SaveDC(lent);
    PrepareContext(lent);
  }
  HDC dc = lent ? lent : GetPrinterContext();
  if (!dc) {
    if (interactive) WarnMessage(kStrUnablePrintYourDiagram);
    return 0;
  }
  auto release = [&] {
    if (!lent) {
      DeleteDC(dc);
    } else if (lentState > 0) {
      RestoreDC(lent, lentState);
    }
  };
  char* buffer = ghp_printbase;
  // The buffer's own length: a header cut by an earlier job holds a
  // terminator before the body.
  const DWORD length = g_pridx;
  // End the header at its last line break; put back when nothing is printed.
  char* cut = nullptr;
  char cutChar = 0;
  // For "H\r\nB" with the body at offset 3 the carriage return at offset 1 becomes the terminator.
  // Without it CountLines would run on from the header into the body.
  if (g_prbody > 0 && g_prbody <= length) {
    if (g_prbody >= 2 && buffer[g_prbody - 2] == '\r')
      cut = buffer + g_prbody - 2;
    else if (buffer[g_prbody - 1] == '\n')
      cut = buffer + g_prbody - 1;
    if (cut) {
      cutChar = *cut;
      *cut = '\0';
    }
  }
  auto putBack = [&] {
    if (cut) *cut = cutChar;
  };
  const DWORD headerLines = (g_prbody > 0 && g_prbody <= length) ? CountLines(buffer) : 0;
  const DWORD bodyLines =
      g_prbody <= length ? CountLines(buffer + (g_prbody > 0 ? g_prbody : 0)) : 0;
  if (bodyLines == 0) {
    putBack();
    release();
    return 0;
  }
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const SIZE page = PageSizeLogical(dc);
  // Scaled in place: after the call the caller's array holds logical units, not characters.
  for (int i = 0; i < tabCount && tabStops; ++i) tabStops[i] *= tm.tmAveCharWidth;
  const int lh = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
  // Body lines a page: if 60 lines fit and the header has 3, this is 60 - 3 - 5 = 52. The lines
  // held back leave space for the margins and the footer.
  long perPage = (page.cy / lh - 3) - static_cast<long>(headerLines + 2);
  // A header taller than the page still leaves one body line, so the division below is valid and
  // each page moves forward.
  perPage = std::max(perPage, 1L);
  // Rounds up: 105 body lines at 52 a page give (105 + 51) / 52 = 3 pages.
  const DWORD pages = static_cast<DWORD>((bodyLines + perPage - 1) / perPage);
  const DWORD linesPerPage = static_cast<DWORD>(perPage) + headerLines;
  if (interactive) {
    const char* ask =
        LoadMsgStrlulud(kStrReportBytesLinesPages, g_pridx, bodyLines, static_cast<int>(pages));
    if (AfxMessageBox(ask, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      putBack();
      release();
      return 1;
    }
  }
  // Only pages are produced here; starting and ending the document is the lender's part.
  // g_bUserAbort is not cleared either, so a flag already set keeps the loop from printing.
  if (lent) {
    Job job{dc, buffer, headerLines, linesPerPage, tabCount, tabStops, interactive != 0};
    for (DWORD p = 0; p < pages && !g_bUserAbort; ++p) {
      if (!StartNextPage(job)) break;
      PrintPage(job);
      if (job.failed) break;
      const int ended = EndPage(dc);
      if (g_pageObserver) g_pageObserver(job.page);
      if (ended <= 0 && interactive && !g_bUserAbort) WarnMessage(kStrCouldntPrintPage);
      AbortProc(dc, 0);
    }
    release();
    return g_bUserAbort ? 1 : 0;
  }
  // Cleared before the cancel dialog appears, because from then on a click may set it.
  g_bUserAbort = 0;
  CWnd* parentWnd = CWnd::FromHandle(parent);
  if (parentWnd) parentWnd->EnableWindow(FALSE);
  g_cancelDialog = MakeCancelDialog(parent);
  // The abort procedure has to be in place before StartDoc.
  SetAbortProc(dc, AbortProc);
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = "Ardel Report";
  if (StartDoc(dc, &di) <= 0) {
    if (interactive) WarnMessage(kStrCouldntStartPrinting);
  } else {
    Job job{dc, buffer, headerLines, linesPerPage, tabCount, tabStops, interactive != 0};
    for (DWORD p = 0; p < pages && !g_bUserAbort; ++p) {
      if (!StartNextPage(job)) break;
      PrintPage(job);
      if (job.failed) break;
      const int ended = EndPage(dc);
      if (g_pageObserver) g_pageObserver(job.page);
      // After a cancel a failing EndPage is expected, so no warning is shown.
      if (g_bUserAbort) break;
      if (ended <= 0 && interactive) WarnMessage(kStrCouldntPrintPage);
      // Keep the cancel button responsive between pages even when the
      // device runs no abort procedure.
      AbortProc(dc, 0);
    }
    if (g_bUserAbort)
      AbortDoc(dc);
    else
      EndDoc(dc);
  }
  // After a cancel the button's handler has already enabled the parent and closed the dialog.
  if (!g_bUserAbort) {
    if (parentWnd) parentWnd->EnableWindow(TRUE);
    if (g_cancelDialog) g_cancelDialog->close();
    g_cancelDialog = nullptr;
  }
  DeleteDC(dc);
  // Runs after DeleteDC, because only a deleted context lets its printer be dropped.
  DropDeadPrinters();
  return g_bUserAbort ? 1 : 0;
}

namespace pm::procdata::ui {

bool ReadPrinterNames(HGLOBAL devnames, std::string& driver, std::string& device,
                      std::string& port) {
  return ReadDevNames(devnames, driver, device, port);
}

HGLOBAL MakeDevNames(const std::string& driver, const std::string& device,
                     const std::string& port) {
  // The three texts and their terminators must fit the names field; otherwise nothing is allocated
  // and null is answered.
  if (driver.size() + device.size() + port.size() + 3 > sizeof(DEVNAMES::names)) return nullptr;
  auto* dn = static_cast<DEVNAMES*>(farzmalloc(sizeof(DEVNAMES)));
  if (!dn) return nullptr;
  size_t at = 0;
  auto put = [&](const std::string& s, WORD& offset) {
    // Offsets count from the start of the block, as ReadDevNames expects. "drv", "dev" and "LPT1:"
    // land at 0, 4 and 8 within names.
    offset = static_cast<WORD>(offsetof(DEVNAMES, names) + at);
    std::memcpy(dn->names + at, s.c_str(), s.size() + 1);
    at += s.size() + 1;
  };
  put(driver, dn->wDriverOffset);
  put(device, dn->wDeviceOffset);
  put(port, dn->wOutputOffset);
  return dn;
}

// Null ends the loan. While a job is lent, PrintString draws on it and shows no cancel dialog of
// its own.
void LendReportJob(HDC job) { g_lentJob = job; }
HDC LentReportJob() { return g_lentJob; }

void ClearReportPrinter() {
  gh_rdevnames = farzfree(gh_rdevnames);
  gh_rdevmode = farzfree(gh_rdevmode);
}

// Replaces the report printer. Both blocks are new copies, so the caller keeps its settings; names
// too long for a block leave no printer set, and GetPrinterContext then answers null.
void SetReportPrinter(const std::string& driver, const std::string& device, const std::string& port,
                      const PMDEVMODE* settings) {
  ClearReportPrinter();
  gh_rdevnames = MakeDevNames(driver, device, port);
  if (settings) {
    auto* dm = static_cast<PMDEVMODE*>(farzmalloc(sizeof(PMDEVMODE)));
    if (dm) *dm = *settings;
    gh_rdevmode = dm;
  }
}

std::string CancelDialogText(int id) {
  if (!g_cancelDialog) return {};
  auto* l = g_cancelDialog->findChild<QLabel*>(QString::number(id));
  return l ? pm::cp1252::FromUtf8(l->text().toStdString()) : std::string();
}

bool PressCancelOfPrintDialog() {
  if (!g_cancelDialog) return false;
  auto* b = g_cancelDialog->findChild<QPushButton*>(QStringLiteral("2"));
  if (!b) return false;
  // click runs the handler before returning, so g_bUserAbort is already set when true is answered.
  b->click();
  return true;
}

void SetPageObserver(std::function<void(int page)> observer) {
  g_pageObserver = std::move(observer);
}

void ResetReportPrinting() {
  ClearReportPrinter();
  g_lentJob = nullptr;
  g_pageObserver = nullptr;
  // Closing this way bypasses the Cancel handler, so the abort flag is not set.
  if (g_cancelDialog) g_cancelDialog->close();
  g_cancelDialog = nullptr;
  // Destroys the printers even if their contexts still exist, so contexts made here must be
  // finished with by now.
  Printers().clear();
  g_widthCache.reset();
}

}  // namespace pm::procdata::ui
