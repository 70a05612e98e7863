// The factory registry's user-defined property types, its live-instance
// tables, its global stream section and its text dumps of the meta-model.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_dumpable.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_live_instances.h"
#include "framework/coremeta/gv_meta_info_entry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_persistence.h"
#include "framework/coremeta/gv_stream.h"

namespace {

// Keeps user-defined property types as alias entries under negative codes, each with the set of
// persistence units that use it, and carries them through streams. SaveTo writes one unit's types
// as a section. RestoreFrom reads such a section, maps names already registered to their current
// codes and leaves the others in the map, from which RegisterUDPs registers them and binds them to
// the object's unit. A stored code may differ from the current one, so the map translates between
// them. The dumps list types and usages through the registry's own look-ups.
constexpr char kSectionToken = 17;
constexpr char kRecordToken = 1;
constexpr char kSectionEnd = 21;
constexpr char kStreamEnd = -1;
constexpr const char* kEol = "\r\n";

// Tests the singleton first, so an implementation pointer still set without it is not used.
GVMetaInfoI* Impl() {
  return GVFactoryRegistry::c_pxSingleton != nullptr ? GVFactoryRegistry::c_pxImplementation
                                                     : nullptr;
}

[[noreturn]] void Unexpected(const char* what) {
  throw EXUnexpected(KWTString("GVFactoryRegistry"), KWTString(what));
}

// A user-defined property type: a negative code with an alias entry.
GVMetaInfoAliasPropertyEntry* UserDefined(GVMetaInfoI* impl, std::int16_t code) {
  // Zero, positive codes and negative codes with another kind of entry all give null, so callers
  // need one test.
  if (impl == nullptr || code >= 0) return nullptr;
  return dynamic_cast<GVMetaInfoAliasPropertyEntry*>(impl->Find(code));
}

// The name a type has in the default domain, the last such when several.
bool DefaultName(const GVMetaInfoEntry& entry, KWTString& out) {
  // When no name is in domain 0, out keeps its former value and the result is false.
  bool found = false;
  for (const GVNameTranslation& t : entry.m_xNames.items())
    if (t.m_nDomain == 0) {
      out = t.m_xName;
      found = true;
    }
  return found;
}

// Must run before the values just read are used, or a cut-off record would pass for a real one.
void CheckRead(GVStream& stream) {
  if (stream.fail() != 0) Unexpected("user-defined property record cut short");
}

struct NamedType {
  std::string name;
  std::int16_t code;
};

std::vector<NamedType> SortedByName(const KWTOrderedVectorT<std::int16_t>& codes) {
  std::vector<NamedType> out;
  // The name is copied into a std::string because Lookup returns a temporary, whose data would not
  // outlive this statement.
  for (std::size_t i = 0; i < codes.entries(); ++i)
    out.push_back({GVFactoryRegistry::Lookup(codes[i], KWTString()).data(), codes[i]});
  // Names compare byte by byte, so "Zone" comes before "area"; equal names keep the order in which
  // the registry gave them.
  std::stable_sort(out.begin(), out.end(),
                   [](const NamedType& a, const NamedType& b) { return a.name < b.name; });
  return out;
}

void DumpTypeHead(GVStream& stream, const NamedType& type) {
  stream << type.name.c_str() << kEol;
  stream
      << "\tSupertype: "
      << GVFactoryRegistry::Lookup(GVFactoryRegistry::GetSupertype(type.code), KWTString()).data()
      << kEol;
}

void DumpUsages(GVStream& stream, std::int16_t type, unsigned long mask) {
  stream << "\tProperty Usages:" << kEol;
  KWTOrderedVectorT<std::int16_t> usages;
  GVFactoryRegistry::GetPropertyUsages(type, usages, mask, nullptr);
  for (const NamedType& usage : SortedByName(usages))
    stream << "\t\t" << usage.name.c_str() << kEol;
}

}  // namespace

