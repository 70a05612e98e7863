// Arbitrary bytes as the ids of a report template the bridge loads: value,
// name and kind, one after another until the archive runs out; ids of a
// user-defined property are looked up again through a host callback.
// Checks: an id with a kind comes out found again (above 0) or as the
// invalid id; a plain id stores and loads back to the same value and name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/archive.h"
#include "reports/rptbridge/bridge.h"

namespace {

int Locate(const CString* name, int kind, int oldId) {
  if (name == nullptr || name->empty() || kind < 1 || kind > 13) return -1;
  return 20001 + static_cast<int>(name->size() % 7) + (oldId > 60000 ? 40000 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetLocateUDP(&Locate);
  CArchive in(data, size);
  for (int i = 0; i < 64; ++i) {
    pm::rptbridge::ID_OBJECTLong id(-7);
    id.Serialize(in);
    if (id.GetKind() != 0) {
      if (id.GetValue() <= 0 && id.GetValue() != JXR_INVALID_ID) std::abort();
      continue;
    }
    if (id.GetValue() == -7 && id.GetName().empty()) break;  // nothing more to read
    CArchive out;
    id.Serialize(out);
    const std::string bytes = out.bytes();
    CArchive back(bytes.data(), bytes.size());
    pm::rptbridge::ID_OBJECTLong again;
    again.Serialize(back);
    if (again.GetValue() != id.GetValue() || again.GetName() != id.GetName()) std::abort();
  }
  return 0;
}
