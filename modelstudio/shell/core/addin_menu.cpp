/*
 * Builds the Add-Ins sub-menu from a flat list of records and runs the add-in manager through one
 * entry point. The handle g_hAddinMgr is the shared state: AddInEntryPoint sets it on the first
 * successful load, LoadAddInListOnce returns at once when it is set, and ResetAddInManager clears
 * it.
 */
#include "modelstudio/shell/core/addin_menu.h"

#include <string>

#include "modelstudio/shell/core/explorer_calls.h"
#include "platform/core/dynlib.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;

namespace pm::shell {
namespace {
// Loaded once per run and kept: items run from it at any time.
HMODULE g_hAddinMgr = nullptr;
}  // namespace

void AppendAddInItems(AddInMenuTarget& menu, const VCAddinItemArray& items, std::size_t& index,
                      pm::uiresources::CommandId& nextId) {
  // A separator is owed after a sub-menu but added only when a plain item follows. For plain A,
  // popup P holding B and an end record, then plain C, with nextId 25801, the ids are A 25801, B
  // 25802 and C 25803, with separators before P and before C.
  bool separatorOwed = false;
  while (index < items.size() && nextId <= kAddInLastId) {
    const VCAddinItem& item = items[index++];
    if (item.end) return;
    if (item.popup) {
      menu.AppendSeparator();
      AddInMenuTarget* sub = menu.AppendPopup(item.text);
      if (sub == nullptr) return;
      AppendAddInItems(*sub, items, index, nextId);
      separatorOwed = true;
      continue;
    }
    if (separatorOwed) {
      menu.AppendSeparator();
      separatorOwed = false;
    }
    menu.AppendItem(item.text, nextId, !item.command.empty());
    nextId = pm::uiresources::CommandIdAt(nextId, 1);
  }
}

RunAddInMgrFunc AddInEntryPoint(bool* loadedNow) {
  if (loadedNow != nullptr) *loadedNow = false;
  // A failed load leaves the handle null, so the next call tries again and repeats the message.
  if (g_hAddinMgr == nullptr) {
    g_hAddinMgr = ::LoadLibrary(kAddInLibrary);
    if (g_hAddinMgr == nullptr) {
      // The message names the library by its Windows name; the file this
      // system looked for follows, so the user can tell what is missing.
      const char* message = LoadMsgStr(kStrCannotLoadAddinmanagerDll);
      std::string text = message != nullptr ? message : "";
      const std::string file = pm::platform::LibraryFile(kAddInLibrary);
      if (!file.empty()) text += "\n\n" + file;
      AfxMessageBox(text.c_str());
      return nullptr;
    }
    if (loadedNow != nullptr) *loadedNow = true;
  }
  auto run = reinterpret_cast<RunAddInMgrFunc>(::GetProcAddress(g_hAddinMgr, "RunAddInMgr"));
  if (run == nullptr) AfxMessageBox(LoadMsgStr(kStrCannotGetAddressRunAddInMgr));
  return run;
}

bool AddInLibraryLoaded() { return g_hAddinMgr != nullptr; }

void RunAddInManagerCommand(int command, VCAddinItemArray& items) {
  RunAddInMgrFunc run = AddInEntryPoint();
  if (run == nullptr) return;
  // The trees are refreshed while the count is still raised; the test before the decrement keeps
  // it from going below zero.
  ++g_inadialog;
  run(command, kAddInApplication, NumberOf(kAddInFirstId), &items);
  CurrentExplorerCommandHost().refreshTrees();
  if (g_inadialog > 0) --g_inadialog;
  g_helpid = kHelpNone;
}

void LoadAddInListOnce(VCAddinItemArray& items) {
  if (g_hAddinMgr != nullptr) return;
  bool loadedNow = false;
  RunAddInMgrFunc run = AddInEntryPoint(&loadedNow);
  if (run != nullptr) run(kAddInReload, kAddInApplication, NumberOf(kAddInFirstId), &items);
}

void ResetAddInManager() {
  // Entry points handed out earlier must not be called after this.
  if (g_hAddinMgr != nullptr) ::FreeLibrary(g_hAddinMgr);
  g_hAddinMgr = nullptr;
}

}  // namespace pm::shell
