// The persistence-unit map and the match semantic registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repomodels/match_semantic_registry.h"
#include "repository/repomodels/persistence_unit_map.h"

namespace repocore_test {
namespace {

// Units are only ever compared by address here.
CQNPersistenceUnit* Unit(int n) {
  static char storage[8];
  return reinterpret_cast<CQNPersistenceUnit*>(&storage[n]);
}
void* Key(int n) {
  static char keys[8];
  return &keys[n];
}

class UnitMapTest : public ::testing::Test {
 protected:
  void SetUp() override { pm::repocore::DestroyPersistenceUnitMap(); }
  void TearDown() override { pm::repocore::DestroyPersistenceUnitMap(); }
};

TEST_F(UnitMapTest, LookupOfAMissingKeyIsNullAlsoAfterTheLastEntryWent) {
  QNOPersistenceUnitMapI* map = PersistenceUnitMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map, PersistenceUnitMap());
  EXPECT_EQ(map->Lookup(Key(0)), nullptr);
  map->SetAt(Key(0), Unit(0));
  EXPECT_EQ(map->Lookup(Key(0)), Unit(0));
  EXPECT_TRUE(map->RemoveKey(Key(0)));
  EXPECT_FALSE(map->RemoveKey(Key(0)));
  EXPECT_EQ(map->Lookup(Key(0)), nullptr);
  map->SetAt(Key(1), Unit(1));  // the map works on after it emptied
  EXPECT_EQ(map->Lookup(Key(1)), Unit(1));
}

TEST_F(UnitMapTest, SetAtOfAPresentKeyReplacesItsUnit) {
  QNOPersistenceUnitMap map;
  map.SetAt(Key(0), Unit(0));
  map.SetAt(Key(0), Unit(1));
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(map.Lookup(Key(0)), Unit(1));
  map.RemoveUnit(Unit(0));  // no longer held
  EXPECT_EQ(map.GetCount(), 1);
}

TEST_F(UnitMapTest, RemoveUnitRemovesTheEntryStoredFirst) {
  // Keys stored in both orders: the choice follows storing, not addresses.
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    QNOPersistenceUnitMap map;
    void* first = reversed ? Key(5) : Key(2);
    void* second = reversed ? Key(2) : Key(5);
    map.SetAt(first, Unit(3));
    map.SetAt(Key(4), Unit(4));
    map.SetAt(second, Unit(3));
    map.RemoveUnit(Unit(3));
    EXPECT_EQ(map.Lookup(first), nullptr);
    EXPECT_EQ(map.Lookup(second), Unit(3));
    EXPECT_EQ(map.Lookup(Key(4)), Unit(4));
    map.RemoveUnit(Unit(3));
    EXPECT_EQ(map.Lookup(second), nullptr);
    EXPECT_EQ(map.GetCount(), 1);
    map.RemoveUnit(Unit(6));  // not in the map: nothing happens
    EXPECT_EQ(map.GetCount(), 1);
  }
}

TEST_F(UnitMapTest, DestroyingTheSingletonGivesAFreshEmptyMapNext) {
  PersistenceUnitMap()->SetAt(Key(0), Unit(0));
  pm::repocore::DestroyPersistenceUnitMap();
  pm::repocore::DestroyPersistenceUnitMap();  // twice is harmless
  QNOPersistenceUnitMapI* fresh = PersistenceUnitMap();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->Lookup(Key(0)), nullptr);
}

// --- Match semantics ---

class Semantic : public QNMatchSemanticI {
 public:
  explicit Semantic(bool answer) : answer_(answer) {}
  void AddReference() override { ++references; }
  void RemoveReference() override {
    --references;
    ++releases;
  }
  bool Test(CQNObject* a, CQNObject* b) override {
    tested.emplace_back(a, b);
    return answer_;
  }
  int references = 1;
  int releases = 0;
  std::vector<std::pair<CQNObject*, CQNObject*>> tested;

 private:
  bool answer_;
};

class MatchRegistryTest : public RepoCoreTest {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    QNMatchSemanticRegistry::Terminate();
  }
  void TearDown() override {
    QNMatchSemanticRegistry::Terminate();
    a->Drop();
    b->Drop();
    RepoCoreTest::TearDown();
  }
  // Members, so that they outlive the registry's Terminate in TearDown.
  Semantic yes{true};
  Semantic no{false};
  Semantic other{true};
  TestObject* a = new TestObject(5, "a", nullptr, 0, "Entity");
  TestObject* b = new TestObject(5, "b", nullptr, 0, "Entity");
};

TEST_F(MatchRegistryTest, ClassNamesCompareWithCase) {
  Semantic& s = yes;
  QNMatchSemanticRegistry::Instance()->Register("entity", &s);
  EXPECT_EQ(s.references, 2);
  EXPECT_TRUE(QNMatchSemanticRegistry::Instance()->HasSemantics("entity"));
  EXPECT_FALSE(QNMatchSemanticRegistry::Instance()->HasSemantics("Entity"));
  EXPECT_FALSE(QNMatchSemanticRegistry::Instance()->Test(a, b));  // class "Entity"
  EXPECT_TRUE(s.tested.empty());
}

TEST_F(MatchRegistryTest, OnlyTheFirstSemanticOfAClassDecides) {
  QNMatchSemanticRegistry* registry = QNMatchSemanticRegistry::Instance();
  registry->Register("Attribute", &other);
  registry->Register("Entity", &no);
  registry->Register("Entity", &yes);
  EXPECT_FALSE(registry->Test(a, b));
  ASSERT_EQ(no.tested.size(), 1u);
  EXPECT_EQ(no.tested[0], std::make_pair(static_cast<CQNObject*>(a), static_cast<CQNObject*>(b)));
  EXPECT_TRUE(yes.tested.empty());
  EXPECT_TRUE(other.tested.empty());
  EXPECT_FALSE(registry->Test(nullptr, b));
}

TEST_F(MatchRegistryTest, TerminateReleasesEachSemanticOnceAndStartsAfresh) {
  Semantic& s1 = yes;
  Semantic& s2 = other;
  QNMatchSemanticRegistry::Instance()->Register("Entity", &s1);
  QNMatchSemanticRegistry::Instance()->Register("Entity", &s2);
  QNMatchSemanticRegistry::Instance()->Register("Entity", nullptr);  // not registered
  EXPECT_TRUE(QNMatchSemanticRegistry::Instance()->Test(a, b));
  QNMatchSemanticRegistry::Terminate();
  EXPECT_EQ(s1.releases, 1);
  EXPECT_EQ(s2.releases, 1);
  EXPECT_EQ(s1.references, 1);
  EXPECT_FALSE(QNMatchSemanticRegistry::Instance()->HasSemantics("Entity"));
  QNMatchSemanticRegistry::Terminate();
  EXPECT_EQ(s1.releases, 1);
}

}  // namespace
}  // namespace repocore_test
