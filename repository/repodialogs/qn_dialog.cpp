// The repository dialog base (the "[Diagram]" placeholder) and the report
// server that lets a dialog serve its own report to the report browser.
#include "repository/repodialogs/qn_dialog.h"

#include <vector>

#include "platform/core/resources.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/reportnav.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/repodialogs_module.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "uikits/uicontrols/kw_helpers.h"

namespace {

constexpr UINT kIdsDiagramPlaceholder = 20426;
constexpr const char* kDiagramPlaceholder = "[Diagram]";
// The kind name in child texts is cut to 63 characters.
constexpr std::size_t kKindNameChars = 63;
// The message that CKWDialog answers by activating itself.
constexpr UINT kMsgBrowserExit = WM_USER + 15000;
constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdlePeriod = 100;
// Rows per block of the report's query.
constexpr DWORD kReportQueryRows = 200;

// Every descendant of a window, depth first.
void CollectDescendants(CWnd* window, std::vector<CWnd*>& out) {
  // Handles nested controls too: each child is listed before its own children, so a group box
  // comes ahead of the controls inside it.
  for (CWnd* child = window->GetWindow(GW_CHILD); child != nullptr;
       child = child->GetWindow(GW_HWNDNEXT)) {
    out.push_back(child);
    CollectDescendants(child, out);
  }
}

// Runs on the caller's timer while the browser is open and gives the browser its idle processing;
// the timer arguments are not needed.
void IdleTimerProc(HWND, UINT, UINT_PTR, DWORD) { KwBrowseProcessIdle(); }

// Looked up at each call, so a change of the current repository takes effect with the next
// request; 0 without an application base.
DWORD ReportRepository() {
  const CQNBaseApp* app = QNGetBaseApp();
  return app != nullptr ? app->GetCurrentRepository() : 0;
}

// The report list: one row of name, path (folder followed by the name) and
// definition; the two edit columns stay null.
HRTM MakeReportList(CQNReportHandler* handler) {
  std::string folder, name, definition;
  handler->GetFolderPathString(folder);
  handler->GetReportString(name);
  handler->GetDefString(definition);
  const HRTM table = rtm_create("QN Dialog Reports", 1, 5);
  const int nameColumn = rtm_col_add(table, RTM_COL_STRING, "Name");
  const int pathColumn = rtm_col_add(table, RTM_COL_STRING, "Path");
  const int definitionColumn = rtm_col_add(table, RTM_COL_STRING, "Definition");
  const int editReportColumn = rtm_col_add(table, RTM_COL_SHORT, "Can Edit Report");
  const int editObjectColumn = rtm_col_add(table, RTM_COL_SHORT, "Can Edit Object");
  rtm_col_init_null(table, definitionColumn);
  rtm_col_init_null(table, editReportColumn);
  rtm_col_init_null(table, editObjectColumn);
  const HRTMROW row = rtm_row_add(table);
  // The two parts are joined without a separator, so the folder string must bring its own at the
  // end: "1^Library Reports^2^" and "Usage" give "1^Library Reports^2^Usage".
  const std::string path = folder + name;
  rtm_row_set(table, row, nameColumn, RtmValue::Text(name.c_str()));
  rtm_row_set(table, row, pathColumn, RtmValue::Text(path.c_str()));
  rtm_row_set(table, row, definitionColumn, RtmValue::Text(definition.c_str()));
  return table;
}

}  // namespace

BOOL CQNDialog::OnInitDialog() {
  const BOOL result = CKWDialog::OnInitDialog();
  // The placeholder comes from this library's string table, so it can follow the language of the
  // templates; the constant serves only when the string can't be loaded.
  const std::string placeholder =
      pm::platform::LoadResourceString(pm::repodialogs::RepoDialogsModule(), kIdsDiagramPlaceholder)
          .value_or(kDiagramPlaceholder);
  const char* kind = QNGetCurrentPersistenceUnitName();
  const std::string kindName = kind != nullptr ? kind : "";
  // The caption takes the whole kind name, while the child texts take the cut one. With an empty
  // kind name the placeholder vanishes from the caption but stays in the children, because the
  // loop below skips them.
  SetWindowText(KWReplaceSubstring(GetWindowText(), placeholder, kindName).c_str());
  std::vector<CWnd*> children;
  CollectDescendants(this, children);
  const std::string shortKind = kindName.substr(0, kKindNameChars);
  for (CWnd* child : children) {
    // The whole text is kept: only the placeholders change.
    const std::string text = child->GetWindowText();
    if (text.empty() || shortKind.empty()) continue;
    // Controls without the placeholder are left alone, which spares them a needless text change
    // and repaint.
    if (text.find(placeholder) == std::string::npos) continue;
    child->SetWindowText(KWReplaceSubstring(text, placeholder, shortKind).c_str());
  }
  return result;
}

