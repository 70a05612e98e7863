/*
 * Exercises typed properties on framework objects: editing, nulling, flags, creation, lookup,
 * comparison, dumping, type checks on access, and the property set's index. The tests share one
 * fixture that makes a fresh T1 object, attaches a recording subscriber to it and, on request,
 * registers a recording semantic for its integer property. An edit goes in through an accessor and
 * SetProperty, and the tests then compare three traces of it: the semantic's log, the subscriber's
 * events, and the property's stored value and flag word. Setup edits are usually made before the
 * semantic is armed or the watcher is cleared, so that the logs hold only the step under test.
 */
#include "framework/coremeta/gv_property.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/coremeta/tests/gv_object_fixture.h"

using namespace coremeta_test;

namespace {

// The recorder is declared before the semantic that is built on it, so members being destroyed in
// reverse order leave the recorder alive until the semantic is gone.
class PropertyTest : public ObjectTest {
 protected:
  // The base setup runs first because Make comes from the base fixture. The watcher is subscribed
  // here, so it also hears a test's preparatory edits, which is why tests clear it before the step
  // they measure.
  void SetUp() override {
    ObjectTest::SetUp();
    object = Make(kT1);
    object->AddSubscriber(&watcher, 1);
  }
  // Records every property firing on T1 objects for the integer type.
  void Watch(unsigned long interests, GVPropertySemantic::result answer = 0) {
    // Registration happens once per test, on the first call; later calls only change the interests
    // and the answer. The registry is given a raw pointer, while the fixture keeps ownership.
    if (sem == nullptr) {
      // Registered with every interest so that the list's masks let all modes
      // through; the semantic's own interests then choose.
      sem = std::make_unique<RecordingPropertySem>(r, "P", 0xFFFFFFFF, 0);
      GVPropertySemanticRegistry::Register(kT1, nullptr, kInteger, sem.get(), KWTFalse, KWTTrue);
    }
    sem->Answer(interests, answer);
  }
  // Looks up nulled properties too, so a null result means that no long property of this type is
  // present at all. The lookup returns a const pointer, hence the cast before the property can be
  // changed.
  GVSPropertyT<long>* Integer() {
    return dynamic_cast<GVSPropertyT<long>*>(
        const_cast<GVProperty*>(object->FindProperty(kInteger, KWTTrue)));
  }
  // Writes the flag word as the accessors do, bypassing the item hooks.
  void RawFlags(GVProperty* p, std::uint16_t word) {
    // The accessor is borrowed from the holder, which has to stay in scope until the write is
    // done. Mode 8 transfers the flag word and leaves the value alone.
    KWTReferenceUser hold(p->CreateRawAccessor());
    auto* a = static_cast<GVPropertyAccessor*>(hold());
    a->SetFlags(word);
    a->SetPropertyValue(p, object, 8);
  }
  // Builds the log entry expected from the semantic registered as "P". The mode is printed in
  // decimal, so for an object with id 12, mode 4 gives "P:4@12" and mode 0x10000 gives
  // "P:65536@12".
  std::string Mode(unsigned long m) {
    return "P:" + std::to_string(m) + "@" + std::to_string(object->GetId());
  }
  GVObject* object = nullptr;
  RecordingSubscriber watcher;
  Recorder r;
  std::unique_ptr<RecordingPropertySem> sem;
};

TEST_F(PropertyTest, EditsFireAndNotifyByTheirFlags) {
  GVSPropertyAccessorT<long> five(5);
  ASSERT_TRUE(object->SetProperty(kInteger, five, 2));
  // Armed only after the first edit, so that edit leaves nothing in the log.
  Watch(0xFFFFFFFF);
  watcher.Clear();
  // The value already held: nothing fires, nothing is told.
  EXPECT_TRUE(object->SetProperty(kInteger, five, 2));
  EXPECT_TRUE(r.log.empty());
  EXPECT_TRUE(watcher.kinds.empty());
  // Forced: PreEdit, PostEdit, then the change event.
  EXPECT_TRUE(object->SetProperty(kInteger, five, 0x12));
  EXPECT_EQ(r.log, (std::vector<std::string>{Mode(1), Mode(2)}));
  EXPECT_EQ(watcher.kinds, std::vector<long>{1});
  EXPECT_EQ(watcher.masks, std::vector<unsigned>{3});
  EXPECT_EQ(watcher.hintCodes, std::vector<long>{0});
  // Inherited and forced: the inherited modes only; value and flags stay.
  r.log.clear();
  watcher.Clear();
  // The accessor below carries flag 0x0001, so comparing with this saved word shows that an
  // inherited edit copies neither the 9 nor the flags.
  std::uint16_t flags = Integer()->GetFlags();
  GVSPropertyAccessorT<long> nine(9);
  nine.SetFlags(0x0001);
  EXPECT_TRUE(object->SetProperty(kInteger, nine, 0x32));
  EXPECT_EQ(r.log, (std::vector<std::string>{Mode(0x10000), Mode(0x20000)}));
  EXPECT_TRUE(watcher.kinds.empty());
  EXPECT_EQ(Integer()->GetValue(), 5);
  EXPECT_EQ(Integer()->GetFlags(), flags);
  // Flags alone: the accessor's word, no value, nothing fires.
  r.log.clear();
  // The same accessor still holds 9, yet the property keeps 5 and takes only the word 0x0001.
  EXPECT_TRUE(object->SetProperty(kInteger, nine, 8));
  EXPECT_TRUE(r.log.empty());
  EXPECT_TRUE(watcher.kinds.empty());
  EXPECT_EQ(Integer()->GetValue(), 5);
  EXPECT_EQ(Integer()->GetFlags(), 0x0001);
}

TEST_F(PropertyTest, OrdinaryEditStoresTheValueAndClearsNulledAndSA) {
  GVSPropertyAccessorT<long> seven(7);
  ASSERT_TRUE(object->SetProperty(kInteger, seven, 2));
  // Starts from 0x0005. The ordinary edit that follows drops 0x0004 and keeps 0x0001, so a value
  // write clears selected bits and does not reset the whole word.
  RawFlags(Integer(), 0x0004 | 0x0001);
  GVSPropertyAccessorT<long> eight(8);
  EXPECT_TRUE(object->SetProperty(kInteger, eight, 2));
  EXPECT_EQ(Integer()->GetValue(), 8);
  EXPECT_EQ(Integer()->GetFlags(), 0x0001);
  EXPECT_EQ(GetLong(object, kInteger), 8);
}

// Edits 3 to 4 under four answers. A refusal before the edit (mode 1) leaves 3 in place. A refusal
// after it (mode 2) also makes SetProperty return false, but the 4 is already stored and is not
// rolled back. Answer 2 reports success, suppresses the change event and marks the accessor as
// having seen its object destroyed.
TEST_F(PropertyTest, VetoesAndTheDestroyedAnswer) {
  struct Case {
    unsigned long interests;
    GVPropertySemantic::result answer;
    bool result;
    long value;
    bool event;
    bool destroyed;
  };
  for (const Case& c : {Case{1, 1, false, 3, false, false}, Case{2, 1, false, 4, false, false},
                        Case{2, 2, true, 4, false, true}, Case{2, 0, true, 4, true, false}}) {
    // Labels a failure by its row: interests 2 with answer 1 shows as 21.
    SCOPED_TRACE(c.interests * 10 + c.answer);
    GVSPropertyRawAccessorT<long> three(3);
    // Puts the value back to 3 for each row, since an earlier row may have left 4. The watcher is
    // cleared afterwards because this write may notify it as well.
    ASSERT_TRUE(object->SetProperty(kInteger, three, 0x10));
    Watch(c.interests, c.answer);
    watcher.Clear();
    GVSPropertyAccessorT<long> four(4);
    EXPECT_EQ(object->SetProperty(kInteger, four, 2) == KWTTrue, c.result);
    EXPECT_EQ(Integer()->GetValue(), c.value);
    EXPECT_EQ(!watcher.kinds.empty(), c.event);
    EXPECT_EQ(four.GetObjectDestroyed() == KWTTrue, c.destroyed);
    // Silences the semantic before the next row, otherwise its refusal could also hit the write
    // that restores 3.
    sem->Answer(0, 0);
  }
}

TEST_F(PropertyTest, SetFlagsNeverTouchesNulledAndKeepsPreFetch) {
  GVSPropertyAccessorT<long> one(1);
  ASSERT_TRUE(object->SetProperty(kInteger, one, 2));
  GVSPropertyT<long>* p = Integer();
  // Writing zero over 0x0018 leaves 0x0010, so the pre-fetch bit survives a whole-word write.
  // Below, clearing 0x0008 and 0x0001 through SetFlag leaves 0x0008 standing.
  RawFlags(p, 0x0018);
  p->SetFlags(0);
  EXPECT_EQ(p->GetFlags(), 0x0010);
  RawFlags(p, 0x0008);
  p->SetFlag(0x0008 | 0x0001, KWTFalse);
  EXPECT_EQ(p->GetFlags(), 0x0008);
}

TEST_F(PropertyTest, NullingFiresThenTellsThenRemoves) {
  GVSPropertyAccessorT<long> one(1);
  ASSERT_TRUE(object->SetProperty(kInteger, one, 2));
  Watch(4);
  watcher.Clear();
  // The subscriber still finds the property when it learns of the nulling.
  struct Checker : GVSubscriber {
    GVObject* object;
    bool present = false;
    void Notify(GVEvent& e) override {
      if (e.GetEventType() == 2) present = object->FindProperty(kInteger, KWTTrue) != nullptr;
    }
  } checker;
  // The target is set before subscribing, because Notify dereferences it as soon as a nulling
  // event arrives.
  checker.object = object;
  object->AddSubscriber(&checker, 1);
  EXPECT_TRUE(object->NullProperty(kInteger, one));
  EXPECT_EQ(r.log, std::vector<std::string>{Mode(4)});
  EXPECT_EQ(watcher.kinds, std::vector<long>{2});
  EXPECT_TRUE(checker.present);
  EXPECT_EQ(object->FindProperty(kInteger, KWTTrue), nullptr);
  // The checker is a local variable, so it has to be unsubscribed before it goes out of scope; the
  // object outlives it and is edited again below.
  object->RemoveSubscriber(&checker, 0xFFFF);

  ASSERT_TRUE(object->SetProperty(kInteger, one, 2));
  // Nulling a real property through an accessor needs its owner and throws without one, whereas a
  // null property is accepted as nothing to do.
  EXPECT_THROW(one.NullPropertyValue(Integer(), nullptr), EXNullOwner);
  EXPECT_TRUE(one.NullPropertyValue(nullptr, nullptr));
  // With answer 1 to mode 4 the nulling is refused before removal, so the property is still found
  // afterwards.
  Watch(4, 1);
  EXPECT_FALSE(object->NullProperty(Integer(), nullptr));
  EXPECT_NE(Integer(), nullptr);
}

TEST_F(PropertyTest, CreateItemMakesAliasesWithTheirRegistryFlags) {
  struct Hook : GVCreationHook {
    std::vector<GVObject*> seen;
    void OnCreate(GVObject* o) override { seen.push_back(o); }
  } hook;
  // The hook is a local variable too, so the matching call with KWTFalse must come before the test
  // ends.
  R::HookCreateItem(hook, KWTTrue);
  auto* name =
      dynamic_cast<GVSPropertyT<KWTString>*>(R::CreateItem(kName, object, nullptr, nullptr));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetType(), kName);
  // A created property starts out nulled (0x0008). The pre-fetch type starts with 0x0010 and
  // 0x0080 instead, and the kept type adds 0x0100 to the nulled bit.
  EXPECT_EQ(name->GetFlags(), 0x0008);
  auto* fetched = dynamic_cast<GVProperty*>(R::CreateItem(kPreFetchName, object, nullptr, nullptr));
  ASSERT_NE(fetched, nullptr);
  EXPECT_EQ(fetched->GetFlags(), 0x0010 | 0x0080);
  auto* kept = dynamic_cast<GVProperty*>(R::CreateItem(kKeepName, object, nullptr, nullptr));
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetFlags(), 0x0008 | 0x0100);
  // Three properties have been created by now and the hook saw none of them; it reports the object
  // made next.
  EXPECT_TRUE(hook.seen.empty());
  GVObject* child = Make(kT2, object);
  EXPECT_EQ(hook.seen, std::vector<GVObject*>{child});
  R::HookCreateItem(hook, KWTFalse);
  // A nulled pre-fetch property is answered again; a nulled plain one clashes.
  RawFlags(fetched, 0x0018);
  EXPECT_EQ(R::CreateItem(kPreFetchName, object, nullptr, nullptr), fetched);
  EXPECT_THROW(R::CreateItem(kName, object, nullptr, nullptr), EXDuplicateProperty);
}

