#pragma once
// The change manager's pictures: row icons drawn from a mask and a picture
// over the row's background, pictures drawn with magenta left out, and the
// pattern brush the heading bar inverts its drag line with.
#include <string>

#include "platform/core/wintypes.h"
#include "repochanges_export.h"

class QNOChangeRecordDisplayI;
class QNOChangeConsistencyCheckerI;

namespace pm::repochanges {

// Copies the mask, then combines the picture so that the background brush
// shows where the mask is white and the picture where it is black.
inline constexpr DWORD kIconRop = 0x00E40748;
inline constexpr UINT kMatchMarker = 6050;
inline constexpr UINT kPatternBitmap = 6030;

struct IconPair {
  UINT mask = 0;
  UINT picture = 0;
};

// The row icon of a display line (no icon when the operation is 0). A
// top-level create or update line whose change record the review's toggle
// inspector marks takes the alternate pair: `markedType` is then the
// record's operation type (a create when it is 1), 0 for an unmarked one.
REPOCHANGES_API IconPair RowIcon(DWORD status, DWORD operation, bool topLevel, int markedType = 0);
// The operation type of the line's change record when the inspector (may be
// null) marks it, else 0.
REPOCHANGES_API int MarkedOperationType(QNOChangeConsistencyCheckerI* inspector,
                                        QNOChangeRecordDisplayI* display);
inline constexpr IconPair kGraphicalMarker{8008, 8007};

// The picture of an object's class: "library" 6045, "diagram" 6046 (in any
// case), none (0) for others.
REPOCHANGES_API UINT ClassIcon(const std::string& className);

// Whether a line carries the graphical marker: its object is graphical and
// its property is not.
REPOCHANGES_API bool ShowsGraphicalMarker(QNOChangeRecordDisplayI* display);

// A bitmap of the library, loaded once and kept (null when missing).
REPOCHANGES_API HBITMAP ChangeBitmap(UINT id);

// Draws a pair at (x, y) over `background` (the row's fill).
REPOCHANGES_API void DrawIconPair(HDC dc, int x, int y, IconPair icon, HBRUSH background);
// The brush of the drag line's pattern, made once.
REPOCHANGES_API HBRUSH PatternBrush();

}  // namespace pm::repochanges
