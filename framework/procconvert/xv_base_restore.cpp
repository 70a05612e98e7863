// The restore primitives: one property of a process object into one field
// of the process model records, and the UDP instance records of an object.
#include "framework/procconvert/xv_base_restore.h"

#include <cstring>
#include <vector>

#include "base/basicutil/memory_hooks.h"
#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_filters.h"
#include "framework/coremeta/gv_property.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/gv_ref_visitor.h"
#include "framework/procmeta/mb_base_object.h"
#include "framework/procmeta/mb_udp.h"
#include "framework/proptypes/graphic_values.h"
#include "procdata/core/ucid.h"
#include "procdata/objectapi/zq_property_ids.h"

namespace {

constexpr std::int16_t kUDPInstance = 1015;
constexpr std::int16_t kUDPValue = 1018;
// At two digits a byte, 40 digits cover 20 bytes.
constexpr int kOriginIdDigits = 40;

// When the property is missing, value is left alone and false comes back, so callers can tell a
// missing property from one that holds 0.
bool ReadLong(MBBaseObject* object, std::int16_t code, long& value) {
  GVSPropertyAccessorT<long> accessor;
  if (object->GetProperty(code, accessor) != KWTTrue) return false;
  value = accessor.GetValue();
  return true;
}

// The reference's target; present answers whether the property was read.
GVObject* ReadRef(MBBaseObject* object, std::int16_t code, bool& present) {
  // A null result with present true is a reference that is there but leads nowhere. RestoreColor
  // depends on the difference.
  GVSRefAccessor accessor;
  present = object->GetProperty(code, accessor) == KWTTrue;
  return present ? accessor.GetValue() : nullptr;
}

// Copies a property into one bit: nonzero sets it, 0 clears it. With flags 0x01, bit 3 and value
// 5, the mask is 0x08 and the result 0x09. A missing property leaves the flags alone and returns
// KWTFalse.
template <class Flags>
KWTBoolean PutFlagBit(MBBaseObject* object, std::int16_t code, Flags& flags, int bit) {
  long value = 0;
  if (!ReadLong(object, code, value)) return KWTFalse;
  // A bit outside the field changes nothing but still returns KWTTrue, because the property was
  // read. For a char field that starts at bit 8.
  if (bit < 0 || bit >= static_cast<int>(sizeof(Flags) * 8)) return KWTTrue;
  using U = std::make_unsigned_t<Flags>;
  // The work is done in the unsigned type so that the top bit of a signed field, 0x80 in a char,
  // is handled without sign extension.
  const U mask = static_cast<U>(U{1} << bit);
  U bits = static_cast<U>(flags);
  bits = value != 0 ? static_cast<U>(bits | mask) : static_cast<U>(bits & ~mask);
  flags = static_cast<Flags>(bits);
  return KWTTrue;
}

// Clears one bit without reading a property; a bit outside the field is ignored. Flags 0x0F with
// bit 2 become 0x0B.
template <class Flags>
void ClearFlagBit(Flags& flags, int bit) {
  if (bit < 0 || bit >= static_cast<int>(sizeof(Flags) * 8)) return;
  using U = std::make_unsigned_t<Flags>;
  flags = static_cast<Flags>(static_cast<U>(flags) & static_cast<U>(~(U{1} << bit)));
}

// Upper and lower case share their low four bits: 'A' (0x41) and 'a' (0x61) both give 1 + 9 = 10,
// and '7' (0x37) gives 7. The character is not checked, so the caller must pass a hex digit.
int HexDigit(char c) {
  const unsigned code = static_cast<unsigned char>(c);
  return static_cast<int>((code & 0x0Fu) + (code > 0x40u ? 9u : 0u));
}

// Null stands for no object, no owner, or an owner of another type.
MBBaseObject* ProcessOwner(GVObject* object) {
  return object != nullptr ? dynamic_cast<MBBaseObject*>(object->GetOwner(0)) : nullptr;
}

}  // namespace

xvBaseRestore::~xvBaseRestore() = default;

