/*
 * Checks the key list, its iterator and the two other iterator bases against small helper classes.
 * IdKey gives keys a simple order plus a tag, so a test can tell which of several equal keys sits
 * where, and Ids reads a whole list through a fresh XVKeyListIter. The batch test replays each add
 * on a plain vector and compares, and the sort test uses std::sort as its reference. CountingIter
 * supplies the items for the abstract iterator.
 */
#include "base/keylists/keylists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// A key ordered by its id; tag tells keys with equal ids apart.
class IdKey : public XVBaseKey {
 public:
  explicit IdKey(long id, int tag = 0) : tag_(tag) { SetId(id); }
  // All three comparisons use the id alone. They have to agree, because partitioning uses
  // PrecedesInSort while short ranges, searches and merges use IsLess, and searches also use
  // IsEqual.
  int IsEqual(const XVBaseKey& o) const override { return GetId() == o.GetId(); }
  int IsLess(const XVBaseKey& o) const override { return GetId() < o.GetId(); }
  int PrecedesInSort(const XVBaseKey& o) const override { return GetId() < o.GetId(); }
  int tag() const { return tag_; }

 private:
  int tag_;
};

std::vector<long> Ids(XVKeyList& list) {
  std::vector<long> ids;
  XVKeyListIter it(list);
  while (++it) ids.push_back(it.GetId());
  return ids;
}

TEST(XVKeyListTest, SortsThenInsertsInOrderAfterEqualKeys) {
  XVKeyList list;
  for (long id : {5, 3, 9, 3}) EXPECT_EQ(list.Add(new IdKey(id)), 1);
  list.Sort();
  EXPECT_EQ(Ids(list), (std::vector<long>{3, 3, 5, 9}));
  list.Add(new IdKey(4));
  EXPECT_EQ(Ids(list), (std::vector<long>{3, 3, 4, 5, 9}));
  list.Add(new IdKey(3, 7));
  EXPECT_EQ(Ids(list), (std::vector<long>{3, 3, 3, 4, 5, 9}));
  // The search in 3 3 4 5 9 probes slot 2, then slot 0, and finds a 3 there; the insert then walks
  // past both 3s to slot 2.
  EXPECT_EQ(static_cast<IdKey*>(list[2])->tag(), 7);  // after both existing 3s
  // No read comes between these two adds, so both keys wait together and go through the merge
  // pass, not the single-key insert used above.
  list.Add(new IdKey(1));
  list.Add(new IdKey(10));
  EXPECT_EQ(Ids(list), (std::vector<long>{1, 3, 3, 3, 4, 5, 9, 10}));
  EXPECT_EQ(list.Add(nullptr), 0);
}

// Many keys added after the sort, some between reads: each lands after the
// keys equal to it that were there before (stored or added earlier), the way
// one ordered insert after another places them.
TEST(XVKeyListTest, BatchesOfOrderedAddsKeepOrderAndEqualKeysInAddingOrder) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<long> d(0, 40);
  XVKeyList list;
  // Tag -1 marks keys that were there before the sort. The sort may reorder equal keys, so their
  // tags are not compared later.
  for (int i = 0; i < 30; ++i) list.Add(new IdKey(d(rng), -1));
  list.Sort();
  std::vector<std::pair<long, int>> expected;  // (id, tag), kept in order here
  for (const long id : Ids(list)) expected.emplace_back(id, -1);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const int batch = round % 5;  // 0 adds nothing, 1 a single key
    for (int k = 0; k < batch; ++k) {
      const long id = d(rng);
      // A batch has at most four keys, so k stays below 10 and every tag is unique: round 13, k 2
      // gives 132.
      const int tag = round * 10 + k;
      list.Add(new IdKey(id, tag));
      // upper_bound gives the first entry with a larger id, which is the slot after all equal ids,
      // the same rule the list follows.
      auto at = std::upper_bound(expected.begin(), expected.end(), id,
                                 [](long v, const std::pair<long, int>& e) { return v < e.first; });
      expected.insert(at, {id, tag});
    }
    if (round % 3 == 0) {
      // A read through Find or Remove sees the added keys too.
      IdKey probe(expected.back().first);
      XVBaseKey* found = nullptr;
      ASSERT_EQ(list.Find(&probe, found), 1);
      EXPECT_EQ(found->GetId(), expected.back().first);
    }
    // This holds only in rounds 6 and 13, and only when the smallest id is unique, so the model
    // knows which entry to erase.
    if (round % 7 == 6 && expected.size() > 1 && expected[0].first != expected[1].first) {
      // (With equal keys the one removed may be any of them.)
      IdKey probe(expected.front().first);
      ASSERT_EQ(list.Remove(&probe), 1);
      expected.erase(expected.begin());
    }
    // An assert, not an expect: the loop below indexes both sequences by the same i and needs
    // equal lengths.
    ASSERT_EQ(list.entries(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(list[i]->GetId(), expected[i].first) << i;
      if (expected[i].second >= 0) {
        EXPECT_EQ(static_cast<IdKey*>(list[i])->tag(), expected[i].second) << i;
      }
    }
  }
}

