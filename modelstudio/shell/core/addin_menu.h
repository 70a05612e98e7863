#pragma once
// The Add-Ins sub-menu of the Tools menu. The add-in manager library
// (addinmanager) keeps the user's add-in definitions, runs its own
// customisation dialog and runs an item when asked; the main frame loads it
// on first need, asks it for the item records and builds the sub-menu from
// them whenever the menu opens.
//
// The library is loaded by its Windows name through the platform loader,
// which takes it only from this system's own library folder by absolute
// path, never from a search path.
#include <cstddef>
#include <string>
#include <vector>

#include "framework/addins/addin_item.h"
#include "platform/core/wintypes.h"
#include "uiresources/command_ids.h"

namespace pm::shell {

inline constexpr pm::uiresources::CommandId kAddInCustomize =
    pm::uiresources::kCmdToolsAddInsCustomize;
inline constexpr pm::uiresources::CommandId kAddInFirstId =
    pm::uiresources::kCmdAddInFirst;  // told to the manager
// The first record's menu id.
inline constexpr pm::uiresources::CommandId kAddInFirstItem =
    pm::uiresources::CommandIdAt(kAddInFirstId, 1);
inline constexpr pm::uiresources::CommandId kAddInLastId = pm::uiresources::kCmdAddInLast;
inline constexpr const char* kAddInApplication = "Ardel";
inline constexpr const char* kAddInLibrary = "addinmanager.dll";
inline constexpr int kAddInReload = -2;

// Where the items of the list go: a menu, or a test's record of one.
class AddInMenuTarget {
 public:
  virtual ~AddInMenuTarget() = default;
  virtual void AppendSeparator() = 0;
  virtual void AppendItem(const std::string& text, pm::uiresources::CommandId id, bool enabled) = 0;
  // A new sub-menu appended with the text; null when none could be made.
  // The target keeps it.
  virtual AddInMenuTarget* AppendPopup(const std::string& text) = 0;
};

// Appends the records from `index` on, giving each plain record the next
// id up to kAddInLastId; an end record returns to the caller's level.
// `index` and `nextId` are shared with the nested levels.
void AppendAddInItems(AddInMenuTarget& menu, const VCAddinItemArray& items, std::size_t& index,
                      pm::uiresources::CommandId& nextId);

// The entry point of the add-in manager: loaded once per run (the library
// is never freed), looked up by name. Missing library: message 11215;
// missing entry point: 11216; both answer null. `loadedNow` tells whether
// this call loaded the library.
RunAddInMgrFunc AddInEntryPoint(bool* loadedNow = nullptr);
bool AddInLibraryLoaded();

// The Customize command (0) and the item commands (25801-25899): runs the
// manager inside g_inadialog, then lets the model explorer rebuild its
// trees, since an add-in may have changed models; g_helpid is kHelpNone afterwards.
void RunAddInManagerCommand(int command, VCAddinItemArray& items);

// What the Tools menu's opening does before the sub-menu is rebuilt: on the
// first opening the library is loaded and the list read (-2). Later
// openings keep the list (the customisation dialog reloads it itself).
void LoadAddInListOnce(VCAddinItemArray& items);

// Tests: forgets the loaded library (it is freed).
void ResetAddInManager();

}  // namespace pm::shell
