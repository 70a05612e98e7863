// The provider's model object collections over a session's model: class ids
// and names, lookups by name, adding and deleting objects in a transaction,
// the depth-first object walk with its filters and count, and model objects.
#include <memory>
#include <string>
#include <vector>

#include "automation/autoapi/apiobjects/message_text.h"
#include "automation/autoapi/tests/provider_fixture.h"
#include "platform/core/services.h"
#include "procdata/core/heap.h"
#include "procdata/objectapi/zq_activity.h"
#include "procdata/objectapi/zq_cost.h"
#include "procdata/objectapi/zq_diagram.h"
#include "procdata/objectapi/zq_model.h"
#include "procdata/objectapi/zq_resources.h"
#include "procdata/objectapi/zq_tevro.h"
#include "procdata/objectapi/zq_tree.h"
#include "procdata/objectapi/zq_udp.h"
#include "procdata/objectapi/zq_udp_values.h"

namespace Ulmec::test {
namespace {

using QuorbaProxy::ClassIdToTypeCode;
using QuorbaProxy::OriginIdOf;
using QuorbaProxy::TypeCodeToClassId;
using UlmecProxy::IModelObjectCollectionProxy;
using UlmecProxy::IModelObjectIteratorProxy;
using UlmecProxy::IModelObjectProxy;
using UlmecProxy::ISessionProxy;
using UlmecProxy::ProxyException;
using Context = IModelObjectCollectionProxy::CModelObjectCollectionProxyConstructorContext;

// These are the class codes the tree reports through GetObjectType. The provider's interfaces take
// a PtUCClassId instead, so the tests pass a code through TypeCodeToClassId first.
constexpr ZQClassId kModel = ZQModel::kClassId, kActivity = ZQActivity::kClassId,
                    kDiagram = ZQDiagram::kClassId, kUdpInstance = ZQUDPInstance::kClassId,
                    kUdpValue = ZQUDPValue::kClassId;

// The classes of user-defined properties: categories, definitions, instances
// and values.
bool IsUserDefined(ZQClassId type) {
  // The flag mask test holds both halves of its split against this list. A class with flag 2 that
  // is not named here fails its first loop, and a named class without that flag fails its second.
  return type == ZQUDPCategory::kClassId || type == ZQUDPDefinition::kClassId ||
         type == ZQUDPInstance::kClassId || type == ZQUDPValue::kClassId;
}

// An object of the reference walk and its distance from the root.
struct Seen {
  ZQBase* object;
  // A direct child has distance 1, because the walk starts at 0 for its root and does not record
  // the root itself.
  long distance;
};

// Pre-order of everything below object, children in child-array order.
void ReferenceWalk(ZQBase* object, long distance, std::vector<Seen>& out) {
  // An object that cannot hold children ends the recursion here, and so does a null object.
  auto* children = dynamic_cast<ZQChildren*>(object);
  if (!children) return;
  for (ZQBase* child : children->GetChildArray()) {
    // The child is recorded before its own children are visited, which makes the order pre-order.
    // R with A {A1, A2} and B gives A at 1, A1 at 2, A2 at 2, B at 1. The tests compare whole
    // sequences, so this order must stay.
    out.push_back({child, distance + 1});
    ReferenceWalk(child, distance + 1, out);
  }
}

// One session over one model serves a test. SessionCollection, Collection, Object and Begin all go
// through session_, so a test first calls OpenInSession or carries out the same steps itself.
class ObjectsTest : public ProviderTest {
 protected:
  void SetUp() override {
    ProviderTest::SetUp();
    UlmecProxy::CreateSessionCollectionProxy(sessions_);
    units_ = Units();
    // Opening a model may ask about new object ids; the scripted boxes
    // start once the model is open.
    previousBoxes_ =
        pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(
            std::make_shared<pm::platform::HeadlessMessageBox>()));
    // The scripted box is made here but installed only at the end of OpenInSession. Questions
    // asked during the open go to the headless box, so Calls() holds only what the test itself
    // caused.
    boxes_ = std::make_shared<pm::platform::ScriptedMessageBox>();
  }
  void TearDown() override {
    // The service that SetUp displaced goes back in, so that this test's scripted box does not
    // stay installed for the next test.
    pm::platform::InstallService(previousBoxes_);
    // Release runs in the reverse order of creation: the collections built on the session's
    // collection, the session, the units, and last the session collection the session was made
    // from.
    held_.clear();
    session_.Reset();
    units_.Reset();
    sessions_.Reset();
    ProviderTest::TearDown();
  }

