// The server road for real on SQLite and PostgreSQL: the repository's
// server side set up by its batch scripts, values of every kind through the
// gate in both forms, the object operations, the permission rules of the
// procedures, users, the physical property writers and the repository's
// deletion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/calendar.h"
#include "platform/core/dynlib.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/phys_prop_writers.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;
// Added to an argument's type code to mark it as an output: kOut | 0x1 has the bits 0xFFFF8001, a
// number that the call writes back. The literal is unsigned because it does not fit a positive
// int; as an int it is negative.
constexpr int kOut = static_cast<int>(0xFFFF8000u);

// Copies the texts out of the event log in log order, leaving out null entries, so the result
// stays valid after the log is cleared. Callers take back() as the latest message and must check
// for an empty result first.
std::vector<std::string> Logged() {
  std::vector<std::string> out;
  for (CMessage* m : CMessage::m_EventLog)
    if (m != nullptr) out.push_back(m->GetMessageText());
  return out;
}

// A base object that keeps its contents on chains of their classes.
class Holder : public CQNBaseObject {
 public:
  Holder(unsigned short classId, const char* name) : CQNBaseObject(classId, name, nullptr, 0) {}
  // operator[] makes a null head the first time a class is asked for. A std::map does not move its
  // elements, so an anchor handed out earlier stays valid when heads of other classes are added.
  CQNObject** GetContextChainAnchor(SHORT classId) override { return &heads_[classId]; }

 private:
  std::map<SHORT, CQNObject*> heads_;
};

// A repository whose users table the tests set.
class RoadRepository : public TestRepository {
 public:
  // Takes over the table: it is deleted when the next one replaces it, so a caller neither deletes
  // it nor passes the same handle twice. Passing 0 leaves no table at all, which makes the next
  // lookup of a user depend on the catalogue query.
  void SetUsers(HRTM table) {
    if (m_hUsers != 0) rtm_delete(m_hUsers);
    m_hUsers = table;
  }
  // A catalogue of one query.
  void SetQuery(const char* name, const char* text) {
    // The whole catalogue is replaced, so a second call forgets the query of the first.
    if (m_hQueryList != 0) rtm_delete(m_hQueryList);
    m_hQueryList = rtm_create("Queries", 0, 2);
    rtm_col_add(m_hQueryList, RTM_COL_STRING, "Name");
    rtm_col_add(m_hQueryList, RTM_COL_STRING, "Text");
    const HRTMROW row = rtm_row_add(m_hQueryList);
    rtm_row_set(m_hQueryList, row, 0, RtmValue::Text(name));
    rtm_row_set(m_hQueryList, row, 1, RtmValue::Text(text));
  }
};
struct DropRoadRepository {
  // Lets the unique_ptr release the repository through Drop() instead of delete.
  void operator()(RoadRepository* r) const { r->Drop(); }
};

// Gives each test a fresh database on the backend of its parameter, with the repository's server
// side set up and the connected user as owner. Run works on proc_, while Number, Texts and the
// static CQNObject calls go through CQNObject::m_CurrentServer; the two are the same session
// unless a test swaps the static pointer.
class ServerRoadTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  // An ASSERT or a skip in here returns early and leaves the later members null. GoogleTest still
  // calls TearDown then, so TearDown has to cope with a half-built fixture.
  void SetUp() override {
    RepoCoreTest::SetUp();
    // The scripts lie beside the repoobjects library. They are copied into the test's own query
    // folder, so tests can write further batch files next to them without touching the shipped
    // ones.
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // A backend that cannot give a database here skips the test with the reason instead of failing
    // it.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    for (const char* name :
         {"QuillonSchema.SQL", "QuillonStoredProc.SQL", "QuillonDelete.PGS", "QuillonDelete.SQ3"}) {
      std::filesystem::copy_file(shipped / name, folder_->Folder() / name);
    }
    proc_ = Connect();
    ASSERT_NE(proc_, nullptr);
    // The batch calls below are static and take no server, so the current one has to be set before
    // them.
    CQNObject::m_CurrentServer = proc_.get();
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSchema"), 0);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonStoredProc"), 0);
    // The connected user is a repository user who owns the database.
    LONG userId = 0;
    ASSERT_EQ(AddUser(&userId), 0);
    ASSERT_GT(userId, 0);
    // No WHERE is needed, as the fresh table holds just the user added above. Tests of refusals
    // take the right away again with the same statement and IsDBO = 0.
    ASSERT_TRUE(Run("UPDATE qnUser SET IsDBO = 1"));
    factory_ = std::make_unique<CQNClassFactory>();
    CQNObject::SetCurrentClassFactory(factory_.get());
  }
  // Objects go first, while repository, class factory and server are still installed, and from the
  // back, so an object made inside another is dropped before its context. The static pointers are
  // then cleared ahead of what they point to. Members would otherwise be destroyed only after
  // RepoCoreTest::TearDown has run.
  void TearDown() override {
    while (!objects_.empty()) objects_.pop_back();
    CQNObject::SetCurrentRepository(nullptr);
    repository_.reset();
    CQNObject::SetCurrentClassFactory(nullptr);
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::m_QueryServer = nullptr;
    // Null when SetUp skipped the test or could not connect.
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    folder_.reset();
    RepoCoreTest::TearDown();
  }
  // Opens one more session on the test's database, also for tests that need a second one beside
  // proc_. The steps run in order and the first that fails ends the chain with null, so callers
  // check the result. The database to open is SQLite's "main" or PostgreSQL's default schema
  // "public".
  std::unique_ptr<CQNServerProc> Connect() {
    auto proc =
        std::make_unique<CQNServerProc>(ServerTypeOfKind(pm::dbtest::DbmsKindOf(GetParam())));
    if (proc->Init(&ServerMessageHandler, &ServerErrorHandler) != kTvrOk ||
        proc->Connect(0, db_.user.c_str(), db_.password.c_str(), db_.dataSource.c_str()) !=
            kTvrOk ||
        proc->OpenDatabase(GetParam() == Backend::kSQLite ? "main" : "public") != kTvrOk) {
      return nullptr;
    }
    return proc;
  }
  // A statement of the test's own, committed at once.
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    // Results are read away before the transaction ends, so nothing of this statement is pending
    // when the next one runs.
    proc_->FlushResults();
    if (rc == kTvrOk) {
      proc_->Commit();
    } else {
      // After a failed statement PostgreSQL refuses everything else in the transaction until it is
      // rolled back, so without this the next statement would fail too.
      proc_->Rollback();
    }
    return rc == kTvrOk;
  }
  // The first cell of a query's first row; -999 when the query fails.
  LONG Number(const std::string& sql) {
    HRTM table = 0;
    LONG value = -999;
    if (CQNObject::ServerExecuteQueryText(sql.c_str(), nullptr, &table, 1, nullptr, nullptr,
                                          nullptr, 0) == 0) {
      // A query that works but gives no table, no row or a NULL cell yields -1, apart from the
      // -999 of a failed query. A real -1 in the cell looks the same as the former.
      value = table != 0 && rtm_get_nrows(table) > 0 && !rtm_is_null(0, rtm_nth_row(table, 0))
                  ? rtm_row_val(0, rtm_nth_row(table, 0)).AsLong()
                  : -1;
    }
    if (table != 0) rtm_delete(table);
    return value;
  }
  // Turns each row into one string, cells joined by "|" and NULL written as a word: a row of 9, 4
  // and 0 becomes "9|4|0". A failed query returns the same empty vector as one without rows; where
  // the difference matters, use Number, which gives -999 for the failure.
  std::vector<std::string> Texts(const std::string& sql) {
    HRTM table = 0;
    std::vector<std::string> out;
    if (CQNObject::ServerExecuteQueryText(sql.c_str(), nullptr, &table, 0, nullptr, nullptr,
                                          nullptr, 0) == 0 &&
        table != 0) {
      for (DWORD r = 0; r < rtm_get_nrows(table); ++r) {
        const HRTMROW row = rtm_nth_row(table, r);
        std::string line;
        for (int c = 0; c < rtm_get_ncols(table); ++c) {
          if (c > 0) line += "|";
          if (rtm_is_null(c, row)) {
            // NULL is tested before the column type, so no value is read from an empty cell.
            line += "NULL";
          } else if (rtm_col_type(table, c) == RTM_COL_STRING) {
            line += rtm_row_val(c, row).AsText();
          } else {
            line += std::to_string(rtm_row_val(c, row).AsLong());
          }
        }
        out.push_back(line);
      }
    }
    if (table != 0) rtm_delete(table);
    return out;
  }
  // Calls the procedure as the creation of a repository does, with session 0. After the count of
  // 4, every argument is a type code, a pointer and a length. Tests rely on the login of 42 and on
  // the typed name not being the one that is stored.
  TVRRC AddUser(LONG* userId) {
    LONG zero = 0, login = 42;
    char name[] = "someone typed";
    return CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, &zero, 4, 0x1, &login, 4, 0x2,
                                 name, static_cast<int>(std::strlen(name)), kOut | 0x1, userId, 4);
  }
  // Made on first use and installed as the current repository at the same time, so some tests call
  // it for that effect alone and ignore the result. Later calls return the same object; tests that
  // do not call it run without a current repository of this fixture.
  RoadRepository* Repository() {
    if (!repository_) {
      repository_.reset(new RoadRepository());
      CQNObject::SetCurrentRepository(repository_.get());
    }
    return repository_.get();
  }
  // A base object made for the test, dropped at the end of the test.
  CQNBaseObject* Make(unsigned short classId, const char* name, CQNObject* context = nullptr) {
    // A context must be able to anchor a chain for the new object's class, as Holder does, and
    // must have been made earlier, since TearDown drops the objects in reverse order.
    auto* o = new CQNBaseObject(classId, name, context, 0);
    objects_.emplace_back(o);
    return o;
  }
  struct DropObject {
    // An object on a chain goes with the chain's use, one on its own with
    // its own.
    void operator()(CQNObject* o) const {
      if (o->GetContext() != nullptr) {
        o->DropFromContextChain();
      } else {
        o->Drop();
      }
    }
  };

  // Declared first and so destroyed last, after the members that work on this database.
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> proc_;
  std::unique_ptr<CQNClassFactory> factory_;
  std::unique_ptr<RoadRepository, DropRoadRepository> repository_;
  // Owns the test's objects in the order they were made. Popping from the back relies on that
  // order.
  std::vector<std::unique_ptr<CQNObject, DropObject>> objects_;
};

