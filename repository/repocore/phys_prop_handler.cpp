/*
 * Stores an object's physical properties in one heap block: a header, a map of properties and an
 * array of values, where each property owns a run of neighbouring values. The setters get their
 * slot from GetPhysicalPropEntry, which finds an existing value or appends one and reallocates a
 * full block, so pointers into the block do not survive an append. Property records address the
 * handler by property number and read through it on each call, to compare, save, copy or print
 * values. The iterator steps through those numbers and has the class factory make the records.
 */
#include "repository/repocore/phys_prop_handler.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "repository/repocore/class_factory.h"
#include "repository/repocore/factory_context.h"
#include "repository/repocore/message.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/qn_repository.h"
#include "repository/repocore/server_road.h"

namespace {

constexpr UINT kSeverityInternal = 12;

// The block's layout: the header, the property entries, then the value
// entries (aligned for their pointers).
constexpr std::size_t kPropsOffset = sizeof(PHYSICAL_PROP_TABLE_HEADER);

// Rounds the end of the property entries up to the alignment of a value entry: with alignment 8,
// an end of 36 gives (36 + 7) / 8 * 8 = 40, and 40 stays 40. The offset follows from the capacity,
// not from the entries in use, so values stay put while properties are added.
std::size_t ValuesOffset(DWORD propCapacity) {
  const std::size_t end = kPropsOffset + propCapacity * sizeof(PHYSICAL_PROP_MAP_ENTRY);
  const std::size_t align = alignof(PHYSICAL_PROP);
  return (end + align - 1) / align * align;
}

std::size_t BlockSize(DWORD propCapacity, DWORD valueCapacity) {
  return ValuesOffset(propCapacity) + valueCapacity * sizeof(PHYSICAL_PROP);
}

PHYSICAL_PROP_MAP_ENTRY* PropsOf(PHYSICAL_PROP_TABLE_HEADER* header) {
  return reinterpret_cast<PHYSICAL_PROP_MAP_ENTRY*>(reinterpret_cast<std::byte*>(header) +
                                                    kPropsOffset);
}

// Reads propCapacity from the header to find the values, so the header must be filled in before
// the first call.
PHYSICAL_PROP* ValuesOf(PHYSICAL_PROP_TABLE_HEADER* header) {
  return reinterpret_cast<PHYSICAL_PROP*>(reinterpret_cast<std::byte*>(header) +
                                          ValuesOffset(header->propCapacity));
}

// The zero fill is relied on elsewhere: unused value entries have a null text, which may be
// deleted, and no type flags. The block comes from plain operator new and has to go back through
// operator delete, which runs no destructors, so the texts are deleted separately.
PHYSICAL_PROP_TABLE_HEADER* NewBlock(DWORD propCapacity, DWORD valueCapacity) {
  const std::size_t size = BlockSize(propCapacity, valueCapacity);
  void* block = ::operator new(size);
  std::memset(block, 0, size);
  auto* header = static_cast<PHYSICAL_PROP_TABLE_HEADER*>(block);
  header->propCapacity = propCapacity;
  header->valueCapacity = valueCapacity;
  return header;
}

// Adds the step below 50 and multiplies by it from 50 on: with a step of 10, 40 becomes 50 and 50
// becomes 500.
DWORD Grown(DWORD capacity, DWORD step) {
  if (step == 0) step = 1;
  return capacity < 50 ? capacity + step : capacity * step;
}

void ReportInvalidNumber() {
  pm::repocore::ReportMessage("Internal error. Invalid physical property number", 2,
                              kSeverityInternal);
}

// The result of a read that found no usable value, with all bits of low set. GetPhysicalPropType
// answers PHYSPROP_NONE in the same cases, which is the clearer test.
RTM_VAL Failed() {
  RTM_VAL value;
  value.low = 0xFFFFFFFFu;
  return value;
}

pm::repocore::BuiltObjectNaming g_builtNaming;
// Points at the built naming unless another host is set, and is never null. The host is not owned.
pm::repocore::ObjectNamingHost* g_naming = &g_builtNaming;

}  // namespace

