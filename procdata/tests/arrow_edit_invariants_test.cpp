// Random small pages through healing, link deletion and the chain repair:
// whatever the segments look like, every edit ends, leaves the segment
// tables in order and touches no memory it should not.
#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "procdata/core/arrow_repair.h"
#include "procdata/core/segrecords.h"
#include "procdata/core/text_output.h"
#include "procdata/geometry/heal.h"
#include "procdata/geometry/linkdel.h"
#include "procdata/tests/arrow_fixture.h"

namespace pm::test {
namespace {

class EditInvariantTest : public ArrowTest,
                          public ::testing::WithParamInterface<std::tuple<unsigned, bool>> {
 protected:
  // Up to 12 segments on a 4 x 4 lattice of points 50 apart, in a few links
  // of one net or of two nets of one arrow, with bends, nodes and open ends.
  void RandomPage(std::mt19937& rng, bool one_net) {
    const int a = new_net(Dgr()), b = new_net(Dgr());
    Page()->nets[b].pnet = a;
    int links[4];
    for (int& l : links) l = new_link(Dgr(), one_net || rng() % 2 ? a : b);
    const int codes[] = {kConnBend, kConnNode, kConnOpen, kConnOpen, kConnNode};
    auto coord = [&] { return 100 + 50 * static_cast<int>(rng() % 4); };
    auto code = [&] { return codes[rng() % 5]; };
    const int n = 1 + static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) {
      const int l = links[rng() % 4];
      const int fixed = coord(), from = coord(), to = rng() % 6 ? coord() : from;
      if (rng() % 2)
        H(0, fixed, from, to, l, code(), code());
      else
        V(0, fixed, from, to, l, code(), code());
    }
  }
  static pm::procdata::SegmentCheck Loose() {
    pm::procdata::SegmentCheck c;
    c.links = false;  // a random page may name links that no segment keeps in use
    return c;
  }
};

TEST_P(EditInvariantTest, HealDeleteAndRepairKeepTheTablesInOrder) {
  const auto [seed, one_net] = GetParam();
  std::mt19937 rng(seed);
  g_relink = -1;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    RandomPage(rng, one_net);
    heal_segs(nullptr);
    ASSERT_EQ(Check(0, Loose()), "");
    ASSERT_EQ(g_more, 0);
    if (one_net) {
      // Within one net healing reaches a normal form: a second run changes
      // nothing. (Across nets the last rule may re-net a piece without a new
      // pass, which the next edit's healing then finishes.)
      const std::vector<sHseg> hs(Page()->hsegs, Page()->hsegs + Page()->nhsegs);
      const std::vector<sVseg> vs(Page()->vsegs, Page()->vsegs + Page()->nvsegs);
      heal_segs(nullptr);
      ASSERT_EQ(Page()->nhsegs, static_cast<int>(hs.size()));
      ASSERT_EQ(Page()->nvsegs, static_cast<int>(vs.size()));
      for (std::size_t i = 0; i < hs.size(); ++i)
        ASSERT_EQ(std::memcmp(&hs[i], &Page()->hsegs[i], sizeof(sHseg)), 0) << "hseg " << i;
      for (std::size_t i = 0; i < vs.size(); ++i)
        ASSERT_EQ(std::memcmp(&vs[i], &Page()->vsegs[i], sizeof(sVseg)), 0) << "vseg " << i;
    }
    if (Page()->nhsegs > 0) {
      del_link(g_cww, Page()->hsegs[rng() % Page()->nhsegs].lnk, static_cast<int>(rng() % 3));
      ASSERT_EQ(Check(0, Loose()), "");
    }
    fix_dangling_links(Dgr(), static_cast<int>(rng() % 2));
    pr_free();
    ASSERT_EQ(Check(0, Loose()), "");
    heal_segs(nullptr);
    ASSERT_EQ(Check(0, Loose()), "");
    while (Page()->nhsegs > 0) del_hseg(Dgr(), Page()->nhsegs - 1);
    while (Page()->nvsegs > 0) del_vseg(Dgr(), Page()->nvsegs - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditInvariantTest,
                         ::testing::Combine(::testing::Range(1u, 41u), ::testing::Bool()));

}  // namespace
}  // namespace pm::test
