// The process object base: the remaining setters, counting and numbering
// below an owner, removal through references and subscribers, the filters
// and the sorter, and visitor dispatch to the most derived base.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_origin_id.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_visitors.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "framework/proptypes/log_palette.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

// The result of ReadInteger is not looked at: value simply keeps its -1 when there is nothing to
// read, so -1 stands for absent.
long Number(GVObject* object, std::int16_t property) {
  long value = -1;
  pm::pmeta::ReadInteger(object, property, value);
  return value;
}

// The marker "<absent>" keeps a property that is missing apart from one that holds an empty text.
std::string Text(GVObject* object, std::int16_t property) {
  GVSPropertyRawAccessorT<KWTString> raw;
  if (object->GetProperty(property, raw) != KWTTrue) return "<absent>";
  return raw.GetValue().data();
}

// Counts every property semantic fired.
class RecordingPS : public GVPropertySemantic {
 public:
  // Runs for both modes named in GetInterests, so a single edit can add more than one. The tests
  // therefore compare fired with zero and not with an exact count.
  result Fire(mode, GVObject*, GVProperty*, GVPropertySemanticContext*) override {
    ++fired;
    return 0;
  }
  unsigned long GetInterests() const override { return kPreEdit | kPostEdit; }
  int fired = 0;
};

// The PostCreate setters must store their values without waking property semantics. The recorder
// listens on properties of type 995 while they run, and one ordinary edit at the end proves that
// it was listening.
TEST_F(ProcmetaTest, RemainingSettersWriteRawAndFireNoSemantic) {
  auto* box = Create<MBBox>(995, nullptr);
  RootGuard guard(box);
  auto* target = Create(1005, nullptr);
  RootGuard targetGuard(target);
  // The registry keeps the address of this local object, so it has to be deregistered before the
  // test returns.
  RecordingPS recorder;
  for (std::int16_t property : {947, 950, 788, 1053, 813, 1258, 796})
    GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(995, property, &recorder,
                                                                        KWTTrue);

  // A single character is stored as a text of length one.
  box->PostCreateSetChar(947, 'Q');
  EXPECT_EQ(Text(box, 947), "Q");
  box->PostCreateSetChar(796, '\0');  // always made, even for the terminator
  EXPECT_NE(box->FindProperty(796, KWTTrue), nullptr);

  // A null target makes no property at all, so absence is the only form "no reference" takes here.
  box->PostCreateSetRef(788, nullptr);
  EXPECT_EQ(box->FindProperty(788, KWTTrue), nullptr);
  box->PostCreateSetRef(788, target);
  GVSRefRawAccessor ref;
  ASSERT_EQ(box->GetProperty(788, ref), KWTTrue);
  EXPECT_EQ(ref.GetValue(), target);

  RECT rect{};
  rect.left = 1;
  rect.top = 2;
  rect.right = 3;
  rect.bottom = 4;
  // The 99 is there to be lost: if the next call appended instead of replacing, the list would
  // begin with 99 and hold seven values.
  box->PostCreateAppendInteger(950, 99);
  box->PostCreateSetRectAndPointCoords(950, rect, -5, 6);  // replaces the list
  GVVPropertyRawAccessorT<long> list;
  ASSERT_EQ(box->GetProperty(950, list), KWTTrue);
  // Keeping the list in a named object makes begin() and end() belong to the same list, even if
  // GetValues() hands out a new one on each call.
  const KWTSList<long> held = list.GetValues();
  std::vector<long> values(held.items().begin(), held.items().end());
  // The rectangle comes first as left, top, right, bottom, followed by the point's x and y, all in
  // one flat list of integers.
  EXPECT_EQ(values, (std::vector<long>{1, 2, 3, 4, -5, 6}));

  // Appending null adds an empty text and does not skip the entry, so positions in the list still
  // match the calls: "a", "", "b".
  box->PostCreateAppendString(1258, "a");
  box->PostCreateAppendString(1258, nullptr);
  box->PostCreateAppendChar(1258, 'b');
  GVVPropertyRawAccessorT<KWTString> strings;
  ASSERT_EQ(box->GetProperty(1258, strings), KWTTrue);
  std::vector<std::string> texts;
  const KWTSList<KWTString> heldTexts = strings.GetValues();
  for (const KWTString& s : heldTexts.items()) texts.emplace_back(s.data());
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "", "b"}));

  // The second entry refers to the box itself; a reference back to the holder is counted like any
  // other.
  box->PostCreateAppendRef(813, target);
  box->PostCreateAppendRef(813, box);
  GVVRefRawAccessor refs;
  ASSERT_EQ(box->GetProperty(813, refs), KWTTrue);
  EXPECT_EQ(refs.GetValues().entries(), 2u);

  // Bit 7 of a signed byte.
  box->PostCreateCondSetFlag(851, static_cast<signed char>(-128), 7);
  // As a signed byte -128 has the bit pattern 0x80, so only bit 7 is set. The test of the bit must
  // not be upset by the sign.
  EXPECT_EQ(Number(box, 851), 1);

  EXPECT_EQ(recorder.fired, 0);
  // The recorder is live: an edit through a semantic accessor reaches it.
  GVSPropertyAccessorT<KWTString> edit{KWTString("x")};
  // Unlike the setters above, SetProperty with a non-raw accessor runs the semantics.
  box->SetProperty(947, edit, 1);
  EXPECT_GT(recorder.fired, 0);
  GVPropertySemanticRegistry::GetInstance()->Deregister(&recorder);
}

