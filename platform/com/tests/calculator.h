/*
 * Gives the COM tests an object that can be driven directly through ICalculator or by member name
 * through its dispatch table, with both routes ending in the same methods. Its one piece of state
 * is a LONG total, which the tests also use to tell instances apart. Methods with an output
 * pointer check it before they write and answer E_POINTER for null.
 */
#pragma once
// A small automation class for the tests: its dispatch interface is declared
// once with the table helper and covers positional, optional, by-reference
// and [out, retval] arguments, a property, a default value and a failing
// member that reports error information.
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/errorinfo.h"

namespace pm::com::test {

// {6B1C2D3E-4F50-4A61-9B72-8C93A4B5C6D7}
inline constexpr CLSID CLSID_Calculator{
    0x6B1C2D3E, 0x4F50, 0x4A61, {0x9B, 0x72, 0x8C, 0x93, 0xA4, 0xB5, 0xC6, 0xD7}};
// {6B1C2D3F-4F50-4A61-9B72-8C93A4B5C6D7}
inline constexpr IID IID_ICalculator{
    0x6B1C2D3F, 0x4F50, 0x4A61, {0x9B, 0x72, 0x8C, 0x93, 0xA4, 0xB5, 0xC6, 0xD7}};
inline constexpr const char* kCalculatorProgId = "ComTest.Calculator.1";
// Lies in the range that interfaces define for themselves, so HResultText has no text for it and
// the message must travel as error information.
inline constexpr HRESULT CALC_E_REFUSED = static_cast<HRESULT>(0x80040301u);

struct ICalculator : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_ICalculator; }
  virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0;
  virtual HRESULT Scale(double value, VARIANT factor, double* result) = 0;
  virtual HRESULT Increment(LONG* counter, LONG step) = 0;
  virtual HRESULT Describe(BSTR name, SHORT loud, BSTR* text) = 0;
  virtual HRESULT Fail(BSTR why) = 0;
  virtual HRESULT get_Total(LONG* value) = 0;
  virtual HRESULT put_Total(LONG value) = 0;
  virtual HRESULT get_Value(BSTR* value) = 0;

 protected:
  // Protected and non-virtual, so no one can delete through an interface pointer; lifetime is left
  // to reference counting.
  ~ICalculator() = default;
};

class Calculator : public DispatchObject<Calculator, ICalculator, ISupportErrorInfo> {
 public:
  // Built once, on the first call, and shared by all instances. The names in a row follow the
  // order of the C++ parameters, with the kRetVal entry last, so a changed signature needs its row
  // changed too. Get and Put of Total share id 6 because they are two halves of one property.
  static const DispatchTable<Calculator>& DispatchMembers() {
    static const DispatchTable<Calculator> table =
        DispatchTable<Calculator>()
            .Get("Value", DISPID_VALUE, &Calculator::get_Value, {{"value", kRetVal}})
            .Method("Add", 1, &Calculator::Add, {{"a"}, {"b"}, {"sum", kRetVal}})
            .Method("Scale", 2, &Calculator::Scale,
                    {{"value"}, {"factor", kOptional}, {"result", kRetVal}})
            .Method("Increment", 3, &Calculator::Increment, {{"counter"}, {"step", kOptional}})
            .Method("Describe", 4, &Calculator::Describe,
                    {{"name"}, {"loud", kOptional, VT_BOOL}, {"text", kRetVal}})
            .Method("Fail", 5, &Calculator::Fail, {{"why"}})
            .Get("Total", 6, &Calculator::get_Total, {{"value", kRetVal}})
            .Put("Total", 6, &Calculator::put_Total, {{"value"}});
    return table;
  }

  HRESULT Add(LONG a, LONG b, LONG* sum) override {
    if (!sum) return E_POINTER;
    *sum = a + b;
    return S_OK;
  }
  HRESULT Scale(double value, VARIANT factor, double* result) override {
    if (!result) return E_POINTER;
    double f = 2.0;
    // An omitted optional VARIANT arrives as VT_ERROR with DISP_E_PARAMNOTFOUND, and the factor
    // stays 2.0: a value of 3 gives 6. Other factors are converted into a separate Variant, which
    // leaves the caller's argument untouched.
    if (!(factor.vt == VT_ERROR && factor.scode == DISP_E_PARAMNOTFOUND)) {
      Variant v;
      if (FAILED(VariantChangeType(&v, &factor, 0, VT_R8))) return E_INVALIDARG;
      f = v.dblVal;
    }
    *result = value * f;
    return S_OK;
  }
  // A step of 0 counts as 1: a counter of 5 becomes 6 with step 0 and 3 with step -2. An explicit
  // zero therefore can't leave the counter unchanged.
  HRESULT Increment(LONG* counter, LONG step) override {
    if (!counter) return E_POINTER;
    *counter += step == 0 ? 1 : step;
    return S_OK;
  }
  // Any non-zero loud adds the exclamation mark. The new string belongs to the caller, who must
  // free it.
  HRESULT Describe(BSTR name, SHORT loud, BSTR* text) override {
    if (!text) return E_POINTER;
    std::string t = "Calculator " + BstrToText(name);
    if (loud) t += "!";
    *text = TextToBstr(t);
    return S_OK;
  }
  HRESULT Fail(BSTR why) override {
    return ReportError(CALC_E_REFUSED, kCalculatorProgId, "Refused: " + BstrToText(why),
                       IID_ICalculator);
  }
  HRESULT get_Total(LONG* value) override {
    if (!value) return E_POINTER;
    *value = total_;
    return S_OK;
  }
  HRESULT put_Total(LONG value) override {
    total_ = value;
    return S_OK;
  }
  // The default member; a fresh object answers "calculator 0".
  HRESULT get_Value(BSTR* value) override {
    if (!value) return E_POINTER;
    *value = TextToBstr("calculator " + std::to_string(total_));
    return S_OK;
  }
  // S_FALSE passes SUCCEEDED, so a caller must compare with S_OK to learn whether the interface
  // reports errors.
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
    return riid == IID_ICalculator ? S_OK : S_FALSE;
  }

 private:
  LONG total_ = 0;
};

}  // namespace pm::com::test
