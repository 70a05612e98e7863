// The base object's identity against another image and the linking of its
// updates in an update script.
#include "repository/repobridge/gv_base_object.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <typeinfo>

#include "framework/coremeta/gv_ref.h"
#include "framework/coretools/kwt_cast.h"

#include "repository/repobridge/bridge_calls.h"
#include "repository/repobridge/code_ids.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/ref_visitors.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repomodels/pair_prefetch.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

void CGVBaseObject::ForgetCoreObject() {
  if (m_pxCoreObject == nullptr) return;
  if (CGVClassFactory* factory = CGVClassFactory::Existing()) factory->RemoveFromWrapperMap(this);
  m_pxCoreObject->RemoveSubscriber(this, GVSubject::kOwner);
  m_pxCoreObject = nullptr;
}

// --- Identity ---

TVRCOMP CGVBaseObject::CompareIdentity(CQNObject* other) {
  const TVRCOMP verdict = CompareObjectIdentity(other);
  return verdict == kTvrCompSame ? CompareContextIdentity(other) : verdict;
}

TVRCOMP CGVBaseObject::CompareIdentityWithIdenticalContexts(CQNObject* other) {
  return CompareObjectIdentity(other);
}

bool CGVBaseObject::IdentityFollowsKeys() {
  CGVClassFactory* factory = CGVClassFactory::Existing();
  return factory == nullptr || !factory->HasBaseIdentityComparisons() ||
         !factory->HasBaseIdentityComparison(GetZenthraTypeCode());
}

TVRCOMP CGVBaseObject::CompareObjectIdentity(CQNObject* other) {
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  auto* wrapper = KWTKnownCast<CGVBaseObject>(other);
  TVRCOMP verdict = kTvrCompUndetermined;
  if (wrapper != nullptr) {
    switch (factory->CompareBaseIdentity(this, wrapper)) {
      case CGVAbstractBaseCompareIdent::kSame:
        verdict = kTvrCompSame;
        break;
      case CGVAbstractBaseCompareIdent::kDifferent:
        verdict = kTvrCompDifferent;
        break;
      default:
        break;
    }
  }
  if (verdict == kTvrCompUndetermined) verdict = CQNPluginObject::CompareIdentity(other);
  if (verdict != kTvrCompUndetermined) return verdict;
  if (wrapper == nullptr) return kTvrCompDifferent;
  return factory->CompareIdentity(this, wrapper) == KWTTrue ? kTvrCompSame : kTvrCompDifferent;
}

TVRCOMP CGVBaseObject::CompareContextIdentity(CQNObject* other) {
  if (other == nullptr || IsOriginIdNull() || other->IsOriginIdNull()) return kTvrCompSame;
  CQNObject* mine = GetContext();
  CQNObject* theirs = other->GetContext();
  if (mine == nullptr && theirs == nullptr) return kTvrCompSame;
  // Contexts that compare the same decide without asking the classes
  // (a lookup of the class's row), which only a difference needs.
  TVRCOMP contexts = kTvrCompDifferent;
  if (mine != nullptr && theirs != nullptr) {
    contexts = mine->CompareIdentity(theirs);
    if (contexts == kTvrCompSame) return kTvrCompSame;
  }
  // Two models are never told apart by their containers.
  CQNClassFactory* classes = CQNObject::GetCurrentClassFactory();
  if (classes != nullptr && classes->IsPersistenceUnit(this) && classes->IsPersistenceUnit(other))
    return kTvrCompSame;
  return contexts;
}

// --- Comparison of a pair ---

namespace {

// The script builder's hint for a wrapper about to be paired or compared:
// its framework object (stage 0), then that object's property segments and
// the properties in them (stage 1), which the identity and property
// comparisons read.
void PrefetchCoreObject(CQNObject* object, int stage) {
  auto* wrapper = KWTKnownCast<CGVBaseObject>(object);
  const GVObject* core = wrapper != nullptr ? wrapper->GetCoreObject() : nullptr;
  if (core == nullptr) return;
  const GVPropertySet& properties = core->GetPropertySet();
  if (stage == 0) {
    __builtin_prefetch(core);
    __builtin_prefetch(&properties);
    return;
  }
  // The segments are read as they arrive (each names the next); a long
  // chain is left after a few segments.
  int segments = 0;
  for (auto* segment = properties.GetFirstSegment(); segment != nullptr && segments < 4;
       segment = segment->next, ++segments) {
    __builtin_prefetch(segment->next);
    for (GVProperty* property : segment->slots)
      if (property != nullptr) __builtin_prefetch(property);
  }
}

const bool kPrefetchSet = (pm::repomodels::SetPairPrefetch(&PrefetchCoreObject), true);

}  // namespace

