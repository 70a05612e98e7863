/*
 * Moves the properties of a node tree diagram and of its org chart rows and boxes between API
 * property records and the page's sNtree block. Reads ask the base class first and fall back to
 * the block; commits write the pending records into it. Rows and boxes have no link to the block
 * of their own: they reach it through the owning tree, so a new tree has to be committed before
 * they can be. An object's key is its index in the block's table, -1 while it has no record, so
 * deleting a record closes the gap and renumbers the siblings behind it.
 */
#include "procdata/objectapi/zq_nodetree.h"

#include <algorithm>
#include <cstring>

#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_roles.h"

using namespace pm::procdata::zq;

namespace {

// Hands out the address of the field so that GetProperty and Commit share one mapping. The two
// properties packed into dispflags get null here, because neither owns the whole byte; the callers
// handle them separately.
BYTE* BlockByte(sNtree& t, LONG id) {
  switch (id) {
    case ZQProperty::kDrawBorderFlag:
      return &t.drawborder;
    case ZQProperty::kBoxWidthPrefFlag:
      return &t.boxwdtpref;
    case ZQProperty::kBulletLastFlag:
      return &t.bulletlast;
    case ZQProperty::kDrawBoxFlag:
      return &t.drawbox;
    case ZQProperty::kOrthogonalFlag:
      return &t.orthogonal;
    default:
      return nullptr;
  }
}

int* BlockLong(sNtree& t, LONG id) {
  switch (id) {
    case ZQProperty::kNumLevels:
      return &t.numlevels;
    case ZQProperty::kDefaultBoxWidth:
      return &t.defboxwdt;
    case ZQProperty::kBitmapHeight:
      return &t.bmphgt;
    default:
      return nullptr;
  }
}

// Null when the owner is not a node tree or its page has no block; the callers below test for that
// before touching a table.
sNtree* BlockOf(ZQBase* o) {
  auto* tree = dynamic_cast<ZQNodeTree*>(o ? o->GetOwner() : nullptr);
  return tree ? tree->Block() : nullptr;
}

// Follows one reference property. A null object gives null, so calls can be nested without a test
// between the steps, and a removed record counts as no reference.
ZQBase* Ref(ZQBase* o, LONG id) {
  uProp v;
  DWORD f = 0;
  if (!o || !o->GetProperty(id, v, f) || f == PROP_REMOVED) return nullptr;
  return v.pRef;
}

// The index a row or box commits to: its id property when set, else its
// own index; -1 for none.
LONG ChartIndex(ZQBase* o, LONG idProperty) {
  // A set id that is out of range gives -1 and does not fall back to the key; a removed one does
  // fall back. With key 2, a set id of 5 within the limit gives 5, a set id of -1 gives -1, and no
  // id gives 2.
  if (const sProp* r = FindRecord(o, idProperty); r && r->state != PROP_REMOVED)
    return r->value.lVal >= 0 && r->value.lVal <= kZQMaxChartIndex ? r->value.lVal : -1;
  return o->GetKey();
}

// Makes room for record `index` (count and capacity index + 1 when the
// capacity is not larger); false, and nothing changed, when it cannot grow.
template <typename Record>
bool MakeRoom(Record*& table, int& count, int& slots, LONG index) {
  // The maximum keeps a low index from shrinking the count: with count 4 and 8 slots, index 1
  // leaves 4 and index 6 makes it 7. Index 9 does not fit and takes the growing path, where both
  // become 10.
  if (slots > index && table) {
    count = std::max<int>(count, index + 1);
    return true;
  }
  // A null table is grown from zero records, whatever the slot count says.
  if (!pm::procdata::GrowTable(table, table ? slots : 0, index + 1)) return false;
  count = slots = index + 1;
  return true;
}

// The object takes the slot of its (new) record for its identifier, and
// leaves an earlier record's slot that held it.
template <typename Record>
void MoveId(Record* table, int slots, LONG from, LONG to, PtUCObjectId* id) {
  // The pointers are compared, not the identifiers they point to. The old slot has to let go
  // because a record's identifier is deleted through its slot, and two slots holding one pointer
  // would delete it twice.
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
    case ZQProperty::kDrawBorderFlag:
    case ZQProperty::kBulletLastFlag:
    case ZQProperty::kDrawBoxFlag:
    case ZQProperty::kNumberInBoxFlag:
    case ZQProperty::kOrthogonalFlag:
      return IsByteInRange(v, 0, 1);
    case ZQProperty::kBoxWidthPrefFlag:
      return IsByteInRange(v, 0, 2);
    case ZQProperty::kNumLevels:
      return v.lVal > 0;
    case ZQProperty::kDefaultBoxWidth:
      return v.lVal >= 0;
    case ZQProperty::kBitmapHeight:
      return 1;
    // Bit 0 of the display byte belongs to the number-in-box flag, so a value that carries it is
    // refused: 6 passes, 7 does not.
    case ZQProperty::kBoxDisplayFlags:
      return (v.byVal & 1) == 0;
    default:
      return ZQBaseDiagram::PValueIsValid(id, v);
  }
}

