// The stored-procedure gate on recording connections of the four servers
// the tests cannot run: call names, transactions, array rows, outputs,
// trace and timing texts, failures; the batch runner's drop errors; the
// message and error handlers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/recording_connection.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

using pm::dbtest::RecordedCell;
using pm::dbtest::RecordedMessage;
using pm::dbtest::RecordingConnection;

// Bits 15 and up set, marking an argument as an output; the low bits are or-ed in for the type.
// With 0x1 for a number it gives 0xFFFF8001, the flags value the result-table test writes out in
// full; with 0x2 for text, 0xFFFF8002.
constexpr int kOut = static_cast<int>(0xFFFF8000u);

// A repository whose state flags and timing switch the tests set.
class FlagRepository : public TestRepository {
 public:
  // Switches one bit and leaves the other state flags as they are. The complement is computed as
  // an int, so it is cast back to the width of the flags.
  void SetTrace(bool on) {
    if (on) {
      m_nStateFlags |= kRepFastLibraryCreates;
    } else {
      m_nStateFlags &= static_cast<WORD>(~kRepFastLibraryCreates);
    }
  }
  void SetTimingOn() { m_bTiming = 1; }
};
// Lets a unique_ptr hold a repository that is given up through Drop() instead of delete.
struct DropFlagRepository {
  void operator()(FlagRepository* r) const { r->Drop(); }
};

// Copies the texts out, so a test can go on comparing them after the event log has been cleared.
// Empty slots are passed over.
std::vector<std::string> Logged() {
  std::vector<std::string> out;
  for (CMessage* m : CMessage::m_EventLog)
    if (m != nullptr) out.push_back(m->GetMessageText());
  return out;
}

// The status hook is a plain function pointer and cannot reach the fixture, so the texts sit in a
// static. It lives through all tests, which is why SetUp empties it.
std::vector<std::string>& StatusTexts() {
  static std::vector<std::string> texts;
  return texts;
}
// A null text is stored as an empty string, since a std::string must not be built from a null
// pointer.
void RecordStatus(const char* text) { StatusTexts().emplace_back(text != nullptr ? text : ""); }

class GateTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    StatusTexts().clear();
    CQNObject::m_DisplayStatus = &RecordStatus;
  }
  // The global pointers are cleared before the objects behind them go, so nothing run during
  // destruction finds a dead connection or repository through them.
  void TearDown() override {
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::SetCurrentRepository(nullptr);
    repository_.reset();
    proc_.reset();
    RepoCoreTest::TearDown();
  }
  // A connection of the DBMS kind whose steps the recorder answers.
  void Use(int dbms) {
    // The helper returns void because ASSERT_ needs that. A failed ASSERT_ leaves this helper but
    // not the test that called it.
    proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(dbms));
    ASSERT_EQ(proc_->GetDbmsType(), dbms);
    // The recorder goes in before Init, so that Init already runs against it and needs no server.
    proc_->SetRecorder(&rec_);
    ASSERT_EQ(proc_->Init(&ServerMessageHandler, &ServerErrorHandler), kTvrOk);
    // Drops the steps Init recorded. Tests that look at the first step or expect an empty list
    // depend on this.
    rec_.calls.clear();
    CQNObject::m_CurrentServer = proc_.get();
  }
  // Made at the first request and then reused, so tests that never ask for it run without a
  // current repository of this kind.
  FlagRepository* Repository() {
    if (!repository_) {
      repository_.reset(new FlagRepository());
      CQNObject::SetCurrentRepository(repository_.get());
    }
    return repository_.get();
  }

  // Declared before proc_, which keeps a plain pointer to it: members are destroyed in reverse
  // order, so the recorder outlives the connection.
  RecordingConnection rec_;
  std::unique_ptr<CQNServerProc> proc_;
  std::unique_ptr<FlagRepository, DropFlagRepository> repository_;
};

