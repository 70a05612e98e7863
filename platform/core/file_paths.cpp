/*
 * Splits paths by their last separator alone, without touching the disk, and answers the existence
 * questions by calling stat on the resolved path.
 */
#include "platform/core/file_paths.h"

#include <sys/stat.h>

#include "platform/core/winpath.h"

namespace pm::platform {

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string_view::npos) return std::string();
  // A separator at index 0 is kept, so "/a" gives "/"; "C:\a" gives "C:", without the separator.
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string FolderWithSeparatorOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

bool PathExists(std::string_view path) {
  if (path.empty()) return false;
  struct stat st {};
  return stat(ResolvePath(path).c_str(), &st) == 0;
}

bool FileExists(std::string_view path) {
  if (path.empty()) return false;
  struct stat st {};
  // Whatever is not a folder counts, a pipe or device too. stat follows links, so a dangling link
  // gives false.
  return stat(ResolvePath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string UnheldNameReason() {
  return "The name holds characters outside the Western European character set.\n"
         "Rename the file and try again.";
}

}  // namespace pm::platform