int CGVBaseObject::IsModified(CQNObject* other) {
  // Two wrappers' names are read from their framework objects and compared
  // as their GetName texts, without making those texts.
  auto sameNames = [](CQNObject* a, CQNObject* b) {
    auto* theirs = KWTKnownCast<CGVBaseObject>(b);
    if (theirs == nullptr) {
      const char* x = a->GetName();
      const char* y = b->GetName();
      return std::strcmp(x != nullptr ? x : "", y != nullptr ? y : "") == 0;
    }
    KWTString mine, their;
    const bool found = static_cast<CGVBaseObject*>(a)->GetObjectName(mine) == KWTTrue;
    const bool theirFound = theirs->GetObjectName(their) == KWTTrue;
    const std::string_view x =
        found ? NameAsGiven(std::string_view(mine.data(), mine.length())) : std::string_view();
    const std::string_view y = theirFound
                                   ? NameAsGiven(std::string_view(their.data(), their.length()))
                                   : std::string_view();
    return x == y;
  };
  return pm::repomodels::IsModifiedBy(
      this, other,
      [](CQNObject* a, CQNObject* b) {
        return static_cast<CGVBaseObject*>(a)->CompareCoreProperties(b);
      },
      sameNames);
}

namespace {

// What CGVObjectIdFilter passes: a valued property but Id and QuillonId.
bool IsComparedProperty(const GVProperty* property) {
  return property != nullptr && property->GetType() != ZQProperty::kId &&
         property->GetType() != ZQProperty::kQuillonId &&
         property->GetFlag(CGVBaseObject::kNoValueFlag) != KWTTrue;
}

// A property as a single reference or a reference list, or neither, by
// its dynamic type: the kind and the pointer adjustment are remembered per
// type (a comparison asks for every property of both images, of a handful
// of types), as KWTKnownCast remembers one cast.
struct RefView {
  GVSRef* single = nullptr;
  GVVRef* list = nullptr;
};

RefView RefViewOf(GVProperty* property) {
  enum class Kind { kNone, kSingle, kList };
  struct Known {
    const std::type_info* type = nullptr;
    Kind kind = Kind::kNone;
    std::ptrdiff_t delta = 0;  // from the property to the reference
  };
  constexpr std::size_t kSlots = 16;
  thread_local Known known[kSlots];
  const std::type_info* type = &typeid(*property);
  Known& slot = known[(reinterpret_cast<std::uintptr_t>(type) / alignof(std::type_info)) % kSlots];
  auto* at = reinterpret_cast<char*>(property);
  if (slot.type != type) {
    slot = Known{type, Kind::kNone, 0};
    if (auto* single = KWTKnownCast<GVSRef>(property)) {
      slot.kind = Kind::kSingle;
      slot.delta = reinterpret_cast<char*>(single) - at;
    } else if (auto* list = KWTKnownCast<GVVRef>(property)) {
      slot.kind = Kind::kList;
      slot.delta = reinterpret_cast<char*>(list) - at;
    }
  }
  RefView view;
  if (slot.kind == Kind::kSingle) view.single = reinterpret_cast<GVSRef*>(at + slot.delta);
  if (slot.kind == Kind::kList) view.list = reinterpret_cast<GVVRef*>(at + slot.delta);
  return view;
}

long ComparedPropertyCount(const GVObject* object) {
  long count = 0;
  for (GVProperty* property : object->GetPropertySet()) count += IsComparedProperty(property);
  return count;
}

}  // namespace

