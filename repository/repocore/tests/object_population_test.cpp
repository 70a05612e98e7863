// A model's first save: ids reserved in blocks, the row estimate, the bulk
// population of the object table, the physical properties and the subject
// areas, on a DB-Library double and on both real backends.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/dbaccess/testing/virtual_ctlib.h"
#include "repository/dbaccess/testing/virtual_dblib.h"
#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/long_id.h"
#include "repository/repocore/subject_area.h"
#include "repository/repocore/tests/population_support.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repocore/tests/server_operation_scope.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;

// Class ids private to these tests. SetUp registers 22 as the subject area class, and 21 reappears
// as ClassId in the rows read back.
constexpr SHORT kModel = 20;
constexpr SHORT kEntity = 21;
constexpr SHORT kArea = 22;

// An object whose property walk notes whether message 2402 is quiet.
class NotingObject : public CQNBaseObject {
 public:
  // The vector is borrowed from the test, which reads it after the population.
  NotingObject(const char* name, CQNObject* context, std::vector<bool>* seen)
      : CQNBaseObject(kEntity, name, context, 0), seen_(seen) {}
  // Notes the state at the very moment the population asks for the properties, then hands on to
  // the base so that what gets written is unchanged.
  CQNPhysPropIter* GetPropertyIterator() override {
    seen_->push_back(CQNServerProc::IsSuppressed(2402, 0));
    return CQNBaseObject::GetPropertyIterator();
  }

 private:
  std::vector<bool>* seen_;
};

// A model that keeps its objects on one chain.
class ModelContainer : public CQNBaseObject {
 public:
  ModelContainer() : CQNBaseObject(kModel, "Model", nullptr, kModelId) {}
  // Ignores the class and answers one head for all, so entities and subject areas share a chain
  // and any member finds its context.
  CQNObject** GetContextChainAnchor(SHORT) override { return &head_; }

  // Fixed, so that the container needs no id from the server; the tests expect it as ContainerId
  // and ContextId of the rows.
  static constexpr DWORD kModelId = 900000;

 private:
  CQNObject* head_ = nullptr;
};

class PopulationTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repository_ = MakeRepository("Rep");
    CQNObject::SetCurrentRepository(repository_.get());
    CQNObject::SetCurrentClassFactory(&factory_);
    // Must match the class that Add uses for subject areas.
    CQNRepository::m_nSubjectAreaClass = kArea;
    container_ = new ModelContainer();
    container_->Use();
  }
  // The order matters. The operation host goes first, as it may be an object of the test; members
  // go before their container; the current server pointer is cleared before the connection it
  // points to is closed and freed; the library doubles are removed last, since the connection runs
  // on them.
  void TearDown() override {
    pm::repocore::SetServerOperationHost(nullptr);
    for (CQNObject* o : objects_) o->Drop();
    objects_.clear();
    // Members take a use of their context that their end does not give back.
    if (container_ != nullptr) {
      // Drop answers the uses left, and 0 means the container has been destroyed, so it must not
      // be touched after the loop.
      while (container_->Drop() > 0) {
      }
    }
    CQNObject::SetCurrentRepository(nullptr);
    repository_.reset();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    pm::dbtest::RemoveVirtualDblib();
    pm::dbtest::RemoveVirtualCtlib();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  // An id of 0 means none assigned yet. Class 22 builds a real CQNSubjectArea, which is what makes
  // the downcasts in the subject area test valid. The order of the calls is the order of
  // iteration, and so the order in which ids are given out.
  CQNBaseObject* Add(const char* name, DWORD id = 0, SHORT classId = kEntity) {
    CQNBaseObject* o = classId == kArea ? new CQNSubjectArea(name, container_, id)
                                        : new CQNBaseObject(classId, name, container_, id);
    objects_.push_back(o);
    return o;
  }
  std::unique_ptr<ListIterator> Iterator() {
    return std::make_unique<ListIterator>(container_, objects_);
  }
  // Kind 173 runs on the Ct-Lib double, other kinds on the DB-Library double. The double is
  // installed before Init, so that the connection finds it in place of a real client library.
  void Dblib(int kind) {
    if (kind == 173) {
      pm::dbtest::InstallVirtualCtlib(&ct_);
    } else {
      pm::dbtest::InstallVirtualDblib(&lib_);
    }
    proc_ = std::make_unique<CQNServerProc>(ServerTypeOfKind(kind));
    ASSERT_EQ(proc_->Init(&QuietServerMessage, &QuietServerMessage), kTvrOk);
    ASSERT_EQ(proc_->Connect(0, "sa", "secret", "dbhost"), kTvrOk);
    // A borrowed pointer: proc_ keeps ownership, and the static server calls go through this one.
    CQNObject::m_CurrentServer = proc_.get();
  }

  RepositoryPtr repository_;
  CQNClassFactory factory_;
  CQNBaseObject* container_ = nullptr;
  std::vector<CQNObject*> objects_;
  pm::dbtest::VirtualDblib lib_;
  pm::dbtest::VirtualCtlib ct_;
  std::unique_ptr<CQNServerProc> proc_;
  // Plays the server's id procedure once a test installs it as host. It hands out ids from 1000
  // upwards, records the size of each block asked for, and can answer zero from a chosen position.
  IdServer ids_;
};

