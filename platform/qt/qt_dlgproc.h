#pragma once
// Dialog procedures beyond DialogBox: the default push button messages and
// a procedure's dialog as a CDialog for code that runs CDialogs.
#include <memory>

#include "platform/qt/qt_dialog.h"

// DM_SETDEFID (wParam the control id) makes that push button the one Enter
// presses; DM_GETDEFID answers MAKELONG(id, DC_HASDEFID), 0 without one.
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
inline constexpr WORD DC_HASDEFID = 0x534B;

namespace pm::platform::ui {
// A modal dialog of the template whose messages go to the procedure first,
// as DialogBox runs it; DoModal answers what EndDialog gave.
PLATFORM_UI_API std::unique_ptr<CDialog> MakeProcDialog(HINSTANCE module, UINT templateId,
                                                        CWnd* parent, DLGPROC proc);
}  // namespace pm::platform::ui
