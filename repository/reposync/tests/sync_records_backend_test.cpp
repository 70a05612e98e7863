// The synchronizer's reads and writes on real repositories of both
// backends: a new object with its origin, the two-row and single-row
// property forms, the readers, deleting a property, a new model version;
// rows written several per call; texts longer than a row in pieces; the
// same rows on both.
#include <algorithm>
#include <array>
#include <utility>

#include "repository/repocore/server_road.h"
#include "repository/reposync/sync_reads.h"
#include "repository/reposync/sync_records.h"
#include "repository/reposync/tests/sync_backend_fixture.h"

namespace sync_test {
namespace {

using namespace pm::reposync;

// Tests write through the synchronizer's functions inside Connected and then check the stored rows
// with plain SQL over the setup connection, so a fault shared by writer and reader still shows.
class SyncRecordsBackendTest : public SyncBackendTest {
 protected:
  // Gives the rows of one property as sequence:integer:text:reference, joined by blanks in
  // sequence order. A process name "Order" reads "0:256:null:null 1:null:Order:null". The piece
  // number is left out, so a text in several pieces shows as several entries with one sequence.
  std::string Rows(long object, long property) {
    const std::string sql =
        "SELECT CAST(SequenceNumber AS INTEGER) || ':' || COALESCE(CAST(IntValue AS VARCHAR(20)), "
        "'null') || ':' || COALESCE(StringValue, 'null') || ':' || "
        "COALESCE(CAST(ValueObjectId AS VARCHAR(20)), 'null') FROM qnObjectProperty WHERE ObjectId "
        "= " +
        std::to_string(object) + " AND PropertyId = " + std::to_string(property) +
        " ORDER BY SequenceNumber";
    // The setup connection is current just for this query. The earlier server is put back
    // afterwards, because the helper is also called inside Connected, where later calls need the
    // server they had.
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup_.get();
    const std::vector<std::string> rows = repocore_test::QueryRows(sql);
    CQNObject::m_CurrentServer = was;
    std::string out;
    for (const std::string& r : rows) out += (out.empty() ? "" : " ") + r;
    return out;
  }
  // The rows of the objects in the order the table holds them (SQLite's
  // rowid, PostgreSQL's physical order), each as object:property:sequence:
  // piece:reference:integer:text with the object ids renamed by `names`.
  std::vector<std::string> StoredRows(const std::vector<std::pair<long, std::string>>& names) {
    // Builds the IN list and the renaming CASE together: ids 12 and 15 give "12, 15" and two WHEN
    // branches. At least one object is needed, since a CASE without a branch is not valid SQL.
    std::string in, ids;
    for (const auto& [id, name] : names) {
      in += (in.empty() ? "" : ", ") + std::to_string(id);
      ids += " WHEN " + std::to_string(id) + " THEN '" + name + "'";
    }
    // No column records when a row was stored, so each backend's own row position is used.
    // PostgreSQL's ctid follows the insert order as long as the space of deleted rows is not used
    // again.
    const std::string order = GetParam() == Backend::kSQLite ? "rowid" : "ctid";
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup_.get();
    std::vector<std::string> rows = repocore_test::QueryRows(
        "SELECT CASE ObjectId" + ids +
        " END || ':' || CAST(PropertyId AS INTEGER) || ':' || "
        "CAST(SequenceNumber AS INTEGER) || ':' || CAST(ValueSequenceCount AS INTEGER) || ':' || "
        "COALESCE(CAST(ValueObjectId AS VARCHAR(20)), 'null') || ':' || "
        "COALESCE(CAST(IntValue AS VARCHAR(20)), 'null') || ':' || COALESCE(StringValue, 'null') "
        "FROM qnObjectProperty WHERE ObjectId IN (" +
        in + ") ORDER BY " + order);
    CQNObject::m_CurrentServer = was;
    return rows;
  }
  // A new object with a fresh origin in the process model (43) or the
  // data model (41), as the side of the record says.
  static bool Create(SyncerRecord& r, SyncFailure& failure) {
    BYTE origin[20];
    // A false from here leaves `failure` as it was, so the message of a failed assertion may be
    // empty.
    if (!NewOriginId(origin)) return false;
    r.SetOrigin(origin);
    const bool isData = r.side == SyncSide::kData;
    // The model is both container and context of the new object. The class is 6 on the data side
    // and 300 on the process side.
    return CreateObject(r, isData ? 41 : 43, isData ? 41 : 43, isData ? 6 : 300, failure);
  }
};

// One group of "qn_Property_NewRows"; no object: the group is null.
struct RowGroup {
  // An empty optional is sent as a null address and stored as NULL. An empty object is different:
  // the procedure then leaves out the whole group, whatever its other fields hold.
  std::optional<LONG> object, property, sequence, piece, reference, integer;
  std::optional<std::string> text;
};

// Calls the procedure with five groups, as the synchronizer does.
TVRRC CallNewRows(std::array<RowGroup, 5>& groups) {
  std::vector<pm::repocore::ServerCallParam> slots(35);
  for (std::size_t g = 0; g < 5; ++g) {
    RowGroup& r = groups[g];
    // The order of these pointers is the order of a group's first six slots, so it must match what
    // the procedure expects.
    std::optional<LONG>* numbers[] = {&r.object, &r.property,  &r.sequence,
                                      &r.piece,  &r.reference, &r.integer};
    for (int k = 0; k < 6; ++k)
      slots[7 * g + k] = {0x1, numbers[k]->has_value() ? &**numbers[k] : nullptr, 4};
    // The length counts the closing zero, so "abc" goes with 4. An empty text goes with length 1
    // and an address, which keeps it apart from NULL with its null address and length 0.
    slots[7 * g + 6] = {0x2, r.text ? r.text->data() : nullptr,
                        r.text ? static_cast<int>(r.text->size() + 1) : 0};
  }
  return pm::repocore::GateCall("qn_Property_NewRows", slots);
}

// The records live outside Connected because their new ids are needed afterwards to look at the
// raw rows. Objects come first, then their properties, then the deletions and the version step.
TEST_P(SyncRecordsBackendTest, ObjectsAndPropertiesAreWrittenInTheirFormsAndReadBack) {
  SyncerRecord process(SyncSide::kProcess), data(SyncSide::kData);
  SyncFailure failure;
  Connected([&] {
    for (SyncerRecord* r : {&process, &data}) {
      BYTE origin[20];
      ASSERT_TRUE(NewOriginId(origin));
      r->SetOrigin(origin);
    }
    ASSERT_TRUE(CreateObject(process, 43, 43, 300, failure)) << failure.what << failure.code;
    ASSERT_TRUE(CreateObject(data, 41, 41, 6, failure)) << failure.what << failure.code;
    // CreateObject fills in the id of the record it is given; the two objects must not share one.
    EXPECT_NE(process.objectId, 0);
    EXPECT_NE(data.objectId, process.objectId);
    // The origins come back through the one conversion.
    SyncerRecord back(SyncSide::kProcess);
    back.objectId = process.objectId;
    ASSERT_TRUE(LoadOrigin(back));
    EXPECT_EQ(back.originText, process.originText);
    back.objectId = data.objectId;
    ASSERT_TRUE(LoadOrigin(back));
    EXPECT_EQ(back.originText, data.originText);
    back.objectId = 44444;
    EXPECT_FALSE(LoadOrigin(back)) << "no such object";

    process.SetName(std::string("Order"), false);
    // The process side stores an empty text as one blank, and the reader hands the blank back as
    // it is, so " " is expected below.
    process.SetDefinition(std::string(""), false);
    process.AddChangedInteger(798, 1);
    process.AddChangedReference(1303, 43);
    for (const SyncerPropertyValue& v : process.properties)
      ASSERT_TRUE(WriteProperty(process, v, failure)) << failure.what;
    data.SetName(std::string("Order"), false);
    data.AddChangedInteger(2, 1);
    // The data object refers to the process object, whose id is known because it was created
    // first.
    data.AddChangedReference(751, process.objectId);
    for (const SyncerPropertyValue& v : data.properties)
      ASSERT_TRUE(WriteProperty(data, v, failure)) << failure.what;

    EXPECT_EQ(ReadText(SyncSide::kProcess, process.objectId, 147), "Order");
    EXPECT_EQ(ReadText(SyncSide::kProcess, process.objectId, 838), " ");
    // A property without rows reads as no value, which differs from an empty text.
    EXPECT_EQ(ReadText(SyncSide::kProcess, process.objectId, 999), std::nullopt);
    EXPECT_EQ(ReadInteger(SyncSide::kProcess, process.objectId, 798), 1);
    EXPECT_EQ(ReadReference(process.objectId, 1303), 43);
    EXPECT_EQ(ReadText(SyncSide::kData, data.objectId, 1), "Order");
    EXPECT_EQ(ReadInteger(SyncSide::kData, data.objectId, 2), 1);
    EXPECT_EQ(ReadReference(data.objectId, 751), process.objectId);

    // Delete before write: the rows of a property never grow.
    for (int run = 0; run < 3; ++run) {
      // WriteProperty adds the two rows of a process name, so the old ones are deleted first.
      // After three rounds there must still be two rows, as the check on 147 below shows.
      ASSERT_TRUE(DeletePropertyRows(process.objectId, 147, failure));
      ASSERT_TRUE(WriteProperty(process, *process.FindValue(147), failure));
    }
    ASSERT_TRUE(DeletePropertyRows(data.objectId, 2, failure));
    // An integer without a row reads as 0, so this reader does not tell a missing value from a
    // stored zero.
    EXPECT_EQ(ReadInteger(SyncSide::kData, data.objectId, 2), 0);
    ASSERT_TRUE(IncrementVersion(43, failure)) << failure.what;
  });
  EXPECT_FALSE(failure.failed());
  const std::string p = std::to_string(process.objectId), d = std::to_string(data.objectId);
  // Name: (…, 147, 0, …, 256, NULL) then (…, 147, 1, …, the text); an empty
  // text as one blank; numbers and references in the second row.
  EXPECT_EQ(Rows(process.objectId, 147), "0:256:null:null 1:null:Order:null");
  EXPECT_EQ(Rows(process.objectId, 838), "0:0:null:null 1:null: :null");
  EXPECT_EQ(Rows(process.objectId, 798), "0:null:null:null 1:1:null:null");
  EXPECT_EQ(Rows(process.objectId, 1303), "0:null:null:null 1:null:null:43");
  EXPECT_EQ(Rows(data.objectId, 1), "0:null:Order:null");
  EXPECT_EQ(Rows(data.objectId, 751), "0:null:null:" + p);
  EXPECT_EQ(Rows(data.objectId, 2), "");
  // A new object is its own master, which is why the last part is its own id.
  EXPECT_EQ(Text("SELECT CAST(ContainerId AS INTEGER) || ':' || CAST(ContextId AS INTEGER) || ':' "
                 "|| CAST(MasterId AS INTEGER) FROM qnObject WHERE ObjectId = " +
                 d),
            "41:41:" + d);
  // The current version is the row with no end version; it went from 1 to 2.
  EXPECT_EQ(Text("SELECT CAST(Version AS INTEGER) FROM qnObject WHERE ObjectId = 43 AND "
                 "EndVersion IS NULL"),
            "2");
}

TEST_P(SyncRecordsBackendTest, ASubjectAreaGetsItsStoredDisplayAndEachMemberOnce) {
  for (const char* row : {"(301, 1, '039 Stored Display', 'Stored Display', 7, 0, 1, 0, 0, 1, 0)",
                          "(302, 1, '100 Drawing Object Entity', 'Drawing', 301, 0, 0, 0, 0, 1, 0)",
                          "(303, 1, '003 Entity', 'Entity', 6, 0, 0, 0, 0, 1, 0)"})
    ASSERT_TRUE(
        Run("INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, "
            "ContainerClassId, IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, "
            "IsCountable, IsIgnoreDefault) VALUES " +
            std::string(row)));
  SyncFailure failure;
  SyncerRecord entity(SyncSide::kData);
  // NewSubjectArea fills this in; the check against 0 shows that it did.
  long area = 0;
  Connected([&] {
    BYTE origin[20], areaOrigin[20], displayOrigin[20];
    ASSERT_TRUE(NewOriginId(origin) && NewOriginId(areaOrigin) && NewOriginId(displayOrigin));
    entity.SetOrigin(origin);
    ASSERT_TRUE(CreateObject(entity, 41, 41, 303, failure)) << failure.what;
    ASSERT_TRUE(NewSubjectArea(41, areaOrigin, displayOrigin, "Orders", 7, 301, &area, failure))
        << failure.what << failure.code;
    ASSERT_NE(area, 0);
    // The second round must succeed too and add nothing, so the counts below stay at 1.
    for (int twice = 0; twice < 2; ++twice)
      ASSERT_TRUE(
          AddEntityToSubjectArea(41, area, entity.objectId, entity.originId, 302, 7, 301, failure))
          << failure.what << failure.code;
  });
  ASSERT_FALSE(failure.failed());
  const std::string a = std::to_string(area), e = std::to_string(entity.objectId);
  EXPECT_EQ(Text("SELECT CAST(ClassId AS INTEGER) || ':' || ObjectName || ':' || "
                 "CAST(ContainerId AS INTEGER) FROM qnObject WHERE ObjectId = " +
                 a),
            "7:Orders:41");
  // The stored display lies in the subject area, but its context is the data model, not the area.
  EXPECT_EQ(Text("SELECT ObjectName || ':' || CAST(ContextId AS INTEGER) FROM qnObject WHERE "
                 "ClassId = 301 AND ContainerId = " +
                 a),
            "Display1:41");
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE ObjectId = " + a +
                 " AND PropertyId = 467 AND ValueObjectId = " + e),
            "1");
  // The member is also drawn: an object of class 302 inside the area's stored display refers to
  // the entity through property 751.
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject d JOIN qnObjectProperty p ON "
                 "p.ObjectId = d.ObjectId AND p.PropertyId = 751 JOIN qnObject sd ON sd.ObjectId "
                 "= d.ContainerId WHERE d.ClassId = 302 AND sd.ContainerId = " +
                 a + " AND p.ValueObjectId = " + e),
            "1");
  // The join above would miss a drawing object stored elsewhere, so those of the whole table are
  // counted as well.
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ClassId = 302"), "1");
}

