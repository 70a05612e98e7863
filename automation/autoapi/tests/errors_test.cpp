// Error reporting: descriptions made of the component name and the message
// of the code's string, kept nested errors, provider errors, and the
// bounded formatting of client texts.
#include <string>

#include "automation/autoapi/apiobjects/message_text.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/apiobjects/type_library.h"
#include "automation/autoapi/apiobjects/ulmec_codes.h"
#include "automation/autoapi/tests/autoapi_test.h"

namespace Ulmec::test {
namespace {

using ErrorTest = AutoapiTest;

TEST_F(ErrorTest, NullResultPointerIsReportedWithTheMembersNameAndTheBagsSource) {
  pm::com::ComPtr<IULPropertyBag> bag;
  ASSERT_EQ(pm::com::CreateInstance<ULPropertyBag>(IID_IULPropertyBag, bag.put_void()), S_OK);
  EXPECT_EQ(bag->get_Count(nullptr), static_cast<HRESULT>(0x800403EBu));
  TakenError e = TakeError();
  ASSERT_TRUE(e.present);
  EXPECT_EQ(e.description,
            "Property Bag Component ! Pointer to the return value of the Count call is NULL. "
            "Can't return the value.");
  EXPECT_EQ(e.source, "Quorba.Ulmec.PropertyBag.4.1");
  EXPECT_EQ(e.guid, GUID_NULL);
  LONG count = -1;
  EXPECT_EQ(bag->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
}

TEST_F(ErrorTest, FlagOneKeepsTheErrorANestedCallReported) {
  ReportProxyErrorAs("Model Directory Component ", "", ULMEC_TEVRO_NOMODEL, "inner text");
  EXPECT_EQ(ULPropertyBag::ReportError(ULMEC_E_CREATEFAILED, 1, {"PropertyBag"}),
            ULMEC_E_CREATEFAILED);
  EXPECT_EQ(TakeError().description, "Model Directory Component ! inner text");
  // Without pending information flag 1 reports its own message.
  EXPECT_EQ(ULPropertyBag::ReportError(ULMEC_E_CREATEFAILED, 1, {"PropertyBag"}),
            ULMEC_E_CREATEFAILED);
  EXPECT_EQ(TakeError().description,
            "Property Bag Component ! Failed to create a component of PropertyBag type.");
  // Flag 0 replaces pending information.
  ReportProxyErrorAs("X ", "", E_FAIL, "inner");
  ULPropertyBag::ReportError(ULMEC_E_OUTOFMEMORY);
  EXPECT_EQ(TakeError().description, "Property Bag Component ! Not enough memory");
}

TEST_F(ErrorTest, CodeWithoutTextGivesTheFallbackMessage) {
  for (HRESULT code : {static_cast<HRESULT>(0x80040001u), ULMEC_TEVRO_SAFEARRAY}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(ULPropertyBag::ReportError(code, 0, {"x"}), code);
    EXPECT_EQ(TakeError().description,
              "Property Bag Component ! Failed to prepare an error message");
  }
}

TEST_F(ErrorTest, ClientTextIsAnArgumentOnlyAndCutToTheMessageLimit) {
  ULPropertyBag::ReportError(ULMEC_E_POINTER, 0, {"%s%n%x"});
  EXPECT_EQ(TakeError().description,
            "Property Bag Component ! Pointer to the return value of the %s%n%x call is NULL. "
            "Can't return the value.");
  std::string huge(10000, 'q');
  ULPropertyBag::ReportError(ULMEC_E_INDEXARG, 0, {huge});
  std::string description = TakeError().description;
  const std::string prefix = "Property Bag Component ! Index argument qqq";
  ASSERT_EQ(description.compare(0, prefix.size(), prefix), 0);
  EXPECT_EQ(description.size(), std::string("Property Bag Component ! ").size() + 2047);
}

TEST_F(ErrorTest, ProviderErrorReachesTheClientUnchanged) {
  EXPECT_EQ(ULPropertyBag::ReportProxyError(ULMEC_TEVRO_NOPROVIDER, "as the provider wrote it %s"),
            ULMEC_TEVRO_NOPROVIDER);
  EXPECT_EQ(TakeError().description, "Property Bag Component ! as the provider wrote it %s");
  // The provider formats its own texts from the module's string table.
  UlmecProxy::ProxyError locator(2006, ULMEC_TEVRO_NOLOCATOR, {"?x=1"});
  EXPECT_EQ(locator.text, "Failed to parse Locator string '?x=1' ");
  UlmecProxy::ProxyError missing(3999, ULMEC_TEVRO_SAFEARRAY, {});
  EXPECT_EQ(missing.text, "Failed to load a resource with 3999 id for error 0x8004081C");
  try {
    UlmecProxy::ThrowProxyError(locator);
    FAIL() << "no exception";
  } catch (const UlmecProxy::ProxyException& e) {
    EXPECT_EQ(e.GetCode(), ULMEC_TEVRO_NOLOCATOR);
    EXPECT_EQ(e.GetMessage(), locator.text);
  }
  EXPECT_EQ(UlmecProxy::GetProxyError().code, ULMEC_TEVRO_NOLOCATOR);
  UlmecProxy::ClearProxyError();
  EXPECT_EQ(UlmecProxy::GetProxyError().code, 0);
  EXPECT_EQ(UlmecProxy::GetProxyError().text, "");
}

TEST_F(ErrorTest, FormattingFollowsPrintfForTheConversionsMessagesUse) {
  struct Case {
    const char* format;
    MessageArgs args;
    const char* expected;
  } cases[] = {
      {"Call %s failed with 0x%x result.",
       {"Remove", static_cast<long>(0x800403EEu)},
       "Call Remove failed with 0x800403ee result."},
      {"%d of %d", {-5, 12}, "-5 of 12"},
      {"%08lX|%5s|%-5s|%.2s", {42, "ab", "cd", "xyz"}, "0000002A|   ab|cd   |xy"},
      {"100%% %n %q %", {}, "100% %n %q %"},
      {"missing %s and %d", {}, "missing  and 0"},
      {"%s", {7}, "7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatMessageText(c.format, c.args), c.expected);
  }
  EXPECT_EQ(FormatMessageText("%s%s", {"abc", "def"}, 4), "abcd");
}

TEST_F(ErrorTest, ObjectsSupportErrorInformationOnTheirOwnInterfaceOnly) {
  pm::com::ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(pm::com::CreateInstance<ULPropertyBag>(IID_ISupportErrorInfo, support.put_void()),
            S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IULPropertyBag), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IULModelDirectory), S_FALSE);
}

TEST_F(ErrorTest, CodesAndTheirTexts) {
  EXPECT_EQ(ULMEC_TEVRO_FILE_VERSION1, ULMEC_TEVRO_FILE_VERSION2);
  EXPECT_EQ(ULMEC_TEVRO_FILE_VERSION1, static_cast<HRESULT>(0x80040817u));
  EXPECT_TRUE(SUCCEEDED(ULMEC_TEVRO_PROPERTY_RETIRED));
  EXPECT_EQ(ULMEC_TEVRO_PROPERTY_RETIRED, 0x0004081B);
  struct Text {
    unsigned id;
    const char* text;
  } texts[] = {
      {100, "autoapi"},
      {101, "Ulmec Version %d.%d (%s)"},
      {1013, "%s argument is out of range."},
      {1300, "Failed to add a new directory"},
      {2027, "There is no transaction activated to modify model data."},
      {2128, "SOFTWARE\\Halvane\\Norvex Quorba\\4.1"},
      {2136, "Model Object"},
      {2137, "%s is not a valid child of %s.  Cannot create new object."},
      {2019, "Transaction %d failed with unrecoverable error %d :\n%s."},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.id);
    EXPECT_EQ(LoadModuleString(t.id), t.text);
  }
}

TEST_F(ErrorTest, EveryCodeOfTheLibraryHasItsTextInTheStringTable) {
  int codes = 0;
  for (const auto& type : UlmecTypeLibrary().types) {
    if (type.name != "_errorUlmec" && type.name != "_errorTevro") continue;
    for (const auto& code : type.constants) {
      SCOPED_TRACE(code.name);
      ++codes;
      bool textless =
          code.name == "ULMEC_TEVRO_PROPERTY_RETIRED" || code.name == "ULMEC_TEVRO_SAFEARRAY";
      EXPECT_EQ(LoadModuleString(static_cast<unsigned>(code.value) & 0xFFFF).empty(), textless);
      EXPECT_EQ(HRESULT_FACILITY(code.value), FACILITY_ITF);
      EXPECT_EQ(FAILED(code.value), code.name != "ULMEC_TEVRO_PROPERTY_RETIRED");
    }
  }
  EXPECT_EQ(codes, 32 + 85);
}

}  // namespace
}  // namespace Ulmec::test
