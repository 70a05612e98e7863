// The session collection and session objects over the real provider and
// the sample model, through their interfaces; errors checked by text.
#include <memory>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/arguments.h"
#include "automation/autoapi/apiobjects/model_data.h"
#include "automation/autoapi/apiobjects/sessions.h"
#include "automation/autoapi/tests/autoapi_test.h"
#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/com/activation.h"

namespace Ulmec::test {
namespace {

using pm::com::Bstr;
using pm::com::ComPtr;
using pm::com::Variant;

// What a session asks of its unit; the persistence unit object itself is
// not built yet, so the test hands the session this bridge in its place.
class UnitBridge : public pm::com::Object<_IULSessionBridge> {
 public:
  explicit UnitBridge(PtUCObjectId tag) : tag_(tag) {}
  HRESULT GetPersistenceUnitTag(BSTR* pVal) override {
    *pVal = ObjectIdToText(tag_);
    return S_OK;
  }

 private:
  PtUCObjectId tag_;
};

class SessionsTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    units_ = Units();
    tag_ = TagOf(units_->Add(Sample(), ""));
    unitObject_.Attach(new UnitBridge(tag_));
    unitObject_->AddRef();
  }
  void TearDown() override {
    unitObject_.Reset();
    units_.Reset();
    SetErrorInfo(0, nullptr);
    ProviderTest::TearDown();
    CoUninitialize();
    pm::com::ResetComRuntime();
    EXPECT_EQ(pm::com::LiveObjectCount(), 0) << "objects still alive";
    EXPECT_EQ(pm::com::LiveStringCount(), 0) << "BSTRs still allocated";
    EXPECT_EQ(ModuleLockCount(), 0) << "module locks left";
  }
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
  IULPersistenceUnit* Unit() { return reinterpret_cast<IULPersistenceUnit*>(unitObject_.get()); }
  static LONG Count(IULSessionCollection* c) {
    LONG n = -5;
    c->get_Count(&n);
    return n;
  }
  static bool Open(IULSession* s) {
    VARIANT_BOOL open = VARIANT_FALSE;
    s->IsOpen(&open);
    return open == VARIANT_TRUE;
  }
  static Variant Dispatch(IULSession* s) {
    Variant v(static_cast<IUnknown*>(s));
    v.ChangeType(VT_DISPATCH);
    return v;
  }

  ProxyPtr<UlmecProxy::IPUCollectionProxy> units_;
  PtUCObjectId tag_;
  ComPtr<UnitBridge> unitObject_;
};

