/*
 * Connects activity-like objects (activities, data stores, externals, referents and junctions)
 * with the slots of the model's activity table. Property changes wait on the object until a
 * commit, which finds or adds a slot on first use, writes the shared properties, then lets a small
 * per-class writer handle its own, and finally drops the pending list. Reads go the other way: the
 * base object is asked first, then the record at the object's key. A negative key means that there
 * is no record yet. Deleting first marks the object together with its boxes, links and
 * decomposition diagrams; the record itself is removed in a separate step.
 */
#include "procdata/objectapi/zq_activity.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_segment.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_vocabulary.h"

using namespace pm::procdata::zq;

namespace {

// The order is fixed: box types 7 to 11 index this table as type minus 7, for reading and for
// writing. The texts are also compared exactly when a type is set by name, so changing one changes
// which input is accepted.
const char* const kJunctionTexts[5] = {
    "Junction Box AND Asynchronous",
    "Junction Box AND Synchronous",
    "Junction Box OR Asynchronous",
    "Junction Box OR Synchronous",
    "Junction Box XOR",
};

// The kind byte a box type gives.
BYTE KindOfBoxType(int boxType) {
  // Box types 0 to 3 share kind 0 and 4 to 6 share kind 4. From 7 on each has its own kind, so 7
  // gives 5 and 11 gives 9.
  if (boxType <= 3) return 0;
  if (boxType <= 6) return 4;
  return static_cast<BYTE>(boxType - 2);
}

// The colour byte of a colour reference: its palette index, 0xFF for none.
BYTE ColorByte(const uProp& v) { return v.pRef ? static_cast<BYTE>(v.pRef->GetKey()) : 0xFF; }

// Gives the index into a record's three colour bytes. Callers use the result as an index
// unchecked, so they may pass only the three colour ids, as the case labels below ensure.
int ColorSlot(LONG id) {
  return id == ZQProperty::kTextColorReference         ? 0
         : id == ZQProperty::kBackgroundColorReference ? 1
         : id == ZQProperty::kTitleColorReference      ? 2
                                                       : -1;
}

// Box type and kind must change together. The type is stored first and the kind is then derived
// from the stored byte.
void SetBoxTypeAndKind(sModel* m, sActiv& a, int boxType) {
  a.boxtype = static_cast<BYTE>(boxType);
  set_activ_kind(m, &a, KindOfBoxType(a.boxtype));
}

}  // namespace

bool IsActivityLikeClass(ZQClassId classId) {
  return classId == ZQActivity::kClassId || classId == ZQDataStore::kClassId ||
         classId == ZQExternal::kClassId || classId == ZQReferent::kClassId ||
         classId == ZQJunction::kClassId;
}

// ---------------------------------------------------------- ZQBaseActivity

