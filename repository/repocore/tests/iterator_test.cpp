// The iterator family: the repository's walks over its libraries, users and
// permission profiles, the list iterator's three orders, marks, depth
// limits, skipped objects, and the factory that makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/library.h"
#include "repository/repocore/object_list.h"
#include "repository/repocore/subject_area.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

// Builds small chains of test objects in memory, walks them with the iterators a class factory
// makes, and compares the names that come out with lists written in the tests. The fixture
// publishes its repository and factory through CQNObject's process-wide pointers and gives the
// class numbers below to CQNRepository's statics, so a walk can tell libraries, users and profiles
// apart. Helpers record what they make in owned_, and TearDown drops that before the repository
// goes. Where the content of libraries has to be walked, a model factory replaces the base library
// iterator, which yields nothing.
constexpr SHORT kLibrary = 2;
constexpr SHORT kUser = 3;
constexpr SHORT kProfile = 4;
constexpr SHORT kEntity = 9;

// A client layer's library iterator: it walks the library's chain.
class ModelLibraryIterator : public CQNLibraryIterator {
 public:
  // While the base constructor runs, a virtual call reaches the base's own Initialize, not the
  // override. The body therefore calls it again, with the selection the base kept in m_nSelect;
  // without this the cursor would not stand on the library's chain.
  ModelLibraryIterator(CQNLibrary* library, unsigned short order, long depth)
      : CQNLibraryIterator(library, order, depth) {
    Initialize(m_nSelect);
  }
  // The base goes first, so that the empty flag and the cursor set below are what remains after
  // it.
  void Initialize(int select) override {
    CQNLibraryIterator::Initialize(select);
    m_nState &= static_cast<WORD>(~kIterEmpty);
    // The anchor is the address of the chain's head pointer. Both the library and the anchor may
    // be null, and the cursor is then null too.
    CQNObject** head = m_pObject != nullptr ? m_pObject->GetContextChainAnchor(0) : nullptr;
    m_pCursor = head != nullptr ? *head : nullptr;
  }
  // This answer is what makes the repository's walk report entities: its own Yields(kEntity) is 0
  // with the base library iterator and 1 with this one.
  int Yields(unsigned short classId) override { return classId == kEntity ? 1 : 0; }
};

// Replaces the library iterator alone; the other kinds still come from the base factory.
class ModelFactory : public CQNClassFactory {
 public:
  CQNLibraryIterator* CreateLibraryIterator(CQNLibrary* library, WORD order, LONG depth) override {
    return new ModelLibraryIterator(library, order, depth);
  }
};

// Runs one walk up to its first null. The loop has to stop there, because a further GetNext starts
// the same walk over instead of answering null again. A select of 0 means every class, -1 the
// marked objects.
std::vector<std::string> Names(CQNIterator* it, int select) {
  std::vector<std::string> out;
  for (CQNObject* o = it->GetFirst(select); o != nullptr; o = it->GetNext())
    out.emplace_back(o->GetName());
  return out;
}

using Strings = std::vector<std::string>;

class IteratorTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repo_ = MakeRepository();
    // Entities are given kLibrary in the column where the other three have 1: they lie in
    // libraries, not directly in the repository.
    repo_->UseClassTable(MakeClassTable({{kLibrary, "Library", 1, 1, 1, 1},
                                         {kUser, "User", 1, 0, 0, 0},
                                         {kProfile, "Permission Profile", 1, 0, 0, 0},
                                         {kEntity, "Entity", kLibrary, 0, 0, 0}}));
    CQNRepository::m_nLibraryClass = kLibrary;
    CQNRepository::m_nUserClass = kUser;
    CQNRepository::m_nPermProfileClass = kProfile;
    CQNObject::SetCurrentRepository(repo_.get());
    CQNObject::SetCurrentClassFactory(&factory_);
  }
  void TearDown() override {
    // Newest first, so members go before the list or library they were made in, and everything
    // goes before the repository that is their context.
    for (auto o = owned_.rbegin(); o != owned_.rend(); ++o) (*o)->Drop();
    // The current pointer does not own the repository; it is cleared first so that it cannot point
    // at a destroyed object.
    CQNObject::SetCurrentRepository(nullptr);
    repo_.reset();
    // The class numbers set in SetUp belong to the process and would outlive repo_.
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  template <typename T>
  T* Own(T* o) {
    // TearDown gives back one use of whatever is recorded here. A test that takes such an object
    // off its chain itself must add a use first, or the object is dropped once too often.
    owned_.push_back(o);
    return o;
  }
  // Chains take the newest object first: made in reverse, they read in the
  // order given.
  void Users(const Strings& names) {
    for (auto n = names.rbegin(); n != names.rend(); ++n)
      Own(new TestObject(kUser, n->c_str(), repo_.get()));
  }
  void Profiles(const Strings& names) {
    for (auto n = names.rbegin(); n != names.rend(); ++n)
      Own(new TestObject(kProfile, n->c_str(), repo_.get()));
  }
  // One library per call, so the last one made is read first: L1 and then L2 walk as L2, L1.
  CQNLibrary* Library(const char* name) { return Own(new CQNLibrary(name, repo_.get(), 0)); }
  CQNList* List(const Strings& names) {
    // The list is recorded before its members, which puts it after them in TearDown's reverse
    // pass.
    CQNList* list = Own(new CQNList("User", "Users", nullptr));
    for (auto n = names.rbegin(); n != names.rend(); ++n)
      Own(new TestObject(kUser, n->c_str(), list, 0, "User"));
    return list;
  }
  // A depth of -1 sets no limit. The caller deletes the iterator, which holds a use of the
  // repository until then.
  CQNIterator* RepositoryWalk(WORD order, long depth = -1) {
    return repo_->GetIterator(order, depth);
  }

  CQNClassFactory factory_;
  RepositoryPtr repo_;
  std::vector<CQNObject*> owned_;
};

TEST_F(IteratorTest, TheFactoryMakesEachKindAndTheContainersHandThemOn) {
  // Read before the area and the list are made, so those two still count in the comparison at the
  // end.
  const DWORD before = CQNObject::m_nObjectMemory;
  CQNIterator* plain = factory_.CreateIterator(repo_.get(), 0, -1);
  CQNIterator* library = factory_.CreateLibraryIterator(nullptr, 0, -1);
  CQNSubjectArea* area = Own(new CQNSubjectArea("area", nullptr, 5));
  CQNIterator* subject = factory_.CreateSubjectAreaIterator(area, 0, -1);
  CQNList* list = List({});
  CQNIterator* listWalk = list->GetIterator(0, -1);
  CQNIterator* repoWalk = RepositoryWalk(0);
  EXPECT_EQ(plain->GetClass(), kIteratorClass);
  EXPECT_STREQ(repoWalk->GetClassName(), "Repository Iterator");
  EXPECT_STREQ(library->GetClassName(), "Library Iterator");
  EXPECT_STREQ(subject->GetClassName(), "Subject Area Iterator");
  EXPECT_STREQ(listWalk->GetClassName(), "List Iterator");
  // The class name is only a text; the casts prove which C++ type the factory really made.
  EXPECT_NE(dynamic_cast<CQNRepositoryIterator*>(repoWalk), nullptr);
  EXPECT_NE(dynamic_cast<CQNListIterator*>(listWalk), nullptr);
  // An iterator has no counterpart on the server, so creating and deleting one there are both
  // refused with 5.
  EXPECT_EQ(plain->ServerCreate(), 5);
  EXPECT_EQ(plain->ServerDelete(), 5);
  EXPECT_EQ(plain->IsServerObject(), 0);
  EXPECT_EQ(area->GetIterator(0, -1), nullptr) << "subject areas are not walked this way";
  EXPECT_GT(CQNObject::m_nObjectMemory, before);
  // A bound iterator holds a use of its container and gives it back.
  const unsigned uses = repo_->GetUseCount();
  // repoWalk is still alive and its use is already in the count, so the test compares differences
  // rather than fixed numbers.
  CQNIterator* again = RepositoryWalk(0);
  EXPECT_EQ(repo_->GetUseCount(), uses + 1);
  delete again;
  EXPECT_EQ(repo_->GetUseCount(), uses);
  for (CQNIterator* it : {plain, library, subject, listWalk, repoWalk}) delete it;
  // The five iterators have given their memory back in full; what is left over the first reading
  // is the area and the list, which TearDown drops.
  EXPECT_EQ(CQNObject::m_nObjectMemory, before + sizeof(CQNSubjectArea) + sizeof(CQNList));
  // Without a factory no container makes an iterator.
  CQNObject::SetCurrentClassFactory(nullptr);
  EXPECT_EQ(repo_->GetIterator(0, -1), nullptr);
  EXPECT_EQ(list->GetIterator(0, -1), nullptr);
}

