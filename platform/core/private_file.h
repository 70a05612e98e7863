#pragma once
// Files a user's program writes where other users could plant a name: the
// per-user temporary folder and a file created or truncated there without
// following a link.
#include <cstddef>
#include <string>

#include "platform_core_export.h"

namespace pm::platform {

// The current user's own temporary folder (1252 text, ending in '/'):
// "modelstudio-<uid>" in the temporary-files folder, made with owner-only
// rights when missing. Empty when it cannot be made or is not a folder of
// this user (a link or another owner's folder is never used).
PLATFORM_CORE_API std::string UserTempFolder();

// A file opened for writing: created (owner-only) or truncated, refused
// when the last part of the path is a link or not a regular file.
class PLATFORM_CORE_API PrivateFile {
 public:
  PrivateFile() = default;
  ~PrivateFile();
  PrivateFile(const PrivateFile&) = delete;
  PrivateFile& operator=(const PrivateFile&) = delete;

  bool Create(const std::string& path);
  // True when every byte was written.
  bool Write(const char* data, std::size_t size);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace pm::platform
