// Property handles, the property, subject and integer-list iterators of
// wrapped framework objects.
#include <gtest/gtest.h>

#include <set>

#include "repository/repobridge/setting_visitors.h"
#include "repository/repobridge/tests/value_types_fixture.h"

namespace bridge_values_test {
namespace {

// Adds a walk over the property iterator to the value fixture. The tests below keep to one
// pattern: set values on the framework object, then look at them through handles or iterators made
// on its wrapper.
class PropertyTest : public ValueTypesTest {
 protected:
  // The iterator as the class factory makes it.
  class TestIter : public CGVPropIter {
   public:
    TestIter(CGVBaseObject* owner, CGVClassFactory* factory) : CGVPropIter(owner, factory) {}
  };
  // Collects the property codes the iterator yields. A multiset leaves the order open but still
  // shows a property that is yielded twice. The walk ends after 100 steps at the latest, so an
  // iterator that never finishes fails the comparison instead of hanging the test.
  static std::multiset<std::int16_t> Walk(CGVPropIter& iter) {
    std::multiset<std::int16_t> codes;
    for (int guard = 0; guard < 100 && iter.Advance(); ++guard) {
      auto* handle = dynamic_cast<CGVProperty*>(iter.GetValue());
      if (handle == nullptr) break;
      codes.insert(handle->GetZenthraPropCode());
      // The code is read first; the handle is not touched again once it has been passed to
      // DumpValue.
      iter.DumpValue(handle);
    }
    return codes;
  }
};

TEST_F(PropertyTest, CompareValueIsDifferentUnlessBothAreHandlesOfHeldProperties) {
  GVObject* a = Make(kItemType);
  GVObject* b = Make(kItemType);
  TestWrapper* wa = Mapped(a, 1);
  TestWrapper* wb = Mapped(b, 2);
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  SetLong(a, kCount, 5);
  TestHandle mine(wa, kCount, f);
  TestHandle theirs(wb, kCount, f);
  // CompareValue answers 0 for equal and 1 for different. Against a's 5, an absent value gives 1,
  // a 6 gives 1 and a 5 gives 0.
  EXPECT_EQ(mine.CompareValue(&theirs), 1);  // b holds no Count
  SetLong(b, kCount, 6);
  EXPECT_EQ(mine.CompareValue(&theirs), 1);
  SetLong(b, kCount, 5);
  EXPECT_EQ(mine.CompareValue(&theirs), 0);
  EXPECT_EQ(theirs.CompareValue(&mine), 0);
  CQNPhysicalProperty plain(nullptr, 0);
  EXPECT_EQ(mine.CompareValue(&plain), 1);
  EXPECT_EQ(mine.CompareValue(nullptr), 1);
}

// The sense is the reverse of CompareValue: 1 means the same property. Owner and value play no
// part, so the handles on a and b match while Count and Label on one owner do not. A handle with
// code 0 does not even match itself.
TEST_F(PropertyTest, CompareIdentityAsksForTheCodeOnly) {
  GVObject* a = Make(kItemType);
  GVObject* b = Make(kItemType);
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  TestHandle one(Mapped(a, 1), kCount, f);
  TestHandle other(Mapped(b, 2), kCount, f);
  TestHandle label(one.GetOwner(), kLabel, f);
  TestHandle invalid(one.GetOwner(), 0, f);
  CQNPhysicalProperty plain(nullptr, 0);
  EXPECT_EQ(one.CompareIdentity(&other), 1);
  EXPECT_EQ(other.CompareIdentity(&one), 1);
  EXPECT_EQ(one.CompareIdentity(&label), 0);
  EXPECT_EQ(one.CompareIdentity(&plain), 0);
  EXPECT_EQ(invalid.CompareIdentity(&invalid), 0);
  EXPECT_EQ(invalid.IsValid(), KWTFalse);
}

TEST_F(PropertyTest, CopyAndCopyToCarryTheValueClearNullsIt) {
  GVObject* a = Make(kItemType);
  GVObject* b = Make(kItemType);
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  TestWrapper* wa = Mapped(a, 1);
  TestWrapper* wb = Mapped(b, 2);
  SetText(a, kLabel, "first");
  TestHandle source(wa, kLabel, f);
  // CopyTo gives b a Label it did not hold before, unlike Copy further down, which does not add a
  // missing property.
  source.CopyTo(wb);
  EXPECT_EQ(Text(b, kLabel), "first");
  SetText(a, kLabel, "second");
  TestHandle target(wb, kLabel, f);
  target.Copy(&source);
  EXPECT_EQ(Text(b, kLabel), "second");
  target.Clear();
  EXPECT_EQ(Text(b, kLabel), "(none)");
  // Copy into a property the target lacks does nothing.
  TestHandle count(wb, kCount, f);
  TestHandle countSource(wa, kCount, f);
  SetLong(a, kCount, 3);
  count.Copy(&countSource);
  EXPECT_EQ(b->FindProperty(kCount, KWTTrue), nullptr);
  EXPECT_EQ(count.GetValueCount(), 0u);
}

// A stored value copied into the client's model arrives as stored: no
// property semantic of the target (a renumbering one among them) hears of
// it, while an ordinary edit of the same property still fires them.
TEST_F(PropertyTest, CopyToSetsTheValueAsStoredWithoutPropertySemantics) {
  GVObject* a = Make(kItemType);
  GVObject* b = Make(kItemType);
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  TestWrapper* wa = Mapped(a, 1);
  TestWrapper* wb = Mapped(b, 2);
  // The two values differ beforehand, so the -1 read later can only have come from the copy.
  SetLong(a, kCount, -1);
  SetLong(b, kCount, 4);
  SetText(a, kLabel, "stored");
  Recorder edits;
  RecordingPropertySem sem(edits, "edit", 3);
  GVPropertySemanticRegistry::Register(kItemType, nullptr, kCount, &sem, KWTFalse, KWTFalse);
  GVPropertySemanticRegistry::Register(kItemType, nullptr, kLabel, &sem, KWTFalse, KWTFalse);
  TestHandle(wa, kCount, f).CopyTo(wb);
  TestHandle(wa, kLabel, f).CopyTo(wb);
  long count = 0;
  EXPECT_EQ(wb->GetLongPropertyValue(kCount, count), KWTTrue);
  EXPECT_EQ(count, -1);
  EXPECT_EQ(Text(b, kLabel), "stored");
  EXPECT_EQ(edits.log, std::vector<std::string>{}) << "no semantic fired on a copied value";
  // The counter-check: two log entries from an ordinary edit show that the semantic is registered
  // and would have been heard, which gives the empty log above its meaning.
  GVSPropertyAccessorT<long> edit(7);
  ASSERT_EQ(b->SetProperty(kCount, edit, GVPropertyAccessor::kReplace), KWTTrue);
  EXPECT_EQ(edits.log.size(), 2u) << "an edit fires PreEdit and PostEdit";
}

TEST_F(PropertyTest, PropertyIteratorWalksHeldValuesAndRestartsAfterTheEnd) {
  GVObject* o = Make(kItemType);
  TestWrapper* w = Mapped(o, 1);  // sets QuillonId
  SetLong(o, kCount, 1);
  SetText(o, kLabel, "x");
  // Creates a property that is held but flagged as nulled. The walk must leave it out, just as it
  // leaves out the two ids.
  CGVFlagSetPropVisitor valueless(o, GVProperty::kNulled);
  o->CreateAndVisitProperty(kUnstored, &valueless);
  TestIter iter(w, CGVClassFactory::GetInstance());
  EXPECT_EQ(iter.GetValue(), nullptr);
  EXPECT_EQ(Walk(iter), (std::multiset<std::int16_t>{kCount, kLabel}));  // no Id, QuillonId
  // At the end the iterator has no current value and refuses to advance until Initialize puts it
  // back to walking.
  EXPECT_EQ(iter.GetState(), CGVPropIter::kWalked);
  EXPECT_EQ(iter.GetValue(), nullptr);
  EXPECT_FALSE(iter.Advance());
  iter.Initialize();
  EXPECT_EQ(iter.GetState(), CGVPropIter::kWalking);
  EXPECT_EQ(Walk(iter), (std::multiset<std::int16_t>{kCount, kLabel}));
  EXPECT_EQ(iter.DumpValue(nullptr), nullptr);
}

TEST_F(PropertyTest, PropertyIteratorOverAWrapperWithoutObjectFails) {
  TestWrapper* w = Wrap(nullptr);
  TestIter iter(w, CGVClassFactory::GetInstance());
  EXPECT_FALSE(iter.Advance());
  EXPECT_EQ(iter.GetState(), CGVPropIter::kFailed);
  EXPECT_FALSE(iter.Advance());
  iter.Initialize();
  // Initialize does not lift the failed state while the wrapper has no object. With no owner at
  // all, as for the orphan below, Advance also answers false but the state stays kNew.
  EXPECT_EQ(iter.GetState(), CGVPropIter::kFailed);
  TestIter orphan(nullptr, nullptr);
  EXPECT_FALSE(orphan.Advance());
  EXPECT_EQ(orphan.GetState(), CGVPropIter::kNew);
}

TEST_F(PropertyTest, SubjectIteratorYieldsTheFrameworkObjectOnce) {
  GVObject* o = Make(kItemType);
  TestWrapper* w = Wrap(o);
  CGVSubjectListIter iter(w);
  EXPECT_EQ(iter.GetCount(), 1);
  // The iterator starts before its element, so a step must come before the first read.
  EXPECT_EQ(iter.GetValue(), nullptr);
  EXPECT_EQ(++iter, KWTTrue);
  EXPECT_EQ(iter.GetValue(), static_cast<GVSubject*>(o));
  EXPECT_EQ(++iter, KWTFalse);
  EXPECT_EQ(iter.GetValue(), nullptr);
  CGVSubjectListIter none(nullptr);
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_EQ(++none, KWTFalse);
  CGVSubjectListIter empty(Wrap(nullptr));
  EXPECT_EQ(++empty, KWTFalse);
  // The object expunged between the step and the read.
  CGVSubjectListIter late(w);
  ASSERT_EQ(++late, KWTTrue);
  // The object leaves the fixture's roots before it is expunged, so that list keeps no pointer to
  // it. The iterator has already stepped onto the object and must answer null now.
  std::erase(roots, o);
  o->Expunge(KWTTrue);
  EXPECT_EQ(late.GetValue(), nullptr);
}

TEST_F(PropertyTest, LongListIteratorWalksTheValuesInOrder) {
  GVObject* o = Make(kItemType);
  List<long>(o, kIntegerListType, {4, -1, 9});
  CGVLongPropertyIter iter(o, kIntegerListType);
  EXPECT_EQ(iter.GetCount(), 3);
  // The bound of 10 in the loop below ends the walk if the iterator should never report its end.
  std::vector<long> seen;
  while (++iter == KWTTrue && seen.size() < 10) seen.push_back(iter.GetValue());
  EXPECT_EQ(seen, (std::vector<long>{4, -1, 9}));
  // A property the object does not hold counts as an empty list. Its value reads as 0, which a
  // stored 0 would also give, so the count or the step has to be asked first.
  CGVLongPropertyIter missing(o, kCount);
  EXPECT_EQ(missing.GetCount(), 0);
  EXPECT_EQ(++missing, KWTFalse);
  EXPECT_EQ(missing.GetValue(), 0);
}

}  // namespace
}  // namespace bridge_values_test
