#pragma once
// Pointers that delete what they point to when they own it. Each is the sole
// owner, so it is moved, never copied.
#include <utility>

#include "framework/coretools/kwt_string.h"

namespace pm::coretools {

template <class T, class Free>
class OwningPointer {
 public:
  explicit OwningPointer(T* pointer = nullptr, KWTBoolean owns = KWTTrue)
      : pointer_(pointer), owns_(owns) {}
  OwningPointer(OwningPointer&& other) noexcept
      : pointer_(std::exchange(other.pointer_, nullptr)), owns_(other.owns_) {}
  OwningPointer& operator=(OwningPointer&& other) noexcept {
    if (this != &other) {
      Free()(pointer_, owns_);
      pointer_ = std::exchange(other.pointer_, nullptr);
      owns_ = other.owns_;
    }
    return *this;
  }
  OwningPointer(const OwningPointer&) = delete;
  OwningPointer& operator=(const OwningPointer&) = delete;
  virtual ~OwningPointer() {
    Free()(pointer_, owns_);
    pointer_ = nullptr;
  }

  T* get() const { return pointer_; }
  KWTBoolean owns() const { return owns_; }
  // Hands the object out; this pointer then holds nothing.
  T* release() { return std::exchange(pointer_, nullptr); }
  // Frees what it holds (when owned), then holds pointer.
  void reset(T* pointer = nullptr, KWTBoolean owns = KWTTrue) {
    Free()(pointer_, owns_);
    pointer_ = pointer;
    owns_ = owns;
  }

 private:
  T* pointer_;
  KWTBoolean owns_;
};

struct FreeObject {
  template <class T>
  void operator()(T* p, KWTBoolean owns) const {
    if (owns) delete p;
  }
};

struct FreeArray {
  template <class T>
  void operator()(T* p, KWTBoolean owns) const {
    if (owns) delete[] p;
  }
};

}  // namespace pm::coretools

template <class T>
class KWTSmartPtrT : public pm::coretools::OwningPointer<T, pm::coretools::FreeObject> {
 public:
  using pm::coretools::OwningPointer<T, pm::coretools::FreeObject>::OwningPointer;
  T& operator*() const { return *this->get(); }
};

template <class T>
class KWTSmartClassPtrT : public pm::coretools::OwningPointer<T, pm::coretools::FreeObject> {
 public:
  using pm::coretools::OwningPointer<T, pm::coretools::FreeObject>::OwningPointer;
  T& operator*() const { return *this->get(); }
  T* operator->() const { return this->get(); }
};

template <class T>
class KWTSmartVectorPtrT : public pm::coretools::OwningPointer<T, pm::coretools::FreeArray> {
 public:
  using pm::coretools::OwningPointer<T, pm::coretools::FreeArray>::OwningPointer;
  T& operator[](std::size_t i) const { return this->get()[i]; }
};
