#pragma once
// An organization chart: a tree of boxes in the node tree record of its
// page, each standing for a role association of the model's role
// dictionary (or empty, object id -1). The tree is the user's own and
// changes only through the operations here, each of which keeps the rows
// consistent: row starts are the sums of the counts above, every box of a
// lower row has its parent in the row above, and the children of one parent
// stand together in their parents' order. Layout hooks measure a box by its
// text wrapped to the chart's default box width.
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/node_tree.h"

// Placements of COrgChart::MoveSubtree.
inline constexpr BYTE kOrgPlaceBefore = 1;
inline constexpr BYTE kOrgPlaceAfter = 2;
inline constexpr BYTE kOrgPlaceChild = 4;

// The default box width of a new chart; a chart without one (0) measures
// its boxes with it.
inline constexpr int kNewChartBoxWidth = 100;

class COrgChart : public CBaseNodeTree {
 public:
  // Sets level count 99, orthogonal lines and no stacked level in the record.
  explicit COrgChart(_sCww* workspace);
  ~COrgChart() override;

  BOOL IsValidNode(long id) override;
  void GetNodeTexts(long box, char** primary, char** secondary) override;
  char* GetStackedText(long box) override;
  char* ReleasePrimaryText(char* primary) override;
  void MeasureNode(char* primary, char* secondary, long box, BOOL stacked) override;
  void GetNodeColors(long box, BYTE* fill, BYTE* line, BYTE* shape) override;

  // The row holding the box (the last row when it lies beyond all starts);
  // -1 when the chart has no rows or the box lies before them.
  int RowOf(long box) const;
  long GetParent(long box) const;
  void GetChildAssociations(long box, std::vector<long>& out) const;
  long GetBoxAssociation(long box) const;
  void SetBoxAssociation(long box, long id);
  long GetDefaultBoxWidth() const;
  void SetDefaultBoxWidth(long width);
  // The role name of the box's association (heap text), null when none.
  char* GetBoxRoleName(long box) const;

  BOOL GetFillColor(long box, DWORD* out) const;
  BOOL GetLineColor(long box, DWORD* out) const;
  BOOL GetShapeColor(long box, DWORD* out) const;
  BOOL SetFillColor(long box, BYTE index);
  BOOL SetLineColor(long box, BYTE index);
  BOOL SetShapeColor(long box, BYTE index);
  void SetBoxColors(long box, BYTE fill, BYTE line, BYTE shape);
  void SetAllBoxColors(BYTE fill, BYTE line, BYTE shape);
  void SetSiblingColors(long box, BYTE fill, BYTE line, BYTE shape);

  void RecomputeRowStarts();
  // Opens room for n boxes at index at of the row (the array grows when it
  // is too small); the new slots hold no box yet.
  void InsertBoxes(int row, int at, int n);
  // A new box of the association as the position-th child of parent (-1:
  // a box of row 0); its index.
  long AddChildBox(long parent, long id, int position);
  // The children of parent become the entries (-1 an empty box), in their
  // order; children that match stay with their subtrees. The index of the
  // last box added, else where the first box of the next row stands; -1
  // without entries (all children removed).
  long SetChildBoxes(long parent, const std::vector<long>& entries);
  long SetChildBoxCount(long box, int count);
  // An empty box beside the box (asChild 0: before it or after it) or among
  // its children (first or last); its index.
  long InsertBox(long box, BOOL before, BOOL asChild);
  // Moves (or copies) the subtree of source: placement kOrgPlaceChild (+
  // kOrgPlaceBefore first child, + kOrgPlaceAfter last child), 0 a child
  // too, kOrgPlaceBefore / kOrgPlaceAfter as a sibling. FALSE, changing
  // nothing, for a box that names none or a target inside the subtree.
  BOOL MoveSubtree(long source, long target, BYTE placement, BOOL copy);
  // Remove the descendants of the box, or the box and its descendants;
  // tracked (a box index of the caller) follows its box when it moves.
  void DeleteChildren(long box, int& tracked);
  void DeleteBox(long box, int& tracked);
  // Asks (11111 to 11114) and deletes unless the answer is No; TRUE when
  // the box was deleted.
  BOOL DeleteBoxConfirmed(long box);
  // Before SetChildBoxes(parent, entries): asks, as DeleteBoxConfirmed does,
  // about each child that would go with boxes of its own; FALSE at the first
  // No (nothing is changed either way).
  BOOL ConfirmChildBoxes(long parent, const std::vector<long>& entries);

 private:
  int Boxes() const { return m_pNtree && m_pNtree->boxes ? m_pNtree->nboxes : 0; }
  int Rows() const { return m_pNtree && m_pNtree->rows ? m_pNtree->nrows : 0; }
  bool ValidBox(long box) const { return box >= 0 && box < Boxes(); }
  // The first and last child of the box in the row below; false when none.
  bool ChildRun(long box, int* first, int* last) const;
  bool HasChildren(long box) const;
  // The question of DeleteBoxConfirmed; false when the answer is No.
  bool AskDeleteBox(long box);
  // The ordinal positions of the children of parent that SetChildBoxes
  // would remove for entries.
  std::vector<int> UnpairedChildren(long parent, const std::vector<long>& entries) const;
  void GrowBoxes(int count);
  void GrowRows(int count);
  // Shrinks the row count to the first empty row.
  void TrimRows();
  // The box's text from its association, empty when it has none.
  bool BoxText(long box, std::string& out) const;
  void MarkChanged();
};
