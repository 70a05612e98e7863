/*
 * Decides which lines of a flat, indented layout list may be dragged, dropped on or deleted, and
 * maps lines to elements and id paths. A line's element comes from counting document and section
 * lines, its parents from scanning upward for smaller indents. DropOutcome and CanDeleteLine build
 * on these two lookups; only RemoveEntryLines changes the list.
 */
#include "reports/rptdesigner/core/layout_lines.h"

#include <climits>
#include <memory>

CJXRLayoutLines::~CJXRLayoutLines() = default;

bool IsElementLine(int kind) { return kind == JXR_KIND_DOCUMENT || kind == JXR_KIND_SECTION; }

int LineToElement(const CJXRLayoutLines& lines, int line) {
  int n = 0;
  for (int i = 0; i <= line && i < lines.GetLineCount(); ++i) {
    if (IsElementLine(lines.GetLineKind(i))) ++n;
  }
  return n - 1;
}

int ElementToLine(const CJXRLayoutLines& lines, int index) {
  if (index == 0) return 0;
  int seen = 0;
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    if (!IsElementLine(lines.GetLineKind(i))) continue;
    if (seen++ == index) return i;
  }
  return lines.GetLineCount();
}

CIdPath* BuildLinePath(const CJXRLayoutLines& lines, int line) {
  if (line < 0 || line >= lines.GetLineCount()) return nullptr;
  if (IsElementLine(lines.GetLineKind(line))) return nullptr;
  auto path = std::make_unique<CIdPath>();
  path->Add(const_cast<ID_OBJECT*>(lines.GetLineId(line)));
  int smallest = lines.GetLineIndent(line);
  // Only a smaller indent than the smallest so far marks an ancestor, so siblings are skipped. A
  // column at indent 3 under tables at 2 and 1 gives its own id, then the inner and the outer
  // table's.
  for (int i = line - 1; i >= 0; --i) {
    const int kind = lines.GetLineKind(i);
    if (kind == JXR_KIND_DOCUMENT) return nullptr;
    if (kind == JXR_KIND_SECTION) break;
    const int indent = lines.GetLineIndent(i);
    if (indent < smallest) {
      smallest = indent;
      if (kind == JXR_KIND_TABLE) path->Add(const_cast<ID_OBJECT*>(lines.GetLineId(i)));
    }
  }
  return path.release();
}

bool CanDragLine(const CJXRLayoutLines& lines, int line) {
  if (line < 0 || line >= lines.GetLineCount()) return false;
  const int kind = lines.GetLineKind(line);
  return kind >= JXR_KIND_SECTION && kind <= JXR_KIND_COLUMN;
}

JXRDrop DropOutcome(const CJXRLayoutLines& lines, int source, int target) {
  if (!CanDragLine(lines, source)) return JXRDrop::kRefused;
  if (target < 0 || target >= lines.GetLineCount() || target == source || target == source + 1) {
    return JXRDrop::kStays;
  }
  const int sourceKind = lines.GetLineKind(source);
  const int targetKind = lines.GetLineKind(target);
  if (sourceKind == JXR_KIND_SECTION) {
    return targetKind == JXR_KIND_SECTION ? JXRDrop::kMoveElement : JXRDrop::kRefused;
  }
  const int element = LineToElement(lines, source);
  const int targetElement = LineToElement(lines, target);
  if (targetKind == JXR_KIND_SECTION) {
    const int diff = targetElement - element;
    return diff == 1 || diff == -1 ? JXRDrop::kMoveNode : JXRDrop::kRefused;
  }
  if (targetKind != JXR_KIND_TABLE && targetKind != JXR_KIND_COLUMN) return JXRDrop::kRefused;
  if (targetElement != element) return JXRDrop::kRefused;
  std::unique_ptr<CIdPath> from(BuildLinePath(lines, source));
  std::unique_ptr<CIdPath> to(BuildLinePath(lines, target));
  if (from == nullptr || to == nullptr || from->GetSize() != to->GetSize()) {
    return JXRDrop::kRefused;
  }
  // Entry 0 is the line's own id; the rest must match, so both lines lie in the same tables.
  for (int i = 1; i < from->GetSize(); ++i) {
    if (!(*from->GetAt(i) == *to->GetAt(i))) return JXRDrop::kRefused;
  }
  return JXRDrop::kMoveNode;
}

void RemoveEntryLines(CJXRLayoutLines& lines, int r) {
  if (r < 0 || r >= lines.GetLineCount()) return;
  const int kind = lines.GetLineKind(r);
  const int indent = lines.GetLineIndent(r);
  lines.DeleteLine(r);
  while (r < lines.GetLineCount() && lines.GetLineIndent(r) > indent &&
         lines.GetLineKind(r) != JXR_KIND_SECTION) {
    lines.DeleteLine(r);
  }
  if (IsElementLine(kind)) return;
  // Removes the tables above that are left empty. With tables at indents 1 and 2 and the next line
  // now at 2, the inner table goes (2 is not below 2) and the outer stays (1 is).
  while (r - 1 >= 0) {
    const int above = lines.GetLineKind(r - 1);
    if (above == JXR_KIND_SECTION || above == JXR_KIND_COLUMN) break;
    if (r < lines.GetLineCount() && lines.GetLineIndent(r - 1) < lines.GetLineIndent(r)) break;
    lines.DeleteLine(r - 1);
    --r;
  }
}

bool CanDeleteLine(const CJXRLayoutLines& lines, int line) {
  if (line < 0 || line >= lines.GetLineCount()) return false;
  const int kind = lines.GetLineKind(line);
  if (kind == JXR_KIND_SECTION) return true;
  if (kind != JXR_KIND_TABLE && kind != JXR_KIND_COLUMN) return false;
  // A table or column line can still stand for a picture in the layout manager, so the kind is
  // looked up there by element and path.
  std::unique_ptr<CIdPath> path(BuildLinePath(lines, line));
  return CJXRLayoutManager::Instance().GetElementKind(LineToElement(lines, line), path.get()) !=
         JXR_KIND_PICTURE;
}

int InitialItemState(CJXRModelObjectProperty& node) {
  // The leaf test comes first, so a special leaf counts as a leaf.
  if (node.IsLeaf()) return JXR_ITEM_LEAF;
  return node.IsSpecialNode() ? JXR_ITEM_SPECIAL : JXR_ITEM_NODE;
}
