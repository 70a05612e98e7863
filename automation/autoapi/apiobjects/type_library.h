#pragma once
// The type library of the automation API (library Ulmec 4.1): its classes,
// interfaces with their members, enumerations and aliases, served as type
// information and registered with the server.
#include <string_view>

#include "autoapi_export.h"
#include "platform/com/typelib.h"

namespace Ulmec {

AUTOAPI_API const pm::com::TypeLibraryDescription& UlmecTypeLibrary();

// The type information of one of the library's interfaces; null when the
// library has no type of that id.
AUTOAPI_API pm::com::ComPtr<ITypeInfo> UlmecTypeInfo(REFIID iid);

AUTOAPI_API HRESULT RegisterUlmecTypeLibrary(std::string_view modulePath);
AUTOAPI_API HRESULT UnregisterUlmecTypeLibrary();

}  // namespace Ulmec