// The server hands back a single number, 500, for an array of three. The gate counts up from it by
// the row count: 500, 501, 502.
TEST_F(GateTest, AnArrayOutputIsFilledFromItsFirstValueUnlessOracleFillsIt) {
  struct Case {
    int dbms;
    const char* procedure;
    std::vector<LONG> expected;
  } cases[] = {
      {kDbmsSqlServer, "qn_Object_GetId", {500, 501, 502}},
      {kDbmsSybase, "qn_Object_GetId", {500, 501, 502}},
      {kDbmsInformix, "qn_Object_GetId", {500, 501, 502}},
  };
  for (const Case& c : cases) {
    // Assigning keeps the recorder at the same address, so the pointer held by the previous
    // round's connection stays valid until Use replaces it.
    rec_ = RecordingConnection();
    Use(c.dbms);
    rec_.outputs[c.dbms == kDbmsInformix ? 1 : 0] = RecordingConnection::Number(500, 4);
    // Informix answers outputs as a row of a result table, so the same 500 is also offered there,
    // as the text of a number cell.
    if (c.dbms == kDbmsInformix) rec_.tableRow = {{RTM_COL_LONG, std::string("500")}};
    LONG rows = 3;
    LONG ids[3] = {0, 0, 0};
    EXPECT_EQ(CQNObject::ServerCall(c.procedure, nullptr, 2, 0x1001, &rows, 4,
                                    static_cast<int>(0xFFFFA001u), ids, 4),
              0)
        << c.dbms;
    EXPECT_EQ(std::vector<LONG>(ids, ids + 3), c.expected) << c.dbms;
  }
}

TEST_F(GateTest, OracleInArrayModeLeavesTheArrayToTheServer) {
  Use(kDbmsOracle);
  // The array-mode probe (command 15) finds no row: the client uses arrays.
  const char* procedure = nullptr;
  const AppServerInfo* type = proc_->GetDbmsSql();
  // The list is read in pairs and ends at a null first entry. The second entry of a pair is the
  // procedure name; pairs where it is null or empty are passed over.
  for (const char* const* p = type->PackageNames; p != nullptr && p[0] != nullptr; p += 2) {
    if (p[1] != nullptr && *p[1] != '\0') {
      procedure = p[1];
      break;
    }
  }
  if (procedure == nullptr) GTEST_SKIP() << "the Oracle type names no packaged procedure";
  const std::string package = proc_->PackageName(procedure);
  ASSERT_FALSE(package.empty());
  // Three numbers of 4 bytes in a row, matching the 12 bytes announced for the array below. They
  // are not consecutive on purpose: filling up from the first value would give 500, 501, 502 and
  // fail the comparison.
  rec_.outputs[0] = RecordingConnection::Number(500, 4) + RecordingConnection::Number(7, 4) +
                    RecordingConnection::Number(9, 4);
  LONG rows = 3;
  LONG ids[3] = {0, 0, 0};
  EXPECT_EQ(CQNObject::ServerCall(procedure, nullptr, 2, 0x1001, &rows, 4,
                                  static_cast<int>(0xFFFFA001u), ids, 12),
            0);
  EXPECT_EQ(std::vector<LONG>(ids, ids + 3), (std::vector<LONG>{500, 7, 9}));
  // The package text stands directly before the procedure name, so whatever separates the two must
  // already be part of what PackageName returns.
  EXPECT_EQ(rec_.Count("CallInit:" + package + procedure), 1);
  EXPECT_EQ(rec_.Starting("SetParam:0,0x1001,4,3").size(), 1u) << "array bits kept";
  EXPECT_EQ(rec_.Count("Commit"), 1) << "Oracle commits a call of its own";
}

