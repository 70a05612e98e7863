// The reference visitors: linking property updates with the creates of
// their targets, comparing, copying and setting references.
#include <gtest/gtest.h>

#include "repository/repobridge/ref_visitors.h"
#include "repository/repobridge/setting_visitors.h"
#include "repository/repobridge/tests/value_types_fixture.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace bridge_values_test {
namespace {

// Helpers for the tests of the reference visitors. Links are read from the parents of an update,
// and comparisons go through a visitor applied to one side while it holds the other.
class RefsTest : public ValueTypesTest {
 protected:
  // In its object's chain of records, as the script's linking puts it.
  static CQNUpdate* Chained(CQNUpdate* update) {
    update->GetObjectA()->AddToObjectUpdateChain(update);
    return update;
  }
  // The parents of the update that are the given one.
  static int LinksFrom(CQNUpdate* parent, CQNUpdate* child) {
    // Counts instead of answering yes or no, so an update linked twice to the same parent shows up
    // as 2.
    int n = 0;
    for (CQNUpdate* p : child->Parents()) n += p == parent ? 1 : 0;
    return n;
  }
  // Walks the property of mine and compares it with that of theirs; 1 means equal. The visited
  // result tells a real 0 from the 0 that remains when the visitor did not handle the property.
  int Compare(GVObject* mine, GVObject* theirs, std::int16_t type, int ordered, int* visited) {
    CGVRefCompareVisitor v(theirs, type, CGVClassFactory::GetInstance());
    v.SetOrdered(ordered);
    mine->VisitProperty(type, &v);
    *visited = v.GetVisited();
    return v.GetEqual();
  }
};

TEST_F(RefsTest, PropertyUpdateWaitsOnceForTheCreateOfItsTarget) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  GVObject* owner = Make(kItemType);
  GVObject* created = Make(kItemType);
  GVObject* deleted = Make(kItemType);
  GVObject* untouched = Make(kItemType);
  GVObject* stranger = Make(kItemType);  // no wrapper
  TestWrapper* w = Mapped(owner, 1);
  TestWrapper* wc = Mapped(created, 2);
  TestWrapper* wd = Mapped(deleted, 3);
  Mapped(untouched, 4);
  CQNUpdateScript script(nullptr);
  CQNUpdate* create = Chained(f->CreateDoCreate(wc, &script));
  CQNUpdate* del = Chained(f->CreateDoDelete(wd, &script));
  CQNUpdate* update = f->CreateDoSetPhysicalProp(w, w, kMembersId, &script);
  // The target with a create stands last. The visitor has to get past one without a wrapper, one
  // without an update and one with only a delete before it reaches it.
  Refs(owner, kMembers, {stranger, untouched, deleted, created});
  SetRef(owner, kTarget, created);
  // Three rounds over two properties reach the created target six times, yet the update must end
  // with a single parent.
  for (int round = 0; round < 3; ++round) {
    CGVLinkRefToCreateVisitor v(update, &script);
    owner->VisitProperty(kMembers, &v);
    owner->VisitProperty(kTarget, &v);
  }
  EXPECT_EQ(LinksFrom(create, update), 1);
  // With one parent in total, the other three targets have added none.
  EXPECT_EQ(update->GetParentCount(), 1);
  EXPECT_EQ(LinksFrom(del, update), 0);
  EXPECT_EQ(del->GetChildCount(), 0);

  // A reference property without value is not walked.
  CQNUpdate* other = f->CreateDoSetPhysicalProp(w, w, kTargetId, &script);
  Flags(owner, kTarget, GVProperty::kNulled);
  CGVLinkRefToCreateVisitor v(other, &script);
  owner->VisitProperty(kTarget, &v);
  EXPECT_EQ(other->GetParentCount(), 0);
}

// The two kinds of link run in opposite directions: the create of a target is a parent of the
// owner's create, while the owner's delete is a parent of the target's delete.
TEST_F(RefsTest, CreateAndDeleteLinksOrderTheScript) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  GVObject* owner = Make(kItemType);
  GVObject* a = Make(kItemType);
  GVObject* b = Make(kItemType);
  TestWrapper* w = Mapped(owner, 1);
  TestWrapper* wa = Mapped(a, 2);
  TestWrapper* wb = Mapped(b, 3);
  CQNUpdateScript script(nullptr);
  CQNUpdate* ownerCreate = Chained(f->CreateDoCreate(w, &script));
  CQNUpdate* aCreate = Chained(f->CreateDoCreate(wa, &script));
  CQNUpdate* bDelete = Chained(f->CreateDoDelete(wb, &script));
  Refs(owner, kMembers, {a, b});
  CGVCreateLinkVisitor creates(ownerCreate, &script, w);
  owner->VisitProperty(kMembers, &creates);
  EXPECT_EQ(LinksFrom(aCreate, ownerCreate), 1);
  EXPECT_EQ(LinksFrom(bDelete, ownerCreate), 0);
  CQNUpdateScript second(nullptr);
  // The owner's delete is made in the second script, but the visitor is given the first one, where
  // the updates of a and b are.
  CQNUpdate* ownerDelete = f->CreateDoDelete(w, &second);
  CGVDeleteLinkVisitor deletes(ownerDelete, &script, w);
  owner->VisitProperty(kMembers, &deletes);
  EXPECT_EQ(LinksFrom(ownerDelete, bDelete), 1);
  EXPECT_EQ(LinksFrom(ownerDelete, aCreate), 0);
}

