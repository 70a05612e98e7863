/*
 * Carries out the update records of a script and judges how records of two scripts relate. A
 * constructor stores the object, registers a handle and sets an order key; ServerExecute later
 * forwards the change to the object concerned. Conflict and undo checks rest on
 * CQNObject::Compare, which first settles identity and then, on request, looks at properties.
 * Records point at each other through parent and child arrays and a converse pointer, with both
 * ends kept in step. The destructor breaks the converse pair but leaves the arrays of parents and
 * children alone, so a linked record has to go through Unlink before it is destroyed.
 */
#include "repository/repomodels/update_records.h"

#include <algorithm>
#include <cstring>

#include "repository/repocore/base_object.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/handle_table.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/safe_string.h"
#include "repository/repocore/text_prop_handler.h"
#include "repository/repomodels/update_display.h"
#include "repository/repomodels/update_script.h"

using pm::repocore::Handles;
using pm::repocore::HandleTable;

namespace pm::repomodels {

// The plain migrator covers both cases, no installed factory and a factory that answers null, so
// callers need no null check.
CQNUpdateMigrator* NewMigrator() {
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  CQNUpdateMigrator* migrator = factory != nullptr ? factory->CreateUpdateMigrator() : nullptr;
  return migrator != nullptr ? migrator : new CQNUpdateMigrator();
}

}  // namespace pm::repomodels

namespace {

// A missing object counts as order 0, which lets the constructors compute a key without a check of
// their own.
int CreateOrder(CQNObject* object) { return object != nullptr ? object->GetCreateOrder() : 0; }

// The counterpart of a record's object in a historical script: the
// converse's object, else the object of this id in the script's pre-image.
CQNObject* Counterpart(CQNUpdate* record, CQNUpdateScript* script) {
  // A converse settles the answer even when its object is null; the pre-image is not searched in
  // that case.
  if (record->GetConverse() != nullptr) return record->GetConverse()->GetObjectA();
  CQNObject* object = record->GetObjectA();
  if (object == nullptr || script->GetPreImage() == nullptr) return nullptr;
  DWORD handle = CQNObject::ObjectFromId(nullptr, object->GetId(), script->GetPreImage());
  return handle != 0 ? CQNObject::Deref(handle, kAnyClass) : nullptr;
}

// Accepts null, so callers can pass GetConverse() or an unchecked other record directly.
bool HasClass(CQNUpdate* record, unsigned short updateClass) {
  return record != nullptr && record->GetUpdateClass() == updateClass;
}

}  // namespace

// --- CQNObject: identity and the record chain ---

TVRCOMP CQNObject::CompareIdentity(CQNObject* other) {
  // The tests run from strongest to weakest evidence: class, address, id, origin id, context. An
  // earlier answer ends the search, so reordering them changes verdicts.
  if (other == nullptr || other->GetClass() != GetClass()) return kTvrCompDifferent;
  if (other == this) return kTvrCompSame;
  // Id 0 counts as no id, otherwise two objects without one would be taken for the same. Unequal
  // ids prove nothing here and the later tests go on.
  if (GetId() != 0 && GetId() == other->GetId()) return kTvrCompSame;
  // Origin ids are 20 bytes and decide either way, but only when both objects have one.
  if (!IsOriginIdNull() && !other->IsOriginIdNull())
    return std::equal(m_OriginId, m_OriginId + 20, other->m_OriginId) ? kTvrCompSame
                                                                      : kTvrCompDifferent;
  // Different contexts rule an owned object out. Equal contexts are no proof of identity, because
  // one context can own several objects, so the result then stays undetermined.
  if (IsOwned() && GetContext() != nullptr) {
    TVRCOMP contexts = GetContext()->Compare(other->GetContext(), 0);
    if (contexts == kTvrCompDifferent) return kTvrCompDifferent;
  }
  return kTvrCompUndetermined;
}

