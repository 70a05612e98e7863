/*
 * Stands in for a real window: drawing goes to a pixmap in memory, and most calls are noted as
 * text in log_. InvalidateRect and ValidateRect grow and shrink the update region, and
 * UpdateWindow sends WM_PAINT to the handler while that region isn't empty. The handler is
 * expected to call BeginPaint, which clips to the region's box and empties it, and then EndPaint,
 * which undoes the clip. If it never calls BeginPaint, the region stays and the next UpdateWindow
 * sends WM_PAINT again.
 */
#include "platform/gdi/fake_window.h"

#include <cstdint>
#include <utility>

#include "platform/gdi/wingdi.h"

namespace pm::platform::gdi {

FakeWindow::FakeWindow(int width, int height, pm::platform::WindowHandler handler)
    : handler_(std::move(handler)) {
  pixels_.width = width < 1 ? 1 : width;
  pixels_.height = height < 1 ? 1 : height;
  pixels_.pixels.assign(static_cast<size_t>(pixels_.width) * pixels_.height, 0xffffffffu);
  dc_ = CreateDeviceDC(CreateRasterDevice(&pixels_));
  // The callback holds this, so the object must stay at its address until the destructor
  // unregisters the window.
  hwnd_ = pm::platform::RegisterWindow([this](HWND hwnd, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
    return handler_ ? handler_(hwnd, msg, w, l) : 0;
  });
  pm::platform::SetWindowSurface(hwnd_, this);
}

FakeWindow::~FakeWindow() {
  pm::platform::SetWindowSurface(hwnd_, nullptr);
  pm::platform::UnregisterWindow(hwnd_);
  DeleteDC(dc_);
}

std::string FakeWindow::Text(const RECT* r) {
  if (!r) return "all";
  return std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) +
         "," + std::to_string(r->bottom);
}

HDC FakeWindow::GetDC() {
  log_.push_back("GetDC");
  ++open_;
  return dc_;
}

int FakeWindow::ReleaseDC(HDC dc) {
  log_.push_back("ReleaseDC");
  // A foreign DC, or a release without a matching GetDC, is logged but not counted.
  if (dc != dc_ || open_ == 0) return 0;
  --open_;
  return 1;
}

void FakeWindow::GetClientRect(RECT* rect) {
  log_.push_back("GetClientRect");
  if (rect) *rect = Client();
}

void FakeWindow::InvalidateRect(const RECT* rect, BOOL erase) {
  log_.push_back("InvalidateRect " + Text(rect) + (erase ? " erase" : ""));
  RECT r = rect ? *rect : Client();
  Region add = Region::FromRect(r.left, r.top, r.right, r.bottom);
  // The log keeps the rectangle as passed; only the part inside the client area joins the update
  // region.
  add.IntersectRect(Client());
  Region::Combine(update_, update_, add, RGN_OR);
  // Once asked for, erasing stays pending even if later calls pass no erase.
  if (erase) erase_ = true;
}

void FakeWindow::ValidateRect(const RECT* rect) {
  log_.push_back("ValidateRect " + Text(rect));
  if (!rect) {
    update_.Clear();
    erase_ = false;
    return;
  }
  Region::Combine(update_, update_,
                  Region::FromRect(rect->left, rect->top, rect->right, rect->bottom), RGN_DIFF);
  if (update_.Empty()) erase_ = false;
}

void FakeWindow::UpdateWindow() {
  log_.push_back("UpdateWindow");
  if (!update_.Empty() && handler_) handler_(hwnd_, WM_PAINT, 0, 0);
}

HDC FakeWindow::BeginPaint(PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->hdc = dc_;
  paint->rcPaint = update_.Empty() ? RECT{} : update_.Box();
  log_.push_back("BeginPaint " + Text(&paint->rcPaint));
  // Saved before clipping, so that EndPaint can bring the old clip back.
  paintSave_ = SaveDC(dc_);
  IntersectClipRect(dc_, paint->rcPaint.left, paint->rcPaint.top, paint->rcPaint.right,
                    paint->rcPaint.bottom);
  if (erase_) {
    // The class background is white.
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FillRect(dc_, &paint->rcPaint, white);
  }
  update_.Clear();
  erase_ = false;
  return dc_;
}

void FakeWindow::EndPaint(const PAINTSTRUCT* paint) {
  log_.push_back("EndPaint");
  if (!paint || paint->hdc != dc_) return;
  if (paintSave_ != 0) RestoreDC(dc_, paintSave_);
  paintSave_ = 0;
}

BOOL FakeWindow::GetUpdateRect(RECT* rect, BOOL) {
  log_.push_back("GetUpdateRect");
  if (rect) *rect = update_.Empty() ? RECT{} : update_.Box();
  return update_.Empty() ? FALSE : TRUE;
}

}  // namespace pm::platform::gdi