// KWTTrue as the second argument of FindProperty includes nulled properties, KWTFalse hides them.
// Type 132 is the object's identifier, which is present from the start.
TEST_F(PropertyTest, FindGetAndSetAgreeOnNulledProperties) {
  const GVProperty* id = object->FindProperty(132, KWTFalse);
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(dynamic_cast<const GVSPropertyT<long>*>(id)->GetValue(), object->GetId());
  R::CreateItem(kInteger, object, nullptr, nullptr);
  const GVProperty* nulled = object->FindProperty(kInteger, KWTTrue);
  ASSERT_NE(nulled, nullptr);
  EXPECT_EQ(object->FindProperty(kInteger, KWTFalse), nullptr);
  EXPECT_EQ(GetLong(object, kInteger), -1);
  GVSPropertyAccessorT<long> six(6);
  EXPECT_TRUE(object->SetProperty(kInteger, six, 2));
  // The edit revives the nulled property in place: the pointer is the same, and the set holds two
  // entries, the identifier and the integer, not three.
  EXPECT_EQ(object->FindProperty(kInteger, KWTFalse), nulled);
  EXPECT_EQ(object->GetPropertySet().entries(), 2u);
  EXPECT_EQ(GetLong(object, kInteger), 6);
  // The identifier refuses edits that fire semantics.
  GVSPropertyAccessorT<long> other(12345);
  EXPECT_FALSE(object->SetProperty(132, other, 2));
  EXPECT_NE(object->GetId(), 12345);
}

