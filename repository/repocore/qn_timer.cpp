/*
 * Measures wall-clock time in two ways and forwards debug-dump calls to a replaceable host.
 * CQNTimer keeps numbered laps in a table sized at construction: Start clears the state and opens
 * lap 1, Lap and Pause bank the running lap into a total, and Stop can show the result in a
 * message box. QNOStackTimer times its own scope, reading the clock in the constructor and sending
 * the difference to the current dump host in the destructor. That host is a shared pointer which
 * starts at a built-in object wrapping DebugDumpController().
 */
#include "repository/repocore/qn_timer.h"

#include <cstring>
#include <string>

#include "platform/core/services.h"
#include "platform/core/wsprintf.h"
#include "repository/repocore/debug_dump.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"

namespace pm::repocore {
namespace {

BuiltDebugDump g_builtDump;
DebugDumpHost* g_dump = &g_builtDump;

}  // namespace

bool BuiltDebugDump::isChannelOpen(const CString& key) {
  return DebugDumpController()->HasChannel(key);
}
bool BuiltDebugDump::isItemEnabled(const CString& key, const CString& item) {
  return DebugDumpController()->HasAccumulator(key, item);
}
void BuiltDebugDump::enableItem(const CString& key, const CString& item, bool enable) {
  DebugDumpController()->SetAccumulator(key, item, enable);
}
short BuiltDebugDump::indentation(const CString& key) {
  return DebugDumpController()->GetChannelIndent(key);
}
void BuiltDebugDump::setIndentation(const CString& key, short level) {
  DebugDumpController()->SetChannelIndent(key, level);
}
void BuiltDebugDump::writeText(const CString& key, const CString& text, short indentation) {
  DebugDumpController()->WriteText(key, text, indentation);
}
void BuiltDebugDump::addElapsed(const CString& key, const CString& item, long seconds,
                                long millis) {
  DebugDumpController()->AddToAccumulator(key, item, seconds, millis);
}
void BuiltDebugDump::resetClock(const CString& key, bool writeLine) {
  DebugDumpController()->ResetChannelTimer(key, writeLine);
}
void BuiltDebugDump::writeElapsed(const CString& key, const CString& text, long seconds,
                                  long millis, short indentation) {
  DebugDumpController()->WriteElapsed(key, text, seconds, millis, indentation);
}

// Null puts the built-in host back, so the pointer is never null. Only the address is kept, so a
// custom host must outlive its use here.
void SetDebugDumpHost(DebugDumpHost* host) { g_dump = host ? host : &g_builtDump; }
DebugDumpHost& CurrentDebugDumpHost() { return *g_dump; }

}  // namespace pm::repocore

// --- CQNTimer ---

DWORD CQNTimer::Now() {
  // The product wraps at 32 bits, so a single value means little, but unsigned subtraction of two
  // readings stays right across one wrap.
  pm::platform::TimeB now;
  pm::platform::FTime(&now);
  return static_cast<DWORD>(static_cast<DWORD>(now.time) * 1000u + now.millitm);
}

// Show is 0 here, so Stop returns the total without a message box; the named form below passes 1.
CQNTimer::CQNTimer(int startNow, int lapCapacity)
    : CQNTimer("interval", startNow, 0, lapCapacity) {}

CQNTimer::CQNTimer(const char* name, int startNow, int lapCapacity)
    : CQNTimer(name, startNow, 1, lapCapacity) {}

CQNTimer::CQNTimer(const char* name, int startNow, int show, int lapCapacity)
    : m_bShow(show),
      m_strName(name != nullptr ? name : ""),
      m_nLapCapacity(lapCapacity > 0 ? lapCapacity : 0) {
  // The table must be sized before Start, because Lap writes into it by index.
  if (m_nLapCapacity > 0) m_Laps.resize(static_cast<std::size_t>(m_nLapCapacity));
  if (startNow) Start(nullptr);
}

CQNTimer::~CQNTimer() {
  if (!m_bStopped) Stop();
}

DWORD CQNTimer::Start(const char* lapName) {
  m_dwTotal = 0;
  m_nLapCount = 0;
  m_dwLapStart = 0;
  m_bLapRunning = false;
  // Must be cleared before Lap is called, since Lap calls Start on a stopped timer and the two
  // would recurse without end.
  m_bStopped = 0;
  Lap(lapName);
  // When the lap was refused, for example with capacity 0, there is no lap start to reuse, so the
  // clock is read instead.
  m_dwStart = m_bLapRunning ? m_dwLapStart : Now();
  m_dwInterval = m_dwStart;
  return m_dwStart;
}