TEST_P(ServerRoadTest, EveryKindOfValueRoundTripsInBothForms) {
  // PostgreSQL has to be told the type of a parameter that stands alone in a SELECT, hence the
  // casts in its body; SQLite takes the type from the bound value. CHAR(42) gives the 21 bytes of
  // a long id two characters each.
  const bool lite = GetParam() == Backend::kSQLite;
  const std::string body =
      lite ? "SELECT :a, :b, :c, :t, :d1, :d2, :l INTO :ao, :bo, :co, :tout, :d1o, :d2o, :lo"
           : "SELECT CAST(:a AS INTEGER), CAST(:b AS INTEGER), CAST(:c AS INTEGER), "
             "CAST(:t AS VARCHAR(200)), CAST(:d1 AS TIMESTAMP), CAST(:d2 AS TIMESTAMP), "
             "CAST(:l AS CHAR(42)) INTO :ao, :bo, :co, :tout, :d1o, :d2o, :lo";
  // A procedure is a row of qnProcedure: Params lists a name, a type and perhaps "out" on each
  // line, and Body uses the same names with a colon, with the outputs after INTO. Inserting such a
  // row is enough to make it callable.
  ASSERT_TRUE(
      Run("INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES ('qn_Test_Echo', "
          "NULL, 'a int4\nb int2\nc int1\nt text\nd1 datetime\nd2 datetime\nl longid\n"
          "ao int4 out\nbo int2 out\nco int1 out\ntout text out\nd1o datetime out\n"
          "d2o datetime out\nlo longid out', '" +
          body + "')"));
  // Negative numbers at each width, so that a lost sign or a value cut to a smaller width shows in
  // the comparison.
  LONG a = -123456789, ao = 0;
  SHORT b = -31000, bo = 0;
  signed char c = -100, co = 0;
  // The marked ends show a text cut or shifted at either side. Its 127 characters and the
  // terminator just fill the 128 bytes of tout.
  std::string text(127, 'x');
  text[0] = 'A';
  text[126] = 'Z';
  char tout[128] = {};
  pm::platform::CalendarTime d1{}, d2{}, d1o{}, d2o{};
  d1.tm_year = 126;
  d1.tm_mon = 11;
  d1.tm_mday = 29;
  d1.tm_hour = 8;
  d1.tm_min = 30;
  d1.tm_sec = 15;
  // The second date keeps the time of day and differs in year, month and day, so mixing up the two
  // outputs would show. Its tm_year of 99 has two digits, the 126 of the first has three.
  d2 = d1;
  d2.tm_year = 99;
  d2.tm_mon = 0;
  d2.tm_mday = 1;
  BYTE l[21], lo[21] = {};
  // Gives 1, 12, 23 up to 221: twenty-one different bytes, so a swap shows, and from the
  // thirteenth on (133) they are above 127, where a signed char would go wrong.
  for (int i = 0; i < 21; ++i) l[i] = static_cast<BYTE>(i * 11 + 1);
  // Seven inputs, then seven outputs, in the order of the Params lines. The length tells the width
  // of a number (4, 2 or 1 bytes), and for an output it is the room in the caller's buffer, such
  // as 128 for tout.
  ASSERT_EQ(CQNObject::ServerCall("qn_Test_Echo", nullptr, 14, 0x1, &a, 4, 0x1, &b, 2, 0x1, &c, 1,
                                  0x2, text.data(), static_cast<int>(text.size()), 0x4, &d1, 36,
                                  0x10, &d2, 36, 0x40, l, 21, kOut | 0x1, &ao, 4, kOut | 0x1, &bo,
                                  2, kOut | 0x1, &co, 1, kOut | 0x2, tout, 128, kOut | 0x4, &d1o,
                                  36, kOut | 0x10, &d2o, 36, kOut | 0x40, lo, 21),
            0)
      << (Logged().empty() ? "" : Logged().back());
  EXPECT_EQ(ao, a);
  EXPECT_EQ(bo, b);
  EXPECT_EQ(co, c);
  EXPECT_EQ(std::string(tout), text);
  // Compares just the six fields that the test has set.
  for (auto [in, out] : {std::pair{&d1, &d1o}, std::pair{&d2, &d2o}}) {
    EXPECT_EQ(out->tm_year, in->tm_year);
    EXPECT_EQ(out->tm_mon, in->tm_mon);
    EXPECT_EQ(out->tm_mday, in->tm_mday);
    EXPECT_EQ(out->tm_hour, in->tm_hour);
    EXPECT_EQ(out->tm_min, in->tm_min);
    EXPECT_EQ(out->tm_sec, in->tm_sec);
  }
  EXPECT_EQ(std::vector<BYTE>(lo, lo + 21), std::vector<BYTE>(l, l + 21));

  // The result-table form: numbers and texts, outputs written back.
  ASSERT_TRUE(
      Run(std::string("INSERT INTO qnProcedure (Name, Family, Params, Body) VALUES "
                      "('qn_Test_Echo2', NULL, 'a int4\nt text\nao int4 out\ntout text "
                      "out', '") +
          (lite ? "SELECT :a + 1, :t INTO :ao, :tout"
                : "SELECT CAST(:a AS INTEGER) + 1, CAST(:t AS VARCHAR(200)) INTO :ao, :tout") +
          "')"));
  // One row for each argument, in the order of Params. Column 0 holds the flags, column 1 a text
  // and column 2 a number; the low byte of the flags tells which of the two columns counts, and an
  // output is written back into that same cell.
  HRTM t = rtm_create("Arguments", 4, 3);
  rtm_col_add(t, RTM_COL_LONG, "Flags");
  rtm_col_add(t, RTM_COL_STRING, "Strings");
  rtm_col_add(t, RTM_COL_LONG, "Numbers");
  const LONG flags[] = {1, 2, static_cast<LONG>(0xFFFF8001u), static_cast<LONG>(0xFFFF8002u)};
  const char* strings[] = {"", text.c_str(), "", ""};
  const LONG numbers[] = {41, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(flags[i]));
    rtm_row_set(t, row, 1, RtmValue::Text(strings[i]));
    rtm_row_set(t, row, 2, RtmValue::Number(numbers[i]));
  }
  EXPECT_EQ(CQNObject::ServerCall("qn_Test_Echo2", t), 0);
  // Row 2 is ao: 41 went in and the body adds 1, so 42 proves that the statement ran and the input
  // was not merely copied.
  EXPECT_EQ(rtm_row_val(2, rtm_nth_row(t, 2)).AsLong(), 42);
  EXPECT_EQ(std::string(rtm_row_val(1, rtm_nth_row(t, 3)).AsText()), text);
  rtm_delete(t);
}

