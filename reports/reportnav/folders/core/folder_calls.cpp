#include "reports/reportnav/folders/core/folder_calls.h"

#include "reports/reportnav/shell/core/host_slot.h"

namespace pm::reportnav {
namespace {

// Never destroyed: the library's unloading still deletes the nodes.
template <typename Host, typename Default>
HostSlot<Host, Default>& Slot() {
  static auto* slot = new HostSlot<Host, Default>();
  return *slot;
}

}  // namespace

FolderFrameHost* SetFolderFrameHost(FolderFrameHost* host) {
  return Slot<FolderFrameHost, NoFolderFrame>().Set(host);
}
FolderFrameHost& FolderFrame() { return Slot<FolderFrameHost, NoFolderFrame>().Get(); }

QueryEditHost* SetQueryEditHost(QueryEditHost* host) {
  return Slot<QueryEditHost, NoQueryEditor>().Set(host);
}
QueryEditHost& QueryEditing() { return Slot<QueryEditHost, NoQueryEditor>().Get(); }

AvailableReportsHost* SetAvailableReportsHost(AvailableReportsHost* host) {
  return Slot<AvailableReportsHost, NoAvailableReports>().Set(host);
}
AvailableReportsHost& AvailableReports() {
  return Slot<AvailableReportsHost, NoAvailableReports>().Get();
}

DeleteReportHost* SetDeleteReportHost(DeleteReportHost* host) {
  return Slot<DeleteReportHost, NoDeleteReportDialog>().Set(host);
}
DeleteReportHost& DeleteReportDialogs() {
  return Slot<DeleteReportHost, NoDeleteReportDialog>().Get();
}

FolderListHost* SetFolderListHost(FolderListHost* host) {
  return Slot<FolderListHost, NoFolderList>().Set(host);
}
FolderListHost& FolderList() { return Slot<FolderListHost, NoFolderList>().Get(); }

NodePrintHost* SetNodePrintHost(NodePrintHost* host) {
  return Slot<NodePrintHost, NoNodePrinting>().Set(host);
}
NodePrintHost& NodePrinting() { return Slot<NodePrintHost, NoNodePrinting>().Get(); }

DisplayOptionsHost* SetDisplayOptionsHost(DisplayOptionsHost* host) {
  return Slot<DisplayOptionsHost, NoDisplayOptions>().Set(host);
}
DisplayOptionsHost& DisplayOptions() { return Slot<DisplayOptionsHost, NoDisplayOptions>().Get(); }

void ResetFolderHosts() {
  SetFolderFrameHost(nullptr);
  SetQueryEditHost(nullptr);
  SetAvailableReportsHost(nullptr);
  SetDeleteReportHost(nullptr);
  SetFolderListHost(nullptr);
  SetNodePrintHost(nullptr);
  SetDisplayOptionsHost(nullptr);
}

}  // namespace pm::reportnav
