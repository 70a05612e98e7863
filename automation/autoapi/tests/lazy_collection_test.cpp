// The lazily walked container and its enumerator, over the fake directory
// provider: every walk restarts the one iterator and makes new items.
#include "automation/autoapi/apiobjects/lazy_collection.h"
#include "automation/autoapi/apiobjects/model_directories.h"
#include "automation/autoapi/apiobjects/property_bag.h"
#include "automation/autoapi/tests/fake_directory_provider.h"

namespace Ulmec::test {
namespace {

using pm::com::Bstr;
using pm::com::ComPtr;

// The container takes its reporter as a type with static members, so no reporter object has to
// outlive a walk. Both functions put the same component name in front of the message, which is how
// a test can tell an iterator error from one raised by a directory.
struct WalkReporter {
  static constexpr const char* kComponentName = "Model Directories Iterator ";
  static constexpr const char* kErrorSource = "";
  static HRESULT ReportError(HRESULT code, unsigned short flags = 0, const MessageArgs& args = {}) {
    return ReportErrorAs(kComponentName, kErrorSource, code, flags, args);
  }
  static HRESULT ReportProxyError(HRESULT code, std::string_view message) {
    return ReportProxyErrorAs(kComponentName, kErrorSource, code, message);
  }
};

using Vector = CLazyVector<IModelDirectoryCollectionProxy, IModelDirectoryIteratorProxy,
                           ULModelDirectory, IULModelDirectory, WalkReporter>;
using Enum = CLazyEnum<Vector, IULModelDirectory>;

class LazyCollectionTest : public AutoapiTest {
 protected:
  void SetUp() override {
    AutoapiTest::SetUp();
    // The factories must be in place before the first enumerator is made, because creating one
    // already builds an item.
    InstallModelDirectoryFactories(FakeFactories(calls));
    collectionProxy = new FakeDirectoryCollection(calls);
    // A property bag stands in as owner: the enumerator needs only some IUnknown whose reference
    // it can hold.
    ASSERT_EQ(pm::com::CreateInstance<ULPropertyBag>(IID_IUnknown, owner.put_void()), S_OK);
    // The callback hands the new iterator to the vector through out and keeps a plain pointer to
    // the same object, so that a test can switch its count behaviour and read how often it was
    // restarted.
    ASSERT_EQ(vector.Bind(collectionProxy.get(),
                          [this](ProxyPtr<IModelDirectoryIteratorProxy>& out,
                                 IModelDirectoryCollectionProxy*) {
                            iterator = new FakeIterator(calls.elements);
                            out = iterator;
                          }),
              S_OK);
  }
  // Enumerators point at the vector, so each test keeps them as locals, which are gone before this
  // runs. Assigning a fresh vector lets go of the bound proxies before the fixture drops its own;
  // iterator must not be used after that.
  void TearDown() override {
    owner.Reset();
    vector = Vector("ModelDirectory");
    collectionProxy.Reset();
    AutoapiTest::TearDown();
  }
  ComPtr<IEnumVARIANT> NewEnum() {
    ComPtr<IEnumVARIANT> e;
    EXPECT_EQ(Enum::Create(owner.get(), &vector, IID_IEnumVARIANT, e.put_void()), S_OK);
    return e;
  }
  static std::string NameOf(const VARIANT& v) {
    ComPtr<IULModelDirectory> d;
    if (v.vt != VT_DISPATCH || !v.pdispVal ||
        FAILED(v.pdispVal->QueryInterface(IID_IULModelDirectory, d.put_void())))
      return "<none>";
    Bstr name;
    d->get_Name(name.put());
    return name.Text();
  }
  Calls calls;
  ProxyPtr<IModelDirectoryCollectionProxy> collectionProxy;
  FakeIterator* iterator = nullptr;
  ComPtr<IUnknown> owner;
  Vector vector{"ModelDirectory"};
};

TEST_F(LazyCollectionTest, TwoWalksMakeDifferentObjectsForOneElement) {
  ComPtr<IEnumVARIANT> first = NewEnum();
  VARIANT a, b;
  VariantInit(&a);
  VariantInit(&b);
  ASSERT_EQ(first->Next(1, &a, nullptr), S_OK);
  ComPtr<IEnumVARIANT> second = NewEnum();
  ASSERT_EQ(second->Next(1, &b, nullptr), S_OK);
  EXPECT_EQ(NameOf(a), "Directory 1");
  EXPECT_EQ(NameOf(b), "Directory 1");
  // Both items are still held here, so different addresses prove two objects and not one address
  // used again.
  EXPECT_NE(a.pdispVal, b.pdispVal);
  EXPECT_EQ(iterator->firsts, 2) << "each walk restarts the one iterator";
  VariantClear(&a);
  VariantClear(&b);
}

TEST_F(LazyCollectionTest, NextSkipResetAndCount) {
  EXPECT_EQ(vector.Count(), 3);
  ComPtr<IEnumVARIANT> walk = NewEnum();
  VARIANT items[4];
  for (VARIANT& v : items) VariantInit(&v);
  ULONG fetched = 0;
  // The count pointer may be null only when a single item is asked for; with two, the caller could
  // not learn how many were filled.
  EXPECT_EQ(walk->Next(2, items, nullptr), E_POINTER);
  // Four are asked for and three exist, so the call answers S_FALSE with 3 fetched. The fourth
  // VARIANT stays empty, which VariantClear accepts.
  ASSERT_EQ(walk->Next(4, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(NameOf(items[2]), "Directory 3");
  for (VARIANT& v : items) VariantClear(&v);
  EXPECT_EQ(walk->Next(1, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(walk->Reset(), S_OK);
  EXPECT_EQ(walk->Skip(2), S_OK);
  ASSERT_EQ(walk->Next(1, items, nullptr), S_OK);
  EXPECT_EQ(NameOf(items[0]), "Directory 3");
  VariantClear(&items[0]);
  EXPECT_EQ(walk->Reset(), S_OK);
  // Running off the end still visits positions 0 to 2, and the count below rests on that.
  EXPECT_EQ(walk->Skip(5), S_FALSE);

  // A count the provider does not know is the highest position a walk reached.
  iterator->unknownCount = true;
  EXPECT_EQ(vector.Count(), 2);
}

TEST_F(LazyCollectionTest, AnUnknownCountIsMinusOneUntilAWalkReachesAPosition) {
  iterator->unknownCount = true;
  EXPECT_EQ(vector.Count(), -1);
  ComPtr<IEnumVARIANT> walk = NewEnum();
  // The walk has to move for this count to change: five steps are asked for, and the last position
  // reached is 2.
  EXPECT_EQ(walk->Skip(5), S_FALSE);
  EXPECT_EQ(vector.Count(), 2) << "three elements: positions 0 to 2";
  // A count that fails answers the provider's code with its report.
  iterator->failCount = true;
  // The 5 makes it visible that a failing call writes 0.
  long count = 5;
  EXPECT_EQ(vector.Count(count), ULMEC_TEVRO_NOOBJECT);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(TakeError().description, "Model Directories Iterator ! cannot count");
}

TEST_F(LazyCollectionTest, CloneKeepsItsOwnCurrentItemAndTheOwnerLives) {
  ComPtr<IEnumVARIANT> walk = NewEnum();
  owner.Reset();  // the enumerator keeps its collection
  VARIANT item;
  VariantInit(&item);
  ASSERT_EQ(walk->Next(1, &item, nullptr), S_OK);
  VariantClear(&item);
  ComPtr<IEnumVARIANT> clone;
  ASSERT_EQ(walk->Clone(clone.put()), S_OK);
  ASSERT_EQ(clone->Next(1, &item, nullptr), S_OK);
  EXPECT_EQ(NameOf(item), "Directory 2");
  VariantClear(&item);
  // Clone and source share one iterator, which the clone has just moved on. The source still gives
  // Directory 2 because each enumerator holds its current item itself.
  ASSERT_EQ(walk->Next(1, &item, nullptr), S_OK);
  EXPECT_EQ(NameOf(item), "Directory 2") << "the source kept its own current item";
  VariantClear(&item);
}

TEST_F(LazyCollectionTest, FailedItemCreationIsReportedUnderTheContainersName) {
  ModelDirectoryFactories f = FakeFactories(calls);
  f.directory = [](ProxyPtr<IModelDirectoryProxy>&, IModelDirectoryCollectionProxy*,
                   const IProxyConstructorContext*) {
    ThrowProxyError(ProxyError("no such directory", ULMEC_TEVRO_NOOBJECT));
  };
  InstallModelDirectoryFactories(f);
  ComPtr<IEnumVARIANT> walk;
  // Create fetches the first item, so a throwing directory factory fails here and not in Next. The
  // code returned is the general creation failure, while the description is the one set at the
  // directory level.
  EXPECT_EQ(Enum::Create(owner.get(), &vector, IID_IEnumVARIANT, walk.put_void()),
            ULMEC_E_CREATEFAILED);
  EXPECT_FALSE(walk);
  // The nested report stays.
  EXPECT_EQ(TakeError().description, "Model Directory Component ! no such directory");
}

}  // namespace
}  // namespace Ulmec::test
