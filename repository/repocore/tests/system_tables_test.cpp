// The repository's metadata tables: the load from a small schema on both
// backends, the row maps, the class and action ids, the work tables and
// the catalogue lookups over tables built in memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/query_execution.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {

namespace {

using pm::dbtest::Backend;

// A table of columns "name" (text) or "#name" (number) and rows of texts
// ("" stands for null).
HRTM MakeTable(const char* name, const std::vector<std::string>& columns,
               const std::vector<std::vector<std::string>>& rows) {
  const HRTM t = rtm_create(name, 0, static_cast<int>(columns.size()));
  // A leading '#' makes a number column and is cut from its name, so "#ClassId" becomes the number
  // column ClassId. The choice is kept by position for filling the rows below.
  std::vector<bool> number;
  for (const std::string& c : columns) {
    number.push_back(c[0] == '#');
    rtm_col_add(t, c[0] == '#' ? RTM_COL_LONG : RTM_COL_STRING,
                c[0] == '#' ? c.c_str() + 1 : c.c_str());
  }
  for (const auto& values : rows) {
    const HRTMROW row = rtm_row_add(t);
    // Values are matched to columns by position, so a row may be shorter than the column list but
    // must not be longer, or number would be read past its end.
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The empty test comes before the type test, so "" is null in number columns too, while "0"
      // stores a real zero.
      if (values[i].empty()) {
        rtm_set_null(t, row, static_cast<int>(i));
      } else if (number[i]) {
        rtm_row_set(t, row, static_cast<int>(i), RtmValue::Number(std::atol(values[i].c_str())));
      } else {
        rtm_row_set(t, row, static_cast<int>(i), RtmValue::Text(values[i].c_str()));
      }
    }
  }
  return t;
}

// Nulls come back as "(null)", so a test can tell a null from an empty text. The column must exist
// and hold text, since neither is checked; a zero table handle leaves the loop unentered.
std::vector<std::string> TextColumn(HRTM table, const char* column) {
  std::vector<std::string> out;
  const int c = rtm_col_index(table, column);
  for (DWORD r = 0; table != 0 && r < rtm_get_nrows(table); ++r) {
    const HRTMROW row = rtm_nth_row(table, r);
    out.emplace_back(rtm_is_null(c, row) ? "(null)" : rtm_row_val(c, row).AsText());
  }
  return out;
}

// A repository whose system tables the tests set before building the
// lookups.
class MetaRepository : public TestRepository {
 public:
  // The accessors give out references to the handles, so a test can put its own table in the
  // repository's place. After replacing the class or property table, BuildLookups has to run
  // again; the macro relationships are found without it.
  HRTM& Classes() { return m_hClassRTM; }
  HRTM& Properties() { return m_hProperties; }
  HRTM& LockTypes() { return m_hLockTypes; }
  HRTM& TraceEvents() { return m_hTraceEvents; }
  HRTM& Actions() { return m_hActions; }
  HRTM& MacroRelationships() { return m_hMacroRelationships; }
  HRTM& PermissionTypes() { return m_hPermissionTypes; }
  HRTM& Catalogue() { return m_hQueryList; }
  // Needed because the static GetNameSysRow takes the table and its name map as arguments instead
  // of reading them from a repository.
  const CMapStringToRtmRow& PropertyNameMap() const { return m_PhysPropNameMap; }
};

// Lets unique_ptr end the repository through Drop() where it would otherwise call delete.
struct DropMeta {
  void operator()(MetaRepository* r) const { r->Drop(); }
};
using MetaPtr = std::unique_ptr<MetaRepository, DropMeta>;

const std::vector<std::string> kClassColumns = {
    "#ClassId",    "ClassName",  "#ContainerClassId",  "#IsContainer", "#IsLockable",
    "#IsPhysical", "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"};
// Values follow the order of kClassColumns. The flag cases depend on the differences: Library has
// five flag columns set, User only IsIgnoreDefault, and 38 only IsContainer. Changing a 0 or 1
// here changes what those cases must expect.
const std::vector<std::vector<std::string>> kClassRows = {
    {"1", "Quillon", "0", "1", "0", "0", "Repository", "1", "0", "0"},
    {"2", "Library", "1", "1", "1", "1", "Library", "1", "1", "0"},
    {"3", "User", "1", "0", "0", "0", "User", "0", "0", "1"},
    {"4", "Permission Profile", "1", "0", "0", "0", "Profile", "0", "0", "0"},
    {"38", "038 Subject Area", "2", "1", "0", "0", "Subject Area", "0", "0", "0"},
};
const std::vector<std::string> kPropertyColumns = {
    "#PropertyId", "#ClientId", "PropertyName", "#IsString",
    "#IsNumber",   "#IsObject", "#IsList",      "#ValueObjectClassId"};

