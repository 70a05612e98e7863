#pragma once
// CQNTimer measures a named interval in laps and, when it shows, reports
// the lap times in a message box at Stop. QNOStackTimer times a scope on a
// channel of the layer's debug-dump controller. Times come from the wall
// clock (pm::platform::FTime) as milliseconds in 32 bits; they wrap, and
// every difference is taken in unsigned 32-bit arithmetic so that an
// interval across the wrap is still right.
#include <vector>

#include "platform/core/collections.h"
#include "platform/core/wallclock.h"
#include "platform/core/wintypes.h"
#include "repoobjects_export.h"

inline constexpr UINT kIdsTooManyTimerLaps = 21495;

class REPOOBJECTS_API CQNTimer {
 public:
  static constexpr int kLapNameLength = 50;

  // Named "interval", silent.
  CQNTimer(int startNow, int lapCapacity);
  // Shows the lap times at Stop.
  CQNTimer(const char* name, int startNow, int lapCapacity);
  CQNTimer(const CQNTimer&) = delete;
  CQNTimer& operator=(const CQNTimer&) = delete;
  // Stops a running timer (showing it when it shows).
  virtual ~CQNTimer();

  // Starts afresh with a first lap; answers the start time.
  DWORD Start(const char* lapName = nullptr);
  // Closes the running lap and opens the next; answers the lap count, or 0
  // (after a warning box) when the timer holds no more laps.
  int Lap(const char* lapName = nullptr);
  // Closes the running lap; answers the lap count.
  int Pause();
  // Milliseconds since the previous call, or since Start.
  DWORD GetInterval();
  // Closes the running lap, reports when showing; answers the total.
  DWORD Stop();

  // The milliseconds of the wall clock, kept in 32 bits.
  static DWORD Now();

 protected:
  CQNTimer(const char* name, int startNow, int show, int lapCapacity);

 private:
  struct LapRecord {
    DWORD duration = 0;
    char name[kLapNameLength + 1] = {};
  };

  int m_bShow = 0;
  DWORD m_dwStart = 0;
  DWORD m_dwInterval = 0;
  DWORD m_dwStop = 0;
  DWORD m_dwTotal = 0;
  DWORD m_dwLapStart = 0;
  CString m_strName;
  int m_bStopped = 1;
  int m_nLapCapacity = 0;
  int m_nLapCount = 0;
  std::vector<LapRecord> m_Laps;
  // Whether a lap is open: a lap may start at millisecond 0 of the wrapped
  // count, so the lap start alone cannot tell.
  bool m_bLapRunning = false;
};

class REPOOBJECTS_API QNOStackTimer {
 public:
  enum Mode { kStandalone = 0, kAccumulating = 1 };

  // The key must outlive the timer. A standalone timer writes start and
  // stop lines into the channel; an accumulating one adds its time to the
  // item of its name (enabling the item when missing and asked to, to be
  // timed from the next scope on).
  QNOStackTimer(int mode, const CString& key, const char* name, bool resetClock,
                bool enableWhenMissing);
  QNOStackTimer(const QNOStackTimer&) = delete;
  QNOStackTimer& operator=(const QNOStackTimer&) = delete;
  virtual ~QNOStackTimer();

  bool IsActive() const { return m_bActive; }

 private:
  int m_nMode = kStandalone;
  bool m_bActive = false;
  const CString& m_Key;
  CString m_strStart;
  CString m_strStop;
  pm::platform::TimeB m_Start;
};

namespace pm::repocore {

// What the stack timers ask of the debug-dump controller.
class REPOOBJECTS_API DebugDumpHost {
 public:
  virtual ~DebugDumpHost() = default;
  virtual bool isChannelOpen(const CString& key) = 0;
  virtual bool isItemEnabled(const CString& key, const CString& item) = 0;
  virtual void enableItem(const CString& key, const CString& item, bool enable) = 0;
  // The channel's indentation level, -1 when it is not open.
  virtual short indentation(const CString& key) = 0;
  virtual void setIndentation(const CString& key, short level) = 0;
  // A line at the given indentation (-1: the channel's current one).
  virtual void writeText(const CString& key, const CString& text, short indentation) = 0;
  // Adds to the item's total; milliseconds above 999 carry into seconds.
  virtual void addElapsed(const CString& key, const CString& item, long seconds, long millis) = 0;
  virtual void resetClock(const CString& key, bool writeLine) = 0;
  // A line with "Elapsed time: %d seconds %d milliseconds" after it.
  virtual void writeElapsed(const CString& key, const CString& text, long seconds, long millis,
                            short indentation) = 0;
};
// The process's debug-dump controller (DebugDumpController): a stack timer
// is active while its channel is open. Tests derive their answers from it.
class REPOOBJECTS_API BuiltDebugDump : public DebugDumpHost {
 public:
  bool isChannelOpen(const CString& key) override;
  bool isItemEnabled(const CString& key, const CString& item) override;
  void enableItem(const CString& key, const CString& item, bool enable) override;
  short indentation(const CString& key) override;
  void setIndentation(const CString& key, short level) override;
  void writeText(const CString& key, const CString& text, short indentation) override;
  void addElapsed(const CString& key, const CString& item, long seconds, long millis) override;
  void resetClock(const CString& key, bool writeLine) override;
  void writeElapsed(const CString& key, const CString& text, long seconds, long millis,
                    short indentation) override;
};
// The host is not owned; null puts BuiltDebugDump back.
REPOOBJECTS_API void SetDebugDumpHost(DebugDumpHost* host);
REPOOBJECTS_API DebugDumpHost& CurrentDebugDumpHost();

}  // namespace pm::repocore