// Like the other integer restores, it reads a long and keeps the low bits without a range check:
// 300 becomes 44 and -1 becomes 255. A missing property leaves the field as it was.
KWTBoolean xvBaseRestore::RestoreByte(MBBaseObject* object, std::int16_t code, BYTE& field) const {
  long value = 0;
  if (!ReadLong(object, code, value)) return KWTFalse;
  field = static_cast<BYTE>(static_cast<unsigned long>(value) & 0xFFu);
  return KWTTrue;
}

// The same eight bits are read as signed, so 200 becomes -56.
KWTBoolean xvBaseRestore::RestoreSByte(MBBaseObject* object, std::int16_t code,
                                       signed char& field) const {
  BYTE low = 0;
  if (RestoreByte(object, code, low) != KWTTrue) return KWTFalse;
  field = static_cast<signed char>(low);
  return KWTTrue;
}

// It takes the low 16 bits through RestoreUshort and reads them as signed: 40000 becomes -25536.
KWTBoolean xvBaseRestore::RestoreShort(MBBaseObject* object, std::int16_t code,
                                       short& field) const {
  WORD low = 0;
  if (RestoreUshort(object, code, low) != KWTTrue) return KWTFalse;
  field = static_cast<short>(low);
  return KWTTrue;
}

// Keeps the low 16 bits: 70000 becomes 4464.
KWTBoolean xvBaseRestore::RestoreUshort(MBBaseObject* object, std::int16_t code,
                                        WORD& field) const {
  long value = 0;
  if (!ReadLong(object, code, value)) return KWTFalse;
  field = static_cast<WORD>(static_cast<unsigned long>(value) & 0xFFFFu);
  return KWTTrue;
}

KWTBoolean xvBaseRestore::RestoreWORD(MBBaseObject* object, std::int16_t code, WORD& field) const {
  return RestoreUshort(object, code, field);
}

KWTBoolean xvBaseRestore::RestoreInt(MBBaseObject* object, std::int16_t code, int& field) const {
  long value = 0;
  if (!ReadLong(object, code, value)) return KWTFalse;
  // The casts by way of 32 bits give the same result whether long has 32 or 64 bits. A 64-bit
  // 4294967295 becomes -1.
  field = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
  return KWTTrue;
}

KWTBoolean xvBaseRestore::RestoreLong(MBBaseObject* object, std::int16_t code, LONG& field) const {
  // This relies on LONG being int here, since RestoreInt takes its field as an int reference.
  return RestoreInt(object, code, field);
}

KWTBoolean xvBaseRestore::RestoreULong(MBBaseObject* object, std::int16_t code,
                                       ULONG& field) const {
  long value = 0;
  if (!ReadLong(object, code, value)) return KWTFalse;
  field = static_cast<ULONG>(static_cast<unsigned long>(value));
  return KWTTrue;
}

// Reads the property as a double; the long accessor used for the integer fields would not keep a
// fraction.
KWTBoolean xvBaseRestore::RestoreDouble(MBBaseObject* object, std::int16_t code,
                                        double& field) const {
  GVSPropertyAccessorT<double> accessor;
  if (object->GetProperty(code, accessor) != KWTTrue) return KWTFalse;
  field = accessor.GetValue();
  return KWTTrue;
}

// The property packs a date as year * 10000 + month * 100 + day: 12340506 gives year 1234, month 5
// and day 6. The parts are not checked against the calendar.
KWTBoolean xvBaseRestore::RestoreDate(MBBaseObject* object, std::int16_t code, uDate& field) const {
  int value = 0;
  if (RestoreInt(object, code, value) != KWTTrue) return KWTFalse;
  field.year = static_cast<WORD>(value / 10000);
  field.month = static_cast<BYTE>((value % 10000) / 100);
  field.day = static_cast<BYTE>(value % 100);
  return KWTTrue;
}

