/*
 * Wraps the platform's message box, file and resource calls for the result tables and turns their
 * different failure signs into -1 or false, keeping no state between calls.
 */
#include "reportdata/resulttable/rtm_platform.h"

#include <climits>

#include "platform/core/resources.h"
#include "platform/core/services.h"

namespace pm::resulttable::sys {

void Warn(const char* text) { MessageBox(nullptr, text, "RTM", MB_OK | MB_ICONWARNING); }

long ReadFile(HFILE file, void* buffer, size_t size) {
  // The count comes back signed, with -1 for failure, so a size above INT_MAX is refused before
  // anything is transferred.
  if (size > INT_MAX) return -1;
  UINT n = _lread(file, buffer, static_cast<UINT>(size));
  return n == static_cast<UINT>(HFILE_ERROR) ? -1 : static_cast<long>(n);
}

long WriteFile(HFILE file, const void* buffer, size_t size) {
  if (size > INT_MAX) return -1;
  UINT n = _lwrite(file, static_cast<LPCSTR>(buffer), static_cast<UINT>(size));
  return n == static_cast<UINT>(HFILE_ERROR) ? -1 : static_cast<long>(n);
}

long Seek(HFILE file, long offset, int origin) {
  // Where long is wider than 32 bits, this stops the cast to LONG from cutting the offset.
  if (offset > 0x7FFFFFFFL || offset < -0x7FFFFFFFL - 1) return -1;
  LONG pos = _llseek(file, static_cast<LONG>(offset), origin);
  return pos == HFILE_ERROR ? -1 : static_cast<long>(pos);
}

void CloseFile(HFILE file) { _lclose(file); }

bool RawResource(HMODULE module, const char* name, std::span<const BYTE>& bytes) {
  bytes = {};
  HRSRC found = FindResource(module, name, RT_RCDATA);
  if (!found) return false;
  const DWORD size = SizeofResource(module, found);
  // A resource that exists but has no bytes counts as found, with an empty span.
  if (size == 0) return true;
  HGLOBAL loaded = LoadResource(module, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return false;
  bytes = {static_cast<const BYTE*>(data), size};
  return true;
}

}  // namespace pm::resulttable::sys