// The base class answers first, so the block is read just for what it leaves open. The display
// byte is split on the way out: a stored 7 reads as number-in-box 1 and display flags 6.
int ZQNodeTree::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBaseDiagram::GetProperty(id, value, flags)) return 1;
  sNtree* t = Block();
  if (m_lKey < 0 || !t) return 0;
  if (BYTE* b = BlockByte(*t, id))
    value.byVal = *b;
  else if (int* n = BlockLong(*t, id))
    value.lVal = *n;
  else if (id == ZQProperty::kNumberInBoxFlag)
    value.byVal = t->dispflags & 1;
  else if (id == ZQProperty::kBoxDisplayFlags)
    value.byVal = t->dispflags & 0xFE;
  else
    return 0;
  flags = PROP_LOADED;
  return 1;
}

int ZQNodeTree::Commit(ZQModel* zqModel, sModel* m) {
  // An unchanged tree succeeds before the model is looked at; a null model is a failure only when
  // there is something to write.
  if (!IsDirty()) return 1;
  if (!m) return 0;
  // A tree without a record gets one first, since the steps below write into its page and block.
  if (m_lKey < 0) {
    uProp v;
    DWORD f = 0;
    const BYTE meth =
        GetProperty(ZQProperty::kMethodologyCode, v, f) && f != PROP_REMOVED ? v.byVal : BYTE{0};
    // Two steps: from the object this tree decomposes to that object's activity. If either is
    // missing the parent index becomes -1.
    ZQBase* act = Ref(Ref(this, ZQProperty::kDecompositionOfRef), ZQProperty::kActivityRef);
    ZQBase* parent = Ref(this, ZQProperty::kParentDiagramRef);
    g_parentid = act ? act->GetKey() : -1;
    g_parentdiagid = parent ? parent->GetKey() : -1;
    gs_newdiagname = nullptr;
    gs_newdiagno = nullptr;
    const int at = new_api_diag(m, kDiagNodeTree, 0, meth);
    // The key is still -1 here, so after a failure the tree remains new and dirty.
    if (at < 0) return 0;
    // From here on the tree has a record: its identifier goes into the page's slot, and the index
    // table entry lets a diagram index be translated back to this object.
    m_lKey = at;
    TakeIdSlot(m->dgrs[at].page->qnid, m_pOriginId);
    EnterIndex(zqModel ? zqModel : GetModel(), kZQDiagrams, at, this);
  }
  if (!ZQBaseDiagram::Commit(GetModel(), m)) return 0;
  if (sNtree* t = Block()) {
    // Ids that belong to neither the block nor the display byte match nothing in this loop and are
    // passed over.
    for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
      const sProp& r = m_pProps[i];
      if (!IsPending(r)) continue;
      if (BYTE* b = BlockByte(*t, r.id)) *b = r.value.byVal;
      if (int* n = BlockLong(*t, r.id)) *n = r.value.lVal;
      // The display byte from its two parts: each changed one replaces its bits.
      if (r.id == ZQProperty::kNumberInBoxFlag)
        t->dispflags = static_cast<BYTE>((t->dispflags & 0xFE) | (r.value.byVal & 1));
      // Keeps bit 0 and replaces the other seven: a stored 7 with a pending 8 becomes 9. As the
      // two parts touch different bits, the order of their records does not matter.
      if (r.id == ZQProperty::kBoxDisplayFlags)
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

// Once a record holds the identifier it belongs to the record and must outlive this object.
ZQOrgChartRow::~ZQOrgChartRow() {
  if (m_ownsId) delete m_pOriginId;
}

// Chooses where the identifier lives: in the record's slot when the key names one, otherwise in
// the object itself. Ownership is settled anew on each call, and the destructor relies on it.
int ZQOrgChartRow::GetZQID(VARIANT& id) {
  sNtree* t = BlockOf(this);
  const bool record = t && t->rows && m_lKey >= 0 && m_lKey < t->rowslots;
  m_ownsId = !record;
  m_pOriginId = SetOriginId(record ? &t->rows[m_lKey].qnid : &m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQOrgChartRow::PValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kFirstBoxInRow:
    case ZQProperty::kRowBoxCount:
    case ZQProperty::kMaxRowBoxCount:
      return v.lVal >= 0;
    case ZQProperty::kOrgRowId:
      // Refuses an index that another row of the tree has or will take when committed, as two rows
      // would then write into the same record.
      return IsChartIndex(v, 0) && !ZQOrgChartIndexHolder(this, v.lVal);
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
    case ZQProperty::kFirstBoxInRow:
      value.lVal = r.firstbox;
      break;
    case ZQProperty::kRowBoxCount:
      value.lVal = r.nrowboxes;
      break;
    case ZQProperty::kMaxRowBoxCount:
      value.lVal = r.maxrowboxes;
      break;
    case ZQProperty::kOrgRowId:
      value.lVal = m_lKey;
      break;
    default:
      return 0;
  }
  flags = PROP_LOADED;
  return 1;
}

// Finds the block through the owner, so both parameters go unused. The row id is not written as a
// field: it decides which record the row goes to. A failed step returns 0 before the dirty mark is
// reset.
int ZQOrgChartRow::Commit(ZQModel*, sModel*) {
  if (!IsDirty()) return 1;
  sNtree* t = BlockOf(this);
  const LONG index = ChartIndex(this, ZQProperty::kOrgRowId);
  if (!t || index < 0) return 0;
  // Must come before any reference into the table is taken, because growing can replace the table.
  if (!MakeRoom(t->rows, t->nrows, t->rowslots, index)) return 0;
  // The row keeps its identity: its identifier goes into the record.
  MoveId(t->rows, t->rowslots, m_lKey, index, m_pOriginId);
  // The record owns the identifier now. The key changes only after MoveId, which needs the old one
  // to clear the slot being left.
  m_ownsId = false;
  m_lKey = index;
  sNrow& row = t->rows[index];
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    const sProp& r = m_pProps[i];
    if (!IsPending(r)) continue;
    if (r.id == ZQProperty::kFirstBoxInRow) row.firstbox = r.value.lVal;
    if (r.id == ZQProperty::kRowBoxCount) row.nrowboxes = r.value.lVal;
    if (r.id == ZQProperty::kMaxRowBoxCount) row.maxrowboxes = r.value.lVal;
  }
  ResetDirty();
  return 1;
}

void ZQOrgChartRow::DeleteArdelObject(sModel*) {
  auto* tree = dynamic_cast<ZQNodeTree*>(GetOwner());
  sNtree* t = tree ? tree->Block() : nullptr;
  const LONG k = m_lKey;
  // A tree removed whole frees its block with every record.
  if (!t || tree->ToDelete() || k < 0 || !t->rows || k >= t->rowslots) return;
  // The identifier is the record's, which goes.
  delete t->rows[k].qnid;
  // The identifier has just been deleted through the record, so both pointers to it are dropped;
  // otherwise the destructor could delete it again.
  t->rows[k].qnid = nullptr;
  m_pOriginId = nullptr;
  m_ownsId = false;
  // A record in a spare slot past the count has nothing behind it to move up.
  if (k < t->nrows) {
    // With 5 rows and k = 2, records 3 and 4 move to 2 and 3, record 4 is cleared and the count
    // becomes 4.
    std::memmove(static_cast<void*>(&t->rows[k]), &t->rows[k + 1],
                 sizeof(sNrow) * static_cast<std::size_t>(t->nrows - k - 1));
    // After the move the last record is a duplicate. Clearing it keeps its identifier pointer from
    // being held by two slots.
    std::memset(static_cast<void*>(&t->rows[t->nrows - 1]), 0, sizeof(sNrow));
    --t->nrows;
    // Row objects behind the gap follow their records, 3 becoming 2. New rows have key -1 and are
    // not touched.
    for (ZQBase* sibling : tree->GetChildArray())
      if (auto* row = dynamic_cast<ZQOrgChartRow*>(sibling); row && row != this && row->m_lKey > k)
        --row->m_lKey;
  }
  m_lKey = -1;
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
    case ZQProperty::kOrgBoxHasParent:
      return v.lVal == 0 || v.lVal == 1;
    case ZQProperty::kOrgBoxParentId:
      // -1 stands for no parent.
      return v.lVal >= -1;
    case ZQProperty::kBoxCoordinates:
      return 1;
    case ZQProperty::kRRGAssocRef:
      return !v.pRef || IsClassOf(v.pRef, ZQRRGAssociation::kClassId);
    case ZQProperty::kOrgBoxBKColorReference:
    case ZQProperty::kShapeColorReference:
    case ZQProperty::kTextColorReference:
      return IsNullOrColorRef(v);
    case ZQProperty::kOrgBoxId:
      // Unlike a row id, -1 is accepted as well; it names no index, so no other box can hold it.
      return IsChartIndex(v, -1) && !ZQOrgChartIndexHolder(this, v.lVal);
    default:
      return 0;
  }
}

