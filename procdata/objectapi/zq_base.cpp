#include "procdata/objectapi/zq_base.h"

#include <climits>
#include <cstdio>
#include <new>
#include <unordered_set>

#include "base/basicutil/string_functions.h"
#include "platform/core/guid.h"
#include "procdata/core/heap.h"
#include "procdata/core/intl.h"
#include "procdata/geometry/startup.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_arrow.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_vocabulary.h"

const PtUCObjectId g_nullOriginId;
int g_bGeneratingZQModel = 0;
LONG g_lZQPageLimitX = 0;
LONG g_lZQPageLimitY = 0;

namespace {

constexpr SHORT kPropGrowth = 3;
constexpr LONG kDeferredGrowth = 10;

ZQDeferredDelete* g_deferred = nullptr;
LONG g_deferredCount = 0;
LONG g_deferredAlloc = 0;
ZQNewModelDefaults* g_newModelDefaults = nullptr;

bool IsNullId(const PtUCObjectId* id) { return !id || *id == g_nullOriginId; }

}  // namespace

PtUCObjectId ZQNewGuidId() {
  GUID g = {};
  CoCreateGuid(&g);
  BYTE bytes[16];
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(g.Data1 >> (8 * i));
  bytes[4] = static_cast<BYTE>(g.Data2);
  bytes[5] = static_cast<BYTE>(g.Data2 >> 8);
  bytes[6] = static_cast<BYTE>(g.Data3);
  bytes[7] = static_cast<BYTE>(g.Data3 >> 8);
  for (int i = 0; i < 8; ++i) bytes[8 + i] = g.Data4[i];
  return PtUCObjectId(bytes, 0);
}

namespace {

// printf into a string of the length the text needs ("%lf" of a large
// double runs to hundreds of digits).
template <typename... Args>
std::string Format(const char* format, Args... args) {
  const int n = std::snprintf(nullptr, 0, format, args...);
  if (n <= 0) return std::string();
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, args...);
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// A new array of the count elements of a stored array (count x element size).
template <typename T>
ZQArray<T> CopyArray(const ZQArray<T>& from) {
  ZQArray<T> to = {0, nullptr};
  if (from.count <= 0 || !from.items) return to;
  to.items = static_cast<T*>(farzcalloc(static_cast<DWORD>(from.count), sizeof(T)));
  if (!to.items) return to;
  std::memcpy(to.items, from.items, static_cast<std::size_t>(from.count) * sizeof(T));
  to.count = from.count;
  return to;
}

bool IsClass(const ZQBase* object, ZQClassId classId) {
  return object && const_cast<ZQBase*>(object)->GetObjectType() == classId;
}

// Removes the object from its model's origin map before it goes.
void ForgetObject(ZQBase* parent, ZQBase* child) {
  if (ZQModel* model = parent->GetModel()) model->RemoveOriginId(child);
}

}  // namespace

// ---------------------------------------------------------------- ZQBase

ZQBase::ZQBase(ZQBase* owner, LONG key, PtUCObjectId* originId)
    : m_pOriginId(originId),
      m_lKey(key),
      m_pOwner(owner),
      m_pProps(nullptr),
      m_nPropCount(0),
      m_nPropAlloc(0),
      m_dwFlags(g_bGeneratingZQModel ? 0 : ZQ_DIRTY) {
  if (auto* children = dynamic_cast<ZQChildren*>(owner)) children->GetChildArray().push_back(this);
}

ZQBase::~ZQBase() { RemoveProperties(); }

ZQChildren* ZQBase::Children() { return dynamic_cast<ZQChildren*>(this); }

int ZQBase::Commit(ZQModel* zqModel, sModel* model) {
  if (ZQChildren* c = Children())
    for (ZQBase* child : c->GetChildArray())
      if (child) child->Commit(zqModel, model);
  return 1;
}

