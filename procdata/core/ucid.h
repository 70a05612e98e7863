#pragma once
// Repository identifiers: a GUID and a 32-bit number. Objects hold their
// identifier by pointer; a null pointer means never stored in the
// repository, while the all-zero identifier is a valid value.
//
// File record (little-endian): a presence word (0: nothing follows; any
// other value: an identifier follows; writers write 1), then the GUID in its
// memory layout (u32, u16, u16, u8[8]) and the number.
//
// Byte-array form: a VARIANT of VT_ARRAY | VT_UI1 (0x2011) holding a
// one-dimensional SAFEARRAY of 20 bytes: the GUID as above, then the number.
#include <cstddef>
#include <string>

#include "platform/com/variant.h"
#include "platform/core/guid.h"
#include "platform/core/wintypes.h"
#include "procdata_export.h"

class PROCDATA_API PtUCId {
 public:
  static constexpr std::size_t kByteSize = 20;

  PtUCId();
  PtUCId(const BYTE* guid_bytes, DWORD number);
  PtUCId(const PtUCId& other);
  // The byte-array form; any other variant, or an array that cannot be read
  // or holds fewer than 20 bytes, gives the all-zero identifier.
  explicit PtUCId(const VARIANT& variant);
  PtUCId& operator=(const PtUCId& other);
  virtual ~PtUCId();

  // All four words of the GUID and the number; the class does not count.
  bool operator==(const PtUCId& other) const;
  bool operator!=(const PtUCId& other) const { return !(*this == other); }

  const GUID& GetGuid() const { return guid_; }
  DWORD GetNumber() const { return number_; }
  // The first word of the GUID exclusive-or the number.
  DWORD GetHashKey() const { return guid_.Data1 ^ number_; }

  // Clears the variant and stores the byte-array form in it; false when the
  // array cannot be made (the variant is then empty). The variant must be
  // initialised.
  bool ToVariant(VARIANT* variant) const;

  // The 20 bytes of the file record and the array form.
  void ToBytes(BYTE out[kByteSize]) const;
  static PtUCId FromBytes(const BYTE bytes[kByteSize]);

 private:
  GUID guid_ = {};
  DWORD number_ = 0;
};

class PROCDATA_API PtUCObjectId : public PtUCId {
 public:
  using PtUCId::PtUCId;
  PtUCObjectId() = default;
  PtUCObjectId(const PtUCId& other) : PtUCId(other) {}  // NOLINT: copies any identifier
  PtUCObjectId& operator=(const PtUCId& other) {
    PtUCId::operator=(other);
    return *this;
  }
  ~PtUCObjectId() override;
};

// Identifier of a class of the model object interface.
class PROCDATA_API PtUCClassId : public PtUCId {
 public:
  using PtUCId::PtUCId;
  PtUCClassId() = default;
  PtUCClassId(const PtUCId& other) : PtUCId(other) {}  // NOLINT: copies any identifier
  PtUCClassId& operator=(const PtUCId& other) {
    PtUCId::operator=(other);
    return *this;
  }
  ~PtUCClassId() override;
};

// Hasher for maps keyed by identifiers.
struct PtUCIdHash {
  std::size_t operator()(const PtUCId& id) const { return id.GetHashKey(); }
};

// Writes the file record of id (null: the presence word 0 alone); non-zero
// when every write succeeded.
PROCDATA_API int WriteUCObj(HANDLE file, const PtUCId* id);
// Reads a file record. Present: *id is a new identifier owned by the caller;
// absent: null. 1 on success, 0 when a read fails (*id is then null).
PROCDATA_API int ReadQNIdObj(HANDLE file, PtUCObjectId** id);

namespace pm::procdata {
// "{8-4-4-4-12} + %08X" with upper-case digits, the library's text form.
PROCDATA_API std::string FormatUCId(const PtUCId& id);
}  // namespace pm::procdata
