/*
 * Implements properties that refer to other objects, one at a time or as a list, and the steps
 * that undo such references when objects go away. Streams carry ids instead of pointers: a restore
 * keeps the ids and marks the property unresolved, and ResolveIds later looks the objects up and
 * writes them through a raw accessor. That write goes through ApplyEdit with a store step that
 * also moves the owner's subscriptions from the old targets to the new ones, so value and
 * subscriptions change together. The last part drops subscriptions for whole trees being removed
 * and clears references to a destroyed object.
 */
#include "framework/coremeta/gv_ref.h"

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/coremeta/ex_base.h"
#include "framework/coremeta/gv_event.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/coremeta/gv_walker.h"

namespace {

// The subscription kind under which an owner is entered with its targets. Adding and removing must
// use the same value, or the entries made here would not be found again.
constexpr unsigned kHolder = 4;

// Null maps to 0, which is therefore the id that stands for an empty reference in streams and
// comparisons.
long IdOf(const GVObject* object) { return object != nullptr ? object->GetId() : 0; }

void Subscribe(GVObject* owner, GVObject* target) {
  if (owner != nullptr && target != nullptr) target->AddSubscriber(owner, kHolder);
}
void Unsubscribe(GVObject* owner, GVObject* target) {
  if (owner != nullptr && target != nullptr) target->RemoveSubscriber(owner, kHolder);
}

[[noreturn]] void Unexpected(const char* line) {
  throw EXUnexpected(KWTString("GVRefProperty"), KWTString(line));
}

// The owner given to the edit running in an accessor's store.
thread_local GVObject* t_pxEditOwner = nullptr;

// Hands the owner to the store steps below, which capture nothing and so cannot carry it
// themselves. The previous owner is put back on scope exit, also when an exception passes, so an
// edit started from within another one does not lose the outer owner.
struct EditOwner {
  explicit EditOwner(GVObject* owner) : m_pxSaved(t_pxEditOwner) { t_pxEditOwner = owner; }
  ~EditOwner() { t_pxEditOwner = m_pxSaved; }
  GVObject* m_pxSaved;
};

}  // namespace

GVIdConverter::~GVIdConverter() = default;
GVResolvingAccessor::~GVResolvingAccessor() = default;
GVPropertyIter::~GVPropertyIter() = default;

// --- single reference ----------------------------------------------------------

GVSRef::~GVSRef() = default;

std::string GVSRef::DumpValue() const {
  GVObject* target = GetValue();
  if (GetFlag(kUnresolved) == KWTTrue) return ", Id=" + std::to_string(m_nStoredId);
  return ", Id=" + (target != nullptr ? std::to_string(target->GetId()) : "<null reference>");
}

unsigned GVSRef::Dump(std::ofstream& stream, long level) {
  GVProperty::Dump(stream, level);
  stream << DumpValue();
  return 0;
}

KWTBoolean GVSRef::IsEqualTo(const GVProperty* other, KWTBoolean) const {
  if (other == nullptr || other->GetType() != GetType()) return KWTFalse;
  auto* same = dynamic_cast<const GVSRef*>(other);
  if (same == nullptr) return KWTFalse;
  // Compares by id, so an unresolved reference with stored id 42 equals a resolved one whose
  // target has id 42. Two objects with the same id in different id spaces count as the same
  // target.
  auto key = [](const GVSRef& r) {
    return r.GetFlag(kUnresolved) == KWTTrue ? r.m_nStoredId : IdOf(r.GetValue());
  };
  return ToKWTBoolean(key(*this) == key(*same));
}

void GVSRef::SaveTo(GVStream& stream) {
  GVProperty::SaveTo(stream);
  // An unresolved reference writes its stored id; its pointer slot is null, so IdOf would save 0
  // and lose the target.
  stream << (GetFlag(kUnresolved) == KWTTrue ? m_nStoredId : IdOf(GetValue()));
}

void GVSRef::RestoreFrom(GVStream& stream) {
  GVProperty::RestoreFrom(stream);
  long id = 0;
  stream >> id;
  if (stream.fail() != 0) return;
  // Ids are not objects: the pointer slot holds none while unresolved; the
  // nulled bit stays as the flag word gave it.
  const KWTBoolean nulled = GetFlag(kNulled);
  GVSPropertyT<GVObject*>::SetValue(nullptr);
  SetFlagRaw(kNulled, nulled);
  m_nStoredId = id;
  SetFlagRaw(kUnresolved, KWTTrue);
}

