// Identity of wrappers (the host's comparisons, the base comparisons, the
// repository's origin ids, the contexts), the finders of link semantics,
// and the linking of an object's updates along identifying references.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/dbtarget/tgt_injector.h"
#include "repository/repobridge/bridge_unit.h"
#include "repository/repobridge/identity.h"
#include "repository/repobridge/link_semantics.h"
#include "repository/repobridge/tests/value_types_fixture.h"
#include "repository/repocore/library.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace bridge_values_test {
namespace {

// An element as the description compiler's reduce actions leave it.
struct Element : tgt_stack_element {
  // The identifier is taken from the lexeme, so the lexeme has to be set first.
  explicit Element(const char* identifier = "") {
    setLexeme(new SSLexLexeme(4, identifier, 1, 0));
    SetIdentifierFromLexeme();
  }
};

// A target description whose "IdentifyingReferences" section holds the
// entries (type name, reference property names).
std::unique_ptr<tgt_target> IdentifyingReferences(
    const std::vector<std::pair<const char*, std::vector<const char*>>>& entries) {
  // The stream is declared before the injector that is given it, and so is destroyed after it. The
  // text collected there is not looked at.
  std::ostringstream errors;
  tgt_injector injector(errors);
  injector.NewTarget();
  Element section("IdentifyingReferences");
  Element list;
  // Each entry becomes one string list stored under its key: {"TestItem", {"Target"}} gives the
  // key TestItem with a list of one name.
  for (const auto& [key, components] : entries) {
    tgt_string_list values;
    for (const char* c : components) values.push_back(KWTString(c));
    list.InsertResourceStringList(KWTString(key), values);
  }
  injector.NewGeneralResSection(section, list);
  return injector.GetTarget();
}

// A base comparison with a fixed answer.
class FixedBase : public CGVAbstractBaseCompareIdent {
 public:
  // Both objects are ignored when comparing, so whenever the fixed answer comes out of a wrapper's
  // comparison, it is the registered rule that decided.
  explicit FixedBase(CompareResult answer) : answer_(answer) {}
  CompareResult CompareBaseIdentity(CGVBaseObject*, CGVBaseObject*) override { return answer_; }

