#pragma once
// The dialog bases of the library: CKWParentDialog (help commands, focus
// helper, overridable system command), CKWDialog (keeps its template
// number, may centre itself, marks its window with the number) and
// CKWDualModeDialog (a basic and an advanced mode; the advanced part lies
// below the divider control 20001).
#include <vector>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "uicontrols_export.h"

class UICONTROLS_API CKWParentDialog : public CDialog {
 public:
  CKWParentDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
  // Moves the focus to control, or to the next enabled non-static sibling
  // (wrapping) when control is disabled or static. Answers the window that
  // had the focus, or null when control is null.
  virtual CWnd* SetDlgItemFocus(CWnd* control);
  virtual void OnSysCommand(UINT id, LPARAM lParam);
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

 protected:
  CKWParentDialog() = default;

 private:
  void OnHelpCommand();
  LRESULT OnSysCommandMessage(WPARAM id, LPARAM lParam);
};

class UICONTROLS_API CKWDialog : public CKWParentDialog {
 public:
  CKWDialog(UINT templateId, CWnd* parent, BYTE flags)
      : CKWParentDialog(templateId, parent), m_nDialogId(templateId), m_nFlags(flags) {}
  // Centres the dialog on the screen with flag bit 0; sets "_TVRDLGID".
  BOOL OnInitDialog() override;
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  UINT m_nDialogId = 0;
  BYTE m_nFlags = 0;

 protected:
  CKWDialog() = default;

 private:
  LRESULT OnBrowserExit(WPARAM, LPARAM);
};

class UICONTROLS_API CKWDualModeDialog : public CKWDialog {
 public:
  CKWDualModeDialog(UINT templateId, CWnd* parent, BYTE flags, int oneButtonPlace)
      : CKWDialog(templateId, parent, flags), m_bOneButtonPlace(oneButtonPlace) {}
  BOOL OnInitDialog() override;
  virtual void OnAdvanced();
  virtual void OnNovice();
  const pm::platform::ui::MessageMap* GetMessageMap() const override;

  CWnd* m_btnAdvanced = nullptr;
  CWnd* m_btnBasic = nullptr;
  BOOL m_bHasAdvancedButton = FALSE;
  BOOL m_bHasBasicButton = FALSE;
  BOOL m_bOneButtonPlace = FALSE;
  BOOL m_bAdvanced = TRUE;
  RECT m_rectBasic{};
  RECT m_rectAdvanced{};
  RECT m_rectAdvancedArea{};
  std::vector<CWnd*> m_advancedWindows;
  std::vector<WORD> m_advancedEnabled;

 protected:
  void ToggleMode();
  void GetAdvancedControls();
};
