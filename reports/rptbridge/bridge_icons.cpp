#include "reports/rptbridge/bridge_icons.h"

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/qt/qt_frame.h"

namespace pm::rptbridge {

HICON LoadChainIcon(int id) {
  LPCSTR name = MAKEINTRESOURCE(static_cast<WORD>(id & 0xFFFF));
  HINSTANCE module = AfxFindResourceHandle(name, RT_GROUP_ICON);
  return LoadIcon(module, name);
}

}  // namespace pm::rptbridge

namespace {

// On load the bridge joins the program's resource chain, so that icons
// named by resource id are found in the program's resource library.
struct BridgeLibrary {
  HINSTANCE handle;
  BridgeLibrary() : handle(pm::platform::GetOrCreateModule("rptbridge")) {
    pm::platform::JoinResourceChain(handle);
  }
  ~BridgeLibrary() { pm::platform::LeaveResourceChain(handle); }
};

[[maybe_unused]] const BridgeLibrary g_library;

}  // namespace
