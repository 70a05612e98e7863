#pragma once
// Modules: the libraries and programs of the process, known by name. A
// module handle (HINSTANCE / HMODULE) names one for resource lookups
// (resources.h) and symbol lookups (dynlib.h). Names compare without case,
// folder or extension, so "UIRESOURCES.DLL", "libuiresources.so" and
// "uiresources" are one module.
#include <string>
#include <string_view>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

namespace pm::platform {

// The key a module name is known by: no folder, no extension (.dll, .exe,
// .so, .so.N), no "lib" prefix where a .so extension was given, lower case.
PLATFORM_CORE_API std::string ModuleKey(std::string_view name);

// The module of that name, created on first use. Handles stay valid for the
// life of the process.
PLATFORM_CORE_API HINSTANCE GetOrCreateModule(std::string_view name);

// The module of that name, or null when no such module was made.
PLATFORM_CORE_API HINSTANCE FindModule(std::string_view name);

// The key of a module handle; empty for a handle that is not a module.
PLATFORM_CORE_API std::string ModuleName(HINSTANCE module);

// True when the handle is one of ours.
PLATFORM_CORE_API bool IsModule(HINSTANCE module);

// The module of the running program ("main" until a program names itself).
PLATFORM_CORE_API HINSTANCE ProgramModule();
PLATFORM_CORE_API void SetProgramModuleName(std::string_view name);

}  // namespace pm::platform
