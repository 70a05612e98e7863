/*
 * Provides the shared ground of the process model objects: integer and reference access, setters
 * for use after creation, numbering of owned objects and their removal. The free helpers read and
 * write through raw accessors, and the class methods and filters build on them. Numbering relies
 * on an owner property that holds the next free number, which has to stay above the numbers in
 * use. Removal works in two steps, first collecting the targets and then expunging them, because
 * each expunge can change the lists being walked.
 */
#include "framework/procmeta/mb_base_object.h"
#include "framework/proptypes/log_palette.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/coremeta/gv_origin_id.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_vproperty.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace pm::pmeta {

// On failure value is left untouched, so callers preset the default they want, mostly 0. A null
// object counts as a failure.
bool ReadInteger(GVObject* object, std::int16_t property, long& value) {
  GVSPropertyRawAccessorT<long> raw;
  if (object == nullptr || object->GetProperty(property, raw) != KWTTrue) return false;
  value = raw.GetValue();
  return true;
}

// Has no null check, unlike ReadInteger; the caller must pass an object.
void WriteInteger(GVObject* object, std::int16_t property, long value) {
  GVSPropertyRawAccessorT<long> raw(value);
  object->SetProperty(property, raw, 1);
}

// Null stands both for a missing property and for a reference that holds nothing. The const_cast
// is needed to call GetProperty from const callers.
GVObject* Referred(const GVObject* object, std::int16_t property) {
  GVSRefRawAccessor reference;
  if (object == nullptr ||
      const_cast<GVObject*>(object)->GetProperty(property, reference) != KWTTrue)
    return nullptr;
  return reference.GetValue();
}

}  // namespace pm::pmeta

using pm::pmeta::ReadInteger;
using pm::pmeta::WriteInteger;

// --- index mixin ----------------------------------------------------------------

MBIndexMixin& MBIndexMixin::operator=(const MBIndexMixin& other) {
  // Counters are not copied: the target drops its own and starts again from 0, while
  // self-assignment keeps them.
  if (this != &other) ResetIndex();
  return *this;
}

MBIndexMixin::~MBIndexMixin() { ResetIndex(); }

void MBIndexMixin::AssignIndex(MBBaseObject* object) {
  if (object == nullptr) return;
  if (m_pxCounters == nullptr) {
    m_pxCounters = std::make_unique<std::unordered_map<std::int16_t, long>>();
    m_pxCounters->reserve(73);
  }
  // The map holds the last index given out per type, not a count. A first object gets 0, the next
  // 1 and the third 2, after which GetCount returns 3.
  auto [at, inserted] = m_pxCounters->try_emplace(object->GetType(), 0);
  if (!inserted) ++at->second;
  object->SetIndex(at->second);
}

long MBIndexMixin::GetCount(std::int16_t type) const {
  if (m_pxCounters == nullptr) return 0;
  auto at = m_pxCounters->find(type);
  // Adds one because the stored value is the last index; a type not seen yet gives 0.
  return at == m_pxCounters->end() ? 0 : at->second + 1;
}

// Drops the whole map, so numbering restarts at 0 for each type and the next AssignIndex builds a
// new map.
void MBIndexMixin::ResetIndex() { m_pxCounters.reset(); }

// --- base object ----------------------------------------------------------------

MBBaseObject::MBBaseObject(std::int16_t type, GVFactorySignature& signature,
                           GVFactoryContext* context)
    : GVObject(type, signature, context) {
  pm::pmeta::RegisterClassLevel(kType, context);
}

MBBaseObject::MBBaseObject(std::int16_t type, GVObject* owner, GVFactoryContext* context)
    : GVObject(type, owner, context) {}

MBBaseObject::~MBBaseObject() = default;

void MBBaseObject::AcceptVisitor(GVVisitor* visitor) {
  // A visitor that does not handle this class is passed on to GVObject, the last step of the
  // fallback chain used by the derived classes here.
  if (!pm::pmeta::Dispatch<MBBaseObjectVisitor>(this, visitor)) GVObject::AcceptVisitor(visitor);
}

KWTBoolean MBBaseObject::SetIndexInSelf() { return KWTTrue; }

void MBBaseObject::PostCreateSetInteger(std::int16_t property, long value) {
  WriteInteger(this, property, value);
}

void MBBaseObject::PostCreateSetDouble(std::int16_t property, double value) {
  GVSPropertyRawAccessorT<double> raw(value);
  SetProperty(property, raw, 1);
}

