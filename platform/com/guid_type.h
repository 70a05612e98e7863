#pragma once
// The GUID record the COM layer works with. This header is the one place that
// says where it comes from: platform_core's guid.h once that is built; until
// then a local definition with the same layout and names.
#include "platform/core/winerror.h"
#include "platform/core/wintypes.h"
#include "platform_com_export.h"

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

// COM's answer when a text is no GUID.
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);

constexpr bool IsEqualGUIDValue(REFGUID a, REFGUID b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
inline BOOL IsEqualGUID(REFGUID a, REFGUID b) { return IsEqualGUIDValue(a, b) ? TRUE : FALSE; }
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUIDValue(a, b); }
inline bool operator!=(REFGUID a, REFGUID b) { return !(a == b); }
