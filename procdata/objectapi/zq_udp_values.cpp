/*
 * Moves values between the objects that stand for UDP list values and UDP instances and the
 * records of the model. Reads try the object's own properties first and then the record found from
 * its key and its owner's key; a key below 0 means that no record exists yet. Commit writes
 * pending properties into the record, making one when needed, then clears them. An instance needs
 * a definition with a record before it can commit, and the definition's type code decides which
 * field or array element carries the value. Identifiers move from object to record at commit, and
 * m_ownsId tells which side deletes them.
 */
#include "procdata/objectapi/zq_udp_values.h"

#include "procdata/core/heap.h"
#include "procdata/core/udp.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_udp.h"

using namespace pm::procdata::zq;
using pm::procdata::IsListType;

namespace {

// Tested as a mask on a definition's fmt, so the other bits do not matter. With the bit set a
// selection goes through kValueOfRefSet, without it through kValueOfRef.
constexpr BYTE kMultiSelect = 0x80;

// Decides where an instance's record lives: activities and arrows keep a table of them, a label
// has at most one, on its net.
enum class OwnerKind { kNone, kActivity, kArrow, kLabel };

OwnerKind KindOf(ZQBase* owner) {
  if (!owner) return OwnerKind::kNone;
  const ZQClassId c = owner->GetObjectType();
  if (IsActivityLikeClass(c)) return OwnerKind::kActivity;
  if (c == ZQArrow::kClassId) return OwnerKind::kArrow;
  if (c == ZQArrowLabel::kClassId) return OwnerKind::kLabel;
  return OwnerKind::kNone;
}

// The instance table of an activity or arrow record; false without one.
bool InstanceTable(sModel* m, ZQBase* owner, sIudf**& udis, int*& count) {
  // A missing owner gets key -1 and so fails the same test as an owner that has no record yet.
  const LONG key = owner ? owner->GetKey() : -1;
  if (!m || key < 0) return false;
  switch (KindOf(owner)) {
    case OwnerKind::kActivity:
      if (!m->acts || key >= m->actslots || !m->acts[key].inuse) return false;
      // The addresses of the table pointer and the count are handed out, not their values, so that
      // a caller can store a moved table and a new count. The table pointer itself may still be
      // null, which callers check.
      udis = &m->acts[key].udis;
      count = &m->acts[key].nudis;
      return true;
    case OwnerKind::kArrow:
      if (!m->icoms || key >= m->icomslots || !m->icoms[key].inuse) return false;
      udis = &m->icoms[key].udis;
      count = &m->icoms[key].nudis;
      return true;
    default:
      return false;
  }
}

// The page and net of an arrow label: the net of the label's index on the
// page of the label's diagram.
sNet* LabelNet(sModel* m, ZQBase* label, sPage** page = nullptr) {
  // Two keys lead to the net: the diagram's key picks the entry in dgrs, the label's key picks the
  // net on that page. Each is checked against its own slot count, and page is written only on
  // success.
  ZQBase* diagram = label ? label->GetOwner() : nullptr;
  const LONG d = diagram ? diagram->GetKey() : -1;
  const LONG n = label ? label->GetKey() : -1;
  if (!m || d < 0 || n < 0 || !m->dgrs || d >= m->dgrslots || !m->dgrs[d].page) return nullptr;
  sPage* p = m->dgrs[d].page;
  if (!p->nets || n >= p->netslots) return nullptr;
  if (page) *page = p;
  return &p->nets[n];
}

// A swim lane line whose lanes come from a UDP: only its net holds an
// instance (any other net's arrow field is an arrow index).
bool IsLaneNet(const sPage& p, const sNet& n) {
  return p.lanes_by_udf == 1 && n.inuse && (n.labflags & kNetLabelSwimLane);
}

// Gives null for an index outside 0 to udfslots - 1, so callers can pass an unchecked key or the
// udf field of a record. It does not test whether the slot is in use.
const sUdf* Definition(sModel* m, int udf) {
  return m && m->udfs && udf >= 0 && udf < m->udfslots ? &m->udfs[udf] : nullptr;
}

// The definition object an instance names, null when it names none that
// has a record.
ZQBase* DefinitionOf(ZQBase* instance) {
  // GetProperty looks at the instance's own properties before its record, so a definition that has
  // been set but not committed is the one found here.
  uProp v;
  DWORD f = 0;
  if (!instance->GetProperty(ZQProperty::kDefinedByRef, v, f) || f == PROP_REMOVED) return nullptr;
  if (!IsClassOf(v.pRef, ZQUDPDefinition::kClassId) || v.pRef->GetKey() < 0) return nullptr;
  return v.pRef;
}

// The first value child of the definition object with the index.
ZQBase* ListValue(ZQBase* definition, LONG index) {
  // ZQChildren is a second base of the definition, unrelated to ZQBase, so reaching it from a
  // ZQBase pointer takes a dynamic_cast.
  auto* children = dynamic_cast<ZQChildren*>(definition);
  if (!children) return nullptr;
  for (ZQBase* child : children->GetChildArray())
    if (IsClassOf(child, ZQUDPValue::kClassId) && child->GetKey() == index) return child;
  return nullptr;
}

// The types whose value arrives as kStringUDPValue. Types 1, 2, 4, 8 and 10 store the string
// itself; 5 and 13 store only its first byte.
bool IsTextType(int t) {
  return t == 1 || t == 2 || t == 4 || t == 5 || t == 8 || t == 10 || t == 13;
}

// The count tells which member counts: above 1 the indexes are in the array many, at 1 the index
// is in one. The count is left as it was, so the caller must set it afterwards.
void FreeSelection(sIudf& rec) {
  if (rec.val.sel.count > 1) farzfree(rec.val.sel.many);
  rec.val.sel.many = nullptr;
}

// The old selection goes first because FreeSelection reads the old count. Going from three values
// to index 4 frees the array, then sets one to 4 and count to 1; setting the count first would
// leak the array.
void SelectOne(sIudf& rec, LONG index) {
  FreeSelection(rec);
  rec.val.sel.one = static_cast<short>(index);
  rec.val.sel.count = 1;
}

// A list value without a key has no position in its definition's list yet, so there is no index
// that a selection could store.
bool IsIndexedValue(ZQBase* v) { return IsClassOf(v, ZQUDPValue::kClassId) && v->GetKey() >= 0; }

// Selects the values of a multiple selection of two or more elements; 0
// when the index array cannot be made (the record is as it was).
int SelectMany(sIudf& rec, const ZQArray<ZQBase*>& set) {
  // The array grows only when the set is larger than the current selection; otherwise it is
  // reused. Elements without an index are skipped and the rest close up: a set with keys 4, -1 and
  // 7 leaves 4 and 7 in the array and a count of 2.
  const int n = set.count;
  const int have = rec.val.sel.count > 1 ? rec.val.sel.count : 0;
  WORD* many = have ? rec.val.sel.many : nullptr;
  if (have < n && !pm::procdata::GrowTable(many, have, n)) return 0;
  int written = 0;
  for (int e = 0; e < n; ++e)
    if (IsIndexedValue(set.items[e])) many[written++] = static_cast<WORD>(set.items[e]->GetKey());
  if (written >= 2) {
    rec.val.sel.many = many;
    rec.val.sel.count = static_cast<short>(written);
    return 1;
  }
  // One value or none left: no index array.
  const WORD first = written ? many[0] : 0;
  // The remaining index was copied to first above, since the array is gone after this. A set of
  // two with one indexed element ends as a count of 1 with the index in one, the form that readers
  // expect for a single value.
  farzfree(many);
  rec.val.sel.many = nullptr;
  rec.val.sel.count = static_cast<short>(written);
  if (written) rec.val.sel.one = static_cast<short>(first);
  return 1;
}

}  // namespace