// Needs no database: the tables are made in memory and the lookups are then built over them.
class LookupTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repo_.reset(new MetaRepository());
    repo_->Classes() = MakeTable("Classes", kClassColumns, kClassRows);
    // The rows are chosen to collide. Width exists for client 0 and twice for client 5,
    // Description exists under 781 and 790, and the negative id is there to be reached through an
    // unsigned 16-bit value.
    repo_->Properties() =
        MakeTable("Properties", kPropertyColumns,
                  {{"781", "0", "Description", "1", "0", "0", "0", "0"},
                   {"10", "0", "Width", "0", "1", "0", "0", "0"},
                   {"11", "5", "Width", "0", "1", "0", "0", "0"},
                   {"12", "5", "Width", "1", "0", "1", "0", "3"},  // same key as the row before
                   {"790", "0", "Description", "1", "0", "0", "0", "0"},
                   {"-2", "0", "Negative", "1", "0", "0", "0", "0"}});
    repo_->LockTypes() = MakeTable("Lock Types", {"#LockTypeId", "LockTypeName"},
                                   {{"1", "Shared"}, {"2", "Exclusive"}});
    repo_->TraceEvents() = MakeTable("Trace Events", {"#EventId", "EventName"}, {{"7", "Login"}});
    // No row here supplies an id for m_nDoAddMember, which the tests expect to be 0.
    repo_->Actions() = MakeTable("Actions", {"#ActionId", "ActionName"},
                                 {{"1", "Nothing"},
                                  {"2", "Create"},
                                  {"3", "Delete"},
                                  {"9", "Set Property"},
                                  {"14", "Update"}});
    // Has to follow the table assignments, because the maps are built from the rows present at
    // this moment. The static class and action ids are also expected to be set once this has run.
    repo_->BuildLookups();
  }
  void TearDown() override {
    repo_.reset();
    // The ids are statics and outlive the repository, so without the reset the next test would
    // start with the ones found here.
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  MetaPtr repo_;
};

