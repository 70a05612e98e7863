#pragma once
// The readable name of a run-time class ("MBBox"), as debug dumps write it.
#include <string>
#include <typeinfo>

#include "platform_core_export.h"

namespace pm::platform {

// The class name as the source spells it, namespaces included; the
// compiler's own name when it cannot be decoded.
PLATFORM_CORE_API std::string ReadableTypeName(const std::type_info& type);

}  // namespace pm::platform
