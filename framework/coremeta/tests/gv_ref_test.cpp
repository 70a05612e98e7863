/*
 * Checks single (GVSRef) and list (GVVRef) references between objects, from stored ids to live
 * pointers and on to the removal of a target. Stored data passes through RestoreFrom, which leaves
 * ids and an unresolved flag, and then ResolveIds, which looks the ids up in a GVIdSpace and turns
 * them into pointers. Edits go through an accessor and SetProperty, and must also move the owner's
 * subscription from the old targets to the new ones. The removal tests depend on that
 * subscription: it is how an expunged target gets its owner to drop it.
 */
#include "framework/coremeta/gv_ref.h"

#include <gtest/gtest.h>

#include "framework/coremeta/gv_event.h"
#include "framework/coremeta/tests/gv_value_fixture.h"

using namespace coremeta_test;

namespace {

// Keeps the kind, mask, previous event's kind and hint object of each event.
class ChainRecorder : public GVSubscriber {
 public:
  void Notify(GVEvent& event) override {
    // The first event of a chain has no predecessor and is stored with previousKind 0.
    GVEvent* previous = event.GetChain(nullptr);
    seen.push_back({event.GetEventType(), event.GetSubscriberType(),
                    previous != nullptr ? previous->GetEventType() : 0, event.GetHintObject(),
                    event.GetHintCode()});
  }
  struct Seen {
    long kind;
    unsigned mask;
    long previousKind;
    GVObject* hint;
    long hintCode;
  };
  std::vector<Seen> seen;
};

class RefTest : public ValueTest {
 protected:
  // Whether target tells owner of its removal: owner holds a live record.
  static bool Subscribed(GVObject* target, GVObject* owner) {
    // A record may stay in the list with a count of 0, so finding the owner is not enough; the
    // count decides whether it still listens. The owner is compared by address alone, which lets
    // tests ask about an owner that has already been removed.
    for (GVSubscriberReference* r : target->GetSubscriberList().items())
      if (r->GetSubscriber() == owner && r->GetReferenceCount() > 0) return true;
    return false;
  }
  static void SetTargets(GVObject* owner, std::int16_t type, std::vector<GVObject*> targets,
                         long flags = 2) {
    // The accessor gets the address of this list, so the list is declared first and outlives it.
    // SetProperty's answer is dropped here: a refused edit shows up only in the caller's later
    // checks.
    KWTSList<GVObject*> list;
    for (GVObject* t : targets) list.append(t);
    GVVRefAccessor accessor(&list);
    owner->SetProperty(type, accessor, flags);
  }
  static std::vector<GVObject*> Targets(GVObject* owner, std::int16_t type) {
    // The cast gives null both for a missing property and for one that is not a list, so an empty
    // result can mean either of these as well as a list without targets.
    auto* p = dynamic_cast<const GVVRef*>(owner->FindProperty(type, KWTTrue));
    std::vector<GVObject*> out;
    if (p != nullptr)
      for (GVObject* t : const_cast<GVVRef*>(p)->GetValueList().items()) out.push_back(t);
    return out;
  }
  // A stream holding a reference list record of the ids.
  static std::string ListRecord(std::vector<long> ids) {
    // The layout is two bytes of flags, a four-byte count and four bytes per id, so {5, 0, 7}
    // gives 2 + 4 + 12 = 18 bytes. Tests that need the form without flags cut off the first two
    // bytes.
    std::stringstream memory;
    GVStream out(memory, KWTStream::binary);
    unsigned short flags = 0;
    out << flags << static_cast<long>(ids.size());
    for (long id : ids) out << id;
    // The bytes must reach the underlying stream before its string is taken.
    out.flush();
    return memory.str();
  }
};

TEST_F(RefTest, ASavedEmptySingleReferenceResolvesEmptyAndNotNulled) {
  GVObject* owner = Make(kT1);
  auto* written = New<GVSRef>(owner, kReference);
  written->SetValue(nullptr);
  std::stringstream memory;
  GVStream out(memory, KWTStream::binary);
  written->SaveTo(out);
  out.flush();
  GVStream in(memory, KWTStream::binary);
  auto* read = New<GVSRef>(Make(kT1), kReference);
  read->RestoreFrom(in);
  // Restoring reads just the id, so even an empty reference counts as unresolved until ResolveIds
  // has run.
  EXPECT_EQ(read->GetFlag(GVProperty::kUnresolved), KWTTrue);
  GVIdSpace space;
  // The space is empty, yet the answer is true: id 0 stands for no target and needs no lookup,
  // unlike an unknown id, which would leave the reference nulled.
  EXPECT_EQ(read->ResolveIds(space, *owner, KWTFalse, nullptr), KWTTrue);
  EXPECT_EQ(read->GetValue(), nullptr);
  EXPECT_EQ(read->GetFlag(GVProperty::kUnresolved), KWTFalse);
  EXPECT_EQ(read->GetFlag(GVProperty::kNulled), KWTFalse);
  // A stored nulled bit survives the restore.
  std::stringstream nulled(std::string("\x08\x00\x00\x00\x00\x00", 6));
  // The six bytes are the flags, with 0x08 set, and an id of 0. The length is passed because the
  // literal contains zero bytes, which would otherwise end the string. The same property is
  // restored again, and its nulled flag was just seen to be clear, so the bit can only come from
  // the stream.
  GVStream again(nulled, KWTStream::binary);
  read->RestoreFrom(again);
  EXPECT_EQ(read->GetFlag(GVProperty::kNulled), KWTTrue);
}

TEST_F(RefTest, AListResolvesLeniently_OrStrictlyKeepsItsIds) {
  GVObject* five = Make(kT1);
  GVObject* seven = Make(kT1);
  GVIdSpace space;
  space.RegisterPointer(5, five);
  space.RegisterPointer(7, seven);
  // Both passes read the ids 5, 0 and 7 from a space that knows 5 and 7. The lenient pass drops
  // the 0 and keeps the other two in order; the strict pass fails as a whole because of it.
  for (KWTBoolean strict : {KWTFalse, KWTTrue}) {
    SCOPED_TRACE(strict == KWTTrue ? "strict" : "lenient");
    // Each pass needs its own owner: the lenient one stays subscribed to five, so the strict check
    // is meaningful only for an owner that never resolved.
    GVObject* owner = Make(kT1);
    auto* list = New<GVVRef>(owner, kReferenceList);
    std::stringstream memory(ListRecord({5, 0, 7}));
    GVStream in(memory, KWTStream::binary);
    list->RestoreFrom(in);
    const KWTBoolean answer = list->ResolveIds(space, *owner, strict, nullptr);
    if (strict == KWTTrue) {
      EXPECT_EQ(answer, KWTFalse);
      // A strict failure is all or nothing: the ids stay as stored, including those that could
      // have been found, and no target is subscribed to.
      EXPECT_EQ(list->GetStoredIds(), (std::vector<long>{5, 0, 7}));
      EXPECT_EQ(list->GetFlag(GVProperty::kUnresolved), KWTTrue);
      EXPECT_EQ(list->GetFlag(GVProperty::kNulled), KWTTrue);
      EXPECT_FALSE(Subscribed(five, owner));
    } else {
      EXPECT_EQ(Targets(owner, kReferenceList), (std::vector<GVObject*>{five, seven}));
      EXPECT_EQ(list->GetFlag(GVProperty::kUnresolved), KWTFalse);
      EXPECT_TRUE(Subscribed(five, owner));
      EXPECT_TRUE(Subscribed(seven, owner));
    }
  }
}

TEST_F(RefTest, AnObjectResolvesAllItsReferences) {
  GVObject* target = Make(kT1);
  GVObject* owner = Make(kT1);
  GVIdSpace space;
  space.RegisterPointer(5, target);
  auto* single = New<GVSRef>(owner, kReference);
  auto* list = New<GVVRef>(owner, kReferenceList);
  std::stringstream memory(std::string("\x00\x00\x05\x00\x00\x00", 6) + ListRecord({5, 6}));
  GVStream in(memory, KWTStream::binary);
  // Both records lie in one stream, so the restores must run in the order of writing: the single
  // reference takes six bytes and the list's flags follow directly.
  single->RestoreFrom(in);
  list->RestoreFrom(in);
  owner->ResolveIds(space);
  EXPECT_EQ(single->GetValue(), target);
  // Id 6 is not registered and is dropped, so resolving through the owner treats lists leniently.
  EXPECT_EQ(Targets(owner, kReferenceList), (std::vector<GVObject*>{target}));
}

// Pointers dump with all their digits, not cut to 32 bits.
TEST_F(RefTest, PointerVariantsDumpTheWholePointer) {
  GVObject* owner = Make(kT1);
  auto* list = New<GVVRef>(owner, kReferenceList);
  list->AddValue(owner);
  // The qualified call reaches the base version, which prints pointers; the plain call below goes
  // to the version that prints ids.
  const std::string dumped = list->GVVPtrPropertyT<GVObject>::DumpValue();
  char expected[64];
  // Two hex digits per byte of the pointer give 16 on a 64-bit platform, zero-padded. The text
  // then needs 9 + 16 + 1 characters and a terminator, well within the buffer.
  std::snprintf(expected, sizeof expected, ", Ptrs=0x%0*jx ", static_cast<int>(2 * sizeof owner),
                static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(owner)));
  EXPECT_EQ(dumped, expected);
  EXPECT_EQ(list->DumpValue(), ", Ids=" + std::to_string(owner->GetId()) + " ");
}