TEST_F(LookupTest, ClassesAreFoundByExactNameAndTheirFlagsReadByTheTable) {
  EXPECT_EQ(repo_->GetClassId("Library"), 2);
  // Class names are compared with case, unlike the lock type names further down.
  EXPECT_EQ(repo_->GetClassId("library"), 0);
  EXPECT_EQ(repo_->GetClassId("Nobody"), 0);
  EXPECT_EQ(repo_->GetClassId(nullptr), 0);
  // The statics take their ids by name; an absent name gives 0.
  EXPECT_EQ(CQNRepository::m_nRepositoryClass, 1);
  EXPECT_EQ(CQNRepository::m_nLibraryClass, 2);
  EXPECT_EQ(CQNRepository::m_nUserClass, 3);
  EXPECT_EQ(CQNRepository::m_nSubjectAreaClass, 38);
  EXPECT_EQ(CQNRepository::m_nEntity_Class, 0);
  EXPECT_EQ(CQNRepository::m_nDoCreate, 2);
  EXPECT_EQ(CQNRepository::m_nDoSetProperty, 9);
  EXPECT_EQ(CQNRepository::m_nDoUpdate, 14);
  EXPECT_EQ(CQNRepository::m_nDoAddMember, 0);
  // Each case can be checked against kClassRows. Class 38 has only IsContainer set: flag 2 holds
  // for it and flag 4 does not. User has only IsIgnoreDefault set: flag 8 holds and 0x80 and 0x200
  // do not. Class 99 has no row, so even a flag that Library has is false for it.
  struct Case {
    short classId;
    unsigned long flag;
    bool expected;
  } cases[] = {
      {2, 1, true},     {2, 2, true},      {2, 4, true},     {38, 2, true},    {38, 4, false},
      {3, 8, true},     {2, 8, false},     {2, 0x80, true},  {3, 0x80, false}, {2, 0x100, true},
      {2, 0x200, true}, {3, 0x200, false}, {2, 0x10, false}, {99, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(repo_->IsClassFlagSet(c.classId, c.flag), c.expected)
        << c.classId << " flag " << c.flag;
  }
}

TEST_F(LookupTest, PropertiesByNameClientAndId) {
  // Of two rows with equal client id and name the map finds the later.
  EXPECT_EQ(repo_->GetPhysicalPropId("Width", 5), 12u);
  EXPECT_EQ(repo_->GetPhysicalPropId("Width", 0), 10u);
  EXPECT_EQ(repo_->GetPhysicalPropId("Width", -1), 10u);  // -1 counts as 0
  EXPECT_EQ(repo_->GetPhysicalPropId("width", 0), 0u);
  // Compares row handles, not ids: client -1 must lead to the row at index 1, which is the one
  // with id 10 and client 0.
  EXPECT_EQ(
      CQNRepository::GetNameSysRow(repo_->Properties(), repo_->PropertyNameMap(), "Width", -1),
      rtm_nth_row(repo_->Properties(), 1));
  // Row 11 is hidden from the name map by row 12, yet it can still be reached by its id.
  EXPECT_STREQ(repo_->GetPhysicalPropName(11), "Width");
  EXPECT_EQ(repo_->GetPhysicalPropName(4711), nullptr);
  EXPECT_EQ(repo_->GetPhysicalPropSystemId(12), 5);
  EXPECT_EQ(repo_->IsTextProperty(781), 1);
  EXPECT_EQ(repo_->IsTextProperty(10), 0);
  // 0xFFFE is 65534 unsigned and -2 as a signed 16-bit number, which is the id of the row named
  // Negative, a string property.
  EXPECT_EQ(repo_->IsTextProperty(0xFFFE), 1);  // compared as -2
  // Without a client id the answer is 10, the first of the three Width rows in table order, not
  // the last as in the map.
  EXPECT_EQ(repo_->GetPropertyIdByNameOnly("Width"), 10);

  // No expected result is 77, so an output that was not written would show up in the checks below.
  unsigned short id = 77, valueClass = 77;
  int isNumber = 77, isString = 77, isObject = 77;
  ASSERT_EQ(
      repo_->GetPhysicalPropInfo("Width", 5, &id, &isNumber, &isString, &isObject, &valueClass), 1);
  EXPECT_EQ(id, 12);
  EXPECT_EQ(isNumber, 0);
  EXPECT_EQ(isString, 1);
  EXPECT_EQ(isObject, 1);
  EXPECT_EQ(valueClass, 3);
  // The arguments repeat the row with id 12: string 1, number 0, object 1, value class 3, list 0.
  // The second call differs in the value class alone, 4 against 3, and that is enough to count as
  // changed. The string flag comes first here, whereas GetPhysicalPropInfo gives the number flag
  // first.
  EXPECT_EQ(repo_->IsPhysicalPropChanged("Width", 5, 1, 0, 1, 3, 0), 0);
  EXPECT_EQ(repo_->IsPhysicalPropChanged("Width", 5, 1, 0, 1, 4, 0), 1);
  // Absent rows leave the outputs unchanged.
  id = valueClass = 77;
  isNumber = isString = isObject = 77;
  // Client 6 has no Width, and the lookup does not fall back to the Width of client 0.
  EXPECT_EQ(
      repo_->GetPhysicalPropInfo("Width", 6, &id, &isNumber, &isString, &isObject, &valueClass), 0);
  const char* name = "unchanged";
  unsigned short client = 77;
  EXPECT_EQ(repo_->GetPhysicalPropInfo(4711u, &name, &client, &isNumber, &isString, &isObject,
                                       &valueClass),
            0);
  EXPECT_STREQ(name, "unchanged");
  EXPECT_EQ(client, 77);
  // Five untouched outputs of 77 add up to 385, so one sum covers them all.
  EXPECT_EQ(id + valueClass + isNumber + isString + isObject, 5 * 77);
  ASSERT_EQ(
      repo_->GetPhysicalPropInfo(10u, &name, &client, &isNumber, &isString, &isObject, &valueClass),
      1);
  EXPECT_STREQ(name, "Width");
  EXPECT_EQ(isNumber, 1);
}

TEST_F(LookupTest, TheLibrarysDescriptionPassesOverId781) {
  // Class 2 is the Library: it skips 781 and takes the other Description, 790. User, class 3, gets
  // 781 from the same rows.
  EXPECT_EQ(repo_->GetPropertyId(2, "Description"), 790);
  EXPECT_EQ(repo_->GetPropertyId(3, "Description"), 781);
  EXPECT_EQ(repo_->GetPropertyId(2, "Width"), 10);
  EXPECT_EQ(repo_->GetPropertyId(2, "Nothing"), 0);
  // With 781 the only row, the library still gets 781.
  HRTM& p = repo_->Properties();
  // The reference p is the repository's own handle. The old table is deleted before the handle is
  // overwritten, because afterwards nothing would refer to it.
  rtm_delete(p);
  p = MakeTable("Properties", kPropertyColumns,
                {{"781", "0", "Description", "1", "0", "0", "0", "0"}});
  // Without this the lookups would still rest on rows of the deleted table.
  repo_->BuildLookups();
  EXPECT_EQ(repo_->GetPropertyId(2, "Description"), 781);
}

TEST_F(LookupTest, LockTypesTraceEventsAndMacroRelationships) {
  // Lock type names are found whatever their case, so "EXCLUSIVE" matches the row "Exclusive".
  EXPECT_EQ(repo_->GetLockTypeId("EXCLUSIVE"), 2);
  EXPECT_EQ(repo_->GetLockTypeId("shared"), 1);
  EXPECT_EQ(repo_->GetLockTypeId("None"), 0);
  EXPECT_STREQ(repo_->GetLockTypeName(2), "Exclusive");
  EXPECT_EQ(repo_->GetLockTypeName(3), nullptr);
  EXPECT_STREQ(repo_->GetTraceEventName(7), "Login");
  EXPECT_EQ(repo_->GetTraceEventName(8), nullptr);
  // Macro relationships come only from the cache file.
  EXPECT_EQ(repo_->GetMacroRelationshipId("Independent"), 0);
  EXPECT_EQ(repo_->GetMacroRelationshipName(1), nullptr);
  // No BuildLookups follows, yet the new rows are found, so this table is searched directly. Of
  // the two rows named Independent the first wins, giving 4 and not 6, the reverse of the property
  // name map.
  repo_->MacroRelationships() =
      MakeTable("Macro Relationships", {"#MacroRelationshipId", "MacroRelationshipName"},
                {{"4", "Independent"}, {"5", "Snapshot"}, {"6", "Independent"}});
  EXPECT_EQ(repo_->GetMacroRelationshipId("Independent"), 4);
  EXPECT_STREQ(repo_->GetMacroRelationshipName(5), "Snapshot");
}

TEST_F(LookupTest, WorkTablesHaveTheirNamesColumnsAndTypes) {
  // The second number of a pair is the column type as rtm_col_type reports it. The tables come
  // from static functions, belong to the test and are deleted at the end of the loop.
  struct Expected {
    HRTM table;
    const char* name;
    std::vector<std::pair<const char*, int>> columns;
  } tables[] = {
      {CQNRepository::CreateClassRTM(),
       "Classes",
       {{"ClassId", 1},
        {"ClassName", 2},
        {"ContainerClassId", 1},
        {"IsContainer", 1},
        {"IsLockable", 1},
        {"IsPhysical", 1},
        {"ClassLabel", 2},
        {"IsPersistenceUnit", 1},
        {"OrderId", 1},
        {"IsCountable", 1},
        {"IsIgnoreDefault", 1},
        {"ClientId", 1}}},
      {CQNRepository::CreateNewMetaPropertyRTM(),
       "Properties",
       {{"PropertyId", 1},
        {"ClientId", 1},
        {"PropertyName", 2},
        {"IsString", 0},
        {"IsNumber", 0},
        {"IsObject", 0},
        {"IsList", 0},
        {"ValueObjectClass", 1}}},
      {CQNRepository::CreateClassPropertyRTM(),
       "ClassProperties",
       {{"ClassName", 2}, {"PropertyName", 2}, {"ApplicationName", 2}}},
  };
  for (const Expected& e : tables) {
    EXPECT_STREQ(rtm_name(e.table), e.name);
    // Must be an ASSERT, since the loop below indexes the expected columns by the table's own
    // column count.
    ASSERT_EQ(rtm_get_ncols(e.table), static_cast<int>(e.columns.size()));
    for (int i = 0; i < rtm_get_ncols(e.table); ++i) {
      EXPECT_STREQ(rtm_col_name(e.table, i), e.columns[i].first);
      EXPECT_EQ(rtm_col_type(e.table, i), e.columns[i].second) << e.columns[i].first;
    }
    rtm_delete(e.table);
  }
  EXPECT_EQ(CQNRepository::CreateMetaPropertyRTM(), 0u);
  // This table stays with the repository, so the test does not delete it.
  const HRTM tvr = repo_->GetRtmTvrPhysicalProps();
  EXPECT_STREQ(rtm_name(tvr), "Tvr Physical Properties");
  EXPECT_EQ(rtm_get_ncols(tvr), 7);
  EXPECT_STREQ(rtm_col_name(tvr, 1), "System Name");
  // Adds a row so that the next call has something to remove. That call returns the same handle
  // with the rows gone, so a caller must be done with its rows before asking for the table again.
  rtm_row_add(tvr);
  EXPECT_EQ(repo_->GetRtmTvrPhysicalProps(), tvr);
  EXPECT_EQ(rtm_get_nrows(tvr), 0u);
}

// Handles and maps have to go together, because a map entry left behind would point to a row of a
// deleted table. Afterwards the lookups give their usual "not found" answers, 0 or false.
TEST_F(LookupTest, DeletingTheSystemTablesEmptiesTheMaps) {
  repo_->DeleteSystemTables();
  EXPECT_EQ(repo_->Classes(), 0u);
  EXPECT_EQ(repo_->Properties(), 0u);
  EXPECT_EQ(repo_->LockTypes(), 0u);
  EXPECT_EQ(repo_->GetClassId("Library"), 0);
  EXPECT_EQ(repo_->GetPhysicalPropId("Width", 0), 0u);
  EXPECT_EQ(repo_->GetPropertyId(3, "Description"), 0);
  EXPECT_FALSE(repo_->IsClassFlagSet(2, 1));
}

// The load from a small schema of the repository's own tables.
class SystemTableLoadTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // A backend that cannot be prepared skips the test and gives the reason. The rest of SetUp is
    // then not run but TearDown still is, so TearDown has to cope with a null proc_ and repo_.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    // The static holds a plain pointer while proc_ keeps ownership, so TearDown clears it before
    // the connection is closed.
    CQNObject::m_CurrentServer = proc_.get();
    repo_.reset(new MetaRepository());
    // The load functions need a current repository; with none set, LoadPermObjects returns 10 and
    // loads nothing.
    CQNObject::SetCurrentRepository(repo_.get());
    CQNObject::m_bInstalling = true;  // no cache file for these loads
    ASSERT_TRUE(
        Run("CREATE TABLE qnQuery (Name VARCHAR(60), Text VARCHAR(400), "
            "Description VARCHAR(60), Author VARCHAR(60), IsSystem INTEGER)"));
    ASSERT_TRUE(
        Run("CREATE TABLE qnClass (ClassId INTEGER, ClassName VARCHAR(60), "
            "ContainerClassId INTEGER, IsContainer INTEGER, IsPersistenceUnit INTEGER)"));
    ASSERT_TRUE(
        Run("CREATE TABLE qnProperty (PropertyId INTEGER, ClientId INTEGER, "
            "PropertyName VARCHAR(60), IsString INTEGER)"));
    ASSERT_TRUE(Run("CREATE TABLE qnAction (ActionId INTEGER, ActionName VARCHAR(60))"));
    ASSERT_TRUE(Run("INSERT INTO qnClass VALUES (1, 'Quillon', 0, 1, 1)"));
    // The id is 65536 + 3, so its low 16 bits are 3. That is the class id the tests expect for
    // User, and it shows how a stored id is narrowed.
    ASSERT_TRUE(Run("INSERT INTO qnClass VALUES (65539, 'User', 1, 0, 0)"));
    ASSERT_TRUE(Run("INSERT INTO qnProperty VALUES (20, 0, 'Name', 1)"));
    ASSERT_TRUE(Run("INSERT INTO qnAction VALUES (2, 'Create')"));
    AddQuery("Class List", "SELECT * FROM qnClass ORDER BY ClassName");
    // A DELETE that matches no row succeeds but yields no result table. It stands for a query
    // whose table is absent, which the load accepts for the permission types.
    AddQuery("Permission Type List", "DELETE FROM qnAction WHERE ActionId < 0");
    AddQuery("Physical Property List", "SELECT * FROM qnProperty");
    // Selects constants, so no table of trace events has to be created; the lock types below do
    // the same.
    AddQuery("Trace Event List", "SELECT 7 AS EventId, 'Login' AS EventName");
    AddQuery("Lock Type List", "SELECT 1 AS LockTypeId, 'Shared' AS LockTypeName");
    AddQuery("Action List", "SELECT * FROM qnAction");
    AddQuery("Action Grouping", "SELECT ActionId, ActionId AS ClassId FROM qnAction");
  }
  void TearDown() override {
    CQNObject::m_bInstalling = false;
    // The static pointer to the repository is cleared before repo_ is dropped, and the pointers to
    // the server before proc_ is closed, so that no static is left pointing to a destroyed object.
    CQNObject::SetCurrentRepository(nullptr);
    repo_.reset();
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::m_QueryServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  // The results are flushed after each command so that the connection is free for the next one.
  // The return code is taken first and decides the answer alone.
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  // Single quotes in the text are doubled, so 'Login' is stored as written and does not end the
  // SQL literal. The name is inserted as it is and must contain no quote. The values follow the
  // column order of qnQuery.
  void AddQuery(const std::string& name, const std::string& text) {
    std::string quoted;
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    ASSERT_TRUE(Run("INSERT INTO qnQuery VALUES ('" + name + "', '" + quoted +
                    "', 'd', 'System Queries', 1)"));
  }

  // Declared before proc_, so it is destroyed after the connection that uses it.
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  MetaPtr repo_;
};

