// Search paths: steps built from the rows of a path table, fed from
// information tables and driven from an object to its values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/repocore/search_path.h"
#include "repository/repocore/tests/base_fixture.h"

namespace repocore_test {
namespace {

// The path table's rows are the steps under test. Step appends them in order, so the first call
// makes row 0, the number Build takes. Tables made by ObjectList and PropList are kept in tables
// and deleted by TearDown, so a test must not delete them itself.
class SearchPathTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    path = rtm_create("search path", 0, 6);
    id = rtm_col_add(path, RTM_COL_LONG, "Item ID");
    code = rtm_col_add(path, RTM_COL_LONG, "Item Code");
    level = rtm_col_add(path, RTM_COL_LONG, "Level");
    isObject = rtm_col_add(path, RTM_COL_SHORT, "Is Object");
    rtmName = rtm_col_add(path, RTM_COL_STRING, "RTM Name");
    results = rtm_col_add(path, RTM_COL_LONG, "Results Col");
    // Five columns start out null, so a cell that Step leaves alone reads as absent. Level isn't
    // among them, as Step fills it in for each row.
    for (int c : {id, code, isObject, rtmName, results}) rtm_col_init_null(path, c);
  }
  void TearDown() override {
    for (HRTM t : tables) rtm_delete(t);
    rtm_delete(path);
    RepoCoreTest::TearDown();
  }
  // A path row: object flag, information kind (null for none), item id
  // and code (0 for null).
  HRTMROW Step(bool object, const char* name, LONG itemId = 0, LONG itemCode = 0) {
    HRTMROW row = rtm_row_add(path);
    // A false flag leaves the cell null instead of writing 0, because a step counts as an object
    // step when the cell is not null.
    if (object) rtm_row_set(path, row, isObject, RtmValue::Number(1));
    if (name != nullptr) rtm_row_set(path, row, rtmName, RtmValue::Text(name));
    if (itemId != 0) rtm_row_set(path, row, id, RtmValue::Number(itemId));
    if (itemCode != 0) rtm_row_set(path, row, code, RtmValue::Number(itemCode));
    rtm_row_set(path, row, level, RtmValue::Number(static_cast<LONG>(rtm_get_nrow(row))));
    return row;
  }
  HRTM ObjectList(const std::vector<DWORD>& handles) {
    HRTM t = CQNObject::GetObjectList();
    tables.push_back(t);
    for (DWORD h : handles) {
      HRTMROW row = rtm_row_add(t);
      rtm_row_set(t, row, 2, RtmValue::Number(static_cast<LONG>(h)));
    }
    return t;
  }
  // An information table ("prop list") with one row per property.
  struct Prop {
    LONG itemId, itemCode;
    const char* string;
    const char* text;
    DWORD object;
  };
  // The owner supplies just the table with its columns. A null pointer, or a zero code or object,
  // leaves the cell null, and the tests rest on that to say which values a row has.
  HRTM PropList(const std::vector<Prop>& props, CQNObject& owner) {
    HRTM t = owner.GetInfoList(0);
    tables.push_back(t);
    for (const Prop& p : props) {
      HRTMROW row = rtm_row_add(t);
      rtm_row_set(t, row, 0, RtmValue::Text("p"));
      rtm_row_set(t, row, rtm_col_index(t, "Item ID"), RtmValue::Number(p.itemId));
      if (p.itemCode != 0)
        rtm_row_set(t, row, rtm_col_index(t, "Item Code"), RtmValue::Number(p.itemCode));
      if (p.string) rtm_row_set(t, row, rtm_col_index(t, "String Value"), RtmValue::Text(p.string));
      if (p.text) rtm_row_set(t, row, rtm_col_index(t, "Text Value"), RtmValue::Text(p.text));
      if (p.object != 0)
        rtm_row_set(t, row, rtm_col_index(t, "Object Value"),
                    RtmValue::Number(static_cast<LONG>(p.object)));
    }
    return t;
  }

  HRTM path = 0;
  int id = 0, code = 0, level = 0, isObject = 0, rtmName = 0, results = 0;
  std::vector<HRTM> tables;
};

