#include "platform/com/activation.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/com/errorinfo.h"
#include "platform/core/codepage.h"

namespace pm::com {
namespace {

struct ClassEntry {
  DWORD cookie;
  CLSID clsid;
  std::string progId;
  ComPtr<IUnknown> factory;
};

struct Runtime {
  std::mutex lock;
  std::vector<ClassEntry> classes;
  DWORD nextCookie = 1;
  long initialisedThreads = 0;
};

Runtime& State() {
  static Runtime runtime;
  return runtime;
}

thread_local int t_initCount = 0;

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

LPOLESTR TaskString(std::string_view text) {
  std::u16string wide = cp1252::ToUtf16(text);
  auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((wide.size() + 1) * sizeof(OLECHAR)));
  if (!out) return nullptr;
  std::memcpy(out, wide.c_str(), (wide.size() + 1) * sizeof(OLECHAR));
  return out;
}

std::string TextOf(LPCOLESTR s) {
  if (!s) return {};
  return cp1252::FromUtf16(std::u16string_view(s));
}

}  // namespace

std::string GuidText(REFGUID g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

bool ParseGuidText(std::string_view text, GUID& guid) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
  // Positions of the hex digit pairs and hyphens inside the braces.
  static const int kGroups[] = {8, 4, 4, 4, 12};
  std::size_t i = 1;
  std::vector<int> nibbles;
  for (int g = 0; g < 5; ++g) {
    for (int k = 0; k < kGroups[g]; ++k, ++i) {
      int d = HexDigit(static_cast<char16_t>(static_cast<unsigned char>(text[i])));
      if (d < 0) return false;
      nibbles.push_back(d);
    }
    if (g < 4) {
      if (text[i] != '-') return false;
      ++i;
    }
  }
  auto take = [&](std::size_t from, std::size_t count) {
    unsigned long long v = 0;
    for (std::size_t k = 0; k < count; ++k) v = v << 4 | static_cast<unsigned>(nibbles[from + k]);
    return v;
  };
  GUID out{};
  out.Data1 = static_cast<DWORD>(take(0, 8));
  out.Data2 = static_cast<WORD>(take(8, 4));
  out.Data3 = static_cast<WORD>(take(12, 4));
  for (int b = 0; b < 8; ++b) out.Data4[b] = static_cast<BYTE>(take(16 + 2 * b, 2));
  guid = out;
  return true;
}

HRESULT RegisterClassObject(REFCLSID clsid, std::string_view progId, IUnknown* factory,
                            DWORD* cookie) {
  if (!factory || !cookie) return E_INVALIDARG;
  *cookie = 0;
  Runtime& r = State();
  std::lock_guard<std::mutex> guard(r.lock);
  ClassEntry e{r.nextCookie++, clsid, std::string(progId), factory};
  *cookie = e.cookie;
  r.classes.push_back(std::move(e));
  return S_OK;
}

HRESULT CreateInstanceByProgId(std::string_view progId, DWORD context, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  CLSID clsid{};
  Bstr wide(progId);
  HRESULT hr = CLSIDFromProgID(wide.get() ? wide.get() : u"", &clsid);
  if (FAILED(hr)) return hr;
  return CoCreateInstance(clsid, nullptr, context, riid, ppv);
}

void ResetComRuntime() {
  std::vector<ClassEntry> dropped;
  {
    Runtime& r = State();
    std::lock_guard<std::mutex> guard(r.lock);
    dropped.swap(r.classes);
    r.initialisedThreads = 0;
  }
  dropped.clear();
  t_initCount = 0;
  SetErrorInfo(0, nullptr);
}

}  // namespace pm::com

using namespace pm::com;

HRESULT CoInitialize(LPVOID) {
  if (t_initCount++ > 0) return S_FALSE;
  Runtime& r = State();
  std::lock_guard<std::mutex> guard(r.lock);
  ++r.initialisedThreads;
  return S_OK;
}

