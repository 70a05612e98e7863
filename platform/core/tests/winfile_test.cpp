/*
 * Checks the Win32 file calls on a POSIX host against real files in a temporary folder: sharing,
 * creation, reading and seeking, handles, times, names, folders and searches. Many tests make a
 * call that must fail and then read the last error at once, before another call can change it.
 * Sharing is also tried across processes: the test binary starts itself again with a request in an
 * environment variable, and the child's exit code carries the answer back.
 */
#include "platform/core/winfile.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "platform/core/winerror.h"

// POSIX leaves this declaration to the program. It has to stand outside the unnamed namespace to
// name the C library's variable.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using pm::test::ReadFile;
using pm::test::TempDir;
using pm::test::WriteTempFile;

// Only builds the path; nothing is created, so it also serves for names that must not exist.
std::string P(const std::string& name) { return (TempDir() / name).string(); }

// The same path as the platform writes it: a drive and backslashes.
std::string WinForm(const std::string& host) {
  // "/tmp/x" becomes "C:\tmp\x".
  std::string out = "C:" + host;
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

// Failure is INVALID_HANDLE_VALUE, not null. The caller owns the handle and usually hands it to a
// Closer.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition = OPEN_EXISTING) {
  return CreateFile(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                    nullptr);
}

// Closes a handle at the end of a scope.
struct Closer {
  // A test that closes the handle early sets this to INVALID_HANDLE_VALUE, or the destructor would
  // close it a second time.
  HANDLE h;
  ~Closer() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};

// The first handle stays open while the second open is tried with its own access and sharing.
struct ShareCase {
  const char* name;
  DWORD access1, share1, access2, share2;
  bool second_opens;
};

constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SD = FILE_SHARE_DELETE;

// The rule runs both ways: the second access must be covered by the first handle's sharing, and
// the first access by the second's. With RW/SR held, an open with R/SR fails although reading is
// shared, because the newcomer does not share the writing already going on. An open with access 0
// takes no part in either check.
const ShareCase kShareCases[] = {
    {"two readers sharing reads", R, SR, R, SR, true},
    {"reader that shares nothing blocks a reader", R, 0, R, SR, false},
    {"reader blocked by a writer that denies reads", RW, 0, R, SR | SW, false},
    {"writer refused when the reader shares reads only", R, SR, W, SR | SW, false},
    {"writer allowed when the reader shares writes", R, SR | SW, W, SR | SW, true},
    {"reader must share the first handle's writing", RW, SR, R, SR, false},
    {"reader sharing writes joins a writer that shares reads", RW, SR, R, SR | SW, true},
    {"attribute-only open passes any sharing", R, 0, 0, SR | SW | SD, true},
    {"attribute-only open denies nothing", 0, 0, RW, SR, true},
    {"delete access needs FILE_SHARE_DELETE", R, SR, DELETE, SR, false},
    {"delete access with FILE_SHARE_DELETE", R, SR | SD, DELETE, SR, true},
};

TEST(WinFileSharing, SecondOpenFollowsTheSharingRuleOfTheFirst) {
  const std::string path = WriteTempFile("shared.bin", "data").string();
  for (const ShareCase& c : kShareCases) {
    SCOPED_TRACE(c.name);
    // Both handles close at the end of each round, so every row starts with the file unopened.
    Closer first{Open(path, c.access1, c.share1)};
    ASSERT_NE(first.h, INVALID_HANDLE_VALUE);
    Closer second{Open(path, c.access2, c.share2)};
    if (c.second_opens) {
      EXPECT_NE(second.h, INVALID_HANDLE_VALUE) << GetLastError();
    } else {
      EXPECT_EQ(second.h, INVALID_HANDLE_VALUE);
      EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    }
  }
  // Closing every handle lifts every restriction.
  Closer again{Open(path, RW, 0)};
  EXPECT_NE(again.h, INVALID_HANDLE_VALUE);
}