// --------------------------------------------------------------- ZQUDPValue

ZQUDPValue::ZQUDPValue(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQUDPValue::~ZQUDPValue() {
  // Once the identifier sits in a record, the record owns it, and deleting it here would leave a
  // dangling pointer in the model.
  if (m_ownsId) delete m_pOriginId;
}

// Looks for the place in the records that holds the identifier: the list's ids entry for a
// definition's value, qnid2 for an instance's value. The instance's own identifier is in qnid, so
// the two do not collide.
int ZQUDPValue::GetZQID(VARIANT& id) {
  sModel* m = XVModelOf(this);
  PtUCObjectId** slot = nullptr;
  if (m_lKey >= 0 && m_pOwner && m_pOwner->GetKey() >= 0 && m) {
    if (IsClassOf(m_pOwner, ZQUDPDefinition::kClassId)) {
      const sUdf* u = Definition(m, m_pOwner->GetKey());
      if (u && u->list && u->list->ids && m_lKey < u->list->n) slot = &u->list->ids[m_lKey];
    } else if (auto* inst = dynamic_cast<ZQUDPInstance*>(m_pOwner)) {
      if (sIudf* rec = inst->Record()) slot = &rec->qnid2;
    }
  }
  // Without a place in a record the object's own pointer serves as the slot, and the object must
  // delete the identifier itself.
  m_ownsId = !slot;
  m_pOriginId = SetOriginId(slot ? slot : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

// Checks the value alone, not whether the property fits the definition's type. Commit does that,
// and passes over a value whose type does not match.
int ZQUDPValue::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kFloatUDPValue:
    case ZQProperty::kStringUDPValue:
    case ZQProperty::kIntUDPValue:
      return 1;
    case ZQProperty::kDateUDPValue:
      return IsDateOrNoDate(v);
    case ZQProperty::kSequenceUDPValue:
      return v.sVal >= 0;
    default:
      return 0;
  }
}

// A property held by the object wins over the record. Otherwise the owner decides: under a
// definition the key is a position in its list, under an instance the value comes from the
// instance's single record.
int ZQUDPValue::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sModel* m = XVModelOf(this);
  if (m_lKey < 0 || !m_pOwner) return 0;
  if (IsClassOf(m_pOwner, ZQUDPDefinition::kClassId)) {
    const sUdf* u = Definition(m, m_pOwner->GetKey());
    // The limit is nstr, the number of values in the list, and not n, its room: entries from nstr
    // to n - 1 hold no value yet.
    if (!u || !IsListType(u->type) || !u->list || !u->list->vals || m_lKey >= u->list->nstr)
      return 0;
    const void* vals = u->list->vals;
    const int t = u->type;
    // vals is untyped, and its element type follows from the definition's type: double for 12,
    // uDate for 11, string pointer for 8 and 10, byte for 13, LONG for 9. A cast that does not
    // match the type would read at the wrong stride.
    if (id == ZQProperty::kFloatUDPValue && t == 12) {
      value.dVal = static_cast<const double*>(vals)[m_lKey];
    } else if (id == ZQProperty::kDateUDPValue && t == 11) {
      const uDate& d = static_cast<const uDate*>(vals)[m_lKey];
      value.date = ZQPackDate(d.year, d.month, d.day);
    } else if (id == ZQProperty::kStringUDPValue && (t == 8 || t == 10)) {
      // The pointer refers to the string in the record, not to a copy, so it is good only until
      // the record changes.
      value.pszVal = static_cast<char* const*>(vals)[m_lKey];
    } else if (id == ZQProperty::kStringUDPValue && t == 13) {
      value.byVal = static_cast<const BYTE*>(vals)[m_lKey];
    } else if (id == ZQProperty::kIntUDPValue && t == 9) {
      value.lVal = static_cast<const LONG*>(vals)[m_lKey];
    } else if (id == ZQProperty::kSequenceUDPValue) {
      value.sVal = static_cast<SHORT>(m_lKey);
    } else {
      return 0;
    }
  } else {
    auto* inst = dynamic_cast<ZQUDPInstance*>(m_pOwner);
    const sIudf* rec = inst ? inst->Record() : nullptr;
    const sUdf* u = rec ? Definition(m, rec->udf) : nullptr;
    if (!u) return 0;
    const int t = u->type;
    if (id == ZQProperty::kFloatUDPValue && t == 7) {
      value.dVal = rec->val.dval;
    } else if (id == ZQProperty::kDateUDPValue && t == 6) {
      value.date = ZQPackDate(rec->val.date.year, rec->val.date.month, rec->val.date.day);
    } else if (id == ZQProperty::kStringUDPValue && (t == 1 || t == 2 || t == 4)) {
      value.pszVal = rec->val.text;
    } else if (id == ZQProperty::kStringUDPValue && t == 5) {
      value.byVal = rec->val.cval;
    } else if (id == ZQProperty::kIntUDPValue && t == 3) {
      value.lVal = rec->val.ival;
    } else if (id == ZQProperty::kSequenceUDPValue && IsListType(t)) {
      // For a list type the instance stores no value of its own, only the position of the chosen
      // one in the definition's list.
      value.sVal = rec->val.sel.one;
    } else {
      return 0;
    }
  }
  flags = PROP_LOADED;
  return 1;
}