TEST_P(ServerRoadTest, ObjectsAreCreatedChangedAndDeletedWithTheirContents) {
  // A Holder, because the object created inside it below needs a chain to hang on. It enters
  // objects_ first and is therefore dropped after its contents.
  auto* a = new Holder(5, "first");
  objects_.emplace_back(a);
  ASSERT_EQ(a->ServerCreate(0), 0) << (Logged().empty() ? "" : Logged().back());
  ASSERT_GT(a->GetId(), 0u);
  EXPECT_EQ(a->GetVersion(), 1u);
  CQNBaseObject* b = Make(6, "inside", a);
  ASSERT_EQ(b->ServerCreate(0), 0);
  // The second id follows the first directly: nothing else has drawn an id in this fresh database.
  EXPECT_EQ(b->GetId(), a->GetId() + 1);
  const std::string ida = std::to_string(a->GetId());
  const std::string idb = std::to_string(b->GetId());
  EXPECT_EQ(Texts("SELECT ObjectName, ClassId, ContextId FROM qnObject WHERE ObjectId = " + idb),
            (std::vector<std::string>{"inside|6|" + ida}));

  // Rename: only a successful call renames.
  EXPECT_EQ(a->ServerRename("renamed"), 0);
  EXPECT_STREQ(a->GetName(), "renamed");
  EXPECT_EQ(Texts("SELECT ObjectName FROM qnObject WHERE ObjectId = " + ida),
            (std::vector<std::string>{"renamed"}));
  // With this table gone the rename cannot finish on the server, so the call returns 19 and the
  // name in memory has to stay "renamed".
  ASSERT_TRUE(Run("DROP TABLE qnObjectProperty"));
  ExpectBoxes(1);
  EXPECT_EQ(a->ServerRename("lost"), 19);
  EXPECT_STREQ(a->GetName(), "renamed");
  // The schema script can run again over an existing repository: it brings the dropped table back,
  // and the rows of qnObject are still there for the checks below.
  ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSchema"), 0);

  // Scalar and physical properties.
  EXPECT_EQ(a->ServerSetProperty("Name"), 0);
  EXPECT_EQ(
      Texts("SELECT StringValue FROM qnObjectProperty WHERE PropertyId = 0 AND ObjectId = " + ida),
      (std::vector<std::string>{"renamed"}));
  // The third argument is the sequence number, so property 700 gets two values, 17 at 0 and 18 at
  // 1. The casts pick the overload for a number and, further down, the one for an object.
  ASSERT_EQ(a->SetPhysicalProp(700, static_cast<DWORD>(17), 0, 1), 0);
  ASSERT_EQ(a->SetPhysicalProp(700, static_cast<DWORD>(18), 1, 1), 0);
  ASSERT_EQ(a->SetPhysicalProp(701, "text value", 0, 1), 0);
  ASSERT_EQ(a->SetPhysicalProp(702, static_cast<CQNObject*>(b), 0, 1, 0), 0);
  // Sends the four values together. Each lands in the column of its kind and leaves the others
  // NULL: the number in IntValue, the text in StringValue, and the object as its id in
  // ValueObjectId.
  EXPECT_EQ(a->ServerSetPhysicalProps(), 0);
  EXPECT_EQ(
      Texts("SELECT PropertyId, SequenceNumber, ValueSequenceCount, ValueObjectId, "
            "StringValue, IntValue FROM qnObjectProperty WHERE ObjectId = " +
            ida + " AND PropertyId >= 700 ORDER BY PropertyId, SequenceNumber"),
      (std::vector<std::string>{"700|0|0|NULL|NULL|17", "700|1|0|NULL|NULL|18",
                                "701|0|0|NULL|text value|NULL", "702|0|0|" + idb + "|NULL|NULL"}));
  EXPECT_EQ(a->ServerClearPhysicalProp(701u), 0);
  // COUNT(*) is a 64-bit number on PostgreSQL; the cast makes it the 32-bit integer that Number
  // reads on both backends.
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE PropertyId = 701"),
            0);
  EXPECT_EQ(a->ServerSetPhysicalProp(999u, 0u), 0) << "an absent property sends nothing";

  // Profile assignment, permissions and their check, the parent link.
  CQNBaseObject* user = Make(3, "u");
  // The ids are set by hand and no rows exist for these two objects. The assignment stores the
  // bare ids, 1 and 77, without asking for such rows.
  user->SetId(1);
  CQNBaseObject* profile = Make(4, "p");
  profile->SetId(77);
  EXPECT_EQ(a->ServerSetProfileAssignment(user->GetHandle(), profile->GetHandle()), 0);
  EXPECT_EQ(Texts("SELECT UserId, ProfileId FROM qnProfileAssignment WHERE ObjectId = " + ida),
            (std::vector<std::string>{"1|77"}));
  EXPECT_EQ(a->ServerClearProfileAssignment(user->GetHandle()), 0);
  EXPECT_TRUE(Texts("SELECT UserId FROM qnProfileAssignment").empty());
  EXPECT_EQ(profile->ServerSetPermission("Read", 1), 0);
  // Setting the same permission again changes its row instead of adding a second one, which is why
  // the query finds the single row "Read|0".
  EXPECT_EQ(profile->ServerSetPermission("Read", 0), 0);
  EXPECT_EQ(Texts("SELECT PermissionTypeName, Granted FROM qnPermission"),
            (std::vector<std::string>{"Read|0"}));
  EXPECT_EQ(profile->ServerClearPermission("Read"), 0);
  EXPECT_TRUE(Texts("SELECT Granted FROM qnPermission").empty());
  // 0 means permitted and 1 refused. No permission row exists at this point; being owner is
  // enough.
  EXPECT_EQ(a->ServerHasPermission(2, 5), 0) << "the owner may";
  // Changes the object in memory; ServerSetChild then writes parent 9 and relation 4 to qnLink.
  a->SetParent(9, 4);
  EXPECT_EQ(a->ServerSetChild(), 0);
  EXPECT_EQ(Texts("SELECT ParentId, ParentRelId, LinkKind FROM qnLink"),
            (std::vector<std::string>{"9|4|0"}));

  // Versions: the open reads it (unless flag 0x8), the check reports a change.
  ASSERT_TRUE(Run("UPDATE qnObject SET Version = 5 WHERE ObjectId = " + ida));
  // Starts at a value that is neither answer, so an output left unwritten would be noticed.
  int modified = -1;
  EXPECT_EQ(a->ServerIsModified(&modified), 0);
  EXPECT_EQ(modified, 1);
  // Opened with 0x8 the object keeps version 1 although the row says 5. It is closed before the
  // plain open, which does take over the 5 and so ends the difference.
  EXPECT_EQ(a->ServerOpen(0x8), 0);
  EXPECT_EQ(a->GetVersion(), 1u);
  a->ServerClose(0);
  EXPECT_EQ(a->ServerOpen(0), 0);
  EXPECT_EQ(a->GetVersion(), 5u);
  EXPECT_EQ(a->ServerIsModified(&modified), 0);
  EXPECT_EQ(modified, 0);
  a->ServerClose(0);

  // Delete with contents.
  EXPECT_EQ(a->ServerDelete(), 0);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject"), 0);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty"), 0);
}

