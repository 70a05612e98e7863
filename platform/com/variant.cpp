/*
 * Converts, copies and clears VARIANT values and manages the SAFEARRAYs they may own. Arrays live
 * in one table keyed by their handle, and the array calls look the handle up there before they
 * touch it. The two halves call each other: clearing or copying a VARIANT that owns an array
 * destroys or copies the array, and arrays of VT_VARIANT copy and clear their elements through the
 * VARIANT calls. A type change resolves a by-reference source, builds its result apart through
 * Coerce, and only then clears the destination, so a failed conversion leaves the destination as
 * it was.
 */
#include "platform/com/variant.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/core/codepage.h"
#include "platform/core/trim.h"
#include "platform/core/wintime.h"

namespace pm::com {
namespace {

// ---------------------------------------------------------------- arrays

struct ArrayBlock {
  // Its address is the handle callers hold and the key in the table, so a block must stay where it
  // was allocated for as long as the array lives.
  SAFEARRAY sa{};
  // Decides how elements are copied and released; the feature bits in sa are derived from it and
  // not read back here.
  VARTYPE vt = VT_EMPTY;
  // Raw element storage that sa.pvData points into. Freeing it releases no strings or objects, so
  // ReleaseElements has to run first.
  std::vector<unsigned char> data;
};

// Every array this layer made, so that a pointer that is not one of ours is
// refused instead of followed.
struct ArrayTable {
  // Guards the map only, not the contents of a block. It is not recursive: code that may create or
  // destroy another array must not run while it is held.
  std::mutex lock;
  std::unordered_map<SAFEARRAY*, std::unique_ptr<ArrayBlock>> blocks;
};
// The table is built on first use, so arrays can also be made while other static objects are being
// initialized.
ArrayTable& Arrays() {
  static ArrayTable table;
  return table;
}

// Answers null for a null or unknown handle. The lock is dropped on return; the block stays valid
// until the array is destroyed, because the map holds it by pointer and rehashing does not move
// it.
ArrayBlock* FindArray(SAFEARRAY* psa) {
  if (!psa) return nullptr;
  ArrayTable& t = Arrays();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.blocks.find(psa);
  return it == t.blocks.end() ? nullptr : it->second.get();
}

// Element types an array may have. TypeKnown builds on this list too, so a type added here also
// needs a size in ElementSize and, if it owns something, handling in ReleaseElements,
// VariantClear, VariantCopy and the element calls.
bool ElementTypeKnown(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_R8:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_VARIANT:
    case VT_UNKNOWN:
      return true;
    default:
      return false;
  }
}

ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1:
    case VT_UI1:
      return 1;
    case VT_I2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_ERROR:
      return 4;
    case VT_R8:
    case VT_DATE:
      return 8;
    case VT_BSTR:
      return sizeof(BSTR);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return sizeof(IUnknown*);
    case VT_VARIANT:
      return sizeof(VARIANT);
    default:
      return 0;
  }
}

USHORT FeaturesOf(VARTYPE vt) {
  USHORT f = FADF_HAVEVARTYPE;
  if (vt == VT_BSTR) f |= FADF_BSTR;
  if (vt == VT_UNKNOWN) f |= FADF_UNKNOWN;
  if (vt == VT_DISPATCH) f |= FADF_DISPATCH;
  if (vt == VT_VARIANT) f |= FADF_VARIANT;
  return f;
}

// Elements of all dimensions; false when the array would be too large.
bool TotalElements(const SAFEARRAY& sa, std::size_t& total) {
  // A dimension of 0 elements makes the total 0, which is a valid empty array.
  total = 1;
  for (USHORT d = 0; d < sa.cDims; ++d) {
    std::size_t n = sa.rgsabound[d].cElements;
    // Dividing the limit instead of multiplying first keeps the product from wrapping. For 65536 x
    // 65536 the second round compares 65536 with 2^31 / 65536 = 32768 and refuses.
    if (n != 0 && total > (std::size_t{1} << 31) / n) return false;
    total *= n;
  }
  // The limit holds for bytes as well as for the element count: 2^29 VT_I4 elements just fit,
  // while the same number of VT_R8 does not.
  return total * sa.cbElements <= (std::size_t{1} << 31);
}

// Releases what the elements in [from, to) own, counted in storage order, and leaves the released
// strings and pointers null. Plain numbers need nothing. It may run foreign code through Release,
// so the table's lock must not be held.
void ReleaseElements(ArrayBlock& b, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    void* e = b.data.data() + i * b.sa.cbElements;
    if (b.vt == VT_BSTR) {
      BSTR* s = static_cast<BSTR*>(e);
      SysFreeString(*s);
      *s = nullptr;
    } else if (b.vt == VT_UNKNOWN || b.vt == VT_DISPATCH) {
      IUnknown** p = static_cast<IUnknown**>(e);
      if (*p) (*p)->Release();
      *p = nullptr;
    } else if (b.vt == VT_VARIANT) {
      VariantClear(static_cast<VARIANT*>(e));
    }
  }
}

// Raised when an array enters the table and lowered when it leaves, so it counts arrays not yet
// destroyed, including those owned by VARIANTs.
std::atomic<long> g_liveArrays{0};

