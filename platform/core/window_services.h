#pragma once
// Window services by handle: a window's own device context and its release,
// the client rectangle, invalidation with or without erasing, validation,
// painting (BeginPaint / EndPaint) and an immediate update.
//
// Each window that can be drawn on hands the table a surface for its handle:
// the window layer does so for every window it makes, tests for the headless
// fake window of platform_gdi. The calls below look the surface up; a handle
// without one answers failure (null, 0 or FALSE) with
// ERROR_INVALID_WINDOW_HANDLE, so code that draws never needs to know which
// kind of window it has.
#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// What BeginPaint gives: the context (clipped to the update rectangle) and
// that rectangle in client coordinates.
struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;  // TRUE: the background still has to be erased
  RECT rcPaint{};
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[32] = {};
};

namespace pm::platform {

class PLATFORM_CORE_API WindowSurface {
 public:
  virtual ~WindowSurface();
  // A context on the window usable outside painting; ReleaseDC gives it back
  // (1 when it was this window's).
  virtual HDC GetDC() = 0;
  virtual int ReleaseDC(HDC dc) = 0;
  virtual void GetClientRect(RECT* rect) = 0;
  // Adds the rectangle (null: the client area) to the update region; with
  // erase the next paint erases the background first.
  virtual void InvalidateRect(const RECT* rect, BOOL erase) = 0;
  // Takes the rectangle (null: everything) out of the update region.
  virtual void ValidateRect(const RECT* rect) = 0;
  // Paints now when the update region is not empty.
  virtual void UpdateWindow() = 0;
  virtual HDC BeginPaint(PAINTSTRUCT* paint) = 0;
  virtual void EndPaint(const PAINTSTRUCT* paint) = 0;
  virtual BOOL GetUpdateRect(RECT* rect, BOOL erase) = 0;
};

// Binds a surface to a live window handle (the caller keeps it alive and
// unbinds it, with null, before it goes). False for a dead handle.
PLATFORM_CORE_API bool SetWindowSurface(HWND hwnd, WindowSurface* surface);
// The surface of a live window, or null.
PLATFORM_CORE_API WindowSurface* WindowSurfaceOf(HWND hwnd);

}  // namespace pm::platform

PLATFORM_CORE_API HDC GetDC(HWND hwnd);
PLATFORM_CORE_API int ReleaseDC(HWND hwnd, HDC dc);
PLATFORM_CORE_API BOOL GetClientRect(HWND hwnd, RECT* rect);
PLATFORM_CORE_API BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
PLATFORM_CORE_API BOOL ValidateRect(HWND hwnd, const RECT* rect);
PLATFORM_CORE_API BOOL UpdateWindow(HWND hwnd);
PLATFORM_CORE_API HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
PLATFORM_CORE_API BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
PLATFORM_CORE_API BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