// The two setters treat a null id differently: the text form leaves the property absent, while
// PostCreateSetQN makes up a new id and stores that.
TEST_F(ProcmetaTest, RepositoryIdSetters) {
  auto* box = Create<MBBox>(995, nullptr);
  RootGuard guard(box);
  BYTE bytes[PtUCId::kByteSize] = {};
  // Each byte holds its own index, so any reordering on the way to text would be visible.
  for (int i = 0; i < 16; ++i) bytes[i] = static_cast<BYTE>(i);
  bytes[16] = 1;
  const PtUCObjectId id = PtUCId::FromBytes(bytes);

  box->PostCreateSetQNOriginIdStr(947, nullptr);
  EXPECT_EQ(Text(box, 947), "<absent>");
  box->PostCreateSetQNOriginIdStr(947, &id);
  // The bytes appear in their given order, two upper-case hex digits each: 00 to 0F, then 01 from
  // byte 16 and three zero bytes.
  EXPECT_EQ(Text(box, 947), "000102030405060708090A0B0C0D0E0F01000000");

  GVSPropertyRawAccessorT<PtUCObjectId> held;
  box->PostCreateSetQN(1053, &id);
  ASSERT_EQ(box->GetProperty(1053, held), KWTTrue);
  EXPECT_TRUE(held.GetValue() == id);

  // Collects the ids made for two null calls in a row. Each replaces the value held before, has
  // number 0 and a GUID that is not all zero, and the two differ from one another.
  std::vector<PtUCObjectId> fresh;
  for (int i = 0; i < 2; ++i) {
    box->PostCreateSetQN(1053, nullptr);
    ASSERT_EQ(box->GetProperty(1053, held), KWTTrue);
    fresh.push_back(held.GetValue());
    EXPECT_EQ(fresh.back().GetNumber(), 0u);
    EXPECT_FALSE(fresh.back().GetGuid() == GUID{});
  }
  EXPECT_FALSE(fresh[0] == fresh[1]);
}

// Junctions below a model: 1055 number, 888 the model's counter.
struct ValidateCase {
  // A counter of -1 means that property 888 is not written, so the model starts without one.
  long counter;
  std::vector<long> numbers;
  long expected;
};

TEST_F(ProcmetaTest, ValidateNextAvailableNoRaisesTheCounterAboveEveryNumber) {
  // With the counter at 10, the numbers 3 and 7 change nothing, while 12 raises it to 13, one
  // above the highest. Without a counter it becomes 0 when there are no junctions, and 1 when one
  // holds number 0.
  const ValidateCase cases[] = {{10, {3, 7}, 10}, {10, {3, 12}, 13}, {-1, {}, 0}, {-1, {0}, 1}};
  for (const ValidateCase& c : cases) {
    SCOPED_TRACE(c.expected);
    // A new model for each case keeps the junctions and the counter of one case out of the next.
    auto* model = Create<MBModel>(1007, nullptr);
    RootGuard guard(model);
    if (c.counter != -1) pm::pmeta::WriteInteger(model, 888, c.counter);
    for (long n : c.numbers) pm::pmeta::WriteInteger(Create(1034, model), 1055, n);
    // A number of another type does not count.
    pm::pmeta::WriteInteger(Create(999, model), 1055, 50);
    // Only ownees of type 1034 are looked at. Had the 50 on the 999 object counted, every case
    // would end at 51.
    model->ValidateNextAvailableNo(1034, 1055, 888);
    EXPECT_EQ(Number(model, 888), c.expected);
  }
}

