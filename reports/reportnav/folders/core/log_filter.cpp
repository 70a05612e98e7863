/*
 * Turns a log's tables into lists of values to choose from, keeps the chosen ids and time range in
 * a selection record, and tests log entries against it. Ids are held as C arrays with a count, and
 * an empty array means the category does not restrict anything. The category functions share one
 * order of six categories, which also fixes the columns of the table that remembers the choices.
 * Closing the dialog replaces that table, found again by its name, and either frees the selection
 * or completes it with the time range. A later run can read the table back into a new selection.
 */
#include "reports/reportnav/folders/core/log_filter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "reports/reportnav/shell/core/utilities.h"

namespace pm::reportnav {
namespace {

// Local midnight of the day `days` from the day of `now` (mktime normalises
// the day of the month, so a day is a calendar day, not 86400 seconds).
std::time_t LocalMidnight(std::time_t now, int days, int monthsBack = 0,
                          bool firstOfMonth = false) {
  // The day is set to the 1st before days and months are shifted, so a month step cannot land on a
  // missing day: a month back from 31 March without it would normalise to early March. In January
  // a step back gives month -1, which mktime turns into December of the year before.
  std::tm tm{};
  localtime_r(&now, &tm);
  tm.tm_hour = tm.tm_min = tm.tm_sec = 0;
  if (firstOfMonth) tm.tm_mday = 1;
  tm.tm_mday += days;
  tm.tm_mon -= monthsBack;
  // Midnight may fall on the other side of a clock change from `now`, so mktime must work out
  // daylight saving itself; keeping the flag from `now` could move the result by an hour.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Counts from 0 for Sunday to 6 for Saturday, so going back this many days always reaches the
// Sunday that starts the week.
int Weekday(std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm.tm_wday;
}

// Replaces the whole array and keeps count and pointer in step: no ids leaves 0 and null. The
// memory comes from calloc because FreeLogFilterSelection() and the next Assign() release it with
// free.
template <typename T>
void Assign(DWORD& count, T*& array, const std::vector<DWORD>& ids) {
  std::free(array);
  array = nullptr;
  count = static_cast<DWORD>(ids.size());
  if (ids.empty()) return;
  array = static_cast<T*>(std::calloc(ids.size(), sizeof(T)));
  for (size_t i = 0; i < ids.size(); ++i) array[i] = static_cast<T>(ids[i]);
}

// A null array reads as empty whatever the count says.
template <typename T>
std::vector<DWORD> Read(DWORD count, const T* array) {
  std::vector<DWORD> ids;
  for (DWORD i = 0; array != nullptr && i < count; ++i) ids.push_back(array[i]);
  return ids;
}

// An empty list means no restriction, so it accepts every id; the array is not looked at in that
// case.
template <typename T>
bool Contains(DWORD count, const T* array, DWORD id) {
  if (count == 0) return true;
  for (DWORD i = 0; i < count; ++i)
    if (static_cast<DWORD>(array[i]) == id) return true;
  return false;
}

// A missing table gives -1, the same kind of negative index that the readers below treat as a
// missing column, so callers can chain them without testing the table first.
int Col(HRTM table, const char* name) { return table != 0 ? rtm_col_index(table, name) : -1; }

// A missing column and a null cell both read as 0, so a caller that must tell them from a stored 0
// has to test for null itself.
DWORD Number(HRTMROW row, int col) {
  return col >= 0 && !rtm_is_null(col, row) ? rtm_row_val(col, row).low : 0;
}

std::string Text(HRTMROW row, int col) {
  if (col < 0 || rtm_is_null(col, row)) return {};
  const char* text = rtm_row_val(col, row).AsText();
  return text != nullptr ? text : "";
}

// An id that is not found gives an empty name, not an error; the list texts are then built without
// it.
std::string NameById(HRTM table, const char* idColumn, const char* nameColumn, DWORD id) {
  const int idCol = Col(table, idColumn);
  const int nameCol = Col(table, nameColumn);
  if (idCol < 0 || nameCol < 0) return {};
  const HRTMROW row = rtm_find_row(table, idCol, RtmValue::Number(static_cast<LONG>(id)));
  return row != 0 ? Text(row, nameCol) : std::string();
}

bool HasId(HRTM table, const char* idColumn, DWORD id) {
  const int col = Col(table, idColumn);
  return col >= 0 && rtm_find_row(table, col, RtmValue::Number(static_cast<LONG>(id))) != 0;
}

std::string TimeText(HRTMROW row, int col) {
  if (col < 0 || rtm_is_null(col, row)) return {};
  const RtmTime* time = rtm_row_val(col, row).AsTime();
  if (time == nullptr) return {};
  char buffer[128] = {};
  FormatLongDateTime(buffer, sizeof buffer, *time);
  return buffer;
}

// Index i here must name the same category as kLogCategories[i]: storing and restoring walk both
// arrays together, and column 3 + i of the remembered table belongs to it.
const char* const kSelectionColumns[6] = {"User Selections",      "Session Selections",
                                          "Class Selections",     "Event Selections",
                                          "Container Selections", "Object Selections"};

}  // namespace

// Zeroed memory is a valid selection with no choices: all counts 0 and all arrays null. Its start
// and end are 0 too, so it must not be used to test entries before FinishLogFilter() sets them.
LOG_FILTER_SELECTION* NewLogFilterSelection() {
  return static_cast<LOG_FILTER_SELECTION*>(std::calloc(1, sizeof(LOG_FILTER_SELECTION)));
}

// The arrays go before the record that points to them. Clearing the block's pointer makes a second
// call do nothing.
void FreeLogFilterSelection(LOG_FILTER_PARAMS* block) {
  if (block == nullptr || block->selection == nullptr) return;
  LOG_FILTER_SELECTION* s = block->selection;
  std::free(s->users);
  std::free(s->sessions);
  std::free(s->classes);
  std::free(s->events);
  std::free(s->containers);
  std::free(s->objects);
  std::free(s);
  block->selection = nullptr;
}

// Both time limits are inclusive. Within a category one matching id is enough, but every category
// must accept the entry: with users 3 and 5 chosen and nothing else, an entry in range by user 5
// passes and one by user 4 does not.
bool LogEntryPasses(const LOG_FILTER_SELECTION* s, std::time_t time, DWORD user, DWORD session,
                    WORD classId, WORD event, DWORD container, DWORD object) {
  if (s == nullptr) return true;
  return time >= s->start && time <= s->end && Contains(s->userCount, s->users, user) &&
         Contains(s->sessionCount, s->sessions, session) &&
         Contains(s->classCount, s->classes, classId) &&
         Contains(s->eventCount, s->events, event) &&
         Contains(s->containerCount, s->containers, container) &&
         Contains(s->objectCount, s->objects, object);
}

// On Wednesday the 15th at 14:30, code 1 starts at 13:30, code 4 on Sunday the 12th, code 5 runs
// from the 5th to the 12th and code 7 from the 1st of the previous month to the 1st of this one.
// Closed periods end exactly where the following one starts.
std::vector<LogPeriod> ComputeLogPeriods(std::time_t now) {
  const std::time_t today = LocalMidnight(now, 0);
  const std::time_t week = LocalMidnight(now, -Weekday(now));
  const std::time_t month = LocalMidnight(now, 0, 0, true);
  return {
      {1, 2328, now - 3600, 0},
      {2, 2322, today, 0},
      {3, 2323, LocalMidnight(now, -1), today},
      {4, 2324, week, 0},
      {5, 2325, LocalMidnight(now, -Weekday(now) - 7), week},
      {6, 2326, month, 0},
      {7, 2327, LocalMidnight(now, 0, 1, true), month},
  };
}

std::vector<LogPeriod> OfferedLogPeriods(std::time_t now, std::time_t earliest,
                                         std::time_t latest) {
  const std::vector<LogPeriod> all = ComputeLogPeriods(now);
  std::vector<LogPeriod> offered;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    // A period starting after the newest entry would be empty: if the log ends yesterday at 18:00,
    // today is not offered.
    if (it->start > latest) continue;
    // A closed period is offered only when the log reaches back before its end.
    if (it->end != 0 && !(earliest < it->end)) continue;
    offered.push_back(*it);
  }
  return offered;
}

std::vector<DWORD> SelectionIds(const LOG_FILTER_SELECTION& s, UINT category) {
  switch (category) {
    case kLogCategoryUser:
      return Read(s.userCount, s.users);
    case kLogCategorySession:
      return Read(s.sessionCount, s.sessions);
    case kLogCategoryClass:
      return Read(s.classCount, s.classes);
    case kLogCategoryEvent:
      return Read(s.eventCount, s.events);
    case kLogCategoryContainer:
      return Read(s.containerCount, s.containers);
    case kLogCategoryObject:
      return Read(s.objectCount, s.objects);
    default:
      return {};
  }
}

// The given ids replace the category's old ones, they are not added. An unknown category leaves
// the selection unchanged.
void SetSelectionIds(LOG_FILTER_SELECTION& s, UINT category, const std::vector<DWORD>& ids) {
  switch (category) {
    case kLogCategoryUser:
      Assign(s.userCount, s.users, ids);
      break;
    case kLogCategorySession:
      Assign(s.sessionCount, s.sessions, ids);
      break;
    case kLogCategoryClass:
      Assign(s.classCount, s.classes, ids);
      break;
    case kLogCategoryEvent:
      Assign(s.eventCount, s.events, ids);
      break;
    case kLogCategoryContainer:
      Assign(s.containerCount, s.containers, ids);
      break;
    case kLogCategoryObject:
      Assign(s.objectCount, s.objects, ids);
      break;
    default:
      break;
  }
}

DWORD SelectionCount(const LOG_FILTER_SELECTION& s, UINT category) {
  return static_cast<DWORD>(SelectionIds(s, category).size());
}

// Collects the class ids found among the objects, then walks the class table, so the rows follow
// that table's order. Objects of classes 2, 2 and 7 against classes 1, 2 and 7 give rows 2 and 7.
// The answer is 0 only when a source table is missing; a missing id column gives an empty list.
HRTM BuildLogClassList(const LOG_FILTER_PARAMS& block) {
  if (block.classes == 0 || block.objects == 0) return 0;
  const HRTM list = rtm_create("Filter Class List", rtm_get_nrows(block.classes), 2);
  rtm_col_add(list, RTM_COL_LONG, "ClassId");
  rtm_col_add(list, RTM_COL_STRING, "ClassName");
  rtm_col_init_null(list, 0);
  rtm_col_init_null(list, 1);
  const int idCol = Col(block.classes, "ClassId");
  const int nameCol = Col(block.classes, "ClassName");
  const int objectClass = Col(block.objects, "ClassId");
  if (idCol < 0 || objectClass < 0) return list;
  std::unordered_set<DWORD> logged;
  for (HRTMROW row = rtm_nth_row(block.objects, 0); row != 0;
       row = rtm_row_next(block.objects, row))
    if (!rtm_is_null(objectClass, row)) logged.insert(rtm_row_val(objectClass, row).low);
  for (HRTMROW row = rtm_nth_row(block.classes, 0); row != 0;
       row = rtm_row_next(block.classes, row)) {
    if (rtm_is_null(idCol, row) || !logged.count(rtm_row_val(idCol, row).low)) continue;
    const HRTMROW out = rtm_row_add(list);
    rtm_row_set(list, out, 0, RtmValue::Number(static_cast<LONG>(rtm_row_val(idCol, row).low)));
    const std::string name = Text(row, nameCol);
    rtm_row_set(list, out, 1, RtmValue::Text(name.c_str()));
  }
  return list;
}

// LogCategoryValues() returns each list in table order, so the sorting is left to its caller;
// sessions and events are meant to stay in table order.
bool LogCategorySorted(UINT category) {
  return category != kLogCategorySession && category != kLogCategoryEvent;
}

std::vector<LogValue> LogCategoryValues(const LOG_FILTER_PARAMS& block, HRTM classList,
                                        const LOG_FILTER_SELECTION& s, UINT category) {
  std::vector<LogValue> values;
  auto each = [](HRTM table, auto&& visit) {
    if (table == 0) return;
    for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) visit(row);
  };
  switch (category) {
    case kLogCategoryUser: {
      const int id = Col(block.users, "UserId"), name = Col(block.users, "ObjectName");
      each(block.users, [&](HRTMROW row) { values.push_back({Text(row, name), Number(row, id)}); });
      break;
    }
    case kLogCategorySession: {
      const HRTM t = block.sessions;
      const int id = Col(t, "Id"), user = Col(t, "UserId"), start = Col(t, "SessionStart"),
                end = Col(t, "SessionEnd");
      each(t, [&](HRTMROW row) {
        const DWORD userId = Number(row, user);
        // With no users chosen, every session is listed.
        if (!Contains(s.userCount, s.users, userId)) return;
        const std::string userName = NameById(block.users, "UserId", "ObjectName", userId);
        // A session without a recorded end counts as still running and shows "present" in place of
        // a time.
        const bool open = end < 0 || rtm_is_null(end, row);
        const std::string ends = open ? "present" : TimeText(row, end);
        char text[512];
        std::snprintf(text, sizeof text, "%lu   %s:  %s -- %s",
                      static_cast<unsigned long>(Number(row, id)), userName.c_str(),
                      TimeText(row, start).c_str(), ends.c_str());
        values.push_back({text, Number(row, id)});
      });
      break;
    }
    case kLogCategoryClass: {
      const int id = Col(classList, "ClassId"), name = Col(classList, "ClassName");
      each(classList, [&](HRTMROW row) {
        if (id >= 0 && !rtm_is_null(id, row)) values.push_back({Text(row, name), Number(row, id)});
      });
      break;
    }
    case kLogCategoryEvent: {
      const int id = Col(block.events, "EventId"), name = Col(block.events, "EventName");
      each(block.events, [&](HRTMROW row) {
        values.push_back({Text(row, name), Number(row, id)});
      });
      break;
    }
    case kLogCategoryContainer: {
      const HRTM t = block.containers;
      const int id = Col(t, "ObjectId"), name = Col(t, "ObjectName"), cls = Col(t, "ClassId");
      each(t, [&](HRTMROW row) {
        // Container classes are looked up in the full class table, since classList holds only
        // classes that logged objects have and may lack a container's class.
        const std::string className =
            NameById(block.classes, "ClassId", "ClassName", Number(row, cls));
        values.push_back({className + " " + Text(row, name), Number(row, id)});
      });
      break;
    }
    case kLogCategoryObject: {
      const HRTM t = block.objects;
      const int id = Col(t, "ObjectId"), cls = Col(t, "ClassId"), name = Col(t, "ObjectName"),
                container = Col(t, "ContainerId");
      each(t, [&](HRTMROW row) {
        const DWORD classId = Number(row, cls);
        if (!Contains(s.classCount, s.classes, classId)) return;
        const DWORD containerId = Number(row, container);
        // Container id 0 stands for an object with no container. With container 4 chosen, objects
        // in 4 are listed and those without one are hidden; with none chosen both appear.
        if (s.containerCount != 0 &&
            (containerId == 0 || !Contains(s.containerCount, s.containers, containerId)))
          return;
        const std::string objectName = Text(row, name);
        if (objectName.empty()) return;
        const std::string className = NameById(classList, "ClassId", "ClassName", classId);
        values.push_back({className + " " + objectName, Number(row, id)});
      });
      break;
    }
    default:
      break;
  }
  return values;
}

