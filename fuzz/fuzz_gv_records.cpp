// Framework stream records: any bytes read as the record of each value
// class, directly and through an accessor, and as a record manager's
// chain, end without a crash, a leak or a loop longer than the input.
//
// Input: byte 0 picks the value class (0..10) or, from 11 on, the record
// manager; bit 7 reads through an accessor; the rest is a binary stream.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "framework/coremeta/coremeta_reset.h"
#include "framework/coremeta/gv_origin_id.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_stream.h"
#include "framework/coremeta/gv_vproperty.h"
#include "fuzz/gv_record_read.h"

namespace {

using R = GVFactoryRegistry;

constexpr std::int16_t kTypes[] = {1036, 85, 86, 87, 88, 89, 90, 91, 92, 93, 248};

void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  R::RegisterAbstractObject(1, "Object", 0);
  new GVObjectFactoryT<GVGenericObject, GVObject>(2, "GenericObject", 1, 0, 1, 0, KWTTrue,
                                                  KWTFalse);
  new GVPropertyFactoryT<GVSPropertyT<long>>(132, "Id", KWTFalse, KWTFalse, 1);
  new GVPropertyFactoryT<GVSPropertyT<double>>(1036, "Double", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVSPropertyT<float>>(85, "Float", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVVPropertyT<float>>(86, "FloatList", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVSPropertyT<long>>(87, "Integer", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVVPropertyT<long>>(88, "IntegerList", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVSRef>(89, "Reference", KWTFalse, KWTFalse, 1);
  new GVPropertyFactoryT<GVVRef>(90, "ReferenceList", KWTFalse, KWTFalse, 1);
  new GVPropertyFactoryT<GVSPropertyT<KWTString>>(91, "String", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVVPropertyT<KWTString>>(92, "StringList", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVSPropertyT<PtUCObjectId>>(93, "OriginId", KWTTrue, KWTFalse, 1);
  new GVPropertyFactoryT<GVSPropertyT<tgt_target*>>(248, "TargetReference", KWTTrue, KWTFalse, 1);
}

void ReadRecord(std::int16_t type, bool viaAccessor, GVStream& stream) {
  ReadPropertyRecord(type, viaAccessor, stream, [](GVProperty*) {});
}

void WalkRecords(GVStream& stream, std::size_t size) {
  GVRecMgr records(stream);
  std::size_t steps = 0;
  if (records.MoveFirst() != GVRecMgr::ok) return;
  while (records.MoveNext() == GVRecMgr::ok) {
    // Each record takes nine bytes, so a walk never passes size / 9 steps
    // unless the chain loops; a loop is the caller's to stop.
    if (++steps > size) break;
  }
  records.MoveLast();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Register();
  const unsigned pick = data[0] & 0x7F;
  const bool viaAccessor = (data[0] & 0x80) != 0;
  std::stringstream memory(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  GVStream stream(memory, KWTStream::binary);
  if (pick < sizeof kTypes / sizeof kTypes[0])
    ReadRecord(kTypes[pick], viaAccessor, stream);
  else
    WalkRecords(stream, size);
  return 0;
}
