// Objects in memory found by class and id, master id or name: through the
// repository's chains and through a context's walk (the iterator calls are
// a double until the iterator family exists).
#include <gtest/gtest.h>

#include <vector>

#include "repository/repocore/qn_repository.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

// A container whose walk yields the objects given, in order.
class WalkedContainer : public TestContainer {
 public:
  using TestContainer::TestContainer;
  CQNIterator* GetIterator(unsigned short order, long) override {
    lastOrder = order;
    return reinterpret_cast<CQNIterator*>(this);
  }
  std::vector<CQNObject*> members;
  std::size_t position = 0;
  unsigned short lastOrder = 0xFFFF;
  SHORT selected = 0;
};

class ObjectLookupTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    repo_ = MakeRepository();
    repo_->UseClassTable(MakeClassTable({{2, "Library", 1, 1, 1, 1}, {3, "User", 1, 0, 0, 0},
                                         {9, "Entity", 2, 0, 0, 0}}));
    CQNRepository::m_nLibraryClass = 2;
    CQNRepository::m_nUserClass = 3;
    CQNObject::SetCurrentRepository(repo_.get());
    pm::repocore::ObjectWalkCalls calls;
    calls.getFirst = [](CQNIterator* it, SHORT classId) -> CQNObject* {
      auto* c = reinterpret_cast<WalkedContainer*>(it);
      c->position = 0;
      c->selected = classId;
      return Next(c);
    };
    calls.getNext = [](CQNIterator* it) { return Next(reinterpret_cast<WalkedContainer*>(it)); };
    calls.destroy = [](CQNIterator*) {};
    previous_ = pm::repocore::SetObjectWalkCalls(std::move(calls));
  }
  void TearDown() override {
    pm::repocore::SetObjectWalkCalls(std::move(previous_));
    for (CQNObject* o : owned_) o->Drop();
    CQNObject::SetCurrentRepository(nullptr);
    repo_.reset();
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }
  static CQNObject* Next(WalkedContainer* c) {
    while (c->position < c->members.size()) {
      CQNObject* o = c->members[c->position++];
      if (c->selected == 0 || o->GetClass() == c->selected) return o;
    }
    return nullptr;
  }
  TestObject* Make(unsigned short classId, const char* name, CQNObject* context, DWORD id) {
    auto* o = new TestObject(classId, name, context, id);
    owned_.push_back(o);
    return o;
  }

  RepositoryPtr repo_;
  std::vector<CQNObject*> owned_;
  pm::repocore::ObjectWalkCalls previous_;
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
  EXPECT_EQ(CQNObject::ObjectFromName("User", "bob", nullptr), 0u);
  EXPECT_EQ(CQNObject::ObjectFromIdOrName("User", 0, "Ann", nullptr), ann->GetHandle());
  EXPECT_EQ(CQNObject::ObjectFromIdOrName("User", 12, "Ann", nullptr), bob->GetHandle());
  bob->SetMasterId(500);
  EXPECT_EQ(CQNObject::FindMasterObject(3, 500, nullptr), bob->GetHandle());
  EXPECT_EQ(CQNObject::FindObject(3, 11, nullptr), ann->GetHandle());
  EXPECT_EQ(CQNObject::FindObject(static_cast<unsigned short>(3), 11, DWORD{0}),
            ann->GetHandle());
}

TEST_F(ObjectLookupTest, AWalkFindsAnyClassAndGivesEveryMatchInOrder) {
  auto* library = new WalkedContainer(2, "Lib", nullptr);
  owned_.push_back(library);
  TestObject* a = Make(9, "Same", nullptr, 21);
  TestObject* b = Make(3, "Other", nullptr, 22);
  TestObject* c = Make(9, "Same", nullptr, 23);
  library->members = {a, b, c};
  EXPECT_EQ(CQNObject::ObjectFromId(nullptr, 22, library), b->GetHandle());
  EXPECT_EQ(library->lastOrder, 0x20);
  c->SetMasterId(77);
  EXPECT_EQ(CQNObject::FindMasterObject(0, 77, library), c->GetHandle());
  EXPECT_EQ(CQNObject::ObjectsFromName(nullptr, "Same", library),
            (std::vector<DWORD>{a->GetHandle(), c->GetHandle()}));
  EXPECT_EQ(library->lastOrder, 0);
  EXPECT_EQ(CQNObject::ObjectFromName(nullptr, "Same", library), a->GetHandle());
  EXPECT_EQ(CQNObject::ObjectsFromClassId(3, library), (std::vector<DWORD>{b->GetHandle()}));
  EXPECT_EQ(CQNObject::ObjectsFromClassName("Entity", library),
            (std::vector<DWORD>{a->GetHandle(), c->GetHandle()}));
  EXPECT_EQ(CQNObject::ObjectsFromClassId(0, library).size(), 3u);
  EXPECT_TRUE(CQNObject::ObjectsFromName(nullptr, nullptr, library).empty());
}

TEST_F(ObjectLookupTest, WithoutRepositoryAndContextNothingIsFound) {
  CQNObject::SetCurrentRepository(nullptr);
  ExpectBoxes(1);
  EXPECT_EQ(CQNObject::ObjectFromId("User", 1, nullptr), 0u);
  EXPECT_NE(LastBoxText().find("Missing class name or context in ObjectFromId"),
            std::string::npos);
  EXPECT_TRUE(CQNObject::ObjectsFromClassId(3, nullptr).empty());
  EXPECT_EQ(CQNObject::FindObject(3, 1, nullptr), 0u);
  EXPECT_EQ(CQNObject::ObjectFromName("User", nullptr, nullptr), 0u);  // no message
  ExpectBoxes(1);
  EXPECT_TRUE(CQNObject::ObjectsFromName("User", "x", nullptr).empty());
}

}  // namespace
}  // namespace repocore_test
