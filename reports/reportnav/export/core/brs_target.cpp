/*
 * Adds a browse node's result as one more record to a table file on disk, so that one file can
 * collect many results. The existing file is read into memory and checked, the node appends its
 * record, and the whole table is written back. Nothing is written until reading and appending have
 * both succeeded, so a file of another layout is refused and left as it was.
 */
#include <cstring>

#include "platform/core/services.h"
#include "platform/core/winfile.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/safe_file.h"

namespace pm::reportnav {
namespace {

constexpr const char* kResultSetTable = "Browser Result Set Export";

}  // namespace

// True with table 0 means there is nothing to append to: the file is missing or empty. A nonzero
// table belongs to the caller, who must rtm_delete it. On false the table is 0.
bool ReadResultSetFile(const std::string& path, HRTM& table) {
  table = 0;
  const HFILE file = _lopen(path.c_str(), OF_READ | OF_SHARE_DENY_WRITE);
  // A file that exists but can't be opened, for instance because another program holds it, is an
  // error; taking it for a missing one would let the export replace its records.
  if (file == HFILE_ERROR) return GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES;
  const LONG size = _llseek(file, 0, 2);
  _llseek(file, 0, 0);
  bool ok = true;
  if (size > 0) {
    ok = rtm_read(file, &table, 0, nullptr, nullptr) != 0 && table != 0;
    // Records go after the ones there only in a table of their own layout.
    if (ok && (std::strcmp(rtm_name(table), kResultSetTable) != 0 || rtm_get_ncols(table) != 11))
      ok = false;
    // The record's cells go in by their kinds: every column must be of its own.
    static const int kKinds[11] = {RTM_COL_STRING, RTM_COL_STRING, RTM_COL_STRING, RTM_COL_STRING,
                                   RTM_COL_RTM,    RTM_COL_RTM,    RTM_COL_RTM,    RTM_COL_STRING,
                                   RTM_COL_STRING, RTM_COL_STRING, RTM_COL_TIME};
    for (int c = 0; ok && c < 11; ++c)
      if (rtm_col_type(table, c) != kKinds[c]) ok = false;
    // A table that was read but has the wrong layout is freed here, so a failing call hands
    // nothing back to free.
    if (!ok && table != 0) {
      rtm_delete(table);
      table = 0;
    }
  }
  _lclose(file);
  return ok;
}

CBrsFileTarget::CBrsFileTarget() : CLocalExportTarget("BRS File") {
  defaultExt_ = LoadBrowserString(kStrBrsExtension);
  filter_ = LoadBrowserString(kStrBrsFileFilter);
  description_ = LoadBrowserString(kStrBrsTargetDescription);
  allowsClipboard_ = false;
  // With no presentation bits, the export dialog's layout choices are all disabled for this
  // target.
  presentations_ = 0;
  Reset();
}

std::string CBrsFileTarget::WithExtension(const std::string& path) {
  // Only the name after the last slash is searched for a dot: "C:\v1.2\data" becomes
  // "C:\v1.2\data.brs", while "data.txt" stays as it is.
  const size_t slash = path.find_last_of("\\/");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.find('.') == std::string::npos ? path + ".brs" : path;
}

BOOL CBrsFileTarget::ExportDirect(CBrowseNode* node) {
  report::CReport* result = node != nullptr ? node->GetReport() : nullptr;
  if (result == nullptr) return FALSE;
  std::string caption;
  result->GetCaption(caption, 0);
  std::string chosen;
  if (!Exports().chooseSaveFile(".brs", FileNameBase(caption), filter_, chosen) || chosen.empty())
    return TRUE;  // cancelled: the dialog closes, nothing is written
  const std::string path = WithExtension(chosen);
  HRTM table = 0;
  if (!ReadResultSetFile(path, table)) {
    ShowBrowserMessage(kStrImportReadError, kMessageError, path.c_str());
    return FALSE;
  }
  // The table may go in as 0 but must be nonzero afterwards; the test of both covers a call that
  // succeeds without giving a table.
  if (!node->WriteArchiveRecord(table) || table == 0) {
    if (table != 0) rtm_delete(table);
    return FALSE;
  }
  const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  const SafeWriteResult written = WriteFileSafely(
      path, [&](HFILE file) { return rtm_write(file, table, 0, -1, -1, nullptr, nullptr) != 0; });
  SetCursor(previous);
  rtm_delete(table);
  return written == SafeWriteResult::kWritten ? TRUE : FALSE;
}

}  // namespace pm::reportnav