// The box's integer is its own member `count`, which cannot be deleted apart from the object, so
// nulling sets 0x0008 and it is still found. The name lives on the heap and disappears from the
// object.
TEST_F(PropertyTest, NullingDeletesHeapPropertiesAndFlagsEmbeddedOnes) {
  auto* box = static_cast<BoxObject*>(Make(kBox));
  GVSPropertyRawAccessorT<long> two(2);
  ASSERT_TRUE(box->SetProperty(kInteger, two, 2));
  EXPECT_EQ(box->FindProperty(kInteger, KWTTrue), &box->count);
  EXPECT_TRUE(box->NullProperty(kInteger, two));
  EXPECT_EQ(box->FindProperty(kInteger, KWTTrue), &box->count);
  EXPECT_TRUE(box->count.GetFlag(0x0008));
  ASSERT_TRUE(SetString(box, kName, "n"));
  EXPECT_TRUE(
      box->NullProperty(const_cast<GVProperty*>(box->FindProperty(kName, KWTTrue)), nullptr));
  EXPECT_EQ(box->FindProperty(kName, KWTTrue), nullptr);
}

TEST_F(PropertyTest, SetPropertyFlagGuardsTheAccessorsBits) {
  R::CreateItem(kInteger, object, nullptr, nullptr);
  GVProperty* p = const_cast<GVProperty*>(object->FindProperty(kInteger, KWTTrue));
  // Bits 0x0008 and 0x0020 are refused here, as is a null property, and the word stays as it was.
  EXPECT_FALSE(object->SetPropertyFlag(p, 0x0008, KWTTrue));
  EXPECT_FALSE(object->SetPropertyFlag(p, 0x0020, KWTTrue));
  EXPECT_FALSE(object->SetPropertyFlag(nullptr, 0x0001, KWTTrue));
  EXPECT_EQ(p->GetFlags(), 0x0008);
  // Setting 0x0010 on a nulled property also drops 0x0008, so the word goes from 0x0008 to 0x0010
  // and not to 0x0018. Clearing the bit again then leaves 0.
  EXPECT_TRUE(object->SetPropertyFlag(p, 0x0010, KWTTrue));
  EXPECT_EQ(p->GetFlags(), 0x0010);
  EXPECT_TRUE(object->SetPropertyFlag(p, 0x0010, KWTFalse));
  EXPECT_EQ(p->GetFlags(), 0);
}

