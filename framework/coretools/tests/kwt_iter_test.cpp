/*
 * Runs KWTIter in its four modes, with and without a filter and a sorter, over the walk that
 * ListIter supplies. Reset(KWTTrue) prepares an iterator, which with a sorter also fills the
 * sorted buffer; Reset(KWTFalse) starts the prepared walk over. HookedIter also replaces the
 * buffer hooks, to show that the sorted mode goes through them.
 */
#include "framework/coretools/kwt_iter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/coretools/kwt_list.h"

namespace {

// The walk of a list, as the framework's iterators supply it.
class ListIter : public KWTIter<int> {
 public:
  ListIter(KWTSList<int>& list, KWTFilter<int>* filter, KWTSorter<int>* sorter)
      : KWTIter<int>(filter, sorter), it_(list) {
    // it_ is built after the KWTIter base, and the base constructor cannot reach the overrides of
    // this class, so the first preparation has to happen here.
    Reset(KWTTrue);
  }

 protected:
  void Restart_() override { it_.reset(); }
  bool Step_() override { return ++it_ != 0; }
  long GetRawCount_() const override { return static_cast<long>(it_.entries()); }
  int GetRawValue_() const override { return it_.key(); }

 private:
  KWTSListIter<int> it_;
};

class Even : public KWTFilter<int> {
 public:
  KWTBoolean Test(int& v) override { return ToKWTBoolean(v % 2 == 0); }
};

class Descending : public KWTSorter<int> {
 public:
  void Sort(int* items, long n) override { std::sort(items, items + n, std::greater<int>()); }
};

// Starts from where the iterator stands and runs it to its end, so a second walk needs a Reset
// before it.
std::vector<int> Walk(KWTIter<int>& it) {
  std::vector<int> out;
  while (++it) out.push_back(it.GetValue());
  return out;
}

TEST(KWTIterModes, CountAndOrderByFilterAndSorter) {
  KWTSList<int> list;
  for (int v : {3, 4, 1, 6, 2}) list.append(v);
  Even even;
  Descending descending;
  struct Case {
    const char* name;
    KWTFilter<int>* filter;
    KWTSorter<int>* sorter;
    long count;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"plain", nullptr, nullptr, 5, {3, 4, 1, 6, 2}},
      {"filter", &even, nullptr, 3, {4, 6, 2}},
      {"sorter", nullptr, &descending, 5, {6, 4, 3, 2, 1}},
      {"both", &even, &descending, 3, {6, 4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListIter it(list, c.filter, c.sorter);
    // Counts what the filter accepts, not the raw entries: of 3, 4, 1, 6, 2 the even ones give 3.
    EXPECT_EQ(it.GetCount(), c.count);
    EXPECT_EQ(Walk(it), c.values);
    it.Reset(KWTFalse);
    EXPECT_EQ(Walk(it), c.values);
  }
}

TEST(KWTIterModes, SortedWalkIsASnapshotUntilPreparedAgain) {
  KWTSList<int> list;
  for (int v : {1, 2}) list.append(v);
  Descending descending;
  ListIter it(list, nullptr, &descending);
  // Added after the sorted buffer was filled, so only the next Reset(KWTTrue) brings it into the
  // walk.
  list.append(3);
  EXPECT_EQ(Walk(it), (std::vector<int>{2, 1}));
  it.Reset(KWTTrue);
  EXPECT_EQ(it.GetCount(), 3);
  EXPECT_EQ(Walk(it), (std::vector<int>{3, 2, 1}));
}

// Replaced hooks: the buffer holds the values' doubles and entries above a
// limit count as no longer valid.
class HookedIter : public ListIter {
 public:
  // Prepared again here: during the base's construction the hooks are
  // still the base's.
  HookedIter(KWTSList<int>& list, KWTFilter<int>* filter, KWTSorter<int>* sorter)
      : ListIter(list, filter, sorter) {
    Reset(KWTTrue);
  }
  long buffered = -1;

 protected:
  // Takes ownership: the values are copied to kept_ and the passed buffer is freed on return.
  void SetBuffer_(std::unique_ptr<int[]> buffer, long length) override {
    buffered = length;
    kept_.assign(buffer.get(), buffer.get() + length);
  }
  int GetBufferValue_(long index) const override {
    return 2 * kept_[static_cast<std::size_t>(index)];
  }
  KWTBoolean IsValidBufferValue_(long index) const override {
    // Tests the stored value, before doubling: 3 passes the limit although it is read as 6.
    return ToKWTBoolean(kept_[static_cast<std::size_t>(index)] < 5);
  }

 private:
  std::vector<int> kept_;
};

TEST(KWTIterHooks, SortedModeGoesThroughTheBufferHooks) {
  KWTSList<int> list;
  for (int v : {3, 9, 1}) list.append(v);
  Descending descending;
  HookedIter it(list, nullptr, &descending);
  EXPECT_EQ(it.buffered, 3);
  EXPECT_EQ(Walk(it), (std::vector<int>{6, 2}));  // 9 skipped as invalid
  Even even;
  HookedIter none(list, &even, &descending);
  EXPECT_EQ(none.buffered, 0);  // nothing accepted: no buffer
  EXPECT_EQ(none.GetCount(), 0);
  EXPECT_FALSE(++none);
}

}  // namespace