TEST_F(PopulationTest, IdsAreReservedInBlocksOf1024AndGivenOutInIterationOrder) {
  for (int i = 0; i < 2500; ++i) Add(("o" + std::to_string(i)).c_str());
  pm::repocore::SetServerOperationHost(&ids_);
  auto it = Iterator();
  ASSERT_EQ(CQNObject::ServerAssignIds(it.get()), 0);
  // 2500 objects need two full blocks of 1024 and a last one of 452, which asks for no more than
  // is left. Numbering runs on across the borders: object 1023 gets 2023 and object 1024 gets
  // 2024.
  EXPECT_EQ(ids_.blocks, (std::vector<LONG>{1024, 1024, 452}));
  for (std::size_t i = 0; i < objects_.size(); ++i) ASSERT_EQ(objects_[i]->GetId(), 1000u + i) << i;
  // One id for one object.
  CQNObject* single = Add("single");
  ASSERT_EQ(CQNObject::ServerAssignId(single), 0);
  // The 2500 objects used 1000 to 3499, so the next id is 3500.
  EXPECT_EQ(single->GetId(), 3500u);
  EXPECT_EQ(ids_.blocks.back(), 1);
  // An empty iteration asks for nothing.
  ids_.blocks.clear();
  ListIterator empty(container_, {});
  EXPECT_EQ(CQNObject::ServerAssignIds(&empty), 0);
  EXPECT_TRUE(ids_.blocks.empty());
}

TEST_F(PopulationTest, AZeroIdFromTheServerStopsTheAssignmentWith2) {
  for (int i = 0; i < 5; ++i) Add(("o" + std::to_string(i)).c_str());
  // Positions count from 0: objects 0 to 2 receive 1000 to 1002, and the zero meets object 3.
  ids_.zeroAt = 3;
  pm::repocore::SetServerOperationHost(&ids_);
  auto it = Iterator();
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ServerAssignIds(it.get()), 2);
  EXPECT_EQ(LastBoxText(), "Error allocating objects in Quillon database. Please retry later");
  EXPECT_EQ(LastLogged(), LastBoxText());
  EXPECT_EQ(objects_[2]->GetId(), 1002u);
  EXPECT_EQ(objects_[3]->GetId(), 0u) << "no object past the zero gets an id";
  // A failing procedure answers its own code.
  struct Failing : pm::repocore::BuiltServerOperations {
    // Fails without filling any parameter, so the 19 checked below can only be the procedure's own
    // code handed through.
    TVRRC call(const char*, int*, std::vector<pm::repocore::ServerCallParam>&) override {
      return TVRRC{19};
    }
  } failing;
  // Declared after the object it installs, so the scope ends before that object does.
  ServerOperationScope serving(failing);
  EXPECT_EQ(CQNObject::ServerAssignIds(it.get()), 19);
  EXPECT_EQ(CQNObject::ServerAssignId(objects_[4]), 19);
}

