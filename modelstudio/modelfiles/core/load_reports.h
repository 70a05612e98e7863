#pragma once
// The reports of a load in the print text: started with a heading, shown
// in the error report dialog and released.
#include "platform/core/wintypes.h"
#include "uiresources/string_ids.h"

namespace pm::modelfiles {

// Message numbers of one report: the label (also the help context while
// the dialog is up), the window title, the file filter and the save title.
struct LoadReport {
  pm::uiresources::StringId label, title, filter, saveTitle;
};

bool ReportStarted();
// pr_init with the heading and two line ends.
void StartReport(const char* heading);
// Shows the print text, if any, with extension "TXT" and releases it;
// g_helpid is the label's number meanwhile and 1 afterwards. Whether there
// was one.
bool ShowLoadReport(const LoadReport& report);

}  // namespace pm::modelfiles
