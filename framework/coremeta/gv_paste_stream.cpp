/*
 * Rebuilds copied objects from a byte buffer under one or more targets. The public calls build on
 * each other: ReadHeader leaves the first token that is no global pending, ReadLeadingEntries
 * works up to the level marker and leaves that pending, ReadEntries replays the section behind it
 * once per target, and Finish binds references and fires the paste semantics. They share the
 * stream's id map, which leads from buffer ids to live objects, and m_xCreated, which lists what
 * was made by its new id. An error sets m_nError, which both entry readers test before going on.
 */
#include "framework/coremeta/gv_paste_stream.h"

#include <algorithm>
#include <set>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_environment.h"
#include "framework/coremeta/gv_live_instances.h"
#include "framework/coremeta/gv_object.h"

namespace {

constexpr char kHeaderToken = 0x20;
constexpr char kGlobalToken = 0x11;
constexpr char kEntryToken = 0x21;
constexpr char kSameOrByNameToken = 0x23;
constexpr char kLevelMarker = 0x24;
constexpr char kEndMarker = 0x25;
constexpr char kObjectToken = 2;
constexpr std::uint16_t kKeepOnUpdate = 0x0100;
constexpr std::uint16_t kPreFetch = 0x0010;

unsigned HashLong(const long& id) { return GVIdSpace::HashId(id); }

// May return null; both users turn that into an error.
GVObject* MakeScratch() {
  return dynamic_cast<GVObject*>(
      GVFactoryRegistry::CreateItem(GVGenericObject::kType, nullptr, nullptr, nullptr));
}

void DropScratch(GVObject* scratch) {
  scratch->SetFlag(GVObject::kInLargerRemoval, KWTTrue);
  scratch->Expunge(KWTTrue);
}

// Returns a vector of its own, so UpdateExisting can null and set properties of the object while
// walking the result. Properties of equal type keep their order.
std::vector<GVProperty*> SortedByType(const GVObject& object) {
  std::vector<GVProperty*> properties = object.GetPropertySet().GetProperties();
  std::stable_sort(properties.begin(), properties.end(),
                   [](GVProperty* a, GVProperty* b) { return a->GetType() < b->GetType(); });
  return properties;
}

}  // namespace

GVPastePropertyContext::~GVPastePropertyContext() = default;

GVPasteStream::GVPasteStream(GVObject* model, const void* buffer, int size,
                             KWTOrderedVectorT<long>* ids, GVClipIdConverter* converter)
    : m_pxModel(model),
      // The stream reads a copy: nothing past the caller's bytes is touched.
      m_xBytes(buffer != nullptr && size > 0
                   ? std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(size))
                   : std::string()),
      m_xInput(m_xBytes),
      m_pxStream(std::make_unique<GVStream>(m_xInput, KWTStream::binary)),
      m_xSharedIds(HashLong, 64),
      m_pxIds(ids),
      m_pxConverter(converter),
      m_pxVisitor(std::make_unique<GVPersRestoreVisitor>(*m_pxStream)) {
  if (m_pxIds != nullptr) m_pxIds->clear();
}

GVPasteStream::~GVPasteStream() = default;

// Ids mapped outside a target pass, as by the leading entries, are not noted for removal and so
// stay mapped for every target.
void GVPasteStream::Map(long id, GVObject* object, bool perPass) {
  m_pxStream->GetIdSpace().RegisterPointer(id, object);
  if (perPass && m_bInPass && m_xSharedIds.contains(id) != KWTTrue) m_xPassIds.push_back(id);
}

