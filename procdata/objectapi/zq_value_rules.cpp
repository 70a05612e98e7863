#include "procdata/objectapi/zq_value_rules.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "procdata/core/diagram.h"
#include "procdata/core/fonts.h"
#include "procdata/core/intl.h"
#include "procdata/core/message_strings.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_base.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_vocabulary.h"
#include "uiresources/string_ids.h"

namespace pm::procdata {
namespace {

// The members of the composite data types, in position order; the second
// name is the one a date member is also given by.
struct MemberName {
  const char* name;
  const char* alias;
};
const MemberName kFontMembers[] = {
    {"lfHeight", nullptr},         {"lfWidth", nullptr},         {"lfEscapement", nullptr},
    {"lfOrientation", nullptr},    {"lfWeight", nullptr},        {"lfItalic", nullptr},
    {"lfUnderline", nullptr},      {"lfStrikeOut", nullptr},     {"lfCharSet", nullptr},
    {"lfOutPrecision", nullptr},   {"lfClipPrecision", nullptr}, {"lfQuality", nullptr},
    {"lfPitchAndFamily", nullptr}, {"lfFaceName", nullptr}};
const MemberName kDateMembers[] = {{"y", "year"}, {"m", "month"}, {"d", "day"}};
const MemberName kPointMembers[] = {{"x", nullptr}, {"y", nullptr}};
const MemberName kRectMembers[] = {
    {"left", nullptr}, {"top", nullptr}, {"right", nullptr}, {"bottom", nullptr}};

struct Members {
  const MemberName* names = nullptr;
  int count = 0;
};
Members MembersOf(long dataType) {
  switch (dataType) {
    case DataType::DT_LPLOGFONT:
      return {kFontMembers, 14};
    case DataType::DT_sDate:
      return {kDateMembers, 3};
    case DataType::DT_POINT:
      return {kPointMembers, 2};
    case DataType::DT_RECT:
      return {kRectMembers, 4};
    default:
      return {};
  }
}

ValueRule Number(ZQClassId classId, long propertyId, int member, double low, double high) {
  ValueRule r;
  r.classId = classId;
  r.propertyId = propertyId;
  r.member = member;
  r.number = true;
  r.low = low;
  r.high = high;
  return r;
}
ValueRule Text(ZQClassId classId, long propertyId, int member, int maxLength, bool required) {
  ValueRule r;
  r.classId = classId;
  r.propertyId = propertyId;
  r.member = member;
  r.maxLength = maxLength;
  r.required = required;
  return r;
}

// A page's extent: wide enough for a box and its arrows, small enough that
// the page's grid can be made.
constexpr double kMinExtent = 100;
constexpr double kMaxExtent = 100000;
// The built-in box shapes; -1 is the plain box.
constexpr double kLastShape = 44;
// A box number: far beyond any page's boxes, and with room for the next.
constexpr double kMaxBoxNumber = 99999999;
// Decimal places shown of a number.
constexpr double kMaxDecimals = 9;
// An amount of money: its whole digits and those shown after the point
// stay exact in a double.
constexpr double kMaxCost = 1e12;

std::vector<ValueRule> MakeRules() {
  std::vector<ValueRule> out;
  const auto add = [&](ValueRule r) {
    if (r.member >= 0) {
      const Members m = MembersOf(ZQBase::GetPropertyDataType(r.propertyId));
      if (r.member < m.count) r.memberName = m.names[r.member].name;
    }
    out.push_back(r);
  };
  // Fonts: a height and width a font dialog can give, angles in tenths of
  // a degree, the weights of the font system, bytes as bytes and a face
  // name of the 31 characters its record holds.
  for (long font : {ZQProperty::kLogfont, ZQProperty::kLogicalFont}) {
    add(Number(kEveryClass, font, 0, -2000, 2000));
    add(Number(kEveryClass, font, 1, -2000, 2000));
    add(Number(kEveryClass, font, 2, -3600, 3600));
    add(Number(kEveryClass, font, 3, -3600, 3600));
    add(Number(kEveryClass, font, 4, 0, 1000));
    for (int b = 5; b <= 12; ++b) add(Number(kEveryClass, font, b, 0, 255));
    add(Text(kEveryClass, font, 13, LF_FACESIZE - 1, false));
  }
  // Dates: each member of a calendar date; the whole date is judged by
  // JudgeDate.
  for (long date : {ZQProperty::kCreatedDate, ZQProperty::kDateUDPValue,
                    ZQProperty::kSystemLastRevisionDate, ZQProperty::kUserLastRevisionDate,
                    ZQProperty::kRulerLeftValueDate, ZQProperty::kRulerRightValueDate}) {
    add(Number(kEveryClass, date, 0, 1, 9999));
    add(Number(kEveryClass, date, 1, 1, 12));
    add(Number(kEveryClass, date, 2, 1, 31));
  }
  // A colour's place in the palette: one colour to a place, within the
  // palette (a place beyond would grow it with black entries).
  {
    ValueRule r =
        Number(ZQColor::kClassId, ZQProperty::kSequenceNumber, kWholeValue, 0, ZQColor::kMaxIndex);
    r.table = ValueTable::kPalette;
    r.unique = UniqueAmong::kSiblings;
    add(r);
  }
  // The box types of each kind of activity.
  add(Number(ZQActivity::kClassId, ZQProperty::kBoxType, kWholeValue, 0, 3));
  add(Number(ZQDataStore::kClassId, ZQProperty::kBoxType, kWholeValue, 4, 4));
  add(Number(ZQExternal::kClassId, ZQProperty::kBoxType, kWholeValue, 5, 5));
  add(Number(ZQReferent::kClassId, ZQProperty::kBoxType, kWholeValue, 6, 6));
  add(Number(ZQJunction::kClassId, ZQProperty::kBoxType, kWholeValue, 7, 11));
  // A box's shape and picture.
  {
    ValueRule r = Number(ZQBox::kClassId, ZQProperty::kShapeId, kWholeValue, -1, kLastShape);
    r.table = ValueTable::kBoxShapes;
    add(r);
  }
  add(Number(ZQBox::kClassId, ZQProperty::kBitmapJustification, kWholeValue, 0, 2));
  // The defaults of each kind of box: twelve shapes and twelve pictures.
  {
    ValueRule r = Number(kEveryClass, ZQProperty::kShapeIdList, kEachElement, -1, kLastShape);
    r.table = ValueTable::kBoxShapes;
    r.maxElements = 12;
    add(r);
    ValueRule b = Number(kEveryClass, ZQProperty::kBitmapRefList, kEachElement, -1, INT32_MAX);
    b.table = ValueTable::kBitmaps;
    b.maxElements = 12;
    add(b);
  }
  // The model's sheet and drawing area, which new pages take (a page's
  // own must hold what is drawn on it, which the model check sees).
  for (long extent : {ZQProperty::kDimension, ZQProperty::kActiveAreaDimension}) {
    add(Number(ZQModel::kClassId, extent, 0, kMinExtent, kMaxExtent));
    add(Number(ZQModel::kClassId, extent, 1, kMinExtent, kMaxExtent));
  }
  // A box's numbers: the page's next number is one past the highest.
  add(Number(ZQBox::kClassId, ZQProperty::kPersistentBoxNumber, kWholeValue, 0, kMaxBoxNumber));
  add(Number(ZQBox::kClassId, ZQProperty::kUowIdNumber, kWholeValue, 0, kMaxBoxNumber));
  // The lengths of an organization chart's boxes, which its file keeps
  // within a page's reach.
  for (long length :
       {ZQProperty::kArcRadius, ZQProperty::kBitmapHeight, ZQProperty::kDefaultBoxWidth})
    add(Number(kEveryClass, length, kWholeValue, -kPageCoordinateLimit, kPageCoordinateLimit));
  add(Number(ZQModel::kClassId, ZQProperty::kOriginOffset, 0, -kMaxExtent, kMaxExtent));
  add(Number(ZQModel::kClassId, ZQProperty::kOriginOffset, 1, -kMaxExtent, kMaxExtent));
  // Decimal places: the cost's byte holds the places of the reports in its
  // low half and those of the diagrams in its high half.
  {
    ValueRule r = Number(kEveryClass, ZQProperty::kCostDecimalPlaces, kWholeValue, 0, 0x99);
    r.nibbleMax = static_cast<int>(kMaxDecimals);
    add(r);
  }
  add(Number(kEveryClass, ZQProperty::kFrequencyDecimalPlaces, kWholeValue, 0, kMaxDecimals));
  add(Number(kEveryClass, ZQProperty::kDurationDecimalPlaces, kWholeValue, 0, kMaxDecimals));
  // An activity's cost for a cost centre: below zero too (a credit), and
  // within what a report and the IDL text write in full; every road that
  // puts one (a script, the XML import, the IDL text) judges it by this
  // rule.
  {
    ValueRule r =
        Number(ZQActivityCost::kClassId, ZQProperty::kCost, kWholeValue, -kMaxCost, kMaxCost);
    r.whole = false;
    add(r);
  }
  // An activity's frequency and duration, and a real UDP's value: within
  // the same reach as a cost, since reports multiply them by it; a
  // frequency or a duration below zero means nothing.
  for (long amount : {ZQProperty::kFrequency, ZQProperty::kDuration}) {
    ValueRule r = Number(kEveryClass, amount, kWholeValue, 0, kMaxCost);
    r.whole = false;
    add(r);
  }
  {
    ValueRule r = Number(kEveryClass, ZQProperty::kFloatUDPValue, kWholeValue, -kMaxCost, kMaxCost);
    r.whole = false;
    add(r);
  }
  // Names the model finds its objects by.
  {
    ValueRule r = Text(ZQCostCenter::kClassId, ZQProperty::kName, kWholeValue, 0, true);
    r.unique = UniqueAmong::kModel;
    add(r);
    ValueRule e = Text(ZQTevroEntity::kClassId, ZQProperty::kName, kWholeValue, 0, true);
    e.unique = UniqueAmong::kModel;
    add(e);
  }
  return out;
}

// The rules of data types that hold a number of their own width, for the
// properties the table has no rule of their own for.
ValueRule DataTypeRule(long propertyId, int member) {
  const long t = ZQBase::GetPropertyDataType(propertyId);
  switch (t) {
    case DataType::DT_Byte:
      return member == kWholeValue ? Number(kEveryClass, propertyId, member, 0, 255) : ValueRule{};
    case DataType::DT_short:
      return member == kWholeValue ? Number(kEveryClass, propertyId, member, SHRT_MIN, SHRT_MAX)
                                   : ValueRule{};
    case DataType::DT_long:
      return member == kWholeValue ? Number(kEveryClass, propertyId, member, INT32_MIN, INT32_MAX)
                                   : ValueRule{};
    case DataType::DT_LPLOGFONT:
      // Every font property's members are in the table already.
      return {};
    case DataType::DT_POINT:
    case DataType::DT_RECT: {
      // Points and rectangles are places on a page: its file keeps them
      // within the page's reach.
      const Members m = MembersOf(t);
      if (member < 0 || member >= m.count) return {};
      ValueRule r =
          Number(kEveryClass, propertyId, member, -kPageCoordinateLimit, kPageCoordinateLimit);
      r.memberName = m.names[member].name;
      return r;
    }
    default:
      return {};
  }
}

using Key = std::tuple<ZQClassId, long, int>;
struct Table {
  std::vector<ValueRule> rules;
  std::map<Key, const ValueRule*> index;
  std::map<Key, ValueRule> defaults;  // made as they are asked for
  std::mutex lock;
};
Table& TheTable() {
  // Made once, on first use; a function's static, so that a library
  // unloaded frees it.
  static Table table;
  static std::once_flag made;
  std::call_once(made, [] {
    table.rules = MakeRules();
    for (const ValueRule& r : table.rules) table.index[{r.classId, r.propertyId, r.member}] = &r;
  });
  return table;
}

std::string Num(double v) {
  char text[64];
  if (v == std::floor(v) && std::fabs(v) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", v);
  else
    std::snprintf(text, sizeof text, "%g", v);
  return text;
}

}  // namespace

const std::vector<ValueRule>& ValueRules() { return TheTable().rules; }

const ValueRule* FindValueRule(ZQClassId classId, long propertyId, int member) {
  Table& t = TheTable();
  if (auto it = t.index.find({classId, propertyId, member}); it != t.index.end()) return it->second;
  if (auto it = t.index.find({kEveryClass, propertyId, member}); it != t.index.end())
    return it->second;
  // A class with rules of its own for the property and none for this one
  // takes none of the others' (the box types of activities, say).
  const std::lock_guard<std::mutex> hold(t.lock);
  const Key key{kEveryClass, propertyId, member};
  auto it = t.defaults.find(key);
  if (it == t.defaults.end()) it = t.defaults.emplace(key, DataTypeRule(propertyId, member)).first;
  return it->second.number || it->second.maxLength > 0 ? &it->second : nullptr;
}

int ValueMemberPosition(long dataType, std::string_view member) {
  const Members m = MembersOf(dataType);
  for (int i = 0; i < m.count; ++i)
    if (member == m.names[i].name || (m.names[i].alias && member == m.names[i].alias)) return i;
  return -1;
}

const ValueRule* FindValueRule(std::string_view className, std::string_view propertyName,
                               std::string_view member) {
  long propertyId = -1;
#define PM_ZQ_FIND_PROPERTY(id, constant, name, type) \
  if (propertyId < 0 && propertyName == name) propertyId = id;
  PM_ZQ_PROPERTIES(PM_ZQ_FIND_PROPERTY)
#undef PM_ZQ_FIND_PROPERTY
  if (propertyId < 0) return nullptr;
  ZQClassId classId = kEveryClass;
  for (ZQClassId id : ZQVocabulary::m_nValidObjTypes) {
    const char* name = ZQBase::GetObjectClassName(id);
    if (name && className == name) {
      classId = id;
      break;
    }
  }
  int position = kWholeValue;
  if (!member.empty()) {
    position = ValueMemberPosition(ZQBase::GetPropertyDataType(propertyId), member);
    if (position < 0) return nullptr;
  }
  return FindValueRule(classId, propertyId, position);
}

std::string ValueMemberName(const ValueRule& rule) {
  if (rule.memberName) return rule.memberName;
  return rule.member == kEachElement ? "each element" : "";
}

std::string JudgeNumber(const ValueRule& rule, double value) {
  if (!rule.number) return {};
  if (!std::isfinite(value)) return "the value is not a finite number";
  if (rule.whole && value != std::floor(value)) return "the value is not a whole number";
  if (rule.nibbleMax > 0 && value >= 0 && value <= 255) {
    const auto n = static_cast<long>(value);
    if ((n & 0x0F) > rule.nibbleMax || ((n >> 4) & 0x0F) > rule.nibbleMax)
      return "each half of the value (the places of the reports, and 16 times those of the "
             "diagrams) must lie in 0 to " +
             Num(rule.nibbleMax);
  }
  if (value < rule.low || value > rule.high)
    return rule.low == rule.high
               ? "the value must be " + Num(rule.low)
               : "the value is outside " + Num(rule.low) + " to " + Num(rule.high);
  return {};
}

std::string ValueRange(const ValueRule& rule) {
  if (!rule.number) return {};
  return rule.low == rule.high ? Num(rule.low) : Num(rule.low) + " to " + Num(rule.high);
}

bool ReadTypedNumber(std::string_view text, double* value) {
  const char decimal = g_intl.sdecimal && *g_intl.sdecimal ? *g_intl.sdecimal : '.';
  const char thousand = g_intl.sthousand ? *g_intl.sthousand : 0;
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'e' || c == 'E' ||
                    c == ' ' || c == decimal || (thousand && c == thousand);
    if (!ok) return false;
  }
  // scan_double reads the longest number at the start; the whole text must
  // be that number: with the thousands separators dropped, what remains
  // after the number's characters may only be blanks.
  std::string bare;
  for (char c : text)
    if (!(thousand && c == thousand)) bare += c == decimal ? '.' : c;
  const char* b = bare.c_str();
  const char* e = b + bare.size();
  while (b < e && *b == ' ') ++b;
  while (e > b && e[-1] == ' ') --e;
  if (b < e && *b == '+') ++b;
  double whole = 0;
  const auto r = std::from_chars(b, e, whole);
  if (r.ec != std::errc() || r.ptr != e || b == e) return false;
  return scan_double(std::string(text).c_str(), value) != 0;
}

namespace {
// Why the rule refuses the typed text, empty when it keeps it; `value` is
// what was read.
std::string WhyTypedRefused(const ValueRule* rule, std::string_view typed, double& value) {
  if (!ReadTypedNumber(typed, &value) || !std::isfinite(value)) {
    // A text of a number's form whose value a double cannot hold ("1e400")
    // is no finite number; any other is no number at all.
    std::string bare;
    const char thousand = g_intl.sthousand ? *g_intl.sthousand : 0;
    const char decimal = g_intl.sdecimal && *g_intl.sdecimal ? *g_intl.sdecimal : '.';
    for (char c : typed)
      if (c != ' ' && !(thousand && c == thousand)) bare += c == decimal ? '.' : c;
    const bool numberForm =
        !bare.empty() && bare.find_first_not_of("+-.0123456789eE") == std::string::npos;
    char* end = nullptr;
    const double d = numberForm ? std::strtod(bare.c_str(), &end) : 0;
    return numberForm && end && *end == '\0' && !std::isfinite(d)
               ? "the value is not a finite number"
               : "the text is not a number";
  }
  return rule ? JudgeNumber(*rule, value) : std::string();
}
}  // namespace

bool JudgeTypedNumber(std::string_view typed, ZQClassId classId, long propertyId, int places,
                      double* value, std::string* refusal) {
  const ValueRule* rule = FindValueRule(classId, propertyId);
  double v = 0;
  std::string why = WhyTypedRefused(rule, typed, v);
  if (why.empty() && !(rule && rule->whole)) {
    // Kept as shown: the places the field shows, no digit hidden beyond.
    v = rnd_double(static_cast<BYTE>(std::clamp(places, 0, 18)), v);
    if (rule) why = JudgeNumber(*rule, v);
  }
  if (why.empty()) {
    if (value) *value = v;
    return true;
  }
  if (refusal) {
    const std::string text(typed);
    const std::string range = rule ? ValueRange(*rule) : std::string("any finite number");
    const char* words = LoadMsgStr3(pm::uiresources::kStrTypedValueRefused, text.c_str(),
                                    why.c_str(), range.c_str());
    *refusal = words && *words ? std::string(words)
                               : "The value \"" + text + "\" is refused: " + why +
                                     ". The allowed range is " + range + ".";
  }
  return false;
}

std::string JudgeText(const ValueRule& rule, std::string_view text) {
  if (rule.required && text.empty()) return "the value may not be empty";
  if (rule.maxLength > 0 && text.size() > static_cast<std::size_t>(rule.maxLength))
    return "the text has " + std::to_string(text.size()) + " characters, and at most " +
           std::to_string(rule.maxLength) + " are kept";
  return {};
}

std::string JudgeElementCount(const ValueRule& rule, long count) {
  if (rule.maxElements > 0 && count > rule.maxElements)
    return "the list has " + std::to_string(count) + " elements, and at most " +
           std::to_string(rule.maxElements) + " are kept";
  return {};
}

std::string JudgeIndex(const ValueRule& rule, const sModel* model, long index) {
  switch (rule.table) {
    case ValueTable::kNone:
      return {};
    case ValueTable::kPalette: {
      const long size = model && model->pal ? model->pal->palNumEntries : 0;
      if (index < 0 || index >= size)
        return "the palette has " + std::to_string(size) + " places (0 to " +
               std::to_string(size - 1) + ")";
      return {};
    }
    case ValueTable::kFonts:
      if (!model || IsFontIdInvalid(model, static_cast<int>(index)))
        return "the model has no font " + std::to_string(index);
      return {};
    case ValueTable::kBitmaps: {
      // -1 and 0 do not count as a picture and the default picture, which every
      // dictionary has.
      if (index == -1 || index == 0) return {};
      CRDRoleDictionary* dict = model ? model->role_dict : nullptr;
      if (!dict || !dict->GetBitmapList()->IsValidIndex(index))
        return "the model has no bitmap " + std::to_string(index);
      return {};
    }
    case ValueTable::kBoxShapes:
      if (index < -1 || index > kLastShape)
        return "there is no box shape " + std::to_string(index) + " (-1 to " + Num(kLastShape) +
               ")";
      return {};
  }
  return {};
}

std::string JudgeDate(long year, long month, long day) {
  if (year == 0 && month == 0 && day == 0) return {};
  if (year == 0) return "a month or day is given without its year";
  if (year < 1 || year > 9999) return "the year is outside 1 to 9999";
  if (month < 0 || month > 12) return "the month is outside 1 to 12";
  if (month == 0) return day == 0 ? std::string() : "a day is given without its month";
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const long last = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
  if (day < 0 || day > last)
    return "the month has " + std::to_string(last) + " days (" + std::to_string(year) + "-" +
           std::to_string(month) + "-" + std::to_string(day) + ")";
  return {};
}

}  // namespace pm::procdata
