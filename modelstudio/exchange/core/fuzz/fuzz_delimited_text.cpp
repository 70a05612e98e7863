// Cuts outside bytes into records and fields under every field delimiter,
// text qualifier and sub-field delimiter setting, and checks that no field
// grows beyond the text it was cut from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "modelstudio/exchange/core/delimited_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const char* field : {",", "\t", ";", "\""})
    for (char qualifier : {'"', '\'', '\0', ','})
      for (const char* sub : {"\n", ",", ";"}) {
        pm::exchange::DelimitedFormat format;
        format.fieldDelimiter = field;
        format.SetTextQualifier(qualifier);
        format.subFieldDelimiter = sub;
        for (const std::string& record : pm::exchange::CutRecords(text, format)) {
          if (record.size() > size) std::abort();
          std::size_t total = 0;
          for (const std::string& f : pm::exchange::CutFields(record, format)) total += f.size();
          if (total > record.size()) std::abort();
        }
      }
  return 0;
}
