// Writing and removing property values: a VARIANT becomes a new value of
// the property's data type, built on the model heap (the object frees it),
// and is handed to ZQBase::SetProperty.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/provider/quorba_proxy.h"
#include "automation/autoapi/provider/quorba_value_types.h"
#include "platform/com/bstr.h"
#include "platform/core/codepage.h"
#include "platform/core/trim.h"
#include "procdata/core/heap.h"
#include "procdata/core/udp.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_data_usage.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_nodetree.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_segment.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_udp_values.h"
#include "procdata/objectapi/zq_value_rules.h"

namespace QuorbaProxy {

using namespace values;

namespace {

using DT = DataType::DataType_e;

// --- Reading the VARIANT ---------------------------------------------------------

bool Coerce(const VARIANT& value, VARTYPE vt, pm::com::Variant& out) {
  out.Clear();
  return SUCCEEDED(VariantChangeType(&out, &value, 0, vt)) && out.vt == vt;
}

// The value's text (coerced to VT_BSTR, single-byte); false when it has none.
// A text the model's code page cannot hold whole is refused rather than
// stored with '?' in place of what it lacks.
// The write under way: its object and property, for the refusals that name
// them, and whether a text of the value held a zero character.
struct Writing {
  ZQBase* object = nullptr;
  long propertyId = 0;
  bool zeroInText = false;
  std::string nullGiven;  // the null form a reference was given, as the script wrote it
  std::string refused;    // why the value given can not be kept, for the refusal
  std::string member;     // the member or element the refusal is of, "" for the whole value
};
Writing g_writing;

bool TextOf(const VARIANT& value, std::string& text) {
  pm::com::Variant b;
  if (!Coerce(value, VT_BSTR, b)) return false;
  bool lossy = false;
  text = pm::cp1252::FromUtf16(pm::com::BstrView(b.bstrVal), &lossy);
  // The model's texts end at a zero character: one inside the value would
  // cut it there, so the value is refused whole.
  if (text.find('\0') != std::string::npos) {
    g_writing.zeroInText = true;
    return false;
  }
  return !lossy;
}

bool IsInteger(const VARIANT& v) { return v.vt == VT_I2 || v.vt == VT_I4; }
long IntegerOf(const VARIANT& v) { return v.vt == VT_I2 ? v.iVal : v.lVal; }

// A text that is a number whole: blanks, a sign and digits (for a
// fraction also a decimal point and an exponent), then only blanks to its
// end; `number` is the number without the blanks. "42 pieces", "7x", "",
// "-" and "1,5" do not count as a number: a value read from them would be a value the
// script did not give.
bool NumberSpan(const std::string& text, bool fraction, std::string& number) {
  std::size_t i = 0;
  const auto blank = [&] {
    return i < text.size() && std::isspace(static_cast<unsigned char>(text[i]));
  };
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - from;
  };
  while (blank()) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (fraction && i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (fraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  const std::size_t end = i;
  while (blank()) ++i;
  if (i != text.size()) return false;
  number = text.substr(start, end - start);
  return true;
}

// A refusal of the value given, with the reason; false for the caller.
bool RefuseValue(const char* why);

// A whole number read from a text that is one whole, within the range; a
// refusal with the reason otherwise.
bool TextLong(const std::string& text, long long low, long long high, long& out) {
  std::string number;
  if (!NumberSpan(text, false, number))
    return RefuseValue(NumberSpan(text, true, number) ? "the value is not a whole number"
                                                      : "the text is not a number");
  errno = 0;
  const long long n = std::strtoll(number.c_str(), nullptr, 10);
  if (errno != 0 || n < low || n > high)
    return RefuseValue("the value is out of the property's range");
  out = static_cast<long>(n);
  return true;
}

// A 32-bit number read from a text, as the vectors, points, rectangles,
// dates and fonts keep them (cut to their width by the caller).
bool TextLong(const std::string& text, long& out) {
  return TextLong(text, INT32_MIN, INT32_MAX, out);
}

// A finite number read from a text that is one whole.
bool TextDouble(const std::string& text, double& out) {
  std::string number;
  if (!NumberSpan(text, true, number)) return RefuseValue("the text is not a number");
  const double d = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(d)) return RefuseValue("the value is not a finite number");
  out = d;
  return true;
}

// A refusal of the value given, with the reason; false for the caller.
bool RefuseValue(const char* why) {
  g_writing.refused = why;
  return false;
}

// The rule of the table for a member (or each element) of the property
// written; null when the table has none.
const pm::procdata::ValueRule* RuleOf(int member) {
  if (!g_writing.object) return nullptr;
  return pm::procdata::FindValueRule(g_writing.object->GetObjectType(), g_writing.propertyId,
                                     member);
}
// A refusal of one member or element, with the reason the table gives.
bool RefuseMember(const std::string& member, const std::string& why) {
  g_writing.member = member;
  g_writing.refused = why;
  return false;
}
std::string MemberText(const pm::procdata::ValueRule* rule, int member) {
  if (rule && rule->memberName) return rule->memberName;
  return std::to_string(member);
}
// A number put to a member, judged by the table before it is cut to the
// member's width.
bool JudgeMember(int member, double value) {
  const pm::procdata::ValueRule* rule = RuleOf(member);
  if (!rule) return true;
  const std::string why = pm::procdata::JudgeNumber(*rule, value);
  return why.empty() || RefuseMember(MemberText(rule, member), why);
}
bool JudgeMemberText(int member, const std::string& text) {
  const pm::procdata::ValueRule* rule = RuleOf(member);
  if (!rule) return true;
  const std::string why = pm::procdata::JudgeText(*rule, text);
  return why.empty() || RefuseMember(MemberText(rule, member), why);
}
// An element of a list, at its index, and the number of elements.
bool JudgeElement(std::size_t index, double value) {
  const pm::procdata::ValueRule* rule = RuleOf(pm::procdata::kEachElement);
  if (!rule) return true;
  std::string why = pm::procdata::JudgeNumber(*rule, value);
  if (why.empty() && rule->table == pm::procdata::ValueTable::kBoxShapes)
    why = pm::procdata::JudgeIndex(*rule, nullptr, static_cast<long>(value));
  if (why.empty() && rule->table == pm::procdata::ValueTable::kBitmaps) {
    ZQModel* model = g_writing.object->GetModel();
    why = pm::procdata::JudgeIndex(*rule, model ? model->GetXVModel() : nullptr,
                                   static_cast<long>(value));
  }
  return why.empty() || RefuseMember("element " + std::to_string(index), why);
}
bool JudgeElementCount(std::size_t count) {
  const pm::procdata::ValueRule* rule = RuleOf(pm::procdata::kEachElement);
  if (!rule) return true;
  const std::string why = pm::procdata::JudgeElementCount(*rule, static_cast<long>(count));
  return why.empty() || RefuseMember("", why);
}
// A whole date after a put, as the table takes it.
bool JudgeWholeDate(WORD y, BYTE m, BYTE d) {
  const std::string why = pm::procdata::JudgeDate(y, m, d);
  return why.empty() || RefuseMember("", why);
}

// A number the property keeps: finite; a text is read whole.
bool NumberOf(const VARIANT& value, double& out) {
  std::string text;
  if (value.vt == VT_BSTR) {
    if (!TextOf(value, text)) return false;
    return TextDouble(text, out);
  }
  pm::com::Variant c;
  if (!Coerce(value, VT_R8, c)) return false;
  if (!std::isfinite(c.dblVal)) return RefuseValue("the value is not a finite number");
  out = c.dblVal;
  return true;
}

// A whole number within the range; a text is read whole.
bool WholeNumberOf(const VARIANT& value, long long low, long long high, long& out) {
  std::string text;
  if (value.vt == VT_BSTR) {
    if (!TextOf(value, text)) return false;
    return TextLong(text, low, high, out);
  }
  pm::com::Variant c;
  if (!Coerce(value, VT_R8, c)) return false;
  if (!std::isfinite(c.dblVal) || c.dblVal != std::floor(c.dblVal))
    return RefuseValue("the value is not a whole number");
  if (c.dblVal < static_cast<double>(low) || c.dblVal > static_cast<double>(high))
    return RefuseValue("the value is out of the property's range");
  out = static_cast<long>(c.dblVal);
  return true;
}

// A text is read whole; any other value coerced to VT_I4, else VT_I2;
// false when it has none of these.
bool LongChain(const VARIANT& value, long& out) {
  std::string text;
  if (value.vt == VT_BSTR) return TextOf(value, text) && TextLong(text, out);
  pm::com::Variant c;
  if (Coerce(value, VT_I4, c)) return out = c.lVal, true;
  if (Coerce(value, VT_I2, c)) return out = c.iVal, true;
  return TextOf(value, text) && TextLong(text, out);
}

// For members and elements: the number of the value's text (read whole),
// else a VT_I2/VT_I4 value, else 0; false for a text that is no number.
bool MemberNumber(const VARIANT& value, long& out) {
  std::string text;
  if (TextOf(value, text)) return TextLong(text, out);
  if (g_writing.zeroInText) return false;
  out = IsInteger(value) ? IntegerOf(value) : 0;
  return true;
}

// The elements of a one-dimensional array (or all of a larger one, in
// memory order) as numbers, read at the array's own element type.
bool ArrayNumbers(const VARIANT& value, std::vector<double>& out) {
  if (!(value.vt & VT_ARRAY) || !value.parray) return false;
  const VARTYPE vt = value.vt & VT_TYPEMASK;
  SAFEARRAY* a = value.parray;
  std::size_t n = 1;
  for (UINT d = 1; d <= SafeArrayGetDim(a); ++d) {
    LONG lo = 0, hi = -1;
    if (FAILED(SafeArrayGetLBound(a, d, &lo)) || FAILED(SafeArrayGetUBound(a, d, &hi)))
      return false;
    n *= hi >= lo ? static_cast<std::size_t>(hi - lo + 1) : 0;
  }
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(a, &data))) return false;
  out.clear();
  out.reserve(n);
  for (std::size_t i = 0; i < n && data; ++i) {
    switch (vt) {
      case VT_I2:
        out.push_back(static_cast<const SHORT*>(data)[i]);
        break;
      case VT_I4:
        out.push_back(static_cast<const LONG*>(data)[i]);
        break;
      case VT_R8:
        out.push_back(static_cast<const double*>(data)[i]);
        break;
      case VT_UI1:
        out.push_back(static_cast<const BYTE*>(data)[i]);
        break;
      default:
        break;
    }
  }
  SafeArrayUnaccessData(a);
  return true;
}