namespace {
// Gives null for an id that is not one of the three colors. The callers dereference the result
// directly, so they must have matched the id first.
BYTE* BoxColor(sNbox& b, LONG id) {
  return id == ZQProperty::kOrgBoxBKColorReference ? &b.clr[0]
         : id == ZQProperty::kShapeColorReference  ? &b.clr[1]
         : id == ZQProperty::kTextColorReference   ? &b.clr[2]
                                                   : nullptr;
}
}  // namespace

int ZQOrgChartBox::GetProperty(LONG id, uProp& value, DWORD& flags) {
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  sNtree* t = BlockOf(this);
  // The model is needed because the record stores colors and the association as indexes, which its
  // tables turn back into API objects.
  ZQModel* zq = GetModel();
  if (m_lKey < 0 || !t || !zq || !t->boxes || m_lKey >= t->boxslots) return 0;
  sNbox& b = t->boxes[m_lKey];
  switch (id) {
    case ZQProperty::kOrgBoxHasParent:
      value.lVal = b.hasparent;
      break;
    case ZQProperty::kOrgBoxParentId:
      value.lVal = b.parent;
      break;
    case ZQProperty::kBoxCoordinates:
      value.rc = {b.rect[0], b.rect[1], b.rect[2], b.rect[3]};
      break;
    case ZQProperty::kRRGAssocRef:
      return zq->TransRRGAssocRef(b.rrgref, value);
    case ZQProperty::kOrgBoxBKColorReference:
    case ZQProperty::kShapeColorReference:
    case ZQProperty::kTextColorReference:
      return zq->TransColorRef(*BoxColor(b, id), value);
    case ZQProperty::kOrgBoxId:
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
  // Has to be read before the key is assigned further down.
  const bool isNew = m_lKey < 0;
  const LONG index = ChartIndex(this, ZQProperty::kOrgBoxId);
  if (!t || index < 0) return 0;
  if (!MakeRoom(t->boxes, t->nboxes, t->boxslots, index)) return 0;
  sNbox& b = t->boxes[index];
  // 255 and -1 mean no color and no association, the same values a null reference writes below. A
  // zero left here would name index 0 instead.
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
      case ZQProperty::kOrgBoxHasParent:
        b.hasparent = v.lVal;
        break;
      case ZQProperty::kOrgBoxParentId:
        b.parent = v.lVal;
        break;
      case ZQProperty::kBoxCoordinates:
        b.rect[0] = v.rc.left;
        b.rect[1] = v.rc.top;
        b.rect[2] = v.rc.right;
        b.rect[3] = v.rc.bottom;
        break;
      // The record stores the referenced object's key, so that object should have its record
      // before the box is committed. Without one its key is -1, which reads as no association;
      // cast to a byte for a color it gives 255, again none.
      case ZQProperty::kRRGAssocRef:
        b.rrgref = v.pRef ? v.pRef->GetKey() : -1;
        break;
      case ZQProperty::kOrgBoxBKColorReference:
      case ZQProperty::kShapeColorReference:
      case ZQProperty::kTextColorReference:
        *BoxColor(b, r.id) = v.pRef ? static_cast<BYTE>(v.pRef->GetKey()) : 255;
        break;
      default:
        break;
    }
  }
  ResetDirty();
  return 1;
}