void GVSRef::RestoreFrom(GVStream& stream, GVPropertyAccessor& accessor) {
  GVProperty::RestoreFrom(stream, accessor);
  long id = 0;
  stream >> id;
  if (stream.fail() != 0) return;
  // The id has already been read from the stream, so the position is right for the next property
  // even when the accessor is of another class and takes nothing. The property's own stored id is
  // not touched.
  if (auto* ref = dynamic_cast<GVSRefAccessor*>(&accessor)) {
    ref->SetStoredId(id);
    ref->SetValue(nullptr);
  }
}

// Turns the stored id into a pointer. Id 0 is a valid null reference and is written as such. Any
// other id is tried in the space first and through the converter only if that fails: with 12
// unknown and converted to 40, the object with id 40 becomes the target. The answer is false only
// when neither way finds an object; the stored id is then kept.
KWTBoolean GVSRef::ResolveIds(GVIdSpace& space, GVObject& owner, KWTBoolean,
                              GVIdConverter* converter) {
  if (GetFlag(kUnresolved) != KWTTrue) return KWTTrue;
  GVObject* found = nullptr;
  if (m_nStoredId != 0) {
    found = space.ResolveId(m_nStoredId);
    if (found == nullptr && converter != nullptr) {
      const long converted = converter->ConvertId(m_nStoredId);
      if (converted != 0) found = space.ResolveId(converted);
    }
    if (found == nullptr) {
      GVSPropertyT<GVObject*>::SetValue(nullptr);
      SetFlagRaw(kNulled, KWTTrue);
      return KWTFalse;
    }
  }
  KWTReferenceUser hold(CreateRawAccessor());
  auto* raw = dynamic_cast<GVSRefRawAccessor*>(static_cast<GVPropertyAccessor*>(hold()));
  if (raw == nullptr) Unexpected("raw accessor of a single reference");
  raw->SetValue(found);
  // Only the accessor's copy of the flags loses kUnresolved here. The property still has it when
  // SetPropertyValue compares values, so resolving to null is not mistaken for an unchanged value.
  raw->SetFlags(static_cast<std::uint16_t>(GetFlags() & ~kUnresolved));
  raw->SetPropertyValue(this, &owner, 0x000A);
  return KWTTrue;
}

// Moves the reference to the object that has the same id in the given space. If the space knows no
// such object, the present target stays and is written back.
void GVSRef::Rebind(GVIdSpace& space, GVObject& owner) {
  KWTReferenceUser hold(CreateRawAccessor());
  auto* raw = static_cast<GVSRefRawAccessor*>(static_cast<GVPropertyAccessor*>(hold()));
  if (raw->GetPropertyValue(this, &owner) != KWTTrue) return;
  if (GVObject* other = space.ResolveId(IdOf(raw->GetValue()))) raw->SetValue(other);
  raw->SetPropertyValue(this, &owner, GVPropertyAccessor::kReplace);
}

GVPropertyAccessor* GVSRef::CreateAccessor() const { return new GVSRefAccessor; }
GVPropertyAccessor* GVSRef::CreateRawAccessor() const { return new GVSRefRawAccessor; }

void GVSRef::AcceptVisitor(GVVisitor* visitor) {
  if (auto* refs = dynamic_cast<GVRefVisitor*>(visitor)) refs->VisitType(this);
}

GVSRefRawAccessor::~GVSRefRawAccessor() = default;

KWTBoolean GVSRefRawAccessor::SetPropertyValue(GVProperty* property, GVObject* object,
                                               long editFlags) {
  auto* ref = PropertyCast<GVSRef>(property);
  if (ref == nullptr) return KWTFalse;
  // A nulled or unresolved reference is never reported as equal, since its pointer does not tell
  // what it stands for.
  const bool equal = ref->GetFlag(GVProperty::kNulled) != KWTTrue &&
                     ref->GetFlag(GVProperty::kUnresolved) != KWTTrue &&
                     ref->GetValue() == GetValue();
  EditOwner edit(object);
  return ApplyEdit(property, object, editFlags, equal,
                   [](GVPropertyAccessor& a, GVProperty& p, long) {
                     auto& self = static_cast<GVSRefRawAccessor&>(a);
                     auto& target = static_cast<GVSRef&>(p);
                     // An unresolved reference has no target it could be subscribed to. For the
                     // others the old target must be released before SetValue overwrites the
                     // pointer, and before the new subscription is made: if both are the same
                     // object, removing last could take away the entry just added.
                     if (target.GetFlag(GVProperty::kUnresolved) != KWTTrue)
                       Unsubscribe(t_pxEditOwner, target.GetValue());
                     target.GVSPropertyT<GVObject*>::SetValue(self.GetValue());
                     target.m_nStoredId = 0;
                     Subscribe(t_pxEditOwner, self.GetValue());
                   });
}