 private:
  CompareResult answer_;
};

// The finders, open to the test.
class Finders : public CGVBaseLinkRelUpdateSem {
 public:
  // Does nothing, as the tests call the finders directly and never fire the semantics.
  void Fire(CGVBaseObject*, CQNUpdate*, CQNUpdateScript*) override {}
  using CGVBaseLinkRelUpdateSem::FindAncestor;
  using CGVBaseLinkRelUpdateSem::FindCreateDeleteOf;
  using CGVBaseLinkRelUpdateSem::FindPropUpdateInAncestor;
  using CGVBaseLinkRelUpdateSem::FindUpdateInAncestor;
  using CGVBaseLinkRelUpdateSem::FindUpdateInObject;
  using CGVBaseLinkRelUpdateSem::IsAncestorOf;
  using CGVBaseLinkRelUpdateSem::LinkChildUnderAncestor;
};

class IdentityTest : public ValueTypesTest {
 protected:
  void SetUp() override {
    ValueTypesTest::SetUp();
    // Resetting before Instantiate starts each test with fresh target state, and the reset at the
    // end of TearDown leaves none behind for the next one.
    pm::dbtarget::ResetDbTarget();
    tgt_injector::Instantiate();
    // Distinct update kinds, as the repository's action list gives them.
    CQNRepository::m_nDoCreate = 1;
    CQNRepository::m_nDoDelete = 2;
    CQNRepository::m_nDoSetPhysicalProp = 6;
  }
  void TearDown() override {
    // The wrappers hold uses of their contexts: they go first.
    while (!wrappers.empty()) wrappers.pop_back();
    // Gives back the use held since the library was made. It must come after the wrappers are
    // released and before the base fixture is taken down.
    for (CQNLibrary* l : libraries_) l->Drop();
    libraries_.clear();
    ValueTypesTest::TearDown();
    pm::dbtarget::ResetDbTarget();
  }
  // The vector stores pointers, so a reference returned earlier stays valid when a later library
  // makes the vector grow.
  CQNLibrary& Library(const char* name, DWORD id) {
    libraries_.push_back(new CQNLibrary(name, nullptr, id));
    return *libraries_.back();
  }
  std::vector<CQNLibrary*> libraries_;
  // A named object of the type, mapped, with its origin id byte.
  TestWrapper* Named(const char* name, BYTE origin, std::int16_t type = kItemType,
                     unsigned short classId = kItemClass) {
    GVObject* o = Make(type);
    if (name != nullptr) SetText(o, kName, name);
    BYTE bytes[PtUCId::kByteSize] = {};
    bytes[0] = origin;
    GVSPropertyRawAccessorT<PtUCObjectId> id{PtUCObjectId(PtUCId::FromBytes(bytes))};
    // Byte 0 means no origin id at all, not an id made of zeros. Tests use it to keep origin ids
    // out of the decision.
    if (origin != 0) o->SetProperty(kQuillonId, id, 2);
    return WrapAndMap(o, classId);
  }
  // Puts the update on the chain of its object A and hands it back, so that making and chaining
  // fit in one expression. The updates the finders are expected to return are all chained this
  // way.
  static CQNUpdate* Chained(CQNUpdate* update) {
    update->GetObjectA()->AddToObjectUpdateChain(update);
    return update;
  }
  // Looks at direct parents only and compares by pointer; a grandparent is not reported.
  static bool IsParent(CQNUpdate* parent, CQNUpdate* child) {
    for (CQNUpdate* p : child->Parents())
      if (p == parent) return true;
    return false;
  }
};

// Each rule is asked directly instead of being registered with the factory, so every result comes
// from that rule alone. None of the wrappers has an origin id.
TEST_F(IdentityTest, TheReadyMadeComparisonsDecideByNameIntegerContextAndReference) {
  CGVNameIdentity byName;
  CGVIntPropIdentity byCount(kCount);
  CGVContextAndNameIdentity byContextAndName;
  CGVContextAndIntPropIdentity byContextAndCount(kCount);
  CGVInheritRefIdentity byTarget(kTarget);
  TestWrapper* box = Named("Box", 0);
  TestWrapper* lower = Named("box", 0);
  TestWrapper* blank = Named("Box ", 0);
  TestWrapper* same = Named("Box", 0);
  TestWrapper* nameless = Named(nullptr, 0);
  TestWrapper* zeroA = Named("a", 0);
  TestWrapper* zeroB = Named("b", 0);
  // The count is really set to 0 here, while "Box" has none. Two stored zeros are equal, but a
  // stored 0 against a missing value is not, so a missing integer must not be read as 0.
  SetLong(zeroA->GetCoreObject(), kCount, 0);
  SetLong(zeroB->GetCoreObject(), kCount, 0);
  // Two objects referring to one object that has no wrapper.
  GVObject* unwrapped = Make(kItemType);
  CQNLibrary& context = Library("Lib", 1);
  TestWrapper* refA = Wrap(Make(kItemType), kItemClass, &context);
  TestWrapper* refB = Wrap(Make(kItemType), kItemClass, &context);
  // Both references lead to the very same object, so comparing the bare targets would say equal.
  // The rule is still expected to answer 0, because that target has no wrapper.
  SetRef(refA->GetCoreObject(), kTarget, unwrapped);
  SetRef(refB->GetCoreObject(), kTarget, unwrapped);
  // It has the same name as box and differs only in having a context, so the 0 in its case is due
  // to the context.
  TestWrapper* inContext = Wrap(Make(kItemType), kItemClass, &context);
  SetText(inContext->GetCoreObject(), kName, "Box");
  struct Case {
    const char* what;
    const CGVAbstractCompareIdent& rule;
    CGVBaseObject* a;
    CGVBaseObject* b;
    int same;
  } cases[] = {
      {"equal names", byName, box, same, 1},
      {"names differing in case", byName, box, lower, 0},
      {"names differing in a trailing blank", byName, box, blank, 0},
      {"an object without Name", byName, nameless, box, 0},
      {"two objects without Name", byName, nameless, nameless, 0},
      {"integers both 0", byCount, zeroA, zeroB, 1},
      {"one integer missing", byCount, zeroA, box, 0},
      {"top-level objects with equal names", byContextAndName, box, same, 1},
      {"one context missing", byContextAndName, box, inContext, 0},
      {"top-level objects with equal integers", byContextAndCount, zeroA, zeroB, 1},
      {"a reference without wrapper", byTarget, refA, refB, 0},
      {"a null first argument", byName, nullptr, box, 0},
      {"a null second argument", byCount, zeroA, nullptr, 0},
      {"a null argument with contexts", byContextAndName, nullptr, nullptr, 0},
      {"a null reference argument", byTarget, refA, nullptr, 0},
  };
  for (const Case& c : cases) {
    // Adds the case's text to a failure message, since one expectation serves the whole table.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.rule.CompareIdentity(c.a, c.b), c.same);
  }
}

// The steps are tested from the strongest down: a registered base comparison decides first, then
// the origin ids, then the host's identity rule. If none of them can decide, the objects count as
// different.
TEST_F(IdentityTest, BaseComparisonsComeBeforeOriginIdsAndNoRuleMeansDifferent) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  TestWrapper* a = Named("A", 1);
  TestWrapper* b = Named("B", 2);     // another origin id
  TestWrapper* twin = Named("C", 1);  // the same origin id as a
  TestWrapper* bare = Named("D", 0);
  TestWrapper* bare2 = Named("E", 0);
  // Nothing registered, nothing for the repository's rule to go by.
  EXPECT_EQ(bare->CompareIdentity(bare2), kTvrCompDifferent);
  EXPECT_EQ(a->CompareIdentity(twin), kTvrCompSame) << "equal origin ids";
  FixedBase sameAnswer(CGVAbstractBaseCompareIdent::kSame);
  // A later registration for the same type takes over from the earlier one, which is why the three
  // fixed answers can be tried in turn. The factory gets the address of a local, so that object
  // must live as long as comparisons of the type are run.
  f->RegisterBaseIdentityComparison(kItemType, &sameAnswer);
  // These two have origin ids 1 and 2, which alone would make them different.
  EXPECT_EQ(a->CompareIdentity(b), kTvrCompSame) << "without the origin-id check";
  FixedBase differentAnswer(CGVAbstractBaseCompareIdent::kDifferent);
  f->RegisterBaseIdentityComparison(kItemType, &differentAnswer);
  EXPECT_EQ(a->CompareIdentity(twin), kTvrCompDifferent) << "even with equal origin ids";
  FixedBase noDecision(CGVAbstractBaseCompareIdent::kNoDecision);
  f->RegisterBaseIdentityComparison(kItemType, &noDecision);
  // The host's identity rule decides what the repository's cannot.
  CGVNameIdentity byName;
  TestWrapper* sameName = Named("D", 0);
  // Both are named "D" and have no origin id. Equal names count for nothing until the name rule is
  // registered, and then the same pair becomes the same.
  EXPECT_EQ(bare->CompareIdentity(sameName), kTvrCompDifferent);
  f->RegisterIdentityComparison(kItemType, &byName);
  EXPECT_EQ(bare->CompareIdentity(sameName), kTvrCompSame);
  EXPECT_EQ(bare->CompareIdentity(bare2), kTvrCompDifferent);
  // Not a wrapper: different when the repository's rule cannot decide.
  auto* plain = new repocore_test::TestObject(kItemClass, "D");
  // The plain object is given the same class id and the text "D" while the name rule is still
  // registered, yet that rule does not make the two the same.
  EXPECT_EQ(bare->CompareIdentity(plain), kTvrCompDifferent);
  plain->Drop();
  // The context chain of an object starts with the object itself. Null is never part of it.
  EXPECT_EQ(bare->IsInContextChain(bare), 1);
  EXPECT_EQ(bare->IsInContextChain(nullptr), 0);
  EXPECT_EQ(bare->IsInContextChain(a), 0);
}

