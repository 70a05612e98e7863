// Saving models with the test client on SQLite and PostgreSQL: the first
// save, straight saves with and without review, a failing record inside the
// transaction, the transaction seen from a second connection, the save
// guard of a stale image, refresh, nested reviews and the security-cancel
// guard.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/core/diagnostics_folder.h"
#include "platform/core/services.h"
#include "platform/core/testing/child_process.h"
#include "repository/dbaccess/testing/recording_connection.h"
#include "repository/repocore/library.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/tests/server_operation_scope.h"
#include "repository/repomodels/save_read_back.h"
#include "repository/repomodels/tests/save_fixture.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

using namespace save_test;

// A unit of the client that records the order of its save steps.
class OrderUnit : public ClientUnit {
 public:
  using ClientUnit::ClientUnit;
  // Notes the step before the base class does its work, so the list holds the order of entry. The
  // wait cursor is sampled here because it can only be seen from inside the save; once Update has
  // returned the count is expected to be 0 again.
  TVRRC Create() override {
    steps.push_back("Create");
    waitCursor = pm::platform::WaitCursorCount() > 0;
    return ClientUnit::Create();
  }
  // The recorded text carries 1 only when the unit is already its own master on entry, which pins
  // that the master id is set before the initial save starts and not by it.
  TVRRC InitialSave() override {
    steps.push_back("InitialSave master " + std::to_string(MasterId() == GetId() ? 1 : 0));
    return ClientUnit::InitialSave();
  }
  std::vector<std::string> steps;
  bool waitCursor = false;
};

// Each TEST_P below runs once for each backend of the instantiation further down, on a unit stored
// through the repository of the base fixture. Most tests follow one pattern: store a model with
// FirstSave, open it as a Pair, save the changed client image, then compare the tables with an
// earlier Snapshot.
class BackendSaveTest : public SaveTest, public ::testing::WithParamInterface<Backend> {
 protected:
  // Start has to know the backend of this run, so it comes after the base set-up. Recorded reviews
  // and the scripted answer are reset, since a test counts reviews from zero and an answer of 1
  // would abandon its saves.
  void SetUp() override {
    SaveTest::SetUp();
    Start(GetParam());
    Reviews().clear();
    ReviewAnswer() = 0;
  }
  // The update callback and the server operation host are set process-wide, not in the fixture.
  // Both are taken away before the base tears down, so that neither is called during the teardown
  // or in the next test.
  void TearDown() override {
    CQNObject::GetCurrentClassFactory()->SetUpdateCallback(nullptr);
    pm::repocore::SetServerOperationHost(nullptr);
    SaveTest::TearDown();
  }
  // The stored image and a client image of the same unit with the model.
  struct Pair {
    // The state read from the database when the Pair was opened. It does not follow later saves of
    // other sessions, and the tests for stale images rely on that.
    ClientUnit* stored;
    // Held as the base type, as Update takes it; tests that need the model or the flags of the
    // test client cast it back to ClientUnit.
    CQNPersistenceUnit* client;
  };
  // Reads the stored image first, then makes a client image with the same id and gives it the
  // wanted model. The time of the call matters: whatever is saved after it makes this Pair stale.
  Pair Open(DWORD id, std::vector<unit_client::ModelObject> model) {
    ClientUnit* stored = Retrieve("Model", id);
    ClientUnit* client = NewUnit("Model", id);
    client->model = std::move(model);
    client->originIds = true;
    return {stored, client};
  }
  // Runs Update on both images with the refresh argument at 0 and hands back only the return code.
  // With review at 0 it is a straight save; with 1 the changes go through the review callback, if
  // one is set.
  TVRRC Save(Pair& p, int review = 0, QNOScriptConfiguration* configuration = nullptr) {
    CQNPersistenceUnit* result = nullptr;
    return repo->Update(p.stored, p.client, review, 0, nullptr, result, 0, configuration);
  }
};

// The unit is constructed directly, not with NewUnit, because its overrides have to record the
// steps. Context id 0 and a null stored image make Update treat it as a first save.
TEST_P(BackendSaveTest, AFirstSaveCreatesSetsTheMasterAndSavesInThatOrder) {
  CQNFactoryContext made(kUnitClass, "Model", 0);
  auto* client = new OrderUnit(&made, "Model", library, 0);
  client->model = Model(3);
  client->originIds = true;
  CQNPersistenceUnit* unit = client;
  CQNPersistenceUnit* result = nullptr;
  ASSERT_EQ(repo->Update(nullptr, unit, 0, 0, nullptr, result, 0, nullptr), 0) << LastLogged();
  EXPECT_EQ(client->steps, (std::vector<std::string>{"Create", "InitialSave master 1"}));
  EXPECT_TRUE(client->waitCursor);
  EXPECT_EQ(pm::platform::WaitCursorCount(), 0);
  EXPECT_EQ(
      One("SELECT MasterId FROM qnObject WHERE ObjectId = " + std::to_string(client->GetId())),
      std::to_string(client->GetId()));
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject"), "6");
  // This unit was made with new in the test itself, so the test also closes it and drops its
  // contents.
  client->MarkClosed();
  client->DropContents(nullptr);
}

TEST_P(BackendSaveTest, ASecondSaveWritesOnlyTheChangesAndTheirVersion) {
  const DWORD id = FirstSave("Model", Model(20));
  ASSERT_NE(id, 0u);
  const std::string before = Version(id);
  std::vector<unit_client::ModelObject> changed = Model(20);
  // The items of a Model start at index 2, so index 5 is item I3 (5 - 2). The same offset holds
  // for the indexes in the tests below.
  changed[5].texts = {{kNote, "changed"}};
  changed.push_back({kItemClass, "New", 0, {{kNote, "fresh"}}, {}, {}});
  Pair p = Open(id, changed);
  factory.SetUpdateCallback(&RecordReview);
  ASSERT_EQ(Save(p, 1), 0) << LastLogged();
  ASSERT_EQ(Reviews().size(), 1u);
  // Two records: the changed note and the new item (its values go with it).
  EXPECT_EQ(Reviews()[0].records, 2);
  // The version counts saves and not records: two records were applied, yet it rises by exactly
  // one.
  EXPECT_EQ(Version(id), std::to_string(std::stoi(before) + 1));
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName = 'New'"), "1");
  EXPECT_EQ(Note("I3"), "changed");
  // I5 was not changed and keeps the note it got from Model, which shows that the save touched
  // only the changed objects.
  EXPECT_EQ(Note("I5"), "note 5");
  EXPECT_EQ(Note("New"), "fresh");
  // The client image became the stored one; it, the changed object and that
  // object's image carry the new version.
  EXPECT_EQ(std::to_string(p.client->GetObjectA()->GetVersion()), Version(id));
  CQNObject* changedObject = nullptr;
  // The resolver hands out its objects one after the other through an internal position, so
  // GetFirstObject has to start the walk and a null ends it.
  for (CQNObject* o = p.client->GetResolver()->GetFirstObject(); o != nullptr;
       o = p.client->GetResolver()->GetNextObject())
    if (std::string(o->GetName()) == "I3") changedObject = o;
  ASSERT_NE(changedObject, nullptr);
  EXPECT_EQ(std::to_string(changedObject->GetVersion()), Version(id));
  ASSERT_NE(changedObject->GetImage(), nullptr);
  EXPECT_EQ(std::to_string(changedObject->GetImage()->GetVersion()), Version(id));
}