HRTM FindRememberedLogChoices() {
  std::string name;
  GetLogFilterTableName(name);
  return rtm_find(name.c_str());
}

// Null cells mean "nothing special chosen". The table is created without looking for an older one
// of the same name, which FinishLogFilter() deletes beforehand.
HRTM StoreRememberedLogChoices(const LOG_FILTER_SELECTION& s, int period, std::time_t earliest,
                               std::time_t latest) {
  std::string name;
  GetLogFilterTableName(name);
  const HRTM table = rtm_create(name.c_str(), 20, 9);
  rtm_col_add(table, RTM_COL_LONG, "Period");
  rtm_col_add(table, RTM_COL_LONG, "Start Time");
  rtm_col_add(table, RTM_COL_LONG, "End Time");
  for (const char* column : kSelectionColumns) rtm_col_add(table, RTM_COL_RTM, column);
  for (int c = 0; c < 9; ++c) rtm_col_init_null(table, c);
  const HRTMROW row = rtm_row_add(table);
  if (period != 0) rtm_row_set(table, row, 0, RtmValue::Number(period));
  // A limit equal to the log's own is left null, so that on restoring, a log that has grown since
  // is not cut off at its former edge.
  if (s.start != earliest) rtm_row_set(table, row, 1, RtmValue::Number(static_cast<LONG>(s.start)));
  if (s.end != latest) rtm_row_set(table, row, 2, RtmValue::Number(static_cast<LONG>(s.end)));
  for (int i = 0; i < 6; ++i) {
    const std::vector<DWORD> ids = SelectionIds(s, kLogCategories[i]);
    if (ids.empty()) continue;
    const HRTM nested = rtm_create(kSelectionColumns[i], static_cast<DWORD>(ids.size()), 1);
    rtm_col_add(nested, RTM_COL_LONG, "");
    for (DWORD id : ids)
      rtm_row_set(nested, rtm_row_add(nested), 0, RtmValue::Number(static_cast<LONG>(id)));
    // Columns 0 to 2 hold the period and times, so the six nested tables sit in columns 3 to 8, in
    // the order they were added above.
    rtm_row_set(table, row, 3 + i, RtmValue::Table(nested));
  }
  return table;
}

