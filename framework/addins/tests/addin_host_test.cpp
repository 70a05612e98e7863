/*
 * Drives the component manager and its controllers against add-ins that exist only as scripts. A
 * test fills an AddInScript, registers a class factory for it under a program id and stores the
 * available and active lists; the manager then creates the object through COM, and the script
 * records what was called. StartHost and EndHost bracket the tests that need a registry and COM,
 * and the manager must be reset while COM is still running. The last tests cover the external
 * semantic registry and the way a framework semantic reaches an add-in by name.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/addins/component_manager.h"
#include "framework/coremeta/gv_addin_hook.h"
#include "framework/coremeta/tests/gv_object_fixture.h"
#include "framework/registryif/mil_component_registry.h"
#include "framework/registryif/mil_settings.h"
#include "framework/registryif/registryif_reset.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
#include "platform/core/registry.h"
#include "platform/core/services.h"
#include "procdata/core/message_strings.h"
#include "uiresources/uiresources.h"

namespace {

// What a scripted add-in has and does; shared by every object made of it.
struct AddInScript {
  // Kept sorted by the set, and the position in it serves as the dispatch id, so adding or
  // removing a name can shift the ids of others.
  std::set<std::string> methods{"Initialize", "Terminate", "OnCommand"};
  std::map<std::string, std::string> raises;  // method → error description
  // Returned as a VT_I4 result by any method that does not raise.
  long answer = 0;
  std::vector<std::string> calls;
  // One entry per call, empty when the call had no long arguments, so back() belongs to the latest
  // call.
  std::vector<std::vector<long>> longArgs;
  // String arguments of all calls in one row, not separated by call.
  std::vector<std::string> texts;
};

class ScriptedAddIn : public pm::com::Object<IDispatch> {
 public:
  explicit ScriptedAddIn(AddInScript& script) : m_script(script) {}
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  // The id is the one-based position in the sorted set: with the default methods Initialize is 1,
  // OnCommand 2 and Terminate 3. Once "Failing" is inserted it becomes 1 and the others move up,
  // so an id is good only while the set stays unchanged.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
    const std::string name = pm::com::BstrToText(names[0]);
    ids[0] = DISPID_UNKNOWN;
    int id = 1;
    for (const std::string& m : m_script.methods) {
      if (m == name) {
        ids[0] = id;
        return S_OK;
      }
      ++id;
    }
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* info, UINT*) override {
    auto it = m_script.methods.begin();
    // Reverses GetIDsOfNames by walking id - 1 steps through the same sorted set.
    std::advance(it, id - 1);
    const std::string name = *it;
    m_script.calls.push_back(name);
    std::vector<long> longs;
    // DISPPARAMS holds arguments last to first, so walking down from cArgs - 1 restores the order
    // in which they were written. The test before the decrement lets the unsigned index stop after
    // 0 without wrapping.
    for (UINT i = params->cArgs; i-- > 0;) {
      const VARIANT& arg = params->rgvarg[i];
      if (arg.vt == VT_I4) longs.push_back(arg.lVal);
      if (arg.vt == VT_BSTR) m_script.texts.push_back(pm::com::BstrToText(arg.bstrVal));
    }
    m_script.longArgs.push_back(longs);
    // The call and its arguments are already recorded here, so a raising method still shows up in
    // the script.
    if (auto raised = m_script.raises.find(name); raised != m_script.raises.end()) {
      info->bstrDescription = pm::com::TextToBstr(raised->second);
      info->scode = E_FAIL;
      return DISP_E_EXCEPTION;
    }
    // The result pointer is null when the caller wants no value back.
    if (result != nullptr) {
      result->vt = VT_I4;
      result->lVal = m_script.answer;
    }
    return S_OK;
  }

 private:
  AddInScript& m_script;
};

class ScriptFactory : public pm::com::Object<IClassFactory> {
 public:
  explicit ScriptFactory(AddInScript& script) : m_script(script) {}
  HRESULT CreateInstance(IUnknown*, REFIID riid, void** ppv) override {
    return pm::com::CreateInstance<ScriptedAddIn>(riid, ppv, m_script);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  AddInScript& m_script;
};

// A fresh registry with a product identity, the main program's messages and
// COM started on the thread; and its end.
void StartHost() {
  pm::registryif::ResetForTests();
  pm::platform::ResetRegistry();
  pm::com::ResetComRuntime();
  // The expected texts in these tests come from the main program's string resources, which need
  // this handle before a message is loaded.
  _rcInst = GetRC_Handle();
  MILProductIdent::Initialize("X", "Y", "Z", "1");
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
}
void EndHost() {
  // Comes before CoUninitialize because resetting the manager still calls Terminate on the started
  // add-ins.
  CComponentManager::ResetForTests();
  CoUninitialize();
  pm::com::ResetComRuntime();
  pm::registryif::ResetForTests();
  pm::platform::ResetRegistry();
}

// Registers a scripted add-in class under the program id.
void RegisterScript(AddInScript& script, const char* progId, unsigned char tag) {
  // The tag goes into the first field and the last byte, so different tags give different classes:
  // tag 1 starts with 0x7A000001. Two scripts in one test need two tags.
  const CLSID clsid{0x7A000000u + tag, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, tag}};
  auto factory = pm::com::MakeObject<ScriptFactory>(script);
  DWORD cookie = 0;
  EXPECT_TRUE(SUCCEEDED(pm::com::RegisterClassObject(clsid, progId, factory.get(), &cookie)));
}

class AddInHostTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHost(); }
  void TearDown() override { EndHost(); }
  // The script lives on the heap, so the returned reference stays valid when a further call makes
  // the vector grow. The fixture owns it until after TearDown, when Terminate may still be
  // recorded.
  AddInScript& AddIn(const char* progId, unsigned char tag) {
    scripts.push_back(std::make_unique<AddInScript>());
    RegisterScript(*scripts.back(), progId, tag);
    return *scripts.back();
  }
  // Stores both lists even when they are empty; an empty list can be read, whereas a missing one
  // makes the manager throw.
  static void Lists(std::vector<const char*> available, std::vector<const char*> active) {
    KWTSList<KWTString> a;
    for (const char* t : available) a.append(t);
    KWTSList<KWTString> b;
    for (const char* t : active) b.append(t);
    MILComponentRegistry::GetInstance()->SetAvailableComponentInfo(a);
    MILComponentRegistry::GetInstance()->SetActiveComponentInfo(b);
  }
  static std::vector<std::string> Active() {
    std::vector<std::string> out;
    const KWTSList<KWTString>* list = MILComponentRegistry::GetInstance()->GetActiveComponentInfo();
    if (list != nullptr)
      for (const KWTString& t : list->items()) out.emplace_back(t.data());
    return out;
  }
  // Takes a plain function pointer, so only lambdas without captures fit; that is why the callers
  // build or look up what they need inside the lambda.
  static std::string Thrown(void (*run)()) {
    try {
      run();
    } catch (const CAddInError& e) {
      return e.what();
    }
    return "(nothing thrown)";
  }
  const std::vector<pm::platform::MessageBoxRecord>& Boxes() const { return boxes->Calls(); }

  std::vector<std::unique_ptr<AddInScript>> scripts;
  pm::platform::ScopedService<pm::platform::ScriptedMessageBox> boxes;
};

// Ids follow the active list, giving Demo 1 and Second 2. After Demo is unregistered, Third gets
// 3, not the freed 1.
TEST_F(AddInHostTest, StartedAddInsGetCommandIdsAndAreFoundInAnyCase) {
  AddInScript& demo = AddIn("Demo.AddIn", 1);
  AddIn("Second.AddIn", 2);
  Lists({"Registered Name: Demo.AddIn; Menu Title: Demo; User Name: Demo Add-In;",
         "Registered Name: Second.AddIn; User Name: Second;"},
        {"Demo.AddIn", "Second.AddIn"});
  // Before Initialize there is no dictionary yet, and a lookup must return null rather than fail.
  EXPECT_EQ(CComponentManager::FindComponent(KWTString("Demo.AddIn")), nullptr);
  CComponentManager::Initialize();
  EXPECT_EQ(demo.calls, std::vector<std::string>{"Initialize"});
  ControllerInterface* first = CComponentManager::FindComponent(KWTString("demo.addin"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CComponentManager::FindComponent(KWTString("DEMO.ADDIN")), first);
  EXPECT_EQ(first->GetRegName(), "DEMO.ADDIN");
  // The entry also has "Menu Title: Demo", but Initialize passes the user name for both.
  EXPECT_EQ(first->GetMenuTitle(), "Demo Add-In");
  EXPECT_EQ(first->GetCommandID(), 1);
  EXPECT_EQ(CComponentManager::GetCommandID(KWTString("second.addin")), 2);
  EXPECT_EQ(CComponentManager::FindComponent(2L),
            CComponentManager::FindComponent(KWTString("Second.AddIn")));
  EXPECT_EQ(CComponentManager::GetCommandID(KWTString("Other")), 0);

  // Deletes the controller, so first must not be used from here on.
  CComponentManager::UnregisterAddIn(first);
  EXPECT_EQ(demo.calls, (std::vector<std::string>{"Initialize", "Terminate"}));
  EXPECT_EQ(Active(), std::vector<std::string>{"Second.AddIn"});
  EXPECT_EQ(CComponentManager::FindComponent(KWTString("Demo.AddIn")), nullptr);
  AddIn("Third.AddIn", 3);
  CComponentManager::RegisterAddIn(KWTString("Third.AddIn"), KWTString("Third"), KWTString("T"));
  EXPECT_EQ(CComponentManager::GetCommandID(KWTString("THIRD.ADDIN")), 3);
  // A newly registered name goes to the end of the active list, spelled as it was given.
  EXPECT_EQ(Active(), (std::vector<std::string>{"Second.AddIn", "Third.AddIn"}));
}

// Nowhere.AddIn has no available entry and is skipped, and Demo.AddIn starts. Broken.AddIn matches
// an entry but lacks "User Name:", which throws and keeps Later.AddIn from being reached.
TEST_F(AddInHostTest, AnEntryWithoutUserNameStopsTheStartAfterTheEarlierAddIns) {
  AddIn("Demo.AddIn", 1);
  AddInScript& later = AddIn("Later.AddIn", 2);
  const char* broken = "Registered Name: Broken.AddIn; Menu Title: B;";
  Lists({"Registered Name: Demo.AddIn; User Name: Demo;", broken,
         "Registered Name: Later.AddIn; User Name: Later;"},
        {"Nowhere.AddIn", "Demo.AddIn", "Broken.AddIn", "Later.AddIn"});
  EXPECT_EQ(Thrown([] { CComponentManager::Initialize(); }),
            std::string("Invalid Add In components information: ") + broken);
  EXPECT_NE(CComponentManager::FindComponent(KWTString("Demo.AddIn")), nullptr);
  EXPECT_TRUE(later.calls.empty());
  // One entry: neither the skipped name nor the broken one left a controller behind.
  EXPECT_EQ(CComponentManager::GetComponentDictionary()->entries(), 1u);
}

TEST_F(AddInHostTest, AMissingAvailableListFailsEveryRead) {
  KWTSList<KWTString> active;
  active.append("Demo.AddIn");
  MILComponentRegistry::GetInstance()->SetActiveComponentInfo(active);
  const std::string missing =
      "Invalid or missing External Component Registry structure. Please check the registry.";
  EXPECT_EQ(Thrown([] { CComponentManager::Initialize(); }), missing);
  EXPECT_EQ(Thrown([] {
              KWTHDict<KWTString, KWTString> info(&KWTString::Hash);
              CComponentManager::GetAvailableComponentInfo(info);
            }),
            missing);
  // The active list was stored above, yet reading it fails as well once the missing available list
  // has been met.
  EXPECT_EQ(Thrown([] {
              KWTHSetT<KWTString> names(&KWTString::Hash);
              CComponentManager::GetActiveComponentList(names);
            }),
            missing);
}

TEST_F(AddInHostTest, StartFailuresNameTheAddInAndTheMethod) {
  AddInScript& noInit = AddIn("NoInit.AddIn", 1);
  noInit.methods = {"Terminate"};
  AddInScript& raises = AddIn("Raises.AddIn", 2);
  raises.raises["Initialize"] = "not today";
  // RegisterAddIn reads the active list before it starts anything, so without this the registry's
  // message would hide the start failures under test.
  Lists({}, {});
  struct Case {
    const char* name;
    std::string expected;
  };
  for (const Case& c :
       {Case{"Unknown.AddIn", "Unable to load AddIn component with the name : Unknown.AddIn"},
        Case{"NoInit.AddIn", "Component NoInit.AddIn does not have method Initialize."},
        Case{"Raises.AddIn", "not today"}}) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    std::string thrown;
    try {
      CComponentManager::RegisterAddIn(KWTString(name.c_str()), KWTString("M"), KWTString("U"));
    } catch (const CAddInError& e) {
      thrown = e.what();
    }
    EXPECT_EQ(thrown, c.expected);
    // The active list is written only after a successful start, so a failed one must leave it
    // empty.
    EXPECT_TRUE(Active().empty());
  }
}

// FireSemantic and OnCommand treat errors differently: the first shows a message box and returns
// 0, the second throws CAddInError to its caller.
TEST_F(AddInHostTest, FireSemanticPassesItsArgumentsAndShowsWhatGoesWrong) {
  AddInScript& demo = AddIn("Demo.AddIn", 1);
  demo.methods.insert("OnSelChange");
  demo.methods.insert("Failing");
  demo.raises["Failing"] = "semantic broke";
  demo.answer = 2;
  Lists({}, {});
  CComponentManager::RegisterAddIn(KWTString("Demo.AddIn"), KWTString("Demo"), KWTString("Demo"));
  ControllerInterface* c = CComponentManager::FindComponent(KWTString("Demo.AddIn"));
  ASSERT_NE(c, nullptr);
  // Drops the record of Initialize made during registration, so that the checks below see only
  // what FireSemantic causes.
  demo.calls.clear();
  demo.longArgs.clear();
  // An empty method name means nothing to call: the answer is 0, and neither a call nor a box
  // results.
  EXPECT_EQ(c->FireSemantic(KWTString(""), 1, 2, 3, 4), 0);
  EXPECT_TRUE(demo.calls.empty());
  EXPECT_EQ(c->FireSemantic(KWTString("OnSelChange"), 11, 12, 87, 2), 2);
  EXPECT_EQ(demo.longArgs.back(), (std::vector<long>{11, 12, 87, 2}));
  EXPECT_EQ(c->FireSemantic(KWTString("Absent"), 0, 1, 0, 1), 0);
  EXPECT_EQ(c->FireSemantic(KWTString("Failing"), 0, 1, 0, 1), 0);
  // Only the absent and the raising method showed a box; the empty name and the successful call
  // did not.
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].text, "Component DEMO.ADDIN does not have method Absent.");
  EXPECT_EQ(Boxes()[1].text, "semantic broke");

  EXPECT_EQ(c->OnCommand(5, KWTString("run"), 6), 2);
  EXPECT_EQ(demo.longArgs.back(), (std::vector<long>{5, 6}));
  EXPECT_EQ(demo.texts.back(), "run");
  // Removed after the first OnCommand succeeded, so the same controller now meets a missing
  // method.
  demo.methods.erase("OnCommand");
  EXPECT_EQ(
      Thrown([] {
        CComponentManager::FindComponent(KWTString("Demo.AddIn"))->OnCommand(1, KWTString(""), 2);
      }),
      "Component DEMO.ADDIN does not have method OnCommand.");
}

TEST_F(AddInHostTest, ShutDownEndsEveryAddIn) {
  AddInScript& a = AddIn("A.AddIn", 1);
  AddInScript& b = AddIn("B.AddIn", 2);
  Lists({"Registered Name: A.AddIn; User Name: A;", "Registered Name: B.AddIn; User Name: B;"},
        {"A.AddIn", "B.AddIn"});
  CComponentManager::Initialize();
  CComponentManager::ShutDown();
  EXPECT_EQ(a.calls, (std::vector<std::string>{"Initialize", "Terminate"}));
  EXPECT_EQ(b.calls, (std::vector<std::string>{"Initialize", "Terminate"}));
  // The dictionary outlives ShutDown but is empty, so the lookup gives null rather than a deleted
  // controller.
  EXPECT_EQ(CComponentManager::FindComponent(KWTString("A.AddIn")), nullptr);
}

TEST_F(AddInHostTest, AControllerNeedsItsObjectReference) {
  // SetUp has started COM; it is stopped here because the controller's constructor needs it to
  // make its object reference.
  CoUninitialize();
  EXPECT_EQ(Thrown([] { ControllerInterface c(KWTString("X"), KWTString("X"), KWTString("X")); }),
            "Unable to create object reference \"KWObjectReference\".");
  // Started again both for the second half and to balance the CoUninitialize in EndHost.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  ControllerInterface made(KWTString("X"), KWTString("X"), KWTString("X"));
  EXPECT_NE(made.GetOleInfo()->m_pxObjectReference, nullptr);
}

// Adding turns the name into upper case but looking up does not, so "ONSELCHANGE" is found and
// "onSelChange" is not. No fixture resets this registry, whose entries are reached through static
// calls.
TEST(ExternalSemanticRegistryTest, NamesAreStoredInUpperCaseAndLookedUpAsWritten) {
  int semantic = 0;
  CExternalSemanticRegistry::AddObjectSemanticEntry(CExternalSemanticRegistry::OnSelChange,
                                                    &semantic);
  KWTSList<void*>* found = CExternalSemanticRegistry::GetObjectSemantics(KWTString("ONSELCHANGE"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->first(), &semantic);
  EXPECT_EQ(CExternalSemanticRegistry::GetObjectSemantics(KWTString("onSelChange")), nullptr);
  int owner = 0;
  CExternalSemanticRegistry::AddPropertySemanticEntry(KWTString("Edit"), &owner, &semantic);
  KWTSList<CPropertySemNode*>* nodes =
      CExternalSemanticRegistry::GetPropertySemantics(KWTString("EDIT"));
  ASSERT_NE(nodes, nullptr);
  EXPECT_EQ(nodes->first()->GetOwner(), &owner);
  EXPECT_EQ(nodes->first()->GetExtPropSem(), &semantic);

  // Asking for an unknown name creates an empty list and keeps it: the second request returns the
  // same pointer, now with 27 in it. After removal a request starts again with an empty list.
  KWTSList<long>* owners = CExternalSemanticRegistry::GetOwnerTypes(KWTString("Never"));
  ASSERT_NE(owners, nullptr);
  EXPECT_TRUE(owners->isEmpty());
  owners->append(27);
  EXPECT_EQ(CExternalSemanticRegistry::GetOwnerTypes(KWTString("Never")), owners);
  CExternalSemanticRegistry::RemoveOwnerTypes(KWTString("Never"));
  EXPECT_TRUE(CExternalSemanticRegistry::GetOwnerTypes(KWTString("Never"))->isEmpty());
  // Removes the list that the request just above created.
  CExternalSemanticRegistry::RemoveOwnerTypes(KWTString("Never"));
}

// The framework's external semantics reach a started add-in through the
// component manager.
class FrameworkSemanticsTest : public coremeta_test::ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    StartHost();
    RegisterScript(script, "Demo.AddIn", 0x40);
    // RegisterAddIn reads only the active list, so an empty one is enough and no available list is
    // stored.
    KWTSList<KWTString> none;
    MILComponentRegistry::GetInstance()->SetActiveComponentInfo(none);
  }
  void TearDown() override {
    // The framework's objects go first, while the add-in host is still standing.
    ObjectTest::TearDown();
    EndHost();
  }
  // A member, so it is still there when EndHost terminates the add-in and the call is recorded.
  AddInScript script;
};

// The semantic names its add-in in lower case and is still matched, as the manager compares in
// upper case. The script's answer of 1 comes back from FireSemantics and makes this semantic the
// vetoer.
TEST_F(FrameworkSemanticsTest, AnExternalSemanticCallsTheStartedAddInByName) {
  script.methods.insert("Check");
  script.answer = 1;
  CComponentManager::RegisterAddIn(KWTString("Demo.AddIn"), KWTString("Demo"), KWTString("Demo"));
  GVObject* owner = Make(coremeta_test::kT1);
  GVObject* object = Make(coremeta_test::kT1, owner);
  GVExternalObjectSem semantic(KWTString("demo.addin"), KWTString("Check"), owner);
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(coremeta_test::kT1, &semantic, KWTFalse);
  GVObjectSem* vetoer = nullptr;
  EXPECT_EQ(GVObjectSemReg::FireSemantics(4, object, vetoer, nullptr, KWTFalse), 1);
  EXPECT_EQ(vetoer, &semantic);
  EXPECT_EQ(script.calls.back(), "Check");
  // The add-in receives the owner's id, the object's id, 0 and the 4 given to FireSemantics, in
  // that order.
  EXPECT_EQ(script.longArgs.back(), (std::vector<long>{owner->GetId(), object->GetId(), 0, 4}));
  // The semantic is a local object registered by address, so it has to leave the registry before
  // the test returns.
  GVObjectSemReg::GetInstance()->Deregister(&semantic);
}

}  // namespace