void MBBaseObject::PostCreateSetString(std::int16_t property, const char* text) {
  // Null and empty text both leave the property unset.
  if (text == nullptr || *text == '\0') return;
  GVSPropertyRawAccessorT<KWTString> raw{KWTString(text)};
  SetProperty(property, raw, 1);
}

void MBBaseObject::PostCreateCondSetString(std::int16_t property, const char* text) {
  PostCreateSetString(property, text);
}

void MBBaseObject::PostCreateCondSetFlag(std::int16_t property, unsigned char flags, int bit) {
  // A bit outside 0 to 7 is ignored, which also keeps the shift in range. Flags of 0x20 with bit 5
  // write 1; a clear bit writes nothing, so unset stands for false.
  if (bit < 0 || bit > 7 || (flags & (1u << bit)) == 0) return;
  WriteInteger(this, property, 1);
}

void MBBaseObject::PostCreateSetRect(std::int16_t property, const RECT& rect) {
  GVSPropertyRawAccessorT<RECT> raw(rect);
  SetProperty(property, raw, 1);
}

void MBBaseObject::PostCreateSetPalette(std::int16_t property, const LOGPALETTE& palette) {
  CGVLogPalette value(palette);
  GVSPropertyRawAccessorT<CGVLogPalette> raw(value);
  SetProperty(property, raw, 1);
}

void MBBaseObject::PostCreateSetPointFromCoords(std::int16_t property, long x, long y) {
  POINT point{};
  // The casts follow the field type that POINT declares, which may be narrower than long.
  point.x = static_cast<decltype(point.x)>(x);
  point.y = static_cast<decltype(point.y)>(y);
  GVSPropertyRawAccessorT<POINT> raw(point);
  SetProperty(property, raw, 1);
}

void MBBaseObject::PostCreateSetChar(std::int16_t property, char c) {
  // Makes a terminated string of one character. A c of '\0' still stores an empty string, which
  // PostCreateSetString would skip.
  const char text[2] = {c, '\0'};
  GVSPropertyRawAccessorT<KWTString> raw{KWTString(text)};
  SetProperty(property, raw, 1);
}

void MBBaseObject::PostCreateSetRef(std::int16_t property, GVObject* object) {
  // A null object leaves the property unset instead of storing an empty reference.
  if (object == nullptr) return;
  GVSRefRawAccessor raw(object);
  SetProperty(property, raw, 1);
}

void MBBaseObject::PostCreateSetPoint(std::int16_t property, const POINT& point) {
  GVSPropertyRawAccessorT<POINT> raw(point);
  SetProperty(property, raw, 1);
}

void MBBaseObject::PostCreateSetRectAndPointCoords(std::int16_t property, const RECT& rect, long x,
                                                   long y) {
  KWTSList<long> values;
  // The six values are stored in a fixed order, left, top, right, bottom, x, y, and a reader of
  // the property has to follow it.
  for (long value : {static_cast<long>(rect.left), static_cast<long>(rect.top),
                     static_cast<long>(rect.right), static_cast<long>(rect.bottom), x, y})
    values.append(value);
  GVVPropertyRawAccessorT<long> raw(values);
  SetProperty(property, raw, 2);
}

void MBBaseObject::PostCreateSetQN(std::int16_t property, const PtUCObjectId* id) {
  PtUCObjectId value;
  // Given an id, it is stored as is; given null, a new one is made from a GUID.
  if (id != nullptr) {
    value = *id;
  } else {
    GUID guid{};
    CoCreateGuid(&guid);
    BYTE bytes[PtUCId::kByteSize] = {};
    // The buffer starts as zeros, so bytes beyond the GUID stay 0. PtUCId::kByteSize must be at
    // least the size of a GUID or this copy would overrun it.
    std::memcpy(bytes, &guid, sizeof(guid));
    value = PtUCId::FromBytes(bytes);
  }
  GVSPropertyRawAccessorT<PtUCObjectId> raw(value);
  SetProperty(property, raw, 1);
}

