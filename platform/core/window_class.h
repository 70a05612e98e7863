#pragma once
// Window classes: a registered class is a name (case ignored) with an icon,
// a cursor, a background brush and a style; windows are made of a class,
// whose values they share, so changing a class value through one window
// changes it for every window of the class. The window layer tells which
// class a window is of when it makes it.
#include <string>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

struct WNDCLASS {
  UINT style = 0;
  void* lpfnWndProc = nullptr;  // kept, never called: windows answer through their own handlers
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

// What a window is made with; PreCreateWindow may change it.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  void* hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0, cx = 0, y = 0, x = 0;
  LONG style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// Indexes of GetClassLongPtr / SetClassLongPtr.
inline constexpr int GCLP_HBRBACKGROUND = -10;
inline constexpr int GCLP_HCURSOR = -12;
inline constexpr int GCLP_HICON = -14;
inline constexpr int GCL_STYLE = -26;

// Registers the class under its name; 0 with ERROR_CLASS_ALREADY_EXISTS
// when the name is taken, ERROR_INVALID_PARAMETER without a name. The
// instance is not part of the key: the program is one module.
PLATFORM_CORE_API ATOM RegisterClass(const WNDCLASS* wc);
// The class's values (the name points into the registry, valid while the
// class is registered); FALSE with ERROR_CLASS_DOES_NOT_EXIST.
PLATFORM_CORE_API BOOL GetClassInfo(HINSTANCE instance, LPCSTR name, WNDCLASS* wc);
PLATFORM_CORE_API BOOL UnregisterClass(LPCSTR name, HINSTANCE instance);
// The class name of a window: its length, copied into the buffer (cut to
// size - 1); 0 for a window of no registered class or a dead handle.
PLATFORM_CORE_API int GetClassName(HWND hwnd, LPSTR buffer, int size);
// A value of the window's class; 0 (and the class unchanged) for a window
// of no class or an unknown index. Set answers the previous value.
PLATFORM_CORE_API ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
PLATFORM_CORE_API ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);

namespace pm::platform {
// The window layer: the window is of the registered class `name` (false
// when there is no such class or the handle is dead).
PLATFORM_CORE_API bool SetWindowClass(HWND hwnd, const std::string& name);
// Tests: forgets every class.
PLATFORM_CORE_API void ResetWindowClasses();
}  // namespace pm::platform