bool ZQBase::DeleteThisObject(int bDelete) {
  if (ZQChildren* c = Children())
    for (ZQBase* child : c->GetChildArray())
      if (child) child->DeleteThisObject(bDelete);
  if (bDelete)
    m_dwFlags |= ZQ_TODELETE | ZQ_DIRTY;
  else
    m_dwFlags = (m_dwFlags & ~ZQ_TODELETE) | ZQ_DIRTY;
  return true;
}

int ZQBase::ToDelete() { return (m_dwFlags & ZQ_TODELETE) != 0; }

void ZQBase::DeleteArdelObject(sModel*) {}

void ZQBase::CheckDeletes(sModel* model) {
  ZQChildren* c = Children();
  if (!c) return;
  std::vector<ZQBase*>& children = c->GetChildArray();
  for (std::size_t i = children.size(); i-- > 0;) {
    ZQBase* child = children[i];
    if (!child) continue;
    if (!child->ToDelete()) {
      child->CheckDeletes(model);
      continue;
    }
    child->DeleteChildren(model);
    ForgetObject(this, child);
    child->DeleteArdelObject(model);
    children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
    delete child;
  }
}

void ZQBase::DeleteChildren(sModel* model) {
  ZQChildren* c = Children();
  if (!c) return;
  std::vector<ZQBase*>& children = c->GetChildArray();
  while (!children.empty()) {
    ZQBase* child = children.back();
    if (child) {
      child->DeleteChildren(model);
      ForgetObject(this, child);
      child->DeleteArdelObject(model);
    }
    children.pop_back();
    delete child;
  }
}

int ZQBase::GetPropertyAsText(LONG id, std::string& text) {
  uProp value;
  DWORD flags = 0;
  if (!GetProperty(id, value, flags)) return 0;
  const LONG type = GetPropertyDataType(id);
  const int result = pm::procdata::FormatPropertyValue(id, type, value, text);
  // GetProperty handed out copies of these.
  switch (type) {
    case DataType::DT_LPNewStr:
      farzfree(value.pszVal);
      break;
    case DataType::DT_NewCString:
      delete value.pStr;
      break;
    case DataType::DT_sPointArray:
      farzfree(value.points.items);
      break;
    case DataType::DT_sRefArray:
      farzfree(value.refs.items);
      break;
    default:
      break;
  }
  return result;
}

ZQBase* ZQBase::GetOwner() { return m_pOwner; }

ZQModel* ZQBase::GetModel() {
  for (ZQBase* o = this; o; o = o->m_pOwner)
    if (auto* model = dynamic_cast<ZQModel*>(o)) return model;
  return nullptr;
}

int ZQBase::GetProperty(LONG id, uProp& value, DWORD& flags) {
  value = ZQNullValue();
  const sProp* record = nullptr;
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    if (m_pProps[i].state != PROP_FREE && m_pProps[i].id == id) {
      record = &m_pProps[i];
      break;
    }
  }
  if (!record) return 0;
  flags = record->state;
  if (record->state == PROP_REMOVED) return 1;
  switch (GetPropertyDataType(id)) {
    case DataType::DT_LPNewStr:
      value.pszVal = CopyStr(record->value.pszVal);
      break;
    case DataType::DT_NewCString:
      value.pStr =
          record->value.pStr ? new (std::nothrow) std::string(*record->value.pStr) : nullptr;
      break;
    case DataType::DT_sPointArray:
      value.points = CopyArray(record->value.points);
      break;
    case DataType::DT_sRefArray:
      value.refs = CopyArray(record->value.refs);
      break;
    default:
      value = record->value;
      break;
  }
  return 1;
}

