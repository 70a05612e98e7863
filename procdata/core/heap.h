#pragma once
// The zeroing heap of the process model library and the busy cursor that
// heap activity animates during long operations. All model memory comes
// from here; basicutil allocates through hooks that call the same functions,
// so either library may free what the other allocated.
#include <cstddef>

#include "platform/core/wintypes.h"
#include "procdata_export.h"

// size 0: null. Otherwise size zero bytes; on failure memout_warn and null.
PROCDATA_API void* farzmalloc(DWORD size);
// Frees block (null is ignored) and answers null: callers assign the answer
// back to the variable they freed.
PROCDATA_API void* farzfree(void* block);
// size 0: farzfree. The added bytes are not zeroed; on failure memout_warn
// and the old block comes back unchanged. A null block allocates.
PROCDATA_API void* fardrealloc(void* block, DWORD size);
// As fardrealloc, zero-filling the bytes from old_size to new_size.
PROCDATA_API void* farzrealloc(void* block, DWORD old_size, DWORD new_size);
// farzmalloc(count * size); a product that does not fit in 32 bits fails.
PROCDATA_API void* farzcalloc(DWORD count, DWORD size);
// farzrealloc by element counts; 0 elements free the block.
PROCDATA_API void* farzrecalloc(void* block, DWORD old_count, DWORD new_count, DWORD size);
PROCDATA_API void xv_hmemset(void* block, int byte, DWORD count);

namespace pm::procdata {
// Resizes a table of old_count elements of `size` bytes to new_count,
// zero-filling the elements it adds. Unlike farzrecalloc, whose answer on
// failure is the old block, it tells: on failure memout_warn, the table is
// left as it was and the answer is false.
PROCDATA_API bool GrowTable(void*& block, DWORD old_count, DWORD new_count, DWORD size);
template <typename T>
bool GrowTable(T*& table, int old_count, int new_count) {
  if (old_count < 0 || new_count <= 0) return false;
  void* block = table;
  if (!GrowTable(block, static_cast<DWORD>(old_count), static_cast<DWORD>(new_count),
                 static_cast<DWORD>(sizeof(T))))
    return false;
  table = static_cast<T*>(block);
  return true;
}
}  // namespace pm::procdata
// Message 10328 "0. Out of Memory" in a system-modal stop box (0x1010)
// with the message number as help context; answers the box's result.
PROCDATA_API int memout_warn();

// The busy cursor: on from set_decurse to end_decurse; meanwhile every 52nd
// counted heap operation switches between the two busy cursors.
PROCDATA_API void set_decurse();
PROCDATA_API void end_decurse();
// Shows the second busy cursor for a non-zero state, the first for 0, and
// answers the other state.
PROCDATA_API int toggle_cursor(int state);

namespace pm::procdata {

// The platform heap under the zeroing functions; tests derive from
// BuiltHeap to make allocations fail.
class PROCDATA_API HeapHost {
 public:
  virtual ~HeapHost() = default;
  virtual void* allocate(std::size_t size) = 0;
  virtual void* reallocate(void* block, std::size_t size) = 0;
  virtual void release(void* block) = 0;
};
// The C heap: malloc, realloc and free.
class PROCDATA_API BuiltHeap : public HeapHost {
 public:
  void* allocate(std::size_t size) override;
  void* reallocate(void* block, std::size_t size) override;
  void release(void* block) override;
};
// The host is not owned; null puts BuiltHeap back.
PROCDATA_API void SetHeapHost(HeapHost* host);
// The platform heap in use (the print buffer takes its block from it directly).
PROCDATA_API HeapHost& CurrentHeapHost();

// The two busy cursors of the library settings object (the system wait
// cursor and cursor resource 300); the settings object hands them in when it
// is made and null, null when it goes. Without them the busy cursor does
// nothing.
PROCDATA_API void SetBusyCursors(HCURSOR first, HCURSOR second);

// Installs farzmalloc, farzfree and fardrealloc as basicutil's allocator.
PROCDATA_API void InstallHeapHooks();

// Puts all process-wide state of the library back to its state at load time
// (platform heap, busy cursor, message buffer, international settings,
// print buffer, exchange writer column, basicutil's hooks).
PROCDATA_API void ResetProcData();

}  // namespace pm::procdata