ZQBaseActivity::ZQBaseActivity(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

// The identifier is freed here only while the object has no record. Once it has a key, the pointer
// is the one in the model's identifier table and is freed with the record; deleting it here too
// would free it twice.
ZQBaseActivity::~ZQBaseActivity() {
  DestroyChildren();
  if (m_lKey < 0) delete m_pOriginId;
}

// Returns null for an object without a slot or with a key outside the table. The pointer leads
// into a table that can move when it grows, so fetch it again after anything that may add an
// activity.
sActiv* ZQBaseActivity::Record() {
  sModel* m = XVModelOf(this);
  if (m_lKey < 0 || !m || !m->acts || m_lKey >= m->actslots) return nullptr;
  return &m->acts[m_lKey];
}

// With a record, the identifier lives in the table that runs parallel to the activities. Without
// one, it lives in the object's own member. The member is refreshed from whichever place applies.
int ZQBaseActivity::GetZQID(VARIANT& id) {
  sModel* m = XVModelOf(this);
  if (m_lKey >= 0 && m && m->act_ids && m_lKey < m->actslots)
    m_pOriginId = SetOriginId(&m->act_ids[m_lKey]);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

const LONG* ZQBaseActivity::GetValidPropertyTypes() { return ZQVocabulary::kBaseActivityProps; }
LONG ZQBaseActivity::GetValidPropertyCount() { return ZQVocabulary::kBaseActivityPropCnt; }

DWORD ZQBaseActivity::IsUsedOnDiagram() { return m_dwFlags & ZQ_USEDONDIAGRAM; }

int ZQBaseActivity::IsValid() { return ZQBase::IsValid(); }

int ZQBaseActivity::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kName:
    case ZQProperty::kDefinitionString:
    case ZQProperty::kStatusString:
    case ZQProperty::kAuthor:
    case ZQProperty::kSource:
      return 1;
    case ZQProperty::kTitleColorReference:
    case ZQProperty::kTextColorReference:
    case ZQProperty::kBackgroundColorReference:
      return IsNullOrColorRef(v);
    // An empty list is valid, as it clears the associations. Otherwise a single item of another
    // class refuses the whole list.
    case ZQProperty::kRRGAssocRefList:
      if (v.refs.count == 0 || !v.refs.items) return 1;
      for (LONG i = 0; i < v.refs.count; ++i)
        if (!IsClassOf(v.refs.items[i], ZQRRGAssociation::kClassId)) return 0;
      return 1;
    case ZQProperty::kBoxType:
      // The class fixes the allowed box types, so setting this property cannot turn an object into
      // another sort: a data store takes only 4, a junction only 7 to 11.
      switch (GetObjectType()) {
        case ZQDataStore::kClassId:
          return v.lVal == 4;
        case ZQExternal::kClassId:
          return v.lVal == 5;
        case ZQReferent::kClassId:
          return v.lVal == 6;
        case ZQActivity::kClassId:
          return IsLongInRange(v, 0, 3);
        case ZQJunction::kClassId:
          return IsLongInRange(v, 7, 11);
        default:
          return 0;
      }
    default:
      return IsNoteId(id) ? 1 : 0;
  }
}

// Gives the object a record on its first commit and does nothing on later ones. A free slot is
// used before the table grows, and growth adds one slot at the end, so the keys of other objects
// stay the same.
int ZQBaseActivity::AllocActiv(ZQModel* zqModel, sModel* m) {
  if (m_lKey >= 0) return 1;
  if (!m) return 0;
  int at = FirstFreeSlot(m->acts, m->acts ? m->actslots : 0);
  if (at < 0) {
    const int slots = m->acts ? m->actslots : 0;
    if (!pm::procdata::GrowTable(m->acts, slots, slots + 1)) return 0;
    if (!pm::procdata::GrowTable(m->act_ids, m->act_ids ? slots : 0, slots + 1)) return 0;
    // A table that grew earlier while its identifiers could not keeps its
    // zero-filled room; the slot count moves only when both grew.
    at = slots;
    m->actslots = slots + 1;
  }
  sActiv& a = m->acts[at];
  a.inuse = 1;
  // No master box, arrow, entity or number yet, as the library's own new
  // records: a zero here is slot 0, and an activity in slot 0 that names
  // itself as its master is a circle the model file reader refuses.
  a.orig = a.num = a.xref = -1;
  a.clr[0] = a.clr[1] = a.clr[2] = 0xFF;
  // Data stores, externals, referents and junctions have no frequency
  // property: they keep the library's own new value, 1.
  if (GetObjectType() != ZQActivity::kClassId) a.aval1 = 1.0;
  a.nudis = 0;
  a.udis = nullptr;
  ++m->nacts;
  TakeIdSlot(m->act_ids[at], m_pOriginId);
  // From here on the object counts as committed: Record finds the slot, and a further call returns
  // at the top. The index entry uses the same number.
  m_lKey = at;
  EnterIndex(zqModel, kZQActivities, at, this);
  return 1;
}

