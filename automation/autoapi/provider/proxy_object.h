#pragma once
// The object model every provider class shares: the process-wide provider
// object count that starts the provider root with the first object and stops
// it with the last, the counted object template and CreateInstance.
#include <new>
#include <utility>

#include "autoapi_export.h"
#include "automation/autoapi/provider/proxy.h"

namespace UlmecProxy {

// The live provider objects plus the references held on the root.
AUTOAPI_API long& ProxyObjectCount();

class AUTOAPI_API CProxyRoot {
 public:
  // Raises the count; the step from 0 starts the root. A start that throws
  // sets the count back to 0 and lets the exception go on.
  static long Lock();
  // Lowers the count; the step to 0 stops the root. A stop that throws sets
  // the count back to 1 and lets the exception go on.
  static long Unlock();
};

// A provider object of class T: its own reference count, and one count on
// the provider while it lives.
template <class T>
class CProxyObject final : public T {
 public:
  CProxyObject() { CProxyRoot::Lock(); }
  ~CProxyObject() override {
    m_nRef = 1;
    CProxyRoot::Unlock();
  }
  long AddRef() override { return ++m_nRef; }
  long Release() override {
    const long left = --m_nRef;
    if (left == 0) delete this;
    return left;
  }

  // Builds an object and runs its Construct with arg; the object comes out
  // with a count of 0. E_OUTOFMEMORY (and a null object) when it cannot be
  // allocated or Construct fails.
  template <class Arg>
  static HRESULT CreateInstance(CProxyObject** out, Arg&& arg) {
    *out = nullptr;
    CProxyObject* object = new (std::nothrow) CProxyObject();
    if (!object) return E_OUTOFMEMORY;
    ++object->m_nRef;
    const long result = object->Construct(std::forward<Arg>(arg));
    --object->m_nRef;
    if (result != 0) {
      delete object;
      return E_OUTOFMEMORY;
    }
    *out = object;
    return S_OK;
  }

 private:
  long m_nRef = 0;
};

// ProxyError of string 1009 with ULMEC_E_OUTOFMEMORY, thrown.
[[noreturn]] AUTOAPI_API void ThrowOutOfMemory();

// Makes a T through CreateInstance, throwing the out-of-memory error when
// that fails; the caller's counted pointer gives it its first reference.
template <class T, class Arg>
CProxyObject<T>* MakeProxy(Arg&& arg) {
  CProxyObject<T>* object = nullptr;
  if (FAILED(CProxyObject<T>::CreateInstance(&object, std::forward<Arg>(arg))) || !object)
    ThrowOutOfMemory();
  return object;
}

}  // namespace UlmecProxy
