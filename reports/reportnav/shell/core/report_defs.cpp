/*
 * Keeps the process-wide list of report definitions and of the views saved on them, and runs them
 * through the repository. A definition enters the list in its constructor and leaves it in its
 * destructor, so creating or deleting one is all it takes to register or remove it. LoadReportDefs
 * fills an empty list from the repository's query table, then from the views file, and has the
 * definitions make their browse nodes. A view shares the row of its base, while its name, author
 * and description come from a table it owns.
 */
#include "reports/reportnav/shell/core/report_defs.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/lfile.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/safe_file.h"
#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {
namespace {

std::vector<CReportDef*>& List() {
  // Never destroyed: the library's unloading saves and deletes the definitions.
  static auto* list = new std::vector<CReportDef*>;
  return *list;
}

// A text cell of the row by column name; null without the column or a value.
const char* CellText(HRTMROW row, const char* column) {
  if (row == 0) return nullptr;
  const HRTM table = rtm_get_hrtm(row);
  if (!rtm_col_exists(table, column)) return nullptr;
  const int col = rtm_col_index(table, column);
  // A column of another type also gives null, so AsText is asked only of text cells.
  if (col < 0 || rtm_is_null(col, row) || rtm_col_type(table, col) != RTM_COL_STRING)
    return nullptr;
  return rtm_row_val(col, row).AsText();
}

// Does nothing without a row or the column. A null text is stored as an empty string, so CellText
// afterwards answers "" and not null.
void SetCellText(HRTMROW row, const char* column, const char* text) {
  if (row == 0) return;
  const HRTM table = rtm_get_hrtm(row);
  if (!rtm_col_exists(table, column)) return;
  const int col = rtm_col_index(table, column);
  rtm_row_set(table, row, col, RtmValue::Text(text != nullptr ? text : ""));
}

// Bytes from 0x80 up count as letters, so a name can begin with a non-ASCII character. The
// unsigned parameter keeps such bytes in the range isalpha accepts.
bool IsParameterStart(unsigned char c) {
  return std::isalpha(c) || (c >= 0xA6 && c <= 0xDF) || c >= 0x80;
}

bool IsParameterPart(unsigned char c) { return IsParameterStart(c) || std::isdigit(c) || c == '_'; }

}  // namespace

// --- CReportDef --------------------------------------------------------------

CReportDef::CReportDef(const char* path, HRTMROW row) : row_(row) {
  if (path != nullptr) path_ = path;
  List().push_back(this);
  ParseParameters();
}

CReportDef::CReportDef(const char* path, const char* title, const char* text,
                       const char* description) {
  if (path != nullptr) path_ = path;
  if (title != nullptr) title_ = title;
  if (text != nullptr) text_ = text;
  if (description != nullptr) description_ = description;
  List().push_back(this);
  ParseParameters();
}

CReportDef::~CReportDef() {
  auto& list = List();
  auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
}

// Runs from the constructors, so the row or the text must be set before it is called. An empty
// text leaves editable_ and the parameters as they were.
void CReportDef::ParseParameters() {
  const std::string text = GetText();
  if (text.empty()) return;
  // A caret anywhere in the text marks the report as editable.
  editable_ = text.find('^') != std::string::npos ? TRUE : FALSE;
  for (size_t i = text.find('%'); i != std::string::npos; i = text.find('%', i + 1)) {
    size_t j = i + 1;
    // A percent sign that is last or is followed by a digit, blank or other sign is no parameter:
    // "50% of" yields none.
    if (j >= text.size() || !IsParameterStart(static_cast<unsigned char>(text[j]))) continue;
    while (j < text.size() && IsParameterPart(static_cast<unsigned char>(text[j]))) ++j;
    // The name keeps its percent sign, and a name used twice is listed twice. "a > %lo and b <
    // %hi1" gives "%lo" and "%hi1", so HasParameter has to be asked for "%lo", not "lo".
    parameters_.push_back(text.substr(i, j - i));
  }
}

const char* CReportDef::RowText(const char* column) const { return CellText(row_, column); }

void CReportDef::SetViewTable(HRTM) {
  // The message lives on the stack and so must not be logged: the ring would later delete it.
  CMessage message(kStrViewOnReport, kMessageWarning, kStyleOk);
  message.Display();
}

const char* CReportDef::GetAuthor() const { return RowText("Author"); }

int CReportDef::CreateBrowseNodes() { return FoldersHost().createReportNodes(this); }

