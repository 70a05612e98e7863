#pragma once
// The web page export target: a result exported into a page built from a
// template, whose report components are filled from the export events
// through their styles. Also the two data files it owns: the web export
// history (".wxh"), from which the export dialog takes earlier choices,
// and the export style table (".wxs"), a cache of the data folder's style
// files (".etm").
#include <memory>
#include <string>
#include <vector>

#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/export/core/export_target.h"
#include "reports/reportnav/web/core/html_element.h"
#include "reports/reportnav/web/core/web_page.h"

namespace pm::reportnav::web {

inline constexpr const char* kWebTargetName = "Web Page";
inline constexpr UINT kStrWebTargetDescription = 6257;

// The web export history file and its columns.
inline constexpr const char* kHistoryExtension = ".wxh";
inline constexpr const char* kHistoryTable = "Web Export History";
inline constexpr const char* kColPageTitle = "Web-Page Title";
inline constexpr const char* kColPageReport = "Web-Page Report";
inline constexpr const char* kColPresentation = "Presentation";
inline constexpr const char* kColHtmlPath = "HTML Path";
inline constexpr const char* kColTemplateName = "Template Name";
inline constexpr const char* kColTemplatePath = "Template Path";
inline constexpr const char* kColSiteName = "Web-Site Name";
inline constexpr const char* kColSitePath = "Web-Site Path";
inline constexpr const char* kColExportDate = "Web-Page Export Date";
inline constexpr const char* kColPageDescription = "Web-Page Description";

// The export style file and its columns.
inline constexpr const char* kStylesExtension = ".wxs";
inline constexpr const char* kStylesTable = "web-export style templates";
inline constexpr const char* kStyleFileExtension = ".etm";
inline constexpr const char* kColLabel = "Label";
inline constexpr const char* kColComponent = "Component";
inline constexpr const char* kColExportItem = "Export item";
inline constexpr const char* kColText = "Text";
inline constexpr const char* kColDescription = "Description";
inline constexpr const char* kColHeadElement = "Head element";
inline constexpr const char* kColBaseElement = "Base element";
inline constexpr const char* kColBaseTemplate = "Base template";
inline constexpr const char* kColDate = "Date";
inline constexpr const char* kColUser = "User";

// The last row of a table (the history is walked from its end); 0 for none.
HRTMROW LastRow(HRTM table);

// A new empty history table with its columns.
HRTM CreateExportHistoryTable();
// The history table of the file: 0 for a missing or empty file or one
// whose table cannot serve as the history (a needed column of another
// type); columns it lacks are added, empty.
HRTM ReadExportHistoryFile(const std::string& path);
// The style table of the file, with the same rules.
HRTM ReadExportStyleFile(const std::string& path);

// The export style table: read from ".wxs" and refreshed from the ".etm"
// files changed since, built on first use and kept process-wide.
HRTM GetExportStyleTable();
// Deletes the kept table; the next use reads the style files again.
void FreeExportStyleTable();
// The Text of the style with the label; false when there is none.
bool FindExportStyleText(const std::string& label, std::string& text);

// What the web page export dialog hands the target.
struct WebExportChoice {
  // The page title (the page's TITLE takes it).
  std::string title;
  std::string folder;
  std::string file;
  // Empty for the built-in template.
  std::string templatePath;
};

class CWebTarget : public CLocalExportTarget {
 public:
  CWebTarget();
  ~CWebTarget() override;

  // The history table, read from its file on first use.
  HRTM GetExportHistory();
  // Writes it (nothing when none was loaded); false after 6296 or 6297.
  bool SaveExportHistory();
  DWORD GetPreferredPresentation(print::CPrintJob* job) override;

  void Reset() override;
  KWBRRC BeginExport(print::CPrintJob* job, DWORD options, const char* title) override;
  KWBRRC EndExport() override;
  KWBRRC BeginReport(const char* title, DWORD alignment, const char* details) override;
  KWBRRC BeginTable(LONG rows, LONG columns) override;
  KWBRRC EndTable() override;
  KWBRRC BeginHeadings() override;
  KWBRRC EndHeadings() override;
  KWBRRC BeginRow() override;
  KWBRRC EndRow() override;
  KWBRRC BeginLine() override;
  KWBRRC BeginCell(DWORD flags, LONG row, LONG column) override;
  KWBRRC EndCell() override;
  KWBRRC BeginItem(DWORD flags, LONG row, LONG column) override;
  KWBRRC EndItem() override;
  KWBRRC Heading(const char* text, LONG column, DWORD flags) override;
  KWBRRC Item(const char* text, LONG column, DWORD flags) override;
  KWBRRC SetCurrentText(const char* text) override;
  KWBRRC WriteCellText(const char* text) override;
  KWBRRC WriteItemText(const char* text) override;
  KWBRRC BeginMasterDetail() override;
  KWBRRC EndMasterDetail() override;
  KWBRRC BeginMasterRecord() override;
  KWBRRC EndMasterRecord() override;
  KWBRRC BeginMasterFields() override;
  KWBRRC EndMasterFields() override;
  KWBRRC BeginDetailTable() override;
  KWBRRC EndDetailTable() override;
  KWBRRC BeginTabular() override;
  KWBRRC EndTabular() override;

  CWebPage* Page() const { return page_.get(); }
  const std::string& TemplatePath() const { return templatePath_; }
  const std::string& HtmlPath() const { return htmlPath_; }
  const std::vector<CKwElement*>& OpenComponents() const { return open_; }

 private:
  void OpenFor(int event);
  void GenerateFor(int event);
  void CloseFor(int event);
  void Begin(int event) {
    OpenFor(event);
    GenerateFor(event);
  }
  void End(int event) {
    GenerateFor(event);
    CloseFor(event);
  }
  // The definition title of the job's report; false without a definition.
  bool DefinitionTitle(std::string& title) const;

  std::unique_ptr<CWebPage> page_;
  std::string templatePath_;
  std::string htmlPath_;
  std::vector<CKwElement*> open_;
  std::vector<CKwElement*> components_;
  HRTM history_ = 0;
};

// What the target asks of the windows; the web page export dialog's part
// implements it and hands it over when its library loads.
class WebTargetWindowHost {
 public:
  virtual ~WebTargetWindowHost() = default;
  // The web page export dialog for the job (owner: the browser frame);
  // true on OK with the choice.
  virtual bool exportDialog(CWebTarget& target, print::CPrintJob* job, WebExportChoice& choice) = 0;
};
// No windows: the dialog is cancelled.
class NoWebTargetWindows : public WebTargetWindowHost {
 public:
  bool exportDialog(CWebTarget&, print::CPrintJob*, WebExportChoice&) override { return false; }
};
// The host is not owned; null puts NoWebTargetWindows back. Answers the
// host it replaces.
WebTargetWindowHost* SetWebTargetWindowHost(WebTargetWindowHost* host);
WebTargetWindowHost& WebTargetWindows();

// Makes the web target right after HTML while web publishing is
// reachable, and gives web pages the style table (done when the library
// loads).
void InstallWebTarget();

}  // namespace pm::reportnav::web