TEST_P(SystemTableLoadTest, ALoadRunsTheCatalogueAndTheSevenQueries) {
  ASSERT_EQ(repo_->LoadSystemTables(0, 0), 0);
  EXPECT_NE(repo_->GetStateFlags() & kRepSystemTablesLoaded, 0);
  const std::vector<std::string> names = TextColumn(repo_->Catalogue(), "Name");
  // Seven queries were stored by SetUp, and seven more entries follow them without a text. Index
  // 13 is therefore entry 6 of m_RetrieveFunctionTable, counted from 7.
  ASSERT_EQ(names.size(), 14u);
  EXPECT_EQ(names[0], "Class List");
  EXPECT_EQ(names[7], "Log Entries Chronological");
  EXPECT_EQ(names[13], "Library Trees");
  const std::vector<std::string> texts = TextColumn(repo_->Catalogue(), "Text");
  for (std::size_t i = 7; i < 14; ++i) EXPECT_EQ(texts[i], "(null)") << names[i];
  EXPECT_EQ(TextColumn(repo_->Catalogue(), "Author")[13],
            CQNObject::m_RetrieveFunctionTable[6].author);
  // The permission types may be absent; the rest were loaded.
  EXPECT_EQ(repo_->PermissionTypes(), 0u);
  EXPECT_EQ(repo_->GetClassId("User"), 3);  // the low 16 bits
  EXPECT_EQ(CQNRepository::m_nUserClass, 3);
  EXPECT_EQ(CQNRepository::m_nDoCreate, 2);
  EXPECT_EQ(repo_->GetPhysicalPropId("Name", -1), 20u);
  EXPECT_EQ(repo_->IsClassFlagSet(1, 4), true);
  EXPECT_STREQ(repo_->GetTraceEventName(7), "Login");
  EXPECT_EQ(repo_->GetLockTypeId("SHARED"), 1);
  // The maximum is taken over the narrowed ids, so it is 3 and not 65539.
  EXPECT_EQ(repo_->GetMaxClassId(), 3);
  // A named query finds the loaded catalogue.
  LONG count = 0;
  // The query is given as text, with no name. The cast is there because COUNT(*) is a 64-bit
  // integer on PostgreSQL, while the result is read as a LONG.
  ASSERT_EQ(
      CQNObject::ServerExecuteIntegerQuery(nullptr, "SELECT CAST(COUNT(*) AS INTEGER) FROM qnClass",
                                           &count, 0, nullptr, nullptr),
      0);
  EXPECT_EQ(count, 2);
}

