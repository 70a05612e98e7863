/*
 * Lets the API read and change arrows, page borders, tunnels and nodes of a model. An arrow object
 * finds its record by using its key as an index into the model's arrow table; changes wait as
 * properties until Commit writes them there, and GetProperty turns to the record only when the
 * base class has no answer. A border keeps its identifier in the page record of its diagram when
 * there is one. Tunnels and nodes own their identifiers, and their Commit writes no record. Who
 * frees an identifier depends on where it is stored, so the destructors, GetZQID, Commit and the
 * delete methods must agree on that.
 */
#include "procdata/objectapi/zq_arrow.h"

#include "procdata/core/heap.h"
#include "procdata/core/objects.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"

using namespace pm::procdata::zq;

namespace {

// Shares a byte with the in-use mark of the arrow record, so every write has to mask it and keep
// the other bits.
constexpr BYTE kMergeChangeBit = 0x20;

int ColorSlot(LONG id) { return id == ZQProperty::kNameColorReference ? 0 : 1; }

// Data stores, externals and referents named by the arrow show its name:
// a renamed arrow's new one (the old text is gone).
void ShareName(sModel* m, LONG icom, const char* old, char* now) {
  // Compares addresses, not text, because the old name may already be freed. With a null old name,
  // records that refer to the arrow and have no name yet take the new one too.
  if (old == now) return;
  for (int i = 0; m->acts && i < m->actslots; ++i) {
    sActiv& a = m->acts[i];
    // A record whose name is a separate copy has another address and keeps its text.
    if (a.inuse && a.kind == 2 && a.xref == icom && a.name == old) a.name = now;
  }
}

// The tunnels and nodes own an identifier: a fresh one, set to a copy of
// the one the link stores for that end when there is one.
void RegisterEnd(ZQBase* end, const PtUCObjectId* given) {
  // The order matters: the identifier must exist before the given value is copied into it, and the
  // model is handed the end only with its final value.
  AssignZQID(end);
  if (given && end->GetOriginId()) *end->GetOriginId() = *given;
  if (ZQModel* model = end->GetModel()) model->AddOriginId(end);
}

}  // namespace

// ------------------------------------------------------------------ ZQArrow

ZQArrow::ZQArrow(ZQModel* owner, LONG key, PtUCObjectId* originId) : ZQBase(owner, key, originId) {
  Register(this);
}

ZQArrow::~ZQArrow() {
  DestroyChildren();
  // A key below zero means no record, so the identifier is still the object's own; otherwise it
  // belongs to the model's table.
  if (m_lKey < 0) delete m_pOriginId;
}

// The slot's in-use mark is not checked here; a result only means that the key lies within the
// table.
sIcom* ZQArrow::Record() {
  sModel* m = XVModelOf(this);
  if (m_lKey < 0 || !m || !m->icoms || m_lKey >= m->icomslots) return nullptr;
  return &m->icoms[m_lKey];
}

int ZQArrow::GetZQID(VARIANT& id) {
  sModel* m = XVModelOf(this);
  if (m_lKey >= 0 && m && m->icom_ids && m_lKey < m->icomslots)
    m_pOriginId = SetOriginId(&m->icom_ids[m_lKey]);
  else
    m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQArrow::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kName:
    case ZQProperty::kDefinitionString:
    case ZQProperty::kStatusString:
    case ZQProperty::kAuthor:
      return 1;
    case ZQProperty::kNameColorReference:
    case ZQProperty::kTextColorReference:
      return IsNullOrColorRef(v);
    case ZQProperty::kMergeChangeFlag:
      // Accepts just 0 and 0x20. A value of 0x21 leaves 1 after the mask and is refused, so no
      // caller can touch the in-use mark this way.
      return (v.byVal & ~kMergeChangeBit) == 0;
    default:
      return IsNoteId(id) ? 1 : 0;
  }
}

