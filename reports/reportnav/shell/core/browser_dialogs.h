#pragma once
// What the browser's small dialogs decide without their windows: the copy
// options and their profile values, the new-object entries, and the run of
// the execute dialog.
#include <functional>
#include <string>
#include <vector>

#include "reports/reportnav/command_ids.h"
#include "reports/reportnav/help_ids.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/browser_types.h"

namespace pm::reportnav {

// --- Copy Result Set ---------------------------------------------------------
inline constexpr int kCopyTabbed = 1;
inline constexpr int kCopyCsv = 2;
inline constexpr int kCopyFixed = 3;

struct CopyChoices {
  int format = kCopyTabbed;
  bool selectedOnly = false;
  bool hideDuplicates = true;
};
// "copy format" ("Tabbed"), "copy selection" ("FALSE"), "suppress dups"
// ("TRUE"); a format other than the three texts reads as CSV.
CopyChoices ReadCopyChoices();
void WriteCopyChoices(const CopyChoices& choices);
// The description string of a format: 6424, 6426 or 6425.
UINT CopyDescriptionString(int format);

// Progress call-back of the copy: (rows done, rows in all, context) -> 1 go on.
using CopyProgressFn = int (*)(LONG done, LONG total, void* context);
// The clipboard copy of the shown result's rows; the result grid installs it.
class ResultCopyHost {
 public:
  virtual ~ResultCopyHost() = default;
  // (format, selected rows only, hide duplicates, progress call-back and its
  // context) -> nonzero when done.
  virtual int copyRows(int format, bool selectedOnly, bool hideDuplicates, CopyProgressFn progress,
                       void* context) = 0;
};
// No grid: copies nothing, done.
class NoResultCopy : public ResultCopyHost {
 public:
  int copyRows(int, bool, bool, CopyProgressFn, void*) override { return 1; }
};
// The host is not owned; null puts NoResultCopy back. Answers the host it
// replaces.
ResultCopyHost* SetResultCopyHost(ResultCopyHost* host);
ResultCopyHost& ResultCopy();

// The copy dialog's state between OK and the end of the copy.
class CCopyState {
 public:
  // OK: writes the choices and runs the copy; answers the copy's result.
  int Start(const CopyChoices& choices);
  // Cancel: true when the dialog ends; during a copy only asks it to stop.
  bool Cancel();
  bool Copying() const { return copying_; }
  bool CancelRequested() const { return cancelRequested_; }
  // The progress call-back: (rows done, rows in all) -> 1 go on, 0 stop.
  int OnProgress(LONG done, LONG total);
  LONG RangeMax() const { return rangeMax_; }
  LONG Position() const { return position_; }
  // Keeps window messages flowing during the copy (the dialog's pump).
  std::function<void()> pump;

 private:
  bool started_ = false;
  bool copying_ = false;
  bool cancelRequested_ = false;
  LONG rangeMax_ = 0;
  LONG position_ = 0;
};

// --- New Object -------------------------------------------------------------
inline constexpr WORD kNewFolder = 1;
inline constexpr WORD kNewQuery = 2;
inline constexpr WORD kNewServerReport = 3;

struct NewObjectEntry {
  WORD kind = 0;
  std::string text;
  void* server = nullptr;  // the report server of kind 3
};
// "Folder", "SQL Query" only with a session, then "<server> Report" per
// server that edits reports (ServersHost().newReportServers()).
std::vector<NewObjectEntry> NewObjectEntries(bool haveSession);

// --- Query (execute) ------------------------------------------------------
class CReportDef;
// One run of the execute dialog: the title, the query text or the report
// definition, and the frame's cancel request that the parameter call-back
// sees at its progress reports.
class CExecuteRun {
 public:
  // A query text run (the text-query form).
  CExecuteRun(std::string title, std::string text)
      : title_(std::move(title)), text_(std::move(text)), textQuery_(true) {}
  // A definition's run; an empty title is the definition's (see ExecuteTitle).
  CExecuteRun(CReportDef* definition, std::string title, const std::string& nodeName = {});
  // The title a definition's run shows: the given one, else the row name,
  // else the definition's title, else the node's name, else "[unnamed]".
  static std::string ExecuteTitle(const CReportDef* definition, const std::string& title,
                                  const std::string& nodeName);
  // Runs on the session: message 6120 to the host, the run (the definition's
  // Execute, or the query text), the repository's messages as warnings when
  // no table came back. Answers the table (the caller's) or 0.
  HRTM Run(LONG_PTR session, KWQUERYPARAMPROC callback);
  CReportDef* Definition() const { return definition_; }
  bool IsTextQuery() const { return textQuery_; }
  // The text string 6020 shows for a row count.
  static std::string RowCountText(LONG rows);
  void ShowRowCount(LONG rows) { rowText_ = RowCountText(rows); }
  const std::string& RowText() const { return rowText_; }
  void RequestCancel() { cancelRequest_ = true; }
  bool CancelRequested() const { return cancelRequest_; }
  void MarkCancelled() { cancelled_ = true; }
  bool Cancelled() const { return cancelled_; }
  const std::string& Title() const { return title_; }
  // Whether the last run came back without a table and showed why (the
  // repository's messages): there is then nothing more to say about rows.
  bool ShowedFailure() const { return showedFailure_; }

 private:
  bool showedFailure_ = false;
  std::string title_, text_, rowText_;
  CReportDef* definition_ = nullptr;
  bool textQuery_ = false;
  bool cancelRequest_ = false;
  bool cancelled_ = false;
};

// --- Tool bar --------------------------------------------------------------
// The help context of a tool bar button's command; kNoHelp for a button without one.
HelpId ToolBarHelpContext(CommandId command);

}  // namespace pm::reportnav