// Common maker behind SafeArrayCreate, SafeArrayCreateVector and SafeArrayCopy. Takes the bounds
// leftmost dimension first and answers null for an unsupported type, a dimension count other than
// 1 or 2, missing bounds, or a size that is too large or cannot be allocated.
SAFEARRAY* NewArray(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND* leftToRight) {
  if (!ElementTypeKnown(vt) || cDims < 1 || cDims > 2 || !leftToRight) return nullptr;
  auto block = std::make_unique<ArrayBlock>();
  block->vt = vt;
  SAFEARRAY& sa = block->sa;
  sa.cDims = static_cast<USHORT>(cDims);
  sa.fFeatures = FeaturesOf(vt);
  sa.cbElements = ElementSize(vt);
  // The structure keeps its bounds in reverse: for (2, 3), rgsabound[0] describes the 3 and
  // rgsabound[1] the 2. Every reader of rgsabound that thinks in left-to-right order has to turn
  // the index round the same way.
  for (UINT d = 0; d < cDims; ++d) sa.rgsabound[cDims - 1 - d] = leftToRight[d];
  std::size_t total = 0;
  if (!TotalElements(sa, total)) return nullptr;
  try {
    // Zero bytes are a valid start for each supported type: null strings and objects, empty
    // VARIANTs, zero numbers. Releasing or overwriting an element that was never set therefore
    // works.
    block->data.assign(total * sa.cbElements, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  sa.pvData = block->data.empty() ? nullptr : block->data.data();
  SAFEARRAY* handle = &block->sa;
  ArrayTable& t = Arrays();
  std::lock_guard<std::mutex> guard(t.lock);
  t.blocks.emplace(handle, std::move(block));
  ++g_liveArrays;
  return handle;
}

// Offset in elements of rgIndices (leftmost first); false when out of bounds.
bool ElementOffset(const SAFEARRAY& sa, const LONG* rgIndices, std::size_t& offset) {
  offset = 0;
  // The leftmost index moves fastest. In a 2 x 3 array with lower bounds 0, the indices (1, 2)
  // give 1 * 1 + 2 * 2 = 5, the last element. SafeArrayRedim relies on this order to keep elements
  // in place.
  std::size_t stride = 1;
  for (USHORT d = 0; d < sa.cDims; ++d) {
    const SAFEARRAYBOUND& b = sa.rgsabound[sa.cDims - 1 - d];
    // Widened before subtracting, because an index and a lower bound at opposite ends of the LONG
    // range would overflow.
    long long i = static_cast<long long>(rgIndices[d]) - b.lLbound;
    if (i < 0 || i >= static_cast<long long>(b.cElements)) return false;
    offset += static_cast<std::size_t>(i) * stride;
    stride *= b.cElements;
  }
  return true;
}

// ------------------------------------------------------------ conversion

bool TypeKnown(VARTYPE vt) {
  VARTYPE base = vt & VT_TYPEMASK;
  // Flags other than array and by-reference make the whole type unknown, so callers refuse the
  // VARIANT before they interpret its union.
  if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF)) return false;
  if (vt & VT_ARRAY) return ElementTypeKnown(base);
  if (vt & VT_BYREF) return ElementTypeKnown(base);
  // A plain VT_VARIANT is refused: a VARIANT may hold another one only by reference or as elements
  // of an array.
  return base == VT_EMPTY || base == VT_NULL || (ElementTypeKnown(base) && base != VT_VARIANT);
}

// The value a VT_BYREF VARIANT points at, as a VARIANT that does not own it.
HRESULT Dereference(const VARIANT& src, VARIANT& view) {
  // The view borrows strings, objects and arrays from the source. It must not be cleared, and it
  // is usable only while the source is unchanged.
  VariantInit(&view);
  if (!src.byref) return E_INVALIDARG;
  VARTYPE vt = src.vt & ~VT_BYREF;
  if (vt == VT_VARIANT) {
    const VARIANT& inner = *src.pvarVal;
    if (inner.vt & VT_BYREF) {
      // A reference to a VARIANT that itself refers to a VARIANT is refused, so the recursion
      // below goes one level deep at most and a VARIANT referring to itself cannot loop.
      if ((inner.vt & ~VT_BYREF) == VT_VARIANT) return E_INVALIDARG;
      return Dereference(inner, view);
    }
    view = inner;
    return S_OK;
  }
  view.vt = vt;
  if (vt & VT_ARRAY) {
    view.parray = *src.pparray;
    return S_OK;
  }
  switch (vt) {
    case VT_I1:
      view.cVal = *src.pcVal;
      break;
    case VT_UI1:
      view.bVal = *src.pbVal;
      break;
    case VT_I2:
      view.iVal = *src.piVal;
      break;
    case VT_BOOL:
      view.boolVal = *src.pboolVal;
      break;
    case VT_I4:
      view.lVal = *src.plVal;
      break;
    case VT_ERROR:
      view.scode = *src.pscode;
      break;
    case VT_R8:
      view.dblVal = *src.pdblVal;
      break;
    case VT_DATE:
      view.date = *src.pdate;
      break;
    case VT_BSTR:
      view.bstrVal = *src.pbstrVal;
      break;
    case VT_UNKNOWN:
      view.punkVal = *src.ppunkVal;
      break;
    case VT_DISPATCH:
      view.pdispVal = *src.ppdispVal;
      break;
    default:
      return DISP_E_BADVARTYPE;
  }
  return S_OK;
}

