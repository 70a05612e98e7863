/*
 * Drives the damaged-arrow report, the count cleanup and the prior chaining directly on small
 * hand-built diagrams. The report tests pass links straight to rpt_damaged_arrow and compare the
 * whole text gathered in gfp_printbase, which lasts until pr_free. The cleanup and prior tests
 * pass no diagram: the functions work on the workspace in g_cww, so each test opens d1 into it
 * first. cleanup_cnts also reads g_relink, where -1 means that no link is being re-linked, so
 * tests set it before the call.
 */
#include "procdata/core/arrow_repair.h"

#include <string>

#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/text_output.h"
#include "procdata/tests/diagram_fixture.h"

namespace pm::test {
namespace {

const char kHead[] =
    "Damaged arrows were found in this model. It is\r\nrecommended that this report and the named "
    "diagrams\r\nbe printed for reference before deleting them.\r\n";

using ArrowRepairTest = DiagramTest;

// The calls for one diagram follow each other, so its heading appears once, with the arrows listed
// below in call order.
TEST_F(ArrowRepairTest, ReportHasOneHeadingPerDiagramAndUnnamedArrows) {
  BuildTree();
  renum_dgrs(m);
  const int named = Link(m, d1, Icom(m, "Parts"));
  const int unnamed = Link(m, d1, -1);
  // An empty ICOM name, an ICOM of -1 and a link of -1 all have to print as "Unnamed".
  const int other = Link(m, d2, Icom(m, ""));
  EXPECT_EQ(rpt_damaged_arrow(&m->dgrs[d1], named, 0), 0);
  EXPECT_EQ(rpt_damaged_arrow(&m->dgrs[d1], unnamed, 0), 0);
  EXPECT_EQ(rpt_damaged_arrow(&m->dgrs[d2], other, 0), 0);
  EXPECT_EQ(rpt_damaged_arrow(&m->dgrs[d2], -1, 0), 0);
  ASSERT_NE(gfp_printbase, nullptr);
  EXPECT_EQ(std::string(gfp_printbase),
            std::string(kHead) +
                "\r\nDamaged arrow(s) in diagram A0:  \r\n\r\n  Make Widget:\r\n\r\n"
                "  Arrow: Parts\r\n  Arrow: Unnamed\r\n"
                "\r\nDamaged arrow(s) in diagram A3:  \r\n\r\n  Paint:\r\n\r\n"
                "  Arrow: Unnamed\r\n  Arrow: Unnamed\r\n");
  pr_free();
  // A new report starts with its heading again.
  rpt_damaged_arrow(&m->dgrs[d2], other, 0);
  EXPECT_EQ(std::string(gfp_printbase),
            std::string(kHead) +
                "\r\nDamaged arrow(s) in diagram A3:  \r\n\r\n  Paint:\r\n\r\n"
                "  Arrow: Unnamed\r\n");
  pr_free();
  // With the last argument 1 the call answers 1 and writes no text, so the buffer stays null after
  // pr_free.
  EXPECT_EQ(rpt_damaged_arrow(&m->dgrs[d2], other, 1), 1);
  EXPECT_EQ(gfp_printbase, nullptr);
}

TEST_F(ArrowRepairTest, CountsFollowLiveSegmentsAndTheRelinkedLink) {
  BuildTree();
  sPage* p = m->dgrs[d1].page;
  const int used = Link(m, d1, -1);
  const int idle = Link(m, d1, -1);
  const int kept = Link(m, d1, -1);
  RawH(p, 120, 200, 300, used);
  // A segment that is not live must not count; the link stays in use through its horizontal
  // segment alone.
  RawV(p, 250, 150, 300, used).live = 0;
  g_cww = Open(m, d1);
  g_relink = -1;
  cleanup_cnts();
  EXPECT_EQ(p->nlinks, 1);
  EXPECT_FALSE(p->links[idle].inuse);
  EXPECT_EQ(p->nnets, 1);
  // The cleanup before this counted one link, so kept was left out; naming it in g_relink brings
  // both it and its net back into the counts, 2 and 2.
  g_relink = kept;
  cleanup_cnts();
  EXPECT_EQ(p->nlinks, 2);
  EXPECT_EQ(p->nnets, 2);
  // Nothing live: no link but the one being re-linked.
  p->hsegs[0].live = 0;
  cleanup_cnts();
  EXPECT_EQ(p->nlinks, 1);
  g_relink = -1;
  cleanup_cnts();
  EXPECT_EQ(p->nlinks, 0);
  EXPECT_EQ(p->nnets, 0);
}

// A swim lane is a net without links: the counts keep it on a page with
// lanes, and a lane freed before stays free. On a page without lanes the same
// label flag marks a label placed by hand, and a net without links goes.
TEST_F(ArrowRepairTest, CountsKeepTheSwimLanesThatHaveNoLinks) {
  for (const BYTE lanes : {BYTE{2}, BYTE{0}}) {
    SCOPED_TRACE(lanes ? "a page with role lanes" : "a page without lanes");
    BuildTree();
    sPage* p = m->dgrs[d1].page;
    p->lanes_by_udf = lanes;
    const int used = Link(m, d1, -1);
    RawH(p, 120, 200, 300, used);
    const int lane = new_net(&m->dgrs[d1]);
    const int freed = new_net(&m->dgrs[d1]);
    const int plain = new_net(&m->dgrs[d1]);
    p->nets[lane].labflags = kNetLabelSwimLane;
    p->nets[freed].labflags = kNetLabelSwimLane;
    // The slot keeps its lane flag while free, which shows that the flag alone must not bring a
    // net back.
    p->nets[freed].inuse = 0;
    g_cww = Open(m, d1);
    g_relink = -1;
    cleanup_cnts();
    EXPECT_EQ(p->nets[lane].inuse != 0, lanes != 0);
    EXPECT_FALSE(p->nets[freed].inuse);
    EXPECT_FALSE(p->nets[plain].inuse) << "a net without links that is no lane goes";
    // With lanes the two are the net of the used link and the lane; without lanes just the former
    // remains.
    EXPECT_EQ(p->nnets, lanes ? 2 : 1);
    p->lanes_by_udf = 0;
  }
}

TEST_F(ArrowRepairTest, NetsOfALostParentNetAreRegroupedUnderTheFirst) {
  BuildTree();
  sPage* p = m->dgrs[d1].page;
  const int a = Link(m, d1, -1), b = Link(m, d1, -1), gone = Link(m, d1, -1);
  RawH(p, 120, 200, 300, a);
  RawH(p, 130, 200, 300, b);
  const int na = p->links[a].net, nb = p->links[b].net, ng = p->links[gone].net;
  // Both nets hang under a net whose only link has no segments. Once that goes, na, the first,
  // becomes its own parent and nb points to na.
  p->nets[na].pnet = p->nets[nb].pnet = ng;
  g_cww = Open(m, d1);
  g_relink = -1;
  cleanup_cnts();
  EXPECT_FALSE(p->nets[ng].inuse);
  EXPECT_EQ(p->nets[na].pnet, na);
  EXPECT_EQ(p->nets[nb].pnet, na);
}

TEST_F(ArrowRepairTest, CallArrowFromABoxGetsItsBorderBit) {
  BuildTree();
  sPage* p = m->dgrs[d1].page;
  sVseg& v = RawV(p, 150, 150, 400, Link(m, d1, -1));
  v.src_actid = kids[0];
  g_cww = Open(m, d1);
  g_relink = -1;
  cleanup_cnts();
  EXPECT_EQ(v.labd & 0x40, 0x40);
}

TEST_F(ArrowRepairTest, PriorsChainTheBoxesOfAnIdef0MainDiagram) {
  BuildTree();
  sPage* p = m->dgrs[d1].page;
  // A value other than 0, so that the reset checked below can be seen.
  p->dabs[1].bmp = -3;
  g_cww = Open(m, d1);
  fix_priors();
  // num holds the activity of the box before, and -1 marks the first in the chain.
  EXPECT_EQ(m->acts[kids[0]].num, -1);
  EXPECT_EQ(m->acts[kids[1]].num, kids[0]);
  EXPECT_EQ(m->acts[kids[2]].num, kids[1]);
  EXPECT_EQ(p->dabs[1].bmp, 0);
  // A DFD diagram keeps its numbers.
  m->acts[kids[1]].num = 42;
  // If the chain were still built here, 42 would be replaced by kids[0].
  m->dgrs[d1].meth = kMethDfd;
  fix_priors();
  EXPECT_EQ(m->acts[kids[1]].num, 42);
}

}  // namespace
}  // namespace pm::test
