// The persistence controller's restore: any bytes after a valid header end
// with a result or a framework exception, without a crash or a leak, and a
// restore that fails leaves none of the objects it made alive.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_persistence.h"
#include "framework/coremeta/gv_stream.h"
#include "framework/coremeta/tests/gv_unit_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (coremeta_test::RegisterUnitTypes(), true);
  (void)registered;
  std::stringstream memory(std::string(reinterpret_cast<const char*>(data), size));
  GVStream stream(memory, KWTStream::binary);
  GVPersHeader header(3, 1, KWTString("Co"), KWTString("Pm"), KWTString("1"));
  GVPersController controller;
  GVObject* root = nullptr;
  GVPersController::result result = GVPersController::badToken;
  try {
    result = controller.RestoreFrom(stream, root, header);
  } catch (const EXBase&) {
  } catch (const GVPersExObjectCreation&) {
  } catch (const GVPersExBadTree&) {
  }
  if (result == GVPersController::ok && root != nullptr) root->Expunge(KWTTrue);
  // Objects made without the root (none can be) would be left here.
  if (coremeta_test::LiveUnitObjects() != 0) std::abort();
  return 0;
}
