#pragma once
// The print engine's job: one root job per print, preview or export run of
// a result set, with sub-jobs for page-width parts and detail tables. A job
// takes its settings from a print profile (a row of the shared profile
// table), makes fonts and pens for its printer and fits the report's
// columns into the page.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform/gdi/printing.h"
#include "platform/gdi/wingdi.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/print/core/print_parts.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {
class CExportTarget;
namespace report {
class CReport;
class CReportRow;
class CReportTreeNode;
}  // namespace report
}  // namespace pm::reportnav

namespace pm::reportnav::print {

// The 24 columns of the profile table, in order.
inline constexpr const char* kProfileName = "Name";
inline constexpr const char* kProfilePrinter = "Printer";
inline constexpr const char* kProfileOptions = "General Options";
inline constexpr const char* kProfileReportPosition = "Report Position";
inline constexpr const char* kProfileNormalFont = "Normal Font";
inline constexpr const char* kProfileTitleFont = "Title Font";
inline constexpr const char* kProfileHeadingFont = "Heading Font";
inline constexpr const char* kProfileLeftMargin = "Left Margin";
inline constexpr const char* kProfileRightMargin = "Right Margin";
inline constexpr const char* kProfileTopMargin = "Top Margin";
inline constexpr const char* kProfileBottomMargin = "Bottom Margin";
inline constexpr const char* kProfileTitlePosition = "Title Position";
inline constexpr const char* kProfileTitleTemplate = "Title Template";
inline constexpr const char* kProfileHeaderPosition = "Header Position";
inline constexpr const char* kProfileHeaderTemplate = "Header Template";
inline constexpr const char* kProfileFooterPosition = "Footer Position";
inline constexpr const char* kProfileFooterTemplate = "Footer Template";
inline constexpr const char* kProfileHeaderFooterFont = "Header/Footer Font";
inline constexpr const char* kProfilePageNoPosition = "PageNo Position";
inline constexpr const char* kProfilePageNoTemplate = "PageNo Template";
inline constexpr const char* kProfileBorderPen = "Border Pen";
inline constexpr const char* kProfileHorizontalPen = "Horizontal Pen";
inline constexpr const char* kProfileVerticalPen = "Vertical Pen";
inline constexpr const char* kProfileExportTarget = "Export Target";
inline constexpr const char* kDefaultProfile = "$$$default$$$";
inline constexpr int kProfileColumnCount = 24;
// The column names in table order with their result-table types.
struct ProfileColumn {
  const char* name;
  int type;
};
extern const ProfileColumn kProfileColumns[kProfileColumnCount];

// Option word bits ("General Options").
inline constexpr DWORD kOptBorder = 0x0001;
inline constexpr DWORD kOptVerticalRules = 0x0002;
inline constexpr DWORD kOptHorizontalRules = 0x0004;
inline constexpr DWORD kOptPageNumber = 0x0008;
inline constexpr DWORD kOptHeader = 0x0010;
inline constexpr DWORD kOptFooter = 0x0020;
inline constexpr DWORD kOptLandscape = 0x0040;
inline constexpr DWORD kOptWrapParts = 0x0080;
inline constexpr DWORD kOptSelectedOnly = 0x0100;
inline constexpr DWORD kOptItemPerLine = 0x0200;
inline constexpr DWORD kOptCollate = 0x0400;
inline constexpr DWORD kOptPageRange = 0x0800;
inline constexpr DWORD kOptIndented = 0x1000;
inline constexpr DWORD kOptMasterDetail = 0x2000;
inline constexpr DWORD kOptTabular = 0x4000;
inline constexpr DWORD kOptPresentations = 0x7200;
inline constexpr DWORD kDefaultOptions = 0x403f;

// State word bits the job's own operations set or test.
inline constexpr DWORD kStatePageOpen = 0x1;
inline constexpr DWORD kStateColumnSubset = 0x4;
inline constexpr DWORD kStateLinePending = 0x10;
inline constexpr DWORD kStateComplete = 0x20;
inline constexpr DWORD kStateStop = 0x40;
inline constexpr DWORD kStateCancelled = 0x200;
inline constexpr DWORD kStateDividerPending = 0x10000;
inline constexpr DWORD kStateNoDrawing = 0x20000;
inline constexpr DWORD kStateOutputSuppressed = 0x8;
inline constexpr DWORD kStateSpannedParent = 0x80;
inline constexpr DWORD kStatePagePart = 0x100;
inline constexpr DWORD kStatePreview = 0x400;
inline constexpr DWORD kStateOwnsProfileRow = 0x800;
inline constexpr DWORD kStateSinglePage = 0x2000;
inline constexpr DWORD kStateNoOwnPages = 0x4000;
inline constexpr DWORD kStatePreviewPage = 0x8000;
inline constexpr DWORD kStatePaginating = 0x40000;
inline constexpr DWORD kStateRerun = 0x80000;
inline constexpr DWORD kStateCheckpoints = 0x100000;
inline constexpr DWORD kStatePaginated = 0x200000;

// Position bits.
inline constexpr WORD kPosTop = 1;
inline constexpr WORD kPosBottom = 2;
inline constexpr WORD kPosLeft = 4;
inline constexpr WORD kPosRight = 8;
inline constexpr WORD kPosCentre = 0x10;

// Line weights.
inline constexpr WORD kPenOmit = 0;
inline constexpr WORD kPenLight = 1;
inline constexpr WORD kPenNormal = 2;
inline constexpr WORD kPenHeavy = 3;

// The record of a wrapping column's long text: the whole value, the chunk
// of the current output line, the width available and where the next chunk
// starts.
struct LONG_STRING {
  std::string text;
  std::string chunk;
  LONG maxWidth = 0;
  LONG offset = 0;
  int done = 1;
};

// The ordinal each output row got when it was first output (1, 2, ...).
// Rows of one table, the usual case, are kept by row number, which costs a
// look into an array; rows of other tables go into a hash map.
class RowOrdinalMap {
 public:
  // The row's ordinal; a row without one gets `next` and `fresh` is set.
  LONG Note(HRTMROW row, LONG next, bool& fresh) {
    const auto table = static_cast<HRTM>(row & 0xFFFFFFFFu);
    if (table_ == 0) table_ = table;
    if (table == table_) {
      const auto number = static_cast<size_t>(row >> 32);
      if (number >= byRow_.size()) byRow_.resize(number + 1, 0);
      LONG& ordinal = byRow_[number];
      fresh = ordinal == 0;
      if (fresh) ordinal = next;
      return ordinal;
    }
    const auto [it, added] = others_.emplace(row, next);
    fresh = added;
    return it->second;
  }
  void Reserve(size_t rows) { byRow_.reserve(rows); }
  void Clear() {
    table_ = 0;
    byRow_.clear();
    others_.clear();
  }

