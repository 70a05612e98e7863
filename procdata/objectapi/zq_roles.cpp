/*
 * Gives four kinds of role dictionary entry one shared implementation, in which m_kind picks the
 * list that GetZQID, GetProperty and Commit work on. The key is the position in that list, and a
 * negative key marks an object that has no entry yet. Reads try the properties held by the object
 * first and fall back to the list item. Commit adds the entry if there is none, then copies the
 * pending properties into the item. Deletion takes two steps: DeleteArdelObject queues kind and
 * key, and ZQRunDeferredDeletes later removes the entries in the order worked out by
 * ZQDeferredDeleteOrder.
 */
#include "procdata/objectapi/zq_roles.h"

#include <algorithm>
#include <new>
#include <vector>

#include "procdata/core/udp.h"
#include "procdata/geometry/role_dict.h"
#include "procdata/geometry/role_lists.h"
#include "procdata/objectapi/zq_property_ids.h"
#include "procdata/objectapi/zq_record_util.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_udp.h"

using namespace pm::procdata::zq;

namespace {

// The numbers matter beyond being distinct: the deletion order ranks kinds 1 to 5 by descending
// value, so renumbering them changes what is removed first. Kinds 2 to 5 are also the m_kind
// values of the entry classes.
constexpr BYTE kBitmapKind = 1;
constexpr BYTE kRoleTypeKind = 2;
constexpr BYTE kRoleKind = 3;
constexpr BYTE kResourceKind = 4;
constexpr BYTE kAssociationKind = 5;
constexpr BYTE kUdpValueKind = 7;
constexpr BYTE kUdpDefinitionKind = 8;

// Null when the object has no model, the model has no sModel behind it, or that has no dictionary;
// callers must test the result. Commit does not use this and takes the dictionary from its sModel
// argument.
CRDRoleDictionary* Dict(ZQBase* o) {
  ZQModel* m = o->GetModel();
  return m && m->GetXVModel() ? m->GetXVModel()->role_dict : nullptr;
}

ZQIndexTable TableOf(BYTE kind) {
  switch (kind) {
    case kRoleTypeKind:
      return kZQRoleGroups;
    case kRoleKind:
      return kZQRoles;
    case kResourceKind:
      return kZQResources;
    // Associations take the default branch here, as they do in the switches on m_kind below.
    default:
      return kZQRRGAssociations;
  }
}

// The key of a referenced object of the class, else -1.
LONG KeyOf(ZQBase* ref, ZQClassId classId) {
  // The class is compared as well as the pointer, because a key is a position in one particular
  // list: key 2 of a role says nothing about bitmap 2.
  return ref && ref->GetObjectType() == classId ? ref->GetKey() : -1;
}

// A null string pointer becomes empty text, so the setters can take the result without a test.
std::string Text(const std::string* s) { return s ? *s : std::string(); }

// Goes through GetProperty, so a pending name counts before the stored one. An empty, removed or
// missing name gives false.
bool HasName(ZQBase* o) {
  uProp v;
  DWORD f = 0;
  if (!o->GetProperty(ZQProperty::kNameCopy, v, f)) return false;
  const bool named = f != PROP_REMOVED && v.pStr && !v.pStr->empty();
  // The name arrives as a heap copy that belongs to the caller, so it is freed here after the
  // test. For a removed property the value is not touched.
  if (f != PROP_REMOVED) delete v.pStr;
  return named;
}

// Roles and role types share their fields.
template <class Item>
int ReadNamed(ZQModel* zq, Item* item, LONG id, uProp& value) {
  // Returns 1 when the id was read and 0 when the item has no such value; GetProperty sets the
  // flags from that result.
  std::string s;
  switch (id) {
    case ZQProperty::kNameCopy:
      item->GetName(s);
      // The caller owns this copy. If the allocation fails the pointer is null while the result is
      // still 1, so readers must test pStr before use, as HasName does.
      value.pStr = new (std::nothrow) std::string(s);
      return 1;
    case ZQProperty::kDescriptionStringCopy:
      item->GetDescription(s);
      value.pStr = new (std::nothrow) std::string(s);
      return 1;
    case ZQProperty::kBitmapRef:
      // A negative bitmap id means no bitmap: the property is then reported as absent, not as a
      // null reference.
      return item->GetBitmapId() >= 0 && zq && zq->TransBitmapRef(item->GetBitmapId(), value);
    case ZQProperty::kShapeId:
      value.lVal = item->GetShapeType();
      return 1;
    case ZQProperty::kImportance:
      value.lVal = item->GetImportance();
      return 1;
    default:
      return 0;
  }
}

// Counterpart of ReadNamed for one pending property. Ids outside these five are ignored without an
// error.
template <class Item>
void WriteNamed(Item* item, const sProp& r) {
  switch (r.id) {
    case ZQProperty::kNameCopy:
      item->SetName(Text(r.value.pStr));
      break;
    case ZQProperty::kDescriptionStringCopy:
      item->SetDescription(Text(r.value.pStr));
      break;
    case ZQProperty::kBitmapRef:
      // A null reference, or one to an object of another class, is passed on as -1, which
      // ReadNamed treats as no bitmap.
      item->SetBitmapId(KeyOf(r.value.pRef, ZQBitmap::kClassId));
      break;
    case ZQProperty::kShapeId:
      item->SetShapeType(r.value.lVal);
      break;
    case ZQProperty::kImportance:
      item->SetImportance(static_cast<RoleImportance::Importance>(r.value.lVal));
      break;
    default:
      break;
  }
}

// Shared by role groups and roles. The name must not be empty, while the description may be
// anything, null included, since Text turns null into empty text.
int NamedValueIsValid(LONG id, uProp v) {
  switch (id) {
    case ZQProperty::kNameCopy:
      return v.pStr && !v.pStr->empty();
    case ZQProperty::kDescriptionStringCopy:
      return 1;
    case ZQProperty::kBitmapRef:
      return IsNullOrBitmapRef(v);
    case ZQProperty::kShapeId:
      // Shape ids count from 0, so kShapeCount itself is already out of range.
      return IsLongInRange(v, 0, RDShapeTypes::kShapeCount - 1);
    case ZQProperty::kImportance:
      return IsLongInRange(v, RoleImportance::Low, RoleImportance::High);
    default:
      return 0;
  }
}

// A new entry: the list's factory makes the item at a position, which takes
// a copy of the object's identifier. False when the list gives no position.
template <class List, class Item>
bool AddEntry(List* list, const XVFactoryContext& context, const Item& scratch, long& at) {
  // Starts at an invalid position, so a factory that reports success without setting one is still
  // caught by the index test.
  at = -1;
  if (!list->AddItem(context, at) || !list->IsValidIndex(at)) return false;
  *list->GetItemAt(at) = scratch;
  // The assignment above copies the whole scratch item, identifier included. An item left without
  // an identifier counts as a failure, because Commit goes on to make the object share the item's
  // identifier.
  return list->GetItemAt(at)->GetQuillonId() != nullptr;
}

// The key is checked at the moment of removal and not when it was queued, so a missing list, a
// list without storage or a key that is out of range by then is skipped.
template <class List>
void RemoveIfValid(List* list, LONG key) {
  if (list && list->HasStorage() && list->IsValidIndex(key)) list->RemoveItem(key);
}

}  // namespace

