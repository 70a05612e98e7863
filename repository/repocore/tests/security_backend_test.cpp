// A new repository's built-in profiles and default permissions, permission
// sets, profiles made and deleted by the server's own procedures, and the
// server reads of assignments, descriptions and ids, on both real backends
// with the shipped scripts and catalogue queries.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/dynlib.h"
#include "platform/core/testing/child_process.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/perm_profile.h"
#include "repository/repocore/permission_set.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/plugin_repository.h"
#include "repository/repomodels/quillon.h"

namespace repocore_test {
namespace {

using pm::dbtest::Backend;
// SetUp stores this in m_nPermProfileClass, and the expected qnObject rows of new profiles show it
// as ClassId, so the literal 4 in those row texts must change along with it.
constexpr SHORT kProfileClass = 4;

// The using-declarations make the two insert methods callable from tests, and PermissionTypes
// hands out the table handle by reference so that a test can put a table of its own there before
// it creates a profile.
class SecurityRepository : public TestRepository {
 public:
  explicit SecurityRepository(const char* name) : TestRepository(name) {}
  HRTM& PermissionTypes() { return m_hPermissionTypes; }
  using CQNRepository::InsertPermissions;
  using CQNRepository::InsertPermissionTypes;
};

// A set that says when it is destroyed.
class WatchedSet : public QNOPermissionSet {
 public:
  // The flag is written through this pointer in the destructor, so the caller's bool has to
  // outlive the set.
  WatchedSet(unsigned long user, bool* gone) : QNOPermissionSet(user), gone_(gone) {}
  ~WatchedSet() override { *gone_ = true; }

