// Values a script sets on the dictionary objects of the object interface
// (activities and the other box kinds, costs and cost centres, arrows with
// their associations, CRUD and IRUN records, UDP instances and values,
// borders, tunnels and nodes) are outside input. Whatever they are, they are
// checked, committed, deleted and read back without reading or writing past
// a table, and the tables stay consistent: every count in use matches the
// records in use, every instance names a definition or none, and a multiple
// selection has its index array.
//
// Input: chunks of 2 + 16 bytes as in the dictionaries' target. The last
// byte of the input marks objects to delete after the first commit.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/procdata_fuzz.h"
#include "fuzz/zq_fuzz_values.h"
#include "procdata/core/globals.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_data_usage.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_udp_values.h"

namespace {

using namespace pm::fuzz::zq;

void CheckInstances(const sModel* m, const sIudf* udis, int n) {
  for (int i = 0; udis && i < n; ++i) {
    const sIudf& u = udis[i];
    if (u.udf < -1 || u.udf >= m->udfslots) std::abort();
    if (u.udf < 0 || !pm::procdata::IsListType(m->udfs[u.udf].type)) continue;
    if (u.val.sel.count < 0 || (u.val.sel.count > 1 && !u.val.sel.many)) std::abort();
  }
}

void Check(const sModel* m) {
  if (CountSlotsInUse(m->acts, m->actslots) != m->nacts) std::abort();
  if (CountSlotsInUse(m->icoms, m->icomslots) != m->nicoms) std::abort();
  if (CountSlotsInUse(m->costctrs, m->costctrslots) != m->ncostctrs) std::abort();
  if (CountSlotsInUse(m->assocs, m->assocslots) != m->nassocs) std::abort();
  if (CountSlotsInUse(m->cruds, m->crudslots) != m->ncruds) std::abort();
  if (CountSlotsInUse(m->iruns, m->irunslots) != m->nirun) std::abort();
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    const sActiv& a = m->acts[i];
    if (!a.inuse) continue;
    CheckInstances(m, a.udis, a.nudis);
    if (a.ncosts < 0 || (a.ncosts > 0 && !a.costs)) std::abort();
    if ((a.kind == 2 || a.kind == 3) && a.name) {
      // A borrowed name is the arrow's or entity's, never a text of its own.
      const bool arrow =
          a.kind == 2 && a.xref >= 0 && a.xref < m->icomslots && m->icoms[a.xref].name == a.name;
      const bool entity =
          a.kind == 3 && a.xref >= 0 && a.xref < m->entslots && m->ents[a.xref].name == a.name;
      if (!arrow && !entity) std::abort();
    }
  }
  for (int i = 0; m->icoms && i < m->icomslots; ++i)
    if (m->icoms[i].inuse) CheckInstances(m, m->icoms[i].udis, m->icoms[i].nudis);
}

void Run(sModel* m, const uint8_t* data, size_t size) {
  ZQModel zq(m);
  std::vector<ZQBase*> objects;
  const int act = new_activ(m);
  const int icom = new_icom(m);
  g_bGeneratingZQModel = 1;
  auto* pal = new ZQPalette(&zq, 0);
  for (LONG i = 0; m->pal && i < 4; ++i) {
    auto* color = new ZQColor(pal, i);
    zq.GetIndexTable(kZQColors).push_back(color);
    objects.push_back(color);
  }
  if (act >= 0) objects.push_back(new ZQActivity(&zq, act));
  if (icom >= 0) objects.push_back(new ZQArrow(&zq, icom));
  g_bGeneratingZQModel = 0;
  auto* entity = new ZQTevroEntity(&zq);
  objects.push_back(entity);
  objects.push_back(new ZQTevroAttribute(entity));
  objects.push_back(new ZQCostCenter(&zq));
  objects.push_back(new ZQCostCenter(&zq));
  auto* definition = new ZQUDPDefinition(&zq);
  objects.push_back(definition);
  objects.push_back(new ZQUDPValue(definition));
  objects.push_back(new ZQUDPValue(definition));
  objects.push_back(new ZQRRGAssociation(&zq));
  auto* activity = new ZQActivity(&zq);
  objects.push_back(activity);
  objects.push_back(new ZQDataStore(&zq));
  objects.push_back(new ZQExternal(&zq));
  objects.push_back(new ZQReferent(&zq));
  objects.push_back(new ZQJunction(&zq));
  auto* arrow = new ZQArrow(&zq);
  objects.push_back(arrow);
  objects.push_back(new ZQBorder(&zq));
  objects.push_back(new ZQTunnel(&zq));
  objects.push_back(new ZQNode(&zq));
  auto* association = new ZQAssociation(arrow);
  objects.push_back(association);
  objects.push_back(new ZQCRUD(association));
  objects.push_back(new ZQIRUN(association));
  objects.push_back(new ZQActivityCost(activity));
  objects.push_back(new ZQActivityCost(activity));
  for (ZQBase* owner : {static_cast<ZQBase*>(activity), static_cast<ZQBase*>(arrow)}) {
    auto* instance = new ZQUDPInstance(owner);
    objects.push_back(instance);
    objects.push_back(new ZQUDPValue(instance));
  }

  ApplyChunks(objects, data, size);
  for (ZQBase* o : objects) o->IsValid();
  Commit(zq, m);
  Check(m);
  // A second commit of what stayed dirty (refused commits) changes nothing
  // that the checks see.
  Commit(zq, m);
  Check(m);
  zq.RemovePropertiesRecurse();
  DeleteMarked(objects, data, size);
  zq.CheckDeletes(m);
  ZQRunUdpValueRemovals(m);
  ZQRunDeferredDeletes(m);
  pack_all_iudfs(m);
  Check(m);
  ReadAll(zq);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return pm::fuzz::zq::RunOnBaseModel(&Run, data, size);
}
