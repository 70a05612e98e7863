#include "framework/coremeta/gv_factory_registry.h"

#include <memory>
#include <vector>

#include "framework/coremeta/gv_host_messages.h"
#include "framework/coremeta/gv_item.h"
#include "framework/coremeta/gv_live_instances.h"
#include "framework/coremeta/gv_meta_info_entry.h"

namespace {

const char* const kDefaultDomain = "Logical";

// Codes of the naming domains after the default one (0): 1, 2, ... in the
// order the domains are made, across the process.
std::int16_t g_nextDomainCode = 1;

pm::coremeta::ItemCreatedCall g_itemCreated = nullptr;

unsigned HashString(const KWTString& s) { return KWTString::Hash(s); }
unsigned HashUnsigned(const unsigned& u) { return u; }
template <class T>
unsigned HashPointer(T* const& p) {
  auto v = reinterpret_cast<std::uintptr_t>(p);
  return static_cast<unsigned>(v ^ (v >> 32));
}

GVMetaInfoI* Impl() {
  return GVFactoryRegistry::c_pxSingleton != nullptr ? GVFactoryRegistry::c_pxImplementation
                                                     : nullptr;
}
GVMetaInfoI* MakeImpl() {
  GVFactoryRegistry::GetInstance();
  return GVFactoryRegistry::c_pxImplementation;
}

template <class E>
E* As(GVMetaInfoEntry* entry) {
  return dynamic_cast<E*>(entry);
}
// Abstract or concrete object types (alias object types are neither).
GVMetaInfoAbstractObjectEntry* AsTypeWithSupertype(GVMetaInfoEntry* e) {
  return As<GVMetaInfoAbstractObjectEntry>(e);
}

const KWTString& DomainName(const KWTString& domain) {
  static const KWTString logical(kDefaultDomain);
  return domain.IsNull() ? logical : domain;
}

// The domain of the name; no name is the default domain, held apart so that
// the look-ups by type (every property conversion makes one) skip hashing
// its name.
GVNomenclature* NamedDomain(GVMetaInfoI& impl, const KWTString& domain) {
  if (domain.IsNull() && impl.m_pxDefaultDomain != nullptr) return impl.m_pxDefaultDomain;
  return impl.Domain(DomainName(domain), false);
}

unsigned long FlagPair(KWTBoolean flag, unsigned long whenTrue, unsigned long whenFalse) {
  return flag == KWTTrue ? whenTrue : whenFalse;
}

unsigned long g_nameGeneration = 0;

void AddDefaultName(GVMetaInfoI& impl, GVMetaInfoEntry& entry, std::int16_t code,
                    const KWTString& name) {
  ++g_nameGeneration;
  entry.m_xNames.append(GVNameTranslation{name, 0});
  impl.m_pxDefaultDomain->m_xCodes.insertKeyAndValue(name, code);
}

// The supertype's entry of an abstract or concrete type, found once and kept.
GVMetaInfoAbstractObjectEntry* SupertypeOf(GVMetaInfoI& impl, GVMetaInfoAbstractObjectEntry& e) {
  if (e.m_pxSupertype == nullptr && e.m_nSupertype != 0)
    e.m_pxSupertype = AsTypeWithSupertype(impl.Find(e.m_nSupertype));
  return e.m_pxSupertype;
}

void AppendPending(KWTHDict<std::int16_t, KWTSList<std::int16_t>*>& pending, std::int16_t key,
                   std::int16_t code) {
  KWTSList<std::int16_t>* list = nullptr;
  if (pending.find(key, list) != KWTTrue || list == nullptr) {
    auto made = std::make_unique<KWTSList<std::int16_t>>();
    list = made.release();
    pending.insertKeyAndValue(key, list);
  }
  list->append(code);
}

void TakePending(KWTHDict<std::int16_t, KWTSList<std::int16_t>*>& pending, std::int16_t key,
                 KWTOrderedVectorT<std::int16_t>& into) {
  KWTSList<std::int16_t>* list = nullptr;
  if (pending.find(key, list) != KWTTrue || list == nullptr) return;
  for (std::int16_t code : list->items()) into.append(code);
  pending.remove(key);
  delete list;
}

void AddFactory(GVMetaInfoI& impl, GVMetaInfoConcreteEntry& entry, GVFactory* factory,
                std::int16_t code) {
  entry.m_xFactories.append(factory);
  impl.m_xFactories.insert(factory);
  entry.m_nItemSize = factory->GetItemSize(code);
}

KWTBoolean RegisterObject(std::int16_t code, const KWTString& name, std::int16_t supertype,
                          std::int16_t ownerType, GVFactory* factory, bool abstract,
                          KWTBoolean first, KWTBoolean second) {
  GVMetaInfoI& impl = *MakeImpl();
  if (code == 0 || name.IsNull() || impl.Find(code) != nullptr) return KWTFalse;
  std::unique_ptr<GVMetaInfoAbstractObjectEntry> entry;
  GVMetaInfoConcreteObjectEntry* concrete = nullptr;
  if (abstract) {
    entry = std::make_unique<GVMetaInfoAbstractObjectEntry>();
  } else {
    auto made = std::make_unique<GVMetaInfoConcreteObjectEntry>();
    concrete = made.get();
    entry = std::move(made);
  }
  entry->m_nSupertype = supertype;
  if (GVMetaInfoAbstractObjectEntry* super = AsTypeWithSupertype(impl.Find(supertype))) {
    entry->m_pxSupertype = super;
    super->m_xSubtypes.append(code);
  } else {
    AppendPending(impl.m_xPendingSubtypes, supertype, code);
  }
  TakePending(impl.m_xPendingSubtypes, code, entry->m_xSubtypes);
  AddDefaultName(impl, *entry, code, name);
  if (concrete != nullptr && factory != nullptr) AddFactory(impl, *concrete, factory, code);
  entry->m_nFlags = 0x1 | (abstract ? 0x100 : 0x200) | FlagPair(first, 0x20, 0x10) |
                    FlagPair(second, 0x2000, 0x1000) | 0x4;
  GVMetaInfoAbstractObjectEntry* kept = entry.release();
  impl.Put(code, kept);
  if (concrete != nullptr) GVFactoryRegistry::AddOwnerType(code, ownerType);
  TakePending(impl.m_xPendingOwnees, code, kept->m_xOwnees);
  return KWTTrue;
}

KWTBoolean RegisterProperty(std::unique_ptr<GVMetaInfoPropertyEntry> entry, unsigned long form,
                            std::int16_t code, const KWTString& name, KWTBoolean first,
                            KWTBoolean second, KWTBoolean third, KWTBoolean fourth) {
  GVMetaInfoI& impl = *MakeImpl();
  AddDefaultName(impl, *entry, code, name);
  entry->m_nFlags = form | (code >= 0 ? 0x4 : 0x8) | FlagPair(first, 0x20, 0x10) |
                    FlagPair(second, 0x2000, 0x1000) | (third == KWTTrue ? 0x8000 : 0) |
                    (fourth == KWTTrue ? 0x4000 : 0);
  impl.Put(code, entry.release());
  return KWTTrue;
}

// Whether a user-defined property type is used by the unit.
bool UsedByUnit(GVMetaInfoEntry* entry, GVObject* unit) {
  auto* alias = As<GVMetaInfoAliasPropertyEntry>(entry);
  return alias != nullptr && unit != nullptr && alias->m_xUnits.contains(unit) == KWTTrue;
}

void Report(long number, std::int16_t code) {
  std::vector<KWTString> texts{KWTString(static_cast<long>(code), 10)};
  pm::coremeta::ShowHostMessage(pm::coremeta::kRegistryInterface, number, texts, 16);
}

bool ReplaceContents(KWTOrderedVectorT<std::int16_t>& out,
                     const KWTOrderedVectorT<std::int16_t>& from) {
  out = from;
  return true;
}

}  // namespace

