/*
 * Drives the Calculator test class through IDispatch as a late-bound caller does, checking name
 * lookup, argument order and conversion, write-back to references, error reporting and creation by
 * program id. The fixture makes a new object for each test and keeps it both as the class and as
 * its IDispatch. Call turns a member name into its id and then invokes that id with the DISPPARAMS
 * an Args has laid out. Args only borrows the strings and variables its VARIANTs point to, so the
 * locals that own them have to live until the call is over.
 */
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/tests/calculator.h"
#include "platform/com/tests/com_test.h"

namespace pm::com::test {
namespace {

// Arguments given first to last, reversed into DISPPARAMS as callers do.
struct Args {
  // Plain copies of the caller's VARIANTs, last argument first. Nothing here clears them, so a
  // BSTR inside stays the property of the Variant it was copied from.
  std::vector<VARIANT> reversed;
  std::vector<DISPID> named;
  DISPPARAMS params{};

  // DISPPARAMS wants the named values first and the positional ones after them, last to first. The
  // value 5.0 with parameter 1 named as 10.0 becomes reversed {10.0, 5.0}, named {1}, cArgs 2 and
  // cNamedArgs 1.
  Args(std::initializer_list<VARIANT> positional,
       std::vector<std::pair<DISPID, VARIANT>> byName = {}) {
    // The two lists grow together because rgdispidNamedArgs[i] labels rgvarg[i].
    for (auto& [id, v] : byName) {
      reversed.push_back(v);
      named.push_back(id);
    }
    std::vector<VARIANT> pos(positional);
    for (auto it = pos.rbegin(); it != pos.rend(); ++it) reversed.push_back(*it);
    // The pointers are taken after the last push_back, since growth can move a vector's buffer.
    // Code that refills the vectors later has to set them again.
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.rgdispidNamedArgs = named.empty() ? nullptr : named.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    params.cNamedArgs = static_cast<UINT>(named.size());
  }
};

VARIANT I4(LONG v) {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_I4;
  x.lVal = v;
  return x;
}

// The marker Automation uses for an optional argument left out in the middle of a call: an error
// value with this one code, not an empty VARIANT.
VARIANT Missing() {
  VARIANT x;
  VariantInit(&x);
  x.vt = VT_ERROR;
  x.scode = DISP_E_PARAMNOTFOUND;
  return x;
}

class DispatchTest : public ComTest {
 protected:
  void SetUp() override {
    ComTest::SetUp();
    calc_ = MakeObject<Calculator>();
    ASSERT_TRUE(calc_);
    ASSERT_EQ(calc_.As(disp_), S_OK);
  }
  // Both references are dropped before the base teardown, so the object does not outlive the
  // environment it was made in.
  void TearDown() override {
    disp_.Reset();
    calc_.Reset();
    ComTest::TearDown();
  }
  // Uses EXPECT because gtest's ASSERT macros can't return from a function with a result. After a
  // failed lookup the test therefore goes on with whatever id was left here.
  DISPID IdOf(const char* name) {
    Bstr n{std::string_view(name)};
    LPOLESTR names[] = {n.get()};
    // An arbitrary start value, so that a lookup that writes nothing is not mistaken for a real
    // id.
    DISPID id = 12345;
    EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id), S_OK) << name;
    return id;
  }
  // Result and info go through as given, null included, because some tests check what happens
  // without them. Only argErr is replaced by a local, so Invoke can report an index even when the
  // test does not ask for it.
  HRESULT Call(const char* name, Args& args, VARIANT* result, WORD flags = DISPATCH_METHOD,
               EXCEPINFO* info = nullptr, UINT* argErr = nullptr) {
    UINT ignored = 0;
    return disp_->Invoke(IdOf(name), IID_NULL, LOCALE_USER_DEFAULT, flags, &args.params, result,
                         info, argErr ? argErr : &ignored);
  }

  ComPtr<Calculator> calc_;
  ComPtr<IDispatch> disp_;
};