// Only tells whether the stored id names an object in the space; the accessor's value is left
// alone.
KWTBoolean GVSRefRawAccessor::ResolveIds(GVIdSpace& space) {
  return ToKWTBoolean(space.ResolveId(m_nStoredId) != nullptr);
}

// --- list reference ------------------------------------------------------------

GVVRef::~GVVRef() = default;

std::string GVVRef::DumpValue() const {
  std::string text = ", Ids=";
  if (GetFlag(kUnresolved) == KWTTrue) {
    for (long id : m_xStoredIds) text += std::to_string(id) + " ";
    return text;
  }
  for (GVObject* target : const_cast<GVVRef*>(this)->GetValueList().items())
    text += (target != nullptr ? std::to_string(target->GetId()) : "<null reference>") + " ";
  return text;
}

unsigned GVVRef::Dump(std::ofstream& stream, long level) {
  GVProperty::Dump(stream, level);
  stream << DumpValue();
  return 0;
}

namespace {
// Gives the ids in list order, with 0 for a null entry, whether or not the list is resolved. The
// order therefore counts in IsEqualTo: 3, 5 and 5, 3 are different values.
std::vector<long> IdsOf(const GVVRef& ref) {
  if (ref.GetFlag(GVProperty::kUnresolved) == KWTTrue) return ref.GetStoredIds();
  std::vector<long> ids;
  for (GVObject* target : const_cast<GVVRef&>(ref).GetValueList().items())
    ids.push_back(IdOf(target));
  return ids;
}
}  // namespace

KWTBoolean GVVRef::IsEqualTo(const GVProperty* other, KWTBoolean) const {
  if (other == nullptr || other->GetType() != GetType()) return KWTFalse;
  auto* same = dynamic_cast<const GVVRef*>(other);
  return ToKWTBoolean(same != nullptr && IdsOf(*this) == IdsOf(*same));
}

void GVVRef::SaveTo(GVStream& stream) {
  GVProperty::SaveTo(stream);
  const std::vector<long> ids = IdsOf(*this);
  // Targets 3, null and 5 are written as the count 3 followed by 3, 0 and 5, the layout that
  // ReadIds expects.
  stream << static_cast<long>(ids.size());
  for (long id : ids) stream << id;
}

namespace {
// A count and that many ids; false with nothing kept when the stream fails.
bool ReadIds(GVStream& stream, std::vector<long>& ids) {
  long count = 0;
  if (stream.ReadCount(count) != KWTTrue) return false;
  // Ids are gathered one by one without reserving room for the announced count, so a count larger
  // than the stream holds ends at the first failed read instead of in a huge allocation.
  std::vector<long> read;
  for (long i = 0; i < count; ++i) {
    long id = 0;
    stream >> id;
    if (stream.fail() != 0) return false;
    read.push_back(id);
  }
  ids = std::move(read);
  return true;
}
}  // namespace

void GVVRef::RestoreFrom(GVStream& stream) {
  GetValueList().clear();
  m_xStoredIds.clear();
  GVProperty::RestoreFrom(stream);
  if (stream.fail() != 0) return;
  // Set after the base class has restored the flag word, which could overwrite it. If reading the
  // ids fails, the property is left unresolved with no stored ids, as both lists were cleared at
  // the start.
  SetFlagRaw(kUnresolved, KWTTrue);
  ReadIds(stream, m_xStoredIds);
}

void GVVRef::RestoreFrom(GVStream& stream, GVPropertyAccessor& accessor) {
  GVProperty::RestoreFrom(stream, accessor);
  std::vector<long> ids;
  if (stream.fail() != 0 || !ReadIds(stream, ids)) return;
  if (auto* ref = dynamic_cast<GVVRefAccessor*>(&accessor)) {
    ref->GetValueList().clear();
    ref->SetStoredIds(std::move(ids));
  }
}

