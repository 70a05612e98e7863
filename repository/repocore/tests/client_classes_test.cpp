// The small classes through which the layer meets the client program:
// class names, application and callback bindings, the client object's
// base behaviour, the state context and the user-defined property classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/repocore/application.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/client_object.h"
#include "repository/repocore/handle_map.h"
#include "repository/repocore/tests/base_fixture.h"

namespace repocore_test {
namespace {

using ClientClassesTest = RepoCoreTest;

TEST_F(ClientClassesTest, ClassNamesAreExactAndCaseSensitive) {
  EXPECT_EQ(QNClassNames::_Quillon(), "Quillon");
  EXPECT_EQ(QNClassNames::_Library(), "Library");
  // The number and the blank are part of the class name, so "Model" alone does not match further
  // down.
  EXPECT_EQ(QNClassNames::_Model(), "002 Model");
  EXPECT_EQ(QNClassNames::_SubjectArea(), "038 Subject Area");
  EXPECT_EQ(QNClassNames::_User(), "User");
  EXPECT_TRUE(QNClassNames::_IsLibrary("Library"));
  EXPECT_FALSE(QNClassNames::_IsLibrary("library"));
  EXPECT_FALSE(QNClassNames::_IsLibrary("Library "));
  // Null is an accepted argument and matches no class.
  EXPECT_FALSE(QNClassNames::_IsLibrary(nullptr));
  EXPECT_TRUE(QNClassNames::_IsModel("002 Model"));
  EXPECT_FALSE(QNClassNames::_IsModel("Model"));
  EXPECT_TRUE(QNClassNames::_IsSubjectArea("038 Subject Area"));
  EXPECT_TRUE(QNClassNames::_IsUser("User"));
  EXPECT_TRUE(QNClassNames::_IsQuillon("Quillon"));
  EXPECT_EQ(QNClassNames::_PropertyId_Name, 1);
}

// Answers that differ from the layer's own defaults, so a test can tell a bound application from
// none.
class TestApplication : public CQNApplication {
 public:
  std::string GetApplicationName() override { return "Modeller"; }
  const char* GetDefaultExtension() override { return "qpm"; }
};

TEST_F(ClientClassesTest, ApplicationBindsBothWaysAndItsDestructionUnbindsTheRepository) {
  auto* repository = new BareRepository();
  auto* other = new BareRepository();
  {
    TestApplication application;
    EXPECT_EQ(application.GetRepository(), nullptr);
    // One call sets both directions: the application knows its repository and the repository its
    // application.
    application.BindRepository(repository);
    EXPECT_EQ(application.GetRepository(), repository);
    EXPECT_EQ(repository->GetApplication(), &application);
    EXPECT_EQ(pm::repocore::ApplicationNameOf(repository->GetApplication()), "Modeller");
    EXPECT_STREQ(pm::repocore::DefaultExtensionOf(repository->GetApplication()), "qpm");
    // Binding another repository lets the first one go.
    application.BindRepository(other);
    EXPECT_EQ(repository->GetApplication(), nullptr);
    EXPECT_EQ(other->GetApplication(), &application);
  }
  // The application was destroyed at the closing brace, and its destructor must clear the
  // repository's pointer to it, which would otherwise dangle.
  EXPECT_EQ(other->GetApplication(), nullptr) << "the destroyed application is forgotten";
  // With no application bound, the helpers accept null and answer the layer's defaults.
  EXPECT_EQ(pm::repocore::ApplicationNameOf(other->GetApplication()), "Quillon");
  EXPECT_STREQ(pm::repocore::DefaultExtensionOf(other->GetApplication()), "");

  TestApplication application;
  application.BindRepository(repository);
  application.UnbindRepository(repository);
  EXPECT_EQ(application.GetRepository(), nullptr);
  EXPECT_EQ(repository->GetApplication(), nullptr);
  // A repository that goes first unbinds its application.
  application.BindRepository(other);
  // This is the last hold on the repository, so Drop destroys it while the application lives on,
  // and the application must let go of its pointer. This is the reverse of the scope above.
  other->Drop();
  EXPECT_EQ(application.GetRepository(), nullptr);
  repository->Drop();
}

// A persistence unit as the callback sees it: it keeps its callback and
// calls it from Clear and Display, as the unit of the models will.
struct UnitDouble {
  CQNAbstractAppCallback* callback = nullptr;
  // The result serves as an identity only. No CQNPersistenceUnit lies behind it, so it may be
  // passed around and cast back to UnitDouble, but never used as a unit.
  CQNPersistenceUnit* AsUnit() { return reinterpret_cast<CQNPersistenceUnit*>(this); }
  // The callback learns its unit before Connect is called on it, so an override of Connect could
  // already ask for the unit.
  void Bind(CQNAbstractAppCallback* c) {
    callback = c;
    c->SetPersistenceUnit(AsUnit());
    c->Connect(AsUnit());
  }
  void Clear() {
    // The null test lets a unit go on being used after its callback has been destroyed.
    if (callback != nullptr) callback->Clear(AsUnit());
  }
  void Display() {
    if (callback != nullptr) callback->Display(AsUnit());
  }
};

// The log is borrowed and has to outlive the callback, because the test reads it after the delete.
// An entry is made per call, so the log also shows the order.
class RecordingCallback : public CQNAbstractAppCallback {
 public:
  explicit RecordingCallback(std::vector<std::string>* log) : log_(log) {}
  void Connect(CQNPersistenceUnit*) override { log_->push_back("connect"); }
  // A base destructor cannot reach this override, as the derived part is gone by then, so deleting
  // a callback logs nothing here.
  void Disconnect(CQNPersistenceUnit*) override { log_->push_back("disconnect"); }
  void Clear(CQNPersistenceUnit*) override { log_->push_back("clear"); }
  void Display(CQNPersistenceUnit*) override { log_->push_back("display"); }