std::string MBBaseObject::OriginIdText(const PtUCObjectId& id) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  BYTE bytes[PtUCId::kByteSize] = {};
  id.ToBytes(bytes);
  std::string text;
  for (BYTE byte : bytes) {
    // High half first, then the low half, so the byte 0x3F becomes "3F" and the text is twice
    // kByteSize long, with leading zeros kept.
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

void MBBaseObject::PostCreateSetQNOriginIdStr(std::int16_t property, const PtUCObjectId* id) {
  // Unlike PostCreateSetQN, a null id is not replaced by a new one; the property stays unset.
  if (id == nullptr) return;
  GVSPropertyRawAccessorT<KWTString> raw{KWTString(OriginIdText(*id).c_str())};
  SetProperty(property, raw, 1);
}

namespace {
template <class T>
void AppendValue(GVObject* object, std::int16_t property, const T& value) {
  // The accessor is new for each call and carries just the one value to apply.
  GVVPropertyRawAccessorT<T> raw;
  raw.ApplyValue(value, 1);
  object->SetProperty(property, raw, 1);
}
}  // namespace

void MBBaseObject::PostCreateAppendInteger(std::int16_t property, long value) {
  AppendValue(this, property, value);
}

void MBBaseObject::PostCreateAppendDouble(std::int16_t property, double value) {
  AppendValue(this, property, value);
}

void MBBaseObject::PostCreateAppendString(std::int16_t property, const char* text) {
  // A null text is applied as an empty string, so the call still adds an element where the scalar
  // setter would do nothing.
  AppendValue(this, property, KWTString(text != nullptr ? text : ""));
}

void MBBaseObject::PostCreateAppendChar(std::int16_t property, char c) {
  const char text[2] = {c, '\0'};
  AppendValue(this, property, KWTString(text));
}

void MBBaseObject::PostCreateAppendRef(std::int16_t property, GVObject* object) {
  GVVRefRawAccessor raw;
  // Null is passed on here, whereas PostCreateSetRef leaves it out.
  raw.ApplyValue(object, 1);
  SetProperty(property, raw, 1);
}

namespace {
// The owned objects of the type that are not being expunged, in owner order.
std::vector<GVObject*> LiveOwnees(const GVObject* owner, std::int16_t type) {
  // Returns a separate vector, so callers can edit or renumber the objects without walking the
  // owner's list at the same time. Derived types match as well.
  std::vector<GVObject*> found;
  MBFilterOnTypeAndNotExpunging filter(type);
  for (GVObject* object : owner->GetOwnees().items())
    if (filter.Test(object) == KWTTrue) found.push_back(object);
  return found;
}

// Objects collected for removal are remembered with their ids: an earlier
// removal may already have destroyed one (an ownee of an earlier target, or
// one a semantic removed), so each is looked up again before it is touched.
// Ids are never handed out twice, so a hit is the same live object.
struct Doomed {
  GVObject* object;
  long id;
};

void ExpungeStillLive(const std::vector<Doomed>& doomed) {
  for (const Doomed& entry : doomed) {
    if (GVObject::GetIdSpace()->ResolveId(entry.id) != entry.object) continue;
    // An object can still resolve by its id and yet be flagged as removed; it is not expunged a
    // second time.
    if (entry.object->GetFlag(GVObject::kRemoved) != KWTTrue) entry.object->Expunge(KWTTrue);
  }
}

// The subscribers of subject that are objects of the type.
template <class Each>
void ForSubscribersOfType(const GVObject* subject, std::int16_t type, Each each) {
  // The callback returns true to go on and false to stop. It must not change the subscriber list,
  // which is walked in place.
  for (GVSubscriberReference* reference : subject->GetSubscriberList().items()) {
    // A dead record (count 0) may name a subscriber that is gone.
    if (reference == nullptr || reference->GetReferenceCount() == 0) continue;
    auto* object = dynamic_cast<GVObject*>(reference->GetSubscriber());
    if (object != nullptr && object->IsType(type, GVItem::inherit) == KWTTrue && !each(object))
      return;
  }
}
}  // namespace

void MBBaseObject::ExpungeSubscribers(std::int16_t type) {
  // Collected first: expunging changes the subscriber list under the walk.
  std::vector<Doomed> doomed;
  ForSubscribersOfType(this, type, [&doomed](GVObject* object) {
    // The id is taken now, while the object is known to be alive, since it could not be read after
    // an earlier removal destroyed it.
    if (object->GetFlag(kRemoved) != KWTTrue) doomed.push_back({object, object->GetId()});
    return true;
  });
  ExpungeStillLive(doomed);
}

KWTBoolean MBBaseObject::IsSubscribedToBy(std::int16_t type) {
  bool found = false;
  ForSubscribersOfType(this, type, [&found](GVObject*) {
    found = true;
    // One hit is enough, so the walk stops. A subscriber already flagged as removed still counts
    // here.
    return false;
  });
  return ToKWTBoolean(found);
}

void MBBaseObject::ExpungeScalarReference(std::int16_t property) {
  GVSRefRawAccessor raw;
  if (GetProperty(property, raw) != KWTTrue) return;
  GVObject* target = raw.GetValue();
  // With a single target nothing is expunged between the read and this test, so the lookup by id
  // is not needed.
  if (target != nullptr && target->GetFlag(kRemoved) != KWTTrue) target->Expunge(KWTTrue);
}

void MBBaseObject::ExpungeVectorReference(std::int16_t property) {
  GVVRefRawAccessor raw;
  if (GetProperty(property, raw) != KWTTrue) return;
  std::vector<Doomed> doomed;
  // Takes a copy of the list, and the ids with it, before the property is cleared.
  const KWTSList<GVObject*> targets = raw.GetValues();
  for (GVObject* target : targets.items())
    if (target != nullptr) doomed.push_back({target, target->GetId()});
  GVVRefAccessor nulling;
  // Cleared before the targets go, so this object no longer refers to them while they are
  // expunged.
  NullProperty(property, nulling);
  ExpungeStillLive(doomed);
}

long MBBaseObject::CountOwnees(std::int16_t type) {
  return static_cast<long>(LiveOwnees(this, type).size());
}

long MBBaseObject::ResequenceInOwner(std::int16_t type, std::int16_t property) {
  // Does nothing when the direct owner is not an MBBaseObject. The result is 0 either way; the
  // count from ResequenceOwnees is not passed on.
  if (auto* owner = dynamic_cast<MBBaseObject*>(GetOwner(0, exact)))
    owner->ResequenceOwnees(type, property);
  return 0;
}

long MBBaseObject::ResequenceSelfsTypeInOwner(std::int16_t property) {
  return ResequenceInOwner(GetType(), property);
}

long MBBaseObject::ResequenceOwnees(std::int16_t type, std::int16_t property) {
  // An owner that is itself going away does not renumber what it owns.
  if (IsExpunging() == KWTTrue) return 0;
  std::vector<GVObject*> ownees = LiveOwnees(this, type);
  MBSortOnIntegerPropertyValue sorter(property);
  sorter.Sort(ownees.data(), static_cast<long>(ownees.size()));
  long number = 0;
  // Numbers become 0 to n - 1 in the present order: 2, 5 and 9 turn into 0, 1 and 2, and the
  // result is 3. Objects without a number come last.
  for (GVObject* object : ownees) WriteInteger(object, property, number++);
  return number;
}

void MBBaseObject::ValidateNextAvailableNo(std::int16_t type, std::int16_t numberProperty,
                                           std::int16_t nextProperty) {
  long next = 0;
  ReadInteger(this, nextProperty, next);
  for (GVObject* object : LiveOwnees(this, type)) {
    long number = 0;
    // Only ever raises next. With next at 3 and numbers 1 and 7 it becomes 8; with next at 10 it
    // stays 10. A missing next starts as 0.
    if (ReadInteger(object, numberProperty, number) && number >= next) next = number + 1;
  }
  WriteInteger(this, nextProperty, next);
}

void MBBaseObject::CheckOwneeUniqueId(std::int16_t type, std::int16_t numberProperty,
                                      std::int16_t nextProperty, GVObject* ownee) {
  long number = 0;
  // An ownee without a number simply receives the next free one.
  if (!ReadInteger(ownee, numberProperty, number)) {
    AssignNextAvailableId(numberProperty, nextProperty, ownee);
    return;
  }
  long next = 0;
  ReadInteger(this, nextProperty, next);
  // Numbers in use are taken to lie below next, so one at or above it is accepted without a
  // search. With next at 5, a number of 7 is kept and next becomes 8.
  if (number >= next) {
    WriteInteger(this, nextProperty, number + 1);
    return;
  }
  for (GVObject* other : LiveOwnees(this, type)) {
    long theirs = 0;
    // The ownee is skipped, as it would otherwise clash with itself. With next at 5 and a sibling
    // also numbered 3, the ownee is moved to 5 and next to 6; with no such sibling it keeps 3.
    if (other == ownee || !ReadInteger(other, numberProperty, theirs) || theirs != number) continue;
    AssignNextAvailableId(numberProperty, nextProperty, ownee);
    return;
  }
}

KWTBoolean MBBaseObject::UniqueIdInOwnerPS(std::int16_t type, std::int16_t numberProperty,
                                           std::int16_t nextProperty) {
  auto* owner = dynamic_cast<MBBaseObject*>(GetOwner(0, exact));
  if (owner == nullptr) return KWTFalse;
  // The check runs on the owner, because the next number is stored there and the siblings are its
  // ownees.
  owner->CheckOwneeUniqueId(type, numberProperty, nextProperty, this);
  return KWTTrue;
}

void MBBaseObject::AssignNextAvailableId(std::int16_t numberProperty, std::int16_t nextProperty,
                                         GVObject* object) {
  long next = 0;
  ReadInteger(this, nextProperty, next);
  // A missing next gives 0 as the first number. The object must not be null, since WriteInteger
  // does not test it.
  WriteInteger(object, numberProperty, next);
  WriteInteger(this, nextProperty, next + 1);
}

// --- semantics ------------------------------------------------------------------

GVObjectSem::result MBBaseObjectOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  if (mode != kPostCreation || object == nullptr || context == nullptr) return 0;
  auto* process = dynamic_cast<MBBaseFactoryContext*>(context->GetFactoryContext());
  // A context of another kind has no id to offer; the property is then left alone and creation
  // still succeeds.
  if (process == nullptr) return 0;
  GVSPropertyRawAccessorT<PtUCObjectId> raw(*process->GetQuillonId());
  object->SetProperty(ZQProperty::kQuillonId, raw, 1);
  return 0;
}