TEST_P(SyncRecordsBackendTest, AFailingProcedureIsNamedWithItsCode) {
  SyncFailure failure;
  Connected([&] {
    // Without its row in qnProcedure the procedure cannot be called, which makes the deletion fail
    // on either backend.
    ASSERT_TRUE(Run("DELETE FROM qnProcedure WHERE Name = 'qn_Property_Delete'"));
    EXPECT_FALSE(DeletePropertyRows(43, 147, failure));
    // A later call that works keeps the first failure's name.
    EXPECT_TRUE(IncrementVersion(43, failure));
  });
  EXPECT_EQ(failure.what, "qn_Property_Delete");
  EXPECT_NE(failure.code, 0);
}

// The procedure itself: the groups that name an object become rows in the
// groups' order, NULL values stay NULL, text goes in as it is.
TEST_P(SyncRecordsBackendTest, TheRowsProcedureInsertsItsGroupsInOrderAndSkipsNullOnes) {
  // Quotes, a comment start and a condition in one value: it must come back character for
  // character, as a value and not as part of a statement.
  const std::string quoted = "It's \"quoted\"; --x ' OR 1=1";
  const RowGroup full[] = {{43, 900, 0, 0, std::nullopt, 256, std::nullopt},
                           {43, 900, 1, 2, 41, std::nullopt, quoted},
                           {43, 901, 0, 0, std::nullopt, std::nullopt, std::string(" ")},
                           {43, 902, 3, 0, std::nullopt, -5, std::string("")},
                           {43, 903, 0, 0, std::nullopt, std::nullopt, std::nullopt}};
  // Its other fields are filled in, so the missing object is the one reason to skip the group. A
  // row for 904 would show up in the comparison.
  const RowGroup none{std::nullopt, 904, 0, 0, 7, 7, std::string("skipped")};
  struct Case {
    const char* what;
    std::array<bool, 5> used;
  };
  const Case cases[] = {{"all five", {true, true, true, true, true}},
                        {"every other", {true, false, true, false, true}},
                        {"the last only", {false, false, false, false, true}},
                        {"the first only", {true, false, false, false, false}}};
  // The expected form of the five full groups, index by index. Group 3 ends in an empty text and
  // group 4 in null, which must stay different.
  const std::string stored[] = {
      "P:900:0:0:null:256:null", "P:900:1:2:41:null:" + quoted,
      "P:901:0:0:null:null: ", "P:902:3:0:null:-5:", "P:903:0:0:null:null:null"};
  std::vector<std::string> want[std::size(cases)];
  // Skipped groups leave no gap: "every other" expects entries 0, 2 and 4 one after the other.
  for (std::size_t c = 0; c < std::size(cases); ++c)
    for (std::size_t g = 0; g < 5; ++g)
      if (cases[c].used[g]) want[c].push_back(stored[g]);
  Connected([&] {
    for (std::size_t c = 0; c < std::size(cases); ++c) {
      SCOPED_TRACE(cases[c].what);
      // The cases write the same properties, so the rows of the case before must be gone first.
      ASSERT_TRUE(Run("DELETE FROM qnObjectProperty WHERE ObjectId = 43 AND PropertyId >= 900"));
      std::array<RowGroup, 5> groups;
      for (std::size_t g = 0; g < 5; ++g) groups[g] = cases[c].used[g] ? full[g] : none;
      ASSERT_EQ(CallNewRows(groups), 0);
      std::vector<std::string> rows;
      // Object 43 has rows of its own, such as its name. Those tested here start with "P:90", so
      // ":90" is found at position 1.
      for (const std::string& r : StoredRows({{43, "P"}}))
        if (r.find(":90") == 1) rows.push_back(r);
      EXPECT_EQ(rows, want[c]);
    }
  });
}

