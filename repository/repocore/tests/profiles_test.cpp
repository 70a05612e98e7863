// Permission profiles (comparison, transformation, permissions as
// properties, refresh, creation and deletion), profile assignments and
// users on the server, over the program's own objects and records.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/ptr_list.h"
#include "repository/repocore/perm_profile.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repocore/tests/server_operation_scope.h"
#include "repository/repomodels/tests/update_fixture.h"

namespace repocore_test {
namespace {

// SetUp puts these numbers both into the repository's static members and into its class table; the
// two places must agree.
constexpr SHORT kUserClass = 3;
constexpr SHORT kProfileClass = 4;

class ProfileRepository : public TestRepository {
 public:
  // Hands out the member itself and not a copy, so that SetUp can put a table of its own in place.
  HRTM& PermissionTypes() { return m_hPermissionTypes; }
};
struct DropProfileRepository {
  // The repository goes by giving up its use, so the unique_ptr must call Drop instead of delete.
  void operator()(ProfileRepository* r) const { r->Drop(); }
};

// The factory of the tests, noting the permission records it makes.
class NotingFactory : public update_test::Factory {
 public:
  CQNDoSetPermission* CreateDoSetPermission(CQNObject* object, CQNObject* second,
                                            const char* permission, int granted,
                                            CQNUpdateScript* script) override {
    // The pair is noted in the order of the calls, and then the plain factory makes the record, so
    // the script is filled as usual.
    made.emplace_back(permission, granted);
    return CQNClassFactory::CreateDoSetPermission(object, second, permission, granted, script);
  }
  std::vector<std::pair<std::string, int>> made;
};

// SetUp installs factory, class numbers, tables and current repository before any object is made.
// Tests create objects through Profile and User, which hand them to owned_ for TearDown, and call
// RecordCalls when they need a server.
class ProfileTest : public update_test::UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    CQNObject::SetCurrentClassFactory(&noting_);
    CQNRepository::m_nUserClass = kUserClass;
    CQNRepository::m_nPermProfileClass = kProfileClass;
    repo_.reset(new ProfileRepository());
    repo_->UseClassTable(MakeClassTable(
        {{kUserClass, "User", 1, 0, 0, 0}, {kProfileClass, "Permission Profile", 1, 0, 0, 0}}));
    // Cells are set by column number, so the order of the columns here decides what the numbers 0
    // to 3 mean below. The actions count up from 1, which gives "Read" the number 4.
    HRTM types = rtm_create("Permission Types", 0, 4);
    rtm_col_add(types, RTM_COL_LONG, "ActionId");
    rtm_col_add(types, RTM_COL_LONG, "ContextClassId");
    rtm_col_add(types, RTM_COL_LONG, "TargetClassId");
    rtm_col_add(types, RTM_COL_STRING, "PermissionTypeName");
    int action = 1;
    for (const char* name : {"Create Library", "Edit Library", "Manage", "Read"}) {
      const HRTMROW row = rtm_row_add(types);
      rtm_row_set(types, row, 0, RtmValue::Number(action++));
      rtm_row_set(types, row, 1, RtmValue::Number(1));
      rtm_row_set(types, row, 2, RtmValue::Number(2));
      rtm_row_set(types, row, 3, RtmValue::Text(name));
    }
    repo_->PermissionTypes() = types;
    CQNObject::SetCurrentRepository(repo_.get());
  }
  void TearDown() override {
    // The host and the display list are detached first, so the drops that follow cannot reach a
    // test's server or list.
    pm::repocore::SetServerOperationHost(nullptr);
    CQNObject::m_pDisplayUpdateScript = nullptr;
    // The users have the repository as their context, so the objects are dropped while it is still
    // alive and current.
    for (CQNObject* o : owned_) o->Drop();
    owned_.clear();
    CQNObject::SetCurrentRepository(nullptr);
    repo_.reset();
    CQNRepository::ResetStatics();
    UpdateTest::TearDown();
  }
  // A profile in the repository with permissions (name, granted).
  CQNPermProfile* Profile(const char* name,
                          std::vector<std::pair<const char*, int>> permissions = {}) {
    auto* p = noting_.CreatePermProfile(name, nullptr, 0);
    // New objects go to the front, so TearDown drops them in the reverse order of their creation.
    owned_.insert(owned_.begin(), p);
    for (const auto& [permission, granted] : permissions) p->SetPermission(permission, granted);
    return p;
  }
  CQNUser* User(const char* name, DWORD id, LONG login) {
    auto* u = new CQNUser(name, repo_.get(), id);
    const LONG value = login;
    // The login is stored as a four-byte integer property. It matters when users are matched: two
    // users with the same id but different logins are different people.
    u->SetProperty("Server Id", 1, 4, &value);
    owned_.insert(owned_.begin(), u);
    return u;
  }
  // Answers every procedure with `answer` and notes its name (and every
  // open); the profile id output of "qn_Profile_New" and "qn_User_New" gets
  // `newId`.
  struct Recorder : pm::repocore::BuiltServerOperations {
    // This is a reference to the fixture's own list, so tests can clear and compare calls_
    // directly.
    std::vector<std::string>& calls;
    TVRRC answer = 0;
    LONG newId = 77;
    explicit Recorder(std::vector<std::string>& c) : calls(c) {}
    TVRRC call(const char* name, int*, std::vector<pm::repocore::ServerCallParam>& p) override {
      calls.emplace_back(name);
      // The id is written only on success and only when the last parameter is an output, so a
      // failing call leaves the caller's variable untouched.
      if (answer == 0 && !p.empty() && (p.back().kind & 0x8000) != 0)
        *static_cast<LONG*>(p.back().address) = newId;
      return answer;
    }
    // The open is noted but the object is not marked. When a test finds an object open after
    // ServerCreate, the create did that itself.
    TVRRC open(CQNObject*, WORD flags) override {
      calls.push_back("open " + std::to_string(flags));
      return TVRRC{0};
    }
  };
  // May be called again within a test to change the answer; the calls noted so far stay in the
  // list until the test clears it.
  void RecordCalls(TVRRC answer = 0, LONG newId = 77) {
    recorder_.answer = answer;
    recorder_.newId = newId;
    pm::repocore::SetServerOperationHost(&recorder_);
  }

