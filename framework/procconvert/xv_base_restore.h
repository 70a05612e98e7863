#pragma once
// The restore direction's base: primitives that copy one property of a
// process object into one field of the process model records, converted to
// the field's width, plus bit setters, owner and reference indexes, memory
// from the process model heap and the UDP instance records of an object.
// The framework model comes from the repository, so every index read from
// it is checked before it addresses an array.
#include <cstdint>

#include "framework/coretools/kwt_string.h"
#include "platform/core/rwadapters.h"
#include "platform/core/wintypes.h"
#include "procconvert_export.h"
#include "procdata/core/intl.h"
#include "procdata/core/model.h"

class GVObject;
class MBBaseObject;
class PtUCObjectId;

// The restore's one exception: a message, a code and the framework object
// concerned (may be null, not owned). Thrown by value.
class PROCCONVERT_API xvRestoreException {
 public:
  xvRestoreException(const char* message, long code, GVObject* object)
      : m_xMessage(message), m_nCode(static_cast<std::int32_t>(code)), m_pxObject(object) {}
  xvRestoreException(const xvRestoreException&) = default;
  xvRestoreException& operator=(const xvRestoreException&) = default;
  ~xvRestoreException() = default;
  const KWTString& GetMessage() const { return m_xMessage; }
  long GetCode() const { return m_nCode; }
  GVObject* GetObject() const { return m_pxObject; }

 private:
  KWTString m_xMessage;
  std::int32_t m_nCode;
  GVObject* m_pxObject;
};

class PROCCONVERT_API xvBaseRestore {
 public:
  virtual ~xvBaseRestore();

 protected:
  xvBaseRestore() = default;

  // Scalars: true when the property was read; otherwise the field is left.
  // Narrow fields take the low-order bits.
  KWTBoolean RestoreByte(MBBaseObject* object, std::int16_t code, BYTE& field) const;
  KWTBoolean RestoreSByte(MBBaseObject* object, std::int16_t code, signed char& field) const;
  KWTBoolean RestoreShort(MBBaseObject* object, std::int16_t code, short& field) const;
  KWTBoolean RestoreUshort(MBBaseObject* object, std::int16_t code, WORD& field) const;
  KWTBoolean RestoreWORD(MBBaseObject* object, std::int16_t code, WORD& field) const;
  KWTBoolean RestoreInt(MBBaseObject* object, std::int16_t code, int& field) const;
  KWTBoolean RestoreLong(MBBaseObject* object, std::int16_t code, LONG& field) const;
  KWTBoolean RestoreULong(MBBaseObject* object, std::int16_t code, ULONG& field) const;
  KWTBoolean RestoreDouble(MBBaseObject* object, std::int16_t code, double& field) const;
  // The integer yyyymmdd as year, month and day.
  KWTBoolean RestoreDate(MBBaseObject* object, std::int16_t code, uDate& field) const;
  // A new zero-terminated copy from the process model heap; false (field
  // left) when the heap gives nothing.
  KWTBoolean RestoreLPSTR(MBBaseObject* object, std::int16_t code, char*& field) const;
  KWTBoolean RestoreKWTString(MBBaseObject* object, std::int16_t code, KWTString& field) const;
  // The first character; an empty text counts as absent.
  KWTBoolean RestoreChar(MBBaseObject* object, std::int16_t code, char& field) const;
  KWTBoolean RestorePointCoords(MBBaseObject* object, std::int16_t code, short& x, short& y) const;
  KWTBoolean RestorePointCoords(MBBaseObject* object, std::int16_t code, int& x, int& y) const;
  KWTBoolean RestoreRectCoords(MBBaseObject* object, std::int16_t code, short& left, short& top,
                               short& right, short& bottom) const;
  KWTBoolean RestoreRectCoords(MBBaseObject* object, std::int16_t code, int& left, int& top,
                               int& right, int& bottom) const;
  // The palette index (XVSequenceNumber) of the referenced colour; 255 for
  // an absent or empty reference.
  KWTBoolean RestoreColor(MBBaseObject* object, std::int16_t code, BYTE& field) const;
  // A new copy of the repository id; an old pointer is overwritten.
  KWTBoolean RestoreQN(MBBaseObject* object, PtUCObjectId*& field, std::int16_t code = 1053) const;
  // 40 hexadecimal digits: GUID bytes, then the number's bytes; a shorter
  // text stores null (and answers true).
  KWTBoolean RestoreQNOriginIdStr(MBBaseObject* object, std::int16_t code,
                                  PtUCObjectId*& field) const;
  // The id of those 40 digits, new; null for a shorter text.
  static PtUCObjectId* OriginIdFromText(const KWTString& text);
  // The referenced process object's index; -1 (and false) for an absent or
  // empty reference or a target that is no process object.
  KWTBoolean RestoreReferenceIndex(MBBaseObject* object, std::int16_t code, short& field) const;
  KWTBoolean RestoreReferenceIndex(MBBaseObject* object, std::int16_t code, int& field) const;

  KWTBoolean RestoreOwnerIndex(MBBaseObject* object, short& index) const;
  KWTBoolean RestoreOwnerIndex(MBBaseObject* object, int& index) const;
  KWTBoolean RestoreOwnerOwnerIndex(MBBaseObject* object, short& index) const;
  KWTBoolean RestoreOwnerOwnerIndex(MBBaseObject* object, int& index) const;

  // Bits count from the least significant; a bit outside the flags' width
  // is not touched. PutBit sets or clears it by the integer property and
  // leaves it when the property is absent; PutFlagCond clears it then.
  KWTBoolean PutBit(MBBaseObject* object, std::int16_t code, char& flags, int bit) const;
  KWTBoolean PutBit(MBBaseObject* object, std::int16_t code, unsigned char& flags, int bit) const;
  KWTBoolean PutBit(MBBaseObject* object, std::int16_t code, unsigned short& flags, int bit) const;
  KWTBoolean PutBit(MBBaseObject* object, std::int16_t code, ULONG& flags, int bit) const;
  KWTBoolean PutBit(MBBaseObject* object, std::int16_t code, RWBitVec& flags, int bit) const;
  void PutFlagCond(MBBaseObject* object, std::int16_t code, char& flags, int bit) const;
  void PutFlagCond(MBBaseObject* object, std::int16_t code, unsigned char& flags, int bit) const;
  void SetBit(ULONG& flags, int bit) const;
  void SetBit(RWBitVec& flags, int bit) const;

  // Zero-filled bytes from the process model heap; null for 0 or failure.
  void* AllocateMemory(std::size_t size) const;
  // A count of 0 or less becomes 1 (written back) before allocating.
  void* AllocateBuffer(int& count, std::size_t elementSize) const;
  void* AllocateBuffer(short& count, std::size_t elementSize) const;

  // The UDP instance records of the instances owner owns; null and 0 when
  // it has none. Throws "R20: sIudf" (code 2) for an own value whose
  // definition's data type is outside 1 to 7, and for an instance whose
  // index lies outside the records.
  sIudf* RestoreUDFInstancesFor(MBBaseObject* owner, int& count);
};