int ZQArrow::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  if (m_lKey < 0) {
    int at = FirstFreeSlot(m->icoms, m->icoms ? m->icomslots : 0);
    if (at >= 0) {
      ++m->nicoms;
    } else {
      // A missing table counts as having no slots, whatever the stored count says.
      const int slots = m->icoms ? m->icomslots : 0;
      if (!pm::procdata::GrowTable(m->icoms, slots, slots + 1)) return 0;
      if (!pm::procdata::GrowTable(m->icom_ids, m->icom_ids ? slots : 0, slots + 1)) return 0;
      at = slots;
      // Raised only after both tables have grown, so the count never covers a slot that one of
      // them lacks. With 8 full slots the new arrow gets index 8 and the count becomes 9.
      m->icomslots = slots + 1;
      ++m->nicoms;
    }
    sIcom& c = m->icoms[at];
    // Sets the whole byte, which also clears a merge bit left by an earlier user of the slot. The
    // colour value 255 is the one a null colour reference is stored as.
    c.inuse = 1;
    c.clr[0] = c.clr[1] = 255;
    TakeIdSlot(m->icom_ids[at], m_pOriginId);
    // Once the key is set the destructor leaves the identifier alone, so the table slot must have
    // taken it before this.
    m_lKey = at;
    EnterIndex(zqModel, kZQArrows, at, this);
  }
  sIcom& c = m->icoms[m_lKey];
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    if (IsPending(r)) {
      switch (r.id) {
        case ZQProperty::kName:
          if (r.value.pszVal) {
            // Kept from before the change, since ShareName finds the sharing records by this
            // address.
            char* old = c.name;
            CommitTextProp(r, &c.name);
            ShareName(m, m_lKey, old, c.name);
          }
          break;
        case ZQProperty::kDefinitionString:
          CommitTextProp(r, &c.defn);
          break;
        case ZQProperty::kAuthor:
          CommitAuthor(r, c.author, zqModel ? zqModel->AuthorAfterCommit() : m->author);
          break;
        case ZQProperty::kStatusString:
          CommitStatus(r, c.status);
          break;
        case ZQProperty::kNameColorReference:
        case ZQProperty::kTextColorReference:
          c.clr[ColorSlot(r.id)] = r.value.pRef ? static_cast<BYTE>(r.value.pRef->GetKey()) : 255;
          break;
        case ZQProperty::kMergeChangeFlag:
          // An in-use byte of 0x01 becomes 0x21 with the flag set and returns to 0x01 with it
          // cleared.
          c.inuse =
              static_cast<BYTE>((c.inuse & ~kMergeChangeBit) | (r.value.byVal & kMergeChangeBit));
          break;
        default:
          if (IsNoteId(r.id)) CommitNoteText(r, c.notes);
          break;
      }
    } else if (r.state == PROP_REMOVED) {
      switch (r.id) {
        case ZQProperty::kName:
          // Leaves before ResetDirty and RemoveProperties, so the object stays dirty and keeps its
          // whole property list.
          return 0;  // an arrow keeps its name
        case ZQProperty::kDefinitionString:
          c.defn = static_cast<char*>(farzfree(c.defn));
          break;
        case ZQProperty::kAuthor:
          c.author = static_cast<char*>(farzfree(c.author));
          break;
        case ZQProperty::kStatusString:
          ZQFreeStatus(c.status);
          c.status = nullptr;
          break;
        case ZQProperty::kNameColorReference:
        case ZQProperty::kTextColorReference:
          c.clr[ColorSlot(r.id)] = 255;
          break;
        case ZQProperty::kMergeChangeFlag:
          c.inuse = static_cast<BYTE>(c.inuse & ~kMergeChangeBit);
          break;
        default:
          if (char** slot = NoteSlot(c.notes, r.id)) *slot = static_cast<char*>(farzfree(*slot));
          break;
      }
    }
  }
  ZQBase::Commit(zqModel, m);
  ResetDirty();
  // The list may go only now that the record holds the values; later reads are answered from the
  // record.
  RemoveProperties();
  return 1;
}

int ZQArrow::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  const sIcom* c = Record();
  sModel* m = XVModelOf(this);
  // Record returns null without a model, so past this check m can be used untested.
  if (!c) return 0;
  switch (id) {
    case ZQProperty::kName:
      value.pszVal = c->name;
      break;
    case ZQProperty::kDefinitionString:
      value.pszVal = c->defn;
      break;
    case ZQProperty::kStatusString:
      return TextOrModelDefault(c->status, m->status, true, value, flags);
    case ZQProperty::kAuthor:
      return TextOrModelDefault(c->author, m->author, false, value, flags);
    case ZQProperty::kNameColorReference:
    case ZQProperty::kTextColorReference: {
      ZQModel* zq = GetModel();
      if (!zq || !zq->TransColorRef(c->clr[ColorSlot(id)], value)) return 0;
      break;
    }
    case ZQProperty::kMergeChangeFlag:
      value.byVal = c->inuse & kMergeChangeBit;
      break;
    default:
      if (!IsNoteId(id)) return 0;
      if (c->notes) value.pszVal = *NoteSlot(c->notes, id);
      break;
  }
  flags = PROP_LOADED;
  return 1;
}

void ZQArrow::DeleteArdelObject(sModel* model) {
  // Without a record the identifier stays with the object, and the destructor frees it.
  if (m_lKey < 0) return;
  // The identifier belongs to the model's table, which frees it.
  if (model) zq_free_icom(model, m_lKey);
  m_pOriginId = nullptr;
}

