#pragma once
// The factory registry's records: one entry per registered type, of a class
// by its kind (abstract, concrete or alias object type; concrete or alias
// property type), the naming domains, and the implementation object that
// holds them all. The registry tells most kinds apart by run-time type tests;
// the concrete and alias sides every item needs come from virtual accessors.
#include <array>
#include <cstdint>
#include <memory>

#include "coremeta_export.h"
#include "framework/coremeta/gv_factory.h"
#include "framework/coretools/kwt_hash.h"
#include "framework/coretools/kwt_list.h"
#include "framework/coretools/kwt_string.h"
#include "framework/coretools/kwt_vector.h"

class GVObject;
namespace pm::coremeta {
class LiveInstanceSet;
}
class GVMetaInfoConcreteEntry;
class GVMetaInfoAliasEntry;

struct GVNameTranslation {
  KWTString m_xName;
  std::int16_t m_nDomain = 0;
  bool operator==(const GVNameTranslation& o) const {
    return m_xName == o.m_xName && m_nDomain == o.m_nDomain;
  }
};

struct GVPropertyUsage {
  std::int16_t m_nPropertyType = 0;
  long m_nClipReference = 0x2000;
  // Usages are one per property type, whatever their clip references.
  bool operator==(const GVPropertyUsage& o) const { return m_nPropertyType == o.m_nPropertyType; }
};

class COREMETA_API GVMetaInfoEntry {
 public:
  virtual ~GVMetaInfoEntry();
  virtual unsigned long GetFlags() const { return m_nFlags; }
  // The entry's concrete and alias sides, null for a kind without one. Every
  // item created or destroyed asks for them, where a cross cast would cost
  // a walk of the class graph.
  virtual GVMetaInfoConcreteEntry* Concrete() { return nullptr; }
  virtual GVMetaInfoAliasEntry* Alias() { return nullptr; }

  unsigned long m_nFlags = 0;
  KWTSList<GVNameTranslation> m_xNames;
  KWTString m_xDefinition;
};

class COREMETA_API GVMetaInfoObjectEntry : public GVMetaInfoEntry {
 public:
  ~GVMetaInfoObjectEntry() override;
  KWTOrderedVectorT<GVPropertyUsage> m_xUsages{10};
};

class COREMETA_API GVMetaInfoAbstractObjectEntry : public GVMetaInfoObjectEntry {
 public:
  ~GVMetaInfoAbstractObjectEntry() override;
  std::int16_t m_nSupertype = 0;
  // Looked up on first need and kept.
  GVMetaInfoAbstractObjectEntry* m_pxSupertype = nullptr;
  KWTOrderedVectorT<std::int16_t> m_xSubtypes{1};
  KWTOrderedVectorT<std::int16_t> m_xOwnees{3};
};

class COREMETA_API GVMetaInfoConcreteEntry {
 public:
  virtual ~GVMetaInfoConcreteEntry();
  unsigned m_nItemSize = 0;
  KWTOrderedVectorT<GVFactory*> m_xFactories{1};
};

class COREMETA_API GVMetaInfoAliasEntry {
 public:
  virtual ~GVMetaInfoAliasEntry();
  std::int16_t m_nAliased = 0;
};

class COREMETA_API GVMetaInfoConcreteObjectEntry : public GVMetaInfoAbstractObjectEntry,
                                                   public GVMetaInfoConcreteEntry {
 public:
  ~GVMetaInfoConcreteObjectEntry() override;
  GVMetaInfoConcreteEntry* Concrete() override { return this; }
  // The owner type added last.
  std::int16_t m_nOwnerType = 0;
  KWTOrderedVectorT<std::int16_t> m_xOwnerTypes{1};
};

class COREMETA_API GVMetaInfoAliasObjectEntry : public GVMetaInfoObjectEntry,
                                                public GVMetaInfoConcreteEntry,
                                                public GVMetaInfoAliasEntry {
 public:
  ~GVMetaInfoAliasObjectEntry() override;
  GVMetaInfoConcreteEntry* Concrete() override { return this; }
  GVMetaInfoAliasEntry* Alias() override { return this; }
};

