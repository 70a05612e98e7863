#pragma once
// The objects of the Diagram Object and Activity Based Costing reports:
// one row per activity box met by the walk of the current model's
// decomposition (from the context diagram or from the start diagram
// g_seldgrid, down to the level limit g_dpthlev), plus one row per data
// store, external, referent and junction of the kinds g_atyps reports,
// ordered alphabetically, breadth first or in the walk's order.
#include "modelstudio/shell/core/report_tables.h"
#include "procdata/core/diagram.h"

// 0 Alphabetical, 1 Breadth First, 2 Hierarchical (both dialogs share it).
extern int g_act_ordering;
// The current row table of the dialog that runs, or null.
extern sRptTable* g_object_rows;

// Columns: 0 subtype, 1 display number (owned), 2 object record (the
// master for data stores, externals and referents), 3 diagram, 4 box (-1
// for an external found as an arrow end), 5 name (owned), 6 depth (999
// plus the subtype for objects that are no activity).
sRptTable* build_object_rows();
void free_object_rows(sRptTable* table);
// Brings g_object_rows up to date for g_act_ordering.
void prepare_object_rows();

int row_kind(const sRptRow* row);
const char* row_number(const sRptRow* row);
int row_object(const sRptRow* row);
int row_diagram(const sRptRow* row);
int row_box(const sRptRow* row);
const char* row_name(const sRptRow* row);
int row_depth(const sRptRow* row);
void set_row_kind(sRptRow* row, int kind);
void set_row_number(sRptRow* row, char* number);
void set_row_object(sRptRow* row, int object);
void set_row_diagram(sRptRow* row, int diagram);
void set_row_box(sRptRow* row, int box);
void set_row_name(sRptRow* row, char* name);
void set_row_depth(sRptRow* row, int depth);

// 1 when diagram is start, 2 when its parent is, and so on up the chain
// of parent diagrams; 0 when start is -1, the chain ends or runs in a
// circle (after as many steps as the model has diagram slots).
int diagram_level_below(const sModel* model, int diagram, int start);
int compare_row_ints(sRptCell a, sRptCell b, LONG, LONG);
int compare_row_numbers(sRptCell a, sRptCell b, LONG, LONG);