std::int16_t GVFactoryRegistry::RegisterUDP(const KWTString& name, std::int16_t valueType,
                                            GVObject* unit, KWTBoolean flag) {
  // Called for its effect: it creates the registry if there is none, so the implementation can be
  // used below.
  GetInstance();
  GVMetaInfoI* impl = c_pxImplementation;
  const std::int16_t known = Lookup(name, KWTString());
  // A positive code means the name belongs to a type that is not user-defined, and is refused. A
  // negative one is shared: if the name has code -5 on value type 12, a call with 12 adds the unit
  // and returns -5, while a call with 13 returns 0. The flag is not compared.
  if (known > 0) return 0;
  if (known < 0) {
    GVMetaInfoAliasPropertyEntry* entry = UserDefined(impl, known);
    if (entry == nullptr || entry->m_nAliased != valueType) return 0;
    if (unit != nullptr) entry->m_xUnits.insert(unit);
    return known;
  }
  if (name.IsNull() ||
      dynamic_cast<GVMetaInfoConcretePropertyEntry*>(impl->Find(valueType)) == nullptr)
    return 0;
  // The search runs downwards from the last code given: after -7 it tries -8, then -9 if -8 is
  // taken. The limit is tested before the decrement, so -32768 is the last usable code and the
  // value cannot wrap round to positive.
  std::int16_t code = impl->m_nLastUserDefined;
  do {
    // Codes are never handed out twice; the negative range can run out.
    if (code == INT16_MIN) return 0;
    --code;
  } while (impl->Find(code) != nullptr);
  // Stored before the registration, so a code whose registration fails is still not offered again.
  impl->m_nLastUserDefined = code;
  RegisterAliasProperty(code, name, valueType, ToKWTBoolean(flag == KWTTrue), KWTTrue, KWTFalse,
                        KWTFalse);
  // The result of the registration is not tested; finding the entry again shows whether it worked.
  GVMetaInfoAliasPropertyEntry* entry = UserDefined(impl, code);
  if (entry == nullptr) return 0;
  if (unit != nullptr) entry->m_xUnits.insert(unit);
  return code;
}