LONG ZQBase::AddProperty(LONG id, uProp value) {
  if (!m_pProps) {
    auto* records = static_cast<sProp*>(farzcalloc(kPropGrowth, sizeof(sProp)));
    if (!records) return -1;
    m_pProps = records;
    m_nPropAlloc = kPropGrowth;
    m_nPropCount = 0;
  }
  LONG at = -1;
  const SHORT oldCount = m_nPropCount;
  if (m_nPropCount < m_nPropAlloc) {
    bool usedAbove = false;
    for (SHORT i = m_nPropCount; i < m_nPropAlloc; ++i) usedAbove |= m_pProps[i].state != PROP_FREE;
    if (!usedAbove) {
      at = m_nPropCount;
    } else {
      for (SHORT i = 0; i < m_nPropAlloc && at < 0; ++i)
        if (m_pProps[i].state == PROP_FREE) at = i;
      if (at < 0) m_nPropCount = m_nPropAlloc;
    }
  }
  if (at < 0) {
    if (m_nPropAlloc > SHRT_MAX - kPropGrowth ||
        !pm::procdata::GrowTable(m_pProps, m_nPropAlloc, m_nPropAlloc + kPropGrowth)) {
      m_nPropCount = oldCount;
      return -1;
    }
    at = m_nPropAlloc;
    m_nPropAlloc = static_cast<SHORT>(m_nPropAlloc + kPropGrowth);
  }
  sProp& record = m_pProps[at];
  record.state = PROP_LOADED;
  record.id = id;
  record.value = value;
  ++m_nPropCount;
  return at;
}

LONG ZQBase::SetProperty(LONG id, uProp value) {
  if (GetPropertyDataType(id) == DataType::DT_LPSTR && value.pszVal && !*value.pszVal)
    value.pszVal = static_cast<char*>(farzfree(value.pszVal));
  if (!PValueIsValid(id, value)) return -1;
  const DWORD loaded = g_bGeneratingZQModel ? DWORD{PROP_LOADED} : DWORD{0};
  LONG firstFree = -1;
  LONG at = -1;
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& record = m_pProps[i];
    if (record.state == PROP_FREE) {
      if (firstFree < 0) firstFree = i;
    } else if (record.id == id) {
      CleanUpMemory(record);
      record.value = value;
      record.state = loaded ? loaded : DWORD{PROP_CHANGED};
      at = i;
      break;
    }
  }
  if (at < 0) {
    if (firstFree >= 0) {
      at = firstFree;
      m_pProps[at].id = id;
      m_pProps[at].value = value;
      ++m_nPropCount;
    } else {
      at = AddProperty(id, value);
      if (at < 0) return -1;
    }
    m_pProps[at].state = loaded ? loaded : DWORD{PROP_ADDED};
  }
  if (!g_bGeneratingZQModel) MarkDirtyUp();
  return at;
}

LONG ZQBase::RemoveProperty(LONG id) {
  LONG firstFree = -1;
  LONG at = -1;
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& record = m_pProps[i];
    if (record.state == PROP_FREE) {
      if (firstFree < 0) firstFree = i;
    } else if (record.id == id) {
      at = i;
      break;
    }
  }
  if (at >= 0) {
    CleanUpMemory(m_pProps[at]);
  } else if (firstFree >= 0) {
    at = firstFree;
    m_pProps[at].id = id;
    ++m_nPropCount;
  } else {
    at = AddProperty(id, ZQNullValue());
    if (at < 0) return -1;
  }
  m_pProps[at].value = ZQNullValue();
  m_pProps[at].state = PROP_REMOVED;
  MarkDirtyUp();
  return at;
}

