// A client's classes, properties, associations and permission texts as the
// population writes them, and the client metadata files that carry them to
// another client's creation, on both backends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "repository/repocore/tests/schema_backend_support.h"

namespace repocore_test {
namespace {

using pm::repocore::MetadataFile;

// Builds the class table the population takes, one row for each tuple of name, container class,
// unit flag and id. The name also fills the last text argument of AddClassToClassRTM. The caller
// owns the returned table and deletes it with rtm_delete.
HRTM ClassTable(std::initializer_list<std::tuple<const char*, LONG, LONG, LONG>> rows) {
  const HRTM t = CQNRepository::CreateClassRTM();
  for (const auto& [name, container, isUnit, id] : rows) {
    CQNRepository::AddClassToClassRTM(t, name, static_cast<unsigned short>(container), 0,
                                      static_cast<int>(isUnit), name);
    // The class was appended by the call before, so its row is the last one and can be completed
    // here.
    const HRTMROW row = rtm_nth_row(t, rtm_get_nrows(t) - 1);
    rtm_row_set(t, row, rtm_col_index(t, "ClassId"), RtmValue::Number(id));
    // No test asks for client 9, so a 9 in the database would mean that the row's own client had
    // been written instead of the requested one.
    rtm_row_set(t, row, rtm_col_index(t, "ClientId"), RtmValue::Number(9));
    // The order differs from the id, which shows that it is copied while the id is replaced: a row
    // given id 55 is stored as class 10 with order 155.
    rtm_row_set(t, row, rtm_col_index(t, "OrderId"), RtmValue::Number(id + 100));
  }
  return t;
}

class MetadataRowsTest : public SchemaBackendTest {
 protected:
  void SetUp() override {
    SchemaBackendTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone. Without this
    // check Create would go on with no usable backend.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(Create());
    CQNObject::SetCurrentRepository(repo_);
    // Creation sends status texts of its own. They are dropped so that the texts a test finds come
    // from the call it makes.
    status_.clear();
  }
  // Joins the rows of a query with commas, so one string compares both values and row order. The
  // queries glue their columns together with ':' and sort. No rows give an empty string.
  std::string Column(const std::string& sql) {
    std::string out;
    for (const std::string& r : Rows(sql)) out += (out.empty() ? "" : ",") + r;
    return out;
  }
};

// New ids continue after the highest in the repository, and a class that is already known uses
// none up. A row with container 0 goes under the last unit before it in the table, while a
// container given in the row is kept.
TEST_P(MetadataRowsTest, ClassesGetNewIdsInTableOrderUnderTheirUnit) {
  // The repository holds 1 to 9; a known class keeps its id whatever the
  // table says.
  const HRTM t = ClassTable({{"Loose", 0, 0, 55},
                             {"TC Box", 0, 0, 77},
                             {"Unit", 0, 1, 0},
                             {"Inner", 0, 0, 0},
                             {"Held", 4, 0, 0}});
  ASSERT_EQ(repo_->PopulateClasses(t, 5), 0);
  // Column 0 is the class id. PopulateClasses writes the ids it settled on back into the caller's
  // table, so 55, 77 and the zeros are gone by now.
  auto id = [t](DWORD r) { return rtm_row_val(0, rtm_nth_row(t, r)).AsLong(); };
  EXPECT_EQ(id(0), 10);
  EXPECT_EQ(id(1), 9) << "known";
  EXPECT_EQ(id(2), 11);
  EXPECT_EQ(id(3), 12);
  EXPECT_EQ(id(4), 13);
  // Loose comes before the table's unit and lands under class 2, as does Unit itself. Inner
  // follows Unit, which became 11, and lands under 11. Held keeps its container 4. The client is
  // the requested 5, not the rows' 9.
  EXPECT_EQ(Column("SELECT ClassId || ':' || ContainerClassId || ':' || ClientId || ':' || "
                   "IsPersistenceUnit || ':' || OrderId FROM qnClass WHERE ClassId >= 10 ORDER BY "
                   "ClassId"),
            "10:2:5:0:155,11:2:5:1:100,12:11:5:0:100,13:4:5:0:100");
  EXPECT_NE(std::find(status_.begin(), status_.end(), "Creating Quillon Plugin classes in Rep"),
            status_.end());
  EXPECT_NE(std::find(status_.begin(), status_.end(), "%0"), status_.end());
  // With five rows, 80 is 4 * 100 / 5, the share done when the last row's turn comes.
  EXPECT_NE(std::find(status_.begin(), status_.end(), "%80"), status_.end());
  rtm_delete(t);
  // No rows: 81, nothing sent.
  const HRTM empty = CQNRepository::CreateClassRTM();
  EXPECT_EQ(repo_->PopulateClasses(empty, -1), 81);
  rtm_delete(empty);
  // A name longer than the column is cut to 255 characters.
  const std::string name(300, 'n');
  const HRTM longer = ClassTable({{name.c_str(), 0, 0, 0}});
  ASSERT_EQ(repo_->PopulateClasses(longer, -1), 0);
  // Id 14 follows the 13 given above, and -1 stores client 1 although the row says 9.
  EXPECT_EQ(Column("SELECT CAST(LENGTH(ClassName) AS INTEGER) || ':' || ClientId FROM qnClass "
                   "WHERE ClassId = 14"),
            "255:1");
  rtm_delete(longer);
}

// Trailing blanks and tabs are cut before the name is looked up, so a padded name still finds the
// property that the repository has. A property marked as an object but lacking a value class is
// stored as no object.
TEST_P(MetadataRowsTest, PropertiesAreTrimmedAndTheKnownAndTheIdlessArePassedOver) {
  const HRTM t = CQNRepository::CreateNewMetaPropertyRTM();
  ClientRepository::Property(t, 2001, "Fresh  \t", 1, 0);
  ClientRepository::Property(t, 2002, "TC Colour   ", 1, 0);  // the repository has it
  ClientRepository::Property(t, 0, "NoId", 1, 0);
  ClientRepository::Property(t, 2003, "Ref", 0, 0);
  ClientRepository::Property(t, 2004, "Ref2", 0, 0);
  const int isObject = rtm_col_index(t, "IsObject");
  const int valueClass = rtm_col_index(t, "ValueObjectClass");
  // Rows are numbered from 0 in the order they were added, the skipped ones included, so row 3 is
  // Ref and row 4 is Ref2.
  rtm_row_set(t, rtm_nth_row(t, 3), isObject, RtmValue::Number(1));  // value class null
  rtm_row_set(t, rtm_nth_row(t, 4), isObject, RtmValue::Number(1));
  rtm_row_set(t, rtm_nth_row(t, 4), valueClass, RtmValue::Number(8));
  ASSERT_EQ(repo_->PopulateMetaProperties(t, -1), 0);
  // 2002 is absent because its trimmed name is known. Ref loses its object flag and gets value
  // class 0; Ref2 keeps both the flag and class 8.
  EXPECT_EQ(Column("SELECT PropertyId || ':' || PropertyName || ':' || IsObject || ':' || "
                   "ValueObjectClassId || ':' || ClientId FROM qnProperty WHERE PropertyId >= 2000 "
                   "ORDER BY PropertyId"),
            "2001:Fresh:0:0:1,2003:Ref:0:0:1,2004:Ref2:1:8:1");
  EXPECT_NE(std::find(status_.begin(), status_.end(),
                      "Creating Quillon Plugin physical properties in Rep"),
            status_.end());
  rtm_delete(t);
  // An empty property table is a success, unlike an empty class table, which answers 81.
  const HRTM empty = CQNRepository::CreateNewMetaPropertyRTM();
  EXPECT_EQ(repo_->PopulateMetaProperties(empty, -1), 0);
  rtm_delete(empty);
}

// A null table is refused with 81. A client id of 0 or more replaces the one in the rows, while -1
// keeps what the rows say. That differs from classes and properties, where -1 stores client 1.
TEST_P(MetadataRowsTest, AssociationsAndPermissionTextsTakeTheClientIdAsAsked) {
  EXPECT_EQ(repo_->PopulateMetaPropertyAssociations(0, 3), 81);
  const HRTM t = CQNRepository::CreateMetaPropertyAssociationRTM();
  EXPECT_EQ(repo_->PopulateMetaPropertyAssociations(t, 3), 0) << "empty: nothing to copy";
  // The columns are set by position, column 1 being the property and column 2 the client.
  // Properties 1007 and 1008 lie above 1005, the bound the queries use to pick out these rows.
  for (LONG own : {7, 8}) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(9));
    rtm_row_set(t, row, 1, RtmValue::Number(1000 + own));
    rtm_row_set(t, row, 2, RtmValue::Number(own));
    rtm_row_set(t, row, 3, RtmValue::Number(1));
  }
  ASSERT_EQ(repo_->PopulateMetaPropertyAssociations(t, 3), 0);
  EXPECT_EQ(Column("SELECT PropertyId || ':' || ClientId FROM qnPropertyAssociation WHERE "
                   "PropertyId > 1005 ORDER BY PropertyId"),
            "1007:3,1008:3");
  // The same table is sent again. Its rows still say 7 and 8, so the first call did not write the
  // 3 back, and the new rows stand beside those of client 3.
  ASSERT_EQ(repo_->PopulateMetaPropertyAssociations(t, -1), 0);
  EXPECT_EQ(Column("SELECT ClientId FROM qnPropertyAssociation WHERE PropertyId > 1005 AND "
                   "ClientId > 3 ORDER BY ClientId"),
            "7,8")
      << "-1: each row's own";
  rtm_delete(t);
  // Sixteen texts are four permission types; a partial fifth row is
  // dropped.
  const char* types[] = {"2",       "Library", "TC Box",  "P1",      "3",    "Library", "TC Box",
                         "P2",      "6",       "Library", "TC Box",  "P3",   "9",       "Quillon",
                         "Nothing", "P4",      "7",       "Library", nullptr};
  // A row is action id, context class, target class and type name, and the null pointer ends the
  // list. The 18 texts make four rows; the leftover "7" and "Library" are dropped without failing
  // the call.
  ASSERT_TRUE(repo_->InsertPermissionTypes(types, 3));
  // Class names are turned into ids: Library is 2, TC Box 9 and Quillon 1. The unknown "Nothing"
  // becomes 0 and its row is written all the same.
  EXPECT_EQ(Column("SELECT ActionId || ':' || ContextClassId || ':' || TargetClassId || ':' || "
                   "ClientId FROM qnPermissionType WHERE PermissionTypeName LIKE 'P_' ORDER BY "
                   "PermissionTypeName"),
            "2:2:9:3,3:2:9:3,6:2:9:3,9:1:0:3");
  // A profile index outside 0 to 4 is logged and its row skipped.
  const char* permissions[] = {
      "0", "2",       "Library", "TC Box", "1", "5", "2",       "Library", "TC Box", "1",    "x",
      "2", "Library", "TC Box",  "1",      "4", "3", "Library", "TC Box",  "0",      nullptr};
  // A permission row has five texts: profile index, action, context class, target class and
  // granted. Indexes 5 and x are passed over here, and the call still succeeds with the other two
  // rows.
  CMessage::ClearEventLog();
  ASSERT_TRUE(repo_->InsertPermissions(permissions, -1));
  // The texts carry an index into m_InitProfiles, and the stored row carries the profile id found
  // there.
  const std::string admin = std::to_string(CQNRepository::m_InitProfiles[0].profileId);
  const std::string guest = std::to_string(CQNRepository::m_InitProfiles[4].profileId);
  EXPECT_EQ(Column("SELECT ProfileId || ':' || ActionId || ':' || Granted || ':' || ClientId FROM "
                   "qnPermission WHERE TargetClassId = 9 ORDER BY ActionId"),
            admin + ":2:1:1," + guest + ":3:0:1");
  // Index 5 is met before x, so the message for x is the last one logged.
  EXPECT_EQ(LastLogged(), "Permission row skipped in Rep: initial profile index x is not 0 to 4");
}

