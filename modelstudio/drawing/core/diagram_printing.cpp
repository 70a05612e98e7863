/*
 * Prints a list of diagrams as tiles of printer pages, and draws the current diagram into other
 * device contexts for the picture code. print_diagrams sets up the printer and calls
 * PrintOneDiagram for the list's diagrams; that makes the diagram's workspace current, cuts its
 * area into page-sized tiles and paints a tile through PrintLayers, with DrawTextPage added on
 * text pages. A Job carries the device context, the document state and the outcome from page to
 * page, and a false result from PrintOneDiagram ends the whole job. Workspace, scale, origin and
 * g_printing are globals, so two jobs cannot run at the same time.
 */
#include "modelstudio/drawing/core/diagram_printing.h"

#include <algorithm>
#include <string>

#include "modelstudio/drawing/core/diagram_painting.h"
#include "modelstudio/drawing/core/drawing_calls.h"
#include "modelstudio/drawing/core/drawing_settings.h"
#include "modelstudio/drawing/core/object_colours.h"
#include "modelstudio/drawing/core/output_contexts.h"
#include "modelstudio/drawing/core/text_drawing.h"
#include "platform/core/services.h"
#include "platform/core/winerror.h"
#include "procdata/core/diagram.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/number_texts.h"
#include "procdata/core/warning_message.h"
#include "procdata/geometry/segstore.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::drawing {
namespace {

NoDiagramPrintWindows g_noWindows;
// g_print and g_pages are never null: they start at these built-in hosts and the setters go back
// to them for null, so they are used without a check. The hosts are plain pointers and must
// outlive their use here.
DiagramPrintHost* g_print = &g_noWindows;
NoPrintedPageExtras g_noExtras;
PrintedPagesHost* g_pages = &g_noExtras;

BOOL GoOnUnlessCancelled(HDC, int) { return !g_bUserAbort; }

std::string Str(const char* s) { return s ? s : ""; }
std::string WithoutCRs(const char* s) {
  std::string out;
  for (const char* p = s; p && *p; ++p)
    if (*p != '\r') out += *p;
  return out;
}
// Gives null for an index outside the table; WithoutCRs turns that into an empty text, on which
// PrintDisplayName falls back to the untitled text.
const char* ActivityName(const sModel* m, int actid) {
  if (!m || !m->acts || actid < 0 || actid >= m->actslots) return nullptr;
  return m->acts[actid].name;
}
const sDiagr* Entry(const sModel* m, int index) {
  if (!m || !m->dgrs || index < 0 || index >= m->dgrslots) return nullptr;
  return &m->dgrs[index];
}

constexpr const char* kNoAbortProc = "Could not set the Abort Procedure.";
constexpr const char* kNoDocument = "Could not start a document.";
constexpr const char* kNoPageEnd = "Could not end a page.";

bool Cancelled(DWORD code) { return code == 1223 || code == 63; }

// A copy of a font of the model's table, 5/3 as high; null when the index
// is outside the table.
HFONT TextPageFont(const sModel* m, int index) {
  if (!m || !m->fonts || index < 0 || index >= m->nfonts) return nullptr;
  LOGFONT lf = m->fonts[index].logfont;
  // Makes up for the 3/5 scale that print_diagrams gives text pages, so the text keeps its size on
  // paper: a height of 12 becomes 20, and 20 at 3/5 is 12 again. The caller owns the new font.
  lf.lfHeight = lf.lfHeight * 5 / 3;
  return CreateFontIndirect(&lf);
}

// The state one job carries between its pages.
struct Job {
  HDC dc = nullptr;
  // How pages are grouped into documents: 0 is one document for the whole job, 1 one for each pass
  // of PrintOneDiagram's outer loop, 2 one for each page. Mode 3 gets no text pages.
  int mode = 0;
  int layer = 0;
  bool page_open = false;
  bool doc_open = false;
  bool failed = false;
  bool cancelled = false;
  // Set when a page could not be ended; in mode 0 the document is then aborted at the end of the
  // job instead of being ended.
  bool last_end_failed = false;
  HWND dialog = nullptr;
  HFONT title_font = nullptr;
  HFONT text_font = nullptr;

