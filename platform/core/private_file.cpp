#include "platform/core/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/core/winpath.h"

namespace pm::platform {
namespace {

std::string TempRoot() {
  const char* v = std::getenv("TMPDIR");
  std::string dir = v && *v == '/' ? std::string(v) : std::string("/tmp");
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// A folder of ours: a real folder (not a link), owned by us, no rights for
// anybody else.
bool OwnFolder(const std::string& dir) {
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::string UserTempFolder() {
  const std::string dir = TempRoot() + "/modelstudio-" + std::to_string(geteuid());
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  if (!OwnFolder(dir)) return {};
  return FromHostPath(dir + "/");
}

PrivateFile::~PrivateFile() { Close(); }

bool PrivateFile::Create(const std::string& path) {
  Close();
  const std::string host = HostPath(path);
  const int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  if (fd < 0) return false;
  struct stat st {};
  // Only a regular file of ours is truncated (a planted FIFO or device is
  // refused as a link is).
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      ftruncate(fd, 0) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool PrivateFile::Write(const char* data, std::size_t size) {
  if (fd_ < 0) return false;
  while (size > 0) {
    const ssize_t n = write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void PrivateFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace pm::platform
