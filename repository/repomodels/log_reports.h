#pragma once
// The server log and archive reports: the built-in retrieve functions that
// turn the repository's trace log, or a trace archive file, into a "Log"
// result table in chronological, user or object order. While a report is
// built the caller's status callback may narrow the entries ("Filter"):
// the criteria it sets are applied to each entry.
#include <cstdint>

#include "repoobjects_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "repository/repocore/qn_object.h"

// Messages of the reports.
inline constexpr UINT kIdsPropertySetNumber = 21223;
inline constexpr UINT kIdsPropertySetText = 21224;
inline constexpr UINT kIdsPhysPropSetNumber = 21229;
inline constexpr UINT kIdsPhysPropSetText = 21230;
inline constexpr UINT kIdsPhysPropCleared = 21231;
inline constexpr UINT kIdsUnknownLogObject = 21404;

// The choices of the status callback's filter (owned by its side).
struct TRACE_CRITERIA {
  LONG fromTime = 0;  // 0: none
  LONG toTime = 0;    // 0 or less: none
  LONG userCount = 0;
  const LONG* users = nullptr;
  LONG sessionCount = 0;
  const LONG* sessions = nullptr;
  LONG classCount = 0;
  const SHORT* classes = nullptr;
  LONG eventCount = 0;
  const SHORT* events = nullptr;
  LONG containerCount = 0;
  const LONG* containers = nullptr;
  LONG objectCount = 0;
  const LONG* objects = nullptr;
};

// The record that travels with a report (the host's filter dialog reads
// and writes it). The tables are result-table handles; the record owns
// none of the repository's own.
struct TRACE_FILTER {
  DWORD count = 0;
  LONG startTime = 0;
  LONG endTime = 0;
  HRTM classes = 0;             // "ClassId", "ClassName"
  HRTM events = 0;              // "EventId", "EventName"
  HRTM traceObjects = 0;        // "ObjectId", "ClassId", "ObjectName", "ContainerId"
  HRTM traceContainers = 0;     // "ObjectId", "ClassId", "ObjectName"
  HRTM users = 0;               // "ServerUserId", "ObjectName"
  HRTM sessions = 0;            // "Id"
  HRTM properties = 0;          // "PropertyId", "PropertyName", "Data_Type"
  HRTM physicalProperties = 0;  // "PropertyId", "PropertyName"
  DWORD reserved = 0;
  TRACE_CRITERIA* criteria = nullptr;
  LONG order = 0;  // 0 chronological, 1 by user, 2 by object
  DWORD lastObjectId = 0;
};

namespace pm::repomodels {

// The retrieve functions of rows 0-2 (server log) and 3-5 (archive; the
// parameter value is the archive file's name as a text pointer).
REPOOBJECTS_API TVRRC RetrieveTraceLog(unsigned row, unsigned long parameter,
                                       CQNRepository* repository, HRTM* table,
                                       QNQueryCallback status, int zero, void* context);
REPOOBJECTS_API TVRRC RetrieveTraceArchive(unsigned row, unsigned long parameter,
                                           CQNRepository* repository, HRTM* table,
                                           QNQueryCallback status, int zero, void* context);
// The empty "Log" table of the order.
REPOOBJECTS_API HRTM CreateTraceLogRTM(int order);
// Without a callback 1; else the callback's answer to (current repository,
// "Filter", the record, 0 open / 1 close).
REPOOBJECTS_API int OpenTraceFilter(TRACE_FILTER* record, QNQueryCallback status);
REPOOBJECTS_API int CloseTraceFilter(TRACE_FILTER* record, QNQueryCallback status);
// One log row per entry row.
REPOOBJECTS_API TVRRC FillTraceLogRTM(HRTM log, HRTM entries, TRACE_FILTER* record);
// 1 keeps the entry of the row, 0 drops it.
REPOOBJECTS_API int FilterTraceRow(HRTMROW row, TRACE_FILTER* record);
// Seconds since 1970 of a time or text cell (UTC broken-down time);
// 0 for null.
REPOOBJECTS_API LONG CellSeconds(int col, HRTMROW row);

}  // namespace pm::repomodels