// Stops at the first difference found. A property or text comparison that ends undetermined counts
// as modified, since anything but kTvrCompSame answers 1.
int pm::repomodels::IsModifiedBy(CQNObject* a, CQNObject* b,
                                 TVRCOMP (*compareProperties)(CQNObject*, CQNObject*),
                                 bool (*sameNames)(CQNObject*, CQNObject*)) {
  if (a == nullptr || b == nullptr) return 1;
  if (sameNames != nullptr) {
    if (!sameNames(a, b)) return 1;
  } else {
    // A null name is read as an empty one, so null against "" is no change and strcmp never
    // receives null.
    const char* mine = a->GetName();
    const char* theirs = b->GetName();
    if (std::strcmp(mine != nullptr ? mine : "", theirs != nullptr ? theirs : "") != 0) return 1;
  }
  if (compareProperties(a, b) != kTvrCompSame) return 1;
  auto* text = static_cast<CQNTextPropHandler*>(a->GetTextPropHandler());
  if (text != nullptr && text->CompareTextProps(b) != kTvrCompSame) return 1;
  return pm::repocore::SameProfileAssignments(a, b) ? 0 : 1;
}

int CQNObject::IsModified(CQNObject* other) {
  return pm::repomodels::IsModifiedBy(
      this, other, [](CQNObject* a, CQNObject* b) { return a->ComparePhysicalProps(b); });
}

TVRCOMP CQNObject::Compare(CQNObject* other, int withProperties) {
  // An object and the one that holds it as image are the same by definition, so this answers
  // before any property is compared, even with withProperties set.
  if (other != nullptr && other->GetImage() == this) return kTvrCompSame;
  TVRCOMP verdict = CompareIdentity(other);
  // Properties are read only once identity is certain. Different and undetermined verdicts pass
  // through unchanged, so kTvrCompChanged always means the same object with other content.
  if (verdict == kTvrCompSame && withProperties != 0 && IsModified(other))
    verdict = kTvrCompChanged;
  return verdict;
}

// Appends in arrival order through the record's single next link. The record must not be in a
// chain already: that link is cleared here, which would cut off whatever followed it.
void CQNObject::AddToObjectUpdateChain(CQNUpdate* update) {
  if (update == nullptr) return;
  update->SetNextInObjectUpdateChain(nullptr);
  if (m_pFirstUpdate == nullptr) {
    m_pFirstUpdate = m_pLastUpdate = update;
    return;
  }
  if (m_pLastUpdate != nullptr) m_pLastUpdate->SetNextInObjectUpdateChain(update);
  m_pLastUpdate = update;
}

// Takes the head off without deleting it; the removed record also keeps its next link until it is
// added to a chain again.
void CQNObject::RemoveFirstUpdate() {
  if (m_pFirstUpdate == nullptr) return;
  CQNUpdate* next = m_pFirstUpdate->GetNextInObjectUpdateChain();
  m_pFirstUpdate = next;
  // The last pointer has to go with the first, or it would keep pointing at a record that has left
  // the chain.
  if (next == nullptr) m_pLastUpdate = nullptr;
}

// --- CQNUpdate ---

QNOChangeRecordI::~QNOChangeRecordI() = default;

// Registers the record at once, so FromHandle finds it from here on. Linking it to a script or to
// the object's update chain is left to the caller.
CQNUpdate::CQNUpdate(CQNObject* object) : m_pObject(object) {
  m_nHandle = Handles().AddItem(this, HandleTable::kRecordItem);
}

CQNUpdate::~CQNUpdate() {
  // The partner is released only if it still points back; it may have been paired with another
  // record since.
  if (m_pConverse != nullptr && m_pConverse->m_pConverse == this)
    m_pConverse->m_pConverse = nullptr;
  // The current update is shared static state and would otherwise dangle after this record is
  // gone.
  if (CQNObject::m_pCurrentUpdate == this) CQNObject::m_pCurrentUpdate = nullptr;
  // The display line belongs to its list (DeleteDisplay); it finds its
  // record through the handle, which answers nothing from here on.
  m_pDisplay = nullptr;
  Handles().Retire(m_nHandle);
}

CQNUpdate* CQNUpdate::FromHandle(DWORD handle) {
  // The constructor stored a CQNUpdate pointer under kRecordItem, so the cast must name that same
  // base type and not a derived one.
  return static_cast<CQNUpdate*>(Handles().FindItem(handle, HandleTable::kRecordItem));
}

