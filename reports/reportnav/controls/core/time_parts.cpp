/*
 * Steps, clamps and formats a time value, and runs the press-and-repeat states of a two-way spin
 * button. CTimeValue::Step computes a candidate with StepTimePart and passes it to SetTime, which
 * clamps it and enables or disables the halves of the linked CSpinRepeat. A press or timer tick
 * sends a message that may lead back into those enable calls before the send returns, so Press and
 * Timer check their state again afterwards. The caller carries out the returned Action; no timer
 * is started here.
 */
#include "reports/reportnav/controls/core/time_parts.h"

namespace pm::reportnav::controls {

LONG StepTimePart(LONG time, int part, int direction) {
  switch (part) {
    case PART_DAY:
      return time + direction * 86400;
    case PART_HOUR:
      return time + direction * 3600;
    case PART_MINUTE:
      return time + direction * 60;
    case PART_MONTH:
    case PART_YEAR: {
      const time_t t = time;
      struct tm tm {};
      if (!localtime_r(&t, &tm)) return time;
      if (part == PART_MONTH)
        tm.tm_mon += direction;
      else
        tm.tm_year += direction;
      // Lets mktime work out daylight saving for the new date. Keeping the old flag would shift
      // the hour when a step crosses a clock change.
      tm.tm_isdst = -1;
      const time_t back = mktime(&tm);
      return back == static_cast<time_t>(-1) ? time : static_cast<LONG>(back);
    }
    default:
      return time;
  }
}

TimePartTexts FormatTimeParts(LONG time) {
  TimePartTexts out;
  // 0 stands for no time set, so the texts stay blank.
  if (time == 0) return out;
  const time_t t = time;
  struct tm tm {};
  if (!localtime_r(&t, &tm)) return out;
  static const char* const formats[6] = {"%b", "%d", "%Y", "%I", "%M", "%p"};
  for (int i = 0; i < 6; ++i) {
    char buffer[25] = {};
    strftime(buffer, sizeof buffer, formats[i], &tm);
    out.text[i] = buffer;
  }
  out.empty = false;
  return out;
}

void CTimeValue::SetTime(LONG time) {
  if (time < m_min) time = m_min;
  if (m_max != 0 && time > m_max) time = m_max;
  if (time < 0) time = 0;
  m_time = time;
  if (m_spin) {
    // No maximum (0) bounds nothing, so the up half stays usable.
    m_spin->EnableUp(m_max == 0 || m_time < m_max);
    m_spin->EnableDown(m_time > m_min);
  }
}

void CTimeValue::SetMinTime(LONG time) {
  m_min = time;
  if (m_time < m_min) m_time = m_min;
  if (m_spin && m_time > m_min) m_spin->EnableDown(true);
}

void CTimeValue::SetMaxTime(LONG time) {
  m_max = time;
  if (m_time > m_max) m_time = m_max;
  if (m_spin && m_time < m_max) m_spin->EnableUp(true);
}

bool CTimeValue::PreviousPart() {
  if (m_part <= PART_MONTH) return false;
  --m_part;
  return true;
}

bool CTimeValue::NextPart() {
  if (m_part == PART_NONE || m_part >= PART_MINUTE) return false;
  ++m_part;
  return true;
}

bool CTimeValue::Step(int direction) {
  if (m_part == PART_NONE) return false;
  SetTime(StepTimePart(m_time, m_part, direction));
  return true;
}

void CSpinRepeat::EnableUp(bool enable) {
  if (enable) {
    // Lifts only the disabled state. A half held down stays pressed when SetTime enables it again
    // after each step, so the repeat goes on.
    if (m_up == SPIN_DISABLED) m_up = SPIN_NORMAL;
  } else if (m_up != SPIN_DISABLED) {
    if (m_up == SPIN_PRESSED) m_timer = false;
    m_up = SPIN_DISABLED;
  }
}

void CSpinRepeat::EnableDown(bool enable) {
  if (enable) {
    if (m_down == SPIN_DISABLED) m_down = SPIN_NORMAL;
  } else if (m_down != SPIN_DISABLED) {
    if (m_down == SPIN_PRESSED) m_timer = false;
    m_down = SPIN_DISABLED;
  }
}

CSpinRepeat::Action CSpinRepeat::Press(bool up) {
  Action a;
  // A reference, not a copy: the send below can disable this half, and the check after it has to
  // see that.
  int& state = up ? m_up : m_down;
  if (state != SPIN_NORMAL) return a;
  if (m_send) m_send(up ? WM_SPIN_UP : WM_SPIN_DOWN);
  if (state == SPIN_DISABLED) return a;  // the buddy reached its limit
  state = SPIN_PRESSED;
  a.startTimer = INITIAL_DELAY;
  a.capture = true;
  m_repeating = false;
  m_timer = true;
  return a;
}

CSpinRepeat::Action CSpinRepeat::Timer() {
  Action a;
  if (!m_timer) {
    a.killTimer = true;
    a.releaseCapture = true;
    return a;
  }
  if (m_up == SPIN_PRESSED) {
    if (m_send) m_send(WM_SPIN_UP);
  } else if (m_down == SPIN_PRESSED) {
    if (m_send) m_send(WM_SPIN_DOWN);
  }
  if (!m_timer) {
    // The step disabled the pressed half: it stopped the repeat.
    a.killTimer = true;
    a.releaseCapture = true;
    return a;
  }
  // Just the first tick changes the interval, from 400 to 20; later ticks leave the running timer
  // alone.
  if (!m_repeating) {
    m_repeating = true;
    a.startTimer = REPEAT_INTERVAL;
  }
  return a;
}

CSpinRepeat::Action CSpinRepeat::Release() {
  Action a;
  if (m_up == SPIN_PRESSED) m_up = SPIN_NORMAL;
  if (m_down == SPIN_PRESSED) m_down = SPIN_NORMAL;
  a.releaseCapture = true;
  a.killTimer = true;
  m_timer = false;
  return a;
}

}  // namespace pm::reportnav::controls
