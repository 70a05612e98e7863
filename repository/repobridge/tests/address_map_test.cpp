// The factory's address map against a standard map: runs of colliding
// keys put, replaced, removed from their middle and found again.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "repository/repobridge/wrapper_map.h"

namespace {

struct Key {
  char bytes[48];
};
struct Value {
  int n;
};

using Map = pm::repobridge::AddressMap<Key, Value>;

// Every key of the pool answers what the reference map holds for it.
void ExpectSame(const Map& map, const std::vector<Key>& keys,
                const std::unordered_map<const Key*, Value*>& expected) {
  ASSERT_EQ(map.Size(), expected.size());
  for (const Key& key : keys) {
    const auto it = expected.find(&key);
    ASSERT_EQ(map.Find(&key), it == expected.end() ? nullptr : it->second)
        << "key " << (&key - keys.data());
  }
}

TEST(AddressMapTest, PutReplaceRemoveAndFindAgreeWithAStandardMapThroughGrowth) {
  // Keys a block apart, as the framework's objects are: many share a home
  // slot's neighbourhood, so removals have runs to close.
  std::vector<Key> keys(20000);
  std::vector<Value> values(keys.size() * 2);
  for (std::size_t i = 0; i < values.size(); ++i) values[i].n = static_cast<int>(i);
  Map map;
  std::unordered_map<const Key*, Value*> expected;
  std::mt19937 random(12345);
  std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
  for (int round = 0; round < 6; ++round) {
    for (int n = 0; n < 15000; ++n) {
      Key* key = &keys[pick(random)];
      Value* value = &values[pick(random) * 2 + static_cast<std::size_t>(round % 2)];
      map.Put(key, value);
      expected[key] = value;
    }
    ExpectSame(map, keys, expected);
    for (int n = 0; n < 12000; ++n) {
      const Key* key = &keys[pick(random)];
      EXPECT_EQ(map.Remove(key), expected.erase(key) == 1);
    }
    ExpectSame(map, keys, expected);
  }
  // Null keys are neither stored nor found; an emptied map starts again.
  map.Put(nullptr, &values[0]);
  EXPECT_EQ(map.Find(nullptr), nullptr);
  EXPECT_FALSE(map.Remove(nullptr));
  for (const Key& key : keys) map.Remove(&key);
  EXPECT_EQ(map.Size(), 0u);
  EXPECT_EQ(map.Find(&keys[0]), nullptr);
  map.Put(&keys[0], &values[1]);
  EXPECT_EQ(map.Find(&keys[0]), &values[1]);
  map.Clear();
  EXPECT_EQ(map.Size(), 0u);
  EXPECT_EQ(map.Find(&keys[0]), nullptr);
  map.Put(&keys[3], &values[3]);
  EXPECT_EQ(map.Find(&keys[3]), &values[3]);
}

}  // namespace
