#pragma once
// The caption of the table drivers' messages: the program's base name (no
// folder, no extension) in lower case with its first character in upper
// case; a first byte outside 7-bit ASCII stays as it is.
#include <cctype>
#include <string>

#include "platform/core/process.h"

namespace pm::drivers {

inline std::string DriverCaption() {
  char path[1024] = {};
  GetModuleFileName(nullptr, path, sizeof path);
  std::string base = path;
  const std::size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base = base.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
  for (char& c : base) {
    if (static_cast<unsigned char>(c) < 0x80)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (!base.empty() && static_cast<unsigned char>(base[0]) < 0x80)
    base[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(base[0])));
  return base;
}

}  // namespace pm::drivers
