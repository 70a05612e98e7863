/*
 * Gives property access to three kinds of model records: data model sources, entities and their
 * attributes. Reads look in the object's property list and then in the record that its key
 * selects; Commit takes a slot for a new object and moves pending values into the record. A source
 * must be committed before an entity that refers to it, and an entity before its attributes,
 * because the records store the other object's key. A negative key means that the object still
 * owns its identifier; once a slot is taken, the table does.
 */
#include "procdata/objectapi/zq_tevro.h"

#include <cstring>

#include "procdata/core/exchange_marks.h"
#include "procdata/core/heap.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"

using namespace pm::procdata::zq;

namespace {

constexpr BYTE kNewRecordFlags = 0x50;

char g_empty[1] = {'\0'};

sModel* XVModel(ZQBase* o) {
  ZQModel* m = o->GetModel();
  return m ? m->GetXVModel() : nullptr;
}

// A null pointer and the null identifier both count as having none.
bool IsRealId(const PtUCObjectId* id) { return id && !(*id == g_nullOriginId); }

// A flag that GetProperty finds set (not free or removed, nonzero).
bool FlagSet(ZQBase* o, LONG id) {
  uProp v;
  DWORD f = 0;
  return o->GetProperty(id, v, f) && f != PROP_FREE && f != PROP_REMOVED && v.lVal != 0;
}

bool HasText(ZQBase* o, LONG id) {
  uProp v;
  DWORD f = 0;
  return o->GetProperty(id, v, f) && f != PROP_REMOVED && v.pszVal && *v.pszVal;
}

bool HasNonNull(ZQBase* o, LONG id) {
  uProp v;
  DWORD f = 0;
  return o->GetProperty(id, v, f) && f != PROP_REMOVED && v.pRef;
}

// The identifier field takes the record's identifier; the record keeps no
// value. An identifier the field held before goes.
void TakeId(sProp& r, PtUCObjectId*& field) {
  // When the field already holds this very pointer, deleting it would leave the field pointing at
  // freed memory.
  if (field != r.value.pId) delete field;
  field = r.value.pId;
  // The pointer has moved, not been copied, so the property must let go of it or two holders would
  // free the same identifier.
  r.value = ZQNullValue();
  r.state = PROP_LOADED;
}

}  // namespace

// ------------------------------------------------------------ ZQTevroModel

