#pragma once
// CGVClassFactory: the repository layer's class factory while the bridge is
// started, a process-wide singleton. It decides which repository classes
// belong to the framework model (a class is owned when its name is a
// registered framework type name), translates framework codes and
// repository ids into each other through their names, keeps the map from
// framework objects to their wrappers, holds the host's registrations
// (root types, persistence-unit name, name-visitor factory, partial-update
// callback, link semantics, identity comparisons) and the propagation maps
// read from a target description, and dispatches the registered semantics
// and comparisons.
//
// The host keeps its semantic objects, comparisons and partial-update
// callback; the factory owns only the name-visitor factory and the
// related-reference map.
#include <cstdint>
#include <memory>

#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_string.h"
#include "framework/coretools/kwt_vector.h"
#include "repobridge_export.h"
#include "repository/repobridge/gv_compare_ident.h"
#include "repository/repobridge/wrapper_map.h"
#include "repository/repocore/class_factory.h"

class CGVBaseNameVisitor;
class CGVBaseObject;
class CGVLinkRelUpdateSem;
class CGVNameVisitorFactory;
class CGVPartialUpdateCallback;
class CGVPersistenceUnit;
class CGVRelatedRefs;
class CQNPersistenceUnit;
class CQNUpdate;
class CQNUpdateScript;
class GVFactoryRegistry;
class GVObject;
class GVProperty;
class tgt_target;

// (object type code, property type code); hashed by the sum of the squares.
struct REPOBRIDGE_API CGVTypeCodePair {
  CGVTypeCodePair() = default;
  CGVTypeCodePair(std::int16_t type, std::int16_t property)
      : m_nType(type), m_nProperty(property) {}
  bool operator==(const CGVTypeCodePair& other) const {
    return m_nType == other.m_nType && m_nProperty == other.m_nProperty;
  }
  static unsigned Hash(const CGVTypeCodePair& pair);

  std::int16_t m_nType = 0;
  std::int16_t m_nProperty = 0;
};

class REPOBRIDGE_API CGVClassFactory : public CQNClassFactory {
 public:
  // --- Singleton ---
  // Made on the first call; the same object until Terminate.
  static CGVClassFactory* GetInstance();
  // Destroys the singleton (nothing when there is none).
  static void Terminate();
  // The singleton, or null; never makes one.
  static CGVClassFactory* Existing() { return m_pxTheFactory; }

  CGVClassFactory(const CGVClassFactory&) = delete;
  CGVClassFactory& operator=(const CGVClassFactory&) = delete;

  // --- Registration; a key already present takes the new value ---
  void AddRootType(std::int16_t type);
  KWTBoolean IsRootType(std::int16_t type) const;
  void SetPersistenceUnitName(const char* name);
  void SetPersistenceUnitName(KWTString name);
  void SetPartialUpdateCallback(CGVPartialUpdateCallback* callback) {
    m_pxPartialUpdate = callback;
  }
  CGVPartialUpdateCallback* GetPartialUpdateCallback() const { return m_pxPartialUpdate; }
  void AddCreateLink(std::int16_t type, CGVLinkRelUpdateSem* semantic);
  void AddDeleteLink(std::int16_t type, CGVLinkRelUpdateSem* semantic);
  void AddAllPropUpdateLink(std::int16_t propertyType, CGVLinkRelUpdateSem* semantic);
  void AddPropUpdateLink(std::int16_t type, std::int16_t propertyType,
                         CGVLinkRelUpdateSem* semantic);
  void RegisterIdentityComparison(std::int16_t type, CGVAbstractCompareIdent* comparison);
  void RegisterBaseIdentityComparison(std::int16_t type, CGVAbstractBaseCompareIdent* comparison);
  // Deletes the factory held so far and keeps this one (null allowed).
  void RegisterNameVisitorFactory(CGVNameVisitorFactory* factory);

  // False for a null target or when the maps are present already.
  KWTBoolean InitPropogationMaps(const tgt_target* target);
  KWTBoolean HavePropogationMaps() const { return m_bPropogationMaps; }
  // The identifying reference property types of the type, or null.
  KWTOrderedVectorT<std::int16_t>* GetCreateDeletePropogation(std::int16_t type) const;

  // --- Code translation, by name; 0 means none on both sides ---
  unsigned short GetQuillonClassCode(std::int16_t type) const;
  unsigned short GetQuillonClassCode(const GVObject* object) const;
  unsigned short GetQuillonClassCode(const char* className) const;
  std::int16_t GetZenthraTypeCode(unsigned short classId) const;
  unsigned GetQuillonPropCode(std::int16_t propertyType) const;
  unsigned GetQuillonPropCode(const GVProperty* property) const;
  unsigned GetQuillonPropCode(const char* propertyName) const;
  GVFactoryRegistry* GetZenthraFactoryRegistry() const;

