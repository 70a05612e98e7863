// The default physical property handler: its block and growth, appends,
// removals, typed reads, the text form, object references, the finders and
// the comparison of two objects' physical properties.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "repository/repocore/tests/base_fixture.h"

namespace repocore_test {
namespace {

// A container that records the references its members are given.
class ReferenceKeeper : public BaseContainer {
 public:
  using BaseContainer::BaseContainer;
  // Neither override calls the base, so a reference leaves a log line and nothing else; the tests
  // can read the order of sets and drops from it.
  void SetReference(CQNObject* referenced, CQNObject* by) override {
    log.push_back("set " + std::string(referenced->GetName()) + " by " + by->GetName());
  }
  void DropReference(CQNObject* referenced, CQNObject* by) override {
    log.push_back("drop " + std::string(referenced->GetName()) + " by " + by->GetName());
  }
  std::vector<std::string> log;
};

class PhysPropsTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    object = new CQNBaseObject(5, "o", nullptr, 1);
  }
  void TearDown() override {
    Release(object);
    // Some tests install a factory that lives in their own body, so the static pointer must not
    // carry over into the next test.
    CQNObject::SetCurrentClassFactory(nullptr);
    RepoCoreTest::TearDown();
  }
  // Valid only once a first append has made the block. Growth moves the contents to a new block,
  // so call this again after each append instead of keeping the reference.
  const PHYSICAL_PROP_TABLE_HEADER& Header() { return *object->GetPhysicalPropTableHeader(); }

  CQNBaseObject* object = nullptr;
};

TEST_F(PhysPropsTest, FirstAppendMakesABlockOfThreeAndGrowthTriplesFromFifty) {
  EXPECT_EQ(object->GetPhysicalPropTableHeader(), nullptr);
  // The last two arguments are the index of the value and the append mark. With mark 0 the value
  // must exist already; with 1 a new one is added and the property is made if needed.
  EXPECT_EQ(object->SetPhysicalProp(1, DWORD{10}, 0, 0), 2) << "no block: no value 0 to set";
  EXPECT_EQ(object->GetPhysicalPropTableHeader(), nullptr);
  ASSERT_EQ(object->SetPhysicalProp(1, DWORD{10}, 0, 1), 0);
  EXPECT_EQ(Header().propCapacity, 3u);
  EXPECT_EQ(Header().valueCapacity, 3u);
  EXPECT_EQ(Header().propsInUse, 1u);
  EXPECT_EQ(Header().valuesInUse, 1u);
  object->SetPhysicalProp(2, "two", 0, 1);
  object->SetPhysicalProp(3, DWORD{30}, 0, 1);
  EXPECT_EQ(Header().propCapacity, 3u);
  // The fourth property does not fit into three places, and neither does its value, so both
  // capacities go from 3 to 6.
  object->SetPhysicalProp(4, "four", 0, 1);
  EXPECT_EQ(Header().propCapacity, 6u);
  EXPECT_EQ(Header().valueCapacity, 6u);
  // The values moved into the new block with their types.
  EXPECT_EQ(object->GetPhysicalPropValue(0, 0).AsLong(), 10);
  EXPECT_STREQ(object->GetPhysicalPropValue(1, 0).AsText(), "two");
  EXPECT_STREQ(object->GetPhysicalPropValue(3, 0).AsText(), "four");
  EXPECT_EQ(object->GetPhysicalPropCount(), 4);
  // Appends to the last property grow the values by 3 up to 51, then x3.
  std::vector<DWORD> capacities;
  // Four values exist before the loop, so it ends at 204. The capacity climbs 6, 9, 12 and so on
  // to 51; the 52nd value makes it 153 and the 154th makes it 459. Property 4 can take them all
  // because it is the last one.
  for (int i = 0; i < 200; ++i) {
    object->SetPhysicalProp(4, "v", 0, 1);
    if (capacities.empty() || capacities.back() != Header().valueCapacity)
      capacities.push_back(Header().valueCapacity);
  }
  ASSERT_GE(capacities.size(), 3u);
  EXPECT_EQ(capacities[capacities.size() - 3], 51u);
  EXPECT_EQ(capacities[capacities.size() - 2], 153u);
  EXPECT_EQ(capacities.back(), 459u);
  EXPECT_EQ(Header().propCapacity, 6u) << "the properties did not grow";
  EXPECT_EQ(object->GetPhysicalPropValueCount(3), 201u);
}

// A handler whose first block already holds 50 properties.
class WideHandler : public CQNBaseObject {
 public:
  using CQNBaseObject::CQNBaseObject;
  // These two counts size the first block. Steps of three go from 48 straight to 51, so a capacity
  // of exactly 50 needs a first block of that size.
  DWORD GetExpectedPhysicalProps() override { return 50; }
  DWORD GetExpectedPhysicalPropValues() override { return 50; }
};

