/*
 * Holds the decisions behind the copy, new-object and execute dialogs, without a window of their
 * own. Copy options make a round trip through the browser's profile, and a copy runs inside one
 * blocking call to the installed copy host, which reports back through a progress call-back where
 * cancelling takes effect. An execute run goes either to a report definition or to the
 * repository's text query, then turns the repository's messages into warnings when no table came
 * back. Runs also share the process-wide prompt-cancelled flag in Browser(), which has to be
 * cleared before the query starts and read after it ends.
 */
#include "reports/reportnav/shell/core/browser_dialogs.h"

#include <cstdio>

#include "platform/core/host_slot.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"

namespace pm::reportnav {

namespace {
constexpr UINT kStrFolder = 6136;
constexpr UINT kStrSqlQuery = 6137;
constexpr UINT kStrReport = 6141;
constexpr UINT kStrExecuting = 6120;
constexpr UINT kStrRowsReturned = 6020;
}  // namespace

CopyChoices ReadCopyChoices() {
  CopyChoices c;
  const std::string format = BrowserApp().GetProfileString("copy format", "Tabbed");
  c.format = format == "Tabbed" ? kCopyTabbed : format == "Fixed Column" ? kCopyFixed : kCopyCsv;
  // The comparison is exact: a stored "true" or "1" reads as false. For "suppress dups" that
  // differs from a missing value, which falls back to "TRUE".
  c.selectedOnly = BrowserApp().GetProfileString("copy selection", "FALSE") == "TRUE";
  c.hideDuplicates = BrowserApp().GetProfileString("suppress dups", "TRUE") == "TRUE";
  return c;
}

void WriteCopyChoices(const CopyChoices& c) {
  // Any format number other than fixed or tabbed is stored as "CSV", matching how ReadCopyChoices
  // treats unknown texts.
  BrowserApp().WriteProfileString("copy format", c.format == kCopyFixed    ? "Fixed Column"
                                                 : c.format == kCopyTabbed ? "Tabbed"
                                                                           : "CSV");
  BrowserApp().WriteProfileString("copy selection", c.selectedOnly ? "TRUE" : "FALSE");
  BrowserApp().WriteProfileString("suppress dups", c.hideDuplicates ? "TRUE" : "FALSE");
}

UINT CopyDescriptionString(int format) {
  return format == kCopyTabbed ? 6424 : format == kCopyFixed ? 6425 : 6426;
}

ResultCopyHost* SetResultCopyHost(ResultCopyHost* host) {
  return pm::platform::SharedHostSlot<ResultCopyHost, NoResultCopy>().Set(host);
}
ResultCopyHost& ResultCopy() {
  return pm::platform::SharedHostSlot<ResultCopyHost, NoResultCopy>().Get();
}

int CCopyState::Start(const CopyChoices& choices) {
  // Saved before the copy starts, so the choices persist even if the copy is cancelled or fails.
  WriteCopyChoices(choices);
  started_ = false;
  // Must be set before copyRows: a Cancel that arrives through the pump during the call would
  // otherwise answer true and end the dialog in mid-copy.
  copying_ = true;
  cancelRequested_ = false;
  // A lambda without captures converts to the plain function pointer the host expects; the object
  // itself travels as the context. With NoResultCopy the call answers 1 without any progress
  // report, so range and position keep their former values.
  const int result = ResultCopy().copyRows(
      choices.format, choices.selectedOnly, choices.hideDuplicates,
      [](LONG done, LONG total, void* self) {
        return static_cast<CCopyState*>(self)->OnProgress(done, total);
      },
      this);
  copying_ = false;
  return result;
}

bool CCopyState::Cancel() {
  if (copying_) {
    cancelRequested_ = true;
    return false;
  }
  return true;
}

int CCopyState::OnProgress(LONG done, LONG total) {
  // Only the first report of a copy sets the range. Reports of (10, 200) and then (20, 200) leave
  // range 200 and position 20.
  if (!started_) {
    started_ = true;
    rangeMax_ = total;
  }
  position_ = done;
  // Pumped before the flag is read, so a Cancel dispatched here stops the copy with this very
  // report, not the next one.
  if (pump) pump();
  return cancelRequested_ ? 0 : 1;
}

std::vector<NewObjectEntry> NewObjectEntries(bool haveSession) {
  std::vector<NewObjectEntry> out;
  out.push_back({kNewFolder, LoadBrowserString(kStrFolder), nullptr});
  if (haveSession) out.push_back({kNewQuery, LoadBrowserString(kStrSqlQuery), nullptr});
  for (const NewReportServer& s : ServersHost().newReportServers())
    out.push_back({kNewServerReport, s.name + " " + LoadBrowserString(kStrReport), s.server});
  return out;
}

std::string CExecuteRun::RowCountText(LONG rows) {
  const std::string format = LoadBrowserString(kStrRowsReturned);
  char buffer[128];
  // The loaded string serves as the printf format, so it must take exactly one long. Text beyond
  // 127 characters is cut off.
  std::snprintf(buffer, sizeof buffer, format.empty() ? "%ld rows returned" : format.c_str(),
                static_cast<long>(rows));
  return buffer;
}

CExecuteRun::CExecuteRun(CReportDef* definition, std::string title, const std::string& nodeName)
    : title_(ExecuteTitle(definition, title, nodeName)), definition_(definition) {}

std::string CExecuteRun::ExecuteTitle(const CReportDef* definition, const std::string& title,
                                      const std::string& nodeName) {
  // Each step falls through on empty text, and the definition may be null.
  if (!title.empty()) return title;
  if (definition != nullptr) {
    std::string t = definition->GetRowName();
    if (t.empty()) t = definition->GetTitle();
    if (!t.empty()) return t;
  }
  if (!nodeName.empty()) return nodeName;
  return LoadBrowserString(kStrUnnamed);
}

HRTM CExecuteRun::Run(LONG_PTR session, KWQUERYPARAMPROC callback) {
  {
    // Kind 4, style 6: only the host's message call-back sees it.
    CMessage executing(kStrExecuting, 4, 6, title_.c_str());
    executing.Display();
  }
  const FlatRepositoryCalls& repo = Repository();
  // Taken just before the run, so that earlier messages are not shown as reasons for this failure.
  const LONG serial = repo.nextMessageSerial ? repo.nextMessageSerial() : 0;
  showedFailure_ = false;
  // Clears what an earlier prompt may have left, which would mark this run as cancelled.
  Browser().promptCancelled = false;
  HRTM table = 0;
  if (!textQuery_ && definition_ != nullptr)
    table = definition_->Execute(session);
  else if (repo.queryExecuteText)
    table = repo.queryExecuteText(session, title_.c_str(), text_.c_str(), callback);
  if (!table && repo.nextMessageSerial && repo.messageText) {
    // The end is read once and is exclusive: serials 40 before and 43 after show messages 40, 41
    // and 42. Messages added while the warnings are displayed are not picked up.
    const LONG end = repo.nextMessageSerial();
    for (LONG s = serial; s < end; ++s) {
      const std::string text = repo.messageText(s);
      if (text.empty()) continue;
      CMessage warning(text, 1, 1);
      warning.Display();
      showedFailure_ = true;
    }
  }
  // A prompt the user cancelled gave the run up.
  if (Browser().promptCancelled) {
    // Applies whether or not a table came back; the shared flag is then consumed so that it cannot
    // reach the next run.
    cancelled_ = true;
    Browser().promptCancelled = false;
  }
  return table;
}

HelpId ToolBarHelpContext(CommandId command) {
  struct Entry {
    CommandId command;
    HelpId context;
  };
  static const Entry kContexts[] = {{queryframe::ID_EXECUTE, kExecuteHelp},
                                    {queryframe::ID_HISTORY, kHistoryHelp},
                                    {queryframe::ID_REPORT_FORMAT, kReportFormatHelp},
                                    {queryframe::ID_FIND, kFindHelp},
                                    {queryframe::ID_FIND_NEXT, kFindHelp},
                                    {queryframe::ID_SAVE_VIEW, kSaveViewHelp},
                                    {queryframe::ID_RESULT_COMBO, kFolderPaneHelp},
                                    {queryframe::ID_FOLDERS, kFolderPaneHelp},
                                    {queryframe::ID_DELETE, kFolderItemsHelp},
                                    {ID_FOLDER_COLLAPSE, kFolderItemsHelp},
                                    {ID_FOLDER_ROOT_SELECTED, kFolderItemsHelp},
                                    {ID_FOLDER_ROOT_PARENT, kFolderItemsHelp},
                                    {ID_FOLDER_EDIT_PROPERTIES, kFolderItemsHelp},
                                    {queryframe::ID_AVAILABLE_REPORTS, kAvailableReportsHelp},
                                    {queryframe::ID_SAVE_CHANGES, kSaveChangesHelp},
                                    {queryframe::ID_ICONS, kIconsHelp},
                                    {queryframe::ID_NEW, kNewObjectHelp},
                                    {queryframe::ID_PRINT_NODE, kPrintHelpContext},
                                    {queryframe::ID_PREVIEW, kPreviewHelpContext}};
  // The first match wins, so a command needs one entry only; several commands may share a context.
  for (const Entry& e : kContexts)
    if (e.command == command) return e.context;
  return kNoHelp;
}

}  // namespace pm::reportnav
