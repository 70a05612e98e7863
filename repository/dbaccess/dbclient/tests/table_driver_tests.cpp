// The file server types through the real table drivers: tables written
// and read back with the generic calls on real files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "platform/core/export_positions.h"
#include "platform/core/global_memory.h"
#include "platform/core/overwrite_confirm.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/text_stream.h"
#include "repository/dbaccess/dbclient/dbclient_internal.h"
#include "repository/dbaccess/dbclient/host_calls.h"
#include "repository/dbaccess/dbclient/table_drivers.h"
#include "repository/drivers/ascii_server.h"
#include "repository/drivers/xbase/index_writer.h"
#include "repository/drivers/xbase_server.h"

namespace {

using pm::platform::ScopedService;
using pm::platform::ScriptedMessageBox;

// Gives a connection of a file server type that is started but has no database open yet. The
// caller has to pass it to serverCleanup.
HSQL FileConnection(int type) {
  HSQL conn = nullptr;
  EXPECT_EQ(serverInitSqlStruct(&conn, 0, 0, type, 0, 0, 0, 0, "", 0, nullptr), 0);
  EXPECT_EQ(serverInitServers(conn, 0), 0);
  return conn;
}

// The descriptor starts zeroed, and snprintf cuts a name that is too long while still ending it
// with a zero.
server_column_desc Column(const char* name, int type, int length) {
  server_column_desc c{};
  c.type = static_cast<std::int16_t>(type);
  c.length = static_cast<std::int16_t>(length);
  std::snprintf(c.name, sizeof c.name, "%s", name);
  return c;
}

// One row as it should be read back. A text without a value is written as blanks and has to return
// as a null pointer.
struct Expected {
  LONG number;
  std::optional<std::string> text;
  std::optional<std::string> memo;
};

// 100 rows of N, C and M values; every seventh text all blanks.
std::vector<Expected> HundredRows() {
  std::vector<Expected> rows;
  for (int i = 0; i < 100; ++i) {
    Expected e;
    // Runs from -500 in row 0 to 3163 in row 99, so negative numbers are covered and each value
    // also fits a SHORT.
    e.number = i * 37 - 500;
    if (i % 7 == 3)
      e.text = std::nullopt;
    else
      e.text = "name" + std::to_string(i);
    // The filler is 0, 40, 80, 120 or 160 characters long, so neighbouring memos differ in length:
    // row 4 has 6 + 160 = 166 characters.
    e.memo = "memo_" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 5) * 40, 'm');
    rows.push_back(e);
  }
  return rows;
}

class TableDrivers : public ::testing::Test {
 protected:
  // The trailing slash matters, because the tests append file names directly to dir_.
  void SetUp() override { dir_ = pm::test::TempDir().string() + "/"; }
  ScopedService<ScriptedMessageBox> box_;
  pm::platform::ScopedOverwriteConfirm confirm_;
  std::string dir_;
};

