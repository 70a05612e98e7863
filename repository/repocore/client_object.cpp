/*
 * Default behaviour for client shadows that do not override an operation. Some operations are
 * passed on to the shadowed object or to another virtual method; those that cannot be carried out
 * report an error naming the property or object and return kTvrNotSupported. The shadowed object
 * may be null, and each method here that uses it tests for that.
 */
#include "repository/repocore/client_object.h"

#include "repository/repocore/base_object.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_repository.h"

namespace {

// Gives an empty string instead of null, so the result can go straight into a message.
const char* PhysicalPropName(unsigned propertyId) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  const char* name = repository != nullptr ? repository->GetPhysicalPropName(propertyId) : nullptr;
  return name != nullptr ? name : "";
}

}  // namespace

CQNClientObject::~CQNClientObject() = default;

TVRRC CQNClientObject::WindowCreateFromDBMS(HWND window) {
  return m_pObject != nullptr ? m_pObject->WindowSetPhysicalProps(window) : 0;
}

TVRRC CQNClientObject::WindowSetProperty(HWND window, CQNObject*, const char*, int value) {
  // The object and property name are ignored. The call is virtual, so a derived class's
  // RetrieveFromWindow runs.
  return RetrieveFromWindow(window, value);
}

TVRRC CQNClientObject::WindowDelete(HWND) {
  // Just the object's link to its client handle is cut; m_pObject keeps its value.
  if (m_pObject != nullptr) m_pObject->SetClientHandle(nullptr);
  return 0;
}

TVRRC CQNClientObject::WindowSetPhysicalProp(HWND, unsigned propertyId, int, int) {
  pm::repocore::ReportString(kIdsSetPhysicalPropInDiagram, kTvrNotSupported, kSeverityError,
                             PhysicalPropName(propertyId));
  return kTvrNotSupported;
}

TVRRC CQNClientObject::WindowClearPhysicalProp(HWND, unsigned propertyId, int) {
  pm::repocore::ReportString(kIdsClearPhysicalPropInDiagram, kTvrNotSupported, kSeverityError,
                             PhysicalPropName(propertyId));
  return kTvrNotSupported;
}

TVRRC CQNClientObject::WindowRetrieveSASD(HWND, CQNSubjectArea*) {
  const char* className = m_pObject != nullptr ? m_pObject->GetClassName() : nullptr;
  if (className == nullptr) className = "";
  const char* name = m_pObject != nullptr ? m_pObject->GetName() : nullptr;
  if (name == nullptr) name = "";
  // The class name is passed twice because the format uses it at both ends.
  pm::repocore::ReportMessage(
      "Attempt to retrieve features for %s '%s' from edit window.Not supported for %s objects",
      kTvrNotSupported, kSeverityError, className, name, className);
  return kTvrNotSupported;
}

CQNStateContext::~CQNStateContext() = default;