  void DeleteFonts() {
    if (title_font) DeleteObject(title_font);
    if (text_font) DeleteObject(text_font);
    title_font = text_font = nullptr;
  }
  // Starts a document; a cancel by the user says nothing.
  bool StartDocument(const char* failure) {
    DOCINFO di{};
    di.cbSize = 20;
    di.lpszDocName = "Diagrams";
    // Cleared so that the code read after a failure belongs to StartDoc and is not left over from
    // an earlier call.
    SetLastError(0);
    if (StartDoc(dc, &di) > 0) {
      doc_open = true;
      return true;
    }
    const DWORD code = GetLastError();
    AbortDoc(dc);
    if (!Cancelled(code)) pm::platform::WarningBox(failure);
    // A cancel counts as a failure too: only the message is left out, and the job still stops.
    failed = true;
    return false;
  }
  void EndDocument() {
    // Makes the call harmless when no document is open, as after the abort procedure has ended it.
    if (!doc_open) return;
    EndDoc(dc);
    doc_open = false;
  }
};

// The text page's left column, then two columns of the diagram's width.
void DrawTextPage(Job& job, sModel* m, int e, int t, char*& rest, long x0_, long y1_, long W_,
                  long H_, DrawAt* at) {
  // Page coordinates fit the rectangle's fields.
  const LONG x0 = static_cast<LONG>(x0_), y1 = static_cast<LONG>(y1_), W = static_cast<LONG>(W_),
             H = static_cast<LONG>(H_);
  std::string title = TextPageTitle(m, e, t);
  // The left column has negative x because it stands beside the diagram, whose left edge is 0:
  // with W = 600, x0 is 400 and the column runs from -390 to -10.
  RECT r{10 - x0, 15, -10, y1 - 15};
  pm::drawing::lay_text(job.dc, job.title_font, title.data(), static_cast<int>(title.size()), &r, 0,
                        5, at);
  // lay_text updates the rectangle, so the text column can start right where the title ends.
  const LONG title_bottom = r.bottom;
  if (!rest || !*rest) return;
  RECT col{10 - x0, title_bottom, -10, y1 - 15};
  // The result is the text that did not fit; it flows on into the next column, and whatever
  // remains after the last one goes back to the caller through rest.
  rest = pm::drawing::lay_text(job.dc, job.text_font, rest, -1, &col, 0, 0x85, at);
  if (!rest || !*rest) return;
  // Page 1 shows a diagram at the top, so its two right-hand columns start below it; later pages
  // have no diagram and use the full height.
  const LONG top = t == 1 ? H + 74 : 15;
  RECT left{0, top, W / 2 - 10, y1 - 15};
  rest = pm::drawing::lay_text(job.dc, job.text_font, rest, -1, &left, 0, 0x85, at);
  if (!rest || !*rest) return;
  RECT right{W / 2 + 10, top, W - 10, y1 - 15};
  rest = pm::drawing::lay_text(job.dc, job.text_font, rest, -1, &right, 0, 0x85, at);
}

void PrintLayers(Job& job, const sDiagr& d, int t, PrintAt* at) {
  const auto& l = CurrentDiagramLayers();
  const sPage* page = g_cww->page;
  HDC dc = job.dc;
  SetBkMode(dc, TRANSPARENT);
  if (d.kind == kDiagNodeTree) {
    l.paint_node_tree(job.layer, at);
    if (page->notesused) l.paint_text_blocks(dc, at);
    return;
  }
  // With any other t nothing is painted here and the page holds text alone. The order of the calls
  // is the stacking order, so text blocks come out on top of boxes and segments.
  if (t == 0 || t == 1) {
    if (t == 0) l.paint_lane_bands(at);
    l.draw_frame(dc, job.layer, at);
    if (page->nnets) l.paint_net_labels(dc, job.layer, at);
    l.paint_boxes(dc, job.layer, at);
    if (page->nhsegs) l.draw_hsegs_in_band(dc, at);
    if (page->nvsegs) l.draw_vsegs_in_band(dc, at);
    if (page->notesused) l.paint_text_blocks(dc, at);
  }
}

// One diagram (or one text page series) tiled over pages. False ends the job.
bool PrintOneDiagram(Job& job, PrintAt& at, sModel* m, int idx, int e, int& t) {
  sDiagr* d = m->dgrs && idx >= 0 && idx < m->dgrslots ? &m->dgrs[idx] : nullptr;
  // A diagram without a workspace or page is passed over; true lets the job go on with the next
  // one.
  if (!d || !d->ww || !d->ww->page) return true;
  gp_cww = d->ww;
  activate_cww();
  if (d->kind == kDiagNodeTree) layout_node_tree(g_cww);
  if (!g_cww || !g_cww->page) return true;
  sPage* page = g_cww->page;
  long x0 = page->skoffx, y0 = page->skoffy, x1 = page->skwdt, y1 = page->skhgt;
  const long W = page->aawdt, H = page->aahgt;
  int sheet_code = page->idefkit, frame_code = page->ideftitle;
  const sDiagr* textsrc = Entry(m, e);
  char* rest = nullptr;
  if (d->kind != kDiagNodeTree && t != 0) {
    // Widens the area to 5/3 of the diagram, the extra width going to the left column. With W =
    // 600 and H = 536 it runs from -400 to 600 across and is (536 + 64) * 5 / 3 = 1000 high.
    // Printed at 3/5 of the scale, it is as wide on paper as the diagram alone.
    x0 = W * 2 / 3;
    x1 = W + x0;
    y0 = 0;
    sheet_code = 0;
    frame_code = 1;
    y1 = (H + 64) * 5 / 3;
    job.DeleteFonts();
    job.title_font = TextPageFont(m, page->dgrn_fnt);
    job.text_font = TextPageFont(m, page->dgrt_fnt);
    // The text comes from diagram e, while the picture comes from idx, which can be e's parent.
    rest = textsrc ? textsrc->text : nullptr;
  }
  const long horz = GetDeviceCaps(job.dc, HORZRES), vert = GetDeviceCaps(job.dc, VERTRES);
  const long lpx = GetDeviceCaps(job.dc, LOGPIXELSX), lpy = GetDeviceCaps(job.dc, LOGPIXELSY);
  const pm::drawing::DrawingSettings* settings = pm::drawing::CurrentDrawingSettings();
  while (true) {
    const long dx = PrintDotsPer100(g_prscl, lpx), dy = PrintDotsPer100(g_prscl, lpy);
    long R, B;
    // Text pages take the second branch, because print_diagrams switches the sheet setting on for
    // them; their left column needs the negative origin set there.
    if (!(settings && settings->GetPrintSheet())) {
      g_prx = 0;
      g_pry = sheet_code == 1 ? -90 : sheet_code == 2 ? -24 : 0;
      R = W + 5;
      B = frame_code == 1 ? H + 64 : frame_code == 2 ? H + 22 : H;
    } else {
      int px = static_cast<int>(-x0), py = static_cast<int>(-y0);
      snapgridinc(&px, &py);
      g_prx = px;
      g_pry = py;
      R = x1 - x0 + 5;
      B = y1 - y0 + 5;
    }
    // The size of one paper page in model units: 4800 dots at 600 dots per 100 units hold 800
    // units. At least 1, or the tile loops would not advance.
    const long PW = std::max(1L, horz * 100 / dx), PH = std::max(1L, vert * 100 / dy);
    g_print->setAbortItem(job.dialog, 811, PrintDisplayName(m, idx).c_str());
    long sx = g_prx, sy = g_pry;
    // Centres an area smaller than the page by moving the origin back by half the spare room: 600
    // units on a page of 800 start at -100, and the next tile would begin at 700, past the edge,
    // so one page is printed.
    if (R - sx < PW) sx += ((R - sx) - PW) / 2;
    if (B - sy < PH) sy += ((B - sy) - PH) / 2;
    if (job.mode == 1 && !job.StartDocument(kNoDocument)) return false;
    // Every tile of a text page starts at the same place of the text.
    char* const page_text = rest;
    for (long y = sy; y < B; y += PH) {
      for (long x = sx; x < R; x += PW) {
        if (job.mode == 2 && !job.StartDocument(kNoDocument)) return false;
        if (job.page_open) {
          job.page_open = false;
          if (EndPage(job.dc) <= 0) {
            job.last_end_failed = true;
            pm::platform::WarningBox(kNoPageEnd);
            job.failed = true;
            return false;
          }
        }
        if (StartPage(job.dc) <= 0) {
          WarnMessage(kStrCouldntStartPrinting);
          clear_cww();
          job.failed = true;
          return false;
        }
        job.page_open = true;
        // The mapping must be set before DPtoLP, which turns the corners of the paper into the
        // model area this tile shows.
        at.SetPrintArea(m, dx, x, y, PW, PH, g_prscl);
        POINT corners[2] = {{0, 0}, {static_cast<LONG>(horz), static_cast<LONG>(vert)}};
        at.DPtoLP(corners, 2);
        _sCww* ww = g_cww;
        ww->visleft = corners[0].x;
        ww->vistop = corners[0].y;
        ww->visright = std::min<long>(corners[1].x, R);
        ww->visbottom = std::min<long>(corners[1].y, B);
        // Rows and columns are cells of 5 units, taken with 3 cells to spare on each side: a top
        // of 100 gives row 17 and a bottom of 700 gives row 143.
        ww->firstrow = ww->vistop / 5 - 3;
        ww->lastrow = ww->visbottom / 5 + 3;
        ww->firstcol = ww->visleft / 5 - 3;
        ww->lastcol = ww->visright / 5 + 3;
        if (d->kind != kDiagNodeTree) {
          // The spare cells can reach past the page's grid, so the range is cut to 0 up to the
          // last cell.
          const auto clamp = [](int& v, int cells) { v = std::min(std::max(v, 0), cells - 1); };
          clamp(ww->firstrow, page->ycells);
          clamp(ww->lastrow, page->ycells);
          clamp(ww->firstcol, page->xcells);
          clamp(ww->lastcol, page->xcells);
        }
        // The tile draws inside its printable area only: drawing on into
        // the paper's margins would print a second, differently cut copy
        // of what the next tile shows.
        const int clipped = SaveDC(job.dc);
        if (HRGN tile = CreateRectRgn(0, 0, static_cast<int>(horz), static_cast<int>(vert))) {
          // The device context keeps its own copy of the region, so the handle can be deleted at
          // once.
          SelectClipRgn(job.dc, tile);
          DeleteObject(tile);
        }
        PrintLayers(job, *d, t, &at);
        if (t != 0 && d->kind != kDiagNodeTree) {
          rest = page_text;
          DrawTextPage(job, m, e, t, rest, x0, y1, W, H, &at);
        }
        // Lifts the clipping and puts back the objects selected before the tile, so that the next
        // tile starts from the same state.
        if (clipped > 0) RestoreDC(job.dc, clipped);
        SelectObject(job.dc, GetStockObject(BLACK_PEN));
        job.page_open = false;
        const int ended = EndPage(job.dc);
        if (ended == SP_APPABORT) job.doc_open = false;  // the abort procedure ended the job
        // A page that fails to end is reported, but the remaining tiles are still tried; after a
        // cancel there is no message.
        if (ended <= 0 && !g_bUserAbort) {
          job.last_end_failed = true;
          WarnMessage(kStrCouldntPrintPage);
        }
        if (job.mode == 2) job.EndDocument();
        if (g_bUserAbort) {
          job.cancelled = true;
          clear_cww();
          return false;
        }
      }
    }
    if (job.mode == 1) job.EndDocument();
    // rest now holds what the last tile left over. Any remaining text needs another page, which is
    // laid out as a full set of tiles again.
    if (t == 0 || !rest || !*rest) break;
    // Both kinds of first page, 1 with a diagram and -1 without, are followed by 2, 3 and so on.
    t = t == -1 ? 2 : t + 1;
  }
  return true;
}

}  // namespace

