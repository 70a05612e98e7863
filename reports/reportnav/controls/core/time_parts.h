#pragma once
// The time box's arithmetic and the spin button's repeat, without windows:
// clamping the time, the part steps in the local calendar, the part texts,
// and the spin halves' states and timer.
#include <ctime>
#include <functional>
#include <string>

#include "platform/core/wintypes.h"
#include "reports/reportnav/controls/core/control_messages.h"

namespace pm::reportnav::controls {

enum TimePart {
  PART_NONE = 0,
  PART_MONTH = 1,
  PART_DAY = 2,
  PART_YEAR = 3,
  PART_HOUR = 4,
  PART_MINUTE = 5
};

// Seconds since 1970 stepped by one unit of a part (direction +1 or -1);
// months and years through the local calendar, so 31 January + 1 month is
// the normalised 31 February.
LONG StepTimePart(LONG time, int part, int direction);

// The six part texts ("%b", "%d", "%Y", "%I", "%M", "%p") of a local time;
// empty when the time is 0.
struct TimePartTexts {
  std::string text[6];
  bool empty = true;
};
TimePartTexts FormatTimeParts(LONG time);

enum SpinState { SPIN_NORMAL = 1, SPIN_PRESSED = 2, SPIN_DISABLED = 3 };

class CSpinRepeat;

// The time box's value: time, minimum and maximum, the current part, and the
// linked spin button's halves.
class CTimeValue {
 public:
  void SetSpin(CSpinRepeat* spin) { m_spin = spin; }
  void SetTime(LONG time);
  void SetMinTime(LONG time);
  void SetMaxTime(LONG time);
  LONG Time() const { return m_time; }
  LONG MinTime() const { return m_min; }
  LONG MaxTime() const { return m_max; }
  int CurrentPart() const { return m_part; }
  void SetCurrentPart(int part) { m_part = part; }
  // Left/Right: false when the part cannot move (the box beeps).
  bool PreviousPart();
  bool NextPart();
  // Up/Down on the current part: true when a step was taken (the parent
  // then receives 0x2B12).
  bool Step(int direction);

 private:
  LONG m_time = 0, m_min = 0, m_max = 0;
  int m_part = PART_NONE;
  CSpinRepeat* m_spin = nullptr;
};

// The spin button's halves and auto-repeat. The window part calls these
// from its mouse and timer handlers and starts the timer it asks for.
class CSpinRepeat {
 public:
  static constexpr UINT TIMER_ID = 14;
  static constexpr UINT INITIAL_DELAY = 400;
  static constexpr UINT REPEAT_INTERVAL = 20;

  // Sends a step to the buddy (none: the message goes nowhere).
  using SendFn = std::function<void(UINT message)>;
  void SetSend(SendFn send) { m_send = std::move(send); }

  int UpState() const { return m_up; }
  int DownState() const { return m_down; }
  void EnableUp(bool enable);
  void EnableDown(bool enable);

  // What the window does after a call.
  struct Action {
    UINT startTimer = 0;  // interval to (re)start timer 14 with, 0 none
    bool killTimer = false;
    bool capture = false;
    bool releaseCapture = false;
  };
  // A press in the up half (up = true) or the down half.
  Action Press(bool up);
  Action Timer();
  Action Release();
  bool Repeating() const { return m_repeating; }

 private:
  int m_up = SPIN_NORMAL, m_down = SPIN_NORMAL;
  bool m_repeating = false;
  bool m_timer = false;
  SendFn m_send;
};

}  // namespace pm::reportnav::controls
