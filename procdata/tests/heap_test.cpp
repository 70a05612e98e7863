/*
 * Checks the allocation functions on a deliberately dirty heap, the out-of-memory message and the
 * busy cursor driven by heap traffic. DirtyHeap leaves 0xAB in new memory and can be told to fail
 * a request, so zeroed bytes and error paths are real results and not luck. The cursor tests
 * depend on exact operation counts: an extra allocation or free between set_decurse and a check
 * would shift the switch.
 */
#include "procdata/core/heap.h"

#include <gtest/gtest.h>

#include "base/basicutil/memory_hooks.h"
#include "base/basicutil/string_functions.h"
#include "platform/core/services.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

using pm::test::DirtyHeap;

class HeapTest : public pm::test::ProcdataTest {
 protected:
  DirtyHeap heap_;
};

bool AllBytes(const void* block, std::size_t from, std::size_t to, unsigned char value) {
  const auto* p = static_cast<const unsigned char*>(block);
  for (std::size_t i = from; i < to; ++i) {
    if (p[i] != value) return false;
  }
  return true;
}

// farzfree answers null, which lets a caller clear its pointer in the same statement. Size zero is
// no failure: null comes back and no box is shown.
TEST_F(HeapTest, AllocationsAreZeroAndSizeZeroAllocatesNothing) {
  void* block = farzmalloc(100);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(AllBytes(block, 0, 100, 0));
  EXPECT_EQ(farzfree(block), nullptr);
  EXPECT_EQ(farzmalloc(0), nullptr);
  EXPECT_EQ(farzfree(nullptr), nullptr);
  void* many = farzcalloc(10, 7);
  EXPECT_TRUE(AllBytes(many, 0, 70, 0));
  farzfree(many);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(HeapTest, RecallocKeepsOldBytesAndZeroFillsWhatItAdds) {
  auto* block = static_cast<unsigned char*>(farzcalloc(3, 8));
  // The values 1 to 24 are neither zero nor the heap's fill pattern, so a lost byte can't pass for
  // a kept one.
  for (int i = 0; i < 24; ++i) block[i] = static_cast<unsigned char>(i + 1);
  block = static_cast<unsigned char*>(farzrecalloc(block, 3, 5, 8));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(block[i], i + 1);
  EXPECT_TRUE(AllBytes(block, 24, 40, 0));
  EXPECT_EQ(farzrecalloc(block, 5, 0, 8), nullptr);  // freed
}

TEST_F(HeapTest, PlainReallocDoesNotZeroAndSizeZeroFrees) {
  auto* block = static_cast<unsigned char*>(farzmalloc(4));
  block = static_cast<unsigned char*>(fardrealloc(block, 8));
  EXPECT_TRUE(AllBytes(block, 0, 4, 0));
  // The fill pattern shows through: whoever grows a block with fardrealloc has to set the new
  // bytes.
  EXPECT_TRUE(AllBytes(block, 4, 8, 0xAB));
  EXPECT_EQ(fardrealloc(block, 0), nullptr);
  void* fresh = farzrealloc(nullptr, 0, 16);  // a null block allocates
  EXPECT_TRUE(AllBytes(fresh, 0, 16, 0));
  farzfree(fresh);
}

TEST_F(HeapTest, FailuresShowOutOfMemoryOncePerCall) {
  AnswerBoxes(4);
  DirtyHeap::FailNext(1);
  EXPECT_EQ(farzmalloc(16), nullptr);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "0. Out of Memory");
  EXPECT_EQ(Boxes()[0].type, 0x1010u);
  EXPECT_EQ(Boxes()[0].helpId, 10328u);

  void* block = farzmalloc(8);
  DirtyHeap::FailNext(1);
  // After a failed growth the block has its old size and still belongs to the caller, so a
  // non-null answer alone doesn't prove success.
  EXPECT_EQ(farzrealloc(block, 8, 64), block);  // old block back unchanged
  DirtyHeap::FailNext(1);
  EXPECT_EQ(fardrealloc(block, 64), block);
  EXPECT_EQ(Boxes().size(), 3u);
  // A count whose byte size does not fit in 32 bits fails, not wraps.
  EXPECT_EQ(farzcalloc(0x10000, 0x10001), nullptr);
  // The product is 0x100010000; cut to 32 bits it would be 0x10000, and a far too small block
  // would pass for success.
  EXPECT_EQ(Boxes().size(), 4u);
  farzfree(block);
}

