/*
 * Tests ItemList and the enumerator it makes, over a collection of three calculators whose totals
 * 1, 2 and 3 stand for their positions. A test reads an item's total to learn which element it was
 * given. Items and VARIANTs handed out hold references, so they are released before the fixture
 * counts the live objects.
 */
#include "platform/com/enumvariant.h"
#include "platform/com/tests/calculator.h"
#include "platform/com/tests/com_test.h"

namespace pm::com::test {
namespace {

// A list collection of calculators as the automation classes build theirs.
class Calculators : public Object<IUnknown> {
 public:
  ItemList<ICalculator> list;
};

class CollectionTest : public ComTest {
 protected:
  void SetUp() override {
    // The runtime must be initialised before any object is made; TearDown reverses the order,
    // since the base class expects no live objects.
    ComTest::SetUp();
    collection_ = MakeObject<Calculators>();
    for (LONG i = 1; i <= 3; ++i) {
      ComPtr<Calculator> c = MakeObject<Calculator>();
      c->put_Total(i);
      // The list keeps its own reference; the local one ends with this pass of the loop.
      collection_->list.items().push_back(c);
    }
  }
  void TearDown() override {
    collection_.Reset();
    ComTest::TearDown();
  }
  // Answers -1 for anything that isn't a calculator, a value no element has. The VARIANT stays the
  // caller's to clear.
  static LONG TotalOf(const VARIANT& v) {
    ComPtr<ICalculator> c;
    EXPECT_EQ(v.vt, VT_DISPATCH);
    if (v.vt != VT_DISPATCH || FAILED(v.pdispVal->QueryInterface(IID_ICalculator, c.put_void())))
      return -1;
    LONG t = 0;
    c->get_Total(&t);
    return t;
  }
  ComPtr<IEnumVARIANT> NewEnum() {
    ComPtr<IUnknown> unknown;
    // The collection's identity goes along as the owner that the enumerator keeps alive.
    EXPECT_EQ(collection_->list.NewEnum(collection_->Identity(), unknown.put()), S_OK);
    ComPtr<IEnumVARIANT> e;
    EXPECT_EQ(unknown.As(e), S_OK);
    return e;
  }

  ComPtr<Calculators> collection_;
};

TEST_F(CollectionTest, ItemCountsFromOneAndEveryPositionBelowOneIsTheFirst) {
  struct Case {
    LONG index;
    HRESULT hr;
    LONG total;
  } cases[] = {{0, S_OK, 1}, {1, S_OK, 1}, {-5, S_OK, 1}, {3, S_OK, 3}, {4, E_FAIL, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ComPtr<ICalculator> item;
    ICalculator* raw = nullptr;
    EXPECT_EQ(collection_->list.ItemAt(c.index, &raw), c.hr);
    // Attach takes over the reference ItemAt returned without adding another. After a failure raw
    // is null and there is nothing to release.
    item.Attach(raw);
    if (c.hr == S_OK) {
      LONG t = 0;
      item->get_Total(&t);
      EXPECT_EQ(t, c.total);
    } else {
      EXPECT_EQ(raw, nullptr);
    }
  }
  EXPECT_EQ(collection_->list.ItemAt(1, nullptr), E_POINTER);
  LONG count = 0;
  ASSERT_EQ(collection_->list.Count(&count), S_OK);
  EXPECT_EQ(count, 3);
  ItemList<ICalculator> empty;
  ICalculator* raw = nullptr;
  EXPECT_EQ(empty.ItemAt(1, &raw), E_FAIL);
}

TEST_F(CollectionTest, NextFetchesWhatIsLeftAndSaysWhenItRanShort) {
  ComPtr<IEnumVARIANT> e = NewEnum();
  VARIANT items[3];
  ULONG fetched = 99;
  ASSERT_EQ(e->Next(1, items, nullptr), S_OK);  // one item needs no count
  EXPECT_EQ(TotalOf(items[0]), 1);
  VariantClear(&items[0]);
  // Without a count the caller couldn't tell how many of several items arrived. The refused call
  // must not move the position: the next one asks for three and still gets items 2 and 3.
  EXPECT_EQ(e->Next(2, items, nullptr), E_POINTER);
  EXPECT_EQ(e->Next(3, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(TotalOf(items[0]), 2);
  EXPECT_EQ(TotalOf(items[1]), 3);
  VariantClear(&items[0]);
  VariantClear(&items[1]);
  EXPECT_EQ(e->Next(1, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(e->Next(1, nullptr, &fetched), E_POINTER);
}

TEST_F(CollectionTest, SkipResetAndCloneKeepTheirOwnPositions) {
  ComPtr<IEnumVARIANT> e = NewEnum();
  // Skipping 5 of 3 items stops at the end, so the following Next finds nothing until Reset.
  EXPECT_EQ(e->Skip(5), S_FALSE);
  VARIANT v;
  ULONG fetched = 0;
  EXPECT_EQ(e->Next(1, &v, &fetched), S_FALSE);
  ASSERT_EQ(e->Reset(), S_OK);
  ASSERT_EQ(e->Next(1, &v, nullptr), S_OK);
  EXPECT_EQ(TotalOf(v), 1);
  VariantClear(&v);

  ComPtr<IEnumVARIANT> clone;
  // The clone starts where the original stands, after item 1, and reads 2 and 3. The original then
  // still reads 2, which leaves item 3 for the last Skip.
  ASSERT_EQ(e->Clone(clone.put()), S_OK);
  ASSERT_EQ(clone->Next(1, &v, nullptr), S_OK);
  EXPECT_EQ(TotalOf(v), 2);
  VariantClear(&v);
  ASSERT_EQ(clone->Next(1, &v, nullptr), S_OK);
  VariantClear(&v);
  ASSERT_EQ(e->Next(1, &v, nullptr), S_OK);
  EXPECT_EQ(TotalOf(v), 2) << "advancing the clone moved the original";
  VariantClear(&v);
  EXPECT_EQ(e->Clone(nullptr), E_POINTER);
  EXPECT_EQ(e->Skip(1), S_OK);
}

TEST_F(CollectionTest, EnumeratorKeepsTheCollectionAliveAfterItsRelease) {
  ComPtr<IEnumVARIANT> e = NewEnum();
  collection_.Reset();
  // More than one object is left: the enumerator and the collection it holds.
  EXPECT_GT(LiveObjectCount(), 1);
  VARIANT v;
  ASSERT_EQ(e->Next(1, &v, nullptr), S_OK);
  EXPECT_EQ(TotalOf(v), 1);
  // The VARIANT holds a reference to the first calculator, so the count reaches zero only if it is
  // cleared as well.
  VariantClear(&v);
  e.Reset();
  EXPECT_EQ(LiveObjectCount(), 0);
}

}  // namespace
}  // namespace pm::com::test