TEST_P(MetadataRowsTest, TheDumpSwitchWritesThePermissionTextsAsGiven) {
  // With this variable set, InsertPermissions also writes its texts to a file named after the
  // client id, here 4.
  setenv("QN_DEV_INIT", "TRUE", 1);
  const char* permissions[] = {"1", "2", "Library", "TC Box", "1", nullptr};
  const bool done = repo_->InsertPermissions(permissions, 4);
  // The switch is taken off before the assertion, since a failing ASSERT_TRUE leaves the test and
  // later tests in this process would still write files.
  unsetenv("QN_DEV_INIT");
  ASSERT_TRUE(done);
  std::string bytes;
  ASSERT_TRUE(pm::repocore::ReadMetadataFile((files_ / "QNMD4_PE.dat").string(), bytes));
  std::vector<std::string> texts;
  ASSERT_TRUE(pm::repocore::ParseTextsFileBytes(bytes, texts));
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "Library", "TC Box", "1"}))
      << "the profile index, not the profile's id";
}

// Another client's metadata travels in its files: client 3 dumps them, a
// creation that marks client 3 installs them.
TEST_P(MetadataRowsTest, AMarkedClientIsClearedRecordedAndLoadedFromItsFiles) {
  // Client 3's files, as its own population would write them.
  {
    // The ids are 0 because the loading repository gives out its own. C3 Part follows the unit C3
    // Unit and so ends up under it.
    const HRTM classes = ClassTable({{"C3 Unit", 0, 1, 0}, {"C3 Part", 0, 0, 0}});
    const HRTM properties = CQNRepository::CreateNewMetaPropertyRTM();
    ClientRepository::Property(properties, 3001, "C3 Size", 0, 1);
    // This repository serves to carry client id 3 into the dump calls. It is counted, so it is let
    // go with Drop rather than delete.
    auto* r = new ClientRepository("Other");
    r->SetClientId(3);
    pm::repomodels::DumpMetaObjects(*r, classes);
    pm::repomodels::DumpMetaProperties(*r, properties);
    // Permission texts name their classes instead of using ids, since the id of C3 Unit is not
    // known until the files are loaded.
    const char* types[] = {"2", "Library", "C3 Unit", "Create C3 Unit", nullptr};
    pm::repocore::WriteMetadataFile((files_ / "QNMD3_PT.dat").string(),
                                    pm::repocore::TextsFileBytes(types));
    const char* grants[] = {"0", "2", "Library", "C3 Unit", "1", nullptr};
    pm::repocore::WriteMetadataFile((files_ / "QNMD3_PE.dat").string(),
                                    pm::repocore::TextsFileBytes(grants));
    pm::repocore::WriteMetadataFile((files_ / "QNMD3_A.dat").string(),
                                    pm::repocore::BuildFileBytes(510));
    // Client 2 has files too but is not marked.
    auto* two = new ClientRepository("Two");
    // Client 2 gets a class file with the same contents. If it stays out of the database, the mark
    // decides what is loaded and not the presence of a file.
    two->SetClientId(2);
    pm::repomodels::DumpMetaObjects(*two, classes);
    rtm_delete(classes);
    rtm_delete(properties);
    r->Drop();
    two->Drop();
  }
  // A stale row of client 3 that the clearing removes.
  ASSERT_TRUE(
      Run("INSERT INTO qnProperty (PropertyId, ClientId, PropertyName, IsString, IsNumber, "
          "IsObject, IsList, ValueObjectClassId) VALUES (3999, 3, 'Stale', 1, 0, 0, 0, 0)"));
  // Without creation info nothing of client 3 is touched.
  ASSERT_EQ(repo_->ServerPopulateMetadata(false, true), 0);
  EXPECT_EQ(Column("SELECT PropertyId FROM qnProperty WHERE ClientId = 3"), "3999");
  // Entry n - 1 belongs to client n: clients 1 and 3 are marked, client 2 is not. The length
  // passed with it is 3.
  BYTE info[] = {1, 0, 1};
  repo_->SetCreationInfo(info, 3);
  ASSERT_EQ(repo_->ServerPopulateMetadata(false, true), 0);
  // The info points to a local array, so it is taken back while that array still exists.
  repo_->SetCreationInfo(nullptr);
  EXPECT_EQ(Column("SELECT PropertyId FROM qnProperty WHERE ClientId = 3"), "3001");
  // The unit gets the first free id, 10, under class 2, and the part goes under 10.
  EXPECT_EQ(Column("SELECT ClassName || ':' || ContainerClassId FROM qnClass WHERE ClientId = 3 "
                   "ORDER BY ClassId"),
            "C3 Unit:2,C3 Part:10");
  EXPECT_EQ(Column("SELECT CAST(COUNT(*) AS INTEGER) FROM qnClass WHERE ClientId = 2"), "0");
  EXPECT_EQ(Column("SELECT SchemaGeneration || ':' || ClientBuild FROM qnClientInfo WHERE "
                   "ClientId = 3"),
            "0:510");
  // Target 10 is C3 Unit, so the classes have to be loaded before the permission types that name
  // them.
  EXPECT_EQ(Column("SELECT ActionId || ':' || TargetClassId FROM qnPermissionType WHERE ClientId "
                   "= 3"),
            "2:10");
  EXPECT_EQ(Column("SELECT Granted FROM qnPermission WHERE ClientId = 3"), "1");
}

