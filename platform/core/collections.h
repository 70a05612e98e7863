#pragma once
// Qt-free stand-ins of the class library's string and collection classes as
// the ported code uses them. CString is the byte string of Windows-1252
// text the project keeps everywhere; CArray a vector; CMapStringToString a
// map whose keys are found without regard to case.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/core/strcompare.h"

using CString = std::string;

// The element type is what the class library's first parameter names; the
// argument type (its second) only said how elements are passed.
template <typename T, typename ArgT = const T&>
class CArray : public std::vector<T> {
 public:
  using std::vector<T>::vector;
  int GetSize() const { return static_cast<int>(this->size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return this->empty(); }
  int Add(ArgT value) {
    this->push_back(value);
    return GetSize() - 1;
  }
  T& GetAt(int i) { return this->at(static_cast<std::size_t>(i)); }
  const T& GetAt(int i) const { return this->at(static_cast<std::size_t>(i)); }
  void RemoveAll() { this->clear(); }
};

// The class library's root class (objects deleted through its virtual
// destructor) and its array of untyped pointers.
class CObject {
 public:
  virtual ~CObject() = default;
};
class CPtrArray : public CObject, public CArray<void*> {};

namespace pm::platform {
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return _mbsicmp(a.c_str(), b.c_str()) < 0;
  }
};
}  // namespace pm::platform

class CMapStringToString {
 public:
  void SetAt(const CString& key, const CString& value) { map_[key] = value; }
  // Finds the key without regard to case; false (value untouched) when absent.
  bool Lookup(const CString& key, CString& value) const {
    auto it = map_.find(key);
    if (it == map_.end()) return false;
    value = it->second;
    return true;
  }
  bool RemoveKey(const CString& key) { return map_.erase(key) != 0; }
  void RemoveAll() { map_.clear(); }
  int GetCount() const { return static_cast<int>(map_.size()); }
  bool IsEmpty() const { return map_.empty(); }
  // Entries in key order (case-insensitive).
  auto begin() const { return map_.begin(); }
  auto end() const { return map_.end(); }

 private:
  std::map<CString, CString, pm::platform::NoCaseLess> map_;
};
