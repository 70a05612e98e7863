// The meta model through a session at level 1 over a fresh connection: the
// walk over object and property types, meta objects, their meta properties
// and the values of those, made through the provider factories.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/com/bstr.h"
#include "platform/com/variant.h"
#include "procdata/objectapi/meta_model.h"
#include "procdata/objectapi/zq_model.h"

namespace Ulmec::test {
namespace {

using QuorbaProxy::MetaObjectId;
using QuorbaProxy::TypeCodeToClassId;
using UlmecProxy::IModelObjectCollectionProxy;
using UlmecProxy::IModelObjectIteratorProxy;
using UlmecProxy::IModelObjectProxy;
using UlmecProxy::IModelPropertyCollectionProxy;
using UlmecProxy::IModelPropertyIteratorProxy;
using UlmecProxy::IModelPropertyProxy;
using UlmecProxy::IModelPropertyValueCollectionProxy;
using UlmecProxy::IModelPropertyValueIteratorProxy;
using UlmecProxy::IModelPropertyValueProxy;
using Variant = pm::com::Variant;

// Reads the meta model through the same proxies that serve ordinary models: a type appears as an
// object, and its name, id, class name or data type as properties with values. Each helper builds
// its proxy from the one a level up, from session to object collection, object, property
// collection, property and value. The constructor contexts carry the ids, so a test names only a
// type number and a property class. An iterator yields nothing until First is called.
constexpr long kNull = 0, kI2 = 1, kI4 = 2, kBstr = 11, kDefault = 17;
constexpr long kModelType = NumberOf(ZQModel::kClassId);
const PtUCClassId kName = TypeCodeToClassId(ZQClassIdOfNumber(0)),
                  kId = TypeCodeToClassId(ZQNewModelDefaults::kClassId),
                  kClassName = TypeCodeToClassId(ZQClassIdOfNumber(2)),
                  kDataType = TypeCodeToClassId(ZQClassIdOfNumber(3));

// A variant that is not a string comes out as its type number in brackets, so a VT_I4 gives "<3>".
// A wrong type then shows up in the failed comparison instead of being read as a string pointer.
std::string Text(const VARIANT& v) {
  return v.vt == VT_BSTR ? pm::com::BstrToText(v.bstrVal) : "<" + std::to_string(v.vt) + ">";
}
// The type number sits in the first field of the GUID, so it can be read back without a lookup.
long TypeOf(const PtUCId& id) { return static_cast<long>(id.GetGuid().Data1); }

class MetaTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    UlmecProxy::CreateSessionCollectionProxy(sessions_);
    auto context = sessions_->CreateSession();
    UlmecProxy::CreateSessionProxy(session_, sessions_.get(), context.get());
    // The session is opened before any helper runs, because Collection asks it for its model
    // objects.
    session_->Open(PtUCObjectId(), 1, 0);  // the meta model needs no unit
    SetUpTypes();
  }
  void TearDown() override {
    // Released in the reverse order of creation, and both before the base fixture resets the
    // provider.
    session_.Reset();
    sessions_.Reset();
    ProviderTest::TearDown();
  }

