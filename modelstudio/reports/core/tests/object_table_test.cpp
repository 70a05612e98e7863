// The object report table: the arrows of a side joined in one cell, one
// row per arrow with the object's values repeated, inputs beside outputs
// with Merge, indented numbers, amounts by layout, data store copies, and
// the scan marks of the arrow lists cleared around every list.
#include "modelstudio/reports/core/activity_walk/object_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "modelstudio/reports/core/activity_walk/object_rows.h"
#include "modelstudio/reports/core/report_engine.h"
#include "modelstudio/reports/core/tests/scan_fixture.h"
#include "procdata/core/globals.h"
#include "procdata/core/intl.h"
#include "procdata/core/text_output.h"
#include "procdata/ui/report_print.h"

namespace pm::test {
namespace {

class ObjectTableTest : public ScanPageTest {
 protected:
  ObjectTableTest() {
    g_atyps = 0x01;
    g_dpthlev = 999;
    g_seldgrid = -1;
    g_act_ordering = 2;
    g_bFileCR = 0;
    o_ = rptopt_new(0);
    g_rptopts = o_;
    top_ = TopActivity(m_, "Top");
    d0_ = Child(0, top_);
    build_ = Act("Build"), audit_ = Act("Audit");
    BoxAt(d0_, build_, 100, 100, 200, 160);
    BoxAt(d0_, audit_, 300, 100, 400, 160);
    H(d0_, LinkOf(d0_, Arrow("A")), 110, 20, 100, kConnOpen, 3, -1, build_, 0x20);
    H(d0_, LinkOf(d0_, Arrow("B")), 130, 20, 100, kConnOpen, 3, -1, build_, 0x20);
    H(d0_, LinkOf(d0_, Arrow("Out")), 150, 200, 300, 5, 3, build_, audit_);
  }
  ~ObjectTableTest() override {
    free_object_rows(g_object_rows);
    g_object_rows = nullptr;
    g_rptopts = nullptr;
    rptopt_free(o_);
  }
  void Choose(std::initializer_list<std::pair<int, int>> choices) {
    for (auto [id, group] : choices) rptopt_set_choice(o_, id, 1, group, 0);
  }
  // The table as tab-delimited text.
  std::string Text() {
    free_object_rows(g_object_rows);
    g_object_rows = nullptr;
    prepare_object_rows();
    rptopt_set_format(o_, kRptTab);
    sRptTable* t = build_object_report_table(m_);
    if (!t) return "(none)";
    int* list = nullptr;
    rptopt_column_list(o_, &list, nullptr);
    EXPECT_EQ(pr_init(), 0);
    const int kept = g_keepcolhdrs;
    g_keepcolhdrs = 0;
    rpt_output_delimited(t, list, nullptr, nullptr, 1, kRptModeTab, nullptr, 0);
    g_keepcolhdrs = kept;
    std::string text(gfp_printbase, g_pridx);
    pr_free();
    farzfree(list);
    rpt_free_table(t);
    return text;
  }
  sRptOpts* o_;
  int top_, d0_, build_, audit_;
};

TEST_F(ObjectTableTest, RepeatingGroupJoinsTheArrowsOfASide) {
  Choose({{616, 0}, {682, 1}});
  rptopt_set_multivalue(o_, kRptRepeatingGroup);
  rptopt_set_strip(o_, 1);
  EXPECT_EQ(Text(), "Top\t\r\nBuild\tA + B\r\nAudit\tOut\r\n");
  rptopt_set_strip(o_, 0);
  EXPECT_NE(Text().find("Build\tA\r\nB"), std::string::npos);
  // The once-marks of the lists do not stay in the model.
  for (int i = 0; i < m_->icomslots; ++i) EXPECT_FALSE(m_->icoms[i].inuse & 0x80);
  for (int i = 0; i < m_->actslots; ++i) EXPECT_FALSE(m_->acts[i].inuse & 0x80);
}

TEST_F(ObjectTableTest, FilledRepeatsTheObjectAndHeaderMergesSides) {
  Choose({{616, 0}, {682, 1}});
  rptopt_set_multivalue(o_, kRptFilled);
  // Top has no input and still gets its row.
  EXPECT_EQ(Text(), "Top\t\r\nBuild\tA\r\nBuild\tB\r\nAudit\tOut\r\n");
  rptopt_set_choice(o_, 683, 1, 2, 0);
  rptopt_set_multivalue(o_, kRptHeader);
  rptopt_set_merge(o_, 1);
  // The first input beside the first output, the name in the first row only.
  EXPECT_EQ(Text(), "Top\t\t\r\nBuild\tA\tOut\r\n\tB\t\r\nAudit\tOut\t\r\n");
}

TEST_F(ObjectTableTest, NumbersAmountsAndUnnamedArrows) {
  Choose({{681, 0}, {616, 0}});
  rptopt_set_multivalue(o_, kRptFilled);
  std::string text = Text();
  EXPECT_NE(text.find("\r\n  "), std::string::npos) << text;  // depth 1: two blanks
  g_act_ordering = 0;
  text = Text();
  EXPECT_EQ(text.find("\r\n  "), std::string::npos) << text;
  g_act_ordering = 2;

  prepare_object_rows();
  const sRptRow* row = g_object_rows->rows[0];
  rptopt_set_format(o_, kRptFixedColumn);
  char* fixed = object_value_text(m_, row, 797, -1);
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(std::strlen(fixed), 16u);
  char* zero = double_to_str(static_cast<BYTE>(m_->costdps & 0x0F), 0, 0.0);
  rptopt_set_format(o_, kRptLabeled);
  char* labeled = object_value_text(m_, row, 797, -1);
  EXPECT_STREQ(labeled, zero);
  EXPECT_NE(std::string(fixed).find(zero), std::string::npos);
  farzfree(fixed);
  farzfree(labeled);
  farzfree(zero);

  // An arrow without name is listed by its number.
  const int input = m_->dgrs[d0_].page->nets[m_->dgrs[d0_].page->links[0].net].icom;
  farzfree(m_->icoms[input].name);
  m_->icoms[input].name = nullptr;
  rptopt_free(o_);
  o_ = g_rptopts = rptopt_new(0);
  Choose({{682, 1}});
  rptopt_set_multivalue(o_, kRptRepeatingGroup);
  rptopt_set_strip(o_, 1);
  EXPECT_NE(Text().find("Unnamed Arrow / " + std::to_string(input)), std::string::npos);
}

}  // namespace
}  // namespace pm::test
