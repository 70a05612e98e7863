/*
 * Collects objects with their ownees and references into a byte buffer and pastes such a buffer
 * into a model. The copying constructor of GVClipList feeds the given objects to Insert, which
 * records entries and queues further actions on the m_xPending stack; the constructor's loop works
 * these off, PurgeUnresolved drops entries whose dependencies cannot be met, and the rest go to
 * the copy stream by level. The pasting constructor leaves the reading to GVPasteStream.
 * GVClip::CopyTo runs the two in turn over a memory buffer. ModelToken and IsModelToken stand
 * apart and number models.
 */
#include "framework/coremeta/gv_clip.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "framework/coremeta/gv_copy_stream.h"
#include "framework/coremeta/gv_host_messages.h"
#include "framework/coremeta/gv_meta_info.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_paste_stream.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

constexpr std::int16_t kParentType = 152;

unsigned HashObject(GVObject* const& object) {
  return GVIdSpace::HashId(static_cast<long>(reinterpret_cast<std::uintptr_t>(object)));
}

GVClipEntry* EntryOf(const KWTHDict<GVObject*, GVClipEntry*>& entries, GVObject* object) {
  GVClipEntry* entry = nullptr;
  return entries.find(object, entry) == KWTTrue ? entry : nullptr;
}

// Tokens by object and id: an object made later at a freed address has
// another id, so it never takes an old token.
std::map<std::pair<const GVObject*, long>, std::uint32_t>& Tokens() {
  static std::map<std::pair<const GVObject*, long>, std::uint32_t> tokens;
  return tokens;
}

}  // namespace

// Numbering starts at 1: the first model asked for gets 1, the next 2, and the first asked again
// still 1. The 0 that try_emplace puts in for a new model is replaced at once.
std::uint32_t pm::coremeta::ModelToken(const GVObject& model) {
  static std::uint32_t last = 0;
  auto [at, made] = Tokens().try_emplace({&model, model.GetId()}, 0);
  if (made) at->second = ++last;
  return at->second;
}

bool pm::coremeta::IsModelToken(const GVObject& model, std::uint32_t token) {
  auto at = Tokens().find({&model, model.GetId()});
  return at != Tokens().end() && at->second == token;
}

GVObject* pm::coremeta::ParentOf(GVObject* object) {
  if (object == nullptr) return nullptr;
  auto* parent = const_cast<GVProperty*>(object->FindProperty(kParentType, KWTFalse));
  if (parent == nullptr) return nullptr;
  GVSRefRawAccessor raw;
  return raw.GetPropertyValue(parent, object) == KWTTrue ? raw.GetValue() : nullptr;
}

GVClipDependency::~GVClipDependency() = default;
GVClipContext::~GVClipContext() = default;

// One object whose ownees and references are being collected: what its
// collection does, in order, and how far it got.
struct GVClipList::Pending {
  // When dependency is set, the action goes to AddDependency and its level, type and ownerFix are
  // not used; otherwise it goes to Insert, and propertyType and referenceType are not used.
  struct Action {
    bool dependency;
    GVObject* owner;
    GVObject* target;
    std::int16_t propertyType;
    GVFactoryRegistry::clip_reference referenceType;
    std::int16_t level;
    GVClip::entry_type type;
    KWTBoolean ownerFix;
  };
  std::vector<Action> actions;
  std::size_t next = 0;
};