  // Depth 0 yields nothing, 1 the types directly below root, and -1 everything below it. An empty
  // class list means no filter.
  ProxyPtr<IModelObjectCollectionProxy> Collection(long depth,
                                                   std::vector<PtUCClassId> classes = {},
                                                   long root = kModelType) {
    ProxyPtr<IModelObjectCollectionProxy> c;
    const IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext ctx(
        MetaObjectId(root), depth, std::move(classes), 0, 0);
    UlmecProxy::CreateModelObjectCollectionProxy(c, session_->GetModelObjects(), &ctx);
    return c;
  }
  // The type ids a walk yields, in order.
  static std::vector<long> Walk(IModelObjectCollectionProxy* c) {
    ProxyPtr<IModelObjectIteratorProxy> it;
    UlmecProxy::CreateModelObjectIteratorProxy(it, c);
    std::vector<long> ids;
    // The cap ends a walk that runs in circles, so such an error fails the comparison instead of
    // hanging the test.
    for (it->First(); !it->IsDone() && ids.size() < 100000; it->Next())
      ids.push_back(TypeOf(it->GetCurrentContext()->m_objectId));
    return ids;
  }
  // The count is asked of a new iterator without calling First, so it does not depend on the
  // position.
  static long Count(IModelObjectCollectionProxy* c) {
    ProxyPtr<IModelObjectIteratorProxy> it;
    UlmecProxy::CreateModelObjectIteratorProxy(it, c);
    return it->GetCount();
  }
  // The collection goes out of scope on return, so the object proxy has to hold whatever it needs
  // from it. The type is not checked here: an unknown number gives a proxy whose IsValid is false.
  ProxyPtr<IModelObjectProxy> Object(long type) {
    auto c = Collection(-1);
    ProxyPtr<IModelObjectProxy> o;
    const IModelObjectProxy::CModelObjectProxyConstructorContext ctx(MetaObjectId(type));
    UlmecProxy::CreateModelObjectProxy(o, c.get(), &ctx);
    return o;
  }
  // The ids in filter limit which properties are yielded, and on and off are masks tested against
  // the property flags. The defaults 0 and 1 let all three properties of a type through.
  ProxyPtr<IModelPropertyCollectionProxy> Properties(long type,
                                                     std::vector<PtUCClassId> filter = {},
                                                     long on = 0, long off = 1) {
    auto o = Object(type);
    ProxyPtr<IModelPropertyCollectionProxy> pc;
    const IModelPropertyCollectionProxy::CModelPropertyCollectionProxyConstructorContext ctx(
        MetaObjectId(type), std::move(filter), on, off);
    UlmecProxy::CreateModelPropertyCollectionProxy(pc, o.get(), &ctx);
    return pc;
  }
  static std::vector<std::string> Names(IModelPropertyCollectionProxy* pc) {
    ProxyPtr<IModelPropertyIteratorProxy> it;
    UlmecProxy::CreateModelPropertyIteratorProxy(it, pc);
    std::vector<std::string> names;
    // The context holds only the class id, so the name is looked up through the collection.
    for (it->First(); !it->IsDone(); it->Next())
      names.push_back(pc->GetClassName(it->GetCurrentContext()->m_propertyClassId));
    return names;
  }
  // An unknown class id still gives a proxy, one that is not valid. The tests use this to see how
  // it answers.
  ProxyPtr<IModelPropertyProxy> Property(long type, const PtUCClassId& classId) {
    auto pc = Properties(type);
    ProxyPtr<IModelPropertyProxy> p;
    const IModelPropertyProxy::CModelPropertyProxyConstructorContext ctx(MetaObjectId(type),
                                                                         classId);
    UlmecProxy::CreateModelPropertyProxy(p, pc.get(), &ctx);
    return p;
  }
  static ProxyPtr<IModelPropertyValueCollectionProxy> Values(IModelPropertyProxy* p) {
    ProxyPtr<IModelPropertyValueCollectionProxy> c;
    // Both ids are taken from the property itself, so the context cannot disagree with the proxy
    // it is used on.
    const IModelPropertyValueCollectionProxy::CModelPropertyValueCollectionProxyConstructorContext
        ctx(p->GetObjectId(), p->GetClassId());
    UlmecProxy::CreateModelPropertyValueCollectionProxy(c, p, &ctx);
    return c;
  }
  // The values of a property: each value's id (as its own VARIANT) and value.
  static std::vector<ProxyPtr<IModelPropertyValueProxy>> ValuesOf(IModelPropertyProxy* p,
                                                                  std::vector<long>* ids) {
    auto c = Values(p);
    ProxyPtr<IModelPropertyValueIteratorProxy> it;
    UlmecProxy::CreateModelPropertyValueIteratorProxy(it, c.get());
    std::vector<ProxyPtr<IModelPropertyValueProxy>> out;
    for (it->First(); !it->IsDone(); it->Next()) {
      const auto* ctx = it->GetCurrentContext();
      // An id that is not a VT_I4 is recorded as -100, which cannot be confused with the member
      // numbers 0, 1, 2 and so on.
      if (ids) ids->push_back(ctx->m_valueId.vt == VT_I4 ? ctx->m_valueId.lVal : -100);
      ProxyPtr<IModelPropertyValueProxy> v;
      // The value proxy is made from the iterator's current context, so this has to happen before
      // Next moves on.
      UlmecProxy::CreateModelPropertyValueProxy(v, c.get(), ctx);
      out.push_back(v);
    }
    return out;
  }
  static CObjectType* Type(long id) {
    return QuorbaProxy::CQuorbaProxy::Instance().FindObjectType(id);
  }
  // The first property type of the meta model with that data type.
  static long PropertyOfType(long dataType) {
    // Tries the numbers 0 to 1999. Type gives null for a number without a type, so it is tested
    // before the class name is asked. The class test keeps out object types, and a result of 0
    // means that nothing was found.
    for (long id = 0; id < 2000; ++id)
      if (Type(id) && ZQBase::GetPropertyDataType(id) == dataType &&
          Type(id)->GetMetaClass()->GetClassNameA() == "Model Property")
        return id;
    return 0;
  }
  // Looks up one rectangle and one font property instead of fixing their numbers. Both data types
  // have several members, which the value tests need. A miss stops here, before a test can run on
  // type 0.
  void SetUpTypes() {
    kRectProperty = PropertyOfType(DataType::DT_RECT);
    kFontProperty = PropertyOfType(DataType::DT_LPLOGFONT);
    ASSERT_NE(kRectProperty, 0);
    ASSERT_NE(kFontProperty, 0);
  }
  long kRectProperty = 0, kFontProperty = 0;