// The scores seen here are 10 for a full match, 5 for the same type with different names, and 0
// for different types. A null counterpart scores 10.
TEST_F(PropertyTest, ParallelismMatchesByCloneIdOnlyWhenAsked) {
  GVObject* other = Make(kT1);
  ASSERT_TRUE(SetString(object, kName, "A"));
  ASSERT_TRUE(SetString(other, kName, "B"));
  GVSPropertyAccessorT<long> clone(object->GetId());
  // Makes `other` a clone of `object` by storing the object's id. That lifts the score from 5 to
  // 10 only when the last argument is KWTTrue; with KWTFalse the names must agree.
  ASSERT_TRUE(other->SetProperty(kCloneId, clone, 2));
  EXPECT_EQ(object->GetParallelism(other, nullptr, KWTTrue), 10);
  EXPECT_EQ(object->GetParallelism(other, nullptr, KWTFalse), 5);
  EXPECT_EQ(object->GetParallelism(nullptr, nullptr, KWTFalse), 10);
  EXPECT_EQ(object->GetParallelism(Make(kT2), nullptr, KWTTrue), 0);
  ASSERT_TRUE(SetString(other, kName, "A"));
  EXPECT_EQ(object->GetParallelism(other, nullptr, KWTFalse), 10);
  // Property parallelism: same type or none.
  const GVProperty* name = object->FindProperty(kName, KWTTrue);
  EXPECT_EQ(name->GetParallelism(nullptr, nullptr, KWTFalse), 10);
  EXPECT_EQ(name->GetParallelism(const_cast<GVProperty*>(other->FindProperty(kName, KWTTrue)),
                                 nullptr, KWTFalse),
            10);
  EXPECT_EQ(name->GetParallelism(const_cast<GVProperty*>(object->FindProperty(132, KWTTrue)),
                                 nullptr, KWTFalse),
            0);
}

