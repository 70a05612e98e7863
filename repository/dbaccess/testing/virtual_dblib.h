#pragma once
// A virtual DB-Library client registered as "NTWDBLIB.DLL" and
// "LIBSYBDB.DLL": scripted result sets, return statuses, output values,
// server messages and failures; it records the calls it gets.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "repository/dbaccess/dbclient/dblib_module.h"

namespace pm::dbtest {

struct DblibColumn {
  std::string name;
  int type = 47;  // DB-Library column type
};

// A cell holds the value's bytes as the server types it (integers little
// endian, dates in their 4- or 8-byte form); nullopt is a null.
using DblibCell = std::optional<std::string>;

struct DblibResultSet {
  std::vector<DblibColumn> columns;
  std::vector<std::vector<DblibCell>> rows;
};

struct DblibMessage {
  long number = 0;
  int state = 0;
  int severity = 0;
  std::string text;
};

struct VirtualDblib {
  // Entries left out, and entries found only by their ordinal.
  std::set<std::string> missing;
  std::set<std::string> ordinalOnly;
  bool initFails = false;
  bool loginFails = false;
  bool openFails = false;
  int useResult = 1;
  int execResult = 1;
  bool sybaseDateRecords = false;  // dbdatecrack fills the Sybase record
  // The result sets every executed command answers, in order.
  std::vector<DblibResultSet> sets;
  std::optional<long> returnStatus;  // reported by dbhasretstat / dbretstatus
  std::vector<DblibCell> outputs;    // values of dbretdata, from 1
  int batchShortfall = 0;            // bcp_batch answers this many rows fewer than were sent
  int doneShortfall = 0;             // bcp_done likewise
  std::string bcpFails;              // "bcp_init", "bcp_bind" or "bcp_sendrow" answers failure
  std::vector<DblibMessage> messagesOnExec;  // sent to the message handler by dbsqlexec
  bool messagesWithoutProcess = false;       // ... with a null process handle
  // What the module did: one text per call, "name" or "name:arguments".
  std::vector<std::string> calls;
  int locked = 0;  // lock depth; never below 0
  int maxLockDepth = 0;
  dbclient::dblib::MessageHandler messageHandler = nullptr;
  dbclient::dblib::ErrorHandler errorHandler = nullptr;
  // The process handles dbopen answers: distinct, all with the same low
  // 16 bits.
  std::vector<void*> processes;

  int Count(const std::string& call) const;
  // Calls whose text starts with the prefix.
  std::vector<std::string> Starting(const std::string& prefix) const;
};

// Registers the double under both library names (replacing any earlier
// one); the state must outlive its use.
void InstallVirtualDblib(VirtualDblib* state);
void RemoveVirtualDblib();

// Cell bytes.
std::string DblibInt(std::int32_t value, int size);
// A 4-byte date-time: days since 1 January 1900 and minutes after midnight.
std::string DblibShortDate(unsigned days, unsigned minutes);
// An 8-byte date-time: days since 1 January 1900 and 1/300 seconds.
std::string DblibLongDate(std::int32_t days, std::uint32_t ticks);

// The civil date of a day count from 1 January 1900: month 1-12, day of
// year from 0, weekday Sunday = 0.
void CivilDate(long days1900, int* year, int* month, int* day, int* yday, int* wday);

}  // namespace pm::dbtest
