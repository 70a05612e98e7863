#pragma once
// The framework's linked lists of values and their iterators.
//
// Lists copy their values (a pointer element is copied as a pointer; the
// object pointed to is never deleted). Equality is the element type's own.
// Positions outside the list throw RWBoundsErr and change nothing; first,
// last, removeFirst and removeLast of an empty list throw it too. Appending
// never walks the list.
//
// A list iterator stands before the first element after reset, on an
// element after a successful step, and past the end after the last one.
#include <cstddef>
#include <iterator>
#include <list>
#include <memory>

#include "framework/coretools/kwt_reference.h"
#include "framework/coretools/kwt_string.h"
#include "platform/core/rwadapters.h"

namespace pm::coretools {

// The storage and operations both lists share. The allocator gives the
// nodes' memory (a list of many short lives may take them from a pool).
template <class T, class Alloc = std::allocator<T>>
class ValueList {
 public:
  using Items = std::list<T, Alloc>;
  Items& items() { return items_; }
  const Items& items() const { return items_; }

 protected:
  void Insert(std::size_t index, const T& value) {
    if (index > items_.size()) pm::platform::ThrowBoundsError(index, items_.size());
    items_.insert(std::next(items_.begin(), static_cast<std::ptrdiff_t>(index)), value);
  }
  KWTBoolean RemoveValue(const T& value) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (*it == value) {
        items_.erase(it);
        return KWTTrue;
      }
    }
    return KWTFalse;
  }
  KWTBoolean Holds(const T& value) const {
    for (const T& item : items_)
      if (item == value) return KWTTrue;
    return KWTFalse;
  }
  void CheckNotEmpty() const {
    if (items_.empty()) pm::platform::ThrowBoundsError(0, 0);
  }
  T& At(std::size_t index) {
    if (index >= items_.size()) pm::platform::ThrowBoundsError(index, items_.size());
    return *std::next(items_.begin(), static_cast<std::ptrdiff_t>(index));
  }
  T TakeFirst() {
    CheckNotEmpty();
    T value = items_.front();
    items_.pop_front();
    return value;
  }
  T TakeLast() {
    CheckNotEmpty();
    T value = items_.back();
    items_.pop_back();
    return value;
  }

  Items items_;
};

// The walk both list iterators share.
template <class List, class T>
class ListWalk {
 public:
  List* container() const { return list_; }
  std::size_t entries() const { return list_ != nullptr ? list_->entries() : 0; }
  // The current element; throws RWBoundsErr when none is current.
  T& key() const {
    if (!HasCurrent()) pm::platform::ThrowBoundsError(0, entries());
    return *cur_;
  }

 protected:
  explicit ListWalk(List* list) { Bind(list); }
  void Bind(List* list) {
    list_ = list;
    Rewind();
  }
  void Rewind() {
    before_ = true;
    if (list_ != nullptr) cur_ = list_->items().end();
  }
  bool HasCurrent() const { return list_ != nullptr && !before_ && cur_ != list_->items().end(); }
  bool Step() {
    if (list_ == nullptr) return false;
    if (before_) {
      before_ = false;
      cur_ = list_->items().begin();
    } else if (cur_ != list_->items().end()) {
      ++cur_;
    }
    return cur_ != list_->items().end();
  }
  bool StepBack() {
    if (list_ == nullptr || before_) return false;
    if (cur_ == list_->items().begin()) {
      before_ = true;
      cur_ = list_->items().end();
      return false;
    }
    --cur_;
    return true;
  }
  void InsertAfter(const T& value) {
    if (list_ == nullptr) return;
    auto& items = list_->items();
    if (before_)
      items.push_front(value);
    else if (cur_ == items.end())
      items.push_back(value);
    else
      items.insert(std::next(cur_), value);
  }
  void InsertBefore(const T& value) {
    if (list_ == nullptr) return;
    auto& items = list_->items();
    if (before_)
      items.push_front(value);
    else
      items.insert(cur_, value);  // past the end: appends
  }
  // Removes the current element; the iterator then stands on the one
  // before it (before the first when it was the first).
  bool RemoveCurrent() {
    if (!HasCurrent()) return false;
    auto& items = list_->items();
    if (cur_ == items.begin()) {
      items.erase(cur_);
      Rewind();
    } else {
      auto prev = std::prev(cur_);
      items.erase(cur_);
      cur_ = prev;
    }
    return true;
  }

  List* list_ = nullptr;
  typename List::Items::iterator cur_{};
  bool before_ = true;
};

}  // namespace pm::coretools

template <class T, class Alloc = std::allocator<T>>
class KWTSList : public pm::coretools::ValueList<T, Alloc> {
 public:
  KWTSList() = default;
  KWTSList(const KWTSList&) = default;
  KWTSList& operator=(const KWTSList&) = default;

  virtual ~KWTSList() = default;
  virtual void append(const T& value) { this->items_.push_back(value); }
  virtual void clear() { this->items_.clear(); }
  virtual KWTBoolean contains(const T& value) const { return this->Holds(value); }
  // Removes the first equal element.
  virtual KWTBoolean remove(const T& value) { return this->RemoveValue(value); }
  virtual std::size_t entries() const { return this->items_.size(); }
  virtual void insert(const T& value) { append(value); }
  // The new element takes position index (0 first, entries() last).
  virtual void insertAt(std::size_t index, const T& value) { this->Insert(index, value); }
  virtual KWTBoolean isEmpty() const { return ToKWTBoolean(this->items_.empty()); }
  virtual T removeFirst() { return this->TakeFirst(); }
  virtual T removeLast() { return this->TakeLast(); }
  virtual T& at(std::size_t index) { return this->At(index); }

