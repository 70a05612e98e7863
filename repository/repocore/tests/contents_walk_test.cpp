// The walks over an object's contents and the lookups by id, through the
// iterator and lookup calls (a list iterator of the test's own here).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/repocore/qn_repository.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

// What the test's iterators walk: a snapshot of objects.
struct FakeIterator {
  std::vector<CQNObject*> objects;
  std::size_t at = 0;
  int order = 0;
};

// A container whose iterator yields the members of its chain for class 5.
class WalkedContainer : public TestContainer {
 public:
  using TestContainer::TestContainer;
  CQNIterator* GetIterator(unsigned short order, long) override {
    auto* it = new FakeIterator;
    it->order = order;
    for (CQNObject* o = Head(5); o != nullptr; o = o->GetNextInContext()) it->objects.push_back(o);
    ++made;
    return reinterpret_cast<CQNIterator*>(it);
  }
  int made = 0;
};

struct Lookup {
  std::string className;
  DWORD id = 0;
  CQNObject* context = nullptr;
  bool classGiven = false;
};

class ContentsWalkTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::repocore::ObjectWalkCalls calls;
    calls.getFirst = [this](CQNIterator* it, SHORT classId) -> CQNObject* {
      auto* f = reinterpret_cast<FakeIterator*>(it);
      firstClasses.push_back(classId);
      f->at = 0;
      return f->at < f->objects.size() ? f->objects[f->at++] : nullptr;
    };
    calls.getNext = [](CQNIterator* it) -> CQNObject* {
      auto* f = reinterpret_cast<FakeIterator*>(it);
      return f->at < f->objects.size() ? f->objects[f->at++] : nullptr;
    };
    calls.destroy = [this](CQNIterator* it) {
      orders.push_back(reinterpret_cast<FakeIterator*>(it)->order);
      delete reinterpret_cast<FakeIterator*>(it);
    };
    calls.objectFromId = [this](const char* className, DWORD id, CQNObject* context) -> DWORD {
      lookups.push_back({className != nullptr ? className : "", id, context, className != nullptr});
      return answer;
    };
    pm::repocore::SetObjectWalkCalls(calls);
  }

  std::vector<SHORT> firstClasses;
  std::vector<int> orders;
  std::vector<Lookup> lookups;
  DWORD answer = 0;
};

TEST_F(ContentsWalkTest, UnchainTakesTheContentsOffTheirChains) {
  auto* library = new TestContainer(7, "library");
  auto* model = new WalkedContainer(9, "model", library);
  auto* a = new TestObject(5, "a", model);
  auto* b = new TestObject(5, "b", model);
  b->Use();  // held elsewhere: survives leaving its chain
  DWORD aHandle = a->GetHandle();
  model->Use();
  model->Unchain();
  EXPECT_EQ(library->Head(9), nullptr);
  EXPECT_EQ(model->GetContext(), nullptr);
  EXPECT_EQ(model->Head(5), nullptr);
  EXPECT_FALSE(CQNObject::IsValidObject(aHandle));
  EXPECT_EQ(b->GetContext(), nullptr);
  EXPECT_EQ(b->GetUseCount(), 1u);
  EXPECT_EQ(model->made, 1);
  EXPECT_EQ(orders, std::vector<int>{0x10});
  EXPECT_EQ(firstClasses, std::vector<SHORT>{0});
  EXPECT_EQ(model->GetUseCount(), 1u);
  b->Drop();
  model->Drop();
  library->Drop();
}

TEST_F(ContentsWalkTest, DropContentsCollectsTheIds) {
  auto* model = new WalkedContainer(9, "model");
  new TestObject(5, "a", model, 11);
  new TestObject(5, "b", model, 12);
  std::map<DWORD, void*> ids;
  model->DropContents(&ids);
  EXPECT_EQ(model->Head(5), nullptr);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids.count(11), 1u);
  EXPECT_EQ(ids.count(12), 1u);
  EXPECT_EQ(ids[11], nullptr);
  EXPECT_EQ(orders, std::vector<int>{0x10});
  model->DropContents(nullptr);  // nothing left; the walk still ends cleanly
  EXPECT_EQ(model->Drop(), 0u);
}