bool ArrayTexts(const VARIANT& value, std::vector<std::string>& out) {
  if (value.vt != (VT_ARRAY | VT_BSTR) || !value.parray || SafeArrayGetDim(value.parray) != 1)
    return false;
  LONG lo = 0, hi = -1;
  SafeArrayGetLBound(value.parray, 1, &lo);
  SafeArrayGetUBound(value.parray, 1, &hi);
  out.clear();
  for (LONG i = lo; i <= hi; ++i) {
    BSTR b = nullptr;
    LONG at = i;
    if (FAILED(SafeArrayGetElement(value.parray, &at, &b))) return false;
    out.push_back(pm::com::BstrToText(b));
    SysFreeString(b);
  }
  return true;
}

bool IsArrayOf(const VARIANT& value, std::initializer_list<VARTYPE> kinds) {
  if (!(value.vt & VT_ARRAY) || (value.vt & VT_BYREF) || !value.parray) return false;
  const VARTYPE vt = value.vt & VT_TYPEMASK;
  return std::find(kinds.begin(), kinds.end(), vt) != kinds.end();
}
bool IsVectorArray(const VARIANT& value, std::initializer_list<VARTYPE> kinds) {
  return IsArrayOf(value, kinds) && SafeArrayGetDim(value.parray) == 1;
}

// --- Model heap copies ---------------------------------------------------------------

char* HeapText(const std::string& text) {
  const std::size_t n = strnlen(text.c_str(), text.size());
  auto* out = static_cast<char*>(farzmalloc(static_cast<DWORD>(n + 1)));
  if (out) std::memcpy(out, text.c_str(), n);  // the heap zeroes the terminator
  return out;
}

template <class T>
bool HeapArray(ZQArray<T>& out, const std::vector<T>& items) {
  out.count = static_cast<LONG>(items.size());
  out.items = nullptr;
  if (items.empty()) return true;
  out.items = static_cast<T*>(farzmalloc(static_cast<DWORD>(items.size() * sizeof(T))));
  if (!out.items) return false;
  std::copy(items.begin(), items.end(), out.items);
  return true;
}

// --- References ---------------------------------------------------------------------

// The object of the write and its class, as the refusals name them.
std::string WrittenObjectText() {
  ZQBase* object = g_writing.object;
  if (!object) return {};
  BSTR id = Ulmec::ObjectIdToText(OriginIdOf(object));
  std::string out = pm::com::BstrToText(id);
  SysFreeString(id);
  return out;
}
const char* WrittenPropertyName() {
  const char* name = ZQBase::GetPropertyName(g_writing.propertyId);
  return name ? name : "";
}
const char* WrittenClassName() {
  const char* name =
      g_writing.object ? ZQBase::GetObjectClassName(g_writing.object->GetObjectType()) : nullptr;
  return name ? name : "";
}

// References an object of its class cannot do without: the box's activity,
// the cost's cost centre, the association's entity, the usage entry's
// activity. Put to no object, the commit would keep the old one.
bool MustName(ZQBase* object, long propertyId) {
  if (!object) return false;
  const ZQClassId code = object->GetObjectType();
  return (code == ZQBox::kClassId && propertyId == ZQProperty::kActivityRef) ||
         (code == ZQActivityCost::kClassId && propertyId == ZQProperty::kCostCenterRef) ||
         (code == ZQAssociation::kClassId && propertyId == ZQProperty::kEntityRef) ||
         ((code == ZQCRUD::kClassId || code == ZQIRUN::kClassId) &&
          propertyId == ZQProperty::kActivityRef);
}

// The object a VARIANT names in the writer's model; false refuses. The
// null forms ("", "0", 0 and the null id) name no object; any other
// number does not count as an object id.
bool ReferenceRule(ZQBase* object, const VARIANT& value, ZQBase*& out) {
  out = nullptr;
  ZQModel* model = object ? object->GetModel() : nullptr;
  if (!model) return false;
  PtUCObjectId id;
  std::string given;
  const auto notAnId = [&](const std::string& text) {
    UlmecProxy::SetProxyError(UlmecProxy::ProxyError(
        2141, Ulmec::ULMEC_TEVRO_NOCONVERSION,
        {text, WrittenPropertyName(), WrittenClassName(), WrittenObjectText()}));
    return false;
  };
  if (value.vt == VT_BSTR) {
    given = pm::com::BstrToText(value.bstrVal);
    if (FAILED(Ulmec::ObjectIdFromText(value.bstrVal, id))) {
      if (given != "0" && !given.empty()) return notAnId("'" + given + "'");
      id = PtUCObjectId();
    }
  } else if (value.vt == (VT_ARRAY | VT_UI1)) {
    std::vector<double> bytes;
    if (!ArrayNumbers(value, bytes) || bytes.size() < PtUCId::kByteSize) return false;
    id = PtUCObjectId(PtUCId(value));
  } else if (IsInteger(value)) {
    if (IntegerOf(value) != 0) return notAnId(std::to_string(IntegerOf(value)));
    given = "0";
    id = PtUCObjectId();
  } else {
    return false;
  }
  if (id == PtUCObjectId()) {
    if (g_writing.object == object) g_writing.nullGiven = "'" + given + "'";
    if (g_writing.object == object && MustName(object, g_writing.propertyId)) {
      UlmecProxy::SetProxyError(UlmecProxy::ProxyError(
          2142, Ulmec::ULMEC_TEVRO_NOCONVERSION,
          {WrittenPropertyName(), WrittenClassName(), WrittenObjectText(), "'" + given + "'"}));
      return false;
    }
    return true;
  }
  if (!model->GetUnitTag()) return true;
  out = CQuorbaProxy::Instance().FindObject(*model->GetUnitTag(), id);
  // An id that names no object of the model, or one removed in this
  // transaction, would leave the reference pointing at nothing: refused
  // with the id, rather than stored as a null or dangling reference.
  if (!out || out->ToDelete()) {
    out = nullptr;
    BSTR text = Ulmec::ObjectIdToText(id);
    const std::string idText = pm::com::BstrToText(text);
    SysFreeString(text);
    UlmecProxy::SetProxyError(UlmecProxy::ProxyError(2002, Ulmec::ULMEC_TEVRO_NOOBJECT, {idText}));
    return false;
  }
  return true;
}

// --- Compound values -------------------------------------------------------------------

// A point: from an array of VT_I4/VT_I2, a list text (no value id) or one
// member (value id); `pt` comes in as the current point.
bool PointRule(const VARIANT& value, const VARIANT& valueId, POINT& pt) {
  std::vector<double> numbers;
  if (IsArrayOf(value, {VT_I4, VT_I2})) {
    if (!ArrayNumbers(value, numbers) || numbers.empty()) return false;
    if (!JudgeMember(0, numbers[0]) || (numbers.size() > 1 && !JudgeMember(1, numbers[1])))
      return false;
    pt.x = static_cast<LONG>(numbers[0]);
    if (numbers.size() > 1) pt.y = static_cast<LONG>(numbers[1]);
    return true;
  }
  std::string text;
  if (valueId.vt == VT_EMPTY) {
    if (!TextOf(value, text)) return false;
    const std::string x = CQuorbaProxy::NextListItem(text);
    const std::string y = x.empty() ? std::string() : CQuorbaProxy::NextListItem(text);
    // A missing or empty item is 0.
    long px = 0, py = 0;
    if ((!x.empty() && !TextLong(x, px)) || (!y.empty() && !TextLong(y, py))) return false;
    if (!JudgeMember(0, px) || !JudgeMember(1, py)) return false;
    pt.x = px;
    pt.y = py;
    return true;
  }
  const long member = FindMember(DataType::DT_POINT, valueId);
  if (member < 0) return false;
  long n = 0;
  if (!MemberNumber(value, n) || !JudgeMember(static_cast<int>(member), n)) return false;
  (member == 0 ? pt.x : pt.y) = n;
  return true;
}

