#include "modelstudio/reports/core/dde/running_version.h"

#include <cstdlib>
#include <cstring>

int leading_int(const char* text) { return text ? std::atoi(text) : 0; }

void parse_product_version(const char* text, int* major, int* minor) {
  if (major) *major = leading_int(text);
  if (minor) *minor = 0;
  const char* dot = text ? std::strchr(text, '.') : nullptr;
  if (dot && minor) *minor = leading_int(dot + 1);
}

int file_product_version(const char* /*path*/, int* major, int* minor) {
  if (major) *major = 0;
  if (minor) *minor = 0;
  // Files here have no version resource to read.
  return 0;
}

int find_running_version(const char* /*executable*/) {
  // The process search knows only the two desktop system families of the
  // peers; on any other platform it cannot run.
  return -1;
}
