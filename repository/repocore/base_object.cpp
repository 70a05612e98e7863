/*
 * Implements what repository objects have in common: name, twin, physical properties and the ties
 * to the client program's handles and objects. Property calls go on to the DFLT functions. Twins
 * point at each other, and a change or destruction on one side is carried to the other. A client
 * handle is shared with the object's image, and the lookups at the end go the opposite way, from a
 * handle to the object that carries it. Methods that obtain an iterator also destroy it.
 */
#include "repository/repocore/base_object.h"

#include <cstring>

#include "repository/repocore/client_object.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"

namespace {

constexpr UINT kSeverityInternal = 12;

}  // namespace

CQNBaseObject::CQNBaseObject(unsigned short classId, const char* name, CQNObject* context, DWORD id)
    : CQNObject(classId, name, context, id) {
  if (name != nullptr) m_Name = CQNSafeString(CQNName::kMaxLength, name);
}

// The own pointer is cleared before the twin is told, so SetTwin on the other side no longer sees
// a link back and does not write into the object being destroyed.
CQNBaseObject::~CQNBaseObject() {
  Clear();
  if (m_pTwin != nullptr) {
    CQNBaseObject* twin = m_pTwin;
    m_pTwin = nullptr;
    if (twin->m_pTwin == this) twin->SetTwin(nullptr);
  }
}

int CQNBaseObject::HasProperty(unsigned short propertyId) {
  return FindPhysicalProp(propertyId) >= 0 ? 1 : 0;
}

void CQNBaseObject::SetName(const char* name) {
  m_Name = CQNSafeString(CQNName::kMaxLength, name != nullptr ? name : "");
}

// Null, or an object that is not a CQNBaseObject, leaves this object without a twin. If A is
// paired with B and C with D, A.SetTwin(C) makes B forget A, then C.SetTwin(A) makes D forget C,
// and A and C remain as the pair.
void CQNBaseObject::SetTwin(CQNObject* twin) {
  auto* other = dynamic_cast<CQNBaseObject*>(twin);
  // A twin given up forgets this object too, so that no object keeps
  // pointing at a twin that has taken another (and may be destroyed).
  if (m_pTwin != nullptr && m_pTwin != other && m_pTwin->m_pTwin == this)
    m_pTwin->m_pTwin = nullptr;
  m_pTwin = other;
  // m_pTwin has to be set before this call: the nested SetTwin finds the link in place and stops
  // there.
  if (other != nullptr && other->m_pTwin != this) other->SetTwin(this);
}

TVRRC CQNBaseObject::SetPhysicalProp(unsigned propertyId, CQNObject* value, int valueIndex,
                                     int append, int noReference) {
  return DFLTSetPhysicalProp(propertyId, value, valueIndex, append, noReference);
}
TVRRC CQNBaseObject::SetPhysicalProp(unsigned propertyId, const char* value, int valueIndex,
                                     int append) {
  return DFLTSetPhysicalProp(propertyId, value, valueIndex, append);
}
TVRRC CQNBaseObject::SetPhysicalProp(unsigned propertyId, DWORD value, int valueIndex, int append) {
  return DFLTSetPhysicalProp(propertyId, value, valueIndex, append);
}
int CQNBaseObject::GetPhysicalPropCount() { return static_cast<int>(DFLTGetPhysicalPropCount()); }
CQNPhysicalProperty* CQNBaseObject::FindProperty(const char* name) {
  return DFLTFindProperty(name);
}
CQNPhysicalProperty* CQNBaseObject::FindProperty(unsigned propertyId) {
  return DFLTFindProperty(propertyId);
}
CQNPhysPropIter* CQNBaseObject::GetPropertyIterator() { return DFLTGetPropertyIterator(); }
void CQNBaseObject::ClearPhysicalProps() { DFLTClearPhysicalProps(); }

DWORD CQNBaseObject::ReferenceObjFromId(DWORD id) { return CQNObject::ReferenceObjFromId(id); }

// Empty means no contained objects, no physical properties and no text property other than
// "Description". An object that gives no iterator counts as empty at once, before its properties
// are looked at.
int CQNBaseObject::IsEmpty() {
  CQNIterator* it = GetIterator(0, -1);
  if (it == nullptr) return 1;
  // The answer is kept as a flag so that the iterator can be destroyed before any return.
  const bool hasContents = pm::repocore::IteratorFirst(it, 0) != nullptr;
  pm::repocore::DestroyIterator(it);
  if (hasContents) return 0;
  if (GetPhysicalPropCount() > 0) return 0;
  const unsigned short description = pm::repocore::PropertyIdOf(this, "Description");
  for (int i = 0; i < GetTextPropIdArraySize(); ++i)
    if (GetTextPropIdArray(i) != description) return 0;
  return 1;
}

int CQNBaseObject::IsBuiltin() {
  return m_pClientObject != nullptr ? m_pClientObject->IsBuiltin() : 0;
}

// The own handle comes first, then the image's. The image's member is read directly instead of
// through its GetClientHandle, so two objects that are each other's image cannot call back and
// forth.
void* CQNBaseObject::GetClientHandle() {
  if (!IsValid()) return nullptr;
  if (m_pClientHandle != nullptr) return m_pClientHandle;
  auto* image = dynamic_cast<CQNBaseObject*>(GetImage());
  return image != nullptr && image != this ? image->m_pClientHandle : nullptr;
}

// Writes the image as well, so that both give the same handle, and null clears both.
void CQNBaseObject::SetClientHandle(void* handle) {
  m_pClientHandle = handle;
  if (auto* image = dynamic_cast<CQNBaseObject*>(GetImage())) image->m_pClientHandle = handle;
}