namespace pm::repocore {

void BuiltObjectNaming::scriptName(CQNObject* object, CString& text, int bold, int withClass) {
  object->GetScriptName(text, bold, withClass);
}

unsigned short BuiltObjectNaming::propertyId(CQNObject* object, const char* propertyName) {
  return object->GetPropertyId(propertyName);
}

// Null restores the built naming; another host must live as long as it is set.
void SetObjectNamingHost(ObjectNamingHost* host) { g_naming = host ? host : &g_builtNaming; }
ObjectNamingHost& CurrentObjectNamingHost() { return *g_naming; }

// The text is cleared before the check, so a null object leaves an empty text and not the caller's
// old one.
void ScriptNameOf(CQNObject* object, CString& text, int bold, int withClass) {
  text.clear();
  if (object == nullptr) return;
  g_naming->scriptName(object, text, bold, withClass);
}

// A null object or name gives 0 and is not passed to the host.
unsigned short PropertyIdOf(CQNObject* object, const char* propertyName) {
  if (object == nullptr || propertyName == nullptr) return 0;
  return g_naming->propertyId(object, propertyName);
}

}  // namespace pm::repocore

// --- Property records and iterators ---

CQNProperty::~CQNProperty() = default;
CQNPropIter::~CQNPropIter() = default;
CQNPropUpdate::~CQNPropUpdate() = default;

RTM_VAL CQNPhysicalProperty::GetValue(unsigned valueIndex) {
  // The index is narrowed to a WORD on its way to the handler, so it must stay below 65536.
  return m_pHandler->GetPhysicalPropValue(m_nNumber, static_cast<WORD>(valueIndex));
}

PHYSPROP_TYPE CQNPhysicalProperty::GetType(unsigned valueIndex) {
  return m_pHandler->GetPhysicalPropType(m_nNumber, static_cast<WORD>(valueIndex));
}

// The type is checked first because the same pointer field also carries texts. Null can mean
// another type, an invalid index or a reference that is itself null.
CQNObject* CQNPhysicalProperty::GetValueObject(unsigned valueIndex) {
  if (GetType(valueIndex) != PHYSPROP_OBJECT) return nullptr;
  return static_cast<CQNObject*>(const_cast<void*>(GetValue(valueIndex).ptr));
}

unsigned CQNPhysicalProperty::GetPropId() { return m_pHandler->GetPhysicalPropId(m_nNumber); }

unsigned CQNPhysicalProperty::GetValueCount() {
  return m_pHandler->GetPhysicalPropValueCount(m_nNumber);
}

// Null means no values at all, or a single text that is empty. A single integer 0 is not null, nor
// are two empty texts.
int CQNPhysicalProperty::IsNull() {
  const unsigned count = GetValueCount();
  if (count == 0) return 1;
  if (count > 1 || GetType(0) != PHYSPROP_TEXT) return 0;
  const char* text = static_cast<const char*>(GetValue(0).ptr);
  return text == nullptr || *text == '\0' ? 1 : 0;
}

// Gives 0 for equal and 1 for different, also when the other property is null or of another kind.
// Values are compared by position, so 1, 2 and 2, 1 differ. The property ids are not compared;
// CompareIdentity does that.
int CQNPhysicalProperty::CompareValue(CQNProperty* other) {
  auto* theirs = dynamic_cast<CQNPhysicalProperty*>(other);
  if (theirs == nullptr) return 1;
  const unsigned count = GetValueCount();
  if (count != theirs->GetValueCount()) return 1;
  for (unsigned i = 0; i < count; ++i) {
    const PHYSPROP_TYPE type = GetType(i);
    if (type != theirs->GetType(i)) return 1;
    const RTM_VAL a = GetValue(i);
    const RTM_VAL b = theirs->GetValue(i);
    switch (type) {
      case PHYSPROP_INTEGER:
        if (a.low != b.low) return 1;
        break;
      case PHYSPROP_TEXT: {
        const auto* x = static_cast<const char*>(a.ptr);
        const auto* y = static_cast<const char*>(b.ptr);
        // Two null texts are equal, but a null text and an empty one are not.
        if (x == nullptr && y == nullptr) break;
        if (x == nullptr || y == nullptr || std::strcmp(x, y) != 0) return 1;
        break;
      }
      case PHYSPROP_OBJECT: {
        auto* x = static_cast<CQNObject*>(const_cast<void*>(a.ptr));
        auto* y = static_cast<CQNObject*>(const_cast<void*>(b.ptr));
        if (x == y) break;
        if (x == nullptr || y == nullptr) return 1;
        // Two different instances can stand for the same object, so unequal pointers are not yet a
        // difference; the identity of the second is compared with the first.
        CQNFactoryContext identity(y);
        if (x->CompareIdentity(&identity) != kTvrCompSame) return 1;
        break;
      }
      default:
        // Both values have no type here, so there is nothing further to compare.
        break;
    }
  }
  return 0;
}