// Looks all ids up before the property's list is touched. An id without an object, 0 included,
// makes a strict call fail with only the nulled bit set; otherwise it is dropped, so 3, 9, 5 with
// 9 unknown becomes a list of two. Once the list is written, the answer tells whether the
// converter was needed for at least one target.
KWTBoolean GVVRef::ResolveIds(GVIdSpace& space, GVObject& owner, KWTBoolean strict,
                              GVIdConverter* converter) {
  if (GetFlag(kUnresolved) != KWTTrue) return KWTTrue;
  std::vector<GVObject*> found;
  bool throughConverter = false;
  for (long id : m_xStoredIds) {
    GVObject* target = id != 0 ? space.ResolveId(id) : nullptr;
    if (target == nullptr && id != 0 && converter != nullptr) {
      const long converted = converter->ConvertId(id);
      if (converted != 0) target = space.ResolveId(converted);
      throughConverter = throughConverter || target != nullptr;
    }
    if (target == nullptr) {
      if (strict == KWTTrue) {
        SetFlagRaw(kNulled, KWTTrue);
        return KWTFalse;
      }
      continue;
    }
    found.push_back(target);
  }
  GetValueList().clear();
  KWTReferenceUser hold(CreateRawAccessor());
  auto* raw = dynamic_cast<GVVRefRawAccessor*>(static_cast<GVPropertyAccessor*>(hold()));
  if (raw == nullptr) Unexpected("raw accessor of a list reference");
  for (GVObject* target : found) raw->ApplyValue(target, 1);
  raw->SetFlags(static_cast<std::uint16_t>(GetFlags() & ~kUnresolved));
  raw->SetPropertyValue(this, &owner, 0x000A);
  return ToKWTBoolean(throughConverter);
}

void GVVRef::Rebind(GVIdSpace& space, GVObject& owner) {
  KWTReferenceUser hold(CreateRawAccessor());
  auto* raw = static_cast<GVVRefRawAccessor*>(static_cast<GVPropertyAccessor*>(hold()));
  if (raw->GetPropertyValue(this, &owner) != KWTTrue) return;
  // Replaces entries in place in the accessor's list, so order and length stay as they are. An
  // entry whose id is unknown to the space keeps its old target.
  for (GVObject*& target : raw->GetValueList().items())
    if (GVObject* other = space.ResolveId(IdOf(target))) target = other;
  raw->SetPropertyValue(this, &owner, GVPropertyAccessor::kReplace);
}

GVPropertyAccessor* GVVRef::CreateAccessor() const { return new GVVRefAccessor; }
GVPropertyAccessor* GVVRef::CreateRawAccessor() const { return new GVVRefRawAccessor; }

void GVVRef::AcceptVisitor(GVVisitor* visitor) {
  if (auto* refs = dynamic_cast<GVRefVisitor*>(visitor)) refs->VisitType(this);
}

GVVRefRawAccessor::~GVVRefRawAccessor() = default;

KWTBoolean GVVRefRawAccessor::SetPropertyValue(GVProperty* property, GVObject* object,
                                               long editFlags) {
  auto* ref = dynamic_cast<GVVRef*>(property);
  if (ref == nullptr) return KWTFalse;
  // For adding and removing, the first target that is not null goes to ApplyEdit as the hint; a
  // replacement passes null.
  GVObject* hint = nullptr;
  if ((editFlags & kReplace) == 0)
    for (GVObject* target : GetValueList().items())
      if (target != nullptr) {
        hint = target;
        break;
      }
  EditOwner edit(object);
  return ApplyEdit(
      property, object, editFlags, false,
      [](GVPropertyAccessor& a, GVProperty& p, long flags) {
        auto& self = static_cast<GVVRefRawAccessor&>(a);
        auto& target = static_cast<GVVRef&>(p);
        // While the list is unresolved its targets were never subscribed to, so the replace and
        // remove branches skip the unsubscribing.
        const bool unresolved = target.GetFlag(GVProperty::kUnresolved) == KWTTrue;
        GVObject* owner = t_pxEditOwner;
        if ((flags & kReplace) != 0) {
          // The old targets are released before SetValues overwrites the list, the last place that
          // names them. Targets in both lists are released here and subscribed to again below.
          if (!unresolved)
            for (GVObject* old : target.GetValueList().items()) Unsubscribe(owner, old);
          target.SetValues(self.GetValueList());
          target.m_xStoredIds.clear();
          for (GVObject* now : target.GetValueList().items()) Subscribe(owner, now);
        } else if ((flags & kAdd) != 0) {
          for (GVObject* now : self.GetValueList().items()) {
            target.AddValue(now);
            Subscribe(owner, now);
          }
        } else {
          // With neither kReplace nor kAdd set, the accessor's entries are taken out of the list.
          // An entry that was not in it leaves the subscriptions alone.
          for (GVObject* old : self.GetValueList().items())
            if (target.GetValueList().remove(old) == KWTTrue && !unresolved)
              Unsubscribe(owner, old);
        }
      },
      HintCode(editFlags), hint);
}