 private:
  std::vector<std::string>* log_;
};

// The units' side: a unit forgets its callback; the toggles are kept.
struct UnitsDouble : pm::repocore::AppCallbackUnitHost {
  // Turns the identity made by AsUnit back into the double. This is the path by which a dying
  // callback gets itself out of its unit.
  void clearUnitCallback(CQNPersistenceUnit* unit) override {
    reinterpret_cast<UnitDouble*>(unit)->callback = nullptr;
  }
  void toggle(void* a, void* b, void* c, void* d) override { toggled = {a, b, c, d}; }
  std::vector<void*> toggled;
};

TEST_F(ClientClassesTest, DestroyingABoundCallbackLeavesItsUnitWithoutOne) {
  UnitsDouble units;
  // The host has to be in place before the callback is used, since both the default toggle handler
  // and the callback's destruction go through it.
  pm::repocore::SetAppCallbackUnitHost(&units);
  std::vector<std::string> log;
  UnitDouble unit;
  {
    auto* callback = new RecordingCallback(&log);
    unit.Bind(callback);
    EXPECT_EQ(callback->GetPersistenceUnit(), unit.AsUnit());
    unit.Clear();
    unit.Display();
    // The base's toggle function is the layer's default handler.
    QNToggleCallback toggle = callback->GetToggleCallback(nullptr, nullptr);
    // The pointer is asserted before it is called. The handler then passes its four arguments on
    // to the host in the same order.
    ASSERT_EQ(toggle, &pm::repocore::DefaultToggleHandler);
    int a = 0, b = 0;
    toggle(&a, &b, nullptr, nullptr);
    EXPECT_EQ(units.toggled, (std::vector<void*>{&a, &b, nullptr, nullptr}));
    // The unit does not own its callback, so the test deletes it, while the unit is still bound to
    // it.
    delete callback;
  }
  EXPECT_EQ(unit.callback, nullptr);
  // Both calls now find no callback and do nothing, which is why the log holds one clear and one
  // display only.
  unit.Clear();
  unit.Display();
  EXPECT_EQ(log, (std::vector<std::string>{"connect", "clear", "display"}));

  // An unbound callback touches no unit when it goes.
  unit.callback = reinterpret_cast<CQNAbstractAppCallback*>(&log);
  // The unit's pointer was set to a marker that is not a callback and must not be called. This new
  // callback was never given a unit, so its destruction has none to clear and the marker stays.
  delete new RecordingCallback(&log);
  EXPECT_NE(unit.callback, nullptr);
}

// A client object that records the neutral operations the layer calls.
class RecordingClient : public CQNClientObject {
 public:
  // Answers 33, where the base answers 0, so a caller that passes the result on can be recognised
  // by it.
  TVRRC RetrieveFromWindow(HWND window, int value) override {
    calls.push_back("retrieve " + std::to_string(value) + (window != nullptr ? " window" : ""));
    return 33;
  }
  // The call is recorded before the comparison, so failAt counts from 1: with failAt 2 the second
  // call answers 9. The value 0 never matches, which means no failure.
  TVRRC WindowSetPhysicalProp(HWND, unsigned id, int index, int number) override {
    calls.push_back("set " + std::to_string(id) + " " + std::to_string(index) + " " +
                    std::to_string(number));
    return failAt == static_cast<int>(calls.size()) ? 9 : 0;
  }
  int IsBuiltin() override { return builtin; }
  std::vector<std::string> calls;
  int failAt = 0;
  int builtin = 0;
};

TEST_F(ClientClassesTest, ClientObjectBaseAnswersTheUnsupportedWindowOperations) {
  CQNClientObject client;
  // A made-up handle that is only told apart from null; no window stands behind it.
  HWND window = reinterpret_cast<HWND>(0x10);
  EXPECT_EQ(client.GetQNObject(), nullptr);
  EXPECT_EQ(client.WindowAddMember(window, nullptr), 5);
  EXPECT_EQ(client.WindowRemoveMember(window, nullptr), 5);
  EXPECT_EQ(client.Show(window, 0, 0, 0), 5);
  EXPECT_EQ(client.IsBuiltin(), 0);
  // The neutral operations answer 0 or null, the group that does nothing
  // leaves its references alone; a subject area modified in the window
  // reports no change.
  EXPECT_EQ(client.RetrieveFromWindow(window, 1), 0);
  EXPECT_EQ(client.WindowGetUdpHandle(window, 1), nullptr);
  EXPECT_EQ(client.GetTvrRelId(), nullptr);
  EXPECT_EQ(client.HandleTvrEvent(0, nullptr, nullptr, 0, 0, nullptr), 0);
  void* a = &client;
  void* b = &client;
  client.WindowGetSASDHandles(window, 0, a, b);
  EXPECT_EQ(a, &client);
  // Starts at a value other than 0, so that the 0 found afterwards must have been written by the
  // call.
  int changed = 4;
  EXPECT_EQ(client.WindowModifySASD(window, 0, changed, 0), 0);
  EXPECT_EQ(changed, 0);
  // Without a shadowed object there is nothing to write or clear.
  EXPECT_EQ(client.WindowCreateFromDBMS(window), 0);
  EXPECT_EQ(client.WindowDelete(window), 0);

  // Copies shadow the same object.
  auto* object = new CQNBaseObject(5, "o", nullptr, 1);
  client.SetQNObject(object);
  // Copy construction and assignment carry over the pointer to the shadowed object; the object
  // itself is not duplicated.
  CQNClientObject copy(client);
  EXPECT_EQ(copy.GetQNObject(), object);
  CQNClientObject assigned;
  assigned = client;
  EXPECT_EQ(assigned.GetQNObject(), object);
  Release(object);
}

TEST_F(ClientClassesTest, WindowSetPropertyAnswersTheRetrieveOperationWithItsIntArgument) {
  RecordingClient client;
  HWND window = reinterpret_cast<HWND>(0x10);
  // The 17 and the window reach RetrieveFromWindow, and its 33 comes back unchanged. The recorded
  // call is the only one made.
  EXPECT_EQ(client.WindowSetProperty(window, nullptr, "Name", 17), 33);
  EXPECT_EQ(client.calls, (std::vector<std::string>{"retrieve 17 window"}));
}

TEST_F(ClientClassesTest, PhysicalPropertiesInADiagramAreNotSupported) {
  struct Case {
    bool set;
    const char* text;
  } cases[] = {
      {true, "Internal error. Attempt to set physical property  in current diagram. Not supported"},
      {false,
       "Internal error. Attempt to clear physical property  in current diagram. Not supported"},
  };
  // Both operations refuse in the same way: code 5, one box, and a logged event with the same text
  // and severity 16. The texts have two blanks after "property" and are compared exactly, so both
  // blanks must stay.
  for (const Case& c : cases) {
    CQNClientObject client;
    ExpectBoxes(1);
    const TVRRC rc = c.set ? client.WindowSetPhysicalProp(nullptr, 40, 0, 0)
                           : client.WindowClearPhysicalProp(nullptr, 40, 0);
    EXPECT_EQ(rc, 5);
    EXPECT_EQ(LastBoxText(), c.text);
    ASSERT_NE(CMessage::LastEvent(), nullptr);
    EXPECT_EQ(CMessage::LastEvent()->GetMessageText(), c.text);
    EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 5u);
    EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), 16u);
  }
}