 private:
  bool* gone_;
};

// Each test gets a fresh database with the shipped scripts already run, one connection and one
// repository. The connection, class factory and repository are published through static members of
// CQNObject, so the fixture lends pointers there in SetUp and takes the connection and repository
// back in TearDown, before their owners go.
class SecurityBackendTest : public RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    // Skipping leaves SetUp at this point with folder_, proc_ and repo_ still null. TearDown runs
    // even then, which is why it tests proc_ and repo_ before it uses them.
    if (!pm::dbtest::MakeFreshDatabase(GetParam(), &db_, &why)) GTEST_SKIP() << why;
    folder_ = std::make_unique<ScopedQueryFolder>();
    // The scripts have to lie in the folder before the loop below runs them, because
    // ServerExecuteBatchFile is given bare names without a path or extension.
    folder_->CopyShipped({"QuillonSchema.SQL", "QuillonStoredProc.SQL", "QuillonStoredProc1.SQL",
                          "QuillonSecurity.SQL"});
    proc_ = ConnectBackend(GetParam(), db_);
    ASSERT_NE(proc_, nullptr);
    // This only lends the connection: proc_ stays the owner, and TearDown clears the static
    // pointer before it closes and frees the object.
    CQNObject::m_CurrentServer = proc_.get();
    CQNObject::SetCurrentClassFactory(&factory_);
    for (const char* script :
         {"QuillonSchema", "QuillonStoredProc", "QuillonStoredProc1", "QuillonSecurity"})
      ASSERT_EQ(CQNObject::ServerExecuteBatchFile(script), 0) << script;
    CQNRepository::m_nPermProfileClass = kProfileClass;
    // The repository is given back with Drop in TearDown rather than held by a smart pointer. Its
    // id 1 is also the ContainerId that the tests expect in the qnObject rows of new profiles.
    repo_ = new SecurityRepository("Rep");
    repo_->SetId(1);
    repo_->SetNoQueryConnection(true);
    UseCatalogue();
    CQNObject::SetCurrentRepository(repo_);
  }
  // The order runs from users to owners: the repository stops being current before it is dropped,
  // and the static server pointer is cleared before the connection is closed and freed.
  void TearDown() override {
    CQNObject::SetCurrentRepository(nullptr);
    if (repo_ != nullptr) repo_->Drop();
    CQNObject::ServerClearMasterInfo();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    folder_.reset();
    // The profile class id and the list of initial profiles are static, so values left from one
    // test would be seen by the next one in the same process.
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  // The shipped catalogue's queries, as the repository would hold them.
  void UseCatalogue() {
    // Each backend has its own catalogue file, so the queries registered here are in the dialect
    // of the database under test.
    const std::string file = std::string(PM_REPO_QUERY_FOLDER) + "/QuillonQuery" +
                             (GetParam() == Backend::kSQLite ? ".SQ3" : ".PGS");
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // A section starts at a bracket that opens a line. Searching for the newline together with the
    // bracket keeps brackets inside a query from splitting it, and text ahead of the first match
    // is left out.
    std::size_t at = text.find("\n[");
    while (at != std::string::npos) {
      const std::size_t next = text.find("\n[", at + 1);
      // The cut starts after the newline and stops before the next one. In "x\n[A]\nq\n[B]", at is
      // 1 and next is 7, so five characters from position 2 give "[A]\nq". The last section has no
      // successor and runs to the end of the text.
      const std::string section =
          text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
      pm::repocore::CatalogueSection parsed;
      // Only a result above 0 registers a query; for other sections the loop just moves on.
      if (pm::repocore::ParseCatalogueSection(section, parsed) > 0)
        repo_->UseQuery(parsed.name.c_str(), parsed.text);
      at = next;
    }
  }
  // Results are flushed whether or not the statement succeeded, so that nothing unread stays on
  // the connection for the next statement. The helper does not commit.
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  std::vector<std::string> Rows(const std::string& sql) { return QueryRows(sql); }
  // The argument is placed after FROM, so callers may add a condition, as in "qnPermission WHERE
  // ObjectId = 5", or pass a subquery with an alias.
  LONG Count(const std::string& from) { return QueryCount(from); }
  // The positions are fixed: 0 Administrator, 1 Architect, 2 Modeler, 3 Viewer, 4 Guest. An id of
  // 0 means that the last population did not create that profile.
  std::vector<DWORD> InitIds() {
    std::vector<DWORD> ids;
    for (const auto& p : CQNRepository::m_InitProfiles) ids.push_back(p.profileId);
    return ids;
  }
  // The server login as the database owner's user record.
  void LoginIsOwner(int owner) {
    // Deleting first leaves exactly one user row, so a test can call this again to change the
    // login from owner (1) to ordinary user (0). An ASSERT that fails in here leaves only this
    // helper; the calling test carries on.
    const std::string login = repo_->ServerGetLoggedUserName();
    ASSERT_TRUE(Run("DELETE FROM qnUser"));
    ASSERT_TRUE(
        Run("INSERT INTO qnUser (UserId, ObjectName, ServerUserId, ServerName, IsDBO, "
            "IsAdministrator, IsNavigator) VALUES (1, '" +
            login + "', 1, '" + login + "', " + std::to_string(owner) + ", 0, 0)"));
  }

  // Members are destroyed in reverse order, so the database description outlives the connection
  // and the script folder declared after it.
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> proc_;
  CQNClassFactory factory_;
  SecurityRepository* repo_ = nullptr;
};

// Covers the first population, a repeated one, and then the default permissions in both ways of
// naming a profile. The steps build on each other: the later row counts include what the earlier
// ones wrote.
TEST_P(SecurityBackendTest, ANewRepositoryGetsFiveProfilesAndTheGuestAssignmentOnce) {
  // Here the caller opens the bulk copy around the population and must end it before looking at
  // the tables. The other tests of this fixture call ServerPopulateMetadata without one.
  repo_->StartBulkCopy(0);
  ASSERT_EQ(repo_->ServerPopulateMetadata(true, true), 0);
  EXPECT_EQ(repo_->EndBulkCopy(), 0);
  const std::vector<DWORD> ids = InitIds();
  for (std::size_t i = 0; i < ids.size(); ++i) {
    ASSERT_GT(ids[i], 0u) << i;
    if (i > 0) {
      EXPECT_EQ(ids[i], ids[i - 1] + 1) << "one block of five";
    }
  }
  // Rows joins the columns of a row with a bar. Sorting by ProfileId gives the same order as
  // InitIds, since the ids were just shown to rise by one.
  EXPECT_EQ(
      Rows("SELECT ProfileName, ProfileDescription, ParentProfileId FROM "
           "qnPermissionProfile ORDER BY ProfileId"),
      (std::vector<std::string>{
          "Administrator|Administrator profile.  This profile cannot be edited.|0",
          "Architect|Architect profile|0", "Modeler|Modeler profile|0", "Viewer|Viewer profile|0",
          "Guest|Guest profile.  This profile cannot be edited.|0"}));
  const std::string first = std::to_string(ids[0]);
  // A new object is its own master, so its id stands twice. With an id of 12 the row would read
  // 12|12|1|4|1|-.
  EXPECT_EQ(Rows("SELECT ObjectId, MasterId, ContainerId, ClassId, StartVersion, EndVersion "
                 "FROM qnObject WHERE ObjectId = " +
                 first),
            std::vector<std::string>{first + "|" + first + "|1|4|1|-"})
      << "the server's defaults give the version";
  // Position 4 is Guest, and it is assigned to user 0 on object 0, which stands for every user
  // rather than for one login.
  EXPECT_EQ(Rows("SELECT ProfileId, UserId, ObjectId FROM qnProfileAssignment"),
            std::vector<std::string>{std::to_string(ids[4]) + "|0|0"});

  // Again: every profile exists; nothing is written.
  ASSERT_EQ(repo_->ServerPopulateMetadata(false, false), 0);
  // The repeated run resets the ids to 0 instead of reporting those of the existing profiles, so
  // callers cannot use InitIds to find profiles made earlier.
  EXPECT_EQ(InitIds(), std::vector<DWORD>(5, 0));
  EXPECT_EQ(Count("qnPermissionProfile"), 5);
  EXPECT_EQ(Count("qnObject"), 5);
  EXPECT_EQ(Count("qnProfileAssignment"), 1);

  // Default permissions of built-in profiles none of which was made now:
  // all passed over; an empty copy succeeds.
  CQNRepository::INITPERMSTRUCT rows[] = {{0, 0, 2, 1, 2, 1}, {4, 0, 3, 1, 2, 0}};
  // With a last argument of 0 the first field of a row picks the built-in profile by position,
  // here 0 and 4. Both positions hold id 0 after the repeated population, so neither row has a
  // profile to go to.
  EXPECT_EQ(repo_->ServerPopulateDefaultPermissions(rows, 2, 0), 0);
  EXPECT_EQ(Count("qnPermission"), 0);
  EXPECT_EQ(repo_->ServerPopulateDefaultPermissions(rows, 0, 0), 0);
  // With profile ids a row of profile 0 is passed over.
  CQNRepository::INITPERMSTRUCT byId[] = {{0, static_cast<LONG>(ids[1]), 2, 1, 2, 1},
                                          {0, 0, 3, 1, 2, 1},
                                          {0, static_cast<LONG>(ids[3]), 3, 1, 2, 0}};
  // With a last argument of 1 the profile comes from the second field and the first is not used to
  // choose it. Two of the three rows are written, those of Architect and Viewer.
  EXPECT_EQ(repo_->ServerPopulateDefaultPermissions(byId, 3, 1), 0);
  EXPECT_EQ(Rows("SELECT ProfileId, ActionId, ContextClassId, TargetClassId, Granted FROM "
                 "qnPermission ORDER BY ProfileId"),
            (std::vector<std::string>{std::to_string(ids[1]) + "|2|1|2|1",
                                      std::to_string(ids[3]) + "|3|1|2|0"}));
  // More rows than a 16-bit count holds are refused before any copy.
  std::vector<CQNRepository::INITPERMSTRUCT> many(65536, byId[0]);
  // 65536 is 0x10000, whose low 16 bits are 0. Shortened to 16 bits the count would look like the
  // empty table that succeeded above, so the call has to answer 2 and show a message instead.
  ExpectBoxes(1);
  EXPECT_EQ(repo_->ServerPopulateDefaultPermissions(many.data(), 65536, 1), 2);
  // Still the two rows written by id, so the refused call added none.
  EXPECT_EQ(Count("qnPermission"), 2);
}

TEST_P(SecurityBackendTest, OnlyGuestPresentGivesFourProfilesAndNoAssignment) {
  // This Guest exists only as a profile row, without a row in qnObject. That is why the counts
  // below differ: five profiles but four objects.
  ASSERT_TRUE(
      Run("INSERT INTO qnPermissionProfile (ProfileId, ProfileName, ProfileDescription, "
          "ParentProfileId) VALUES (500, 'Guest', 'g', 0)"));
  ASSERT_EQ(repo_->ServerPopulateMetadata(true, true), 0);
  const std::vector<DWORD> ids = InitIds();
  EXPECT_EQ(ids[4], 0u);
  for (int i = 0; i < 4; ++i) EXPECT_GT(ids[static_cast<std::size_t>(i)], 0u);
  EXPECT_EQ(Count("qnPermissionProfile"), 5);
  EXPECT_EQ(Count("qnObject"), 4);
  // The assignment goes with the creation of Guest. A Guest that was already there gets none, even
  // though the other four profiles are new.
  EXPECT_EQ(Count("qnProfileAssignment"), 0);
  // Default permissions name built-in profiles: Guest's rows are passed over.
  CQNRepository::INITPERMSTRUCT rows[] = {{0, 0, 2, 1, 2, 1}, {4, 0, 3, 1, 2, 1}};
  // Position 0 now has an id and position 4 has 0, so one of the two rows is stored, for
  // Administrator.
  EXPECT_EQ(repo_->ServerPopulateDefaultPermissions(rows, 2, 0), 0);
  EXPECT_EQ(Rows("SELECT ProfileId FROM qnPermission"),
            std::vector<std::string>{std::to_string(ids[0])});
}

TEST_P(SecurityBackendTest, AFailingBulkCopyAnswersAFailedMetadataSaveAndLeavesNothing) {
  // Without this table the Guest assignment cannot be stored, while the tables for the profiles
  // and their objects are still there. Their counts of 0 below therefore come from the rollback
  // and not from a missing table.
  ASSERT_TRUE(Run("DROP TABLE qnProfileAssignment"));
  ExpectBoxes(1);
  EXPECT_EQ(repo_->ServerPopulateMetadata(true, true), 57);
  const std::string text = LastBoxText();
  // Backends may notice the missing table at different stages: when the copy is initialized, when
  // a row is sent, or when it is finished. Each stage has its own text, and any of the three is
  // accepted.
  EXPECT_TRUE(text == "Error sending row during bulk-save of new Quillon Rep" ||
              text == "Incomplete bulk-save of new Quillon Rep." ||
              text == "Error initializing bulk-copy for saving new Quillon Rep")
      << text;
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 57u);
  EXPECT_EQ(Count("qnPermissionProfile"), 0) << "the population is one transaction";
  EXPECT_EQ(Count("qnObject"), 0);
  // The failed population must also end its transaction, or later statements on this connection
  // would run inside it.
  EXPECT_EQ(proc_->isTransaction(), 0);
}