TEST_F(RefTest, AnUnknownSingleIdDanglesAndAConverterCanName) {
  GVObject* target = Make(kT1);
  GVIdSpace space;
  space.RegisterPointer(40, target);
  struct Plus30 : GVIdConverter {
    long ConvertId(long id) override { return id + 30; }
  } converter;
  // The stored id is 10 and the space holds 40. Without a converter 10 is not found; with it, 10 +
  // 30 = 40 finds the target.
  for (GVIdConverter* c :
       {static_cast<GVIdConverter*>(nullptr), static_cast<GVIdConverter*>(&converter)}) {
    GVObject* owner = Make(kT1);
    auto* ref = New<GVSRef>(owner, kReference);
    std::stringstream memory(std::string("\x00\x00\x0A\x00\x00\x00", 6));
    GVStream in(memory, KWTStream::binary);
    ref->RestoreFrom(in);
    // The strict argument is off in both passes, yet the unknown id still fails: a single
    // reference has no other entries to fall back on, so it ends up nulled and stays unresolved.
    EXPECT_EQ(ref->ResolveIds(space, *owner, KWTFalse, c), c != nullptr ? KWTTrue : KWTFalse);
    EXPECT_EQ(ref->GetValue(), c != nullptr ? target : nullptr);
    EXPECT_EQ(ref->GetFlag(GVProperty::kNulled), c != nullptr ? KWTFalse : KWTTrue);
    EXPECT_EQ(ref->GetFlag(GVProperty::kUnresolved), c != nullptr ? KWTFalse : KWTTrue);
  }
}

