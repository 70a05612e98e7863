// Synchronization runs on real repositories of both backends: a data model
// of client 1 made on the tables, a process model made with the
// synchronizer's own writes, and the results read back from the tables.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "platform/core/testing/child_process.h"
#include "platform/core/testing/test_env.h"

#include "repository/repocore/population.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/reposync/engine/sync_engine.h"
#include "repository/reposync/sync_records.h"
#include "repository/reposync/sync_run.h"
#include "repository/reposync/tests/sync_backend_fixture.h"
#include "repository/reposync/tests/sync_model_rows.h"

namespace sync_test {
namespace {

using namespace pm::reposync;

class SyncRunTest : public SyncBackendTest {
 protected:
  void SetUp() override {
    SyncBackendTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The data-modelling classes of client 1 and the process modeller's,
    // and the data model's own objects.
    for (const std::string& row : DataModelRows()) ASSERT_TRUE(Run(row)) << row;
  }

  // A process-model object with its name (and flags), made as the process
  // modeller stores them.
  long MakeProcess(long container, long classId, const std::string& name, long only = 0) {
    SyncerRecord r(SyncSide::kProcess);
    BYTE origin[20];
    EXPECT_TRUE(NewOriginId(origin));
    r.SetOrigin(origin);
    SyncFailure f;
    EXPECT_TRUE(CreateObject(r, kProcess, container, classId, f)) << f.what;
    SyncerPropertyValue v;
    v.kind = SyncerPropertyValue::kText;
    v.propertyId = 147;
    v.text = name;
    EXPECT_TRUE(WriteProperty(r, v, f)) << f.what;
    if (only != 0) {
      SyncerPropertyValue o;
      o.kind = SyncerPropertyValue::kInteger;
      o.propertyId = 798;
      o.integer = only;
      EXPECT_TRUE(WriteProperty(r, o, f)) << f.what;
    }
    return r.objectId;
  }
  void Reference(long object, long property, long target) {
    SyncerRecord r(SyncSide::kProcess);
    r.objectId = object;
    SyncerPropertyValue v;
    v.kind = SyncerPropertyValue::kReference;
    v.propertyId = property;
    v.reference = target;
    SyncFailure f;
    EXPECT_TRUE(WriteProperty(r, v, f)) << f.what;
  }

  // The process model of most tests: Order (with Number), Customer, a
  // process-only Draft, and the activity "Take order" (over two lines)
  // that uses Order through a CRUD association.
  void MakeProcessModel() {
    order_ = MakeProcess(kProcess, 310, "Order");
    number_ = MakeProcess(order_, 311, "Number");
    customer_ = MakeProcess(kProcess, 310, "Customer");
    draft_ = MakeProcess(kProcess, 310, "Draft", 1);
    const long activity = MakeProcess(kProcess, 313, "Take\r\norder");
    const long association = MakeProcess(kProcess, 314, "uses");
    Reference(association, 861, order_);
    const long crud = MakeProcess(association, 315, "CRUD");
    Reference(crud, 788, activity);
  }