TEST_F(ClientClassesTest, RetrievingSubjectAreaFeaturesFromTheWindowIsRefusedNamingTheObject) {
  auto* object = new CQNBaseObject(1, "Orders", nullptr, 7);
  CQNClientObject client;
  client.SetQNObject(object);
  // The text is compared whole, including "window.Not" without a blank between the sentences. The
  // object's name stands in the quotes, and the box and the log must both show it.
  const char* text =
      "Attempt to retrieve features for Quillon 'Orders' from edit window.Not supported for "
      "Quillon objects";
  ExpectBoxes(1);
  EXPECT_EQ(client.WindowRetrieveSASD(nullptr, nullptr), 5);
  EXPECT_EQ(LastBoxText(), text);
  ASSERT_NE(CMessage::LastEvent(), nullptr);
  EXPECT_EQ(CMessage::LastEvent()->GetMessageText(), text);
  EXPECT_EQ(CMessage::LastEvent()->GetMessageNo(), 5u);
  EXPECT_EQ(CMessage::LastEvent()->GetSeverity(), 16u);
  Release(object);
}

TEST_F(ClientClassesTest, WindowDeleteClearsTheShadowedObjectsClientHandle) {
  auto* object = new CQNBaseObject(5, "o", nullptr, 1);
  int token = 0;
  object->SetClientHandle(&token);
  RecordingClient client;
  // Attaching works from the object's side and also sets the client's pointer back to the object,
  // so no SetQNObject call is needed.
  object->SetClientObject(&client);
  EXPECT_EQ(client.GetQNObject(), object);
  EXPECT_TRUE(object->IsClientObjectAttached());
  EXPECT_EQ(client.WindowDeleteFromDBMS(nullptr), 0);
  // Deleting clears the client handle only; the client object stays attached until it is detached
  // below.
  EXPECT_EQ(object->GetClientHandle(), nullptr);
  object->SetClientObject(nullptr);
  EXPECT_FALSE(object->IsClientObjectAttached());
  Release(object);
}