TEST_F(TableDrivers, AFoxProTableRoundTripsThroughTheGenericCalls) {
  HSQL conn = FileConnection(kServerFoxPro);
  ASSERT_EQ(serverOpenDatabase(conn, dir_.c_str(), 0, nullptr, nullptr, nullptr, 0, 0), 0);
  const server_column_desc columns[] = {Column("NUM", 0, 8), Column("NAME", 1, 20),
                                        Column("NOTE", 2, 10)};
  ASSERT_EQ(_serverCreateTable(conn, "people", columns, 3), 0);
  const std::vector<Expected> rows = HundredRows();
  for (const Expected& e : rows) {
    // The set calls take no column number; they are made in the order of the column descriptions,
    // and serverSendRow ends the row.
    ASSERT_EQ(_serverSetNumColumn(conn, e.number), 0);
    std::string text = e.text ? *e.text : std::string(12, ' ');
    ASSERT_EQ(_serverSetStrColumn(conn, text.c_str(), 0), 0);
    ASSERT_EQ(_serverSetLongColumn(conn, e.memo->c_str()), 0);
    ASSERT_EQ(_serverSendRow(conn), 0);
  }
  ASSERT_EQ(_serverCloseTable(conn), 0);

  // The DBMS-only calls answer without touching the driver.
  EXPECT_EQ(serverCommand(conn, "DROP TABLE people", 0), 0);
  EXPECT_EQ(serverExec(conn), 0);
  EXPECT_EQ(serverResults(conn, nullptr), 0);
  EXPECT_EQ(serverCommandEnd(conn), 0);
  EXPECT_EQ(serverBindDouble(conn, nullptr, 1, nullptr), 0);

  // Asked for its column descriptions the driver leaves the memos closed.
  HGLOBAL described = nullptr;
  int count = 0;
  ASSERT_EQ(_serverOpenTable(conn, "people", &described, &count), 0);
  EXPECT_EQ(count, 3);
  // The block of descriptions belongs to the caller, also when only the count is wanted.
  GlobalFree(described);
  // Opened a second time without asking for descriptions, because the loop below reads the memos.
  ASSERT_EQ(_serverOpenTable(conn, "people", nullptr, nullptr), 0);
  std::size_t at = 0;
  while (serverFetchRow(conn) == 0) {
    // Stops the test before rows is read past its end if the driver delivers too many rows.
    ASSERT_LT(at, rows.size());
    const Expected& e = rows[at];
    SCOPED_TRACE(at);
    LONG number = 0;
    SHORT small = 0;
    char* text = nullptr;
    char* memo = nullptr;
    // Starts with a value that no row expects, so the 0 for a blank text must really be written by
    // the call.
    char first = 'x';
    // Nothing was bound, so the value arguments are just zeros: the file types take the value from
    // the current row by the column number at the end, counted from 1.
    EXPECT_EQ(serverSetFromBoundLong(conn, 0, 0, &number, 1), 0);
    EXPECT_EQ(serverSetFromBoundInt(conn, 0, 0, &small, 0, 1), 0);
    EXPECT_EQ(serverSetFromBoundString(conn, nullptr, 0, 0, &text, 2), 0);
    EXPECT_EQ(serverSetFromBoundChar(conn, 0, 0, &first, 2), 0);
    EXPECT_EQ(serverRetrieveText(conn, 3, &memo), 0);
    EXPECT_EQ(number, e.number);
    EXPECT_EQ(small, static_cast<SHORT>(e.number));
    EXPECT_EQ(text ? std::optional<std::string>(text) : std::nullopt, e.text);
    EXPECT_EQ(first, e.text ? (*e.text)[0] : 0);
    EXPECT_EQ(memo ? std::optional<std::string>(memo) : std::nullopt, e.memo);
    serverFreeString(text);
    serverFreeString(memo);
    ++at;
  }
  // The loop ends at the first answer other than 0, so only this check shows that all the rows
  // arrived.
  EXPECT_EQ(at, rows.size());
  EXPECT_EQ(_serverCloseTable(conn), 0);
  EXPECT_EQ(serverCloseDatabase(conn), 0);
  serverCleanup(&conn);
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(TableDrivers, TheLockedStateAnswersItsDirectoryAndIndexFile) {
  HSQL conn = FileConnection(kServerFoxPro);
  ASSERT_EQ(serverOpenDatabase(conn, dir_.c_str(), 0, nullptr, nullptr, nullptr, 0, 0), 0);
  // Both questions are answered only while the connection data is locked; before the lock and
  // after the unlock the result is null.
  EXPECT_EQ(dbf_get_server_directory(conn), nullptr);  // not locked
  EXPECT_EQ(dbf_get_index_file(conn), nullptr);
  ASSERT_NE(server_lock_conn_data(conn), nullptr);
  // The directory comes as a global memory handle, not as text, and has to be locked to be read.
  auto directory = static_cast<HGLOBAL>(dbf_get_server_directory(conn));
  ASSERT_NE(directory, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(directory)), dir_.c_str());
  GlobalUnlock(directory);
  EXPECT_EQ(dbf_get_index_file(conn), nullptr);
  dbf_set_index_file(conn, "people.cdx");
  EXPECT_STREQ(dbf_get_index_file(conn), "people.cdx");
  // The index file name lives in the connection's own state, in the reserved field, and is reached
  // here through the locked pointer.
  auto* state = static_cast<server_database*>(conn->ModuleDataLocked);
  EXPECT_STREQ(state->reserved, "people.cdx");
  dbf_set_index_file(conn, nullptr);
  server_unlock_conn_data(conn);
  EXPECT_EQ(dbf_get_index_file(conn), nullptr);
  EXPECT_EQ(serverCloseDatabase(conn), 0);
  serverCleanup(&conn);
}

