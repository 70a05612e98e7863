// The Access module over the operations table a headless host window hands
// over: init and clean-up, the record set of a SELECT, rows and columns,
// transactions and the host's DAO command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/services.h"
#include "repository/dbaccess/dbclient/access_module.h"

namespace {

using pm::dbclient::access::DaoOperations;
using pm::platform::ScriptedMessageBox;

// What the host's operations did, and what they answer.
struct Host {
  // The operations append here in call order, so a test compares the whole sequence at once.
  std::vector<std::string> calls;
  // Only its address matters: Create hands it out as the handle and Release checks for it.
  int handle = 0;
  bool fail = false;
  int rowsLeft = 0;
};
// The operations are plain functions without a fixture argument, so they reach the host through
// this pointer; it must be set before the first one runs.
Host* g_host = nullptr;

// The table's convention is 1 for success and 0 for failure, the reverse of the module's entries,
// which the tests expect to answer 0 or 2.
int Truth() { return g_host->fail ? 0 : 1; }
void* Create() {
  g_host->calls.push_back("create");
  return &g_host->handle;
}
// A wrong handle is logged as "release?", which makes the comparison of the log fail.
void Release(void* h) { g_host->calls.push_back(h == &g_host->handle ? "release" : "release?"); }
int OpenDb(void*, const char* db, const char* user, const char* password, const char* server,
           LONG option) {
  g_host->calls.push_back(std::string("open:") + (db ? db : "") + "," + (user ? user : "") + "," +
                          (password ? password : "") + "," + (server ? server : "") + "," +
                          std::to_string(option));
  return Truth();
}
int CloseDb(void*) {
  g_host->calls.push_back("close");
  return Truth();
}
// Keeps the arguments apart in the result: 7 and 42 give 7042, the swapped order would give 42007.
LONG_PTR DaoCommand(void*, LONG_PTR a, LONG_PTR b) { return a * 1000 + b; }
int Execute(void*, const char* sql, int flags) {
  g_host->calls.push_back(std::string("execute:") + sql + "," + std::to_string(flags));
  return Truth();
}
int OpenRecordSet(void*, const char* sql) {
  g_host->calls.push_back(std::string("recordset:") + sql);
  g_host->rowsLeft = 2;
  return Truth();
}
void NextResult(void*) { g_host->calls.push_back("next"); }
int CloseRecordSet(void*) {
  g_host->calls.push_back("closerecordset");
  return 1;
}
// Tests before it counts down: with rowsLeft at 2 the answers are 1, 1, 0.
int Fetch(void*) { return g_host->rowsLeft-- > 0 ? 1 : 0; }
// The column number arrives counted from 0. The text is malloc memory that passes to the caller.
int ColumnText(void*, int column, char** text) {
  std::string t = "col" + std::to_string(column);
  *text = static_cast<char*>(std::malloc(t.size() + 1));
  std::memcpy(*text, t.c_str(), t.size() + 1);
  return 1;
}
int ColumnNumber(void*, int column, LONG* n) {
  *n = 100 + column;
  return 1;
}
int Begin(void*) {
  g_host->calls.push_back("begin");
  return Truth();
}
int Commit(void*) {
  g_host->calls.push_back("commit");
  return Truth();
}
int Rollback(void*) {
  g_host->calls.push_back("rollback");
  return Truth();
}

DaoOperations Operations() {
  DaoOperations ops{};
  ops.create = &Create;
  ops.release = &Release;
  ops.open = &OpenDb;
  ops.close = &CloseDb;
  ops.daoCommand = &DaoCommand;
  ops.execute = &Execute;
  ops.openRecordSet = &OpenRecordSet;
  ops.nextResult = &NextResult;
  ops.closeRecordSet = &CloseRecordSet;
  ops.fetch = &Fetch;
  ops.columnText = &ColumnText;
  ops.columnNumber = &ColumnNumber;
  ops.begin = &Begin;
  ops.commit = &Commit;
  ops.rollback = &Rollback;
  return ops;
}

class Access : public ::testing::Test {
 protected:
  void SetUp() override {
    // Put in place first, so that a message box is recorded instead of shown.
    box_ = std::make_shared<ScriptedMessageBox>();
    pm::platform::InstallService(box_);
    pm::dbclient::access::ResetForTests();
    g_host = &host_;
    ops_ = Operations();
    window_ =
        pm::platform::RegisterWindow([this](HWND, UINT message, WPARAM, LPARAM lParam) -> LRESULT {
          // Answers by writing the address of the table through the pointer in lParam; the count
          // shows how often the module asks.
          if (message == pm::dbclient::access::kOperationsRequest) {
            ++requests_;
            *reinterpret_cast<DaoOperations**>(lParam) = &ops_;
          }
          return 0;
        });
    serverInitSqlStruct(&conn_, 0, 0, 27, 0, 8, 0, 0, "Access", 0, nullptr);
    // Set by hand before a test calls serverInitServers, which sends its request to this window.
    conn_->HostWindow = window_;
  }
  void TearDown() override {
    // Runs while g_host and the window still exist, because clean-up calls the release operation,
    // which logs through g_host.
    if (conn_) serverCleanup(&conn_);
    pm::platform::UnregisterWindow(window_);
    g_host = nullptr;
    pm::platform::ResetServices();
  }

