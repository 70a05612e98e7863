// Hexadecimal texts of any bytes and any counts read into binary buffers,
// and the bytes written back as text into buffers of any size. No read past
// the end of the text, no write past the end of either buffer; texts of
// upper-case digits come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "repository/repocore/bin_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes: the count asked for (possibly far beyond the text)
  // and the size of the text buffer given back.
  const long count = static_cast<long>(data[0]) * 4 - 16;
  const std::size_t textSize = data[1];
  // A text that ends exactly where the input ends (a separate allocation,
  // so that a read past its terminator is caught).
  std::vector<char> text(data + 2, data + size);
  text.push_back('\0');
  const std::size_t length = std::strlen(text.data());
  std::vector<BYTE> bytes(count > 0 ? static_cast<std::size_t>(count) : 0);
  const long read = CBinTextConverter::ConvertToBin(bytes.data(), count, text.data());
  if (read < 0 || read > (count > 0 ? count : 0) || static_cast<std::size_t>(read) * 2 > length)
    __builtin_trap();
  std::vector<char> out(textSize);
  CBinTextConverter::ConvertToText(bytes.data(), read, out.data(), out.size());
  if (textSize > 0) {
    const std::size_t written = strnlen(out.data(), out.size());
    if (written == out.size()) __builtin_trap();  // always terminated
    // A text of digits and upper-case letters comes back as it was.
    bool upper = true;
    for (long i = 0; i < read * 2; ++i)
      upper =
          upper && std::strchr("0123456789ABCDEF", text[static_cast<std::size_t>(i)]) != nullptr;
    if (upper && static_cast<std::size_t>(read) * 2 + 1 <= textSize &&
        std::memcmp(out.data(), text.data(), static_cast<std::size_t>(read) * 2) != 0)
      __builtin_trap();
  }
  return 0;
}
