// Binaries that corefound reads as bitmaps come from callers' stores: any
// bytes must either be refused with the value's type-1 exception or give a
// bitmap that stores back to the bytes it was read from. Any 20 bytes are a
// long identifier whose text form is 40 hexadecimal digits and reads back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "uikits/corefound/fxexception.h"
#include "uikits/corefound/fxlongid.h"
#include "uikits/corefound/fxvalue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const CFXValue value(CFXBinary(static_cast<unsigned long>(size), data));
  if (value.AsString(false).size() != 2 + 2 * size) std::abort();

  pm::corefound::Bitmap bitmap;
  bool read = true;
  try {
    value.ToCBitmap(bitmap);
  } catch (const CFXException& e) {
    if (e.Type() != 1 || e.Domain() != "CommonFoundation\\CFXValue") std::abort();
    read = false;
  }
  if (read) {
    if (size < pm::corefound::kBitmapHeaderSize || bitmap.bits.size() + 24 > size) std::abort();
    CFXValue stored;
    stored.FromCBitmap(bitmap);
    // The description and the bits come back as they were read (at most
    // 32000 bytes of bits); the pointer word is stored as 0.
    const unsigned char* bytes = stored.BinaryData();
    const unsigned long n = stored.BinaryLength();
    if (n > size || n < 24 || std::memcmp(bytes, data, 20) != 0 ||
        std::memcmp(bytes + 24, data + 24, n - 24) != 0)
      std::abort();
    pm::corefound::Bitmap again;
    stored.ToCBitmap(again);
    if (bitmap.bits.size() > pm::corefound::kMaxBitmapBits)
      bitmap.bits.resize(pm::corefound::kMaxBitmapBits);
    if (!(again == bitmap)) std::abort();
  }

  if (size >= CFXLongId::kValueSize) {
    const CFXLongId id(data);
    char text[CFXLongId::kTextSize];
    id.AsString(text);
    if (std::strlen(text) != 40 || text[40] != '\0') std::abort();
    unsigned char value_form[CFXLongId::kValueSize];
    for (std::size_t i = 0; i < CFXLongId::kValueSize; ++i)
      value_form[i] =
          static_cast<unsigned char>(std::stoul(std::string(text + 2 * i, 2), nullptr, 16));
    if (CFXLongId(value_form) != id ||
        id.IsNull() != (std::memcmp(data, std::string(20, '\0').data(), 20) == 0))
      std::abort();
  }
  return 0;
}
