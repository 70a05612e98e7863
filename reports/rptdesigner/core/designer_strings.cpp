/*
 * Looks up strings and icons by number in the module "rptdesigner"; strings come through the
 * platform's resource loader, icons through whichever host DesignerWindows answers at the time of
 * the call.
 */
#include "reports/rptdesigner/core/designer_strings.h"

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "reports/rptdesigner/core/designer_windows.h"

namespace pm::rptdesigner {

HINSTANCE DesignerModule() { return pm::platform::GetOrCreateModule("rptdesigner"); }

CString LoadDesignerString(UINT id) {
  return pm::platform::LoadResourceString(DesignerModule(), id).value_or(CString());
}

void ShowDesignerMessage(UINT id) { AfxMessageBox(LoadDesignerString(id).c_str()); }

HICON LoadDesignerIcon(UINT id) {
  return DesignerWindows().loadIcon(DesignerModule(), MAKEINTRESOURCE(id));
}

}  // namespace pm::rptdesigner