TEST(XVKeyListTest, KeysAddedAfterTheSortAreDeletedWithTheList) {
  // Under the leak check: keys still waiting to be merged are owned too.
  auto list = std::make_unique<XVKeyList>();
  list->Sort();
  for (long id : {4, 2, 8}) list->Add(new IdKey(id));
  // Nothing has read the list since the adds, so no merge has run and the destructor must delete
  // the keys straight from waiting_.
  list.reset();
  SUCCEED();
}

TEST(XVKeyListTest, SortMatchesStdSortForManyShapes) {
  std::mt19937 rng(42);
  struct Shape {
    const char* name;
    std::vector<long> ids;
  };
  // Nine keys are one more than the range that is sorted directly, so the first shape is
  // partitioned. Its middle key 0 becomes the pivot, j runs down to the first slot, and the left
  // part is empty.
  std::vector<Shape> shapes = {
      {"nine, smallest in the middle", {5, 6, 7, 8, 0, 9, 10, 11, 12}},
      {"all equal", std::vector<long>(50, 4)},
      {"descending", {}},
      {"ascending", {}},
  };
  for (long i = 0; i < 200; ++i) shapes[2].ids.push_back(200 - i);
  for (long i = 0; i < 200; ++i) shapes[3].ids.push_back(i);
  // The sizes sit on both sides of the limit of 8. Ids run from 0 to n / 2, so the larger lists
  // must hold duplicates: 17 keys share at most 9 values.
  for (int n : {1, 2, 8, 9, 10, 17, 100, 1000}) {
    Shape s{"random", {}};
    std::uniform_int_distribution<long> d(0, n / 2);
    for (int i = 0; i < n; ++i) s.ids.push_back(d(rng));
    shapes.push_back(s);
  }
  for (const auto& s : shapes) {
    SCOPED_TRACE(std::string(s.name) + " of " + std::to_string(s.ids.size()));
    XVKeyList list;
    for (long id : s.ids) list.Add(new IdKey(id));
    list.Sort();
    auto expected = s.ids;
    std::sort(expected.begin(), expected.end());
    // Only ids are compared, since the order among equal keys is not fixed by the sort.
    EXPECT_EQ(Ids(list), expected);
  }
}

TEST(XVKeyListTest, SortOnlyOnceAndEmptyListOnlyChangesState) {
  XVKeyList list;
  list.Sort();
  EXPECT_EQ(list.GetState(), XVKeyList::kSorted);
  EXPECT_THROW(list.Sort(), XVListException);
}

TEST(XVKeyListTest, FindAndRemoveUseTheStoredKey) {
  XVKeyList list;
  for (long id : {8, 2, 6, 4}) list.Add(new IdKey(id, static_cast<int>(id) * 10));
  list.Sort();
  IdKey probe(6);
  XVBaseKey* found = nullptr;
  EXPECT_EQ(list.Find(&probe, found), 1);
  ASSERT_NE(found, nullptr);
  EXPECT_NE(found, &probe);
  // The probe has tag 0, so 60 shows that the answer is the stored key.
  EXPECT_EQ(static_cast<IdKey*>(found)->tag(), 60);

  IdKey missing(5);
  // Starts as a known pointer so the check below can show that a failed search leaves the output
  // alone.
  XVBaseKey* untouched = &probe;
  EXPECT_EQ(list.Find(&missing, untouched), 0);
  EXPECT_EQ(untouched, &probe);

  EXPECT_EQ(list.Remove(&probe), 1);  // deletes the stored 6; probe lives on
  EXPECT_EQ(probe.GetId(), 6);
  EXPECT_EQ(Ids(list), (std::vector<long>{2, 4, 8}));
  EXPECT_EQ(list.Remove(&missing), 0);
  XVKeyList empty;
  EXPECT_EQ(empty.Find(&probe, found), 0);
}

