#pragma once
// The built-in export targets: an HTML page, comma-separated text, the
// result-set file, the report writer's data file and DDE output to a word
// processor or spreadsheet.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/dde.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/export/core/export_target.h"

namespace pm::reportnav {

// Puts the targets in the print engine's calls and the browser's start and
// reset (done when the library loads).
void InstallExportTargets();

class CHtmlTarget : public CLocalExportTarget {
 public:
  CHtmlTarget();
  KWBRRC BeginExport(print::CPrintJob* job, DWORD options, const char* title) override;
  KWBRRC EndExport() override;
  KWBRRC BeginBody() override;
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
  KWBRRC Heading(const char* text, LONG column, DWORD flags) override;
  KWBRRC Item(const char* text, LONG column, DWORD flags) override;
  KWBRRC WriteCellText(const char* text) override;
  KWBRRC WriteItemText(const char* text) override;
  KWBRRC BeginItemTable(LONG rows) override;
  KWBRRC EndItemTable() override { return KWBR_OK; }

  void OpenTag(UINT tag, int flags, const char* attributes);
  void CloseTag(UINT tag, int flags);
  void SetFont(const char* property);
  void EndFont();
  void WriteHtmlText(const std::string& text);
  // The text as the page writes it.
  static std::string HtmlText(const std::string& text);
  size_t OpenTags() const { return tags_.size(); }

 private:
  struct TAG_STACK_ENTRY {
    UINT tag;
    BOOL newLine;
    int indent;
  };
  const std::string& TagName(UINT tag);
  std::vector<TAG_STACK_ENTRY> tags_;
  std::vector<std::pair<UINT, std::string>> names_;
};

class CCsvTarget : public CLocalExportTarget {
 public:
  CCsvTarget();
  KWBRRC BeginExport(print::CPrintJob* job, DWORD options, const char* title) override;
  KWBRRC BeginTable(LONG rows, LONG columns) override;
  KWBRRC BeginHeadings() override;
  KWBRRC Heading(const char* text, LONG column, DWORD flags) override;
  KWBRRC EndHeadings() override;
  KWBRRC BeginRow() override;
  KWBRRC EndRow() override;
  KWBRRC WriteCellText(const char* text) override;
  KWBRRC EndCell() override;
  KWBRRC WriteItemText(const char* text) override;
  // A table row written straight as a line of fields (what its events
  // would write).
  KWBRRC SendRow(const print::ExportCell* cells, size_t count) override;
  // A repeated value leaves its field empty only when repeats are not shown;
  // a host's call-back hears every flag.
  bool MarksRepeats() const override { return HasCallback() || !ShowsRepeatedValues(); }
  // A field as written: quoted when it holds a comma, a quote or a line
  // feed, quotes doubled, carriage returns dropped, other controls blank.
  static std::string Field(const std::string& text);
  // Whether a field must be quoted (a control character, a comma or a quote).
  static bool NeedsQuotes(std::string_view text);

 private:
  std::string cell_;
  std::string row_;
  LONG columnCount_ = 0;
  LONG columnIndex_ = 0;
};

// The table of an existing result-set file (0 for a missing or empty
// file); false when the file holds no table that another record can be
// appended to (not readable, or of another layout).
bool ReadResultSetFile(const std::string& path, HRTM& table);

class CBrsFileTarget : public CLocalExportTarget {
 public:
  CBrsFileTarget();
  BOOL ExportDirect(CBrowseNode* node) override;
  BOOL ExportsDirectly() override { return TRUE; }
  BOOL NeedsPresentation() override { return FALSE; }
  // The chosen path with ".brs" when its file name holds no '.'.
  static std::string WithExtension(const std::string& path);
};

// The report writer's data file; false (nothing written) for a table beyond
// its limits: 65535 rows, names of 255 bytes, texts of 65535 bytes.
bool BuildReportWriterFile(HRTM table, std::string& bytes);

class CFextelTarget : public CLocalExportTarget {
 public:
  CFextelTarget();
  ~CFextelTarget() override;
  void Reset() override;
  KWBRRC BeginExport(print::CPrintJob* job, DWORD options, const char* title) override;
  KWBRRC EndExport() override;
  KWBRRC BeginHeadings() override { return KWBR_OK; }
  KWBRRC EndHeadings() override { return KWBR_OK; }
  KWBRRC EndRow() override { return KWBR_OK; }
  KWBRRC Heading(const char* text, LONG column, DWORD flags) override;
  KWBRRC BeginRow() override;
  KWBRRC WriteCellText(const char* text) override;
  KWBRRC EndCell() override;

