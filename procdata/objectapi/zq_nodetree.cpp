#include "procdata/objectapi/zq_nodetree.h"

#include <algorithm>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/objectapi/zq_record_util.h"

using namespace pm::procdata::zq;

namespace {

constexpr LONG kDrawBorder = 851;
constexpr LONG kBoxWidthPref = 809;
constexpr LONG kBulletLast = 811;
constexpr LONG kDrawBox = 852;
constexpr LONG kNumberInBox = 897;
constexpr LONG kNumLevels = 896;
constexpr LONG kDefaultBoxWidth = 1228;
constexpr LONG kBitmapHeight = 1229;
constexpr LONG kOrthogonal = 1230;
constexpr LONG kDisplayFlags = 1243;
constexpr LONG kMethodology = 882;
constexpr LONG kDecompositionOf = 834;
constexpr LONG kParent = 1063;
constexpr LONG kActivityRef = 788;
constexpr LONG kFirstBox = 1231;
constexpr LONG kRowBoxCount = 1232;
constexpr LONG kMaxRowBoxCount = 1233;
constexpr LONG kRowId = 1313;
constexpr LONG kHasParent = 1240;
constexpr LONG kParentId = 1235;
constexpr LONG kCoordinates = 1102;
constexpr LONG kAssociation = 1311;
constexpr LONG kBackColor = 1241;
constexpr LONG kShapeColor = 1242;
constexpr LONG kTextColor = 954;
constexpr LONG kBoxId = 1234;
constexpr LONG kRRGAssociationClass = 1218;

BYTE* BlockByte(sNtree& t, LONG id) {
  switch (id) {
    case kDrawBorder:
      return &t.drawborder;
    case kBoxWidthPref:
      return &t.boxwdtpref;
    case kBulletLast:
      return &t.bulletlast;
    case kDrawBox:
      return &t.drawbox;
    case kOrthogonal:
      return &t.orthogonal;
    default:
      return nullptr;
  }
}

int* BlockLong(sNtree& t, LONG id) {
  switch (id) {
    case kNumLevels:
      return &t.numlevels;
    case kDefaultBoxWidth:
      return &t.defboxwdt;
    case kBitmapHeight:
      return &t.bmphgt;
    default:
      return nullptr;
  }
}

sNtree* BlockOf(ZQBase* o) {
  auto* tree = dynamic_cast<ZQNodeTree*>(o ? o->GetOwner() : nullptr);
  return tree ? tree->Block() : nullptr;
}

ZQBase* Ref(ZQBase* o, LONG id) {
  uProp v;
  DWORD f = 0;
  if (!o || !o->GetProperty(id, v, f) || f == PROP_REMOVED) return nullptr;
  return v.pRef;
}

// The index a row or box commits to: its id property when set, else its
// own index; -1 for none.
LONG ChartIndex(ZQBase* o, LONG idProperty) {
  if (const sProp* r = FindRecord(o, idProperty); r && r->state != PROP_REMOVED)
    return r->value.lVal >= 0 && r->value.lVal <= kZQMaxChartIndex ? r->value.lVal : -1;
  return o->GetKey();
}

// Makes room for record `index` (count and capacity index + 1 when the
// capacity is not larger); false, and nothing changed, when it cannot grow.
template <typename Record>
bool MakeRoom(Record*& table, int& count, int& slots, LONG index) {
  if (slots > index && table) {
    count = std::max<int>(count, index + 1);
    return true;
  }
  if (!pm::procdata::GrowTable(table, table ? slots : 0, index + 1)) return false;
  count = slots = index + 1;
  return true;
}

// The object takes the slot of its (new) record for its identifier, and
// leaves an earlier record's slot that held it.
template <typename Record>
void MoveId(Record* table, int slots, LONG from, LONG to, PtUCObjectId* id) {
  if (from >= 0 && from != to && from < slots && table[from].qnid == id) table[from].qnid = nullptr;
  TakeIdSlot(table[to].qnid, id);
}

bool IsChartIndex(const uProp& v, LONG lowest) {
  return v.lVal >= lowest && v.lVal <= kZQMaxChartIndex;
}

}  // namespace

// -------------------------------------------------------------- ZQNodeTree

ZQNodeTree::ZQNodeTree(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQBaseDiagram(owner, key, originId) {}

sNtree* ZQNodeTree::Block() {
  sPage* p = Page();
  return p ? p->ntree : nullptr;
}

int ZQNodeTree::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case kDrawBorder:
    case kBulletLast:
    case kDrawBox:
    case kNumberInBox:
    case kOrthogonal:
      return IsByteInRange(v, 0, 1);
    case kBoxWidthPref:
      return IsByteInRange(v, 0, 2);
    case kNumLevels:
      return v.lVal > 0;
    case kDefaultBoxWidth:
      return v.lVal >= 0;
    case kBitmapHeight:
      return 1;
    case kDisplayFlags:
      return (v.byVal & 1) == 0;
    default:
      return ZQBaseDiagram::PValueIsValid(id, v);
  }
}

