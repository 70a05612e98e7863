/*
 * Drives the iterators through their states and keeps the keys of a list in order. A list is
 * filled with Add and ordered by one Sort; after that Add only parks keys in waiting_, and Find,
 * Remove, entries() and indexing call Merge first to put them in place. OrderedFind supplies the
 * position that Find, Remove and OrderedInsert work from. XVKeyListIter holds an index and a
 * reference to the list, so it must not outlive the list, and inserting or removing keys changes
 * which key it stands on.
 */
#include "base/keylists/keylists.h"

#include <algorithm>
#include <utility>

XVFactoryContext::~XVFactoryContext() = default;

XVAbstractObjectListIter::XVAbstractObjectListIter() = default;

XVAbstractObjectListIter::XVAbstractObjectListIter(const XVAbstractObjectListIter& other) = default;

XVAbstractObjectListIter& XVAbstractObjectListIter::operator=(
    const XVAbstractObjectListIter& other) = default;

XVAbstractObjectListIter::~XVAbstractObjectListIter() { state_ = kDestroyed; }

int XVAbstractObjectListIter::operator++() {
  if (state_ == kReset) {
    state_ = StepItem(1) ? kValid : kEnd;
  } else if (state_ == kValid) {
    state_ = StepItem(0) ? kValid : kEnd;
  }
  // Fetched once per step and cached, so GetId can be const and costs no virtual call.
  if (state_ == kValid) current_id_ = CurrentItemId();
  return state_ == kValid ? 1 : 0;
}

long XVAbstractObjectListIter::GetId() const {
  if (state_ != kValid) throw XVListException();
  return current_id_;
}

void XVAbstractObjectListIter::Reset() {
  RestartItems();
  state_ = kReset;
}

XVBaseKey::~XVBaseKey() { id_ = -1; }

XVKeyList::XVKeyList(unsigned capacity) : RWTPtrOrderedVector<XVBaseKey>(capacity) {}

XVKeyList::~XVKeyList() {
  for (XVBaseKey* key : waiting_) delete key;
  waiting_.clear();
  clearAndDestroy();
}

void XVKeyList::Merge() const {
  if (waiting_.empty()) return;
  auto* self = const_cast<XVKeyList*>(this);
  std::vector<XVBaseKey*> keys;
  // waiting_ must be empty before anything below reads the list: OrderedInsert uses entries() and
  // indexing, which call Merge again, and only the empty side list makes that inner call return at
  // once.
  keys.swap(waiting_);
  if (keys.size() == 1) {
    // One key costs less put in its place directly.
    self->OrderedInsert(keys.front());
    return;
  }
  auto less = [](const XVBaseKey* a, const XVBaseKey* b) { return a->IsLess(*b) != 0; };
  // A stable sort keeps equal waiting keys in adding order. With 3 and 5 stored and 4 and then
  // another 3 waiting, the result is 3, the new 3, 4, 5.
  std::stable_sort(keys.begin(), keys.end(), less);
  const Vector& stored = *this;
  const std::size_t n = stored.entries();
  std::vector<XVBaseKey*> merged;
  merged.reserve(n + keys.size());
  std::size_t i = 0, k = 0;
  // On equal keys the stored one comes first.
  while (i < n && k < keys.size()) {
    if (less(keys[k], stored[i]))
      merged.push_back(keys[k++]);
    else
      merged.push_back(stored[i++]);
  }
  for (; i < n; ++i) merged.push_back(stored[i]);
  for (; k < keys.size(); ++k) merged.push_back(keys[k]);
  // Only the pointers are dropped here, since merged still holds them; clearAndDestroy would
  // delete the keys.
  self->Vector::clear();
  for (XVBaseKey* key : merged) self->Vector::append(key);
}

int XVKeyList::Add(XVBaseKey* key) {
  if (state_ != kCollecting && state_ != kSorted) throw XVListException();
  if (!key) return 0;
  if (state_ == kCollecting) {
    append(key);
    return 1;
  }
  waiting_.push_back(key);
  return 1;
}

void XVKeyList::Sort() {
  if (state_ != kCollecting) throw XVListException();
  if (entries() > 0) PartitionSort(0, static_cast<long>(entries()) - 1);
  state_ = kSorted;
}

int XVKeyList::Find(const XVBaseKey* key, XVBaseKey*& found) const {
  if (!key) return 0;
  Merge();
  long pos = 0;
  if (!OrderedFind(key, pos)) return 0;
  found = (*this)[static_cast<std::size_t>(pos)];
  return 1;
}

int XVKeyList::Remove(const XVBaseKey* key) {
  if (!key) return 0;
  Merge();
  long pos = 0;
  if (!OrderedFind(key, pos)) return 0;
  delete removeAt(static_cast<std::size_t>(pos));
  return 1;
}