  ProxyPtr<UlmecProxy::ISessionCollectionProxy> sessions_;
  ProxyPtr<UlmecProxy::ISessionProxy> session_;
};

TEST_F(MetaTest, TheWalkYieldsEachTypeOnceByDepthAndClass) {
  EXPECT_EQ(TypeOf(session_->GetModelObjects()->GetRoot()), kModelType);
  auto none = Collection(0);
  EXPECT_EQ(Count(none.get()), 0);
  EXPECT_TRUE(Walk(none.get()).empty());

  // Depth 1: the model type's property types, last stored first, then its
  // child types in stored order.
  CObjectType* model = Type(kModelType);
  ASSERT_NE(model, nullptr);
  // The expected order is built from the stored type lists, with properties from last to first and
  // then children from first to last, so the walk is checked against the data and not against a
  // fixed list.
  std::vector<long> expected;
  for (long i = model->GetNumProperties() - 1; i >= 0; --i)
    expected.push_back(model->GetPropertyList()[i]->GetId());
  for (long i = 0; i < model->GetNumChildren(); ++i)
    expected.push_back(model->GetChildObjects()[i]->GetId());
  // An id met twice at this level is yielded once.
  std::vector<long> unique;
  for (long id : expected)
    if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
  auto one = Collection(1);
  EXPECT_EQ(Walk(one.get()), unique);
  EXPECT_EQ(Count(one.get()), static_cast<long>(unique.size()));

  // Depth -1: everything below, each id once; every model object type once.
  auto all = Collection(-1);
  const std::vector<long> ids = Walk(all.get());
  // A set drops repeats, so equal sizes mean that no id was yielded twice.
  EXPECT_EQ(std::set<long>(ids.begin(), ids.end()).size(), ids.size()) << "an id yielded twice";
  EXPECT_EQ(Count(all.get()), static_cast<long>(ids.size()));
  const PtUCClassId objectClass = all->GetClassIdByName("Model Object");
  EXPECT_EQ(all->GetClassName(objectClass), "Model Object");
  auto objects = Collection(-1, {objectClass});
  const std::vector<long> types = Walk(objects.get());
  EXPECT_EQ(types.size(), 38u);
  EXPECT_EQ(std::set<long>(types.begin(), types.end()).size(), 38u);
  EXPECT_EQ(Count(objects.get()), 38);

  // Only the property types: one per property id, and counted so.
  const PtUCClassId propertyClass = all->GetClassIdByName("Model Property");
  auto props = Collection(-1, {propertyClass});
  const std::vector<long> propIds = Walk(props.get());
  EXPECT_FALSE(propIds.empty());
  EXPECT_EQ(std::set<long>(propIds.begin(), propIds.end()).size(), propIds.size());
  EXPECT_EQ(Count(props.get()), static_cast<long>(propIds.size()));
  // The two class filters split the full walk with nothing left over: each type is either an
  // object type or a property type.
  EXPECT_EQ(propIds.size() + types.size(), ids.size());

  // Names, classes, and what the meta collection does not do.
  EXPECT_EQ(all->Collect("Name", propertyClass), PtUCObjectId()) << "property types are unlisted";
  // This name only labels a failure. The lookup below goes by GetObjectTypeName and has to lead
  // back to the same type number.
  const std::string firstName = ZQBase::GetObjectClassName(ZQClassIdOfNumber(types.front()));
  EXPECT_EQ(TypeOf(all->Collect(Type(types.front())->GetObjectTypeName(), objectClass)),
            types.front())
      << firstName;
  EXPECT_FALSE(all->IsValidClass(PtUCClassId()));
  EXPECT_TRUE(all->IsValidClass(objectClass));
  // Class names are matched with case, and a miss gives the empty class id.
  EXPECT_EQ(all->GetClassIdByName("model object"), PtUCClassId());
  // The meta model is read-only: adding answers with the empty id and deleting with false.
  EXPECT_EQ(all->AddObject(objectClass, PtUCObjectId()), PtUCObjectId());
  EXPECT_FALSE(all->DeleteObject(MetaObjectId(types.front())));
  EXPECT_EQ(all->GetSessionId(), session_->GetSessionId());
}