void GVPasteStream::ReadHeader() {
  GVStream& stream = *m_pxStream;
  char token = 0;
  long modelId = 0;
  unsigned long modelToken = 0;
  stream >> token;
  if (stream.fail() != 0 || token != kHeaderToken) return Fail();
  stream >> modelId >> modelToken;
  if (stream.fail() != 0) return Fail();
  // Both the id and the token must agree. The result decides whether entries with token 0x23 are
  // skipped or pasted.
  m_nSameModel =
      modelId == m_pxModel->GetId() &&
              pm::coremeta::IsModelToken(*m_pxModel, static_cast<std::uint32_t>(modelToken))
          ? 1
          : 0;
  for (;;) {
    stream >> token;
    if (stream.fail() != 0) return Fail();
    // Parked before the test, so that the token that ends the loop is still there for
    // ReadLeadingEntries.
    stream.SetPendingToken(token);
    if (token != kGlobalToken) break;
    // Starts as the current map and may come back changed. Ownership is taken over only when the
    // pointer differs: resetting a unique_ptr to the pointer it already holds would delete the map
    // in use. The exception path does the same, so a new map is not lost.
    GVUDPMap* held = m_pxUDPMap.get();
    try {
      pm::coremeta::CurrentEnvironment().RestoreGlobalToken(token, stream, &held);
    } catch (const EXBase&) {
      if (held != m_pxUDPMap.get()) m_pxUDPMap.reset(held);
      return Fail();
    }
    if (held != m_pxUDPMap.get()) m_pxUDPMap.reset(held);
    if (stream.fail() != 0) return Fail();
  }
  GVFactoryRegistry::RegisterUDPs(*m_pxModel, m_pxUDPMap.get());
  // Every record read from here on, skipped ones too, translates its
  // user-defined codes.
  if (m_pxUDPMap != nullptr) m_pxStream->AdoptUDPMap(m_pxUDPMap.release());
}

// On success the stream stands behind the object token, at the record's own type, which
// CreateObject and SkipObject read next.
bool GVPasteStream::ReadEntryHead(EntryHead& head) {
  GVStream& stream = *m_pxStream;
  short level = 0, type = 0;
  char token = 0;
  stream >> level >> head.id >> head.flag >> head.name >> type >> token;
  if (stream.fail() != 0 || token != kObjectToken) {
    Fail();
    return false;
  }
  head.level = level;
  head.type = type;
  return true;
}

void GVPasteStream::ReadLeadingEntries() {
  GVStream& stream = *m_pxStream;
  while (m_nError == 0 && !m_pxStream->AtEnd()) {
    char token = 0;
    if (stream.HasPendingToken() == KWTTrue) {
      token = stream.GetPendingToken();
    } else {
      stream >> token;
      if (stream.fail() != 0) return Fail();
    }
    EntryHead head;
    if (token == kEntryToken) {
      if (!ReadEntryHead(head)) return;
      // Level -1 stands for made once for all targets: such an object is mapped outside the
      // per-pass ids and Finish does not report it as a level-0 object.
      CreateObject(-1, nullptr, nullptr);
    } else if (token == kSameOrByNameToken) {
      if (!ReadEntryHead(head)) return;
      // In the source model the record is consumed and its id mapped to the object that has it, if
      // found. Elsewhere a nonzero flag first looks for an object of the same name, and a zero
      // flag makes a new one.
      if (m_nSameModel != 0)
        SkipObject(KWTFalse, 0);
      else if (head.flag != 0)
        PasteByName(head.id, head.type, head.name);
      else
        CreateObject(-1, nullptr, nullptr);
    } else if (token == kLevelMarker) {
      stream.SetPendingToken(token);
      return;
    } else {
      return Fail();
    }
  }
}

// Goes by id, so an object removed in the meantime is passed over. The start index lets a target
// pass bind its own copies alone.
void GVPasteStream::ResolveCreated(std::size_t from) {
  for (std::size_t i = from; i < m_xCreated.size(); ++i)
    if (GVObject* object = GVObject::ResolveId(m_xCreated[i].first))
      object->ResolveIds(m_pxStream->GetIdSpace());
}

