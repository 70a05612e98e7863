// The name visitor base and the reference-propagating visitor base.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "repository/repobridge/gv_visitor_bases.h"
#include "repository/repobridge/tests/bridge_fixture.h"

namespace bridge_test {
namespace {

using VisitorBasesTest = BridgeTest;

// One visitor goes over several objects in turn. An object without a name and a null object must
// both leave "Order" in place, so a caller that reuses a visitor still reads the last name found,
// not the state of the last object visited.
TEST_F(VisitorBasesTest, NameVisitorKeepsAnEarlierNameAndStartsEmpty) {
  GVObject* named = Make(kItemType);
  GVObject* unnamed = Make(kItemType);
  SetText(named, kName, "Order");
  CGVBaseNameVisitor visitor;
  named->AcceptVisitor(&visitor);
  EXPECT_STREQ(visitor.GetName().data(), "Order");
  unnamed->AcceptVisitor(&visitor);
  EXPECT_STREQ(visitor.GetName().data(), "Order");
  visitor.Visit(nullptr);
  EXPECT_STREQ(visitor.GetName().data(), "Order");
  CGVBaseNameVisitor fresh;
  unnamed->AcceptVisitor(&fresh);
  EXPECT_STREQ(fresh.GetName().data(), "");
}

// The outputs are passed in already holding 5 and "kept", so a reader that cleared them before
// finding out that there is no value would be noticed. A null object and an object without the
// property must behave alike.
TEST_F(VisitorBasesTest, PropertyReadersLeaveTheValueWhenThereIsNone) {
  GVObject* item = Make(kItemType);
  GVObject* target = Make(kItemType);
  CGVBaseNameVisitor v;
  long number = 5;
  KWTString text("kept");
  EXPECT_EQ(v.GetLongProp(nullptr, kCount, number), KWTFalse);
  EXPECT_EQ(v.GetLongProp(item, kCount, number), KWTFalse);
  EXPECT_EQ(number, 5);
  EXPECT_EQ(v.GetStringProp(nullptr, kLabel, text), KWTFalse);
  EXPECT_EQ(v.GetStringProp(item, kLabel, text), KWTFalse);
  EXPECT_STREQ(text.data(), "kept");
  EXPECT_EQ(v.GetRefProp(nullptr, kTarget), nullptr);
  EXPECT_EQ(v.GetRefProp(item, kTarget), nullptr);
  // The property is now set, but to null. That is a different state from the one just tested,
  // where it had never been set, and both must read as a null reference.
  SetRef(item, kTarget, nullptr);
  EXPECT_EQ(v.GetRefProp(item, kTarget), nullptr);
  SetLong(item, kCount, 9);
  SetText(item, kLabel, "Sales");
  SetRef(item, kTarget, target);
  EXPECT_EQ(v.GetLongProp(item, kCount, number), KWTTrue);
  EXPECT_EQ(number, 9);
  EXPECT_EQ(v.GetStringProp(item, kLabel, text), KWTTrue);
  EXPECT_STREQ(text.data(), "Sales");
  EXPECT_EQ(v.GetRefProp(item, kTarget), target);
}

// Records each wrapper handed over with its position, answering from a
// script (1 once the script is used up).
class RecordingPropogate : public CGVBaseRefPropogateVisitor {
 public:
  explicit RecordingPropogate(std::vector<int> answers = {}) : answers_(std::move(answers)) {}
  int VisitReferencedObject(CQNObject* wrapper, int position) override {
    // The call is recorded before the answer is chosen, so a wrapper whose answer ends the walk
    // still shows up in seen.
    seen.emplace_back(wrapper, position);
    if (next_ < answers_.size()) return answers_[next_++];
    return 1;
  }
  std::vector<std::pair<CQNObject*, int>> seen;

