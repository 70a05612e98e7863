// Property bags: the name rule, positional and named access, the case rules
// of the getter and setter, late-bound calls, and the copies to and from
// the provider's property lists.
#include <functional>
#include <string>

#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/tests/autoapi_test.h"

namespace Ulmec::test {
namespace {

using pm::com::Bstr;
using pm::com::ComPtr;
using pm::com::Variant;

// Drives one property bag through its COM interface and checks the values, result codes and error
// texts that come back. A fresh bag is made for each test, and small helpers wrap the add, read
// and count calls that the tests repeat. Failures are often checked twice, by the HRESULT and by
// the description that TakeError hands over, so TakeError has to follow the failing call directly.
// The later tests reach the same members through IDispatch and carry a bag into a provider
// property list and back.
class PropertyBagTest : public AutoapiTest {
 protected:
  void SetUp() override {
    AutoapiTest::SetUp();
    // A fatal failure here keeps the test body from running, so the tests can use bag without a
    // null check.
    ASSERT_EQ(pm::com::CreateInstance<ULPropertyBag>(IID_IULPropertyBag, bag.put_void()), S_OK);
  }
  void TearDown() override {
    // The bag is released before the base fixture tears down, so this object does not outlive what
    // the base set up.
    bag.Reset();
    AutoapiTest::TearDown();
  }
  HRESULT Add(const char* name, const VARIANT& value, VARIANT_BOOL* added = nullptr) {
    // Add refuses a null result pointer with ULMEC_E_POINTER, so a caller that does not care about
    // the flag is given a local one.
    VARIANT_BOOL local = VARIANT_FALSE;
    return bag->Add(Bstr(name).get(), value, added ? added : &local);
  }
  // Reads a value as text, whatever type it was stored with: a stored 3 comes back as "3". A
  // failed read gives "<failed>", which matches none of the expected texts, and the code goes out
  // through hr when the caller asks for it.
  std::string TextAt(const VARIANT& selector, HRESULT* hr = nullptr) {
    Variant value;
    HRESULT got = bag->get_Value(selector, &value);
    if (hr) *hr = got;
    if (FAILED(got)) return "<failed>";
    value.ChangeType(VT_BSTR);
    return pm::com::BstrToText(value.bstrVal);
  }
  LONG Count() {
    // Starts at -1, so a call that left the number unwritten could not pass for an empty bag.
    LONG n = -1;
    EXPECT_EQ(bag->get_Count(&n), S_OK);
    return n;
  }
  ComPtr<IULPropertyBag> bag;
};

TEST_F(PropertyBagTest, DuplicateNamesAppendAndTheGetterFindsTheFirstWithCase) {
  Variant a(std::string_view("A")), b(std::string_view("B"));
  VARIANT_BOOL added = VARIANT_FALSE;
  ASSERT_EQ(Add("Name", a, &added), S_OK);
  EXPECT_EQ(added, VARIANT_TRUE);
  ASSERT_EQ(Add("Name", b), S_OK);
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(TextAt(Variant(std::string_view("Name"))), "A");

  // The setter ignores case and replaces the first match; the getter does not.
  ASSERT_EQ(bag->put_Value(Variant(std::string_view("name")), Variant(std::string_view("C"))),
            S_OK);
  EXPECT_EQ(Count(), 2);
  // Reading by position shows which entry the put changed: entry 0 went from "A" to "C", while its
  // namesake at 1 still holds "B".
  EXPECT_EQ(TextAt(Variant(LONG{0})), "C");
  EXPECT_EQ(TextAt(Variant(LONG{1})), "B");
  HRESULT hr = S_OK;
  TextAt(Variant(std::string_view("name")), &hr);
  EXPECT_EQ(hr, ULMEC_E_ARGRANGE);
  EXPECT_EQ(TakeError().description, "Property Bag Component ! Property argument is out of range.");

  // A new name through the setter appends.
  ASSERT_EQ(bag->put_Value(Variant(std::string_view(" Other")), Variant(LONG{3})), S_OK);
  EXPECT_EQ(Count(), 3);
  Bstr name;
  // Positions count from 0, so the third entry is at 2. The blank in front of " Other" was
  // dropped, so the setter stores names by the same rule as Add.
  ASSERT_EQ(bag->get_Name(2, name.put()), S_OK);
  EXPECT_EQ(name.Text(), "Other");
}

// Leading blanks and tabs are skipped, and what follows decides: a digit, a sign or nothing at all
// is refused. Later characters are freer, as "a-b" and "x2" show. The column stored holds the name
// expected back, with trailing blanks kept.
TEST_F(PropertyBagTest, NameRule) {
  struct Case {
    const char* name;
    bool accepted;
    const char* stored;
  } cases[] = {
      {"  Name", true, "Name"}, {"Name  ", true, "Name  "}, {"a-b", true, "a-b"},
      {"x2", true, "x2"},       {"\tTab", true, "Tab"},     {"1st", false, ""},
      {"+a", false, ""},        {"-x", false, ""},          {"", false, ""},
      {"   ", false, ""},       {"  9", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts empty, so position 0 is this round's entry and a count of 0 proves that a
    // refused name left nothing behind.
    bag->ClearAll();
    // Starts as VARIANT_TRUE, so the VARIANT_FALSE expected after a refused name must have been
    // written by the failing call.
    VARIANT_BOOL added = VARIANT_TRUE;
    HRESULT hr = Add(c.name, Variant(LONG{1}), &added);
    if (c.accepted) {
      EXPECT_EQ(hr, S_OK);
      EXPECT_EQ(added, VARIANT_TRUE);
      Bstr stored;
      ASSERT_EQ(bag->get_Name(0, stored.put()), S_OK);
      EXPECT_EQ(stored.Text(), c.stored);
    } else {
      EXPECT_EQ(hr, ULMEC_E_ARGRANGE);
      EXPECT_EQ(added, VARIANT_FALSE);
      EXPECT_EQ(TakeError().description, "Property Bag Component ! Name argument is out of range.");
      EXPECT_EQ(Count(), 0);
    }
  }
  // Trailing blanks are part of the name: the getter then misses it.
  bag->ClearAll();
  ASSERT_EQ(Add("Name  ", Variant(LONG{1})), S_OK);
  HRESULT hr = S_OK;
  TextAt(Variant(std::string_view("Name")), &hr);
  EXPECT_EQ(hr, ULMEC_E_ARGRANGE);
}

TEST_F(PropertyBagTest, PositionsAndFailures) {
  HRESULT hr = S_OK;
  TextAt(Variant(std::string_view("Any")), &hr);
  EXPECT_EQ(hr, ULMEC_E_ARGRANGE) << "empty bag";
  ASSERT_EQ(Add("First", Variant(std::string_view("one"))), S_OK);
  ASSERT_EQ(Add("Second", Variant(std::string_view("two"))), S_OK);
  EXPECT_EQ(TextAt(Variant(LONG{0})), "one");
  // Text that reads as a number is taken as a position: "0" finds "First" and "1" finds "Second".
  // This cannot hide an entry, because the name rule refuses names that start with a digit.
  EXPECT_EQ(TextAt(Variant(std::string_view("0"))), "one");
  EXPECT_EQ(TextAt(Variant(std::string_view("1"))), "two");
  // With two entries the valid positions are 0 and 1, so these are the nearest misses on either
  // side.
  for (LONG bad : {LONG{-1}, LONG{2}}) {
    SCOPED_TRACE(bad);
    TextAt(Variant(bad), &hr);
    EXPECT_EQ(hr, ULMEC_E_ARGRANGE);
  }
  TextAt(Variant(std::string_view("")), &hr);
  EXPECT_EQ(hr, ULMEC_E_ARGRANGE);
  // A bag cannot be written by position: the number is the name "0".
  EXPECT_EQ(bag->put_Value(Variant(LONG{0}), Variant(LONG{1})), ULMEC_E_ARGRANGE);

  Variant null;
  null.vt = VT_NULL;
  Variant missing = pm::com::MissingArgument();
  Variant out;
  Bstr name;
  // The message is given without the component prefix, which the loop adds. "get without result"
  // also passes a VT_NULL selector and still expects ULMEC_E_POINTER, so the result pointer is
  // checked before the selector's type. The lambdas capture the locals above by reference and run
  // while those are still in scope.
  struct Failure {
    const char* what;
    std::function<HRESULT()> call;
    HRESULT hr;
    const char* message;
  } failures[] = {
      {"get without Property", [&] { return bag->get_Value(missing, &out); }, ULMEC_E_MISSINGARG,
       "Property argument is not optional"},
      {"get without result", [&] { return bag->get_Value(null, nullptr); }, ULMEC_E_POINTER,
       "Pointer to the return value of the Value call is NULL. Can't return the value."},
      {"get with VT_NULL", [&] { return bag->get_Value(null, &out); }, ULMEC_E_INVALIDARG,
       "Property argument of the call has wrong type"},
      {"put without Property", [&] { return bag->put_Value(missing, Variant(LONG{1})); },
       ULMEC_E_MISSINGARG, "Property argument is not optional"},
      {"put without value",
       [&] { return bag->put_Value(Variant(std::string_view("Name")), missing); },
       ULMEC_E_MISSINGARG, "Value argument is not optional"},
      {"add without value", [&] { return Add("Name", missing); }, ULMEC_E_MISSINGARG,
       "Value argument is not optional"},
      {"add without result",
       [&] { return bag->Add(Bstr("Name").get(), Variant(LONG{1}), nullptr); }, ULMEC_E_POINTER,
       "Pointer to the return value of the Add call is NULL. Can't return the value."},
      {"name without result", [&] { return bag->get_Name(0, nullptr); }, ULMEC_E_POINTER,
       "Pointer to the return value of the Name call is NULL. Can't return the value."},
      {"name out of range", [&] { return bag->get_Name(2, name.put()); }, ULMEC_E_ARGRANGE,
       "Property argument is out of range."},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.what);
    EXPECT_EQ(f.call(), f.hr);
    EXPECT_EQ(TakeError().description, std::string("Property Bag Component ! ") + f.message);
  }
  EXPECT_EQ(Count(), 2) << "no failed call changed the bag";
  EXPECT_EQ(bag->ClearAll(), S_OK);
  EXPECT_EQ(Count(), 0);
}

TEST_F(PropertyBagTest, LateBoundCallsReachTheMembers) {
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(bag.As(dispatch), S_OK);
  Variant added;
  // InvokeByName takes the arguments in reading order, name first, unlike the raw DISPPARAMS built
  // further down.
  ASSERT_EQ(
      pm::com::InvokeByName(dispatch.get(), "Add", DISPATCH_METHOD,
                            {Variant(std::string_view("Name")), Variant(std::string_view("A"))},
                            &added, nullptr),
      S_OK);
  EXPECT_EQ(added.vt, VT_BOOL);
  EXPECT_EQ(added.boolVal, VARIANT_TRUE);
  Variant value;
  ASSERT_EQ(pm::com::InvokeByName(dispatch.get(), "Value", DISPATCH_PROPERTYGET,
                                  {Variant(std::string_view("Name"))}, &value, nullptr),
            S_OK);
  EXPECT_EQ(pm::com::BstrToText(value.bstrVal), "A");

  // Count is the default member (dispatch id 0).
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  Variant count;
  ASSERT_EQ(dispatch->Invoke(0, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &count, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(count.lVal, 1);

  // A property put with an argument: Value("Name") = 5.
  VARIANT args[2];
  VariantInit(&args[0]);
  args[0].vt = VT_I4;
  args[0].lVal = 5;
  Variant property(std::string_view("name"));
  args[1] = property;
  // A property put has to mark the new value as the named argument DISPID_PROPERTYPUT, hence two
  // arguments with one of them named.
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{args, &put, 2, 1};
  ASSERT_EQ(dispatch->Invoke(0x60020001, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr,
                             nullptr, nullptr),
            S_OK);
  Variant replaced;
  // The put named "name" and the entry is "Name". Finding 5 at position 0 shows that the
  // late-bound setter ignores case too and replaced the entry.
  ASSERT_EQ(bag->get_Value(Variant(LONG{0}), &replaced), S_OK);
  EXPECT_EQ(replaced.lVal, 5);

  // A member's failure arrives as an exception with the bag's description.
  EXCEPINFO info{};
  EXPECT_EQ(
      pm::com::InvokeByName(dispatch.get(), "Add", DISPATCH_METHOD,
                            {Variant(std::string_view("1st")), Variant(LONG{1})}, nullptr, &info),
      DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, ULMEC_E_ARGRANGE);
  EXPECT_EQ(pm::com::BstrToText(info.bstrDescription),
            "Property Bag Component ! Name argument is out of range.");
  EXPECT_EQ(pm::com::BstrToText(info.bstrSource), "Quorba.Ulmec.PropertyBag.4.1");
  // The caller owns the strings of a filled EXCEPINFO, so info is cleared before the next call
  // fills it again.
  pm::com::ClearExcepInfo(&info);
  // An omitted value reaches the member, which names it.
  EXPECT_EQ(pm::com::InvokeByName(dispatch.get(), "Add", DISPATCH_METHOD,
                                  {Variant(std::string_view("Other"))}, nullptr, &info),
            DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, ULMEC_E_MISSINGARG);
  pm::com::ClearExcepInfo(&info);
}

TEST_F(PropertyBagTest, CopyToAListAndBackKeepsDuplicatesAndOrder) {
  ASSERT_EQ(Add("Name", Variant(std::string_view("A"))), S_OK);
  ASSERT_EQ(Add("Locator", Variant(LONG{7})), S_OK);
  ASSERT_EQ(Add("Name", Variant(std::string_view("B"))), S_OK);
  UlmecProxy::PropertyList list;
  ASSERT_EQ(BagToPropertyList(list, bag.get()), S_OK);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "Name");
  EXPECT_EQ(list[1].name, "Locator");
  EXPECT_EQ(list[1].value.lVal, 7);
  EXPECT_EQ(list[2].name, "Name");

  ComPtr<IULPropertyBag> copy;
  // The copy has to append each entry. Going through the setter would let the second "Name"
  // replace the first and leave two entries instead of three.
  ASSERT_EQ(NewPropertyBag(list, copy.put()), S_OK);
  UlmecProxy::PropertyList again;
  ASSERT_EQ(BagToPropertyList(again, copy.get()), S_OK);
  ASSERT_EQ(again.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(again[i].name, list[i].name);
    EXPECT_EQ(again[i].value.vt, list[i].value.vt);
  }
  // The last entry still holds "B", so the two entries named "Name" were neither merged nor
  // swapped.
  EXPECT_EQ(pm::com::BstrToText(again[2].value.bstrVal), "B");

  // A list entry that breaks the name rule fails the whole copy.
  list.push_back({"9lives", Variant(LONG{9})});
  EXPECT_EQ(PropertyListToBag(copy.get(), list), ULMEC_E_ARGRANGE);
}

}  // namespace
}  // namespace Ulmec::test