bool RectRule(const VARIANT& value, const VARIANT& valueId, RECT& rc) {
  if (IsArrayOf(value, {VT_I4, VT_I2})) {
    std::vector<double> n;
    // An array without all four sides is refused rather than leaving some
    // sides unset.
    if (!ArrayNumbers(value, n) || n.size() < 4) return false;
    for (int side = 0; side < 4; ++side)
      if (!JudgeMember(side, n[static_cast<std::size_t>(side)])) return false;
    rc = {static_cast<LONG>(n[0]), static_cast<LONG>(n[1]), static_cast<LONG>(n[2]),
          static_cast<LONG>(n[3])};
    return true;
  }
  std::string text;
  if (valueId.vt == VT_EMPTY) {
    if (!TextOf(value, text)) return false;
    LONG sides[4];
    for (int side = 0; side < 4; ++side) {
      const std::string item = CQuorbaProxy::NextListItem(text);
      long n = 0;
      if (item.empty() || !TextLong(item, n) || !JudgeMember(side, n)) return false;
      sides[side] = n;
    }
    rc = {sides[0], sides[1], sides[2], sides[3]};
    return true;
  }
  const long member = FindMember(DataType::DT_RECT, valueId);
  if (member < 0) return false;
  LONG* sides[4] = {&rc.left, &rc.top, &rc.right, &rc.bottom};
  long n = 0;
  if (!MemberNumber(value, n) || !JudgeMember(static_cast<int>(member), n)) return false;
  *sides[member] = n;
  return true;
}

bool DateRule(const VARIANT& value, const VARIANT& valueId, DWORD& date) {
  // A whole date: a date value, or a text that reads as one (the text a
  // date reads back as, say).
  pm::com::Variant asDate;
  if (value.vt == VT_DATE ||
      (valueId.vt == VT_EMPTY && value.vt == VT_BSTR && Coerce(value, VT_DATE, asDate))) {
    int y, m, d, hh, mm, ss;
    if (!pm::com::PartsFromDate(value.vt == VT_DATE ? value.date : asDate.date, y, m, d, hh, mm,
                                ss))
      return RefuseValue("the value is no calendar date");
    if (!JudgeMember(0, y) || !JudgeMember(1, m) || !JudgeMember(2, d)) return false;
    date = ZQPackDate(static_cast<WORD>(y), static_cast<BYTE>(m), static_cast<BYTE>(d));
    return true;
  }
  if (valueId.vt == VT_EMPTY)
    return RefuseValue(value.vt == VT_BSTR
                           ? "the text is not a date (put a date, or one member by its name)"
                           : "a date takes a date, or one member by its name");
  const long member = FindMember(DataType::DT_sDate, valueId);
  if (member < 0) return false;
  // Year, month and day alike take an integer or a text only.
  long n = 0;
  if (IsInteger(value))
    n = IntegerOf(value);
  else if (value.vt != VT_BSTR || !TextLong(pm::com::BstrToText(value.bstrVal), n))
    return false;
  // Judged before it is cut to the member's width: a year of 70000 is no
  // year 4464. A 0 clears the member (a date does not count as a date with all three 0),
  // but does not leave a date without its day or month.
  if (n != 0 && !JudgeMember(static_cast<int>(member), n)) return false;
  WORD year = ZQDateYear(date);
  BYTE month = ZQDateMonth(date), day = ZQDateDay(date);
  const bool othersGiven = member == 0 ? month && day : member == 1 ? year && day : year && month;
  if (n == 0 && othersGiven) {
    const pm::procdata::ValueRule* rule = RuleOf(static_cast<int>(member));
    return RefuseMember(MemberText(rule, static_cast<int>(member)),
                        "the date's other members are given, and a date is kept whole or not "
                        "at all (put 0 to all three for no date)");
  }
  if (member == 0) {
    year = static_cast<WORD>(n);
  } else if (member == 1) {
    month = static_cast<BYTE>(n);
  } else {
    day = static_cast<BYTE>(n);
  }
  if (year && month && day && !JudgeWholeDate(year, month, day)) return false;
  date = ZQPackDate(year, month, day);
  return true;
}

bool FontRule(const VARIANT& value, const VARIANT& valueId, const LOGFONT* current, LOGFONT*& out) {
  if (valueId.vt == VT_EMPTY) return false;
  long member = -1;
  if (IsMemberId(valueId)) {
    member = FindMember(DataType::DT_LPLOGFONT, valueId);
    if (member < 0) return false;
  }
  LOGFONT font{};
  if (current) font = *current;
  if (member >= 0 && member < 13) {
    long n = 0;
    if (!LongChain(value, n) || !JudgeMember(static_cast<int>(member), n)) return false;
    LONG* longs[5] = {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation,
                      &font.lfWeight};
    BYTE* bytes[8] = {&font.lfItalic,  &font.lfUnderline,     &font.lfStrikeOut,
                      &font.lfCharSet, &font.lfOutPrecision,  &font.lfClipPrecision,
                      &font.lfQuality, &font.lfPitchAndFamily};
    if (member < 5)
      *longs[member] = n;
    else
      *bytes[member - 5] = static_cast<BYTE>(n);
  } else if (member == 13) {
    std::string text;
    if (!TextOf(value, text) || !JudgeMemberText(13, text)) return false;
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, text.c_str(), std::min<std::size_t>(text.size(), LF_FACESIZE - 1));
  }
  out = static_cast<LOGFONT*>(farzmalloc(sizeof(LOGFONT)));
  if (!out) return false;
  *out = font;
  return true;
}

// --- Vectors -----------------------------------------------------------------------------

// One element of any vector while a write is built.
struct Element {
  double number = 0;  // the numeric vectors and the character code
  std::string text;   // DT_sStrArray
  POINT pt{};         // DT_sPointArray
  ZQBase* ref = nullptr;
};

std::vector<Element> ReadElements(long t, const uProp& v) {
  const long n = VectorCount(t, v);
  const void* data = VectorData(t, v);
  std::vector<Element> out(n > 0 && data ? static_cast<std::size_t>(n) : 0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    Element& e = out[i];
    switch (t) {
      case DT::DT_sSelList:
      case DT::DT_sShortArray:
        e.number = static_cast<const SHORT*>(data)[i];
        break;
      case DT::DT_sCharArray:
        e.number = static_cast<const CHAR*>(data)[i];
        break;
      case DT::DT_sLongArray:
        e.number = static_cast<const LONG*>(data)[i];
        break;
      case DT::DT_sDoubleArray:
        e.number = static_cast<const double*>(data)[i];
        break;
      case DT::DT_sByteArray:
        e.number = static_cast<const BYTE*>(data)[i];
        break;
      case DT::DT_sStrArray: {
        const char* s = static_cast<char* const*>(data)[i];
        e.text = s ? s : "";
        break;
      }
      case DT::DT_sPointArray:
        e.pt = static_cast<const POINT*>(data)[i];
        break;
      case DT::DT_sRefArray:
        e.ref = static_cast<ZQBase* const*>(data)[i];
        break;
      default:
        break;
    }
  }
  return out;
}

template <class T, class F>
bool Store(ZQArray<T>& out, const std::vector<Element>& items, F f) {
  std::vector<T> v;
  v.reserve(items.size());
  for (const Element& e : items) v.push_back(f(e));
  return HeapArray(out, v);
}

// The new vector value; `middle` is the selection list's 16-bit field.
bool StoreElements(long t, const std::vector<Element>& items, SHORT middle, uProp& out) {
  out = ZQNullValue();
  const auto longOf = [](const Element& e) { return static_cast<LONG>(e.number); };
  switch (t) {
    case DT::DT_sSelList: {
      if (items.size() > SHRT_MAX) return false;
      out.sel.count = static_cast<SHORT>(items.size());
      out.sel.single = middle;
      if (items.size() == 1) {
        out.sel.single = static_cast<SHORT>(longOf(items[0]));
        return true;
      }
      if (items.empty()) return true;
      out.sel.items = static_cast<SHORT*>(farzmalloc(static_cast<DWORD>(items.size() * 2)));
      if (!out.sel.items) return false;
      for (std::size_t i = 0; i < items.size(); ++i)
        out.sel.items[i] = static_cast<SHORT>(longOf(items[i]));
      return true;
    }
    case DT::DT_sCharArray:
      return Store(out.chars, items,
                   [&](const Element& e) { return static_cast<CHAR>(longOf(e)); });
    case DT::DT_sShortArray:
      return Store(out.shorts, items,
                   [&](const Element& e) { return static_cast<SHORT>(longOf(e)); });
    case DT::DT_sLongArray:
      return Store(out.longs, items, longOf);
    case DT::DT_sDoubleArray:
      return Store(out.doubles, items, [](const Element& e) { return e.number; });
    case DT::DT_sByteArray:
      return Store(out.bytes, items,
                   [&](const Element& e) { return static_cast<BYTE>(longOf(e)); });
    case DT::DT_sPointArray:
      return Store(out.points, items, [](const Element& e) { return e.pt; });
    case DT::DT_sRefArray:
      return Store(out.refs, items, [](const Element& e) { return e.ref; });
    case DT::DT_sStrArray: {
      if (!Store(out.strs, items, [](const Element&) { return static_cast<char*>(nullptr); }))
        return false;
      for (std::size_t i = 0; i < items.size(); ++i) {
        out.strs.items[i] = HeapText(items[i].text);
        if (!out.strs.items[i]) {
          CQuorbaProxy::FreeValue(out, t);
          return false;
        }
      }
      return true;
    }
    default:
      return false;
  }
}

// An element from one text of a list or of a VT_BSTR array.
bool ElementFromText(ZQBase* object, long t, const std::string& text, Element& e) {
  switch (t) {
    case DT::DT_sDoubleArray:
      return TextDouble(text, e.number);
    case DT::DT_sCharArray:
      e.number = text.empty() ? 0 : text[0];
      return true;
    case DT::DT_sStrArray:
      e.text = text;
      return true;
    case DT::DT_sPointArray: {
      pm::com::Variant v(std::string_view{text});
      VARIANT none;
      VariantInit(&none);
      e.pt = {};
      return PointRule(v, none, e.pt);
    }
    case DT::DT_sRefArray: {
      pm::com::Variant v(std::string_view{text});
      return ReferenceRule(object, v, e.ref);
    }
    default: {
      long n = 0;
      if (!TextLong(text, n)) return false;
      e.number = n;
      return true;
    }
  }
}

