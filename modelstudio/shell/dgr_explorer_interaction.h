#pragma once
// How the "Diagrams" tab answers the user: a click opens an item, a click on
// the current item renames it in place, a double click opens the diagram's
// or the model's properties (or runs a group's Add command), the right
// button offers a group's Add command or a go-to menu of the diagrams
// related to a diagram, and resting the mouse shows the diagram's number
// and name. InstallInteraction hands these to the diagram tree.
#include <string>

#include "platform/core/wintypes.h"
#include "uiresources/command_ids.h"

class CDgrExplorer;
struct sModel;

namespace pm::shell {

// What the interaction asks of the diagram windows and the model utilities.
class DgrInteractionHost {
 public:
  virtual ~DgrInteractionHost() = default;
  // The window's activation of an object through the methodology object of
  // its diagram kind: 19 the model's properties, 18 a node tree's, 0 the
  // diagram's.
  virtual void activateObject(HWND window, int objectKind) = 0;
  // The footer of a diagram window repainted.
  virtual void invalidFrameFooter(HWND window) = 0;
  // The renames, on the current model: the diagram's title (page id, or
  // -10 - index; the title is owned by the call, null none), the name fitted
  // to the box (page, activity, owned name: the name to store), the
  // activity's name stored (owned) and the box refitted to it.
  virtual void setDiagramTitle(int pageId, char* title) = 0;
  virtual char* renameBoxWrapped(int page, int actid, char* name) = 0;
  virtual void setActivityName(int actid, char* name) = 0;
  virtual void refitBoxAfterRename(int page, int actid) = 0;
};

// The host without diagram windows: nothing is activated or repainted, the
// title or name is stored in the record as it is, without fitting or refit.
class NoDgrInteractionWindows : public DgrInteractionHost {
 public:
  void activateObject(HWND, int) override {}
  void invalidFrameFooter(HWND) override {}
  void setDiagramTitle(int pageId, char* title) override;
  char* renameBoxWrapped(int, int, char* name) override { return name; }
  void setActivityName(int actid, char* name) override;
  void refitBoxAfterRename(int, int) override {}
};

// The caller keeps the host; null puts the host without windows back.
void SetDgrInteractionHost(DgrInteractionHost* host);
DgrInteractionHost& CurrentDgrInteractionHost();

// The handlers (also reached through the DgrExplorerInteractionHost that
// InstallDgrExplorerInteraction installs).
void DgrClickItem(CDgrExplorer& tree, int item);
void DgrClickSelected(CDgrExplorer& tree, int item);
void DgrDoubleClick(CDgrExplorer& tree, int item);
void DgrRightClick(CDgrExplorer& tree, int item, POINT client);
void DgrGoToCommand(CDgrExplorer& tree, pm::uiresources::CommandId id);
char* DgrGetEditText(CDgrExplorer& tree, BOOL* supplied);
BOOL DgrEndLabelEdit(CDgrExplorer& tree);
void DgrCommitLabelEdit(CDgrExplorer& tree);
void DgrShowItemTip(CDgrExplorer& tree);
// The hover label's text of an item (number, blank, text for an ordinary
// diagram; the text alone otherwise).
std::string DgrItemTipText(CDgrExplorer& tree, int item);

// Hands the diagram tree a host of the handlers above.
void InstallDgrExplorerInteraction();

}  // namespace pm::shell
