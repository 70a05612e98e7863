// The creation semantics of activity costs, arrows, arrow name scopes and
// associations over their records, and what an arrow takes along when it
// goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/coremeta/gv_ref.h"
#include "framework/procmeta/mb_arrow.h"
#include "framework/procmeta/mb_arrow_name_scope.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_model.h"
#include "framework/procmeta/mb_semantics.h"
#include "framework/procmeta/tests/procmeta_fixture.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/diagram.h"
#include "procdata/core/model.h"

namespace {

using procmeta_test::Create;
using procmeta_test::ProcmetaTest;
using procmeta_test::RootGuard;

// Gives -1 when ReadInteger finds no value, so in the checks below -1 means absent while 0 is a
// value really held.
long Number(GVObject* object, std::int16_t property) {
  long value = 0;
  return pm::pmeta::ReadInteger(object, property, value) ? value : -1;
}

// Returns the marker "<unset>" when the property is absent, which keeps a missing text apart from
// one that is present but empty.
std::string Text(GVObject* object, std::int16_t property) {
  GVSPropertyRawAccessorT<KWTString> raw;
  if (object->GetProperty(property, raw) != KWTTrue) return "<unset>";
  return raw.GetValue().data();
}

// The records' text fields take non-const pointers, so string literals need this cast. Writing
// through the result would be undefined behaviour.
char* Chars(const char* text) { return const_cast<char*>(text); }

// Sets the reference through GVSRefAccessor, which also makes the holder a subscriber of the
// target; the tests on going arrows and nets rest on that link. ASSERT_EQ leaves only this helper,
// so the calling test runs on after a failure here.
void Refer(GVObject* holder, std::int16_t property, GVObject* target) {
  GVSRefAccessor reference;
  reference.SetValue(target);
  ASSERT_EQ(holder->SetProperty(property, reference, 1), KWTTrue);
}

// Without a record the cost property 822 is not made at all. With a record it is made even for
// 0.0, so zero is a real cost and not a sign of "none".
TEST_F(ProcmetaTest, ActivityCostTakesTheRecordsCostWhateverItIs) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* activity = Create(1005, model);
  GVFactoryContext plain;
  GVObject* unset = Create(989, activity, &plain);
  ASSERT_NE(unset, nullptr);
  EXPECT_EQ(unset->FindProperty(822, KWTTrue), nullptr);
  sAcost record{};
  record.cost = 0.0;
  MBFactoryContextT<sAcost> context(&record);
  GVObject* zero = Create(989, activity, &context);
  // Starts at 5.0 so that a read that changed nothing could not pass for the expected 0.0.
  GVSPropertyRawAccessorT<double> cost(5.0);
  ASSERT_EQ(zero->GetProperty(822, cost), KWTTrue);
  EXPECT_EQ(cost.GetValue(), 0.0);
}

// The merge flag 1208 follows bit 0x20 of inuse: 0x20 gives 1, 0x21 gives 1 with a further bit
// set, and 0x10 leaves the property absent, read as -1. It is never stored as 0 here.
TEST_F(ProcmetaTest, ArrowRecordSetsTheNonEmptyTextsAndTheMergeFlag) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  struct Case {
    unsigned char inuse;
    long merge;
  };
  const Case cases[] = {{0x20, 1}, {0x10, -1}, {0x21, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.inuse));
    sIcom record{};
    record.name = Chars("Orders");
    // Not null but empty: the text must still leave its property unset, as do the fields the
    // zeroed record leaves alone.
    record.defn = Chars("");
    record.author = Chars("Ann");
    record.status = Chars("Draft");
    record.inuse = c.inuse;
    MBFactoryContextT<sIcom> context(&record);
    GVObject* arrow = Create(990, model, &context);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(Number(arrow, 1208), c.merge);
    EXPECT_EQ(Text(arrow, 147), "Orders");
    EXPECT_EQ(Text(arrow, 796), "Ann");
    EXPECT_EQ(Text(arrow, 947), "Draft");
    for (std::int16_t property : {838, 894, 900, 865, 840, 819})
      EXPECT_EQ(Text(arrow, property), "<unset>") << property;
  }
}