// A list property is stored whole: a save of a shorter list (numbers,
// texts in pieces, references) leaves no stored value past its new end,
// and a longer one after it stores every value again.
TEST_P(BackendSaveTest, AListSavedShorterKeepsNoStoredValuePastItsEnd) {
  // These are property ids of the item class: 61 takes numbers, 60 texts and 62 references to
  // other objects.
  static constexpr unsigned kList = 61, kTexts = 60, kTargets = 62;
  // Builds Model(4) with three lists on item I0 (index 2). Numbers are 100, 101 and so on, so a
  // value tells its position. The first text has 600 characters and needs several rows, the others
  // have 3. References cycle through indexes 3, 4 and 5, which are I1 to I3.
  auto model = [](int numbers, int texts, int targets) {
    std::vector<unit_client::ModelObject> m = Model(4);
    auto& item = m[2];
    item.texts.clear();
    for (int i = 0; i < numbers; ++i) item.numbers.push_back({kList, static_cast<DWORD>(100 + i)});
    for (int i = 0; i < texts; ++i)
      item.texts.push_back({kTexts, std::string(i == 0 ? 600 : 3, static_cast<char>('a' + i))});
    for (int i = 0; i < targets; ++i) item.references.push_back({kTargets, 3 + i % 3});
    return m;
  };
  const DWORD id = FirstSave("Model", model(22, 4, 3));
  ASSERT_NE(id, 0u);
  // Answers the stored rows of one property of item I0, in list order and then piece order. The
  // object is found through its name, stored as property 59. A row reads as sequence, piece,
  // number and object id joined by bars, for example 0|0|100|- for the first number.
  auto stored = [&](unsigned property) {
    return Rows(
        "SELECT p.SequenceNumber, p.ValueSequenceCount, p.IntValue, p.ValueObjectId FROM "
        "qnObjectProperty p WHERE p.PropertyId = " +
        std::to_string(property) +
        " AND p.ObjectId IN (SELECT ObjectId FROM qnObjectProperty WHERE PropertyId = 59 AND "
        "StringValue = 'I0') ORDER BY 1, 2");
  };
  ASSERT_EQ(stored(kList).size(), 22u);
  struct Step {
    int numbers, texts, targets;
  };
  // Starting from 22 numbers, the steps leave 14, then 3, then 22 again. The first two must remove
  // 8 and 11 stored values, the last must write all of them back. Texts and references shrink in
  // the first step and grow afterwards.
  for (const Step& step : {Step{14, 1, 1}, Step{3, 2, 2}, Step{22, 4, 3}}) {
    SCOPED_TRACE(step.numbers);
    ClientUnit* was = Retrieve("Model", id);
    Pair p{was, NewUnit("Model", id)};
    static_cast<ClientUnit*>(p.client)->model = model(step.numbers, step.texts, step.targets);
    static_cast<ClientUnit*>(p.client)->originIds = true;
    ASSERT_EQ(Save(p), 0) << LastLogged();
    const std::vector<std::string> numbers = stored(kList);
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(step.numbers));
    // Position i must hold 100 + i in a single row without an object reference. Comparing each
    // row, not just the count, also catches a list that was shifted while it was shortened.
    for (int i = 0; i < step.numbers; ++i)
      EXPECT_EQ(numbers[static_cast<std::size_t>(i)],
                std::to_string(i) + "|0|" + std::to_string(100 + i) + "|-");
    // The first text takes three pieces of the procedure's writer.
    std::size_t pieces = 0;
    // Counts the rows that start with 0|, which are the pieces of the first text. Each later text
    // fits in one row, so the rows left over must number one less than the texts: with 4 texts, 3
    // rows.
    for (const std::string& row : stored(kTexts)) pieces += row.rfind("0|", 0) == 0 ? 1 : 0;
    EXPECT_EQ(stored(kTexts).size() - pieces, static_cast<std::size_t>(step.texts - 1));
    EXPECT_EQ(stored(kTargets).size(), static_cast<std::size_t>(step.targets));
    // The next open reads the lists as saved.
    ClientUnit* back = Retrieve("Model", id);
    for (CQNObject* o = back->GetResolver()->GetFirstObject(); o != nullptr;
         o = back->GetResolver()->GetNextObject()) {
      if (std::string(o->GetName()) != "I0") continue;
      // FindProperty hands over a property object that the caller has to free, hence the
      // unique_ptr here and for the two below.
      std::unique_ptr<CQNPhysicalProperty> list(o->FindProperty(kList));
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->GetValueCount(), static_cast<unsigned>(step.numbers));
      std::unique_ptr<CQNPhysicalProperty> texts(o->FindProperty(kTexts));
      ASSERT_NE(texts, nullptr);
      EXPECT_EQ(texts->GetValueCount(), static_cast<unsigned>(step.texts));
      std::unique_ptr<CQNPhysicalProperty> targets(o->FindProperty(kTargets));
      ASSERT_NE(targets, nullptr);
      EXPECT_EQ(targets->GetValueCount(), static_cast<unsigned>(step.targets));
    }
  }
}