// ----------------------------------------------------------------- ZQBorder

ZQBorder::ZQBorder(ZQBase* owner, LONG key, PtUCObjectId* originId) : ZQBase(owner, key, originId) {
  Register(this);
}

ZQBorder::~ZQBorder() {
  // A border's key says nothing about ownership, unlike an arrow's, hence the separate flag.
  if (m_ownsId) delete m_pOriginId;
}

PtUCObjectId** ZQBorder::PageSlot() {
  sModel* m = XVModelOf(this);
  // Keys 3 to 6 map to entries 0 to 3 of the page's identifiers, so key 5 uses entry 2.
  if (!m || !m_pOwner || m_lKey < 3 || m_lKey > 6) return nullptr;
  if (m_pOwner->GetObjectType() != ZQDiagram::kClassId) return nullptr;
  const LONG d = m_pOwner->GetKey();
  if (d < 0 || !m->dgrs || d >= m->dgrslots || !m->dgrs[d].page) return nullptr;
  return &m->dgrs[d].page->qnids[m_lKey - 3];
}

int ZQBorder::GetZQID(VARIANT& id) {
  PtUCObjectId** slot = PageSlot();
  // Worked out anew on each call, because the page may have appeared since the last one.
  m_ownsId = !slot;
  m_pOriginId = SetOriginId(slot ? slot : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQBorder::Commit(ZQModel*, sModel*) {
  if (!IsDirty()) return 1;
  // Without a page the identifier stays with the object, and the commit still succeeds.
  if (PtUCObjectId** slot = PageSlot()) {
    TakeIdSlot(*slot, m_pOriginId);
    m_ownsId = false;
  }
  ResetDirty();
  return 1;
}

void ZQBorder::DeleteArdelObject(sModel*) {
  PtUCObjectId** slot = PageSlot();
  if (!slot) return;
  // When slot and object hold the same identifier, clearing the flag prevents a second delete
  // below; a separate one the object owns is deleted there.
  if (*slot == m_pOriginId) m_ownsId = false;
  delete *slot;
  *slot = nullptr;
  if (m_ownsId) delete m_pOriginId;
  m_pOriginId = nullptr;
  m_ownsId = false;
}

// -------------------------------------------------------- ZQTunnel, ZQNode

ZQTunnel::ZQTunnel(ZQBase* owner, LONG key, PtUCObjectId* originId) : ZQBase(owner, key, nullptr) {
  // The base class gets a null identifier; the given one is only copied, so the destructor deletes
  // nothing that belongs to the caller.
  RegisterEnd(this, originId);
}

ZQTunnel::~ZQTunnel() { delete m_pOriginId; }

int ZQTunnel::GetZQID(VARIANT& id) {
  m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQTunnel::PValueIsValid(LONG id, uProp v) {
  // The reference is tested separately because IsNullOrBaseActivityRef would let null pass.
  return (id == ZQProperty::kOffpageRef || id == ZQProperty::kExternalRef) && v.pRef &&
         IsNullOrBaseActivityRef(v);
}

// The properties are not removed, unlike in ZQArrow::Commit, as no record takes them over and
// IsValid still needs them.
int ZQTunnel::Commit(ZQModel*, sModel*) {
  ResetDirty();
  return 1;
}

int ZQTunnel::IsValid() {
  const bool offpage = LiveRef(this, ZQProperty::kOffpageRef, ZQActivity::kClassId) != nullptr;
  const bool external = LiveRef(this, ZQProperty::kExternalRef, ZQExternal::kClassId) != nullptr;
  // Exactly one of the two must be live: both or neither makes the tunnel invalid. The class is
  // checked here too, as PValueIsValid does not tie either id to its own class.
  return offpage != external;
}

ZQNode::ZQNode(ZQBase* owner, LONG key, PtUCObjectId* originId) : ZQBase(owner, key, nullptr) {
  RegisterEnd(this, originId);
}

ZQNode::~ZQNode() { delete m_pOriginId; }

int ZQNode::GetZQID(VARIANT& id) {
  m_pOriginId = SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

// Any value passes for the point; whether it lies within the page is tested in IsValid.
int ZQNode::PValueIsValid(LONG id, uProp) { return id == ZQProperty::kPointLocation; }

int ZQNode::Commit(ZQModel*, sModel*) {
  ResetDirty();
  return 1;
}

int ZQNode::IsValid() {
  uProp v;
  DWORD f = 0;
  // An entry can be found and still be free or removed, which counts as having no point.
  if (!GetProperty(ZQProperty::kPointLocation, v, f) || f == PROP_FREE || f == PROP_REMOVED)
    return 0;
  return IsPointInPage(v);
}
