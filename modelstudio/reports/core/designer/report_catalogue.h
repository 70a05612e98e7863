#pragma once
// The report object catalogue: the property tree of every report object type
// that the report designer offers, with the report id of each property, its
// preset tick, exclusive choices and icon. The bridge asks for a tree through
// CreateArdelMOP and owns what it gets.
#include <cstdint>

#include "procdata/core/report_tree.h"

class ID_OBJECT;

// Report object type codes.
namespace pm::reports {
inline constexpr std::int32_t kRptActivity = 51;
inline constexpr std::int32_t kRptArrow = 52;
inline constexpr std::int32_t kRptCostCenter = 55;
inline constexpr std::int32_t kRptDataStore = 56;
inline constexpr std::int32_t kRptEntity = 57;
inline constexpr std::int32_t kRptExternal = 58;
inline constexpr std::int32_t kRptJunction = 59;
inline constexpr std::int32_t kRptReferent = 61;
inline constexpr std::int32_t kRptModel = 62;
inline constexpr std::int32_t kRptUdpDefinition = 63;
inline constexpr std::int32_t kRptDataUsage = 64;
inline constexpr std::int32_t kRptRole = 65;
inline constexpr std::int32_t kRptRoleGroup = 66;
inline constexpr std::int32_t kRptDiagramRole = 67;
inline constexpr std::int32_t kRptResource = 68;
inline constexpr std::int32_t kRptDiagram = 69;

// The tree of a type code (the id's value), built afresh from the current
// model's UDP definitions; null for a code without a tree. The resource
// module is the resource library's during the build and the previous one
// after it.
CArdelTree* build_report_tree(std::int32_t type);
}  // namespace pm::reports

// The bridge's callback: the id is the bridge's id of an object type.
CArdelTree* CreateArdelMOP(const ID_OBJECT* object);
