/*
 * Keeps the current host of each outside part in a slot of its own, reached through a setter and a
 * getter. Code such as drops.cpp calls the getter at each use instead of keeping the reference, so
 * a host that is swapped takes effect at the next call.
 */
#include "reports/reportnav/folders/core/folder_calls.h"

#include "platform/core/host_slot.h"

namespace pm::reportnav {

// Setter and getter must name the same two template arguments, as another pair would be another
// specialization of SharedHostSlot.
FolderFrameHost* SetFolderFrameHost(FolderFrameHost* host) {
  return pm::platform::SharedHostSlot<FolderFrameHost, NoFolderFrame>().Set(host);
}
FolderFrameHost& FolderFrame() {
  return pm::platform::SharedHostSlot<FolderFrameHost, NoFolderFrame>().Get();
}

QueryEditHost* SetQueryEditHost(QueryEditHost* host) {
  return pm::platform::SharedHostSlot<QueryEditHost, NoQueryEditor>().Set(host);
}
QueryEditHost& QueryEditing() {
  return pm::platform::SharedHostSlot<QueryEditHost, NoQueryEditor>().Get();
}

AvailableReportsHost* SetAvailableReportsHost(AvailableReportsHost* host) {
  return pm::platform::SharedHostSlot<AvailableReportsHost, NoAvailableReports>().Set(host);
}
AvailableReportsHost& AvailableReports() {
  return pm::platform::SharedHostSlot<AvailableReportsHost, NoAvailableReports>().Get();
}

DeleteReportHost* SetDeleteReportHost(DeleteReportHost* host) {
  return pm::platform::SharedHostSlot<DeleteReportHost, NoDeleteReportDialog>().Set(host);
}
DeleteReportHost& DeleteReportDialogs() {
  return pm::platform::SharedHostSlot<DeleteReportHost, NoDeleteReportDialog>().Get();
}

FolderListHost* SetFolderListHost(FolderListHost* host) {
  return pm::platform::SharedHostSlot<FolderListHost, NoFolderList>().Set(host);
}
// With the default in place these calls do nothing, so RenameTimerProc can stop the timer without
// asking whether a list is shown.
FolderListHost& FolderList() {
  return pm::platform::SharedHostSlot<FolderListHost, NoFolderList>().Get();
}

NodePrintHost* SetNodePrintHost(NodePrintHost* host) {
  return pm::platform::SharedHostSlot<NodePrintHost, NoNodePrinting>().Set(host);
}
NodePrintHost& NodePrinting() {
  return pm::platform::SharedHostSlot<NodePrintHost, NoNodePrinting>().Get();
}

DisplayOptionsHost* SetDisplayOptionsHost(DisplayOptionsHost* host) {
  return pm::platform::SharedHostSlot<DisplayOptionsHost, NoDisplayOptions>().Set(host);
}
DisplayOptionsHost& DisplayOptions() {
  return pm::platform::SharedHostSlot<DisplayOptionsHost, NoDisplayOptions>().Get();
}

FolderServersHost* SetFolderServersHost(FolderServersHost* host) {
  return pm::platform::SharedHostSlot<FolderServersHost, NoFolderServers>().Set(host);
}
FolderServersHost& FolderServers() {
  return pm::platform::SharedHostSlot<FolderServersHost, NoFolderServers>().Get();
}

// The replaced hosts are not handed back, so a caller that wants one again must have kept its
// pointer. A host added to this file needs its own line here to take part in the reset.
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