TEST_P(SystemTableLoadTest, AMissingTraceEventTableStopsTheLoad) {
  // The replaced query runs without error but returns no table. For the permission types that is
  // accepted; for the trace events it ends the load with 26 and a message box.
  ASSERT_TRUE(
      Run("UPDATE qnQuery SET Text = 'DELETE FROM qnAction WHERE ActionId < 0' "
          "WHERE Name = 'Trace Event List'"));
  // Announced before the load, since the box comes up during the call.
  ExpectBoxes(1);
  EXPECT_EQ(repo_->LoadSystemTables(0, 0), 26);
  EXPECT_EQ(repo_->GetStateFlags() & kRepSystemTablesLoaded, 0);
  EXPECT_NE(LastBoxText().find("Error loading system table from Quillon"), std::string::npos);
  // The tables loaded so far stay.
  EXPECT_NE(repo_->Classes(), 0u);
  EXPECT_NE(repo_->Properties(), 0u);
  EXPECT_EQ(repo_->TraceEvents(), 0u);
}

TEST_P(SystemTableLoadTest, ANamedQueryWithoutCatalogueLoadsTheSystemTablesFirst) {
  LONG count = 0;
  // SetUp loads no catalogue, so the name can be resolved only after the system tables have been
  // read. The result 1 is the LockTypeId of the single row, and the class id checked below shows
  // that the classes were loaded as well.
  ASSERT_EQ(
      CQNObject::ServerExecuteIntegerQuery("Lock Type List", nullptr, &count, 0, nullptr, nullptr),
      0);
  EXPECT_EQ(count, 1);
  EXPECT_NE(repo_->Catalogue(), 0u);
  EXPECT_EQ(CQNRepository::m_nRepositoryClass, 1);
}

