// Timings and statistics of a repository for a support engineer: timing
// lines in the event log, named timings added up, retrieval totals with an
// effective rate, and a one-time measure of the connection's capacity.
#include <cstring>

#include "platform/core/services.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_repository.h"

namespace {

constexpr UINT kIdsTimingSecs = 21453;
constexpr UINT kIdsTimingRate = 21454;
constexpr UINT kIdsTimingNoBytes = 21748;
constexpr UINT kIdsRetrievalTotals = 21749;
constexpr UINT kIdsRetrievalRate = 21750;
constexpr UINT kIdsCapacity = 21763;

// The eleven retrieval values.
enum Stat {
  kOn,
  kQueries,
  kRows,
  kBytes,
  kCompute,
  kResults,
  kTotalRows,
  kTotalBytes,
  kTotalCompute,
  kTotalResults,
  kRateTime
};

// Logs a message of number 0 and severity 0 without showing it.
template <typename... Args>
void LogOnly(UINT id, Args... args) {
  (new CMessage(id, 0, kSeverityInfo, args...))->Log();
}

// Length of the first column of the first row of the query text's result;
// false when the query fails.
bool FirstLength(const char* sql, LONG* length) {
  HRTM table = 0;
  const TVRRC rc =
      CQNObject::ServerExecuteQueryText(sql, "", &table, 1, nullptr, nullptr, nullptr, 0);
  if (length != nullptr) {
    *length = 0;
    if (rc == 0 && table != 0 && rtm_get_nrows(table) > 0) {
      const HRTMROW row = rtm_nth_row(table, 0);
      if (!rtm_is_null(0, row)) {
        const char* text =
            rtm_col_type(table, 0) == RTM_COL_STRING ? rtm_row_val(0, row).AsText() : nullptr;
        *length = text != nullptr ? static_cast<LONG>(std::strlen(text))
                                  : static_cast<LONG>(rtm_row_val_size(0, row));
      }
    }
  }
  if (table != 0) rtm_delete(table);
  return rc == 0;
}

}  // namespace

void CQNRepository::IncrementTiming(const char* name, LONG milliseconds) {
  m_Timings[name != nullptr ? name : ""] += static_cast<DWORD>(milliseconds);
}

void CQNRepository::DisplayTimings() {
  for (const auto& [name, ms] : m_Timings) {
    CMessage line("%s: %ld ms", 0, kSeverityInfo, name.c_str(), static_cast<LONG>(ms));
  }
}

void CQNRepository::SaveRetrievalStats(const std::vector<LONG>& stats) {
  DWORD* s = m_RetrievalStats;
  ++s[kQueries];
  for (int i = 0; i < 4; ++i) {
    s[kRows + i] = static_cast<std::size_t>(i) < stats.size() ? static_cast<DWORD>(stats[i]) : 0;
    s[kTotalRows + i] += s[kRows + i];
  }
  if (s[kTotalBytes] != 0) s[kRateTime] += s[kCompute] + s[kResults];
}

void CQNRepository::StartRetrievalTiming() {
  if (m_RetrievalStats[kOn] == 0) {
    ClearRetrievalStats();
    m_RetrievalStats[kOn] = 1;
  }
}

void CQNRepository::EndRetrievalTiming(int) {
  const DWORD* s = m_RetrievalStats;
  if (m_bTiming != 0 && s[kOn] != 0 && s[kQueries] != 0) {
    LogOnly(kIdsRetrievalTotals, static_cast<LONG>(s[kQueries]), static_cast<LONG>(s[kTotalRows]),
            static_cast<LONG>(s[kTotalBytes]));
    const unsigned long long rate =
        s[kRateTime] != 0 ? static_cast<unsigned long long>(s[kTotalBytes]) * 10 / s[kRateTime] : 0;
    LogOnly(kIdsRetrievalRate, static_cast<LONG>(rate / 10), static_cast<LONG>(rate % 10));
  }
  ClearRetrievalStats();
}

void CQNRepository::ShowTiming(CQNTimer& timer, CQNObject* object, const char* operation,
                               int useInterval, int, int) {
  if (m_bTiming == 0) return;
  const DWORD t = useInterval != 0 ? timer.GetInterval() : timer.Stop();
  CString prefix;
  if (object != nullptr) {
    CString info;
    pm::repocore::ScriptNameOf(object, info, 0, 0);
    prefix = "[" + info + "]  ";
  }
  const char* text = operation != nullptr ? operation : "";
  DWORD* s = m_RetrievalStats;
  const LONG secs = static_cast<LONG>(t / 1000);
  const LONG ms = static_cast<LONG>(t % 1000);
  if (s[kCompute] + s[kResults] == 0) {
    LogOnly(kIdsTimingSecs, prefix.c_str(), text, secs, ms);
    return;
  }
  if (s[kBytes] == 0) {
    LogOnly(kIdsTimingNoBytes, prefix.c_str(), text, secs, ms, static_cast<LONG>(s[kRows]),
            static_cast<LONG>(s[kBytes]), static_cast<LONG>(s[kCompute]));
  } else {
    const unsigned long long rate =
        static_cast<unsigned long long>(s[kBytes]) * 10 / (s[kCompute] + s[kResults]);
    LogOnly(kIdsTimingRate, prefix.c_str(), text, secs, ms, static_cast<LONG>(s[kRows]),
            static_cast<LONG>(s[kBytes]), static_cast<LONG>(s[kCompute]),
            static_cast<LONG>(s[kResults]), static_cast<LONG>(rate / 10),
            static_cast<LONG>(rate % 10));
  }
  s[kRows] = s[kBytes] = s[kCompute] = s[kResults] = 0;
}

int CQNRepository::ToggleTiming() {
  m_bTiming = m_bTiming != 0 ? 0 : 1;
  if (m_bTiming == 0) return 0;
  pm::platform::WaitCursor wait;
  CQNTimer timer(1, 10);
  static const char* const kFirst = "SELECT Text FROM tvr_Query WHERE Name = 'Editor List'";
  static const char* const kSecond =
      "SELECT Text FROM tvr_Query WHERE Name = 'Column Usage by Name and Definition'";
  constexpr int kRuns = 200;
  LONG length1 = 0;
  LONG length2 = 0;
  if (!FirstLength(kFirst, &length1) || !FirstLength(kSecond, &length2)) return 1;
  timer.GetInterval();
  for (int i = 0; i < kRuns; ++i) {
    if (!FirstLength(kFirst, nullptr)) return 1;
  }
  const DWORD time1 = timer.GetInterval();
  if (length1 == 0) return 1;
  for (int i = 0; i < kRuns; ++i) {
    if (!FirstLength(kSecond, nullptr)) return 1;
  }
  const DWORD time2 = timer.GetInterval();
  if (length2 == 0) return 1;
  if (time1 != 0 && time2 != 0 && time1 < time2) {
    const long long capacity = static_cast<long long>(kRuns) * 10 * (length2 - length1) /
                               static_cast<long long>(time2 - time1);
    LogOnly(kIdsCapacity, static_cast<LONG>(capacity / 10), static_cast<LONG>(capacity % 10));
  }
  return 1;
}