// The client's hook hands the population a row that the database refuses. The failure has to reach
// the caller as 57 and take back the rows written earlier in the same run.
TEST_P(MetadataRowsTest, ARefusedPermissionRowStopsThePopulationAndLeavesNoneOfItsRows) {
  // The server refuses the client's permission type.
  repo_->clientPermissionTypes = [this] {
    const char* rows[] = {"2", "Library", "TC Model", "Refused Later", nullptr};
    return repo_->InsertPermissionTypes(rows, -1);
  };
  // Both ways refuse the one type name and let other rows through, so the population gets as far
  // as the client's own types.
  if (GetParam() == Backend::kSQLite) {
    ASSERT_TRUE(
        Run("CREATE TRIGGER qnRefuseAll BEFORE INSERT ON qnPermissionType "
            "WHEN NEW.PermissionTypeName = 'Refused Later' BEGIN SELECT RAISE(ABORT, "
            "'refused'); END"));
  } else {
    ASSERT_TRUE(
        Run("ALTER TABLE qnPermissionType ADD CONSTRAINT qnRefuseAll CHECK "
            "(PermissionTypeName <> 'Refused Later')"));
  }
  CMessage::ClearEventLog();
  // Client 1's properties are removed first so that the run has them to write again. A count of 0
  // afterwards then shows the rollback, not merely that nothing was written.
  ASSERT_TRUE(Run("DELETE FROM qnProperty WHERE ClientId = 1"));
  EXPECT_EQ(repo_->ServerPopulateMetadata(false, true), 57);
  EXPECT_EQ(LastLogged(), "Incomplete bulk-save of new Quillon Rep.");
  EXPECT_EQ(Column("SELECT CAST(COUNT(*) AS INTEGER) FROM qnProperty WHERE ClientId = 1"), "0")
      << "the population's rows went with it";
}

