#pragma once
// Printing of diagrams: print_diagrams tiles every diagram of a selection
// list over printer pages at its scale (centred when smaller than a page),
// with text pages for context and decomposition diagrams when "printparent"
// is on and a diagram object report after each diagram when "dlgobjectrpt"
// is on. draw_diagram_scaled and draw_diagram_metafile draw the current
// diagram into a bitmap or metafile context for the picture code.
//
// Diagram selection list: 32-bit integers, the count n, n again, then n
// pairs (diagram index, scale in percent).
#include <string>

#include "platform/core/wintypes.h"
#include "platform/gdi/wingdi.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

// layer goes to the frame, label, box and node tree layers; to_file to the
// diagram object report.
void print_diagrams(HWND owner, HDC dc, int layer, int to_file, const int* list);
void draw_diagram_scaled(HDC dc, sModel* model, long viewport, long origin_x, long origin_y,
                         long width, long height, long pen_base);
void draw_diagram_metafile(void* unused, HDC metafile_dc);

namespace pm::drawing {

// What printing asks of the window layer: the modeless abort dialog
// ("PrintDlgBox", its caption and item texts), enabling a window and the
// abort procedure installed on the printer. The window part hands its host
// over at start-up; until then NoDiagramPrintWindows answers.
class DiagramPrintHost {
 public:
  virtual ~DiagramPrintHost() = default;
  // The abort dialog over owner; null for none.
  virtual HWND openAbortDialog(HWND owner) = 0;
  virtual void setAbortCaption(HWND dialog, const char* text) = 0;
  virtual void setAbortItem(HWND dialog, int item, const char* text) = 0;
  virtual void closeAbortDialog(HWND dialog) = 0;
  virtual void enableWindow(HWND window, BOOL enable) = 0;
  // The procedure the printer calls between bands and pages: FALSE stops
  // the job.
  virtual ABORTPROC abortProc() = 0;
};

// No abort dialog, nothing enabled or disabled, and an abort procedure that
// goes on unless the user cancelled (g_bUserAbort).
class NoDiagramPrintWindows : public DiagramPrintHost {
 public:
  HWND openAbortDialog(HWND) override { return nullptr; }
  void setAbortCaption(HWND, const char*) override {}
  void setAbortItem(HWND, int, const char*) override {}
  void closeAbortDialog(HWND) override {}
  void enableWindow(HWND, BOOL) override {}
  ABORTPROC abortProc() override;
};

// The host is not owned; null puts NoDiagramPrintWindows back.
void SetDiagramPrintHost(DiagramPrintHost* host);
DiagramPrintHost& CurrentDiagramPrintHost();

// What printed diagrams ask of the later subsystems: the layout of a node
// tree diagram before it is drawn, and the diagram object report printed
// after a diagram when "dlgobjectrpt" is on. The program hands its host
// over at start-up; until then NoPrintedPageExtras answers.
class PrintedPagesHost {
 public:
  virtual ~PrintedPagesHost() = default;
  virtual void layoutNodeTree(_sCww* ww) = 0;
  // first: 1 for the first report of the job.
  virtual void objectReport(sModel* model, int diagram, int to_file, int first) = 0;
  // Whether the object reports print into the diagram job itself (its
  // document open on dc, as when it writes a PDF file) rather than as jobs
  // of the report printer; null ends that at the job's end.
  virtual bool joinReportsToJob(HDC) { return false; }
};

// No layout and no report.
class NoPrintedPageExtras : public PrintedPagesHost {
 public:
  void layoutNodeTree(_sCww*) override {}
  void objectReport(sModel*, int, int, int) override {}
};

// The host is not owned; null puts NoPrintedPageExtras back.
void SetPrintedPagesHost(PrintedPagesHost* host);
PrintedPagesHost& CurrentPrintedPagesHost();

// Through the printed pages' host.
void layout_node_tree(_sCww* ww);

// The name the abort dialog shows for a diagram (item 811).
std::string PrintDisplayName(sModel* model, int index);
// The title of a text page: diagram number, "T  " or "T<t>  ", the name.
std::string TextPageTitle(sModel* model, int index, int t);

// Device units per 100 model units at a scale, at least 1 so that page
// sizes never divide by zero on a low-resolution device.
long PrintDotsPer100(long scale, long dots_per_inch);

}  // namespace pm::drawing
