/*
 * Checks how semantics, handlers called at points in the life of an object or property, are
 * registered per type and fired. Each type has a handler linked to that of its ancestor type, and
 * firing a mode walks this chain in one direction or the other, collecting answers that can veto
 * or stop. The recording semantics write the name and mode of each call to a shared log, so most
 * tests fire something and compare the log. The registries are singletons that outlive a test, so
 * what is registered by raw pointer has to be taken out before it dies.
 */
#include <gtest/gtest.h>

#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/tests/gv_object_fixture.h"

using namespace coremeta_test;

namespace {

class SemanticsTest : public ObjectTest {
 protected:
  // Gives null once the type has been deregistered, so callers must not chain a call on it after
  // that.
  static GVObjectSemHandler* Handler(std::int16_t type) {
    return GVObjectSemReg::GetInstance()->FindHandler(type);
  }
  // One recording semantic per type, registered for the modes given.
  void RecordOn(unsigned long interests, GVObjectSem::result t2Answer = 0,
                GVObjectSem::result t3Answer = 0) {
    // The tests rely on the positions: 0 is T1, 1 is T2 and 2 is T3. RecordOn therefore fits one
    // call per test, as a second would register the first three entries again.
    sems.push_back(std::make_unique<RecordingObjectSem>(r, "T1", interests));
    sems.push_back(std::make_unique<RecordingObjectSem>(r, "T2", interests, t2Answer, 2));
    sems.push_back(std::make_unique<RecordingObjectSem>(r, "T3", interests, t3Answer));
    Handler(kT1)->Register(sems[0].get());
    Handler(kT2)->Register(sems[1].get());
    Handler(kT3)->Register(sems[2].get());
  }
  // The semantics leave the registry before the base class cleans up, so a recorder that vetoes,
  // such as the T2 one below, cannot interfere with it, and no pointer into sems is left behind.
  void TearDown() override {
    for (auto& s : sems) GVObjectSemReg::GetInstance()->Deregister(s.get());
    ObjectTest::TearDown();
  }
  Recorder r;
  std::vector<std::unique_ptr<RecordingObjectSem>> sems;
};

TEST_F(SemanticsTest, HandlersChainDownTheClassHierarchy) {
  EXPECT_EQ(Handler(kT3)->GetAncestor(), Handler(kT2));
  EXPECT_EQ(Handler(kT2)->GetAncestor(), Handler(kT1));
  EXPECT_EQ(Handler(kT1)->GetAncestor(), Handler(1));
  EXPECT_EQ(Handler(2)->GetAncestor(), Handler(1));
  // Nothing is registered by the test itself, and still the handler reports 0x47, that is the
  // modes 1, 2, 4 and 0x40.
  EXPECT_EQ(Handler(kT3)->GetInterests(GVObjectSemHandler::own), 0x47u);
}

TEST_F(SemanticsTest, CreationFiresAncestorsFirstAndDestructionOwnTypeFirst) {
  RecordOn(3);
  GVObject* o = Make(kT3);
  EXPECT_EQ(r.log, (std::vector<std::string>{"T1:1", "T2:1", "T3:1"}));
  // Dropping the creation entries leaves only the removal's calls to compare.
  r.log.clear();
  Forget(o);
  o->Expunge(KWTTrue);
  EXPECT_EQ(r.log, (std::vector<std::string>{"T3:2", "T2:2", "T1:2"}));
}

TEST_F(SemanticsTest, VetoOnTheMiddleTypeNamesItAndSkipsTheRoot) {
  RecordOn(3, 1);
  GVObject* o = Make(kT3);
  r.log.clear();
  GVObjectSem* vetoer = nullptr;
  // The last argument true means own type first. T3 lets the mode pass, T2 answers 1 and ends the
  // walk, so T1 is not called and vetoer points to T2's semantic.
  EXPECT_EQ(GVObjectSemReg::FireSemantics(2, o, vetoer, nullptr, KWTTrue), 1);
  EXPECT_EQ(vetoer, sems[1].get());
  EXPECT_EQ(r.log, (std::vector<std::string>{"T3:2", "T2:2"}));
}

TEST_F(SemanticsTest, StopAnswerEndsTheClimbOnlyWhenOwnTypeFirst) {
  RecordOn(3, 0, 2);
  GVObject* o = Make(kT3);
  EXPECT_EQ(r.log, (std::vector<std::string>{"T1:1", "T2:1", "T3:1"}));
  r.log.clear();
  GVObjectSem* vetoer = nullptr;
  // Answer 2 from T3 ends the walk before T2 and T1 but is no veto: the result is 0 and vetoer
  // stays null.
  EXPECT_EQ(GVObjectSemReg::FireSemantics(2, o, vetoer, nullptr, KWTTrue), 0);
  EXPECT_EQ(vetoer, nullptr);
  EXPECT_EQ(r.log, std::vector<std::string>{"T3:2"});
  r.log.clear();
  // With ancestors first, T3 comes last, so its stop answer has nothing left to cut off.
  EXPECT_EQ(GVObjectSemReg::FireSemantics(1, o, vetoer, nullptr, KWTFalse), 0);
  EXPECT_EQ(r.log, (std::vector<std::string>{"T1:1", "T2:1", "T3:1"}));
}

TEST_F(SemanticsTest, LaterInterestsReachTheDescendantsAndGateWholeLists) {
  GVObject* o = Make(kT3);
  RecordingObjectSem plain(r, "plain", 7);
  Handler(kT3)->Register(&plain);
  GVObjectSem* vetoer = nullptr;
  // plain is registered for 7, that is 1 + 2 + 4, so mode 0x80 does not get past the interests of
  // the handlers.
  GVObjectSemReg::FireSemantics(0x80, o, vetoer, nullptr, KWTFalse);
  EXPECT_TRUE(r.log.empty());
  RecordingObjectSem copy(r, "copy", 0x80);
  // Registering on T1 must add the new mode to the handlers below it too, since each handler
  // answers for its whole list.
  Handler(kT1)->Register(&copy);
  for (std::int16_t t : {kT1, kT2, kT3})
    EXPECT_EQ(Handler(t)->GetInterests(GVObjectSemHandler::own) & 0x80, 0x80u);
  GVObjectSemReg::FireSemantics(0x80, o, vetoer, nullptr, KWTFalse);
  // plain is called with 128 although it never asked for it: the interests are tested per handler
  // and not per semantic, so once the mode is let in, every semantic in the list gets it.
  EXPECT_EQ(r.log, (std::vector<std::string>{"copy:128", "plain:128"}));
  // These two are locals and not in sems, so TearDown would miss them.
  GVObjectSemReg::GetInstance()->Deregister(&plain);
  GVObjectSemReg::GetInstance()->Deregister(&copy);
  EXPECT_FALSE(GVObjectSemReg::GetInstance()->IsRegistered(&copy));
}

TEST_F(SemanticsTest, RegistrationKeepsOneEntryAndExternalsAreNeverDeleted) {
  RecordingObjectSem twice(r, "twice", 4);
  Handler(kT2)->Register(&twice);
  Handler(kT2)->Register(&twice);
  Handler(kT3)->Register(&twice);
  GVObject* o = Make(kT3);
  r.log.clear();
  GVObjectSem* vetoer = nullptr;
  GVObjectSemReg::FireSemantics(4, o, vetoer, nullptr, KWTFalse);
  // Three registrations give two calls: the repeat on T2 is ignored, while T3 has a list of its
  // own.
  EXPECT_EQ(r.log, (std::vector<std::string>{"twice:4", "twice:4"}));
  GVObjectSemReg::GetInstance()->Deregister(&twice);
  EXPECT_FALSE(GVObjectSemReg::GetInstance()->IsRegistered(kT2, &twice));
  // The client owns its external semantic; the registry only forgets it.
  auto external = std::make_unique<RecordingObjectSem>(r, "ext", 4);
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(kT2, external.get(), KWTFalse);
  EXPECT_TRUE(GVObjectSemReg::GetInstance()->IsRegistered(kT2, external.get()));
  r.log.clear();
  GVObjectSemReg::FireSemantics(4, o, vetoer, nullptr, KWTFalse);
  // The object is a T3, so the T2 external is reached through the chain. That twice is silent
  // shows its entry on T3 went as well, not just the one on T2 checked above.
  EXPECT_EQ(r.log, std::vector<std::string>{"ext:4"});
  // Dropping the whole type must let go of the external semantic without deleting it, as the reset
  // below does that.
  GVObjectSemReg::GetInstance()->Deregister(kT2);
  external.reset();  // still alive until here: ASan would see a double delete
  EXPECT_EQ(Handler(kT3)->GetAncestor(), Handler(kT1));
}

TEST_F(SemanticsTest, DeregisteringATypeChainsItsDescendantsToItsAncestor) {
  GVObjectSemHandler* t1 = Handler(kT1);
  GVObjectSemHandler* t3 = Handler(kT3);
  GVObjectSemReg::GetInstance()->Deregister(kT2);
  EXPECT_EQ(Handler(kT2), nullptr);
  // The handler pointers were taken before the type went and stay usable; T3's link now skips the
  // missing type in both directions.
  EXPECT_EQ(t3->GetAncestor(), t1);
  EXPECT_TRUE(t1->GetDescendants().contains(t3));
  RecordingObjectSem later(r, "later", 8);
  t1->Register(&later);
  // Interests registered on T1 travel over the new link, so the repaired chain works for later
  // registrations too.
  EXPECT_EQ(t3->GetInterests(GVObjectSemHandler::own) & 8, 8u);
  GVObjectSemReg::GetInstance()->Deregister(&later);
  auto* props = GVPropertySemanticRegistry::GetInstance();
  GVPropertySemanticHandler* p1 = props->FindHandler(kT1);
  props->Deregister(kT2);
  EXPECT_EQ(props->FindHandler(kT3)->GetAncestor(), p1);
  EXPECT_EQ(GVObjectSemReg::GetModeName(2), "PreDestructon");
  EXPECT_EQ(GVObjectSemReg::GetModeName(0x40), "Invalid mode");
}

// --- property semantics -------------------------------------------------------------

class PropertySemanticsTest : public ObjectTest {
 protected:
  RecordingPropertySem* Add(std::int16_t type, const char* name, unsigned long interests,
                            GVPropertySemantic::result answer = 0, bool throws = false,
                            bool external = false) {
    // The semantics are separate heap objects, so the returned pointers stay good when the vector
    // grows.
    sems.push_back(std::make_unique<RecordingPropertySem>(r, name, interests, answer, throws));
    auto* reg = GVPropertySemanticRegistry::GetInstance();
    if (external)
      reg->RegisterExternalSemantic(type, kInteger, sems.back().get(), KWTFalse);
    else
      GVPropertySemanticRegistry::Register(type, nullptr, kInteger, sems.back().get(), KWTFalse,
                                           KWTFalse);
    return sems.back().get();
  }
  // A veto shows as a false answer, as SetProperty then refuses the edit.
  static KWTBoolean Edit(GVObject* o, long value) {
    GVSPropertyAccessorT<long> a(value);
    return o->SetProperty(kInteger, a, 2);
  }
  Recorder r;
  std::vector<std::unique_ptr<RecordingPropertySem>> sems;
};

TEST_F(PropertySemanticsTest, AncestorTypesFireFirstAndExternalsBeforeOwn) {
  Add(kT2, "T2", 2);
  Add(kT1, "T1", 2);
  Add(kT2, "X2", 2, 0, false, true);
  GVObject* o = Make(kT2);
  std::string id = "@" + std::to_string(o->GetId());
  ASSERT_TRUE(Edit(o, 1));
  // They were registered as T2, T1, X2 but fire as T1, X2, T2: type depth comes first, then
  // external before own, and the order of registration does not matter here.
  EXPECT_EQ(r.log, (std::vector<std::string>{"T1:2" + id, "X2:2" + id, "T2:2" + id}));
}

TEST_F(PropertySemanticsTest, OwnSemanticsOnceExternalOnesAsOftenAsRegistered) {
  RecordingPropertySem* own = Add(kT1, "own", 2);
  GVPropertySemanticRegistry::Register(kT1, nullptr, kInteger, own, KWTFalse, KWTFalse);
  RecordingPropertySem* ext = Add(kT1, "ext", 2, 0, false, true);
  // The same external is added a second time and is called twice, whereas the repeated own one is
  // kept once.
  GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(kT1, kInteger, ext, KWTFalse);
  GVObject* o = Make(kT1);
  std::string id = "@" + std::to_string(o->GetId());
  ASSERT_TRUE(Edit(o, 1));
  EXPECT_EQ(r.log, (std::vector<std::string>{"ext:2" + id, "ext:2" + id, "own:2" + id}));
  EXPECT_TRUE(GVPropertySemanticRegistry::GetInstance()->IsRegistered(kT1, kInteger));
  EXPECT_TRUE(GVPropertySemanticRegistry::GetInstance()->IsRegistered(ext));
}

TEST_F(PropertySemanticsTest, HeirsGetTheInheritedModeOnceShifted) {
  // 0x20002 asks for mode 2 on the object itself and for 0x20000, which is 2 shifted left by 16,
  // or 131072, on its heirs.
  Add(kT1, "S", 0x20002);
  // Heirs are made directly: their class adds a heir set to a T1 object.
  auto* top = new HeirObject(nullptr, nullptr);
  auto* first = new HeirObject(nullptr, nullptr);
  auto* second = new HeirObject(nullptr, nullptr);
  auto* grand = new HeirObject(nullptr, nullptr);
  for (GVObject* o : {static_cast<GVObject*>(top), static_cast<GVObject*>(first),
                      static_cast<GVObject*>(second), static_cast<GVObject*>(grand)})
    roots.push_back(o);
  top->heirSet.Insert(first);
  top->heirSet.Insert(second);
  first->heirSet.Insert(grand);
  ASSERT_TRUE(Edit(top, 3));
  auto at = [](GVObject* o) { return "@" + std::to_string(o->GetId()); };
  // The walk goes depth first, so grand comes before second. It gets 131072 like its parent: the
  // mode is not shifted again at each level.
  EXPECT_EQ(r.log, (std::vector<std::string>{"S:2" + at(top), "S:131072" + at(first),
                                             "S:131072" + at(grand), "S:131072" + at(second)}));
  // A PreEdit veto on the object keeps the heirs out.
  r.log.clear();
  Add(kT1, "V", 1, 1);
  EXPECT_FALSE(Edit(top, 4));
  // S is missing from the log for top as well as for the heirs, so the veto ends the edit before
  // mode 2 is fired at all.
  EXPECT_EQ(r.log, std::vector<std::string>{"V:1" + at(top)});
}

TEST_F(PropertySemanticsTest, FrameworkExceptionsVetoAndGenericObjectsTakeNoSemantics) {
  Add(kT1, "E", 1, 0, true);
  GVObject* o = Make(kT1);
  // The semantic's own answer would be 0; the exception it throws is caught and turned into the
  // veto answer 1.
  EXPECT_EQ(GVPropertySemanticRegistry::FireSemantics(1, kInteger, o, nullptr, nullptr), 1);
  EXPECT_FALSE(Edit(o, 5));
  // Both registrations throw, so this local never enters a list and needs no deregistering.
  RecordingPropertySem generic(r, "G", 1);
  EXPECT_THROW(
      GVPropertySemanticRegistry::Register(2, nullptr, kInteger, &generic, KWTFalse, KWTFalse),
      EXGenericObject);
  EXPECT_THROW(GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(
                   2, kInteger, &generic, KWTFalse),
               EXGenericObject);
  // Property type 0 without a semantic is accepted for the same generic type, unlike the calls
  // above.
  GVPropertySemanticRegistry::Register(2, nullptr, 0, nullptr, KWTFalse, KWTFalse);
  EXPECT_EQ(GVPropertySemanticRegistry::GetModeName(1), "PreEdit");
  EXPECT_EQ(GVPropertySemanticRegistry::GetModeName(0x20), "Invalid mode");
}

TEST_F(PropertySemanticsTest, PreFetchReadsFireTheReadMode) {
  Add(kT1, "R", 0x20);
  GVObject* o = Make(kT1);
  GVSPropertyAccessorT<long> a(1);
  ASSERT_TRUE(o->SetProperty(kInteger, a, 2));
  GVProperty* p = const_cast<GVProperty*>(o->FindProperty(kInteger, KWTTrue));
  // This flag on the property makes a read fire mode 0x20; the log is cleared afterwards so that
  // it holds only the reads.
  ASSERT_TRUE(o->SetPropertyFlag(p, 0x0010, KWTTrue));
  r.log.clear();
  GVSPropertyRawAccessorT<long> raw;
  EXPECT_TRUE(raw.GetPropertyValue(p, o));
  // Without an object the read fails and fires nothing, hence the single log entry, 0x20 written
  // as 32.
  EXPECT_FALSE(raw.GetPropertyValue(p, nullptr));
  EXPECT_EQ(r.log, std::vector<std::string>{"R:32@" + std::to_string(o->GetId())});
}

}  // namespace