// Writes the properties all five classes share. It leaves the dirty state and the pending list
// alone, because CommitAs still has to go through that list for the class's own properties.
int ZQBaseActivity::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!AllocActiv(zqModel, m)) return 0;
  sActiv& a = m->acts[m_lKey];
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    if (!IsPending(r)) continue;
    switch (r.id) {
      case ZQProperty::kName:
        // Kinds 2 and 3 show the name of their arrow or entity.
        if (r.value.pszVal && a.kind != 2 && a.kind != 3) {
          CommitTextProp(r, &a.name);
          // Id 0 retires the entry, so the later pass over the same list matches it to no
          // property. A name skipped because of the record's kind keeps its id.
          r.id = 0;
        }
        break;
      case ZQProperty::kDefinitionString:
        CommitTextProp(r, &a.defn);
        break;
      case ZQProperty::kSource:
        CommitTextProp(r, &a.source);
        break;
      case ZQProperty::kStatusString:
        CommitStatus(r, a.status);
        break;
      case ZQProperty::kAuthor:
        // The model object, when there is one, says which author will hold after the commit;
        // otherwise the author in the model record is used.
        CommitAuthor(r, a.author, zqModel ? zqModel->AuthorAfterCommit() : m->author);
        break;
      case ZQProperty::kTitleColorReference:
      case ZQProperty::kTextColorReference:
      case ZQProperty::kBackgroundColorReference:
        a.clr[ColorSlot(r.id)] = ColorByte(r.value);
        break;
      case ZQProperty::kRRGAssocRefList: {
        // The old list goes first and the count is set to 0 with it, so an empty new list or a
        // failed allocation leaves a consistent empty list, not a count without memory.
        a.extra = static_cast<DWORD*>(farzfree(a.extra));
        a.nextra = 0;
        const LONG n = r.value.refs.items ? r.value.refs.count : 0;
        if (n <= 0) break;
        a.extra = static_cast<DWORD*>(farzcalloc(static_cast<DWORD>(n), sizeof(DWORD)));
        if (!a.extra) break;
        a.nextra = n;
        // An item of another class leaves its place at the zero the allocation gave it; the places
        // of the others do not shift.
        for (LONG e = 0; e < n; ++e)
          if (IsClassOf(r.value.refs.items[e], ZQRRGAssociation::kClassId))
            a.extra[e] = static_cast<DWORD>(r.value.refs.items[e]->GetKey());
        break;
      }
      case ZQProperty::kBoxType:
        SetBoxTypeAndKind(m, a, r.value.lVal & 0xFF);
        break;
      default:
        if (IsNoteId(r.id)) CommitNoteText(r, a.notes);
        break;
    }
  }
  return 1;
}

// The shared frame of every class's commit. The order matters: the base commit makes sure a record
// exists, Prepare sets what the class requires, Write then handles pending and removed entries,
// and only after that is the list dropped. Dropping it earlier would lose the class's own values.
template <typename Own>
int ZQBaseActivity::CommitAs(ZQModel* zqModel, sModel* m, Own own) {
  if (!IsDirty()) return 1;
  if (!ZQBaseActivity::Commit(zqModel, m)) return 0;
  // Taken only after the base commit, since that may have grown the table and moved the records.
  sActiv& a = m->acts[m_lKey];
  own.Prepare(m, a);
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    if (IsPending(r) || r.state == PROP_REMOVED) own.Write(m, a, r, r.state == PROP_REMOVED);
  }
  ZQBase::Commit(zqModel, m);
  ResetDirty();
  RemoveProperties();
  return 1;
}

// Returns 1 when the id was one of the two references, even if nothing changed, and 0 to let the
// caller try its other properties. A record has a single xref; its kind tells whether that is an
// arrow (2) or an entity (3).
int ZQBaseActivity::CommitReference(sModel* m, sActiv& a, const sProp& r) {
  if (r.id != ZQProperty::kArrowRef && r.id != ZQProperty::kEntityRef) return 0;
  if (r.state == PROP_REMOVED) {
    // Without its reference the record names itself: a copy of the name it
    // showed, as the library's load repair makes such records.
    a.xref = -1;
    if (a.kind == 2 || a.kind == 3) set_activ_kind(m, &a, 4);
  } else if (r.value.pRef) {
    a.xref = r.value.pRef->GetKey();
    set_activ_kind(m, &a, r.id == ZQProperty::kArrowRef ? 2 : 3);
  }
  return 1;
}