TEST_P(SecurityBackendTest, ProfilesAreMadeAndDeletedByTheServersProcedures) {
  ASSERT_EQ(repo_->ServerPopulateMetadata(true, true), 0);
  const std::vector<DWORD> ids = InitIds();
  // The procedures check the login's user record, so it has to be the owner here; the end of the
  // test repeats a creation with the same login as an ordinary user and is refused.
  LoginIsOwner(1);
  // A small in-memory table of permission types. Columns are numbered in the order they are added,
  // so the 3 in rtm_row_set below is PermissionTypeName.
  HRTM types = rtm_create("Permission Types", 0, 4);
  rtm_col_add(types, RTM_COL_LONG, "ActionId");
  rtm_col_add(types, RTM_COL_LONG, "ContextClassId");
  rtm_col_add(types, RTM_COL_LONG, "TargetClassId");
  rtm_col_add(types, RTM_COL_STRING, "PermissionTypeName");
  const HRTMROW type = rtm_row_add(types);
  rtm_row_set(types, type, 3, RtmValue::Text("Read Model"));
  repo_->PermissionTypes() = types;

  // The id 0 marks a profile that is not stored yet. Description and permission are set on the
  // object first, and ServerCreate then sends them together with the profile and fills in the id
  // and version.
  auto* reviewer = new CQNPermProfile("Reviewer", repo_, 0);
  reviewer->SetDescription("Reads models");
  reviewer->SetPermission("Read Model", 1);
  ASSERT_EQ(reviewer->ServerCreate(), 0);
  const std::string id = std::to_string(reviewer->GetId());
  EXPECT_GT(reviewer->GetId(), ids[4]);
  EXPECT_EQ(reviewer->GetVersion(), 1u);
  EXPECT_EQ(Rows("SELECT ProfileName, ProfileDescription, ParentProfileId FROM qnPermissionProfile "
                 "WHERE ProfileId = " +
                 id),
            std::vector<std::string>{"Reviewer|Reads models|0"});
  EXPECT_EQ(Rows("SELECT ClassId, ContainerId FROM qnObject WHERE ObjectId = " + id),
            std::vector<std::string>{"4|1"});
  // The profile's permissions as the catalogue reads them.
  HRTM read = 0;
  // This query comes from the catalogue that UseCatalogue registered, so the check goes through
  // the shipped text and not through SQL written for the test. The table it returns belongs to the
  // test, which deletes it below.
  ASSERT_EQ(
      CQNObject::ServerExecuteQuery("Server Get Profile Permissions", nullptr, &read, 2,
                                    reviewer->GetHandle(), repo_, nullptr, nullptr, nullptr, 0),
      0);
  ASSERT_NE(read, 0u);
  ASSERT_EQ(rtm_get_nrows(read), 1u);
  EXPECT_STREQ(
      rtm_row_val(rtm_col_index(read, "PermissionTypeName"), rtm_nth_row(read, 0)).AsText(),
      "Read Model");
  rtm_delete(read);
  // A second profile of the same name is refused.
  auto* twin = new CQNPermProfile("Reviewer", repo_, 0);
  // The refusal must leave the object as it was: the version stays 0, the mark of something never
  // stored.
  EXPECT_EQ(twin->ServerCreate(), 19);
  EXPECT_EQ(twin->GetVersion(), 0u);
  twin->Drop();

  reviewer->Close(0);
  EXPECT_EQ(reviewer->ServerDelete(), 0);
  EXPECT_EQ(Count("qnPermissionProfile WHERE ProfileId = " + id), 0);
  // Permissions given by type name keep the profile's id in ObjectId, as the rows of profile 31 do
  // in the permission set test. Deleting the profile has to remove them too.
  EXPECT_EQ(Count("qnPermission WHERE ObjectId = " + id), 0);
  reviewer->Drop();

  // Administrator and Guest cannot be edited.
  for (int index : {0, 4}) {
    // Given an existing id, the object stands for the stored profile without creating it. The
    // server refuses the deletion, and Drop then frees just the object in memory.
    auto* builtin = new CQNPermProfile(index == 0 ? "Administrator" : "Guest", repo_,
                                       ids[static_cast<std::size_t>(index)]);
    EXPECT_EQ(builtin->ServerDelete(), 19);
    builtin->Drop();
  }
  EXPECT_EQ(Count("qnPermissionProfile"), 5);
  // Nor may a login that neither owns the database nor manages make one.
  LoginIsOwner(0);
  // The login now has neither the owner nor the administrator flag. The name is new, so the 19
  // cannot come from a duplicate.
  auto* refused = new CQNPermProfile("Other", repo_, 0);
  EXPECT_EQ(refused->ServerCreate(), 19);
  refused->Drop();
  EXPECT_EQ(Count("qnPermissionProfile"), 5);
}

