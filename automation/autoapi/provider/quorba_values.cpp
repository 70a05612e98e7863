// Property data types: value counts, flags, native value types, value ids,
// and the reading of a property value into a VARIANT.
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/message_text.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "automation/autoapi/provider/quorba_value_types.h"
#include "platform/com/bstr.h"
#include "procdata/core/heap.h"
#include "procdata/objectapi/meta_model.h"
#include "procdata/objectapi/zq_base.h"

namespace QuorbaProxy {

namespace values {

// Turns property values of the object model into VARIANTs, and tells how many values a property
// has, its flags and the type a reader gets. ReadProperty and ReadMetaPropertyValue fetch a uProp
// with its data type; ValueToVariant clears the result, copies the value out through ReadValue and
// then lets ReleaseValue free what the read handed over. ReadValue passes members of compound
// values to ReadMember, single elements to ReadElement and whole vectors to ReadVector. A value id
// of VT_EMPTY stands for the whole value. The type, member and vector helpers in the values
// namespace also serve the writing of values.
bool IsCompound(long t) {
  return t == DataType::DT_LPLOGFONT || t == DataType::DT_sDate || t == DataType::DT_POINT ||
         t == DataType::DT_RECT;
}
// This is a range test on the enumeration, so a type numbered between DT_sSelList and DT_sRefArray
// counts as a vector, and VectorCount and VectorData need a case for it.
bool IsVector(long t) { return t >= DataType::DT_sSelList && t <= DataType::DT_sRefArray; }

// Members of the compound types: names accepted, the name produced.
const Member kFontMembers[] = {
    {"lfHeight", nullptr},         {"lfWidth", nullptr},         {"lfEscapement", nullptr},
    {"lfOrientation", nullptr},    {"lfWeight", nullptr},        {"lfItalic", nullptr},
    {"lfUnderline", nullptr},      {"lfStrikeOut", nullptr},     {"lfCharSet", nullptr},
    {"lfOutPrecision", nullptr},   {"lfClipPrecision", nullptr}, {"lfQuality", nullptr},
    {"lfPitchAndFamily", nullptr}, {"lfFaceName", nullptr}};
// The index in this list is the member's position: "month" and "m" both find 1. ReadMember and the
// writing of dates rely on the order year, month, day.
const Member kDateMembers[] = {{"y", "year"}, {"m", "month"}, {"d", "day"}};
const Member kPointMembers[] = {{"x", nullptr}, {"y", nullptr}};
// The order is that of the LONG arrays built from a RECT when it is read or written, so position 2
// has to stay the right side.
const Member kRectMembers[] = {
    {"left", nullptr}, {"top", nullptr}, {"right", nullptr}, {"bottom", nullptr}};

Members MembersOf(long t) {
  switch (t) {
    case DataType::DT_LPLOGFONT:
      // The count has to equal the length of the list, since FindMember walks that many entries.
      // ReadMember and GetNativeValueType also split the fourteen font members by position.
      return {kFontMembers, 14};
    case DataType::DT_sDate:
      return {kDateMembers, 3};
    case DataType::DT_POINT:
      return {kPointMembers, 2};
    case DataType::DT_RECT:
      return {kRectMembers, 4};
    default:
      return {nullptr, 0};
  }
}

bool IsMemberId(const VARIANT& id) { return id.vt == VT_BSTR || id.vt == VT_I2 || id.vt == VT_I4; }
bool IsIndexId(const VARIANT& id) { return id.vt == VT_I2 || id.vt == VT_I4; }

// The member a value id names (by exact name or position), -1 for none.
long FindMember(long t, const VARIANT& id) {
  const Members m = MembersOf(t);
  // A position of -1 matches no entry, so a text id is compared by name alone, and a negative or
  // too large number runs through the loop and ends as -1.
  long position = -1;
  std::string name;
  if (id.vt == VT_I2)
    position = id.iVal;
  else if (id.vt == VT_I4)
    position = id.lVal;
  else if (id.vt == VT_BSTR)
    name = pm::com::BstrToText(id.bstrVal);
  for (long i = 0; i < m.count; ++i) {
    if (i == position) return i;
    // The comparison is exact, so "Left" does not find "left", and the text "0" is not taken as
    // position 0.
    if (id.vt == VT_BSTR &&
        (name == m.list[i].name || (m.list[i].alias && name == m.list[i].alias)))
      return i;
  }
  return -1;
}

// Gives the count as the value stores it, which ReadValue and ReadVector check for being negative
// before they use it. A type that is no vector has 0.
long VectorCount(long t, const uProp& v) {
  switch (t) {
    case DataType::DT_sSelList:
      return v.sel.count;
    case DataType::DT_sCharArray:
      return v.chars.count;
    case DataType::DT_sShortArray:
      return v.shorts.count;
    case DataType::DT_sLongArray:
      return v.longs.count;
    case DataType::DT_sDoubleArray:
      return v.doubles.count;
    case DataType::DT_sStrArray:
      return v.strs.count;
    case DataType::DT_sByteArray:
      return v.bytes.count;
    case DataType::DT_sPointArray:
      return v.points.count;
    case DataType::DT_sRefArray:
      return v.refs.count;
    default:
      return 0;
  }
}

// The element storage of a vector (a single selection keeps its one value
// in place).
const void* VectorData(long t, const uProp& v) {
  switch (t) {
    case DataType::DT_sSelList:
      // With a count of 1 the result points into v itself, so it is good only as long as v lives,
      // and it must not be freed as a heap block.
      return v.sel.count == 1 ? &v.sel.single : v.sel.items;
    case DataType::DT_sCharArray:
      return v.chars.items;
    case DataType::DT_sShortArray:
      return v.shorts.items;
    case DataType::DT_sLongArray:
      return v.longs.items;
    case DataType::DT_sDoubleArray:
      return v.doubles.items;
    case DataType::DT_sStrArray:
      return v.strs.items;
    case DataType::DT_sByteArray:
      return v.bytes.items;
    case DataType::DT_sPointArray:
      return v.points.items;
    case DataType::DT_sRefArray:
      return v.refs.items;
    default:
      return nullptr;
  }
}

}  // namespace values

namespace {

using namespace values;

using DT = DataType::DataType_e;

// These codes are what GetNativeValueType answers and what ConvertValueId takes as the requested
// form. ConvertValueId produces only ULVT_I2, ULVT_I4 and ULVT_BSTR, or a plain copy for
// ULVT_DEFAULT; other codes give an empty result.
enum : long {
  ULVT_NULL = 0,
  ULVT_I2 = 1,
  ULVT_I4 = 2,
  ULVT_UI1 = 3,
  ULVT_R8 = 5,
  ULVT_BOOLEAN = 6,
  ULVT_DATE = 10,
  ULVT_BSTR = 11,
  ULVT_OBJID = 15,
  ULVT_BLOB = 16,
  ULVT_DEFAULT = 17,
  ULVT_RECT = 21,
  ULVT_POINT = 22,
};

// Overwrites the VARIANT without clearing it, so it must own nothing beforehand; ValueToVariant
// sees to that for the reads. The new BSTR then belongs to the VARIANT.
void SetBstr(VARIANT* out, std::string_view text) {
  out->vt = VT_BSTR;
  out->bstrVal = pm::com::TextToBstr(text);
}

// A null id reads as "0", which the writing of references takes as one of its null forms.
std::string IdText(const PtUCId* id) {
  if (!id) return "0";
  BSTR text = Ulmec::ObjectIdToText(*id);
  std::string out = pm::com::BstrToText(text);
  SysFreeString(text);
  return out;
}

std::string RefText(ZQBase* object) {
  if (!object) return "0";
  // An object may have no origin id yet. GetZQID is then called for its effect on the object and
  // its own result is dropped; the origin id is asked for again below, and if there is still none
  // the text is "0".
  if (!object->GetOriginId()) {
    VARIANT scratch;
    VariantInit(&scratch);
    object->GetZQID(scratch);
    VariantClear(&scratch);
  }
  return IdText(object->GetOriginId());
}

// A one-dimensional array of n elements of type vt, filled by put(i, data).
template <class Put>
bool MakeVector(VARIANT* out, VARTYPE vt, long n, Put put) {
  // The count is cast to an unsigned type, so n must not be negative; ReadVector refuses such a
  // count first. With n of 0 the result is an empty array, which is a success.
  SAFEARRAY* array = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(n));
  if (!array) return false;
  for (long i = 0; i < n; ++i) {
    LONG index = i;
    // One failed element gives up the whole array. The VARIANT is set after the loop, so on
    // failure it never holds a destroyed array.
    if (FAILED(put(array, &index, i))) {
      SafeArrayDestroy(array);
      return false;
    }
  }
  out->vt = static_cast<VARTYPE>(VT_ARRAY | vt);
  out->parray = array;
  return true;
}

bool LongsArray(VARIANT* out, const LONG* values, long n) {
  return MakeVector(out, VT_I4, n, [&](SAFEARRAY* a, LONG* at, long i) {
    LONG v = values[i];
    return SafeArrayPutElement(a, at, &v);
  });
}

bool BstrArray(VARIANT* out, long n, const std::function<bool(long, std::string&)>& text) {
  return MakeVector(out, VT_BSTR, n, [&](SAFEARRAY* a, LONG* at, long i) -> HRESULT {
    std::string t;
    if (!text(i, t)) return S_OK;  // a null element stays a null BSTR
    BSTR b = pm::com::TextToBstr(t);
    // SafeArrayPutElement stores its own copy of a BSTR, so the one made here is freed whether or
    // not the call succeeds.
    const HRESULT hr = SafeArrayPutElement(a, at, b);
    SysFreeString(b);
    return hr;
  });
}

bool ReadMember(const uProp& v, long t, const VARIANT& id, VARIANT* out) {
  if (!IsMemberId(id)) return t == DataType::DT_RECT;  // RECT: success, left empty
  // This test comes before the member is looked up and before the pointer is used below. A font
  // without storage therefore reads as the text "0" for an id of any accepted kind, even one that
  // names no member.
  if (t == DataType::DT_LPLOGFONT && !v.pLogFont) {
    SetBstr(out, "0");
    return true;
  }
  const long member = FindMember(t, id);
  if (member < 0) return t == DataType::DT_sDate;  // a date: success, left empty
  switch (t) {
    case DataType::DT_LPLOGFONT: {
      const LOGFONT& f = *v.pLogFont;
      // The two arrays follow the order of kFontMembers: positions 0 to 4 are the LONG fields, 5
      // to 12 the BYTE fields and 13 the face name. For example lfItalic is position 5 and so
      // bytes[0].
      const LONG longs[5] = {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight};
      const BYTE bytes[8] = {f.lfItalic,  f.lfUnderline,     f.lfStrikeOut,
                             f.lfCharSet, f.lfOutPrecision,  f.lfClipPrecision,
                             f.lfQuality, f.lfPitchAndFamily};
      if (member < 5) {
        out->vt = VT_I4;
        out->lVal = longs[member];
      } else if (member < 13) {
        out->vt = VT_UI1;
        out->bVal = bytes[member - 5];
      } else {
        // The length is bounded so that a face name filling its array without a terminator is not
        // read past its end.
        SetBstr(out, std::string_view(f.lfFaceName, strnlen(f.lfFaceName, LF_FACESIZE - 1)));
      }
      return true;
    }
    case DataType::DT_sDate: {
      const SHORT parts[3] = {static_cast<SHORT>(ZQDateYear(v.date)),
                              static_cast<SHORT>(ZQDateMonth(v.date)),
                              static_cast<SHORT>(ZQDateDay(v.date))};
      out->vt = VT_I2;
      out->iVal = parts[member];
      return true;
    }
    case DataType::DT_POINT:
      out->vt = VT_I4;
      out->lVal = member == 0 ? v.pt.x : v.pt.y;
      return true;
    case DataType::DT_RECT: {
      const LONG parts[4] = {v.rc.left, v.rc.top, v.rc.right, v.rc.bottom};
      out->vt = VT_I4;
      out->lVal = parts[member];
      return true;
    }
    default:
      return false;
  }
}

bool ReadElement(const uProp& v, long t, long i, VARIANT* out) {
  switch (t) {
    case DataType::DT_sSelList: {
      out->vt = VT_I2;
      // A selection of one keeps its value in place of a list, so items must not be followed when
      // the count is 1.
      out->iVal = v.sel.count == 1 ? v.sel.single : v.sel.items[i];
      return true;
    }
    case DataType::DT_sShortArray:
      out->vt = VT_I2;
      out->iVal = v.shorts.items[i];
      return true;
    case DataType::DT_sCharArray:
      // The characters are not separate texts with terminators, so the length of 1 is given
      // explicitly.
      SetBstr(out, std::string_view(&v.chars.items[i], 1));
      return true;
    case DataType::DT_sLongArray:
      out->vt = VT_I4;
      out->lVal = v.longs.items[i];
      return true;
    case DataType::DT_sDoubleArray:
      out->vt = VT_R8;
      out->dblVal = v.doubles.items[i];
      return true;
    case DataType::DT_sStrArray:
      SetBstr(out, v.strs.items[i] ? v.strs.items[i] : "");
      return true;
    case DataType::DT_sByteArray:
      out->vt = VT_UI1;
      out->bVal = v.bytes.items[i];
      return true;
    case DataType::DT_sPointArray: {
      // A single point is returned as a VT_I4 array of two elements, x then y, the same form as a
      // whole DT_POINT value.
      const LONG xy[2] = {v.points.items[i].x, v.points.items[i].y};
      return LongsArray(out, xy, 2);
    }
    case DataType::DT_sRefArray:
      // A null reference read as one element gives "0", while reading the whole vector leaves a
      // null BSTR in its place.
      SetBstr(out, RefText(v.refs.items[i]));
      return true;
    default:
      return false;
  }
}

bool ReadVector(const uProp& v, long t, VARIANT* out) {
  const long n = VectorCount(t, v);
  if (n < 0) return false;
  switch (t) {
    case DataType::DT_sSelList:
    case DataType::DT_sShortArray:
      return MakeVector(out, VT_I2, n, [&](SAFEARRAY* a, LONG* at, long i) {
        VARIANT e;
        VariantInit(&e);
        // Going through ReadElement covers the selection of one that is kept in place. Both types
        // yield VT_I2, so the temporary VARIANT owns nothing to clear.
        ReadElement(v, t, i, &e);
        return SafeArrayPutElement(a, at, &e.iVal);
      });
    case DataType::DT_sLongArray:
      return LongsArray(out, v.longs.items, n);
    case DataType::DT_sDoubleArray:
      return MakeVector(out, VT_R8, n, [&](SAFEARRAY* a, LONG* at, long i) {
        double d = v.doubles.items[i];
        return SafeArrayPutElement(a, at, &d);
      });
    case DataType::DT_sByteArray:
      return MakeVector(out, VT_UI1, n, [&](SAFEARRAY* a, LONG* at, long i) {
        BYTE b = v.bytes.items[i];
        return SafeArrayPutElement(a, at, &b);
      });
    case DataType::DT_sCharArray:
      return BstrArray(out, n, [&](long i, std::string& s) {
        s.assign(1, v.chars.items[i]);
        return true;
      });
    case DataType::DT_sStrArray:
      return BstrArray(out, n, [&](long i, std::string& s) {
        s = v.strs.items[i] ? v.strs.items[i] : "";
        return true;
      });
    case DataType::DT_sRefArray:
      return BstrArray(out, n, [&](long i, std::string& s) {
        if (!v.refs.items[i]) return false;
        s = RefText(v.refs.items[i]);
        return true;
      });
    case DataType::DT_sPointArray: {
      // The result has two dimensions, n by 2, both starting at 0: at[0] picks the point and at[1]
      // picks x or y. The writing of point vectors accepts a two-dimensional VT_I4 array read the
      // same way.
      SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(n), 0}, {2, 0}};
      SAFEARRAY* array = SafeArrayCreate(VT_I4, 2, bounds);
      if (!array) return false;
      for (long i = 0; i < n; ++i) {
        for (LONG k = 0; k < 2; ++k) {
          LONG at[2] = {static_cast<LONG>(i), k};
          LONG value = k == 0 ? v.points.items[i].x : v.points.items[i].y;
          if (FAILED(SafeArrayPutElement(array, at, &value))) {
            SafeArrayDestroy(array);
            return false;
          }
        }
      }
      out->vt = VT_ARRAY | VT_I4;
      out->parray = array;
      return true;
    }
    default:
      return false;
  }
}

