#include "base/basicutil/status_strings.h"

#include <gtest/gtest.h>

#include "base/basicutil/string_functions.h"
#include "base/basicutil/tests/test_heap.h"
#include "platform/core/module.h"
#include "platform/core/resources.h"

namespace {

using pm::test::TestHeap;

class StatusStringsTest : public ::testing::Test {
 protected:
  StatusStringsTest() : resources_(pm::platform::GetOrCreateModule("basicutil_testres")) {
    status_.LoadStatusStrings();
    set_global_status_strings(&status_);
  }
  ~StatusStringsTest() override { status_.FreeStatusStrings(); }

  TestHeap heap_;
  pm::platform::ScopedResourceHandle resources_;
  XVStatusString status_;
};

TEST_F(StatusStringsTest, NamesLoadFromTheStringTable) {
  EXPECT_STREQ(status_.GetWorking(), "WORKING");
  EXPECT_STREQ(status_.GetDraft(), "DRAFT");
  EXPECT_STREQ(status_.GetUnknown(), "UNKNOWN");
  EXPECT_EQ(status_.GetRecommendedLength(), 11);
  EXPECT_EQ(status_.GetStatusFromId(3), status_.GetPublication());
  EXPECT_EQ(status_.GetStatusFromId(5), nullptr);
}

TEST_F(StatusStringsTest, ResolveTurnsEqualCopiesIntoTheSharedText) {
  char* copy = CopyStr("DRAFT");
  char* resolved = qn_resolve_status(copy);
  EXPECT_EQ(resolved, status_.GetDraft());
  EXPECT_EQ(status_.GetStatusEditCode(resolved), 2);
  EXPECT_EQ(TestHeap::SizeOf(copy), -1);  // the copy was freed

  char* other = CopyStr("Draft");
  EXPECT_EQ(qn_resolve_status(other), other);
  EXPECT_EQ(status_.GetStatusEditCode(other), 5);
  EXPECT_EQ(status_.GetStatusEditCode(nullptr), 0);
  EXPECT_EQ(status_.ResolveStatus(nullptr), nullptr);
}

TEST_F(StatusStringsTest, ClassifyAndFreeKeepSharedTexts) {
  int id = -1;
  EXPECT_EQ(status_.ClassifyStatus(status_.GetPublication(), id), XVStatusString::kSharedText);
  EXPECT_EQ(id, 3);
  char* copy = CopyStr("PUBLICATION");  // equal text, other pointer
  EXPECT_EQ(status_.ClassifyStatus(copy, id), XVStatusString::kPrivateText);
  EXPECT_EQ(id, 4);
  id = -1;
  EXPECT_EQ(status_.ClassifyStatus(nullptr, id), XVStatusString::kNoText);
  EXPECT_EQ(id, -1);

  const std::size_t before = TestHeap::LiveBlocks();
  qn_free_status(status_.GetDraft());
  EXPECT_EQ(TestHeap::LiveBlocks(), before);
  qn_free_status(copy);
  EXPECT_EQ(TestHeap::LiveBlocks(), before - 1);
}

TEST_F(StatusStringsTest, CopiesShareTheTextsAndFreeingEmptiesNames) {
  XVStatusString copy(status_);
  EXPECT_EQ(copy.GetDraft(), status_.GetDraft());
  status_.FreeStatusStrings();
  EXPECT_EQ(status_.GetDraft(), nullptr);
  EXPECT_EQ(status_.GetDraftLength(), 0);
  // Nothing equals a name that is not loaded.
  char* text = CopyStr("DRAFT");
  EXPECT_EQ(status_.ResolveStatus(text), text);
}

TEST(StatusStringsNoTableTest, MissingStringsLeaveNamesEmpty) {
  TestHeap heap;
  pm::platform::ScopedResourceHandle none(pm::platform::GetOrCreateModule("no_such_strings"));
  XVStatusString status;
  status.LoadStatusStrings();
  EXPECT_EQ(status.GetWorking(), nullptr);
  EXPECT_EQ(qn_resolve_status(nullptr), nullptr);  // nothing registered
}

TEST(XVStringTest, NullEqualsEmptyAndCopiesAreTerminated) {
  TestHeap heap;
  XVString empty;
  EXPECT_TRUE(empty == static_cast<const char*>(nullptr));
  EXPECT_EQ(empty.AllocateNullTerminated(), nullptr);
  XVString s("abc");
  EXPECT_TRUE(s == "abc");
  EXPECT_FALSE(s == "ABC");
  char* copy = s.AllocateNullTerminated();
  EXPECT_STREQ(copy, "abc");
  EXPECT_EQ(TestHeap::SizeOf(copy), 4);
}

TEST(DumpFlagTest, StoresAndResets) {
  qn_set_dump_flag(7);
  EXPECT_EQ(qn_get_dump_flag(), 7);
  pm::basicutil::ResetBasicUtil();
  EXPECT_EQ(qn_get_dump_flag(), 0);
}

}  // namespace
