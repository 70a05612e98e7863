// The process classes: what their factory constructors register, the
// owner constructors that register nothing, the index, the diagram tests,
// the numbering operations, the post-creation setters and the filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/coremeta/coremeta_reset.h"
#include "framework/coremeta/gv_notification.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_activities.h"
#include "framework/procmeta/mb_activity_cost.h"
#include "framework/procmeta/mb_box.h"
#include "framework/procmeta/mb_diagram.h"
#include "framework/procmeta/mb_diagram_items.h"
#include "framework/procmeta/mb_font_palette.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_model_items.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "framework/proptypes/graphic_values.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;
using R = GVFactoryRegistry;

// Answers null for a type that nothing was registered for; the tests use that to show that a level
// is missing.
GVObjectSemHandler* ObjectHandler(std::int16_t type) {
  return GVObjectSemReg::GetInstance()->FindHandler(type);
}
GVPropertySemanticHandler* PropertyHandler(std::int16_t type) {
  return GVPropertySemanticRegistry::GetInstance()->FindHandler(type);
}
// The entry starts as null and stays so when find has nothing for the type, which makes this
// helper usable like the two above.
GVNotificationEntry* NotificationEntry(std::int16_t type) {
  GVNotificationEntry* entry = nullptr;
  GVNotificationDirectory::GetInstance()->find(type, entry);
  return entry;
}

// Each level's handler or entry in all three registries chains to the one
// of the level given before it, and the first to the framework root's.
void ExpectChain(const std::vector<std::int16_t>& levels) {
  // Starts at the framework root, type 1. For {987, 986, 989} the loop checks 987 against 1, 986
  // against 987 and 989 against 986, so the levels must be listed from the base class down.
  std::int16_t previous = 1;
  for (std::int16_t type : levels) {
    SCOPED_TRACE(type);
    // These must be ASSERTs, because the lines after them call GetAncestor() on the pointers. They
    // end only this helper, not the test that called it.
    ASSERT_NE(ObjectHandler(type), nullptr);
    ASSERT_NE(PropertyHandler(type), nullptr);
    ASSERT_NE(NotificationEntry(type), nullptr);
    EXPECT_EQ(ObjectHandler(type)->GetAncestor(), ObjectHandler(previous));
    EXPECT_EQ(PropertyHandler(type)->GetAncestor(), PropertyHandler(previous));
    EXPECT_EQ(NotificationEntry(type)->GetAncestor(), NotificationEntry(previous));
    previous = type;
  }
}

// Prototypes built by the tests, without the factories.
struct ActivityPrototype : MBIDEFActivity {
  // Uses the factory constructor, the one that takes a signature and is expected to register the
  // class levels.
  ActivityPrototype(GVFactorySignature& s, GVFactoryContext* c) : MBIDEFActivity(1005, s, c) {}
};
struct CostPrototype : MBActivityCost {
  CostPrototype(GVFactorySignature& s, GVFactoryContext* c) : MBActivityCost(989, s, c) {}
};
// Uses the owner constructor, which takes no type code and is expected to register nothing.
struct OwnedActivity : MBIDEFActivity {
  OwnedActivity(GVObject* owner, GVFactoryContext* c) : MBIDEFActivity(owner, c) {}
};

// Initialises the framework but not the process classes, so what a test finds registered for them
// was put there by the constructor it called.
class PrototypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears what earlier tests registered before the framework starts again; a leftover level
    // would let the checks for missing handlers fail.
    pm::pmeta::ResetForTests();
    Zenthra::Initialize();
  }
  void TearDown() override { pm::pmeta::ResetForTests(); }
};