// The steps added first are rows 0 to 8 in the order written, and each Build below names its row.
// A null name gives a scalar step, or an object step with the flag set; a name that isn't known
// gives no step at all.
TEST_F(SearchPathTest, RowsBuildTheStepOfTheirKind) {
  Step(false, "prop list", 4, 2);
  Step(false, nullptr);
  Step(false, "other");
  Step(true, nullptr);
  Step(false, "object info");
  Step(true, "prop list");
  Step(false, "object list");
  Step(false, "list list");
  Step(false, "Prop List");
  auto p = CSearchPathNode::Build(path, 0);
  ASSERT_NE(dynamic_cast<CPropListSearchPathNode*>(p.get()), nullptr);
  EXPECT_EQ(p->GetItemId(), 4);
  EXPECT_EQ(p->GetItemCode(), 2);
  EXPECT_EQ(p->GetResult(), static_cast<unsigned long>(-1));
  EXPECT_NE(dynamic_cast<CScalarSearchPathNode*>(CSearchPathNode::Build(path, 1).get()), nullptr);
  EXPECT_EQ(CSearchPathNode::Build(path, 2), nullptr);
  auto object = CSearchPathNode::Build(path, 3);
  ASSERT_NE(dynamic_cast<CObjectSearchPathNode*>(object.get()), nullptr);
  EXPECT_FALSE(static_cast<CObjectSearchPathNode*>(object.get())->HasRtmName());
  EXPECT_EQ(object->GetValueKind(), 1);
  EXPECT_NE(dynamic_cast<CObjectSearchPathNode*>(CSearchPathNode::Build(path, 4).get()), nullptr);
  EXPECT_NE(dynamic_cast<CObjectSearchPathNode*>(CSearchPathNode::Build(path, 5).get()), nullptr)
      << "a non-null Is Object wins over the name";
  auto list = CSearchPathNode::Build(path, 6);
  EXPECT_NE(dynamic_cast<CListSearchPathNode*>(list.get()), nullptr);
  EXPECT_EQ(list->GetValueKind(), -1);
  EXPECT_FALSE(list->HasValue());
  EXPECT_NE(dynamic_cast<CListListSearchPathNode*>(CSearchPathNode::Build(path, 7).get()), nullptr);
  EXPECT_EQ(CSearchPathNode::Build(path, 8), nullptr) << "names compare exactly";
  for (long n : {-1L, 9L}) EXPECT_EQ(CSearchPathNode::Build(path, n), nullptr) << n;
  EXPECT_EQ(CSearchPathNode::Build(0, 0), nullptr);
}

TEST_F(SearchPathTest, AListStepWalksItsRowsAndThenLetsGoOfTheTable) {
  auto* a = new CQNBaseObject(5, "a", nullptr, 1);
  auto* b = new CQNBaseObject(5, "b", nullptr, 2);
  auto* c = new CQNBaseObject(5, "c", nullptr, 3);
  Step(false, "object list");
  Step(true, nullptr);
  auto list = CSearchPathNode::Build(path, 0);
  auto object = CSearchPathNode::Build(path, 1);
  auto* walker = static_cast<CListSearchPathNode*>(list.get());
  HRTM objects = ObjectList({a->GetHandle(), b->GetHandle(), c->GetHandle()});
  EXPECT_FALSE(list->SetList(PropList({}, *a))) << "another kind of table";
  ASSERT_TRUE(list->SetList(objects));
  EXPECT_EQ(walker->GetPosition(), 0);
  std::vector<std::string> seen;
  // SetList already stands on row 0, so the body runs before the first Advance; a plain while loop
  // would miss "a". The third Advance answers false, and with that the step gives up its table and
  // its position goes to -1.
  do {
    ASSERT_TRUE(list->PassTo(object.get()));
    seen.push_back(object->GetCurrentObject()->GetName());
  } while (list->Advance());
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(walker->GetList(), 0u);
  EXPECT_EQ(walker->GetPosition(), -1);
  EXPECT_FALSE(list->PassTo(object.get()));
  // Advance answers true twice after SetList, then false.
  ASSERT_TRUE(list->SetList(objects));
  EXPECT_TRUE(list->Advance());
  EXPECT_TRUE(list->Advance());
  EXPECT_FALSE(list->Advance());
  EXPECT_EQ(walker->GetList(), 0u);
  // An empty list does not count as a list; a row without an object passes nothing.
  EXPECT_FALSE(list->SetList(ObjectList({})));
  ASSERT_TRUE(list->SetList(ObjectList({0})));
  EXPECT_FALSE(list->PassTo(object.get()));
  Release(a);
  Release(b);
  Release(c);
}

