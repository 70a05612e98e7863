// The parameter prompt's choices: repository class names for "%Class", and
// the selected cells of the open results otherwise, latest first.
#include "reports/reportnav/report/core/selected_cells.h"
#include "reports/reportnav/report/core/tests/report_fixture.h"
#include "reports/reportnav/shell/core/flat_repository.h"

namespace report_test {
namespace {

HRTM ClassTable(LONG_PTR session) {
  // Session 0 yields no class table, which is how the test reaches the selected cells through
  // "%Class".
  if (session == 0) return 0;
  HRTM t = rtm_create("Classes", 2, 1);
  rtm_col_add(t, RTM_COL_STRING, "ClassName");
  for (const char* name : {"Process", "Activity"}) {
    HRTMROW r = rtm_row_add(t);
    rtm_row_set(t, r, 0, RtmValue::Text(name));
  }
  return t;
}

class SelectedCellsTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    saved_ = pm::reportnav::Repository();
    // Only classList is replaced, in a copy; the other calls stay as they were, and TearDown puts
    // the saved set back.
    pm::reportnav::FlatRepositoryCalls calls = saved_;
    calls.classList = &ClassTable;
    pm::reportnav::SetFlatRepositoryCalls(calls);
  }
  void TearDown() override {
    // The selected cells are kept outside the fixture and refer to its reports, so they are
    // dropped before the base class tears down.
    ForgetSelectedCells(nullptr);
    pm::reportnav::SetFlatRepositoryCalls(saved_);
    ReportTest::TearDown();
  }
  pm::reportnav::FlatRepositoryCalls saved_;
};

TEST_F(SelectedCellsTest, ClassParameterListsClassesWithoutSessionTheSelectedCells) {
  HRTM t = MakeTable("Items", {{RTM_COL_STRING, "Name"}, {RTM_COL_STRING, "Note"}});
  AddTextRow(t, {"alpha", "short"});
  AddTextRow(t, {"beta", "a note that is longer than twenty-four"});
  CReport* r = MakeReport(t);

  const std::vector<ParameterChoice> classes = ParameterChoices("%Class", 7);
  ASSERT_EQ(classes.size(), 2u);
  EXPECT_EQ(classes[0].text, "Process");
  EXPECT_EQ(classes[1].text, "Activity");
  EXPECT_EQ(classes[0].cell, nullptr);

  const SelectedCell* first = AddSelectedCell(r, 0, 0);
  const SelectedCell* second = AddSelectedCell(r, 1, 1);
  // "Owner" is no class parameter and "%Class" has no session here, so both offer the selected
  // cells.
  for (const char* parameter : {"%Class", "Owner"}) {
    const std::vector<ParameterChoice> cells = ParameterChoices(parameter, 0);
    ASSERT_EQ(cells.size(), 2u) << parameter;
    EXPECT_EQ(cells[0].cell, second);
    // A choice reads heading, colon, two blanks and text. This long text is cut at the end of a
    // word, after 21 characters, and gets three dots; ReadSelectedCellText still returns it whole.
    EXPECT_EQ(cells[0].text, "Note:  a note that is longer...");
    EXPECT_EQ(cells[1].cell, first);
    EXPECT_EQ(cells[1].text, "Name:  alpha");
  }
  std::string text;
  ASSERT_TRUE(ReadSelectedCellText(*second, text));
  EXPECT_EQ(text, "a note that is longer than twenty-four");
  // A cell whose row is gone cannot be read again.
  const SelectedCell* gone = AddSelectedCell(r, 9, 0);
  // The table has rows 0 and 1 only, so row 9 can be selected but not read.
  EXPECT_FALSE(ReadSelectedCellText(*gone, text));
}

}  // namespace
}  // namespace report_test
