#pragma once
// Deleting and cutting the selected objects of the current diagram (g_cww):
// boxes with their arrows and decompositions, or one activity cut for a
// later paste; selected arrows, labels and text blocks. Also the cut marks
// of the model's diagram list that a pending cut leaves behind.
//
// Cut marks of a diagram's kind: -5 cut root, -6 cut subtree, -7 and -8 the
// same parked while the model explorer cuts an activity of its own.
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"

namespace pm::diagramwin {

// What the deletion asks of the window part: the box's rebinding to a new
// activity record and the explorer's method tree. The window part hands its
// host over; until then NoDeletionWindows answers. A removed activity or
// diagram reaches the explorer's trees through the model-change notifier.
class DeletionHost {
 public:
  virtual ~DeletionHost() = default;
  // The box g_editidx shows activity `to` in place of `from`, references
  // moved over unless on a cut diagram; false leaves the box to the caller.
  virtual bool replaceBoxActivity(int from, int to) = 0;
  // The explorer's method tree rebuilt.
  virtual void rebuildMethodTree() = 0;
};
// Only the box changes (false); no explorer.
class NoDeletionWindows : public DeletionHost {
 public:
  bool replaceBoxActivity(int, int) override { return false; }
  void rebuildMethodTree() override {}
};
// The host is not owned; null puts NoDeletionWindows back.
void SetDeletionHost(DeletionHost* host);
DeletionHost& CurrentDeletionHost();

// "Activity: name", "Unnamed Activity", "Junction: J7", ...
std::string KindedActDisplayName(sModel* model, int actid);

// Mode 0 cut / delete, 1 move / rename; quiet 1 asks nothing. Always 1.
int delete_selected_objects(HWND window, int mode, int quiet);
// The commands 25286 (mode 0) and 25291 (mode 1, nothing without a
// selected box): the deletion, then sorting and border renumbering.
void delete_command(HWND window, int mode);

void mark_subtree_pages(sDiagr* diagrams, int diagram, int count);
void park_cut_marks(sDiagr* diagrams, int count);

// The model explorer's cut of a box: box `box` of diagram `dgrid`, when that
// page is the current workspace's, selected alone and deleted silently.
void cut_box_silently(sModel* model, int dgrid, int box);

// Fills the model explorer's cut of a box (a silent delete with cut state
// -8) and mark_subtree_pages of an activity move, where still empty.
void InstallDeletion();

// For a selected net, the net that takes over its links, or -1.
int find_replacement_label(int net);

}  // namespace pm::diagramwin
