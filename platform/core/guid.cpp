/*
 * Creates, compares and converts GUIDs. CoCreateGuid takes 16 bytes from BufferedRandom, which
 * refills a per-thread buffer through SystemRandom, turns them into a record with GuidFromBytes
 * and then stamps the version and variant bits. The text functions with C signatures are thin
 * layers over GuidToString and GuidFromString, adding null and buffer size checks.
 */
#include "platform/core/guid.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace pm::platform {
namespace {

// Fills buf from getrandom, or from /dev/urandom where the kernel lacks it.
bool SystemRandom(BYTE* buf, size_t len) {
  // getrandom may deliver fewer bytes than asked for or be interrupted by a signal, so the loop
  // goes on from where it stopped. If it fails, the fallback starts again from the first byte.
  size_t done = 0;
  while (done < len) {
    ssize_t n = getrandom(buf + done, len - done, 0);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  if (done == len) return true;
  int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  done = 0;
  while (done < len) {
    ssize_t n = read(fd, buf + done, len - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(fd);
  return done == len;
}

// New identifiers draw on a per-thread buffer of system randomness, filled
// a block at a time: one system call serves many identifiers rather than
// one each. A forked child empties the forking thread's buffer, so parent
// and child never hand out the same bytes.
constexpr size_t kRandomBlock = 4096;

// The unused bytes are bytes[0] up to bytes[left - 1]; what lies beyond has been handed out.
struct RandomBuffer {
  BYTE bytes[kRandomBlock];
  size_t left = 0;
};

thread_local RandomBuffer t_random;

void ForgetRandomInChild() {
  std::memset(t_random.bytes, 0, sizeof t_random.bytes);
  t_random.left = 0;
}

bool BufferedRandom(BYTE* buf, size_t len) {
  // The fork handler is registered once per process, before the first byte is buffered by any
  // thread.
  static std::once_flag forkHook;
  std::call_once(forkHook, [] { pthread_atfork(nullptr, nullptr, ForgetRandomInChild); });
  RandomBuffer& r = t_random;
  if (len > sizeof r.bytes) return SystemRandom(buf, len);
  // Too small a remainder is overwritten by the refill, not joined with new bytes. A full block
  // serves 256 requests of 16 bytes.
  if (r.left < len) {
    if (!SystemRandom(r.bytes, sizeof r.bytes)) {
      // A failed refill may have overwritten part of the buffer, so nothing in it is counted as
      // usable.
      r.left = 0;
      return false;
    }
    r.left = sizeof r.bytes;
  }
  // Bytes are taken from the end and wiped once handed out.
  BYTE* from = r.bytes + (r.left - len);
  // With left at 4096, a request for 16 bytes copies bytes 4080 to 4095 and lowers left to 4080.
  std::memcpy(buf, from, len);
  std::memset(from, 0, len);
  r.left -= len;
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads `digits` hexadecimal digits at text[pos], most significant first.
bool ReadHex(std::string_view text, size_t pos, size_t digits, std::uint32_t& out) {
  // The caller must make sure that pos + digits lies within the text, and may ask for at most 8
  // digits, which fill the 32 bits. out is written only on success.
  std::uint32_t v = 0;
  for (size_t i = 0; i < digits; ++i) {
    int h = HexValue(text[pos + i]);
    if (h < 0) return false;
    v = (v << 4) | static_cast<std::uint32_t>(h);
  }
  out = v;
  return true;
}

}  // namespace

std::string GuidToString(REFGUID g) {
  char buf[GUID_STRING_CHARS];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), static_cast<unsigned>(g.Data2),
                static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

bool GuidFromString(std::string_view text, GUID& guid) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  // 0        9    14   19   24           37
  if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
      text[19] != '-' || text[24] != '-') {
    return false;
  }
  // Parsing goes into a local record, so a bad digit late in the text leaves the caller's guid
  // unchanged.
  GUID g{};
  std::uint32_t v = 0;
  if (!ReadHex(text, 1, 8, v)) return false;
  g.Data1 = v;
  if (!ReadHex(text, 10, 4, v)) return false;
  g.Data2 = static_cast<WORD>(v);
  if (!ReadHex(text, 15, 4, v)) return false;
  g.Data3 = static_cast<WORD>(v);
  // Where each byte of Data4 starts; the step from 22 to 25 passes over the hyphen at 24.
  static constexpr size_t kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (size_t i = 0; i < 8; ++i) {
    if (!ReadHex(text, kBytePos[i], 2, v)) return false;
    g.Data4[i] = static_cast<BYTE>(v);
  }
  guid = g;
  return true;
}

// Shifts make the byte order independent of the machine's: a Data1 of 0x11223344 is stored as 44
// 33 22 11. GuidFromBytes is the exact inverse, so a change to one needs the same change in the
// other.
std::array<BYTE, 16> GuidToBytes(REFGUID g) {
  std::array<BYTE, 16> b{};
  for (int i = 0; i < 4; ++i) b[i] = static_cast<BYTE>(g.Data1 >> (8 * i));
  b[4] = static_cast<BYTE>(g.Data2);
  b[5] = static_cast<BYTE>(g.Data2 >> 8);
  b[6] = static_cast<BYTE>(g.Data3);
  b[7] = static_cast<BYTE>(g.Data3 >> 8);
  for (int i = 0; i < 8; ++i) b[8 + i] = g.Data4[i];
  return b;
}

GUID GuidFromBytes(std::span<const BYTE, 16> b) {
  GUID g{};
  // The casts come before the shifts because a BYTE would be promoted to int, where a shift by 24
  // can reach the sign bit.
  g.Data1 = static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
            (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
  g.Data2 = static_cast<WORD>(b[4] | (b[5] << 8));
  g.Data3 = static_cast<WORD>(b[6] | (b[7] << 8));
  for (int i = 0; i < 8; ++i) g.Data4[i] = b[8 + i];
  return g;
}

}  // namespace pm::platform

BOOL IsEqualGUID(REFGUID a, REFGUID b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
                 std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0
             ? TRUE
             : FALSE;
}

HRESULT CoCreateGuid(GUID* guid) {
  if (!guid) return E_INVALIDARG;
  std::array<BYTE, 16> raw{};
  if (!pm::platform::BufferedRandom(raw.data(), raw.size())) {
    *guid = GUID_NULL;
    return E_FAIL;
  }
  // RFC 4122 version 4 (random) in the high nibble of Data3, variant 10 in
  // the top bits of Data4[0].
  GUID g = pm::platform::GuidFromBytes(raw);
  // The masks clear the bits before setting them: a Data3 of 0xABCD becomes 0x4BCD, and a first
  // Data4 byte of 0xFF becomes 0xBF. The other 122 bits stay random.
  g.Data3 = static_cast<WORD>((g.Data3 & 0x0FFF) | 0x4000);
  g.Data4[0] = static_cast<BYTE>((g.Data4[0] & 0x3F) | 0x80);
  *guid = g;
  return S_OK;
}

int StringFromGUID2(REFGUID guid, LPSTR text, int cch) {
  if (!text || cch < GUID_STRING_CHARS) return 0;
  std::string s = pm::platform::GuidToString(guid);
  // The text is 38 characters long, so with its terminator it fills exactly the 39 that cch was
  // checked for.
  std::memcpy(text, s.c_str(), s.size() + 1);
  return GUID_STRING_CHARS;
}

HRESULT CLSIDFromString(LPCSTR text, LPCLSID clsid) {
  if (!clsid) return E_INVALIDARG;
  // Null is tested first because a string_view must not be built from a null pointer.
  if (!text || !pm::platform::GuidFromString(text, *clsid)) {
    *clsid = GUID_NULL;
    return CO_E_CLASSSTRING;
  }
  return S_OK;
}