// Compares the property ids alone, whatever the values are; 0 means the same property.
int CQNPhysicalProperty::CompareIdentity(CQNProperty* other) {
  auto* theirs = dynamic_cast<CQNPhysicalProperty*>(other);
  return theirs == nullptr || theirs->GetPropId() != GetPropId() ? 1 : 0;
}

// Hands each value to the writer with its position. The first error ends the loop and is returned;
// the values before it have already reached the writer. Without a writer, or without values, the
// result is 0.
TVRRC CQNPhysicalProperty::Save(CQNPropUpdate* writer) {
  if (writer == nullptr) return 0;
  CQNObject* owner = m_pHandler->GetPhysPropOwner();
  const unsigned id = GetPropId();
  const unsigned count = GetValueCount();
  for (unsigned i = 0; i < count; ++i) {
    TVRRC rc = 0;
    const RTM_VAL v = GetValue(i);
    switch (GetType(i)) {
      case PHYSPROP_INTEGER:
        rc = writer->SaveLong(owner, id, static_cast<unsigned long>(v.low), static_cast<int>(i));
        break;
      case PHYSPROP_TEXT:
        rc = writer->SaveString(owner, id, static_cast<const char*>(v.ptr), static_cast<int>(i));
        break;
      case PHYSPROP_OBJECT:
        rc = writer->SaveReference(owner, id, static_cast<CQNObject*>(const_cast<void*>(v.ptr)),
                                   static_cast<int>(i));
        break;
      default:
        // A value without a type is passed over and leaves rc at 0.
        break;
    }
    if (rc != 0) return rc;
  }
  return 0;
}

// Numbers and texts go over as they are, while a reference is first translated into the object
// that the copy should point to. The result is 0 even when a reference could not be translated;
// that case shows in the message alone.
TVRRC CQNPhysicalProperty::CopyTo(CQNObject* target) {
  if (target == nullptr) return 0;
  CQNObject* owner = m_pHandler->GetPhysPropOwner();
  const unsigned id = GetPropId();
  const unsigned count = GetValueCount();
  for (unsigned i = 0; i < count; ++i) {
    const RTM_VAL v = GetValue(i);
    switch (GetType(i)) {
      case PHYSPROP_INTEGER:
        target->SetPhysicalProp(id, static_cast<DWORD>(v.low), static_cast<int>(i), 1);
        break;
      case PHYSPROP_TEXT:
        target->SetPhysicalProp(id, static_cast<const char*>(v.ptr), static_cast<int>(i), 1);
        break;
      case PHYSPROP_OBJECT: {
        auto* referenced = static_cast<CQNObject*>(const_cast<void*>(v.ptr));
        if (referenced == nullptr) {
          target->SetPhysicalProp(id, static_cast<CQNObject*>(nullptr), static_cast<int>(i), 1, 0);
          break;
        }
        // The referenced object itself names its counterpart for a copy from owner to target. Null
        // means there is none: the value is reported and left out, and the loop goes on with the
        // next one.
        CQNObject* mapped = referenced->GetReferenceImage(owner, target);
        if (mapped == nullptr) {
          CQNRepository* repository = CQNObject::GetCurrentRepository();
          // The name serves the message alone, so a missing repository or an unknown name becomes
          // an empty text below.
          const char* name = repository != nullptr ? repository->GetPhysicalPropName(id) : nullptr;
          CString targetName, valueName;
          pm::repocore::ScriptNameOf(target, targetName, 0, 1);
          pm::repocore::ScriptNameOf(referenced, valueName, 0, 1);
          auto* message =
              new CMessage(kIdsPhysPropNotMapped, kTvrFailure, kSeverityError,
                           name != nullptr ? name : "", targetName.c_str(), valueName.c_str());
          message->Display(CQNObject::m_hWndClient);
          message->Log();
          break;
        }
        target->SetPhysicalProp(id, mapped, static_cast<int>(i), 1, 0);
        break;
      }
      default:
        break;
    }
  }
  return 0;
}

void CQNPhysicalProperty::GetValueString(CString& text, int valueIndex) {
  if (m_pHandler == nullptr) {
    text.clear();
    return;
  }
  // A negative index asks for all values, joined by commas.
  m_pHandler->GetPhysicalPropString(m_nNumber, text, valueIndex);
}