// The kind must fit the question before xref is used: the same number 5 is arrow slot 5 under kind
// 2 and entity slot 5 under kind 3. An index outside the table it points into is not followed.
int ZQBaseActivity::ReadReference(LONG id, uProp& value, DWORD&) {
  sModel* m = XVModelOf(this);
  const sActiv* a = Record();
  ZQModel* zq = GetModel();
  if (!a || !zq) return 0;
  if (id == ZQProperty::kArrowRef && a->kind == 2 && a->xref >= 0 && a->xref < m->icomslots)
    return zq->TransArrowRef(a->xref, value);
  if (id == ZQProperty::kEntityRef && a->kind == 3 && a->xref >= 0 && a->xref < m->entslots)
    return zq->TransEntityRef(a->xref, value);
  return 0;
}

// Has three answers: 0 or 1 is the verdict on a reference, and -1 means that the id is not a
// reference and the caller must check it elsewhere.
int ZQBaseActivity::ReferenceIsValid(LONG id, uProp v) {
  if (id == ZQProperty::kArrowRef) return IsNullOrArrowRef(v);
  if (id == ZQProperty::kEntityRef) return IsNullOrTevroEntityRef(v);
  return -1;
}

// An arrow and an entity reference exclude each other, since the record has only one index to hold
// either.
int ZQBaseActivity::IsValidNamed() {
  if (LiveRef(this, ZQProperty::kArrowRef, ZQArrow::kClassId) &&
      LiveRef(this, ZQProperty::kEntityRef, ZQTevroEntity::kClassId))
    return 0;
  return ZQBase::IsValid();
}

// The base object is asked first, so a value it holds hides the one in the record. Text comes back
// as the record's own pointer, not as a copy, so it must not be kept across a change to that
// record.
int ZQBaseActivity::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  const sActiv* a = Record();
  sModel* m = XVModelOf(this);
  if (!a) return 0;
  const DWORD loaded = PROP_LOADED;
  switch (id) {
    case ZQProperty::kName:
      value.pszVal = a->name;
      break;
    case ZQProperty::kDefinitionString:
      value.pszVal = a->defn;
      break;
    case ZQProperty::kSource:
      value.pszVal = a->source;
      break;
    case ZQProperty::kStatusString:
      return TextOrModelDefault(a->status, m->status, true, value, flags);
    case ZQProperty::kAuthor:
      return TextOrModelDefault(a->author, m->author, false, value, flags);
    case ZQProperty::kTitleColorReference:
    case ZQProperty::kTextColorReference:
    case ZQProperty::kBackgroundColorReference: {
      ZQModel* zq = GetModel();
      return zq ? zq->TransColorRef(a->clr[ColorSlot(id)], value) : 0;
    }
    case ZQProperty::kRRGAssocRefList: {
      if (a->nextra <= 0 || !a->extra) break;
      // The array is allocated for this one answer and leaves with the value. It starts zeroed, so
      // an association that cannot be resolved stays as a null item and the positions still match
      // the record's list.
      auto* items =
          static_cast<ZQBase**>(farzcalloc(static_cast<DWORD>(a->nextra), sizeof(ZQBase*)));
      if (!items) return 0;
      ZQModel* zq = GetModel();
      for (int e = 0; e < a->nextra; ++e) {
        uProp ref = ZQNullValue();
        if (zq && zq->TransRRGAssocRef(static_cast<LONG>(a->extra[e]), ref)) items[e] = ref.pRef;
      }
      value.refs = {a->nextra, items};
      break;
    }
    case ZQProperty::kBoxType:
      value.lVal = a->boxtype;
      break;
    default:
      if (!IsNoteId(id)) return 0;
      if (a->notes) value.pszVal = *NoteSlot(a->notes, id);
      break;
  }
  flags = loaded;
  return 1;
}

