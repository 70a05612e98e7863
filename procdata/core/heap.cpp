/*
 * Routes allocations through the replaceable host behind g_heap, clears newly added memory, and
 * reports failures through one message box. Allocating and freeing also drive the busy cursor:
 * BusyTick counts them, and toggle_cursor swaps the image while g_busy_state is not negative. A
 * successful reallocation is not counted. The host, counter and cursor handles are process-wide,
 * and ResetHeapState restores them all.
 */
#include "procdata/core/heap.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/state_internal.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

namespace {

constexpr int kBusyTicksPerChange = 51;

// Both are constant-initialized: allocations made while other libraries
// initialize find the heap in place.
constinit pm::procdata::BuiltHeap g_builtHeap;
constinit pm::procdata::HeapHost* g_heap = &g_builtHeap;

// -1 means off; otherwise it is the argument for the next toggle_cursor call, so 1 means the
// second cursor comes next.
int g_busy_state = -1;
int g_busy_counter = 0;
HCURSOR g_saved_cursor = nullptr;
HCURSOR g_busy_first = nullptr;
HCURSOR g_busy_second = nullptr;

bool HaveBusyCursors() { return g_busy_first || g_busy_second; }

void BusyTick() {
  if (g_busy_state < 0) return;
  // The test sees the count before the increment: ticks 1 to 51 see 0 to 50, and the 52nd sees 51
  // and switches.
  if (g_busy_counter++ >= kBusyTicksPerChange) {
    g_busy_counter = 0;
    g_busy_state = toggle_cursor(g_busy_state);
  }
}

// A failed resize returns the old block, so a caller that assigns the result back never loses its
// memory, but cannot detect the failure from the pointer.
void* Grow(void* block, DWORD old_size, DWORD new_size, bool zero) {
  if (new_size == 0) return farzfree(block);
  if (!block) return farzmalloc(new_size);
  void* grown = g_heap->reallocate(block, new_size);
  if (!grown) {
    memout_warn();
    return block;
  }
  if (zero && new_size > old_size) {
    xv_hmemset(static_cast<char*>(grown) + old_size, 0, new_size - old_size);
  }
  return grown;
}

}  // namespace

void* farzmalloc(DWORD size) {
  if (size == 0) return nullptr;
  void* block = g_heap->allocate(size);
  if (block) {
    xv_hmemset(block, 0, size);
  } else {
    memout_warn();
  }
  // A failed allocation counts too; a zero-size request returned earlier and does not.
  BusyTick();
  return block;
}

void* farzfree(void* block) {
  if (!block) return nullptr;
  g_heap->release(block);
  BusyTick();
  return nullptr;
}

void* fardrealloc(void* block, DWORD size) { return Grow(block, 0, size, false); }

void* farzrealloc(void* block, DWORD old_size, DWORD new_size) {
  return Grow(block, old_size, new_size, true);
}

void* farzcalloc(DWORD count, DWORD size) {
  // Widening comes before multiplying: 65536 * 65536 would wrap to 0 in 32 bits and look like an
  // empty request, returning null without a warning.
  const std::uint64_t total = static_cast<std::uint64_t>(count) * size;
  if (total > 0xFFFFFFFFu) {
    memout_warn();
    return nullptr;
  }
  return farzmalloc(static_cast<DWORD>(total));
}

void* farzrecalloc(void* block, DWORD old_count, DWORD new_count, DWORD size) {
  const std::uint64_t old_total = static_cast<std::uint64_t>(old_count) * size;
  const std::uint64_t new_total = static_cast<std::uint64_t>(new_count) * size;
  if (new_total == 0) return farzfree(block);
  if (new_total > 0xFFFFFFFFu) {
    memout_warn();
    return block;
  }
  // Capping at new_total, already known to fit, keeps the cast lossless. Shrinking 10 elements of
  // 8 bytes to 4 gives 32 for both sizes, so nothing is cleared.
  const DWORD old_size =
      old_total > new_total ? static_cast<DWORD>(new_total) : static_cast<DWORD>(old_total);
  return farzrealloc(block, old_size, static_cast<DWORD>(new_total));
}