TEST_F(PhysPropsTest, ACapacityOfFiftyGrowsToOneHundredFifty) {
  auto* wide = new WideHandler(5, "w", nullptr, 2);
  for (unsigned id = 1; id <= 50; ++id) wide->SetPhysicalProp(id, DWORD{id}, 0, 1);
  EXPECT_EQ(wide->GetPhysicalPropTableHeader()->propCapacity, 50u);
  wide->SetPhysicalProp(51, DWORD{51}, 0, 1);
  EXPECT_EQ(wide->GetPhysicalPropTableHeader()->propCapacity, 150u);
  EXPECT_EQ(wide->GetPhysicalPropTableHeader()->valueCapacity, 150u);
  // The position of a property follows the order of its first append: position n still holds id n
  // + 1 after the block has grown.
  for (int n = 0; n < 51; ++n) EXPECT_EQ(wide->GetPhysicalPropId(n), static_cast<unsigned>(n + 1));
  Release(wide);
}

TEST_F(PhysPropsTest, AppendingToAPropertyThatIsNotTheLastChangesNothing) {
  object->SetPhysicalProp(1, DWORD{1}, 0, 1);
  object->SetPhysicalProp(2, DWORD{2}, 0, 1);
  // This is a copy, taken because Header() refers to the live block and would show any change on
  // both sides of the comparison.
  const PHYSICAL_PROP_TABLE_HEADER before = Header();
  EXPECT_EQ(object->SetPhysicalProp(1, DWORD{3}, 0, 1), 2);
  EXPECT_EQ(object->SetPhysicalProp(1, "x", 0, 1), 2);
  EXPECT_EQ(Header().valuesInUse, before.valuesInUse);
  EXPECT_EQ(object->GetPhysicalPropValueCount(0), 1u);
  EXPECT_EQ(object->GetPhysicalPropValueCount(1), 1u);
  // Setting an existing value in place is allowed, past its end not.
  EXPECT_EQ(object->SetPhysicalProp(1, DWORD{9}, 0, 0), 0);
  EXPECT_EQ(object->GetPhysicalPropValue(0, 0).AsLong(), 9);
  // Property 1 holds one value, so index 1 is already past its end. The next line fails for
  // another reason: there is no property 8.
  EXPECT_EQ(object->SetPhysicalProp(1, DWORD{9}, 1, 0), 2);
  EXPECT_EQ(object->SetPhysicalProp(8, DWORD{9}, 0, 0), 2);
  EXPECT_TRUE(object->HasProperty(2));
  EXPECT_FALSE(object->HasProperty(8));
  // The finder answers a position, not an id: property 2 stands at position 1. Position 0 is a
  // valid answer, so -1 means not found.
  EXPECT_EQ(object->FindPhysicalProp(2u), 1);
  EXPECT_EQ(object->FindPhysicalProp(8u), -1);
}

TEST_F(PhysPropsTest, ValuesReadAsTextJoinedWithCommas) {
  object->SetPhysicalProp(6, DWORD{7}, 0, 1);
  object->SetPhysicalProp(6, "abc", 0, 1);
  object->SetPhysicalProp(6, "", 0, 1);
  CString text;
  // Index -1 joins all the values. The empty text shows as a pair of quotes, so it still counts as
  // an entry in the list.
  object->GetPhysicalPropString(0, text, -1);
  EXPECT_EQ(text, "7, abc, ''");
  object->GetPhysicalPropString(0, text, 1);
  EXPECT_EQ(text, "abc");
  object->GetPhysicalPropString(0, text, 3);
  EXPECT_EQ(text, "") << "no value at that index";
  object->GetPhysicalPropString(5, text, -1);
  EXPECT_EQ(text, "") << "no such property: emptied, nothing reported";
  // Object values by their script name, a null object as none.
  auto* target = new CQNBaseObject(5, "Target", nullptr, 2);
  // The fifth argument 1 stores the object without taking a reference. In this mode an appended
  // null is a value of its own, which reads as none.
  object->SetPhysicalProp(8, target, 0, 1, 1);
  object->SetPhysicalProp(8, static_cast<CQNObject*>(nullptr), 0, 1, 1);
  object->GetPhysicalPropString(1, text, -1);
  EXPECT_EQ(text, "Target, none");
  EXPECT_EQ(object->GetPhysicalPropType(1, 0), PHYSPROP_OBJECT);
  EXPECT_EQ(object->GetPhysicalPropType(0, 0), PHYSPROP_INTEGER);
  EXPECT_EQ(object->GetPhysicalPropType(0, 1), PHYSPROP_TEXT);
  // Property 8 still points to the target and holds no reference on it, so the values go before
  // the target does.
  object->ClearPhysicalProps();
  Release(target);
}

