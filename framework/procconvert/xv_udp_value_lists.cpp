// The value-list restorers of list-type UDP definitions.
#include "framework/procconvert/xv_udp_value_lists.h"

#include "base/basicutil/memory_hooks.h"
#include "framework/procmeta/mb_udp.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

// The iterator below walks the definition's ownees through a filter built on this type number, so
// ownees that the filter turns down never reach the restore loop.
constexpr std::int16_t kUDPValue = 1018;

}  // namespace

// The iterator is given the address of m_xFilter, so the filter must be built first. Members are
// built in the order they are declared, so m_xFilter has to stay above m_xValues in the class.
xvBaseUDPValueListRestore::xvBaseUDPValueListRestore(MBUDPDefinition* definition,
                                                     std::int16_t valueProperty, long elementSize)
    : m_pxDefinition(definition),
      m_nValueProperty(valueProperty),
      m_nElementSize(static_cast<std::int32_t>(elementSize)),
      m_xFilter(kUDPValue),
      m_xValues(definition, &m_xFilter, nullptr) {}

xvBaseUDPValueListRestore::~xvBaseUDPValueListRestore() = default;

long xvBaseUDPValueListRestore::GetValueCount() const {
  // GetCount is called on a non-const iterator, hence the cast in this const method. Without a
  // definition the count is 0.
  return m_pxDefinition != nullptr ? const_cast<GVOwneeListIter&>(m_xValues).GetCount() : 0;
}

void xvBaseUDPValueListRestore::RestoreValues(sUdf& record) {
  if (m_pxDefinition == nullptr || record.list == nullptr || record.list->vals == nullptr) return;
  void* values = record.list->vals;
  const long n = record.list->n;
  while (++m_xValues) {
    auto* value = dynamic_cast<MBUDPValue*>(m_xValues.GetValue());
    if (value == nullptr) continue;
    // The number is an index into the array and is checked against n before any write. With n = 3,
    // values numbered 0, 1 and 2 are stored, while -1 or 3 is passed over.
    LONG at = -1;
    if (RestoreLong(value, ZQProperty::kSequenceUDPValue, at) != KWTTrue) continue;
    if (at < 0 || at >= n) continue;
    RestoreElement(value, values, at);
  }
}

xvStringUDPValueListRestore::xvStringUDPValueListRestore(MBUDPDefinition* definition)
    : xvBaseUDPValueListRestore(definition, ZQProperty::kStringUDPValue, sizeof(char*)) {}

void xvStringUDPValueListRestore::RestoreElement(MBUDPValue* value, void* values, long at) {
  char* text = nullptr;
  if (RestoreLPSTR(value, ValueProperty(), text) == KWTTrue) {
    // The slot is read before it is written, so the array must start out zeroed: a stray non-null
    // pointer would be freed here. On success the slot takes over the new text.
    char*& element = static_cast<char**>(values)[at];
    // A later value of the same number replaces the earlier copy.
    if (element != nullptr) DeallocateArdelMemory(element);
    element = text;
  }
}

xvLongUDPValueListRestore::xvLongUDPValueListRestore(MBUDPDefinition* definition)
    : xvBaseUDPValueListRestore(definition, ZQProperty::kIntUDPValue, sizeof(LONG)) {}

// The slot itself is the output argument. The cast must agree with the element size given to the
// constructor, or at would address the wrong bytes.
void xvLongUDPValueListRestore::RestoreElement(MBUDPValue* value, void* values, long at) {
  RestoreLong(value, ValueProperty(), static_cast<LONG*>(values)[at]);
}

xvDoubleUDPValueListRestore::xvDoubleUDPValueListRestore(MBUDPDefinition* definition)
    : xvBaseUDPValueListRestore(definition, ZQProperty::kFloatUDPValue, sizeof(double)) {}

void xvDoubleUDPValueListRestore::RestoreElement(MBUDPValue* value, void* values, long at) {
  RestoreDouble(value, ValueProperty(), static_cast<double*>(values)[at]);
}

xvSDateUDPValueListRestore::xvSDateUDPValueListRestore(MBUDPDefinition* definition)
    : xvBaseUDPValueListRestore(definition, ZQProperty::kDateUDPValue, sizeof(uDate)) {}

void xvSDateUDPValueListRestore::RestoreElement(MBUDPValue* value, void* values, long at) {
  RestoreDate(value, ValueProperty(), static_cast<uDate*>(values)[at]);
}

// Reads the same property as the string restorer, but its elements are one byte each instead of
// pointers.
xvCharUDPValueListRestore::xvCharUDPValueListRestore(MBUDPDefinition* definition)
    : xvBaseUDPValueListRestore(definition, ZQProperty::kStringUDPValue, 1) {}

void xvCharUDPValueListRestore::RestoreElement(MBUDPValue* value, void* values, long at) {
  // Reading into a local first means that a failed read leaves the array element as it was.
  char c = 0;
  if (RestoreChar(value, ValueProperty(), c) == KWTTrue) static_cast<char*>(values)[at] = c;
}