// Works like the deletion of a row, but boxes are also named by index in other records, so parent
// links and row ranges have to be renumbered along with the box objects.
void ZQOrgChartBox::DeleteArdelObject(sModel*) {
  auto* tree = dynamic_cast<ZQNodeTree*>(GetOwner());
  sNtree* t = tree ? tree->Block() : nullptr;
  const LONG k = m_lKey;
  // A tree removed whole frees its block with every record.
  if (!t || tree->ToDelete() || k < 0 || !t->boxes || k >= t->boxslots) return;
  // The identifier is the record's, which goes.
  delete t->boxes[k].qnid;
  t->boxes[k].qnid = nullptr;
  m_pOriginId = nullptr;
  m_ownsId = false;
  if (k < t->nboxes) {
    std::memmove(static_cast<void*>(&t->boxes[k]), &t->boxes[k + 1],
                 sizeof(sNbox) * static_cast<std::size_t>(t->nboxes - k - 1));
    std::memset(static_cast<void*>(&t->boxes[t->nboxes - 1]), 0, sizeof(sNbox));
    --t->nboxes;
    // With k = 2, a box whose parent was 2 loses it, parent 4 becomes 3 and parent 1 stays.
    for (int b = 0; b < t->nboxes; ++b) {
      sNbox& box = t->boxes[b];
      if (box.parent == k) {
        box.parent = -1;
        box.hasparent = 0;
      } else if (box.parent > k) {
        --box.parent;
      }
    }
    // A row starting behind the gap shifts down by one; a row that contained the box shrinks by
    // one. With k = 3, a row of 3 boxes from 2 keeps its start and has 2 left, while a row
    // starting at 5 now starts at 4. If the row's first box goes, the next one has moved into its
    // place, so the start stays.
    for (int r = 0; t->rows && r < std::min(t->nrows, t->rowslots); ++r) {
      sNrow& row = t->rows[r];
      if (row.firstbox > k)
        --row.firstbox;
      else if (row.nrowboxes > 0 && k < row.firstbox + row.nrowboxes)
        --row.nrowboxes;
    }
    for (ZQBase* sibling : tree->GetChildArray())
      if (auto* box = dynamic_cast<ZQOrgChartBox*>(sibling); box && box != this && box->m_lKey > k)
        --box->m_lKey;
  }
  m_lKey = -1;
}

