/*
 * Checks a bit vector with its word and byte images, a vector of pointers that owns nothing unless
 * told to destroy, and a tree that hands its items back in sorted order. The images do not carry
 * the bit length, so the tests pass it again when they read one back and compare the result with
 * the original. For the two containers, small item types count their destructor calls, which shows
 * who frees an item and when.
 */
#include "platform/core/rwadapters.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

// Collects the positions of the set bits, so that a failed comparison prints them.
std::vector<std::size_t> SetBits(const RWBitVec& v) {
  std::vector<std::size_t> bits;
  for (std::size_t i = 0; i < v.length(); ++i) {
    if (v.testBit(i)) bits.push_back(i);
  }
  return bits;
}

TEST(RWBitVec, ImageHoldsBitIInWordIShift5AtBitIAnd31) {
  struct Case {
    const char* name;
    std::size_t length;
    bool initial;
    std::vector<std::size_t> bits;
    std::vector<std::uint8_t> image;
  };
  // Words are stored with the low byte first. Bit 32 has word index 32 >> 5 = 1 and bit index 0,
  // so it is 0x01 in byte 4; bit 9 is 0x02 in byte 1. Space is taken in whole words, so 16 bits
  // still fill 4 bytes.
  const Case cases[] = {
      {"no bits, no words", 0, false, {}, {}},
      {"32 bits need one word", 32, false, {0, 31}, {0x01, 0x00, 0x00, 0x80}},
      {"33 bits need two words", 33, false, {1, 32}, {0x02, 0, 0, 0, 0x01, 0, 0, 0}},
      {"bit 9 is in the second byte", 16, false, {9}, {0x00, 0x02, 0x00, 0x00}},
      {"all set keeps the bits past the length clear",
       40,
       true,
       {},
       {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00}},
      {"one bit set initially", 1, true, {}, {0x01, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RWBitVec v(c.length, c.initial);
    for (std::size_t b : c.bits) v.setBit(b);
    EXPECT_EQ(v.ToImage(), c.image);
    EXPECT_EQ(v.ToWords().size(), RWBitVec::WordCount(c.length));
    auto back = RWBitVec::FromImage(c.image.data(), c.image.size(), c.length);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, v);
  }
}

TEST(RWBitVec, WordsAndImageRoundTripForEveryLength) {
  // A fixed seed gives the same bits on each run, so a failure can be repeated. The lengths lie on
  // both sides of the word borders at 32 and 64.
  std::mt19937 rng(3);
  for (std::size_t length : {1u, 31u, 32u, 33u, 63u, 64u, 65u, 100u}) {
    SCOPED_TRACE(length);
    RWBitVec v(length);
    for (std::size_t i = 0; i < length; ++i) {
      if (rng() % 2) v.setBit(i);
    }
    auto words = v.ToWords();
    EXPECT_EQ(RWBitVec::FromWords(words.data(), words.size(), length), v);
    auto image = v.ToImage();
    ASSERT_EQ(image.size(), 4 * RWBitVec::WordCount(length));
    EXPECT_EQ(RWBitVec::FromImage(image.data(), image.size(), length), v);
  }
}

TEST(RWBitVec, ShortImageIsRejectedAndStrayHighBitsAreDropped) {
  const std::uint8_t image[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // 33 bits need two words, or 8 bytes, so 7 are too few. A null pointer with no bytes is accepted
  // only for length 0.
  EXPECT_FALSE(RWBitVec::FromImage(image, 7, 33).has_value());
  EXPECT_FALSE(RWBitVec::FromImage(nullptr, 0, 1).has_value());
  EXPECT_TRUE(RWBitVec::FromImage(nullptr, 0, 0).has_value());

  auto v = RWBitVec::FromImage(image, 8, 33);
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(SetBits(*v).size(), 33u);
  // In the second word only bit 32 is inside the length, which leaves 0x01. The bits past it must
  // be cleared on reading, or the vector would differ from one filled with 33 set bits.
  EXPECT_EQ(v->ToImage(), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0}));
  EXPECT_EQ(*v, RWBitVec(33, true));

  // Fewer words than the length needs: the rest read as clear.
  const std::uint32_t one = 0x5;
  // Unlike the byte image, a short list of words is not refused. The value 0x5 sets bits 0 and 2.
  auto w = RWBitVec::FromWords(&one, 1, 64);
  EXPECT_EQ(SetBits(w), (std::vector<std::size_t>{0, 2}));
}