TEST_F(IteratorTest, TheRepositoryYieldsItsChainsByClassAndEverythingInPhases) {
  Library("L1");
  Library("L2");
  Users({"Ann", "Bob"});
  Profiles({"P1"});
  CQNIterator* it = RepositoryWalk(0);
  // Each class is asked of the same iterator in turn: GetFirst with a new selection begins a new
  // walk.
  EXPECT_EQ(Names(it, kUser), (Strings{"Ann", "Bob"}));
  EXPECT_EQ(Names(it, kProfile), (Strings{"P1"}));
  EXPECT_EQ(Names(it, kLibrary), (Strings{"L2", "L1"}));
  EXPECT_EQ(Names(it, kEntity), Strings{}) << "the base library iterator yields nothing";
  // Every class: libraries, users, profiles; after the ending null the walk
  // starts over with the libraries.
  EXPECT_EQ(Names(it, 0), (Strings{"L2", "L1", "Ann", "Bob", "P1"}));
  // The walk before this ended with null, so GetNext goes back to the first library.
  EXPECT_STREQ(it->GetNext()->GetName(), "L2");
  // Two libraries, two users and one profile. Counting works although the walk has just been
  // restarted and stands on L2.
  EXPECT_EQ(it->GetCount(0), 5u);
  EXPECT_EQ(it->GetCount(kUser), 2u);
  EXPECT_EQ(it->Yields(static_cast<unsigned short>(kLibrary)), 1);
  EXPECT_EQ(it->Yields(static_cast<unsigned short>(kEntity)), 0);
  delete it;
  // With the libraries left out.
  for (WORD order : {WORD{0x0020}, WORD{0x0040}}) {
    // Users are still found when asked for by class, but selection 0 gives nothing, users
    // included: leaving out the libraries does not simply skip the first phase.
    CQNIterator* without = RepositoryWalk(order);
    EXPECT_EQ(Names(without, kLibrary), Strings{});
    EXPECT_EQ(Names(without, kUser), (Strings{"Ann", "Bob"}));
    EXPECT_EQ(Names(without, 0), Strings{}) << "nothing at all over every class";
    EXPECT_EQ(without->Yields(static_cast<unsigned short>(kLibrary)), 0);
    delete without;
  }
}

TEST_F(IteratorTest, TheContainerComesFirstWithOrder0x80AndAPlainIteratorYieldsOnlyIt) {
  Users({"Ann", "Bob"});
  CQNIterator* it = RepositoryWalk(0x0080);
  // The repository comes out although the selection is users and it is not one.
  EXPECT_EQ(it->GetFirst(kUser), repo_.get());
  EXPECT_EQ(it->GetCurrent(), nullptr) << "the container does not become current";
  EXPECT_STREQ(it->GetNext()->GetName(), "Ann");
  delete it;
  auto* box = Own(new TestContainer(7, "box"));
  Own(new TestObject(5, "inside", box));
  // The box holds a member, yet a plain iterator does not go into it: with 0x0080 it gives the box
  // and then null, without it nothing.
  CQNIterator* plain = factory_.CreateIterator(box, 0x0080, -1);
  EXPECT_EQ(plain->GetFirst(0), box);
  EXPECT_EQ(plain->GetNext(), nullptr);
  delete plain;
  plain = factory_.CreateIterator(box, 0, -1);
  EXPECT_EQ(plain->GetFirst(0), nullptr);
  EXPECT_EQ(plain->GetCount(0), 0u);
  // Taking the container away leaves the iterator inactive but usable: GetFirst answers null.
  plain->IterateOver(nullptr, nullptr);
  EXPECT_FALSE(plain->IsActive());
  EXPECT_EQ(plain->GetFirst(0), nullptr);
  delete plain;
}

