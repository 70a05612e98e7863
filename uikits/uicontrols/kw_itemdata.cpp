// The per-line values of list and combo controls.
#include "uikits/uicontrols/kw_itemdata.h"

CItemDataExtension::~CItemDataExtension() = default;

// Appending leaves earlier indexes as they are, so lines already added still find their values.
int CItemDataExtension::AddItemDataValue(QWORD value) {
  m_aItemData.push_back(value);
  return static_cast<int>(m_aItemData.size()) - 1;
}

QWORD CItemDataExtension::GetItemDataValue(INT_PTR index) const {
  // A stored 0 and an index without a value give the same answer; GetItemDataCount tells them
  // apart.
  if (index < 0 || static_cast<std::size_t>(index) >= m_aItemData.size()) return 0;
  return m_aItemData[static_cast<std::size_t>(index)];
}

BOOL CItemDataExtension::SetItemDataValue(INT_PTR index, QWORD value) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_aItemData.size()) return FALSE;
  m_aItemData[static_cast<std::size_t>(index)] = value;
  return TRUE;
}
