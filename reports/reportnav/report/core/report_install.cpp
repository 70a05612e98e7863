// The results answer the shell's calls: the shared drawing resources, the
// fonts and row height of the browser's lists, and the deletion of every
// result at reset.
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace pm::reportnav::report {

void InstallResults() {
  BrowserPartCalls parts = Parts();
  parts.initResources = [](HWND window) { InitReportGraphics(window); };
  parts.freeResources = [] { FreeReportGraphics(); };
  parts.font = [](int which) -> HFONT {
    const ReportGraphics& g = Graphics();
    return which == 0 ? g.normal : which == 1 ? g.bold : which == 2 ? g.link : nullptr;
  };
  parts.listItemHeight = [] { return Graphics().minRowHeight; };
  parts.deleteResults = &DeleteAllReports;
  SetBrowserPartCalls(parts);
}

}  // namespace pm::reportnav::report
