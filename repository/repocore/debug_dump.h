#pragma once
// The layer's debug-dump controller: numbered on/off switches, named dump
// channels (text files with a stopwatch and named time accumulators) and the
// API-transit dump that records each call crossing the client interface.
// One controller serves the process (DebugDumpController). Every file goes
// into the private diagnostics folder (owner-only), never a shared place:
// dumps name what a program stores and sends to its server.
#include <cstdio>
#include <map>
#include <memory>

#include "platform/core/collections.h"
#include "platform/core/wallclock.h"
#include "platform/core/wintypes.h"
#include "repoobjects_export.h"

class CQNUpdate;
class QNOLongId;

class REPOOBJECTS_API QNODebugDumpControllerI {
 public:
  // Reads QN_SAVE_TIMING, QN_DEBUG_API_ON_WRITE and QN_API_TRANSIT.
  virtual void ReadEnvironmentSwitches() = 0;
  // Empties the channel's file and writes it afresh.
  virtual bool RestartChannel(const CString& key) = 0;
  virtual bool HasAccumulator(const CString& key, const CString& name) = 0;
  // Switches 1 to 7; 0 for any other number.
  virtual BYTE GetSwitch(int number) = 0;
  virtual bool HasChannel(const CString& key) = 0;
  // On: makes the accumulator (at 0) when missing; off: removes it.
  virtual bool SetAccumulator(const CString& key, const CString& name, bool on) = 0;
  virtual void SetSwitch(int number, BYTE value) = 0;
  // Opens (emptied with overwrite, else appended) or closes a channel.
  virtual void SetChannel(const CString& key, bool open, bool overwrite) = 0;
  // The channel's level, -1 for no such channel.
  virtual short GetChannelIndent(const CString& key) = 0;
  virtual void FormatLongId(CString& out, const QNOLongId& id) = 0;
  virtual bool SetChannelIndent(const CString& key, short level) = 0;
  // An indent of -1 is the channel's own level.
  virtual bool WriteText(const CString& key, const CString& text, short indent) = 0;
  // Adds, then carries every full 1000 milliseconds into the seconds.
  virtual bool AddToAccumulator(const CString& key, const CString& name, long seconds,
                                long millis) = 0;
  virtual void ClearAccumulators(const CString& key) = 0;
  virtual bool ClearAccumulator(const CString& key, const CString& name) = 0;
  virtual bool ResetChannelTimer(const CString& key, bool note) = 0;
  virtual bool WriteAccumulator(const CString& key, const CString& name, const CString& text,
                                bool drop, short indent) = 0;
  virtual bool WriteAccumulators(const CString& key, const CString& text, short indent) = 0;
  virtual bool WriteElapsed(const CString& key, const CString& text, long seconds, long millis,
                            short indent) = 0;
  virtual bool WriteTimes(const CString& key, const CString& text, short indent) = 0;
  // With the transit switch on: "LOAD-" or "SAVE-" and the name with the
  // characters a file name cannot hold replaced.
  virtual void SetDumpName(const char* name, bool load) = 0;
  virtual CString GetDumpIndent() = 0;
  virtual void IndentDump() = 0;
  // With the transit switch on: appends the formatted text to the dump file.
  virtual void DumpPrintf(const char* format, ...) = 0;
  // With the transit switch on: "<text> " cut to 50 characters, or "null ".
  virtual void DumpValue(const char* text) = 0;
  // With the transit switch on: names the dump and starts its file empty.
  virtual void StartDump(const char* name, bool load) = 0;
  virtual void OutdentDump() = 0;
  virtual bool DumpUpdateRecords(const CString& key, CQNUpdate* update) = 0;
  // Closes every channel file.
  virtual ~QNODebugDumpControllerI();
};

