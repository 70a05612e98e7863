#pragma once
// The value types of the model object interface: data type codes, the
// property value union and the property record with its states.
#include <cstring>
#include <string>

#include "platform/core/wintypes.h"
#include "procdata/core/ucid.h"

class ZQBase;

struct DataType {
  enum DataType_e : LONG {
    DT_Invalid = 0,
    DT_char = 1,
    DT_short = 2,
    DT_long = 3,
    DT_enum = 4,
    DT_double = 5,
    DT_LPSTR = 6,
    DT_LPNewStr = 7,
    DT_CString = 8,
    DT_NewCString = 9,
    DT_LPLOGFONT = 10,
    DT_BOOL = 11,
    DT_ref = 12,
    DT_LPZQID = 13,
    DT_Byte = 14,
    DT_sDate = 15,
    DT_POINT = 16,
    DT_RECT = 17,
    DT_sSelList = 18,
    DT_sCharArray = 19,
    DT_sShortArray = 20,
    DT_sLongArray = 21,
    DT_sDoubleArray = 22,
    DT_sStrArray = 23,
    DT_sByteArray = 24,
    DT_sPointArray = 25,
    DT_sRefArray = 26,
  };
};

// An array value: the element count, then the elements (owned by the record
// that holds the value).
template <typename T>
struct ZQArray {
  LONG count;
  T* items;
};

// A property value, 16 bytes. Scalars sit in the first word(s); pointers
// have their real width (an array's count and pointer fill the 16 bytes on a
// 64-bit machine), and every copy of an array is count x element size.
union uProp {
  CHAR cVal;
  SHORT sVal;
  LONG lVal;
  DWORD dwVal;
  double dVal;
  BOOL bVal;
  BYTE byVal;
  char* pszVal;       // DT_LPSTR, DT_LPNewStr
  std::string* pStr;  // DT_CString, DT_NewCString
  LOGFONT* pLogFont;  // DT_LPLOGFONT
  ZQBase* pRef;       // DT_ref
  PtUCObjectId* pId;  // DT_LPZQID
  DWORD date;         // DT_sDate: year bits 0-15, month 16-23, day 24-31
  POINT pt;           // DT_POINT
  RECT rc;            // DT_RECT
  struct {            // DT_sSelList; a count of 1 uses `single`
    SHORT* items;
    SHORT single;
    SHORT count;
  } sel;
  ZQArray<CHAR> chars;      // DT_sCharArray
  ZQArray<SHORT> shorts;    // DT_sShortArray
  ZQArray<LONG> longs;      // DT_sLongArray
  ZQArray<double> doubles;  // DT_sDoubleArray
  ZQArray<char*> strs;      // DT_sStrArray: each text and the array owned
  ZQArray<BYTE> bytes;      // DT_sByteArray
  ZQArray<POINT> points;    // DT_sPointArray
  ZQArray<ZQBase*> refs;    // DT_sRefArray: the array, not the objects
};
static_assert(sizeof(uProp) == 16, "a property value is four 32-bit words or two pointers");

// States of a property record; GetProperty hands them out as the flags.
enum ZQPropState : DWORD {
  PROP_FREE = 0,
  PROP_LOADED = 1,
  PROP_ADDED = 2,
  PROP_CHANGED = 3,
  PROP_REMOVED = 4,
  PROP_DEFAULT = 5,  // a model-level default shown in place of a missing value
};

struct sProp {
  LONG id;
  DWORD state;
  uProp value;
};

// A zeroed value.
inline uProp ZQNullValue() {
  uProp v;
  std::memset(&v, 0, sizeof v);
  return v;
}

// Bits of ZQBase's flags word.
inline constexpr DWORD ZQ_DIRTY = 0x80000000u;
inline constexpr DWORD ZQ_TODELETE = 0x40000000u;
inline constexpr DWORD ZQ_VALIDATED = 0x20000000u;
inline constexpr DWORD ZQ_USEDONDIAGRAM = 0x10000000u;

// Packed dates of DT_sDate values.
inline DWORD ZQPackDate(WORD year, BYTE month, BYTE day) {
  return static_cast<DWORD>(year) | (static_cast<DWORD>(month) << 16) |
         (static_cast<DWORD>(day) << 24);
}
inline WORD ZQDateYear(DWORD date) { return static_cast<WORD>(date & 0xFFFFu); }
inline BYTE ZQDateMonth(DWORD date) { return static_cast<BYTE>((date >> 16) & 0xFFu); }
inline BYTE ZQDateDay(DWORD date) { return static_cast<BYTE>((date >> 24) & 0xFFu); }