constexpr double kMinDate = -657434.0;         // 0100-01-01
constexpr double kMaxDate = 2958465.99999999;  // 9999-12-31 23:59:59

using pm::platform::DaysFromCivil;

void CivilFromDays(long long z, int& y, int& m, int& d) {
  LONGLONG year = 0;
  unsigned month = 0, day = 0;
  pm::platform::CivilFromDays(z, year, month, day);
  y = static_cast<int>(year);
  m = static_cast<int>(month);
  d = static_cast<int>(day);
}

// Day 0 of a DATE. Subtracting it turns a calendar day number into the whole part of a DATE, and
// adding it goes back.
const long long kDateEpoch = DaysFromCivil(1899, 12, 30);

// A decimal number text: sign, digits, one point, an exponent; blanks around.
bool ParseNumber(std::string_view text, double& out) {
  std::string t = pm::platform::Trim(text, pm::platform::kBlanksAndTabs);
  if (t.empty()) return false;
  std::size_t i = 0;
  if (t[i] == '+' || t[i] == '-') ++i;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // At least one digit is required before the exponent, so "5." and ".5" pass while "." and "-"
  // fail.
  if (!digits) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    bool expDigits = false;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
      expDigits = true;
      ++i;
    }
    if (!expDigits) return false;
  }
  // The scan must consume the whole text. It keeps out forms that strtod would accept by itself,
  // such as "0x10", "inf" and "nan".
  if (i != t.size()) return false;
  char* end = nullptr;
  out = std::strtod(t.c_str(), &end);
  // A well-formed number too large for a double, such as "1E999", comes back infinite and is
  // refused.
  return end && *end == '\0' && std::isfinite(out);
}

// Reads at most maxDigits digits and moves i past them; further digits stay for the caller, which
// then fails on the separator it expects. The limit also keeps value within an int.
bool ReadInt(const std::string& t, std::size_t& i, int maxDigits, int& value) {
  int n = 0;
  value = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9' && n < maxDigits) {
    value = value * 10 + (t[i] - '0');
    ++i;
    ++n;
  }
  return n > 0;
}

// "h:mm[:ss][ AM|PM]" from position i to the end.
bool ParseTime(const std::string& t, std::size_t i, int& h, int& mi, int& s) {
  s = 0;
  if (!ReadInt(t, i, 2, h) || i >= t.size() || t[i] != ':') return false;
  ++i;
  if (!ReadInt(t, i, 2, mi)) return false;
  if (i < t.size() && t[i] == ':') {
    ++i;
    if (!ReadInt(t, i, 2, s)) return false;
  }
  while (i < t.size() && t[i] == ' ') ++i;
  // What follows the time must be exactly AM or PM, in either case, and the hour must then be 1 to
  // 12. "12:05 AM" becomes 0:05, "12:05 PM" stays 12:05 and "1:30 PM" becomes 13:30.
  if (i < t.size()) {
    std::string ampm = cp1252::ToUpper(std::string_view(t).substr(i));
    if (ampm != "AM" && ampm != "PM") return false;
    if (h < 1 || h > 12) return false;
    if (ampm == "AM" && h == 12) h = 0;
    if (ampm == "PM" && h != 12) h += 12;
  }
  return h <= 23 && mi <= 59 && s <= 59;
}

// Dates as the en-US locale writes them ("3/31/2005", "3/31/2005 1:30:00 PM",
// "1:30:00 PM") and the ISO form "2005-03-31" with an optional time.
bool ParseDate(std::string_view text, DATE& out) {
  std::string t = pm::platform::Trim(text, pm::platform::kBlanksAndTabs);
  if (t.empty()) return false;
  // The defaults are day 0 of a DATE, so text with a time alone yields just the fraction: "1:30:00
  // PM" gives 0.5625.
  int y = 1899, m = 12, d = 30, h = 0, mi = 0, s = 0;
  std::size_t i = 0;
  int a = 0;
  // The first number may be an hour, a month or a year; the character after it decides. A time is
  // read again from the start, and the ISO form needs all four year digits.
  if (!ReadInt(t, i, 4, a)) return false;
  if (i < t.size() && t[i] == ':')
    return ParseTime(t, 0, h, mi, s) && DateFromParts(y, m, d, h, mi, s, out);
  if (i < t.size() && t[i] == '/') {
    m = a;
    ++i;
    if (!ReadInt(t, i, 2, d) || i >= t.size() || t[i] != '/') return false;
    ++i;
    std::size_t start = i;
    if (!ReadInt(t, i, 4, y) || i - start < 3) return false;  // no two-digit years
  } else if (i == 4 && i < t.size() && t[i] == '-') {
    y = a;
    ++i;
    if (!ReadInt(t, i, 2, m) || i >= t.size() || t[i] != '-') return false;
    ++i;
    if (!ReadInt(t, i, 2, d)) return false;
  } else {
    return false;
  }
  if (i < t.size()) {
    if (t[i] != ' ' && t[i] != 'T') return false;
    while (i < t.size() && (t[i] == ' ' || t[i] == 'T')) ++i;
    if (!ParseTime(t, i, h, mi, s)) return false;
  }
  // Month, day and year ranges are checked here and not while reading, so "2/30/2005" parses but
  // is refused at this point.
  return DateFromParts(y, m, d, h, mi, s, out);
}

