#pragma once
// KWTString: the string of every framework interface, the platform string
// (RWCString) with the framework's own operations, which take and answer
// KWTBoolean and long. Everything RWCString offers is available as well.
//
// Lengths and positions count bytes from 0. Positions past the end behave as
// in RWCString: Remove and Replace throw RWBoundsErr, Index and
// SearchAndReplace find nothing.
#include "coretools_export.h"
#include "platform/core/rwstring.h"

// The framework's boolean: 0 false, 1 true.
enum KWTBoolean : int { KWTFalse = 0, KWTTrue = 1 };

inline KWTBoolean ToKWTBoolean(bool b) { return b ? KWTTrue : KWTFalse; }

template <class T>
class KWTVectorT;

class CORETOOLS_API KWTString : public RWCString {
 public:
  // The empty zero-terminated string "".
  static const char* const c_pcNull;
  // The positional tokens "%1" to "%9"; entry i is the token of argument i.
  static const char* const c_apcTokens[9];

  KWTString() = default;
  KWTString(const KWTString&) = default;
  KWTString(const RWCString& s) : RWCString(s) {}  // NOLINT: as the platform string converts
  // A null pointer gives the empty string.
  KWTString(const char* text) : RWCString(text != nullptr ? text : c_pcNull) {}  // NOLINT
  // The value's digits in radix 2 to 36, lower-case letters above 9; a minus
  // sign only for a negative value in radix 10, any other radix writes the
  // 32-bit two's-complement pattern as an unsigned number. Another radix
  // gives the empty string.
  KWTString(long value, int radix);
  virtual ~KWTString();

  KWTString& operator=(const KWTString&) = default;
  // The decimal text of the value.
  KWTString& operator=(long value);

  KWTBoolean IsNull() const { return ToKWTBoolean(isNull()); }
  long Length() const { return static_cast<long>(length()); }
  long GetSize() const { return Length(); }
  long CompareTo(const KWTString& other, KWTBoolean caseSensitive) const;
  static unsigned Hash(const KWTString& text) { return text.hash(RWCString::exact); }
  // Searches pattern from start; when found answers true with its position
  // in position, else false and position is left as it was.
  KWTBoolean Index(const KWTString& pattern, long& position, long start,
                   KWTBoolean caseSensitive) const;

  KWTString& Append(char c);
  KWTString& Prepend(char c);
  // Removes count characters from position; count 0 removes to the end.
  KWTString& Remove(long position, long count);
  KWTString& Replace(long position, long count, const KWTString& text);
  void Resize(long length);
  void ToLower() { toLower(); }
  void ToUpper() { toUpper(); }
  // Replaces every occurrence of pattern at or after start, searching on
  // after each inserted replacement. An empty pattern replaces nothing.
  KWTString& SearchAndReplace(const KWTString& pattern, const KWTString& replacement, long start,
                              KWTBoolean caseSensitive);
  // Replaces token i by argument i, for each argument in turn (at most nine).
  KWTString& Format(KWTVectorT<KWTString>& arguments);
};
