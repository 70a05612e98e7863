#pragma once
// The main frame's menus beyond its menu bar: the fourteen object context
// menus that diagram windows show, the Add-Ins sub-menu with its item list,
// and the registration of the repository, add-in, default font, arrow-type
// and diagram navigation commands with the frame's command table.
#include <array>

#include "modelstudio/shell/core/addin_menu.h"
#include "platform/qt/qt_menu.h"
#include "uiresources/command_ids.h"

class CCmdUI;

namespace pm::shell {

// The context menu resources, in the order the frame keeps them.
inline constexpr std::array<UINT, 14> kContextMenuResources = {25126, 25127, 25128, 25129, 25116,
                                                               25117, 25118, 25119, 25120, 25121,
                                                               25122, 25124, 25125, 25130};

// What the frame keeps for these menus.
class FrameMenus {
 public:
  // The menu resources; each shows its first sub-menu.
  std::array<CMenu, kContextMenuResources.size()> contextMenus;
  bool loaded = false;
  // The add-in records as the add-in manager delivers them.
  VCAddinItemArray addins;
};

// The repository commands 25240-25253 with the frame's repository flags,
// and their update.
void RunRepositoryMenuCommand(pm::uiresources::CommandId id);
void UpdateRepositoryMenuCommand(CCmdUI* ui);

// Registers the handlers and updates of 25240-25253, 25800-25899,
// 25422-25432 and 25368, 25933-25937, 25911, 25913, 25914, 25341 and 25344
// with the frame's command table.
void InstallFrameMenuCommands();

}  // namespace pm::shell
