#include "platform/core/dynlib.h"

#include "platform/core/export_positions.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <memory>
#include <mutex>

#include "platform/core/module.h"
#include "platform/core/winerror.h"

namespace pm::platform {
namespace {

// Library names the system loads by name and the file base names built for
// them (lib<base>.so). Names not listed load as lib<module key>.so.
struct LibraryName {
  const char* key;  // ModuleKey of the Windows name
  const char* base;
};
constexpr LibraryName kLibraryNames[] = {
    {"uiresources", "uiresources"},    // resource library
    {"addinmanager", "addinmanager"},  // add-in manager
    {"rptdesigner", "rptdesigner"},    // report designer
    {"rptbridge", "rptbridge"},        // report designer bridge
    {"ssce5132", "ssce5132"},          // spelling engine entry points
};

// Libraries from outside the system, loaded by their soname through the
// system's own library search (never a folder of ours): the ODBC driver
// manager, whose entries the DBMS client's ODBC module looks up by name.
struct OutsideLibrary {
  const char* key;
  const char* soname;
};
constexpr OutsideLibrary kOutsideLibraries[] = {
    {"odbc32", "libodbc.so.2"},  // unixODBC driver manager
};

std::map<std::string, std::string>& OutsideOverrides() {
  static std::map<std::string, std::string> overrides;
  return overrides;
}

// The soname of an outside library, empty for the system's own.
std::string OutsideSoname(const std::string& key) {
  auto o = OutsideOverrides().find(key);
  if (o != OutsideOverrides().end()) return o->second;
  for (const OutsideLibrary& n : kOutsideLibraries) {
    if (key == n.key) return n.soname;
  }
  return {};
}

struct Loaded {
  std::string key;
  std::string path;  // empty for a virtual library
  void* dl = nullptr;
  std::shared_ptr<const VirtualSymbols> symbols;  // set for a virtual library
  int refs = 0;
};

struct Loader {
  // Recursive: a library's start-up code may itself load libraries.
  std::recursive_mutex lock;
  std::map<std::string, Loaded> loaded;  // by module key
  std::map<std::string, std::shared_ptr<const VirtualSymbols>> virtuals;
};

Loader& TheLoader() {
  static Loader loader;
  return loader;
}

thread_local std::string t_lastLoadError;

void Fail(DWORD error, std::string text) {
  t_lastLoadError = std::move(text);
  SetLastError(error);
}

std::string DlErrorText() {
  const char* e = dlerror();
  return e ? e : "unknown loader error";
}

// The folder of this library's own file; the system's libraries sit there.
std::string& FolderForTests() {
  static std::string folder;
  return folder;
}

std::string LibraryFolder() {
  if (!FolderForTests().empty()) return FolderForTests();
  static const std::string folder = [] {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) == 0 || !info.dli_fname) {
      return std::string();
    }
    char real[PATH_MAX];
    std::string file = realpath(info.dli_fname, real) ? real : info.dli_fname;
    size_t slash = file.find_last_of('/');
    return slash == std::string::npos ? std::string() : file.substr(0, slash);
  }();
  return folder;
}

std::string BaseFor(const std::string& key) {
  for (const LibraryName& n : kLibraryNames) {
    if (key == n.key) return n.base;
  }
  return key;
}

Loaded* FindLoaded(Loader& l, HMODULE module) {
  if (!module) return nullptr;
  std::string key = ModuleName(module);
  if (key.empty()) return nullptr;
  auto it = l.loaded.find(key);
  return it == l.loaded.end() ? nullptr : &it->second;
}

// A dlopen handle for a library of the process that LoadLibrary did not
// load (linked in, or the program itself); the caller closes it.
void* OpenResident(HMODULE module) {
  if (module == ProgramModule()) return dlopen(nullptr, RTLD_NOW);
  std::string key = ModuleName(module);
  if (key.empty()) return nullptr;
  return dlopen(LibraryFile(key).c_str(), RTLD_NOW | RTLD_NOLOAD);
}

}  // namespace

std::string LibraryFile(std::string_view name) {
  std::string key = ModuleKey(name);
  if (key.empty()) return {};
  std::string soname = OutsideSoname(key);
  if (!soname.empty()) return soname;
  return LibraryFolder() + "/lib" + BaseFor(key) + ".so";
}

void SetOutsideLibraryForTests(std::string_view name, std::string soname) {
  std::string key = ModuleKey(name);
  if (soname.empty()) {
    OutsideOverrides().erase(key);
  } else {
    OutsideOverrides()[key] = std::move(soname);
  }
}

std::string LastLoadError() { return t_lastLoadError; }

void SetLibraryFolderForTests(std::string folder) { FolderForTests() = std::move(folder); }

void RegisterVirtualLibrary(std::string_view name, VirtualSymbols symbols) {
  Loader& l = TheLoader();
  std::lock_guard<std::recursive_mutex> guard(l.lock);
  auto table = std::make_shared<const VirtualSymbols>(std::move(symbols));
  std::string key = ModuleKey(name);
  l.virtuals[key] = table;
  // A loaded double sees its new table at once.
  auto it = l.loaded.find(key);
  if (it != l.loaded.end() && it->second.symbols) it->second.symbols = table;
}

void UnregisterVirtualLibrary(std::string_view name) {
  Loader& l = TheLoader();
  std::lock_guard<std::recursive_mutex> guard(l.lock);
  l.virtuals.erase(ModuleKey(name));
}

std::string LoadedLibraryPath(HMODULE module) {
  Loader& l = TheLoader();
  std::lock_guard<std::recursive_mutex> guard(l.lock);
  if (Loaded* e = FindLoaded(l, module)) return e->path;
  if (!IsModule(module) || module == ProgramModule()) return {};
  void* dl = OpenResident(module);
  if (!dl) return {};
  dlclose(dl);
  return LibraryFile(ModuleName(module));
}

