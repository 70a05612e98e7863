#pragma once
// Fixtures of the operating system for tests above the platform layer, which
// may not include system headers themselves: a small file system to fill, a
// named pipe, logins and groups, a file's owner and mode.
#include <string>

namespace pm::test {

// Mounts a tmpfs of the given size ("64k") at the folder; false when this
// process may not mount. UnmountFolder takes it away again (lazily).
bool MountSmallFileSystem(const std::string& folder, const std::string& size);
void UnmountFolder(const std::string& folder);

// Makes a named pipe; false when it cannot.
bool MakeNamedPipe(const std::string& path, unsigned mode);
// Opens the pipe for writing without waiting and closes it again, so that a
// reader blocked in its open goes on.
void PokeNamedPipe(const std::string& path);

// The numbers of a login or a group by name; false when there is none.
bool FindLogin(const std::string& name, unsigned& uid, unsigned& gid);
bool FindGroup(const std::string& name, unsigned& gid);

// Gives a file or folder an owner and group; false on failure.
bool ChangeOwner(const std::string& path, unsigned uid, unsigned gid);
// A file's owner, group and permission bits (with the set-id and sticky
// bits); false when it cannot be read.
bool OwnerAndMode(const std::string& path, unsigned& uid, unsigned& gid, unsigned& mode);
// Gives a file or folder these permission bits (set-id and sticky too).
bool ChangeMode(const std::string& path, unsigned mode);

// The effective user of this process.
unsigned EffectiveUser();

}  // namespace pm::test
