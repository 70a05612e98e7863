/*
 * Checks the error record kept for each thread, the texts for HRESULT values and the BSTR
 * functions. ReportError or SetErrorInfo puts a record in place, and GetErrorInfo takes it out
 * again, so a second read finds none. Setting a record replaces the one before it, and setting
 * null clears it. The last two tests need no COM fixture and call the text and string functions
 * directly.
 */
#include <thread>

#include "platform/com/tests/com_test.h"

namespace pm::com::test {
namespace {

class ErrorInfoTest : public ComTest {};

TEST_F(ErrorInfoTest, ReportErrorLeavesOneRecordThatGetErrorInfoTakes) {
  // {00000001-0002-0003-0405-060708090A0B}
  const GUID guid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // Severity bit set, facility 4 (FACILITY_ITF) and code 0x3EB.
  const HRESULT code = static_cast<HRESULT>(0x800403EBu);
  // ReportError hands its code back, so a member can report and return in one statement. The
  // literal is split before the "e" because a hex escape takes every hex digit that follows, and
  // \xDFe would be one escape.
  EXPECT_EQ(ReportError(code, "Quorba.Ulmec.4.1",
                        "Persistence Unit Component ! Gr\xFC\xDF"
                        "e",
                        guid),
            code);
  ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
  Bstr source, description, help;
  GUID got{};
  // Not zero, so the 0 expected below has to be written by GetHelpContext.
  DWORD context = 9;
  info->GetSource(source.put());
  info->GetDescription(description.put());
  info->GetHelpFile(help.put());
  info->GetGUID(&got);
  info->GetHelpContext(&context);
  EXPECT_EQ(source.Text(), "Quorba.Ulmec.4.1");
  EXPECT_EQ(description.Text(),
            "Persistence Unit Component ! Gr\xFC\xDF"
            "e");
  // No help file was given, which shows as a null BSTR.
  EXPECT_EQ(help.get(), nullptr);
  EXPECT_EQ(got, guid);
  EXPECT_EQ(context, 0u);
  // Taken: a second look finds nothing.
  ComPtr<IErrorInfo> again;
  EXPECT_EQ(GetErrorInfo(0, again.put()), S_FALSE);
  EXPECT_FALSE(again);
}

TEST_F(ErrorInfoTest, SetErrorInfoReplacesAndNoneClears) {
  ReportError(E_FAIL, "a", "first");
  ComPtr<IErrorInfo> first;
  ASSERT_EQ(GetErrorInfo(0, first.put()), S_OK);
  // Keeping an error a nested call reported: take it and put it back.
  ASSERT_EQ(SetErrorInfo(0, first.get()), S_OK);
  // Replaces the record just put back, so the next read yields "second" and not "first".
  ReportError(E_FAIL, "b", "second");
  ComPtr<IErrorInfo> second;
  ASSERT_EQ(GetErrorInfo(0, second.put()), S_OK);
  Bstr d;
  second->GetDescription(d.put());
  EXPECT_EQ(d.Text(), "second");
  ReportError(E_FAIL, "c", "third");
  ASSERT_EQ(SetErrorInfo(0, nullptr), S_OK);
  EXPECT_EQ(GetErrorInfo(0, second.put()), S_FALSE);
  // The first argument of SetErrorInfo is reserved and has to be 0.
  EXPECT_EQ(SetErrorInfo(1, nullptr), E_INVALIDARG);
  EXPECT_EQ(GetErrorInfo(0, nullptr), E_INVALIDARG);
}

TEST_F(ErrorInfoTest, EachThreadHasItsOwnRecord) {
  ReportError(E_FAIL, "main", "main thread");
  // Neither S_OK nor S_FALSE, so the check after the join shows that the thread really stored its
  // result.
  HRESULT seen = E_UNEXPECTED;
  std::thread other([&] {
    ComPtr<IErrorInfo> none;
    seen = GetErrorInfo(0, none.put());
    ReportError(E_FAIL, "other", "left on a thread that ends");
    SetErrorInfo(0, nullptr);
  });
  // The lambda writes seen by reference, so it may be read only after the join.
  other.join();
  EXPECT_EQ(seen, S_FALSE);
  ComPtr<IErrorInfo> mine;
  ASSERT_EQ(GetErrorInfo(0, mine.put()), S_OK);
  Bstr source;
  mine->GetSource(source.put());
  EXPECT_EQ(source.Text(), "main");
}

TEST(HResultText, PlatformTextsAndNoneForInterfaceCodes) {
  struct Case {
    HRESULT hr;
    const char* text;
  } cases[] = {
      {E_NOINTERFACE, "No such interface supported"},
      {REGDB_E_CLASSNOTREG, "Class not registered"},
      {CO_E_CLASSSTRING, "Invalid class string"},
      {DISP_E_TYPEMISMATCH, "Type mismatch."},
      {DISP_E_PARAMNOTFOUND, "Parameter not found."},
      {E_INVALIDARG, "The parameter is incorrect."},
      {HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified."},
      {S_OK, "The operation completed successfully."},
      {static_cast<HRESULT>(0x800403EBu), ""},  // an interface's own code
      {static_cast<HRESULT>(0x8007FFFFu), ""},  // a Windows number without text
  };
  // An empty text means that no message is known. 0x8007FFFF is facility 7 (Windows) with number
  // 0xFFFF, and it gets no made-up text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HResultText(c.hr), c.text);
  }
  EXPECT_TRUE(FAILED(ITF_ERROR_FIRST));
  EXPECT_EQ(HRESULT_FACILITY(ITF_ERROR_FIRST), FACILITY_ITF);
  EXPECT_EQ(MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x3EB), static_cast<HRESULT>(0x800403EBu));
}

TEST(Bstr, LengthPrefixedStringsKeepZerosAndRoundTripCodePage1252) {
  // The zero in the middle does not end the string: three units are kept, which makes six bytes.
  const OLECHAR chars[] = {u'a', 0, u'b'};
  BSTR s = SysAllocStringLen(chars, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(SysStringByteLen(s), 6u);
  EXPECT_EQ(s[3], 0) << "terminated after the length";
  SysFreeString(s);
  // A null BSTR counts as an empty string, so its length is 0 and freeing it does nothing.
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  SysFreeString(nullptr);

  BSTR zeros = SysAllocStringLen(nullptr, 4);
  EXPECT_EQ(SysStringLen(zeros), 4u);
  EXPECT_EQ(zeros[0], 0);
  SysFreeString(zeros);

  // Byte 0x80 is the euro sign in code page 1252 and U+20AC in UTF-16. With the space and "Grüße"
  // less its final "e" split off only in the source, this is seven characters.
  Bstr euro{
      std::string_view("\x80 Gr\xFC\xDF"
                       "e")};
  ASSERT_EQ(euro.Length(), 7u);
  EXPECT_EQ(euro.get()[0], 0x20AC);
  EXPECT_EQ(euro.Text(),
            "\x80 Gr\xFC\xDF"
            "e");
  // A copy has its own allocation, so equality has to compare the contents and not the pointers.
  Bstr copy = euro;
  EXPECT_NE(copy.get(), euro.get());
  EXPECT_TRUE(copy == euro);
  const OLECHAR notIn1252[] = {0x4E2D, 0};
  // A character that code page 1252 lacks turns into a question mark, so this direction can lose
  // text.
  EXPECT_EQ(BstrToText(Bstr(std::u16string_view(notIn1252)).get()), "?");
  // Only euro and copy are alive here: the raw strings were freed, and the temporary above ended
  // with its statement.
  EXPECT_EQ(LiveStringCount(), 2);
}

}  // namespace
}  // namespace pm::com::test