// Keeps pairs mutual by releasing both former partners. With pairs A-B and C-D, A.SetConverse(C)
// clears the pointers of B and D and leaves A and C pointing at each other.
void CQNUpdate::SetConverse(CQNUpdate* converse) {
  if (m_pConverse == converse) return;
  if (m_pConverse != nullptr && m_pConverse->m_pConverse == this)
    m_pConverse->m_pConverse = nullptr;
  m_pConverse = converse;
  if (converse != nullptr) {
    // The new partner's former partner is released before the pointer to it is overwritten below;
    // afterwards it could no longer be reached.
    if (converse->m_pConverse != nullptr && converse->m_pConverse != this &&
        converse->m_pConverse->m_pConverse == converse)
      converse->m_pConverse->m_pConverse = nullptr;
    converse->m_pConverse = this;
  }
}

void CQNUpdate::GetOrigValue(CString& value) {
  value.clear();
  if (m_pConverse != nullptr) m_pConverse->GetNewValue(value);
}

CQNUpdate* CQNUpdate::GetParent(int i) const {
  // The range check comes before the cast, because a negative index would turn into a huge
  // unsigned one.
  return i >= 0 && i < GetParentCount() ? m_aParents[static_cast<std::size_t>(i)] : nullptr;
}

CQNUpdate* CQNUpdate::GetChild(int i) const {
  return i >= 0 && i < GetChildCount() ? m_aChildren[static_cast<std::size_t>(i)] : nullptr;
}

bool CQNUpdate::IsFact() const { return m_pScript != nullptr && m_pScript->IsFacts() != 0; }
bool CQNUpdate::IsCreate() { return GetUpdateClass() == CQNRepository::m_nDoCreate; }
bool CQNUpdate::IsDelete() { return GetUpdateClass() == CQNRepository::m_nDoDelete; }

const char* CQNUpdate::GetOperationName() {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  return repository != nullptr ? repository->GetActionName(GetUpdateClass()) : nullptr;
}

// The object decides and is given the record as well as the class; a record without an object has
// no permission.
int CQNUpdate::HasPermission() {
  return m_pObject != nullptr ? m_pObject->HasPermission(GetUpdateClass(), this) : 0;
}
int CQNUpdate::CheckDependentObjects() {
  return m_pObject != nullptr ? m_pObject->CheckDependentObjects() : 0;
}
int CQNUpdate::CheckForDuplicateName() {
  return m_pObject != nullptr ? m_pObject->CheckForDuplicateName() : 0;
}

// Same means the records conflict, different means they do not, and undetermined means the same
// object is touched by different operations, neither of them a deletion. Derived kinds may settle
// that last case.
TVRCOMP CQNUpdate::ConflictsWith(CQNUpdate* other) {
  if (other == nullptr) return kTvrCompDifferent;
  CQNObject* mine = m_pObject;
  CQNObject* theirs = other->GetObjectA();
  if (mine == nullptr) return kTvrCompDifferent;
  // For two changes of kind other, this object is matched against the far side of the other
  // record: its second object, else its object's image, else the opposite image of its script.
  if (GetOperation() == kTvrUpdateOther && other->GetOperation() == kTvrUpdateOther) {
    CQNObject* partner = other->Get2ndObject();
    if (partner == nullptr && theirs != nullptr) partner = theirs->GetImage();
    if (partner == nullptr && other->GetScript() != nullptr && theirs != nullptr) {
      // Reached when the other record concerns the script's pre-image or post-image object itself;
      // the two images stand for each other.
      CQNUpdateScript* s = other->GetScript();
      if (theirs == s->GetPreImage())
        partner = s->GetPostImage();
      else if (theirs == s->GetPostImage())
        partner = s->GetPreImage();
    }
    if (partner != nullptr) {
      // A partner is matched by address, not by Compare, so an equal copy elsewhere does not
      // count.
      if (mine != partner) return kTvrCompDifferent;
    } else if (mine->Compare(theirs, 0) != kTvrCompSame) {
      return kTvrCompDifferent;
    }
  } else if (mine->Compare(theirs, 0) != kTvrCompSame) {
    return kTvrCompDifferent;
  }
  if (CompareOperation(other) == kTvrCompSame) return kTvrCompSame;
  // A deletion collides with whatever else happens to the same object. For example, a property
  // change against a delete has different classes but still answers same.
  if (HasClass(this, CQNRepository::m_nDoDelete) || HasClass(other, CQNRepository::m_nDoDelete))
    return kTvrCompSame;
  return kTvrCompUndetermined;
}

