/*
 * Exercises the VARIANT, BSTR, SAFEARRAY and DATE functions through their public calls.
 * Conversions are driven by a table whose rows are built with small helpers, run through
 * VariantChangeType and rendered to text for comparison. The other tests check who owns a string
 * or array after a copy, a dereference or a clear, and how arrays and dates handle their limits.
 * Some checks read counts of live arrays or strings, so adding an allocation or moving a release
 * ahead of them changes the expected number.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/com/tests/com_test.h"

namespace pm::com::test {
namespace {

class VariantTest : public ComTest {};

// The tag is set before fill runs, so the callback writes just the matching union member. A type
// without a payload, such as VT_NULL, passes an empty callback.
Variant Of(VARTYPE vt, std::function<void(VARIANT&)> fill) {
  Variant v;
  v.vt = vt;
  fill(v);
  return v;
}
Variant Text(const char* s) { return Variant(std::string_view(s)); }
Variant I4(LONG n) { return Variant(n); }
Variant R8(double d) { return Variant(d); }
Variant Bool(bool b) { return Variant(b); }
// A date is a plain double in the union, so it needs its tag set by hand; Variant(d) is what R8
// uses for an ordinary real.
Variant Date(double d) {
  return Of(VT_DATE, [d](VARIANT& v) { v.date = d; });
}

// The number or text of a converted value, for comparing.
std::string Show(const VARIANT& v) {
  switch (v.vt) {
    case VT_BSTR:
      return "'" + BstrToText(v.bstrVal) + "'";
    case VT_I2:
      return std::to_string(v.iVal);
    case VT_I4:
      return std::to_string(v.lVal);
    case VT_UI1:
      return std::to_string(v.bVal);
    case VT_BOOL:
      return v.boolVal ? "true" : "false";
    case VT_R8:
    case VT_DATE: {
      char buf[64];
      // Ten significant digits are enough for 38442.5625, and %g drops a zero fraction, so 38442.0
      // prints as "38442".
      std::snprintf(buf, sizeof buf, "%.10g", v.vt == VT_R8 ? v.dblVal : v.date);
      return buf;
    }
    case VT_EMPTY:
      return "empty";
    case VT_NULL:
      return "null";
    case VT_DISPATCH:
      return v.pdispVal ? "object" : "nothing";
    // An unlisted type shows its number, so a wrong result type is still readable in a failure
    // message.
    default:
      return "vt " + std::to_string(v.vt);
  }
}

// One row of the conversion table. The flags field comes last with a default so that rows without
// flags can leave it out. For a failing row, shown is not compared.
struct Conversion {
  const char* name;
  Variant from;
  VARTYPE to;
  HRESULT hr;
  std::string shown;  // of the result, when hr is S_OK
  USHORT flags = 0;
};

// 2005-03-31 is day 38442 of the platform's date count.
constexpr double kMarch31 = 38442.0;

TEST_F(VariantTest, ChangeTypeConvertsAsThePlatformDoesAndRefusesTheRest) {
  // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. In the date rows
  // the fraction is the time of day: 0.5625 * 24 = 13.5, which is 1:30 PM. Converting that date to
  // a long rounds 38442.5625 up to 38443 rather than cutting the time off.
  std::vector<Conversion> cases = {
      {"number to text", I4(12), VT_BSTR, S_OK, "'12'"},
      {"text to number", Text("12"), VT_I4, S_OK, "12"},
      {"text with blanks to real", Text(" 2.5 "), VT_R8, S_OK, "2.5"},
      {"text half rounds to even", Text("2.5"), VT_I4, S_OK, "2"},
      {"real half rounds to even (up)", R8(3.5), VT_I2, S_OK, "4"},
      {"negative half rounds to even", R8(-2.5), VT_I4, S_OK, "-2"},
      {"real out of range of a long", R8(1e10), VT_I4, DISP_E_OVERFLOW, ""},
      {"long out of range of a byte", I4(300), VT_UI1, DISP_E_OVERFLOW, ""},
      {"long out of range of a short", I4(40000), VT_I2, DISP_E_OVERFLOW, ""},
      {"non-zero number is true", I4(5), VT_BOOL, S_OK, "true"},
      {"zero is false", I4(0), VT_BOOL, S_OK, "false"},
      {"true is minus one", Bool(true), VT_I4, S_OK, "-1"},
      {"true as text is its number", Bool(true), VT_BSTR, S_OK, "'-1'"},
      {"true as text with alpha flag", Bool(true), VT_BSTR, S_OK, "'True'", VARIANT_ALPHABOOL},
      {"text True", Text("True"), VT_BOOL, S_OK, "true"},
      {"text false in any case", Text("fALSE"), VT_BOOL, S_OK, "false"},
      {"numeric text to boolean", Text("0"), VT_BOOL, S_OK, "false"},
      {"other text to boolean", Text("yes"), VT_BOOL, DISP_E_TYPEMISMATCH, ""},
      {"letters to number", Text("abc"), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"empty text to number", Text(""), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"number with trailing letters", Text("12x"), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"hexadecimal text", Text("0x1F"), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"date to text", Date(kMarch31), VT_BSTR, S_OK, "'3/31/2005'"},
      {"date and time to text", Date(kMarch31 + 0.5625), VT_BSTR, S_OK, "'3/31/2005 1:30:00 PM'"},
      {"time alone to text", Date(0.25), VT_BSTR, S_OK, "'6:00:00 AM'"},
      {"ISO text to date", Text("2005-03-31"), VT_DATE, S_OK, "38442"},
      {"US text with time to date", Text("3/31/2005 1:30 PM"), VT_DATE, S_OK, "38442.5625"},
      {"day that does not exist", Text("2/30/2005"), VT_DATE, DISP_E_TYPEMISMATCH, ""},
      {"date to long rounds", Date(kMarch31 + 0.5625), VT_I4, S_OK, "38443"},
      {"long to date", I4(38442), VT_DATE, S_OK, "38442"},
      {"date beyond 9999", R8(3e6), VT_DATE, DISP_E_OVERFLOW, ""},
      {"real to text", R8(2.5), VT_BSTR, S_OK, "'2.5'"},
      {"large real to text", R8(1e20), VT_BSTR, S_OK, "'1E+20'"},
      {"empty to number", Variant(), VT_I4, S_OK, "0"},
      {"empty to text", Variant(), VT_BSTR, S_OK, "''"},
      {"empty to object", Variant(), VT_DISPATCH, S_OK, "nothing"},
      {"null to text", Of(VT_NULL, [](VARIANT&) {}), VT_BSTR, DISP_E_TYPEMISMATCH, ""},
      {"null to number", Of(VT_NULL, [](VARIANT&) {}), VT_I4, DISP_E_TYPEMISMATCH, ""},
      {"error code to number", Of(VT_ERROR, [](VARIANT& v) { v.scode = E_FAIL; }), VT_I4,
       DISP_E_TYPEMISMATCH, ""},
      {"number to object", I4(1), VT_DISPATCH, DISP_E_TYPEMISMATCH, ""},
      {"to a VARIANT", I4(1), VT_VARIANT, DISP_E_BADVARTYPE, ""},
      {"byte array to text",
       Of(VT_ARRAY | VT_UI1, [](VARIANT& v) { v.parray = SafeArrayCreateVector(VT_UI1, 0, 2); }),
       VT_BSTR, DISP_E_TYPEMISMATCH, ""},
  };
  for (Conversion& c : cases) {
    SCOPED_TRACE(c.name);
    Variant out(LONG{777});  // a failed conversion leaves it as it was
    HRESULT hr = VariantChangeType(&out, &c.from, c.flags, c.to);
    EXPECT_EQ(hr, c.hr);
    if (c.hr == S_OK) {
      // The type is checked apart from the text because Show prints VT_I2 and VT_I4 alike, and
      // likewise VT_R8 and VT_DATE.
      EXPECT_EQ(out.vt, c.to);
      EXPECT_EQ(Show(out), c.shown);
    } else {
      EXPECT_EQ(Show(out), "777");
    }
  }
}

TEST_F(VariantTest, ChangeTypeInPlaceAndThroughReferences) {
  Variant v(std::string_view("41"));
  // Source and destination are the same VARIANT, so the text has to be read before the destination
  // is cleared for the result.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_EQ(v.lVal, 41);

  // A reference to a VARIANT, as scripts pass variables, converts what it
  // points at and leaves it alone.
  Variant target(std::string_view("7"));
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | VT_VARIANT;
  // The reference only borrows target; the conversion has to follow this pointer to reach the text
  // "7".
  ref.pvarVal = &target;
  Variant out;
  ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_I2), S_OK);
  EXPECT_EQ(out.vt, VT_I2);
  EXPECT_EQ(out.iVal, 7);
  EXPECT_EQ(target.vt, VT_BSTR);

  BSTR owned = TextToBstr("x");
  VARIANT strRef;
  VariantInit(&strRef);
  strRef.vt = VT_BYREF | VT_BSTR;
  strRef.pbstrVal = &owned;
  // Once dereferenced, the source already has the wanted type, but a new string is still required.
  // Sharing it would leave two owners for one BSTR.
  ASSERT_EQ(VariantChangeType(&out, &strRef, 0, VT_BSTR), S_OK);
  EXPECT_NE(out.bstrVal, owned);           // a copy: the reference still owns its string
  EXPECT_EQ(VariantClear(&strRef), S_OK);  // clears the reference only
  // The one release of the string, needed because clearing a VT_BYREF value does not free what it
  // points at.
  SysFreeString(owned);
}

TEST_F(VariantTest, ByteArrayVariantCopiesClearsAndConvertsWithoutSharing) {
  // The 20-byte identifier form: VT_ARRAY | VT_UI1 (0x2011).
  Variant id;
  id.vt = VT_ARRAY | VT_UI1;
  ASSERT_EQ(id.vt, 0x2011);
  id.parray = SafeArrayCreateVector(VT_UI1, 0, 20);
  ASSERT_NE(id.parray, nullptr);
  BYTE* data = nullptr;
  // Access locks the array, and the matching SafeArrayUnaccessData below must follow, since a
  // locked array cannot be destroyed.
  ASSERT_EQ(SafeArrayAccessData(id.parray, reinterpret_cast<void**>(&data)), S_OK);
  // Bytes 1 to 20 leave no element zero, so element 0 holds 1 and can be told from both fresh
  // storage and the 0xEE written later.
  for (int i = 0; i < 20; ++i) data[i] = static_cast<BYTE>(i + 1);
  ASSERT_EQ(SafeArrayUnaccessData(id.parray), S_OK);

  Variant copy(id);
  ASSERT_EQ(copy.vt, 0x2011);
  ASSERT_NE(copy.parray, id.parray);
  BYTE one = 0xEE;
  LONG index = 0;
  // Changing the original after the copy is what reveals sharing: with common data the copy would
  // read 0xEE instead of 1.
  ASSERT_EQ(SafeArrayPutElement(id.parray, &index, &one), S_OK);
  BYTE seen = 0;
  ASSERT_EQ(SafeArrayGetElement(copy.parray, &index, &seen), S_OK);
  EXPECT_EQ(seen, 1) << "the copy shares the original's data";
  EXPECT_EQ(LiveArrayCount(), 2);

  Variant same;
  ASSERT_EQ(VariantChangeType(&same, &copy, 0, VT_ARRAY | VT_UI1), S_OK);
  EXPECT_NE(same.parray, copy.parray);
  Variant asText;
  EXPECT_EQ(VariantChangeType(&asText, &copy, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
  // Signed and unsigned bytes have the same size, yet the element type must match exactly for an
  // array to convert.
  EXPECT_EQ(VariantChangeType(&asText, &copy, 0, VT_ARRAY | VT_I1), DISP_E_TYPEMISMATCH);

  // A reference to the array dereferences to an owned copy.
  SAFEARRAY* held = copy.parray;
  VARIANT ref;
  VariantInit(&ref);
  ref.vt = VT_BYREF | VT_ARRAY | VT_UI1;
  // held is a second pointer to the array that copy owns, not a second owner, so nothing here
  // releases it.
  ref.pparray = &held;
  Variant fromRef;
  ASSERT_EQ(VariantChangeType(&fromRef, &ref, 0, VT_ARRAY | VT_UI1), S_OK);
  EXPECT_NE(fromRef.parray, held);
  LONG ub = 0;
  ASSERT_EQ(SafeArrayGetUBound(fromRef.parray, 1, &ub), S_OK);
  // Upper bounds are inclusive: 20 elements starting at 0 end at 19.
  EXPECT_EQ(ub, 19);

  EXPECT_EQ(VariantClear(&id), S_OK);
  EXPECT_EQ(id.vt, VT_EMPTY);
  // Four arrays were made, in id, copy, same and fromRef. Clearing id leaves three; the refused
  // conversions into asText added none.
  EXPECT_EQ(LiveArrayCount(), 3);
}

TEST_F(VariantTest, ClearAndCopyRefuseUnknownTypesAndKeepEmbeddedZeros) {
  VARIANT odd;
  VariantInit(&odd);
  odd.vt = 0x48;
  EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
  // A refused clear leaves the tag alone instead of marking the value VT_EMPTY.
  EXPECT_EQ(odd.vt, 0x48);
  Variant to;
  EXPECT_EQ(VariantCopy(&to, &odd), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantChangeType(&to, &odd, 0, VT_I4), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);

  const OLECHAR withZero[] = {u'a', 0, u'b'};
  Variant s;
  s.vt = VT_BSTR;
  // The explicit length is needed because a zero-terminated reading would stop after the first
  // character.
  s.bstrVal = SysAllocStringLen(withZero, 3);
  Variant copy(s);
  EXPECT_EQ(SysStringLen(copy.bstrVal), 3u);
  // Compares all three characters, the embedded zero included, by memory rather than as text.
  EXPECT_EQ(std::memcmp(copy.bstrVal, withZero, sizeof withZero), 0);
}

TEST_F(VariantTest, TwoDimensionalArrayKeepsTheFirstIndexFastest) {
  SAFEARRAYBOUND bounds[2] = {{3, 0}, {2, 1}};  // (0..2, 1..2)
  SAFEARRAY* psa = SafeArrayCreate(VT_I4, 2, bounds);
  ASSERT_NE(psa, nullptr);
  EXPECT_EQ(SafeArrayGetDim(psa), 2u);
  EXPECT_EQ(SafeArrayGetElemsize(psa), 4u);
  for (LONG i = 0; i < 3; ++i)
    for (LONG j = 1; j <= 2; ++j) {
      LONG idx[2] = {i, j};
      // Each value spells out its own indices, so (1,1) holds 11 and the raw layout can be read
      // back below. Element (i,j) lies at i + (j - 1) * 3, which puts (0,2) at position 3.
      LONG value = i * 10 + j;
      ASSERT_EQ(SafeArrayPutElement(psa, idx, &value), S_OK);
    }
  LONG* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(psa, reinterpret_cast<void**>(&data)), S_OK);
  EXPECT_EQ(data[0], 1);   // (0,1)
  EXPECT_EQ(data[1], 11);  // (1,1)
  EXPECT_EQ(data[3], 2);   // (0,2)
  // Destroying while the data is accessed is refused and leaves the array usable, as the later
  // calls on it rely on.
  EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(psa), S_OK);
  // Locks are counted, so an unaccess without a matching access is an error.
  EXPECT_EQ(SafeArrayUnaccessData(psa), E_UNEXPECTED);

  // Dimensions are numbered from 1, which makes both 0 and 3 invalid for this array.
  struct BoundCase {
    UINT dim;
    HRESULT hr;
    LONG lower, upper;
  } boundCases[] = {
      {1, S_OK, 0, 2}, {2, S_OK, 1, 2}, {0, DISP_E_BADINDEX, 0, 0}, {3, DISP_E_BADINDEX, 0, 0}};
  for (const BoundCase& b : boundCases) {
    SCOPED_TRACE(b.dim);
    LONG lo = -9, hi = -9;
    EXPECT_EQ(SafeArrayGetLBound(psa, b.dim, &lo), b.hr);
    EXPECT_EQ(SafeArrayGetUBound(psa, b.dim, &hi), b.hr);
    if (b.hr == S_OK) {
      EXPECT_EQ(lo, b.lower);
      EXPECT_EQ(hi, b.upper);
    }
  }
  // The second index runs from 1 to 2, so 3 is the first value past its end.
  LONG outside[2] = {0, 3};
  LONG value = 0;
  EXPECT_EQ(SafeArrayGetElement(psa, outside, &value), DISP_E_BADINDEX);
  // The descriptor stores the last dimension first: entry 0 has 2 elements, although bounds[0]
  // asked for 3.
  EXPECT_EQ(psa->rgsabound[0].cElements, 2u) << "bounds are kept right to left";
  EXPECT_EQ(SafeArrayDestroy(psa), S_OK);

  SAFEARRAYBOUND three[3] = {{1, 0}, {1, 0}, {1, 0}};
  // Creation has no HRESULT, so too many dimensions or an unusable element type shows up as a null
  // result.
  EXPECT_EQ(SafeArrayCreate(VT_I4, 3, three), nullptr);
  EXPECT_EQ(SafeArrayCreateVector(0x48, 0, 1), nullptr);
}

TEST_F(VariantTest, ArraysOfStringsObjectsAndVariantsOwnTheirElements) {
  SAFEARRAY* strings = SafeArrayCreateVector(VT_BSTR, 0, 3);
  ASSERT_NE(strings, nullptr);
  for (LONG i = 0; i < 3; ++i) {
    Bstr s{std::string_view("item" + std::to_string(i))};
    // For strings the BSTR itself is passed, not its address, while SafeArrayGetElement takes an
    // address. s ends with each pass, so the array needs its own string.
    ASSERT_EQ(SafeArrayPutElement(strings, &i, s.get()), S_OK);  // copied in
  }
  LONG one = 1;
  BSTR got = nullptr;
  ASSERT_EQ(SafeArrayGetElement(strings, &one, &got), S_OK);  // copied out
  EXPECT_EQ(BstrToText(got), "item1");
  SysFreeString(got);

  // Shrinking releases what falls away; growing adds empty elements.
  SAFEARRAYBOUND smaller{1, 0};
  // Going from three elements to one releases "item1" and "item2". The count of 1 below also
  // depends on got having been freed above.
  ASSERT_EQ(SafeArrayRedim(strings, &smaller), S_OK);
  EXPECT_EQ(LiveStringCount(), 1);
  SAFEARRAYBOUND larger{4, 0};
  ASSERT_EQ(SafeArrayRedim(strings, &larger), S_OK);
  LONG last = 3;
  ASSERT_EQ(SafeArrayGetElement(strings, &last, &got), S_OK);
  EXPECT_EQ(got, nullptr);

  SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  Variant text(std::string_view("v"));
  LONG zero = 0;
  ASSERT_EQ(SafeArrayPutElement(variants, &zero, &text), S_OK);
  Variant nested;
  nested.vt = VT_ARRAY | VT_BSTR;
  nested.parray = strings;  // now owned by the VARIANT
  // The element is a deep copy: nested still owns strings afterwards, which is why strings is
  // never destroyed by name below.
  ASSERT_EQ(SafeArrayPutElement(variants, &one, &nested), S_OK);
  SAFEARRAY* deep = nullptr;
  ASSERT_EQ(SafeArrayCopy(variants, &deep), S_OK);
  Variant fromCopy;
  ASSERT_EQ(SafeArrayGetElement(deep, &one, &fromCopy), S_OK);
  EXPECT_EQ(fromCopy.vt, VT_ARRAY | VT_BSTR);
  EXPECT_NE(fromCopy.parray, strings);
  EXPECT_EQ(SafeArrayDestroy(deep), S_OK);
  EXPECT_EQ(SafeArrayDestroy(variants), S_OK);

  // The address of a plain LONG stands in for an array descriptor, to check that foreign pointers
  // are recognised.
  SAFEARRAY* none = reinterpret_cast<SAFEARRAY*>(&zero);
  EXPECT_EQ(SafeArrayDestroy(none), E_INVALIDARG) << "not an array of ours";
  EXPECT_EQ(SafeArrayGetDim(none), 0u);
  // Copying a null array succeeds and must overwrite deep, which still holds the address of the
  // array destroyed above.
  EXPECT_EQ(SafeArrayCopy(nullptr, &deep), S_OK);
  EXPECT_EQ(deep, nullptr);
}

TEST_F(VariantTest, DatePartsRoundTripAndRefuseDaysThatDoNotExist) {
  // A row with ok false has no serial worth comparing. The refused rows cover 29 February in 1900,
  // which was no leap year, month 13, and the first year past 9999.
  struct DateCase {
    int y, m, d, h, mi, s;
    bool ok;
    double serial;
  } cases[] = {
      {1899, 12, 30, 0, 0, 0, true, 0.0},
      {1899, 12, 29, 6, 0, 0, true, -1.25},  // before day 0 the time counts away from it
      {2005, 3, 31, 13, 30, 0, true, 38442.5625},
      {2000, 2, 29, 0, 0, 0, true, 36585.0},
      {1900, 2, 29, 0, 0, 0, false, 0},
      {2005, 13, 1, 0, 0, 0, false, 0},
      {10000, 1, 1, 0, 0, 0, false, 0},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
    DATE date = 0;
    ASSERT_EQ(DateFromParts(c.y, c.m, c.d, c.h, c.mi, c.s, date), c.ok);
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(date, c.serial);
    int y, m, d, h, mi, s;
    ASSERT_TRUE(PartsFromDate(date, y, m, d, h, mi, s));
    // Folding the parts into one number compares three fields at once: 2005-03-31 becomes
    // 20050331, and 13:30:00 in the next check becomes 48600 seconds.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    EXPECT_EQ(h * 3600 + mi * 60 + s, c.h * 3600 + c.mi * 60 + c.s);
  }
}

}  // namespace
}  // namespace pm::com::test