void ZQBase::CleanUpMemory(sProp& record) {
  if (record.state == PROP_FREE) return;
  uProp& v = record.value;
  switch (GetPropertyDataType(record.id)) {
    case DataType::DT_LPSTR:
    case DataType::DT_LPNewStr:
      v.pszVal = static_cast<char*>(farzfree(v.pszVal));
      break;
    case DataType::DT_LPLOGFONT:
      v.pLogFont = static_cast<LOGFONT*>(farzfree(v.pLogFont));
      break;
    case DataType::DT_LPZQID:
      // A set identifier is the record's until a commit moves it into the model.
      delete v.pId;
      v.pId = nullptr;
      break;
    case DataType::DT_sSelList:
      v.sel.items = static_cast<SHORT*>(farzfree(v.sel.items));
      break;
    case DataType::DT_CString:
    case DataType::DT_NewCString:
      delete v.pStr;
      v.pStr = nullptr;
      break;
    case DataType::DT_sCharArray:
      v.chars.items = static_cast<CHAR*>(farzfree(v.chars.items));
      break;
    case DataType::DT_sShortArray:
      v.shorts.items = static_cast<SHORT*>(farzfree(v.shorts.items));
      break;
    case DataType::DT_sLongArray:
      v.longs.items = static_cast<LONG*>(farzfree(v.longs.items));
      break;
    case DataType::DT_sDoubleArray:
      v.doubles.items = static_cast<double*>(farzfree(v.doubles.items));
      break;
    case DataType::DT_sByteArray:
      v.bytes.items = static_cast<BYTE*>(farzfree(v.bytes.items));
      break;
    case DataType::DT_sPointArray:
      v.points.items = static_cast<POINT*>(farzfree(v.points.items));
      break;
    case DataType::DT_sRefArray:
      v.refs.items = static_cast<ZQBase**>(farzfree(v.refs.items));
      break;
    case DataType::DT_sStrArray:
      for (LONG i = 0; v.strs.items && i < v.strs.count; ++i) farzfree(v.strs.items[i]);
      v.strs.items = static_cast<char**>(farzfree(v.strs.items));
      break;
    default:
      break;
  }
}

void ZQBase::RemoveProperties() {
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) CleanUpMemory(m_pProps[i]);
  m_pProps = static_cast<sProp*>(farzfree(m_pProps));
  m_nPropCount = 0;
  m_nPropAlloc = 0;
}

void ZQBase::RemovePropertiesRecurse() {
  if (ZQChildren* c = Children())
    for (ZQBase* child : c->GetChildArray())
      if (child) child->RemovePropertiesRecurse();
  RemoveProperties();
}

LONG ZQBase::GetValidPropertyCount() { return 0; }

LONG ZQBase::GetCommitOrder() { return GetCommitOrder(GetObjectType()); }

int ZQBase::IsValid() {
  if (m_dwFlags & ZQ_VALIDATED) return 1;
  if (ZQChildren* c = Children())
    for (ZQBase* child : c->GetChildArray())
      if (child && !child->IsValid()) return 0;
  m_dwFlags |= ZQ_VALIDATED;
  return 1;
}

void ZQBase::ClearValidFlagsDeep() {
  std::vector<ZQBase*> walk{this};
  while (!walk.empty()) {
    ZQBase* object = walk.back();
    walk.pop_back();
    object->m_dwFlags &= ~ZQ_VALIDATED;
    if (ZQChildren* c = object->Children())
      for (ZQBase* child : c->GetChildArray())
        if (child) walk.push_back(child);
  }
}

ZQBase* ZQFirstInvalidObject(ZQBase* root) {
  if (!root || root->IsValid()) return nullptr;
  // The owner's check ran first (it publishes what its children's checks
  // read, the page limits and the methodology), then each child.
  if (auto* c = dynamic_cast<ZQChildren*>(root))
    for (ZQBase* child : c->GetChildArray())
      if (ZQBase* bad = ZQFirstInvalidObject(child)) return bad;
  return root;
}

