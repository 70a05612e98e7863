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

// What printing asks of the window layer and of later subsystems, each
// with the least sensible default: the modeless abort dialog ("PrintDlgBox",
// caption and item texts; none by default), enabling a window (nothing),
// the abort procedure installed on the printer (default: go on unless the
// user cancelled), the node tree layout of special diagram kinds (nothing)
// and the diagram object report (nothing).
struct PrintCalls {
  HWND (*open_abort_dialog)(HWND owner) = nullptr;
  void (*set_abort_caption)(HWND dialog, const char* text) = nullptr;
  void (*set_abort_item)(HWND dialog, int item, const char* text) = nullptr;
  void (*close_abort_dialog)(HWND dialog) = nullptr;
  void (*enable_window)(HWND window, BOOL enable) = nullptr;
  ABORTPROC abort_proc = nullptr;
  void (*layout_node_tree)(_sCww* ww) = nullptr;
  void (*object_report)(sModel* model, int diagram, int to_file, int first) = nullptr;
};
// Null members keep what is installed.
void SetPrintCalls(const PrintCalls& calls);
const PrintCalls& CurrentPrintCalls();
void ResetPrintCalls();
void layout_node_tree(_sCww* ww);

// The name the abort dialog shows for a diagram (item 811).
std::string PrintDisplayName(sModel* model, int index);
// The title of a text page: diagram number, "T  " or "T<t>  ", the name.
std::string TextPageTitle(sModel* model, int index, int t);

// Device units per 100 model units at a scale, at least 1 so that page
// sizes never divide by zero on a low-resolution device.
long PrintDotsPer100(long scale, long dots_per_inch);

}  // namespace pm::drawing