void xv_hmemset(void* block, int byte, DWORD count) {
  if (block && count) std::memset(block, byte, count);
}

int memout_warn() {
  char text[256] = {};
  LoadString(_rcInst, pm::uiresources::NumberOf(pm::uiresources::kStrOutOfMemory), text,
             sizeof text);
  return AfxMessageBox(text, MB_SYSTEMMODAL | MB_ICONSTOP | MB_OK,
                       pm::uiresources::HelpIdOfString(pm::uiresources::kStrOutOfMemory));
}

void set_decurse() {
  if (!HaveBusyCursors()) return;
  HCURSOR current = GetCursor();
  // When the busy cursor is already showing, the earlier saved cursor is kept; otherwise
  // end_decurse would restore a busy one.
  if (current != g_busy_first && current != g_busy_second) g_saved_cursor = current;
  g_busy_counter = 0;
  g_busy_state = 1;
  SetCursor(g_busy_first);
}

void end_decurse() {
  if (g_saved_cursor) SetCursor(g_saved_cursor);
  g_busy_state = -1;
}

int toggle_cursor(int state) {
  if (!HaveBusyCursors()) return state;
  SetCursor(state ? g_busy_second : g_busy_first);
  return state ? 0 : 1;
}

namespace pm::procdata {

void* BuiltHeap::allocate(std::size_t size) { return std::malloc(size); }
void* BuiltHeap::reallocate(void* block, std::size_t size) { return std::realloc(block, size); }
void BuiltHeap::release(void* block) { std::free(block); }

// Existing blocks are not moved. Each is released through the host current at that time, so a new
// host must accept blocks its predecessor handed out.
void SetHeapHost(HeapHost* host) { g_heap = host ? host : &g_builtHeap; }

HeapHost& CurrentHeapHost() { return *g_heap; }

bool GrowTable(void*& block, DWORD old_count, DWORD new_count, DWORD size) {
  const std::uint64_t old_total = static_cast<std::uint64_t>(old_count) * size;
  const std::uint64_t new_total = static_cast<std::uint64_t>(new_count) * size;
  // An empty result counts as failure here and does not free the table.
  if (new_total == 0 || new_total > 0xFFFFFFFFu) {
    memout_warn();
    return false;
  }
  if (!block) {
    void* fresh = farzmalloc(static_cast<DWORD>(new_total));  // warns itself
    if (!fresh) return false;
    block = fresh;
    return true;
  }
  void* grown = g_heap->reallocate(block, static_cast<std::size_t>(new_total));
  if (!grown) {
    memout_warn();
    return false;
  }
  // Growing 4 elements of 12 bytes to 6 clears 24 bytes from offset 48.
  if (new_total > old_total)
    xv_hmemset(static_cast<char*>(grown) + old_total, 0, static_cast<DWORD>(new_total - old_total));
  block = grown;
  return true;
}

void SetBusyCursors(HCURSOR first, HCURSOR second) {
  g_busy_first = first;
  g_busy_second = second;
}

void ResetHeapState() {
  // The cursor is the process's: a busy cursor the library left showing is
  // taken back to what was shown before it (the arrow when nothing was).
  if (HaveBusyCursors()) {
    // This must precede clearing the handles below, which it compares. A cursor set by other code
    // stays.
    const HCURSOR current = GetCursor();
    if (current && (current == g_busy_first || current == g_busy_second))
      SetCursor(g_saved_cursor ? g_saved_cursor : LoadCursor(nullptr, IDC_ARROW));
  }
  g_heap = &g_builtHeap;
  g_busy_state = -1;
  g_busy_counter = 0;
  g_saved_cursor = nullptr;
  g_busy_first = nullptr;
  g_busy_second = nullptr;
}

}  // namespace pm::procdata
