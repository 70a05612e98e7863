// The four UDP keyword filters: evaluation, the filter of the editor
// context, and what OK of the filter dialog writes.
#include "modelstudio/dictionaries/core/udp_filter.h"

#include <gtest/gtest.h>

#include "modelstudio/dictionaries/core/tests/udp_fixture.h"
#include "procdata/core/globals.h"

namespace pm::test {
namespace {

using pm::dictionaries::PassesUdpFilter;

// The default of 32 bits is ample for the small keyword numbers used here. Each index in `on` must
// be below n, as it goes to setBit unchecked.
RWBitVec Bits(std::initializer_list<int> on, std::size_t n = 32) {
  RWBitVec v(n);
  for (int i : on) v.setBit(static_cast<std::size_t>(i));
  return v;
}

TEST(UdpFilterEvaluationTest, EveryAndAnyModes) {
  constexpr int K1 = 1, K2 = 2, K3 = 3;
  const RWBitVec carried = Bits({K1, K2});
  const RWBitVec none = Bits({});
  struct Case {
    const char* name;
    RWBitVec filter;
    bool every, without;
    // A pointer, so that one row can pass null for a definition that has no keyword set.
    const RWBitVec* keywords;
    bool passes;
  };
  // With K1 and K2 carried, every {K1, K3} fails on the missing K3, while any {K3, K2} passes on
  // K2 alone. An empty every-filter demands nothing and passes. An empty any-filter matches
  // nothing, so only a keyword-less definition with the without flag gets through.
  for (const Case& c : {
           Case{"every {K1}", Bits({K1}), true, false, &carried, true},
           Case{"every {K1, K3}", Bits({K1, K3}), true, false, &carried, false},
           Case{"any {K3, K2}", Bits({K3, K2}), false, false, &carried, true},
           Case{"any {K3}", Bits({K3}), false, false, &carried, false},
           Case{"every {} lets all pass", Bits({}), true, false, &carried, true},
           Case{"every {} keyword-less", Bits({}), true, false, &none, true},
           Case{"any {} keyworded", Bits({}), false, true, &carried, false},
           Case{"any {} keyword-less with the flag", Bits({}), false, true, &none, true},
           Case{"any {} keyword-less without the flag", Bits({}), false, false, &none, false},
           Case{"no keyword set counts as empty", Bits({}), false, true, nullptr, true},
           Case{"keyword-less fails any {K1} without the flag", Bits({K1}), false, false, &none,
                false},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PassesUdpFilter(&c.filter, c.every, c.without, c.keywords), c.passes);
  }
}

class UdpFilterTest : public UdpTest {
 protected:
  UdpFilterTest() {
    // Filter 0 holds K1, filter 3 K2; flags: filter 0 every, filter 3 without.
    *m->catsets[0] = Bits({1}, m->catsets[0]->length());
    *m->catsets[3] = Bits({2}, m->catsets[3]->length());
    // Each filter has two bits: every at bit 2f and without at bit 2f+1. Thus 0x01 is every for
    // filter 0, and 0x80 is without for filter 3.
    m->magic = 0x01 | 0x80;
  }
  // The three globals outlive the test, so the values found at its start are put back for the
  // tests that follow.
  ~UdpFilterTest() override {
    g_activid = saved_[0];
    g_icomid = saved_[1];
    g_disporrpt = saved_[2];
  }
  void Context(int activity, int icom, int report) {
    g_activid = activity;
    g_icomid = icom;
    g_disporrpt = report;
  }
  // Member initialisers run before the constructor body and before a test can call Context, so
  // these are the values from outside the test.
  int saved_[3] = {g_activid, g_icomid, g_disporrpt};
};

TEST_F(UdpFilterTest, TheContextChoosesOneOfTheFourFilters) {
  struct Case {
    int activity, icom, report;
    int filter;
    pm::uiresources::StringId caption;
  };
  // The second row has both an activity and an arrow, and the activity wins. A report moves the
  // choice up by two: 0 becomes 2 and 1 becomes 3.
  for (const Case& c : {Case{0, -1, 0, 0, pm::uiresources::kStrDiagramObjectUDPFilter},
                        Case{3, 5, 0, 0, pm::uiresources::kStrDiagramObjectUDPFilter},
                        Case{-1, 2, 0, 1, pm::uiresources::kStrArrowUDPFilter},
                        Case{0, -1, 1, 2, pm::uiresources::kStrDiagramObjectReportUDP},
                        Case{-1, 0, 1, 3, pm::uiresources::kStrArrowReportUDPFilter}}) {
    SCOPED_TRACE(c.filter);
    Context(c.activity, c.icom, c.report);
    EXPECT_EQ(pm::dictionaries::CurrentUdpFilter(), c.filter);
    EXPECT_EQ(pm::dictionaries::UdpFilterCaption(c.filter), c.caption);
    load_udp_filter();
    // Pointers are compared here: loading refers to the set inside the model and makes no copy, so
    // the loaded filter depends on that model staying alive.
    EXPECT_EQ(pm::dictionaries::LoadedUdpFilterSet(), m->catsets[c.filter])
        << "the model's own set";
    EXPECT_EQ(pm::dictionaries::LoadedEveryFlag(), c.filter == 0);
    EXPECT_EQ(pm::dictionaries::LoadedWithoutKeywordsFlag(), c.filter == 3);
  }
}

TEST_F(UdpFilterTest, LoadedFilterDecidesForADefinition) {
  const int k1 = Def("K1 only", XVUdpDataType::kText);
  // Def passes no keywords, so the definition starts with an empty set and carries just this bit.
  m->udfs[k1].catbits->setBit(1);
  const int bare = Def("No keyword", XVUdpDataType::kText);
  Context(0, -1, 0);  // every {K1}
  load_udp_filter();
  EXPECT_TRUE(udf_passes_filter(m, k1));
  EXPECT_FALSE(udf_passes_filter(m, bare));
  // K1 does not meet {K2}, so k1 fails. The bare definition passes through the without flag alone.
  Context(-1, 0, 1);  // any {K2}, with UDPs without keywords
  load_udp_filter();
  EXPECT_FALSE(udf_passes_filter(m, k1));
  EXPECT_TRUE(udf_passes_filter(m, bare));
  // Index 99 is past the two definitions and must give false, not a read beyond the table.
  EXPECT_FALSE(udf_passes_filter(m, 99));
}

TEST_F(UdpFilterTest, LoadingWithoutAContextDropsTheOldSet) {
  const int bare = Def("No keyword", XVUdpDataType::kText);
  Context(-1, 0, 1);
  load_udp_filter();
  // Proves that filter 3 is really loaded, so that the next load has something to drop.
  ASSERT_TRUE(udf_passes_filter(m, bare));
  Context(-1, -1, 0);
  load_udp_filter();
  EXPECT_EQ(pm::dictionaries::LoadedUdpFilterSet(), nullptr);
  // The model that held the set goes; the loaded filter names nothing of it.
  while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
  gp_cm = nullptr;
  m = NewModel();
  const int other = Def("Other", XVUdpDataType::kText);
  // This definition has no keyword, so a without flag left over from filter 3 would let it pass.
  // The flags must go along with the set.
  EXPECT_FALSE(udf_passes_filter(m, other)) << "an empty any-filter lets nothing pass";
}

TEST_F(UdpFilterTest, StoringChangesOnlyItsFilterAndDropsDeletedKeywords) {
  const int kept = AddUDPCategory(m, "Kept");
  const int gone = AddUDPCategory(m, "Gone");
  // A slot without a name counts as free, though its bit may still be set in the edited filter
  // below.
  m->udpcat_names[gone] = static_cast<char*>(farzfree(m->udpcat_names[gone]));
  m->mflags &= ~kModelChanged;
  const BYTE before = m->magic;
  // A copy of the bits, not the pointer, so that a change made in place would show.
  const RWBitVec otherSet = *m->catsets[1];
  RWBitVec edited(static_cast<std::size_t>(m->udpcatslots));
  edited.setBit(static_cast<std::size_t>(kept));
  edited.setBit(static_cast<std::size_t>(gone));
  pm::dictionaries::StoreUdpFilter(m, pm::dictionaries::kUdpFilterArrowReport, edited, true, false);
  EXPECT_EQ(m->magic & 0x3F, before & 0x3F) << "bits 0-5 untouched";
  // The top two bits go from 10 (0x81) to 01, so both flags of filter 3 are seen to change.
  EXPECT_EQ(m->magic >> 6, 1) << "every on, without-keywords off";
  EXPECT_TRUE(m->catsets[3]->testBit(static_cast<std::size_t>(kept)));
  EXPECT_FALSE(m->catsets[3]->testBit(static_cast<std::size_t>(gone)));
  EXPECT_EQ(*m->catsets[1], otherSet);
  EXPECT_TRUE(Changed());
}

}  // namespace
}  // namespace pm::test
