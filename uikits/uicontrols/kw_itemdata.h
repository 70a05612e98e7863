#pragma once
// CItemDataExtension: the second base of list and combo controls that keep
// a 64-bit value per line (a row key of a result table, say). The line's own
// item data is the index of its value in the extension's array, so the
// value survives the control's sorting and is found again from the line.
#include <vector>

#include "platform/core/wintypes.h"
#include "uicontrols_export.h"

class UICONTROLS_API CItemDataExtension {
 public:
  CItemDataExtension() = default;
  virtual ~CItemDataExtension();

  // Keeps a value and answers its index (the item data for the line).
  int AddItemDataValue(QWORD value);
  // The value at an index; 0 for an index that holds none.
  QWORD GetItemDataValue(INT_PTR index) const;
  // Replaces the value at an index; FALSE for an index that holds none.
  BOOL SetItemDataValue(INT_PTR index, QWORD value);
  int GetItemDataCount() const { return static_cast<int>(m_aItemData.size()); }
  // Forgets every value (the control's lines are emptied with it).
  void RemoveAllItemData() { m_aItemData.clear(); }

 protected:
  std::vector<QWORD> m_aItemData;
};
