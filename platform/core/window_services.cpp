/*
 * Routes window calls made by handle to the surface bound to that handle. SetWindowSurface fills a
 * process-wide map that holds plain pointers and owns none of them. Each public call goes through
 * Lookup, which sets the last error when the window is dead or has no surface, and then forwards
 * to the surface or answers its own failure value.
 */
#include "platform/core/window_services.h"

#include <cstdint>
#include <map>

#include "platform/core/messages.h"
#include "platform/core/winerror.h"

namespace pm::platform {
namespace {

// Surfaces by handle. Handles are never reused, so an entry left behind by a
// window that went without unbinding can never answer for a new one; the
// lookup also checks that the window is alive.
std::map<std::uintptr_t, WindowSurface*>& Surfaces() {
  static std::map<std::uintptr_t, WindowSurface*> surfaces;
  return surfaces;
}

std::uintptr_t Key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

WindowSurface* Lookup(HWND hwnd) {
  WindowSurface* surface = WindowSurfaceOf(hwnd);
  if (surface == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return surface;
}

}  // namespace

WindowSurface::~WindowSurface() = default;

bool SetWindowSurface(HWND hwnd, WindowSurface* surface) {
  // Unbinding comes before the liveness check, so it also works for a handle whose window is
  // already gone, and for one that was never bound.
  if (surface == nullptr) {
    Surfaces().erase(Key(hwnd));
    return true;
  }
  if (!::IsWindow(hwnd)) return false;
  Surfaces()[Key(hwnd)] = surface;
  return true;
}

WindowSurface* WindowSurfaceOf(HWND hwnd) {
  if (hwnd == nullptr || !::IsWindow(hwnd)) return nullptr;
  const auto it = Surfaces().find(Key(hwnd));
  return it == Surfaces().end() ? nullptr : it->second;
}

}  // namespace pm::platform

using pm::platform::Lookup;

HDC GetDC(HWND hwnd) {
  auto* s = Lookup(hwnd);
  return s ? s->GetDC() : nullptr;
}

int ReleaseDC(HWND hwnd, HDC dc) {
  auto* s = Lookup(hwnd);
  return s ? s->ReleaseDC(dc) : 0;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  auto* s = Lookup(hwnd);
  if (!s || !rect) {
    // A failed call still clears the caller's rectangle, so code that ignores the result sees an
    // empty one.
    if (rect) *rect = RECT{};
    return FALSE;
  }
  s->GetClientRect(rect);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  auto* s = Lookup(hwnd);
  if (!s) return FALSE;
  s->InvalidateRect(rect, erase);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  auto* s = Lookup(hwnd);
  if (!s) return FALSE;
  s->ValidateRect(rect);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  auto* s = Lookup(hwnd);
  if (!s) return FALSE;
  s->UpdateWindow();
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  auto* s = Lookup(hwnd);
  return s ? s->BeginPaint(paint) : nullptr;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  auto* s = Lookup(hwnd);
  if (!s) return FALSE;
  s->EndPaint(paint);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  auto* s = Lookup(hwnd);
  if (!s) {
    // Emptied on failure as in GetClientRect; with a surface, the answer is the surface's own.
    if (rect) *rect = RECT{};
    return FALSE;
  }
  return s->GetUpdateRect(rect, erase);
}
