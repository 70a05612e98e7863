#include "platform/core/exclusive_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/winerror.h"
#include "platform/core/winpath.h"

namespace pm::platform {

std::unique_ptr<ExclusiveFile> ExclusiveFile::Create(std::string_view path) {
  const std::string host = ResolvePathToWrite(path);
  if (host.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  // O_EXCL with O_CREAT fails on any existing name, a link included;
  // O_NOFOLLOW says the same for systems that would otherwise follow it.
  const int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    SetLastError(errno == EEXIST || errno == ELOOP ? ERROR_FILE_EXISTS : ErrorFromErrno(errno));
    return nullptr;
  }
  return std::make_unique<ExclusiveFile>(Key{}, fd);
}

ExclusiveFile::~ExclusiveFile() { close(fd_); }

bool ExclusiveFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetLastError(n < 0 ? ErrorFromErrno(errno) : ERROR_WRITE_FAULT);
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace pm::platform
