/*
 * Collects the text of a load report in the shared print buffer and shows it once in the error
 * report dialog; a buffer that exists is the sign that a report was started, so text is appended
 * between start and show.
 */
#include "modelstudio/modelfiles/core/load_reports.h"

#include <string>

#include "procdata/core/globals.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/orphans.h"
#include "procdata/core/text_output.h"
#include "uiresources/help_ids.h"

namespace pm::modelfiles {

bool ReportStarted() { return ghp_printbase != nullptr; }

void StartReport(const char* heading) {
  pr_init();
  pr_append(heading);
  pr_appendCR();
  pr_appendCR();
}

bool ShowLoadReport(const LoadReport& report) {
  if (!ghp_printbase) return false;
  // Copied out first, because pr_free releases the buffer before the dialog opens.
  const std::string text = gfp_printbase ? gfp_printbase : "";
  const std::string label = LoadMsgStr(report.label), title = LoadMsgStr(report.title);
  const std::string filter = LoadMsgStr(report.filter), save = LoadMsgStr(report.saveTitle);
  pr_free();
  g_helpid = pm::uiresources::HelpIdOfString(report.label);
  pm::procdata::ShowErrorReport(text.c_str(), label.c_str(), title.c_str(), "TXT", filter.c_str(),
                                save.c_str());
  g_helpid = pm::uiresources::kHelpNone;
  return true;
}

}  // namespace pm::modelfiles
