#pragma once
// The uikit library as an extension library: its module joins the class
// library's resource chain when the library is loaded, and its selection
// function makes its own resources current inside a CFXResourceSelector.
//
// Also the few window services the layer does not offer yet that the
// uikit classes need (coordinates between windows, system metrics and
// colours, placing a window by screen rectangle, window styles).
#include <string>

#include "platform/core/wintypes.h"
#include "uikit_export.h"

class CWnd;

namespace pm::uikit {

// The module that holds uikit's resources.
UIKIT_API HINSTANCE ModuleHandle();
// The selection function of the form CFXResourceSelector takes: with true
// makes uikit's resources current and answers the handle it replaced; with
// false makes `previous` current again and answers null.
UIKIT_API HINSTANCE SelectUiKitResources(bool select, HINSTANCE previous);
// The ids of uikit's string table (uikit.rc), named after their texts.
inline constexpr UINT kStrConfirmationWord = 1002;  // "YES"
inline constexpr UINT kStrWizardStep = 1003;        // "%1 - Step %2!d! of %3!d!"
// String `id` of uikit's resources, loaded with them selected; "" when missing.
UIKIT_API std::string LoadUiKitString(UINT id);
// Tests: forgets what the library loaded once per process (the
// confirmation word).
UIKIT_API void ResetUiKit();

// --- Window services ---------------------------------------------------------

// System metrics of the classic look, fixed so that layouts are the same on
// every desktop.
inline constexpr int SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXFRAME = 32, SM_CYFRAME = 33,
                     SM_CXHSCROLL = 21, SM_CYVSCROLL = 20;
UIKIT_API int GetSystemMetrics(int index);
// System colours from the application's palette.
inline constexpr int COLOR_WINDOW = 5, COLOR_BTNFACE = 15;
UIKIT_API COLORREF GetSysColor(int index);

// Screen and client coordinates of a window (no change without a widget).
UIKIT_API void ClientToScreen(const CWnd* wnd, POINT* point);
UIKIT_API void ScreenToClient(const CWnd* wnd, POINT* point);
UIKIT_API void ScreenToClient(const CWnd* wnd, RECT* rect);
// The window rectangle of `child` in the client coordinates of its parent.
UIKIT_API RECT WindowRectInParent(const CWnd* child);
// Moves a child window to a rectangle given in its parent's client coordinates.
UIKIT_API void MoveToRect(CWnd* wnd, const RECT& rect, bool repaint = true);
// The screen rectangle of a window without the frame a window manager puts
// round a top-level window: the rectangle SetWindowScreenRect takes. The
// frame is the window manager's and is known only once the window is shown,
// so a rectangle stored from a shown window and restored before the next
// showing keeps its size only without it.
UIKIT_API RECT WindowScreenRect(const CWnd* wnd);
// Places a window on that screen rectangle, without activating it or
// changing its stacking order.
UIKIT_API void SetWindowScreenRect(CWnd* wnd, const RECT& rect);
// The desktop's rectangle (the primary screen).
UIKIT_API RECT DesktopRect();

}  // namespace pm::uikit