 private:
  HRTM table_ = 0;
  std::vector<LONG> byRow_;  // 0: no ordinal yet
  std::unordered_map<HRTMROW, LONG> others_;
};

// A block of lines that must stay on one page: it starts at total-lines
// value `line` and holds `count` lines.
struct BREAKPOINT {
  LONG line = 0;
  LONG count = 0;
};

class CPrintJob;

// The whole output position of a job at the start of a page, so that the
// pagination pass can run again from there.
struct CPrintCheckpoint {
  bool Capture(CPrintJob* job, CPrintCheckpoint* parent);
  bool Restore();

  CPrintJob* owner = nullptr;
  HRTMROW current = 0, previous = 0;  // the rows (table rows) to go on with
  LONG currentPosition = -1, previousPosition = -1;
  DWORD state = 0;
  int pageNumber = 0;
  LONG totalLines = 0, linesOnPage = 0, rootLinesOnPage = 0, rowLinesOnPage = 0;
  int firstPage = 0, lastPage = 0, targetPage = 0;
  LONG rowsOutput = 0, firstRow = 0, lastRow = 0;
  RECT body{}, line{};
  LONG tableTop = 0;
  HFONT font = nullptr;
  int indentLevel = 0;
  void* resumeNode = nullptr;
  std::vector<std::unique_ptr<CPrintCheckpoint>> subJobs;
};

// A column the layout could not size yet.
struct UNSIZED_COL {
  LONG column = 0;
  LONG minWidth = 0;
  LONG maxWidth = 0;
};

// What the progress dialog shows while a job prints or exports.
class PrintProgress {
 public:
  virtual ~PrintProgress() = default;
  virtual void ShowPage(int page, int part) = 0;
  virtual void ShowRows(LONG count) = 0;
};

class CPrintJob {
 public:
  CPrintJob(report::CReport* report, CPrintJob* parent);
  ~CPrintJob();
  CPrintJob(const CPrintJob&) = delete;
  CPrintJob& operator=(const CPrintJob&) = delete;

