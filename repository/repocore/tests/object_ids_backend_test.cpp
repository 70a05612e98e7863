// Object ids handed out by the server's procedures, on both real backends
// with the shipped scripts: every body that makes objects takes the next id
// of one numbering, ids reserved in a block or given explicitly are passed
// over, an id whose object was deleted is never handed out again, and two
// processes making objects at the same time never get the same id.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

// One argument of a call: 'i' a 4-byte and 'h' a 2-byte integer, 't' text,
// 'l' a long id of zeros; `out` for the 4-byte outputs, whose values the
// call answers (an output's number is also its input).
struct Arg {
  char kind;
  LONG number = 0;
  std::string text;
  bool out = false;
};
Arg I(LONG n) { return {'i', n, "", false}; }
Arg H(LONG n) { return {'h', n, "", false}; }
Arg InOut(LONG n) { return {'i', n, "", true}; }
Arg T(const std::string& t) { return {'t', 0, t, false}; }
Arg L() { return {'l', 0, "", false}; }
Arg Out() { return {'i', 0, "", true}; }

struct Answer {
  TVRRC rc = -1;
  std::vector<LONG> outs;
  // The first output, or -1 when the call failed.
  LONG Id() const { return rc == 0 && !outs.empty() ? outs[0] : -1; }
};

Answer Call(const char* procedure, const std::vector<Arg>& args) {
  std::vector<pm::repocore::ServerCallParam> params(args.size());
  std::vector<std::int32_t> numbers(args.size());
  std::vector<std::int16_t> shorts(args.size());
  std::vector<std::vector<char>> texts(args.size());
  std::vector<std::vector<BYTE>> ids(args.size(), std::vector<BYTE>(21, 0));
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Arg& a = args[i];
    const int out = a.out ? pm::repocore::kParamOutput : 0;
    if (a.kind == 'i') {
      numbers[i] = a.number;
      params[i] = {pm::repocore::kParamInteger | out, &numbers[i], 4};
    } else if (a.kind == 'h') {
      shorts[i] = static_cast<std::int16_t>(a.number);
      params[i] = {pm::repocore::kParamInteger, &shorts[i], 2};
    } else if (a.kind == 't') {
      texts[i].assign(a.text.begin(), a.text.end());
      texts[i].push_back('\0');
      params[i] = {0x2, texts[i].data(), static_cast<int>(a.text.size())};
    } else {
      params[i] = {0x40, ids[i].data(), 21};
    }
  }
  Answer answer;
  answer.rc = pm::repocore::GateCall(procedure, params);
  for (std::size_t i = 0; i < args.size(); ++i)
    if (args[i].out) answer.outs.push_back(numbers[i]);
  return answer;
}

constexpr LONG kDataModel = 0;
constexpr LONG kSubjectAreaClass = 38;
constexpr LONG kStoredDisplayClass = 39;
constexpr LONG kDrawingEntityClass = 100;

class ObjectIdsTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    folder_->CopyConnectFiles();
    folder_->CopyShipped({"QuillonLibrary.SQL"});
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetCurrentClassFactory(&factory_);
    for (const char* script :
         {"QuillonSchema", "QuillonMetaData", "QuillonStoredProc1", "QuillonStoredProc",
          "QuillonSecurity", "QuillonUnits", "QuillonReports", "QuillonLibrary"})
      ASSERT_EQ(CQNObject::ServerExecuteBatchFile(script), 0) << script;
    repo_ = new TestRepository("Rep");
    repo_->SetId(1);
    repo_->SetNoQueryConnection(true);
    CQNObject::SetCurrentRepository(repo_);
    // The login's user, which owns the database (profiles need it).
    ASSERT_EQ(Call("qn_User_New", {I(0), I(70), T("typed"), Out()}).rc, 0);
  }
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    if (repo_ != nullptr) repo_->Drop();
    CQNObject::ServerClearMasterInfo();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    folder_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  LONG Count(const std::string& from) { return QueryCount(from); }
  LONG NextIdRow() {
    const std::vector<std::string> rows =
        QueryRows(GetParam() == Backend::kSQLite
                      ? "SELECT CAST(NextId AS INTEGER) FROM qnNextId WHERE Kind = 'object'"
                      // PostgreSQL numbers from a sequence.
                      : "SELECT qnObjectIdsNext()");
    return rows.size() == 1 && rows[0] != "failed" ? std::stol(rows[0]) : -1;
  }
  bool Exists(LONG id) { return Count("qnObject WHERE ObjectId = " + std::to_string(id)) == 1; }

  // An object of the data model in the context of `context`.
  LONG NewObject(LONG context = 0) {
    return Call("qn_Object_New_i", {I(kDataModel), I(context), I(3), I(0), L(), Out()}).Id();
  }
  // An object with a name; `explicitId` 0 asks for the next id.
  LONG NamedObject(LONG explicitId) {
    return Call("qn_Object_New", {I(0), I(0), H(6), T("M"), I(0), L(), InOut(explicitId), Out()})
        .Id();
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> proc_;
  CQNClassFactory factory_;
  TestRepository* repo_ = nullptr;
};

// Id outputs that are also inputs (qn_Object_New's and qn_Library_New's)
// take the value given in; the helper above passes 0 for "the next one".
TEST_P(ObjectIdsTest, EveryMakerTakesTheNextIdOfOneNumberingPastBlocksAndExplicitIds) {
  struct Step {
    const char* what;
    std::function<LONG()> make;
    LONG expected;
    bool makesAnObject = true;
  };
  LONG area = 0;
  const std::vector<Step> steps = {
      {"an object of a model", [&] { return NewObject(); }, 1},
      {"a named object", [&] { return NamedObject(0); }, 2},
      {"a subject area and its stored display (two ids)",
       [&] {
         area = Call("qn_SA_New", {I(kDataModel), L(), L(), T("Area"), T("Display"),
                                   I(kSubjectAreaClass), I(kStoredDisplayClass), Out()})
                    .Id();
         return area;
       },
       3},
      {"the display's drawing object of an entity",
       [&] {
         if (Call("qn_SA_AddEntity", {I(kDataModel), I(area), I(1), L(), I(kDrawingEntityClass),
                                      I(kSubjectAreaClass), I(kStoredDisplayClass), I(0)})
                 .rc != 0)
           return -1L;
         const std::vector<std::string> rows =
             QueryRows("SELECT CAST(ObjectId AS INTEGER) FROM qnObject WHERE ClassId = " +
                       std::to_string(kDrawingEntityClass));
         return rows.size() == 1 && rows[0] != "failed" ? std::stol(rows[0]) : -1L;
       },
       5},
      {"a report definition",
       [&] {
         return Call("qn_ReportDef_New", {T("R"), L(), Out()}).Id();
       },
       6},
      {"a library",
       [&] {
         return Call("qn_Library_New", {T("Lib"), L(), Out()}).Id();
       },
       7},
      {"a profile",
       [&] {
         return Call("qn_Profile_New2", {T("P"), T("d"), L(), Out()}).Id();
       },
       8},
      {"a block of three reserved",
       [&] {
         return Call("qn_Object_GetId", {I(3), Out()}).Id();
       },
       9, false},
  };
  const std::vector<Step> later = {
      {"the object after the block", [&] { return NewObject(); }, 12},
      {"an explicit id above the others", [&] { return NamedObject(500); }, 500},
      {"the object after it", [&] { return NewObject(); }, 501},
      {"an explicit id below the top", [&] { return NamedObject(200); }, 200},
      {"the top goes on", [&] { return NewObject(); }, 502},
  };
  auto run = [&](const std::vector<Step>& list) {
    for (const Step& s : list) {
      SCOPED_TRACE(s.what);
      EXPECT_EQ(s.make(), s.expected);
      EXPECT_EQ(Exists(s.expected), s.makesAnObject);
    }
  };
  run(steps);
  EXPECT_EQ(
      Count("qnObject WHERE ObjectId = 4 AND ClassId = " + std::to_string(kStoredDisplayClass)), 1);
  // The same entity again, the last id reserved and not made: no second
  // drawing object, and no reserved id taken.
  EXPECT_EQ(Call("qn_SA_AddEntity", {I(kDataModel), I(area), I(1), L(), I(kDrawingEntityClass),
                                     I(kSubjectAreaClass), I(kStoredDisplayClass), I(0)})
                .rc,
            0);
  EXPECT_EQ(Count("qnObject WHERE ClassId = " + std::to_string(kDrawingEntityClass)), 1);
  EXPECT_FALSE(Exists(11));
  run(later);
  EXPECT_EQ(NewObject(), 503);
  // The numbering row is written by the block alone, not once per object.
  EXPECT_EQ(NextIdRow(), 12);
}

