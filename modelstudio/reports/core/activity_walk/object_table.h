#pragma once
// The report table of the Diagram Object and Activity Based Costing
// reports: one column per choice of g_rptopts that has a group, rows for
// the objects of g_object_rows in their order; multi-valued properties
// (the arrows of each ICOM side, the costs per cost center) joined into
// one cell, one row per value with the object's values repeated (filled),
// or side by side (header).
#include "modelstudio/reports/core/report_options.h"
#include "procdata/core/globals.h"
#include "procdata/core/model.h"

class CsCcentIndex;

// Choice groups: 0 the object's own values, 1 to 5 inputs, outputs,
// controls, mechanisms, call arrows, 7 cost centers.
inline constexpr int kObjectGroupCostCenters = 7;

// 1: the arrows of a side are listed by name; 0 in the arrow table's order.
extern int g_arrow_ordering;
// g_costorder (the library's): the layout of the cost report; 2 lists the
// activities within cost centers, where an activity's cost is the cost for
// one center.
// The cost centers in name order (the cost report keeps one while it runs;
// without one the table makes its own for the build).
extern CsCcentIndex* g_cost_center_index;

// Null when no choice has a group or no row was added.
sRptTable* build_object_report_table(sModel* model);
int object_report_sort_flag();
// The value of a single-valued choice for the object of an object row (a
// new text or null); center is -1 except in the by-cost-center layout.
char* object_value_text(sModel* model, const sRptRow* objectRow, int id, int center);
// The cell of any choice in the repeating-group format.
char* object_cell_text(sModel* model, const sRptRow* objectRow, int id);

// The cost report's layouts 0 (cost centers only) and 2 (activities within
// cost centers): one cost center after another in name order; null when no
// choice has a group or no row was added.
sRptTable* build_cost_center_table(sModel* model);
// 708 the center's name, 717 its definition, 796 the rolled-up cost of the
// model's context activity for it; null for any other choice.
char* cost_center_value_text(sModel* model, LONG center, int id);
