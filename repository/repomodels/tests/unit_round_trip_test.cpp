// A model of the test client stored for real: created, first saved and
// retrieved into a new unit on SQLite and PostgreSQL, then compared object
// by object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/errlog.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/message.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/persistence_unit_map.h"
#include "repository/repomodels/tests/unit_backend.h"
#include "repository/repomodels/tests/unit_client.h"
#include "repository/repomodels/tests/unit_tables.h"

namespace pm::test {
extern const char* const kTestDataDir;
}

namespace {

using pm::dbtest::Backend;
using unit_client::ClientFactory;
using unit_client::ClientObject;
using unit_client::ClientUnit;
using unit_client::kFolderClass;
using unit_client::kItemClass;
using unit_client::kLibraryClass;
using unit_client::kUnitClass;

// These three ids are the #PropertyId values of the property table that SetUp builds, so a change
// here needs the same change there.
constexpr unsigned kNote = 60;
constexpr unsigned kCount = 61;
constexpr unsigned kTarget = 62;

// A repository whose class, property and query tables the test gives.
class UnitRepository : public repocore_test::TestRepository {
 public:
  // The three accessors return references to the inherited handles, so that SetUp can assign its
  // own tables. It fills all three before it calls BuildLookups.
  HRTM& Classes() { return m_hClassRTM; }
  HRTM& Properties() { return m_hProperties; }
  HRTM& Queries() { return m_hQueryList; }
};

using unit_tables::Table;

// The catalogue: the shipped query file of the backend and the permission
// question the test answers with "none".
HRTM QueryCatalogue(Backend backend) {
  // lexically_normal removes the ".." steps in the text of the path without asking the disk:
  // "/r/x/y/../../queries/QuillonQuery.SQ3" becomes "/r/queries/QuillonQuery.SQ3".
  const std::filesystem::path file =
      (std::filesystem::path(pm::test::kTestDataDir) / ".." / ".." / "queries" /
       (backend == Backend::kSQLite ? "QuillonQuery.SQ3" : "QuillonQuery.PGS"))
          .lexically_normal();
  return unit_tables::QueryCatalogueOf(file.string());
}

// Each test runs against a fresh database with a repository, a library and the process-wide
// statics set up for it. Tests make their units through NewUnit, so that TearDown can find and
// empty them.
class RoundTripTest : public repocore_test::RepoCoreTest,
                      public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    CQNObject::SetCurrentClassFactory(&factory);
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // A backend that gives no database skips the test. GTEST_SKIP leaves SetUp here, and TearDown
    // still runs, which is why it tests repo, library and proc for null.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db, &why)) GTEST_SKIP() << why;
    const std::filesystem::path shipped =
        std::filesystem::path(pm::platform::LibraryFile("repoobjects")).parent_path();
    folder = std::make_unique<repocore_test::ScopedQueryFolder>();
    ASSERT_EQ(unit_backend::MakeUnitRepository(GetParam(), db, shipped, *folder, proc), "");
    repo = new UnitRepository();
    // Only class 60 is marked as a persistence unit, and of the classes it contains only Folder is
    // a container. The tests rely on this: folders get catalogue rows of their own, items only
    // count in the unit's row.
    repo->Classes() = Table(
        {"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable", "#IsPhysical",
         "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
        {{"40", "Library", "1", "1", "0", "0", "Library", "0", "0", "0"},
         {"60", "Process Model", "40", "0", "0", "0", "Model", "1", "0", "0"},
         {"61", "Folder", "60", "1", "0", "0", "Folder", "0", "0", "0"},
         {"62", "Item", "60", "0", "0", "0", "Item", "0", "0", "0"}});
    repo->Properties() = Table({"#PropertyId", "#ClientId", "PropertyName", "#IsString",
                                "#IsNumber", "#IsObject", "#IsList", "#ValueObjectClassId"},
                               {{"60", "0", "Note", "0", "0", "0", "0", "0"},
                                {"61", "0", "Count", "0", "1", "0", "0", "0"},
                                {"62", "0", "Target", "0", "0", "1", "0", "62"}});
    repo->Queries() = QueryCatalogue(GetParam());
    repo->BuildLookups();
    // These statics outlive the fixture object, so values left here would reach the next test.
    // TearDown clears the current repository and calls ResetStatics.
    CQNRepository::m_nLibraryClass = kLibraryClass;
    CQNRepository::m_nDoCreate = 1;
    CQNObject::SetCurrentRepository(repo);
    CQNObject::m_bIsDBO = 1;
    library = new ClientObject(kLibraryClass, nullptr, "Lib", nullptr, 7);
    logDir = (std::filesystem::path(folder->Folder()) / "logs").string();
    pm::platform::SetErrorLogFolder(logDir);
  }
  void TearDown() override {
    // The units are emptied while the library, their context, still exists. The vector holds plain
    // pointers and deletes nothing itself.
    for (ClientUnit* unit : units) {
      unit->MarkClosed();
      unit->DropContents(nullptr);
    }
    if (library != nullptr) {
      library->DropContents(nullptr);
      library->Drop();
    }
    // The static pointer is cleared before the repository is dropped, so it does not point at a
    // dropped object during the steps that follow.
    CQNObject::SetCurrentRepository(nullptr);
    if (repo != nullptr) repo->Drop();
    CQNRepository::ResetStatics();
    CQNObject::m_CurrentServer = nullptr;
    if (proc != nullptr) proc->Close();
    proc.reset();
    folder.reset();
    pm::platform::ResetErrorLog();
    RepoCoreTest::TearDown();
  }

