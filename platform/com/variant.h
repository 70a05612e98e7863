#pragma once
// VARIANT and SAFEARRAY: the tagged value and the self-describing array of
// automation. A VARIANT owns what it holds (a BSTR, an interface reference,
// an array) unless VT_BYREF is set, in which case it points at a value
// someone else owns. VariantClear releases what is owned and leaves VT_EMPTY.
//
// Types known here: VT_EMPTY, VT_NULL, VT_I1, VT_I2, VT_I4, VT_UI1, VT_R8,
// VT_DATE, VT_BSTR, VT_DISPATCH, VT_ERROR, VT_BOOL, VT_VARIANT (by reference
// and as array element), VT_UNKNOWN, each also as VT_ARRAY of it and by
// reference. Other types answer DISP_E_BADVARTYPE.
//
// SAFEARRAYs have one or two dimensions. As on the platform the bounds are
// kept right to left (rgsabound[0] is the last dimension) and the data is
// laid out with the first index varying fastest.
#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform_com_export.h"

struct IDispatch;

using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;
// Days since 1899-12-30 00:00; the fraction is the time of day.
using DATE = double;

inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R8 = 5,
  VT_DATE = 7,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

// Flags of VariantChangeType.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

// fFeatures bits.
inline constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
inline constexpr USHORT FADF_BSTR = 0x0100;
inline constexpr USHORT FADF_UNKNOWN = 0x0200;
inline constexpr USHORT FADF_DISPATCH = 0x0400;
inline constexpr USHORT FADF_VARIANT = 0x0800;

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  void* pvData;
  SAFEARRAYBOUND rgsabound[2];
};
using LPSAFEARRAY = SAFEARRAY*;

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONGLONG llVal;
    LONG lVal;
    BYTE bVal;
    SHORT iVal;
    CHAR cVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    DATE date;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    BYTE* pbVal;
    SHORT* piVal;
    LONG* plVal;
    CHAR* pcVal;
    double* pdblVal;
    VARIANT_BOOL* pboolVal;
    SCODE* pscode;
    DATE* pdate;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    SAFEARRAY** pparray;
    VARIANT* pvarVal;
    void* byref;
  };
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

PLATFORM_COM_API void VariantInit(VARIANTARG* pvarg);
// Releases what the VARIANT owns; VT_EMPTY afterwards. DISP_E_BADVARTYPE
// (and nothing changed) for a type this layer does not know.
PLATFORM_COM_API HRESULT VariantClear(VARIANTARG* pvarg);
// Clears dest, then copies src deeply (a new BSTR, one more reference, a copy
// of the array); a VT_BYREF VARIANT is copied as the same reference.
PLATFORM_COM_API HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// Converts src (through VT_BYREF) to type vt into dest, which may be src
// itself. On failure dest is left as it was. DISP_E_TYPEMISMATCH for values
// that have no form of that type, DISP_E_OVERFLOW for numbers out of its
// range, DISP_E_BADVARTYPE for unknown types.
PLATFORM_COM_API HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc,
                                           USHORT wFlags, VARTYPE vt);

PLATFORM_COM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
PLATFORM_COM_API SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
PLATFORM_COM_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
PLATFORM_COM_API UINT SafeArrayGetDim(SAFEARRAY* psa);
PLATFORM_COM_API UINT SafeArrayGetElemsize(SAFEARRAY* psa);
PLATFORM_COM_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// nDim counts from 1 (the leftmost dimension).
PLATFORM_COM_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
PLATFORM_COM_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);
PLATFORM_COM_API HRESULT SafeArrayLock(SAFEARRAY* psa);
PLATFORM_COM_API HRESULT SafeArrayUnlock(SAFEARRAY* psa);
PLATFORM_COM_API HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
PLATFORM_COM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
// rgIndices holds one index per dimension, leftmost first. Elements are
// copied in and out deeply (BSTR, VARIANT, interface reference).
PLATFORM_COM_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
PLATFORM_COM_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
PLATFORM_COM_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
// Changes the last dimension's bounds; elements that fall away are released,
// new ones are empty.
PLATFORM_COM_API HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew);

namespace pm::com {

// SAFEARRAYs alive in the process (debug counter for tests).
PLATFORM_COM_API long LiveArrayCount();

// The date of a calendar day and time; false for a day that does not exist
// or lies outside 100-01-01 to 9999-12-31.
PLATFORM_COM_API bool DateFromParts(int year, int month, int day, int hour, int minute, int second,
                                    DATE& out);
// The calendar day and time of a date; false outside that range.
PLATFORM_COM_API bool PartsFromDate(DATE date, int& year, int& month, int& day, int& hour,
                                    int& minute, int& second);

// An owned VARIANT, cleared when it goes.
class Variant : public VARIANT {
 public:
  Variant() { VariantInit(this); }
  Variant(const VARIANT& v) {
    VariantInit(this);
    VariantCopy(this, &v);
  }
  Variant(const Variant& v) : Variant(static_cast<const VARIANT&>(v)) {}
  Variant(Variant&& v) noexcept : VARIANT(v) { VariantInit(&v); }
  explicit Variant(LONG v) {
    VariantInit(this);
    vt = VT_I4;
    lVal = v;
  }
  explicit Variant(std::string_view text1252) {
    VariantInit(this);
    vt = VT_BSTR;
    bstrVal = TextToBstr(text1252);
  }
  explicit Variant(double v) {
    VariantInit(this);
    vt = VT_R8;
    dblVal = v;
  }
  explicit Variant(bool v) {
    VariantInit(this);
    vt = VT_BOOL;
    boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
  }
  explicit Variant(IUnknown* p) {
    VariantInit(this);
    vt = VT_UNKNOWN;
    punkVal = p;
    if (p) p->AddRef();
  }
  Variant& operator=(const Variant& v) {
    if (this != &v) VariantCopy(this, &v);
    return *this;
  }
  Variant& operator=(Variant&& v) noexcept {
    if (this != &v) {
      VariantClear(this);
      static_cast<VARIANT&>(*this) = v;
      VariantInit(&v);
    }
    return *this;
  }
  ~Variant() { VariantClear(this); }

  void Clear() { VariantClear(this); }
  // Hands the value to the caller's VARIANT (which must be empty or cleared).
  void Detach(VARIANT* out) {
    *out = *this;
    VariantInit(this);
  }
  HRESULT ChangeType(VARTYPE type, USHORT flags = 0) {
    return VariantChangeType(this, this, flags, type);
  }
};

// What scripting clients pass for an omitted optional argument: VT_ERROR
// holding DISP_E_PARAMNOTFOUND.
inline Variant MissingArgument() {
  Variant v;
  v.vt = VT_ERROR;
  v.scode = DISP_E_PARAMNOTFOUND;
  return v;
}

}  // namespace pm::com
