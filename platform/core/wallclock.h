#pragma once
// The run-time library's wall clock as _ftime gives it: whole seconds since
// 1970-01-01 UTC and the milliseconds of the current second. Tests put a
// fake clock in its place (FakeWallClock).
#include <cstdint>
#include <functional>

#include "platform_core_export.h"

namespace pm::platform {

struct TimeB {
  std::int64_t time = 0;       // seconds since 1970-01-01 UTC
  unsigned short millitm = 0;  // 0 to 999
};

// The current time from the installed clock (the system clock by default).
PLATFORM_CORE_API void FTime(TimeB* now);

// Installs a clock (empty: the system clock again) and answers the one it
// replaces.
using WallClockSource = std::function<TimeB()>;
PLATFORM_CORE_API WallClockSource SetWallClock(WallClockSource source);

// A clock that stands still until moved, installed for its own life; it
// counts how often it was read.
class FakeWallClock {
 public:
  explicit FakeWallClock(std::int64_t seconds = 1000, unsigned short millis = 0)
      : previous_(SetWallClock([this] {
          ++reads_;
          return now_;
        })) {
    Set(seconds, millis);
  }
  ~FakeWallClock() { SetWallClock(previous_); }
  FakeWallClock(const FakeWallClock&) = delete;
  FakeWallClock& operator=(const FakeWallClock&) = delete;

  void Set(std::int64_t seconds, unsigned short millis) {
    now_.time = seconds;
    now_.millitm = static_cast<unsigned short>(millis % 1000);
  }
  void Advance(std::int64_t millis) {
    std::int64_t total = now_.time * 1000 + now_.millitm + millis;
    Set(total / 1000, static_cast<unsigned short>(total % 1000));
  }
  int Reads() const { return reads_; }

 private:
  TimeB now_;
  int reads_ = 0;
  WallClockSource previous_;
};

}  // namespace pm::platform