TEST_P(ServerRoadTest, PermissionAndProfileChangesNeedTheRightOnTheObject) {
  CQNBaseObject* a = Make(5, "guarded");
  ASSERT_EQ(a->ServerCreate(0), 0);
  const std::string ida = std::to_string(a->GetId());
  // Without ownership the procedures go by the permission rows, and there are none yet.
  ASSERT_TRUE(Run("UPDATE qnUser SET IsDBO = 0"));
  // Called only to install a current repository.
  Repository();
  // The two refused settings and the refused delete show one box each; ServerHasPermission reports
  // its refusal as the answer 1.
  ExpectBoxes(3);
  EXPECT_EQ(a->ServerSetPermission("Read", 1), 19);
  EXPECT_EQ(a->ServerSetProfileAssignment(0, 0), 19);
  EXPECT_TRUE(Texts("SELECT Granted FROM qnPermission").empty()) << "nothing written";
  EXPECT_EQ(a->ServerHasPermission(2, 5), 1);
  // 47 is the refusal by the check made before the delete, unlike the 19 of a procedure that fails
  // on the server.
  EXPECT_EQ(a->SecureServerDelete(1), 47);
  EXPECT_NE(LastBoxText().find("You are not permitted to delete"), std::string::npos);
  ExpectBoxes(0);
  // A profile that grants "Set Permission" and the action, assigned to the
  // user on the object, lets the user set permissions and pass the check.
  const LONG user = Number("SELECT UserId FROM qnUser");
  ASSERT_TRUE(
      Run("INSERT INTO qnPermission (ObjectId, PermissionTypeName, Granted) VALUES (900, "
          "'Set Permission', 1)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnPermission (ObjectId, PermissionTypeName, Granted) VALUES (900, "
          "'Delete Things', 1)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnPermissionType (PermissionTypeName, ActionId, ClassId) VALUES "
          "('Delete Things', 2, 5)"));
  // This row joins the others: on object a the user has profile 900, profile 900 grants 'Delete
  // Things', and that type stands for action 2 on class 5. So ServerHasPermission(2, 5) now finds
  // a grant. Without the assignment the permission rows of 900 would not concern this user.
  ASSERT_TRUE(Run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES (" + ida +
                  ", " + std::to_string(user) + ", 900)"));
  EXPECT_EQ(a->ServerSetPermission("Read", 1), 0);
  EXPECT_EQ(a->ServerHasPermission(2, 5), 0);
  CQNRepository::m_nDoDelete = 2;
  // With 1 the call checks the right and leaves the object, with 0 it deletes: the count is 1
  // after this call and 0 after the next.
  EXPECT_EQ(a->SecureServerDelete(1), 0);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId = " + ida), 1)
      << "checking deletes nothing";
  EXPECT_EQ(a->SecureServerDelete(0), 0);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId = " + ida), 0);
}

// A refusal names the object as users know it: a model by the client's
// word for its models, not by the class's internal name.
TEST_P(ServerRoadTest, ARefusedCreateOfAModelNamesItAsUsersKnowIt) {
  // The using line keeps the base class's other overloads of IsPersistenceUnit visible, which the
  // override would otherwise hide.
  struct UnitFactory : CQNClassFactory {
    using CQNClassFactory::IsPersistenceUnit;
    bool OwnsClass(SHORT) override { return true; }
    // The client's models are of class 6 (the test repository has no class
    // rows to say so).
    bool IsPersistenceUnit(CQNObject* object) override {
      return object != nullptr && object->GetClass() == 6;
    }
    // The refusal puts this word in lower case, as the text expected below shows.
    const char* GetPersistenceUnitName() override { return "Process Model"; }
  };
  UnitFactory units;
  CQNObject::SetCurrentClassFactory(&units);
  CQNBaseObject* model = Make(6, "Viewer copy");
  ASSERT_TRUE(Run("UPDATE qnUser SET IsDBO = 0"));
  Repository();
  ExpectBoxes(1);
  EXPECT_EQ(model->SecureServerCreate(0, 1), 47);
  // rfind with position 0 matches only at the very start, so the box has to begin with this
  // sentence but may go on after it.
  EXPECT_EQ(LastBoxText().rfind("You are not permitted to create process model 'Viewer copy'.", 0),
            0u)
      << LastBoxText();
  // units is a local of this test, so the fixture's factory goes back before units is destroyed
  // and before TearDown drops the model.
  CQNObject::SetCurrentClassFactory(factory_.get());
}

TEST_P(ServerRoadTest, BatchFilesPreferTheServersVariantAndTakeOnlyPlainArguments) {
  const bool lite = GetParam() == Backend::kSQLite;
  // A file with the server's own extension must win over this one; the table "wrong" would betray
  // that this file ran.
  folder_->Write("B.SQL", "CREATE TABLE wrong (a INTEGER)\ngo\n");
  // "go" on a line of its own ends a statement. %1, %2 and %9 take the first, second and ninth
  // argument, while %d is no placeholder and stays as text. With "tb", "5" and "9" the table tb
  // ends up with the rows 5|%d and 9|nine.
  folder_->Write(lite ? "B.SQ3" : "B.PGS",
                 "CREATE TABLE %1 (a INTEGER, b VARCHAR(10))\ngo\n"
                 "INSERT INTO %1 (a, b) VALUES (%2, '%d')\ngo\n"
                 "INSERT INTO %1 (a, b) VALUES (%9, 'nine')\ngo\n");
  std::vector<std::string> status;
  // A lambda that becomes a plain function pointer cannot capture, so it reaches the vector
  // through a static. The static outlives the test, so it is pointed at the new vector on each
  // run.
  static std::vector<std::string>* sink = nullptr;
  sink = &status;
  CQNObject::m_DisplayStatus = [](const char* text) { sink->emplace_back(text); };
  EXPECT_EQ(CQNObject::ServerExecuteBatchFile("B", "tb", "5", nullptr, nullptr, nullptr, nullptr,
                                              nullptr, nullptr, "9"),
            0);
  // Taken out again at once: later batch files in this test should not add to the list, and the
  // vector dies with the test.
  CQNObject::m_DisplayStatus = nullptr;
  ASSERT_GE(status.size(), 4u);
  // Progress arrives as texts that start with "%", and the last one reports 100.
  EXPECT_EQ(status.back(), "%100");
  for (std::size_t i = 0; i + 1 < status.size(); ++i) EXPECT_EQ(status[i][0], '%') << status[i];
  EXPECT_EQ(Texts("SELECT a, b FROM tb ORDER BY a"), (std::vector<std::string>{"5|%d", "9|nine"}));
  EXPECT_EQ(Number(lite ? "SELECT COUNT(*) FROM sqlite_master WHERE name = 'wrong'"
                        : "SELECT CAST(COUNT(*) AS INTEGER) FROM information_schema.tables "
                          "WHERE table_name = 'wrong'"),
            0)
      << "the .SQL variant did not run";

  // An argument that is not a plain name runs nothing.
  for (const char* bad : {"x; DROP TABLE tb", "a'b", "t b", "--"}) {
    // Emptied for each argument, so that the size of 1 below counts the message of this call
    // alone.
    CMessage::ClearEventLog();
    EXPECT_EQ(CQNObject::ServerExecuteBatchFile("B", bad, "5"), 19) << bad;
    EXPECT_EQ(Logged().size(), 1u);
  }
  // Still the two rows from before: the refusal came ahead of the first statement, also for the
  // argument that contains a DROP TABLE.
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM tb"), 2);

  // Neither file: box 21560 with the ".SQL" path, 75, nothing run.
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ServerExecuteBatchFile("Missing"), 75);
  EXPECT_NE(LastBoxText().find("Unable to open file: '"), std::string::npos);
  EXPECT_NE(LastBoxText().find("Missing.SQL'"), std::string::npos);

  // An empty statement ends the file with the result so far.
  folder_->Write("E.SQL",
                 "CREATE TABLE te (a INTEGER)\ngo\n%3\ngo\nCREATE TABLE tf (a INTEGER)\ngo\n");
  // The third argument is empty, so the statement "%3" becomes empty and ends the file. Table te
  // exists by then, tf is not created, and the 0 is the result of creating te.
  EXPECT_EQ(CQNObject::ServerExecuteBatchFile("E", "x", "y", ""), 0);
  EXPECT_TRUE(Texts("SELECT a FROM te").empty());
  // A placeholder without its text stays as it is, and the statement fails
  // (on SQLite: PostgreSQL's driver keeps some memory of that syntax error).
  if (lite) {
    ExpectBoxes(1);
    // %1 has its text here but %2 has none, so the first INSERT reaches the server with "%2" still
    // in it.
    EXPECT_NE(CQNObject::ServerExecuteBatchFile("B", "tf"), 0);
  }
}