// Leaves out the part that carries nothing: 38442 gives "3/31/2005", 38442.5625 gives "3/31/2005
// 1:30:00 PM", and 0.5625 gives "1:30:00 PM". Day 0 at midnight would leave no text, so it is
// written as "12:00:00 AM". An empty result means the date is out of range.
std::string FormatDate(DATE date) {
  int y, m, d, h, mi, s;
  if (!PartsFromDate(date, y, m, d, h, mi, s)) return {};
  char buf[64];
  std::string out;
  const bool hasDay = !(y == 1899 && m == 12 && d == 30);
  const bool hasTime = h != 0 || mi != 0 || s != 0;
  if (hasDay) {
    std::snprintf(buf, sizeof buf, "%d/%d/%d", m, d, y);
    out = buf;
  }
  if (hasTime || !hasDay) {
    int h12 = h % 12 == 0 ? 12 : h % 12;
    std::snprintf(buf, sizeof buf, "%d:%02d:%02d %s", h12, mi, s, h < 12 ? "AM" : "PM");
    if (!out.empty()) out += ' ';
    out += buf;
  }
  return out;
}

std::string FormatDouble(double v) {
  char buf[64];
  // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3".
  std::snprintf(buf, sizeof buf, "%.15G", v);
  std::string s = buf;
  // The platform writes exponents without leading zeros beyond two digits
  // ("1E+20"), as printf does; nothing to change but a negative zero.
  if (s == "-0") s = "0";
  return s;
}

// Types whose value NumberOf can give as a double. VT_EMPTY belongs here and counts as 0.
bool IsNumeric(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY:
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_R8:
    case VT_DATE:
    case VT_BOOL:
      return true;
    default:
      return false;
  }
}

double NumberOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1:
      return v.cVal;
    case VT_UI1:
      return v.bVal;
    case VT_I2:
      return v.iVal;
    case VT_I4:
      return v.lVal;
    case VT_R8:
      return v.dblVal;
    case VT_DATE:
      return v.date;
    case VT_BOOL:
      return v.boolVal ? -1.0 : 0.0;
    default:
      return 0.0;
  }
}

// Rounds half to even, as the platform's conversions to integers do.
bool RoundToInteger(double v, double lo, double hi, long long& out) {
  // NaN has to be stopped here: it would pass both range comparisons below and then be cast to an
  // integer.
  if (!std::isfinite(v)) return false;
  double r = std::nearbyint(v);
  // Exact halves go to the even neighbour: 2.5 is halved to 1.25, rounded to 1 and doubled to 2,
  // while 3.5 goes through 1.75 and 2 to 4.
  if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
  // The range is tested after rounding. For a byte, 255.4 fits as 255, but 255.5 rounds to 256 and
  // overflows.
  if (r < lo || r > hi) return false;
  out = static_cast<long long>(r);
  return true;
}

// Stores value in out as type vt. The source type matters only for VT_BOOL to VT_UI1. The tag is
// set last, so on failure out keeps the VT_EMPTY that Coerce gave it and owns nothing.
HRESULT NumberTo(double value, VARTYPE from, VARTYPE vt, VARIANT& out) {
  long long n = 0;
  switch (vt) {
    case VT_BOOL:
      out.boolVal = value != 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_R8:
      out.dblVal = value;
      break;
    case VT_DATE:
      // Written as a negated range test so that NaN, which fails each comparison, is refused as
      // well.
      if (!(value >= kMinDate && value <= kMaxDate + 1e-9)) return DISP_E_OVERFLOW;
      out.date = value;
      break;
    case VT_I1:
      if (!RoundToInteger(value, -128, 127, n)) return DISP_E_OVERFLOW;
      out.cVal = static_cast<CHAR>(n);
      break;
    case VT_UI1:
      // True is -1 and becomes the byte 255, as on the platform.
      if (from == VT_BOOL) {
        out.bVal = value != 0.0 ? 0xFF : 0;
        break;
      }
      if (!RoundToInteger(value, 0, 255, n)) return DISP_E_OVERFLOW;
      out.bVal = static_cast<BYTE>(n);
      break;
    case VT_I2:
      if (!RoundToInteger(value, -32768, 32767, n)) return DISP_E_OVERFLOW;
      out.iVal = static_cast<SHORT>(n);
      break;
    case VT_I4:
      if (!RoundToInteger(value, -2147483648.0, 2147483647.0, n)) return DISP_E_OVERFLOW;
      out.lVal = static_cast<LONG>(n);
      break;
    default:
      return DISP_E_TYPEMISMATCH;
  }
  out.vt = vt;
  return S_OK;
}

HRESULT Coerce(const VARIANT& s, USHORT flags, VARTYPE vt, VARIANT& out);