// Units with equal origin ids are the same wherever they live, whereas for items equal ids are not
// enough: their contexts are compared as well.
TEST_F(IdentityTest, UnitsWithOriginIdsInDifferentContextsAreTheSameAtTheContextStep) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  repobridge::Initialize();
  CQNLibrary& first = Library("A", 1);
  CQNLibrary& second = Library("B", 2);
  GVObject* m1 = Make(kModelType);
  GVObject* m2 = Make(kModelType);
  // The models leave the fixture's roots before units are made for them, so whatever the fixture
  // does with its roots no longer reaches them.
  std::erase(roots, m1);
  std::erase(roots, m2);
  auto* u1 = dynamic_cast<CGVPersistenceUnit*>(f->CreateZenthraPersistenceUnit(m1, &first));
  auto* u2 = dynamic_cast<CGVPersistenceUnit*>(f->CreateZenthraPersistenceUnit(m2, &second));
  ASSERT_NE(u1, nullptr);
  ASSERT_NE(u2, nullptr);
  ASSERT_EQ(u1->GetContext(), &first);
  // Two different libraries.
  BYTE libraryA[20] = {1}, libraryB[20] = {2};
  first.SetOriginId(libraryA);
  second.SetOriginId(libraryB);
  // Guards the setup: if the two libraries compared as the same, the items below could not differ
  // by their contexts.
  ASSERT_EQ(first.CompareIdentity(&second), kTvrCompDifferent);
  BYTE origin[20] = {9, 9, 9};
  u1->SetOriginId(origin);
  u2->SetOriginId(origin);
  EXPECT_EQ(u1->CompareIdentity(u2), kTvrCompSame);
  // Two items with equal origin ids in those contexts differ by them.
  TestWrapper* i1 = Wrap(Make(kItemType), kItemClass, &first);
  TestWrapper* i2 = Wrap(Make(kItemType), kItemClass, &second);
  i1->SetOriginId(origin);
  i2->SetOriginId(origin);
  // The two calls separate the steps. Taking the contexts as identical, the equal ids give the
  // same; the full comparison goes on to the libraries, whose ids start with 1 and 2, and answers
  // different.
  EXPECT_EQ(i1->CompareIdentityWithIdenticalContexts(i2), kTvrCompSame);
  EXPECT_EQ(i1->CompareIdentity(i2), kTvrCompDifferent);
  while (!wrappers.empty()) wrappers.pop_back();
  // The units have the libraries as their contexts, so they are dropped here, before TearDown
  // drops the libraries.
  for (CGVPersistenceUnit* u : {u1, u2}) u->Drop();
}

