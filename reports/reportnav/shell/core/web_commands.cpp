#include "reports/reportnav/shell/core/web_commands.h"

#include "platform/core/host_slot.h"

namespace pm::reportnav {
namespace {
// Made on first use: parts hand their hosts over while the libraries load.
pm::platform::HostSlot<WebCommandHost, NoWebCommands>& Slot() {
  static pm::platform::HostSlot<WebCommandHost, NoWebCommands> slot;
  return slot;
}
}  // namespace

void SetWebCommandHost(WebCommandHost* host) { Slot().Set(host); }

WebCommandHost& WebCommands() { return Slot().Get(); }

}  // namespace pm::reportnav