ZQBase* ZQFindUserOf(ZQModel* model, ZQBase* target) {
  if (!model || !target) return nullptr;
  std::unordered_set<ZQBase*> gone;
  std::vector<ZQBase*> walk{target};
  while (!walk.empty()) {
    ZQBase* object = walk.back();
    walk.pop_back();
    gone.insert(object);
    if (auto* c = dynamic_cast<ZQChildren*>(object))
      for (ZQBase* child : c->GetChildArray())
        if (child) walk.push_back(child);
  }
  walk.assign(1, model);
  while (!walk.empty()) {
    ZQBase* object = walk.back();
    walk.pop_back();
    if (gone.count(object) || object->ToDelete()) continue;
    const LONG* list = object->GetValidPropertyTypes();
    for (LONG i = 0; list && i < object->GetValidPropertyCount(); ++i) {
      const LONG type = ZQBase::GetPropertyDataType(list[i]);
      if (type != DataType::DT_ref && type != DataType::DT_sRefArray) continue;
      uProp value = ZQNullValue();
      DWORD flags = 0;
      if (!object->GetProperty(list[i], value, flags) || flags == PROP_REMOVED) continue;
      bool uses = false;
      if (type == DataType::DT_ref) {
        uses = value.pRef && gone.count(value.pRef);
      } else {
        for (LONG k = 0; value.refs.items && k < value.refs.count && !uses; ++k)
          uses = gone.count(value.refs.items[k]) != 0;
        farzfree(value.refs.items);
      }
      if (uses) return object;
    }
    if (auto* c = dynamic_cast<ZQChildren*>(object))
      for (ZQBase* child : c->GetChildArray())
        if (child) walk.push_back(child);
  }
  return nullptr;
}

int ZQBase::ClearValidFlags() {
  if (!(m_dwFlags & ZQ_VALIDATED)) return 1;
  if (ZQChildren* c = Children())
    for (ZQBase* child : c->GetChildArray())
      if (child && !child->ClearValidFlags()) return 0;
  m_dwFlags &= ~ZQ_VALIDATED;
  return 1;
}

void ZQBase::MarkDirtyUp() {
  SetDirty();
  for (ZQBase* o = m_pOwner; o && !o->IsDirty(); o = o->m_pOwner) o->SetDirty();
}

PtUCObjectId* ZQBase::SetOriginId(PtUCObjectId** slot) {
  if (!slot) slot = &m_pOriginId;
  PtUCObjectId* id = *slot;
  ZQModel* model = GetModel();
  // While the tree is generated, a record carrying an identifier that another
  // object of the model already has gets a new one.
  if (g_bGeneratingZQModel && model && !IsNullId(id) && model != this) {
    ZQBase* holder = model->GetObjectFromOriginID(id);
    if (holder && holder != this) {
      delete id;
      *slot = nullptr;
      m_pOriginId = nullptr;
      id = nullptr;
    }
  }
  if (!id) {
    id = new (std::nothrow) PtUCObjectId();
    if (!id) return nullptr;
    *slot = id;
    if (model) model->SetIdsGenerated();
  }
  if (!m_pOriginId) m_pOriginId = id;
  if (*id == g_nullOriginId) {
    *id = ZQNewGuidId();
    if (model) model->SetIdsGenerated();
  }
  return id;
}

void ZQBase::TransGIDs(ZQModel* zqModel) {
  auto translate = [zqModel](ZQBase*& word) {
    auto* id = reinterpret_cast<PtUCObjectId*>(word);
    if (!id) return;
    word = zqModel ? zqModel->GetObjectFromOriginID(id) : nullptr;
    delete id;
  };
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    sProp& record = m_pProps[i];
    if (record.state == PROP_FREE) continue;
    const DataType::DataType_e type = GetPropertyDataType(record.id);
    if (type == DataType::DT_ref) {
      translate(record.value.pRef);
    } else if (type == DataType::DT_sRefArray) {
      for (LONG e = 0; record.value.refs.items && e < record.value.refs.count; ++e)
        translate(record.value.refs.items[e]);
    }
  }
  if (ZQChildren* c = Children())
    for (ZQBase* child : c->GetChildArray())
      if (child) child->TransGIDs(zqModel);
}

// ------------------------------------------------------------ ZQChildren

ZQChildren::~ZQChildren() { DestroyChildren(); }

