/*
 * Connects the shell with six browser parts: a part's setter and getter go through the same
 * SharedHostSlot instantiation, so the host handed to one is what the other reaches. The interface
 * and default class together pick the slot, so both functions of a pair must name the same two
 * types. The call-backs at the top give the default frame and log filter a callable function to
 * answer instead of null.
 */
#include "reports/reportnav/shell/core/browser_parts.h"

#include "platform/core/host_slot.h"

namespace pm::reportnav {
namespace {

int NoParameterValue(void*, const char*, void*, int) { return 0; }
// Leaves the filter block untouched, so RelayFilter sees 1 with a null selection and sets no
// criteria, which keeps every entry.
int PassEveryLogEntry(void*, const char*, void*, int) { return 1; }

}  // namespace

KWQUERYPARAMPROC NoBrowserFrame::queryParameterCallback() { return &NoParameterValue; }
KWQUERYPARAMPROC NoLogFilter::logFilterCallback() { return &PassEveryLogEntry; }

BrowserFrameHost* SetBrowserFrameHost(BrowserFrameHost* host) {
  return pm::platform::SharedHostSlot<BrowserFrameHost, NoBrowserFrame>().Set(host);
}
BrowserFrameHost& FrameHost() {
  return pm::platform::SharedHostSlot<BrowserFrameHost, NoBrowserFrame>().Get();
}

BrowserResultsHost* SetBrowserResultsHost(BrowserResultsHost* host) {
  return pm::platform::SharedHostSlot<BrowserResultsHost, NoBrowserResults>().Set(host);
}
BrowserResultsHost& ResultsHost() {
  return pm::platform::SharedHostSlot<BrowserResultsHost, NoBrowserResults>().Get();
}

BrowserFoldersHost* SetBrowserFoldersHost(BrowserFoldersHost* host) {
  return pm::platform::SharedHostSlot<BrowserFoldersHost, NoBrowserFolders>().Set(host);
}
BrowserFoldersHost& FoldersHost() {
  return pm::platform::SharedHostSlot<BrowserFoldersHost, NoBrowserFolders>().Get();
}

ReportServersHost* SetReportServersHost(ReportServersHost* host) {
  return pm::platform::SharedHostSlot<ReportServersHost, NoReportServers>().Set(host);
}
ReportServersHost& ServersHost() {
  return pm::platform::SharedHostSlot<ReportServersHost, NoReportServers>().Get();
}

LogFilterHost* SetLogFilterHost(LogFilterHost* host) {
  return pm::platform::SharedHostSlot<LogFilterHost, NoLogFilter>().Set(host);
}
LogFilterHost& LogFilter() {
  return pm::platform::SharedHostSlot<LogFilterHost, NoLogFilter>().Get();
}

ExportTargetsHost* SetExportTargetsHost(ExportTargetsHost* host) {
  return pm::platform::SharedHostSlot<ExportTargetsHost, NoExportTargets>().Set(host);
}
ExportTargetsHost& ExportTargetsOfBrowser() {
  return pm::platform::SharedHostSlot<ExportTargetsHost, NoExportTargets>().Get();
}

// Drops the setters' answers, so a caller that wants a host back afterwards must have kept its
// pointer.
void ResetBrowserPartHosts() {
  SetBrowserFrameHost(nullptr);
  SetBrowserResultsHost(nullptr);
  SetBrowserFoldersHost(nullptr);
  SetReportServersHost(nullptr);
  SetLogFilterHost(nullptr);
  SetExportTargetsHost(nullptr);
}

}  // namespace pm::reportnav