TEST_F(IteratorTest, DepthLimitsSkippedObjectsAndMarks) {
  Users({"Ann", "Bob", "Cy"});
  // Depth 0 covers the repository alone and depth 1 what hangs directly below it.
  CQNIterator* shallow = RepositoryWalk(0, 0);
  EXPECT_EQ(Names(shallow, kUser), Strings{}) << "users lie one below the repository";
  delete shallow;
  CQNIterator* one = RepositoryWalk(0, 1);
  EXPECT_EQ(Names(one, kUser), (Strings{"Ann", "Bob", "Cy"}));
  // The setter answers the limit that was in force before, here the 1 given when the iterator was
  // made.
  EXPECT_EQ(one->SetDepthLimit(3), 1);
  EXPECT_EQ(one->GetDepthLimit(), 3);
  delete one;

  CQNObject** users = repo_->GetContextChainAnchor(kUser);
  // Users() makes its names in reverse, so the chain's head is Ann and the next one Bob.
  CQNObject* bob = (*users)->GetNextInContext();
  bob->Skip();
  CQNIterator* it = RepositoryWalk(0);
  EXPECT_EQ(Names(it, kUser), (Strings{"Ann", "Cy"}));
  EXPECT_EQ(Names(it, 0), (Strings{"Ann", "Cy"}));
  // Changing the order works on an iterator already made; the next GetFirst sees the skipped user.
  it->SetOrder(kIterSkipped);
  EXPECT_EQ(Names(it, kUser), (Strings{"Ann", "Bob", "Cy"}));
  EXPECT_EQ(Names(it, 0), (Strings{"Ann", "Bob", "Cy"}));

  // Marks: Cy then Ann, read back in marking order, again after the end.
  it->GetFirst(kUser);
  // Now on Bob: kIterSkipped is still set, so Cy takes two steps from Ann, not one.
  it->GetNext();
  CQNObject* cy = it->GetNext();
  // Mark takes no argument; it marks the object the walk stands on.
  it->Mark();
  CQNObject* ann = it->GetFirst(kUser);
  it->Mark();
  // Selection -1 reads the marks. Cy was marked first and comes first, although Ann precedes her
  // on the chain.
  EXPECT_EQ(it->GetFirst(-1), cy);
  EXPECT_EQ(it->GetNext(), ann);
  EXPECT_EQ(it->GetCurrent(), ann);
  EXPECT_EQ(it->GetNext(), nullptr);
  EXPECT_EQ(it->GetNext(), cy) << "the marks start over";
  EXPECT_EQ(it->GetCount(-1), 2u);
  EXPECT_EQ(Names(it, kUser).size(), 3u) << "marks leave the ordinary walk alone";
  delete it;
}

TEST_F(IteratorTest, AClassTheLibrariesHoldIsWalkedThroughTheInnerIterator) {
  ModelFactory models;
  // Must be current before the walk is made, since the repository's iterator gets its inner
  // library iterator from the current factory.
  CQNObject::SetCurrentClassFactory(&models);
  CQNLibrary* l1 = Library("L1");
  CQNLibrary* l2 = Library("L2");
  Own(new TestObject(kEntity, "e1", l1));
  Own(new TestObject(kEntity, "e2", l2));
  Own(new TestObject(kEntity, "e3", l2));
  Users({"Ann"});
  CQNIterator* it = RepositoryWalk(0);
  EXPECT_EQ(it->Yields(static_cast<unsigned short>(kEntity)), 1);
  // Newest first on both levels: L2 before L1, and within L2 e3 before e2.
  EXPECT_EQ(Names(it, kEntity), (Strings{"e3", "e2", "e1"}));
  // Every class: each library before what it holds.
  EXPECT_EQ(Names(it, 0), (Strings{"L2", "e3", "e2", "L1", "e1", "Ann"}));
  delete it;
  // A depth limit reaches through the inner iterator: the entities lie two
  // below the repository.
  CQNIterator* shallow = RepositoryWalk(0, 1);
  EXPECT_EQ(Names(shallow, kEntity), Strings{});
  // With limit 1 the libraries and Ann, one below the repository, stay; the entities one step
  // further down fall away.
  EXPECT_EQ(Names(shallow, 0), (Strings{"L2", "L1", "Ann"}));
  delete shallow;
  EXPECT_EQ(l1->GetUseCount(), 2u) << "the inner iterator gave its uses back";
  // models lives on this test's stack, so the pointer goes back to the fixture's factory before it
  // is destroyed.
  CQNObject::SetCurrentClassFactory(&factory_);
}