// The element of an element write; `e` comes in as the element replaced
// (or empty for an append).
bool ElementFromValue(ZQBase* object, long t, const VARIANT& value, bool replacing, Element& e) {
  std::string text;
  const bool hasText = TextOf(value, text);
  switch (t) {
    case DT::DT_sCharArray:
      if (!hasText) return false;
      e.number = text.empty() ? 0 : text[0];
      return true;
    case DT::DT_sStrArray:
      // Without text a replaced element keeps its text, an appended one is
      // the empty text.
      if (hasText)
        e.text = text;
      else if (!replacing)
        e.text.clear();
      return true;
    case DT::DT_sPointArray: {
      VARIANT none;
      VariantInit(&none);
      return PointRule(value, none, e.pt);
    }
    case DT::DT_sRefArray:
      return ReferenceRule(object, value, e.ref);
    case DT::DT_sDoubleArray:
      if (hasText) return TextDouble(text, e.number);
      e.number = IsInteger(value) ? IntegerOf(value) : 0;
      return !g_writing.zeroInText;
    case DT::DT_sByteArray: {
      long n = value.vt == VT_UI1 ? value.bVal : value.vt == VT_I2 ? value.iVal : 0;
      if (hasText && !TextLong(text, n)) return false;
      e.number = n;
      return !g_writing.zeroInText;
    }
    default: {
      long n = IsInteger(value) ? IntegerOf(value) : 0;
      if (hasText && !TextLong(text, n)) return false;
      e.number = n;
      return !g_writing.zeroInText;
    }
  }
}

SHORT MiddleOf(long t, const uProp& v) {
  return t == DT::DT_sSelList && v.sel.count != 1 ? v.sel.single : 0;
}

