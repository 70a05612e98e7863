#pragma once
// The folder list's outline: the metrics of its rows, and where a node's row
// draws its dotted lines, its open/close button, its bitmap and its label.
#include <functional>
#include <string>
#include <vector>

#include "reports/reportnav/folders/core/browse_node.h"

namespace pm::reportnav {

struct OutlineMetrics {
  int rowHeight = 0, charWidth = 0, halfChar = 0, textY = 0;
  int buttonWidth = 0, buttonHeight = 0, buttonY = 0;
  int bitmapWidth = 0, bitmapHeight = 0, bitmapY = 0;
  int lineX = 0, lineY = 0, indent = 0, connector = 0, bitmapX = 0, textX = 0;

  // From the folder bitmap's and the button bitmap's sizes and the font's
  // average character width and height.
  static OutlineMetrics Compute(SIZE folderBitmap, SIZE button, int charWidth, int charHeight);
};

// Where one row draws: its 1-pixel lines (x, y, width, height in the item's
// coordinates), the level x, the button (when the node has children), the
// bitmap and the label's left edge.
struct OutlineRow {
  std::vector<RECT> lines;  // left, top, right (exclusive), bottom (exclusive)
  int levelX = 0;
  bool button = false;
  int buttonX = 0;
  int bitmapX = 0;
  int labelX = 0;
};
OutlineRow LayOutRow(CBrowseNode* node, int rowHeight, const OutlineMetrics& metrics,
                     DWORD baseLevel);

// A drag starts when the pointer has moved more than 5 pixels from the
// press (both axes summed).
bool DragStarts(POINT press, POINT now);

// The list's horizontal extent for its rows (name widths by the measure).
int OutlineExtent(const std::vector<CBrowseNode*>& rows, const OutlineMetrics& metrics,
                  DWORD baseLevel, const std::function<int(const std::string& text)>& measure);

// Where the list scrolls when an edit box opens over a label (its edges in
// the rows' own coordinates, scroll the current position): a label that
// ends past the client's right edge brings its left edge to the client's
// left when it is wider than the client, else its right edge to the right.
// -1: the list stays where it is.
int EditBoxScroll(int labelLeft, int labelRight, int scroll, int clientWidth);

}  // namespace pm::reportnav