TEST_F(PropertyTest, ObjectsCompareOverTheDefaultEqualityProperties) {
  GVObject* other = Make(kT1);
  for (GVObject* o : {object, other}) ASSERT_TRUE(SetString(o, kName, "same"));
  // The identifiers differ, but "Id" is not registered for default equality.
  EXPECT_TRUE(object->IsEqualTo(other, nullptr, nullptr));
  ASSERT_TRUE(SetString(other, kName, "else"));
  EXPECT_FALSE(object->IsEqualTo(other, nullptr, nullptr));
  GVSPropertyAccessorT<long> n(1);
  ASSERT_TRUE(SetString(other, kName, "same"));
  // The names agree again, so the integer present on one side only is what makes the objects
  // unequal.
  ASSERT_TRUE(other->SetProperty(kInteger, n, 2));
  EXPECT_FALSE(object->IsEqualTo(other, nullptr, nullptr));
  GVPropertyValueEqualStrategy values(KWTFalse);
  EXPECT_TRUE(object->IsPropertyEqual(object->FindProperty(kName, KWTFalse), other,
                                      other->FindProperty(kName, KWTFalse), &values));
  // Two missing properties count as equal, while one missing against one present, checked at the
  // end of the test, does not.
  EXPECT_TRUE(object->IsPropertyEqual(nullptr, other, nullptr, nullptr));
  // By type: present on one only is unequal, absent on both equal.
  EXPECT_FALSE(object->IsPropertyEqual(kInteger, other, nullptr));
  EXPECT_TRUE(object->IsPropertyEqual(kCloneId, other, nullptr));
  EXPECT_TRUE(object->IsPropertyEqual(kName, other, nullptr));
  GVProperty* mine = const_cast<GVProperty*>(object->FindProperty(kName, KWTFalse));
  GVProperty* theirs = const_cast<GVProperty*>(other->FindProperty(kName, KWTFalse));
  EXPECT_TRUE(object->IsEqualTo(mine, other, theirs, KWTFalse));
  EXPECT_FALSE(object->IsEqualTo(mine, other, nullptr, KWTFalse));
  EXPECT_FALSE(
      object->IsPropertyEqual(object->FindProperty(kName, KWTFalse), other, nullptr, nullptr));
}