TEST_F(PrototypeTest, ActivityPrototypeRegistersItsFiveLevelsInOrder) {
  GVFactoryContext context;
  GVFactorySignature signature;
  { ActivityPrototype prototype(signature, &context); }
  // The prototype has already been destroyed at the end of its block, so this also shows that the
  // registrations outlive the object that made them.
  ExpectChain({987, 988, 985, 979, 1005});
  auto* reg = GVObjectSemReg::GetInstance();
  // Only three of the five levels carry an object semantic. The other two still have handlers,
  // which keep the chain unbroken.
  const std::int16_t withSemantic[] = {987, 979, 1005};
  for (std::int16_t type : withSemantic) {
    SCOPED_TRACE(type);
    EXPECT_EQ(reg->IsRegistered(type, pm::pmeta::FindClassLevel(type)->objectSemantic), KWTTrue);
  }
  // The two levels without a semantic hold none of the others'.
  for (std::int16_t bare : {988, 985})
    for (std::int16_t type : withSemantic)
      EXPECT_EQ(reg->IsRegistered(bare, pm::pmeta::FindClassLevel(type)->objectSemantic), KWTFalse);
  // Each level leaves its own type in the context for the next one to chain to, so after the last
  // level all three registries name 1005.
  EXPECT_EQ(context.GetAncestorType(GVFactoryContext::object_semantics), 1005);
  EXPECT_EQ(context.GetAncestorType(GVFactoryContext::property_semantics), 1005);
  EXPECT_EQ(context.GetAncestorType(GVFactoryContext::notification), 1005);
}

// The cost branches off below 987 through 986, so its chain has three levels and shares only the
// first with the activity.
TEST_F(PrototypeTest, ActivityCostPrototypeRegistersItsOwnCodesNotTheTypeGiven) {
  GVFactoryContext context;
  GVFactorySignature signature;
  { CostPrototype prototype(signature, &context); }
  ExpectChain({987, 986, 989});
  // Level 988 belongs to the activity's branch and must not turn up when only a cost is built.
  EXPECT_EQ(ObjectHandler(988), nullptr);
}

TEST_F(PrototypeTest, OwnerConstructorRegistersNoProcessLevelAndKeepsIndexZero) {
  GVFactoryContext context;
  auto* activity = new OwnedActivity(nullptr, &context);
  RootGuard guard(activity);
  EXPECT_EQ(activity->GetIndex(), 0);
  // No type was passed in; the constructor itself knows that it makes a 1005.
  EXPECT_EQ(activity->GetType(), 1005);
  for (std::int16_t type : {987, 988, 985, 979, 1005}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(ObjectHandler(type), nullptr);
    EXPECT_EQ(PropertyHandler(type), nullptr);
    EXPECT_EQ(NotificationEntry(type), nullptr);
  }
}

// What one class level must register: the interests of its object semantic as a bit mask, and the
// properties that have a semantic of their own at that level.
struct LevelRow {
  std::int16_t type;
  unsigned long objectInterests;  // 0: no object semantic
  std::vector<std::int16_t> properties;
};

