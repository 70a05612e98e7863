// Segmented property and heir sets, ownee and property iterators with the
// framework's filters and sorter, and tree cloning.
#include <gtest/gtest.h>

#include <vector>

#include "framework/coremeta/gv_object_filters.h"
#include "framework/coremeta/gv_tree_cloner.h"
#include "framework/coremeta/tests/gv_value_fixture.h"

namespace coremeta_test {
namespace {

// Registers six property types, 5 to 10, each holding a single long, so that a set can be filled
// past its first segment of four. The properties belong to holder; a GVPropertySet under test
// merely points at them, so taking one out of a set leaves it on the object.
class SetTest : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    for (std::int16_t type = 5; type <= 10; ++type)
      new GVPropertyFactoryT<GVSPropertyT<long>>(type, "P", KWTTrue, KWTFalse, 1);
    holder = Make(kT1);
  }
  // A property of the type, held by the fixture's object.
  GVProperty* Property(std::int16_t type) { return New(holder, type); }
  static std::vector<std::int16_t> Walk(const GVPropertySet& set) {
    std::vector<std::int16_t> out;
    GVPropertySetIter it(set);
    while (++it == KWTTrue) {
      EXPECT_NE(it.GetValue(), nullptr);
      out.push_back(it.GetValue() != nullptr ? it.GetValue()->GetType() : 0);
    }
    return out;
  }
  static int Segments(const GVPropertySet& set) {
    int n = 0;
    for (auto* s = set.GetFirstSegment(); s != nullptr; s = s->next) ++n;
    return n;
  }
  GVObject* holder = nullptr;
};

// One segment has room for four properties: types 5 to 8 fill the first, and 9 makes Insert add a
// second. Elements keep their slots, so the walk gives slot order, which is neither type order nor
// insertion order once a freed slot has been filled again.
TEST_F(SetTest, FifthPropertyOpensASecondSegmentAndFreedSlotsAreReused) {
  GVPropertySet set;
  EXPECT_EQ(set.GetFirstSegment(), nullptr);
  EXPECT_EQ(Walk(set), std::vector<std::int16_t>{});
  std::vector<GVProperty*> p;
  for (std::int16_t type = 5; type <= 9; ++type) {
    p.push_back(Property(type));
    ASSERT_EQ(set.Insert(p.back()), KWTTrue);
    EXPECT_EQ(Segments(set), type <= 8 ? 1 : 2) << type;
  }
  EXPECT_EQ(set.Insert(p[2]), KWTFalse) << "a second property of type 7";
  EXPECT_EQ(set.GetCount(), 5);
  EXPECT_EQ(set.Delete(std::int16_t{6}), KWTTrue);
  EXPECT_EQ(set.Delete(std::int16_t{6}), KWTFalse);
  EXPECT_EQ(set.Contains(6), KWTFalse);
  // Deleting type 6 freed the second slot of the first segment. Type 10 goes there and not behind
  // 9, so the walk reads 5, 10, 7, 8, 9 and there are still two segments.
  ASSERT_EQ(set.Insert(Property(10)), KWTTrue);
  EXPECT_EQ(Segments(set), 2);
  EXPECT_EQ(Walk(set), (std::vector<std::int16_t>{5, 10, 7, 8, 9}));
  GVProperty* found = nullptr;
  EXPECT_EQ(set.FindValue(8, found), KWTTrue);
  EXPECT_EQ(found, p[3]);
  EXPECT_EQ(set.FindValue(6, found), KWTFalse);
  EXPECT_EQ(found, p[3]) << "left alone";
}