TEST_F(PopulationTest, TheEstimateCountsRowsPropertiesFeaturesAndTextRows) {
  struct Case {
    std::size_t length;
    unsigned long rows;
  } const cases[] = {{250, 1}, {251, 2}, {0, 0}, {500, 2}, {1, 1}};
  // A text row holds 250 characters, rounded up: 251 takes two rows, 500 still two, and an empty
  // text none. The size passed includes the terminating zero, which costs no row: 250 characters
  // are passed as 251 and count as one.
  for (const Case& c : cases) {
    CQNBaseObject* text = Add("t");
    const std::string value(c.length, 'x');
    text->SetTextProp(5, 2, static_cast<WORD>(value.size() + 1), value.c_str());
    EXPECT_EQ(text->GetTextPropRows(), c.rows) << c.length;
  }
  // The texts above would enter the sum below, so the list starts again from nothing.
  for (CQNObject* o : objects_) o->Drop();
  objects_.clear();
  CQNBaseObject* a = Add("a");
  a->SetPhysicalProp(3, DWORD{1}, 0, 1);
  a->SetPhysicalProp(4, "four", 0, 1);
  // 300 characters make two text rows, 250 and 50.
  const std::string long_text(300, 'y');
  a->SetTextProp(9, 2, static_cast<WORD>(long_text.size() + 1), long_text.c_str());
  Add("b");
  container_->SetPhysicalProp(3, DWORD{2}, 0, 1);
  auto it = Iterator();
  // a: 1 + 2 + 2, b: 1, the container 1 (no row of its own).
  EXPECT_EQ(CQNObject::ServerCountObjectIds(it.get()), 7);
}

// With an empty iteration the population answers 0 before it opens a bulk copy, so the repository
// is not left in bulk mode and no EndBulkCopy is due.
TEST_F(PopulationTest, NothingToWriteStartsNoBulkCopy) {
  Dblib(172);
  ListIterator empty(container_, {});
  EXPECT_EQ(CQNObject::ServerPopulate(&empty), 0);
  EXPECT_EQ(lib_.Count("bcp_init"), 0);
  EXPECT_FALSE(repository_->IsBulkCopy());
}

// Message 2402 must be suppressed while rows are written and audible again afterwards, whether the
// population succeeds or fails. The noting object looks from inside the run; the checks after each
// call look from outside.
TEST_F(PopulationTest, SybaseKeeps2402QuietWhileWritingAndLiftsItOnEveryWayOut) {
  Dblib(173);
  std::vector<bool> seen;
  auto* noting = new NotingObject("n", container_, &seen);
  objects_.push_back(noting);
  noting->SetPhysicalProp(3, DWORD{5}, 0, 1);
  auto it = Iterator();
  ASSERT_EQ(CQNObject::ServerPopulate(it.get()), 0);
  // A single true: the properties were walked once, and the suppression was already on.
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_FALSE(CQNServerProc::IsSuppressed(2402, 0));
  EXPECT_EQ(noting->GetVersion(), 1u) << "a new object has version 1 in memory too";
  EXPECT_EQ(repository_->EndBulkCopy(), 0);

  // A row the server refuses ends the population with 41; the quiet is
  // lifted all the same.
  ct_.failing.insert("ct_send");
  auto again = Iterator();
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ServerPopulate(again.get()), 41);
  EXPECT_FALSE(CQNServerProc::IsSuppressed(2402, 0));
  repository_->EndBulkCopy();
}

// --- The real backends ---

class PopulationBackendTest : public PopulationTest, public ::testing::WithParamInterface<Backend> {
 protected:
  // When the backend cannot be reached the test is skipped with the reason. TearDown still runs
  // then, and copes because folder_ and proc_ are still null.
  void SetUp() override {
    PopulationTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    // The query folder and the current server both have to stand before the batch files run, as
    // those are found by name and executed on the current connection.
    folder_ = std::make_unique<ScopedQueryFolder>();
    folder_->CopyShipped({"QuillonSchema.SQL", "QuillonStoredProc1.SQL", "QuillonSecurity.SQL"});
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    CQNObject::m_CurrentServer = proc_.get();
    // The schema comes first, then the procedures and the security script; a failure in one stops
    // the set-up.
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSchema"), 0);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonStoredProc1"), 0);
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonSecurity"), 0);
  }
  void TearDown() override {
    folder_.reset();
    PopulationTest::TearDown();
  }
  // A row comes back as one string, its columns joined by '|', with '-' for a column that has no
  // value.
  std::vector<std::string> Rows(const std::string& sql) { return QueryRows(sql); }
  LONG Count(const std::string& from) { return QueryCount(from); }

  // TearDown of the base closes proc_ before members are destroyed, so no connection is open when
  // this one ends.
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
};

