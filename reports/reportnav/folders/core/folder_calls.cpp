#include "reports/reportnav/folders/core/folder_calls.h"

#include "reports/reportnav/shell/core/host_slot.h"

namespace pm::reportnav {

FolderFrameHost* SetFolderFrameHost(FolderFrameHost* host) {
  return SharedHostSlot<FolderFrameHost, NoFolderFrame>().Set(host);
}
FolderFrameHost& FolderFrame() { return SharedHostSlot<FolderFrameHost, NoFolderFrame>().Get(); }

QueryEditHost* SetQueryEditHost(QueryEditHost* host) {
  return SharedHostSlot<QueryEditHost, NoQueryEditor>().Set(host);
}
QueryEditHost& QueryEditing() { return SharedHostSlot<QueryEditHost, NoQueryEditor>().Get(); }

AvailableReportsHost* SetAvailableReportsHost(AvailableReportsHost* host) {
  return SharedHostSlot<AvailableReportsHost, NoAvailableReports>().Set(host);
}
AvailableReportsHost& AvailableReports() {
  return SharedHostSlot<AvailableReportsHost, NoAvailableReports>().Get();
}

DeleteReportHost* SetDeleteReportHost(DeleteReportHost* host) {
  return SharedHostSlot<DeleteReportHost, NoDeleteReportDialog>().Set(host);
}
DeleteReportHost& DeleteReportDialogs() {
  return SharedHostSlot<DeleteReportHost, NoDeleteReportDialog>().Get();
}

FolderListHost* SetFolderListHost(FolderListHost* host) {
  return SharedHostSlot<FolderListHost, NoFolderList>().Set(host);
}
FolderListHost& FolderList() { return SharedHostSlot<FolderListHost, NoFolderList>().Get(); }

NodePrintHost* SetNodePrintHost(NodePrintHost* host) {
  return SharedHostSlot<NodePrintHost, NoNodePrinting>().Set(host);
}
NodePrintHost& NodePrinting() { return SharedHostSlot<NodePrintHost, NoNodePrinting>().Get(); }

DisplayOptionsHost* SetDisplayOptionsHost(DisplayOptionsHost* host) {
  return SharedHostSlot<DisplayOptionsHost, NoDisplayOptions>().Set(host);
}
DisplayOptionsHost& DisplayOptions() {
  return SharedHostSlot<DisplayOptionsHost, NoDisplayOptions>().Get();
}

FolderServersHost* SetFolderServersHost(FolderServersHost* host) {
  return SharedHostSlot<FolderServersHost, NoFolderServers>().Set(host);
}
FolderServersHost& FolderServers() {
  return SharedHostSlot<FolderServersHost, NoFolderServers>().Get();
}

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
