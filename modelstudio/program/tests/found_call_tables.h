#pragma once
// The call tables and hosts of the libraries the program links, as the
// build finds them in the headers (scan_call_tables.sh writes the list):
// the start-up test reads each after the program has started.
#include <string>
#include <type_traits>
#include <vector>

#include "modelstudio/program/tests/table_members.h"

namespace pm::test {

// A table as read: the calls the member walk counts (-1 where the table is
// no aggregate it can walk) and the names of the calls that are not set.
struct CallTableState {
  int calls = -1;
  std::vector<std::string> unset;
};

struct CallTableEntry {
  const char* type;    // qualified name of the table's struct
  const char* header;  // where it is declared
  int members;         // the call members the scan names
  // Reads the current table; null where nothing declared reads it.
  CallTableState (*read)();
};

struct HostEntry {
  const char* type;
  const char* header;
  // Whether the getter answers an installed host: not null, not the
  // default the host's header declares.
  bool (*installed)();
};

const std::vector<CallTableEntry>& FoundCallTables();
const std::vector<HostEntry>& FoundHosts();

// The call members of a table by the member walk, a count independent of
// the scan's reading of the header.
template <class T>
int CountCalls(const T& table) {
  if constexpr (std::is_aggregate_v<T>) {
    if constexpr (detail::CountMembers<T>() <= kMaxWalkedMembers) {
      int calls = 0;
      ForEachMember(table, [&](const auto& member) {
        if constexpr (kIsCall<std::remove_cvref_t<decltype(member)>>) ++calls;
      });
      return calls;
    }
  }
  return -1;
}

}  // namespace pm::test
