// Compiled by refused_ids.cmake once as it stands, where every class test
// of the object interface is handed a class id, and once for each
// PM_REFUSED case, where one is handed a bare number or an id of another
// kind: each such build must fail.
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_record_util.h"
#include "uiresources/command_ids.h"
#include "uiresources/help_ids.h"
#include "uiresources/string_ids.h"

using namespace pm::uiresources;
using pm::procdata::zq::IsClassOf;
using pm::procdata::zq::LiveRef;

bool UseClassIds(ZQBase* object, LONG fromOutside) {
  bool seen = false;
#if !defined(PM_REFUSED)
  seen = IsClassOf(object, ZQArrow::kClassId) || IsClassOf(object, ZQBorder::kClassId);
  seen = seen || IsClassOf(object, ZQClassIdOfNumber(fromOutside));
  seen = seen || LiveRef(object, 1, ZQArrow::kClassId) != nullptr;
  seen = seen || object->GetObjectType() == ZQArrow::kClassId;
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
#endif
  (void)fromOutside;
  return seen;
}