  // Opens a model file in a new session; the model's root object.
  ZQModel* OpenInSession(const std::string& path) {
    // The tag identifies the model from here on: Open, FindModel, FindObject and Remove all take
    // it.
    tag_ = TagOf(units_->Add(path, ""));
    // CreateSession hands back a constructor context and not a session. The session proxy is then
    // built from that context and the session collection.
    auto context = sessions_->CreateSession();
    UlmecProxy::CreateSessionProxy(session_, sessions_.get(), context.get());
    session_->Open(tag_, 0, 0);
    pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(boxes_));
    // The result is null when no model is found under the tag, so callers assert on it before they
    // use the tree.
    return Root().FindModel(tag_);
  }
  IModelObjectCollectionProxy* SessionCollection() { return session_->GetModelObjects(); }

  // The defaults set no depth bound, no class list and no flag masks. The root is given by id and
  // need not exist, in which case the walk is empty.
  IModelObjectCollectionProxy* Collection(const PtUCObjectId& root, long depth = -1,
                                          std::vector<PtUCClassId> classes = {}, long on = 0,
                                          long off = 0) {
    ProxyPtr<IModelObjectCollectionProxy> c;
    const Context context(root, depth, std::move(classes), on, off);
    UlmecProxy::CreateModelObjectCollectionProxy(c, SessionCollection(), &context);
    // The local pointer ends with this function. The copy in held_ keeps the returned raw pointer
    // valid until TearDown, even after a test has closed the session.
    held_.push_back(c);
    return c.get();
  }
  static ProxyPtr<IModelObjectIteratorProxy> Walker(IModelObjectCollectionProxy* c) {
    // The new iterator is not positioned yet, so IsDone is true until First is called. GetCount
    // can be asked right away.
    ProxyPtr<IModelObjectIteratorProxy> it;
    UlmecProxy::CreateModelObjectIteratorProxy(it, c);
    return it;
  }
  // The ids a walk yields, from First.
  static std::vector<PtUCObjectId> Walk(IModelObjectIteratorProxy* it) {
    std::vector<PtUCObjectId> ids;
    // First restarts the walk, so an iterator that has already moved still gives the full list.
    // The id is copied out at every stop because the iterator refills its context after Next.
    for (it->First(); !it->IsDone(); it->Next()) ids.push_back(it->GetCurrentContext()->m_objectId);
    return ids;
  }
  static std::vector<PtUCObjectId> Walk(IModelObjectCollectionProxy* c) {
    // The temporary iterator lives until the end of the full expression, and so outlasts the inner
    // walk that uses its raw pointer.
    return Walk(Walker(c).get());
  }
  // An id that names no object still gives a proxy, which then reports empty values and throws
  // when asked for its name.
  ProxyPtr<IModelObjectProxy> Object(const PtUCObjectId& id) {
    ProxyPtr<IModelObjectProxy> o;
    const IModelObjectProxy::CModelObjectProxyConstructorContext context(id);
    UlmecProxy::CreateModelObjectProxy(o, SessionCollection(), &context);
    return o;
  }
  bool Begin() {
    // The transaction id is dropped here. A test that has to commit calls BeginTransaction itself
    // and keeps the id.
    pm::com::Variant id;
    return session_->BeginTransaction(&id);
  }
  // False (and nothing kept) when the object's class has no name.
  static bool Name(ZQBase* object, const char* name) {
    uProp value = ZQNullValue();
    value.pszVal = pm::procdata::DupText(name);
    // A result of 0 or more means the object took the value, and the copied text is then no longer
    // this function's to free. After a refusal the copy still belongs here and is freed below.
    if (object->SetProperty(147, value) >= 0) return true;
    farzfree(value.pszVal);
    return false;
  }
  // Root R (an activity of the model) with A {A1, A2} and B {B1}: UDP
  // instances holding UDP values.
  struct Tree {
    ZQBase *r, *a, *a1, *a2, *b, *b1;
  };
  static Tree MakeTree(ZQModel* model) {
    Tree t{};
    // Creation order matters. Children stand in the order they were made, so a walk below R gives
    // A, A1, A2, B, B1, which is the sequence the walk tests expect.
    t.r = CreateZQObject(model, kActivity, PtUCObjectId());
    t.a = CreateZQObject(t.r, kUdpInstance, PtUCObjectId());
    t.a1 = CreateZQObject(t.a, kUdpValue, PtUCObjectId());
    t.a2 = CreateZQObject(t.a, kUdpValue, PtUCObjectId());
    t.b = CreateZQObject(t.r, kUdpInstance, PtUCObjectId());
    t.b1 = CreateZQObject(t.b, kUdpValue, PtUCObjectId());
    return t;
  }
  static std::vector<PtUCObjectId> Ids(std::initializer_list<ZQBase*> objects) {
    // Walks yield ids and not pointers, so the expected objects are turned into ids and a whole
    // sequence can be compared at once.
    std::vector<PtUCObjectId> ids;
    for (ZQBase* o : objects) ids.push_back(OriginIdOf(o));
    return ids;
  }
  std::string RichSample() {
    const std::string path = (pm::test::TempDir() / "rich.xv1").string();
    // These checks are EXPECT because ASSERT needs a function that returns void. After a failure
    // the path is still returned, and the caller's assertion on the opened model is the next stop.
    EXPECT_EQ(NGInit1(), 1);
    EXPECT_TRUE(pm::samples::WriteRichSampleModel(path));
    NGUnInit1();
    // The pointer is cleared so that the open that follows does not start with the one left from
    // writing the sample.
    gp_cm = nullptr;
    return path;
  }