// The arrow owns neither the scope, which sits below the diagram, nor the external, which sits
// below the model. Both go because they refer to it through 792; a scope that refers to another
// arrow stays.
TEST_F(ProcmetaTest, ExpungingAnArrowTakesItsNameScopesAndExternals) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* arrow = Create(990, model);
  GVObject* other = Create(990, model);
  GVObject* diagram = Create(1000, model);
  GVObject* scope = Create(992, diagram);
  GVObject* keptScope = Create(992, diagram);
  GVObject* external = Create(1003, model);
  Refer(scope, 792, arrow);
  Refer(keptScope, 792, other);
  Refer(external, 792, arrow);
  ASSERT_EQ(arrow->Expunge(KWTTrue), KWTTrue);
  ASSERT_EQ(diagram->GetOwnees().entries(), 1u);
  EXPECT_EQ(diagram->GetOwnees().at(0), keptScope);
  std::vector<GVObject*> left;
  for (std::size_t i = 0; i < model->GetOwnees().entries(); ++i)
    left.push_back(model->GetOwnees().at(i));
  // The arrow and its external are gone, and the two that remain keep the order they were created
  // in.
  EXPECT_EQ(left, (std::vector<GVObject*>{other, diagram}));
}

// No RootGuard holds this arrow, because the closing Expunge(KWTFalse) removes it. That call
// therefore has to come last, and nothing may touch the arrow after it.
TEST_F(ProcmetaTest, AnArrowOutsideAModelIsNotExpunged) {
  GVObject* arrow = Create(990, nullptr);
  ASSERT_NE(arrow, nullptr);
  arrow->Expunge(KWTTrue);  // vetoed: the arrow stays, not marked removed
  EXPECT_NE(arrow->GetFlag(GVObject::kRemoved), KWTTrue);
  arrow->Expunge(KWTFalse);  // the framework's own removal goes on regardless
}

// Before a net is set, GetParentNet answers null, so it can be asked without calling
// IsParentNetSet first. The parent net is another scope of the same diagram, not its owner.
TEST_F(ProcmetaTest, NameScopeParentNetIsSetAndReset) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* diagram = Create(1000, model);
  auto* scope = Create<MBArrowNameScope>(992, diagram);
  GVObject* parent = Create(992, diagram);
  EXPECT_EQ(scope->IsParentNetSet(), KWTFalse);
  EXPECT_EQ(scope->GetParentNet(), nullptr);
  scope->SetParentNet(parent);
  EXPECT_EQ(scope->IsParentNetSet(), KWTTrue);
  EXPECT_EQ(scope->GetParentNet(), parent);
  scope->ResetParentNet();
  EXPECT_EQ(scope->IsParentNetSet(), KWTFalse);
}

TEST_F(ProcmetaTest, NetRecordSetsLabelBoxPointsAndSquiggle) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* diagram = Create(1000, model);
  GVFactoryContext plain;
  // A context that carries no record creates the scope but none of the four properties the record
  // would fill.
  GVObject* bare = Create(992, diagram, &plain);
  for (std::int16_t property : {953, 875, 925, 853})
    EXPECT_EQ(bare->FindProperty(property, KWTTrue), nullptr) << property;
  struct Case {
    unsigned char flags;
    long squiggle;
  };
  // Flags 0 must read back as 0, not -1: the squiggle property 853 is written even when the flag
  // is off, unlike the merge flag of arrows and associations, which is then left absent.
  for (const Case& c : {Case{0, 0}, Case{3, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.flags));
    sNet record{};
    // Index 0 becomes left and index 3 becomes bottom, so 10 and 40 come back in those fields.
    record.lab_rect[0] = 10;
    record.lab_rect[1] = 20;
    record.lab_rect[2] = 90;
    record.lab_rect[3] = 40;
    // The zag_t pair goes to property 875 and the zag_a pair to 925. Four different numbers make a
    // swap of pairs or of coordinates show.
    record.zag_tx = 5;
    record.zag_ty = 6;
    record.zag_ax = 7;
    record.zag_ay = 8;
    record.netflags = c.flags;
    MBFactoryContextT<sNet> context(&record);
    GVObject* scope = Create(992, diagram, &context);
    EXPECT_EQ(Number(scope, 853), c.squiggle);
    GVSPropertyRawAccessorT<RECT> box;
    ASSERT_EQ(scope->GetProperty(953, box), KWTTrue);
    EXPECT_EQ(box.GetValue().left, 10);
    EXPECT_EQ(box.GetValue().bottom, 40);
    GVSPropertyRawAccessorT<POINT> label;
    GVSPropertyRawAccessorT<POINT> segment;
    ASSERT_EQ(scope->GetProperty(875, label), KWTTrue);
    ASSERT_EQ(scope->GetProperty(925, segment), KWTTrue);
    EXPECT_EQ(label.GetValue().x, 5);
    EXPECT_EQ(label.GetValue().y, 6);
    EXPECT_EQ(segment.GetValue().x, 7);
    EXPECT_EQ(segment.GetValue().y, 8);
  }
}

