/*
 * Presents the nets and notes of a diagram page as objects whose properties are read from the
 * page's records and written back on commit. Both classes find their record by index through the
 * owning diagram on each call, so an index outside the page's slots simply means there is no
 * record yet. GetProperty asks the base class first and the record second, and the validity checks
 * run on that combined view. Commit makes the record if needed, then copies pending values and
 * resets removed ones. The identifier belongs to the object until a record holds it, which
 * m_ownsId tracks for the destructors.
 */
#include "procdata/objectapi/zq_labels.h"

#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/core/udp.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_udp_values.h"

using namespace pm::procdata::zq;

namespace {

// Set on a new net and added to each squiggle value that is committed. PValueIsValid lets this bit
// through, so a committed value can be read and set again.
constexpr BYTE kSquiggleRead = 0x40;
// Bits 2 to 4 of labflags. The lane bit lives in the same byte, so both are changed through masks.
constexpr BYTE kLaneStyleBits = 0x1C;

ZQBaseDiagram* DiagramOf(ZQBase* o) {
  // Gives null both for a null object and for an owner that is not a ZQBaseDiagram, so callers
  // need one test for the two cases.
  return dynamic_cast<ZQBaseDiagram*>(o ? o->GetOwner() : nullptr);
}

// The colour byte of a label colour property, null for another id.
BYTE* LabelColor(sNet& n, LONG id) {
  // Callers dereference the result at once, so they may pass only these three ids.
  return id == ZQProperty::kArrowNameColorReference ? &n.clr[0]
         : id == ZQProperty::kArrowColorReference   ? &n.clr[1]
         : id == ZQProperty::kSwimLaneBKColorRef    ? &n.clr[2]
                                                    : nullptr;
}

// 255 stands for no colour, and TransColorRef reads it back as no value.
BYTE ColorIndex(const uProp& v) { return v.pRef ? static_cast<BYTE>(v.pRef->GetKey()) : 255; }
int FontIndex(const uProp& v) { return v.pRef ? (v.pRef->GetKey() & 0xFF) : 255; }

// A pending or stored value found and not removed.
bool Has(ZQBase* o, LONG id, uProp& v) {
  // A pending removal counts as absent here even when GetProperty returns 1, so the validity
  // checks do not fall back on the stored value it hides.
  DWORD f = 0;
  return o->GetProperty(id, v, f) && f != PROP_FREE && f != PROP_REMOVED;
}

// On such a diagram the icom of a lane is a role index, elsewhere icom is an arrow index.
// GetProperty and Commit both ask here, so the field is read the way it was written.
bool RoleLanes(const sDiagr& d) {
  return d.meth == kMethSwimLane && d.page && d.page->lanes_by_udf == 2;
}

// Only text that passes this test is handed out as a string or freed. A note that shows model text
// holds a shared marker, which must never reach farzfree.
bool IsRealText(const char* t) { return t && !NoteShowsModelText(t); }

}  // namespace

// ------------------------------------------------------------ ZQArrowLabel