  ProxyPtr<UlmecProxy::ISessionCollectionProxy> sessions_;
  ProxyPtr<UlmecProxy::IPUCollectionProxy> units_;
  ProxyPtr<ISessionProxy> session_;
  PtUCObjectId tag_;
  std::vector<ProxyPtr<IModelObjectCollectionProxy>> held_;
  std::shared_ptr<pm::platform::ScriptedMessageBox> boxes_;
  std::shared_ptr<pm::platform::MessageBoxService> previousBoxes_;
};

// Sets the second GUID field and the number freely, to build ids that carry more than a class code
// and show that those parts are ignored.
PtUCClassId ClassWith(std::uint32_t data1, std::uint16_t data2, DWORD number) {
  GUID guid{};
  guid.Data1 = data1;
  guid.Data2 = data2;
  return PtUCClassId(PtUCId(reinterpret_cast<const BYTE*>(&guid), number));
}

// ------------------------------------------------------------------- classes

TEST_F(ObjectsTest, ClassIdsAndNamesTranslateWhileTheRootExists) {
  ASSERT_NE(OpenInSession(Sample()), nullptr);
  // The collection is made while the model is open and kept to the end of the test, where the same
  // object has to answer with empty results.
  IModelObjectCollectionProxy* c = Collection(SessionCollection()->GetRoot());

  const PtUCClassId model = c->GetClassIdByName("ZQModel");
  // The class code sits in Data1 alone; 0x3EF is 1007 in decimal.
  EXPECT_EQ(model.GetGuid().Data1, 0x3EFu);
  EXPECT_EQ(model, ClassWith(0x3EF, 0, 0)) << "other GUID fields and the number are 0";
  struct NameCase {
    const char* name;
    bool found;
  };
  // A name has to match a class name exactly, including its case. An empty name finds nothing.
  for (const NameCase& n :
       {NameCase{"ZQActivity", true}, NameCase{"zqmodel", false}, NameCase{"ZQMODEL", false},
        NameCase{"NoSuchClass", false}, NameCase{"", false},
        // the name a number that is no class is shown by
        NameCase{"Object 1100", false}}) {
    const PtUCClassId id = c->GetClassIdByName(n.name);
    // A miss is reported as the null class id and not as an exception, so found is judged by
    // comparing with a default PtUCClassId.
    EXPECT_EQ(id != PtUCClassId(), n.found) << n.name;
    if (n.found) {
      EXPECT_EQ(c->GetClassName(id), n.name);
    }
  }

  struct IdCase {
    PtUCClassId id;
    std::string name;
  };
  const std::string activity = ZQBase::GetObjectClassName(kActivity);
  // The first id has Data1 0, and its 7 and 3 elsewhere do not make it a class. The other two
  // carry the activity's code, and the stray number 9 or second field 4 does not change the name.
  for (const IdCase& k :
       {IdCase{ClassWith(0, 7, 3), ""}, IdCase{ClassWith(NumberOf(kActivity), 0, 9), activity},
        IdCase{ClassWith(NumberOf(kActivity), 4, 0), activity}}) {
    EXPECT_EQ(c->GetClassName(k.id), k.name);
    EXPECT_EQ(c->IsValidClass(k.id), !k.name.empty());
  }
  // Validity here means having a name. A number that is no class still gets one in the style of
  // Object 1100, so 123456 passes, although the lookup by name refuses such a name.
  EXPECT_TRUE(c->IsValidClass(ClassWith(123456, 0, 0))) << "every non-zero code has a name";

  // Once the session is closed and the unit removed, the collection's root can no longer be found.
  // The same ids and names that translated above then give false, an empty name or the null class
  // id.
  session_->Close();
  units_->Remove(tag_);
  EXPECT_FALSE(c->IsValidClass(TypeCodeToClassId(kActivity))) << "the model was closed";
  EXPECT_EQ(c->GetClassName(TypeCodeToClassId(kActivity)), "");
  EXPECT_EQ(c->GetClassIdByName("ZQModel"), PtUCClassId());
  EXPECT_TRUE(Walk(c).empty());
}

// ------------------------------------------------------------------- lookups