TEST_F(MetaTest, MetaObjectsAndTheIteratorContext) {
  auto all = Collection(-1);
  ProxyPtr<IModelObjectIteratorProxy> it;
  UlmecProxy::CreateModelObjectIteratorProxy(it, all.get());
  EXPECT_TRUE(it->IsDone()) << "not positioned before First";
  it->First();
  const auto* first = it->GetCurrentContext();
  // The id is copied out, so the comparison after Next does not depend on what first points to by
  // then.
  const PtUCObjectId firstId = first->m_objectId;
  EXPECT_EQ(it->GetCurrentContext(), first);
  EXPECT_EQ(it->GetCurrentContext()->m_objectId, firstId);
  it->Next();
  EXPECT_NE(it->GetCurrentContext()->m_objectId, firstId);
  ProxyPtr<IModelObjectIteratorProxy> copy;
  it->Clone(copy);
  ASSERT_TRUE(copy);
  // The copy does not take over the position: it was cloned from an iterator on its second entry,
  // yet it is done until First and then starts at the beginning.
  EXPECT_TRUE(copy->IsDone());
  copy->First();
  EXPECT_EQ(copy->GetCurrentContext()->m_objectId, firstId);

  auto model = Object(kModelType);
  EXPECT_TRUE(model->IsValid());
  EXPECT_EQ(model->GetName(), ZQBase::GetObjectClassName(ZQModel::kClassId));
  EXPECT_EQ(model->GetClassName(), "Model");
  EXPECT_EQ(model->GetFlags(), 0);
  EXPECT_EQ(model->GetContext(), MetaObjectId(kModelType));
  auto rect = Object(kRectProperty);
  EXPECT_EQ(rect->GetClassName(), "Model Property");
  EXPECT_EQ(rect->GetName(), ZQBase::GetPropertyName(kRectProperty));
  // No type has the number 5. The proxy answers each question with an empty or zero value instead
  // of failing.
  auto nothing = Object(5);
  EXPECT_FALSE(nothing->IsValid());
  EXPECT_EQ(nothing->GetName(), "");
  EXPECT_EQ(nothing->GetClassId(), PtUCClassId());
  EXPECT_EQ(nothing->GetClassName(), "");
  EXPECT_EQ(nothing->GetFlags(), 0);
}