TEST_F(RefTest, RemovingASingleTargetNullsTheReferenceAndTellsTheOwnersSubscribers) {
  GVObject* owner = Make(kT1);
  GVObject* target = Make(kT1);
  Forget(target);
  GVSRefAccessor set(target);
  ASSERT_TRUE(owner->SetProperty(kReference, set, 2));
  ChainRecorder watcher;
  owner->AddSubscriber(&watcher, 2);
  target->Expunge(KWTTrue);
  // The property itself outlives its target: it is still found on the owner, now with a null
  // value.
  auto* ref = dynamic_cast<const GVSRef*>(owner->FindProperty(kReference, KWTTrue));
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->GetValue(), nullptr);
  bool cleared = false;
  // Other events may arrive too, so the loop picks out kind 5 and checks that it was caused by an
  // event of kind 4. The flag is needed because the loop would pass silently if no such event
  // came.
  for (const auto& s : watcher.seen)
    if (s.kind == 5) {
      cleared = true;
      EXPECT_EQ(s.mask, 2u);
      EXPECT_EQ(s.previousKind, 4);
    }
  EXPECT_TRUE(cleared);
  // The watcher is on the stack and dies before the owner, so it has to be unsubscribed first.
  owner->RemoveSubscriber(&watcher, 0xFFFF);
}

TEST_F(RefTest, ReplacingAListMovesTheSubscriptions) {
  GVObject* owner = Make(kT1);
  GVObject* a = Make(kT1);
  GVObject* b = Make(kT1);
  GVObject* c = Make(kT1);
  SetTargets(owner, kReferenceList, {a, b});
  EXPECT_TRUE(Subscribed(a, owner));
  SetTargets(owner, kReferenceList, {c});
  EXPECT_FALSE(Subscribed(a, owner));
  EXPECT_FALSE(Subscribed(b, owner));
  EXPECT_TRUE(Subscribed(c, owner));
  Forget(c);
  // The list empties without any edit, through the subscription that the second SetTargets made.
  c->Expunge(KWTTrue);
  EXPECT_TRUE(Targets(owner, kReferenceList).empty());
}

TEST_F(RefTest, ATargetNamedTwiceInAListLeavesNoEntryWhenItGoes) {
  GVObject* owner = Make(kT1);
  GVObject* a = Make(kT1);
  GVObject* b = Make(kT1);
  // The two entries at the end matter: a loop that steps past the next entry after each removal
  // would turn {a, b, a, a} into {b, a} and leave a dangling pointer.
  SetTargets(owner, kReferenceList, {a, b, a, a});
  Forget(a);
  a->Expunge(KWTTrue);
  EXPECT_EQ(Targets(owner, kReferenceList), std::vector<GVObject*>{b});
  EXPECT_TRUE(Subscribed(b, owner));
}