// Gives the record its own heap copy of the text. The field must be null or hold a block from the
// same heap, because the old text is released there.
KWTBoolean xvBaseRestore::RestoreLPSTR(MBBaseObject* object, std::int16_t code,
                                       char*& field) const {
  GVSPropertyAccessorT<KWTString> accessor;
  if (object->GetProperty(code, accessor) != KWTTrue) return KWTFalse;
  const KWTString& text = accessor.GetValue();
  const std::size_t length = text.length();
  // The extra byte is for the closing zero, so even an empty text asks for one byte and does not
  // fall under the rule that size 0 gets no memory.
  auto* copy = static_cast<char*>(AllocateMemory(length + 1));
  // The old text is freed only after the new block exists, so a failed allocation leaves the field
  // usable.
  if (copy == nullptr) return KWTFalse;
  if (length > 0) std::memcpy(copy, text.data(), length);
  // A text already in the field (a record claimed twice) is replaced, and freed.
  DeallocateArdelMemory(field);
  field = copy;
  return KWTTrue;
}

// The target is a string object that manages its own memory, so nothing is allocated or freed by
// hand as in RestoreLPSTR.
KWTBoolean xvBaseRestore::RestoreKWTString(MBBaseObject* object, std::int16_t code,
                                           KWTString& field) const {
  GVSPropertyAccessorT<KWTString> accessor;
  if (object->GetProperty(code, accessor) != KWTTrue) return KWTFalse;
  field = accessor.GetValue();
  return KWTTrue;
}

KWTBoolean xvBaseRestore::RestoreChar(MBBaseObject* object, std::int16_t code, char& field) const {
  GVSPropertyAccessorT<KWTString> accessor;
  // An empty string has no first character and counts as not read, so the field keeps its value.
  if (object->GetProperty(code, accessor) != KWTTrue || accessor.GetValue().length() == 0)
    return KWTFalse;
  field = accessor.GetValue().data()[0];
  return KWTTrue;
}

// Reads through the int version into locals, so x and y change together or not at all. Values are
// cut to 16 bits without a check.
KWTBoolean xvBaseRestore::RestorePointCoords(MBBaseObject* object, std::int16_t code, short& x,
                                             short& y) const {
  int wx = 0, wy = 0;
  if (RestorePointCoords(object, code, wx, wy) != KWTTrue) return KWTFalse;
  x = static_cast<short>(wx);
  y = static_cast<short>(wy);
  return KWTTrue;
}

KWTBoolean xvBaseRestore::RestorePointCoords(MBBaseObject* object, std::int16_t code, int& x,
                                             int& y) const {
  // Both coordinates come from a single POINT property, so there is no case where one is found and
  // the other missing.
  GVSPropertyAccessorT<POINT> accessor;
  if (object->GetProperty(code, accessor) != KWTTrue) return KWTFalse;
  x = accessor.GetValue().x;
  y = accessor.GetValue().y;
  return KWTTrue;
}

// Works as the short version of RestorePointCoords does: the four sides are set together after a
// successful read, each cut to 16 bits.
KWTBoolean xvBaseRestore::RestoreRectCoords(MBBaseObject* object, std::int16_t code, short& left,
                                            short& top, short& right, short& bottom) const {
  int l = 0, t = 0, r = 0, b = 0;
  if (RestoreRectCoords(object, code, l, t, r, b) != KWTTrue) return KWTFalse;
  left = static_cast<short>(l);
  top = static_cast<short>(t);
  right = static_cast<short>(r);
  bottom = static_cast<short>(b);
  return KWTTrue;
}

KWTBoolean xvBaseRestore::RestoreRectCoords(MBBaseObject* object, std::int16_t code, int& left,
                                            int& top, int& right, int& bottom) const {
  GVSPropertyAccessorT<RECT> accessor;
  if (object->GetProperty(code, accessor) != KWTTrue) return KWTFalse;
  const RECT& r = accessor.GetValue();
  left = r.left;
  top = r.top;
  right = r.right;
  bottom = r.bottom;
  return KWTTrue;
}

KWTBoolean xvBaseRestore::RestoreColor(MBBaseObject* object, std::int16_t code, BYTE& field) const {
  bool present = false;
  auto* color = dynamic_cast<MBBaseObject*>(ReadRef(object, code, present));
  // 255 stands for no colour. It is stored both when the property is missing and when the
  // reference leads to no process object; the return value tells the two apart, KWTFalse for the
  // first and KWTTrue for the second.
  if (color == nullptr) {
    field = 255;
    return ToKWTBoolean(present);
  }
  // A colour without a sequence number keeps the field.
  RestoreByte(color, ZQProperty::kSequenceNumber, field);
  return KWTTrue;
}

