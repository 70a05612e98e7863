/*
 * Maps small integer file numbers to CreateFile handles through one process-wide table behind a
 * mutex. _lopen and _lcreat store a new handle in a slot, reads, writes and seeks look it up, and
 * _lclose empties the slot before closing the handle. The lock covers only the table access, not
 * the file operation that follows, so a caller keeps a number open until its other calls on it
 * have returned.
 */
#include "platform/core/lfile.h"

#include <mutex>
#include <vector>

#include "platform/core/winerror.h"
#include "platform/core/winfile.h"

namespace {

// HFILE numbers index this table; slot 0 is never used so that 0 is never a
// valid handle for a caller that tests for it by mistake.
struct LFileTable {
  std::mutex lock;
  std::vector<HANDLE> handles{nullptr};
};

LFileTable& Table() {
  static LFileTable table;
  return table;
}

// Fills the lowest empty slot before growing the table: with 1 and 3 in use, the next file gets 2.
// A closed number thus comes back for a later file.
HFILE Add(HANDLE h) {
  auto& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  for (size_t i = 1; i < t.handles.size(); ++i) {
    if (!t.handles[i]) {
      t.handles[i] = h;
      return static_cast<HFILE>(i);
    }
  }
  t.handles.push_back(h);
  return static_cast<HFILE>(t.handles.size() - 1);
}

HANDLE Get(HFILE f) {
  auto& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  if (f <= 0 || static_cast<size_t>(f) >= t.handles.size() || !t.handles[f]) return nullptr;
  return t.handles[f];
}

// Reads and empties the slot under one lock, so of two closes of the same number only one gets the
// handle.
HANDLE Take(HFILE f) {
  auto& t = Table();
  std::lock_guard<std::mutex> guard(t.lock);
  if (f <= 0 || static_cast<size_t>(f) >= t.handles.size()) return nullptr;
  HANDLE h = t.handles[f];
  t.handles[f] = nullptr;
  return h;
}

HFILE Open(LPCSTR path, DWORD access, DWORD share, DWORD disposition) {
  HANDLE h = CreateFile(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFile fails with INVALID_HANDLE_VALUE, which is not null; stored by Add, it would pass
  // for an open file.
  if (h == INVALID_HANDLE_VALUE) return HFILE_ERROR;
  return Add(h);
}

}  // namespace

HFILE _lopen(LPCSTR path, int mode) {
  DWORD access;
  // The low two bits choose the access and bits 4 to 6 the sharing: 0x12 is OF_READWRITE with
  // OF_SHARE_EXCLUSIVE. Only an access of 3 is refused.
  switch (mode & 0x3) {
    case OF_READ:
      access = GENERIC_READ;
      break;
    case OF_WRITE:
      access = GENERIC_WRITE;
      break;
    case OF_READWRITE:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return HFILE_ERROR;
  }
  DWORD share;
  // The modes name what others are denied, the share flags what they are allowed, hence the
  // apparent swap. Compatibility mode, deny-none and unlisted values share both.
  switch (mode & 0x70) {
    case OF_SHARE_EXCLUSIVE:
      share = 0;
      break;
    case OF_SHARE_DENY_WRITE:
      share = FILE_SHARE_READ;
      break;
    case OF_SHARE_DENY_READ:
      share = FILE_SHARE_WRITE;
      break;
    default:
      share = FILE_SHARE_READ | FILE_SHARE_WRITE;
      break;
  }
  return Open(path, access, share, OPEN_EXISTING);
}

HFILE _lcreat(LPCSTR path, int) {
  return Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
              CREATE_ALWAYS);
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  HANDLE h = Get(file);
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<UINT>(HFILE_ERROR);
  }
  DWORD read = 0;
  if (!ReadFile(h, buffer, count, &read, nullptr)) return static_cast<UINT>(HFILE_ERROR);
  return read;
}

UINT _lwrite(HFILE file, LPCSTR buffer, UINT count) {
  HANDLE h = Get(file);
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<UINT>(HFILE_ERROR);
  }
  DWORD written = 0;
  if (!WriteFile(h, buffer, count, &written, nullptr)) return static_cast<UINT>(HFILE_ERROR);
  // The bytes that did fit stay in the file.
  if (written != count) {
    SetLastError(ERROR_DISK_FULL);
    return static_cast<UINT>(HFILE_ERROR);
  }
  return written;
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  HANDLE h = Get(file);
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HFILE_ERROR;
  }
  if (origin < 0 || origin > 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  DWORD pos = SetFilePointer(h, offset, nullptr, static_cast<DWORD>(origin));
  // Positions past 2 GiB can't be told apart from HFILE_ERROR in a LONG.
  if (pos == INVALID_SET_FILE_POINTER || pos > 0x7FFFFFFFu) return HFILE_ERROR;
  return static_cast<LONG>(pos);
}

HFILE _lclose(HFILE file) {
  HANDLE h = Take(file);
  if (!h) {
    SetLastError(ERROR_INVALID_HANDLE);
    return HFILE_ERROR;
  }
  // The number is given up even when CloseHandle fails, so the close can't be retried with it.
  return CloseHandle(h) ? 0 : HFILE_ERROR;
}