int CQNTimer::Lap(const char* lapName) {
  if (m_bStopped) {
    Start(lapName);
    return m_nLapCount;
  }
  // Checked before Pause, so a refused lap leaves the current one running. The 0 returned cannot
  // be mistaken for a lap number, as those begin at 1.
  if (m_nLapCount >= m_nLapCapacity) {
    std::string text;
    if (!pm::repocore::LoadLayerString(kIdsTooManyTimerLaps, text)) text = "Too many timer laps";
    MessageBox(CQNObject::m_hWndClient, text.c_str(), CMessage::m_pMessageCaption,
               MB_OK | MB_ICONWARNING);
    return 0;
  }
  Pause();
  ++m_nLapCount;
  LapRecord& lap = m_Laps[static_cast<std::size_t>(m_nLapCount - 1)];
  lap.duration = 0;
  if (lapName != nullptr) {
    // Longer names are cut at kLapNameLength characters, and the terminator goes right after them.
    std::size_t n = strnlen(lapName, kLapNameLength);
    std::memcpy(lap.name, lapName, n);
    lap.name[n] = '\0';
  } else {
    wsprintfA(lap.name, "Lap %d", m_nLapCount);
  }
  // Read last, so that closing the previous lap and naming this one are not charged to the new
  // lap.
  m_dwLapStart = Now();
  m_bLapRunning = true;
  return m_nLapCount;
}

// Banks the running lap; a second call in a row changes nothing. Time until the next Lap is left
// out of the total.
int CQNTimer::Pause() {
  if (m_bLapRunning) {
    DWORD duration = Now() - m_dwLapStart;
    m_Laps[static_cast<std::size_t>(m_nLapCount - 1)].duration = duration;
    m_dwTotal += duration;
    m_dwLapStart = 0;
    m_bLapRunning = false;
  }
  return m_nLapCount;
}

// Returns the milliseconds since the previous call, or since Start for the first one. Laps and
// pauses do not affect it.
DWORD CQNTimer::GetInterval() {
  DWORD now = Now();
  DWORD interval = now - m_dwInterval;
  m_dwInterval = now;
  return interval;
}

DWORD CQNTimer::Stop() {
  m_dwStop = Now();
  // Banks the last lap first, so the report and the returned total include it.
  Pause();
  if (m_bShow) {
    char line[WSPRINTF_LIMIT];
    std::string report;
    wsprintfA(line, "Timer status: %s\n\n", m_strName.c_str());
    report += line;
    // With a single lap the list would only repeat the total, so it is left out.
    if (m_nLapCount > 1) {
      for (int i = 0; i < m_nLapCount; ++i) {
        const LapRecord& lap = m_Laps[static_cast<std::size_t>(i)];
        // Milliseconds are split into seconds and a zero-padded remainder: 2045 prints as 2.045.
        wsprintfA(line, "%d - %s\n    %0lu.%03lu seconds", i + 1, lap.name, lap.duration / 1000,
                  lap.duration % 1000);
        report += line;
        report += '\n';
      }
      report += '\n';
    }
    wsprintfA(line, "Elapsed time = %0lu.%03lu seconds", m_dwTotal / 1000, m_dwTotal % 1000);
    report += line;
    MessageBox(CQNObject::m_hWndClient, report.c_str(), CMessage::m_pMessageCaption,
               MB_OK | MB_ICONINFORMATION);
  }
  m_bStopped = 1;
  return m_dwTotal;
}

// --- QNOStackTimer ---

QNOStackTimer::QNOStackTimer(int mode, const CString& key, const char* name, bool resetClock,
                             bool enableWhenMissing)
    : m_nMode(mode), m_Key(key) {
  pm::repocore::DebugDumpHost& dump = pm::repocore::CurrentDebugDumpHost();
  CString item = name != nullptr ? name : "";
  m_bActive = dump.isChannelOpen(m_Key);
  // A missing accumulator item may be enabled here, but this instance still stays inactive; only
  // later timers for the item record time.
  if (m_bActive && m_nMode == kAccumulating && !dump.isItemEnabled(m_Key, item)) {
    if (enableWhenMissing) dump.enableItem(m_Key, item, true);
    m_bActive = false;
  }
  if (!m_bActive) return;
  if (m_nMode == kStandalone) {
    dump.writeText(m_Key, "Starting standalone timer for " + item + " (internal timer reset)", -1);
    // The destructor takes this level off again, on whichever host is current then, so the host
    // should not change while a timer is alive.
    dump.setIndentation(m_Key, static_cast<short>(dump.indentation(m_Key) + 1));
    if (resetClock) dump.resetClock(m_Key, false);
    m_strStop = "Stopping standalone timer for " + item;
  } else {
    m_strStart = item;
  }
  pm::platform::FTime(&m_Start);
}

QNOStackTimer::~QNOStackTimer() {
  if (!m_bActive) return;
  pm::platform::TimeB now;
  pm::platform::FTime(&now);
  long seconds = static_cast<long>(now.time - m_Start.time);
  long millis = static_cast<long>(now.millitm) - static_cast<long>(m_Start.millitm);
  // Borrows a second when the millisecond part went backwards: from 10.900 to 12.100 gives 2 s and
  // -800 ms, which becomes 1 s and 200 ms.
  if (now.millitm < m_Start.millitm) {
    seconds -= 1;
    millis += 1000;
  }
  pm::repocore::DebugDumpHost& dump = pm::repocore::CurrentDebugDumpHost();
  if (m_nMode == kAccumulating) {
    dump.addElapsed(m_Key, m_strStart, seconds, millis);
  } else {
    // The indent is restored before writing, so the stop line is issued at the same level as the
    // start line.
    dump.setIndentation(m_Key, static_cast<short>(dump.indentation(m_Key) - 1));
    dump.writeElapsed(m_Key, m_strStop, seconds, millis, -1);
  }
}
