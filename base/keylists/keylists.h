#pragma once
// Container and iterator bases: the object list iterator and factory context
// that the role dictionary builds on, the list exception, and a sorted list
// of keys that carry a long id.
#include <memory>
#include <vector>

#include "keylists_export.h"
#include "platform/core/rwadapters.h"

// What lists and iterators throw when there is no current item or a call
// comes in the wrong state.
class KEYLISTS_API XVListException {
 public:
  XVListException() = default;
};

// Base of the creation contexts that factories receive.
class KEYLISTS_API XVFactoryContext {
 public:
  virtual ~XVFactoryContext();
};

// Base of every object list iterator: Reset (or a fresh iterator), then
// while ++ answers 1, use GetId.
class KEYLISTS_API XVAbstractObjectListIter {
 public:
  enum State { kReset = 1, kValid = 2, kEnd = 3, kDestroyed = 5 };

  XVAbstractObjectListIter();
  XVAbstractObjectListIter(const XVAbstractObjectListIter& other);
  XVAbstractObjectListIter& operator=(const XVAbstractObjectListIter& other);
  virtual ~XVAbstractObjectListIter();

  int operator++();
  int IsValid() const { return state_ == kValid; }
  // The id of the current item; throws XVListException when there is none.
  long GetId() const;
  void Reset();

 protected:
  // Moves to the first acceptable item (first non-zero) or the next one.
  virtual int StepItem(int first) = 0;
  virtual long CurrentItemId() = 0;
  virtual void RestartItems() = 0;

 private:
  int state_ = kReset;
  long current_id_ = 0;
};

// A key of an XVKeyList. A concrete key defines IsLess and PrecedesInSort as
// the same strict order and IsEqual as neither ordering before the other.
class KEYLISTS_API XVBaseKey {
 public:
  XVBaseKey() = default;
  XVBaseKey(const XVBaseKey& other) = default;
  XVBaseKey& operator=(const XVBaseKey& other) = default;

  virtual int IsEqual(const XVBaseKey& other) const = 0;
  virtual int IsLess(const XVBaseKey& other) const = 0;
  virtual int PrecedesInSort(const XVBaseKey& other) const = 0;
  virtual ~XVBaseKey();

  long GetId() const { return id_; }
  void SetId(long id) { id_ = id; }
  int IsId(long id) const { return id_ == id; }

 private:
  long id_ = -1;
};

// A list of owned keys: collected unsorted (state 1), then sorted once
// (state 2), after which keys are added in order. Keys added in state 2 wait
// in a side list and are merged in, in one pass, before the list is next
// read, so that n ordered adds cost n log n rather than n moves each; every
// read goes through the members below, which merge first.
class KEYLISTS_API XVKeyList : protected RWTPtrOrderedVector<XVBaseKey> {
  using Vector = RWTPtrOrderedVector<XVBaseKey>;

 public:
  enum State { kCollecting = 1, kSorted = 2 };

  explicit XVKeyList(unsigned capacity = 10);
  XVKeyList(const XVKeyList&) = delete;
  XVKeyList& operator=(const XVKeyList&) = delete;
  virtual ~XVKeyList();

  // Takes ownership of a non-null key (1); a null key answers 0.
  int Add(XVBaseKey* key);
  // Only once, while collecting; throws XVListException otherwise.
  void Sort();
  // Binary search (reliable once sorted). found is set only when found.
  int Find(const XVBaseKey* key, XVBaseKey*& found) const;
  // Deletes the stored key equal to key (never key itself).
  int Remove(const XVBaseKey* key);
  int GetState() const { return state_; }

  std::size_t entries() const {
    Merge();
    return Vector::entries();
  }
  bool isEmpty() const { return entries() == 0; }
  XVBaseKey* const& operator[](std::size_t i) const {
    Merge();
    return Vector::operator[](i);
  }
  XVBaseKey*& operator[](std::size_t i) {
    Merge();
    return Vector::operator[](i);
  }

 protected:
  int OrderedInsert(XVBaseKey* key);
  int OrderedFind(const XVBaseKey* key, long& position) const;
  void PartitionSort(long first, long last);
  void InsertSort(long first, long last);

 private:
  void Swap(long a, long b);
  // Puts the waiting keys in place: each after the keys equal to it, equal
  // waiting keys in the order they were added.
  void Merge() const;
  int state_ = kCollecting;
  mutable std::vector<XVBaseKey*> waiting_;
};

class KEYLISTS_API XVKeyListIter {
 public:
  enum State { kReset = 1, kValid = 2, kEnd = 3, kDestroyed = 4 };

  explicit XVKeyListIter(XVKeyList& list);
  ~XVKeyListIter();
  XVKeyListIter(const XVKeyListIter&) = delete;
  XVKeyListIter& operator=(const XVKeyListIter&) = delete;

  int operator++();
  // The current key; throws XVListException when none is current.
  XVBaseKey* GetKey() const;
  long GetId() const { return GetKey()->GetId(); }
  void Reset();

 private:
  XVKeyList& list_;
  int state_ = kReset;
  long index_ = 0;
};

// Walks one key list through an owned XVKeyListIter. The list is set once:
// a list gives state 1, a null list state 2 (advancing answers 0, asking for
// the id throws, resetting does nothing).
class XVBaseIndexedObjectListIter {
 public:
  enum State { kNoListSet = 0, kIterating = 1, kNoList = 2 };

  XVBaseIndexedObjectListIter() = default;
  XVBaseIndexedObjectListIter(const XVBaseIndexedObjectListIter&) = delete;
  XVBaseIndexedObjectListIter& operator=(const XVBaseIndexedObjectListIter&) = delete;
  virtual ~XVBaseIndexedObjectListIter() = default;

  void SetList(XVKeyList* list) {
    if (state_ != kNoListSet) throw XVListException();
    if (list) {
      iter_ = std::make_unique<XVKeyListIter>(*list);
      state_ = kIterating;
    } else {
      state_ = kNoList;
    }
  }
  int operator++() { return state_ == kIterating ? ++*iter_ : 0; }
  long GetId() const {
    if (state_ != kIterating) throw XVListException();
    return iter_->GetId();
  }
  void Reset() {
    if (state_ == kIterating) iter_->Reset();
  }
  int GetState() const { return state_; }

 private:
  int state_ = kNoListSet;
  std::unique_ptr<XVKeyListIter> iter_;
};
