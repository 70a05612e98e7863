// The ODBC module over a virtual driver manager whose answers come from the
// input: column types, rows, cell lengths, pieces, "no total" lengths,
// execute and fetch failures and error texts. No crash, and every stored
// value stays within what the driver handed out.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/testing/virtual_odbc.h"

namespace {

using pm::fuzz::Input;

// Spends the input bytes in order: first on a result set and faults held in one VirtualOdbc, then
// on choices made while the client calls run against it. A run connects, executes one statement
// and takes each fetched row three ways: through a bound buffer, into a result table and as
// retrieved text. The longest generated cell is the yardstick for the table and text checks, which
// trap when it is exceeded by more than their allowance.
const short kTypes[] = {1, 12, -1, 3, 4, 5, -6, 11, -2, -3, -4, 8, 93, 0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
    pm::platform::SetScriptFailureReporter([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  Input in(data, size);
  pm::dbtest::VirtualOdbc odbc;
  // One to six columns, never zero, because the count is later the divisor that picks a column to
  // retrieve.
  int columns = 1 + in.Byte() % 6;
  for (int c = 0; c < columns; ++c)
    odbc.columnTypes.push_back(kTypes[in.Byte() % std::size(kTypes)]);
  int rows = in.Byte() % 5;
  std::size_t longest = 0;
  for (int r = 0; r < rows; ++r) {
    std::vector<std::optional<std::string>> row;
    for (int c = 0; c < columns; ++c) {
      if (in.Byte() % 5 == 0) {
        row.emplace_back(std::nullopt);
      } else {
        std::string cell = in.Text(in.Byte() % 4 == 0 ? 255 : 40);
        if (in.Byte() % 7 == 0) cell += std::string(5000, 'x');
        // Measured after the padding, so a 40-byte cell that got it counts as 5040.
        longest = std::max(longest, cell.size());
        row.emplace_back(cell);
      }
    }
    odbc.rows.push_back(row);
  }
  odbc.pieceSize = in.Byte() % 9;
  odbc.noTotal = in.Byte() % 3 == 0;
  // One byte drives several faults. With 0x46 the low two bits are 2, so execute gives -1; bit 4
  // is set, so the fetch error sits at row 0x46 >> 5 = 2; bits 8 and 16 are clear, so the error
  // text gets no padding and the kind is 200.
  std::uint8_t faults = in.Byte();
  odbc.executeResult = (faults & 3) == 1 ? 1 : ((faults & 3) == 2 ? -1 : 0);
  odbc.fetchErrorAtRow = (faults & 4) ? static_cast<short>(faults >> 5) : -1;
  odbc.errorText = in.Text(255) + std::string((faults & 8) ? 700 : 0, 'e');
  odbc.errorNative = static_cast<int>(in.Byte()) - 128;
  odbc.errorState = in.Text(8);
  int kind = (faults & 16) ? 179 : 200;
  pm::dbtest::InstallVirtualOdbc(&odbc);

  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 19, kind, 15, 0, 0, "", 0, nullptr);
  if (serverInitServers(conn, 0) == 0 &&
      serverOpenDatabase(conn, "fuzz", 0, "u", "p", "", in.Byte() & 1, 0) == 0) {
    HRTM table = rtm_create("fuzz", 8, columns);
    for (int c = 0; c < columns; ++c) {
      // About a quarter of the columns store bytes whatever type the driver reports.
      int type = (in.Byte() % 4 == 0) ? RTM_COL_BYTES
                                      : pm::dbclient::ResultTableTypeOfOdbc(odbc.columnTypes[c]);
      rtm_col_add(table, type, ("c" + std::to_string(c)).c_str());
    }
    serverCommand(conn, "SELECT", 0);
    if (serverExec(conn) == 0) {
      char bound[8] = {};
      SqlIndicator ind = 0;
      serverBindString(conn, bound, sizeof bound, 1, &ind);
      while (serverFetchRow(conn) == 0) {
        char* text = nullptr;
        serverSetFromBoundString(conn, bound, sizeof bound, ind, &text, 1);
        // Eight characters, the whole buffer, still pass; nine trap.
        if (text && std::strlen(text) >= sizeof bound + 1) __builtin_trap();
        serverFreeString(text);
        HRTMROW row = rtm_row_add(table);
        for (int c = 0; c < columns; ++c) {
          AppServerGetRtmVal(conn, c, table, row);
          if (rtm_col_type(table, c) == RTM_COL_STRING && !rtm_is_null(c, row)) {
            const char* t = rtm_row_val(c, row).AsText();
            if (t && std::strlen(t) > longest) __builtin_trap();
          }
          if (rtm_col_type(table, c) == RTM_COL_BYTES && rtm_row_val_size(c, row) > longest + 21) {
            __builtin_trap();
          }
        }
        char* piece = nullptr;
        // Columns count from 1 here but from 0 in the loop above.
        serverRetrieveText(conn, 1 + in.Byte() % columns, &piece);
        if (piece && std::strlen(piece) > 2 * longest + 2) __builtin_trap();
        serverFreeString(piece);
      }
    }
    serverCommandEnd(conn);
    rtm_delete(table);
    serverCloseDatabase(conn);
  }
  // Runs even when connecting failed, and before the driver, a local of this function, is removed.
  serverCleanup(&conn);
  pm::dbtest::RemoveVirtualOdbc();
  return 0;
}
