// The provider's properties and property values over the sample models:
// reading by value id and value type, value ids and their types, the value
// walk, and the writes that need a transaction.
#include <memory>
#include <string>
#include <vector>

#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "platform/core/services.h"
#include "procdata/core/heap.h"

namespace Ulmec::test {
namespace {

using QuorbaProxy::CQuorbaModelPropertyImpl;
using QuorbaProxy::CQuorbaModelPropertyValueImpl;
using QuorbaProxy::CQuorbaProxy;
using QuorbaProxy::OriginIdOf;
using QuorbaProxy::TypeCodeToClassId;
using UlmecProxy::IModelPropertyValueCollectionProxy;
using UlmecProxy::IModelPropertyValueIteratorProxy;
using UlmecProxy::IModelPropertyValueProxy;

// Reads and writes property values of a sample model through the provider's proxies and compares
// the results with fixed expectations or with what CQuorbaProxy reads straight from the object.
// For each test the fixture writes the model to a file, opens it in a session and flattens its
// object tree into a list. Find picks an object and property from that list by data type, and
// Property, Values and Value build the chain of proxies down to a single value. Reads need just
// the open session, while proxy writes also need a transaction.
constexpr long kI2 = 1, kI4 = 2, kR8 = 5, kBstr = 11, kBlob = 16, kDefault = 17;

// A null object means that nothing matched, so tests assert on it before they use the pair.
struct Found {
  ZQBase* object = nullptr;
  long property = 0;
};

// Walks depth first with the parent before its children. An object that is no ZQChildren is a leaf
// and ends the descent.
void Collect(ZQBase* object, std::vector<ZQBase*>& out) {
  out.push_back(object);
  if (auto* c = dynamic_cast<ZQChildren*>(object))
    for (ZQBase* child : c->GetChildArray()) Collect(child, out);
}

// Holds one opened sample model per test, the proxies that lead to it and the message box double
// that records what would have been shown.
class ValuesTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    UlmecProxy::CreateSessionCollectionProxy(sessions_);
    units_ = Units();
    // The headless box serves while the sample is written and opened. InstallService hands back
    // the service it replaces, which is kept here so that TearDown can put it back.
    previousBoxes_ =
        pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(
            std::make_shared<pm::platform::HeadlessMessageBox>()));
    boxes_ = std::make_shared<pm::platform::ScriptedMessageBox>();
    const std::string path = (pm::test::TempDir() / "rich.xv1").string();
    EXPECT_EQ(NGInit1(), 1);
    EXPECT_TRUE(pm::samples::WriteRichSampleModel(path));
    NGUnInit1();
    // Cleared after the writing step so that opening the file below does not start with a model
    // pointer left in this global.
    gp_cm = nullptr;
    tag_ = TagOf(units_->Add(path, ""));
    auto context = sessions_->CreateSession();
    UlmecProxy::CreateSessionProxy(session_, sessions_.get(), context.get());
    session_->Open(tag_, 0, 0);
    // Installed last, so that Calls() lists what the test body causes and nothing from writing or
    // opening the sample.
    pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(boxes_));
    Collect(Root().FindModel(tag_), objects_);
  }
  // Releases the proxies in the reverse order of their creation, and before the base fixture takes
  // down what they rest on.
  void TearDown() override {
    pm::platform::InstallService(previousBoxes_);
    session_.Reset();
    units_.Reset();
    sessions_.Reset();
    ProviderTest::TearDown();
  }

  // The first listed property of the data type with at least `values` values.
  Found Find(long dataType, long values) {
    // Takes the first match in tree order. Passing 0 for values also accepts a property that is
    // still empty, which is enough for a test that sets the value itself or asks about types.
    for (ZQBase* o : objects_) {
      const LONG* list = o->GetValidPropertyTypes();
      for (LONG i = 0; list && i < o->GetValidPropertyCount(); ++i)
        if (ZQBase::GetPropertyDataType(list[i]) == dataType &&
            CQuorbaProxy::GetValueCount(o, list[i]) >= values)
          return {o, list[i]};
    }
    return {};
  }
  // The property made as the COM side makes it (collection, object,
  // property collection, then the property).
  ProxyPtr<CQuorbaModelPropertyImpl> Property(const Found& f) {
    ProxyPtr<UlmecProxy::IModelObjectProxy> o;
    const UlmecProxy::IModelObjectProxy::CModelObjectProxyConstructorContext oc(
        OriginIdOf(f.object));
    UlmecProxy::CreateModelObjectProxy(o, session_->GetModelObjects(), &oc);
    ProxyPtr<UlmecProxy::IModelPropertyCollectionProxy> pc;
    const UlmecProxy::IModelPropertyCollectionProxy::CModelPropertyCollectionProxyConstructorContext
        pcc(OriginIdOf(f.object), {}, 0, 1);
    UlmecProxy::CreateModelPropertyCollectionProxy(pc, o.get(), &pcc);
    // Made directly and not through the factory, because the tests need the concrete class for
    // IsValid. MakeProxy passes the parent alone, so the property has no identity until Init gives
    // it the object and class ids.
    ProxyPtr<CQuorbaModelPropertyImpl> p(UlmecProxy::MakeProxy<CQuorbaModelPropertyImpl>(pc.get()));
    p->Init(OriginIdOf(f.object), TypeCodeToClassId(f.property));
    return p;
  }
  // Takes both ids from the property. Some callers pass the pointer of a temporary ProxyPtr, so
  // the collection has to stay usable after that handle is gone.
  ProxyPtr<IModelPropertyValueCollectionProxy> Values(CQuorbaModelPropertyImpl* p) {
    ProxyPtr<IModelPropertyValueCollectionProxy> c;
    const IModelPropertyValueCollectionProxy::CModelPropertyValueCollectionProxyConstructorContext
        ctx(p->GetObjectId(), p->GetClassId());
    UlmecProxy::CreateModelPropertyValueCollectionProxy(c, p, &ctx);
    return c;
  }
  ProxyPtr<IModelPropertyValueProxy> Value(IModelPropertyValueCollectionProxy* c,
                                           const VARIANT& id) {
    ProxyPtr<IModelPropertyValueProxy> v;
    const IModelPropertyValueProxy::CModelPropertyValueProxyConstructorContext ctx(
        c->GetObjectId(), c->GetPropertyClassId(), id);
    UlmecProxy::CreateModelPropertyValueProxy(v, c, &ctx);
    return v;
  }
  static pm::com::Variant Index(long i) {
    pm::com::Variant v;
    v.vt = VT_I4;
    v.lVal = i;
    return v;
  }
  // A variant that holds no string becomes its type number in brackets, for instance <3> for
  // VT_I4, so a failed comparison shows which type came back.
  static std::string Text(const VARIANT& v) {
    return v.vt == VT_BSTR ? pm::com::BstrToText(v.bstrVal) : "<" + std::to_string(v.vt) + ">";
  }

  ProxyPtr<UlmecProxy::ISessionCollectionProxy> sessions_;
  ProxyPtr<UlmecProxy::IPUCollectionProxy> units_;
  ProxyPtr<UlmecProxy::ISessionProxy> session_;
  PtUCObjectId tag_;
  // Raw pointers into the open model, gathered once in SetUp and not refreshed later.
  std::vector<ZQBase*> objects_;
  std::shared_ptr<pm::platform::ScriptedMessageBox> boxes_;
  std::shared_ptr<pm::platform::MessageBoxService> previousBoxes_;
};

