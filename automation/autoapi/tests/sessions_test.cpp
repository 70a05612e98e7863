// The session collection and session objects over the real provider and
// the sample model, through their interfaces; errors checked by text.
#include <memory>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/model_data.h"
#include "automation/autoapi/apiobjects/persistence_units.h"
#include "automation/autoapi/apiobjects/sessions.h"
#include "automation/autoapi/tests/autoapi_test.h"
#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/com/activation.h"

namespace Ulmec::test {
namespace {

using pm::com::Bstr;
using pm::com::ComPtr;
using pm::com::Variant;

// Fixture for tests that reach sessions through their COM interfaces. SetUp opens one persistence
// unit on the sample model for the tests to share, and TearDown fails a test that leaks an object,
// string or module lock. COM pointers local to a test body are released before TearDown runs, but
// a fixture member holding a COM object must be reset by hand there.
class SessionsTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    // CoInitialize gives S_OK only for the first initialization on a thread and S_FALSE for a
    // repeated one, so this also fails if an earlier test left COM initialized.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    units_ = Units();
    // The sessions open on a real persistence unit of a unit collection.
    CProxyContext<UlmecProxy::IApplicationProxy> context(nullptr, nullptr);
    ASSERT_EQ(CreateObject<ULPersistenceUnitCollection>(IID_IULPersistenceUnitCollection,
                                                        unitCollection_.put_void(), context),
              S_OK);
    ASSERT_EQ(
        unitCollection_->Add(Variant(std::string_view(Sample())), Variant(), unitObject_.put()),
        S_OK);
    // The unit's object id comes as text from its bridge interface. It is parsed into tag_, with
    // which PointValues later finds the same model inside the provider.
    ComPtr<_IULSessionBridge> bridge;
    ASSERT_EQ(unitObject_->QueryInterface(_IULSessionBridge::Iid(), bridge.put_void()), S_OK);
    Bstr tag;
    ASSERT_EQ(bridge->GetPersistenceUnitTag(tag.put()), S_OK);
    ASSERT_EQ(ObjectIdFromText(tag.get(), tag_), S_OK);
  }
  // The order matters: objects go first, then the thread's error slot, which holds a reference to
  // the last error object, then the base fixture and COM itself. The counters are read last, when
  // nothing legitimate is left to count.
  void TearDown() override {
    unitObject_.Reset();
    unitCollection_.Reset();
    units_.Reset();
    SetErrorInfo(0, nullptr);
    ProviderTest::TearDown();
    CoUninitialize();
    pm::com::ResetComRuntime();
    EXPECT_EQ(pm::com::LiveObjectCount(), 0) << "objects still alive";
    EXPECT_EQ(pm::com::LiveStringCount(), 0) << "BSTRs still allocated";
    EXPECT_EQ(ModuleLockCount(), 0) << "module locks left";
  }
  // Each call makes a new collection object. The objects have lists of their own, but the provider
  // sessions behind them are shared.
  static ComPtr<IULSessionCollection> Sessions() {
    ComPtr<IULSessionCollection> c;
    EXPECT_EQ(NewSessionCollection(c.put()), S_OK);
    return c;
  }
  static ComPtr<IULSession> Add(IULSessionCollection* c) {
    ComPtr<IULSession> s;
    EXPECT_EQ(c->Add(s.put()), S_OK);
    return s;
  }
  IULPersistenceUnit* Unit() { return unitObject_.get(); }
  // The start value -5 is no possible count, so a get_Count that fails without writing is not
  // mistaken for an empty collection.
  static LONG Count(IULSessionCollection* c) {
    LONG n = -5;
    c->get_Count(&n);
    return n;
  }
  // The HRESULT is ignored on purpose of the default: a call that fails without writing reads as
  // closed.
  static bool Open(IULSession* s) {
    VARIANT_BOOL open = VARIANT_FALSE;
    s->IsOpen(&open);
    return open == VARIANT_TRUE;
  }
  // Wraps the session as an IUnknown and then converts it to VT_DISPATCH, the form in which a
  // script passes an object to Remove.
  static Variant Dispatch(IULSession* s) {
    Variant v(static_cast<IUnknown*>(s));
    v.ChangeType(VT_DISPATCH);
    return v;
  }

  ProxyPtr<UlmecProxy::IPUCollectionProxy> units_;
  PtUCObjectId tag_;
  ComPtr<IULPersistenceUnitCollection> unitCollection_;
  ComPtr<IULPersistenceUnit> unitObject_;
};