// Three kinds of walk are covered in turn: up the framework owners of an object, up the repository
// contexts of a wrapper, and up the parent links between updates.
TEST_F(IdentityTest, TheFindersWalkOwnersAndContextsAndNeverAnswerTheirStart) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  Finders finders;
  GVObject* container = Make(kContainerType);
  GVObject* item = Make(kItemType, container);
  TestWrapper* wc = Mapped(container, 1);
  TestWrapper* wi = Mapped(item, 2);
  CQNUpdateScript script(nullptr);
  EXPECT_EQ(finders.FindUpdateInObject(Make(kItemType), kCount), nullptr) << "no wrapper";
  // The update is made with the repository's number kCountId but looked up with the framework's
  // type kCount, so the finder has to match the two.
  CQNUpdate* count = Chained(f->CreateDoSetPhysicalProp(wi, wi, kCountId, &script));
  EXPECT_EQ(finders.FindUpdateInObject(item, kCount), count);
  CQNUpdate* create = Chained(f->CreateDoCreate(wi, &script));
  // The property update is still chained, but a create of the object takes its place as the answer
  // for the property.
  EXPECT_EQ(finders.FindUpdateInObject(item, kCount), create) << "the create comes first";
  EXPECT_EQ(finders.FindCreateDeleteOf(item), create);
  CQNUpdate* containerCount = Chained(f->CreateDoSetPhysicalProp(wc, wc, kCountId, &script));
  // The search begins at the item and answers with the update of its owner, the container. It
  // works alike from the framework object and from its wrapper.
  EXPECT_EQ(finders.FindUpdateInAncestor(item, kContainerType, kCount), containerCount);
  EXPECT_EQ(finders.FindUpdateInAncestor(wi, kContainerType, kCount), containerCount);
  // The repository contexts: the item under the container's wrapper, that
  // under a library (no bridge object).
  CQNLibrary& library = Library("Lib", 1);
  TestWrapper* top = Wrap(Make(kContainerType), kContainerClass, &library);
  TestWrapper* middle = Wrap(Make(kContainerType), kContainerClass, top);
  TestWrapper* bottom = Wrap(Make(kContainerType), kContainerClass, middle);
  // All three wrappers are of the container type, so a walk that counted its start would return
  // bottom itself. The nearest match above it is middle, not top.
  EXPECT_EQ(finders.FindAncestor(bottom, kContainerType), middle) << "never the start";
  EXPECT_EQ(finders.FindAncestor(top, kContainerType), nullptr) << "the library ends the walk";
  EXPECT_EQ(finders.FindAncestor(bottom, kItemType), nullptr);
  EXPECT_EQ(finders.FindPropUpdateInAncestor(bottom, kModelType, kCount), nullptr);
  // Ancestors of updates.
  CQNUpdate* parent = f->CreateDoCreate(wc, &script);
  CQNUpdate* grand = f->CreateDoCreate(top, &script);
  // This builds the chain grand, parent, count from the top down, through the script only; the two
  // new creates are not put on an object's chain.
  script.LinkParentChild(grand, parent);
  script.LinkParentChild(parent, count);
  // The first argument is the update to start from and the second the ancestor looked for. An
  // update counts as its own ancestor, and a null ancestor gives false.
  EXPECT_EQ(finders.IsAncestorOf(count, count), KWTTrue);
  EXPECT_EQ(finders.IsAncestorOf(count, grand), KWTTrue);
  EXPECT_EQ(finders.IsAncestorOf(grand, count), KWTFalse);
  EXPECT_EQ(finders.IsAncestorOf(count, nullptr), KWTFalse);
  CQNUpdate* late = f->CreateDoSetPhysicalProp(wc, wc, kLabelId, &script);
  // From count the climb goes over parent to grand, which has no parent of its own, so late is
  // linked there and not directly under count.
  finders.LinkChildUnderAncestor(late, count, &script);
  EXPECT_TRUE(IsParent(grand, late)) << "under the topmost first parent";
  CQNUpdate* lone = f->CreateDoCreate(middle, &script);
  CQNUpdate* lonely = f->CreateDoSetPhysicalProp(middle, middle, kLabelId, &script);
  // With no parent to climb to, the given update is itself the top, and lonely goes under it.
  finders.LinkChildUnderAncestor(lonely, lone, &script);
  EXPECT_TRUE(IsParent(lone, lonely));
}

