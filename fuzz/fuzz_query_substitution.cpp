// Query texts with parameter keywords, each answered with a value from the
// input: the statement never gains text outside its quoted literals beyond
// what the query text had there, plus lists of numbers; a stored
// placement text of any bytes reads as a valid rectangle.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "reports/reportnav/frame/queryframe/core/frame_rules.h"
#include "reports/reportnav/host/host_repository.h"

namespace {

std::vector<std::string> g_values;
size_t g_next = 0;

int Answer(void*, const char* name, void* buffer, int size) {
  if (name == nullptr) return 1;
  if (g_next >= g_values.size()) return 0;
  const std::string& v = g_values[g_next++];
  if (v.size() >= static_cast<size_t>(size)) return 0;
  std::memcpy(buffer, v.c_str(), v.size() + 1);
  return 1;
}

// The text outside quoted literals.
std::string Outside(const std::string& sql) {
  std::string out;
  bool in = false;
  for (char c : sql) {
    if (c == '\'') {
      in = !in;
      continue;
    }
    if (!in) out += c;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // The text, then values separated by NUL bytes.
  const size_t cut = input.find('\0');
  const std::string text = input.substr(0, cut);
  g_values.clear();
  g_next = 0;
  for (size_t at = cut; at != std::string::npos && at < input.size();) {
    const size_t end = input.find('\0', at + 1);
    g_values.push_back(
        input.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
    at = end;
  }
  std::string sql, why;
  if (pm::reportnav::host::SubstituteParameters(text, 1, &Answer, sql, &why)) {
    // Outside the literals only the query's own characters and digits,
    // commas, blanks and minus signs of number lists appear.
    const std::string before = Outside(text);
    for (char c : Outside(sql)) {
      if (before.find(c) == std::string::npos && !(c >= '0' && c <= '9') && c != ',' && c != ' ' &&
          c != '-')
        __builtin_trap();
    }
    // Literals stay balanced as the query had them.
    size_t quotesText = 0, quotesSql = 0;
    for (char c : text) quotesText += c == '\'';
    for (char c : sql) quotesSql += c == '\'';
    if ((quotesText % 2) != (quotesSql % 2)) __builtin_trap();
  }
  const pm::reportnav::queryframe::Placement p =
      pm::reportnav::queryframe::ReadPlacement(text, true, SIZE{1600, 1000}, 32);
  if (!pm::reportnav::queryframe::IsValidPlacementRect(p.rect, SIZE{1600, 1000})) __builtin_trap();
  (void)pm::reportnav::queryframe::FormatHistoryEntry(text);
  return 0;
}