TEST_F(PhysPropsTest, RemovingTheMiddleValueKeepsTheOthersInOrder) {
  // Removal runs through the object setter with a null object.
  object->SetPhysicalProp(3, "first", 0, 1);
  object->SetPhysicalProp(3, "second", 0, 1);
  object->SetPhysicalProp(3, "third", 0, 1);
  // A null object with append mark 0 and last argument 0 removes the value at the index. The third
  // text moves down from index 2 to 1.
  EXPECT_EQ(object->SetPhysicalProp(3, static_cast<CQNObject*>(nullptr), 1, 0, 0), 0);
  EXPECT_EQ(object->GetPhysicalPropValueCount(0), 2u);
  EXPECT_STREQ(object->GetPhysicalPropValue(0, 0).AsText(), "first");
  EXPECT_STREQ(object->GetPhysicalPropValue(0, 1).AsText(), "third");
  EXPECT_EQ(object->GetPhysicalPropCount(), 1) << "the property stays";
  // Removing past the end changes nothing.
  EXPECT_EQ(object->SetPhysicalProp(3, static_cast<CQNObject*>(nullptr), 2, 0, 0), 2);
  EXPECT_EQ(object->GetPhysicalPropValueCount(0), 2u);
}

TEST_F(PhysPropsTest, OutOfRangeNumbersAreReportedAndAnswerNeutralValues) {
  object->SetPhysicalProp(3, DWORD{4}, 0, 1);
  struct Case {
    const char* what;
    std::function<long()> read;
    long expected;
  } cases[] = {
      {"type", [&] { return static_cast<long>(object->GetPhysicalPropType(1, 0)); }, 0},
      {"type of a value", [&] { return static_cast<long>(object->GetPhysicalPropType(0, 1)); }, 0},
      {"id", [&] { return long(object->GetPhysicalPropId(-1)); }, 0},
      {"count", [&] { return long(object->GetPhysicalPropValueCount(7)); }, 0},
      {"value", [&] { return static_cast<long>(object->GetPhysicalPropValue(2, 0).AsLong()); }, -1},
  };
  // Only property 0 exists, with one value, so each read misses either the property number or the
  // value index. One box is expected anew for each read, so a silent failure is noticed as well as
  // a double report.
  for (const Case& c : cases) {
    ExpectBoxes(1);
    EXPECT_EQ(c.read(), c.expected) << c.what;
    EXPECT_EQ(LastBoxText(), "Internal error. Invalid physical property number") << c.what;
    EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), 12u);
    EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 2u);
  }
  // An appended object value left null has no type.
  object->SetPhysicalProp(4, static_cast<CQNObject*>(nullptr), 0, 1, 0);
  // With the append mark set, the null adds an empty place instead of removing a value: the count
  // is 1 though there is nothing to read.
  EXPECT_EQ(object->GetPhysicalPropValueCount(1), 1u);
  ExpectBoxes(1);
  EXPECT_EQ(object->GetPhysicalPropValue(1, 0).AsLong(), -1);
  EXPECT_EQ(LastBoxText(), "Internal error. Reference to null physical property");
  CString text;
  object->GetPhysicalPropString(1, text, -1);
  // Unlike the value read above, the text form of the empty place reports no box.
  EXPECT_EQ(text, "TRUE");
  EXPECT_EQ(object->GetPhysicalPropType(1, 0), PHYSPROP_NONE);
}

TEST_F(PhysPropsTest, ObjectValuesTakeAReferenceThroughTheOwnersContext) {
  auto* keeper = new ReferenceKeeper(9, "keeper", nullptr, false);
  auto* owner = new CQNBaseObject(5, "owner", keeper, 1);
  auto* first = new CQNBaseObject(5, "first", keeper, 2);
  auto* second = new CQNBaseObject(5, "second", keeper, 3);
  // With a last argument of 0 the reference is asked of the owner's context, here the keeper,
  // which is told who refers to whom.
  ASSERT_EQ(owner->SetPhysicalProp(20, first, 0, 1, 0), 0);
  EXPECT_EQ(keeper->log, (std::vector<std::string>{"set first by owner"}));
  // Replaced: the old object's reference goes back, the object lives on.
  ASSERT_EQ(owner->SetPhysicalProp(20, second, 0, 0, 0), 0);
  EXPECT_EQ(keeper->log, (std::vector<std::string>{"set first by owner", "drop first by owner",
                                                   "set second by owner"}));
  EXPECT_TRUE(CQNObject::IsValidObject(first));
  // The reference never touched the use count here, because the keeper only logs.
  EXPECT_EQ(first->GetUseCount(), 1u);
  EXPECT_EQ(owner->GetPhysicalPropValue(0, 0).ptr, second);
  // Removed.
  ASSERT_EQ(owner->SetPhysicalProp(20, static_cast<CQNObject*>(nullptr), 0, 0, 0), 0);
  EXPECT_EQ(keeper->log.back(), "drop second by owner");
  EXPECT_EQ(owner->GetPhysicalPropValueCount(0), 0u);
  // Without a reference nothing is recorded.
  owner->SetPhysicalProp(21, first, 0, 1, 1);
  // The four lines are set first, drop first, set second and drop second; storing property 21
  // without a reference adds none.
  EXPECT_EQ(keeper->log.size(), 4u);
  EXPECT_EQ(first->GetUseCount(), 1u);
  // Property 21 still points to first, so the values are cleared before the objects leave the
  // keeper's chain.
  owner->ClearPhysicalProps();
  for (CQNObject* o : {owner, first, second}) o->DropFromContextChain();
  Release(keeper);
}

