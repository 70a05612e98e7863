/*
 * Keeps an identifier as one flat byte array that the setters fill and the readers copy, compare
 * or print. The setters renew the marker byte after the value, and comparison, null test and text
 * leave it out. The methods open a level 5 tracer, except the assignment that just forwards to
 * SetValue.
 */
#include "uikits/corefound/fxlongid.h"

#include <cstdio>
#include <cstring>

#include "uikits/corefound/fxtracer.h"

namespace {
constexpr const char* kScope = "CommonFoundation\\CFXLongId";
constexpr unsigned char kMarker = 255;

// Stores the lowest byte first whatever the host's byte order: 0x01020304 in four bytes becomes 04
// 03 02 01. Higher bits are dropped.
void PutLe(unsigned char* at, unsigned long value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}
}  // namespace

CFXLongId::CFXLongId(bool generate) {
  CFXTracer tracer(kScope, 5);
  if (generate) {
    GUID guid{};
    CoCreateGuid(&guid);
    *this = CFXLongId(guid, 0);
  }
  m_abBuffer[20] = kMarker;
}

CFXLongId::CFXLongId(const unsigned char* value) {
  CFXTracer tracer(kScope, 5);
  SetValue(value);
}

CFXLongId::CFXLongId(const GUID& guid, unsigned long offset) {
  CFXTracer tracer(kScope, 5);
  PutLe(&m_abBuffer[0], guid.Data1, 4);
  PutLe(&m_abBuffer[4], guid.Data2, 2);
  PutLe(&m_abBuffer[6], guid.Data3, 2);
  std::memcpy(&m_abBuffer[8], guid.Data4, 8);
  PutLe(&m_abBuffer[16], offset, 4);
  m_abBuffer[20] = kMarker;
}

CFXLongId& CFXLongId::operator=(const unsigned char* value) {
  SetValue(value);
  return *this;
}

void CFXLongId::SetValue(const unsigned char* value) {
  CFXTracer tracer(kScope, 5);
  // The source may be this object's own buffer, reached through the conversion to a byte pointer,
  // so the copy must allow overlap.
  if (value)
    std::memmove(m_abBuffer.data(), value, kValueSize);
  else
    std::memset(m_abBuffer.data(), 0, kValueSize);
  m_abBuffer[20] = kMarker;
}

void CFXLongId::SetOffset(unsigned long offset) {
  CFXTracer tracer(kScope, 5);
  PutLe(&m_abBuffer[16], offset, 4);
  m_abBuffer[20] = kMarker;
}

void CFXLongId::SetNull() {
  CFXTracer tracer(kScope, 5);
  std::memset(m_abBuffer.data(), 0, kValueSize);
  m_abBuffer[20] = kMarker;
}

bool CFXLongId::IsNull() const {
  CFXTracer tracer(kScope, 5);
  // The offset bytes count too: a zero GUID with offset 1 is not null.
  for (std::size_t i = 0; i < kValueSize; ++i)
    if (m_abBuffer[i]) return false;
  return true;
}

void CFXLongId::GetValue(unsigned char* value) const {
  CFXTracer tracer(kScope, 5);
  std::memcpy(value, m_abBuffer.data(), kValueSize);
}

void CFXLongId::GetBuffer(unsigned char* buffer) const {
  CFXTracer tracer(kScope, 5);
  std::memcpy(buffer, m_abBuffer.data(), kBufferSize);
}

void CFXLongId::AsString(char* text) const {
  CFXTracer tracer(kScope, 5);
  // Each round writes two digits and a terminator, which the next round overwrites.
  for (std::size_t i = 0; i < kValueSize; ++i)
    std::snprintf(text + 2 * i, 3, "%02x", m_abBuffer[i]);
  text[2 * kValueSize] = '\0';
}

bool CFXLongId::operator==(const CFXLongId& other) const {
  CFXTracer tracer(kScope, 5);
  return std::memcmp(m_abBuffer.data(), other.m_abBuffer.data(), kValueSize) == 0;
}