ZQTevroModel::ZQTevroModel(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

// After Commit the key is 0 or more and the record holds the identifier, so only an object without
// a slot deletes it.
ZQTevroModel::~ZQTevroModel() {
  if (m_lKey < 0) delete m_pOriginId;
}

// The object's own identifier is the record's apiid; qnid is a separate value, handled as the
// property kTVModelQNId. Without a valid slot the object's own member is used.
int ZQTevroModel::GetZQID(VARIANT& id) {
  sModel* m = XVModel(this);
  if (m_lKey >= 0 && m && m->extrecs && m_lKey < m->nextrecs)
    m_pOriginId = SetOriginId(&m->extrecs[m_lKey].apiid);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

// Looks at the property id only. A null name gets through here, but Commit passes over it.
int ZQTevroModel::PValueIsValid(LONG id, uProp) {
  return id == ZQProperty::kName || id == ZQProperty::kTVModelQNId;
}

// Text and identifier are the record's own pointers, not copies, so they last only as long as the
// record keeps them. A missing or null identifier is reported as no property.
int ZQTevroModel::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sModel* m = XVModel(this);
  if (m_lKey < 0 || !m || !m->extrecs || m_lKey >= m->nextrecs) return 0;
  const sTVSource& r = m->extrecs[m_lKey];
  if (id == ZQProperty::kName) {
    value.pszVal = r.name;
  } else if (id == ZQProperty::kTVModelQNId && IsRealId(r.qnid)) {
    value.pId = r.qnid;
  } else {
    return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// Either a name or an identifier is enough.
int ZQTevroModel::IsValid() {
  return HasText(this, ZQProperty::kName) || HasNonNull(this, ZQProperty::kTVModelQNId);
}

// Returns 0 when the table cannot grow or when the name is marked as removed. In the second case
// values earlier in the list have already been written, and the object stays dirty.
int ZQTevroModel::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  if (m_lKey < 0 || !m->extrecs || m_lKey >= m->nextrecs) {
    int at = -1;
    // A slot with neither identifier nor name is free and is used again before the table grows.
    for (int i = 0; m->extrecs && i < m->nextrecs && at < 0; ++i)
      if (!m->extrecs[i].qnid && !m->extrecs[i].name) at = i;
    if (at < 0) {
      if (!pm::procdata::GrowTable(m->extrecs, m->extrecs ? m->nextrecs : 0, m->nextrecs + 1))
        return 0;
      at = m->nextrecs++;
    }
    ++m->extrecs_on;
    sTVSource& r = m->extrecs[at];
    // The slot may still hold an identifier of its own. It is deleted unless it is the one about
    // to be stored.
    if (r.apiid != m_pOriginId) delete r.apiid;
    r.apiid = m_pOriginId;
    m_lKey = at;
    EnterIndex(zqModel, kZQTevroModels, at, this);
  }
  sTVSource& r = m->extrecs[m_lKey];
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& p = m_pProps[i];
    if (IsPending(p)) {
      if (p.id == ZQProperty::kName && p.value.pszVal) CommitTextProp(p, &r.name);
      if (p.id == ZQProperty::kTVModelQNId) TakeId(p, r.qnid);
    } else if (p.state == PROP_REMOVED) {
      // A data model cannot lose its name.
      if (p.id == ZQProperty::kName) return 0;
      if (p.id == ZQProperty::kTVModelQNId) {
        delete r.qnid;
        r.qnid = nullptr;
        p.state = PROP_LOADED;
      }
    }
  }
  ResetDirty();
  RemoveProperties();
  return 1;
}

// Empties the record but leaves nextrecs alone, so the keys of later records stay good and Commit
// can find the slot again.
void ZQTevroModel::DeleteArdelObject(sModel* m) {
  if (m_lKey < 0 || !m || !m->extrecs || m_lKey >= m->nextrecs) return;
  sTVSource& r = m->extrecs[m_lKey];
  r.name = static_cast<char*>(farzfree(r.name));
  r.dispname = static_cast<char*>(farzfree(r.dispname));
  delete r.qnid;
  r.qnid = nullptr;
  delete r.apiid;
  r.apiid = nullptr;
  // The record's apiid was this object's identifier and is gone, so the pointer must not outlive
  // it.
  m_pOriginId = nullptr;
  --m->extrecs_on;
}

// ----------------------------------------------------------- ZQTevroEntity

ZQTevroEntity::ZQTevroEntity(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

// The children go while this object is still a ZQTevroEntity. In the base destructor it would be a
// plain ZQBase, and a dynamic_cast of the owner, as the attributes use, would fail.
ZQTevroEntity::~ZQTevroEntity() {
  DestroyChildren();
  if (m_lKey < 0) delete m_pOriginId;
}

// For an entity the record's qnid is its own identifier, and tvid is the one given by kTVEntityId.
int ZQTevroEntity::GetZQID(VARIANT& id) {
  sModel* m = XVModel(this);
  if (m_lKey >= 0 && m && m->ents && m_lKey < m->entslots)
    m_pOriginId = SetOriginId(&m->ents[m_lKey].qnid);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQTevroEntity::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kName:
      return v.pszVal != nullptr;
    case ZQProperty::kDefinitionString:
      return 1;
    case ZQProperty::kArdelOnlyFlag:
    case ZQProperty::kArdelGeneratedFlag:
      return IsLongInRange(v, 0, 1);
    case ZQProperty::kTVEntityId:
      return 1;
    case ZQProperty::kTVModelRef:
      // Null is accepted and makes Commit store -1, no source; any other object must be a
      // ZQTevroModel.
      return !v.pRef || v.pRef->GetObjectType() == ZQTevroModel::kClassId;
    default:
      return 0;
  }
}

int ZQTevroEntity::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sModel* m = XVModel(this);
  if (m_lKey < 0 || !m || !m->ents || m_lKey >= m->entslots) return 0;
  const sEnt& e = m->ents[m_lKey];
  switch (id) {
    case ZQProperty::kName:
      value.pszVal = e.name;
      break;
    case ZQProperty::kDefinitionString:
      value.pszVal = e.defn;
      break;
    case ZQProperty::kArdelOnlyFlag:
      value.lVal = e.xvonly;
      break;
    case ZQProperty::kArdelGeneratedFlag:
      value.lVal = e.generated;
      break;
    case ZQProperty::kTVEntityId:
      if (!IsRealId(e.tvid)) return 0;
      value.pId = e.tvid;
      break;
    case ZQProperty::kTVModelRef: {
      ZQModel* zq = GetModel();
      return zq && e.tvsrc >= 0 ? zq->TransTVModelRef(e.tvsrc, value) : 0;
    }
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// Needs a name and an origin: the generated flag, the only flag, or both an identifier and a
// source reference. An entity with neither flag set and just one of those two is not valid.
int ZQTevroEntity::IsValid() {
  if (!HasText(this, ZQProperty::kName)) return 0;
  if (!FlagSet(this, ZQProperty::kArdelGeneratedFlag) &&
      !FlagSet(this, ZQProperty::kArdelOnlyFlag) &&
      (!HasNonNull(this, ZQProperty::kTVEntityId) || !HasNonNull(this, ZQProperty::kTVModelRef)))
    return 0;
  return ZQBase::IsValid();
}

// A new entity gets its slot and default values first, then pending properties overwrite them.
// Once the slot is filled, the table owns the identifier.
int ZQTevroEntity::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  if (m_lKey < 0 || !m->ents || m_lKey >= m->entslots) {
    int at = FirstFreeSlot(m->ents, m->entslots);
    if (at < 0) {
      if (!pm::procdata::GrowTable(m->ents, m->ents ? m->entslots : 0, m->entslots + 1)) return 0;
      at = m->entslots++;
    }
    sEnt& e = m->ents[at];
    std::memset(&e, 0, sizeof e);
    // After the memset this would be 0, which is the key of the first source, so it has to be set
    // to -1.
    e.tvsrc = -1;
    e.qnid = m_pOriginId;
    e.generated = 1;
    e.eflags = kNewRecordFlags;
    ++m->nents;
    m_lKey = at;
    EnterIndex(zqModel, kZQEntities, at, this);
  }
  sEnt& e = m->ents[m_lKey];
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& p = m_pProps[i];
    if (!IsPending(p)) continue;
    switch (p.id) {
      case ZQProperty::kDefinitionString:
        CommitTextProp(p, &e.defn);
        break;
      case ZQProperty::kName:
        // A data model's entity keeps the name it has there.
        if (e.generated || e.xvonly || p.state == PROP_ADDED) CommitTextProp(p, &e.name);
        break;
      case ZQProperty::kArdelOnlyFlag:
        e.xvonly = p.value.byVal;
        break;
      case ZQProperty::kArdelGeneratedFlag:
        e.generated = p.value.byVal;
        break;
      case ZQProperty::kTVEntityId:
        TakeId(p, e.tvid);
        break;
      case ZQProperty::kTVModelRef:
        // Stores the key the source has now; one not yet committed still has a negative key, which
        // GetProperty reads as no source.
        e.tvsrc = p.value.pRef ? p.value.pRef->GetKey() : -1;
        break;
      default:
        break;
    }
  }
  // Runs after m_lKey is set, since an attribute's Commit gives 0 while its entity has no slot.
  ZQBase::Commit(zqModel, m);
  ResetDirty();
  RemoveProperties();
  return 1;
}