TEST_F(SessionsTest, CollectionsListWhatWasRegisteredAndRemoveByPositionTextOrObject) {
  auto before = Sessions();
  auto first = Sessions();
  auto a = Add(first.get());
  auto b = Add(first.get());
  auto after = Sessions();
  EXPECT_EQ(Count(before.get()), 0) << "made before the Add";
  EXPECT_EQ(Count(after.get()), 2);
  EXPECT_FALSE(Open(a.get())) << "Add gives a closed session";
  LONG level = 0;
  EXPECT_EQ(a->get_Level(&level), ULMEC_E_SS_NOTOPEN);
  EXPECT_EQ(level, -1);
  TakeError();

  ComPtr<IULSession> item;
  EXPECT_EQ(first->get_Item(0, item.put()), E_FAIL);
  EXPECT_FALSE(TakeError().present);
  ASSERT_EQ(first->get_Item(1, item.put()), S_OK);
  EXPECT_EQ(item.get(), a.get());
  EXPECT_EQ(first->get_Item(3, item.put()), E_FAIL);

  VARIANT_BOOL removed = VARIANT_FALSE;
  EXPECT_EQ(first->Remove(Variant(LONG{2}), &removed), ULMEC_E_INDEXARG);
  EXPECT_EQ(TakeError().description, "Sessions Component ! Index argument SessionId is out of range.");
  EXPECT_EQ(first->Remove(Variant(std::string_view("one")), &removed), ULMEC_E_INVALIDARG);
  EXPECT_EQ(TakeError().description,
            "Sessions Component ! SessionId argument of the call has wrong type");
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
  VARIANT_BOOL valid = VARIANT_TRUE;
  b->IsValid(&valid);
  EXPECT_EQ(valid, VARIANT_FALSE);
  Bstr name;
  EXPECT_EQ(b->get_Name(name.put()), ULMEC_E_SS_NOTINCOLLECTION);
  EXPECT_EQ(TakeError().description,
            "Session Component ! Illegal use of object that was removed from the collection of "
            "sessions.");

  // The other collection's object for the same provider session.
  ComPtr<IULSession> mirrored;
  ASSERT_EQ(after->get_Item(1, mirrored.put()), S_OK);
  VARIANT_BOOL opened = VARIANT_FALSE;
  ASSERT_EQ(a->Open(Unit(), Variant(), Variant(), &opened), S_OK);
  EXPECT_TRUE(Open(mirrored.get())) << "both objects share the provider session";
  ASSERT_EQ(first->Remove(Dispatch(mirrored.get()), &removed), S_OK);
  EXPECT_EQ(Count(first.get()), 0);
  EXPECT_EQ(Count(after.get()), 2) << "still listed elsewhere";
  VARIANT_BOOL cleared = VARIANT_FALSE;
  EXPECT_EQ(after->Clear(&cleared), S_OK);
  EXPECT_EQ(cleared, VARIANT_TRUE);
  EXPECT_EQ(Count(after.get()), 2) << "no member left to remove";

  auto third = Sessions();
  auto c = Add(third.get());
  ASSERT_EQ(third->Remove(Variant(LONG{0}), &removed), S_OK);
  EXPECT_EQ(Count(third.get()), 0);
}

TEST_F(SessionsTest, OpenChecksItsArgumentsAndTheProviderItsLevel) {
  auto sessions = Sessions();
  auto s = Add(sessions.get());
  VARIANT_BOOL ok = VARIANT_FALSE;
  for (LONG bad : {-1L, 6L}) {
    EXPECT_EQ(s->Open(Unit(), Variant(bad), Variant(), &ok), ULMEC_E_ARGRANGE);
    EXPECT_EQ(TakeError().description, "Session Component ! Level argument is out of range.");
  }
  EXPECT_EQ(s->Open(Unit(), Variant(std::string_view("high")), Variant(), &ok), ULMEC_E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "Session Component ! Level argument of the call has wrong type");
  EXPECT_EQ(s->Open(nullptr, Variant(), Variant(), &ok), ULMEC_TEVRO_LEVEL);
  EXPECT_NE(TakeError().description.find("does not support requested level"), std::string::npos);
  EXPECT_FALSE(Open(s.get()));
  ASSERT_EQ(s->Open(nullptr, Variant(LONG{1}), Variant(), &ok), S_OK);
  ComPtr<IULPersistenceUnit> unit;
  EXPECT_EQ(s->get_PersistenceUnit(unit.put()), S_OK);
  EXPECT_FALSE(unit);
  EXPECT_EQ(s->Open(Unit(), Variant(), Variant(), &ok), ULMEC_E_SS_OPEN);
  EXPECT_EQ(TakeError().description,
            "Session Component ! Attempt to re-open a session that was not closed");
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
  LONG level = -1, flags = -1;
  EXPECT_EQ(s->get_Level(&level), S_OK);
  EXPECT_EQ(s->get_Flags(&flags), S_OK);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(flags, 0);
  ASSERT_EQ(s->get_Name(name.put()), S_OK);
  EXPECT_FALSE(name.Text().empty());

  // A second session on the unit asking exclusive access stays closed.
  auto other = Add(sessions.get());
  EXPECT_EQ(other->Open(Unit(), Variant(), Variant(LONG{1}), &ok), ULMEC_TEVRO_SESSION_EXCLUSIVE);
  EXPECT_NE(TakeError().description.find("exclusive status"), std::string::npos);
  EXPECT_FALSE(Open(other.get()));
}

