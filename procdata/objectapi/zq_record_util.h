#pragma once
// Helpers the record classes of the object interface share: entering an
// object in its model's maps, finding a pending property record, and the
// identifier of a role dictionary item.
#include "procdata/objectapi/zq_model.h"

namespace pm::procdata::zq {

// As every record class's constructor ends: the identifier, then the map.
inline void Register(ZQBase* object) {
  VARIANT scratch;
  VariantInit(&scratch);
  object->GetZQID(scratch);
  VariantClear(&scratch);
  if (ZQModel* model = object->GetModel()) model->AddOriginId(object);
}

// Puts the object into the model's index table at key, growing the table.
inline void EnterIndex(ZQModel* zqModel, ZQIndexTable table, LONG key, ZQBase* object) {
  if (!zqModel || key < 0) return;
  std::vector<ZQBase*>& t = zqModel->GetIndexTable(table);
  if (static_cast<std::size_t>(key) >= t.size()) t.resize(static_cast<std::size_t>(key) + 1, nullptr);
  t[static_cast<std::size_t>(key)] = object;
}

// The record of the property in any state but free; null without one.
inline sProp* FindRecord(ZQBase* object, LONG id) {
  auto* records = const_cast<sProp*>(object->GetPropRecords());
  for (SHORT i = 0; records && i < object->GetPropAlloc(); ++i)
    if (records[i].state != PROP_FREE && records[i].id == id) return &records[i];
  return nullptr;
}

inline bool IsPending(const sProp& r) { return r.state == PROP_ADDED || r.state == PROP_CHANGED; }

// The identifier a role dictionary item carries, made when it has none or
// when it is null, and renewed while the tree is generated when another
// object of the model already has it. The item keeps owning it.
template <class Item>
PtUCObjectId* ItemOriginId(ZQBase* self, Item* item) {
  if (!item) return nullptr;
  if (!item->GetQuillonId()) {
    const PtUCObjectId none;
    item->SetQuillonId(&none);
  }
  PtUCObjectId* id = item->GetQuillonId();
  ZQModel* model = self->GetModel();
  bool renew = *id == g_nullOriginId;
  if (g_bGeneratingZQModel && model) {
    ZQBase* holder = model->GetObjectFromOriginID(id);
    renew = renew || (holder && holder != self);
  }
  if (renew) {
    *id = ZQNewGuidId();
    if (model) model->SetIdsGenerated();
  }
  return id;
}

inline int IdToVariant(PtUCObjectId* id, VARIANT& v) { return id && id->ToVariant(&v); }

}  // namespace pm::procdata::zq