  // Id 0 makes a unit that Create will give its id; the id of a stored unit makes a second unit in
  // memory to retrieve into. The call is made on the fixture's own factory whichever factory is
  // current, and the cast needs that factory to answer a ClientUnit for kUnitClass.
  ClientUnit* NewUnit(const char* name, DWORD id) {
    CQNFactoryContext made(kUnitClass, name, id);
    made.SetMasterId(id);
    auto* unit =
        static_cast<ClientUnit*>(factory.CreatePersistenceUnit(kUnitClass, &made, library));
    units.push_back(unit);
    return unit;
  }

  // 1,000 objects: 10 folders, 5 folders in each, 940 items spread over
  // them, with texts (every tenth of 700 characters), numbers, references
  // and origin ids.
  static std::vector<unit_client::ModelObject> Model() {
    // The third field is the index of the container in this vector, with -1 for the unit, so the
    // order of the three loops matters. Indexes 0 to 9 are the F folders, 10 to 59 the G folders
    // and 60 to 999 the items. G7 has container 7 / 5 = 1, which is F1, and I57 has 10 + 57 % 50 =
    // 17, which is G7.
    std::vector<unit_client::ModelObject> model;
    for (int i = 0; i < 10; ++i)
      model.push_back({kFolderClass, "F" + std::to_string(i), -1, {}, {}, {}});
    for (int i = 0; i < 50; ++i)
      model.push_back({kFolderClass, "G" + std::to_string(i), i / 5, {}, {}, {}});
    for (int i = 0; i < 940; ++i) {
      unit_client::ModelObject m{kItemClass, "I" + std::to_string(i), 10 + i % 50, {}, {}, {}};
      std::string text = "note " + std::to_string(i);
      // The long texts run through the alphabet from a letter that depends on i, and stop at
      // exactly 700 characters: I0 starts with "a", I10 with "k". The length makes the server
      // store the text in several pieces, which the first test counts.
      if (i % 10 == 0) {
        text.clear();
        for (int k = 0; text.size() < 700; ++k) text += static_cast<char>('a' + (i + k) % 26);
      }
      m.texts = {{kNote, text}};
      m.numbers = {{kCount, static_cast<DWORD>(i * 3)}, {kCount, static_cast<DWORD>(i)}};
      if (i > 0) m.references = {{kTarget, 60 + (i * 7) % i}};
      model.push_back(m);
    }
    return model;
  }

  // Gives an object's values as one text, so that two objects of different units compare with a
  // single EXPECT_EQ. A text "note 7" appears as "60:note 7,;". The object must derive from
  // CQNDefaultPhysPropHandler, as the result of the cast is used unchecked.
  static std::string Values(CQNObject* o) {
    auto* handler = dynamic_cast<CQNDefaultPhysPropHandler*>(o);
    std::string out;
    for (unsigned id : {kNote, kCount, kTarget}) {
      const int number = handler->FindPhysicalProp(id);
      // A negative number means the object lacks the property. It is left out altogether, so a
      // missing property differs from one that is present without values, which gives "60:;".
      if (number < 0) continue;
      out += std::to_string(id) + ":";
      const unsigned n = handler->GetPhysicalPropValueCount(number);
      for (unsigned v = 0; v < n; ++v) {
        const RTM_VAL value = handler->GetPhysicalPropValue(number, static_cast<WORD>(v));
        if (id == kTarget) {
          // References are written by the id of their target, because the saved and the loaded
          // unit hold different objects at different addresses. A null target reads "#0".
          CQNObject* target = static_cast<CQNObject*>(const_cast<void*>(value.ptr));
          out += "#" + std::to_string(target != nullptr ? target->GetId() : 0) + ",";
        } else {
          CString text;
          handler->GetPhysicalPropString(number, text, static_cast<int>(v));
          out += text + ",";
        }
      }
      out += ";";
    }
    return out;
  }