TEST_F(TableDrivers, ClipperOpensADbase3IndexUnlessTheFlagAsksForItsOwn) {
  const pm::xbase::testing::IndexTag tag{"NAME", "UPPER(NAME)", "", 0, 1, 0};
  // The calls below pass the name without its extension, so each server type has to find this file
  // by adding its own.
  pm::test::WriteTempFile("names.NDX", pm::xbase::testing::NdxFile(tag));
  // One answer is enough: of the five cases only Clipper with flag 1 fails and shows a box.
  box_->Answer(IDOK);
  struct Case {
    int type;
    int flag;
    int result;
  } cases[] = {{kServerClipper, 0, 0},
               {kServerClipper, 1, 2},
               {kServerDbase4, 0, 0},
               {kServerDbase3, 0, 0},
               {5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.flag));
    HSQL conn = FileConnection(c.type);
    HGLOBAL tags = nullptr;
    int count = -1;
    EXPECT_EQ(serverOpenIndex(conn, (dir_ + "names").c_str(), c.flag, &tags, &count), c.result);
    if (c.result == 0 && c.type != 5) {  // the delimited-text type has no index
      ASSERT_EQ(count, 1);
      auto* entry = static_cast<server_index_tag*>(GlobalLock(tags));
      EXPECT_STREQ(static_cast<const char*>(GlobalLock(entry->keyExpression)), "UPPER(NAME)");
      // The key expression is a memory block of its own inside the tag entry, so it is freed while
      // the tag block is still locked and can be reached.
      GlobalFree(entry->keyExpression);
      GlobalUnlock(tags);
      GlobalFree(tags);
    }
    serverCleanup(&conn);
  }
  // Only Clipper's own index kind failed to open (no such file).
  EXPECT_EQ(box_->Calls().size(), 1u);
}