class BusyCursorTest : public HeapTest {
 protected:
  BusyCursorTest() {
    first_ = LoadCursor(nullptr, IDC_WAIT);
    second_ = LoadCursor(nullptr, IDC_SIZEALL);
    before_ = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(before_);
    pm::procdata::SetBusyCursors(first_, second_);
  }
  // Each round is two heap operations, one allocation and one free.
  static void Ticks(int n) {
    for (int i = 0; i < n; ++i) farzfree(farzmalloc(1));
  }
  pm::platform::ScopedService<pm::platform::ScriptedCursor> cursor_;
  HCURSOR first_, second_, before_;
};

TEST_F(BusyCursorTest, EveryFiftySecondHeapOperationSwitchesCursor) {
  set_decurse();
  ASSERT_EQ(cursor_->Shown().size(), 1u);
  EXPECT_EQ(cursor_->Shown().back(), first_);
  Ticks(25);                   // 50 ticks
  farzmalloc(0);               // allocates nothing, counts nothing
  farzfree(nullptr);           // frees nothing, counts nothing
  void* kept = farzmalloc(1);  // 51st
  EXPECT_EQ(cursor_->Shown().size(), 1u);
  farzfree(kept);  // 52nd
  // Operation 52 makes the switch and the count starts over, so the next one comes at 2 * 52 =
  // 104.
  ASSERT_EQ(cursor_->Shown().size(), 2u);
  EXPECT_EQ(cursor_->Shown().back(), second_);
  Ticks(25);             // 50 more
  kept = farzmalloc(1);  // 51st since the switch
  EXPECT_EQ(cursor_->Shown().size(), 2u);
  farzfree(kept);  // 104th in all
  ASSERT_EQ(cursor_->Shown().size(), 3u);
  EXPECT_EQ(cursor_->Shown().back(), first_);

  end_decurse();
  EXPECT_EQ(cursor_->Shown().back(), before_);
  const auto shown = cursor_->Shown().size();
  // These are 400 operations, enough for seven switches if the counting still acted on the cursor.
  Ticks(200);
  EXPECT_EQ(cursor_->Shown().size(), shown);
}

TEST_F(BusyCursorTest, WithoutSettingsCursorsNothingHappens) {
  pm::procdata::SetBusyCursors(nullptr, nullptr);
  set_decurse();
  Ticks(100);
  // With no cursors set the state comes back unchanged, 1 for 1, where it would otherwise flip to
  // 0.
  EXPECT_EQ(toggle_cursor(1), 1);
  EXPECT_TRUE(cursor_->Shown().empty());
}

TEST_F(BusyCursorTest, ToggleAnswersTheOtherState) {
  EXPECT_EQ(toggle_cursor(1), 0);
  EXPECT_EQ(cursor_->Shown().back(), second_);
  EXPECT_EQ(toggle_cursor(0), 1);
  EXPECT_EQ(cursor_->Shown().back(), first_);
}

}  // namespace

namespace {

TEST_F(HeapTest, BaseUtilitiesAllocateFromThisHeap) {
  // Installed by the fixture as at start-up: either side frees the other's texts.
  char* copy = CopyStr("abc");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(farzfree(copy), nullptr);
  char* block = static_cast<char*>(farzmalloc(8));
  EXPECT_EQ(DeallocateArdelMemory(block), nullptr);
  // The inner copy is handed over to NAppendStr; only the returned pointer is kept and freed.
  char* grown = NAppendStr(CopyStr("ab"), "cd", 2);
  EXPECT_STREQ(grown, "abcd");
  farzfree(grown);
  // Without memory the base utilities' copy fails and the user is told once.
  AnswerBoxes(1);
  DirtyHeap::FailNext(1);
  EXPECT_EQ(CopyStr("abc"), nullptr);
  EXPECT_EQ(Boxes().size(), 1u);
}

}  // namespace
