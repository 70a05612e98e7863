// Objects in memory found by class and id, master id or name: through the
// repository's chains and through the walks of the repository and of a
// library (with a client layer's library iterator).
#include <gtest/gtest.h>

#include <vector>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/library.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

// A client layer's library iterator: it walks the library's chain.
class ChainLibraryIterator : public CQNLibraryIterator {
 public:
  // The base constructor cannot reach an override in a derived class, so this body calls
  // Initialize itself, once the base part exists, to place the cursor on the chain.
  ChainLibraryIterator(CQNLibrary* library, unsigned short order, long depth)
      : CQNLibraryIterator(library, order, depth) {
    Initialize(m_nSelect);
  }
  void Initialize(int select) override {
    CQNLibraryIterator::Initialize(select);
    // The base call comes first because this line and the next two adjust the state it leaves.
    // Only the kIterEmpty bit is cleared; the other state bits stay as they were.
    m_nState &= static_cast<WORD>(~kIterEmpty);
    // The anchor is the address of the chain's head pointer, hence the second dereference. With no
    // object, or no anchor 0, the cursor becomes null and there is nothing to walk.
    CQNObject** head = m_pObject != nullptr ? m_pObject->GetContextChainAnchor(0) : nullptr;
    m_pCursor = head != nullptr ? *head : nullptr;
  }
  // Accepts every class number, so the iterator itself filters nothing out and the lookups have to
  // do the matching.
  int Yields(unsigned short) override { return 1; }
};

// A client layer's factory with that library iterator; it records the
// orders the libraries' walks are made with.
class LookupFactory : public CQNClassFactory {
 public:
  // A call with a null library still gets an iterator but leaves no entry in orders, so back() is
  // the order of the latest walk over a real library.
  CQNLibraryIterator* CreateLibraryIterator(CQNLibrary* library, WORD order, LONG depth) override {
    if (library != nullptr) orders.push_back(order);
    return new ChainLibraryIterator(library, order, depth);
  }
  std::vector<int> orders;
};

// Each test gets a fresh repository that is also the current one, plus a factory whose iterators
// can walk libraries. Tests hand their objects to Own or Make and do not drop them themselves.
class ObjectLookupTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repo_ = MakeRepository();
    repo_->UseClassTable(MakeClassTable(
        {{2, "Library", 1, 1, 1, 1}, {3, "User", 1, 0, 0, 0}, {9, "Entity", 2, 0, 0, 0}}));
    // These statics have to agree with the ids in the class table above; TearDown puts them back
    // through ResetStatics so that they do not leak into other tests.
    CQNRepository::m_nLibraryClass = 2;
    CQNRepository::m_nUserClass = 3;
    CQNObject::SetCurrentRepository(repo_.get());
    CQNObject::SetCurrentClassFactory(&factory_);
  }
  void TearDown() override {
    // Newest first, so what a library holds is dropped before the library, and everything is
    // dropped while the repository still exists.
    for (auto o = owned_.rbegin(); o != owned_.rend(); ++o) (*o)->Drop();
    // Cleared before the reset, so the current repository never points at a destroyed one.
    CQNObject::SetCurrentRepository(nullptr);
    repo_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  // Returns the same pointer with its own type, so creation and registration for TearDown fit in
  // one expression.
  template <typename T>
  T* Own(T* o) {
    owned_.push_back(o);
    return o;
  }
  TestObject* Make(unsigned short classId, const char* name, CQNObject* context, DWORD id) {
    return Own(new TestObject(classId, name, context, id));
  }

  LookupFactory factory_;
  RepositoryPtr repo_;
  std::vector<CQNObject*> owned_;
};

TEST_F(ObjectLookupTest, TheRepositorysUserChainIsSearchedByClassName) {
  TestObject* ann = Make(3, "Ann", repo_.get(), 11);
  TestObject* bob = Make(3, "Bob", repo_.get(), 12);
  EXPECT_EQ(CQNObject::ObjectFromId("User", 12, nullptr), bob->GetHandle());
  EXPECT_EQ(CQNObject::ObjectFromId("User", 11, nullptr), ann->GetHandle());
  EXPECT_EQ(CQNObject::ObjectFromId("User", 13, nullptr), 0u);
  // The repository keeps no chain of entities.
  Make(9, "E", repo_.get(), 14);
  EXPECT_EQ(CQNObject::ObjectFromId("Entity", 14, nullptr), 0u);
  EXPECT_EQ(CQNObject::ObjectFromName("User", "Bob", nullptr), bob->GetHandle());
  // Names are compared with case: "bob" does not match "Bob".
  EXPECT_EQ(CQNObject::ObjectFromName("User", "bob", nullptr), 0u);
  // An id of 0 counts as no id, so the name decides. In the next line id 12 is given and wins over
  // the name "Ann", which belongs to id 11.
  EXPECT_EQ(CQNObject::ObjectFromIdOrName("User", 0, "Ann", nullptr), ann->GetHandle());
  EXPECT_EQ(CQNObject::ObjectFromIdOrName("User", 12, "Ann", nullptr), bob->GetHandle());
  // The master id is separate from the object's own id: Bob keeps id 12 and is now also found by
  // 500.
  bob->SetMasterId(500);
  EXPECT_EQ(CQNObject::FindMasterObject(3, 500, nullptr), bob->GetHandle());
  EXPECT_EQ(CQNObject::FindObject(3, 11, nullptr), ann->GetHandle());
  // The typed zero picks the overload whose context is a DWORD instead of an object pointer.
  EXPECT_EQ(CQNObject::FindObject(static_cast<unsigned short>(3), 11, DWORD{0}), ann->GetHandle());
}

