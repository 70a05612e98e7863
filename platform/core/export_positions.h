#pragma once
// Functions of a library by export position (GetProcAddress with
// MAKEINTRESOURCE(n)). A library that is bound by position declares its
// table once with PM_EXPORT_POSITIONS; GetProcAddress then maps the number
// to the function's name and looks that name up. A position the table does
// not hold answers null with ERROR_PROC_NOT_FOUND, as a gap in an export
// table does.
#include <cstddef>

#include "platform/core/dynlib.h"
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

namespace pm::platform {

struct ExportPosition {
  WORD position;
  const char* name;
};

struct ExportPositionTable {
  const ExportPosition* entries;
  std::size_t count;
};

// The symbol a library's table is found under.
inline constexpr const char* kExportPositionsSymbol = "pm_export_positions";
using ExportPositionsFunction = const ExportPositionTable* (*)();

// The name at a position of a table; null when the position is empty.
PLATFORM_CORE_API const char* ExportNameAt(const ExportPositionTable& table, WORD position);

// GetProcAddress by number: the library's table, then its function by name.
PLATFORM_CORE_API FARPROC ProcByPosition(HMODULE module, WORD position);

}  // namespace pm::platform

// In one source file of the library, at namespace scope:
//   PM_EXPORT_POSITIONS({1, "foxpro_serverInit"}, {2, "foxpro_serverCleanup"});
#define PM_EXPORT_POSITIONS(...)                                                                \
  extern "C" __attribute__((visibility("default"))) const pm::platform::ExportPositionTable*    \
  pm_export_positions() {                                                                       \
    static const pm::platform::ExportPosition entries[] = {__VA_ARGS__};                        \
    static const pm::platform::ExportPositionTable table{entries,                               \
                                                         sizeof(entries) / sizeof(entries[0])}; \
    return &table;                                                                              \
  }
