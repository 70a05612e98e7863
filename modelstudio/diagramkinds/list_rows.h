#pragma once
// Rows of the pages' drop-down and list boxes that carry a signed
// identifier (-1 for none) as their item data.
#include <string>

#include "platform/qt/qt_controls.h"

namespace pm::diagramkinds {

// The identifier of a row; -1 for row -1.
template <class Box>
long RowData(const Box& box, int row) {
  return row < 0 ? -1 : static_cast<long>(static_cast<LONG>(box.GetItemData(row)));
}

// Appends a row with its identifier; the row's index, below 0 when none.
template <class Box>
int AddRow(Box& box, const std::string& text, long data) {
  const int row = box.AddString(text.c_str());
  if (row >= 0) box.SetItemData(row, static_cast<DWORD_PTR>(static_cast<LONG>(data)));
  return row;
}

}  // namespace pm::diagramkinds