TEST_F(GateTest, ANullLongIdGoesAsNullAndWithoutArraysTheArrayBitsGo) {
  Use(kDbmsSqlServer);
  // An id of 21 zero bytes counts as null and gains the bit 0x200, so 0x40 is sent as 0x240. One
  // byte other than zero, as in the second buffer, is enough to keep the flags at 0x40.
  BYTE zero[21] = {};
  BYTE some[21] = {};
  some[3] = 7;
  LONG rows = 2;
  EXPECT_EQ(
      CQNObject::ServerCall("p", nullptr, 3, 0x40, zero, 21, 0x40, some, 21, 0x1001, &rows, 4), 0);
  EXPECT_EQ(rec_.Starting("SetParam:0,0x240,21").size(), 1u);
  EXPECT_EQ(rec_.Starting("SetParam:1,0x40,21").size(), 1u);
  // The count went in as 0x1001 and arrives as 0x1, its value 2 unchanged. On Oracle in array mode
  // the 0x1000 bit stays.
  EXPECT_EQ(rec_.Starting("SetParam:2,0x1,4,2").size(), 1u);
}

TEST_F(GateTest, InformixShortensTheNameAndWrapsTheCallInItsOwnTransaction) {
  Use(kDbmsInformix);
  LONG a = 1, b = 2, c = 3;
  EXPECT_EQ(CQNObject::ServerCall("qn_ProfileAssignment_Update", nullptr, 3, 0x1, &a, 4, 0x1, &b, 4,
                                  0x1, &c, 4),
            0);
  const std::vector<std::string> steps = {rec_.calls.begin(), rec_.calls.end()};
  // Fatal, because the lines below index the first two steps and the last one.
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps[0], "BeginTransaction");
  // The name has 27 characters and is cut to 18: the first seven, "qn_Prof", joined to the last
  // eleven, "ment_Update".
  EXPECT_EQ(steps[1], "CallInit:qn_Profment_Update");
  EXPECT_EQ(steps.back(), "Commit");
  // A name of 18 characters or fewer stays.
  rec_.calls.clear();
  EXPECT_EQ(CQNObject::ServerCall("qn_Object_Delete", nullptr, 0), 0);
  EXPECT_EQ(rec_.Count("CallInit:qn_Object_Delete"), 1);
  // Inside the caller's transaction nothing is begun or committed here.
  rec_.calls.clear();
  // Set by hand instead of through BeginTransaction, so the recorder holds no step that the counts
  // below could mistake for one of the gate's.
  proc_->m_bInTransaction = 1;
  EXPECT_EQ(CQNObject::ServerCall("qn_Object_Delete", nullptr, 0), 0);
  EXPECT_EQ(rec_.Count("BeginTransaction"), 0);
  EXPECT_EQ(rec_.Count("Commit"), 0);
  proc_->m_bInTransaction = 0;
}

TEST_F(GateTest, InformixOutputsComeFromTheResultTableAndANullCellZeroesTheBuffer) {
  Use(kDbmsInformix);
  // One cell for each output, in argument order. The cells carry text, and the gate converts it to
  // the type and size of the buffer: "-3" becomes a two-byte number.
  rec_.tableRow = {{RTM_COL_STRING, std::nullopt},
                   {RTM_COL_STRING, std::string("text")},
                   {RTM_COL_LONG, std::string("-3")}};
  char cleared[8];
  // Filled with 'x' first, so that zeroes found afterwards must have been written by the call.
  std::memset(cleared, 'x', sizeof cleared);
  char text[16] = {};
  SHORT number = 0;
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 3, kOut | 0x2, cleared, 8, kOut | 0x2, text, 16,
                                  kOut | 0x1, &number, 2),
            0);
  // Compares all eight bytes by length; a C string comparison would stop at the first zero and
  // miss leftovers behind it.
  EXPECT_EQ(std::string(cleared, 8), std::string(8, '\0'));
  EXPECT_STREQ(text, "text");
  EXPECT_EQ(number, -3);
}

