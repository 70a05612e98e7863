/*
 * Maps a diagram object onto two records of the model, the sDiagr entry and its sPage, and brings
 * what is drawn on the page in order when changes are committed. DiagramField turns a property id
 * into a storage kind and a pointer, and checking, reading and writing go through it; ids that
 * need more than a plain copy are handled by hand. ZQDiagram::Commit keeps a fixed order: make the
 * page if there is none, write the fields, commit the children, join nets, reorder boxes, sort
 * segments. Some steps pass values through globals, so two commits must not overlap.
 */
#include "procdata/objectapi/zq_diagram.h"

#include <algorithm>
#include <limits>
#include <new>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/objects.h"
#include "procdata/geometry/segstore.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_box.h"
#include "procdata/objectapi/zq_labels.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_roles.h"
#include "procdata/objectapi/zq_segment.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_vocabulary.h"

using namespace pm::procdata::zq;

// Written by ZQBaseDiagram::IsValid together with the page limits; it holds the methodology of the
// diagram checked last.
LONG g_lZQMethodology = 0;

namespace {

// The diagram's own title, whether or not `Name` shows the activity's name.
constexpr LONG kBorderRefs[4] = {877, 962, 920, 806};  // left, top, right, bottom
// Lies in the inuse byte of sDiagr next to the in-use mark, so a write must keep the other bits.
constexpr BYTE kCurrentBit = 0x10;

// How a diagram property is stored.
enum class Store { kNone, kText, kByte, kLong, kPoint, kDate, kDouble, kFont, kSpecial };

// Only the pointer that fits the store is set, the rest stay null: kPoint uses number and y, kFont
// uses number as a font index, and kNone and kSpecial carry no pointer at all.
struct Field {
  Store store = Store::kNone;
  char** text = nullptr;
  BYTE* byte = nullptr;
  int* number = nullptr;
  int* y = nullptr;
  uDate* date = nullptr;
  double* real = nullptr;
};

Field Text(char** t) { return {Store::kText, t}; }
Field Byte(BYTE* b) {
  Field f{Store::kByte};
  f.byte = b;
  return f;
}
Field Long(int* n, Store s = Store::kLong) {
  Field f{s};
  f.number = n;
  return f;
}
Field Point(int* x, int* y) {
  Field f{Store::kPoint};
  f.number = x;
  f.y = y;
  return f;
}
Field Date(uDate* d) {
  Field f{Store::kDate};
  f.date = d;
  return f;
}

// Where a common property lives in the diagram (d) and page (p) records.
Field DiagramField(sDiagr& d, sPage& p, LONG id) {
  // kSpecial says that the id is known but has no plain field: GetProperty and Commit handle it in
  // their own switch over the id. An id that falls to the default counts as unknown, which
  // PValueIsValid rejects.
  switch (id) {
    case ZQProperty::kTitleString:
      return Text(&d.title);
    case 965:
      return Text(&d.usedat);
    case 907:
      return Text(&d.pageno);
    case 842:
      return Text(&d.dgrno);
    case 812:
      return Text(&d.cnumber);
    case 956:
      return Text(&d.text);
    case 936:
      return Byte(&p.idefkit);
    case 938:
      return Byte(&p.ideftitle);
    case 1226:
      return Byte(&p.pgflags);
    case 1227:
      return Byte(&p.pgshow);
    case 1251:
      return Byte(&p.lanes_by_udf);
    case 882:
      return Byte(&d.meth);
    case 1305:
    case 1306:
    case 1307:
    case 1308:
    case 1309:
    case 1310:
      return Byte(&p.hdrfoot[id - 1305]);
    case 827:
      return Date(&d.created);
    case 966:
      return Date(&d.userrevised);
    case 949:
      return Date(&d.revised);
    case 833:
      return Long(&p.seq);
    case 789:
      return Long(&p.pgstate);
    case 1061:
      return Long(&p.version);
    case 1202:
      return Long(&p.zoom);
    case 846:
      return Point(&p.skwdt, &p.skhgt);
    case 903:
      return Point(&p.skoffx, &p.skoffy);
    case 786:
      return Point(&p.aawdt, &p.aahgt);
    case 1204:
      return Point(&p.dispoff[0], &p.dispoff[1]);
    case 1249: {
      Field f{Store::kDouble};
      f.real = &p.rval;
      return f;
    }
    case 960:
      return Long(&p.dgrn_fnt, Store::kFont);
    case 955:
      return Long(&p.dgrt_fnt, Store::kFont);
    case 952:
      return Long(&p.note_fnt, Store::kFont);
    case 803:
      return Long(&p.bds_fnt, Store::kFont);
    case 805:
      return Long(&p.bdu_fnt, Store::kFont);
    case 836:
      return Long(&p.box_fnt, Store::kFont);
    case 837:
      return Long(&p.lab_fnt, Store::kFont);
    case ZQProperty::kName:
    case ZQProperty::kDecompositionOfRef:
    case ZQProperty::kStatusString:
    case ZQProperty::kCurrentDiagram:
    case ZQProperty::kSwimLaneUDPRef:
    case ZQProperty::kSwimLaneRoleRef:
    case ZQProperty::kRepresentedActivityRef:
    case ZQProperty::kParentDiagramRef:
      return Field{Store::kSpecial};
    default:
      return Field{};
  }
}

bool IsNullOr(const uProp& v, ZQClassId classId) { return !v.pRef || IsClassOf(v.pRef, classId); }

// The activity a box shows (its ZQActivityRef), null for none.
ZQBase* BoxActivity(ZQBase* box) {
  uProp v;
  DWORD f = 0;
  if (!IsClassOf(box, ZQBox::kClassId) || !box->GetProperty(ZQProperty::kActivityRef, v, f) ||
      f == PROP_REMOVED)
    return nullptr;
  return v.pRef;
}

ZQBase* RefProperty(ZQBase* o, LONG id) {
  uProp v;
  DWORD f = 0;
  if (!o->GetProperty(id, v, f) || f == PROP_REMOVED) return nullptr;
  return v.pRef;
}

}  // namespace