TEST_F(PhysPropsTest, FindersMakeRecordsThroughTheFactory) {
  object->SetPhysicalProp(3, DWORD{4}, 0, 1);
  // Property 3 exists, but the finder hands out a record made by the current factory, so without
  // one the answer is null as if nothing was found.
  EXPECT_EQ(object->FindProperty(3u), nullptr) << "no factory: no record";
  PropertyFactory factory;
  CQNObject::SetCurrentClassFactory(&factory);
  CQNPhysicalProperty* p = object->FindProperty(3u);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetPropId(), 3u);
  EXPECT_EQ(p->GetType(0), PHYSPROP_INTEGER);
  EXPECT_EQ(p->GetValue(0).AsLong(), 4);
  EXPECT_FALSE(p->IsNull());
  // Each record found is a new object that belongs to the caller.
  delete p;
  EXPECT_EQ(object->FindProperty(9u), nullptr);
  // By name: the repository's catalogue knows no names yet.
  EXPECT_EQ(object->FindProperty("Storage"), nullptr);
  EXPECT_EQ(object->FindPhysicalProp("Storage", 0), -1);
  EXPECT_EQ(object->GetPhysicalProp("Storage", 0), nullptr);
  // The iterator walks the properties in order.
  object->SetPhysicalProp(5, "x", 0, 1);
  CQNPhysPropIter* it = object->GetPropertyIterator();
  std::vector<unsigned> ids;
  // Advance comes before the first GetValue. Each GetValue makes a record that the loop must
  // delete, and after the end it answers null.
  while (it->Advance()) {
    auto* record = dynamic_cast<CQNPhysicalProperty*>(it->GetValue());
    ASSERT_NE(record, nullptr);
    ids.push_back(record->GetPropId());
    delete record;
  }
  EXPECT_EQ(ids, (std::vector<unsigned>{3, 5}));
  EXPECT_EQ(it->GetValue(), nullptr);
  delete it;
}

TEST_F(PhysPropsTest, ComparePhysicalPropsLooksBothWays) {
  PropertyFactory factory;
  CQNObject::SetCurrentClassFactory(&factory);
  auto* other = new CQNBaseObject(5, "p", nullptr, 2);
  EXPECT_EQ(object->ComparePhysicalProps(other), kTvrCompSame) << "neither has any";
  object->SetPhysicalProp(1, DWORD{1}, 0, 1);
  object->SetPhysicalProp(1, "a", 0, 1);
  other->SetPhysicalProp(1, DWORD{1}, 0, 1);
  other->SetPhysicalProp(1, "a", 0, 1);
  EXPECT_EQ(object->ComparePhysicalProps(other), kTvrCompSame);
  other->SetPhysicalProp(1, "b", 1, 0);
  EXPECT_EQ(object->ComparePhysicalProps(other), kTvrCompDifferent);
  // Both sides are equal again here, so the extra property below is the only difference under
  // test.
  other->SetPhysicalProp(1, "a", 1, 0);
  // A property only one side has: different unless it has no value.
  other->SetPhysicalProp(2, DWORD{5}, 0, 1);
  EXPECT_EQ(object->ComparePhysicalProps(other), kTvrCompDifferent);
  EXPECT_EQ(other->ComparePhysicalProps(object), kTvrCompDifferent);
  // Removing the only value leaves property 2 in place with a count of 0, and such a property
  // compares like an absent one.
  other->SetPhysicalProp(2, static_cast<CQNObject*>(nullptr), 0, 0, 0);
  EXPECT_EQ(object->ComparePhysicalProps(other), kTvrCompSame);
  EXPECT_EQ(other->ComparePhysicalProps(object), kTvrCompSame);
  Release(other);
}

}  // namespace
}  // namespace repocore_test
