/*
 * Answers what a running query asks through a single callback: progress and cancel polls, renames,
 * the data source handle and parameter values. A parameter is looked up in the frame's tables,
 * then in the browser's own table, and finally asked for through the host's prompt. A prompted
 * value that fits the buffer is added to the browser's table, so the next request for it finds it
 * there. The callback state, the host and that table are shared by the whole process.
 */
#include "reports/reportnav/frame/queryframe/core/query_callback.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/core/host_slot.h"
#include "reports/reportnav/folders/core/table_cells.h"
#include "reports/reportnav/frame/queryframe/core/frame_rules.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"

namespace pm::reportnav::queryframe {

namespace {

bool SameTextNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    // tolower is undefined for negative values, which a plain char may hold.
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  // Both texts must end together, so "ab" does not match "abc".
  return i == a.size() && b[i] == '\0';
}

// 0 means no table; AddQueryParameter creates it on first use.
HRTM& ParameterTable() {
  static HRTM table = 0;
  return table;
}

void StatusText(const std::string& text) {
  if (Browser().messageProc != nullptr) Browser().messageProc(text.c_str());
}

}  // namespace

CallbackFrame& CallbackState() {
  static auto* state = new CallbackFrame;
  return *state;
}

QueryCallbackHost* SetQueryCallbackHost(QueryCallbackHost* host) {
  // The template arguments must be the same here and in QueryCallbackWindows, or the two would use
  // different slots.
  return pm::platform::SharedHostSlot<QueryCallbackHost, NoQueryCallbackWindows>().Set(host);
}
QueryCallbackHost& QueryCallbackWindows() {
  return pm::platform::SharedHostSlot<QueryCallbackHost, NoQueryCallbackWindows>().Get();
}

HRTM BrowserParameterTable() { return ParameterTable(); }

void DeleteBrowserParameterTable() {
  if (ParameterTable() != 0) rtm_delete(ParameterTable());
  // With the handle back at 0, a second call does nothing and the next AddQueryParameter starts a
  // new table.
  ParameterTable() = 0;
}

// Appends without checking for the name. FindParameterValue takes the first match, so an earlier
// row with the same name keeps its effect.
void AddQueryParameter(const char* name, const char* value) {
  HRTM& table = ParameterTable();
  if (table == 0) {
    table = rtm_create("Parameters", 1, 2);
    rtm_col_add(table, RTM_COL_STRING, "Parameter Name");
    rtm_col_add(table, RTM_COL_STRING, "Parameter Value");
    rtm_col_add(table, RTM_COL_SHORT, "View Parameter");
    rtm_col_init_null(table, 2);
  }
  const int n = CellColumn(table, "Parameter Name");
  const int v = CellColumn(table, "Parameter Value");
  const int p = CellColumn(table, "View Parameter");
  const HRTMROW row = rtm_row_add(table);
  rtm_row_set(table, row, n, RtmValue::Text(name != nullptr ? name : ""));
  rtm_row_set(table, row, v, RtmValue::Text(value != nullptr ? value : ""));
  rtm_row_set(table, row, p, RtmValue::Number(0));
}

// Ignores the case of the name and writes `value` only on a match. A table without both columns
// counts as having no match.
bool FindParameterValue(HRTM table, const char* name, std::string& value) {
  if (table == 0 || name == nullptr) return false;
  const int n = CellColumn(table, "Parameter Name");
  const int v = CellColumn(table, "Parameter Value");
  if (n < 0 || v < 0) return false;
  const DWORD rows = rtm_get_nrows(table);
  for (DWORD i = 0; i < rows; ++i) {
    const HRTMROW row = rtm_nth_row(table, i);
    if (SameTextNoCase(CellText(table, row, n), name)) {
      value = CellText(table, row, v);
      return true;
    }
  }
  return false;
}

// Returns 1 to go on or when the request was met, and 0 to stop or refuse. A null name is a poll,
// where `mode` is the count, or negative for no count; for a parameter, `mode` is the size of the
// buffer.
int QueryParameterCallback(void* context, const char* name, void* value, int mode) {
  CallbackFrame& frame = CallbackState();
  if (!frame.exists) return 0;
  QueryCallbackHost& windows = QueryCallbackWindows();
  BrowserState& browser = Browser();
  if (name == nullptr) {
    // Runs before the flag is read, so that a cancel arriving during the pump takes effect in this
    // same call.
    windows.pump();
    if (!frame.cancelRequested) {
      if (mode < 0) return 1;
      // The count goes to the progress window only: the host's status
      // call-back (a line on standard error in the browser's own program)
      // hears of the query when it starts and when it ends, not of each
      // block of a large read.
      windows.showCount(mode);
      return 1;
    }
    std::string cancelled = LoadBrowserString(kStrQueryCancelled);
    if (cancelled.empty()) cancelled = "\"Query cancelled\"";
    StatusText(cancelled);
    windows.markCancelled();
    return 0;
  }
  if (std::strcmp(name, kRenameRequest) == 0) {
    return windows.rename(static_cast<const char*>(value)) ? 1 : 0;
  }
  if (std::strcmp(name, kDataSourceRequest) == 0) {
    // The slot is pointer-sized: a session handle does not fit 32 bits.
    if (context == nullptr || value == nullptr) return 0;
    *static_cast<void**>(value) = context;
    return 1;
  }
  char* buffer = static_cast<char*>(value);
  // Emptied first, so a refused request does not leave old text in the buffer.
  if (buffer != nullptr && mode > 0) buffer[0] = '\0';
  std::string found;
  bool fromTable = false;
  // The first table with the name wins, so the order of frame.tables sets the priority.
  for (HRTM table : frame.tables) {
    if (FindParameterValue(table, name, found)) {
      fromTable = true;
      break;
    }
  }
  if (!fromTable) fromTable = FindParameterValue(ParameterTable(), name, found);
  bool have = fromTable;
  // An unattended browser never prompts; a value missing from the tables is then simply refused.
  if (!have && !(browser.flags & KWBR_UNATTENDED)) {
    have = windows.prompt(name, found);
    if (!have) browser.promptCancelled = true;
    // A property name typed by the user also supplies its id: if encode gives 57, "%Property_Id"
    // is stored as "57" for later requests. An id of 0 adds nothing.
    if (have && std::strcmp(name, "%Property") == 0) {
      const WORD id = Repository().encode(browser.session.session, "Property", found.c_str());
      if (id != 0) {
        char text[24];
        std::snprintf(text, sizeof text, "%ld", static_cast<long>(id));
        AddQueryParameter("%Property_Id", text);
      }
    }
  }
  if (!have) return 0;
  // The strict comparison leaves room for the terminating null: a size of 8 takes up to 7
  // characters.
  if (buffer != nullptr && mode > 0 && found.size() < static_cast<size_t>(mode)) {
    std::memcpy(buffer, found.c_str(), found.size() + 1);
    if (!fromTable) AddQueryParameter(name, found.c_str());
    return 1;
  }
  // A value that is too long is refused, not cut short. A value found without a usable buffer ends
  // here too.
  auto* message = new CMessage(kStrParameterOverflow, kMessageWarning, kStyleOk);
  message->Log();
  message->Display();
  return 0;
}

}  // namespace pm::reportnav::queryframe