// A collection lists what is registered when it is made, plus what is added through it. Here that
// gives 0 for the one made before the two Adds and 2 for the one made after them. Remove is then
// tried with each kind of argument it takes.
TEST_F(SessionsTest, CollectionsListWhatWasRegisteredAndRemoveByPositionTextOrObject) {
  auto before = Sessions();
  auto first = Sessions();
  auto a = Add(first.get());
  auto b = Add(first.get());
  auto after = Sessions();
  EXPECT_EQ(Count(before.get()), 0) << "made before the Add";
  EXPECT_EQ(Count(after.get()), 2);
  EXPECT_FALSE(Open(a.get())) << "Add gives a closed session";
  // Starts at 0 so that the -1 expected below must have been written by the failing getter.
  LONG level = 0;
  EXPECT_EQ(a->get_Level(&level), ULMEC_E_SS_NOTOPEN);
  EXPECT_EQ(level, -1);
  TakeError();

  ComPtr<IULSession> item;
  // get_Item counts from one: position 0 fails, 1 is the first session added, and 3 is past the
  // end of two. The failure is a bare E_FAIL that leaves no error object, unlike the failures of
  // Remove.
  EXPECT_EQ(first->get_Item(0, item.put()), E_FAIL);
  EXPECT_FALSE(TakeError().present);
  ASSERT_EQ(first->get_Item(1, item.put()), S_OK);
  EXPECT_EQ(item.get(), a.get());
  EXPECT_EQ(first->get_Item(3, item.put()), E_FAIL);

  VARIANT_BOOL removed = VARIANT_FALSE;
  // Remove counts from zero, unlike get_Item. With two sessions the positions are 0 and 1, so 2 is
  // already out of range.
  EXPECT_EQ(first->Remove(Variant(LONG{2}), &removed), ULMEC_E_INDEXARG);
  EXPECT_EQ(TakeError().description,
            "Sessions Component ! Index argument SessionId is out of range.");
  // Text is accepted only if it reads as a number. Other text is reported as a wrong type, not as
  // a bad index.
  EXPECT_EQ(first->Remove(Variant(std::string_view("one")), &removed), ULMEC_E_INVALIDARG);
  EXPECT_EQ(TakeError().description,
            "Sessions Component ! SessionId argument of the call has wrong type");
  // An object argument holding null is a pointer error, while the empty Variant passed next counts
  // as a missing argument. The two cases have different codes.
  Variant nothing;
  nothing.vt = VT_DISPATCH;
  nothing.pdispVal = nullptr;
  EXPECT_EQ(first->Remove(nothing, &removed), ULMEC_E_POINTERARG);
  TakeError();
  EXPECT_EQ(first->Remove(Variant(), &removed), ULMEC_E_MISSINGARG);
  TakeError();

  // "1" is the position 1: the second session.
  ASSERT_EQ(first->Remove(Variant(std::string_view("1")), &removed), S_OK);
  EXPECT_EQ(removed, VARIANT_TRUE);
  EXPECT_EQ(Count(first.get()), 1);
  // Starts as true so that the false expected below has to come from the call.
  VARIANT_BOOL valid = VARIANT_TRUE;
  b->IsValid(&valid);
  EXPECT_EQ(valid, VARIANT_FALSE);
  Bstr name;
  // The caller's reference keeps the removed object alive, but its getters now fail with an error
  // that differs from the one for a closed session.
  EXPECT_EQ(b->get_Name(name.put()), ULMEC_E_SS_NOTINCOLLECTION);
  EXPECT_EQ(TakeError().description,
            "Session Component ! Illegal use of object that was removed from the collection of "
            "sessions.");

  // The other collection's object for the same provider session.
  ComPtr<IULSession> mirrored;
  // This collection was made after both Adds and has objects of its own, so its item 1 is a
  // different object from a over the same provider session.
  ASSERT_EQ(after->get_Item(1, mirrored.put()), S_OK);
  VARIANT_BOOL opened = VARIANT_FALSE;
  ASSERT_EQ(a->Open(Unit(), Variant(), Variant(), &opened), S_OK);
  EXPECT_TRUE(Open(mirrored.get())) << "both objects share the provider session";
  // The object passed belongs to the other collection, yet the matching entry is removed here.
  // Remove therefore matches by provider session and not by object pointer.
  ASSERT_EQ(first->Remove(Dispatch(mirrored.get()), &removed), S_OK);
  EXPECT_EQ(Count(first.get()), 0);
  EXPECT_EQ(Count(after.get()), 2) << "still listed elsewhere";
  VARIANT_BOOL cleared = VARIANT_FALSE;
  // Both provider sessions were already removed through the first collection. Clear still reports
  // success and true, but the two stale entries stay listed, so its result does not promise a
  // count of 0.
  EXPECT_EQ(after->Clear(&cleared), S_OK);
  EXPECT_EQ(cleared, VARIANT_TRUE);
  EXPECT_EQ(Count(after.get()), 2) << "no member left to remove";

  // One Add and one Remove bring this collection to 0, which also shows that it started empty: the
  // sessions removed above are not picked up by a collection made now.
  auto third = Sessions();
  auto c = Add(third.get());
  ASSERT_EQ(third->Remove(Variant(LONG{0}), &removed), S_OK);
  EXPECT_EQ(Count(third.get()), 0);
}