  // --- life cycle and device objects ---------------------------------------
  void Reset();
  void DeleteCheckpoints();
  bool CreateDeviceObjects();
  bool AttachPrinter();
  void SetColumnSubset(const std::vector<WORD>& flags);
  bool GetColumnSpan(LONG column, int startX, int& left, int& right) const;
  bool Paginate();
  void InvalidatePagination();
  // Readies the job for the print preview: the preview maps its pages
  // through the pagination.
  bool PreparePreview();
  void BeginPreview(HDC preview);
  // The preview draws each page into its own context.
  void SetPreviewContext(HDC page);
  // The page's mapping: printer pixels as they are when printing; in a
  // preview, the job's printer-pixel page mapped onto the preview context's
  // page (a 96-dpi picture of the printable area).
  void ApplyPageMapping();
  void EndPreview(bool close);
  void SetPageRange(int first, int last);
  void SetTargetPage(int page);
  void SetPreviewPage(int page);
  // The presentation and other option bits; the option word is stored as
  // "General Options" whenever it changes.
  void SetOption(DWORD bits, bool on);
  // Produces a whole output: the document on the export target when one is
  // bound, the run, the end of the document; 0 when the target refuses it.
  int StartOutput(int interactive);

  // --- profiles --------------------------------------------------------------
  bool LoadProfile();
  void CreateDefaultProfiles();
  bool GetProfileValue(const char* column, RtmValue& value) const;
  bool SetProfileValue(const char* column, RtmValue value);
  bool GetPrinterName(std::string& name) const;
  bool EnsureExportTarget();
  void SetExportTarget(CExportTarget* target);
  CExportTarget* GetExportTarget() const;
  KWBRRC SendTargetEvent(int code, LONG_PTR a, LONG_PTR b, LONG_PTR c);
  // A table row (14, its cells, 15) to the export target in one call.
  KWBRRC SendTargetRow(const ExportCell* cells, size_t count);

