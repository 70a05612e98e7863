// The sorted search indexes: empty and boundary behaviour shared by all
// nine, the untitled arrow key, the composed data model key, entities of
// data models, and attributes that share a shown name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modelstudio/diagramkinds/core/search_indexes.h"
#include "modelstudio/diagramkinds/core/tests/chart_fixture.h"

namespace {

using pm::procdata::DupText;

// Adds one slot at the end and returns it; slots is raised here, so callers must not raise it
// again. The reference holds only until the same table grows again, since reallocation may move
// the table.
template <typename T>
T& Grow(T*& table, int& slots) {
  table = static_cast<T*>(farzrecalloc(table, slots, slots + 1, sizeof(T)));
  return table[slots++];
}

// The helpers are public because the fill functions of IndexKind call them from outside the class.
// Those that add an object return its position in the model's table, which is the id the indexes
// report.
class SearchIndexTest : public pm::test::ChartTest {
 public:
  int DataModel(const char* name, const char* dispname, DWORD first, DWORD number) {
    sTVSource& s = Grow(m->extrecs, m->nextrecs);
    s.name = DupText(name);
    s.dispname = dispname ? DupText(dispname) : nullptr;
    // The bytes run from 0 to 15 and only byte 0 is replaced, so first and number alone tell two
    // identifiers apart.
    BYTE guid[16] = {};
    for (int i = 0; i < 16; ++i) guid[i] = static_cast<BYTE>(i);
    guid[0] = static_cast<BYTE>(first);
    // The model owns the identifier and deletes it when it is freed.
    s.qnid = std::make_unique<PtUCObjectId>(guid, number).release();
    m->extrecs_on = m->nextrecs;
    return m->nextrecs - 1;
  }
  // dm is the position of a data model in extrecs; -1 makes an entity that belongs to none.
  int Entity(const char* name, int dm = -1) {
    sEnt& e = Grow(m->ents, m->entslots);
    e.name = DupText(name);
    e.tvsrc = dm;
    e.eflags = kEntityInUse;
    ++m->nents;
    return m->entslots - 1;
  }
  int Attribute(int ent, const char* prefix, const char* name) {
    // The attribute id table runs parallel to the attribute table.
    int id_slots = m->attslots;
    // Counts on a copy, so that attslots still holds the old size when the attribute table grows
    // next. Passing attslots to both calls would raise it twice.
    Grow(m->att_ids, id_slots);
    sEA& a = Grow(m->atts, m->attslots);
    a.parentname = prefix ? DupText(prefix) : nullptr;
    a.name = name ? DupText(name) : nullptr;
    a.ent = ent;
    a.eflags = kEntityInUse;
    ++m->natts;
    return m->attslots - 1;
  }
  int Arrow(const char* name) {
    const int i = new_icom(m);
    m->icoms[i].name = name ? DupText(name) : nullptr;
    return i;
  }
  int CostCentre(const char* name) {
    sCcent& c = Grow(m->costctrs, m->costctrslots);
    c.name = DupText(name);
    c.inuse = 1;
    ++m->ncostctrs;
    return m->costctrslots - 1;
  }
  int Udf(const char* name) {
    sUdf& u = Grow(m->udfs, m->udfslots);
    u.name = DupText(name);
    u.type = XVUdpDataType::kText;
    ++m->nudfs;
    return m->udfslots - 1;
  }
  // The position of the walk lives in the index, so this moves it: GetFirstId rewinds, GetNextId
  // steps on, and -1 ends the walk.
  static std::vector<LONG> Ids(CsBaseIndex& index) {
    std::vector<LONG> ids;
    for (LONG id = index.GetFirstId(); id != -1; id = index.GetNextId()) ids.push_back(id);
    return ids;
  }