TEST_F(GateTest, EveryCallEndsWithoutAQueryConnection) {
  Use(kDbmsSqlServer);
  // The query connection is a local of this test, so the global pointer to it has to be null again
  // by the time the test ends.
  CQNServerProc other(ServerTypeOfKind(kDbmsSqlServer));
  RecordingConnection second;
  other.SetRecorder(&second);
  CQNObject::m_QueryServer = &other;
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 0), 0);
  EXPECT_EQ(second.Count("CallInit:p"), 1) << "the query connection took the call";
  EXPECT_EQ(CQNObject::m_QueryServer, nullptr);
  CQNObject::m_QueryServer = &other;
  // The step's own code 69 does not reach the caller, who gets 19. The pointer must be cleared on
  // this path as well as after a success.
  second.answers["CallExecute"] = {69};
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 0), 19);
  EXPECT_EQ(CQNObject::m_QueryServer, nullptr);
  CQNObject::m_QueryServer = &other;
  // With 0 as the second argument this is the result-table form without a table, which has to
  // release the query connection too.
  EXPECT_EQ(CQNObject::ServerCall("p", 0), 0);
  EXPECT_EQ(CQNObject::m_QueryServer, nullptr);
}

// Oracle and Informix run the call in a transaction the gate ends itself, so a failure there must
// roll back. On SQL Server and Sybase the gate leaves transactions alone.
TEST_F(GateTest, AFailureAnswersProcedureFailedAndLogsOneMessageShowingNothing) {
  struct Case {
    int dbms;
    const char* step;
    bool rollsBack;
  } cases[] = {{kDbmsSqlServer, "CallInit", false},
               {kDbmsSqlServer, "CallExecute", false},
               {kDbmsOracle, "CallExecute", true},
               {kDbmsInformix, "RetrieveValue", true},
               {kDbmsSybase, "GetResults", false}};
  for (const Case& c : cases) {
    rec_ = RecordingConnection();
    Use(c.dbms);
    rec_.answers[c.step] = {69};
    // The log is static and would still hold the previous round's entry, which would spoil the
    // count of one.
    CMessage::ClearEventLog();
    LONG out = 0;
    EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 1, kOut | 0x1, &out, 4), 19) << c.step;
    ASSERT_EQ(Logged().size(), 1u) << c.step;
    EXPECT_EQ(Logged()[0], "Error executing stored procedure 'p'");
    EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 19u);
    EXPECT_EQ(rec_.Count("Rollback"), c.rollsBack ? 1 : 0) << c.dbms;
    EXPECT_EQ(rec_.Count("Commit"), 0);
  }
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(GateTest, APendingServerErrorFailsTheCall) {
  Use(kDbmsSqlServer);
  // No failing answer is planted for the step, just a message of severity 16. The error noted by
  // the handler is what turns the call into a failure.
  rec_.messages["CallExecute"] = {{"boom", 2812, 16}};
  ExpectBoxes(1);  // the handler shows the server's error
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 0), 19);
  EXPECT_NE(LastBoxText().find("boom"), std::string::npos);
}

TEST_F(GateTest, ProcedureNamesThatAreNoIdentifiersAreRefusedBeforeAnyCall) {
  Use(kDbmsSqlServer);
  // One dot is allowed, as in "dbo.qn_Object_Delete" below; two are not. Each name is tried in
  // both forms of the call, hence two log entries per name.
  for (const char* name : {"p; drop table x", "", "a.b.c", "p(1)", "x--"}) {
    CMessage::ClearEventLog();
    EXPECT_EQ(CQNObject::ServerCall(name, nullptr, 0), 19) << name;
    EXPECT_EQ(CQNObject::ServerCall(name, 0), 19) << name;
    EXPECT_EQ(Logged().size(), 2u) << name;
  }
  EXPECT_TRUE(rec_.calls.empty());
  EXPECT_EQ(CQNObject::ServerCall("dbo.qn_Object_Delete", nullptr, 0), 0);
  CQNObject::m_CurrentServer = nullptr;
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 0), 19) << "no connection";
}

