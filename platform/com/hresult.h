#pragma once
// HRESULT codes of the COM layer and their message texts. An HRESULT is a
// 32-bit signed value: the top bit is the severity (1 = failure), bits 16-26
// the facility, the low 16 bits the code. FACILITY_ITF (4) holds codes that
// an interface defines for itself (0x80040200 upward by convention).
#include <string>

#include "platform/core/winerror.h"
#include "platform/core/wintypes.h"
#include "platform_com_export.h"

using SCODE = LONG;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr int HRESULT_CODE(HRESULT hr) { return hr & 0xFFFF; }
constexpr int HRESULT_FACILITY(HRESULT hr) { return (hr >> 16) & 0x1FFF; }
constexpr int HRESULT_SEVERITY(HRESULT hr) { return (hr >> 31) & 1; }

inline constexpr int SEVERITY_SUCCESS = 0;
inline constexpr int SEVERITY_ERROR = 1;
inline constexpr int FACILITY_NULL = 0;
inline constexpr int FACILITY_RPC = 1;
inline constexpr int FACILITY_DISPATCH = 2;
inline constexpr int FACILITY_STORAGE = 3;
inline constexpr int FACILITY_ITF = 4;
inline constexpr int FACILITY_WIN32 = 7;

constexpr HRESULT MAKE_HRESULT(unsigned sev, unsigned fac, unsigned code) {
  return static_cast<HRESULT>((static_cast<DWORD>(sev) << 31) | (static_cast<DWORD>(fac) << 16) |
                              static_cast<DWORD>(code));
}
constexpr HRESULT HRESULT_FROM_WIN32(DWORD err) {
  return static_cast<LONG>(err) <= 0
             ? static_cast<HRESULT>(err)
             : static_cast<HRESULT>((err & 0x0000FFFF) | (FACILITY_WIN32 << 16) | 0x80000000u);
}

// S_OK, E_FAIL, E_INVALIDARG and CO_E_CLASSSTRING come with platform_core
// (winerror.h, guid.h).
#define PM_HR(name, value) inline constexpr HRESULT name = static_cast<HRESULT>(value##u)
PM_HR(S_FALSE, 0x00000001);
PM_HR(E_UNEXPECTED, 0x8000FFFF);
PM_HR(E_NOTIMPL, 0x80004001);
PM_HR(E_NOINTERFACE, 0x80004002);
PM_HR(E_POINTER, 0x80004003);
PM_HR(E_ABORT, 0x80004004);
PM_HR(E_ACCESSDENIED, 0x80070005);
PM_HR(E_HANDLE, 0x80070006);
PM_HR(E_OUTOFMEMORY, 0x8007000E);

PM_HR(DISP_E_UNKNOWNINTERFACE, 0x80020001);
PM_HR(DISP_E_MEMBERNOTFOUND, 0x80020003);
PM_HR(DISP_E_PARAMNOTFOUND, 0x80020004);
PM_HR(DISP_E_TYPEMISMATCH, 0x80020005);
PM_HR(DISP_E_UNKNOWNNAME, 0x80020006);
PM_HR(DISP_E_NONAMEDARGS, 0x80020007);
PM_HR(DISP_E_BADVARTYPE, 0x80020008);
PM_HR(DISP_E_EXCEPTION, 0x80020009);
PM_HR(DISP_E_OVERFLOW, 0x8002000A);
PM_HR(DISP_E_BADINDEX, 0x8002000B);
PM_HR(DISP_E_UNKNOWNLCID, 0x8002000C);
PM_HR(DISP_E_ARRAYISLOCKED, 0x8002000D);
PM_HR(DISP_E_BADPARAMCOUNT, 0x8002000E);
PM_HR(DISP_E_PARAMNOTOPTIONAL, 0x8002000F);
PM_HR(DISP_E_BADCALLEE, 0x80020010);
PM_HR(DISP_E_NOTACOLLECTION, 0x80020011);
PM_HR(DISP_E_DIVBYZERO, 0x80020012);

PM_HR(CLASS_E_NOAGGREGATION, 0x80040110);
PM_HR(CLASS_E_CLASSNOTAVAILABLE, 0x80040111);
PM_HR(REGDB_E_READREGDB, 0x80040150);
PM_HR(REGDB_E_WRITEREGDB, 0x80040151);
PM_HR(REGDB_E_KEYMISSING, 0x80040152);
PM_HR(REGDB_E_CLASSNOTREG, 0x80040154);
PM_HR(REGDB_E_IIDNOTREG, 0x80040155);
PM_HR(CO_E_NOTINITIALIZED, 0x800401F0);
PM_HR(CO_E_DLLNOTFOUND, 0x800401F8);
PM_HR(CO_E_ERRORINDLL, 0x800401F9);
PM_HR(CO_E_IIDSTRING, 0x800401F4);
PM_HR(CO_E_OBJNOTREG, 0x800401FB);
PM_HR(SELFREG_E_CLASS, 0x80040201);
#undef PM_HR

// First and last code of the range that interfaces define for themselves.
inline constexpr HRESULT ITF_ERROR_FIRST = static_cast<HRESULT>(0x80040200u);
inline constexpr HRESULT ITF_ERROR_LAST = static_cast<HRESULT>(0x8004FFFFu);

namespace pm::com {

// The platform's message text of a code, without a trailing line break
// ("No such interface supported"); codes of FACILITY_WIN32 answer the text of
// their Windows error number. Empty when the platform has no text for the
// code, as for the codes that an interface defines (FACILITY_ITF): callers
// show their own fallback then.
PLATFORM_COM_API std::string HResultText(HRESULT hr);

}  // namespace pm::com