  pm::test::ChartModel model_;
  // Declared after model_, whose m it copies at construction.
  sModel* m = model_.m;
};

struct IndexKind {
  const char* name;
  std::function<std::unique_ptr<CsBaseIndex>(sModel*)> make;
  // Adds three objects named "b", "a", "c" (answering their ids).
  std::function<std::vector<LONG>(SearchIndexTest&)> fill;
};

// The parameter is a position in Kinds(), not an id in the model.
class EveryIndexTest : public SearchIndexTest, public ::testing::WithParamInterface<int> {};

// Built once, on first use. The order matters: the data models must stay at position 2, which one
// test singles out, and the number of entries must match the range given to the test suite.
const std::vector<IndexKind>& Kinds() {
  static const std::vector<IndexKind> kinds = [] {
    std::vector<IndexKind> k;
    // Adds the names out of order, so ids that merely follow creation order cannot pass for sorted
    // ones.
    auto three = [](auto add) {
      std::vector<LONG> ids;
      for (const char* n : {"b", "a", "c"}) ids.push_back(add(n));
      return ids;
    };
    auto as = [](SearchIndexTest& t) -> SearchIndexTest& { return t; };
    // The fill functions capture by value because they are kept after the locals of this builder
    // are gone. The inner lambdas run before fill returns, so they may capture by reference.
    k.push_back(
        {"arrows", [](sModel* m) { return std::make_unique<CsIcomIndex>(m); },
         [=](SearchIndexTest& t) { return three([&](const char* n) { return as(t).Arrow(n); }); }});
    k.push_back({"cost centres", [](sModel* m) { return std::make_unique<CsCcentIndex>(m); },
                 [=](SearchIndexTest& t) {
                   return three([&](const char* n) { return as(t).CostCentre(n); });
                 }});
    k.push_back({"data models", [](sModel* m) { return std::make_unique<CsERModelIndex>(m); },
                 [=](SearchIndexTest& t) {
                   // All three share one identifier, which leaves the name to decide the order.
                   return three([&](const char* n) { return as(t).DataModel(n, n, 1, 1); });
                 }});
    k.push_back({"entities", [](sModel* m) { return std::make_unique<CsEntityIndex>(m); },
                 [=](SearchIndexTest& t) {
                   return three([&](const char* n) { return as(t).Entity(n); });
                 }});
    k.push_back({"attributes", [](sModel* m) { return std::make_unique<CsEAIndex>(m); },
                 [=](SearchIndexTest& t) {
                   // The attributes need an owning entity; without a prefix, their shown name is
                   // just the name.
                   const int e = as(t).Entity("E");
                   return three([&](const char* n) { return as(t).Attribute(e, nullptr, n); });
                 }});
    k.push_back(
        {"UDP definitions", [](sModel* m) { return std::make_unique<CsUdfIndex>(m); },
         [=](SearchIndexTest& t) { return three([&](const char* n) { return as(t).Udf(n); }); }});
    auto dict = [](SearchIndexTest& t) { return t.model_.Dict(); };
    k.push_back({"role groups", [](sModel* m) { return std::make_unique<CsRoleGroupIndex>(m); },
                 [=](SearchIndexTest& t) {
                   return three([&](const char* n) {
                     long id = -1;
                     dict(t)->GetRoleTypeList()->AddItem(CRDRoleTypeContext(), id);
                     dict(t)->GetRoleTypeList()->GetItemAt(id)->SetName(n);
                     return static_cast<LONG>(id);
                   });
                 }});
    k.push_back({"roles", [](sModel* m) { return std::make_unique<CsRoleIndex>(m); },
                 [=](SearchIndexTest& t) {
                   return three([&](const char* n) {
                     long id = -1;
                     dict(t)->GetRoleList()->AddItem(CRDRoleContext(), id);
                     dict(t)->GetRoleList()->GetItemAt(id)->SetName(n);
                     return static_cast<LONG>(id);
                   });
                 }});
    k.push_back({"resources", [](sModel* m) { return std::make_unique<CsResourceIndex>(m); },
                 [=](SearchIndexTest& t) {
                   return three([&](const char* n) {
                     long id = -1;
                     dict(t)->GetResourceList()->AddItem(CRDResourceContext(), id);
                     dict(t)->GetResourceList()->GetItemAt(id)->SetName(n);
                     return static_cast<LONG>(id);
                   });
                 }});
    return k;
  }();
  return kinds;
}

TEST_P(EveryIndexTest, EmptyModelGivesAnEmptyIndex) {
  const IndexKind& kind = Kinds()[GetParam()];
  SCOPED_TRACE(kind.name);
  auto index = kind.make(m);
  EXPECT_EQ(index->GetFirstId(), -1);
  // Starts at an impossible value to prove that a failed search still writes the insertion point,
  // 0 in an empty index.
  LONG location = 99;
  EXPECT_EQ(index->FindID("a", location), -1);
  EXPECT_EQ(location, 0);
  EXPECT_EQ(index->GetIdFromLoc(0), -1);
  auto none = kind.make(nullptr);
  EXPECT_EQ(none->GetFirstId(), -1);
}

TEST_P(EveryIndexTest, SortsFindsInsertsAtTheReportedLocationAndDeletes) {
  const IndexKind& kind = Kinds()[GetParam()];
  SCOPED_TRACE(kind.name);
  const std::vector<LONG> ids = kind.fill(*this);  // b, a, c
  auto index = kind.make(m);
  EXPECT_EQ(Ids(*index), (std::vector<LONG>{ids[1], ids[0], ids[2]}));
  LONG location = -1;
  // Data models are found by their composed key only.
  if (GetParam() != 2) {
    // The sorted keys a, b, c stand at locations 0, 1 and 2. The key bb falls after b at 1, so it
    // reports 2, the place c now holds.
    EXPECT_EQ(index->FindID("c", location), ids[2]);
    EXPECT_EQ(location, 2);
    EXPECT_EQ(index->FindID("bb", location), -1);
    EXPECT_EQ(location, 2) << "where bb would go";
  }
  // A key above all reports the count; adding there appends.
  EXPECT_EQ(index->FindID("zzz", location), -1);
  EXPECT_EQ(location, 3);
  // The index takes the id as given: 77 names no object in the model and is still read back at
  // location 3.
  index->AddIdx(location, 77);
  EXPECT_EQ(index->GetCount(), 4);
  EXPECT_EQ(index->GetIdFromLoc(3), 77);
  // Deleting the last location only lowers the count.
  index->DeleteID(3);
  EXPECT_EQ(Ids(*index), (std::vector<LONG>{ids[1], ids[0], ids[2]}));
  // Removes a, and the entries behind it move down by one, so b is now at 0 and c at 1.
  index->DeleteID(0);
  EXPECT_EQ(Ids(*index), (std::vector<LONG>{ids[0], ids[2]}));
  index->DeleteID(5);
  EXPECT_EQ(index->GetCount(), 2) << "a location outside changes nothing";
}

// The upper bound is excluded, so this runs positions 0 to 8; a further kind needs a higher bound.
INSTANTIATE_TEST_SUITE_P(Nine, EveryIndexTest, ::testing::Range(0, 9));

TEST_F(SearchIndexTest, UnnamedArrowIsFoundByItsUntitledNameWithoutCase) {
  for (const char* n : {"Order", "Invoice", "Bill", "Stock", "order form"}) Arrow(n);
  const int unnamed = Arrow(nullptr);
  ASSERT_EQ(unnamed, 5);
  Arrow("");  // 6: empty counts as unnamed too
  CsIcomIndex index(m);
  LONG location = -1;
  EXPECT_EQ(index.FindID("untitled arrow 5", location), 5);
  EXPECT_EQ(index.FindID("UNTITLED ARROW 6", location), 6);
  // The whole key has to match apart from case, so this gives arrow 0 and not "order form".
  EXPECT_EQ(index.FindID("ORDER", location), 0);
  // GetName gives the stored name, so the unnamed one has none.
  std::vector<std::string> names;
  for (LONG id = index.GetFirstId(); id != -1; id = index.GetNextId()) {
    const char* n = index.GetName();
    names.push_back(n ? n : "(none)");
  }
  // The two unnamed arrows come last because they are sorted as "untitled arrow 5" and "untitled
  // arrow 6", both after Stock, and not by their stored names.
  EXPECT_EQ(names, (std::vector<std::string>{"Bill", "Invoice", "Order", "order form", "Stock",
                                             "(none)", ""}));
}

TEST_F(SearchIndexTest, DataModelKeyIsTheNameWithIdentifierAndBothOfOneNameAreKept) {
  const int second = DataModel("Sales", "Sales B", 0xB0, 7);
  const int first = DataModel("Sales", "Sales A", 0xA0, 0xFFFFFFFF);
  // This record has a name but no identifier, and the walk below must not show it; by name alone
  // it would come first.
  sTVSource& no_id = Grow(m->extrecs, m->nextrecs);
  no_id.name = DupText("Aardvark");
  CsERModelIndex index(m);
  EXPECT_EQ(Ids(index), (std::vector<LONG>{first, second})) << "ordered by the composed text";
  std::string scratch;
  // The first four bytes A0 01 02 03 print in reverse as 030201A0, the next two pairs are swapped
  // to 0504 and 0706, and the rest keep their order. The number prints as signed, so 0xFFFFFFFF
  // becomes -1.
  EXPECT_STREQ(index.KeyText(first, scratch), "Sales { 030201A0-0504-0706-0809-0A0B0C0D0E0F } -1");
  EXPECT_STREQ(index.KeyText(second, scratch), "Sales { 030201B0-0504-0706-0809-0A0B0C0D0E0F } 7");
  LONG location = -1;
  EXPECT_EQ(index.FindID("Sales", location), -1) << "the name alone is no key";
  EXPECT_EQ(index.FindID("Sales { 030201B0-0504-0706-0809-0A0B0C0D0E0F } 7", location), second);
  EXPECT_EQ(location, 1);
  // GetName answers for the entry the walk stands on, so the walk has to be started first. It
  // gives the plain name, not the composed key.
  index.GetFirstId();
  EXPECT_STREQ(index.GetName(), "Sales");
}

TEST_F(SearchIndexTest, EntityOfADataModelIsNeverFound) {
  const int dm_b = DataModel("Zed", "B model", 2, 2);
  const int dm_a = DataModel("Yew", "A model", 1, 1);
  const int only_dm = Entity("Customer", dm_a);
  const int in_b = Entity("Order", dm_b);
  const int in_a = Entity("Order", dm_a);
  const int local = Entity("Order");
  CsEntityIndex index(m);
  EXPECT_EQ(Ids(index), (std::vector<LONG>{only_dm, local, in_a, in_b}))
      << "no data model first, then by the data model's display name";
  LONG location = -1;
  // Customer exists only in a data model, so the search fails although the index lists it. Of the
  // three Orders, only the local one at location 1 may be returned.
  EXPECT_EQ(index.FindID("Customer", location), -1);
  EXPECT_EQ(index.FindID("Order", location), local);
  EXPECT_EQ(location, 1);
}

TEST_F(SearchIndexTest, AttributesSharingAShownNameAreFoundByTheirEntity) {
  // Five entities, each with an attribute shown as "key.code": the binary
  // search lands in the middle of the run, and each one must still be found.
  std::vector<int> ents, atts;
  for (const char* n : {"E", "C", "A", "D", "B"}) ents.push_back(Entity(n));
  for (int e : ents) atts.push_back(Attribute(e, "key", "code"));
  // Prefix and name are joined by a dot, so this unprefixed attribute looks the same as the
  // others. Entity E now owns two matches, and the loop accepts either of them for k == 0.
  const int plain = Attribute(ents[0], nullptr, "key.code");  // the same shown name
  const int other = Attribute(ents[1], nullptr, "amount");
  CsEAIndex index(m);
  LONG location = -1;
  for (std::size_t k = 0; k < ents.size(); ++k) {
    SCOPED_TRACE(m->ents[ents[k]].name);
    const LONG found = index.FindID("key.code", ents[k], location);
    EXPECT_TRUE(found == atts[k] || (k == 0 && found == plain)) << found;
    // The reported location must belong to the attribute returned, not to the place in the run
    // where the search first landed.
    EXPECT_EQ(index.GetIdFromLoc(location), found);
  }
  // An entity of -1 accepts a match from any entity, whereas an id that names no entity finds
  // nothing.
  const LONG any = index.FindID("key.code", -1, location);
  EXPECT_NE(any, -1);
  EXPECT_EQ(index.FindID("key.code", ents[1] + 100, location), -1) << "no such entity";
  EXPECT_EQ(index.FindID("amount", ents[0], location), -1) << "amount belongs to C";
  EXPECT_EQ(index.FindID("amount", location), other);
  char* shown = index.GetNameAtLoc(location);
  EXPECT_STREQ(shown, "amount");
  // The caller owns the text from GetNameAtLoc and must free it. A location at or past the count,
  // checked next with the count itself, gives null.
  farzfree(shown);
  EXPECT_EQ(index.GetNameAtLoc(index.GetCount()), nullptr);
}

}  // namespace