namespace {
// Reads through GetProperty, so a value set on the object counts before the record's; a removed or
// unanswered property gives the fallback.
LONG LongOf(ZQBase* o, LONG id, LONG otherwise) {
  uProp v = ZQNullValue();
  DWORD f = 0;
  return o->GetProperty(id, v, f) && f != PROP_REMOVED ? v.lVal : otherwise;
}
}  // namespace

// Finds a box that still depends on the target: for a row, one lying in its range; for a box, one
// naming it as parent. Boxes already marked for deletion do not count. Null means that no such box
// was found or that the target is not a row or box of a node tree.
ZQBase* ZQOrgChartUserOf(ZQBase* target) {
  auto* tree = dynamic_cast<ZQNodeTree*>(target ? target->GetOwner() : nullptr);
  if (!tree) return nullptr;
  const bool row = target->GetObjectType() == ZQOrgChartRow::kClassId;
  if (!row && target->GetObjectType() != ZQOrgChartBox::kClassId) return nullptr;
  // A new row or box has no record for another box to need.
  const LONG index = target->GetKey();
  if (index < 0) return nullptr;
  const LONG first = row ? LongOf(target, ZQProperty::kFirstBoxInRow, 0) : 0;
  const LONG count = row ? LongOf(target, ZQProperty::kRowBoxCount, 0) : 0;
  for (ZQBase* child : tree->GetChildArray()) {
    auto* box = dynamic_cast<ZQOrgChartBox*>(child);
    if (!box || box == target || box->ToDelete()) continue;
    // The range is half open: first 2 and count 3 cover keys 2 to 4. A row without boxes matches
    // nothing.
    if (row ? box->GetKey() >= first && box->GetKey() < first + count
            : LongOf(box, ZQProperty::kOrgBoxParentId, -1) == index)
      return box;
  }
  return nullptr;
}

// Looks for a sibling of the same class, since rows and boxes are numbered separately. It compares
// the index each would commit to, not its present key: a row with key 1 and a set id of 4 holds 4
// and leaves 1 free. The object itself is skipped, so it may be given its own index again.
ZQBase* ZQOrgChartIndexHolder(ZQBase* object, LONG index) {
  auto* tree = dynamic_cast<ZQNodeTree*>(object ? object->GetOwner() : nullptr);
  if (!tree || index < 0) return nullptr;
  const ZQClassId code = object->GetObjectType();
  const LONG idProperty = code == ZQOrgChartRow::kClassId   ? ZQProperty::kOrgRowId
                          : code == ZQOrgChartBox::kClassId ? ZQProperty::kOrgBoxId
                                                            : 0;
  if (!idProperty) return nullptr;
  for (ZQBase* child : tree->GetChildArray())
    if (child && child != object && child->GetObjectType() == code &&
        ChartIndex(child, idProperty) == index)
      return child;
  return nullptr;
}
