#pragma once
// Virtual Oracle clients of our own for the tests: an OCI 8 call set and
// an OCI 7 call set, each registered as a library under a name the module
// loads ("oci.dll", "ociw32.dll", "ora7nt.dll"). They describe scripted
// columns, hand out scripted rows (a cell text, raw bytes for dates and
// binary columns, nullopt for null), long columns in pieces, scripted
// return codes and failures, and record the calls they get.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pm::dbtest {

using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

struct OracleColumn {
  int serverType = 1;  // 1 varchar2, 2 number, 8 long, 12 date, 23 raw
  int size = 30;
  std::string name;
};

// One execution as the client saw it: the statement, the iterations and
// the values bound per placeholder (one per iteration; "NULL" for null).
struct OracleExecution {
  std::string statement;
  unsigned iterations = 0;
  std::map<std::string, std::vector<std::string>> values;
};

struct VirtualOci8 {
  std::set<std::string> missing;
  int envCreateResult = 0;
  int attachResult = 0;  // non-zero: the version call after it fails
  int sessionResult = 0;
  // The execute answers this (0, 1 with executeCode, -1 with errorCode).
  int executeResult = 0;
  int executeCode = 0;
  int errorCode = 942;
  std::string errorText = "ORA-00942: table or view does not exist\n";
  int breakResult = 0;
  int commitResult = 0;
  std::vector<OracleColumn> columns;  // described for a select
  std::vector<Row> rows;
  // Values an execute writes into the buffer bound at a placeholder.
  std::map<std::string, std::int32_t> outputs;
  // What the module did.
  std::vector<std::string> calls;
  std::vector<std::string> prepared;
  std::vector<OracleExecution> executions;
  std::string database, user, password;
  unsigned credentials = 0;
  int envCreates = 0;
};

struct VirtualOci7 {
  std::set<std::string> missing;
  int logonResult = 0;  // non-zero: the logon fails with this code
  int breakResult = 0;
  // Per array fetch (oexfet, ofen, ofetch) in order: at most this many
  // rows (0: as asked), and the return code it answers (0: its own).
  std::vector<std::pair<unsigned, int>> fetchScript;
  std::vector<OracleColumn> columns;
  std::vector<Row> rows;
  // What the module did: every call by name, the fetch calls with their
  // row counts ("oexfet 16383", "ofen 16383", "ofetch").
  std::vector<std::string> calls;
  std::vector<std::string> fetches;
  std::vector<std::string> parsed;
  std::vector<OracleExecution> executions;
  std::string logonText;
};

// Registers the double under the name (replacing any earlier one); the
// state must outlive its use.
void InstallVirtualOci8(VirtualOci8* state, const char* name = "oci.dll");
void InstallVirtualOci7(VirtualOci7* state, const char* name = "oci.dll");
void RemoveVirtualOracle(const char* name = "oci.dll");

}  // namespace pm::dbtest