// Looks at the update class alone. Membership and property records call this first and then narrow
// the match to the member or the property.
TVRCOMP CQNUpdate::CompareOperation(CQNUpdate* other) {
  return other != nullptr && other->GetUpdateClass() == GetUpdateClass() ? kTvrCompSame
                                                                         : kTvrCompDifferent;
}

int CQNUpdate::IsUndo(CQNUpdateScript* script) {
  // Only a historical script other than the record's own can be undone by it.
  if (script == nullptr || !script->IsHistorical() || script == m_pScript) return 0;
  CQNObject* counterpart = Counterpart(this, script);
  if (counterpart == nullptr || m_pObject == nullptr) return 0;
  // The image, when there is one, stands in for the object on this side. It must match the
  // counterpart in properties too: a changed or undetermined result is no undo.
  CQNObject* mine = m_pObject->GetImage() != nullptr ? m_pObject->GetImage() : m_pObject;
  return mine->Compare(counterpart, 1) == kTvrCompSame;
}

// Creates and deletes take their parents along by default; records of kind other do not.
int CQNUpdate::CancelCausesParentCancel(CQNUpdate*) { return GetOperation() != kTvrUpdateOther; }

void CQNUpdate::Unlink() {
  for (CQNUpdate* parent : m_aParents) {
    auto& kids = parent->m_aChildren;
    auto it = std::find(kids.begin(), kids.end(), this);
    if (it != kids.end()) kids.erase(it);
  }
  for (CQNUpdate* child : m_aChildren) {
    auto& parents = child->m_aParents;
    auto it = std::find(parents.begin(), parents.end(), this);
    if (it != parents.end()) parents.erase(it);
    // Bridges the gap so the execution order survives: in a chain P, R, C, removing R makes P a
    // direct parent of C, and C still waits for P.
    for (CQNUpdate* parent : m_aParents) {
      // A record in a script leaves the linking to that script. Without one the edge is added
      // here, refusing a self-link and a child already listed, and both arrays are written to keep
      // the edge two-sided.
      if (m_pScript != nullptr) {
        m_pScript->LinkParentChild(parent, child);
      } else if (parent != child &&
                 std::find(parent->m_aChildren.begin(), parent->m_aChildren.end(), child) ==
                     parent->m_aChildren.end()) {
        parent->m_aChildren.push_back(child);
        child->m_aParents.push_back(parent);
      }
    }
  }
  if (m_pConverse != nullptr) {
    if (m_pConverse->m_pConverse == this) m_pConverse->m_pConverse = nullptr;
    m_pConverse = nullptr;
  }
}

// One bit of the mask is enough for each parent: with kUpdCancelled, 0x0016, a parent holding just
// 0x0004 passes. A record without parents answers 1.
int CQNUpdate::AreAllParentsFlagged(WORD mask) const {
  for (CQNUpdate* p : m_aParents)
    if ((p->m_wStatus & mask) == 0) return 0;
  return 1;
}

// The same test downwards; a record without children answers 1.
int CQNUpdate::AreAllChildrenFlagged(WORD mask) const {
  for (CQNUpdate* c : m_aChildren)
    if ((c->m_wStatus & mask) == 0) return 0;
  return 1;
}

// --- Create ---

CQNDoCreate::CQNDoCreate(CQNObject* object) : CQNUpdate(object) {
  // Keys rise with the object's create order: order 30 gives 1030. SetOrder stores 16 bits, so the
  // sum has to stay within 65535.
  SetOrder(CreateOrder(object) + 1000);
}

unsigned short CQNDoCreate::GetUpdateClass() { return CQNRepository::m_nDoCreate; }

TVRRC CQNDoCreate::ServerExecute() {
  return GetObjectA() != nullptr ? GetObjectA()->ServerCreate() : kTvrFailure;
}

// Closes the case the base leaves open, so a creation answers with a definite same or different.
TVRCOMP CQNDoCreate::ConflictsWith(CQNUpdate* other) {
  TVRCOMP base = CQNUpdate::ConflictsWith(other);
  if (base != kTvrCompUndetermined) return base;
  return HasClass(other, CQNRepository::m_nDoDelete) ? kTvrCompSame : kTvrCompDifferent;
}

