/*
 * Converts bytes to lowercase hexadecimal text and back, high digit first, in buffers the caller
 * supplies.
 */
#include "procdata/core/hextext.h"

namespace {

unsigned char DigitValue(char c) {
  // 'a' is 97, so subtracting 87 gives 10.
  const int v = c < ':' ? c - '0' : static_cast<unsigned char>(c) - 87;
  return static_cast<unsigned char>(v);
}

}  // namespace

// out needs 2 * n + 1 characters; null bytes yield an empty string.
void ConvertByteArrayToString(const unsigned char* bytes, int n, char* out) {
  if (!out) return;
  static constexpr char kDigits[] = "0123456789abcdef";
  int k = 0;
  for (int i = 0; bytes && i < n; ++i) {
    out[k++] = kDigits[bytes[i] >> 4];
    out[k++] = kDigits[bytes[i] & 0x0F];
  }
  out[k] = '\0';
}

int ConvertStringToByteArray(const char* text, int n, unsigned char* out) {
  if (!out || n <= 0) return 0;
  int i = 0;
  for (; text && i < n; ++i) {
    // Never read past the terminator of a short text.
    if (text[2 * i] == '\0' || text[2 * i + 1] == '\0') break;
    out[i] = static_cast<unsigned char>(DigitValue(text[2 * i]) * 16 + DigitValue(text[2 * i + 1]));
  }
  // Taken before zero-filling: "a1b" with n = 3 returns 1.
  const int read = i;
  for (; i < n; ++i) out[i] = 0;
  return read;
}