  // The rows of a query as "a|b|..." lines (null as "-").
  std::vector<std::string> Rows(const std::string& sql) {
    HRTM table = 0;
    std::vector<std::string> out;
    // A failed query shows as a line "failed" instead of ending the test, so the caller's
    // comparison of the lines reports it. The handle starts at 0, and without a table both the
    // loop and the delete are passed over.
    if (CQNObject::ServerExecuteQueryText(sql.c_str(), "rows", &table, 10, nullptr, nullptr,
                                          nullptr, 0) != 0)
      out.push_back("failed");
    for (DWORD r = 0; table != 0 && r < rtm_get_nrows(table); ++r) {
      const HRTMROW row = rtm_nth_row(table, r);
      std::string line;
      for (int c = 0; c < rtm_get_ncols(table); ++c) {
        if (c != 0) line += "|";
        if (rtm_is_null(c, row)) {
          line += "-";
        } else if (rtm_col_type(table, c) == RTM_COL_STRING) {
          line += rtm_row_val(c, row).AsText();
        } else {
          line += std::to_string(rtm_row_val(c, row).AsLong());
        }
      }
      out.push_back(line);
    }
    if (table != 0) rtm_delete(table);
    return out;
  }
  std::vector<std::string> Catalogue() {
    // The tests search for pieces of these lines, such as "|Large|2100|", and one reads the
    // archive flag as the last character. The order of the columns is therefore fixed, and the
    // order by id lets a test expect a later unit in a later row.
    return Rows(
        "SELECT ObjectId, ObjectName, ObjectCount, SpecialObjectCount, PropertyCount, "
        "CreatedBy, IsArchive FROM qnLibrary ORDER BY ObjectId");
  }

  ClientFactory factory;
  std::string logDir;
  pm::dbtest::FreshDatabase db;
  std::unique_ptr<repocore_test::ScopedQueryFolder> folder;
  std::unique_ptr<CQNServerProc> proc;
  // The repository and the library are released with Drop in TearDown, not with delete, and stay
  // null when SetUp ends early.
  UnitRepository* repo = nullptr;
  ClientObject* library = nullptr;
  std::vector<ClientUnit*> units;
};

