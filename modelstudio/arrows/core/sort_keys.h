#pragma once
// The multi-key sort: callers list key comparators from the most to the
// least significant and sort with cmp_sort_keys, which asks them in turn.
// The list is one module table shared by every caller: a sort is prepared
// and run before another caller prepares one.

// A key comparator over the two element pointers of a qsort-style sort:
// negative, zero or positive.
using SortKeyCompare = int (*)(const void* first, const void* second);

// The table holds at most this many keys.
inline constexpr int kMaxSortKeys = 11;

// Empties the key list.
void reset_sort_keys();
// Appends a key; 1, or 0 (and a line in the error log) when the list is
// full, which leaves it as it was.
int push_sort_key(SortKeyCompare compare);
// The first non-zero answer of the keys in the order they were pushed; 0
// when all answer 0 or the list is empty.
int cmp_sort_keys(const void* first, const void* second);
