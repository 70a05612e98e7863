// Factory contexts and the class factory.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/tests/repocore_fixture.h"

namespace repocore_test {
namespace {

using FactoryContextTest = RepoCoreTest;

// Checks how a factory context carries an object's identity, and what a class factory answers
// before and after a derived class claims some classes. A context can be filled from a class, name
// and id, from an existing object or from another context, and the tests separate the fields each
// way sets from those it leaves alone. The factory tests use the base class for the default
// answers and OwningFactory for owned classes. The library class, current repository and current
// factory are static state shared through CQNRepository and CQNObject, so a pointer installed
// there is reset before its target goes away.
TEST_F(FactoryContextTest, DefaultsAndTheThreeArgumentForm) {
  CQNFactoryContext empty;
  EXPECT_EQ(empty.m_strName, "");
  EXPECT_EQ(empty.m_nClass, 0);
  EXPECT_EQ(empty.m_nId, 0u);
  EXPECT_EQ(empty.m_nSubObjectId, 0u);
  EXPECT_EQ(empty.m_bArchive, 0);
  EXPECT_EQ(empty.m_nParentId, 0u);
  EXPECT_EQ(empty.m_nParentRelId, 0);
  EXPECT_EQ(empty.MasterId(), 0u);
  EXPECT_FALSE(empty.CopyingFromTemplate());
  const BYTE zeros[20] = {};
  EXPECT_EQ(std::memcmp(empty.OriginId(), zeros, 20), 0);
  EXPECT_EQ(std::memcmp(empty.m_SecondId, zeros, 20), 0);

  CQNFactoryContext named(12, "Model A", 99);
  EXPECT_EQ(named.m_nClass, 12);
  EXPECT_EQ(named.m_strName, "Model A");
  EXPECT_EQ(named.m_nId, 99u);
  EXPECT_EQ(named.MasterId(), 0u);
}

TEST_F(FactoryContextTest, IdentityTestsOfTheTwoContexts) {
  auto* same = new TestObject(12, "same", nullptr, 99);
  auto* other = new TestObject(12, "other", nullptr, 98);
  CQNSimpleFactoryContext simple(12, "x", 99);
  CQNFactoryContext full(12, "x", 99);
  // The answer is 3 when class and id match and 1 when the id differs; the differing name \"x\"
  // does not matter.
  EXPECT_EQ(simple.CompareIdentity(same), 3);
  EXPECT_EQ(simple.CompareIdentity(other), 1);
  EXPECT_EQ(full.CompareIdentity(same), 3);
  EXPECT_EQ(full.CompareIdentity(other), 1);
  // The full context asks the object; the simple one does not.
  same->identityAnswer = 2;
  EXPECT_EQ(full.CompareIdentity(same), 2);
  EXPECT_EQ(simple.CompareIdentity(same), 3);
  same->Drop();
  other->Drop();
}

TEST_F(FactoryContextTest, OriginIdIsTwentyBytesAndSurvivesInitializeFromObject) {
  BYTE source[24];
  // The values 1 to 24 are distinct and not zero, so a byte left uncopied would show. The buffer
  // is longer than the 20 bytes compared.
  for (int i = 0; i < 24; ++i) source[i] = static_cast<BYTE>(i + 1);
  CQNFactoryContext context;
  context.m_nWord = 77;
  context.SetCopyingFromTemplate(true);
  context.SetOriginId(source);
  EXPECT_EQ(std::memcmp(context.OriginId(), source, 20), 0);

  auto* object = new TestObject(4, "from object", nullptr, 31);
  object->SetMasterId(30);
  object->SetParent(8, 2);
  // Name, class, ids, parent and archive flag are taken from the object. The origin id, template
  // flag and m_nWord are not, so the values set above must still be there.
  context.InitializeFromObject(object);
  EXPECT_EQ(context.m_nClass, 4);
  EXPECT_EQ(context.m_strName, "from object");
  EXPECT_EQ(context.m_nId, 31u);
  EXPECT_EQ(context.MasterId(), 30u);
  EXPECT_EQ(context.m_nParentId, 8u);
  EXPECT_EQ(context.m_nParentRelId, 2);
  EXPECT_EQ(context.m_bArchive, 0);
  EXPECT_EQ(std::memcmp(context.OriginId(), source, 20), 0);
  EXPECT_TRUE(context.CopyingFromTemplate());
  EXPECT_EQ(context.m_nWord, 77);

  object->archive = 1;
  CQNFactoryContext fromArchive(object);
  EXPECT_EQ(fromArchive.m_bArchive, 1);
  const BYTE zeros[20] = {};
  // A context built straight from an object has no earlier origin id to keep, so it starts with
  // zeros.
  EXPECT_EQ(std::memcmp(fromArchive.OriginId(), zeros, 20), 0);

  CQNFactoryContext copy(context);
  EXPECT_EQ(std::memcmp(copy.OriginId(), source, 20), 0);
  EXPECT_EQ(copy.m_nWord, 77);
  object->Drop();
}

// A factory that owns a few classes.
class OwningFactory : public CQNClassFactory {
 public:
  bool OwnsClass(SHORT classId) override { return classId == 7 || classId == 9; }
};

using ClassFactoryTest = RepoCoreTest;

TEST_F(ClassFactoryTest, BaseFactoryMakesNoObjectOfAnyClass) {
  CQNClassFactory factory;
  auto* context = new TestObject(5, "ctx");
  CQNFactoryContext fc;
  // The cast selects the overload by class number; the next line uses the one by class name.
  EXPECT_EQ(factory.CreateObject(static_cast<SHORT>(5), context, &fc), nullptr);
  EXPECT_EQ(factory.CreateObject("Library", context, &fc), nullptr);
  EXPECT_FALSE(factory.OwnsClass(5));
  EXPECT_STREQ(factory.GetPersistenceUnitName(), "Model");
  // The caller owns the context that the factory creates.
  std::unique_ptr<CQNFactoryContext> made(factory.CreateFactoryContext());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_nId, 0u);
  EXPECT_EQ(factory.GetPhysicalPropId("Type", 0), 0);
  EXPECT_EQ(factory.GetPhysicalPropName(3), nullptr);
  context->Drop();
}

TEST_F(ClassFactoryTest, LibraryClassIsNoPersistenceUnitEvenWhenOwned) {
  OwningFactory factory;
  auto* repository = new BareRepository();
  CQNRepository::m_nLibraryClass = 7;
  // Class 9 is owned, but without an object the answer is still no.
  EXPECT_FALSE(factory.IsPersistenceUnit(nullptr, 9));
  EXPECT_FALSE(factory.IsPersistenceUnit(repository, 7));
  EXPECT_FALSE(factory.IsPersistenceUnit(repository, 8));
  // Owned and not the library: the repository's class table decides, and
  // it holds no rows until its system tables are loaded.
  EXPECT_FALSE(factory.IsPersistenceUnit(repository, 9));
  // The form with one argument is given no repository, so the current one is set for it.
  CQNObject::SetCurrentRepository(repository);
  auto* library = new TestObject(7, "lib");
  EXPECT_FALSE(factory.IsPersistenceUnit(library));
  library->Drop();
  // The static pointer is cleared before the repository is dropped, so that it never points to a
  // deleted object.
  CQNObject::SetCurrentRepository(nullptr);
  repository->Drop();
}

TVRURC RecordingCallback(DWORD, void*, void*, void*, void*, void*, const char*, int, WORD, int, int,
                         void (*)(void*, void*, void*, void*, void*), void*) {
  // The test compares only the address of this function and does not call it.
  return 4;
}

TEST_F(ClassFactoryTest, InstalledFactoryAndUpdateCallbackRoundTrip) {
  OwningFactory factory;
  EXPECT_EQ(CQNObject::GetCurrentClassFactory(), nullptr);
  CQNObject::SetCurrentClassFactory(&factory);
  EXPECT_EQ(CQNObject::GetCurrentClassFactory(), &factory);
  EXPECT_EQ(factory.GetUpdateCallback(), nullptr);
  factory.SetUpdateCallback(RecordingCallback);
  EXPECT_EQ(factory.GetUpdateCallback(), &RecordingCallback);
  OwningFactory copy(factory);
  // Copying a factory takes its callback along.
  EXPECT_EQ(copy.GetUpdateCallback(), &RecordingCallback);
  // The factory is a local variable, so it must be uninstalled before it goes out of scope.
  CQNObject::SetCurrentClassFactory(nullptr);
}
}  // namespace
}  // namespace repocore_test
