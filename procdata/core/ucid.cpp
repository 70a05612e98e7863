/*
 * Converts a GUID plus a 32-bit number between an in-memory object, a fixed run of 20 bytes, a
 * VARIANT byte array, a file record and a text form. ToBytes and FromBytes settle the byte order,
 * and the variant and file writers both fill their output through ToBytes. The file record puts a
 * presence word in front, so a null pointer survives being written and read back.
 */
#include "procdata/core/ucid.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/basicutil/file_strings.h"
#include "platform/com/hresult.h"

namespace {

void PutU32(BYTE* p, DWORD v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}
// Each byte is widened to DWORD before its shift, so a top byte of 0x80 or more never lands in the
// sign bit of an int. Bytes 78 56 34 12 give 0x12345678.
DWORD GetU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
         (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
}

}  // namespace

PtUCId::PtUCId() = default;

// A null guid_bytes leaves the GUID all zero but still keeps the number.
PtUCId::PtUCId(const BYTE* guid_bytes, DWORD number) : number_(number) {
  if (!guid_bytes) return;
  guid_.Data1 = GetU32(guid_bytes);
  guid_.Data2 = static_cast<WORD>(guid_bytes[4] | (guid_bytes[5] << 8));
  guid_.Data3 = static_cast<WORD>(guid_bytes[6] | (guid_bytes[7] << 8));
  std::memcpy(guid_.Data4, guid_bytes + 8, 8);
}

PtUCId::PtUCId(const PtUCId& other) = default;

PtUCId::PtUCId(const VARIANT& variant) {
  if (variant.vt != (VT_ARRAY | VT_UI1) || !variant.parray) return;
  SAFEARRAY* array = variant.parray;
  if (SafeArrayGetDim(array) != 1 || SafeArrayGetElemsize(array) != 1) return;
  LONG lower = 0, upper = -1;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
      FAILED(SafeArrayGetUBound(array, 1, &upper))) {
    return;
  }
  // Both bounds are inclusive, so 0 to 19 is exactly 20 bytes, and the 64-bit sum keeps extreme
  // bounds from overflowing. A longer array is accepted; only its first 20 bytes are read.
  if (static_cast<long long>(upper) - lower + 1 < static_cast<long long>(kByteSize)) return;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data)) || !data) return;
  *this = FromBytes(static_cast<const BYTE*>(data));
  // Undoes the lock taken by SafeArrayAccessData; the bytes have been copied into this object by
  // then.
  SafeArrayUnaccessData(array);
}

PtUCId& PtUCId::operator=(const PtUCId& other) {
  if (this != &other) {
    guid_ = other.guid_;
    number_ = other.number_;
  }
  return *this;
}

PtUCId::~PtUCId() = default;

bool PtUCId::operator==(const PtUCId& other) const {
  return IsEqualGUID(guid_, other.guid_) && number_ == other.number_;
}

void PtUCId::ToBytes(BYTE out[kByteSize]) const {
  PutU32(out, guid_.Data1);
  out[4] = static_cast<BYTE>(guid_.Data2);
  out[5] = static_cast<BYTE>(guid_.Data2 >> 8);
  out[6] = static_cast<BYTE>(guid_.Data3);
  out[7] = static_cast<BYTE>(guid_.Data3 >> 8);
  std::memcpy(out + 8, guid_.Data4, 8);
  PutU32(out + 16, number_);
}

PtUCId PtUCId::FromBytes(const BYTE bytes[kByteSize]) { return PtUCId(bytes, GetU32(bytes + 16)); }

bool PtUCId::ToVariant(VARIANT* variant) const {
  if (!variant) return false;
  VariantClear(variant);
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, kByteSize);
  if (!array) return false;
  void* data = nullptr;
  if (FAILED(SafeArrayAccessData(array, &data))) {
    SafeArrayDestroy(array);
    return false;
  }
  ToBytes(static_cast<BYTE*>(data));
  SafeArrayUnaccessData(array);
  // The variant is filled in only after the array is complete, and owns it from here on:
  // VariantClear on it destroys the array.
  variant->vt = VT_ARRAY | VT_UI1;
  variant->parray = array;
  return true;
}

PtUCObjectId::~PtUCObjectId() = default;

PtUCClassId::~PtUCClassId() = default;

int WriteUCObj(HANDLE file, const PtUCId* id) {
  BYTE record[4 + PtUCId::kByteSize] = {};
  if (!id) return WriteBufferToFile(file, record, 4);
  PutU32(record, 1);
  id->ToBytes(record + 4);
  return WriteBufferToFile(file, record, sizeof record);
}

int ReadQNIdObj(HANDLE file, PtUCObjectId** id) {
  if (!id) return 0;
  *id = nullptr;
  BYTE presence[4];
  if (!ReadBufferFromFile(file, presence, 4)) return 0;
  if (GetU32(presence) == 0) return 1;
  BYTE guid[16];
  BYTE number[4];
  // The object is made only after both reads succeed, so a record cut short leaves *id null and
  // nothing to free.
  if (!ReadBufferFromFile(file, guid, 16) || !ReadBufferFromFile(file, number, 4)) return 0;
  *id = std::make_unique<PtUCObjectId>(guid, GetU32(number)).release();
  return 1;
}

namespace pm::procdata {

std::string FormatUCId(const PtUCId& id) {
  const GUID& g = id.GetGuid();
  // The text takes 49 characters (38 for the braced GUID, 3 for the separator, 8 for the number),
  // so 64 leaves room for the terminator.
  char text[64];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X} + %08X",
                static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7],
                static_cast<unsigned>(id.GetNumber()));
  return text;
}

}  // namespace pm::procdata