int ZQNodeTree::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBaseDiagram::GetProperty(id, value, flags)) return 1;
  sNtree* t = Block();
  if (m_lKey < 0 || !t) return 0;
  if (BYTE* b = BlockByte(*t, id))
    value.byVal = *b;
  else if (int* n = BlockLong(*t, id))
    value.lVal = *n;
  else if (id == kNumberInBox)
    value.byVal = t->dispflags & 1;
  else if (id == kDisplayFlags)
    value.byVal = t->dispflags & 0xFE;
  else
    return 0;
  flags = PROP_LOADED;
  return 1;
}

int ZQNodeTree::Commit(ZQModel* zqModel, sModel* m) {
  if (!IsDirty()) return 1;
  if (!m) return 0;
  if (m_lKey < 0) {
    uProp v;
    DWORD f = 0;
    const BYTE meth = GetProperty(kMethodology, v, f) && f != PROP_REMOVED ? v.byVal : BYTE{0};
    ZQBase* act = Ref(Ref(this, kDecompositionOf), kActivityRef);
    ZQBase* parent = Ref(this, kParent);
    g_parentid = act ? act->GetKey() : -1;
    g_parentdiagid = parent ? parent->GetKey() : -1;
    gs_newdiagname = nullptr;
    gs_newdiagno = nullptr;
    const int at = new_api_diag(m, kDiagNodeTree, 0, meth);
    if (at < 0) return 0;
    m_lKey = at;
    TakeIdSlot(m->dgrs[at].page->qnid, m_pOriginId);
    EnterIndex(zqModel ? zqModel : GetModel(), kZQDiagrams, at, this);
  }
  if (!ZQBaseDiagram::Commit(GetModel(), m)) return 0;
  if (sNtree* t = Block()) {
    for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
      const sProp& r = m_pProps[i];
      if (!IsPending(r)) continue;
      if (BYTE* b = BlockByte(*t, r.id)) *b = r.value.byVal;
      if (int* n = BlockLong(*t, r.id)) *n = r.value.lVal;
      // The display byte from its two parts: each changed one replaces its bits.
      if (r.id == kNumberInBox)
        t->dispflags = static_cast<BYTE>((t->dispflags & 0xFE) | (r.value.byVal & 1));
      if (r.id == kDisplayFlags)
        t->dispflags = static_cast<BYTE>((t->dispflags & 1) | (r.value.byVal & 0xFE));
    }
  }
  ZQBase::Commit(zqModel, m);
  ResetDirty();
  RemovePropertiesRecurse();
  return 1;
}

// ----------------------------------------------------------- ZQOrgChartRow

