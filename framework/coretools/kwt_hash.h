#pragma once
// The framework's hashed containers: dictionaries, sets and tables, each a
// vector of buckets (made on first use) of entries in insertion order.
//
// A container is made with a hash function and a bucket count (at least
// one); an entry's bucket is its hash modulo the bucket count. So that finds
// and inserts stay constant per operation however many entries come, the
// bucket count doubles whenever the entries outnumber twice the buckets;
// resize(n) sets it outright. Walks go bucket by bucket and within a bucket
// in insertion order; callers rely on no order. Changing a container during
// a walk is not supported.
#include <cstddef>
#include <utility>
#include <vector>

#include "framework/coretools/kwt_string.h"
#include "platform/core/rwadapters.h"

namespace pm::coretools {

// Buckets of entries that keep their hash values, so growing never calls
// the hash function again.
template <class Entry>
class HashBuckets {
 public:
  struct Slot {
    unsigned hash;
    Entry entry;
  };
  using Bucket = std::vector<Slot>;

  explicit HashBuckets(std::size_t buckets) : count_(buckets < 1 ? 1 : buckets) {}

  std::size_t buckets() const { return count_; }
  std::size_t entries() const { return entries_; }
  const std::vector<Bucket>& table() const { return table_; }
  std::vector<Bucket>& table() { return table_; }

  template <class Match>
  Entry* Find(unsigned hash, Match match) {
    if (table_.empty()) return nullptr;
    for (Slot& slot : table_[hash % table_.size()])
      if (slot.hash == hash && match(slot.entry)) return &slot.entry;
    return nullptr;
  }
  template <class Match>
  const Entry* Find(unsigned hash, Match match) const {
    return const_cast<HashBuckets*>(this)->Find(hash, match);
  }
  Entry& Add(unsigned hash, Entry entry) {
    if (table_.empty()) table_.resize(count_);
    if (entries_ >= 2 * count_) Rebuild(2 * count_);
    Bucket& bucket = table_[hash % table_.size()];
    bucket.push_back(Slot{hash, std::move(entry)});
    ++entries_;
    return bucket.back().entry;
  }
  // Removes the first matching entry of the hash's bucket (all of them
  // with all); answers how many went.
  template <class Match>
  std::size_t Erase(unsigned hash, Match match, bool all) {
    if (table_.empty()) return 0;
    Bucket& bucket = table_[hash % table_.size()];
    std::size_t removed = 0;
    for (auto it = bucket.begin(); it != bucket.end();) {
      if (it->hash == hash && match(it->entry)) {
        it = bucket.erase(it);
        ++removed;
        if (!all) break;
      } else {
        ++it;
      }
    }
    entries_ -= removed;
    return removed;
  }
  // Removes every entry the predicate accepts, wherever it is.
  template <class Pred>
  std::size_t EraseIf(Pred pred) {
    std::size_t removed = 0;
    for (Bucket& bucket : table_) {
      for (auto it = bucket.begin(); it != bucket.end();) {
        if (pred(it->entry)) {
          it = bucket.erase(it);
          ++removed;
        } else {
          ++it;
        }
      }
    }
    entries_ -= removed;
    return removed;
  }
  void Clear() {
    table_.clear();
    entries_ = 0;
  }
  // Nothing when n is the bucket count, else every entry moves to a table
  // of n buckets.
  void Resize(std::size_t n) {
    if (n < 1) n = 1;
    if (n == count_) return;
    Rebuild(n);
  }

 private:
  void Rebuild(std::size_t n) {
    count_ = n;
    if (table_.empty()) return;
    std::vector<Bucket> old(n);
    old.swap(table_);
    for (Bucket& bucket : old)
      for (Slot& slot : bucket) table_[slot.hash % n].push_back(std::move(slot));
  }