// Bits count from zero: 0x02 sets the merge flag, while 0x01 leaves 1208 absent.
TEST_F(ProcmetaTest, AssociationRecordSetsTheMergeFlagFromBitOne) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* arrow = Create(990, model);
  struct Case {
    unsigned char flags;
    long merge;
  };
  for (const Case& c : {Case{0x02, 1}, Case{0x01, -1}}) {
    SCOPED_TRACE(static_cast<int>(c.flags));
    sAssoc record{};
    record.aflags = c.flags;
    MBFactoryContextT<sAssoc> context(&record);
    GVObject* association = Create(993, arrow, &context);
    ASSERT_NE(association, nullptr);
    EXPECT_EQ(Number(association, 1208), c.merge);
  }
  // A typed context may hold a null record. The association is still created, only without the
  // flag.
  MBFactoryContextT<sAssoc> empty(nullptr);
  GVObject* association = Create(993, arrow, &empty);
  ASSERT_NE(association, nullptr);
  EXPECT_EQ(association->FindProperty(1208, KWTTrue), nullptr);
}

// Four scopes name the parent net through 909. As that net goes, each is turned to one of the
// four, and that one ends up referring to itself, since the final loop expects the same target for
// all of them.
TEST_F(ProcmetaTest, NameScopesOfAGoingParentNetAllTurnToTheFirstOfThem) {
  auto* model = Create<MBModel>(1007, nullptr);
  RootGuard guard(model);
  GVObject* diagram = Create(1000, model);
  GVObject* parent = Create(992, diagram);
  GVObject* elsewhere = Create(992, diagram);
  std::vector<GVObject*> children;
  for (int i = 0; i < 4; ++i) {
    children.push_back(Create(992, diagram));
    Refer(children.back(), 909, parent);
  }
  GVObject* unrelated = Create(992, diagram);
  Refer(unrelated, 909, elsewhere);
  // "First" is the first in the parent's subscriber list, which keeps its
  // subscribers in address order, not in the order they were made: which
  // child that is depends on where the allocator put them.
  GVObject* first = nullptr;
  // This search must run before Fire, which moves the children off the parent's subscriber list.
  // Subscribers that are not among the children are passed over; one that is no GVObject casts to
  // null and matches none.
  for (GVSubscriberReference* reference : parent->GetSubscriberList().items()) {
    auto* scope = dynamic_cast<GVObject*>(reference->GetSubscriber());
    if (std::find(children.begin(), children.end(), scope) != children.end()) {
      first = scope;
      break;
    }
  }
  ASSERT_NE(first, nullptr);
  // The semantic is fired by hand with the destruction mode, so the parent itself is not removed
  // and the references can be looked at straight after.
  MBArrowNameScopeOS semantic;
  EXPECT_EQ(semantic.Fire(GVObjectSem::kPreDestruction, parent, nullptr), 0);
  for (std::size_t i = 0; i < children.size(); ++i) {
    SCOPED_TRACE(i);
    GVSRefRawAccessor held;
    ASSERT_EQ(children[i]->GetProperty(909, held), KWTTrue);
    EXPECT_EQ(held.GetValue(), first);
  }
  // A scope whose parent net is a different one must keep it, although it sits below the same
  // diagram.
  GVSRefRawAccessor other;
  ASSERT_EQ(unrelated->GetProperty(909, other), KWTTrue);
  EXPECT_EQ(other.GetValue(), elsewhere);
}

}  // namespace