TVRCOMP CGVBaseObject::CompareCoreProperties(CQNObject* other) {
  auto* wrapper = KWTKnownCast<CGVBaseObject>(other);
  CGVClassFactory* factory = CGVClassFactory::Existing();
  // Another class host may hand out other property handles or iterators:
  // only the bridge's own ones are known to read what the walk below reads.
  const bool ownHandles =
      typeid(pm::repobridge::CurrentBridgeClassHost()) == typeid(pm::repobridge::BridgeClasses);
  if (wrapper == nullptr || factory == nullptr || m_pxCoreObject == nullptr ||
      wrapper->m_pxCoreObject == nullptr || !ownHandles)
    return ComparePhysicalProps(other);
  TVRCOMP result = kTvrCompSame;
  // Each property of one side, in set order (as a handle iterator walks
  // them), against the other side's valued property of
  // the code its repository id maps back to: values differ as the handles'
  // CompareValue finds, and a missing counterpart of a valued property is
  // a difference. Answers how many properties it walked.
  //
  // Paired objects most often hold their properties in the same order, so
  // the counterpart is looked for first in the other side's slot at the
  // same place. That slot is the one the lookup finds when it holds the
  // code and no slot before it can: every slot before it was taken or free
  // as this side's was and held the same key, and none of those keys was
  // the code (a bit per key, many keys to a bit, tells; a set bit makes the
  // lookup decide).
  auto walk = [&](const GVObject* from, CGVBaseObject* against, bool compareValues) {
    using Set = pm::coremeta::SegmentedSet<GVProperty*>;
    GVObject* target = against->m_pxCoreObject;
    const Set::Segment* theirs = target->GetPropertySet().GetFirstSegment();
    bool aligned = true;
    std::uint64_t keysBefore = 0;
    auto bit = [](std::int16_t key) {
      return std::uint64_t{1} << (static_cast<std::uint16_t>(key) % 64u);
    };
    long walked = 0;
    for (const Set::Segment* mine = from->GetPropertySet().GetFirstSegment(); mine != nullptr;
         mine = mine->next, theirs = theirs != nullptr ? theirs->next : nullptr) {
      for (unsigned slot = 0; slot < Set::kSlots; ++slot) {
        GVProperty* property = mine->slots[slot];
        // Their slot here, while every slot before it matched.
        GVProperty* there = nullptr;
        std::int16_t thereKey = 0;
        const bool inStep = aligned && theirs != nullptr;
        if (inStep) {
          there = theirs->slots[slot];
          thereKey = theirs->keys[slot];
        }
        const std::uint64_t before = keysBefore;
        aligned = inStep && (there == nullptr) == (property == nullptr) &&
                  (property == nullptr || thereKey == mine->keys[slot]);
        if (property != nullptr) keysBefore |= bit(mine->keys[slot]);
        if (!IsComparedProperty(property)) continue;
        ++walked;
        const std::int16_t code = property->GetType();
        // The code through its repository id and back (what
        // GetZenthraPropCode(GetQuillonPropCode(code)) answers).
        const std::int16_t theirCode = pm::repobridge::PropertyCodeOfCode(code);
        // A held, valued property is the one a lookup with nulls included
        // finds too: each side is looked up once.
        const GVProperty* counterpart = nullptr;
        if (theirCode == 0) {
          counterpart = nullptr;
        } else if (there != nullptr && thereKey == theirCode && theirCode != ZQProperty::kId &&
                   (before & bit(theirCode)) == 0) {
          const bool valueless = there->GetFlag(GVProperty::kNulled) == KWTTrue &&
                                 there->GetFlag(GVProperty::kPreFetch) != KWTTrue;
          counterpart = valueless ? nullptr : there;
        } else {
          counterpart = target->FindProperty(theirCode, KWTFalse);
        }
        if (counterpart == nullptr) {
          result = kTvrCompDifferent;
          return walked;
        }
        if (!compareValues) continue;
        // References by their targets' identity in any order, other values
        // by the framework's own comparison. Only the reference kinds take
        // the comparing visitor; the cast decides as their AcceptVisitor's.
        bool equal;
        const RefView ref = RefViewOf(property);
        if (ref.single != nullptr) {
          CGVRefCompareVisitor visitor(target, theirCode, factory);
          visitor.SetOrdered(0);
          visitor.SetTheirProperty(counterpart);
          visitor.VisitType(ref.single);
          equal = visitor.GetEqual() != 0;
        } else if (ref.list != nullptr) {
          CGVRefCompareVisitor visitor(target, theirCode, factory);
          visitor.SetOrdered(0);
          visitor.VisitType(ref.list);
          equal = visitor.GetEqual() != 0;
        } else {
          equal = property->IsEqualTo(counterpart, KWTFalse) == KWTTrue;
        }
        if (!equal) {
          result = kTvrCompDifferent;
          return walked;
        }
      }
    }
    return walked;
  };
  const long myCount = walk(m_pxCoreObject, wrapper, true);
  if (result != kTvrCompSame) return result;
  const long theirCount = ComparedPropertyCount(wrapper->m_pxCoreObject);
  if (myCount != theirCount && theirCount > 0) walk(wrapper->m_pxCoreObject, this, false);
  return result;
}