  std::size_t count_;
  std::size_t entries_ = 0;
  std::vector<Bucket> table_;
};

// A walk over buckets: before the first entry after reset, then entry by
// entry, false past the last.
template <class Entry>
class BucketWalk {
 public:
  explicit BucketWalk(HashBuckets<Entry>* buckets) : buckets_(buckets) {}
  void Rewind() {
    started_ = false;
    bucket_ = 0;
    slot_ = 0;
  }
  bool Step() {
    if (buckets_ == nullptr) return false;
    auto& table = buckets_->table();
    if (!started_) {
      started_ = true;
      bucket_ = 0;
      slot_ = 0;
    } else if (bucket_ < table.size()) {
      ++slot_;
    }
    while (bucket_ < table.size() && slot_ >= table[bucket_].size()) {
      ++bucket_;
      slot_ = 0;
    }
    return bucket_ < table.size();
  }
  // The current entry; null when none is current.
  Entry* Current() const {
    if (buckets_ == nullptr || !started_) return nullptr;
    auto& table = buckets_->table();
    if (bucket_ >= table.size() || slot_ >= table[bucket_].size()) return nullptr;
    return &table[bucket_][slot_].entry;
  }

 private:
  HashBuckets<Entry>* buckets_;
  bool started_ = false;
  std::size_t bucket_ = 0;
  std::size_t slot_ = 0;
};

// The current entry of a walk, or RWBoundsErr when none is current.
template <class Entry>
Entry& CurrentOf(const BucketWalk<Entry>& walk) {
  Entry* entry = walk.Current();
  if (entry == nullptr) pm::platform::ThrowBoundsError(0, 0);
  return *entry;
}

// The walk of a dictionary over its pairs.
template <class D, class KeyResult, class ValueResult>
class PairIter {
 public:
  explicit PairIter(D& dict) : dict_(&dict), walk_(&dict.storage()) {}
  virtual ~PairIter() = default;
  virtual D* container() const { return dict_; }
  virtual std::size_t entries() const { return dict_->entries(); }
  virtual KeyResult key() const { return CurrentOf(walk_).first; }
  virtual ValueResult value() const { return CurrentOf(walk_).second; }
  virtual void reset() { walk_.Rewind(); }
  virtual KWTBoolean operator++() { return ToKWTBoolean(walk_.Step()); }

 private:
  D* dict_;
  BucketWalk<typename D::Pair> walk_;
};

}  // namespace pm::coretools

// Key to value, both copied.
template <class K, class V>
class KWTHDict {
 public:
  using HashFunction = unsigned (*)(const K&);
  using Pair = std::pair<K, V>;

  explicit KWTHDict(HashFunction hash, std::size_t buckets = 64) : hash_(hash), table_(buckets) {}
  KWTHDict(const KWTHDict&) = default;
  KWTHDict& operator=(const KWTHDict&) = default;

  virtual ~KWTHDict() = default;
  virtual void clear() { table_.Clear(); }
  virtual KWTBoolean contains(const K& key) const { return ToKWTBoolean(Lookup(key) != nullptr); }
  virtual KWTBoolean remove(const K& key) {
    return ToKWTBoolean(table_.Erase(hash_(key), Is(key), false) != 0);
  }
  // The value copied into value when the key is there.
  virtual KWTBoolean find(const K& key, V& value) const {
    const Pair* pair = Lookup(key);
    if (pair == nullptr) return KWTFalse;
    value = pair->second;
    return KWTTrue;
  }
  virtual std::size_t entries() const { return table_.entries(); }
  // Stores the value under the key, replacing the value of a present key.
  virtual V& insertKeyAndValue(const K& key, const V& value) {
    unsigned h = hash_(key);
    if (Pair* pair = table_.Find(h, Is(key))) {
      pair->second = value;
      return pair->second;
    }
    return table_.Add(h, Pair(key, value)).second;
  }
  virtual void resize(std::size_t buckets) { table_.Resize(buckets); }

  // Removes every pair holding the value; true when any went.
  KWTBoolean removeValue(const V& value) {
    return ToKWTBoolean(table_.EraseIf([&](const Pair& p) { return p.second == value; }) != 0);
  }
  std::size_t buckets() const { return table_.buckets(); }
  pm::coretools::HashBuckets<Pair>& storage() { return table_; }

 private:
  static auto Is(const K& key) {
    return [&key](const Pair& p) { return p.first == key; };
  }
  const Pair* Lookup(const K& key) const { return table_.Find(hash_(key), Is(key)); }

  HashFunction hash_;
  pm::coretools::HashBuckets<Pair> table_;
};

template <class K, class V>
class KWTHDictIter : public pm::coretools::PairIter<KWTHDict<K, V>, const K&, V&> {
 public:
  explicit KWTHDictIter(KWTHDict<K, V>& dict)
      : pm::coretools::PairIter<KWTHDict<K, V>, const K&, V&>(dict) {}
};

