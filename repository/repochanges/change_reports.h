#pragma once
// The reports a review serves to the report browser: the list of reports,
// the update script report of a list, the conflicts report, the match
// report and the structured report, which shows the changes of a script in
// the hierarchy of the model's objects.
#include <map>
#include <string>
#include <vector>

#include "platform/core/ptr_list.h"
#include "repochanges_export.h"
#include "reportdata/resulttable/resulttable.h"
#include "reports/reportnav/shell/core/browser_types.h"
#include "repository/repochanges/layer_calls.h"

class CQNUpdateScript;
class CUpdateScript;

namespace pm::repochanges {

// The browser's progress function: (connection, text, data, count) -> 0
// to cancel.
using ReportProgress = KWQUERYPARAMPROC;

enum class RowFilter { kEvery, kTopLevel, kVisible };

inline constexpr const char* kReportServerName = "Update Script Reports";

// The report list ("script editor reports") and one row of it.
REPOCHANGES_API HRTM NewReportList();
REPOCHANGES_API void AddReport(HRTM list, const std::string& name, const std::string& definition);
// A definition text: the pattern's "%s" and "%ld" filled with the heading
// and the count.
REPOCHANGES_API std::string ReportDefinition(UINT pattern, const std::string& heading, long count);

// 0 and the table, 4 when the progress function cancelled (no table).
REPOCHANGES_API int UpdateScriptReport(CUpdateScript& list, const std::string& heading,
                                       RowFilter filter, LONG_PTR connection,
                                       ReportProgress progress, HRTM* result);
REPOCHANGES_API int ConflictsReport(CUpdateScript& left, LONG_PTR connection,
                                    ReportProgress progress, HRTM* result);
// The objects of the target that have an image.
REPOCHANGES_API long CountMatches(DWORD target);
REPOCHANGES_API int MatchReport(DWORD target, LONG_PTR connection, ReportProgress progress,
                                HRTM* result);

// A value text as the structured report shows it: the long-text properties
// cut at 80 characters (non-printable characters blanked), any other at
// 150, at the last blank before the limit, with "..." after.
REPOCHANGES_API std::string ShortValue(const std::string& property, const std::string& value);

// The report server the review registers with the browser.
REPOCHANGES_API KWBRRC ReportServer(LONG_PTR session, LONG_PTR data, int message, LONG_PTR a1,
                                    LONG_PTR a2, LONG_PTR a3);

}  // namespace pm::repochanges

// The structured report of one script of a frame: the merge map of the
// changed objects below their owners, built on the first report and kept.
class REPOCHANGES_API CStructuredReport {
 public:
  CStructuredReport(CPtrList* displays, CQNUpdateScript* script);
  // Computed once from the names of the two images.
  const std::string& Name();
  int Build(LONG_PTR connection, pm::repochanges::ReportProgress progress, HRTM* result);

  struct Entry {
    DWORD source = 0;
    DWORD target = 0;
    pm::repochanges::Record record = nullptr;
    int depth = 0;
    long parent = -1;  // index of the owner's first entry, -1 at the top
  };
  const std::vector<Entry>& Map() {
    BuildMap();
    return m_map;
  }

 private:
  struct Node;
  void BuildMap();
  int Depth(DWORD object, DWORD root);
  CPtrList* m_pDisplays;
  CQNUpdateScript* m_pScript;
  DWORD m_nPre = 0, m_nPost = 0;
  std::string m_strName;
  bool m_bNamed = false;
  bool m_bMapped = false;
  std::map<int, int> m_depths;  // class id -> depth
  std::vector<Entry> m_map;
};