TEST_F(ContentsWalkTest, MakeParentTakesTheNameAndGivesParentIdsAsIds) {
  auto* parent = new TestObject(9, "the parent");
  auto* model = new WalkedContainer(9, "model");
  auto* a = new TestObject(5, "a", model, 11);
  auto* b = new TestObject(5, "b", model, 12);
  a->SetParentId(40);
  model->MakeParent(parent);
  EXPECT_STREQ(model->GetName(), "the parent");
  EXPECT_EQ(a->GetId(), 40u);
  EXPECT_EQ(b->GetId(), 12u);
  EXPECT_EQ(orders, std::vector<int>{0});
  model->MakeParent(nullptr);
  EXPECT_STREQ(model->GetName(), "the parent");
  a->Drop();
  b->Drop();
  model->Drop();
  parent->Drop();
}

TEST_F(ContentsWalkTest, ParentAndReferencesAreLookedUpById) {
  CQNRepository::m_nLibraryClass = 7;
  auto* library = new TestContainer(7, "library");
  auto* inside = new TestObject(5, "inside", library);
  auto* outside = new TestObject(5, "outside");

  EXPECT_EQ(inside->GetParent(), 0u);
  EXPECT_TRUE(lookups.empty());
  inside->SetParentId(77);
  answer = 1234;
  EXPECT_EQ(inside->GetParent(), 1234u);
  ASSERT_EQ(lookups.size(), 1u);
  EXPECT_EQ(lookups[0].className, "Thing");
  EXPECT_EQ(lookups[0].id, 77u);
  EXPECT_EQ(lookups[0].context, nullptr);  // no current repository

  EXPECT_EQ(outside->ReferenceObjFromId(5), 0u);
  EXPECT_EQ(lookups.size(), 1u) << "no library: no lookup";
  EXPECT_EQ(inside->ReferenceObjFromId(5), 1234u);
  ASSERT_EQ(lookups.size(), 2u);
  EXPECT_FALSE(lookups[1].classGiven);
  EXPECT_EQ(lookups[1].context, library);

  inside->Drop();
  outside->Drop();
  library->Drop();
}

TEST_F(ContentsWalkTest, ReferenceImageIsTheObjectItsImageOrTheOtherSidesObject) {
  CQNRepository::m_nLibraryClass = 7;
  auto* left = new TestContainer(7, "left");
  auto* right = new TestContainer(7, "right");
  auto* modelA = new TestContainer(9, "model a", left);
  auto* modelB = new TestContainer(9, "model b", right);
  auto* a = new TestObject(5, "a", modelA);
  auto* a2 = new TestObject(5, "a2", modelA);
  auto* b = new TestObject(5, "b", modelB, 0);
  auto* referenced = new TestObject(5, "r", modelA, 66);
  auto* found = new TestObject(5, "found", modelB, 66);

  EXPECT_EQ(referenced->GetReferenceImage(a, a2), referenced);
  // Across models with no image: b's library is asked for the id.
  answer = found->GetHandle();
  EXPECT_EQ(referenced->GetReferenceImage(a, b), found);
  ASSERT_FALSE(lookups.empty());
  EXPECT_EQ(lookups.back().id, 66u);
  EXPECT_EQ(lookups.back().context, right);
  answer = 0;
  EXPECT_EQ(referenced->GetReferenceImage(a, b), nullptr);
  referenced->SetImage(found);
  EXPECT_EQ(referenced->GetReferenceImage(a, b), found);

  for (CQNObject* o :
       {static_cast<CQNObject*>(found), static_cast<CQNObject*>(referenced),
        static_cast<CQNObject*>(b), static_cast<CQNObject*>(a2), static_cast<CQNObject*>(a),
        static_cast<CQNObject*>(modelB), static_cast<CQNObject*>(modelA),
        static_cast<CQNObject*>(right), static_cast<CQNObject*>(left)})
    o->Drop();
}

}  // namespace
}  // namespace repocore_test
