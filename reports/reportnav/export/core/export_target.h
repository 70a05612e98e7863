#pragma once
// Export targets: objects that take the print engine's output events and
// write a result to another medium. CExportTarget is what the engine and
// the export dialog see (a host's target is one served by its call-back);
// CLocalExportTarget is the base of the built-in targets: events become
// virtual operations, a stack of output states, text to a file or to the
// clipboard buffer, and an attribute list for tag-writing targets.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/lfile.h"
#include "platform/core/wintypes.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {

class CBrowseNode;
namespace print {
class CPrintJob;
struct ExportCell;
}  // namespace print

// A host's target call-back: (event, a, b, c) -> result.
using KWBREXPORTPROC = KWBRRC (*)(unsigned code, void* a, void* b, void* c);

// Presentation bits.
inline constexpr DWORD kPresentTabular = 0x4000;
inline constexpr DWORD kPresentMasterDetail = 0x2000;
inline constexpr DWORD kPresentIndented = 0x1000;
inline constexpr DWORD kPresentItemPerLine = 0x0200;
inline constexpr DWORD kPresentationBits = 0x7200;

// Medium bits.
inline constexpr WORD kMediumFile = 1;
inline constexpr WORD kMediumClipboard = 2;

// Output states of the state stack.
inline constexpr WORD kInBody = 1;
inline constexpr WORD kInTable = 2;
inline constexpr WORD kInHeadings = 3;
inline constexpr WORD kInRow = 4;
inline constexpr WORD kInItemTable = 5;
inline constexpr WORD kInLine = 6;
inline constexpr WORD kInCell = 7;
inline constexpr WORD kInRepeatedCell = 8;

class CExportTarget {
 public:
  // Enters the global list.
  CExportTarget(const std::string& name, KWBREXPORTPROC callback);
  virtual ~CExportTarget();
  CExportTarget(const CExportTarget&) = delete;
  CExportTarget& operator=(const CExportTarget&) = delete;

  virtual BOOL ExportDirect(CBrowseNode* node);
  virtual BOOL ExportsDirectly() { return FALSE; }
  virtual BOOL NeedsPresentation() { return TRUE; }
  virtual DWORD GetPreferredPresentation(print::CPrintJob*) { return 0; }
  virtual KWBRRC HandleEvent(int code, LONG_PTR a, LONG_PTR b, LONG_PTR c);

  // The call-back when set, else HandleEvent; an answer 8 records the code.
  KWBRRC SendEvent(int code, LONG_PTR a, LONG_PTR b, LONG_PTR c);
  // A table row: its events (14, the cells', 15) one by one through
  // SendEvent, so a host's target hears each.
  virtual KWBRRC SendRow(const print::ExportCell* cells, size_t count);
  // Whether what the target makes depends on the repeat flag (0x2) of the
  // cells it is sent; when not, the engine need not find repeats.
  virtual bool MarksRepeats() const { return true; }
  bool IsEventSupported(int code) const { return unsupported_.count(WORD(code)) == 0; }
  void SetToFile() { medium_ = kMediumFile; }
  void SetToClipboard() { medium_ = kMediumClipboard; }

  const std::string& Name() const { return name_; }
  const std::string& Description() const { return description_; }
  WORD Medium() const { return medium_; }
  bool ToFile() const { return medium_ & kMediumFile; }
  bool ToClipboard() const { return medium_ & kMediumClipboard; }
  bool AllowsSuppression() const { return allowsSuppression_; }
  bool AllowsFile() const { return allowsFile_; }
  bool AllowsClipboard() const { return allowsClipboard_; }
  DWORD Presentations() const { return presentations_; }
  bool ShowsRepeatedValues() const { return showRepeated_; }
  bool ExportsHeadings() const { return exportHeadings_; }
  void SetShowRepeatedValues(bool on) { showRepeated_ = on; }
  void SetExportHeadings(bool on) { exportHeadings_ = on; }
  KWBREXPORTPROC Callback() const { return callback_; }