// A pair with anything but a deletion cannot be an undo. Otherwise the base still compares the
// objects with their properties.
int CQNDoCreate::IsUndo(CQNUpdateScript* script) {
  CQNUpdate* converse = GetConverse();
  if (converse == nullptr || HasClass(converse, CQNRepository::m_nDoDelete))
    return CQNUpdate::IsUndo(script);
  return 0;
}

CQNUpdate* CQNDoCreate::AllocateConverse() {
  CQNObject* object = GetObjectA();
  // The reverse of a creation deletes the same object, and it is offered only when that object has
  // an image.
  if (object == nullptr || object->GetImage() == nullptr) return nullptr;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  return factory != nullptr ? factory->CreateDoDelete(object, nullptr) : nullptr;
}

int CQNDoCreate::IsInternal() { return GetObjectA() != nullptr ? GetObjectA()->IsInternal() : 0; }

// --- Delete ---

CQNDoDelete::CQNDoDelete(CQNObject* object) : CQNUpdate(object) {
  // Mirrors the creation key, so deletions sort in the opposite sequence: orders 30 and 40 give
  // 971 and 961. Above order 1001 the result would be negative and wrap to a large 16-bit value.
  SetOrder(1001 - CreateOrder(object));
}

unsigned short CQNDoDelete::GetUpdateClass() { return CQNRepository::m_nDoDelete; }

TVRRC CQNDoDelete::ServerExecute() {
  return GetObjectA() != nullptr ? GetObjectA()->ServerDelete() : kTvrFailure;
}

// A deletion of the object the other side created: the pair may also be a
// creation of another object that refers to this one (an arrow drawn into
// the box), which the deletion stands against rather than undoes.
int CQNDoDelete::IsUndo(CQNUpdateScript*) {
  CQNUpdate* converse = GetConverse();
  if (converse == nullptr || !HasClass(converse, CQNRepository::m_nDoCreate)) return 0;
  CQNObject* mine = GetObjectA();
  CQNObject* theirs = converse->GetObjectA();
  // Identity is enough here; properties changed since the creation do not stop the deletion from
  // being its undo.
  return mine != nullptr && theirs != nullptr && mine->Compare(theirs, 0) == kTvrCompSame;
}

CQNUpdate* CQNDoDelete::AllocateConverse() {
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  return factory != nullptr ? factory->CreateDoCreate(GetObjectA(), nullptr) : nullptr;
}

int CQNDoDelete::IsInternal() { return GetObjectA() != nullptr ? GetObjectA()->IsInternal() : 0; }

// --- Membership ---

CQNMemberUpdate::CQNMemberUpdate(CQNBaseObject* container, CQNBaseObject* member)
    : CQNUpdate(container), m_pMember(member) {}

CQNBaseObject* CQNMemberUpdate::Container() const {
  // Holds because the constructor accepts nothing but a CQNBaseObject; SetObject must not be given
  // another kind on a membership record.
  return static_cast<CQNBaseObject*>(GetObjectA());
}

CQNObject* CQNMemberUpdate::Get2ndObject() { return m_pMember; }

TVRCOMP CQNMemberUpdate::CompareOperation(CQNUpdate* other) {
  if (CQNUpdate::CompareOperation(other) != kTvrCompSame) return kTvrCompDifferent;
  auto* theirs = dynamic_cast<CQNMemberUpdate*>(other);
  if (theirs == nullptr || m_pMember == nullptr) return kTvrCompDifferent;
  // The members' verdict is passed on as it is, so an undetermined identity stays undetermined. A
  // null member on the other side answers different.
  return m_pMember->CompareIdentity(static_cast<CQNObject*>(theirs->m_pMember));
}

namespace {

// An add-member record meets only a remove-member record and the other way
// round: same container class, containers not different, then the members.
TVRCOMP MembershipConflict(CQNMemberUpdate* mine, CQNUpdate* other, unsigned short otherClass) {
  auto* theirs = dynamic_cast<CQNMemberUpdate*>(other);
  if (theirs == nullptr || !HasClass(other, otherClass)) return kTvrCompDifferent;
  CQNObject* a = mine->GetObjectA();
  CQNObject* b = theirs->GetObjectA();
  if (a == nullptr || b == nullptr || a->GetClass() != b->GetClass()) return kTvrCompDifferent;
  // Containers of undetermined identity are let through, and the members then give the final
  // verdict.
  if (a->CompareIdentity(b) == kTvrCompDifferent) return kTvrCompDifferent;
  if (mine->GetMember() == nullptr) return kTvrCompDifferent;
  return mine->GetMember()->CompareIdentity(static_cast<CQNObject*>(theirs->GetMember()));
}

}  // namespace