  NotingFactory noting_;
  std::unique_ptr<ProfileRepository, DropProfileRepository> repo_;
  std::vector<CQNObject*> owned_;
  std::vector<std::string> calls_;
  Recorder recorder_{calls_};
};

TEST_F(ProfileTest, ProfilesCompareByTheirNamesAndTheirGrantedPermissions) {
  struct Case {
    std::vector<std::pair<const char*, int>> a, b;
    const char* nameB;
    int modified;
    TVRCOMP identity;
  } const cases[] = {
      {{{"Read", 1}, {"Manage", 1}}, {{"Manage", 1}, {"Read", 1}}, "P", 0, 3},
      {{{"Read", 1}, {"Manage", 0}}, {{"Read", 1}}, "P", 0, 3},  // denied vs absent
      {{{"Read", 1}, {"Manage", 1}}, {{"Read", 1}, {"Manage", 0}}, "P", 1, 3},
      {{}, {{"Read", 1}}, "P", 1, 3},
      {{{"Read", 1}}, {{"Read", 1}}, "p", 1, 1},  // names are exact (the base sees the rename)
  };
  // Only the set of granted permissions counts: neither the order nor an explicit denial makes a
  // profile modified. A name that differs in case does, and it also turns the identity from 3 into
  // 1.
  for (const Case& c : cases) {
    CQNPermProfile* a = Profile("P", c.a);
    CQNPermProfile* b = Profile(c.nameB, c.b);
    EXPECT_EQ(a->IsModified(b), c.modified) << c.a.size() << c.b.size();
    EXPECT_EQ(b->IsModified(a), c.modified);
    EXPECT_EQ(a->CompareIdentity(static_cast<CQNObject*>(b)), c.identity);
  }
  // The scan continues from a caller's iterator.
  CQNPermProfile* many = Profile("M", {{"Read", 1}, {"Manage", 1}, {"Edit Library", 0}});
  CQNPermProfile* none = Profile("N");
  // The iterator holds the place between calls: each call goes on to the next permission that many
  // grants and none lacks. "Edit Library" is denied, so the third call finds nothing.
  CRtmIterator* it = rtm_iter_create(many->GetPermissions());
  EXPECT_STREQ(many->CompareGrantedPermissions(none, it), "Read");
  EXPECT_STREQ(many->CompareGrantedPermissions(none, it), "Manage");
  EXPECT_EQ(many->CompareGrantedPermissions(none, it), nullptr);
  // The caller made the iterator, so the comparison does not end its life; the caller does.
  rtm_iter_destroy(it);
  EXPECT_EQ(none->CompareGrantedPermissions(many, nullptr), nullptr) << "no table";
}