  // --- output --------------------------------------------------------------------
  // One pass over the report from the start or from the checkpoint.
  bool RunOutput(CPrintCheckpoint* resume);
  // Whether any bit of the mask is set; the rule bits read as off for a
  // spanned parent and under master-detail.
  bool IsOptionSet(DWORD mask) const;
  void SetCancelled(bool on) { SetState(kStateCancelled, on); }
  LONG RowsToPrint() const;
  bool StartPage(bool resume);
  bool EndPage(bool resume);
  bool NewLine(LONG height = 0);
  bool EnsureLine();
  void EndLine();
  void NoteRow(const report::CReportRow& row);
  bool ContinueAfterRow();
  void SetRowDividerPending(bool on) { SetState(kStateDividerPending, on); }
  void TakeOverPosition(CPrintJob& other);
  // Presentations.
  bool OutputTabular(CPrintCheckpoint* resume);
  bool OutputItemPerLine();
  bool OutputTableRow(const report::CReportRow& row, const report::CReportRow* previous);
  bool ExportTableRow(const report::CReportRow& row, const report::CReportRow* previous);
  void PrepareExportColumns();
  bool PrintColumnHeadings();
  bool IsRowEmpty(const report::CReportRow& row) const;
  bool SendTableBegin(LONG rows, LONG columns);
  bool SendPens();
  bool NextChunk(LONG_STRING& text, bool markedUp);
  // Master-detail and indented output; the run of page-width parts.
  bool OutputMasterDetail(CPrintCheckpoint* resume);
  bool OutputIndented();
  bool CollectStructureRows(report::CReportRow& cursor);
  bool OutputMasterBlock(CPrintCheckpoint* slot, const report::CReportRow& cursor,
                         report::CReportTreeNode* resumeNode);
  bool OutputIndentedBlock();
  bool OutputDetailTable(report::CReportTreeNode* node);
  bool OutputStructureItem(report::CReportTreeNode* node);
  bool RunParts();
  LONG_STRING* ColumnLongString(LONG column) const;
  bool IsColumnHidden(LONG column) const;
  WORD ColumnAlignment(LONG column) const;
  // Drawing: fonts, cells and rules.
  void SelectFont(HFONT font);
  bool DrawCell(const std::string& text, WORD code, LONG x, LONG width, LONG margin, bool markedUp);
  bool DrawCellText(const std::string& text, WORD code, RECT rect, LONG margin, bool markedUp);
  LONG RuleWidth(int kind) const;
  void SelectRulePen(int kind);
  void RequestRuleAbove(int kind, LONG column);
  void RequestRuleBelow(int kind);
  void RequestLeftBorder(int kind);
  void RequestRightBorder(int kind);
  void RequestColumnDividers(int kind);
  void DrawLineRules();
  void SetIndentLevel(int level) { indentLevel_ = level; }
  LONG LeftMarginPixels() const;
  LONG RightMarginPixels() const;
  LONG TopMarginPixels() const;
  LONG BottomMarginPixels() const;
  // Templates on the page.
  void PrintTitle();
  void PrintPageTemplates();
  // Keep-together marks, page-break lines and checkpoints.
  void AddKeepTogether(LONG count);
  bool IsPageBreakLine() const;
  bool AddPageBreakLine(LONG line);
  CPrintCheckpoint* AddCheckpoint(bool prepare);
  void RemoveCheckpoint(CPrintCheckpoint* checkpoint);
  int MapPageToPreview(int page) const;
  int MapPreviewToPage(int index) const;
  const std::vector<BREAKPOINT>& KeepTogetherMarks() const { return Root()->keepMarks_; }
  const RECT& CurrentLine() const { return line_; }
  const RECT& PageBody() const { return pageBody_; }
  LONG TableTop() const { return tableTop_; }
  HFONT CurrentFont() const { return currentFont_; }
  LONG RowsOutput() const { return Root()->rowsOutput_; }
  LONG LinesOnPage() const { return linesOnPage_; }
  LONG RowLinesOnPage() const { return rowLinesOnPage_; }
  void SetCopies(int copies) { copies_ = copies; }
  std::map<int, RECT>& PageBodies() { return pageBodies_; }

  // --- page templates ----------------------------------------------------------
  // Replaces the fields of the template by their values; false (and an
  // empty text) for an empty template. An unknown field ends the expansion:
  // the rest comes out as written.
  bool ExpandTemplate(const std::string& text, std::string& out);
  // The value of field `code` (1 to 10); false for another code.
  bool GetFieldValue(WORD code, std::string& out);
  // Whether field `row` of the field table is offered ("%Object" only when
  // the report's output names an object).
  bool IsFieldAvailable(int row) const;
  // The title template expanded (the print document's name); empty when
  // the expansion fails.
  std::string GetTitleText();
  // The page number the templates show: a part of a spanned parent counts
  // its own pages, every other job the root's.
  int PageNumber() const;
  void SetPageNumber(int page);
  // The first and last row number on the current page (the root's; 0: none).
  LONG FirstRowOnPage() const { return Root()->firstRowOnPage_; }
  LONG LastRowOnPage() const { return Root()->lastRowOnPage_; }
  void SetRowsOnPage(LONG first, LONG last);

  // --- layout ----------------------------------------------------------------
  bool LayoutPages(DWORD option);
  void PlaceReportArea();
  bool AddDetailTableJob(std::vector<WORD>& flags);
  // The width table: 0 not printed, -1 not sized yet.
  LONG ColumnWidth(LONG column) const;
  void SetColumnWidth(LONG column, LONG width);
  bool IsColumnPrinted(LONG column) const;
  // The width the columns may take (device units).
  LONG AvailableWidth() const;

