/*
 * Reads the time through one replaceable clock function shared by all callers, and uses the system
 * clock while that function is empty.
 */
#include "platform/core/wallclock.h"

#include <chrono>
#include <utility>

namespace pm::platform {
namespace {

WallClockSource& Source() {
  static WallClockSource source;
  return source;
}

TimeB SystemNow() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  TimeB t;
  t.time = ms / 1000;
  t.millitm = static_cast<unsigned short>(ms % 1000);
  if (ms < 0 && t.millitm != 0) {  // before 1970: keep the milliseconds positive
    // Division truncates toward zero: -1500 ms first gives -1 and -500, then ends as -2 s and 500
    // ms.
    t.time -= 1;
    t.millitm = static_cast<unsigned short>(1000 + ms % 1000);
  }
  return t;
}

}  // namespace

void FTime(TimeB* now) {
  if (now == nullptr) return;
  *now = Source() ? Source()() : SystemNow();
}

WallClockSource SetWallClock(WallClockSource source) {
  return std::exchange(Source(), std::move(source));
}

}  // namespace pm::platform
