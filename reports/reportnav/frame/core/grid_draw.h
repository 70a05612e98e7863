#pragma once
// Drawing one grid item on any device context: cells with their colours,
// fonts, rules, repeat blanking, find mark, tree buttons, icons and
// marked-up text, whose hot links it collects.
#include <functional>
#include <vector>

#include "reports/reportnav/frame/core/grid_lines.h"
#include "reports/reportnav/shell/core/marked_text.h"

namespace pm::reportnav::frame {

// Interaction flags of the grid.
inline constexpr WORD kGridEditArmed = 0x0001;
inline constexpr WORD kGridOverEditable = 0x0004;
inline constexpr WORD kGridRowHasLinks = 0x0008;
inline constexpr WORD kGridOverLink = 0x0010;

inline constexpr int kTreeButtonWidth = 12;

// The system colour indexes the grid draws with.
inline constexpr int kColourWindow = 5;
inline constexpr int kColourWindowText = 8;
inline constexpr int kColourHighlight = 13;
inline constexpr int kColourHighlightText = 14;
inline constexpr int kColourButtonFace = 15;
inline constexpr int kColourGrayText = 17;

// What the drawing reads and leaves behind.
struct GridDrawState {
  CGridLines* lines = nullptr;
  int clientRight = 0;         // the client's right edge
  int scroll = 0;              // the horizontal scroll offset
  QWORD editLine = kNoLineId;  // the cell the in-place editor covers
  LONG editColumn = -1;
  WORD flags = 0;
  // The window's system colours; the classic ones when not set.
  std::function<COLORREF(int index)> sysColor;
  std::vector<BYTE> blanked;                   // per column, for a selected row
  std::vector<pm::reportnav::CHotSpot> links;  // of the last drawn row
};

// The icon of a cell by its column's icon style: 1 at the left, text after
// it; 2 after the text (iconLeft -1); 3 alone and centred (textOffset -1).
// False without an icon style or a value.
bool GetCellIcon(CReport* report, const CReportRow& row, LONG column, const RECT& cell,
                 HBITMAP* bitmap, int* iconLeft, int* iconWidth, int* iconHeight, int* textOffset);

// Draws the item (the list box's drawing record: context, item, action,
// rectangle); special lines other than the new-row line draw nothing.
void DrawGridItem(GridDrawState& state, const DRAWITEMSTRUCT& d);

}  // namespace pm::reportnav::frame