CQNDoAddMember::CQNDoAddMember(CQNBaseObject* container, CQNBaseObject* member)
    : CQNMemberUpdate(container, member) {
  // Both orders raise the key: container 30 and member 40 give 1070, above the creation keys 1030
  // and 1040 of the two objects.
  SetOrder(CreateOrder(container) + 1000 + CreateOrder(member));
}

unsigned short CQNDoAddMember::GetUpdateClass() { return CQNRepository::m_nDoAddMember; }

TVRRC CQNDoAddMember::ServerExecute() {
  return Container() != nullptr ? Container()->ServerAddMember(m_pMember) : kTvrFailure;
}

// Replaces the base rule altogether, so two additions of the same member do not conflict, nor does
// an addition with a deletion of the container.
TVRCOMP CQNDoAddMember::ConflictsWith(CQNUpdate* other) {
  return MembershipConflict(this, other, CQNRepository::m_nDoRemoveMember);
}

// Once paired, the class of the converse alone decides. Without a converse the containers are
// compared through the base.
int CQNDoAddMember::IsUndo(CQNUpdateScript* script) {
  if (GetConverse() == nullptr) return CQNUpdate::IsUndo(script);
  return HasClass(GetConverse(), CQNRepository::m_nDoRemoveMember);
}

CQNDoRemoveMember::CQNDoRemoveMember(CQNBaseObject* container, CQNBaseObject* member)
    : CQNMemberUpdate(container, member) {
  // The mirror of the add key: container 30 and member 40 give 931, below the deletion keys 971
  // and 961. The two orders together must not exceed 1001, or the 16-bit key wraps.
  SetOrder(1001 - CreateOrder(container) - CreateOrder(member));
}

unsigned short CQNDoRemoveMember::GetUpdateClass() { return CQNRepository::m_nDoRemoveMember; }

TVRRC CQNDoRemoveMember::ServerExecute() {
  return Container() != nullptr ? Container()->ServerRemoveMember(m_pMember) : kTvrFailure;
}

TVRCOMP CQNDoRemoveMember::ConflictsWith(CQNUpdate* other) {
  return MembershipConflict(this, other, CQNRepository::m_nDoAddMember);
}

int CQNDoRemoveMember::IsUndo(CQNUpdateScript* script) {
  if (GetConverse() == nullptr) return CQNUpdate::IsUndo(script);
  return HasClass(GetConverse(), CQNRepository::m_nDoAddMember);
}

// The reverse adds the same member to the same container, and needs a container that has an image.
CQNUpdate* CQNDoRemoveMember::AllocateConverse() {
  if (Container() == nullptr || Container()->GetImage() == nullptr) return nullptr;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  return factory != nullptr ? factory->CreateDoAddMember(Container(), m_pMember, nullptr) : nullptr;
}

// --- Set property ---

CQNDoSetProperty::CQNDoSetProperty(CQNObject* object, CQNObject* to, const char* propertyName)
    : CQNUpdate(object), m_pTo(to) {
  // The name is stored before the id is looked up, because the lookup uses the stored copy. A name
  // cut at 128 characters is therefore also looked up in its cut form.
  m_strPropertyName = CQNSafeString(128, propertyName != nullptr ? propertyName : "");
  m_nPropertyId = pm::repocore::PropertyIdOf(object, m_strPropertyName.c_str());
  SetOrder(2001);
}

unsigned short CQNDoSetProperty::GetUpdateClass() { return CQNRepository::m_nDoSetProperty; }

TVRRC CQNDoSetProperty::ServerExecute() {
  // Runs on the to-object, which carries the new value, and not on the object the record was made
  // for; without one it fails.
  return m_pTo != nullptr ? m_pTo->ServerSetProperty(m_strPropertyName.c_str()) : kTvrFailure;
}

TVRCOMP CQNDoSetProperty::CompareOperation(CQNUpdate* other) {
  if (CQNUpdate::CompareOperation(other) != kTvrCompSame) return kTvrCompDifferent;
  // The other id comes back as unsigned and is narrowed to the 16 bits this record keeps.
  return static_cast<unsigned short>(other->GetPropertyId()) == m_nPropertyId ? kTvrCompSame
                                                                              : kTvrCompDifferent;
}