// ----------------------------------------------------------- ZQBaseDiagram

ZQBaseDiagram::ZQBaseDiagram(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQBaseDiagram::~ZQBaseDiagram() {
  DestroyChildren();
  // With a page, the page's qnid holds the identifier; before the record exists, or for an entry
  // without page, nothing but this object does.
  if (m_lKey < 0 || m_bOwnsPagelessId) delete m_pOriginId;
}

sDiagr* ZQBaseDiagram::Record() {
  sModel* m = XVModelOf(this);
  if (m_lKey < 0 || !m || !m->dgrs || m_lKey >= m->dgrslots) return nullptr;
  return &m->dgrs[m_lKey];
}

sPage* ZQBaseDiagram::Page() {
  sDiagr* d = Record();
  return d ? d->page : nullptr;
}

int ZQBaseDiagram::GetZQID(VARIANT& id) {
  sPage* p = Page();
  m_pOriginId = SetOriginId(p ? &p->qnid : &m_pOriginId);
  // An entry without page keeps no identifier: the object owns its own.
  if (!p && m_lKey >= 0) m_bOwnsPagelessId = true;
  return IdToVariant(m_pOriginId, id);
}

const LONG* ZQBaseDiagram::GetValidPropertyTypes() { return ZQVocabulary::kBaseDiagramProps; }
LONG ZQBaseDiagram::GetValidPropertyCount() { return ZQVocabulary::kBaseDiagramPropCnt; }

int ZQBaseDiagram::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kDecompositionOfRef:
      return IsNullOr(v, ZQBox::kClassId);
    case 936:
    case 938:
    case 1227:
    case 1251:
      return IsByteInRange(v, 0, 2);
    // The arc radius of arrow bends: 6 on a page the program makes, 0 on a
    // page of an early file (square corners); a radius is never negative.
    case 789:
    case 833:
    case 1061:
      return v.lVal >= 0;
    case ZQProperty::kRepresentedActivityRef:
      return IsNullOrActivityRef(v);
    case ZQProperty::kParentDiagramRef:
      return IsNullOr(v, ZQDiagram::kClassId);
    case ZQProperty::kCurrentDiagram:
      return (v.byVal & ~kCurrentBit) == 0;
    case ZQProperty::kMethodologyCode:
      return IsByteInRange(v, 0, 4);
    case ZQProperty::kDrawStyle:
      // Just the three low bits are limited; the higher ones may be anything. 12 passes (12 & 7 =
      // 4), 5 does not.
      return (v.byVal & 7) <= 4;
    case 1305:
    case 1306:
    case 1307:
    case 1308:
    case 1309:
    case 1310:
      return IsByteInRange(v, 0, 15);
    case ZQProperty::kSwimLaneUDPRef:
      return IsNullOr(v, ZQUDPDefinition::kClassId);
    case ZQProperty::kSwimLaneRoleRef:
      return IsNullOr(v, ZQRoleGroup::kClassId);
    case 1202:
      return IsLongInRange(v, 10, 800);
    default: {
      // Empty records on the stack serve only to ask for the storage kind; the pointers in the
      // Field lead into them and are not used.
      sDiagr d{};
      sPage p{};
      const Field f = DiagramField(d, p, id);
      if (f.store == Store::kFont) return IsNullOrFontRef(v);
      return f.store != Store::kNone ? 1 : 0;
    }
  }
}