// A whole-vector source (array of the element kind, array of texts, list
// text without value id); `matched` tells whether the value is one.
bool WholeVector(ZQBase* object, long t, const VARIANT& valueId, const VARIANT& value,
                 bool& matched, std::vector<Element>& items) {
  matched = true;
  std::vector<double> numbers;
  const bool numericArray =
      (t == DT::DT_sSelList || t == DT::DT_sShortArray || t == DT::DT_sLongArray)
          ? IsVectorArray(value, {VT_I2, VT_I4})
      : t == DT::DT_sDoubleArray ? IsVectorArray(value, {VT_R8})
      : t == DT::DT_sByteArray   ? IsVectorArray(value, {VT_UI1})
                                 : false;
  if (numericArray) {
    if (!ArrayNumbers(value, numbers)) return false;
    items.resize(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) items[i].number = numbers[i];
    return true;
  }
  if (t == DT::DT_sPointArray && valueId.vt == VT_EMPTY && IsArrayOf(value, {VT_I4}) &&
      SafeArrayGetDim(value.parray) == 2) {
    LONG lo0 = 0, hi0 = -1, lo1 = 0, hi1 = -1;
    SafeArrayGetLBound(value.parray, 1, &lo0);
    SafeArrayGetUBound(value.parray, 1, &hi0);
    SafeArrayGetLBound(value.parray, 2, &lo1);
    SafeArrayGetUBound(value.parray, 2, &hi1);
    if (hi1 < lo1 + 1) return false;  // no room for y
    for (LONG i = lo0; i <= hi0; ++i) {
      Element e;
      LONG at[2] = {i, lo1};
      if (FAILED(SafeArrayGetElement(value.parray, at, &e.pt.x))) return false;
      at[1] = lo1 + 1;
      if (FAILED(SafeArrayGetElement(value.parray, at, &e.pt.y))) return false;
      items.push_back(e);
    }
    return true;
  }
  std::vector<std::string> texts;
  std::string list;
  if (ArrayTexts(value, texts)) {
  } else if (valueId.vt == VT_EMPTY && !(value.vt & VT_ARRAY) && TextOf(value, list)) {
    for (std::string item = CQuorbaProxy::NextListItem(list); !item.empty();
         item = CQuorbaProxy::NextListItem(list))
      texts.push_back(item);
  } else {
    matched = false;
    return false;
  }
  items.resize(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (!ElementFromText(object, t, texts[i], items[i])) return false;
  return true;
}

// The elements of a list as the table takes them: each within its range
// and table, and no more of them than the list keeps.
bool JudgeElements(long t, const std::vector<Element>& items) {
  if (!JudgeElementCount(items.size())) return false;
  const bool numeric = t == DT::DT_sSelList || t == DT::DT_sShortArray || t == DT::DT_sLongArray ||
                       t == DT::DT_sDoubleArray || t == DT::DT_sByteArray;
  for (std::size_t i = 0; numeric && i < items.size(); ++i)
    if (!JudgeElement(i, items[i].number)) return false;
  return true;
}

bool VectorRule(ZQBase* object, long t, const uProp& current, const VARIANT& valueId,
                const VARIANT& value, uProp& out) {
  std::vector<Element> items;
  bool matched = false;
  const bool built = WholeVector(object, t, valueId, value, matched, items);
  if (matched) {
    // A selection list is written one element at a time.
    if (!built || t == DT::DT_sSelList || !JudgeElements(t, items)) return false;
    return StoreElements(t, items, 0, out);
  }
  if (valueId.vt == VT_EMPTY) return false;
  const long index = CQuorbaProxy::ValueIdToIndex(valueId);
  if (index < 0) return false;
  items = ReadElements(t, current);
  if (static_cast<std::size_t>(index) > items.size()) return false;
  const bool replacing = static_cast<std::size_t>(index) < items.size();
  Element e = replacing ? items[index] : Element{};
  if (!ElementFromValue(object, t, value, replacing, e)) return false;
  if (replacing)
    items[index] = e;
  else
    items.push_back(e);
  // Only the element written is judged: the others are the list's own.
  if (!JudgeElementCount(items.size()) ||
      (t != DT::DT_sStrArray && t != DT::DT_sPointArray && t != DT::DT_sRefArray &&
       t != DT::DT_sCharArray && !JudgeElement(static_cast<std::size_t>(index), e.number)))
    return false;
  return StoreElements(t, items, MiddleOf(t, current), out);
}

// --- Scalars -----------------------------------------------------------------------------

bool ZqidRule(const uProp& current, const VARIANT& value, uProp& out) {
  PtUCObjectId id;
  bool set = false;
  if (value.vt == VT_BSTR) {
    set = SUCCEEDED(Ulmec::ObjectIdFromText(value.bstrVal, id)) && id != PtUCObjectId();
  } else if (value.vt == (VT_ARRAY | VT_UI1)) {
    std::vector<double> bytes;
    if (!ArrayNumbers(value, bytes) || bytes.size() < PtUCId::kByteSize) return false;
    id = PtUCObjectId(PtUCId(value));
    set = true;
  } else if (IsInteger(value)) {
    if (IntegerOf(value) == 0) {
      set = true;  // the null id
    } else if (current.pId) {
      id = *current.pId;  // unchanged
      set = true;
    }
  } else {
    return false;
  }
  if (!set) return true;  // cleared
  out.pId = new (std::nothrow) PtUCObjectId(id);
  return out.pId != nullptr;
}

bool ScalarRule(ZQBase* object, long t, const uProp& current, const VARIANT& value, uProp& out) {
  std::string text;
  pm::com::Variant c;
  switch (t) {
    case DT::DT_char:
      if (!TextOf(value, text) || text.size() > 1) return false;
      out.cVal = text.empty() ? 0 : text[0];
      return true;
    case DT::DT_short: {
      long n = 0;
      if (!WholeNumberOf(value, SHRT_MIN, SHRT_MAX, n)) return false;
      out.sVal = static_cast<SHORT>(n);
      return true;
    }
    case DT::DT_long: {
      long n = 0;
      if (!WholeNumberOf(value, INT32_MIN, INT32_MAX, n)) return false;
      out.lVal = n;
      return true;
    }
    case DT::DT_double:
      return NumberOf(value, out.dVal);
    case DT::DT_LPSTR:
      if (!TextOf(value, text)) return false;
      // The object stores an empty text as no text.
      if (text.empty() || text[0] == '\0') return true;
      return (out.pszVal = HeapText(text)) != nullptr;
    case DT::DT_LPNewStr:
      if (!TextOf(value, text)) return false;
      return (out.pszVal = HeapText(text)) != nullptr;
    case DT::DT_CString:
    case DT::DT_NewCString:
      if (!TextOf(value, text)) return false;
      return (out.pStr = new (std::nothrow) std::string(text)) != nullptr;
    case DT::DT_BOOL: {
      if (Coerce(value, VT_BOOL, c)) return out.bVal = c.boolVal != VARIANT_FALSE ? 1 : 0, true;
      if (Coerce(value, VT_I4, c)) return out.bVal = c.lVal, true;
      if (Coerce(value, VT_I2, c)) return out.bVal = c.iVal, true;
      if (!TextOf(value, text)) return false;
      std::string lower = text;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (lower == "t" || lower == "true") return out.bVal = 1, true;
      if (lower == "f" || lower == "false") return out.bVal = 0, true;
      long n = 0;
      if (!TextLong(text, n)) return false;
      out.bVal = n;
      return true;
    }
    case DT::DT_Byte: {
      // A byte keeps 0 to 255: a number beyond would be stored wrapped.
      if (value.vt == VT_UI1) return out.byVal = value.bVal, true;
      long n = 0;
      if (!WholeNumberOf(value, 0, UCHAR_MAX, n)) return false;
      out.byVal = static_cast<BYTE>(n);
      return true;
    }
    case DT::DT_ref:
      return ReferenceRule(object, value, out.pRef);
    case DT::DT_LPZQID:
      return ZqidRule(current, value, out);
    default:  // DT_Invalid, DT_enum and unknown numbers
      return false;
  }
}

// SetProperty takes the value; a refusal leaves it with the writer, which
// frees it.
bool StoreInObject(ZQBase* object, long propertyId, long t, uProp& value) {
  if (object->SetProperty(propertyId, value) != -1) return true;
  CQuorbaProxy::FreeValue(value, t);
  return false;
}

// Whether the property is the one a user-defined value of its definition's
// type is kept in (a value not yet written has no type yet).
bool FitsStoredType(ZQUDPValue* value, long propertyId) {
  const int type = value->StoredType();
  if (type < 0) return true;
  switch (propertyId) {
    case ZQProperty::kFloatUDPValue:
      return type == 7 || type == 12;
    case ZQProperty::kIntUDPValue:
      return type == 3 || type == 9;
    case ZQProperty::kDateUDPValue:
      return type == 6 || type == 11;
    case ZQProperty::kStringUDPValue:
      return type == 1 || type == 2 || type == 4 || type == 5 || type == 8 || type == 10 ||
             type == 13;
    default:
      return true;
  }
}

// Why a row or box of an organization chart can not take the index, or ""
// when it can.
std::string ChartIndexRefusal(ZQBase* object, long propertyId, LONG index) {
  const bool row = propertyId == ZQProperty::kOrgRowId;
  const char* kind = row ? "row" : "box";
  if (object->GetKey() >= 0)
    return index == object->GetKey() ? std::string()
                                     : std::string("the ") + kind + " keeps its place, " +
                                           std::to_string(object->GetKey());
  if (ZQBase* holder = ZQOrgChartIndexHolder(object, index)) {
    BSTR id = Ulmec::ObjectIdToText(OriginIdOf(holder));
    std::string why = std::string("the index is that of ") + kind + " " + pm::com::BstrToText(id) +
                      " of the chart";
    SysFreeString(id);
    return why;
  }
  // The next free place: after the records and the places new ones took.
  auto* tree = dynamic_cast<ZQNodeTree*>(object->GetOwner());
  const sNtree* block = tree ? tree->Block() : nullptr;
  LONG next = block ? (row ? block->nrows : block->nboxes) : 0;
  for (ZQBase* sibling : tree ? tree->GetChildArray() : std::vector<ZQBase*>{}) {
    if (!sibling || sibling == object || sibling->GetObjectType() != object->GetObjectType())
      continue;
    uProp value = ZQNullValue();
    DWORD flags = 0;
    if (sibling->GetProperty(propertyId, value, flags) && flags != PROP_REMOVED)
      next = std::max<LONG>(next, value.lVal + 1);
  }
  if (index > next)
    return "the chart's next " + std::string(kind) + " takes index " + std::to_string(next) +
           ", and one further would leave empty records before it";
  return {};
}

// The current value (the caller releases it with ReleaseValue).
uProp Current(ZQBase* object, long propertyId) {
  uProp value = ZQNullValue();
  DWORD flags = 0;
  object->GetProperty(propertyId, value, flags);
  return value;
}

// The id text of an object, for the refusals that name another object.
std::string IdTextOf(ZQBase* object) {
  BSTR id = Ulmec::ObjectIdToText(OriginIdOf(object));
  std::string out = pm::com::BstrToText(id);
  SysFreeString(id);
  return out;
}

// A number of one of the integer data types, as a double.
bool WholeNumberOf(long t, const uProp& v, double& out) {
  switch (t) {
    case DT::DT_Byte:
      out = v.byVal;
      return true;
    case DT::DT_short:
      out = v.sVal;
      return true;
    case DT::DT_long:
      out = v.lVal;
      return true;
    default:
      return false;
  }
}

// The value a sibling or another object of the model holds now (its put
// if it has one), as a number.
bool NumberHeld(ZQBase* object, long propertyId, double& out) {
  uProp v = ZQNullValue();
  DWORD f = 0;
  if (!object->GetProperty(propertyId, v, f) || f == PROP_REMOVED) return false;
  return WholeNumberOf(ZQBase::GetPropertyDataType(propertyId), v, out);
}

std::string BoxIdText(const PtUCObjectId& id) {
  BSTR text = Ulmec::ObjectIdToText(id);
  std::string out = pm::com::BstrToText(text);
  SysFreeString(text);
  return out;
}

// The value the object holds now for the property (its put, if it has
// one) as a whole number; `fallback` when it holds none.
long HeldNumber(ZQBase* object, long propertyId, long fallback) {
  double n = 0;
  return NumberHeld(object, propertyId, n) ? static_cast<long>(n) : fallback;
}

// How many boxes the organization chart the object is in holds once the
// transaction is committed: its block's records, less those removed, with
// those added.
long ChartBoxCount(ZQBase* object) {
  auto* tree = dynamic_cast<ZQNodeTree*>(object->GetOwner());
  const sNtree* block = tree ? tree->Block() : nullptr;
  long count = block ? block->nboxes : 0;
  for (ZQBase* sibling : tree ? tree->GetChildArray() : std::vector<ZQBase*>{}) {
    if (!sibling || sibling->GetObjectType() != ZQOrgChartBox::kClassId) continue;
    if (sibling->GetKey() >= 0 && sibling->ToDelete()) --count;
    if (sibling->GetKey() < 0 && !sibling->ToDelete()) ++count;
  }
  return count;
}

// Whether an activity's record is drawn in a box of a page that gives an
// activity of no box type its own (the commit's numbering does).
bool DrawnOnAMethodPage(const sModel* m, long activity) {
  for (int i = 0; m && m->dgrs && i < m->dgrslots; ++i) {
    const sDiagr& d = m->dgrs[i];
    if (!DiagSlotInUse(d) || d.sub != 0 || d.kind == kDiagNodeTree || d.meth >= kMethOrgChart ||
        !d.page || !d.page->dabs)
      continue;
    for (int b = 0; b < d.page->dabslots; ++b)
      if (d.page->dabs[b].inuse && d.page->dabs[b].actid == activity) return true;
  }
  return false;
}

// The member of a point a put changes, as a refusal names it: "x" or "y"
// when only that one changes, "" for the whole point.
std::string PointMemberPut(ZQBase* object, long propertyId, POINT put) {
  const POINT held = Current(object, propertyId).pt;
  if (put.x != held.x && put.y == held.y) return "x";
  if (put.y != held.y && put.x == held.x) return "y";
  return {};
}

// Why a rectangle put on an object drawn on page p (a box, a label's box)
// does not fit: it has no size (or, where it may be empty, is inside out),
// or it leaves the sheet the page is drawn on. `member` names the side, the
// one put first where several are out.
std::string RectOnPageRefusal(ZQBase* object, long propertyId, const RECT& rc, const sPage* p,
                              const char* what, bool mayBeEmpty, std::string& member) {
  // The side put is the one named first.
  const RECT before = Current(object, propertyId).rc;
  const bool moved[4] = {rc.left != before.left, rc.top != before.top, rc.right != before.right,
                         rc.bottom != before.bottom};
  const char* const sides[4] = {"left", "top", "right", "bottom"};
  const auto pick = [&](bool l, bool tp, bool r, bool b) {
    const bool out[4] = {l, tp, r, b};
    for (int pass = 0; pass < 2; ++pass)
      for (int k = 0; k < 4; ++k)
        if (out[k] && (pass == 1 || moved[k])) return std::string(sides[k]);
    return std::string();
  };
  // An object whose page is not drawn yet (a new one, an import under
  // way) is judged by the commit.
  if (!p || p->skwdt <= 0 || p->skhgt <= 0) return {};
  // A label's box still empty is being filled in member by member (an
  // import): only a box it had is judged for its size here.
  const bool filling =
      mayBeEmpty && before.left == 0 && before.top == 0 && before.right == 0 && before.bottom == 0;
  const bool flatX = !filling && (mayBeEmpty ? rc.right < rc.left : rc.right <= rc.left);
  const bool flatY = !filling && (mayBeEmpty ? rc.bottom < rc.top : rc.bottom <= rc.top);
  if (flatX || flatY) {
    member = pick(flatX, flatY, flatX, flatY);
    return std::string("the ") + what + " would have no size";
  }
  const long long frameLeft = -static_cast<long long>(p->skoffx);
  const long long frameTop = -static_cast<long long>(p->skoffy);
  const long long frameRight = frameLeft + p->skwdt, frameBottom = frameTop + p->skhgt;
  const bool outLeft = rc.left < frameLeft, outTop = rc.top < frameTop;
  const bool outRight = rc.right > frameRight, outBottom = rc.bottom > frameBottom;
  member = pick(outLeft, outTop, outRight, outBottom);
  if (member.empty()) return {};
  return std::string("the ") + what + " would lie outside its page's frame (" +
         std::to_string(frameLeft) + ", " + std::to_string(frameTop) + ", " +
         std::to_string(frameRight) + ", " + std::to_string(frameBottom) + ")";
}

// Why a value that must fit the object's own page, chart, arrow or
// definition does not fit it as they are now, "" when it does or when only
// the commit can tell (a new object without its record). `member` is set
// to the member of a composite value the refusal is about. What fits here
// may still be refused by the commit's check when the rest of the
// transaction moves what it fits into.
std::string PlaceRefusal(ZQBase* object, long propertyId, long t, const uProp& v,
                         std::string& member) {
  const ZQClassId cls = object->GetObjectType();
  ZQModel* model = object->GetModel();
  const sModel* m = model ? model->GetXVModel() : nullptr;
  double n = 0;
  const bool number = WholeNumberOf(t, v, n);
  const long index = static_cast<long>(n);
  // A box lies within its page's frame: the sheet the page is drawn on.
  if (cls == ZQBox::kClassId && propertyId == ZQProperty::kBoxCoordinates && t == DT::DT_RECT) {
    const sDiagr* d = static_cast<ZQBox*>(object)->DiagramRecord();
    return RectOnPageRefusal(object, propertyId, v.rc, d ? d->page : nullptr, "box", false, member);
  }
  // A box's unit of work number is the number of a box on an IDEF3 or
  // swim lane page; other pages number their boxes by ZQPersistentBoxNumber.
  if (cls == ZQBox::kClassId && propertyId == ZQProperty::kUowIdNumber) {
    const sDiagr* d = static_cast<ZQBox*>(object)->DiagramRecord();
    if (d && d->meth != kMethIdef3 && d->meth != kMethSwimLane)
      return "the box's page numbers its boxes by ZQPersistentBoxNumber, not by units of work";
    return {};
  }
  // The indexes of an organization chart name its boxes.
  if (number && cls == ZQOrgChartBox::kClassId && propertyId == ZQProperty::kOrgBoxParentId) {
    if (index == -1) return {};
    const long boxes = ChartBoxCount(object);
    const long self = HeldNumber(object, ZQProperty::kOrgBoxId, object->GetKey());
    if (index == self) return "a box can not be its own parent";
    if (index < 0 || index >= boxes)
      return "the chart has " + std::to_string(boxes) + " boxes (0 to " +
             std::to_string(boxes - 1) + "), or -1 for no parent";
    return {};
  }
  if (number && cls == ZQOrgChartRow::kClassId &&
      (propertyId == ZQProperty::kFirstBoxInRow || propertyId == ZQProperty::kRowBoxCount)) {
    const bool first = propertyId == ZQProperty::kFirstBoxInRow;
    const long long start = first ? index : HeldNumber(object, ZQProperty::kFirstBoxInRow, 0);
    const long long count = first ? HeldNumber(object, ZQProperty::kRowBoxCount, 0) : index;
    const long boxes = ChartBoxCount(object);
    if (count > 0 && start + count > boxes)
      return "the row's boxes " + std::to_string(start) + " to " +
             std::to_string(start + count - 1) + " would pass the chart's " +
             std::to_string(boxes) + " boxes";
    return {};
  }
  // A node tree that decomposes no activity is kept only as an
  // organization chart: another methodology would have it dropped.
  if (cls == ZQNodeTree::kClassId && propertyId == ZQProperty::kMethodologyCode && number &&
      index != kMethOrgChart) {
    uProp decomposes = Current(object, ZQProperty::kDecompositionOfRef);
    const bool decomposing = decomposes.pRef != nullptr;
    CQuorbaProxy::ReleaseValue(decomposes, DT::DT_ref);
    if (!decomposing)
      return "a node tree that decomposes no activity is kept only as an organization chart "
             "(methodology " +
             std::to_string(kMethOrgChart) + ")";
    return {};
  }
  // A definition's type: 0 is none, and a definition of no type is
  // dropped. Its flags are those its type has.
  if (cls == ZQUDPDefinition::kClassId && number) {
    if (propertyId == ZQProperty::kValueType && index == 0)
      return "0 is no type, and a definition of no type is dropped";
    const bool date = propertyId == ZQProperty::kDateStyleFlag;
    const bool real = propertyId == ZQProperty::kPrecision;
    const bool list = propertyId == ZQProperty::kUDPMultiSelectFlag;
    if (!date && !real && !list) return {};
    // A definition given no type yet gets it later in the transaction, and
    // the commit judges its flags then.
    double held = 0;
    if (!NumberHeld(object, ZQProperty::kValueType, held)) return {};
    const long type = static_cast<long>(held);
    const bool takes = date   ? type == 6 || type == 11
                       : real ? type == 7 || type == 12
                              : pm::procdata::IsListType(static_cast<int>(type));
    if (takes) return {};
    const char* const flag = date ? "date style" : real ? "precision" : "multiple selection";
    return "the definition's type " + std::to_string(type) + " has no " + flag;
  }
  // An arrow's labeled segment is one of its segments.
  if (cls == ZQArrowSegment::kClassId && propertyId == ZQProperty::kLabeledSegment && number) {
    uProp vertices = Current(object, ZQProperty::kVertices);
    const long long points = vertices.points.items ? vertices.points.count : 0;
    CQuorbaProxy::ReleaseValue(vertices, ZQBase::GetPropertyDataType(ZQProperty::kVertices));
    if (points < 3) return {};
    const long long segments = (points - 1) / 2;
    if (index >= segments)
      return "the arrow has " + std::to_string(segments) + " segments (0 to " +
             std::to_string(segments - 1) + ")";
    return {};
  }
  // A user-defined value's place in its definition's list: under the
  // definition the value's own place, under an instance one of the list's.
  if (cls == ZQUDPValue::kClassId && propertyId == ZQProperty::kSequenceUDPValue && number) {
    ZQBase* owner = object->GetOwner();
    if (owner && owner->GetObjectType() == ZQUDPDefinition::kClassId) {
      if (object->GetKey() >= 0 && index != object->GetKey())
        return "a list value keeps its place in the list, " + std::to_string(object->GetKey());
      return {};
    }
    auto* instance = dynamic_cast<ZQUDPInstance*>(owner);
    const sIudf* rec = instance ? instance->Record() : nullptr;
    if (!rec || !m || !m->udfs || rec->udf < 0 || rec->udf >= m->udfslots) return {};
    const sUdf& u = m->udfs[rec->udf];
    if (!pm::procdata::IsListType(u.type)) return "the value's definition is no list";
    const long values = u.list ? u.list->nstr : 0;
    if (index >= values)
      return "the definition's list has " + std::to_string(values) + " values (0 to " +
             std::to_string(values - 1) + ")";
    return {};
  }
  // An arrow label's flags and its place on its arrow.
  if (cls == ZQArrowLabel::kClassId) {
    auto* diagram = dynamic_cast<ZQBaseDiagram*>(object->GetOwner());
    const sDiagr* d = diagram ? diagram->Record() : nullptr;
    const sPage* p = d ? d->page : nullptr;
    if (propertyId == ZQProperty::kIsASwimLaneFlag && number && index != kNetLabelSwimLane)
      return "the flag holds only bit 0x08 (" + std::to_string(kNetLabelSwimLane) +
             "); removing the property clears it";
    // A lane's style: only a page that lays out lanes has them (whether
    // the label is one of them its flag says, which the same transaction
    // may put after the style: the commit judges that).
    if (propertyId == ZQProperty::kSwimLaneStyle && p && !PageHasLanes(*p))
      return "the label's page lays out no swim lanes";
    // The label's box and the point its leader starts from lie on the sheet.
    if (propertyId == ZQProperty::kTextBoundingBox && t == DT::DT_RECT)
      return RectOnPageRefusal(object, propertyId, v.rc, p, "label's box", true, member);
    if (propertyId == ZQProperty::kLabelConnectPoint && t == DT::DT_POINT && p && p->skwdt > 0 &&
        p->skhgt > 0) {
      const long long left = -static_cast<long long>(p->skoffx);
      const long long top = -static_cast<long long>(p->skoffy);
      if (v.pt.x < left || v.pt.x > left + p->skwdt || v.pt.y < top || v.pt.y > top + p->skhgt) {
        member = PointMemberPut(object, propertyId, v.pt);
        return "the point (" + std::to_string(v.pt.x) + ", " + std::to_string(v.pt.y) +
               ") lies outside its page's frame (" + std::to_string(left) + ", " +
               std::to_string(top) + ", " + std::to_string(left + p->skwdt) + ", " +
               std::to_string(top + p->skhgt) + ")";
      }
    }
    if (propertyId == ZQProperty::kSegmentConnectPoint && t == DT::DT_POINT && p) {
      // The point lies on a segment of one of the label's links, as the
      // commit's check of labels has it; a lane's caption hangs on none.
      double flag = 0;
      if (PageHasLanes(*p) && NumberHeld(object, ZQProperty::kIsASwimLaneFlag, flag) &&
          (static_cast<long>(flag) & kNetLabelSwimLane))
        return {};
      bool anySegment = false, on = false;
      auto* links = dynamic_cast<ZQChildren*>(object);
      for (ZQBase* link : links ? links->GetChildArray() : std::vector<ZQBase*>{}) {
        if (!link || link->ToDelete() || link->GetObjectType() != ZQArrowSegment::kClassId)
          continue;
        const long vt = ZQBase::GetPropertyDataType(ZQProperty::kVertices);
        uProp vertices = Current(link, ZQProperty::kVertices);
        const POINT* pts = vertices.points.items;
        const long count = pts ? vertices.points.count : 0;
        for (long k = 1; k + 1 < count; k += 2) {
          anySegment = true;
          const POINT a = pts[k == 1 ? 0 : k - 2], b = pts[k];
          const bool horizontal = pts[k + 1].y == 1;
          if (horizontal
                  ? v.pt.y == a.y && v.pt.x >= std::min(a.x, b.x) && v.pt.x <= std::max(a.x, b.x)
                  : v.pt.x == a.x && v.pt.y >= std::min(a.y, b.y) && v.pt.y <= std::max(a.y, b.y))
            on = true;
        }
        CQuorbaProxy::ReleaseValue(vertices, vt);
      }
      if (!anySegment || on) return {};
      member = PointMemberPut(object, propertyId, v.pt);
      return "the point (" + std::to_string(v.pt.x) + ", " + std::to_string(v.pt.y) +
             ") lies on no segment of the label's arrow";
    }
    return {};
  }
  // A page's drawing area has a size. (Where its borders lie the commit
  // judges: the arrows that end at them move with it in the same
  // transaction or are refused there.)
  if (propertyId == ZQProperty::kActiveAreaDimension && t == DT::DT_POINT &&
      cls == ZQDiagram::kClassId && (v.pt.x <= 0 || v.pt.y <= 0)) {
    member = PointMemberPut(object, propertyId, v.pt);
    return "a page's drawing area has a size";
  }
  // A page's frame moved by its origin holds the boxes drawn on it.
  if (propertyId == ZQProperty::kOriginOffset && t == DT::DT_POINT && cls == ZQDiagram::kClassId) {
    const sDiagr* d = static_cast<ZQDiagram*>(object)->Record();
    const sPage* p = d ? d->page : nullptr;
    if (!p || p->skwdt <= 0 || p->skhgt <= 0 || !p->dabs) return {};
    const long long left = -static_cast<long long>(v.pt.x);
    const long long top = -static_cast<long long>(v.pt.y);
    const long long right = left + p->skwdt, bottom = top + p->skhgt;
    for (int b = 0; b < p->dabslots; ++b) {
      const sDab& box = p->dabs[b];
      if (!box.inuse) continue;
      const bool xOut = box.rect[0] < left || box.rect[2] > right;
      const bool yOut = box.rect[1] < top || box.rect[3] > bottom;
      if (!xOut && !yOut) continue;
      member = PointMemberPut(object, propertyId, v.pt);
      return "the page's frame would leave its box " +
             (box.qnid ? BoxIdText(*box.qnid) : std::to_string(b)) + " outside it";
    }
    return {};
  }
  // An activity drawn on a page takes its page's box type when it has none:
  // 0 would not be kept.
  if (cls == ZQActivity::kClassId && propertyId == ZQProperty::kBoxType && number && index == 0 &&
      object->GetKey() >= 0 && m && object->GetKey() < m->actslots &&
      m->acts[object->GetKey()].kind == 0 && DrawnOnAMethodPage(m, object->GetKey()))
    return "an activity drawn on a page takes its page's box type, and 0 is none";
  return {};
}

// Why the table refuses a scalar value built for the property, "" when it
// keeps it: its range, the table it points into and the objects it must
// differ from.
std::string JudgeScalar(ZQBase* object, long propertyId, long t, const uProp& v) {
  namespace rules = pm::procdata;
  const rules::ValueRule* rule = rules::FindValueRule(object->GetObjectType(), propertyId);
  if (!rule) return {};
  ZQBase* owner = object->GetOwner();
  const auto others = [&](ZQBase* holder) {
    std::vector<ZQBase*> out;
    auto* children = dynamic_cast<ZQChildren*>(holder);
    for (ZQBase* other : children ? children->GetChildArray() : std::vector<ZQBase*>{})
      if (other && other != object && !other->ToDelete() &&
          other->GetObjectType() == object->GetObjectType())
        out.push_back(other);
    return out;
  };
  double n = 0;
  bool number = true;
  switch (t) {
    case DT::DT_Byte:
      n = v.byVal;
      break;
    case DT::DT_short:
      n = v.sVal;
      break;
    case DT::DT_long:
      n = v.lVal;
      break;
    case DT::DT_double:
      n = v.dVal;
      break;
    default:
      number = false;
      break;
  }
  if (number) {
    if (std::string why = rules::JudgeNumber(*rule, n); !why.empty()) return why;
    const long index = static_cast<long>(n);
    if (rule->table == rules::ValueTable::kPalette) {
      // The palette's places: those of its record and those its new
      // colours take, one each.
      const std::vector<ZQBase*> colours = others(owner);
      ZQModel* model = object->GetModel();
      const sModel* m = model ? model->GetXVModel() : nullptr;
      const long places = std::max<long>(m && m->pal ? m->pal->palNumEntries : 0,
                                         static_cast<long>(colours.size()) + 1);
      if (index >= places)
        return "the palette has " + std::to_string(places) + " places (0 to " +
               std::to_string(places - 1) + "), and a place beyond would add empty ones";
    } else if (rule->table != rules::ValueTable::kNone) {
      ZQModel* model = object->GetModel();
      if (std::string why = rules::JudgeIndex(*rule, model ? model->GetXVModel() : nullptr, index);
          !why.empty())
        return why;
    }
    if (rule->unique == rules::UniqueAmong::kSiblings)
      for (ZQBase* other : others(owner)) {
        double held = 0;
        if (NumberHeld(other, propertyId, held) && held == n) {
          const char* name = ZQBase::GetObjectClassName(other->GetObjectType());
          return std::string(name ? name : "") + "(" + IdTextOf(other) + ") holds it";
        }
      }
    return {};
  }
  std::string text;
  if (t == DT::DT_LPSTR || t == DT::DT_LPNewStr)
    text = v.pszVal ? v.pszVal : "";
  else if (t == DT::DT_CString || t == DT::DT_NewCString)
    text = v.pStr ? *v.pStr : "";
  else
    return {};
  if (std::string why = rules::JudgeText(*rule, text); !why.empty()) return why;
  if (rule->unique == rules::UniqueAmong::kModel && !text.empty())
    for (ZQBase* other : others(object->GetModel()))
      if (CQuorbaProxy::ReadName(other) == text) {
        const char* name = ZQBase::GetObjectClassName(other->GetObjectType());
        return std::string(name ? name : "") + "(" + IdTextOf(other) + ") has that name";
      }
  return {};
}

}  // namespace