// --- records ---------------------------------------------------------------

GVMetaInfoEntry::~GVMetaInfoEntry() = default;
GVMetaInfoObjectEntry::~GVMetaInfoObjectEntry() = default;
GVMetaInfoAbstractObjectEntry::~GVMetaInfoAbstractObjectEntry() = default;
GVMetaInfoConcreteEntry::~GVMetaInfoConcreteEntry() = default;
GVMetaInfoAliasEntry::~GVMetaInfoAliasEntry() = default;
GVMetaInfoConcreteObjectEntry::~GVMetaInfoConcreteObjectEntry() = default;
GVMetaInfoAliasObjectEntry::~GVMetaInfoAliasObjectEntry() = default;
GVMetaInfoPropertyEntry::~GVMetaInfoPropertyEntry() = default;
GVMetaInfoConcretePropertyEntry::~GVMetaInfoConcretePropertyEntry() = default;
GVMetaInfoAliasPropertyEntry::GVMetaInfoAliasPropertyEntry() : m_xUnits(HashPointer<GVObject>) {}
GVMetaInfoAliasPropertyEntry::~GVMetaInfoAliasPropertyEntry() = default;

GVNomenclature::GVNomenclature(const KWTString& name, std::int16_t code)
    : m_xName(name), m_xCodes(HashString, 64), m_nCode(code) {}