// The trace writes a null pointer as NULL, numbers bare, text in quotes and other types as "?".
// The timing text has no quotes or parentheses and goes to the event log, while the trace goes to
// the status line.
TEST_F(GateTest, TheTraceAndTimingTextsShowTheArguments) {
  Use(kDbmsSqlServer);
  FlagRepository* repository = Repository();
  repository->SetTrace(true);
  LONG five = 5;
  char x[] = "x";
  BYTE block[4] = {1, 2, 3, 4};
  StatusTexts().clear();
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 4, 0x1, nullptr, 4, 0x1, &five, 4, 0x2, x, 1, 0x8,
                                  block, 4),
            0);
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"p(NULL, 5, \"x\", ?)"}));
  StatusTexts().clear();
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 0), 0);
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"p()"}));
  EXPECT_TRUE(Logged().empty()) << "the trace is not logged";
  // A trace text with "%" in it is taken literally.
  StatusTexts().clear();
  // If this text were used as a format string, %s and %n would reach for arguments nobody passed.
  char percent[] = "%s%n";
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 1, 0x2, percent, 4), 0);
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"p(\"%s%n\")"}));
  repository->SetTrace(false);
  repository->SetTimingOn();
  CMessage::ClearEventLog();
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 0), 0);
  EXPECT_EQ(CQNObject::ServerCall("q", nullptr, 2, 0x1, &five, 4, 0x2, x, 1), 0);
  const std::vector<std::string> logged = Logged();
  ASSERT_EQ(logged.size(), 2u);
  // rfind from position 0 tests for a prefix. The measured time follows it and differs from run to
  // run, so the rest is not compared.
  EXPECT_EQ(logged[0].rfind("p: ", 0), 0u) << logged[0];
  EXPECT_EQ(logged[1].rfind("q 5,x: ", 0), 0u) << logged[1];
}

// A result table of arguments in the flat form's columns.
HRTM ArgumentTable() {
  // Rows are filled and read by column position, so the order of the rtm_col_add calls matters: 3
  // is the text and 4 the number. The caller deletes the table.
  HRTM t = rtm_create("Arguments", 4, 5);
  rtm_col_add(t, RTM_COL_LONG, "Flags");
  rtm_col_add(t, RTM_COL_LONG, "Type");
  rtm_col_add(t, RTM_COL_LONG, "Is Return");
  rtm_col_add(t, RTM_COL_STRING, "Strings");
  rtm_col_add(t, RTM_COL_LONG, "Numbers");
  return t;
}
// A null flags pointer leaves the Flags cell null, and the gate then works the flags out from Type
// and Is Return. Flags that are given are used as they stand, as in the row with type 0.
void AddArgument(HRTM t, const LONG* flags, LONG type, LONG isReturn, const char* text,
                 LONG number) {
  const HRTMROW row = rtm_row_add(t);
  if (flags != nullptr) {
    rtm_row_set(t, row, 0, RtmValue::Number(*flags));
  } else {
    rtm_set_null(t, row, 0);
  }
  rtm_row_set(t, row, 1, RtmValue::Number(type));
  rtm_row_set(t, row, 2, RtmValue::Number(isReturn));
  rtm_row_set(t, row, 3, RtmValue::Text(text));
  rtm_row_set(t, row, 4, RtmValue::Number(number));
}