int CQNDoSetProperty::IsUndo(CQNUpdateScript* script) {
  // A converse of another class can never be undone by a property change; with a matching one or
  // none, the base compares the objects.
  if (GetConverse() == nullptr || HasClass(GetConverse(), GetUpdateClass()))
    return CQNUpdate::IsUndo(script);
  return 0;
}

CQNUpdate* CQNDoSetProperty::AllocateConverse() {
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  // The record's own object is passed as both object and to-object, so the reverse sends the value
  // held on the original side.
  return factory != nullptr ? factory->CreateDoSetProperty(GetObjectA(), GetObjectA(),
                                                           m_strPropertyName.c_str(), nullptr)
                            : nullptr;
}

int CQNDoSetProperty::IsLocalUpdate() {
  return GetObjectA() != nullptr ? GetObjectA()->IsLocalProperty(m_nPropertyId) : 0;
}

// Text properties alone can be edited. The value is written into the to-object, the one
// ServerExecute sends from.
int CQNDoSetProperty::ModifyValue(const char* text) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (repository == nullptr || !repository->IsTextProperty(m_nPropertyId)) return 0;
  if (m_pTo != nullptr) {
    if (auto* handler = static_cast<CQNTextPropHandler*>(m_pTo->GetTextPropHandler()))
      handler->SetTextProp(m_nPropertyId, 2, 0, text);
  }
  return 1;
}

// --- Physical property ---

CQNDoSetPhysicalProp::CQNDoSetPhysicalProp(CQNObject* object, CQNObject* to, unsigned propertyId,
                                           int clearArg, int setArg)
    : CQNUpdate(object),
      m_pTo(to),
      m_nPropId(propertyId),
      m_nClearArg(clearArg),
      m_nSetArg(setArg) {
  // Property keys are fixed and do not depend on the create order: 2001 for a property, 4001 here.
  SetOrder(4001);
}

unsigned short CQNDoSetPhysicalProp::GetUpdateClass() {
  return CQNRepository::m_nDoSetPhysicalProp;
}

// A null to-object means the property was taken away, so it is cleared on the original object;
// otherwise the to-object sends its value.
TVRRC CQNDoSetPhysicalProp::ServerExecute() {
  if (m_pTo != nullptr) return m_pTo->ServerSetPhysicalProp(m_nPropId, 0);
  return GetObjectA() != nullptr ? GetObjectA()->ServerClearPhysicalProp(m_nPropId) : kTvrFailure;
}

TVRCOMP CQNDoSetPhysicalProp::CompareOperation(CQNUpdate* other) {
  if (CQNUpdate::CompareOperation(other) != kTvrCompSame) return kTvrCompDifferent;
  return other->GetPropertyId() == m_nPropId ? kTvrCompSame : kTvrCompDifferent;
}

int CQNDoSetPhysicalProp::IsUndo(CQNUpdateScript* script) {
  if (GetConverse() == nullptr || HasClass(GetConverse(), GetUpdateClass()))
    return CQNUpdate::IsUndo(script);
  return 0;
}

CQNUpdate* CQNDoSetPhysicalProp::AllocateConverse() {
  CQNObject* object = GetObjectA();
  if (object == nullptr) return nullptr;
  // Tests whether the original object has the property at all; without it there is no value for
  // the reverse to restore. The returned copy belongs to this method, hence the delete.
  CQNPhysicalProperty* copy = object->FindProperty(m_nPropId);
  if (copy == nullptr) return nullptr;
  delete copy;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  return factory != nullptr ? factory->CreateDoSetPhysicalProp(object, object, m_nPropId, nullptr)
                            : nullptr;
}

void CQNDoSetPhysicalProp::GetPropertyName(CString& name) {
  name.clear();
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  const char* text = repository != nullptr ? repository->GetPhysicalPropName(m_nPropId) : nullptr;
  // An unknown property leaves the name empty, since a null pointer must not be assigned to the
  // string.
  if (text != nullptr) name = text;
}