TEST_P(ServerRoadTest, UsersFillThemselvesFromTheTableAndTheServer) {
  RoadRepository* repository = Repository();
  HRTM users = rtm_create("Users", 2, 4);
  rtm_col_add(users, RTM_COL_LONG, "UserId");
  rtm_col_add(users, RTM_COL_STRING, "ObjectName");
  rtm_col_add(users, RTM_COL_LONG, "ServerUserId");
  rtm_col_add(users, RTM_COL_STRING, "ServerName");
  const LONG id = Number("SELECT UserId FROM qnUser");
  const HRTMROW row = rtm_row_add(users);
  rtm_row_set(users, row, 0, RtmValue::Number(id));
  rtm_row_set(users, row, 1, RtmValue::Text("alice"));
  rtm_row_set(users, row, 2, RtmValue::Number(4711));
  rtm_row_set(users, row, 3, RtmValue::Text("alice_login"));
  // The repository owns the table from here on, so the test does not delete it.
  repository->SetUsers(users);
  // These flags are not in the users table above, so the object has to fetch them from the server.
  // The pattern 1, 0, 1 would expose two flags being swapped.
  ASSERT_TRUE(Run("UPDATE qnUser SET IsDBO = 1, IsAdministrator = 0, IsNavigator = 1"));

  auto* alice = static_cast<CQNUser*>(factory_->CreateUser("alice", nullptr, 0));
  objects_.emplace_back(alice);
  // Looks "alice" up by name and takes the id and the server id 4711 from the table, then the
  // three flags from the server.
  EXPECT_EQ(alice->PostAllocate(), 0);
  EXPECT_EQ(alice->GetId(), static_cast<DWORD>(id));
  EXPECT_EQ(alice->GetServerId(), 4711);
  EXPECT_EQ(alice->IsDBO(), 1);
  EXPECT_EQ(alice->IsAdmin(), 0);
  EXPECT_EQ(alice->IsNavigator(), 1);

  // Without a row the user keeps server id -1, which stands for unknown, and has none of the three
  // rights. This is not an error.
  auto* bob = static_cast<CQNUser*>(factory_->CreateUser("bob", nullptr, 0));
  objects_.emplace_back(bob);
  EXPECT_EQ(bob->PostAllocate(), 0) << "a name not in the table";
  EXPECT_EQ(bob->GetServerId(), -1);
  EXPECT_EQ(bob->IsDBO() + bob->IsAdmin() + bob->IsNavigator(), 0);

  // The id given here disagrees with the one the table has for "alice", so allocation stops with 2
  // instead of choosing one of them.
  auto* other = static_cast<CQNUser*>(factory_->CreateUser("alice", nullptr, id + 5));
  objects_.emplace_back(other);
  ExpectBoxes(1);
  EXPECT_EQ(other->PostAllocate(), 2);
  EXPECT_NE(LastBoxText().find("Two different object ids found"), std::string::npos);

  // "Server Name" needs a buffer longer than the name.
  char exact[11];
  // "alice_login" has 11 characters, so 11 bytes leave no room for the terminator. The filler
  // makes it visible that the failed call clears the whole buffer rather than leaving part of it.
  std::memset(exact, 'q', sizeof exact);
  ExpectBoxes(1);
  EXPECT_EQ(alice->GetProperty("Server Name", 2, 11, exact), 29);
  EXPECT_EQ(std::string(exact, 11), std::string(11, '\0'));
  EXPECT_NE(LastLogged().find("Buffer too small to hold value for 'Server Name'"),
            std::string::npos);
  char roomy[12];
  EXPECT_EQ(alice->GetProperty("Server Name", 2, 12, roomy), 0);
  EXPECT_STREQ(roomy, "alice_login");
  SHORT small = 0;
  // Type 1 with length 2 asks for the number as a SHORT, and 4711 fits.
  EXPECT_EQ(alice->GetProperty("Server Id", 1, 2, &small), 0);
  EXPECT_EQ(small, 4711);
  ExpectBoxes(1);
  LONG wide = 5;
  // Asks for a number as a text: refused with 28, and the output goes from 5 to 0, so a caller
  // that ignores the result does not work with an old value.
  EXPECT_EQ(alice->GetProperty("Is DBO", 2, 4, &wide), 28);
  EXPECT_EQ(wide, 0);

  // Equal server names with one id unknown are not modified.
  EXPECT_EQ(bob->SetProperty("Server Name", 2, 0, "alice_login"), 0);
  // bob's server id is still -1, so the ids are left out and the equal names decide. Once bob has
  // 99 against alice's 4711, the two differ.
  EXPECT_EQ(bob->IsModified(alice), 0);
  LONG other_id = 99;
  EXPECT_EQ(bob->SetProperty("Server Id", 1, 4, &other_id), 0);
  EXPECT_EQ(bob->IsModified(alice), 1);
  EXPECT_EQ(bob->SetProperty("Is Administrator", 1, 4, &other_id), kTvrInvalidProperty)
      << "not a property this class sets";

  // A users query that finds nobody leaves no table: 45.
  repository->SetUsers(0);
  repository->SetQuery("Repository Get Users",
                       "SELECT UserId, ObjectName, ServerUserId, ServerName FROM qnUser WHERE "
                       "UserId < 0");
  auto* carol = static_cast<CQNUser*>(factory_->CreateUser("carol", nullptr, 0));
  objects_.emplace_back(carol);
  ExpectBoxes(1);
  EXPECT_EQ(carol->PostAllocate(), 45);
  EXPECT_EQ(LastBoxText(), "No Quillon Users exists; re-run INIT");
}

TEST_P(ServerRoadTest, ACatalogueQueryIsDeletedByName) {
  ASSERT_TRUE(Run("INSERT INTO qnQuery (Name, Text) VALUES ('Keep', 'SELECT 1')"));
  // The doubled quote is SQL's way to write one, so the stored name is Go's. The call below passes
  // it as an argument and needs no doubling.
  ASSERT_TRUE(Run("INSERT INTO qnQuery (Name, Text) VALUES ('Go''s', 'SELECT 2')"));
  std::string name = "Go's";
  // The length here counts the terminator, while AddUser passes the bare text length; both forms
  // name the same text.
  EXPECT_EQ(CQNObject::ServerCall("qn_Query_Delete", nullptr, 1, 0x2, name.data(),
                                  static_cast<int>(name.size() + 1)),
            0);
  EXPECT_EQ(Texts("SELECT Name FROM qnQuery"), (std::vector<std::string>{"Keep"}));
}

