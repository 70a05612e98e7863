/*
 * Builds the owner-only diagnostics folder on demand and opens, appends to or truncates files.
 * Both open functions go through DiagnosticsFolder each time, then check the opened descriptor
 * before any data is written through it.
 */
#include "platform/core/diagnostics_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace pm::platform {
namespace {

// A folder of this user, no link, made with the given rights when missing.
bool OwnFolder(const std::string& path, mode_t mode) {
  // An existing entry is accepted here because the checks below judge it. lstat does not follow a
  // link, so a link fails S_ISDIR.
  if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST) return false;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

}  // namespace

std::string DiagnosticsFolder() {
  std::string base;
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative or empty value is ignored in favour of HOME.
  if (state && state[0] == '/') {
    base = state;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    base = std::string(home) + "/.local";
    // mkdir makes one level at a time, so .local must come before state.
    if (!OwnFolder(base, 0700)) return {};
    base += "/state";
  }
  if (!OwnFolder(base, 0700)) return {};
  std::string folder = base + "/modelstudio";
  if (!OwnFolder(folder, 0700)) return {};
  // The folder must be private even when someone made it before us.
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) return {};
  // Mode 0755 leaves 055 under the mask and is reset to 0700; 0700 leaves 0 and is kept.
  if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return {};
  return folder + "/";
}

bool AppendDiagnosticsFile(const std::string& name, const char* data, std::size_t size) {
  if (name.empty() || name.find('/') != std::string::npos) return false;
  std::string folder = DiagnosticsFolder();
  if (folder.empty()) return false;
  int fd =
      open((folder + name).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  struct stat st {};
  // Checking the descriptor rather than the path ties the result to the very file being written.
  // The 0600 given to open counts only for a new file, hence the fchmod.
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
  if (ok && (st.st_mode & 077) != 0) ok = fchmod(fd, 0600) == 0;
  if (!ok) {
    close(fd);
    return false;
  }
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // A write may be short: 60 of 100 bytes taken leaves 40 for the next round.
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  close(fd);
  return true;
}

FILE* OpenDiagnosticsStream(const std::string& name, const char* mode) {
  if (name.empty() || name.find('/') != std::string::npos || mode == nullptr) return nullptr;
  const bool append = mode[0] == 'a';
  if (!append && mode[0] != 'w') return nullptr;
  const std::string folder = DiagnosticsFolder();
  if (folder.empty()) return nullptr;
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = open((folder + name).c_str(), flags, 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
  if (ok && (st.st_mode & 077) != 0) ok = fchmod(fd, 0600) == 0;
  // On success the stream owns the descriptor and fclose closes it; otherwise it is closed here.
  FILE* file = ok ? fdopen(fd, append ? "a" : "w") : nullptr;
  if (file == nullptr) close(fd);
  return file;
}

bool TruncateFile(const std::string& path, long length) {
  return length >= 0 && truncate(path.c_str(), static_cast<off_t>(length)) == 0;
}

}  // namespace pm::platform
