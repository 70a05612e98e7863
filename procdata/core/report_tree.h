#pragma once
// The property tree of a report object type: what the program builds for the
// report designer (one node per property, with its report id, preset tick,
// exclusive flag and icon) and what the report designer bridge wraps and
// ticks. The tree is the designer's generic tree over STreeNodeInfo; the
// bridge deletes it through its virtual destructor, children before their
// parents.
#include <cstdint>
#include <string>

#include "platform/core/mtree.h"

struct STreeNodeInfo {
  STreeNodeInfo() = default;
  STreeNodeInfo(std::string name, std::int32_t id, std::int32_t icon, std::int32_t selected)
      : m_strName(std::move(name)), m_nId(id), m_bSelected(selected), m_nIcon(icon) {}
  void SetSelected(std::int32_t selected) { m_bSelected = selected; }
  void SetExclusive() { m_bExclusive = 1; }

  std::string m_strName;
  std::int32_t m_nId = -1;
  std::int32_t m_nKind = 0;  // UDP data type code (1 to 13) on a UDP node, else 0
  std::int32_t m_bSelected = 0;
  std::int32_t m_bExclusive = 0;
  std::int32_t m_nIcon = 0;  // icon resource id, 0 for none
};

using CArdelTreeNode = CMTreeNode<STreeNodeInfo>;
using CArdelTree = CMTree<STreeNodeInfo>;

// One row of the report object type table: display name, type code, icon.
struct SReportObjectType {
  char* text = nullptr;
  std::int32_t type = 0;
  std::int32_t icon = 0;
};