TEST_P(RoundTripTest, AThousandObjectsComeBackEqual) {
  ClientUnit* saved = NewUnit("Order model", 0);
  saved->model = Model();
  saved->RetrieveFromClient();
  CQNRefResolver* r = saved->GetResolver();
  ASSERT_EQ(r->GetObjectCount(), 1000u);
  BYTE origin[20];
  int n = 0;
  // GetNextObject takes no argument, so the resolver itself keeps the position of the walk. A
  // second walk over the same resolver must not start inside this one.
  for (CQNObject* o = r->GetFirstObject(); o != nullptr; o = r->GetNextObject(), ++n) {
    if (n % 3 != 0) continue;
    // Only every third object gets an origin id, so objects with and without one are both stored.
    // Objects 3 and 771 have the same first 19 bytes, starting with 4, and differ in the last
    // byte: 0 against 771 >> 8 = 3.
    for (int b = 0; b < 20; ++b) origin[b] = static_cast<BYTE>(n + b + 1);
    // Each object its own origin id: the low byte alone repeats every 256.
    origin[19] = static_cast<BYTE>(n >> 8);
    o->SetOriginId(origin);
  }
  ASSERT_EQ(saved->Create(), 0) << LastLogged();
  // The unit was made with id 0, so its master id can only be set once Create has given the real
  // id. The qualified name calls the base class's method directly, past any override.
  saved->CQNPersistenceUnit::SetMasterId(saved->GetId());
  ASSERT_EQ(saved->InitialSave(), 0) << LastLogged();
  repo->EndBulkCopy();
  EXPECT_EQ(saved->AccessMode(), 6);

  const std::vector<std::string> catalogue = Catalogue();
  ASSERT_EQ(catalogue.size(), 61u) << "the unit and its 60 folders";
  const std::string id = std::to_string(saved->GetId());
  const std::string user = proc->GetUserName();
  // The unit's row carries the property count of all its objects together, so the expected number
  // is summed from the objects in memory.
  long properties = 0;
  for (CQNObject* o = r->GetFirstObject(); o != nullptr; o = r->GetNextObject())
    properties += o->GetPhysicalPropCount();
  EXPECT_NE(std::find(catalogue.begin(), catalogue.end(),
                      id + "|Order model|1000|0|" + std::to_string(properties) + "|" + user + "|0"),
            catalogue.end())
      << catalogue.back();
  EXPECT_NE(std::find(catalogue.begin(), catalogue.end(),
                      std::to_string(r->GetFirstObject()->GetId()) + "|F0|0|0|0|" + user + "|0"),
            catalogue.end());
  LONG master = static_cast<LONG>(saved->GetId());
  // Starting at -1 keeps an output the call never wrote from passing as a result. The longest text
  // gives 250 + 250 + 200 characters, hence 3.
  LONG pieces = -1;
  ASSERT_EQ(CQNObject::ServerCall("qn_MaxSeqCnt", nullptr, 2, 0x0001, static_cast<void*>(&master),
                                  4, 0x8001, static_cast<void*>(&pieces), 4),
            0);
  EXPECT_EQ(pieces, 3) << "700 characters in pieces of 250";

  ClientUnit* loaded = NewUnit("Order model", saved->GetId());
  CQNFactoryContext made(kUnitClass, "Order model", saved->GetId());
  made.SetMasterId(saved->GetId());
  ASSERT_EQ(loaded->RetrieveFromServer(0, 0, &made), 0) << LastLogged();
  EXPECT_EQ(loaded->postObjectLoads, 1);
  EXPECT_EQ(loaded->postRetrieves, 1);
  CQNRefResolver* back = loaded->GetResolver();
  EXPECT_EQ(back->GetObjectCount(), 1002u) << "the unit twice, then the objects";
  int compared = 0;
  for (CQNObject* o = r->GetFirstObject(); o != nullptr; o = r->GetNextObject()) {
    CQNObject* other = nullptr;
    ASSERT_EQ(back->LookupObject(o->GetId(), other), 1) << o->GetId();
    // Were the lookup to answer the saved object itself, every comparison below would hold
    // trivially.
    ASSERT_NE(other, o);
    EXPECT_EQ(other->GetMasterId(), o->GetMasterId());
    EXPECT_EQ(other->GetVersion(), o->GetVersion());
    EXPECT_EQ(std::memcmp(other->GetOriginIdPtr(), o->GetOriginIdPtr(), 20), 0) << o->GetId();
    const DWORD context = o->GetContext() == saved ? loaded->GetId() : o->GetContext()->GetId();
    ASSERT_NE(other->GetContext(), nullptr);
    EXPECT_EQ(other->GetContext()->GetId(), context);
    EXPECT_EQ(Values(other), Values(o)) << o->GetId();
    ++compared;
  }
  EXPECT_EQ(compared, 1000);
  EXPECT_TRUE(loaded->IsOpen());

  // The syncer's query brings the same objects.
  ClientUnit* synced = NewUnit("Order model", saved->GetId());
  ASSERT_EQ(synced->RetrieveFromServer(0x1000, 0, &made), 0) << LastLogged();
  EXPECT_EQ(synced->GetResolver()->GetObjectCount(), 1002u);

  // A named version is a unit of its own; the working unit stays as it was.
  const DWORD id0 = saved->GetId();
  const DWORD version0 = saved->GetVersion();
  // The 99 shows that SaveVersion really writes its output, since 0 is expected afterwards.
  unsigned long out = 99;
  ASSERT_EQ(saved->SaveVersion("Order model v2", "second", out), 0) << LastLogged();
  repo->EndBulkCopy();
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(saved->GetId(), id0);
  EXPECT_EQ(saved->GetVersion(), version0);
  EXPECT_STREQ(saved->GetName(), "Order model");
  // The count of 1000 picks out the units, as the folders' rows have 0. The order by id also
  // checks that the version got a higher id than the working unit.
  const std::vector<std::string> versions =
      Rows("SELECT ObjectName FROM qnLibrary WHERE ObjectCount = 1000 ORDER BY ObjectId");
  EXPECT_EQ(versions, (std::vector<std::string>{"Order model", "Order model v2"}));
  std::ifstream log(pm::platform::ErrorLogPath());
  std::string head;
  std::getline(log, head);
  EXPECT_NE(head.find(std::string("Error Log for ") + ExtGetAppServerName(proc->GetDbmsSql()) +
                      "\\" + proc->GetServerName() + "\\Lib\\Order model"),
            std::string::npos)
      << head;
}

