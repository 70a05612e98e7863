#pragma once
// The log reports' filter: the block the repository gathers from its log
// (time range and the tables of users, sessions, classes, events,
// containers and objects), the selection the browser hands back, the
// periods offered (computed in local time, so a day or a week is right
// across a change of daylight saving), the value lists of each category
// and the choices remembered for the rest of the process.
#include <ctime>
#include <string>
#include <vector>

#include "platform/core/wintypes.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/shell/core/log_filter_records.h"

namespace pm::reportnav {

// Frees the selection's arrays and the record; the block's selection is then null.
void FreeLogFilterSelection(LOG_FILTER_PARAMS* block);
LOG_FILTER_SELECTION* NewLogFilterSelection();

// Whether an entry passes the selection (null: every entry).
bool LogEntryPasses(const LOG_FILTER_SELECTION* selection, std::time_t time, DWORD user,
                    DWORD session, WORD classId, WORD event, DWORD container, DWORD object);

// Categories by their string id, in list order.
inline constexpr UINT kLogCategoryUser = 2304;
inline constexpr UINT kLogCategorySession = 2333;
inline constexpr UINT kLogCategoryClass = 2305;
inline constexpr UINT kLogCategoryEvent = 2308;
inline constexpr UINT kLogCategoryContainer = 2306;
inline constexpr UINT kLogCategoryObject = 2307;
inline constexpr UINT kLogCategories[6] = {kLogCategoryUser,      kLogCategorySession,
                                           kLogCategoryClass,     kLogCategoryEvent,
                                           kLogCategoryContainer, kLogCategoryObject};

// A period of the combo: code 1..7, its string id, start and end (0 open).
struct LogPeriod {
  int code = 0;
  UINT text = 0;
  std::time_t start = 0;
  std::time_t end = 0;
};
// Every period's start and end for the time `now` (index code - 1).
std::vector<LogPeriod> ComputeLogPeriods(std::time_t now);
// The periods offered for the log's range, in combo order (code 7 first).
std::vector<LogPeriod> OfferedLogPeriods(std::time_t now, std::time_t earliest, std::time_t latest);

// The ids of one category in the selection (copies), and their change.
std::vector<DWORD> SelectionIds(const LOG_FILTER_SELECTION& selection, UINT category);
void SetSelectionIds(LOG_FILTER_SELECTION& selection, UINT category, const std::vector<DWORD>& ids);
DWORD SelectionCount(const LOG_FILTER_SELECTION& selection, UINT category);

// "Filter Class List": the classes that logged objects have.
HRTM BuildLogClassList(const LOG_FILTER_PARAMS& block);

// One entry of the value list: its text and its id.
struct LogValue {
  std::string text;
  DWORD id = 0;
};
// The values of a category (sorted by text where LogCategorySorted says so); the
// session and object lists follow the users, classes and containers chosen.
std::vector<LogValue> LogCategoryValues(const LOG_FILTER_PARAMS& block, HRTM classList,
                                        const LOG_FILTER_SELECTION& selection, UINT category);
// Whether the category's list is sorted by its text.
bool LogCategorySorted(UINT category);

// The remembered choices ("$$$f^" and the repository object name).
HRTM FindRememberedLogChoices();
// Writes the choices after OK: period code (0 none), start/end unless they
// are the log's, one nested table per category with choices.
HRTM StoreRememberedLogChoices(const LOG_FILTER_SELECTION& selection, int period,
                               std::time_t earliest, std::time_t latest);
// Reads remembered choices into the selection: start and end when stored,
// the period code (0 none), ids (containers and objects only when the log
// still has them).
void RestoreRememberedLogChoices(HRTM table, const LOG_FILTER_PARAMS& block,
                                 LOG_FILTER_SELECTION& selection, bool* hasStart,
                                 std::time_t* start, bool* hasEnd, std::time_t* end, int* period);

// OK of the dialog once the current category is saved into the block's
// selection: the remembered choices are replaced; with the log's full
// range and no choice the selection is freed (no filter), else it takes
// the start and end and the choices are remembered with the period (0 none).
void FinishLogFilter(LOG_FILTER_PARAMS& block, std::time_t start, std::time_t end, int period);

}  // namespace pm::reportnav