TEST_F(ObjectsTest, FindByNameTakesTheFirstInTheWalkAndHonoursClassListAndDepth) {
  ZQModel* model = OpenInSession(Sample());
  ASSERT_NE(model, nullptr);
  Tree t = MakeTree(model);
  ZQBase* twin2 = CreateZQObject(model, kActivity, PtUCObjectId());
  ZQBase* twin1 = CreateZQObject(model, kActivity, PtUCObjectId());
  // The twins are named in the opposite order to their creation, so the lookup below can only be
  // explained by position in the child array and not by which object was named first.
  ASSERT_TRUE(Name(twin1, "Twin"));
  ASSERT_TRUE(Name(twin2, "Twin"));
  const PtUCClassId act = TypeCodeToClassId(kActivity);

  // twin2 was made first, so it comes first in the model's child array.
  EXPECT_EQ(Collection(SessionCollection()->GetRoot())->Collect("Twin", act), OriginIdOf(twin2));
  EXPECT_EQ(Collection(SessionCollection()->GetRoot())->Collect("twin", act), PtUCObjectId())
      << "case";
  EXPECT_EQ(
      Collection(SessionCollection()->GetRoot())->Collect("Twin", TypeCodeToClassId(kDiagram)),
      PtUCObjectId());
  // The list admits only diagrams while the lookup asks for an activity. Both conditions have to
  // hold, so nothing matches.
  EXPECT_EQ(Collection(SessionCollection()->GetRoot(), -1, {TypeCodeToClassId(kDiagram)})
                ->Collect("Twin", act),
            PtUCObjectId())
      << "a class outside a non-empty list";
  EXPECT_EQ(Collection(SessionCollection()->GetRoot(), -1, {act})->Collect("Twin", act),
            OriginIdOf(twin2));
  // The null class id does not stand for any class; with it even an existing name is not found.
  EXPECT_EQ(Collection(SessionCollection()->GetRoot())->Collect("Twin", PtUCClassId()),
            PtUCObjectId());

  // A named object two levels below the model root: found with depth 2
  // (and -1), not with 1 or 0.
  struct Pair {
    ZQClassId parent, child;
  };
  ZQBase* deep = nullptr;
  // A pair may fail because an object cannot be created or its class takes no name, so pairs are
  // tried until one gives a named grandchild of the model. Objects left by a failed pair stay in
  // the model but do not carry the name.
  for (const Pair& pair :
       {Pair{ZQTevroEntity::kClassId, ZQTevroAttribute::kClassId},
        Pair{kActivity, ZQActivityCost::kClassId}, Pair{ZQPalette::kClassId, ZQColor::kClassId}}) {
    ZQBase* parent = CreateZQObject(model, pair.parent, PtUCObjectId());
    ZQBase* child = parent ? CreateZQObject(parent, pair.child, PtUCObjectId()) : nullptr;
    if (child && Name(child, "Deep one")) {
      deep = child;
      break;
    }
  }
  ASSERT_NE(deep, nullptr);
  // The class is read from the object that was made, since it depends on which pair succeeded.
  const PtUCClassId deepClass = TypeCodeToClassId(deep->GetObjectType());
  const PtUCObjectId root = SessionCollection()->GetRoot();
  // The parent stands at depth 1 and the named child at depth 2, so 2 is the smallest bound that
  // reaches it. Bound 1 stops at the parent and 0 yields nothing.
  EXPECT_EQ(Collection(root, 2)->Collect("Deep one", deepClass), OriginIdOf(deep));
  EXPECT_EQ(Collection(root, -1)->Collect("Deep one", deepClass), OriginIdOf(deep));
  EXPECT_EQ(Collection(root, 1)->Collect("Deep one", deepClass), PtUCObjectId());
  EXPECT_EQ(Collection(root, 0)->Collect("Deep one", deepClass), PtUCObjectId());
  (void)t;
}

// ------------------------------------------------------------------- changes

