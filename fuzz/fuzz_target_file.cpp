// Target description files: tgt_target::RestoreFrom on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "framework/dbtarget/tgt_injector.h"

// Restores a target from an in-memory binary stream and, when its status is nonzero, queries the
// loaded description; a tgt_exception ends the run as a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The comma expression runs Instantiate once per process, before the first target exists.
  static bool ready = (tgt_injector::Instantiate(), true);
  (void)ready;
  std::stringstream bytes(std::string(reinterpret_cast<const char*>(data), size));
  KWTStream in(bytes, KWTStream::binary);
  tgt_target target;
  try {
    target.RestoreFrom(in, "Fuzz");
  } catch (const tgt_exception&) {
    return 0;  // a capability of an unknown format
  }
  if (target.GetStatus()) {
    KWTString name;
    target.GetTypeCodeName(4, name);
    target.TranslatePropertyValue(1, 2, name);
    target.GetGenResource("Tree", "node", 0);
  }
  return 0;
}