TEST_P(SystemTableLoadTest, UsersProfilesAndReportDefinitionsLoadOnDemand) {
  // These queries have to be stored before LoadSystemTables, which reads the catalogue they are
  // looked up in.
  AddQuery("Repository Get Users", "SELECT ClassName AS UserName FROM qnClass");
  AddQuery("Repository Get Current User", "SELECT 'me' AS UserName");
  AddQuery("Server Get Permission Objects", "SELECT 1 AS ObjectId");
  AddQuery("Server Get Permission Profiles", "SELECT 2 AS ProfileId");
  // The alias is quoted because of its plus sign, and ORDER BY 1 fixes First before Second, since
  // a UNION ALL alone promises no order.
  AddQuery("Get Report Definitions",
           "SELECT 'First' AS ObjectName, 'a long value' AS \"+Value\" UNION ALL "
           "SELECT 'Second', 'v2' ORDER BY 1");
  ASSERT_EQ(repo_->LoadSystemTables(0, 0), 0);
  // The argument 1 runs the query for all users, here two rows from qnClass; 0 runs the one for
  // the current user, a single row.
  ASSERT_EQ(repo_->LoadUsers(1), 0);
  const HRTM first = repo_->GetUsers();
  EXPECT_EQ(rtm_get_nrows(first), 2u);
  ASSERT_EQ(repo_->LoadUsers(0), 0);
  EXPECT_EQ(rtm_get_nrows(repo_->GetUsers()), 1u);
  repo_->UnloadUsers();
  EXPECT_EQ(repo_->GetUsers(), 0u);
  ASSERT_EQ(repo_->LoadPermObjects(), 0);
  EXPECT_EQ(rtm_get_nrows(repo_->GetPermObjects()), 1u);
  ASSERT_EQ(repo_->LoadPermProfiles(), 0);
  EXPECT_EQ(rtm_get_nrows(repo_->GetPermProfiles()), 1u);

  ASSERT_EQ(repo_->LoadReportDefinitions(), 0);
  // Room for five characters and the terminator: "First" just fits, "Second" is cut to "Secon" and
  // "a long value" to "a lon".
  char buffer[6] = {};
  LONG size = 0;
  HRTMROW row = repo_->GetFirstReportDefinition();
  ASSERT_NE(row, 0u);
  repo_->GetReportDefinitionName(row, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "First");
  repo_->GetReportDefinitionValue(row, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "a lon");  // cut within the buffer
  repo_->GetReportDefinitionSize(row, &size);
  // "a long value" has 12 characters. The size tells of the whole value, not of the part that
  // fitted the buffer, and the check leaves open whether more is counted.
  EXPECT_GE(size, 12);
  row = repo_->GetNextReportDefinition(row);
  ASSERT_NE(row, 0u);
  repo_->GetReportDefinitionName(row, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Secon");
  // A zero row ends the walk after the last definition.
  EXPECT_EQ(repo_->GetNextReportDefinition(row), 0u);

  // Without a current repository no query runs.
  repo_->UnloadPermObjects();
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_EQ(repo_->LoadPermObjects(), 10);
  EXPECT_EQ(repo_->GetPermObjects(), 0u);
}

// The result tables alive now (their handles are reused once freed).
int LiveResultTables() {
  int live = 0;
  // A handle counts as live when it has a name. The fixed range is enough as long as reuse keeps
  // the handle numbers below 100000.
  for (HRTM h = 1; h < 100000; ++h)
    if (rtm_name(h) != nullptr) ++live;
  return live;
}

TEST_P(SystemTableLoadTest, TheRepositorysPermissionsAreLoadedByTheirQueries) {
  // A result of 1 says that the object has permissions of its own, so they are read by the next
  // query. With 0, further down, the defaults are asked for, and these return no table.
  AddQuery("Object Has Permissions", "SELECT CAST(1 AS INTEGER)");
  AddQuery("Object Get Permissions",
           "SELECT 2 AS ActionId, 1 AS ContextClassId, 3 AS TargetClassId, 1 AS Granted, "
           "'Create' AS ActionName, 'Create User' AS PermissionTypeName, "
           "'Quillon' AS ContextClassName, 'User' AS TargetClassName");
  AddQuery("Repository Get Default Permissions", "DELETE FROM qnAction WHERE ActionId < 0");
  ASSERT_EQ(repo_->LoadSystemTables(0, 0), 0);
  ASSERT_EQ(repo_->LoadPermissions(), 0);
  EXPECT_TRUE(repo_->HasProfile());
  ASSERT_NE(repo_->GetPermissions(), 0u);
  EXPECT_EQ(rtm_get_nrows(repo_->GetPermissions()), 1u);
  // The arguments are the target class and then the action: 3 for User and 2 for Create, as in the
  // row above. The name in the next check is the row's PermissionTypeName.
  EXPECT_EQ(repo_->GetPermission(3, 2), 1);
  EXPECT_EQ(repo_->GetPermission("Create User"), 1);
  // Read again (as every save reads them), the table read before goes.
  const int live = LiveResultTables();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(repo_->LoadPermissions(), 0);
  EXPECT_EQ(LiveResultTables(), live);
  EXPECT_EQ(repo_->GetPermission(3, 2), 1);
  // Neither own nor default permissions: an empty table that denies.
  ASSERT_TRUE(
      Run("UPDATE qnQuery SET Text = 'SELECT CAST(0 AS INTEGER)' "
          "WHERE Name = 'Object Has Permissions'"));
  // The changed text is only in the database so far; the catalogue must be loaded again before the
  // query uses it.
  ASSERT_EQ(repo_->LoadSystemTables(0, 0), 0);
  ASSERT_EQ(repo_->LoadPermissions(), 0);
  EXPECT_FALSE(repo_->HasProfile());
  // Having permissions means that the table was loaded, even with no rows, whereas HasProfile is
  // false here.
  EXPECT_TRUE(repo_->HasPermissions());
  ASSERT_NE(repo_->GetPermissions(), 0u);
  EXPECT_EQ(rtm_get_nrows(repo_->GetPermissions()), 0u);
  EXPECT_EQ(repo_->GetPermission(3, 2), 0);
  // The same count for the path that builds the empty table, which must also release the one
  // before it.
  const int empty = LiveResultTables();
  for (int i = 0; i < 3; ++i) ASSERT_EQ(repo_->LoadPermissions(), 0);
  EXPECT_EQ(LiveResultTables(), empty);
}

INSTANTIATE_TEST_SUITE_P(Backends, SystemTableLoadTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// --- The catalogue file loaded into qnQuery --------------------------------

std::vector<std::string>* g_progress = nullptr;
// A plain function, because m_DisplayStatus is called without any object; g_progress tells it
// which test's list to fill. With no list set the text is dropped, and a null text is recorded as
// an empty one.
void RecordProgress(const char* text) {
  if (g_progress != nullptr) g_progress->push_back(text != nullptr ? text : "");
}

// The fixture is its own server operation host, so procedure calls made during a load arrive in
// call() and run on the test's connection.
class QueryCatalogueTest : public SystemTableLoadTest, public pm::repocore::BuiltServerOperations {
 protected:
  void SetUp() override {
    SystemTableLoadTest::SetUp();
    // A skip or failed ASSERT in the base SetUp returns from that function only, so it has to be
    // tested here before the connection is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(Run("ALTER TABLE qnQuery ADD COLUMN ClassId INTEGER"));
    ASSERT_TRUE(Run("ALTER TABLE qnQuery ADD COLUMN OutputClassId INTEGER"));
    // Removes the seven queries stored by the base class, so that Rows() shows just what a test
    // loads.
    ASSERT_TRUE(Run("DELETE FROM qnQuery"));
    // Remembered before the fixture installs itself, so that TearDown can put it back. It stays
    // null when SetUp ended early, and TearDown then changes no host.
    previous_ = &pm::repocore::CurrentServerOperationHost();
    pm::repocore::SetServerOperationHost(this);
    g_progress = &progress_;
    CQNObject::m_DisplayStatus = &RecordProgress;
  }
  void TearDown() override {
    g_progress = nullptr;
    CQNObject::m_DisplayStatus = nullptr;
    if (previous_ != nullptr) pm::repocore::SetServerOperationHost(previous_);
    // Comes last, because it closes the connection that call() uses while the fixture is still the
    // host.
    SystemTableLoadTest::TearDown();
  }
  // The deletes of the catalogue's queries run on the test's connection;
  // every other procedure fails.
  TVRRC call(const char* procedure, int*,
             std::vector<pm::repocore::ServerCallParam>& params) override {
    // Recorded before the checks, so calls that are refused count as well.
    deletes_.push_back(procedure);
    if (std::string(procedure) != "qn_Query_Delete" || params.size() != 1) return 2;
    std::string name = static_cast<const char*>(params[0].address), quoted;
    for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    const TVRRC rc =
        proc_->ExecuteCommand(("DELETE FROM qnQuery WHERE Name = '" + quoted + "'").c_str(), 0, 0);
    proc_->FlushResults();
    return rc;
  }
  const char* Ext() const { return GetParam() == Backend::kSQLite ? ".SQ3" : ".PGS"; }
  // Reads the stored queries back ordered by name, with numbers turned into text and nulls into
  // "(null)", so that whole rows can be compared at once.
  std::vector<std::vector<std::string>> Rows() {
    HRTM t = 0;
    EXPECT_EQ(CQNObject::ServerExecuteQueryText(
                  "SELECT Name, Text, Description, Author, ClassId, OutputClassId, IsSystem "
                  "FROM qnQuery ORDER BY Name",
                  nullptr, &t, 0, nullptr, nullptr, nullptr, 0),
              0);
    std::vector<std::vector<std::string>> out;
    for (DWORD r = 0; t != 0 && r < rtm_get_nrows(t); ++r) {
      const HRTMROW row = rtm_nth_row(t, r);
      std::vector<std::string> values;
      for (int c = 0; c < rtm_get_ncols(t); ++c) {
        if (rtm_is_null(c, row)) {
          values.emplace_back("(null)");
        } else if (rtm_col_type(t, c) == RTM_COL_STRING) {
          values.emplace_back(rtm_row_val(c, row).AsText());
        } else {
          values.push_back(std::to_string(rtm_row_val(c, row).AsLong()));
        }
      }
      out.push_back(values);
    }
    // The result table belongs to the caller, so it is freed once its values are copied.
    if (t != 0) rtm_delete(t);
    return out;
  }

  ScopedQueryFolder folder_;
  std::vector<std::string> deletes_;
  std::vector<std::string> progress_;
  pm::repocore::ServerOperationHost* previous_ = nullptr;
};

TEST_P(QueryCatalogueTest, TheServersFileBeatsTheSqlFileAndNeitherAnswersQueryFileMissing) {
  // With neither file in the folder the load answers 75.
  EXPECT_EQ(repo_->ServerLoadQueries("QuillonQuery"), 75);
  folder_.Write("QuillonQuery.SQL", "[||Generic|d|a]SELECT 1\n");
  // The text before the first header is passed over: one row results, and it comes from this file
  // and not from the .SQL one.
  folder_.Write(std::string("QuillonQuery") + Ext(), "intro\n[||Own|d|a]SELECT 2\n");
  ASSERT_EQ(repo_->ServerLoadQueries("QuillonQuery"), 0);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "Own");
  EXPECT_EQ(rows[0][1], "SELECT 2\n");
  EXPECT_FALSE(progress_.empty());
  EXPECT_EQ(progress_.back(), "%100");
}

TEST_P(QueryCatalogueTest, HeadersGiveClassIdsTheSystemFlagAndASecondLoadReplaces) {
  // The header fields are class, output class, name, description and author. User and Quillon
  // become the ids 3 and 1, and empty class fields become 0. The lower-case author "system
  // queries" does not set the system flag, while "System Queries" does.
  folder_.Write("Q.SQL",
                "[||Empty Classes|no classes|System Queries]SELECT 1\n"
                "[User|Quillon|Classed| |system queries]\nSELECT 2\nFROM t\n");
  ASSERT_EQ(repo_->ServerLoadQueries("Q"), 0);
  ASSERT_EQ(repo_->ServerLoadQueries("Q"), 0);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);  // replaced, not doubled
  // A query's text starts right after the closing bracket, line break included, and runs to the
  // next header or the end of the file.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Classed", "\nSELECT 2\nFROM t\n", " ",
                                               "system queries", "3", "1", "0"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Empty Classes", "SELECT 1\n", "no classes",
                                               "System Queries", "0", "0", "1"}));
  // Two queries in two loads make four deletes: a query is deleted by name before it is stored,
  // even in the first load when there is nothing to delete.
  EXPECT_EQ(deletes_.size(), 4u);
}