// Works in two passes: the first registers the types waiting in the map, the second binds the unit
// to all mapped codes, including those RestoreFrom mapped itself without knowing a unit.
KWTBoolean GVFactoryRegistry::RegisterUDPs(GVObject& object, GVUDPMap* map) {
  if (map == nullptr) return KWTFalse;
  GVObject* unit = pm::coremeta::FindPersistenceUnit(&object);
  if (unit == nullptr) return KWTFalse;
  for (const GVUDPInfo& info : map->GetInfos()) {
    // A refused registration maps to 0, which names no property type, so
    // that values stored under it are never read as another type's.
    const std::int16_t code =
        RegisterUDP(info.m_xName, info.m_nValueType, unit, ToKWTBoolean(info.m_nFlag != 0));
    map->Insert(info.m_nCode, code);
    if (code == 0) continue;
    for (std::int16_t using_ : info.m_xUsingTypes) AddPropertyUsage(using_, code, kClipRegistry);
  }
  for (const auto& [stored, current] : map->GetCodes()) {
    (void)stored;
    // Refused types, mapped to 0, give null here and are skipped.
    if (GVMetaInfoAliasPropertyEntry* entry = UserDefined(Impl(), current))
      entry->m_xUnits.insert(unit);
  }
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::RemoveUDP(std::int16_t code, GVObject* unit) {
  GVMetaInfoAliasPropertyEntry* entry = UserDefined(Impl(), code);
  if (entry == nullptr) return KWTFalse;
  // Just the unit's use ends. The type keeps its code and name, so other units are unaffected and
  // registering the name again yields the same code.
  entry->m_xUnits.remove(unit);
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::ValidatePersistenceUnit(std::int16_t code, GVObject* unit) {
  GVMetaInfoAliasPropertyEntry* entry = UserDefined(Impl(), code);
  if (entry == nullptr) return KWTFalse;
  // Adds the unit to the type's users rather than testing for it; with a null unit the call just
  // tells whether the code is user-defined.
  if (unit != nullptr) entry->m_xUnits.insert(unit);
  return KWTTrue;
}

KWTBoolean GVFactoryRegistry::GetInstances(std::int16_t type,
                                           const pm::coremeta::LiveInstanceSet*& table,
                                           GVObject* unit) {
  (void)unit;
  GVMetaInfoI* impl = Impl();
  pm::coremeta::LiveInstanceSet* found = nullptr;
  // On failure the caller's table pointer is left unchanged.
  if (impl == nullptr || impl->m_xLiveInstances.find(type, found) != KWTTrue || found == nullptr)
    return KWTFalse;
  table = found;
  return KWTTrue;
}

void GVFactoryRegistry::SaveTo(GVStream& stream, GVObject* unit) {
  GVMetaInfoI* impl = c_pxImplementation;
  // The section is framed even when nothing qualifies: a null unit gives token 17 followed
  // directly by 21.
  stream << kSectionToken;
  for (auto& bucket : impl->m_xEntries.storage().table()) {
    for (auto& slot : bucket) {
      const std::int16_t code = slot.entry.first;
      auto* entry = dynamic_cast<GVMetaInfoAliasPropertyEntry*>(slot.entry.second);
      if (code >= 0 || entry == nullptr || unit == nullptr ||
          entry->m_xUnits.contains(unit) != KWTTrue)
        continue;
      KWTString name;
      if (!DefaultName(*entry, name)) Unexpected("user-defined property type without a name");
      KWTOrderedVectorT<std::int16_t> using_;
      if (GetUsingObjectTypes(code, using_, unit) != KWTTrue) using_.clear();
      // The order and the widths chosen by the casts must match the reads in RestoreFrom: code,
      // name, value type, flag, count, then the using types.
      stream << kRecordToken << static_cast<short>(code) << name
             << static_cast<short>(entry->m_nAliased)
             << static_cast<unsigned short>((entry->GetFlags() & 0x20) != 0 ? 1 : 0)
             << static_cast<long>(using_.entries());
      for (std::size_t i = 0; i < using_.entries(); ++i) stream << static_cast<short>(using_[i]);
    }
  }
  stream << kSectionEnd;
}

void GVFactoryRegistry::RestoreFrom(GVStream& stream, GVUDPMap* map, GVObject* object) {
  (void)object;
  if (map == nullptr) Unexpected("no map for the user-defined property types");
  while (!stream.AtEnd()) {
    char token = 0;
    // A token already taken from the stream by an earlier reader must be used first, or the
    // records would be read out of step.
    if (stream.HasPendingToken() == KWTTrue) {
      token = stream.GetPendingToken();
    } else {
      stream >> token;
      // Running out between records ends the section quietly, whereas running out inside a record
      // throws.
      if (stream.fail() != 0) return;
    }
    if (token == kStreamEnd || token == kSectionEnd) return;
    if (token != kRecordToken) continue;
    short code = 0, valueType = 0;
    unsigned short flag = 0;
    KWTString name;
    stream >> code >> name >> valueType >> flag;
    CheckRead(stream);
    if (code >= 0) Unexpected("user-defined property type with a code not negative");
    long count = 0;
    stream >> count;
    CheckRead(stream);
    const long left = stream.RemainingBytes();
    // Each using type takes two bytes, so with 10 bytes left a count of 5 passes and 6 throws,
    // before any memory is reserved for it. A negative remainder switches off the upper test.
    if (count < 0 || (left >= 0 && count > left / 2)) Unexpected("using type count past the end");
    std::vector<std::int16_t> using_;
    using_.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
      short type = 0;
      stream >> type;
      CheckRead(stream);
      using_.push_back(type);
    }
    const std::int16_t known = Lookup(name, KWTString());
    // An unknown name is not registered here; its record waits in the map for RegisterUDPs, which
    // knows the unit.
    if (known == 0) {
      map->GetInfos().push_back(GVUDPInfo{code, name, valueType, flag, std::move(using_)});
      continue;
    }
    // Only a user-defined type of the same value type can take the values.
    GVMetaInfoAliasPropertyEntry* entry = UserDefined(Impl(), known);
    if (entry == nullptr || entry->m_nAliased != valueType)
      Unexpected("stored user-defined property type names another kind of type");
    map->Insert(code, known);
    for (std::int16_t type : using_) AddPropertyUsage(type, known, kClipRegistry);
  }
  // The stream ended before the section's end token: the read past the end
  // leaves the stream failed, as every short read does.
  char end = 0;
  stream >> end;
}

void GVFactoryRegistry::Dump(GVStream& stream, long level, GVDumpableParameter* parameter) {
  (void)parameter;
  // Both levels select these groups, 0x303F together; level 4 adds 0x300 and level 5 adds 0x600,
  // so they also share 0x200.
  const unsigned long otherGroups = 0x3 | 0xC | 0x30 | 0x3000;
  if (level == 4) {
    stream << "METAMODEL DUMP" << kEol << kEol;
    KWTOrderedVectorT<std::int16_t> types;
    GetObjectTypes(types, 0x300 | otherGroups);
    for (const NamedType& type : SortedByName(types)) {
      DumpTypeHead(stream, type);
      DumpUsages(stream, type.code, 0x10);
    }
  } else if (level == 5) {
    stream << "CONCRETE METAMODEL DUMP"
           << "\n"
           << "Concrete objects with flattened properties" << kEol << kEol;
    KWTOrderedVectorT<std::int16_t> types;
    GetObjectTypes(types, 0x600 | otherGroups);
    for (const NamedType& type : SortedByName(types)) {
      DumpTypeHead(stream, type);
      stream << "\tOwner Types: " << kEol;
      KWTOrderedVectorT<std::int16_t> owners;
      GetOwnerTypes(type.code, owners);
      // Code 0 is printed as Undefined instead of being looked up.
      for (std::size_t i = 0; i < owners.entries(); ++i)
        stream << (owners[i] == 0 ? KWTString("Undefined") : Lookup(owners[i], KWTString()))
               << ", ";
      stream << kEol;
      // Differs from level 4 by the extra bit 0x800 in the usage mask.
      DumpUsages(stream, type.code, 0x810);
    }
  }
}