int CGVBaseObject::IsInContextChain(CQNObject* object) {
  if (object == nullptr) return 0;
  for (CQNObject* step = this; step != nullptr; step = step->GetContext())
    if (step == object) return 1;
  return 0;
}

// --- Update linking ---

CQNUpdate* CGVBaseObject::FindPropertyUpdate(std::int16_t code) {
  const unsigned short id = GetQuillonPropCode(code);
  return id != 0 ? FindPhysPropUpdate(id) : nullptr;
}

void CGVBaseObject::FindAndLinkRelatedUpdates(CQNUpdate* update, CQNUpdateScript* script) {
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  CQNUpdate* own = FindCreateDeleteUpdate(script);
  CGVBaseObject* target = this;
  if (own == nullptr && update != nullptr)
    if (auto* second = KWTKnownCast<CGVBaseObject>(update->Get2ndObject())) target = second;
  factory->FireUpdateLinkSem(target, update, script);
  CQNPluginObject::FindAndLinkRelatedUpdates(update, script);
  if (factory->HavePropogationMaps() != KWTTrue) return;
  if (own == nullptr)
    target->FindAndLinkRelatedPropUpdates(update, script);
  else if (own->IsCreate())
    FindAndLinkRelatedPropCreates(update, script);
  else if (own->IsDelete())
    FindAndLinkRelatedPropDeletes(update, script);
}

namespace {

template <class Visitor>
void VisitPropagation(CGVBaseObject* object, Visitor& visitor) {
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  KWTOrderedVectorT<std::int16_t>* types =
      factory->GetCreateDeletePropogation(object->GetZenthraTypeCode());
  GVObject* core = object->GetCoreObject();
  if (types == nullptr || core == nullptr) return;
  for (std::size_t i = 0; i < types->entries(); ++i) core->VisitProperty((*types)[i], &visitor);
}

}  // namespace

void CGVBaseObject::FindAndLinkRelatedPropCreates(CQNUpdate* update, CQNUpdateScript* script) {
  if (update == nullptr || !update->IsCreate()) return;
  LinkPropUpdatesBelowObjUpdate(update, script);
  CGVCreateLinkVisitor visitor(update, script, this);
  VisitPropagation(this, visitor);
}

void CGVBaseObject::FindAndLinkRelatedPropDeletes(CQNUpdate* update, CQNUpdateScript* script) {
  if (update == nullptr || !update->IsDelete()) return;
  LinkPropUpdatesBelowObjUpdate(update, script);
  CGVDeleteLinkVisitor visitor(update, script, this);
  VisitPropagation(this, visitor);
}

void CGVBaseObject::FindAndLinkRelatedPropUpdates(CQNUpdate* update, CQNUpdateScript* script) {
  if (update == nullptr || m_pxCoreObject == nullptr) return;
  const std::int16_t code =
      GetZenthraPropCode(static_cast<unsigned short>(update->GetPropertyId()));
  if (code == 0) return;
  CGVLinkRefToCreateVisitor visitor(update, script);
  m_pxCoreObject->VisitProperty(code, &visitor);
}

void CGVBaseObject::LinkPropUpdatesBelowObjUpdate(CQNUpdate* objectUpdate,
                                                  CQNUpdateScript* script) {
  if (objectUpdate == nullptr || script == nullptr) return;
  for (CQNUpdate* u = GetFirstUpdate(); u != nullptr; u = u->GetNextInObjectUpdateChain()) {
    if (u == objectUpdate || u->GetParentCount() != 0) continue;
    const unsigned short kind = u->GetUpdateClass();
    if (kind == CQNRepository::m_nDoSetProperty || kind == CQNRepository::m_nDoSetFeature ||
        kind == CQNRepository::m_nDoSetPhysicalProp || kind == CQNRepository::m_nDoSetPermission ||
        kind == CQNRepository::m_nDoAddMember || kind == CQNRepository::m_nDoRemoveMember)
      script->LinkParentChild(objectUpdate, u);
  }
}