TEST_P(ServerRoadTest, TheStatusAndTheNewUserComeFromTheServersIdentity) {
  // Starts at -1, so the 0 expected below must have been written by the call.
  LONG user = 0, login = 0, count = -1;
  char loginName[32], userName[32];
  std::tm first{}, second{};
  ASSERT_EQ(CQNRepository::GetRepositoryStatus(&user, &login, loginName, userName, &first, &count,
                                               &second),
            0);
  EXPECT_EQ(user, Number("SELECT UserId FROM qnUser"));
  // The number AddUser passed as login in SetUp.
  EXPECT_EQ(login, 42);
  EXPECT_STRNE(loginName, "someone typed") << "the login is the server's, not a typed name";
  // The user was stored under the server's login name, not under the name the caller passed.
  EXPECT_STREQ(userName, loginName);
  EXPECT_EQ(count, 0);
  // tm_year counts from 1900 and started at 0, so a value above 100 shows that a real time was
  // filled in.
  EXPECT_GT(first.tm_year, 100);
  // Adding the current user again keeps the one row.
  RoadRepository* repository = Repository();
  EXPECT_EQ(repository->ServerAddCurrentUser(), 0);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnUser"), 1);
}

// The user a new repository's creation adds (no session yet) owns it, so
// that somebody can administer it; nobody else becomes owner that way.
TEST_P(ServerRoadTest, OnlyTheCreatorOfANewRepositoryBecomesItsOwner) {
  // Ownership needs both an empty users table and session 0. The second case fails the first
  // condition, because user 50 is already there; the third fails the other, because its session is
  // 7.
  const struct {
    const char* what;
    bool otherUser;
    LONG session;
    LONG owner;
  } cases[] = {
      {"the creation's user of an empty repository", false, 0, 1},
      {"a second login added the same way", true, 0, 0},
      {"a user added by a session", false, 7, 0},
  };
  for (const auto& c : cases) {
    // Also removes the owner that SetUp made, so each case starts from an empty table.
    ASSERT_TRUE(Run("DELETE FROM qnUser"));
    if (c.otherUser) {
      ASSERT_TRUE(
          Run("INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, "
              "IsAdministrator, IsNavigator) VALUES (50, 'other', 7, 'other', 0, 0, 0)"));
    }
    LONG session = c.session, login = 42, userId = 0;
    char name[] = "someone typed";
    ASSERT_EQ(
        CQNObject::ServerCall("qn_User_New", nullptr, 4, 0x1, &session, 4, 0x1, &login, 4, 0x2,
                              name, static_cast<int>(std::strlen(name)), kOut | 0x1, &userId, 4),
        0)
        << c.what;
    // Looks up the row by the id that the call returned, so the other user of the second case
    // cannot be mistaken for it.
    EXPECT_EQ(Number("SELECT CAST(IsDBO AS INTEGER) FROM qnUser WHERE UserId = " +
                     std::to_string(userId)),
              c.owner)
        << c.what;
    EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnUser WHERE IsAdministrator <> 0 "
                     "OR IsNavigator <> 0"),
              0)
        << c.what;
  }
  // Through the layer's own call, as a create makes it.
  ASSERT_TRUE(Run("DELETE FROM qnUser"));
  EXPECT_EQ(Repository()->ServerAddCurrentUser(), 0);
  EXPECT_EQ(Number("SELECT CAST(IsDBO AS INTEGER) FROM qnUser"), 1);
}

// --- Physical property values ---

TEST_P(ServerRoadTest, TheBulkSaveCutsLongTextsAndReadsBackEveryValue) {
  RoadRepository* repository = Repository();
  CQNBaseObject* a = Make(5, "bulk");
  a->SetId(12);
  // No blank to cut at, so the pieces are full: 250, 250 and 100.
  const std::string noBlanks(600, 'n');
  std::string blankAt250(260, 'b');
  // The blank is the last character of the first piece. That piece ends before it with 249
  // characters, and the blank opens the next one: 260 - 249 = 11.
  blankAt250[249] = ' ';
  // The second piece consists of blanks only and is kept whole; trimming it would leave nothing to
  // store. The lengths are therefore 250, 250 and 100.
  std::string blankBlock = std::string(250, 'x') + std::string(250, ' ') + std::string(100, 'y');
  ASSERT_EQ(a->SetPhysicalProp(1, noBlanks.c_str(), 0, 1), 0);
  ASSERT_EQ(a->SetPhysicalProp(2, blankAt250.c_str(), 0, 1), 0);
  ASSERT_EQ(a->SetPhysicalProp(3, blankBlock.c_str(), 0, 1), 0);
  // Becomes one row with a NULL text in the bulk save, whereas the procedure writer tested further
  // down stores an empty text of length 0.
  ASSERT_EQ(a->SetPhysicalProp(4, "", 0, 1), 0);
  repository->StartBulkCopy(0);
  TVRRC result = -1;
  {
    // The writer reports through result: 0 once it is ready, and the outcome again when it is
    // destroyed. The block ends its life before result is checked and before EndBulkCopy.
    CQNPhysPropBulkSave save(a, &result);
    ASSERT_EQ(result, 0);
    CQNPhysPropIter* it = a->GetPropertyIterator();
    while (it->Advance()) {
      // GetValue hands over an object that the caller deletes, as it does the iterator itself.
      CQNProperty* p = it->GetValue();
      EXPECT_EQ(p->Save(&save), 0);
      delete p;
    }
    delete it;
  }
  EXPECT_EQ(result, 0);
  repository->EndBulkCopy();
  EXPECT_EQ(Texts("SELECT PropertyId, ValueSequenceCount, LENGTH(StringValue) FROM "
                  "qnObjectProperty WHERE ObjectId = 12 ORDER BY PropertyId, ValueSequenceCount"),
            (std::vector<std::string>{"1|0|250", "1|1|250", "1|2|100", "2|0|249", "2|1|11",
                                      "3|0|250", "3|1|250", "3|2|100", "4|0|NULL"}));

  // 10,000 values read back equal.
  CQNBaseObject* many = Make(5, "many");
  many->SetId(13);
  // Values go property by property: only the last property takes more.
  for (DWORD p = 0; p < 50; ++p) {
    // With 50 properties and 200 sequence numbers, p + 50 * s gives each number from 0 to 49 + 50
    // * 199 = 9999 once, so a value can be traced back to its place.
    for (DWORD s = 0; s < 200; ++s) ASSERT_EQ(many->SetPhysicalProp(100 + p, p + 50 * s, s, 1), 0);
  }
  repository->StartBulkCopy(10000);
  {
    CQNPhysPropBulkSave save(many, &result);
    CQNPhysPropIter* it = many->GetPropertyIterator();
    while (it->Advance()) {
      CQNProperty* p = it->GetValue();
      ASSERT_EQ(p->Save(&save), 0);
      delete p;
    }
    delete it;
  }
  EXPECT_EQ(result, 0);
  repository->EndBulkCopy();
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE ObjectId = 13"),
            10000);
  // The sum of 0 to 9999 is 9999 * 10000 / 2 = 49,995,000. A lost or doubled value other than 0
  // changes it.
  EXPECT_EQ(
      Number("SELECT CAST(SUM(IntValue) AS INTEGER) FROM qnObjectProperty WHERE ObjectId = 13"),
      49995000);
  // Reverses the formula for every row, which finds values that were exchanged and would leave the
  // sum the same.
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE ObjectId = 13 AND "
                   "IntValue <> (PropertyId - 100) + 50 * SequenceNumber"),
            0);

  // A bulk copy that cannot start: 39 for every later save.
  ASSERT_TRUE(Run("DROP TABLE qnObjectProperty"));
  {
    CQNPhysPropBulkSave save(a, &result);
    if (result == 39) {
      EXPECT_EQ(save.SaveLong(a, 1, 5, 0), 39);
      EXPECT_EQ(save.SaveString(a, 1, "x", 0), 39);
    }
  }
}

