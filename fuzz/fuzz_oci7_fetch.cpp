// The OCI 7 module's array fetch over a virtual client whose row counts,
// partial arrays and return codes come from the input, with binds of
// arbitrary widths. No crash, no row handed out twice or out of order, and
// the buffer bookkeeping never points past the rows buffered.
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

const int kCodes[] = {0, 0, 0, 1403, 1405, 1007, 3113, 1, -1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  Input in(data, size);
  pm::dbtest::VirtualOci7 client;
  const unsigned flags = in.Byte();
  // Mostly small results; sometimes past one or two full arrays.
  unsigned rows = in.Byte();
  if (flags & 1) rows += 16383u * (1 + (flags >> 6) % 2) + in.Word() % 40;
  for (unsigned i = 0; i < rows; ++i) {
    pm::dbtest::Row row;
    row.push_back(std::to_string(i));
    if (flags & 2)
      row.push_back(in.Byte() % 4 == 0 ? pm::dbtest::Cell()
                                       : pm::dbtest::Cell("t" + std::to_string(i)));
    client.rows.push_back(std::move(row));
    if (i >= 64 && !(flags & 1)) break;
  }
  for (int n = in.Byte() % 6; n > 0; --n)
    client.fetchScript.emplace_back(in.Word() % 20000, kCodes[in.Byte() % std::size(kCodes)]);
  pm::dbtest::InstallVirtualOci7(&client, "ociw32.dll");
  pm::dbclient::ResetOciProbeForTests();

  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 13, 174, 7, 0, 0, "", 0, nullptr);
  conn->IsAppServer = static_cast<SHORT>(flags >> 7);
  if (serverInitServers(conn, 0) == 0 &&
      serverOpenDatabase(conn, "db", 0, "u", "p", nullptr, 0, 0) == 0) {
    serverCommand(conn, "SELECT n, t FROM x", 0);
    LONG number = -1;
    SqlIndicator numberInd = 0, textInd = 0;
    // The first column's width decides the array size.
    const int widths[] = {1, 2, 4};
    const int width = widths[in.Byte() % 3];
    pm::dbclient::oci7::DefineColumn(conn, 1, &number, width, 3, &numberInd);
    std::string text(static_cast<std::size_t>(1 + in.Word() % 21000), '\0');
    if (flags & 2)
      pm::dbclient::oci7::DefineColumn(conn, 2, text.data(), static_cast<int>(text.size()),
                                       (flags & 4) ? 8 : 5, &textInd);
    bool executeFirst = flags & 8;
    if (!executeFirst || serverExec(conn) == 0 || (flags & 16)) {
      long last = -1;
      const long limit = width == 1 ? 128 : width == 2 ? 32768 : 1L << 31;
      for (unsigned fetched = 0; serverFetchRow(conn) == 0; ++fetched) {
        if (fetched > rows + 2) __builtin_trap();
        const AppServerParam& first = conn->Params[0];
        if (first.Indicator > first.ArrayLink || first.Indicator < 1) __builtin_trap();
        if (first.ArrayLink > conn->BatchSize) __builtin_trap();
        long value = width == 1   ? static_cast<std::int8_t>(number)
                     : width == 2 ? static_cast<std::int16_t>(number)
                                  : number;
        // Values past the width wrap; compare only while they fit.
        if (static_cast<long>(rows) < limit && value <= last) __builtin_trap();
        last = value;
        number = -1;
      }
    }
    serverCommandEnd(conn);
    AppServerCancel(conn);
    serverCloseDatabase(conn);
  }
  serverCleanup(&conn);
  pm::dbtest::RemoveVirtualOracle("ociw32.dll");
  return 0;
}
