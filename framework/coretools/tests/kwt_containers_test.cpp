/*
 * Exercises the list, dictionary, set, vector, stack and smart pointer templates against literal
 * expected contents. Items copies a list into a std::vector so that one expectation covers its
 * whole content and order. HashInt and HashName are the hash functions given to the hashed
 * containers, and Name counts its destructor runs in an int owned by the test, which shows who
 * deletes what. Each test builds its own containers, so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_smart_ptr.h"
#include "framework/coretools/kwt_stack.h"
#include "framework/coretools/kwt_vector.h"

namespace {

template <class List>
std::vector<int> Items(List& list) {
  std::vector<int> out;
  for (std::size_t i = 0; i < list.entries(); ++i) out.push_back(list.at(i));
  return out;
}

using V = std::vector<int>;

TEST(KWTSListTest, InsertAtBoundsAndThrowsWithoutChange) {
  KWTSList<int> list;
  list.insertAt(0, 1);
  // An index equal to entries() is accepted and appends: 3 goes to index 1, and the next insert at
  // 1 pushes it on to index 2.
  list.insertAt(list.entries(), 3);
  list.insertAt(1, 2);
  EXPECT_EQ(Items(list), (V{1, 2, 3}));
  // With three elements, index 4 is refused for insertion, while at() already refuses 3. Comparing
  // the contents again shows that the throw leaves the list as it was.
  EXPECT_THROW(list.insertAt(list.entries() + 1, 9), RWBoundsErr);
  EXPECT_EQ(Items(list), (V{1, 2, 3}));
  EXPECT_THROW(list.at(3), RWBoundsErr);
}

TEST(KWTSListTest, EndsAndValueOperations) {
  KWTSList<int> list;
  EXPECT_TRUE(list.isEmpty());
  EXPECT_THROW(list.first(), RWBoundsErr);
  EXPECT_THROW(list.removeFirst(), RWBoundsErr);
  list.append(2);
  list.insert(3);
  list.prepend(1);
  list.append(2);
  // The list is 1, 2, 3, 2 here, since insert() adds at the end just as append() does.
  EXPECT_EQ(list.first(), 1);
  EXPECT_EQ(list.last(), 2);
  EXPECT_TRUE(list.contains(3));
  EXPECT_TRUE(list.remove(2));  // the first 2 only
  EXPECT_EQ(Items(list), (V{1, 3, 2}));
  EXPECT_FALSE(list.remove(7));
  KWTSList<int> copy(list);
  copy = copy;
  EXPECT_EQ(copy.removeFirst(), 1);
  EXPECT_EQ(copy.removeLast(), 2);
  EXPECT_EQ(Items(copy), (V{3}));
  EXPECT_EQ(Items(list), (V{1, 3, 2}));
}

TEST(KWTSListIterTest, PositionCounterAndGoTo) {
  KWTSList<int> list;
  for (int v : {10, 20, 30}) list.append(v);
  KWTSListIter<int> it(list);
  // A new iterator stands before the first element, so it has to be moved before key() is asked.
  EXPECT_EQ(it.position(), -1);
  EXPECT_EQ(it.container(), &list);
  EXPECT_EQ(it.entries(), 3u);
  it.goTo(0);
  EXPECT_EQ(it.key(), 10);
  EXPECT_EQ(it.position(), 0);
  EXPECT_TRUE(it += 2);
  EXPECT_EQ(it.key(), 30);
  EXPECT_EQ(it.position(), 2);
  EXPECT_FALSE(++it);
  it.reset();
  EXPECT_EQ(it.position(), -1);
  EXPECT_TRUE(it.next());  // steps, counter untouched
  EXPECT_EQ(it.key(), 10);
  EXPECT_EQ(it.position(), -1);
}

TEST(KWTSListIterTest, RemoveAndInsertDuringAWalk) {
  KWTSList<int> list;
  for (int v : {1, 2, 3}) list.append(v);
  KWTSListIter<int> it(list);
  ++it;
  ++it;  // on 2
  // Stepping back on removal lets a loop go on with ++ without skipping 3, the element after the
  // removed one.
  EXPECT_TRUE(it.remove());
  EXPECT_EQ(it.key(), 1);  // back on the one before
  it.insertAfterPoint(5);
  EXPECT_EQ(Items(list), (V{1, 5, 3}));
  EXPECT_TRUE(++it);
  EXPECT_EQ(it.key(), 5);
  it.reset();
  EXPECT_FALSE(it.remove());
  it.insertAfterPoint(0);  // before the first element: at the front
  EXPECT_EQ(Items(list), (V{0, 1, 5, 3}));
  KWTSList<int> other;
  other.append(7);
  it.reset(other);
  EXPECT_EQ(it.position(), -1);
  EXPECT_TRUE(++it);
  EXPECT_EQ(it.key(), 7);
}

TEST(KWTSListRCIterTTest, SharedIteratorEndsWithItsLastHolder) {
  KWTSList<int> list;
  list.append(4);
  // Has to come from new and is not deleted here, because the last KWTReferenceUser to go deletes
  // it.
  auto* it = new KWTSListRCIterT<int>(list);
  {
    KWTReferenceUser a(it);
    KWTReferenceUser b(a);
    EXPECT_EQ(it->GetReferenceCount(), 2);
    EXPECT_TRUE(++*it);
    EXPECT_EQ(it->key(), 4);
  }  // the sanitizers see a leak or a double free
}

TEST(KWTDListIterTest, StepsBothWaysAndInsertsBeforePoint) {
  KWTDList<int> list;
  KWTDListIter<int> it(list);
  it.insertBeforePoint(2);  // empty list: appended
  list.append(4);
  // The iterator is still before the first element, so two steps reach 4 in the list 2, 4.
  EXPECT_TRUE(it += 2);
  EXPECT_EQ(it.key(), 4);
  it.insertBeforePoint(3);
  EXPECT_EQ(it.key(), 4);
  EXPECT_TRUE(--it);
  EXPECT_EQ(it.key(), 3);
  EXPECT_TRUE(it -= 1);
  EXPECT_EQ(it.key(), 2);
  it.insertBeforePoint(1);  // on the first element: at position 0
  EXPECT_EQ(it.key(), 2);
  EXPECT_EQ(Items(list), (V{1, 2, 3, 4}));
  EXPECT_TRUE(--it);
  EXPECT_FALSE(--it);
  EXPECT_EQ(list.first(), 1);
  EXPECT_EQ(list.last(), 4);
}

unsigned HashInt(const int& v) { return static_cast<unsigned>(v); }

TEST(KWTHDictTest, InsertOnPresentKeyReplacesTheValue) {
  KWTHDict<KWTString, int> dict(KWTString::Hash);
  dict.insertKeyAndValue("a", 1);
  dict.insertKeyAndValue("b", 2);
  int& slot = dict.insertKeyAndValue("a", 3);
  EXPECT_EQ(slot, 3);
  EXPECT_EQ(dict.entries(), 2u);
  int v = 0;
  EXPECT_TRUE(dict.find("a", v));
  EXPECT_EQ(v, 3);
  v = -1;
  EXPECT_FALSE(dict.find("c", v));
  EXPECT_EQ(v, -1);
  EXPECT_TRUE(dict.remove("a"));
  EXPECT_FALSE(dict.remove("a"));
  EXPECT_EQ(dict.entries(), 1u);
}

TEST(KWTHDictTest, ResizeAndGrowthKeepEveryPairFindable) {
  KWTHDict<int, int> dict(HashInt, 15);
  for (int i = 0; i < 500; ++i) dict.insertKeyAndValue(i * 7, i);
  // The list of sizes is built once, so its first entry is the bucket count reached after the 500
  // inserts. With a single bucket all keys collide and only key equality tells them apart.
  for (std::size_t buckets : {dict.buckets(), std::size_t(64), std::size_t(1), std::size_t(2047)}) {
    SCOPED_TRACE(buckets);
    dict.resize(buckets);
    EXPECT_EQ(dict.buckets(), buckets);
    EXPECT_EQ(dict.entries(), 500u);
    for (int i = 0; i < 500; ++i) {
      int v = -1;
      ASSERT_TRUE(dict.find(i * 7, v));
      EXPECT_EQ(v, i);
    }
  }
}

TEST(KWTHDictTest, EmptyDictionaryAnswersAbsentAndRemoveByValue) {
  KWTHDict<int, int> dict(HashInt, 1);
  EXPECT_FALSE(dict.contains(1));
  EXPECT_FALSE(dict.remove(1));
  // Keys 1, 3 and 5 get the value 1 and keys 0, 2 and 4 the value 0. One removeValue(1) takes out
  // all three odd keys, so the second call finds nothing.
  for (int i = 0; i < 6; ++i) dict.insertKeyAndValue(i, i % 2);
  EXPECT_TRUE(dict.removeValue(1));
  EXPECT_FALSE(dict.removeValue(1));
  EXPECT_EQ(dict.entries(), 3u);
  int sum = 0, walked = 0;
  KWTHDictIter<int, int> it(dict);
  // The order of a hashed walk is not relied on: the count and the key sum, 6, identify the
  // remaining keys.
  while (++it) {
    sum += it.key();
    EXPECT_EQ(it.value(), 0);
    ++walked;
  }
  EXPECT_EQ(walked, 3);
  EXPECT_EQ(sum, 0 + 2 + 4);
  KWTHDict<int, int> copy(dict);
  dict.clear();
  EXPECT_EQ(dict.entries(), 0u);
  EXPECT_EQ(copy.entries(), 3u);
}

// Equality looks at the text alone, so a probe can match a key that is another object. The int
// behind deleted has to outlive the Name, whose destructor writes to it.
struct Name {
  std::string text;
  int* deleted;
  ~Name() { ++*deleted; }
  bool operator==(const Name& o) const { return text == o.text; }
};
// Depends on the text only, as operator== does: equal names must hash alike or a lookup would miss
// them.
unsigned HashName(const Name& n) { return KWTString::Hash(KWTString(n.text.c_str())); }

TEST(KWTPtrHDictTest, KeysComparedByPointeeAndOnlyClearAndDestroyDeletes) {
  int deleted = 0;
  KWTPtrHDict<Name, Name> dict(HashName);
  auto* key = new Name{"k", &deleted};
  auto* value = new Name{"v", &deleted};
  dict.insertKeyAndValue(key, value);
  Name probe{"k", &deleted};
  EXPECT_EQ(dict.find(&probe), key);
  EXPECT_EQ(dict.findValue(&probe), value);
  // Removal only unlinks the pair, so key and value stay alive and can be inserted again below.
  EXPECT_TRUE(dict.remove(&probe));
  EXPECT_EQ(deleted, 0);
  dict.insertKeyAndValue(key, value);
  dict.clear();
  EXPECT_EQ(deleted, 0);
  dict.insertKeyAndValue(key, value);
  dict.clearAndDestroy();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(dict.entries(), 0u);
}

TEST(KWTHSetAndTable, SetRefusesEqualValuesTableKeepsThem) {
  KWTHSetT<int> set(HashInt);
  EXPECT_TRUE(set.insert(5));
  EXPECT_FALSE(set.Insert(5));
  EXPECT_EQ(set.entries(), 1u);
  KWTHTableT<int> table(HashInt);
  table.insert(5).insert(5).Insert(6);
  EXPECT_EQ(table.entries(), 3u);
  EXPECT_EQ(table.removeAll(5), 2u);
  EXPECT_TRUE(table.contains(6));
  int out = 0;
  EXPECT_TRUE(table.find(6, out));
  EXPECT_EQ(out, 6);
  KWTHSetIterT<int> it(set);
  EXPECT_TRUE(++it);
  EXPECT_EQ(it.key(), 5);
  EXPECT_EQ(it.value(), 5);
  EXPECT_FALSE(++it);
}

TEST(KWTOrderedVectorTTest, RemoveAllKeepsTheOthersInOrder) {
  KWTOrderedVectorT<int> v;
  for (int x : {7, 1, 7, 2, 7, 3}) v.append(x);
  EXPECT_EQ(v.occurrencesOf(7), 3u);
  EXPECT_EQ(v.removeAll(7), 3u);
  ASSERT_EQ(v.entries(), 3u);
  EXPECT_EQ(v[0], 1);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[2], 3);
  EXPECT_EQ(v.index(9), RW_NPOS);
  EXPECT_TRUE(v.remove(2));
  EXPECT_EQ(v[1], 3);
  EXPECT_THROW(v[2], RWBoundsErr);
  EXPECT_THROW(v.insertAt(3, 0), RWBoundsErr);
  EXPECT_EQ(v.entries(), 2u);
}

// Order and equality use rank alone; tag tells equal elements apart, which makes their relative
// order visible.
struct Ranked {
  int rank;
  int tag;
  bool operator<(const Ranked& o) const { return rank < o.rank; }
  bool operator==(const Ranked& o) const { return rank == o.rank; }
};

TEST(KWTPtrSortedVectorTest, EqualElementGoesAfterPresentOnesAndIndexAnswersFirst) {
  Ranked items[] = {{2, 0}, {1, 0}, {2, 1}, {3, 0}, {2, 2}};
  KWTPtrSortedVector<Ranked> v;
  for (Ranked& r : items) v.insert(&r);
  ASSERT_EQ(v.entries(), 5u);
  std::vector<std::pair<int, int>> order;
  for (std::size_t i = 0; i < v.entries(); ++i) order.emplace_back(v[i]->rank, v[i]->tag);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 0}}));
  // items[4] stands at index 3, but the search goes by rank and answers the first element of rank
  // 2.
  EXPECT_EQ(v.index(&items[4]), 1u);
  EXPECT_EQ(v.occurrencesOf(&items[0]), 3u);
  Ranked absent{9, 0};
  EXPECT_EQ(v.index(&absent), RW_NPOS);
  EXPECT_EQ(v.removeAll(&items[2]), 3u);
  EXPECT_EQ(v.entries(), 2u);
}

TEST(KWTListStackTTest, PopOfEmptyStackThrows) {
  KWTListStackT<int> stack;
  EXPECT_THROW(stack.pop(), KWTStackTNoItems);
  EXPECT_THROW(stack.top(), KWTStackTNoItems);
  stack.push(1);
  stack.push(2);
  EXPECT_EQ(stack.top(), 2);
  EXPECT_EQ(stack.pop(), 2);
  EXPECT_EQ(stack.entries(), 1u);
  EXPECT_FALSE(stack.isEmpty());
  stack.clear();
  EXPECT_TRUE(stack.isEmpty());
}

TEST(KWTVectorTTest, AccessIsCheckedAgainstTheLength) {
  // Length first, then the value for each element: two elements of 4. Growing by reshape() below
  // fills the new one with 0.
  KWTVectorT<int> v(2, 4);
  EXPECT_EQ(v.length(), 2u);
  EXPECT_EQ(v[1], 4);
  EXPECT_THROW(v[2], RWBoundsErr);
  v.reshape(3);
  EXPECT_EQ(v[2], 0);
}

TEST(KWTSmartPtrs, DeleteOnlyWhatTheyOwn) {
  int deleted = 0;
  { KWTSmartClassPtrT<Name> owner(new Name{"a", &deleted}); }
  EXPECT_EQ(deleted, 1);
  // Lives on the stack, so the pointer lent with KWTFalse must not delete it.
  Name kept{"b", &deleted};
  { KWTSmartPtrT<Name> lent(&kept, KWTFalse); }
  EXPECT_EQ(deleted, 1);
  Name* released = nullptr;
  {
    KWTSmartClassPtrT<Name> owner(new Name{"c", &deleted});
    // After release() the owner no longer deletes the object, so the test has to do it itself.
    released = owner.release();
  }
  EXPECT_EQ(deleted, 1);
  delete released;
  {
    KWTSmartVectorPtrT<int> array(new int[3]{1, 2, 3});
    EXPECT_EQ(array[2], 3);
  }
}

}  // namespace