int XVKeyList::OrderedInsert(XVBaseKey* key) {
  if (!key) return 0;
  const long count = static_cast<long>(entries());
  if (count == 0) {
    append(key);
    return 1;
  }
  long pos = 0;
  const auto& items = *this;
  auto at = [&](long i) -> const XVBaseKey& { return *items[static_cast<std::size_t>(i)]; };
  // The search may stop on any key of an equal run, so step to its end to land after all of them.
  // On a miss, pos is the last slot probed, which can lie on either side of the gap.
  if (OrderedFind(key, pos)) {
    while (pos < count && key->IsEqual(at(pos))) ++pos;
  } else if (key->IsLess(at(pos))) {
    while (pos > 0 && key->IsLess(at(pos - 1))) --pos;
  } else {
    while (pos < count - 1 && at(pos + 1).IsLess(*key)) ++pos;
    ++pos;
  }
  // pos equals count when the key goes last: adding 9 to 2, 4, 6, 8 probes slots 1, 2 and 3, then
  // steps to 4 and appends.
  if (pos < count) {
    insertAt(static_cast<std::size_t>(pos), key);
  } else {
    append(key);
  }
  return 1;
}

int XVKeyList::OrderedFind(const XVBaseKey* key, long& position) const {
  const long count = static_cast<long>(entries());
  if (count == 0) {
    position = 0;
    return 0;
  }
  const auto& items = *this;
  long lo = 0;
  long hi = count - 1;
  long n = count;
  long mid = 0;
  bool found = false;
  while (lo <= hi && !found) {
    // n is kept equal to hi - lo + 1, and this picks the lower middle of the range: for lo 0, n 4
    // gives slot 1 and n 5 gives slot 2.
    mid = lo + n / 2 + (n % 2) - 1;
    const XVBaseKey& item = *items[static_cast<std::size_t>(mid)];
    if (key->IsEqual(item)) {
      found = true;
    } else if (key->IsLess(item)) {
      hi = mid - 1;
      n = mid - lo;
    } else {
      lo = mid + 1;
      n = hi - lo + 1;
    }
  }
  position = mid;
  return found ? 1 : 0;
}

void XVKeyList::Swap(long a, long b) {
  auto& items = *this;
  std::swap(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(b)]);
}

void XVKeyList::PartitionSort(long first, long last) {
  // Loop on the larger part so the stack holds at most log n frames.
  while (last >= first) {
    const long n = last - first + 1;
    if (n <= 8) {
      InsertSort(first, last);
      return;
    }
    auto& items = *this;
    auto at = [&](long i) -> XVBaseKey& { return *items[static_cast<std::size_t>(i)]; };
    Swap(first, first + n / 2);
    // This refers to the key object, not to its slot, so it stays valid while Swap moves pointers.
    const XVBaseKey& pivot = at(first);
    long i = first;
    long j = last + 1;
    while (i < j) {
      ++i;
      while (i < last && at(i).PrecedesInSort(pivot)) ++i;
      --j;
      while (j > first && pivot.PrecedesInSort(at(j))) --j;
      if (i < j) Swap(i, j);
    }
    // Slot j holds a key that does not sort after the pivot, so the exchange puts the pivot
    // between the two parts.
    if (j > first) Swap(first, j);
    if (j - 1 - first < last - i) {
      // j - 1 can be first - 1 when the pivot is the smallest key; the loop condition ends that
      // call at once.
      PartitionSort(first, j - 1);
      first = i;
    } else {
      PartitionSort(i, last);
      last = j - 1;
    }
  }
}

void XVKeyList::InsertSort(long first, long last) {
  auto& items = *this;
  auto at = [&](long i) -> const XVBaseKey& { return *items[static_cast<std::size_t>(i)]; };
  // Selects the largest key of the range and swaps it to the end: 5 2 7 3 becomes 5 2 3 7, then 3
  // 2 5 7, then 2 3 5 7. Equal keys may change their relative order.
  for (long end = last; end > first; --end) {
    long largest = first;
    for (long k = first + 1; k <= end; ++k) {
      if (at(largest).IsLess(at(k))) largest = k;
    }
    if (largest != end) Swap(largest, end);
  }
}

XVKeyListIter::XVKeyListIter(XVKeyList& list) : list_(list) {}

XVKeyListIter::~XVKeyListIter() {
  index_ = 0;
  state_ = kDestroyed;
}

int XVKeyListIter::operator++() {
  // Read again on every step, so keys added during a walk are merged and counted before the index
  // moves.
  const long count = static_cast<long>(list_.entries());
  if (state_ == kReset) {
    if (count > 0) {
      state_ = kValid;
      return 1;
    }
    state_ = kEnd;
    return 0;
  }
  if (state_ == kValid) {
    ++index_;
    if (index_ < count) return 1;
    state_ = kEnd;
  }
  return 0;
}

XVBaseKey* XVKeyListIter::GetKey() const {
  if (state_ != kValid) throw XVListException();
  XVBaseKey* key = nullptr;
  try {
    key = list_[static_cast<std::size_t>(index_)];
  } catch (const RWBoundsErr&) {
    // The list shrank under the iterator.
    throw XVListException();
  }
  if (!key) throw XVListException();
  return key;
}

void XVKeyListIter::Reset() {
  index_ = 0;
  state_ = kReset;
}