void ResetDynamicLibraries() {
  Loader& l = TheLoader();
  std::lock_guard<std::recursive_mutex> guard(l.lock);
  for (auto& [key, e] : l.loaded) {
    if (e.dl) dlclose(e.dl);
  }
  l.loaded.clear();
  l.virtuals.clear();
  t_lastLoadError.clear();
}

}  // namespace pm::platform

using namespace pm::platform;

HMODULE LoadLibrary(LPCSTR fileName) {
  if (!fileName || !*fileName) {
    Fail(ERROR_MOD_NOT_FOUND, "Cannot load a library without a name.");
    return nullptr;
  }
  std::string key = ModuleKey(fileName);
  if (key.empty()) {
    Fail(ERROR_MOD_NOT_FOUND, std::string("Cannot load library \"") + fileName + "\": no name.");
    return nullptr;
  }
  Loader& l = TheLoader();
  std::lock_guard<std::recursive_mutex> guard(l.lock);
  auto it = l.loaded.find(key);
  if (it != l.loaded.end()) {
    ++it->second.refs;
    return GetOrCreateModule(key);
  }
  Loaded e;
  e.key = key;
  e.refs = 1;
  auto v = l.virtuals.find(key);
  if (v != l.virtuals.end()) {
    e.symbols = v->second;
  } else {
    e.path = LibraryFile(key);
    dlerror();
    // An outside library stays mapped once loaded: the driver manager keeps
    // process-wide state of its own that an unload would strand.
    int flags = RTLD_NOW | RTLD_LOCAL | (OutsideSoname(key).empty() ? 0 : RTLD_NODELETE);
    e.dl = dlopen(e.path.c_str(), flags);
    if (!e.dl) {
      Fail(ERROR_MOD_NOT_FOUND, std::string("Cannot load library \"") + fileName + "\" (" + e.path +
                                    "): " + DlErrorText());
      return nullptr;
    }
  }
  l.loaded.emplace(key, std::move(e));
  return GetOrCreateModule(key);
}

BOOL FreeLibrary(HMODULE module) {
  Loader& l = TheLoader();
  std::lock_guard<std::recursive_mutex> guard(l.lock);
  Loaded* e = FindLoaded(l, module);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--e->refs > 0) return TRUE;
  void* dl = e->dl;
  l.loaded.erase(e->key);
  if (dl && dlclose(dl) != 0) {
    Fail(ERROR_INVALID_HANDLE, "Cannot unload library: " + DlErrorText());
    return FALSE;
  }
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (!procName) {
    Fail(ERROR_INVALID_PARAMETER, "No symbol name.");
    return nullptr;
  }
  Loader& l = TheLoader();
  std::lock_guard<std::recursive_mutex> guard(l.lock);
  std::string library = ModuleName(module);
  if (IS_INTRESOURCE(procName)) {
    auto position = reinterpret_cast<ULONG_PTR>(procName);
    // A virtual library answers a position it lists as "#<number>".
    if (Loaded* e = FindLoaded(l, module); e && e->symbols) {
      auto s = e->symbols->find("#" + std::to_string(position));
      if (s != e->symbols->end() && s->second) return s->second;
    }
    // By export position: through the position table the library declares.
    FARPROC byPosition =
        ProcByPosition(module, static_cast<WORD>(reinterpret_cast<ULONG_PTR>(procName)));
    if (!byPosition) {
      Fail(ERROR_PROC_NOT_FOUND, "No function at position " +
                                     std::to_string(reinterpret_cast<ULONG_PTR>(procName)) +
                                     " of library " + library + ".");
    }
    return byPosition;
  }
  std::string notFound =
      std::string("Cannot find \"") + procName + "\" in library " + library + ".";
  if (Loaded* e = FindLoaded(l, module)) {
    if (e->symbols) {
      auto s = e->symbols->find(procName);
      if (s == e->symbols->end() || !s->second) {
        Fail(ERROR_PROC_NOT_FOUND, notFound);
        return nullptr;
      }
      return s->second;
    }
    dlerror();
    void* p = dlsym(e->dl, procName);
    if (!p) {
      Fail(ERROR_PROC_NOT_FOUND, notFound);
      return nullptr;
    }
    return reinterpret_cast<FARPROC>(p);
  }
  void* dl = IsModule(module) ? OpenResident(module) : nullptr;
  if (!dl) {
    Fail(ERROR_INVALID_HANDLE, "Not a loaded library.");
    return nullptr;
  }
  void* p = dlsym(dl, procName);
  dlclose(dl);  // the library stays loaded through whoever linked it
  if (!p) {
    Fail(ERROR_PROC_NOT_FOUND, notFound);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(p);
}

HMODULE GetModuleHandle(LPCSTR moduleName) {
  if (!moduleName) return ProgramModule();
  std::string key = ModuleKey(moduleName);
  Loader& l = TheLoader();
  std::lock_guard<std::recursive_mutex> guard(l.lock);
  if (!key.empty()) {
    if (l.loaded.count(key) != 0) return GetOrCreateModule(key);
    if (key == ModuleName(ProgramModule())) return ProgramModule();
    if (void* dl = dlopen(LibraryFile(key).c_str(), RTLD_NOW | RTLD_NOLOAD)) {
      dlclose(dl);
      return GetOrCreateModule(key);
    }
  }
  Fail(ERROR_MOD_NOT_FOUND, std::string("Library \"") + moduleName + "\" is not loaded.");
  return nullptr;
}