GVMetaInfoI::GVMetaInfoI()
    : m_xEntries(GVFactoryRegistry::HashFactoryKey, 64),
      m_xDomains(HashString, 64),
      m_xFactories(HashPointer<GVFactory>, 64),
      m_xLiveInstances(GVFactoryRegistry::HashFactoryKey, 64),
      m_xPools(HashUnsigned, 64),
      m_xPendingSubtypes(GVFactoryRegistry::HashFactoryKey, 64),
      m_xPendingOwnees(GVFactoryRegistry::HashFactoryKey, 64) {
  KWTString name(kDefaultDomain);
  auto domain = std::make_unique<GVNomenclature>(name, 0);
  m_pxDefaultDomain = domain.release();
  m_xDomains.insertKeyAndValue(name, m_pxDefaultDomain);
}

GVMetaInfoI::~GVMetaInfoI() {
  auto deleteValues = [](auto& dict) {
    for (auto& bucket : dict.storage().table())
      for (auto& slot : bucket) delete slot.entry.second;
    dict.clear();
  };
  deleteValues(m_xPendingSubtypes);
  deleteValues(m_xPendingOwnees);
  for (auto& bucket : m_xFactories.storage().table())
    for (auto& slot : bucket) delete slot.entry;
  m_xFactories.clear();
  deleteValues(m_xLiveInstances);
  deleteValues(m_xDomains);
  m_pxDefaultDomain = nullptr;
  deleteValues(m_xEntries);
}

void GVMetaInfoI::Put(std::int16_t code, GVMetaInfoEntry* entry) {
  m_xEntries.insertKeyAndValue(code, entry);
  const auto at = static_cast<std::uint16_t>(code);
  auto& page = m_xPages[at >> kPageBits];
  if (page == nullptr) page = std::make_unique<Page>();
  (*page)[at & (kPageSize - 1)] = entry;
}

GVNomenclature* GVMetaInfoI::Domain(const KWTString& name, bool make) {
  GVNomenclature* domain = nullptr;
  if (m_xDomains.find(name, domain) == KWTTrue) return domain;
  if (!make) return nullptr;
  auto made = std::make_unique<GVNomenclature>(name, g_nextDomainCode++);
  domain = made.release();
  m_xDomains.insertKeyAndValue(name, domain);
  return domain;
}

void pm::coremeta::ResetDomainCodes() { g_nextDomainCode = 1; }

void pm::coremeta::SetItemCreatedCall(ItemCreatedCall call) { g_itemCreated = call; }

unsigned long pm::coremeta::NameGeneration() { return g_nameGeneration; }

// --- the singleton -----------------------------------------------------------

GVFactoryRegistry* GVFactoryRegistry::c_pxSingleton = nullptr;
GVMetaInfoI* GVFactoryRegistry::c_pxImplementation = nullptr;

GVFactoryRegistry::GVFactoryRegistry() {
  ++g_nameGeneration;
  c_pxImplementation = new GVMetaInfoI;
}

GVFactoryRegistry::~GVFactoryRegistry() {
  ++g_nameGeneration;
  delete c_pxImplementation;
}