CQNReportHandler::~CQNReportHandler() {
  // The server is registered under the pair of report class and handler address, so both must
  // match here. Once this has run, the browser no longer holds the address of a destroyed handler.
  KwBrowseUnregisterReportServer(m_strReportClass.c_str(), reinterpret_cast<LONG_PTR>(this));
}

// Called when the browser asks for the report list. A repeated request does no harm: setting a
// timer with the same window and id replaces the running one.
void CQNReportHandler::StartBrowsing(CQNReportHandler* handler) {
  if (handler == nullptr) return;
  CWnd* caller = handler->GetReportCaller();
  if (caller != nullptr) caller->EnableWindow(FALSE);
  handler->m_bBrowsing = TRUE;
  // The id that SetTimer returns is kept because StopBrowsing kills the timer by it; it stays 0
  // without a caller window.
  handler->m_nTimerId =
      caller != nullptr ? caller->SetTimer(kIdleTimer, kIdlePeriod, &IdleTimerProc) : 0;
}

void CQNReportHandler::StopBrowsing(CQNReportHandler* handler) {
  // The flag makes a second stop, or a stop without a start, do nothing.
  if (handler == nullptr || !handler->m_bBrowsing) return;
  CWnd* caller = handler->GetReportCaller();
  if (caller != nullptr) {
    // Enabled before it is raised, since a disabled window can't take the input focus.
    caller->EnableWindow(TRUE);
    caller->BringWindowToTop();
    // Posted rather than sent, so the dialog handles it from its message loop after this callback
    // has returned.
    caller->PostMessage(kMsgBrowserExit, 0, 0);
    caller->KillTimer(handler->m_nTimerId);
  }
  handler->m_bBrowsing = FALSE;
}

KWBRRC QNDialogReportCallback(LONG_PTR, LONG_PTR data, int message, LONG_PTR word1, LONG_PTR word2,
                              LONG_PTR) {
  auto* handler = reinterpret_cast<CQNReportHandler*>(data);
  if (handler == nullptr) return KWBR_FAILED;
  switch (message) {
    case 1: {
      CQNReportHandler::StartBrowsing(handler);
      // The table passes to the browser through word 1 and is then not freed here; without an
      // address to store it in, nobody else could free it, so it is deleted at once. The query's
      // table below follows the same rule.
      const HRTM table = MakeReportList(handler);
      if (word1 != 0) {
        *reinterpret_cast<HRTM*>(word1) = table;
      } else {
        rtm_delete(table);
      }
      return KWBR_OK;
    }
    case 2: {
      std::string query;
      handler->GetQueryString(query);
      const HRTM table =
          QNQueryExecute(ReportRepository(), query.c_str(), nullptr, nullptr, kReportQueryRows);
      // A query that yields no table still answers KWBR_OK and leaves the browser's word as it
      // was.
      if (table != 0) {
        if (word2 != 0) {
          *reinterpret_cast<HRTM*>(word2) = table;
        } else {
          rtm_delete(table);
        }
      }
      return KWBR_OK;
    }
    case 11:
      return KWBR_OK;
    case 13:
      CQNReportHandler::StopBrowsing(handler);
      return KWBR_OK;
    default:
      if ((message >= 3 && message <= 10) || message == 12) return KWBR_NOT_SUPPORTED;
      return KWBR_FAILED;
  }
}

int QNDialogReportSession(KWBRSESSION* record) {
  // Without a record or an application base nothing is written, so the record keeps what the
  // browser put there.
  if (record != nullptr && QNGetBaseApp() != nullptr) {
    record->session = static_cast<LONG_PTR>(ReportRepository());
    record->reserved1 = 0;
    record->reserved2 = 0;
  }
  return 1;
}

void QNDialogReportMessage(const char*) {}