// One referenced object that refuses is enough to refuse the property. Numbers, texts and null
// references do not count, so a property without references is permitted.
int CQNPhysicalProperty::HasPermission(unsigned short permission) {
  const unsigned count = GetValueCount();
  for (unsigned i = 0; i < count; ++i) {
    CQNObject* referenced = GetValueObject(i);
    if (referenced != nullptr && referenced->HasPermission(permission, nullptr) == 0) return 0;
  }
  return 1;
}

void CQNPhysicalProperty::FindAndLinkRelatedUpdates(CQNPropUpdate* writer) {
  if (writer == nullptr) return;
  CQNObject* owner = m_pHandler->GetPhysPropOwner();
  const unsigned count = GetValueCount();
  for (unsigned i = 0; i < count; ++i) {
    // Numbers and texts have no update of their own to link to; references go over with their
    // position.
    if (GetType(i) == PHYSPROP_OBJECT)
      writer->LinkRefUpdate(owner, GetPropId(), GetValueObject(i), static_cast<int>(i));
  }
}

void CQNPhysicalProperty::RemoveCancelledDeletes(CQNPropUpdate* writer) {
  if (writer == nullptr) return;
  CQNObject* owner = m_pHandler->GetPhysPropOwner();
  const unsigned count = GetValueCount();
  for (unsigned i = 0; i < count; ++i) {
    // Looks at the same reference values as FindAndLinkRelatedUpdates, here without the property
    // id and position.
    if (GetType(i) == PHYSPROP_OBJECT) writer->RemoveCancelledDeletes(owner, GetValueObject(i));
  }
}

// The first call leaves the position where it is, and each later call adds one. From position 0
// with two properties the results are true, true, false.
bool CQNPhysPropIter::Advance() {
  if (m_bStarted) ++m_nPosition;
  m_bStarted = true;
  return m_pHandler != nullptr && m_nPosition < m_pHandler->DFLTGetPhysicalPropCount();
}

// Null before the first Advance, past the last property and without a class factory. Each call
// asks the factory for a record, so two calls at one position do not share a cached one.
CQNProperty* CQNPhysPropIter::GetValue() {
  if (m_pHandler == nullptr || !m_bStarted || m_nPosition >= m_pHandler->DFLTGetPhysicalPropCount())
    return nullptr;
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (factory == nullptr) return nullptr;
  CQNPhysPropFactCtx context(m_pHandler, static_cast<int>(m_nPosition));
  return factory->CreateProperty(&context);
}

// --- The handler ---

CQNDefaultPhysPropHandler::~CQNDefaultPhysPropHandler() { DFLTClearPhysicalProps(); }

// Without a table all three pointers are set to null and the result is false. The pointers lead
// into the block and are stale once it is reallocated or cleared.
bool CQNDefaultPhysPropHandler::GetPhysicalPropTable(PHYSICAL_PROP_TABLE_HEADER*& header,
                                                     PHYSICAL_PROP_MAP_ENTRY*& props,
                                                     PHYSICAL_PROP*& values) const {
  header = m_pTable;
  if (header == nullptr) {
    props = nullptr;
    values = nullptr;
    return false;
  }
  props = PropsOf(header);
  values = ValuesOf(header);
  return true;
}

void CQNDefaultPhysPropHandler::AllocatePhysicalPropTable(DWORD propCapacity, DWORD valueCapacity) {
  // An existing table is cleared first, with its values; otherwise its block and texts would be
  // lost when m_pTable is overwritten.
  DFLTClearPhysicalProps();
  m_pTable = NewBlock(propCapacity, valueCapacity);
}

