// Report options: choices in tick order with and without grouping, the
// positional column list, the special characters of every format and the
// merge row cursor.
#include "modelstudio/reports/core/report_options.h"

#include <gtest/gtest.h>

#include "modelstudio/shell/core/tests/model_fixture.h"
#include "procdata/core/text_output.h"

namespace {

class ReportOptionsTest : public pm::test::ShellModelTest {};

TEST_F(ReportOptionsTest, ChoicesKeepTickOrderOrGoAfterTheirGroup) {
  // Made without grouping, so the group numbers given below do not affect the order.
  sRptOpts* plain = rptopt_new(0);
  rptopt_set_choice(plain, 616, 1, 1, 0);
  rptopt_set_choice(plain, 600, 1, 2, 0);
  rptopt_set_choice(plain, 681, 1, 1, 0);
  rptopt_set_choice(plain, 616, 1, 5, 9);  // already there: unchanged
  ASSERT_EQ(plain->nchoices, 3);
  EXPECT_EQ(plain->choices[0].id, 616);
  EXPECT_EQ(plain->choices[0].group, 1);
  EXPECT_EQ(plain->choices[2].id, 681);
  // A zero third argument takes the choice out and the later ones move up: 681 goes from position
  // 2 to 1.
  rptopt_set_choice(plain, 600, 0, 0, 0);
  ASSERT_EQ(plain->nchoices, 2);
  EXPECT_EQ(plain->choices[1].id, 681);
  rptopt_free(plain);

  sRptOpts* grouped = rptopt_new(1);
  rptopt_set_choice(grouped, 1, 1, 1, 0);
  rptopt_set_choice(grouped, 2, 1, 2, 0);
  // Group 1 already has choice 1, so 3 goes right behind it and pushes 2 back: 1, 3, 2. Choice 4,
  // with group -1, then lands at the end.
  rptopt_set_choice(grouped, 3, 1, 1, 0);
  rptopt_set_choice(grouped, 4, 1, -1, 0);
  ASSERT_EQ(grouped->nchoices, 4);
  EXPECT_EQ(grouped->choices[0].id, 1);
  EXPECT_EQ(grouped->choices[1].id, 3);
  EXPECT_EQ(grouped->choices[2].id, 2);
  EXPECT_EQ(grouped->choices[3].id, 4);
  int* list = nullptr;
  // The list holds positions in the choices array, not ids. It ends after three entries although
  // there are four choices, so the one in group -1 gets no column. The caller frees the list.
  ASSERT_TRUE(rptopt_column_list(grouped, &list, nullptr));
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ(list[2], 2);
  EXPECT_EQ(list[3], -1);
  farzfree(list);
  sRptTable* t = rpt_begin_table(grouped);
  ASSERT_NE(t, nullptr);
  // Groups 1 and 2 count; -1 does not.
  EXPECT_EQ(grouped->ngroups, 2);
  rpt_free_table(t);
  rptopt_free(grouped);
}

TEST_F(ReportOptionsTest, SpecialCharactersOfEveryFormat) {
  struct Case {
    int format;
    const char* strip;
    const char* fileCr;
    const char* plain;
  };
  const Case cases[] = {{0, ",\n\r", ",\r", ","},   {1, "\t\n\r", "\t\r", "\t"},
                        {3, "\n\t\r", "\r", "\r"},  {6, "\n\t\r", "\r", "\r"},
                        {2, "\n\r", "\r", nullptr}, {7, "\n\r", "\r", nullptr}};
  sRptOpts* o = rptopt_new(0);
  // Each format is read in three states: strip on, strip off with g_bFileCR set, and both off. The
  // flag is global, so every round sets it back to 0.
  for (const Case& c : cases) {
    rptopt_set_format(o, c.format);
    rptopt_set_strip(o, 1);
    g_bFileCR = 0;
    EXPECT_STREQ(rptopt_special_chars(o), c.strip) << c.format;
    rptopt_set_strip(o, 0);
    g_bFileCR = 1;
    EXPECT_STREQ(rptopt_special_chars(o), c.fileCr) << c.format;
    g_bFileCR = 0;
    // With both off, formats 2 and 7 have no special characters at all, which is reported as a
    // null pointer and not as an empty string.
    if (c.plain) {
      EXPECT_STREQ(rptopt_special_chars(o), c.plain) << c.format;
    } else {
      EXPECT_EQ(rptopt_special_chars(o), nullptr) << c.format;
    }
  }
  rptopt_set_strip(o, 1);
  EXPECT_STREQ(rptopt_value_joiner(o), " + ");
  // The loop leaves the last format, 7, in place, and the caption names that one. The string
  // belongs to the caller.
  char* caption = rptopt_format_caption(o);
  EXPECT_STREQ(caption, "Report Format: Labeled");
  farzfree(caption);
  rptopt_free(o);
}

TEST_F(ReportOptionsTest, MergeCursorFillsTheRowsTheFirstPropertyOpened) {
  sRptOpts* o = rptopt_new(0);
  rptopt_set_choice(o, 1, 1, 1, 0);
  sRptTable* t = rpt_begin_table(o);
  rpt_add_column(t, kRptNumber, nullptr, 4, nullptr, ' ', 3);
  // The group calls take no table: the cursor is shared state outside it, so a group must be
  // opened before rows are asked for.
  rpt_new_group();
  sRptRow* a = rpt_next_row(t, o);
  sRptRow* b = rpt_next_row(t, o);
  rpt_rewind_group();
  EXPECT_EQ(rpt_next_row(t, o), a);
  EXPECT_EQ(rpt_next_row(t, o), b);
  // The group's two rows are used up, so this call adds a third.
  sRptRow* c = rpt_next_row(t, o);
  EXPECT_NE(c, b);
  EXPECT_EQ(t->nrows, 3);
  // Without merging, a rewind has no effect on the next call: it adds a fourth row instead of
  // returning the first.
  rptopt_set_merge(o, 0);
  rpt_rewind_group();
  EXPECT_NE(rpt_next_row(t, o), a);
  EXPECT_EQ(t->nrows, 4);
  rpt_free_table(t);
  rptopt_free(o);
}

}  // namespace