TEST(RWBitVec, BitsPastTheLengthAreNeverSetAndCheckedReadThrows) {
  RWBitVec v(32);
  // The length is 32, so 32 is the first index outside. Writes there are ignored and testBit
  // answers false; only operator[] throws.
  v.setBit(32);
  v.setBit(1000);
  EXPECT_EQ(v, RWBitVec(32));
  EXPECT_FALSE(v.testBit(32));
  v.setBit(5);
  v.clearBit(40);
  EXPECT_TRUE(v[5]);
  EXPECT_FALSE(v[6]);
  EXPECT_THROW((void)v[32], RWBoundsErr);
  v.clearBit(5);
  EXPECT_EQ(v, RWBitVec(32));
  // The length is part of equality, even when no bit is set.
  EXPECT_NE(RWBitVec(32), RWBitVec(33));
}

// Adds one to the caller's counter when destroyed, so that counter must outlive the object.
struct Counted {
  explicit Counted(int id, int* destroyed) : id(id), destroyed(destroyed) {}
  ~Counted() { ++*destroyed; }
  int id;
  int* destroyed;
};

// Dereferences each entry, so the vector must hold no null when this is called.
std::vector<int> Ids(const RWTPtrOrderedVector<Counted>& v) {
  std::vector<int> ids;
  for (std::size_t i = 0; i < v.entries(); ++i) ids.push_back(v[i]->id);
  return ids;
}

TEST(RWBitVec, SumCountsSetBitsAndResizeKeepsTheBitsBelowBothLengths) {
  RWBitVec v(32);
  for (std::size_t i : {1u, 2u, 5u, 31u}) v.setBit(i);
  EXPECT_EQ(v.sum(), 4u);
  v.resize(41);
  EXPECT_EQ(v.length(), 41u);
  EXPECT_EQ(v.sum(), 4u);
  EXPECT_TRUE(v.testBit(31));
  EXPECT_FALSE(v.testBit(40));
  v.setBit(40);
  EXPECT_EQ(v.sum(), 5u);
  // Shrinking drops the bits past the new length; growing again adds them off.
  v.resize(3);
  EXPECT_EQ(v.sum(), 2u);
  v.resize(64);
  EXPECT_EQ(v.sum(), 2u);
  EXPECT_FALSE(v.testBit(5));
  EXPECT_FALSE(v.testBit(40));
  v.resize(0);
  EXPECT_EQ(v.sum(), 0u);
}

TEST(RWTPtrOrderedVector, InsertAndRemoveShiftTheRestAndBadIndexesThrow) {
  int destroyed = 0;
  // Ownership stays here; the vector under test gets bare pointers.
  std::vector<std::unique_ptr<Counted>> owned;
  for (int id = 0; id < 4; ++id) owned.push_back(std::make_unique<Counted>(id, &destroyed));
  // The 2 is no limit, since four items go in.
  RWTPtrOrderedVector<Counted> v(2);
  EXPECT_TRUE(v.isEmpty());
  v.insert(owned[0].get());
  v.append(owned[2].get());
  v.insertAt(1, owned[1].get());
  v.insertAt(3, owned[3].get());  // at the end
  EXPECT_EQ(Ids(v), (std::vector<int>{0, 1, 2, 3}));

  // removeAt returns the pointer and does not delete the item.
  EXPECT_EQ(v.removeAt(1), owned[1].get());
  EXPECT_EQ(Ids(v), (std::vector<int>{0, 2, 3}));
  // Indexing gives a reference to the stored pointer, so entries can be swapped in place.
  std::swap(v[0], v[2]);
  EXPECT_EQ(Ids(v), (std::vector<int>{3, 2, 0}));

  EXPECT_THROW(v[3], RWBoundsErr);
  EXPECT_THROW(v.removeAt(3), RWBoundsErr);
  // Inserting at an index equal to the number of entries appends, as above; with three entries, 4
  // is one too far. The failed calls leave the content as it was.
  EXPECT_THROW(v.insertAt(4, owned[1].get()), std::out_of_range);
  EXPECT_EQ(v.entries(), 3u);
  v.clear();
  EXPECT_TRUE(v.isEmpty());
  EXPECT_EQ(destroyed, 0);  // the vector owns nothing
}

