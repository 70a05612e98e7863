// The procedure host's definition reader: the input is split into a
// parameter list and a body. No crash; an accepted definition has only
// known parameter kinds, and every marker and INTO target of its
// statements names a declared parameter or a built-in value.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "repository/dbaccess/dbclient/procedure_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\x1e');
  std::string params = split == std::string::npos ? input : input.substr(0, split);
  std::string body = split == std::string::npos ? "SELECT 1" : input.substr(split + 1);
  pm::dbclient::HostDefinition def;
  std::string why;
  if (!pm::dbclient::ParseHostDefinition(params, body, &def, &why)) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (def.statements.empty() || def.params.size() > 40) std::abort();
  const int count = static_cast<int>(def.params.size());
  for (const std::string& s : def.statements) {
    pm::dbclient::HostStatement st;
    if (!pm::dbclient::PrepareHostStatement(s, def, &st, &why)) std::abort();
    for (int m : st.markers) {
      if (m >= count || (m < 0 && m != pm::dbclient::kHostLogin && m != pm::dbclient::kHostToken))
        std::abort();
    }
    for (int t : st.into) {
      if (t >= count || (t < 0 && t != pm::dbclient::kHostLogin && t != pm::dbclient::kHostToken))
        std::abort();
    }
    if (st.markers.size() > 40) std::abort();
    // The sweep's FOR and the schema step name declared parameters.
    if (st.sweepForParam >= count || st.schemaParam >= count) std::abort();
    if (st.sweepForParam >= 0 && st.sweepNames.size() != 5) std::abort();
    // A refusal runs its SELECT alone and is never the call's result set.
    if (st.refusal) {
      std::string head = st.sql.substr(0, 6);
      for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (st.plainSelect || !st.into.empty() || head != "select") std::abort();
    }
  }
  return 0;
}
