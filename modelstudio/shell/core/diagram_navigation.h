#pragma once
// Moving between the diagrams of a model (sibling, parent, child), finding
// a source diagram for a new FEO diagram or IDEF3 scenario, and the two
// situation-dependent items of the object context menus: the unit-of-work
// item and the merge-flag item.
#include <string>

#include "platform/core/wintypes.h"
#include "uiresources/command_ids.h"

struct sModel;
struct sPage;
struct _sCww;

namespace pm::shell {

// What the navigation commands ask of the diagram windows and dialogs, one
// host per part that answers. Each is handed over at start-up by the part
// that implements it; until then its default answers and does nothing.

// The model files' loader: opens the window of a diagram that has none.
class DiagramOpenHost {
 public:
  virtual ~DiagramOpenHost() = default;
  virtual void openDiagramWindow(sModel* model, int diagram) = 0;
};
class NoDiagramOpen : public DiagramOpenHost {
 public:
  void openDiagramWindow(sModel*, int) override {}
};
// The host is not owned; null puts NoDiagramOpen back.
void SetDiagramOpenHost(DiagramOpenHost* host);
DiagramOpenHost& CurrentDiagramOpenHost();

// The diagram window: opens or activates the box's decomposition, or asks
// for a new one.
class ChildDiagramHost {
 public:
  virtual ~ChildDiagramHost() = default;
  virtual void goToChildDiagram(_sCww* ww, int box) = 0;
};
class NoChildDiagram : public ChildDiagramHost {
 public:
  void goToChildDiagram(_sCww*, int) override {}
};
// The host is not owned; null puts NoChildDiagram back.
void SetChildDiagramHost(ChildDiagramHost* host);
ChildDiagramHost& CurrentChildDiagramHost();

// The new-diagram dialog (parent, model, current diagram, type 0 FEO / 1
// IDEF3 scenario) run modally; the dialog itself makes the diagram.
class NewDiagramDialogHost {
 public:
  virtual ~NewDiagramDialogHost() = default;
  virtual void runNewDiagramDialog(HWND parent, sModel* model, int diagram, int type) = 0;
};
class NoNewDiagramDialog : public NewDiagramDialogHost {
 public:
  void runNewDiagramDialog(HWND, sModel*, int, int) override {}
};
// The host is not owned; null puts NoNewDiagramDialog back.
void SetNewDiagramDialogHost(NewDiagramDialogHost* host);
NewDiagramDialogHost& CurrentNewDiagramDialogHost();

// The current window's diagram index, or -1 when it has none in range.
int CurrentDiagramIndex(const _sCww* ww);

// The next diagram after `current` (by index, wrapping round to the ones
// before it) that is in use, decomposes the same activity and is of the
// same level class (both context diagrams or both not). -1: none.
int FindSiblingDiagram(const sModel* model, int current);

// The diagram that the parent command goes to: the current diagram's parent
// diagram, the context diagram when that slot is no longer in use; -1 when
// there is none. `parentActivity` gets the activity the current diagram
// decomposes.
int ParentDiagramTarget(const sModel* model, int current, int* parentActivity);

// The activity boxes of a page whose selection state is 8 (selected); the
// last of them in `last` (-1 when none). A page with exactly one box counts
// it as selected.
int SelectedBoxForChild(const sPage* page, int* last);

// Whether a slot of the model can be the source of a new diagram: type 0 a
// FEO diagram (IDEF0 or DFD), 1 an IDEF3 scenario. Every slot is looked at,
// so deleted slots before the later diagrams do not hide them.
bool HasNewDiagramSource(const sModel* model, int type);

// The edits the context menu adjustment makes, on a menu or a test's record.
class ContextMenuEdit {
 public:
  virtual ~ContextMenuEdit() = default;
  // The position of the item of a command, -1 when the menu has none.
  virtual int Find(pm::uiresources::CommandId id) const = 0;
  virtual void Delete(pm::uiresources::CommandId id) = 0;
  virtual void InsertAt(int position, pm::uiresources::CommandId id, const std::string& text) = 0;
  virtual void Append(pm::uiresources::CommandId id, const std::string& text) = 0;
};

inline constexpr pm::uiresources::CommandId kUowActivityItem = pm::uiresources::kCmdActivityUOW;
inline constexpr pm::uiresources::CommandId kUowArrowItem = pm::uiresources::kCmdICOMUOW;
inline constexpr pm::uiresources::CommandId kMergeFlagItem = pm::uiresources::kCmdClearMergeMarks;

struct ContextMenuSituation {
  int kind = 0;                            // methodology of the diagram
  bool displayUow = false;                 // the "DisplayUOWProp" setting
  pm::uiresources::CommandId uowItem{};    // kUowActivityItem or kUowArrowItem
  pm::uiresources::CommandId uowAnchor{};  // the item it follows
  bool hasMergeItem = false;               // the activity and call arrow menus
  bool mergeFlag = false;                  // the model's merge/overwrite flag
  std::string uowText;                     // string 14187
  std::string mergeText;                   // string 14236
};
// Adjusts the two items before the menu shows. False when the unit-of-work
// item has to come back but its anchor is not in the menu: nothing is shown.
bool AdjustContextMenu(ContextMenuEdit& menu, const ContextMenuSituation& s);

}  // namespace pm::shell
