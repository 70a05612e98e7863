#pragma once
// What the special diagram kinds ask of subsystems above them: the scroll
// bars of the diagram window, IDEF3 box numbers of the drawing code and the
// role association list of an activity kept by the editing code. The
// diagram kinds' window part and the program hand their hosts over at
// start-up; until then StandaloneDiagramKinds answers.
#include "platform/core/wintypes.h"
#include "procdata/core/model.h"

namespace pm::diagramkinds {

inline constexpr int kScrollBarHorz = 0;
inline constexpr int kScrollBarVert = 1;

class DiagramKindsHost {
 public:
  virtual ~DiagramKindsHost() = default;
  // set_scroll_range_pos (window, bar, minimum, maximum, position).
  virtual void setScrollRangePos(HWND window, int bar, int minimum, int maximum, int position) = 0;
  // mk_idef3_actno (model, box index, diagram index): a new heap text, null
  // for no number.
  virtual char* mkIdef3ActNo(sModel* model, int box, int dgrid) = 0;
  // The role association list of an activity.
  virtual void addActRrgassoc(sModel* model, long activity, long association) = 0;
  virtual void delActRrgassoc(sModel* model, long activity, long association) = 0;
  virtual int findActRrgassoc(sModel* model, long activity, long group, long* association,
                              long* role) = 0;
};

// The shell's set_scroll_range_pos, no IDEF3 numbers, and the rules below
// for the role association list.
class StandaloneDiagramKinds : public DiagramKindsHost {
 public:
  void setScrollRangePos(HWND window, int bar, int minimum, int maximum, int position) override;
  char* mkIdef3ActNo(sModel*, int, int) override { return nullptr; }
  void addActRrgassoc(sModel* model, long activity, long association) override;
  void delActRrgassoc(sModel* model, long activity, long association) override;
  int findActRrgassoc(sModel* model, long activity, long group, long* association,
                      long* role) override;
};

// The host is not owned; null puts StandaloneDiagramKinds back.
void SetDiagramKindsHost(DiagramKindsHost* host);
DiagramKindsHost& CurrentDiagramKindsHost();

// Through the host; StandaloneDiagramKinds' rules:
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

// Puts the host and the failure count back (tests).
void ResetDiagramKinds();

}  // namespace pm::diagramkinds
