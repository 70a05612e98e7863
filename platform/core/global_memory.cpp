/*
 * Keeps memory blocks as kernel objects in the shared handle table. Each call turns its handle
 * into a block through Find, which gives nothing for a handle of another type, and holds a
 * shared_ptr to it while it works. The lock count is guarded by the block's own mutex; size and
 * flags do not change after construction and are read without it.
 */
#include "platform/core/global_memory.h"

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/core/winerror.h"
#include "platform/core/winfile.h"

namespace {

constexpr DWORD kErrorNotLocked = 158;

class GlobalBlock : public pm::platform::KernelObject {
 public:
  GlobalBlock(UINT flags, std::size_t bytes) : flags(flags), size(bytes), data(bytes) {}
  UINT flags;
  std::size_t size;
  std::vector<unsigned char> data;  // zero-filled always; GMEM_ZEROINIT is then a given
  int locks = 0;
  std::mutex lock;
};

std::shared_ptr<GlobalBlock> Find(HGLOBAL block) {
  return pm::platform::FindKernelObjectAs<GlobalBlock>(block);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
  try {
    return pm::platform::RegisterKernelObject(std::make_shared<GlobalBlock>(flags, bytes));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    // The vector throws length_error instead of bad_alloc when the size exceeds its max_size.
    return nullptr;
  } catch (const std::length_error&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

LPVOID GlobalLock(HGLOBAL block) {
  auto b = Find(block);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The count is not raised here, so a GlobalUnlock on an empty block answers that it was not
  // locked.
  if (b->size == 0) return nullptr;
  std::lock_guard<std::mutex> guard(b->lock);
  ++b->locks;
  return b->data.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
  auto b = Find(block);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::lock_guard<std::mutex> guard(b->lock);
  if (b->locks == 0) {
    SetLastError(kErrorNotLocked);
    return FALSE;
  }
  // After two locks the first unlock answers TRUE, the second FALSE with ERROR_SUCCESS, and a
  // third FALSE with kErrorNotLocked.
  if (--b->locks == 0) {
    SetLastError(ERROR_SUCCESS);
    return FALSE;
  }
  return TRUE;
}

std::size_t GlobalSize(HGLOBAL block) {
  auto b = Find(block);
  return b ? b->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  if (!block) return nullptr;
  if (!Find(block) || !pm::platform::ReleaseKernelObject(block)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  return nullptr;
}

namespace pm::platform {
UINT GlobalFlags(HGLOBAL block) {
  auto b = Find(block);
  return b ? b->flags : 0;
}
}  // namespace pm::platform