// Each body that deletes objects, its object at the top: the next object
// takes an id above the deleted one.
TEST_P(ObjectIdsTest, TheHighestIdDeletedIsNeverHandedOutAgain) {
  ASSERT_EQ(NewObject(), 1);
  struct Case {
    const char* what;
    std::function<LONG()> make;  // the object at the top
    std::function<TVRRC(LONG)> remove;
  };
  const std::vector<Case> cases = {
      {"an object", [&] { return NewObject(); },
       [](LONG id) {
         return Call("qn_Object_Delete", {I(1), I(id), I(1)}).rc;
       }},
      {"an object with its context: the highest of them",
       [&] {
         const LONG parent = NewObject();
         NewObject(parent);
         return NewObject(parent);
       },
       [](LONG top) {
         return Call("qn_Object_Delete", {I(1), I(top - 2), I(1)}).rc;
       }},
      {"a version purged",
       [&] {
         const LONG id = NewObject();
         return Run("UPDATE qnObject SET MasterId = 1 WHERE ObjectId = " + std::to_string(id)) ? id
                                                                                               : -1;
       },
       [](LONG id) {
         return Call("qn_Version_Purge", {I(1), I(id)}).rc;
       }},
      {"a report definition",
       [] {
         return Call("qn_ReportDef_New", {T("R"), L(), Out()}).Id();
       },
       [](LONG id) { return Call("qn_ReportDef_Delete", {I(id)}).rc; }},
      {"a profile",
       [] {
         return Call("qn_Profile_New2", {T("P1"), T("d"), L(), Out()}).Id();
       },
       [](LONG id) {
         return Call("qn_Profile_Delete", {I(id), T("P1")}).rc;
       }},
      {"a profile by id",
       [] {
         return Call("qn_Profile_New2", {T("P2"), T("d"), L(), Out()}).Id();
       },
       [](LONG id) { return Call("qn_Profile_Delete2", {I(id)}).rc; }},
      {"a subject area",
       [&] {
         const LONG id = NewObject();
         return Run("INSERT INTO qnSubjectArea (SubjectAreaId) VALUES (" + std::to_string(id) + ")")
                    ? id
                    : -1;
       },
       [](LONG id) {
         return Call("tvr_subject_area_delete", {I(0), I(id), I(0)}).rc;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LONG top = c.make();
    ASSERT_GT(top, 1);
    ASSERT_EQ(Count("qnObject WHERE ObjectId > " + std::to_string(top)), 0) << "at the top";
    ASSERT_EQ(c.remove(top), 0);
    ASSERT_FALSE(Exists(top)) << "deleted";
    EXPECT_EQ(NewObject(), top + 1);
    // And made by another body as well.
    EXPECT_EQ(NamedObject(0), top + 2);
  }
  // An object deleted below the top leaves the numbering as it was.
  const LONG before = NewObject();
  ASSERT_EQ(Call("qn_Object_Delete", {I(1), I(1), I(1)}).rc, 0);
  EXPECT_EQ(NewObject(), before + 1);
  // A refused delete writes nothing.
  ASSERT_EQ(NewObject(), before + 2);
  EXPECT_NE(Call("tvr_subject_area_delete", {I(0), I(before + 2), I(0)}).rc, 0);
  EXPECT_TRUE(Exists(before + 2));
  EXPECT_EQ(NewObject(), before + 3);
}

// Ids made and deleted inside one transaction, then rolled back: the
// numbering is as before the transaction; committed, the deleted top stays
// used.
TEST_P(ObjectIdsTest, ATransactionsIdsGoWithItsRollbackAndStayWithItsCommit) {
  ASSERT_EQ(NewObject(), 1);
  ASSERT_EQ(proc_->BeginTransaction(), 0);
  for (LONG expected = 2; expected <= 50; ++expected) ASSERT_EQ(NewObject(), expected);
  ASSERT_EQ(Call("qn_Object_Delete", {I(1), I(50), I(1)}).rc, 0);
  EXPECT_EQ(NewObject(), 51);
  ASSERT_EQ(proc_->Rollback(), 0);
  // PostgreSQL numbers from a sequence, which a rollback does not take
  // back (no transaction waits for another's numbers): the deleted top
  // stays used.
  const LONG next = GetParam() == Backend::kSQLite ? 2 : 51;
  EXPECT_EQ(NewObject(), next) << "nothing of the rolled-back work was kept";
  ASSERT_EQ(proc_->BeginTransaction(), 0);
  ASSERT_EQ(NewObject(), next + 1);
  ASSERT_EQ(Call("qn_Object_Delete", {I(1), I(next + 1), I(1)}).rc, 0);
  ASSERT_EQ(proc_->Commit(), 0);
  EXPECT_EQ(NewObject(), next + 2);
}

TEST_P(ObjectIdsTest, TwoProcessesMakingObjectsAtOnceGetDistinctIds) {
  constexpr int kEach = 1000;
  ASSERT_TRUE(Run("CREATE TABLE qnPeerIds (Id INTEGER)"));
  PeerProcess peer({std::to_string(pm::dbtest::DbmsKindOf(GetParam())), db_.dataSource, db_.user,
                    db_.password, GetParam() == Backend::kSQLite ? "main" : "public"});
  ASSERT_TRUE(peer.Started());
  // Its session is open first, so that the two sides race only as makers
  // and deleters of objects.
  ASSERT_GT(peer.Value("session"), 0);
  // Counted before the peer starts: its first objects may be made before
  // this side's next statement.
  const LONG before = Count("qnObject WHERE ClassId = 3");
  peer.Send("objects qnPeerIds " + std::to_string(kEach));
  LONG last = 0;
  for (int i = 0; i < kEach; ++i) {
    // Every third object deletes this side's one before it, which is at the
    // top or below the peer's.
    const LONG id = NewObject();
    ASSERT_GT(id, last) << "ids increase";
    if (i % 3 == 2) {
      ASSERT_EQ(Call("qn_Object_Delete", {I(1), I(last), I(1)}).rc, 0);
    }
    last = id;
  }
  EXPECT_EQ(peer.Reply(), "objects 0");
  peer.Send("quit");
  EXPECT_EQ(Count("qnPeerIds"), kEach);
  EXPECT_EQ(Count("(SELECT DISTINCT Id FROM qnPeerIds) d"), kEach);
  EXPECT_EQ(Count("qnPeerIds p JOIN qnObject o ON o.ObjectId = p.Id"), kEach)
      << "each of the peer's ids names its own object";
  EXPECT_EQ(Count("qnObject WHERE ClassId = 3"), before + kEach + kEach - kEach / 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, ObjectIdsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