TEST_P(QueryCatalogueTest, AHeaderErrorStopsTheQueryLoadAndLeavesThePreviousCatalogue) {
  folder_.Write("Q.SQL", "[||Kept|d|a]SELECT 1\n");
  ASSERT_EQ(repo_->ServerLoadQueries("Q"), 0);
  // The second header is wrong in each file: an unknown class, a missing field, an empty name. The
  // first header is valid and would change Kept to SELECT 9, so finding SELECT 1 afterwards proves
  // that the part already loaded was taken back.
  struct Case {
    const char* file;
    const char* line;
  } cases[] = {
      {"[||Kept|d|a]SELECT 9\n[Nobody||Bad|d|a]SELECT 2\n", "line 2"},
      {"[||Kept|d|a]SELECT 9\n[||NoFourthBar|d]SELECT 2\n", "line 2"},
      {"[||Kept|d|a]SELECT 9\n[|||d|a]SELECT 2\n", "line 2"},
  };
  for (const Case& c : cases) {
    folder_.Write("Q.SQL", c.file);
    ExpectBoxes(1);
    EXPECT_EQ(repo_->ServerLoadQueries("Q"), 43) << c.file;
    const std::string box = LastBoxText();
    EXPECT_NE(box.find("Error loading queries into repository"), std::string::npos) << box;
    EXPECT_NE(box.find("Q.SQL"), std::string::npos) << box;
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "SELECT 1\n") << "the whole load was undone";
  }
}