// --------------------------------------------------------- ZQRoleDictEntry

ZQRoleDictEntry::ZQRoleDictEntry(ZQModel* owner, LONG key, PtUCObjectId* originId, BYTE kind)
    : ZQBase(owner, key, originId), m_kind(kind) {}

ZQRoleDictEntry::~ZQRoleDictEntry() {
  // With a key of 0 or more the identifier belongs to the list item, and freeing it here would
  // leave the item with a dangling pointer. Before the first commit it belongs to this object.
  if (m_lKey < 0) delete m_pOriginId;
}

// An object with an entry hands out the identifier of its list item; one without an entry gets an
// identifier of its own. The index test guards against a key that the list does not hold.
int ZQRoleDictEntry::GetZQID(VARIANT& id) {
  CRDRoleDictionary* d = Dict(this);
  PtUCObjectId* item = nullptr;
  if (d && m_lKey >= 0) {
    switch (m_kind) {
      case kRoleTypeKind:
        if (d->GetRoleTypeList()->IsValidIndex(m_lKey))
          item = ItemOriginId(this, d->GetRoleTypeList()->GetItemAt(m_lKey));
        break;
      case kRoleKind:
        if (d->GetRoleList()->IsValidIndex(m_lKey))
          item = ItemOriginId(this, d->GetRoleList()->GetItemAt(m_lKey));
        break;
      case kResourceKind:
        if (d->GetResourceList()->IsValidIndex(m_lKey))
          item = ItemOriginId(this, d->GetResourceList()->GetItemAt(m_lKey));
        break;
      default:
        if (d->GetAssociationList()->IsValidIndex(m_lKey))
          item = ItemOriginId(this, d->GetAssociationList()->GetItemAt(m_lKey));
        break;
    }
  }
  // SetOriginId supplies the identifier when there is no list item. Commit later copies that same
  // identifier into the new entry, so an id given out before the commit stays good after it.
  m_pOriginId = item ? item : SetOriginId(&m_pOriginId);
  return IdToVariant(m_pOriginId, id);
}

