/*
 * Moves cost centres and activity costs between the API objects and the records of an sModel. An
 * object's key is the index of its record, and -1 means that there is none yet. Changes wait in
 * the object until Commit takes a free record or adds one, writes the pending values and drops the
 * property list. A cost reaches its record through its owner activity, a cost centre through the
 * model's table. The identifier belongs to the record once there is one and to the object before
 * that, which decides who deletes it.
 */
#include "procdata/objectapi/zq_cost.h"

#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"

using namespace pm::procdata::zq;

// ------------------------------------------------------------ ZQCostCenter

ZQCostCenter::ZQCostCenter(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQCostCenter::~ZQCostCenter() {
  // With a key the identifier sits in the record's qnid, which outlives this object; deleting it
  // here would leave a dangling pointer in the table.
  if (m_lKey < 0) delete m_pOriginId;
}

int ZQCostCenter::GetZQID(VARIANT& id) {
  sModel* m = XVModelOf(this);
  if (m_lKey >= 0 && m && m->costctrs && m_lKey < m->costctrslots)
    m_pOriginId = SetOriginId(&m->costctrs[m_lKey].qnid);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQCostCenter::PValueIsValid(LONG id, uProp v) {
  if (id == ZQProperty::kName) return v.pszVal != nullptr;
  return id == ZQProperty::kDefinitionString;
}

int ZQCostCenter::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  if (m_lKey < 0 || !m->costctrs || m_lKey >= m->costctrslots) {
    // A free slot is reused before the table grows by one, so the first centre of a model without
    // a table lands in slot 0 and costctrslots becomes 1.
    int at = FirstFreeSlot(m->costctrs, m->costctrs ? m->costctrslots : 0);
    if (at < 0) {
      const int slots = m->costctrs ? m->costctrslots : 0;
      if (!pm::procdata::GrowTable(m->costctrs, slots, slots + 1)) return 0;
      at = slots;
      m->costctrslots = slots + 1;
    }
    ++m->ncostctrs;
    sCcent& c = m->costctrs[at];
    c.inuse = 1;
    TakeIdSlot(c.qnid, m_pOriginId);
    m_lKey = at;
    EnterIndex(zqModel, kZQCostCenters, at, this);
  }
  sCcent& c = m->costctrs[m_lKey];
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    if (IsPending(r)) {
      if (r.id == ZQProperty::kName && r.value.pszVal) CommitTextProp(r, &c.name);
      if (r.id == ZQProperty::kDefinitionString) CommitTextProp(r, &c.defn);
    } else if (r.state == PROP_REMOVED) {
      // A cost centre cannot lose its name.
      if (r.id == ZQProperty::kName) return 0;
      if (r.id == ZQProperty::kDefinitionString) ClearTextProp(r, &c.defn);
    }
  }
  ResetDirty();
  RemoveProperties();
  return 1;
}

int ZQCostCenter::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sModel* m = XVModelOf(this);
  if (m_lKey < 0 || !m || !m->costctrs || m_lKey >= m->costctrslots) return 0;
  const sCcent& c = m->costctrs[m_lKey];
  if (id == ZQProperty::kName)
    value.pszVal = c.name;
  else if (id == ZQProperty::kDefinitionString)
    value.pszVal = c.defn;
  else
    return 0;
  flags = PROP_LOADED;
  return 1;
}

int ZQCostCenter::IsValid() {
  uProp v;
  DWORD f = 0;
  return GetProperty(ZQProperty::kName, v, f) && f != PROP_REMOVED && v.pszVal && *v.pszVal;
}

void ZQCostCenter::DeleteArdelObject(sModel* m) {
  if (m_lKey < 0 || !m || !m->costctrs || m_lKey >= m->costctrslots) return;
  sCcent& c = m->costctrs[m_lKey];
  c.name = static_cast<char*>(farzfree(c.name));
  c.defn = static_cast<char*>(farzfree(c.defn));
  delete c.qnid;
  c.qnid = nullptr;
  m_pOriginId = nullptr;
  // The count drops only for a record in use, so deleting the same centre twice lowers ncostctrs
  // once. The slot itself stays, and the keys of the centres behind it remain right.
  if (c.inuse) --m->ncostctrs;
  c.inuse = 0;
  dirty_mod(m);
}

// ---------------------------------------------------------- ZQActivityCost