 private:
  std::vector<int> answers_;
  std::size_t next_ = 0;
};

TEST_F(VisitorBasesTest, ReferenceListsHandOverWrappedTargetsFromPositionZero) {
  GVObject* owner = Make(kItemType);
  GVObject* bare = Make(kItemType);
  GVObject* second = Make(kItemType);
  GVObject* third = Make(kItemType);
  TestWrapper* w2 = WrapAndMap(second);
  TestWrapper* w3 = WrapAndMap(third);
  // The unwrapped object stands first on purpose. Positions count the wrappers handed over, not
  // the list entries: w2 gets 0 although it is the second entry, and w3 gets 1.
  SetRefs(owner, kMembers, {bare, second, third});
  RecordingPropogate visitor;
  owner->VisitProperty(kMembers, &visitor);
  using Seen = std::vector<std::pair<CQNObject*, int>>;
  EXPECT_EQ(visitor.seen, (Seen{{w2, 0}, {w3, 1}}));
}

// The go-on state belongs to the visitor and outlives a single VisitProperty call. A list obeys it
// before its first entry, while a single reference is handed over regardless and sets it anew from
// its answer.
TEST_F(VisitorBasesTest, AZeroAnswerStopsListsButNotALaterSingleReference) {
  GVObject* owner = Make(kItemType);
  GVObject* other = Make(kItemType);
  GVObject* a = Make(kItemType);
  GVObject* b = Make(kItemType);
  TestWrapper* wa = WrapAndMap(a);
  TestWrapper* wb = WrapAndMap(b);
  SetRefs(owner, kMembers, {a, b});
  SetRefs(other, kMembers, {b, a});
  SetRef(owner, kTarget, b);
  using Seen = std::vector<std::pair<CQNObject*, int>>;
  // The two scripted zeros go to wa in the first list and to wb through the single reference. The
  // blocked visits of the other list use up no answer.
  RecordingPropogate visitor({0, 0});
  owner->VisitProperty(kMembers, &visitor);
  EXPECT_EQ(visitor.seen, (Seen{{wa, 0}}));
  other->VisitProperty(kMembers, &visitor);  // go on is still 0
  EXPECT_EQ(visitor.seen, (Seen{{wa, 0}}));
  owner->VisitProperty(kTarget, &visitor);  // its answer 0 becomes go on
  EXPECT_EQ(visitor.seen, (Seen{{wa, 0}, {wb, 0}}));
  other->VisitProperty(kMembers, &visitor);
  EXPECT_EQ(visitor.seen, (Seen{{wa, 0}, {wb, 0}}));
  // The answer 1 switches the state back to go on, so the list that was skipped twice is now
  // walked in full: b at position 0, then a at position 1.
  owner->VisitProperty(kTarget, &visitor);  // the script is used up: 1
  other->VisitProperty(kMembers, &visitor);
  EXPECT_EQ(visitor.seen, (Seen{{wa, 0}, {wb, 0}, {wb, 0}, {wb, 0}, {wa, 1}}));
}

TEST_F(VisitorBasesTest, ReferencesWithoutValueOrWrapperAreNotHandedOver) {
  GVObject* owner = Make(kItemType);
  GVObject* target = Make(kItemType);
  GVObject* bare = Make(kItemType);
  WrapAndMap(target);
  // Both properties first get a target that has a wrapper. After the nulling, an empty record can
  // then only come from the missing value and not from a missing wrapper.
  SetRef(owner, kTarget, target);
  SetRefs(owner, kMembers, {target});
  GVSRefAccessor single;
  GVVRefAccessor list;
  ASSERT_EQ(owner->NullProperty(kTarget, single), KWTTrue);
  ASSERT_EQ(owner->NullProperty(kMembers, list), KWTTrue);
  RecordingPropogate visitor;
  owner->VisitProperty(kTarget, &visitor);
  owner->VisitProperty(kMembers, &visitor);
  EXPECT_TRUE(visitor.seen.empty());
  SetRef(owner, kTarget, bare);  // a target without wrapper
  owner->VisitProperty(kTarget, &visitor);
  EXPECT_TRUE(visitor.seen.empty());
  // Without a class factory nothing is handed over.
  SetRef(owner, kTarget, target);
  // This comes last because the wrapping above needs the factory. The reference again points to
  // the wrapped target, so the missing factory alone explains the empty record.
  CGVClassFactory::Terminate();
  owner->VisitProperty(kTarget, &visitor);
  EXPECT_TRUE(visitor.seen.empty());
}

}  // namespace
}  // namespace bridge_test
