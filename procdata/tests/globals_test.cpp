/*
 * Checks the library's global state and the small record conventions that other code builds on.
 * One list of expected values serves as both start and end condition of the reset test. The
 * remaining tests pin down which marker makes a slot used or free, and which members of a record
 * share storage and which don't.
 */
#include "procdata/core/globals.h"

#include <gtest/gtest.h>

#include <cstring>

#include "procdata/core/heap.h"
#include "procdata/geometry/startup.h"
#include "procdata/tests/procdata_fixture.h"
#include "uiresources/help_ids.h"

namespace {

using GlobalStateTest = pm::test::ProcdataTest;

// Run before and after the reset: the first run shows that the test starts from the load values,
// the second that ResetProcData brings them back. A global added here is covered on both sides.
void ExpectLoadValues() {
  EXPECT_EQ(g_helpid, pm::uiresources::kHelpNone);
  EXPECT_EQ(g_metawiz, 64);
  EXPECT_EQ(g_datarev, 77);
  EXPECT_EQ(g_modno, 1);
  EXPECT_EQ(gp_modelhead, nullptr);
  EXPECT_EQ(gp_cm, nullptr);
  EXPECT_EQ(g_cww, nullptr);
  EXPECT_EQ(g_newdiagboxes, 4);
  EXPECT_EQ(gs_newdiagname, nullptr);
  EXPECT_EQ(g_skoffy, 88);
  EXPECT_EQ(g_skwdt, 1040);
  EXPECT_EQ(g_skhgt, 790);
  EXPECT_EQ(g_aawdt, 1040);
  EXPECT_EQ(g_aahgt, 638);
  EXPECT_EQ(g_idefkit, 1);
  EXPECT_EQ(g_bx[0], 92);
  EXPECT_EQ(g_bx[8], 1040);
  EXPECT_EQ(g_xborder, 1015);
  EXPECT_EQ(g_yborder, 615);
  EXPECT_EQ(g_hscrollmin, -1100);
  EXPECT_EQ(g_vscrollmax, 850);
  EXPECT_EQ(g_sclk, 100);
  EXPECT_EQ(g_selidx, -1);
  EXPECT_EQ(g_cutpaste, -1);
  EXPECT_EQ(g_borderlink, -1);
  EXPECT_EQ(s_sinkbox, -1);
  EXPECT_EQ(g_lklabel, -1);
  EXPECT_EQ(g_newsinkact, -1);
  EXPECT_EQ(g_dtypecnt, 18);
  EXPECT_EQ(g_prjobmode, 1);
  EXPECT_EQ(g_pry, -90);
  EXPECT_EQ(g_pnorwdt, 2);
  EXPECT_EQ(g_dpthlev, 99);
  EXPECT_EQ(g_seldgrid, -1);
  EXPECT_EQ(g_keepcolhdrs, 1);
  EXPECT_EQ(g_queuemod, 10);
  EXPECT_EQ(g_holdpnet, -1);
  EXPECT_EQ(g_lcscope, 1);
  EXPECT_EQ(g_fa10, nullptr);
  EXPECT_EQ(gs_OrgBoxDelimiter, nullptr);
  EXPECT_EQ(CArdelAppSettings::m_pxInstance, nullptr);
}

TEST_F(GlobalStateTest, ResetPutsEveryAreaBackToItsLoadValue) {
  ExpectLoadValues();
  ASSERT_EQ(NGInit1(), 1);
  ASSERT_NE(InitAppSettings(), 0);
  ASSERT_EQ(NGInit2(), 1);
  g_datarev = 3;
  g_modno = 9;
  g_selidx = 4;
  g_bx[0] = 0;
  g_borderlink = 2;
  g_skoffy = 0;
  gs_newdiagname = static_cast<char*>(farzmalloc(8));
  // The model lives on the stack, so the reset may drop the two pointers to it but must not free
  // it; gs_newdiagname above comes from the heap.
  sModel m = {};
  gp_modelhead = gp_cm = &m;
  pm::procdata::ResetProcData();
  ExpectLoadValues();
}

// Goes through every value of the byte: 0x20 alone is free and 0x21 is in use, since only the low
// five bits count.
TEST(DiagramSlotTest, OnlyTheStoredFlagBitsMarkASlotInUse) {
  for (int bits = 0; bits < 256; ++bits) {
    sDiagr d = {};
    d.inuse = static_cast<BYTE>(bits);
    EXPECT_EQ(DiagSlotInUse(d), (bits & 0x1F) != 0) << bits;
  }
}

TEST(SlotMarkerTest, FirstFreeSlotFollowsEachTablesMarker) {
  sAssoc assocs[3] = {{0, 1, 1, 0}, {-1, 0, 0, 0}, {2, 0, 0, 0}};
  EXPECT_EQ(FirstFreeSlot(assocs, 3), 1);  // icom -1 marks the free slot, not 0
  EXPECT_EQ(CountSlotsInUse(assocs, 3), 2);
  sEnt ents[2] = {};
  ents[0].eflags = kEntityInUse;
  ents[1].eflags = 0x0F;  // other bits only: free
  EXPECT_EQ(FirstFreeSlot(ents, 2), 1);
  sDiagr dgrs[2] = {};
  dgrs[0].inuse = kDiagInUse;
  // Nonzero, yet free: these two flags lie outside the low five bits that DiagSlotInUse tests.
  dgrs[1].inuse = kDiagChanged | kDiagVisited;
  EXPECT_EQ(FirstFreeSlot(dgrs, 2), 1);
  char text[] = "t";
  sTxt notes[2] = {};
  notes[0].text = kNotePurpose;  // a sentinel text is a used slot
  notes[1].text = text;
  // -1 reports a full table, so a caller must test for it before using the answer as an index.
  EXPECT_EQ(FirstFreeSlot(notes, 2), -1);
  sActiv acts[2] = {};
  acts[0].inuse = kActInuseOverrideCosts;
  EXPECT_EQ(FirstFreeSlot(acts, 2), 1);
  // Without a table there is no slot to find, whatever the count says; the type is spelled out
  // because it can't be deduced from nullptr.
  EXPECT_EQ(FirstFreeSlot<sIcom>(nullptr, 4), -1);
}

TEST(RecordLayoutTest, NumberAndPointerMeaningsHaveMembersOfTheirOwn) {
  // A lane net keeps its UDP instance beside the ICOM index; neither
  // overwrites the other.
  sIudf udi = {};
  sNet net = {};
  net.icom = 7;
  net.lane_udi = &udi;
  EXPECT_EQ(net.icom, 7);
  EXPECT_EQ(net.lane_udi, &udi);
  // A list selection keeps its index and count beside the array pointer.
  WORD values[2] = {1, 3};
  uUdf v = {};
  v.sel.many = values;
  v.sel.one = 1;
  v.sel.count = 2;
  EXPECT_EQ(v.sel.many, values);
  EXPECT_EQ(v.sel.count, 2);
  // Note text sentinels are told apart from real texts.
  char text[] = "note";
  EXPECT_TRUE(NoteShowsModelText(kNoteViewpoint));
  EXPECT_TRUE(NoteShowsModelText(kNotePurpose));
  EXPECT_FALSE(NoteShowsModelText(text));
  EXPECT_FALSE(NoteShowsModelText(nullptr));
  // A date value fills the first four bytes of a UDP value as the file keeps it.
  uUdf d = {};
  d.date = {2000, 1, 16};
  // The year sits low byte first: 2000 is 0x07D0, so raw[0] is 0xD0 and raw[1] is 0x07, which
  // gives 208 + 7 * 256.
  EXPECT_EQ(d.raw[0] | (d.raw[1] << 8), 2000);
  EXPECT_EQ(d.raw[2], 1);
  EXPECT_EQ(d.raw[3], 16);
}

}  // namespace
