// Arbitrary bytes as the web export history (first byte even) or the export
// style table (odd): a table that reads serves its users, and the history
// is written and read again with the same rows.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_types.h"
#include "reports/reportnav/shell/core/utilities.h"
#include "reports/reportnav/web/target/core/web_target.h"

using namespace pm::reportnav;
using namespace pm::reportnav::web;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  pm::fuzz::InstallSilentMessageBox();
  Browser().flags = KWBR_UNATTENDED;
  const bool history = (data[0] & 1) == 0;
  BrowserApp().SetDataFolder(pm::fuzz::ScratchDir().string());
  std::string path;
  BuildDataFilePath(history ? kHistoryExtension : kStylesExtension, path);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  if (history) {
    CWebTarget target;
    const HRTM table = target.GetExportHistory();
    const DWORD rows = rtm_get_nrows(table);
    std::string title;
    for (HRTMROW row = LastRow(table); row != 0; row = rtm_row_prev(table, row)) {
      for (const char* column : {kColPageTitle, kColPageReport, kColHtmlPath, kColTemplatePath}) {
        const int c = rtm_col_index(table, column);
        if (c < 0) std::abort();  // the reader adds what is missing
        if (!rtm_is_null(c, row) && rtm_row_val(c, row).AsText() != nullptr)
          title = rtm_row_val(c, row).AsText();
      }
    }
    if (!target.SaveExportHistory()) std::abort();
    const HRTM again = ReadExportHistoryFile(path);
    if (rows > 0 && (again == 0 || rtm_get_nrows(again) != rows)) std::abort();
    if (again != 0) rtm_delete(again);
  } else {
    FreeExportStyleTable();
    std::string text;
    FindExportStyleText("Report grid", text);
    const HRTM table = GetExportStyleTable();
    if (table != 0 && !rtm_col_exists(table, kColText)) std::abort();
    FreeExportStyleTable();
  }
  return 0;
}
