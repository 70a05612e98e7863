#include "reports/rptdesigner/core/designer_strings.h"

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"

namespace pm::rptdesigner {

namespace {
IconLoader g_iconLoader = nullptr;
}

HINSTANCE DesignerModule() { return pm::platform::GetOrCreateModule("rptdesigner"); }

CString LoadDesignerString(UINT id) {
  return pm::platform::LoadResourceString(DesignerModule(), id).value_or(CString());
}

void ShowDesignerMessage(UINT id) { AfxMessageBox(LoadDesignerString(id).c_str()); }

IconLoader SetIconLoader(IconLoader loader) {
  IconLoader previous = g_iconLoader;
  g_iconLoader = loader;
  return previous;
}

HICON LoadDesignerIcon(UINT id) {
  return g_iconLoader != nullptr ? g_iconLoader(DesignerModule(), MAKEINTRESOURCE(id)) : nullptr;
}

}  // namespace pm::rptdesigner