TEST_P(SecurityBackendTest, PermissionSetsDecideFromTheThreeTables) {
  // Classes: 10 a permission target, 11 below it, 12 below nothing.
  ASSERT_TRUE(Run("CREATE TABLE tMeta (ClassId INTEGER, ParentClassId INTEGER)"));
  ASSERT_TRUE(Run("INSERT INTO tMeta VALUES (11, 10)"));
  ASSERT_TRUE(Run("INSERT INTO tMeta VALUES (12, 0)"));
  // Registering this name again replaces the catalogue's query, so that the class tree seen by the
  // set is just the two rows above: 11 below 10, and 12 with parent 0.
  repo_->UseQuery("Get Metadata", "SELECT ClassId, ParentClassId FROM tMeta");
  // Each type ties a name to an action and a class. Here the actions 2, 3 and 5 all belong to
  // class 10, which makes it a permission target.
  for (const char* row : {"'Create Model', 2, 10", "'Read Model', 3, 10", "'Open Below', 5, 10"})
    ASSERT_TRUE(Run(std::string("INSERT INTO qnPermissionType (PermissionTypeName, ActionId, "
                                "ClassId) VALUES (") +
                    row + ")"));
  // Objects: library 100 in the repository 1, model 200 and 150 in it,
  // 300 in 200, 400 in nothing.
  for (const char* row : {"100, 2, 1, NULL", "200, 10, 100, NULL", "150, 10, 100, 0",
                          "300, 10, 100, 200", "400, 10, NULL, NULL"})
    ASSERT_TRUE(Run(std::string("INSERT INTO qnObject (ObjectId, ClassId, ContainerId, ContextId, "
                                "Version) VALUES (") +
                    row + ", 1)"));
  // Profile 31 grants by name; profile 32 denies by action and class.
  ASSERT_TRUE(
      Run("INSERT INTO qnPermission (ObjectId, PermissionTypeName, Granted) VALUES "
          "(31, 'Create Model', 1)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnPermission (ObjectId, PermissionTypeName, Granted) VALUES "
          "(31, 'Open Below', 1)"));
  // A row of the other form: no type name, but the profile in ProfileId and the action and classes
  // as numbers. The set has to read both forms, and Granted 0 is an explicit denial.
  ASSERT_TRUE(
      Run("INSERT INTO qnPermission (ProfileId, ActionId, ContextClassId, TargetClassId, "
          "Granted) VALUES (32, 3, 2, 10, 0)"));
  // User 5 holds profile 31 on library 100 and profile 32 on model 200, so the answer depends on
  // which object's rows are reached first.
  ASSERT_TRUE(
      Run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES "
          "(100, 5, 31)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES "
          "(200, 5, 32)"));
  using A = QNOPermissionSetI::Action;
  QNOPermissionSetI* set = QNOQuillon::Instance()->Permissions(5);
  EXPECT_EQ(set->User(), 5u);
  // Rows for the class on the nearest object settle the question even when the action is missing
  // from them. Action 2 on 150 finds no rows there, climbs to container 100 and is granted by
  // profile 31. Action 2 on 200 finds the row of profile 32 for class 10, which names only action
  // 3, and is refused without asking 100.
  struct Case {
    unsigned short action;
    unsigned long object;
    unsigned short classId;
    bool expected;
  } const cases[] = {
      {2, 100, 10, true},   // the library's own row
      {2, 150, 10, true},   // no rows: the container decides
      {2, 200, 10, false},  // rows for the class, none for the action
      {3, 200, 10, false},  // denied
      {2, 300, 10, false},  // its context 200 has rows, none for the action
      {2, 400, 10, false},  // outside every chain
      {9, 150, 11, true},   // the parent class decides with action 5
      {2, 150, 12, false},  // no target above
  };
  // For class 11 the set climbs to its parent 10 and asks for action 5 there in place of the given
  // 9. Profile 31 grants "Open Below" on 100, so the answer is yes. Class 12 has parent 0, so no
  // target is found and the answer is no.
  for (const Case& c : cases)
    EXPECT_EQ(set->IsPermissible(static_cast<A>(c.action), c.object, c.classId), c.expected)
        << c.action << " " << c.object << " " << c.classId;
  // Permissions hands the caller a reference, which has to be given back once the set is no longer
  // used.
  set->RemoveReference();
  // A user without permissions is refused everything.
  QNOPermissionSetI* nobody = QNOQuillon::Instance()->Permissions(6);
  for (const Case& c : cases)
    EXPECT_FALSE(nobody->IsPermissible(static_cast<A>(c.action), c.object, c.classId));
  nobody->RemoveReference();
  // The last reference deletes the set.
  bool gone = false;
  // A new set starts with one reference. Adding one gives two, the first removal leaves one and
  // the set lives, and the second removal reaches zero and runs the destructor that sets the flag.
  auto* watched = new WatchedSet(5, &gone);
  watched->AddReference();
  watched->RemoveReference();
  EXPECT_FALSE(gone);
  watched->RemoveReference();
  EXPECT_TRUE(gone);
}