TEST_F(ObjectsTest, AddAndDeleteNeedATransactionAndAddChecksTheRootsChildTypes) {
  ZQModel* model = OpenInSession(Sample());
  ASSERT_NE(model, nullptr);
  // The class list admits only diagrams, while the changes below concern activities. The list
  // filters what a walk yields and does not limit what may be added or deleted.
  IModelObjectCollectionProxy* c =
      Collection(SessionCollection()->GetRoot(), -1, {TypeCodeToClassId(kDiagram)});

  // Starting from S_OK makes a call that returns without throwing fail the comparison after the
  // catch.
  HRESULT code = S_OK;
  try {
    c->AddObject(PtUCClassId(), PtUCObjectId());  // not even a class: the transaction comes first
  } catch (const ProxyException& e) {
    code = e.GetCode();
    EXPECT_EQ(e.GetMessage(), "There is no transaction activated to modify model data.");
  }
  EXPECT_EQ(code, ULMEC_E_SS_TRANSACTION);
  // The check above compares the macro with itself and would follow a change of its value, so this
  // one pins the number. It is compared as unsigned because an HRESULT with the top bit set is
  // negative.
  EXPECT_EQ(static_cast<unsigned>(ULMEC_E_SS_TRANSACTION), 0x80040428u);

  ZQBase* top = nullptr;
  // Without a break the loop keeps the last activity in the child array; any activity would serve.
  for (ZQBase* child : model->GetChildArray())
    if (child->GetObjectType() == kActivity) top = child;
  ASSERT_NE(top, nullptr);
  // Refusals are returned to the caller, never shown: a script runs
  // unattended.
  code = S_OK;
  try {
    c->DeleteObject(OriginIdOf(top));
  } catch (const ProxyException& e) {
    code = e.GetCode();
    EXPECT_EQ(e.GetMessage(), "There is no transaction activated to modify model data.");
  }
  EXPECT_EQ(code, ULMEC_E_SS_TRANSACTION);
  EXPECT_TRUE(boxes_->Calls().empty());
  // ToDelete is the mark a delete leaves on the object. It is still clear, so the refused call
  // changed nothing.
  EXPECT_FALSE(top->ToDelete());

  // The transaction is not committed in this test; the changes are checked in the live tree only.
  ASSERT_TRUE(Begin());
  // The null requested id lets the model object interface choose.
  const PtUCObjectId made = c->AddObject(TypeCodeToClassId(kActivity), PtUCObjectId());
  ASSERT_NE(made, PtUCObjectId());
  ZQBase* object = Root().FindObject(tag_, made);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetObjectType(), kActivity);
  EXPECT_EQ(object->GetOwner(), model) << "under the root whatever the class list";

  // A caller may also ask for a particular id. This one has its own GUID and number, and AddObject
  // must return it unchanged.
  GUID wanted{};
  wanted.Data1 = 0xABCD;
  const PtUCObjectId requested(reinterpret_cast<const BYTE*>(&wanted), 77);
  EXPECT_EQ(c->AddObject(TypeCodeToClassId(kActivity), requested), requested);

  code = S_OK;
  try {
    // MakeTree puts UDP values under a UDP instance. Directly under the model they are refused
    // even inside a transaction, and the message names both the child's class and the root's.
    c->AddObject(TypeCodeToClassId(kUdpValue), PtUCObjectId());
  } catch (const ProxyException& e) {
    code = e.GetCode();
    EXPECT_EQ(e.GetMessage(),
              "Object of ZQUDPValue class cannot be accepted as a child for an object of ZQModel "
              "class.");
  }
  EXPECT_EQ(code, ULMEC_TEVRO_CLASS1);
  EXPECT_TRUE(boxes_->Calls().empty());

  // The activity lies outside this diagram collection but inside the model.
  EXPECT_TRUE(c->DeleteObject(OriginIdOf(top)));
  // Deleting marks the object and leaves it in memory at this point, which is why top can still be
  // read and its id passed again below.
  EXPECT_TRUE(top->ToDelete());
  GUID absent{};
  absent.Data1 = 0x5151;
  // An unknown id, and an object already removed, are the caller's error.
  EXPECT_THROW(c->DeleteObject(PtUCObjectId(reinterpret_cast<const BYTE*>(&absent), 1)),
               UlmecProxy::ProxyException);
  // The object can still be reached through the pointer, but its mark makes a second delete an
  // error just like an unknown id.
  EXPECT_THROW(c->DeleteObject(OriginIdOf(top)), UlmecProxy::ProxyException);
  EXPECT_TRUE(boxes_->Calls().empty()) << "nothing is shown";
  EXPECT_TRUE(boxes_->Errors().empty());
}

// An activity added to a blank model through the provider, committed and
// saved, is in the file when it is opened again.
TEST_F(ObjectsTest, AnActivityAddedToABlankModelIsSavedAndOpensAgain) {
  pm::com::Variant blank;
  blank.vt = VT_UI1;
  blank.bVal = 1;
  PtUCObjectId tag;
  // There is no file yet, so Create reports the new unit's id through tag. OpenInSession starts
  // from a path, which is why its session steps are repeated below.
  ASSERT_NE(units_->Create(&tag, {{"Name", pm::com::Variant(std::string_view("Blank"))},
                                  {"UseBlankModel", blank}}),
            nullptr);
  tag_ = tag;
  auto context = sessions_->CreateSession();
  UlmecProxy::CreateSessionProxy(session_, sessions_.get(), context.get());
  session_->Open(tag_, 0, 0);
  pm::platform::InstallService(std::static_pointer_cast<pm::platform::MessageBoxService>(boxes_));

  pm::com::Variant tx;
  // The id is kept because CommitTransaction needs it; the fixture's Begin would drop it.
  ASSERT_TRUE(session_->BeginTransaction(&tx));
  const PtUCObjectId made = Collection(SessionCollection()->GetRoot())
                                ->AddObject(TypeCodeToClassId(kActivity), PtUCObjectId());
  ASSERT_NE(made, PtUCObjectId());
  // The name is set on the object itself and not through the provider, but still before the
  // commit.
  ASSERT_TRUE(Name(Root().FindObject(tag_, made), "Only activity"));
  ASSERT_TRUE(session_->CommitTransaction(tx));
  const std::string path = (pm::test::TempDir() / "one-activity.xv1").string();
  ASSERT_TRUE(units_->Save(tag_, 1, "tevro://" + path, ""));
  // The live model is let go before the file is added again, so what is found afterwards comes
  // from the file and not from memory.
  session_->Close();
  units_->Remove(tag_);

  // The blank model's palette and fonts get new ids at this open, and the
  // save that is offered for them is declined.
  boxes_->Answer(IDNO);
  // Unlike in OpenInSession, the scripted box is already installed during this open. Its questions
  // are therefore recorded and use up the answer queued above.
  tag_ = TagOf(units_->Add(path, ""));
  // A failed load would be told in a message box, so every recorded text is searched for that
  // wording and printed if it is found.
  for (const auto& call : boxes_->Calls())
    EXPECT_EQ(call.text.find("Cannot process model data"), std::string::npos) << call.text;
  // No session is opened a second time; adding the unit is enough for the model to be found under
  // its new tag.
  ZQModel* back = Root().FindModel(tag_);
  ASSERT_NE(back, nullptr) << "the saved model opens again";
  // Comparing the whole list checks the number as well as the name: a lost, renamed or doubled
  // activity fails.
  std::vector<std::string> names;
  for (ZQBase* child : back->GetChildArray())
    if (child && child->GetObjectType() == kActivity)
      names.push_back(CQuorbaProxy::ReadName(child));
  EXPECT_EQ(names, std::vector<std::string>{"Only activity"});
}