// Expects a cleared result, because some paths succeed without setting it. The simple types ignore
// the value id; only compound types and vectors look at it.
bool ReadValue(uProp& v, long t, const VARIANT& id, VARIANT* out) {
  const bool whole = id.vt == VT_EMPTY;
  switch (t) {
    case DataType::DT_Invalid:
      out->vt = VT_ERROR;
      out->scode = 0;
      return true;
    case DataType::DT_char:
      SetBstr(out, std::string_view(&v.cVal, 1));
      return true;
    case DataType::DT_short:
      out->vt = VT_I2;
      out->iVal = v.sVal;
      return true;
    case DataType::DT_long:
      out->vt = VT_I4;
      out->lVal = v.lVal;
      return true;
    case DataType::DT_double:
      out->vt = VT_R8;
      out->dblVal = v.dVal;
      return true;
    case DataType::DT_LPSTR: {
      const auto raw = reinterpret_cast<std::uintptr_t>(v.pszVal);
      // A pointer value below 256 is taken as a character code held in place of an address: 65
      // gives "A" and 0 the empty text. Following it as a pointer would read memory that holds no
      // text.
      if (raw < 256) {
        const char c = static_cast<char>(raw);
        SetBstr(out, raw == 0 ? std::string_view() : std::string_view(&c, 1));
      } else {
        SetBstr(out, v.pszVal);
      }
      return true;
    }
    case DataType::DT_LPNewStr:
      SetBstr(out, v.pszVal ? v.pszVal : "");
      return true;
    case DataType::DT_CString:
    case DataType::DT_NewCString:
      SetBstr(out, v.pStr ? *v.pStr : std::string());
      return true;
    case DataType::DT_BOOL:
      out->vt = VT_BOOL;
      out->boolVal = v.bVal ? VARIANT_TRUE : VARIANT_FALSE;
      return true;
    case DataType::DT_ref:
      SetBstr(out, RefText(v.pRef));
      return true;
    case DataType::DT_LPZQID:
      SetBstr(out, IdText(v.pId));
      return true;
    case DataType::DT_Byte:
      out->vt = VT_UI1;
      out->bVal = v.byVal;
      return true;
    case DataType::DT_LPLOGFONT:
      // A font has no form as a whole and can be read only member by member.
      if (whole) return false;
      return ReadMember(v, t, id, out);
    case DataType::DT_sDate:
      if (whole) {
        DATE date = 0;
        // Parts that make no date, such as those of an unset one, give the DATE 0, which
        // Automation shows as 30 December 1899. The read still succeeds.
        if (!pm::com::DateFromParts(ZQDateYear(v.date), ZQDateMonth(v.date), ZQDateDay(v.date), 0,
                                    0, 0, date))
          date = 0;
        out->vt = VT_DATE;
        out->date = date;
        return true;
      }
      return ReadMember(v, t, id, out);
    case DataType::DT_POINT:
      if (whole) {
        const LONG xy[2] = {v.pt.x, v.pt.y};
        return LongsArray(out, xy, 2);
      }
      return ReadMember(v, t, id, out);
    case DataType::DT_RECT:
      if (whole) {
        const LONG r[4] = {v.rc.left, v.rc.top, v.rc.right, v.rc.bottom};
        return LongsArray(out, r, 4);
      }
      return ReadMember(v, t, id, out);
    default:
      break;
  }
  if (!IsVector(t)) return false;
  // This check lets ReadVector and ReadElement use the storage without testing it. A count of 0
  // passes even without storage, so an empty vector reads as an empty array.
  if (VectorCount(t, v) < 0 || (VectorCount(t, v) > 0 && !VectorData(t, v))) return false;
  if (whole) return ReadVector(v, t, out);
  const long index = CQuorbaProxy::ValueIdToIndex(id);
  // ValueIdToIndex does not know the size of the vector, so the range is checked here: with 3
  // elements, 0 to 2 are read and 3 is refused.
  if (index < 0 || index >= VectorCount(t, v)) return false;
  return ReadElement(v, t, index, out);
}

}  // namespace