// One object without an origin id is followed by one with it. If the value were bound once for the
// whole copy, one of the two rows would come out wrong.
TEST_P(PopulationBackendTest, ObjectRowsCarryContextVersionAndOriginIdBoundPerRow) {
  BYTE origin[20];
  for (int i = 0; i < 20; ++i) origin[i] = static_cast<BYTE>(0xA0 + i);
  CQNBaseObject* first = Add("first");
  CQNBaseObject* second = Add("second");
  second->SetOriginId(origin);
  // A version set beforehand is kept, so this row starts at 4, while the first object goes from 0
  // to 1.
  second->SetVersion(4);
  auto it = Iterator();
  ASSERT_EQ(CQNObject::ServerAssignIds(it.get()), 0);
  ASSERT_GT(first->GetId(), 0u);
  EXPECT_EQ(second->GetId(), first->GetId() + 1);
  ASSERT_EQ(CQNObject::ServerPopulate(it.get()), 0);
  // The population leaves the bulk copy open; rows are read back only after it has been ended.
  EXPECT_EQ(repository_->EndBulkCopy(), 0);
  const std::string a = std::to_string(first->GetId()), b = std::to_string(second->GetId());
  std::string hex;
  QNOLongId(origin).ConvertToStorageFormat(0, hex);
  // A new object is its own master, so its id stands in the first two columns; the container's
  // 900000 fills the next two.
  EXPECT_EQ(Rows("SELECT ObjectId, MasterId, ContainerId, ContextId, ClassId, StartVersion, "
                 "EndVersion, OriginId FROM qnObject ORDER BY ObjectId"),
            (std::vector<std::string>{a + "|" + a + "|900000|900000|21|1|-|-",
                                      b + "|" + b + "|900000|900000|21|4|-|" + hex}));
  EXPECT_EQ(first->GetVersion(), 1u);
}

TEST_P(PopulationBackendTest, TenThousandObjectsWithFivePropertiesEachReadBackEqual) {
  for (int i = 0; i < 10000; ++i) {
    CQNBaseObject* o = Add(("o" + std::to_string(i)).c_str());
    // The values are unique across objects: object 3 gets 31, 32, 33, 34 and "text 3". A value
    // stored under the wrong object therefore shows up.
    for (unsigned p = 1; p <= 4; ++p) o->SetPhysicalProp(p, static_cast<DWORD>(i * 10) + p, 0, 1);
    o->SetPhysicalProp(5, ("text " + std::to_string(i)).c_str(), 0, 1);
  }
  container_->SetPhysicalProp(9, "model", 0, 1);
  auto it = Iterator();
  ASSERT_EQ(CQNObject::ServerAssignIds(it.get()), 0);
  ASSERT_EQ(CQNObject::ServerPopulate(it.get()), 0);
  EXPECT_EQ(repository_->EndBulkCopy(), 0);
  EXPECT_EQ(Count("qnObject"), 10000);
  // 10000 objects with 5 properties give 50000 rows, and the model's own property is the one more.
  // The model adds no row to qnObject, hence exactly 10000 there.
  EXPECT_EQ(Count("qnObjectProperty"), 50001);
  // Every value under its own object.
  std::map<LONG, std::string> expected;
  for (CQNObject* o : objects_) {
    const LONG id = static_cast<LONG>(o->GetId());
    // Ids are consecutive in iteration order, so the distance from the first id is the object's
    // index.
    const LONG i = id - static_cast<LONG>(objects_[0]->GetId());
    expected[id] = std::to_string(i * 10 + 1) + "," + std::to_string(i * 10 + 2) + "," +
                   std::to_string(i * 10 + 3) + "," + std::to_string(i * 10 + 4) + ",text " +
                   std::to_string(i);
  }
  const std::vector<std::string> rows = Rows(
      "SELECT ObjectId, PropertyId, IntValue, StringValue FROM qnObjectProperty "
      "WHERE ObjectId <> 900000 ORDER BY ObjectId, PropertyId");
  ASSERT_EQ(rows.size(), 50000u);
  std::map<LONG, std::string> got;
  for (const std::string& r : rows) {
    const auto bar1 = r.find('|'), bar2 = r.find('|', bar1 + 1), bar3 = r.find('|', bar2 + 1);
    const LONG id = std::stol(r.substr(0, bar1));
    std::string& line = got[id];
    if (!line.empty()) line += ",";
    const std::string intValue = r.substr(bar2 + 1, bar3 - bar2 - 1);
    // An integer property has its value in the third column. When that reads '-', the property is
    // a string and the fourth column is taken. The query sorts by PropertyId, so the pieces join
    // in the order expected.
    line += intValue != "-" ? intValue : r.substr(bar3 + 1);
  }
  // Compared as a plain bool, so a mismatch does not print two maps of 10000 entries.
  EXPECT_TRUE(got == expected);
  EXPECT_EQ(Rows("SELECT StringValue FROM qnObjectProperty WHERE ObjectId = 900000"),
            std::vector<std::string>{"model"});
}