// A save whose stored rows do not read back as the model (the write path
// drops one value) is rolled back whole and names the object: a straight
// save and a first save.
TEST_P(BackendSaveTest, ASaveWhoseRowsDoNotReadBackStoresNothingAndNamesTheObject) {
  static constexpr unsigned kList = 61;
  std::vector<unit_client::ModelObject> model = Model(6);
  // Index 4 is item I2. Its list is stored whole with three values before the fault is switched
  // on.
  model[4].numbers = {{kList, 1}, {kList, 2}, {kList, 3}};
  const DWORD id = FirstSave("Model", model);
  ASSERT_NE(id, 0u);
  const std::vector<std::string> snapshot = Snapshot();
  const std::string version = Version(id);
  struct DropOne {
    // Installs a process-wide write filter that answers true for one value only: the second entry
    // (index 1) of list 61 on the object with the given name. The name is captured by value, so
    // the filter does not depend on the constructor's argument staying alive.
    DropOne(std::string name) {
      pm::repomodels::SetPropertyWriteFilter([name](CQNObject* o, unsigned property, int index) {
        return o != nullptr && o->GetName() != nullptr && name == o->GetName() &&
               property == kList && index == 1;
      });
    }
    // Takes the filter away at the end of the block, so that the saves after it write every value.
    ~DropOne() { pm::repomodels::SetPropertyWriteFilter(nullptr); }
  };
  {
    DropOne drop("I2");
    std::vector<unit_client::ModelObject> changed = model;
    // With the filter on, the list 7, 8 loses its 8. The rows then read back as one value where
    // the model has two, and the save must notice that.
    changed[4].numbers = {{kList, 7}, {kList, 8}};
    // A second change, on I1, is written correctly. It has to be rolled back with the rest, and
    // the message must not name I1.
    changed[3].texts = {{kNote, "changed too"}};
    Pair p = Open(id, changed);
    pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
    // Scripts the answer to the one message the failing save shows; without it the save would have
    // no reply to its box.
    boxes->Answer(IDOK);
    EXPECT_EQ(Save(p), kTvrReadBackDiffers);
    // One box, the message below.
    ASSERT_EQ(boxes->Calls().size(), 1u);
    EXPECT_EQ(boxes->Calls()[0].text, LastLogged());
  }
  // Copied now, because the next save may log something else and LastLogged would then answer
  // that.
  const std::string said = LastLogged();
  EXPECT_NE(said.find("'I2'"), std::string::npos) << said;
  EXPECT_NE(said.find("Nothing of the save was stored"), std::string::npos) << said;
  EXPECT_EQ(said.find("'I1'"), std::string::npos) << said;
  EXPECT_EQ(Snapshot(), snapshot);
  EXPECT_EQ(Version(id), version);
  // The failed save must also have ended its transaction; an open one would swallow the next save
  // on this connection.
  EXPECT_EQ(proc->isTransaction(), 0);
  // Without the fault the same save is stored.
  std::vector<unit_client::ModelObject> changed = model;
  changed[4].numbers = {{kList, 7}, {kList, 8}};
  // Both images are opened again after the failure, so the repeated save starts from what the
  // tables hold and not from objects the failed save has handled.
  Pair again = Open(id, changed);
  EXPECT_EQ(Save(again), 0) << LastLogged();

  // A first save: nothing of the new unit stays.
  const std::string objects = One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject");
  // The counts are taken after the repeated save has succeeded, so they are the state the failing
  // first save has to leave behind.
  const std::string rows = One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty");
  {
    // Here the object is I3, index 5 of the fresh model, and its list 4, 5 loses the 5.
    DropOne drop("I3");
    std::vector<unit_client::ModelObject> fresh = Model(6);
    fresh[5].numbers = {{kList, 4}, {kList, 5}};
    CQNPersistenceUnit* client = NewUnit("Second", 0);
    static_cast<ClientUnit*>(client)->model = fresh;
    static_cast<ClientUnit*>(client)->originIds = true;
    CQNPersistenceUnit* result = nullptr;
    pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
    boxes->Answer(IDOK);
    EXPECT_EQ(repo->Update(nullptr, client, 0, 0, nullptr, result, 0, nullptr),
              kTvrReadBackDiffers);
    repo->EndBulkCopy();
    EXPECT_EQ(boxes->Calls().size(), 1u);
  }
  EXPECT_NE(LastLogged().find("'I3'"), std::string::npos) << LastLogged();
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject"), objects);
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty"), rows);
}

// The callback answers 1, and that answer becomes the return value of the save. The rest checks
// what the callback was handed: one script with its displays, the second pair empty, and a toggle
// callback, as no configuration forbids it.
TEST_P(BackendSaveTest, AnAbandonedReviewWritesNothing) {
  const DWORD id = FirstSave("Model", Model(10));
  const std::vector<std::string> snapshot = Snapshot();
  std::vector<unit_client::ModelObject> changed = Model(10);
  changed[3].texts = {{kNote, "changed"}};
  Pair p = Open(id, changed);
  factory.SetUpdateCallback(&RecordReview);
  ReviewAnswer() = 1;
  EXPECT_EQ(Save(p, 1), 1);
  EXPECT_EQ(Snapshot(), snapshot);
  ASSERT_EQ(Reviews().size(), 1u);
  const Review& r = Reviews()[0];
  EXPECT_EQ(r.repository, repo->GetHandle());
  EXPECT_NE(r.displays1, nullptr);
  EXPECT_EQ(r.displays2, nullptr);
  EXPECT_NE(r.script1, nullptr);
  EXPECT_EQ(r.script2, nullptr);
  EXPECT_EQ(r.title, "Quillon Change Control Manager - Review Changes");
  EXPECT_EQ(r.single, 1);
  EXPECT_EQ(r.cancelled, 0);
  EXPECT_EQ(r.tenth, 0);
  EXPECT_EQ(r.eleventh, 0);
  EXPECT_NE(r.toggle, nullptr);
  EXPECT_EQ(r.configuration, nullptr);
}

TEST_P(BackendSaveTest, TogglingNotAllowedGivesTheReviewNoToggleCallback) {
  const DWORD id = FirstSave("Model", Model(4));
  std::vector<unit_client::ModelObject> changed = Model(4);
  changed[2].texts = {{kNote, "x"}};
  Pair p = Open(id, changed);
  factory.SetUpdateCallback(&RecordReview);
  // The defaults are checked first, so that the toggling flag cleared below is known to be the
  // only difference from a plain configuration.
  QNOScriptConfiguration configuration;
  EXPECT_EQ(configuration.m_nFirstFlag, 1u);
  EXPECT_EQ(configuration.m_bTogglingAllowed, 1u);
  EXPECT_EQ(configuration.m_nReviewDisplayMode, 0u);
  EXPECT_EQ(configuration.m_bFourthFlag, 1);
  EXPECT_EQ(configuration.m_pConsistencyChecker, nullptr);
  EXPECT_EQ(configuration.m_nLastWord, 0u);
  configuration.m_bTogglingAllowed = 0;
  ASSERT_EQ(Save(p, 1, &configuration), 0) << LastLogged();
  ASSERT_EQ(Reviews().size(), 1u);
  EXPECT_EQ(Reviews()[0].toggle, nullptr);
  EXPECT_EQ(Reviews()[0].configuration, &configuration);
}

TEST_P(BackendSaveTest, WithoutACallbackTheFullScriptIsAppliedAlsoAfterSecurityCancels) {
  const DWORD id = FirstSave("Model", Model(4));
  std::vector<unit_client::ModelObject> changed = Model(4);
  changed[2].texts = {{kNote, "allowed"}};
  // Security cancels the creation of this object. The allowed change of I0 is in the same script
  // and has to be stored all the same.
  changed.push_back({kItemClass, "Denied one", 0, {}, {}, {}});
  Pair p = Open(id, changed);
  EXPECT_EQ(Save(p, 1), 0) << LastLogged();
  // Note answers none for an object without a stored note; the count below shows that the object
  // row itself is absent too.
  EXPECT_EQ(Note("Denied one"), "none");
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName = 'Denied one'"),
            "0");
  EXPECT_EQ(Note("I0"), "allowed");
}