GVClipList::GVClipList(KWTSList<GVObject*>& objects, GVObject& model, mode mode,
                       GVClipIdConverter* converter)
    : m_nMode(mode),
      m_xEntries(HashObject, 3 * objects.entries() + 1),
      m_nGivenCount(static_cast<long>(objects.entries())),
      m_pxConverter(converter) {
  m_pxCopyStream = std::make_unique<GVCopyStream>(&m_xEntries);
  for (GVObject* object : objects.items()) {
    if (object == nullptr) continue;
    // One already brought in by an earlier object is not collected again, but its entry is set to
    // level 0 and kPaste.
    Insert(object->GetOwner(0, GVItem::inherit), object, 0, GVClip::kPaste, KWTFalse);
    // Depth first, as a recursion would: the action of the frame on top
    // may push the frame of the object it brought in.
    while (!m_xPending.empty()) {
      Pending& top = m_xPending.back();
      if (top.next == top.actions.size()) {
        m_xPending.pop_back();
        continue;
      }
      // The action is copied and the counter moved on before anything runs, because Insert may
      // push a new frame onto m_xPending; top is fetched afresh on each round.
      const Pending::Action a = top.actions[top.next++];
      if (a.dependency)
        AddDependency(a.owner, a.target, a.propertyType, a.referenceType);
      else
        Insert(a.owner, a.target, a.level, a.type, a.ownerFix);
    }
  }
  PurgeUnresolved();
  std::vector<GVClipEntry*> sorted;
  // m_xOwnedEntries still holds the purged entries, as the purge takes them out of the dictionary
  // only; the lookup leaves them out here.
  for (const auto& entry : m_xOwnedEntries)
    if (EntryOf(m_xEntries, entry->m_pxObject) == entry.get()) sorted.push_back(entry.get());
  // Equal levels keep the order of collection: A at 0, B at 1 and C at 0 are written as A, C, B.
  std::stable_sort(sorted.begin(), sorted.end(), [](const GVClipEntry* a, const GVClipEntry* b) {
    return a->m_nLevel < b->m_nLevel;
  });
  m_pxCopyStream->WriteHeader(&model);
  for (GVClipEntry* entry : sorted) m_pxCopyStream->WriteEntry(entry);
  m_pxCopyStream->WriteEnd();
  // The copy stream was given this dictionary's address, so it is emptied only once everything is
  // written.
  m_xEntries.clear();
}

GVClipList::GVClipList(KWTSList<GVObject*>& targets, GVObject& model, void* buffer, int size,
                       KWTOrderedVectorT<long>* ids, GVClipIdConverter* converter)
    : m_xEntries(HashObject, 64), m_pxConverter(converter) {
  // m_pxCopyStream stays null in a pasting list, so GetBufferSize gives 0 and CopyBuffer does
  // nothing.
  GVPasteStream paste(&model, buffer, size, ids, converter);
  paste.ReadHeader();
  paste.ReadLeadingEntries();
  paste.ReadEntries(targets, converter);
  paste.Finish();
  m_nPasteError = paste.GetError();
}

GVClipList::~GVClipList() = default;

long GVClipList::GetBufferSize() const {
  return m_pxCopyStream != nullptr ? m_pxCopyStream->GetSize() : 0;
}

void GVClipList::CopyBuffer(void* destination) const {
  if (m_pxCopyStream == nullptr || destination == nullptr) return;
  std::memcpy(destination, m_pxCopyStream->GetBytes(),
              static_cast<std::size_t>(m_pxCopyStream->GetSize()));
}

KWTBoolean GVClipList::Insert(GVObject* owner, GVObject* object, std::int16_t level,
                              GVClip::entry_type type, KWTBoolean ownerFix) {
  if (object == nullptr) return KWTFalse;
  // An object already held is not expanded again, which ends loops of references. Its entry takes
  // the lower level, so 3 met again at 1 becomes 1, and its type can change to kPaste but not
  // back.
  if (GVClipEntry* entry = EntryOf(m_xEntries, object)) {
    if (level < entry->m_nLevel) entry->m_nLevel = level;
    if (entry->m_nType != GVClip::kPaste && type == GVClip::kPaste) entry->m_nType = GVClip::kPaste;
    if (ownerFix == KWTTrue) {
      // Parents may form a loop; each is looked at once.
      std::set<GVObject*> seen;
      // The owner moves up only along the parent chain of the recorded one. If the entry is
      // recorded under G, whose parent is C, an arrival from C moves it to C; an owner that is not
      // on the chain changes nothing.
      for (GVObject* a = pm::coremeta::ParentOf(entry->m_pxOwner);
           a != nullptr && seen.insert(a).second; a = pm::coremeta::ParentOf(a))
        if (a == owner) {
          entry->m_pxOwner = owner;
          break;
        }
    }
    return KWTTrue;
  }
  // Each entry is allocated on its own, so the raw pointers in the dictionary stay good as
  // m_xOwnedEntries grows.
  m_xOwnedEntries.push_back(std::make_unique<GVClipEntry>(GVClipEntry{object, owner, level, type}));
  m_xEntries.insertKeyAndValue(object, m_xOwnedEntries.back().get());
  Expand(object, level, type);
  return KWTTrue;
}