TEST_F(ProfileTest, TransformingRevokesFirstThenGrants) {
  // Without a script the changes are made at once.
  CQNPermProfile* a = Profile("P", {{"Read", 1}, {"Manage", 1}});
  CQNPermProfile* b = Profile("P", {{"Read", 1}, {"Manage", 0}, {"Create Library", 1}});
  // "Manage" goes from 1 to 0 and "Create Library" is added, while "Read" is granted on both sides
  // and needs no change.
  ASSERT_EQ(a->TransformTo(b, nullptr, nullptr), 0);
  EXPECT_EQ(a->GetPermission("Manage"), 0);
  EXPECT_EQ(a->GetPermission("Create Library"), 1);
  EXPECT_EQ(a->IsModified(b), 0);
  EXPECT_TRUE(noting_.made.empty());

  // With a script: set-permission records, revocations first.
  CQNPermProfile* c = Profile("P", {{"Manage", 1}, {"Read", 1}, {"Edit Library", 1}});
  CQNPermProfile* d = Profile("P", {{"Create Library", 1}, {"Read", 1}});
  // "Manage" and "Edit Library" are missing in d and are revoked in the order c holds them. "Read"
  // is common to both and gives no record, so three records remain.
  ASSERT_EQ(c->TransformTo(d, nullptr, &script), 0);
  EXPECT_EQ(noting_.made, (std::vector<std::pair<std::string, int>>{
                              {"Manage", 0}, {"Edit Library", 0}, {"Create Library", 1}}));
  EXPECT_EQ(c->GetPermission("Manage"), 1) << "a script leaves the profile as it is";
  int records = 0;
  // The factory's notes show only what was made; this pass shows that the records reached the
  // script too. Records of other kinds fail the cast and are skipped.
  for (CQNUpdate* r : Order()) {
    auto* set = dynamic_cast<CQNDoSetPermission*>(r);
    if (set != nullptr) ++records;
  }
  EXPECT_EQ(records, 3);

  // From no table to a table only grants come.
  noting_.made.clear();
  CQNPermProfile* empty = Profile("P");
  // With nothing to revoke, the grants come in the order d holds them. "Read" is included this
  // time because the empty profile lacks it.
  ASSERT_EQ(empty->TransformTo(d, nullptr, &script), 0);
  EXPECT_EQ(noting_.made,
            (std::vector<std::pair<std::string, int>>{{"Create Library", 1}, {"Read", 1}}));
}