TEST_F(GateTest, TheResultTableFormWritesItsOutputsBackIntoTheRows) {
  Use(kDbmsSqlServer);
  EXPECT_EQ(CQNObject::ServerCall("p", 0), 0);
  EXPECT_EQ(rec_.Count("CallInit:p"), 1);
  EXPECT_TRUE(rec_.Starting("SetParam").empty()) << "no arguments";
  rec_.calls.clear();
  HRTM t = ArgumentTable();
  const LONG numberOut = static_cast<LONG>(0xFFFF8001u);
  AddArgument(t, nullptr, 1, 0, "", 41);
  AddArgument(t, nullptr, 2, 0, "in", 0);
  AddArgument(t, &numberOut, 0, 0, "", 0);
  AddArgument(t, nullptr, 2, 1, "old", 0);
  // Outputs are numbered among themselves, not by row: 0 belongs to the third row, 1 to the
  // fourth.
  rec_.outputs[0] = RecordingConnection::Number(77, 4);
  rec_.outputs[1] = "new text";
  EXPECT_EQ(CQNObject::ServerCall("p", t), 0);
  EXPECT_EQ(rec_.Starting("SetParam:0,0x1,4,41").size(), 1u);
  EXPECT_EQ(rec_.Starting("SetParam:1,0x2,2,in").size(), 1u);
  // rtm_row_val takes the column first and the row second. A number comes back in column 4, a text
  // in column 3.
  EXPECT_EQ(rtm_row_val(4, rtm_nth_row(t, 2)).AsLong(), 77);
  EXPECT_STREQ(rtm_row_val(3, rtm_nth_row(t, 3)).AsText(), "new text");
  EXPECT_STREQ(rtm_row_val(3, rtm_nth_row(t, 1)).AsText(), "in") << "inputs stay";
  // A row that is neither number nor text fails the call before it starts.
  rec_.calls.clear();
  // The four valid rows are still in the table, so this also shows that all rows are checked
  // before CallInit is reached.
  AddArgument(t, nullptr, 7, 0, "", 0);
  EXPECT_EQ(CQNObject::ServerCall("p", t), 19);
  EXPECT_TRUE(rec_.Starting("CallInit").empty());
  rtm_delete(t);
}

// --- The batch runner's drop errors ---

TEST_F(GateTest, DropErrorsAreSuppressedPerServerAndSomeStaySuppressed) {
  struct Case {
    int dbms;
    std::vector<LONG> keptAfter;
    std::vector<LONG> liftedAfter;
  } cases[] = {
      {kDbmsOracle, {1408, 1418, 2289}, {942, 1405, 1432, 1434, 4043, 4080, 1430}},
      {kDbmsInformix, {}, {-206, -634, -674, -328, -319, -316, -239, -302}},
      {kDbmsSqlServer, {1913, 15173, 15180, 2615, 1902, 3621, 3701, 3716}, {2714, 2007, 15029}},
      {kDbmsSybase, {1913, 3716}, {2714, 17302, 17753}},
  };
  for (const Case& c : cases) {
    // The connection has to be in place first, because the codes that SuppressDropError adds
    // depend on the current server's type.
    Use(c.dbms);
    // Both lists are static. Without clearing them, codes kept for one server would count as
    // suppressed for the next.
    CQNServerProc::m_SuppressArray.clear();
    CQNServerProc::m_SuppressArrayLeavingErrorCode.clear();
    CQNObject::SuppressDropError();
    for (LONG n : c.keptAfter) EXPECT_TRUE(CQNServerProc::IsSuppressed(n, 0)) << n;
    for (LONG n : c.liftedAfter) EXPECT_TRUE(CQNServerProc::IsSuppressed(n, 0)) << n;
    if (c.dbms == kDbmsOracle) {
      // 955 is asked for with 1 as the second argument, unlike the other codes, and it is lifted
      // again with the drop errors.
      EXPECT_TRUE(CQNServerProc::IsSuppressed(955, 1));
    }
    CQNObject::UnsuppressDropError();
    for (LONG n : c.keptAfter) EXPECT_TRUE(CQNServerProc::IsSuppressed(n, 0)) << c.dbms << " " << n;
    for (LONG n : c.liftedAfter)
      EXPECT_FALSE(CQNServerProc::IsSuppressed(n, 0)) << c.dbms << " " << n;
    EXPECT_FALSE(CQNServerProc::IsSuppressed(955, 1));
  }
}

