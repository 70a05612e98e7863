#pragma once
// Libraries loaded by name. A Windows library name ("UIRESOURCES.DLL",
// "addinmanager.dll") maps to lib<name>.so in the folder of this system's
// libraries (the folder platform_core was loaded from), always by that
// absolute path: no library is ever taken from a search path, the current
// folder or a folder named in the call. Virtual libraries registered in the
// process (test doubles) are found before any file.
//
// LoadLibrary answers the module handle of the name (module.h), so that a
// library's resources and symbols are reached through one handle; each
// LoadLibrary is matched by a FreeLibrary, and the library is unloaded when
// the last one is freed. A failed load sets ERROR_MOD_NOT_FOUND and a text
// naming the library (LastLoadError); a missing symbol ERROR_PROC_NOT_FOUND.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// What GetProcAddress answers; cast it to the function's real type. A
// function of no arguments and no result, so that compilers take the cast
// to any other function type as intended.
using FARPROC = void (*)();

PLATFORM_CORE_API HMODULE LoadLibrary(LPCSTR fileName);

// FALSE with ERROR_INVALID_HANDLE for a handle that LoadLibrary did not give
// out or that has been freed as often as it was loaded.
PLATFORM_CORE_API BOOL FreeLibrary(HMODULE module);

// The function or variable named procName in a loaded library (or one the
// process was linked with, or the program itself). A number
// (MAKEINTRESOURCE) is an export position, found through the library's
// position table (export_positions.h); none there: ERROR_PROC_NOT_FOUND.
PLATFORM_CORE_API FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// The handle of a library already in the process, without loading it or
// counting a reference; null (ERROR_MOD_NOT_FOUND) when it is not there. A
// null name answers the program's module.
PLATFORM_CORE_API HMODULE GetModuleHandle(LPCSTR moduleName);

namespace pm::platform {

using VirtualSymbols = std::map<std::string, FARPROC>;

// Registers (or replaces) a virtual library: LoadLibrary of that name (any
// spelling of it, see ModuleKey) then answers its module handle without
// touching a file, and GetProcAddress looks symbols up in the table; an
// entry named "#<number>" answers GetProcAddress by that export position.
PLATFORM_CORE_API void RegisterVirtualLibrary(std::string_view name, VirtualSymbols symbols);
PLATFORM_CORE_API void UnregisterVirtualLibrary(std::string_view name);

template <typename Function>
FARPROC AsFarProc(Function* f) {
  return reinterpret_cast<FARPROC>(f);
}

// The text of this thread's last failed load or symbol lookup, naming the
// library (and symbol) and the loader's reason; empty when none failed yet.
PLATFORM_CORE_API std::string LastLoadError();

// The absolute path a library name loads from (lib<name>.so in the library
// folder); empty for an empty name. A library from outside the system (the
// ODBC driver manager, "ODBC32.DLL") answers its soname, which the system's
// own library search resolves.
PLATFORM_CORE_API std::string LibraryFile(std::string_view name);

// For tests: an outside library loads by this soname instead (empty: its
// own again), so a missing driver manager can be shown.
PLATFORM_CORE_API void SetOutsideLibraryForTests(std::string_view name, std::string soname);

// For tests: libraries load from this folder instead (empty: this
// system's library folder again).
PLATFORM_CORE_API void SetLibraryFolderForTests(std::string folder);

// The file of a module loaded or linked into the process (host path, UTF-8);
// empty for virtual libraries and handles that are no loaded library.
PLATFORM_CORE_API std::string LoadedLibraryPath(HMODULE module);

// For tests: unloads every library that LoadLibrary loaded, forgets the
// virtual libraries and the last load error.
PLATFORM_CORE_API void ResetDynamicLibraries();

}  // namespace pm::platform