// The default value (DISPID_VALUE) of an object, converted.
HRESULT CoerceObject(const VARIANT& s, USHORT flags, VARTYPE vt, VARIANT& out) {
  if (flags & VARIANT_NOVALUEPROP) return DISP_E_TYPEMISMATCH;
  ComPtr<IDispatch> disp;
  if (s.vt == VT_DISPATCH) {
    // Takes a reference of its own, which keeps the object alive during Invoke even if the call
    // changes the VARIANT it came from.
    disp = s.pdispVal;
  } else if (s.punkVal) {
    if (FAILED(s.punkVal->QueryInterface(IID_IDispatch, disp.put_void())))
      return DISP_E_TYPEMISMATCH;
  }
  if (!disp) return DISP_E_TYPEMISMATCH;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  Variant value;
  HRESULT hr = disp->Invoke(DISPID_VALUE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                            nullptr);
  if (FAILED(hr)) return hr;
  // The added flag stops a second step: when the default value is again an object, it ends in a
  // type mismatch instead of a chain of calls that might not end.
  return Coerce(value, flags | VARIANT_NOVALUEPROP, vt, out);
}

// Converts s, which must not be by reference, into a fresh out that the caller owns on success.
// The order of the tests matters: equal types are copied before arrays, VT_NULL and VT_ERROR are
// refused, and objects and text are dealt with before the numeric path.
HRESULT Coerce(const VARIANT& s, USHORT flags, VARTYPE vt, VARIANT& out) {
  VariantInit(&out);
  const VARTYPE st = s.vt;
  if (vt == VT_EMPTY) return S_OK;
  // Also covers arrays of the same element type, which are copied whole; the next test refuses
  // other conversions from or to an array.
  if (st == vt) return VariantCopy(&out, &s);
  if ((st & VT_ARRAY) || (vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
  if (vt == VT_NULL) {
    if (st != VT_EMPTY) return DISP_E_TYPEMISMATCH;
    out.vt = VT_NULL;
    return S_OK;
  }
  if (st == VT_NULL || st == VT_ERROR || vt == VT_ERROR) return DISP_E_TYPEMISMATCH;

  if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
    if (st == VT_EMPTY) {
      out.vt = vt;
      out.punkVal = nullptr;
      return S_OK;
    }
    if (st != VT_UNKNOWN && st != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
    IUnknown* p = s.punkVal;
    if (!p) {
      out.vt = vt;
      out.punkVal = nullptr;
      return S_OK;
    }
    void* q = nullptr;
    HRESULT hr = p->QueryInterface(vt == VT_UNKNOWN ? IID_IUnknown : IID_IDispatch, &q);
    if (FAILED(hr)) return hr;
    out.vt = vt;
    // The reference that QueryInterface took passes to out, so there is no further AddRef.
    out.byref = q;
    return S_OK;
  }
  if (st == VT_UNKNOWN || st == VT_DISPATCH) return CoerceObject(s, flags, vt, out);

  if (st == VT_BSTR) {
    std::string text = BstrToText(s.bstrVal);
    if (vt == VT_DATE) {
      DATE d = 0;
      if (!ParseDate(text, d)) return DISP_E_TYPEMISMATCH;
      out.vt = VT_DATE;
      out.date = d;
      return S_OK;
    }
    if (vt == VT_BOOL) {
      std::string t = pm::platform::Trim(text, pm::platform::kBlanksAndTabs);
      if (cp1252::EqualsNoCase(t, "True") || cp1252::EqualsNoCase(t, "#TRUE#")) {
        out.vt = VT_BOOL;
        out.boolVal = VARIANT_TRUE;
        return S_OK;
      }
      if (cp1252::EqualsNoCase(t, "False") || cp1252::EqualsNoCase(t, "#FALSE#")) {
        out.vt = VT_BOOL;
        out.boolVal = VARIANT_FALSE;
        return S_OK;
      }
    }
    // Other targets take text as a number, so "2" becomes True for VT_BOOL. Empty or blank text is
    // a type mismatch, unlike VT_EMPTY, which converts to 0.
    double n = 0;
    if (!ParseNumber(text, n)) return DISP_E_TYPEMISMATCH;
    return NumberTo(n, VT_R8, vt, out);
  }

  // Catches types that no earlier test has vetted, such as an unknown tag in a VARIANT reached
  // through a reference.
  if (!IsNumeric(st)) return DISP_E_BADVARTYPE;
  if (vt == VT_BSTR) {
    std::string text;
    switch (st) {
      case VT_EMPTY:
        break;
      case VT_BOOL:
        if (flags & VARIANT_ALPHABOOL)
          text = s.boolVal ? "True" : "False";
        else
          text = s.boolVal ? "-1" : "0";
        break;
      case VT_R8:
        text = FormatDouble(s.dblVal);
        break;
      case VT_DATE:
        text = FormatDate(s.date);
        if (text.empty()) return DISP_E_OVERFLOW;
        break;
      default:
        text = std::to_string(static_cast<long long>(NumberOf(s)));
        break;
    }
    BSTR b = TextToBstr(text);
    if (!b) return E_OUTOFMEMORY;
    out.vt = VT_BSTR;
    out.bstrVal = b;
    return S_OK;
  }
  return NumberTo(NumberOf(s), st, vt, out);
}

}  // namespace

long LiveArrayCount() { return g_liveArrays.load(); }

bool DateFromParts(int year, int month, int day, int hour, int minute, int second, DATE& out) {
  if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day > last) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  long long days =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDateEpoch;
  double frac = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before day 0 the whole part counts down while the fraction still counts forward through the
  // day, so it is subtracted: 1899-12-29 06:00 is -1.25, not -0.75.
  out = days >= 0 ? days + frac : days - frac;
  return true;
}

