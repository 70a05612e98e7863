/*
 * Exercises named shared memory and named mutexes through their Win32-style calls, and looks at
 * the backing files in `/dev/shm` to see what the calls left behind. Each object appears there as
 * `pm.map.` or `pm.mutex.` plus its name, so `stat` tells whether a name still exists and who may
 * open it. Tests that need a second process fork a child, which reports by exit status or pipe and
 * leaves the gtest checks to the parent. Names come from new GUIDs because `/dev/shm` is shared by
 * every process on the machine.
 */
#include "platform/core/filemapping.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/core/guid.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"

namespace {

// The braces and hyphens of the GUID text are valid in a file name, so the result can be appended
// directly to the `/dev/shm` prefix.
std::string FreshName() {
  GUID g{};
  CoCreateGuid(&g);
  return pm::platform::GuidToString(g);
}

// `shm` must begin with a slash, as it is joined straight onto `/dev/shm`. If the file is missing
// the failure is recorded but the test goes on with a zeroed struct, so a mode comparison on the
// result fails as well.
struct stat StatOf(const std::string& shm) {
  struct stat st {};
  EXPECT_EQ(stat(("/dev/shm" + shm).c_str(), &st), 0) << shm;
  return st;
}

TEST(FileMapping, ObjectsAreOwnerOnlyWhateverTheUmask) {
  // With a umask of 0 nothing is stripped from the mode the code asks for, so 0600 below must be
  // its own doing. The umask belongs to the whole process; it is put back before the first
  // `ASSERT_TRUE`, which could leave the test early.
  const mode_t old = umask(0);  // the most permissive umask
  const std::string name = FreshName();
  HANDLE map =
      CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, name.c_str());
  HANDLE mutex = CreateMutex(nullptr, FALSE, name.c_str());
  umask(old);
  ASSERT_TRUE(map);
  ASSERT_TRUE(mutex);
  EXPECT_EQ(StatOf("/pm.map." + name).st_mode & 0777, 0600u);
  EXPECT_EQ(StatOf("/pm.mutex." + name).st_mode & 0777, 0600u);
  CloseHandle(map);
  CloseHandle(mutex);
  struct stat st {};
  EXPECT_NE(stat(("/dev/shm/pm.map." + name).c_str(), &st), 0) << "last handle removes the name";
}

// The mode is loosened to 0644 behind the library's back. Opening must then fail with access
// denied even though the caller owns the object and the system itself would let it in.
TEST(FileMapping, ObjectOthersMayOpenIsRefused) {
  const std::string name = FreshName();
  HANDLE map = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, name.c_str());
  ASSERT_TRUE(map);
  ASSERT_EQ(chmod(("/dev/shm/pm.map." + name).c_str(), 0644), 0);
  EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  CloseHandle(map);
}