// ------------------------------------------------------------------- the walk

TEST_F(ObjectsTest, TheWalkIsPreOrderWithinTheDepthBound) {
  ZQModel* model = OpenInSession(Sample());
  ASSERT_NE(model, nullptr);
  const Tree t = MakeTree(model);
  ASSERT_NE(t.b1, nullptr);
  const PtUCObjectId r = OriginIdOf(t.r);
  struct DepthCase {
    long depth;
    std::vector<PtUCObjectId> expected;
  };
  const std::vector<PtUCObjectId> all = Ids({t.a, t.a1, t.a2, t.b, t.b1});
  // Below R, A and B are at depth 1 and the three UDP values at depth 2. Bound 1 therefore gives
  // two objects, and 2 or 3 gives all five. Only -1 lifts the bound: -2 and -100 yield nothing,
  // just like 0.
  for (const DepthCase& d :
       {DepthCase{-1, all}, DepthCase{2, all}, DepthCase{3, all}, DepthCase{1, Ids({t.a, t.b})},
        DepthCase{0, {}}, DepthCase{-2, {}}, DepthCase{-100, {}}}) {
    IModelObjectCollectionProxy* c = Collection(r, d.depth);
    EXPECT_EQ(Walk(c), d.expected) << "depth " << d.depth;
    // The count respects the depth bound and is asked of a fresh iterator, so it does not need
    // First.
    EXPECT_EQ(Walker(c)->GetCount(), static_cast<long>(d.expected.size())) << "depth " << d.depth;
  }

  // The class filter descends through objects of other classes.
  IModelObjectCollectionProxy* values = Collection(r, -1, {TypeCodeToClassId(kUdpValue)});
  // A and B do not appear themselves, yet their children are reached, in the order of the
  // unfiltered walk.
  EXPECT_EQ(Walk(values), Ids({t.a1, t.a2, t.b1}));
  EXPECT_EQ(Walker(values)->GetCount(), 3);

  // Over the whole sample: the activities in the reference pre-order.
  std::vector<Seen> reference;
  ReferenceWalk(model, 0, reference);
  std::vector<PtUCObjectId> activities;
  for (const Seen& s : reference)
    if (s.object->GetObjectType() == kActivity) activities.push_back(OriginIdOf(s.object));
  // With fewer activities the comparison of order below would show little.
  ASSERT_GT(activities.size(), 2u);
  IModelObjectCollectionProxy* acts =
      Collection(SessionCollection()->GetRoot(), -1, {TypeCodeToClassId(kActivity)});
  EXPECT_EQ(Walk(acts), activities);
  EXPECT_EQ(Walker(acts)->GetCount(), static_cast<long>(activities.size()));
  // Neither side counts the model itself: the reference records only what lies below its root, and
  // the walk does not yield its root.
  EXPECT_EQ(Walker(Collection(SessionCollection()->GetRoot()))->GetCount(),
            static_cast<long>(reference.size()));
}