void GVPasteStream::ReadEntries(KWTSList<GVObject*>& targets, GVClipIdConverter* converter) {
  if (m_nError != 0) return;
  GVStream& stream = *m_pxStream;
  m_nLevel0Count = 0;
  if (stream.HasPendingToken() != KWTTrue || stream.GetPendingToken() != kLevelMarker)
    return Fail();
  long start = -1;
  bool first = true;
  for (GVObject* target : targets.items()) {
    if (first) {
      // The position just behind the level marker. Say buffer id 7 is a level-0 object and there
      // are two targets: the first pass maps 7 to its copy, the second seeks back here, forgets
      // that mapping and maps 7 to a new copy.
      start = stream.tellg();
      first = false;
    } else {
      stream.seekg(start);
      // Each pass makes its own copies: the ids the last pass mapped below
      // its target, owned objects included, are forgotten.
      for (long id : m_xPerTargetIds) stream.GetIdSpace().RemoveId(id);
      for (long id : m_xPassIds)
        if (m_xSharedIds.contains(id) != KWTTrue) stream.GetIdSpace().RemoveId(id);
    }
    m_xPassIds.clear();
    m_bInPass = true;
    const std::size_t createdBefore = m_xCreated.size();
    // The highest short, so no level exceeds it and nothing is skipped at first.
    std::int16_t skipLevel = 0x7FFF;
    bool ended = false;
    while (!ended && m_nError == 0 && !m_pxStream->AtEnd()) {
      char token = 0;
      stream >> token;
      if (stream.fail() != 0) {
        Fail();
        break;
      }
      if (token == kEndMarker) {
        ended = true;
      } else if (token == kEntryToken) {
        EntryHead head;
        if (!ReadEntryHead(head)) break;
        // A shared id was placed by an earlier entry or pass and is not made again, but its record
        // must still be read to reach the next entry.
        if (head.level > skipLevel || m_xSharedIds.contains(head.id) == KWTTrue) {
          SkipObject(KWTFalse, 0);
        } else if (head.flag != 0) {
          PasteByName(head.id, head.type, head.name);
        } else {
          const KWTBoolean created = CreateObject(head.level, target, converter);
          // What lies below an object that was not made is skipped as well. If a level-1 entry
          // fails to yield an object, the level-2 entries behind it are skipped, and the next
          // level-1 entry is tried again.
          skipLevel = created == KWTTrue ? 0x7FFF : head.level;
        }
      } else {
        Fail();
      }
    }
    // A pass runs to its end marker.
    if (!ended) Fail();
    // Bound while this pass's ids still name this pass's copies.
    ResolveCreated(createdBefore);
    m_bInPass = false;
    if (m_nError != 0) return;
  }
}

// KWTFalse does not always mean an error: a record without a valid owner returns it too, and
// unless the skip itself fails m_nError stays 0 and the caller's loop goes on.
KWTBoolean GVPasteStream::CreateObject(std::int16_t level, GVObject* target, GVClipIdConverter*) {
  GVStream& stream = *m_pxStream;
  short type = 0;
  long id = 0, ownerId = 0;
  stream >> type >> id;
  if (stream.fail() != 0) {
    Fail();
    return KWTFalse;
  }
  if (m_pxConverter != nullptr && m_pxConverter->ConvertId(id) != 0) {
    GVObject* existing = GVObject::ResolveId(m_pxConverter->ConvertId(id));
    // UpdateExisting reads the owner id itself, so this call has to come before the read below.
    if (existing != nullptr) return UpdateExisting(existing, m_pxConverter);
    // The record is consumed all the same, so that the next one is read in
    // step.
    stream >> ownerId;
    if (stream.fail() != 0) {
      Fail();
      return KWTFalse;
    }
    SkipObject(KWTTrue, id);
    return KWTFalse;
  }
  stream >> ownerId;
  if (stream.fail() != 0) {
    Fail();
    return KWTFalse;
  }
  if (level == 0) ++m_nLevel0Count;
  GVObject* owner = ownerId != 0 ? stream.GetIdSpace().ResolveId(ownerId) : nullptr;
  // Its owner comes from the id map and not from the target, so a later pass must not make it
  // again.
  if (owner != nullptr && level == 0) m_xSharedIds.insert(id);
  // Without a mapped owner a level-0 object goes under the target if the types allow it, otherwise
  // under the model if that may own it. When the target is the model itself the second branch is
  // taken, which marks the id as shared.
  if (owner == nullptr) {
    if (level == 0 && target != nullptr &&
        GVFactoryRegistry::IsValidOwner(type, target->GetType()) == KWTTrue &&
        target != m_pxModel) {
      owner = target;
      m_xPerTargetIds.push_back(id);
    } else if (GVFactoryRegistry::IsValidOwner(type, m_pxModel->GetType()) == KWTTrue) {
      owner = m_pxModel;
      m_xSharedIds.insert(id);
    } else {
      SkipObject(KWTTrue, id);
      return KWTFalse;
    }
  }
  // Sharing passes down: if id 5 was placed under the model, id 6 at level 1 with owner 5 joins
  // the set, and the next pass skips both.
  if (level != 0 && m_xSharedIds.contains(ownerId) == KWTTrue) m_xSharedIds.insert(id);
  GVClipCreateContext context;
  context.SetFlag(GVFactoryContext::flag3, KWTTrue);
  // Only object types: a property type would become a property of the owner.
  GVObject* object =
      pm::coremeta::IsObjectType(type)
          ? dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, &context, nullptr))
          : nullptr;
  if (object == nullptr) {
    Fail();
    return KWTFalse;
  }
  // Noted before the properties are read, so an object whose record breaks off is listed too.
  m_xCreated.emplace_back(object->GetId(), level);
  // What is made at level -1 (by name) is made once for all targets.
  Map(id, object, level >= 0);
  try {
    m_pxVisitor->Visit(object);
  } catch (const EXBase&) {
    Fail();
    return KWTFalse;
  }
  if (stream.fail() != 0) {
    Fail();
    return KWTFalse;
  }
  // Reached only after a complete read; a broken record leaves no conversion behind.
  if (m_pxConverter != nullptr) m_pxConverter->RegisterConversion(id, object->GetId());
  return KWTTrue;
}