TEST_F(ProfileTest, PermissionsArePropertiesOfIntegersAndRefreshReopens) {
  CQNPermProfile* p = Profile("P", {{"Read", 1}});
  // The buffer starts with 9 in each byte, and a read may overwrite only the bytes asked for: size
  // 2 must give 0, 0, 9, 9. A name that is no permission is read without an error.
  for (WORD size : {1, 2, 4}) {
    BYTE buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(p->GetProperty(size == 1 ? "Read" : "Anything", 1, size, buffer), 0);
    for (WORD i = 0; i < 4; ++i) EXPECT_EQ(buffer[i], i < size ? 0 : 9) << size;
  }
  char text[8] = "xxxxxxx";
  EXPECT_EQ(p->GetProperty("Read", 2, sizeof text, text), 0);
  EXPECT_STREQ(text, "0");
  const SHORT one = 1, zero = 0;
  // Writing takes a two-byte integer of type 1, and its effect is seen through GetPermission.
  EXPECT_EQ(p->SetProperty("Manage", 1, 2, &one), 0);
  EXPECT_EQ(p->GetPermission("Manage"), 1);
  EXPECT_EQ(p->SetProperty("Read", 1, 2, &zero), 0);
  EXPECT_EQ(p->GetPermission("Read"), 0);
  ExpectBoxes(1);
  // Type 2 is the text type that the read above accepted; for writing it is refused with 28 and
  // one box.
  EXPECT_EQ(p->SetProperty("Read", 2, 2, "1"), 28);
  EXPECT_EQ(LastBoxText(), "Bad type specified for permission profile 'Read' property");
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 28u);
  EXPECT_EQ(p->GetPermission("Read"), 0) << "the table is unchanged";

  RecordCalls();
  // The refresh has a query to run under this name; the noted call shows that it opens the profile
  // again with flags 2.
  repo_->UseQuery("Server Get Permission Profiles", "SELECT 1");
  EXPECT_EQ(p->Refresh(nullptr, nullptr, 0), 0);
  EXPECT_EQ(calls_, std::vector<std::string>{"open 2"});
}

TEST_F(ProfileTest, CreatingWhileDescribingCallsNoProcedure) {
  CPtrList display;
  // While this list is set, creates and deletes add display records to it instead of calling the
  // server. The recorder stays installed to prove that no call gets through.
  CQNObject::m_pDisplayUpdateScript = &display;
  RecordCalls();
  CQNPermProfile* p = Profile("New", {{"Read", 1}});
  EXPECT_EQ(p->ServerCreate(), 0);
  EXPECT_TRUE(calls_.empty());
  // The create record and the permission the profile grants.
  EXPECT_EQ(display.GetCount(), 2);
  // The delete adds one record to the two of the create, and creating the user below adds a
  // fourth.
  EXPECT_EQ(p->ServerDelete(), 0);
  EXPECT_EQ(display.GetCount(), 3);
  CQNUser* u = User("Ann", 0, 12);
  EXPECT_EQ(u->ServerCreate(), 0);
  EXPECT_EQ(display.GetCount(), 4);
  EXPECT_TRUE(calls_.empty());
  // The list holds plain pointers, so the test deletes the records. GetNext moves the position on
  // before the record is deleted, so the loop never steps from a deleted one.
  for (POSITION pos = display.GetHeadPosition(); pos != nullptr;)
    delete static_cast<CQNUpdateDisplay*>(display.GetNext(pos));
  CQNObject::m_pDisplayUpdateScript = nullptr;
}

