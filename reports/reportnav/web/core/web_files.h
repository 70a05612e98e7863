#pragma once
// Small shared helpers of web publishing: comparisons without regard to
// case and what the pages and sites ask of files.
#include <cstdint>
#include <ctime>
#include <string>

namespace pm::reportnav::web {

int CompareNoCase(const char* a, const char* b);
bool StartsNoCase(const char* text, const char* prefix);
// A regular file of that path exists.
bool IsFile(const std::string& path);
// The last-write time (seconds since 1970) and size; false when the file
// cannot be examined.
bool FileStatus(const std::string& path, std::time_t* modified, std::uintmax_t* size);

}  // namespace pm::reportnav::web
