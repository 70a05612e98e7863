/*
 * Turns a type's mangled name into its C++ spelling.
 */
#include "platform/core/typename.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace pm::platform {

std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates the text with malloc, so free must release it.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status != 0 || name == nullptr) return type.name();
  return name.get();
}

}  // namespace pm::platform