// One call of UniqueIdInOwnerPS with the model's counter at 5: the numbers two junctions start
// with, then what the tested one and the counter must hold.
struct UniqueCase {
  const char* name;
  long ownee;   // -1: absent
  long other;   // the number another junction holds
  long number;  // the ownee's number after
  long counter;
};

TEST_F(ProcmetaTest, CheckOwneeUniqueIdKeepsNumbersUnique) {
  // Number 5 equals the counter, so it is kept and the counter moves to 6. Number 2 is given up
  // for 5 when the other junction holds it too, but kept when the other holds 3, and then the
  // counter stays at 5. An absent number is filled from the counter.
  const UniqueCase cases[] = {{"at the counter", 5, 1, 5, 6},
                              {"shared below", 2, 2, 5, 6},
                              {"free below", 2, 3, 2, 5},
                              {"absent", -1, 2, 5, 6}};
  for (const UniqueCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* model = Create<MBModel>(1007, nullptr);
    RootGuard guard(model);
    pm::pmeta::WriteInteger(model, 888, 5);
    auto* ownee = Create<MBBaseObject>(1034, model);
    // The other junction must have its number before the call below, since that is what the tested
    // number is compared with.
    pm::pmeta::WriteInteger(Create(1034, model), 1055, c.other);
    if (c.ownee != -1) pm::pmeta::WriteInteger(ownee, 1055, c.ownee);
    EXPECT_EQ(ownee->UniqueIdInOwnerPS(1034, 1055, 888), KWTTrue);
    EXPECT_EQ(Number(ownee, 1055), c.number);
    EXPECT_EQ(Number(model, 888), c.counter);
  }
  // Without an owner there are no siblings to compare with and no counter to draw from, and the
  // call answers KWTFalse.
  auto* orphan = Create<MBBaseObject>(1034, nullptr);
  RootGuard guard(orphan);
  EXPECT_EQ(orphan->UniqueIdInOwnerPS(1034, 1055, 888), KWTFalse);
}

// An object marked kRemoved is passed over by counting and numbering, and an owner so marked does
// not renumber its ownees at all.
TEST_F(ProcmetaTest, ObjectsUnderExpungeAreNeitherCountedNorRenumbered) {
  auto* palette = Create<MBPalette>(1062, nullptr);
  RootGuard guard(palette);
  auto* first = Create(996, palette);
  auto* dying = Create(996, palette);
  Create(1004, palette);
  pm::pmeta::WriteInteger(first, 926, 5);
  pm::pmeta::WriteInteger(dying, 926, 2);
  EXPECT_EQ(palette->CountOwnees(996), 2);
  EXPECT_EQ(palette->CountOwnees(988), 3);  // supertypes followed

  // The flag is set by hand, without a real removal, so the object is still there to be read
  // afterwards. It is cleared again once the checks are done.
  dying->SetFlag(GVObject::kRemoved, KWTTrue);
  EXPECT_EQ(palette->CountOwnees(996), 1);
  // The result is how many objects were numbered. Only first takes part and goes from 5 to 0; the
  // marked one keeps its 2.
  EXPECT_EQ(palette->ResequenceOwnees(996, 926), 1);
  EXPECT_EQ(Number(first, 926), 0);
  EXPECT_EQ(Number(dying, 926), 2);
  dying->SetFlag(GVObject::kRemoved, KWTFalse);

  // Puts the 5 back so that the next call, which must change nothing, can be told from one that
  // writes 0 again.
  pm::pmeta::WriteInteger(first, 926, 5);
  palette->SetFlag(GVObject::kRemoved, KWTTrue);
  EXPECT_EQ(palette->ResequenceOwnees(996, 926), 0);
  EXPECT_EQ(Number(first, 926), 5);
  EXPECT_EQ(Number(dying, 926), 2);
  palette->SetFlag(GVObject::kRemoved, KWTFalse);
}