void ZQChildren::DestroyChildren() {
  for (ZQBase* child : m_children) delete child;
  m_children.clear();
}

// ---------------------------------------------------------- value checks

int IsNullOrFontRef(uProp v) { return !v.pRef || IsClass(v.pRef, ZQFont::kClassId); }
int IsNullOrColorRef(uProp v) { return !v.pRef || IsClass(v.pRef, ZQColor::kClassId); }
int IsNullOrBitmapRef(uProp v) { return !v.pRef || IsClass(v.pRef, ZQBitmap::kClassId); }
int IsNullOrTevroEntityRef(uProp v) { return !v.pRef || IsClass(v.pRef, ZQTevroEntity::kClassId); }
int IsNullOrActivityRef(uProp v) { return !v.pRef || IsClass(v.pRef, ZQActivity::kClassId); }
int IsNullOrArrowRef(uProp v) { return !v.pRef || IsClass(v.pRef, ZQArrow::kClassId); }

int IsNullOrBaseActivityRef(uProp v) {
  if (!v.pRef) return 1;
  // The activity-like classes: data store, external, activity, referent, junction.
  for (ZQClassId id : {ZQDataStore::kClassId, ZQExternal::kClassId, ZQActivity::kClassId,
                       ZQReferent::kClassId, ZQJunction::kClassId})
    if (IsClass(v.pRef, id)) return 1;
  return 0;
}

int IsNullOrBorderRef(uProp v, LONG key) {
  if (!v.pRef) return 1;
  return IsClass(v.pRef, ZQBorder::kClassId) && (v.pRef->GetKey() == key || v.pRef->GetKey() == -1);
}

int IsLongInRange(uProp v, LONG min, LONG max) { return min <= v.lVal && v.lVal <= max; }

int IsByteInRange(uProp v, BYTE min, BYTE max) { return min <= v.byVal && v.byVal <= max; }

int IsDrawStyleByte(uProp v) { return ((v.byVal & 63) & 7) <= 4; }

int IsAlwaysValid(uProp) { return 1; }

int IsXYInPage(LONG x, LONG y) {
  return 10 <= x && x <= g_lZQPageLimitX && 10 <= y && y <= g_lZQPageLimitY;
}

int IsPointInPage(uProp v) { return IsXYInPage(v.pt.x, v.pt.y); }

int IsRectInPage(uProp v) {
  return IsXYInPage(v.rc.left, v.rc.top) && IsXYInPage(v.rc.right, v.rc.bottom);
}

int IsDateOrNoDate(uProp v) {
  if (v.date == 0) return 1;
  int month = ZQDateMonth(v.date);
  int day = ZQDateDay(v.date);
  if (!month) {
    month = 1;
    day = 1;
  } else if (!day) {
    day = 1;
  }
  return chk_date(day, month, ZQDateYear(v.date)) != 0;
}

// ------------------------------------------------------- text commits

void MoveText(char** target, char** source) {
  if (!target || !source || !*source) return;
  if (*target != *source) farzfree(*target);
  *target = *source;
  *source = nullptr;
}

void CommitTextProp(sProp& record, char** field) {
  if (*field != record.value.pszVal) farzfree(*field);
  *field = record.value.pszVal;
  record.state = PROP_LOADED;
  record.value = ZQNullValue();
}

void ClearTextProp(sProp& record, char** field) {
  if (field) {
    // The field may hold the record's own text: it is freed once.
    if (*field == record.value.pszVal) record.value.pszVal = nullptr;
    *field = static_cast<char*>(farzfree(*field));
  }
  farzfree(record.value.pszVal);
  record.id = 0;
  record.state = PROP_FREE;
  record.value = ZQNullValue();
}

// ------------------------------------------------------ module state