int ZQRoleDictEntry::GetProperty(LONG id, uProp& value, DWORD& flags) {
  // Values held by the object win over the stored ones, so a change is visible to readers before
  // it is committed.
  if (ZQBase::GetProperty(id, value, flags)) return 1;
  CRDRoleDictionary* d = Dict(this);
  // A new object has no entry to fall back on; what ZQBase does not hold is absent.
  if (m_lKey < 0 || !d) return 0;
  ZQModel* zq = GetModel();
  int got = 0;
  switch (m_kind) {
    case kRoleTypeKind:
      if (d->GetRoleTypeList()->IsValidIndex(m_lKey))
        got = ReadNamed(zq, d->GetRoleTypeList()->GetItemAt(m_lKey), id, value);
      break;
    case kRoleKind:
      if (d->GetRoleList()->IsValidIndex(m_lKey))
        got = ReadNamed(zq, d->GetRoleList()->GetItemAt(m_lKey), id, value);
      break;
    case kResourceKind:
      if (d->GetResourceList()->IsValidIndex(m_lKey) &&
          (id == ZQProperty::kNameCopy || id == ZQProperty::kDescriptionStringCopy)) {
        std::string s;
        CRDResource* r = d->GetResourceList()->GetItemAt(m_lKey);
        if (id == ZQProperty::kNameCopy)
          r->GetName(s);
        else
          r->GetDescription(s);
        value.pStr = new (std::nothrow) std::string(s);
        got = 1;
      }
      break;
    default:
      // The association stores plain ids; the model turns them into object references, hence the
      // extra test on zq.
      if (d->GetAssociationList()->IsValidIndex(m_lKey) && zq) {
        CRDAssociation* a = d->GetAssociationList()->GetItemAt(m_lKey);
        if (id == ZQProperty::kRoleRef) got = zq->TransRoleRef(a->GetRoleID(), value);
        if (id == ZQProperty::kRoleTypeRef) got = zq->TransRoleTypeRef(a->GetRoleGroupID(), value);
        if (id == ZQProperty::kResourceRef) got = zq->TransResourceRef(a->GetResourceID(), value);
      }
      break;
  }
  // The flags are left alone on failure, so callers must look at the result first.
  if (got) flags = PROP_LOADED;
  return got;
}

// Queues the removal and leaves the list as it is. An object that never got an entry has nothing
// to remove.
void ZQRoleDictEntry::DeleteArdelObject(sModel*) {
  if (m_lKey < 0) return;
  AddDeferredDelete(m_kind, m_kind, m_lKey, -1);
  // The identifier is part of the list item, which goes away when the queue is run, so the pointer
  // to it is dropped now.
  m_pOriginId = nullptr;
}

