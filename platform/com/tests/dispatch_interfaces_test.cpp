// Dispatch members whose parameters are interfaces derived from IDispatch:
// an [in] object is asked for its interface, an [out, retval] one comes
// back as VT_DISPATCH.
#include "platform/com/dispatch.h"
#include "platform/com/tests/calculator.h"
#include "platform/com/tests/com_test.h"

namespace pm::com::test {
namespace {

// {6B1C2D40-4F50-4A61-9B72-8C93A4B5C6D7}
constexpr IID IID_ILink{
    0x6B1C2D40, 0x4F50, 0x4A61, {0x9B, 0x72, 0x8C, 0x93, 0xA4, 0xB5, 0xC6, 0xD7}};

// Next has an interface as its result and Total takes one as an argument, which covers both
// directions of the conversion. As the destructor is protected, an ILink pointer can be released
// but not deleted.
struct ILink : IDispatch {
  using Base = IDispatch;
  static const IID& Iid() { return IID_ILink; }
  virtual HRESULT Next(ILink** next) = 0;
  virtual HRESULT Total(ICalculator* calculator, LONG* total) = 0;

 protected:
  ~ILink() = default;
};

// Holds no state of its own. Its calculator parameter is optional, so Total has to cope with a
// null pointer.
class Link : public DispatchObject<Link, ILink> {
 public:
  static const DispatchTable<Link>& DispatchMembers() {
    static const DispatchTable<Link> table =
        DispatchTable<Link>()
            .Method("Next", 1, &Link::Next, {{"next", kRetVal}})
            .Method("Total", 2, &Link::Total, {{"calculator", kOptional}, {"total", kRetVal}});
    return table;
  }
  HRESULT Next(ILink** next) override {
    if (!next) return E_POINTER;
    // Asking for IID_ILink makes the cast valid, as the pointer written is then an ILink. The new
    // object's reference passes to the caller.
    return CreateInstance<Link>(IID_ILink, reinterpret_cast<void**>(next));
  }
  // The result is preset to -1, so a missing calculator can be told from one whose total was read,
  // such as 41 in the test below.
  HRESULT Total(ICalculator* calculator, LONG* total) override {
    if (!total) return E_POINTER;
    *total = -1;
    if (calculator) calculator->get_Total(total);
    return S_OK;
  }
};

using DispatchInterfaceTest = ComTest;

TEST_F(DispatchInterfaceTest, InterfaceArgumentsAreAskedForTheirInterface) {
  ComPtr<IDispatch> link;
  ASSERT_EQ(CreateInstance<Link>(IID_IDispatch, link.put_void()), S_OK);
  ComPtr<ICalculator> calculator;
  ASSERT_EQ(CreateInstance<Calculator>(IID_ICalculator, calculator.put_void()), S_OK);
  calculator->put_Total(41);

  // The calculator is passed as a plain IUnknown, so the call can reach get_Total only if the
  // dispatch code queries it for ICalculator. The result 41 proves that the same object arrived.
  Variant total;
  ASSERT_EQ(InvokeByName(link.get(), "Total", DISPATCH_METHOD,
                         {Variant(static_cast<IUnknown*>(calculator.get()))}, &total, nullptr),
            S_OK);
  EXPECT_EQ(total.lVal, 41);
  // Omitted, or null: the member gets null.
  ASSERT_EQ(InvokeByName(link.get(), "Total", DISPATCH_METHOD, {}, &total, nullptr), S_OK);
  EXPECT_EQ(total.lVal, -1);
  // A null object is built by hand: the type says VT_DISPATCH while the pointer is null, which
  // differs from leaving the argument out.
  Variant null;
  null.vt = VT_DISPATCH;
  null.pdispVal = nullptr;
  ASSERT_EQ(InvokeByName(link.get(), "Total", DISPATCH_METHOD, {null}, &total, nullptr), S_OK);
  EXPECT_EQ(total.lVal, -1);
  // An object without the interface is refused before the member runs.
  EXPECT_EQ(InvokeByName(link.get(), "Total", DISPATCH_METHOD,
                         {Variant(static_cast<IUnknown*>(link.get()))}, &total, nullptr),
            DISP_E_TYPEMISMATCH);
  // A number holds no object to query, and it is refused with the same code as an object of the
  // wrong kind.
  EXPECT_EQ(InvokeByName(link.get(), "Total", DISPATCH_METHOD, {Variant(LONG{3})}, &total, nullptr),
            DISP_E_TYPEMISMATCH);

  // The result is typed as the general IDispatch, so the test queries it for ILink to show that
  // the returned object is a link. Both holders release their references at the end of the test,
  // before the fixture counts live objects.
  Variant next;
  ASSERT_EQ(InvokeByName(link.get(), "Next", DISPATCH_METHOD, {}, &next, nullptr), S_OK);
  ASSERT_EQ(next.vt, VT_DISPATCH);
  ComPtr<ILink> asLink;
  EXPECT_EQ(next.pdispVal->QueryInterface(IID_ILink, asLink.put_void()), S_OK);
}

}  // namespace
}  // namespace pm::com::test
