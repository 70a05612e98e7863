#pragma once
// Helpers the record classes of the object interface share: entering an
// object in its model's maps, finding a pending property record, and the
// identifier of a role dictionary item.
#include "base/basicutil/string_functions.h"
#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/objectapi/zq_model.h"

namespace pm::procdata::zq {

// As every record class's constructor ends: the identifier, then the map.
// A VARIANT type no value has, by which a caller asks GetZQID for the
// identifier's assignment only: registering every object of a tree builds
// no array that it would throw away.
inline constexpr VARTYPE kZQIdAssignOnly = 0x7FFF;

inline int IdToVariant(PtUCObjectId* id, VARIANT& v) {
  if (v.vt == kZQIdAssignOnly) return id != nullptr;
  return id && id->ToVariant(&v);
}

// Assigns the object's identifier (GetZQID) without filling a VARIANT.
inline void AssignZQID(ZQBase* object) {
  VARIANT scratch;
  VariantInit(&scratch);
  scratch.vt = kZQIdAssignOnly;
  object->GetZQID(scratch);
  if (scratch.vt == kZQIdAssignOnly) scratch.vt = VT_EMPTY;
  VariantClear(&scratch);
}

inline void Register(ZQBase* object) {
  AssignZQID(object);
  if (ZQModel* model = object->GetModel()) model->AddOriginId(object);
}

// Puts the object into the model's index table at key, growing the table.
inline void EnterIndex(ZQModel* zqModel, ZQIndexTable table, LONG key, ZQBase* object) {
  if (!zqModel || key < 0) return;
  std::vector<ZQBase*>& t = zqModel->GetIndexTable(table);
  if (static_cast<std::size_t>(key) >= t.size())
    t.resize(static_cast<std::size_t>(key) + 1, nullptr);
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

inline sModel* XVModelOf(ZQBase* object) {
  ZQModel* model = object ? object->GetModel() : nullptr;
  return model ? model->GetXVModel() : nullptr;
}

inline uProp RefValueOf(ZQBase* object) {
  uProp v = ZQNullValue();
  v.pRef = object;
  return v;
}

inline bool IsClassOf(ZQBase* object, ZQClassId classId) {
  return object && object->GetObjectType() == classId;
}

// A reference property that GetProperty finds, not null, not marked for
// deletion and of the class: the object, else null.
inline ZQBase* LiveRef(ZQBase* object, LONG id, ZQClassId classId) {
  uProp v;
  DWORD f = 0;
  if (!object->GetProperty(id, v, f) || f == PROP_REMOVED || !v.pRef) return nullptr;
  return !v.pRef->ToDelete() && v.pRef->GetObjectType() == classId ? v.pRef : nullptr;
}

// The text slot of a block of five texts (note, objects, facts,
// description, constraints) for the property id; null for another id.
inline char** NoteSlot(sNotes* notes, LONG id) {
  if (!notes) return nullptr;
  switch (id) {
    case 894:
      return &notes->note;
    case 900:
      return &notes->objects;
    case 865:
      return &notes->facts;
    case 840:
      return &notes->descr;
    case 819:
      return &notes->constraints;
    default:
      return nullptr;
  }
}
inline bool IsNoteId(LONG id) {
  return id == 894 || id == 900 || id == 865 || id == 840 || id == 819;
}

// A pending block text: a null value changes nothing; otherwise the block
// is made when missing and the slot takes the text. 0 when the block cannot
// be made.
inline int CommitNoteText(sProp& r, sNotes*& notes) {
  if (!r.value.pszVal) return 1;
  if (!notes && !(notes = new_notes())) return 0;
  CommitTextProp(r, NoteSlot(notes, r.id));
  return 1;
}

// A pending author: stored only when it differs from the model's author;
// equal, the record keeps none and shows the model's.
inline void CommitAuthor(sProp& r, char*& author, const char* modelAuthor) {
  farzfree(author);
  author = nullptr;
  if (bstrcmp(r.value.pszVal, modelAuthor) != 0) {
    author = r.value.pszVal;
  } else {
    farzfree(r.value.pszVal);
  }
  r.value = ZQNullValue();
  r.state = PROP_LOADED;
}

// A pending status: the old one released, the new one resolved against the
// shared status texts.
inline void CommitStatus(sProp& r, char*& status) {
  if (status != r.value.pszVal) ZQFreeStatus(status);
  status = r.value.pszVal;
  r.value = ZQNullValue();
  r.state = PROP_LOADED;
  if (status) status = ZQResolveStatus(status);
}

// A record's own text, else the model's with PROP_DEFAULT. 0 when neither
// has one and `needOne` is set.
inline int TextOrModelDefault(char* own, char* model, bool needOne, uProp& value, DWORD& flags) {
  if (own) {
    value.pszVal = own;
    flags = PROP_LOADED;
    return 1;
  }
  if (!model && needOne) return 0;
  value.pszVal = model;
  flags = model ? DWORD{PROP_DEFAULT} : DWORD{PROP_LOADED};
  return 1;
}

// Takes a record of a table: the identifier slot gets the object's
// identifier, an identifier the slot held before goes.
inline void TakeIdSlot(PtUCObjectId*& slot, PtUCObjectId* id) {
  if (slot != id) delete slot;
  slot = id;
}

}  // namespace pm::procdata::zq
