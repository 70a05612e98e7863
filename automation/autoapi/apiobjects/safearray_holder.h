#pragma once
// Owners and locked views of the one-dimensional SAFEARRAYs through which
// the model data classes hand lists (class ids and names as texts, value
// types as numbers) to scripts. Every operation answers an HRESULT and sets
// no error information: the callers decide what to report.
#include <cstring>

#include "platform/com/variant.h"

namespace Ulmec {

// Holds (and, when it owns it, destroys) one array of element type Vt.
template <VARTYPE Vt>
class CSafeArrayHolder {
 public:
  explicit CSafeArrayHolder(SAFEARRAY* array = nullptr) {
    if (array) Copy(array);
  }
  CSafeArrayHolder(ULONG count, LONG lowerBound, bool zeroFill) {
    Create(count, lowerBound, zeroFill);
  }
  CSafeArrayHolder(const CSafeArrayHolder&) = delete;
  CSafeArrayHolder& operator=(const CSafeArrayHolder&) = delete;
  ~CSafeArrayHolder() { Destroy(); }

  HRESULT Create(ULONG count, LONG lowerBound, bool zeroFill) {
    Destroy();
    SAFEARRAY* array = SafeArrayCreateVector(Vt, lowerBound, count);
    if (!array) return E_OUTOFMEMORY;
    m_array = array;
    m_owns = TRUE;
    if (!zeroFill) return S_OK;
    void* data = nullptr;
    HRESULT hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr)) return hr;
    if (data) std::memset(data, 0, static_cast<std::size_t>(count) * SafeArrayGetElemsize(array));
    return SafeArrayUnaccessData(array);
  }

  HRESULT Destroy() {
    HRESULT hr = S_OK;
    if (m_array && m_owns) hr = SafeArrayDestroy(m_array);
    m_array = nullptr;
    m_owns = TRUE;
    return hr;
  }

  // A deep copy of array (none for null), owned.
  HRESULT Copy(SAFEARRAY* array) {
    Destroy();
    if (!array) return S_OK;
    SAFEARRAY* copy = nullptr;
    HRESULT hr = SafeArrayCopy(array, &copy);
    if (FAILED(hr)) return hr;
    m_array = copy;
    m_owns = TRUE;
    return S_OK;
  }

  void Attach(SAFEARRAY* array, BOOL owns) {
    Destroy();
    m_array = array;
    m_owns = array ? owns : TRUE;
  }

  // Hands the array to *out (destroying an array *out already holds) and
  // becomes empty without destroying it.
  HRESULT Detach(SAFEARRAY** out) {
    if (!out) return E_POINTER;
    if (*out) {
      HRESULT hr = SafeArrayDestroy(*out);
      if (FAILED(hr)) return hr;
      *out = nullptr;
    }
    *out = m_array;
    m_array = nullptr;
    m_owns = TRUE;
    return S_OK;
  }

  long GetCount() const {
    if (!m_array) return 0;
    LONG lo = 0, hi = -1;
    if (FAILED(SafeArrayGetLBound(m_array, 1, &lo)) || FAILED(SafeArrayGetUBound(m_array, 1, &hi)))
      return 0;
    return hi - lo + 1;
  }
  bool IsEmpty() const { return GetCount() <= 0; }
  SAFEARRAY* get() const { return m_array; }
  BOOL Owns() const { return m_owns; }

 private:
  SAFEARRAY* m_array = nullptr;
  BOOL m_owns = TRUE;
};

using CBstrArrayHolder = CSafeArrayHolder<VT_BSTR>;
using CLongArrayHolder = CSafeArrayHolder<VT_I4>;

// The data of a one-dimensional array of text pointers or 32-bit numbers,
// locked while the view holds it. Elements lie the array's element size
// apart (a text pointer is 8 bytes on this platform).
class CSafeArrayAccess {
 public:
  explicit CSafeArrayAccess(SAFEARRAY* array = nullptr) {
    if (array) Access(array);
  }
  CSafeArrayAccess(const CSafeArrayAccess&) = delete;
  CSafeArrayAccess& operator=(const CSafeArrayAccess&) = delete;
  ~CSafeArrayAccess() { Unaccess(); }

  HRESULT Access(SAFEARRAY* array) {
    if (!array || SafeArrayGetDim(array) != 1) return E_INVALIDARG;
    HRESULT hr = Unaccess();
    if (FAILED(hr)) return hr;
    void* data = nullptr;
    hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr)) return hr;
    LONG lo = 0, hi = -1;
    SafeArrayGetLBound(array, 1, &lo);
    SafeArrayGetUBound(array, 1, &hi);
    m_array = array;
    m_data = static_cast<BYTE*>(data);
    m_count = hi - lo + 1;
    m_size = SafeArrayGetElemsize(array);
    return S_OK;
  }

  HRESULT Unaccess() {
    if (m_array && m_data) {
      HRESULT hr = SafeArrayUnaccessData(m_array);
      if (FAILED(hr)) return hr;
    }
    m_array = nullptr;
    m_data = nullptr;
    m_count = 0;
    return S_OK;
  }

  // The element at index (below GetCount).
  void* Element(long index) const { return m_data + static_cast<std::size_t>(index) * m_size; }
  long GetCount() const { return m_count; }
  SAFEARRAY* get() const { return m_array; }

 private:
  SAFEARRAY* m_array = nullptr;
  BYTE* m_data = nullptr;
  long m_count = 0;
  UINT m_size = 0;
};

}  // namespace Ulmec
