#include "procdata/core/data_usage.h"

#include <cstring>
#include <string>
#include <vector>

#include "procdata/core/page_ruler.h"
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
  EXPECT_EQ(m->cruds[1].cflags, 8);
  EXPECT_EQ(m->cruds[2].cflags, 4);
}

TEST_F(DataUsageTest, PackJudgesAgainARowMovedIntoAHole) {
  const int e = Ent("Order");
  Assoc(0, e);
  Crud(0, 0, e, 0);  // dropped
  Crud(0, 1, e, 2);
  Crud(0, 2, e, 0);  // dropped, and the last row: it must not survive the move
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

}  // namespace
}  // namespace pm::test
