/*
 * Carries UDP definitions and their categories between API objects and the model's tables. Reads
 * ask the object's own properties first, then the record at index m_lKey. Commit picks or grows a
 * slot, hands the identifier over to the record and writes the changed properties; the dirty state
 * is reset last. A category's slot number is also its bit number in a definition's catbits and in
 * the four display sets, so these have to grow along with the categories. Removed list values are
 * only queued by Commit: ZQRunUdpValueRemovals deletes them later, and ZQFreeUdpValueRemovals
 * empties the queue.
 */
#include "procdata/objectapi/zq_udp.h"

#include <algorithm>
#include <new>
#include <vector>

#include "procdata/core/heap.h"
#include "procdata/core/udp.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_udp_values.h"

using namespace pm::procdata::zq;
using pm::procdata::IsListType;

namespace {

// The four ids must stay consecutive and in the order of catsets: the code tests them as a range
// and subtracts the first to get the index, so 849 means catsets[2].
constexpr LONG kDispFlags[4] = {847, 848, 849, 850};

// One queue serves all models, and an entry names only a definition and a value index. It
// therefore has to be run against the model whose commit filled it, and freed before another
// model's commit.
ZQUdpValueRemoval* g_removals = nullptr;
LONG g_removalCount = 0;
LONG g_removalAlloc = 0;

sModel* XVModel(ZQBase* o) {
  ZQModel* m = o->GetModel();
  return m ? m->GetXVModel() : nullptr;
}

bool IsDateType(int t) { return t == 6 || t == 11; }
bool IsRealType(int t) { return t == 7 || t == 12; }

std::size_t ValueWidth(int type) {
  switch (type) {
    case XVUdpDataType::kTextList:
    case XVUdpDataType::kCommandList:
      return sizeof(char*);
    case XVUdpDataType::kIntegerList:
      return sizeof(LONG);
    case XVUdpDataType::kDateList:
      return sizeof(uDate);
    case XVUdpDataType::kRealList:
      return sizeof(double);
    default:
      return sizeof(BYTE);
  }
}

// The sequence number of a category object, -1 when it has none.
LONG CategorySlot(ZQBase* category) {
  if (!category || category->GetObjectType() != ZQUDPCategory::kClassId) return -1;
  uProp v;
  DWORD f = 0;
  // Going through GetProperty also finds the number set on a category not yet committed, which is
  // the slot its own commit will ask for. A new category without a number gives -1, so it has to
  // be committed before a definition that refers to it. A removed property still answers 1, hence
  // the test of the flags.
  if (!category->GetProperty(ZQProperty::kSequenceNumber, v, f) || f == PROP_REMOVED) return -1;
  return v.lVal >= 0 && v.lVal <= kZQMaxUdpSlot ? v.lVal : -1;
}

// A grown, zero-filled copy of a block of old elements; the old block stays
// when it cannot be made.
template <typename T>
bool GrowBlock(T*& block, int old, int want) {
  if (!block) {
    block = static_cast<T*>(farzcalloc(static_cast<DWORD>(want), sizeof(T)));
    return block != nullptr;
  }
  return old >= want || pm::procdata::GrowTable(block, old, want);
}

}  // namespace