TEST_F(ValuesTest, ARectanglesValueIdsAreItsFourMembersByName) {
  const Found rect = Find(DataType::DT_RECT, 4);
  ASSERT_NE(rect.object, nullptr);
  auto p = Property(rect);
  auto c = Values(p.get());
  ProxyPtr<IModelPropertyValueIteratorProxy> it;
  UlmecProxy::CreateModelPropertyValueIteratorProxy(it, c.get());
  // A new iterator stands at no element, so callers must call First before they trust IsDone or
  // ask for the current context.
  EXPECT_TRUE(it->IsDone()) << "done before First although it has values";
  EXPECT_EQ(it->GetCount(), 4);
  std::vector<long> ids;
  for (it->First(); !it->IsDone(); it->Next()) {
    const auto* ctx = it->GetCurrentContext();
    ASSERT_EQ(ctx->m_valueId.vt, VT_I4);
    ids.push_back(ctx->m_valueId.lVal);
  }
  EXPECT_EQ(ids, (std::vector<long>{0, 1, 2, 3}));
  // The value is addressed by position 2, yet it reports its id as a name: left, top, right,
  // bottom puts "right" at 2.
  auto v = Value(c.get(), Index(2));
  pm::com::Variant id;
  v->GetValueId(kBstr, &id);
  EXPECT_EQ(Text(id), "right");
  // The same variant still holds "right" from the call above, so VT_EMPTY also proves that an
  // unknown id type resets the output.
  v->GetValueId(99, &id);
  EXPECT_EQ(id.vt, VT_EMPTY) << "not a value id type";
  EXPECT_EQ(v->GetValueIdType(), kBstr);
  EXPECT_EQ(v->GetSupportedValueIdTypes(), (std::vector<long>{kI2, kI4, kBstr}));
  EXPECT_TRUE(static_cast<CQuorbaModelPropertyValueImpl*>(v.get())->IsValid());
  EXPECT_EQ(c->GetPropertyClassName(), ZQBase::GetPropertyName(rect.property));
}

