#pragma once
// The arrow lists of the reports, each a report table used as a row
// store: the arrows of the current model (gp_cm) or those that reach one
// object on a side, the arrow ends drawn on the diagrams (what each end
// meets) and the relations between arrows (branch, join, rename). The
// end and relation lists walk every diagram from the top and let the
// scans report into them.
#include "modelstudio/shell/core/report_tables.h"
#include "procdata/core/diagram.h"

// The object whose arrows build_arrow_list gathers: a row of the report's
// activity walk (its object record, diagram and box; box -1 or -2 for an
// object without box).
struct sArrowListObject {
  int actid;
  int dgrid;
  int box;
};

// Sides of build_arrow_list.
inline constexpr int kArrowSideInputs = 1;
inline constexpr int kArrowSideOutputs = 2;
inline constexpr int kArrowSideControls = 3;
inline constexpr int kArrowSideMechanisms = 4;
inline constexpr int kArrowSideCalls = 5;
inline constexpr int kArrowSideAll = 6;

// Columns: 0 name (owned), 1 arrow index. Sort 1 sorts by name.
sRptTable* build_arrow_list(const sArrowListObject* object, int side, int sort);
void free_arrow_list(sRptTable* list);
int arrow_list_id(const sRptRow* row);
const char* arrow_list_name(const sRptRow* row);

// Columns: 0 name of the end's object (owned), 1 arrow index, 2 end code,
// 3 the end's object record (-1 for none), which the type columns of the
// arrow report read.
sRptTable* build_arrow_end_list();
void free_arrow_end_list(sRptTable* list);
int arrow_end_arrow(const sRptRow* row);
int arrow_end_kind(const sRptRow* row);
const char* arrow_end_name(const sRptRow* row);
int arrow_end_object(const sRptRow* row);

// Columns: 0 group, 1 first arrow, 2 second arrow, 3 kind (1 the first
// branches from the second, 2 is joined from it, 7 is renamed from it).
sRptTable* build_arrow_relation_list();
void free_arrow_relation_list(sRptTable* list);
int arrow_relation_first(const sRptRow* row);
int arrow_relation_second(const sRptRow* row);
int arrow_relation_kind(const sRptRow* row);

// The row adders handed to the walkers and scans (the list is the context).
void add_arrow_list_row(void* list, sIcom* arrow, int index);
void add_arrow_list_row_once(void* list, sIcom* arrow, int index);
void add_arrow_end_row(void* list, int object, int arrow, int code);
void add_arrow_relation_row(void* list, int group, int first, int second, int kind);

namespace pm::reports {
// Whether diagram d is `of` or lies below it by its chain of parent
// diagrams; a damaged chain that runs in a circle ends after as many steps
// as the model has diagram slots.
bool DiagramLiesBelow(const sModel* model, int d, int of);
}  // namespace pm::reports
