/*
 * Saves an object tree to a stream and restores it. A save writes the header, the globals and one
 * record per object: token, type, id, owner id, flags, properties and an end token. A restore
 * checks the header, then goes from token to token; CreateObject reads a record up to the owner
 * id, makes the object and maps its stored id, and the restore visitor reads on from the flags.
 * References are bound and semantics fired only after the last record, and a failure in the
 * records removes what was made.
 */
#include "framework/coremeta/gv_persistence.h"

#include <charconv>
#include <memory>
#include <string>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_environment.h"
#include "framework/coremeta/gv_factory_registry.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_stream.h"
#include "framework/registryif/mil_settings.h"

namespace {

constexpr char kObjectToken = 2;
constexpr char kPropertyToken = 1;
constexpr char kObjectEnd = 18;
constexpr char kGlobalToken = 17;
constexpr char kStreamEnd = -1;
// The two top bits mark a removal in progress; they are never stored.
constexpr std::uint16_t kStoredFlags = 0x3FFF;

[[noreturn]] void Unexpected(const char* what) {
  throw EXUnexpected(KWTString("GVPersistence"), KWTString(what));
}

bool StreamFailed(GVStream& stream) { return stream.fail() != 0 || stream.bad() != 0; }

// Of the unit type by the registry's supertype chain (bounded, should the
// chain ever loop).
bool OfUnitType(const GVObject& object) {
  if (object.IsType(pm::coremeta::kPersistenceUnitType, GVItem::inherit) == KWTTrue) return true;
  std::int16_t type = object.GetType();
  for (int steps = 0; type != 0 && steps < 1024; ++steps) {
    if (type == pm::coremeta::kPersistenceUnitType) return true;
    type = GVFactoryRegistry::GetSupertype(type);
  }
  return false;
}

// False also for type 0 and for a type the registry gives no flags for, so an unknown code read
// from a stream is turned away before anything is created.
bool HasFlag(std::int16_t type, unsigned long bit) {
  unsigned long flags = 0;
  return type != 0 && GVFactoryRegistry::GetFlags(type, flags) == KWTTrue && (flags & bit) != 0;
}

// Text behind the number is ignored: "12b" gives 12, while "b12", an empty text and a number too
// large for a long give 0. The plus sign is stepped over because from_chars does not accept one.
long LeadingNumber(const std::string& text) {
  long value = 0;
  const char* begin = text.data();
  if (!text.empty() && text[0] == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
  (void)end;
  return ec == std::errc() ? value : 0;
}

}  // namespace

bool pm::coremeta::IsObjectType(std::int16_t type) { return HasFlag(type, 0x1); }
bool pm::coremeta::IsPropertyType(std::int16_t type) { return HasFlag(type, 0x2); }

// The start itself counts. Null comes back for a null start and when no owner up the chain
// qualifies.
GVObject* pm::coremeta::FindPersistenceUnit(GVObject* start) {
  for (GVObject* at = start; at != nullptr; at = at->GetOwner(0, GVItem::inherit))
    if (OfUnitType(*at) || at->IsPersistenceUnit() == KWTTrue) return at;
  return nullptr;
}

// --- header ---------------------------------------------------------------------

const char* GVPersHeader::m_pcHeaderPrefix = "Zenthra";

// Fills in the running program's own values, which RestoreFrom then uses as upper limits and
// expected names.
GVPersHeader::GVPersHeader() {
  const MILProductIdent* ident = MILProductIdent::GetProductIdent();
  if (ident == nullptr) Unexpected("no product identification");
  ParseFormatVersion(ident->GetFileFormatVersion(), m_nMajor, m_nMinor);
  m_xCompany = ident->GetCompanyName();
  m_xProduct = ident->GetProductName();
  m_xVersion = ident->GetVersionName();
}

GVPersHeader::GVPersHeader(long major, long minor, KWTString company, KWTString product,
                           KWTString version)
    : m_nMajor(major),
      m_nMinor(minor),
      m_xCompany(std::move(company)),
      m_xProduct(std::move(product)),
      m_xVersion(std::move(version)) {}

// Blanks are dropped and whatever follows a second comma is ignored: "5, 2, 1" gives major 5 and
// minor 2, and "7" gives 7 and 0.
void GVPersHeader::ParseFormatVersion(const KWTString& text, long& major, long& minor) {
  std::string compact;
  for (char c : std::string(text.data())) {
    if (c != ' ') compact += c;
  }
  std::string parts[2];
  std::size_t part = 0;
  for (char c : compact) {
    if (c == ',') {
      if (++part >= 2) break;
      continue;
    }
    parts[part] += c;
  }
  major = LeadingNumber(parts[0]);
  minor = LeadingNumber(parts[1]);
}

GVPersHeader::result GVPersHeader::SaveTo(GVStream& stream) {
  try {
    // The prefix has seven letters; the eighth byte is its terminating zero, which RestoreFrom
    // compares as well.
    for (int i = 0; i < 8; ++i) stream << m_pcHeaderPrefix[i];
    stream << m_nMajor << m_nMinor << m_xCompany << m_xProduct << m_xVersion;
  } catch (...) {
    // Covers exceptions alone. A stream that failed without throwing still yields ok, so the
    // controller tests the stream too.
    return failed;
  }
  return ok;
}

// Each accepted field replaces the program's value at once, so on success the header describes the
// stream, and after a refusal the fields before the refused one already come from it.
GVPersHeader::result GVPersHeader::RestoreFrom(GVStream& stream) {
  try {
    for (int i = 0; i < 8; ++i) {
      char c = 0;
      stream >> c;
      if (stream.fail() != 0) return failed;
      if (c != m_pcHeaderPrefix[i]) return badPrefix;
    }
    long major = 0, minor = 0;
    stream >> major;
    if (stream.fail() != 0) return failed;
    if (major > m_nMajor) return newerMajor;
    m_nMajor = major;
    stream >> minor;
    if (stream.fail() != 0) return failed;
    if (minor > m_nMinor) return newerMinor;
    m_nMinor = minor;
    KWTString company, product, version;
    stream >> company;
    if (stream.fail() != 0) return failed;
    if (company != m_xCompany) return otherCompany;
    m_xCompany = company;
    stream >> product;
    if (stream.fail() != 0) return failed;
    if (product != m_xProduct) return otherProduct;
    m_xProduct = product;
    stream >> version;
    if (stream.fail() != 0) return failed;
    // Taken over without a comparison; a differing version name does not refuse the stream.
    m_xVersion = version;
  } catch (...) {
    return failed;
  }
  return ok;
}

// --- visitors -------------------------------------------------------------------

void GVPersSaveVisitor::Visit(GVObject* object) {
  if (object == nullptr) throw GVPersExBadTree();
  Stream() << kObjectToken;
  GVObject* owner = object->GetOwner(0, GVItem::inherit);
  // An object without an owner stores 0. A start object that has one stores that owner's id
  // although the owner itself is not saved, which is why CreateObject lets the first record have
  // an owner it cannot resolve.
  GVPersObjectHeader header{object->GetType(), object->GetId(),
                            owner != nullptr ? owner->GetId() : 0,
                            static_cast<std::uint16_t>(object->GetFlags() & kStoredFlags)};
  SaveObjectHeader(header, *object);
  SaveProperties(*object);
  Stream() << kObjectEnd;
}

// The order is bound to the readers: CreateObject takes type, id and owner id, and the restore
// visitor begins at the flags.
void GVPersSaveVisitor::SaveObjectHeader(GVPersObjectHeader& header, GVObject&) {
  Stream() << static_cast<short>(header.m_nType) << header.m_nId << header.m_nOwnerId
           << static_cast<unsigned short>(header.m_nFlags);
}

void GVPersSaveVisitor::SaveProperties(GVObject& object) {
  GVPropertyListIter it(&object, nullptr, nullptr);
  while (++it == KWTTrue) {
    GVProperty* property = it.GetValue();
    // No count is written. The reader takes properties as long as it meets this token and stops at
    // the first other one.
    Stream() << kPropertyToken;
    SaveProperty(property->GetType(), *property, object);
  }
}

void GVPersSaveVisitor::SaveProperty(std::int16_t type, GVProperty& property, GVObject&) {
  Stream() << static_cast<short>(type);
  property.SaveTo(Stream());
}

// Short reads return quietly and leave the stream failed, for the caller to test; a property type
// that cannot be used throws.
void GVPersRestoreVisitor::Visit(GVObject* object) {
  // The flag holds for one visit. It is cleared before anything can throw, so a failed flush does
  // not carry over to the next real object.
  const KWTBoolean flush = m_bFlush;
  m_bFlush = KWTFalse;
  if (object == nullptr) throw GVPersExBadTree();
  GVStream& stream = *m_pxStream;
  unsigned short flags = 0;
  stream >> flags;
  if (stream.fail() != 0) return;
  object->SetFlagsRaw(static_cast<std::uint16_t>(flags & kStoredFlags));
  while (!stream.AtEnd()) {
    char token = 0;
    stream >> token;
    if (stream.fail() != 0 || token != kPropertyToken) return;
    short stored = 0;
    stream >> stored;
    if (stream.fail() != 0) return;
    std::int16_t type = stored;
    // The id property's record brings the stored id, so the present one is put back below: an
    // object made as 900 from a record with id 12 stays 900.
    const long presentId = object->GetId();
    if (type < 0) {
      // Only through the stream's own map: an unmapped negative code may
      // name another type of this process.
      GVUDPMap* map = stream.GetUDPMap();
      if (map == nullptr || map->Find(stored, type) != KWTTrue)
        Unexpected("user-defined property type not in the stream's map");
    }
    // Tested after the translation, so a code that came out of the map has to name a property type
    // as well.
    if (!pm::coremeta::IsPropertyType(type))
      Unexpected("property record of a type that is no property");
    // A property the object already has is filled in place; one is created only when none is
    // found.
    auto* property = const_cast<GVProperty*>(object->FindProperty(type, KWTTrue));
    if (property == nullptr)
      property =
          dynamic_cast<GVProperty*>(GVFactoryRegistry::CreateItem(type, object, nullptr, nullptr));
    if (property == nullptr) Unexpected("property of a record not made");
    property->RestoreFrom(stream);
    if (type != ZQProperty::kId) continue;
    // The object keeps the id it was made with.
    if (flush == KWTTrue) {
      if (auto* id = dynamic_cast<GVSPropertyT<long>*>(property)) id->SetValue(presentId);
    } else {
      object->SetId(presentId);
    }
  }
  // The stream ended before the record's end token: the read past the end
  // leaves the stream failed, as every short read does.
  char end = 0;
  stream >> end;
}

// --- controller ------------------------------------------------------------------

GVPersController::~GVPersController() = default;

GVPersController::result GVPersController::SaveTo(GVStream& stream, GVObject* start,
                                                  GVPersHeader& header) {
  if (header.SaveTo(stream) != GVPersHeader::ok || StreamFailed(stream)) return headerFailed;
  GVObject* unit = pm::coremeta::FindPersistenceUnit(start);
  if (unit == nullptr) Unexpected("no persistence unit");
  // The globals go before the objects because a restore needs the user-defined types they carry
  // when it reads the first object's properties.
  pm::coremeta::CurrentEnvironment().SaveGlobals(stream, unit);
  m_pxSaveStream = &stream;
  GVDepthFirstWalker walker(start, nullptr);
  GVPersSaveVisitor visitor(stream);
  GVVisitorAgent agent(walker, visitor);
  agent.Execute();
  m_pxSaveStream = nullptr;
  stream.flush();
  // A failure while writing the objects gives headerFailed as well.
  return StreamFailed(stream) ? headerFailed : ok;
}

void GVPersController::ExpungeMade() {
  // By id, top first: an owner's removal takes its ownees along, and an id
  // is never handed out twice, so one found is still the object made.
  for (long id : m_xMadeIds)
    if (GVObject* object = GVObject::ResolveId(id)) object->Expunge(KWTTrue);
  // The stream's ids named the objects just removed.
  if (m_pxRestoreStream != nullptr) m_pxRestoreStream->GetIdSpace().Reset();
  m_xMade.clear();
  m_xMadeIds.clear();
}

// The root is assigned on success alone; with any other result or an exception the caller's
// pointer stays as it was.
GVPersController::result GVPersController::RestoreFrom(GVStream& stream, GVObject*& root,
                                                       GVPersHeader& header) {
  m_pxRestoreStream = &stream;
  m_xMade.clear();
  m_xMadeIds.clear();
  switch (header.RestoreFrom(stream)) {
    case GVPersHeader::ok:
      break;
    case GVPersHeader::failed:
      // A stream that ends inside its header holds no object.
      if (StreamFailed(stream)) {
        m_pxRestoreStream = nullptr;
        return badToken;
      }
      // The stream itself is sound here, so the failure comes from an exception caught while the
      // header was read.
      Unexpected("stream header not read");
    case GVPersHeader::badPrefix:
      return badPrefix;
    case GVPersHeader::newerMajor:
      return newerMajor;
    case GVPersHeader::newerMinor:
      return newerMinor;
    case GVPersHeader::otherCompany:
      return otherCompany;
    case GVPersHeader::otherProduct:
      return otherProduct;
  }
  GVPersRestoreVisitor visitor(stream);
  // Owned here until the stream adopts it.
  std::unique_ptr<GVUDPMap> map;
  GVObject* made = nullptr;
  try {
    char token = 0;
    // Both the end token and the plain end of the stream finish the loop; whether the tree is
    // complete is judged by the fail test behind it.
    while (!stream.AtEnd() && token != kStreamEnd) {
      stream >> token;
      if (stream.fail() != 0) break;
      if (token == kObjectToken) {
        // Only the first object is offered the map.
        GVUDPMap* offered = m_xMade.isEmpty() == KWTTrue ? map.get() : nullptr;
        GVObject* object = CreateObject(visitor, offered);
        // Once the stream has adopted the map, this pointer must let go of it without deleting, or
        // the map would be deleted twice.
        if (offered != nullptr && stream.GetUDPMap() == offered) (void)map.release();
        if (object == nullptr) {
          ExpungeMade();
          return badToken;
        }
        if (made == nullptr) made = object;
      } else if (token == kGlobalToken) {
        GVUDPMap* held = map.get();
        try {
          pm::coremeta::CurrentEnvironment().RestoreGlobalToken(token, stream, &held);
        } catch (...) {
          // The environment may replace the map and then throw; the new one is taken over first so
          // that it is not lost.
          if (held != map.get()) map.reset(held);
          throw;
        }
        if (held != map.get()) map.reset(held);
      } else if (token != kStreamEnd) {
        ExpungeMade();
        return badToken;
      }
    }
    // A stream that ends inside a record leaves that record short: the
    // readers mark the stream failed, and the tree restored so far is not
    // the tree saved.
    if (stream.fail() != 0) {
      if (map != nullptr && stream.GetUDPMap() == map.get()) (void)map.release();
      ExpungeMade();
      m_pxRestoreStream = nullptr;
      return badToken;
    }
    // By id: a semantic may remove an object made before the next one's turn.
    for (long id : m_xMadeIds)
      if (GVObject* object = GVObject::ResolveId(id)) object->ResolveIds(stream.GetIdSpace());
    // A loop of its own, so that the first calculation already finds the references of all objects
    // bound.
    for (long id : m_xMadeIds) {
      GVObject* object = GVObject::ResolveId(id);
      if (object == nullptr) continue;
      GVObjectSem* vetoer = nullptr;
      GVObjectSemReg::FireSemantics(GVObjectSem::kCalculateData, object, vetoer, nullptr, KWTFalse);
      for (GVProperty* property : object->GetPropertySet().GetProperties())
        GVPropertySemanticRegistry::FireSemantics(GVPropertySemantic::kPostCalculateData,
                                                  property->GetType(), object, property, nullptr);
    }
  } catch (...) {
    // CreateObject can throw after the stream adopted the map and before the release in the loop
    // was reached; the map then belongs to the stream and must not be deleted here.
    if (map != nullptr && stream.GetUDPMap() == map.get()) (void)map.release();
    ExpungeMade();
    m_pxRestoreStream = nullptr;
    throw;
  }
  // Looked up again because a semantic may have removed the first object. The root is then null
  // although the result is ok, as it is for a stream without objects.
  root = made != nullptr ? GVObject::ResolveId(m_xMadeIds.front()) : nullptr;
  m_xMade.clear();
  m_xMadeIds.clear();
  m_pxRestoreStream = nullptr;
  return ok;
}

// Returns null for a failed read or an owner that cannot be resolved, which the caller reports as
// badToken. A type that cannot be created throws.
GVObject* GVPersController::CreateObject(GVPersRestoreVisitor& visitor, GVUDPMap* map) {
  GVStream& stream = *m_pxRestoreStream;
  short type = 0;
  long storedId = 0, storedOwner = 0;
  stream >> type >> storedId >> storedOwner;
  if (stream.fail() != 0) return nullptr;
  // Stored ids are not the new ids: if the owner was saved as 12 and made as 900, the map leads
  // from 12 to object 900.
  GVObject* owner = storedOwner != 0 ? stream.GetIdSpace().ResolveId(storedOwner) : nullptr;
  // Owners precede their ownees in a save.
  if (owner == nullptr && m_xMade.isEmpty() != KWTTrue) return nullptr;
  m_xFactoryContext.Reset();
  GVObject* object = nullptr;
  // Only object types: a property type here would become a property of
  // the owner.
  if (!pm::coremeta::IsObjectType(type)) throw GVPersExObjectCreation(type);
  try {
    GVItem* item = GVFactoryRegistry::CreateItem(type, owner, &m_xFactoryContext, nullptr);
    object = dynamic_cast<GVObject*>(item);
  } catch (...) {
    throw GVPersExObjectCreation(type);
  }
  if (object == nullptr) throw GVPersExObjectCreation(type);
  // Listed before its properties are read, so ExpungeMade also reaches an object whose record
  // turns out broken.
  m_xMade.append(object);
  m_xMadeIds.push_back(object->GetId());
  stream.GetIdSpace().RegisterPointer(storedId, object);
  if (map != nullptr) {
    GVObject* unit = pm::coremeta::FindPersistenceUnit(object);
    if (stream.GetUDPMap() == nullptr && unit != nullptr) {
      // Has to precede the visit, which translates negative property codes through the stream's
      // map. Without a persistence unit the stream adopts nothing and the map stays with the
      // caller.
      GVFactoryRegistry::RegisterUDPs(*object, map);
      stream.AdoptUDPMap(map);
    }
    for (const auto& [stored, current] : map->GetCodes()) {
      (void)stored;
      GVFactoryRegistry::ValidatePersistenceUnit(current, unit);
    }
  }
  // A record that breaks off still returns its object; the stream is then failed, and the caller's
  // test after its loop discards the whole tree.
  visitor.Visit(object);
  return object;
}