TEST_F(MetaTest, MetaPropertiesOfObjectAndPropertyTypes) {
  auto objectProps = Properties(kModelType);
  // Object types and property types share the first two properties and differ in the third: "Class
  // Name" for the one, "Data Type" for the other.
  EXPECT_EQ(Names(objectProps.get()), (std::vector<std::string>{"Name", "ID", "Class Name"}));
  auto rectProps = Properties(kRectProperty);
  EXPECT_EQ(Names(rectProps.get()), (std::vector<std::string>{"Name", "ID", "Data Type"}));
  // The class id of "Name" is the empty id, which is also the answer to an unknown name such as
  // "class name" below. An empty result alone therefore does not tell the two apart, while
  // HasProperty accepts the empty id as a real property.
  EXPECT_EQ(objectProps->GetClassIdByName("Name"), PtUCClassId());
  EXPECT_EQ(objectProps->GetClassIdByName("Class Name"), kClassName);
  EXPECT_EQ(objectProps->GetClassIdByName("class name"), PtUCClassId());
  EXPECT_TRUE(objectProps->HasProperty(PtUCClassId(), 0, 0));
  EXPECT_TRUE(objectProps->IsApplicableClass(PtUCClassId()));
  EXPECT_FALSE(objectProps->HasProperty(kDataType, 0, 0));
  // IsValidClass answers false even for a class the collection has, so HasProperty is the call
  // that tells whether a property is there.
  EXPECT_FALSE(objectProps->IsValidClass(kName, 0));
  EXPECT_FALSE(objectProps->RemoveProperty(kName));
  EXPECT_TRUE(objectProps->RetrieveProperties(nullptr));

  // A filter yields only its classes; the count is of all of them.
  auto filtered = Properties(kRectProperty, {kId, kDataType});
  EXPECT_EQ(Names(filtered.get()), (std::vector<std::string>{"ID", "Data Type"}));
  ProxyPtr<IModelPropertyIteratorProxy> it;
  UlmecProxy::CreateModelPropertyIteratorProxy(it, filtered.get());
  // The filter lets two properties through, but the count stays at 3, so it cannot be used to
  // predict how many steps a filtered walk takes.
  EXPECT_EQ(it->GetCount(), 3);
  // "Data Type" of a rectangle is not scalar (flags 17).
  EXPECT_EQ(Names(Properties(kRectProperty, {}, 4, 1).get()),
            (std::vector<std::string>{"Name", "ID"}));
  // "Data Type" has flags 17, which is 16 + 1, and "Name" has 20, which is 16 + 4. With masks 4
  // and 1 "Data Type" drops out, lacking bit 4 and having bit 1. With 0 and 1 it stays, although
  // its bit 1 is set.
  EXPECT_EQ(Names(Properties(kRectProperty, {}, 0, 1).get()).size(), 3u);
  EXPECT_EQ(Property(kRectProperty, kDataType)->GetFlags(), 17);
  EXPECT_EQ(Property(kRectProperty, kName)->GetFlags(), 20);
}

TEST_F(MetaTest, MetaPropertyValuesReadAndNothingWrites) {
  auto id = Property(kModelType, kId);
  // The ID is a VT_I4 by default and can also be read as text. Asking for kI2 gives VT_ERROR and
  // not a shortened number, though 1007 would fit into 16 bits. An empty text means that the text
  // is not compared.
  const struct {
    long type;
    long vt;
    std::string text;
  } reads[] = {
      {kDefault, VT_I4, ""}, {kI4, VT_I4, ""}, {kBstr, VT_BSTR, "1007"}, {kI2, VT_ERROR, ""}};
  for (const auto& r : reads) {
    Variant v, none;
    id->GetValue(r.type, none, &v);
    EXPECT_EQ(v.vt, r.vt) << r.type;
    if (v.vt == VT_I4) {
      EXPECT_EQ(v.lVal, kModelType);
    }
    if (!r.text.empty()) {
      EXPECT_EQ(Text(v), r.text);
    }
  }
  auto font = Property(kFontProperty, kDataType);
  // LOGFONT has 14 members and each counts as one value. Reading without a value id gives the name
  // of the data type as a whole.
  EXPECT_EQ(font->GetCount(), 14);
  Variant fontType, none;
  font->GetValue(kBstr, none, &fontType);
  EXPECT_EQ(Text(fontType), "DT_LPLOGFONT");
  EXPECT_EQ(font->FormatAsString(), "DT_LPLOGFONT");
  auto className = Property(kModelType, kClassName);
  EXPECT_EQ(className->FormatAsString(), ZQBase::GetObjectClassName(ZQModel::kClassId));

  // Writes and removals answer false and change nothing.
  Variant value(static_cast<LONG>(5));
  EXPECT_FALSE(id->SetValue(kDefault, none, value));
  EXPECT_FALSE(id->RemoveValue(none));
  EXPECT_FALSE(id->RemoveAllValues());
  EXPECT_EQ(id->FormatAsString(), "1007");

  // The model type has no meta property with the number 9. The proxy is made all the same and
  // gives empty answers, with VT_ERROR as its value.
  auto unknown = Property(kModelType, TypeCodeToClassId(ZQClassIdOfNumber(9)));
  EXPECT_FALSE(unknown->IsValid());
  EXPECT_EQ(unknown->GetCount(), 0);
  EXPECT_EQ(unknown->GetClassName(), "");
  EXPECT_EQ(unknown->GetFlags(), 0);
  Variant nothing;
  unknown->GetValue(kDefault, none, &nothing);
  EXPECT_EQ(nothing.vt, VT_ERROR);
  EXPECT_EQ(unknown->GetDataType(none), kDefault);
}