TEST_F(ValuesTest, AScalarHasNoValueIdAndReadsInItsOwnFormOrAsText) {
  const Found scalar = Find(DataType::DT_long, 1);
  ASSERT_NE(scalar.object, nullptr);
  auto p = Property(scalar);
  EXPECT_EQ(p->GetFlags(), 4);
  EXPECT_EQ(p->GetCount(), 1);
  EXPECT_TRUE(p->IsValid());
  auto c = Values(p.get());
  auto v = Value(c.get(), Index(0));
  pm::com::Variant id;
  v->GetValueId(kI4, &id);
  // The proxy was made with index 0, but a scalar has nothing to choose between and reports no id.
  EXPECT_EQ(id.vt, VT_EMPTY);
  EXPECT_EQ(v->GetValueIdType(), kI4);
  pm::com::Variant own, text, none;
  p->GetValue(kDefault, none, &own);
  ASSERT_EQ(own.vt, VT_I4);
  // This read carries the id the proxy was made with, index 0, and asks for a type the scalar does
  // not offer. A stored 42 then comes back as the text "42".
  v->GetValue(kR8, &text);
  EXPECT_EQ(Text(text), std::to_string(own.lVal)) << "another type with a value id: text";
  EXPECT_EQ(v->GetSupportedValueTypes(), (std::vector<long>{kI4, kBstr}));
  EXPECT_EQ(p->GetDataType(none), kI4);
}

TEST_F(ValuesTest, VectorElementsReadByIndex) {
  const Found longs = Find(DataType::DT_sLongArray, 2);
  ASSERT_NE(longs.object, nullptr);
  {
    auto p = Property(longs);
    pm::com::Variant own, text, expected;
    p->GetValue(kDefault, Index(1), &own);
    // The expected number is read from the object itself, so the test does not depend on what the
    // sample happens to contain.
    CQuorbaProxy::ReadProperty(longs.object, longs.property, Index(1), &expected);
    ASSERT_EQ(own.vt, VT_I4);
    EXPECT_EQ(own.lVal, expected.lVal);
    p->GetValue(kR8, Index(1), &text);
    EXPECT_EQ(Text(text), std::to_string(expected.lVal));
  }
  const Found points = Find(DataType::DT_sPointArray, 2);
  ASSERT_NE(points.object, nullptr);
  {
    auto p = Property(points);
    pm::com::Variant xy, text, beyond;
    CQuorbaProxy::ReadProperty(points.object, points.property, Index(1), &xy);
    p->GetValue(kBstr, Index(1), &text);
    ASSERT_EQ(xy.vt, VT_ARRAY | VT_I4);
    // A point arrives as an array of two LONGs, x first, so 3 and 4 give the text "(3,4)".
    const LONG* d = static_cast<const LONG*>(xy.parray->pvData);
    EXPECT_EQ(Text(text), "(" + std::to_string(d[0]) + "," + std::to_string(d[1]) + ")");
    // Indexes start at 0, so the count is the first one past the end. It reads as an error
    // variant, not as an empty one.
    p->GetValue(kBstr, Index(p->GetCount()), &beyond);
    EXPECT_EQ(beyond.vt, VT_ERROR);
  }
  const Found strs = Find(DataType::DT_sStrArray, 0);
  ASSERT_NE(strs.object, nullptr);
  auto strings = Values(Property(strs).get());
  EXPECT_EQ(Value(strings.get(), Index(0))->GetSupportedValueTypes(),
            (std::vector<long>{kBlob, kBstr}));
  const Found text = Find(DataType::DT_LPSTR, 1);
  ASSERT_NE(text.object, nullptr);
  auto c = Values(Property(text).get());
  EXPECT_EQ(Value(c.get(), Index(0))->GetSupportedValueTypes(), (std::vector<long>{kBstr}));
}