TEST_F(SessionsTest, TransactionsTakeTheirOwnIdOnly) {
  auto sessions = Sessions();
  auto s = Add(sessions.get());
  VARIANT_BOOL ok = VARIANT_FALSE;
  ASSERT_EQ(s->Open(Unit(), Variant(), Variant(), &ok), S_OK);
  Variant tx;
  ASSERT_EQ(s->BeginTransaction(&tx), S_OK);
  EXPECT_EQ(s->CommitTransaction(Variant(), &ok), ULMEC_E_MISSINGARG);
  EXPECT_EQ(TakeError().description, "Session Component ! TransactionId argument is not optional");
  EXPECT_EQ(s->CommitTransaction(Variant(LONG{3}), &ok), ULMEC_E_SS_TRANSACTION);
  EXPECT_EQ(ok, VARIANT_FALSE);
  EXPECT_EQ(TakeError().description,
            "Session Component ! Failed to execute transaction command CommitTransaction");
  ASSERT_EQ(s->CommitTransaction(tx, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  LONG errors = -1;
  ComPtr<IULSessionTransactionErrors> te;
  ASSERT_EQ(s->QueryInterface(IULSessionTransactionErrors::Iid(), te.put_void()), S_OK);
  EXPECT_EQ(te->Count(&errors), S_OK);
  EXPECT_EQ(errors, 0);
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
  EXPECT_GT(count, 1);
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(objects->get__NewEnum(unknown.put()), S_OK);
  ComPtr<IEnumVARIANT> walk;
  ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, walk.put_void()), S_OK);
  LONG walked = 0;
  std::vector<UlmecProxy::IModelObjectProxy*> providers;
  for (;;) {
    Variant element;
    ULONG fetched = 0;
    if (walk->Next(1, &element, &fetched) != S_OK) break;
    ASSERT_EQ(element.vt, VT_DISPATCH);
    ++walked;
  }
  EXPECT_EQ(walked, count);
  Variant two[2];
  EXPECT_EQ(walk->Next(2, two, nullptr), E_POINTER);
}

// A session object whose provider session left before it was made fails
// every member as a removed one, instead of calling through nothing.
TEST_F(SessionsTest, ASessionWithoutItsProviderSessionFailsEachMember) {
  ProxyPtr<UlmecProxy::ISessionCollectionProxy> provider;
  UlmecProxy::CreateSessionCollectionProxy(provider);
  const UlmecProxy::ISessionProxy::CSessionProxyConstructorContext gone(4711);
  auto context = CProxyContext<UlmecProxy::ISessionCollectionProxy>::Make(provider.get(), &gone);
  ASSERT_TRUE(context);
  ComPtr<IULSession> s;
  ASSERT_EQ(CreateObject<ULSession>(IID_IULSession, s.put_void(), *context), S_OK);
  Bstr name;
  EXPECT_EQ(s->get_Name(name.put()), ULMEC_E_SS_NOTINCOLLECTION);
  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(s->Open(Unit(), Variant(), Variant(), &ok), ULMEC_E_SS_NOTINCOLLECTION);
  EXPECT_EQ(s->Close(&ok), ULMEC_E_SS_NOTINCOLLECTION);
  EXPECT_EQ(s->IsValid(&ok), S_OK);
  EXPECT_EQ(ok, VARIANT_FALSE);
  ComPtr<IULSessionTransactionErrors> te;
  ASSERT_EQ(s->QueryInterface(IULSessionTransactionErrors::Iid(), te.put_void()), S_OK);
  LONG n = 0;
  EXPECT_EQ(te->Count(&n), ULMEC_E_SS_NOTINCOLLECTION);
  TakeError();
}

}  // namespace
}  // namespace Ulmec::test