TEST_F(GateTest, OracleBatchesUseAmpersandPlaceholders) {
  ScopedQueryFolder folder;
  Use(kDbmsOracle);
  // A line holding just "/" ends a command, so the file yields two. &1 is replaced by the first
  // argument, "t1", while %1 reaches the server unchanged.
  folder.Write("S.ORA", "CREATE TABLE &1 (a INTEGER)\n/\nINSERT INTO &1 VALUES (%1)\n/\n");
  // Emptied so that finding 1408 suppressed at the end proves this batch run put it there.
  CQNServerProc::m_SuppressArray.clear();
  EXPECT_EQ(CQNObject::ServerExecuteBatchFile("S", "t1"), 0);
  const std::vector<std::string> commands = rec_.Starting("ExecuteCommand:");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0], "ExecuteCommand:CREATE TABLE t1 (a INTEGER)\n");
  EXPECT_EQ(commands[1], "ExecuteCommand:INSERT INTO t1 VALUES (%1)\n") << "% is no placeholder";
  EXPECT_TRUE(CQNServerProc::IsSuppressed(1408, 0)) << "kept after the script";
  EXPECT_FALSE(CQNServerProc::IsSuppressed(942, 0));
}

TEST_F(GateTest, ATolerated955DoesNotStopTheOracleBatch) {
  ScopedQueryFolder folder;
  Use(kDbmsOracle);
  folder.Write("T.ORA", "CREATE TABLE a (x INTEGER)\n/\nCREATE TABLE b (x INTEGER)\n/\n");
  rec_.messages["ExecuteCommand"] = {{"ORA-00955: name is already used", 955, 16}};
  // The first command fails with 69 and the second succeeds. Since 955 is tolerated while a batch
  // runs, the result is 0 and both commands are sent.
  rec_.answers["ExecuteCommand"] = {69, 0};
  EXPECT_EQ(CQNObject::ServerExecuteBatchFile("T"), 0);
  EXPECT_EQ(rec_.Starting("ExecuteCommand:").size(), 2u);
  EXPECT_EQ(CQNServerProc::m_nLastServerError, 0);
  // Another error stops it with its code.
  rec_.calls.clear();
  rec_.messages["ExecuteCommand"] = {{"ORA-00942: table or view does not exist", 904, 16}};
  rec_.answers["ExecuteCommand"] = {69, 0};
  ExpectBoxes(1);
  // The batch runner passes on the step's own code 69, where ServerCall would answer 19.
  EXPECT_EQ(CQNObject::ServerExecuteBatchFile("T"), 69);
  EXPECT_EQ(rec_.Starting("ExecuteCommand:").size(), 1u);
}

// --- The handlers, one case table ---