 protected:
  KWBREXPORTPROC callback_ = nullptr;
  WORD medium_ = 0;
  std::string name_;
  std::string description_;
  bool allowsSuppression_ = true;
  bool allowsFile_ = true;
  bool allowsClipboard_ = true;
  bool showRepeated_ = false;
  bool exportHeadings_ = false;
  DWORD presentations_ = 0;
  std::set<WORD> unsupported_;
};

// The targets in order of creation.
const std::vector<CExportTarget*>& ExportTargets();
// The first target of the name (exact), or null.
CExportTarget* FindExportTarget(const std::string& name);
// Adds a host's target while the browser frame exists: 0 without a frame,
// 1 otherwise (a name already listed keeps its target).
int RegisterExportTarget(const char* name, KWBREXPORTPROC callback);
// Makes the built-in targets when none exist: HTML, DDE, CSV, the report
// writer's, the result-set file's.
void CreateExportTargets(DWORD flags);
// A target made right after HTML: the web page target, which decides from
// the flags whether it is made; its part installs the host when the
// library loads.
class TargetAfterHtmlHost {
 public:
  virtual ~TargetAfterHtmlHost() = default;
  // Makes the target (the list owns it from its construction) or nothing.
  virtual void makeTargetAfterHtml(DWORD flags) = 0;
};
// No web target: nothing is made after HTML.
class NoTargetAfterHtml : public TargetAfterHtmlHost {
 public:
  void makeTargetAfterHtml(DWORD) override {}
};
// The host is not owned; null puts NoTargetAfterHtml back. Answers the host
// it replaces.
TargetAfterHtmlHost* SetTargetAfterHtmlHost(TargetAfterHtmlHost* host);
TargetAfterHtmlHost& TargetAfterHtml();
// Deletes every target.
void DeleteExportTargets();

// What the targets ask of the browser's windows; the export windows' part
// implements it and hands it over when its library loads.
class ExportWindowHost {
 public:
  virtual ~ExportWindowHost() = default;
  // The save dialog (owner: the frame; asks before overwriting, no
  // read-only box): the chosen path; false when cancelled.
  virtual bool chooseSaveFile(const std::string& defaultExt, const std::string& proposed,
                              const std::string& filter, std::string& path) = 0;
  // The "DDE Targets" list: the chosen line or -1.
  virtual int chooseDdeServer(const std::vector<std::string>& lines) = 0;
  // The export dialog for the node's job: true when it ended with OK and
  // the output run is to follow (*run).
  virtual bool exportDialog(CBrowseNode* node, print::CPrintJob* job, bool* run) = 0;
};
// No windows: every save dialog is cancelled, the first DDE line is
// chosen, the export dialog is cancelled.
class NoExportWindows : public ExportWindowHost {
 public:
  bool chooseSaveFile(const std::string&, const std::string&, const std::string&,
                      std::string&) override {
    return false;
  }
  int chooseDdeServer(const std::vector<std::string>& lines) override {
    return lines.empty() ? -1 : 0;
  }
  bool exportDialog(CBrowseNode*, print::CPrintJob*, bool* run) override {
    *run = false;
    return false;
  }
};
// The host is not owned; null puts NoExportWindows back. Answers the host
// it replaces.
ExportWindowHost* SetExportWindowHost(ExportWindowHost* host);
ExportWindowHost& Exports();

// The file-name base of a title: letters, digits, '_' and characters
// outside 7-bit ASCII kept, everything else '_'.
std::string FileNameBase(const std::string& title);
// The profile key under which a target remembers its export folder
// (string 6248 with the target's name).
std::string ExportDirectoryKey(const std::string& targetName);

class CLocalExportTarget : public CExportTarget {
 public:
  explicit CLocalExportTarget(const std::string& name);
  ~CLocalExportTarget() override;
  KWBRRC HandleEvent(int code, LONG_PTR a, LONG_PTR b, LONG_PTR c) override;
  // The row's operations called directly, in the order its events give.
  KWBRRC SendRow(const print::ExportCell* cells, size_t count) override;