TEST_F(ProfileTest, ACreateTakesTheServersIdAndOpensTheObject) {
  // The 77 goes into the output of the procedure that creates the object and must come back as its
  // id.
  RecordCalls(0, 77);
  CQNPermProfile* p = Profile("New", {{"Read", 1}});
  p->SetDescription("d");
  ASSERT_EQ(p->ServerCreate(), 0);
  EXPECT_EQ(p->GetId(), 77u);
  EXPECT_EQ(p->GetVersion(), 1u);
  EXPECT_TRUE(p->IsOpen());
  EXPECT_EQ(p->GetOpenFlags(), 2);
  // The profile is created first and its permission written second. No open is noted, although the
  // object is open with flags 2.
  EXPECT_EQ(calls_, (std::vector<std::string>{"qn_Profile_New", "qn_Permission_Update"}));
  // The create left the object open, which holds a use; closing gives it back, since TearDown
  // drops only one.
  p->Close(0);

  CQNUser* u = User("Ann", 0, 12);
  calls_.clear();
  ASSERT_EQ(u->ServerCreate(), 0);
  EXPECT_EQ(u->GetId(), 77u);
  EXPECT_EQ(u->GetVersion(), 1u);
  EXPECT_EQ(calls_, std::vector<std::string>{"qn_User_New"});
  u->Close(0);
  // Users are never deleted here.
  calls_.clear();
  // The refusal with 5 happens before the gate, so the list of calls stays empty.
  EXPECT_EQ(u->ServerDelete(), 5);
  EXPECT_TRUE(calls_.empty());

  // A failing procedure leaves version 0, the object closed and the
  // permissions unwritten.
  RecordCalls(19);
  CQNPermProfile* q = Profile("Other", {{"Read", 1}});
  // The 19 ends the create at its first procedure: no permission update follows, and the recorder
  // has written no id.
  EXPECT_EQ(q->ServerCreate(), 19);
  EXPECT_EQ(q->GetVersion(), 0u);
  EXPECT_FALSE(q->IsOpen());
  EXPECT_EQ(calls_, std::vector<std::string>{"qn_Profile_New"});
  calls_.clear();
  EXPECT_EQ(q->ServerDelete(), 19);
  EXPECT_EQ(calls_, std::vector<std::string>{"qn_Profile_Delete"});
}

// --- Profile assignments ---

TEST_F(ProfileTest, AssignmentsKeepOneRowPerUserAndDeletingKeepsTheRow) {
  CQNUser* ann = User("Ann", 1, 11);
  CQNUser* bob = User("Bob", 2, 12);
  CQNPermProfile* viewer = Profile("Viewer");
  CQNPermProfile* modeler = Profile("Modeler");
  viewer->SetId(31);
  modeler->SetId(32);
  // The assignments are kept by the general object, so a profile serves as the library here.
  CQNObject* library = Profile("a library");
  EXPECT_EQ(library->GetProfileAssignmentCount(), 0);
  const HRTMROW first = library->SetProfileAssignment(ann->GetHandle(), viewer->GetHandle());
  ASSERT_NE(first, 0u);
  const HRTM table = library->GetProfileAssignments();
  EXPECT_STREQ(rtm_name(table), "ProfileAssignments");
  // The order of the columns matters to the reads below, which address ProfileId as 0 and UserId
  // as 1.
  ASSERT_EQ(rtm_get_ncols(table), 4);
  const char* const names[] = {"ProfileId", "UserId", "ProfileHandle", "UserHandle"};
  for (int c = 0; c < 4; ++c) {
    EXPECT_STREQ(rtm_col_name(table, c), names[c]);
    EXPECT_EQ(rtm_col_type(table, c), RTM_COL_LONG);
  }
  // This row is added behind the object's back and stays in the table. It takes index 1 between
  // Ann and Bob, which is why the count below is 3 and Bob is found at index 2.
  const HRTMROW blank = rtm_row_add(table);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(rtm_is_null(c, blank)) << "null-initialised";
  EXPECT_EQ(rtm_row_val(0, first).AsLong(), 31);
  EXPECT_EQ(rtm_row_val(1, first).AsLong(), 1);
  // Assigning again keeps the row.
  EXPECT_EQ(library->SetProfileAssignment(ann->GetHandle(), modeler->GetHandle()), first);
  EXPECT_EQ(library->GetProfileAssignment(ann->GetHandle()), modeler->GetHandle());
  library->SetProfileAssignment(bob->GetHandle(), viewer->GetHandle());
  EXPECT_EQ(library->GetProfileAssignmentCount(), 3);
  // Profile 0 deletes; the row stays.
  library->SetProfileAssignment(ann->GetHandle(), 0);
  // Deleting empties the cells but not the table: the count stays 3, so the rows after this one
  // keep their index.
  EXPECT_EQ(library->GetProfileAssignment(ann->GetHandle()), 0u);
  EXPECT_EQ(library->GetProfileAssignmentCount(), 3);
  EXPECT_TRUE(rtm_is_null(1, first));
  // The 9s would be overwritten by a successful read; for the emptied row the call answers 0 and
  // leaves the user alone.
  DWORD user = 9, profile = 9;
  EXPECT_EQ(library->GetProfileAssignment(first, user, profile), 0);
  EXPECT_EQ(user, 9u);
  EXPECT_EQ(library->FindProfileAssignment(bob->GetHandle(), nullptr), 2);
  // A user of the same id but another login is another user.
  CQNUser* other = User("Ann2", 2, 99);
  // This user shares id 2 with Bob but has login 99 instead of 12, so Bob's assignment is not
  // found for him.
  EXPECT_EQ(library->GetProfileAssignment(other->GetHandle()), 0u);
  // Removing a user clears its handle only.
  library->RemoveUserFromProfAssignments(12345);
  // A handle that no row holds changes nothing.
  EXPECT_EQ(library->GetProfileAssignment(bob->GetHandle()), viewer->GetHandle());
  library->RemoveUserFromProfAssignments(bob->GetHandle());
  EXPECT_EQ(library->GetProfileAssignment(bob->GetHandle()), 0u);
  EXPECT_EQ(library->GetProfileAssignmentCount(), 3);
  CQNObject* bare = Profile("bare");
  // Removing from an object without assignments must not create a table for it.
  bare->RemoveUserFromProfAssignments(bob->GetHandle());
  EXPECT_EQ(bare->GetProfileAssignments(), 0u);
}

