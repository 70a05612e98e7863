#include "reports/reportnav/web/core/web_files.h"

#include <cctype>
#include <chrono>
#include <filesystem>

#include "platform/core/winpath.h"

namespace pm::reportnav::web {

int CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int x = std::tolower(static_cast<unsigned char>(*a));
    const int y = std::tolower(static_cast<unsigned char>(*b));
    if (x != y || x == 0) return x - y;
  }
}

bool StartsNoCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix)
    if (std::tolower(static_cast<unsigned char>(*text)) !=
        std::tolower(static_cast<unsigned char>(*prefix)))
      return false;
  return true;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(pm::platform::ResolvePath(path), ec);
}

bool FileStatus(const std::string& given, std::time_t* modified, std::uintmax_t* size) {
  std::error_code ec;
  const std::string path = given.empty() ? given : pm::platform::ResolvePath(given);
  if (path.empty() || !std::filesystem::exists(path, ec)) return false;
  if (size != nullptr) {
    *size = std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (ec) return false;
  }
  if (modified != nullptr) {
    const auto written = std::filesystem::last_write_time(path, ec);
    if (ec) return false;
    const auto system = std::chrono::file_clock::to_sys(written);
    *modified = std::chrono::system_clock::to_time_t(system);
  }
  return true;
}

}  // namespace pm::reportnav::web