void GVVRefRawAccessor::SaveTo(GVStream& stream) {
  stream << static_cast<long>(GetValueList().entries());
  for (GVObject* target : GetValueList().items()) stream << IdOf(target);
}

// Unlike the property's own restore, this one looks each id up at once through GVObject::ResolveId
// and keeps no ids. The targets must therefore exist already, as an id without an object throws.
void GVVRefRawAccessor::RestoreFrom(GVStream& stream) {
  std::vector<long> ids;
  GetValueList().clear();
  if (!ReadIds(stream, ids)) return;
  for (long id : ids) {
    GVObject* target = GVObject::ResolveId(id);
    if (target == nullptr) Unexpected("stored id names no object");
    GetValueList().append(target);
  }
}

// Drops ids that the space does not know and forgets the stored ids in either case. Ids 3 and 9
// with 9 unknown leave one target and answer true; the answer is false only if none was found.
KWTBoolean GVVRefRawAccessor::ResolveIds(GVIdSpace& space) {
  GetValueList().clear();
  for (long id : m_xStoredIds)
    if (GVObject* target = space.ResolveId(id)) GetValueList().append(target);
  m_xStoredIds.clear();
  return ToKWTBoolean(GetValueList().entries() > 0);
}

// --- removal and nulling steps ---------------------------------------------------