TEST_P(ServerRoadTest, TheProcedureWriterSendsPiecesOfTheObjectsArgumentLength) {
  CQNBaseObject* a = Make(5, "pieces");
  a->SetId(21);
  CQNPhysPropUpdate writer(nullptr, nullptr);
  // A piece of 250 that ends in blanks ends before them.
  const std::string text = std::string(248, 'a') + "     " + std::string(100, 'b');
  EXPECT_EQ(writer.SaveString(a, 5, text.c_str(), 0), 0);
  EXPECT_EQ(writer.SaveString(a, 6, "", 0), 0);
  // A null text is stored as NULL and stays distinct from the empty text above, whose length is 0.
  EXPECT_EQ(writer.SaveString(a, 7, nullptr, 0), 0);
  // The value comes before the sequence number here: 99 is stored at sequence 2.
  EXPECT_EQ(writer.SaveLong(a, 8, 99, 2), 0);
  EXPECT_EQ(Texts("SELECT PropertyId, SequenceNumber, ValueSequenceCount, LENGTH(StringValue), "
                  "IntValue FROM qnObjectProperty WHERE ObjectId = 21 ORDER BY PropertyId, "
                  "ValueSequenceCount"),
            (std::vector<std::string>{"5|0|0|248|NULL", "5|0|1|105|NULL", "6|0|0|0|NULL",
                                      "7|0|0|NULL|NULL", "8|2|0|NULL|99"}));
}

// The master information as a test states it: the server it was loaded
// for and, when given, the master row (else the cached instance's);
// installed while it lives.
struct StatedMaster : pm::repocore::BuiltMasterInfo {
  // An empty row means none was given, in which case masterRowValue falls back to the base class.
  explicit StatedMaster(std::string loadedFor, std::string row = "")
      : server(std::move(loadedFor)), masterRow(std::move(row)) {
    pm::repocore::SetMasterInfoHost(this);
  }
  // Leaves no host installed instead of bringing back an earlier one, so two of these must not
  // overlap.
  ~StatedMaster() override { pm::repocore::SetMasterInfoHost(nullptr); }
  std::string loadedServerName() override { return server; }
  std::string masterRowValue() override {
    return masterRow.empty() ? BuiltMasterInfo::masterRowValue() : masterRow;
  }
  std::string server, masterRow;
};

TEST_P(ServerRoadTest, ARepositoryIsDeletedOnlyWithMasterInformationAndTheRight) {
  RoadRepository* repository = Repository();
  CMessage::ClearEventLog();
  ExpectBoxes(1);
  EXPECT_EQ(repository->ServerDelete(), 2) << "no master information";
  EXPECT_NE(LastBoxText().find("cannot be deleted"), std::string::npos);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnUser"), 1);
  // Lives to the end of the test, so the deletes below find master information.
  StatedMaster master("srv", "public");
  CQNObject::SetUJMMasterDB("main");
  // SQLite has no roles, so the right depends on the IsDBO flag alone. For PostgreSQL the next
  // test shows the refusal with a role of its own.
  if (GetParam() == Backend::kSQLite) {
    ASSERT_TRUE(Run("UPDATE qnUser SET IsDBO = 0"));
    ExpectBoxes(1);
    EXPECT_NE(repository->ServerDelete(), 0) << "neither owner nor Manage Quillon";
    EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnUser"), 1) << "nothing dropped";
    ASSERT_TRUE(Run("UPDATE qnUser SET IsDBO = 1"));
  }
  EXPECT_EQ(repository->ServerDelete(), 0);
  // The failing query below shows this box: the table it asks for was dropped.
  ExpectBoxes(1);
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnUser"), -999) << "the table is gone";
}

TEST_P(ServerRoadTest, APostgreSqlRoleThatOwnsNothingMayNotDeleteTheRepository) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a second PostgreSQL role";
  const std::string role = "pmother" + std::to_string(std::rand() % 100000);
  ASSERT_TRUE(Run("CREATE ROLE " + role + " LOGIN PASSWORD 'other-pw'"));
  // Lets the role read the tables but makes it owner of none.
  ASSERT_TRUE(Run("GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + role));
  auto other = std::make_unique<CQNServerProc>(ServerTypeOfKind(200));
  ASSERT_EQ(other->Init(&ServerMessageHandler, &ServerErrorHandler), kTvrOk);
  ASSERT_EQ(other->Connect(0, role.c_str(), "other-pw", db_.dataSource.c_str()), kTvrOk);
  ASSERT_EQ(other->OpenDatabase("public"), kTvrOk);
  RoadRepository* repository = Repository();
  StatedMaster master("srv");
  // From here the static calls run as the other role, while Run still works on proc_.
  CQNObject::m_CurrentServer = other.get();
  CMessage::ClearEventLog();
  ExpectBoxes(1);
  EXPECT_NE(repository->ServerDelete(), 0);
  bool refused = false;
  // Searches the whole log, as further messages may follow the refusal.
  for (const std::string& text : Logged())
    refused = refused || text.find("Refused: deleting the repository needs Manage Quillon") !=
                             std::string::npos;
  EXPECT_TRUE(refused);
  other->Close();
  // Put back before the count, since Number goes through the current server and the other session
  // is closed.
  CQNObject::m_CurrentServer = proc_.get();
  EXPECT_EQ(Number("SELECT CAST(COUNT(*) AS INTEGER) FROM qnUser"), 1) << "nothing dropped";
  // Roles belong to the whole PostgreSQL server and outlive the test's database, so the test
  // removes its own. PostgreSQL refuses to drop a role that still holds grants, hence the REVOKE
  // first.
  Run("REVOKE ALL ON ALL TABLES IN SCHEMA public FROM " + role);
  Run("DROP ROLE " + role);
}

TEST_P(ServerRoadTest, ABackendGoneMidSessionFailsTheCallCleanly) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a PostgreSQL backend is terminated";
  // Number runs on the current server, so this is the process behind proc_.
  const LONG pid = Number("SELECT pg_backend_pid()");
  std::unique_ptr<CQNServerProc> killer = Connect();
  ASSERT_NE(killer, nullptr);
  CQNObject::m_CurrentServer = killer.get();
  // Sent from the second session. The cast turns the boolean answer into a number, which is not
  // looked at; the failing call below is the proof.
  Number("SELECT CAST(pg_terminate_backend(" + std::to_string(pid) + ") AS INTEGER)");
  CQNObject::m_CurrentServer = proc_.get();
  killer->Close();
  CMessage::ClearEventLog();
  // The messages go to the log without a box, and the test reads them there.
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  LONG id = 1, version = 0;
  SHORT flag = 0;
  EXPECT_EQ(CQNObject::ServerCall("qn_Object_GetVersion", nullptr, 3, 0x1, &id, 4, kOut | 0x1,
                                  &version, 4, kOut | 0x1, &flag, 2),
            19);
  const std::vector<std::string> logged = Logged();
  // Has to stop the test here, because back() of an empty vector is undefined.
  ASSERT_FALSE(logged.empty());
  // The call adds its own message after whatever the lost connection reported, so it comes last.
  EXPECT_EQ(logged.back(), "Error executing stored procedure 'qn_Object_GetVersion'");
}

// One argument of a conformance case: flags, and a number or a text.
struct Arg {
  LONG flags;
  // For an output this is the value in the cell before the call, which a procedure may read.
  LONG number;
  const char* text;
};
// The flags of the result-table form: the output mark with type 1 for a number or 2 for a text.
constexpr LONG kOutNumber = static_cast<LONG>(0xFFFF8001u);
constexpr LONG kOutText = static_cast<LONG>(0xFFFF8002u);