  // --- Wrappers ---
  CGVBaseObject* FindWrapperFor(const GVObject* object) const;
  // Maps the wrapper's framework object to it, replacing an earlier entry;
  // nothing for a wrapper without one. The factory's creators call it.
  void AddObjectToMap(CGVBaseObject* wrapper);
  // Removes the entry of the wrapper's framework object, whatever wrapper
  // it maps to.
  void RemoveFromWrapperMap(CGVBaseObject* wrapper);
  // Gives the wrapper a newly built framework object; false when none
  // could be built.
  KWTBoolean AllocateZenthraObject(CGVBaseObject* wrapper);
  std::size_t GetWrapperCount() const { return m_xWrappers.Size(); }

  // --- Persistence units ---
  CQNPersistenceUnit* CreateZenthraPersistenceUnit(GVObject* model, CQNObject* parent);
  // The stored unit's current version; 0 for object id 0 (no server call)
  // or when the unit cannot be read.
  unsigned long GetPersistenceUnitRevision(unsigned short classId, unsigned long objectId);

  // --- Dispatch ---
  void FireUpdateLinkSem(CGVBaseObject* object, CQNUpdate* update, CQNUpdateScript* script) const;
  KWTBoolean CompareIdentity(CGVBaseObject* a, CGVBaseObject* b) const;
  CGVAbstractBaseCompareIdent::CompareResult CompareBaseIdentity(CGVBaseObject* a,
                                                                 CGVBaseObject* b) const;

  // Whether a base identity comparison is registered for the type.
  bool HasBaseIdentityComparison(std::int16_t type) const;
  // Whether one is registered for any type (without one, no object's type
  // need be read to know that none decides).
  bool HasBaseIdentityComparisons() const { return m_xBaseComparisons.entries() != 0; }

  // A new name visitor from the registered factory (the caller deletes
  // it), or null.
  CGVBaseNameVisitor* CreateNameVisitor() const;

  // --- Overrides of the repository factory ---
  ~CGVClassFactory() override;
  CQNRepository* CreateRepository(const char* name, CQNObject* context) override;
  CQNPhysPropIter* CreatePropertyIterator(CQNPropFactoryContext* context, CQNObject* object,
                                          DWORD value) override;
  CQNObject* CreateObject(const char* className, CQNObject* context,
                          CQNFactoryContext* factoryContext) override;
  CQNObject* CreateObject(SHORT classId, CQNObject* context,
                          CQNFactoryContext* factoryContext) override;
  bool OwnsClass(SHORT classId) override;
  // A bridge unit's retrieval notes stored objects it could make nothing of.
  CQNPersistenceUnitObjectCallback* CreatePersistenceUnitObjectCallback(
      CQNPersistenceUnit* unit) override;
  CQNPersistenceUnit* CreatePersistenceUnit(SHORT classId, CQNFactoryContext* factoryContext,
                                            CQNObject* context) override;
  const char* GetPersistenceUnitName() override { return m_xPersistenceUnitName.data(); }

  // The exported singleton pointer.
  static CGVClassFactory* m_pxTheFactory;

 private:
  CGVClassFactory();
  CQNPersistenceUnit* AllocateZenthraPersistenceUnit(unsigned short classId,
                                                     CQNFactoryContext* context, CQNObject* parent);
  static unsigned HashTypeCode(const std::int16_t& code);

  pm::repobridge::AddressMap<GVObject, CGVBaseObject> m_xWrappers;
  KWTHSetT<std::int16_t> m_xRootTypes{HashTypeCode, 64};
  std::unique_ptr<CGVRelatedRefs> m_pxRelatedRefs;
  KWTBoolean m_bPropogationMaps = KWTFalse;
  std::unique_ptr<CGVNameVisitorFactory> m_pxNameVisitorFactory;
  KWTString m_xPersistenceUnitName;
  KWTHDict<std::int16_t, CGVLinkRelUpdateSem*> m_xCreateLinks{HashTypeCode, 64};
  KWTHDict<std::int16_t, CGVLinkRelUpdateSem*> m_xDeleteLinks{HashTypeCode, 64};
  KWTHDict<std::int16_t, CGVLinkRelUpdateSem*> m_xAllPropUpdateLinks{HashTypeCode, 64};
  KWTHDict<CGVTypeCodePair, CGVLinkRelUpdateSem*> m_xPropUpdateLinks{CGVTypeCodePair::Hash, 64};
  KWTHDict<std::int16_t, CGVAbstractCompareIdent*> m_xIdentityComparisons{HashTypeCode, 500};
  KWTHDict<std::int16_t, CGVAbstractBaseCompareIdent*> m_xBaseComparisons{HashTypeCode, 50};
  CGVPartialUpdateCallback* m_pxPartialUpdate = nullptr;
};
