// Argument conventions: omitted arguments, conversions, and object
// identifiers as text.
#include <string>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/tests/autoapi_test.h"
#include "platform/com/activation.h"

namespace Ulmec::test {
namespace {

using ArgumentTest = AutoapiTest;
using pm::com::Bstr;
using pm::com::Variant;

// Upper case on purpose: the tests compare it with the text ObjectIdToText writes.
constexpr const char* kGuid = "{490B97E1-FCB8-11D2-90A1-0010A4F2AD9E}";

// Lays out the first three GUID fields low byte first, whatever the host's byte order: Data1
// 490B97E1 becomes E1 97 0B 49. Data4 is already bytes and is copied in order.
PtUCObjectId IdOf(const char* guidText, DWORD number) {
  GUID guid{};
  EXPECT_TRUE(pm::com::ParseGuidText(guidText, guid));
  BYTE bytes[16];
  bytes[0] = static_cast<BYTE>(guid.Data1);
  bytes[1] = static_cast<BYTE>(guid.Data1 >> 8);
  bytes[2] = static_cast<BYTE>(guid.Data1 >> 16);
  bytes[3] = static_cast<BYTE>(guid.Data1 >> 24);
  bytes[4] = static_cast<BYTE>(guid.Data2);
  bytes[5] = static_cast<BYTE>(guid.Data2 >> 8);
  bytes[6] = static_cast<BYTE>(guid.Data3);
  bytes[7] = static_cast<BYTE>(guid.Data3 >> 8);
  for (int i = 0; i < 8; ++i) bytes[8 + i] = guid.Data4[i];
  return PtUCObjectId(bytes, number);
}

TEST_F(ArgumentTest, IdentifierTextIsTheGuidInBracesPlusEightHexDigits) {
  Bstr null;
  // Attach hands the returned string to the Bstr, which frees it; a string left over would fail
  // the fixture's count in TearDown.
  null.Attach(ObjectIdToText(PtUCObjectId()));
  EXPECT_EQ(null.Text(), "{00000000-0000-0000-0000-000000000000}+00000000");
  Bstr answer;
  answer.Attach(ObjectIdToText(IdOf(kGuid, 42)));
  EXPECT_EQ(answer.Text(), std::string(kGuid) + "+0000002A");
  Bstr top;
  // Lower-case input must come back in upper case, and the largest DWORD just fills the eight
  // digits.
  top.Attach(ObjectIdToText(IdOf("{490b97e1-fcb8-11d2-90a1-0010a4f2ad9e}", 0xFFFFFFFF)));
  EXPECT_EQ(top.Text(), std::string(kGuid) + "+FFFFFFFF");
}

TEST_F(ArgumentTest, IdentifierFromText) {
  const std::string g = kGuid;
  IID parsed{};
  // The expected code is taken from the parser itself, so the table checks that ObjectIdFromText
  // passes it on unchanged for a braced text with a bad GUID.
  HRESULT parserCode = IIDFromString(u"{490B97E1-FCB8-11D2-90A1-0010A4F2AD9Z}", &parsed);
  ASSERT_TRUE(FAILED(parserCode));
  // The number counts only in rows that expect S_OK. A bare plus reads as 0, and fewer than eight
  // digits are accepted: "+1f" gives 31. "+100000000" needs 33 bits and is refused, as are a blank
  // or a sign after the plus.
  struct Case {
    std::string text;
    HRESULT hr;
    DWORD number;
  } cases[] = {
      {g, S_OK, 0},
      {g + "+", S_OK, 0},
      {g + "+1f", S_OK, 0x1F},
      {g + "+0000002A", S_OK, 42},
      {g + "+FFFFFFFF", S_OK, 0xFFFFFFFF},
      {"{490b97e1-fcb8-11d2-90a1-0010a4f2ad9e}+2a", S_OK, 42},
      {"", E_INVALIDARG, 0},
      {"490B97E1-FCB8-11D2-90A1-0010A4F2AD9E", E_INVALIDARG, 0},
      {"{490B97E1-FCB8-11D2-90A1-0010A4F2AD9E", E_INVALIDARG, 0},
      {g + "-1", E_INVALIDARG, 0},
      {g + "+12x", E_INVALIDARG, 0},
      {g + "+100000000", E_INVALIDARG, 0},
      {g + "+ 1", E_INVALIDARG, 0},
      {g + "+-1", E_INVALIDARG, 0},
      {"{490B97E1-FCB8-11D2-90A1-0010A4F2AD9Z}", parserCode, 0},
      {"{}", parserCode, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Bstr text(c.text);
    // Starts from a real identifier with number 7, which no row expects, so an id left untouched
    // fails in accepted and refused rows alike.
    PtUCObjectId id = IdOf(kGuid, 7);
    EXPECT_EQ(ObjectIdFromText(text.get(), id), c.hr);
    if (c.hr == S_OK) {
      EXPECT_EQ(id, IdOf(kGuid, c.number));
      // Short forms must survive the round trip: "+1f" is written back as "+0000001F" and read to
      // the same identifier.
      Bstr back;
      back.Attach(ObjectIdToText(id));
      PtUCObjectId again;
      EXPECT_EQ(ObjectIdFromText(back.get(), again), S_OK);
      EXPECT_EQ(again, id);
    } else {
      EXPECT_EQ(id, PtUCObjectId()) << "a refused text leaves the null identifier";
    }
  }
  PtUCObjectId fromNull = IdOf(kGuid, 1);
  EXPECT_EQ(ObjectIdFromText(nullptr, fromNull), E_INVALIDARG);
}

TEST_F(ArgumentTest, OmittedMeansEmptyOrParamNotFound) {
  Variant empty;
  Variant missing = pm::com::MissingArgument();
  Variant otherError;
  // Only the "parameter not found" error code marks an omitted argument. Any other error value,
  // and VT_NULL, counts as given.
  otherError.vt = VT_ERROR;
  otherError.scode = E_FAIL;
  Variant null;
  null.vt = VT_NULL;
  EXPECT_TRUE(IsMissing(empty));
  EXPECT_TRUE(IsMissing(missing));
  EXPECT_FALSE(IsMissing(otherError));
  EXPECT_FALSE(IsMissing(null));
  LONG n = 0;
  EXPECT_FALSE(VariantToLong(otherError, n)) << "a given error value fails its conversion";
}

TEST_F(ArgumentTest, ConversionsReportSuccess) {
  LONG n = 0;
  EXPECT_TRUE(VariantToLong(Variant(std::string_view("12")), n));
  EXPECT_EQ(n, 12);
  EXPECT_FALSE(VariantToLong(Variant(std::string_view("x2")), n));
  bool b = false;
  EXPECT_TRUE(VariantToBool(Variant(LONG{5}), b));
  EXPECT_TRUE(b);
  // b is true from the check before, so false here shows that the conversion wrote it.
  EXPECT_TRUE(VariantToBool(Variant(LONG{0}), b));
  EXPECT_FALSE(b);

  // The old text shows that an empty variant succeeds by clearing the target, while VT_NULL
  // further down is refused.
  std::string text = "old";
  EXPECT_TRUE(VariantToText(Variant(), text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(VariantToText(Variant(LONG{42}), text));
  EXPECT_EQ(text, "42");
  Bstr held("by ref");
  BSTR raw = held.get();
  // A plain VARIANT that only points at raw; held remains the owner and frees the string.
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_BSTR;
  byRef.pbstrVal = &raw;
  EXPECT_TRUE(VariantToText(byRef, text));
  EXPECT_EQ(text, "by ref");
  Variant null;
  null.vt = VT_NULL;
  EXPECT_FALSE(VariantToText(null, text));

  pm::com::ComPtr<IUnknown> object;
  EXPECT_FALSE(VariantToUnknown(Variant(LONG{1}), object));
  // A null object is an object argument that holds null.
  EXPECT_TRUE(VariantToUnknown(Variant(static_cast<IUnknown*>(nullptr)), object));
  // Success does not promise an object, so a caller must still test the pointer.
  EXPECT_FALSE(object);
}

}  // namespace
}  // namespace Ulmec::test
