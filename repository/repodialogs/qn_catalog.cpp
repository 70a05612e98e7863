/*
 * Answers name lookups from a tree control that the caller owns, and treats a missing tree as an
 * empty catalogue.
 */
#include "repository/repodialogs/qn_catalog.h"

#include "uikits/uicontrols/kw_tree.h"

bool QNRCatalog::Contains(const char* name) {
  if (m_pTree == nullptr || name == nullptr) return false;
  return m_pTree->Find(name, m_pTree->GetRoot(), TRUE) != nullptr;
}

std::string QNRCatalog::ItemName(int index) {
  if (m_pTree == nullptr) return {};
  const char* name = m_pTree->GetName(index);
  return name != nullptr ? name : "";
}