TEST_F(RefsTest, PropertyHandleLinksAndUncancelsThroughTheUpdate) {
  GVObject* owner = Make(kItemType);
  GVObject* a = Make(kItemType);
  GVObject* b = Make(kItemType);
  TestWrapper* w = Mapped(owner, 1);
  TestWrapper* wa = Mapped(a, 2);
  Make(kItemType);
  Refs(owner, kMembers, {b, a});  // b has no wrapper
  TestHandle handle(w, kMembers, CGVClassFactory::GetInstance());
  RecordingPropUpdate update;
  handle.FindAndLinkRelatedUpdates(&update);
  // Only a is linked, since b has no wrapper to pass on. The recorded index is 0 although a stands
  // second in the list.
  EXPECT_EQ(update.links, (std::vector<SavedValue>{{'R', w, kMembersId, 0, {}, wa, 0}}));
  handle.RemoveCancelledDeletes(&update);
  // This call carries only the owner and the target; the zeros for id, number and index are filled
  // in by the recorder.
  EXPECT_EQ(update.cancelled, (std::vector<SavedValue>{{'R', w, 0, 0, {}, wa, 0}}));
}

TEST_F(RefsTest, ComparingListsInAndOutOfOrder) {
  GVObject* x = Make(kItemType);
  GVObject* y = Make(kItemType);
  GVObject* a = Make(kItemType);
  GVObject* b = Make(kItemType);
  Mapped(a, 2);
  Mapped(b, 3);
  int visited = 0;
  Refs(x, kMembers, {a, b});
  Refs(y, kMembers, {b, a});
  EXPECT_EQ(Compare(x, y, kMembers, 0, &visited), 1);
  EXPECT_EQ(visited, 1);
  // The same two lists, {a, b} and {b, a}, are equal out of order and different in order.
  EXPECT_EQ(Compare(x, y, kMembers, 1, &visited), 0);
  // Out of order, the lengths must agree and each reference of x must occur somewhere in y, but
  // repeats are not counted: {a, a} against {a, b} is equal.
  Refs(x, kMembers, {a, a});
  Refs(y, kMembers, {a, b});
  EXPECT_EQ(Compare(x, y, kMembers, 0, &visited), 1);
  Refs(y, kMembers, {a});
  EXPECT_EQ(Compare(x, y, kMembers, 0, &visited), 0);  // lengths differ
  // Through the handles, which compare out of order.
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  TestWrapper* wx = Mapped(x, 4);
  TestWrapper* wy = Mapped(y, 5);
  Refs(x, kMembers, {b, a});
  Refs(y, kMembers, {a, b});
  TestHandle hx(wx, kMembers, f), hy(wy, kMembers, f);
  // The handle answers 0 for equal, where GetEqual of the visitor answers 1.
  EXPECT_EQ(hx.CompareValue(&hy), 0);
}

TEST_F(RefsTest, ComparingSingleReferences) {
  GVObject* x = Make(kItemType);
  GVObject* y = Make(kItemType);
  GVObject* a = Make(kItemType);
  GVObject* stranger = Make(kItemType);
  Mapped(a, 2);
  int visited = 0;
  // A null reference that is held is still visited, so this 0 is the result of a comparison.
  SetRef(x, kTarget, nullptr);
  SetRef(y, kTarget, a);
  EXPECT_EQ(Compare(x, y, kTarget, 0, &visited), 0);
  EXPECT_EQ(visited, 1);
  SetRef(x, kTarget, a);
  EXPECT_EQ(Compare(x, y, kTarget, 0, &visited), 1);
  SetRef(y, kTarget, stranger);
  EXPECT_EQ(Compare(x, y, kTarget, 0, &visited), 0);
  // The other side's reference as its read gives it: pre-fetched (read
  // through its accessor), nulled, or not held at all.
  SetRef(y, kTarget, a);
  Flags(y, kTarget, GVProperty::kPreFetch);
  EXPECT_EQ(Compare(x, y, kTarget, 0, &visited), 1);
  Flags(y, kTarget, GVProperty::kNulled);
  EXPECT_EQ(Compare(x, y, kTarget, 0, &visited), 0);
  // The other object holds no Target at all. The property of x is still visited, and the answer is
  // different.
  EXPECT_EQ(Compare(x, Make(kItemType), kTarget, 0, &visited), 0);
  EXPECT_EQ(visited, 1);
  // A property of no reference type is not visited.
  SetLong(x, kCount, 1);
  // Here 0 does not mean different: nothing was compared, which only the visited count of 0
  // reveals.
  EXPECT_EQ(Compare(x, y, kCount, 0, &visited), 0);
  EXPECT_EQ(visited, 0);
}