std::string CQuorbaProxy::NextListItem(std::string& rest) {
  rest = pm::platform::Trim(rest, pm::platform::kWhiteSpace);
  if (rest.empty()) return {};
  const bool paren = rest[0] == '(';
  const std::size_t open = paren ? 1 : 0;
  std::size_t close = paren ? rest.rfind(')') : std::string::npos;
  if (close == std::string::npos || close < open) close = rest.size();
  // The quoted span: the first quote and the next one of the same kind.
  const std::size_t q1 = rest.find_first_of("\"'", open);
  const std::size_t q2 = q1 == std::string::npos ? q1 : rest.find(rest[q1], q1 + 1);
  std::size_t comma = rest.find(',', open);
  // A comma before the quoted span ends the item there; one inside the
  // span belongs to the item.
  if (q2 != std::string::npos && comma != std::string::npos && comma > q1)
    comma = rest.find(',', q2 + 1);
  std::string item;
  if (comma != std::string::npos && comma < close) {
    item = rest.substr(open, comma - open);
    rest = (paren ? "(" : "") + rest.substr(comma + 1);
  } else if (paren) {
    item = rest.substr(open, close - open);
    rest = "()";
  } else {
    item = rest;
    rest.clear();
  }
  item = pm::platform::Trim(item, pm::platform::kWhiteSpace);
  const auto isQuote = [](char c) { return c == '"' || c == '\''; };
  if (!item.empty() && isQuote(item.front())) item.erase(0, 1);
  if (!item.empty() && isQuote(item.back())) item.pop_back();
  return item;
}

