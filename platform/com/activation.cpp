#include "platform/com/activation.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/com/classes_tree.h"
#include "platform/com/errorinfo.h"
#include "platform/core/codepage.h"
#include "platform/core/dynlib.h"
#include "platform/core/module.h"

namespace pm::com {
namespace {

struct ClassEntry {
  DWORD cookie;
  CLSID clsid;
  std::string progId;
  ComPtr<IUnknown> factory;
};

using DllGetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using DllCanUnloadNowFn = HRESULT (*)();

// An in-process server library loaded for its classes; loaded once and kept
// until COM ends in the process.
struct Server {
  std::string key;
  HMODULE module;
  DllGetClassObjectFn getClassObject;
  DllCanUnloadNowFn canUnloadNow;
};

struct Runtime {
  std::mutex lock;
  std::vector<ClassEntry> classes;
  std::vector<Server> servers;
  DWORD nextCookie = 1;
  long initialisedThreads = 0;
};

Runtime& State() {
  static Runtime runtime;
  return runtime;
}

thread_local int t_initCount = 0;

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

// Loads (once) the in-process server library named by InprocServer32.
HRESULT LoadServer(const std::string& path, DllGetClassObjectFn& getClassObject) {
  const std::string key = platform::ModuleKey(path);
  if (key.empty()) return CO_E_DLLNOTFOUND;
  Runtime& r = State();
  {
    std::lock_guard<std::mutex> guard(r.lock);
    for (const Server& s : r.servers)
      if (s.key == key) {
        getClassObject = s.getClassObject;
        return S_OK;
      }
  }
  // The library is found by its name in this system's library folder (or as
  // a virtual library), never in the folder the registry names.
  HMODULE module = LoadLibrary(path.c_str());
  if (!module) return CO_E_DLLNOTFOUND;
  auto get = reinterpret_cast<DllGetClassObjectFn>(GetProcAddress(module, "DllGetClassObject"));
  if (!get) {
    FreeLibrary(module);
    return CO_E_ERRORINDLL;
  }
  auto canUnload = reinterpret_cast<DllCanUnloadNowFn>(GetProcAddress(module, "DllCanUnloadNow"));
  std::lock_guard<std::mutex> guard(r.lock);
  for (const Server& s : r.servers)
    if (s.key == key) {  // another thread was first
      FreeLibrary(module);
      getClassObject = s.getClassObject;
      return S_OK;
    }
  r.servers.push_back(Server{key, module, get, canUnload});
  getClassObject = get;
  return S_OK;
}

// Frees the server libraries that may go (all of them when forced).
void FreeServers(bool force) {
  std::vector<Server> servers;
  {
    Runtime& r = State();
    std::lock_guard<std::mutex> guard(r.lock);
    servers.swap(r.servers);
  }
  std::vector<Server> kept;
  for (const Server& s : servers) {
    if (force || (s.canUnloadNow && s.canUnloadNow() == S_OK))
      FreeLibrary(s.module);
    else
      kept.push_back(s);
  }
  Runtime& r = State();
  std::lock_guard<std::mutex> guard(r.lock);
  r.servers.insert(r.servers.end(), kept.begin(), kept.end());
}

// A program id as a key name: no path separators, no empty name.
bool UsableProgId(const std::string& progId) {
  return !progId.empty() && progId.find('\\') == std::string::npos;
}

}  // namespace

std::string GuidText(REFGUID g) { return platform::GuidToString(g); }

bool ParseGuidText(std::string_view text, GUID& guid) {
  return platform::GuidFromString(text, guid);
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
  FreeServers(true);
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
  bool last = false;
  {
    Runtime& r = State();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.initialisedThreads > 0) --r.initialisedThreads;
    last = r.initialisedThreads == 0;
  }
  if (last) FreeServers(false);
}

HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* pUnk, DWORD, DWORD, LPDWORD lpdwRegister) {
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
  // No local or remote servers: only an in-process server library counts.
  if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  std::string path;
  if (!detail::ReadClassesDefault(detail::ClassKeyPath(rclsid) + "\\InprocServer32", path) ||
      path.empty())
    return REGDB_E_CLASSNOTREG;
  DllGetClassObjectFn getClassObject = nullptr;
  HRESULT hr = LoadServer(path, getClassObject);
  if (FAILED(hr)) return hr;
  return getClassObject(rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  ComPtr<IClassFactory> factory;
  HRESULT hr =
      CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, factory.put_void());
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
  if (!UsableProgId(progId)) return CO_E_CLASSSTRING;
  std::string text;
  if (!detail::ReadClassesDefault(progId + "\\CLSID", text)) {
    // A version-independent id may name its current version only.
    std::string current;
    if (!detail::ReadClassesDefault(progId + "\\CurVer", current) || !UsableProgId(current) ||
        !detail::ReadClassesDefault(current + "\\CLSID", text))
      return CO_E_CLASSSTRING;
  }
  GUID clsid{};
  if (!ParseGuidText(text, clsid)) return CO_E_CLASSSTRING;
  *lpclsid = clsid;
  return S_OK;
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
  if (progId.empty() &&
      (!detail::ReadClassesDefault(detail::ClassKeyPath(clsid) + "\\ProgID", progId) ||
       progId.empty()))
    return REGDB_E_CLASSNOTREG;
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
