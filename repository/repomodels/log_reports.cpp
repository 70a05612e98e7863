// The server log and archive reports (the built-in retrieve functions of
// rows 0 to 5).
#include "repository/repomodels/log_reports.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/lfile.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/trace_archive.h"

namespace pm::repomodels {
namespace {

// A column by name, ignoring case (the backends differ in the case of
// unquoted names); -1 when the table has none.
int Col(HRTM table, const char* name) {
  if (table == 0) return -1;
  const int n = rtm_get_ncols(table);
  for (int i = 0; i < n; ++i) {
    const char* c = rtm_col_name(table, i);
    if (c == nullptr) continue;
    const char* a = c;
    const char* b = name;
    while (*a != '\0' && *b != '\0' &&
           std::tolower(static_cast<unsigned char>(*a)) ==
               std::tolower(static_cast<unsigned char>(*b))) {
      ++a;
      ++b;
    }
    if (*a == '\0' && *b == '\0') return i;
  }
  return -1;
}

bool Present(int col, HRTMROW row) { return col >= 0 && row != 0 && !rtm_is_null(col, row); }

LONG Number(int col, HRTMROW row) {
  if (!Present(col, row)) return 0;
  const HRTM table = rtm_get_hrtm(row);
  const int type = rtm_col_type(table, col);
  const RtmValue v = rtm_row_val(col, row);
  if (type == RTM_COL_SHORT) return static_cast<SHORT>(v.low & 0xFFFF);
  if (type == RTM_COL_LONG) return v.AsLong();
  if (type == RTM_COL_STRING && v.AsText() != nullptr) return std::strtol(v.AsText(), nullptr, 10);
  return 0;
}

const char* Text(int col, HRTMROW row) {
  if (!Present(col, row)) return nullptr;
  if (rtm_col_type(rtm_get_hrtm(row), col) != RTM_COL_STRING) return nullptr;
  return rtm_row_val(col, row).AsText();
}

// Days since 1970-01-01 of a civil date.
long DaysFromCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

LONG Seconds(const RtmTime& t) {
  const long days = DaysFromCivil(t.tm_year + 1900L, static_cast<unsigned>(t.tm_mon + 1),
                                  static_cast<unsigned>(t.tm_mday));
  return static_cast<LONG>(days * 86400L + t.tm_hour * 3600L + t.tm_min * 60L + t.tm_sec);
}

// A time as "YYYY-MM-DD HH:MM:SS" (fractions ignored); false otherwise.
bool ParseTime(const char* text, RtmTime& t) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (text == nullptr) return false;
  const int n = std::sscanf(text, "%d-%d-%d%*[ T]%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31) return false;
  t = RtmTime{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = n >= 4 ? h : 0;
  t.tm_min = n >= 5 ? mi : 0;
  t.tm_sec = n >= 6 ? s : 0;
  return true;
}

bool CellTime(int col, HRTMROW row, RtmTime& out) {
  if (!Present(col, row)) return false;
  const int type = rtm_col_type(rtm_get_hrtm(row), col);
  const RtmValue v = rtm_row_val(col, row);
  if (type == RTM_COL_TIME && v.AsTime() != nullptr) {
    out = *v.AsTime();
    return true;
  }
  if (type == RTM_COL_STRING) return ParseTime(v.AsText(), out);
  if (type == RTM_COL_LONG) {
    // Seconds since 1970.
    long secs = v.AsLong();
    long days = secs / 86400;
    long rest = secs % 86400;
    if (rest < 0) {
      rest += 86400;
      --days;
    }
    // civil_from_days
    days += 719468;
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    out = RtmTime{};
    out.tm_year = static_cast<LONG>(static_cast<long>(yoe) + era * 400 + (m <= 2)) - 1900;
    out.tm_mon = static_cast<LONG>(m) - 1;
    out.tm_mday = static_cast<LONG>(d);
    out.tm_hour = static_cast<LONG>(rest / 3600);
    out.tm_min = static_cast<LONG>(rest % 3600 / 60);
    out.tm_sec = static_cast<LONG>(rest % 60);
    return true;
  }
  return false;
}

// The row of the table whose number column holds the value; 0 for none.
HRTMROW FindByNumber(HRTM table, const char* column, LONG value) {
  const int col = Col(table, column);
  if (col < 0) return 0;
  const int type = rtm_col_type(table, col);
  if (type == RTM_COL_SHORT || type == RTM_COL_LONG) {
    const HRTMROW row = rtm_find_row(table, col, RtmValue::Number(value));
    if (row != 0 && Number(col, row) == value) return row;
  }
  // A column of another kind, or a number the value index does not answer
  // exactly: a plain scan.
  for (HRTMROW row = rtm_nth_row(table, 0); row != 0; row = rtm_row_next(table, row)) {
    if (Present(col, row) && Number(col, row) == value) return row;
  }
  return 0;
}

const char* Lookup(HRTM table, const char* key, LONG value, const char* column) {
  if (table == 0) return nullptr;
  const HRTMROW row = FindByNumber(table, key, value);
  return row != 0 ? Text(Col(table, column), row) : nullptr;
}

std::string Format(UINT id, ...) {
  std::string format;
  if (!pm::repocore::LoadLayerString(id, format)) return std::string();
  char buffer[1024];
  va_list args;
  va_start(args, id);
  std::vsnprintf(buffer, sizeof buffer, format.c_str(), args);
  va_end(args);
  return buffer;
}

// --- The "Log" table -----------------------------------------------------------------------

struct LogColumn {
  const char* name;
  int type;
};
constexpr int kN = RTM_COL_LONG, kS = RTM_COL_SHORT, kT = RTM_COL_STRING, kD = RTM_COL_TIME;

const LogColumn kOrder0[18] = {{"TraceTime", kD},        {"User", kT},
                               {"Session", kN},          {"Event", kT},
                               {"Description", kT},      {"Object Class", kT},
                               {"~Object Name", kT},     {"Log Name", kT},
                               {"~Tag 1", kN},           {"~Tag 2", kN},
                               {"~Value", kT},           {"Container Class", kT},
                               {"Container Name", kT},   {"~Container Class Id", kS},
                               {"~#-1Container Id", kN}, {"~Object Class Id", kS},
                               {"~#-1Object Id", kN},    {"~User Id", kN}};
const char* const kOrder1[18] = {"User",
                                 "Session",
                                 "TraceTime",
                                 "Event",
                                 "Description",
                                 "Object Class",
                                 "~Object Name",
                                 "Log Name",
                                 "~Tag 1",
                                 "~Tag 2",
                                 "~Value",
                                 "~Container Class Id",
                                 "~#-1Container Id",
                                 "Container Class",
                                 "Container Name",
                                 "~Object Class Id",
                                 "~#-1Object Id",
                                 "~User Id"};
const char* const kOrder2[18] = {"Object Class",     "~Object Name",   "Log Name",
                                 "Container Class",  "Container Name", "~Container Class Id",
                                 "~#-1Container Id", "TraceTime",      "Event",
                                 "Description",      "~Tag 1",         "~Tag 2",
                                 "~Value",           "User",           "Session",
                                 "~Object Class Id", "~#-1Object Id",  "~User Id"};

int TypeOf(const char* name) {
  for (const LogColumn& c : kOrder0) {
    if (std::strcmp(c.name, name) == 0) return c.type;
  }
  return kT;
}

// Column numbers of the log table, by meaning.
struct LogCols {
  int time, user, session, event, description, objectClass, objectName, logName, tag1, tag2, value,
      containerClass, containerName, containerClassId, containerId, objectClassId, objectId, userId;
  explicit LogCols(HRTM log)
      : time(rtm_col_index(log, "TraceTime")),
        user(rtm_col_index(log, "User")),
        session(rtm_col_index(log, "Session")),
        event(rtm_col_index(log, "Event")),
        description(rtm_col_index(log, "Description")),
        objectClass(rtm_col_index(log, "Object Class")),
        objectName(rtm_col_index(log, "~Object Name")),
        logName(rtm_col_index(log, "Log Name")),
        tag1(rtm_col_index(log, "~Tag 1")),
        tag2(rtm_col_index(log, "~Tag 2")),
        value(rtm_col_index(log, "~Value")),
        containerClass(rtm_col_index(log, "Container Class")),
        containerName(rtm_col_index(log, "Container Name")),
        containerClassId(rtm_col_index(log, "~Container Class Id")),
        containerId(rtm_col_index(log, "~#-1Container Id")),
        objectClassId(rtm_col_index(log, "~Object Class Id")),
        objectId(rtm_col_index(log, "~#-1Object Id")),
        userId(rtm_col_index(log, "~User Id")) {}
};

struct EntryCols {
  int sequence, time, session, event, object, container, user, tag1, tag2, value;
  explicit EntryCols(HRTM entries)
      : sequence(Col(entries, "Sequence")),
        time(Col(entries, "TraceTime")),
        session(Col(entries, "SessionId")),
        event(Col(entries, "EventId")),
        object(Col(entries, "ObjectId")),
        container(Col(entries, "ContainerId")),
        user(Col(entries, "UserId")),
        tag1(Col(entries, "Tag1")),
        tag2(Col(entries, "Tag2")),
        value(Col(entries, "Value")) {}
};

void SetText(HRTM log, HRTMROW row, int col, const char* text) {
  if (text != nullptr && col >= 0) rtm_row_set(log, row, col, RtmValue::Text(text));
}
void SetNumber(HRTM log, HRTMROW row, int col, LONG value) {
  if (col >= 0) rtm_row_set(log, row, col, RtmValue::Number(value));
}

bool Listed(LONG count, const LONG* ids, LONG value) {
  if (ids == nullptr) return false;
  for (LONG i = 0; i < count; ++i) {
    if (ids[i] == value) return true;
  }
  return false;
}
bool Listed(LONG count, const SHORT* ids, LONG value) {
  if (ids == nullptr) return false;
  for (LONG i = 0; i < count; ++i) {
    if (ids[i] == value) return true;
  }
  return false;
}

void AppendEntry(HRTM log, const LogCols& lc, HRTMROW entry, const EntryCols& ec,
                 TRACE_FILTER* record) {
  const HRTMROW row = rtm_row_add(log);
  RtmTime when;
  if (CellTime(ec.time, entry, when)) rtm_row_set(log, row, lc.time, RtmValue::Time(&when));
  if (Present(ec.user, entry)) {
    const LONG user = Number(ec.user, entry);
    SetNumber(log, row, lc.userId, user);
    // The log records the user's repository id; a users table of an older
    // archive that lacks that column is keyed by the login id.
    const char* key =
        record->users != 0 && rtm_col_exists(record->users, "UserId") ? "UserId" : "ServerUserId";
    SetText(log, row, lc.user, Lookup(record->users, key, user, "ObjectName"));
  }
  if (Present(ec.session, entry)) SetNumber(log, row, lc.session, Number(ec.session, entry));
  const char* eventName = nullptr;
  if (Present(ec.event, entry)) {
    eventName = Lookup(record->events, "EventId", Number(ec.event, entry), "EventName");
    SetText(log, row, lc.event, eventName);
  }
  const bool hasTag1 = Present(ec.tag1, entry), hasTag2 = Present(ec.tag2, entry);
  const char* value = Text(ec.value, entry);
  if (hasTag1) SetNumber(log, row, lc.tag1, Number(ec.tag1, entry));
  if (hasTag2) SetNumber(log, row, lc.tag2, Number(ec.tag2, entry));
  SetText(log, row, lc.value, value);

  const LONG objectId = Number(ec.object, entry);
  if (Present(ec.object, entry) && objectId != 0 && record->traceObjects != 0) {
    SetNumber(log, row, lc.objectId, objectId);
    const HRTMROW object = FindByNumber(record->traceObjects, "ObjectId", objectId);
    if (object == 0) {
      pm::repocore::ReportString(kIdsUnknownLogObject, 2, kSeverityError,
                                 static_cast<long>(objectId),
                                 static_cast<long>(Number(ec.sequence, entry)));
    } else {
      const HRTM objects = record->traceObjects;
      const LONG classId = Number(Col(objects, "ClassId"), object);
      SetNumber(log, row, lc.objectClassId, classId);
      SetText(log, row, lc.objectClass, Lookup(record->classes, "ClassId", classId, "ClassName"));
      const char* name = Text(Col(objects, "ObjectName"), object);
      SetText(log, row, lc.objectName, name);
      SetText(log, row, lc.logName, name);
      const LONG containerId = Number(ec.container, entry);
      const HRTMROW container = containerId != 0 && record->traceContainers != 0
                                    ? FindByNumber(record->traceContainers, "ObjectId", containerId)
                                    : 0;
      if (container != 0) {
        const HRTM containers = record->traceContainers;
        const LONG containerClass = Number(Col(containers, "ClassId"), container);
        SetNumber(log, row, lc.containerId, containerId);
        SetNumber(log, row, lc.containerClassId, containerClass);
        SetText(log, row, lc.containerClass,
                Lookup(record->classes, "ClassId", containerClass, "ClassName"));
        SetText(log, row, lc.containerName, Text(Col(containers, "ObjectName"), container));
      }
    }
  }

  std::string description;
  if (eventName != nullptr) {
    const LONG tag1 = static_cast<SHORT>(Number(ec.tag1, entry) & 0xFFFF);
    if (std::strcmp(eventName, "Update property") == 0 && record->properties != 0) {
      const HRTMROW p = FindByNumber(record->properties, "PropertyId", tag1);
      const char* name = p != 0 ? Text(Col(record->properties, "PropertyName"), p) : nullptr;
      if (name != nullptr) {
        const LONG type = Number(Col(record->properties, "Data_Type"), p);
        if (type == 1)
          description =
              Format(kIdsPropertySetNumber, name, static_cast<long>(Number(ec.tag2, entry)));
        if (type == 2)
          description = Format(kIdsPropertySetText, name, value != nullptr ? value : "");
      }
    } else if (std::strcmp(eventName, "Update physical property") == 0 &&
               record->physicalProperties != 0) {
      const HRTMROW p = FindByNumber(record->physicalProperties, "PropertyId", tag1);
      const char* name =
          p != 0 ? Text(Col(record->physicalProperties, "PropertyName"), p) : nullptr;
      if (name != nullptr) {
        if (hasTag2) {
          description =
              Format(kIdsPhysPropSetNumber, name, static_cast<long>(Number(ec.tag2, entry)));
        } else if (value != nullptr) {
          description = Format(kIdsPhysPropSetText, name, value);
        } else {
          description = Format(kIdsPhysPropCleared, name);
        }
      }
    } else if (std::strcmp(eventName, "Server message") == 0 ||
               std::strcmp(eventName, "Note") == 0) {
      if (value != nullptr) description = value;
    }
  }
  if (!description.empty()) {
    if (description.size() > 503) description.resize(503);
    SetText(log, row, lc.description, description.c_str());
  }
}

// One log row per entry row (only accepted ones when filtering).
void FillRows(HRTM log, HRTM entries, TRACE_FILTER* record, bool filter) {
  if (log == 0 || entries == 0 || record == nullptr) return;
  const LogCols lc(log);
  const EntryCols ec(entries);
  for (HRTMROW row = rtm_nth_row(entries, 0); row != 0; row = rtm_row_next(entries, row)) {
    if (filter && FilterTraceRow(row, record) == 0) continue;
    AppendEntry(log, lc, row, ec, record);
  }
}

int OrderOf(unsigned row) { return row % 3 == 1 ? 1 : (row % 3 == 2 ? 2 : 0); }

void Free(HRTM& table) {
  if (table != 0) rtm_delete(table);
  table = 0;
}

// The row filter of the server log's entry query.
class CQNFilterTraceRow : public CKWAbstractQueryCallback {
 public:
  explicit CQNFilterTraceRow(TRACE_FILTER* record) : record_(record) {}
  LONG Filter(DWORD low, DWORD high, void*) override {
    const HRTMROW row = (static_cast<HRTMROW>(high) << 32) | low;
    if (row == 0) return 0;
    return FilterTraceRow(row, record_);
  }

 private:
  TRACE_FILTER* record_;
};

TVRRC Query(const char* name, HRTM* table, DWORD hint, CQNRepository* repository,
            CKWAbstractQueryCallback* filter = nullptr) {
  return CQNObject::ServerExecuteQuery(name, nullptr, table, hint, repository->GetHandle(),
                                       repository, nullptr, filter, nullptr, 0);
}

}  // namespace

LONG CellSeconds(int col, HRTMROW row) {
  RtmTime t;
  return CellTime(col, row, t) ? Seconds(t) : 0;
}

HRTM CreateTraceLogRTM(int order) {
  HRTM log = rtm_create("Log", 256, 15);
  for (int i = 0; i < 18; ++i) {
    const char* name = order == 1 ? kOrder1[i] : order == 2 ? kOrder2[i] : kOrder0[i].name;
    const int col = rtm_col_add(log, TypeOf(name), name);
    if (std::strcmp(name, "TraceTime") != 0 && std::strcmp(name, "Event") != 0)
      rtm_col_init_null(log, col);
  }
  return log;
}

int OpenTraceFilter(TRACE_FILTER* record, QNQueryCallback status) {
  if (status == nullptr) return 1;
  return status(CQNObject::GetCurrentRepository() != nullptr
                    ? CQNObject::GetCurrentRepository()->GetHandle()
                    : 0,
                "Filter", reinterpret_cast<char*>(record), 0);
}

int CloseTraceFilter(TRACE_FILTER* record, QNQueryCallback status) {
  if (status == nullptr) return 1;
  return status(CQNObject::GetCurrentRepository() != nullptr
                    ? CQNObject::GetCurrentRepository()->GetHandle()
                    : 0,
                "Filter", reinterpret_cast<char*>(record), 1);
}

TVRRC FillTraceLogRTM(HRTM log, HRTM entries, TRACE_FILTER* record) {
  FillRows(log, entries, record, false);
  return 0;
}

int FilterTraceRow(HRTMROW row, TRACE_FILTER* record) {
  if (row == 0 || record == nullptr) return 1;
  const HRTM entries = rtm_get_hrtm(row);
  const EntryCols ec(entries);
  if (record->order == 1 && !Present(ec.user, row)) return 0;
  if (record->order == 2 && !Present(ec.object, row)) return 0;
  const TRACE_CRITERIA* c = record->criteria;
  if (c == nullptr) return 1;
  if (c->fromTime != 0 || c->toTime > 0) {
    const LONG when = CellSeconds(ec.time, row);
    if (when < c->fromTime) return 0;
    if (c->toTime > 0 && when > c->toTime) return 0;
  }
  if (c->userCount > 0 &&
      (!Present(ec.user, row) || !Listed(c->userCount, c->users, Number(ec.user, row))))
    return 0;
  if (c->sessionCount > 0 &&
      (!Present(ec.session, row) || !Listed(c->sessionCount, c->sessions, Number(ec.session, row))))
    return 0;
  if (c->eventCount > 0 && !Listed(c->eventCount, c->events, Number(ec.event, row))) return 0;
  if (c->classCount <= 0 && c->containerCount <= 0 && c->objectCount <= 0) return 1;
  if (!Present(ec.object, row)) return 0;
  const LONG objectId = Number(ec.object, row);
  if (objectId == 0) return 0;
  if (static_cast<DWORD>(objectId) == record->lastObjectId) return 1;
  if (c->objectCount > 0 && !Listed(c->objectCount, c->objects, objectId)) return 0;
  if (c->classCount > 0 || c->containerCount > 0) {
    const HRTMROW object =
        record->traceObjects != 0 ? FindByNumber(record->traceObjects, "ObjectId", objectId) : 0;
    if (object != 0) {
      const HRTM objects = record->traceObjects;
      if (c->classCount > 0 &&
          !Listed(c->classCount, c->classes, Number(Col(objects, "ClassId"), object)))
        return 0;
      if (c->containerCount > 0) {
        const LONG container = Number(Col(objects, "ContainerId"), object);
        if (container == 0 || !Listed(c->containerCount, c->containers, container)) return 0;
      }
    }
  }
  record->lastObjectId = static_cast<DWORD>(objectId);
  return 1;
}

TVRRC RetrieveTraceLog(unsigned row, unsigned long, CQNRepository* repository, HRTM* table,
                       QNQueryCallback status, int, void*) {
  if (table != nullptr) *table = 0;
  if (repository == nullptr || row >= CQNObject::m_nRetrieveFunctionCount) return kTvrFailure;
  TRACE_FILTER record;
  record.classes = repository->ClassRTM();
  record.events = repository->GetTraceEvents();
  record.users = repository->GetUsers();
  record.physicalProperties = repository->GetPropertyTable();

  HRTM statusTable = 0, objects = 0, containers = 0, sessions = 0, entries = 0;
  TVRRC rc = 0;
  bool opened = false;
  HRTM result = 0;
  do {
    rc = Query("Repository Get Trace Status", &statusTable, 1, repository);
    if (rc != 0) break;
    const HRTMROW first = statusTable != 0 ? rtm_nth_row(statusTable, 0) : 0;
    const LONG count = Number(Col(statusTable, "Count"), first);
    if (count <= 0) break;
    record.count = static_cast<DWORD>(count);
    record.startTime = CellSeconds(Col(statusTable, "Start time"), first);
    record.endTime = CellSeconds(Col(statusTable, "End time"), first);
    if ((rc = Query("Repository Get Trace Objects", &objects, 200, repository)) != 0) break;
    if ((rc = Query("Repository Get Trace Containers", &containers, 50, repository)) != 0) break;
    if ((rc = Query("Repository Get Sessions", &sessions, 30, repository)) != 0) break;
    record.traceObjects = objects;
    record.traceContainers = containers;
    record.sessions = sessions;
    record.order = OrderOf(row);
    opened = true;
    if (OpenTraceFilter(&record, status) == 0) {
      rc = 1;
      break;
    }
    CQNFilterTraceRow filter(&record);
    rc = Query(CQNObject::m_RetrieveFunctionTable[row].serverQuery, &entries, record.count,
               repository, &filter);
    if (rc != 0) break;
    if (entries != 0 && rtm_get_nrows(entries) > 0) {
      result = CreateTraceLogRTM(record.order);
      FillTraceLogRTM(result, entries, &record);
    }
  } while (false);
  Free(statusTable);
  Free(objects);
  Free(containers);
  Free(sessions);
  Free(entries);
  record.traceObjects = record.traceContainers = record.sessions = 0;
  if (opened) CloseTraceFilter(&record, status);
  if (rc == 0 && table != nullptr) {
    *table = result;
  } else {
    Free(result);
  }
  return rc;
}

TVRRC RetrieveTraceArchive(unsigned row, unsigned long parameter, CQNRepository* repository,
                           HRTM* table, QNQueryCallback status, int, void*) {
  if (table != nullptr) *table = 0;
  const char* fileName = reinterpret_cast<const char*>(parameter);
  if (fileName == nullptr || *fileName == '\0') return 0;
  if (repository == nullptr) return kTvrFailure;
  HFILE file = HFILE_ERROR;
  ARCHIVE_HEADER header;
  TVRRC rc = repository->ArchiveOpen(fileName, file, header);
  if (rc != 0) return rc;
  _lclose(file);
  if (header.count == 0) return 0;

  std::vector<pm::repocore::ArchiveSegment> segments;
  ARCHIVE_HEADER again;
  // A block that does not read whole ends the report (2).
  if (pm::repocore::ReadTraceArchive(fileName, again, segments) != 0) {
    pm::repocore::FreeArchiveSegments(segments);
    return kTvrFailure;
  }
  for (const auto& segment : segments) {
    if (segment.tables.size() < 8) {
      pm::repocore::FreeArchiveSegments(segments);
      return kTvrFailure;
    }
  }
  TRACE_FILTER record;
  record.count = header.count;
  record.startTime = header.firstTime;
  record.endTime = header.lastTime;
  record.order = OrderOf(row);
  HRTM log = CreateTraceLogRTM(record.order);

  if (status != nullptr) {
    // The choices of every block merged: classes, users, sessions, events,
    // objects and containers.
    static const int kTables[6] = {0, 1, 2, 4, 5, 6};
    static const char* const kKeys[6] = {"ClassId", "UserId",   "Id",
                                         "EventId", "ObjectId", "ObjectId"};
    HRTM merged[6] = {};
    for (const auto& segment : segments) {
      for (int i = 0; i < 6; ++i) {
        const HRTM part = segment.tables[static_cast<std::size_t>(kTables[i])];
        if (part == 0) continue;
        if (merged[i] == 0) {
          merged[i] = rtm_append(0, part);
        } else if (rtm_col_exists(part, kKeys[i]) && rtm_col_exists(merged[i], kKeys[i])) {
          rtm_accumulate(merged[i], part, kKeys[i]);
        }
      }
    }
    record.classes = merged[0];
    record.users = merged[1];
    record.sessions = merged[2];
    record.events = merged[3];
    record.traceObjects = merged[4];
    record.traceContainers = merged[5];
    const int answer = OpenTraceFilter(&record, status);
    for (HRTM& t : merged) Free(t);
    record.classes = record.users = record.sessions = record.events = 0;
    record.traceObjects = record.traceContainers = 0;
    if (answer == 0) {
      Free(log);
      pm::repocore::FreeArchiveSegments(segments);
      CloseTraceFilter(&record, status);
      return 1;
    }
  }

  DWORD counted = 0;
  for (const auto& segment : segments) {
    if (counted >= header.count) break;
    record.classes = segment.tables[0];
    record.users = segment.tables[1];
    record.sessions = segment.tables[2];
    record.physicalProperties = segment.tables[3];
    record.events = segment.tables[4];
    record.traceObjects = segment.tables[5];
    record.traceContainers = segment.tables[6];
    FillRows(log, segment.tables[7], &record, true);
    counted += segment.header.count;
  }
  record = TRACE_FILTER{};
  pm::repocore::FreeArchiveSegments(segments);
  if (table != nullptr) {
    *table = log;
  } else {
    Free(log);
  }
  CloseTraceFilter(&record, status);
  return rc;
}

}  // namespace pm::repomodels