// A record carries no length, so the way past it is to restore its properties into a scratch
// object. That object is dropped before the outcome is judged, also after an exception.
bool GVPasteStream::Flush() {
  GVObject* scratch = MakeScratch();
  if (scratch == nullptr) {
    Fail();
    return false;
  }
  bool ok = true;
  try {
    m_pxVisitor->SetFlush(KWTTrue);
    m_pxVisitor->Visit(scratch);
  } catch (const EXBase&) {
    ok = false;
  }
  DropScratch(scratch);
  if (!ok || m_pxStream->fail() != 0) {
    Fail();
    return false;
  }
  return true;
}

// With the header unread, the id is 0 or names the live object the record stands for: given 900
// for a record with id 12, buffer id 12 is mapped to object 900. With 0 the record's own id is
// looked up. With the header read, the id is the record's.
void GVPasteStream::SkipObject(KWTBoolean headerRead, long id) {
  GVStream& stream = *m_pxStream;
  long recordId = id;
  const long existingId = id;
  if (headerRead != KWTTrue) {
    short type = 0;
    long ownerId = 0;
    stream >> type >> recordId >> ownerId;
    if (stream.fail() != 0) return Fail();
  }
  if (!Flush()) return;
  if (m_xSharedIds.contains(recordId) == KWTTrue) return;
  // An id mapped already keeps its object: mapping it again to the object
  // of that id in the process (the source's own, when pasting elsewhere)
  // would clash.
  if (m_pxStream->GetIdSpace().ResolveId(recordId) != nullptr) return;
  if (GVObject* found = GVObject::ResolveId(existingId != 0 ? existingId : recordId))
    Map(recordId, found, true);
}

// Reuses an instance of this type that has the entry's name and is owned by the model. If there is
// none, or no instance table, the object is made at level -1.
void GVPasteStream::PasteByName(long id, std::int16_t type, const KWTString& name) {
  if (m_pxStream->GetIdSpace().ResolveId(id) != nullptr) return SkipObject(KWTFalse, 0);
  const pm::coremeta::LiveInstanceSet* table = nullptr;
  if (GVFactoryRegistry::GetInstances(type, table, nullptr) == KWTTrue && table != nullptr) {
    for (GVObject* instance : table->items()) {
      GVSPropertyAccessorT<KWTString> held{KWTString("")};
      if (instance->GetProperty(ZQProperty::kName, held) != KWTTrue) continue;
      if (held.GetValue() == name && instance->GetOwner(0, GVItem::inherit) == m_pxModel)
        return SkipObject(KWTFalse, instance->GetId());
    }
  }
  CreateObject(-1, nullptr, nullptr);
}

