/*
 * Checks that binary fields survive being written and read back, in memory and through a file
 * handle, and that an atomic save either replaces its target or leaves it as it was. One helper
 * writes a fixed sequence of fields and a second reads the same sequence, so the two must change
 * together. Readers on a handle fetch more than was asked for, so their scope ends before the test
 * reads the handle directly. The save tests count the entries of a folder to show that no
 * temporary file stays behind.
 */
#include "platform/core/binio.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"

namespace {

namespace fs = std::filesystem;
using pm::platform::AtomicFile;
using pm::platform::AtomicWriteFile;
using pm::platform::BinaryReader;
using pm::platform::BinaryWriter;
using pm::test::ReadFile;
using pm::test::TempDir;
using pm::test::WriteTempFile;

// The order and widths must match ExpectAllKinds: 1+1+2+2+4+4+8+8+8+6 = 44 bytes. Multi-byte
// values are negative or made of differing bytes, so a lost sign or a swapped byte order shows up.
void WriteAllKinds(BinaryWriter& w) {
  w.WriteU8(0xAB);
  w.WriteI8(-2);
  w.WriteU16(0xBEEF);
  w.WriteI16(-12345);
  w.WriteU32(0xDEADBEEFu);
  w.WriteI32(-77);
  w.WriteU64(0x0123456789ABCDEFull);
  w.WriteI64(-5);
  w.WriteF64(-1.5e300);
  // Six bytes are five letters and the terminating zero, which lets the reading side compare the
  // buffer as a C string.
  w.WriteBytes("Ardel", 6);
}

void ExpectAllKinds(BinaryReader& r) {
  std::uint8_t u8;
  std::int8_t i8;
  std::uint16_t u16;
  std::int16_t i16;
  std::uint32_t u32;
  std::int32_t i32;
  std::uint64_t u64;
  std::int64_t i64;
  double f64;
  char text[6];
  // The && chain reads strictly in writing order and stops at the first failure. The assertion
  // then leaves this helper before the unset variables are compared, but the calling test goes on.
  ASSERT_TRUE(r.ReadU8(u8) && r.ReadI8(i8) && r.ReadU16(u16) && r.ReadI16(i16) && r.ReadU32(u32) &&
              r.ReadI32(i32) && r.ReadU64(u64) && r.ReadI64(i64) && r.ReadF64(f64) &&
              r.ReadBytes(text, 6));
  EXPECT_EQ(u8, 0xAB);
  EXPECT_EQ(i8, -2);
  EXPECT_EQ(u16, 0xBEEF);
  EXPECT_EQ(i16, -12345);
  EXPECT_EQ(u32, 0xDEADBEEFu);
  EXPECT_EQ(i32, -77);
  EXPECT_EQ(u64, 0x0123456789ABCDEFull);
  EXPECT_EQ(i64, -5);
  EXPECT_EQ(f64, -1.5e300);
  EXPECT_STREQ(text, "Ardel");
  EXPECT_EQ(r.position(), 44u);
}

TEST(BinIo, FieldsAreLittleEndianWithFixedWidths) {
  BinaryWriter w;
  w.WriteU16(0x0102);
  w.WriteU32(0x03040506);
  w.WriteI16(-2);
  // The low byte comes first: 0x0102 gives 02 01, 0x03040506 gives 06 05 04 03, and -2 as 16 bits
  // is 0xFFFE, giving FE FF. There is no padding between the 2-byte and 4-byte fields.
  EXPECT_EQ(w.bytes(), std::string("\x02\x01\x06\x05\x04\x03\xFE\xFF", 8));
}

TEST(BinIo, MemoryAndFileRoundTripEveryKind) {
  BinaryWriter mem;
  WriteAllKinds(mem);
  ASSERT_TRUE(mem.ok());
  BinaryReader from_mem(mem.bytes().data(), mem.bytes().size());
  ExpectAllKinds(from_mem);

  const std::string path = (TempDir() / "kinds.bin").string();
  HANDLE h = CreateFile(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  {
    // The writer lives in its own block so that it is gone before the handle is closed. Flush is
    // called by hand because a destructor could not report a failed write.
    BinaryWriter w(h);
    WriteAllKinds(w);
    EXPECT_TRUE(w.Flush());
  }
  CloseHandle(h);
  // The file must hold the same bytes as the memory writer, so both kinds of writer share one
  // format.
  EXPECT_EQ(ReadFile(path), mem.bytes());
  h = CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  {
    BinaryReader r(h);
    ExpectAllKinds(r);
  }
  CloseHandle(h);
}

TEST(BinIo, ShortReadFailsForGoodAndLeavesOutputAlone) {
  const char data[] = {1, 0, 0};  // a u16 and one byte of a u32
  BinaryReader r(data, sizeof data);
  std::uint16_t a = 0;
  std::uint32_t b = 7;
  std::uint8_t c = 9;
  EXPECT_TRUE(r.ReadU16(a));
  EXPECT_EQ(a, 1);
  // Four bytes are needed and one is left. The failed read must neither hand out a partial value
  // nor touch b, which keeps its 7.
  EXPECT_FALSE(r.ReadU32(b));
  EXPECT_EQ(b, 7u);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error(), ERROR_HANDLE_EOF);
  // The byte that is there is not handed out after the failure.
  EXPECT_FALSE(r.ReadU8(c));
  EXPECT_EQ(c, 9);
  // A null buffer with a length of 5 counts as having nothing to read, so the pointer is not
  // followed.
  BinaryReader empty(nullptr, 5);
  EXPECT_FALSE(empty.ReadU8(c));
}

TEST(BinIo, ShortReadOfAFileFails) {
  // The literal is split because a hex escape takes every hex digit after it, and a, b and c are
  // hex digits. The explicit length 7 keeps the embedded zeros.
  const std::string path = WriteTempFile("short.bin", std::string("\x05\x00\x00\x00"
                                                                  "abc",
                                                                  7))
                               .string();
  HANDLE h =
      CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  BinaryReader r(h);
  std::uint32_t count = 0;
  ASSERT_TRUE(r.ReadU32(count));
  std::string text(count, '\0');
  // The length field says 5 but only the 3 bytes "abc" follow, as in a file cut off in the middle
  // of a string.
  EXPECT_FALSE(r.ReadBytes(text.data(), count));
  EXPECT_EQ(r.error(), ERROR_HANDLE_EOF);
  std::uint8_t c;
  EXPECT_FALSE(r.ReadU8(c));
  CloseHandle(h);
}

TEST(BinIo, FileReaderGivesBackReadAheadOnSync) {
  // The reader reads in blocks; after Sync the handle stands right after the
  // last byte consumed, so the next direct read continues there.
  std::string contents;
  // Since 7 is odd, the pattern repeats only after 256 bytes, so data read from a slightly wrong
  // offset does not compare equal.
  for (int i = 0; i < 300000; ++i) contents += static_cast<char>(i * 7);
  const std::string path = WriteTempFile("big.bin", contents).string();
  // Shared for writing: the handle itself does not buffer.
  for (DWORD share : {FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE}) {
    SCOPED_TRACE(share);
    HANDLE h = CreateFile(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::string big(200000, '\0');
    {
      BinaryReader r(h);
      std::uint8_t first;
      ASSERT_TRUE(r.ReadU8(first));
      // The large read starts at offset 1, after a single byte has already made the reader buffer,
      // so it covers joining buffered bytes with ones still in the file.
      ASSERT_TRUE(r.ReadBytes(big.data(), big.size()));
      EXPECT_EQ(big, contents.substr(1, big.size()));
      ASSERT_TRUE(r.Skip(1000));
      std::uint32_t v;
      ASSERT_TRUE(r.ReadU32(v));
      EXPECT_TRUE(r.Sync());
      // By now 1 + 200000 + 1000 + 4 = 201005 bytes are consumed and 98995 are left, so skipping
      // 300000 has to fail.
      EXPECT_FALSE(r.Skip(contents.size()));  // beyond the end
      EXPECT_EQ(r.error(), ERROR_HANDLE_EOF);
    }
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), contents.size());
    // Rewinds for the second reader, which must start at offset 0 whatever the first one left
    // behind.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_BEGIN), 0u);
    {
      // No Sync is called here: the end of the block alone has to put the handle back to offset 2.
      BinaryReader r(h);
      std::uint16_t v;
      ASSERT_TRUE(r.ReadU16(v));
    }
    char next = 0;
    DWORD got = 0;
    // The leading :: selects the handle function, since plain ReadFile names the test helper in
    // this scope.
    ASSERT_TRUE(::ReadFile(h, &next, 1, &got, nullptr));
    EXPECT_EQ(next, contents[2]);
    CloseHandle(h);
  }
}