int ZQNewDeferredDeletes() {
  ZQFreeDeferredDeletes();
  g_deferred =
      static_cast<ZQDeferredDelete*>(farzcalloc(kDeferredGrowth, sizeof(ZQDeferredDelete)));
  if (!g_deferred) return 0;
  g_deferredAlloc = kDeferredGrowth;
  return 1;
}

int AddDeferredDelete(BYTE kind, BYTE sub, LONG key, LONG arg) {
  if (!g_deferred && !ZQNewDeferredDeletes()) return 0;
  if (g_deferredCount >= g_deferredAlloc) {
    if (!pm::procdata::GrowTable(g_deferred, g_deferredAlloc, g_deferredAlloc + kDeferredGrowth))
      return 0;
    g_deferredAlloc += kDeferredGrowth;
  }
  g_deferred[g_deferredCount++] = {key, arg, kind, sub};
  return 1;
}

const ZQDeferredDelete* ZQGetDeferredDeletes(LONG& count) {
  count = g_deferredCount;
  return g_deferred;
}

void ZQFreeDeferredDeletes() {
  g_deferred = static_cast<ZQDeferredDelete*>(farzfree(g_deferred));
  g_deferredCount = 0;
  g_deferredAlloc = 0;
}

void ZQSetNewModelDefaults(ZQNewModelDefaults* defaults) { g_newModelDefaults = defaults; }

ZQNewModelDefaults* ZQGetNewModelDefaults() { return g_newModelDefaults; }

