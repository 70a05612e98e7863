// Permission decisions over tables built in memory: internal classes,
// missing contexts, creating in and changing inside a library, the first
// matching row, meta actions, grants by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "repository/repocore/qn_repository.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

// Checks the answers of HasPermission and GetPermission against hand-built tables. The fixture
// installs a repository with three permission types and one action grouping; the tests then build
// short chains of objects, give some of them a table of grants and ask. A question goes from the
// object to whichever object in the chain holds the relevant table, and the first row that matches
// action and target class decides. The current repository and the action ids are static state, so
// they are set before the first question and reset after the objects are dropped.
constexpr unsigned short kCreate = 2, kSetProperty = 9, kManage = 20, kEdit = 30;

class PermRepository : public TestRepository {
 public:
  HRTM& PermissionTypes() { return m_hPermissionTypes; }
  HRTM& MetaActions() { return m_hMetaActions; }
};
// Releases the repository through Drop, because a plain delete of an object is reported as an
// unexpected destruction.
struct DropPerm {
  void operator()(PermRepository* r) const { r->Drop(); }
};

// Rows of (action, target class, granted) in a "Permissions" table.
HRTM Permissions(const std::vector<std::vector<LONG>>& rows) {
  // Column 1 stays unset and plays no part in the answers checked here. Rows keep the order given,
  // which decides the answer when two of them match.
  const HRTM t = CQNObject::GetRtmPermissions();
  for (const auto& r : rows) {
    const HRTMROW row = rtm_row_add(t);
    rtm_row_set(t, row, 0, RtmValue::Number(r[0]));
    rtm_row_set(t, row, 2, RtmValue::Number(r[1]));
    rtm_row_set(t, row, 3, RtmValue::Number(r[2]));
  }
  return t;
}

class PermissionTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repo_.reset(new PermRepository());
    CQNObject::SetCurrentRepository(repo_.get());
    // These ids are static members of the repository class, so TearDown has to call ResetStatics
    // or they would leak into the next test.
    CQNRepository::m_nDoCreate = kCreate;
    CQNRepository::m_nDoSetProperty = kSetProperty;
    // Types: library (2) and repository (1) are permission targets.
    HRTM types = rtm_create("Permission Types", 0, 4);
    rtm_col_add(types, RTM_COL_LONG, "ActionId");
    rtm_col_add(types, RTM_COL_LONG, "ContextClassId");
    rtm_col_add(types, RTM_COL_LONG, "TargetClassId");
    rtm_col_add(types, RTM_COL_STRING, "PermissionTypeName");
    // Each row reads action, context class, target class, name. Creating a library is thus a
    // question with context class 1 and target class 2, while editing one has class 2 on both
    // sides.
    for (auto [action, context, target, name] : {std::tuple{kCreate, 1, 2, "Create Library"},
                                                 std::tuple{kSetProperty, 2, 2, "Edit Library"},
                                                 std::tuple{kManage, 1, 1, "Manage Repository"}}) {
      const HRTMROW row = rtm_row_add(types);
      rtm_row_set(types, row, 0, RtmValue::Number(action));
      rtm_row_set(types, row, 1, RtmValue::Number(context));
      rtm_row_set(types, row, 2, RtmValue::Number(target));
      rtm_row_set(types, row, 3, RtmValue::Text(name));
    }
    repo_->PermissionTypes() = types;
    HRTM meta = rtm_create("Action Groupings", 0, 2);
    rtm_col_add(meta, RTM_COL_LONG, "MetaActionId");
    rtm_col_add(meta, RTM_COL_LONG, "ActionId");
    // Action 30 groups actions 9 and 2, so a grant of 30 answers for both; 20 belongs to no group.
    for (auto [m, a] : {std::pair{kEdit, kSetProperty}, std::pair{kEdit, kCreate}}) {
      const HRTMROW row = rtm_row_add(meta);
      rtm_row_set(meta, row, 0, RtmValue::Number(m));
      rtm_row_set(meta, row, 1, RtmValue::Number(a));
    }
    repo_->MetaActions() = meta;
  }
  void TearDown() override {
    // Objects go while the repository is still current. The static pointer is cleared before the
    // repository is dropped, so it never points at a destroyed object.
    for (CQNObject* o : owned_) o->Drop();
    CQNObject::SetCurrentRepository(nullptr);
    repo_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  TestObject* Make(SHORT classId, const char* name, CQNObject* context) {
    auto* o = new TestObject(static_cast<unsigned short>(classId), name, context);
    // Inserting at the front makes TearDown drop the newest object first, so members go before the
    // container they hang in: E, then Lib, then Top.
    owned_.insert(owned_.begin(), o);
    return o;
  }
  TestObject* MakeContainer(SHORT classId, const char* name, CQNObject* context) {
    auto* o = new TestContainer(static_cast<unsigned short>(classId), name, context);
    owned_.insert(owned_.begin(), o);
    return o;
  }
  std::unique_ptr<PermRepository, DropPerm> repo_;
  std::vector<CQNObject*> owned_;
};

