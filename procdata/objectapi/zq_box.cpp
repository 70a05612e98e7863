/*
 * Keeps a box object of the API tree and its record in the page's box table in step. A box is tied
 * to its record by its key, an index into the table of the owning diagram's page, looked up afresh
 * on each access. Until the first commit there is no record, so values live in the base's property
 * store. Commit claims a slot, moves the identifier into it and copies the pending values over.
 * Reads ask the store first and the record second, and deletion empties the slot without moving
 * the others.
 */
#include "procdata/objectapi/zq_box.h"

#include <algorithm>

#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"

using namespace pm::procdata::zq;

namespace {

// The number of a box is its unit-of-work number on IDEF3 and swim lane
// diagrams and its persistent number on the others.
bool NumberIsUow(const sDiagr& d) { return d.meth == kMethIdef3 || d.meth == kMethSwimLane; }

// Shared by Commit and GetProperty so that both use the same field for a colour id. Other ids give
// null, and both callers dereference the result unchecked, so call it under the three colour cases
// only.
BYTE* ColorField(sDab& b, LONG id) {
  return id == ZQProperty::kTextColorReference         ? &b.txtclr
         : id == ZQProperty::kTitleColorReference      ? &b.titleclr
         : id == ZQProperty::kBackgroundColorReference ? &b.bkclr
                                                       : nullptr;
}

// The classes a box may show on a diagram of the methodology.
bool FitsMethodology(ZQClassId classId, LONG meth) {
  // An unlisted methodology accepts no class, so under one a box that shows an object fails
  // IsValid, while a box without an object still passes.
  switch (meth) {
    case kMethIdef0:
      return classId == ZQActivity::kClassId;
    case kMethDfd:
      return classId == ZQActivity::kClassId || classId == ZQDataStore::kClassId ||
             classId == ZQExternal::kClassId;
    case kMethIdef3:
    case kMethSwimLane:
      return classId == ZQActivity::kClassId || classId == ZQReferent::kClassId ||
             classId == ZQJunction::kClassId;
    default:
      return false;
  }
}

}  // namespace

ZQBox::ZQBox(ZQBase* owner, LONG key, PtUCObjectId* originId) : ZQBase(owner, key, originId) {
  Register(this);
}

ZQBox::~ZQBox() {
  // The identifier belongs to this object only until a record holds it; after that the record's
  // copy of the pointer is the owning one.
  if (m_ownsId) delete m_pOriginId;
}

sDiagr* ZQBox::DiagramRecord() {
  auto* diagram = dynamic_cast<ZQBaseDiagram*>(m_pOwner);
  return diagram ? diagram->Record() : nullptr;
}

// Null means that the box has no record yet (key -1), that the page has no table, or that the key
// lies outside it. Commit takes null as the sign of a new box. Don't keep the pointer across a
// commit of another box, which may grow the table.
sDab* ZQBox::Record() {
  sDiagr* d = DiagramRecord();
  sPage* p = d ? d->page : nullptr;
  if (!p || !p->dabs || m_lKey < 0 || m_lKey >= p->dabslots) return nullptr;
  return &p->dabs[m_lKey];
}

int ZQBox::GetZQID(VARIANT& id) {
  sDab* b = Record();
  // Ownership follows the slot that gets the identifier: the record's field when there is a
  // record, this object's member otherwise.
  m_ownsId = !b;
  m_pOriginId = SetOriginId(b ? &b->qnid : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQBox::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kBoxCoordinates:
      // Any rectangle may be stored; the page limits are checked later, in IsValid.
      return 1;
    case ZQProperty::kActivityRef:
      return IsNullOrBaseActivityRef(v);
    case ZQProperty::kUowIdNumber:
    case ZQProperty::kPersistentBoxNumber:
      return v.lVal >= 0;
    case ZQProperty::kDrawStyle:
      return IsDrawStyleByte(v);
    case ZQProperty::kObjectFontReference:
      return IsNullOrFontRef(v);
    case ZQProperty::kTextColorReference:
    case ZQProperty::kTitleColorReference:
    case ZQProperty::kBackgroundColorReference:
      return IsNullOrColorRef(v);
    case ZQProperty::kBitmapRef:
      return IsNullOrBitmapRef(v);
    case ZQProperty::kBitmapJustification:
      return IsByteInRange(v, 0, 2);
    case ZQProperty::kShapeId:
      return IsLongInRange(v, -1, 44);
    default:
      return 0;
  }
}