namespace {
// A static inside the function is built on first use, so the list is ready even for a call made
// during start-up.
std::vector<std::string>& BookkeepingNames() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

void pm::repomodels::SetBookkeepingProperties(std::vector<std::string> names) {
  BookkeepingNames() = std::move(names);
}

bool pm::repomodels::IsBookkeepingProperty(const char* name) {
  if (name == nullptr) return false;
  // Names match exactly, including case.
  for (const std::string& n : BookkeepingNames())
    if (n == name) return true;
  return false;
}

bool CQNDoSetPhysicalProp::IsBookkeeping() {
  // With nothing registered the name lookup is skipped.
  if (BookkeepingNames().empty()) return false;
  const CString name = CQNObject::GetPropertyName(static_cast<unsigned short>(m_nPropId));
  return pm::repomodels::IsBookkeepingProperty(name.c_str());
}

int CQNDoSetPhysicalProp::IsInternal() {
  return GetObjectA() != nullptr ? GetObjectA()->IsInternalProp(m_nPropId) : 0;
}

// Cancelling a relationship's property takes a parent along when that parent is of kind other and
// concerns an entity or subtype symbol. The reverse, an entity's property under a relationship's
// record, answers 0.
int CQNDoSetPhysicalProp::CancelCausesParentCancel(CQNUpdate* parent) {
  if (parent == nullptr || parent->GetOperation() != kTvrUpdateOther) return 0;
  CQNObject* mine = GetObjectA();
  CQNObject* theirs = parent->GetObjectA();
  if (mine == nullptr || theirs == nullptr) return 0;
  const char* a = mine->GetClassName();
  const char* b = theirs->GetClassName();
  // Both names are checked for null first because a string cannot be built from a null pointer.
  if (a == nullptr || b == nullptr || CString(a) != "101 Drawing Object Relationship") return 0;
  return CString(b) == "100 Drawing Object Entity" ||
         CString(b) == "127 Drawing Object Subtype Symbol";
}

bool CQNDoSetPhysicalProp::ToggleIncludesParents(bool) {
  // The first non-null parent settles the answer for all of them, whatever the direction of the
  // toggle; a record without parents answers false.
  for (CQNUpdate* parent : Parents())
    if (parent != nullptr) return CancelCausesParentCancel(parent) == 1;
  return false;
}

// --- Profile assignment ---

CQNDoSetProfileAssign::CQNDoSetProfileAssign(CQNObject* object, CQNObject* target, DWORD user,
                                             DWORD profile)
    : CQNUpdate(object), m_pTarget(target), m_hUser(user), m_hProfile(profile) {
  // With create order 30, clearing gets 969 and setting gets 1031: below the object's deletion key
  // 971 and above its creation key 1030.
  SetOrder(target == nullptr ? 999 - CreateOrder(object) : CreateOrder(object) + 1001);
}

unsigned short CQNDoSetProfileAssign::GetUpdateClass() {
  return CQNRepository::m_nDoSetProfileAssignment;
}

TVRRC CQNDoSetProfileAssign::ServerExecute() {
  // A target receives the assignment of profile to user; without one, the user's assignment is
  // cleared on the original object.
  if (m_pTarget != nullptr) return m_pTarget->ServerSetProfileAssignment(m_hUser, m_hProfile);
  return GetObjectA() != nullptr ? GetObjectA()->ServerClearProfileAssignment(m_hUser)
                                 : kTvrFailure;
}

// --- Permission ---

CQNDoSetPermission::CQNDoSetPermission(CQNObject* object, CQNObject* target, const char* permission,
                                       int granted)
    : CQNUpdate(object),
      m_pTarget(target),
      m_strPermission(permission != nullptr ? permission : ""),
      m_bGranted(granted) {
  // The same keys as for profile assignments: a null target marks a clearing and sorts low, a set
  // one sorts just above the object's creation.
  SetOrder(target == nullptr ? 999 - CreateOrder(object) : CreateOrder(object) + 1001);
}

unsigned short CQNDoSetPermission::GetUpdateClass() { return CQNRepository::m_nDoSetPermission; }

TVRRC CQNDoSetPermission::ServerExecute() {
  if (GetObjectA() == nullptr) return kTvrFailure;
  // The target only chooses between setting and clearing; both calls go to the record's own
  // object, which is therefore required.
  if (m_pTarget != nullptr)
    return GetObjectA()->ServerSetPermission(m_strPermission.c_str(), m_bGranted);
  return GetObjectA()->ServerClearPermission(m_strPermission.c_str());
}