// Types 0 to 9 and 11 to 14 answer 4, the rest 1, so 10 and 15 give 1. BuildRemoval refuses to
// remove a single member or element from a type that answers 4.
long CQuorbaProxy::GetPropertyFlags(long t) {
  return (t >= 0 && t <= 9) || (t >= 11 && t <= 14) ? 4 : 1;
}

long CQuorbaProxy::CountValues(long t, uProp& value, bool describedType) {
  if (t < 0 || t > 26) return 0;
  // Here t is the type that a meta property describes and not the type of the value passed in, so
  // the value is neither counted nor released. A described vector counts as 1, as it has no
  // elements to count.
  if (describedType) {
    if (t == 0) return 0;
    if (IsCompound(t)) return MembersOf(t).count;
    return 1;
  }
  long n;
  if (IsCompound(t))
    n = MembersOf(t).count;
  else if (IsVector(t))
    n = VectorCount(t, value);
  else
    n = t == 0 ? 0 : 1;
  // The value was fetched for counting only, so it ends its life here and callers must not use its
  // storage afterwards.
  ReleaseValue(value, t);
  return n;
}

long CQuorbaProxy::GetValueCount(ZQBase* object, long propertyId) {
  if (!object) return 0;
  uProp value = ZQNullValue();
  DWORD flags = 0;
  // The result of the call is not looked at. Simple and compound types are counted from the type
  // alone, so a RECT property counts 4 even when the object holds no value for it.
  object->GetProperty(propertyId, value, flags);
  return CountValues(ZQBase::GetPropertyDataType(propertyId), value, false);
}