int ZQBaseDiagram::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  ZQModel* zq = GetModel();
  // A diagram not yet committed has no record to read, so what it does not hold itself comes from
  // the model.
  if (m_lKey < 0) return zq ? zq->GetProperty(id, value, flags) : 0;
  sDiagr* d = Record();
  sPage* p = Page();
  if (!d || !p || !zq) return 0;
  const Field f = DiagramField(*d, *p, id);
  switch (f.store) {
    case Store::kNone:
      return 0;
    case Store::kText:
      value.pszVal = *f.text;
      break;
    case Store::kByte:
      value.byVal = *f.byte;
      break;
    case Store::kLong:
      value.lVal = *f.number;
      break;
    case Store::kPoint:
      value.pt = {*f.number, *f.y};
      break;
    case Store::kDate:
      value.date = ZQPackDate(f.date->year, f.date->month, f.date->day);
      break;
    case Store::kDouble:
      value.dVal = *f.real;
      break;
    case Store::kFont:
      return zq->TransFontRef(*f.number, value);
    case Store::kSpecial:
      switch (id) {
        case ZQProperty::kName: {
          uProp act = ZQNullValue();
          // A diagram that is not marked sub takes the name of the activity it represents;
          // PROP_DEFAULT tells the caller that the text is not the diagram's own. The title is
          // used only when there is no such name, and with neither the answer is 0.
          if (!d->sub && d->actid >= 0 && zq->TransActivityRef(d->actid, act) && act.pRef) {
            uProp name;
            DWORD nf = 0;
            if (act.pRef->GetProperty(ZQProperty::kName, name, nf) && nf != PROP_REMOVED &&
                name.pszVal) {
              value.pszVal = name.pszVal;
              flags = PROP_DEFAULT;
              return 1;
            }
          }
          if (!d->title) return 0;
          value.pszVal = d->title;
          break;
        }
        case ZQProperty::kStatusString: {
          if (d->status) {
            value.pszVal = d->status;
            break;
          }
          // Falls back in two steps: without a status of its own the diagram shows that of its
          // activity, and the model's status only when no activity can be reached. An activity
          // without status ends the search with 0.
          uProp act = ZQNullValue();
          if (d->actid >= 0 && zq->TransActivityRef(d->actid, act) && act.pRef) {
            DWORD af = 0;
            if (!act.pRef->GetProperty(ZQProperty::kStatusString, value, af) || af == PROP_REMOVED)
              return 0;
          } else {
            sModel* m = XVModelOf(this);
            if (!m->status) return 0;
            value.pszVal = m->status;
          }
          flags = PROP_DEFAULT;
          return 1;
        }
        case ZQProperty::kDecompositionOfRef: {
          uProp act = ZQNullValue();
          if (d->actid < 0 || !zq->TransActivityRef(d->actid, act) || !act.pRef) return 0;
          // The box is not stored: it is searched among the children of the parent diagram as the
          // one showing the same activity. The first match wins, and a diagram without activity or
          // parent has none.
          auto* parent =
              dynamic_cast<ZQChildren*>(RefProperty(this, ZQProperty::kParentDiagramRef));
          if (!parent) return 0;
          for (ZQBase* child : parent->GetChildArray()) {
            if (BoxActivity(child) == act.pRef) {
              value.pRef = child;
              flags = PROP_LOADED;
              return 1;
            }
          }
          return 0;
        }
        case ZQProperty::kCurrentDiagram:
          value.byVal = d->inuse & kCurrentBit;
          break;
        case ZQProperty::kSwimLaneUDPRef:
          // lane_udf is one number with two readings: with lanes_by_udf 1 it is a definition
          // index, with 2 a role index. With lane_udf 5 and lanes_by_udf 2 this property answers 0
          // and the role property translates 5.
          if (d->meth != kMethSwimLane || p->lanes_by_udf != 1) return 0;
          return zq->TransUdpDefRef(p->lane_udf, value);
        case ZQProperty::kSwimLaneRoleRef:
          if (d->meth != kMethSwimLane || p->lanes_by_udf != 2) return 0;
          return zq->TransRoleTypeRef(p->lane_udf, value);
        case ZQProperty::kRepresentedActivityRef:
          return zq->TransActivityRef(d->actid, value);
        case ZQProperty::kParentDiagramRef:
          return zq->TransDiagramRef(d->parent, value);
        default:
          return 0;
      }
      break;
  }
  flags = PROP_LOADED;
  return 1;
}