TEST_F(ValuesTest, ALongArraySetTo5And7ReadsItsSecondElement) {
  const Found longs = Find(DataType::DT_sLongArray, 0);
  ASSERT_NE(longs.object, nullptr);
  uProp l = ZQNullValue();
  l.longs.count = 2;
  l.longs.items = static_cast<LONG*>(farzmalloc(2 * sizeof(LONG)));
  l.longs.items[0] = 5;
  l.longs.items[1] = 7;
  // Set on the object and not through a proxy, so no transaction is needed here. A result of 0 or
  // more is success.
  ASSERT_GE(longs.object->SetProperty(longs.property, l), 0);
  auto lp = Property(longs);
  pm::com::Variant own, text;
  lp->GetValue(kDefault, Index(1), &own);
  ASSERT_EQ(own.vt, VT_I4);
  // With 5 and 7 stored, index 1 must give 7; counting from 1 would give 5.
  EXPECT_EQ(own.lVal, 7);
  lp->GetValue(kR8, Index(1), &text);
  EXPECT_EQ(Text(text), "7");
}

TEST_F(ValuesTest, AValueKeepsItsOwnCopyOfAStringValueId) {
  const Found font = Find(DataType::DT_LPLOGFONT, 1);
  ASSERT_NE(font.object, nullptr);
  auto c = Values(Property(font).get());
  // A plain VARIANT is used so that the test decides when the string is freed. The proxy must be
  // made before that, and its later reads must not touch the caller's string.
  VARIANT id;
  VariantInit(&id);
  id.vt = VT_BSTR;
  id.bstrVal = pm::com::TextToBstr("lfWeight");
  auto v = Value(c.get(), id);
  VariantClear(&id);  // the caller frees its string
  pm::com::Variant back, value, expected;
  v->GetValueId(kBstr, &back);
  EXPECT_EQ(Text(back), "lfWeight");
  v->GetValue(kDefault, &value);
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BSTR;
  name.bstrVal = pm::com::TextToBstr("lfWeight");
  CQuorbaProxy::ReadProperty(font.object, font.property, name, &expected);
  VariantClear(&name);
  EXPECT_EQ(value.vt, expected.vt);
  EXPECT_EQ(value.lVal, expected.lVal);
}

TEST_F(ValuesTest, WritesNeedATransactionAndAnEmptyValueIdRemovesTheWholeProperty) {
  const Found text = Find(DataType::DT_LPSTR, 1);
  ASSERT_NE(text.object, nullptr);
  auto p = Property(text);
  pm::com::Variant none, value(static_cast<LONG>(3));
  EXPECT_FALSE(p->SetValue(kDefault, none, value));
  EXPECT_EQ(UlmecProxy::GetProxyError().text,
            "There is no transaction activated to modify model data.");
  EXPECT_TRUE(boxes_->Calls().empty()) << "the refusal is returned, not shown";

  pm::com::Variant tx;
  ASSERT_TRUE(session_->BeginTransaction(&tx));
  // A property the object's class does not list: false, no message.
  ProxyPtr<CQuorbaModelPropertyImpl> unlisted(
      UlmecProxy::MakeProxy<CQuorbaModelPropertyImpl>(nullptr));
  // Made without a parent and without Init, so it names no object and no property.
  EXPECT_FALSE(unlisted->IsValid());
  auto other = Property({text.object, 1});  // property 1 is not in this class's list
  EXPECT_FALSE(other->IsValid());
  EXPECT_FALSE(other->SetValue(kDefault, none, value));
  // With no property behind it the data type falls back to the default code and raises no error.
  EXPECT_EQ(unlisted->GetDataType(none), kDefault);

  const Found vector = Find(DataType::DT_sLongArray, 2);
  ASSERT_NE(vector.object, nullptr);
  auto v = Property(vector);
  EXPECT_EQ(v->GetFlags() & 4, 0);
  // An empty id removes the whole vector; an index would take out one element. Find asked for at
  // least two values, so a removal of a single element could not pass as this one.
  EXPECT_TRUE(v->RemoveValue(none));
  // Checked on the object first and then through the proxy, which must not answer with a count
  // from before the removal.
  EXPECT_EQ(CQuorbaProxy::GetValueCount(vector.object, vector.property), 0);
  EXPECT_EQ(v->GetCount(), 0);
  EXPECT_TRUE(boxes_->Calls().empty());
}

}  // namespace
}  // namespace Ulmec::test
