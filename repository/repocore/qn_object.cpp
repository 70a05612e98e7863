/*
 * Manages the life of one repository record: its handle, its use count, its place in a containment
 * tree, its image pairing and its calls to the server. Construction enters the object in the
 * handle table and destruction retires the entry, so Deref can judge a handle from the table
 * alone. A context's chain holds a use of its member and the member holds a use of the context, so
 * a container outlives its contents until Unchain, DropContents or DropFromContextChain breaks
 * that ring. Server calls go through the replaceable host in g_serverOps, while the static members
 * are state shared by the whole process, which ResetRepositoryCore puts back.
 */
#include "repository/repocore/qn_object.h"
#include "repository/repocore/permission_set.h"
#include "repository/repocore/server_road.h"
#include "repository/repocore/subject_area.h"

#include <cstdarg>
#include <cstring>

#include "platform/core/services.h"
#include "platform/core/wsprintf.h"
#include "repository/repocore/application.h"
#include "repository/repocore/application_profile.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/debug_dump.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/handle_table.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/message.h"
#include "repository/repocore/phys_prop_handler.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/qn_timer.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit_map.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/update_records.h"

// Counts the objects now alive: both constructors raise it and the destructor lowers it.
// m_nCreated rises with it but does not fall.
unsigned CQNObject::m_nObjects = 0;
unsigned CQNObject::m_nCreated = 0;
DWORD CQNObject::m_nObjectMemory = 0;
DWORD CQNObject::m_nHighObjectMemory = 0;
CQNRepository* CQNObject::m_pCurrentRepository = nullptr;
CQNServerProc* CQNObject::m_CurrentServer = nullptr;
CQNServerProc* CQNObject::m_QueryServer = nullptr;
CQNClassFactory* CQNObject::m_pClassFactory = nullptr;
char CQNObject::m_pScriptTextBuf[CQNObject::kScriptTextBytes] = {};
std::string CQNObject::m_strIniPath;
std::string CQNObject::m_strClientBuildNumber;
std::string CQNObject::m_strUJMMasterDB;
bool CQNObject::m_bApiActive = false;
// Nonzero makes Deref show a message box for an unknown handle or a wrong class. The object that
// Deref answers is the same with or without it.
int CQNObject::m_bValidateObjects = 0;
CQNObject::DisplayStatusProc CQNObject::m_DisplayStatus = nullptr;
HWND CQNObject::m_hWndClient = nullptr;

using pm::repocore::Handles;
using pm::repocore::ReportMessage;
using pm::repocore::ReportString;