TEST_P(BackendSaveTest, AFailingRecordLeavesEveryTableAndTheVersionAsTheyWere) {
  const DWORD id = FirstSave("Model", Model(10));
  const std::vector<std::string> snapshot = Snapshot();
  const std::string version = Version(id);
  std::vector<unit_client::ModelObject> changed = Model(10);
  // Changes I0 to I7, which gives more than enough record calls for the fourth one to exist.
  for (int i = 2; i < 10; ++i) changed[static_cast<std::size_t>(i)].texts = {{kNote, "c"}};
  changed.push_back({kItemClass, "New", 0, {}, {}, {}});
  Pair p = Open(id, changed);
  // The fourth record's call fails; while the records run, a second
  // connection sees nothing of them.
  std::unique_ptr<CQNServerProc> other = repocore_test::ConnectBackend(GetParam(), db);
  ASSERT_NE(other, nullptr);
  using Test = std::remove_pointer_t<decltype(this)>;
  // Passes every server call on to the built-in operations, but counts those that write properties
  // or objects. Calls of other procedures do not move the counter, so the numbers 2 and 4 below
  // refer to record writes only.
  struct FourthRecordFails : pm::repocore::BuiltServerOperations {
    FourthRecordFails(Test& test, CQNServerProc* other, DWORD id)
        : test(test), other(other), id(id) {}
    TVRRC call(const char* procedure, int* result,
               std::vector<pm::repocore::ServerCallParam>& params) override {
      const std::string name = procedure;
      if (name == "qn_Property_New" || name == "qn_Property_Delete" || name == "qn_Object_New") {
        // At the second write the first has already gone to the server but is not committed. The
        // version is read over the other connection by swapping the current server, which is put
        // back before this call goes on, or the record would be written outside the transaction.
        if (++records == 2) {
          CQNServerProc* mine = CQNObject::m_CurrentServer;
          CQNObject::m_CurrentServer = other;
          seen.push_back(test.Version(id));
          CQNObject::m_CurrentServer = mine;
        }
        // The fourth write never reaches the server. Its code 19 is expected unchanged as the
        // result of the save.
        if (records == 4) return 19;
      }
      return BuiltServerOperations::call(procedure, result, params);
    }
    Test& test;
    CQNServerProc* other;
    DWORD id;
    int records = 0;
    std::vector<std::string> seen;
  } server(*this, other.get(), id);
  {
    // The counting operations serve only inside this block, so the comparisons after it go through
    // the normal ones.
    repocore_test::ServerOperationScope serving(server);
    EXPECT_EQ(Save(p), 19);
  }
  // Exactly one reading was taken, and it shows the old version: the running transaction was not
  // visible from outside.
  EXPECT_EQ(server.seen, (std::vector<std::string>{version}));
  EXPECT_EQ(Snapshot(), snapshot);
  EXPECT_EQ(Version(id), version);
  EXPECT_EQ(proc->isTransaction(), 0);
  other->Close();
}

// A first save loads its rows in sets; a row the server refuses in the
// middle of them (past the first batch and set of the property rows) fails
// the save, and every table is as before it.
TEST_P(BackendSaveTest, ARefusedRowOfAFirstSaveFailsItAndLeavesEveryTableAsBefore) {
  // SQLite raises the refusal inside the trigger itself, while PostgreSQL needs a trigger function
  // first, hence one statement on one side and two on the other. Either way only the row with the
  // text note 3000 is refused, far into the 3500 items.
  const bool sqlite = GetParam() == Backend::kSQLite;
  const std::vector<std::string> statements =
      sqlite ? std::vector<std::string>{"CREATE TRIGGER refuse BEFORE INSERT ON qnObjectProperty "
                                        "WHEN NEW.StringValue = 'note 3000' BEGIN "
                                        "SELECT RAISE(ABORT, 'refused row'); END"}
             : std::vector<std::string>{
                   "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                   "IF NEW.StringValue = 'note 3000' THEN RAISE EXCEPTION 'refused row'; END IF; "
                   "RETURN NEW; END $$",
                   "CREATE TRIGGER refuse BEFORE INSERT ON qnObjectProperty FOR EACH ROW "
                   "EXECUTE FUNCTION refuse()"};
  for (const std::string& sql : statements) {
    ASSERT_EQ(proc->ExecuteCommand(sql.c_str()), 0) << LastLogged();
    proc->FlushResults();
  }
  // Committed before the save, so that the rollback of the failed save undoes its rows and not the
  // trigger.
  proc->Commit();
  const std::vector<std::string> snapshot = Snapshot();
  CQNPersistenceUnit* client = NewUnit("Model", 0);
  static_cast<ClientUnit*>(client)->model = Model(3500);
  static_cast<ClientUnit*>(client)->originIds = true;
  CQNPersistenceUnit* result = nullptr;
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> quiet;
  EXPECT_NE(repo->Update(nullptr, client, 0, 0, nullptr, result, 0, nullptr), 0);
  // Ends the bulk copy of the first save before the connection is used to look at the transaction
  // and the tables.
  repo->EndBulkCopy();
  EXPECT_EQ(proc->isTransaction(), 0);
  EXPECT_EQ(Snapshot(), snapshot);
  // Without the refused row the same model is stored whole.
  ASSERT_EQ(proc->ExecuteCommand(sqlite ? "DROP TRIGGER refuse"
                                        : "DROP TRIGGER refuse ON qnObjectProperty"),
            0);
  proc->FlushResults();
  proc->Commit();
  const DWORD id = FirstSave("Model 2", Model(3500));
  ASSERT_NE(id, 0u);
  // Each of the 3500 items has one note, stored as property 60, so the count proves that no batch
  // was left out.
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE PropertyId = 60 AND "
                "StringValue LIKE 'note %'"),
            "3500");
}

TEST_P(BackendSaveTest, ASaveOfAStaleImageFailsInTheVersionIncrement) {
  const DWORD id = FirstSave("Model", Model(6));
  std::vector<unit_client::ModelObject> mineModel = Model(6);
  mineModel[2].texts = {{kNote, "mine"}};
  // Opened before the other session saves, so this Pair holds the version from before that save.
  Pair mine = Open(id, mineModel);
  // Another session saves the unit first.
  std::unique_ptr<CQNServerProc> other = repocore_test::ConnectBackend(GetParam(), db);
  ASSERT_NE(other, nullptr);
  const DWORD otherSession = OpenSession(other.get());
  CQNServerProc* own = CQNObject::m_CurrentServer;
  // The current server and the session id belong together: both are switched to the other session
  // for its save and both are switched back afterwards. With only one of them changed, the save
  // would run under a mixed identity.
  CQNObject::m_CurrentServer = other.get();
  repo->SetSessionId(otherSession);
  std::vector<unit_client::ModelObject> theirsModel = Model(6);
  theirsModel[3].texts = {{kNote, "theirs"}};
  Pair theirs = Open(id, theirsModel);
  ASSERT_EQ(Save(theirs), 0) << LastLogged();
  const std::vector<std::string> afterTheirs = Snapshot();
  CQNObject::m_CurrentServer = own;
  repo->SetSessionId(session);
  // This session's save, past its modified check, is refused by the server.
  ASSERT_EQ(mine.client->RetrieveFromClient(), 1);
  CQNUpdateScript script(mine.stored->GetObjectA());
  ASSERT_EQ(script.Build(mine.stored->GetObjectA(), mine.client->GetObjectA()), 0);
  CQNPersistenceUnit* saved = nullptr;
  pm::platform::ScopedService<pm::platform::HeadlessMessageBox> quiet;
  EXPECT_EQ(repo->ApplyFullScript(&script, mine.stored, mine.client, saved), 19);
  // After a refused save the result is the stored image, not the client one.
  EXPECT_EQ(saved, mine.stored);
  EXPECT_EQ(Snapshot(), afterTheirs);
  other->Close();
}

