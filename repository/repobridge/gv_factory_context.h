#pragma once
// CGVFactoryContext: the creation context through which the bridge hands a
// framework object to the constructor of the repository object that is to
// wrap it. Setting the object also hands its origin id (its QuillonId
// property) to the repository layer's part of the context.
#include "repobridge_export.h"
#include "repository/repocore/factory_context.h"

class GVObject;

class REPOBRIDGE_API CGVFactoryContext : public CQNFactoryContext {
 public:
  CGVFactoryContext() = default;
  CGVFactoryContext(const CGVFactoryContext&) = default;
  CGVFactoryContext& operator=(const CGVFactoryContext&) = default;
  // Forgets the object (it is not owned).
  ~CGVFactoryContext() override;

  // Null, or an object without QuillonId, hands over 20 zero bytes.
  void SetObject(GVObject* object);
  GVObject* GetCoreObject() const { return m_pxObject; }

 private:
  GVObject* m_pxObject = nullptr;
};
