/*
 * Clones an object tree in two passes and gathers a tree's ids. The first pass creates a clone per
 * visited object, copies its properties and registers the clone under the source's id. The second
 * pass rebinds the clones' properties through that mapping; it has to wait until all clones exist,
 * since a property may refer to an object visited later.
 */
#include "framework/coremeta/gv_tree_cloner.h"

#include <string>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_property.h"

namespace {

[[noreturn]] void Unexpected(int line) {
  throw EXUnexpected(KWTString("GVObject"), KWTString(std::to_string(line).c_str()));
}

}  // namespace

KWTBoolean GVTreeClonerFactoryContext::SemanticsNeeded() const { return KWTFalse; }
std::int32_t GVTreeClonerFactoryContext::RequestId() { return 0; }

void GVTreeClonerVisitor::Visit(GVObject* source) {
  if (source == nullptr) Unexpected(__LINE__);
  const std::int16_t type = source->GetType();
  const long id = source->GetId();
  GVObject* owner = source->GetOwner(0, GVItem::inherit);
  GVObject* newOwner = nullptr;
  // Owners are visited before their ownees, so an owner inside the tree already has its clone
  // registered here.
  if (owner != nullptr && owner->GetId() != 0)
    newOwner = m_pxTranslation->ResolveId(owner->GetId());
  m_xContext.Reset();
  auto* clone =
      dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, newOwner, &m_xContext, nullptr));
  if (clone == nullptr) Unexpected(__LINE__);
  if (m_pxRoot == nullptr) m_pxRoot = clone;
  m_xClones.append(clone);
  m_pxTranslation->RegisterPointer(id, clone);
  GVPropertySetIter properties(source->GetPropertySet());
  while (++properties == KWTTrue) {
    GVProperty* property = properties.GetValue();
    // Nulled properties are not copied, and the id property is left out so that the clone keeps
    // the id it was created with.
    if (property->GetFlag(GVProperty::kNulled) == KWTTrue || property->GetType() == ZQProperty::kId)
      continue;
    KWTReferenceUser hold(property->CreateRawAccessor());
    auto* accessor = static_cast<GVPropertyAccessor*>(hold());
    accessor->GetPropertyValue(property, source);
    accessor->SetFlags(property->GetFlags());
    clone->SetProperty(property->GetType(), *accessor,
                       GVPropertyAccessor::kReplace | GVPropertyAccessor::kOwnFlags);
  }
  GVSPropertyRawAccessorT<long> cloneId(id);
  // The source's id is kept on the clone as a separate property, added after the copied ones.
  clone->SetProperty(ZQProperty::kCloneId, cloneId, GVPropertyAccessor::kAdd);
}

void GVTreeVisitor::Visit(GVObject* object) {
  if (object == nullptr) Unexpected(__LINE__);
  m_pxIds->insert(object->GetId());
}

GVObject* GVObject::CloneTree(KWTFilter<GVObject*>* filter) {
  GVIdSpace translation(0);
  GVTreeClonerVisitor cloner(translation);
  {
    GVDepthFirstWalker walker(this, filter);
    GVVisitorAgent agent(walker, cloner);
    agent.Execute();
  }
  for (GVObject* clone : cloner.GetClones().items()) {
    GVPropertySetIter properties(clone->GetPropertySet());
    while (++properties == KWTTrue) properties.GetValue()->Rebind(translation, *clone);
  }
  return cloner.GetRootClone();
}

void GVObject::GetAllIdsFromTree(KWTHSetT<long>& ids, GVObject* root) {
  GVTreeVisitor collector(ids);
  // A null root means the tree below this object, itself included.
  GVDepthFirstWalker walker(root != nullptr ? root : this, nullptr);
  GVVisitorAgent agent(walker, collector);
  agent.Execute();
}