  // --- what the job holds ------------------------------------------------------
  report::CReport* Report() const { return report_; }
  CPrintJob* Parent() const { return parent_; }
  CPrintJob* Root() { return parent_ ? parent_->Root() : this; }
  const CPrintJob* Root() const { return parent_ ? parent_->Root() : this; }
  const std::vector<std::unique_ptr<CPrintJob>>& SubJobs() const { return subJobs_; }
  // The progress dialog of the run (the root job's).
  void SetProgress(PrintProgress* progress) { progress_ = progress; }
  DWORD State() const { return state_; }
  // Sets or clears bits; the run-wide ones (0x8, 0x20, 0x40, 0x200, 0x400,
  // 0x2000, 0x10000, 0x40000, 0x80000, 0x200000) on every sub-job too.
  void SetState(DWORD bits, bool on);
  DWORD Options() const { return options_; }
  HDC DeviceContext() const { return dc_; }
  HDC PrinterContext() const { return printerDC_; }
  const platform::PrinterDefaults& Printer() const { return Root()->printer_; }
  bool HasPrinterMode() const { return Root()->hasMode_; }
  // A printer chosen for the job (the print dialog's "&Printer..."): the job
  // keeps it and its profile row stores it, also when the device objects
  // are made again.
  void ChoosePrinter(const platform::PrinterDefaults& printer);
  HRTM ProfileTable() const { return profileTable_; }
  HRTMROW CurrentProfileRow() const { return currentRow_; }
  HRTMROW DefaultProfileRow() const { return defaultRow_; }
  WORD ReportPosition() const { return reportPos_; }
  void SetReportPosition(WORD pos) { reportPos_ = pos; }
  WORD TitlePosition() const { return titlePos_; }
  WORD PageNoPosition() const { return pageNoPos_; }
  WORD HeaderPosition() const { return headerPos_; }
  WORD FooterPosition() const { return footerPos_; }
  WORD PartNumber() const { return partNumber_; }
  const std::string& TitleTemplate() const { return titleTemplate_; }
  const std::string& HeaderTemplate() const { return headerTemplate_; }
  const std::string& FooterTemplate() const { return footerTemplate_; }
  const std::string& PageNoTemplate() const { return pageNoTemplate_; }
  const std::string& ExportTargetName() const { return exportTargetName_; }
  LONG PixelsPerCmX() const { return pxPerCmX_; }
  LONG PixelsPerCmY() const { return pxPerCmY_; }
  LONG Margin(int side) const { return margins_[side]; }  // 0 left, 1 right, 2 top, 3 bottom
  LONG UnprintableMargin(int side) const { return unprintable_[side]; }
  const RECT& PrintableArea() const { return printable_; }
  const RECT& ReportArea() const { return reportArea_; }
  WORD LineWeight(int which) const { return weights_[which]; }       // 0 border, 1 rows, 2 columns
  int PenWidth(int weight) const { return penWidths_[weight - 1]; }  // light 1 .. heavy 3
  HPEN Pen(int weight) const { return pens_[weight - 1]; }
  HFONT NormalFont() const { return normalFont_; }
  HFONT BoldFont() const { return boldFont_; }
  HFONT HeadingFont() const { return headingFont_; }
  HFONT TitleFont() const { return titleFont_; }
  HFONT HeaderFooterFont() const { return headerFooterFont_; }
  LONG TextHeight() const { return normalTextHeight_; }
  LONG LineHeight() const { return normalLineHeight_; }
  LONG CellMargin() const { return cellMargin_; }
  LONG IndentStep() const { return indentStep_; }
  LONG LineGap() const { return lineGap_; }
  LONG TotalWidth() const { return totalWidth_; }
  LONG FirstPrintedColumn() const { return firstColumn_; }
  const std::vector<std::unique_ptr<LONG_STRING>>& LongStrings() const { return longStrings_; }
  const std::vector<WORD>& ColumnSubset() const { return subset_; }
  void SetRepeatColumns(int count) { repeatColumns_ = count; }
  int RepeatColumns() const { return repeatColumns_; }
  int FirstPage() const { return firstPage_; }
  int LastPage() const { return lastPage_; }
  int TargetPage() const { return targetPage_; }
  std::vector<std::unique_ptr<CPrintCheckpoint>>& Checkpoints() { return checkpoints_; }
  std::vector<LONG>& PageBreakLines() { return pageBreaks_; }
  LONG TotalLines() const { return totalLines_; }
  void SetTotalLines(LONG lines) { totalLines_ = lines; }
  int Copies() const { return copies_; }
  // Output ordinals of rows (the output fills them).
  RowOrdinalMap& RowOrdinals() { return ordinals_; }
  LONG& OrdinalCounter() { return ordinalCounter_; }