// Records, as each object's removal begins, whether the holder's reference
// list was already nulled.
class ListNulledProbe : public GVObjectSem {
 public:
  // Adds one entry for each removal it is told of, so the length of the list also tells how many
  // removals began.
  result Fire(mode mode, GVObject*, GVObjectSemContext*) override {
    if (mode == kPreDestruction) nulled.push_back(holder->FindProperty(813, KWTFalse) == nullptr);
    return 0;
  }
  unsigned long GetInterests() const override { return kPreDestruction; }
  // Must be set before the probe is registered, since Fire reads through it without a check.
  GVObject* holder = nullptr;
  std::vector<bool> nulled;
};

// The list names an activity, the cost that activity owns, and a font. Removing the first also
// removes the second, so by the time the loop reaches the cost it must notice that it is gone and
// not touch it.
TEST_F(ProcmetaTest, ExpungeVectorReferenceNullsFirstAndSkipsTargetsAlreadyGone) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* holder = Create<MBBaseObject>(1004, model);
  auto* activity = Create<MBBaseObject>(1005, model);
  GVObject* cost = Create(989, activity);  // goes with the activity
  GVObject* font = Create(1004, model);
  ListNulledProbe probe;
  probe.holder = holder;
  // Registered for type 1005 only, so the font and the cost leave no entry in the probe.
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(1005, &probe, KWTTrue);
  for (GVObject* target : {static_cast<GVObject*>(activity), cost, font})
    holder->PostCreateAppendRef(813, target);

  holder->ExpungeVectorReference(813);
  // One entry, and it is true: the activity was removed once, and the holder's list was already
  // empty when that removal began.
  EXPECT_EQ(probe.nulled, (std::vector<bool>{true}));
  // The activity, its cost (already gone when its turn came) and the font.
  ASSERT_EQ(model->GetOwnees().entries(), 1u);
  // The holder stays. Only what it referred to is removed.
  EXPECT_EQ(model->GetOwnees().at(0), holder);
  GVObjectSemReg::GetInstance()->Deregister(&probe);
}

// Activity and cost both subscribe to the subject by referring to it, and the activity owns the
// cost. Removing one subscriber can thus take another off the list while it is being worked
// through.
TEST_F(ProcmetaTest, ExpungeSubscribersSkipsSubscribersAlreadyGone) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  // A root of its own: no owner among its subscribers.
  auto* subject = Create<MBBaseObject>(1004, nullptr);
  RootGuard subjectGuard(subject);
  auto* activity = Create(1005, model);
  GVObject* cost = Create(989, activity);
  for (GVObject* holder : {activity, cost}) {
    GVSRefAccessor reference(subject);
    ASSERT_EQ(holder->SetProperty(788, reference, 1), KWTTrue);
  }
  // The type asked for is that of a subscriber: a cost refers to the subject, but no box does.
  EXPECT_EQ(subject->IsSubscribedToBy(989), KWTTrue);
  EXPECT_EQ(subject->IsSubscribedToBy(995), KWTFalse);
  // Type 987 is a supertype of both holders, so both match. The model ends up empty whether the
  // activity or its cost is reached first.
  subject->ExpungeSubscribers(987);  // the activity, whose removal takes the cost
  EXPECT_EQ(model->GetOwnees().entries(), 0u);
}

// Three states of the reference: absent, naming a target already marked as going, and naming a
// live one. Only the last leads to a removal.
TEST_F(ProcmetaTest, ExpungeScalarReferenceRemovesALiveTarget) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* holder = Create<MBBaseObject>(1004, model);
  holder->ExpungeScalarReference(788);  // absent: nothing
  GVObject* target = Create(1005, model);
  holder->PostCreateSetRef(788, target);
  target->SetFlag(GVObject::kRemoved, KWTTrue);
  holder->ExpungeScalarReference(788);
  // Holder and target are both still below the model: a target that is marked is left to the
  // removal already under way.
  EXPECT_EQ(model->GetOwnees().entries(), 2u);
  target->SetFlag(GVObject::kRemoved, KWTFalse);
  holder->ExpungeScalarReference(788);
  EXPECT_EQ(model->GetOwnees().entries(), 1u);
}