// *start and *end are written only when their flag comes back true, so the caller must check the
// flags or set defaults first. Without a table or a row, the selection is left as it was.
void RestoreRememberedLogChoices(HRTM table, const LOG_FILTER_PARAMS& block,
                                 LOG_FILTER_SELECTION& s, bool* hasStart, std::time_t* start,
                                 bool* hasEnd, std::time_t* end, int* period) {
  *hasStart = *hasEnd = false;
  *period = 0;
  const HRTMROW row = table != 0 ? rtm_nth_row(table, 0) : 0;
  if (row == 0) return;
  const int periodCol = Col(table, "Period"), startCol = Col(table, "Start Time"),
            endCol = Col(table, "End Time");
  if (startCol >= 0 && !rtm_is_null(startCol, row)) {
    *hasStart = true;
    *start = rtm_row_val(startCol, row).AsLong();
  }
  if (endCol >= 0 && !rtm_is_null(endCol, row)) {
    *hasEnd = true;
    *end = rtm_row_val(endCol, row).AsLong();
  }
  if (periodCol >= 0 && !rtm_is_null(periodCol, row))
    *period = rtm_row_val(periodCol, row).AsLong();
  for (int i = 0; i < 6; ++i) {
    const int col = Col(table, kSelectionColumns[i]);
    // A category with nothing stored is skipped, so ids already in the selection stay.
    if (col < 0 || rtm_is_null(col, row)) continue;
    const HRTM nested = rtm_row_val(col, row).low;
    std::vector<DWORD> ids;
    for (HRTMROW r = nested != 0 ? rtm_nth_row(nested, 0) : 0; r != 0;
         r = rtm_row_next(nested, r)) {
      const DWORD id = Number(r, 0);
      // Containers and objects that left the log are dropped.
      if (kLogCategories[i] == kLogCategoryContainer && !HasId(block.containers, "ObjectId", id))
        continue;
      if (kLogCategories[i] == kLogCategoryObject && !HasId(block.objects, "ObjectId", id))
        continue;
      ids.push_back(id);
    }
    // If every stored id was dropped, the category becomes empty and so restricts nothing.
    SetSelectionIds(s, kLogCategories[i], ids);
  }
}

void FinishLogFilter(LOG_FILTER_PARAMS& block, std::time_t start, std::time_t end, int period) {
  // The old choices go first, even when nothing new will be stored; otherwise clearing the filter
  // would leave them to be restored next time.
  if (const HRTM old = FindRememberedLogChoices()) rtm_delete(old);
  LOG_FILTER_SELECTION* s = block.selection;
  if (s == nullptr) return;
  bool any = false;
  for (UINT category : kLogCategories) any = any || SelectionCount(*s, category) != 0;
  // The period alone does not keep a filter alive: with the full range and no ids, it is not
  // remembered either.
  if (start == block.earliest && end == block.latest && !any) {
    FreeLogFilterSelection(&block);
    return;
  }
  // The times must be in the record before the call below, which compares them with the log's
  // limits to decide what to store.
  s->start = start;
  s->end = end;
  StoreRememberedLogChoices(*s, period, block.earliest, block.latest);
}

}  // namespace pm::reportnav
