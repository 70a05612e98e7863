#pragma once
// The layout engine of node trees and organization charts: rows of boxes in
// the node tree record of a page (box 0 the root in row 0, every lower row
// the children of the row above, each parent's children together). The
// engine measures every box through the hooks of its subclass, places the
// rows, centres parents over their children and children under their
// parents, packs leaves, and leaves absolute rectangles in the record.
// layout_node_tree lays out the diagram of a window workspace and grows its
// page and scroll range to fit.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

class CBaseNodeTree {
 public:
  // Takes the record, row array and box array of the workspace's page (all
  // null when the page has none); owns none of them.
  explicit CBaseNodeTree(_sCww* workspace);
  virtual ~CBaseNodeTree();
  CBaseNodeTree(const CBaseNodeTree&) = delete;
  CBaseNodeTree& operator=(const CBaseNodeTree&) = delete;

  // Whether the object id of a box can be used.
  virtual BOOL IsValidNode(long id) = 0;
  // The texts of a box; the secondary one is freed by the caller (model heap).
  virtual void GetNodeTexts(long box, char** primary, char** secondary) = 0;
  // A new heap text shown for a box of the stacked last level.
  virtual char* GetStackedText(long box) = 0;
  // Ends the caller's use of the primary text; answers what the caller keeps.
  virtual char* ReleasePrimaryText(char* primary) = 0;
  // Writes the box's size into its rectangle: (0, 0, width, height).
  virtual void MeasureNode(char* primary, char* secondary, long box, BOOL stacked) = 0;
  // Palette indexes for the painter, 255 = default.
  virtual void GetNodeColors(long box, BYTE* fill, BYTE* line, BYTE* shape) = 0;

  // Lays the record out; answers the largest right edge (0 without boxes).
  int Layout();
  // Moves the boxes of the row whose parent is the given one, and their
  // descendants, right by distance.
  void ShiftSubtree(int row, int rowCount, int parent, int distance);

 protected:
  // Takes the array pointers from the record again (after reallocations).
  void RefreshArrays();
  sModel* Model() const { return m_pCww ? m_pCww->model : nullptr; }
  sPage* Page() const { return m_pCww ? m_pCww->page : nullptr; }
  // The font of the model's font table at index, null when none.
  HFONT ModelFont(int index) const;
  // The page's node tree text font and node number font.
  HFONT NodeTextFont() const;
  HFONT NodeNumberFont() const;

  _sCww* m_pCww;
  sNtree* m_pNtree;
  sNrow* m_pRows;
  sNbox* m_pBoxes;
};

// Lays out the node tree or organization chart of the workspace's diagram,
// grows its page to fit, and sets g_xborder, g_yborder and the scroll limits.
void layout_node_tree(_sCww* workspace);
