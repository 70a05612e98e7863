/*
 * Implements Win32 file calls over POSIX descriptors. OpenFileObject resolves a name, opens it and
 * checks sharing; the object then sits in a process-wide handle table until CloseHandle takes it
 * out. Later calls turn the handle back into a shared object, lock it where they move the file
 * position, and report failure through the thread's last error. Sharing modes are kept both in a
 * table of this process's open files and as byte locks that other processes can see. DeleteFile
 * and MoveFileEx consult both before they touch a name.
 */
#include "platform/core/winfile.h"
#include "platform/core/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/winerror.h"
#include "platform/core/winpath.h"
#include "platform/core/wintime.h"

namespace pm::platform {

KernelObject::~KernelObject() = default;

namespace {

// Maps handle values to objects the table co-owns. Values start at 0x1000 and grow by 4, so the
// first two are 0x1000 and 0x1004. None is handed out twice, so a handle used after its close
// finds nothing rather than a newer object.
struct HandleTable {
  std::mutex lock;
  std::unordered_map<ULONG_PTR, std::shared_ptr<KernelObject>> objects;
  ULONG_PTR next = 0x1000;
};

HandleTable& Handles() {
  static HandleTable table;
  return table;
}

// Counts calls of FindKernelObject, whether they find something or not. Relaxed order is enough
// because no other data is synchronised through the number.
std::atomic<std::uint64_t> g_lookups{0};

}  // namespace

HANDLE RegisterKernelObject(std::shared_ptr<KernelObject> object) {
  if (!object) return nullptr;
  HandleTable& t = Handles();
  std::lock_guard<std::mutex> guard(t.lock);
  // Multiples of 4 as the platform's handles are; the counter never wraps in
  // a process's life.
  ULONG_PTR value = t.next;
  t.next += 4;
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

// Hands back a shared reference, so the object stays alive for the call using it even when another
// thread closes the handle meanwhile.
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle) {
  g_lookups.fetch_add(1, std::memory_order_relaxed);
  HandleTable& t = Handles();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<ULONG_PTR>(handle));
  return it == t.objects.end() ? nullptr : it->second;
}

// The local that receives the object is declared before the guard on purpose: locals die in
// reverse order, so the table is unlocked before a destructor can run. A FileObject's destructor
// takes the share table's lock and closes a descriptor, which should not hold up every other
// handle lookup.
bool ReleaseKernelObject(HANDLE handle) {
  std::shared_ptr<KernelObject> doomed;  // dies outside the lock
  HandleTable& t = Handles();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<ULONG_PTR>(handle));
  if (it == t.objects.end()) return false;
  doomed = std::move(it->second);
  t.objects.erase(it);
  return true;
}

std::uint64_t KernelObjectLookupCount() { return g_lookups.load(std::memory_order_relaxed); }

size_t OpenHandleCount() {
  HandleTable& t = Handles();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.objects.size();
}

}  // namespace pm::platform

