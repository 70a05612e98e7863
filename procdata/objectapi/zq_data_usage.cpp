/*
 * Keeps associations and their CRUD and IRUN records in step with the model's data-usage tables.
 * The arrow owns the association and the association owns the usage records, so the arrow needs
 * its own key before either can be committed: that key goes into icom, where the free mark also
 * lives. Commit makes room, takes a free slot, fills it with neutral values and then applies the
 * pending and removed properties. Identifiers lie in arrays parallel to the records, and m_ownsId
 * tells whether the object or such an array holds the identifier.
 */
#include "procdata/objectapi/zq_data_usage.h"

#include "procdata/core/objects.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_tevro.h"

using namespace pm::procdata::zq;

namespace {

constexpr BYTE kAssocMergeBit = 0x02;
// Shares the arrtype byte with the arrow type letter, which is why the letter is masked with 0x7F:
// 'I' (0x49) with the merge mark is stored as 0xC9.
constexpr BYTE kUsageMergeBit = 0x80;

// The bit of a flag property of a CRUD (create, read, update, delete) or
// IRUN (insert, read, update, null) record; 0 for any other id.
BYTE FlagBit(bool crud, LONG id) {
  // Two bits change their meaning with the table: 0x01 is create in CRUD and insert in IRUN, 0x08
  // is delete in CRUD and null in IRUN. A flag of the other kind gives 0, so PValueIsValid refuses
  // it.
  switch (id) {
    case ZQProperty::kReadFlag:
      return 0x02;
    case ZQProperty::kUpdateFlag:
      return 0x04;
    case ZQProperty::kCreateFlag:
      return crud ? 0x01 : 0;
    case ZQProperty::kDeleteFlag:
      return crud ? 0x08 : 0;
    case ZQProperty::kInsertFlag:
      return crud ? 0 : 0x01;
    case ZQProperty::kNullFlag:
      return crud ? 0 : 0x08;
    default:
      return 0;
  }
}

// The fields of one CRUD or IRUN record (the two share their layout).
struct UsageFields {
  // The pointers lead straight into the model's tables, so they have to be fetched again after a
  // call that extends a table.
  int* icom;
  int* act;
  int* key3;
  BYTE* cflags;
  BYTE* arrtype;
  PtUCObjectId** id;
};

template <typename Record>
bool FieldsOf(Record* table, PtUCObjectId** ids, int slots, LONG key, UsageFields& f) {
  if (!table || !ids || key < 0 || key >= slots) return false;
  Record& r = table[key];
  f = {&r.icom, &r.act, &r.key3, &r.cflags, &r.arrtype, &ids[key]};
  return true;
}

bool Fields(sModel* m, bool crud, LONG key, UsageFields& f) {
  if (!m) return false;
  return crud ? FieldsOf(m->cruds, m->crud_ids, m->crudslots, key, f)
              : FieldsOf(m->iruns, m->irun_ids, m->irunslots, key, f);
}

// The record's arrow: the key of the arrow owning the association.
LONG ArrowKeyOf(ZQBase* association) {
  ZQBase* arrow = association ? association->GetOwner() : nullptr;
  return IsClassOf(arrow, ZQArrow::kClassId) ? arrow->GetKey() : -1;
}

// The reference an association yields for the id, when of the class.
LONG RefKey(ZQBase* association, LONG id, ZQClassId classId) {
  uProp v;
  DWORD f = 0;
  // -1 covers a missing association, no value, a removed one and an object of another class alike,
  // and is what the tables store for no reference.
  if (!association || !association->GetProperty(id, v, f) || f == PROP_REMOVED) return -1;
  return IsClassOf(v.pRef, classId) ? v.pRef->GetKey() : -1;
}

// Takes the first free record of a data-usage table after making room (ten
// more free records when the table is full); -1 when there is none.
template <typename Record>
int TakeUsageRecord(Record* table, int slots) {
  return FirstFreeSlot(table, table ? slots : 0);
}

}  // namespace