void GVClipList::Expand(GVObject* object, std::int16_t level, GVClip::entry_type type) {
  // The new frame must be pushed first, since AddOwnees and AddReferences append to the back of
  // m_xPending. They merely queue actions, ownees ahead of references, so this frame stays on top
  // until both are done.
  m_xPending.emplace_back();
  AddOwnees(object, level, type);
  AddReferences(object, level, type);
}

void GVClipList::AddOwnees(GVObject* object, std::int16_t level, GVClip::entry_type type) {
  GVOwneeListIter it(object, nullptr, nullptr);
  while (++it == KWTTrue)
    m_xPending.back().actions.push_back(
        {false, object, it.GetValue(), 0, 0, static_cast<std::int16_t>(level + 1), type, KWTFalse});
}

void GVClipList::AddReferences(GVObject* object, std::int16_t level, GVClip::entry_type type) {
  GVPropertyListIter it(object, nullptr, nullptr);
  while (++it == KWTTrue) AddReference(object, it.GetValue(), level, type, KWTFalse);
  KWTOrderedVectorT<std::int16_t> inheritable(64);
  if (GVMetaInfo::GetInheritableProperties(object->GetType(), inheritable) != KWTTrue) return;
  for (std::size_t i = 0; i < inheritable.entries(); ++i) {
    std::set<GVObject*> seen;
    // The walk takes the property from the nearest ancestor that holds it and passes it on as a
    // reference of the object itself, with ownerFix set. The object's own properties were dealt
    // with above.
    for (GVObject* a = object; a != nullptr && seen.insert(a).second;
         a = pm::coremeta::ParentOf(a)) {
      const GVProperty* held = a->FindProperty(inheritable[i], KWTFalse);
      if (held != nullptr && a != object) {
        AddReference(object, const_cast<GVProperty*>(held), level, type, KWTTrue);
        break;
      }
    }
  }
}

void GVClipList::AddReference(GVObject* object, GVProperty* property, std::int16_t level,
                              GVClip::entry_type type, KWTBoolean ownerFix) {
  if (property == nullptr || property->GetFlag(GVProperty::kNulled) == KWTTrue) return;
  const std::int16_t code = property->GetType();
  const std::int16_t valueType = GVFactoryRegistry::Translate(code, KWTFalse);
  GVFactoryRegistry::clip_reference reference =
      GVFactoryRegistry::GetClipFlag(object->GetType(), code);
  const bool isReference =
      valueType == ZQProperty::kReference || valueType == ZQProperty::kReferenceList;
  // A reference without a clip flag is reported and then treated as 1, so its target is still
  // brought in; other value types pass without a message.
  if (reference == GVFactoryRegistry::kClipUndefined && isReference) {
    char objectType[16], propertyType[16];
    std::snprintf(objectType, sizeof objectType, "%d", object->GetType());
    std::snprintf(propertyType, sizeof propertyType, "%d", code);
    pm::coremeta::ShowHostMessage(pm::coremeta::kRegistryInterface,
                                  pm::coremeta::kHostMsgNoClipFlag,
                                  {KWTString(objectType), KWTString(propertyType)}, 48);
    reference = 1;
  } else if (reference == GVFactoryRegistry::kClipRegistry) {
    reference = 2;
  }
  if (valueType == ZQProperty::kReference) {
    // Raw and without the object: no semantics, and a pre-fetch reference
    // is not read.
    GVSRefRawAccessor raw;
    if (raw.GetPropertyValue(property, nullptr) == KWTTrue && raw.GetValue() != nullptr)
      AddReferenceObject(object, raw.GetValue(), code, level, type, reference, ownerFix);
  } else if (valueType == ZQProperty::kReferenceList) {
    if (auto* list = dynamic_cast<GVVPropertyT<GVObject*>*>(property))
      for (GVObject* target : list->GetValueList().items())
        if (target != nullptr)
          AddReferenceObject(object, target, code, level, type, reference, ownerFix);
  }
}