// The strings and identifiers are freed before the memset, which would otherwise lose the
// pointers.
void ZQTevroEntity::DeleteArdelObject(sModel* m) {
  if (m_lKey < 0 || !m || !m->ents || m_lKey >= m->entslots) return;
  sEnt& e = m->ents[m_lKey];
  farzfree(e.name);
  farzfree(e.defn);
  delete e.tvid;
  delete e.qnid;
  std::memset(&e, 0, sizeof e);
  m_pOriginId = nullptr;
  --m->nents;
}

// -------------------------------------------------------- ZQTevroAttribute

ZQTevroAttribute::ZQTevroAttribute(ZQTevroEntity* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQTevroAttribute::~ZQTevroAttribute() {
  if (m_lKey < 0) delete m_pOriginId;
}

// An attribute's identifier is kept in att_ids, a table beside atts that uses the same index, not
// in the attribute record.
int ZQTevroAttribute::GetZQID(VARIANT& id) {
  sModel* m = XVModel(this);
  if (m_lKey >= 0 && m && m->att_ids && m_lKey < m->attslots)
    m_pOriginId = SetOriginId(&m->att_ids[m_lKey]);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQTevroAttribute::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kName:
      return v.pszVal != nullptr;
    case ZQProperty::kDefinitionString:
    case ZQProperty::kParentname:
    case ZQProperty::kTVDataType:
    case ZQProperty::kTVAttributeId:
      return 1;
    case ZQProperty::kArdelOnlyFlag:
    case ZQProperty::kArdelGeneratedFlag:
      return IsLongInRange(v, 0, 1);
    default:
      return 0;
  }
}