long CQuorbaProxy::GetMetaValueCount(const CMetaProperty* property) {
  if (!property) return 0;
  uProp value = ZQNullValue();
  const long t = property->GetPropertyValue(value);
  // The value of this one property is itself a data type number, so the count is that of the type
  // it names: the number of DT_RECT gives 4.
  if (property->GetPropertyName() == Ulmec::LoadModuleString(Ulmec::kStrDataType))
    return CountValues(value.lVal, value, true);
  return CountValues(t, value, false);
}

// Tells the type from the data type and the kind of id alone, without a value at hand. An element
// index is therefore not checked against the vector's size.
long CQuorbaProxy::GetNativeValueType(long t, const VARIANT& id) {
  const bool given = id.vt != VT_EMPTY;
  switch (t) {
    case 0:
      return ULVT_NULL;
    case 1:
    case 6:
    case 7:
    case 8:
    case 9:
      return ULVT_BSTR;
    case 2:
    case 4:
      return ULVT_I2;
    case 3:
      return ULVT_I4;
    case 5:
      return ULVT_R8;
    case 11:
      return ULVT_BOOLEAN;
    case 12:
    case 13:
      return ULVT_OBJID;
    case 14:
      return ULVT_UI1;
    case 15:
      return ULVT_DATE;
    case 10: {
      if (!given || !IsMemberId(id)) return ULVT_NULL;
      const long m = FindMember(t, id);
      if (m < 0) return ULVT_NULL;
      // The limits are the same as in ReadMember: lfWeight at 4 is a ULVT_I4, lfItalic at 5 a
      // ULVT_UI1 and lfFaceName at 13 a ULVT_BSTR. The two places have to change together.
      return m < 5 ? ULVT_I4 : m < 13 ? ULVT_UI1 : ULVT_BSTR;
    }
    case 16:
      if (!given) return ULVT_POINT;
      return IsMemberId(id) && FindMember(t, id) >= 0 ? ULVT_I4 : ULVT_NULL;
    case 17:
      if (!given) return ULVT_RECT;
      return IsMemberId(id) && FindMember(t, id) >= 0 ? ULVT_I4 : ULVT_NULL;
    default:
      break;
  }
  if (!IsVector(t)) return ULVT_DEFAULT;
  if (!given) return ULVT_BLOB;
  if (!IsIndexId(id)) return ULVT_NULL;
  switch (t) {
    case 18:
    case 20:
      return ULVT_I2;
    case 19:
    case 23:
      return ULVT_BSTR;
    case 21:
      return ULVT_I4;
    case 22:
      return ULVT_R8;
    case 24:
      return ULVT_UI1;
    case 25:
      return ULVT_POINT;
    default:
      return ULVT_OBJID;
  }
}

