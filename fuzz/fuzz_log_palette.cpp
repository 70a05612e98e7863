// The palette value's restore: any bytes, on a framework stream of either
// kind or a binary Rogue Wave stream (byte 0 picks), end without a crash
// or a leak; a value read whole writes out and reads back equal.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "framework/coremeta/gv_stream.h"
#include "framework/proptypes/log_palette.h"
#include "platform/core/rwstreams.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  CGVLogPalette palette;
  bool whole = false;
  if (data[0] % 3 == 2) {
    std::stringbuf buffer(bytes);
    RWbistream in(buffer);
    palette.RestoreFrom(in);
    whole = in.fail() == 0;
  } else {
    const auto kind = data[0] % 3 == 0 ? KWTStream::binary : KWTStream::portable;
    std::stringstream memory(bytes);
    GVStream stream(memory, kind);
    stream >> palette;
    whole = stream.fail() == 0;
  }
  if (!whole) return 0;
  std::stringstream again;
  {
    GVStream out(again, KWTStream::binary);
    out << palette;
  }
  std::stringstream in(again.str());
  GVStream stream(in, KWTStream::binary);
  CGVLogPalette read;
  stream >> read;
  if (stream.fail() != 0 || read != palette) std::abort();
  return 0;
}