class COREMETA_API GVMetaInfoPropertyEntry : public GVMetaInfoEntry {
 public:
  ~GVMetaInfoPropertyEntry() override;
  KWTOrderedVectorT<std::int16_t> m_xUsingTypes{5};
};

class COREMETA_API GVMetaInfoConcretePropertyEntry : public GVMetaInfoPropertyEntry,
                                                     public GVMetaInfoConcreteEntry {
 public:
  ~GVMetaInfoConcretePropertyEntry() override;
  GVMetaInfoConcreteEntry* Concrete() override { return this; }
};

class COREMETA_API GVMetaInfoAliasPropertyEntry : public GVMetaInfoPropertyEntry,
                                                  public GVMetaInfoConcreteEntry,
                                                  public GVMetaInfoAliasEntry {
 public:
  GVMetaInfoAliasPropertyEntry();
  ~GVMetaInfoAliasPropertyEntry() override;
  GVMetaInfoConcreteEntry* Concrete() override { return this; }
  GVMetaInfoAliasEntry* Alias() override { return this; }
  // The persistence units that use a user-defined property type.
  KWTHSetT<GVObject*> m_xUnits;
};

// A naming domain: name to type code.
class COREMETA_API GVNomenclature {
 public:
  GVNomenclature(const KWTString& name, std::int16_t code);
  KWTString m_xName;
  KWTHDict<KWTString, std::int16_t> m_xCodes;
  std::int16_t m_nCode;
};

class COREMETA_API GVMetaInfoI {
 public:
  GVMetaInfoI();
  GVMetaInfoI(const GVMetaInfoI&) = delete;
  GVMetaInfoI& operator=(const GVMetaInfoI&) = delete;
  ~GVMetaInfoI();

  // The entry of the code: read from pages indexed by the code itself, as
  // every item made, found, sized or removed asks for its type's entry.
  GVMetaInfoEntry* Find(std::int16_t type) const {
    const auto code = static_cast<std::uint16_t>(type);
    const auto& page = m_xPages[code >> kPageBits];
    return page != nullptr ? (*page)[code & (kPageSize - 1)] : nullptr;
  }
  // Sets the code's entry (a later one replaces an earlier).
  void Put(std::int16_t code, GVMetaInfoEntry* entry);
  // The domain of the name, made with the next domain code when missing.
  GVNomenclature* Domain(const KWTString& name, bool make);

  // Every entry by code; Put keeps the pages in step with it.
  KWTHDict<std::int16_t, GVMetaInfoEntry*> m_xEntries;
  KWTHDict<KWTString, GVNomenclature*> m_xDomains;
  GVNomenclature* m_pxDefaultDomain = nullptr;
  std::int16_t m_nLastUserDefined = 0;
  KWTHSetT<GVFactory*> m_xFactories;
  KWTHDict<std::int16_t, pm::coremeta::LiveInstanceSet*> m_xLiveInstances;
  KWTSList<GVCreationHook*> m_xHooks;
  KWTHDict<unsigned, GVPoolRecord> m_xPools;
  KWTHDict<std::int16_t, KWTSList<std::int16_t>*> m_xPendingSubtypes;
  KWTHDict<std::int16_t, KWTSList<std::int16_t>*> m_xPendingOwnees;

 private:
  static constexpr unsigned kPageBits = 8;
  static constexpr unsigned kPageSize = 1u << kPageBits;
  using Page = std::array<GVMetaInfoEntry*, kPageSize>;
  std::array<std::unique_ptr<Page>, (1u << 16) / kPageSize> m_xPages;
};

namespace pm::coremeta {
// Starts the naming domains' codes again at 1 (test reset only).
COREMETA_API void ResetDomainCodes();
}  // namespace pm::coremeta