TEST_F(GateTest, TheHandlersDecideWhatIsShownLoggedOrIgnored) {
  // Each message is text, number and severity. Pairs of cases mark the limits: in the message
  // handler severity 10 is just logged and 11 is also shown; in the error handler 1068 is ignored
  // at severity 4 and shown at 5.
  struct Case {
    int dbms;
    bool errorHandler;
    RecordedMessage message;
    bool shown;
    bool logged;
    std::string text;  // what the message says (shown or logged); "" none
    LONG lastError;
  } cases[] = {
      {kDbmsSqlServer, false, {"low", 50, 10}, false, true, "low", 0},
      {kDbmsSqlServer, false, {"high", 50, 11}, true, true, "high", 50},
      {kDbmsSqlServer, false, {"info", 0, 0}, false, false, "", 0},
      {kDbmsSqlServer, false, {"quiet", 5701, 16}, false, false, "", 0},
      {kDbmsSqlServer, false, {"%s%n", 60, 16}, true, true, "%s%n", 60},
      {kDbmsOracle,
       false,
       {"ORA-20100: own text\nORA-06512: at line 1", 20100, 0},
       true,
       true,
       "own text\n",
       20100},
      {kDbmsOracle, false, {"ORA-20100: whole rest", 20100, 0}, true, true, "whole rest", 20100},
      {kDbmsOracle,
       false,
       {"ORA-20100: Internal message: total progress: 40", 20100, 0},
       false,
       true,
       "40",
       0},
      {kDbmsSqlServer, true, {"ignored", 10007, 5}, false, false, "", 0},
      {kDbmsSqlServer, true, {"ignored", 20018, 5}, false, false, "", 0},
      {kDbmsSqlServer, true, {"ignored", 1068, 4}, false, false, "", 0},
      {kDbmsSqlServer, true, {"ignored", 0, 0}, false, false, "", 0},
      {kDbmsSqlServer, true, {"client", 1068, 5}, true, true, "client", 1068},
  };
  for (const Case& c : cases) {
    Use(c.dbms);
    CMessage::ClearEventLog();
    // A static as well, so an error from the previous round could otherwise carry over into this
    // one.
    CQNServerProc::m_nLastServerError = 0;
    // The box log keeps growing over the rounds, so a box counts for this case when the number has
    // risen since here.
    const std::size_t boxes = box->Calls().size();
    if (c.shown) ExpectBoxes(1);
    RecordedMessage m = c.message;
    m.toErrorHandler = c.errorHandler;
    rec_.messages["CallExecute"] = {m};
    CQNObject::ServerCall("p", nullptr, 0);
    const bool wasShown = box->Calls().size() > boxes;
    EXPECT_EQ(wasShown, c.shown) << c.message.text;
    if (wasShown && !c.text.empty()) {
      // Looks for the text inside the box rather than for equality, since the handler may put its
      // own wording around it.
      EXPECT_NE(LastBoxText().find(c.text), std::string::npos) << LastBoxText();
    }
    std::vector<std::string> logged = Logged();
    // A failed call adds its own 21475; the handler's entry comes first.
    if (!logged.empty() && logged.back() == "Error executing stored procedure 'p'")
      logged.pop_back();
    EXPECT_EQ(!logged.empty(), c.logged) << c.message.text;
    if (c.logged && !logged.empty()) {
      EXPECT_NE(logged[0].find(c.text), std::string::npos) << logged[0];
    }
    (void)c.lastError;
  }
}

TEST_F(GateTest, TheProgressTextOfAnOwnProcedureGoesToTheStatusOnly) {
  Use(kDbmsOracle);
  StatusTexts().clear();
  // The wording decides, not the number or the severity: other texts under 20100 are shown as
  // errors, but this prefix makes it progress, and what follows it, "40", is passed on.
  rec_.messages["CallExecute"] = {{"ORA-20100: Internal message: total progress: 40", 20100, 16}};
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 0), 0);
  EXPECT_EQ(StatusTexts(), (std::vector<std::string>{"40"}));
  EXPECT_TRUE(box->Calls().empty());
}

TEST_F(GateTest, TheOdbcClientsMessagesUseTheirStateAndTheTextAfterTheBracket) {
  Use(kDbmsInformix);
  // The server name opens the message text that is compared below.
  proc_->m_strServerName = "srv";
  CMessage::ClearEventLog();
  // Severity is 0 here and in the second message, so the ODBC state makes the difference: class 01
  // is a warning and the call succeeds, while 42000 is an error, shown in a box, and the call
  // answers 19.
  rec_.messages["CallExecute"] = {{"[Vendor][Driver]warning text", 33, 0, "01004"}};
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 0), 0) << "a warning clears the last error";
  ASSERT_FALSE(Logged().empty());
  EXPECT_EQ(Logged()[0], "srv error 33, ODBC State 01004:\n\nwarning text");
  EXPECT_EQ(CMessage::m_EventLog[0]->GetSeverity(), 0u);
  EXPECT_TRUE(box->Calls().empty());
  ExpectBoxes(1);
  rec_.messages["CallExecute"] = {{"[Vendor][Driver]bad", 34, 0, "42000"}};
  EXPECT_EQ(CQNObject::ServerCall("p", nullptr, 0), 19);
  EXPECT_EQ(LastBoxText(), "srv error 34, ODBC State 42000:\n\nbad");
}

}  // namespace
}  // namespace repocore_test