bool CQuorbaProxy::ValueToVariant(uProp& value, long t, const VARIANT& id, VARIANT* out) {
  // The caller must pass an initialized VARIANT, since its old contents are freed here.
  VariantClear(out);
  const bool ok = ReadValue(value, t, id, out);
  // The release has to follow the read, which copies from the value's storage. It is done for a
  // failed read too, so the caller never releases the value itself.
  ReleaseValue(value, t);
  if (!ok) {
    VariantClear(out);
    // A failed read leaves the same VT_ERROR with code 0 that a successful read of DT_Invalid
    // gives, so only the return value tells the two apart.
    out->vt = VT_ERROR;
    out->scode = 0;
  }
  return ok;
}

bool CQuorbaProxy::ReadProperty(ZQBase* object, long propertyId, const VARIANT& id, VARIANT* out) {
  if (!object) return false;
  const long t = ZQBase::GetPropertyDataType(propertyId);
  uProp value = ZQNullValue();
  DWORD flags = 0;
  // When the object is null or yields no value, the result VARIANT stays as the caller passed it,
  // without the VT_ERROR that ValueToVariant sets.
  if (!object->GetProperty(propertyId, value, flags)) return false;
  return ValueToVariant(value, t, id, out);
}

bool CQuorbaProxy::ReadMetaPropertyValue(const CMetaProperty* property, const VARIANT& id,
                                         VARIANT* out) {
  if (!property) return false;
  uProp value = ZQNullValue();
  const long t = property->GetPropertyValue(value);
  return ValueToVariant(value, t, id, out);
}