TEST_F(SessionsTest, OpenChecksItsArgumentsAndTheProviderItsLevel) {
  auto sessions = Sessions();
  auto s = Add(sessions.get());
  VARIANT_BOOL ok = VARIANT_FALSE;
  // One value below and one above the accepted levels. Both are refused by the session object
  // itself, with its own component name in the text.
  for (LONG bad : {-1L, 6L}) {
    EXPECT_EQ(s->Open(Unit(), Variant(bad), Variant(), &ok), ULMEC_E_ARGRANGE);
    EXPECT_EQ(TakeError().description, "Session Component ! Level argument is out of range.");
  }
  EXPECT_EQ(s->Open(Unit(), Variant(std::string_view("high")), Variant(), &ok), ULMEC_E_INVALIDARG);
  EXPECT_EQ(TakeError().description,
            "Session Component ! Level argument of the call has wrong type");
  // A null unit passes the argument checks. The omitted level then binds level 0, which the
  // provider refuses without a unit, so this error comes from a deeper layer than the ones above.
  EXPECT_EQ(s->Open(nullptr, Variant(), Variant(), &ok), ULMEC_TEVRO_LEVEL);
  EXPECT_NE(TakeError().description.find("does not support requested level"), std::string::npos);
  EXPECT_FALSE(Open(s.get()));
  // Level 1 opens without a unit. get_PersistenceUnit then succeeds with a null pointer, so a
  // caller has to test the pointer and not just the HRESULT.
  ASSERT_EQ(s->Open(nullptr, Variant(LONG{1}), Variant(), &ok), S_OK);
  ComPtr<IULPersistenceUnit> unit;
  EXPECT_EQ(s->get_PersistenceUnit(unit.put()), S_OK);
  EXPECT_FALSE(unit);
  // An open session must be closed before it is opened again, even if the new call names another
  // unit or level.
  EXPECT_EQ(s->Open(Unit(), Variant(), Variant(), &ok), ULMEC_E_SS_OPEN);
  EXPECT_EQ(TakeError().description,
            "Session Component ! Attempt to re-open a session that was not closed");
  // Closing a closed session is no error. Both calls return S_OK, and only the out flag tells
  // whether this call did the closing: true the first time, false the second.
  ASSERT_EQ(s->Close(&ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(s->Close(&ok), S_OK);
  EXPECT_EQ(ok, VARIANT_FALSE);
  Bstr name;
  EXPECT_EQ(s->get_Name(name.put()), ULMEC_E_SS_NOTOPEN);
  EXPECT_EQ(TakeError().description,
            "Session Component ! The session is closed. The following call is relavant only for "
            "open session: Name");

  // Omitted level and flags bind level 0 without flags.
  ASSERT_EQ(s->Open(Unit(), Variant(), pm::com::MissingArgument(), &ok), S_OK);
  // Both start at -1 because the expected value is 0, which an untouched zero would imitate.
  LONG level = -1, flags = -1;
  EXPECT_EQ(s->get_Level(&level), S_OK);
  EXPECT_EQ(s->get_Flags(&flags), S_OK);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(flags, 0);
  ASSERT_EQ(s->get_Name(name.put()), S_OK);
  EXPECT_FALSE(name.Text().empty());

  // A second session on the unit asking exclusive access stays closed.
  auto other = Add(sessions.get());
  // The first session is still open on this unit, so the request for exclusive access conflicts
  // with it. The refusal must leave the second session closed and not half open.
  EXPECT_EQ(other->Open(Unit(), Variant(), Variant(LONG{1}), &ok), ULMEC_TEVRO_SESSION_EXCLUSIVE);
  EXPECT_NE(TakeError().description.find("exclusive status"), std::string::npos);
  EXPECT_FALSE(Open(other.get()));
}

TEST_F(SessionsTest, TransactionsTakeTheirOwnIdOnly) {
  auto sessions = Sessions();
  auto s = Add(sessions.get());
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(s->Open(Unit(), Variant(), Variant(), &ok), S_OK);
  // BeginTransaction hands out the id of the transaction, and the caller must keep it because
  // CommitTransaction takes nothing else in its place.
  Variant tx;
  ASSERT_EQ(s->BeginTransaction(&tx), S_OK);
  EXPECT_EQ(s->CommitTransaction(Variant(), &ok), ULMEC_E_MISSINGARG);
  EXPECT_EQ(TakeError().description, "Session Component ! TransactionId argument is not optional");
  // A wrong id is refused without ending the transaction. The commit with the right id further
  // down succeeds only because the transaction is still open.
  EXPECT_EQ(s->CommitTransaction(Variant(LONG{3}), &ok), ULMEC_E_SS_TRANSACTION);
  EXPECT_EQ(ok, VARIANT_FALSE);
  const std::string refused = TakeError().description;
  // Calling rfind with position 0 tests for a prefix. The transaction's own id follows the brace,
  // so only the text before it can be compared.
  EXPECT_EQ(refused.rfind("Session Component ! Failed to execute transaction command "
                          "CommitTransaction: '3' is not the id of this session's transaction, "
                          "and the session's open transaction has id {",
                          0),
            0u)
      << refused;
  ASSERT_EQ(s->CommitTransaction(tx, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  LONG errors = -1;
  // The transaction errors are a second interface of the session object itself, reached by
  // QueryInterface. After the successful commit the count is 0, although a commit was refused
  // before it.
  ComPtr<IULSessionTransactionErrors> te;
  ASSERT_EQ(s->QueryInterface(IULSessionTransactionErrors::Iid(), te.put_void()), S_OK);
  EXPECT_EQ(te->Count(&errors), S_OK);
  EXPECT_EQ(errors, 0);
  // A call can succeed and still not do what was asked: ok was true from the commit, so the false
  // is this call's answer. Callers have to read the flag.
  EXPECT_EQ(s->ChangeAccess(1, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_FALSE);
}

TEST_F(SessionsTest, ModelObjectsEnumerateWhatTheProviderWalks) {
  auto sessions = Sessions();
  auto s = Add(sessions.get());
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(s->Open(Unit(), Variant(), Variant(), &ok), S_OK);
  ComPtr<IULModelObjectCollection> objects;
  ASSERT_EQ(s->get_ModelObjects(objects.put()), S_OK);
  LONG count = 0;
  ASSERT_EQ(objects->get_Count(&count), S_OK);
  // More than one object is needed for the walk below to prove that it advances.
  EXPECT_GT(count, 1);
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(objects->get__NewEnum(unknown.put()), S_OK);
  ComPtr<IEnumVARIANT> walk;
  ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, walk.put_void()), S_OK);
  LONG walked = 0;
  std::vector<UlmecProxy::IModelObjectProxy*> providers;
  for (;;) {
    // Declared inside the loop so that each element is released before the next call fills a fresh
    // Variant.
    Variant element;
    ULONG fetched = 0;
    if (walk->Next(1, &element, &fetched) != S_OK) break;
    ASSERT_EQ(element.vt, VT_DISPATCH);
    ++walked;
  }
  EXPECT_EQ(walked, count);
  Variant two[2];
  // The fetched count may be null only when a single element is requested, as in the IEnumVARIANT
  // contract. Otherwise the caller could not tell how many elements were filled.
  EXPECT_EQ(walk->Next(2, two, nullptr), E_POINTER);
}

// A session object whose provider session left before it was made fails
// every member as a removed one, instead of calling through nothing.
TEST_F(SessionsTest, ASessionWithoutItsProviderSessionFailsEachMember) {
  ProxyPtr<UlmecProxy::ISessionCollectionProxy> provider;
  UlmecProxy::CreateSessionCollectionProxy(provider);
  // This test registers no session with this id, so the context leads to no provider session.
  const UlmecProxy::ISessionProxy::CSessionProxyConstructorContext gone(4711);
  auto context = CProxyContext<UlmecProxy::ISessionCollectionProxy>::Make(provider.get(), &gone);
  ASSERT_TRUE(context);
  ComPtr<IULSession> s;
  // Making the object succeeds all the same. The missing provider session shows only when a member
  // is called.
  ASSERT_EQ(CreateObject<ULSession>(IID_IULSession, s.put_void(), *context), S_OK);
  Bstr name;
  EXPECT_EQ(s->get_Name(name.put()), ULMEC_E_SS_NOTINCOLLECTION);
  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(s->Open(Unit(), Variant(), Variant(), &ok), ULMEC_E_SS_NOTINCOLLECTION);
  EXPECT_EQ(s->Close(&ok), ULMEC_E_SS_NOTINCOLLECTION);
  // IsValid is the exception among the members tried here: it succeeds and answers false, so a
  // client can ask before using the object.
  EXPECT_EQ(s->IsValid(&ok), S_OK);
  EXPECT_EQ(ok, VARIANT_FALSE);
  ComPtr<IULSessionTransactionErrors> te;
  // The second interface of the object follows the same rule, so the check for the provider
  // session is needed there too.
  ASSERT_EQ(s->QueryInterface(IULSessionTransactionErrors::Iid(), te.put_void()), S_OK);
  LONG n = 0;
  EXPECT_EQ(te->Count(&n), ULMEC_E_SS_NOTINCOLLECTION);
  TakeError();
}

}  // namespace
}  // namespace Ulmec::test

namespace Ulmec::test {
namespace {

using QuorbaProxy::OriginIdOf;
using QuorbaProxy::TypeCodeToClassId;

// Takes the pending error and does not merely look at it, so a second call without a new failure
// would not see the same text.
std::string Description() { return TakeError().description; }

// The COM objects of model data made from their contexts over the sample.
class ModelDataTest : public SessionsTest {
 protected:
  void SetUp() override {
    SessionsTest::SetUp();
    sessions_ = Sessions();
    session_ = Add(sessions_.get());
    VARIANT_BOOL ok = VARIANT_FALSE;
    ASSERT_EQ(session_->Open(Unit(), Variant(), Variant(), &ok), S_OK);
    // The provider's session is looked up by the registration id from the bridge interface. The
    // result is a plain pointer that the fixture does not release, to be used only while session_
    // is open.
    provider_ = QuorbaProxy::CQuorbaProxy::Instance().FindSession(
        static_cast<std::uint32_t>(Bridge(session_.get())->GetRegistrationId()));
    ASSERT_NE(provider_, nullptr);
  }
  // The session objects must go before the base TearDown, which shuts down COM and counts the
  // objects still alive.
  void TearDown() override {
    session_.Reset();
    sessions_.Reset();
    SessionsTest::TearDown();
  }
  static ComPtr<_IULCollectionBridge> Bridge(IULSession* s) {
    ComPtr<_IULCollectionBridge> b;
    s->QueryInterface(_IULCollectionBridge::Iid(), b.put_void());
    return b;
  }
  UlmecProxy::IModelObjectCollectionProxy* Root() { return provider_->GetModelObjects(); }
  // A depth of -1 takes the whole tree, 0 gives an empty collection and 1 would stop after one
  // level.
  ComPtr<IULModelObjectCollection> Objects(long depth) {
    using C =
        UlmecProxy::IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext;
    const C item(Root()->GetRoot(), depth, {}, 0, 0);
    auto context = CProxyContext<UlmecProxy::IModelObjectCollectionProxy>::Make(Root(), &item);
    ComPtr<IULModelObjectCollection> c;
    EXPECT_EQ(
        CreateObject<ULModelObjectCollection>(IID_IULModelObjectCollection, c.put_void(), *context),
        S_OK);
    return c;
  }
  // The value collection of the first listed DT_POINT property (two values).
  ComPtr<IULPropertyValueCollection> PointValues() {
    std::vector<ZQBase*> all;
    // A depth-first walk with its own stack. The last child pushed is visited first, so the
    // property found is the first in this order and not necessarily the first in the model.
    std::vector<ZQBase*> stack{QuorbaProxy::CQuorbaProxy::Instance().FindModel(tag_)};
    ZQBase* owner = nullptr;
    long property = 0;
    while (!stack.empty() && !owner) {
      ZQBase* o = stack.back();
      stack.pop_back();
      const LONG* list = o->GetValidPropertyTypes();
      // The list of property types may be null, which the condition checks before indexing. The
      // test on owner ends the loop at the first match.
      for (LONG i = 0; list && i < o->GetValidPropertyCount() && !owner; ++i)
        if (ZQBase::GetPropertyDataType(list[i]) == DataType::DT_POINT) {
          owner = o;
          property = list[i];
        }
      // Only objects derived from ZQChildren have children; for the others the cast gives null and
      // the branch ends there.
      if (auto* c = dynamic_cast<ZQChildren*>(o))
        for (ZQBase* child : c->GetChildArray()) stack.push_back(child);
    }
    EXPECT_NE(owner, nullptr);
    const PtUCObjectId id = OriginIdOf(owner);
    const UlmecProxy::IModelObjectProxy::CModelObjectProxyConstructorContext oc(id);
    auto octx = CProxyContext<UlmecProxy::IModelObjectCollectionProxy>::Make(Root(), &oc);
    ComPtr<IULModelObject> object;
    EXPECT_EQ(CreateObject<ULModelObject>(IID_IULModelObject, object.put_void(), *octx), S_OK);
    // The provider is not reachable through the interface. The cast to the implementation class
    // holds because the object was created from that class just above.
    auto* objectProvider = static_cast<ULModelObject*>(object.get())->Provider();
    const UlmecProxy::IModelPropertyProxy::CModelPropertyProxyConstructorContext pc(
        id, TypeCodeToClassId(property));
    ProxyPtr<UlmecProxy::IModelPropertyCollectionProxy> properties;
    const UlmecProxy::IModelPropertyCollectionProxy::CModelPropertyCollectionProxyConstructorContext
        pcc(id, {}, 0, 1);
    UlmecProxy::CreateModelPropertyCollectionProxy(properties, objectProvider, &pcc);
    auto pctx =
        CProxyContext<UlmecProxy::IModelPropertyCollectionProxy>::Make(properties.get(), &pc);
    ComPtr<IULModelProperty> prop;
    EXPECT_EQ(CreateObject<ULModelProperty>(IID_IULModelProperty, prop.put_void(), *pctx), S_OK);
    const UlmecProxy::IModelPropertyValueCollectionProxy::
        CModelPropertyValueCollectionProxyConstructorContext vc(id, TypeCodeToClassId(property));
    auto vctx = CProxyContext<UlmecProxy::IModelPropertyProxy>::Make(
        static_cast<ULModelProperty*>(prop.get())->Provider(), &vc);
    ComPtr<IULPropertyValueCollection> values;
    EXPECT_EQ(CreateObject<ULPropertyValueCollection>(IID_IULPropertyValueCollection,
                                                      values.put_void(), *vctx),
              S_OK);
    return values;
  }
  template <class C>
  static ComPtr<IEnumVARIANT> Enum(C* collection) {
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(collection->get__NewEnum(unknown.put()), S_OK);
    ComPtr<IEnumVARIANT> e;
    unknown->QueryInterface(IID_IEnumVARIANT, e.put_void());
    return e;
  }
  // The value id of the value a VARIANT holds.
  static long IdOf(const VARIANT& v) {
    if (v.vt != VT_DISPATCH || !v.pdispVal) return -100;
    // The casts are unchecked, so this may be given only elements that come from a property value
    // collection.
    auto* value = static_cast<ULPropertyValue*>(static_cast<IULPropertyValue*>(v.pdispVal));
    Variant id;
    value->Provider()->GetValueId(17, &id);
    return id.vt == VT_I4 ? id.lVal : -200;
  }
  // Gives -1 at the end of the walk or on an error. The element is released on return, so only its
  // id gets out.
  static long NextId(IEnumVARIANT* e) {
    Variant v;
    ULONG n = 0;
    if (e->Next(1, &v, &n) != S_OK) return -1;
    return IdOf(v);
  }

  ComPtr<IULSessionCollection> sessions_;
  ComPtr<IULSession> session_;
  QuorbaProxy::CQuorbaSessionImpl* provider_ = nullptr;
};

// Covers what the COM classes share: failures of creation, error reports, object identity, class
// ids and the lifetime of objects beyond the collection they came from.
TEST_F(ModelDataTest, CreationErrorsIdentityAndClassIds) {
  using C = UlmecProxy::IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext;
  const C item(Root()->GetRoot(), -1, {}, 0, 0);
  auto context = CProxyContext<UlmecProxy::IModelObjectCollectionProxy>::Make(Root(), &item);
  EXPECT_EQ(CreateObject<ULModelObjectCollection>(IID_IULModelObjectCollection, nullptr, *context),
            static_cast<HRESULT>(0x800403EBu));
  EXPECT_EQ(Description(),
            "Model Objects Component ! Pointer to the return value of the CreateInstance call is "
            "NULL. Can't return the value.");
  // A code without a message of its own is still returned unchanged; only the text falls back to a
  // general one.
  EXPECT_EQ(ULModelObjectCollection::ReportError(static_cast<HRESULT>(0x8004FFF0u)),
            static_cast<HRESULT>(0x8004FFF0u));
  EXPECT_EQ(Description(), "Model Objects Component ! Failed to prepare an error message");
  // A pending report stays with flag 1 and goes with flag 0.
  ULModelObject::ReportError(ULMEC_E_SS_OPEN);
  EXPECT_EQ(ULModelObjectCollection::ReportError(ULMEC_E_POINTER, 1, {"X"}), ULMEC_E_POINTER);
  EXPECT_EQ(Description(),
            "Model Object Component ! Attempt to re-open a session that was not closed");
  ULModelObject::ReportError(ULMEC_E_SS_OPEN);
  ULModelObjectCollection::ReportError(ULMEC_E_POINTER, 0, {"X"});
  EXPECT_NE(Description().find("Model Objects Component ! Pointer"), std::string::npos);

  auto objects = Objects(-1);
  // COM requires that QueryInterface for IUnknown gives the same pointer whichever interface of an
  // object is asked. Clients compare these pointers to tell whether two references mean one
  // object.
  ComPtr<IUnknown> a, b, c;
  objects->QueryInterface(IID_IUnknown, a.put_void());
  ComPtr<IDispatch> dispatch;
  objects->QueryInterface(IID_IDispatch, dispatch.put_void());
  dispatch->QueryInterface(IID_IUnknown, b.put_void());
  ComPtr<ISupportErrorInfo> support;
  objects->QueryInterface(IID_ISupportErrorInfo, support.put_void());
  support->QueryInterface(IID_IUnknown, c.put_void());
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a.get(), c.get());

  EXPECT_EQ(ULModelObjectCollection::ClassId(), CLSID_ModelObjects);
  // The order of this array matters, since each Data1 is two above the one before: index 0 gives
  // 0x490B97F6, index 1 gives 0x490B97F8 and index 5 gives 0x490B9800.
  const GUID ids[] = {ULModelObjectCollection::ClassId(),   ULModelObject::ClassId(),
                      ULModelPropertyCollection::ClassId(), ULModelProperty::ClassId(),
                      ULPropertyValueCollection::ClassId(), ULPropertyValue::ClassId()};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ids[i].Data1, 0x490B97F6u + 2u * i) << i;
  EXPECT_EQ(CLSID_Sessions.Data1, 0x490B97F2u);
  EXPECT_EQ(CLSID_Session.Data1, 0x490B97F4u);

  // A model object outlives the collection that made it.
  ComPtr<IEnumVARIANT> walk = Enum(objects.get());
  Variant first;
  ASSERT_EQ(walk->Next(1, &first, nullptr), S_OK);
  // The enumerator keeps its collection alive, so both references have to go before the collection
  // can.
  walk.Reset();
  objects.Reset();
  // Borrowed from the Variant, which owns the reference, so it is valid only while first keeps its
  // value.
  auto* kept = static_cast<IULModelObject*>(first.pdispVal);
  VARIANT_BOOL valid = VARIANT_FALSE;
  EXPECT_EQ(kept->IsValid(&valid), S_OK);
  EXPECT_EQ(valid, VARIANT_TRUE);
  Bstr className;
  EXPECT_EQ(kept->get_ClassName(className.put()), S_OK);
  EXPECT_FALSE(className.Text().empty());
  // Its properties, made after the collection went, read the model.
  ComPtr<IULModelPropertyCollection> properties;
  ASSERT_EQ(kept->get_Properties(properties.put()), S_OK);
  ComPtr<IEnumVARIANT> values = Enum(properties.get());
  Variant property;
  ASSERT_EQ(values->Next(1, &property, nullptr), S_OK);
  Variant value;
  EXPECT_EQ(static_cast<IULModelProperty*>(property.pdispVal)
                ->get_Value(MissingArgument(), MissingArgument(), &value),
            S_OK);
}

// A collection made by Collect walks on an iterator of its own: walking it
// leaves the walk of the collection it was made from where it was.
TEST_F(ModelDataTest, ACollectionMadeByCollectWalksOnItsOwnIterator) {
  // The outer walk takes two elements before the inner one starts, so any disturbance would show
  // in its third.
  auto all = Objects(-1);
  ComPtr<IEnumVARIANT> outer = Enum(all.get());
  Variant root;
  ASSERT_EQ(outer->Next(1, &root, nullptr), S_OK);
  Variant second;
  ASSERT_EQ(outer->Next(1, &second, nullptr), S_OK);
  Bstr secondId;
  static_cast<IULModelObject*>(second.pdispVal)->get_ObjectId(secondId.put());

  ComPtr<IULModelObjectCollection> children;
  // Collects from the root with depth 1 and leaves the other arguments out, which gives only the
  // root's direct children.
  ASSERT_EQ(all->Collect(root, MissingArgument(), Variant(LONG{1}), MissingArgument(),
                         MissingArgument(), children.put()),
            S_OK);
  LONG walked = 0;
  ComPtr<IEnumVARIANT> inner = Enum(children.get());
  // The step assigns an empty Variant to release the last element before Next writes into v again.
  for (Variant v; inner->Next(1, &v, nullptr) == S_OK; v = Variant()) ++walked;
  LONG count = -1;
  ASSERT_EQ(children->get_Count(&count), S_OK);
  EXPECT_EQ(walked, count);
  EXPECT_GT(walked, 0);
  LONG allCount = 0;
  all->get_Count(&allCount);
  EXPECT_LT(walked, allCount) << "depth 1 is not the whole tree";

  // The outer walk goes on with its third element, not restarted.
  Variant third;
  // Had the inner walk moved the outer iterator, this call would fail at the end of the list or
  // return an object already seen, such as the root.
  ASSERT_EQ(outer->Next(1, &third, nullptr), S_OK);
  Bstr thirdId;
  static_cast<IULModelObject*>(third.pdispVal)->get_ObjectId(thirdId.put());
  EXPECT_NE(thirdId.Text(), secondId.Text());
  Bstr rootId;
  static_cast<IULModelObject*>(root.pdispVal)->get_ObjectId(rootId.put());
  EXPECT_NE(thirdId.Text(), rootId.Text());
}

TEST_F(ModelDataTest, EnumeratorsShareTheirCollectionsWalk) {
  auto empty = Objects(0);
  LONG count = -1;
  ASSERT_EQ(empty->get_Count(&count), S_OK);
  EXPECT_EQ(count, 0);
  Variant none;
  // Starts at 9 so that the 0 expected below must have been written by Next.
  ULONG fetched = 9;
  EXPECT_EQ(Enum(empty.get())->Next(1, &none, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);

  auto values = PointValues();
  ASSERT_TRUE(values);
  ASSERT_EQ(values->get_Count(&count), S_OK);
  ASSERT_EQ(count, 2);
  ComPtr<IEnumVARIANT> walk = Enum(values.get());
  Variant three[3];
  // Asking for three of two elements is a partial success: S_FALSE, a fetched count of 2 and the
  // first two slots filled. Value ids start at 0, so the second slot has id 1.
  ASSERT_EQ(walk->Next(3, three, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(three[0].vt, VT_DISPATCH);
  EXPECT_EQ(IdOf(three[1]), 1);
  EXPECT_EQ(walk->Next(2, three, nullptr), E_POINTER);
  EXPECT_EQ(walk->Reset(), S_OK);
  // Skipping three of two elements also gives S_FALSE and leaves the walk at its end, where Next
  // finds nothing until Reset is called.
  EXPECT_EQ(walk->Skip(3), S_FALSE);
  EXPECT_EQ(walk->Next(1, three, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(walk->Reset(), S_OK);
  EXPECT_EQ(NextId(walk.get()), 0);

  // Two enumerators of one collection both begin with the first value and
  // then take the shared walk's next one in turn.
  ComPtr<IEnumVARIANT> one = Enum(values.get());
  ComPtr<IEnumVARIANT> two = Enum(values.get());
  EXPECT_EQ(NextId(one.get()), 0);
  EXPECT_EQ(NextId(two.get()), 0);
  // The order of calls decides who gets value 1. The first enumerator asks first and takes it, so
  // the second finds the shared walk at its end.
  EXPECT_EQ(NextId(one.get()), 1);
  EXPECT_EQ(NextId(two.get()), -1) << "each element once";

  // A clone returns its source's next element; whoever advances first gets
  // the following one.
  ComPtr<IEnumVARIANT> source = Enum(values.get());
  ComPtr<IEnumVARIANT> clone;
  ASSERT_EQ(source->Clone(clone.put()), S_OK);
  EXPECT_EQ(NextId(clone.get()), 0);
  EXPECT_EQ(NextId(source.get()), 0);
  EXPECT_EQ(NextId(clone.get()), 1);
  EXPECT_EQ(NextId(source.get()), -1);

  // The collection goes with its last enumerator; each walk makes new objects.
  Variant a, b;
  ComPtr<IEnumVARIANT> last = Enum(values.get());
  ASSERT_EQ(last->Next(1, &a, nullptr), S_OK);
  last->Reset();
  ASSERT_EQ(last->Next(1, &b, nullptr), S_OK);
  // The first object is still held by a, so its address cannot have been reused and different
  // pointers really mean different objects.
  EXPECT_NE(a.pdispVal, b.pdispVal);
  values.Reset();
  EXPECT_EQ(NextId(last.get()), 1) << "the enumerator keeps its collection";
}

}  // namespace
}  // namespace Ulmec::test

namespace Ulmec::test {
namespace {

// A script reaches sessions and their model objects through IDispatch.
TEST_F(SessionsTest, AScriptAddsOpensAndWalksThroughIDispatch) {
  auto sessions = Sessions();
  ComPtr<IDispatch> collection;
  ASSERT_EQ(sessions->QueryInterface(IID_IDispatch, collection.put_void()), S_OK);
  Variant session;
  // Members are called by name and results come back as Variants, so the new session arrives as a
  // VT_DISPATCH on which the next calls are made.
  ASSERT_EQ(pm::com::InvokeByName(collection.get(), "Add", DISPATCH_METHOD, {}, &session, nullptr),
            S_OK);
  ASSERT_EQ(session.vt, VT_DISPATCH);
  Variant count;
  ASSERT_EQ(
      pm::com::InvokeByName(collection.get(), "Count", DISPATCH_PROPERTYGET, {}, &count, nullptr),
      S_OK);
  EXPECT_EQ(count.lVal, 1);
  // The persistence unit object is not built yet: the script opens the
  // meta level, which needs none.
  Variant unit;
  unit.vt = VT_DISPATCH;
  unit.pdispVal = nullptr;
  Variant opened;
  // The arguments stand in the order of the interface, unit before level. The flags are last and
  // can simply be left off.
  ASSERT_EQ(pm::com::InvokeByName(session.pdispVal, "Open", DISPATCH_METHOD,
                                  {unit, Variant(LONG{1})}, &opened, nullptr),
            S_OK);
  EXPECT_EQ(opened.boolVal, VARIANT_TRUE);
  Variant level;
  ASSERT_EQ(
      pm::com::InvokeByName(session.pdispVal, "Level", DISPATCH_PROPERTYGET, {}, &level, nullptr),
      S_OK);
  EXPECT_EQ(level.lVal, 1);
  Variant objects;
  ASSERT_EQ(pm::com::InvokeByName(session.pdispVal, "ModelObjects", DISPATCH_PROPERTYGET, {},
                                  &objects, nullptr),
            S_OK);
  ASSERT_EQ(objects.vt, VT_DISPATCH);
  Variant n;
  ASSERT_EQ(pm::com::InvokeByName(objects.pdispVal, "Count", DISPATCH_PROPERTYGET, {}, &n, nullptr),
            S_OK);
  EXPECT_GT(n.lVal, 1);
  // An error reaches the script as exception information.
  EXCEPINFO info{};
  Variant again;
  // The dispatch call returns DISP_E_EXCEPTION instead of the component's own error code, so the
  // reason has to be read from the EXCEPINFO. The earlier calls pass null for it because they are
  // expected to succeed.
  EXPECT_EQ(pm::com::InvokeByName(session.pdispVal, "Open", DISPATCH_METHOD, {unit}, &again, &info),
            DISP_E_EXCEPTION);
  EXPECT_EQ(pm::com::BstrToText(info.bstrDescription),
            "Session Component ! Attempt to re-open a session that was not closed");
  // The caller owns the three strings of a filled EXCEPINFO. Unless they are freed, the string
  // count in TearDown reports them; SysFreeString accepts null for those not set.
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrHelpFile);
  SetErrorInfo(0, nullptr);
}

}  // namespace
}  // namespace Ulmec::test