std::string DumpOf(GVDebug& item) {
  auto path = std::filesystem::temp_directory_path() / "coremeta_dump_test.txt";
  {
    std::ofstream out(path);
    item.Dump(out, 1);
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(path);
  return text.str();
}

TEST_F(PropertyTest, DumpsNameClassTypeAndFlags) {
  R::CreateItem(kInteger, object, nullptr, nullptr);
  GVProperty* p = const_cast<GVProperty*>(object->FindProperty(kInteger, KWTTrue));
  // The nulled bit shows as N=1, and a long that was never given a value prints as 0.
  EXPECT_EQ(DumpOf(*p), "T=0 SA=0 N=1 PF=0 NL=0 GVSPropertyT<long>, Type=Integer(87), Value=0");
  struct Id12 : GVFactoryContext {
    std::int32_t RequestId() override { return 12; }
  } twelve;
  // The fixture's object may hold id 12 when tests run shuffled.
  object->RemoveSubscriber(&watcher, 0xFFFF);
  Forget(object);
  object->Expunge(KWTTrue);
  GVObject* box = Make(kBox, nullptr, &twelve);
  ASSERT_TRUE(SetString(box, kName, "A1"));
  std::string dump = DumpOf(static_cast<GVItem&>(*box));
  // Searching backwards from position 0 can match only at the start, so this checks that the dump
  // begins with the header line.
  EXPECT_EQ(dump.rfind("coremeta_test::BoxObject(1005):\tId=12, Name='A1'\n", 0), 0u) << dump;
  EXPECT_NE(
      dump.find("\tT=0 SA=0 N=0 PF=0 NL=0 GVSPropertyT<KWTString>, Type=Name(147), Value=A1\n"),
      std::string::npos);
  EXPECT_NE(dump.find("\tSubscriber info:\n"), std::string::npos);
}

}  // namespace