void CoUninitialize() {
  if (t_initCount == 0) return;
  if (--t_initCount > 0) return;
  SetErrorInfo(0, nullptr);
  Runtime& r = State();
  std::lock_guard<std::mutex> guard(r.lock);
  if (r.initialisedThreads > 0) --r.initialisedThreads;
}

HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* pUnk, DWORD, DWORD,
                              LPDWORD lpdwRegister) {
  return RegisterClassObject(rclsid, {}, pUnk, lpdwRegister);
}

HRESULT CoRevokeClassObject(DWORD dwRegister) {
  // The factory is released after the lock, in case its end calls back here.
  ComPtr<IUnknown> released;
  {
    Runtime& r = State();
    std::lock_guard<std::mutex> guard(r.lock);
    for (auto it = r.classes.begin(); it != r.classes.end(); ++it)
      if (it->cookie == dwRegister) {
        released = std::move(it->factory);
        r.classes.erase(it);
        break;
      }
  }
  return released ? S_OK : CO_E_OBJNOTREG;
}

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, COSERVERINFO*, REFIID riid,
                         LPVOID* ppv) {
  if (!ppv) return E_INVALIDARG;
  *ppv = nullptr;
  if (t_initCount == 0) return CO_E_NOTINITIALIZED;
  if (!(dwClsContext & CLSCTX_ALL)) return E_INVALIDARG;
  ComPtr<IUnknown> factory;
  {
    Runtime& r = State();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const ClassEntry& e : r.classes)
      if (e.clsid == rclsid) {
        factory = e.factory;
        break;
      }
  }
  if (factory) return factory->QueryInterface(riid, ppv);
  return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ComPtr<IClassFactory> factory;
  HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory,
                                factory.put_void());
  if (FAILED(hr)) return hr;
  if (!factory) return E_FAIL;
  return factory->CreateInstance(pUnkOuter, riid, ppv);
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid) {
  if (!lpszProgID || !lpclsid) return E_INVALIDARG;
  *lpclsid = GUID_NULL;
  std::string progId = TextOf(lpszProgID);
  if (progId.empty()) return CO_E_CLASSSTRING;
  {
    Runtime& r = State();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const ClassEntry& e : r.classes)
      if (!e.progId.empty() && pm::cp1252::EqualsNoCase(e.progId, progId)) {
        *lpclsid = e.clsid;
        return S_OK;
      }
  }
  return CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
  if (!lplpszProgID) return E_INVALIDARG;
  *lplpszProgID = nullptr;
  std::string progId;
  {
    Runtime& r = State();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const ClassEntry& e : r.classes)
      if (e.clsid == clsid && !e.progId.empty()) {
        progId = e.progId;
        break;
      }
  }
  if (progId.empty()) return REGDB_E_CLASSNOTREG;
  *lplpszProgID = TaskString(progId);
  return *lplpszProgID ? S_OK : E_OUTOFMEMORY;
}

HRESULT StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
  if (!lplpsz) return E_INVALIDARG;
  *lplpsz = TaskString(GuidText(rclsid));
  return *lplpsz ? S_OK : E_OUTOFMEMORY;
}

HRESULT IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
  if (!lpiid) return E_INVALIDARG;
  if (!lpsz) {
    *lpiid = GUID_NULL;
    return S_OK;
  }
  std::u16string_view wide(lpsz);
  // Only ASCII can be a GUID; anything else would fold to '?' and fail anyway.
  std::string text;
  for (char16_t c : wide) {
    if (c > 0x7F) return E_INVALIDARG;
    text += static_cast<char>(c);
  }
  GUID g{};
  if (!ParseGuidText(text, g)) return E_INVALIDARG;
  *lpiid = g;
  return S_OK;
}

HRESULT OleRun(IUnknown* pUnknown) { return pUnknown ? S_OK : E_INVALIDARG; }
