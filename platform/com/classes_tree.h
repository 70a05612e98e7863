#pragma once
// Inside platform_com: reading and writing the classes tree of the registry
// store (HKEY_CLASSES_ROOT).
#include <string>
#include <string_view>

#include "platform/com/guid_type.h"

namespace pm::com::detail {

// The default value (REG_SZ) of HKEY_CLASSES_ROOT\<path>; false when the key
// is missing or its default value does not count as text.
bool ReadClassesDefault(const std::string& path, std::string& value);

// True when HKEY_CLASSES_ROOT\<path> exists.
bool ClassesKeyExists(const std::string& path);

// Creates HKEY_CLASSES_ROOT\<path> and, when value is given, sets its
// default value; false when the store refuses.
bool WriteClassesKey(const std::string& path, const std::string* value);

// Deletes HKEY_CLASSES_ROOT\<path> with everything below it; true when it is
// gone (or was never there).
bool DeleteClassesTree(const std::string& path);

// "CLSID\{...}".
std::string ClassKeyPath(REFCLSID clsid);

}  // namespace pm::com::detail