TEST_F(ProcmetaTest, EveryClassLevelRegistersItsSemanticsAndChainsToItsSupertype) {
  const LevelRow rows[] = {
      {987, 1, {}},
      {988, 0, {}},
      {981, 3, {}},
      {985, 0, {}},
      {979, 3, {}},
      {983, 1, {862}},
      {986, 0, {}},
      {982, 0, {}},
      {984, 2, {}},
      {980, 0, {}},
      {989, 1, {}},
      {990, 3, {}},
      {991, 3, {}},
      {992, 1, {}},
      {993, 1, {}},
      {994, 0, {}},
      {995, 3, {}},
      {996, 3, {926}},
      {997, 3, {926}},
      {998, 1, {}},
      {999, 1, {}},
      {1000, 3, {834}},
      {1001, 3, {}},
      {1002, 3, {}},
      {1003, 2, {}},
      {1004, 1, {}},
      {1005, 3, {}},
      {1006, 1, {}},
      {1007, 1, {147, 885, 887, 888, 886}},
      {1008, 0, {}},
      {1009, 1, {}},
      {1010, 0, {}},
      {1011, 1, {}},
      {1012, 2, {}},
      {1013, 1, {}},
      {1014, 3, {926}},
      {1015, 0, {971}},
      {1018, 3, {867, 830, 948, 872, 927}},
      {1034, 1, {1055}},
      {1062, 1, {}},
      {1211, 3, {}},
      {1212, 3, {}},
      {1213, 3, {}},
      {1214, 1, {}},
      {1215, 3, {}},
      {1216, 3, {}},
      {1217, 3, {}},
      {1218, 1, {}},
      {1301, 3, {}},
  };
  // Guards the table itself: a row lost or added by mistake fails here, before any level is
  // compared.
  ASSERT_EQ(std::size(rows), 49u);
  for (const LevelRow& row : rows) {
    SCOPED_TRACE(row.type);
    const pm::pmeta::ClassLevel* level = pm::pmeta::FindClassLevel(row.type);
    ASSERT_NE(level, nullptr);
    // A level with interests 0 must have no semantic object at all, not one that listens to
    // nothing.
    if (row.objectInterests == 0) {
      EXPECT_EQ(level->objectSemantic, nullptr);
    } else {
      ASSERT_NE(level->objectSemantic, nullptr);
      EXPECT_EQ(level->objectSemantic->GetInterests(), row.objectInterests);
      EXPECT_EQ(GVObjectSemReg::GetInstance()->IsRegistered(row.type, level->objectSemantic),
                KWTTrue);
    }
    // The handler must exist even when the row lists no properties, since derived levels chain
    // through it.
    ASSERT_NE(PropertyHandler(row.type), nullptr);
    for (std::int16_t property : row.properties) {
      GVPropertySemanticList* list = PropertyHandler(row.type)->FindList(property, false);
      ASSERT_NE(list, nullptr) << property;
      // Exactly one semantic per property; a second registration of the same level would show
      // here.
      ASSERT_EQ(list->m_xSemantics.size(), 1u);
      // The model's name semantic is the one PreEdit semantic.
      EXPECT_EQ(list->m_xSemantics[0]->GetInterests(), property == 147 ? 1u : 2u);
    }
    // The expected ancestor comes from the factory registry and not from the table, so all three
    // semantic registries are checked against the one record of supertypes.
    std::int16_t super = R::GetSupertype(row.type);
    EXPECT_EQ(ObjectHandler(row.type)->GetAncestor(), ObjectHandler(super));
    EXPECT_EQ(PropertyHandler(row.type)->GetAncestor(), PropertyHandler(super));
    EXPECT_EQ(NotificationEntry(row.type)->GetAncestor(), NotificationEntry(super));
  }
  // One semantic object serves the four value properties of 1018; the
  // sequence numbers of 996 and 997 have one each.
  auto* udp = PropertyHandler(1018);
  EXPECT_EQ(udp->FindList(867, false)->m_xSemantics[0], udp->FindList(872, false)->m_xSemantics[0]);
  EXPECT_NE(udp->FindList(867, false)->m_xSemantics[0], udp->FindList(927, false)->m_xSemantics[0]);
  EXPECT_NE(PropertyHandler(996)->FindList(926, false)->m_xSemantics[0],
            PropertyHandler(997)->FindList(926, false)->m_xSemantics[0]);
}

// Records whether the object was marked when its removal began.
class ExpungeProbe : public GVObjectSem {
 public:
  // The cast is used without a check, so the probe may only be registered for types derived from
  // MBBaseObject.
  result Fire(mode mode, GVObject* object, GVObjectSemContext*) override {
    if (mode == kPreDestruction)
      seen = dynamic_cast<MBBaseObject*>(object)->IsExpunging() == KWTTrue;
    return 0;
  }
  unsigned long GetInterests() const override { return kPreDestruction; }
  bool seen = false;
};

// The answer is kept in the probe because the activity is gone once Expunge returns. That is also
// why no RootGuard holds it.
TEST_F(ProcmetaTest, IsExpungingTurnsTrueWhenTheFrameworkMarksTheObject) {
  ExpungeProbe probe;
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(1005, &probe, KWTTrue);
  auto* activity = Create<MBIDEFActivity>(1005, nullptr);
  ASSERT_NE(activity, nullptr);
  EXPECT_EQ(activity->IsExpunging(), KWTFalse);
  EXPECT_EQ(activity->GetIndex(), 0);
  activity->Expunge(KWTTrue);
  EXPECT_TRUE(probe.seen);
  GVObjectSemReg::GetInstance()->Deregister(&probe);
}

// Expected answers for one diagram, given its methodology code and its FEO flag, either of which
// may be left out.
struct DiagramCase {
  const char* name;
  long methodology;  // -1: no property 882
  long feo;          // -1: no property 864
  bool idef0, dfd, idef3, stm, propagates;
};