ABORTPROC NoDiagramPrintWindows::abortProc() { return &GoOnUnlessCancelled; }

void SetDiagramPrintHost(DiagramPrintHost* host) { g_print = host ? host : &g_noWindows; }
DiagramPrintHost& CurrentDiagramPrintHost() { return *g_print; }
void SetPrintedPagesHost(PrintedPagesHost* host) { g_pages = host ? host : &g_noExtras; }
PrintedPagesHost& CurrentPrintedPagesHost() { return *g_pages; }
void layout_node_tree(_sCww* ww) { g_pages->layoutNodeTree(ww); }

long PrintDotsPer100(long scale, long dots_per_inch) {
  // Scale 60 at 600 dots per inch gives 360; scale 1 at 72 would give 0 and is raised to 1.
  return std::max(1L, scale * dots_per_inch / 100);
}

std::string PrintDisplayName(sModel* m, int index) {
  const sDiagr* d = Entry(m, index);
  if (!d) return {};
  std::string name;
  if ((d->kind == kDiagContext || d->kind == kDiagDecomposition) && d->sub == 0) {
    // These diagrams go by the name of their activity; the others go by their own title, and a
    // node tree without one takes its activity's name.
    name = WithoutCRs(d->actid >= 0 ? ActivityName(m, d->actid) : d->title);
  } else {
    name = WithoutCRs(d->title);
    if (name.empty() && d->kind == kDiagNodeTree) name = WithoutCRs(ActivityName(m, d->actid));
  }
  if (name.empty()) {
    char* u = LoadMsgStr1d(kStrUntitled, index);
    name = Str(u);
  }
  if (d->kind == kDiagContext) name += Str(LoadMsgStr(kStrContext));
  if (d->kind == kDiagNodeTree) name += Str(LoadMsgStr(kStrNodeTree));
  return name;
}