namespace {

// A failed read and a removed property both give null, so callers need only one test for having no
// reference.
ZQBase* RefOf(ZQBase* object, LONG id) {
  uProp v = ZQNullValue();
  DWORD flags = 0;
  return object->GetProperty(id, v, flags) && flags != PROP_REMOVED ? v.pRef : nullptr;
}

// The arrow segments (links) of a diagram, with the label each is under.
std::vector<std::pair<ZQBase*, ZQBase*>> LinksOf(ZQDiagram* diagram) {
  // Links already marked for deletion are in the list too; those who use it check for that
  // themselves.
  std::vector<std::pair<ZQBase*, ZQBase*>> out;
  for (ZQBase* item : diagram->GetChildArray())
    if (auto* label = dynamic_cast<ZQArrowLabel*>(item))
      for (ZQBase* segment : label->GetChildArray())
        if (segment && segment->GetObjectType() == ZQArrowSegment::kClassId)
          out.emplace_back(segment, label);
  return out;
}

// The arrows of a diagram with an end at one of the boxes, and what of
// their networks is left hanging without them: at a branch or join point
// where the links that remain all start (or all end), those go too, and so
// on from their other ends. A label left without a link goes with it.
void MarkLinksAt(ZQDiagram* diagram, const std::vector<ZQBase*>& boxes) {
  const auto links = LinksOf(diagram);
  // Serves as a work list as well as a record of what this call marked. The first pass fills it
  // with links that touch a box, and the second follows their ends.
  std::vector<ZQBase*> marked;
  for (const auto& [segment, label] : links) {
    if (segment->ToDelete()) continue;
    for (LONG end : {ZQProperty::kSourceConnectionRef, ZQProperty::kSinkConnectionRef}) {
      ZQBase* at = RefOf(segment, end);
      if (at && std::find(boxes.begin(), boxes.end(), at) != boxes.end()) {
        segment->DeleteThisObject(TRUE);
        marked.push_back(segment);
        // One end at a box is enough; going on to the other end could enter the same link twice.
        break;
      }
    }
  }
  // The list grows during this loop, so it is walked by index. It comes to an end because marked
  // links are skipped and thus none is entered twice.
  for (std::size_t next = 0; next < marked.size(); ++next) {
    for (LONG end : {ZQProperty::kSourceConnectionRef, ZQProperty::kSinkConnectionRef}) {
      ZQBase* node = RefOf(marked[next], end);
      if (!node || node->GetObjectType() != ZQNode::kClassId) continue;
      std::vector<ZQBase*> starting, ending;
      for (const auto& [segment, label] : links) {
        if (segment->ToDelete()) continue;
        if (RefOf(segment, ZQProperty::kSourceConnectionRef) == node) starting.push_back(segment);
        if (RefOf(segment, ZQProperty::kSinkConnectionRef) == node) ending.push_back(segment);
      }
      // A point survives while something still flows in and out. Say A ends there and B and C
      // start there: with A gone only starts remain, so B and C go too; with only B gone, A and C
      // still connect and stay.
      if (!starting.empty() && !ending.empty()) continue;
      for (ZQBase* segment : starting.empty() ? ending : starting) {
        segment->DeleteThisObject(TRUE);
        marked.push_back(segment);
      }
    }
  }
  if (marked.empty()) return;
  for (ZQBase* item : diagram->GetChildArray()) {
    auto* label = dynamic_cast<ZQArrowLabel*>(item);
    if (!label || label->ToDelete()) continue;
    // Both conditions are needed. Without the first, a label that has no links at all, or lost
    // none in this call, would be removed as well.
    bool any = false, all = true;
    for (ZQBase* segment : label->GetChildArray()) {
      if (!segment || segment->GetObjectType() != ZQArrowSegment::kClassId) continue;
      any = any || std::find(marked.begin(), marked.end(), segment) != marked.end();
      all = all && segment->ToDelete();
    }
    if (any && all) label->DeleteThisObject(TRUE);
  }
}

}  // namespace