// One linking call does two things: it gathers the object's parentless updates under its create,
// and it orders the creates or deletes of objects tied by an identifying reference.
TEST_F(IdentityTest, ACreateAdoptsParentlessUpdatesAndIdentifyingReferencesOrderCreatesAndDeletes) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  auto target = IdentifyingReferences({{"TestItem", {"Target"}}});
  // The maps are filled before any linking, as they tell it that Target is an identifying
  // reference of TestItem.
  ASSERT_EQ(f->InitPropogationMaps(target.get()), KWTTrue);
  GVObject* referencing = Make(kItemType);
  GVObject* referenced = Make(kItemType);
  GVObject* other = Make(kItemType);
  SetRef(referencing, kTarget, referenced);
  TestWrapper* t = Mapped(referencing, 1);
  TestWrapper* p = Mapped(referenced, 2);
  TestWrapper* o = Mapped(other, 3);
  CQNUpdateScript script(nullptr);
  CQNUpdate* pCreate = Chained(f->CreateDoCreate(p, &script));
  CQNUpdate* free = Chained(f->CreateDoSetPhysicalProp(t, t, kCountId, &script));
  CQNUpdate* held = Chained(f->CreateDoSetPhysicalProp(t, t, kLabelId, &script));
  CQNUpdate* holder = Chained(f->CreateDoCreate(o, &script));
  // This gives held a parent before the linking runs, while free stays without one. That is the
  // only difference that matters between the two updates of t.
  script.LinkParentChild(holder, held);
  CQNUpdate* tCreate = Chained(f->CreateDoCreate(t, &script));
  t->FindAndLinkRelatedUpdates(tCreate, &script);
  EXPECT_TRUE(IsParent(tCreate, free));
  EXPECT_FALSE(IsParent(tCreate, held)) << "an update with a parent keeps its place";
  EXPECT_EQ(held->GetParentCount(), 1);
  // The referencing object needs its target to exist first, so its create becomes the child of the
  // target's create.
  EXPECT_TRUE(IsParent(pCreate, tCreate)) << "the referenced object is created first";

  CQNUpdateScript deletes(nullptr);
  // Empties the chains of the first script's updates, so that the second half finds only the
  // deletes. The third object takes no part in it and is cleared at the end.
  t->ClearFirstUpdate();
  p->ClearFirstUpdate();
  // Both deletes are chained before the linking call, so that it can reach the delete of the
  // referenced object.
  CQNUpdate* pDelete = Chained(f->CreateDoDelete(p, &deletes));
  CQNUpdate* tDelete = Chained(f->CreateDoDelete(t, &deletes));
  t->FindAndLinkRelatedUpdates(tDelete, &deletes);
  // The order is the reverse of the creates: there the referenced object was the parent, here it
  // is the child, so it is not deleted while something still refers to it.
  EXPECT_TRUE(IsParent(tDelete, pDelete)) << "the referencing object is deleted first";
  EXPECT_FALSE(IsParent(pDelete, tDelete));
  // The scripts end with this test body, but the wrappers live on until TearDown, so their chains
  // are cleared here.
  t->ClearFirstUpdate();
  p->ClearFirstUpdate();
  o->ClearFirstUpdate();
}

}  // namespace
}  // namespace bridge_values_test