TEST_F(ProfileTest, AssignmentTablesCompareByUserWhateverTheRowOrder) {
  CQNUser* ann = User("Ann", 1, 11);
  CQNUser* bob = User("Bob", 2, 12);
  CQNPermProfile* viewer = Profile("Viewer");
  CQNPermProfile* modeler = Profile("Modeler");
  viewer->SetId(31);
  modeler->SetId(32);
  CQNObject* a = Profile("a");
  CQNObject* b = Profile("b");
  CQNObject* none = Profile("none");
  CQNObject* none2 = Profile("none2");
  // Answer 3 stands for equal and 2 for different; two objects without any table are equal.
  EXPECT_EQ(none->CompareProfileAssignments(none2), 3);
  a->SetProfileAssignment(ann->GetHandle(), viewer->GetHandle());
  a->SetProfileAssignment(bob->GetHandle(), modeler->GetHandle());
  // The same two assignments are entered in the opposite order, so only a match by user can find
  // the tables equal.
  b->SetProfileAssignment(bob->GetHandle(), modeler->GetHandle());
  b->SetProfileAssignment(ann->GetHandle(), viewer->GetHandle());
  EXPECT_EQ(a->CompareProfileAssignments(b), 3);
  EXPECT_EQ(a->CompareProfileAssignment(b, ann->GetHandle()), 3);
  // Now Ann has Modeler in b and Viewer in a. The comparison of the whole tables and the one for
  // her alone both notice it.
  b->SetProfileAssignment(ann->GetHandle(), modeler->GetHandle());
  EXPECT_EQ(a->CompareProfileAssignments(b), 2);
  EXPECT_EQ(a->CompareProfileAssignment(b, ann->GetHandle()), 2);
  b->SetProfileAssignment(ann->GetHandle(), 0);
  EXPECT_EQ(a->CompareProfileAssignments(b), 2) << "a user more on one side";
  // Only deleted rows against no table.
  CQNObject* deleted = Profile("deleted");
  deleted->SetProfileAssignment(ann->GetHandle(), viewer->GetHandle());
  deleted->SetProfileAssignment(ann->GetHandle(), 0);
  // A table whose only row was emptied does not count as no table: the answer is 2 in both
  // directions.
  EXPECT_EQ(none->CompareProfileAssignments(deleted), 2);
  EXPECT_EQ(deleted->CompareProfileAssignments(none), 2);
}