  Host host_;
  DaoOperations ops_{};
  HWND window_ = nullptr;
  int requests_ = 0;
  HSQL conn_ = nullptr;
  std::shared_ptr<ScriptedMessageBox> box_;
};

TEST_F(Access, InitAsksTheWindowOnceAndCleanUpReleasesTheHandle) {
  ASSERT_EQ(serverInitServers(conn_, 0), 0);
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(conn_->ModuleData, &host_.handle);
  // A second init succeeds without asking the window or creating a handle again, as the log below
  // has a single create.
  EXPECT_EQ(serverInitServers(conn_, 0), 0);
  EXPECT_EQ(requests_, 1);
  EXPECT_EQ(serverOpenDatabase(conn_, "C:\\data\\repo.mdb", 0, "admin", "pw", "srv", 0, 3), 0);
  EXPECT_EQ(serverCloseDatabase(conn_), 0);
  serverCleanup(&conn_);
  EXPECT_EQ(host_.calls,
            (std::vector<std::string>{"create", "open:C:\\data\\repo.mdb,admin,pw,srv,3", "close",
                                      "release"}));
  EXPECT_TRUE(box_->Calls().empty());
}

TEST_F(Access, AWindowThatDoesNotAnswerLeavesTheModuleUnset) {
  // Returns without writing through lParam, so the module gets no table.
  HWND silent =
      pm::platform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  conn_->HostWindow = silent;
  EXPECT_EQ(serverInitServers(conn_, 0), 2);
  EXPECT_EQ(conn_->ModuleData, nullptr);
  EXPECT_EQ(conn_->DaoOps, nullptr);
  ASSERT_EQ(box_->Calls().size(), 1u);
  EXPECT_EQ(box_->Calls()[0].text, pm::dbclient::ResourceText(pm::dbclient::kIdsNoClient));
  EXPECT_EQ(box_->Calls()[0].caption, "Dbclient_tests");
  EXPECT_EQ(serverOpenDatabase(conn_, "db", 0, "u", "p", "s", 0, 0), 2);
  EXPECT_EQ(serverCommand(conn_, "select 1", 0), 2);
  EXPECT_TRUE(host_.calls.empty());
  pm::platform::UnregisterWindow(silent);
}

TEST_F(Access, ASelectOpensARecordSetThatTheNextCommandEndCloses) {
  ASSERT_EQ(serverInitServers(conn_, 0), 0);
  // The keyword is matched without regard to case.
  for (const char* select : {"SELECT * FROM t", "select a from t", "SeLeCt 1"}) {
    SCOPED_TRACE(select);
    host_.calls.clear();
    EXPECT_EQ(serverCommand(conn_, select, 0), 0);
    EXPECT_EQ(serverCommandEnd(conn_), 0);
    // The first call closed the record set, so nothing is left to end and the answer is 2.
    EXPECT_EQ(serverCommandEnd(conn_), 2);
    EXPECT_EQ(host_.calls,
              (std::vector<std::string>{std::string("recordset:") + select, "closerecordset"}));
  }
  // Any other command executes and leaves no record set to close.
  ASSERT_EQ(serverCommand(conn_, "select x", 0), 0);
  host_.calls.clear();
  // The keyword counts only at the very start: one leading blank sends the same text to execute,
  // with flags 0.
  EXPECT_EQ(serverCommand(conn_, " SELECT leading blank executes", 0), 0);
  EXPECT_EQ(serverCommandEnd(conn_), 2);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"execute: SELECT leading blank executes,0"});
  // A record set that failed to open leaves nothing to end.
  host_.fail = true;
  EXPECT_EQ(serverCommand(conn_, "select y", 0), 2);
  EXPECT_EQ(serverCommandEnd(conn_), 2);
}

TEST_F(Access, RowsAndColumnsComeFromTheRecordSet) {
  ASSERT_EQ(serverInitServers(conn_, 0), 0);
  ASSERT_EQ(serverCommand(conn_, "select a, b from t", 0), 0);
  EXPECT_EQ(serverExec(conn_), 0);
  EXPECT_EQ(serverResults(conn_, nullptr), 0);
  EXPECT_EQ(serverBindLong(conn_, nullptr, 1, nullptr), 0);
  int rows = 0;
  while (serverFetchRow(conn_) == 0) {
    ++rows;
    LONG n = 0;
    SHORT s = 0;
    char c = 0;
    char* text = nullptr;
    // Columns count from 1 here and from 0 in the host: 2 is asked for as 1 and gives 101, while
    // column 1 below gives 100.
    EXPECT_EQ(serverSetFromBoundLong(conn_, 0, 0, &n, 2), 0);
    EXPECT_EQ(n, 101);
    EXPECT_EQ(serverSetFromBoundInt(conn_, 0, 0, &s, 0, 1), 0);
    EXPECT_EQ(s, 100);
    EXPECT_EQ(serverSetFromBoundChar(conn_, 0, 0, &c, 1), 0);
    EXPECT_EQ(c, 'c');
    EXPECT_EQ(serverSetFromBoundString(conn_, nullptr, 0, 0, &text, 3), 0);
    EXPECT_STREQ(text, "col2");
    serverFreeString(text);
    EXPECT_EQ(serverRetrieveText(conn_, 1, &text), 0);
    EXPECT_STREQ(text, "col0");
    serverFreeString(text);
  }
  // OpenRecordSet allows two rows; the third fetch ends the loop.
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(serverCommandEnd(conn_), 0);
}

TEST_F(Access, TransactionsAndTheHostsDaoCommand) {
  ASSERT_EQ(serverInitServers(conn_, 0), 0);
  EXPECT_EQ(serverBeginTransaction(conn_), 0);
  EXPECT_EQ(serverCommit(conn_), 0);
  // From here Truth answers 0; the rollback still reaches the host and is logged, but comes back
  // as 2.
  host_.fail = true;
  EXPECT_EQ(serverRollback(conn_), 2);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"create", "begin", "commit", "rollback"}));
  EXPECT_EQ(Access8ExecDAOCommand(conn_, 7, 42), 7042);
  // A null connection answers 0 instead of 7042.
  EXPECT_EQ(Access8ExecDAOCommand(nullptr, 7, 42), 0);
}

}  // namespace