// Runs each object through four filters, so a row shows which of them let it pass.
TEST_F(ProcmetaTest, TypeArrowLinkAndUnitOfWorkFilters) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* plain = Create(1000, model);
  GVObject* feo = Create(1000, model);
  // A nonzero 864 on the diagram is what sets feoBox apart from box.
  pm::pmeta::WriteInteger(feo, 864, 1);
  GVObject* box = Create(995, plain);
  GVObject* feoBox = Create(995, feo);
  GVObject* dying = Create(995, plain);
  dying->SetFlag(GVObject::kRemoved, KWTTrue);
  GVObject* orphan = Create(995, nullptr);
  RootGuard orphanGuard(orphan);
  GVObject* border = Create(994, plain);
  GVObject* scope = Create(992, plain);

  struct Case {
    GVObject* object;
    bool typeBox, linkable, arrowLink, unitOfWork;
  };
  // The unit of work filter passes only the first box. The others fail for a flagged diagram, a
  // removal under way, a missing owner or another type. The null row shows that each filter
  // answers KWTFalse for no object.
  const Case cases[] = {{box, true, true, false, true},       {feoBox, true, true, false, false},
                        {dying, false, false, false, false},  {orphan, true, true, false, false},
                        {border, false, true, false, false},  {scope, false, false, true, false},
                        {plain, false, false, true, false},   {model, false, false, true, false},
                        {nullptr, false, false, false, false}};
  // The type test follows supertypes: asked for 995 it takes boxes alone, asked for 984 it takes
  // the border as well.
  MBFilterOnTypeAndNotExpunging isBox(995);
  MBFilterOnTypeAndNotExpunging isLinkable(984);
  MBArrowLinkFilter arrowLinks;
  MBUnitOfWorkPSObjectFilter unitOfWork;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    GVObject* object = cases[i].object;
    EXPECT_EQ(isBox.Test(object) == KWTTrue, cases[i].typeBox);
    EXPECT_EQ(isLinkable.Test(object) == KWTTrue, cases[i].linkable);
    EXPECT_EQ(arrowLinks.Test(object) == KWTTrue, cases[i].arrowLink);
    EXPECT_EQ(unitOfWork.Test(object) == KWTTrue, cases[i].unitOfWork);
  }
  // Given an object, the filter rejects that one, although the same box passed the filter built
  // without it.
  MBUnitOfWorkPSObjectFilter leavingOut(box);
  EXPECT_EQ(leavingOut.Test(box), KWTFalse);
  dying->SetFlag(GVObject::kRemoved, KWTFalse);
}

// The values 7, absent, -3 and 2 must come out as -3, 2, 7, absent. Had the missing value been
// treated as -1, it would land between -3 and 2.
TEST_F(ProcmetaTest, SorterOrdersByIntegerWithAbsentLast) {
  auto* palette = Create<MBPalette>(1062, nullptr);
  RootGuard guard(palette);
  std::vector<GVObject*> colours;
  for (long value : {7L, -1L, -3L, 2L}) {
    colours.push_back(Create(996, palette));
    // Here -1 only marks the colour that gets no property; it is never stored.
    if (value != -1) pm::pmeta::WriteInteger(colours.back(), 926, value);
  }
  // Sort works in place on this copy, so colours keeps the creation order that the expected list
  // is written in.
  std::vector<GVObject*> items = colours;
  MBSortOnIntegerPropertyValue(926).Sort(items.data(), static_cast<long>(items.size()));
  EXPECT_EQ(items, (std::vector<GVObject*>{colours[2], colours[3], colours[0], colours[1]}));
}

// Implements the Visit of two visitor bases. The using declaration keeps the overloads of
// GVVisitor visible, which the two declared here would otherwise hide.
class BoxAndLinkableVisitor : public MBBoxVisitor, public MBAbstractLinkableVisitor {
 public:
  void Visit(MBBox*) override { ++boxes; }
  using GVVisitor::Visit;
  void Visit(MBAbstractLinkable*) override { ++linkables; }
  int boxes = 0;
  int linkables = 0;
};

// A box could be taken by either base, as it is also a linkable. Only the box overload may run,
// and only once.
TEST_F(ProcmetaTest, VisitorOfTwoBasesIsCalledOnceForTheMostDerived) {
  auto* box = Create<MBBox>(995, nullptr);
  RootGuard guard(box);
  auto* border = Create(994, nullptr);
  RootGuard borderGuard(border);
  BoxAndLinkableVisitor visitor;
  box->AcceptVisitor(&visitor);
  EXPECT_EQ(visitor.boxes, 1);
  EXPECT_EQ(visitor.linkables, 0);
  // The border is a linkable but no box, so the call falls to the more general overload and boxes
  // stays at 1.
  border->AcceptVisitor(&visitor);
  EXPECT_EQ(visitor.boxes, 1);
  EXPECT_EQ(visitor.linkables, 1);
}