// Restates a value id in the requested form; an empty result means the id does not fit the type.
// For a date the id "month" becomes "m" as ULVT_BSTR and 1 as ULVT_I4.
pm::com::Variant CQuorbaProxy::ConvertValueId(long t, const VARIANT& id, long requested) {
  pm::com::Variant out;
  if (id.vt == VT_EMPTY) return out;
  // A copy is made before any check, so the id comes back even if it names no member of the type.
  if (requested == ULVT_DEFAULT) {
    VariantCopy(&out, &id);
    return out;
  }
  long position = -1;
  if (IsCompound(t)) {
    if (!IsMemberId(id)) return out;
    position = FindMember(t, id);
    if (position < 0) return out;
    if (requested == ULVT_BSTR) {
      SetBstr(&out, MembersOf(t).list[position].name);
      return out;
    }
  } else if (IsVector(t)) {
    if (!IsIndexId(id)) return out;
    position = id.vt == VT_I2 ? id.iVal : id.lVal;
    if (requested == ULVT_BSTR) {
      char text[16];
      std::snprintf(text, sizeof text, "%ld", position);
      SetBstr(&out, text);
      return out;
    }
  } else {
    return out;
  }
  if (requested == ULVT_I2) {
    out.vt = VT_I2;
    out.iVal = static_cast<SHORT>(position);
  } else if (requested == ULVT_I4) {
    out.vt = VT_I4;
    out.lVal = position;
  }
  return out;
}

