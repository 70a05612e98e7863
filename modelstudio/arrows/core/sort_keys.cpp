/*
 * Keeps one list of comparators that push_sort_key fills and cmp_sort_keys walks during a sort;
 * without reset_sort_keys before a new set, the old keys stay ahead of the new ones.
 */
#include "modelstudio/arrows/core/sort_keys.h"

#include "platform/core/errlog.h"

namespace {

SortKeyCompare g_sortkeys[kMaxSortKeys] = {};
int g_nsortkeys = 0;

}  // namespace

// Only the count goes back; the old pointers stay in the table, out of the comparison's reach.
void reset_sort_keys() { g_nsortkeys = 0; }

int push_sort_key(SortKeyCompare compare) {
  // A key beyond the table would overwrite what follows it.
  if (g_nsortkeys >= kMaxSortKeys) {
    LOG_ERROR(0, 0, "push_sort_key: the sort key list is full (%d keys); the key is refused",
              kMaxSortKeys);
    return 0;
  }
  g_sortkeys[g_nsortkeys++] = compare;
  return 1;
}

int cmp_sort_keys(const void* first, const void* second) {
  for (int i = 0; i < g_nsortkeys; ++i) {
    if (!g_sortkeys[i]) continue;
    if (const int r = g_sortkeys[i](first, second); r != 0) return r;
  }
  return 0;
}
