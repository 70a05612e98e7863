#include "platform/core/filemapping.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/winerror.h"

namespace {

// The processes that hold handles on an object: a process id per slot with
// its count of handles. A process past the slots counts in `overflow`, and
// such an object is never taken for stale.
struct HolderSlot {
  std::atomic<int32_t> pid;
  std::atomic<int32_t> count;
};
constexpr int kHolderSlots = 5;

// Every shared object starts with this header. `refs` counts the handles
// open on it in all processes; the one that takes it to 0 removes the name.
// `ready` is set last by the creator, so an opener never sees a half-made
// object. A process that dies never closes its handles: the holder slots
// tell such a stale object, which the next creation removes.
struct SharedHeader {
  uint32_t magic;
  std::atomic<uint32_t> ready;
  std::atomic<uint32_t> refs;
  uint32_t size;  // mappings: the size the creator gave
  std::atomic<uint32_t> overflow;
  HolderSlot holders[kHolderSlots];
};
static_assert(std::atomic<uint32_t>::is_always_lock_free);
static_assert(std::atomic<int32_t>::is_always_lock_free);

constexpr uint32_t kMappingMagic = 0x504D4D46;  // "PMMF"
constexpr uint32_t kMutexMagic = 0x504D4D58;    // "PMMX"
constexpr std::size_t kMappingDataOffset = 64;
static_assert(sizeof(SharedHeader) <= kMappingDataOffset);

struct MutexBlock {
  SharedHeader header;
  pthread_mutex_t mutex;
};

constexpr int kOpenTries = 2000;  // 1 ms apart: a creator has 2 s to finish

void Fail(DWORD error) { SetLastError(error); }

// Counts a handle of this process on the object. A process first takes a
// slot, then counts its handle in `refs`, so that a holder is seen as soon
// as its handle counts.
void AddHolder(SharedHeader* h) {
  const int32_t self = static_cast<int32_t>(getpid());
  for (HolderSlot& slot : h->holders) {
    if (slot.pid.load(std::memory_order_acquire) == self) {
      slot.count.fetch_add(1, std::memory_order_acq_rel);
      return;
    }
  }
  for (HolderSlot& slot : h->holders) {
    int32_t free_pid = 0;
    if (slot.pid.compare_exchange_strong(free_pid, self, std::memory_order_acq_rel)) {
      slot.count.fetch_add(1, std::memory_order_acq_rel);
      return;
    }
  }
  h->overflow.fetch_add(1, std::memory_order_acq_rel);
}

void DropHolder(SharedHeader* h) {
  const int32_t self = static_cast<int32_t>(getpid());
  for (HolderSlot& slot : h->holders) {
    if (slot.pid.load(std::memory_order_acquire) != self) continue;
    int32_t n = slot.count.load(std::memory_order_acquire);
    while (n > 0 && !slot.count.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel)) {
    }
    if (n == 1) {
      int32_t mine = self;
      slot.pid.compare_exchange_strong(mine, 0, std::memory_order_acq_rel);
    }
    if (n > 0) return;
  }
  uint32_t n = h->overflow.load(std::memory_order_acquire);
  while (n > 0 && !h->overflow.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel)) {
  }
}

bool ProcessGone(int32_t pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

// True for a finished object that still counts handles but whose holders
// have all ended.
bool Stale(const SharedHeader* h, uint32_t magic) {
  if (h->magic != magic || h->ready.load(std::memory_order_acquire) != 1 ||
      h->refs.load(std::memory_order_acquire) == 0 ||
      h->overflow.load(std::memory_order_acquire) != 0)
    return false;
  for (const HolderSlot& slot : h->holders) {
    const int32_t pid = slot.pid.load(std::memory_order_acquire);
    if (pid != 0 && !ProcessGone(pid)) return false;
  }
  return true;
}

// Removes the name of a stale object of ours; objects of other users, or
// that others may open, are left alone.
void RemoveIfStale(const std::string& shm) {
  const int fd = shm_open(shm.c_str(), O_RDWR, 0);
  if (fd < 0) return;
  struct stat st {};
  const bool ours = fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) == 0 &&
                    static_cast<std::size_t>(st.st_size) >= sizeof(SharedHeader);
  void* base =
      ours ? mmap(nullptr, sizeof(SharedHeader), PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
  close(fd);
  if (base == MAP_FAILED) return;
  const auto* h = static_cast<const SharedHeader*>(base);
  const bool stale = Stale(h, kMappingMagic) || Stale(h, kMutexMagic);
  munmap(base, sizeof(SharedHeader));
  if (stale) shm_unlink(shm.c_str());
}

// Before an object is made: the stale objects this layer left (their names
// start with "pm.") go.
void RemoveStaleObjects() {
  DIR* dir = opendir("/dev/shm");
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    const std::string entry = e->d_name;
    if (entry.rfind("pm.map.", 0) == 0 || entry.rfind("pm.mutex.", 0) == 0)
      names.push_back("/" + entry);
  }
  closedir(dir);
  for (const std::string& name : names) RemoveIfStale(name);
}