namespace {

const char* NameOrEmpty(const char* name) { return name != nullptr ? name : ""; }

void ShowInvalidHandle(DWORD handle, DWORD pointer) {
  char text[WSPRINTF_LIMIT];
  wsprintfA(text, "Invalid object handle dereferenced.\nHandle=%lx\nPointer=%lx", handle, pointer);
  MessageBox(CQNObject::m_hWndClient, text, CMessage::m_pMessageCaption,
             MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// The name is not stored here, because GetName and SetName are pure virtual and the base record
// has no field for it. The master id starts equal to the id and differs only after SetMasterId or
// an assignment.
CQNObject::CQNObject(unsigned short classId, const char* /*name*/, CQNObject* context, DWORD id)
    : m_nClass(static_cast<SHORT>(classId)), m_nId(id), m_nMasterId(id) {
  m_nValid = kQNObjectValid;
  m_nHandle = Handles().Add(this, m_nClass);
  if (context != nullptr) {
    // The chain takes one use; a context without a chain for the class
    // leaves the object on its own with no use.
    context->AddToContextChain(this);
  } else {
    // This use belongs to the creator, who gives it back with Drop. With a context the first use
    // belongs to the chain instead, so a creator who wants to keep the object beyond its stay
    // there must call Use.
    m_nUseCount = 1;
  }
  ++m_nCreated;
  ++m_nObjects;
}

// The image, the context, the chain link and both result tables start empty in the copy. The
// tables are deleted by the destructor, so sharing them would delete them twice. The open bit is
// masked out because the copy's single use belongs to its creator, and a set bit would let
// MarkClosed give back a use that was not taken.
CQNObject::CQNObject(const CQNObject& other)
    : IQNObject(other),
      m_nClass(other.m_nClass),
      m_nId(other.m_nId),
      m_nMasterId(other.m_nMasterId),
      m_nParentId(other.m_nParentId),
      m_nParentRelId(other.m_nParentRelId),
      m_nOpenFlags(other.m_nOpenFlags),
      m_nAccessMode(other.m_nAccessMode),
      m_nVersion(other.m_nVersion),
      m_nCompState(other.m_nCompState),
      m_nMaxStringArg(other.m_nMaxStringArg),
      m_nObjectFlags(
          static_cast<WORD>(other.m_nObjectFlags & ~(kQNFlagOpen | kQNFlagBeingDestroyed))),
      m_pUnmatchedImage(other.m_pUnmatchedImage),
      m_pFirstUpdate(other.m_pFirstUpdate),
      m_pLastUpdate(other.m_pLastUpdate),
      m_nWord(other.m_nWord) {
  std::memcpy(m_OriginId, other.m_OriginId, sizeof m_OriginId);
  m_nValid = kQNObjectValid;
  m_nUseCount = 1;
  m_nHandle = Handles().Add(this, m_nClass);
  ++m_nCreated;
  ++m_nObjects;
}

CQNObject& CQNObject::operator=(const CQNObject& other) {
  if (this == &other) return *this;
  // Goes through SetClass and not a plain assignment, because the handle table stores the class
  // too and Deref compares against that stored value.
  SetClass(other.m_nClass);
  m_nId = other.m_nId;
  m_nMasterId = other.m_nMasterId;
  m_nParentId = other.m_nParentId;
  m_nParentRelId = other.m_nParentRelId;
  m_nOpenFlags = other.m_nOpenFlags;
  m_nAccessMode = other.m_nAccessMode;
  m_nVersion = other.m_nVersion;
  m_nCompState = other.m_nCompState;
  m_nMaxStringArg = other.m_nMaxStringArg;
  // The life-cycle bits stay this object's own.
  const WORD own = kQNFlagOpen | kQNFlagBeingDestroyed;
  // With own = 0x0003, an open target with flags 0x0001 that takes 0x0082 from the source ends
  // with 0x0081: its open bit stays, the source's being-destroyed bit is left out and the profile
  // bit comes over.
  m_nObjectFlags = static_cast<WORD>((m_nObjectFlags & own) | (other.m_nObjectFlags & ~own));
  std::memcpy(m_OriginId, other.m_OriginId, sizeof m_OriginId);
  m_pUnmatchedImage = other.m_pUnmatchedImage;
  m_pFirstUpdate = other.m_pFirstUpdate;
  m_pLastUpdate = other.m_pLastUpdate;
  m_nWord = other.m_nWord;
  return *this;
}

// Deletion is meant to come from Drop, which sets the being-destroyed bit first. Virtual calls
// made here reach the bodies of this class only, as the derived parts no longer exist: GetIterator
// answers null, so Unchain can detach this object but not its contents. That is why Drop calls
// Unchain before the delete.
CQNObject::~CQNObject() {
  if (!IsBeingDestroyed()) {
    ReportMessage("Internal error: %s destroyed unexpectedly", 0, kSeverityError,
                  NameOrEmpty(GetClassName()));
    // From here on a Drop that reaches 0 must not delete the object again.
    m_nObjectFlags |= kQNFlagBeingDestroyed;
    Unchain();
  }
  if (m_pContext != nullptr) {
    // The derived parts (and with them the name) are gone by now.
    std::string unnamed;
    if (!pm::repocore::LoadLayerString(kIdsUnnamed, unnamed)) unnamed = "[unnamed]";
    ReportMessage("Internal error: %s '%s' destroyed while still in context chain of '%s'", 0,
                  kSeverityError, NameOrEmpty(GetClassName()), unnamed.c_str(),
                  NameOrEmpty(m_pContext->GetName()));
    Unchain();
    // A chain that never listed the object still must not keep pointing here.
    if (m_pContext != nullptr) {
      m_pContext->Drop();
      m_pContext = nullptr;
    }
  }
  FreeTables();
  // Clears the partner's link back to this object, which would otherwise point at freed memory.
  SetImage(nullptr);
  --m_nObjects;
  Handles().Retire(m_nHandle);
  m_nHandle = 0;
  m_nValid = kQNObjectDestroyed;
}

void CQNObject::FreeTables() {
  if (m_hPermissions != 0) rtm_delete(m_hPermissions);
  m_hPermissions = 0;
  // The flags go together with the tables: HasPermissions also answers true on the profile bit
  // alone, so a bit left behind would claim permissions whose table is gone.
  m_nObjectFlags &= static_cast<WORD>(~(kQNFlagPermissionClass | kQNFlagHasProfile));
  if (m_hProfileAssignments != 0) rtm_delete(m_hProfileAssignments);
  m_hProfileAssignments = 0;
}

std::string CQNObject::ClassName() { return NameOrEmpty(GetClassName()); }

std::string CQNObject::Name() { return NameOrEmpty(GetName()); }

void CQNObject::SetScalarProperty(unsigned short propertyId, Value& value) {
  if (value.kind == 2) SetPhysicalProp(propertyId, value.text, 0, 0);
}

void CQNObject::Clear() {
  ClearProperties();
  FreeTables();
}

void CQNObject::ClearProperties() { ClearPhysicalProps(); }

void CQNObject::SetClass(SHORT classId) {
  m_nClass = classId;
  // The table's copy of the class has to follow, or Deref with the new class would refuse this
  // object's handle.
  Handles().SetClass(m_nHandle, classId);
}

const char* CQNObject::GetClassName() {
  if (m_nClass == 1) return "Quillon";
  if (m_pCurrentRepository == nullptr) return "";
  return m_pCurrentRepository->ClassName(m_nClass);
}

unsigned CQNObject::Use() { return ++m_nUseCount; }

// Gives back one use and deletes the object when none is left. After an answer of 0 the caller
// must treat the object as gone. The new count is worked out first and stored only once it is
// known to apply; a count already at 0 stays there and does not wrap.
unsigned CQNObject::Drop() {
  unsigned count = m_nUseCount > 0 ? m_nUseCount - 1 : 0;
  if (count > 0) {
    m_nUseCount = count;
    return count;
  }
  // An open object is not deleted. With a count of 1, the computed 0 is thrown away, a warning is
  // reported and the stored 1 is answered, so the object has to be closed before its last use can
  // go.
  if (IsOpen()) {
    const char* name = GetName();
    std::string unnamed;
    if (name == nullptr || *name == '\0') {
      if (!pm::repocore::LoadLayerString(kIdsUnnamed, unnamed)) unnamed = "[unnamed]";
      name = unnamed.c_str();
    }
    ReportString(kIdsOpenUseCountZero, 0, kSeverityWarning, NameOrEmpty(GetClassName()), name);
    return m_nUseCount;
  }
  m_nUseCount = 0;
  // Unchain below leads back into Drop when the chain gives up its use. That inner call finds the
  // being-destroyed bit and returns here, so the delete runs once, in the outer call. The bit must
  // therefore be set before Unchain.
  if (IsBeingDestroyed()) return 0;
  m_nObjectFlags |= kQNFlagBeingDestroyed;
  Unchain();
  delete this;
  return 0;
}

// --- References: kept by the context ---

void CQNObject::SetReferenceBy(CQNObject* by) {
  if (m_pContext != nullptr) m_pContext->SetReference(this, by);
}
void CQNObject::DropReferenceBy(CQNObject* by) {
  if (m_pContext != nullptr) m_pContext->DropReference(this, by);
}
int CQNObject::GetReferenceCount(CQNObject* object) {
  return m_pContext != nullptr ? m_pContext->GetReferenceCount(object) : 0;
}
int CQNObject::GetReferenceCount() {
  return m_pContext != nullptr ? m_pContext->GetReferenceCount(this) : 0;
}
// The base keeps no reference list. The request climbs from context to context until an override
// handles it; if none does, it ends without effect at the object that has no context, and the
// counting form answers 0.
void CQNObject::SetReference(CQNObject* referenced, CQNObject* by) {
  if (m_pContext != nullptr) m_pContext->SetReference(referenced, by);
}
void CQNObject::DropReference(CQNObject* referenced, CQNObject* by) {
  if (m_pContext != nullptr) m_pContext->DropReference(referenced, by);
}
void CQNObject::DropReferencesBy(CQNObject* by) {
  if (m_pContext != nullptr) m_pContext->DropReferencesBy(by);
}
void CQNObject::DropReferencesTo(CQNObject* to) {
  if (m_pContext != nullptr) m_pContext->DropReferencesTo(to);
}

int CQNObject::IsInSubjectArea(CQNObject* subjectArea) {
  // The cast yields null for a null argument as well as for an object of another class, so both
  // answer 0.
  const auto* area = dynamic_cast<const CQNSubjectArea*>(subjectArea);
  if (area == nullptr) return 0;
  if (area->ContainsObject(this)) return 1;
  return m_pContext != nullptr ? m_pContext->IsInSubjectArea(subjectArea) : 0;
}

// Removes the references this object makes and those made to it. Both requests travel through
// m_pContext, so this has to run while the object still has its context.
void CQNObject::ClearReferences() {
  DropReferencesBy(this);
  DropReferencesTo(this);
}

namespace {

CQNObject* IterFirst(CQNIterator* it, SHORT classId) { return it->GetFirst(classId); }
CQNObject* IterNext(CQNIterator* it) { return it->GetNext(); }
void IterDestroy(CQNIterator* it) { delete it; }
DWORD LookUpById(const char* className, DWORD id, CQNObject* context) {
  return CQNObject::ObjectFromId(className, id, context);
}

}  // namespace

namespace pm::repocore {

CQNObject* IteratorFirst(CQNIterator* iterator, SHORT classId) {
  return iterator != nullptr ? IterFirst(iterator, classId) : nullptr;
}
CQNObject* IteratorNext(CQNIterator* iterator) {
  return iterator != nullptr ? IterNext(iterator) : nullptr;
}
void DestroyIterator(CQNIterator* iterator) {
  if (iterator != nullptr) IterDestroy(iterator);
}

}  // namespace pm::repocore

// Drop and the destructor set the being-destroyed bit before they come here. It keeps the Drop
// inside the first step from deleting this object, whose contents are still to be walked.
void CQNObject::Unchain() {
  DropFromContextChain();
  if (CQNIterator* it = GetIterator(0x0010, -1)) {
    for (CQNObject* o = IterFirst(it, 0); o != nullptr; o = IterNext(it)) o->DropFromContextChain();
    IterDestroy(it);
  }
}

void CQNObject::DropContents(std::map<DWORD, void*>* ids) {
  CQNIterator* it = GetIterator(0x0010, -1);
  if (it == nullptr) return;
  for (CQNObject* o = IterFirst(it, 0); o != nullptr; o = IterNext(it)) {
    // The id is noted before the next call, since leaving the chain may give back the member's
    // last use and delete it. For the same reason the iterator must be able to move on without
    // reading the object it yielded last.
    if (ids != nullptr) (*ids)[o->m_nId] = nullptr;
    o->DropFromContextChain();
  }
  IterDestroy(it);
}

void CQNObject::MakeParent(CQNObject* parent) {
  if (parent != nullptr) SetName(parent->GetName());
  // Runs for a null parent too: the name then stays, but the contents are still renumbered.
  // Contents with parent id 0 keep their id.
  if (CQNIterator* it = GetIterator(0, -1)) {
    for (CQNObject* o = IterFirst(it, 0); o != nullptr; o = IterNext(it))
      if (o->m_nParentId != 0) o->SetId(o->m_nParentId);
    IterDestroy(it);
  }
}

DWORD CQNObject::GetParent() {
  if (m_nParentId == 0) return 0;
  return LookUpById(GetClassName(), m_nParentId, m_pCurrentRepository);
}

DWORD CQNObject::ReferenceObjFromId(DWORD id) {
  CQNObject* library = GetLibrary();
  return library != nullptr ? LookUpById(nullptr, id, library) : 0;
}

// Two objects outside any library answer null to both questions, and the nulls compare equal, so
// they count as sharing and this object itself is answered. If a or b is null the first test is
// passed over, and a stored image is answered even without b.
CQNObject* CQNObject::GetReferenceImage(CQNObject* a, CQNObject* b) {
  if (a != nullptr && b != nullptr &&
      a->GetPersistenceUnitObject() == b->GetPersistenceUnitObject() &&
      a->GetLibrary() == b->GetLibrary())
    return this;
  if (m_pImage != nullptr) return m_pImage;
  if (b == nullptr) return nullptr;
  DWORD handle = b->ReferenceObjFromId(m_nId);
  return handle != 0 ? Deref(handle, kAnyClass) : nullptr;
}

TVRCOMP CQNObject::CompareIdentity(CQNFactoryContext* context) {
  if (context == nullptr) return kTvrCompDifferent;
  return m_nId == context->m_nId ? kTvrCompSame : kTvrCompDifferent;
}

// Keeps pairs mutual by clearing old partners that still point back. If A is paired with B and C
// with D, A.SetImage(C) clears B's link, points A at C, clears D's link and points C at A, leaving
// one pair and two objects without an image. A partner that already points elsewhere is not
// touched.
void CQNObject::SetImage(CQNObject* image) {
  if (m_pImage != nullptr && m_pImage != image && m_pImage->m_pImage == this)
    m_pImage->m_pImage = nullptr;
  m_pImage = image;
  if (image != nullptr) {
    if (image->m_pImage != nullptr && image->m_pImage != this && image->m_pImage->m_pImage == image)
      image->m_pImage->m_pImage = nullptr;
    image->m_pImage = this;
  }
}

CQNUpdate* CQNObject::GetFirstUpdate() const {
  if (m_pFirstUpdate == nullptr && m_pImage != nullptr) return m_pImage->m_pFirstUpdate;
  return m_pFirstUpdate;
}

void CQNObject::SetParent(DWORD parentId, WORD relationId) {
  m_nParentId = parentId;
  m_nParentRelId = relationId;
}

// The open bit itself, not the virtual IsOpen: a repository's IsOpen asks
// the server about its session, which has nothing to do with the use that
// being open holds.
TVRRC CQNObject::MarkOpen(WORD flags) {
  // The flags are replaced on each call, but the use is taken only on the change from closed to
  // open. Two calls of MarkOpen are thus balanced by one MarkClosed.
  m_nOpenFlags = flags;
  if ((m_nObjectFlags & kQNFlagOpen) == 0) {
    m_nObjectFlags |= kQNFlagOpen;
    Use();
  }
  return 0;
}

TVRRC CQNObject::MarkClosed() {
  if ((m_nObjectFlags & kQNFlagOpen) != 0) {
    // The bit must be cleared before Drop, which refuses to give up the last use of an object that
    // IsOpen reports as open. Drop may delete the object, so no member may be used after it.
    m_nObjectFlags &= static_cast<WORD>(~kQNFlagOpen);
    Drop();
  }
  return 0;
}

// The source must hold at least 20 bytes, the size of m_OriginId. Null sets the id to zeros, the
// state that IsOriginIdNull recognizes, and answers null.
BYTE* CQNObject::SetOriginId(const BYTE* id) {
  if (id == nullptr) {
    std::memset(m_OriginId, 0, sizeof m_OriginId);
    return nullptr;
  }
  std::memcpy(m_OriginId, id, sizeof m_OriginId);
  return m_OriginId;
}

bool CQNObject::IsOriginIdNull() const {
  for (BYTE b : m_OriginId)
    if (b != 0) return false;
  return true;
}

// --- Context chain ---

CQNObject** CQNObject::GetContextChainAnchor(SHORT) { return nullptr; }

// Links the object in at the head, so the newest member comes first: adding C to A, B gives C, A,
// B. Answers 1 only when the object was linked. An object that already has a context is refused,
// because its single next link can serve only one chain.
int CQNObject::AddToContextChain(CQNObject* object) {
  if (object == nullptr) return 0;
  if (object->m_pContext != nullptr) {
    ReportMessage(
        "Internal error: attempt to add '%s' to the context chain of '%s' when it is already on "
        "the context chain of '%s'",
        0, kSeverityError, NameOrEmpty(object->GetName()), NameOrEmpty(GetName()),
        NameOrEmpty(object->m_pContext->GetName()));
    return 0;
  }
  CQNObject** head = GetContextChainAnchor(object->m_nClass);
  if (head == nullptr) return 0;
  object->m_pNextInContext = *head;
  *head = object;
  object->SetContext(this);
  // This is the chain's own use of the object. SetContext took the opposite one, the object's use
  // of its context; DropFromContextChain gives back both.
  object->Use();
  return 1;
}

void CQNObject::SetContext(CQNObject* context) {
  CQNObject* old = m_pContext;
  m_pContext = context;
  // The new context gains its use before the old one loses its own. If both are the same object
  // holding its last use, the other order could delete it in between.
  if (context != nullptr) context->Use();
  if (old != nullptr) old->Drop();
}

void CQNObject::SwitchContext(CQNObject* context) {
  if (m_pContext == nullptr || context == nullptr || context == m_pContext) return;
  // The extra use keeps the object alive between the two chains. It also raises the count to at
  // least 2, so DropFromContextChain does not take this for the end of the object and leaves its
  // references alone. If the new context has no chain for the class, the closing Drop can delete
  // the object.
  Use();
  DropFromContextChain();
  context->AddToContextChain(this);
  Drop();
}

void CQNObject::DropFromContextChain() {
  if (m_pContext == nullptr) return;
  // With one use or none left, leaving the chain means the end of the object, so its references go
  // first, while m_pContext can still carry the request. The context is tested again afterwards
  // because ClearReferences is virtual and may have changed it.
  if (m_nUseCount <= 1) ClearReferences();
  if (m_pContext == nullptr) return;
  CQNObject** head = m_pContext->GetContextChainAnchor(m_nClass);
  if (head == nullptr) return;
  // Walks the addresses of the links and not the objects, so the head and a later member are
  // removed by the same assignment. Taking B out of A, B, C makes A's next link point at C.
  for (CQNObject** link = head; *link != nullptr; link = &(*link)->m_pNextInContext) {
    if (*link == this) {
      *link = m_pNextInContext;
      m_pNextInContext = nullptr;
      SetContext(nullptr);
      // Comes last because it may delete this object. The context may already be gone too, as
      // SetContext gave back the use this object had on it.
      Drop();
      return;
    }
  }
  ReportMessage("Internal error: %s '%s' does not appear in the context chain of %s '%s'", 0,
                kSeverityError, NameOrEmpty(GetClassName()), NameOrEmpty(GetName()),
                NameOrEmpty(m_pContext->GetClassName()), NameOrEmpty(m_pContext->GetName()));
}

// The chain is linked forward only, so the walk starts at its head. Null means either that this
// object is first or that the chain does not list it.
CQNObject* CQNObject::GetPrevInContext() {
  if (m_pContext == nullptr) return nullptr;
  CQNObject** head = m_pContext->GetContextChainAnchor(m_nClass);
  if (head == nullptr) return nullptr;
  CQNObject* previous = nullptr;
  for (CQNObject* o = *head; o != nullptr; o = o->m_pNextInContext) {
    if (o == this) return previous;
    previous = o;
  }
  return nullptr;
}

void CQNObject::CheckContextChain() {
  CQNObject** head = GetContextChainAnchor(0);
  if (head == nullptr) return;
  for (CQNObject* o = *head; o != nullptr; o = o->m_pNextInContext) o->CheckContextChain();
}

// The search starts at the context, so the object itself is not an answer even if its class fits;
// GetLogicalContext does test the object first. The class name is compared case-sensitively.
CQNObject* CQNObject::GetContext(const char* className) {
  if (className == nullptr) return m_pContext;
  for (CQNObject* c = m_pContext; c != nullptr; c = c->m_pContext)
    if (std::strcmp(NameOrEmpty(c->GetClassName()), className) == 0) return c;
  return nullptr;
}

CQNObject* CQNObject::GetContext(unsigned short classId) {
  if (classId == 0) return m_pContext;
  for (CQNObject* c = m_pContext; c != nullptr; c = c->m_pContext)
    if (static_cast<unsigned short>(c->m_nClass) == classId) return c;
  return nullptr;
}

bool CQNObject::IsContainer() const {
  return CQNRepository::m_nLibraryClass != 0 && m_nClass == CQNRepository::m_nLibraryClass;
}

CQNObject* CQNObject::GetLogicalContext(unsigned short classId) {
  if (classId == 0) return m_pContext;
  if (static_cast<unsigned short>(m_nClass) == classId) return this;
  // A bound on the steps, so that twins that point at each other cannot
  // keep the walk going for ever.
  int steps = 0;
  for (CQNObject* c = m_pContext; c != nullptr && steps < 100000; ++steps) {
    if (static_cast<unsigned short>(c->m_nClass) == classId) return c;
    // A physical context passes the search to its twin instead of its own context. With a physical
    // P whose twin T is not physical, P is tested, then T, then T's context. The twin of the
    // starting object is not asked for.
    CQNObject* twin = c->IsPhysical() ? c->GetTwin() : nullptr;
    c = twin != nullptr ? twin : c->m_pContext;
  }
  return nullptr;
}

CQNObject* CQNObject::GetPersistenceUnitObject() {
  const SHORT library = CQNRepository::m_nLibraryClass;
  if (library == 0) return nullptr;
  // Trails one step behind the walk, so it ends as the object directly under the library. If
  // library L holds M and M holds E, the call on E moves from E to M and answers M when it reaches
  // L; the call on M answers M itself.
  CQNObject* below = this;
  for (CQNObject* c = m_pContext; c != nullptr; below = c, c = c->m_pContext)
    if (c->m_nClass == library) return below;
  return nullptr;
}

CQNObject* CQNObject::GetLibrary() {
  const SHORT library = CQNRepository::m_nLibraryClass;
  if (library == 0) return nullptr;
  for (CQNObject* o = this; o != nullptr; o = o->m_pContext)
    if (o->m_nClass == library) return o;
  return nullptr;
}

// --- Add and Remove are for containers ---

TVRRC CQNObject::Add(CQNObject*) {
  ReportMessage("Add function called for %s '%s'. Add is not supported for objects of class %s", 0,
                kSeverityError, NameOrEmpty(GetClassName()), NameOrEmpty(GetName()),
                NameOrEmpty(GetClassName()));
  return kTvrFailure;
}

TVRRC CQNObject::Remove(CQNObject*) {
  ReportMessage("Remove function called for %s %s. Remove is not supported for objects of class %s",
                0, kSeverityError, NameOrEmpty(GetName()), NameOrEmpty(GetClassName()),
                NameOrEmpty(GetClassName()));
  return kTvrFailure;
}

// --- Handles ---

CQNObject* CQNObject::Deref(DWORD handle, unsigned short classId) {
  // Handle 0 is refused before the table is asked, and its message does not depend on the
  // kMsgNeverDisplay test that guards the last one below.
  if (handle == 0) {
    ReportMessage("Invalid object handle 0x%lx", 0, kSeverityError, handle);
    return nullptr;
  }
  const pm::repocore::HandleTable::Entry* entry = Handles().Find(handle);
  CQNObject* object = nullptr;
  // An entry exists from the end of construction to the end of destruction,
  // the span in which the record carries its validity mark, so checking a
  // handle needs no read of the record.
  if (m_bValidateObjects && entry == nullptr) {
    ShowInvalidHandle(handle, handle);
  } else if (entry != nullptr) {
    // Without validation an unknown handle is not trusted either: the table
    // answers no object, so nothing behind the handle is read.
    if (classId == kAnyClass || entry->classId == static_cast<SHORT>(classId))
      object = entry->object;
    // Here the handle is known but its class differs from the one asked for. The box shows pointer
    // 0 in this case, while an unknown handle shows the handle in both places.
    if (object == nullptr && m_bValidateObjects) ShowInvalidHandle(handle, 0);
  }
  if (object == nullptr && (CMessage::m_nMessageFlags & kMsgNeverDisplay) == 0)
    ReportMessage("Dereferencing object handle returned null object pointer", 0, kSeverityError);
  return object;
}

bool CQNObject::IsValidObject(const CQNObject* object) {
  // The order matters: the table is asked about the address first, and the mark is read only from
  // a record it lists. A pointer to a deleted object is thus rejected without being read.
  return object != nullptr && Handles().IsLive(object) && object->m_nValid == kQNObjectValid;
}

bool CQNObject::IsValidObject(DWORD handle) {
  const pm::repocore::HandleTable::Entry* entry = Handles().Find(handle);
  return entry != nullptr && entry->object->m_nValid == kQNObjectValid;
}

// --- Object memory ---

void CQNObject::AddObject(CQNObject*, unsigned bytes) {
  // Adding 100 and 50 bytes and then removing the 100 leaves 50 in use and a high mark of 150.
  m_nObjectMemory += bytes;
  if (m_nObjectMemory > m_nHighObjectMemory) m_nHighObjectMemory = m_nObjectMemory;
}

// The count must be the one given to AddObject. The total is unsigned, so taking off more than was
// added wraps it to a huge number.
void CQNObject::DeleteObject(CQNObject*, unsigned bytes) { m_nObjectMemory -= bytes; }

// --- Server operations ---

namespace {

pm::repocore::BuiltServerOperations g_builtServerOps;
// Not null at any time, since SetServerOperationHost turns null into the built host; callers use
// it without a test. A replacement is not owned and must live until it is swapped out again.
pm::repocore::ServerOperationHost* g_serverOps = &g_builtServerOps;

}  // namespace

namespace pm::repocore {

TVRRC BuiltServerOperations::call(const char* procedure, int*,
                                  std::vector<ServerCallParam>& params) {
  return GateCall(procedure, params);
}

TVRRC BuiltServerOperations::open(CQNObject* object, WORD flags) {
  if (object->IsOpen()) return 0;
  // Starts from the version the object already has, so a call that writes no output leaves that
  // number unchanged when it is stored below. The second output is received because the procedure
  // has it, but it is not used.
  DWORD version = object->GetVersion();
  SHORT modified = 0;
  LONG id = static_cast<LONG>(object->GetId());
  const TVRRC rc = CQNObject::ServerCall(
      "qn_Object_GetVersion", nullptr, 3, kParamInteger, static_cast<void*>(&id), 4,
      kParamInteger | kParamOutput, static_cast<void*>(&version), 4, kParamInteger | kParamOutput,
      static_cast<void*>(&modified), 2);
  if ((flags & 0x8) == 0) object->SetVersion(version);
  object->MarkOpen(flags);
  return rc;
}

TVRRC BuiltServerOperations::loadPhysicalProps(CQNObject* object) {
  return object->LoadPhysicalProps(nullptr, 0);
}

void SetServerOperationHost(ServerOperationHost* host) {
  g_serverOps = host ? host : &g_builtServerOps;
}
ServerOperationHost& CurrentServerOperationHost() { return *g_serverOps; }

DWORD CurrentSessionId() {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  return repository != nullptr ? repository->GetSessionId() : 0;
}

}  // namespace pm::repocore

// Each parameter is passed as three values: kind (int), address (void*)
// and length in bytes (int).
TVRRC CQNObject::ServerCall(const char* procedure, int* result, int count, ...) {
  std::vector<pm::repocore::ServerCallParam> params(
      static_cast<std::size_t>(count > 0 ? count : 0));
  va_list args;
  va_start(args, count);
  for (auto& p : params) {
    // A count of 3 means nine values are read after it. Nothing checks their types, so they must
    // be passed exactly as int, void* and int; this is why the callers cast every address to
    // void*. A count of zero or less reads none.
    p.kind = va_arg(args, int);
    p.address = va_arg(args, void*);
    p.length = va_arg(args, int);
  }
  va_end(args);
  return g_serverOps->call(procedure, result, params);
}
TVRRC CQNObject::ServerOpen(WORD flags) { return g_serverOps->open(this, flags); }

// --- Open, close and versions ---

TVRRC CQNObject::Open(WORD flags) {
  TVRRC rc = ServerOpen(flags);
  if (rc != 0 || (flags & 0x4) != 0) return rc;
  return g_serverOps->loadPhysicalProps(this);
}

TVRRC CQNObject::Close(WORD flags) {
  if (!IsOpen()) {
    // Marked open although it answers closed (a repository whose session the
    // server no longer knows, its connection lost): nothing is left to close
    // on the server, but its contents still give back the uses they hold.
    if ((m_nObjectFlags & kQNFlagOpen) != 0) {
      Use();
      DropContents(nullptr);
      MarkClosed();
      Drop();
      return 0;
    }
    MarkClosed();
    return 0;
  }
  if (CQNIterator* it = GetIterator(0, -1)) {
    // Members are closed before their container. The first failure ends the walk and its code is
    // returned; members closed up to then stay closed, and this object remains open with its
    // contents still on their chains.
    TVRRC rc = 0;
    for (CQNObject* o = IterFirst(it, 0); o != nullptr && rc == 0; o = IterNext(it))
      rc = o->Close(flags);
    IterDestroy(it);
    if (rc != 0) return rc;
  }
  // The object keeps a use of its own until it is done: closing on the
  // server gives back the use of being open, and the contents leaving
  // their chains give back theirs.
  Use();
  const TVRRC rc = ServerClose(flags);
  DropContents(nullptr);
  // ServerClose has already cleared the open bit and given back its use, so this call finds
  // nothing more to drop. The Drop after it may delete the object, which is why the result is kept
  // in a local.
  MarkClosed();
  Drop();
  return rc;
}

TVRRC CQNObject::UpdateVersion() {
  LONG id = static_cast<LONG>(m_nId);
  SHORT unused = 0;
  // The address of m_nVersion is passed as an output, so the server's number lands directly in the
  // object.
  return ServerCall(
      "qn_Object_GetVersion", nullptr, 3, pm::repocore::kParamInteger, static_cast<void*>(&id), 4,
      pm::repocore::kParamInteger | pm::repocore::kParamOutput, static_cast<void*>(&m_nVersion), 4,
      pm::repocore::kParamInteger | pm::repocore::kParamOutput, static_cast<void*>(&unused), 2);
}

TVRRC CQNObject::IncrementVersion(CQNObject*) {
  // All three parameters are inputs, so m_nVersion keeps its old number after this call;
  // UpdateVersion fetches the new one.
  LONG session = static_cast<LONG>(pm::repocore::CurrentSessionId());
  LONG id = static_cast<LONG>(m_nId);
  LONG zero = 0;
  return ServerCall("qn_PU_IncrementVersion", nullptr, 3, pm::repocore::kParamInteger,
                    static_cast<void*>(&session), 4, pm::repocore::kParamInteger,
                    static_cast<void*>(&id), 4, pm::repocore::kParamInteger,
                    static_cast<void*>(&zero), 4);
}

DWORD CQNObject::LockedBy(char* buffer) {
  CQNRepository* repository = GetCurrentRepository();
  // Without a current repository the answer is 0 and the buffer is left as it was, so its text
  // should be read only after a nonzero answer.
  return repository != nullptr ? repository->LockedBy(m_nId, buffer) : 0;
}

int CQNObject::ShouldBeArchived() {
  return m_pImage == nullptr || m_nCompState != kTvrCompSame ? 1 : 0;
}

int CQNObject::IsEmpty() {
  CQNIterator* it = GetIterator(0, -1);
  if (it == nullptr) return 1;
  const bool any = IterFirst(it, 0) != nullptr;
  IterDestroy(it);
  return any ? 0 : 1;
}

void CQNObject::ClearObjectIds() {
  CQNIterator* it = GetIterator(0, -1);
  if (it == nullptr) return;
  for (CQNObject* o = IterFirst(it, 0); o != nullptr; o = IterNext(it)) o->SetId(0);
  IterDestroy(it);
}

TVRCOMP CQNObject::ComparePhysicalProps(CQNObject* other) {
  // Each count walks the object's properties: asked once per side.
  const int myCount = GetPhysicalPropCount();
  if (other == nullptr) return myCount == 0 ? kTvrCompSame : kTvrCompDifferent;
  const int theirCount = other->GetPhysicalPropCount();
  if (myCount == 0 && theirCount == 0) return kTvrCompSame;
  CQNPhysPropIter* mine = GetPropertyIterator();
  CQNPhysPropIter* theirs = other->GetPropertyIterator();
  if (mine == nullptr || theirs == nullptr) {
    delete mine;
    delete theirs;
    return kTvrCompDifferent;
  }
  TVRCOMP result = kTvrCompSame;
  // Tells whether the first walk alone settles the question. If all of this side's properties were
  // found on the other and the counts agree, the other can hold nothing extra and the second walk
  // is saved.
  bool countsEqual = myCount == theirCount;
  // Properties of one side looked up on the other: a counterpart whose
  // values differ, or a missing one that is not null, makes them differ.
  auto walk = [&](CQNPhysPropIter* it, CQNObject* against, bool compareValues) {
    while (result == kTvrCompSame && it->Advance()) {
      auto* p = dynamic_cast<CQNPhysicalProperty*>(it->GetValue());
      if (p == nullptr) continue;
      // The properties from GetValue and FindProperty are both deleted in this loop, so each call
      // must hand out an object of its own.
      CQNPhysicalProperty* q = against->FindProperty(p->GetPropId());
      if (q != nullptr) {
        if (compareValues && p->CompareValue(q) != 0) result = kTvrCompDifferent;
        delete q;
      } else {
        if (p->IsNull() == 0) result = kTvrCompDifferent;
        // A missing counterpart for a null value is no difference yet, but equal counts prove
        // nothing any more. With properties 1 and 2 here and 1 and 3 there, where 2 is null, both
        // counts are 2; clearing the flag forces the second walk, which finds that 3 is missing
        // here.
        countsEqual = false;
      }
      delete p;
    }
  };
  walk(mine, other, true);
  // Only looks for properties this side lacks. Values of shared properties were compared in the
  // first walk, so they are not compared again.
  if (result == kTvrCompSame && !countsEqual && theirCount > 0) walk(theirs, this, false);
  delete mine;
  delete theirs;
  return result;
}
TVRRC CQNObject::ServerClose(WORD) { return MarkClosed(); }

namespace pm::repocore {

void ResetRepositoryCore() {
  SetServerOperationHost(nullptr);
  SetUpdateDisplayHost(nullptr);
  SetMasterInfoHost(nullptr);
  CQNObject::ServerClearMasterInfo();
  SetObjectNamingHost(nullptr);
  CDefect::ResetPublished();
  SetAppCallbackUnitHost(nullptr);
  QNClassNames::ResetIds();
  QNOQuillon::Terminate();
  SetDebugDumpHost(nullptr);
  ResetDebugDump();
  SetApplicationProfile(nullptr);
  DestroyPersistenceUnitMap();
  pm::repomodels::ResetUpdateState();
  pm::repomodels::ResetFlatFunctions();
  CMessage::ClipboardEnd();
  ForgetConnectionLoss();
  CMessage::ClearEventLog();
  CMessage::m_EventLog.clear();
  CMessage::m_nFirstEvent = 0;
  CMessage::m_nMessageFlags = kMsgDoIDisplay;
  CMessage::m_pMessageCaption = "Halvane Quillon";
  CMessage::m_hWnd = nullptr;
  // The repository and both connections are only forgotten here, not deleted, so whoever made them
  // still has to free them. The batch text below is different: it is owned and is deleted before
  // its pointer is cleared.
  CQNObject::m_pCurrentRepository = nullptr;
  CQNObject::m_CurrentServer = nullptr;
  CQNObject::m_QueryServer = nullptr;
  delete CQNObject::m_pstrBatch;
  CQNObject::m_pstrBatch = nullptr;
  CQNObject::m_pDisplayUpdateScript = nullptr;
  CQNObject::m_nLoginId = -1;
  CQNObject::m_bIsDBO = 0;
  CQNObject::m_strUJMMasterDB.clear();
  CQNObject::m_pClassFactory = nullptr;
  // Only the memory figures are set to zero here. The live-object count is not assigned, since
  // objects that still exist lower it in their destructors and would wrap an unsigned zero.
  CQNObject::m_nObjectMemory = 0;
  CQNObject::m_nHighObjectMemory = 0;
  CQNObject::m_bValidateObjects = 0;
  CQNObject::m_DisplayStatus = nullptr;
  CQNObject::m_hWndClient = nullptr;
  CQNObject::m_bApiActive = false;
  CQNObject::ClearScriptText();
  CQNRepository::ResetStatics();
  ResetQueryState();
}

}  // namespace pm::repocore