TEST_P(BackendSaveTest, ARefreshOfAnUnchangedUnitSaysSoAndSavesNothing) {
  const DWORD id = FirstSave("Model", Model(3));
  const std::vector<std::string> snapshot = Snapshot();
  Pair p = Open(id, Model(3));
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  boxes->Answer(IDOK);
  CQNPersistenceUnit* result = nullptr;
  // The fourth argument is the refresh flag, here 1. As the client model equals the stored one,
  // the call succeeds with 0 and only shows the message.
  EXPECT_EQ(repo->Update(p.stored, p.client, 0, 1, nullptr, result, 0, nullptr), 0);
  ASSERT_EQ(boxes->Calls().size(), 1u);
  EXPECT_EQ(boxes->Calls()[0].text,
            "There have been no Changes to Quillon Process Model 'Model' since checkout. ");
  // The type word mixes buttons and icon, so the mask leaves the icon bits alone for the
  // comparison.
  EXPECT_EQ(boxes->Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  EXPECT_EQ(Snapshot(), snapshot);
}

// Paired by origin id, the retrieved unit carries the origin id stored with
// its own row: built against an unchanged client image, nothing is recorded.
TEST_P(BackendSaveTest, AnUnchangedUnitPairedByOriginIdBuildsAnEmptyScript) {
  BYTE own[20];
  // Fills the id with 20 different bytes, A0 to B3 in hexadecimal, so that a truncated or shifted
  // id would fail the memcmp below.
  for (int b = 0; b < 20; ++b) own[b] = static_cast<BYTE>(0xA0 + b);
  ClientUnit* first = NewUnit("Model", 0);
  first->model = Model(4);
  first->originIds = true;
  first->SetOriginId(own);
  CQNPersistenceUnit* unit = first;
  CQNPersistenceUnit* result = nullptr;
  ASSERT_EQ(repo->Update(nullptr, unit, 0, 0, nullptr, result, 0, nullptr), 0) << LastLogged();
  repo->EndBulkCopy();
  const DWORD id = first->GetId();
  ASSERT_NE(id, 0u);
  // A dash stands for null in the row helpers, so this makes sure that the origin id really
  // reached the unit's own row.
  ASSERT_NE(One("SELECT OriginId FROM qnObject WHERE ObjectId = " + std::to_string(id)), "-");

  Pair p = Open(id, Model(4));
  ASSERT_FALSE(p.stored->IsOriginIdNull());
  EXPECT_EQ(std::memcmp(p.stored->GetOriginIdPtr(), own, 20), 0);
  auto* client = static_cast<ClientUnit*>(p.client);
  client->SetOriginId(own);
  // Switches the comparison to pairing by origin id. The client therefore needs the same id as the
  // stored unit, or the two would not be taken for the same object.
  client->hashRefs = true;
  ASSERT_EQ(client->RetrieveFromClient(), 1);
  CQNUpdateScript script(nullptr);
  ASSERT_EQ(script.Build(p.stored, client, 0, 0, 0, 0, 0), 0);
  // The records are gathered as text before anything is checked, so a failure prints the operation
  // and the object name of each unexpected record.
  std::vector<std::string> records;
  for (POSITION at = script.GetHeadPosition(); at != nullptr;) {
    CQNUpdate* r = script.GetNext(at);
    records.push_back(std::to_string(r->GetOperation()) + " " +
                      (r->GetObjectA() != nullptr ? r->GetObjectA()->GetName() : "-"));
  }
  EXPECT_TRUE(script.IsEmpty());
  EXPECT_EQ(records, std::vector<std::string>{});
}

TEST_P(BackendSaveTest, AFailedBuildEndsTheSaveWithItsCodeAndKeepsTheStoredUnit) {
  const DWORD id = FirstSave("Model", Model(4));
  const std::vector<std::string> snapshot = Snapshot();
  std::vector<unit_client::ModelObject> changed = Model(4);
  changed[2].texts = {{kNote, "x"}};
  Pair p = Open(id, changed);
  ASSERT_EQ(p.client->RetrieveFromClient(), 1);
  // Paired by origin id, a unit without resolver cannot be compared.
  static_cast<ClientUnit*>(p.client)->hashRefs = true;
  // The resolver is taken away only after the client has been read, so that reading succeeds and
  // the script build is the step that fails.
  p.client->SetResolver(nullptr);
  CQNPersistenceUnit* saved = nullptr;
  CQNPersistenceUnit* clientResult = nullptr;
  EXPECT_EQ(
      repo->PerformStraightSave(p.stored, p.client, 0, 1, saved, clientResult, nullptr, nullptr),
      kTvrFailure);
  EXPECT_EQ(saved, p.stored);
  EXPECT_EQ(Snapshot(), snapshot);
}

TEST_P(BackendSaveTest, AnotherSessionsUpdateOrExclusiveLockRefusesTheSave) {
  const DWORD id = FirstSave("Model", Model(4));
  // U and X are the update and the exclusive lock type. The lock row belongs to session 777, which
  // is not the session of this test.
  for (const char* type : {"U", "X"}) {
    SCOPED_TRACE(type);
    ASSERT_EQ(proc->ExecuteCommand(("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType) "
                                    "VALUES (900, " +
                                    std::to_string(id) + ", 777, '" + type + "')")
                                       .c_str()),
              0);
    proc->FlushResults();
    // Taken with the lock row in place and compared before that row is deleted, so only the effect
    // of the refused save could make a difference.
    const std::vector<std::string> snapshot = Snapshot();
    std::vector<unit_client::ModelObject> changed = Model(4);
    changed[2].texts = {{kNote, type}};
    Pair p = Open(id, changed);
    pm::platform::ScopedService<pm::platform::HeadlessMessageBox> quiet;
    EXPECT_EQ(Save(p), 19);
    EXPECT_EQ(Snapshot(), snapshot);
    ASSERT_EQ(proc->ExecuteCommand("DELETE FROM qnLock"), 0);
    proc->FlushResults();
  }
  // A shared lock of another session does not stand in the way.
  ASSERT_EQ(proc->ExecuteCommand(("INSERT INTO qnLock (LockGroup, ObjectId, SessionId, LockType) "
                                  "VALUES (901, " +
                                  std::to_string(id) + ", 777, 'S')")
                                     .c_str()),
            0);
  proc->FlushResults();
  std::vector<unit_client::ModelObject> changed = Model(4);
  changed[2].texts = {{kNote, "shared"}};
  Pair p = Open(id, changed);
  EXPECT_EQ(Save(p), 0) << LastLogged();
}

TEST_P(BackendSaveTest, ASnapshotThatCannotBeOpenedSavesNothingOneThatOpensIsSavedAgainst) {
  const DWORD id = FirstSave("Model", Model(3));
  const std::vector<std::string> snapshot = Snapshot();
  ClientUnit* client = NewUnit("Model", id);
  client->model = Model(3);
  client->model.push_back({kItemClass, "Extra", 0, {}, {}, {}});
  // The image's open fails on the server: the save ends with its code,
  // with a snapshot context of its own and with the one built from the
  // client.
  struct UnitOpenFails : pm::repocore::BuiltServerOperations {
    // Refuses to open the unit with code 34. Other objects are just marked open without a server
    // call, so the unit's open is the only thing that can fail.
    TVRRC open(CQNObject* o, WORD flags) override {
      if (o->GetClass() == kUnitClass) return TVRRC{34};
      o->MarkOpen(flags);
      return TVRRC{0};
    }
  } refusing;
  // Held by pointer so that the refusing operations can be ended in the middle of the test, before
  // the save that has to succeed.
  auto serving = std::make_unique<repocore_test::ServerOperationScope>(refusing);
  auto* lib = new CQNLibrary("Lib", repo, 7);
  client->SetContext(lib);
  // Two snapshot contexts are tried: one that carries the unit's id, and one with id 0, for which
  // the context is built from the client. Both have to end with the code of the failed open.
  CQNFactoryContext stale(kUnitClass, "Model", id);
  EXPECT_EQ(repo->UpdateUsingSnapshot(&stale, client, 0, 0, nullptr), 34);
  CQNFactoryContext none(kUnitClass, "Model", 0);
  EXPECT_EQ(repo->UpdateUsingSnapshot(&none, client, 0, 0, nullptr), 34);
  serving.reset();
  EXPECT_EQ(Snapshot(), snapshot);
  // An image that opens is saved against: the client's changes go in.
  client->originIds = true;
  EXPECT_EQ(repo->UpdateUsingSnapshot(&none, client, 0, 0, nullptr), 0) << LastLogged();
  // The client goes back to the fixture's library before the local one is dropped, as it would
  // otherwise keep a context that is gone.
  client->SetContext(library);
  // The save released the image it opened.
  std::erase_if(factory.made_, [](ClientUnit* u) {
    return !CQNObject::IsValidObject(static_cast<CQNObject*>(u));
  });
  // The library was made with new in this test, so it is closed, emptied and dropped here.
  lib->MarkClosed();
  lib->DropContents(nullptr);
  lib->Drop();
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName = 'Extra'"), "1");
}

TEST_P(BackendSaveTest, AStoredUnitChangedOnTheServerIsNotSavedWithoutConflictResolution) {
  const DWORD id = FirstSave("Model", Model(3));
  std::vector<unit_client::ModelObject> changed = Model(3);
  changed[2].texts = {{kNote, "x"}};
  Pair p = Open(id, changed);
  // Raises the version directly in the table after the Pair was opened. Update sees the difference
  // itself and ends with 1, before any record is sent; the stale save that reaches the server ends
  // with 19 instead.
  ASSERT_EQ(proc->ExecuteCommand(
                ("UPDATE qnObject SET Version = Version + 1 WHERE ObjectId = " + std::to_string(id))
                    .c_str()),
            0);
  proc->FlushResults();
  const std::vector<std::string> snapshot = Snapshot();
  EXPECT_EQ(Save(p), 1);
  EXPECT_EQ(Snapshot(), snapshot);
}

// The client's application callback: which units it is told to clear and
// to show.
class RecordingApp : public CQNAbstractAppCallback {
 public:
  // Connect and Disconnect are required by the interface but not recorded, so the expected list
  // holds just the calls to Clear and Display.
  void Connect(CQNPersistenceUnit*) override {}
  void Disconnect(CQNPersistenceUnit*) override {}
  void Clear(CQNPersistenceUnit* unit) override { calls.push_back({"Clear", unit}); }
  void Display(CQNPersistenceUnit* unit) override { calls.push_back({"Display", unit}); }
  std::vector<std::pair<std::string, CQNPersistenceUnit*>> calls;
};

TEST_P(BackendSaveTest, AfterASaveTheApplicationClearsTheClientUnitAndShowsTheSavedOne) {
  const DWORD id = FirstSave("Model", Model(3));
  std::vector<unit_client::ModelObject> changed = Model(3);
  changed[2].texts = {{kNote, "shown"}};
  Pair p = Open(id, changed);
  RecordingApp app;
  // Remembered separately because p.client itself is passed to Update. Both calls are expected
  // with this pointer: the client image is cleared and then shown again as the saved unit.
  CQNPersistenceUnit* client = p.client;
  CQNPersistenceUnit* result = nullptr;
  ASSERT_EQ(repo->Update(p.stored, p.client, 0, 0, &app, result, 0, nullptr), 0);
  using Call = std::pair<std::string, CQNPersistenceUnit*>;
  EXPECT_EQ(app.calls, (std::vector<Call>{{"Clear", client}, {"Display", client}}));
}

// --- Two processes ---

// Runs `body` in a forked child process (the body opens its own connection
// and session); answers the child's id. The child ends with the body's code.
int Child(std::function<int()>& body) {
  // ForkChild takes a plain function and a data pointer, so the body travels as the pointer and a
  // lambda without captures calls it. The child works on its own copy of the parent's memory;
  // changes it makes there are not seen by the parent.
  return pm::test::ForkChild(
      [](void* data) { return (*static_cast<std::function<int()>*>(data))(); }, &body);
}

// The two processes meet through marker files: each wait is bounded.
bool AwaitFile(const std::filesystem::path& file) {
  // 600 tries with 50 ms between them give a wait of about 30 seconds at most. After that the
  // answer is false, and each caller reports its own failure instead of hanging.
  for (int i = 0; i < 600; ++i) {
    if (std::filesystem::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}
// The temporary stream closes at the end of the statement. Only the existence of the file counts
// as the signal; its content is never read.
void Mark(const std::filesystem::path& file) { std::ofstream(file) << "1"; }

TEST_P(BackendSaveTest, InTwoProcessesTheStaleSaveFailsInTheVersionIncrement) {
  const DWORD id = FirstSave("Model", Model(6));
  ASSERT_NE(id, 0u);
  const std::filesystem::path opened = folder->Folder() / "b-opened";
  const std::filesystem::path saved = folder->Folder() / "a-saved";
  // The child's exit code tells the parent what happened: 90 to 94 each name a step that did not
  // go as planned, and 19 is the refusal the test wants.
  std::function<int()> b = [&]() -> int {
    std::unique_ptr<CQNServerProc> own = repocore_test::ConnectBackend(GetParam(), db);
    if (own == nullptr) return 90;
    // The child leaves the inherited connection alone and works on one of its own, with its own
    // session, so the two processes act as separate clients.
    CQNObject::m_CurrentServer = own.get();
    repo->SetSessionId(OpenSession(own.get()));
    std::vector<unit_client::ModelObject> model = Model(6);
    model[3].texts = {{kNote, "b"}};
    Pair mine = Open(id, model);  // B opens the unit
    Mark(opened);
    if (!AwaitFile(saved)) return 91;
    // A has saved; B goes past its modified check.
    if (mine.client->RetrieveFromClient() != 1) return 92;
    CQNUpdateScript script(mine.stored->GetObjectA());
    if (script.Build(mine.stored->GetObjectA(), mine.client->GetObjectA()) != 0) return 93;
    // Keeps messages from being displayed in the child, where nobody could answer them.
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    CQNPersistenceUnit* result = nullptr;
    const TVRRC rc = repo->ApplyFullScript(&script, mine.stored, mine.client, result);
    // The refusal is the version increment's.
    for (CMessage* m : CMessage::m_EventLog)
      if (m != nullptr && m->GetMessageText().find("qn_PU_IncrementVersion") != std::string::npos)
        return rc;
    // Code 19 alone would not show where the save was refused. The result is passed on only if a
    // logged message names the version increment; otherwise the child ends with 94.
    return 94;
  };
  const int pid = Child(b);
  ASSERT_GT(pid, 0);
  // The parent must not save before the child has read the unit, or the child would open the new
  // version and its save would not be stale.
  ASSERT_TRUE(AwaitFile(opened));
  std::vector<unit_client::ModelObject> model = Model(6);
  model[4].texts = {{kNote, "a"}};
  Pair a = Open(id, model);
  ASSERT_EQ(Save(a), 0) << LastLogged();
  const std::vector<std::string> afterA = Snapshot();
  // Set only after the save and the snapshot, so the child's attempt cannot become part of the
  // state it is compared with.
  Mark(saved);
  EXPECT_EQ(pm::test::WaitChild(pid), 19);
  EXPECT_EQ(Snapshot(), afterA);
  EXPECT_EQ(Note("I2"), "a");
}

TEST_P(BackendSaveTest, AClientKilledInsideItsSaveLeavesTheUnitForTheNextSave) {
  const DWORD id = FirstSave("Model", Model(10));
  ASSERT_NE(id, 0u);
  const std::vector<std::string> snapshot = Snapshot();
  const std::string version = Version(id);
  const std::filesystem::path between = folder->Folder() / "between-records";
  std::function<int()> killed = [&]() -> int {
    std::unique_ptr<CQNServerProc> own = repocore_test::ConnectBackend(GetParam(), db);
    if (own == nullptr) return 90;
    CQNObject::m_CurrentServer = own.get();
    repo->SetSessionId(OpenSession(own.get()));
    std::vector<unit_client::ModelObject> model = Model(10);
    // Covers all ten items, I0 to I9 at indexes 2 to 11, so a third property write is certain to
    // come.
    for (int i = 2; i < 12; ++i) model[static_cast<std::size_t>(i)].texts = {{kNote, "killed"}};
    Pair p = Open(id, model);
    struct WaitsAtTheThirdRecord : pm::repocore::BuiltServerOperations {
      explicit WaitsAtTheThirdRecord(const std::filesystem::path& between) : between(between) {}
      TVRRC call(const char* procedure, int* result,
                 std::vector<pm::repocore::ServerCallParam>& params) override {
        const std::string name = procedure;
        // Two property writes go through, then the child signals and waits inside its open
        // transaction. If the parent does not kill it within about 30 seconds, it ends the save
        // with 95.
        if ((name == "qn_Property_New" || name == "qn_Property_Delete") && ++writes == 3) {
          // Between the second and the third record: the parent kills it here.
          Mark(between);
          for (int i = 0; i < 600; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
          return 95;
        }
        return BuiltServerOperations::call(procedure, result, params);
      }
      const std::filesystem::path& between;
      int writes = 0;
    } waiting(between);
    repocore_test::ServerOperationScope serving(waiting);
    return Save(p);
  };
  const int pid = Child(killed);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(AwaitFile(between));
  pm::test::KillChild(pid);  // SIGKILL
  // Nothing was committed, so the two writes of the killed process must be gone from every table.
  EXPECT_EQ(Snapshot(), snapshot);
  EXPECT_EQ(Version(id), version);
  // This client saves the unit next.
  std::vector<unit_client::ModelObject> model = Model(10);
  model[5].texts = {{kNote, "after"}};
  Pair p = Open(id, model);
  ASSERT_EQ(Save(p), 0) << LastLogged();
  EXPECT_EQ(Note("I3"), "after");
  EXPECT_EQ(Note("I4"), "note 4");
  // One above the version from before the killed save: the broken attempt used up no version
  // number and left no lock that stops this save.
  EXPECT_EQ(Version(id), std::to_string(std::stoi(version) + 1));
}

// Runs every TEST_P of the fixture on both backends and puts the backend's name into the test
// name, so a failure shows which one it belongs to.
INSTANTIATE_TEST_SUITE_P(Backends, BackendSaveTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// --- Nested saves on SQLite ---

class NestedSaveTest : public SaveTest {
 protected:
  // Unlike the fixture above, the review callback is set from the start, because these tests count
  // and inspect the reviews of a whole chain of saves.
  void SetUp() override {
    SaveTest::SetUp();
    Start(Backend::kSQLite);
    Reviews().clear();
    ReviewAnswer() = 0;
    factory.SetUpdateCallback(&RecordReview);
  }
  // The environment variable belongs to the process, so it is removed even if a test has left it
  // set; later tests would otherwise see its mode.
  void TearDown() override {
    factory.SetUpdateCallback(nullptr);
    unsetenv("QN_DEV_TOOLS");
    SaveTest::TearDown();
  }
};

TEST_F(NestedSaveTest, DevToolsDecideWhetherNestedReviewsShow) {
  struct Case {
    const char* value;  // null: unset
    DWORD mode;
  };
  // Values 2 and 3 give display mode 1. The value 1, an empty value and an unset variable all give
  // mode 2.
  const std::vector<Case> cases = {{"2", 1}, {"3", 1}, {"1", 2}, {"", 2}, {nullptr, 2}};
  const DWORD id = FirstSave("Model", Model(3));
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value != nullptr ? k.value : "unset");
    if (k.value != nullptr) {
      setenv("QN_DEV_TOOLS", k.value, 1);
    } else {
      unsetenv("QN_DEV_TOOLS");
    }
    Reviews().clear();
    unit_client::g_clientTakesReversals = true;
    ClientUnit* stored = Retrieve("Model", id);
    ClientUnit* client = NewUnit("Model", id);
    client->model = Model(3);
    // Security cancels this object, and that makes the save start a nested one with a review of
    // its own. Without it there would be only the first review to look at.
    client->model.push_back({kItemClass, "Denied", 0, {}, {}, {}});
    client->originIds = true;
    CQNPersistenceUnit* unit = client;
    CQNPersistenceUnit* result = nullptr;
    QNOScriptConfiguration configuration;
    EXPECT_EQ(repo->Update(stored, unit, 0, 0, nullptr, result, 0, &configuration), 1);
    // The first review is the user's own; the nested ones take the mode.
    ASSERT_GE(Reviews().size(), 2u);
    EXPECT_EQ(Reviews()[0].displayMode, 0u);
    EXPECT_EQ(Reviews()[1].displayMode, k.mode);
    EXPECT_EQ(Reviews()[1].cancelled, 0x1);
    // The nested saves change the mode in the caller's own configuration object, so it has to read
    // 0 again when Update returns.
    EXPECT_EQ(configuration.m_nReviewDisplayMode, 0u) << "the caller's mode is put back";
  }
}

TEST_F(NestedSaveTest, TheSeventhStraightSaveOfAChainStopsAndLogsTheUnexpectedUpdates) {
  const DWORD id = FirstSave("Model", Model(3));
  const std::vector<std::string> snapshot = Snapshot();
  unit_client::g_clientTakesReversals = true;
  int sideEffects = 0;
  ClientUnit* stored = Retrieve("Model", id);
  ClientUnit* client = NewUnit("Model", id);
  client->model = Model(3);
  client->model.push_back({kItemClass, "Denied", 0, {}, {}, {}});
  client->originIds = true;
  // Gives the client a counter for the objects it adds on its own during the chain, so that each
  // round brings a change nobody asked for.
  client->sideEffects = &sideEffects;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
  boxes->Answer(IDOK);
  CQNPersistenceUnit* unit = client;
  CQNPersistenceUnit* result = nullptr;
  EXPECT_EQ(repo->Update(stored, unit, 0, 0, nullptr, result, 0, nullptr), 1);
  // Straight saves at counters 0, 2, ..., 12: seven reviews.
  EXPECT_EQ(Reviews().size(), 7u);
  ASSERT_EQ(boxes->Calls().size(), 1u);
  const std::string& text = boxes->Calls()[0].text;
  // The expected ending has 11 characters, so the comparison takes just the last 11 of the
  // message.
  EXPECT_EQ(text.substr(text.size() - 11), "Error: 2155");
  EXPECT_EQ(boxes->Calls()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
  // The file is in the private state folder and names the object the
  // client added since the sixth save.
  std::ifstream log(pm::platform::DiagnosticsFolder() + pm::repomodels::kSecurityCancelLogName);
  std::stringstream s;
  s << log.rdbuf();
  // Side6 must be in the log and Side5 must not: the log lists what is new since the save before,
  // not everything added along the chain.
  EXPECT_NE(s.str().find("Side6"), std::string::npos) << s.str();
  EXPECT_EQ(s.str().find("Side5"), std::string::npos) << s.str();
  EXPECT_EQ(Snapshot(), snapshot);
}

TEST_F(NestedSaveTest, TheBuiltInPermissionRowsGoToTheTwoFirstProfiles) {
  // Keeps the rows handed to the inserts.
  class Rows final : public pm::repomodels::PluginSaveHost {
   public:
    // Stands in for the insert: it keeps a copy of the rows and reports success, so nothing is
    // written to the database.
    bool insertPermissionTypes(CQNPluginRepository&,
                               const CQNPluginRepository::PermissionRows& rows,
                               int clientId) override {
      EXPECT_EQ(clientId, 0);
      types = rows;
      return true;
    }
    bool insertPermissions(CQNPluginRepository&, const CQNPluginRepository::PermissionRows& rows,
                           int clientId) override {
      EXPECT_EQ(clientId, 0);
      permissions = rows;
      return true;
    }
    CQNPluginRepository::PermissionRows types;
    CQNPluginRepository::PermissionRows permissions;
  } rows;
  // The previous host is kept and put back before the first ASSERT. A failing ASSERT leaves the
  // test at once and would otherwise leave the process with a pointer to the local object.
  pm::repomodels::PluginSaveHost* const old = pm::repomodels::SetPluginSaveHost(&rows);
  repo->_PopulatePermissionTypes();
  repo->_PopulatePermissions();
  pm::repomodels::SetPluginSaveHost(old);
  const auto& types = rows.types;
  const auto& permissions = rows.permissions;
  ASSERT_EQ(types.size(), 4u);
  std::map<std::string, std::string> names;
  // Column 0 of a type row is its id and column 3 its name. Permission rows carry the profile in
  // column 0 and the type id in column 1, so this map turns them into readable names.
  for (const auto& t : types) names[t[0]] = t[3];
  std::map<std::string, std::vector<std::string>> byProfile;
  for (const auto& p : permissions) {
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[4], "1");
    byProfile[p[0]].push_back(names[p[1]]);
  }
  // Profile 0 gets all four types, profile 1 the same without the managing one. The order of the
  // rows is part of the check.
  EXPECT_EQ(byProfile["0"], (std::vector<std::string>{"Manage Quillon", "Create Library",
                                                      "Delete Library", "Update Library"}));
  EXPECT_EQ(byProfile["1"],
            (std::vector<std::string>{"Create Library", "Delete Library", "Update Library"}));
}

}  // namespace

namespace {

// A unit that notes whether its rows are written inside a transaction.
class TransactionUnit : public ClientUnit {
 public:
  using ClientUnit::ClientUnit;
  // Only notes the state and reports success without calling the base class, so no rows are
  // written and the test needs no real database for each server kind. InitialSave does the same.
  TVRRC Create() override {
    inTransaction = CQNObject::GetServerProc()->isTransaction() != 0;
    return 0;
  }
  TVRRC InitialSave() override {
    inTransactionAtSave = CQNObject::GetServerProc()->isTransaction() != 0;
    return 0;
  }
  bool inTransaction = false;
  bool inTransactionAtSave = false;
};

TEST_F(NestedSaveTest, ANewUnitIsSavedInAnExplicitTransactionWhereTheServerTakesOne) {
  struct Case {
    WORD kind;
    WORD version;  // 0: the type's own
    bool explicitTransaction;
  };
  // The kind alone does not decide: SQL Server version 7 is saved without an explicit transaction
  // and version 8 with one. A version of 0 accepts the first type of that kind.
  const std::vector<Case> cases = {{kDbmsSqlServer, 7, false}, {kDbmsSybase, 0, false},
                                   {kDbmsInformix, 0, false},  {kDbmsSqlServer, 8, true},
                                   {kDbmsOracle, 0, true},     {kDbmsPostgreSql, 0, true},
                                   {kDbmsSqlite, 0, true}};
  CQNServerProc* real = CQNObject::m_CurrentServer;
  // The permission check answers through the gate of each kind.
  struct Granting : pm::repocore::BuiltServerOperations {
    // The recording connection has no permission data to answer from. The check with five
    // parameters is therefore answered here, by writing 1 through the address of the fifth; all
    // other calls go on as usual.
    TVRRC call(const char* procedure, int* result,
               std::vector<pm::repocore::ServerCallParam>& params) override {
      if (std::string(procedure) == "qn_Permission_Check" && params.size() == 5) {
        *static_cast<LONG*>(params[4].address) = 1;
        return 0;
      }
      return BuiltServerOperations::call(procedure, result, params);
    }
  } granting;
  repocore_test::ServerOperationScope serving(granting);
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.kind) + " version " + std::to_string(k.version));
    AppServerInfo* type = nullptr;
    // Stops at the first server type that fits the case, as the condition also ends the loop once
    // a type is found.
    for (WORD i = 0; i < ExtGetServerTypeCount() && type == nullptr; ++i) {
      AppServerInfo* t = ExtFindServerTypeByNdx(i);
      if (t != nullptr && t->DbmsKind == k.kind && (k.version == 0 || t->DbmsVersion == k.version))
        type = t;
    }
    ASSERT_NE(type, nullptr);
    // Declared before the server object that records into it, so it is destroyed after that
    // object.
    pm::dbtest::RecordingConnection rec;
    CQNServerProc recorded(type);
    recorded.SetRecorder(&rec);
    ASSERT_EQ(recorded.Init(&ServerMessageHandler, &ServerErrorHandler), kTvrOk);
    CQNObject::m_CurrentServer = &recorded;
    CQNFactoryContext made(kUnitClass, "Model", 0);
    auto* client = new TransactionUnit(&made, "Model", library, 0);
    client->model = Model(2);
    CQNPersistenceUnit* unit = client;
    CQNPersistenceUnit* result = nullptr;
    ASSERT_EQ(repo->Update(nullptr, unit, 0, 0, nullptr, result, 0, nullptr), 0) << LastLogged();
    EXPECT_EQ(client->inTransaction, k.explicitTransaction);
    EXPECT_EQ(client->inTransactionAtSave, k.explicitTransaction);
    // Whichever way the save ran, no transaction may be left open; where an explicit one was used,
    // at least one commit must have been recorded.
    EXPECT_EQ(recorded.isTransaction(), 0);
    if (k.explicitTransaction) {
      EXPECT_GE(rec.Count("Commit"), 1);
    }
    // The recorded server lives only for this round of the loop, so the real one is put back
    // before it goes out of scope.
    CQNObject::m_CurrentServer = real;
    // A save may leave the shared library open. Closing it lets every case start from the same
    // state, so no result depends on the order of the cases.
    if (library->IsOpen()) library->MarkClosed();
    client->MarkClosed();
    client->DropContents(nullptr);
    client->Drop();
  }
}

}  // namespace
