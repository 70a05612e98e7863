// Data-usage tables: association flags and arrow marks, CRUD and IRUN
// additions, snapshots (an empty one is reported, a take and restore
// leaks nothing, a second take replaces the first), and new entities and
// attributes with dotted names, existing names and failed growth.
#include "modelstudio/dictionaries/core/data_usage_tables.h"

#include <gtest/gtest.h>

#include "modelstudio/dictionaries/core/tests/dictionaries_fixture.h"

namespace {

using DataUsageTest = pm::test::DictionariesTest;

// Calls the table routines directly on a small model and reads the rows back. An addition answers
// the index of its row, which the tests use to look at flags, ids and the marks left on the arrow;
// a negative index means that nothing was added. The model keeps row and slot counts beside its
// tables, so a test that frees or empties a table by hand adjusts the counts too, unless a wrong
// count is what it wants to see repaired. Where a message box is due, its answer is queued before
// the call and its text is read afterwards.
TEST_F(DataUsageTest, AutomaticAssociationIsPrimaryOnlyForTheFirstOfArrowAndEntity) {
  sModel* m = NewModel();
  const int a = Icom(m, "Order");
  const int s1 = add_arrow_assoc(m, 0, a, 3, -1, nullptr, kAssocAutomaticFlags, 0, 0);
  const int s2 = add_arrow_assoc(m, 0, a, 3, 7, nullptr, kAssocAutomaticFlags, 0, 0);
  const int s3 = add_arrow_assoc(m, 0, a, 4, 7, nullptr, kAssocAutomaticFlags, 0, 0);
  ASSERT_GE(s1, 0);
  // Flag 0x01 goes to s1 as the first row for arrow and entity 3, and to s3 as the first for
  // entity 4. s2 repeats entity 3 with 7 in place of -1 and gets 0.
  EXPECT_EQ(m->assocs[s1].aflags, 0x01);
  EXPECT_EQ(m->assocs[s2].aflags, 0x00) << "second association of arrow and entity";
  EXPECT_EQ(m->assocs[s3].aflags, 0x01) << "another entity";
  EXPECT_EQ(m->nassocs, 3);
}

TEST_F(DataUsageTest, MarkSetsRecordChangedAndTheArrowMarkOfItsKind) {
  struct Case {
    int kind;
    BYTE arrowMark;
  };
  for (const Case c : {Case{0, 0x20}, Case{1, 0x10}}) {
    SCOPED_TRACE(c.kind);
    sModel* m = NewModel();
    const int a = Icom(m, "Order");
    // Read before the call so that the check covers the other bits too: the fixture sets inuse to
    // 1, so kind 0 must give 0x21 and kind 1 must give 0x11.
    const BYTE before = m->icoms[a].inuse;
    const int s = add_arrow_assoc(m, c.kind, a, 1, -1, nullptr, 0, 1, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(m->assocs[s].aflags & 0x02, 0x02);
    EXPECT_EQ(m->icoms[a].inuse, before | c.arrowMark);
  }
}

TEST_F(DataUsageTest, WrapperFormTakesTheFirstFreeSlotFromItsStartWithoutFlags) {
  sModel* m = NewModel();
  const int a = Icom(m, "Order");
  const int first = add_arrow_assoc_at(m, a, 1, -1, 0, 0);
  // The last argument is the slot where the search starts: slots 1 to 4 are free, yet the row
  // lands in 5. The 1 before it asks for the changed mark, which puts 0x02 on the row.
  const int marked = add_arrow_assoc_at(m, a, 1, 2, 1, 5);
  ASSERT_EQ(first, 0);
  EXPECT_EQ(marked, 5);
  EXPECT_EQ(m->assocs[first].aflags, 0);
  EXPECT_EQ(m->assocs[marked].aflags, 0x02);
  // The mask covers both arrow marks. Finding 0x10 alone shows that this form marks as kind 1 does
  // in the test above.
  EXPECT_EQ(m->icoms[a].inuse & 0x30, 0x10);
  EXPECT_EQ(m->nassocs, 2);
}

TEST_F(DataUsageTest, MarksArePromotedAndCleared) {
  sModel* m = NewModel();
  const int a = Icom(m, "A");
  const int b = Icom(m, "B");
  m->icoms[a].inuse |= kIcomMarkPending;
  m->icoms[b].inuse |= kIcomMarkPending;
  promote_icom_mark(m);
  EXPECT_EQ(m->icoms[a].inuse & 0x30, 0x20);
  // After the promotion this arrow already carries 0x20. Marking it pending again gives it both
  // states at once, and the clearing has to drop the pending one while the promoted one stays.
  m->icoms[b].inuse |= kIcomMarkPending;
  clear_icom_mark(m);
  EXPECT_EQ(m->icoms[b].inuse & 0x30, 0x20);
  EXPECT_NE(m->icoms[a].inuse & 0x01, 0) << "the arrow stays live";
}

TEST_F(DataUsageTest, CopiedAssociationsSitBesideTheTargetsOwnAndAreMarkedInSplitModels) {
  // One pass runs with an ordinary model and one with both merge flags set. The copies are the
  // same in both; only the second pass expects 0x02 on them.
  for (const DWORD flags : {DWORD{0}, kModelMergeControl | kModelMergeSub}) {
    SCOPED_TRACE(flags);
    sModel* m = NewModel();
    m->mflags |= flags;
    const int from = Icom(m, "From");
    const int to = Icom(m, "To");
    // The target's own row uses entity 9, which the source never uses, so the entity number is
    // enough to tell own rows from copies in the count below.
    add_arrow_assoc(m, 0, to, 9, -1, nullptr, kAssocAutomaticFlags, 0, 0);
    add_arrow_assoc(m, 0, from, 1, -1, nullptr, kAssocAutomaticFlags, 0, 0);
    add_arrow_assoc(m, 0, from, 1, 2, nullptr, kAssocAutomaticFlags, 0, 0);
    copy_icom_assocs(m, to, from);
    int own = 0, copies = 0, marked = 0;
    for (int i = 0; i < m->assocslots; ++i) {
      if (m->assocs[i].icom != to) continue;
      (m->assocs[i].ent == 9 ? own : copies)++;
      if (m->assocs[i].aflags & 0x02) ++marked;
    }
    EXPECT_EQ(own, 1);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(marked, flags ? 2 : 0);
    // Five rows exist here: the target's own, its two copies and the source's two. Deleting by
    // arrow removes the first three, so the two that remain belong to the source.
    del_icom_assocs(m, to);
    EXPECT_EQ(m->nassocs, 2);
  }
}

TEST_F(DataUsageTest, CrudAndIrunKeepLowFourUseBitsAndMarkRoleAndArrow) {
  sModel* m = NewModel();
  const int a = Icom(m, "Order");
  PtUCObjectId id(nullptr, 42);
  // Of the use bits only the low four are stored: 0xf3 becomes 0x03, and 0x12 in the next call
  // becomes 0x02. The final 1 asks for the mark, which adds 0x80 to the role letter and 0x20 to
  // the arrow. The IRUN call passes 0, so its letter stays plain.
  const int c = add_crud(m, 5, a, 'I', 2, 0xf3, &id, 1);
  const int r = add_irun(m, 5, a, 'C', 3, 0x12, nullptr, 0);
  ASSERT_GE(c, 0);
  ASSERT_GE(r, 0);
  EXPECT_EQ(m->cruds[c].cflags, 0x03);
  EXPECT_EQ(m->cruds[c].arrtype, 'I' | 0x80);
  // The ids stand in a table parallel to the rows, under the same index. A row added without an id
  // has a null there, as the IRUN row shows.
  ASSERT_NE(m->crud_ids[c], nullptr);
  EXPECT_EQ(m->crud_ids[c]->GetNumber(), 42u);
  EXPECT_NE(m->crud_ids[c], &id) << "a copy of the id";
  EXPECT_EQ(m->icoms[a].inuse & 0x20, 0x20);
  EXPECT_EQ(m->iruns[r].cflags, 0x02);
  EXPECT_EQ(m->iruns[r].arrtype, 'C');
  EXPECT_EQ(m->irun_ids[r], nullptr);
}

TEST_F(DataUsageTest, AdditionsTakeTheFirstFreeSlotAlsoAfterAHoleIsFreed) {
  sModel* m = NewModel();
  // Row i has to land in slot i, so slots 0 to 24 are all taken before the hole is made.
  for (int i = 0; i < 25; ++i) ASSERT_EQ(add_crud(m, i, i, 'I', i, 1, nullptr, 0), i);
  // A slot freed behind the routines' back is found again.
  m->cruds[4].icom = -1;
  // Keeps the count in step with the freed slot: 24 rows are live now. The next addition fills
  // slot 4, and the one after it finds no hole below 25.
  --m->ncruds;
  EXPECT_EQ(add_crud(m, 99, 99, 'I', 0, 1, nullptr, 0), 4);
  EXPECT_EQ(add_crud(m, 98, 98, 'I', 0, 1, nullptr, 0), 25);
}

TEST_F(DataUsageTest, EmptySnapshotsReportTheirTablesMessage) {
  struct Case {
    void (*snapshot)(sModel*, int);
    const char* text;
  };
  for (const Case c :
       {Case{snapshot_crud_table, "Null CRUD table.  Please report this to Halvane."},
        Case{snapshot_irun_table, "Null IRUN table.  Please report this to Halvane."},
        Case{snapshot_assoc_table, "Null association table.  Please report this to Halvane."}}) {
    sModel* m = NewModel();
    // Tables of no slots give empty snapshots.
    m->cruds = static_cast<sCrud*>(farzfree(m->cruds));
    m->crud_ids = static_cast<PtUCObjectId**>(farzfree(m->crud_ids));
    m->iruns = static_cast<sIrun*>(farzfree(m->iruns));
    m->irun_ids = static_cast<PtUCObjectId**>(farzfree(m->irun_ids));
    m->assocs = static_cast<sAssoc*>(farzfree(m->assocs));
    m->assoc_ids = static_cast<PtUCObjectId**>(farzfree(m->assoc_ids));
    // The counts go to 0 together with the tables; otherwise the routines would look for rows in
    // memory that has been freed.
    m->crudslots = m->irunslots = m->assocslots = 0;
    m->ncruds = m->nirun = m->nassocs = 0;
    // The box list keeps growing through the loop, so the texts of this pass begin at this index.
    const auto before = Shown().size();
    c.snapshot(m, kSnapshotTake);  // a table of no slots: an empty snapshot
    // An answer is queued ahead of the restore and another ahead of the discard, but none for the
    // take. The three calls together must show exactly two boxes.
    ExpectBox();
    c.snapshot(m, kSnapshotRestore);
    ExpectBox();
    c.snapshot(m, kSnapshotDiscard);
    const auto shown = Shown();
    ASSERT_EQ(shown.size(), before + 2);
    EXPECT_EQ(shown[before], c.text);
    EXPECT_EQ(shown[before + 1], c.text);
  }
}

TEST_F(DataUsageTest, RestoreBringsBackTheTakenTableWithItsIds) {
  sModel* m = NewModel();
  PtUCObjectId id(nullptr, 7);
  add_crud(m, 1, 1, 'I', 1, 1, &id, 0);
  const int slots = m->crudslots;
  snapshot_crud_table(m, kSnapshotTake);
  snapshot_crud_table(m, kSnapshotTake);  // the first take is discarded, not leaked
  // Fifteen more rows bring the count to 16. The restore then has to undo the count and the number
  // of slots as well as the rows, and row 0 must have its id 7 again.
  for (int i = 0; i < 15; ++i) add_crud(m, 2, 2, 'O', 2, 2, &id, 0);
  ASSERT_EQ(m->ncruds, 16);
  snapshot_crud_table(m, kSnapshotRestore);
  EXPECT_EQ(m->ncruds, 1);
  EXPECT_EQ(m->crudslots, slots);
  EXPECT_EQ(m->cruds[0].act, 1);
  ASSERT_NE(m->crud_ids[0], nullptr);
  EXPECT_EQ(m->crud_ids[0]->GetNumber(), 7u);
  ExpectBox();
  snapshot_crud_table(m, kSnapshotRestore);  // the snapshot was used up
  EXPECT_EQ(Shown().back(), "Null CRUD table.  Please report this to Halvane.");
}

TEST_F(DataUsageTest, NewEntityFindsByDataModelOrAnyAndWarnsWhenAsked) {
  sModel* m = NewModel();
  const int first = Ent(m, "Customer", 0);
  ASSERT_GE(first, 0);
  EXPECT_EQ(m->ents[first].eflags, 0x50);
  EXPECT_EQ(m->ents[first].generated, 1);
  ASSERT_NE(m->ents[first].tvid, nullptr);
  EXPECT_EQ(Ent(m, "Customer", 1), first + 1) << "another data model gets its own";
  int existed = 0;
  ExpectBox();
  // With -1 as the data model the name matches in any of them: "Customer" exists in models 0 and
  // 1, and the earlier row is answered. The 1 just before it asks for the warning box, which the
  // fixture's Ent leaves off.
  EXPECT_EQ(new_ent(m, "Customer", 1, &existed, 1, -1), first);
  EXPECT_EQ(existed, 1);
  EXPECT_EQ(Shown().back(), "Entity already defined.");
  EXPECT_EQ(new_ent(m, "customer", 1, &existed, 0, -1), first + 2) << "names match exactly";
  // The 1 passed after the name ends up in this field of the new row.
  EXPECT_EQ(m->ents[first + 2].xvonly, 1);
}

TEST_F(DataUsageTest, NewAttributeSplitsItsDottedName) {
  struct Case {
    const char* text;
    const char* qualifier;
    const char* name;
  };
  // The text is split only where the dot has something on both sides. "Customer." loses its dot
  // and gets no qualifier, while ".Name" stays whole with the dot as part of the name.
  const Case cases[] = {{"Customer.Name", "Customer", "Name"},
                        {"Name", nullptr, "Name"},
                        {"Customer.", nullptr, "Customer"},
                        {".Name", nullptr, ".Name"}};
  // All cases share one entity, so existed staying 0 also shows that no text is mistaken for an
  // earlier one: plain "Name" is not the "Name" under Customer.
  sModel* m = NewModel();
  const int e = Ent(m, "E");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int existed = 0;
    const int a = new_ea(m, c.text, e, 0, &existed, 1);
    ASSERT_GE(a, 0);
    // Take frees what it is given, so it gets a copy and the attribute keeps its own text.
    EXPECT_EQ(existed, 0);
    EXPECT_EQ(Take(pm::procdata::DupText(m->atts[a].parentname)),
              c.qualifier ? c.qualifier : "<null>");
    EXPECT_EQ(Take(pm::procdata::DupText(m->atts[a].name)), c.name);
    EXPECT_EQ(m->atts[a].ent, e);
    EXPECT_EQ(m->atts[a].eflags, 0x50);
    // Made once: the second call finds it.
    EXPECT_EQ(new_ea(m, c.text, e, 0, &existed, 1), a);
    EXPECT_EQ(existed, 1);
  }
}

TEST_F(DataUsageTest, NewAttributeFindsByQualifierAloneAndWarnsUnlessQuiet) {
  sModel* m = NewModel();
  const int e = Ent(m, "E");
  const int a = new_ea(m, "Customer.Name", e, 0, nullptr, 1);
  int existed = 0;
  ExpectBox();
  // An equal qualifier is enough for a match: "Customer.Phone" answers the row made for
  // "Customer.Name", and no row is added. The final 0 lets the warning appear, where the 1 in the
  // call above keeps it quiet.
  EXPECT_EQ(new_ea(m, "Customer.Phone", e, 0, &existed, 0), a);
  EXPECT_EQ(existed, 1);
  EXPECT_EQ(Shown().back(), "Attribute already defined.");
}

TEST_F(DataUsageTest, BadCountsAreRepairedAndTheCallSucceeds) {
  sModel* m = NewModel();
  // Fills the table to its last slot, with names built from the count so that each one is new. The
  // second condition starts the loop when the table has no slots yet, since 0 < 0 would end it at
  // once.
  while (m->nents < m->entslots || m->entslots == 0)
    Ent(m, ("X" + std::to_string(m->nents)).c_str());
  const int slots = m->entslots;
  m->nents = slots - 1;  // the count claims a free slot that is not there
  ExpectBox();
  const int e = Ent(m, "Fresh");
  EXPECT_EQ(Shown().back(), "Correcting bad entity count.");
  // The search finds no free slot, so the count is set right and the table grows by ten. The
  // entity takes the first new slot, whose index equals the old slot count, and the count ends one
  // above it.
  EXPECT_EQ(e, slots);
  EXPECT_EQ(m->entslots, slots + 10);
  EXPECT_EQ(m->nents, slots + 1);
}

// A heap that refuses every allocation after the first `allowed`.
struct RefusingHeap : pm::procdata::BuiltHeap {
  explicit RefusingHeap(int allowed) : allowed(allowed) {}
  void* allocate(std::size_t size) override {
    // The counter is tested first and then lowered at every request, so 0 refuses from the first
    // request on, and a start of 2 would let two through.
    return allowed-- <= 0 ? nullptr : BuiltHeap::allocate(size);
  }
  int allowed;
};

TEST_F(DataUsageTest, FailedGrowthAnswersMinusOneInsteadOfRetryingForever) {
  sModel* m = NewModel();
  // The attributes need an entity to belong to, and it has to exist before the heap refuses. Both
  // tables are then filled, because only a full table has to grow when a row is added.
  const int e = Ent(m, "E");
  while (m->nents < m->entslots) Ent(m, ("X" + std::to_string(m->nents)).c_str());
  while (m->natts < m->attslots)
    new_ea(m, ("A" + std::to_string(m->natts)).c_str(), e, 0, nullptr, 1);
  const int ents = m->entslots, atts = m->attslots;
  RefusingHeap heap(0);
  pm::procdata::HeapHost& saved = pm::procdata::CurrentHeapHost();
  pm::procdata::SetHeapHost(&heap);
  box_->Answer(IDOK);  // the heap's own out-of-memory warnings
  box_->Answer(IDOK);
  box_->Answer(IDOK);
  box_->Answer(IDOK);
  const int ent = Ent(m, "More");
  const int att = new_ea(m, "More", e, 0, nullptr, 1);
  // Put back before the checks: the refusing heap is a local object, and nothing may go through it
  // once the test has ended.
  pm::procdata::SetHeapHost(&saved);
  EXPECT_EQ(ent, -1);
  EXPECT_EQ(att, -1);
  EXPECT_EQ(m->entslots, ents) << "the table is left as it was";
  EXPECT_EQ(m->attslots, atts);
  while (box_->Pending()) box_->Show({});  // use up the answers not needed
}

}  // namespace
