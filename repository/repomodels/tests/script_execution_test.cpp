// Executing an update script on the recording connection: the order of the
// calls of a run, a failing record, a refused commit, the library script of
// fast library creates, the progress messages, the mixin's id batches, and
// the list save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/recording_connection.h"
#include "repository/repocore/object_list.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/subject_area.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repocore/tests/server_operation_scope.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace {

using pm::dbtest::RecordingConnection;
using repocore_test::ServerTypeOfKind;
using update_test::Obj;

// A record that calls one procedure of its own ("rec_<n>") and answers its
// code, or fails without a call.
class CallRecord : public CQNUpdate {
 public:
  CallRecord(CQNObject* object, int n, TVRUPDATE op = kTvrUpdateOther)
      : CQNUpdate(object), n_(n), op_(op) {}
  // A set fail code is returned before any server call, so a failing record leaves no trace in the
  // recording. That is why the expected steps below stop at rec_2 when record 3 fails.
  TVRRC ServerExecute() override {
    if (fail != 0) return fail;
    const std::string name = "rec_" + std::to_string(n_);
    return CQNObject::ServerCall(name.c_str(), nullptr, 0);
  }
  // The operation comes from the constructor, so a test can pass kTvrUpdateCreate and have the
  // script treat the record's object as one it creates.
  TVRUPDATE GetOperation() override { return op_; }
  TVRRC fail = 0;

 private:
  int n_;
  TVRUPDATE op_;
};

// A record whose operation is not offered: it throws as the layer does.
class ThrowingRecord : public CQNUpdate {
 public:
  using CQNUpdate::CQNUpdate;
  // The value thrown is a plain int. The run has to turn it into a return code, which the failure
  // test below expects to be 2, with an event logged.
  TVRRC ServerExecute() override { throw 666; }
  TVRUPDATE GetOperation() override { return kTvrUpdateOther; }
};

// Opens the repository's state flags to the tests, so that fast library creates can be switched on
// without a stored setting.
class FastRepository : public repocore_test::TestRepository {
 public:
  void SetFast(bool on) {
    if (on) {
      m_nStateFlags |= kRepFastLibraryCreates;
    } else {
      // The complement is computed as an int, so it is narrowed back to WORD before it masks the
      // flags; the other bits keep their values.
      m_nStateFlags &= static_cast<WORD>(~kRepFastLibraryCreates);
    }
  }
};

// The status hook is a plain function pointer with no room for a test object, so the texts go to
// one list shared by the whole process. SetUp empties it before each test.
std::vector<std::string>& StatusTexts() {
  static std::vector<std::string> texts;
  return texts;
}
// A null text is kept as an empty string, so readers of the list must test for empty before they
// look at the first character.
void RecordStatus(const char* text) { StatusTexts().emplace_back(text != nullptr ? text : ""); }

class ExecutionTest : public update_test::UpdateTest {
 protected:
  // The recorder is attached before Init, so the connection is set up against the recording.
  // Whatever this setup records is cleared in the last step, and a test sees just the calls it
  // causes.
  void SetUp() override {
    UpdateTest::SetUp();
    StatusTexts().clear();
    CQNObject::m_DisplayStatus = &RecordStatus;
    proc = std::make_unique<CQNServerProc>(ServerTypeOfKind(kDbmsSqlServer));
    proc->SetRecorder(&rec);
    ASSERT_EQ(proc->Init(&ServerMessageHandler, &ServerErrorHandler), kTvrOk);
    CQNObject::m_CurrentServer = proc.get();
    repository = new FastRepository();
    repository->SetSessionId(42);
    CQNObject::SetCurrentRepository(repository);
    rec.calls.clear();
  }
  // The static pointers are cleared before the repository is dropped, so none of them refers to it
  // afterwards. The connection object goes later, with the fixture's members.
  void TearDown() override {
    CQNObject::m_DisplayStatus = nullptr;
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::SetCurrentRepository(nullptr);
    repository->Drop();
    UpdateTest::TearDown();
  }
  // The procedures called and the transaction steps, in order.
  std::vector<std::string> Steps() const {
    std::vector<std::string> out;
    for (const std::string& c : rec.calls) {
      // "CallInit:" is nine characters long, so "CallInit:rec_1" yields "rec_1". Parameters and
      // executes are left out, which keeps the expected lists down to procedures and transaction
      // steps.
      if (c.rfind("CallInit:", 0) == 0) out.push_back(c.substr(9));
      if (c == "BeginTransaction" || c == "Commit" || c == "Rollback") out.push_back(c);
    }
    return out;
  }
  // Appends a record to the fixture's script, where it runs in insertion order. The returned
  // pointer is for changing the record before the run, such as cancelling it; the tests don't
  // delete it.
  CallRecord* Add(CQNObject* o, int n, TVRUPDATE op = kTvrUpdateOther) {
    auto* r = new CallRecord(o, n, op);
    script.Insert(r);
    return r;
  }