  long Count(const std::string& where) {
    return std::atol(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM " + where).c_str());
  }
  std::string Version(long model) {
    return Text("SELECT CAST(MAX(Version) AS INTEGER) FROM qnObject WHERE ObjectId = " +
                std::to_string(model));
  }
  std::vector<std::string> RowsOf(const std::string& sql) {
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup_.get();
    std::vector<std::string> rows = repocore_test::QueryRows(sql);
    CQNObject::m_CurrentServer = was;
    return rows;
  }
  // Every row of both object tables, as text.
  std::vector<std::string> State() {
    std::vector<std::string> rows = RowsOf(
        "SELECT CAST(ObjectId AS INTEGER) || ':' || CAST(ClassId AS INTEGER) || ':' || "
        "COALESCE(ObjectName, '-') || ':' || COALESCE(CAST(ContainerId AS VARCHAR(20)), '-') || "
        "':' || COALESCE(OriginId, '-') || ':' || CAST(Version AS INTEGER) || ':' || "
        "COALESCE(CAST(EndVersion AS VARCHAR(20)), '-') FROM qnObject ORDER BY ObjectId, Version");
    const std::vector<std::string> props = RowsOf(
        "SELECT CAST(ObjectId AS INTEGER) || ':' || CAST(PropertyId AS INTEGER) || ':' || "
        "CAST(SequenceNumber AS INTEGER) || ':' || COALESCE(CAST(ValueObjectId AS VARCHAR(20)), "
        "'-') || ':' || COALESCE(StringValue, '-') || ':' || COALESCE(CAST(IntValue AS "
        "VARCHAR(20)), '-') FROM qnObjectProperty ORDER BY ObjectId, PropertyId, "
        "SequenceNumber, StringValue");
    rows.insert(rows.end(), props.begin(), props.end());
    return rows;
  }
  // Property rows per object.
  std::map<std::string, std::string> RowCounts() {
    std::map<std::string, std::string> counts;
    for (const std::string& r : RowsOf("SELECT CAST(ObjectId AS INTEGER) || ':' || "
                                       "CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty GROUP BY "
                                       "ObjectId"))
      counts[r.substr(0, r.find(':'))] = r.substr(r.find(':') + 1);
    return counts;
  }
  std::string Prop(long object, long property, const char* column, long sequence = 1) {
    return Text("SELECT COALESCE(CAST(" + std::string(column) +
                " AS VARCHAR(250)), 'null') FROM qnObjectProperty WHERE ObjectId = " +
                std::to_string(object) + " AND PropertyId = " + std::to_string(property) +
                " AND SequenceNumber = " + std::to_string(sequence));
  }
  long DataEntity(const std::string& name) {
    return std::atol(Text("SELECT CAST(o.ObjectId AS INTEGER) FROM qnObject o JOIN "
                          "qnObjectProperty p ON p.ObjectId = o.ObjectId AND p.PropertyId = 1 "
                          "WHERE o.ClassId = 303 AND p.StringValue = '" +
                          name + "'")
                         .c_str());
  }

  long order_ = 0, number_ = 0, customer_ = 0, draft_ = 0;
};

TEST_P(SyncRunTest, FromTheProcessModelMakesTheDataModelAndASecondRunCreatesNothing) {
  RunOutcome first, second;
  std::map<std::string, std::string> afterFirst;
  std::vector<std::string> dataObjectsAfterFirst;
  std::string processVersion, dataVersion;
  Connected([&] {
    MakeProcessModel();
    first = RunSynchronization(1, kData, kProcess, "D");
    afterFirst = RowCounts();
    dataObjectsAfterFirst = RowsOf(
        "SELECT CAST(ObjectId AS INTEGER) FROM qnObject WHERE "
        "ContextId = 41 OR ContainerId = 41 ORDER BY ObjectId");
    processVersion = Version(kProcess);
    dataVersion = Version(kData);
    second = RunSynchronization(1, kData, kProcess, "D");
  });
  ASSERT_EQ(first.message, kMsgSyncComplete) << first.text;
  EXPECT_EQ(processVersion, "2");
  EXPECT_EQ(dataVersion, "2");
  // Order and Customer became entities of type 1; Draft stays behind.
  const long order = DataEntity("Order"), customer = DataEntity("Customer");
  ASSERT_NE(order, 0);
  ASSERT_NE(customer, 0);
  EXPECT_EQ(DataEntity("Draft"), 0);
  for (long e : {order, customer}) {
    const std::string id = std::to_string(e);
    EXPECT_EQ(Prop(e, 2, "IntValue", 0), "1");
    EXPECT_EQ(Count("qnObject d JOIN qnObjectProperty p ON p.ObjectId = d.ObjectId AND "
                    "p.PropertyId = 751 WHERE d.ClassId = 302 AND d.ContextId = 52 AND "
                    "p.ValueObjectId = " +
                    id),
              1);
    EXPECT_EQ(Count("qnObjectProperty WHERE ObjectId = 51 AND PropertyId = 467 AND "
                    "ValueObjectId = " +
                    id),
              1);
  }
  // The attribute with its defaults.
  const long number = std::atol(
      Text("SELECT CAST(ObjectId AS INTEGER) FROM qnObject WHERE ClassId = 305 AND ContextId = " +
           std::to_string(order))
          .c_str());
  ASSERT_NE(number, 0);
  const std::pair<long, std::string> defaults[] = {{2, "100"}, {82, "1"},   {86, "1"},  {154, "1"},
                                                   {155, "1"}, {754, "10"}, {755, "0"}, {759, "0"}};
  for (const auto& [property, value] : defaults)
    EXPECT_EQ(Prop(number, property, "IntValue", 0), value) << property;
  EXPECT_EQ(Prop(number, 1, "StringValue", 0), "Number");
  EXPECT_EQ(Prop(number, 476, "ValueObjectId", 0), "50");
  EXPECT_EQ(Prop(number, 753, "StringValue", 0), "Arial");
  // The process side records the links: 858 is the data entity's origin
  // in 40 upper-case digits, 1303 names the link object holding D's origin.
  const std::string link858 = Prop(order_, 858, "StringValue");
  ASSERT_EQ(link858.size(), 40u);
  EXPECT_EQ(link858.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  std::string stored =
      Text("SELECT OriginId FROM qnObject WHERE ObjectId = " + std::to_string(order));
  for (char& c : stored) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(stored.substr(0, 40), link858);
  const long link = std::atol(Prop(order_, 1303, "ValueObjectId").c_str());
  EXPECT_EQ(Text("SELECT CAST(ClassId AS INTEGER) FROM qnObject WHERE ObjectId = " +
                 std::to_string(link)),
            "312");
  std::string dataOrigin = std::string(kDataOrigin).substr(0, 40);
  for (char& c : dataOrigin) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(Prop(link, 1312, "StringValue"), dataOrigin);
  // Names of process objects go in two rows: the flag row, then the text.
  const std::string l = std::to_string(link);
  EXPECT_EQ(RowsOf("SELECT CAST(SequenceNumber AS INTEGER) || ':' || COALESCE(CAST(IntValue AS "
                   "VARCHAR(20)), 'null') || ':' || COALESCE(StringValue, 'null') FROM "
                   "qnObjectProperty WHERE PropertyId = 147 AND ObjectId = " +
                   l + " ORDER BY SequenceNumber"),
            (std::vector<std::string>{"0:256:null", "1:null:D"}));
  EXPECT_NE(Prop(number_, 856, "StringValue"), "null");
  // The activity's subject area, named on one line, holds Order.
  const long area = std::atol(Text("SELECT CAST(o.ObjectId AS INTEGER) FROM qnObject o WHERE "
                                   "o.ClassId = 7 AND o.ObjectName = 'Take order'")
                                  .c_str());
  ASSERT_NE(area, 0);
  EXPECT_EQ(Count("qnObjectProperty WHERE PropertyId = 467 AND ObjectId = " + std::to_string(area) +
                  " AND ValueObjectId = " + std::to_string(order)),
            1);

  // The second run: nothing new in the data model, no row more anywhere,
  // only the process model's version raised.
  ASSERT_EQ(second.message, kMsgSyncComplete) << second.text;
  EXPECT_EQ(RowsOf("SELECT CAST(ObjectId AS INTEGER) FROM qnObject WHERE ContextId = 41 OR "
                   "ContainerId = 41 ORDER BY ObjectId"),
            dataObjectsAfterFirst);
  EXPECT_EQ(RowCounts(), afterFirst);
  EXPECT_EQ(Version(kProcess), "3");
  EXPECT_EQ(Version(kData), "2");
}

TEST_P(SyncRunTest, FromTheDataModelRenamesMarksOrphansAndSkipsWhatIsSkipped) {
  RunOutcome pushed, pulled;
  long lineItem = 0, quantity = 0;
  Connected([&] {
    MakeProcessModel();
    lineItem = MakeProcess(kProcess, 310, "LineItem");
    quantity = MakeProcess(lineItem, 311, "Quantity");
    pushed = RunSynchronization(1, kData, kProcess, "D");
    ASSERT_EQ(pushed.message, kMsgSyncComplete) << pushed.text;
    // On the data side: Order renamed, LineItem deleted, a skipped entity
    // of type 17 and a skipped attribute added.
    const std::string order = std::to_string(DataEntity("Order"));
    ASSERT_TRUE(
        Run("UPDATE qnObjectProperty SET StringValue = 'Purchase' WHERE PropertyId = 1 "
            "AND ObjectId = " +
            order));
    ASSERT_TRUE(Run("UPDATE qnObject SET EndVersion = 1 WHERE ObjectId = " +
                    std::to_string(DataEntity("LineItem"))));
    ASSERT_TRUE(
        Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "OriginId, Version, MasterId) VALUES (9001, 303, 'View', 41, 41, "
            "'aa0b0c0d0e0f101112131415161718191a1b1c1d00', 1, 9001)"));
    ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (9001, 1, 0, 1, NULL, 'View', NULL)"));
    ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (9001, 2, 0, 1, NULL, NULL, 17)"));
    ASSERT_TRUE(
        Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "OriginId, Version, MasterId) VALUES (9002, 305, 'Hidden', 41, " +
            order + ", 'ab0b0c0d0e0f101112131415161718191a1b1c1d00', 1, 9002)"));
    ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (9002, 1, 0, 1, NULL, 'Hidden', NULL)"));
    ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (9002, 686, 0, 1, NULL, NULL, 1)"));
    pulled = RunSynchronization(2, kData, kProcess, "D");
  });
  ASSERT_EQ(pulled.message, kMsgSyncComplete) << pulled.text;
  EXPECT_EQ(Prop(order_, 147, "StringValue"), "Purchase");
  EXPECT_EQ(Prop(customer_, 147, "StringValue"), "Customer");
  EXPECT_EQ(Prop(lineItem, 798, "IntValue"), "1")
      << "the deleted data entity's one is process-only";
  EXPECT_EQ(Prop(quantity, 798, "IntValue"), "1") << "and its linked attributes";
  EXPECT_EQ(Prop(order_, 798, "IntValue"), "0");
  EXPECT_EQ(Prop(number_, 798, "IntValue"), "0");
  EXPECT_EQ(Count("qnObjectProperty p JOIN qnObject o ON o.ObjectId = p.ObjectId WHERE "
                  "o.ClassId IN (310, 311) AND p.PropertyId = 147 AND p.StringValue IN "
                  "('View', 'Hidden')"),
            0);
  // One name row pair per object, however many runs.
  EXPECT_EQ(
      Count("qnObjectProperty WHERE PropertyId = 147 AND ObjectId = " + std::to_string(order_)), 2);
}

// A data entity and attribute without definitions, brought into the process
// model: the new process objects get no definition row (no row of blanks),
// and the process objects that had none keep none.
TEST_P(SyncRunTest, ObjectsWithoutADefinitionGetNoDefinitionRow) {
  RunOutcome pushed, pulled;
  Connected([&] {
    MakeProcessModel();
    pushed = RunSynchronization(1, kData, kProcess, "D");
    ASSERT_EQ(pushed.message, kMsgSyncComplete) << pushed.text;
    ASSERT_TRUE(
        Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "OriginId, Version, MasterId) VALUES (9001, 303, 'Invoice', 41, 41, "
            "'ac0b0c0d0e0f101112131415161718191a1b1c1d00', 1, 9001)"));
    ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (9001, 1, 0, 1, NULL, 'Invoice', NULL)"));
    ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (9001, 2, 0, 1, NULL, NULL, 1)"));
    ASSERT_TRUE(
        Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "OriginId, Version, MasterId) VALUES (9002, 305, 'Total', 41, 9001, "
            "'ad0b0c0d0e0f101112131415161718191a1b1c1d00', 1, 9002)"));
    ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (9002, 1, 0, 1, NULL, 'Total', NULL)"));
    pulled = RunSynchronization(2, kData, kProcess, "D");
  });
  ASSERT_EQ(pulled.message, kMsgSyncComplete) << pulled.text;
  EXPECT_EQ(Count("qnObject o JOIN qnObjectProperty p ON p.ObjectId = o.ObjectId AND "
                  "p.PropertyId = 147 WHERE o.ClassId IN (310, 311) AND p.StringValue IN "
                  "('Invoice', 'Total')"),
            2)
      << "the data entity and its attribute came over";
  EXPECT_EQ(Count("qnObjectProperty WHERE PropertyId = 838"), 0)
      << "no object of either model had a definition";
}