// Key pointer to value pointer. Keys compare by the objects they point to;
// the objects are deleted only by clearAndDestroy.
template <class K, class V>
class KWTPtrHDict {
 public:
  using HashFunction = unsigned (*)(const K&);
  using Pair = std::pair<K*, V*>;
  using Function = void (*)(K* key, V*& value, void* clientData);

  explicit KWTPtrHDict(HashFunction hash, std::size_t buckets = 64)
      : hash_(hash), table_(buckets) {}
  KWTPtrHDict(const KWTPtrHDict&) = default;
  KWTPtrHDict& operator=(const KWTPtrHDict&) = default;

  virtual ~KWTPtrHDict() = default;
  virtual void applyToKeyAndValue(Function function, void* clientData) {
    for (auto& bucket : table_.table())
      for (auto& slot : bucket) function(slot.entry.first, slot.entry.second, clientData);
  }
  virtual void clear() { table_.Clear(); }
  virtual void clearAndDestroy() {
    std::vector<Pair> pairs;
    for (auto& bucket : table_.table())
      for (auto& slot : bucket) pairs.push_back(slot.entry);
    table_.Clear();
    for (Pair& p : pairs) {
      if (static_cast<void*>(p.second) != static_cast<void*>(p.first)) delete p.second;
      delete p.first;
    }
  }
  virtual KWTBoolean contains(const K* key) const { return ToKWTBoolean(Lookup(key) != nullptr); }
  // Unlinks the pair; deletes neither object.
  virtual KWTBoolean remove(const K* key) {
    if (key == nullptr) return KWTFalse;
    return ToKWTBoolean(table_.Erase(hash_(*key), Is(key), false) != 0);
  }
  virtual K* find(const K* key) const {
    const Pair* p = Lookup(key);
    return p != nullptr ? p->first : nullptr;
  }
  virtual V* findValue(const K* key) const {
    const Pair* p = Lookup(key);
    return p != nullptr ? p->second : nullptr;
  }
  virtual std::size_t entries() const { return table_.entries(); }
  // A present key keeps its stored key pointer and takes the new value.
  virtual void insertKeyAndValue(K* key, V* value) {
    if (key == nullptr) return;
    unsigned h = hash_(*key);
    if (Pair* p = table_.Find(h, Is(key)))
      p->second = value;
    else
      table_.Add(h, Pair(key, value));
  }
  virtual void resize(std::size_t buckets) { table_.Resize(buckets); }

  pm::coretools::HashBuckets<Pair>& storage() { return table_; }

 private:
  static auto Is(const K* key) {
    return [key](const Pair& p) { return *p.first == *key; };
  }
  const Pair* Lookup(const K* key) const {
    return key != nullptr ? table_.Find(hash_(*key), Is(key)) : nullptr;
  }

  HashFunction hash_;
  pm::coretools::HashBuckets<Pair> table_;
};

template <class K, class V>
class KWTPtrHDictIter : public pm::coretools::PairIter<KWTPtrHDict<K, V>, K*, V*> {
 public:
  explicit KWTPtrHDictIter(KWTPtrHDict<K, V>& dict)
      : pm::coretools::PairIter<KWTPtrHDict<K, V>, K*, V*>(dict) {}
};

namespace pm::coretools {

// What a hash set and a hash table share; Unique refuses equal values.
template <class T, bool Unique>
class HashValues {
 public:
  using HashFunction = unsigned (*)(const T&);

  HashValues(HashFunction hash, std::size_t buckets) : hash_(hash), table_(buckets) {}

  HashBuckets<T>& storage() { return table_; }

 protected:
  bool Add(const T& value) {
    unsigned h = hash_(value);
    if (Unique && table_.Find(h, Is(value)) != nullptr) return false;
    table_.Add(h, value);
    return true;
  }
  bool EraseOne(const T& value) { return table_.Erase(hash_(value), Is(value), false) != 0; }
  std::size_t EraseAll(const T& value) { return table_.Erase(hash_(value), Is(value), true); }
  const T* Lookup(const T& value) const { return table_.Find(hash_(value), Is(value)); }
  bool Copy(const T& value, T& out) const {
    const T* found = Lookup(value);
    if (found == nullptr) return false;
    out = *found;
    return true;
  }
  static auto Is(const T& value) {
    return [&value](const T& v) { return v == value; };
  }