  RecordingConnection rec;
  std::unique_ptr<CQNServerProc> proc;
  FastRepository* repository = nullptr;
};

TEST_F(ExecutionTest, ARunAnnouncesIncrementsExecutesInOrderCommitsAndClears) {
  Obj unit("Unit", 1, 60, nullptr, 5);
  Obj image("Unit", 1, 60, nullptr, 5);
  Obj a("A", 1, 62, &unit, 11);
  Obj b("B", 1, 62, &unit, 12);
  Obj c("C", 1, 62, &unit, 0);
  script.SetPreImage(&unit);
  script.SetPostImage(&image);
  Add(&a, 1);
  Add(&b, 2);
  Add(&a, 3);
  // The object has id 0 and this record is its create. The create decides how it is counted in the
  // parameters of the first call.
  Add(&c, 4, kTvrUpdateCreate);
  Add(&c, 5);
  EXPECT_EQ(script.ServerExecute(), 0);
  const std::vector<std::string> expected = {
      "qn_InitCachedId", "qn_Script_Start", "BeginTransaction", "qn_PU_IncrementVersion",
      // the first object the run changes: the
      // unit keeps no versions (answer 0)
      "qn_PU_KeepObject", "rec_1", "rec_2", "rec_3", "rec_4", "rec_5", "Commit", "qn_Script_Close",
      "qn_ClearCachedId"};
  EXPECT_EQ(Steps(), expected);
  // The session and the two changed objects outside the created one.
  const std::vector<std::string> init = rec.Starting("SetParam:");
  ASSERT_GE(init.size(), 2u);
  EXPECT_EQ(init[0], "SetParam:0,0x1,4,42");
  // Records 1 and 3 both change a, which counts once, and record 2 changes b: that gives 2. Object
  // c has records too, but it is created in this run and stays out of the count.
  EXPECT_EQ(init[1], "SetParam:1,0x1,4,2");
  // The count is per record and not per object, so the two records of a and the two of c all add
  // to it.
  EXPECT_EQ(script.GetExecuteCount(), 5u);
  EXPECT_EQ(script.GetCurrentPos(), nullptr);
  EXPECT_FALSE(CMessage::InScriptExecution());
}

// With both records cancelled by the user the run must not even open: the whole recording is
// checked, so an id cache call, a script start or a transaction would fail the test as well.
TEST_F(ExecutionTest, AnAllCancelledScriptCallsNothing) {
  Obj a("A", 1, 62, nullptr, 11);
  Add(&a, 1)->SetStatusBits(kUpdUserCancel);
  Add(&a, 2)->SetStatusBits(kUpdUserCancel);
  EXPECT_EQ(script.ServerExecute(), 0);
  EXPECT_TRUE(rec.calls.empty());
}

