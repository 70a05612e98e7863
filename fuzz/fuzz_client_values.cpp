// The value conversions of the DB-Library and CT-Library modules over
// virtual clients whose answers come from the input: column types, lengths
// and bytes of result columns and output values, into result-table columns
// of any kind, texts retrieved in pieces, output buffers of any size. No
// crash, and nothing is written past the caller's buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/ctlib_module.h"
#include "repository/dbaccess/dbclient/dblib_module.h"
#include "repository/dbaccess/testing/virtual_ctlib.h"
#include "repository/dbaccess/testing/virtual_dblib.h"

namespace {

// Hands out the input front to back, so each value drawn depends on the draws before it: adding,
// removing or reordering one shifts the meaning of all later bytes. Past the end Byte answers 0,
// so every choice still gets an answer. The bytes are borrowed, not copied.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // Gives exactly n bytes, filled up with zeros once the input is used up.
  std::string Bytes(std::size_t n) {
    std::string s;
    while (n-- > 0) s += static_cast<char>(Byte());
    return s;
  }
  // Up to `max` bytes, now and then followed by 70000 more.
  std::string Text(std::size_t max) {
    // Byte is at most 255, so a max of 300 still yields 0 to 255 bytes, and fewer if the input
    // ends first.
    std::size_t n = Byte() % (max + 1);
    std::string s;
    while (n-- && pos_ < size_) s += static_cast<char>(data_[pos_++]);
    // An exhausted input draws 0 here, which also satisfies the test: the text is then 70000
    // letters and nothing else.
    if (Byte() % 13 == 0) s += std::string(70000, 'x');
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

const int kTableKinds[] = {RTM_COL_SHORT, RTM_COL_LONG, RTM_COL_STRING, RTM_COL_TIME,
                           RTM_COL_BYTES};
const DWORD kOutputFlags[] = {kParamInteger, kParamText, kParamTime,  kParamTime2,
                              kParamBinary,  0x8,        kParamText2, 0};

// The kinds are drawn without regard to the result's column types, so the conversions also meet
// pairs that do not match. The caller deletes the table.
HRTM Table(Input& in, int columns) {
  HRTM table = rtm_create("fuzz values", 8, columns);
  for (int c = 0; c < columns; ++c) rtm_col_add(table, kTableKinds[in.Byte() % 5], "c");
  return table;
}

// An output into a buffer of exactly the size given; the bytes after it
// stay as they were.
void Output(Input& in, HSQL conn, int index) {
  DWORD flags = kOutputFlags[in.Byte() % 8];
  LONG size;
  // Integers get a width of 1, 2 or 4 and kParamTime 8 to 47 bytes; everything else, kParamTime2
  // included, gets 0 to 39, so an empty buffer occurs too.
  if (flags == kParamInteger) {
    const LONG sizes[] = {1, 2, 4};
    size = sizes[in.Byte() % 3];
  } else if (flags == kParamTime) {
    size = 8 + in.Byte() % 40;
  } else {
    size = in.Byte() % 40;
  }
  // Sixteen marked bytes follow the part the callee is told about: for size 4 the vector holds 20
  // bytes and 4 to 19 must still be 0xA5. The call's own result is ignored, since refusing is a
  // valid answer.
  std::vector<BYTE> buffer(static_cast<std::size_t>(size) + 16, 0xA5);
  AppServerSPReturn(conn, index, flags | kParamOutput, buffer.data(), size);
  for (std::size_t i = static_cast<std::size_t>(size); i < buffer.size(); ++i) {
    if (buffer[i] != 0xA5) __builtin_trap();
  }
}

void Dblib(Input& in) {
  static const int kTypes[] = {35, 47, 45, 48, 52, 56, 58, 61, 62, 99};
  pm::dbtest::VirtualDblib lib;
  // Each library fills the date record of its own kind.
  const int kind = (in.Byte() & 1) ? 173 : 172;
  lib.sybaseDateRecords = kind == 173;
  int columns = 1 + in.Byte() % 8;
  pm::dbtest::DblibResultSet set;
  std::vector<pm::dbtest::DblibCell> row;
  for (int c = 0; c < columns; ++c) {
    int type = kTypes[in.Byte() % 10];
    set.columns.push_back({"c" + std::to_string(c), type});
    // Types with a fixed width get a cell of exactly that width, such as 4 bytes for type 56; 0
    // marks the types whose cell is a text of any length.
    std::size_t fixed = type == 48                   ? 1
                        : type == 52                 ? 2
                        : (type == 56 || type == 58) ? 4
                        : (type == 61 || type == 62) ? 8
                                                     : 0;
    if (in.Byte() % 6 == 0)
      row.emplace_back(std::nullopt);
    else
      row.emplace_back(fixed ? in.Bytes(fixed) : in.Text(300));
  }
  set.rows.push_back(row);
  lib.sets.push_back(set);
  // At most three outputs exist, while five indexes are asked for below, so at least two requests
  // find none.
  for (int o = 0, n = in.Byte() % 4; o < n; ++o) {
    if (in.Byte() % 5 == 0)
      lib.outputs.emplace_back(std::nullopt);
    else
      lib.outputs.emplace_back(in.Bytes(in.Byte() % 48));
  }
  // Many inputs run in one process, so the module is reset before the first call of each run.
  pm::dbtest::InstallVirtualDblib(&lib);
  pm::dbclient::dblib::ResetForTests();
  HSQL conn = nullptr;
  serverInitSqlStruct(&conn, 0, 0, 9, kind, kind == 173 ? 11 : 8, 0, 0, "x", 0, nullptr);
  // Each step needs the one before it. Success is 0 except for serverExecString, where it is 1.
  if (serverInitServers(conn, 0) == 0 &&
      serverOpenDatabase(conn, nullptr, 0, "u", "p", "s", 0, 0) == 0 &&
      serverExecString(conn, "select", 0) == 1 && serverResults(conn, nullptr) == 0) {
    // The buffer and its indicator are bound before the fetch and must stay alive until
    // serverSetFromBoundString has read them.
    std::vector<char> bound(1 + in.Byte() % 40);
    SqlIndicator indicator = 0;
    serverBindString(conn, bound.data(), static_cast<int>(bound.size()), 1, &indicator);
    if (serverFetchRow(conn) == 0) {
      HRTM table = Table(in, columns);
      HRTMROW r = rtm_row_add(table);
      for (int c = 0; c < columns; ++c) {
        // Column numbers start at 1 here and in serverRetrieveText, but at 0 in
        // AppServerGetRtmVal.
        AppServerRetColType(conn, c + 1);
        AppServerGetRtmVal(conn, c, table, r);
        char* text = nullptr;
        serverRetrieveText(conn, c + 1, &text);
        serverFreeString(text);
      }
      char* text = nullptr;
      serverSetFromBoundString(conn, bound.data(), static_cast<int>(bound.size()), indicator, &text,
                               1);
      serverFreeString(text);
      rtm_delete(table);
    }
    // Outputs are asked for even when no row was fetched.
    for (int o = 0; o < 5; ++o) Output(in, conn, o);
    serverCommandEnd(conn);
  }
  serverCloseDatabase(conn);
  serverCleanup(&conn);
  // The library is a local object installed by pointer, so it has to be removed before this
  // function returns.
  pm::dbtest::RemoveVirtualDblib();
  pm::platform::CalendarTime t;
  // Bytes pads with zeros, so the four bytes read by the conversion exist even at the end of the
  // input.
  std::string shortDate = in.Bytes(4);
  pm::dbclient::dblib::CrackShortDate(reinterpret_cast<const BYTE*>(shortDate.data()), &t);
}

void Ctlib(Input& in) {
  namespace ct = pm::dbclient::ctlib;
  static const LONG kTypes[] = {ct::kChar,     ct::kBinary,    ct::kText,
                                ct::kTinyInt,  ct::kSmallInt,  ct::kInt,
                                ct::kDateTime, ct::kDateTime4, 9};
  pm::dbtest::VirtualCtlib lib;
  // Pieces are 1 to 256 bytes long, as Byte never exceeds 255.
  lib.pieceSize = 1 + in.Byte() % 500;
  int columns = 1 + in.Byte() % 8;
  pm::dbtest::CtResult result;
  result.type = (in.Byte() & 1) ? ct::kParamResult : ct::kRowResult;
  std::vector<pm::dbtest::CtCell> row;
  for (int c = 0; c < columns; ++c) {
    LONG type = kTypes[in.Byte() % 9];
    // The declared length is drawn apart from the cell, which may be longer. The second form
    // reaches into the thousands: 19 gives 4864, while 20 gives 5120 and wraps to 120.
    LONG maxlength = in.Byte() % 4 == 0 ? in.Byte() : (in.Byte() << 8) % 5000;
    result.columns.push_back({"c" + std::to_string(c), type, maxlength});
    // Integer cells are decimal texts from -128000 to 127000, so many do not fit the column's
    // type: byte 33 gives 33000, above the 16-bit limit of 32767.
    if (in.Byte() % 6 == 0)
      row.emplace_back(std::nullopt);
    else if (type == ct::kTinyInt || type == ct::kSmallInt || type == ct::kInt)
      row.emplace_back(std::to_string(static_cast<std::int8_t>(in.Byte()) * 1000));
    else
      row.emplace_back(in.Text(300));
  }
  result.rows.push_back(row);
  lib.results.push_back(result);
  pm::dbtest::InstallVirtualCtlib(&lib);
  ct::ResetForTests();
  HSQL conn = nullptr;
  // Tries the registered server types of module 10 until one yields a connection; conn stays null
  // if none does.
  for (WORD t = 0; t < GetServerTypeCount() && !conn; ++t) {
    AppServerInfo* type = FindServerTypeByNdx(t);
    if (type && type->Module == 10) InitAppServer(&conn, type, nullptr, nullptr);
  }
  if (conn && ConnectAppServer(conn, 0, "u", "p", "s") == 0 &&
      ExecuteAppServerCommand(conn, "select", 0) == 0 && AppServerGetResult(conn) == 0) {
    // The module's own count drives the description loop, whereas the loop after the fetch uses
    // the scripted count.
    int n = AppServerGetRetColsNum(conn);
    AppServerRowBind(conn, 0);
    for (int c = 1; c <= n; ++c) {
      AppServerRetColType(conn, c);
      AppServerRetColName(conn, c);
    }
    if (AppServerFetchRow(conn) == 0) {
      HRTM table = Table(in, columns);
      HRTMROW r = rtm_row_add(table);
      for (int c = 0; c < columns; ++c) {
        AppServerGetRtmVal(conn, c, table, r);
        char* text = nullptr;
        serverRetrieveText(conn, c + 1, &text);
        serverFreeString(text);
      }
      rtm_delete(table);
      // The index is drawn before Output draws its flags and size.
      for (int o = 0; o < 5; ++o) Output(in, conn, in.Byte() % 9);
    }
    AppServerCallEnd(conn);
  }
  if (conn) {
    // The close waits a second; the clean-up alone ends the connection here.
    serverCleanup(&conn);
  }
  pm::dbtest::RemoveVirtualCtlib();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The initialiser runs once per process: message boxes and script failure reports are silenced
  // before any library call.
  static bool quiet = [] {
    pm::platform::InstallService(std::make_shared<pm::platform::HeadlessMessageBox>());
    pm::platform::SetScriptFailureReporter([](const std::string&) {});
    return true;
  }();
  (void)quiet;
  Input in(data, size);
  // An empty input draws 0 and so goes to Ctlib.
  if (in.Byte() & 1)
    Dblib(in);
  else
    Ctlib(in);
  return 0;
}