namespace {

TEST_F(SemanticsTest, RootSemanticRaisesCreationAndPasteEvents) {
  GVObject* o = Make(kT1);
  RecordingSubscriber watcher;
  // Subscribed after Make, so the event from the object's real creation is not counted.
  o->AddSubscriber(&watcher, 1);
  GVObjectSem* vetoer = nullptr;
  // No recording semantic is registered, so the event of kind 3 is raised by one that is already
  // in place.
  EXPECT_EQ(GVObjectSemReg::FireSemantics(1, o, vetoer, nullptr, KWTFalse), 0);
  EXPECT_EQ(watcher.kinds, std::vector<long>{3});
  EXPECT_EQ(watcher.masks, std::vector<unsigned>{3});
  watcher.Clear();
  // A paste without its context is refused.
  EXPECT_EQ(GVObjectSemReg::FireSemantics(0x40, o, vetoer, nullptr, KWTFalse), 1);
  GVPasteObjectContext paste;
  for (std::int32_t value : {0, 1, 2}) {
    SCOPED_TRACE(value);
    watcher.Clear();
    paste.SetValue(value);
    EXPECT_EQ(GVObjectSemReg::FireSemantics(0x40, o, vetoer, &paste, KWTFalse), 0);
    // Value 0 raises one event; 1 and 2 are accepted with the same answer 0 but stay silent.
    EXPECT_EQ(watcher.kinds.size(), value < 1 ? 1u : 0u);
  }
  // A null object gives 1, the same answer as a veto.
  EXPECT_EQ(GVObjectSemReg::FireSemantics(4, nullptr, vetoer, nullptr, KWTFalse), 1);
  o->RemoveSubscriber(&watcher, 0xFFFF);
}

TEST_F(PropertySemanticsTest, DeregisteringSemanticsAndLists) {
  RecordingPropertySem* s = Add(kT1, "S", 2);
  // The object is a T2 while the semantics sit on T1, so the checks also cover what a descendant
  // inherits.
  GVObject* o = Make(kT2);
  auto* reg = GVPropertySemanticRegistry::GetInstance();
  reg->Deregister(s);
  EXPECT_FALSE(reg->IsRegistered(s));
  ASSERT_TRUE(Edit(o, 1));
  EXPECT_TRUE(r.log.empty());
  Add(kT1, "S2", 2);
  EXPECT_TRUE(reg->IsRegistered(kT1, kInteger));
  // This form drops the list for a type and property, where the earlier one took a single
  // semantic. In both cases edits must still succeed, now without any call.
  reg->Deregister(kT1, kInteger);
  EXPECT_FALSE(reg->IsRegistered(kT1, kInteger));
  ASSERT_TRUE(Edit(o, 2));
  EXPECT_TRUE(r.log.empty());
}

}  // namespace