// Each case builds its own script without a script object or a pre-image, so the expected steps
// hold no qn_PU_IncrementVersion or qn_PU_KeepObject. In all three the rollback comes before the
// script is closed and the cached ids are cleared.
TEST_F(ExecutionTest, AFailingRecordOrRefusedCommitRollsBackClosesAndClears) {
  struct Case {
    const char* what;
    int failAt;  // record failing with its own code (0: none)
    bool refuseCommit;
    bool throws;
    TVRRC expected;
    std::vector<std::string> steps;
  };
  const std::vector<Case> cases = {
      {"third record fails",
       3,
       false,
       false,
       47,
       {"qn_InitCachedId", "qn_Script_Start", "BeginTransaction", "rec_1", "rec_2", "Rollback",
        "qn_Script_Close", "qn_ClearCachedId"}},
      {"commit refused",
       0,
       true,
       false,
       69,
       {"qn_InitCachedId", "qn_Script_Start", "BeginTransaction", "rec_1", "rec_2", "rec_3",
        "rec_4", "Commit", "Rollback", "qn_Script_Close", "qn_ClearCachedId"}},
      {"an operation that is not offered",
       0,
       false,
       true,
       2,
       {"qn_InitCachedId", "qn_Script_Start", "BeginTransaction", "rec_1", "rec_2", "rec_3",
        "rec_4", "Rollback", "qn_Script_Close", "qn_ClearCachedId"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // The recording is replaced in place because the connection holds its address. This also
    // removes the scripted answers, so a refused commit doesn't leak into the next case.
    rec = RecordingConnection();
    CQNUpdateScript run(nullptr);
    Obj a("A", 1, 62, nullptr, 11);
    for (int i = 1; i <= 4; ++i) {
      auto* r = new CallRecord(&a, i);
      // Record 3 answers 47 without calling the server, and the run must return that same code;
      // record 4 is then not reached.
      if (i == k.failAt) r->fail = 47;
      run.Insert(r);
    }
    // The throwing record is inserted after the four others, so rec_1 to rec_4 are in the steps
    // before the rollback.
    if (k.throws) run.Insert(new ThrowingRecord(&a));
    // The answer 1 makes the commit fail. The run then still has to roll back, so both Commit and
    // Rollback appear, in that order.
    if (k.refuseCommit) rec.answers["Commit"] = {1};
    const int logged = CMessage::EventCount();
    EXPECT_EQ(run.ServerExecute(), k.expected);
    std::vector<std::string> steps;
    for (const std::string& c : rec.calls) {
      if (c.rfind("CallInit:", 0) == 0) steps.push_back(c.substr(9));
      if (c == "BeginTransaction" || c == "Commit" || c == "Rollback") steps.push_back(c);
    }
    EXPECT_EQ(steps, k.steps);
    // A failed run must leave no state behind: a current update, the script execution mark or an
    // open transaction would carry over into the next save on this connection.
    EXPECT_EQ(CQNObject::m_pCurrentUpdate, nullptr);
    EXPECT_FALSE(CMessage::InScriptExecution());
    EXPECT_EQ(proc->isTransaction(), 0);
    if (k.throws) {
      EXPECT_GT(CMessage::EventCount(), logged);
    }
  }
}

// Once the commit is through, the data is stored, so a failing close must neither change the
// result nor cause a rollback. The versions still have to reach the objects in memory.
TEST_F(ExecutionTest, AFailingCloseAfterTheCommitStillSucceedsAndSetsTheVersions) {
  Obj unit("Unit", 1, 60, nullptr, 5);
  Obj a("A", 1, 62, &unit, 11);
  CQNUpdateScript run(&unit);
  run.SetPreImage(&unit);
  run.Insert(new CallRecord(&a, 1));
  // The close is the sixth call: init, start, increment, keep, rec_1, close.
  rec.answers["CallExecute"] = {0, 0, 0, 0, 0, 1};
  rec.outputs[1] = RecordingConnection::Number(9, 4);
  EXPECT_EQ(run.ServerExecute(), 0);
  EXPECT_EQ(rec.Count("Rollback"), 0);
  // The changed object and its unit must agree on the version after the run; the check compares
  // the two and doesn't ask for a particular number.
  EXPECT_EQ(a.GetVersion(), unit.GetVersion());
}

// With the flag on and a library as the script's object, the run starts and ends through the tvr4
// procedures in place of qn_Script_Start and qn_Script_Close. Both endings are run.
TEST_F(ExecutionTest, ALibraryScriptOfFastLibraryCreatesUsesTheLegacyProcedures) {
  repository->SetFast(true);
  Obj library("Lib", 1, 40, nullptr, 8);
  Obj a("A", 1, 62, &library, 11);
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "rolled back" : "committed");
    rec = RecordingConnection();
    // The start procedure hands back 77 through its first parameter. The script keeps it as its
    // legacy id and must pass it on to the closing procedure.
    rec.outputs[0] = RecordingConnection::Number(77, 4);
    CQNUpdateScript run(&library);
    auto* r = new CallRecord(&a, 1);
    // The record fails before its call, so rec_1 is missing from the expected names, and so is the
    // version read that follows a commit.
    if (fails) r->fail = 19;
    run.Insert(r);
    run.ServerExecute();
    const std::vector<std::string> calls = rec.Starting("CallInit:");
    std::vector<std::string> names;
    for (const std::string& c : calls) names.push_back(c.substr(9));
    const std::string close = fails ? "tvr4_rollback_script" : "tvr4_commit_script";
    std::vector<std::string> expected = {"qn_InitCachedId", "tvr4_start_script"};
    if (!fails) expected.push_back("rec_1");
    expected.push_back(close);
    if (!fails) expected.push_back("qn_Object_GetVersion");
    expected.push_back("qn_ClearCachedId");
    EXPECT_EQ(names, expected);
    EXPECT_EQ(run.GetLegacyScriptId(), 77);
    // The close gets (0, script object, script id).
    bool sawId = false;
    for (const std::string& c : rec.calls) sawId = sawId || c == "SetParam:2,0x1,4,77";
    EXPECT_TRUE(sawId);
  }
}

