// The walks over an object's contents through a client layer's iterator,
// and the lookups by id that parents and references make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/repocore/iterator.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

// A client layer's iterator over a snapshot of objects that reports, when
// deleted, the order it was made with and the class its walk selected.
class RecordingIterator : public CQNIterator {
 public:
  RecordingIterator(CQNObject* container, unsigned short order, std::vector<CQNObject*> objects,
                    std::vector<int>* orders, std::vector<int>* selects)
      : CQNIterator(container, order, -1),
        objects_(std::move(objects)),
        orders_(orders),
        selects_(selects) {}
  // The entries are made on destruction, so they also prove that the walk deleted its iterator:
  // one that was left alive would leave no entry.
  ~RecordingIterator() override {
    orders_->push_back(GetOrder());
    selects_->push_back(GetSelect());
  }
  // The base keeps the selected class, and the position goes back to the start, so an iterator can
  // be walked again.
  void Initialize(int select) override {
    CQNIterator::Initialize(select);
    at_ = 0;
  }
  using CQNIterator::Get;
  // Null marks the end, and further calls go on answering null because the position no longer
  // moves.
  CQNObject* Get() override { return at_ < objects_.size() ? objects_[at_++] : nullptr; }

 private:
  std::vector<CQNObject*> objects_;
  std::size_t at_ = 0;
  std::vector<int>* orders_;
  std::vector<int>* selects_;
};

// A container whose iterator yields the members of its chain for class 5.
class WalkedContainer : public TestContainer {
 public:
  WalkedContainer(unsigned short classId, const char* name, std::vector<int>* orders,
                  std::vector<int>* selects, CQNObject* context = nullptr)
      : TestContainer(classId, name, context), orders_(orders), selects_(selects) {}
  // The members are copied into a list before the walk begins, so the walk may take objects off
  // the chain without losing its place. Objects added afterwards are not seen. The caller has to
  // delete the iterator.
  CQNIterator* GetIterator(unsigned short order, long) override {
    std::vector<CQNObject*> objects;
    for (CQNObject* o = Head(5); o != nullptr; o = o->GetNextInContext()) objects.push_back(o);
    ++made;
    return new RecordingIterator(this, order, std::move(objects), orders_, selects_);
  }
  int made = 0;

 private:
  std::vector<int>* orders_;
  std::vector<int>* selects_;
};

class ContentsWalkTest : public RepoCoreTest {
 protected:
  // The containers of a test share the two lists, so entries from several walks stand in the order
  // the walks ended. Class 9 is the number that some tests below set as the library class.
  WalkedContainer* Walked(const char* name, CQNObject* context = nullptr) {
    return new WalkedContainer(9, name, &orders, &selects, context);
  }

  std::vector<int> selects;
  std::vector<int> orders;
};

TEST_F(ContentsWalkTest, UnchainTakesTheContentsOffTheirChains) {
  auto* library = new TestContainer(7, "library");
  auto* model = Walked("model", library);
  auto* a = new TestObject(5, "a", model);
  auto* b = new TestObject(5, "b", model);
  b->Use();  // held elsewhere: survives leaving its chain
  // The handle is kept because the object will be gone: validity can be asked by handle, whereas
  // the pointer could no longer be used.
  DWORD aHandle = a->GetHandle();
  // Leaving the library's chain gives up the chain's hold on the model, so the test takes one of
  // its own to look at it afterwards.
  model->Use();
  model->Unchain();
  EXPECT_EQ(library->Head(9), nullptr);
  EXPECT_EQ(model->GetContext(), nullptr);
  EXPECT_EQ(model->Head(5), nullptr);
  // Only the chain held this object, so leaving the chain destroyed it. The other one had two
  // holds and is left with one.
  EXPECT_FALSE(CQNObject::IsValidObject(aHandle));
  EXPECT_EQ(b->GetContext(), nullptr);
  EXPECT_EQ(b->GetUseCount(), 1u);
  EXPECT_EQ(model->made, 1);
  EXPECT_EQ(orders, std::vector<int>{0x10});
  EXPECT_EQ(selects, std::vector<int>{0});
  EXPECT_EQ(model->GetUseCount(), 1u);
  b->Drop();
  model->Drop();
  library->Drop();
}

TEST_F(ContentsWalkTest, DropContentsCollectsTheIds) {
  auto* model = Walked("model");
  new TestObject(5, "a", model, 11);
  new TestObject(5, "b", model, 12);
  std::map<DWORD, void*> ids;
  // The contents are let go by the walk, so the test does not drop them itself. Each id becomes a
  // key with a null value.
  model->DropContents(&ids);
  EXPECT_EQ(model->Head(5), nullptr);
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids.count(11), 1u);
  EXPECT_EQ(ids.count(12), 1u);
  EXPECT_EQ(ids[11], nullptr);
  EXPECT_EQ(orders, std::vector<int>{0x10});
  // Null is accepted for the map when the ids are not wanted.
  model->DropContents(nullptr);  // nothing left; the walk still ends cleanly
  EXPECT_EQ(model->Drop(), 0u);
}

TEST_F(ContentsWalkTest, MakeParentTakesTheNameAndGivesParentIdsAsIds) {
  auto* parent = new TestObject(9, "the parent");
  auto* model = Walked("model");
  auto* a = new TestObject(5, "a", model, 11);
  auto* b = new TestObject(5, "b", model, 12);
  a->SetParentId(40);
  model->MakeParent(parent);
  EXPECT_STREQ(model->GetName(), "the parent");
  // The parent id 40 replaces the id 11. The second object has no parent id and so keeps its 12.
  EXPECT_EQ(a->GetId(), 40u);
  EXPECT_EQ(b->GetId(), 12u);
  EXPECT_EQ(orders, std::vector<int>{0});
  // A null parent is accepted and leaves the name as it was.
  model->MakeParent(nullptr);
  EXPECT_STREQ(model->GetName(), "the parent");
  a->Drop();
  b->Drop();
  model->Drop();
  parent->Drop();
}