// POSIX shared memory names are one path component; the platform's names
// may hold anything but '\0'. A '/' becomes '_', and over-long names are
// refused rather than cut, so two names never meet.
bool ShmName(const char* prefix, LPCSTR name, std::string& out) {
  if (!name || !*name) return Fail(ERROR_INVALID_PARAMETER), false;
  out = std::string("/pm.") + prefix + ".";
  for (const char* p = name; *p; ++p) out += (*p == '/') ? '_' : *p;
  if (out.size() > 250) return Fail(ERROR_FILENAME_EXCED_RANGE), false;
  return true;
}

// One process's hold on a shared object: its name and a mapping of all of it.
class SharedObject : public pm::platform::KernelObject {
 public:
  SharedObject(std::string name, void* base, std::size_t length)
      : name_(std::move(name)), base_(base), length_(length) {}
  ~SharedObject() override {
    // The handle stops counting before its holder slot goes, so that a live
    // holder is never missed by a stale check.
    const bool last = Header()->refs.fetch_sub(1, std::memory_order_acq_rel) == 1;
    DropHolder(Header());
    if (last) shm_unlink(name_.c_str());
    munmap(base_, length_);
  }
  SharedObject(const SharedObject&) = delete;
  SharedObject& operator=(const SharedObject&) = delete;

  SharedHeader* Header() const { return static_cast<SharedHeader*>(base_); }
  void* Base() const { return base_; }
  std::size_t Length() const { return length_; }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  void* base_;
  std::size_t length_;
};

class Mapping : public SharedObject {
 public:
  using SharedObject::SharedObject;
};

class Mutex : public SharedObject {
 public:
  using SharedObject::SharedObject;
  pthread_mutex_t* Native() const { return &static_cast<MutexBlock*>(Base())->mutex; }
};

// Refuses objects that are not the caller's own or that others may open.
bool OwnedByUs(int fd, struct stat& st) {
  if (fstat(fd, &st) != 0) return Fail(pm::platform::ErrorFromErrno(errno)), false;
  if (st.st_uid != geteuid() || (st.st_mode & 077) != 0) return Fail(ERROR_ACCESS_DENIED), false;
  return true;
}

enum class OpenResult { Ok, Missing, Failed };

