#pragma once
// Add-ins take part in the framework's rules through external semantics:
// object and property semantics whose work a named add-in component does.
// One scoped to an owner object answers only for the owner and the objects
// below it, and takes itself out of its registry when the owner is
// expunged. The add-in hook type (27, "AddInHook") gives add-ins a type of
// their own: its first object makes the type's semantics handlers and
// notification entry, chained under its supertype. Clients own external
// semantics; the registries only refer to them.
#include <cstdint>
#include <functional>

#include "coremeta_export.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_subject.h"
#include "framework/coretools/kwt_string.h"

class COREMETA_API GVAddInHook : public GVObject {
 public:
  static constexpr std::int16_t kType = 27;
  static constexpr unsigned long kMetaFlags = 21;

  // The prototype built while the type is registered.
  GVAddInHook(std::int16_t type, GVFactorySignature& signature, GVFactoryContext* context);
  // Made by the type's factory only.
  GVAddInHook(GVObject* owner, GVFactoryContext* context);

  // Registers the type with the factory registry: meta flags 21, supertype
  // 1, owner type 0, the second registration flag set.
  static void RegisterType();

 protected:
  ~GVAddInHook() override;
};

// The hook type's factory: an owner that is no framework object (null
// included) is refused with EXUnexpected and nothing is made.
class COREMETA_API GVAddInHookFactory : public GVObjectFactoryT<GVAddInHook, GVObject> {
 public:
  GVAddInHookFactory();
  GVItem* Create(std::int16_t type, GVObject* owner, GVFactoryContext* context) override;
};

class COREMETA_API GVExternalObjectSem : public GVObjectSem, public GVSubscriber {
 public:
  // With an owner, subscribes to it to hear of its expunge.
  GVExternalObjectSem(KWTString component, KWTString semantic, GVObject* owner);
  // A copy is neither subscribed nor registered.
  GVExternalObjectSem(const GVExternalObjectSem& other);
  GVExternalObjectSem& operator=(const GVExternalObjectSem& other);
  ~GVExternalObjectSem() override;

  result Fire(mode mode, GVObject* object, GVObjectSemContext* context) override;
  void Notify(GVEvent& event) override;
  GVObject* GetOwner() const { return m_pxOwner; }
  const KWTString& GetComponentName() const { return m_xComponent; }
  const KWTString& GetSemanticName() const { return m_xSemantic; }

 private:
  KWTString m_xComponent;
  KWTString m_xSemantic;
  GVObject* m_pxOwner;
};

class COREMETA_API GVExternalPropertySemantic : public GVPropertySemantic, public GVSubscriber {
 public:
  GVExternalPropertySemantic(KWTString component, KWTString semantic, GVObject* owner,
                             KWTBoolean ownerIncluded);
  GVExternalPropertySemantic(const GVExternalPropertySemantic& other);
  GVExternalPropertySemantic& operator=(const GVExternalPropertySemantic& other);
  ~GVExternalPropertySemantic() override;

  result Fire(mode mode, GVObject* object, GVProperty* property,
              GVPropertySemanticContext* context) override;
  // PreEdit and PostEdit.
  unsigned long GetInterests() const override;
  void Notify(GVEvent& event) override;
  GVObject* GetOwner() const { return m_pxOwner; }

 private:
  KWTString m_xComponent;
  KWTString m_xSemantic;
  GVObject* m_pxOwner;
  KWTBoolean m_bOwnerIncluded;
};

namespace pm::coremeta {

// The add-in host the external semantics fire on. ComponentManagerAddIns is
// the program's; tests derive doubles.
class COREMETA_API AddInHost {
 public:
  virtual ~AddInHost() = default;
  // Fires the semantic on the add-in started under the component name:
  // (component, semantic, owner id or 0, object id, 0 or the property type,
  // mode, out: the add-in's answer); false when no add-in is started under
  // the name.
  virtual bool fireSemantic(const KWTString& component, const KWTString& semantic, long ownerId,
                            long objectId, long value, unsigned long mode, long& result) = 0;
};

// CComponentManager::FindComponent and ControllerInterface::FireSemantic.
class COREMETA_API ComponentManagerAddIns : public AddInHost {
 public:
  bool fireSemantic(const KWTString& component, const KWTString& semantic, long ownerId,
                    long objectId, long value, unsigned long mode, long& result) override;
};

// The host is not owned; null puts ComponentManagerAddIns back.
COREMETA_API void SetAddInHost(AddInHost* host);
COREMETA_API AddInHost& CurrentAddInHost();

}  // namespace pm::coremeta