// ------------------------------------------------------------ ZQAssociation

ZQAssociation::ZQAssociation(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQAssociation::~ZQAssociation() {
  DestroyChildren();
  if (m_ownsId) delete m_pOriginId;
}

int ZQAssociation::GetZQID(VARIANT& id) {
  sModel* m = XVModelOf(this);
  const bool record = m_lKey >= 0 && m && m->assoc_ids && m_lKey < m->assocslots;
  // Without a record the identifier stays the object's own and the destructor deletes it; with
  // one, the assoc_ids slot keeps it.
  m_ownsId = !record;
  m_pOriginId = SetOriginId(record ? &m->assoc_ids[m_lKey] : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQAssociation::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kAttributeRef:
      return IsClassOf(v.pRef, ZQTevroAttribute::kClassId);
    case ZQProperty::kEntityRef:
      return IsNullOrTevroEntityRef(v);
    case ZQProperty::kMergeChangeFlag:
      return v.byVal == 0 || v.byVal == kAssocMergeBit;
    default:
      return 0;
  }
}

int ZQAssociation::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  const LONG arrow = ArrowKeyOf(this);
  // An arrow index of -1 would mark the record free.
  if (!m || arrow < 0) return 0;
  if (m_lKey < 0 || !m->assocs || m_lKey >= m->assocslots) {
    extend_assoc_table(m);
    const int at = TakeUsageRecord(m->assocs, m->assocslots);
    if (at < 0 || !m->assoc_ids) return 0;
    // The slot is taken by writing the arrow's key into icom. Both references start at -1, since 0
    // would name the first entity or attribute.
    m->assocs[at] = sAssoc{arrow, -1, -1, 0};
    TakeIdSlot(m->assoc_ids[at], m_pOriginId);
    m_ownsId = false;
    ++m->nassocs;
    m_lKey = at;
  }
  sAssoc& a = m->assocs[m_lKey];
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    const sProp& r = m_pProps[i];
    const bool removed = r.state == PROP_REMOVED;
    if (!removed && !IsPending(r)) continue;
    if (r.id == ZQProperty::kAttributeRef)
      a.att = removed || !r.value.pRef ? -1 : r.value.pRef->GetKey();
    if (r.id == ZQProperty::kEntityRef && (removed || r.value.pRef))
      a.ent = removed ? -1 : r.value.pRef->GetKey();
    if (r.id == ZQProperty::kMergeChangeFlag)
      a.aflags = removed ? static_cast<BYTE>(a.aflags & ~kAssocMergeBit)
                         : static_cast<BYTE>(r.value.byVal & kAssocMergeBit);
  }
  ZQBase::Commit(zqModel, m);
  ResetDirty();
  RemoveProperties();
  return 1;
}

int ZQAssociation::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sModel* m = XVModelOf(this);
  ZQModel* zq = GetModel();
  if (m_lKey < 0 || !m || !zq || !m->assocs || m_lKey >= m->assocslots) return 0;
  const sAssoc& a = m->assocs[m_lKey];
  if (id == ZQProperty::kAttributeRef) return zq->TransAttributeRef(a.att, value);
  if (id == ZQProperty::kEntityRef) return zq->TransEntityRef(a.ent, value);
  if (id != ZQProperty::kMergeChangeFlag) return 0;
  value.byVal = a.aflags & kAssocMergeBit;
  flags = PROP_LOADED;
  return 1;
}

int ZQAssociation::IsValid() {
  const bool entity = LiveRef(this, ZQProperty::kEntityRef, ZQTevroEntity::kClassId) != nullptr;
  const bool attribute =
      LiveRef(this, ZQProperty::kAttributeRef, ZQTevroAttribute::kClassId) != nullptr;
  // Two live references fail just like none: true != true and false != false both give 0.
  return entity != attribute;
}

