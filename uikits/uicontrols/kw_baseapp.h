#pragma once
// The application base whose shared fonts, metrics, link colours and
// name-tip flag the controls of this library read through KWGetBaseApp.
// Only the shared data lives here; the derived application creates the
// fonts and sets the metrics and colours at its start-up.
#include "platform/core/wintypes.h"
#include "platform/qt/qt_app.h"
#include "uicontrols_export.h"

class UICONTROLS_API CKWBaseApp : public CWinApp {
 public:
  ~CKWBaseApp() override;

  HFONT m_fontBold = nullptr;
  HFONT m_fontNormal = nullptr;
  HFONT m_fontFixed = nullptr;
  int m_nTextHeight = 0;
  int m_nItemHeight = 0;
  int m_nHalfCharWidth = 0;
  int m_nSpacing1 = 0;
  int m_nSpacing2 = 0;
  HFONT m_fontUnderline = nullptr;
  COLORREF m_clrLink = 0;
  COLORREF m_clrLinkAlternate = 0;
  BOOL m_bNameTips = TRUE;

 protected:
  explicit CKWBaseApp(const char* appName = nullptr) : CWinApp(appName) {}
};

// The running application as the library's application base. Null when the
// application object is missing or is not one (the controls then keep their
// defaults: name tips on, no shared fonts) instead of reading a wrong object.
UICONTROLS_API CKWBaseApp* KWGetBaseApp();

namespace pm::uicontrols {
// The name-tip flag of the application, 1 without an application base.
UICONTROLS_API BOOL AppNameTips();
// The module of this library's own resources (it joins the resource chain).
UICONTROLS_API HINSTANCE Module();
}  // namespace pm::uicontrols