void GVClipList::AddReferenceObject(GVObject* object, GVObject* target, std::int16_t propertyType,
                                    std::int16_t level, GVClip::entry_type type,
                                    GVFactoryRegistry::clip_reference referenceType,
                                    KWTBoolean ownerFix) {
  std::vector<Pending::Action>& actions = m_xPending.back().actions;
  const auto next = static_cast<std::int16_t>(level + 1);
  // The flag is a set of bits: 2 queues a dependency, 1 brings the target in one level down, and 4
  // does so only in converted mode when the converter has no id for the target. With 3 at level 2,
  // a dependency is queued first and then an insert at level 3.
  if ((referenceType & 2) != 0)
    actions.push_back({true, object, target, propertyType, referenceType, level, type, ownerFix});
  if ((referenceType & 1) != 0)
    actions.push_back({false, object, target, propertyType, 0, next, type, ownerFix});
  if ((referenceType & 4) != 0 && m_nMode == converted && m_pxConverter != nullptr &&
      m_pxConverter->ConvertId(target->GetId()) == 0)
    actions.push_back({false, object, target, propertyType, 0, next, type, ownerFix});
}

void GVClipList::AddDependency(GVObject* dependent, GVObject* provider, std::int16_t propertyType,
                               GVFactoryRegistry::clip_reference referenceType) {
  if (m_pxDependencies == nullptr)
    m_pxDependencies =
        std::make_unique<GVClipDependencyList>(static_cast<std::size_t>(m_nGivenCount + 1));
  m_pxDependencies->append(GVClipDependency(dependent, provider, propertyType, referenceType));
}

void GVClipList::PurgeUnresolved() {
  if (m_pxDependencies != nullptr && m_pxDependencies->entries() > 0) {
    auto current = std::move(m_pxDependencies);
    auto next = std::make_unique<GVClipDependencyList>(current->entries());
    long removed = 0;
    // Removing a dependent can leave another without its provider, so passes repeat until one
    // removes nothing. Say A needs B and B needs C, listed in that order, and C is neither
    // collected nor converted: the first pass keeps A's dependency and removes B, the second
    // removes A, and the third ends the loop.
    do {
      removed = 0;
      for (std::size_t i = 0; i < current->entries(); ++i) {
        const GVClipDependency& d = (*current)[i];
        if (EntryOf(m_xEntries, d.GetProvider()) != nullptr ||
            (m_pxConverter != nullptr && m_pxConverter->ConvertId(d.GetProvider()->GetId()) != 0)) {
          next->append(d);
        } else {
          m_xEntries.remove(d.GetDependent());
          ++removed;
        }
      }
      std::swap(current, next);
      next->clear();
    } while (removed > 0);
  }
  m_pxDependencies.reset();
}

KWTBoolean GVClip::CopyTo(KWTSList<GVObject*>& sources, GVObject& sourceModel,
                          KWTSList<GVObject*>& targets, GVObject& targetModel,
                          GVClipIdConverter* converter, KWTOrderedVectorT<long>* ids) {
  GVClipList copy(sources, sourceModel,
                  converter != nullptr ? GVClipList::converted : GVClipList::plain, converter);
  const long size = copy.GetBufferSize();
  if (size <= 0) return KWTFalse;
  std::vector<char> memory(static_cast<std::size_t>(size));
  copy.CopyBuffer(memory.data());
  KWTOrderedVectorT<long> local(64);
  // The ids are gathered even when the caller wants none, since their number decides the return
  // value.
  KWTOrderedVectorT<long>* result = ids != nullptr ? ids : &local;
  GVClipList paste(targets, targetModel, memory.data(), static_cast<int>(size), result, converter);
  return ToKWTBoolean(result->entries() > 0);
}