// Writes the pending values but neither resets the dirty mark nor drops the property list:
// ZQDiagram::Commit walks the same properties afterwards and clears them itself.
int ZQBaseDiagram::Commit(ZQModel*, sModel* m) {
  if (!IsDirty()) return 1;
  sDiagr* d = Record();
  sPage* p = Page();
  if (!d || !p || !m) return 0;
  bool ownTitle = false;
  // The whole list is searched first, because the name can stand before the title in it and its
  // handling depends on whether a title comes too.
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i)
    ownTitle = ownTitle || (m_pProps[i].id == ZQProperty::kTitleString && IsPending(m_pProps[i]));
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    if (!IsPending(r)) continue;
    const Field f = DiagramField(*d, *p, r.id);
    const uProp& v = r.value;
    switch (f.store) {
      case Store::kNone:
        break;
      case Store::kText:
        CommitTextProp(r, f.text);
        break;
      case Store::kByte:
        *f.byte = v.byVal;
        break;
      case Store::kLong:
        *f.number = v.lVal;
        break;
      case Store::kPoint:
        *f.number = v.pt.x;
        *f.y = v.pt.y;
        // The save writes the window's scroll position over the page's: a
        // window open on the page takes the one put.
        if (r.id == ZQProperty::kDisplayOffset && d->ww) {
          d->ww->dispoff[0] = v.pt.x;
          d->ww->dispoff[1] = v.pt.y;
        }
        break;
      case Store::kDate:
        *f.date = {ZQDateYear(v.date), ZQDateMonth(v.date), ZQDateDay(v.date)};
        break;
      case Store::kDouble:
        *f.real = v.dVal;
        break;
      case Store::kFont:
        if (v.pRef) *f.number = v.pRef->GetKey();
        break;
      case Store::kSpecial:
        switch (r.id) {
          case ZQProperty::kName:
            if (GetObjectType() == ZQDiagram::kClassId && !d->sub &&
                RefProperty(this, ZQProperty::kDecompositionOfRef)) {
              // Titled by the activity it decomposes, unless the same
              // commit gives the diagram a title of its own.
              if (!ownTitle) d->title = static_cast<char*>(farzfree(d->title));
            } else if (v.pszVal && *v.pszVal) {
              CommitTextProp(r, &d->title);
            }
            break;
          case ZQProperty::kStatusString:
            CommitStatus(r, d->status);
            r.id = 0;
            r.state = PROP_FREE;
            --m_nPropCount;
            break;
          case ZQProperty::kCurrentDiagram:
            // Replaces bit 0x10 alone: inuse 0x01 with the value 0x10 becomes 0x11, and with 0 it
            // goes back to 0x01. Losing the other bits could make the diagram look unused.
            d->inuse = static_cast<BYTE>((d->inuse & ~kCurrentBit) | (v.byVal & kCurrentBit));
            break;
          case ZQProperty::kDecompositionOfRef:
            if (ZQBase* act = BoxActivity(v.pRef)) d->actid = act->GetKey();
            break;
          case ZQProperty::kRepresentedActivityRef:
          case ZQProperty::kParentDiagramRef:
            if (v.pRef)
              (r.id == ZQProperty::kRepresentedActivityRef ? d->actid : d->parent) =
                  v.pRef->GetKey();
            break;
          case ZQProperty::kSwimLaneUDPRef:
          case ZQProperty::kSwimLaneRoleRef:
            if (v.pRef) p->lane_udf = v.pRef->GetKey();
            break;
          default:
            break;
        }
        break;
    }
  }
  // The context diagram is its own parent. This comes after the loop so that a parent reference
  // written above cannot change it.
  if (d->kind == kDiagContext && !d->sub) d->parent = m_lKey;
  return 1;
}

