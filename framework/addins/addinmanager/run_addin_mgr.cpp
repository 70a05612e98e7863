// The library's one export, found by name by the main program.
#include "addinmanager_export.h"
#include "framework/addins/addin_item.h"
#include "framework/addins/addinmanager/addin_manager_dlg.h"
#include "framework/addins/addinmanager/addin_menu_tree.h"

namespace {

constexpr int kEditTree = 0;
constexpr int kReadTree = -2;

}  // namespace

extern "C" ADDINMANAGER_API int RunAddInMgr(int mode, const char* applicationName,
                                            UINT baseCommandId, VCAddinItemArray* items) {
  using namespace pm::addinmanager;
  CallState& state = LastCall();
  state.application = applicationName ? applicationName : "";
  state.base = static_cast<int>(baseCommandId);
  if (mode == kEditTree) {
    // The tree is read again however the editor was closed.
    RunAddInManagerDialog(state.application);
    if (items) ReadAddInTree(state.application, *items);
  } else if (mode == kReadTree) {
    if (items) ReadAddInTree(state.application, *items);
  } else if (items) {
    RunAddInCommand(mode, state.base, *items);
  }
  return 0;
}
