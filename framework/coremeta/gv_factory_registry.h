#pragma once
// GVFactoryRegistry: the catalogue of object and property types under their
// 16-bit codes (kind, names per naming domain, definition, supertype and
// subtypes, owner and ownee types, property usages with their clip
// references, factory, flag word), and the one road by which items are
// made. All operations are static and work on one implementation object;
// without the singleton they answer false, 0, an empty text or the clip
// default, except those that create it (registrations, GetInstance,
// RegisterInitialPoolCount).
#include <cstdint>

#include "coremeta_export.h"
#include "framework/coremeta/gv_factory.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_string.h"
#include "framework/coretools/kwt_vector.h"

class GVItem;
class GVObject;
class GVMetaInfoI;
class GVStream;
class GVUDPMap;
class GVDumpableParameter;
namespace pm::coremeta {
class LiveInstanceSet;
}

class COREMETA_API GVFactoryRegistry {
 public:
  // How the copy buffer follows the references of a property of a user.
  using clip_reference = long;
  static constexpr clip_reference kClipUndefined = 0x1000;
  static constexpr clip_reference kClipRegistry = 0x2000;

  GVFactoryRegistry(const GVFactoryRegistry&) = delete;
  GVFactoryRegistry& operator=(const GVFactoryRegistry&) = delete;
  virtual ~GVFactoryRegistry();

  static GVFactoryRegistry* GetInstance();
  static unsigned HashFactoryKey(const std::int16_t& code);

  // Registration.
  static KWTBoolean RegisterAbstractObject(std::int16_t code, const KWTString& name,
                                           std::int16_t supertype);
  static KWTBoolean RegisterConcreteObject(std::int16_t code, const KWTString& name,
                                           std::int16_t supertype, std::int16_t ownerType,
                                           GVFactory* factory, KWTBoolean first, KWTBoolean second);
  static KWTBoolean RegisterAliasObject(std::int16_t code, const KWTString& name,
                                        std::int16_t unused, std::int16_t aliased, KWTBoolean first,
                                        KWTBoolean second);
  static KWTBoolean RegisterConcreteProperty(std::int16_t code, const KWTString& name,
                                             GVFactory* factory, KWTBoolean first,
                                             KWTBoolean second, KWTBoolean third,
                                             KWTBoolean fourth);
  static KWTBoolean RegisterAliasProperty(std::int16_t code, const KWTString& name,
                                          std::int16_t valueType, KWTBoolean first,
                                          KWTBoolean second, KWTBoolean third, KWTBoolean fourth);
  static KWTBoolean AddOwnerType(std::int16_t type, std::int16_t ownerType);
  static KWTBoolean AddPropertyUsage(std::int16_t objectType, std::int16_t propertyType,
                                     clip_reference clip);
  static KWTBoolean AddPropertyUsages(std::int16_t objectType, const std::int16_t* pairs,
                                      long count);
  static KWTBoolean RemovePropertyUsage(std::int16_t objectType, std::int16_t propertyType,
                                        GVObject* unit);
  static KWTBoolean SetClipFlag(std::int16_t objectType, std::int16_t propertyType,
                                clip_reference clip);
  static KWTBoolean AddName(std::int16_t type, const KWTString& name, const KWTString& domain);
  static KWTBoolean SetDefinition(std::int16_t type, const KWTString& text);
  static KWTBoolean GetDefinition(std::int16_t type, KWTString& text);
  static KWTBoolean SetWantPreFetch(std::int16_t propertyType, KWTBoolean want);

