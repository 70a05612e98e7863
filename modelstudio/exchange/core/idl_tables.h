#pragma once
// The tables of the tool block's "B" lines, by the number each line gives:
// the writer writes them in this order and the reader restores each into its
// own part of the model.
namespace pm::exchange {

enum class IdlTable : int {
  kActivities = 1,
  kArrows = 2,
  kCostCentres = 3,
  kCosts = 4,  // one table per activity with costs
  kUdpDefinitions = 5,
  kActivityUdpValues = 6,  // one table per activity with values
  kArrowUdpValues = 7,     // one table per arrow with values
  kEntities = 8,
  kAttributes = 9,
  kAssociations = 10,
  kCrudRows = 11,
  kIrunRows = 12,
};

// The number a "B" line gives for the table.
constexpr int IdlTableNumber(IdlTable table) { return static_cast<int>(table); }

}  // namespace pm::exchange
