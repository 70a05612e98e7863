#pragma once
// A new file for a writer that must never write through somebody else's
// file: created exclusively (an existing file or a link at the name, even a
// dangling one, makes the creation fail), readable and writable by its owner
// only. For logs and the like in the user's own folders.
#include <memory>
#include <string>
#include <string_view>

#include "platform_core_export.h"

namespace pm::platform {

class PLATFORM_CORE_API ExclusiveFile {
 public:
  // Creates the file; null with the last error set (ERROR_FILE_EXISTS when
  // the name is taken, ERROR_PATH_NOT_FOUND when the folder is missing, ...).
  // The path is a host path or a path in this system's Windows form.
  static std::unique_ptr<ExclusiveFile> Create(std::string_view path);
  ~ExclusiveFile();  // closes the file
  ExclusiveFile(const ExclusiveFile&) = delete;
  ExclusiveFile& operator=(const ExclusiveFile&) = delete;

  // Writes all bytes straight to the system (no buffer of ours, so what is
  // written survives a crash of the process); false with the last error set
  // when not all of them went.
  bool Write(std::string_view bytes);

  struct Key {  // only Create makes one
   private:
    friend class ExclusiveFile;
    Key() = default;
  };
  ExclusiveFile(Key, int fd) : fd_(fd) {}

 private:
  int fd_;
};

}  // namespace pm::platform