bool CQuorbaProxy::BuildValue(ZQBase* object, long t, const uProp& current, const VARIANT& valueId,
                              const VARIANT& value, uProp& out) {
  out = ZQNullValue();
  bool ok = false;
  switch (t) {
    case DT::DT_LPLOGFONT:
      ok = FontRule(value, valueId, current.pLogFont, out.pLogFont);
      break;
    case DT::DT_sDate:
      out.date = current.date;
      ok = DateRule(value, valueId, out.date);
      break;
    case DT::DT_POINT:
      out.pt = current.pt;
      ok = PointRule(value, valueId, out.pt);
      break;
    case DT::DT_RECT:
      out.rc = current.rc;
      ok = RectRule(value, valueId, out.rc);
      break;
    default:
      ok = IsVector(t) ? VectorRule(object, t, current, valueId, value, out)
                       : ScalarRule(object, t, current, value, out);
      break;
  }
  if (!ok) FreeValue(out, t);
  return ok;
}

bool CQuorbaProxy::BuildRemoval(ZQBase* object, long t, const uProp& current,
                                const VARIANT& valueId, uProp& out) {
  out = ZQNullValue();
  if (valueId.vt == VT_EMPTY || GetPropertyFlags(t) == 4) return false;
  if (t == DT::DT_LPLOGFONT || t == DT::DT_POINT) {
    const long member = FindMember(t, valueId);
    if (member < 0) return false;
    // A removed member is 0, a font's face name the empty text.
    const pm::com::Variant cleared = t == DT::DT_LPLOGFONT && member == 13
                                         ? pm::com::Variant(std::string_view{})
                                         : pm::com::Variant(LONG{0});
    return BuildValue(object, t, current, valueId, cleared, out);
  }
  if (t == DT::DT_sDate || t == DT::DT_RECT) {
    const long member = FindMember(t, valueId);
    if (member < 0) return false;
    if (t == DT::DT_RECT) {
      out.rc = current.rc;
      LONG* sides[4] = {&out.rc.left, &out.rc.top, &out.rc.right, &out.rc.bottom};
      *sides[member] = 0;
    } else {
      const WORD y = member == 0 ? 0 : ZQDateYear(current.date);
      const BYTE m = member == 1 ? 0 : ZQDateMonth(current.date);
      const BYTE d = member == 2 ? 0 : ZQDateDay(current.date);
      out.date = ZQPackDate(y, m, d);
    }
    return true;
  }
  if (!IsVector(t)) return false;
  const long index = ValueIdToIndex(valueId);
  std::vector<Element> items = ReadElements(t, current);
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return false;
  items.erase(items.begin() + index);
  if (!StoreElements(t, items, MiddleOf(t, current), out)) {
    FreeValue(out, t);
    return false;
  }
  return true;
}