// A model deleted from the repository after it was chosen (its rows gone,
// or ended by a library that keeps versions): the run is refused before any
// write, says which model, and both models stay as they were.
TEST_P(SyncRunTest, AModelDeletedAfterItWasChosenIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* what;
    int direction;
    std::vector<std::string> deletion, restore;
    const char* named;
  };
  // In this order: each case puts back what it ended, the last deletes.
  const std::vector<Case> cases = {
      {"process model ended, to the data model",
       1,
       {"UPDATE qnObject SET EndVersion = 1 WHERE ObjectId = 43"},
       {"UPDATE qnObject SET EndVersion = NULL WHERE ObjectId = 43"},
       "process"},
      {"data model ended, from the data model",
       2,
       {"UPDATE qnObject SET EndVersion = 1 WHERE ObjectId = 41"},
       {"UPDATE qnObject SET EndVersion = NULL WHERE ObjectId = 41"},
       "data"},
      {"data model's rows deleted, to the data model",
       1,
       {"DELETE FROM qnObjectProperty WHERE ObjectId = 41",
        "DELETE FROM qnObject WHERE ObjectId = 41"},
       {},
       "data"},
  };
  Connected([&] {
    MakeProcessModel();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      for (const std::string& sql : c.deletion) ASSERT_TRUE(Run(sql)) << sql;
      const std::vector<std::string> before = State();
      const RunOutcome outcome = RunSynchronization(c.direction, kData, kProcess, "D");
      EXPECT_NE(outcome.message, kMsgSyncComplete);
      EXPECT_NE(outcome.text.find(std::string("the ") + c.named + " model is no longer"),
                std::string::npos)
          << outcome.text;
      EXPECT_TRUE(outcome.modelsChanged);
      EXPECT_EQ(State(), before) << "no new version, no link row";
      EXPECT_EQ(Count("qnLock"), 0) << "the locks end with the run";
      for (const std::string& sql : c.restore) ASSERT_TRUE(Run(sql)) << sql;
    }
  });
}

