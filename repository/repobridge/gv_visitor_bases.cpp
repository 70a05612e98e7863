/*
 * Reads framework properties for name visitors and leads reference visitors from framework objects
 * to their repository wrappers. The reference visits look up each target in the existing class
 * factory and pass the wrapper found to the subclass. The subclass's answer is kept in the visitor
 * between visits, so it also affects later reference lists.
 */
#include "repository/repobridge/gv_visitor_bases.h"

#include "framework/coremeta/gv_ref.h"
#include "framework/coretools/kwt_reference.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/gv_class_factory.h"

CGVBaseNameVisitor::~CGVBaseNameVisitor() = default;

void CGVBaseNameVisitor::Visit(GVObject* object) {
  KWTString name;
  // A visitor reused for several objects can therefore still report the previous object's name.
  if (GetStringProp(object, ZQProperty::kName, name) == KWTTrue) m_xName = name;
}

KWTBoolean CGVBaseNameVisitor::GetStringProp(GVObject* object, std::int16_t code,
                                             KWTString& value) const {
  if (object == nullptr) return KWTFalse;
  GVSPropertyAccessorT<KWTString> accessor;
  if (object->GetProperty(code, accessor) != KWTTrue) return KWTFalse;
  value = accessor.GetValue();
  return KWTTrue;
}

KWTBoolean CGVBaseNameVisitor::GetLongProp(GVObject* object, std::int16_t code, long& value) const {
  if (object == nullptr) return KWTFalse;
  GVSPropertyAccessorT<long> accessor;
  if (object->GetProperty(code, accessor) != KWTTrue) return KWTFalse;
  value = accessor.GetValue();
  return KWTTrue;
}

GVObject* CGVBaseNameVisitor::GetRefProp(GVObject* object, std::int16_t code) const {
  if (object == nullptr) return nullptr;
  GVSRefAccessor accessor;
  return object->GetProperty(code, accessor) == KWTTrue ? accessor.GetValue() : nullptr;
}

CGVNameVisitorFactory::~CGVNameVisitorFactory() = default;

CGVBaseRefPropogateVisitor::~CGVBaseRefPropogateVisitor() = default;

void CGVBaseRefPropogateVisitor::VisitType(GVSRef* reference) {
  // A reference flagged as having no value is left before its target is read.
  if (reference == nullptr || reference->GetFlag(CGVBaseObject::kNoValueFlag) == KWTTrue) return;
  // Existing never makes a factory, so a visit before the start or after Terminate does nothing.
  CGVClassFactory* factory = CGVClassFactory::Existing();
  if (factory == nullptr) return;
  CGVBaseObject* wrapper = factory->FindWrapperFor(reference->GetValue());
  if (wrapper == nullptr) return;
  // The answer replaces the stored one: after a list ended with 0, a non-zero answer here lets
  // later lists be walked again.
  m_nGoOn = VisitReferencedObject(wrapper, 0);
}

void CGVBaseRefPropogateVisitor::VisitType(GVVRef* reference) {
  if (reference == nullptr || reference->GetFlag(CGVBaseObject::kNoValueFlag) == KWTTrue) return;
  CGVClassFactory* factory = CGVClassFactory::Existing();
  if (factory == nullptr) return;
  // The counted iterator stays alive while the walk runs, even when a
  // subclass changes the list.
  auto* targets = new KWTSListRCIterT<GVObject*>(reference->GetValueList());
  const KWTReferenceUser hold(*targets);
  int position = 0;
  // The stored answer is tested before the iterator moves, so a 0 left by an earlier visit skips
  // this whole list.
  while (m_nGoOn != 0 && ++*targets == KWTTrue) {
    CGVBaseObject* wrapper = factory->FindWrapperFor(targets->key());
    // Skipped targets use up no position: wrapped, unwrapped, wrapped gives positions 0 and 1.
    if (wrapper == nullptr) continue;
    m_nGoOn = VisitReferencedObject(wrapper, position);
    ++position;
  }
}
