/*
 * Checks how orphaned diagrams are found, reported and deleted, and how tunnel marks on arrow ends
 * are made to agree between a parent diagram and its child. The orphan tests put a recorder in
 * place of the report dialog; it writes to the global g_shown, which the fixture clears for each
 * test. They break a small diagram tree, call fix_orphans and read the report, the message boxes
 * and the diagram slots. The tunnel tests place raw arrow segments on two pages and compare their
 * labd bits after fix_bad_tunnels.
 */
#include "procdata/core/orphans.h"

#include <string>

#include "procdata/core/dgr_numbering.h"
#include "procdata/core/globals.h"
#include "procdata/core/text_output.h"
#include "procdata/tests/diagram_fixture.h"

namespace pm::test {
namespace {

// Compared character by character, line ends included, so a change to the report's wording has to
// be made here too.
const char kReportHead[] =
    "Orphaned diagrams have been found in this model.\r\nIt is recommended that this report and "
    "the named diagrams\r\nbe printed for reference and examined before deleting them.\r\nThe "
    "orphaned diagrams are:\r\n\r\n";

struct ShownReport {
  int calls = 0;
  std::string text, label, title, extension, filter, save_title;
  sModel* cm_while_shown = nullptr;
};
// Global because the dialog is replaced by a plain function pointer, which cannot carry a fixture
// with it.
ShownReport g_shown;

void RecordReport(const char* text, const char* label, const char* title, const char* extension,
                  const char* filter, const char* save_title) {
  ++g_shown.calls;
  // The texts are copied, since the report buffer is freed before fix_orphans returns.
  g_shown.text = text;
  g_shown.label = label;
  g_shown.title = title;
  g_shown.extension = extension;
  g_shown.filter = filter;
  g_shown.save_title = save_title;
  g_shown.cm_while_shown = gp_cm;
}

class OrphanTest : public DiagramTest {
 protected:
  OrphanTest() {
    g_shown = ShownReport{};
    // A marker that is never dereferenced. It tells a dialog shown while gp_cm was null from one
    // that was not shown at all.
    g_shown.cm_while_shown = reinterpret_cast<sModel*>(1);
    pm::procdata::SetErrorReportDialog(&RecordReport);
  }
  // Paint's box leaves diagram d1; its decomposition d2 becomes an orphan.
  void OrphanPaint() {
    BuildTree();
    // Must run while Paint's box still stands. It is the third box (index 2), which is why the
    // report later calls d2 A3.
    renum_dgrs(m);
    m->dgrs[d1].page->dabs[2].inuse = 0;
  }
};

TEST_F(OrphanTest, ReportLinePrefixesFollowTheDiagramNumber) {
  BuildTree();
  struct Case {
    const char* dgrno;
    const char* line;
  };
  for (const Case& c :
       {Case{"0", "A-0:\r\n    Paint\r\n"}, Case{"0.0", "A0:\r\n    Paint\r\n"},
        Case{"0.0.1.2", "A1.2:\r\n    Paint\r\n"}, Case{nullptr, "A-0:\r\n    Paint\r\n"}}) {
    SCOPED_TRACE(c.line);
    SetText(m->dgrs[d2].dgrno, c.dgrno);
    EXPECT_EQ(pm::procdata::rpt_orphan_dgr(&m->dgrs[d2], 0), 0);
    ASSERT_NE(gfp_printbase, nullptr);
    EXPECT_EQ(std::string(gfp_printbase), std::string(kReportHead) + c.line);
    // Without this the next round would add its line to the same report, and the text would no
    // longer be the head plus one line.
    pr_free();
  }
  // With the second argument 1 the diagram is accepted for deletion (answer 1) and no report is
  // started. A null diagram answers 0 even then.
  EXPECT_EQ(pm::procdata::rpt_orphan_dgr(&m->dgrs[d2], 1), 1);
  EXPECT_EQ(gfp_printbase, nullptr);
  EXPECT_EQ(pm::procdata::rpt_orphan_dgr(nullptr, 1), 0);
}

TEST_F(OrphanTest, DecliningKeepsTheOrphanFreesTheReportAndAnswers0) {
  OrphanPaint();
  // Set to a real model so that both the null during the dialog and the restored value can be
  // seen.
  gp_cm = m;
  boxes_->Answer(IDNO);
  EXPECT_EQ(fix_orphans(m, 77, 0), 0);
  EXPECT_TRUE(DiagSlotInUse(m->dgrs[d2]));
  EXPECT_EQ(gfp_printbase, nullptr);
  EXPECT_EQ(ghp_printbase, nullptr);
  EXPECT_EQ(gp_cm, m) << "restored after the question";
  ASSERT_EQ(g_shown.calls, 1);
  EXPECT_EQ(g_shown.cm_while_shown, nullptr);
  EXPECT_EQ(g_shown.text, std::string(kReportHead) + "A3:\r\n    Paint\r\n");
  EXPECT_EQ(g_shown.title, "Orphan Diagram Report");
  EXPECT_EQ(g_shown.label, "Orphan Diagram Report Preview");
  EXPECT_EQ(g_shown.extension, "TXT");
  EXPECT_EQ(g_shown.filter, "Orphan Diagram Report (*.TXT)|*.TXT|");
  EXPECT_EQ(g_shown.save_title, "Generate Orphan Diagram Report");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "Do you want to delete the orphan diagrams now?");
  EXPECT_TRUE(Boxes()[0].type & MB_YESNO);
}

TEST_F(OrphanTest, AcceptingDeletesTheOrphan) {
  OrphanPaint();
  boxes_->Answer(IDYES);
  EXPECT_EQ(fix_orphans(m, 77, 0), 1);
  EXPECT_FALSE(DiagSlotInUse(m->dgrs[d2]));
  EXPECT_TRUE(DiagSlotInUse(m->dgrs[d1]));
}

TEST_F(OrphanTest, DeleteFlagDeletesWithoutDialogOrQuestion) {
  OrphanPaint();
  EXPECT_EQ(fix_orphans(m, 77, 1), 1);
  EXPECT_FALSE(DiagSlotInUse(m->dgrs[d2]));
  EXPECT_EQ(g_shown.calls, 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(OrphanTest, HopelessDiagramsGoWithoutReportAndLostParentsAreFoundAgain) {
  BuildTree();
  renum_dgrs(m);
  const int beyond = NewDecomposition(m, kids[0], d1);
  // The first index past the table: the smallest value that is out of range.
  m->dgrs[beyond].actid = m->actslots;  // activity id out of range
  const int lost = NewDecomposition(m, kids[1], d1);
  // Only the link upwards is lost. The box of kids[1] on d1 still names the parent, so the diagram
  // is repaired and not deleted.
  m->dgrs[lost].parent = -1;  // its box still stands on d1
  // This activity has no box anywhere, so no parent can be found for the diagram.
  const int dead = NewDecomposition(m, Activity(m, "Gone"), -1);
  EXPECT_EQ(fix_orphans(m, 77, 0), 1);
  EXPECT_FALSE(DiagSlotInUse(m->dgrs[beyond]));
  EXPECT_FALSE(DiagSlotInUse(m->dgrs[dead])) << "its activity stands on no diagram";
  ASSERT_TRUE(DiagSlotInUse(m->dgrs[lost]));
  EXPECT_EQ(m->dgrs[lost].parent, d1);
  EXPECT_EQ(g_shown.calls, 0);
  EXPECT_TRUE(Boxes().empty());
}

class TunnelMarkTest : public DiagramTest {
 protected:
  // Paint's box on d1 is (500, 100, 600, 150); its child is d2.
  void SetUp() override { BuildTree(); }
  sPage* Parent() { return m->dgrs[d1].page; }
  sPage* Child() { return m->dgrs[d2].page; }
  // Adds an arrow on d1 that runs from x 300 to the left edge of Paint's box at x 500; y 120 lies
  // within the box's 100 to 150. Answers the segment's index, which is the segment count before
  // the addition.
  int ParentInput(int icom, BYTE labd) {
    const int i = Parent()->nhsegs;
    sHseg& s = RawH(Parent(), 120, 300, 500, Link(m, d1, icom), labd);
    s.snk_actid = kids[2];
    s.snk_conn = 3;
    return i;
  }
  // The counterpart on d2: an arrow coming in from the left border, from x 20 to 100.
  int ChildInput(int icom, BYTE labd) {
    const int i = Child()->nhsegs;
    RawH(Child(), 120, 20, 100, Link(m, d2, icom), labd);
    return i;
  }
};

// Bit 0x04 is the tunnel mark at the border end on the child, 0x10 the one at the box end on the
// parent. Parts is on both pages unmarked and stays. Paint is missing on the parent, so its arrow
// gains the mark (0x20 to 0x24). Glue is marked on both pages although the ends match, so both
// marks go (0x24 to 0x20, 0x10 to 0x00).
TEST_F(TunnelMarkTest, BorderArrowsAndBoxEndsAgree) {
  const int parts = Icom(m, "Parts"), paint = Icom(m, "Paint"), glue = Icom(m, "Glue");
  ParentInput(parts, 0);
  const int tunnelled_parent = ParentInput(glue, 0x10);
  const int pair = ChildInput(parts, 0x20);
  const int lonely = ChildInput(paint, 0x20);
  const int tunnelled_child = ChildInput(glue, 0x24);
  fix_bad_tunnels(m);
  EXPECT_EQ(Child()->hsegs[pair].labd, 0x20) << "an untunnelled pair stays";
  EXPECT_EQ(Child()->hsegs[lonely].labd, 0x24) << "no counterpart: a tunnel mark";
  EXPECT_EQ(Child()->hsegs[tunnelled_child].labd, 0x20);
  EXPECT_EQ(Parent()->hsegs[tunnelled_parent].labd, 0x00);
}

TEST_F(TunnelMarkTest, IdefThreeContextIsLeftAlone) {
  const int paint = Icom(m, "Paint");
  const int lonely = ChildInput(paint, 0x20);
  // The method of diagram 0 decides for the whole model. The same arrow would otherwise become
  // 0x24, as in the test above.
  m->dgrs[0].meth = kMethIdef3;
  fix_bad_tunnels(m);
  EXPECT_EQ(Child()->hsegs[lonely].labd, 0x20);
}

TEST_F(TunnelMarkTest, SquareEndWithoutReferenceLosesItsMarks) {
  const int paint = Icom(m, "Paint");
  // A square source end at the border whose link names no other page.
  const int square = ChildInput(paint, 0x26);
  fix_bad_tunnels(m);
  EXPECT_EQ(Child()->hsegs[square].labd, 0x24) << "square cleared, then tunnelled: no counterpart";
  // With a reference the square end is kept as it is.
  const int with_reference = ChildInput(paint, 0x26);
  sHseg& kept = Child()->hsegs[with_reference];
  // The flag and labref together make the link name another page, here top, which gives the square
  // end its reason to stay.
  Child()->links[kept.lnk].lkflags = 1;
  Child()->links[kept.lnk].labref = top;
  fix_bad_tunnels(m);
  EXPECT_EQ(kept.labd, 0x26);
}

TEST(MatchTunnelEnd, ExactSideAndMissingCases) {
  using pm::procdata::TunnelEnd;
  TunnelEnd list[3] = {{3, 7, 1, 0, 0}, {4, 7, 1, 1, 1}, {35, 8, 1, 2, 0}};
  int n = 3;
  // This answers 0 just as the exact match below does, but removes nothing; the count of 2 after
  // three calls shows that.
  EXPECT_EQ(pm::procdata::match_tunnel_end(nullptr, list, &n, 3, -1, 0), 0) << "unnamed";
  EXPECT_EQ(pm::procdata::match_tunnel_end(nullptr, list, &n, 33, 7, 0), 2) << "other side";
  EXPECT_EQ(pm::procdata::match_tunnel_end(nullptr, list, &n, 3, 7, 0), 0);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(list[0].code, 35) << "the last entry moved into the removed one's place";
  // Code 6 is not in the list, but the entry with code 4 has the same name 7 and lies on the same
  // side, so that entry is taken and removed.
  EXPECT_EQ(pm::procdata::match_tunnel_end(nullptr, list, &n, 6, 7, 0), 1) << "same side";
  EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace pm::test