  // Look-up. An empty domain name means "Logical".
  static std::int16_t Lookup(const KWTString& name, const KWTString& domain);
  static KWTString Lookup(std::int16_t type, const KWTString& domain);
  static KWTBoolean ContainsNomenclature(const KWTString& domain);
  static KWTBoolean IsRegistered(std::int16_t type, GVObject* unit);
  static KWTBoolean IsRegistered(const KWTString& name, GVObject* unit);
  static KWTBoolean IsUserDefined(std::int16_t type) { return ToKWTBoolean(type < 0); }
  static KWTBoolean IsValidOwner(std::int16_t type, std::int16_t ownerType);
  // An alias's aliased code; any other code itself with keep, else 0.
  static std::int16_t Translate(std::int16_t type, KWTBoolean keep);
  static KWTBoolean GetFlags(std::int16_t type, unsigned long& flags);
  static std::int16_t GetSupertype(std::int16_t type);
  static KWTBoolean GetSubtypes(std::int16_t type, KWTOrderedVectorT<std::int16_t>& out);
  static KWTBoolean GetOwnerTypes(std::int16_t type, KWTOrderedVectorT<std::int16_t>& out);
  static KWTBoolean GetOwneeTypes(std::int16_t type, KWTOrderedVectorT<std::int16_t>& out);
  static std::int16_t GetOwnerType(std::int16_t type);
  static clip_reference GetClipFlag(std::int16_t objectType, std::int16_t propertyType);
  static void GetObjectTypes(KWTOrderedVectorT<std::int16_t>& out, unsigned long mask);
  static void GetPropertyTypes(KWTOrderedVectorT<std::int16_t>& out, unsigned long mask,
                               GVObject* unit);
  static KWTBoolean GetPropertyUsages(std::int16_t type, KWTOrderedVectorT<std::int16_t>& out,
                                      unsigned long mask, GVObject* unit);
  static KWTBoolean GetUsingObjectTypes(std::int16_t propertyType,
                                        KWTOrderedVectorT<std::int16_t>& out, GVObject* unit);

  // Creation.
  static GVItem* CreateItem(std::int16_t type, GVObject* owner, GVFactoryContext* context,
                            GVObject* unit);
  static unsigned GetItemSize(std::int16_t type);
  static KWTBoolean RegisterInitialPoolCount(unsigned itemSize, std::int32_t count);
  static std::uint32_t GetPool(unsigned itemSize);
  static KWTBoolean HookCreateItem(GVCreationHook& hook, KWTBoolean add);

  // User-defined property types: made by name on an ordinary value type,
  // each under the next free negative code of this process, and used by a
  // set of persistence units.
  static std::int16_t RegisterUDP(const KWTString& name, std::int16_t valueType, GVObject* unit,
                                  KWTBoolean flag);
  // Registers the types a stream's map holds for the unit of the object.
  static KWTBoolean RegisterUDPs(GVObject& object, GVUDPMap* map);
  static KWTBoolean RemoveUDP(std::int16_t code, GVObject* unit);
  static KWTBoolean ValidatePersistenceUnit(std::int16_t code, GVObject* unit);
  // The live objects of exactly the type; the registry owns the table.
  static KWTBoolean GetInstances(std::int16_t type, const pm::coremeta::LiveInstanceSet*& table,
                                 GVObject* unit);

  // The global stream section: the unit's user-defined property types.
  virtual void SaveTo(GVStream& stream, GVObject* unit);
  // Reads one section (its token 17 read already) into the map.
  virtual void RestoreFrom(GVStream& stream, GVUDPMap* map, GVObject* object);
  // Level 4 the meta-model dump, level 5 the concrete one, others nothing.
  void Dump(GVStream& stream, long level, GVDumpableParameter* parameter);

  static GVFactoryRegistry* c_pxSingleton;
  static GVMetaInfoI* c_pxImplementation;

 private:
  GVFactoryRegistry();
};

namespace pm::coremeta {
// What CreateItem does with a new item once its creation semantics ran:
// property flags by the type's registry flags, creation hooks for objects.
// Both need the object and property classes, which install this call; by
// default nothing more happens.
using ItemCreatedCall = void (*)(GVItem* item, GVObject* owner, std::int16_t requestedType);
COREMETA_API void SetItemCreatedCall(ItemCreatedCall call);
// Changes whenever the registry's names change (a type registered, a name
// added, the registry made or dropped), never returning to an earlier
// value: what is kept from translations by name holds while it stays.
COREMETA_API unsigned long NameGeneration();
}  // namespace pm::coremeta