// The record count is what matters here: 32 records on a single object are enough to make the run
// send percentages to the status hook.
TEST_F(ExecutionTest, ThirtyTwoRecordsReportTheirProgress) {
  Obj a("A", 1, 62, nullptr, 11);
  for (int i = 0; i < 32; ++i) Add(&a, i);
  ASSERT_EQ(script.ServerExecute(), 0);
  std::vector<std::string> progress;
  for (const std::string& t : StatusTexts())
    if (!t.empty() && t[0] == '%') progress.push_back(t);
  // The whole list is compared, so an additional message or another order fails. The second pair
  // starts over at %0.
  EXPECT_EQ(progress, (std::vector<std::string>{"%50", "%100", "%0", "%100"}));
}

// Objects without an id get theirs before the script runs, through as few requests as the batch
// size allows. A small server double stands in for the id procedure and notes the size of each
// request.
TEST_F(ExecutionTest, CreatedObjectsTakeTheirIdsInBatchesOf1024) {
  struct Call {
    std::vector<int> kinds;
    LONG count;
  };
  // Hands out consecutive ids from `next` and notes each request.
  struct IdServer : pm::repocore::BuiltServerOperations {
    std::vector<Call> calls;
    LONG next = 1000;
    TVRRC call(const char* procedure, int*,
               std::vector<pm::repocore::ServerCallParam>& params) override {
      // Other procedures are answered with 0 and leave their parameters alone, so just the id
      // requests are counted.
      if (std::string(procedure) != "qn_Object_GetId" || params.size() != 2) return 0;
      Call c;
      for (const auto& p : params) c.kinds.push_back(p.kind);
      // Parameter 0 points to the number of ids wanted and parameter 1 to the caller's array,
      // which must have room for that many entries.
      c.count = *static_cast<LONG*>(params[0].address);
      auto* ids = static_cast<LONG*>(params[1].address);
      for (LONG i = 0; i < c.count; ++i) ids[i] = next++;
      calls.push_back(c);
      return 0;
    }
  } server;
  repocore_test::ServerOperationScope serving(server);
  std::vector<Call>& calls = server.calls;
  LONG& next = server.next;
  struct Case {
    int creates;
    std::vector<LONG> batches;
  };
  // 1024 creates make one full batch and no empty one after it; 1025 spill a single id into a
  // second request.
  for (const Case& k : std::vector<Case>{{0, {}}, {1024, {1024}}, {1025, {1024, 1}}}) {
    SCOPED_TRACE(k.creates);
    calls.clear();
    next = 1000;
    CQNUpdateScript run(nullptr);
    std::vector<std::unique_ptr<Obj>> objects;
    Obj other("Other", 1, 62, nullptr, 3);
    // This record is no create and its object already has id 3, so it must not add to the
    // requests. It also keeps the script from being empty in the case of 0 creates.
    run.Insert(new CallRecord(&other, 0));
    for (int i = 0; i < k.creates; ++i) {
      objects.push_back(std::make_unique<Obj>("C", 1, 62, nullptr, 0));
      factory.CreateDoCreate(objects.back().get(), &run);
    }
    CQNPluginUpdateScript_Mixin mixin(&run);
    // Constructing the mixin is enough to register it with the script; no separate call is made.
    EXPECT_EQ(run.GetQNClientUpdateScript(), &mixin);
    ASSERT_EQ(mixin.PreServerExecute(), 0);
    std::vector<LONG> batches;
    for (const Call& c : calls) {
      batches.push_back(c.count);
      // The kinds are ints, and the second constant is too large for one, so a braced list accepts
      // it only with the cast.
      EXPECT_EQ(c.kinds, (std::vector<int>{0x1001, static_cast<int>(0xFFFFA001u)}));
    }
    EXPECT_EQ(batches, k.batches);
    // The ids must run on across the batch boundary: with 1025 objects the last one, at index
    // 1024, gets 2024.
    for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(objects[i]->GetId(), 1000u + i) << i;
    // Objects that have their ids take none a second time.
    calls.clear();
    ASSERT_EQ(mixin.PreServerExecute(), 0);
    EXPECT_TRUE(calls.empty());
  }
}