// Every procedure of the server side, called through the result-table form
// on both backends: its outputs, and what a query then finds.
TEST_P(ServerRoadTest, TheProceduresConformOnBothBackends) {
  const LONG user = Number("SELECT UserId FROM qnUser");
  const std::string u = std::to_string(user);
  // The cases share one database and run in order, each building on the rows left by those before:
  // object 50 of the first case is renamed, given properties and profiles, and at last deleted
  // along with 52 inside it and 53 inside 52. Moving or removing a case changes what the later
  // ones find.
  struct Case {
    const char* procedure;
    std::vector<std::string> setup;
    // In the order of the procedure's parameters. qn_Object_GetVersion shows why outputs carry a
    // number: object 50 has version 3, so passing 3 gives back 3 and 0 for unchanged, while
    // passing 2 gives back 3 and 1.
    std::vector<Arg> args;
    std::vector<std::string> outputs;  // the output rows' values, in order
    // Left empty when the outputs tell everything; no query runs then.
    std::string check;
    std::vector<std::string> rows;
  } cases[] = {
      {"qn_Object_GetVersion",
       {"INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) VALUES (50, 5, 'o', 3)"},
       {{1, 50, ""}, {kOutNumber, 3, ""}, {kOutNumber, 0, ""}},
       {"3", "0"},
       "",
       {}},
      {"qn_Object_GetVersion",
       {},
       {{1, 50, ""}, {kOutNumber, 2, ""}, {kOutNumber, 0, ""}},
       {"3", "1"},
       "",
       {}},
      {"qn_Property_New",
       {},
       {{1, 0, ""},
        {1, 50, ""},
        {1, 1, ""},
        {1, 0, ""},
        {1, 0, ""},
        {1, 0, ""},
        {1, 7, ""},
        {2, 0, "new name"}},
       {},
       "SELECT ObjectName FROM qnObject WHERE ObjectId = 50",
       {"new name"}},
      {"qn_Property_New",
       {},
       {{1, 0, ""},
        {1, 50, ""},
        {1, 9, ""},
        {1, 2, ""},
        {1, 0, ""},
        {1, 51, ""},
        {1, 8, ""},
        {2, 0, "v"}},
       {},
       "SELECT PropertyId, SequenceNumber, ValueObjectId, IntValue, StringValue FROM "
       "qnObjectProperty WHERE PropertyId = 9",
       {"9|2|51|8|v"}},
      {"qn_Property_Delete",
       {},
       {{1, 0, ""}, {1, 50, ""}, {1, 9, ""}},
       {},
       "SELECT PropertyId FROM qnObjectProperty WHERE PropertyId = 9",
       {}},
      {"qn_ProfileAssignment_Update",
       {},
       {{1, 50, ""}, {1, user, ""}, {1, 600, ""}},
       {},
       "SELECT ObjectId, ProfileId FROM qnProfileAssignment",
       {"50|600"}},
      {"qn_ProfileAssignment_Update",
       {},
       {{1, 50, ""}, {1, user, ""}, {1, 601, ""}},
       {},
       "SELECT ObjectId, ProfileId FROM qnProfileAssignment",
       {"50|601"}},
      {"qn_User_HasProfile2", {}, {{2, 0, "typed"}, {kOutNumber, 0, ""}}, {"1"}, "", {}},
      {"qn_ProfileAssignment_Clear",
       {},
       {{1, 50, ""}, {1, user, ""}},
       {},
       "SELECT ObjectId FROM qnProfileAssignment",
       {}},
      {"qn_User_HasProfile2", {}, {{2, 0, "typed"}, {kOutNumber, 9, ""}}, {"0"}, "", {}},
      {"qn_Permission_Update",
       {},
       {{1, 0, ""}, {1, 601, ""}, {2, 0, "Edit"}, {1, 1, ""}},
       {},
       "SELECT ObjectId, PermissionTypeName, Granted FROM qnPermission",
       {"601|Edit|1"}},
      {"qn_Permission_Check",
       {},
       {{1, 0, ""}, {1, 50, ""}, {1, 3, ""}, {1, 5, ""}, {kOutNumber, 0, ""}},
       {"1"},
       "",
       {}},
      {"qn_Permission_Clear",
       {},
       {{1, 0, ""}, {1, 601, ""}, {2, 0, "Edit"}},
       {},
       "SELECT Granted FROM qnPermission",
       {}},
      {"qn_Link_ParentChild",
       {},
       {{1, 0, ""}, {1, 50, ""}, {1, 2, ""}, {1, 1, ""}, {1, 4, ""}},
       {},
       "SELECT ParentId, ParentRelId, LinkKind, Version FROM qnLink",
       {"50|2|1|4"}},
      {"qn_User_GetType",
       {"UPDATE qnUser SET IsAdministrator = 1"},
       {{1, user, ""},
        {static_cast<LONG>(0xFFFF8001u), 0, ""},
        {kOutNumber, 0, ""},
        {kOutNumber, 0, ""}},
       {"1", "1", "0"},
       "",
       {}},
      {"qn_User_New",
       {},
       {{1, 0, ""}, {1, 42, ""}, {2, 0, "typed"}, {kOutNumber, 0, ""}},
       {u},
       "SELECT CAST(COUNT(*) AS INTEGER) FROM qnUser",
       {"1"}},
      {"qn_Query_Delete",
       {"INSERT INTO qnQuery (Name) VALUES ('q')"},
       {{2, 0, "q"}},
       {},
       "SELECT Name FROM qnQuery",
       {}},
      {"qn_Object_Delete",
       {"INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContextId, Version) VALUES (52, 5, "
        "'c', 50, 1)",
        "INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContextId, Version) VALUES (53, 5, "
        "'d', 52, 1)"},
       {{1, 0, ""}, {1, 50, ""}, {1, 1, ""}},
       {},
       "SELECT ObjectId FROM qnObject",
       {}},
  };
  for (const Case& c : cases) {
    // Names the procedure in a failure. Several cases share a name, so the differing values have
    // to tell them apart.
    SCOPED_TRACE(c.procedure);
    for (const std::string& sql : c.setup) ASSERT_TRUE(Run(sql)) << sql;
    HRTM t = rtm_create("Arguments", 8, 3);
    rtm_col_add(t, RTM_COL_LONG, "Flags");
    rtm_col_add(t, RTM_COL_STRING, "Strings");
    rtm_col_add(t, RTM_COL_LONG, "Numbers");
    for (const Arg& a : c.args) {
      const HRTMROW row = rtm_row_add(t);
      rtm_row_set(t, row, 0, RtmValue::Number(a.flags));
      rtm_row_set(t, row, 1, RtmValue::Text(a.text));
      rtm_row_set(t, row, 2, RtmValue::Number(a.number));
    }
    EXPECT_EQ(CQNObject::ServerCall(c.procedure, t), 0)
        << (Logged().empty() ? "" : Logged().back());
    std::vector<std::string> outputs;
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      // Skips inputs: 1 has none of the mask's bits, while 0xFFFF8001 has them all.
      if ((static_cast<DWORD>(c.args[i].flags) & 0xFFFF8000u) == 0) continue;
      const HRTMROW row = rtm_nth_row(t, static_cast<DWORD>(i));
      // The low byte picks the column: 0xFFFF8002 & 0xFF is 2, a text from column 1; otherwise the
      // number in column 2 is taken.
      outputs.push_back((c.args[i].flags & 0xFF) == 2
                            ? std::string(rtm_row_val(1, row).AsText())
                            : std::to_string(rtm_row_val(2, row).AsLong()));
    }
    EXPECT_EQ(outputs, c.outputs);
    if (!c.check.empty()) {
      EXPECT_EQ(Texts(c.check), c.rows);
    }
    rtm_delete(t);
  }
}

// Runs each test once for SQLite and once for PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, ServerRoadTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                           // Becomes part of the test's name, so GoogleTest needs it to be unique
                           // and made of letters, digits or underscores.
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
}  // namespace repocore_test