TEST_F(ObjectsTest, FlagMasksSplitUserDefinedObjectsAndLeaveTheCountAlone) {
  // The rich sample is used because the split needs user-defined objects; the assertion that user
  // is not empty guards against a test that compares nothing.
  ZQModel* model = OpenInSession(RichSample());
  ASSERT_NE(model, nullptr);
  const PtUCObjectId root = SessionCollection()->GetRoot();
  const long total = Walker(Collection(root))->GetCount();
  // The same bit is used once as the on mask, which keeps objects that have it, and once as the
  // off mask, which drops them. The two walks therefore share no object and together make up the
  // total.
  IModelObjectCollectionProxy* on = Collection(root, -1, {}, 2, 0);
  IModelObjectCollectionProxy* off = Collection(root, -1, {}, 0, 2);
  const std::vector<PtUCObjectId> user = Walk(on);
  const std::vector<PtUCObjectId> other = Walk(off);
  ASSERT_FALSE(user.empty());
  EXPECT_EQ(static_cast<long>(user.size() + other.size()), total);
  for (const PtUCObjectId& id : user) {
    const ZQClassId type = Root().FindObject(tag_, id)->GetObjectType();
    EXPECT_TRUE(IsUserDefined(type)) << NumberOf(type);
  }
  for (const PtUCObjectId& id : other) {
    const ZQClassId type = Root().FindObject(tag_, id)->GetObjectType();
    EXPECT_FALSE(IsUserDefined(type)) << NumberOf(type);
  }
  // The masks act only while walking. GetCount respects the depth bound and the class list but not
  // the masks, so it cannot serve as the number of steps in a masked walk.
  EXPECT_EQ(Walker(on)->GetCount(), total);
  EXPECT_EQ(Walker(off)->GetCount(), total);
  // The model reports flags 5, which contains bit 4, and it is the root here. The empty result
  // shows that the mask does not bring the root in, and that nothing below it has the bit.
  EXPECT_TRUE(Walk(Collection(root, -1, {}, 4, 0)).empty()) << "the root is never yielded";
}

TEST_F(ObjectsTest, IteratorStatesCloneContextsAndAbsentRoots) {
  ZQModel* model = OpenInSession(Sample());
  ASSERT_NE(model, nullptr);
  const Tree t = MakeTree(model);
  ProxyPtr<IModelObjectIteratorProxy> it = Walker(Collection(OriginIdOf(t.r)));
  EXPECT_TRUE(it->IsDone()) << "not positioned before First";
  // Next does not start a walk; before First it leaves the iterator done.
  it->Next();
  EXPECT_TRUE(it->IsDone());
  it->First();
  const auto* context = it->GetCurrentContext();
  EXPECT_EQ(context, it->GetCurrentContext());
  EXPECT_EQ(context->m_objectId, OriginIdOf(t.a));
  it->Next();
  EXPECT_EQ(it->GetCurrentContext()->m_objectId, OriginIdOf(t.a1)) << "filled anew after Next";
  // The pointer was fetched while the walk stood on A, yet its clone carries A1. The iterator
  // keeps one context object and refills it, so a caller that wants to hold on to a position has
  // to clone the context.
  std::unique_ptr<UlmecProxy::IProxyConstructorContext> copy = context->Clone();
  auto* plain = dynamic_cast<IModelObjectProxy::CModelObjectProxyConstructorContext*>(copy.get());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->m_objectId, OriginIdOf(t.a1));
  // The clone is the plain constructor context with the id and not the iterator's own context
  // type.
  EXPECT_EQ(dynamic_cast<QuorbaProxy::CQuorbaObjectIteratorImpl::__Context*>(copy.get()), nullptr);

  ProxyPtr<IModelObjectIteratorProxy> clone;
  // The clone covers the same collection but does not take over the position: it starts
  // unpositioned although the original stands on A1.
  it->Clone(clone);
  ASSERT_TRUE(clone);
  EXPECT_NE(clone.get(), it.get());
  EXPECT_TRUE(clone->IsDone()) << "done until First";
  EXPECT_EQ(Walk(clone.get()), Ids({t.a, t.a1, t.a2, t.b, t.b1}));
  EXPECT_EQ(it->GetCurrentContext()->m_objectId, OriginIdOf(t.a1)) << "the original stays";
  ProxyPtr<IModelObjectIteratorProxy> self = it;
  // The target already holds this very iterator, and the pointer is left as it was, whereas the
  // empty target above received a new object.
  it->Clone(self);
  EXPECT_EQ(self.get(), it.get());

  GUID absent{};
  absent.Data1 = 0x7777;
  ProxyPtr<IModelObjectIteratorProxy> none =
      Walker(Collection(PtUCObjectId(reinterpret_cast<const BYTE*>(&absent), 0)));
  // An absent root is not an error: collection and iterator are created as usual, and the walk is
  // simply empty.
  none->First();
  EXPECT_TRUE(none->IsDone());
  EXPECT_EQ(none->GetCount(), 0);
}