 private:
  friend struct CPrintCheckpoint;
  bool IsDetailTableJob() const;
  bool StartDocument();
  bool EndDocument();
  void ResetPageLayout();
  int SendEvent(int code, LONG_PTR a = 0, LONG_PTR b = 0, LONG_PTR c = 0) {
    return SendTargetEvent(code, a, b, c);
  }
  void DestroySubJobs();
  void DeleteDeviceObjects();
  void ApplyFont(HFONT& font, const std::string& spec);
  // Applies one stored setting to the job (SetProfileValue stores it after);
  // false for a column that is no setting.
  bool ApplyProfileValue(const std::string& column, RtmValue value);
  void StoreProfileValue(int column, RtmValue value);
  void ApplyDefault(const char* column, RtmValue value);
  std::string ProfileText(const char* column, const std::string& fallback) const;

  report::CReport* report_;
  CPrintJob* parent_;
  std::vector<std::unique_ptr<CPrintJob>> subJobs_;
  std::vector<std::unique_ptr<CPrintCheckpoint>> checkpoints_;
  HRTM profileTable_ = 0;
  HRTMROW currentRow_ = 0;
  HRTMROW defaultRow_ = 0;
  bool hasInfo_ = false;  // the print information of a root job exists
  platform::PrinterDefaults printer_;
  bool hasMode_ = false;
  bool printerChosen_ = false;
  HDC dc_ = nullptr;
  HDC printerDC_ = nullptr;
  HDC savedDC_ = nullptr;
  int savedState_ = 0;
  CExportTarget* exportTarget_ = nullptr;
  std::string exportTargetName_;
  int progressInterval_ = 10;
  PrintProgress* progress_ = nullptr;  // of the root job, while its dialog runs
  DWORD state_ = 0;
  DWORD options_ = 0;
  WORD reportPos_ = 0, titlePos_ = 0, pageNoPos_ = 0, headerPos_ = 0, footerPos_ = 0;
  WORD partNumber_ = 0;
  std::string titleTemplate_, expandedTitle_, headerTemplate_, footerTemplate_, pageNoTemplate_;
  int firstPage_ = 0, lastPage_ = 0, targetPage_ = 0;
  int pageNumber_ = 0;
  LONG firstRowOnPage_ = 0, lastRowOnPage_ = 0;
  LONG totalLines_ = 0;
  LONG linesOnPage_ = 0, rootLinesOnPage_ = 0, rowLinesOnPage_ = 0;
  LONG rowsOutput_ = 0;
  std::vector<BREAKPOINT> keepMarks_;
  std::map<int, RECT> pageBodies_;
  RECT line_{};
  LONG tableTop_ = 0;
  LONG textHeight_ = 0, lineHeight_ = 0;
  BYTE topRule_ = 0, bottomRule_ = 0, leftRule_ = 0, rightRule_ = 0, dividerRule_ = 0;
  std::vector<WORD> topRuleColumns_;
  int indentLevel_ = 0;
  platform::PrinterMode workMode_;
  bool docStarted_ = false;
  bool refusedPages_ = false;  // the target answered 8 to event 7
  int copies_ = 1;
  RowOrdinalMap ordinals_;
  // What an export sends for each printed column, worked out once a run,
  // and the values of the row sent last, which a repeat is compared with.
  struct ExportColumn {
    LONG column = 0;
    int type = 0;
    bool rightAligned = false;
    bool comparesRepeats = false;  // no "!" flag and no row-number column
    bool plainText = false;        // a text column without markup: its value is its text
    bool reference = false;
    WORD number = 0;
    LONG parameterColumn = -1, referring = -1;
  };
  std::vector<ExportColumn> exportColumns_;
  bool exportColumnsReady_ = false;
  bool exportMarksRepeats_ = true;    // the target uses the repeat flag
  bool exportHidesUnmatched_ = true;  // a find test may leave rows out
  // The table columns of the printed columns and a row's cells read at once.
  std::vector<int> exportTableColumns_;
  std::vector<RtmCell> exportTableCells_;
  HRTMROW lastExportedRow_ = 0;
  std::vector<RtmValue> lastExportedValues_;
  std::vector<char> lastExportedNulls_;
  // The row being sent: its cells and the texts of cells not plain text.
  std::vector<ExportCell> exportCells_;
  std::vector<std::string> exportTexts_;
  LONG ordinalCounter_ = 0;
  std::vector<LONG> pageBreaks_;
  WORD keepTable_ = 3, keepBlock_ = 4, keepWrapped_ = 2;
  std::vector<WORD> subset_;
  std::vector<LONG> widths_;
  LONG totalWidth_ = 0;
  LONG firstColumn_ = -1;
  std::vector<std::unique_ptr<LONG_STRING>> longStrings_;
  int repeatColumns_ = 0;
  RECT pageBody_{}, reportArea_{}, printable_{};
  LONG normalTextHeight_ = 0, normalLineHeight_ = 0, lineGap_ = 0;
  LONG cellMargin_ = 0, indentStep_ = 0;
  LONG margins_[4] = {};
  LONG unprintable_[4] = {};
  LONG horzRes_ = 0, vertRes_ = 0, physWidth_ = 0, physHeight_ = 0, offsetX_ = 0, offsetY_ = 0;
  LONG pxPerCmX_ = 0, pxPerCmY_ = 0;
  HFONT normalFont_ = nullptr, boldFont_ = nullptr, headingFont_ = nullptr, titleFont_ = nullptr,
        headerFooterFont_ = nullptr, currentFont_ = nullptr;
  WORD weights_[3] = {kPenHeavy, kPenLight, kPenLight};
  HPEN pens_[3] = {};
  int penWidths_[3] = {1, 1, 2};
};

// The index of a profile column; -1 when the table lacks it (quietly:
// older files lack columns).
int ProfileColumnIndex(HRTM table, const char* name);

// The default fonts of the profile table under a primary language (the low
// 10 bits of the system default language): normal, title, heading and
// header/footer fonts, each as its font text.
std::vector<std::string> DefaultProfileFonts(int primaryLanguage);

// A field of the page templates: its code, its name in a template and the
// label of its entry in the field menu (the command FieldMenuCommand of its
// row).
struct TemplateField {
  WORD code;
  const char* name;
  const char* label;
};
inline constexpr int kTemplateFieldCount = 10;
extern const TemplateField kTemplateFields[kTemplateFieldCount];
// The field menu's command of the field at the row of kTemplateFields.
constexpr CommandId FieldMenuCommand(int row) {
  return CommandIdOfNumber(NumberOf(kFieldMenuFirstCommand) + static_cast<UINT>(row));
}
// The row of kTemplateFields the field menu's command stands for, -1 for
// a command of no field.
constexpr int FieldMenuRow(CommandId id) {
  const UINT first = NumberOf(kFieldMenuFirstCommand);
  if (NumberOf(id) < first || NumberOf(id) >= first + kTemplateFieldCount) return -1;
  return static_cast<int>(NumberOf(id) - first);
}
// "Printing '%s'", told to the host as a print starts.
inline constexpr UINT kMsgPrinting = 6171;

// Puts the text on the clipboard as plain text; nothing for an empty text.
void CopyTextToClipboard(const std::string& text);

// a * b / c to the nearest integer, without overflow (0 for c = 0).
inline LONG MulDivRound(LONG a, LONG b, LONG c) {
  if (c == 0) return 0;
  const long long product = static_cast<long long>(a) * b;
  const long long half = (c > 0 ? c : -c) / 2;
  return static_cast<LONG>(product >= 0 ? (product + half) / c : (product - half) / c);
}

// Segment call-backs of the column measuring: each word, each line of a text.
bool NextWord(const char* text, int index, LONG& start, LONG& length);
bool NextTextLine(const char* text, int index, LONG& start, LONG& length);

}  // namespace pm::reportnav::print
