// Compiled by refused_ids.cmake once as it stands, where every class test
// and lookup of the object interface is handed a class id, and once for
// each PM_REFUSED case, where one is handed a bare number or an id of
// another kind, or a class id is taken as a number: each such build must
// fail.
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_tree.h"
#include "procdata/objectapi/zq_value_rules.h"
#include "procdata/objectapi/zq_vocabulary.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;
using pm::procdata::FindValueRule;
using pm::procdata::zq::IsClassOf;
using pm::procdata::zq::LiveRef;

bool UseClassIds(ZQBase* object, LONG fromOutside) {
  bool seen = false;
#if !defined(PM_REFUSED)
  seen = IsClassOf(object, ZQArrow::kClassId) || IsClassOf(object, ZQBorder::kClassId);
  seen = seen || IsClassOf(object, ZQClassIdOfNumber(fromOutside));
  seen = seen || LiveRef(object, 1, ZQArrow::kClassId) != nullptr;
  seen = seen || object->GetObjectType() == ZQArrow::kClassId;
  switch (object->GetObjectType()) {
    case ZQArrow::kClassId:
      seen = true;
      break;
    default:
      break;
  }
  seen = seen || ZQBase::GetObjectClassName(ZQArrow::kClassId) != nullptr;
  seen = seen || ZQBase::GetValidPropertyCount(object->GetObjectType()) > 0;
  seen = seen || NumberOf(object->GetObjectType()) == fromOutside;
  seen = seen || FindValueRule(ZQArrow::kClassId, 147) != nullptr;
  seen = seen || CreateZQObject(object, ZQArrow::kClassId, PtUCObjectId()) != nullptr;
  static constexpr ZQClassId kGuarded[] = {ZQArrow::kClassId, ZQBorder::kClassId};
  seen = seen || kGuarded[0] == object->GetObjectType();
  static constexpr ZQClassInfo kEntry{ZQArrow::kClassId, "", "", 0, nullptr, 0, nullptr, 0};
  seen = seen || kEntry.id == ZQVocabulary::m_nValidObjTypes[0];
#elif PM_REFUSED == 1
  seen = IsClassOf(object, 990);  // a bare number
#elif PM_REFUSED == 2
  seen = IsClassOf(object, fromOutside);  // a number read from outside, unconverted
#elif PM_REFUSED == 3
  seen = IsClassOf(object, kCmdFileSave);  // a command id
#elif PM_REFUSED == 4
  seen = IsClassOf(object, kStrNoModelActive);  // a string id
#elif PM_REFUSED == 5
  seen = IsClassOf(object, kHelpAbout);  // a help context
#elif PM_REFUSED == 6
  seen = LiveRef(object, 1, 990L) != nullptr;  // a bare number with a suffix
#elif PM_REFUSED == 7
  const LONG copy = 990;  // a local copy of a class id
  seen = IsClassOf(object, copy);
#elif PM_REFUSED == 8
  seen = IsClassOf(object, {990});  // a number in braces
#elif PM_REFUSED == 9
  seen = object->GetObjectType() == 990;  // a class compared with a bare number
#elif PM_REFUSED == 10
  switch (object->GetObjectType()) {
    case 990:  // a bare number as a class's case
      seen = true;
      break;
    default:
      break;
  }
#elif PM_REFUSED == 11
  seen = ZQBase::GetObjectClassName(990) != nullptr;  // a bare number to a lookup
#elif PM_REFUSED == 12
  seen = ZQBase::GetValidPropertyCount(fromOutside) > 0;  // a number read from outside
#elif PM_REFUSED == 13
  const LONG code = object->GetObjectType();  // a class taken as a number
  seen = code != 0;
#elif PM_REFUSED == 14
  static constexpr LONG kGuarded[] = {ZQArrow::kClassId};  // class ids copied into numbers
  seen = kGuarded[0] != 0;
#elif PM_REFUSED == 15
  seen = FindValueRule(990, 147) != nullptr;  // a bare number to the value rules
#elif PM_REFUSED == 16
  seen = FindValueRule(kStrNoModelActive, 147) != nullptr;  // a string id to the value rules
#elif PM_REFUSED == 17
  seen = CreateZQObject(object, 990, PtUCObjectId()) != nullptr;  // a bare number to the factory
#elif PM_REFUSED == 18
  static constexpr ZQClassId kGuarded[] = {kCmdFileSave};  // a command id in a class table
  seen = kGuarded[0] == object->GetObjectType();
#elif PM_REFUSED == 19
  static constexpr ZQClassInfo kEntry{990,     "", "",      0,
                                      nullptr, 0,  nullptr, 0};  // a table keyed by a number
  seen = kEntry.className != nullptr;
#elif PM_REFUSED == 20
  static constexpr ZQClassId kGuarded[] = {kHelpAbout};  // a help context in a class table
  seen = kGuarded[0] == object->GetObjectType();
#endif
  (void)fromOutside;
  return seen;
}
