/*
 * Moves repository object identifiers through a stream in a fixed-width form, dumps them as raw
 * bytes, and holds the explicit instantiations of their property and accessor templates.
 */
#include "framework/coremeta/gv_origin_id.h"

void GVValueForm<PtUCObjectId>::Write(GVStream& stream, const PtUCObjectId& value) {
  BYTE bytes[PtUCId::kByteSize];
  value.ToBytes(bytes);
  for (BYTE b : bytes) stream << static_cast<unsigned char>(b);
  for (int i = 0; i < 4; ++i) stream << static_cast<unsigned char>(0);
}

void GVValueForm<PtUCObjectId>::Read(GVStream& stream, PtUCObjectId& value) {
  BYTE bytes[PtUCId::kByteSize + 4];
  for (BYTE& b : bytes) {
    unsigned char c = 0;
    stream >> c;
    b = c;
  }
  // Assigned only when all 24 bytes arrived; a short read leaves the caller's value as it was.
  if (stream.fail() == 0) value = PtUCId::FromBytes(bytes);
}

std::string GVDumpValue(const PtUCObjectId& value) {
  BYTE bytes[PtUCId::kByteSize];
  value.ToBytes(bytes);
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

template class GVSPropertyT<PtUCObjectId>;
template class GVSPropertyRawAccessorT<PtUCObjectId>;
template class GVSPropertyAccessorT<PtUCObjectId>;