void ZQBox::AttachActivity(sModel* m, sDab& box, ZQBase* object) {
  // With a null reference the box keeps the activity it had, -1 for a new one.
  if (!object) return;
  const ZQClassId classId = object->GetObjectType();
  if (classId == ZQActivity::kClassId || classId == ZQJunction::kClassId) {
    box.actid = object->GetKey();
    return;
  }
  auto* named = dynamic_cast<ZQBaseActivity*>(object);
  if (!named || named->GetKey() < 0 || named->GetKey() >= m->actslots) return;
  if (!named->IsUsedOnDiagram()) {
    box.actid = named->GetKey();
    m->acts[named->GetKey()].orig = -1;
    named->SetUsedOnDiagram();
    return;
  }
  // Shown already: a further occurrence of the master record.
  const int made = new_activ(m);  // may move the activity table
  if (made < 0) return;
  // Both references are taken after new_activ, since one taken earlier could point into the
  // table's old memory.
  const sActiv& master = m->acts[named->GetKey()];
  sActiv& copy = m->acts[made];
  copy.kind = master.kind;
  copy.boxtype = master.boxtype;
  copy.orig = named->GetKey();
  box.actid = made;
  m_lNewActivityIndex = made;
}

int ZQBox::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!ZQBase::Commit(zqModel, m) || !m) return 0;
  sDiagr* d = DiagramRecord();
  sPage* p = d ? d->page : nullptr;
  if (!p) return 0;
  if (!Record()) {
    // A freed slot is reused before the table grows, and growth is by one slot. If growing fails,
    // the key is still -1 and the object still dirty.
    int at = FirstFreeSlot(p->dabs, p->dabs ? p->dabslots : 0);
    if (at < 0) {
      const int slots = p->dabs ? p->dabslots : 0;
      if (!pm::procdata::GrowTable(p->dabs, slots, slots + 1)) return 0;
      at = slots;
      p->dabslots = slots + 1;
    }
    sDab& b = p->dabs[at];
    b.inuse = 1;
    // -1 stands for no activity and 0xFF for no colour, the same byte a null colour reference
    // writes below.
    b.actid = -1;
    b.txtclr = b.bkclr = b.titleclr = 0xFF;
    b.fnt = p->box_fnt;
    ++p->ndabs;
    TakeIdSlot(b.qnid, m_pOriginId);
    m_ownsId = false;
    // From here on Record() finds the new slot.
    m_lKey = at;
  }
  const bool uow = NumberIsUow(*d);
  // Runs over the allocated records rather than the count in use, and skips those that are not
  // pending.
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    const sProp& r = m_pProps[i];
    if (!IsPending(r)) continue;
    sDab& b = p->dabs[m_lKey];
    const uProp& v = r.value;
    switch (r.id) {
      case ZQProperty::kBoxCoordinates:
        b.rect[0] = v.rc.left;
        b.rect[1] = v.rc.top;
        b.rect[2] = v.rc.right;
        b.rect[3] = v.rc.bottom;
        break;
      case ZQProperty::kActivityRef: {
        // Kept because AttachActivity overwrites it. If the box goes from activity 12 to 15,
        // segment ends on this page naming 12 are changed to 15; a new box starts at -1 and has no
        // ends to move.
        const int before = b.actid;
        AttachActivity(m, b, v.pRef);
        // The arrow ends on the box name it by its activity: they follow it.
        if (before >= 0 && b.actid >= 0 && b.actid != before) {
          for (int i = 0; p->hsegs && i < std::min(p->nhsegs, p->hsegslots); ++i) {
            if (p->hsegs[i].src_actid == before) p->hsegs[i].src_actid = b.actid;
            if (p->hsegs[i].snk_actid == before) p->hsegs[i].snk_actid = b.actid;
          }
          for (int i = 0; p->vsegs && i < std::min(p->nvsegs, p->vsegslots); ++i) {
            if (p->vsegs[i].src_actid == before) p->vsegs[i].src_actid = b.actid;
            if (p->vsegs[i].snk_actid == before) p->vsegs[i].snk_actid = b.actid;
          }
        }
        break;
      }
      case ZQProperty::kUowIdNumber:
        // A number of the kind this diagram doesn't use is dropped without failing the commit.
        if (uow) b.boxnum = v.lVal;
        break;
      case ZQProperty::kPersistentBoxNumber:
        if (!uow) b.boxnum = v.lVal;
        break;
      case ZQProperty::kDrawStyle:
        b.drawstyle = v.byVal;
        break;
      case ZQProperty::kObjectFontReference:
        // 255 means no font; a font whose key is still -1 also gives 255 through the mask.
        b.fnt = v.pRef ? (v.pRef->GetKey() & 0xFF) : 255;
        break;
      case ZQProperty::kTextColorReference:
      case ZQProperty::kTitleColorReference:
      case ZQProperty::kBackgroundColorReference:
        *ColorField(b, r.id) = v.pRef ? static_cast<BYTE>(v.pRef->GetKey()) : 0xFF;
        break;
      case ZQProperty::kBitmapRef:
        if (v.pRef) b.bmp = v.pRef->GetKey();
        break;
      case ZQProperty::kBitmapJustification:
        b.bmpjust = v.byVal;
        break;
      case ZQProperty::kShapeId:
        b.shape = v.lVal;
        break;
      default:
        break;
    }
  }
  ResetDirty();
  return 1;
}