namespace pm::coremeta {

namespace {
enum class RefKind : unsigned char { kNone, kSingle, kList };

// Whether a property is a reference, single or list, by its class: a
// removed tree asks it of every property of every object, and a cast that
// fails searches the whole class chain, so each class is cast once.
RefKind KindOf(GVProperty* property) {
  // One table per thread needs no lock. The key is the address of the type_info, so a class that
  // had two of them would just be cast once for each and get the same kind.
  thread_local std::unordered_map<const std::type_info*, RefKind> known;
  const std::type_info* type = &typeid(*property);
  const auto found = known.find(type);
  if (found != known.end()) return found->second;
  const RefKind kind = dynamic_cast<GVSRef*>(property) != nullptr   ? RefKind::kSingle
                       : dynamic_cast<GVVRef*>(property) != nullptr ? RefKind::kList
                                                                    : RefKind::kNone;
  known.emplace(type, kind);
  return kind;
}

// Calls each for every target in place, null ones included, so the callback must test for null and
// must not change the list. Unresolved references are passed over, as they hold only ids.
template <class Each>
void ForEachTarget(GVProperty* property, Each each) {
  if (property->GetFlag(GVProperty::kUnresolved) == KWTTrue) return;
  switch (KindOf(property)) {
    case RefKind::kSingle:
      each(static_cast<GVSRef*>(property)->GetValue());
      break;
    case RefKind::kList:
      for (GVObject* target : static_cast<GVVRef*>(property)->GetValueList().items()) each(target);
      break;
    case RefKind::kNone:
      break;
  }
}
}  // namespace

// Takes the object off its targets' subscriber lists but leaves the property's value as it is.
void UnsubscribeReference(GVObject* object, GVProperty* property, unsigned kindMask) {
  ForEachTarget(property, [object, kindMask](GVObject* target) {
    if (target != nullptr) target->RemoveSubscriber(object, kindMask);
  });
}

// The set's slots are read in place (free ones are null): unsubscribing
// changes the targets' subscriber lists, never the object's properties.
void UnsubscribeReferences(GVObject* object) {
  for (GVProperty* property : object->GetPropertySet())
    if (property != nullptr) UnsubscribeReference(object, property);
}

namespace {
// The trees of the larger removals going on, innermost last.
thread_local std::vector<const LargerRemovalTree*> t_removals;
// Called with the objects of each new tree; null means that nobody listens.
LargerRemovalHook g_removalHook = nullptr;

void LeaveTargetsOutside(GVObject* object, const LargerRemovalTree& tree) {
  // Each property is a block of its own, mostly out of the caches: they are
  // asked for at once (hints only), so that their loads overlap.
  for (GVProperty* property : object->GetPropertySet())
    if (property != nullptr) __builtin_prefetch(property);
  for (GVProperty* property : object->GetPropertySet()) {
    if (property == nullptr) continue;
    ForEachTarget(property, [object, &tree](GVObject* target) {
      // Subscriptions between two objects of the tree are left alone, since both ends are part of
      // the same removal. For targets outside, the mask 0xFFFF covers all the low 16 kind bits,
      // among them the 4 of kHolder.
      if (target != nullptr && !tree.Holds(target)) target->RemoveSubscriber(object, 0xFFFF);
    });
  }
}
}  // namespace

// Keeps the objects twice: in walk order for going through them, and sorted by address for the
// binary search in Holds. The sort and the search must use the same std::less, which also orders
// unrelated pointers, where a plain < gives no guarantee. The tree is entered in t_removals before
// the hook runs, so the hook can already call UnsubscribeOutsideOf.
LargerRemovalTree::LargerRemovalTree(GVObject* root) : m_xObjects(TreeInWalkOrder(root)) {
  m_xSorted.assign(m_xObjects.begin(), m_xObjects.end());
  std::sort(m_xSorted.begin(), m_xSorted.end(), std::less<>());
  t_removals.push_back(this);
  if (g_removalHook != nullptr) g_removalHook(m_xObjects);
}

void SetLargerRemovalHook(LargerRemovalHook hook) { g_removalHook = hook; }

LargerRemovalTree::~LargerRemovalTree() {
  // Nested removals end before the one around them.
  if (!t_removals.empty() && t_removals.back() == this) t_removals.pop_back();
}

bool LargerRemovalTree::Holds(const GVObject* object) const {
  return std::binary_search(m_xSorted.begin(), m_xSorted.end(), object, std::less<>());
}

// Measures the object against the innermost removal on this thread and does nothing when there is
// none. The tree must thus stay alive while its objects are being taken down.
void UnsubscribeOutsideOf(GVObject* object) {
  if (object == nullptr || t_removals.empty()) return;
  LeaveTargetsOutside(object, *t_removals.back());
}

// Gathers the whole tree before the first unsubscribing, because whether a target lies outside can
// be told only once all its objects are known.
void UnsubscribeOutside(GVObject* root) {
  const LargerRemovalTree tree(root);
  for (GVObject* object : tree.Objects()) LeaveTargetsOutside(object, tree);
}

// Clears every resolved reference the object has to the destroyed one, by ordinary accessor edits
// followed by a notification for each property. Answers false as soon as an edit destroyed the
// object itself; the caller must not use the object after that.
bool ClearReferencesTo(GVObject* object, GVObject* destroyed, GVEvent& cause) {
  for (GVProperty* property : object->GetPropertySet().GetProperties()) {
    if (property->GetFlag(GVProperty::kUnresolved) == KWTTrue) continue;
    KWTReferenceUser hold;
    if (auto* single = dynamic_cast<GVSRef*>(property)) {
      if (single->GetValue() != destroyed) continue;
      hold = *new GVSRefAccessor(nullptr);
    } else if (auto* list = dynamic_cast<GVVRef*>(property)) {
      if (list->GetValueList().contains(destroyed) != KWTTrue) continue;
      // One removal per entry: a list may name the target more than once,
      // and no entry may outlive it.
      auto* every = new GVVRefAccessor(destroyed);
      // The accessor already carries one entry from its constructor, hence the stop at 1: a list
      // naming the target three times gets two more and so three removals.
      std::size_t entries = 0;
      for (GVObject* target : list->GetValueList().items()) entries += target == destroyed ? 1 : 0;
      for (; entries > 1; --entries) every->ApplyValue(destroyed, 1);
      hold = *every;
    } else {
      continue;
    }
    auto* accessor = static_cast<GVPropertyAccessor*>(hold());
    const long flags = dynamic_cast<GVSRef*>(property) != nullptr ? 1 : 4;
    accessor->SetPropertyValue(property, object, flags);
    // Must come before the event is built, as both the event and NotifySubscribers use the object,
    // which may be gone after the edit.
    if (accessor->GetObjectDestroyed() == KWTTrue) return false;
    GVEvent& cleared = GVEvent::Instantiate(GVEvent::kSubjectEndRelayed,
                                            static_cast<GVSubject*>(object), 2, nullptr, &cause);
    GVEventUser holdEvent(cleared);
    object->NotifySubscribers(cleared);
  }
  return true;
}

}  // namespace pm::coremeta