namespace pm::procdata {

void ResetObjectApi() {
  g_bGeneratingZQModel = 0;
  ZQFreeDeferredDeletes();
  ZQFreeUdpValueRemovals();
  g_lZQPageLimitX = 0;
  g_lZQPageLimitY = 0;
  ZQVocabulary::ResetTextBuffers();
  g_newModelDefaults = nullptr;
}

int FormatPropertyValue(LONG id, LONG dataType, const uProp& v, std::string& text) {
  const int pid = static_cast<int>(id);
  auto objectName = [](ZQBase* object) { return ZQBase::GetObjectName(object->GetObjectType()); };
  switch (dataType) {
    case DataType::DT_char:
      text = v.cVal ? std::string(1, v.cVal) : std::string();
      return 1;
    case DataType::DT_short:
      text = Format("%d", static_cast<int>(v.sVal));
      return 1;
    case DataType::DT_long:
    case DataType::DT_enum:
      text = Format("%ld", static_cast<long>(v.lVal));
      return 1;
    case DataType::DT_double:
      text = Format("%lf", v.dVal);
      return 1;
    case DataType::DT_LPSTR:
      text = v.pszVal ? v.pszVal : "";
      return 1;
    case DataType::DT_LPNewStr:
      if (id == 1276)
        text = "Bitmap Data:" + Format(" %d bytes binary data", bstrlen(v.pszVal));
      else
        text = v.pszVal ? v.pszVal : "";
      return 1;
    case DataType::DT_CString:
    case DataType::DT_NewCString:
      text = v.pStr ? *v.pStr : std::string();
      return 1;
    case DataType::DT_LPLOGFONT: {
      char* font = LogfontToStr(v.pLogFont);
      text = font ? font : "";
      farzfree(font);
      return 1;
    }
    case DataType::DT_BOOL:
      text = v.bVal ? "TRUE" : "FALSE";
      return 1;
    case DataType::DT_ref:
      text = v.pRef ? Format("%s Reference", objectName(v.pRef)) : "NULL Reference";
      return 1;
    case DataType::DT_LPZQID:
      text = FormatUCId(v.pId ? *v.pId : PtUCId());
      return 1;
    case DataType::DT_Byte:
      text = Format("0x%x", static_cast<unsigned>(v.byVal));
      return 1;
    case DataType::DT_sDate: {
      char* date = sht_date_str(static_cast<short>(ZQDateYear(v.date)), ZQDateMonth(v.date),
                                ZQDateDay(v.date), 0);
      text = date ? date : "";
      farzfree(date);
      return 1;
    }
    case DataType::DT_POINT:
      text = Format("(%ld,%ld)", static_cast<long>(v.pt.x), static_cast<long>(v.pt.y));
      return 1;
    case DataType::DT_RECT:
      text = Format("(%ld,%ld,%ld,%ld)", static_cast<long>(v.rc.left), static_cast<long>(v.rc.top),
                    static_cast<long>(v.rc.right), static_cast<long>(v.rc.bottom));
      return 1;
    case DataType::DT_sSelList:
      text = Format("\r\n***** Multi-Select Array structure %d *****\r\n", pid);
      if (v.sel.count == 1) {
        text += Format("     0: %d\r\n", static_cast<int>(v.sel.single));
      } else {
        for (int i = 0; v.sel.items && i < v.sel.count; ++i)
          text += Format("     %d: %d\r\n", i, static_cast<int>(v.sel.items[i]));
      }
      return 1;
    case DataType::DT_sCharArray:
      text = Format("\r\n***** Character Array header structure %d *****\r\n", pid);
      for (int i = 0; v.chars.items && i < v.chars.count; ++i)
        text += Format("     %d: ", i) + std::string(v.chars.items[i] ? 1 : 0, v.chars.items[i]) +
                "\r\n";
      return 1;
    case DataType::DT_sShortArray:
      text = Format("\r\n***** Short Array header structure %d *****\r\n", pid);
      for (int i = 0; v.shorts.items && i < v.shorts.count; ++i)
        text += Format("     %d: %d\r\n", i, static_cast<int>(v.shorts.items[i]));
      return 1;
    case DataType::DT_sLongArray:
      text = Format("\r\n***** Long Array header structure %d *****\r\n", pid);
      for (int i = 0; v.longs.items && i < v.longs.count; ++i)
        text += Format("     %d: %d\r\n", i, static_cast<int>(v.longs.items[i]));
      return 1;
    case DataType::DT_sDoubleArray:
      text = Format("\r\n***** Double Array header structure %d *****", pid);
      for (int i = 0; v.doubles.items && i < v.doubles.count; ++i)
        text += Format("     %d: %lf\r\n", i, v.doubles.items[i]);
      return 1;
    case DataType::DT_sStrArray:
      text = Format("String Array with %d members:\r\n", static_cast<int>(v.strs.count));
      for (int i = 0; v.strs.items && i < v.strs.count; ++i)
        text += std::string(v.strs.items[i] ? v.strs.items[i] : "") + "\r\n";
      return 1;
    case DataType::DT_sByteArray:
      text = Format("\r\n***** Byte Array header structure %d *****\r\n", pid);
      for (int i = 0; v.bytes.items && i < v.bytes.count; ++i)
        text += Format("     %d: 0x%x\r\n", i, static_cast<unsigned>(v.bytes.items[i]));
      return 1;
    case DataType::DT_sPointArray:
      text = Format("Point Array with %d members:\r\n", static_cast<int>(v.points.count));
      for (int i = 0; v.points.items && i < v.points.count; ++i)
        text +=
            Format("                  %d: (%d,%d)\r\n", i, static_cast<int>(v.points.items[i].x),
                   static_cast<int>(v.points.items[i].y));
      return 1;
    case DataType::DT_sRefArray:
      if (v.refs.count <= 0 || !v.refs.items) return 1;
      text = Format("\r\n***** Ref Array header structure %d cnt = %d *****\r\n", pid,
                    static_cast<int>(v.refs.count));
      for (int i = 0; i < v.refs.count; ++i) {
        ZQBase* ref = v.refs.items[i];
        text += ref ? Format("     %d: %s Reference\r\n", i, objectName(ref))
                    : Format("     ref %d: NULL Reference\r\n", i);
      }
      return 1;
    default:
      text = Format("\r\n***** Invalid Data Type %d *****", pid);
      return 0;
  }
}

}  // namespace pm::procdata
