// The data usage check against arrows on small models: which CRUD and IRUN
// entries stay (placement of the activity, the side each arrow meets it on,
// the entity, attribute, arrow and activity in use), that the kept ones
// keep their other bits, ids and counts, and the removal of one arrow
// association with its flag handed on.
#include "modelstudio/reports/core/data_usage/usage_check.h"

#include <algorithm>

#include "modelstudio/reports/core/data_usage/tests/usage_fixture.h"

namespace {

using pm::test::UsageModelTest;
using Entry = UsageModelTest::Entry;

class UsageCheckTest : public UsageModelTest {};

// One arrow drawn as one segment at one box, with a CRUD and an IRUN entry that both claim the
// same side. `kept` holds for both entries.
struct SideCase {
  const char* name;
  // Decides whether a vertical segment can carry an input or output: the cases expect yes on a DFD
  // diagram and no on IDEF0.
  BYTE meth;
  // The letter I, C, O or M; the last case sets the high bit as well and must still be read as I.
  BYTE side;
  char segment;  // 'H' horizontal, 'V' vertical
  bool sink;     // the segment ends at the box (else starts there)
  // 100 is the box's top edge and 160 its bottom edge; 105 misses the top edge by 5. Horizontal
  // cases put 0 here, which is not read.
  int endY;      // a vertical segment's coordinate at the box
  bool kept;
};

// The box stands at 100,100 - 200,160.
const SideCase kSideCases[] = {
    {"InputFromTheLeft", kMethIdef0, 'I', 'H', true, 0, true},
    {"InputFromAboveOnIdef0", kMethIdef0, 'I', 'V', true, 100, false},
    {"InputFromAboveOnDfd", kMethDfd, 'I', 'V', true, 100, true},
    {"InputLeavingTheBox", kMethIdef0, 'I', 'H', false, 0, false},
    {"ControlAtTheTopEdge", kMethIdef0, 'C', 'V', true, 100, true},
    {"ControlBesideTheTopEdge", kMethIdef0, 'C', 'V', true, 105, false},
    {"ControlFromTheLeft", kMethIdef0, 'C', 'H', true, 0, false},
    {"MechanismAtTheBottomEdge", kMethIdef0, 'M', 'V', true, 160, true},
    {"MechanismAtTheTopEdge", kMethIdef0, 'M', 'V', true, 100, false},
    {"OutputToTheRight", kMethIdef0, 'O', 'H', false, 0, true},
    {"OutputDownOnIdef0", kMethIdef0, 'O', 'V', false, 160, false},
    {"OutputDownOnDfd", kMethDfd, 'O', 'V', false, 160, true},
    {"OutputIntoTheBox", kMethIdef0, 'O', 'H', true, 0, false},
    {"UnknownSideLetter", kMethIdef0, 'X', 'H', true, 0, false},
    {"SideWithItsHighBitSet", kMethIdef0, 'I' | 0x80, 'H', true, 0, true},
};

// Each case gets a model of its own, so an entry or segment of one case cannot support an entry of
// the next.
TEST_F(UsageCheckTest, KeepsAnEntryOnlyWhenItsArrowMeetsTheActivityOnItsSide) {
  for (const SideCase& c : kSideCases) {
    SCOPED_TRACE(c.name);
    while (gp_modelhead) gp_modelhead = free_model(gp_modelhead);
    m_ = NewModel();
    MakeCurrent(m_, 0);
    m_->dgrs[0].meth = c.meth;
    const int act = Act("Check");
    const int icom = Arrow("Order");
    const int ent = Ent("Customer");
    const int att = Att("Name", ent);
    const int link = Link(0, icom);
    // Horizontal segments run at y 130, between the box's top and bottom. They end at its left
    // edge, x 100, or start at its right edge, x 200.
    if (c.segment == 'H') {
      if (c.sink)
        HSeg(0, link, 130, 20, 100, -1, act);
      else
        HSeg(0, link, 130, 200, 400, act, -1);
    } else if (c.sink) {
      // The segment comes from below (y 300) when it ends at the bottom edge, and from above (y
      // 20) otherwise. With endY 105 it therefore passes the top edge and stops inside the box.
      VSeg(0, link, 150, c.endY == 160 ? 300 : 20, c.endY, -1, act);
    } else {
      VSeg(0, link, 150, c.endY, 300, act, -1);
    }
    // The CRUD entry names the entity and the IRUN entry its attribute; with the same arrow,
    // activity and side, both tables have to give the same answer.
    Crud(icom, act, ent, 0x02, c.side);
    Irun(icom, act, att, 0x02, c.side);
    validate_usage_against_arrows(m_);
    EXPECT_EQ(Cruds().size(), c.kept ? 1u : 0u);
    EXPECT_EQ(Iruns().size(), c.kept ? 1u : 0u);
    ExpectTablesConsistent();
  }
}

// The three activities have the same parent, arrow, entity and side, and differ just in the
// diagram that shows them. Only the one on the ordinary decomposition may keep its entry.
TEST_F(UsageCheckTest, RemovesEntriesOfActivitiesShownOnlyOnFeoDiagramsOrNodeTrees) {
  const int top = Act("Top");
  const int icom = Arrow("Order");
  const int ent = Ent("Customer");
  // Three activities, each with its input on its own diagram below Top.
  struct Placed {
    int act;
    int diagram;
  } placed[3];
  const char* names[3] = {"Standard", "Feo", "Tree"};
  for (int k = 0; k < 3; ++k) {
    const int d = NewDiagram(m_, top, 0, kDiagDecomposition, k == 1 ? 1 : 0);
    // The kind is changed after the diagram was made as a decomposition, and it has to be changed
    // back before the model is freed.
    if (k == 2) m_->dgrs[d].kind = kDiagNodeTree;
    placed[k] = {Act(names[k], d), d};
    // Each activity does have a fitting input segment, so a removal can only come from the type of
    // its diagram.
    InputInto(d, icom, placed[k].act);
    Crud(icom, placed[k].act, ent, 0x01, 'I');
  }
  // Stops the test if the setup did not make an FEO, since the result below would then say nothing
  // about such diagrams.
  ASSERT_NE(m_->dgrs[placed[1].diagram].sub, 0) << "the second diagram is an FEO";
  validate_usage_against_arrows(m_);
  m_->dgrs[placed[2].diagram].kind = kDiagDecomposition;  // freed as it was made
  EXPECT_EQ(Cruds(), (std::vector<Entry>{{icom, placed[0].act, ent, 0x01, 'I'}}));
  ExpectTablesConsistent();
}

// Every entry has a fitting segment at its box, so an entry can be lost only because something it
// names is no longer in use.
TEST_F(UsageCheckTest, RemovesEntriesWhoseKeyArrowOrActivityIsNotInUse) {
  const int act = Act("Check"), other = Act("Gone", 0, 300, 100);
  const int icom = Arrow("Order"), dead = Arrow("Dead");
  const int ent = Ent("Customer"), freeEnt = Ent("Freed");
  const int att = Att("Name", ent), freeAtt = Att("Lost", ent);
  InputInto(0, icom, act);
  // Drawn at y 140 so that it does not lie on the other input at 130.
  InputInto(0, dead, act, 140);
  // The same arrow enters the second box through a link of its own, ending at that box's left
  // edge, x 300.
  HSeg(0, Link(0, icom), 130, 220, 300, -1, other);
  Crud(icom, act, ent, 0x01, 'I');      // kept
  Crud(icom, act, freeEnt, 0x01, 'I');  // entity slot freed below
  Crud(dead, act, ent, 0x01, 'I');      // arrow freed below
  Crud(icom, other, ent, 0x01, 'I');    // activity freed below
  Irun(icom, act, att, 0x01, 'I');      // kept
  Irun(icom, act, freeAtt, 0x01, 'I');  // attribute slot freed below
  // Freed slots, their texts released as the library frees them.
  for (char** text : {&m_->ents[freeEnt].name, &m_->atts[freeAtt].name, &m_->icoms[dead].name,
                      &m_->acts[other].name})
    *text = static_cast<char*>(farzfree(*text));
  // Entities and attributes are in use by a bit in eflags, arrows and activities by inuse. All are
  // cleared after the entries were made, so the entries point at freed slots.
  m_->ents[freeEnt].eflags = 0;
  m_->atts[freeAtt].eflags = 0;
  m_->icoms[dead].inuse = 0;
  m_->acts[other].inuse = 0;
  validate_usage_against_arrows(m_);
  EXPECT_EQ(Cruds(), (std::vector<Entry>{{icom, act, ent, 0x01, 'I'}}));
  EXPECT_EQ(Iruns(), (std::vector<Entry>{{icom, act, att, 0x01, 'I'}}));
  ExpectTablesConsistent();
}

TEST_F(UsageCheckTest, KeptEntriesKeepTheirOtherBitsAndIdsAndLoseTheKeepMark) {
  const int act = Act("Check");
  // The second arrow gets no segment, so the entry that names it has no support.
  const int icom = Arrow("Order"), stale = Arrow("Elsewhere");
  const int ent = Ent("Customer");
  const int att = Att("Name", ent);
  InputInto(0, icom, act);
  // A stale entry first, so that packing moves the kept one down.
  const int gone = Crud(stale, act, ent, 0x04, 'I');
  // The keep mark is set beforehand to show that one already present does not survive: 0x03 | 0x40
  // with the mark comes back as 0x43.
  Crud(icom, act, ent, 0x03 | 0x40 | kUsageKeepMark, 'I' | 0x80);
  Irun(icom, act, att, 0x08 | 0x30, 'I');
  // Taken before the check, while the kept entry is still in the second slot. Packing moves the
  // entry to slot 0, and its id has to move with it.
  PtUCObjectId* keptId = m_->crud_ids[gone + 1];
  const DWORD flags = m_->mflags;
  validate_usage_against_arrows(m_);
  EXPECT_EQ(Cruds(), (std::vector<Entry>{{icom, act, ent, 0x43, 'I' | 0x80}}));
  EXPECT_EQ(Iruns(), (std::vector<Entry>{{icom, act, att, 0x38, 'I'}}));
  EXPECT_EQ(m_->crud_ids[0], keptId) << "the id goes with its entry";
  EXPECT_EQ(m_->ncruds, 1);
  EXPECT_EQ(m_->nirun, 1);
  EXPECT_EQ(m_->mflags, flags) << "the check does not mark the model changed";
  ExpectTablesConsistent();
}

// Supported and unsupported entries share arrows, activities and entities, so the check has to
// judge the whole combination of arrow, activity and side.
TEST_F(UsageCheckTest, RemovesExactlyTheUnsupportedEntriesOfAMixedModel) {
  const int a = Act("A"), b = Act("B", 0, 300, 100);
  const int x = Arrow("X"), y = Arrow("Y");
  const int e1 = Ent("E1"), e2 = Ent("E2");
  const int t1 = Att("T1", e1), t2 = Att("T2", e2);
  InputInto(0, x, a);                        // X into A from the left
  // One segment supports two entries: Y is an output of A, its source, and an input of B, its
  // sink.
  HSeg(0, Link(0, y), 130, 200, 300, a, b);  // Y from A to B
  // X thus plays two roles, input at A and control at B, which is why the mechanism entry for B
  // below has to go.
  VSeg(0, Link(0, x), 350, 20, 100, -1, b);  // X onto the top of B
  const std::vector<Entry> keptCruds = {
      {x, a, e1, 0x01, 'I'}, {y, a, e2, 0x02, 'O'}, {y, b, e1, 0x04, 'I'}, {x, b, e2, 0x08, 'C'}};
  const std::vector<Entry> keptIruns = {{x, a, t1, 0x01, 'I'}, {x, b, t2, 0x02, 'C'}};
  Crud(x, a, e1, 0x01, 'I');
  Crud(x, a, e2, 0x02, 'O');  // X does not leave A
  Crud(y, a, e2, 0x02, 'O');
  Crud(y, a, e1, 0x04, 'I');  // Y does not enter A
  Crud(y, b, e1, 0x04, 'I');
  Crud(x, b, e2, 0x08, 'C');
  Crud(x, b, e1, 0x08, 'M');  // X is not B's mechanism
  Irun(x, a, t1, 0x01, 'I');
  Irun(y, b, t2, 0x02, 'C');  // Y enters B from the left
  Irun(x, b, t2, 0x02, 'C');
  const int assocs = m_->nassocs;
  validate_usage_against_arrows(m_);
  std::vector<Entry> cruds = Cruds(), iruns = Iruns();
  // Sorted on both sides, as the test asks which entries stay and not in which order.
  std::sort(cruds.begin(), cruds.end());
  std::sort(iruns.begin(), iruns.end());
  std::vector<Entry> wantCruds = keptCruds, wantIruns = keptIruns;
  std::sort(wantCruds.begin(), wantCruds.end());
  std::sort(wantIruns.begin(), wantIruns.end());
  EXPECT_EQ(cruds, wantCruds);
  EXPECT_EQ(iruns, wantIruns);
  EXPECT_EQ(m_->nassocs, assocs) << "associations are not the check's to remove";
  ExpectTablesConsistent();
}

// No segment is drawn here: the keep mark alone decides. The marked entry loses its mark and keeps
// 0x01; the other becomes a free slot without an id, and the count drops by one.
TEST_F(UsageCheckTest, DeleteUnmarkedUsageFreesUnmarkedEntriesWithTheirIds) {
  const int act = Act("A");
  const int x = Arrow("X");
  const int e = Ent("E");
  Crud(x, act, e, 0x01 | kUsageKeepMark, 'I');
  Crud(x, act, e, 0x02, 'O');
  delete_unmarked_usage(m_);
  EXPECT_EQ(m_->cruds[0].cflags, 0x01);
  EXPECT_EQ(m_->cruds[1].icom, kFreeDataUsageSlot);
  EXPECT_EQ(m_->crud_ids[1], nullptr);
  EXPECT_EQ(m_->ncruds, 1);
}

class DeleteAssociationTest : public UsageModelTest {};

// The other associations each fail in one way: one has an attribute, one another arrow, one
// another entity. The right heir stands last in the table, so simply taking the first match for
// arrow and entity would fail.
TEST_F(DeleteAssociationTest, TheFlagGoesToTheEntityLevelAssociationOfTheSameArrowAndEntity) {
  const int x = Arrow("X"), y = Arrow("Y");
  const int e = Ent("E"), f = Ent("F");
  const int t = Att("T", e), u = Att("U", e);
  const int flagged = Assoc(x, e, t, 0x01);
  const int attributeLevel = Assoc(x, e, u);
  const int otherArrow = Assoc(y, e, -1);
  const int otherEntity = Assoc(x, f, -1);
  // An attribute of -2 also counts as entity level.
  const int entityLevel = Assoc(x, e, -2);
  const int count = m_->nassocs;
  delete_association(m_, flagged);
  EXPECT_EQ(m_->assocs[flagged].icom, kFreeDataUsageSlot);
  EXPECT_EQ(m_->assocs[flagged].aflags, 0);
  EXPECT_EQ(m_->assoc_ids[flagged], nullptr);
  EXPECT_EQ(m_->nassocs, count - 1);
  EXPECT_EQ(m_->assocs[entityLevel].aflags, 0x01);
  for (int i : {attributeLevel, otherArrow, otherEntity}) EXPECT_EQ(m_->assocs[i].aflags, 0) << i;
}

// All three name attributes. The heir is in slot 0, ahead of the deleted slot 1, so the search has
// to begin at the start of the table and not after the deleted entry.
TEST_F(DeleteAssociationTest, WithoutAnEntityLevelOneTheFirstAssociationFoundTakesTheFlag) {
  const int x = Arrow("X");
  const int e = Ent("E");
  const int t = Att("T", e), u = Att("U", e), v = Att("V", e);
  const int first = Assoc(x, e, t);
  const int flagged = Assoc(x, e, u, 0x01);
  const int last = Assoc(x, e, v);
  delete_association(m_, flagged);
  EXPECT_EQ(m_->assocs[first].aflags, 0x01);
  EXPECT_EQ(m_->assocs[last].aflags, 0);
}

// The remaining association would be the preferred heir, yet it has to stay at 0 because there is
// no flag to pass on.
TEST_F(DeleteAssociationTest, AnUnflaggedEntryHandsNothingOn) {
  const int x = Arrow("X");
  const int e = Ent("E");
  const int gone = Assoc(x, e, -1);
  const int stays = Assoc(x, e, -1);
  delete_association(m_, gone);
  EXPECT_EQ(m_->assocs[gone].icom, kFreeDataUsageSlot);
  EXPECT_EQ(m_->assocs[stays].aflags, 0);
  EXPECT_EQ(m_->nassocs, 1);
}

TEST_F(DeleteAssociationTest, FlaggedEntriesWithArrowMinusOneOrMinusTwoAreLeftUnchanged) {
  const int e = Ent("E");
  for (int arrow : {-2, -1}) {
    SCOPED_TRACE(arrow);
    // Created with arrow 0 and changed to the negative arrow afterwards. In the round with -2 the
    // sibling has the same arrow and entity, so it would show a flag wrongly handed on.
    const int i = Assoc(0, e, -1, 0x01);
    const int sibling = Assoc(-2, e, -1);
    m_->assocs[i].icom = arrow;
    PtUCObjectId* id = m_->assoc_ids[i];
    const int count = m_->nassocs;
    // The call has to leave everything as it was: arrow, flag, id, count and the sibling.
    delete_association(m_, i);
    EXPECT_EQ(m_->assocs[i].icom, arrow);
    EXPECT_EQ(m_->assocs[i].aflags, 0x01);
    EXPECT_EQ(m_->assoc_ids[i], id);
    EXPECT_EQ(m_->nassocs, count);
    EXPECT_EQ(m_->assocs[sibling].aflags, 0);
    m_->assocs[i].icom = m_->assocs[sibling].icom = 0;  // in use again: freed with the model
  }
}

}  // namespace
