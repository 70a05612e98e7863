// The synchronizer's reads and writes on real repositories of both
// backends: a new object with its origin, the two-row and single-row
// property forms, the readers, deleting a property, a new model version;
// the same rows on both.
#include "repository/reposync/sync_records.h"
#include "repository/reposync/tests/sync_backend_fixture.h"

namespace sync_test {
namespace {

using namespace pm::reposync;

class SyncRecordsBackendTest : public SyncBackendTest {
 protected:
  std::string Rows(long object, long property) {
    const std::string sql =
        "SELECT CAST(SequenceNumber AS INTEGER) || ':' || COALESCE(CAST(IntValue AS VARCHAR(20)), "
        "'null') || ':' || COALESCE(StringValue, 'null') || ':' || "
        "COALESCE(CAST(ValueObjectId AS VARCHAR(20)), 'null') FROM qnObjectProperty WHERE ObjectId "
        "= " + std::to_string(object) + " AND PropertyId = " + std::to_string(property) +
        " ORDER BY SequenceNumber";
    CQNServerProc* was = CQNObject::m_CurrentServer;
    CQNObject::m_CurrentServer = setup_.get();
    const std::vector<std::string> rows = repocore_test::QueryRows(sql);
    CQNObject::m_CurrentServer = was;
    std::string out;
    for (const std::string& r : rows) out += (out.empty() ? "" : " ") + r;
    return out;
  }
};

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
    process.SetDefinition(std::string(""), false);
    process.AddChangedInteger(798, 1);
    process.AddChangedReference(1303, 43);
    for (const SyncerPropertyValue& v : process.properties)
      ASSERT_TRUE(WriteProperty(process, v, failure)) << failure.what;
    data.SetName(std::string("Order"), false);
    data.AddChangedInteger(2, 1);
    data.AddChangedReference(751, process.objectId);
    for (const SyncerPropertyValue& v : data.properties)
      ASSERT_TRUE(WriteProperty(data, v, failure)) << failure.what;

    EXPECT_EQ(ReadText(SyncSide::kProcess, process.objectId, 147), "Order");
    EXPECT_EQ(ReadText(SyncSide::kProcess, process.objectId, 838), " ");
    EXPECT_EQ(ReadText(SyncSide::kProcess, process.objectId, 999), std::nullopt);
    EXPECT_EQ(ReadInteger(SyncSide::kProcess, process.objectId, 798), 1);
    EXPECT_EQ(ReadReference(process.objectId, 1303), 43);
    EXPECT_EQ(ReadText(SyncSide::kData, data.objectId, 1), "Order");
    EXPECT_EQ(ReadInteger(SyncSide::kData, data.objectId, 2), 1);
    EXPECT_EQ(ReadReference(data.objectId, 751), process.objectId);

    // Delete before write: the rows of a property never grow.
    for (int run = 0; run < 3; ++run) {
      ASSERT_TRUE(DeletePropertyRows(process.objectId, 147, failure));
      ASSERT_TRUE(WriteProperty(process, *process.FindValue(147), failure));
    }
    ASSERT_TRUE(DeletePropertyRows(data.objectId, 2, failure));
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
  EXPECT_EQ(Text("SELECT CAST(ContainerId AS INTEGER) || ':' || CAST(ContextId AS INTEGER) || ':' "
                 "|| CAST(MasterId AS INTEGER) FROM qnObject WHERE ObjectId = " + d),
            "41:41:" + d);
  EXPECT_EQ(Text("SELECT CAST(Version AS INTEGER) FROM qnObject WHERE ObjectId = 43 AND "
                 "EndVersion IS NULL"),
            "2");
}

TEST_P(SyncRecordsBackendTest, ASubjectAreaGetsItsStoredDisplayAndEachMemberOnce) {
  for (const char* row : {"(301, 1, '039 Stored Display', 'Stored Display', 7, 0, 1, 0, 0, 1, 0)",
                          "(302, 1, '100 Drawing Object Entity', 'Drawing', 301, 0, 0, 0, 0, 1, 0)",
                          "(303, 1, '003 Entity', 'Entity', 6, 0, 0, 0, 0, 1, 0)"})
    ASSERT_TRUE(Run("INSERT INTO qnClass (ClassId, ClientId, ClassName, ClassLabel, "
                    "ContainerClassId, IsPersistenceUnit, IsContainer, IsLockable, IsPhysical, "
                    "IsCountable, IsIgnoreDefault) VALUES " + std::string(row)));
  SyncFailure failure;
  SyncerRecord entity(SyncSide::kData);
  long area = 0;
  Connected([&] {
    BYTE origin[20], areaOrigin[20], displayOrigin[20];
    ASSERT_TRUE(NewOriginId(origin) && NewOriginId(areaOrigin) && NewOriginId(displayOrigin));
    entity.SetOrigin(origin);
    ASSERT_TRUE(CreateObject(entity, 41, 41, 303, failure)) << failure.what;
    ASSERT_TRUE(NewSubjectArea(41, areaOrigin, displayOrigin, "Orders", 7, 301, &area, failure))
        << failure.what << failure.code;
    ASSERT_NE(area, 0);
    for (int twice = 0; twice < 2; ++twice)
      ASSERT_TRUE(AddEntityToSubjectArea(41, area, entity.objectId, entity.originId, 302, 7, 301,
                                         failure))
          << failure.what << failure.code;
  });
  ASSERT_FALSE(failure.failed());
  const std::string a = std::to_string(area), e = std::to_string(entity.objectId);
  EXPECT_EQ(Text("SELECT CAST(ClassId AS INTEGER) || ':' || ObjectName || ':' || "
                 "CAST(ContainerId AS INTEGER) FROM qnObject WHERE ObjectId = " + a),
            "7:Orders:41");
  EXPECT_EQ(Text("SELECT ObjectName || ':' || CAST(ContextId AS INTEGER) FROM qnObject WHERE "
                 "ClassId = 301 AND ContainerId = " + a),
            "Display1:41");
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE ObjectId = " + a +
                 " AND PropertyId = 467 AND ValueObjectId = " + e),
            "1");
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject d JOIN qnObjectProperty p ON "
                 "p.ObjectId = d.ObjectId AND p.PropertyId = 751 JOIN qnObject sd ON sd.ObjectId "
                 "= d.ContainerId WHERE d.ClassId = 302 AND sd.ContainerId = " + a +
                 " AND p.ValueObjectId = " + e),
            "1");
  EXPECT_EQ(Text("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ClassId = 302"), "1");
}

TEST_P(SyncRecordsBackendTest, AFailingProcedureIsNamedWithItsCode) {
  SyncFailure failure;
  Connected([&] {
    ASSERT_TRUE(Run("DELETE FROM qnProcedure WHERE Name = 'qn_Property_Delete'"));
    EXPECT_FALSE(DeletePropertyRows(43, 147, failure));
    // A later call that works keeps the first failure's name.
    EXPECT_TRUE(IncrementVersion(43, failure));
  });
  EXPECT_EQ(failure.what, "qn_Property_Delete");
  EXPECT_NE(failure.code, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, SyncRecordsBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace sync_test