std::string TextPageTitle(sModel* m, int index, int t) {
  const sDiagr* d = Entry(m, index);
  if (!d) return {};
  std::string title;
  // The number is built from the model's settings unless the diagram has a sub value and a number
  // text of its own, which is used as it stands. The built text is on the library heap and is
  // freed here.
  if (d->sub == 0 || !d->dgrno) {
    char* no = d->meth == kMethIdef3
                   ? mk_idef3_diagrno(m, index)
                   : mk_actno(0, 1, m->diaprefixflg, m->dianumconv + 1, 1, m->actprefix, d->dgrno);
    title = Str(no);
    farzfree(no);
  } else {
    title = d->dgrno;
  }
  // For a number text "A1" the first page reads "A1T  " and the second "A1T2  ", each followed by
  // the name.
  title += (t == 1 || t == -1) ? std::string("T  ") : "T" + std::to_string(t) + "  ";
  if (d->sub != 0 && d->title && *d->title) {
    title += WithoutCRs(d->title);
  } else if (d->actid >= 0) {
    const char* a = ActivityName(m, d->actid);
    title += WithoutCRs(a && *a ? a : d->title);
  }
  return title;
}

}  // namespace pm::drawing

using pm::drawing::Job;

void print_diagrams(HWND owner, HDC dc, int layer, int to_file, const int* list) {
  using namespace pm::drawing;
  PrintAt at(dc);
  sModel* m = gp_cm;
  if (!m) return;
  if (!list || list[0] <= 0) {
    WarnMessage(kStrNothingPrint);
    return;
  }
  Job job;
  job.dc = dc;
  job.layer = layer;
  job.mode = g_prjobmode;
  const COLORREF kept_txt = g_drtxtcolor;
  _sCww* const kept_gp = gp_cww;
  _sCww* const kept_g = g_cww;
  g_drtxtcolor = 0;
  if (!dc) {
    WarnMessage(kStrUnablePrintYourDiagram);
    g_drtxtcolor = kept_txt;
    return;
  }
  // Must be reset before the abort procedure is installed, or an earlier cancel would stop this
  // job as well.
  g_bUserAbort = 0;
  pm::platform::BeginWaitCursor();
  g_print->enableWindow(owner, FALSE);
  g_print->enableWindow(_hWndFrame, FALSE);
  g_printing = 1;
  g_colrflg = model_uses_colour(m);
  HWND dialog = g_print->openAbortDialog(owner);
  job.dialog = dialog;
  HPALETTE old_palette = nullptr;
  bool palette = false;
  pm::drawing::DrawingSettings* settings = pm::drawing::CurrentDrawingSettings();
  const bool print_parent = settings && settings->GetPrintParent();
  const bool object_report = settings && settings->GetDlgObjectRpt();
  bool first_report = true;
  bool joined = false;

  // The work sits in a lambda called on the spot, so that each early return still reaches the
  // clean-up below it.
  [&] {
    if (SetAbortProc(dc, g_print->abortProc()) <= 0) {
      pm::platform::WarningBox(kNoAbortProc);
      job.failed = true;
      return;
    }
    g_print->setAbortCaption(dialog, "Print Diagrams");
    if (g_colrflg && m->pal && m->pal->hpal) {
      old_palette = SelectPalette(dc, m->pal->hpal, FALSE);
      RealizePalette(dc);
      palette = true;
    }
    g_dgrs = m->dgrs;
    const int count = list[0];
    // Reports that join the job need its one document open throughout.
    joined = object_report && !to_file && g_pages->joinReportsToJob(dc);
    // Joined reports override the chosen mode, since the other modes would close the document
    // between diagrams.
    if (joined) job.mode = 0;
    // With a single diagram and a report that prints as its own job, mode 1 ends the diagram's
    // document before the report starts.
    if (count == 1 && job.mode == 0 && !print_parent && object_report && !joined) job.mode = 1;
    if (job.mode == 0 && !job.StartDocument(LoadMsgStr(kStrCouldntStartPrinting))) return;
    for (int i = 0; i < count; ++i) {
      const int kept_border = g_prborder;
      int idx = list[2 + 2 * i];
      // The pairs start at list[2], so entry 0 has its index in list[2] and its scale in list[3].
      // A scale below 1 is raised to 1.
      g_prscl = std::max(1, list[3 + 2 * i]);
      int t = 0;
      int e = idx;
      const sDiagr* d = Entry(m, idx);
      if (!d) continue;
      bool kept_sheet = false;
      int kept_scale = g_prscl;
      if ((d->kind == kDiagContext || d->kind == kDiagDecomposition) && print_parent &&
          job.mode != 3) {
        // A decomposition's first text page shows the parent diagram beside the text, a context
        // diagram's shows text only. print_parent is true only when settings exists, so settings
        // is used below without a check.
        t = d->kind == kDiagDecomposition ? 1 : -1;
        if (d->kind == kDiagDecomposition) {
          const sDiagr* p = Entry(m, d->parent);
          // Only the picture switches to the parent; e still names the diagram whose text is
          // printed and which follows by itself. Without a usable parent the diagram's own picture
          // is shown.
          if (p && DiagSlotInUse(*p)) idx = d->parent;
        }
        kept_sheet = settings->GetPrintSheet();
        settings->SetPrintSheet(TRUE);
        kept_scale = g_prscl;
        g_prscl = std::max(1, g_prscl * 3 / 5);
        g_prborder = 2;
      }
      while (true) {
        // Noted before the call, because PrintOneDiagram counts t up through its reference.
        const bool text_pages = t != 0;
        if (!PrintOneDiagram(job, at, m, idx, e, t)) {
          if (text_pages) {
            settings->SetPrintSheet(kept_sheet);
            g_prscl = kept_scale;
            g_prborder = kept_border;
          }
          return;
        }
        if (!text_pages) break;
        clear_cww();
        // The second round prints the diagram itself, with the sheet setting, scale and border it
        // had before the text pages.
        t = 0;
        idx = e;
        settings->SetPrintSheet(kept_sheet);
        g_prscl = kept_scale;
        g_prborder = kept_border;
        job.DeleteFonts();
      }
      if (object_report) {
        // The report runs with g_printing off, and the flag comes back on for the next diagram.
        g_printing = 0;
        g_pages->objectReport(m, idx, to_file, first_report ? 1 : 0);
        first_report = false;
        g_printing = 1;
      }
      clear_cww();
    }
  }();

  if (joined) g_pages->joinReportsToJob(nullptr);
  g_printing = 0;
  gp_cww = kept_gp;
  if (gp_cww) activate_cww();
  // Put back last, because activate_cww changes g_cww.
  g_cww = kept_g;
  if (job.cancelled) {
    // A cancelled job prints nothing more: its document is aborted.
    if (job.doc_open) AbortDoc(dc);
    job.doc_open = false;
  } else if (job.failed) {
    if (job.page_open) EndPage(dc);
    // Modes 1 and 2 close their documents as they go, so only mode 0 has one left to finish in the
    // branch after this.
    job.EndDocument();
  } else if (job.mode == 0) {
    bool ended = true;
    if (job.page_open && EndPage(dc) <= 0) ended = false;
    if (job.last_end_failed || !ended)
      AbortDoc(dc);
    else
      job.EndDocument();
    job.doc_open = false;
  }
  // The windows are enabled before the dialog closes, so that Windows can give the activation back
  // to them and not to another program.
  g_print->enableWindow(_hWndFrame, TRUE);
  g_print->enableWindow(owner, TRUE);
  if (!job.cancelled) g_print->closeAbortDialog(dialog);
  g_drtxtcolor = kept_txt;
  if (palette) SelectPalette(dc, old_palette, FALSE);
  pm::platform::EndWaitCursor();
  // Needed when the job stopped in the middle of text pages, with the fonts still in place.
  job.DeleteFonts();
}

void draw_diagram_scaled(HDC dc, sModel* model, long viewport, long origin_x, long origin_y,
                         long width, long height, long pen_base) {
  if (!g_cww) return;
  PrintAt at(dc);
  // Zero means that the area was accepted; otherwise nothing is drawn.
  if (at.SetPrintArea(model, viewport, origin_x, origin_y, width, height, pen_base) == 0)
    draw_diagram(&at, 0);
}

void draw_diagram_metafile(void*, HDC metafile_dc) {
  if (!g_cww) return;
  // Drawing code sees the metafile as printing for the length of this call; the flag ends at 0
  // whatever it was before.
  g_printing = 1;
  MetaFileAt at(metafile_dc);
  if (at.SetCww(g_cww) == 0) draw_diagram(&at, 1);
  g_printing = 0;
}