// Finds the type through the definition that owns the value or through the one named by the
// instance's record; -1 means there is no such record. Pending changes of definition are not
// considered.
int ZQUDPValue::StoredType() {
  sModel* m = XVModelOf(this);
  if (m_lKey < 0 || !m_pOwner) return -1;
  const sUdf* u = nullptr;
  if (IsClassOf(m_pOwner, ZQUDPDefinition::kClassId)) {
    u = Definition(m, m_pOwner->GetKey());
  } else {
    auto* inst = dynamic_cast<ZQUDPInstance*>(m_pOwner);
    const sIudf* rec = inst ? inst->Record() : nullptr;
    u = rec ? Definition(m, rec->udf) : nullptr;
  }
  return u ? u->type : -1;
}

int ZQUDPValue::GetPropertyAsText(LONG id, std::string& text) {
  if (id == ZQProperty::kStringUDPValue) {
    // A pending value is a text whatever the definition.
    uProp pending = ZQNullValue();
    DWORD flags = 0;
    const int t = StoredType();
    // The base call serves only to see whether the object holds the property itself. If not, the
    // record has a single byte in byVal instead of a string pointer, so the text is built here: 65
    // gives "A", 0 gives an empty text.
    if ((t == 5 || t == 13) && !ZQBase::GetProperty(id, pending, flags)) {
      uProp value = ZQNullValue();
      if (!GetProperty(id, value, flags)) return 0;
      text = value.byVal ? std::string(1, static_cast<char>(value.byVal)) : std::string();
      return 1;
    }
  }
  return ZQBase::GetPropertyAsText(id, text);
}