std::string CReportDef::GetDescription() const {
  if (row_ != 0) {
    if (const char* d = RowText("Description")) return d;
  }
  return description_;
}

void CReportDef::SetDescription(const char* text) {
  if (row_ != 0)
    SetCellText(row_, "Description", text);
  else
    description_ = text != nullptr ? text : "";
}

// A title set explicitly wins; without one a view answers the name in its table and a report the
// name in its row.
std::string CReportDef::GetTitle() const {
  if (!title_.empty()) return title_;
  if (IsView()) return GetName();
  return GetRowName();
}

std::string CReportDef::GetRowName() const {
  const char* name = RowText("Name");
  return name != nullptr ? name : "";
}

std::string CReportDef::GetText() const {
  if (row_ != 0) {
    // With a row, a missing text gives an empty string; text_ is used only by definitions made
    // without a row.
    const char* text = RowText("Text");
    return text != nullptr ? text : "";
  }
  return text_;
}

// Looks at the row only; the mark LoadReportDefs sets through SetSystem is not consulted here.
BOOL CReportDef::IsSystem() const {
  if (row_ == 0) return FALSE;
  const HRTM table = rtm_get_hrtm(row_);
  if (!rtm_col_exists(table, "IsSystem")) return FALSE;
  const int col = rtm_col_index(table, "IsSystem");
  if (rtm_is_null(col, row_)) return FALSE;
  return rtm_row_val(col, row_).AsLong() != 0 ? TRUE : FALSE;
}

int CReportDef::GetCategoryCount() const {
  const char* author = RowText("Author");
  if (author == nullptr) return 0;
  // The author cell holds the categories separated by commas: "Sales,Stock" has one comma and so
  // two categories. An empty cell still counts as one.
  return static_cast<int>(std::count(author, author + std::strlen(author), ',')) + 1;
}

BOOL CReportDef::GetCategory(int index, std::string& out) const {
  const char* author = GetAuthor();
  if (author == nullptr || index < 0) return FALSE;
  const std::string text(author);
  size_t start = 0;
  // Each pass steps over one comma. For index 1 of "Sales,Stock" start becomes 6 and the rest,
  // "Stock", is the answer. An index past the last category returns FALSE and leaves out
  // unchanged; blanks around a name are kept.
  for (int i = 0; i < index; ++i) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) return FALSE;
    start = comma + 1;
  }
  const size_t end = text.find(',', start);
  out = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return TRUE;
}

BOOL CReportDef::HasParameter(const char* name) const {
  if (name == nullptr) return FALSE;
  return std::find(parameters_.begin(), parameters_.end(), name) != parameters_.end() ? TRUE
                                                                                      : FALSE;
}

BOOL CReportDef::GetParameter(int index, std::string& out) const {
  if (index < 0 || static_cast<size_t>(index) >= parameters_.size()) return FALSE;
  out = parameters_[static_cast<size_t>(index)];
  return TRUE;
}

BOOL CReportDef::AcceptsNoRows() const {
  return GetText().find("^i") != std::string::npos ? TRUE : FALSE;
}

// Runs the report in one of four ways: by its server, as a log report with the archive files and
// the log filter, by name for a repository row, or by text for a definition without a row. A
// session of 0 means the browser's own, refreshed first.
HRTM CReportDef::Execute(LONG_PTR session) {
  if (session == 0) {
    RefreshSession();
    session = Browser().session.session;
  }
  const FlatRepositoryCalls& repo = Repository();
  if (ownerServer_ != nullptr) return ServersHost().runServedReport(this);
  CReportDef* base = GetBaseDef();
  std::string category;
  // What makes a log report is the first category of the base definition, compared with the
  // localizable string.
  if (base != nullptr && base->GetCategory(0, category) &&
      category == LoadBrowserString(kStrLogReports)) {
    std::string files = BrowserApp().GetProfileString("log archive files", "");
    // Only the part before the first caret is passed on: "a.log^b" gives "a.log".
    const size_t caret = files.find('^');
    if (caret != std::string::npos) files.resize(caret);
    return repo.queryExecute(session, GetRowName().c_str(), files.c_str(),
                             LogFilter().logFilterCallback(), 100);
  }
  // A view comes here with its base's row, so GetRowName names the base's query.
  if (row_ != 0)
    return repo.queryExecute(session, GetRowName().c_str(), nullptr,
                             FrameHost().queryParameterCallback(), 100);
  return repo.queryExecuteText(session, GetTitle().c_str(), GetText().c_str(),
                               FrameHost().queryParameterCallback());
}