bool ZQBaseActivity::DeleteThisObject(int bDelete) {
  const bool marking = bDelete && !ToDelete();
  // Null when the mark is being taken back or was already set, so the refusal check and the walk
  // below run only on the first marking. Taking a mark back does not restore boxes, links or
  // diagrams.
  ZQModel* zq = marking ? GetModel() : nullptr;
  // The activity of the context diagram is the model's top: without it the
  // model would have no page left. It is refused, as the model itself is.
  if (sModel* m = zq ? zq->GetXVModel() : nullptr; m && m_lKey >= 0)
    for (int i = 0; m->dgrs && i < m->dgrslots; ++i)
      if (m->dgrs[i].inuse && m->dgrs[i].kind == kDiagContext && m->dgrs[i].actid == m_lKey)
        return false;
  // Marked before the walk, so a call that comes back to this object while a diagram is being
  // deleted finds it marked and does not start the walk again.
  ZQBase::DeleteThisObject(bDelete);
  if (!zq) return true;
  // A copy: the walk below marks, it never adds or takes children.
  const std::vector<ZQBase*> children = zq->GetChildArray();
  for (ZQBase* child : children) {
    auto* diagram = dynamic_cast<ZQDiagram*>(child);
    if (!diagram) continue;
    std::vector<ZQBase*> boxes;
    for (ZQBase* item : diagram->GetChildArray())
      if (item && !item->ToDelete() && item->GetObjectType() == ZQBox::kClassId &&
          RefOf(item, ZQProperty::kActivityRef) == this)
        boxes.push_back(item);
    // The links are found through their ends at these boxes, so they are marked before the boxes
    // themselves are.
    if (!boxes.empty()) MarkLinksAt(diagram, boxes);
    for (ZQBase* box : boxes) box->DeleteThisObject(TRUE);
    const sDiagr* d = diagram->Record();
    // Only a committed activity can own a decomposition, because a diagram names its activity by
    // slot number.
    if (m_lKey < 0 || !d || !d->inuse || d->kind != kDiagDecomposition || d->actid != m_lKey)
      continue;
    // The decomposition goes, and with it the activities and junctions
    // drawn on it; data stores, externals and referents stay in the model.
    // One marked already (removed by name first) took them with it.
    if (!diagram->ToDelete()) diagram->DeleteThisObject(TRUE);
  }
  return true;
}

void ZQBaseActivity::DeleteArdelObject(sModel* model) {
  // An object that was never committed has no record to remove. Its identifier stays its own, and
  // the destructor frees it.
  if (m_lKey < 0) return;
  // A data store, external or referent goes whole: the records of its
  // further showings (whose boxes went with it) first, so that none is
  // handed the master's record and left without a box.
  if (model && model->acts && m_lKey < model->actslots && model->acts[m_lKey].boxtype >= 4 &&
      model->acts[m_lKey].boxtype <= 6 && model->acts[m_lKey].orig < 0)
    for (int a = 0; a < model->actslots; ++a)
      if (a != m_lKey && model->acts[a].inuse && model->acts[a].orig == m_lKey &&
          model->acts[a].boxtype == model->acts[m_lKey].boxtype)
        zq_del_activ(model, a);
  // The record's identifier is this object's; the library frees it.
  if (model) zq_del_activ(model, m_lKey);
  m_pOriginId = nullptr;
}

// -------------------------------------------------------------- ZQActivity

ZQActivity::ZQActivity(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBaseActivity(owner, key, originId) {}

int ZQActivity::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kDuration:
    case ZQProperty::kFrequency:
      return 1;
    case ZQProperty::kOverrideCostsFlag:
      return v.byVal == 0 || v.byVal == 0x40;
    case ZQProperty::kParentActivityRef:
      return IsNullOrActivityRef(v);
    default:
      return ZQBaseActivity::PValueIsValid(id, v);
  }
}