// For both flags the entity is asked first and can override the attribute's own marks; the
// remaining values come straight from the record.
int ZQTevroAttribute::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sModel* m = XVModel(this);
  if (m_lKey < 0 || !m || !m->atts || m_lKey >= m->attslots) return 0;
  const sEA& a = m->atts[m_lKey];
  ZQBase* entity = GetOwner();
  switch (id) {
    case ZQProperty::kName:
      // An attribute with a single name stores it in parentname and leaves name null. With only
      // parentname "number", kName gives "number" and kParentname gives the empty text; with name
      // "order no" as well, each property gives its own field.
      value.pszVal = a.name ? a.name : a.parentname;
      break;
    case ZQProperty::kParentname:
      value.pszVal = a.name ? a.parentname : g_empty;
      break;
    case ZQProperty::kDefinitionString:
      value.pszVal = a.defn;
      break;
    case ZQProperty::kTVDataType:
      value.pszVal = a.datatype;
      break;
    case ZQProperty::kTVAttributeId:
      if (!IsRealId(a.tvid)) return 0;
      value.pId = a.tvid;
      break;
    case ZQProperty::kArdelOnlyFlag: {
      uProp v;
      DWORD f = 0;
      const bool entityOnly = entity && entity->GetProperty(ZQProperty::kArdelOnlyFlag, v, f) &&
                              f != PROP_REMOVED && v.lVal;
      // An entity with the only flag set passes it on to its attributes; otherwise the marks
      // stored for this attribute decide.
      value.lVal = entityOnly
                       ? v.lVal
                       : pm::procdata::StoredMarksOf(a, pm::procdata::EntityOf(m, a)).processOnly;
      break;
    }
    case ZQProperty::kArdelGeneratedFlag: {
      uProp v;
      DWORD f = 0;
      const bool entityOff = entity && entity->GetProperty(ZQProperty::kArdelGeneratedFlag, v, f) &&
                             f != PROP_REMOVED && !v.lVal;
      // An entity that is not generated makes each of its attributes read as not generated.
      value.lVal =
          entityOff ? 0 : pm::procdata::StoredMarksOf(a, pm::procdata::EntityOf(m, a)).generated;
      break;
    }
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// Needs a name and one of three origins: the generated flag, the only flag or an identifier of its
// own.
int ZQTevroAttribute::IsValid() {
  if (!HasText(this, ZQProperty::kName)) return 0;
  if (!FlagSet(this, ZQProperty::kArdelGeneratedFlag) &&
      !FlagSet(this, ZQProperty::kArdelOnlyFlag) && !HasNonNull(this, ZQProperty::kTVAttributeId))
    return 0;
  return ZQBase::IsValid();
}

// Gives 0 until the entity has a slot, because the attribute record stores the entity's key.
int ZQTevroAttribute::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  auto* entity = dynamic_cast<ZQTevroEntity*>(GetOwner());
  if (!m || !entity || entity->GetKey() < 0 || !m->ents || entity->GetKey() >= m->entslots)
    return 0;
  const sEnt& owner = m->ents[entity->GetKey()];
  if (m_lKey < 0 || !m->atts || m_lKey >= m->attslots) {
    int at = FirstFreeSlot(m->atts, m->attslots);
    if (at < 0) {
      const int old = m->atts ? m->attslots : 0;
      if (!pm::procdata::GrowTable(m->atts, old, m->attslots + 1)) return 0;
      // attslots goes up only after both tables have grown, so a failure here never leaves an
      // index that one of them lacks.
      if (!pm::procdata::GrowTable(m->att_ids, m->att_ids ? old : 0, m->attslots + 1)) return 0;
      at = m->attslots++;
    }
    // A free slot can be found while there is no identifier table yet; it is then made for all
    // slots at once, to keep the two tables level.
    if (!m->att_ids) {
      m->att_ids = static_cast<PtUCObjectId**>(
          farzcalloc(static_cast<DWORD>(m->attslots), sizeof(PtUCObjectId*)));
      if (!m->att_ids) return 0;
    }
    sEA& a = m->atts[at];
    std::memset(&a, 0, sizeof a);
    if (m->att_ids[at] != m_pOriginId) delete m->att_ids[at];
    m->att_ids[at] = m_pOriginId;
    a.ent = entity->GetKey();
    // A new attribute starts as generated if its entity is generated or has the only flag. Pending
    // flags in the loop below can still change this.
    a.generated = owner.generated || owner.xvonly ? 1 : 0;
    a.eflags = kNewRecordFlags;
    ++m->natts;
    m_lKey = at;
    EnterIndex(zqModel, kZQAttributes, at, this);
  }
  sEA& a = m->atts[m_lKey];
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& p = m_pProps[i];
    if (!IsPending(p)) continue;
    // Worked out anew for each property, so a flag written earlier in the list already counts for
    // a name that follows it.
    const bool mayRename = a.generated || a.xvonly || p.state == PROP_ADDED;
    switch (p.id) {
      case ZQProperty::kParentname:
        if (mayRename) CommitTextProp(p, &a.parentname);
        break;
      case ZQProperty::kName:
        if (mayRename) CommitTextProp(p, &a.name);
        break;
      case ZQProperty::kArdelOnlyFlag:
        a.xvonly = p.value.byVal;
        break;
      case ZQProperty::kArdelGeneratedFlag:
        a.generated = p.value.byVal;
        break;
      case ZQProperty::kDefinitionString:
        CommitTextProp(p, &a.defn);
        break;
      case ZQProperty::kTVAttributeId:
        TakeId(p, a.tvid);
        break;
      case ZQProperty::kTVDataType:
        CommitTextProp(p, &a.datatype);
        break;
      default:
        break;
    }
  }
  // An attribute with one name keeps it as its parent name.
  if (a.name && !a.parentname) {
    // The pointer moves over and name becomes null. If both fields kept it, DeleteArdelObject
    // would free the same text twice.
    a.parentname = a.name;
    a.name = nullptr;
  }
  ResetDirty();
  RemoveProperties();
  return 1;
}

// Clears the record and its entry in att_ids, and leaves attslots as it is so that other keys stay
// good.
void ZQTevroAttribute::DeleteArdelObject(sModel* m) {
  if (m_lKey < 0 || !m || !m->atts || m_lKey >= m->attslots) return;
  sEA& a = m->atts[m_lKey];
  farzfree(a.parentname);
  farzfree(a.name);
  farzfree(a.defn);
  farzfree(a.datatype);
  delete a.tvid;
  if (m->att_ids) {
    delete m->att_ids[m_lKey];
    // Must be null, because Commit deletes a differing identifier it finds in a reused slot and
    // would free this one again.
    m->att_ids[m_lKey] = nullptr;
  }
  std::memset(&a, 0, sizeof a);
  m_pOriginId = nullptr;
  --m->natts;
}
