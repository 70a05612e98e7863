#include "platform/com/bstr.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/core/codepage.h"

namespace pm::com {
namespace {
std::atomic<long> g_liveStrings{0};

// Block: 4-byte byte count, the characters, a 16-bit zero.
BSTR AllocBytes(const void* data, std::size_t bytes) {
  if (bytes > std::numeric_limits<std::uint32_t>::max() - 16) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(std::uint32_t) + bytes + 2));
  if (!block) return nullptr;
  const auto count = static_cast<std::uint32_t>(bytes);
  std::memcpy(block, &count, sizeof count);
  unsigned char* chars = block + sizeof count;
  if (data)
    std::memcpy(chars, data, bytes);
  else
    std::memset(chars, 0, bytes);
  chars[bytes] = 0;
  chars[bytes + 1] = 0;
  ++g_liveStrings;
  return reinterpret_cast<BSTR>(chars);
}

unsigned char* BlockOf(BSTR s) {
  return reinterpret_cast<unsigned char*>(s) - sizeof(std::uint32_t);
}
}  // namespace

long LiveStringCount() { return g_liveStrings.load(); }

BSTR TextToBstr(std::string_view text) {
  std::u16string wide = cp1252::ToUtf16(text);
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string BstrToText(BSTR bstr) { return cp1252::FromUtf16(BstrView(bstr)); }

}  // namespace pm::com

BSTR SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  std::size_t n = std::char_traits<OLECHAR>::length(psz);
  if (n > std::numeric_limits<UINT>::max()) return nullptr;
  return SysAllocStringLen(psz, static_cast<UINT>(n));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT cch) {
  return pm::com::AllocBytes(text, static_cast<std::size_t>(cch) * sizeof(OLECHAR));
}

void SysFreeString(BSTR bstr) {
  if (!bstr) return;
  --pm::com::g_liveStrings;
  std::free(pm::com::BlockOf(bstr));
}

UINT SysStringByteLen(BSTR bstr) {
  if (!bstr) return 0;
  std::uint32_t count = 0;
  std::memcpy(&count, pm::com::BlockOf(bstr), sizeof count);
  return count;
}

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }

LPVOID CoTaskMemAlloc(std::size_t cb) { return std::malloc(cb ? cb : 1); }
void CoTaskMemFree(LPVOID pv) { std::free(pv); }