TEST(BinIo, WriterReportsAWriteThatFails) {
  const std::string path = WriteTempFile("ro.bin", "").string();
  HANDLE h =
      CreateFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  BinaryWriter w(h);
  // The handle is open for reading only, yet this succeeds because nothing has reached the system.
  // The error appears at Flush and then sticks, so the next write fails at once.
  EXPECT_TRUE(w.WriteU32(1));  // buffered
  EXPECT_FALSE(w.Flush());
  EXPECT_EQ(w.error(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(w.WriteU32(2));
  CloseHandle(h);
}

// Counts direct entries, subfolders included, without descending. A missing folder throws.
size_t FilesIn(const fs::path& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(AtomicSave, ReplacesTheTargetAndLeavesNoTemporaryFile) {
  fs::create_directory(TempDir() / "save");
  const std::string target = (TempDir() / "save" / "model.xv1").string();
  ASSERT_TRUE(AtomicWriteFile(target, "first", 5));
  EXPECT_EQ(ReadFile(target), "first");
  // Narrows the mode to owner read and write, so the check at the end shows that the replacing
  // file takes over the mode of the file it replaces.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(AtomicWriteFile(target, "second", 6));
  EXPECT_EQ(ReadFile(target), "second");
  EXPECT_EQ(FilesIn(TempDir() / "save"), 1u);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// Writes that the system refuses past a size limit: the temporary file fills
// up, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    // The default action of SIGXFSZ ends the process. Ignoring it before the limit drops turns an
    // oversized write into an ordinary error.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without privileges.
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  // Undoes the constructor in reverse, limit first and handler second, so the signal stays ignored
  // while the small limit holds. Both settings are process-wide and would otherwise reach later
  // tests.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST(AtomicSave, FailedWriteLeavesTheOldFileWhole) {
  fs::create_directory(TempDir() / "full");
  const std::string target = (TempDir() / "full" / "model.xv1").string();
  ASSERT_TRUE(AtomicWriteFile(target, "old model", 9));
  const std::string big(100000, 'n');
  {
    // 100000 bytes cannot fit under 4096, so the save fails partway through its temporary file,
    // before the target is replaced.
    FileSizeLimit limit(4096);
    EXPECT_FALSE(AtomicWriteFile(target, big.data(), big.size()));
    EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  }
  EXPECT_EQ(ReadFile(target), "old model");
  EXPECT_EQ(FilesIn(TempDir() / "full"), 1u);
}

TEST(AtomicSave, FailedRenameLeavesTheOldFileWhole) {
  const std::string target = WriteTempFile("open.xv1", "old").string();
  {
    // Open elsewhere without FILE_SHARE_DELETE: the platform refuses to replace it.
    HANDLE reader = CreateFile(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    AtomicFile f;
    ASSERT_TRUE(f.Open(target));
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(f.handle(), "new", 3, &n, nullptr));
    // Opening and writing succeeded, so the failure comes from the replacing step. The error is
    // checked before CloseHandle, which might change it.
    EXPECT_FALSE(f.Commit());
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    CloseHandle(reader);
  }
  EXPECT_EQ(ReadFile(target), "old");
  // A folder in the target's place can't be replaced either.
  fs::create_directory(TempDir() / "dirtarget");
  EXPECT_FALSE(AtomicWriteFile((TempDir() / "dirtarget").string(), "x", 1));
  EXPECT_TRUE(fs::is_directory(TempDir() / "dirtarget"));
  EXPECT_EQ(FilesIn(TempDir()), 3u);  // config, open.xv1, dirtarget
}

TEST(AtomicSave, AbandonedFileLeavesNothing) {
  const std::string target = WriteTempFile("keep.xv1", "old").string();
  {
    // Leaving the block without Commit is the case under test: the destructor must remove the
    // temporary file and leave the target alone.
    AtomicFile f;
    ASSERT_TRUE(f.Open(target));
    EXPECT_TRUE(fs::exists(f.temp_path()));
    DWORD n = 0;
    WriteFile(f.handle(), "partial", 7, &n, nullptr);
  }
  EXPECT_EQ(ReadFile(target), "old");
  // The two entries are the config folder and keep.xv1.
  EXPECT_EQ(FilesIn(TempDir()), 2u);
  // A missing parent folder is an error; the save does not create it.
  EXPECT_FALSE(AtomicWriteFile((TempDir() / "nodir" / "x.xv1").string(), "x", 1));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

}  // namespace
