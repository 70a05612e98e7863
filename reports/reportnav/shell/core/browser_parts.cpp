#include "reports/reportnav/shell/core/browser_parts.h"

#include "reports/reportnav/shell/core/host_slot.h"

namespace pm::reportnav {
namespace {

int NoParameterValue(void*, const char*, void*, int) { return 0; }
int PassEveryLogEntry(void*, const char*, void*, int) { return 1; }

}  // namespace

KWQUERYPARAMPROC NoBrowserFrame::queryParameterCallback() { return &NoParameterValue; }
KWQUERYPARAMPROC NoLogFilter::logFilterCallback() { return &PassEveryLogEntry; }

BrowserFrameHost* SetBrowserFrameHost(BrowserFrameHost* host) {
  return SharedHostSlot<BrowserFrameHost, NoBrowserFrame>().Set(host);
}
BrowserFrameHost& FrameHost() { return SharedHostSlot<BrowserFrameHost, NoBrowserFrame>().Get(); }

BrowserResultsHost* SetBrowserResultsHost(BrowserResultsHost* host) {
  return SharedHostSlot<BrowserResultsHost, NoBrowserResults>().Set(host);
}
BrowserResultsHost& ResultsHost() {
  return SharedHostSlot<BrowserResultsHost, NoBrowserResults>().Get();
}

BrowserFoldersHost* SetBrowserFoldersHost(BrowserFoldersHost* host) {
  return SharedHostSlot<BrowserFoldersHost, NoBrowserFolders>().Set(host);
}
BrowserFoldersHost& FoldersHost() {
  return SharedHostSlot<BrowserFoldersHost, NoBrowserFolders>().Get();
}

ReportServersHost* SetReportServersHost(ReportServersHost* host) {
  return SharedHostSlot<ReportServersHost, NoReportServers>().Set(host);
}
ReportServersHost& ServersHost() {
  return SharedHostSlot<ReportServersHost, NoReportServers>().Get();
}

LogFilterHost* SetLogFilterHost(LogFilterHost* host) {
  return SharedHostSlot<LogFilterHost, NoLogFilter>().Set(host);
}
LogFilterHost& LogFilter() { return SharedHostSlot<LogFilterHost, NoLogFilter>().Get(); }

ExportTargetsHost* SetExportTargetsHost(ExportTargetsHost* host) {
  return SharedHostSlot<ExportTargetsHost, NoExportTargets>().Set(host);
}
ExportTargetsHost& ExportTargetsOfBrowser() {
  return SharedHostSlot<ExportTargetsHost, NoExportTargets>().Get();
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