TEST_F(PermissionTest, InternalClassesPassAndAMissingContextRefuses) {
  // Class -2 passes through unsigned short as 65534 and must still count as internal: it is
  // granted without a context or a table.
  TestObject* internal = Make(-2, "It", nullptr);
  EXPECT_EQ(internal->HasPermission(kCreate, nullptr), 1);
  TestObject* loose = Make(9, "Loose", nullptr);
  ExpectBoxes(1);
  EXPECT_EQ(loose->HasPermission(kSetProperty, nullptr), 0);
  EXPECT_NE(LastBoxText().find("No permission object for"), std::string::npos);
}

TEST_F(PermissionTest, CreatingAsksTheContainerAndChangesInsideAskTheLibrary) {
  // The repository object stands in the chain as class 1 is not its id
  // here: a container object of class 1 holds the library.
  TestObject* top = MakeContainer(1, "Top", nullptr);
  TestObject* library = MakeContainer(2, "Lib", top);
  TestObject* entity = Make(9, "E", library);
  // The row says action 2 on class 2 is granted. It sits on the container because the library
  // being created is the target, not the holder of the grant.
  top->SetPermissions(Permissions({{kCreate, 2, 1}}));
  EXPECT_EQ(library->HasPermission(kCreate, nullptr), 1);  // asked of the container
  // Neither table helps here: the container has no row for action 9 and the library has no table
  // yet.
  EXPECT_EQ(library->HasPermission(kSetProperty, nullptr), 0);
  library->SetPermissions(Permissions({{kSetProperty, 2, 1}}));
  EXPECT_EQ(entity->HasPermission(kCreate, nullptr), 1);  // "Set Property" of the library
  library->SetPermissions(Permissions({{kSetProperty, 2, 0}, {kSetProperty, 2, 1}}));
  EXPECT_EQ(entity->HasPermission(kManage, nullptr), 0);  // the denying first row hides
  // A meta action grants what it groups and matches itself.
  library->SetPermissions(Permissions({{kEdit, 2, 1}}));
  // The table holds only action 30. The grouping leads from 9 to 30, so the answer is 1; 20 is not
  // grouped and class 3 matches no row, so both give 0.
  EXPECT_EQ(library->GetPermission(2, kSetProperty), 1);
  EXPECT_EQ(library->GetPermission(2, kEdit), 1);
  EXPECT_EQ(library->GetPermission(2, kManage), 0);
  EXPECT_EQ(library->GetPermission(3, kEdit), 0);
}

TEST_F(PermissionTest, GrantsByNameChangeOrAppendOneRowOrAreRefused) {
  TestObject* library = Make(2, "Lib", nullptr);
  // The name is looked up in the permission types, which turn "Edit Library" into action 9 on
  // class 2. The first grant also creates the table.
  library->SetPermission("Edit Library", 1);
  ASSERT_NE(library->GetPermissions(), 0u);
  EXPECT_EQ(rtm_get_nrows(library->GetPermissions()), 1u);
  EXPECT_EQ(library->GetPermission(2, kSetProperty), 1);
  // Revoking rewrites the existing row to 0 instead of adding a second one, which the first-match
  // rule would never reach.
  library->SetPermission("Edit Library", 0);
  EXPECT_EQ(rtm_get_nrows(library->GetPermissions()), 1u);
  EXPECT_EQ(library->GetPermission("Edit Library"), 0);
  library->SetPermission("Create Library", 1);
  EXPECT_EQ(rtm_get_nrows(library->GetPermissions()), 2u);
  ExpectBoxes(1);
  library->SetPermission("Fly", 1);
  EXPECT_NE(LastBoxText().find("Bad permission type 'Fly'"), std::string::npos);
  EXPECT_EQ(rtm_get_nrows(library->GetPermissions()), 2u);
  TestObject* copy = Make(2, "Copy", nullptr);
  library->SetHasProfile(1);
  // The copy takes over the profile flag and the grants but gets a table of its own, so the two
  // objects do not share one handle.
  copy->CopyPermissions(library);
  EXPECT_TRUE(copy->HasProfile());
  EXPECT_EQ(copy->GetPermission("Create Library"), 1);
  EXPECT_NE(copy->GetPermissions(), library->GetPermissions());
  EXPECT_EQ(repo_->IsPermissionContextClass(1), 1);
  EXPECT_EQ(repo_->IsPermissionContextClass(9), 0);
  EXPECT_NE(repo_->FindPermissionType(1, kManage), 0u);
  EXPECT_EQ(repo_->FindPermissionType(2, kManage), 0u);
}

TEST_F(PermissionTest, AFailedPermissionQueryLeavesADenyingTable) {
  // No catalogue and no connection: "Object Has Permissions" fails.
  TestObject* library = Make(2, "Lib", nullptr);
  ExpectBoxes(1);
  // The failure is returned and shown, yet an empty table remains. With no row to match, later
  // questions are refused.
  EXPECT_NE(library->LoadPermissions(), 0);
  ASSERT_NE(library->GetPermissions(), 0u);
  EXPECT_EQ(rtm_get_nrows(library->GetPermissions()), 0u);
  EXPECT_EQ(library->HasPermission(library, kSetProperty, nullptr), 0);
}

}  // namespace
}  // namespace repocore_test