int ZQBaseDiagram::IsValid() {
  uProp dim;
  DWORD f = 0;
  if (!GetProperty(ZQProperty::kDimension, dim, f) || f == PROP_REMOVED) return 0;
  // A script may give any dimension: the limits are taken in 64 bits, so
  // that the smallest does not wrap round to a large limit.
  const auto limit = [](LONG extent) {
    return static_cast<LONG>(
        std::max<long long>(static_cast<long long>(extent) - 10, std::numeric_limits<LONG>::min()));
  };
  // Sets globals as a side effect: a page of 1000 by 800 leaves the limits 990 and 790. They keep
  // the values of the diagram checked last, so code that uses them has to run after its own
  // diagram's check.
  g_lZQPageLimitX = limit(dim.pt.x);
  g_lZQPageLimitY = limit(dim.pt.y);
  uProp meth;
  if (GetProperty(ZQProperty::kMethodologyCode, meth, f) && f != PROP_REMOVED)
    g_lZQMethodology = meth.byVal;
  return ZQBase::IsValid();
}

bool ZQBaseDiagram::DeleteThisObject(int bDelete) {
  const bool marking = bDelete && !ToDelete();
  // d is set only when the object goes from unmarked to marked. Taking a mark back, or marking
  // twice, therefore skips both the refusal for the context diagram and the spread to the
  // activities below.
  const sDiagr* d = marking ? Record() : nullptr;
  if (d && d->inuse && d->kind == kDiagContext) return false;
  const bool done = ZQBase::DeleteThisObject(bDelete);
  // A decomposition goes with what is drawn on it: the activities and
  // junctions its boxes show (not the activity it decomposes), so that no
  // activity is left on no page.
  if (done && d && d->inuse && d->kind == kDiagDecomposition)
    for (ZQBase* item : GetChildArray()) {
      if (!item || item->GetObjectType() != ZQBox::kClassId) continue;
      uProp v = ZQNullValue();
      DWORD f = 0;
      if (!item->GetProperty(ZQProperty::kActivityRef, v, f) || f == PROP_REMOVED) continue;
      ZQBase* shown = v.pRef;
      if (shown && !shown->ToDelete() && shown->GetKey() != d->actid &&
          (shown->GetObjectType() == ZQActivity::kClassId ||
           shown->GetObjectType() == ZQJunction::kClassId))
        shown->DeleteThisObject(TRUE);
    }
  return done;
}

void ZQBaseDiagram::DeleteArdelObject(sModel* model) {
  if (m_lKey < 0 || !model) return;
  // The identifier belongs to the page that goes.
  del_diagri(model, m_lKey);
  m_pOriginId = nullptr;
}

// --------------------------------------------------------------- ZQDiagram

ZQDiagram::ZQDiagram(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBaseDiagram(owner, key, originId) {
  // Borders are made only for a diagram that has a record and a page. Sides 3 to 6 are the border
  // keys, and side - 3 picks both the page's identifier slot and the reference: side 4 takes
  // qnids[1] and property 962, the top.
  sPage* p = Page();
  if (key < 0 || !p) return;
  for (LONG side = 3; side <= 6; ++side) {
    auto* border = new ZQBorder(this, side, p->qnids[side - 3]);
    SetProperty(kBorderRefs[side - 3], RefValueOf(border));
  }
  const sDiagr* d = Record();
  // Segment ends with the connection -1 are counted and halved, rounded up, so 5 open ends reserve
  // (5 + 1) / 2 = 3 nodes. This is an estimate, not a limit; AddZQNode makes more room when
  // needed.
  if (d->meth < kMethIdef3 && d->kind != kDiagNodeTree) {
    std::size_t ends = 0;
    for (int i = 0; p->hsegs && i < p->nhsegs; ++i)
      ends += (p->hsegs[i].src_conn == -1) + (p->hsegs[i].snk_conn == -1);
    for (int i = 0; p->vsegs && i < p->nvsegs; ++i)
      ends += (p->vsegs[i].src_conn == -1) + (p->vsegs[i].snk_conn == -1);
    m_nodes.reserve((ends + 1) / 2);
  }
}

ZQDiagram::~ZQDiagram() = default;

int ZQDiagram::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kFEOFlag:
      return v.lVal == 0 || v.lVal == 1;
    case ZQProperty::kScenerio:
      return 1;
    case 877:
      return IsNullOrBorderRef(v, 3);
    case 962:
      return IsNullOrBorderRef(v, 4);
    case 920:
      return IsNullOrBorderRef(v, 5);
    case 806:
      return IsNullOrBorderRef(v, 6);
    default:
      return ZQBaseDiagram::PValueIsValid(id, v);
  }
}

