#pragma once
// IUnknown, class factories, the counted interface pointer and the base of
// every object this system implements. Interfaces are abstract structs in
// Windows declaration order; each names its identifier (Iid()) and the
// interface it derives from (Base), which is what QueryInterface walks.
//
// Objects are created with a reference count of 0 and destroy themselves
// when Release brings it back to 0 (COM's ownership rule; the one place
// where this layer deletes through a raw pointer). A debug counter of live
// objects (LiveObjectCount) lets tests prove that every reference was
// released.
#include <atomic>
#include <cstddef>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/com/guid_type.h"
#include "platform/com/hresult.h"
#include "platform_com_export.h"

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00000001-0000-0000-C000-000000000046}
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IUnknown {
  using Base = void;
  static const IID& Iid() { return IID_IUnknown; }
  virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct IClassFactory : IUnknown {
  using Base = IUnknown;
  static const IID& Iid() { return IID_IClassFactory; }
  virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
  virtual HRESULT LockServer(BOOL fLock) = 0;

 protected:
  ~IClassFactory() = default;
};

namespace pm::com {

// Objects of this layer's base (Object) alive in the process.
PLATFORM_COM_API long LiveObjectCount();

namespace detail {
PLATFORM_COM_API void ObjectCreated();
PLATFORM_COM_API void ObjectDestroyed();

// The subobject of p that is interface riid, walking I's base chain.
template <class I>
void* FindInterface(I* p, REFIID riid) {
  if (riid == I::Iid()) return p;
  if constexpr (!std::is_void_v<typename I::Base>) {
    return FindInterface<typename I::Base>(p, riid);
  } else {
    return nullptr;
  }
}
}  // namespace detail

// Counted interface pointer. Assignment takes the new reference before it
// drops the old one, so assigning a pointer to itself is safe.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  ComPtr(const ComPtr<U>& o) : ComPtr(static_cast<T*>(o.get())) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(T* p) {
    if (p) p->AddRef();
    T* old = std::exchange(p_, p);
    if (old) old->Release();
    return *this;
  }
  ComPtr& operator=(const ComPtr& o) { return *this = o.p_; }
  ComPtr& operator=(ComPtr&& o) noexcept {
    if (this != &o) {
      T* old = std::exchange(p_, std::exchange(o.p_, nullptr));
      if (old) old->Release();
    }
    return *this;
  }
  ComPtr& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // Out-parameter slot: drops what is held and answers the address.
  T** put() {
    Reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }

  void Reset() {
    if (T* old = std::exchange(p_, nullptr)) old->Release();
  }
  // Takes over a reference the caller owns.
  void Attach(T* p) {
    T* old = std::exchange(p_, p);
    if (old) old->Release();
  }
  // Gives the held reference to the caller.
  T* Detach() { return std::exchange(p_, nullptr); }

  // Hands out one more reference through an out parameter.
  HRESULT CopyTo(T** out) const {
    if (!out) return E_POINTER;
    *out = p_;
    if (p_) p_->AddRef();
    return S_OK;
  }

  // QueryInterface into another counted pointer.
  template <class U>
  HRESULT As(ComPtr<U>& out) const {
    if (!p_) {
      out.Reset();
      return E_POINTER;
    }
    return p_->QueryInterface(U::Iid(), out.put_void());
  }

 private:
  T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const ComPtr<T>& a, const ComPtr<U>& b) {
  return a.get() == b.get();
}

// Base of the objects of this system: reference counting and QueryInterface
// over the listed interfaces (and each one's bases; for a base that two of
// them share, such as IDispatch, the first listed wins). IUnknown answers
// the first interface's, so that the object's identity is stable.
template <class... Interfaces>
class Object : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0, "an object implements at least one interface");

 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    void* found = nullptr;
    if (riid == IID_IUnknown) {
      found = Identity();
    } else {
      ((found = found ? found
                      : detail::FindInterface<Interfaces>(static_cast<Interfaces*>(this), riid)),
       ...);
    }
    if (!found) return E_NOINTERFACE;
    *ppv = found;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  // Construction step run after the constructor by CreateInstance, with one
  // reference held; a failure destroys the object. Classes hide it.
  HRESULT FinalConstruct() { return S_OK; }

  // The object's IUnknown.
  IUnknown* Identity() {
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    return static_cast<First*>(this);
  }

 protected:
  Object() { detail::ObjectCreated(); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { detail::ObjectDestroyed(); }

 private:
  std::atomic<ULONG> refs_{0};
};

// Creates an object of class T, runs its FinalConstruct and answers the
// interface riid (the object's count is then that one reference). On any
// failure the object is destroyed and *ppv is null.
template <class T, class... Args>
HRESULT CreateInstance(REFIID riid, void** ppv, Args&&... args) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  T* object = nullptr;
  try {
    object = new T(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  object->AddRef();
  HRESULT hr = object->FinalConstruct();
  if (SUCCEEDED(hr)) hr = object->QueryInterface(riid, ppv);
  object->Release();
  return hr;
}

// Creates an object of class T held by one counted pointer; empty when
// creation or FinalConstruct fails.
template <class T, class... Args>
ComPtr<T> MakeObject(Args&&... args) {
  T* object = nullptr;
  try {
    object = new T(std::forward<Args>(args)...);
  } catch (const std::bad_alloc&) {
    return {};
  }
  ComPtr<T> held(object);
  if (FAILED(object->FinalConstruct())) return {};
  return held;
}

// A class factory making objects of class T (no aggregation).
template <class T>
class ClassFactory : public Object<IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return pm::com::CreateInstance<T>(riid, ppv);
  }
  HRESULT LockServer(BOOL lock) override {
    if (lock)
      ++Locks();
    else if (Locks() > 0)
      --Locks();
    return S_OK;
  }
  // Locks taken on the factories of T, for the server's DllCanUnloadNow.
  static std::atomic<long>& Locks() {
    static std::atomic<long> locks{0};
    return locks;
  }
};

}  // namespace pm::com
