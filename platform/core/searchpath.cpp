/*
 * Turns a file name into the full path of an existing file, with Win32 conventions for the buffer
 * and the last error. A name with a folder part is tested as it stands; a bare name is joined to
 * each folder in turn and the first existing file wins. The hit is then resolved to its full path,
 * and copied out only if it fits with its terminator.
 */
#include "platform/core/searchpath.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/file_paths.h"
#include "platform/core/process.h"
#include "platform/core/winerror.h"
#include "platform/core/winfile.h"
#include "platform/core/winpath.h"

namespace {

using pm::platform::IsPathSeparator;

// Empty parts are dropped: "a;;b" gives "a" and "b". An empty entry in $PATH therefore does not
// stand for the current folder.
std::vector<std::string> Split(std::string_view list, char separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t end = list.find(separator, start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) out.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (IsPathSeparator(folder.back())) return folder + name;
  return folder + "/" + name;
}

std::vector<std::string> DefaultFolders() {
  std::vector<std::string> folders;
  char current[MAX_PATH];
  DWORD n = GetCurrentDirectory(sizeof current, current);
  // An answer of 0 is a failure and one of the buffer's size or more means the path did not fit;
  // such a folder is left out and the search goes on.
  if (n > 0 && n < sizeof current) folders.emplace_back(current, n);
  char program[MAX_PATH];
  n = GetModuleFileName(nullptr, program, sizeof program);
  if (n > 0 && n < sizeof program)
    folders.push_back(pm::platform::FolderWithSeparatorOf(std::string(program, n)));
  if (const char* env = std::getenv("PATH")) {
    for (const std::string& folder : Split(env, ':'))
      folders.push_back(pm::platform::FromHostPath(folder));
  }
  return folders;
}

}  // namespace

DWORD SearchPath(LPCSTR path, LPCSTR file_name, LPCSTR extension, DWORD buffer_length, LPSTR buffer,
                 LPSTR* file_part) {
  if (file_name == nullptr || *file_name == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name = file_name;
  std::size_t leaf = name.size();
  while (leaf > 0 && !IsPathSeparator(name[leaf - 1])) --leaf;
  // The dot is sought from the leaf on, so one in a folder does not count: "v1.2/readme" has leaf
  // 5 and still gets the extension. "readme." already has its dot and gets none.
  if (extension != nullptr && name.find('.', leaf) == std::string::npos) name += extension;

  std::string found;
  bool has_folder = leaf > 0 || (name.size() >= 2 && name[1] == ':');
  if (has_folder) {
    if (pm::platform::FileExists(name)) found = name;
  } else {
    // Only a null path brings in the default folders; an empty one gives no folders, and a bare
    // name is then not found.
    std::vector<std::string> folders = path != nullptr ? Split(path, ';') : DefaultFolders();
    for (const std::string& folder : folders) {
      std::string candidate = Join(folder, name);
      if (pm::platform::FileExists(candidate)) {
        found = candidate;
        break;
      }
    }
  }
  if (found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  // The full path with each level spelt as it is on disk.
  char* full = _fullpath(nullptr, found.c_str(), 0);
  // With a null buffer _fullpath allocates the result, hence the free. If it fails, the path is
  // answered as it was found.
  if (full != nullptr) {
    found = pm::platform::FromHostPath(pm::platform::ResolvePath(full));
    std::free(full);
  }
  // A path of 12 bytes needs a buffer of 13: given 12 the answer is 13, given 13 it is 12. An
  // answer below buffer_length thus means the path was copied.
  if (buffer == nullptr || found.size() + 1 > buffer_length)
    return static_cast<DWORD>(found.size() + 1);
  std::memcpy(buffer, found.c_str(), found.size() + 1);
  if (file_part != nullptr) {
    std::size_t i = found.size();
    while (i > 0 && !IsPathSeparator(found[i - 1])) --i;
    *file_part = buffer + i;
  }
  SetLastError(0);
  return static_cast<DWORD>(found.size());
}