int ZQRoleDictEntry::Commit(ZQModel* zqModel, sModel* model) {
  if (!IsDirty()) return 1;
  CRDRoleDictionary* d = model ? model->role_dict : nullptr;
  if (!d) return 0;
  if (m_lKey < 0) {
    long at = -1;
    bool added = false;
    switch (m_kind) {
      case kRoleTypeKind: {
        CRDRoleType scratch;
        // An identifier that was already handed out travels with the scratch item into the list,
        // so the entry keeps it.
        if (m_pOriginId) scratch.SetQuillonId(m_pOriginId);
        added = AddEntry(d->GetRoleTypeList(), CRDRoleTypeContext(), scratch, at);
        break;
      }
      case kRoleKind: {
        CRDRole scratch;
        if (m_pOriginId) scratch.SetQuillonId(m_pOriginId);
        added = AddEntry(d->GetRoleList(), CRDRoleContext(), scratch, at);
        break;
      }
      case kResourceKind: {
        CRDResource scratch;
        if (m_pOriginId) scratch.SetQuillonId(m_pOriginId);
        added = AddEntry(d->GetResourceList(), CRDResourceContext(), scratch, at);
        break;
      }
      default: {
        // An association starts with no role, role type or resource; the loop over the pending
        // properties below fills them in.
        CRDAssociation scratch(-1, -1, -1);
        if (m_pOriginId) scratch.SetQuillonId(m_pOriginId);
        added = AddEntry(d->GetAssociationList(), CRDAssociationContext(), scratch, at);
        break;
      }
    }
    // A list that gives no position leaves the object as it was.
    if (!added) return 0;
    // The order of these steps matters. The key comes first, because GetZQID would otherwise treat
    // the object as new and give it another identifier. The object's own identifier can be freed
    // since the list item holds a copy, and GetZQID then points m_pOriginId at that copy. The
    // variant serves only to make the call.
    m_lKey = at;
    delete m_pOriginId;
    m_pOriginId = nullptr;
    VARIANT scratch;
    VariantInit(&scratch);
    GetZQID(scratch);
    VariantClear(&scratch);
    // Entered under the new position, so the key must be final by now.
    EnterIndex(zqModel, TableOf(m_kind), at, this);
  }
  for (SHORT i = 0; m_pProps && i < m_nPropAlloc; ++i) {
    const sProp& r = m_pProps[i];
    if (r.state == PROP_REMOVED && m_kind == kAssociationKind) break;
    if (!IsPending(r)) continue;
    switch (m_kind) {
      case kRoleTypeKind:
        if (d->GetRoleTypeList()->IsValidIndex(m_lKey))
          WriteNamed(d->GetRoleTypeList()->GetItemAt(m_lKey), r);
        break;
      case kRoleKind:
        if (d->GetRoleList()->IsValidIndex(m_lKey))
          WriteNamed(d->GetRoleList()->GetItemAt(m_lKey), r);
        break;
      case kResourceKind:
        if (d->GetResourceList()->IsValidIndex(m_lKey)) {
          CRDResource* res = d->GetResourceList()->GetItemAt(m_lKey);
          if (r.id == ZQProperty::kNameCopy) res->SetName(Text(r.value.pStr));
          if (r.id == ZQProperty::kDescriptionStringCopy) res->SetDescription(Text(r.value.pStr));
        }
        break;
      default:
        if (d->GetAssociationList()->IsValidIndex(m_lKey)) {
          CRDAssociation* a = d->GetAssociationList()->GetItemAt(m_lKey);
          // SetRoleID and its siblings ignore -1; a null resource is written
          // as none.
          if (r.id == ZQProperty::kRoleRef) a->SetRoleID(KeyOf(r.value.pRef, ZQRole::kClassId));
          if (r.id == ZQProperty::kRoleTypeRef)
            a->SetRoleGroupID(KeyOf(r.value.pRef, ZQRoleGroup::kClassId));
          if (r.id == ZQProperty::kResourceRef) {
            // Unlike role and role type, the resource is optional, so a null reference has to
            // clear the stored one explicitly.
            const LONG key = KeyOf(r.value.pRef, ZQResource::kClassId);
            if (key < 0)
              a->ClearResourceID();
            else
              a->SetResourceID(key);
          }
        }
        break;
    }
  }
  // The early returns of 0 above come before this point, so an object whose commit failed stays
  // dirty and keeps its pending values.
  ResetDirty();
  RemoveProperties();
  return 1;
}

// ------------------------------------------------------------ the classes