int ZQBox::GetProperty(LONG id, uProp& value, DWORD& flags) {
  // A value in the property store wins over the record, so a client reads back what it set before
  // the commit.
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sDab* b = Record();
  sDiagr* d = DiagramRecord();
  ZQModel* zq = GetModel();
  sModel* m = XVModelOf(this);
  if (!b || !d || !zq || !m) return 0;
  switch (id) {
    case ZQProperty::kBoxCoordinates:
      value.rc = {b->rect[0], b->rect[1], b->rect[2], b->rect[3]};
      break;
    case ZQProperty::kActivityRef: {
      LONG at = b->actid;
      if (at < 0) return 0;
      // A further occurrence reads as its master.
      for (int steps = 0; at >= 0 && at < m->actslots && steps < m->actslots; ++steps) {
        const sActiv& a = m->acts[at];
        // Stops at a record that has no master or is not of a kind that can be a further
        // occurrence. The step limit in the loop ends the walk even if the links form a ring.
        if (a.orig < 0 || (a.kind != 2 && a.kind != 3 && a.kind != 4)) break;
        at = a.orig;
      }
      return zq->TransActivityRef(at, value);
    }
    case ZQProperty::kUowIdNumber:
    case ZQProperty::kPersistentBoxNumber:
      // Just one of the two number ids is answered: on an IDEF3 diagram the unit-of-work id gives
      // boxnum and the persistent id gives 0.
      if (NumberIsUow(*d) != (id == ZQProperty::kUowIdNumber)) return 0;
      value.lVal = b->boxnum;
      break;
    case ZQProperty::kDrawStyle:
      value.byVal = b->drawstyle;
      break;
    case ZQProperty::kObjectFontReference:
      return zq->TransFontRef(b->fnt, value);
    case ZQProperty::kTextColorReference:
    case ZQProperty::kTitleColorReference:
    case ZQProperty::kBackgroundColorReference:
      return zq->TransColorRef(*ColorField(*b, id), value);
    case ZQProperty::kBitmapRef:
      return zq->TransBitmapRef(b->bmp, value);
    case ZQProperty::kBitmapJustification:
      value.byVal = b->bmpjust;
      break;
    case ZQProperty::kShapeId:
      value.lVal = b->shape;
      break;
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// Depends on the process-wide page limits and methodology, which must already be those of the
// owning diagram. Missing or removed coordinates pass, and so does a box with no activity.
int ZQBox::IsValid() {
  uProp v;
  DWORD f = 0;
  if (GetProperty(ZQProperty::kBoxCoordinates, v, f) && f != PROP_FREE && f != PROP_REMOVED &&
      !IsRectInPage(v))
    return 0;
  if (GetProperty(ZQProperty::kActivityRef, v, f) && f != PROP_REMOVED && v.pRef &&
      !FitsMethodology(v.pRef->GetObjectType(), g_lZQMethodology))
    return 0;
  return 1;
}

void ZQBox::DeleteArdelObject(sModel* m) {
  sDab* b = Record();
  auto* diagram = dynamic_cast<ZQBaseDiagram*>(m_pOwner);
  if (!b || !diagram || !m) return;
  // The slot stays in the table, so the keys of the other boxes still hold.
  b->inuse = 0;
  dirty_dgr(m, diagram->GetKey());
  // Must come before the record is reset, which would lose the pointer. The member is then cleared
  // and ownership dropped so that the destructor doesn't delete the identifier a second time.
  delete b->qnid;
  b->qnid = nullptr;
  m_pOriginId = nullptr;
  m_ownsId = false;
  *b = sDab{};
}
