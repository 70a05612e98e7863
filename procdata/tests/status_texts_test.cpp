#include "procdata/core/status_texts.h"

#include "base/basicutil/status_strings.h"
#include "procdata/core/objects.h"
#include "procdata/tests/lifecycle_fixture.h"

namespace {

// Private status texts are freed through the registered status strings, as
// in the programs that register theirs at start-up.
class StatusTextsTest : public pm::test::LifecycleTest {
 protected:
  StatusTextsTest() { set_global_status_strings(&strings_); }
  ~StatusTextsTest() override {
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    gp_cm = nullptr;
    set_global_status_strings(nullptr);
  }
  XVStatusString strings_;
};

TEST_F(StatusTextsTest, ObjectsWithoutAStatusShowTheModelsAndDecompositionsTheirParents) {
  sModel* m = NewModel();
  m->status = pm::procdata::DupText("WORKING");
  const int a = new_activ(m);
  const int b = new_activ(m);
  const int arrow = new_icom(m);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ASSERT_GE(arrow, 0);
  m->acts[a].status = pm::procdata::DupText("DRAFT");
  const int da = NewDecomposition(m, a, 0);
  const int db = NewDecomposition(m, b, 0);
  ASSERT_GE(da, 0);
  ASSERT_GE(db, 0);

  EXPECT_STREQ(get_act_status_str(m, a), "DRAFT");
  EXPECT_STREQ(get_act_status_str(m, b), "WORKING");
  EXPECT_STREQ(get_icom_status_str(m, arrow), "WORKING");
  EXPECT_STREQ(get_diagr_status_str(m, &m->dgrs[da]), "DRAFT");  // from its parent activity
  EXPECT_STREQ(get_diagr_status_str(m, &m->dgrs[db]), "WORKING");
  EXPECT_STREQ(get_diagr_status_str(m, &m->dgrs[0]), "WORKING");  // the context diagram
  m->dgrs[da].status = pm::procdata::DupText("PUBLICATION");
  EXPECT_STREQ(get_diagr_status_str(m, &m->dgrs[da]), "PUBLICATION");

  // Indexes that name no object fall back to the model instead of reading past a table.
  EXPECT_STREQ(get_act_status_str(m, -1), "WORKING");
  EXPECT_STREQ(get_act_status_str(m, m->actslots), "WORKING");
  EXPECT_STREQ(get_icom_status_str(m, m->icomslots + 5), "WORKING");
  EXPECT_EQ(get_act_status_str(nullptr, 0), nullptr);
}

}  // namespace