  void prepend(const T& value) { this->items_.push_front(value); }
  T& first() {
    this->CheckNotEmpty();
    return this->items_.front();
  }
  T& last() {
    this->CheckNotEmpty();
    return this->items_.back();
  }
  const T& at(std::size_t index) const { return const_cast<KWTSList*>(this)->At(index); }
};

template <class T>
class KWTDList : public pm::coretools::ValueList<T> {
 public:
  KWTDList() = default;
  KWTDList(const KWTDList&) = default;
  KWTDList& operator=(const KWTDList&) = default;

  virtual ~KWTDList() = default;
  virtual void append(const T& value) { this->items_.push_back(value); }
  virtual void clear() { this->items_.clear(); }
  virtual KWTBoolean contains(const T& value) const { return this->Holds(value); }
  virtual KWTBoolean remove(const T& value) { return this->RemoveValue(value); }
  virtual T first() const {
    this->CheckNotEmpty();
    return this->items_.front();
  }
  virtual std::size_t entries() const { return this->items_.size(); }
  virtual void insert(const T& value) { append(value); }
  virtual void insertAt(std::size_t index, const T& value) { this->Insert(index, value); }
  virtual KWTBoolean isEmpty() const { return ToKWTBoolean(this->items_.empty()); }
  virtual T last() const {
    this->CheckNotEmpty();
    return this->items_.back();
  }
  virtual T removeFirst() { return this->TakeFirst(); }
  virtual T removeLast() { return this->TakeLast(); }
  virtual T& at(std::size_t index) { return this->At(index); }

  void prepend(const T& value) { this->items_.push_front(value); }
};

template <class T>
class KWTSListIter : public pm::coretools::ListWalk<KWTSList<T>, T> {
  using Walk = pm::coretools::ListWalk<KWTSList<T>, T>;

 public:
  explicit KWTSListIter(KWTSList<T>* list = nullptr) : Walk(list) {}
  explicit KWTSListIter(KWTSList<T>& list) : Walk(&list) {}

  virtual ~KWTSListIter() = default;
  virtual KWTSList<T>* container() const { return Walk::container(); }
  virtual std::size_t entries() const { return Walk::entries(); }
  virtual long position() const { return m_nPosition; }
  // Steps without touching the position counter.
  virtual KWTBoolean next() { return ToKWTBoolean(this->Step()); }
  virtual T& key() const { return Walk::key(); }
  // Resets, then steps index + 1 times.
  virtual void goTo(long index) {
    reset();
    for (long i = 0; i <= index; ++i) ++*this;
  }
  virtual void insertAfterPoint(const T& value) { this->InsertAfter(value); }
  virtual KWTBoolean remove() {
    if (!this->RemoveCurrent()) return KWTFalse;
    --m_nPosition;
    return KWTTrue;
  }
  virtual void reset(KWTSList<T>& list) {
    this->Bind(&list);
    m_nPosition = -1;
  }
  virtual void reset() {
    this->Rewind();
    m_nPosition = -1;
  }
  virtual KWTBoolean operator++() {
    ++m_nPosition;
    return ToKWTBoolean(this->Step());
  }
  virtual KWTBoolean operator+=(long n) {
    m_nPosition += n;
    bool current = this->HasCurrent();
    for (long i = 0; i < n; ++i) current = this->Step();
    return ToKWTBoolean(current);
  }

 private:
  long m_nPosition = -1;
};

// A list iterator shared by counted holders; the last release deletes it.
template <class T>
class KWTSListRCIterT : public KWTSListIter<T>, public KWTReference {
 public:
  explicit KWTSListRCIterT(KWTSList<T>& list) : KWTSListIter<T>(list) {}
  ~KWTSListRCIterT() override = default;
};

template <class T>
class KWTDListIter : public pm::coretools::ListWalk<KWTDList<T>, T> {
  using Walk = pm::coretools::ListWalk<KWTDList<T>, T>;

 public:
  explicit KWTDListIter(KWTDList<T>& list) : Walk(&list) {}

  virtual ~KWTDListIter() = default;
  virtual KWTDList<T>* container() const { return Walk::container(); }
  virtual T& key() const { return Walk::key(); }
  virtual KWTBoolean remove() { return ToKWTBoolean(this->RemoveCurrent()); }
  virtual void insertAfterPoint(const T& value) { this->InsertAfter(value); }
  // Inserts before the current element; the iterator stays on it.
  virtual void insertBeforePoint(const T& value) { this->InsertBefore(value); }
  virtual void reset(KWTDList<T>& list) { this->Bind(&list); }
  virtual void reset() { this->Rewind(); }
  virtual KWTBoolean operator++() { return ToKWTBoolean(this->Step()); }
  virtual KWTBoolean operator+=(long n) {
    bool current = this->HasCurrent();
    for (long i = 0; i < n; ++i) current = this->Step();
    return ToKWTBoolean(current);
  }
  virtual KWTBoolean operator--() { return ToKWTBoolean(this->StepBack()); }
  virtual KWTBoolean operator-=(long n) {
    bool current = this->HasCurrent();
    for (long i = 0; i < n; ++i) current = this->StepBack();
    return ToKWTBoolean(current);
  }
};