void ZQAssociation::DeleteArdelObject(sModel* m) {
  if (m_lKey < 0 || !m || !m->assocs || m_lKey >= m->assocslots) return;
  sAssoc& a = m->assocs[m_lKey];
  if (m->assoc_ids) {
    delete m->assoc_ids[m_lKey];
    m->assoc_ids[m_lKey] = nullptr;
  }
  m_pOriginId = nullptr;
  m_ownsId = false;
  // A record already marked free is not counted down again, so a second delete leaves nassocs
  // right. Writing -1 into icom then gives the slot back for a later Commit.
  if (a.icom != kFreeDataUsageSlot) --m->nassocs;
  a.icom = a.ent = a.att = -1;
}

// ------------------------------------------------------------ CRUD and IRUN

ZQUsageRecord::ZQUsageRecord(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {}

ZQUsageRecord::~ZQUsageRecord() {
  // Uses the stored flag and not a look at the record: in this destructor the derived part is
  // gone, and IsCrud could no longer reach its GetObjectType.
  if (m_ownsId) delete m_pOriginId;
}

ZQCRUD::ZQCRUD(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQUsageRecord(owner, key, originId) {
  // Registered here and not in ZQUsageRecord, whose constructor runs before the object is a
  // ZQCRUD, so that a virtual GetObjectType would not yet give this class.
  Register(this);
}

ZQIRUN::ZQIRUN(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQUsageRecord(owner, key, originId) {
  Register(this);
}

bool ZQUsageRecord::IsCrud() { return GetObjectType() == ZQCRUD::kClassId; }

int ZQUsageRecord::GetZQID(VARIANT& id) {
  UsageFields f{};
  const bool record = Fields(XVModelOf(this), IsCrud(), m_lKey, f);
  m_ownsId = !record;
  m_pOriginId = SetOriginId(record ? f.id : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQUsageRecord::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kArrowType:
      return v.cVal == 'I' || v.cVal == 'C' || v.cVal == 'O' || v.cVal == 'M' || v.cVal == '?';
    case ZQProperty::kActivityRef:
      return IsNullOrActivityRef(v);
    case ZQProperty::kMergeChangeFlag:
      return v.byVal == 0 || v.byVal == kUsageMergeBit;
    default: {
      const BYTE bit = FlagBit(IsCrud(), id);
      return bit && (v.byVal == 0 || v.byVal == bit);
    }
  }
}

// The references alias the model's own fields, so the array and slot count that extend_crud_table
// or extend_irun_table set are the ones used after the call. Passing copies would leave the search
// on the old table.
template <typename Record>
int ZQUsageRecord::CommitTo(sModel* m, Record*& table, PtUCObjectId**& ids, int& n, int& slots) {
  const bool crud = IsCrud();
  // Two levels up: the owner is the association, and its owner the arrow. Without a committed
  // arrow nothing is written.
  const LONG arrow = ArrowKeyOf(m_pOwner);
  if (arrow < 0) return 0;
  if (m_lKey < 0 || !table || m_lKey >= slots) {
    crud ? extend_crud_table(m) : extend_irun_table(m);
    const int at = TakeUsageRecord(table, slots);
    if (at < 0 || !ids) return 0;
    // The association's entity (CRUD) or attribute (IRUN) as it is now.
    const LONG third =
        crud ? RefKey(m_pOwner, ZQProperty::kEntityRef, ZQTevroEntity::kClassId)
             : RefKey(m_pOwner, ZQProperty::kAttributeRef, ZQTevroAttribute::kClassId);
    // A fresh record has no activity, no flags and the arrow type '?', one of the values
    // PValueIsValid allows; IsValid still refuses it until an activity and a flag are set.
    table[at] = Record{arrow, -1, third, 0, static_cast<BYTE>('?')};
    TakeIdSlot(ids[at], m_pOriginId);
    m_ownsId = false;
    ++n;
    m_lKey = at;
  }
  Record& r = table[m_lKey];
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    const sProp& p = m_pProps[i];
    const bool removed = p.state == PROP_REMOVED;
    if (!removed && !IsPending(p)) continue;
    if (const BYTE bit = FlagBit(crud, p.id)) {
      // Each flag touches its own bit: cflags 0x03 with the read flag removed gives 0x03 & ~0x02 =
      // 0x01, and the other flag stays set.
      r.cflags = static_cast<BYTE>((r.cflags & ~bit) | (removed ? 0 : (p.value.byVal & bit)));
    } else if (p.id == ZQProperty::kActivityRef) {
      if (removed)
        r.act = -1;
      else if (IsClassOf(p.value.pRef, ZQActivity::kClassId))
        r.act = p.value.pRef->GetKey();
    } else if (p.id == ZQProperty::kArrowType) {
      // The merge bit survives a new letter: 0xC9 ('I' with the bit) set to 'O' (0x4F) becomes
      // 0x80 | 0x4F = 0xCF. The branch for the merge flag keeps the letter in the same way.
      r.arrtype =
          static_cast<BYTE>((r.arrtype & kUsageMergeBit) | (removed ? 0 : (p.value.byVal & 0x7F)));
    } else if (p.id == ZQProperty::kMergeChangeFlag) {
      r.arrtype =
          static_cast<BYTE>((r.arrtype & 0x7F) | (removed ? 0 : (p.value.byVal & kUsageMergeBit)));
    } else if (!crud) {
      // Only RemoveProperty can leave such a record.
      return 0;
    }
  }
  return 1;
}

int ZQUsageRecord::Commit(ZQModel*, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  const int ok = IsCrud() ? CommitTo(m, m->cruds, m->crud_ids, m->ncruds, m->crudslots)
                          : CommitTo(m, m->iruns, m->irun_ids, m->nirun, m->irunslots);
  // On failure the properties stay pending and the object dirty, so a later Commit can try again.
  if (!ok) return 0;
  ResetDirty();
  RemoveProperties();
  return 1;
}

int ZQUsageRecord::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  UsageFields f{};
  ZQModel* zq = GetModel();
  if (!zq || !Fields(XVModelOf(this), IsCrud(), m_lKey, f)) return 0;
  if (id == ZQProperty::kActivityRef) return zq->TransActivityRef(*f.act, value);
  if (id == ZQProperty::kArrowType) {
    value.cVal = static_cast<CHAR>(*f.arrtype & 0x7F);
  } else if (id == ZQProperty::kMergeChangeFlag) {
    value.byVal = *f.arrtype & kUsageMergeBit;
  } else if (const BYTE bit = FlagBit(IsCrud(), id)) {
    value.byVal = *f.cflags & bit;
  } else {
    return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

int ZQUsageRecord::IsValid() {
  if (!LiveRef(this, ZQProperty::kActivityRef, ZQActivity::kClassId)) return 0;
  uProp v;
  DWORD f = 0;
  if (GetProperty(ZQProperty::kArrowType, v, f) && f != PROP_REMOVED && v.cVal == 0) return 0;
  const bool crud = IsCrud();
  // One set flag is enough; a flag whose removal is still pending does not count, even if the
  // record has its bit.
  for (LONG id : {crud ? ZQProperty::kCreateFlag : ZQProperty::kInsertFlag, ZQProperty::kReadFlag,
                  ZQProperty::kUpdateFlag, crud ? ZQProperty::kDeleteFlag : ZQProperty::kNullFlag})
    if (GetProperty(id, v, f) && f != PROP_REMOVED && v.byVal != 0) return 1;
  return 0;
}

void ZQUsageRecord::DeleteArdelObject(sModel* m) {
  UsageFields f{};
  if (!Fields(m, IsCrud(), m_lKey, f)) return;
  delete *f.id;
  *f.id = nullptr;
  m_pOriginId = nullptr;
  m_ownsId = false;
  // The count has to be lowered before icom is overwritten, since icom tells whether the record
  // was in use.
  if (*f.icom != kFreeDataUsageSlot) IsCrud() ? --m->ncruds : --m->nirun;
  *f.icom = *f.act = *f.key3 = -1;
}
