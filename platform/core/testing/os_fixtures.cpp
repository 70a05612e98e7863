/*
 * Wraps system calls in plain types; the lookups write their out parameters only on success.
 */
#include "platform/core/testing/os_fixtures.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::test {

bool MountSmallFileSystem(const std::string& folder, const std::string& size) {
  const std::string options = "size=" + size;
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// Detaching succeeds even while files there are open; the file system goes once its last use ends.
void UnmountFolder(const std::string& folder) { ::umount2(folder.c_str(), MNT_DETACH); }

bool MakeNamedPipe(const std::string& path, unsigned mode) {
  // The umask still clears bits here; ChangeMode sets them exactly.
  return ::mkfifo(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

void PokeNamedPipe(const std::string& path) {
  // With no reader at the pipe, O_NONBLOCK makes this fail at once instead of waiting.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) ::close(fd);
}

bool FindLogin(const std::string& name, unsigned& uid, unsigned& gid) {
  const passwd* p = ::getpwnam(name.c_str());
  if (p == nullptr) return false;
  // Copied out at once, since a later lookup may overwrite the static entry.
  uid = p->pw_uid;
  gid = p->pw_gid;
  return true;
}

bool FindGroup(const std::string& name, unsigned& gid) {
  const group* g = ::getgrnam(name.c_str());
  if (g == nullptr) return false;
  gid = g->gr_gid;
  return true;
}

bool ChangeOwner(const std::string& path, unsigned uid, unsigned gid) {
  // May clear set-id bits, so call ChangeMode afterwards.
  return ::chown(path.c_str(), static_cast<uid_t>(uid), static_cast<gid_t>(gid)) == 0;
}

bool OwnerAndMode(const std::string& path, unsigned& uid, unsigned& gid, unsigned& mode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  uid = st.st_uid;
  gid = st.st_gid;
  // Drops the file type: 0100644 becomes 0644.
  mode = st.st_mode & 07777;
  return true;
}

bool ChangeMode(const std::string& path, unsigned mode) {
  return ::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}

unsigned EffectiveUser() { return ::geteuid(); }

}  // namespace pm::test
