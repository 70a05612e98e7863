#include "reports/reportnav/web/core/web_calls.h"

#include "platform/core/host_slot.h"

namespace pm::reportnav::web {

namespace {
// Made on first use: parts hand their hosts over while the libraries load.
pm::platform::HostSlot<WebPageDialogHost, NoWebPageDialogs>& Dialogs() {
  static pm::platform::HostSlot<WebPageDialogHost, NoWebPageDialogs> slot;
  return slot;
}
pm::platform::HostSlot<ExportStyleHost, NoExportStyles>& Styles() {
  static pm::platform::HostSlot<ExportStyleHost, NoExportStyles> slot;
  return slot;
}
}  // namespace

WebPageDialogHost* SetWebPageDialogHost(WebPageDialogHost* host) { return Dialogs().Set(host); }
WebPageDialogHost& WebDialogs() { return Dialogs().Get(); }
ExportStyleHost* SetExportStyleHost(ExportStyleHost* host) { return Styles().Set(host); }
ExportStyleHost& ExportStyles() { return Styles().Get(); }

}  // namespace pm::reportnav::web