// Makes room in names, ids and display sets together. The limit is kZQMaxUdpSlot + 1 because
// capacity is a count, not an index. The tables never shrink: on 32 slots, a capacity of 40 gives
// 40 and one of 10 leaves 32. The first names block gets at least 32.
int ZQGrowUdpCategories(sModel* m, LONG capacity) {
  if (!m || capacity < 0 || capacity > kZQMaxUdpSlot + 1) return 0;
  const int old = m->udpcat_names ? m->udpcatslots : 0;
  const int oldIds = m->udpcat_ids ? m->udpcatslots : 0;
  const LONG want = std::max<LONG>({capacity, old, m->udpcat_names ? 0 : 32});
  if (!GrowBlock(m->udpcat_names, old, want) || !GrowBlock(m->udpcat_ids, oldIds, want)) return 0;
  try {
    for (RWBitVec*& set : m->catsets) {
      if (!set) set = new RWBitVec(32);
      if (set->length() < static_cast<std::size_t>(want))
        set->resize(static_cast<std::size_t>(want));
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // Raised last, so that the count never promises more than the blocks hold, even after one of the
  // early returns.
  m->udpcatslots = std::max<int>(m->udpcatslots, want);
  return 1;
}

// ---------------------------------------------------------- ZQUDPDefinition

ZQUDPDefinition::ZQUDPDefinition(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQUDPDefinition::~ZQUDPDefinition() {
  DestroyChildren();
  // Without a key the object still owns its identifier. Once it has a record, the record's qnid
  // holds it, and freeing it here would leave that pointer dangling.
  if (m_lKey < 0) delete m_pOriginId;
}

int ZQUDPDefinition::GetZQID(VARIANT& id) {
  sModel* m = XVModel(this);
  if (m_lKey >= 0 && m && m->udfs && m_lKey < m->udfslots)
    m_pOriginId = SetOriginId(&m->udfs[m_lKey].qnid);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQUDPDefinition::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kName:
      return v.pszVal && v.pszVal[0] != '0';
    case ZQProperty::kCategories:
      return 1;
    case ZQProperty::kValueType:
      return IsByteInRange(v, 0, 13);
    case ZQProperty::kPrecision:
    case ZQProperty::kDateStyleFlag:
      // Style and precision are kept in the low seven bits of fmt, so 127 is the most that fits;
      // the top bit is the multi-select flag.
      return IsByteInRange(v, 0, 127);
    case ZQProperty::kSequenceNumber:
      return IsLongInRange(v, 0, kZQMaxUdpSlot);
    case ZQProperty::kUDPDescription:
      return 1;
    case ZQProperty::kUDPMultiSelectFlag:
      return v.byVal == 0 || v.byVal == 0x80;
    default:
      return 0;
  }
}

int ZQUDPDefinition::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sModel* m = XVModel(this);
  if (m_lKey < 0 || !m || !m->udfs || m_lKey >= m->udfslots) return 0;
  const sUdf& u = m->udfs[m_lKey];
  switch (id) {
    case ZQProperty::kSequenceNumber:
      value.lVal = m_lKey;
      break;
    case ZQProperty::kName:
      value.pszVal = u.name;
      break;
    case ZQProperty::kUDPDescription:
      value.pszVal = u.descr;
      break;
    case ZQProperty::kValueType:
      value.byVal = u.type;
      break;
    case ZQProperty::kDateStyleFlag:
      if (!IsDateType(u.type)) return 0;
      value.byVal = u.fmt & 0x7F;
      break;
    case ZQProperty::kPrecision:
      if (!IsRealType(u.type)) return 0;
      value.byVal = u.fmt & 0x7F;
      break;
    case ZQProperty::kUDPMultiSelectFlag:
      if (!IsListType(u.type)) return 0;
      value.byVal = u.fmt & 0x80;
      break;
    case ZQProperty::kCategories: {
      const std::size_t want = u.catbits ? u.catbits->sum() : 0;
      if (!want) return 0;
      auto* items = static_cast<ZQBase**>(farzcalloc(static_cast<DWORD>(want), sizeof(ZQBase*)));
      if (!items) return 0;
      ZQModel* zq = GetModel();
      LONG found = 0;
      // Stopping at want keeps c from going past the last set bit, which matters when catbits is
      // shorter than udpcatslots because categories were added later. With bits 1 and 3 set, want
      // is 2 and the loop ends after c = 3.
      for (int c = 0; c < m->udpcatslots && static_cast<std::size_t>(found) < want; ++c) {
        if (!u.catbits->testBit(static_cast<std::size_t>(c))) continue;
        uProp ref = ZQNullValue();
        if (zq) zq->TransUdpCategoryRef(c, ref);
        items[found++] = ref.pRef;
      }
      // Bits past udpcatslots are not found, so the count is found and not want. The array is
      // newly allocated for each call.
      value.refs = {found, items};
      break;
    }
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

void ZQUDPDefinition::DeleteArdelObject(sModel*) {
  if (m_lKey < 0) return;
  AddDeferredDelete(8, 8, m_lKey, -1);
  m_pOriginId = nullptr;
}

int ZQUDPDefinition::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  // Everything that may have to grow grows first, so that a failure leaves
  // the model as it was.
  LONG capacity = m->udpcatslots;
  // Finds the room the pending category references need: with 32 slots and a reference to slot 40,
  // capacity becomes 41. A reference without a slot reads -1 and changes nothing.
  if (sProp* cats = FindRecord(this, ZQProperty::kCategories); cats && IsPending(*cats))
    for (LONG e = 0; cats->value.refs.items && e < cats->value.refs.count; ++e) {
      const LONG n = CategorySlot(cats->value.refs.items[e]);
      if (n >= capacity) capacity = n + 1;
    }
  if (capacity > m->udpcatslots && !ZQGrowUdpCategories(m, capacity)) return 0;
  const bool isNew = m_lKey < 0 || !m->udfs || m_lKey >= m->udfslots;
  int at = isNew ? FirstFreeSlot(m->udfs, m->udfslots) : m_lKey;
  if (at < 0) {
    if (!pm::procdata::GrowTable(m->udfs, m->udfslots, m->udfslots + 1)) return 0;
    at = m->udfslots++;
  }
  // Taken only after the growth, which may move the table and leave an earlier reference dangling.
  sUdf& u = m->udfs[at];
  if (!u.catbits) {
    u.catbits = new (std::nothrow) RWBitVec(static_cast<std::size_t>(m->udpcatslots));
    if (!u.catbits) return 0;
  }
  if (isNew) {
    ++m->nudfs;
    // A free slot another definition took before (it was committed without
    // a type) goes to this one; the other keeps its identifier.
    ZQBase* previous = nullptr;
    if (zqModel) {
      const std::vector<ZQBase*>& table = zqModel->GetIndexTable(kZQUdpDefinitions);
      if (static_cast<std::size_t>(at) < table.size())
        previous = table[static_cast<std::size_t>(at)];
    }
    // The key comparison makes sure that the earlier object still sits on this slot. It is
    // detached before qnid is overwritten; with no such object, an identifier left in the record
    // is freed instead.
    if (previous && previous != this && previous->GetKey() == at)
      static_cast<ZQUDPDefinition*>(previous)->DetachRecord();
    else if (u.qnid != m_pOriginId)
      delete u.qnid;
    u.qnid = m_pOriginId;
    m_lKey = at;
    EnterIndex(zqModel, kZQUdpDefinitions, at, this);
  }
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    if (r.state == PROP_FREE || r.state == PROP_LOADED) continue;
    const bool removed = r.state == PROP_REMOVED;
    switch (r.id) {
      case ZQProperty::kSequenceNumber:
        // The record chosen above stays the definition's record.
        break;
      case ZQProperty::kDateStyleFlag:
      case ZQProperty::kPrecision:
      case ZQProperty::kUDPMultiSelectFlag: {
        uProp t;
        DWORD f = 0;
        // The new type may be waiting in a later entry of this loop, so GetProperty is asked;
        // u.type could still be the old one.
        if (!GetProperty(ZQProperty::kValueType, t, f)) return 0;
        const int type = f == PROP_REMOVED ? 0 : t.byVal;
        if (r.id == ZQProperty::kUDPMultiSelectFlag) {
          // The two kinds of setting share fmt, so each assignment keeps the other's bits: with
          // fmt 0x83, a precision of 2 gives 0x82. A setting that does not fit the type is left
          // unwritten.
          if (IsListType(type)) u.fmt = static_cast<BYTE>((u.fmt & 0x7F) | (r.value.byVal & 0x80));
        } else if (r.id == ZQProperty::kDateStyleFlag ? IsDateType(type) : IsRealType(type)) {
          u.fmt = static_cast<BYTE>((u.fmt & 0x80) | (r.value.byVal & 0x7F));
        }
        break;
      }
      case ZQProperty::kValueType:
        u.type = r.value.byVal;
        break;
      case ZQProperty::kName:
        // A name cannot be removed: the entry goes back to loaded and the record keeps its text.
        if (removed)
          r.state = PROP_LOADED;
        else if (r.value.pszVal)
          CommitTextProp(r, &u.name);
        break;
      case ZQProperty::kUDPDescription:
        CommitTextProp(r, &u.descr);
        break;
      case ZQProperty::kCategories:
        if (removed) {
          delete u.catbits;
          u.catbits = nullptr;
          break;
        }
        for (LONG e = 0; r.value.refs.items && e < r.value.refs.count; ++e) {
          const LONG n = CategorySlot(r.value.refs.items[e]);
          if (n < 0) continue;
          // Bit n needs a length of n + 1, and the vector may date from a time with fewer
          // categories.
          if (u.catbits->length() < static_cast<std::size_t>(n) + 1)
            u.catbits->resize(static_cast<std::size_t>(n) + 1);
          u.catbits->setBit(static_cast<std::size_t>(n));
        }
        break;
      default:
        break;
    }
  }
  // Has to follow the property loop, so that u.type is already the new type when the element width
  // is chosen.
  if (IsListType(u.type)) {
    LONG fresh = 0;
    for (ZQBase* child : GetChildArray()) {
      if (!child || child->GetObjectType() != ZQUDPValue::kClassId) continue;
      uProp v;
      DWORD f = 0;
      const sProp* seq = FindRecord(child, ZQProperty::kSequenceUDPValue);
      if (!child->GetProperty(ZQProperty::kSequenceUDPValue, v, f) ||
          (seq && seq->state == PROP_ADDED)) {
        ++fresh;
      } else if (seq && seq->state == PROP_REMOVED && child->GetKey() >= 0) {
        // The removed record reads 0: the value is named by its own index.
        ZQAddUdpValueRemoval(m_lKey, child->GetKey());
      }
    }
    if (fresh > 0) {
      if (!u.list) u.list = static_cast<sUdfList*>(farzcalloc(1, sizeof(sUdfList)));
      sUdfList* l = u.list;
      if (!l) return 0;
      // n is the length of vals and ids, and it has to cover nstr plus the fresh values: with n 4,
      // nstr 3 and fresh 2, both grow to 5. vals is grown through a local pointer, so a failure
      // leaves the record's own as it was. n is raised only once both blocks have the room.
      if (l->n < l->nstr + fresh) {
        const int want = l->vals ? l->nstr + fresh : fresh;
        const std::size_t width = ValueWidth(u.type);
        void* vals = l->vals;
        if (!vals)
          vals = farzcalloc(static_cast<DWORD>(want), static_cast<DWORD>(width));
        else if (!pm::procdata::GrowTable(vals, static_cast<DWORD>(l->n), static_cast<DWORD>(want),
                                          static_cast<DWORD>(width)))
          vals = nullptr;
        if (!vals) return 0;
        l->vals = vals;
        if (!GrowBlock(l->ids, l->n, want)) return 0;
        l->n = want;
      }
    }
  }
  ZQBase::Commit(zqModel, m);
  // Not reached after a failure, so the definition is still dirty then and a later Commit does not
  // skip it.
  ResetDirty();
  RemoveProperties();
  return 1;
}

// ------------------------------------------------------------ ZQUDPCategory

ZQUDPCategory::ZQUDPCategory(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQUDPCategory::~ZQUDPCategory() {
  if (m_lKey < 0) delete m_pOriginId;
}

int ZQUDPCategory::GetZQID(VARIANT& id) {
  sModel* m = XVModel(this);
  if (m_lKey >= 0 && m && m->udpcat_ids && m_lKey < m->udpcatslots)
    m_pOriginId = SetOriginId(&m->udpcat_ids[m_lKey]);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQUDPCategory::PValueIsValid(LONG id, uProp v) {
  if (id == ZQProperty::kSequenceNumber) return IsLongInRange(v, 0, kZQMaxUdpSlot);
  return id == ZQProperty::kName || (id >= kDispFlags[0] && id <= kDispFlags[3]);
}

int ZQUDPCategory::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sModel* m = XVModel(this);
  if (m_lKey < 0 || !m || m_lKey >= m->udpcatslots) return 0;
  if (id == ZQProperty::kName) {
    value.pszVal = m->udpcat_names ? m->udpcat_names[m_lKey] : nullptr;
  } else if (id == ZQProperty::kSequenceNumber) {
    value.lVal = m_lKey;
  } else if (id >= kDispFlags[0] && id <= kDispFlags[3]) {
    const RWBitVec* set = m->catsets[id - kDispFlags[0]];
    value.bVal = set && set->testBit(static_cast<std::size_t>(m_lKey)) ? 1 : 0;
  } else {
    return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

void ZQUDPCategory::DeleteArdelObject(sModel* model) {
  // A category without a slot keeps its own identifier (its destructor frees it).
  if (m_lKey < 0) return;
  if (model) DeleteUDPCategory(model, m_lKey);
  m_pOriginId = nullptr;
}

int ZQUDPCategory::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  // The slot: the category's own index; for a new category the sequence
  // number set, else the first slot no category holds. A category keeps its
  // slot: its identifier cannot be in two.
  LONG slot = m_lKey;
  if (sProp* seq = FindRecord(this, ZQProperty::kSequenceNumber);
      slot < 0 && seq && seq->state != PROP_REMOVED)
    slot = seq->value.lVal;
  if (slot < 0) {
    slot = 0;
    // A slot is free only when it has neither identifier nor name. If all of 32 slots are held,
    // the search ends at 32 and the growth below asks for 33.
    while (slot < m->udpcatslots &&
           ((m->udpcat_ids && m->udpcat_ids[slot]) || (m->udpcat_names && m->udpcat_names[slot])))
      ++slot;
  }
  if (slot > kZQMaxUdpSlot || !ZQGrowUdpCategories(m, slot + 1)) return 0;
  if (sProp* name = FindRecord(this, ZQProperty::kName); name && name->value.pszVal) {
    farzfree(m->udpcat_names[slot]);
    m->udpcat_names[slot] = name->value.pszVal;
    // The text changes owner without a copy, so the property must let go of it, or two owners
    // would hold one string.
    name->value.pszVal = nullptr;
  }
  // Only a slot without an identifier takes this one. From then on the key is set, and the
  // destructor no longer frees the identifier.
  if (!m->udpcat_ids[slot]) {
    m->udpcat_ids[slot] = m_pOriginId;
    m_lKey = slot;
    EnterIndex(zqModel, kZQUdpCategories, slot, this);
  }
  for (int s = 0; s < 4; ++s) {
    const sProp* flag = FindRecord(this, kDispFlags[s]);
    if (!flag) continue;
    // The growth above has made every set and given it a bit for slot, so no check is needed here.
    if (flag->value.bVal)
      m->catsets[s]->setBit(static_cast<std::size_t>(slot));
    else
      m->catsets[s]->clearBit(static_cast<std::size_t>(slot));
  }
  ResetDirty();
  RemoveProperties();
  return 1;
}

// --------------------------------------------------- UDP values to remove

int ZQAddUdpValueRemoval(LONG udf, LONG value) {
  if (!g_removals) {
    g_removals = static_cast<ZQUdpValueRemoval*>(farzcalloc(10, sizeof(ZQUdpValueRemoval)));
    if (!g_removals) return 0;
    g_removalAlloc = 10;
  }
  // Growing may move the block, so a pointer from ZQGetUdpValueRemovals is good only until the
  // next call of this function.
  if (g_removalCount >= g_removalAlloc) {
    if (!pm::procdata::GrowTable(g_removals, g_removalAlloc, g_removalAlloc + 10)) return 0;
    g_removalAlloc += 10;
  }
  g_removals[g_removalCount++] = {udf, value};
  return 1;
}

const ZQUdpValueRemoval* ZQGetUdpValueRemovals(LONG& count) {
  count = g_removalCount;
  return g_removals;
}

void ZQFreeUdpValueRemovals() {
  g_removals = static_cast<ZQUdpValueRemoval*>(farzfree(g_removals));
  g_removalCount = 0;
  g_removalAlloc = 0;
}

void ZQRunUdpValueRemovals(sModel* model) {
  // Sorts a copy and leaves the queue as it is; a second run before ZQFreeUdpValueRemovals would
  // delete by the same indexes again.
  std::vector<ZQUdpValueRemoval> order(g_removals, g_removals + (g_removals ? g_removalCount : 0));
  std::stable_sort(order.begin(), order.end(),
                   [](const ZQUdpValueRemoval& a, const ZQUdpValueRemoval& b) {
                     // Within a definition the highest index goes first, so that a deletion cannot
                     // shift one still to come: (2,1), (2,4), (1,0) run as (1,0), (2,4), (2,1).
                     return a.udf != b.udf ? a.udf < b.udf : a.value > b.value;
                   });
  for (const ZQUdpValueRemoval& r : order)
    if (model) DelUdpValueFromDef(model, r.udf, r.value);
}