// Joins an existing object: waits for its creator to finish, then counts
// this handle in. Missing when there is none (or it is being removed).
OpenResult JoinExisting(const std::string& shm, uint32_t magic, std::size_t min_length, void*& base,
                        std::size_t& length) {
  const int fd = shm_open(shm.c_str(), O_RDWR, 0);
  if (fd < 0) {
    if (errno == ENOENT) return OpenResult::Missing;
    Fail(pm::platform::ErrorFromErrno(errno));
    return OpenResult::Failed;
  }
  struct stat st {};
  for (int i = 0; i < kOpenTries; ++i) {
    if (!OwnedByUs(fd, st)) break;
    if (static_cast<std::size_t>(st.st_size) >= min_length) {
      length = static_cast<std::size_t>(st.st_size);
      base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      if (base == MAP_FAILED) {
        Fail(pm::platform::ErrorFromErrno(errno));
        break;
      }
      auto* h = static_cast<SharedHeader*>(base);
      if (h->ready.load(std::memory_order_acquire) == 1) {
        close(fd);
        if (h->magic != magic ||
            (magic == kMappingMagic && h->size > length - kMappingDataOffset)) {
          munmap(base, length);
          Fail(ERROR_INVALID_HANDLE);  // a name of another kind of object
          return OpenResult::Failed;
        }
        AddHolder(h);
        if (h->refs.fetch_add(1, std::memory_order_acq_rel) == 0) {
          // Its last handle closed while we looked: it is being removed.
          h->refs.fetch_sub(1, std::memory_order_acq_rel);
          DropHolder(h);
          munmap(base, length);
          return OpenResult::Missing;
        }
        return OpenResult::Ok;
      }
      munmap(base, length);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (GetLastError() == ERROR_SUCCESS) Fail(ERROR_TIMEOUT);
  close(fd);
  return OpenResult::Failed;
}

// Makes a new object of `length` bytes, or joins the one of that name.
// `init` prepares a new one before it is marked ready.
template <class Init>
HANDLE CreateOrJoin(const std::string& shm, uint32_t magic, std::size_t length,
                    std::size_t min_length, bool create, Init init, bool& existed) {
  existed = false;
  if (create) RemoveStaleObjects();
  SetLastError(ERROR_SUCCESS);
  for (int attempt = 0; attempt < 100; ++attempt) {
    void* base = nullptr;
    std::size_t got = 0;
    switch (JoinExisting(shm, magic, min_length, base, got)) {
      case OpenResult::Ok: {
        existed = true;
        std::shared_ptr<SharedObject> obj;
        if (magic == kMutexMagic)
          obj = std::make_shared<Mutex>(shm, base, got);
        else
          obj = std::make_shared<Mapping>(shm, base, got);
        return pm::platform::RegisterKernelObject(obj);
      }
      case OpenResult::Failed:
        return nullptr;
      case OpenResult::Missing:
        break;
    }
    if (!create) return Fail(ERROR_FILE_NOT_FOUND), nullptr;
    const int fd = shm_open(shm.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;  // someone made it meanwhile: join it
      return Fail(pm::platform::ErrorFromErrno(errno)), nullptr;
    }
    // The umask may have taken bits away; the owner needs read and write.
    if (fchmod(fd, 0600) != 0 || ftruncate(fd, static_cast<off_t>(length)) != 0) {
      const int err = errno;
      close(fd);
      shm_unlink(shm.c_str());
      return Fail(pm::platform::ErrorFromErrno(err)), nullptr;
    }
    base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    const int err = errno;
    close(fd);
    if (base == MAP_FAILED) {
      shm_unlink(shm.c_str());
      return Fail(pm::platform::ErrorFromErrno(err)), nullptr;
    }
    auto* h = static_cast<SharedHeader*>(base);
    h->magic = magic;
    AddHolder(h);
    h->refs.store(1, std::memory_order_relaxed);
    if (!init(base)) {
      munmap(base, length);
      shm_unlink(shm.c_str());
      return nullptr;
    }
    h->ready.store(1, std::memory_order_release);
    std::shared_ptr<SharedObject> obj;
    if (magic == kMutexMagic)
      obj = std::make_shared<Mutex>(shm, base, length);
    else
      obj = std::make_shared<Mapping>(shm, base, length);
    return pm::platform::RegisterKernelObject(obj);
  }
  return Fail(ERROR_BUSY), nullptr;
}

struct View {
  void* base;
  std::size_t length;
};
struct Views {
  std::mutex lock;
  std::map<const void*, View> byData;
};
Views& AllViews() {
  static Views v;
  return v;
}

}  // namespace

HANDLE CreateFileMapping(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD size_high,
                         DWORD size_low, LPCSTR name) {
  if (file != INVALID_HANDLE_VALUE || (protect != PAGE_READWRITE && protect != PAGE_READONLY))
    return Fail(ERROR_INVALID_PARAMETER), nullptr;
  // The paging file needs a size; this layer keeps blocks below 4 GB.
  if (size_high != 0 || size_low == 0 || size_low > 0xFFFFFFFFu - kMappingDataOffset)
    return Fail(ERROR_INVALID_PARAMETER), nullptr;
  std::string shm;
  if (!ShmName("map", name, shm)) return nullptr;
  bool existed = false;
  const DWORD size = size_low;
  HANDLE h = CreateOrJoin(
      shm, kMappingMagic, kMappingDataOffset + size, kMappingDataOffset, true,
      [size](void* base) {
        static_cast<SharedHeader*>(base)->size = size;
        return true;
      },
      existed);
  SetLastError(h && existed ? ERROR_ALREADY_EXISTS : (h ? ERROR_SUCCESS : GetLastError()));
  return h;
}

HANDLE OpenFileMapping(DWORD, BOOL, LPCSTR name) {
  std::string shm;
  if (!ShmName("map", name, shm)) return nullptr;
  bool existed = false;
  return CreateOrJoin(
      shm, kMappingMagic, 0, kMappingDataOffset, false, [](void*) { return false; }, existed);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD, DWORD offset_high, DWORD offset_low,
                     std::size_t bytes) {
  auto m = pm::platform::FindKernelObjectAs<Mapping>(mapping);
  if (!m) return Fail(ERROR_INVALID_HANDLE), nullptr;
  if (offset_high || offset_low || bytes) return Fail(ERROR_INVALID_PARAMETER), nullptr;
  // A view of its own, so that it outlives the handle as on the platform: a
  // second mapping of the same shared pages (never a new open by name, which
  // could meet another object once the name was removed).
  const std::size_t length = m->Length();
  void* base = mremap(m->Base(), 0, length, MREMAP_MAYMOVE);
  if (base == MAP_FAILED) return Fail(pm::platform::ErrorFromErrno(errno)), nullptr;
  void* data = static_cast<char*>(base) + kMappingDataOffset;
  Views& v = AllViews();
  std::lock_guard<std::mutex> guard(v.lock);
  v.byData[data] = View{base, length};
  return data;
}

BOOL UnmapViewOfFile(LPCVOID view) {
  Views& v = AllViews();
  View found{};
  {
    std::lock_guard<std::mutex> guard(v.lock);
    auto it = v.byData.find(view);
    if (it == v.byData.end()) return Fail(ERROR_INVALID_PARAMETER), FALSE;
    found = it->second;
    v.byData.erase(it);
  }
  munmap(found.base, found.length);
  return TRUE;
}

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initial_owner, LPCSTR name) {
  std::string shm;
  if (!ShmName("mutex", name, shm)) return nullptr;
  bool existed = false;
  HANDLE h = CreateOrJoin(
      shm, kMutexMagic, sizeof(MutexBlock), sizeof(MutexBlock), true,
      [initial_owner](void* base) {
        pthread_mutexattr_t attr;
        if (pthread_mutexattr_init(&attr) != 0) return Fail(ERROR_NOT_ENOUGH_MEMORY), false;
        pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
        pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
        auto* block = static_cast<MutexBlock*>(base);
        const int rc = pthread_mutex_init(&block->mutex, &attr);
        pthread_mutexattr_destroy(&attr);
        if (rc != 0) return Fail(pm::platform::ErrorFromErrno(rc)), false;
        if (initial_owner) pthread_mutex_lock(&block->mutex);
        return true;
      },
      existed);
  SetLastError(h && existed ? ERROR_ALREADY_EXISTS : (h ? ERROR_SUCCESS : GetLastError()));
  return h;
}