// The deletions procedure removes every row of the pairs it names, and
// nothing for a pair without an object.
TEST_P(SyncRecordsBackendTest, TheDeletionsProcedureRemovesTheRowsOfTheNamedPairsOnly) {
  for (const char* row : {"(43, 900, 0, 0, NULL, 'a', NULL)", "(43, 900, 1, 0, NULL, 'b', NULL)",
                          "(43, 901, 0, 0, NULL, 'c', NULL)", "(41, 900, 0, 0, NULL, 'd', NULL)",
                          "(41, 901, 0, 0, NULL, 'e', NULL)", "(43, 902, 0, 0, NULL, 'f', NULL)"})
    ASSERT_TRUE(
        Run("INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, "
            "ValueSequenceCount, ValueObjectId, StringValue, IntValue) VALUES " +
            std::string(row)));
  // Twenty pairs of object and property: pair i uses slots 2i and 2i + 1. The vector has its full
  // size from the start, so the addresses taken below stay valid.
  std::vector<LONG> values(40, 0);
  std::vector<pm::repocore::ServerCallParam> slots(40);
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = {0x1, nullptr, 4};
  // (43, 900) first, (41, 901) last; between them a pair naming 902 with no
  // object.
  const std::pair<std::size_t, LONG> set[] = {{0, 43}, {1, 900}, {21, 902}, {38, 41}, {39, 901}};
  for (const auto& [slot, value] : set) {
    values[slot] = value;
    slots[slot].address = &values[slot];
  }
  // Starts as a failure, so a call that was not made is not taken for a success.
  TVRRC rc = -1;
  Connected([&] { rc = pm::repocore::GateCall("qn_Property_DeleteRows", slots); });
  ASSERT_EQ(rc, 0);
  std::vector<std::string> left;
  for (const std::string& r : StoredRows({{43, "P"}, {41, "D"}}))
    if (r.find(":90") == 1) left.push_back(r);
  EXPECT_EQ(left, (std::vector<std::string>{"P:901:0:0:null:null:c", "D:900:0:0:null:null:d",
                                            "P:902:0:0:null:null:f"}));
}

