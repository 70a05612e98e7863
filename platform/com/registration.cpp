/*
 * Writes and removes the registry entries of a COM class, with paths relative to
 * HKEY_CLASSES_ROOT. The detail helpers each open and close their own key, so no handle outlives a
 * call. RegisterServer clears the old class key and then stops writing at the first failure, while
 * UnregisterServer attempts all its deletions whatever fails. Both fold the outcome into one flag
 * and answer S_OK or SELFREG_E_CLASS, so a caller doesn't learn which entry was refused.
 */
#include "platform/com/registration.h"

#include <vector>

#include "platform/com/classes_tree.h"
#include "platform/core/dynlib.h"
#include "platform/core/registry.h"

namespace pm::com {
namespace detail {

std::string ClassKeyPath(REFCLSID clsid) { return "CLSID\\" + platform::GuidToString(clsid); }

// Reads in two calls, first type and size, then the bytes. Value is assigned at the very end, so a
// failed read leaves the caller's string as it was.
bool ReadClassesDefault(const std::string& path, std::string& value) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  DWORD type = REG_NONE, size = 0;
  bool ok = RegQueryValueEx(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            type == REG_SZ;
  // The extra byte keeps the buffer non-empty even for a value of size 0.
  std::vector<BYTE> data(size + 1, 0);
  if (ok) ok = RegQueryValueEx(key, nullptr, nullptr, &type, data.data(), &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  if (!ok) return false;
  std::string text(reinterpret_cast<const char*>(data.data()), size);
  // A REG_SZ keeps its terminator when the writer passed it.
  if (auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  value = text;
  return true;
}

bool ClassesKeyExists(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

// A null value creates the key and leaves its default value alone; a pointer to an empty string
// writes an empty default value. A key that exists already is opened and its default overwritten.
bool WriteClassesKey(const std::string& path, const std::string* value) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  bool ok = true;
  if (value)
    ok = RegSetValueEx(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value->c_str()),
                       static_cast<DWORD>(value->size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

// Success means that the key is gone afterwards, so a path that never existed counts as deleted.
// This lets RegisterServer call it for a first registration.
bool DeleteClassesTree(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return !ClassesKeyExists(path);
  // The names are collected before anything is deleted, because removing a sub-key during
  // enumeration would shift the indexes and skip others.
  std::vector<std::string> children;
  char name[kRegMaxKeyNameLength + 1];
  for (DWORD i = 0;; ++i) {
    // RegEnumKeyEx takes the buffer size in len and returns the name's length there, so len must
    // be set again for each name.
    DWORD len = sizeof name;
    if (RegEnumKeyEx(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    children.emplace_back(name, len);
  }
  RegCloseKey(key);
  for (const std::string& child : children) DeleteClassesTree(path + "\\" + child);
  return RegDeleteKey(HKEY_CLASSES_ROOT, path.c_str()) == ERROR_SUCCESS || !ClassesKeyExists(path);
}

}  // namespace detail

using detail::WriteClassesKey;

HRESULT RegisterServer(const ServerRegistration& reg) {
  const std::string clsid = platform::GuidToString(reg.clsid);
  const std::string classKey = detail::ClassKeyPath(reg.clsid);
  // Stale sub-keys go first: a class that moves from InprocServer32 to LocalServer32 would
  // otherwise keep both. The program id keys are not cleared, just overwritten.
  bool ok = detail::DeleteClassesTree(classKey);
  const std::string& progDesc =
      reg.progIdDescription.empty() ? reg.classDescription : reg.progIdDescription;
  const std::string& indepDesc = reg.versionIndependentDescription.empty()
                                     ? reg.classDescription
                                     : reg.versionIndependentDescription;
  // From here on "ok = ok && ..." skips the remaining writes after a failure; entries already
  // written stay in place.
  if (!reg.progId.empty()) {
    ok = ok && WriteClassesKey(reg.progId, &progDesc) &&
         WriteClassesKey(reg.progId + "\\CLSID", &clsid);
  }
  if (!reg.versionIndependentProgId.empty()) {
    ok = ok && WriteClassesKey(reg.versionIndependentProgId, &indepDesc) &&
         WriteClassesKey(reg.versionIndependentProgId + "\\CLSID", &clsid);
    if (reg.curVer && !reg.progId.empty())
      ok = ok && WriteClassesKey(reg.versionIndependentProgId + "\\CurVer", &reg.progId);
  }
  ok = ok && WriteClassesKey(classKey, &reg.classDescription);
  if (!reg.progId.empty()) ok = ok && WriteClassesKey(classKey + "\\ProgID", &reg.progId);
  if (!reg.versionIndependentProgId.empty())
    ok = ok &&
         WriteClassesKey(classKey + "\\VersionIndependentProgID", &reg.versionIndependentProgId);
  const std::string serverKey =
      classKey + (reg.localServer ? "\\LocalServer32" : "\\InprocServer32");
  ok = ok && WriteClassesKey(serverKey, &reg.serverPath);
  // ThreadingModel is a named value of the server key, which WriteClassesKey can't write, so the
  // key just created is opened again.
  if (ok && !reg.threadingModel.empty()) {
    HKEY key = nullptr;
    ok =
        RegOpenKeyEx(HKEY_CLASSES_ROOT, serverKey.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS;
    if (ok) {
      ok = RegSetValueEx(key, "ThreadingModel", 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(reg.threadingModel.c_str()),
                         static_cast<DWORD>(reg.threadingModel.size() + 1)) == ERROR_SUCCESS;
      RegCloseKey(key);
    }
  }
  // The presence of this key is the whole message, so it gets no default value.
  if (reg.programmable) ok = ok && WriteClassesKey(classKey + "\\Programmable", nullptr);
  if (!reg.version.empty()) ok = ok && WriteClassesKey(classKey + "\\Version", &reg.version);
  if (!reg.typeLib.empty()) ok = ok && WriteClassesKey(classKey + "\\TypeLib", &reg.typeLib);
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT UnregisterServer(const ServerRegistration& reg) {
  bool ok = true;
  // The delete stands left of "&& ok" so that it runs even after an earlier failure. The empty
  // check matters: an empty path would address the classes root itself.
  if (!reg.progId.empty()) ok = detail::DeleteClassesTree(reg.progId) && ok;
  if (!reg.versionIndependentProgId.empty())
    ok = detail::DeleteClassesTree(reg.versionIndependentProgId) && ok;
  ok = detail::DeleteClassesTree(detail::ClassKeyPath(reg.clsid)) && ok;
  return ok ? S_OK : SELFREG_E_CLASS;
}

// The copy into a std::string supplies the terminating zero that a string_view doesn't promise.
// GetModuleHandle finds modules already loaded and takes no reference.
std::string ServerModulePath(std::string_view moduleName) {
  std::string name(moduleName);
  HMODULE module = GetModuleHandle(name.c_str());
  return module ? platform::LoadedLibraryPath(module) : std::string();
}

}  // namespace pm::com