TEST_F(ProfileTest, UpdatingHandlesFindsUsersAndProfilesInTheOtherImage) {
  CQNUser* ann = User("Ann", 1, 11);
  CQNPermProfile* viewer = Profile("Viewer");
  viewer->SetId(31);
  CQNObject* library = Profile("lib");
  // The table now holds handles of objects in the first image. The update has to replace them with
  // the handles of their counterparts in the other.
  library->SetProfileAssignment(ann->GetHandle(), viewer->GetHandle());
  // A profile not yet on the server is found by name.
  CQNPermProfile* fresh = Profile("Fresh");
  CQNUser* bob = User("Bob", 2, 12);
  library->SetProfileAssignment(bob->GetHandle(), fresh->GetHandle());
  // The other image: Ann and both profiles again; Bob is gone.
  auto other = std::make_unique<ProfileRepository>();
  auto* ann2 = new CQNUser("Ann", other.get(), 1);
  auto* viewer2 = new CQNPermProfile("Viewer", other.get(), 31);
  // Like its counterpart it has id 0, so the id cannot identify it.
  auto* fresh2 = new CQNPermProfile("Fresh", other.get(), 0);
  library->ProfAssignmentUpdateHandles(other.get(), other.get());
  // The lookup uses the handle of the new Ann and must give the handle of the new Viewer, which
  // shows that both cells of the row were replaced.
  EXPECT_EQ(library->GetProfileAssignment(ann2->GetHandle()), viewer2->GetHandle());
  const HRTM table = library->GetProfileAssignments();
  // Row 1 is Bob's, the second one assigned. Without a counterpart for him it is emptied in place,
  // as a deleted assignment is, and it then reads as 0 below.
  EXPECT_TRUE(rtm_is_null(1, rtm_nth_row(table, 1))) << "Bob's row holds no assignment";
  DWORD user = 0, profile = 0;
  EXPECT_EQ(library->GetProfileAssignment(rtm_nth_row(table, 1), user, profile), 0);
  (void)fresh2;
  // The objects go before the repository that is their context.
  for (CQNObject* o : std::initializer_list<CQNObject*>{ann2, viewer2, fresh2}) o->Drop();
  // A plain unique_ptr would delete the repository, so it is released from the pointer and dropped
  // instead.
  other.release()->Drop();
}

TEST_F(ProfileTest, TheServerGetsTheAssignmentsThatExistByTheirObjects) {
  CQNUser* ann = User("Ann", 1, 11);
  CQNUser* bob = User("Bob", 2, 12);
  CQNPermProfile* viewer = Profile("Viewer");
  viewer->SetId(31);
  CQNObject* library = Profile("lib");
  library->SetId(100);
  library->SetProfileAssignment(ann->GetHandle(), viewer->GetHandle());
  library->SetProfileAssignment(bob->GetHandle(), viewer->GetHandle());
  // Bob's emptied row stays in the table, so this checks that the update passes over it and sends
  // Ann's alone.
  library->SetProfileAssignment(bob->GetHandle(), 0);
  struct Assignments : pm::repocore::BuiltServerOperations {
    std::vector<std::vector<LONG>> sent;
    // The three values are copied during the call because the parameters hold only addresses.
    // Other procedures succeed without being noted.
    TVRRC call(const char* name, int*, std::vector<pm::repocore::ServerCallParam>& p) override {
      if (std::string(name) == "qn_ProfileAssignment_Update")
        sent.push_back({*static_cast<LONG*>(p[0].address), *static_cast<LONG*>(p[1].address),
                        *static_cast<LONG*>(p[2].address)});
      return TVRRC{0};
    }
  } server;
  // Declared after the server, so the scope ends before the server is destroyed.
  ServerOperationScope serving(server);
  EXPECT_EQ(library->ServerSetProfileAssignments(), 0);
  EXPECT_EQ(server.sent, (std::vector<std::vector<LONG>>{{100, 1, 31}})) << "object, user, profile";
}

}  // namespace
}  // namespace repocore_test