// A missing methodology counts as 0 and so as IDEF0. Arrows propagate unless the code is 2 or the
// FEO flag is nonzero; code 4 matches none of the four kinds and still propagates.
TEST_F(ProcmetaTest, DiagramMethodologyTests) {
  const DiagramCase cases[] = {
      {"no methodology", -1, -1, true, false, false, false, true},
      {"IDEF0", 0, -1, true, false, false, false, true},
      {"DFD", 1, -1, false, true, false, false, true},
      {"IDEF3", 2, -1, false, false, true, false, false},
      {"STM", 3, -1, false, false, false, true, true},
      {"unknown code 4", 4, -1, false, false, false, false, true},
      {"FEO", -1, 1, true, false, false, false, false},
      {"FEO flag 0", -1, 0, true, false, false, false, true},
  };
  for (const DiagramCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* diagram = Create<MBDiagram>(1000, nullptr);
    ASSERT_NE(diagram, nullptr);
    RootGuard guard(diagram);
    // Negative values are markers only. Writing them would turn "no property" into a stored -1,
    // which is a different case.
    if (c.methodology >= 0) diagram->PostCreateSetInteger(882, c.methodology);
    if (c.feo >= 0) diagram->PostCreateSetInteger(864, c.feo);
    EXPECT_EQ(diagram->GetMethodology(), c.methodology < 0 ? 0 : c.methodology);
    EXPECT_EQ(diagram->IsIdef0() == KWTTrue, c.idef0);
    EXPECT_EQ(diagram->IsDFD() == KWTTrue, c.dfd);
    EXPECT_EQ(diagram->IsIdef3() == KWTTrue, c.idef3);
    EXPECT_EQ(diagram->IsSTM() == KWTTrue, c.stm);
    EXPECT_EQ(diagram->PropagatesArrows() == KWTTrue, c.propagates);
  }
}

// Indexes count separately for each type, starting at 0. The order 995, 995, 1213, 995 therefore
// gives 0, 1, 0 and 2.
TEST_F(ProcmetaTest, IndexMixinCountsPerTypeAndCopiesNeverShare) {
  auto* diagram = Create<MBDiagram>(1000, nullptr);
  RootGuard guard(diagram);
  std::vector<MBBaseObject*> objects;
  for (std::int16_t type : {995, 995, 1213, 995})
    objects.push_back(Create<MBBaseObject>(type, diagram));
  for (MBBaseObject* object : objects) {
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetIndex(), 0);
    diagram->AssignIndex(object);
  }
  EXPECT_EQ(objects[0]->GetIndex(), 0);
  EXPECT_EQ(objects[1]->GetIndex(), 1);
  EXPECT_EQ(objects[2]->GetIndex(), 0);
  EXPECT_EQ(objects[3]->GetIndex(), 2);
  EXPECT_EQ(diagram->GetCount(995), 3);
  EXPECT_EQ(diagram->GetCount(1213), 1);
  // A type that was never given an index has count 0.
  EXPECT_EQ(diagram->GetCount(1011), 0);

  // A copy starts with empty counts. Its first index for a box is 0 again, while the diagram still
  // counts three.
  MBIndexMixin copy(*diagram);
  EXPECT_EQ(copy.GetCount(995), 0);
  copy.AssignIndex(objects[0]);
  EXPECT_EQ(objects[0]->GetIndex(), 0);
  EXPECT_EQ(diagram->GetCount(995), 3);
  MBIndexMixin assigned;
  // The target first counts one box of its own. After the assignment it reads 0, so it neither
  // keeps its own count nor takes over the diagram's three.
  assigned.AssignIndex(objects[1]);
  assigned = *diagram;
  EXPECT_EQ(assigned.GetCount(995), 0);

  // Clears the counts only. The object keeps its old index, 2 here, until AssignIndex gives it a
  // new one, which starts again at 0.
  diagram->ResetIndex();
  EXPECT_EQ(diagram->GetCount(995), 0);
  diagram->AssignIndex(objects[3]);
  EXPECT_EQ(objects[3]->GetIndex(), 0);
}

// An absent property reads as -1, since ReadInteger then leaves value as it was.
long Number(GVObject* object, std::int16_t property) {
  long value = -1;
  pm::pmeta::ReadInteger(object, property, value);
  return value;
}

// Writes through the accessor that runs property semantics. The junction test depends on that,
// because the numbering happens in such a semantic.
void SetNumber(GVObject* object, std::int16_t property, long value) {
  GVSPropertyAccessorT<long> accessor(value);
  object->SetProperty(property, accessor, 1);
}