GVPropertySemantic::result MBSeqWithNextPS::Fire(mode mode, GVObject* object, GVProperty* property,
                                                 GVPropertySemanticContext*) {
  auto* process = dynamic_cast<MBBaseObject*>(object);
  if (process == nullptr || property == nullptr) return 1;
  if (mode != kPostEdit) return 0;
  // The edited property is itself the number that has to be unique. An object without a suitable
  // owner makes the semantic return 1.
  return process->UniqueIdInOwnerPS(m_nType, property->GetType(), m_nNextProperty) == KWTTrue ? 0
                                                                                              : 1;
}

// --- filters --------------------------------------------------------------------

KWTBoolean MBFilterOnIntegerFlagSet::Test(GVObject*& object) {
  long value = 0;
  return ToKWTBoolean(ReadInteger(object, m_nProperty, value) && value != 0);
}

KWTBoolean MBFilterOnIntegerFlagReset::Test(GVObject*& object) {
  long value = 0;
  // Exact opposite of MBFilterOnIntegerFlagSet: a null object or a property that cannot be read
  // counts as reset.
  return ToKWTBoolean(!ReadInteger(object, m_nProperty, value) || value == 0);
}

KWTBoolean MBFilterOnTypeAndNotExpunging::Test(GVObject*& object) {
  return ToKWTBoolean(object != nullptr && object->IsType(m_nType, GVItem::inherit) == KWTTrue &&
                      object->GetFlag(GVObject::kRemoved) != KWTTrue);
}

