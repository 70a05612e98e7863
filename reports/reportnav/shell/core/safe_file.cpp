/*
 * Passes a new file named path plus ".new" and a random number to the caller's writer, flushes it
 * to disk and moves it over path, so the old file stays in place until the last step, and deletes
 * the new file when a step after its creation fails.
 */
#include "reports/reportnav/shell/core/safe_file.h"

#include <random>

#include "platform/core/lfile.h"
#include "platform/core/winfile.h"

namespace pm::reportnav {

SafeWriteResult WriteFileSafely(const std::string& path,
                                const std::function<bool(HFILE file)>& writer) {
  const std::string temporary = path + ".new" + std::to_string(std::random_device{}());
  const HFILE file = _lcreat(temporary.c_str(), 0);
  if (file == HFILE_ERROR) return SafeWriteResult::kCannotCreate;
  bool ok = writer(file);
  // Closing can report a write error that the writer did not see, so it counts as a failed write.
  if (_lclose(file) == HFILE_ERROR) ok = false;
  if (ok) {
    // The writer's handle is closed by now, and FlushFileBuffers needs one with write access, so
    // the file is opened again. The flush comes before the rename, or a crash could leave path
    // naming unwritten content.
    HANDLE sync = CreateFile(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ok = sync != INVALID_HANDLE_VALUE && FlushFileBuffers(sync);
    if (sync != INVALID_HANDLE_VALUE) CloseHandle(sync);
  }
  if (ok) ok = MoveFileEx(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
  if (!ok) {
    DeleteFile(temporary.c_str());
    return SafeWriteResult::kWriteFailed;
  }
  return SafeWriteResult::kWritten;
}

}  // namespace pm::reportnav