// Moves the table to a new block because the value entries lie right behind the property entries
// and cannot stay in place when the property capacity changes. A capacity changes only if that
// part is full.
void CQNDefaultPhysPropHandler::ReallocatePhysicalPropTable() {
  PHYSICAL_PROP_TABLE_HEADER* old;
  PHYSICAL_PROP_MAP_ENTRY* oldProps;
  PHYSICAL_PROP* oldValues;
  if (!GetPhysicalPropTable(old, oldProps, oldValues)) return;
  DWORD propCapacity = old->propCapacity;
  DWORD valueCapacity = old->valueCapacity;
  if (old->propsInUse >= propCapacity)
    propCapacity = Grown(propCapacity, GetOverflowPhysicalProps());
  if (old->valuesInUse >= valueCapacity)
    valueCapacity = Grown(valueCapacity, GetOverflowPhysicalPropValues());
  // Allocated before the old block is touched, so an allocation that throws leaves the table as it
  // was.
  PHYSICAL_PROP_TABLE_HEADER* block = NewBlock(propCapacity, valueCapacity);
  block->propsInUse = old->propsInUse;
  block->valuesInUse = old->valuesInUse;
  // The entries refer to their values by index and not by pointer, so a plain copy stays valid in
  // the new block.
  std::memcpy(PropsOf(block), oldProps, old->propsInUse * sizeof(PHYSICAL_PROP_MAP_ENTRY));
  PHYSICAL_PROP* values = ValuesOf(block);
  for (DWORD i = 0; i < old->valuesInUse; ++i) {
    PHYSICAL_PROP& from = oldValues[i];
    PHYSICAL_PROP& to = values[i];
    to.propertyId = from.propertyId;
    to.typeFlags = from.typeFlags;
    // Copies the fields whose flag is set; the others keep the zero from the new block.
    if ((from.typeFlags & kPhysPropInteger) != 0) to.intValue = from.intValue;
    if ((from.typeFlags & kPhysPropText) != 0) to.text = from.text;
    if ((from.typeFlags & kPhysPropObject) != 0) to.object = from.object;
    // The text string now belongs to the new entry. It is passed on by pointer, so the string
    // itself does not move.
    from.text = nullptr;
  }
  // Texts of entries without the text flag (none are left by the setters)
  // must not leak with the old block.
  for (DWORD i = old->valuesInUse; i < old->valueCapacity; ++i) delete oldValues[i].text;
  ::operator delete(old);
  m_pTable = block;
}

// Gives the property's position in the map, which the other methods call its number, or -1 when
// there is no table or no such id.
int CQNDefaultPhysPropHandler::FindPhysicalProp(unsigned propertyId) {
  PHYSICAL_PROP_TABLE_HEADER* header;
  PHYSICAL_PROP_MAP_ENTRY* props;
  PHYSICAL_PROP* values;
  if (!GetPhysicalPropTable(header, props, values)) return -1;
  for (DWORD i = 0; i < header->propsInUse; ++i)
    if (props[i].propertyId == propertyId) return static_cast<int>(i);
  return -1;
}

int CQNDefaultPhysPropHandler::FindPhysicalProp(const char* propertyName, WORD flag) {
  CQNRepository* repository = CQNObject::GetCurrentRepository();
  if (propertyName == nullptr || repository == nullptr) return -1;
  const unsigned id = repository->GetPhysicalPropId(propertyName, flag);
  // Id 0 means the repository does not know the name, so the table is not searched.
  if (id == 0) return -1;
  return FindPhysicalProp(id);
}

// An index of 0 or more finds an existing value and never creates one. A negative index appends,
// which works for a new property or the last one: the values of a property lie side by side, and
// behind an earlier property's run the next one begins. An append to an earlier property gives
// null.
PHYSICAL_PROP* CQNDefaultPhysPropHandler::GetPhysicalPropEntry(unsigned propertyId,
                                                               int valueIndex) {
  PHYSICAL_PROP_TABLE_HEADER* header;
  PHYSICAL_PROP_MAP_ENTRY* props;
  PHYSICAL_PROP* values;
  if (!GetPhysicalPropTable(header, props, values)) {
    // Looking for an existing value must not create a table; an append does so on first use.
    if (valueIndex >= 0) return nullptr;
    AllocatePhysicalPropTable(GetExpectedPhysicalProps(), GetExpectedPhysicalPropValues());
    GetPhysicalPropTable(header, props, values);
  }
  int number = FindPhysicalProp(propertyId);
  if (valueIndex >= 0) {
    if (number < 0) return nullptr;
    const PHYSICAL_PROP_MAP_ENTRY& entry = props[number];
    if (static_cast<DWORD>(valueIndex) >= entry.valueCount) return nullptr;
    // With firstValue 4 and valueCount 3, index 2 leads to values[6], while index 3 was refused
    // above.
    return &values[entry.firstValue + static_cast<DWORD>(valueIndex)];
  }
  // An append goes to the last property or starts a new one.
  if (number >= 0 && static_cast<DWORD>(number) != header->propsInUse - 1) return nullptr;
  if (header->propsInUse >= header->propCapacity || header->valuesInUse >= header->valueCapacity) {
    ReallocatePhysicalPropTable();
    // The old block is gone, so the three pointers are fetched again. The property number is an
    // index and still holds.
    GetPhysicalPropTable(header, props, values);
  }
  if (number < 0) {
    PHYSICAL_PROP_MAP_ENTRY& entry = props[header->propsInUse];
    // A new run begins behind all values counted so far: with 5 values in use it starts at index
    // 5, and its first value goes to 5 + 0.
    entry.firstValue = header->valuesInUse;
    entry.valueCount = 0;
    entry.propertyId = static_cast<WORD>(propertyId);
    number = static_cast<int>(header->propsInUse++);
  }
  PHYSICAL_PROP_MAP_ENTRY& entry = props[number];
  PHYSICAL_PROP& value = values[entry.firstValue + entry.valueCount];
  ++header->valuesInUse;
  ++entry.valueCount;
  // The slot may have been used before, so an old text is deleted and the entry reset. The new
  // value has no type flag until a setter adds one.
  delete value.text;
  value = PHYSICAL_PROP{};
  value.propertyId = static_cast<WORD>(propertyId);
  return &value;
}