TEST_P(SyncRunTest, APhysicalDataModelIsRefusedBeforeAnyWrite) {
  ASSERT_TRUE(
      Run("UPDATE qnObjectProperty SET IntValue = 2 WHERE ObjectId = 41 AND PropertyId = 2"));
  RunOutcome outcome;
  std::vector<std::string> before, after;
  Connected([&] {
    MakeProcessModel();
    before = State();
    outcome = RunSynchronization(1, kData, kProcess, "D");
    after = State();
  });
  EXPECT_EQ(outcome.message, kMsgPhysicalModel);
  EXPECT_EQ(after, before);
  EXPECT_EQ(Count("qnLock"), 0) << "the locks end with the run";
}

TEST_P(SyncRunTest, AProcedureThatFailsHalfWayLeavesBothModelsAsTheyWere) {
  // The n-th stored procedure call of the run fails: the first (the early
  // version increment), one among the data model's writes, one among the
  // process model's, and the last.
  Connected([&] {
    MakeProcessModel();
    ASSERT_EQ(RunSynchronization(1, kData, kProcess, "D").message, kMsgSyncComplete);
    // The calls of a run that adds one new entity, as each run below does
    // (a rolled-back run leaves its entity to the next, which only adds
    // calls).
    long total = 0;
    MakeProcess(kProcess, 310, "Counted");
    ProcedureGate was = SetProcedureGate([&](const char*) {
      ++total;
      return 0L;
    });
    const RunOutcome counted = RunSynchronization(1, kData, kProcess, "D");
    SetProcedureGate(was);
    ASSERT_EQ(counted.message, kMsgSyncComplete) << counted.text;
    ASSERT_GT(total, 10);
    for (long failAt : {1L, 2L, total / 2, total - 1}) {
      SCOPED_TRACE(failAt);
      MakeProcess(kProcess, 310, "Extra" + std::to_string(failAt));
      const std::vector<std::string> before = State();
      long calls = 0;
      std::string failedName;
      was = SetProcedureGate([&](const char* name) {
        if (++calls == failAt) {
          failedName = name;
          return 5L;
        }
        return 0L;
      });
      const RunOutcome outcome = RunSynchronization(1, kData, kProcess, "D");
      SetProcedureGate(was);
      EXPECT_EQ(outcome.message, 0u);
      ASSERT_FALSE(failedName.empty());
      EXPECT_NE(outcome.text.find(failedName), std::string::npos) << outcome.text;
      EXPECT_EQ(State(), before);
      EXPECT_EQ(Count("qnLock"), 0);
    }
  });
}

