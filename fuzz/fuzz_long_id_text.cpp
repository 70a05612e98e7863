// Stored long ids come from text columns of the repository database:
// reading one never reads past the text, a text that reads as a non-null
// id writes back to its first 40 digits in lower case, and everything else
// reads as the null id.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "repository/repocore/long_id.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text as a column gives it: up to its first zero byte, in a buffer
  // of its own length so that the sanitizers see any read past it.
  std::string text(reinterpret_cast<const char*>(data), size);
  text.resize(std::char_traits<char>::length(text.c_str()));
  QNOLongId id(true);
  id.ConvertFromStorageFormat(172, text);
  std::string back;
  id.ConvertToStorageFormat(172, back);
  if (back.size() != 42 || back.compare(40, 2, "ff") != 0) std::abort();
  if (id.IsNull()) return 0;
  if (text.size() < 40) std::abort();
  for (std::size_t i = 0; i < 40; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != back[i]) std::abort();
  return 0;
}