// Puts a heap copy of the object's id into the field. The field must be null or own its id, as it
// is deleted first. A missing property leaves the old id alone.
KWTBoolean xvBaseRestore::RestoreQN(MBBaseObject* object, PtUCObjectId*& field,
                                    std::int16_t code) const {
  GVSPropertyAccessorT<PtUCObjectId> accessor;
  if (object->GetProperty(code, accessor) != KWTTrue) return KWTFalse;
  // Two objects that claim one record (a repeated index) leave the later
  // one's id: the earlier id is released, not lost.
  delete field;
  field = new PtUCObjectId(accessor.GetValue());
  return KWTTrue;
}

KWTBoolean xvBaseRestore::RestoreQNOriginIdStr(MBBaseObject* object, std::int16_t code,
                                               PtUCObjectId*& field) const {
  GVSPropertyAccessorT<KWTString> accessor;
  if (object->GetProperty(code, accessor) != KWTTrue) return KWTFalse;
  // A text too short for an id gives a null field, yet the result is KWTTrue since the property
  // was read.
  field = OriginIdFromText(accessor.GetValue());
  return KWTTrue;
}

// Turns pairs of hex digits into bytes, the high digit first: "3F" gives (3 << 4) + 15 = 63.
// Characters past the last pair are ignored. The caller owns the new id.
PtUCObjectId* xvBaseRestore::OriginIdFromText(const KWTString& text) {
  if (text.length() < static_cast<std::size_t>(kOriginIdDigits)) return nullptr;
  BYTE bytes[PtUCId::kByteSize] = {};
  const char* digits = text.data();
  for (std::size_t i = 0; i < PtUCId::kByteSize; ++i)
    bytes[i] = static_cast<BYTE>((HexDigit(digits[2 * i]) << 4) + HexDigit(digits[2 * i + 1]));
  return new PtUCObjectId(PtUCId::FromBytes(bytes));
}

// The index is cut to 16 bits. The -1 for no target survives the cut.
KWTBoolean xvBaseRestore::RestoreReferenceIndex(MBBaseObject* object, std::int16_t code,
                                                short& field) const {
  int index = -1;
  const KWTBoolean read = RestoreReferenceIndex(object, code, index);
  field = static_cast<short>(index);
  return read;
}

KWTBoolean xvBaseRestore::RestoreReferenceIndex(MBBaseObject* object, std::int16_t code,
                                                int& field) const {
  bool present = false;
  auto* target = dynamic_cast<MBBaseObject*>(ReadRef(object, code, present));
  // Unlike RestoreColor, an empty reference counts as a failure here, the same as a missing
  // property. The field becomes -1 in both cases and does not keep its old value.
  if (target == nullptr) {
    field = -1;
    return KWTFalse;
  }
  field = static_cast<int>(target->GetIndex());
  return KWTTrue;
}

KWTBoolean xvBaseRestore::RestoreOwnerIndex(MBBaseObject* object, short& index) const {
  int wide = -1;
  const KWTBoolean found = RestoreOwnerIndex(object, wide);
  index = static_cast<short>(wide);
  return found;
}

// Writes the index in any case, with -1 for no process owner, so a caller may ignore the result
// and test the index.
KWTBoolean xvBaseRestore::RestoreOwnerIndex(MBBaseObject* object, int& index) const {
  MBBaseObject* owner = ProcessOwner(object);
  index = owner != nullptr ? static_cast<int>(owner->GetIndex()) : -1;
  return ToKWTBoolean(owner != nullptr);
}

KWTBoolean xvBaseRestore::RestoreOwnerOwnerIndex(MBBaseObject* object, short& index) const {
  int wide = -1;
  const KWTBoolean found = RestoreOwnerOwnerIndex(object, wide);
  index = static_cast<short>(wide);
  return found;
}

