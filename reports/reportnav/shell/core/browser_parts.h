#pragma once
// The hosts the shell reaches the browser's other parts through, one per
// part: the browser frame, the results (their shared drawing resources and
// their deletion), the folder tree (its nodes, the output archive, the
// folder script and the drag-and-drop broker), the report servers, the log
// filter and the export targets. Each part implements its host and hands
// it over at the library's install; until then the part's default answers
// (the No... classes below).
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav::report {
class CReport;
}

namespace pm::reportnav {

class CReportDef;
class CViewDef;

// The browser frame.
class BrowserFrameHost {
 public:
  virtual ~BrowserFrameHost() = default;
  // Creates and opens the frame with the parent; false: none.
  virtual bool openFrame(HWND parent) = 0;
  virtual void focusFrame() = 0;
  virtual void addHostReports(HRTM reports) = 0;
  virtual void destroyFrame() = 0;
  virtual void activateFrame() = 0;
  virtual void clearResultCombo() = 0;
  // Runs the report node (from findReportNode) in the frame.
  virtual void executeNode(void* node) = 0;
  // The frame's accelerators and dialog keys; nonzero when handled.
  virtual int preTranslate(void* message) = 0;
  // One idle pass; nonzero asks for another.
  virtual int idle(long count) = 0;
  // The current result's displayed column set to a width (0: no result).
  virtual int setResultColumnWidth(int displayed, int width) = 0;
  // The visible width and height of the result grid's content.
  virtual SIZE resultGridExtent() = 0;
  // The parameter call-back of report runs.
  virtual KWQUERYPARAMPROC queryParameterCallback() = 0;
  // Shows a listed result as the frame's current one (the history's and
  // the print dialog's Display).
  virtual void showReport(report::CReport* result) = 0;
};

// No frame: none opens, nothing is handled or shown, report runs get no
// parameter values (the call-back answers 0).
class NoBrowserFrame : public BrowserFrameHost {
 public:
  bool openFrame(HWND) override { return false; }
  void focusFrame() override {}
  void addHostReports(HRTM) override {}
  void destroyFrame() override {}
  void activateFrame() override {}
  void clearResultCombo() override {}
  void executeNode(void*) override {}
  int preTranslate(void*) override { return 0; }
  int idle(long) override { return 0; }
  int setResultColumnWidth(int, int) override { return 0; }
  SIZE resultGridExtent() override { return SIZE{0, 0}; }
  KWQUERYPARAMPROC queryParameterCallback() override;
  void showReport(report::CReport*) override {}
};

// The results: the shared drawing resources and every result's deletion.
class BrowserResultsHost {
 public:
  virtual ~BrowserResultsHost() = default;
  virtual void initResources(HWND desktop) = 0;
  virtual void freeResources() = 0;
  // 0 normal, 1 bold, 2 underlined link font (null: none yet).
  virtual HFONT font(int which) = 0;
  // The height of a row of the browser's lists (0: none yet).
  virtual int listItemHeight() = 0;
  // Every result, last first.
  virtual void deleteResults() = 0;
};

// No results part: no resources, no fonts, no row height, nothing deleted.
class NoBrowserResults : public BrowserResultsHost {
 public:
  void initResources(HWND) override {}
  void freeResources() override {}
  HFONT font(int) override { return nullptr; }
  int listItemHeight() override { return 0; }
  void deleteResults() override {}
};

// The folder tree with its nodes, the output archive, the folder script
// and the drag-and-drop broker.
class BrowserFoldersHost {
 public:
  virtual ~BrowserFoldersHost() = default;
  // Places a report definition's nodes.
  virtual int createReportNodes(CReportDef* def) = 0;
  // Places a view's nodes under its base's report nodes.
  virtual int createViewNodes(CViewDef* view) = 0;
  // The definition's first report node under the display folder, or null.
  virtual void* findReportNode(const CReportDef* def) = 0;
  virtual void saveArchive(const std::string& path) = 0;
  virtual void saveFolderScript(const std::string& path) = 0;
  virtual void deleteNodeTree() = 0;
  virtual void destroyBroker() = 0;
};

// No folder tree: no general folder (1), no view nodes (0), no node found,
// nothing saved or deleted.
class NoBrowserFolders : public BrowserFoldersHost {
 public:
  int createReportNodes(CReportDef*) override { return 1; }
  int createViewNodes(CViewDef*) override { return 0; }
  void* findReportNode(const CReportDef*) override { return nullptr; }
  void saveArchive(const std::string&) override {}
  void saveFolderScript(const std::string&) override {}
  void deleteNodeTree() override {}
  void destroyBroker() override {}
};

// A report server that edits reports: its name and the server itself.
struct NewReportServer {
  std::string name;
  void* server = nullptr;
};

// The report servers of served definitions.
class ReportServersHost {
 public:
  virtual ~ReportServersHost() = default;
  // Message 2 to the server of a served definition: its table (0: none).
  virtual HRTM runServedReport(CReportDef* def) = 0;
  // Message 4: (definition, procedure, argument table) -> the server's answer.
  virtual KWBRRC updateServedReport(CReportDef* def, const char* name, HRTM* table) = 0;
  // Message 11 to every server, then the servers go.
  virtual void closeServers() = 0;
  // The registered servers that edit reports (the New dialog's entries).
  virtual std::vector<NewReportServer> newReportServers() = 0;
};

// No servers: no table, every update fails (3), nothing to close, none
// edits reports.
class NoReportServers : public ReportServersHost {
 public:
  HRTM runServedReport(CReportDef*) override { return 0; }
  KWBRRC updateServedReport(CReportDef*, const char*, HRTM*) override { return KWBR_FAILED; }
  void closeServers() override {}
  std::vector<NewReportServer> newReportServers() override { return {}; }
};

// The log filter of the log reports.
class LogFilterHost {
 public:
  virtual ~LogFilterHost() = default;
  // The parameter call-back of log reports.
  virtual KWQUERYPARAMPROC logFilterCallback() = 0;
};

// No log filter: no selection, every entry passes (the call-back answers 1).
class NoLogFilter : public LogFilterHost {
 public:
  KWQUERYPARAMPROC logFilterCallback() override;
};

// The export targets.
class ExportTargetsHost {
 public:
  virtual ~ExportTargetsHost() = default;
  // Creates the built-in targets when none exist.
  virtual void createExportTargets(DWORD flags) = 0;
  virtual void deleteExportTargets() = 0;
};

// No export targets: none made, none deleted.
class NoExportTargets : public ExportTargetsHost {
 public:
  void createExportTargets(DWORD) override {}
  void deleteExportTargets() override {}
};

// The hosts are not owned; each setter answers the host it replaces, and
// null puts the default back.
BrowserFrameHost* SetBrowserFrameHost(BrowserFrameHost* host);
BrowserFrameHost& FrameHost();
BrowserResultsHost* SetBrowserResultsHost(BrowserResultsHost* host);
BrowserResultsHost& ResultsHost();
BrowserFoldersHost* SetBrowserFoldersHost(BrowserFoldersHost* host);
BrowserFoldersHost& FoldersHost();
ReportServersHost* SetReportServersHost(ReportServersHost* host);
ReportServersHost& ServersHost();
LogFilterHost* SetLogFilterHost(LogFilterHost* host);
LogFilterHost& LogFilter();
ExportTargetsHost* SetExportTargetsHost(ExportTargetsHost* host);
ExportTargetsHost& ExportTargetsOfBrowser();
// Every host above back to its default.
void ResetBrowserPartHosts();

}  // namespace pm::reportnav