TEST_P(SecurityBackendTest, AssignmentsDescriptionsAndTheClientBuildAreReadFromTheServer) {
  ASSERT_TRUE(
      Run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES "
          "(100, 7, 31)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES "
          "(100, 5, 32)"));
  // No repository is passed, so the reads below depend on just the id 100 and the current server
  // and repository.
  auto* library = new CQNBaseObject(2, "Lib", nullptr, 100);
  ASSERT_EQ(library->RetrieveProfileAssignments(), 0);
  const HRTM table = library->GetProfileAssignments();
  ASSERT_NE(table, 0u);
  ASSERT_EQ(rtm_get_nrows(table), 2u);
  // User 7 was inserted before user 5, yet row 0 must be user 5, so the order comes from the query
  // and not from insertion.
  EXPECT_EQ(rtm_row_val(rtm_col_index(table, "UserId"), rtm_nth_row(table, 0)).AsLong(), 5);
  EXPECT_EQ(rtm_row_val(rtm_col_index(table, "ProfileId"), rtm_nth_row(table, 0)).AsLong(), 32);

  ASSERT_TRUE(
      Run("INSERT INTO qnProperty (PropertyId, ClientId, PropertyName, IsString, "
          "IsNumber, IsObject, IsList, ValueObjectClassId) "
          "VALUES (77, 0, 'Description', 1, 0, 0, 0, 0)"));
  const std::string piece(250, 'a');
  // The second piece is inserted before the first. The description can read "aaa...tail" only if
  // the pieces are joined by ValueSequenceCount.
  ASSERT_TRUE(
      Run("INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, "
          "ValueSequenceCount, StringValue) VALUES (100, 77, 0, 1, 'tail')"));
  ASSERT_TRUE(
      Run("INSERT INTO qnObjectProperty (ObjectId, PropertyId, SequenceNumber, "
          "ValueSequenceCount, StringValue) VALUES (100, 77, 0, 0, '" +
          piece + "')"));
  char buffer[300] = {};
  // The text is 250 + 4 = 254 characters, which fits the 300 bytes with its terminator. The return
  // value is the caller's own buffer.
  EXPECT_EQ(library->ServerGetDescription(buffer, sizeof buffer), buffer);
  EXPECT_EQ(std::string(buffer), piece + "tail");
  // Ten bytes leave room for nine characters and the terminator; a longer description is cut
  // without being treated as a failure.
  char small[10] = {};
  ASSERT_NE(library->ServerGetDescription(small, sizeof small), nullptr);
  EXPECT_LE(std::strlen(small), 9u) << "cut to the buffer";
  EXPECT_EQ(small[0], 'a');
  library->Drop();

  // A server without any master row leaves the build text empty.
  CQNObject::SetClientBuildNumber("1207");
  // The build number was set to 1207 just before, so the empty text below shows that the read
  // replaced it and did not merely leave it alone.
  CQNObject::ServerGetClientBuildNumber(GetParam() == Backend::kSQLite ? "main" : "public");
  EXPECT_EQ(CQNObject::GetClientBuildNumber(), "");
  EXPECT_EQ(CQNObject::ServerGetCompatibleClientVersion(nullptr), 0);
}