// A unit of more objects than one call of the server hands out (1024)
// takes its ids in blocks: each object its own id, past every id in use,
// and the unit's row counts them all.
TEST_P(RoundTripTest, AUnitLargerThanOneIdBlockGetsADistinctIdForEachObject) {
  ClientUnit* saved = NewUnit("Large", 0);
  // With at most 1024 ids a call, 2100 objects need at least three calls, such as 1024 + 1024 +
  // 52, so two block borders are crossed.
  for (int i = 0; i < 2100; ++i)
    saved->model.push_back({kFolderClass, "F" + std::to_string(i), -1, {}, {}, {}});
  saved->RetrieveFromClient();
  CQNRefResolver* r = saved->GetResolver();
  ASSERT_EQ(r->GetObjectCount(), 2100u);
  ASSERT_EQ(saved->Create(), 0) << LastLogged();
  repo->EndBulkCopy();
  // The set drops repeated ids, so its size equals the object count only when no two objects share
  // one.
  std::set<DWORD> ids;
  for (CQNObject* o = r->GetFirstObject(); o != nullptr; o = r->GetNextObject()) {
    EXPECT_NE(o->GetId(), 0u);
    EXPECT_EQ(o->GetMasterId(), o->GetId());
    ids.insert(o->GetId());
  }
  EXPECT_EQ(ids.size(), 2100u);
  EXPECT_EQ(ids.count(saved->GetId()), 0u);
  const std::vector<std::string> rows = Catalogue();
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [](const std::string& row) {
                           return row.find("|Large|2100|") != std::string::npos;
                         }),
            rows.end());
}

TEST_P(RoundTripTest, CreateWritesTheUnitsRowAndOnlyTheContainersItKeeps) {
  ClientUnit* empty = NewUnit(std::string(200, 'u').c_str(), 0);
  // RetrieveFromClient is not called for this unit, so the test gives it an empty resolver itself.
  empty->SetResolver(new CQNRefResolver(empty));
  ASSERT_EQ(empty->Create(), 0) << LastLogged();
  repo->EndBulkCopy();
  std::vector<std::string> rows = Catalogue();
  ASSERT_EQ(rows.size(), 1u) << "no objects: one row, and 0 ids asked for";
  // A plug-in object's name is at most 127 characters long already.
  EXPECT_NE(rows[0].find("|" + std::string(127, 'u') + "|0|0|0|"), std::string::npos) << rows[0];

  ClientUnit* filtered = NewUnit("filtered", 0);
  filtered->model = {{kFolderClass, "kept out", -1, {}, {}, {}}, {kItemClass, "i", 0, {}, {}, {}}};
  filtered->RetrieveFromClient();
  filtered->filterContainers = true;
  filtered->MakeArchive();
  ASSERT_EQ(filtered->Create(), 0) << LastLogged();
  repo->EndBulkCopy();
  rows = Catalogue();
  // The two rows are the empty unit and this one. The count in the row stays 2: leaving out the
  // folder's row does not take the folder from the unit's objects.
  ASSERT_EQ(rows.size(), 2u) << "the folder is left out";
  EXPECT_NE(rows[1].find("|filtered|2|0|0|"), std::string::npos) << rows[1];
  EXPECT_EQ(rows[1].back(), '1') << "the archive flag";
}