TEST_P(QueryCatalogueTest, QueryListUpdateKeepsTheCatalogueInStep) {
  // Setting a catalogue by hand spares the test a load of the system tables.
  repo_->Catalogue() = MakeTable("Queries", {"Name", "Text", "Description", "Author", "#IsSystem"},
                                 {{"Other", "SELECT 1", "d", "a", "0"}});
  // A zero row asks for a new catalogue row, whose handle comes back through the pointer. Passing
  // that handle again addresses the same row.
  HRTMROW row = 0;
  ASSERT_EQ(repo_->QueryListUpdate(&row, "Mine", "SELECT 5", "five", "System Queries"), 0);
  ASSERT_NE(row, 0u);
  const HRTM list = repo_->Catalogue();
  // The flag follows from the author "System Queries"; the call has no argument for it.
  EXPECT_EQ(rtm_row_val(rtm_col_index(list, "IsSystem"), row).AsLong(), 1);
  EXPECT_STREQ(rtm_row_val(rtm_col_index(list, "Author"), row).AsText(), "System Queries");
  EXPECT_EQ(repo_->QueryListUpdate(nullptr, nullptr, "x", "y", "z"), 0);  // nothing to do
  // A row without a name: its stored query is deleted and the row unnamed.
  ASSERT_EQ(repo_->QueryListUpdate(&row, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(deletes_.back(), "qn_Query_Delete");
  // The row stays in the list with a null name, so handles to it remain usable, while the stored
  // query Mine is gone from the database.
  EXPECT_TRUE(rtm_is_null(rtm_col_index(list, "Name"), row));
  for (const auto& r : Rows()) EXPECT_NE(r[0], "Mine");
}

INSTANTIATE_TEST_SUITE_P(Backends, QueryCatalogueTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