TEST_F(RefTest, ListEditsCarryTheFirstHeldTargetAsHint) {
  GVObject* owner = Make(kT1);
  GVObject* a = Make(kT1);
  GVObject* b = Make(kT1);
  ChainRecorder watcher;
  owner->AddSubscriber(&watcher, 1);
  // The three edits pass the flags 1, 4 and 2 and are reported with the hint codes 1, 2 and 3, so
  // flag and code must not be mixed up. The leading null is skipped when the hint is chosen, which
  // makes it b.
  SetTargets(owner, kReferenceList, {nullptr, b, a}, 1);
  SetTargets(owner, kReferenceList, {a}, 4);
  SetTargets(owner, kReferenceList, {a}, 2);
  ASSERT_EQ(watcher.seen.size(), 3u);
  EXPECT_EQ(watcher.seen[0].hint, b);
  EXPECT_EQ(watcher.seen[0].hintCode, 1);
  EXPECT_EQ(watcher.seen[1].hint, a);
  EXPECT_EQ(watcher.seen[1].hintCode, 2);
  // Replacing the whole list, with flag 2, carries no hint object.
  EXPECT_EQ(watcher.seen[2].hint, nullptr);
  EXPECT_EQ(watcher.seen[2].hintCode, 3);
  EXPECT_EQ(Targets(owner, kReferenceList), (std::vector<GVObject*>{a}));
  owner->RemoveSubscriber(&watcher, 0xFFFF);
}

TEST_F(RefTest, RebindKeepsATargetTheSpaceDoesNotHold) {
  GVObject* owner = Make(kT1);
  GVObject* kept = Make(kT1);
  GVObject* old = Make(kT1);
  GVObject* replacement = Make(kT1);
  SetTargets(owner, kReferenceList, {kept, old});
  GVIdSpace space;
  // The replacement is registered under the old target's id, so the lookup for old yields it,
  // while kept has no entry and must stay as it is, in its place.
  space.RegisterPointer(old->GetId(), replacement);
  owner->FindProperty(kReferenceList, KWTTrue);
  const_cast<GVProperty*>(owner->FindProperty(kReferenceList, KWTTrue))->Rebind(space, *owner);
  EXPECT_EQ(Targets(owner, kReferenceList), (std::vector<GVObject*>{kept, replacement}));
  EXPECT_FALSE(Subscribed(old, owner));
  EXPECT_TRUE(Subscribed(replacement, owner));
}

TEST_F(RefTest, ListsOfTheSameTargetsInOtherOrdersDiffer) {
  GVObject* a = Make(kT1);
  GVObject* b = Make(kT1);
  GVObject* one = Make(kT1);
  GVObject* two = Make(kT1);
  SetTargets(one, kReferenceList, {a, b});
  SetTargets(two, kReferenceList, {b, a});
  const GVProperty* p = one->FindProperty(kReferenceList, KWTTrue);
  EXPECT_EQ(p->IsEqualTo(two->FindProperty(kReferenceList, KWTTrue), KWTFalse), KWTFalse);
  // With the order made the same the lists are equal, so the earlier difference came from the
  // order and not from the differing owners. p stays usable because only the other object is
  // edited.
  SetTargets(two, kReferenceList, {a, b});
  EXPECT_EQ(p->IsEqualTo(two->FindProperty(kReferenceList, KWTTrue), KWTFalse), KWTTrue);
}

// A larger removal (0x4000) skips the ordinary unsubscribing; the tree's
// subscriptions to a target outside it must still go, or the target calls
// a deleted subscriber when it dies.
TEST_F(RefTest, ALargerRemovalLeavesNoSubscriptionOnTargetsThatStay) {
  GVObject* outside = Make(kT1);
  GVObject* root = Make(kT1);
  GVObject* child = Make(kT1, root);
  GVObject* sibling = Make(kT1, root);
  // One target lies outside the tree and one inside it, so both kinds are met in a single list.
  SetTargets(child, kReferenceList, {outside, sibling});
  GVSRefAccessor set(outside);
  ASSERT_TRUE(sibling->SetProperty(kReference, set, 2));
  Forget(root);
  // The flag has to be set before Expunge, or the removal would take the ordinary path.
  root->SetFlag(GVObject::kInLargerRemoval, KWTTrue);
  root->Expunge(KWTTrue);
  EXPECT_FALSE(Subscribed(outside, child));
  EXPECT_FALSE(Subscribed(outside, sibling));
  // Its removal tells nobody that is gone (the sanitizer sees any call).
  Forget(outside);
  outside->Expunge(KWTTrue);
}

