// Delimited-text files come from other programs: arbitrary bytes are read
// through the driver's import calls, loaded by name as the DBMS client
// loads it. Every field delivered is a zero-terminated text inside the
// field buffer; the sanitizers catch any read or write outside it.
//
// Input: byte 0 is the number of columns the table is expected to have;
// the rest is the file.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "repository/drivers/testing/ascii_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pm::fuzz::InstallSilentMessageBox();
  static pm::ascii::testing::Api api{};
  static HMODULE module = nullptr;
  static const bool loaded = api.Load(module);
  if (!loaded) std::abort();
  if (size < 1) return 0;
  const auto path = pm::fuzz::InputFile("import.txt", data + 1, size - 1);
  pm::ascii::testing::Reader reader(api);
  const auto result = reader.Read(path.string(), data[0]);
  if (!result.problems.empty()) std::abort();
  // The file has at least as many bytes as the fields delivered hold.
  std::size_t bytes = 0;
  for (const auto& table : result.tables)
    for (const auto& row : table)
      for (const auto& field : row) bytes += field.size();
  if (bytes > 2 * size) std::abort();
  return 0;
}
