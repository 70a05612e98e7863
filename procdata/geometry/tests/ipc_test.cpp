#include "procdata/geometry/ipc.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/filemapping.h"
#include "platform/core/process.h"
#include "procdata/tests/procdata_fixture.h"

namespace {

using Bytes = std::vector<BYTE>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

bool Write(CIPC& c, const std::string& s) {
  return c.WriteIPCMMF(reinterpret_cast<const BYTE*>(s.data()), static_cast<DWORD>(s.size()));
}

std::string ReadAll(CIPC& c) {
  DWORD n = 0;
  if (!c.ReadIPCMMF(nullptr, n)) return "<fail>";
  std::string s(n, '\0');
  if (n && !c.ReadIPCMMF(reinterpret_cast<BYTE*>(s.data()), n)) return "<fail>";
  return s;
}

class IpcTest : public pm::test::ProcdataTest {};

TEST_F(IpcTest, NewBlockReadsAsEmptyAndSizeQueryReportsStoredLength) {
  CIPC c;
  ASSERT_TRUE(c.CreateIPCMMF(64));
  DWORD n = 0;
  EXPECT_TRUE(c.ReadIPCMMF(nullptr, n));
  EXPECT_EQ(n, 0u);
  ASSERT_TRUE(Write(c, "hello"));
  n = 0;
  EXPECT_TRUE(c.ReadIPCMMF(nullptr, n));
  EXPECT_EQ(n, 5u);
}

TEST_F(IpcTest, ShortBufferFailsUntouchedAndReportsLengthForSecondCall) {
  CIPC c;
  ASSERT_TRUE(c.CreateIPCMMF(64));
  ASSERT_TRUE(Write(c, "abcdefgh"));
  Bytes small(3, 'x');
  DWORD n = 3;
  EXPECT_FALSE(c.ReadIPCMMF(small.data(), n));
  EXPECT_EQ(n, 8u);
  EXPECT_EQ(small, B("xxx"));
  Bytes big(n);
  EXPECT_TRUE(c.ReadIPCMMF(big.data(), n));
  EXPECT_EQ(big, B("abcdefgh"));
}

TEST_F(IpcTest, OversizedWriteFailsAndLeavesBlockUnchanged) {
  CIPC c;
  ASSERT_TRUE(c.CreateIPCMMF(10));  // 4 + 6 bytes fit
  ASSERT_TRUE(Write(c, "sixsix"));
  EXPECT_FALSE(Write(c, "seven!!"));
  EXPECT_EQ(ReadAll(c), "sixsix");
}

TEST_F(IpcTest, SecondCreateFailsSecondOpenSucceedsCloseReleases) {
  CIPC c;
  EXPECT_FALSE(c.IsOpen());
  EXPECT_FALSE(Write(c, "x"));  // no block
  ASSERT_TRUE(c.CreateIPCMMF(16));
  EXPECT_FALSE(c.CreateIPCMMF(16));
  EXPECT_TRUE(c.OpenIPCMMF());
  EXPECT_TRUE(c.IsOpen());
  ASSERT_TRUE(Write(c, "kept"));

  CIPC other(c.FileName(), c.MutexName());
  ASSERT_TRUE(other.OpenIPCMMF());
  EXPECT_EQ(ReadAll(other), "kept");

  // The block lives while a handle is open anywhere, and goes with the last.
  c.CloseIPCMMF();
  EXPECT_EQ(ReadAll(other), "kept");
  other.CloseIPCMMF();
  CIPC late(c.FileName(), c.MutexName());
  EXPECT_FALSE(late.OpenIPCMMF());
}

TEST_F(IpcTest, DefaultNamesAreFreshGuidsOrCountedFallbacks) {
  CIPC a, b;
  std::set<std::string> names{a.FileName(), a.MutexName(), b.FileName(), b.MutexName()};
  EXPECT_EQ(names.size(), 4u);
  GUID g{};
  EXPECT_TRUE(pm::platform::GuidFromString(a.FileName(), g)) << a.FileName();

  pm::procdata::SetIpcGuidSource([](GUID* guid) -> HRESULT {
    *guid = GUID_NULL;
    return E_FAIL;
  });
  CIPC c, d;
  EXPECT_EQ(c.FileName(), "IPC_SHARED_FILE_0");
  EXPECT_EQ(c.MutexName(), "IPC_SHARED_MUTEX_1");
  EXPECT_EQ(d.FileName(), "IPC_SHARED_FILE_2");
}

// The mutex may be taken again by the thread that holds it, so the other
// holder runs on a thread of its own: it waits while the lock is held and
// gets it once it is given back.
TEST_F(IpcTest, UnlockWithoutLockDoesNothingAndLockPassesToAnother) {
  CIPC c;
  ASSERT_TRUE(c.Lock());
  CIPC other(c.FileName(), c.MutexName());
  std::promise<bool> got;
  std::future<bool> locked = got.get_future();
  std::thread waiter([&] {
    got.set_value(other.Lock());
    other.Unlock();
  });
  EXPECT_EQ(locked.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
      << "the other holder got the lock while it was held";
  c.Unlock();
  c.Unlock();  // nothing held: nothing happens
  const bool passed = locked.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  EXPECT_TRUE(passed) << "the lock was not given back";
  if (!passed) {
    waiter.detach();  // blocked for good; the failure is reported
    return;
  }
  EXPECT_TRUE(locked.get());
  waiter.join();
  // Given back by the other holder too.
  EXPECT_TRUE(c.Lock());
  c.Unlock();
}

// The peer program's path; built beside this test binary.
std::string Peer() { return PM_IPC_PEER_PATH; }

TEST_F(IpcTest, AnotherProcessReadsTheBlockAndWritesItsReply) {
  CIPC c;
  ASSERT_TRUE(c.CreateIPCMMF(256));
  ASSERT_TRUE(c.Lock());
  ASSERT_TRUE(Write(c, "ping 1234"));
  c.Unlock();
  DWORD code = 99;
  ASSERT_EQ(pm::platform::SpawnProgram(Peer(), {"echo", c.FileName(), c.MutexName()}, true, &code),
            ERROR_SUCCESS);
  ASSERT_EQ(code, 0u);
  ASSERT_TRUE(c.Lock());
  EXPECT_EQ(ReadAll(c), "got:ping 1234");
  c.Unlock();
}

// The mutex lives while a handle to it is open: here this process keeps one
// while the peer dies holding it, so the next wait ends abandoned.
TEST_F(IpcTest, ProcessDyingWithTheMutexDoesNotBlockTheOtherForEver) {
  CIPC c;
  ASSERT_TRUE(c.CreateIPCMMF(32));
  HANDLE kept = CreateMutex(nullptr, FALSE, c.MutexName().c_str());
  ASSERT_NE(kept, nullptr);
  DWORD code = 0;
  ASSERT_EQ(pm::platform::SpawnProgram(Peer(), {"die", c.FileName(), c.MutexName()}, true, &code),
            ERROR_SUCCESS);
  ASSERT_EQ(code, 7u);
  auto first = std::async(std::launch::async, [&] {
    const bool normal = c.Lock();  // abandoned: false, but owned now
    c.Unlock();
    return normal;
  });
  ASSERT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_FALSE(first.get());
  auto second = std::async(std::launch::async, [&] {
    const bool normal = c.Lock();
    c.Unlock();
    return normal;
  });
  ASSERT_EQ(second.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(second.get());
  CloseHandle(kept);
}

// Without a handle of its own here, the dead peer's mutex is gone with it:
// the next lock makes a new one and gets it in the normal way.
TEST_F(IpcTest, MutexOfADeadPeerWithNoOtherHandleIsMadeAnew) {
  CIPC c;
  ASSERT_TRUE(c.CreateIPCMMF(32));
  DWORD code = 0;
  ASSERT_EQ(pm::platform::SpawnProgram(Peer(), {"die", c.FileName(), c.MutexName()}, true, &code),
            ERROR_SUCCESS);
  ASSERT_EQ(code, 7u);
  auto first = std::async(std::launch::async, [&] {
    const bool normal = c.Lock();
    c.Unlock();
    return normal;
  });
  ASSERT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(first.get());
}

}  // namespace
