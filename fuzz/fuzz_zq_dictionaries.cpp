// Values a script sets on the model-level dictionaries of the object
// interface (fonts, palette and colors, bitmaps, role dictionary entries,
// UDP definitions and categories, data models, entities and attributes) are
// outside input. Whatever they are, they are checked, committed pass by
// pass, deleted and read back without reading or writing past a table, and
// the tables stay consistent: the palette holds every committed color, the
// category tables and display sets hold the capacity.
//
// Input: chunks of 2 + 16 bytes. Byte 0 picks the object, byte 1 the
// property of its list (bit 7: remove the property instead of setting it),
// the 16 bytes the value (texts, identifiers, fonts, references and arrays
// are made from them). The last byte of the input marks objects to delete
// after the first commit.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/procdata_fuzz.h"
#include "fuzz/zq_fuzz_values.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp.h"

namespace {

using namespace pm::fuzz::zq;

void Check(const sModel* m) {
  for (const RWBitVec* set : m->catsets)
    if (set && m->udpcat_names && set->length() < static_cast<std::size_t>(m->udpcatslots))
      std::abort();
  if (m->pal && m->npal != m->pal->palNumEntries) std::abort();
}

void Run(sModel* m, const uint8_t* data, size_t size) {
  ZQModel zq(m);
  std::vector<ZQBase*> objects;
  g_bGeneratingZQModel = 1;
  auto* pal = new ZQPalette(&zq, 0);
  objects.push_back(pal);
  for (LONG i = 0; m->pal && i < 4; ++i) objects.push_back(new ZQColor(pal, i));
  objects.push_back(new ZQUDPCategory(&zq, 0));
  if (m->fontslots > 0 && m->fonts[0].inuse) objects.push_back(new ZQFont(&zq, 0));
  g_bGeneratingZQModel = 0;
  objects.push_back(new ZQColor(pal));
  objects.push_back(new ZQFont(&zq));
  objects.push_back(new ZQBitmap(&zq));
  objects.push_back(new ZQRole(&zq));
  objects.push_back(new ZQRoleGroup(&zq));
  objects.push_back(new ZQResource(&zq));
  objects.push_back(new ZQRRGAssociation(&zq));
  objects.push_back(new ZQUDPDefinition(&zq));
  objects.push_back(new ZQUDPDefinition(&zq));
  objects.push_back(new ZQUDPCategory(&zq));
  objects.push_back(new ZQTevroModel(&zq));
  auto* entity = new ZQTevroEntity(&zq);
  objects.push_back(entity);
  objects.push_back(new ZQTevroAttribute(entity));
  objects.push_back(new ZQTevroAttribute(entity));

  ApplyChunks(objects, data, size);
  for (ZQBase* o : objects) o->IsValid();
  Commit(zq, m);
  Check(m);
  // Records left by refused commits may refer to objects about to go.
  zq.RemovePropertiesRecurse();
  DeleteMarked(objects, data, size);
  zq.CheckDeletes(m);
  ZQRunUdpValueRemovals(m);
  ZQRunDeferredDeletes(m);
  Check(m);
  ReadAll(zq);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return pm::fuzz::zq::RunOnBaseModel(&Run, data, size);
}
