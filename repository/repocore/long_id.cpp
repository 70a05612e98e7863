/*
 * Keeps an id as 20 value bytes plus a fixed marker byte, and converts it to hexadecimal text and
 * back. Writing covers the marker too, while reading takes just the value digits and sets the
 * marker anew, so written text can be read back to the same value. Reading goes through SetValue
 * or SetNull, so the object changes only once the whole text has been checked.
 */
#include "repository/repocore/long_id.h"

#include <cstring>

#include "platform/core/guid.h"
#include "platform/core/wsprintf.h"

QNOLongId::QNOLongId(bool generate) {
  if (generate) {
    GUID guid{};
    // When no GUID can be made, the bytes stay zero and the id is null.
    if (CoCreateGuid(&guid) == S_OK) std::memcpy(m_bytes, &guid, sizeof guid);
  }
  m_bytes[kValueBytes] = kMarker;
}

QNOLongId::QNOLongId(const BYTE* value) { SetValue(value); }

void QNOLongId::GetBuffer(BYTE* buffer) const { std::memcpy(buffer, m_bytes, kBufferBytes); }

void QNOLongId::GetValue(BYTE* buffer) const { std::memcpy(buffer, m_bytes, kValueBytes); }

void QNOLongId::SetNull() {
  std::memset(m_bytes, 0, sizeof m_bytes);
  // The memset wiped the marker as well, so it has to be written again.
  m_bytes[kValueBytes] = kMarker;
}

void QNOLongId::SetValue(const BYTE* value) {
  if (value == nullptr) {
    SetNull();
    return;
  }
  std::memcpy(m_bytes, value, kValueBytes);
  m_bytes[kValueBytes] = kMarker;
}

// The marker is left out of the test; it is 0xFF even in a null id.
bool QNOLongId::IsNull() const {
  for (int i = 0; i < kValueBytes; ++i)
    if (m_bytes[i] != 0) return false;
  return true;
}

void QNOLongId::ConvertToStorageFormat(unsigned short, std::string& out) const {
  static const char kDigits[] = "0123456789abcdef";
  out.clear();
  out.reserve(kBufferBytes * 2);
  for (BYTE b : m_bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
}

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void QNOLongId::ConvertFromStorageFormat(unsigned short kind, const std::string& in) {
  ConvertFromStorageFormat(kind, in.c_str());
}

void QNOLongId::ConvertFromStorageFormat(unsigned short, const char* in) {
  BYTE value[kValueBytes] = {};
  bool good = in != nullptr;
  for (int i = 0; good && i < kValueBytes; ++i) {
    // A terminator inside the 40 digits reads as no digit, so nothing past
    // the text is looked at.
    int high = HexValue(in[2 * i]);
    int low = high < 0 ? -1 : HexValue(in[2 * i + 1]);
    if (high < 0 || low < 0) {
      good = false;
      break;
    }
    // The digits "3f" give 3 << 4 | 15, the byte 0x3F.
    value[i] = static_cast<BYTE>(high << 4 | low);
  }
  if (good) {
    SetValue(value);
  } else {
    SetNull();
  }
}

DWORD QNOLongId::Number() const {
  DWORD n = 0;
  // Copied rather than cast, since the number need not be aligned; its bytes count in the
  // machine's own order.
  std::memcpy(&n, m_bytes + 16, sizeof n);
  return n;
}

std::string QNOLongId::DumpText() const {
  char text[WSPRINTF_LIMIT];
  const BYTE* g = m_bytes;
  wsprintfA(text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x:%lu", g[0],
            g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9], g[10], g[11], g[12], g[13], g[14],
            g[15], static_cast<unsigned>(Number()));
  return text;
}
