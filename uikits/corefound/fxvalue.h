#pragma once
// CFXValue: null or exactly one datum of ten kinds, from a signed integer to
// a vector of binaries. Every operation checks the kind strictly: asking for
// the wrong kind writes a warning to the trace log and throws CFXException
// ("CommonFoundation\CFXValue", 1); an index past the end of a vector throws
// type 2.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "corefound_export.h"
#include "platform/core/wintypes.h"
#include "uikits/corefound/fxbinary.h"
#include "uikits/corefound/fxlongid.h"

namespace pm::corefound {

// The platform's time value: whole seconds since 1 January 1970.
struct Time {
  std::int64_t seconds = 0;
  bool operator==(const Time&) const = default;
};

}  // namespace pm::corefound

class COREFOUND_API CFXValue {
 public:
  enum Datatypes_e : signed char {
    dtNull = 0,
    dtInteger = 1,
    dtString = 2,
    dtLongId = 3,
    dtBinary = 4,
    dtTime = 5,
    dtIntegerVector = 101,
    dtStringVector = 102,
    dtLongIdVector = 103,
    dtBinaryVector = 104,
  };

  CFXValue();
  CFXValue(LONG value);
  CFXValue(const char* text);
  CFXValue(const CFXLongId& id);
  CFXValue(const CFXBinary& binary);
  CFXValue(const pm::corefound::Time& time);
  CFXValue(const std::vector<LONG>& values);
  CFXValue(const std::vector<std::string>& values);
  CFXValue(const std::vector<CFXLongId>& values);
  CFXValue(const std::vector<CFXBinary>& values);
  CFXValue(const CFXValue& other);
  ~CFXValue();

  CFXValue& operator=(LONG value);
  CFXValue& operator=(const char* text);
  CFXValue& operator=(const CFXLongId& id);
  CFXValue& operator=(const CFXBinary& binary);
  CFXValue& operator=(const pm::corefound::Time& time);
  CFXValue& operator=(const std::vector<LONG>& values);
  CFXValue& operator=(const std::vector<std::string>& values);
  CFXValue& operator=(const std::vector<CFXLongId>& values);
  CFXValue& operator=(const std::vector<CFXBinary>& values);
  CFXValue& operator=(const CFXValue& other);

  Datatypes_e Datatype() const;
  bool IsNull() const;
  unsigned long Count() const;

  LONG Integer() const;
  void GetInteger(LONG& value) const;
  std::string String() const;
  void GetString(std::string& text) const;
  void GetString(char* text) const;  // the buffer must hold the text and its terminator
  CFXLongId LongId() const;
  void GetLongId(CFXLongId& id) const;
  void GetLongId(unsigned char* value) const;  // the 20-byte value form
  void ToStringLongId(std::string& text) const;
  CFXBinary Binary() const;
  void GetBinary(CFXBinary& binary) const;
  unsigned long BinaryLength() const;
  const unsigned char* BinaryData() const;
  pm::corefound::Time Time() const;
  void GetTime(pm::corefound::Time& time) const;

  LONG IntegerAt(unsigned long index) const;
  std::string StringAt(unsigned long index) const;
  CFXLongId LongIdAt(unsigned long index) const;
  CFXBinary BinaryAt(unsigned long index) const;
  void GetIntegerVector(std::vector<LONG>& values) const;
  void GetStringVector(std::vector<std::string>& values) const;
  void GetLongIdVector(std::vector<CFXLongId>& values) const;
  void GetBinaryVector(std::vector<CFXBinary>& values) const;

  bool HasValue(LONG value) const;
  bool HasValue(const std::string& text) const;
  bool HasValue(const char* text) const { return HasValue(std::string(text ? text : "")); }
  bool HasValue(const CFXLongId& id) const;

  // The text form; with the flag a null value gives "".
  std::string AsString(bool nullAsEmpty) const;

  CFXValue& operator+=(LONG value);
  CFXValue& operator+=(const char* text);
  CFXValue& operator+=(const CFXLongId& id);
  CFXValue& operator+=(const CFXBinary& binary);

  bool operator==(const CFXValue& other) const;
  bool operator!=(const CFXValue& other) const;
  bool operator==(const CFXLongId& id) const;  // never fails

  void SetNull();
  void SetNullIfEmpty();
  void FromCBitmap(const pm::corefound::Bitmap& bitmap);
  // Binary values only: the bitmap the binary describes. A binary shorter
  // than the 24-byte description, or a description no bitmap can have,
  // throws type 1.
  void ToCBitmap(pm::corefound::Bitmap& bitmap) const;

 private:
  using Payload = std::variant<std::monostate, LONG, std::string, CFXLongId, CFXBinary,
                               pm::corefound::Time, std::vector<LONG>, std::vector<std::string>,
                               std::vector<CFXLongId>, std::vector<CFXBinary>>;

  void Clean();

  Payload m_xPayload;
};