// The process model registers no list of doubles; the test registers one.
TEST_F(ProcmetaTest, AppendDoubleAddsToADoubleListInOrderWithoutSemantics) {
  // One code is for the property type and one for the property that uses it. The palette test
  // below takes two others, so both tests can run in one process without clashing.
  constexpr std::int16_t kDoubleListType = 30001;
  constexpr std::int16_t kDoublesProperty = 30002;
  // The new factory is entered under its type code as it is built, which is why the pointer is not
  // kept. This has to come before the alias below, which names that code.
  new GVPropertyFactoryT<GVVPropertyT<double>>(kDoubleListType, KWTString("TestDoubleList"),
                                               KWTTrue, KWTFalse, 10);
  ASSERT_EQ(GVFactoryRegistry::RegisterAliasProperty(kDoublesProperty, KWTString("TestDoubles"),
                                                     kDoubleListType, KWTTrue, KWTFalse, KWTFalse,
                                                     KWTFalse),
            KWTTrue);
  auto* activity = Create<MBBaseObject>(1005, nullptr);
  RootGuard guard(activity);
  RecordingPS recorder;
  GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(1005, kDoublesProperty,
                                                                      &recorder, KWTTrue);
  // The repeated 1.5 and the 0.0 must both survive: appending neither drops duplicates nor treats
  // zero as nothing.
  for (double value : {1.5, -2.25, 0.0, 1.5})
    activity->PostCreateAppendDouble(kDoublesProperty, value);
  GVVPropertyRawAccessorT<double> list;
  ASSERT_EQ(activity->GetProperty(kDoublesProperty, list), KWTTrue);
  const auto& items = list.GetValueList().items();
  EXPECT_EQ(std::vector<double>(items.begin(), items.end()),
            (std::vector<double>{1.5, -2.25, 0.0, 1.5}));
  EXPECT_EQ(recorder.fired, 0);
  GVPropertySemanticRegistry::GetInstance()->Deregister(&recorder);
}

// Nothing registers a palette property type (the model keeps its colours as
// objects); the test registers one.
TEST_F(ProcmetaTest, SetPaletteStoresTheBlocksEntriesWithoutSemantics) {
  // These codes differ from the ones in the double list test, so neither registration gets in the
  // way of the other.
  constexpr std::int16_t kPaletteType = 30003;
  constexpr std::int16_t kPaletteProperty = 30004;
  new GVPropertyFactoryT<GVSPropertyT<CGVLogPalette>>(kPaletteType, KWTString("TestPalette"),
                                                      KWTTrue, KWTFalse, 10);
  // Ties the property code to the palette type registered just above; the setter and the accessor
  // below use the property code, not the type code.
  ASSERT_EQ(
      GVFactoryRegistry::RegisterAliasProperty(kPaletteProperty, KWTString("TestPaletteUse"),
                                               kPaletteType, KWTTrue, KWTFalse, KWTFalse, KWTFalse),
      KWTTrue);
  // The type given here must match the one the recorder is registered for. With a different type
  // the final count would be zero whatever the setter did.
  auto* model = Create<MBBaseObject>(1005, nullptr);
  RootGuard guard(model);
  RecordingPS recorder;
  GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(1005, kPaletteProperty,
                                                                      &recorder, KWTTrue);
  LOGPALETTE block{};
  block.palVersion = 0x300;
  // Says how many entries of the block are in use, and GetNumEntries() must give the same 2 back.
  block.palNumEntries = 2;
  block.palPalEntry[0] = PALETTEENTRY{10, 20, 30, 0};
  block.palPalEntry[1] = PALETTEENTRY{40, 50, 60, 1};
  model->PostCreateSetPalette(kPaletteProperty, block);
  CGVLogPalette stored;
  GVSPropertyRawAccessorT<CGVLogPalette> raw(stored);
  ASSERT_EQ(model->GetProperty(kPaletteProperty, raw), KWTTrue);
  // The expected value is built from the same block, so this compares the whole stored palette and
  // not just its entry count.
  EXPECT_EQ(raw.GetValue(), CGVLogPalette(block));
  EXPECT_EQ(raw.GetValue().GetNumEntries(), 2);
  EXPECT_EQ(recorder.fired, 0);
  GVPropertySemanticRegistry::GetInstance()->Deregister(&recorder);
}

}  // namespace