TEST_P(SecurityBackendTest, TwoProcessesReservingIdsAtOnceGetDisjointIds) {
  LoginIsOwner(0);  // the peer's login is a user of the repository
  ASSERT_TRUE(Run("CREATE TABLE qnPeerIds (Id INTEGER)"));
  ASSERT_TRUE(Run("CREATE TABLE qnOwnIds (Id INTEGER)"));
  PeerProcess peer({std::to_string(pm::dbtest::DbmsKindOf(GetParam())), db_.dataSource, db_.user,
                    db_.password, GetParam() == Backend::kSQLite ? "main" : "public"});
  ASSERT_TRUE(peer.Started());
  // The reply is read only after the loop below, so the peer reserves its 5000 ids while this
  // process reserves its own.
  peer.Send("ids qnPeerIds 5000");
  for (int i = 0; i < 5000; ++i) {
    // One id is requested per call. Each argument is passed as flags, address and byte length, and
    // the 4 has to match the size of a LONG because a variable argument list is not checked.
    LONG count = 1, id = 0;
    ASSERT_EQ(
        CQNObject::ServerCall("qn_Object_GetId", nullptr, 2, 0x1001, static_cast<void*>(&count), 4,
                              0xA001, static_cast<void*>(&id), 4),
        0);
    ASSERT_GT(id, 0);
    ASSERT_TRUE(Run("INSERT INTO qnOwnIds VALUES (" + std::to_string(id) + ")"));
  }
  EXPECT_EQ(peer.Reply(), "ids 0");
  // The peer's last statement may still wait for its commit.
  peer.Send("commit");
  peer.Reply();
  // The peer is told to commit and then to leave before the tables are counted, so that its rows
  // are visible to this connection.
  peer.Send("quit");
  EXPECT_EQ(Count("qnPeerIds"), 5000);
  // UNION drops duplicates, so 5000 and 5000 rows give 10000 only if no id occurs in both tables
  // and none occurs twice within one of them.
  EXPECT_EQ(Count("(SELECT Id FROM qnOwnIds UNION SELECT Id FROM qnPeerIds) u"), 10000)
      << "no id was handed out twice";
}

