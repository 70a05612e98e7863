#pragma once
// The decision tables of the diagram window's commands: the start pages of
// the object commands, the display and editing options the toggles flip,
// the object command a hit falls back on when no hit handler takes it, the
// label anchor fix of a trimmed border segment, the points where Insert
// Before and Insert After put a new box, and two model tests.
#include <functional>
#include <vector>

#include "platform/core/wintypes.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

namespace pm::diagramwin {

// The start page of a context-menu object command (the object under the
// context point opens there); -1 for other ids.
int ContextObjectStartPage(UINT id);
// The start page of a box command of the explorer menus (the activity of
// the edited box opens there); -1 for other ids.
int BoxExplorerStartPage(UINT id);
// The ids of the two tables, in table order.
std::vector<UINT> ContextObjectCommands();
std::vector<UINT> BoxExplorerCommands();

// A display toggle: the option byte of the model it flips and, for the
// numbers option, the bit (0 the whole byte). Null for other ids or
// without a model.
BYTE* DisplayToggleOption(sModel* model, UINT id, BYTE* bit);
// What a display toggle repaints besides the frame.
enum class ToggleRepaint { Frame, Boxes, ActivityBoxes, Labels };
ToggleRepaint DisplayToggleRepaint(UINT id);

// The editing options: 25450, 25451, 25453 flip their byte; 25452 and
// 25374 the text fitting (1 or 2 to 0, anything else to 1 or 2); 25455 to
// 25457 set the crossing breaks; 25373 flips block highlighting. FALSE
// for other ids or without a model.
BOOL ApplyEditingOption(sModel* model, UINT id);
// Whether the option command shows checked now (25374, 25373, 25455..25457).
BOOL EditingOptionChecked(const sModel* model, UINT id);

// The object command sent for a box that no hit handler took, by the
// reference kind of its activity record and the last object command.
UINT BoxObjectCommand(int referenceKind, UINT last);
// The command of the fallback for other hit kinds: 25405 (segments,
// labels, squiggles), 25410 (text blocks), 25271 (nothing, chart boxes),
// 0 (nothing runs).
UINT HitFallbackCommand(int hitKind);

// A diagram entry in use waits as a cut decomposition (kind -5).
BOOL model_has_cut_root(const sModel* model);
// A horizontal (first) or vertical segment of a link of the label is a real
// connection rather than a stub.
BOOL net_has_real_segment(sDiagr* diagram, int label);
// Moves the label's squiggle anchor onto the trim coordinate of a segment
// that carries the label when the anchor lies beyond the trim on the
// border side; kind 1 horizontal, 2 vertical.
void fix_label_anchor(HWND window, sPage* page, int kind, int segment);

// The model points where Insert Before and Insert After put a new box
// beside activity box `box` of the page; FALSE when `box` is not an
// activity box of the page.
BOOL InsertBeforePoint(const sPage* page, int box, POINT* point);
BOOL InsertAfterPoint(const sPage* page, int box, POINT* point);

// What the window's commands open in subsystems built elsewhere. Each
// empty call opens nothing.
struct WindowCommandCalls {
  // The Data Usage Editor (394) for the model, the activity and the rules
  // option, owned by the frame.
  std::function<void(HWND frame, sModel*, int activity, BYTE rules)> dataUsage;
  // The Diagram Object Editor (419), the UDP Definition Editor (447) and
  // the Cost Center Editor (440), owned by the frame.
  std::function<void(HWND frame)> objectDictionary;
  std::function<void(HWND frame)> udpDefinitionEditor;
  std::function<void(HWND frame)> costCenterEditor;
  // The Arrow Data Editor (460) for the model with no arrow preselected.
  std::function<void(HWND frame, sModel*)> arrowDataEditor;
  // The diagram wizards of 25340 (node tree), 25342 (swim lane) and 25343
  // (organization chart), run with the frame as their window.
  std::function<void(UINT id, HWND frame)> newDiagramWizard;
  // The Activity Box Count dialog (help 435) for the subordinates of the
  // edited chart box (g_editidx).
  std::function<void(HWND frame)> activityBoxCount;
  // The organization chart: a node deleted with its subtree, a sibling
  // inserted left or right of a node, and the chart laid out again.
  std::function<void(_sCww* ww, int box)> deleteSubtree;
  std::function<void(_sCww* ww, int box, bool left)> insertSibling;
  std::function<void(_sCww* ww)> layoutNodeTree;
  // Split Model (25520), Merge Model (25521), the merge option cleared
  // (25522) and the diagnostic dumps (25732-25737).
  std::function<void(UINT id, HWND frame)> modelCommand;
};
void SetWindowCommandCalls(const WindowCommandCalls& calls);
const WindowCommandCalls& CurrentWindowCommandCalls();

}  // namespace pm::diagramwin
