#pragma once
// A headless window for tests of drawing code: a registered handle whose
// window services (platform/core/window_services.h) work on a raster back
// buffer of the client size. It keeps the update region that invalidation
// builds and painting empties, and a log of every service call, so tests
// can check what the code under test asked of its window and what it left
// in the pixels.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/window_services.h"
#include "platform/gdi/gdi_device.h"
#include "platform/gdi/region.h"

namespace pm::platform::gdi {

class PLATFORM_GDI_API FakeWindow final : public pm::platform::WindowSurface {
 public:
  // A white back buffer of width x height pixels. WM_PAINT (from
  // UpdateWindow) goes to `handler` when one is given.
  FakeWindow(int width, int height, pm::platform::WindowHandler handler = {});
  ~FakeWindow() override;
  FakeWindow(const FakeWindow&) = delete;
  FakeWindow& operator=(const FakeWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  const Pixmap& Buffer() const { return pixels_; }
  Pixmap& Buffer() { return pixels_; }
  const Region& UpdateRegion() const { return update_; }
  bool ErasePending() const { return erase_; }
  // Every call, as "GetDC", "ReleaseDC", "GetClientRect", "InvalidateRect
  // l,t,r,b erase" ("all" for a null rectangle), "ValidateRect ...",
  // "UpdateWindow", "BeginPaint l,t,r,b", "EndPaint", "GetUpdateRect".
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // Contexts handed out and not released (GetDC without ReleaseDC).
  int OpenContexts() const { return open_; }

  HDC GetDC() override;
  int ReleaseDC(HDC dc) override;
  void GetClientRect(RECT* rect) override;
  void InvalidateRect(const RECT* rect, BOOL erase) override;
  void ValidateRect(const RECT* rect) override;
  void UpdateWindow() override;
  HDC BeginPaint(PAINTSTRUCT* paint) override;
  void EndPaint(const PAINTSTRUCT* paint) override;
  BOOL GetUpdateRect(RECT* rect, BOOL erase) override;

 private:
  RECT Client() const { return RECT{0, 0, pixels_.width, pixels_.height}; }
  static std::string Text(const RECT* rect);

  Pixmap pixels_;
  HDC dc_ = nullptr;
  HWND hwnd_ = nullptr;
  pm::platform::WindowHandler handler_;
  Region update_;
  bool erase_ = false;
  int open_ = 0;
  int paintSave_ = 0;
  std::vector<std::string> log_;
};

}  // namespace pm::platform::gdi
