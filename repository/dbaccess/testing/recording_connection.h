#pragma once
// A recording connection: the steps of a server-procedure object answered
// from a script and recorded, for the servers the tests cannot run (Oracle,
// Informix, SQL Server, Sybase). The object keeps its real server type, so
// everything that depends on the kind of server behaves as it would.
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "repository/dbaccess/serverprocs/serverprocs.h"

namespace pm::dbtest {

// A server message the script raises at a step, through the handler the
// connection was initialised with (message handler unless `toErrorHandler`).
struct RecordedMessage {
  RecordedMessage() = default;
  RecordedMessage(std::string t, LONG n, LONG s, std::string st = std::string())
      : text(std::move(t)), number(n), severity(s), state(std::move(st)) {}
  std::string text;
  LONG number = 0;
  LONG severity = 0;
  std::string state;  // the detail of the ODBC-based client (empty: severity as text)
  bool toErrorHandler = false;
};

// A cell of the result table the script hands out: its column type and
// text (numbers written in decimal); nullopt is a null.
struct RecordedCell {
  int type = RTM_COL_STRING;
  std::optional<std::string> value;
};

struct RecordingConnection : ServerProcRecorder {
  // Answers per step name, used in order; a step without one answers 0,
  // except FetchRow (71) and GetResults, which finds one result set after
  // each execution and then none (71).
  std::map<std::string, std::deque<TVRRC>> answers;
  // Messages raised when a step of that name runs (each once).
  std::map<std::string, std::vector<RecordedMessage>> messages;
  // Values a RetrieveValue hands out by position: raw bytes, copied up to
  // the caller's size (a text gets its terminator).
  std::map<int, std::string> outputs;
  // The one row of the result table that RetrieveTable hands out (none
  // when empty).
  std::vector<RecordedCell> tableRow;
  std::vector<std::string> tableColumns;
  std::string defaultDatabase;
  bool connected = true;
  // What was done: "Step:argument", "SetParam:index,flags,length,value"
  // (value as text: a number in decimal, a text, "NULL"; else "?").
  std::vector<std::string> calls;
  int pendingResults = 0;
  SqlErrorProc messageProc = nullptr;
  SqlErrorProc errorProc = nullptr;

  TVRRC Step(CQNServerProc* proc, const char* name, const std::string& argument) override;
  TVRRC Init(CQNServerProc* proc, SqlErrorProc message, SqlErrorProc error) override;
  TVRRC SetParam(CQNServerProc* proc, int index, DWORD flags, void* value, LONG length) override;
  TVRRC RetrieveValue(CQNServerProc* proc, int index, DWORD flags, void* buffer,
                      LONG length) override;
  TVRRC RetrieveTable(CQNServerProc* proc, HRTM* table, const char* name) override;
  const char* DefaultDatabase(CQNServerProc*) override { return defaultDatabase.c_str(); }
  int IsConnected(CQNServerProc*) override { return connected ? 1 : 0; }

  // The recorded calls that start with the prefix.
  std::vector<std::string> Starting(const std::string& prefix) const;
  int Count(const std::string& call) const;
  // Raw bytes of a little-endian number of the size.
  static std::string Number(long value, int size);
};

}  // namespace pm::dbtest
