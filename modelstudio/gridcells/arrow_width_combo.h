#pragma once
// The thickness list of the arrow style page: an owner-drawn drop-down list
// with one entry per thickness of a range, each drawn as a line of that
// thickness; the entry's item data is the thickness in pixels.
#include "platform/qt/qt_controls.h"

class CArrowWidthComboBox : public CComboBox {
 public:
  // Empties the list and adds smallest to largest, both included, in
  // ascending order.
  void FillWidths(int smallest, int largest);
  // Selects the first entry of that thickness, else the first entry; an
  // empty list is left alone.
  void SelectWidth(int thickness);
  // The thickness of the selected entry; FALSE without a selection.
  BOOL GetSelectedWidth(int& thickness) const;
  void DrawItem(DRAWITEMSTRUCT* item) override;
};

namespace pm::gridcells {
// The line of thickness t in an item rectangle: a tenth of the width free
// at each end, centred vertically by two integer halvings (so an odd
// thickness above 1 loses a pixel in an item of even height), at least one
// pixel high.
RECT WidthLineRect(const RECT& item, int thickness);
}  // namespace pm::gridcells