int ZQDiagram::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBaseDiagram::GetProperty(id, value, flags)) return 1;
  sDiagr* d = Record();
  sPage* p = Page();
  if (!d || !p) return 0;
  if (id == ZQProperty::kFEOFlag)
    value.lVal = d->sub;
  else if (id == ZQProperty::kScenerio)
    value.pszVal = p->scenario;
  else
    return 0;
  flags = PROP_LOADED;
  return 1;
}

int ZQDiagram::TransBoxRef(LONG index, uProp& value) {
  // The index is that of a box record on the page; OrderBoxes swaps m_boxes along with the records
  // to keep this true.
  if (index < 0 || static_cast<std::size_t>(index) >= m_boxes.size()) return 0;
  value.pRef = m_boxes[static_cast<std::size_t>(index)];
  return 1;
}

PtUCObjectId** ZQDiagram::LinkEndSlot(LONG link, LONG end) {
  sPage* p = Page();
  if (!p || !p->links || link < 0 || link >= p->linkslots) return nullptr;
  // End 0 is qnids[1], any other end qnids[2]; qnids[0] is never handed out.
  return &p->links[link].qnids[end ? 2 : 1];
}

namespace {
// A link end takes a copy of the identifier when it has none, else the
// identifier's value; a new one marks the model.
void ShareId(PtUCObjectId** slot, const PtUCObjectId* id, ZQModel* zq) {
  if (!slot || !id) return;
  if (!*slot) {
    *slot = new (std::nothrow) PtUCObjectId(*id);
    if (zq) zq->SetIdsGenerated();
  } else {
    **slot = *id;
  }
}
}  // namespace

// Link ends that meet at one point in one group become one node. If an end at (100, 50) in group 2
// made it, the next end there gets the same node and the value of its identifier, while an end at
// that point in group 3 gets a node of its own. With a negative link no identifier is stored.
ZQNode* ZQDiagram::AddZQNode(LONG x, LONG y, LONG group, LONG link, LONG end) {
  for (const NodeRecord& r : m_nodes) {
    if (r.x != x || r.y != y || r.group != group) continue;
    if (link >= 0) ShareId(LinkEndSlot(link, end), r.node->GetOriginId(), GetModel());
    return r.node;
  }
  // Room is made before the node exists, so the push_back below needs no memory and cannot leave a
  // node that m_nodes does not know.
  if (m_nodes.size() == m_nodes.capacity()) m_nodes.reserve(m_nodes.size() + 1);
  PtUCObjectId** slot = link >= 0 ? LinkEndSlot(link, end) : nullptr;
  // An identifier already stored in the link end is passed to the node; an empty slot receives a
  // copy of the one the node brings.
  auto* node = new ZQNode(this, link >= 0 ? link : -1, slot ? *slot : nullptr);
  if (slot && !*slot) ShareId(slot, node->GetOriginId(), GetModel());
  m_nodes.push_back({x, y, group, node});
  uProp at = ZQNullValue();
  at.pt = {x, y};
  node->SetProperty(1103, at);
  return node;
}

ZQTunnel* ZQDiagram::AddZQTunnel(LONG link, LONG end) {
  sPage* p = Page();
  ZQModel* zq = GetModel();
  if (!p || !zq || !p->links || link < 0 || link >= p->linkslots) return nullptr;
  const sNlink& l = p->links[link];
  // The two low bits of lkflags choose the reference: 1 sets property 901, 2 sets 863, and 0 or 3
  // give no tunnel. A link whose labref leads to no activity gives none either.
  const int kind = l.lkflags & 3;
  uProp act = ZQNullValue();
  if ((kind != 1 && kind != 2) || l.labref < 0 || !zq->TransActivityRef(l.labref, act) || !act.pRef)
    return nullptr;
  PtUCObjectId** slot = LinkEndSlot(link, end);
  auto* tunnel = new ZQTunnel(this, link, *slot);
  ShareId(slot, tunnel->GetOriginId(), *slot ? nullptr : zq);
  tunnel->SetProperty(kind == 1 ? 901 : 863, RefValueOf(act.pRef));
  return tunnel;
}

