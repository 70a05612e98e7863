#include "framework/coremeta/gv_block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/tests/gv_unit_types.h"
#include "framework/coremeta/tests/gv_value_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

using pm::coremeta::BlockPool;
using namespace coremeta_test;

namespace {

struct Block {
  unsigned char* at;
  std::size_t size;
  unsigned char mark;
};

// Blocks of every pooled size and some larger, filled with a mark each:
// no block may overlap another, each is aligned for any item, and a freed
// block is handed out again before new memory is carved.
TEST(BlockPoolTest, BlocksAreAlignedDisjointAndReused) {
  std::mt19937 random(218);
  std::vector<Block> blocks;
  for (int round = 0; round < 3; ++round) {
    for (std::size_t size = 1; size <= BlockPool::kLargestPooled + 64; size += 7) {
      auto mark = static_cast<unsigned char>(random());
      auto* at = static_cast<unsigned char*>(BlockPool::Take(size));
      ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % alignof(std::max_align_t), 0u) << size;
      std::memset(at, mark, size);
      blocks.push_back({at, size, mark});
    }
    // Every other block freed and made again between the rounds.
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
      BlockPool::Give(blocks[i].at, blocks[i].size);
      blocks[i].at = nullptr;
    }
    for (Block& block : blocks)
      if (block.at == nullptr) {
        block.at = static_cast<unsigned char*>(BlockPool::Take(block.size));
        std::memset(block.at, block.mark, block.size);
      }
  }
  for (const Block& block : blocks)
    for (std::size_t i = 0; i < block.size; ++i)
      ASSERT_EQ(block.at[i], block.mark) << "a block of " << block.size << " was overwritten";
  for (const Block& block : blocks) BlockPool::Give(block.at, block.size);

  // The last freed block of a size class is the next one handed out, for
  // any size of the class; another class does not take it.
  void* freed = BlockPool::Take(40);
  BlockPool::Give(freed, 40);
  void* other = BlockPool::Take(20);
  EXPECT_NE(other, freed);
  EXPECT_EQ(BlockPool::Take(33), freed);
  BlockPool::Give(freed, 33);
  BlockPool::Give(other, 20);
}

// A thread that ends hands its free blocks to the other threads, and a
// block may be freed by another thread than the one that made it.
TEST(BlockPoolTest, BlocksOfAnEndedThreadServeTheOthers) {
  constexpr int kBlocks = 20000;
  constexpr std::size_t kSize = 96;
  std::vector<void*> madeHere;
  for (int i = 0; i < kBlocks; ++i) madeHere.push_back(BlockPool::Take(kSize));
  std::thread([&] {
    // Freed by this thread, then more made and freed here.
    for (void* block : madeHere) BlockPool::Give(block, kSize);
    std::vector<void*> mine;
    for (int i = 0; i < kBlocks; ++i) mine.push_back(BlockPool::Take(kSize));
    for (void* block : mine) BlockPool::Give(block, kSize);
  }).join();
  const std::size_t slabs = BlockPool::GetFigures().slabs;
  std::vector<void*> again;
  for (int i = 0; i < kBlocks; ++i) again.push_back(BlockPool::Take(kSize));
  EXPECT_EQ(BlockPool::GetFigures().slabs, slabs)
      << "the ended thread's blocks were not taken again";
  for (void* block : again) BlockPool::Give(block, kSize);
}

#if defined(__SANITIZE_ADDRESS__)
// A freed block stays poisoned until it is handed out again, so that a use
// after free is still reported.
TEST(BlockPoolTest, FreeBlocksArePoisoned) {
  auto* block = static_cast<char*>(BlockPool::Take(64));
  EXPECT_FALSE(__asan_region_is_poisoned(block, 64));
  BlockPool::Give(block, 64);
  EXPECT_TRUE(__asan_address_is_poisoned(block + 8));
  EXPECT_TRUE(__asan_address_is_poisoned(block + 63));
  auto* again = static_cast<char*>(BlockPool::Take(64));
  ASSERT_EQ(again, block);
  EXPECT_FALSE(__asan_region_is_poisoned(again, 64));
  BlockPool::Give(again, 64);
}
#endif

// A persistence unit: its removal is one larger removal of its tree.
constexpr std::int16_t kUnit = 1020;
class UnitObject : public PlainObject<kUnit> {
 public:
  using PlainObject<kUnit>::PlainObject;
  KWTBoolean IsPersistenceUnit() const override { return KWTTrue; }

 protected:
  ~UnitObject() override = default;
};

class BlockPoolObjectsTest : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    new GVObjectFactoryT<UnitObject, GVObject>(kUnit, "Unit", 1, 0, 1, 0, KWTTrue, KWTFalse);
  }
  // Objects of three classes with values, value lists and references to
  // one another (so subscriptions too); every tenth object refers to an
  // object outside the tree.
  GVObject* Build(std::int16_t rootType, GVObject* outside) {
    GVObject* root = Make(rootType);
    std::vector<GVObject*> objects;
    for (int i = 0; i < 3000; ++i) {
      GVObject* owner = objects.empty() || i % 5 == 0 ? root : objects.back();
      GVObject* object = Make(i % 3 == 0 ? kT1 : i % 3 == 1 ? kT2 : kT3, owner);
      GVSPropertyAccessorT<long> number(i);
      object->SetProperty(kInteger, number, 2);
      SetString(object, kName, "an object with a name too long to sit inside a string");
      KWTSList<long> numbers;
      for (long n = 0; n < i % 7; ++n) numbers.append(n);
      GVVPropertyAccessorT<long> list(numbers);
      object->SetProperty(kIntegerList, list, 2);
      objects.push_back(object);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
      GVSRefAccessor ref(i % 10 == 0 ? outside : objects[(i * 7919 + 1) % objects.size()]);
      objects[i]->SetProperty(kReference, ref, 2);
    }
    Forget(root);
    return root;
  }
};

// A tree removed whole gives back every block its objects, properties,
// property slots and subscription records took, whether it is a unit (one
// larger removal) or a plain tree, and the same tree made again takes no
// new slab. The object outside that the tree referred to is left with no
// live record of a removed subscriber (its dead records go with it).
TEST_F(BlockPoolObjectsTest, ATreeRemovedWholeGivesBackEveryBlock) {
  for (std::int16_t rootType : {kUnit, kT1}) {
    SCOPED_TRACE(rootType);
    const std::int64_t before = BlockPool::GetFigures().blocksInUse;
    GVObject* outside = Make(kT1);
    GVObject* root = Build(rootType, outside);
    EXPECT_GT(BlockPool::GetFigures().blocksInUse, before + 3000 * 5);
    root->Expunge(KWTTrue);
    const std::size_t slabs = BlockPool::GetFigures().slabs;
    root = Build(rootType, outside);
    EXPECT_EQ(BlockPool::GetFigures().slabs, slabs);
    root->Expunge(KWTTrue);
    for (GVSubscriberReference* record : outside->GetSubscriberList().items())
      EXPECT_EQ(record->GetReferenceCount(), 0u);
    Forget(outside);
    outside->Expunge(KWTTrue);
    EXPECT_EQ(BlockPool::GetFigures().blocksInUse, before);
  }
}

}  // namespace