bool PartsFromDate(DATE date, int& year, int& month, int& day, int& hour, int& minute,
                   int& second) {
  if (!(date >= kMinDate && date <= kMaxDate + 1e-9)) return false;
  long long whole = static_cast<long long>(std::trunc(date));
  // Rounds to the nearest second, since most times have no exact binary fraction and cutting off
  // could show one second less. fabs undoes the sign that DateFromParts gives the fraction before
  // day 0.
  long long secs = std::llround(std::fabs(date - static_cast<double>(whole)) * 86400.0);
  // A time within half a second of midnight rounds to 86400 and moves to the next day. Adding 1 is
  // right for negative days too: -1.999999 becomes day 0 at 0:00:00.
  if (secs >= 86400) {
    secs -= 86400;
    whole += 1;
  }
  CivilFromDays(whole + kDateEpoch, year, month, day);
  hour = static_cast<int>(secs / 3600);
  minute = static_cast<int>(secs / 60 % 60);
  second = static_cast<int>(secs % 60);
  // Rounding up at the very end of 9999-12-31 would reach the year 10000, which is refused here.
  return year <= 9999;
}

}  // namespace pm::com

using namespace pm::com;

// For storage that holds no value yet. It releases nothing, so a VARIANT that owns something needs
// VariantClear.
void VariantInit(VARIANTARG* pvarg) {
  if (!pvarg) return;
  std::memset(pvarg, 0, sizeof *pvarg);
  pvarg->vt = VT_EMPTY;
}

// Releases what the VARIANT owns and leaves it VT_EMPTY. When the type is unknown or the array is
// locked, it fails and leaves the VARIANT unchanged.
HRESULT VariantClear(VARIANTARG* pvarg) {
  if (!pvarg) return E_INVALIDARG;
  const VARTYPE vt = pvarg->vt;
  if (!TypeKnown(vt)) return DISP_E_BADVARTYPE;
  // A by-reference VARIANT owns nothing; its target is left alone and only the pointer is
  // forgotten.
  if (!(vt & VT_BYREF)) {
    if (vt & VT_ARRAY) {
      HRESULT hr = SafeArrayDestroy(pvarg->parray);
      if (FAILED(hr)) return hr;
    } else if (vt == VT_BSTR) {
      SysFreeString(pvarg->bstrVal);
    } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
      if (pvarg->punkVal) pvarg->punkVal->Release();
    }
  }
  VariantInit(pvarg);
  return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
  if (!pvargDest || !pvargSrc) return E_INVALIDARG;
  if (pvargDest == pvargSrc) return S_OK;
  const VARTYPE vt = pvargSrc->vt;
  if (!TypeKnown(vt)) return DISP_E_BADVARTYPE;
  // The bitwise copy shares the source's pointers until the branches below give it a string, array
  // or reference of its own.
  VARIANT copy = *pvargSrc;
  if (!(vt & VT_BYREF)) {
    if (vt & VT_ARRAY) {
      HRESULT hr = SafeArrayCopy(pvargSrc->parray, &copy.parray);
      if (FAILED(hr)) return hr;
    } else if (vt == VT_BSTR) {
      if (pvargSrc->bstrVal) {
        copy.bstrVal = SysAllocStringLen(pvargSrc->bstrVal, SysStringLen(pvargSrc->bstrVal));
        if (!copy.bstrVal) return E_OUTOFMEMORY;
      }
    } else if (vt == VT_UNKNOWN || vt == VT_DISPATCH) {
      if (copy.punkVal) copy.punkVal->AddRef();
    }
  }
  // The destination is cleared only once the copy is complete. A failed copy thus leaves it
  // intact, and the source may even lie inside an array the destination owns.
  HRESULT hr = VariantClear(pvargDest);
  if (FAILED(hr)) {
    VariantClear(&copy);
    return hr;
  }
  *pvargDest = copy;
  return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags,
                          VARTYPE vt) {
  if (!pvargDest || !pvarSrc) return E_INVALIDARG;
  if (!TypeKnown(pvarSrc->vt)) return DISP_E_BADVARTYPE;
  if (vt & VT_BYREF) return DISP_E_TYPEMISMATCH;
  if (vt != VT_EMPTY && vt != VT_NULL && !TypeKnown(vt)) return DISP_E_BADVARTYPE;
  VARIANT view;
  const VARIANT* src = pvarSrc;
  if (src->vt & VT_BYREF) {
    // view only borrows its value, so no path below clears it; Coerce makes its own copy of
    // whatever it keeps.
    HRESULT hr = Dereference(*src, view);
    if (FAILED(hr)) return hr;
    src = &view;
  }
  VARIANT result;
  HRESULT hr = Coerce(*src, wFlags, vt, result);
  if (FAILED(hr)) return hr;
  // Source and destination may be the same VARIANT: the result no longer depends on the source
  // when this clears it.
  hr = VariantClear(pvargDest);
  if (FAILED(hr)) {
    VariantClear(&result);
    return hr;
  }
  *pvargDest = result;
  return S_OK;
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
  return NewArray(vt, cDims, rgsabound);
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
  SAFEARRAYBOUND b{cElements, lLbound};
  return NewArray(vt, 1, &b);
}