// Closes the gap within the property's own run. The property stays in the map even with no values
// left, and valuesInUse is not lowered, so the runs of other properties keep their places. A
// reference is not given back here; the object setter does that before it calls.
TVRRC CQNDefaultPhysPropHandler::RemovePhysicalPropEntry(unsigned propertyId, int valueIndex) {
  PHYSICAL_PROP_TABLE_HEADER* header;
  PHYSICAL_PROP_MAP_ENTRY* props;
  PHYSICAL_PROP* values;
  if (valueIndex < 0 || !GetPhysicalPropTable(header, props, values)) return kTvrFailure;
  const int number = FindPhysicalProp(propertyId);
  if (number < 0) return kTvrFailure;
  PHYSICAL_PROP_MAP_ENTRY& entry = props[number];
  if (static_cast<DWORD>(valueIndex) >= entry.valueCount) return kTvrFailure;
  PHYSICAL_PROP* first = &values[entry.firstValue];
  // Must come before the shift, which overwrites the pointer to this text.
  delete first[valueIndex].text;
  for (DWORD i = static_cast<DWORD>(valueIndex) + 1; i < entry.valueCount; ++i)
    first[i - 1] = first[i];
  // After the shift the last value is there twice. Removing index 1 from A, B, C leaves A, C, C,
  // and resetting the third entry keeps the text of C from having two owners.
  first[entry.valueCount - 1] = PHYSICAL_PROP{};
  --entry.valueCount;
  return 0;
}

TVRRC CQNDefaultPhysPropHandler::DFLTSetPhysicalProp(unsigned propertyId, DWORD value,
                                                     int valueIndex, int append) {
  // An append flag overrides the index, and a negative index appends too. A nonnegative index
  // without the flag must name a value that exists, or the result is kTvrFailure.
  PHYSICAL_PROP* entry = GetPhysicalPropEntry(propertyId, append != 0 ? -1 : valueIndex);
  if (entry == nullptr) return kTvrFailure;
  entry->intValue = static_cast<LONG>(value);
  entry->typeFlags |= kPhysPropInteger;
  return 0;
}

TVRRC CQNDefaultPhysPropHandler::DFLTSetPhysicalProp(unsigned propertyId, const char* value,
                                                     int valueIndex, int append) {
  PHYSICAL_PROP* entry = GetPhysicalPropEntry(propertyId, append != 0 ? -1 : valueIndex);
  if (entry == nullptr) return kTvrFailure;
  // The string is created on the first text and reused when the value is overwritten. A null value
  // is stored as an empty text.
  if (entry->text == nullptr) entry->text = new std::string();
  *entry->text = value != nullptr ? value : "";
  entry->typeFlags |= kPhysPropText;
  return 0;
}

// Gives back the reference to the old object, then stores the new one and registers the owner with
// it. A nonzero noReference stores the pointer without registering the owner.
TVRRC CQNDefaultPhysPropHandler::DFLTSetPhysicalProp(unsigned propertyId, CQNObject* value,
                                                     int valueIndex, int append, int noReference) {
  if (append != 0) valueIndex = -1;
  PHYSICAL_PROP* entry = GetPhysicalPropEntry(propertyId, valueIndex);
  if (entry == nullptr) return kTvrFailure;
  CQNObject* owner = GetPhysPropOwner();
  if (entry->object != nullptr) {
    // The value gives its reference back. It never took a use of the
    // object, so it gives none back either: a Drop here would destroy an
    // object that the property only refers to.
    CQNObject* old = entry->object;
    // Cleared before the call, so the entry no longer names the old object while that object drops
    // its reference.
    entry->object = nullptr;
    old->DropReferenceBy(owner);
  }
  // Setting null removes the value, and the values behind it move down by one. With noReference
  // the null is stored as an object value instead, which prints as "none".
  if (value == nullptr && noReference == 0) {
    // An appended value has nothing to remove and stays without a type.
    if (valueIndex >= 0) RemovePhysicalPropEntry(propertyId, valueIndex);
    return 0;
  }
  entry->object = value;
  if (value != nullptr && noReference == 0) value->SetReferenceBy(owner);
  entry->typeFlags |= kPhysPropObject;
  return 0;
}

