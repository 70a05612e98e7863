/*
 * Turns a report export into a web page by feeding numbered events to the components of an HTML
 * template. BeginExport asks for the choices, loads the template, collects its components and
 * checks that the page can be written; the report callbacks then send their events, and EndExport
 * resolves links, stamps the page and writes it in one go. OpenFor, GenerateFor and CloseFor work
 * on open_, the components now taking part. page_ owns the elements, while components_ and open_
 * hold bare pointers into it that must not outlive it. The export history is loaded on first use
 * and stays with the target.
 */
#include "reports/reportnav/web/target/core/web_target.h"

#include "platform/core/exclusive_file.h"
#include "platform/core/host_slot.h"
#include "platform/core/process.h"
#include "platform/core/winfile.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/print/core/print_job.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/core/safe_file.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "reports/reportnav/web/core/html_tags.h"
#include "reports/reportnav/web/core/web_calls.h"

namespace pm::reportnav::web {
namespace {

constexpr UINT kStrErrorOpening = 6240;
constexpr UINT kStrHistoryOpenError = 6296;
constexpr UINT kStrHistoryWriteError = 6297;
constexpr UINT kStrComponentOpen = 6355;
constexpr UINT kStrViewInBrowser = 6371;
constexpr UINT kStrNoTemplate = 6378;
constexpr const char* kDefaultTemplate = "DEFAULT_WEBPAGE_TEMPLATE";

// Made on first use: the window part hands its host over while it loads.
pm::platform::HostSlot<WebTargetWindowHost, NoWebTargetWindows>& Windows() {
  static pm::platform::HostSlot<WebTargetWindowHost, NoWebTargetWindows> slot;
  return slot;
}

WORD Ask(UINT id, const char* argument) {
  auto* message = new CMessage(id, kMessageQuestion, kStyleYesNo, argument);
  message->Log();
  return message->Display();
}

std::string CellText(int column, HRTMROW row) {
  if (column < 0 || rtm_is_null(column, row)) return {};
  const char* text = rtm_row_val(column, row).AsText();
  return text != nullptr ? text : "";
}

// Whether the page file can be written, without touching an existing one:
// the new page replaces it only when it is complete.
bool CanWritePage(const std::string& path) {
  const DWORD attributes = GetFileAttributes(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
  // A new file is created and removed again, which proves that the folder exists and takes files
  // and leaves nothing behind if the export ends early.
  if (pm::platform::ExclusiveFile::Create(path) == nullptr) return false;
  DeleteFile(path.c_str());
  return true;
}

// The title typed in the export dialog becomes the page's TITLE text.
void SetPageTitle(CWebPage& page, const std::string& title) {
  CHtmlElement* element = page.FindElement(kTagTitle, 0);
  if (element == nullptr) return;
  while (CHtmlElement* child = element->FirstChild()) {
    child->Unlink();
    delete child;
  }
  std::string text;
  // Encoding keeps a typed angle bracket or ampersand as text instead of markup.
  EncodeHtmlEntities(title, text);
  element->InsertChildren(new CHtmlTextElement(kTagText, text), true);
}

}  // namespace

HRTMROW LastRow(HRTM table) {
  // rows is unsigned, so rows - 1 on an empty table would wrap; 0 is returned instead, which also
  // ends a backward walk at once. With 3 rows the last one is number 2.
  const DWORD rows = rtm_get_nrows(table);
  return rows > 0 ? rtm_nth_row(table, rows - 1) : 0;
}

WebTargetWindowHost* SetWebTargetWindowHost(WebTargetWindowHost* host) {
  return Windows().Set(host);
}

WebTargetWindowHost& WebTargetWindows() { return Windows().Get(); }

CWebTarget::CWebTarget() : CLocalExportTarget(kWebTargetName) {
  description_ = LoadBrowserString(kStrWebTargetDescription);
  allowsFile_ = true;
  allowsClipboard_ = false;
  allowsSuppression_ = true;
  presentations_ = kPresentTabular | kPresentMasterDetail;
  SetToFile();
}

CWebTarget::~CWebTarget() {
  page_.reset();
  if (history_ != 0) rtm_delete(history_);
}

// Reads the history once and keeps it. A missing or unusable file gives a new empty table, so the
// first export needs no special case. The target owns the handle, and callers must not delete it.
HRTM CWebTarget::GetExportHistory() {
  if (history_ != 0) return history_;
  std::string path;
  BuildDataFilePath(kHistoryExtension, path);
  history_ = ReadExportHistoryFile(path);
  if (history_ == 0) history_ = CreateExportHistoryTable();
  return history_;
}

bool CWebTarget::SaveExportHistory() {
  if (history_ == 0) return true;
  std::string path;
  BuildDataFilePath(kHistoryExtension, path);
  const SafeWriteResult written = WriteFileSafely(path, [this](HFILE file) {
    return rtm_write(file, history_, 0, -1, -1, nullptr, nullptr) != 0;
  });
  if (written == SafeWriteResult::kWritten) return true;
  ShowBrowserMessage(
      written == SafeWriteResult::kCannotCreate ? kStrHistoryOpenError : kStrHistoryWriteError,
      kMessageError, path.c_str());
  return false;
}

bool CWebTarget::DefinitionTitle(std::string& title) const {
  const report::CReport* report = Job() != nullptr ? Job()->Report() : nullptr;
  const CReportDef* def = report != nullptr ? report->ReportDef() : nullptr;
  if (def == nullptr) return false;
  title = def->GetTitle();
  return true;
}

DWORD CWebTarget::GetPreferredPresentation(print::CPrintJob* job) {
  const report::CReport* report = job != nullptr ? job->Report() : nullptr;
  const CReportDef* def = report != nullptr ? report->ReportDef() : nullptr;
  if (def == nullptr) return 0;
  const std::string title = def->GetTitle();
  const HRTM history = GetExportHistory();
  const int reportColumn = rtm_col_index(history, kColPageReport);
  const int presentationColumn = rtm_col_index(history, kColPresentation);
  // Walks from the last row back, so with rows appended in time order the newest export of the
  // title decides. With rows Sales 1, Stock 1, Sales 2, the title Sales gives 2. No match gives 0.
  for (HRTMROW row = LastRow(history); row != 0; row = rtm_row_prev(history, row))
    if (CellText(reportColumn, row) == title)
      return rtm_is_null(presentationColumn, row) ? 0 : rtm_row_val(presentationColumn, row).low;
  return 0;
}

void CWebTarget::Reset() {
  // The base state goes too: an export that ended early must not leave its
  // output states to the next one.
  CLocalExportTarget::Reset();
  open_.clear();
  components_.clear();
  page_.reset();
  FreeExportStyleTable();
  templatePath_.clear();
  htmlPath_.clear();
}

KWBRRC CWebTarget::BeginExport(print::CPrintJob* job, DWORD options, const char* title) {
  if (const KWBRRC r = CLocalExportTarget::BeginExport(job, options, title); r != KWBR_OK) return r;
  // Dropped here so that this export reads style files changed since the last one.
  FreeExportStyleTable();
  WebExportChoice choice;
  if (!WebTargetWindows().exportDialog(*this, job, choice)) return KWBR_FAILED;
  CWebPage* page = choice.templatePath.empty()
                       ? CWebPage::LoadFromResource(kDefaultTemplate, false)
                       : CWebPage::LoadFromFile(choice.templatePath.c_str(), false);
  if (page == nullptr) return KWBR_FAILED;
  page_.reset(page);
  templatePath_ = choice.templatePath;
  // Trailing separators go first so that only one stands before the file: folder out/ and file
  // page.htm give out/page.htm.
  std::string folder = choice.folder;
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  htmlPath_ = folder.empty() ? choice.file : folder + "/" + choice.file;
  // The template's components, in document order: the events open them
  // from this list, not by walking the page, which grows with every row.
  for (CHtmlElement* e = page_->Root(); e != nullptr; e = e->GetNext())
    if (e->IsComponent()) static_cast<CKwElement*>(e)->DeleteContent();
  // A second walk, made once all content has been deleted: a list filled during the first could
  // keep pointers to components nested in deleted content.
  components_.clear();
  for (CHtmlElement* e = page_->Root(); e != nullptr; e = e->GetNext())
    if (e->IsComponent()) components_.push_back(static_cast<CKwElement*>(e));
  if (!choice.title.empty()) SetPageTitle(*page_, choice.title);
  // Tested before rows are exported, so a bad path shows up now and not at the end. On failure
  // page_ and htmlPath_ are emptied, which makes a later EndExport fail at its first check.
  if (!CanWritePage(htmlPath_)) {
    ShowBrowserMessage(kStrErrorOpening, kMessageError, htmlPath_.c_str());
    components_.clear();
    page_.reset();
    htmlPath_.clear();
    return KWBR_FAILED;
  }
  // Stores the folder in the profile. /out/page.htm stores /out; a bare file name or a page
  // directly under the root stores nothing.
  const size_t slash = htmlPath_.find_last_of("/\\");
  if (slash != std::string::npos && slash > 0)
    BrowserApp().WriteProfileString(ExportDirectoryKey(Name()).c_str(),
                                    htmlPath_.substr(0, slash).c_str());
  return KWBR_OK;
}

KWBRRC CWebTarget::EndExport() {
  if (page_ == nullptr || htmlPath_.empty()) return KWBR_FAILED;
  CHtmlElement* templ = page_->FindComponent(kTagKwTemplate, nullptr, nullptr, 0);
  if (templ == nullptr) {
    ShowBrowserMessage(kStrNoTemplate, kMessageError);
    return KWBR_FAILED;
  }
  if (!templatePath_.empty()) templ->SetAttribute("PATH", templatePath_.c_str());
  // The link components give their "*" references the collected pieces.
  for (CHtmlElement* e = page_->Root(); e != nullptr; e = e->GetNext()) {
    if (e->TagId() != kTagKwLink || !e->IsComponent()) continue;
    auto* link = static_cast<CKwElement*>(e);
    std::string href, anchor;
    const bool hasHref = link->GetLinkHref(href);
    const bool hasAnchor = link->GetLinkAnchorName(anchor);
    const int depth = link->GetDepth();
    // Descendants follow the link in document order at a greater depth. For a link at depth 3,
    // elements at 4, 5 and 4 are visited, and the next one at 3 or less ends the loop.
    for (CHtmlElement* d = link->GetNext(); d != nullptr && d->GetDepth() > depth;
         d = d->GetNext()) {
      std::string value;
      if (hasHref && d->GetAttribute("HREF", value) && value == "*")
        d->SetAttribute("HREF", href.c_str());
      if (hasAnchor && d->TagId() == kTagA && d->GetAttribute("NAME", value) && value == "*")
        d->SetAttribute("NAME", anchor.c_str());
    }
  }
  CHtmlElement* stamp = page_->FindComponent(kTagKwPage, nullptr, nullptr, 0);
  // A template may lack the page component. One made in code gets its kind set by hand, and an
  // existing one is reused, so the page does not collect a second.
  if (stamp == nullptr) {
    auto* created = new CKwElement(kTagKwPage);
    created->SetKind(FindComponentKind(kTagKwPage));
    created->InsertAfter(templ);
    stamp = created;
  }
  stamp->StampTimeUser("EXPORT");
  // The page is made whole in memory and replaces the old file only when
  // it has been written completely.
  std::string text;
  page_->GetHtml(nullptr, text);
  const SafeWriteResult written = WriteFileSafely(htmlPath_, [&text](HFILE file) {
    // A short write counts as a failure, so a partly written page is reported and not taken as
    // done.
    return _lwrite(file, text.data(), static_cast<UINT>(text.size())) == text.size();
  });
  if (written != SafeWriteResult::kWritten) {
    ShowBrowserMessage(
        written == SafeWriteResult::kCannotCreate ? kStrHtmlOpenError : kStrHtmlWriteError,
        kMessageError, htmlPath_.c_str());
    return KWBR_FAILED;
  }
  const std::string title = page_->GetTitle();
  if (Ask(kStrViewInBrowser, title.c_str()) == 1) {
    const HWND owner = FolderFrame().frameWindow();
    ShellExecute(owner, "open", htmlPath_.c_str(), nullptr, nullptr, 1);
  }
  return KWBR_OK;
}

// ---- components ----

void CWebTarget::OpenFor(int event) {
  if (page_ == nullptr) return;
  const auto open = [this](CHtmlElement* e) {
    auto* component = static_cast<CKwElement*>(e);
    // A component is listed in open_ once at most; a second entry would make it generate twice for
    // each event. An attempt to open it again is shown as an error and changes nothing.
    for (CKwElement* already : open_) {
      if (already != component) continue;
      const ComponentKind* kind = component->Kind();
      const std::string label =
          kind != nullptr ? LoadBrowserString(kind->label) : component->Name();
      auto* message =
          new CMessage(kStrComponentOpen, kMessageError, kStyleOk, label.c_str(), label.c_str());
      message->Log();
      message->Display();
      return;
    }
    open_.push_back(component);
    ExportJobInfo info;
    info.hasDefinition = DefinitionTitle(info.definitionTitle);
    if (const report::CReport* report = Job() != nullptr ? Job()->Report() : nullptr) {
      report->GetCaption(info.resultCaption, 0);
      info.hasResultCaption = true;
    }
    component->StampExport(info);
  };
  // Components naming this report in REPORT take precedence. With the title Sales, one marked
  // Sales opens and the others stay closed. If none matches, the second loop opens all that handle
  // the event, whatever their REPORT says.
  bool opened = false;
  std::string title;
  if (DefinitionTitle(title)) {
    for (CKwElement* e : components_) {
      std::string report;
      if (e->HandlesEvent(event) && e->GetAttribute("REPORT", report) && report == title) {
        open(e);
        opened = true;
      }
    }
  }
  if (opened) return;
  for (CKwElement* e : components_)
    if (e->HandlesEvent(event)) open(e);
}

void CWebTarget::GenerateFor(int event) {
  if (open_.empty()) return;
  ExportValues values;
  values.text = CurrentText();
  const auto& names = AttributeNames();
  const auto& texts = AttributeValues();
  // Names and values are paired by position, and the shorter list sets the end. The pairs are
  // built once, before any component generates.
  values.attributes.reserve(names.size());
  for (size_t i = 0; i < names.size() && i < texts.size(); ++i)
    values.attributes.emplace_back(names[i], texts[i]);
  // A component may open others while generating: iterate by index.
  for (size_t i = 0; i < open_.size(); ++i) open_[i]->Generate(event, values);
}

void CWebTarget::CloseFor(int event) {
  // Goes backwards because erase moves the later entries down: removing index 1 of three moves
  // index 2 into a place already visited. The decrement in the test lets the unsigned index stop
  // at 0.
  for (size_t i = open_.size(); i-- > 0;)
    if (open_[i]->HandlesEvent(event)) open_.erase(open_.begin() + static_cast<long>(i));
}

// ---- events ----

KWBRRC CWebTarget::BeginReport(const char* title, DWORD alignment, const char* details) {
  // The base class goes first in handlers that call it, so what it records is in place when
  // GenerateFor reads the current text and attributes. The event is sent whatever the base call
  // returns, and that result goes back to the caller.
  const KWBRRC r = CLocalExportTarget::BeginReport(title, alignment, details);
  GenerateFor(4);
  return r;
}
KWBRRC CWebTarget::BeginTable(LONG rows, LONG columns) {
  const KWBRRC r = CLocalExportTarget::BeginTable(rows, columns);
  Begin(9);
  return r;
}
KWBRRC CWebTarget::EndTable() {
  End(10);
  return KWBR_OK;
}
KWBRRC CWebTarget::BeginHeadings() {
  Begin(12);
  return KWBR_OK;
}
KWBRRC CWebTarget::EndHeadings() {
  End(13);
  return KWBR_OK;
}
KWBRRC CWebTarget::BeginRow() {
  Begin(14);
  return KWBR_OK;
}
KWBRRC CWebTarget::EndRow() {
  End(15);
  return KWBR_OK;
}
KWBRRC CWebTarget::BeginLine() {
  const KWBRRC r = CLocalExportTarget::BeginLine();
  Begin(16);
  return r;
}
KWBRRC CWebTarget::BeginCell(DWORD flags, LONG row, LONG column) {
  const KWBRRC r = CLocalExportTarget::BeginCell(flags, row, column);
  Begin(20);
  return r;
}
KWBRRC CWebTarget::EndCell() {
  End(21);
  return KWBR_OK;
}
KWBRRC CWebTarget::BeginItem(DWORD flags, LONG row, LONG column) {
  // An item carries the attributes of its cell.
  const KWBRRC r = CLocalExportTarget::BeginCell(flags, row, column);
  // Items use the cell numbers 20 and 21, so a component cannot tell the two apart by event.
  Begin(20);
  return r;
}
KWBRRC CWebTarget::EndItem() {
  End(21);
  return KWBR_OK;
}
KWBRRC CWebTarget::Heading(const char* text, LONG column, DWORD flags) {
  const KWBRRC r = CLocalExportTarget::Heading(text, column, flags);
  GenerateFor(18);
  return r;
}
KWBRRC CWebTarget::Item(const char* text, LONG column, DWORD flags) {
  const KWBRRC r = CLocalExportTarget::Item(text, column, flags);
  GenerateFor(18);
  return r;
}
KWBRRC CWebTarget::SetCurrentText(const char* text) {
  const KWBRRC r = CLocalExportTarget::SetCurrentText(text);
  GenerateFor(19);
  return r;
}
KWBRRC CWebTarget::WriteCellText(const char* text) {
  const KWBRRC r = CLocalExportTarget::WriteCellText(text);
  // Asked after the base call. A suppressed cell sends no event 23, but the base result is still
  // returned; WriteItemText has no such test.
  if (!SuppressesCell()) GenerateFor(23);
  return r;
}
KWBRRC CWebTarget::WriteItemText(const char* text) {
  const KWBRRC r = CLocalExportTarget::WriteItemText(text);
  GenerateFor(23);
  return r;
}
// From here on every begin event is even and its end is the next number, from 26 and 27 up to 34
// and 35.
KWBRRC CWebTarget::BeginMasterDetail() {
  Begin(26);
  return KWBR_OK;
}
KWBRRC CWebTarget::EndMasterDetail() {
  End(27);
  return KWBR_OK;
}
KWBRRC CWebTarget::BeginMasterRecord() {
  Begin(28);
  return KWBR_OK;
}
KWBRRC CWebTarget::EndMasterRecord() {
  End(29);
  return KWBR_OK;
}
KWBRRC CWebTarget::BeginMasterFields() {
  Begin(30);
  return KWBR_OK;
}
KWBRRC CWebTarget::EndMasterFields() {
  End(31);
  return KWBR_OK;
}
KWBRRC CWebTarget::BeginDetailTable() {
  Begin(32);
  return KWBR_OK;
}
KWBRRC CWebTarget::EndDetailTable() {
  End(33);
  return KWBR_OK;
}
KWBRRC CWebTarget::BeginTabular() {
  Begin(34);
  return KWBR_OK;
}
KWBRRC CWebTarget::EndTabular() {
  End(35);
  return KWBR_OK;
}

}  // namespace pm::reportnav::web
