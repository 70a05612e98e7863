// The client handle map: mapping, the common class and handing over.
#include <gtest/gtest.h>

#include "repository/repocore/handle_map.h"
#include "repository/repocore/tests/base_fixture.h"

namespace repocore_test {
namespace {

using HandleMapTest = RepoCoreTest;

// Maps client handles to objects and checks the class the map reports: -1 when empty, the shared
// class while all objects agree, and 0 once they differ. The handles are plain ints that all hold
// zero, so it is their addresses that tell them apart. The map does not own its objects, and the
// tests release these themselves. A map can also be cleared, or handed over whole to another map.
TEST_F(HandleMapTest, ClassIsCommonUntilAnotherClassIsMappedThenStaysZero) {
  auto* a = new CQNBaseObject(5, "a", nullptr, 1);
  auto* b = new CQNBaseObject(5, "b", nullptr, 2);
  auto* c = new CQNBaseObject(7, "c", nullptr, 3);
  int h1 = 0, h2 = 0, h3 = 0, h4 = 0;
  CQNHandleMap map;
  EXPECT_EQ(map.GetClass(), -1);
  map.MapClientHandleToObject(&h1, a);
  EXPECT_EQ(map.GetClass(), 5);
  map.MapClientHandleToObject(&h2, b);
  EXPECT_EQ(map.GetClass(), 5);
  map.MapClientHandleToObject(&h3, c);
  EXPECT_EQ(map.GetClass(), 0);
  map.MapClientHandleToObject(&h4, a);
  EXPECT_EQ(map.GetClass(), 0) << "once mixed, the class stays 0";
  EXPECT_EQ(map.DerefClientHandle(&h1), a);
  EXPECT_EQ(map.DerefClientHandle(&h3), c);
  // A handle mapped again maps to its new object.
  map.MapClientHandleToObject(&h1, b);
  EXPECT_EQ(map.DerefClientHandle(&h1), b);
  // Mapping h1 again replaced its entry, so the four handles still make four entries.
  EXPECT_EQ(map.GetCount(), 4u);
  map.ClearMap();
  // Clearing also undoes the mixed state, taking the class from 0 back to -1.
  EXPECT_EQ(map.GetClass(), -1);
  EXPECT_EQ(map.DerefClientHandle(&h2), nullptr);
  // Clearing leaves the objects alone.
  EXPECT_TRUE(CQNObject::IsValidObject(a));
  Release(a);
  Release(b);
  Release(c);
}

TEST_F(HandleMapTest, NullAndUnknownHandlesMapNothingAndMakeNoMap) {
  CQNHandleMap map;
  int h = 0;
  EXPECT_EQ(map.DerefClientHandle(&h), nullptr);
  EXPECT_EQ(map.DerefClientHandle(nullptr), nullptr);
  auto* a = new CQNBaseObject(5, "a", nullptr, 1);
  map.MapClientHandleToObject(nullptr, a);
  EXPECT_EQ(map.GetClass(), -1) << "a null handle maps nothing";
  EXPECT_EQ(map.GetCount(), 0u);
  map.MapClientHandleToObject(&h, a);
  int other = 0;
  // Now the map has an entry, so this miss differs from the one on an empty map above.
  EXPECT_EQ(map.DerefClientHandle(&other), nullptr);
  Release(a);
}

TEST_F(HandleMapTest, AssignToHandsTheMapOverAndResetsTheSource) {
  auto* a = new CQNBaseObject(5, "a", nullptr, 1);
  int h1 = 0, h2 = 0;
  CQNHandleMap source;
  source.MapClientHandleToObject(&h1, a);
  source.MapClientHandleToObject(&h2, a);
  CQNHandleMap target;
  // The entries move together with the class, leaving the source as if newly made.
  source.AssignTo(target);
  EXPECT_EQ(source.DerefClientHandle(&h1), nullptr);
  EXPECT_EQ(source.DerefClientHandle(&h2), nullptr);
  EXPECT_EQ(source.GetClass(), -1);
  EXPECT_EQ(target.DerefClientHandle(&h1), a);
  EXPECT_EQ(target.DerefClientHandle(&h2), a);
  EXPECT_EQ(target.GetClass(), 5);
  // The source starts over on its own.
  int h3 = 0;
  source.MapClientHandleToObject(&h3, a);
  EXPECT_EQ(source.DerefClientHandle(&h3), a);
  // The two maps share no storage after the handover, so a new entry in the source does not appear
  // in the target.
  EXPECT_EQ(target.DerefClientHandle(&h3), nullptr);
  Release(a);
}

}  // namespace
}  // namespace repocore_test
