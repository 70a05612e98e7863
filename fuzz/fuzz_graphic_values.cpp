// Graphic property values read from any bytes: the point, point list,
// logical font and rectangle records of a framework stream (directly and
// through an accessor), and the bare values from the Rogue Wave streams,
// end without a crash or a leak; a face name always stays terminated.
//
// Input: byte 0 picks the type (low two bits), bit 6 the portable kind,
// bit 7 an accessor (records) or the Rogue Wave stream (bit 5 set); the
// rest is the stream.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "framework/coremeta/zenthra.h"
#include "framework/proptypes/graphic_values.h"
#include "fuzz/gv_record_read.h"
#include "platform/core/rwstreams.h"

namespace {

using namespace pm::proptypes;
constexpr std::int16_t kTypes[] = {ZQProperty::kGraphicPoint, ZQProperty::kGraphicPointList,
                                   ZQProperty::kLogicalFont, ZQProperty::kRect};

void ReadRecord(std::int16_t type, bool viaAccessor, GVStream& stream) {
  ReadPropertyRecord(type, viaAccessor, stream, [](GVProperty* property) {
    if (auto* font = dynamic_cast<GVSPropertyT<LOGFONT>*>(property))
      if (font->GetValue().lfFaceName[LF_FACESIZE - 1] != '\0') __builtin_trap();
  });
}

template <class In>
void ReadBare(unsigned pick, In& in) {
  POINT point{};
  RECT rect{};
  LOGFONT font{};
  if (pick == 2) {
    in >> font;
    if (font.lfFaceName[LF_FACESIZE - 1] != '\0') __builtin_trap();
  } else if (pick == 3) {
    in >> rect;
  } else {
    in >> point;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const bool started = (Zenthra::Initialize(), true);
  (void)started;
  const unsigned pick = data[0] & 0x3;
  const bool portable = (data[0] & 0x40) != 0;
  const bool flag = (data[0] & 0x80) != 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  if (flag && (data[0] & 0x20) != 0) {
    std::stringbuf buffer(bytes);
    if (portable) {
      RWpistream in(buffer);
      ReadBare(pick, in);
    } else {
      RWbistream in(buffer);
      ReadBare(pick, in);
    }
    return 0;
  }
  std::stringstream memory(bytes);
  GVStream stream(memory, portable ? KWTStream::portable : KWTStream::binary);
  ReadRecord(kTypes[pick], flag, stream);
  return 0;
}