// The rows differ in which cells are filled: string and text, text alone, string and object,
// nothing. The string goes before the text, and the object before the string, which is why row 2
// is refused by the scalar step and taken by the object step.
TEST_F(SearchPathTest, AcceptFeedsTheStepFromTheFirstValueOfTheRow) {
  auto* owner = new CQNBaseObject(5, "owner", nullptr, 1);
  auto* target = new CQNBaseObject(5, "target", nullptr, 2);
  HRTM props = PropList({{1, 0, "string", "text", 0},
                         {2, 0, nullptr, "long text", 0},
                         {3, 0, "s", nullptr, target->GetHandle()},
                         {4, 0, nullptr, nullptr, 0}},
                        *owner);
  Step(false, nullptr);
  Step(true, nullptr);
  auto scalar = CSearchPathNode::Build(path, 0);
  auto object = CSearchPathNode::Build(path, 1);
  auto* text = static_cast<CScalarSearchPathNode*>(scalar.get());
  EXPECT_TRUE(scalar->Accept(props, rtm_nth_row(props, 0)));
  EXPECT_EQ(text->GetText(), "string");
  unsigned long value = 0;
  EXPECT_TRUE(scalar->GetValue(value));
  // The value is the address of the step's own text, not a copy, so it is good just until the step
  // takes another value or is destroyed.
  EXPECT_EQ(reinterpret_cast<const char*>(value), text->GetText().c_str());
  EXPECT_TRUE(scalar->Accept(props, rtm_nth_row(props, 1)));
  EXPECT_EQ(text->GetText(), "long text");
  EXPECT_FALSE(scalar->Accept(props, rtm_nth_row(props, 2))) << "a scalar step takes no object";
  EXPECT_FALSE(scalar->Accept(props, rtm_nth_row(props, 3)));
  EXPECT_FALSE(scalar->Accept(props, 0));
  EXPECT_TRUE(object->Accept(props, rtm_nth_row(props, 2)));
  EXPECT_EQ(object->GetCurrentObject(), target);
  EXPECT_TRUE(object->GetValue(value));
  EXPECT_EQ(value, target->GetHandle());
  // A plain object does not count as a base object: the step holds nothing.
  auto* plain = new TestObject(5, "plain");
  // SetObject answers true although the step ends up holding nothing, and the earlier target is
  // gone from it. A caller that needs an object has to look at GetCurrentObject or GetValue.
  EXPECT_TRUE(object->SetObject(plain));
  EXPECT_EQ(object->GetCurrentObject(), nullptr);
  EXPECT_FALSE(object->GetValue(value));
  plain->Drop();
  Release(owner);
  Release(target);
}

TEST_F(SearchPathTest, SetResultWritesTheStepsResultsCell) {
  HRTMROW row = Step(false, nullptr);
  auto step = CSearchPathNode::Build(path, 0);
  EXPECT_TRUE(rtm_is_null(results, row));
  step->SetResult(7);
  EXPECT_EQ(step->GetResult(), 7u);
  EXPECT_EQ(rtm_row_val(results, row).AsLong(), 7);
}