TEST_F(MetaTest, MetaValuesAndTheirIds) {
  for (const PtUCClassId& classId : {kName, kId, kClassName}) {
    auto p = Property(kModelType, classId);
    std::vector<long> ids;
    auto values = ValuesOf(p.get(), &ids);
    // A single-valued property is still walked as one value, whose id in the iterator's context is
    // the number 0.
    EXPECT_EQ(ids, (std::vector<long>{0})) << p->GetClassName();
    ASSERT_EQ(values.size(), 1u);
    Variant id;
    // The value itself reports no id: VT_EMPTY and the type kNull, although the iterator numbered
    // it 0.
    values[0]->GetValueId(kI4, &id);
    EXPECT_EQ(id.vt, VT_EMPTY);
    EXPECT_EQ(values[0]->GetValueIdType(), kNull);
    EXPECT_EQ(values[0]->GetPropertyClassName(), p->GetClassName());
  }
  EXPECT_EQ(ValuesOf(Property(kModelType, kId).get(), nullptr)[0]->GetSupportedValueTypes(),
            (std::vector<long>{kI4, kBstr}));
  EXPECT_EQ(ValuesOf(Property(kModelType, kName).get(), nullptr)[0]->GetSupportedValueTypes(),
            (std::vector<long>{kBstr}));
  Variant name;
  // The "Name" property holds the text of GetObjectName, whereas GetName of the object proxy
  // answers with GetObjectClassName.
  ValuesOf(Property(kModelType, kName).get(), nullptr)[0]->GetValue(kDefault, &name);
  EXPECT_EQ(Text(name), ZQBase::GetObjectName(ZQModel::kClassId));

  auto rect = Property(kRectProperty, kDataType);
  std::vector<long> ids;
  auto values = ValuesOf(rect.get(), &ids);
  // A rectangle has four members, numbered from 0 in the order left, top, right, bottom.
  EXPECT_EQ(ids, (std::vector<long>{0, 1, 2, 3}));
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[2]->GetValueIdType(), kI4);
  Variant member;
  // A member's id can be read as a number or as text: asked for as kBstr, id 2 gives "right".
  values[2]->GetValueId(kBstr, &member);
  EXPECT_EQ(Text(member), "right");
  values[2]->GetValueId(5, &member);
  EXPECT_EQ(member.vt, VT_EMPTY) << "no value id of type R8";
  EXPECT_EQ(values[2]->GetSupportedValueIdTypes(), (std::vector<long>{kI2, kI4, kBstr}));

  auto c = Values(rect.get());
  EXPECT_EQ(c->GetPropertyClassName(), "Data Type");
  ProxyPtr<IModelPropertyValueIteratorProxy> it, copy;
  UlmecProxy::CreateModelPropertyValueIteratorProxy(it, c.get());
  it->First();
  it->Clone(copy);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->IsDone()) << "a clone is done until First";
  copy->First();
  EXPECT_FALSE(copy->IsDone());
  EXPECT_EQ(copy->GetCount(), 4);
}

}  // namespace
}  // namespace Ulmec::test