// With a query connection open (as the library manager leaves one), the
// catalogue rows of a new unit and of its containers still go on the
// connection that saves: none is lost.
TEST_P(RoundTripTest, CatalogueRowsOfUnitAndContainersAreStoredWithAQueryConnectionOpen) {
  repo->SetNoQueryConnection(false);
  ASSERT_EQ(repo->ConnectForQuery(), 0) << LastLogged();
  ASSERT_NE(repo->GetQueryServer(), nullptr);
  ClientUnit* saved = NewUnit("Order handling", 0);
  saved->model = {{kFolderClass, "Lane A", -1, {}, {}, {}},
                  {kFolderClass, "Lane B", -1, {}, {}, {}},
                  {kItemClass, "Step", 0, {}, {}, {}}};
  saved->RetrieveFromClient();
  ASSERT_EQ(saved->Create(), 0) << LastLogged();
  ASSERT_EQ(repo->EndBulkCopy(), 0) << LastLogged();
  repo->DisconnectForQuery();
  // The item has no row but is counted in the unit's 3. Ordering by name keeps the expectation
  // free of how ids were given out.
  EXPECT_EQ(Rows("SELECT ObjectName, ObjectCount FROM qnLibrary ORDER BY ObjectName"),
            (std::vector<std::string>{"Lane A|0", "Lane B|0", "Order handling|3"}));
}

// A catalogue row the server refuses is not a created unit.
TEST_P(RoundTripTest, ACatalogueRowThatCannotBeSentFailsTheCreate) {
  // The table is not renamed back, since each test gets its own fresh database.
  proc->ExecuteCommand("ALTER TABLE qnLibrary RENAME TO qnLibraryAway");
  proc->FlushResults();
  CMessage::m_nMessageFlags |= kMsgNeverDisplay;
  ClientUnit* saved = NewUnit("Order handling", 0);
  saved->model = {{kFolderClass, "Lane A", -1, {}, {}, {}}};
  saved->RetrieveFromClient();
  // An EXPECT and not an ASSERT: the test must go on to clear the static message flag below, or
  // later tests would run with it set.
  EXPECT_NE(saved->Create(), 0);
  repo->EndBulkCopy();
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
}

// Ends the connection's server process (from a second connection) when the
// first object of a retrieval is made.
class KillingFactory : public ClientFactory {
 public:
  using ClientFactory::CreateObject;
  // The kill waits for the first object to be made, so it falls inside the retrieval and not
  // before it. Setting killer to null limits it to one time and lets the test see that it took
  // place.
  CQNObject* CreateObject(SHORT classId, CQNObject* owner, CQNFactoryContext* made) override {
    if (killer != nullptr) {
      killer->ExecuteCommand(("SELECT pg_terminate_backend(" + pid + ")").c_str());
      killer->FlushResults();
      killer = nullptr;
    }
    return ClientFactory::CreateObject(classId, owner, made);
  }
  CQNServerProc* killer = nullptr;
  std::string pid;
};

TEST_P(RoundTripTest, ABackendEndedDuringTheObjectQueryFailsTheRetrieval) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a server process to end";
  ClientUnit* saved = NewUnit("Order model", 0);
  saved->model = {{kFolderClass, "f", -1, {}, {}, {}},
                  {kItemClass, "i", 0, {{kNote, "x"}}, {}, {}}};
  saved->RetrieveFromClient();
  ASSERT_EQ(saved->Create(), 0) << LastLogged();
  saved->CQNPersistenceUnit::SetMasterId(saved->GetId());
  ASSERT_EQ(saved->InitialSave(), 0) << LastLogged();
  repo->EndBulkCopy();
  // The id has to be asked on the fixture's own connection, because it names the server process
  // that answers the question.
  const std::vector<std::string> pid = Rows("SELECT CAST(pg_backend_pid() AS INTEGER)");
  ASSERT_EQ(pid.size(), 1u);
  std::unique_ptr<CQNServerProc> killer = repocore_test::ConnectBackend(GetParam(), db);
  ASSERT_NE(killer, nullptr);
  KillingFactory killing;
  killing.killer = killer.get();
  killing.pid = pid[0];
  CQNObject::SetCurrentClassFactory(&killing);
  ClientUnit* loaded = NewUnit("Order model", saved->GetId());
  CQNFactoryContext made(kUnitClass, "Order model", saved->GetId());
  made.SetMasterId(saved->GetId());
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> quiet;  // the failure is reported
  EXPECT_NE(loaded->RetrieveFromServer(0, 0, &made), 0);
  EXPECT_EQ(killing.killer, nullptr) << "the server process was ended";
  EXPECT_FALSE(loaded->IsOpen());
  EXPECT_EQ(PersistenceUnitMap()->Lookup(loaded), nullptr);
  // The static still points at killing, a local of this test, so the fixture's factory is put back
  // before that object ends. The checks above are EXPECTs, so a failure does not skip this.
  CQNObject::SetCurrentClassFactory(&factory);
  killer->Close();
}

INSTANTIATE_TEST_SUITE_P(Backends, RoundTripTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