  virtual void Reset();
  virtual KWBRRC BeginExport(print::CPrintJob* job, DWORD options, const char* title);
  virtual KWBRRC EndExport();
  virtual KWBRRC SetProperty(const char* name, const char* value);
  virtual KWBRRC BeginBody() { return KWBR_OK; }
  virtual KWBRRC EndBody() { return KWBR_OK; }
  virtual KWBRRC BeginTable(LONG rows, LONG columns);
  virtual KWBRRC EndTable() { return KWBR_OK; }
  virtual KWBRRC SetPens(WORD border, WORD horizontal, WORD vertical);
  virtual KWBRRC BeginHeadings() { return KWBR_OK; }
  virtual KWBRRC EndHeadings() { return KWBR_OK; }
  virtual KWBRRC BeginRow() { return KWBR_OK; }
  virtual KWBRRC EndRow() { return KWBR_OK; }
  virtual KWBRRC BeginLine();
  virtual KWBRRC EndLine() { return KWBR_OK; }
  virtual KWBRRC BeginCell(DWORD flags, LONG row, LONG column);
  virtual KWBRRC EndCell() { return KWBR_OK; }
  virtual KWBRRC BeginItem(DWORD, LONG, LONG) { return KWBR_OK; }
  virtual KWBRRC EndItem() { return KWBR_OK; }
  virtual KWBRRC BeginReport(const char* title, DWORD alignment, const char* details);
  virtual KWBRRC Heading(const char* text, LONG column, DWORD flags);
  virtual KWBRRC Item(const char* text, LONG column, DWORD flags);
  virtual KWBRRC SetCurrentText(const char* text);
  virtual KWBRRC WriteCellText(const char* text);
  virtual KWBRRC WriteItemText(const char* text);
  virtual KWBRRC SetValue(const void* value);
  virtual KWBRRC BeginLink(LONG_PTR, WORD) { return KWBR_OK; }
  virtual KWBRRC EndLink(LONG_PTR, WORD) { return KWBR_OK; }
  virtual KWBRRC BeginMasterDetail() { return KWBR_OK; }
  virtual KWBRRC EndMasterDetail() { return KWBR_OK; }
  virtual KWBRRC BeginMasterRecord() { return KWBR_OK; }
  virtual KWBRRC EndMasterRecord() { return KWBR_OK; }
  virtual KWBRRC BeginMasterFields() { return KWBR_OK; }
  virtual KWBRRC EndMasterFields() { return KWBR_OK; }
  virtual KWBRRC BeginDetailTable() { return KWBR_OK; }
  virtual KWBRRC EndDetailTable() { return KWBR_OK; }
  virtual KWBRRC BeginTabular() { return KWBR_OK; }
  virtual KWBRRC EndTabular() { return KWBR_OK; }
  virtual KWBRRC BeginResultLine() { return KWBR_OK; }
  virtual KWBRRC EndResultLine() { return KWBR_OK; }
  virtual KWBRRC BeginItemTable(LONG) { return KWBR_OK; }
  virtual KWBRRC EndItemTable() { return KWBR_OK; }

  // The save dialog and the output file: true when the medium is the
  // clipboard or a file is open. The file is written beside the chosen
  // path and takes its place only when the export ends well.
  bool OpenOutputFile();
  int WriteText(std::string_view text);
  void NewLine();
  void PushState(WORD state) {
    states_.push_back(state);
    if (state < kStateKinds) ++stateCounts_[state];
  }
  void PopState(WORD state);
  bool IsInState(WORD state) const;
  void SetAttribute(std::string_view name, const char* value);
  void RemoveAttribute(std::string_view name);
  bool GetAttribute(std::string_view name, std::string& value) const;
  int FindAttribute(std::string_view name) const;

