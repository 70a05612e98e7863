// The explorer trees reach the model utilities once the program wires them:
// a rename through the activity tree's calls renames that model's activity
// even when another model is current, and the current model stays.
#include <gtest/gtest.h>

#include <cstring>

#include "modelstudio/shell/activity_explorer.h"
#include "modelstudio/shell/core/tests/explorer_fixture.h"
#include "modelstudio/shell/interaction_install.h"
#include "procdata/core/globals.h"

namespace {

class InteractionWiringTest : public pm::test::ExplorerModelTest {};

TEST_F(InteractionWiringTest, TreeRenamesGoToTheModelUtilitiesOnTheirOwnModel) {
  pm::shell::InstallInteraction();
  pm::shell::ModelUtilityActivityExplorer calls;

  sModel* first = NewModel("First");
  const int actid = first->dgrs[0].actid;
  sModel* second = NewModel("Second");
  ASSERT_EQ(gp_cm, second);

  EXPECT_TRUE(calls.setActivityName(first, 0, actid, "Renamed"));
  ASSERT_NE(first->acts[actid].name, nullptr);
  EXPECT_STREQ(first->acts[actid].name, "Renamed");
  EXPECT_EQ(gp_cm, second) << "the current model is put back";
  EXPECT_STRNE(second->acts[second->dgrs[0].actid].name, "Renamed");

  // Box names are not fitted (fitting off): the name comes back as a copy.
  first->acttextinbox = 0;
  char* wrapped = calls.renameBoxWrapped(first, 0, actid, "Other");
  ASSERT_NE(wrapped, nullptr);
  EXPECT_STREQ(wrapped, "Other");
  farzfree(wrapped);
  EXPECT_EQ(gp_cm, second);
}

}  // namespace