TEST_F(ContentsWalkTest, ParentAndReferencesAreLookedUpById) {
  // The parent is looked up in the current repository's chain of the
  // object's class, references in the object's library by its walk.
  RepositoryPtr repo = MakeRepository();
  repo->UseClassTable(MakeClassTable({{3, "User", 1, 0, 0, 0}, {9, "Library", 1, 1, 1, 1}}));
  CQNRepository::m_nUserClass = 3;
  CQNRepository::m_nLibraryClass = 9;
  // This object sits in the repository's own chain, where the parent lookup searches; the child
  // has no context at all.
  auto* ann = new TestObject(3, "Ann", repo.get(), 77, "User");
  auto* child = new TestObject(3, "child", nullptr, 78, "User");
  auto* library = Walked("library");
  auto* inside = new TestObject(5, "inside", library, 4);
  auto* target = new TestObject(5, "target", library, 5);
  auto* outside = new TestObject(5, "outside");

  EXPECT_EQ(child->GetParent(), 0u) << "no parent id";
  child->SetParentId(77);
  // A parent id without a current repository is an internal error that raises a box, unlike the
  // plain 0 for an object that has no parent id.
  ExpectBoxes(1);
  EXPECT_EQ(child->GetParent(), 0u) << "no current repository";
  EXPECT_EQ(LastBoxText(), "Internal Error. Missing class name or context in ObjectFromId ");
  CQNObject::SetCurrentRepository(repo.get());
  // The lookups answer handles, not pointers, with 0 for nothing found.
  EXPECT_EQ(child->GetParent(), ann->GetHandle());
  child->SetParentId(79);
  // An id that no object in the chain has gives 0, and no further box is announced for it.
  EXPECT_EQ(child->GetParent(), 0u);

  EXPECT_EQ(outside->ReferenceObjFromId(5), 0u) << "no library";
  EXPECT_TRUE(orders.empty()) << "no library: no walk";
  EXPECT_EQ(inside->ReferenceObjFromId(5), target->GetHandle());
  EXPECT_EQ(inside->ReferenceObjFromId(6), 0u);
  // Two entries for the two lookups with a library, the one for 5 that succeeds and the one for 6
  // that finds nothing. Both iterators were deleted.
  EXPECT_EQ(orders, (std::vector<int>{0x20, 0x20}));
  EXPECT_EQ(selects, (std::vector<int>{0, 0})) << "any class";

  // Contents are dropped before their library. The casts give the list a single element type.
  for (CQNObject* o : {static_cast<CQNObject*>(outside), static_cast<CQNObject*>(target),
                       static_cast<CQNObject*>(inside), static_cast<CQNObject*>(library),
                       static_cast<CQNObject*>(child), static_cast<CQNObject*>(ann)})
    o->Drop();
  // The current repository is cleared before repo is destroyed at the end of the scope, so the
  // static pointer does not outlive it.
  CQNObject::SetCurrentRepository(nullptr);
}

TEST_F(ContentsWalkTest, ReferenceImageIsTheObjectItsImageOrTheOtherSidesObject) {
  // Makes the two class 9 containers count as libraries, so an object inside a model finds its
  // library two levels up.
  CQNRepository::m_nLibraryClass = 9;
  auto* left = Walked("left");
  auto* right = Walked("right");
  auto* modelA = new TestContainer(8, "model a", left);
  auto* modelB = new TestContainer(8, "model b", right);
  auto* a = new TestObject(5, "a", modelA);
  auto* a2 = new TestObject(5, "a2", modelA);
  auto* b = new TestObject(5, "b", modelB, 0);
  auto* referenced = new TestObject(5, "r", modelA, 66);
  auto* other = new TestObject(5, "other", right, 65);

  // Both sides lie in the same model, so the reference stands for itself and no walk is made.
  EXPECT_EQ(referenced->GetReferenceImage(a, a2), referenced);
  // Across models with no image: b's library is walked for the id.
  EXPECT_EQ(referenced->GetReferenceImage(a, b), nullptr);
  // The library on the right holds only id 65, not the 66 sought, so the walk ends with null. The
  // referenced object's own library is not walked.
  EXPECT_EQ(right->made, 1);
  EXPECT_EQ(left->made, 0);
  auto* found = new TestObject(5, "found", right, 66);
  EXPECT_EQ(referenced->GetReferenceImage(a, b), found);
  referenced->SetImage(other);
  EXPECT_EQ(referenced->GetReferenceImage(a, b), other) << "the image before the lookup";
  // Still 2 after three calls across the models: the image answered the last one without a walk,
  // though an object with id 66 was there to be found.
  EXPECT_EQ(right->made, 2);

  for (CQNObject* o : {static_cast<CQNObject*>(found), static_cast<CQNObject*>(other),
                       static_cast<CQNObject*>(referenced), static_cast<CQNObject*>(b),
                       static_cast<CQNObject*>(a2), static_cast<CQNObject*>(a),
                       static_cast<CQNObject*>(modelB), static_cast<CQNObject*>(modelA),
                       static_cast<CQNObject*>(right), static_cast<CQNObject*>(left)})
    o->Drop();
}

}  // namespace
}  // namespace repocore_test
