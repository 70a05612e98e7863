// The objects of the Diagram Object and ABC reports: a decomposition three
// levels deep in hierarchical, breadth-first and alphabetical order, the
// level limit, a start activity, a data store on three diagrams, an
// external found only as an arrow end, numbers with and without the D/E
// prefix, and parent chains that run in a circle.
#include "modelstudio/reports/core/activity_walk/object_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "modelstudio/reports/core/tests/scan_fixture.h"
#include "platform/core/services.h"
#include "procdata/core/globals.h"

namespace pm::test {
namespace {

class ObjectRowsTest : public ScanPageTest {
 protected:
  ObjectRowsTest() {
    g_atyps = 0x01;
    g_dpthlev = 999;
    g_seldgrid = -1;
    g_act_ordering = 2;
    top_ = TopActivity(m_, "Top");
    d0_ = Child(0, top_);
    a1_ = Act("Build"), a2_ = Act("Audit");
    BoxAt(d0_, a1_, 100, 100, 200, 160);
    BoxAt(d0_, a2_, 300, 100, 400, 160);
    d1_ = Child(d0_, a1_);
    a11_ = Act("Cut"), a12_ = Act("Weld");
    BoxAt(d1_, a11_, 100, 100, 200, 160);
    BoxAt(d1_, a12_, 300, 100, 400, 160);
    d11_ = Child(d1_, a11_);
    a111_ = Act("Measure");
    BoxAt(d11_, a111_, 100, 100, 200, 160);
  }
  ~ObjectRowsTest() override {
    free_object_rows(g_object_rows);
    g_object_rows = nullptr;
    g_seldgrid = -1;
    g_atyps = 0x01;
    g_act_ordering = 2;
  }
  // Names with depths of the prepared rows.
  std::vector<std::pair<std::string, int>> Rows() {
    free_object_rows(g_object_rows);
    g_object_rows = nullptr;
    prepare_object_rows();
    std::vector<std::pair<std::string, int>> out;
    for (LONG i = 0; g_object_rows && i < g_object_rows->nrows; ++i)
      if (const sRptRow* r = g_object_rows->rows[i])
        out.emplace_back(row_name(r) ? row_name(r) : "", row_depth(r));
    return out;
  }
  const sRptRow* Find(const std::string& name) {
    for (LONG i = 0; g_object_rows && i < g_object_rows->nrows; ++i)
      if (const sRptRow* r = g_object_rows->rows[i])
        if (row_name(r) && name == row_name(r)) return r;
    return nullptr;
  }
  using Rows_ = std::vector<std::pair<std::string, int>>;
  int top_, d0_, a1_, a2_, d1_, a11_, a12_, d11_, a111_;
};

TEST_F(ObjectRowsTest, HierarchicalPreOrderLevelLimitAndStart) {
  EXPECT_EQ(
      Rows(),
      (Rows_{{"Top", 0}, {"Build", 1}, {"Cut", 2}, {"Measure", 3}, {"Weld", 2}, {"Audit", 1}}));
  g_dpthlev = 2;
  EXPECT_EQ(Rows(), (Rows_{{"Top", 0}, {"Build", 1}, {"Audit", 1}}));
  g_dpthlev = 999;
  g_seldgrid = d1_;  // from Build
  EXPECT_EQ(Rows(), (Rows_{{"Build", 0}, {"Cut", 1}, {"Measure", 2}, {"Weld", 1}}));
  const sRptRow* build = Find("Build");
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(row_diagram(build), d0_);
  EXPECT_EQ(row_object(build), a1_);
  EXPECT_EQ(row_box(build), 0);
  // Breadth first: by depth, then by number.
  g_seldgrid = -1;
  g_act_ordering = 1;
  EXPECT_EQ(
      Rows(),
      (Rows_{{"Top", 0}, {"Build", 1}, {"Audit", 1}, {"Cut", 2}, {"Weld", 2}, {"Measure", 3}}));
  // A start diagram whose activity is on no box of its parent.
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes(
      std::make_shared<pm::platform::ScriptedMessageBox>());
  boxes->Answer(IDOK);
  m_->dgrs[d1_].actid = a111_;
  g_seldgrid = d1_;
  EXPECT_TRUE(Rows().empty());
  ASSERT_EQ(boxes->Calls().size(), 1u);
  EXPECT_EQ(boxes->Calls()[0].text, "Impossible -- Can't find parent dab.");
}

TEST_F(ObjectRowsTest, NumbersInNaturalOrderAndCircularParents) {
  sRptCell nine{0, const_cast<char*>("A1.9")}, ten{0, const_cast<char*>("A1.10")}, none{0, nullptr};
  EXPECT_LT(compare_row_numbers(nine, ten, 0, 0), 0);
  EXPECT_GT(compare_row_numbers(ten, none, 0, 0), 0);
  EXPECT_EQ(compare_row_numbers(none, none, 0, 0), 0);
  EXPECT_EQ(diagram_level_below(m_, d11_, 0), 4);
  EXPECT_EQ(diagram_level_below(m_, d11_, -1), 0);
  m_->dgrs[0].parent = d11_;  // damaged: the chain runs in a circle
  EXPECT_EQ(diagram_level_below(m_, d11_, 99), 0);
}

TEST_F(ObjectRowsTest, DataStoresExternalsAndTheirNumbers) {
  const int dfd = Child(d0_, a2_, kMethDfd);
  const int p = Act("Check");
  BoxAt(dfd, p, 100, 100, 200, 160);
  const int store = Rec(m_, "Aardvark store", 4, 4, -1, 3);
  BoxAt(dfd, store, 100, 300, 200, 330, false);
  const int dfd2 = Child(d1_, a12_, kMethDfd);
  BoxAt(dfd2, Act("Join"), 100, 100, 200, 160);
  BoxAt(dfd2, Rec(m_, nullptr, 4, 4, store), 100, 300, 200, 330, false);
  const int dfd3 = Child(d11_, a111_, kMethDfd);
  BoxAt(dfd3, Act("Read"), 100, 100, 200, 160);
  BoxAt(dfd3, Rec(m_, nullptr, 4, 4, store), 100, 300, 200, 330, false);
  const int loose = Rec(m_, "Loose store", 4, 4, -1, -1);
  BoxAt(dfd3, loose, 300, 300, 400, 330, false);
  // An external only at the end of an arrow.
  const int bank = Rec(m_, "Bank", 5, 4, -1, -1);
  const int link = LinkOf(dfd, Arrow("Payment"));
  m_->dgrs[dfd].page->links[link].labref = bank;
  m_->dgrs[dfd].page->links[link].lkflags = 2;

  g_atyps = 0x08;  // referents only: no data store
  EXPECT_TRUE(Rows().empty());
  g_atyps = 0x01 | 0x02 | 0x04;
  m_->showactnums |= 0x18;  // prefixes on data stores and externals
  Rows();
  int stores = 0;
  for (LONG i = 0; i < g_object_rows->nrows; ++i)
    if (row_object(g_object_rows->rows[i]) == store) ++stores;
  EXPECT_EQ(stores, 1);
  ASSERT_NE(Find("Aardvark store"), nullptr);
  EXPECT_STREQ(row_number(Find("Aardvark store")), "D3");
  EXPECT_STREQ(row_number(Find("Loose store")), "  ");
  ASSERT_NE(Find("Bank"), nullptr);
  EXPECT_STREQ(row_number(Find("Bank")), "E");
  EXPECT_EQ(row_box(Find("Bank")), -1);
  m_->showactnums &= static_cast<BYTE>(~0x18);
  Rows();
  EXPECT_STREQ(row_number(Find("Aardvark store")), "3");
  // Alphabetical: every activity before any data store.
  g_act_ordering = 0;
  const Rows_ rows = Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().first, "Audit");
  EXPECT_EQ(rows[rows.size() - 3].first, "Aardvark store");
  for (int i = 0; i < m_->actslots; ++i) EXPECT_FALSE(m_->acts[i].inuse & 0x80);
}

}  // namespace
}  // namespace pm::test
