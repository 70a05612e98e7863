// The web export history table and the export style table: their columns,
// their files and the refresh of the style table from the style files.
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>

#include "platform/core/lfile.h"
#include "platform/core/liveness_lock.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/safe_file.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "reports/reportnav/web/core/html_tags.h"
#include "reports/reportnav/web/core/web_files.h"
#include "reports/reportnav/web/target/core/web_target.h"

namespace pm::reportnav::web {
namespace {

constexpr UINT kStrStylesOpenError = 6374;
constexpr UINT kStrStylesWriteError = 6375;
constexpr UINT kStrStyleAttributeMissing = 6376;
constexpr UINT kStrStyleBadElement = 6377;

// nullable counts only when CreateTable makes a new table. ReadTableFile initialises a missing
// column as null whatever this flag says, so code that reads cells has to expect nulls in any
// column.
struct ColumnSpec {
  const char* name;
  int type;
  bool nullable;
};

const ColumnSpec kHistoryColumns[] = {
    {kColPageTitle, RTM_COL_STRING, false},   {kColPageReport, RTM_COL_STRING, false},
    {kColPresentation, RTM_COL_LONG, false},  {kColHtmlPath, RTM_COL_STRING, false},
    {kColTemplateName, RTM_COL_STRING, true}, {kColTemplatePath, RTM_COL_STRING, true},
    {kColSiteName, RTM_COL_STRING, true},     {kColSitePath, RTM_COL_STRING, true},
    {kColExportDate, RTM_COL_STRING, false},  {kColPageDescription, RTM_COL_STRING, true},
};

const ColumnSpec kStyleColumns[] = {
    {kColLabel, RTM_COL_STRING, false},      {kColComponent, RTM_COL_LONG, false},
    {kColExportItem, RTM_COL_STRING, false}, {kColText, RTM_COL_STRING, false},
    {kColDescription, RTM_COL_STRING, true}, {kColHeadElement, RTM_COL_LONG, false},
    {kColBaseElement, RTM_COL_LONG, false},  {kColBaseTemplate, RTM_COL_STRING, true},
    {kColDate, RTM_COL_TIME, false},         {kColUser, RTM_COL_STRING, true},
};

// N comes from the array itself, so the column count passed to rtm_create follows when a column is
// added to the list. The caller owns the table and releases it with rtm_delete.
template <size_t N>
HRTM CreateTable(const char* name, DWORD rows, const ColumnSpec (&columns)[N]) {
  const HRTM table = rtm_create(name, rows, static_cast<int>(N));
  for (const ColumnSpec& c : columns) {
    const int column = rtm_col_add(table, c.type, c.name);
    if (c.nullable) rtm_col_init_null(table, column);
  }
  return table;
}

bool IsNumberType(int type) { return type == RTM_COL_SHORT || type == RTM_COL_LONG; }

// The first table of the file, fitted to the columns: a column of another
// type makes it unusable; a missing one is added with null cells.
template <size_t N>
HRTM ReadTableFile(const std::string& path, const ColumnSpec (&columns)[N]) {
  std::time_t modified = 0;
  std::uintmax_t size = 0;
  if (!FileStatus(path, &modified, &size) || size == 0) return 0;
  const HFILE file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
  if (file == HFILE_ERROR) return 0;
  HRTM table = 0;
  const bool read = rtm_read(file, &table, 0, nullptr, nullptr) != 0 && table != 0;
  _lclose(file);
  if (!read) {
    if (table != 0) rtm_delete(table);
    return 0;
  }
  for (const ColumnSpec& c : columns) {
    if (!rtm_col_exists(table, c.name)) {
      rtm_col_init_null(table, rtm_col_add(table, c.type, c.name));
      continue;
    }
    const int type = rtm_col_type(table, rtm_col_index(table, c.name));
    // SHORT and LONG count as the same type: a SHORT column in the file passes where the list asks
    // for LONG. STRING against LONG does not, and then the whole table is dropped and 0 returned,
    // not just the column.
    if (type != c.type && !(IsNumberType(type) && IsNumberType(c.type))) {
      rtm_delete(table);
      return 0;
    }
  }
  return table;
}

// One table for the whole process, kept between calls and owned here. building is true while
// BuildStyleTable runs and makes a nested request return the still empty handle.
struct StyleTableState {
  HRTM table = 0;
  bool building = false;
};
StyleTableState& Styles() {
  static StyleTableState state;
  return state;
}

std::string Text(HRTM table, const char* column, HRTMROW row) {
  const int c = rtm_col_index(table, column);
  if (c < 0 || rtm_is_null(c, row)) return {};
  const char* text = rtm_row_val(c, row).AsText();
  return text != nullptr ? text : "";
}

// The order of the two arguments depends on the message: the missing attribute takes the file,
// then the attribute name; the bad element takes the value, then the file.
void ShowStyleMessage(UINT id, const char* first, const char* second) {
  auto* message = new CMessage(id, kMessageWarning, kStyleOk, first, second);
  message->Log();
  message->Display();
}

// The style files of the data folder, in name order.
std::vector<std::string> StyleFiles(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // Compares the last four characters, so the extension has to be four long. For a name of five
    // characters the comparison starts at offset 1; a name of four or fewer has nothing before the
    // extension and is skipped.
    if (name.size() <= 4 || CompareNoCase(name.c_str() + name.size() - 4, kStyleFileExtension) != 0)
      continue;
    if (entry.is_regular_file(error)) files.push_back(entry.path().string());
  }
  // Directory order is not defined. When two files carry the same label they share a row and the
  // later one read wins, so sorting makes that outcome repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

// Fills the style's row from the file's KW_STYLE_TEMPLATE element; true
// when the file has a labelled one.
bool ReadStyleFile(HRTM table, const std::string& file) {
  std::unique_ptr<CWebPage> page(CWebPage::LoadFromFile(file.c_str(), true));
  if (page == nullptr) return false;
  CHtmlElement* style = page->FindElement(kTagKwStyleTemplate, 0);
  std::string label;
  if (style == nullptr || !style->GetAttribute("LABEL", label)) return false;
  const int labelColumn = rtm_col_index(table, kColLabel);
  HRTMROW row = rtm_find_row(table, labelColumn, RtmValue::Text(label.c_str()));
  if (row == 0) {
    row = rtm_row_add(table);
    rtm_row_set(table, row, labelColumn, RtmValue::Text(label.c_str()));
  }
  const auto set = [&](const char* column, RtmValue value) {
    rtm_row_set(table, row, rtm_col_index(table, column), value);
  };
  std::string value;
  // Problems with a single attribute only bring a warning. Its cell is left as it was, the rest of
  // the row is still filled and the function returns true.
  if (!style->GetAttribute("COMPONENT", value)) {
    ShowStyleMessage(kStrStyleAttributeMissing, file.c_str(), "COMPONENT");
  } else if (const HtmlTagInfo* tag = FindTagByName(value.c_str())) {
    set(kColComponent, RtmValue::Number(tag->id));
  } else {
    ShowStyleMessage(kStrStyleBadElement, value.c_str(), file.c_str());
  }
  if (!style->GetAttribute("EXPORT_ITEM", value)) {
    ShowStyleMessage(kStrStyleAttributeMissing, file.c_str(), "EXPORT_ITEM");
  } else {
    int start = 0, end = 0;
    // Parsed only to validate it: start and end are not used, and the cell stores the text as
    // written.
    if (ParseExportItem(value.c_str(), start, end))
      set(kColExportItem, RtmValue::Text(value.c_str()));
    else
      ShowStyleMessage(kStrStyleBadElement, value.c_str(), file.c_str());
  }
  std::string html;
  page->GetHtml(nullptr, html);
  set(kColText, RtmValue::Text(html.c_str()));
  if (style->GetAttribute("DESCRIPTION", value))
    set(kColDescription, RtmValue::Text(value.c_str()));
  set(kColHeadElement, RtmValue::Number(style->FindAttribute("HEAD") >= 0 ? 1 : 0));
  if (!style->GetAttribute("BASE_ELEMENT", value)) {
    set(kColBaseElement, RtmValue::Number(0));
  } else if (const HtmlTagInfo* tag = FindTagByName(value.c_str())) {
    set(kColBaseElement, RtmValue::Number(tag->id));
  } else {
    ShowStyleMessage(kStrStyleBadElement, value.c_str(), file.c_str());
  }
  if (style->GetAttribute("BASE_TEMPLATE", value))
    set(kColBaseTemplate, RtmValue::Text(value.c_str()));
  // The date cell records when the style was read, in local time, not when its file was changed.
  // The fields keep the struct tm counting: March 2024 is month 2 and year 124.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  RtmTime time;
  time.tm_sec = local.tm_sec;
  time.tm_min = local.tm_min;
  time.tm_hour = local.tm_hour;
  time.tm_mday = local.tm_mday;
  time.tm_mon = local.tm_mon;
  time.tm_year = local.tm_year;
  time.tm_wday = local.tm_wday;
  time.tm_yday = local.tm_yday;
  time.tm_isdst = local.tm_isdst;
  set(kColDate, RtmValue::Time(&time));
  std::string user = pm::platform::ProcessUserName();
  if (user.size() > 128) user.resize(128);
  set(kColUser, RtmValue::Text(user.c_str()));
  return true;
}

HRTM BuildStyleTable() {
  std::string path;
  BuildDataFilePath(kStylesExtension, path);
  HRTM table = ReadExportStyleFile(path);
  std::time_t written = 0;
  const bool read = table != 0 && FileStatus(path, &written, nullptr);
  const std::vector<std::string> files = StyleFiles(BrowserApp().GetDataFolder());
  // Without style files the saved table is used as it stands, or 0 is returned if there is none;
  // callers have to cope with 0.
  if (files.empty()) return table;
  if (table == 0) table = CreateTable(kStylesTable, 20, kStyleColumns);
  bool changed = false;
  for (const std::string& file : files) {
    std::time_t modified = 0;
    // Strictly older files are skipped. With the table written at 100, a file of 99 is skipped but
    // one of 100 is read again, since a change within the same second would otherwise be missed. A
    // file whose time cannot be read is read too.
    if (read && FileStatus(file, &modified, nullptr) && modified < written) continue;
    if (ReadStyleFile(table, file)) changed = true;
  }
  if (changed) {
    const SafeWriteResult result = WriteFileSafely(path, [table](HFILE file) {
      return rtm_write(file, table, 0, -1, -1, nullptr, nullptr) != 0;
    });
    if (result != SafeWriteResult::kWritten)
      ShowBrowserMessage(
          result == SafeWriteResult::kCannotCreate ? kStrStylesOpenError : kStrStylesWriteError,
          kMessageError, path.c_str());
  }
  return table;
}

}  // namespace

HRTM CreateExportHistoryTable() { return CreateTable(kHistoryTable, 50, kHistoryColumns); }

HRTM ReadExportHistoryFile(const std::string& path) { return ReadTableFile(path, kHistoryColumns); }

HRTM ReadExportStyleFile(const std::string& path) { return ReadTableFile(path, kStyleColumns); }

// Builds the table on the first request and keeps it. Only a nonzero handle counts as kept, so
// after a build that gave 0 the next call tries again. The handle stays owned here; callers must
// not delete it.
HRTM GetExportStyleTable() {
  StyleTableState& state = Styles();
  if (state.table != 0 || state.building) return state.table;
  // Reading a style file must not ask for the table being built.
  state.building = true;
  state.table = BuildStyleTable();
  state.building = false;
  return state.table;
}

// Every handle handed out earlier becomes invalid. The next GetExportStyleTable builds again and
// so picks up style files changed in the meantime.
void FreeExportStyleTable() {
  StyleTableState& state = Styles();
  if (state.table != 0) rtm_delete(state.table);
  state.table = 0;
}

// False leaves text untouched when the table or the label is missing, but a row found with empty
// text clears it first.
bool FindExportStyleText(const std::string& label, std::string& text) {
  const HRTM table = GetExportStyleTable();
  if (table == 0 || !rtm_col_exists(table, kColLabel)) return false;
  const HRTMROW row =
      rtm_find_row(table, rtm_col_index(table, kColLabel), RtmValue::Text(label.c_str()));
  if (row == 0) return false;
  text = Text(table, kColText, row);
  return !text.empty();
}

}  // namespace pm::reportnav::web
