#pragma once
// The model check: every way a model breaks the rules of its own structure
// (references, slots, the diagram tree, arrow ends, labels, boxes), listed
// object by object in the program's words. It reads the model and changes
// nothing, so a caller may run it on a model it is about to keep (a commit,
// a save, an import) and refuse the change when the list is not empty.
//
// It judges structure only, not method: the model consistency report of the
// reports (boxes without controls and the like) is a different thing.
#include <cstddef>
#include <string>
#include <vector>

#include "procdata/core/diagram.h"
#include "procdata_export.h"

namespace pm::procdata {

// What kind of rule an object breaks.
enum ModelFaultKind {
  kFaultTable = 1,       // a table's counters, slots or records are not the model's own
  kFaultReference,       // a reference to no object or to a free slot
  kFaultWrongClass,      // a reference to an object of another class
  kFaultDecomposition,   // a decomposed box without its page, a page without its box
  kFaultContextDiagram,  // the context diagram is not one page with the top activity's box
  kFaultArrowEnd,        // an arrow end on no box side, border, junction or tunnel
  kFaultLabel,           // a label off its arrow
  kFaultHeldTwice,       // one object held twice
  kFaultBoxSize,         // a box of no size
  kFaultIndex,           // a font, colour or bitmap index out of its table
  kFaultCycle,           // a chain of parents that comes back to where it started
  kFaultValue,           // a value outside the table of value rules, or a name missing
};

struct ModelFault {
  int kind = 0;        // a ModelFaultKind
  std::string object;  // the object, e.g. the box of activity "Pick goods" on page A0
  std::string text;    // what is wrong with it
  // The object by its id, "{GUID}+NNNNNNNN" as scripts write ids; empty for
  // the model itself and for an object without an id record. Unlike the
  // object's words it stays the same when a commit renumbers pages or
  // moves boxes.
  std::string identity = {};
  int part = 0;  // which part of the object: 1 an arrow's source end, 2 its sink end
};

// Every fault of the model, in the order of its tables; empty when the
// model keeps its own rules.
PROCDATA_API std::vector<ModelFault> CheckModel(const sModel& model);

// One text for a message box: a heading, at most `max_listed` faults one a
// line ("object: text"), and the number left out. Empty for no faults.
PROCDATA_API std::string DescribeModelFaults(const std::vector<ModelFault>& faults,
                                             std::size_t max_listed = 10);

}  // namespace pm::procdata
