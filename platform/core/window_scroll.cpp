/*
 * Keeps scroll ranges, positions and the desktop work area behind one replaceable service for the
 * whole process. The Win32-style calls at the end check the window and bar through ServiceFor,
 * take a shared reference to the current service and forward to it. Until another service is
 * installed, CurrentWindowScrollService makes a headless one on demand. The lock covers the slot
 * only, so a service runs its calls outside it.
 */
#include "platform/core/window_scroll.h"

#include <algorithm>
#include <mutex>

#include "platform/core/messages.h"
#include "platform/core/winerror.h"

namespace pm::platform {
namespace {

std::mutex g_lock;
std::shared_ptr<WindowScrollService>& Slot() {
  static std::shared_ptr<WindowScrollService> slot;
  return slot;
}

bool ValidBar(int bar) { return bar == SB_HORZ || bar == SB_VERT || bar == SB_CTL; }

// The service for a call on a window; null (with the error set) when the
// handle or the bar is not one.
std::shared_ptr<WindowScrollService> ServiceFor(HWND window, int bar) {
  if (!IsWindow(window) || !ValidBar(bar)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return CurrentWindowScrollService();
}

}  // namespace

WindowScrollService::~WindowScrollService() = default;

bool HeadlessWindowScroll::SetRange(HWND window, int bar, int minimum, int maximum, bool redraw) {
  // A bar not seen before starts as 0..0 at position 0.
  ScrollBarState& s = bars_[{window, bar}];
  s.minimum = minimum;
  s.maximum = maximum;
  // std::clamp needs its bounds in order, so a reversed range such as 50..0 is sorted first; a
  // position of 80 then becomes 50.
  s.position = std::clamp(s.position, std::min(minimum, maximum), std::max(minimum, maximum));
  calls_.push_back({window, bar, true, minimum, maximum, redraw});
  return true;
}

bool HeadlessWindowScroll::GetState(HWND window, int bar, ScrollBarState* state) {
  const auto it = bars_.find({window, bar});
  *state = it == bars_.end() ? ScrollBarState{0, 0, 0} : it->second;
  return true;
}

bool HeadlessWindowScroll::SetPosition(HWND window, int bar, int position, bool redraw) {
  ScrollBarState& s = bars_[{window, bar}];
  // Before a range is set the bounds are 0 and 0, so a position of 7 is stored as 0.
  s.position = std::clamp(position, std::min(s.minimum, s.maximum), std::max(s.minimum, s.maximum));
  calls_.push_back({window, bar, false, position, 0, redraw});
  return true;
}

std::shared_ptr<WindowScrollService> InstallService(std::shared_ptr<WindowScrollService> service) {
  std::lock_guard<std::mutex> g(g_lock);
  std::shared_ptr<WindowScrollService> previous = Slot();
  // The answer is never null, so a caller can hand it back later to restore what was current.
  // Installing null empties the slot, and the next lookup makes a fresh headless service.
  if (!previous) previous = std::make_shared<HeadlessWindowScroll>();
  Slot() = std::move(service);
  return previous;
}

std::shared_ptr<WindowScrollService> CurrentWindowScrollService() {
  std::lock_guard<std::mutex> g(g_lock);
  if (!Slot()) Slot() = std::make_shared<HeadlessWindowScroll>();
  return Slot();
}

}  // namespace pm::platform

using pm::platform::ScrollBarState;

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  auto s = pm::platform::ServiceFor(window, bar);
  return s && s->SetRange(window, bar, minimum, maximum, redraw != FALSE) ? TRUE : FALSE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  auto s = pm::platform::ServiceFor(window, bar);
  ScrollBarState state;
  if (!s || !s->GetState(window, bar, &state)) return FALSE;
  if (minimum) *minimum = state.minimum;
  if (maximum) *maximum = state.maximum;
  return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  auto s = pm::platform::ServiceFor(window, bar);
  ScrollBarState state;
  // The old state has to be read before the change, since the previous position is the answer: at
  // 30 in 0..100, setting 150 returns 30.
  if (!s || !s->GetState(window, bar, &state)) return 0;
  if (!s->SetPosition(window, bar, position, redraw != FALSE)) return 0;
  return state.position;
}

int GetScrollPos(HWND window, int bar) {
  auto s = pm::platform::ServiceFor(window, bar);
  ScrollBarState state;
  return s && s->GetState(window, bar, &state) ? state.position : 0;
}

BOOL SystemParametersInfo(UINT action, UINT, void* data, UINT) {
  if (action != SPI_GETWORKAREA || !data) return FALSE;
  *static_cast<RECT*>(data) = pm::platform::CurrentWindowScrollService()->WorkArea();
  return TRUE;
}