// Null when the object does not have the property or no class factory is set. The record made here
// refers to the property by its number.
CQNPhysicalProperty* CQNDefaultPhysPropHandler::DFLTFindProperty(unsigned propertyId) {
  const int number = FindPhysicalProp(propertyId);
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (number < 0 || factory == nullptr) return nullptr;
  CQNPhysPropFactCtx context(this, number);
  return factory->CreateProperty(&context);
}

CQNPhysicalProperty* CQNDefaultPhysPropHandler::DFLTFindProperty(const char* propertyName) {
  const int number = FindPhysicalProp(propertyName, 0);
  CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
  if (number < 0 || factory == nullptr) return nullptr;
  CQNPhysPropFactCtx context(this, number);
  return factory->CreateProperty(&context);
}

// Counts a property whose values have all been removed as well, because removing values leaves its
// map entry.
unsigned CQNDefaultPhysPropHandler::DFLTGetPhysicalPropCount() {
  return m_pTable != nullptr ? m_pTable->propsInUse : 0;
}

// The iterator is allocated here and handed to the caller. It stands before the first property
// until Advance is called.
CQNPhysPropIter* CQNDefaultPhysPropHandler::DFLTGetPropertyIterator() {
  auto* iterator = new CQNPhysPropIter(this);
  iterator->Initialize();
  return iterator;
}

// Valid numbers run from 0 to propsInUse - 1. Anything else, and any number without a table, is
// reported as an internal error, so code that expects to miss should use FindPhysicalProp first.
bool CQNDefaultPhysPropHandler::CheckedNumber(int number) {
  if (m_pTable == nullptr || number < 0 || static_cast<DWORD>(number) >= m_pTable->propsInUse) {
    ReportInvalidNumber();
    return false;
  }
  return true;
}

PHYSICAL_PROP* CQNDefaultPhysPropHandler::CheckedValue(int number, WORD valueIndex) {
  if (!CheckedNumber(number)) return nullptr;
  PHYSICAL_PROP_MAP_ENTRY& entry = PropsOf(m_pTable)[number];
  // The index counts within the property and must be checked against its own count; a larger one
  // would reach into the next property's values.
  if (valueIndex >= entry.valueCount) {
    ReportInvalidNumber();
    return nullptr;
  }
  return &ValuesOf(m_pTable)[entry.firstValue + valueIndex];
}

unsigned CQNDefaultPhysPropHandler::GetPhysicalPropId(int number) {
  // An invalid number gives 0 after the report.
  return CheckedNumber(number) ? PropsOf(m_pTable)[number].propertyId : 0;
}

unsigned CQNDefaultPhysPropHandler::GetPhysicalPropValueCount(int number) {
  return CheckedNumber(number) ? PropsOf(m_pTable)[number].valueCount : 0;
}

PHYSPROP_TYPE CQNDefaultPhysPropHandler::GetPhysicalPropType(int number, WORD valueIndex) {
  const PHYSICAL_PROP* value = CheckedValue(number, valueIndex);
  if (value == nullptr) return PHYSPROP_NONE;
  // The flags are tested in a fixed order, and the first one set decides. GetPhysicalPropValue
  // uses the same order, so type and value agree.
  if ((value->typeFlags & kPhysPropInteger) != 0) return PHYSPROP_INTEGER;
  if ((value->typeFlags & kPhysPropText) != 0) return PHYSPROP_TEXT;
  if ((value->typeFlags & kPhysPropObject) != 0) return PHYSPROP_OBJECT;
  return PHYSPROP_NONE;
}

