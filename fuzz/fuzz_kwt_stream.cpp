// Typed streams read target description files and stored framework data:
// any bytes go through every extraction operator of both kinds without
// reading out of bounds, and a stored string count can never make the
// reader hold more than the bytes it was given.
//
// Input: byte 0 picks the kind (bit 0), byte 1 the number of operator
// selectors that follow (at most 31); the rest is the stream.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "framework/coretools/kwt_stream.h"

namespace {

// Reads one value with operator number op (0..12, the extraction slots in
// order); answers the length of a string read, else 0.
std::size_t ReadOne(KWTStream& s, unsigned op) {
  switch (op % 13) {
    case 0: {
      KWTBoolean v = KWTFalse;
      s >> v;
      return 0;
    }
    case 1: {
      RWCString v;
      s >> v;
      return v.length();
    }
    case 2: {
      KWTString v;
      s >> v;
      return v.length();
    }
    case 3: {
      double v = 0;
      s >> v;
      return 0;
    }
    case 4: {
      float v = 0;
      s >> v;
      return 0;
    }
    case 5: {
      unsigned long v = 0;
      s >> v;
      return 0;
    }
    case 6: {
      long v = 0;
      s >> v;
      return 0;
    }
    case 7: {
      unsigned short v = 0;
      s >> v;
      return 0;
    }
    case 8: {
      short v = 0;
      s >> v;
      return 0;
    }
    case 9: {
      unsigned int v = 0;
      s >> v;
      return 0;
    }
    case 10: {
      int v = 0;
      s >> v;
      return 0;
    }
    case 11: {
      unsigned char v = 0;
      s >> v;
      return 0;
    }
    default: {
      char v = 0;
      s >> v;
      return 0;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto kind = static_cast<KWTStream::stream_type>(data[0] & 1);
  std::size_t selectors = data[1] & 31;
  if (size < 2 + selectors) return 0;
  const uint8_t* ops = data + 2;
  std::string bytes(reinterpret_cast<const char*>(data + 2 + selectors), size - 2 - selectors);

  std::istringstream source(bytes);
  KWTStream in(source, kind);
  for (unsigned k = 0; k < 4096 && in.good(); ++k) {
    unsigned op = selectors > 0 ? ops[k % selectors] : k;
    if (ReadOne(in, op) > bytes.size()) std::abort();
  }
  return 0;
}
