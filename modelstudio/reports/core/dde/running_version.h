#pragma once
// The version of a running program, which the DDE output adapts its
// commands to. This platform runs neither of the two system families whose
// process lists the probe reads, and its programs carry no version
// resources: the probe answers -1 and no file has a product version.
#include "platform/core/wintypes.h"

// The decimal number at the start of a text (leading blanks, a sign,
// digits); 0 when there is none.
int leading_int(const char* text);
// The major and minor numbers of a product version text ("8.0a": 8, 0).
void parse_product_version(const char* text, int* major, int* minor);
// 1 with the file's product version; 0 (and both 0) when it has none.
int file_product_version(const char* path, int* major, int* minor);
// The major product version of the first running process of that
// executable name; -1 when none is found or the search cannot run.
int find_running_version(const char* executable);
