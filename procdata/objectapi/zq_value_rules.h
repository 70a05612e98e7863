#pragma once
// The table of value rules: for each property of the model object interface
// and for each member of a composite value (a font, a date, a point, a
// rectangle) or the elements of a list, what a value may hold: a range, a
// length, the model table an index points into, whether a name must be
// unique. Every road that puts values into a model judges them by this one
// table (the automation put and its commit, the XML import), so that what
// one road refuses no other takes.
//
// The rules are data; judging a value is a pure function of the rule and
// the value, except where a rule names a model table or a uniqueness, which
// only the caller can see (JudgeIndex takes the model for the tables).
#include <string>
#include <string_view>
#include <vector>

#include "procdata/core/model.h"
#include "procdata/objectapi/zq_class_id.h"
#include "procdata_export.h"

namespace pm::procdata {

// The model table an index value points into.
enum class ValueTable {
  kNone,
  kPalette,    // a place in the model's palette (0 to its size - 1)
  kFonts,      // an entry of the model's font table in use
  kBitmaps,    // a bitmap image of the role dictionary (0 is the default picture)
  kBoxShapes,  // a built-in box shape (-1 for the plain box)
};

// Among which objects a value must be unique.
enum class UniqueAmong {
  kNone,
  kSiblings,  // the objects of the same class under the same owner (a palette's colours)
  kModel,     // the objects of the same class in the model (entities, cost centres)
};

// Where in a value a rule applies.
inline constexpr int kWholeValue = -1;   // a scalar, or a composite or list as a whole
inline constexpr int kEachElement = -2;  // every element of a list

// The class of a rule for every class that has the property.
inline constexpr ZQClassId kEveryClass{};

struct ValueRule {
  ZQClassId classId = kEveryClass;
  long propertyId = 0;
  int member = kWholeValue;          // a member's position, or kWholeValue / kEachElement
  const char* memberName = nullptr;  // the member as scripts and documents name it
  // A number: the range it must lie in, both ends included, and whether it
  // must be whole.
  bool number = false;
  bool whole = true;
  double low = 0;
  double high = 0;
  // A byte of two halves (16 times one number plus another): each half at
  // most this (0: the byte is one number).
  int nibbleMax = 0;
  // A text: at most this many characters (0: any length), and whether it
  // may be empty.
  int maxLength = 0;
  bool required = false;
  ValueTable table = ValueTable::kNone;
  UniqueAmong unique = UniqueAmong::kNone;
  // A list: at most this many elements (0: any number).
  int maxElements = 0;
};

// Every rule of the table, for the checks that go over all of it.
PROCDATA_API const std::vector<ValueRule>& ValueRules();

// The rule for one member (or the whole value, or each element) of the
// property on an object of the class: the class's own rule when it has one,
// else the property's rule for every class; null when the table has none
// (then any value of the data type is kept as given).
PROCDATA_API const ValueRule* FindValueRule(ZQClassId classId, long propertyId,
                                            int member = kWholeValue);
// The same by names, as a document or a script gives them: the class
// ("ZQFont"), the property ("ZQLogfont") and the member ("lfItalic", "y",
// "year", "x", "left"; empty for the whole value). A member name that the
// property's data type does not have finds nothing.
PROCDATA_API const ValueRule* FindValueRule(std::string_view className,
                                            std::string_view propertyName,
                                            std::string_view member = {});
// The position of a member named as scripts name it ("year" and "y" alike),
// -1 for a name the data type does not have.
PROCDATA_API int ValueMemberPosition(long dataType, std::string_view member);
// The name the rule's member goes by in a refusal: "lfItalic", or "" for
// the whole value.
PROCDATA_API std::string ValueMemberName(const ValueRule& rule);

// Why a value breaks the rule, in the words of a refusal ("the value is
// outside 0 to 255"); empty when the rule keeps it.
PROCDATA_API std::string JudgeNumber(const ValueRule& rule, double value);
// The range a number rule allows, as a refusal names it ("0 to 255").
PROCDATA_API std::string ValueRange(const ValueRule& rule);
// A number as a user types it: the settings' separators, blanks around,
// and nothing else; false for a text that is not one number.
PROCDATA_API bool ReadTypedNumber(std::string_view text, double* value);
// A number typed into a field or cell, judged when the edit ends by the
// rule of the property (null rule: any finite number): true with the value
// rounded to the places the field shows, so that what is shown is what is
// used; false with the words of the refusal for a message box, naming the
// text and the range the rule allows. The whole text is judged, however
// long.
PROCDATA_API bool JudgeTypedNumber(std::string_view typed, ZQClassId classId, long propertyId,
                                   int places, double* value, std::string* refusal);
PROCDATA_API std::string JudgeText(const ValueRule& rule, std::string_view text);
PROCDATA_API std::string JudgeElementCount(const ValueRule& rule, long count);
// An index into the rule's model table, judged against the model.
PROCDATA_API std::string JudgeIndex(const ValueRule& rule, const sModel* model, long index);
// A date as a whole: no date (all three 0) or a calendar date of the years
// 1 to 9999.
PROCDATA_API std::string JudgeDate(long year, long month, long day);

}  // namespace pm::procdata
