#pragma once
// The walkers of the built-in reports: the arrows at each side of one box,
// the boxes of a diagram that the report's object kinds select, the
// activity boxes of a diagram and of all diagrams below it, and the
// diagrams of the current model (gp_cm) from the diagram chosen for the
// report or from the top diagram down to the depth limit g_dpthlev. They
// call back into the report for each object found and change nothing but
// the visit marks named below and the depth counter g_curdpth.
#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

// A box side walker's callback gets the model's arrow record and its
// index, or, for a page arrow without arrow record, a temporary record
// named "Untitled Input %d" (and so on) with index -1; that record and its
// name live until the callback returns.
using BoxArrowFn = void (*)(void* context, sIcom* arrow, int index);
void for_each_input_arrow(sDiagr* diagram, sDab* box, void* context, BoxArrowFn callback);
void for_each_control_arrow(sDiagr* diagram, sDab* box, void* context, BoxArrowFn callback);
void for_each_output_arrow(sDiagr* diagram, sDab* box, void* context, BoxArrowFn callback);
void for_each_mechanism_arrow(sDiagr* diagram, sDab* box, void* context, BoxArrowFn callback);
void for_each_call_arrow(sDiagr* diagram, sDab* box, void* context, BoxArrowFn callback);

// The boxes of the diagram that g_atyps selects. A data store, external
// or referent box is passed once per master record: the master gets the
// visit mark (bit 0x80 of its in-use byte), which the report clears.
using ReportBoxFn = void (*)(void* context, sDab* box, int index);
void for_each_report_box(sDiagr* diagram, void* context, ReportBoxFn callback);

// The context record of walk_activity_boxes: the callback gets a copy
// whose `user` and `extra` are the caller's and whose other members name
// the box's diagram record, its object record and the diagram index.
struct sActivityWalk {
  void* user;
  sDiagr* diagram;
  int record;
  int dgrid;
  void* extra;
};
using ActivityBoxFn = void (*)(sActivityWalk* context, sDab* box, int index);
void walk_activity_boxes(sDiagr* diagram, const sActivityWalk* context, ActivityBoxFn callback);

using ReportDiagramFn = void (*)(void* context, sDiagr* diagram, int index);
void walk_child_diagrams(sDiagr* diagram, void* context, ReportDiagramFn callback);
void walk_from_selected_diagram(void* context, ReportDiagramFn callback);
void walk_from_top_diagram(void* context, ReportDiagramFn callback);

namespace pm::reports {
// walk_from_top_diagram without a depth limit (the lists and the
// consistency report take every diagram); g_dpthlev and g_curdpth come back.
void WalkEveryDiagram(void* context, ReportDiagramFn callback);
}  // namespace pm::reports
