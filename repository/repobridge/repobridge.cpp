/*
 * Connects the repository layer to the bridge's class factory for the life of the process, and
 * offers static helpers for product identity, target lookup and property reads. One static flag
 * pairs start and stop: Initialize acts only while it is clear and Terminate only while it is set,
 * so a repeated call of either does nothing and an Initialize after Terminate runs in full again.
 * The helpers do not consult the flag.
 */
#include "repository/repobridge/repobridge.h"

#include "framework/coremeta/gv_object.h"
#include "framework/proptypes/graphic_values.h"
#include "framework/registryif/mil_settings.h"
#include "framework/registryif/mil_target_registry.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repodialogs/qn_update_callback.h"

KWTBoolean repobridge::m_bInitialized = KWTFalse;

namespace pm::repobridge {

// The one place that names the review callback of the repository user
// interface.
QNUpdateCallback UpdateCallback() { return &QNCllbckUpdateCallback; }

}  // namespace pm::repobridge

void repobridge::Initialize() {
  if (m_bInitialized == KWTTrue) return;
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  CQNObject::SetCurrentClassFactory(factory);
  factory->SetUpdateCallback(pm::repobridge::UpdateCallback());
  m_bInitialized = KWTTrue;
}

// Only the bridge's own singleton is taken out of the layer; a different factory installed in the
// meantime stays current.
void repobridge::Terminate() {
  if (m_bInitialized == KWTFalse) return;
  // The layer must not keep a pointer to the destroyed singleton: a
  // repository call after this finds no factory and fails instead of
  // reading freed memory.
  if (CQNObject::GetCurrentClassFactory() == CGVClassFactory::Existing())
    CQNObject::SetCurrentClassFactory(nullptr);
  // Has to follow the comparison above, which recognises the singleton only while it still exists.
  CGVClassFactory::Terminate();
  m_bInitialized = KWTFalse;
  MILProductIdent::Terminate();
}

// Works before Initialize as well, but Terminate drops the identity only if Initialize has run,
// since it returns early otherwise.
void repobridge::RegisterProduct(const char* company, const char* product, const char* version,
                                 const char* fileFormatVersion) {
  MILProductIdent::Initialize(KWTString(company), KWTString(product), KWTString(version),
                              KWTString(fileFormatVersion));
}

tgt_target* repobridge::GetTargetFromId(const char* id) {
  return MILTargetRegistry::GetTargetFromId(KWTString(id));
}

KWTBoolean repobridge::GetLongProperty(const GVObject* object, std::int16_t code, long& value) {
  if (object == nullptr) return KWTFalse;
  GVSPropertyAccessorT<long> accessor;
  const KWTBoolean found = const_cast<GVObject*>(object)->GetProperty(code, accessor);
  if (found == KWTTrue) value = accessor.GetValue();
  return found;
}

KWTBoolean repobridge::GetRectProperty(const GVObject* object, std::int16_t code, RECT& value) {
  if (object == nullptr) return KWTFalse;
  GVSPropertyAccessorT<RECT> accessor;
  const KWTBoolean found = const_cast<GVObject*>(object)->GetProperty(code, accessor);
  if (found == KWTTrue) {
    const RECT read = accessor.GetValue();
    value.left = read.left;
    value.top = read.top;
    value.right = read.right;
    value.bottom = read.bottom;
  }
  return found;
}