KWTBoolean MBArrowLinkFilter::Test(GVObject*& object) {
  if (object == nullptr) return KWTFalse;
  // One matching type is enough, and derived types count through the inherit test.
  for (std::int16_t type :
       {std::int16_t{991}, std::int16_t{992}, std::int16_t{1000}, std::int16_t{1007}})
    if (object->IsType(type, GVItem::inherit) == KWTTrue) return KWTTrue;
  return KWTFalse;
}

KWTBoolean MBUnitOfWorkPSObjectFilter::Test(GVObject*& object) {
  static constexpr std::int16_t kBox = 995;
  if (object == nullptr || object == m_pxLeftOut) return KWTFalse;
  // Test takes a reference to a non-const pointer, so a local copy is handed over and the caller's
  // pointer cannot be changed.
  GVObject* candidate = object;
  if (MBFilterOnTypeAndNotExpunging(kBox).Test(candidate) != KWTTrue) return KWTFalse;
  GVObject* owner = object->GetOwner(0, GVItem::exact);
  if (owner == nullptr) return KWTFalse;
  long feo = 0;
  // A box passes when its owner's flag is 0 or missing; a box without an owner was already turned
  // down.
  return ToKWTBoolean(!ReadInteger(owner, ZQProperty::kFEOFlag, feo) || feo == 0);
}

void MBSortOnIntegerPropertyValue::Sort(GVObject** items, long n) {
  // Also covers an empty vector, whose data pointer may be null.
  if (items == nullptr || n <= 1) return;
  std::vector<std::pair<long, GVObject*>> keyed;
  keyed.reserve(static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) {
    long key = 0;
    // Sorts items without a value, null ones included, behind those with smaller keys. Each key is
    // read once here, so the comparisons do not go back to the properties.
    if (!ReadInteger(items[i], m_nProperty, key)) key = INT_MAX;
    keyed.emplace_back(key, items[i]);
  }
  // Equal keys come out in no defined order.
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Writes the order back into the caller's array, which is sorted in place; the properties
  // themselves are not changed.
  for (long i = 0; i < n; ++i) items[i] = keyed[static_cast<std::size_t>(i)].second;
}
