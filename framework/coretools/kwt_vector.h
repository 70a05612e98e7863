#pragma once
// The framework's vectors. Positions outside the valid range throw
// RWBoundsErr and change nothing. Searches answer RW_NPOS when nothing is
// found.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/coretools/kwt_string.h"
#include "platform/core/rwadapters.h"

// A growable vector of values in insertion order.
template <class T>
class KWTOrderedVectorT {
 public:
  explicit KWTOrderedVectorT(std::size_t capacity = 64) { items_.reserve(capacity); }
  KWTOrderedVectorT(const KWTOrderedVectorT&) = default;
  KWTOrderedVectorT& operator=(const KWTOrderedVectorT&) = default;

  virtual ~KWTOrderedVectorT() = default;
  // Position of the first equal element, or RW_NPOS.
  virtual std::size_t index(const T& value) const {
    auto it = std::find(items_.begin(), items_.end(), value);
    return it == items_.end() ? RW_NPOS : static_cast<std::size_t>(it - items_.begin());
  }
  virtual void append(const T& value) { items_.push_back(value); }
  virtual std::size_t occurrencesOf(const T& value) const {
    return static_cast<std::size_t>(std::count(items_.begin(), items_.end(), value));
  }
  // Removes the first equal element; the later ones move down.
  virtual KWTBoolean remove(const T& value) {
    std::size_t at = index(value);
    if (at == RW_NPOS) return KWTFalse;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    return KWTTrue;
  }
  // Removes every equal element; the others keep their order.
  virtual std::size_t removeAll(const T& value) {
    std::size_t before = items_.size();
    items_.erase(std::remove(items_.begin(), items_.end(), value), items_.end());
    return before - items_.size();
  }

  std::size_t entries() const { return items_.size(); }
  std::size_t length() const { return items_.size(); }
  KWTBoolean isEmpty() const { return ToKWTBoolean(items_.empty()); }
  void insert(const T& value) { append(value); }
  // The new element takes position index (entries() appends).
  void insertAt(std::size_t index, const T& value) {
    if (index > items_.size()) pm::platform::ThrowBoundsError(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), value);
  }
  T removeAt(std::size_t index) {
    T value = (*this)[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    return value;
  }
  void clear() { items_.clear(); }
  T& operator[](std::size_t i) {
    if (i >= items_.size()) pm::platform::ThrowBoundsError(i, items_.size());
    return items_[i];
  }
  const T& operator[](std::size_t i) const { return const_cast<KWTOrderedVectorT&>(*this)[i]; }
  T& operator()(std::size_t i) { return (*this)[i]; }
  const T& operator()(std::size_t i) const { return (*this)[i]; }

 private:
  std::vector<T> items_;
};

// A vector of a set length.
template <class T>
class KWTVectorT {
 public:
  explicit KWTVectorT(std::size_t length = 0) : items_(length) {}
  KWTVectorT(std::size_t length, const T& value) : items_(length, value) {}
  KWTVectorT(const KWTVectorT&) = default;
  KWTVectorT& operator=(const KWTVectorT&) = default;
  virtual ~KWTVectorT() = default;

  std::size_t length() const { return items_.size(); }
  // New length; kept elements stay, new ones are default values.
  void reshape(std::size_t length) { items_.resize(length); }
  T& operator[](std::size_t i) {
    if (i >= items_.size()) pm::platform::ThrowBoundsError(i, items_.size());
    return items_[i];
  }
  const T& operator[](std::size_t i) const { return const_cast<KWTVectorT&>(*this)[i]; }
  T& operator()(std::size_t i) { return (*this)[i]; }
  const T& operator()(std::size_t i) const { return (*this)[i]; }

 private:
  std::vector<T> items_;
};

// A vector of pointers kept sorted by the objects' own < and ==; equal
// objects keep their insertion order. Objects are deleted only by
// clearAndDestroy.
template <class T>
class KWTPtrSortedVector {
 public:
  explicit KWTPtrSortedVector(std::size_t capacity = 64) { items_.reserve(capacity); }
  KWTPtrSortedVector(const KWTPtrSortedVector&) = default;
  KWTPtrSortedVector& operator=(const KWTPtrSortedVector&) = default;

  // The first element equal to *item, or RW_NPOS.
  virtual std::size_t index(const T* item) const {
    if (item == nullptr) return RW_NPOS;
    auto it = LowerBound(*item);
    return it != items_.end() && **it == *item ? static_cast<std::size_t>(it - items_.begin())
                                               : RW_NPOS;
  }
  // After every element equal to it, else before the first that is not less.
  virtual void insert(T* item) {
    if (item == nullptr) return;
    auto it = std::upper_bound(items_.begin(), items_.end(), item,
                               [](const T* a, const T* b) { return *a < *b; });
    items_.insert(it, item);
  }
  virtual std::size_t occurrencesOf(const T* item) const {
    if (item == nullptr) return 0;
    std::size_t n = 0;
    for (auto it = LowerBound(*item); it != items_.end() && **it == *item; ++it) ++n;
    return n;
  }
  virtual KWTBoolean remove(const T* item) {
    std::size_t at = index(item);
    if (at == RW_NPOS) return KWTFalse;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    return KWTTrue;
  }
  virtual std::size_t removeAll(const T* item) {
    std::size_t at = index(item);
    if (at == RW_NPOS) return 0;
    auto first = items_.begin() + static_cast<std::ptrdiff_t>(at);
    auto last = first;
    while (last != items_.end() && **last == *item) ++last;
    std::size_t n = static_cast<std::size_t>(last - first);
    items_.erase(first, last);
    return n;
  }
  virtual ~KWTPtrSortedVector() = default;
  virtual void clear() { items_.clear(); }
  virtual void clearAndDestroy() {
    std::vector<T*> items;
    items.swap(items_);
    for (T* item : items) delete item;
  }
  virtual KWTBoolean contains(const T* item) const { return ToKWTBoolean(index(item) != RW_NPOS); }
  virtual T*& operator[](std::size_t i) {
    if (i >= items_.size()) pm::platform::ThrowBoundsError(i, items_.size());
    return items_[i];
  }
  virtual std::size_t entries() const { return items_.size(); }
  virtual void Insert(T* item) { insert(item); }
  virtual KWTBoolean Remove(const T* item) { return remove(item); }
  virtual void resize(std::size_t capacity) {
    if (capacity > items_.size()) items_.reserve(capacity);
  }

  KWTBoolean isEmpty() const { return ToKWTBoolean(items_.empty()); }

 private:
  // The first element that is not less than value (binary search).
  typename std::vector<T*>::const_iterator LowerBound(const T& value) const {
    return std::lower_bound(items_.begin(), items_.end(), &value,
                            [](const T* a, const T* b) { return *a < *b; });
  }

  std::vector<T*> items_;
};