TEST_P(PopulationBackendTest, AFailedPopulationLeavesNothingWritten) {
  for (int i = 0; i < 4000; ++i) {
    CQNBaseObject* o = Add(("o" + std::to_string(i)).c_str());
    o->SetPhysicalProp(1, static_cast<DWORD>(i), 0, 1);
  }
  auto it = Iterator();
  ASSERT_EQ(CQNObject::ServerAssignIds(it.get()), 0);
  // The property table is gone: the objects' rows (a batch of 3000 among
  // them) must not stay behind.
  ASSERT_EQ(proc_->ExecuteCommand("DROP TABLE qnObjectProperty", 0, 0), 0);
  proc_->FlushResults();
  ExpectBoxes(1);
  EXPECT_NE(CQNObject::ServerPopulate(it.get()), 0);
  repository_->EndBulkCopy();
  EXPECT_EQ(Count("qnObject"), 0);
  // The failed run must also close its transaction, or later statements on this connection would
  // still belong to it.
  EXPECT_EQ(proc_->isTransaction(), 0);
}

TEST_P(PopulationBackendTest, SubjectAreasAndTheirMembersAreWritten) {
  CQNBaseObject* a = Add("a", 0);
  CQNBaseObject* b = Add("b", 0);
  auto* area = static_cast<CQNSubjectArea*>(Add("area", 0, kArea));
  auto* empty = static_cast<CQNSubjectArea*>(Add("empty", 0, kArea));
  area->AddMember(a);
  area->AddMember(b);
  // Adding a member twice has no effect: the count stays 2, and a appears once in the rows.
  area->AddMember(a);
  EXPECT_EQ(area->GetMemberCount(), 2);
  auto it = Iterator();
  ASSERT_EQ(CQNObject::ServerAssignIds(it.get()), 0);
  // Called on its own, this population relies on the caller to open the bulk copy and to end it.
  // The entities in the same iteration are passed over; only areas and their members are written.
  repository_->StartBulkCopy(0);
  ASSERT_EQ(CQNSubjectArea::ServerPopulate(it.get()), 0);
  EXPECT_EQ(repository_->EndBulkCopy(), 0);
  // The empty area has a row here too, though it contributes none to the member table.
  EXPECT_EQ(
      Rows("SELECT SubjectAreaId FROM qnSubjectArea ORDER BY SubjectAreaId"),
      (std::vector<std::string>{std::to_string(area->GetId()), std::to_string(empty->GetId())}));
  const std::string s = std::to_string(area->GetId());
  EXPECT_EQ(Rows("SELECT SubjectAreaId, MemberId FROM tvr_Subject_Area_Member ORDER BY MemberId"),
            (std::vector<std::string>{s + "|" + std::to_string(a->GetId()),
                                      s + "|" + std::to_string(b->GetId())}));

  // The members cannot be written: the subject areas do not stay either.
  // (The test's own changes are committed first: after a transaction the
  // connection no longer commits each statement by itself.)
  ASSERT_EQ(proc_->StartTransaction(), kTvrOk);
  // Removes the rows of the first run, so the final count of 0 speaks for the second run alone.
  ASSERT_TRUE(proc_->ExecuteCommand("DELETE FROM qnSubjectArea", 0, 0) == 0);
  proc_->FlushResults();
  ASSERT_TRUE(proc_->ExecuteCommand("DROP TABLE tvr_Subject_Area_Member", 0, 0) == 0);
  proc_->FlushResults();
  // Without this commit, the rollback of the failing population would also undo the delete and the
  // dropped table.
  ASSERT_EQ(proc_->Commit(), kTvrOk);
  repository_->StartBulkCopy(0);
  ExpectBoxes(1);
  EXPECT_NE(CQNSubjectArea::ServerPopulate(it.get()), 0);
  repository_->EndBulkCopy();
  EXPECT_EQ(Count("qnSubjectArea"), 0);
}

// Runs each backend test once per backend and puts the backend's name into the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, PopulationBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