// The direct owner may be any GVObject; the type is checked one level up, where the index is taken
// from. A null at either level gives -1 and KWTFalse.
KWTBoolean xvBaseRestore::RestoreOwnerOwnerIndex(MBBaseObject* object, int& index) const {
  GVObject* owner = object != nullptr ? object->GetOwner(0) : nullptr;
  MBBaseObject* ownerOwner = ProcessOwner(owner);
  index = ownerOwner != nullptr ? static_cast<int>(ownerOwner->GetIndex()) : -1;
  return ToKWTBoolean(ownerOwner != nullptr);
}

// This and the next three overloads differ in the flag type alone. The width of that type sets
// which bits are valid.
KWTBoolean xvBaseRestore::PutBit(MBBaseObject* object, std::int16_t code, char& flags,
                                 int bit) const {
  return PutFlagBit(object, code, flags, bit);
}

KWTBoolean xvBaseRestore::PutBit(MBBaseObject* object, std::int16_t code, unsigned char& flags,
                                 int bit) const {
  return PutFlagBit(object, code, flags, bit);
}

KWTBoolean xvBaseRestore::PutBit(MBBaseObject* object, std::int16_t code, unsigned short& flags,
                                 int bit) const {
  return PutFlagBit(object, code, flags, bit);
}

KWTBoolean xvBaseRestore::PutBit(MBBaseObject* object, std::int16_t code, ULONG& flags,
                                 int bit) const {
  return PutFlagBit(object, code, flags, bit);
}

KWTBoolean xvBaseRestore::PutBit(MBBaseObject* object, std::int16_t code, RWBitVec& flags,
                                 int bit) const {
  long value = 0;
  if (!ReadLong(object, code, value)) return KWTFalse;
  // The vector is not grown: a bit at or past its length is ignored, with KWTTrue as for the plain
  // flag fields.
  if (bit < 0 || static_cast<std::size_t>(bit) >= flags.length()) return KWTTrue;
  if (value != 0)
    flags.setBit(static_cast<std::size_t>(bit));
  else
    flags.clearBit(static_cast<std::size_t>(bit));
  return KWTTrue;
}

// Differs from PutBit when the property is missing: the bit is then cleared and does not keep its
// old state.
void xvBaseRestore::PutFlagCond(MBBaseObject* object, std::int16_t code, char& flags,
                                int bit) const {
  if (PutBit(object, code, flags, bit) != KWTTrue) ClearFlagBit(flags, bit);
}

void xvBaseRestore::PutFlagCond(MBBaseObject* object, std::int16_t code, unsigned char& flags,
                                int bit) const {
  if (PutBit(object, code, flags, bit) != KWTTrue) ClearFlagBit(flags, bit);
}

void xvBaseRestore::SetBit(ULONG& flags, int bit) const {
  // The limit matters, as a shift by the full width of the type or more would be undefined.
  if (bit >= 0 && bit < 32) flags |= ULONG{1} << bit;
}

// Bits past the vector's length are dropped, as in PutBit.
void xvBaseRestore::SetBit(RWBitVec& flags, int bit) const {
  if (bit >= 0 && static_cast<std::size_t>(bit) < flags.length())
    flags.setBit(static_cast<std::size_t>(bit));
}

// Null answers a size of 0 as well as a size beyond the limit, so callers need one check for all
// refusals.
void* xvBaseRestore::AllocateMemory(std::size_t size) const {
  // The heap takes 32-bit sizes; a larger request gets no memory.
  if (size == 0 || size > 0x7FFFFFFFu) return nullptr;
  return AllocateArdelMemory(static_cast<LONG>(size));
}

// The count is also an output. Zero or less is raised to 1, so the caller gets room for one
// element and must go on with the changed count: count 0 with elements of 12 bytes gives count 1
// and 12 bytes.
void* xvBaseRestore::AllocateBuffer(int& count, std::size_t elementSize) const {
  if (count <= 0) count = 1;
  const auto n = static_cast<std::size_t>(count);
  // Dividing the limit avoids the product, which could wrap round where size_t has 32 bits. An
  // element size of 0 is left out of the division and ends as a null block.
  if (elementSize != 0 && n > 0x7FFFFFFFu / elementSize) return nullptr;
  return AllocateMemory(n * elementSize);
}

