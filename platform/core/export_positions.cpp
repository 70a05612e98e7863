/*
 * Turns an export number into a function by two lookups by name: first the library's table
 * function, then the name its table gives for the number.
 */
#include "platform/core/export_positions.h"

#include "platform/core/winerror.h"

namespace pm::platform {

const char* ExportNameAt(const ExportPositionTable& table, WORD position) {
  // Entries need no order; of two with the same position the first wins.
  for (std::size_t i = 0; i < table.count; ++i) {
    if (table.entries[i].position == position) return table.entries[i].name;
  }
  return nullptr;
}

FARPROC ProcByPosition(HMODULE module, WORD position) {
  auto positions =
      reinterpret_cast<ExportPositionsFunction>(GetProcAddress(module, kExportPositionsSymbol));
  const ExportPositionTable* table = positions ? positions() : nullptr;
  // A missing table function, a null table and an unlisted position all end in the same error.
  const char* name = table ? ExportNameAt(*table, position) : nullptr;
  if (!name) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return GetProcAddress(module, name);
}

}  // namespace pm::platform