  // What an export has built so far.
  const std::vector<char>& ClipboardBlock() const { return clip_; }
  size_t ClipboardUsed() const { return clipUsed_; }
  const std::string& OutputPath() const { return outputPath_; }
  const std::string& FileBase() const { return fileBase_; }
  const std::string& CurrentText() const { return currentText_; }
  const std::string& Title() const { return title_; }
  const std::string& TitleDetails() const { return details_; }
  DWORD TitleAlignment() const { return alignment_; }
  int IndentLevel() const { return indent_; }
  void SetIndentLevel(int level) { indent_ = level < 0 ? 0 : level; }
  print::CPrintJob* Job() const { return job_; }
  DWORD Options() const { return options_; }
  LONG TableRows() const { return rows_; }
  LONG TableColumns() const { return columns_; }
  WORD BorderPen() const { return border_; }
  const std::map<std::string, std::string>& Properties() const { return properties_; }
  const std::vector<std::string>& AttributeNames() const { return attrNames_; }
  const std::vector<std::string>& AttributeValues() const { return attrValues_; }
  // Whether the cell being written repeats the row above and repeated
  // values are to be left out.
  bool SuppressesCell() const { return IsInState(kInRepeatedCell) && !showRepeated_; }
  // Whether the report's column is of the text type.
  bool IsTextColumn(LONG column) const;

 protected:
  // Ends the file or the clipboard text; false when the file could not be
  // written whole (the old file stays).
  bool FinishOutput();
  // Drops an unfinished output file.
  void AbandonOutput();
  void AppendClipboard(const char* bytes, size_t n);
  void SetCellAttributes(DWORD flags, LONG column);
  // Bytes straight to the file, after the line's indent.
  bool WriteRaw(std::string_view bytes);
  // Whether a call-back takes the events (a host's target): then cells go
  // event by event.
  bool HasCallback() const { return callback_ != nullptr; }
  // Records an operation's answer 8 as SendEvent does.
  KWBRRC Noted(int code, KWBRRC result) {
    if (result == KWBR_NOT_SUPPORTED) unsupported_.insert(static_cast<WORD>(code));
    return result;
  }

  std::string defaultExt_;
  std::string filter_;
  // Whether pieces of one clipboard line are separated by commas (only
  // comma-separated text wants them).
  bool clipboardCommas_ = false;

 private:
  bool FlushFile();
  void DropLineState();

  std::vector<char> clip_;
  size_t clipUsed_ = 0;
  int clipPieces_ = 0;
  std::vector<WORD> states_;
  // How often each of the built-in states is on the stack: asked per cell.
  static constexpr WORD kStateKinds = 16;
  std::array<int, kStateKinds> stateCounts_{};
  void ForgetStates(std::vector<WORD>::iterator first, std::vector<WORD>::iterator last);
  print::CPrintJob* job_ = nullptr;
  DWORD options_ = 0;
  LONG rows_ = 0, columns_ = 0;
  std::string title_, currentText_, details_;
  DWORD alignment_ = 16;
  std::string fileBase_ = "*";
  HFILE file_ = HFILE_ERROR;
  std::string outputPath_, temporaryPath_;
  std::string fileBuffer_;
  bool fileOpen_ = false;
  bool writeFailed_ = false;
  std::map<std::string, std::string> properties_;
  LONG lineCount_ = 0, linesWritten_ = 0;
  bool atLineStart_ = true;
  int indent_ = 0;
  WORD border_ = 0, horizontal_ = 0, vertical_ = 0;
  std::vector<std::string> attrNames_, attrValues_;
  // Changes of the attributes, and the change and key (bit 0 right, bit 1
  // no wrap) of the cell attributes set last: a cell like the one before
  // leaves them as they are.
  unsigned attrChanges_ = 0, cellAttrChanges_ = 0;
  int cellAttrKey_ = -1;
  std::int64_t value_ = 0;
};

}  // namespace pm::reportnav