TEST_F(ObjectsTest, AWalkEndsWhenItsModelIsReplacedAndFirstStartsAfresh) {
  ZQModel* model = OpenInSession(Sample());
  ASSERT_NE(model, nullptr);
  ProxyPtr<IModelObjectIteratorProxy> it = Walker(Collection(SessionCollection()->GetRoot()));
  // The cast gives access to GetCurrentObject, which shows whether the iterator still holds a
  // pointer into the tree.
  auto* walker = static_cast<QuorbaProxy::CQuorbaObjectIteratorImpl*>(it.get());
  it->First();
  it->Next();
  ASSERT_FALSE(it->IsDone());
  ASSERT_TRUE(session_->RefreshModel());  // frees the tree the walk stands in
  // The iterator has to notice the replaced tree without being told. It reports done and gives a
  // null object instead of a pointer into freed memory, and Next does not revive it.
  EXPECT_TRUE(it->IsDone());
  EXPECT_EQ(walker->GetCurrentObject(), nullptr);
  it->Next();
  EXPECT_TRUE(it->IsDone());
  it->First();  // from the root id again, over the new tree
  // First looks up the root by id, so it can land on an object only when that id is found in the
  // new tree.
  if (Root().FindObject(tag_, SessionCollection()->GetRoot())) {
    EXPECT_FALSE(it->IsDone());
  }

  // The second half repeats the check for a closed model. The walk is positioned again first, so
  // that IsDone turns from false to true through the close alone.
  it->First();
  ASSERT_FALSE(it->IsDone());
  session_->Close();
  units_->Remove(tag_);
  EXPECT_TRUE(it->IsDone()) << "the model was closed";
  it->Next();
  EXPECT_EQ(walker->GetCurrentObject(), nullptr);
}

// ------------------------------------------------------------------- model objects

TEST_F(ObjectsTest, ModelObjectsReportClassFlagsNameAndOwnerOrEmptyWhenAbsent) {
  ZQModel* model = OpenInSession(Sample());
  ASSERT_NE(model, nullptr);
  const Tree t = MakeTree(model);
  ASSERT_TRUE(Name(t.r, "Root activity"));
  struct ObjectCase {
    ZQBase* object;
    long flags;
    std::string name;
    ZQBase* owner;
  };
  // The model reports flags 5, an ordinary activity 0, and UDP objects 2, whatever their depth.
  // The model is the one case without an owner.
  for (const ObjectCase& k : {ObjectCase{model, 5, pm::samples::kSampleModelName, nullptr},
                              ObjectCase{t.r, 0, "Root activity", model},
                              ObjectCase{t.a, 2, "", t.r}, ObjectCase{t.b1, 2, "", t.b}}) {
    ProxyPtr<IModelObjectProxy> o = Object(OriginIdOf(k.object));
    const ZQClassId type = k.object->GetObjectType();
    EXPECT_EQ(o->GetObjectId(), OriginIdOf(k.object));
    EXPECT_EQ(o->GetClassId(), TypeCodeToClassId(type));
    EXPECT_EQ(QuorbaProxy::ObjectClassOf(o->GetClassId()), type);
    EXPECT_EQ(o->GetClassName(), ZQBase::GetObjectClassName(type));
    EXPECT_EQ(o->GetFlags(), k.flags) << NumberOf(type);
    // An empty name in a case means that the name is not compared.
    if (!k.name.empty()) {
      EXPECT_EQ(o->GetName(), k.name);
    }
    EXPECT_TRUE(o->IsValid());
    // The context of an object is its owner's id: R gives the model's id, B1 gives B's, and the
    // model gives the null id.
    EXPECT_EQ(o->GetContext(), k.owner ? OriginIdOf(k.owner) : PtUCObjectId());
    EXPECT_EQ(static_cast<QuorbaProxy::CQuorbaModelObjectImpl*>(o.get())->GetSessionId(),
              session_->GetSessionId());
  }
  EXPECT_EQ(Object(SessionCollection()->GetRoot())->GetClassName(), "ZQModel");

  GUID absent{};
  absent.Data1 = 0x4242;
  const PtUCObjectId missing(reinterpret_cast<const BYTE*>(&absent), 3);
  ProxyPtr<IModelObjectProxy> ghost = Object(missing);
  // The proxy keeps the id it was made with although nothing is found under it. The other getters
  // return empty values; GetName alone throws.
  EXPECT_EQ(ghost->GetObjectId(), missing);
  EXPECT_EQ(ghost->GetClassId(), PtUCClassId());
  EXPECT_EQ(ghost->GetClassName(), "");
  EXPECT_THROW(ghost->GetName(), UlmecProxy::ProxyException) << "no object, no name";
  EXPECT_EQ(ghost->GetFlags(), 0);
  EXPECT_FALSE(ghost->IsValid());
  EXPECT_EQ(ghost->GetContext(), PtUCObjectId());

  // Cached class, fresh validity once the model is gone.
  ProxyPtr<IModelObjectProxy> r = Object(OriginIdOf(t.r));
  session_->Close();
  units_->Remove(tag_);
  EXPECT_FALSE(r->IsValid());
  EXPECT_THROW(r->GetName(), UlmecProxy::ProxyException);
  // The proxy was asked nothing before the close, so its class was settled when it was made. The
  // collection's GetClassName differs: it gives an empty name once the model is gone.
  EXPECT_EQ(r->GetClassName(), ZQBase::GetObjectClassName(kActivity));
}

}  // namespace
}  // namespace Ulmec::test