// Works in three steps: find the target and refuse if there is none, collect the pending values,
// then write them. Every return of 0 comes before the first change, so a refused commit leaves
// both the record and the pending properties whole.
int ZQUDPValue::Commit(ZQModel*, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  auto* inst = dynamic_cast<ZQUDPInstance*>(m_pOwner);
  ZQBase* def = IsClassOf(m_pOwner, ZQUDPDefinition::kClassId) ? m_pOwner
                : inst                                         ? DefinitionOf(inst)
                                                               : nullptr;
  // The definition is checked through the const lookup first; only then is it safe to index udfs
  // for writing.
  const sUdf* found = def ? Definition(m, def->GetKey()) : nullptr;
  if (!found) return 0;
  sUdf& u = m->udfs[def->GetKey()];
  const int type = u.type;
  // Where the value goes is settled before anything leaves the records.
  LONG index = m_lKey;
  sIudf* rec = nullptr;
  if (!inst) {
    if (!IsListType(type) || !u.list || !u.list->ids || !u.list->vals) return 0;
    // A new value goes behind the last one. With nstr at 3 it gets index 3, which needs n to be at
    // least 4.
    if (index < 0) index = u.list->nstr;
    // The definition's commit makes room for its new values.
    if (index >= u.list->n) return 0;
  } else if (!(rec = inst->Record())) {
    return 0;
  }
  bool hasDate = false, hasReal = false, hasInt = false;
  DWORD date = 0;
  double real = 0.0;
  LONG number = 0;
  char* text = nullptr;
  // Only properties that fit the definition's type are picked up. The has flags keep a real 0
  // apart from a value that was not set.
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    if (r.state == PROP_FREE || r.state == PROP_REMOVED) continue;
    if (r.id == ZQProperty::kDateUDPValue && (type == 6 || type == 11))
      hasDate = true, date = r.value.date;
    if (r.id == ZQProperty::kFloatUDPValue && (type == 7 || type == 12))
      hasReal = true, real = r.value.dVal;
    if (r.id == ZQProperty::kIntUDPValue && (type == 3 || type == 9))
      hasInt = true, number = r.value.lVal;
    // The string is taken out of the property and the pointer cleared, so that it has one owner. A
    // later string replaces an earlier one, and a type that stores no text has it freed at once.
    if (r.id == ZQProperty::kStringUDPValue && r.value.pszVal) {
      farzfree(text);
      text = IsTextType(type) ? r.value.pszVal : static_cast<char*>(farzfree(r.value.pszVal));
      r.value.pszVal = nullptr;
    }
  }
  const uDate day = {ZQDateYear(date), ZQDateMonth(date), ZQDateDay(date)};
  if (!inst) {
    // Only a new value raises the count; one that already has a key overwrites its own entry.
    if (m_lKey < 0) {
      m_lKey = index;
      ++u.list->nstr;
    }
    TakeIdSlot(u.list->ids[index], m_pOriginId);
    void* vals = u.list->vals;
    switch (type) {
      case 8:
      case 10:
        // No pending text leaves the stored string as it is. Clearing text after the handover
        // keeps the final farzfree from releasing a string the list now owns.
        if (text) {
          char*& slot = static_cast<char**>(vals)[index];
          farzfree(slot);
          slot = text;
          text = nullptr;
        }
        break;
      case 9:
        if (hasInt) static_cast<LONG*>(vals)[index] = number;
        break;
      case 11:
        if (hasDate) static_cast<uDate*>(vals)[index] = day;
        break;
      case 12:
        if (hasReal) static_cast<double*>(vals)[index] = real;
        break;
      case 13:
        // One byte is kept: "Yes" is stored as 'Y', and an empty string as 0.
        if (text) static_cast<BYTE*>(vals)[index] = static_cast<BYTE>(text[0]);
        break;
      default:
        break;
    }
  } else {
    // The value's identifier is recorded, so that the next tree gives the
    // value the same one.
    m_lKey = inst->GetKey();
    // The value shares the key of its instance, as it has no list position of its own; a key of 0
    // or more is what lets the read methods look into the record.
    TakeIdSlot(rec->qnid2, m_pOriginId);
    switch (type) {
      case 1:
      case 2:
      case 4:
        if (text) {
          // The comparison keeps the string that is about to be stored from being freed.
          if (rec->val.text != text) farzfree(rec->val.text);
          rec->val.text = text;
          text = nullptr;
        }
        break;
      case 3:
        if (hasInt) rec->val.ival = number;
        break;
      case 5:
        if (text) rec->val.cval = static_cast<BYTE>(text[0]);
        break;
      case 6:
        if (hasDate) rec->val.date = day;
        break;
      case 7:
        if (hasReal) rec->val.dval = real;
        break;
      default:
        break;
    }
  }
  // Frees a string that no case took over, such as that of types 5 and 13, from which only a byte
  // was copied.
  farzfree(text);
  m_ownsId = false;
  ResetDirty();
  RemoveProperties();
  return 1;
}

