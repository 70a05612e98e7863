// Record iterators, index tables and the point key of the extraction.
#include <gtest/gtest.h>

#include <vector>

#include "framework/procconvert/xv_iterators.h"

namespace {

// Collects Index() rather than the records, so a caller checks that the index moves together with
// the record returned. The iterator comes by reference: after the walk it stands at its end, and a
// test can go on to question it there.
template <class It>
std::vector<int> Visited(It& it) {
  std::vector<int> out;
  for (auto* r = it.First(); r != nullptr; r = it.Next()) out.push_back(it.Index());
  return out;
}

TEST(PointKey, HashWeighsXAndYApartAndWrapsIn32Bits) {
  EXPECT_EQ(xvPoint::Hash(xvPoint(1, 0)), 8599u);
  EXPECT_EQ(xvPoint::Hash(xvPoint(0, 1)), 9377u);
  EXPECT_EQ(xvPoint::Hash(xvPoint(0, 0)), 0u);
  // The sum is unsigned: -1 times 8599 wraps to 4294967296 - 8599 = 4294958697, which 0u - 8599u
  // spells without a signed overflow.
  EXPECT_EQ(xvPoint::Hash(xvPoint(-1, 0)), 0u - 8599u);
  EXPECT_TRUE(xvPoint(3, 4) == xvPoint(3, 4));
  EXPECT_FALSE(xvPoint(3, 4) == xvPoint(4, 3));
}

TEST(RecordIterators, EmptyAndRefusedArraysVisitNothingAndStayAtTheirEnd) {
  xvStateIter<sDab> none(nullptr, 0);
  EXPECT_EQ(none.First(), nullptr);
  EXPECT_EQ(none.Next(), nullptr);
  EXPECT_EQ(none.Current(), nullptr);
  sDab refused[1] = {};
  xvStateIter<sDab> one(refused, 1);
  EXPECT_EQ(one.Current(), nullptr) << "nothing is visited before First";
  EXPECT_EQ(one.First(), nullptr);
  EXPECT_EQ(one.Next(), nullptr);
}

TEST(RecordIterators, AfterARefusedLastRecordNextStaysNullAndCurrentKeepsTheLastTaken) {
  // Slots 0 and 3 stay free, so the walk has to skip a free record at the front and then runs into
  // one at the end, where Current and Index must not move on to slot 3.
  sTxt texts[4] = {};
  texts[1].inuse = 1;
  texts[2].inuse = 1;
  xvStateIter<sTxt> it(texts, 4);
  EXPECT_EQ(Visited(it), (std::vector<int>{1, 2}));
  EXPECT_EQ(it.Next(), nullptr);
  EXPECT_EQ(it.Next(), nullptr);
  EXPECT_EQ(it.Current(), &texts[2]);
  EXPECT_EQ(it.Index(), 2);
  EXPECT_EQ(it.First(), &texts[1]) << "First starts over";
}

TEST(RecordIterators, ActivityIterLeavesRepeatedStoresAndExternalsToTheirOriginal) {
  struct Case {
    BYTE kind;
    int orig;
    bool visited;
  };
  // Kinds 1 to 4 are passed over once orig names another record; the remaining kinds are visited
  // whatever orig holds. Kind 4 with orig 0 shows that 0 is a real slot, while -1 stands for none.
  const Case cases[] = {
      {0, -1, true}, {0, 5, true},  // an activity is always its own
      {1, -1, true}, {1, 5, false}, {2, 5, false}, {3, 5, false}, {4, 0, false},
      {5, 3, true},  {6, -1, true}, {7, 2, true},  {8, 1, true},  {9, 0, true},
  };
  std::vector<sActiv> acts(std::size(cases) + 1);
  std::vector<int> expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    acts[i].inuse = 1;
    acts[i].kind = cases[i].kind;
    acts[i].orig = cases[i].orig;
    if (cases[i].visited) expected.push_back(static_cast<int>(i));
  }
  acts.back().orig = -1;  // free
  xvActivityIter it(acts.data(), static_cast<int>(acts.size()));
  EXPECT_EQ(Visited(it), expected);
}

TEST(RecordIterators, UdfInstanceIterTakesOnlyDefinitionsOfTheModel) {
  sIudf instances[5] = {};
  // With 3 definitions the indexes 0 to 2 count, so -1 and 3 fall just outside at either end and
  // instances 0 and 2 are left out.
  const int udf[] = {-1, 0, 3, 2, 1};
  for (int i = 0; i < 5; ++i) instances[i].udf = udf[i];
  xvUdfInstanceIter it(instances, 5, 3);
  EXPECT_EQ(Visited(it), (std::vector<int>{1, 3, 4}));
}

TEST(RecordIterators, EveryCostIsTakenWhateverItsFlagByteAndDiagramsByTheirStoredFlags) {
  // The flag byte of a cost holds the override-leaves flags: 0 is an
  // ordinary cost, as the import and the old-model reader store it.
  sAcost costs[3] = {};
  costs[0].ovflags = 1;
  costs[2].ovflags = 2;
  xvIterator<sAcost> c(costs, 3);
  EXPECT_EQ(Visited(c), (std::vector<int>{0, 1, 2}));
  sDiagr diagrams[3] = {};
  diagrams[0].inuse = kDiagInUse;
  diagrams[1].inuse = kDiagVisited;  // a working mark only: a free slot
  diagrams[2].inuse = kDiagInUse | kDiagDrawingChanged;
  xvStateIter<sDiagr> d(diagrams, 3);
  EXPECT_EQ(Visited(d), (std::vector<int>{0, 2}));
}

TEST(IndexTables, UnsetSlotsAndIndexesOutsideTheTableReadNull) {
  int a = 1, b = 2;
  xvIdToRefHash<int> table;
  EXPECT_EQ(table.Get(0), nullptr);
  // Size 255 gives slots 0 to 254. The Set calls at 255 and -1 below must be dropped without
  // touching memory beside the table.
  table.Resize(255);
  EXPECT_EQ(table.GetSize(), 255);
  table.Set(3, &a);
  table.Set(3, &b);
  EXPECT_EQ(table.Get(3), &b) << "Set replaces";
  EXPECT_EQ(table.Get(4), nullptr);
  table.Set(255, &a);  // sequence 255 of a 256-colour palette
  table.Set(-1, &a);
  EXPECT_EQ(table.Get(255), nullptr);
  EXPECT_EQ(table.Get(-1), nullptr);
  table.Resize(0);
  EXPECT_EQ(table.Get(3), nullptr);
}

}  // namespace
