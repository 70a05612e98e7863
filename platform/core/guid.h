#pragma once
// GUIDs (class ids, interface ids, repository identifiers): the plain
// 16-byte record, comparison, generation from the system's random source,
// the registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and the
// 16-byte little-endian image that files and byte arrays hold.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/winerror.h"
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16, "GUID is a 16-byte record");

using IID = GUID;
using CLSID = GUID;
using LPGUID = GUID*;
using LPIID = IID*;
using LPCLSID = CLSID*;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline constexpr GUID GUID_NULL{};

// Characters of the registry text form, terminator included.
inline constexpr int GUID_STRING_CHARS = 39;

// COM's answer when a text does not count as a GUID.
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);

PLATFORM_CORE_API BOOL IsEqualGUID(REFGUID a, REFGUID b);
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b) != FALSE; }
inline bool operator!=(REFGUID a, REFGUID b) { return !(a == b); }

// A new random (version 4) GUID from the system's random source. S_OK, or
// E_INVALIDARG for a null out pointer, E_FAIL when no random bytes could be
// had (the GUID is then GUID_NULL).
PLATFORM_CORE_API HRESULT CoCreateGuid(GUID* guid);

// Writes the registry text form and its terminator into text; answers the
// characters written including the terminator (39), or 0 when cch is too
// small (text is then left untouched).
PLATFORM_CORE_API int StringFromGUID2(REFGUID guid, LPSTR text, int cch);

// Reads the registry text form: S_OK, or CO_E_CLASSSTRING (and GUID_NULL in
// *clsid) for anything else.
PLATFORM_CORE_API HRESULT CLSIDFromString(LPCSTR text, LPCLSID clsid);

namespace pm::platform {

// The registry text form with upper-case hexadecimal digits.
PLATFORM_CORE_API std::string GuidToString(REFGUID guid);

// Strict reader of the registry text form: exactly 38 characters, braces,
// hyphens at their places, hexadecimal digits of either case, nothing
// around. False for anything else, and guid is then left untouched.
PLATFORM_CORE_API bool GuidFromString(std::string_view text, GUID& guid);

// The 16-byte image: Data1, Data2, Data3 little-endian, then Data4.
PLATFORM_CORE_API std::array<BYTE, 16> GuidToBytes(REFGUID guid);
PLATFORM_CORE_API GUID GuidFromBytes(std::span<const BYTE, 16> bytes);

}  // namespace pm::platform