// Texts and objects are returned as pointers to what the table holds, not as copies. A text
// pointer is good until that value is changed or removed or the table is cleared; a reallocation
// keeps it, since the string does not move.
RTM_VAL CQNDefaultPhysPropHandler::GetPhysicalPropValue(int number, WORD valueIndex) {
  const PHYSICAL_PROP* value = CheckedValue(number, valueIndex);
  if (value == nullptr) return Failed();
  if ((value->typeFlags & kPhysPropInteger) != 0) return RTM_VAL::Number(value->intValue);
  if ((value->typeFlags & kPhysPropText) != 0)
    return RTM_VAL::Text(value->text != nullptr ? value->text->c_str() : "");
  if ((value->typeFlags & kPhysPropObject) != 0) {
    RTM_VAL result;
    result.ptr = value->object;
    return result;
  }
  // Reached by a value without a type flag, such as one left by appending a null object. Asking
  // for the type first avoids the report.
  pm::repocore::ReportMessage("Internal error. Reference to null physical property", 2,
                              kSeverityInternal);
  return Failed();
}

// Prints one value, or all of them for a negative index. The range is checked here rather than
// through CheckedNumber, so a wrong number or index gives an empty text without an error report.
// The values 5, an empty text and a null object become 5, '', none.
void CQNDefaultPhysPropHandler::GetPhysicalPropString(int number, CString& text, int valueIndex) {
  text.clear();
  if (m_pTable == nullptr || number < 0 || static_cast<DWORD>(number) >= m_pTable->propsInUse)
    return;
  const DWORD count = PropsOf(m_pTable)[number].valueCount;
  if (count == 0 || (valueIndex >= 0 && static_cast<DWORD>(valueIndex) >= count)) return;
  // Index 2 gives the range 2 to 3, one value; index -1 with three values gives 0 to 3.
  const DWORD from = valueIndex >= 0 ? static_cast<DWORD>(valueIndex) : 0;
  const DWORD to = valueIndex >= 0 ? from + 1 : count;
  for (DWORD i = from; i < to; ++i) {
    // Compared with from and not with 0, so a single value at a later index gets no leading comma.
    if (i > from) text += ", ";
    const auto index = static_cast<WORD>(i);
    switch (GetPhysicalPropType(number, index)) {
      case PHYSPROP_INTEGER: {
        // Room for the longest 64-bit number, 20 characters with its sign, and the terminating
        // zero.
        char digits[24];
        std::snprintf(digits, sizeof digits, "%ld",
                      static_cast<long>(GetPhysicalPropValue(number, index).AsLong()));
        text += digits;
        break;
      }
      case PHYSPROP_TEXT: {
        const char* value = GetPhysicalPropValue(number, index).AsText();
        text += value != nullptr && *value != '\0' ? value : "''";
        break;
      }
      case PHYSPROP_OBJECT: {
        auto* object =
            static_cast<CQNObject*>(const_cast<void*>(GetPhysicalPropValue(number, index).ptr));
        if (object == nullptr) {
          text += "none";
        } else {
          CString name;
          pm::repocore::ScriptNameOf(object, name, 0, 1);
          text += name;
        }
        break;
      }
      default:
        // A value without a type is shown by its mere presence. Its content is not read, because
        // that would report an error.
        text += "TRUE";
        break;
    }
  }
}

// Gives the first value when it is a text, and null when the property is missing, has no values or
// starts with another type. The pointer belongs to the table.
const char* CQNDefaultPhysPropHandler::GetPhysicalProp(const char* propertyName, WORD flag) {
  const int number = FindPhysicalProp(propertyName, flag);
  if (number < 0) return nullptr;
  const PHYSICAL_PROP_MAP_ENTRY& entry = PropsOf(m_pTable)[number];
  // Checked before the type is asked for, since index 0 of an empty property would be reported as
  // an error.
  if (entry.valueCount == 0) return nullptr;
  if (GetPhysicalPropType(number, 0) != PHYSPROP_TEXT) return nullptr;
  return GetPhysicalPropValue(number, 0).AsText();
}

void CQNDefaultPhysPropHandler::DFLTClearPhysicalProps() {
  if (m_pTable == nullptr) return;
  PHYSICAL_PROP* values = ValuesOf(m_pTable);
  // Runs over the whole capacity and not just the values in use. Entries never used have a null
  // text, and deleting null does nothing.
  for (DWORD i = 0; i < m_pTable->valueCapacity; ++i) delete values[i].text;
  m_pTable->propsInUse = 0;
  m_pTable->valuesInUse = 0;
  ::operator delete(m_pTable);
  // Lets a second call, such as the destructor's, return at once, and lets the next append
  // allocate a new table.
  m_pTable = nullptr;
}