// Each object of a removed tree leaves the targets outside as it goes:
// at every depth, by single references and lists naming a target twice,
// the root's own references too; references inside the tree and an outside
// object's reference into it leave nothing behind that a later removal
// calls. A second tree removed afterwards is judged by its own tree.
TEST_F(RefTest, ALargerRemovalOfADeepTreeLeavesEveryOutsideTargetAtEveryDepth) {
  GVObject* outside = Make(kT1);
  GVObject* other = Make(kT1);
  GVObject* root = Make(kT1);
  GVObject* child = Make(kT1, root);
  GVObject* grandchild = Make(kT1, child);
  GVObject* leaf = Make(kT1, grandchild);
  // outside is named twice, so everything taken for it has to be given back, and child is an
  // ancestor of leaf that goes in the same removal.
  SetTargets(leaf, kReferenceList, {outside, other, outside, child});
  GVSRefAccessor toOutside(outside);
  ASSERT_TRUE(grandchild->SetProperty(kReference, toOutside, 2));
  GVSRefAccessor toOther(other);
  ASSERT_TRUE(root->SetProperty(kReference, toOther, 2));
  // Together with leaf's list this makes child and leaf refer to each other, so one of them is
  // always removed while the other still names it.
  SetTargets(child, kReferenceList, {leaf, root});
  ASSERT_TRUE(Subscribed(outside, leaf));
  ASSERT_TRUE(Subscribed(other, root));
  Forget(root);
  root->SetFlag(GVObject::kInLargerRemoval, KWTTrue);
  root->Expunge(KWTTrue);
  for (GVObject* target : {outside, other})
    for (GVSubscriberReference* r : target->GetSubscriberList().items())
      EXPECT_EQ(r->GetReferenceCount(), 0u) << "a removed object still hears its target";

  // The next tree refers to the survivors of the first one's removal.
  GVObject* second = Make(kT1);
  GVObject* secondChild = Make(kT1, second);
  SetTargets(secondChild, kReferenceList, {outside, second});
  Forget(second);
  second->SetFlag(GVObject::kInLargerRemoval, KWTTrue);
  second->Expunge(KWTTrue);
  EXPECT_FALSE(Subscribed(outside, secondChild));
  // Their removal tells nobody that is gone (the sanitizer sees any call).
  Forget(outside);
  outside->Expunge(KWTTrue);
  Forget(other);
  other->Expunge(KWTTrue);
}

TEST_F(RefTest, NullingAReferenceDropsItsSubscription) {
  GVObject* owner = Make(kT1);
  GVObject* target = Make(kT1);
  GVSRefAccessor set(target);
  ASSERT_TRUE(owner->SetProperty(kReference, set, 2));
  ASSERT_TRUE(Subscribed(target, owner));
  // An accessor without a value serves for nulling. The target stays alive here, so the
  // subscription must go through the edit itself and not through a removal.
  GVSRefAccessor nuller;
  EXPECT_TRUE(owner->NullProperty(kReference, nuller));
  EXPECT_FALSE(Subscribed(target, owner));
}

TEST_F(RefTest, TheListAccessorsStreamFormHoldsCountAndIds) {
  GVObject* a = Make(kT1);
  GVObject* b = Make(kT1);
  KWTSList<GVObject*> list;
  list.append(a);
  list.append(nullptr);
  list.append(b);
  GVVRefRawAccessor written(&list);
  std::stringstream memory;
  GVStream out(memory, KWTStream::binary);
  written.SaveTo(out);
  out.flush();
  // The count and three ids take four bytes each, 4 * 4 = 16: the null entry keeps its slot, and
  // there are no flags in front.
  EXPECT_EQ(memory.str().size(), 16u);
  std::stringstream good(ListRecord({a->GetId(), b->GetId()}).substr(2));
  GVStream in(good, KWTStream::binary);
  GVVRefRawAccessor read;
  read.RestoreFrom(in);
  EXPECT_EQ(read.GetValueList().entries(), 2u);
  std::stringstream bad(ListRecord({a->GetId(), 0}).substr(2));
  GVStream badIn(bad, KWTStream::binary);
  // The first id is valid, so it is the 0 in second place that makes the read throw.
  EXPECT_THROW(read.RestoreFrom(badIn), EXUnexpected);
}

}  // namespace