namespace {

// A typed read or write takes a property of exactly its type or of a type
// derived from it (a reference is a pointer property; a list of
// references a list of pointers), and refuses a property of another type.
TEST_F(PropertyTest, TypedAccessorsTakeTheirOwnAndDerivedPropertyTypesOnly) {
  // These properties are created directly on the object with codes of their own, so each accessor
  // meets a concrete property class without going through the registry. The test does not delete
  // them.
  auto* number = new GVSPropertyT<long>(9001, object);
  auto* real = new GVSPropertyT<double>(9002, object);
  auto* ref = new GVSRef(9003, object);
  auto* refs = new GVVRef(9004, object);
  auto* numbers = new GVVPropertyT<long>(9005, object);
  GVObject* target = Make(kT1);

  GVSPropertyRawAccessorT<long> seven(7);
  EXPECT_EQ(seven.SetPropertyValue(number, object, 1), KWTTrue);
  EXPECT_EQ(number->GetValue(), 7);
  // A long is not converted to a double: the accessor compares types and returns KWTFalse.
  EXPECT_EQ(seven.SetPropertyValue(real, object, 1), KWTFalse);
  EXPECT_EQ(seven.SetPropertyValue(ref, object, 1), KWTFalse);
  GVSPropertyRawAccessorT<long> readNumber;
  EXPECT_EQ(readNumber.GetPropertyValue(number, object), KWTTrue);
  EXPECT_EQ(readNumber.GetValue(), 7);
  EXPECT_EQ(readNumber.GetPropertyValue(real, object), KWTFalse);

  GVSRefRawAccessor pointTo(target);
  ASSERT_EQ(pointTo.SetPropertyValue(ref, object, 1), KWTTrue);
  EXPECT_EQ(pointTo.SetPropertyValue(number, object, 1), KWTFalse);
  GVSPropertyRawAccessorT<GVObject*> readPointer;
  // The derived reference property is accepted by an accessor for the plain object pointer, which
  // reads back the target stored above.
  EXPECT_EQ(readPointer.GetPropertyValue(ref, object), KWTTrue);
  EXPECT_EQ(readPointer.GetValue(), target);

  KWTSList<long> values;
  values.append(1);
  values.append(2);
  GVVPropertyRawAccessorT<long> addTwo(values);
  EXPECT_EQ(addTwo.SetPropertyValue(numbers, object, GVPropertyAccessor::kAdd), KWTTrue);
  EXPECT_EQ(numbers->GetValueList().entries(), 2u);
  // Refused twice for different reasons: the first property is a list, but of references; the
  // second holds a long, but is not a list.
  EXPECT_EQ(addTwo.SetPropertyValue(refs, object, GVPropertyAccessor::kAdd), KWTFalse);
  EXPECT_EQ(addTwo.SetPropertyValue(number, object, GVPropertyAccessor::kAdd), KWTFalse);
  GVVPropertyRawAccessorT<GVObject*> readList;
  EXPECT_EQ(readList.GetPropertyValue(refs, object), KWTTrue);
  EXPECT_EQ(readList.GetPropertyValue(numbers, object), KWTFalse);
}

}  // namespace

namespace {

// An object's properties are found by type across segments, a freed slot
// taken by another type is found by the new type only, and a property
// given another type is found by that one.
TEST_F(PropertyTest, PropertiesAreFoundByTheirTypeAfterFreesReusesAndRetyping) {
  const std::size_t before = object->GetPropertySet().entries();
  std::vector<GVProperty*> made;
  // Makes ten properties with codes 9101 to 9110, so made[k] has code 9101 + k. Constructing one
  // with its owner is enough to enter it in the object's set.
  for (std::int16_t code = 9101; code < 9111; ++code)
    made.push_back(new GVSPropertyT<long>(code, object));
  // Held by reference, so the lookups below see every later change to the set.
  const GVPropertySet& set = object->GetPropertySet();
  for (std::size_t k = 0; k < made.size(); ++k)
    EXPECT_EQ(set.Find(static_cast<std::int16_t>(9101 + k)), made[k]) << k;
  GVSPropertyRawAccessorT<long> one(1);
  ASSERT_TRUE(one.SetPropertyValue(made[1], object, 1));
  // From here made[1] points to a deleted property and must not be used. Nine of the ten remain,
  // which is what the entry count checks.
  ASSERT_TRUE(object->NullProperty(made[1], nullptr));  // a heap property goes
  EXPECT_EQ(set.Find(9102), nullptr);
  EXPECT_EQ(set.entries(), before + made.size() - 1);
  auto* reused = new GVSPropertyT<long>(9120, object);  // takes the freed slot
  EXPECT_EQ(set.Find(9120), reused);
  EXPECT_EQ(set.Find(9102), nullptr);
  // Changing the type must also update the lookup: code 9105 stops matching, 9130 finds the same
  // property, and its neighbour 9106 is undisturbed.
  made[4]->SetType(object, 9130);
  EXPECT_EQ(set.Find(9130), made[4]);
  EXPECT_EQ(set.Find(9105), nullptr);
  EXPECT_EQ(set.Find(9106), made[5]);
}

}  // namespace
