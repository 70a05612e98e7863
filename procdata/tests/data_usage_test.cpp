/*
 * Exercises the packing of the association, CRUD and IRUN tables, the deletion of attributes and
 * entities, the search for uses of a UDP, and the making of entity and data model names. The tests
 * fill the fixture's model, call one of these functions and read the tables back. pack_crud_irun
 * closes holes by moving rows, whereas del_ea and del_ent free rows where they stand, so slot
 * numbers survive a deletion but not a pack. The fixture numbers a row's repository id 1000 plus
 * its slot, which shows where each row came from after a move.
 */
#include "procdata/core/data_usage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "procdata/geometry/page_ruler.h"
#include "procdata/tests/data_usage_fixture.h"

namespace pm::test {
namespace {

// The repository id numbers of a table's rows in use, in slot order; every
// row kept must still own its own id.
template <typename Row>
std::vector<DWORD> IdNumbers(const Row* rows, PtUCObjectId** ids, int slots) {
  std::vector<DWORD> out;
  for (int i = 0; i < slots; ++i) {
    if (rows[i].icom == kFreeDataUsageSlot) continue;
    // A row without an id is reported as 0, so a lost id shows up as a difference. Free slots are
    // passed over above, so tests that care about holes also check the slot count.
    out.push_back(ids[i] ? ids[i]->GetNumber() : 0);
  }
  return out;
}

// --- pack_crud_irun ----------------------------------------------------------

TEST_F(DataUsageTest, PackOfCrudRowsWithoutUsageBitsLeavesOneFreeSlot) {
  const int e = Ent("Order");
  Assoc(0, e);
  Crud(0, 0, e, 0x00);
  Crud(0, 1, e, 0x10);  // only a bit above the four usage bits
  Crud(0, 2, e, 0x00);
  pack_crud_irun(m);
  EXPECT_EQ(m->ncruds, 0);
  // A table is not shrunk to nothing: one slot stays allocated and is marked free.
  EXPECT_EQ(m->crudslots, 1);
  EXPECT_EQ(m->cruds[0].icom, kFreeDataUsageSlot);
  EXPECT_EQ(m->crud_ids[0], nullptr);
  EXPECT_EQ(m->nassocs, 1);
}

TEST_F(DataUsageTest, PackMovesTheLastRowsIntoHolesWithTheirIds) {
  const int e = Ent("Order");
  Assoc(0, e);
  const int c0 = Crud(0, 0, e, 1);
  const int c1 = Crud(0, 1, e, 2);
  const int c2 = Crud(0, 2, e, 0);  // dropped: no usage bit
  const int c3 = Crud(0, 1, e, 4);
  const int c4 = Crud(0, 2, e, 8);
  // The slots now read used, hole, empty, used, used. Three rows survive, so the packed table has
  // three slots.
  Free(m->cruds, m->crud_ids, m->ncruds, c1);
  (void)c0;
  (void)c2;
  (void)c3;
  (void)c4;
  pack_crud_irun(m);
  ASSERT_EQ(m->ncruds, 3);
  EXPECT_EQ(m->crudslots, 3);
  // Slot 1 (a hole) takes the last row, slot 2 (dropped) the one before it.
  EXPECT_EQ(IdNumbers(m->cruds, m->crud_ids, m->crudslots), (std::vector<DWORD>{1000, 1004, 1003}));
  // The contents travel with the ids: the flags 8 come from slot 4 and the flags 4 from slot 3.
  EXPECT_EQ(m->cruds[1].cflags, 8);
  EXPECT_EQ(m->cruds[2].cflags, 4);
}

TEST_F(DataUsageTest, PackJudgesAgainARowMovedIntoAHole) {
  const int e = Ent("Order");
  Assoc(0, e);
  Crud(0, 0, e, 0);  // dropped
  Crud(0, 1, e, 2);
  Crud(0, 2, e, 0);  // dropped, and the last row: it must not survive the move
  // Slot 0 is empty and takes row 2, the last one, which is empty too. Slot 0 has to be judged
  // again and then takes row 1, whose id is 1001. Going straight on to slot 1 after the first move
  // would keep an empty row.
  pack_crud_irun(m);
  ASSERT_EQ(m->ncruds, 1);
  EXPECT_EQ(m->cruds[0].act, 1);
  EXPECT_EQ(m->crud_ids[0]->GetNumber(), 1001u);
}

TEST_F(DataUsageTest, PackDropsRowsWhoseDataTheirIcomDoesNotCarry) {
  const int order = Ent("Order");
  const int item = Ent("Item");
  const int qty = Att(item, "qty");
  const int gone = Ent("Gone");
  const int code = Att(gone, "code");
  Assoc(0, order);
  Assoc(1, item, qty);
  Assoc(2, gone, code);
  // The entity was dropped without its rows.
  m->ents[gone].name = static_cast<char*>(farzfree(m->ents[gone].name));
  delete m->ents[gone].qnid;
  m->ents[gone].qnid = nullptr;
  m->ents[gone].eflags = 0;
  Crud(0, 0, order, 1);
  Crud(1, 0, order, 1);  // ICOM 1 does not carry Order
  Crud(1, 0, item, 2);   // ICOM 1 carries one attribute of Item: enough
  Crud(0, 0, -1, 2);     // no entity
  Irun(1, 0, qty, 1);
  Irun(0, 0, qty, 1);  // ICOM 0 does not carry qty
  Irun(2, 1, code, 2);
  pack_crud_irun(m);

  EXPECT_EQ(m->nassocs, 2) << "the association of the dropped entity goes";
  EXPECT_EQ(m->assocslots, 2);
  ASSERT_EQ(m->ncruds, 2);
  EXPECT_EQ(m->cruds[0].key3, order);
  // Row 1 is dropped and the last row takes its slot. That row has entity -1 and goes as well, so
  // the Item row moves into slot 1.
  EXPECT_EQ(m->cruds[1].key3, item);
  ASSERT_EQ(m->nirun, 1);
  EXPECT_EQ(m->iruns[0].icom, 1);
  // The attribute of the dropped entity is deleted with its rows.
  EXPECT_EQ(m->atts[code].eflags, 0);
  EXPECT_EQ(m->atts[code].name, nullptr);
  EXPECT_EQ(m->att_ids[code], nullptr);
  EXPECT_EQ(m->natts, 1);
}

TEST_F(DataUsageTest, PackKeepsValidTablesUnchanged) {
  const int e = Ent("Order");
  const int a = Att(e, "id");
  Assoc(0, e);
  Assoc(0, e, a);
  Crud(0, 0, e, 3);
  Irun(0, 1, a, 5);
  pack_crud_irun(m);
  EXPECT_EQ(m->nassocs, 2);
  EXPECT_EQ(m->ncruds, 1);
  EXPECT_EQ(m->nirun, 1);
  EXPECT_EQ(IdNumbers(m->assocs, m->assoc_ids, m->assocslots), (std::vector<DWORD>{1000, 1001}));
  EXPECT_EQ(m->cruds[0].cflags, 3);
  EXPECT_EQ(m->iruns[0].cflags, 5);
}

TEST_F(DataUsageTest, PackOfEmptyTablesKeepsOneFreeSlotEach) {
  pack_crud_irun(m);
  for (auto [n, slots] : {std::pair{m->nassocs, m->assocslots}, std::pair{m->ncruds, m->crudslots},
                          std::pair{m->nirun, m->irunslots}}) {
    EXPECT_EQ(n, 0);
    EXPECT_EQ(slots, 1);
  }
  EXPECT_EQ(m->assocs[0].icom, kFreeDataUsageSlot);
}

TEST_F(DataUsageTest, PackRunsUnderTheBusyCursorAndGivesTheCursorBack) {
  // The recorder has to be in place before SetCursor(before), because the pack is expected to end
  // by showing that same cursor.
  pm::platform::ScopedService<pm::platform::ScriptedCursor> cursor;
  const HCURSOR first = LoadCursor(nullptr, IDC_WAIT);
  const HCURSOR second = LoadCursor(nullptr, IDC_SIZEALL);
  const HCURSOR before = LoadCursor(nullptr, IDC_ARROW);
  SetCursor(before);
  pm::procdata::SetBusyCursors(first, second);
  const int e = Ent("Order");
  Assoc(0, e);
  // The table must be long enough for the cursor to toggle. The rows repeat three activities with
  // the same ICOM, entity and value, so the final count of 1200 also shows that packing does not
  // merge duplicates.
  for (int i = 0; i < 1200; ++i) Crud(0, i % 3, e, 1);
  // Taken after the set-up, so that just the cursors shown by the pack are judged.
  const auto shown = cursor->Shown().size();
  pack_crud_irun(m);
  const std::vector<HCURSOR> during(cursor->Shown().begin() + shown, cursor->Shown().end());
  ASSERT_FALSE(during.empty());
  EXPECT_EQ(during.front(), first);
  EXPECT_NE(std::find(during.begin(), during.end(), second), during.end())
      << "long tables toggle the cursor";
  EXPECT_EQ(during.back(), before);
  EXPECT_EQ(m->ncruds, 1200);
  // The busy cursors are not part of the model and would outlast it, so they are cleared for the
  // tests that follow.
  pm::procdata::SetBusyCursors(nullptr, nullptr);
}

// --- del_ea, del_ent ----------------------------------------------------------

TEST_F(DataUsageTest, DeletedAttributeTakesItsAssociationAndIrunRows) {
  const int e = Ent("Order");
  const int id = Att(e, "id");
  const int date = Att(e, "date");
  Assoc(0, e);
  Assoc(0, e, id);
  Assoc(1, e, date);
  Irun(0, 0, id, 1);
  Irun(1, 0, date, 1);
  // Rows that name this attribute go. The association of the whole entity and the rows for date
  // stay, in their old slots.
  del_ea(m, id);
  EXPECT_EQ(m->atts[id].eflags, 0);
  EXPECT_EQ(m->atts[id].name, nullptr);
  EXPECT_EQ(m->att_ids[id], nullptr);
  EXPECT_EQ(m->natts, 1);
  EXPECT_EQ(IdNumbers(m->assocs, m->assoc_ids, m->assocslots), (std::vector<DWORD>{1000, 1002}));
  EXPECT_EQ(IdNumbers(m->iruns, m->irun_ids, m->irunslots), (std::vector<DWORD>{1001}));
  EXPECT_EQ(m->nassocs, 2);
  EXPECT_EQ(m->nirun, 1);
  del_ea(m, id);  // a free record is left alone
  EXPECT_EQ(m->natts, 1);
}

TEST_F(DataUsageTest, DeletedEntityTakesItsAttributesAndRows) {
  const int order = Ent("Order");
  const int item = Ent("Item");
  const int id = Att(order, "id");
  const int qty = Att(item, "qty");
  Assoc(0, order);
  Assoc(0, order, id);
  Assoc(1, item, qty);
  Crud(0, 0, order, 1);
  Crud(1, 0, item, 1);
  Irun(0, 0, id, 1);
  Irun(1, 0, qty, 1);
  // CRUD rows are tied to the entity directly, but IRUN rows name an attribute, so the row for id
  // is reached through the entity's attributes.
  del_ent(m, order);
  EXPECT_EQ(m->ents[order].eflags, 0);
  EXPECT_EQ(m->ents[order].name, nullptr);
  EXPECT_EQ(m->ents[order].qnid, nullptr);
  EXPECT_EQ(m->ents[order].tvsrc, -1);
  EXPECT_EQ(m->nents, 1);
  EXPECT_EQ(m->atts[id].eflags, 0);
  EXPECT_EQ(m->atts[qty].eflags, kEntityInUse);
  EXPECT_EQ(m->natts, 1);
  EXPECT_EQ(m->nassocs, 1);
  EXPECT_EQ(m->ncruds, 1);
  EXPECT_EQ(m->nirun, 1);
  // The remaining rows are read at their original slots, since a deletion does not close the holes
  // before them.
  EXPECT_EQ(m->assocs[2].ent, item);
  EXPECT_EQ(m->cruds[1].key3, item);
  EXPECT_EQ(m->iruns[1].key3, qty);
}

TEST_F(DataUsageTest, ReferentBoxesOfADeletedEntityKeepItsNameAsTheirOwn) {
  const int e = Ent("Customer");
  // A master referent box and a repeat of it; both borrow the entity's name.
  sActiv& master = m->acts[0];
  // The box owns the name it got from the fixture, so that is freed before the pointer is replaced
  // by one it merely borrows.
  farzfree(master.name);
  master.name = m->ents[e].name;
  master.kind = 3;
  master.xref = e;
  master.orig = -1;
  sActiv& repeat = m->acts[1];
  farzfree(repeat.name);
  repeat.name = m->ents[e].name;
  repeat.kind = 3;
  repeat.xref = e;
  repeat.orig = 0;
  // A repeat whose own entity index is stale is found through its master.
  sActiv& stale = m->acts[2];
  farzfree(stale.name);
  stale.name = m->ents[e].name;
  stale.kind = 3;
  // With no entity index of its own, this box can be tied to the entity just by following orig to
  // box 0. If it were missed, its name would point to text freed with the entity.
  stale.xref = -1;
  stale.orig = 0;
  // A referent of another entity is left alone.
  const int other = Ent("Supplier");
  const int kept = new_activ(m);
  m->acts[kept].name = m->ents[other].name;
  m->acts[kept].kind = 3;
  m->acts[kept].xref = other;
  m->acts[kept].orig = -1;
  del_ent(m, e);
  EXPECT_EQ(m->acts[kept].kind, 3);
  EXPECT_EQ(m->acts[kept].name, m->ents[other].name);
  for (int a : {0, 1, 2}) {
    SCOPED_TRACE(a);
    // A box of kind 3 borrows its entity's name. Once the entity is gone it becomes kind 4 with no
    // entity reference, and needs text of its own.
    EXPECT_EQ(m->acts[a].kind, 4);
    EXPECT_EQ(m->acts[a].xref, -1);
    EXPECT_STREQ(m->acts[a].name, "Customer");
  }
  EXPECT_NE(m->acts[0].name, m->acts[1].name) << "each box owns its copy";
  EXPECT_EQ(m->acts[1].orig, 0);
}

// --- isused_udf ---------------------------------------------------------------

TEST_F(DataUsageTest, UdpUseIsFoundOnActivitiesIcomsLanesAndRulers) {
  // The memory comes zeroed, so the UDP index is the one field to set. The owner's nudis has to be
  // set along with the pointer, as below.
  auto instance = [](int udf) {
    auto* u = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
    u->udf = udf;
    return u;
  };
  m->acts[1].udis = instance(3);
  m->acts[1].nudis = 1;
  m->icoms[2].udis = instance(5);
  m->icoms[2].nudis = 1;
  // lanes_by_udf decides how lane_udf is read. At 1 the number 7 is a UDP index and counts as a
  // use; further down, at 2, the same 7 does not.
  m->dgrs[0].page->lanes_by_udf = 1;
  m->dgrs[0].page->lane_udf = 7;
  const int d = NewDecomposition(m, 0, 0);
  m->dgrs[d].page->ruler = new CPageRuler(m, m->dgrs[d].page, 9);

  struct Case {
    const char* what;
    int udf;
    int used;
  } cases[] = {{"activity instance", 3, 1}, {"ICOM instance", 5, 1}, {"lanes of a page", 7, 1},
               {"page ruler", 9, 1},        {"unused", 4, 0},        {"unused -1", -1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(isused_udf(m, c.udf), c.used);
  }
  EXPECT_EQ(isused_udf(nullptr, 3), 0);

  // Lanes from a role type (lanes_by_udf 2) do not use the UDP of that index.
  m->dgrs[0].page->lanes_by_udf = 2;
  EXPECT_EQ(isused_udf(m, 7), 0);
  // A free diagram slot does not count.
  m->dgrs[d].inuse = 0;
  EXPECT_EQ(isused_udf(m, 9), 0);
  m->dgrs[d].inuse = kDiagInUse;
}

// --- names ----------------------------------------------------------------------

TEST_F(DataUsageTest, TwinEntityNamesAreMadeUniqueOnceByTheFirstAsked) {
  const int first = Ent("Order", 0);
  const int second = Ent("Order", 0);
  // The entity asked for first is the one renamed. After that the other has no twin, so the order
  // of these calls decides which keeps the plain name. The returned texts are freed by the caller.
  char* a = mk_FullEntityDisplayName(m, second);
  EXPECT_STREQ(a, "Order-1");
  char* b = mk_FullEntityDisplayName(m, first);
  EXPECT_STREQ(b, "Order") << "the other one keeps its name";
  char* c = mk_FullEntityDisplayName(m, second);
  EXPECT_STREQ(c, "Order-1") << "renamed for good";
  for (char* t : {a, b, c}) farzfree(t);
}

TEST_F(DataUsageTest, TwinRenameSkipsNamesInUseAndKeepsReferentsPointingAtTheName) {
  const int first = Ent("Order", 0);
  Ent("Order-1", 0);
  Ent("Order", 0);
  Ent("Order", 1);  // another data model: no twin of these
  sActiv& box = m->acts[0];
  farzfree(box.name);
  box.name = m->ents[first].name;
  box.kind = 3;
  box.xref = first;
  char* text = mk_FullEntityDisplayName(m, first);
  // "Order-1" is already taken in the same data model, so the numbering goes on to 2.
  EXPECT_STREQ(text, "Order-2");
  // Pointers are compared here, not texts. The box has no copy, so when the entity gets a new name
  // string the box must be given the same pointer.
  EXPECT_EQ(box.name, m->ents[first].name) << "the box borrows the new name";
  farzfree(text);
  // An entity whose only namesake lies in another data model keeps its name.
  const int lone = Ent("Lone", 0);
  Ent("Lone", 1);
  text = mk_FullEntityDisplayName(m, lone);
  EXPECT_STREQ(text, "Lone");
  farzfree(text);
}

TEST_F(DataUsageTest, DrawNamesCarryTheDataModelOnlyWithTwoOrMoreDataModels) {
  DataModel("Sales", nullptr);
  const int e = Ent("Order\r\nLine", 0);
  set_FullTVModDisplayNames(m);
  char* one = mk_FullEntityDrawName(m, e);
  // The CR and LF pair between the words turns into a single blank.
  EXPECT_STREQ(one, "Order Line") << "no suffix with one data model";
  farzfree(one);

  const BYTE guid[16] = {};
  const PtUCObjectId id(guid, 1);
  m->extrecs[0].qnid = new PtUCObjectId(id);
  DataModel("Stock", &id);
  // The display names are made again now that data model 0 has an id and a second data model
  // exists; the suffix below depends on both.
  set_FullTVModDisplayNames(m);
  char* two = mk_FullEntityDrawName(m, e);
  EXPECT_STREQ(two, "Order Line { Sales }");
  farzfree(two);
  m->ents[e].tvsrc = -1;
  char* none = mk_FullEntityDrawName(m, e);
  EXPECT_STREQ(none, "Order Line") << "an entity of no data model";
  farzfree(none);
}

TEST_F(DataUsageTest, DataModelDisplayNames) {
  const BYTE guid[16] = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                         0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const PtUCObjectId id(guid, 0xA1B2);
  DataModel("Sales", &id);
  DataModel(nullptr, &id);
  DataModel("NoId", nullptr);
  DataModel(nullptr, nullptr);
  m->extrecs[2].dispname = pm::procdata::DupText("stale");
  set_FullTVModDisplayNames(m);
  EXPECT_STREQ(m->extrecs[0].dispname, " { Sales }");
  EXPECT_STREQ(m->extrecs[1].dispname, " {12345678-9ABC-DEF0-0123-456789ABCDEF}+0000A1B2 }");
  EXPECT_EQ(m->extrecs[2].dispname, nullptr) << "without a repository id the name is cleared";
  // A data model without a name shows its id instead. The first three groups of the GUID are read
  // low byte first, so 78 56 34 12 prints as 12345678, the last eight bytes print in memory order,
  // and the number is padded to eight hex digits.
  EXPECT_EQ(m->extrecs[3].dispname, nullptr);

  // Unlike the stored display name, this text needs no repository id. With neither name nor id the
  // result is null, as it is for an index outside the four records.
  char* named = mk_TVModelName(m, 2);
  EXPECT_STREQ(named, " { NoId }");
  farzfree(named);
  EXPECT_EQ(mk_TVModelName(m, 3), nullptr);
  EXPECT_EQ(mk_TVModelName(m, -1), nullptr);
  EXPECT_EQ(mk_TVModelName(m, 4), nullptr);
}

TEST_F(DataUsageTest, WithoutDataModelsInUseEntitiesBelongToNone) {
  const int e = Ent("Order", 2);
  set_FullTVModDisplayNames(m);
  // The entity was made with data model 2, but no data model is in use, so the reference is reset
  // instead of being left pointing at nothing.
  EXPECT_EQ(m->ents[e].tvsrc, -1);
  EXPECT_EQ(m->ents[0].tvsrc, -1) << "free slots too";
}

}  // namespace
}  // namespace pm::test