long CQuorbaProxy::ValueIdToIndex(const VARIANT& id) {
  long index = -1;
  if (id.vt == VT_I2)
    index = id.iVal;
  else if (id.vt == VT_I4)
    index = id.lVal;
  // An integer of -1 goes on to the text path and comes back as -1 all the same. Other negative
  // numbers are returned as they are, so callers test for less than 0.
  if (IsIndexId(id) && index != -1) return index;
  pm::com::Variant text(id);
  if (FAILED(text.ChangeType(VT_BSTR))) return -1;
  // A text that is a number whole (blanks around it aside) names that
  // element; "2x" or "abc" names none, not the element its digits start.
  const std::string given = pm::com::BstrToText(text.bstrVal);
  char* end = nullptr;
  // strtol sets errno when a number overflows but does not reset it, so a value left from an
  // earlier call would refuse a good index.
  errno = 0;
  const long n = std::strtol(given.c_str(), &end, 10);
  if (errno != 0 || end == given.c_str()) return -1;
  while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  return *end ? -1 : n;
}

// Frees only the four types whose storage a read hands over; for the others the value merely
// borrows what it points to. Values built for writing own more than this and go to FreeValue
// instead.
void CQuorbaProxy::ReleaseValue(uProp& value, long t) {
  switch (t) {
    case DataType::DT_LPNewStr:
      farzfree(value.pszVal);
      value.pszVal = nullptr;
      break;
    case DataType::DT_NewCString:
      delete value.pStr;
      value.pStr = nullptr;
      break;
    case DataType::DT_sPointArray:
      farzfree(value.points.items);
      value.points.items = nullptr;
      break;
    case DataType::DT_sRefArray:
      farzfree(value.refs.items);
      value.refs.items = nullptr;
      break;
    default:
      break;
  }
}

std::string CQuorbaProxy::ReadName(ZQBase* object) {
  pm::com::Variant name;
  VARIANT none;
  VariantInit(&none);
  // The empty id asks for the whole value. A null object, a failed read and a value that is no
  // text all give an empty name, so callers can not tell these from an object with no name.
  if (!ReadProperty(object, 147, none, &name) || name.vt != VT_BSTR) return {};
  return pm::com::BstrToText(name.bstrVal);
}

}  // namespace QuorbaProxy