TEST_P(MetadataRowsTest, ContainerClassesWithoutADescriptionGetOne) {
  ASSERT_TRUE(
      Run("INSERT INTO qnProperty (PropertyId, ClientId, PropertyName, IsString, IsNumber, "
          "IsObject, IsList, ValueObjectClassId) VALUES (1300, 13, 'Description', 2, 1, 0, "
          "0, 0)"));
  // The property row went straight into the database, so the system tables are loaded again for
  // the repository to know it.
  ASSERT_EQ(repo_->LoadSystemTables(0, 0), 0);
  const HRTM t = CQNRepository::CreateClassRTM();
  // Class 12 is a container without the property, 13 is one that has it, and 14 is no container.
  // Class 2 is a container too but gains no row.
  for (const auto& [id, container] : {std::pair<LONG, LONG>{12, 1}, {2, 1}, {13, 1}, {14, 0}}) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, rtm_col_index(t, "ClassId"), RtmValue::Number(id));
    rtm_row_set(t, row, rtm_col_index(t, "IsContainer"), RtmValue::Number(container));
  }
  ASSERT_EQ(repo_->SetupPersistenceUnitsProperties(static_cast<int>(t)), 0);
  rtm_delete(t);
  // The new property's id is the class id times 100, so class 12 gets 1200, and its client id is
  // the class id. Class 13 keeps its single row.
  EXPECT_EQ(Column("SELECT PropertyId || ':' || ClientId || ':' || PropertyName || ':' || IsString "
                   "|| ':' || IsNumber || ':' || IsObject || ':' || IsList FROM qnProperty WHERE "
                   "PropertyName = 'Description' AND ClientId > 0 ORDER BY PropertyId"),
            "1200:12:Description:2:1:0:0,1300:13:Description:2:1:0:0");
  // The plug-in repository's query parameter over the repository's classes.
  CString text;
  EXPECT_EQ(repo_->Eval(CQNObject::ContainerClasses, text, 0), 1);
  EXPECT_EQ(text, "1,2,6,7,8");
}

// Runs every test of the suite once for each backend, with the backend's name as the suffix.
INSTANTIATE_TEST_SUITE_P(Backends, MetadataRowsTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
