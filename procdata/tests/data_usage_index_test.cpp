/*
 * Builds small models with the fixture's helpers, constructs a CDataUsageIndex over them and
 * checks its lookups, counts and walks over the association, CRUD and IRUN tables. The three
 * numbers after the model choose how these tables are indexed, in that order: 2 where a test
 * relies on sorted runs, 1 for plain lookups, 0 for a table the test does not query. A number in
 * an expected walk is a record's slot, which is the position of the Assoc or Crud call that made
 * it, counted from 0.
 */
#include "procdata/core/data_usage_index.h"

#include <string>
#include <vector>

#include "procdata/core/data_usage.h"
#include "procdata/tests/data_usage_fixture.h"

namespace pm::test {
namespace {

class DataUsageIndexTest : public DataUsageTest {
 protected:
  // Records of the ICOM in scan order, through the name-order walk.
  static std::vector<int> Walk(CDataUsageIndex& index) {
    std::vector<int> out;
    // The position of the walk lives inside the index, since GetNextAssoc takes no argument, so a
    // second walk started on the same index would disturb this one.
    for (int r = index.GetFirstAssoc(); r >= 0; r = index.GetNextAssoc()) out.push_back(r);
    return out;
  }
  static std::vector<int> WalkCruds(CDataUsageIndex& index) {
    std::vector<int> out;
    for (int r = index.GetFirstCrud(); r >= 0; r = index.GetNextCrud()) out.push_back(r);
    return out;
  }
};

TEST_F(DataUsageIndexTest, WithoutAssociationsNothingIsCarried) {
  CDataUsageIndex index(m, 2, 2, 2);
  for (int k = 0; k < m->icomslots; ++k) {
    EXPECT_EQ(index.GetAssocIV(k), -1);
    EXPECT_EQ(index.ck_assoc(k), 0);
    EXPECT_EQ(index.count_arr_assocs(k), 0);
  }
  EXPECT_EQ(index.GetFirstAssoc(), -1);
  EXPECT_EQ(index.GetNextAssoc(), -1);
  EXPECT_EQ(index.GetFirstCrud(), -1);
  EXPECT_EQ(index.get_arr_assocs(0, 0), nullptr);
}

TEST_F(DataUsageIndexTest, FreeRecordsTakeNoPlaceAndRecordsFreedLaterAreSkippedButCounted) {
  const int e = Ent("Order");
  const int f = Ent("Item");
  Assoc(1, e);                    // 0
  const int hole = Assoc(0, e);   // 1, freed before the build
  const int later = Assoc(1, f);  // 2, freed after the build
  Assoc(0, f);                    // 3
  Free(m->assocs, m->assoc_ids, m->nassocs, hole);
  CDataUsageIndex index(m, 1, 0, 0);
  EXPECT_EQ(index.count_arr_assocs(0), 1);
  EXPECT_EQ(index.count_arr_assocs(1), 2);
  // GetAssocIV gives the start of a run inside the index, not a record number. ICOM 0 has one
  // entry at position 0, so the run of ICOM 1 starts at 1.
  EXPECT_EQ(index.GetAssocIV(0), 0) << "ICOM 0's run comes first";
  EXPECT_EQ(index.GetAssocIV(1), 1);
  EXPECT_EQ(index.ck_assoc(1, f, -1), 1);

  // The index is not told of this change and keeps two entries for ICOM 1, so each lookup has to
  // test the record itself and pass over one that has become free.
  Free(m->assocs, m->assoc_ids, m->nassocs, later);
  EXPECT_EQ(index.count_arr_assocs(1), 2) << "still counted";
  EXPECT_EQ(index.ck_assoc(1, f, -1), 0) << "but skipped";
  EXPECT_EQ(index.FindAssoc(1, f, -1), -1);
  EXPECT_EQ(index.FindAssoc(1, e, -1), 0);
  // The array ends with a null entry and is freed by the caller.
  sAssoc** records = index.get_arr_assocs(1, 2);
  ASSERT_NE(records, nullptr);
  EXPECT_EQ(records[0], &m->assocs[0]);
  EXPECT_EQ(records[1], nullptr);
  farzfree(records);
  EXPECT_EQ(Walk(index), (std::vector<int>{3, 0}));
}

TEST_F(DataUsageIndexTest, AnAttributeAloneCarriesItsEntityButIsNotTheEntityRecord) {
  const int e = Ent("Order");
  const int id = Att(e, "id");
  const int date = Att(e, "date");
  Assoc(0, e, id);
  CDataUsageIndex index(m, 1, 0, 0);
  // Attribute -1 means different things to the two calls. ck_assoc asks whether anything of the
  // entity is carried, and the id is enough; FindAssoc wants the record whose own attribute is -1,
  // and there is none.
  EXPECT_EQ(index.ck_assoc(0, e, -1), 1);
  EXPECT_EQ(index.ck_assoc(0, e, id), 1);
  EXPECT_EQ(index.ck_assoc(0, e, date), 0);
  EXPECT_EQ(index.FindAssoc(0, e, -1), -1);
  EXPECT_EQ(index.FindAssoc(0, e, id), 0);
  EXPECT_EQ(index.ck_assoc(1, e, -1), 0) << "another ICOM";

  m->ents[e].eflags = 0;  // a free entity record carries nothing
  EXPECT_EQ(index.ck_assoc(0, e, -1), 0);
  EXPECT_EQ(index.ck_assoc(0, e, id), 0);
  m->ents[e].eflags = kEntityInUse;
  EXPECT_EQ(index.ck_assoc(0, -1, -1), 0);
  EXPECT_EQ(index.ck_assoc(0, 99, -1), 0);
}

TEST_F(DataUsageIndexTest, AnAddedAssociationIsVisibleAtOnce) {
  const int e = Ent("Order");
  const int f = Ent("Item");
  Assoc(2, e);
  Assoc(0, e);
  CDataUsageIndex index(m, 1, 0, 0);
  index.CreateArrowNameIndexVectors();
  const int r = Assoc(1, f);  // ICOM 1 had no run
  // Adding the row to the model is not enough: the index learns of it through this call.
  index.AddAssocAccIdx(1, r);
  EXPECT_EQ(index.ck_assoc(1), 1);
  EXPECT_EQ(index.ck_assoc(1, f, -1), 1);
  EXPECT_EQ(index.FindAssoc(1, f, -1), r);
  EXPECT_EQ(Walk(index), (std::vector<int>{1, r, 0}));

  // Into an existing run that comes first: the later runs move up.
  const int r0 = Assoc(0, f);
  index.AddAssocAccIdx(0, r0);
  EXPECT_EQ(index.count_arr_assocs(0), 2);
  EXPECT_EQ(index.FindAssoc(0, f, -1), r0);
  // The run of ICOM 2 starts one place later after each of the two additions. A start left
  // unshifted would make this lookup search a neighbour's run.
  EXPECT_EQ(index.FindAssoc(2, e, -1), 0);
  EXPECT_EQ(index.FindAssoc(1, f, -1), r);
  EXPECT_EQ(Walk(index), (std::vector<int>{r0, 1, r, 0}));
}

TEST_F(DataUsageIndexTest, WalkFollowsIcomNamesWithUnusedIcomsLast) {
  const int e = Ent("Order");
  farzfree(m->icoms[0].name);
  m->icoms[0].name = pm::procdata::DupText("zeta");
  farzfree(m->icoms[1].name);
  m->icoms[1].name = pm::procdata::DupText("alpha");
  Assoc(0, e);
  Assoc(1, e);
  Assoc(2, e);
  CDataUsageIndex index(m, 1, 0, 0);
  EXPECT_EQ(Walk(index), (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(index.GetNextAssoc(), -1) << "stays at the end";
}

TEST_F(DataUsageIndexTest, SortedRunsFollowTheEntityAttributeAndRoleKeys) {
  const int order = Ent("Order");
  const int item = Ent("Item");
  const int qty = Att(item, "qty");
  const int code = Att(item, nullptr);
  // An attribute without a name sorts by its parent name, and "aaa" before "qty" puts record 3
  // ahead of record 1. Record 2, with no attribute, comes before both.
  m->atts[code].parentname = pm::procdata::DupText("aaa");
  Assoc(0, order);            // 0
  Assoc(0, item, qty);        // 1
  Assoc(0, item, -1);         // 2
  Assoc(0, item, code);       // 3: sorts by its parent name
  Crud(0, 1, order, 1, 'M');  // 0
  Crud(0, 0, order, 1, 'O');  // 1
  Crud(0, 0, item, 1, 'O');   // 2
  Crud(0, 0, order, 1, 'I');  // 3
  CDataUsageIndex index(m, 2, 2, 0);
  EXPECT_EQ(Walk(index), (std::vector<int>{2, 3, 1, 0}));
  // act0 < act1; within act0: I before O; within O: Item before Order.
  EXPECT_EQ(WalkCruds(index), (std::vector<int>{3, 2, 1, 0}));

  // A record added to a sorted table takes its place in the run.
  const int c = Crud(0, 0, item, 1, 'C');
  index.AddCrudAccIdx(0, c);
  EXPECT_EQ(WalkCruds(index), (std::vector<int>{3, c, 2, 1, 0}));
}

TEST_F(DataUsageIndexTest, EntitiesNamedAlikeInTwoDataModelsSortByFullDisplayName) {
  DataModel("Stock", nullptr);
  DataModel("Sales", nullptr);
  const BYTE guid[16] = {};
  const PtUCObjectId id(guid, 1);
  // A data model gets a display name just when it has a repository id. Without one here, the two
  // entities would tie on "Order".
  for (int i = 0; i < 2; ++i) m->extrecs[i].qnid = new PtUCObjectId(id);
  set_FullTVModDisplayNames(m);
  const int stock = Ent("Order", 0);
  const int sales = Ent("Order", 1);
  Assoc(0, stock);
  Assoc(0, sales);
  CDataUsageIndex index(m, 2, 0, 0);
  EXPECT_EQ(Walk(index), (std::vector<int>{1, 0})) << "Order { Sales } before Order { Stock }";
  EXPECT_STREQ(m->ents[stock].name, "Order") << "no twin within one data model: no rename";
}

TEST_F(DataUsageIndexTest, CrudAndIrunLookupsCompareSevenRoleBitsAndFourValueBits) {
  const int e = Ent("Order");
  const int a = Att(e, "id");
  // This helper takes the ICOM before the activity, while the index lookups take the activity
  // first. 0x15 cut to four bits is 5, and the role still matches 'O' because bit 0x80 is ignored.
  Crud(1, 2, e, 0x15, 'O' | 0x80);  // value C + U, a bit above; role with the mark bit
  Irun(1, 2, a, 0x0A, 'I');
  CDataUsageIndex index(m, 0, 1, 1);
  EXPECT_EQ(index.FindCRUD(2, 1, 'O', e), 0);
  EXPECT_EQ(index.GetCRUD(2, 1, 'O', e), 5);
  EXPECT_EQ(index.ck_crud(2, 1, 'O', e, 5), 1);
  // The value has to be equal: 4 is one of the bits in 5, yet the check fails.
  EXPECT_EQ(index.ck_crud(2, 1, 'O', e, 4), 0);
  EXPECT_EQ(index.ck_crud(2, 1, 'I', e, 5), 0);
  EXPECT_EQ(index.ck_crud(1, 1, 'O', e, 5), 0);
  // 255 stands for no record; a value cut to four bits cannot exceed 15.
  EXPECT_EQ(index.GetCRUD(2, 0, 'O', e), 255);
  EXPECT_EQ(index.GetIRUN(2, 1, 'I', a), 0x0A);
  EXPECT_EQ(index.ck_irun(2, 1, 'I', a, 0x1A), 1);
  EXPECT_EQ(index.FindIRUN(2, 1, 'C', a), -1);

  // Each text has four fixed places, blank where the bit is clear. 5 is bits 1 and 4, giving C and
  // U; 0x0A is bits 2 and 8, giving R and N; a missing record gives four blanks.
  struct Text {
    char* text;
    const char* expected;
  } texts[] = {{index.GetCRUDStr(2, 1, 'O', e), "C U "},
               {index.GetIRUNStr(2, 1, 'I', a), " R N"},
               {index.GetCRUDStr(0, 1, 'O', e), "    "}};
  for (const Text& t : texts) {
    EXPECT_STREQ(t.text, t.expected);
    farzfree(t.text);
  }

  m->ents[e].eflags = 0;
  EXPECT_EQ(index.ck_crud(2, 1, 'O', e, 5), 0) << "a free entity";
  m->ents[e].eflags = kEntityInUse;
  EXPECT_EQ(index.ck_crud(2, 1, 'O', -1, 5), 0);
}

TEST_F(DataUsageIndexTest, ArrayOfAssociationsGrowsPastTheExpectedCount) {
  const int e = Ent("Order");
  for (int i = 0; i < 5; ++i) Assoc(2, e, -1);
  CDataUsageIndex index(m, 1, 0, 0);
  // The second argument is an expected count, not a limit: 2 is passed and five records come back.
  sAssoc** records = index.get_arr_assocs(2, 2);
  ASSERT_NE(records, nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(records[i], &m->assocs[i]);
  farzfree(records);
}

TEST_F(DataUsageIndexTest, RecordsNamingIcomsOutsideTheTableAreLeftOut) {
  const int e = Ent("Order");
  Assoc(m->icomslots + 3, e);
  Assoc(1, e);
  CDataUsageIndex index(m, 1, 0, 0);
  EXPECT_EQ(index.count_arr_assocs(1), 1);
  EXPECT_EQ(index.ck_assoc(m->icomslots + 3), 0);
  EXPECT_EQ(Walk(index), (std::vector<int>{1}));
}

}  // namespace
}  // namespace pm::test