// Writes the count back even when the allocation fails, so a count of 0 has become 1 by then.
void* xvBaseRestore::AllocateBuffer(short& count, std::size_t elementSize) const {
  int wide = count;
  void* block = AllocateBuffer(wide, elementSize);
  count = static_cast<short>(wide);
  return block;
}

namespace {

// What a half-filled instance array owns, released when the fill fails.
void ReleaseInstances(sIudf* records, int n, const std::vector<int>& textRecords,
                      const std::vector<int>& selectionRecords) {
  // This runs over all n records, also those that no instance has reached. It needs the array to
  // start out zeroed, since deleting a null id does nothing.
  for (int i = 0; i < n; ++i) {
    delete records[i].qnid;
    delete records[i].qnid2;
  }
  // The value part of a record can hold a text, a number or a selection. The two lists name the
  // records in which it holds a heap pointer, so that no number is freed as one.
  for (int i : textRecords) DeallocateArdelMemory(records[i].val.text);
  for (int i : selectionRecords) DeallocateArdelMemory(records[i].val.sel.many);
  DeallocateArdelMemory(records);
}

}  // namespace

// Builds the array of UDP records for the instances an object owns, with each record at its
// instance's own index. The caller gets the array and all that its records point to. Null with a
// count of 0 means that there were no instances or no memory for them.
sIudf* xvBaseRestore::RestoreUDFInstancesFor(MBBaseObject* owner, int& count) {
  GVOwneeFilterOnType filter(kUDPInstance);
  GVOwneeListIter instances(owner, &filter, nullptr);
  const long n = instances.GetCount();
  if (n < 1) {
    count = static_cast<int>(n);
    return nullptr;
  }
  auto* records = static_cast<sIudf*>(AllocateMemory(static_cast<std::size_t>(n) * sizeof(sIudf)));
  if (records == nullptr) {
    count = 0;
    return nullptr;
  }
  // These lists follow the heap blocks hung into the records, and filled marks the indexes already
  // taken. The catch block and the index check below depend on them.
  std::vector<int> textRecords, selectionRecords;
  std::vector<bool> filled(static_cast<std::size_t>(n), false);
  try {
    // The increment comes before the first GetValue: it steps to the first instance and ends the
    // loop after the last.
    while (++instances) {
      auto* instance = dynamic_cast<MBUDPInstance*>(instances.GetValue());
      if (instance == nullptr) continue;
      // An index outside the array, or one that an earlier instance took,
      // names no record of its own.
      const long at = instance->GetIndex();
      // The sign and upper bound are tested before filled is read, so a bad index never reaches
      // the vector. With n = 3 the valid indexes are 0 to 2.
      if (at < 0 || at >= n || filled[static_cast<std::size_t>(at)])
        throw xvRestoreException("R20: sIudf", 2, instance);
      filled[static_cast<std::size_t>(at)] = true;
      sIudf& record = records[at];
      RestoreQN(instance, record.qnid);
      RestoreReferenceIndex(instance, ZQProperty::kDefinedByRef, record.udf);
      bool present = false;
      auto* definition =
          dynamic_cast<MBUDPDefinition*>(ReadRef(instance, ZQProperty::kDefinedByRef, present));
      // Without a definition the type of the value is unknown, so the record keeps its id and the
      // udf index of -1 and gets no value.
      if (definition == nullptr) continue;
      // The property that is present decides the form: a single reference is one selection, a
      // reference set is several, and with neither the instance owns its value. Presence alone
      // counts, so an empty single reference still takes this branch.
      if (instance->FindProperty(ZQProperty::kValueOfRef, KWTFalse) != nullptr) {
        // One selection.
        if (auto* value =
                dynamic_cast<MBUDPValue*>(ReadRef(instance, ZQProperty::kValueOfRef, present)))
          RestoreShort(value, ZQProperty::kSequenceUDPValue, record.val.sel.one);
        record.val.sel.count = 1;
      } else if (instance->FindProperty(ZQProperty::kValueOfRefSet, KWTFalse) == nullptr) {
        // An own value.
        MBUDPValue* value = nullptr;
        // The value is an owned object of its own. The loop stops at the first that fits, and
        // later ones are not looked at.
        GVOwneeFilterOnType values(kUDPValue);
        GVOwneeListIter owned(instance, &values, nullptr);
        while (value == nullptr && ++owned) value = dynamic_cast<MBUDPValue*>(owned.GetValue());
        // An instance without a value of its own is no error; its value stays unset.
        if (value == nullptr) continue;
        RestoreQN(value, record.qnid2);
        LONG type = 0;
        RestoreLong(definition, ZQProperty::kValueType, type);
        switch (type) {
          case XVUdpDataType::kText:
          case XVUdpDataType::kParagraph:
          case XVUdpDataType::kCommand:
            // The record is listed once the text is really in place, so a failed copy leaves
            // nothing for the release to free.
            if (RestoreLPSTR(value, ZQProperty::kStringUDPValue, record.val.text) == KWTTrue)
              textRecords.push_back(static_cast<int>(at));
            break;
          case XVUdpDataType::kInteger:
            RestoreLong(value, ZQProperty::kIntUDPValue, record.val.ival);
            break;
          case XVUdpDataType::kCharacter: {
            char c = 0;
            if (RestoreChar(value, ZQProperty::kStringUDPValue, c) == KWTTrue)
              record.val.cval = static_cast<BYTE>(c);
            break;
          }
          case XVUdpDataType::kDate:
            RestoreDate(value, ZQProperty::kDateUDPValue, record.val.date);
            break;
          case XVUdpDataType::kReal:
            RestoreDouble(value, ZQProperty::kFloatUDPValue, record.val.dval);
            break;
          default:
            // A type without a case gives up the whole array, not just this record: the catch
            // block below releases everything filled so far.
            throw xvRestoreException("R20: sIudf", 2, value);
        }
      } else {
        // Several selections, in the reference list's order. Only a list
        // definition has them (the model frees the selection array of a
        // list's instance only): another keeps its record's zero value.
        LONG type = 0;
        RestoreLong(definition, ZQProperty::kValueType, type);
        // The comparison needs the list types to have consecutive codes from kTextList to
        // kCharacterList. A list type added outside that range would be passed over here.
        if (type < XVUdpDataType::kTextList || type > XVUdpDataType::kCharacterList) continue;
        GVVRefIter targets(instance, ZQProperty::kValueOfRefSet, nullptr, nullptr, KWTFalse);
        const long k = targets.GetCount();
        record.val.sel.count = static_cast<short>(k);
        // One target is stored in the record itself, just like a single reference, and gets no
        // array. Readers must look at the count before they choose between one and many.
        if (k == 1) {
          ++targets;
          if (auto* value = dynamic_cast<MBUDPValue*>(targets.GetValue()))
            RestoreShort(value, ZQProperty::kSequenceUDPValue, record.val.sel.one);
        } else if (k > 1) {
          auto* many =
              static_cast<WORD*>(AllocateMemory(static_cast<std::size_t>(k) * sizeof(WORD)));
          if (many == nullptr) continue;
          record.val.sel.many = many;
          // The block is listed before the loop fills it, so an exception in between still gets it
          // freed.
          selectionRecords.push_back(static_cast<int>(at));
          long next = 0;
          // The index moves on after a stored value, so a target that is no UDP value leaves no
          // gap. The test against k keeps the writes inside the array.
          while (++targets && next < k) {
            auto* value = dynamic_cast<MBUDPValue*>(targets.GetValue());
            if (value == nullptr) continue;
            RestoreUshort(value, ZQProperty::kSequenceUDPValue, many[next]);
            ++next;
          }
        }
      }
    }
  } catch (...) {
    // The exception goes on to the caller after the release. The caller's count has not been
    // touched on this path.
    ReleaseInstances(records, static_cast<int>(n), textRecords, selectionRecords);
    throw;
  }
  // The count is the number of instances found, including those whose record was left without a
  // value.
  count = static_cast<int>(n);
  return records;
}