void ZQUDPValue::DeleteArdelObject(sModel*) {
  // A value below an instance has no entry to delete: it is part of the instance's record and goes
  // with it.
  if (m_lKey < 0 || !IsClassOf(m_pOwner, ZQUDPDefinition::kClassId) || m_pOwner->GetKey() < 0)
    return;
  // The identifier goes with the list element at the end of the commit.
  AddDeferredDelete(7, 7, m_lKey, m_pOwner->GetKey());
  // The list entry still holds the identifier until it is removed, so the object only lets go of
  // its pointer.
  m_pOriginId = nullptr;
  m_ownsId = false;
}

// ------------------------------------------------------------ ZQUDPInstance

ZQUDPInstance::ZQUDPInstance(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQUDPInstance::~ZQUDPInstance() {
  DestroyChildren();
  if (m_ownsId) delete m_pOriginId;
}

// The result points into the owner's table, which may move when an instance is added or deleted,
// so fetch it again after either. For a label the key only has to be 0 or more, since the net has
// a single record.
sIudf* ZQUDPInstance::Record() {
  sModel* m = XVModelOf(this);
  if (m_lKey < 0 || !m) return nullptr;
  if (KindOf(m_pOwner) == OwnerKind::kLabel) {
    sNet* net = LabelNet(m, m_pOwner);
    return net ? net->lane_udi : nullptr;
  }
  sIudf** udis = nullptr;
  int* count = nullptr;
  if (!InstanceTable(m, m_pOwner, udis, count) || !*udis || m_lKey >= *count) return nullptr;
  return &(*udis)[m_lKey];
}

int ZQUDPInstance::GetZQID(VARIANT& id) {
  sIudf* rec = Record();
  // With a record the identifier belongs to its qnid; without one the object keeps and deletes it.
  m_ownsId = !rec;
  m_pOriginId = SetOriginId(rec ? &rec->qnid : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQUDPInstance::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kDefinedByRef:
      if (!IsClassOf(v.pRef, ZQUDPDefinition::kClassId)) return 0;
      // One value per definition: an object that has an instance of the
      // definition takes no second one (its commit could keep only one).
      if (auto* siblings = dynamic_cast<ZQChildren*>(m_pOwner)) {
        for (ZQBase* other : siblings->GetChildArray()) {
          // A sibling marked for deletion does not count, so its definition can be given to a new
          // instance before the old one is gone.
          if (!other || other == this || !IsClassOf(other, kClassId) || other->ToDelete()) continue;
          uProp def;
          DWORD f = 0;
          if (other->GetProperty(ZQProperty::kDefinedByRef, def, f) && f != PROP_REMOVED &&
              def.pRef == v.pRef)
            return 0;
        }
      }
      return 1;
    case ZQProperty::kValueOfRef:
      return IsClassOf(v.pRef, ZQUDPValue::kClassId);
    case ZQProperty::kValueOfRefSet:
      // Empty sets and null elements pass. Commit reads an empty set as "nothing selected" and
      // skips null elements only as far as they have no index.
      for (LONG e = 0; v.refs.items && e < v.refs.count; ++e)
        if (v.refs.items[e] && !IsClassOf(v.refs.items[e], ZQUDPValue::kClassId)) return 0;
      return 1;
    default:
      return 0;
  }
}

int ZQUDPInstance::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  const sIudf* rec = Record();
  ZQModel* zq = GetModel();
  if (!rec || !zq) return 0;
  // The record names its definition by index, while callers expect the object, so the model
  // translates it.
  if (id == ZQProperty::kDefinedByRef) return zq->TransUdpDefRef(rec->udf, value);
  if (id != ZQProperty::kValueOfRef && id != ZQProperty::kValueOfRefSet) return 0;
  const sUdf* u = Definition(XVModelOf(this), rec->udf);
  uProp def = ZQNullValue();
  if (!u || !u->list || !IsListType(u->type) || !zq->TransUdpDefRef(rec->udf, def)) return 0;
  const bool multi = (u->fmt & kMultiSelect) != 0;
  if (id == ZQProperty::kValueOfRef) {
    // A single value exists only when exactly one is selected and the definition does not allow
    // several; otherwise kValueOfRefSet is the property to ask for.
    if (multi || rec->val.sel.count != 1) return 0;
    value.pRef = ListValue(def.pRef, rec->val.sel.one);
    return value.pRef != nullptr;
  }
  // A label has no set to offer, just as Commit refuses one for it.
  if (KindOf(m_pOwner) == OwnerKind::kLabel || !multi || rec->val.sel.count <= 0) return 0;
  const int n = rec->val.sel.count;
  // The array has room for the whole selection, but refs.count is the number of objects found:
  // three indexes of which one has no value object give a count of 2. On success the array leaves
  // with the value.
  auto* items = static_cast<ZQBase**>(farzcalloc(static_cast<DWORD>(n), sizeof(ZQBase*)));
  if (!items) return 0;
  LONG found = 0;
  for (int k = 0; k < n; ++k) {
    if (n > 1 && !rec->val.sel.many) break;
    // A selection of one has no array even when several are allowed, so its index comes from one.
    const LONG index = n == 1 ? rec->val.sel.one : rec->val.sel.many[k];
    if (ZQBase* v = ListValue(def.pRef, index)) items[found++] = v;
  }
  if (!found) {
    farzfree(items);
    return 0;
  }
  value.refs = {found, items};
  return 1;
}