TEST(RWTPtrOrderedVector, ClearAndDestroyDeletesEveryItemAndSkipsNull) {
  int destroyed = 0;
  RWTPtrOrderedVector<Counted> v;
  // release gives up ownership, so clearAndDestroy is what frees these items.
  v.insert(std::make_unique<Counted>(1, &destroyed).release());
  v.insert(nullptr);
  v.insert(std::make_unique<Counted>(2, &destroyed).release());
  v.clearAndDestroy();
  EXPECT_EQ(destroyed, 2);
  EXPECT_TRUE(v.isEmpty());
}

struct Keyed : RWCollectable {
  Keyed(int key, int tag, int* destroyed = nullptr) : key(key), tag(tag), destroyed(destroyed) {}
  ~Keyed() override {
    if (destroyed != nullptr) ++*destroyed;
  }
  // The cast is unchecked, so a tree may hold only Keyed items. Subtracting is enough for the
  // small keys used here; keys far apart could overflow int.
  int compareTo(const RWCollectable* other) const override {
    return key - static_cast<const Keyed*>(other)->key;
  }
  int key;
  int tag;
  int* destroyed;
};

TEST(RWBinaryTree, WalksInOrderWithEqualItemsInInsertionOrder) {
  std::vector<std::unique_ptr<Keyed>> items;
  const int keys[] = {5, 3, 9, 3, 1, 3};
  for (int i = 0; i < 6; ++i) items.push_back(std::make_unique<Keyed>(keys[i], i));
  RWBinaryTree tree;
  for (auto& item : items) EXPECT_EQ(tree.insert(item.get()), item.get());
  // A null item is refused with a null result and is not counted.
  EXPECT_EQ(tree.insert(nullptr), nullptr);
  EXPECT_EQ(tree.entries(), 6u);

  RWBinaryTreeIterator it(tree);
  std::vector<int> tags;
  while (RWCollectable* c = it()) tags.push_back(static_cast<Keyed*>(c)->tag);
  // The tags are insertion numbers. Key 1 has tag 4, the three items with key 3 follow as 1, 3, 5,
  // then key 5 with tag 0 and key 9 with tag 2.
  EXPECT_EQ(tags, (std::vector<int>{4, 1, 3, 5, 0, 2}));
  EXPECT_EQ(it(), nullptr);  // stays at the end
  it.reset();
  EXPECT_EQ(it(), items[4].get());
  tree.clear();
  EXPECT_TRUE(tree.isEmpty());
}

TEST(RWBinaryTree, WalkSurvivesFreeingEachItemAndClearAndDestroyFreesAll) {
  int destroyed = 0;
  RWBinaryTree tree;
  for (int k : {2, 1, 3}) tree.insert(std::make_unique<Keyed>(k, k, &destroyed).release());
  RWBinaryTreeIterator it(tree);
  std::vector<int> keys;
  while (RWCollectable* c = it()) {  // the sort's walk frees each item it takes
    keys.push_back(static_cast<Keyed*>(c)->key);
    // Frees the item before the next step, so the iterator must not read an item it has already
    // returned.
    std::unique_ptr<RWCollectable> freed(c);
  }
  // The tree still holds pointers to the freed items. clear drops them without touching the items,
  // and must come before the next insert, which would compare against them.
  tree.clear();
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(destroyed, 3);

  for (int k : {2, 2, 1}) tree.insert(std::make_unique<Keyed>(k, k, &destroyed).release());
  tree.clearAndDestroy();
  // Three from the walk and three now: both items with key 2 are kept and freed.
  EXPECT_EQ(destroyed, 6);
  EXPECT_TRUE(tree.isEmpty());
  // The iterator is still bound to the tree, so after a reset it sees that the tree is empty.
  it.reset();
  EXPECT_EQ(it(), nullptr);

  // Items without their own order sort by address, consistently.
  RWCollectable a;
  RWCollectable b;
  EXPECT_EQ(a.compareTo(&a), 0);
  EXPECT_EQ(a.compareTo(&b), -b.compareTo(&a));
  EXPECT_NE(a.compareTo(&b), 0);
}

}  // namespace