int CReportDef::CallServer(const char* procedure, HRTM arguments) {
  if (!editable_) return 0;
  if (ownerServer_ != nullptr) {
    HRTM table = arguments;
    CReportDef* base = GetBaseDef();
    // The server's status is turned into this method's own answer, 1 for success and 0 for
    // failure.
    return ServersHost().updateServedReport(base != nullptr ? base : this, procedure, &table) ==
                   KWBR_OK
               ? 1
               : 0;
  }
  const FlatRepositoryCalls& repo = Repository();
  // Taken before the session is refreshed, so messages from the refresh are copied too if the call
  // fails.
  const LONG first = repo.nextMessageSerial();
  RefreshSession();
  const int answer = repo.serverCall(Browser().session.session, procedure, arguments);
  if (answer == 0) {
    const LONG next = repo.nextMessageSerial();
    // Copies the repository's new messages into the browser's ring without showing them: with
    // first 40 and next 43, serials 40, 41 and 42 are copied.
    for (LONG serial = first; serial < next; ++serial) {
      auto* message = new CMessage(repo.messageText(serial), kMessageWarning, kStyleSilent);
      message->Log();
    }
  }
  return answer;
}

// The index is the present place in the list, so it shifts when an earlier definition is deleted;
// -1 means not listed.
int CReportDef::IndexOf() const {
  const auto& list = List();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// --- CViewDef ------------------------------------------------------------------

CViewDef::CViewDef(CReportDef* base, HRTM viewTable)
    : CReportDef(nullptr, base != nullptr ? base->Row() : 0), view_(viewTable) {
  // The title has to be set before SetBase, which builds the path from it: base "Sales^Stock" and
  // view "Mine" give "Sales^Stock^Mine".
  if (const char* name = ViewText("Name")) title_ = name;
  SetBase(base);
  // Covers a view without a base as well, since SetBase leaves editable_ alone when base is null.
  editable_ = (base != nullptr && base->IsEditable()) ? TRUE : FALSE;
}

CViewDef::~CViewDef() {
  // The view owns its table from construction on; whoever passed it in must not delete it.
  if (view_ != 0) rtm_delete(view_);
}

const char* CViewDef::ViewText(const char* column) const {
  if (view_ == 0) return nullptr;
  // Only the first row of a view's table is read.
  return CellText(rtm_nth_row(view_, 0), column);
}

std::string CViewDef::GetName() const {
  const char* name = ViewText("Name");
  return name != nullptr ? name : "";
}

void CViewDef::SetViewTable(HRTM table) {
  // Without this check, setting the table the view already has would delete it and then keep the
  // dead handle.
  if (table == view_) return;
  if (view_ != 0) rtm_delete(view_);
  view_ = table;
}

const char* CViewDef::GetParameterList() const { return ViewText("Parameter List"); }
const char* CViewDef::GetAuthor() const { return ViewText("Author"); }
int CViewDef::CreateBrowseNodes() { return FoldersHost().createViewNodes(this); }

std::string CViewDef::GetDescription() const {
  const char* d = ViewText("Description");
  return d != nullptr ? d : "";
}

void CViewDef::SetDescription(const char* text) {
  if (view_ != 0) SetCellText(rtm_nth_row(view_, 0), "Description", text);
}

void CViewDef::SetBase(CReportDef* base) {
  base_ = base;
  if (base != nullptr) {
    ownerServer_ = base->OwnerServer();
    path_ = base->Path() + "^" + title_;
    editable_ = base->IsEditable();
  } else {
    ownerServer_ = nullptr;
  }
}

// FALSE means that there is no table or no such column; an empty cell still answers TRUE, with out
// cleared.
BOOL CViewDef::GetBaseReportPath(std::string& out) const {
  if (view_ == 0 || !rtm_col_exists(view_, "Base Report Path")) return FALSE;
  const char* path = ViewText("Base Report Path");
  out = path != nullptr ? path : "";
  return TRUE;
}

// --- the list ---------------------------------------------------------------------

const std::vector<CReportDef*>& ReportDefs() { return List(); }

// Each destructor takes its definition off the list, which is what ends the loop. Deleting from
// the back avoids shifting the other entries.
void DeleteAllReportDefs() {
  while (!List().empty()) delete List().back();
}

CReportDef* FindReportDefByPath(const char* path) {
  if (path == nullptr) return nullptr;
  for (CReportDef* def : List())
    if (def->Path() == path) return def;
  return nullptr;
}

CReportDef* FindViewBase(HRTM viewTable) {
  if (viewTable == 0) return nullptr;
  const char* base = CellText(rtm_nth_row(viewTable, 0), "Base Query");
  if (base == nullptr) return nullptr;
  // Views are passed over because they share their base's row and would match its name too. Only
  // the name is compared, not the author, so the first report of that name is taken.
  for (CReportDef* def : List())
    if (!def->IsView() && def->GetRowName() == base) return def;
  return nullptr;
}

void LoadReportDefs(LONG_PTR session) {
  const HRTM table = Repository().queryList(session);
  const DWORD flags = Browser().flags;
  // Definitions are built only once; a later call with a filled list just makes the browse nodes
  // still missing.
  if (List().empty()) {
    const std::string logReports = LoadBrowserString(kStrLogReports);
    const DWORD rows = rtm_get_nrows(table);
    for (DWORD i = 0; i < rows; ++i) {
      const HRTMROW row = rtm_nth_row(table, i);
      const char* authorCell = CellText(row, "Author");
      const std::string author = authorCell != nullptr ? authorCell : "";
      if (authorCell != nullptr && author == "##internal") continue;
      if ((flags & KWBR_READ_ONLY_RESULTS) && authorCell != nullptr && author == "Editable Reports")
        continue;
      const char* name = CellText(row, "Name");
      // The path is author, caret and name, as in "Sales^Stock"; a row without an author gives
      // "^Stock".
      const std::string path = author + "^" + (name != nullptr ? name : "");
      // The definition keeps the row handle, not a copy, so the query table must outlive it.
      auto* def = new CReportDef(path.c_str(), row);
      if (authorCell != nullptr && (author == logReports || author == "System Queries"))
        def->SetSystem(TRUE);
    }
    std::string views;
    BuildDataFilePath(kViewsExtension, views);
    // Views come after the reports because FindViewBase searches the list filled above. The new
    // object is not lost: its constructor lists it, and it takes over the table.
    for (HRTM view : ReadViewsFile(views)) new CViewDef(FindViewBase(view), view);
  }
  // The loop runs over a copy, since a definition added while nodes are being made would
  // invalidate iterators into the list itself.
  const std::vector<CReportDef*> defs = List();
  for (CReportDef* def : defs) {
    if (def->NodesCreated()) continue;
    if (def->IsSystemDefinition() && !(flags & KWBR_SYSTEM_FOLDERS)) continue;
    def->CreateBrowseNodes();
  }
}

// --- the views file --------------------------------------------------------------------

bool WriteTablesFile(const std::string& path, const std::vector<HRTM>& tables, const char* what) {
  const SafeWriteResult written = WriteFileSafely(path, [&](HFILE file) {
    for (HRTM table : tables) {
      // Tables follow one another in the file without a count, and the first that fails stops the
      // writing.
      if (!rtm_write(file, table, 0, -1, -1, nullptr, nullptr)) return false;
    }
    return true;
  });
  if (written == SafeWriteResult::kWritten) return true;
  // Fetched right after the write, before building the message can change the thread's last error.
  const DWORD error = GetLastError();
  auto* message =
      new CMessage(std::string("The ") + what + " were not written to '" + path + "' (" +
                       (written == SafeWriteResult::kCannotCreate ? "create" : "write") +
                       "): " + ErrorText(error),
                   kMessageWarning, kStyleSilent);
  message->Log();
  return false;
}

bool WriteViewsFile(const std::string& path) {
  std::vector<HRTM> tables;
  for (CReportDef* def : List()) {
    // Views without a table are left out; the others are written in list order, which is the order
    // they are read back in.
    if (def->IsView() && def->GetViewTable() != 0) tables.push_back(def->GetViewTable());
  }
  return WriteTablesFile(path, tables, "saved views");
}

// The caller owns the tables returned. A file that cannot be opened gives an empty list, just like
// one without views.
std::vector<HRTM> ReadViewsFile(const std::string& path) {
  std::vector<HRTM> tables;
  const HFILE file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return tables;
  const LONG size = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  // The loop ends when the read position reaches the size found by seeking to the end. A failed
  // seek gives a negative size and reads nothing.
  while (size > 0 && _llseek(file, 0, 1) < size) {
    HRTM table = 0;
    // An unreadable table ends the reading, but the tables before it are kept.
    if (!rtm_read(file, &table, 0, nullptr, nullptr) || table == 0) break;
    tables.push_back(table);
  }
  _lclose(file);
  return tables;
}

}  // namespace pm::reportnav