// The server refusing the rows or deletions the run sends several per
// call: the run stops naming the procedure the rows were asked of, with the
// server's code, and nothing of it stays; with the cause gone the next run
// goes through whole.
TEST_P(SyncRunTest, ARefusedCallOfSeveralRowsStopsTheRunAndLeavesEveryRow) {
  const bool sqlite = GetParam() == Backend::kSQLite;
  struct Case {
    const char* what;
    std::string cause, undo;
    const char* named;
  };
  const Case cases[] = {
      {"the rows procedure's definition is missing",
       "UPDATE qnProcedure SET Name = 'qn_Property_NewRows_off' WHERE Name = "
       "'qn_Property_NewRows'",
       "UPDATE qnProcedure SET Name = 'qn_Property_NewRows' WHERE Name = "
       "'qn_Property_NewRows_off'",
       "qn_Property_New"},
      // The process objects exist: their properties are deleted first.
      {"the deletions procedure's definition is missing",
       "UPDATE qnProcedure SET Name = 'qn_Property_DeleteRows_off' WHERE Name = "
       "'qn_Property_DeleteRows'",
       "UPDATE qnProcedure SET Name = 'qn_Property_DeleteRows' WHERE Name = "
       "'qn_Property_DeleteRows_off'",
       "qn_Property_Delete"},
      // The flag rows of process objects only go in groups.
      {"the table refuses a flag row",
       sqlite ? "CREATE TRIGGER qnRefuseFlag BEFORE INSERT ON qnObjectProperty WHEN "
                "NEW.PropertyId = 798 BEGIN SELECT RAISE(ABORT, 'refused'); END"
              : "ALTER TABLE qnObjectProperty ADD CONSTRAINT qnRefuseFlag CHECK (PropertyId <> "
                "798) NOT VALID",
       sqlite ? "DROP TRIGGER qnRefuseFlag"
              : "ALTER TABLE qnObjectProperty DROP CONSTRAINT qnRefuseFlag",
       "qn_Property_New"}};
  Connected([&] {
    MakeProcessModel();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const std::vector<std::string> before = State();
      ASSERT_TRUE(Run(c.cause));
      std::vector<std::string> asked;
      const ProcedureGate was = SetProcedureGate([&](const char* name) {
        asked.push_back(name);
        return 0L;
      });
      const RunOutcome outcome = RunSynchronization(1, kData, kProcess, "D");
      SetProcedureGate(was);
      ASSERT_TRUE(Run(c.undo));
      EXPECT_EQ(outcome.message, 0u);
      EXPECT_EQ(
          outcome.text.find("Synchronization stopped: " + std::string(c.named) + " failed (code "),
          0u)
          << outcome.text;
      EXPECT_EQ(outcome.text.find("(code 0)"), std::string::npos) << outcome.text;
      // The run got past its first calls of that procedure before the refusal.
      EXPECT_NE(std::find(asked.begin(), asked.end(), std::string(c.named)), asked.end());
      EXPECT_EQ(State(), before);
      EXPECT_EQ(Count("qnLock"), 0);
    }
    const RunOutcome after = RunSynchronization(1, kData, kProcess, "D");
    EXPECT_EQ(after.message, kMsgSyncComplete) << after.text;
  });
  EXPECT_NE(DataEntity("Order"), 0);
  EXPECT_EQ(Count("qnObjectProperty p WHERE NOT EXISTS (SELECT 1 FROM qnObject o WHERE "
                  "o.ObjectId = p.ObjectId)"),
            0);
  EXPECT_EQ(RowsOf("SELECT CAST(ObjectId AS INTEGER) FROM qnObjectProperty WHERE PropertyId IN "
                   "(147, 798, 799) GROUP BY ObjectId, PropertyId HAVING COUNT(*) <> 2"),
            std::vector<std::string>{});
}