// Three junctions share one counter on the model. Each edit may change the number just written or
// the counter, but never the number of another junction.
TEST_F(ProcmetaTest, JunctionNumbersStayUniqueBelowTheModelsCounter) {
  // 1055 XVJunctionBoxNumber of junctions, 888 XVNextJunctionNumber of the
  // model, kept by the junction's numbering semantic on each edit.
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* first = Create(1034, model);
  auto* second = Create(1034, model);
  auto* third = Create(1034, model);
  // The model has no counter yet. Number 5 is free and stays, and the counter is set one above it,
  // to 6.
  SetNumber(first, 1055, 5);
  EXPECT_EQ(Number(model, 888), 6);
  SetNumber(second, 1055, 5);  // taken: the next free number
  EXPECT_EQ(Number(second, 1055), 6);
  EXPECT_EQ(Number(model, 888), 7);
  SetNumber(third, 1055, 2);  // below the counter and free: kept
  EXPECT_EQ(Number(third, 1055), 2);
  EXPECT_EQ(Number(model, 888), 7);
  // Number 9 lies above the counter's 7, so it is kept and the counter jumps to 10, leaving 7 and
  // 8 unused.
  SetNumber(third, 1055, 9);
  EXPECT_EQ(Number(model, 888), 10);
  EXPECT_EQ(Number(first, 1055), 5);
}

// The numbers 5, 2 and absent become 1, 0 and 2: the order by value is kept, gaps are closed, and
// the object without a number comes last and receives one.
TEST_F(ProcmetaTest, ResequenceOwneesNumbersByValueWithAbsentLast) {
  auto* palette = Create<MBPalette>(1062, nullptr);
  RootGuard guard(palette);
  auto* five = Create(996, palette);
  auto* two = Create(996, palette);
  auto* none = Create(996, palette);
  auto* other = Create(1004, palette);  // a font: not of the type
  pm::pmeta::WriteInteger(five, 926, 5);
  pm::pmeta::WriteInteger(two, 926, 2);
  pm::pmeta::WriteInteger(other, 926, 7);
  // Returns how many ownees were numbered. The font holds the same property but is of another
  // type, so it is not counted and keeps its 7.
  EXPECT_EQ(palette->ResequenceOwnees(996, 926), 3);
  EXPECT_EQ(Number(two, 926), 0);
  EXPECT_EQ(Number(five, 926), 1);
  EXPECT_EQ(Number(none, 926), 2);
  EXPECT_EQ(Number(other, 926), 7);
  // Asked through an ownee: the same renumbering, answered 0.
  pm::pmeta::WriteInteger(none, 926, -1);
  // The stored -1 is now a real value and sorts before 0, so none becomes 0 and two moves from 0
  // to 1. Type and owner are taken from the object the call is made on.
  EXPECT_EQ(dynamic_cast<MBBaseObject*>(five)->ResequenceSelfsTypeInOwner(926), 0);
  EXPECT_EQ(Number(none, 926), 0);
  EXPECT_EQ(Number(two, 926), 1);
}

TEST_F(ProcmetaTest, AssignNextAvailableIdTakesAndAdvancesTheCounter) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* datastore = Create(999, model);
  // The first code is the property to fill on the ownee, the second the counter on the model. A
  // missing counter counts as 0, so the store gets 0 and the counter becomes 1.
  model->AssignNextAvailableId(828, 886, datastore);
  EXPECT_EQ(Number(datastore, 828), 0);
  EXPECT_EQ(Number(model, 886), 1);
  // A second call does not respect the id already held: it replaces 0 with 1 and moves the counter
  // on to 2.
  model->AssignNextAvailableId(828, 886, datastore);
  EXPECT_EQ(Number(datastore, 828), 1);
  EXPECT_EQ(Number(model, 886), 2);
}