TEST(XVKeyListIterTest, EmptyListAndResetAndMisuse) {
  XVKeyList list;
  XVKeyListIter it(list);
  EXPECT_EQ(++it, 0);
  EXPECT_THROW(it.GetKey(), XVListException);
  EXPECT_EQ(++it, 0);
  // The list was never sorted, so these go straight into the vector and are walked in adding
  // order. The iterator is already at its end and would stay there without the Reset.
  list.Add(new IdKey(1));
  list.Add(new IdKey(2));
  it.Reset();
  EXPECT_THROW(it.GetId(), XVListException);  // reset: nothing current
  EXPECT_EQ(++it, 1);
  EXPECT_EQ(it.GetId(), 1);
  EXPECT_EQ(++it, 1);
  EXPECT_EQ(++it, 0);
  EXPECT_THROW(it.GetId(), XVListException);
  it.Reset();
  EXPECT_EQ(++it, 1);
  EXPECT_EQ(it.GetId(), 1);
}

// Walks the ids 10, 20, ... up to a limit, accepting every one.
class CountingIter : public XVAbstractObjectListIter {
 public:
  explicit CountingIter(int count) : count_(count) {}
  int restarts = 0;

 protected:
  int StepItem(int first) override {
    if (first)
      pos_ = 0;
    else
      ++pos_;
    return pos_ < count_;
  }
  // Position 0 gives 10 and position 1 gives 20, so the id shows which step produced it.
  long CurrentItemId() override { return (pos_ + 1) * 10; }
  void RestartItems() override {
    pos_ = -1;
    ++restarts;
  }

 private:
  int count_;
  int pos_ = -1;
};

TEST(XVAbstractObjectListIterTest, StatesAndExceptions) {
  CountingIter it(2);
  EXPECT_THROW(it.GetId(), XVListException);  // fresh
  EXPECT_FALSE(it.IsValid());
  EXPECT_EQ(++it, 1);
  EXPECT_EQ(it.GetId(), 10);
  EXPECT_EQ(++it, 1);
  EXPECT_EQ(it.GetId(), 20);
  CountingIter copy(2);
  // Assignment copies the state and the cached id, so the copy answers 20 without having been
  // advanced itself.
  copy = it;
  EXPECT_EQ(copy.GetId(), 20);
  EXPECT_EQ(++it, 0);
  EXPECT_THROW(it.GetId(), XVListException);
  EXPECT_EQ(++it, 0);  // stays at the end
  it.Reset();
  EXPECT_EQ(it.restarts, 1);
  EXPECT_EQ(++it, 1);
  EXPECT_EQ(it.GetId(), 10);

  CountingIter none(0);
  none.Reset();
  EXPECT_EQ(++none, 0);
  EXPECT_THROW(none.GetId(), XVListException);
}

TEST(XVBaseIndexedObjectListIterTest, ListIsSetOnceAndNullListIsEmpty) {
  XVKeyList list;
  list.Add(new IdKey(7));
  XVBaseIndexedObjectListIter it;
  it.SetList(&list);
  // Even the same list is refused a second time, because only the state is checked.
  EXPECT_THROW(it.SetList(&list), XVListException);
  EXPECT_EQ(++it, 1);
  EXPECT_EQ(it.GetId(), 7);
  EXPECT_EQ(++it, 0);
  it.Reset();
  EXPECT_EQ(++it, 1);

  XVBaseIndexedObjectListIter none;
  none.SetList(nullptr);
  EXPECT_EQ(none.GetState(), XVBaseIndexedObjectListIter::kNoList);
  EXPECT_EQ(++none, 0);
  EXPECT_THROW(none.GetId(), XVListException);
  none.Reset();
  // Setting a null list uses up the one allowed call as well.
  EXPECT_THROW(none.SetList(&list), XVListException);
}

}  // namespace