// Settles the definition and the owner's record first, then finds or makes the instance's record
// and applies the pending properties to it.
int ZQUDPInstance::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  const OwnerKind kind = KindOf(m_pOwner);
  if (kind == OwnerKind::kNone) return 0;
  // Without a definition there is nothing to select from: nothing is written.
  ZQBase* def = DefinitionOf(this);
  const sUdf* u = def ? Definition(m, def->GetKey()) : nullptr;
  if (!u) return 0;
  sNet* net = nullptr;
  if (kind == OwnerKind::kLabel) {
    sPage* page = nullptr;
    net = LabelNet(m, m_pOwner, &page);
    // Only a swim lane line's net holds an instance; a multiple selection
    // is not one a lane can show.
    if (!net || !IsLaneNet(*page, *net)) return 0;
    if (sProp* set = FindRecord(this, ZQProperty::kValueOfRefSet); set && IsPending(*set)) return 0;
  }
  sIudf* rec = Record();
  if (!rec) {
    // A key without a record means that the entry is gone or out of reach; making another would
    // give the object a second place.
    if (m_lKey >= 0) return 0;
    if (kind == OwnerKind::kLabel) {
      // Zeroed memory gives null identifiers and a selection count of 0, so the code below finds
      // nothing to free in the new record.
      rec = static_cast<sIudf*>(farzcalloc(1, sizeof(sIudf)));
      if (!rec) return 0;
      net->lane_udi = rec;
      // A net that holds a lane instance refers to no arrow, and -1 is no valid arrow index.
      net->icom = -1;
      m_lKey = 0;
    } else {
      sIudf** udis = nullptr;
      int* count = nullptr;
      if (!InstanceTable(m, m_pOwner, udis, count)) return 0;
      // A missing table counts as empty whatever the count says. With two entries the table grows
      // to three and the new instance gets key 2.
      const int n = *udis ? *count : 0;
      sIudf* grown = *udis;
      // Growth works on a copy of the pointer, so on failure the owner's table pointer and count
      // stay as they were.
      if (!pm::procdata::GrowTable(grown, n, n + 1)) return 0;
      *udis = grown;
      rec = &grown[n];
      *count = n + 1;
      m_lKey = n;
    }
  }
  // The key is set by now, so if a later step returns 0, the next commit finds this same record
  // and does not add another.
  TakeIdSlot(rec->qnid, m_pOriginId);
  m_ownsId = false;
  // Both flags come from the definition the instance names now, pending or stored, so they hold
  // even if its values come before kDefinedByRef in the loop.
  const bool list = u->list && IsListType(u->type);
  const bool multi = (u->fmt & kMultiSelect) != 0;
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    if (r.state == PROP_REMOVED) break;
    if (!IsPending(r)) continue;
    if (r.id == ZQProperty::kDefinedByRef) {
      rec->udf = def->GetKey();
    } else if (r.id == ZQProperty::kValueOfRef) {
      // A value that does not fit, because the definition allows several or the value has no index
      // yet, leaves the stored selection alone.
      if (list && !multi && IsIndexedValue(r.value.pRef)) SelectOne(*rec, r.value.pRef->GetKey());
    } else if (r.id == ZQProperty::kValueOfRefSet && list && multi) {
      const ZQArray<ZQBase*>& set = r.value.refs;
      const LONG n = set.items ? set.count : 0;
      // One element is stored directly in one, as SelectMany is meant for two or more.
      if (n == 1) {
        if (IsIndexedValue(set.items[0])) SelectOne(*rec, set.items[0]->GetKey());
      } else if (n <= 0) {
        FreeSelection(*rec);
        rec->val.sel.count = 0;
        // An instance with nothing selected goes at the model's commit.
        DeleteThisObject(1);
      } else if (!SelectMany(*rec, set)) {
        // The instance stays dirty and keeps its properties, as they are cleared only at the end.
        return 0;
      }
    }
  }
  ZQBase::Commit(zqModel, m);
  ResetDirty();
  RemoveProperties();
  return 1;
}

// A lane's record is an allocation of its own and is taken apart here, while a table entry is
// removed by new_del_iudf, whose result replaces the owner's table pointer.
void ZQUDPInstance::DeleteArdelObject(sModel* m) {
  if (m_lKey < 0 || !m) return;
  if (KindOf(m_pOwner) == OwnerKind::kLabel) {
    sNet* net = LabelNet(m, m_pOwner);
    if (!net || !net->lane_udi) return;
    // The value and both identifiers go before the record, because the pointers to them are inside
    // it.
    pm::procdata::ReleaseIudfValue(m, *net->lane_udi);
    delete net->lane_udi->qnid;
    delete net->lane_udi->qnid2;
    net->lane_udi = static_cast<sIudf*>(farzfree(net->lane_udi));
    net->icom = -1;
  } else {
    sIudf** udis = nullptr;
    int* count = nullptr;
    if (!InstanceTable(m, m_pOwner, udis, count) || !*udis || m_lKey >= *count) return;
    *udis = new_del_iudf(m, *udis, count, m_lKey, 0);
  }
  // The identifier went with the record, so the pointer is dropped to keep the destructor from
  // deleting it again.
  m_pOriginId = nullptr;
  m_ownsId = false;
}