INSTANTIATE_TEST_SUITE_P(Backends, SecurityBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// A repository made the way the program makes it: the shipped metadata, the
// initial profiles, then the plug-in repository's built-in permission types
// and permissions. The rights asked for carry the action ids the layer looks
// up by name.
class BuiltinRightsBackendTest : public SecurityBackendTest {
 protected:
  void SetUp() override {
    SecurityBackendTest::SetUp();
    // A skip or a failed ASSERT in the base SetUp leaves only that function. Without this test the
    // next line would use folder_, which is null after a skip.
    if (IsSkipped() || HasFatalFailure()) return;
    folder_->CopyShipped({"QuillonMetaData.SQL"});
    ASSERT_EQ(CQNObject::ServerExecuteBatchFile("QuillonMetaData"), 0);
  }
  // The permission check as the layer asks it (ServerHasPermission).
  LONG Check(LONG object, const char* action, SHORT classId) {
    // The action id is looked up by name in the database, so the test does not depend on the
    // numbers the shipped metadata gives the actions.
    const std::vector<std::string> ids =
        Rows(std::string("SELECT ActionId FROM qnAction WHERE ActionName = '") + action + "'");
    EXPECT_EQ(ids.size(), 1u) << action;
    // EXPECT does not leave the function, so this keeps ids[0] from being read on an empty list.
    // The cases expect 0 or 1, so -1 fails the comparison at the caller as well.
    if (ids.size() != 1) return -1;
    LONG zero = 0;
    SHORT act = static_cast<SHORT>(std::stoi(ids[0]));
    // Starts outside the possible answers, so that an output the procedure never wrote cannot pass
    // for granted or refused.
    LONG granted = -1;
    // The lengths have to match the variables, 4 for a LONG and 2 for a SHORT, since the variable
    // argument list carries no types.
    const TVRRC rc = CQNObject::ServerCall(
        "qn_Permission_Check", nullptr, 5, 0x0001, static_cast<void*>(&zero), 4, 0x0001,
        static_cast<void*>(&object), 4, 0x0001, static_cast<void*>(&act), 2, 0x0001,
        static_cast<void*>(&classId), 2, 0x8001, static_cast<void*>(&granted), 4);
    EXPECT_EQ(rc, 0) << action;
    return granted;
  }
  static bool Insert(SecurityRepository* repo, const CQNPluginRepository::PermissionRows& rows,
                     bool types) {
    // Flattens the rows into one list of text pointers closed by a null pointer. The pointers
    // refer to the strings inside rows, so those must stay alive until the insert returns.
    std::vector<const char*> list;
    for (const auto& row : rows)
      for (const std::string& text : row) list.push_back(text.c_str());
    list.push_back(nullptr);
    return types ? repo->InsertPermissionTypes(list.data(), 0)
                 : repo->InsertPermissions(list.data(), 0);
  }
};

TEST_P(BuiltinRightsBackendTest, TheBuiltInAdministratorManagesAndDeletesLibraries) {
  repo_->StartBulkCopy(0);
  ASSERT_EQ(repo_->ServerPopulateMetadata(true, true), 0);
  ASSERT_EQ(repo_->EndBulkCopy(), 0);
  const std::vector<DWORD> profiles = InitIds();
  // An id of 0 would mean that the profile was not created now. The cases below assign these two
  // profiles, so the test stops early instead of checking rights of a profile that does not exist.
  ASSERT_GT(profiles[0], 0u);
  ASSERT_GT(profiles[1], 0u);
  // Class names resolve as the repository's metadata does: from qnClass.
  struct ClassTableLookup : pm::repocore::BuiltMetadataLookup {
    // Answers 0 when the name is missing or not unique among the rows with client id 0.
    unsigned short classId(CQNRepository*, const char* name) override {
      const std::vector<std::string> id =
          rows(std::string("SELECT ClassId FROM qnClass WHERE ClientId = 0 AND ClassName = '") +
               name + "'");
      return id.size() == 1 ? static_cast<unsigned short>(std::stoi(id[0])) : 0;
    }
    // A struct declared inside the test has no access to the test object, so the fixture's Rows is
    // handed in through this function.
    std::function<std::vector<std::string>(const std::string&)> rows;
  } lookups;
  lookups.rows = [this](const std::string& sql) { return Rows(sql); };
  pm::repocore::MetadataLookupHost& old = pm::repocore::CurrentMetadataLookupHost();
  pm::repocore::SetMetadataLookupHost(&lookups);
  repo_->StartBulkCopy(0);
  // The types go in before the permissions that refer to them, within the same bulk copy. The
  // results are kept and checked only after the lookup host has been put back.
  const bool types = Insert(repo_, CQNPluginRepository::BuiltinPermissionTypeRows(), true);
  const bool rights = Insert(repo_, CQNPluginRepository::BuiltinPermissionRows(), false);
  EXPECT_EQ(repo_->EndBulkCopy(), 0);
  // The restore has to come before the ASSERTs: one that fails leaves the test, and the host would
  // go on pointing at the local lookups object after it is gone.
  pm::repocore::SetMetadataLookupHost(&old);
  ASSERT_TRUE(types);
  ASSERT_TRUE(rights);
  // The plug-in's types and the shipped ones of the same name agree.
  EXPECT_EQ(Rows("SELECT PermissionTypeName FROM qnPermissionType GROUP BY PermissionTypeName "
                 "HAVING COUNT(DISTINCT ActionId) > 1"),
            std::vector<std::string>{});
  // The repository, a library in it, and the login as an ordinary user.
  ASSERT_TRUE(Run("DELETE FROM qnObject WHERE ObjectId IN (1, 40)"));
  ASSERT_TRUE(
      Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) "
          "VALUES (1, 1, 'Rep', 1)"));
  // The library has container 0, yet the cases expect an assignment on object 1, the repository,
  // to decide for it too.
  ASSERT_TRUE(
      Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
          "Version) VALUES (40, 2, 'Orders', 0, 0, 1)"));
  // As an ordinary user the login gets nothing from ownership, so what the checks answer has to
  // come from the profiles.
  LoginIsOwner(0);
  constexpr SHORT kRepositoryClass = 1, kLibraryClass = 2;
  struct Case {
    const char* who;
    long profileIndex;  // -1: no profile
    LONG manage, create, remove, update;
  };
  // Administrator and Architect differ in one right: managing the repository. Both may create,
  // delete and update libraries.
  const Case cases[] = {
      {"Administrator", 0, 1, 1, 1, 1},
      {"Architect", 1, 0, 1, 1, 1},
      {"no profile", -1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    // Removes just the assignments of the login, user 1. The Guest assignment of user 0 from the
    // population stays, so the last case runs with that row alone and still expects four refusals.
    ASSERT_TRUE(Run("DELETE FROM qnProfileAssignment WHERE UserId = 1"));
    if (c.profileIndex >= 0) {
      ASSERT_TRUE(
          Run("INSERT INTO qnProfileAssignment (ObjectId, UserId, ProfileId) VALUES (1, 1, " +
              std::to_string(profiles[static_cast<std::size_t>(c.profileIndex)]) + ")"));
    }
    EXPECT_EQ(Check(1, "Manage", kRepositoryClass), c.manage);
    EXPECT_EQ(Check(40, "Delete", kLibraryClass), c.remove);
    // A library that is about to be created has no id yet, so the question is put to the
    // repository, object 1, with the class of the new object.
    EXPECT_EQ(Check(1, "Create", kLibraryClass), c.create);
    EXPECT_EQ(Check(40, "Update", kLibraryClass), c.update);
  }
}

// A TEST_P belongs to the suite it names, so this derived fixture needs its own instantiation, and
// the tests of the base fixture are not run a second time through it.
INSTANTIATE_TEST_SUITE_P(Backends, BuiltinRightsBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace repocore_test