TEST_F(ObjectLookupTest, AWalkFindsAnyClassAndGivesEveryMatchInOrder) {
  CQNLibrary* library = Own(new CQNLibrary("Lib", nullptr, 1));
  EXPECT_EQ(library->GetContext(), repo_.get()) << "the current repository is the parent";
  // The chain takes the newest first: a, b, c in walk order.
  TestObject* c = Make(9, "Same", library, 23);
  TestObject* b = Make(3, "Other", library, 22);
  TestObject* a = Make(9, "Same", library, 21);
  // Taken after the three objects are made, so the comparison at the end measures the lookups
  // alone.
  const unsigned uses = library->GetUseCount();
  EXPECT_EQ(CQNObject::ObjectFromId(nullptr, 22, library), b->GetHandle());
  EXPECT_EQ(factory_.orders.back(), 0x20);
  c->SetMasterId(77);
  // Class 0 stands for any class, as a null class name does in the calls by name.
  EXPECT_EQ(CQNObject::FindMasterObject(0, 77, library), c->GetHandle());
  EXPECT_EQ(CQNObject::FindObject(0, 23, library), c->GetHandle());
  EXPECT_EQ(CQNObject::ObjectsFromName(nullptr, "Same", library),
            (std::vector<DWORD>{a->GetHandle(), c->GetHandle()}));
  EXPECT_EQ(factory_.orders.back(), 0);
  EXPECT_EQ(CQNObject::ObjectFromName(nullptr, "Same", library), a->GetHandle());
  EXPECT_EQ(CQNObject::ObjectsFromClassId(3, library), (std::vector<DWORD>{b->GetHandle()}));
  EXPECT_EQ(CQNObject::ObjectsFromClassName("Entity", library),
            (std::vector<DWORD>{a->GetHandle(), c->GetHandle()}));
  // All three objects match, whatever their class; the library that is walked does not count
  // itself.
  EXPECT_EQ(CQNObject::ObjectsFromClassId(0, library).size(), 3u);
  // A null name matches nothing, unlike a null class name, which matches every class.
  EXPECT_TRUE(CQNObject::ObjectsFromName(nullptr, nullptr, library).empty());
  EXPECT_EQ(library->GetUseCount(), uses) << "every walk gave its use back";
}

TEST_F(ObjectLookupTest, TheRepositorysWalkReachesIntoItsLibraries) {
  // Without a context the repository is walked: its libraries (each before
  // what it holds), then its users.
  CQNLibrary* library = Own(new CQNLibrary("Same", repo_.get(), 1));
  TestObject* entity = Make(9, "Same", library, 31);
  TestObject* user = Make(3, "Same", repo_.get(), 32);
  // All three share one name, so only the walk decides the order. The library's own entry precedes
  // the entity inside it.
  EXPECT_EQ(CQNObject::ObjectsFromName(nullptr, "Same", nullptr),
            (std::vector<DWORD>{library->GetHandle(), entity->GetHandle(), user->GetHandle()}));
  EXPECT_EQ(CQNObject::ObjectsFromClassName("Entity", nullptr),
            (std::vector<DWORD>{entity->GetHandle()}));
  EXPECT_EQ(CQNObject::ObjectsFromClassId(3, nullptr), (std::vector<DWORD>{user->GetHandle()}));
  EXPECT_EQ(CQNObject::ObjectFromName(nullptr, "Same", nullptr), library->GetHandle());
  // The id lookups walk with the libraries left out, so over the repository
  // only its own chains answer.
  EXPECT_EQ(CQNObject::ObjectFromId(nullptr, 31, nullptr), 0u);
  EXPECT_EQ(CQNObject::ObjectFromId("User", 32, nullptr), user->GetHandle());
  // Id 31, missed from the repository above, is found once its library is the context, because the
  // walk then starts inside it.
  EXPECT_EQ(CQNObject::ObjectFromId(nullptr, 31, library), entity->GetHandle());
}

TEST_F(ObjectLookupTest, WithoutRepositoryAndContextNothingIsFound) {
  CQNObject::SetCurrentRepository(nullptr);
  // The one box is for the ObjectFromId call, whose text is checked below.
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ObjectFromId("User", 1, nullptr), 0u);
  EXPECT_NE(LastBoxText().find("Missing class name or context in ObjectFromId"), std::string::npos);
  EXPECT_TRUE(CQNObject::ObjectsFromClassId(3, nullptr).empty());
  EXPECT_EQ(CQNObject::FindObject(3, 1, nullptr), 0u);
  EXPECT_EQ(CQNObject::ObjectFromName("User", nullptr, nullptr), 0u);  // no message
  ExpectBoxes(1);
  EXPECT_TRUE(CQNObject::ObjectsFromName("User", "x", nullptr).empty());
}

}  // namespace
}  // namespace repocore_test
