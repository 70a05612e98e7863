// A program that uses the designer library the way a run does and then
// ends: the library's objects are first made long after it was loaded, and
// its unload at exit empties them again. Built with the sanitizer, a freed
// object reached there ends the program with a report and a failing code.
#include <string>

#include "reports/rptdesigner/core/designer_folders.h"
#include "reports/rptdesigner/core/doc_property_tree.h"
#include "reports/rptdesigner/core/jxr_interface.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/core/template.h"

int main() {
  // Folders longer than a short string's inline room, so they live on the heap.
  const std::string folder = "/tmp/a-user-application-data-folder/reports";
  pm::rptdesigner::SetAppDataFolder(folder);
  pm::rptdesigner::SetInstalledDataFolder(folder + "/installed");
  GetJXRPreferences()->SetDefaults();
  GetJXRTemplate();
  GetJXRReportRunner();
  GetEndMarkerId();
  GetDocumentId();
  CJXRLayoutManager::Instance().Clear();
  return GetJXRPreferences()->GetAuthorName().empty() ? 1 : 0;
}
