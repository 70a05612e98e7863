// The OCI 8 module's value conversion over a virtual client whose column
// types, sizes and cell bytes come from the input: columns defined by the
// call set, each row stored into a result table whose column kinds come
// from the input too, long columns read in pieces, and the generic
// set-from-bound calls. No crash, and no stored text or block is longer
// than its column allows.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/oracle_module.h"
#include "repository/dbaccess/testing/virtual_oracle.h"

namespace {

using pm::fuzz::Input;

const int kServerTypes[] = {1, 2, 8, 12, 23, 24, 96, 0, 180};
const int kKinds[] = {RTM_COL_SHORT, RTM_COL_LONG, RTM_COL_STRING, RTM_COL_TIME, RTM_COL_BYTES};

// Null entries are passed over, and with no entry of this kind the result is null, which goes to
// InitAppServer as it is.
AppServerInfo* OracleType() {
  for (WORD i = 0; i < GetServerTypeCount(); ++i) {
    AppServerInfo* t = FindServerTypeByNdx(i);
    if (t && t->DbmsKind == 174) return t;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  Input in(data, size);
  pm::dbtest::VirtualOci8 client;
  // One to eight columns (byte 7 gives 8, byte 8 gives 1). The count is never zero because it is
  // the divisor when a column is picked for serverRetrieveText below.
  const int columns = 1 + in.Byte() % 8;
  for (int c = 0; c < columns; ++c) {
    pm::dbtest::OracleColumn col;
    col.serverType = kServerTypes[in.Byte() % std::size(kServerTypes)];
    col.size = static_cast<int>(in.Word());
    col.name = in.Bytes(in.Byte() % 40);
    client.columns.push_back(col);
  }
  const int rows = in.Byte() % 4;
  for (int r = 0; r < rows; ++r) {
    pm::dbtest::Row row;
    for (int c = 0; c < columns; ++c) {
      // A null cell is still appended, so that each row keeps one cell per column.
      if (in.Byte() % 5 == 0) {
        row.emplace_back(std::nullopt);
        continue;
      }
      std::string cell = in.Bytes(in.Byte());
      // A one-byte length stops at 255, so some cells get a tail of 64500 to 64755 characters to
      // reach the long-value paths.
      if (in.Byte() % 9 == 0) cell += std::string(64500 + in.Byte(), 'L');
      row.emplace_back(cell);
    }
    client.rows.push_back(row);
  }
  client.executeResult = in.Byte() % 7 == 0 ? 1 : 0;
  client.executeCode = in.Byte() % 2 ? 24344 : 1;
  // The client is a local object and is installed by address, so every path from here must reach
  // the removal at the end; that is why failures below skip blocks instead of returning.
  pm::dbtest::InstallVirtualOci8(&client);
  pm::dbclient::ResetOciProbeForTests();

  HSQL conn = nullptr;
  // The order matters: conn is read for UseOci8 only once InitAppServer has returned 0.
  if (InitAppServer(&conn, OracleType(), nullptr, nullptr) == 0 && conn->UseOci8 &&
      ConnectAppServer(conn, 0, "u", "p", "db") == 0) {
    HRTM table = rtm_create("fuzz oci8", 8, columns);
    // The kind is drawn independently of the column's server type, so a fetch can ask for
    // conversions between types that don't match.
    for (int c = 0; c < columns; ++c)
      rtm_col_add(table, kKinds[in.Byte() % std::size(kKinds)], ("c" + std::to_string(c)).c_str());
    if (ExecuteAppServerCommand(conn, "SELECT * FROM t", 0) == 0 &&
        AppServerProcessColDefinitions(conn) == 0) {
      const int described = AppServerGetRetColsNum(conn);
      if (described > pm::dbclient::kOracleColumns) __builtin_trap();
      for (int c = 1; c <= described; ++c) {
        const char* name = AppServerRetColName(conn, c);
        if (!name || std::strlen(name) > 30) __builtin_trap();
        AppServerRetColType(conn, c);
      }
      while (AppServerFetchRow(conn) == 0) {
        HRTMROW row = rtm_row_add(table);
        // Table columns count from 0 here, while the column calls above count from 1.
        for (int c = 0; c < described; ++c) {
          AppServerGetRtmVal(conn, c, table, row);
          if (rtm_is_null(c, row)) continue;
          const int kind = rtm_col_type(table, c);
          if (kind == RTM_COL_STRING) {
            const char* t = rtm_row_val(c, row).AsText();
            if (t && std::strlen(t) > pm::dbclient::kOracleLongLimit) __builtin_trap();
          }
          if (kind == RTM_COL_BYTES && rtm_row_val_size(c, row) > pm::dbclient::kOracleColumnCap)
            __builtin_trap();
        }
        char* text = nullptr;
        // The position runs from 1 to columns, whatever kind the column has. Starting from null
        // lets the length check skip a call that stores no text.
        serverRetrieveText(conn, 1 + in.Byte() % columns, &text);
        if (text && std::strlen(text) > pm::dbclient::kOracleLongLimit) __builtin_trap();
        serverFreeString(text);
      }
    }
    AppResetColmCount(conn);
    rtm_delete(table);
  }
  // This also covers a connection that was made but failed a later step, and it runs while the
  // virtual client is still installed.
  if (conn) CloseAppServer(conn);
  pm::dbtest::RemoveVirtualOracle("oci.dll");
  return 0;
}