class REPOOBJECTS_API QNODebugDumpController : public QNODebugDumpControllerI {
 public:
  QNODebugDumpController();
  QNODebugDumpController(const QNODebugDumpController&) = delete;
  QNODebugDumpController& operator=(const QNODebugDumpController&) = delete;
  ~QNODebugDumpController() override;

  void ReadEnvironmentSwitches() override;
  bool RestartChannel(const CString& key) override;
  bool HasAccumulator(const CString& key, const CString& name) override;
  BYTE GetSwitch(int number) override;
  bool HasChannel(const CString& key) override;
  bool SetAccumulator(const CString& key, const CString& name, bool on) override;
  void SetSwitch(int number, BYTE value) override;
  void SetChannel(const CString& key, bool open, bool overwrite) override;
  short GetChannelIndent(const CString& key) override;
  void FormatLongId(CString& out, const QNOLongId& id) override;
  bool SetChannelIndent(const CString& key, short level) override;
  bool WriteText(const CString& key, const CString& text, short indent) override;
  bool AddToAccumulator(const CString& key, const CString& name, long seconds,
                        long millis) override;
  void ClearAccumulators(const CString& key) override;
  bool ClearAccumulator(const CString& key, const CString& name) override;
  bool ResetChannelTimer(const CString& key, bool note) override;
  bool WriteAccumulator(const CString& key, const CString& name, const CString& text, bool drop,
                        short indent) override;
  bool WriteAccumulators(const CString& key, const CString& text, short indent) override;
  bool WriteElapsed(const CString& key, const CString& text, long seconds, long millis,
                    short indent) override;
  bool WriteTimes(const CString& key, const CString& text, short indent) override;
  void SetDumpName(const char* name, bool load) override;
  CString GetDumpIndent() override;
  void IndentDump() override;
  void DumpPrintf(const char* format, ...) override;
  void DumpValue(const char* text) override;
  void StartDump(const char* name, bool load) override;
  void OutdentDump() override;
  bool DumpUpdateRecords(const CString& key, CQNUpdate* update) override;

  // Writes one record and its children (two tabs of indent per level).
  void DumpUpdateRecord(FILE* file, CQNUpdate* update, short level);

  // The dump file's name in the diagnostics folder ("QNDbg<name>.txt").
  CString DumpFileName() const;
  // Closes every channel (the process-wide controller between tests).
  void CloseAllChannels();

 private:
  struct Accumulator {
    long seconds = 0;
    long millis = 0;
  };
  struct Channel {
    FILE* file = nullptr;
    pm::platform::TimeB mark;
    short level = 0;
    std::map<CString, Accumulator> accumulators;
  };

  Channel* Find(const CString& key);
  // The indent text of a line: -1 takes the channel's own level.
  static CString IndentText(const Channel& channel, short indent);
  static bool Write(Channel& channel, const CString& text);
  void AppendDump(const CString& text);

  std::map<CString, std::unique_ptr<Channel>> m_Channels;
};

// The process's controller (made on first use).
REPOOBJECTS_API QNODebugDumpControllerI* DebugDumpController();
// Switch 3: the API-transit dump.
REPOOBJECTS_API bool ATActivated();
REPOOBJECTS_API const CString& DDCAPITransitKey();
REPOOBJECTS_API const CString& DDCSaveTimingKey();
REPOOBJECTS_API const CString& DDCUpdateRecordKey();

namespace pm::repocore {
// The switches, the dump name and indent at their start values, and every
// channel of the process's controller closed.
REPOOBJECTS_API void ResetDebugDump();
}  // namespace pm::repocore

// A count that starts at 0 or one above another counter, and is counted down
// while above 0.
class REPOOBJECTS_API QNOCounter {
 public:
  QNOCounter() = default;
  explicit QNOCounter(const QNOCounter& other, int) : m_nCount(other.m_nCount + 1) {}
  void Decrement() {
    if (m_nCount > 0) --m_nCount;
  }
  long Value() const { return m_nCount; }

 private:
  long m_nCount = 0;
};
