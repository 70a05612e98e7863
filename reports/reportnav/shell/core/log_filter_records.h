#pragma once
// The records the log reports' filter passes between the repository's
// call-back and the browser: the block gathered from the log and the
// selection handed back. Kept apart from the filter dialog's logic so the
// repository side can fill them without it.
#include <ctime>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"

namespace pm::reportnav {

struct LOG_FILTER_SELECTION {
  std::time_t start = 0;
  std::time_t end = 0;
  DWORD userCount = 0;
  DWORD* users = nullptr;
  DWORD sessionCount = 0;
  DWORD* sessions = nullptr;
  DWORD classCount = 0;
  WORD* classes = nullptr;
  DWORD eventCount = 0;
  WORD* events = nullptr;
  DWORD containerCount = 0;
  DWORD* containers = nullptr;
  DWORD objectCount = 0;
  DWORD* objects = nullptr;
};

struct LOG_FILTER_PARAMS {
  DWORD entryCount = 0;
  std::time_t earliest = 0;
  std::time_t latest = 0;
  HRTM classes = 0;     // "ClassId", "ClassName"
  HRTM events = 0;      // "EventId", "EventName"
  HRTM objects = 0;     // "ObjectId", "ClassId", "ObjectName", "ContainerId"
  HRTM containers = 0;  // "ObjectId", "ObjectName", "ClassId"
  HRTM users = 0;       // "UserId", "ObjectName"
  HRTM sessions = 0;    // "Id", "UserId", "SessionStart", "SessionEnd"
  DWORD reserved[3] = {};
  LOG_FILTER_SELECTION* selection = nullptr;
};

}  // namespace pm::reportnav