  HashFunction hash_;
  HashBuckets<T> table_;
};

// The walk of a set or a table; key and value are both the element.
template <class C, class T>
class HashValuesIter {
 public:
  explicit HashValuesIter(C& container) : c_(&container), walk_(&container.storage()) {}
  virtual ~HashValuesIter() = default;
  virtual C* container() const { return c_; }
  virtual std::size_t entries() const { return c_->entries(); }
  virtual const T& key() const { return CurrentOf(walk_); }
  virtual const T& value() const { return CurrentOf(walk_); }
  virtual void reset() { walk_.Rewind(); }
  virtual KWTBoolean operator++() { return ToKWTBoolean(walk_.Step()); }

 private:
  C* c_;
  BucketWalk<T> walk_;
};

}  // namespace pm::coretools

// A set of values: an equal value is never added twice.
template <class T>
class KWTHSetT : public pm::coretools::HashValues<T, true> {
 public:
  using typename pm::coretools::HashValues<T, true>::HashFunction;
  explicit KWTHSetT(HashFunction hash, std::size_t buckets = 64)
      : pm::coretools::HashValues<T, true>(hash, buckets) {}

  virtual ~KWTHSetT() = default;
  // False, adding nothing, when an equal value is present.
  virtual KWTBoolean insert(const T& value) { return ToKWTBoolean(this->Add(value)); }
  virtual KWTBoolean remove(const T& value) { return ToKWTBoolean(this->EraseOne(value)); }
  virtual std::size_t removeAll(const T& value) { return this->EraseAll(value); }
  virtual void clear() { this->table_.Clear(); }
  virtual KWTBoolean contains(const T& value) const {
    return ToKWTBoolean(this->Lookup(value) != nullptr);
  }
  virtual KWTBoolean Remove(const T& value) { return remove(value); }
  virtual KWTBoolean find(const T& value, T& out) const {
    return ToKWTBoolean(this->Copy(value, out));
  }
  virtual std::size_t entries() const { return this->table_.entries(); }
  virtual KWTBoolean Insert(const T& value) { return insert(value); }
  virtual void resize(std::size_t buckets) { this->table_.Resize(buckets); }
};

// A table of values: equal values are kept side by side.
template <class T>
class KWTHTableT : public pm::coretools::HashValues<T, false> {
 public:
  using typename pm::coretools::HashValues<T, false>::HashFunction;
  explicit KWTHTableT(HashFunction hash, std::size_t buckets = 64)
      : pm::coretools::HashValues<T, false>(hash, buckets) {}

  virtual ~KWTHTableT() = default;
  virtual KWTHTableT& insert(const T& value) {
    this->Add(value);
    return *this;
  }
  virtual KWTBoolean remove(const T& value) { return ToKWTBoolean(this->EraseOne(value)); }
  virtual std::size_t removeAll(const T& value) { return this->EraseAll(value); }
  virtual void clear() { this->table_.Clear(); }
  virtual KWTBoolean contains(const T& value) const {
    return ToKWTBoolean(this->Lookup(value) != nullptr);
  }
  virtual KWTBoolean Remove(const T& value) { return remove(value); }
  virtual KWTBoolean find(const T& value, T& out) const {
    return ToKWTBoolean(this->Copy(value, out));
  }
  virtual std::size_t entries() const { return this->table_.entries(); }
  virtual KWTHTableT& Insert(const T& value) { return insert(value); }
  void resize(std::size_t buckets) { this->table_.Resize(buckets); }
};

template <class T>
class KWTHSetIterT : public pm::coretools::HashValuesIter<KWTHSetT<T>, T> {
 public:
  explicit KWTHSetIterT(KWTHSetT<T>& set) : pm::coretools::HashValuesIter<KWTHSetT<T>, T>(set) {}
};

template <class T>
class KWTHTableIterT : public pm::coretools::HashValuesIter<KWTHTableT<T>, T> {
 public:
  explicit KWTHTableIterT(KWTHTableT<T>& table)
      : pm::coretools::HashValuesIter<KWTHTableT<T>, T>(table) {}
};