TEST_F(TableDrivers, WithoutTheirDriversInitAndOpenShowTheMissingClient) {
  // Forgets drivers that an earlier test may have loaded; otherwise the empty folder set next
  // would make no difference.
  pm::dbclient::tables::ResetTableDriversForTests();
  pm::platform::SetLibraryFolderForTests(dir_);  // no driver there
  HSQL fox = nullptr;
  serverInitSqlStruct(&fox, 0, 0, kServerFoxPro, 0, 0, 0, 0, "", 0, nullptr);
  // The two types notice a missing driver at different points: FoxPro already at init, delimited
  // text only when the database is opened.
  EXPECT_EQ(serverInitServers(fox, 0), 2);
  HSQL text = FileConnection(5);  // its init loads nothing
  EXPECT_EQ(serverOpenDatabase(text, dir_.c_str(), 0, nullptr, nullptr, nullptr, 0, 0), 2);
  // The folder is put back before the drivers are reset, so that later tests load them from the
  // usual place. Both happen ahead of the ASSERT, which could leave the test early.
  pm::platform::SetLibraryFolderForTests("");
  pm::dbclient::tables::ResetTableDriversForTests();
  ASSERT_EQ(box_->Calls().size(), 2u);
  for (const auto& call : box_->Calls()) {
    EXPECT_EQ(call.text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
    EXPECT_EQ(call.caption, "Dbclient_tests");
  }
  serverCleanup(&fox);
  serverCleanup(&text);
}

// --- Delimited text ------------------------------------------------------------------

// The driver itself, for what the caller of an import does beside the
// generic calls (its input stream, its field buffer, a table's header).
struct AsciiDriver {
  HMODULE module = ::LoadLibrary("asciidriver");
  // Exports are looked up by number instead of by name. The cast checks nothing, so F has to match
  // the signature of the export at that position.
  template <typename F>
  F At(WORD position) {
    return reinterpret_cast<F>(::GetProcAddress(module, MAKEINTRESOURCE(position)));
  }
  ~AsciiDriver() { ::FreeLibrary(module); }
};

TEST_F(TableDrivers, ADelimitedTextTableRoundTripsThroughTheGenericCalls) {
  AsciiDriver driver;
  ASSERT_NE(driver.module, nullptr);
  auto getInfo = driver.At<ascii_GetInfo_t>(kAsciiPosGetInfo);
  auto appendHeader = driver.At<ascii_AppendExportInit_t>(kAsciiPosAppendExportInit);
  auto initBuffer = driver.At<ascii_import_buf_t>(kAsciiPosImportInitBuf);
  auto destroyBuffer = driver.At<ascii_import_buf_t>(kAsciiPosImportDestroyBuf);
  const std::string path = dir_ + "text.txt";
  const std::vector<Expected> rows = HundredRows();

  HSQL out = FileConnection(5);
  ASSERT_EQ(serverOpenDatabase(out, dir_.c_str(), 0, nullptr, nullptr, nullptr, 0, 0), 0);
  HGLOBAL state = getInfo(out);  // kept by the driver for this very handle
  ASSERT_NE(state, nullptr);
  ASSERT_EQ(_serverCreateTable(out, path.c_str(), nullptr, 3), 0);
  // The header has to be written before the rows, because the import below meets it first and only
  // then opens the table.
  ASSERT_EQ(appendHeader(state, 13), 0);  // TVR_TEXT, three columns
  for (const Expected& e : rows) {
    ASSERT_EQ(_serverSetNumColumn(out, e.number), 0);
    std::string text = e.text ? *e.text : std::string(12, ' ');
    ASSERT_EQ(_serverSetStrColumn(out, text.c_str(), 0), 0);
    ASSERT_EQ(_serverSetLongColumn(out, e.memo->c_str()), 0);
    ASSERT_EQ(_serverSendRow(out), 0);
  }
  ASSERT_EQ(_serverCloseTable(out), 0);
  ASSERT_EQ(serverCloseDatabase(out), 0);
  serverCleanup(&out);

  // Import: a server text opens the database for reading.
  HSQL in = FileConnection(5);
  ASSERT_EQ(serverOpenDatabase(in, dir_.c_str(), 0, nullptr, nullptr, "import", 0, 0), 0);
  auto stream = pm::platform::TextStream::Open(path, pm::platform::TextStream::Mode::kRead);
  ASSERT_NE(stream, nullptr);
  // The driver gets a bare pointer while the stream object stays with the test, so it must live
  // until the last fetch.
  static_cast<ascii_info*>(GlobalLock(getInfo(in)))->file = stream.get();
  GlobalUnlock(getInfo(in));
  std::int32_t line = 0, rowColumns = 0;
  std::int16_t lineEnded = 0, abort = 0, columnId = 1, quoted = 0, rowEnded = 0;
  std::uint16_t current = 0;
  char* field = nullptr;
  // Hands the driver the addresses of these locals, so both sides share the parsing state. They
  // have to stay in place while rows are fetched.
  import_context context{&line,     &lineEnded,  &abort,   &columnId, &quoted,
                         &rowEnded, &rowColumns, &current, &field,    nullptr};
  ASSERT_EQ(serverInitTvxGlobals(&context), 0);
  ASSERT_EQ(initBuffer(), 0);
  // The answer 1 marks a table header, as distinct from 0 for a row of data.
  EXPECT_EQ(serverFetchRow(in), 1);  // the table's header comes first
  // With no description block requested, the caller passes in the number of columns it expects.
  std::int32_t expected = 3;
  ASSERT_EQ(_serverOpenTable(in, "TVR_TEXT", nullptr, &expected), 0);
  std::size_t at = 0;
  while (serverFetchRow(in) == 0) {
    ASSERT_LT(at, rows.size());
    const Expected& e = rows[at];
    SCOPED_TRACE(at);
    std::vector<std::optional<std::string>> texts;
    LONG number = 0;
    for (int column = 1; column <= 3; ++column) {
      // The answer 3 means the call has to be repeated, and 1 means the row has ended. On an early
      // end the break leaves texts short, which the size check below reports.
      int rc;
      while ((rc = serverNextCol(in)) == 3) {
      }
      if (rc == 1) break;
      char* text = nullptr;
      EXPECT_EQ(serverRetrieveText(in, column, &text), 0);
      texts.push_back(text ? std::optional<std::string>(text) : std::nullopt);
      serverFreeString(text);
      if (column == 1) {
        EXPECT_EQ(serverSetFromBoundLong(in, 0, 0, &number, 1), 0);
      }
    }
    // Reads on to the end of the row, so that the next fetch starts with a fresh one.
    while (serverNextCol(in) != 1) {
    }
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(number, e.number);
    // Column 1 is checked both as a number and as the raw text of the file, for example -500 in
    // row 0.
    EXPECT_EQ(texts[0], std::to_string(e.number));
    EXPECT_EQ(texts[1], e.text);
    EXPECT_EQ(texts[2], e.memo);
    ++at;
  }
  EXPECT_EQ(at, rows.size());
  // The field buffer is released while the database is still open, the reverse of the order in
  // which they were set up.
  destroyBuffer();
  EXPECT_EQ(serverCloseDatabase(in), 0);
  serverCleanup(&in);
  EXPECT_TRUE(box_->Calls().empty());
}

}  // namespace