ZQRoleGroup::ZQRoleGroup(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQRoleDictEntry(owner, key, originId, kRoleTypeKind) {
  // Called from each derived constructor, where GetObjectType already answers with the derived
  // class id. In the base constructor the override would not yet be in effect.
  Register(this);
}
int ZQRoleGroup::PValueIsValid(LONG id, uProp value) { return NamedValueIsValid(id, value); }

ZQRole::ZQRole(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQRoleDictEntry(owner, key, originId, kRoleKind) {
  Register(this);
}
int ZQRole::PValueIsValid(LONG id, uProp value) { return NamedValueIsValid(id, value); }

namespace {
// A name is required and a bitmap is optional. If a bitmap is set, it must be a ZQBitmap that is
// not marked for deletion, so deleting a bitmap makes the roles that still refer to it invalid.
int NamedIsValid(ZQBase* o) {
  if (!HasName(o)) return 0;
  uProp v;
  DWORD f = 0;
  if (o->GetProperty(ZQProperty::kBitmapRef, v, f) && f != PROP_REMOVED)
    if (!v.pRef || v.pRef->ToDelete() || v.pRef->GetObjectType() != ZQBitmap::kClassId) return 0;
  return 1;
}
}  // namespace

int ZQRoleGroup::IsValid() { return NamedIsValid(this); }
int ZQRole::IsValid() { return NamedIsValid(this); }

ZQResource::ZQResource(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQRoleDictEntry(owner, key, originId, kResourceKind) {
  Register(this);
}
int ZQResource::PValueIsValid(LONG id, uProp value) {
  if (id == ZQProperty::kNameCopy) return value.pStr && !value.pStr->empty();
  return id == ZQProperty::kDescriptionStringCopy;
}
int ZQResource::IsValid() { return HasName(this) ? 1 : 0; }

ZQRRGAssociation::ZQRRGAssociation(ZQModel* owner, LONG key, PtUCObjectId* originId)
    : ZQRoleDictEntry(owner, key, originId, kAssociationKind) {
  Register(this);
}
// An association needs both a role and a role type, while the resource may be null, which Commit
// writes as no resource.
int ZQRRGAssociation::PValueIsValid(LONG id, uProp value) {
  switch (id) {
    case ZQProperty::kRoleRef:
      return value.pRef && value.pRef->GetObjectType() == ZQRole::kClassId;
    case ZQProperty::kRoleTypeRef:
      return value.pRef && value.pRef->GetObjectType() == ZQRoleGroup::kClassId;
    case ZQProperty::kResourceRef:
      return !value.pRef || value.pRef->GetObjectType() == ZQResource::kClassId;
    default:
      return 0;
  }
}

// ------------------------------------------------------ deferred deletions

std::vector<ZQDeferredDelete> ZQDeferredDeleteOrder() {
  LONG count = 0;
  const ZQDeferredDelete* list = ZQGetDeferredDeletes(count);
  // Works on a copy, so the queue keeps its own order. A null list gives an empty vector whatever
  // the count says.
  std::vector<ZQDeferredDelete> order(list, list + (list ? count : 0));
  // Rank: UDP values, UDP definitions, then kinds 5 down to 1.
  auto rank = [](BYTE kind) {
    if (kind == kUdpValueKind) return 0;
    if (kind == kUdpDefinitionKind) return 1;
    // Kind 5 gets rank 2, 4 gets 3, 3 gets 4, 2 gets 5 and 1 gets 6. Associations thus go before
    // the resources, roles and role types they refer to, and bitmaps go after the roles and role
    // types that use them.
    if (kind >= kBitmapKind && kind <= kAssociationKind) return 2 + (kAssociationKind - kind);
    return 7;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](const ZQDeferredDelete& a, const ZQDeferredDelete& b) {
                     if (rank(a.kind) != rank(b.kind)) return rank(a.kind) < rank(b.kind);
                     // For UDP values arg is the definition and key the value. Entries (1,2),
                     // (1,5) and (0,3) are carried out as (0,3), (1,5), (1,2).
                     if (a.kind == kUdpValueKind)
                       return a.arg != b.arg ? a.arg < b.arg : a.key > b.key;
                     return a.key < b.key;
                   });
  return order;
}

void ZQRunDeferredDeletes(sModel* model) {
  const std::vector<ZQDeferredDelete> order = ZQDeferredDeleteOrder();
  CRDRoleDictionary* d = model ? model->role_dict : nullptr;
  for (const ZQDeferredDelete& e : order) {
    // Without a model nothing is removed, but the two lists below are still freed.
    if (!model) break;
    switch (e.kind) {
      case kUdpValueKind:
        DelUdpValue(model, e.arg, e.key);
        DelUdpValueFromDef(model, e.arg, e.key);
        break;
      case kUdpDefinitionKind:
        del_udf2(model, 2, e.key);
        break;
      case kAssociationKind:
        if (d) RemoveIfValid(d->GetAssociationList(), e.key);
        break;
      case kResourceKind:
        if (d) RemoveIfValid(d->GetResourceList(), e.key);
        break;
      case kRoleKind:
        if (d) RemoveIfValid(d->GetRoleList(), e.key);
        break;
      case kRoleTypeKind:
        if (d) RemoveIfValid(d->GetRoleTypeList(), e.key);
        break;
      case kBitmapKind:
        if (d) RemoveIfValid(d->GetBitmapList(), e.key);
        break;
      default:
        break;
    }
  }
  // Packing waits for the end of the loop, so each queued key is used before the definitions are
  // packed.
  if (model) pack_udfs(model);
  ZQFreeDeferredDeletes();
  ZQFreeUdpValueRemovals();
}
