#pragma once
// The test frame of the special diagram kinds: the library started with the
// measuring context, a scripted message box, fresh call tables, and the checks of
// the row invariants that every chart operation keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/diagram_kinds_calls.h"
#include "modelstudio/diagramkinds/core/tests/chart_models.h"
#include "platform/core/services.h"

namespace pm::test {

class ChartTest : public ::testing::Test {
 protected:
  ChartTest() {
    StartChartLibrary();
    pm::diagramkinds::ResetDiagramKinds();
  }
  ~ChartTest() override {
    pm::diagramkinds::ResetDiagramKinds();
    StopChartLibrary();
  }

  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes_;
};

// Row starts are the sums of the counts above, the counts cover the boxes,
// no row inside the count is empty, every box of a lower row has its parent
// in the row above, and parents never decrease along a row.
inline ::testing::AssertionResult RowsConsistent(const sNtree* t) {
  int first = 0;
  for (int r = 0; r < t->nrows; ++r) {
    const sNrow& row = t->rows[r];
    if (row.firstbox != first)
      return ::testing::AssertionFailure() << "row " << r << " starts at " << row.firstbox;
    if (row.nrowboxes <= 0) return ::testing::AssertionFailure() << "row " << r << " is empty";
    for (int b = first; b < first + row.nrowboxes; ++b) {
      if (r == 0) continue;
      const int p = t->boxes[b].parent;
      const int pr = t->rows[r - 1].firstbox;
      if (p < pr || p >= pr + t->rows[r - 1].nrowboxes)
        return ::testing::AssertionFailure() << "box " << b << " has parent " << p;
      if (b > first && p < t->boxes[b - 1].parent)
        return ::testing::AssertionFailure() << "box " << b << " breaks its sibling group";
    }
    first += row.nrowboxes;
  }
  if (first != t->nboxes)
    return ::testing::AssertionFailure() << "rows hold " << first << " of " << t->nboxes;
  return ::testing::AssertionSuccess();
}

// The association indexes of the chart, row by row, a child's parent given
// by its association: "parent>child" for every box of a lower row.
inline std::vector<std::string> Shape(const sNtree* t) {
  std::vector<std::string> out;
  for (int b = 0; b < t->nboxes; ++b) {
    const int p = t->boxes[b].parent;
    const std::string parent = p >= 0 && p < b ? std::to_string(t->boxes[p].rrgref) : "";
    out.push_back(parent + ">" + std::to_string(t->boxes[b].rrgref));
  }
  return out;
}

}  // namespace pm::test