namespace {
// A number as a refusal names it: whole numbers without a fraction.
std::string NumberText(double v) {
  char text[64];
  if (v == std::floor(v) && std::fabs(v) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", v);
  else
    std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The value put, as a refusal names it: its text, or for an array of
// numbers (a rectangle or point put whole) the element of the member
// refused, else every element; '' when it has none.
std::string GivenText(const VARIANT& value, const std::string& member) {
  std::string given;
  if (TextOf(value, given) && !given.empty()) return given;
  std::vector<double> numbers;
  if ((value.vt & VT_ARRAY) && ArrayNumbers(value, numbers) && !numbers.empty()) {
    static const char* const kSides[] = {"left", "top", "right", "bottom"};
    static const char* const kAxes[] = {"x", "y"};
    const auto at = [&](const char* const* names, std::size_t count) -> long {
      for (std::size_t i = 0; i < count; ++i)
        if (member == names[i]) return static_cast<long>(i);
      return -1;
    };
    long index = numbers.size() == 4 ? at(kSides, 4) : numbers.size() == 2 ? at(kAxes, 2) : -1;
    if (index < 0 && member.rfind("element ", 0) == 0) {
      char* end = nullptr;
      index = std::strtol(member.c_str() + 8, &end, 10);
      if (!end || *end) index = -1;
    }
    if (index >= 0 && static_cast<std::size_t>(index) < numbers.size())
      return NumberText(numbers[static_cast<std::size_t>(index)]);
    std::string all = "(";
    for (std::size_t i = 0; i < numbers.size(); ++i)
      all += (i ? ", " : "") + NumberText(numbers[i]);
    return all + ")";
  }
  return "''";
}
}  // namespace

bool CQuorbaProxy::WriteProperty(ZQBase* object, long propertyId, const VARIANT& valueId,
                                 const VARIANT& value) {
  if (!object) return false;
  const long t = ZQBase::GetPropertyDataType(propertyId);
  g_writing = {object, propertyId, false, {}, {}, {}};
  uProp current = Current(object, propertyId);
  // Whether the object has a record with a name now: an empty one put over
  // it would be dropped by the commit, while a new object (an import's, say)
  // or an unnamed one may stay unnamed.
  const bool hadName = propertyId == ZQProperty::kName && t == DT::DT_LPSTR &&
                       object->GetKey() >= 0 && current.pszVal && *current.pszVal;
  uProp built;
  bool ok = BuildValue(object, t, current, valueId, value, built);
  ReleaseValue(current, t);
  const Writing writing = g_writing;
  g_writing = {};
  if (writing.zeroInText) {
    if (ok) FreeValue(built, t);
    g_writing = {object, propertyId, false, {}, {}, {}};
    UlmecProxy::SetProxyError(
        UlmecProxy::ProxyError(2145, Ulmec::ULMEC_TEVRO_NOCONVERSION,
                               {WrittenPropertyName(), WrittenClassName(), WrittenObjectText()}));
    g_writing = {};
    return false;
  }
  const auto refuseValue = [&](const std::string& why, const std::string& member = {}) {
    std::string given = GivenText(value, member);
    g_writing = {object, propertyId, false, {}, {}, {}};
    if (member.empty())
      UlmecProxy::SetProxyError(UlmecProxy::ProxyError(
          2153, Ulmec::ULMEC_TEVRO_NOCONVERSION,
          {WrittenPropertyName(), WrittenClassName(), WrittenObjectText(), given, why}));
    else
      UlmecProxy::SetProxyError(UlmecProxy::ProxyError(
          2190, Ulmec::ULMEC_TEVRO_NOCONVERSION,
          {member, WrittenPropertyName(), WrittenClassName(), WrittenObjectText(), given, why}));
    g_writing = {};
    return false;
  };
  if (!ok && !writing.refused.empty()) return refuseValue(writing.refused, writing.member);
  if (!ok) return false;
  // The table of value rules: a value outside it is refused here, before
  // a commit could cut, wrap or drop it.
  if (const std::string why = JudgeScalar(object, propertyId, t, built); !why.empty()) {
    FreeValue(built, t);
    return refuseValue(why);
  }
  // What must fit the object's own page, chart, arrow or definition.
  {
    std::string member;
    if (const std::string why = PlaceRefusal(object, propertyId, t, built, member); !why.empty()) {
      FreeValue(built, t);
      return refuseValue(why, member);
    }
  }
  // A name the commit would not clear (it keeps the one the object has):
  // an empty one is refused rather than answered and dropped.
  if (hadName && !built.pszVal)
    return refuseValue("the object keeps a name, and an empty one is no name");
  // A value of a user-defined property is of its definition's type: a
  // value of another type would be put and never written.
  if (auto* udp = dynamic_cast<ZQUDPValue*>(object); udp && !FitsStoredType(udp, propertyId)) {
    FreeValue(built, t);
    return refuseValue("the value's definition is of another type");
  }
  // The index of a chart's row or box is the place of its record: one
  // given the index of another's record would write over that one, one
  // given an index beyond the next would make empty records up to it, and
  // one that has its record would leave it behind.
  if ((propertyId == ZQProperty::kOrgBoxId || propertyId == ZQProperty::kOrgRowId) &&
      t == DT::DT_long)
    if (const std::string why = ChartIndexRefusal(object, propertyId, built.lVal); !why.empty())
      return refuseValue(why);
  // A reference to an object of a class the property does not take is
  // refused with the id it was given.
  // A reference its class does not let name no object is refused with the
  // value given.
  if (t == DT::DT_ref && !built.pRef && !object->PValueIsValid(propertyId, built)) {
    g_writing = {object, propertyId, false, {}, {}, {}};
    UlmecProxy::SetProxyError(UlmecProxy::ProxyError(
        2142, Ulmec::ULMEC_TEVRO_NOCONVERSION,
        {WrittenPropertyName(), WrittenClassName(), WrittenObjectText(),
         writing.nullGiven.empty() ? std::string("''") : writing.nullGiven}));
    g_writing = {};
    return false;
  }
  if (t == DT::DT_ref && built.pRef && !object->PValueIsValid(propertyId, built)) {
    g_writing = {object, propertyId, false, {}, {}, {}};
    const char* targetClass = ZQBase::GetObjectClassName(built.pRef->GetObjectType());
    BSTR id = Ulmec::ObjectIdToText(OriginIdOf(built.pRef));
    UlmecProxy::SetProxyError(
        UlmecProxy::ProxyError(2143, Ulmec::ULMEC_TEVRO_NOCONVERSION,
                               {pm::com::BstrToText(id), targetClass ? targetClass : "",
                                WrittenPropertyName(), WrittenClassName(), WrittenObjectText()}));
    SysFreeString(id);
    g_writing = {};
    return false;
  }
  // A number the object's own rule for the property does not take (a
  // style beyond the known ones, say) is refused naming the value.
  const bool number = t == DT::DT_Byte || t == DT::DT_short || t == DT::DT_long;
  if (number && object->SetProperty(propertyId, built) == -1) {
    FreeValue(built, t);
    return refuseValue("the value is outside the ones the property takes");
  }
  return number || StoreInObject(object, propertyId, t, built);
}

bool CQuorbaProxy::RemovePropertyValue(ZQBase* object, long propertyId, const VARIANT& valueId) {
  if (!object) return false;
  const long t = ZQBase::GetPropertyDataType(propertyId);
  uProp current = Current(object, propertyId);
  uProp built;
  const bool ok = BuildRemoval(object, t, current, valueId, built);
  ReleaseValue(current, t);
  return ok && StoreInObject(object, propertyId, t, built);
}

void CQuorbaProxy::FreeValue(uProp& v, long t) {
  switch (t) {
    case DT::DT_LPSTR:
    case DT::DT_LPNewStr:
      farzfree(v.pszVal);
      break;
    case DT::DT_CString:
    case DT::DT_NewCString:
      delete v.pStr;
      break;
    case DT::DT_LPLOGFONT:
      farzfree(v.pLogFont);
      break;
    case DT::DT_LPZQID:
      delete v.pId;
      break;
    case DT::DT_sSelList:
      if (v.sel.count != 1) farzfree(v.sel.items);
      break;
    case DT::DT_sStrArray:
      for (LONG i = 0; v.strs.items && i < v.strs.count; ++i) farzfree(v.strs.items[i]);
      farzfree(v.strs.items);
      break;
    default:
      if (IsVector(t)) farzfree(const_cast<void*>(VectorData(t, v)));
      break;
  }
  v = ZQNullValue();
}

}  // namespace QuorbaProxy
