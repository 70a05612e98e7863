#pragma once
// A virtual driver manager registered as "ODBC32.DLL": a scripted result
// set and scripted answers, for the faults a real driver will not show
// (missing entries, failing allocations, odd lengths, pieces and texts).
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace pm::dbtest {

struct VirtualOdbc {
  // Entries left out of the library.
  std::set<std::string> missing;
  short allocEnvResult = 0;
  short allocConnectResult = 0;
  short connectResult = 0;
  short executeResult = 0;
  short fetchErrorAtRow = -1;  // SQLFetch fails (-1) at this row
  // The result set: one ODBC type per column, rows of cell texts (nullopt
  // is a null). Numbers and time stamps are parsed from the text.
  std::vector<short> columnTypes;
  std::vector<std::string> columnNames;  // answered for field 1 when given
  std::vector<std::vector<std::optional<std::string>>> rows;
  // SQLGetData hands out at most this many bytes of character data per
  // call (0: the buffer).
  std::size_t pieceSize = 0;
  bool noTotal = false;  // lengths answered as "no total"
  // The diagnostic SQLError answers once after a failure.
  std::string errorText = "virtual driver error";
  std::string errorState = "HY000";
  int errorNative = 7;
  // Text answers of SQLGetInfo by info type (others answer zeros).
  std::map<int, std::string> infoTexts;
  // What the module sent.
  std::string lastConnectString;
  std::vector<std::string> prepared;
  // Each parameter bind as "position=value" (text, or the number of an
  // integer buffer), in the order of the binds.
  std::vector<std::string> binds;
};

// Registers the double (replacing any earlier one); the state must outlive
// its use. RemoveVirtualOdbc takes it away again.
void InstallVirtualOdbc(VirtualOdbc* state);
void RemoveVirtualOdbc();

}  // namespace pm::dbtest
