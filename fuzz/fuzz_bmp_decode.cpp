// Bitmap files and packed DIBs come from resources, clipboards and users'
// files: any bytes either decode into a picture whose size matches its
// pixels or are refused, and a decoded picture writes and reads back equal.
#include <cstdint>
#include <cstdlib>

#include "platform/gdi/bmp_codec.h"

using namespace pm::platform::gdi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Pixmap px;
  DibError e = DecodeBmpFile(data, size, px);
  if (e == DibError::None) {
    if (px.width <= 0 || px.height <= 0 ||
        px.pixels.size() != size_t(px.width) * size_t(px.height)) {
      std::abort();
    }
    std::vector<uint8_t> again = EncodeBmpFile(px);
    Pixmap back;
    if (DecodeBmpFile(again.data(), again.size(), back) != DibError::None ||
        back.pixels != px.pixels) {
      std::abort();
    }
  }
  // The same bytes as a packed DIB (resources and clipboards hold those).
  Pixmap dib;
  if (DecodeDib(data, size, dib) == DibError::None &&
      dib.pixels.size() != size_t(dib.width) * size_t(dib.height)) {
    std::abort();
  }
  return 0;
}
