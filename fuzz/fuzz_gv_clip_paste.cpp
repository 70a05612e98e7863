// The clipboard's paste over any bytes: no read past the buffer, no crash
// and no leak; whatever it made lives under the destination model, and
// goes with it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_clip.h"
#include "framework/coremeta/tests/gv_unit_types.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = (coremeta_test::RegisterUnitTypes(), true);
  (void)registered;
  GVObject* model = coremeta_test::MakeObject(coremeta_test::kUnitType, nullptr);
  GVObject* first = coremeta_test::MakeObject(coremeta_test::kPartType, model);
  GVObject* second = coremeta_test::MakeObject(coremeta_test::kPartType, model);
  KWTSList<GVObject*> targets;
  targets.append(first);
  targets.append(second);
  // The paste gets exactly the input's bytes in a block of their own, so
  // that a read past them shows.
  std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(block.get(), data, size);
  KWTOrderedVectorT<long> ids;
  try {
    GVClipList paste(targets, *model, block.get(), static_cast<int>(size), &ids, nullptr);
  } catch (const EXBase&) {
  }
  model->Expunge(KWTTrue);
  if (coremeta_test::LiveUnitObjects() != 0) std::abort();
  return 0;
}