// --- The list save ---

int g_listAnswer = 0;
// The callback is a plain function pointer without a capture, so its answer and its call count
// live in globals that the test sets before use.
int g_listCalls = 0;
TVRURC ListCallback(DWORD, void*, void*, void*, void*, void*, const char*, int, WORD, int, int,
                    void (*)(void*, void*, void*, void*, void*), void*) {
  ++g_listCalls;
  return g_listAnswer;
}

TEST_F(ExecutionTest, AListSaveIsReviewedAndThenExecuted) {
  // The stored list and the list as the client changed it (renamed).
  auto run = [&](QNUpdateCallbackProc callback) {
    rec = RecordingConnection();
    // Both lists carry id 20, so they count as the same list, and the different name is the change
    // to be saved.
    auto* stored = new CQNList("Thing", "Target", nullptr);
    stored->SetId(20);
    auto* list = new CQNList("Thing", "Renamed", nullptr);
    list->SetId(20);
    const TVRRC rc = list->Update(nullptr, stored->GetHandle(), callback, 0, 0, 0, 0, 0);
    list->Drop();
    stored->Drop();
    return rc;
  };
  g_listAnswer = 1;
  g_listCalls = 0;
  // The callback's 1 comes back as the result of Update, and nothing is sent to the server.
  EXPECT_EQ(run(&ListCallback), 1);
  EXPECT_EQ(g_listCalls, 1);
  EXPECT_TRUE(rec.calls.empty());
  g_listAnswer = 0;
  EXPECT_EQ(run(&ListCallback), 0);
  // The call count goes on from the first run, while the recording starts fresh in each run, so
  // the commit count belongs to this run alone.
  EXPECT_EQ(g_listCalls, 2);
  EXPECT_EQ(rec.Count("Commit"), 1);
  // Without a callback the script runs at once.
  EXPECT_EQ(run(nullptr), 0);
  EXPECT_EQ(rec.Count("Commit"), 1);
}

}  // namespace