ZQActivityCost::ZQActivityCost(ZQActivity* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQActivityCost::~ZQActivityCost() {
  if (m_ownsId) delete m_pOriginId;
}

sActiv* ZQActivityCost::ActivityRecord() {
  auto* activity = dynamic_cast<ZQBaseActivity*>(m_pOwner);
  return activity ? activity->Record() : nullptr;
}

// Looks the record up anew at each call, because Commit can replace or grow the activity's costs
// array and an older pointer would then be stale.
sAcost* ZQActivityCost::Record() {
  sActiv* a = ActivityRecord();
  if (!a || m_lKey < 0 || !a->costs || m_lKey >= a->ncosts) return nullptr;
  return &a->costs[m_lKey];
}

int ZQActivityCost::GetZQID(VARIANT& id) {
  sAcost* c = Record();
  // Set afresh from whether a record exists, since the destructor relies on it to delete the
  // identifier only when no record holds it.
  m_ownsId = !c;
  m_pOriginId = SetOriginId(c ? &c->qnid : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQActivityCost::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kCost:
      return 1;
    case ZQProperty::kCostCenterRef:
      return !v.pRef || IsClassOf(v.pRef, ZQCostCenter::kClassId);
    case ZQProperty::kOverrideLeavesFlag:
      return IsByteInRange(v, 1, 2);
    default:
      return 0;
  }
}

int ZQActivityCost::Commit(ZQModel*, sModel*) {
  if (!IsDirty()) return 1;
  sActiv* a = ActivityRecord();
  if (!a) return 0;
  if (!Record()) {
    int at = -1;
    if (!a->costs) a->ncosts = 0;
    if (!a->costs || a->ncosts == 0) {
      auto* costs = static_cast<sAcost*>(farzcalloc(1, sizeof(sAcost)));
      if (!costs) return 0;
      farzfree(a->costs);
      a->costs = costs;
      a->ncosts = 1;
      at = 0;
    } else {
      // ovflags doubles as the in-use mark: 0 is a free record, and a taken one starts at 1. With
      // ovflags 1, 0, 2 in the array the new cost gets key 1.
      for (int i = 0; i < a->ncosts && at < 0; ++i)
        if (a->costs[i].ovflags == 0) at = i;
      if (at < 0) {
        if (!pm::procdata::GrowTable(a->costs, a->ncosts, a->ncosts + 1)) return 0;
        at = a->ncosts++;
      }
    }
    sAcost& c = a->costs[at];
    c.ovflags = 1;
    // No centre until one is set: a zero-filled record would name the first.
    c.ccent = -1;
    TakeIdSlot(c.qnid, m_pOriginId);
    m_ownsId = false;
    m_lKey = at;
  }
  sAcost& c = a->costs[m_lKey];
  bool freed = false;
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    if (IsPending(r)) {
      if (r.id == ZQProperty::kCost) c.cost = r.value.dVal;
      if (r.id == ZQProperty::kCostCenterRef && IsClassOf(r.value.pRef, ZQCostCenter::kClassId))
        c.ccent = r.value.pRef->GetKey();
      // Only the two low bits change: ovflags 1 with the value 2 gives (1 & ~3) | 2 = 2.
      // PValueIsValid admits 1 and 2 but not 0, which would mark the record free.
      if (r.id == ZQProperty::kOverrideLeavesFlag)
        c.ovflags = static_cast<BYTE>((c.ovflags & ~3) | (r.value.byVal & 3));
    } else if (r.state == PROP_REMOVED) {
      if (r.id == ZQProperty::kCost) c.cost = 0.0;
      if (r.id == ZQProperty::kCostCenterRef) {
        c.ccent = -1;
        c.ovflags = 0;
        freed = true;
      }
      // Back to 1, not 0, since 0 would free the record; one already freed in this loop by the
      // removed centre stays at 0.
      if (r.id == ZQProperty::kOverrideLeavesFlag && c.ovflags) c.ovflags = 1;
    }
  }
  // Both tests are needed: a removed centre sets ovflags to 0, but an override flag pending later
  // in the same property array sets it to 1 or 2 again, and the record then stays in use without a
  // centre.
  if (freed && c.ovflags == 0) {
    // The record is free for the next cost: this object gives it up and
    // keeps its identifier as its own, so that no two objects share one.
    c.qnid = nullptr;
    m_ownsId = true;
    m_lKey = -1;
  }
  ResetDirty();
  RemoveProperties();
  return 1;
}

int ZQActivityCost::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  const sAcost* c = Record();
  if (!c) return 0;
  switch (id) {
    case ZQProperty::kCost:
      value.dVal = c->cost;
      break;
    case ZQProperty::kOverrideLeavesFlag:
      value.byVal = c->ovflags & 3;
      break;
    case ZQProperty::kCostCenterRef: {
      ZQModel* zq = GetModel();
      return zq ? zq->TransCostCenterRef(c->ccent, value) : 0;
    }
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

int ZQActivityCost::IsValid() {
  return LiveRef(this, ZQProperty::kCostCenterRef, ZQCostCenter::kClassId) != nullptr;
}

void ZQActivityCost::DeleteArdelObject(sModel*) {
  sAcost* c = Record();
  if (!c) return;
  c->ccent = -1;
  c->cost = 0.0;
  delete c->qnid;
  c->qnid = nullptr;
  m_pOriginId = nullptr;
  m_ownsId = false;
  // 0 makes the record available to a later Commit; the array keeps its length, so the keys of the
  // activity's other costs do not shift.
  c->ovflags = 0;
}