TEST_F(ClientClassesTest, WindowCreateFromDBMSWritesEachPhysicalValueUntilOneFails) {
  auto* object = new CQNBaseObject(5, "o", nullptr, 1);
  object->SetPhysicalProp(10, DWORD{1}, 0, 1);
  object->SetPhysicalProp(10, "two", 0, 1);
  object->SetPhysicalProp(11, DWORD{3}, 0, 1);
  RecordingClient client;
  object->SetClientObject(&client);
  EXPECT_EQ(client.WindowCreateFromDBMS(nullptr), 0);
  // The second value of property 10 gets index 1, and the index starts again at 0 for property 11.
  EXPECT_EQ(client.calls, (std::vector<std::string>{"set 10 0 0", "set 10 1 0", "set 11 0 1"}));
  // The failure position is compared with the size of this list, so it must be emptied for the
  // count to start over.
  client.calls.clear();
  client.failAt = 2;
  // The second write answers 9, which ends the walk and becomes the result; property 11 is not
  // written.
  EXPECT_EQ(client.WindowCreateFromDBMS(nullptr), 9);
  EXPECT_EQ(client.calls.size(), 2u);
  Release(object);
}

TEST_F(ClientClassesTest, StateContextIsAnErrorForANonZeroCode) {
  CQNStateContext state;
  EXPECT_FALSE(state.IsError());
  EXPECT_EQ(state.GetErrorCode(), 0);
  state.SetErrorCode(47);
  EXPECT_TRUE(state.IsError());
  CQNStateContext copy = state;
  EXPECT_EQ(copy.GetErrorCode(), 47);
  copy.SetErrorCode(0);
  EXPECT_FALSE(copy.IsError());
}

TEST_F(ClientClassesTest, UserDefinedPropertyClasses) {
  EXPECT_STREQ(CQNUdpCtrIterator::GetClassName(), "Udp Container Iterator");
  auto* owner = new BaseContainer(9, "entity", nullptr, false);
  auto* instance = new CQNUDPInst(12, "udp", owner, 3);
  EXPECT_EQ(instance->GetUdpOwner(), owner);
  auto* definition = new CQNUDPDef(13, "def", nullptr, 4);
  EXPECT_EQ(definition->IsInternalUDP(), 0);
  definition->SetInternalUDP(1);
  EXPECT_EQ(definition->IsInternalUDP(), 1);
  Release(definition);
  // The instance was made in the owner's chain, and leaving the chain gives up the hold the chain
  // has on it. That happens while the owner still exists.
  instance->DropFromContextChain();
  Release(owner);
}

TEST_F(ClientClassesTest, FactoryMakesClientObjectsAndHandleMaps) {
  CQNClassFactory factory;
  CQNClientObject* client = factory.CreateClientObject();
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->GetQNObject(), nullptr);
  // The factory hands its objects over to the caller, who deletes them.
  delete client;
  CQNHandleMap* map = factory.CreateHandleMap();
  ASSERT_NE(map, nullptr);
  // A new map belongs to no class yet, which it shows as -1.
  EXPECT_EQ(map->GetClass(), -1);
  delete map;
}

}  // namespace
}  // namespace repocore_test