TEST_F(RefsTest, CopyingReferencesToTheImages) {
  // Both objects in one unit: a referenced object stands for itself; one
  // without wrapper has no image.
  GVObject* from = Make(kItemType);
  GVObject* to = Make(kItemType);
  GVObject* a = Make(kItemType);
  GVObject* stranger = Make(kItemType);
  GVObject* old = Make(kItemType);
  TestWrapper* wf = Mapped(from, 1);
  TestWrapper* wt = Mapped(to, 2);
  Mapped(a, 3);
  // Copies one property from one object to the other with a fresh visitor each time, and answers
  // whether the visitor handled it. It may handle a property and still leave the target unchanged,
  // as with the stranger below.
  auto copy = [&](std::int16_t type) {
    CGVRefCopyVisitor v(wf, wt, type);
    from->VisitProperty(type, &v);
    return v.GetVisited();
  };
  SetRef(from, kTarget, a);
  SetRef(to, kTarget, old);
  EXPECT_EQ(copy(kTarget), 1);
  EXPECT_EQ(Target(to, kTarget), a);
  // Puts the old reference back, so that a target left alone can be told from one that still holds
  // the previous copy.
  SetRef(to, kTarget, old);
  SetRef(from, kTarget, stranger);
  EXPECT_EQ(copy(kTarget), 1);
  EXPECT_EQ(Target(to, kTarget), old) << "no image: the target's reference stays";
  Flags(from, kTarget, GVProperty::kNulled);  // held, without value
  EXPECT_EQ(copy(kTarget), 1);
  // A source without value takes the property away from the target, whereas a source whose
  // reference has no image leaves it as it was.
  EXPECT_EQ(to->FindProperty(kTarget, KWTFalse), nullptr);

  Refs(from, kMembers, {stranger, a, a});
  Refs(to, kMembers, {old});
  EXPECT_EQ(copy(kMembers), 1);
  // In a list, an entry without image is dropped and the others keep their number: {stranger, a,
  // a} becomes {a, a}, and the old content is replaced.
  EXPECT_EQ(Targets(to, kMembers), (std::vector<GVObject*>{a, a}));
  // An empty list empties the target's list.
  Refs(from, kMembers, {});
  Refs(to, kMembers, {old});
  EXPECT_EQ(copy(kMembers), 1);
  EXPECT_TRUE(Targets(to, kMembers).empty());
  Refs(to, kMembers, {old});
  Flags(from, kMembers, GVProperty::kNulled);
  EXPECT_EQ(copy(kMembers), 1);
  // Emptying and nulling differ: an empty source list leaves the target with an empty list, a
  // nulled one leaves it without the property.
  EXPECT_EQ(to->FindProperty(kMembers, KWTFalse), nullptr);
  // A value of another type is left to the caller.
  SetLong(from, kCount, 1);
  EXPECT_EQ(copy(kCount), 0);
}

TEST_F(RefsTest, SettingReferencesRawAndCooked) {
  GVObject* owner = Make(kItemType);
  GVObject* a = Make(kItemType);
  GVObject* b = Make(kItemType);
  Recorder edits;
  RecordingPropertySem sem(edits, "edit", 3);
  GVPropertySemanticRegistry::Register(kItemType, nullptr, kTarget, &sem, KWTFalse, KWTFalse);
  {
    // The raw visitor sets the reference without the registered semantic hearing of it; the cooked
    // one below makes it log two entries.
    CGVRawRefSettingVisitor v(owner, a);
    owner->CreateAndVisitProperty(kTarget, &v);
  }
  EXPECT_EQ(Target(owner, kTarget), a);
  EXPECT_TRUE(edits.log.empty());
  {
    CGVCookedRefSettingVisitor v(owner, b);
    owner->CreateAndVisitProperty(kTarget, &v);
  }
  EXPECT_EQ(Target(owner, kTarget), b);
  EXPECT_EQ(edits.log.size(), 2u);
  // On a list property each pass appends one reference, so the order of the calls and the repeated
  // a both survive.
  for (GVObject* t : {a, b, a}) {
    CGVRawRefSettingVisitor v(owner, t);
    owner->CreateAndVisitProperty(kMembers, &v);
  }
  EXPECT_EQ(Targets(owner, kMembers), (std::vector<GVObject*>{a, b, a}));
  // Without an owner the cooked visitor changes nothing, and the target stays b.
  CGVCookedRefSettingVisitor none(nullptr, a);
  owner->VisitProperty(kTarget, &none);
  EXPECT_EQ(Target(owner, kTarget), b);
}

}  // namespace
}  // namespace bridge_values_test
