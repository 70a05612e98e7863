/*
 * Uses open-file-description locks, where byte N of the file is the lock of slot N and a text
 * record for each slot lies behind the lock bytes. The descriptor that took the lock is the
 * caller's handle, and closing it frees the slot.
 */
#include "platform/core/liveness_lock.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace pm::platform {
namespace {

// Must not be less than kLivenessSlots, or records would overlap lock bytes. Slot 2 locks byte 2
// and has its record at 4096 + 2 * 64 = 4224.
constexpr off_t kTokenArea = 4096;
constexpr off_t kTokenSize = 64;

bool LockByte(int fd, off_t at, short type, int command, struct flock* out = nullptr) {
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  bool ok = fcntl(fd, command, &fl) == 0;
  if (out) *out = fl;
  return ok;
}

}  // namespace

std::string ProcessUserName() {
  std::vector<char> buf(16384);
  struct passwd pw = {};
  struct passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_name) {
    return pw.pw_name;
  }
  return {};
}

int TakeLivenessSlot(const std::string& file, std::string (*token)(int slot, void* data),
                     void* data, int* slot, std::string* written) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  for (int s = 0; s < kLivenessSlots; ++s) {
    if (!LockByte(fd, s, F_WRLCK, F_OFD_SETLK)) continue;
    std::string t = token(s, data);
    char cell[kTokenSize] = {};
    // Cuts the token to 63 bytes so that the cell keeps its terminator; *written answers this
    // stored form, the one to compare later.
    std::memcpy(cell, t.c_str(), std::min<std::size_t>(t.size(), kTokenSize - 1));
    if (pwrite(fd, cell, sizeof cell, kTokenArea + s * kTokenSize) != kTokenSize) break;
    *slot = s;
    *written = std::string(cell);
    return fd;
  }
  ::close(fd);
  return -1;
}

void ReleaseLivenessSlot(int handle) {
  if (handle >= 0) ::close(handle);
}

bool LivenessSlotHeld(const std::string& file, int slot, const std::string& token) {
  if (slot < 0 || slot >= kLivenessSlots) return false;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  // F_OFD_GETLK takes no lock: it sets l_type to F_UNLCK when the lock could have been had, so any
  // other type means a holder.
  struct flock fl = {};
  bool held = LockByte(fd, slot, F_WRLCK, F_OFD_GETLK, &fl) && fl.l_type != F_UNLCK;
  char cell[kTokenSize] = {};
  bool same = pread(fd, cell, sizeof cell - 1, kTokenArea + slot * kTokenSize) > 0 &&
              token == std::string(cell);
  ::close(fd);
  return held && same;
}

}  // namespace pm::platform