// The sharing check has to come before the truncation; in the other order the call would fail and
// still have emptied the file.
TEST(WinFileSharing, RefusedCreateAlwaysDoesNotTruncateTheOpenFile) {
  const std::string path = WriteTempFile("keep.bin", "precious").string();
  Closer reader{Open(path, R, SR)};
  ASSERT_NE(reader.h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open(path, RW, SR, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  // Unqualified, ReadFile is the test helper that returns a whole file, because the using
  // declaration hides the global name. The Win32 call is written ::ReadFile in these tests.
  EXPECT_EQ(ReadFile(path), "precious");
}

TEST(WinFileSharing, DeleteAndRenameNeedFileShareDelete) {
  const std::string path = WriteTempFile("busy.bin", "x").string();
  {
    Closer h{Open(path, R, SR)};
    EXPECT_FALSE(DeleteFile(path.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(MoveFile(path.c_str(), P("moved.bin").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    // Nor may it be replaced by a rename while open.
    const std::string other = WriteTempFile("other.bin", "y").string();
    EXPECT_FALSE(MoveFileEx(other.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
    EXPECT_EQ(ReadFile(path), "x");
  }
  {
    Closer h{Open(path, R, SR | SD)};
    // The delete succeeds while the handle is still open; whether the name is gone is asked after
    // the handle has closed.
    EXPECT_TRUE(DeleteFile(path.c_str()));
  }
  EXPECT_FALSE(fs::exists(path));
}

// Probe "access" that asks the other process to delete the file.
constexpr DWORD kProbeDelete = 0xFFFFFFFFu;

// Runs this test binary again as another process that opens a file; the child
// test passes when the open ends with the expected error (0: it opened).
bool OtherProcessOpens(const std::string& path, DWORD access, DWORD share, DWORD expected) {
  // Four fields separated by line feeds: path, access, share, expected error. The child splits
  // them in the same order, so both ends must change together.
  std::string probe = "PM_SHARE_PROBE=" + path + "\n" + std::to_string(access) + "\n" +
                      std::to_string(share) + "\n" + std::to_string(expected);
  std::vector<std::string> env_strings{probe};
  for (char** e = environ; *e; ++e) {
    // 15 is the length of "PM_SHARE_PROBE=". An inherited request is dropped so that the child
    // sees just the new one.
    if (std::string_view(*e).substr(0, 15) != "PM_SHARE_PROBE=") env_strings.emplace_back(*e);
  }
  std::vector<char*> envp;
  // These pointers lead into the strings of env_strings, which must not change until the spawn is
  // done. The list ends with a null pointer.
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  // On Linux this link names the running executable, so the child is the same test binary.
  std::string exe = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=WinFileShareProbe.OpenAsAnotherProcess";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  pid_t pid = 0;
  // The child starts as a fresh program and shares no memory with this one, so a refusal there
  // must rest on something both processes can see.
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return false;
  int status = 0;
  // Waiting here keeps the caller's handle open for as long as the child is trying.
  waitpid(pid, &status, 0);
  // A child ended by a signal counts as a failure, as does a failed expectation, which makes the
  // exit code nonzero.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(WinFileShareProbe, OpenAsAnotherProcess) {
  const char* probe = std::getenv("PM_SHARE_PROBE");
  // In an ordinary run the variable is not set and there is nothing to probe.
  if (!probe) GTEST_SKIP() << "helper of the cross-process tests";
  std::vector<std::string> f;
  std::string s = probe;
  for (size_t at = 0;;) {
    size_t nl = s.find('\n', at);
    // For the last field nl is npos; the length is then far too large and substr stops at the end
    // of the text.
    f.push_back(s.substr(at, nl - at));
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  ASSERT_EQ(f.size(), 4u);
  // Access masks use the top bit, as GENERIC_READ does, so they need an unsigned conversion.
  const auto access = static_cast<DWORD>(std::stoul(f[1]));
  DWORD error = 0;
  if (access == kProbeDelete) {
    error = DeleteFile(f[0].c_str()) ? 0 : GetLastError();
  } else {
    HANDLE h = Open(f[0], access, static_cast<DWORD>(std::stoul(f[2])));
    // The error is read before CloseHandle can change it, and just on failure, so that success
    // reports 0.
    error = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  EXPECT_EQ(error, static_cast<DWORD>(std::stoul(f[3])));
}

TEST(WinFileSharing, AnotherProcessOfOursSeesTheSharingViolation) {
  const std::string path = WriteTempFile("model.xv1", "Ardel").string();
  {
    // The handle stays open through all three probes; only the probes' own access and sharing
    // differ.
    Closer writer{Open(path, RW, SR)};
    ASSERT_NE(writer.h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(OtherProcessOpens(path, R, SR | SW, 0)) << "a reader that shares writing may join";
    EXPECT_TRUE(OtherProcessOpens(path, R, SR, ERROR_SHARING_VIOLATION))
        << "a reader must share the writer's writing";
    EXPECT_TRUE(OtherProcessOpens(path, RW, SR | SW, ERROR_SHARING_VIOLATION))
        << "the writer shares reads only";
  }
  {
    Closer reader{Open(path, R, SR)};
    // The delete probe ignores the share argument.
    EXPECT_TRUE(OtherProcessOpens(path, kProbeDelete, 0, ERROR_SHARING_VIOLATION))
        << "no FILE_SHARE_DELETE: the file can't be deleted";
    EXPECT_TRUE(fs::exists(path));
  }
  // Asking for read and write while sharing nothing would fail if a lock of either process were
  // left. The delete comes last because it removes the file.
  EXPECT_TRUE(OtherProcessOpens(path, RW, 0, 0)) << "closing lifts the locks";
  EXPECT_TRUE(OtherProcessOpens(path, kProbeDelete, 0, 0));
  EXPECT_FALSE(fs::exists(path));
}

struct CreateCase {
  const char* name;
  DWORD disposition;
  bool exists;
  bool opens;
  DWORD error;           // last error after the call
  const char* contents;  // afterwards; null: no file
};

// CREATE_ALWAYS and OPEN_ALWAYS succeed over an existing file and still set ERROR_ALREADY_EXISTS,
// so that error alone does not mean failure. Empty contents mean an empty file is there; null
// means there is none.
const CreateCase kCreateCases[] = {
    {"CREATE_NEW on a new name", CREATE_NEW, false, true, 0, ""},
    {"CREATE_NEW over a file", CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
    {"CREATE_ALWAYS on a new name", CREATE_ALWAYS, false, true, 0, ""},
    {"CREATE_ALWAYS truncates", CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
    {"OPEN_EXISTING on a new name", OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
    {"OPEN_EXISTING keeps the contents", OPEN_EXISTING, true, true, 0, "old"},
    {"OPEN_ALWAYS on a new name", OPEN_ALWAYS, false, true, 0, ""},
    {"OPEN_ALWAYS keeps the contents", OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
    {"TRUNCATE_EXISTING on a new name", TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND,
     nullptr},
    {"TRUNCATE_EXISTING truncates", TRUNCATE_EXISTING, true, true, 0, ""},
};

TEST(WinFileCreate, DispositionsCreateOpenAndTruncateAsThePlatform) {
  int n = 0;
  for (const CreateCase& c : kCreateCases) {
    SCOPED_TRACE(c.name);
    // The counter gives each row its own file, so a row that needs a new name does not meet an
    // earlier row's file.
    const std::string path = P("create" + std::to_string(n++) + ".bin");
    if (c.exists) WriteTempFile(fs::path(path).filename().string(), "old");
    // A leftover value shows that a successful open sets the last error to 0 itself; if it did
    // not, 12345 would still be there.
    SetLastError(12345);
    Closer h{Open(path, RW, 0, c.disposition)};
    EXPECT_EQ(h.h != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    CloseHandle(h.h);
    h.h = INVALID_HANDLE_VALUE;
    if (c.contents) {
      EXPECT_EQ(ReadFile(path), c.contents);
    } else {
      EXPECT_FALSE(fs::exists(path));
    }
  }
}

TEST(WinFileCreate, MissingFolderFolderAndBadArgumentsHaveTheirErrors) {
  // A missing folder on the way gives ERROR_PATH_NOT_FOUND, where a missing file in an existing
  // folder gives ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(Open(P("nowhere/a.bin"), R, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(Open(P("nowhere/a.bin"), RW, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(Open(TempDir().string(), R, SR), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(Open(P("x.bin"), R, 0, 9), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Truncating needs write access. The file does not exist either, so the result also shows that
  // the arguments are checked before the file is looked up.
  EXPECT_EQ(Open(P("x.bin"), R, 0, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(WinFilePaths, BackslashesDriveAndOtherCaseReachTheExistingFile) {
  WriteTempFile("Models/Process.XV1", "Ardel");
  // Differs from the file on disk in drive, separators and the case of both folder and file name.
  const std::string win = WinForm(P("models/process.xv1"));
  Closer h{Open(win, R, SR)};
  ASSERT_NE(h.h, INVALID_HANDLE_VALUE) << GetLastError();
  char buf[8] = {};
  DWORD got = 0;
  EXPECT_TRUE(::ReadFile(h.h, buf, 5, &got, nullptr));
  EXPECT_EQ(std::string(buf, got), "Ardel");
  EXPECT_NE(GetFileAttributes(win.c_str()), INVALID_FILE_ATTRIBUTES);
  // Creating a name that differs from an existing file only in case makes
  // that name (in the folder found without case): the other file is never
  // chosen to be written over.
  CloseHandle(h.h);
  h.h = Open(WinForm(P("MODELS/PROCESS.xv1")), RW, 0, CREATE_ALWAYS);
  ASSERT_NE(h.h, INVALID_HANDLE_VALUE);
  // ERROR_ALREADY_EXISTS here would mean that the file with the other spelling had been taken.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_TRUE(fs::exists(TempDir() / "Models" / "PROCESS.xv1"));
  EXPECT_EQ(ReadFile(TempDir() / "Models" / "Process.XV1"), "Ardel");
}

TEST(WinFileIo, ReadAtEndSucceedsWithFewerBytes) {
  const std::string path = WriteTempFile("short.bin", "abc").string();
  Closer h{Open(path, R, SR)};
  char buf[10];
  DWORD got = 99;
  EXPECT_TRUE(::ReadFile(h.h, buf, 10, &got, nullptr));
  EXPECT_EQ(got, 3u);
  // At the end of the file a read still returns TRUE; a count of 0 is the sign that nothing is
  // left.
  EXPECT_TRUE(::ReadFile(h.h, buf, 10, &got, nullptr));
  EXPECT_EQ(got, 0u);
}

TEST(WinFileIo, ReadsWritesAndSeeksOfOneHandleStayCoherent) {
  // Reads of an unshared handle are buffered; a write or seek must not see
  // or leave stale read-ahead data.
  const std::string path = WriteTempFile("rw.bin", "0123456789").string();
  Closer h{Open(path, RW, SR)};
  char buf[4] = {};
  DWORD n = 0;
  ASSERT_TRUE(::ReadFile(h.h, buf, 2, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "01");
  // The write lands at offset 2, where the caller's reading stopped, not where any read-ahead did.
  // The file is now "01ab456789" and the pointer is at 4, so the next read gives "45".
  ASSERT_TRUE(WriteFile(h.h, "ab", 2, &n, nullptr));
  EXPECT_EQ(n, 2u);
  ASSERT_TRUE(::ReadFile(h.h, buf, 2, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "45");
  EXPECT_EQ(SetFilePointer(h.h, 0, nullptr, FILE_CURRENT), 6u);
  // Three back from the end of ten bytes is 7; the read of four then gets the last three.
  EXPECT_EQ(SetFilePointer(h.h, -3, nullptr, FILE_END), 7u);
  ASSERT_TRUE(::ReadFile(h.h, buf, 4, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "789");
  EXPECT_EQ(SetFilePointer(h.h, 5, nullptr, FILE_BEGIN), 5u);
  // Cuts the file at the pointer, leaving the first five bytes, "01ab4".
  EXPECT_TRUE(SetEndOfFile(h.h));
  EXPECT_EQ(GetFileSize(h.h, nullptr), 5u);
  EXPECT_TRUE(FlushFileBuffers(h.h));
  CloseHandle(h.h);
  h.h = INVALID_HANDLE_VALUE;
  EXPECT_EQ(ReadFile(path), "01ab4");
}

TEST(WinFileIo, HandlesRefuseWhatTheirAccessLacks) {
  const std::string path = WriteTempFile("ro.bin", "abc").string();
  // Both handles share reading and writing so that they can be open together; what each refuses
  // then comes from its own access, not from sharing.
  Closer r{Open(path, R, SR | SW)};
  DWORD n = 0;
  EXPECT_FALSE(WriteFile(r.h, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(SetEndOfFile(r.h));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  Closer w{Open(path, W, SR | SW)};
  char c;
  EXPECT_FALSE(::ReadFile(w.h, &c, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(WinFileIo, FilePointerLimitsAndHighWord) {
  const std::string path = P("big.bin");
  Closer h{Open(path, RW, 0, CREATE_ALWAYS)};
  EXPECT_EQ(SetFilePointer(h.h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_NEGATIVE_SEEK);
  EXPECT_EQ(SetFilePointer(h.h, 1, nullptr, 7), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // 0xFFFFFFFF is a real position when the last error says success.
  EXPECT_EQ(SetFilePointer(h.h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  LONG high = 0;
  // With a high word the low part counts as unsigned, so this is position 4294967295 and not -1.
  // The result equals INVALID_SET_FILE_POINTER, and only the last error tells the two apart.
  EXPECT_EQ(SetFilePointer(h.h, static_cast<LONG>(0xFFFFFFFFu), &high, FILE_BEGIN), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  high = 1;  // 4 GiB + 16, a sparse file
  // The high word goes in and comes back: 1 and 16 stand for 4294967296 + 16.
  EXPECT_EQ(SetFilePointer(h.h, 16, &high, FILE_BEGIN), 16u);
  EXPECT_EQ(high, 1);
  // Extends the file to the pointer without writing any data.
  ASSERT_TRUE(SetEndOfFile(h.h));
  DWORD size_high = 0;
  EXPECT_EQ(GetFileSize(h.h, &size_high), 16u);
  EXPECT_EQ(size_high, 1u);
  // Without a high word the result must fit in 32 bits.
  EXPECT_EQ(SetFilePointer(h.h, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
  // The end lies at 4294967312, more than the 32-bit result can report.
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(WinFileHandles, ClosedAndForeignHandlesAreInvalid) {
  // The count is compared with its starting value, so handles that were already open do not
  // matter.
  const size_t before = pm::platform::OpenHandleCount();
  HANDLE h = Open(WriteTempFile("h.bin", "").string(), R, SR);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_NE(h, nullptr);
  EXPECT_TRUE(CloseHandle(h));
  // The second close is refused, and the count below shows that it took nothing else away.
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  DWORD n = 0;
  char c;
  EXPECT_FALSE(::ReadFile(h, &c, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetFileSize(INVALID_HANDLE_VALUE, nullptr), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(pm::platform::OpenHandleCount(), before);
}

TEST(WinFileTimes, LastWriteTimeTellsTheNewerFile) {
  const std::string older = WriteTempFile("m.xv1", "1").string();
  const std::string newer = WriteTempFile("m.xvB", "2").string();
  // Sets the gap by hand, so the test needs no waiting and knows the exact difference.
  fs::last_write_time(older, fs::last_write_time(newer) - std::chrono::hours(1));
  FILETIME a{}, b{};
  {
    Closer h{Open(older, R, SR)};
    ASSERT_TRUE(GetFileTime(h.h, nullptr, nullptr, &a));
  }
  {
    Closer h{Open(newer, R, SR)};
    ASSERT_TRUE(GetFileTime(h.h, nullptr, nullptr, &b));
  }
  // Joins the halves into one 64-bit count. One hour is 3600 seconds of 10,000,000 ticks each.
  const ULONGLONG ta = (static_cast<ULONGLONG>(a.dwHighDateTime) << 32) | a.dwLowDateTime;
  const ULONGLONG tb = (static_cast<ULONGLONG>(b.dwHighDateTime) << 32) | b.dwLowDateTime;
  EXPECT_EQ(tb - ta, 36000000000ULL);  // one hour in 100-ns ticks
}

TEST(WinFileNames, AttributesAndDeleteErrors) {
  WriteTempFile("dir/file.txt", "x");
  EXPECT_EQ(GetFileAttributes(P("dir").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributes(P("dir/file.txt").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(GetFileAttributes(P("dir/none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(GetFileAttributes(P("nodir/none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(DeleteFile(P("dir").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFile(P("dir/none.txt").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFile(P("nodir/none.txt").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  // Taking away the owner's write permission is what shows up as the read-only attribute. POSIX
  // itself would allow the delete, since it asks for rights on the folder, so the refusal has to
  // come from the platform layer.
  fs::permissions(P("dir/file.txt"), fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_NE(GetFileAttributes(P("dir/file.txt").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  EXPECT_FALSE(DeleteFile(P("dir/file.txt").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(WinFileNames, MoveRefusesToReplaceUnlessAskedAndRenamesCase) {
  const std::string a = WriteTempFile("a.xvT", "new").string();
  const std::string b = WriteTempFile("b.xv1", "old").string();
  EXPECT_FALSE(MoveFile(a.c_str(), b.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(MoveFile(P("none").c_str(), P("x").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(MoveFileEx(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadFile(b), "new");
  EXPECT_FALSE(fs::exists(a));
  // Without regard to case the target is the source itself, which must not count as an existing
  // file in the way. The checks that follow need a host file system that tells case apart.
  EXPECT_TRUE(MoveFile(b.c_str(), P("B.XV1").c_str()));
  EXPECT_TRUE(fs::exists(P("B.XV1")));
  EXPECT_FALSE(fs::exists(b));
  fs::create_directory(P("folder"));
  EXPECT_TRUE(MoveFile(P("folder").c_str(), P("folder2").c_str()));
  EXPECT_TRUE(fs::is_directory(P("folder2")));
}

TEST(WinFileNames, CopyFileHonoursFailIfExists) {
  const std::string src = WriteTempFile("src.tlx", "lexicon").string();
  const std::string dst = WriteTempFile("dst.tlx", "mine").string();
  EXPECT_FALSE(CopyFile(src.c_str(), dst.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadFile(dst), "mine");
  EXPECT_TRUE(CopyFile(src.c_str(), dst.c_str(), FALSE));
  EXPECT_EQ(ReadFile(dst), "lexicon");
  EXPECT_TRUE(CopyFile(src.c_str(), P("new.tlx").c_str(), TRUE));
  EXPECT_EQ(ReadFile(P("new.tlx")), "lexicon");
  // A missing source must be noticed before the target is made, or an empty file would be left
  // behind.
  EXPECT_FALSE(CopyFile(P("none.tlx").c_str(), P("n2.tlx").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(fs::exists(P("n2.tlx")));
  // A file copied onto itself stays whole.
  EXPECT_FALSE(CopyFile(src.c_str(), src.c_str(), FALSE));
  EXPECT_EQ(ReadFile(src), "lexicon");
}

TEST(WinFileFolders, CreateAndRemoveDirectoryErrors) {
  const std::string d = P("Halvane");
  EXPECT_TRUE(CreateDirectory(d.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectory(d.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // An existing folder blocks the name in any case.
  EXPECT_FALSE(CreateDirectory(P("HALVANE").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // Makes one level only; the parent has to exist.
  EXPECT_FALSE(CreateDirectory(P("a/b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  WriteTempFile("Halvane/f.txt", "");
  EXPECT_FALSE(RemoveDirectory(d.c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  EXPECT_FALSE(RemoveDirectory(P("Halvane/f.txt").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
  EXPECT_FALSE(RemoveDirectory(P("gone").c_str()));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  fs::remove(P("Halvane/f.txt"));
  // Other case and a trailing backslash still reach the folder, which is empty again by now.
  EXPECT_TRUE(RemoveDirectory(P("halvane\\").c_str()));
}

// Collects the names a pattern matches, in the order they are delivered; no match gives an empty
// list.
std::vector<std::string> Find(const std::string& pattern) {
  std::vector<std::string> out;
  WIN32_FIND_DATA d;
  HANDLE h = FindFirstFile(pattern.c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return out;
  // FindFirstFile has already delivered the first entry, so it is stored before the next one is
  // asked for.
  do {
    out.push_back(d.cFileName);
  } while (FindNextFile(h, &d));
  // Tells a normal end from a failure partway, and must be read before FindClose.
  EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
  EXPECT_TRUE(FindClose(h));
  return out;
}

TEST(WinFileFind, WildcardsMatchWithoutCaseInNameOrder) {
  for (const char* n : {"b.xv1", "A.XV1", "c.xv1b", "d.txt", "noext", "e.Xv1"}) {
    WriteTempFile(std::string("find/") + n, "");
  }
  fs::create_directory(P("find/sub"));
  const std::string dir = WinForm(P("FIND")) + "\\";
  using V = std::vector<std::string>;
  EXPECT_EQ(Find(dir + "*.xv1"), (V{"A.XV1", "b.xv1", "e.Xv1"}));
  EXPECT_EQ(Find(dir + "?.TXT"), (V{"d.txt"}));
  // A pattern ending in a dot picks names without an extension, which takes in folders and the two
  // dot entries.
  EXPECT_EQ(Find(dir + "*."), (V{".", "..", "noext", "sub"}));
  // Names without a dot match too: six files, "sub" and the two dot entries.
  EXPECT_EQ(Find(dir + "*.*").size(), 9u);  // with "." and ".."
  EXPECT_EQ(Find(dir + "NOEXT"), (V{"noext"}));
  WIN32_FIND_DATA d;
  EXPECT_EQ(FindFirstFile((dir + "*.idl").c_str(), &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(FindFirstFile((dir + "none\\*.xv1").c_str(), &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  HANDLE h = FindFirstFile((dir + "SUB").c_str(), &d);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_NE(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  FindClose(h);
}

TEST(WinFileTemp, TempFileNamesAreNewFilesOrJustNames) {
  const std::string dir = TempDir().string();
  char a[MAX_PATH], b[MAX_PATH];
  // With number 0 the call picks a free name and creates the file, so the second call has to find
  // another one. Only three characters of the prefix are used.
  UINT ua = GetTempFileName(dir.c_str(), "XVQU", 0, a);
  UINT ub = GetTempFileName(dir.c_str(), "XVQU", 0, b);
  ASSERT_NE(ua, 0u);
  ASSERT_NE(ub, 0u);
  EXPECT_NE(std::string(a), std::string(b));
  EXPECT_TRUE(fs::exists(a));
  EXPECT_EQ(fs::path(a).filename().string().substr(0, 3), "XVQ");
  EXPECT_EQ(fs::path(a).extension().string(), ".TMP");
  // A number other than 0 goes into the name as hexadecimal, and no file is made.
  EXPECT_EQ(GetTempFileName(dir.c_str(), "pre", 0x1A2B, a), 0x1A2Bu);
  EXPECT_EQ(std::string(a), dir + "/pre1A2B.TMP");
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(GetTempFileName(P("none").c_str(), "pre", 0, a), 0u);
  EXPECT_EQ(GetLastError(), ERROR_DIRECTORY);
}

TEST(WinFileFolders, FolderQueriesReportLengthsAsThePlatform) {
  // The variable must be set before this test runs, since a std::string can't be built from null.
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  char buf[MAX_PATH];
  UINT n = GetWindowsDirectory(buf, MAX_PATH);
  EXPECT_EQ(std::string(buf), config + "/processmodeller/windows");
  EXPECT_EQ(n, std::string(buf).size());
  EXPECT_TRUE(fs::is_directory(buf));
  char tiny[4] = "abc";
  // When the buffer is too small the result is the size needed, terminating zero included, and the
  // buffer stays as it was. On success the zero is not counted.
  EXPECT_EQ(GetWindowsDirectory(tiny, 4), n + 1);
  EXPECT_EQ(std::string(tiny), "abc");

  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, buf), 0);
  EXPECT_EQ(std::string(buf), config);
  setenv("XDG_DOCUMENTS_DIR", P("Docs").c_str(), 1);
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, buf), 1);  // S_FALSE: missing
  // TRUE asks for the missing folder to be created, which the call before it did not.
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, buf, CSIDL_PERSONAL, TRUE));
  EXPECT_EQ(std::string(buf), P("Docs"));
  EXPECT_TRUE(fs::is_directory(P("Docs")));
  unsetenv("XDG_DOCUMENTS_DIR");
  EXPECT_EQ(SHGetFolderPath(nullptr, 0x24, nullptr, 0, buf), static_cast<HRESULT>(0x80070057u));

  // The environment belongs to the whole process, so the variable is removed again before later
  // tests can see it.
  setenv("TMPDIR", TempDir().c_str(), 1);
  n = GetTempPath(MAX_PATH, buf);
  EXPECT_EQ(std::string(buf), TempDir().string() + "/");
  unsetenv("TMPDIR");
  const std::string cwd = fs::current_path().string();
  EXPECT_EQ(GetCurrentDirectory(MAX_PATH, buf), cwd.size());
  EXPECT_EQ(std::string(buf), cwd);
  EXPECT_EQ(GetCurrentDirectory(2, tiny), cwd.size() + 1);
}

}  // namespace
