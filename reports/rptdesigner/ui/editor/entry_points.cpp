/*
 * Starts the designer for a host program. StartJXR first installs the host's interface in the
 * report runner, then either loads and runs one template or opens the browser on the folder from
 * the host's history. The two queries read the same process-wide template that a run fills and the
 * cleanup empties.
 */
#include "reports/rptdesigner/ui/editor/entry_points.h"

#include "reports/rptdesigner/core/designer_folders.h"
#include "reports/rptdesigner/core/layout_manager.h"
#include "reports/rptdesigner/core/page_values.h"
#include "reports/rptdesigner/core/preferences.h"
#include "reports/rptdesigner/core/template.h"
#include "reports/rptdesigner/ui/editor/browser.h"

int StartJXR(JXRInterfaceFunction factory, int directRun, const CString& templatePath,
             const CString& appDataFolder) {
  CJXRReportRunner* runner = GetJXRReportRunner();
  // Everything below uses the host's object, so a refused factory ends the call with 0 before the
  // template is touched.
  if (!runner->SetInterface(factory)) return 0;
  CJXRModelObjectInterface* mo = runner->GetInterface();
  CJXRTemplate* t = GetJXRTemplate();
  pm::rptdesigner::SetAppDataFolder(appDataFolder);
  if (directRun != 0) {
    const CString folder = pm::rptdesigner::GetFolderOfPath(templatePath);
    t->SetReportsFolder(folder);
    mo->ChangeFolderHistory(folder);
    mo->AddReportToHistory(templatePath);
    const CString file = pm::rptdesigner::GetFileNameOfPath(templatePath);
    t->SetNameAndExtension(pm::rptdesigner::RemoveExtension(file),
                           pm::rptdesigner::GetExtension(file));
    if (t->Load()) runner->Run();
    // Also after a failed load; it leaves no elements, so the queries answer 0 again.
    CleanUpDesignerSession();
    return 1;
  }
  t->SetReportsFolder(mo->GetFolderHistory());
  if (!pm::rptdesigner::LocatePreferencesFile()) return 0;
  GetJXRPreferences()->LoadOrCreate(pm::rptdesigner::GetPreferencesPath());
  CJXRBrowser browser;
  browser.DoModal();
  return 1;
}

int JXROutputType() {
  CJXRTemplate* t = GetJXRTemplate();
  return t->GetElementCount() > 0 ? t->GetOutputType() : 0;
}

BYTE JXRDups() {
  CJXRTemplate* t = GetJXRTemplate();
  return t->GetElementCount() > 0 ? t->GetDuplicatesFlag() : 0;
}