ZQOrgChartRow::ZQOrgChartRow(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQOrgChartRow::~ZQOrgChartRow() {
  if (m_ownsId) delete m_pOriginId;
}

int ZQOrgChartRow::GetZQID(VARIANT& id) {
  sNtree* t = BlockOf(this);
  const bool record = t && t->rows && m_lKey >= 0 && m_lKey < t->rowslots;
  m_ownsId = !record;
  m_pOriginId = SetOriginId(record ? &t->rows[m_lKey].qnid : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQOrgChartRow::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case kFirstBox:
    case kRowBoxCount:
    case kMaxRowBoxCount:
      return v.lVal >= 0;
    case kRowId:
      return IsChartIndex(v, 0);
    default:
      return 0;
  }
}

int ZQOrgChartRow::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sNtree* t = BlockOf(this);
  if (m_lKey < 0 || !t || !t->rows || m_lKey >= t->rowslots) return 0;
  const sNrow& r = t->rows[m_lKey];
  switch (id) {
    case kFirstBox:
      value.lVal = r.firstbox;
      break;
    case kRowBoxCount:
      value.lVal = r.nrowboxes;
      break;
    case kMaxRowBoxCount:
      value.lVal = r.maxrowboxes;
      break;
    case kRowId:
      value.lVal = m_lKey;
      break;
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

int ZQOrgChartRow::Commit(ZQModel*, sModel*) {
  if (!IsDirty()) return 1;
  sNtree* t = BlockOf(this);
  const LONG index = ChartIndex(this, kRowId);
  if (!t || index < 0) return 0;
  if (!MakeRoom(t->rows, t->nrows, t->rowslots, index)) return 0;
  // The row keeps its identity: its identifier goes into the record.
  MoveId(t->rows, t->rowslots, m_lKey, index, m_pOriginId);
  m_ownsId = false;
  m_lKey = index;
  sNrow& row = t->rows[index];
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    const sProp& r = m_pProps[i];
    if (!IsPending(r)) continue;
    if (r.id == kFirstBox) row.firstbox = r.value.lVal;
    if (r.id == kRowBoxCount) row.nrowboxes = r.value.lVal;
    if (r.id == kMaxRowBoxCount) row.maxrowboxes = r.value.lVal;
  }
  ResetDirty();
  return 1;
}

// ----------------------------------------------------------- ZQOrgChartBox

ZQOrgChartBox::ZQOrgChartBox(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : ZQBase(owner, key, originId) {
  Register(this);
}

ZQOrgChartBox::~ZQOrgChartBox() {
  if (m_ownsId) delete m_pOriginId;
}

int ZQOrgChartBox::GetZQID(VARIANT& id) {
  sNtree* t = BlockOf(this);
  const bool record = t && t->boxes && m_lKey >= 0 && m_lKey < t->boxslots;
  m_ownsId = !record;
  m_pOriginId = SetOriginId(record ? &t->boxes[m_lKey].qnid : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQOrgChartBox::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case kHasParent:
      return v.lVal == 0 || v.lVal == 1;
    case kParentId:
      return v.lVal >= -1;
    case kCoordinates:
      return 1;
    case kAssociation:
      return !v.pRef || IsClassOf(v.pRef, kRRGAssociationClass);
    case kBackColor:
    case kShapeColor:
    case kTextColor:
      return IsNullOrColorRef(v);
    case kBoxId:
      return IsChartIndex(v, -1);
    default:
      return 0;
  }
}

namespace {
BYTE* BoxColor(sNbox& b, LONG id) {
  return id == kBackColor    ? &b.clr[0]
         : id == kShapeColor ? &b.clr[1]
         : id == kTextColor  ? &b.clr[2]
                             : nullptr;
}
}  // namespace

int ZQOrgChartBox::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sNtree* t = BlockOf(this);
  ZQModel* zq = GetModel();
  if (m_lKey < 0 || !t || !zq || !t->boxes || m_lKey >= t->boxslots) return 0;
  sNbox& b = t->boxes[m_lKey];
  switch (id) {
    case kHasParent:
      value.lVal = b.hasparent;
      break;
    case kParentId:
      value.lVal = b.parent;
      break;
    case kCoordinates:
      value.rc = {b.rect[0], b.rect[1], b.rect[2], b.rect[3]};
      break;
    case kAssociation:
      return zq->TransRRGAssocRef(b.rrgref, value);
    case kBackColor:
    case kShapeColor:
    case kTextColor:
      return zq->TransColorRef(*BoxColor(b, id), value);
    case kBoxId:
      value.lVal = m_lKey;
      break;
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

int ZQOrgChartBox::Commit(ZQModel*, sModel*) {
  if (!IsDirty()) return 1;
  sNtree* t = BlockOf(this);
  const bool isNew = m_lKey < 0;
  const LONG index = ChartIndex(this, kBoxId);
  if (!t || index < 0) return 0;
  if (!MakeRoom(t->boxes, t->nboxes, t->boxslots, index)) return 0;
  sNbox& b = t->boxes[index];
  if (isNew) {
    b.clr[0] = b.clr[1] = b.clr[2] = 255;
    b.rrgref = -1;
  }
  MoveId(t->boxes, t->boxslots, m_lKey, index, m_pOriginId);
  m_ownsId = false;
  m_lKey = index;
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    const sProp& r = m_pProps[i];
    if (!IsPending(r)) continue;
    const uProp& v = r.value;
    switch (r.id) {
      case kHasParent:
        b.hasparent = v.lVal;
        break;
      case kParentId:
        b.parent = v.lVal;
        break;
      case kCoordinates:
        b.rect[0] = v.rc.left;
        b.rect[1] = v.rc.top;
        b.rect[2] = v.rc.right;
        b.rect[3] = v.rc.bottom;
        break;
      case kAssociation:
        b.rrgref = v.pRef ? v.pRef->GetKey() : -1;
        break;
      case kBackColor:
      case kShapeColor:
      case kTextColor:
        *BoxColor(b, r.id) = v.pRef ? static_cast<BYTE>(v.pRef->GetKey()) : 255;
        break;
      default:
        break;
    }
  }
  ResetDirty();
  return 1;
}