// Called with the stream at the owner id, which is read to stay in step but not applied: the
// object keeps its place. The record goes into a scratch object first, so a broken record leaves
// the existing object untouched.
KWTBoolean GVPasteStream::UpdateExisting(GVObject* object, GVClipIdConverter*) {
  if (GVObject::GetIdSpace() == nullptr) return KWTFalse;
  GVStream& stream = *m_pxStream;
  long ownerId = 0;
  stream >> ownerId;
  if (stream.fail() != 0) {
    Fail();
    return KWTFalse;
  }
  GVObject* scratch = MakeScratch();
  if (scratch == nullptr) {
    Fail();
    return KWTFalse;
  }
  // Removes the scratch on every way out from here. The pointers in the record list below belong
  // to it and must not outlive it.
  struct Drop {
    GVObject* scratch;
    ~Drop() { DropScratch(scratch); }
  } drop{scratch};
  try {
    m_pxVisitor->SetFlush(KWTTrue);
    m_pxVisitor->Visit(scratch);
  } catch (const EXBase&) {
    Fail();
    return KWTFalse;
  }
  if (stream.fail() != 0) {
    Fail();
    return KWTFalse;
  }
  const std::vector<GVProperty*> record = SortedByType(*scratch);
  const std::vector<GVProperty*> held = SortedByType(*object);
  // Both sides ascending by type: what the record lacks is nulled, what it
  // holds is set.
  std::set<std::int16_t> recordTypes;
  for (GVProperty* theirs : record) recordTypes.insert(theirs->GetType());
  // If the record has types 3 and 8 and the object 3 and 5, then 5 is nulled unless it carries the
  // keep flag, and 3 and 8 are set below.
  for (GVProperty* mine : held)
    if (recordTypes.count(mine->GetType()) == 0 && mine->GetFlag(kKeepOnUpdate) != KWTTrue)
      object->NullProperty(mine, nullptr);
  for (GVProperty* theirs : record) {
    const std::int16_t type = theirs->GetType();
    // The object keeps its own id, as it was looked up by that and others may refer to it.
    if (type == ZQProperty::kId || theirs->GetFlag(kKeepOnUpdate) == KWTTrue ||
        theirs->GetFlag(kPreFetch) == KWTTrue)
      continue;
    GVPropertyAccessor* made = theirs->CreateAccessor();
    if (made == nullptr) return KWTFalse;
    KWTReferenceUser hold(made);
    made->GetPropertyValue(theirs, scratch);
    object->SetProperty(type, *made, GVPropertyAccessor::kReplace);
  }
  // Updated objects never enter m_xCreated, from which Finish reports the rest, so they are
  // reported here.
  if (m_pxIds != nullptr) m_pxIds->append(object->GetId());
  return KWTTrue;
}

void GVPasteStream::Finish() {
  // Bound again: a no-op for what a target pass bound already.
  ResolveCreated(0);
  // Reported before the semantics run, so an object that a semantic removes afterwards is still in
  // the result.
  if (m_pxIds != nullptr)
    for (const auto& [id, level] : m_xCreated)
      if (level == 0 && GVObject::ResolveId(id) != nullptr) m_pxIds->append(id);
  GVPasteObjectContext objectContext;
  GVPastePropertyContext propertyContext;
  for (const auto& [id, level] : m_xCreated) {
    // Looked up at each turn, since a semantic fired for an earlier object may have removed this
    // one.
    GVObject* object = GVObject::ResolveId(id);
    if (object == nullptr) continue;
    objectContext.SetValue(level);
    GVObjectSem* vetoer = nullptr;
    // The result is not used: a veto neither undoes the paste nor keeps the property semantics
    // from firing.
    GVObjectSemReg::FireSemantics(GVObjectSem::kPaste, object, vetoer, &objectContext, KWTFalse);
    for (GVProperty* property : object->GetPropertySet().GetProperties())
      GVPropertySemanticRegistry::FireSemantics(GVPropertySemantic::kPaste, property->GetType(),
                                                object, property, &propertyContext);
  }
}