ZQArrowLabel::ZQArrowLabel(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQArrowLabel::~ZQArrowLabel() {
  DestroyChildren();
  // Once a net holds the identifier, deleting it here would leave the net's qnid dangling.
  if (m_ownsId) delete m_pOriginId;
}

sNet* ZQArrowLabel::Record() {
  ZQBaseDiagram* d = DiagramOf(this);
  sPage* p = d ? d->Page() : nullptr;
  // The key is -1 until the first commit, so a new label has no record and is served from its
  // pending properties alone.
  if (!p || !p->nets || m_lKey < 0 || m_lKey >= p->netslots) return nullptr;
  return &p->nets[m_lKey];
}

int ZQArrowLabel::GetZQID(VARIANT& id) {
  sNet* n = Record();
  // Ownership is settled afresh on each call: with a net its qnid is the slot and the net owns the
  // identifier, without one the member is the slot and the destructor must delete it.
  m_ownsId = !n;
  m_pOriginId = SetOriginId(n ? &n->qnid : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQArrowLabel::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kTextBoundingBox:
    case ZQProperty::kSegmentConnectPoint:
    case ZQProperty::kLabelConnectPoint:
    case ZQProperty::kIsASwimLaneFlag:
      return 1;
    case ZQProperty::kArrowColorReference:
    case ZQProperty::kArrowNameColorReference:
    case ZQProperty::kSwimLaneBKColorRef:
      return IsNullOrColorRef(v);
    case ZQProperty::kArrowRef:
      return IsNullOrArrowRef(v);
    case ZQProperty::kTextFontRef:
      return IsNullOrFontRef(v);
    case ZQProperty::kDrawSquiggleFlag:
      // Leaves bits 0x01, 0x20 and 0x40 free to be set: 0x41 passes, 0x02 is refused.
      return (v.byVal & 0x9E) == 0;
    case ZQProperty::kSwimLaneRoleRef:
      return !v.pRef || IsClassOf(v.pRef, ZQRole::kClassId);
    case ZQProperty::kSwimLaneStyle:
      // The range covers the two low bits too, but Commit keeps only kLaneStyleBits: 31 (0x1F) is
      // stored as 28 (0x1C).
      return IsByteInRange(v, 0, 31);
    default:
      return 0;
  }
}

int ZQArrowLabel::GetProperty(LONG id, uProp& value, DWORD& flags) {
  // A value the base finds wins and keeps its own flags; the net is read only when the base has
  // none.
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sNet* n = Record();
  ZQBaseDiagram* diagram = DiagramOf(this);
  ZQModel* zq = GetModel();
  if (!n || !zq || !diagram) return 0;
  // The stored bit is handed out as it is; it makes a lane only on a page
  // with lanes (elsewhere it marks a label placed by hand, which keeps its
  // arrow).
  const sDiagr* record = diagram->Record();
  const bool bit = (n->labflags & kNetLabelSwimLane) != 0;
  const bool lane = record && record->page && IsSwimLaneLabel(*record->page, *n);
  switch (id) {
    case ZQProperty::kTextBoundingBox:
      value.rc = {n->lab_rect[0], n->lab_rect[1], n->lab_rect[2], n->lab_rect[3]};
      break;
    case ZQProperty::kTextFontRef:
      return n->fnt >= 0 && zq->TransFontRef(n->fnt, value);
    case ZQProperty::kSegmentConnectPoint:
      value.pt = {n->zag_ax, n->zag_ay};
      break;
    case ZQProperty::kLabelConnectPoint:
      value.pt = {n->zag_tx, n->zag_ty};
      break;
    case ZQProperty::kArrowRef:
      // A lane reports no arrow, because its icom may be a role index and would translate to an
      // unrelated arrow.
      return !lane && zq->TransArrowRef(n->icom, value);
    case ZQProperty::kDrawSquiggleFlag:
      value.byVal = n->netflags;
      break;
    case ZQProperty::kArrowColorReference:
    case ZQProperty::kArrowNameColorReference:
    case ZQProperty::kSwimLaneBKColorRef:
      return zq->TransColorRef(*LabelColor(*n, id), value);
    case ZQProperty::kIsASwimLaneFlag:
      // A clear bit is reported as a missing property rather than as 0.
      if (!bit) return 0;
      value.byVal = kNetLabelSwimLane;
      break;
    case ZQProperty::kSwimLaneRoleRef:
      if (!lane || !RoleLanes(*diagram->Record())) return 0;
      return zq->TransRoleRef(n->icom, value);
    case ZQProperty::kSwimLaneStyle:
      if (!lane) return 0;
      value.byVal = n->labflags & kLaneStyleBits;
      break;
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// A box is demanded only of a label that has an arrow; without one the test moves straight on to
// the lane.
int ZQArrowLabel::IsValid() {
  uProp v;
  DWORD f = 0;
  if (GetProperty(ZQProperty::kArrowRef, v, f) && f != PROP_REMOVED) {
    if (!IsClassOf(v.pRef, ZQArrow::kClassId)) return 0;
    uProp box;
    if (!Has(this, ZQProperty::kTextBoundingBox, box) || !IsRectInPage(box)) return 0;
  }
  // A style that carries the lane bit needs something for the lane to stand for: a role, or else a
  // UDP instance among the children.
  if (Has(this, ZQProperty::kSwimLaneStyle, v) && (v.byVal & kNetLabelSwimLane) &&
      !Has(this, ZQProperty::kSwimLaneRoleRef, v)) {
    bool instance = false;
    for (ZQBase* child : GetChildArray())
      instance = instance || IsClassOf(child, ZQUDPInstance::kClassId);
    if (!instance) return 0;
  }
  return ZQBase::IsValid();
}

int ZQArrowLabel::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  ZQBaseDiagram* diagram = DiagramOf(this);
  sDiagr* d = diagram ? diagram->Record() : nullptr;
  if (!d || !d->page || !m) return 0;
  if (!Record()) {
    const int at = new_net(d);
    // Nothing has been changed at this point, so the object stays dirty and the commit can be
    // tried again.
    if (at < 0) return 0;
    sNet& n = d->page->nets[at];
    n.inuse = 1;
    n.clr[0] = n.clr[1] = 255;
    n.fnt = d->page->lab_fnt;
    TakeIdSlot(n.qnid, m_pOriginId);
    // The net holds the identifier from here on; leaving this true would make the destructor
    // delete it as well.
    m_ownsId = false;
    n.netflags = kSquiggleRead;
    // The slot number becomes the key, which is what lets Record find the new net from now on.
    m_lKey = at;
  }
  // A lane by the bit the flag writes (a value of 1 leaves the net none).
  uProp lane = ZQNullValue();
  // Worked out before the loop, so the arrow and role cases do not depend on whether the flag's
  // record comes before or after theirs.
  const bool isLane = PageHasLanes(*d->page) && Has(this, ZQProperty::kIsASwimLaneFlag, lane) &&
                      (lane.byVal & kNetLabelSwimLane) != 0;
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    const sProp& r = m_pProps[i];
    sNet& n = d->page->nets[m_lKey];
    const uProp& v = r.value;
    if (IsPending(r)) {
      switch (r.id) {
        case ZQProperty::kTextBoundingBox:
          n.lab_rect[0] = v.rc.left;
          n.lab_rect[1] = v.rc.top;
          n.lab_rect[2] = v.rc.right;
          n.lab_rect[3] = v.rc.bottom;
          break;
        case ZQProperty::kSegmentConnectPoint:
          n.zag_ax = v.pt.x;
          n.zag_ay = v.pt.y;
          break;
        case ZQProperty::kLabelConnectPoint:
          n.zag_tx = v.pt.x;
          n.zag_ty = v.pt.y;
          break;
        case ZQProperty::kArrowColorReference:
        case ZQProperty::kArrowNameColorReference:
        case ZQProperty::kSwimLaneBKColorRef:
          *LabelColor(n, r.id) = ColorIndex(v);
          break;
        case ZQProperty::kTextFontRef:
          n.fnt = FontIndex(v);
          break;
        case ZQProperty::kArrowRef:
          // A null reference leaves the index as it was; clearing it is the job of a removed
          // property.
          if (v.pRef && !isLane) n.icom = v.pRef->GetKey();
          break;
        case ZQProperty::kDrawSquiggleFlag:
          // A value of 0x01 is stored as 0x41.
          n.netflags = static_cast<BYTE>(v.byVal | kSquiggleRead);
          break;
        case ZQProperty::kIsASwimLaneFlag:
          // Takes just the lane bit from the value, so the style bits in the same byte survive.
          n.labflags =
              static_cast<BYTE>((n.labflags & ~kNetLabelSwimLane) | (v.byVal & kNetLabelSwimLane));
          break;
        case ZQProperty::kSwimLaneRoleRef:
          // The counterpart of the arrow case: isLane lets at most one of the two write icom.
          if (RoleLanes(*d) && v.pRef && isLane) n.icom = v.pRef->GetKey();
          break;
        case ZQProperty::kSwimLaneStyle:
          n.labflags =
              static_cast<BYTE>((n.labflags & ~kLaneStyleBits) | (v.byVal & kLaneStyleBits));
          break;
        default:
          break;
      }
    } else if (r.state == PROP_REMOVED) {
      switch (r.id) {
        case ZQProperty::kSegmentConnectPoint:
          n.zag_ax = n.zag_ay = 0;
          break;
        case ZQProperty::kLabelConnectPoint:
          n.zag_tx = n.zag_ty = 0;
          break;
        case ZQProperty::kArrowColorReference:
        case ZQProperty::kArrowNameColorReference:
        case ZQProperty::kSwimLaneBKColorRef:
          *LabelColor(n, r.id) = 255;
          break;
        case ZQProperty::kArrowRef:
          // Translate refuses a negative index, so the arrow then reads as absent.
          n.icom = -1;
          break;
        case ZQProperty::kDrawSquiggleFlag:
          n.netflags = 0;
          break;
        case ZQProperty::kTextFontRef:
          // A removed font falls back to the model's font for this kind of diagram, while a new
          // net starts with the page's lab_fnt.
          n.fnt = d->kind == kDiagDecomposition ? m->ddi_fnt : m->cdi_fnt;
          break;
        case ZQProperty::kIsASwimLaneFlag:
          n.labflags = static_cast<BYTE>(n.labflags & ~kNetLabelSwimLane);
          break;
        case ZQProperty::kSwimLaneStyle:
          n.labflags = static_cast<BYTE>(n.labflags & ~kLaneStyleBits);
          break;
        case ZQProperty::kSwimLaneRoleRef:
          // Elsewhere icom is the arrow, and removing a role must not cut the label off from it.
          if (RoleLanes(*d)) n.icom = -1;
          break;
        default:
          break;
      }
    }
  }
  // Comes after the net is made and filled, so that Record already works for whatever the base
  // commits.
  ZQBase::Commit(zqModel, m);
  ResetDirty();
  return 1;
}

void ZQArrowLabel::DeleteArdelObject(sModel* m) {
  sNet* n = Record();
  ZQBaseDiagram* diagram = DiagramOf(this);
  if (!n || !diagram) return;
  delete n->qnid;
  // The object may still point at the identifier just deleted with the net, so the pointer and the
  // claim to it are both dropped.
  m_pOriginId = nullptr;
  m_ownsId = false;
  // A lane's instance record goes with the net.
  if (n->lane_udi) {
    // The value has to be released while its record still exists. The record itself goes back
    // through farzfree, its two identifiers through delete.
    pm::procdata::ReleaseIudfValue(m, *n->lane_udi);
    delete n->lane_udi->qnid;
    delete n->lane_udi->qnid2;
    farzfree(n->lane_udi);
  }
  // Read before the wipe below, which clears inuse. The emptied slot stays in the array, so the
  // keys of the other labels remain correct.
  const bool used = n->inuse != 0;
  *n = sNet{};
  if (used && diagram->Page()->nnets > 0) --diagram->Page()->nnets;
}

// ------------------------------------------------------------- ZQTextBlock

ZQTextBlock::ZQTextBlock(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQTextBlock::~ZQTextBlock() {
  if (m_ownsId) delete m_pOriginId;
}

sTxt* ZQTextBlock::Record() {
  ZQBaseDiagram* d = DiagramOf(this);
  sPage* p = d ? d->Page() : nullptr;
  if (!p || !p->notes || m_lKey < 0 || m_lKey >= p->noteslots) return nullptr;
  return &p->notes[m_lKey];
}

int ZQTextBlock::GetZQID(VARIANT& id) {
  sTxt* t = Record();
  m_ownsId = !t;
  m_pOriginId = SetOriginId(t ? &t->qnid : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQTextBlock::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kIsPurposeFlag:
      // The purpose is marked by 2 and the viewpoint by 1. GetProperty hands out the same numbers
      // and IsValid tests for them.
      return v.byVal == 0 || v.byVal == 2;
    case ZQProperty::kIsViewpointFlag:
      return v.byVal == 0 || v.byVal == 1;
    case ZQProperty::kTextBlockColorReference:
      return IsNullOrColorRef(v);
    case ZQProperty::kTextBlockFontRef:
      return IsNullOrFontRef(v);
    case ZQProperty::kTextBoundingBox:
    case ZQProperty::kTextString:
      return 1;
    default:
      return 0;
  }
}

int ZQTextBlock::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sTxt* t = Record();
  ZQModel* zq = GetModel();
  if (!t || !zq) return 0;
  switch (id) {
    case ZQProperty::kTextString:
      // A note showing the purpose or viewpoint reports that through its flags and has no string
      // of its own.
      if (!IsRealText(t->text)) return 0;
      value.pszVal = t->text;
      break;
    case ZQProperty::kTextBoundingBox:
      value.rc = {t->rect[0], t->rect[1], t->rect[2], t->rect[3]};
      break;
    case ZQProperty::kTextBlockFontRef:
      return zq->TransFontRef(t->fnt, value);
    case ZQProperty::kTextBlockColorReference:
      return zq->TransColorRef(t->clr, value);
    case ZQProperty::kIsViewpointFlag:
      // Compares addresses, not characters: a note whose own text happens to read the same is not
      // a viewpoint note.
      if (t->text != kNoteViewpoint) return 0;
      value.byVal = 1;
      break;
    case ZQProperty::kIsPurposeFlag:
      if (t->text != kNotePurpose) return 0;
      value.byVal = 2;
      break;
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

int ZQTextBlock::IsValid() {
  uProp v;
  // A missing box is accepted here; a box outside the page is not.
  if (Has(this, ZQProperty::kTextBoundingBox, v) && !IsRectInPage(v)) return 0;
  if (Has(this, ZQProperty::kIsViewpointFlag, v) && v.byVal == 1) return 1;
  if (Has(this, ZQProperty::kIsPurposeFlag, v) && v.byVal == 2) return 1;
  // Reached when neither mark is set, so the note must then have a text that is not empty.
  return Has(this, ZQProperty::kTextString, v) && v.pszVal && *v.pszVal;
}

int ZQTextBlock::Commit(ZQModel*, sModel* m) {
  if (!IsDirty()) return 1;
  ZQBaseDiagram* diagram = DiagramOf(this);
  sDiagr* d = diagram ? diagram->Record() : nullptr;
  if (!d || !d->page || !m) return 0;
  if (!Record()) {
    const int at = new_txt(d);
    if (at < 0) return 0;
    sTxt& t = d->page->notes[at];
    t.clr = 255;
    t.fnt = d->page->note_fnt;
    TakeIdSlot(t.qnid, m_pOriginId);
    m_ownsId = false;
    m_lKey = at;
  }
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    sTxt& t = d->page->notes[m_lKey];
    // Shared markers are dropped without being freed. The pointer is cleared either way, so
    // calling this twice does no harm.
    auto freeText = [&t] {
      if (IsRealText(t.text)) farzfree(t.text);
      t.text = nullptr;
    };
    if (IsPending(r)) {
      switch (r.id) {
        case ZQProperty::kIsPurposeFlag:
        case ZQProperty::kIsViewpointFlag:
          // A value of 0 leaves the note alone; a mark is taken off by removing its property.
          if (r.value.byVal) {
            freeText();
            t.text = r.id == ZQProperty::kIsPurposeFlag ? kNotePurpose : kNoteViewpoint;
          }
          break;
        case ZQProperty::kTextBlockColorReference:
          t.clr = ColorIndex(r.value);
          break;
        case ZQProperty::kTextBlockFontRef:
          t.fnt = FontIndex(r.value);
          break;
        case ZQProperty::kTextBoundingBox:
          t.rect[0] = r.value.rc.left;
          t.rect[1] = r.value.rc.top;
          t.rect[2] = r.value.rc.right;
          t.rect[3] = r.value.rc.bottom;
          break;
        case ZQProperty::kTextString:
          // A real text gives way only to a string that is not null, while a note showing model
          // text also accepts null and is then empty.
          if (NoteShowsModelText(t.text) || r.value.pszVal) {
            freeText();
            t.text = r.value.pszVal;
          }
          // The note has taken over the string itself, not a copy, so the record must give up its
          // pointer and stop being pending.
          r.value = ZQNullValue();
          r.state = PROP_LOADED;
          break;
        default:
          break;
      }
    } else if (r.state == PROP_REMOVED) {
      switch (r.id) {
        case ZQProperty::kIsPurposeFlag:
          // Clears the text only if this very mark is showing, so removing the purpose leaves a
          // viewpoint note or a real text intact.
          if (t.text == kNotePurpose) t.text = nullptr;
          break;
        case ZQProperty::kIsViewpointFlag:
          if (t.text == kNoteViewpoint) t.text = nullptr;
          break;
        case ZQProperty::kTextBlockColorReference:
          t.clr = 255;
          break;
        case ZQProperty::kTextBlockFontRef:
          t.fnt = -1;
          break;
        case ZQProperty::kTextBoundingBox:
          t.rect[0] = t.rect[1] = t.rect[2] = t.rect[3] = 0;
          break;
        case ZQProperty::kTextString:
          freeText();
          break;
        default:
          break;
      }
    }
  }
  ResetDirty();
  return 1;
}

void ZQTextBlock::DeleteArdelObject(sModel* m) {
  sTxt* t = Record();
  ZQBaseDiagram* diagram = DiagramOf(this);
  if (!t || !diagram || !m) return;
  // Taken before inuse and text are cleared, since it decides whether the page's count goes down
  // at the end.
  const bool used = t->inuse || t->text;
  t->inuse = 0;
  dirty_dgr(m, diagram->GetKey());
  if (IsRealText(t->text)) farzfree(t->text);
  t->text = nullptr;
  delete t->qnid;
  t->qnid = nullptr;
  m_pOriginId = nullptr;
  m_ownsId = false;
  if (used && diagram->Page()->notesused > 0) --diagram->Page()->notesused;
}
