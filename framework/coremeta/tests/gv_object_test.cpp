/*
 * Tests the object tree: making objects under owners, giving out and resolving ids, removal with
 * its vetoes, and the table of live instances kept for a type. The tests build small trees with
 * Make, remove them with Expunge or DestroyOwnedObject, and look at the outcome through ResolveId,
 * GetOwnees and recording semantics or subscribers. A root that a test removes for good is passed
 * to Forget first. The id space runs on from test to test, so preset ids are chosen relative to
 * its last one. The second half walks ownees and properties with the list iterators and a local
 * filter and sorter.
 */
#include "framework/coremeta/gv_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/coremeta/gv_live_instances.h"
#include "framework/coremeta/gv_meta_info_entry.h"
#include "framework/coremeta/tests/gv_object_fixture.h"

using namespace coremeta_test;

namespace {

class IdContext : public GVFactoryContext {
 public:
  explicit IdContext(std::int32_t id) : m_id(id) {}
  std::int32_t RequestId() override { return m_id; }

 private:
  std::int32_t m_id;
};

class ObjectsTest : public ObjectTest {};

TEST_F(ObjectsTest, NewObjectIsItsOwnersLastOwneeAndOwnerSubscribesAsKindOne) {
  GVObject* owner = Make(kT1);
  GVObject* first = Make(kT2, owner);
  GVObject* second = Make(kT3, owner);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(owner->GetOwnees().entries(), 2u);
  EXPECT_EQ(owner->GetOwnees().items().back(), second);
  EXPECT_EQ(second->GetOwner(), owner);
  const auto& subscribers = second->GetSubscriberList();
  ASSERT_EQ(subscribers.entries(), 1u);
  EXPECT_EQ(subscribers.items().front()->GetSubscriber(), static_cast<GVSubscriber*>(owner));
  EXPECT_EQ(subscribers.items().front()->GetSubscriberType(), 1u);
  EXPECT_EQ(GVObject::ResolveId(first->GetId()), first);
}

TEST_F(ObjectsTest, PresetIdIsTakenAndTheNextObjectGetsTheFollowingOne) {
  // The process's id space keeps counting across tests: preset above it.
  const long preset = GVObject::GetIdSpace()->GetLastId() + 500;
  IdContext context(preset);
  GVObject* a = Make(kT1, nullptr, &context);
  GVObject* b = Make(kT1);
  // Taking a preset id moves the id space's last id up to it, so b, made without a context, gets
  // preset + 1.
  EXPECT_EQ(a->GetId(), preset);
  EXPECT_EQ(b->GetId(), preset + 1);
  EXPECT_EQ(GVObject::ResolveId(preset), a);
}

TEST_F(ObjectsTest, ClashingPresetIdThrowsAndLeavesNoTrace) {
  const long id = GVObject::GetIdSpace()->GetLastId() + 200;
  IdContext preset(id);
  GVObject* owner = Make(kT1, nullptr, &preset);
  IdContext again(id);
  EXPECT_THROW(Make(kT1, owner, &again), EXDuplicateResolution);
  // The failed creation must not leave a half-made object in the owner's list, nor move the id
  // away from its first holder.
  EXPECT_TRUE(owner->GetOwnees().isEmpty());
  EXPECT_EQ(GVObject::ResolveId(id), owner);
}

TEST_F(ObjectsTest, IdSpaceRegistersOnceAndNeverHandsOutAnIdTwice) {
  GVIdSpace space(0);
  auto* a = reinterpret_cast<GVObject*>(0x1000);
  auto* b = reinterpret_cast<GVObject*>(0x2000);
  space.RegisterPointer(7, a);
  try {
    space.RegisterPointer(7, b);
    FAIL() << "no clash";
  } catch (const EXDuplicateResolution& e) {
    EXPECT_EQ(e.GetRegistered(), a);
    EXPECT_EQ(e.GetRegistering(), b);
  }
  // The same pointer under the same id is no clash and adds no entry. Registering 7 has moved the
  // last id to 7, so the next request gives 8. Reset forgets the pointers but keeps counting,
  // which gives 9, and removing the unknown id 3 changes nothing, which gives 10.
  space.RegisterPointer(7, a);
  EXPECT_EQ(space.GetCount(), 1u);
  EXPECT_EQ(space.ResolveId(7), a);
  EXPECT_EQ(space.RequestId(), 8);
  space.Reset();
  EXPECT_EQ(space.ResolveId(7), nullptr);
  EXPECT_EQ(space.RequestId(), 9);
  space.RemoveId(3);
  EXPECT_EQ(space.RequestId(), 10);
}

TEST_F(ObjectsTest, GetOwnerOfATypeWalksPastOtherTypes) {
  GVObject* root = Make(kT2);
  GVObject* middle = Make(2, root);
  GVObject* leaf = Make(kT1, middle);
  // Type 0 takes the nearest owner. Asking for kT1 with inherit passes middle, whose type 2 is
  // unrelated, and finds root, a kT2 and so a kT1 too. With exact, kT1 finds nothing: root is a
  // kT2, and the search starts above leaf, so leaf itself does not count.
  EXPECT_EQ(leaf->GetOwner(0, GVItem::inherit), middle);
  EXPECT_EQ(leaf->GetOwner(kT1, GVItem::inherit), root);
  EXPECT_EQ(leaf->GetOwner(kT2, GVItem::exact), root);
  EXPECT_EQ(leaf->GetOwner(kT1, GVItem::exact), nullptr);
  EXPECT_EQ(leaf->GetOwner(kT3, GVItem::inherit), nullptr);
}

TEST_F(ObjectsTest, VetoedExpungeLeavesTheTreeAsItWas) {
  Recorder r;
  // Listens for the pre-destruction mode, 2, and answers 1, which refuses the removal; the
  // semantic in the creation order test further down answers 0 and lets it go on.
  RecordingObjectSem veto(r, "veto", 2, 1);
  GVObject* owner = Make(kT1);
  GVObject* ownee = Make(kT2, owner);
  GVObjectSemReg::GetInstance()->FindHandler(kT1)->Register(&veto);
  EXPECT_TRUE(owner->Expunge(KWTTrue));
  EXPECT_EQ(owner->GetFlags() & 0xC000, 0);
  EXPECT_EQ(ownee->GetFlags() & 0xC000, 0);
  EXPECT_EQ(owner->GetOwnees().entries(), 1u);
  EXPECT_EQ(GVObject::ResolveId(ownee->GetId()), ownee);
  GVObjectSemReg::GetInstance()->Deregister(&veto);
}

TEST_F(ObjectsTest, OwnedOnlyObjectIsVetoedUnderALiveOwnerAndGoesWithIt) {
  GVObject* owner = Make(kT1);
  GVObject* ownee = Make(kT1, owner);
  ownee->SetFlag(GVObject::kOwnedOnly, KWTTrue);
  long id = ownee->GetId();
  EXPECT_TRUE(ownee->Expunge(KWTTrue));
  EXPECT_EQ(GVObject::ResolveId(id), ownee);
  // The refusal puts up one message. Removing the owner afterwards takes the ownee along without
  // another one, so the count is still 1 at the end.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].interfaceId, 1);
  EXPECT_EQ(shown[0].number, 606);
  EXPECT_TRUE(shown[0].texts.empty());
  EXPECT_EQ(shown[0].style, 48);
  Forget(owner);
  owner->Expunge(KWTTrue);
  EXPECT_EQ(GVObject::ResolveId(id), nullptr);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(ObjectsTest, OwnedOnlyObjectWithoutAnOwnerIsNotVetoed) {
  GVObject* alone = Make(kT1);
  alone->SetFlag(GVObject::kOwnedOnly, KWTTrue);
  long id = alone->GetId();
  Forget(alone);
  alone->Expunge(KWTTrue);
  EXPECT_EQ(GVObject::ResolveId(id), nullptr);
  EXPECT_TRUE(shown.empty());
}

// Records the order and flags in which objects are destroyed.
class DestroyLog : public GVCreationHook, public GVSubscriber {
 public:
  void OnCreate(GVObject*) override {}
  // Keeps the event's type alone; which object sent it isn't recorded.
  void Notify(GVEvent& event) override { events.push_back(event.GetEventType()); }
  std::vector<long> events;
};

TEST_F(ObjectsTest, OwnerRemovesItsOwneesInCreationOrderCarryingItsLargerRemovalFlag) {
  for (bool larger : {false, true}) {
    SCOPED_TRACE(larger);
    Recorder r;
    RecordingObjectSem seen(r, "T2", 2);
    GVObjectSemReg::GetInstance()->FindHandler(kT2)->Register(&seen);
    GVObject* owner = Make(kT1);
    Forget(owner);
    DestroyLog watcher;
    std::vector<long> ids;
    for (int i = 0; i < 3; ++i) {
      GVObject* o = Make(kT2, owner);
      o->AddSubscriber(&watcher, 2);
      ids.push_back(o->GetId());
    }
    r.log.clear();
    // With kInLargerRemoval set on the owner, its ownees go without firing pre-destruction
    // semantics or telling subscribers. Without it each of the three fires once and sends event 4.
    if (larger) owner->SetFlag(GVObject::kInLargerRemoval, KWTTrue);
    owner->Expunge(KWTTrue);
    for (long id : ids) EXPECT_EQ(GVObject::ResolveId(id), nullptr);
    if (larger) {
      EXPECT_TRUE(r.log.empty());
      EXPECT_TRUE(watcher.events.empty());
    } else {
      EXPECT_EQ(r.log, (std::vector<std::string>{"T2:2", "T2:2", "T2:2"}));
      EXPECT_EQ(watcher.events, (std::vector<long>{4, 4, 4}));
    }
    GVObjectSemReg::GetInstance()->Deregister(&seen);
  }
}

TEST_F(ObjectsTest, OwneesAreRemovedInCreationOrder) {
  // The ownees' PreDestruction semantic records each object's id.
  struct IdLog : GVObjectSem {
    std::vector<long> ids;
    result Fire(mode m, GVObject* o, GVObjectSemContext*) override {
      if (m == kPreDestruction) ids.push_back(o->GetId());
      return 0;
    }
    unsigned long GetInterests() const override { return 2; }
  } log;
  GVObjectSemReg::GetInstance()->FindHandler(kT2)->Register(&log);
  GVObject* owner = Make(kT1);
  Forget(owner);
  std::vector<long> ids;
  for (int i = 0; i < 3; ++i) ids.push_back(Make(kT2, owner)->GetId());
  owner->Expunge(KWTTrue);
  EXPECT_EQ(log.ids, ids);
}

TEST_F(ObjectsTest, DestroyOwnedObjectOfAStrangerThrows) {
  GVObject* owner = Make(kT1);
  GVObject* stranger = Make(kT1);
  EXPECT_THROW(owner->DestroyOwnedObject(stranger), EXNonOwnedObject);
  GVObject* ownee = Make(kT1, owner);
  // DestroyOwnedObject takes the pointer by reference and clears it, so the caller keeps no
  // dangling pointer; a null pointer is accepted and does nothing.
  owner->DestroyOwnedObject(ownee);
  EXPECT_EQ(ownee, nullptr);
  EXPECT_TRUE(owner->GetOwnees().isEmpty());
  GVObject* none = nullptr;
  owner->DestroyOwnedObject(none);
}

TEST_F(ObjectsTest, ObjectsLeaveTheLiveInstanceTable) {
  GVObject* a = Make(kT3);
  pm::coremeta::LiveInstanceSet* live = nullptr;
  ASSERT_TRUE(R::c_pxImplementation->m_xLiveInstances.find(kT3, live));
  EXPECT_TRUE(live->Contains(a));
  Forget(a);
  a->Expunge(KWTTrue);
  EXPECT_FALSE(live->Contains(a));
}

// Removals from the front, the middle and the end of the table, an object
// whose type changed after it was made, and a whole tree: the table holds
// exactly the live objects each time.
TEST_F(ObjectsTest, TheLiveInstanceTableHoldsExactlyTheLiveObjectsWhateverGoesFirst) {
  pm::coremeta::LiveInstanceSet* live = nullptr;
  GVObject* owner = Make(kT1);
  ASSERT_TRUE(R::c_pxImplementation->m_xLiveInstances.find(kT1, live));
  // Counts owner too, which was made just above; so when the whole tree goes, before - 1 entries
  // are left.
  const std::size_t before = live->entries();
  std::vector<GVObject*> made;
  for (int i = 0; i < 8; ++i) made.push_back(Make(kT1, owner));
  // Removed objects are null in made and are skipped. Comparing the size with before + found
  // catches a stale entry that Contains on the live ones would miss.
  const auto expectLive = [&](const char* step) {
    std::size_t found = 0;
    for (GVObject* o : made) {
      if (o == nullptr) continue;
      EXPECT_TRUE(live->Contains(o)) << step;
      ++found;
    }
    EXPECT_EQ(live->entries(), before + found) << step;
    for (GVObject* o : live->items()) EXPECT_EQ(o->GetType(), kT1) << step;
  };
  expectLive("made");
  // First, fifth, last, then third of the eight. A table that closes gaps by moving entries must
  // still find the moved ones on the later removals; 1, 3, 5 and 6 stay for the steps below.
  for (int at : {0, 4, 7, 2}) {
    GVObject* o = made[at];
    owner->DestroyOwnedObject(o);
    made[at] = nullptr;
    expectLive("removed");
  }
  // Retyped after making: removed from the table it went into.
  made[5]->SetType(kT2);
  // expectLive isn't called between the retyping and the removal, as the object is still listed
  // under kT1 while its type reads kT2.
  owner->DestroyOwnedObject(made[5]);
  made[5] = nullptr;
  expectLive("retyped");
  Forget(owner);
  owner->Expunge(KWTTrue);
  EXPECT_EQ(live->entries(), before - 1);
  for (GVObject* o : live->items()) EXPECT_NE(o, owner);
}

}  // namespace

namespace {

class ListIterTest : public ObjectTest {};

struct OnType : KWTFilter<GVObject*> {
  explicit OnType(std::int16_t t) : type(t) {}
  KWTBoolean Test(GVObject*& o) override { return o->IsType(type, GVItem::inherit); }
  std::int16_t type;
};

struct ByTypeDown : KWTSorter<GVProperty*> {
  void Sort(GVProperty** items, long n) override {
    std::sort(items, items + n,
              [](GVProperty* a, GVProperty* b) { return a->GetType() > b->GetType(); });
  }
};

TEST_F(ListIterTest, OwneeIteratorFiltersAndSharesItsWalkBetweenCopies) {
  GVObject* owner = Make(kT1);
  GVObject* a = Make(kT1, owner);
  GVObject* b = Make(kT2, owner);
  GVObject* c = Make(kT3, owner);
  OnType t2(kT2);
  GVOwneeListIter it(owner, &t2, nullptr);
  EXPECT_EQ(it.GetCount(), 2);
  ASSERT_TRUE(++it);
  EXPECT_EQ(it.GetValue(), b);
  GVOwneeListIter copy(it);
  ASSERT_TRUE(++copy);
  // Stepping copy moved the walk on from b to c for both, and c is the last match, so it can't
  // step again.
  EXPECT_EQ(it.GetValue(), c);  // one walk for both
  EXPECT_FALSE(++it);
  GVOwneeListIter all(owner, nullptr, nullptr);
  EXPECT_EQ(all.GetCount(), 3);
  ASSERT_TRUE(++all);
  EXPECT_EQ(all.GetValue(), a);
  // Assignment lets go of the walk over all three ownees and joins the filtered one, so the count
  // drops from 3 to 2.
  all = it;
  EXPECT_EQ(all.GetCount(), 2);
}

TEST_F(ListIterTest, PropertyIteratorKeepsItsSortedSnapshotUntilRecounted) {
  GVObject* o = Make(kT1);
  ASSERT_TRUE(SetString(o, kName, "n"));
  GVSPropertyAccessorT<long> one(1);
  ASSERT_TRUE(o->SetProperty(kInteger, one, 2));
  ByTypeDown down;
  GVPropertyListIter it(o, nullptr, &down);
  std::vector<std::int16_t> types;
  while (++it) types.push_back(it.GetValue()->GetType());
  EXPECT_EQ(types, (std::vector<std::int16_t>{kName, 132, kInteger}));
  ASSERT_TRUE(o->SetProperty(kCloneId, one, 2));
  it.Reset(KWTFalse);
  EXPECT_EQ(it.GetCount(), 3);
  it.Reset(KWTTrue);
  EXPECT_EQ(it.GetCount(), 4);
  it.FreeImplementation();
  EXPECT_EQ(it.GetCount(), -1);
  EXPECT_FALSE(++it);
  EXPECT_EQ(it.GetValue(), nullptr);
  it.AllocateImplementation();
  EXPECT_EQ(it.GetCount(), 4);
}

TEST_F(ListIterTest, ANewPropertyTakesTheFirstFreeSlot) {
  GVObject* o = Make(kT1);
  GVSPropertyAccessorT<long> one(1);
  ASSERT_TRUE(o->SetProperty(kInteger, one, 2));
  ASSERT_TRUE(SetString(o, kName, "n"));
  ASSERT_TRUE(o->NullProperty(kInteger, one));
  ASSERT_TRUE(o->SetProperty(kCloneId, one, 2));
  // The slots held 132, kInteger and kName. Nulling kInteger frees the middle one, and kCloneId
  // moves into it, ahead of the older kName.
  GVPropertyListIter it(o, nullptr, nullptr);
  std::vector<std::int16_t> types;
  while (++it) types.push_back(it.GetValue()->GetType());
  EXPECT_EQ(types, (std::vector<std::int16_t>{132, kCloneId, kName}));
  EXPECT_EQ(o->GetPropertySet().entries(), 3u);
}

}  // namespace