int ZQDiagram::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  if (m_lKey < 0) {
    uProp v;
    DWORD f = 0;
    // Read before m_lKey is set, because once there is a key the base reads the new record instead
    // of falling back on the model.
    const BYTE meth =
        GetProperty(ZQProperty::kMethodologyCode, v, f) && f != PROP_REMOVED ? v.byVal : BYTE{0};
    const int feo = GetProperty(ZQProperty::kFEOFlag, v, f) && f != PROP_REMOVED ? v.lVal : 0;
    ZQBase* parent = RefProperty(this, ZQProperty::kParentDiagramRef);
    ZQBase* box = RefProperty(this, ZQProperty::kDecompositionOfRef);
    // A page that is neither the context (its own parent) nor placed under
    // a diagram or a box would be an orphan that the repairs delete: it is
    // not made, and the object stays as it was.
    if (!parent && !box) return 0;
    const int kind = parent == this ? kDiagContext : kDiagDecomposition;
    ZQBase* act = BoxActivity(box);
    // These globals hand the activity and the parent to new_api_diag, so they are set for each new
    // page, also to -1. For a context diagram the parent is this object, still without a key; the
    // base Commit then writes the real index as its parent.
    g_parentid = act ? act->GetKey() : -1;
    g_parentdiagid = parent ? parent->GetKey() : -1;
    gs_newdiagname = nullptr;
    gs_newdiagno = nullptr;
    const int at = new_api_diag(m, kind, feo, meth);
    if (at < 0) return 0;
    m_lKey = at;
    TakeIdSlot(m->dgrs[at].page->qnid, m_pOriginId);
    EnterIndex(zqModel ? zqModel : GetModel(), kZQDiagrams, at, this);
  }
  if (!ZQBaseDiagram::Commit(GetModel(), m)) return 0;
  sDiagr& d = m->dgrs[m_lKey];
  sPage& p = *d.page;
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& r = m_pProps[i];
    // No property of a diagram can be removed.
    if (r.state == PROP_REMOVED) return 0;
    if (!IsPending(r)) continue;
    if (r.id == ZQProperty::kFEOFlag) {
      d.sub = r.value.lVal;
    } else if (r.id == ZQProperty::kScenerio) {
      CommitTextProp(r, &p.scenario);
    } else {
      for (LONG side = 3; side <= 6; ++side) {
        if (r.id != kBorderRefs[side - 3] || !IsClassOf(r.value.pRef, ZQBorder::kClassId)) continue;
        auto* border = static_cast<ZQBorder*>(r.value.pRef);
        // A border without a key takes the side of the property it was given for; one that has a
        // key keeps it.
        if (border->GetKey() < 0) border->SetSide(side);
        border->SetDirty();
      }
    }
  }
  const int more = g_more;
  // Children of order 4 are committed before those of order 5, and those of another order not at
  // all from here. The loop goes over a copy of the list, so a child that changes the list while
  // it commits cannot invalidate the iteration.
  for (LONG pass : {4, 5})
    for (ZQBase* child : std::vector<ZQBase*>(GetChildArray()))
      if (child && child->GetCommitOrder() == pass) child->Commit(zqModel, m);
  g_more = more;
  // Works on the links and nets as the child commits leave them, so it cannot move up. OrderBoxes
  // likewise needs the finished box records.
  if (GetChildCount() > 0) JoinNets(&p);
  OrderBoxes(m, &p);
  sort_hsegs(&d);
  sort_vsegs(&d);
  ResetDirty();
  RemovePropertiesRecurse();
  // The border references live only as properties: the diagram keeps
  // naming its borders.
  const int generating = g_bGeneratingZQModel;
  // The references go back in after the property list was cleared, with the generating flag raised
  // for the SetProperty calls. The former value is restored, not 0, because the flag may already
  // have been up.
  g_bGeneratingZQModel = 1;
  for (ZQBase* child : GetChildArray())
    if (IsClassOf(child, ZQBorder::kClassId) && child->GetKey() >= 3 && child->GetKey() <= 6)
      SetProperty(kBorderRefs[child->GetKey() - 3], RefValueOf(child));
  g_bGeneratingZQModel = generating;
  return 1;
}