// A null handle succeeds and does nothing. A locked array stays in place, and a handle already
// destroyed is refused because it has left the table.
HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
  if (!psa) return S_OK;
  std::unique_ptr<ArrayBlock> block;
  {
    ArrayTable& t = Arrays();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.blocks.find(psa);
    if (it == t.blocks.end()) return E_INVALIDARG;
    if (it->second->sa.cLocks > 0) return DISP_E_ARRAYISLOCKED;
    block = std::move(it->second);
    t.blocks.erase(it);
  }
  --g_liveArrays;
  // Elements may hold arrays and objects of their own; release them outside
  // the table's lock.
  std::size_t total = 0;
  TotalElements(block->sa, total);
  ReleaseElements(*block, 0, total);
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) {
  ArrayBlock* b = FindArray(psa);
  return b ? b->sa.cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* psa) {
  ArrayBlock* b = FindArray(psa);
  return b ? b->sa.cbElements : 0;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
  if (!pvt) return E_INVALIDARG;
  ArrayBlock* b = FindArray(psa);
  if (!b) return E_INVALIDARG;
  *pvt = b->vt;
  return S_OK;
}

static HRESULT Bound(SAFEARRAY* psa, UINT nDim, LONG* out, bool upper) {
  if (!out) return E_INVALIDARG;
  ArrayBlock* b = FindArray(psa);
  if (!b) return E_INVALIDARG;
  if (nDim < 1 || nDim > b->sa.cDims) return DISP_E_BADINDEX;
  // nDim counts from 1 at the leftmost dimension, against the stored order: in a 2 x 3 array,
  // dimension 1 is rgsabound[1]. An empty dimension has an upper bound one below its lower bound.
  const SAFEARRAYBOUND& bound = b->sa.rgsabound[b->sa.cDims - nDim];
  *out = upper ? static_cast<LONG>(bound.lLbound + static_cast<long long>(bound.cElements) - 1)
               : bound.lLbound;
  return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
  return Bound(psa, nDim, plLbound, false);
}
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
  return Bound(psa, nDim, plUbound, true);
}

// Locks are counted. While the count is above 0, SafeArrayDestroy and SafeArrayRedim refuse, which
// keeps pvData valid; reading and writing elements stays allowed.
HRESULT SafeArrayLock(SAFEARRAY* psa) {
  ArrayBlock* b = FindArray(psa);
  if (!b) return E_INVALIDARG;
  ++b->sa.cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
  ArrayBlock* b = FindArray(psa);
  if (!b) return E_INVALIDARG;
  if (b->sa.cLocks == 0) return E_UNEXPECTED;
  --b->sa.cLocks;
  return S_OK;
}

// Each success must be paired with SafeArrayUnaccessData, or the array can no longer be destroyed
// or resized. The data pointer is null for an array without elements.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
  if (!ppvData) return E_INVALIDARG;
  HRESULT hr = SafeArrayLock(psa);
  if (FAILED(hr)) return hr;
  *ppvData = psa->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

// Hands out an element the caller then owns: a new string, an added reference or a deep copy of a
// VARIANT. What pv held before is overwritten without being released.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (!rgIndices || !pv) return E_INVALIDARG;
  ArrayBlock* b = FindArray(psa);
  if (!b) return E_INVALIDARG;
  std::size_t off = 0;
  if (!ElementOffset(b->sa, rgIndices, off)) return DISP_E_BADINDEX;
  void* e = b->data.data() + off * b->sa.cbElements;
  switch (b->vt) {
    case VT_BSTR: {
      BSTR s = *static_cast<BSTR*>(e);
      BSTR copy = nullptr;
      if (s) {
        copy = SysAllocStringLen(s, SysStringLen(s));
        if (!copy) return E_OUTOFMEMORY;
      }
      *static_cast<BSTR*>(pv) = copy;
      return S_OK;
    }
    case VT_VARIANT: {
      VARIANT* out = static_cast<VARIANT*>(pv);
      VariantInit(out);
      return VariantCopy(out, static_cast<VARIANT*>(e));
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      IUnknown* p = *static_cast<IUnknown**>(e);
      if (p) p->AddRef();
      *static_cast<IUnknown**>(pv) = p;
      return S_OK;
    }
    default:
      std::memcpy(pv, e, b->sa.cbElements);
      return S_OK;
  }
}

