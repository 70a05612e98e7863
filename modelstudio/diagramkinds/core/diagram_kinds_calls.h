#pragma once
// Calls of the special diagram kinds into subsystems not built here (the
// scroll bars of the diagram window go to the dictionaries' routine): IDEF3 box numbers of the
// drawing code and the role association list of an activity kept by the editing code. Each null
// call takes the default written beside it.
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

namespace pm::diagramkinds {

inline constexpr int kScrollBarHorz = 0;
inline constexpr int kScrollBarVert = 1;

struct DiagramKindsCalls {
  // set_scroll_range_pos (window, bar, minimum, maximum, position); null:
  // the dictionaries' set_scroll_range_pos (tests put a recorder here).
  void (*setScrollRangePos)(HWND window, int bar, int minimum, int maximum, int position) = nullptr;
  // mk_idef3_actno (model, box index, diagram index): a new heap text; null:
  // no number.
  char* (*mkIdef3ActNo)(sModel* model, int box, int dgrid) = nullptr;
  // The role association list of an activity; null: the rules below.
  void (*addActRrgassoc)(sModel* model, long activity, long association) = nullptr;
  void (*delActRrgassoc)(sModel* model, long activity, long association) = nullptr;
  int (*findActRrgassoc)(sModel* model, long activity, long group, long* association,
                         long* role) = nullptr;
};
void SetDiagramKindsCalls(const DiagramKindsCalls& calls);
DiagramKindsCalls CurrentDiagramKindsCalls();

// Through the calls above, or their defaults:
// add: only with a role dictionary holding the association; an association
// of the same role group is replaced in place, else the id is appended.
void AddActRrgassoc(sModel* model, long activity, long association);
// del: the id's first position takes the last entry and the list shrinks by
// one (freed when empty); an id not in the list changes nothing.
void DelActRrgassoc(sModel* model, long activity, long association);
// find: the position in the activity's list of its association of the role
// group, with the association and its role; -1 (both -1) when none.
int FindActRrgassoc(sModel* model, long activity, long group, long* association, long* role);

// A failed internal check: logged, counted, and the caller recovers.
void InternalCheckFailed(const char* what);
int InternalCheckFailures();

// Puts the calls and the failure count back (tests).
void ResetDiagramKinds();

}  // namespace pm::diagramkinds
