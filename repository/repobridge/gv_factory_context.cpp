/*
 * Carries a framework object and its origin id into the creation of its wrapper.
 */
#include "repository/repobridge/gv_factory_context.h"

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_origin_id.h"
#include "repository/repobridge/gv_base_object.h"

CGVFactoryContext::~CGVFactoryContext() { m_pxObject = nullptr; }

void CGVFactoryContext::SetObject(GVObject* object) {
  m_pxObject = object;
  // The buffer starts as zeros, so setting an object without an id also replaces the id of an
  // earlier one.
  BYTE bytes[PtUCId::kByteSize] = {};
  if (object != nullptr) {
    GVSPropertyAccessorT<PtUCObjectId> accessor;
    if (object->GetProperty(ZQProperty::kQuillonId, accessor) == KWTTrue)
      accessor.GetValue().ToBytes(bytes);
  }
  SetOriginId(bytes);
}