 private:
  HRTM scratch_ = 0;
  HRTMROW row_ = 0;
  std::string cell_;
  LONG column_ = 0;
};

// The profile key naming the report writer's program.
inline constexpr const char* kReportWriterKey = "report writer";

// A DDE client of one kind of server: commands for the target's calls.
class CDdeClient {
 public:
  explicit CDdeClient(platform::DdeConversation conversation) : conversation_(conversation) {}
  virtual ~CDdeClient();
  virtual int StartDocument() { return 1; }
  virtual int BeginTable(LONG rows, LONG columns, bool shadeHeadings) = 0;
  virtual int WriteCell(const std::string& text) = 0;
  virtual int EndTable() = 0;
  virtual int WriteText(const std::string& text) = 0;
  virtual int NewLine() = 0;
  virtual int SetFont(const std::string& face, int points, int flags) = 0;
  virtual int Tab(int count) = 0;
  // Sends one execute command (30-second time-out); failures are ignored.
  bool Execute(const std::string& command);

 protected:
  platform::DdeConversation conversation_;
};

class CDdeWordClient : public CDdeClient {
 public:
  using CDdeClient::CDdeClient;
  int BeginTable(LONG rows, LONG columns, bool shadeHeadings) override;
  int WriteCell(const std::string& text) override;
  int EndTable() override;
  int WriteText(const std::string& text) override;
  int NewLine() override;
  int SetFont(const std::string& face, int points, int flags) override;
  int Tab(int count) override;

 private:
  void Insert(const std::string& text, bool nextCell);
};

class CDdeExcelClient : public CDdeClient {
 public:
  using CDdeClient::CDdeClient;
  int StartDocument() override;
  int BeginTable(LONG rows, LONG columns, bool shadeHeadings) override;
  int WriteCell(const std::string& text) override;
  int EndTable() override;
  int WriteText(const std::string& text) override;
  int NewLine() override;
  int SetFont(const std::string& face, int points, int flags) override;
  int Tab(int count) override;

 private:
  LONG tableColumns_ = 0;
  LONG tableColumn_ = 0;
  LONG cellsOnLine_ = 0;
};

class CDdeClientFactory {
 public:
  virtual ~CDdeClientFactory() = default;
  virtual void GetServiceTopic(std::string& service, std::string& topic) = 0;
  virtual std::unique_ptr<CDdeClient> CreateClient(platform::DdeConversation conversation,
                                                   const std::string& topic) = 0;
  virtual void GetDisplayName(std::string& text, const std::string& topic) = 0;
};

class CDdeTarget : public CLocalExportTarget {
 public:
  CDdeTarget();
  ~CDdeTarget() override;
  KWBRRC BeginExport(print::CPrintJob* job, DWORD options, const char* title) override;
  KWBRRC EndExport() override;
  KWBRRC BeginReport(const char* title, DWORD alignment, const char* details) override;
  KWBRRC BeginTable(LONG rows, LONG columns) override;
  KWBRRC EndTable() override;
  KWBRRC BeginHeadings() override { return KWBR_OK; }
  KWBRRC EndHeadings() override { return KWBR_OK; }
  KWBRRC Heading(const char* text, LONG column, DWORD flags) override;
  KWBRRC WriteCellText(const char* text) override;
  KWBRRC EndCell() override;
  KWBRRC Item(const char* text, LONG column, DWORD flags) override;
  KWBRRC WriteItemText(const char* text) override;
  KWBRRC EndItem() override;

 private:
  void Font(const char* property);
  void Shutdown();
  std::unique_ptr<CDdeClient> client_;
  std::string cell_;
  bool initialized_ = false;
};

}  // namespace pm::reportnav
