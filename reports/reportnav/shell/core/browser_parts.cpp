#include "reports/reportnav/shell/core/browser_parts.h"

#include "reports/reportnav/shell/core/host_slot.h"

namespace pm::reportnav {
namespace {

int NoParameterValue(void*, const char*, void*, int) { return 0; }
int PassEveryLogEntry(void*, const char*, void*, int) { return 1; }

// Never destroyed: the library's unloading still calls the parts.
template <typename Host, typename Default>
HostSlot<Host, Default>& Slot() {
  static auto* slot = new HostSlot<Host, Default>();
  return *slot;
}

}  // namespace

KWQUERYPARAMPROC NoBrowserFrame::queryParameterCallback() { return &NoParameterValue; }
KWQUERYPARAMPROC NoLogFilter::logFilterCallback() { return &PassEveryLogEntry; }

BrowserFrameHost* SetBrowserFrameHost(BrowserFrameHost* host) {
  return Slot<BrowserFrameHost, NoBrowserFrame>().Set(host);
}
BrowserFrameHost& FrameHost() { return Slot<BrowserFrameHost, NoBrowserFrame>().Get(); }

BrowserResultsHost* SetBrowserResultsHost(BrowserResultsHost* host) {
  return Slot<BrowserResultsHost, NoBrowserResults>().Set(host);
}
BrowserResultsHost& ResultsHost() { return Slot<BrowserResultsHost, NoBrowserResults>().Get(); }

BrowserFoldersHost* SetBrowserFoldersHost(BrowserFoldersHost* host) {
  return Slot<BrowserFoldersHost, NoBrowserFolders>().Set(host);
}
BrowserFoldersHost& FoldersHost() { return Slot<BrowserFoldersHost, NoBrowserFolders>().Get(); }

ReportServersHost* SetReportServersHost(ReportServersHost* host) {
  return Slot<ReportServersHost, NoReportServers>().Set(host);
}
ReportServersHost& ServersHost() { return Slot<ReportServersHost, NoReportServers>().Get(); }

LogFilterHost* SetLogFilterHost(LogFilterHost* host) {
  return Slot<LogFilterHost, NoLogFilter>().Set(host);
}
LogFilterHost& LogFilter() { return Slot<LogFilterHost, NoLogFilter>().Get(); }

ExportTargetsHost* SetExportTargetsHost(ExportTargetsHost* host) {
  return Slot<ExportTargetsHost, NoExportTargets>().Set(host);
}
ExportTargetsHost& ExportTargetsOfBrowser() {
  return Slot<ExportTargetsHost, NoExportTargets>().Get();
}

void ResetBrowserPartHosts() {
  SetBrowserFrameHost(nullptr);
  SetBrowserResultsHost(nullptr);
  SetBrowserFoldersHost(nullptr);
  SetReportServersHost(nullptr);
  SetLogFilterHost(nullptr);
  SetExportTargetsHost(nullptr);
}

}  // namespace pm::reportnav