// An object whose information table holds its members as an object list
// (item 10) and its label as text (item 11, code 2).
class InfoObject : public CQNBaseObject {
 public:
  InfoObject(const char* name, DWORD id) : CQNBaseObject(5, name, nullptr, id) {}
  // Builds on a table from the base class at each call, and counts the calls so a test can see how
  // often a path asks. With no members the item 10 row is left out; the two label rows are there
  // in any case.
  HRTM GetInfoList(int withObject) override {
    HRTM t = CQNObject::GetInfoList(withObject);
    const int itemId = rtm_col_index(t, "Item ID"), itemCode = rtm_col_index(t, "Item Code");
    if (!members.empty()) {
      HRTM list = CQNObject::GetObjectList();
      for (CQNObject* m : members)
        rtm_row_set(list, rtm_row_add(list), 2,
                    RtmValue::Number(m != nullptr ? static_cast<LONG>(m->GetHandle()) : 0));
      HRTMROW row = rtm_row_add(t);
      rtm_row_set(t, row, itemId, RtmValue::Number(10));
      rtm_row_set(t, row, rtm_col_index(t, "List Value"), RtmValue::Table(list));
    }
    // Both label rows have item id 11 and differ in the code, so a path has to match id and code
    // together: for m1, code 1 gives "m1-one" and code 2 "m1-two".
    for (LONG c : {1, 2}) {
      HRTMROW row = rtm_row_add(t);
      rtm_row_set(t, row, itemId, RtmValue::Number(11));
      rtm_row_set(t, row, itemCode, RtmValue::Number(c));
      std::string label = std::string(GetName()) + (c == 1 ? "-one" : "-two");
      rtm_row_set(t, row, rtm_col_index(t, "String Value"), RtmValue::Text(label.c_str()));
    }
    ++infoTables;
    return t;
  }
  // Plain pointers that this class does not own: the test releases the members itself, and a null
  // entry becomes a row with handle 0.
  std::vector<CQNObject*> members;
  int infoTables = 0;
};

TEST_F(SearchPathTest, APathRunsFromAnObjectThroughItsListsToEveryValue) {
  auto* owner = new InfoObject("owner", 1);
  auto* m1 = new InfoObject("m1", 2);
  auto* m2 = new InfoObject("m2", 3);
  owner->members = {m1, nullptr, m2};
  Step(true, "object info");
  Step(false, "object list", 10);
  HRTMROW member = Step(true, "object info");
  // Completes the path: from the owner's information table take the list under item 10, make each
  // member the current object, and in its table find the value under item 11 with code 2.
  HRTMROW label = Step(false, nullptr, 11, 2);
  std::vector<std::string> found;
  // RunSearchPath calls this once for each value reached, with the last step of the path. The cast
  // holds because that step is a scalar one here. It writes 1 and then 2 into the same cell, so 2
  // remains.
  auto collect = [&](CSearchPathNode& last) {
    found.push_back(static_cast<CScalarSearchPathNode&>(last).GetText());
    last.SetResult(static_cast<unsigned long>(found.size()));
  };
  EXPECT_EQ(pm::repocore::RunSearchPath(path, owner, collect), 2);
  EXPECT_EQ(found, (std::vector<std::string>{"m1-two", "m2-two"}))
      << "the member row without an object is passed over";
  EXPECT_EQ(rtm_row_val(results, label).AsLong(), 2);
  EXPECT_TRUE(rtm_is_null(results, member));
  // The owner's table is made once and serves both members; asking again for each would give a
  // higher count here.
  EXPECT_EQ(owner->infoTables, 1);

  // No row of the item asked for: nothing is found; an unknown step kind
  // stops the path before it runs.
  found.clear();
  rtm_row_set(path, label, id, RtmValue::Number(12));
  EXPECT_EQ(pm::repocore::RunSearchPath(path, owner, collect), 0);
  Step(false, "other");
  // -1 marks a path that cannot be built, unlike the 0 above for one that ran and found nothing.
  EXPECT_EQ(pm::repocore::RunSearchPath(path, owner, collect), -1);
  EXPECT_TRUE(found.empty());
  // A list of lists hands each list to the next list step.
  rtm_set_empty(path);
  Step(false, "list list");
  auto lists = CSearchPathNode::Build(path, 0);
  EXPECT_FALSE(lists->SetObject(owner));
  Release(owner);
  Release(m1);
  Release(m2);
}

}  // namespace
}  // namespace repocore_test