TEST_F(DispatchTest, NamesMapToIdsWithoutCaseAndUnknownNamesAreRefused) {
  EXPECT_EQ(IdOf("add"), 1);
  EXPECT_EQ(IdOf("TOTAL"), 6);
  Bstr a{std::string_view("Scale")}, b{std::string_view("FACTOR")}, c{std::string_view("nope")};
  // The first name is the member and the others are parameters of that member. One unknown name
  // fails the whole call, but the ids that were found are still filled in.
  LPOLESTR names[] = {a.get(), b.get(), c.get()};
  DISPID ids[3] = {};
  EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, names, 3, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 2);
  // Factor is the second parameter of Scale and positions count from zero.
  EXPECT_EQ(ids[1], 1);  // the parameter's position
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);
  LPOLESTR unknown[] = {c.get()};
  EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, unknown, 1, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);
  // Starts at a value other than zero, so the zero below has to come from the call. It means the
  // object offers no type information.
  UINT count = 7;
  EXPECT_EQ(disp_->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(DispatchTest, PositionalArgumentsArriveInDeclarationOrderAndRetvalComesBack) {
  Variant text(std::string_view("40"));
  // Reaches Invoke as rgvarg {2, "40"}; the text becomes 40 and the sum is 42.
  Args args{text, I4(2)};  // "40" is converted to the LONG it names
  Variant result;
  ASSERT_EQ(Call("Add", args, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 42);

  // No result asked for: the retval is dropped without a leak.
  Variant name(std::string_view("Ann"));
  Args describe{name};
  EXPECT_EQ(Call("Describe", describe, nullptr), S_OK);
}

TEST_F(DispatchTest, OmittedOptionalArgumentsTakeTheirEmptyValue) {
  Variant result;
  // With the factor left out the member doubles its value, so 3.0 gives 6.0 here and again in the
  // shorter call below.
  Args omitted{Variant(3.0), Missing()};
  ASSERT_EQ(Call("Scale", omitted, &result), S_OK);
  EXPECT_EQ(result.vt, VT_R8);
  EXPECT_DOUBLE_EQ(result.dblVal, 6.0);  // the member saw DISP_E_PARAMNOTFOUND

  Args shorter{Variant(3.0)};  // fewer arguments than parameters
  ASSERT_EQ(Call("Scale", shorter, &result), S_OK);
  EXPECT_DOUBLE_EQ(result.dblVal, 6.0);

  Variant name(std::string_view("Bo"));
  Args loud{name, Variant(true)};
  ASSERT_EQ(Call("Describe", loud, &result), S_OK);
  EXPECT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(BstrToText(result.bstrVal), "Calculator Bo!");
}

TEST_F(DispatchTest, NamedArgumentsReachTheirParameter) {
  Variant result;
  // The second set holds 5.0 by position and 10.0 for parameter 1, the factor, which gives 50.0.
  Args args{Variant(5.0)}, named{{Variant(5.0)}, {{1, Variant(10.0)}}};
  ASSERT_EQ(Call("Scale", named, &result), S_OK);
  EXPECT_DOUBLE_EQ(result.dblVal, 50.0);
  // Scale has no parameter 7. The reported index counts into rgvarg, where named values come
  // first, so the bad one is at 0.
  Args wrongName{{Variant(5.0)}, {{7, Variant(10.0)}}};
  UINT argErr = 99;
  EXPECT_EQ(Call("Scale", wrongName, &result, DISPATCH_METHOD, nullptr, &argErr),
            DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(argErr, 0u);
}

TEST_F(DispatchTest, ByReferenceArgumentsAreWrittenBack) {
  LONG counter = 10;
  VARIANT ref;
  VariantInit(&ref);
  // The VARIANT carries the address of counter, so Increment adds 5 to the local itself and 10
  // becomes 15.
  ref.vt = VT_BYREF | VT_I4;
  ref.plVal = &counter;
  Args direct{ref, I4(5)};
  ASSERT_EQ(Call("Increment", direct, nullptr), S_OK);
  EXPECT_EQ(counter, 15);

  // A script passes its variable as a reference to a VARIANT of another type.
  Variant variable(std::string_view("7"));
  VARIANT byVariant;
  VariantInit(&byVariant);
  byVariant.vt = VT_BYREF | VT_VARIANT;
  byVariant.pvarVal = &variable;
  // The step is left out and counts as 1. The text "7" is converted to a LONG, raised to 8 and
  // stored back, which changes the type of the variable from text to VT_I4.
  Args viaVariant{byVariant};
  ASSERT_EQ(Call("Increment", viaVariant, nullptr), S_OK);
  EXPECT_EQ(variable.vt, VT_I4);
  EXPECT_EQ(variable.lVal, 8);
}

TEST_F(DispatchTest, ArgumentErrorsNameTheArgument) {
  struct Case {
    const char* what;
    std::vector<VARIANT> args;  // first to last
    HRESULT expected;
    // An index into the reversed array, so 0 is the last argument. In {Missing, 2} the omitted
    // first argument is therefore number 1. A wrong count concerns no single argument and leaves
    // the 99 set before the call.
    UINT argErr;
  };
  Variant notNumber(std::string_view("forty"));
  std::vector<Case> cases = {
      {"text that is no number", {I4(1), notNumber}, DISP_E_TYPEMISMATCH, 0},
      {"too many arguments", {I4(1), I4(2), I4(3)}, DISP_E_BADPARAMCOUNT, 99},
      {"too few arguments", {I4(1)}, DISP_E_BADPARAMCOUNT, 99},
      {"required argument omitted", {Missing(), I4(2)}, DISP_E_PARAMNOTOPTIONAL, 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled by hand because the constructor takes an initializer_list and the cases hold vectors.
    // The pointer and the count are set after assign for the same reason as in the constructor.
    Args args{};
    args.reversed.assign(c.args.rbegin(), c.args.rend());
    args.params.rgvarg = args.reversed.data();
    args.params.cArgs = static_cast<UINT>(args.reversed.size());
    Variant result;
    UINT argErr = 99;
    EXPECT_EQ(Call("Add", args, &result, DISPATCH_METHOD, nullptr, &argErr), c.expected);
    EXPECT_EQ(argErr, c.argErr);
    // A refused call leaves the result empty, so the caller has nothing to release.
    EXPECT_EQ(result.vt, VT_EMPTY);
  }
  Args none{};
  // Invokes directly, since Call could not get past the name lookup with an id that no member has.
  EXPECT_EQ(
      disp_->Invoke(77, IID_NULL, 0, DISPATCH_METHOD, &none.params, nullptr, nullptr, nullptr),
      DISP_E_MEMBERNOTFOUND);
  // The interface argument is reserved and has to be IID_NULL. Member 1 exists but gets no
  // arguments here, so this result also shows that the interface is checked before the argument
  // count.
  EXPECT_EQ(
      disp_->Invoke(1, IID_IUnknown, 0, DISPATCH_METHOD, &none.params, nullptr, nullptr, nullptr),
      DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTest, MemberFailureReachesTheCallerAsExceptionWithItsErrorInformation) {
  Variant why(std::string_view("no"));
  Args args{why};
  EXCEPINFO info{};
  // Invoke itself answers DISP_E_EXCEPTION; the HRESULT the member returned travels in info.scode.
  ASSERT_EQ(Call("Fail", args, nullptr, DISPATCH_METHOD, &info), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, CALC_E_REFUSED);
  EXPECT_EQ(BstrToText(info.bstrSource), kCalculatorProgId);
  EXPECT_EQ(BstrToText(info.bstrDescription), "Refused: no");
  // The strings in an EXCEPINFO belong to the caller, who has to free them.
  ClearExcepInfo(&info);
  // The record was handed over, not left behind.
  ComPtr<IErrorInfo> left;
  EXPECT_EQ(GetErrorInfo(0, left.put()), S_FALSE);

  // Without an EXCEPINFO the record stays for the caller to take.
  ASSERT_EQ(Call("Fail", args, nullptr), DISP_E_EXCEPTION);
  ASSERT_EQ(GetErrorInfo(0, left.put()), S_OK);
  Bstr description;
  left->GetDescription(description.put());
  EXPECT_EQ(description.Text(), "Refused: no");
}

TEST_F(DispatchTest, PropertyPutNeedsItsNamedValueAndGetReadsIt) {
  // A property put passes the new value as a named argument with the id DISPID_PROPERTYPUT and no
  // positional ones, so rgvarg is {9}.
  Args put{{}, {{DISPID_PROPERTYPUT, I4(9)}}};
  ASSERT_EQ(Call("Total", put, nullptr, DISPATCH_PROPERTYPUT), S_OK);
  Args get{};
  Variant result;
  // Scripts ask for "method or get"; the getter answers.
  ASSERT_EQ(Call("Total", get, &result, DISPATCH_METHOD | DISPATCH_PROPERTYGET), S_OK);
  EXPECT_EQ(result.lVal, 9);
  // The same kind of value without that name is refused, even though it is the only argument.
  Args positionalPut{I4(3)};
  EXPECT_EQ(Call("Total", positionalPut, nullptr, DISPATCH_PROPERTYPUT), DISP_E_PARAMNOTFOUND);
}

TEST_F(DispatchTest, ObjectConvertsToTextThroughItsDefaultValue) {
  // Set on the class directly, so this test does not depend on the property put through Invoke.
  calc_->put_Total(3);
  Variant object(static_cast<IUnknown*>(disp_.get()));
  ASSERT_EQ(object.ChangeType(VT_DISPATCH), S_OK);
  ASSERT_EQ(object.ChangeType(VT_BSTR), S_OK);
  EXPECT_EQ(BstrToText(object.bstrVal), "calculator 3");
  // VARIANT_NOVALUEPROP forbids reading the default value, and without it an object has no text to
  // convert to.
  Variant noValue(static_cast<IUnknown*>(disp_.get()));
  EXPECT_EQ(VariantChangeType(&noValue, &noValue, VARIANT_NOVALUEPROP, VT_BSTR),
            DISP_E_TYPEMISMATCH);
}

TEST_F(DispatchTest, ClassCreatedByProgramIdIsCalledLateBound) {
  DWORD cookie = 0;
  {
    // The local factory reference ends with this block, so the creation below works only if the
    // registration keeps a reference of its own.
    ComPtr<IClassFactory> factory = MakeObject<ClassFactory<Calculator>>();
    ASSERT_EQ(RegisterClassObject(CLSID_Calculator, kCalculatorProgId, factory.get(), &cookie),
              S_OK);
  }
  ComPtr<IDispatch> object;
  ASSERT_EQ(CreateInstanceByProgId("comtest.calculator.1", CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   object.put_void()),
            S_OK);
  Variant result;
  EXPECT_EQ(InvokeByName(object.get(), "Add", DISPATCH_METHOD, {Variant(LONG{2}), Variant(LONG{3})},
                         &result, nullptr),
            S_OK);
  EXPECT_EQ(result.lVal, 5);
  // The name lookup fails before anything is invoked, and its code comes back unchanged.
  EXPECT_EQ(InvokeByName(object.get(), "Subtract", DISPATCH_METHOD, {}, &result, nullptr),
            DISP_E_UNKNOWNNAME);
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_Calculator, &progId), S_OK);
  EXPECT_EQ(cp1252::FromUtf16(progId), kCalculatorProgId);
  // ProgIDFromCLSID allocates the string with the COM task allocator, so it is freed with the
  // matching call and not as a BSTR.
  CoTaskMemFree(progId);

  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(object.As(support), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ICalculator), S_OK);
  // S_FALSE is the plain "no" of this interface: rich errors are promised for ICalculator only.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
  // The test gives up its references to the object before it revokes the class.
  object.Reset();
  support.Reset();
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  // A cookie is good for one revocation. The program id goes with the class, so the creation below
  // no longer knows the name.
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  EXPECT_EQ(CreateInstanceByProgId(kCalculatorProgId, CLSCTX_ALL, IID_IDispatch, object.put_void()),
            CO_E_CLASSSTRING);
}

}  // namespace
}  // namespace pm::com::test