HANDLE OpenMutex(DWORD, BOOL, LPCSTR name) {
  std::string shm;
  if (!ShmName("mutex", name, shm)) return nullptr;
  bool existed = false;
  return CreateOrJoin(
      shm, kMutexMagic, 0, sizeof(MutexBlock), false, [](void*) { return false; }, existed);
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  auto m = pm::platform::FindKernelObjectAs<Mutex>(object);
  if (!m) return Fail(ERROR_INVALID_HANDLE), WAIT_FAILED;
  int rc;
  if (milliseconds == INFINITE) {
    rc = pthread_mutex_lock(m->Native());
  } else {
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += milliseconds / 1000;
    deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (deadline.tv_nsec >= 1000000000L) {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1000000000L;
    }
    rc = pthread_mutex_timedlock(m->Native(), &deadline);
  }
  switch (rc) {
    case 0:
      return WAIT_OBJECT_0;
    case EOWNERDEAD:
      // Its owner died holding it: we own it now, and it stays usable.
      pthread_mutex_consistent(m->Native());
      {
        // The dead owner never closed its handle: drop its count, so that
        // the name goes with the last live handle. (We hold one ourselves.)
        auto& refs = m->Header()->refs;
        uint32_t n = refs.load(std::memory_order_acquire);
        while (n > 1 && !refs.compare_exchange_weak(n, n - 1, std::memory_order_acq_rel)) {
        }
      }
      return WAIT_ABANDONED;
    case ETIMEDOUT:
      return WAIT_TIMEOUT;
    default:
      Fail(pm::platform::ErrorFromErrno(rc));
      return WAIT_FAILED;
  }
}

BOOL ReleaseMutex(HANDLE mutex) {
  auto m = pm::platform::FindKernelObjectAs<Mutex>(mutex);
  if (!m) return Fail(ERROR_INVALID_HANDLE), FALSE;
  if (pthread_mutex_unlock(m->Native()) != 0) return Fail(ERROR_NOT_OWNER), FALSE;
  return TRUE;
}

namespace pm::platform {

std::size_t FileMappingSize(HANDLE mapping) {
  auto m = FindKernelObjectAs<Mapping>(mapping);
  return m ? m->Header()->size : 0;
}

}  // namespace pm::platform