// The two processes meet through a marker file: each wait is bounded.
bool AwaitFile(const std::filesystem::path& file) {
  for (int i = 0; i < 600; ++i) {
    if (std::filesystem::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A synchronizer killed with SIGKILL inside its run (a child process that
// connects as the program does, stopped at a procedure call in the middle
// of the run) changes no row of either model. Its session and its three
// locks stay behind until the next connect of the same login, which ends
// them when the user agrees; a run then goes through.
TEST_P(SyncRunTest, ASynchronizerKilledInItsRunLeavesBothModelsAndItsSessionEndsAtTheNextConnect) {
  long calls = 0;
  Connected([&] {
    MakeProcessModel();
    ProcedureGate was = SetProcedureGate([&](const char*) {
      ++calls;
      return 0L;
    });
    // Counted on a copy of the run: a rolled-back run leaves nothing.
    pm::repocore::PopulationTransaction counting;
    const RunOutcome counted = RunSynchronization(1, kData, kProcess, "D");
    counting.End(kTvrFailure);
    SetProcedureGate(was);
    ASSERT_EQ(counted.message, kMsgSyncComplete) << counted.text;
  });
  ASSERT_GT(calls, 10);
  // This process leaves the repository before the other one connects.
  app_->SetCurrentRepository(0, 0);
  app_->DropRepositoryList();
  if (QNIsConnected()) QNShutdown();
  app_.reset();
  ASSERT_EQ(SyncSessions(), 0);
  const std::vector<std::string> before = State();
  ASSERT_EQ(Version(kData), "1");
  ASSERT_EQ(Version(kProcess), "1");

  const std::filesystem::path halfWay =
      pm::test::TempDir() / (std::string("sync-half-way-") + pm::dbtest::NameOf(GetParam()));
  std::filesystem::remove(halfWay);
  std::function<int()> killed = [&]() -> int {
    const int input = PipeWith(Password() + "\n");
    StartApp(Command(), input);
    pm::platform::CloseInput(input);
    if (!app_->InitializeRepositorySide(nullptr)) return 90;
    app_->ConnectAtStartup();
    if (app_->GetCurrentRepository() == 0) return 91;
    long n = 0;
    SetProcedureGate([&](const char*) -> long {
      if (++n == calls / 2) {
        std::ofstream(halfWay) << "1";
        for (int i = 0; i < 600; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return 95;
      }
      return 0;
    });
    RunSynchronization(1, kData, kProcess, "D");
    return 92;
  };
  const int pid = pm::test::ForkChild(
      [](void* data) { return (*static_cast<std::function<int()>*>(data))(); }, &killed);
  ASSERT_GT(pid, 0);
  const bool reached = AwaitFile(halfWay);
  if (!reached) {
    EXPECT_EQ(pm::test::WaitChild(pid), 0) << "the child never reached the middle of its run";
    FAIL();
  }
  pm::test::KillChild(pid);  // SIGKILL
  std::filesystem::remove(halfWay);
  EXPECT_EQ(State(), before);
  EXPECT_EQ(Version(kData), "1");
  EXPECT_EQ(Version(kProcess), "1");
  // What the dead program leaves: its open session and the user's and both
  // models' locks.
  EXPECT_EQ(SyncSessions(), 1);
  EXPECT_EQ(Count("qnLock WHERE ObjectId IN (41, 43, " + std::to_string(user_) + ")"), 3);

  // The next connect of that login asks and, agreed, ends the session and
  // its locks.
  box->Answer(IDYES);
  RunOutcome after;
  Connected([&] {
    EXPECT_EQ(SyncSessions(), 1) << "only the new session is open";
    EXPECT_EQ(Count("qnLock"), 0);
    after = RunSynchronization(1, kData, kProcess, "D");
  });
  // The question names both models the dead session still locks.
  ASSERT_FALSE(box->Calls().empty());
  EXPECT_EQ(box->Calls().front().text,
            "You have the following diagrams open from an improperly closed connection:\n\n"
            "Quillon:///L/D\nQuillon:///L/P\n\nIf you proceed these diagrams will be closed "
            "and any locks will be lost.\n\nProceed?");
  EXPECT_EQ(after.message, kMsgSyncComplete) << after.text;
  EXPECT_EQ(Version(kData), "2");
  EXPECT_EQ(Version(kProcess), "2");
  EXPECT_NE(DataEntity("Order"), 0);
}

// Locks another process holds: on the data model 117, on the process
// model 118, on the current user's object 30194 with the holder; nothing
// is written. While a run holds its locks the peer gets neither model.
TEST_P(SyncRunTest, LocksAPeerHoldsRefuseTheRunAndTheRunsLocksRefuseThePeer) {
  Connected([&] {
    MakeProcessModel();
    const std::vector<std::string> before = State();
    const DWORD user = CQNObject::GetCurrentUserId();
    ASSERT_NE(user, 0u);
    struct Case {
      std::string lock;
      unsigned message;
    };
    const Case cases[] = {{"lock 41 U", kMsgDataModelLocked},
                          {"lock 43 U", kMsgProcessModelLocked},
                          {"lock " + std::to_string(user) + " X", kMsgUserBusy}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.lock);
      repocore_test::PeerProcess peer({std::to_string(pm::dbtest::DbmsKindOf(GetParam())),
                                       db_.dataSource, db_.user, db_.password, Master()});
      ASSERT_TRUE(peer.Started());
      const long held = peer.Value(c.lock);
      ASSERT_GT(held, 0);
      const RunOutcome outcome = RunSynchronization(1, kData, kProcess, "D");
      EXPECT_EQ(outcome.message, c.message);
      if (c.message == kMsgUserBusy) {
        EXPECT_EQ(outcome.text.rfind("Cannot perform requested action as the current user "
                                     "information is being modified by another user",
                                     0),
                  0u)
            << outcome.text;
        EXPECT_GT(outcome.text.size(), 120u) << "the holder is named: " << outcome.text;
      }
      EXPECT_EQ(State(), before);
      EXPECT_EQ(peer.Value("unlock " + std::to_string(held)), 1);
    }
    // While a run holds its locks the peer gets neither model: asked once
    // the three locks are held, and (PostgreSQL) again inside the run's
    // transaction, at its first procedure call. SQLite has one writer:
    // there the peer's lock call cannot even write while the transaction
    // is open.
    repocore_test::PeerProcess peer({std::to_string(pm::dbtest::DbmsKindOf(GetParam())),
                                     db_.dataSource, db_.user, db_.password, Master()});
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(peer.Value("version 41"), 1);
    ASSERT_EQ(peer.Value("version 43"), 1);
    const bool askInside = GetParam() != Backend::kSQLite;
    long heldData = -1, heldProcess = -1, insideData = -1, insideProcess = -1;
    LocksHeldHook wasHeld = SetLocksHeldHook([&] {
      heldData = peer.Value("lock 41 U");
      heldProcess = peer.Value("lock 43 U");
    });
    ProcedureGate was = SetProcedureGate([&](const char*) {
      if (askInside && insideData < 0) {
        insideData = peer.Value("lock 41 U");
        insideProcess = peer.Value("lock 43 U");
      }
      return 0L;
    });
    const RunOutcome outcome = RunSynchronization(1, kData, kProcess, "D");
    SetProcedureGate(was);
    SetLocksHeldHook(wasHeld);
    EXPECT_EQ(outcome.message, kMsgSyncComplete) << outcome.text;
    EXPECT_EQ(heldData, 0);
    EXPECT_EQ(heldProcess, 0);
    if (askInside) {
      EXPECT_EQ(insideData, 0);
      EXPECT_EQ(insideProcess, 0);
    }
    // Afterwards the peer gets both and reads the new versions, as this
    // process does.
    EXPECT_GT(peer.Value("lock 41 U"), 0);
    EXPECT_GT(peer.Value("lock 43 U"), 0);
    EXPECT_EQ(peer.Value("version 41"), 2);
    EXPECT_EQ(peer.Value("version 43"), 2);
    EXPECT_EQ(Version(kProcess), "2");
    EXPECT_EQ(Version(kData), "2");
    EXPECT_EQ(QueryLongs("SELECT CAST(MAX(Version) AS INTEGER) FROM qnObject WHERE ObjectId = 43"),
              std::vector<long>{2});
  });
}

// The program's road: "&Sync Now!" runs the synchronization of the four
// selections and tells the outcome; an activity named like an existing
// subject area fills it instead of making a second one.
// The data model chosen in the dialog, then deleted from the repository by
// another user before Sync is clicked: the run says so, the models are to be
// chosen again (Sync is greyed), and the process model gains no version.
TEST_P(SyncRunTest, SyncOfADataModelDeletedAfterItWasChosenSaysSoAndWritesNothing) {
  pm::reposync::SyncRunHost* previous = pm::reposync::SetSyncRunHost(nullptr);
  InstallSynchronizationRun();
  const int input = PipeWith(Password() + "\n");
  StartApp(Command(), input);
  pm::platform::CloseInput(input);
  bool ran = false;
  std::vector<std::string> before, after;
  long chosenAfter = -1;
  RunMainDialog([&](CRepoSyncDlg& d) {
    ASSERT_EQ(d.m_bConnected, 1) << LastBoxText();
    MakeProcessModel();
    d.m_FromLibrary.m_nId = d.m_ToLibrary.m_nId = 40;
    d.m_FromLibrary.m_strName = d.m_ToLibrary.m_strName = "L";
    d.m_FromModel.m_nId = kProcess;
    d.m_FromModel.m_strName = "P";
    d.m_ToModel.m_nId = kData;
    d.m_ToModel.m_strName = "D";
    d.Refresh();
    ASSERT_TRUE(Run("DELETE FROM qnObjectProperty WHERE ObjectId = 41"));
    ASSERT_TRUE(Run("DELETE FROM qnObject WHERE ObjectId = 41"));
    before = State();
    CWnd* sync = d.GetDlgItem(IDOK);
    ASSERT_TRUE(sync != nullptr && sync->IsWindowEnabled());
    QTest::mouseClick(sync->GetWidget(), Qt::LeftButton);
    after = State();
    chosenAfter = static_cast<long>(d.m_ToModel.m_nId);
    EXPECT_FALSE(sync->IsWindowEnabled());
    ran = true;
  });
  pm::reposync::SetSyncRunHost(previous);
  ASSERT_TRUE(ran);
  EXPECT_NE(LastBoxText().find("the data model is no longer in the repository"), std::string::npos)
      << LastBoxText();
  EXPECT_EQ(after, before);
  EXPECT_EQ(chosenAfter, 0) << "the models are chosen again";
}

TEST_P(SyncRunTest, SyncNowRunsTheSelectionsAndFillsAnExistingSubjectArea) {
  ASSERT_TRUE(
      Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
          "OriginId, Version, MasterId) VALUES (9003, 7, 'Billing', 41, 41, "
          "'bb0b0c0d0e0f101112131415161718191a1b1c1d00', 1, 9003)"));
  ASSERT_TRUE(Run("INSERT INTO qnObjectProperty VALUES (9003, 1, 0, 1, NULL, 'Billing', NULL)"));
  pm::reposync::SyncRunHost* previous = pm::reposync::SetSyncRunHost(nullptr);
  InstallSynchronizationRun();
  const int input = PipeWith(Password() + "\n");
  StartApp(Command(), input);
  pm::platform::CloseInput(input);
  bool ran = false;
  RunMainDialog([&](CRepoSyncDlg& d) {
    ASSERT_EQ(d.m_bConnected, 1) << LastBoxText();
    MakeProcessModel();
    const long billing = MakeProcess(kProcess, 313, "Billing");
    const long association = MakeProcess(kProcess, 314, "pays");
    Reference(association, 861, customer_);
    Reference(MakeProcess(association, 315, "CRUD"), 788, billing);
    // Direction 1: from the process model P to the data model D.
    d.m_FromLibrary.m_nId = d.m_ToLibrary.m_nId = 40;
    d.m_FromLibrary.m_strName = d.m_ToLibrary.m_strName = "L";
    d.m_FromModel.m_nId = kProcess;
    d.m_FromModel.m_strName = "P";
    d.m_ToModel.m_nId = kData;
    d.m_ToModel.m_strName = "D";
    d.Refresh();
    CWnd* sync = d.GetDlgItem(IDOK);
    ASSERT_TRUE(sync != nullptr && sync->IsWindowEnabled());
    QTest::mouseClick(sync->GetWidget(), Qt::LeftButton);
    ran = true;
  });
  pm::reposync::SetSyncRunHost(previous);
  ASSERT_TRUE(ran);
  EXPECT_EQ(LastBoxText(), "Quillon Model Synchronization complete");
  EXPECT_EQ(Count("qnObject WHERE ClassId = 7 AND ObjectName = 'Billing'"), 1);
  EXPECT_EQ(Count("qnObjectProperty WHERE ObjectId = 9003 AND PropertyId = 467 AND "
                  "ValueObjectId = " +
                  std::to_string(DataEntity("Customer"))),
            1);
  EXPECT_EQ(Count("qnObjectProperty WHERE ObjectId = 9003 AND PropertyId = 467"), 1)
      << "Order is used by another activity only";
  // The link object is named after the data model as the selection shows it.
  EXPECT_EQ(Count("qnObject o JOIN qnObjectProperty p ON p.ObjectId = o.ObjectId WHERE o.ClassId "
                  "= 312 AND p.PropertyId = 147 AND p.StringValue = 'D'"),
            1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SyncRunTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace sync_test
