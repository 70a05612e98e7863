/*
 * Works out pixel geometry for an indented tree list and draws nothing itself. Compute turns
 * bitmap, button and font sizes into offsets within a row; LayOutRow and OutlineExtent then shift
 * these by a node's depth below baseLevel. Both must get the same metrics and baseLevel, or the
 * labels and the scroll extent disagree.
 */
#include "reports/reportnav/folders/core/outline.h"

#include <algorithm>
#include <cstdlib>

namespace pm::reportnav {

// With a 16x16 folder bitmap, a 9x9 button and a 6x13 font this gives rowHeight 20, lineX 4, lineY
// 9, indent 18, connector 15, bitmapX 16 and textX 35.
OutlineMetrics OutlineMetrics::Compute(SIZE folderBitmap, SIZE button, int charWidth,
                                       int charHeight) {
  OutlineMetrics m;
  m.rowHeight = folderBitmap.cy + 4;
  m.charWidth = charWidth;
  m.halfChar = charWidth / 2;
  m.textY = (m.rowHeight - charHeight) / 2;
  m.buttonWidth = button.cx;
  m.buttonHeight = button.cy;
  m.buttonY = (m.rowHeight - m.buttonHeight) / 2;
  m.bitmapWidth = folderBitmap.cx;
  m.bitmapHeight = folderBitmap.cy;
  m.bitmapY = (m.rowHeight - m.bitmapHeight) / 2;
  m.lineX = m.buttonWidth / 2;
  m.lineY = m.buttonY + m.buttonHeight / 2;
  m.indent = 2 * m.buttonWidth;
  m.connector = m.indent - m.halfChar;
  m.bitmapX = m.lineX + m.buttonWidth + m.halfChar;
  m.textX = m.bitmapX + m.bitmapWidth + m.halfChar;
  return m;
}

namespace {

RECT Vertical(int x, int top, int bottom) { return RECT{x, top, x + 1, bottom}; }

}  // namespace

OutlineRow LayOutRow(CBrowseNode* node, int rowHeight, const OutlineMetrics& m, DWORD baseLevel) {
  OutlineRow row;
  const int depth = static_cast<int>(node->Level()) - static_cast<int>(baseLevel);
  const int levelX = m.charWidth + depth * m.indent;
  row.levelX = levelX;
  const int x = levelX + m.lineX;
  // Top-level rows are joined only to siblings that are shown, half a row for each; a nested row
  // has a line from its top in any case, since its parent is above it.
  if (depth <= 0) {
    if (node->PrevSibling() != nullptr && node->PrevSibling()->IsShown())
      row.lines.push_back(Vertical(x, 0, m.lineY));
    if (node->NextSibling() != nullptr && node->NextSibling()->IsShown())
      row.lines.push_back(Vertical(x, m.lineY, rowHeight));
  } else {
    row.lines.push_back(Vertical(x, 0, node->NextSibling() != nullptr ? rowHeight : m.lineY));
  }
  row.lines.push_back(RECT{x, m.lineY, x + m.connector, m.lineY + 1});
  if (node->FirstChild() != nullptr && node->FirstChild()->IsShown())
    row.lines.push_back(Vertical(x + m.indent, m.lineY, rowHeight));
  // With charWidth 6 and indent 18, a row at depth 2 has levelX 42, so its ancestors are visited
  // at 24 and 6, and -12 ends the loop.
  int ancestorX = levelX - m.indent;
  // Ancestors above the drawn depth 0 would draw left of the row.
  for (CBrowseNode* a = node->Parent(); a != nullptr && ancestorX >= 0;
       a = a->Parent(), ancestorX -= m.indent) {
    if (a->NextSibling() != nullptr && a->NextSibling()->IsShown())
      row.lines.push_back(Vertical(ancestorX + m.lineX, 0, rowHeight));
  }
  row.button = node->HasChildren();
  row.buttonX = levelX;
  row.bitmapX = levelX + m.bitmapX;
  row.labelX = levelX + m.textX;
  return row;
}

bool DragStarts(POINT press, POINT now) {
  return std::abs(now.x - press.x) + std::abs(now.y - press.y) > 5;
}

int OutlineExtent(const std::vector<CBrowseNode*>& rows, const OutlineMetrics& m, DWORD baseLevel,
                  const std::function<int(const std::string& text)>& measure) {
  int extent = 0;
  for (CBrowseNode* node : rows) {
    const int depth = static_cast<int>(node->Level()) - static_cast<int>(baseLevel);
    const int width = m.charWidth + 2 * m.halfChar + depth * m.indent + m.textX +
                      (measure ? measure(node->GetName()) : 0);
    extent = std::max(extent, width);
  }
  return extent;
}

// In a client 200 wide at scroll 0, a label from 150 to 260 answers 60, and one from 150 to 400 is
// too wide and answers 150.
int EditBoxScroll(int labelLeft, int labelRight, int scroll, int clientWidth) {
  if (labelRight - scroll <= clientWidth) return -1;
  if (labelRight - labelLeft > clientWidth) return labelLeft;
  return labelRight - clientWidth;
}

}  // namespace pm::reportnav
