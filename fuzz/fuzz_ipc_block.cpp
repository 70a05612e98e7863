// The channel's block is written by another process, which may leave any
// bytes in it: whatever they are, ReadIPCMMF reports the stored length,
// never copies more than the buffer holds or the block has, and leaves the
// buffer untouched when it fails.
//
// Input: byte 0 is the reader's capacity; the rest is the block's content
// (up to its 64 bytes).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/filemapping.h"
#include "platform/core/winfile.h"
#include "procdata/geometry/ipc.h"

namespace {
constexpr DWORD kBlockSize = 64;

// The reader's channel and the writer's raw handle on its block; both are
// closed at exit, so the block's name goes with them.
struct Channel {
  CIPC reader;
  HANDLE writer = nullptr;
  Channel() {
    if (!reader.CreateIPCMMF(kBlockSize)) std::abort();
    writer = OpenFileMapping(FILE_MAP_ALL_ACCESS, FALSE, reader.FileName().c_str());
    if (!writer) std::abort();
  }
  ~Channel() { CloseHandle(writer); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Channel channelOf;
  CIPC& channel = channelOf.reader;
  if (size == 0) return 0;
  // The other process's writing, straight into the shared memory.
  auto* view = static_cast<BYTE*>(MapViewOfFile(channelOf.writer, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  if (!view) std::abort();
  std::memset(view, 0, kBlockSize);
  std::memcpy(view, data + 1, std::min<size_t>(size - 1, kBlockSize));
  UnmapViewOfFile(view);

  const DWORD capacity = data[0];
  std::vector<BYTE> buffer(capacity, 0xA5);
  DWORD length = capacity;
  const bool ok = channel.ReadIPCMMF(buffer.data(), length);
  const DWORD stored = size > 4 ? static_cast<DWORD>(data[1]) | (static_cast<DWORD>(data[2]) << 8) |
                                      (static_cast<DWORD>(data[3]) << 16) |
                                      (static_cast<DWORD>(data[4]) << 24)
                                : 0;
  if (size > 4 && length != stored) std::abort();
  if (ok && capacity > 0 && (length > capacity || length > kBlockSize - 4)) std::abort();
  if (!ok)
    for (BYTE b : buffer)
      if (b != 0xA5) std::abort();
  return 0;
}
