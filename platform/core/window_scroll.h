#pragma once
// Window services of scroll bars and the desktop: a window's scroll range
// and position, the work area of the desktop (SystemParametersInfo with
// SPI_GETWORKAREA), and the edit notification EN_UPDATE.
//
// One process-wide service carries them; a headless fake is current from
// the start (it keeps each window's bars and a configurable work area), the
// window layer installs its implementation at start-up, tests a scripted
// one or the fake (ScopedService).
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/wintypes.h"
#include "platform_core_export.h"

// Scroll bars of a window, and a scroll bar control itself.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
inline constexpr int SB_CTL = 2;

inline constexpr UINT SPI_GETWORKAREA = 0x0030;

// An edit tells its parent it is about to show changed text (before EN_CHANGE).
inline constexpr WORD EN_UPDATE = 0x0400;

// FALSE with ERROR_INVALID_WINDOW_HANDLE for a handle that is no window, or
// for a bar other than the three.
PLATFORM_CORE_API BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
PLATFORM_CORE_API BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
// Answers the previous position (0 on failure); the position is kept inside
// the range.
PLATFORM_CORE_API int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
PLATFORM_CORE_API int GetScrollPos(HWND window, int bar);
// SPI_GETWORKAREA fills the RECT at `data` with the work area; other
// actions answer FALSE.
PLATFORM_CORE_API BOOL SystemParametersInfo(UINT action, UINT param, void* data, UINT winIni);

namespace pm::platform {

// What a window's bar holds.
struct ScrollBarState {
  int minimum = 0;
  int maximum = 0;
  int position = 0;
};

class PLATFORM_CORE_API WindowScrollService {
 public:
  virtual ~WindowScrollService();
  // False when the window has no such bar.
  virtual bool SetRange(HWND window, int bar, int minimum, int maximum, bool redraw) = 0;
  virtual bool GetState(HWND window, int bar, ScrollBarState* state) = 0;
  virtual bool SetPosition(HWND window, int bar, int position, bool redraw) = 0;
  virtual RECT WorkArea() = 0;
};

// Keeps each window's bars in a table and records the calls (tests read
// both); the work area is 0,0 .. 1024,768 until set.
class PLATFORM_CORE_API HeadlessWindowScroll : public WindowScrollService {
 public:
  struct Call {
    HWND window = nullptr;
    int bar = 0;
    bool range = false;  // a range (else a position) was set
    int a = 0;           // minimum or position
    int b = 0;           // maximum
    bool redraw = false;
  };
  bool SetRange(HWND window, int bar, int minimum, int maximum, bool redraw) override;
  bool GetState(HWND window, int bar, ScrollBarState* state) override;
  bool SetPosition(HWND window, int bar, int position, bool redraw) override;
  RECT WorkArea() override { return workArea_; }
  void SetWorkArea(const RECT& area) { workArea_ = area; }
  const std::vector<Call>& Calls() const { return calls_; }

 private:
  std::map<std::pair<HWND, int>, ScrollBarState> bars_;
  std::vector<Call> calls_;
  RECT workArea_{0, 0, 1024, 768};
};

PLATFORM_CORE_API std::shared_ptr<WindowScrollService> InstallService(
    std::shared_ptr<WindowScrollService> service);
PLATFORM_CORE_API std::shared_ptr<WindowScrollService> CurrentWindowScrollService();

}  // namespace pm::platform