TEST(FileMapping, SecondCreateJoinsWithItsOwnSizeAndAlreadyExists) {
  const std::string name = FreshName();
  HANDLE a = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 40, name.c_str());
  ASSERT_TRUE(a);
  // Success and joining both return a handle, so the last error is the only sign of which one
  // happened. It has to be read before another call can change it.
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE b = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 99, name.c_str());
  ASSERT_TRUE(b);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // The second create asked for 99 bytes but gets the existing object, whose size stays 40.
  EXPECT_EQ(pm::platform::FileMappingSize(b), 40u);
  // The zeros are the two halves of the offset and a length; a length of 0 maps the whole object.
  auto* va = static_cast<char*>(MapViewOfFile(a, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  auto* vb = static_cast<char*>(MapViewOfFile(b, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_TRUE(va && vb);
  // Written through one view and read through the other, which proves both handles lead to the
  // same memory.
  std::strcpy(va, "shared");
  EXPECT_STREQ(vb, "shared");
  CloseHandle(a);
  CloseHandle(b);
  EXPECT_STREQ(va, "shared") << "a view outlives its handles";
  EXPECT_TRUE(UnmapViewOfFile(va));
  EXPECT_TRUE(UnmapViewOfFile(vb));
  EXPECT_FALSE(UnmapViewOfFile(vb));
  // Both handles and both views are gone by now, so the name must be gone too.
  EXPECT_EQ(OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(FileMapping, BadArgumentsFailCleanly) {
  EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 0, "x"), nullptr);
  // The 1 is the high half of the size, which makes the request 4 GB plus 8 bytes.
  EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 1, 8, "x"), nullptr);
  EXPECT_EQ(CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, nullptr),
            nullptr);
  // A Linux file name holds at most 255 bytes, so 300 characters cannot become a file in
  // `/dev/shm`.
  EXPECT_EQ(CreateMutex(nullptr, FALSE, std::string(300, 'n').c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(WaitForSingleObject(nullptr, INFINITE), WAIT_FAILED);
  EXPECT_FALSE(ReleaseMutex(nullptr));
}

TEST(NamedMutex, ReleaseByNonOwnerFailsAndTimedWaitTimesOut) {
  const std::string name = FreshName();
  HANDLE m = CreateMutex(nullptr, FALSE, name.c_str());
  ASSERT_TRUE(m);
  // The mutex was created unowned (`FALSE`), so even its creator may not release it before waiting
  // on it.
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
  // The child says when it holds the mutex and releases it when told to.
  int held[2], release[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  if (child == 0) {
    // Each side closes the pipe ends it does not use. Otherwise a read would never see end of file
    // if the other process died, and the test would hang instead of failing.
    close(held[0]);
    close(release[1]);
    HANDLE c = OpenMutex(MUTEX_ALL_ACCESS, FALSE, name.c_str());
    // `_exit` skips the exit handlers and stream buffers the child inherited from the test
    // program, which would otherwise run or be flushed twice.
    if (!c || WaitForSingleObject(c, INFINITE) != WAIT_OBJECT_0) _exit(1);
    char byte = 'h';
    if (write(held[1], &byte, 1) != 1) _exit(1);
    if (read(release[0], &byte, 1) != 1) _exit(1);
    ReleaseMutex(c);
    CloseHandle(c);  // a handle left open would keep the name after the child
    _exit(0);
  }
  close(held[1]);
  close(release[0]);
  char byte = 0;
  // Blocks until the child owns the mutex, so the short wait that follows cannot win a race
  // against it.
  ASSERT_EQ(read(held[0], &byte, 1), 1) << "the child took the mutex";
  // While the child holds it a short wait times out; once released a long one gets it.
  EXPECT_EQ(WaitForSingleObject(m, 50), WAIT_TIMEOUT);
  ASSERT_EQ(write(release[1], &byte, 1), 1);
  // The 10 seconds are only an upper bound; the wait returns as soon as the child has released.
  EXPECT_EQ(WaitForSingleObject(m, 10000), WAIT_OBJECT_0);
  close(held[0]);
  close(release[1]);
  EXPECT_TRUE(ReleaseMutex(m));
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  CloseHandle(m);
}

// A process that dies without closing its handles leaves its objects in
// /dev/shm; the next object made removes them, and an object made under a
// stale name starts afresh.
TEST(FileMapping, StaleObjectsOfADeadProcessGoWhenTheNextOneIsMade) {
  const std::string stale = FreshName(), reused = FreshName(), mutex = FreshName();
  const pid_t child = fork();
  if (child == 0) {
    HANDLE a =
        CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, stale.c_str());
    HANDLE b =
        CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, reused.c_str());
    HANDLE c = CreateMutex(nullptr, FALSE, mutex.c_str());
    void* view = b ? MapViewOfFile(b, FILE_MAP_ALL_ACCESS, 0, 0, 0) : nullptr;
    if (view) std::memcpy(view, "old data", 9);
    // Leaving by `_exit` without `CloseHandle` is the point here. Status 0 tells the parent that
    // all three objects and the view were really made, so the later checks are not passed by
    // objects that never existed.
    _exit(a && b && c && view ? 0 : 1);  // dies holding all three
  }
  int status = 0;
  // Returns only once the child is dead, so nothing alive holds the three objects when the next
  // one is made.
  waitpid(child, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  struct stat st {};
  ASSERT_EQ(stat(("/dev/shm/pm.map." + stale).c_str(), &st), 0) << "left by the dead process";
  ASSERT_EQ(stat(("/dev/shm/pm.mutex." + mutex).c_str(), &st), 0);
  // A live holder keeps its object.
  const std::string live = FreshName();
  // The first object made after the child's death, and also the live one that the creation of
  // `fresh` must leave alone.
  HANDLE kept =
      CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, live.c_str());
  ASSERT_TRUE(kept);

  HANDLE fresh =
      CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, reused.c_str());
  ASSERT_TRUE(fresh);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "a new object, not the dead one's";
  void* view = MapViewOfFile(fresh, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  ASSERT_NE(view, nullptr);
  // The dead process left `old data` here, so a first byte of 0 instead of `o` shows that the
  // memory is new.
  EXPECT_EQ(static_cast<const char*>(view)[0], 0);
  EXPECT_NE(stat(("/dev/shm/pm.map." + stale).c_str(), &st), 0) << "the stale mapping went";
  EXPECT_NE(stat(("/dev/shm/pm.mutex." + mutex).c_str(), &st), 0) << "the stale mutex went";
  EXPECT_EQ(stat(("/dev/shm/pm.map." + live).c_str(), &st), 0) << "ours stays";
  // Owner-only still: what others may open is never touched.
  EXPECT_EQ(StatOf("/pm.map." + reused).st_mode & 0777, 0600u);
  UnmapViewOfFile(view);
  CloseHandle(fresh);
  CloseHandle(kept);
}

// An abandoned wait still hands over ownership: that is why the release after it succeeds. The
// state is reported once, so the second wait returns the normal result.
TEST(NamedMutex, OwnerDyingHoldingItGivesAbandonedThenNormalWaits) {
  const std::string name = FreshName();
  // Our handle keeps the mutex while its owner dies: an object whose last
  // handle went with a dead process is gone, and any process may sweep it.
  HANDLE m = CreateMutex(nullptr, FALSE, name.c_str());
  ASSERT_TRUE(m);
  const pid_t child = fork();
  if (child == 0) {
    HANDLE c = OpenMutex(MUTEX_ALL_ACCESS, FALSE, name.c_str());
    // A timeout of 0 takes the mutex only if it is free, which it is, since the parent created it
    // unowned and never waited on it.
    _exit(c && WaitForSingleObject(c, 0) == WAIT_OBJECT_0 ? 0 : 1);  // dies owning it
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(WaitForSingleObject(m, 5000), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 5000), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(m));
  CloseHandle(m);
  struct stat st {};
  EXPECT_NE(stat(("/dev/shm/pm.mutex." + name).c_str(), &st), 0)
      << "the dead owner's count was dropped, so the name went with our handle";
}

}  // namespace