TEST_F(SetTest, SetsWithFreedSlotsYieldOnlyTheirElements) {
  struct Case {
    std::vector<int> deleted;  // indexes of the five types 5..9
    std::vector<std::int16_t> left;
  };
  // The second case empties the whole first segment while 9 sits in the second, so the iterator
  // has to step over a segment without elements. The third empties the last segment, where the
  // walk has to end after 8. The last one empties both.
  const Case cases[] = {
      {{0}, {6, 7, 8, 9}},
      {{0, 1, 2, 3}, {9}},
      {{4}, {5, 6, 7, 8}},
      {{0, 1, 2, 3, 4}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deleted.size());
    GVPropertySet set;
    std::vector<GVProperty*> p;
    for (std::int16_t type = 5; type <= 9; ++type) {
      // holder still has the properties made for the previous case, because Delete took them out
      // of that case's set alone. They are looked up and reused here; FindProperty answers a const
      // pointer, hence the cast.
      p.push_back(holder->FindProperty(type, KWTTrue) != nullptr
                      ? const_cast<GVProperty*>(holder->FindProperty(type, KWTTrue))
                      : Property(type));
      set.Insert(p.back());
    }
    for (int i : c.deleted) EXPECT_EQ(set.Delete(p[static_cast<std::size_t>(i)]), KWTTrue);
    EXPECT_EQ(Walk(set), c.left);
    EXPECT_EQ(set.GetCount(), c.left.size());
  }
  GVHeirSet heirs;
  GVObject* a = Make(kT1);
  GVObject* b = Make(kT1);
  heirs.Insert(a);
  heirs.Insert(b);
  heirs.Insert(a);  // duplicates are not looked for
  // The list is a, b, a at this point. Delete takes out the first match alone, which leaves b, a
  // in their old order.
  EXPECT_EQ(heirs.Delete(a), KWTTrue);
  EXPECT_EQ(heirs.GetHeirs(), (std::vector<GVObject*>{b, a}));
  GVHeirSetIter it(heirs);
  EXPECT_EQ(it.GetValue(), nullptr) << "before the first step";
  ASSERT_EQ(++it, KWTTrue);
  EXPECT_EQ(it.GetValue(), b);
  it.Reset();
  EXPECT_EQ(it.GetValue(), nullptr);
  EXPECT_EQ(it.GetCount(), 2);
}

TEST_F(SetTest, OwneeFilterOnTypeYieldsTheSubtypesInListOrder) {
  GVObject* owner = Make(kT1);
  // Type 2 is not derived from kT1, so the filter drops this ownee. GetCount below counts the
  // accepted ownees, 2 of 3, before any step has been taken.
  Make(2, owner);
  GVObject* t2 = Make(kT2, owner);
  GVObject* t3 = Make(kT3, owner);
  GVOwneeFilterOnType filter(kT1);
  GVOwneeListIter it(owner, &filter, nullptr);
  EXPECT_EQ(it.GetCount(), 2);
  std::vector<GVObject*> seen;
  while (++it == KWTTrue) seen.push_back(it.GetValue());
  EXPECT_EQ(seen, (std::vector<GVObject*>{t2, t3}));
  GVOwneeListIter copy = it;
  // The walk has run to its end by now, so the copy must be put back to the start before it can
  // step to t2 again.
  copy.Reset(KWTFalse);
  EXPECT_EQ(++copy, KWTTrue);
  EXPECT_EQ(copy.GetValue(), t2);
}

TEST_F(SetTest, SortedPropertyIteratorKeepsItsSnapshotUntilRecounted) {
  // The properties are added as 9, 5, 7 behind the id property 132 that the object already has, so
  // a sorted result can't come from the storage order.
  for (std::int16_t type : {9, 5, 7}) Property(type);
  GVPropertyFilterOnNotNulled valued;
  GVPropertySortOnType sorter;
  auto walk = [](GVPropertyListIter& it) {
    std::vector<std::int16_t> out;
    while (++it == KWTTrue) out.push_back(it.GetValue()->GetType());
    return out;
  };
  GVPropertyListIter it(holder, nullptr, &sorter);
  EXPECT_EQ(walk(it), (std::vector<std::int16_t>{5, 7, 9, 132}));
  Property(6);
  // Reset(KWTFalse) restarts the walk over the list taken before, and 6 stays unseen.
  // Reset(KWTTrue) collects and sorts the properties again, which brings 6 in.
  it.Reset(KWTFalse);
  EXPECT_EQ(walk(it), (std::vector<std::int16_t>{5, 7, 9, 132})) << "the old snapshot";
  it.Reset(KWTTrue);
  EXPECT_EQ(walk(it), (std::vector<std::int16_t>{5, 6, 7, 9, 132}));
  // Without a sorter the walk is live: a property added meanwhile is met.
  GVPropertyListIter live(holder, nullptr, nullptr);
  // The first step lands on 132, the object's oldest property. Type 8 is then added behind the
  // current position and still turns up, last.
  ASSERT_EQ(++live, KWTTrue);
  Property(8);
  std::vector<std::int16_t> rest;
  while (++live == KWTTrue) rest.push_back(live.GetValue()->GetType());
  EXPECT_EQ(rest, (std::vector<std::int16_t>{9, 5, 7, 6, 8}));
  // New properties are nulled until they get a value.
  GVPropertyListIter valuedOnly(holder, &valued, &sorter);
  EXPECT_EQ(walk(valuedOnly), (std::vector<std::int16_t>{132}));
  EXPECT_EQ(valuedOnly.GetCount(), 1);
  // Without its implementation the iterator answers -1 as count and refuses to step.
  // AllocateImplementation builds it again from the same object, filter and sorter, so the count
  // is 1 as before.
  valuedOnly.FreeImplementation();
  EXPECT_EQ(valuedOnly.GetCount(), -1);
  EXPECT_EQ(++valuedOnly, KWTFalse);
  valuedOnly.AllocateImplementation();
  EXPECT_EQ(valuedOnly.GetCount(), 1);
}

