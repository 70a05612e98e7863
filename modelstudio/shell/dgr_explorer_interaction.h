#pragma once
// How the "Diagrams" tab answers the user: a click opens an item, a click on
// the current item renames it in place, a double click opens the diagram's
// or the model's properties (or runs a group's Add command), the right
// button offers a group's Add command or a go-to menu of the diagrams
// related to a diagram, and resting the mouse shows the diagram's number
// and name. InstallInteraction hands these to the diagram tree.
#include <string>

#include "platform/core/wintypes.h"

class CDgrExplorer;
struct sModel;

namespace pm::shell {

// What the interaction asks of the diagram windows, built elsewhere.
struct DgrInteractionCalls {
  // The window's activation of an object through the methodology object of
  // its diagram kind (DispatchMethodologyHit): 19 the model's properties,
  // 18 a node tree's, 0 the diagram's. Default: nothing.
  void (*activateObject)(HWND window, int objectKind) = nullptr;
  // invalid_frame_footer of a diagram window. Default: nothing.
  void (*invalidFrameFooter)(HWND window) = nullptr;
  // The renames of the model utilities, on the current model:
  // set_diagram_title (page id, or -10 - index; owned title or null),
  // rename_box_wrapped (page, activity, owned name: the name to store),
  // set_activity_name (activity, owned name) and refit_box_after_rename.
  // Defaults: the title or name is stored in the record as it is; no
  // wrapping, no refit.
  void (*setDiagramTitle)(int pageId, char* title) = nullptr;
  char* (*renameBoxWrapped)(int page, int actid, char* name) = nullptr;
  void (*setActivityName)(int actid, char* name) = nullptr;
  void (*refitBoxAfterRename)(int page, int actid) = nullptr;
};
void SetDgrInteractionCalls(const DgrInteractionCalls& calls);
const DgrInteractionCalls& CurrentDgrInteractionCalls();

// The handlers (also reached through SetDgrExplorerInteraction).
void DgrClickItem(CDgrExplorer& tree, int item);
void DgrClickSelected(CDgrExplorer& tree, int item);
void DgrDoubleClick(CDgrExplorer& tree, int item);
void DgrRightClick(CDgrExplorer& tree, int item, POINT client);
void DgrGoToCommand(CDgrExplorer& tree, UINT id);
char* DgrGetEditText(CDgrExplorer& tree, BOOL* supplied);
BOOL DgrEndLabelEdit(CDgrExplorer& tree);
void DgrCommitLabelEdit(CDgrExplorer& tree);
void DgrShowItemTip(CDgrExplorer& tree);
// The hover label's text of an item (number, blank, text for an ordinary
// diagram; the text alone otherwise).
std::string DgrItemTipText(CDgrExplorer& tree, int item);

// Fills the diagram tree's interaction with the handlers above.
void InstallDgrExplorerInteraction();

}  // namespace pm::shell
