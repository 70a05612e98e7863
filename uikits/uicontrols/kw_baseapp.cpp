/*
 * Keeps the library's resources in the resource chain for the life of one static module object,
 * and gives the controls access to the application's shared data that tolerates a missing
 * application base.
 */
#include "uikits/uicontrols/kw_baseapp.h"

#include "platform/core/module.h"
#include "platform/core/resources.h"
#include "platform/gdi/wingdi.h"

namespace {

// uicontrols is an extension library: its resources join the class
// library's resource chain while it is loaded.
struct ExtensionModule {
  HINSTANCE handle;
  ExtensionModule() : handle(pm::platform::GetOrCreateModule("uicontrols")) {
    pm::platform::JoinResourceChain(handle);
  }
  ~ExtensionModule() { pm::platform::LeaveResourceChain(handle); }
};

ExtensionModule& Extension() {
  static ExtensionModule module;
  return module;
}

// Makes the join happen during static initialisation. An earlier call of Module() also works,
// because Extension() builds the object on first use.
[[maybe_unused]] const bool g_joined = (Extension(), true);

}  // namespace

CKWBaseApp::~CKWBaseApp() {
  // Going through the members' addresses lets each handle be cleared right after it is deleted.
  for (HFONT* f : {&m_fontUnderline, &m_fontFixed, &m_fontNormal, &m_fontBold}) {
    if (*f != nullptr) DeleteObject(*f);
    *f = nullptr;
  }
}

CKWBaseApp* KWGetBaseApp() { return dynamic_cast<CKWBaseApp*>(AfxGetApp()); }

namespace pm::uicontrols {

BOOL AppNameTips() {
  const CKWBaseApp* app = KWGetBaseApp();
  return app ? app->m_bNameTips : TRUE;
}

HINSTANCE Module() { return Extension().handle; }

}  // namespace pm::uicontrols