TEST_F(SetTest, PropertyFiltersOnPresenceReferenceAndDefaultEquality) {
  GVObject* owner = Make(kT1);
  GVObject* unnamed = Make(kT2, owner);
  GVObject* named = Make(kT2, owner);
  SetString(named, kName, "Box");
  GVObject* other = Make(kT3, owner);
  struct Case {
    KWTBoolean present;
    std::vector<GVObject*> accepted;
  };
  // The value 2 is neither of the two constants and selects like KWTFalse. The kT3 object has no
  // name either, yet no case accepts it, since the filter asks for kT2 objects.
  for (const Case& c : {Case{KWTFalse, {unnamed}}, Case{KWTTrue, {named}},
                        Case{static_cast<KWTBoolean>(2), {unnamed}}}) {
    SCOPED_TRACE(c.present);
    GVOwneeFilterOnPropExistence filter(kT2, kName, c.present);
    std::vector<GVObject*> seen;
    for (GVObject* o : {unnamed, named, other})
      if (filter.Test(o) == KWTTrue) seen.push_back(o);
    EXPECT_EQ(seen, c.accepted);
  }
  GVSRefAccessor ref(other);
  named->SetProperty(kReference, ref, 2);
  GVOwneeFilterOnPropRefValue refersToOther(kT2, kReference, other);
  GVOwneeListIter referring(owner, &refersToOther, nullptr);
  ASSERT_EQ(++referring, KWTTrue);
  EXPECT_EQ(referring.GetValue(), named);
  EXPECT_EQ(++referring, KWTFalse);

  GVPropertyFilterDefaultEquality equality;
  std::vector<std::int16_t> compared;
  GVPropertyListIter properties(named, &equality, nullptr);
  while (++properties == KWTTrue) compared.push_back(properties.GetValue()->GetType());
  EXPECT_EQ(compared, std::vector<std::int16_t>{kName}) << "neither the id nor the reference";
}

class CloneTest : public SetTest {
 protected:
  static std::string NameOf(GVObject* o) {
    GVSPropertyRawAccessorT<KWTString> a;
    return o->GetProperty(kName, a) == KWTTrue ? a.GetValue().data() : "";
  }
  static GVObject* Target(GVObject* o) {
    GVSRefAccessor a;
    return o->GetProperty(kReference, a) == KWTTrue ? a.GetValue() : nullptr;
  }
  GVObject* Named(std::int16_t type, GVObject* owner, const char* name) {
    GVObject* o = Make(type, owner);
    SetString(o, kName, name);
    return o;
  }
};

