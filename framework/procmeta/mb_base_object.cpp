#include "framework/procmeta/mb_base_object.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "framework/coremeta/gv_origin_id.h"
#include "framework/procmeta/mb_contexts.h"
#include "framework/procmeta/mb_registration.h"
#include "framework/procmeta/mb_visitors.h"
#include "framework/proptypes/graphic_values.h"

namespace pm::pmeta {

bool ReadInteger(GVObject* object, std::int16_t property, long& value) {
  GVSPropertyRawAccessorT<long> raw;
  if (object == nullptr || object->GetProperty(property, raw) != KWTTrue) return false;
  value = raw.GetValue();
  return true;
}

void WriteInteger(GVObject* object, std::int16_t property, long value) {
  GVSPropertyRawAccessorT<long> raw(value);
  object->SetProperty(property, raw, 1);
}

}  // namespace pm::pmeta

using pm::pmeta::ReadInteger;
using pm::pmeta::WriteInteger;

// --- index mixin ----------------------------------------------------------------

MBIndexMixin& MBIndexMixin::operator=(const MBIndexMixin& other) {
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
  auto [at, inserted] = m_pxCounters->try_emplace(object->GetType(), 0);
  if (!inserted) ++at->second;
  object->SetIndex(at->second);
}

long MBIndexMixin::GetCount(std::int16_t type) const {
  if (m_pxCounters == nullptr) return 0;
  auto at = m_pxCounters->find(type);
  return at == m_pxCounters->end() ? 0 : at->second + 1;
}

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
  if (text == nullptr || *text == '\0') return;
  GVSPropertyRawAccessorT<KWTString> raw{KWTString(text)};
  SetProperty(property, raw, 1);
}

void MBBaseObject::PostCreateCondSetString(std::int16_t property, const char* text) {
  PostCreateSetString(property, text);
}

void MBBaseObject::PostCreateCondSetFlag(std::int16_t property, unsigned char flags, int bit) {
  if (bit < 0 || bit > 7 || (flags & (1u << bit)) == 0) return;
  WriteInteger(this, property, 1);
}

void MBBaseObject::PostCreateSetRect(std::int16_t property, const RECT& rect) {
  GVSPropertyRawAccessorT<RECT> raw(rect);
  SetProperty(property, raw, 1);
}

void MBBaseObject::PostCreateSetPointFromCoords(std::int16_t property, long x, long y) {
  POINT point{};
  point.x = static_cast<decltype(point.x)>(x);
  point.y = static_cast<decltype(point.y)>(y);
  GVSPropertyRawAccessorT<POINT> raw(point);
  SetProperty(property, raw, 1);
}

void MBBaseObject::ExpungeSubscribers(std::int16_t type) {
  // Collected first: expunging changes the subscriber list under the walk.
  std::vector<GVObject*> doomed;
  const auto& list = GetSubscriberList();
  for (std::size_t i = 0; i < list.entries(); ++i) {
    GVSubscriberReference* reference = list.at(i);
    // A dead record (count 0) may name a subscriber that is gone.
    if (reference == nullptr || reference->GetReferenceCount() == 0) continue;
    auto* object = dynamic_cast<GVObject*>(reference->GetSubscriber());
    if (object != nullptr && object->IsType(type, inherit) == KWTTrue &&
        object->GetFlag(kRemoved) != KWTTrue)
      doomed.push_back(object);
  }
  for (GVObject* object : doomed)
    if (object->GetFlag(kRemoved) != KWTTrue) object->Expunge(KWTTrue);
}

long MBBaseObject::ResequenceInOwner(std::int16_t type, std::int16_t property) {
  if (auto* owner = dynamic_cast<MBBaseObject*>(GetOwner(0, exact)))
    owner->ResequenceOwnees(type, property);
  return 0;
}

long MBBaseObject::ResequenceSelfsTypeInOwner(std::int16_t property) {
  return ResequenceInOwner(GetType(), property);
}

long MBBaseObject::ResequenceOwnees(std::int16_t type, std::int16_t property) {
  if (IsExpunging() == KWTTrue) return 0;
  std::vector<std::pair<long, GVObject*>> keyed;
  const KWTSList<GVObject*>& ownees = GetOwnees();
  for (std::size_t i = 0; i < ownees.entries(); ++i) {
    GVObject* object = ownees.at(i);
    if (object == nullptr || object->IsType(type, inherit) != KWTTrue ||
        object->GetFlag(kRemoved) == KWTTrue)
      continue;
    long key = 0;
    if (!ReadInteger(object, property, key)) key = INT_MAX;
    keyed.emplace_back(key, object);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  long number = 0;
  for (const auto& entry : keyed) WriteInteger(entry.second, property, number++);
  return number;
}

void MBBaseObject::AssignNextAvailableId(std::int16_t numberProperty, std::int16_t nextProperty,
                                         GVObject* object) {
  long next = 0;
  ReadInteger(this, nextProperty, next);
  WriteInteger(object, numberProperty, next);
  WriteInteger(this, nextProperty, next + 1);
}

// --- semantics ------------------------------------------------------------------

GVObjectSem::result MBBaseObjectOS::Fire(mode mode, GVObject* object, GVObjectSemContext* context) {
  if (mode != kPostCreation || object == nullptr || context == nullptr) return 0;
  auto* process = dynamic_cast<MBBaseFactoryContext*>(context->GetFactoryContext());
  if (process == nullptr) return 0;
  GVSPropertyRawAccessorT<PtUCObjectId> raw(*process->GetQuillonId());
  object->SetProperty(MBBaseObject::kQuillonIdType, raw, 1);
  return 0;
}

GVPropertySemantic::result MBSeqWithNextPS::Fire(mode mode, GVObject* object, GVProperty* property,
                                                 GVPropertySemanticContext*) {
  if (dynamic_cast<MBBaseObject*>(object) == nullptr || property == nullptr) return 1;
  if (mode != kPostEdit) return 0;
  auto* owner = dynamic_cast<MBBaseObject*>(object->GetOwner(0, GVItem::exact));
  if (owner == nullptr) return 1;
  const std::int16_t numberProperty = property->GetType();
  long number = 0;
  if (!ReadInteger(object, numberProperty, number)) {
    owner->AssignNextAvailableId(numberProperty, m_nNextProperty, object);
    return 0;
  }
  long next = 0;
  ReadInteger(owner, m_nNextProperty, next);
  if (number >= next) {
    WriteInteger(owner, m_nNextProperty, number + 1);
    return 0;
  }
  const KWTSList<GVObject*>& ownees = owner->GetOwnees();
  for (std::size_t i = 0; i < ownees.entries(); ++i) {
    GVObject* other = ownees.at(i);
    long theirs = 0;
    if (other == nullptr || other == object || other->IsType(m_nType, GVItem::inherit) != KWTTrue ||
        other->GetFlag(GVObject::kRemoved) == KWTTrue ||
        !ReadInteger(other, numberProperty, theirs) || theirs != number)
      continue;
    owner->AssignNextAvailableId(numberProperty, m_nNextProperty, object);
    break;
  }
  return 0;
}

// --- filters --------------------------------------------------------------------

KWTBoolean MBFilterOnIntegerFlagSet::Test(GVObject*& object) {
  long value = 0;
  return ToKWTBoolean(ReadInteger(object, m_nProperty, value) && value != 0);
}

KWTBoolean MBFilterOnIntegerFlagReset::Test(GVObject*& object) {
  long value = 0;
  return ToKWTBoolean(!ReadInteger(object, m_nProperty, value) || value == 0);
}