// Gives the nets that touch through a node one common pnet, the lowest index among them. Take nets
// 0 to 3 in use, one node on 1 and 3, the next on 3 and 2. The first gives 1 and 3 the mark -2;
// the second renames -2 to -3 and adds 2; the last loop turns -3 into 1 for nets 1, 2 and 3. Net 0
// keeps 0.
void ZQDiagram::JoinNets(sPage* p) {
  if (!p->nets) return;
  for (int n = 0; n < p->netslots; ++n) p->nets[n].pnet = n;
  LONG counter = -1;
  for (ZQBase* node : GetChildArray()) {
    if (!IsClassOf(node, ZQNode::kClassId)) continue;
    // Marks are negative to keep them apart from net indexes; the first node uses -2.
    --counter;
    for (ZQBase* label : GetChildArray()) {
      auto* segments = dynamic_cast<ZQChildren*>(label);
      if (!IsClassOf(label, ZQArrowLabel::kClassId) || !segments) continue;
      for (ZQBase* seg : segments->GetChildArray()) {
        if (!IsClassOf(seg, ZQArrowSegment::kClassId)) continue;
        if (RefProperty(seg, ZQProperty::kSourceConnectionRef) != node &&
            RefProperty(seg, ZQProperty::kSinkConnectionRef) != node)
          continue;
        const LONG link = seg->GetKey();
        if (!p->links || link < 0 || link >= p->linkslots) continue;
        const int net = p->links[link].net;
        if (net < 0 || net >= p->netslots) continue;
        const int earlier = p->nets[net].pnet;
        // The net was already joined through an earlier node: the nets with that mark move over
        // too, else the two groups would stay apart.
        if (earlier < 0 && earlier != counter)
          for (int k = 0; k < p->netslots; ++k)
            if (p->nets[k].pnet == earlier) p->nets[k].pnet = counter;
        p->nets[net].pnet = counter;
      }
    }
  }
  for (int n = 0; n < p->netslots; ++n) {
    const int group = p->nets[n].pnet;
    if (!p->nets[n].inuse || group >= 0) continue;
    for (int k = n; k < p->netslots; ++k)
      if (p->nets[k].inuse && p->nets[k].pnet == group) p->nets[k].pnet = n;
  }
}

// Brings the boxes of kind 0 to the front by swapping records in place, and sets ndabs to their
// number. Kinds 2, 0, 0 become 0, 2, 0 and then 0, 0, 2, with ndabs 2. Free slots are neither
// moved nor counted, and a page with at most one slot is left alone.
void ZQDiagram::OrderBoxes(sModel* m, sPage* p) {
  if (!p->dabs || p->dabslots <= 1) return;
  // Ordinary activities (kind 0) first; the boxes of data stores,
  // externals, referents and junctions after them.
  auto kind = [m](const sDab& b) {
    // A box whose activity index is out of range counts as kind 0.
    return m->acts && b.actid >= 0 && b.actid < m->actslots ? m->acts[b.actid].kind : BYTE{0};
  };
  auto objectOf = [this](int record) -> ZQBox* {
    for (ZQBase* child : GetChildArray())
      if (IsClassOf(child, ZQBox::kClassId) && child->GetKey() == record)
        return static_cast<ZQBox*>(child);
    return nullptr;
  };
  for (int i = 0; i < p->dabslots; ++i) {
    if (!p->dabs[i].inuse || kind(p->dabs[i]) == 0) continue;
    for (int k = i + 1; k < p->dabslots; ++k) {
      if (!p->dabs[k].inuse || kind(p->dabs[k]) != 0) continue;
      // The box objects follow their records.
      ZQBox* first = objectOf(i);
      // Both objects are looked up before either is rebound: after first->Rebind(k) two children
      // would have the key k, and the search could return the wrong one.
      ZQBox* second = objectOf(k);
      std::swap(p->dabs[i], p->dabs[k]);
      if (first) first->Rebind(k);
      if (second) second->Rebind(i);
      if (static_cast<std::size_t>(k) < m_boxes.size())
        std::swap(m_boxes[static_cast<std::size_t>(i)], m_boxes[static_cast<std::size_t>(k)]);
      break;
    }
  }
  int leading = 0;
  for (int i = 0; i < p->dabslots; ++i) {
    if (!p->dabs[i].inuse) continue;
    // After the swaps no box of kind 0 stands behind one of another kind, so the count can stop at
    // the first such box.
    if (kind(p->dabs[i]) != 0) break;
    ++leading;
  }
  p->ndabs = leading;
}