void CQNBaseObject::ResetClientHandles() { SetClientHandle(nullptr); }

// Clears this object and its image first, then each object the iterator gives, through that
// object's own SetClientHandle.
void CQNBaseObject::ClearClientHandles() {
  SetClientHandle(nullptr);
  if (CQNIterator* it = GetIterator(0, -1)) {
    for (CQNObject* o = pm::repocore::IteratorFirst(it, 0); o != nullptr;
         o = pm::repocore::IteratorNext(it))
      o->SetClientHandle(nullptr);
    pm::repocore::DestroyIterator(it);
  }
}

// Keeps the attached flag in step with the pointer and gives the client object its way back to
// this object.
void CQNBaseObject::SetClientObject(CQNClientObject* clientObject) {
  m_pClientObject = clientObject;
  m_bClientObjectAttached = clientObject != nullptr ? 1 : 0;
  if (clientObject != nullptr) clientObject->SetQNObject(this);
}

// Passes on each value separately: a property with three values makes three calls with i from 0 to
// 2 and the same n. Without a client object there is nothing to pass on, and the result is 0.
TVRRC CQNBaseObject::WindowSetPhysicalProps(HWND window) {
  if (m_pClientObject == nullptr) return 0;
  const int count = GetPhysicalPropCount();
  for (int n = 0; n < count; ++n) {
    const unsigned id = GetPhysicalPropId(n);
    const unsigned values = GetPhysicalPropValueCount(n);
    for (unsigned i = 0; i < values; ++i) {
      const TVRRC rc = m_pClientObject->WindowSetPhysicalProp(window, id, static_cast<int>(i), n);
      // A value the client did not take; the others still go.
      if (rc != 0 && rc != kTvrClientRefused) return rc;
    }
  }
  return 0;
}

// Searches the library this object belongs to for an object of the class that carries the handle.
// A null handle gives null silently, whereas a handle that is not found, or a missing library, is
// reported as an internal error.
CQNObject* CQNBaseObject::FindPhysicalPropObjVal(void* clientHandle, unsigned short classId) {
  if (clientHandle == nullptr) return nullptr;
  CQNObject* found = nullptr;
  CQNObject* library = GetLibrary();
  CQNIterator* it = library != nullptr ? library->GetIterator(0, -1) : nullptr;
  if (it != nullptr) {
    for (CQNObject* o = pm::repocore::IteratorFirst(it, static_cast<SHORT>(classId)); o != nullptr;
         o = pm::repocore::IteratorNext(it)) {
      if (o->GetClientHandle() == clientHandle) {
        found = o;
        break;
      }
    }
  }
  if (found == nullptr) {
    CQNRepository* repository = GetCurrentRepository();
    const char* className =
        repository != nullptr ? repository->ClassName(static_cast<SHORT>(classId)) : "";
    // The message names this object as the one that refers to the missing one.
    CString name;
    pm::repocore::ScriptNameOf(this, name, 0, 1);
    pm::repocore::ReportMessage("Internal error. %s referred to by %s not found", 2,
                                kSeverityInternal, className != nullptr ? className : "",
                                name.c_str());
  }
  pm::repocore::DestroyIterator(it);
  return found;
}

// Returns the object's handle, or 0 when nothing fits, and does not report a failed search. With a
// class name the context's chain for that class is walked; with a context alone, all that its
// iterator gives. Without a context the result is 0, and a message appears only if the class name
// is missing as well.
DWORD CQNBaseObject::ObjectFromClientHandle(const char* className, void* clientHandle,
                                            CQNObject* context) {
  if (clientHandle == nullptr) return 0;
  if (context == nullptr) {
    if (className == nullptr)
      pm::repocore::ReportMessage(
          "Internal Error. Missing class name or context in ObjectFromClientHandle  ", 2,
          kSeverityError);
    return 0;
  }
  if (className != nullptr) {
    CQNRepository* repository = GetCurrentRepository();
    const SHORT classId =
        repository != nullptr ? static_cast<SHORT>(repository->GetClassId(className)) : 0;
    CQNObject** head = context->GetContextChainAnchor(classId);
    // A null anchor means that the context has no chain for this class.
    if (head == nullptr) return 0;
    for (CQNObject* o = *head; o != nullptr; o = o->GetNextInContext())
      if (o->GetClientHandle() == clientHandle) return o->GetHandle();
    return 0;
  }
  DWORD handle = 0;
  if (CQNIterator* it = context->GetIterator(0, -1)) {
    for (CQNObject* o = pm::repocore::IteratorFirst(it, 0); o != nullptr;
         o = pm::repocore::IteratorNext(it)) {
      if (o->GetClientHandle() == clientHandle) {
        handle = o->GetHandle();
        break;
      }
    }
    pm::repocore::DestroyIterator(it);
  }
  return handle;
}

void CQNBaseObject::GetFullSubjectName(char* buffer, std::size_t size) {
  // A size of 0 has to be turned away here, since size - 1 below would wrap around to a huge
  // length.
  if (buffer == nullptr || size == 0) return;
  std::string text;
  if (!pm::repocore::LoadLayerString(kIdsMainSubjectArea, text)) text = "<Main Subject Area>";
  // Leaves room for the closing zero. The 19 characters of the fallback text fit whole into a
  // buffer of 20; with a size of 8, n is 7 and the buffer holds "<Main S".
  const std::size_t n = text.size() < size ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}
