/*
 * Tests semantics that are answered by add-in components, and the hook objects that belong to
 * add-ins. Semantics are registered for an object type, then objects are fired or edited; the
 * firing travels through the registry to the fixture's Checker, which passes it to a recording
 * controller. The tests compare the recorded firings with the scope each semantic was given. The
 * hook tests look at the registries before and after a hook is created, and after a creation that
 * is refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/coremeta/gv_addin_hook.h"
#include "framework/coremeta/tests/gv_object_fixture.h"

using namespace coremeta_test;

namespace {

// One call as the controller received it. The defaulted comparison lets whole lists be checked at
// once, so order, count and all five fields matter together.
struct Firing {
  std::string semantic;
  long ownerId;
  long objectId;
  long value;
  unsigned long mode;
  bool operator==(const Firing&) const = default;
};

// Stands in for the add-in's side: it keeps the firings in the order they arrive and returns
// answer for each one, which a test sets to see whether the value gets back to the caller.
class RecordingController {
 public:
  long FireSemantic(const KWTString& semantic, long ownerId, long objectId, long value,
                    unsigned long mode) {
    firings.push_back(Firing{semantic.data(), ownerId, objectId, value, mode});
    return answer;
  }
  std::vector<Firing> firings;
  long answer = 0;
};

// R owns X, X owns Z; S is a stranger. The add-in "Checker" is started.
class ExternalSemanticsTest : public ObjectTest {
 protected:
  // Only "Checker" is started: the test's controller answers for it.
  class Checker : public pm::coremeta::AddInHost {
   public:
    explicit Checker(ExternalSemanticsTest& test) : test_(test) {}
    bool fireSemantic(const KWTString& component, const KWTString& semantic, long ownerId,
                      long objectId, long value, unsigned long mode, long& result) override {
      // False means that no such component is started, and result is left untouched; the
      // missing-component test relies on this path.
      if (component != "Checker") return false;
      result = test_.controller.FireSemantic(semantic, ownerId, objectId, value, mode);
      return true;
    }

   private:
    ExternalSemanticsTest& test_;
  };

  void SetUp() override {
    ObjectTest::SetUp();
    // The host is handed over by address; checker_ is a member of the fixture and so lives through
    // the whole test body.
    pm::coremeta::SetAddInHost(&checker_);
    R = Make(kT1);
    X = Make(kT1, R);
    Z = Make(kT1, X);
    S = Make(kT1);
  }
  // Fires straight at the registry, without an edit. The default mode 4 is the one expected in the
  // recorded firings; the vetoer is taken but not looked at.
  static GVObjectSem::result FireObject(GVObject* o, GVObjectSem::mode mode = 4) {
    GVObjectSem* vetoer = nullptr;
    return GVObjectSemReg::FireSemantics(mode, o, vetoer, nullptr, KWTFalse);
  }
  // Goes through SetProperty, so property semantics fire as part of a real change to the object.
  static KWTBoolean Edit(GVObject* o, long value) {
    GVSPropertyAccessorT<long> a(value);
    return o->SetProperty(kInteger, a, 2);
  }
  std::vector<long> FiredIds() const {
    std::vector<long> ids;
    for (const Firing& f : controller.firings) ids.push_back(f.objectId);
    return ids;
  }
  RecordingController controller;
  Checker checker_{*this};
  GVObject *R = nullptr, *X = nullptr, *Z = nullptr, *S = nullptr;
};

TEST_F(ExternalSemanticsTest, AnObjectSemanticFiresForItsScopeOnly) {
  GVExternalObjectSem everywhere("Checker", "Everywhere", nullptr);
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(kT1, &everywhere, KWTFalse);
  // A semantic with a null owner has no scope limit: even the stranger S fires it, and the owner
  // id arrives as 0.
  for (GVObject* o : {R, X, Z, S}) EXPECT_EQ(FireObject(o), 0);
  EXPECT_EQ(FiredIds(), (std::vector<long>{R->GetId(), X->GetId(), Z->GetId(), S->GetId()}));
  EXPECT_EQ(controller.firings[0], (Firing{"Everywhere", 0, R->GetId(), 0, 4}));
  // Taken out before the second half; left in, it would fire for R and S too and add its own
  // entries to the list.
  GVObjectSemReg::GetInstance()->Deregister(&everywhere);

  controller.firings.clear();
  controller.answer = 1;
  GVExternalObjectSem below("Checker", "BelowX", X);
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(kT1, &below, KWTFalse);
  // With answer set to 1, a 0 here means the controller was not asked. X and Z give 1, as the
  // scope is the owner itself and what lies below it.
  EXPECT_EQ(FireObject(R), 0);
  EXPECT_EQ(FireObject(S), 0);
  EXPECT_EQ(FireObject(X), 1);
  EXPECT_EQ(FireObject(Z), 1);
  EXPECT_EQ(controller.firings, (std::vector<Firing>{{"BelowX", X->GetId(), X->GetId(), 0, 4},
                                                     {"BelowX", X->GetId(), Z->GetId(), 0, 4}}));
}

TEST_F(ExternalSemanticsTest, APropertySemanticWithoutItsOwnerFiresBelowItOnEdits) {
  GVExternalPropertySemantic below("Checker", "Amount", R, KWTFalse);
  GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(kT1, kInteger, &below,
                                                                      KWTFalse);
  // R is the semantic's owner, excluded by the KWTFalse above, and S lies outside its tree, so
  // both edits succeed silently.
  ASSERT_TRUE(Edit(R, 1));
  ASSERT_TRUE(Edit(S, 1));
  EXPECT_TRUE(controller.firings.empty());
  ASSERT_TRUE(Edit(Z, 5));
  // One edit fires twice, with mode 1 and then mode 2. The value field carries the property,
  // kInteger, and not the 5 that was written. Z is two levels below R, so the scope reaches past
  // direct ownees.
  EXPECT_EQ(controller.firings,
            (std::vector<Firing>{{"Amount", R->GetId(), Z->GetId(), kInteger, 1},
                                 {"Amount", R->GetId(), Z->GetId(), kInteger, 2}}));

  controller.firings.clear();
  GVExternalPropertySemantic withOwner("Checker", "Owner", R, KWTTrue);
  GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(kT1, kInteger, &withOwner,
                                                                      KWTFalse);
  ASSERT_TRUE(Edit(R, 2));
  // The first semantic is still registered but stays silent for R, so both entries, one for each
  // mode, come from withOwner.
  EXPECT_EQ(FiredIds(), (std::vector<long>{R->GetId(), R->GetId()}));
}

TEST_F(ExternalSemanticsTest, RegisteringAddsTheSemanticsModesToItsHandler) {
  GVExternalObjectSem objectSem("Checker", "O", nullptr);
  GVExternalPropertySemantic propertySem("Checker", "P", nullptr, KWTTrue);
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(kT2, &objectSem, KWTFalse);
  GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(kT3, kInteger, &propertySem,
                                                                      KWTFalse);
  // The mask leaves out other bits the handler may hold. 7 is 1, 2 and 4 together, the object
  // semantic's own interests; the property semantic has 3, which is modes 1 and 2.
  EXPECT_EQ(
      GVObjectSemReg::GetInstance()->FindHandler(kT2)->GetInterests(GVObjectSemHandler::external) &
          7u,
      7u);
  EXPECT_EQ(GVPropertySemanticRegistry::GetInstance()->FindHandler(kT3)->GetInterests(true) & 3u,
            3u);
  EXPECT_EQ(propertySem.GetInterests(), 3u);
  EXPECT_EQ(objectSem.GetInterests(), 7u);
}

TEST_F(ExternalSemanticsTest, ExpungingTheOwnerTakesTheSemanticsOutOfTheirRegistries) {
  // Held by pointer so that the test can choose when they end, after their owner is expunged.
  auto objectSem = std::make_unique<GVExternalObjectSem>("Checker", "O", X);
  auto propertySem = std::make_unique<GVExternalPropertySemantic>("Checker", "P", X, KWTTrue);
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(kT1, objectSem.get(), KWTFalse);
  GVPropertySemanticRegistry::GetInstance()->RegisterExternalSemantic(kT1, kInteger,
                                                                      propertySem.get(), KWTFalse);
  controller.answer = 0;
  X->Expunge(KWTTrue);
  EXPECT_EQ(objectSem->GetOwner(), nullptr);
  EXPECT_EQ(propertySem->GetOwner(), nullptr);
  EXPECT_FALSE(GVObjectSemReg::GetInstance()->IsRegistered(objectSem.get()));
  EXPECT_FALSE(GVPropertySemanticRegistry::GetInstance()->IsRegistered(propertySem.get()));
  // Drops whatever the expunging itself may have fired, so that only the calls below count.
  controller.firings.clear();
  // R was never in X's scope, but the semantics now have a null owner, which would match every
  // object. Silence here shows that they left the registries and did not turn into unlimited ones.
  EXPECT_EQ(FireObject(R), 0);
  ASSERT_TRUE(Edit(R, 3));
  EXPECT_TRUE(controller.firings.empty());
  // Ending them now touches nothing of the expunged owner.
  objectSem.reset();
  propertySem.reset();
}

TEST_F(ExternalSemanticsTest, AMissingComponentShowsTheNoAddInMessageOncePerFiringAndAnswers0) {
  GVExternalObjectSem missing("Absent", "O", nullptr);
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(kT1, &missing, KWTFalse);
  // Messages from the set-up do not count; the two firings below must account for both entries.
  shown.clear();
  EXPECT_EQ(FireObject(R), 0);
  EXPECT_EQ(FireObject(S), 0);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].interfaceId, 1);
  EXPECT_EQ(shown[0].number, 603);
  EXPECT_EQ(shown[0].texts, (std::vector<std::string>{"Absent"}));
  EXPECT_EQ(shown[0].style, 48);
  EXPECT_TRUE(controller.firings.empty());
}

TEST_F(ExternalSemanticsTest, ACopyIsNeitherSubscribedNorRegistered) {
  auto original = std::make_unique<GVExternalObjectSem>("Checker", "O", X);
  GVObjectSemReg::GetInstance()->RegisterExternalSemantic(kT1, original.get(), KWTFalse);
  // The copy takes over owner and name but not the registration, which belongs to the original's
  // address. The original ends first, while the copy still names X.
  GVExternalObjectSem copy(*original);
  EXPECT_EQ(copy.GetOwner(), X);
  EXPECT_EQ(copy.GetSemanticName(), "O");
  EXPECT_FALSE(GVObjectSemReg::GetInstance()->IsRegistered(&copy));
  original.reset();
}

class AddInHookTest : public ObjectTest {
 protected:
  void SetUp() override {
    ObjectTest::SetUp();
    GVAddInHook::RegisterType();
  }
};

TEST_F(AddInHookTest, TheFirstHookMakesTheTypesHandlersChainedUnderItsSupertype) {
  auto* objectSems = GVObjectSemReg::GetInstance();
  auto* propertySems = GVPropertySemanticRegistry::GetInstance();
  auto* directory = GVNotificationDirectory::GetInstance();
  // RegisterType alone, called in SetUp, creates no handlers or directory entry; these checks must
  // come before the first Make of a hook, which does.
  EXPECT_FALSE(objectSems->IsRegistered(GVAddInHook::kType));
  EXPECT_FALSE(propertySems->IsRegistered(GVAddInHook::kType));
  EXPECT_FALSE(directory->ContainsEntry(GVAddInHook::kType));
  GVObject* owner = Make(kT1);
  GVObject* hook = Make(GVAddInHook::kType, owner);
  ASSERT_NE(dynamic_cast<GVAddInHook*>(hook), nullptr);
  EXPECT_EQ(hook->GetOwner(0, GVItem::inherit), owner);
  GVObjectSemHandler* handler = objectSems->FindHandler(GVAddInHook::kType);
  ASSERT_NE(handler, nullptr);
  // Type 1 is the supertype here, and each of the three registries must chain the new entry to its
  // own entry for type 1.
  EXPECT_EQ(handler->GetAncestor(), objectSems->FindHandler(1));
  GVPropertySemanticHandler* propertyHandler = propertySems->FindHandler(GVAddInHook::kType);
  ASSERT_NE(propertyHandler, nullptr);
  EXPECT_EQ(propertyHandler->GetAncestor(), propertySems->FindHandler(1));
  GVNotificationEntry* entry = nullptr;
  GVNotificationEntry* root = nullptr;
  ASSERT_TRUE(directory->find(GVAddInHook::kType, entry));
  ASSERT_TRUE(directory->find(1, root));
  EXPECT_EQ(entry->GetAncestor(), root);

  GVObject* second = Make(GVAddInHook::kType, owner);
  ASSERT_NE(second, nullptr);
  // The same pointers as before show that a second hook reuses the handlers; new ones in their
  // place would lose what was registered on the first.
  EXPECT_EQ(objectSems->FindHandler(GVAddInHook::kType), handler);
  EXPECT_EQ(propertySems->FindHandler(GVAddInHook::kType), propertyHandler);
  GVNotificationEntry* again = nullptr;
  ASSERT_TRUE(directory->find(GVAddInHook::kType, again));
  EXPECT_EQ(again, entry);
  EXPECT_EQ(owner->GetOwnees().entries(), 2u);
}

TEST_F(AddInHookTest, TheFactoryRefusesAMissingOwnerAndMakesNothing) {
  // Counted before the attempt, so an object that took an id and was then abandoned by the throw
  // would show as a difference.
  const std::size_t before = GVObject::GetIdSpace()->GetCount();
  EXPECT_THROW(GVFactoryRegistry::CreateItem(GVAddInHook::kType, nullptr, nullptr, nullptr),
               EXUnexpected);
  EXPECT_EQ(GVObject::GetIdSpace()->GetCount(), before);
  // The refusal also comes before the handlers are made, so a failed first hook leaves the type as
  // unregistered as it was.
  EXPECT_FALSE(GVObjectSemReg::GetInstance()->IsRegistered(GVAddInHook::kType));
}

}  // namespace