TEST_F(CloneTest, CloneReversesOwneesLeadsInnerReferencesToCopiesAndKeepsOuterOnes) {
  Recorder log;
  RecordingObjectSem created(log, "t2", 1);
  GVFactoryContext context;
  GVObjectSemReg::Register(kT2, &context, &created, KWTTrue);
  GVObject* outside = Make(kT1);
  GVObject* root = Named(kT1, nullptr, "Root");
  GVObject* p = Named(kT2, root, "P");
  GVObject* q = Named(kT2, root, "Q");
  GVObject* r = Named(kT2, root, "R");
  GVObject* x = Named(kT2, p, "X");
  GVSRefAccessor toR(r);
  x->SetProperty(kReference, toR, 2);
  GVSRefAccessor toOutside(outside);
  q->SetProperty(kReference, toOutside, 2);
  log.log.clear();

  GVObject* copy = root->CloneTree(nullptr);
  ASSERT_NE(copy, nullptr);
  roots.push_back(copy);
  EXPECT_EQ(log.log, std::vector<std::string>{}) << "clones fire no creation semantics";
  EXPECT_NE(copy->GetId(), root->GetId());
  // kCloneId on a copy holds the id of the object it was made from, which is how a copy can be
  // matched to its source.
  EXPECT_EQ(GetLong(copy, kCloneId), root->GetId());
  EXPECT_EQ(NameOf(copy), "Root");
  EXPECT_EQ(copy->GetOwner(), nullptr);
  std::vector<std::string> names;
  for (GVObject* o : copy->GetOwnees().items()) names.push_back(NameOf(o));
  EXPECT_EQ(names, (std::vector<std::string>{"R", "Q", "P"}));
  GVObject* rCopy = copy->GetOwnees().at(0);
  GVObject* qCopy = copy->GetOwnees().at(1);
  GVObject* pCopy = copy->GetOwnees().at(2);
  ASSERT_EQ(pCopy->GetOwnees().entries(), 1u);
  GVObject* xCopy = pCopy->GetOwnees().items().front();
  EXPECT_EQ(GetLong(xCopy, kCloneId), x->GetId());
  EXPECT_EQ(Target(xCopy), rCopy) << "inside the tree";
  EXPECT_EQ(Target(x), r) << "the source keeps its reference";
  EXPECT_EQ(Target(qCopy), outside) << "outside the tree";
  // The copy's references are live: removing the target clears them.
  rCopy->Expunge(KWTTrue);
  EXPECT_EQ(Target(xCopy), nullptr);

  KWTHSetT<long> ids([](const long& id) { return static_cast<unsigned>(id); });
  // Root, P, Q, R and X make five; outside is referred to but not owned and does not count.
  // Started at p, the call gathers P and X alone.
  root->GetAllIdsFromTree(ids, nullptr);
  EXPECT_EQ(ids.entries(), 5u);
  for (GVObject* o : {root, p, q, r, x}) EXPECT_EQ(ids.contains(o->GetId()), KWTTrue);
  KWTHSetT<long> below([](const long& id) { return static_cast<unsigned>(id); });
  root->GetAllIdsFromTree(below, p);
  EXPECT_EQ(below.entries(), 2u);
}

class RejectNamed : public KWTFilter<GVObject*> {
 public:
  explicit RejectNamed(std::string name) : m_name(std::move(name)) {}
  // An object without a name passes. The name is read after GetProperty has succeeded, because ||
  // stops at the first true operand.
  KWTBoolean Test(GVObject*& o) override {
    GVSPropertyRawAccessorT<KWTString> a;
    return ToKWTBoolean(o->GetProperty(kName, a) != KWTTrue || m_name != a.GetValue().data());
  }

 private:
  std::string m_name;
};

TEST_F(CloneTest, FilterLeavesOutRejectedSubtreesAndARejectedStartGivesNull) {
  GVObject* root = Named(kT1, nullptr, "Root");
  GVObject* p = Named(kT2, root, "P");
  Named(kT2, p, "X");
  Named(kT2, root, "Q");
  // X would pass the filter itself, but it hangs under P, so it is left out with it. The copy of
  // Root keeps one ownee, Q.
  RejectNamed noP("P");
  GVObject* copy = root->CloneTree(&noP);
  ASSERT_NE(copy, nullptr);
  roots.push_back(copy);
  ASSERT_EQ(copy->GetOwnees().entries(), 1u);
  EXPECT_EQ(NameOf(copy->GetOwnees().items().front()), "Q");
  EXPECT_EQ(copy->GetOwnees().items().front()->GetOwnees().entries(), 0u);
  RejectNamed noRoot("Root");
  EXPECT_EQ(root->CloneTree(&noRoot), nullptr);
}

constexpr std::int16_t kFlaky = 1020;
class FlakyObject : public T1Object {
 public:
  FlakyObject(GVObject* owner, GVFactoryContext* c) : T1Object(kFlaky, owner, c) {}

 protected:
  ~FlakyObject() override = default;
};
// Makes its objects until told to fail.
class FlakyFactory : public GVFactory {
 public:
  GVItem* Create(std::int16_t, GVObject* owner, GVFactoryContext* c) override {
    return fail ? nullptr : new FlakyObject(owner, c);
  }
  unsigned GetItemSize(std::int16_t) override { return sizeof(FlakyObject); }
  bool fail = false;
};

TEST_F(CloneTest, FactoryThatMakesNoCloneThrowsUnexpected) {
  auto* factory = new FlakyFactory;
  R::RegisterConcreteObject(kFlaky, "Flaky", kT1, 0, factory, KWTTrue, KWTFalse);
  GVObject* root = Make(kFlaky);
  ASSERT_NE(root, nullptr);
  // Set after the root exists, since Make goes through the same factory. The clone's Create call
  // is then the first to answer null.
  factory->fail = true;
  try {
    root->CloneTree(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EXUnexpected& e) {
    EXPECT_EQ(e.GetUnit(), KWTString("GVObject"));
  }
  factory->fail = false;
}

}  // namespace
}  // namespace coremeta_test
