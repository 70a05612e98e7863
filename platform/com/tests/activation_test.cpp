/*
 * Tests how classes are found and created: initialisation counting, lookup by class id and program
 * id, creation through a registered factory, object identity and the text form of ids. The fixture
 * has called CoInitialize once before each body, so the tests start with a count of one and must
 * leave the runtime fit for the fixture's closing checks. Output pointers are often preset to a
 * junk value, to prove that a failing call clears them.
 */
#include "platform/com/dispatch.h"
#include "platform/com/enumvariant.h"
#include "platform/com/tests/calculator.h"
#include "platform/com/tests/com_test.h"

namespace pm::com::test {
namespace {

class ActivationTest : public ComTest {
 protected:
  // The local factory pointer lets go on return, so later creations depend on the reference held
  // by the registration. The caller passes the cookie to CoRevokeClassObject.
  DWORD RegisterCalculator() {
    ComPtr<IClassFactory> factory = MakeObject<ClassFactory<Calculator>>();
    DWORD cookie = 0;
    EXPECT_EQ(RegisterClassObject(CLSID_Calculator, kCalculatorProgId, factory.get(), &cookie),
              S_OK);
    return cookie;
  }
};

TEST_F(ActivationTest, InitialisationIsCountedPerThread) {
  // S_FALSE is still a success and raises the count to two, so it takes both of the following
  // CoUninitialize calls to reach zero.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);  // the fixture's was the first
  CoUninitialize();
  CoUninitialize();
  // Not initialised any more: nothing is created.
  ComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             object.put_void()),
            CO_E_NOTINITIALIZED);
  CoUninitialize();  // one too many does no harm
  // S_OK and not S_FALSE shows that the surplus call didn't push the count below zero. It also
  // gives the fixture's own CoUninitialize its partner.
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
}

TEST_F(ActivationTest, UnknownClassesAndProgramIdsFailWithoutAnObject) {
  // The non-zero start value makes the reset to GUID_NULL visible. Empty text counts as a bad
  // class string, whereas a null pointer is an invalid argument.
  CLSID clsid{1, 2, 3, {}};
  Bstr unknown{std::string_view("No.Such.Class")};
  EXPECT_EQ(CLSIDFromProgID(unknown.get(), &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(clsid, GUID_NULL);
  EXPECT_EQ(CLSIDFromProgID(u"", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(nullptr, &clsid), E_INVALIDARG);

  void* object = reinterpret_cast<void*>(1);
  // Calculator is unknown here because this test never calls RegisterCalculator.
  EXPECT_EQ(CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_ALL, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_ALL, IID_IUnknown, nullptr),
            E_POINTER);
  EXPECT_EQ(CreateInstanceByProgId("No.Such.Class", CLSCTX_ALL, IID_IUnknown, &object),
            CO_E_CLASSSTRING);
  LPOLESTR progId = nullptr;
  EXPECT_EQ(ProgIDFromCLSID(CLSID_Calculator, &progId), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(progId, nullptr);
}

TEST_F(ActivationTest, RegisteredClassIsCreatedButNotAggregated) {
  DWORD cookie = RegisterCalculator();
  ComPtr<ICalculator> calc;
  ASSERT_EQ(CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_INPROC_SERVER, IID_ICalculator,
                             calc.put_void()),
            S_OK);
  LONG sum = 0;
  EXPECT_EQ(calc->Add(2, 2, &sum), S_OK);
  EXPECT_EQ(sum, 4);
  // Any live object serves as the outer unknown; what matters is that the pointer is not null.
  ComPtr<IUnknown> outer;
  calc.As(outer);
  ComPtr<IUnknown> inner;
  EXPECT_EQ(CoCreateInstance(CLSID_Calculator, outer.get(), CLSCTX_INPROC_SERVER, IID_IUnknown,
                             inner.put_void()),
            CLASS_E_NOAGGREGATION);
  // Calculator lists ISupportErrorInfo but not IErrorInfo, so the class is found and the failure
  // comes from the interface request.
  void* enumerator = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_Calculator, nullptr, CLSCTX_INPROC_SERVER, IID_IErrorInfo,
                             &enumerator),
            E_NOINTERFACE);
  // The main program's and the exchange server's context with local and
  // remote servers still finds the in-process class.
  ComPtr<IDispatch> disp;
  EXPECT_EQ(CoCreateInstance(CLSID_Calculator, nullptr, 0x17, IID_IDispatch, disp.put_void()),
            S_OK);
  EXPECT_EQ(OleRun(disp.get()), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
}

// COM compares objects by their IUnknown pointer, so the route taken to it must not matter. The
// dispatch and support pointers themselves differ, and the casts to void* compare the raw
// addresses.
TEST_F(ActivationTest, IdentityAnswersOneUnknownForEveryInterface) {
  ComPtr<Calculator> calc = MakeObject<Calculator>();
  ComPtr<IUnknown> viaDispatch, viaSupport;
  ComPtr<IDispatch> disp;
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(calc.As(disp), S_OK);
  ASSERT_EQ(calc.As(support), S_OK);
  ASSERT_EQ(disp.As(viaDispatch), S_OK);
  ASSERT_EQ(support.As(viaSupport), S_OK);
  EXPECT_EQ(viaDispatch.get(), viaSupport.get());
  EXPECT_EQ(static_cast<void*>(support.get()) != static_cast<void*>(disp.get()), true);
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(calc->QueryInterface(IID_IEnumVARIANT, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(calc->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST_F(ActivationTest, ClassIdTextsRoundTripAndBadTextsAreRefused) {
  LPOLESTR text = nullptr;
  ASSERT_EQ(StringFromCLSID(CLSID_Calculator, &text), S_OK);
  EXPECT_EQ(cp1252::FromUtf16(text), "{6B1C2D3E-4F50-4A61-9B72-8C93A4B5C6D7}");
  IID back{};
  EXPECT_EQ(IIDFromString(text, &back), S_OK);
  EXPECT_EQ(back, CLSID_Calculator);
  // StringFromCLSID allocates the text and the caller frees it, here before the variable is
  // reused.
  CoTaskMemFree(text);
  ASSERT_EQ(StringFromCLSID(GUID_NULL, &text), S_OK);
  EXPECT_EQ(cp1252::FromUtf16(text), "{00000000-0000-0000-0000-000000000000}");
  CoTaskMemFree(text);

  // Lower-case digits are accepted. The refused texts lack the braces, are one digit short in the
  // last group, have an underscore for a hyphen, contain the non-hex digit G, carry a trailing
  // character, or are empty.
  struct Case {
    const char16_t* text;
    HRESULT hr;
  } cases[] = {
      {u"{6b1c2d3e-4f50-4a61-9b72-8c93a4b5c6d7}", S_OK},
      {u"6B1C2D3E-4F50-4A61-9B72-8C93A4B5C6D7", E_INVALIDARG},
      {u"{6B1C2D3E-4F50-4A61-9B72-8C93A4B5C6D}", E_INVALIDARG},
      {u"{6B1C2D3E-4F50-4A61-9B72_8C93A4B5C6D7}", E_INVALIDARG},
      {u"{6B1C2D3E-4F50-4A61-9B72-8C93A4B5C6DG}", E_INVALIDARG},
      {u"{6B1C2D3E-4F50-4A61-9B72-8C93A4B5C6D7}+", E_INVALIDARG},
      {u"", E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cp1252::FromUtf16(c.text));
    IID iid{};
    EXPECT_EQ(IIDFromString(c.text, &iid), c.hr);
  }
}

}  // namespace
}  // namespace pm::com::test
