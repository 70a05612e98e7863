#pragma once
// The rules of the Report Layout list that need no window: which element a
// line belongs to, the node path a line stands for, where a dragged line
// may be dropped, which lines go with a deleted one, and the states of the
// property tree page's items.
#include <vector>

#include "reports/rptdesigner/core/layout_manager.h"
#include "rptdesigner_core_export.h"

// The lines of the list as the rules read them.
class RPTDESIGNER_CORE_API CJXRLayoutLines {
 public:
  virtual ~CJXRLayoutLines();
  virtual int GetLineCount() const = 0;
  virtual int GetLineKind(int line) const = 0;
  virtual int GetLineIndent(int line) const = 0;
  virtual const ID_OBJECT* GetLineId(int line) const = 0;
  // Deletes one line (the entry goes with it).
  virtual void DeleteLine(int line) = 0;
};

// Kinds 1 (the document) and 4 (a section) are element lines.
RPTDESIGNER_CORE_API bool IsElementLine(int kind);
// The number of element lines among lines 0 to line, minus one.
RPTDESIGNER_CORE_API int LineToElement(const CJXRLayoutLines& lines, int line);
// 0 for index 0; else the line of the index-th element line counting from
// 0 (the line count when there is none).
RPTDESIGNER_CORE_API int ElementToLine(const CJXRLayoutLines& lines, int index);
// A new path (the caller frees it) for a node line of a section: its own id,
// then the ids of the tables above it, innermost first. Null for element
// lines and for the lines under the document.
RPTDESIGNER_CORE_API CIdPath* BuildLinePath(const CJXRLayoutLines& lines, int line);

// What dropping the source line on the target line does.
enum class JXRDrop {
  kRefused,      // not allowed: nothing moves
  kStays,        // allowed, but nothing moves (no line, the source, the line after it)
  kMoveElement,  // a section moved before another section
  kMoveNode,     // a node moved to a sibling position or to the end of its element
};
// Lines of kind 1 to 3 (and no line) cannot be dragged.
RPTDESIGNER_CORE_API bool CanDragLine(const CJXRLayoutLines& lines, int line);
RPTDESIGNER_CORE_API JXRDrop DropOutcome(const CJXRLayoutLines& lines, int source, int target);

// Deletes line r, the deeper lines under it that are no section lines,
// and the parents left empty.
RPTDESIGNER_CORE_API void RemoveEntryLines(CJXRLayoutLines& lines, int r);

// Whether the Delete key removes the line: a section line, and a node line
// of a section unless the layout manager calls it a picture node.
RPTDESIGNER_CORE_API bool CanDeleteLine(const CJXRLayoutLines& lines, int line);

// States of the property tree page's items.
inline constexpr int JXR_ITEM_LEAF = 1;
inline constexpr int JXR_ITEM_LEAF_SELECTED = 2;
inline constexpr int JXR_ITEM_NODE = 20;
inline constexpr int JXR_ITEM_SPECIAL = 24;
// Set (both bits) once the children of a node were inserted.
inline constexpr int JXR_ITEM_EXPANDED = 0x30;
// The state of an item for a node not yet expanded.
RPTDESIGNER_CORE_API int InitialItemState(CJXRModelObjectProperty& node);