// Inside a batch the rows, their values and their order are those the
// single calls write, with the deletions of existing rows in between (one
// of a property already written in the batch), the gate is asked the same
// names in the same order, and a name row of the data side still renames
// its object.
TEST_P(SyncRecordsBackendTest, BatchedRowsAreTheRowsOfSingleCallsInTheirOrder) {
  using V = SyncerPropertyValue;
  // One step of the script. `number` is used as the integer or as the reference, whichever the
  // kind asks for.
  struct Write {
    bool data;
    int kind;  // none: delete the property's rows
    long property;
    std::optional<std::string> text;
    long number;
  };
  // Rows written before the script starts, so that its deletions find something to remove.
  const Write old[] = {{false, V::kText, 147, std::string("Old"), 0},
                       {false, V::kInteger, 798, std::nullopt, 1},
                       {true, V::kInteger, 2, std::nullopt, 5},
                       {true, V::kReference, 476, std::nullopt, 40}};
  // Property 147 is written, deleted and written again. In the batch the second deletion must also
  // take away "Order", which may still be waiting there; otherwise it would stand beside
  // "Renamed".
  const Write writes[] = {{false, V::kNone, 147, std::nullopt, 0},
                          {false, V::kText, 147, std::string("Order"), 0},
                          {false, V::kText, 838, std::string(""), 0},
                          {true, V::kNone, 2, std::nullopt, 0},
                          {true, V::kInteger, 2, std::nullopt, 1},
                          {false, V::kText, 858, std::nullopt, 0},
                          {false, V::kNone, 147, std::nullopt, 0},
                          {false, V::kText, 147, std::string("Renamed"), 0},
                          {true, V::kText, 1, std::string("Kunde's \"Auftrag\""), 0},
                          {false, V::kNone, 798, std::nullopt, 0},
                          {false, V::kInteger, 798, std::nullopt, 0},
                          {true, V::kNone, 476, std::nullopt, 0},
                          {true, V::kReference, 476, std::nullopt, 43},
                          {true, V::kText, 3, std::string("a; DROP TABLE qnObject; --"), 0},
                          {false, V::kReference, 1303, std::nullopt, 41},
                          {true, V::kText, 753, std::nullopt, 0},
                          {false, V::kText, 856, std::string(250, 'x'), 0},
                          {true, V::kInteger, 754, std::nullopt, -10}};
  // Index 0 is the round of single calls, index 1 the batched round.
  SyncerRecord p[2] = {SyncerRecord(SyncSide::kProcess), SyncerRecord(SyncSide::kProcess)};
  SyncerRecord d[2] = {SyncerRecord(SyncSide::kData), SyncerRecord(SyncSide::kData)};
  std::vector<std::string> asked[2];
  SyncFailure failure;
  Connected([&] {
    for (int round = 0; round < 2; ++round) {
      for (SyncerRecord* r : {&p[round], &d[round]})
        ASSERT_TRUE(Create(*r, failure)) << failure.what;
      // Declared outside the inner block, so that the earlier gate is put back after the batch is
      // gone.
      ProcedureGate was;
      {
        const auto apply = [&](const Write& w) {
          SyncerRecord& r = w.data ? d[round] : p[round];
          if (w.kind == V::kNone) return DeletePropertyRows(r.objectId, w.property, failure);
          V v;
          v.kind = w.kind;
          v.propertyId = w.property;
          v.text = w.text;
          v.integer = w.number;
          v.reference = w.number;
          return WriteProperty(r, v, failure);
        };
        // Written before the gate and the batch are set up, so these calls are neither recorded
        // nor collected.
        for (const Write& w : old) EXPECT_TRUE(apply(w)) << failure.what;
        // Notes the procedure name and answers 0, which lets the call go on.
        was = SetProcedureGate([&](const char* name) {
          asked[round].push_back(name);
          return 0L;
        });
        // The batch is not passed to `apply`: while it exists, WriteProperty and
        // DeletePropertyRows work through it. The optional makes it in round 1 alone.
        std::optional<PropertyRowBatch> batch;
        if (round == 1) batch.emplace();
        for (const Write& w : writes) EXPECT_TRUE(apply(w)) << failure.what;
        if (batch) {
          // Flush writes out the rows still waiting and reports their failure; without it the last
          // ones would be missing from the comparison below.
          EXPECT_TRUE(batch->Flush(failure)) << failure.what << failure.code;
        }
      }
      SetProcedureGate(was);
    }
  });
  ASSERT_FALSE(failure.failed()) << failure.what << failure.code;
  const std::vector<std::string> single = StoredRows({{p[0].objectId, "P"}, {d[0].objectId, "D"}});
  // Two rows are one process name in its two-row form; four would mean that the first name was
  // left behind.
  EXPECT_EQ(std::count_if(single.begin(), single.end(),
                          [](const std::string& r) { return r.rfind("P:147:", 0) == 0; }),
            2);
  EXPECT_NE(std::find(single.begin(), single.end(), "P:147:1:0:null:null:Renamed"), single.end());
  // The ids of the two rounds differ, but both are renamed to P and D, so the lists can be
  // compared directly.
  EXPECT_EQ(StoredRows({{p[1].objectId, "P"}, {d[1].objectId, "D"}}), single);
  EXPECT_EQ(asked[1], asked[0]);
  for (const SyncerRecord& r : d)
    EXPECT_EQ(
        Text("SELECT ObjectName FROM qnObject WHERE ObjectId = " + std::to_string(r.objectId)),
        "Kunde's \"Auftrag\"");
}

