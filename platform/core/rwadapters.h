#pragma once
// The Rogue Wave Tools.h++ types the model libraries are written against, on
// the standard library, with the behaviour they rely on:
//  - RWBitVec: a fixed-length bit vector (the UDP category sets), with the
//    word image the model file stores;
//  - RWTPtrOrderedVector<T>: a growable vector of pointers with checked
//    indexing (under the keyed lists);
//  - RWBoundsErr: what checked indexing throws;
//  - RWCollectable, RWBinaryTree, RWBinaryTreeIterator: the ordered tree
//    that sorts collectable items by their compareTo.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform_core_export.h"

// Thrown by checked indexing outside a container.
class PLATFORM_CORE_API RWBoundsErr : public std::out_of_range {
 public:
  explicit RWBoundsErr(const std::string& what);
  ~RWBoundsErr() override;
  const char* why() const { return what(); }
};

namespace pm::platform {
[[noreturn]] PLATFORM_CORE_API void ThrowBoundsError(std::size_t index, std::size_t length);
}  // namespace pm::platform

// A vector of a fixed number of bits, all clear at first unless asked.
//
// The stored image of n bits is ((n - 1) >> 5) + 1 little-endian 32-bit
// words (none for 0 bits); bit i is bit (i & 31) of word (i >> 5), and the
// bits past n are 0. Bits past the length read as clear and are never set.
class PLATFORM_CORE_API RWBitVec {
 public:
  RWBitVec() = default;
  explicit RWBitVec(std::size_t length, bool initial = false);

  std::size_t length() const { return length_; }
  bool testBit(std::size_t i) const;
  void setBit(std::size_t i);    // ignored past the length
  void clearBit(std::size_t i);  // ignored past the length
  // Checked read: throws RWBoundsErr past the length.
  bool operator[](std::size_t i) const;
  bool operator==(const RWBitVec& other) const = default;
  // The number of bits set.
  std::size_t sum() const;
  // Gives the vector n bits; the bits below both lengths keep their value,
  // added bits are off.
  void resize(std::size_t n);

  // Words in the stored image of n bits.
  static std::size_t WordCount(std::size_t length);
  // The words of the image (WordCount(length()) of them).
  std::vector<std::uint32_t> ToWords() const;
  // A vector of length bits from words; missing words read as 0 and bits
  // past the length are dropped.
  static RWBitVec FromWords(const std::uint32_t* words, std::size_t count, std::size_t length);

  // The image as bytes, 4 * WordCount(length()) of them.
  std::vector<std::uint8_t> ToImage() const;
  // The vector of length bits from an image; empty when fewer than
  // 4 * WordCount(length) bytes are given (extra bytes are not read).
  static std::optional<RWBitVec> FromImage(const std::uint8_t* bytes, std::size_t size,
                                           std::size_t length);

 private:
  std::size_t length_ = 0;
  std::vector<std::uint32_t> words_;
};

// A growable vector of pointers that it does not own (clearAndDestroy
// deletes them when the owner asks). Indexing is always checked.
template <class T>
class RWTPtrOrderedVector {
 public:
  explicit RWTPtrOrderedVector(std::size_t capacity = 64) { items_.reserve(capacity); }

  std::size_t entries() const { return items_.size(); }
  bool isEmpty() const { return items_.empty(); }

  T*& operator[](std::size_t i) {
    Check(i, items_.size());
    return items_[i];
  }
  T* const& operator[](std::size_t i) const {
    Check(i, items_.size());
    return items_[i];
  }

  void insert(T* item) { items_.push_back(item); }
  void append(T* item) { items_.push_back(item); }
  // Inserts before position i; i may be entries() (appends).
  void insertAt(std::size_t i, T* item) {
    Check(i, items_.size() + 1);
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(i), item);
  }
  // Takes the pointer at i out of the vector and answers it.
  T* removeAt(std::size_t i) {
    Check(i, items_.size());
    T* item = items_[i];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    return item;
  }

  void clear() { items_.clear(); }
  // Deletes every non-null item, then empties the vector.
  void clearAndDestroy() {
    for (T* item : items_) std::default_delete<T>()(item);
    items_.clear();
  }

 private:
  static void Check(std::size_t i, std::size_t limit) {
    if (i >= limit) pm::platform::ThrowBoundsError(i, limit);
  }
  std::vector<T*> items_;
};

// An item of the ordered tree. The default order is by address, as the
// class library's is; sortable items override compareTo.
class PLATFORM_CORE_API RWCollectable {
 public:
  RWCollectable() = default;
  RWCollectable(const RWCollectable&) = default;
  RWCollectable& operator=(const RWCollectable&) = default;
  virtual ~RWCollectable();
  // Negative, 0 or positive as this item orders before, with or after other.
  virtual int compareTo(const RWCollectable* other) const;
};

// A sorted collection of collectable items it does not own. Items that
// compare equal stay in the order they were inserted.
class PLATFORM_CORE_API RWBinaryTree {
 public:
  RWBinaryTree() = default;
  RWBinaryTree(const RWBinaryTree&) = delete;
  RWBinaryTree& operator=(const RWBinaryTree&) = delete;

  // Adds the item; answers it, or null for a null item.
  RWCollectable* insert(RWCollectable* item);
  std::size_t entries() const { return items_.size(); }
  bool isEmpty() const { return items_.empty(); }
  void clear() { items_.clear(); }
  // Deletes every item, then empties the tree.
  void clearAndDestroy();

 private:
  friend class RWBinaryTreeIterator;
  struct Order {
    bool operator()(const RWCollectable* a, const RWCollectable* b) const {
      return a->compareTo(b) < 0;
    }
  };
  std::multiset<RWCollectable*, Order> items_;
};

// Walks a tree in order. Each call answers the next item, null at the end.
// The walk goes over the items the tree held at the first call (or the first
// after reset()), so changing the tree meanwhile never breaks it; the caller
// may free each item once it has been answered.
class PLATFORM_CORE_API RWBinaryTreeIterator {
 public:
  explicit RWBinaryTreeIterator(const RWBinaryTree& tree) : tree_(tree) {}
  RWCollectable* operator()();
  void reset();

 private:
  const RWBinaryTree& tree_;
  std::vector<RWCollectable*> items_;
  std::size_t next_ = 0;
  bool started_ = false;
};
