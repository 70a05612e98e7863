// The results answer the shell's calls: the shared drawing resources, the
// fonts and row height of the browser's lists, and the deletion of every
// result at reset.
#include "reports/reportnav/report/core/graphics.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_parts.h"

namespace pm::reportnav::report {
namespace {
class ResultsPart final : public BrowserResultsHost {
 public:
  void initResources(HWND window) override { InitReportGraphics(window); }
  void freeResources() override { FreeReportGraphics(); }
  HFONT font(int which) override {
    const ReportGraphics& g = Graphics();
    return which == 0 ? g.normal : which == 1 ? g.bold : which == 2 ? g.link : nullptr;
  }
  int listItemHeight() override { return Graphics().minRowHeight; }
  void deleteResults() override { DeleteAllReports(); }
};
}  // namespace

void InstallResults() {
  static ResultsPart results;
  SetBrowserResultsHost(&results);
}

}  // namespace pm::reportnav::report
