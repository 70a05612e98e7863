#pragma once
// A virtual SQLBase client registered as "sqlwntm.dll": scripted rows,
// fetch answers and item statuses, long values, error texts and failing
// entries; it records the calls it gets.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "repository/dbaccess/dbclient/sqlbase_module.h"

namespace pm::dbtest {

struct VirtualSqlbase {
  std::set<std::string> missing;  // entries left out
  std::set<std::string> failing;  // entries that answer errorCode
  SHORT errorCode = 401;
  std::map<SHORT, std::string> errorTexts;  // sqlerr; others "error <code>"
  SHORT selectItems = 1;                    // what sqlnsi answers
  std::vector<std::vector<std::optional<std::string>>> rows;
  std::deque<SHORT> fetchAnswers;   // answered by sqlfet before the rows
  std::vector<SHORT> itemStatuses;  // sqlgfi, from item 1
  std::string longValue;            // what sqlrlo reads
  std::vector<std::string> calls;   // "name" or "name:arguments"

  int Count(const std::string& call) const;
  std::vector<std::string> Starting(const std::string& prefix) const;
};

void InstallVirtualSqlbase(VirtualSqlbase* state);
void RemoveVirtualSqlbase();

}  // namespace pm::dbtest