namespace {
// The activity's own properties. Removing one puts back a default: duration 0, frequency 1, and no
// cost override.
struct ActivityOwn {
  void Prepare(sModel*, sActiv&) {}
  void Write(sModel*, sActiv& a, const sProp& r, bool removed) {
    switch (r.id) {
      case ZQProperty::kDuration:
        a.aval0 = removed ? 0.0 : r.value.dVal;
        break;
      case ZQProperty::kFrequency:
        a.aval1 = removed ? 1.0 : r.value.dVal;
        break;
      case ZQProperty::kOverrideCostsFlag:
        // The override flag shares a byte with the mark that the slot is in use. Only its own bit
        // is changed; a plain assignment could make the slot look free and let another activity
        // take it.
        a.inuse = static_cast<BYTE>((a.inuse & ~kActInuseOverrideCosts) |
                                    (removed ? 0 : (r.value.byVal & kActInuseOverrideCosts)));
        break;
      default:
        break;
    }
  }
};
}  // namespace

int ZQActivity::Commit(ZQModel* zqModel, sModel* m) { return CommitAs(zqModel, m, ActivityOwn{}); }

// Runs only for ids the shared part does not answer. As there, a successful read sets the flags to
// loaded, and an unknown id returns 0 with them unchanged.
int ZQActivity::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBaseActivity::GetProperty(id, value, flags)) return 1;
  const sActiv* a = Record();
  if (!a) return 0;
  switch (id) {
    case ZQProperty::kDuration:
      value.dVal = a->aval0;
      break;
    case ZQProperty::kFrequency:
      value.dVal = a->aval1;
      break;
    case ZQProperty::kOverrideCostsFlag:
      value.byVal = a->inuse & kActInuseOverrideCosts;
      break;
    case ZQProperty::kParentActivityRef:
      value.pRef = nullptr;
      break;
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// ------------------------------------ data stores, externals and referents

namespace {
// The own part of the three named kinds: the box type forced, the master
// index cleared, the references and the number (numberId 0: none).
struct NamedOwn {
  ZQBaseActivity* self;
  int boxType;
  LONG numberId;
  int (ZQBaseActivity::*reference)(sModel*, sActiv&, const sProp&);
  // Runs on each commit of a changed object and before the writes, so a reference in the same
  // commit can still change the kind to 2 or 3 afterwards.
  void Prepare(sModel*, sActiv& a) {
    a.orig = -1;
    a.boxtype = static_cast<BYTE>(boxType);
    // Kind 0 is an ordinary activity's: a record of these kinds that has
    // no other kind takes the one its box type gives.
    if (a.kind == 0) a.kind = 4;
  }
  void Write(sModel* m, sActiv& a, const sProp& r, bool removed) {
    // A handled reference ends here, so the number is looked at only for other ids.
    if ((self->*reference)(m, a, r)) return;
    // The test for a zero numberId is needed: a name already written has had its id set to 0, and
    // without the test a referent, which has no number, would take that entry for one.
    if (numberId && r.id == numberId) a.num = removed ? -1 : r.value.lVal;
  }
};
}  // namespace

// One body for three classes that differ only in box type and number property. A NumberId of 0
// switches off the number in checking, reading and writing. References are checked before the
// shared rules, which would refuse their ids.
#define PM_NAMED_ACTIVITY(Class, BoxType, NumberId)                                          \
  Class::Class(ZQModel* owner, LONG key, PtUCObjectId* originId)                             \
      : ZQBaseActivity(owner, key, originId) {}                                              \
  int Class::PValueIsValid(LONG id, uProp v) {                                               \
    const int ref = ReferenceIsValid(id, v);                                                 \
    if (ref >= 0) return ref;                                                                \
    if ((NumberId) && id == (NumberId)) return v.lVal >= 0;                                  \
    return ZQBaseActivity::PValueIsValid(id, v);                                             \
  }                                                                                          \
  int Class::Commit(ZQModel* zqModel, sModel* m) {                                           \
    return CommitAs(zqModel, m, NamedOwn{this, BoxType, NumberId, &Class::CommitReference}); \
  }                                                                                          \
  int Class::GetProperty(LONG id, uProp& value, DWORD& flags) {                              \
    if (ZQBaseActivity::GetProperty(id, value, flags)) return 1;                             \
    if (id == ZQProperty::kArrowRef || id == ZQProperty::kEntityRef)                         \
      return ReadReference(id, value, flags);                                                \
    const sActiv* a = Record();                                                              \
    if (!a || !(NumberId) || id != (NumberId)) return 0;                                     \
    value.lVal = a->num;                                                                     \
    flags = PROP_LOADED;                                                                     \
    return 1;                                                                                \
  }

// The box types given here must agree with those PValueIsValid accepts for each class, since each
// commit forces them into the record.
PM_NAMED_ACTIVITY(ZQDataStore, 4, ZQProperty::kDatastoreNumber)
PM_NAMED_ACTIVITY(ZQExternal, 5, ZQProperty::kExternalNumber)
PM_NAMED_ACTIVITY(ZQReferent, 6, 0)

#undef PM_NAMED_ACTIVITY

// -------------------------------------------------------------- ZQJunction

ZQJunction::ZQJunction(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBaseActivity(owner, key, originId) {}

// For example, 9 picks entry 2, the asynchronous OR. A type outside 7 to 11 gives null, which
// IsValid below counts as having no type.
const char* ZQJunction::BoxTypeText(int boxType) {
  return boxType >= 7 && boxType <= 11 ? kJunctionTexts[boxType - 7] : nullptr;
}

int ZQJunction::PValueIsValid(LONG id, uProp v) {
  // The text must match one of the five exactly, case and blanks included, and null is refused.
  // The commit looks the text up again in the same table, so an accepted text will be found there.
  if (id == ZQProperty::kJunctionBoxTypeString) {
    if (!v.pszVal) return 0;
    for (const char* text : kJunctionTexts)
      if (std::strcmp(v.pszVal, text) == 0) return 1;
    return 0;
  }
  // Negative numbers are refused because -1 in the record stands for no number.
  if (id == ZQProperty::kJunctionBoxNumber) return v.lVal >= 0;
  return ZQBaseActivity::PValueIsValid(id, v);
}

namespace {
// A junction's type can be set as a number or as a text. The number is written by the shared
// commit and the text by this later pass, so the text wins if both are pending.
struct JunctionOwn {
  void Prepare(sModel*, sActiv&) {}
  void Write(sModel* m, sActiv& a, const sProp& r, bool removed) {
    if (r.id == ZQProperty::kJunctionBoxNumber) {
      a.num = removed ? -1 : r.value.lVal;
    } else if (r.id == ZQProperty::kJunctionBoxTypeString) {
      // A junction cannot be without a type, so removing the text falls back to 7, the first of
      // the five.
      if (removed) {
        SetBoxTypeAndKind(m, a, 7);
        return;
      }
      // A null text or one that matches nothing leaves box type and kind as they were.
      for (int t = 7; t <= 11 && r.value.pszVal; ++t) {
        if (std::strcmp(r.value.pszVal, kJunctionTexts[t - 7]) == 0) {
          SetBoxTypeAndKind(m, a, t);
          return;
        }
      }
    }
  }
};
}  // namespace

int ZQJunction::Commit(ZQModel* zqModel, sModel* m) { return CommitAs(zqModel, m, JunctionOwn{}); }

int ZQJunction::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBaseActivity::GetProperty(id, value, flags)) return 1;
  const sActiv* a = Record();
  if (!a) return 0;
  if (id == ZQProperty::kJunctionBoxNumber) {
    value.lVal = a->num;
  } else if (id == ZQProperty::kJunctionBoxTypeString) {
    // The constant text itself, not a copy.
    value.pszVal = const_cast<char*>(BoxTypeText(a->boxtype));
  } else {
    return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// Beyond the base rules a junction needs a type text that is present, not removed and not empty.
// If it has a record, a box type of 7 to 11 there provides the text.
int ZQJunction::IsValid() {
  uProp v;
  DWORD f = 0;
  if (!GetProperty(ZQProperty::kJunctionBoxTypeString, v, f) || f == PROP_REMOVED || !v.pszVal ||
      !*v.pszVal)
    return 0;
  return ZQBase::IsValid();
}