// Empty or null texts and flags that are off leave the property absent, so after creation a
// property is there only when the record had something to say.
TEST_F(ProcmetaTest, PostCreateSettersSetOrLeaveAbsent) {
  auto* box = Create<MBBox>(995, nullptr);
  RootGuard guard(box);
  box->PostCreateSetString(947, "");
  box->PostCreateCondSetString(796, nullptr);
  EXPECT_EQ(box->FindProperty(947, KWTTrue), nullptr);
  EXPECT_EQ(box->FindProperty(796, KWTTrue), nullptr);
  box->PostCreateSetString(947, "Working");
  GVSPropertyRawAccessorT<KWTString> text;
  ASSERT_EQ(box->GetProperty(947, text), KWTTrue);
  EXPECT_STREQ(text.GetValue().data(), "Working");

  // One call of PostCreateCondSetFlag; set tells whether the property must exist with value 1 or
  // not exist at all.
  struct FlagCase {
    std::int16_t property;
    unsigned char flags;
    int bit;
    bool set;
  };
  // 0x80 has bit 7 set. Bit 8 lies outside the byte and bit -1 is no bit, so neither sets
  // anything, not even with 0xFF. 0x02 has bit 0 clear.
  const FlagCase flags[] = {{851, 0x80, 7, true},
                            {852, 0x80, 8, false},
                            {853, 0xFF, -1, false},
                            {895, 0x01, 0, true},
                            {916, 0x02, 0, false}};
  for (const FlagCase& f : flags) {
    SCOPED_TRACE(f.property);
    box->PostCreateCondSetFlag(f.property, f.flags, f.bit);
    // A flag that is off reads as -1, not 0: it is left out, not stored as false.
    EXPECT_EQ(Number(box, f.property), f.set ? 1 : -1);
  }

  RECT rect{};
  rect.left = 1;
  rect.top = -2;
  rect.right = 30;
  rect.bottom = 40;
  // The negative top, like the negative x of the point further down, must come through with its
  // sign.
  box->PostCreateSetRect(1102, rect);
  const auto* held = dynamic_cast<const GVSPropertyT<RECT>*>(box->FindProperty(1102, KWTTrue));
  ASSERT_NE(held, nullptr);
  EXPECT_TRUE(held->GetValue() == rect);
  box->PostCreateSetPointFromCoords(1103, -7, 9);
  GVSPropertyRawAccessorT<POINT> point;
  ASSERT_EQ(box->GetProperty(1103, point), KWTTrue);
  EXPECT_EQ(point.GetValue().x, -7);
  EXPECT_EQ(point.GetValue().y, 9);
  box->PostCreateSetDouble(822, 2.5);
  GVSPropertyRawAccessorT<double> cost;
  ASSERT_EQ(box->GetProperty(822, cost), KWTTrue);
  EXPECT_EQ(cost.GetValue(), 2.5);
}

// For each value exactly one of the two filters passes. Anything nonzero counts as set, even -5,
// and an absent property counts as reset.
TEST_F(ProcmetaTest, IntegerFlagFiltersAreComplementary) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  struct Case {
    long value;  // -1: absent
    bool set;
  };
  const Case cases[] = {{-1, false}, {0, false}, {1, true}, {-5, true}};
  MBFilterOnIntegerFlagSet isSet(864);
  MBFilterOnIntegerFlagReset isReset(864);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    GVObject* diagram = Create(1000, model);
    if (c.value != -1) pm::pmeta::WriteInteger(diagram, 864, c.value);
    EXPECT_EQ(isSet.Test(diagram) == KWTTrue, c.set);
    EXPECT_EQ(isReset.Test(diagram) == KWTTrue, !c.set);
  }
}

// Cost and font both refer to the activity, but only the cost has 986 among its supertypes, so
// only the cost may go.
TEST_F(ProcmetaTest, ExpungeSubscribersRemovesOnlySubscribersOfTheType) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  auto* activity = Create<MBIDEFActivity>(1005, model);
  GVObject* cost = Create(989, model);
  GVObject* font = Create(1004, model);
  // Both refer to the activity (788 XVActivityRef) and so subscribe to it.
  for (GVObject* holder : {cost, font}) {
    GVSRefAccessor reference;
    reference.SetValue(activity);
    ASSERT_EQ(holder->SetProperty(788, reference, 1), KWTTrue);
  }
  activity->ExpungeSubscribers(986);
  std::vector<GVObject*> left;
  for (std::size_t i = 0; i < model->GetOwnees().entries(); ++i)
    left.push_back(model->GetOwnees().at(i));
  // The activity itself survives as well: the call removes those who refer to it, not the object
  // it is made on.
  EXPECT_EQ(left, (std::vector<GVObject*>{activity, font}));
}

}  // namespace
