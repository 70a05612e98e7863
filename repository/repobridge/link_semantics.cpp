/*
 * Finds the updates that link semantics join, and joins them in the script. A framework object is
 * first mapped to its wrapper through the class factory, and the wrapper is then asked for its
 * create, delete or property update. Ancestors are reached in two ways: by framework ownership,
 * starting from the framework object, or by walking repository contexts, starting from the
 * wrapper. Because the finders take null and answer null, their results can be passed on without
 * checks in between.
 */
#include "repository/repobridge/link_semantics.h"

#include "framework/coremeta/gv_object.h"
#include "framework/coretools/kwt_cast.h"
#include "framework/coretools/kwt_list.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

CGVBaseLinkRelUpdateSem::~CGVBaseLinkRelUpdateSem() = default;

namespace {

// Existing may answer null, so a null result stands for no factory, no object or no wrapper alike;
// the finders do not tell these apart.
CGVBaseObject* WrapperOf(const GVObject* object) {
  CGVClassFactory* factory = CGVClassFactory::Existing();
  return factory != nullptr && object != nullptr ? factory->FindWrapperFor(object) : nullptr;
}

}  // namespace

CQNUpdate* CGVBaseLinkRelUpdateSem::FindCreateDeleteOf(GVObject* object) const {
  CGVBaseObject* wrapper = WrapperOf(object);
  return wrapper != nullptr ? wrapper->FindCreateDeleteUpdate(nullptr) : nullptr;
}

CQNUpdate* CGVBaseLinkRelUpdateSem::FindUpdateInObject(GVObject* object,
                                                       std::int16_t propertyType) const {
  CGVBaseObject* wrapper = WrapperOf(object);
  if (wrapper == nullptr) return nullptr;
  // The object's own create or delete takes precedence; the update of the single property is
  // looked up just when there is neither.
  if (CQNUpdate* own = wrapper->FindCreateDeleteUpdate(nullptr)) return own;
  return wrapper->FindPropertyUpdate(propertyType);
}

CQNUpdate* CGVBaseLinkRelUpdateSem::FindUpdateInAncestor(GVObject* object, std::int16_t type,
                                                         std::int16_t propertyType) const {
  if (object == nullptr) return nullptr;
  GVObject* owner = object->GetOwner(type, GVObject::inherit);
  return owner != nullptr ? FindUpdateInObject(owner, propertyType) : nullptr;
}

CQNUpdate* CGVBaseLinkRelUpdateSem::FindUpdateInAncestor(CGVBaseObject* object, std::int16_t type,
                                                         std::int16_t propertyType) const {
  // Without a framework object behind the wrapper there is no ownership to climb.
  if (object == nullptr || object->GetCoreObject() == nullptr) return nullptr;
  return FindUpdateInAncestor(object->GetCoreObject(), type, propertyType);
}

CQNUpdate* CGVBaseLinkRelUpdateSem::FindPropUpdateInAncestor(CGVBaseObject* object,
                                                             std::int16_t type,
                                                             std::int16_t propertyType) const {
  CGVBaseObject* ancestor = FindAncestor(object, type);
  return ancestor != nullptr ? ancestor->FindPropertyUpdate(propertyType) : nullptr;
}

CGVBaseObject* CGVBaseLinkRelUpdateSem::FindAncestor(CGVBaseObject* object,
                                                     std::int16_t type) const {
  if (object == nullptr) return nullptr;
  for (CQNObject* step = object->GetContext(); step != nullptr; step = step->GetContext()) {
    auto* bridge = KWTKnownCast<CGVBaseObject>(step);
    if (bridge == nullptr) return nullptr;
    if (bridge->GetZenthraTypeCode() == type) return bridge;
  }
  return nullptr;
}

KWTBoolean CGVBaseLinkRelUpdateSem::IsAncestorOf(CQNUpdate* update, CQNUpdate* candidate) const {
  if (update == nullptr || candidate == nullptr) return KWTFalse;
  // Breadth first; parent links form no cycle.
  KWTDList<CQNUpdate*> work;
  // No visited set is kept: an update reachable over two parent links is examined twice, which
  // costs time but does not change the answer.
  work.append(update);
  while (work.isEmpty() != KWTTrue) {
    CQNUpdate* next = work.removeFirst();
    if (next == candidate) return KWTTrue;
    for (int i = 0; i < next->GetParentCount(); ++i) work.append(next->GetParent(i));
  }
  return KWTFalse;
}

void CGVBaseLinkRelUpdateSem::LinkChildUnderAncestor(CQNUpdate* child, CQNUpdate* ancestor,
                                                     CQNUpdateScript* script) const {
  if (child == nullptr || ancestor == nullptr || script == nullptr) return;
  // Parent 0 alone is followed at each level. If the ancestor has parents P and Q, and P has
  // parent R, the child goes under R and Q plays no part.
  CQNUpdate* top = ancestor;
  while (top->GetParentCount() > 0) top = top->GetParent(0);
  script->LinkParentChild(top, child);
}