GVFactoryRegistry* GVFactoryRegistry::GetInstance() {
  if (c_pxSingleton == nullptr) c_pxSingleton = new GVFactoryRegistry;
  return c_pxSingleton;
}

unsigned GVFactoryRegistry::HashFactoryKey(const std::int16_t& code) {
  return static_cast<unsigned>(static_cast<std::int32_t>(code));
}

// --- registration -------------------------------------------------------------

KWTBoolean GVFactoryRegistry::RegisterAbstractObject(std::int16_t code, const KWTString& name,
                                                     std::int16_t supertype) {
  return RegisterObject(code, name, supertype, 0, nullptr, true, KWTTrue, KWTFalse);
}

KWTBoolean GVFactoryRegistry::RegisterConcreteObject(std::int16_t code, const KWTString& name,
                                                     std::int16_t supertype, std::int16_t ownerType,
                                                     GVFactory* factory, KWTBoolean first,
                                                     KWTBoolean second) {
  if (factory == nullptr) return KWTFalse;
  return RegisterObject(code, name, supertype, ownerType, factory, false, first, second);
}

KWTBoolean GVFactoryRegistry::RegisterAliasObject(std::int16_t code, const KWTString& name,
                                                  std::int16_t unused, std::int16_t aliased,
                                                  KWTBoolean first, KWTBoolean second) {
  (void)unused;
  GVMetaInfoI& impl = *MakeImpl();
  if (code == 0 || aliased == 0 || name.IsNull() || impl.Find(code) != nullptr) return KWTFalse;
  auto entry = std::make_unique<GVMetaInfoAliasObjectEntry>();
  entry->m_nAliased = aliased;
  AddDefaultName(impl, *entry, code, name);
  // No origin bit: object type queries never list aliases.
  entry->m_nFlags = 0x401 | FlagPair(first, 0x20, 0x10) | FlagPair(second, 0x2000, 0x1000);
  impl.Put(code, entry.release());
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::RegisterConcreteProperty(std::int16_t code, const KWTString& name,
                                                       GVFactory* factory, KWTBoolean first,
                                                       KWTBoolean second, KWTBoolean third,
                                                       KWTBoolean fourth) {
  GVMetaInfoI& impl = *MakeImpl();
  if (code == 0 || factory == nullptr || name.IsNull() || impl.Find(code) != nullptr)
    return KWTFalse;
  auto entry = std::make_unique<GVMetaInfoConcretePropertyEntry>();
  AddFactory(impl, *entry, factory, code);
  return RegisterProperty(std::move(entry), 0x202, code, name, first, second, third, fourth);
}

KWTBoolean GVFactoryRegistry::RegisterAliasProperty(std::int16_t code, const KWTString& name,
                                                    std::int16_t valueType, KWTBoolean first,
                                                    KWTBoolean second, KWTBoolean third,
                                                    KWTBoolean fourth) {
  GVMetaInfoI& impl = *MakeImpl();
  if (code == 0 || valueType == 0 || impl.Find(code) != nullptr) return KWTFalse;
  auto entry = std::make_unique<GVMetaInfoAliasPropertyEntry>();
  entry->m_nAliased = valueType;
  return RegisterProperty(std::move(entry), 0x402, code, name, first, second, third, fourth);
}

KWTBoolean GVFactoryRegistry::AddOwnerType(std::int16_t type, std::int16_t ownerType) {
  GVMetaInfoI& impl = *MakeImpl();
  auto* entry = As<GVMetaInfoConcreteObjectEntry>(impl.Find(type));
  if (entry == nullptr) return KWTFalse;
  entry->m_nOwnerType = ownerType;
  entry->m_xOwnerTypes.append(ownerType);
  if (auto* owner = AsTypeWithSupertype(impl.Find(ownerType)))
    owner->m_xOwnees.append(type);
  else
    AppendPending(impl.m_xPendingOwnees, ownerType, type);
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::AddPropertyUsage(std::int16_t objectType, std::int16_t propertyType,
                                               clip_reference clip) {
  GVMetaInfoI& impl = *MakeImpl();
  auto* object = As<GVMetaInfoObjectEntry>(impl.Find(objectType));
  auto* property = As<GVMetaInfoPropertyEntry>(impl.Find(propertyType));
  if (object == nullptr || property == nullptr) return KWTFalse;
  GVPropertyUsage usage{propertyType, clip};
  if (object->m_xUsages.occurrencesOf(usage) != 0) return KWTTrue;
  object->m_xUsages.append(usage);
  property->m_xUsingTypes.append(objectType);
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::AddPropertyUsages(std::int16_t objectType, const std::int16_t* pairs,
                                                long count) {
  for (long i = 0; pairs != nullptr && i < count; ++i)
    AddPropertyUsage(objectType, pairs[2 * i], static_cast<clip_reference>(pairs[2 * i + 1]));
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::RemovePropertyUsage(std::int16_t objectType,
                                                  std::int16_t propertyType, GVObject* unit) {
  (void)unit;
  GVMetaInfoI* impl = MakeImpl();
  auto* object = As<GVMetaInfoObjectEntry>(impl->Find(objectType));
  auto* property = As<GVMetaInfoPropertyEntry>(impl->Find(propertyType));
  if (object == nullptr || property == nullptr) return KWTFalse;
  object->m_xUsages.remove(GVPropertyUsage{propertyType, 0});
  property->m_xUsingTypes.remove(objectType);
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::SetClipFlag(std::int16_t objectType, std::int16_t propertyType,
                                          clip_reference clip) {
  GVMetaInfoI* impl = MakeImpl();
  auto* object = As<GVMetaInfoObjectEntry>(impl->Find(objectType));
  if (object == nullptr) return KWTFalse;
  for (std::size_t i = 0; i < object->m_xUsages.entries(); ++i) {
    GVPropertyUsage& usage = object->m_xUsages[i];
    if (usage.m_nPropertyType == propertyType && usage.m_nClipReference == kClipRegistry) {
      usage.m_nClipReference = clip;
      return KWTTrue;
    }
  }
  return KWTFalse;
}

KWTBoolean GVFactoryRegistry::AddName(std::int16_t type, const KWTString& name,
                                      const KWTString& domainName) {
  if (type < 0 || name.IsNull() || domainName.IsNull()) return KWTFalse;
  GVMetaInfoI& impl = *MakeImpl();
  // The domain stays even when the type turns out to be unknown.
  GVNomenclature* domain = impl.Domain(domainName, true);
  GVMetaInfoEntry* entry = impl.Find(type);
  if (entry == nullptr) return KWTFalse;
  for (const GVNameTranslation& t : entry->m_xNames.items())
    if (t.m_nDomain == domain->m_nCode) return ToKWTBoolean(t.m_xName == name);
  ++g_nameGeneration;
  entry->m_xNames.append(GVNameTranslation{name, domain->m_nCode});
  domain->m_xCodes.insertKeyAndValue(name, type);
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::SetDefinition(std::int16_t type, const KWTString& text) {
  GVMetaInfoEntry* entry = MakeImpl()->Find(type);
  if (entry == nullptr) return KWTFalse;
  entry->m_xDefinition = text;
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::GetDefinition(std::int16_t type, KWTString& text) {
  GVMetaInfoEntry* entry = MakeImpl()->Find(type);
  if (entry == nullptr) return KWTFalse;
  text = entry->m_xDefinition;
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::SetWantPreFetch(std::int16_t propertyType, KWTBoolean want) {
  // The bit is only ever set.
  (void)want;
  GVMetaInfoI& impl = *MakeImpl();
  GVMetaInfoEntry* entry = As<GVMetaInfoPropertyEntry>(impl.Find(propertyType));
  if (entry == nullptr) return KWTFalse;
  entry->m_nFlags |= 0x8000;
  return KWTTrue;
}

// --- look-up --------------------------------------------------------------------

std::int16_t GVFactoryRegistry::Lookup(const KWTString& name, const KWTString& domainName) {
  GVMetaInfoI* impl = Impl();
  if (impl == nullptr) return 0;
  GVNomenclature* domain = NamedDomain(*impl, domainName);
  if (domain == nullptr) return 0;
  std::int16_t code = 0;
  if (domain->m_xCodes.find(name, code) == KWTTrue) return code;
  if (impl->m_pxDefaultDomain->m_xCodes.find(name, code) == KWTTrue) return code;
  return 0;
}

KWTString GVFactoryRegistry::Lookup(std::int16_t type, const KWTString& domainName) {
  GVMetaInfoI* impl = Impl();
  if (impl == nullptr) return KWTString();
  GVNomenclature* domain = NamedDomain(*impl, domainName);
  GVMetaInfoEntry* entry = impl->Find(type);
  if (domain == nullptr || entry == nullptr) return KWTString();
  KWTString fallback;
  for (const GVNameTranslation& t : entry->m_xNames.items()) {
    if (t.m_nDomain == domain->m_nCode) return t.m_xName;
    if (t.m_nDomain == 0) fallback = t.m_xName;
  }
  return fallback;
}

KWTBoolean GVFactoryRegistry::ContainsNomenclature(const KWTString& domain) {
  GVMetaInfoI* impl = Impl();
  return ToKWTBoolean(impl != nullptr && impl->Domain(domain, false) != nullptr);
}

KWTBoolean GVFactoryRegistry::IsRegistered(std::int16_t type, GVObject* unit) {
  GVMetaInfoI* impl = Impl();
  if (impl == nullptr) return KWTFalse;
  GVMetaInfoEntry* entry = impl->Find(type);
  if (unit != nullptr && type < 0) return ToKWTBoolean(UsedByUnit(entry, unit));
  return ToKWTBoolean(entry != nullptr);
}

KWTBoolean GVFactoryRegistry::IsRegistered(const KWTString& name, GVObject* unit) {
  // By type name in the default domain, with or without a unit.
  std::int16_t code = Lookup(name, KWTString());
  if (code == 0) return KWTFalse;
  return IsRegistered(code, unit);
}

KWTBoolean GVFactoryRegistry::IsValidOwner(std::int16_t type, std::int16_t ownerType) {
  GVMetaInfoI* impl = Impl();
  auto* entry = impl != nullptr ? As<GVMetaInfoConcreteObjectEntry>(impl->Find(type)) : nullptr;
  if (entry == nullptr) return KWTFalse;
  return ToKWTBoolean(entry->m_xOwnerTypes.occurrencesOf(ownerType) != 0);
}

std::int16_t GVFactoryRegistry::Translate(std::int16_t type, KWTBoolean keep) {
  GVMetaInfoI* impl = Impl();
  if (impl == nullptr) return 0;
  GVMetaInfoEntry* entry = impl->Find(type);
  if (entry != nullptr) {
    if (GVMetaInfoAliasEntry* alias = entry->Alias()) return alias->m_nAliased;
  }
  return keep == KWTTrue ? type : 0;
}

KWTBoolean GVFactoryRegistry::GetFlags(std::int16_t type, unsigned long& flags) {
  GVMetaInfoI* impl = Impl();
  GVMetaInfoEntry* entry = impl != nullptr ? impl->Find(type) : nullptr;
  if (entry == nullptr) return KWTFalse;
  flags = entry->GetFlags();
  return KWTTrue;
}

std::int16_t GVFactoryRegistry::GetSupertype(std::int16_t type) {
  GVMetaInfoI* impl = Impl();
  auto* entry = impl != nullptr ? AsTypeWithSupertype(impl->Find(type)) : nullptr;
  return entry != nullptr ? entry->m_nSupertype : 0;
}

KWTBoolean GVFactoryRegistry::GetSubtypes(std::int16_t type, KWTOrderedVectorT<std::int16_t>& out) {
  GVMetaInfoI* impl = Impl();
  auto* entry = impl != nullptr ? AsTypeWithSupertype(impl->Find(type)) : nullptr;
  return ToKWTBoolean(entry != nullptr && ReplaceContents(out, entry->m_xSubtypes));
}

KWTBoolean GVFactoryRegistry::GetOwnerTypes(std::int16_t type,
                                            KWTOrderedVectorT<std::int16_t>& out) {
  GVMetaInfoI* impl = Impl();
  auto* entry = impl != nullptr ? As<GVMetaInfoConcreteObjectEntry>(impl->Find(type)) : nullptr;
  return ToKWTBoolean(entry != nullptr && ReplaceContents(out, entry->m_xOwnerTypes));
}

KWTBoolean GVFactoryRegistry::GetOwneeTypes(std::int16_t type,
                                            KWTOrderedVectorT<std::int16_t>& out) {
  GVMetaInfoI* impl = Impl();
  auto* entry = impl != nullptr ? As<GVMetaInfoConcreteObjectEntry>(impl->Find(type)) : nullptr;
  return ToKWTBoolean(entry != nullptr && ReplaceContents(out, entry->m_xOwnees));
}

std::int16_t GVFactoryRegistry::GetOwnerType(std::int16_t type) {
  GVMetaInfoI* impl = Impl();
  auto* entry = impl != nullptr ? As<GVMetaInfoConcreteObjectEntry>(impl->Find(type)) : nullptr;
  return entry != nullptr ? entry->m_nOwnerType : 0;
}

GVFactoryRegistry::clip_reference GVFactoryRegistry::GetClipFlag(std::int16_t objectType,
                                                                 std::int16_t propertyType) {
  GVMetaInfoI* impl = Impl();
  if (impl == nullptr) return kClipUndefined;
  // A bound on the walk, should supertypes ever form a cycle.
  std::size_t steps = impl->m_xEntries.entries() + 1;
  for (auto* entry = AsTypeWithSupertype(impl->Find(objectType)); entry != nullptr && steps > 0;
       entry = SupertypeOf(*impl, *entry), --steps) {
    for (std::size_t i = 0; i < entry->m_xUsages.entries(); ++i)
      if (entry->m_xUsages[i].m_nPropertyType == propertyType)
        return entry->m_xUsages[i].m_nClipReference;
  }
  return kClipUndefined;
}

void GVFactoryRegistry::GetObjectTypes(KWTOrderedVectorT<std::int16_t>& out, unsigned long mask) {
  GVMetaInfoI* impl = Impl();
  if (impl == nullptr) return;
  const unsigned long groups[] = {0x3, 0xC, 0x30, 0x700, 0x3000};
  for (auto& bucket : impl->m_xEntries.storage().table()) {
    for (auto& slot : bucket) {
      unsigned long word = slot.entry.second->GetFlags() & (mask | 0x1);
      bool all = true;
      for (unsigned long group : groups) all = all && (word & group) != 0;
      if (all) out.append(slot.entry.first);
    }
  }
}

void GVFactoryRegistry::GetPropertyTypes(KWTOrderedVectorT<std::int16_t>& out, unsigned long mask,
                                         GVObject* unit) {
  GVMetaInfoI* impl = Impl();
  if (impl == nullptr) return;
  const unsigned long groups[] = {0x700, 0xC, 0x30};
  for (auto& bucket : impl->m_xEntries.storage().table()) {
    for (auto& slot : bucket) {
      std::int16_t code = slot.entry.first;
      GVMetaInfoEntry* entry = slot.entry.second;
      unsigned long flags = entry->GetFlags();
      if ((flags & 0x2) == 0) continue;
      unsigned long word = (flags | (code >= 0 ? 0x10 : 0x20)) & mask;
      bool all = true;
      for (unsigned long group : groups) all = all && (word & group) != 0;
      if (!all) continue;
      if (code < 0 && !UsedByUnit(entry, unit)) continue;
      out.append(code);
    }
  }
}

KWTBoolean GVFactoryRegistry::GetPropertyUsages(std::int16_t type,
                                                KWTOrderedVectorT<std::int16_t>& out,
                                                unsigned long mask, GVObject* unit) {
  GVMetaInfoI* impl = Impl();
  auto* entry = impl != nullptr ? AsTypeWithSupertype(impl->Find(type)) : nullptr;
  if (entry == nullptr) return KWTFalse;
  std::size_t steps = impl->m_xEntries.entries() + 1;
  for (; entry != nullptr && steps > 0; --steps) {
    for (std::size_t i = 0; i < entry->m_xUsages.entries(); ++i) {
      std::int16_t code = entry->m_xUsages[i].m_nPropertyType;
      if ((code > 0 && (mask & 0x10) != 0) ||
          (code < 0 && (mask & 0x20) != 0 && UsedByUnit(impl->Find(code), unit)))
        out.append(code);
    }
    if ((mask & 0x800) == 0) break;
    entry = SupertypeOf(*impl, *entry);
  }
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::GetUsingObjectTypes(std::int16_t propertyType,
                                                  KWTOrderedVectorT<std::int16_t>& out,
                                                  GVObject* unit) {
  GVMetaInfoI* impl = Impl();
  GVMetaInfoEntry* found = impl != nullptr ? impl->Find(propertyType) : nullptr;
  auto* entry = As<GVMetaInfoPropertyEntry>(found);
  if (entry == nullptr) return KWTFalse;
  if (propertyType < 0 && !UsedByUnit(found, unit)) return KWTFalse;
  out = entry->m_xUsingTypes;
  return KWTTrue;
}

// --- creation ---------------------------------------------------------------------

GVItem* GVFactoryRegistry::CreateItem(std::int16_t type, GVObject* owner, GVFactoryContext* context,
                                      GVObject* unit) {
  (void)unit;
  GVMetaInfoI* impl = Impl();
  GVFactoryContext local;
  if (context == nullptr) context = &local;
  GVItem* item = nullptr;
  if (impl != nullptr) {
    std::int16_t lookup = Translate(type, KWTTrue);
    GVMetaInfoEntry* entry = impl->Find(lookup);
    GVMetaInfoConcreteEntry* concrete = entry != nullptr ? entry->Concrete() : nullptr;
    if (concrete != nullptr && concrete->m_xFactories.entries() > 0)
      item = concrete->m_xFactories[0]->Create(type, owner, context);
  }
  if (item == nullptr) {
    Report(pm::coremeta::kHostMsgNoFactory, type);
    return nullptr;
  }
  item->InvokeCreationSemantics(context);
  if (g_itemCreated != nullptr) g_itemCreated(item, owner, type);
  return item;
}

unsigned GVFactoryRegistry::GetItemSize(std::int16_t type) {
  std::int16_t lookup = Translate(type, KWTTrue);
  GVMetaInfoI* impl = Impl();
  GVMetaInfoEntry* entry = impl != nullptr ? impl->Find(lookup) : nullptr;
  if (entry == nullptr) {
    Report(pm::coremeta::kHostMsgUnknownType, lookup);
    return 0;
  }
  GVMetaInfoConcreteEntry* concrete = entry->Concrete();
  return concrete != nullptr ? concrete->m_nItemSize : 0;
}

KWTBoolean GVFactoryRegistry::RegisterInitialPoolCount(unsigned itemSize, std::int32_t count) {
  GVMetaInfoI& impl = *MakeImpl();
  GVPoolRecord record;
  if (impl.m_xPools.find(itemSize, record) == KWTTrue) impl.m_xPools.remove(itemSize);
  // A size whose pool exists takes no further count (its record stays out).
  if (record.m_nPool != 0) return KWTFalse;
  record.m_nInitialCount += static_cast<std::uint32_t>(count);
  impl.m_xPools.insertKeyAndValue(itemSize, record);
  return KWTTrue;
}

std::uint32_t GVFactoryRegistry::GetPool(unsigned itemSize) {
  GVMetaInfoI* impl = Impl();
  if (impl == nullptr) return 0;
  GVPoolRecord record;
  impl->m_xPools.find(itemSize, record);
  if (record.m_nPool != 0) return record.m_nPool;
  impl->m_xPools.insertKeyAndValue(itemSize, record);
  return 0;
}

KWTBoolean GVFactoryRegistry::HookCreateItem(GVCreationHook& hook, KWTBoolean add) {
  GVMetaInfoI* impl = Impl();
  if (impl == nullptr) return KWTFalse;
  if (add == KWTTrue) {
    if (impl->m_xHooks.contains(&hook) == KWTTrue) return KWTFalse;
    impl->m_xHooks.append(&hook);
    return KWTTrue;
  }
  return impl->m_xHooks.remove(&hook);
}