TEST_F(IteratorTest, AListIsWalkedInListNameAndClassNameOrder) {
  CQNList* list = List({"b", "A", "a", "c"});
  struct Case {
    WORD order;
    Strings expected;
  };
  // Names compare without case in order 1: A and a are equal and keep their list order, both
  // before b. The other orders tried here are no error; they give an empty walk and a count of 0.
  for (const Case& c : std::vector<Case>{{0, {"b", "A", "a", "c"}},
                                         {1, {"A", "a", "b", "c"}},
                                         {0x0010 | 1, {}},
                                         {0x0010, {}},
                                         {3, {}},
                                         {7, {}}}) {
    CQNIterator* it = list->GetIterator(c.order, -1);
    EXPECT_EQ(Names(it, 0), c.expected) << "order " << c.order;
    EXPECT_EQ(it->GetCount(0), c.expected.size());
    delete it;
  }
  // By class name (case counts): Zeta < alpha < beta, equal ones in index order.
  CQNList* mixed = Own(new CQNList("User", nullptr));
  // Made as 4, 3, 2, 1, so the chain reads 1, 2, 3, 4 with the class names alpha, Zeta, alpha,
  // beta. Sorted by class name, that becomes 2, 1, 3, 4. The class number is the same for all
  // four; the text alone decides.
  Own(new TestObject(kUser, "4", mixed, 0, "beta"));
  Own(new TestObject(kUser, "3", mixed, 0, "alpha"));
  Own(new TestObject(kUser, "2", mixed, 0, "Zeta"));
  Own(new TestObject(kUser, "1", mixed, 0, "alpha"));
  CQNIterator* byClass = mixed->GetIterator(2, -1);
  EXPECT_EQ(Names(byClass, 0), (Strings{"2", "1", "3", "4"}));
  delete byClass;
  // A class given selects within the list.
  Own(new TestObject(kEntity, "e", list, 0, "Entity"));
  CQNIterator* it = list->GetIterator(0, -1);
  // The entity was added last and heads the chain, yet the walk over users is unchanged by it.
  EXPECT_EQ(Names(it, kEntity), (Strings{"e"}));
  EXPECT_EQ(Names(it, kUser), (Strings{"b", "A", "a", "c"}));
  delete it;
}

TEST_F(IteratorTest, AListAnswersItsSizeAndPositionsAsItsChainChanges) {
  CQNList* list = List({"a", "b", "c"});
  EXPECT_EQ(list->GetSize(), 3);
  EXPECT_STREQ(list->GetAt(2)->GetName(), "c");
  EXPECT_STREQ(list->GetAt(1)->GetName(), "b");
  EXPECT_EQ(list->GetAt(3), nullptr);
  EXPECT_EQ(list->GetAt(-1), nullptr);
  CQNObject* b = list->GetAt(1);
  b->Use();  // the fixture's use, given back at the end
  b->DropFromContextChain();
  // Positions close up at once: index 1 was b and is c now.
  EXPECT_EQ(list->GetSize(), 2);
  EXPECT_STREQ(list->GetAt(1)->GetName(), "c");
  // Not recorded with Own: the DropFromContextChain below is its last release, and TearDown would
  // drop it again. As the newest member it takes position 0.
  auto* d = new TestObject(kUser, "d", list, 0, "User");
  EXPECT_EQ(list->GetSize(), 3);
  EXPECT_EQ(list->GetAt(0), d);
  EXPECT_STREQ(list->GetAt(2)->GetName(), "c");
  d->DropFromContextChain();
  EXPECT_EQ(Own(new CQNList("User", nullptr))->GetSize(), 0);
}

TEST_F(IteratorTest, ALongListIsWalkedWholeInListOrder) {
  constexpr int kMembers = 40000;
  CQNList* list = Own(new CQNList("User", nullptr));
  std::vector<CQNObject*> members(kMembers);
  // Made from the last to the first, so that members[i] stands at position i of the chain.
  for (int i = kMembers - 1; i >= 0; --i)
    members[static_cast<std::size_t>(i)] =
        new TestObject(kUser, std::to_string(i).c_str(), list, static_cast<DWORD>(i), "User");
  CQNIterator* it = list->GetIterator(0, -1);
  int n = 0;
  bool inOrder = true;
  for (CQNObject* o = it->GetFirst(0); o != nullptr; o = it->GetNext(), ++n)
    inOrder = inOrder && o == members[static_cast<std::size_t>(n)];
  EXPECT_EQ(n, kMembers);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(it->GetCount(0), static_cast<unsigned long>(kMembers));
  delete it;
  // These members are not in owned_; they leave the chain here, before TearDown drops their list.
  for (CQNObject* o : members) o->DropFromContextChain();
}

}  // namespace
}  // namespace repocore_test
