#include "base/basicutil/file_strings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/basicutil/memory_hooks.h"
#include "base/basicutil/tests/test_heap.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winfile.h"

namespace {

using pm::test::TestHeap;

// A file in the test's folder, opened for reading and writing.
class FileStringsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (pm::test::TempDir() / "strings.bin").string();
    Open(CREATE_ALWAYS);
  }
  void TearDown() override { CloseHandle(file_); }

  void Open(DWORD disposition) {
    if (file_) CloseHandle(file_);
    file_ = CreateFile(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file_, INVALID_HANDLE_VALUE);
  }
  // Replaces the file by these bytes, positioned at the start.
  void Bytes(const std::string& bytes) {
    CloseHandle(file_);
    file_ = nullptr;
    pm::test::WriteTempFile("strings.bin", bytes);
    Open(OPEN_EXISTING);
  }
  std::string Contents() { return pm::test::ReadFile(path_); }
  void Rewind() { SetFilePointer(file_, 0, nullptr, FILE_BEGIN); }

  TestHeap heap_;
  std::string path_;
  HANDLE file_ = nullptr;
};

TEST_F(FileStringsTest, CountedStringLayoutIsByteExact) {
  struct Case {
    const char* name;
    const char* text;
    int always;
    std::string bytes;
  } cases[] = {
      {"abc", "abc", 0, std::string("\x04\0\0\0abc\0", 8)},
      {"empty text", "", 0, std::string(4, '\0')},
      {"null text, always", nullptr, 1, std::string(4, '\0')},
      {"null text, not always", nullptr, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open(CREATE_ALWAYS);
    EXPECT_EQ(WriteStringToFile(file_, c.text, c.always), 1);
    EXPECT_EQ(Contents(), c.bytes);
  }
}

TEST_F(FileStringsTest, ModeTwoAndSixGiveBlocksOfCountAndCountPlusOne) {
  ASSERT_EQ(WriteStringToFile(file_, "abc", 0), 1);
  ASSERT_EQ(WriteStringToFile(file_, "abc", 0), 1);
  Rewind();
  char* two = ReadStringFromFile(77, file_, 1, 2);
  char* six = ReadStringFromFile(77, file_, 1, 6);
  ASSERT_NE(two, READSTRING_FAILED);
  ASSERT_NE(six, READSTRING_FAILED);
  EXPECT_STREQ(two, "abc");
  EXPECT_STREQ(six, "abc");
  EXPECT_EQ(TestHeap::SizeOf(two), 4);
  EXPECT_EQ(TestHeap::SizeOf(six), 5);
}

TEST_F(FileStringsTest, EmptyTextReadsBackAsNullAndAbsentReadsNothing) {
  Bytes(std::string(4, '\0') + "X");
  EXPECT_EQ(ReadStringFromFile(77, file_, 0, 2), nullptr);  // nothing read
  EXPECT_EQ(ReadStringFromFile(77, file_, 1, 2), nullptr);  // count 0
  char x = 0;
  EXPECT_TRUE(ReadBufferFromFile(file_, &x, 1));
  EXPECT_EQ(x, 'X');
}

TEST_F(FileStringsTest, OldRevisionReadsTwoByteCount) {
  Bytes(std::string("\x03\0ab\0", 5));
  char* text = ReadStringFromFile(58, file_, 1, 2);
  ASSERT_NE(text, READSTRING_FAILED);
  EXPECT_STREQ(text, "ab");
}

TEST_F(FileStringsTest, DamagedCountsGiveFailureMarkerWithoutLargeBlocks) {
  struct Case {
    const char* name;
    short revision;
    std::string bytes;
  } cases[] = {
      {"count past end", 77, std::string("\x10\0\0\0abc", 7)},
      {"huge count", 77,
       std::string("\xF0\xFF\xFF\x7F"
                   "abc",
                   7)},
      {"count of all ones", 77, std::string("\xFF\xFF\xFF\xFF", 4)},
      {"short count", 77, std::string("\x04\0", 2)},
      {"negative old count", 58,
       std::string("\xFF\xFF"
                   "ab",
                   4)},
      {"old count past end", 58, std::string("\x09\0ab", 4)},
      {"nothing at all", 77, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes(c.bytes);
    EXPECT_EQ(ReadStringFromFile(c.revision, file_, 1, 2), READSTRING_FAILED);
    EXPECT_LT(TestHeap::LargestRequest(), 64);
    EXPECT_EQ(TestHeap::LiveBlocks(), 0u);
  }
}

TEST_F(FileStringsTest, TextStoredWithoutZeroComesBackTerminated) {
  Bytes(std::string("\x03\0\0\0abc", 7));
  char* text = ReadStringFromFile(77, file_, 1, 2);
  ASSERT_NE(text, READSTRING_FAILED);
  ASSERT_NE(text, nullptr);
  EXPECT_GE(TestHeap::SizeOf(text), 4);
  EXPECT_STREQ(text, "abc");
}

TEST_F(FileStringsTest, AllocationFailureIsTheFailureMarker) {
  ASSERT_EQ(WriteStringToFile(file_, "abc", 0), 1);
  Rewind();
  TestHeap::FailNext(1);
  EXPECT_EQ(ReadStringFromFile(77, file_, 1, 2), READSTRING_FAILED);
}

TEST_F(FileStringsTest, ModeZeroReflowsParagraphs) {
  ASSERT_EQ(WriteStringToFile(file_, "one\r\n two\r\n\r\nthree\r\n", 0), 1);
  ASSERT_EQ(WriteStringToFile(file_, "one\r\n two\r\n\r\nthree\r\n", 0), 1);
  Rewind();
  char* zero = ReadStringFromFile(77, file_, 1, 0);
  char* one = ReadStringFromFile(77, file_, 1, 1);
  EXPECT_STREQ(zero, "one two\r\nthree");
  EXPECT_STREQ(one, "one two\r\n\r\nthree");
}

TEST_F(FileStringsTest, CStringRoundTripAndDamagedCount) {
  ASSERT_EQ(WriteCStringToFile(file_, "hello"), 1);
  ASSERT_EQ(WriteCStringToFile(file_, ""), 1);
  EXPECT_EQ(Contents(), std::string("\x06\0\0\0hello\0\0\0\0\0", 14));
  Rewind();
  std::string s = "old";
  EXPECT_EQ(ReadCStringFromFile(file_, s), 1);
  EXPECT_EQ(s, "hello");
  EXPECT_EQ(ReadCStringFromFile(file_, s), 1);
  EXPECT_EQ(s, "");
  EXPECT_EQ(ReadCStringFromFile(file_, s), 0);  // end of file

  Bytes(
      std::string("\xFF\xFF\xFF\x0F"
                  "ab",
                  6));
  s = "old";
  EXPECT_EQ(ReadCStringFromFile(file_, s), 0);
  EXPECT_EQ(s, "");
}

TEST_F(FileStringsTest, RawBuffersAndUncountedText) {
  const char raw[3] = {1, 2, 3};
  EXPECT_TRUE(WriteBufferToFile(file_, raw, 3));
  EXPECT_EQ(WriteStringNoByteCountToFile(file_, "xy"), 1);
  EXPECT_EQ(WriteStringNoByteCountToFile(file_, nullptr), 1);
  EXPECT_EQ(Contents(), std::string("\x01\x02\x03xy"));
  Rewind();
  char back[5] = {};
  EXPECT_TRUE(ReadBufferFromFile(file_, back, 5));
  EXPECT_FALSE(ReadBufferFromFile(file_, back, 1));  // short read at the end
  EXPECT_FALSE(ReadBufferFromFile(file_, back, -1));
}

TEST_F(FileStringsTest, WritesToAReadOnlyHandleFail) {
  CloseHandle(file_);
  file_ = CreateFile(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
  ASSERT_NE(file_, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WriteStringToFile(file_, "abc", 0), 0);
  EXPECT_EQ(WriteCStringToFile(file_, "abc"), 0);
  EXPECT_EQ(WriteStringNoByteCountToFile(file_, "abc"), 0);
  EXPECT_FALSE(WriteBufferToFile(file_, "abc", 3));
}

TEST(MemoryHooksTest, NoHooksGiveNullAndFreeNothing) {
  pm::basicutil::ResetBasicUtil();
  EXPECT_EQ(AllocateArdelMemory(10), nullptr);
  EXPECT_EQ(ReAllocateArdelMemory(nullptr, 10), nullptr);
  int local = 0;
  EXPECT_EQ(DeallocateArdelMemory(&local), nullptr);  // no hook: nothing freed, no crash
}

}  // namespace