namespace {

using pm::platform::FromHostPath;
using pm::platform::KernelObject;
using pm::platform::ResolvePath;
using pm::platform::ResolvePathToWrite;

// Size of the read-ahead buffer and of the chunks used for copying and digests. A buffered
// ReadFile that still wants at least this much bypasses the buffer.
constexpr size_t kReadBufferSize = 64 * 1024;

// Access kinds that sharing governs.
enum Kind { kRead = 0, kWrite = 1, kDelete = 2 };
// Indexed by Kind, like the share bits below. Both arrays must keep the same order, because
// Conflicts and LockAcrossProcesses pair them by index.
constexpr DWORD kAccessBit[3] = {GENERIC_READ, GENERIC_WRITE, DELETE};
constexpr DWORD kShareBit[3] = {FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_DELETE};

// Lock bytes for sharing between processes, far beyond any real data: a
// shared lock on "access k" says a handle has access k, one on "deny k" says
// a handle does not share k.
constexpr off_t kLockBase = LLONG_MAX - 64;
// Offsets 0 to 2 from the base stand for access and 3 to 5 for denial: for kDelete, which is 2,
// the access byte is base + 2 and the deny byte base + 5. Processes that share files must agree on
// this layout.
off_t AccessByte(int k) { return kLockBase + k; }
off_t DenyByte(int k) { return kLockBase + 3 + k; }

// These locks belong to the open file description, not to the process. Classic POSIX locks would
// be lost as soon as the process closed any descriptor of the same file, as DeleteDenied does with
// its probe. The call does not wait: a conflicting lock makes it fail.
bool SetLock(int fd, off_t at, short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// True when another open file description holds a lock on the byte.
bool LockedByOther(int fd, off_t at) {
  struct flock fl {};
  // Asking about a write lock makes any shared lock count as a conflict. A query for a read lock
  // would overlook the shared locks that LockAcrossProcesses takes.
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
  return fl.l_type != F_UNLCK;
}

// Returns the error as well as setting it. Callers mostly use the comma form, Fail(...), FALSE, to
// set the error and answer their own failure value in one statement.
DWORD Fail(DWORD error) {
  SetLastError(error);
  return error;
}

// ENOENT means 2 when the folder exists and 3 when it does not.
DWORD MissingError(const std::string& host) {
  // For "/a/b/c.txt" the folder tested is "/a/b"; for "/c.txt" it is "/" itself, since cutting at
  // slash 0 would leave an empty path. A name without a slash lies in the current folder and is
  // simply a missing file.
  size_t slash = host.find_last_of('/');
  if (slash == std::string::npos) return ERROR_FILE_NOT_FOUND;
  std::string parent = slash == 0 ? "/" : host.substr(0, slash);
  struct stat st;
  return stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND
                                                               : ERROR_PATH_NOT_FOUND;
}

// The errno value comes in as an argument, since the stat inside MissingError can overwrite errno.
DWORD ErrnoError(int err, const std::string& host) {
  if (err == ENOENT) return MissingError(host);
  if (err == ENOTDIR) return ERROR_PATH_NOT_FOUND;
  return pm::platform::ErrorFromErrno(err);
}

// Whether this process may write the file by its mode: the owner's bit for
// the owner, the group's for a member of its group, the others' bit for
// anyone else. A privileged process is judged the same way, so that it
// neither replaces another user's file nor writes one marked read-only.
bool MayWrite(const struct stat& st) {
  const uid_t uid = geteuid();
  // The first class that fits decides alone. With mode 0464 the owner is refused although the
  // group may write, while a group member who is not the owner is allowed.
  if (st.st_uid == uid) return (st.st_mode & S_IWUSR) != 0;
  bool member = st.st_gid == getegid();
  if (!member) {
    // The first call only asks how many supplementary groups there are. The effective group is
    // tested separately above, as the list need not contain it.
    const int n = getgroups(0, nullptr);
    std::vector<gid_t> groups(n > 0 ? static_cast<size_t>(n) : 0);
    const int got = n > 0 ? getgroups(n, groups.data()) : 0;
    for (int i = 0; i < got && !member; ++i) member = groups[static_cast<size_t>(i)] == st.st_gid;
  }
  return (st.st_mode & (member ? S_IWGRP : S_IWOTH)) != 0;
}

DWORD AttributesOf(const struct stat& st, std::string_view name) {
  DWORD a = 0;
  if (S_ISDIR(st.st_mode))
    a |= FILE_ATTRIBUTE_DIRECTORY;
  else
    a |= FILE_ATTRIBUTE_ARCHIVE;
  // Read-only follows MayWrite, so the same file can carry the attribute for one user and not for
  // another.
  if (!MayWrite(st)) a |= FILE_ATTRIBUTE_READONLY;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
  return a;
}

std::string LeafOf(const std::string& host) {
  size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

struct FileTimes {
  FILETIME creation, access, write;
};

FileTimes TimesOf(int fd, const char* path) {
  struct statx sx {};
  // With a descriptor, the empty path and AT_EMPTY_PATH ask about the open file itself, so a
  // rename cannot lead to another file. FindFirstFile passes -1 and goes by path.
  int rc = fd >= 0 ? statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx)
                   : statx(AT_FDCWD, path, 0, STATX_BASIC_STATS | STATX_BTIME, &sx);
  FileTimes t{};
  // All three times stay zero when the query fails; no error is set.
  if (rc != 0) return t;
  using pm::platform::FileTimeFromUnix;
  t.write = FileTimeFromUnix(sx.stx_mtime.tv_sec, static_cast<LONG>(sx.stx_mtime.tv_nsec));
  t.access = FileTimeFromUnix(sx.stx_atime.tv_sec, static_cast<LONG>(sx.stx_atime.tv_nsec));
  // Some file systems record no birth time. The mask tells whether the field was filled in, and
  // otherwise the write time stands in for it.
  t.creation = (sx.stx_mask & STATX_BTIME)
                   ? FileTimeFromUnix(sx.stx_btime.tv_sec, static_cast<LONG>(sx.stx_btime.tv_nsec))
                   : t.write;
  return t;
}

struct FileObject;

// The open files of this process by file identity, for the sharing check.
struct ShareTable {
  // Guards the map and also the raw pointers in it. FileObject's destructor must take this lock to
  // withdraw itself, so a pointer found under the lock stays valid until the lock is released.
  std::mutex lock;
  std::map<std::pair<dev_t, ino_t>, std::vector<FileObject*>> files;
};

ShareTable& Shares() {
  static ShareTable table;
  return table;
}

// One open file: its descriptor, the access and sharing it was opened with, and optional
// read-ahead. With data buffered, the descriptor stands ahead of the position the caller sees by
// buf_len - buf_pos, so code that writes, seeks or truncates must call Unbuffer first. The
// object's lock covers that position and the buffer.
struct FileObject : KernelObject {
  std::mutex lock;
  int fd = -1;
  DWORD access = 0;
  DWORD share = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  // True once the object is listed in Shares. An open that is refused earlier leaves it false, and
  // the destructor then only closes the descriptor.
  bool registered = false;
  bool buffered = false;
  std::vector<char> buffer;
  size_t buf_pos = 0;
  size_t buf_len = 0;

  ~FileObject() override {
    // Withdraws from the share table before closing. While the descriptor is open its inode number
    // cannot pass to a new file, so the key still means this one. Closing the descriptor then also
    // gives up its byte locks.
    if (registered) {
      ShareTable& s = Shares();
      std::lock_guard<std::mutex> guard(s.lock);
      auto it = s.files.find({dev, ino});
      if (it != s.files.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        if (v.empty()) s.files.erase(it);
      }
    }
    if (fd >= 0) close(fd);
  }

  // Drops read-ahead data and puts the descriptor back at the logical position.
  bool Unbuffer() {
    // If 65536 bytes were buffered from the start of the file and 100 of them read, ahead is
    // 65436, and the seek takes the descriptor from 65536 back to 100.
    size_t ahead = buf_len - buf_pos;
    buf_pos = buf_len = 0;
    if (ahead == 0) return true;
    return lseek(fd, -static_cast<off_t>(ahead), SEEK_CUR) >= 0;
  }
};

constexpr DWORD kDataAccess = GENERIC_READ | GENERIC_WRITE | DELETE;

// The platform's sharing rule between an existing handle and a new open. A
// handle without data access (attributes only) neither conflicts nor denies.
bool Conflicts(DWORD access_a, DWORD share_a, DWORD access_b, DWORD share_b) {
  if (!(access_a & kDataAccess) || !(access_b & kDataAccess)) return false;
  // The test runs both ways, since each side must share what the other one does. An existing
  // reader that shares only reading blocks a new writer, even if the writer itself shares
  // everything.
  for (int k = 0; k < 3; ++k) {
    if ((access_b & kAccessBit[k]) && !(share_a & kShareBit[k])) return true;
    if ((access_a & kAccessBit[k]) && !(share_b & kShareBit[k])) return true;
  }
  return false;
}

// Takes the cross-process locks of a new handle and checks those of others.
// False means another process's handle conflicts.
bool LockAcrossProcesses(int fd, DWORD access, DWORD share) {
  // All locks are set before any are looked for. Two processes opening at the same moment then see
  // each other's locks: both may be refused, but they cannot both pass, as could happen if each
  // looked first and locked afterwards.
  for (int k = 0; k < 3; ++k) {
    // Shared locks let any number of handles claim the same byte, so setting one never tells of a
    // conflict with another handle here. They need a descriptor that is open for reading.
    if ((access & kAccessBit[k]) && !SetLock(fd, AccessByte(k), F_RDLCK)) return false;
    if (!(share & kShareBit[k]) && !SetLock(fd, DenyByte(k), F_RDLCK)) return false;
  }
  for (int k = 0; k < 3; ++k) {
    if ((access & kAccessBit[k]) && LockedByOther(fd, DenyByte(k))) return false;
    // The reverse test: this handle does not share the kind, so nobody else may already have that
    // access.
    if (!(share & kShareBit[k]) && LockedByOther(fd, AccessByte(k))) return false;
  }
  return true;
}

// True when some handle (ours or another process's) keeps others from deleting
// or renaming the file.
bool DeleteDenied(const std::string& host, const struct stat& st) {
  {
    ShareTable& s = Shares();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.files.find({st.st_dev, st.st_ino});
    if (it != s.files.end()) {
      for (FileObject* f : it->second) {
        if ((f->access & kDataAccess) && !(f->share & FILE_SHARE_DELETE)) return true;
      }
    }
  }
  if (!S_ISREG(st.st_mode)) return false;
  // The probe is an open of its own, so it sees the locks of every other open, including those
  // made by this process. A file that cannot be opened for reading counts as not denied.
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool denied = LockedByOther(fd, DenyByte(kDelete));
  close(fd);
  return denied;
}

// Sets the error itself, so callers only have to return their failure value when the answer is
// null.
std::shared_ptr<FileObject> FileOf(HANDLE h) {
  auto f = pm::platform::FindKernelObjectAs<FileObject>(h);
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

// Opens a file; on failure answers null with the last error set.
std::shared_ptr<FileObject> OpenFileObject(const char* name, DWORD access, DWORD share,
                                           DWORD disposition, DWORD flags) {
  // The order below matters: check the arguments, resolve the name, refuse by what is there, open,
  // examine what was really opened, enter the sharing tables, and only then truncate. Truncating
  // any earlier, with O_TRUNC for example, would destroy the contents of a file whose sharing mode
  // then refuses the open.
  if (!name || !*name) {
    Fail(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
      (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))) {
    Fail(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A file opened to be written is the name as given; only reading looks
  // for another spelling.
  const bool writes = (access & GENERIC_WRITE) || disposition != OPEN_EXISTING;
  std::string host = writes ? ResolvePathToWrite(name) : ResolvePath(name);
  if (host.empty() || host.back() == '/') {
    Fail(ERROR_PATH_NOT_FOUND);
    return nullptr;
  }
  struct stat st;
  const bool existed = stat(host.c_str(), &st) == 0;
  if (existed && S_ISDIR(st.st_mode)) {
    Fail(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // A pipe or socket does not count as a file: opening one would wait for a writer.
  if (existed && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    Fail(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (existed && disposition == CREATE_NEW) {
    Fail(ERROR_FILE_EXISTS);
    return nullptr;
  }
  if (!existed && (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING)) {
    Fail(MissingError(host));
    return nullptr;
  }

  // The descriptor reads whenever it can: the sharing locks need it. A name
  // that was missing is created exclusively, so that a file someone else
  // made meanwhile is opened as existing rather than taken for ours.
  const bool wants_write = (access & GENERIC_WRITE) || disposition == CREATE_ALWAYS;
  const int base = O_CLOEXEC | (wants_write ? O_RDWR : O_RDONLY);
  bool lockable = true;
  // Never blocking: a pipe put in the file's place meanwhile is refused below.
  auto open_file = [&](int oflags) {
    oflags |= O_NONBLOCK;
    int fd = open(host.c_str(), oflags, 0666);
    // The file may be writable but not readable for this process. If the caller did not ask to
    // read, a write-only descriptor will do; the share table of this process still applies, and
    // only the byte locks are left out.
    if (fd < 0 && errno == EACCES && !(access & GENERIC_READ) && (oflags & O_RDWR)) {
      fd = open(host.c_str(), (oflags & ~O_RDWR) | O_WRONLY, 0666);
      lockable = false;  // write-only descriptors can't hold the shared locks
    }
    if (fd < 0 && errno == EACCES && access == 0 && !(oflags & O_CREAT)) {
      // An O_PATH descriptor can be examined but neither read nor written, which is enough for
      // GetFileSize or GetFileTime on a handle opened with access 0.
      fd = open(host.c_str(), O_PATH | O_CLOEXEC);  // attributes only
      lockable = false;
    }
    return fd;
  };
  bool existing = existed;
  int fd = open_file(existed ? base : base | O_CREAT | O_EXCL);
  // The file appeared between the stat and the exclusive create. It now counts as existing, so
  // CREATE_ALWAYS empties it, OPEN_ALWAYS keeps its contents, and refuse does not unlink it.
  if (fd < 0 && errno == EEXIST && disposition != CREATE_NEW) {
    existing = true;
    fd = open_file(base);
  }
  if (fd < 0) {
    Fail(errno == EEXIST ? ERROR_FILE_EXISTS : ErrnoError(errno, host));
    return nullptr;
  }
  const bool created = !existing;
  // From here on the object owns the descriptor, so every early return below closes it.
  auto obj = std::make_shared<FileObject>();
  obj->fd = fd;
  obj->access = access;
  obj->share = share;
  // Describes what was really opened. The name may have come to mean another file since the first
  // stat, and the share table's key has to match the descriptor.
  if (fstat(fd, &st) != 0) {
    Fail(pm::platform::ErrorFromErrno(errno));
    return nullptr;
  }
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
    Fail(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // The flag was only meant for the open itself; later reads and writes are to wait as usual.
  if (const int fl = fcntl(fd, F_GETFL); fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  obj->dev = st.st_dev;
  obj->ino = st.st_ino;

  auto refuse = [&](DWORD error) -> std::shared_ptr<FileObject> {
    // Only a file made by this very call is removed again. One that was there before is left as it
    // was found.
    if (created) unlink(host.c_str());
    Fail(error);
    return nullptr;
  };
  {
    ShareTable& s = Shares();
    // Held from the conflict check to the entry in the list, so two threads opening the same file
    // cannot both find it free.
    std::lock_guard<std::mutex> guard(s.lock);
    auto& open_here = s.files[{obj->dev, obj->ino}];
    for (FileObject* other : open_here) {
      if (Conflicts(other->access, other->share, access, share)) {
        if (open_here.empty()) s.files.erase({obj->dev, obj->ino});
        return refuse(ERROR_SHARING_VIOLATION);
      }
    }
    if (lockable && (access & kDataAccess) && !LockAcrossProcesses(fd, access, share)) {
      // The lookup above may have made the list just for this open, and an empty one is not left
      // behind in the table.
      if (open_here.empty()) s.files.erase({obj->dev, obj->ino});
      return refuse(ERROR_SHARING_VIOLATION);
    }
    open_here.push_back(obj.get());
    obj->registered = true;
  }
  if (existing && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING)) {
    if (ftruncate(fd, 0) != 0) {
      Fail(pm::platform::ErrorFromErrno(errno));
      return nullptr;
    }
  }
  if (flags & FILE_FLAG_SEQUENTIAL_SCAN) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  if (flags & FILE_FLAG_RANDOM_ACCESS) posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
  // Read-ahead is used only where the sharing mode keeps others from writing. With
  // FILE_SHARE_WRITE, another handle could change the file and the buffered bytes would be out of
  // date.
  obj->buffered = (access & GENERIC_READ) && !(share & FILE_SHARE_WRITE);
  // The last error is set on success too: it is how a caller of CREATE_ALWAYS or OPEN_ALWAYS
  // learns whether the file was already there.
  SetLastError(existing && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                   ? ERROR_ALREADY_EXISTS
                   : ERROR_SUCCESS);
  return obj;
}

// Reads as much as is there, up to n bytes; false on a read error.
bool ReadFully(int fd, char* out, size_t n, size_t& got) {
  got = 0;
  while (got < n) {
    ssize_t r = read(fd, out + got, n - got);
    if (r < 0) {
      // A signal arrived before any byte was read; the read is simply repeated.
      if (errno == EINTR) continue;
      return false;
    }
    // End of file. A true answer with got smaller than n therefore means that the end was reached.
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return true;
}

// put counts what reached the file even when the answer is false, so that WriteFile can report a
// partial write.
bool WriteFully(int fd, const char* in, size_t n, size_t& put) {
  put = 0;
  while (put < n) {
    ssize_t w = write(fd, in + put, n - put);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    put += static_cast<size_t>(w);
  }
  return true;
}

// Copies the contents of one descriptor to another; false with the last error set.
bool CopyContents(int from, int to) {
  // Copies from the current position of both descriptors and ends with the first read that brings
  // nothing. An empty source therefore succeeds without a write.
  std::vector<char> chunk(kReadBufferSize);
  for (;;) {
    size_t got = 0;
    if (!ReadFully(from, chunk.data(), chunk.size(), got)) {
      Fail(ERROR_READ_FAULT);
      return false;
    }
    if (got == 0) return true;
    size_t put = 0;
    if (!WriteFully(to, chunk.data(), got, put)) {
      Fail(pm::platform::ErrorFromErrno(errno));
      return false;
    }
  }
}

// The parent folder resolved without case, joined with the leaf as given.
std::string ResolveParentKeepLeaf(const char* name) {
  std::string_view p = name;
  size_t sep = p.find_last_of("\\/");
  std::string leaf = pm::cp1252::ToUtf8(sep == std::string_view::npos ? p : p.substr(sep + 1));
  // A bare name has no folder part to resolve, so the whole name is resolved and only the folder
  // of the result is kept. If that were "/srv/data/report.txt" and the name given "Report.TXT",
  // the answer would be "/srv/data/Report.TXT".
  if (sep == std::string_view::npos) {
    std::string host = ResolvePath(name);
    size_t slash = host.find_last_of('/');
    return slash == std::string::npos ? leaf : host.substr(0, slash + 1) + leaf;
  }
  std::string parent = ResolvePath(std::string(p.substr(0, sep + 1)));
  if (parent.empty()) parent = "/";
  if (parent.back() != '/') parent += '/';
  return parent + leaf;
}

// Copies the length into buffer when it fits (terminator included), answering
// the length; otherwise the size needed.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size) {
  // "/tmp/" has 5 characters: with size 5 nothing is written and the answer is 6, with size 6 the
  // text is copied and the answer is 5. An answer larger than the size passed in thus means that
  // the buffer was too small.
  if (!buffer || size < text.size() + 1) return static_cast<DWORD>(text.size() + 1);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// Makes each folder on the way down: "/home/u/.config" tries "/home", "/home/u" and then the whole
// path, skipping the empty piece before the first slash. New folders are open to their owner only.
bool MakeFolders(const std::string& host) {
  std::string path;
  size_t i = 0;
  while (i <= host.size()) {
    size_t j = host.find('/', i);
    if (j == std::string::npos) j = host.size();
    path = host.substr(0, j);
    if (!path.empty()) {
      // EEXIST is expected for the upper folders. It also comes up when a plain file has the name,
      // which is why the end result is checked once more below.
      if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    i = j + 1;
  }
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A lone "/" is kept, since an empty string would no longer name the root.
std::string StripTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = getenv(name);
  // Only an absolute path is accepted; an unset, empty or relative value gives way to the
  // fallback.
  return v && *v == '/' ? std::string(v) : fallback;
}

// $HOME, else the account's home folder.
std::string HomeFolder() {
  if (const char* v = getenv("HOME"); v && *v == '/') return StripTrailingSlash(v);
  // The strings in the passwd record point into this buffer, so the folder is copied into a
  // std::string before the function returns.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_dir &&
      *pw.pw_dir == '/') {
    return StripTrailingSlash(pw.pw_dir);
  }
  return "";
}

std::string ConfigHome() { return pm::platform::UserConfigFolder(); }

// XDG_DOCUMENTS_DIR="$HOME/Documents" in user-dirs.dirs of the configuration folder.
std::string DocumentsFolder() {
  if (const char* v = getenv("XDG_DOCUMENTS_DIR"); v && *v == '/') return v;
  std::FILE* f = std::fopen((ConfigHome() + "/user-dirs.dirs").c_str(), "r");
  if (f) {
    char line[1024];
    std::string found;
    // Keeps the last usable line. With a home folder of "/home/u", the line
    // XDG_DOCUMENTS_DIR="$HOME/Papers" gives "/home/u/Papers". Lines that do not begin with the
    // key, lack the closing quote, or hold a relative path are passed over.
    while (std::fgets(line, sizeof line, f)) {
      std::string_view l = line;
      constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
      if (l.substr(0, key.size()) != key) continue;
      l.remove_prefix(key.size());
      size_t end = l.find('"');
      if (end == std::string_view::npos) continue;
      l = l.substr(0, end);
      if (l.substr(0, 5) == "$HOME")
        found = HomeFolder() + std::string(l.substr(5));
      else if (!l.empty() && l[0] == '/')
        found = std::string(l);
    }
    std::fclose(f);
    if (!found.empty()) return found;
  }
  return HomeFolder() + "/Documents";
}

// A finished listing with the index of the next entry to hand out. FindFirstFile fills it
// completely, so files made or deleted later do not show up in a running search.
struct FindObject : KernelObject {
  std::vector<WIN32_FIND_DATA> entries;
  size_t next = 0;
};

}  // namespace

namespace pm::platform {
std::string UserConfigFolder() { return EnvOr("XDG_CONFIG_HOME", HomeFolder() + "/.config"); }
std::string AppConfigFolder() { return UserConfigFolder() + "/processmodeller"; }
std::string WindowsFolder() { return AppConfigFolder() + "/windows"; }
}  // namespace pm::platform

HANDLE CreateFile(LPCSTR file_name, DWORD desired_access, DWORD share_mode, LPSECURITY_ATTRIBUTES,
                  DWORD creation_disposition, DWORD flags_and_attributes, HANDLE) {
  auto obj = OpenFileObject(file_name, desired_access, share_mode, creation_disposition,
                            flags_and_attributes);
  if (!obj) return INVALID_HANDLE_VALUE;
  // Saved and set again around the registration, so the caller still sees the ERROR_ALREADY_EXISTS
  // or ERROR_SUCCESS that OpenFileObject left.
  DWORD error = GetLastError();
  HANDLE h = pm::platform::RegisterKernelObject(obj);
  SetLastError(error);
  return h;
}

// Reaching the end of the file is a success with fewer bytes than asked, possibly 0. On a read
// error the count still tells how many bytes were placed in the buffer. Overlapped requests are
// refused.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD n, LPDWORD read_count, LPOVERLAPPED overlapped) {
  if (read_count) *read_count = 0;
  auto f = FileOf(file);
  if (!f) return FALSE;
  if (overlapped || (!buffer && n > 0)) return Fail(ERROR_INVALID_PARAMETER), FALSE;
  if (!(f->access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED), FALSE;
  std::lock_guard<std::mutex> guard(f->lock);
  char* out = static_cast<char*>(buffer);
  size_t done = 0;
  if (f->buffered) {
    while (done < n) {
      // Buffered bytes come first in every case, since they lie before the descriptor's position
      // in the file.
      if (f->buf_pos < f->buf_len) {
        size_t take = std::min<size_t>(n - done, f->buf_len - f->buf_pos);
        std::memcpy(out + done, f->buffer.data() + f->buf_pos, take);
        f->buf_pos += take;
        done += take;
        continue;
      }
      // The buffer is empty here, so a large remainder goes straight to the caller's memory and
      // saves a copy. ReadFully stops short only at the end of the file or on an error, so no
      // further round is needed.
      if (n - done >= kReadBufferSize) {
        size_t got = 0;
        bool ok = ReadFully(f->fd, out + done, n - done, got);
        done += got;
        if (!ok) {
          if (read_count) *read_count = static_cast<DWORD>(done);
          return Fail(ERROR_READ_FAULT), FALSE;
        }
        break;
      }
      // Allocated on the first small read, so handles that never need it carry no 64 KiB buffer. A
      // first read of 100 bytes fetches up to 65536 and leaves buf_pos at 100.
      if (f->buffer.empty()) f->buffer.resize(kReadBufferSize);
      size_t got = 0;
      bool ok = ReadFully(f->fd, f->buffer.data(), f->buffer.size(), got);
      // Set before the result is looked at: bytes that arrived ahead of an error stay available to
      // the next read, and buf_len still matches the descriptor's position.
      f->buf_pos = 0;
      f->buf_len = got;
      if (!ok) {
        if (read_count) *read_count = static_cast<DWORD>(done);
        return Fail(ERROR_READ_FAULT), FALSE;
      }
      if (got == 0) break;
    }
  } else {
    size_t got = 0;
    bool ok = ReadFully(f->fd, out, n, got);
    done = got;
    if (!ok) {
      if (read_count) *read_count = static_cast<DWORD>(done);
      return Fail(ERROR_READ_FAULT), FALSE;
    }
  }
  if (read_count) *read_count = static_cast<DWORD>(done);
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD n, LPDWORD written, LPOVERLAPPED overlapped) {
  if (written) *written = 0;
  auto f = FileOf(file);
  if (!f) return FALSE;
  if (overlapped || (!buffer && n > 0)) return Fail(ERROR_INVALID_PARAMETER), FALSE;
  if (!(f->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED), FALSE;
  std::lock_guard<std::mutex> guard(f->lock);
  // After buffered reads the descriptor stands past the caller's position, and without this step
  // the data would land too far into the file.
  if (!f->Unbuffer()) return Fail(pm::platform::ErrorFromErrno(errno)), FALSE;
  size_t put = 0;
  bool ok = WriteFully(f->fd, static_cast<const char*>(buffer), n, put);
  // Reported before the result is checked, so a caller learns how much was written even when the
  // disk filled up halfway.
  if (written) *written = static_cast<DWORD>(put);
  if (!ok) {
    const int err = errno;
    // EFBIG has no entry of its own in ErrorFromErrno and would come out as a general failure; to
    // the caller it means that no more fits.
    return Fail(err == EFBIG ? ERROR_DISK_FULL : pm::platform::ErrorFromErrno(err)), FALSE;
  }
  return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distance_high, DWORD method) {
  auto f = FileOf(file);
  if (!f) return INVALID_SET_FILE_POINTER;
  std::lock_guard<std::mutex> guard(f->lock);
  // With a high part the two halves form one signed 64-bit distance: high 1 and low 0 move by
  // 4294967296, high -1 and low -1 by -1. Without it the distance is a signed 32-bit number.
  LONGLONG move = distance_high
                      ? static_cast<LONGLONG>(
                            (static_cast<ULONGLONG>(static_cast<DWORD>(*distance_high)) << 32) |
                            static_cast<DWORD>(distance))
                      : static_cast<LONGLONG>(distance);
  // Has to come before FILE_CURRENT is worked out, since the descriptor's own position includes
  // the read-ahead.
  if (!f->Unbuffer()) return Fail(pm::platform::ErrorFromErrno(errno)), INVALID_SET_FILE_POINTER;
  LONGLONG base = 0;
  if (method == FILE_CURRENT) {
    base = lseek(f->fd, 0, SEEK_CUR);
  } else if (method == FILE_END) {
    struct stat st;
    base = fstat(f->fd, &st) == 0 ? st.st_size : -1;
  } else if (method != FILE_BEGIN) {
    return Fail(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  }
  if (base < 0) return Fail(pm::platform::ErrorFromErrno(errno)), INVALID_SET_FILE_POINTER;
  if (move < 0 && base + move < 0) return Fail(ERROR_NEGATIVE_SEEK), INVALID_SET_FILE_POINTER;
  // Tested by subtraction, because adding first could overflow the signed type.
  if (move > 0 && base > LLONG_MAX - move)
    return Fail(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  const LONGLONG target = base + move;
  // Without a high part the caller could not be told the full position, so a target beyond 32 bits
  // is refused before anything moves.
  if (!distance_high && target > 0xFFFFFFFFLL) {
    return Fail(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
  }
  if (lseek(f->fd, static_cast<off_t>(target), SEEK_SET) < 0) {
    return Fail(pm::platform::ErrorFromErrno(errno)), INVALID_SET_FILE_POINTER;
  }
  if (distance_high) *distance_high = static_cast<LONG>(static_cast<ULONGLONG>(target) >> 32);
  // The low half of a valid position can equal INVALID_SET_FILE_POINTER. Only the cleared last
  // error lets a caller tell the two apart.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(static_cast<ULONGLONG>(target) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE file, LPDWORD size_high) {
  auto f = FileOf(file);
  if (!f) return INVALID_FILE_SIZE;
  struct stat st;
  if (fstat(f->fd, &st) != 0) return Fail(pm::platform::ErrorFromErrno(errno)), INVALID_FILE_SIZE;
  const auto size = static_cast<ULONGLONG>(st.st_size);
  if (size_high) *size_high = static_cast<DWORD>(size >> 32);
  // As with SetFilePointer, the low half alone can look like the failure value, so success has to
  // clear the last error.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL FlushFileBuffers(HANDLE file) {
  auto f = FileOf(file);
  if (!f) return FALSE;
  if (!(f->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED), FALSE;
  // Nothing has to be pushed out first: writes go straight to the descriptor, and the object's
  // buffer holds only read-ahead.
  if (fsync(f->fd) != 0) return Fail(pm::platform::ErrorFromErrno(errno)), FALSE;
  return TRUE;
}

BOOL SetEndOfFile(HANDLE file) {
  auto f = FileOf(file);
  if (!f) return FALSE;
  if (!(f->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED), FALSE;
  std::lock_guard<std::mutex> guard(f->lock);
  // The file is to end at the position the caller sees, not where the read-ahead stopped. A
  // position beyond the present end makes the file longer, filled with zeros.
  if (!f->Unbuffer()) return Fail(pm::platform::ErrorFromErrno(errno)), FALSE;
  off_t at = lseek(f->fd, 0, SEEK_CUR);
  if (at < 0 || ftruncate(f->fd, at) != 0) return Fail(pm::platform::ErrorFromErrno(errno)), FALSE;
  return TRUE;
}

// Works for any object in the table, not only files. It drops the table's reference; the
// descriptor itself closes once calls still running on the object have let go of theirs.
BOOL CloseHandle(HANDLE object) {
  if (!pm::platform::ReleaseKernelObject(object)) return Fail(ERROR_INVALID_HANDLE), FALSE;
  return TRUE;
}

BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* last_access, FILETIME* last_write) {
  auto f = FileOf(file);
  if (!f) return FALSE;
  FileTimes t = TimesOf(f->fd, nullptr);
  if (creation) *creation = t.creation;
  if (last_access) *last_access = t.access;
  if (last_write) *last_write = t.write;
  return TRUE;
}

DWORD GetFileAttributes(LPCSTR file_name) {
  if (!file_name || !*file_name) return Fail(ERROR_PATH_NOT_FOUND), INVALID_FILE_ATTRIBUTES;
  std::string host = ResolvePath(file_name);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) {
    return Fail(ErrnoError(errno, host)), INVALID_FILE_ATTRIBUTES;
  }
  // A trailing slash would make the leaf empty: "/home/u/.config/" has to yield ".config" to be
  // recognised as hidden.
  return AttributesOf(st, LeafOf(StripTrailingSlash(host)));
}

BOOL DeleteFile(LPCSTR file_name) {
  if (!file_name || !*file_name) return Fail(ERROR_PATH_NOT_FOUND), FALSE;
  std::string host = ResolvePathToWrite(file_name);
  struct stat st;
  // lstat looks at a link itself, so deleting a link removes the link and not its target, and a
  // dangling one can be deleted too.
  if (lstat(host.c_str(), &st) != 0) return Fail(ErrnoError(errno, host)), FALSE;
  if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED), FALSE;
  // unlink needs rights on the folder only and would remove a read-only file, so the file's own
  // mode is checked here. A link is exempt because its target is not touched.
  if (!S_ISLNK(st.st_mode) && !MayWrite(st)) return Fail(ERROR_ACCESS_DENIED), FALSE;
  if (DeleteDenied(host, st)) return Fail(ERROR_SHARING_VIOLATION), FALSE;
  if (unlink(host.c_str()) != 0) return Fail(ErrnoError(errno, host)), FALSE;
  return TRUE;
}

BOOL MoveFileEx(LPCSTR existing, LPCSTR new_name, DWORD flags) {
  if (!existing || !*existing || !new_name || !*new_name) return Fail(ERROR_PATH_NOT_FOUND), FALSE;
  std::string from = ResolvePath(existing);
  struct stat src;
  if (lstat(from.c_str(), &src) != 0) return Fail(ErrnoError(errno, from)), FALSE;
  if (DeleteDenied(from, src)) return Fail(ERROR_SHARING_VIOLATION), FALSE;

  std::string to = ResolvePathToWrite(new_name);
  struct stat dst;
  bool replace = false;
  if (lstat(to.c_str(), &dst) == 0) {
    // Same device and inode mean that both names lead to one file, so this is a change of spelling
    // and does not need MOVEFILE_REPLACE_EXISTING.
    if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
      // Only the case differs (or the very same name): take the name as given.
      to = ResolveParentKeepLeaf(new_name);
      if (to == from) return TRUE;
      replace = true;
    } else {
      if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS), FALSE;
      if (S_ISDIR(dst.st_mode) || S_ISDIR(src.st_mode)) return Fail(ERROR_ACCESS_DENIED), FALSE;
      // The file being replaced loses its name as well, so its open handles have a say just like
      // those of the source.
      if (DeleteDenied(to, dst)) return Fail(ERROR_SHARING_VIOLATION), FALSE;
      replace = true;
    }
  }
  // A replaced file keeps its owner: another user's file this one may write
  // gets the new bytes in place where the new file could not take its owner.
  int rc = 0;
  if (replace) {
    const int err = ReplaceHostFileKeepingOwner(from, to);
    // Puts the returned error where the renames leave theirs, so that both ways share the error
    // handling below.
    errno = err;
    rc = err == 0 ? 0 : -1;
  } else {
    // RENAME_NOREPLACE makes the check and the rename one step: a file that appears after the
    // lstat is reported as EEXIST, not overwritten.
    rc = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  }
  if (rc != 0 && !replace && errno == EINVAL) {
    // The file system cannot refuse to replace by itself; the check above did.
    rc = rename(from.c_str(), to.c_str());
  }
  if (rc == 0) {
    if (flags & MOVEFILE_WRITE_THROUGH) {
      // The rename itself is on the disk once its folder is.
      const size_t sep = to.find_last_of('/');
      const std::string folder = sep == std::string::npos ? "."
                                 : sep == 0               ? "/"
                                                          : to.substr(0, sep);
      const int dfd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
      }
    }
    return TRUE;
  }
  const int err = errno;
  if (err == EEXIST) return Fail(ERROR_ALREADY_EXISTS), FALSE;
  if (err != EXDEV) return Fail(ErrnoError(err, to)), FALSE;
  if (!(flags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(src.st_mode)) {
    return Fail(ERROR_NOT_SAME_DEVICE), FALSE;
  }
  // A rename cannot cross file systems, so the contents are copied and the source goes only after
  // the copy succeeded. The last argument keeps the earlier decision: a target that was absent
  // must still be absent.
  if (!CopyFile(existing, new_name, replace ? FALSE : TRUE)) return FALSE;
  if (unlink(from.c_str()) != 0) return Fail(ErrnoError(errno, from)), FALSE;
  return TRUE;
}

BOOL MoveFile(LPCSTR existing, LPCSTR new_name) {
  return MoveFileEx(existing, new_name, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFile(LPCSTR existing, LPCSTR new_name, BOOL fail_if_exists) {
  auto src = OpenFileObject(existing, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN);
  if (!src) return FALSE;
  auto dst =
      OpenFileObject(new_name, GENERIC_WRITE, 0, fail_if_exists ? CREATE_NEW : CREATE_ALWAYS, 0);
  if (!dst) return FALSE;
  struct stat st;
  if (fstat(src->fd, &st) != 0) return Fail(pm::platform::ErrorFromErrno(errno)), FALSE;
  if (!CopyContents(src->fd, dst->fd)) {
    // Saved because the clean-up may set a new last error. The target is closed and then removed,
    // so no partial copy is left under the new name.
    const DWORD error = GetLastError();
    std::string host = ResolvePathToWrite(new_name);
    dst.reset();
    unlink(host.c_str());
    return Fail(error), FALSE;
  }
  fchmod(dst->fd, st.st_mode & 07777);
  // The times come last, after the final write, which would otherwise set the modification time to
  // now.
  const timespec times[2] = {st.st_atim, st.st_mtim};
  futimens(dst->fd, times);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

// Gives the path a replacement should work on. For a symbolic link that is the file it finally
// leads to, so the link survives; any other name, including a missing one, comes back as it was
// given.
std::string ReplacedFilePath(LPCSTR path) {
  if (!path || !*path) return path ? path : "";
  const std::string host = ResolvePathToWrite(path);
  struct stat st;
  if (lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(host.c_str(), nullptr);
  if (real == nullptr) return path;  // a dangling link: replaced as it stands
  std::string target = real;
  // realpath allocated the string, so it is copied and then given back with free.
  free(real);
  return target;
}

// Gathers what changes when a file is rewritten or replaced. A new file under the old name shows
// in the inode, and the status change time moves even where the modification time was set back. A
// missing file answers the default stamp.
FileStamp StampOfFile(LPCSTR path) {
  FileStamp stamp;
  struct stat st;
  if (!path || !*path || stat(ResolvePath(path).c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<unsigned long long>(st.st_size);
  stamp.changed_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  stamp.status_changed_ns =
      static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
  return stamp;
}

// Works through the bytes in order, with an XOR and a multiplication that wraps at 64 bits, so the
// same bytes in another order normally give another digest. A file that cannot be opened or is not
// a regular one answers 0, while an empty file answers the starting value.
unsigned long long DigestOfFile(LPCSTR path) {
  if (!path || !*path) return 0;
  const int fd = open(ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return 0;
  }
  unsigned long long digest = 1469598103934665603ULL;
  std::vector<char> chunk(kReadBufferSize);
  size_t got = 0;
  while (ReadFully(fd, chunk.data(), chunk.size(), got) && got > 0) {
    for (size_t i = 0; i < got; ++i) {
      digest ^= static_cast<unsigned char>(chunk[i]);
      digest *= 1099511628211ULL;
    }
    // A short chunk already means the end of the file, which saves one more read.
    if (got < chunk.size()) break;
  }
  close(fd);
  return digest;
}

bool MayReplaceHostFile(const std::string& host) {
  struct stat st;
  // A missing file can be created, so ENOENT is no obstacle; any other failure to look at it is.
  if (stat(host.c_str(), &st) != 0) return errno == ENOENT;
  // A pipe, socket or device is not a file a save puts in place (a folder
  // is left to the write, which fails with its own message).
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return false;
  return MayWrite(st);
}

// Answers 0 or an errno value and leaves the last error alone. With equal owner and group it is a
// plain rename. Otherwise the bytes are written into the existing file, which keeps its inode,
// owner and mode, and the source is removed only when everything has succeeded.
int ReplaceHostFileKeepingOwner(const std::string& from, const std::string& to) {
  struct stat src, dst;
  if (stat(from.c_str(), &src) != 0) return errno;
  const bool other_owner = lstat(to.c_str(), &dst) == 0 && S_ISREG(dst.st_mode) &&
                           (src.st_uid != dst.st_uid || src.st_gid != dst.st_gid);
  if (!other_owner) return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  // Opened without truncating: nothing of the old file goes before the new
  // bytes are there to take its place.
  const int out = open(to.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (out < 0) {
    const int err = errno;
    close(in);
    return err;
  }
  int err = 0;
  std::vector<char> chunk(kReadBufferSize);
  off_t written = 0;
  for (;;) {
    size_t got = 0;
    if (!ReadFully(in, chunk.data(), chunk.size(), got)) {
      err = errno ? errno : EIO;
      break;
    }
    if (got == 0) break;
    size_t done = 0;
    while (done < got) {
      // Written at an explicit offset that also serves as the final length. A source of 70000
      // bytes goes over as 65536 and then 4464, leaving written at 70000.
      const ssize_t n = pwrite(out, chunk.data() + done, got - done, written);
      if (n <= 0) {
        err = n < 0 ? errno : EIO;
        break;
      }
      done += static_cast<size_t>(n);
      written += n;
    }
    if (err != 0 || got < chunk.size()) break;
  }
  // Cuts off what remains of a longer old file. This has to follow the last write, since nothing
  // was truncated at the start.
  if (err == 0 && ftruncate(out, written) != 0) err = errno;
  if (err == 0 && fsync(out) != 0) err = errno;
  // Closing can report a write error as well, but it must not hide an earlier one.
  if (close(out) != 0 && err == 0) err = errno;
  close(in);
  if (err == 0) unlink(from.c_str());
  return err;
}

BOOL CopyFileMode(LPCSTR from, LPCSTR to) {
  if (!from || !to) return Fail(ERROR_INVALID_PARAMETER), FALSE;
  struct stat st;
  // The file being replaced, by its exact name: never another spelling's mode.
  const std::string source = ResolvePathToWrite(from);
  if (stat(source.c_str(), &st) != 0) return Fail(ErrnoError(errno, source)), FALSE;
  const std::string target = ResolvePathToWrite(to);
  // The owner first: changing it may clear the set-id bits set after it.
  // Only the owner can change it (and only a privileged process to another
  // user); the group where this process belongs to the file's group.
  if (lchown(target.c_str(), st.st_uid, st.st_gid) != 0) {
    (void)lchown(target.c_str(), static_cast<uid_t>(-1), st.st_gid);
  }
  // Includes the set-id and sticky bits besides the permissions. A failure here fails the call,
  // whereas the change of owner above is only attempted.
  if (chmod(target.c_str(), st.st_mode & 07777) != 0) {
    return Fail(ErrnoError(errno, target)), FALSE;
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL IsSameFile(LPCSTR a, LPCSTR b) {
  if (!a || !b) return FALSE;
  struct stat sa, sb;
  if (stat(ResolvePath(a).c_str(), &sa) != 0 || stat(ResolvePath(b).c_str(), &sb) != 0)
    return FALSE;
  // Compares identity and not spelling, so hard links and symbolic links to one file count as the
  // same. A name that cannot be examined is the same as nothing.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? TRUE : FALSE;
}

BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES) {
  if (!path || !*path) return Fail(ERROR_PATH_NOT_FOUND), FALSE;
  std::string host = StripTrailingSlash(ResolvePath(path));
  struct stat st;
  // lstat also finds a dangling link, whose name is just as taken as that of a file or folder.
  if (lstat(host.c_str(), &st) == 0) return Fail(ERROR_ALREADY_EXISTS), FALSE;
  if (mkdir(host.c_str(), 0777) != 0) {
    const int err = errno;
    if (err == EEXIST) return Fail(ERROR_ALREADY_EXISTS), FALSE;
    // The new folder is naturally missing, so ENOENT can only speak of the way to it.
    return Fail(err == ENOENT ? ERROR_PATH_NOT_FOUND : ErrnoError(err, host)), FALSE;
  }
  return TRUE;
}

BOOL RemoveDirectory(LPCSTR path) {
  if (!path || !*path) return Fail(ERROR_PATH_NOT_FOUND), FALSE;
  std::string host = StripTrailingSlash(ResolvePath(path));
  if (rmdir(host.c_str()) != 0) {
    const int err = errno;
    if (err == ENOTEMPTY || err == EEXIST) return Fail(ERROR_DIR_NOT_EMPTY), FALSE;
    if (err == ENOTDIR) {
      struct stat st;
      // ENOTDIR has two causes. If the name itself can be examined, it is something other than a
      // folder; if not, an earlier part of the path is a file.
      if (stat(host.c_str(), &st) == 0) return Fail(ERROR_DIRECTORY), FALSE;
      return Fail(ERROR_PATH_NOT_FOUND), FALSE;
    }
    return Fail(ErrnoError(err, host)), FALSE;
  }
  return TRUE;
}

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data) {
  if (!pattern || !*pattern || !data) return Fail(ERROR_PATH_NOT_FOUND), INVALID_HANDLE_VALUE;
  std::string_view p = pattern;
  size_t sep = p.find_last_of("\\/");
  std::string_view leaf = sep == std::string_view::npos ? p : p.substr(sep + 1);
  // In a pattern such as "C:*.txt" the drive prefix is no part of the name, so the leaf to match
  // is "*.txt".
  if (sep == std::string_view::npos && p.size() >= 2 && p[1] == ':') leaf = p.substr(2);
  if (leaf.empty()) return Fail(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
  std::string folder = sep == std::string_view::npos
                           ? std::string(".")
                           : ResolvePath(std::string(p.substr(0, sep + 1)));
  if (folder.empty()) folder = "/";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return Fail(ERROR_PATH_NOT_FOUND), INVALID_HANDLE_VALUE;
  auto search = std::make_shared<FindObject>();
  std::vector<std::pair<std::string, std::string>> names;  // 1252, host
  while (dirent* e = readdir(dir)) {
    std::string name = FromHostPath(e->d_name);
    // Leaves room for the terminator within MAX_PATH when the name is copied into the find data
    // below.
    if (name.size() >= static_cast<size_t>(MAX_PATH)) continue;
    if (pm::platform::MatchesWildcard(leaf, name)) names.emplace_back(name, e->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
    int c = pm::cp1252::CompareNoCase(a.first, b.first);
    // "A.txt" and "a.txt" can exist side by side here and compare equal without case. The host
    // name breaks the tie, so the order does not depend on readdir.
    return c != 0 ? c < 0 : a.second < b.second;
  });
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  for (const auto& [name, host_name] : names) {
    const std::string full = prefix + host_name;
    struct stat st;
    // stat describes the target of a link, and lstat steps in for a dangling one. An entry deleted
    // since the folder was read fails both and is left out.
    if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0) continue;
    WIN32_FIND_DATA d{};
    d.dwFileAttributes = AttributesOf(st, name);
    FileTimes t = TimesOf(-1, full.c_str());
    d.ftCreationTime = t.creation;
    d.ftLastAccessTime = t.access;
    d.ftLastWriteTime = t.write;
    const auto size = S_ISDIR(st.st_mode) ? 0ULL : static_cast<ULONGLONG>(st.st_size);
    d.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    d.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    std::memcpy(d.cFileName, name.c_str(), name.size() + 1);
    search->entries.push_back(d);
  }
  // Tested after the loop, since every matching name may have vanished in the meantime.
  if (search->entries.empty()) return Fail(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
  *data = search->entries[0];
  search->next = 1;
  HANDLE h = pm::platform::RegisterKernelObject(search);
  SetLastError(ERROR_SUCCESS);
  return h;
}

BOOL FindNextFile(HANDLE search, LPWIN32_FIND_DATA data) {
  auto s = pm::platform::FindKernelObjectAs<FindObject>(search);
  if (!s || !data) return Fail(ERROR_INVALID_HANDLE), FALSE;
  if (s->next >= s->entries.size()) return Fail(ERROR_NO_MORE_FILES), FALSE;
  *data = s->entries[s->next++];
  return TRUE;
}

BOOL FindClose(HANDLE search) {
  if (!pm::platform::FindKernelObjectAs<FindObject>(search))
    return Fail(ERROR_INVALID_HANDLE), FALSE;
  // Reached only after the type check, so that a file handle passed here by mistake is refused and
  // not closed.
  pm::platform::ReleaseKernelObject(search);
  return TRUE;
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
  std::string dir = StripTrailingSlash(EnvOr("TMPDIR", "/tmp"));
  // The path always ends in a slash, so a caller can append a name directly: "/tmp" becomes
  // "/tmp/", and the root stays "/".
  if (dir.back() != '/') dir += '/';
  return CopyOut(FromHostPath(dir), buffer, size);
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buffer) {
  std::vector<char> cwd(4096);
  while (!getcwd(cwd.data(), cwd.size())) {
    // Only ERANGE means that the buffer was too small. The size doubles from 4096 on, and the call
    // gives up once a buffer of more than 1 MiB was not enough.
    if (errno != ERANGE || cwd.size() > (1u << 20))
      return Fail(pm::platform::ErrorFromErrno(errno)), 0;
    cwd.resize(cwd.size() * 2);
  }
  return CopyOut(FromHostPath(cwd.data()), buffer, size);
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  const std::string dir = pm::platform::WindowsFolder();
  // The folder is made before it is named, so a caller can put files there at once.
  if (!MakeFolders(dir)) return Fail(pm::platform::ErrorFromErrno(errno)), 0;
  return CopyOut(FromHostPath(dir), buffer, size);
}

UINT GetTempFileName(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR buffer) {
  if (!path || !buffer) return Fail(ERROR_INVALID_PARAMETER), 0;
  std::string_view folder = path;
  std::string base(folder);
  if (!base.empty() && !pm::platform::IsPathSeparator(base.back())) {
    // The separator added follows the style of the path given: a backslash only if the path has
    // backslashes and no forward slash.
    const bool backslashes =
        folder.find('\\') != std::string_view::npos && folder.find('/') == std::string_view::npos;
    base += backslashes ? '\\' : '/';
  }
  if (prefix) base += std::string_view(prefix).substr(0, 3);
  std::string host_folder = ResolvePath(base.empty() ? "." : std::string(folder));
  struct stat st;
  if (stat(host_folder.empty() ? "." : host_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return Fail(ERROR_DIRECTORY), 0;
  }
  // Only the low 16 bits go into the name. For the path "C:\tmp", the prefix "draft" and the
  // number 0x1A2B3, the result is "C:\tmp\draA2B3.TMP".
  auto form = [&](UINT n) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", n & 0xFFFFu);
    return base + hex + ".TMP";
  };
  // With a number from the caller the name is only put together; no file is made or looked for.
  if (unique != 0) {
    std::string name = form(unique);
    if (name.size() >= static_cast<size_t>(MAX_PATH)) return Fail(ERROR_FILENAME_EXCED_RANGE), 0;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return unique & 0xFFFFu;
  }
  // Shared by all threads and started at a random value, so separate processes are unlikely to try
  // the same names in the same order.
  static std::atomic<UINT> counter{static_cast<UINT>(std::random_device{}())};
  for (int tries = 0; tries < 0x10000; ++tries) {
    UINT n = counter.fetch_add(1) & 0xFFFFu;
    // 0 is the failure answer of this function and cannot be used as a number.
    if (n == 0) continue;
    std::string name = form(n);
    if (name.size() >= static_cast<size_t>(MAX_PATH)) return Fail(ERROR_FILENAME_EXCED_RANGE), 0;
    // CREATE_NEW claims the name in the same step that tests it. The file stays behind, empty,
    // when f closes it.
    auto f = OpenFileObject(name.c_str(), GENERIC_WRITE, 0, CREATE_NEW, 0);
    if (f) {
      std::memcpy(buffer, name.c_str(), name.size() + 1);
      SetLastError(ERROR_SUCCESS);
      return n;
    }
    // A taken name is worth another try, but any other error would come up again with every
    // number.
    if (GetLastError() != ERROR_FILE_EXISTS) return 0;
  }
  return Fail(ERROR_FILE_EXISTS), 0;
}

HRESULT SHGetFolderPath(HWND, int folder, HANDLE, DWORD, LPSTR path) {
  constexpr HRESULT kOk = 0, kFalse = 1;
  constexpr auto kInvalidArg = static_cast<HRESULT>(0x80070057u);
  constexpr auto kFail = static_cast<HRESULT>(0x80004005u);
  if (!path) return kInvalidArg;
  *path = '\0';
  std::string host;
  switch (folder & ~CSIDL_FLAG_CREATE) {
    case CSIDL_APPDATA:
      host = ConfigHome();
      break;
    case CSIDL_PERSONAL:
      host = DocumentsFolder();
      break;
    default:
      return kInvalidArg;
  }
  host = StripTrailingSlash(host);
  const std::string text = FromHostPath(host);
  // Checked before any folder is made, so a path too long to return leaves nothing behind on the
  // disk.
  if (text.size() >= static_cast<size_t>(MAX_PATH)) return kFail;
  struct stat st;
  bool exists = stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  if (!exists && (folder & CSIDL_FLAG_CREATE)) {
    if (!MakeFolders(host)) {
      Fail(pm::platform::ErrorFromErrno(errno));
      return kFail;
    }
    exists = true;
  }
  std::memcpy(path, text.c_str(), text.size() + 1);
  // The path is filled in even when the folder does not exist; the result of 1 instead of 0 tells
  // the caller so.
  return exists ? kOk : kFalse;
}

BOOL SHGetSpecialFolderPath(HWND owner, LPSTR path, int folder, BOOL create) {
  HRESULT hr = SHGetFolderPath(owner, folder | (create ? CSIDL_FLAG_CREATE : 0), nullptr, 0, path);
  // Only 0 counts as success, so a folder that is missing and was not to be created answers FALSE
  // although the path was filled in.
  return hr == 0 ? TRUE : FALSE;
}