// Texts longer than one row go in the pieces the program's own writer
// cuts (at most 250 characters each, numbered from 0), one call or
// batched alike, and read back whole; a data-side name renames its object
// after its first piece only, and a shorter text written again leaves none
// of the longer one's pieces behind.
TEST_P(SyncRecordsBackendTest, LongTextsGoInPiecesAndReadBackWhole) {
  // 8 + 250 + 3 = 261 characters, so pieces of 250 and 11.
  const std::string longName = "LongName" + std::string(250, 'x') + "END";
  // A blank and accented letters (one byte each) at the first cut.
  const std::string definition =
      std::string(248, 'd') + "\xE9 \xE8\xEA" + std::string(300, 'e') + " \xFC";
  // Exactly one full piece; no empty second one may follow.
  const std::string exact(250, 'n');
  struct LongText {
    long property;
    std::string text;
    std::size_t pieces;
  };
  const LongText process[] = {{147, longName, 2}, {838, definition, 3}, {856, exact, 1}};
  const LongText data[] = {{1, longName, 2}, {3, definition, 3}};
  SyncerRecord p[2] = {SyncerRecord(SyncSide::kProcess), SyncerRecord(SyncSide::kProcess)};
  SyncerRecord d[2] = {SyncerRecord(SyncSide::kData), SyncerRecord(SyncSide::kData)};
  SyncFailure failure;
  std::vector<std::string> single, batched, names;
  // Writes without deleting first; the last steps of the test depend on that for the data name.
  const auto write = [&](const SyncerRecord& r, long property, const std::string& text) {
    SyncerPropertyValue v;
    v.kind = SyncerPropertyValue::kText;
    v.propertyId = property;
    v.text = text;
    return WriteProperty(r, v, failure);
  };
  Connected([&] {
    for (int round = 0; round < 2; ++round) {
      for (SyncerRecord* r : {&p[round], &d[round]})
        ASSERT_TRUE(Create(*r, failure)) << failure.what;
      std::optional<PropertyRowBatch> batch;
      if (round == 1) batch.emplace();
      for (const LongText& t : process)
        ASSERT_TRUE(write(p[round], t.property, t.text)) << failure.what;
      for (const LongText& t : data)
        ASSERT_TRUE(write(d[round], t.property, t.text)) << failure.what;
      if (batch) {
        // The readers below go to the tables, so the batch must be written out before they run.
        ASSERT_TRUE(batch->Flush(failure)) << failure.what << failure.code;
      }
    }
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      // Built after both rounds are stored, since these reads are held in memory.
      const ModelReads processReads(43, {147, 838, 856});
      const ModelReads dataReads(41, {1, 3});
      for (const LongText& t : process) {
        EXPECT_EQ(ReadText(SyncSide::kProcess, p[round].objectId, t.property), t.text);
        EXPECT_EQ(processReads.Text(SyncSide::kProcess, p[round].objectId, t.property), t.text);
      }
      for (const LongText& t : data) {
        EXPECT_EQ(ReadText(SyncSide::kData, d[round].objectId, t.property), t.text);
        EXPECT_EQ(dataReads.Text(SyncSide::kData, d[round].objectId, t.property), t.text);
      }
    }
    // Taken before the short texts below replace the rows of round 0.
    single = StoredRows({{p[0].objectId, "P"}, {d[0].objectId, "D"}});
    batched = StoredRows({{p[1].objectId, "P"}, {d[1].objectId, "D"}});
    for (const SyncerRecord& r : d)
      names.push_back(
          Text("SELECT ObjectName FROM qnObject WHERE ObjectId = " + std::to_string(r.objectId)));
    // A short text written again over the long one, as the run writes a
    // data name (no deletion first) and a process name (after one).
    ASSERT_TRUE(write(d[0], 1, "Short")) << failure.what;
    // The process side needs its old rows deleted first. The data-side write above clears every
    // piece of the old name by itself, which the last checks confirm.
    ASSERT_TRUE(DeletePropertyRows(p[0].objectId, 147, failure)) << failure.what;
    ASSERT_TRUE(write(p[0], 147, "Short")) << failure.what;
  });
  ASSERT_FALSE(failure.failed()) << failure.what << failure.code;
  EXPECT_EQ(batched, single);
  // Pieces 0..n-1 of the value, none longer than a row, the text whole.
  for (const auto& [tag, texts] :
       {std::pair{std::string("P:"), std::vector<LongText>(std::begin(process), std::end(process))},
        std::pair{std::string("D:"), std::vector<LongText>(std::begin(data), std::end(data))}})
    for (const LongText& t : texts) {
      SCOPED_TRACE(tag + std::to_string(t.property));
      // The value lies in the second row of the process form and in the one row of the data form,
      // so the first row of a process text is passed over by the prefix.
      const std::string sequence = tag == "P:" ? "1" : "0";
      const std::string prefix = tag + std::to_string(t.property) + ":" + sequence + ":";
      std::string joined;
      std::size_t pieces = 0;
      for (const std::string& row : single) {
        if (row.rfind(prefix, 0) != 0) continue;
        // The rows come in storing order, so this also checks that the pieces were stored as 0, 1,
        // 2, with reference and integer null.
        EXPECT_EQ(row.rfind(prefix + std::to_string(pieces) + ":null:null:", 0), 0u) << row;
        // 11 is the length of ":null:null:", after which the text starts.
        const std::string piece = row.substr(row.find(":null:null:") + 11);
        EXPECT_LE(piece.size(), 250u);
        joined += piece;
        ++pieces;
      }
      EXPECT_EQ(pieces, t.pieces);
      EXPECT_EQ(joined, t.text);
    }
  // The object name holds the first 128 characters, "LongName" and 120 x. A rename by the second
  // piece would have left "xxxxxxxxEND".
  EXPECT_EQ(names, (std::vector<std::string>(2, longName.substr(0, 128))));
  // A piece left over from the long name would show as a second entry with sequence 0.
  EXPECT_EQ(Rows(d[0].objectId, 1), "0:null:Short:null");
  EXPECT_EQ(Rows(p[0].objectId, 147), "0:256:null:null 1:null:Short:null");
}

INSTANTIATE_TEST_SUITE_P(Backends, SyncRecordsBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace sync_test