// For VT_BSTR, VT_UNKNOWN and VT_DISPATCH, pv is the string or object pointer itself and may be
// null; for other types it is the address of the value. The array stores a copy or a reference of
// its own, so the caller keeps what it passed.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
  if (!rgIndices) return E_INVALIDARG;
  ArrayBlock* b = FindArray(psa);
  if (!b) return E_INVALIDARG;
  std::size_t off = 0;
  if (!ElementOffset(b->sa, rgIndices, off)) return DISP_E_BADINDEX;
  void* e = b->data.data() + off * b->sa.cbElements;
  switch (b->vt) {
    case VT_BSTR: {
      BSTR s = static_cast<BSTR>(pv);
      BSTR copy = nullptr;
      if (s) {
        copy = SysAllocStringLen(s, SysStringLen(s));
        if (!copy) return E_OUTOFMEMORY;
      }
      // The old string goes only after the copy exists, so a failed allocation leaves the element
      // as it was and pv may be the stored string itself.
      SysFreeString(*static_cast<BSTR*>(e));
      *static_cast<BSTR*>(e) = copy;
      return S_OK;
    }
    case VT_VARIANT:
      if (!pv) return E_INVALIDARG;
      return VariantCopy(static_cast<VARIANT*>(e), static_cast<VARIANT*>(pv));
    case VT_UNKNOWN:
    case VT_DISPATCH: {
      IUnknown* p = static_cast<IUnknown*>(pv);
      // The new reference is taken before the old one is dropped; putting back the object already
      // stored could otherwise destroy it.
      if (p) p->AddRef();
      IUnknown*& slot = *static_cast<IUnknown**>(e);
      if (slot) slot->Release();
      slot = p;
      return S_OK;
    }
    default:
      if (!pv) return E_INVALIDARG;
      std::memcpy(e, pv, b->sa.cbElements);
      return S_OK;
  }
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
  if (!ppsaOut) return E_INVALIDARG;
  *ppsaOut = nullptr;
  if (!psa) return S_OK;
  ArrayBlock* b = FindArray(psa);
  if (!b) return E_INVALIDARG;
  SAFEARRAYBOUND bounds[2];
  // Turns the stored bounds back to left-to-right order, because NewArray reverses them again. Two
  // entries suffice, as NewArray makes no array with more dimensions.
  for (USHORT d = 0; d < b->sa.cDims; ++d) bounds[d] = b->sa.rgsabound[b->sa.cDims - 1 - d];
  SAFEARRAY* copy = NewArray(b->vt, b->sa.cDims, bounds);
  if (!copy) return E_OUTOFMEMORY;
  ArrayBlock* c = FindArray(copy);
  std::size_t total = 0;
  TotalElements(b->sa, total);
  for (std::size_t i = 0; i < total; ++i) {
    void* from = b->data.data() + i * b->sa.cbElements;
    void* to = c->data.data() + i * c->sa.cbElements;
    if (b->vt == VT_BSTR) {
      BSTR s = *static_cast<BSTR*>(from);
      if (s && !(*static_cast<BSTR*>(to) = SysAllocStringLen(s, SysStringLen(s)))) {
        // Elements not yet copied are still zero, so destroying the partial copy releases exactly
        // what it has acquired.
        SafeArrayDestroy(copy);
        return E_OUTOFMEMORY;
      }
    } else if (b->vt == VT_VARIANT) {
      HRESULT hr = VariantCopy(static_cast<VARIANT*>(to), static_cast<VARIANT*>(from));
      if (FAILED(hr)) {
        SafeArrayDestroy(copy);
        return hr;
      }
    } else {
      std::memcpy(to, from, b->sa.cbElements);
      if (b->vt == VT_UNKNOWN || b->vt == VT_DISPATCH) {
        IUnknown* p = *static_cast<IUnknown**>(to);
        if (p) p->AddRef();
      }
    }
  }
  *ppsaOut = copy;
  return S_OK;
}

// Replaces the bounds of the rightmost dimension only. That one moves slowest, so the elements
// that remain keep their offsets: going from 2 x 3 to 2 x 4 keeps the first 6 and adds 2 zeroed
// ones.
HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew) {
  if (!psaboundNew) return E_INVALIDARG;
  ArrayBlock* b = FindArray(psa);
  if (!b) return E_INVALIDARG;
  if (b->sa.cLocks > 0) return DISP_E_ARRAYISLOCKED;
  SAFEARRAY resized = b->sa;
  resized.rgsabound[0] = *psaboundNew;
  std::size_t oldTotal = 0, newTotal = 0;
  TotalElements(b->sa, oldTotal);
  if (!TotalElements(resized, newTotal)) return E_OUTOFMEMORY;
  // Elements cut off must be released while their bytes still exist. Shrinking the vector
  // afterwards allocates nothing, so the allocation failure below arises only when growing, before
  // anything has changed.
  if (newTotal < oldTotal) ReleaseElements(*b, newTotal, oldTotal);
  try {
    b->data.resize(newTotal * b->sa.cbElements, 0);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  b->sa.rgsabound[0] = *psaboundNew;
  // Resizing may move the storage, so the pointer is taken anew; pointers obtained earlier are no
  // longer valid.
  b->sa.pvData = b->data.empty() ? nullptr : b->data.data();
  return S_OK;
}
