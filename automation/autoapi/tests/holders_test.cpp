// The SAFEARRAY holders and views through which lists reach scripts, and
// the object and text arguments taken from VARIANTs.
#include <gtest/gtest.h>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/apiobjects/safearray_holder.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"

namespace Ulmec::test {
namespace {

using pm::com::Bstr;
using pm::com::ComPtr;
using pm::com::Variant;

SAFEARRAY* Longs(std::initializer_list<LONG> values) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
  LONG i = 0;
  for (LONG v : values) {
    LONG at = i++;
    SafeArrayPutElement(a, &at, &v);
  }
  return a;
}

TEST(HoldersTest, HoldersOwnCopyAttachAndDetachTheirArrays) {
  const long live = pm::com::LiveArrayCount();
  {
    CLongArrayHolder holder(3, 0, true);
    EXPECT_EQ(holder.GetCount(), 3);
    CSafeArrayAccess view(holder.get());
    ASSERT_EQ(view.GetCount(), 3);
    EXPECT_EQ(*static_cast<LONG*>(view.Element(2)), 0) << "zero-filled";
    *static_cast<LONG*>(view.Element(1)) = 7;
    view.Unaccess();
    // Detach destroys what the out parameter held first.
    SAFEARRAY* out = Longs({1, 2});
    ASSERT_EQ(holder.Detach(&out), S_OK);
    EXPECT_TRUE(holder.IsEmpty());
    LONG at = 1, seven = 0;
    SafeArrayGetElement(out, &at, &seven);
    EXPECT_EQ(seven, 7);
    EXPECT_EQ(holder.Detach(nullptr), E_POINTER);
    SafeArrayDestroy(out);
  }
  EXPECT_EQ(pm::com::LiveArrayCount(), live);

  CLongArrayHolder empty;
  EXPECT_EQ(empty.Copy(nullptr), S_OK);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.get(), nullptr);

  SAFEARRAY* kept = Longs({5});
  {
    CLongArrayHolder borrowed;
    borrowed.Attach(kept, FALSE);
    EXPECT_EQ(borrowed.GetCount(), 1);
  }
  LONG at = 0, five = 0;
  EXPECT_EQ(SafeArrayGetElement(kept, &at, &five), S_OK) << "not owned: still alive";
  EXPECT_EQ(five, 5);
  {
    CLongArrayHolder copy(kept);
    EXPECT_NE(copy.get(), kept);
    EXPECT_EQ(copy.GetCount(), 1);
  }
  SafeArrayDestroy(kept);
  {
    CBstrArrayHolder none(0, 0, true);
    EXPECT_NE(none.get(), nullptr);
    EXPECT_TRUE(none.IsEmpty());
  }
  EXPECT_EQ(pm::com::LiveArrayCount(), live) << "the empty array went with its holder";
}

TEST(HoldersTest, AViewTakesOneDimensionOnlyAndKeepsWhatItHeld) {
  SAFEARRAY* one = Longs({1, 2, 3});
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  SAFEARRAY* two = SafeArrayCreate(VT_I4, 2, bounds);
  {
    CSafeArrayAccess view(one);
    EXPECT_EQ(view.Access(two), E_INVALIDARG);
    EXPECT_EQ(view.get(), one) << "the earlier array stays locked";
    EXPECT_EQ(SafeArrayDestroy(one), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(view.Access(nullptr), E_INVALIDARG);
  }
  EXPECT_EQ(SafeArrayDestroy(one), S_OK);
  SafeArrayDestroy(two);

  Bstr a("a"), b("bee");
  SAFEARRAY* texts = SafeArrayCreateVector(VT_BSTR, 0, 2);
  LONG i0 = 0, i1 = 1;
  SafeArrayPutElement(texts, &i0, a.get());
  SafeArrayPutElement(texts, &i1, b.get());
  {
    CSafeArrayAccess view(texts);
    EXPECT_EQ(pm::com::BstrToText(*static_cast<BSTR*>(view.Element(1))), "bee");
  }
  SafeArrayDestroy(texts);
  EXPECT_TRUE(IsArrayVariant(Variant()) == false);
  Variant arr;
  arr.vt = VT_ARRAY | VT_BSTR;
  EXPECT_TRUE(IsArrayVariant(arr));
  arr.vt = VT_EMPTY;
  EXPECT_EQ(MissingArgument().vt, VT_ERROR);
  EXPECT_EQ(MissingArgument().scode, DISP_E_PARAMNOTFOUND);
}

TEST(HoldersTest, ObjectAndTextArgumentsFromVariants) {
  ComPtr<IUnknown> object;
  Bstr text("old");
  EXPECT_TRUE(VariantToUnknown(Variant(), object));
  EXPECT_FALSE(object);
  EXPECT_TRUE(VariantToBSTR(Variant(), text));
  EXPECT_EQ(text.get(), nullptr);

  Bstr before("kept");
  EXPECT_FALSE(VariantToUnknown(Variant(LONG{12}), object));
  EXPECT_TRUE(VariantToBSTR(Variant(LONG{12}), before));
  EXPECT_EQ(before.Text(), "12");

  Variant nullDispatch;
  nullDispatch.vt = VT_DISPATCH;
  nullDispatch.pdispVal = nullptr;
  EXPECT_TRUE(VariantToUnknown(nullDispatch, object));
  EXPECT_FALSE(object);

  // A real object, also reached by reference, comes as its identity.
  ComPtr<IULPropertyBag> bag;
  ASSERT_EQ(NewPropertyBag({}, bag.put()), S_OK);
  Variant held(static_cast<IUnknown*>(bag.get()));
  VARIANT byRef;
  VariantInit(&byRef);
  byRef.vt = VT_BYREF | VT_VARIANT;
  byRef.pvarVal = &held;
  ASSERT_TRUE(VariantToUnknown(byRef, object));
  ComPtr<IUnknown> identity;
  bag->QueryInterface(IID_IUnknown, identity.put_void());
  EXPECT_EQ(object.get(), identity.get());

  Variant word(std::string_view("by ref"));
  byRef.pvarVal = &word;
  EXPECT_TRUE(VariantToBSTR(byRef, text));
  EXPECT_EQ(text.Text(), "by ref");
  // A text is kept up to its first zero character.
  Variant zero;
  zero.vt = VT_BSTR;
  const OLECHAR withZero[] = {u'a', 0, u'b'};
  zero.bstrVal = SysAllocStringLen(withZero, 3);
  EXPECT_TRUE(VariantToBSTR(zero, text));
  EXPECT_EQ(SysStringLen(text.get()), 1u);
}

}  // namespace
}  // namespace Ulmec::test
