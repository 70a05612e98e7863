// The class factory: code translation on a real repository, creation,
// registrations and their dispatch, the wrapper map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "repository/repobridge/gv_link_sem.h"
#include "repository/repobridge/gv_visitor_bases.h"
#include "repository/repobridge/tests/bridge_fixture.h"
#include "repository/repomodels/update_records.h"

namespace bridge_test {
namespace {

using ClassFactoryTest = BridgeTest;

TEST_F(ClassFactoryTest, CodesAndIdsTranslateBothWaysByName) {
  StartRepository();
  if (IsSkipped()) return;
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  struct Type {
    std::int16_t code;
    unsigned short classId;
  } types[] = {
      {kModelType, kModelClass}, {kContainerType, kContainerClass}, {kItemType, kItemClass}};
  for (const Type& t : types) {
    SCOPED_TRACE(t.code);
    EXPECT_EQ(f->GetQuillonClassCode(t.code), t.classId);
    EXPECT_EQ(f->GetZenthraTypeCode(t.classId), t.code);
    EXPECT_TRUE(f->OwnsClass(static_cast<SHORT>(t.classId)));
  }
  GVObject* container = Make(kContainerType);
  EXPECT_EQ(f->GetQuillonClassCode(container), kContainerClass);
  EXPECT_EQ(f->GetQuillonClassCode("TestItem"), kItemClass);
  struct Property {
    std::int16_t code;
    unsigned id;
  } properties[] = {{kCount, kCountId},     {kLabel, kLabelId}, {kTarget, kTargetId},
                    {kMembers, kMembersId}, {kName, kNameId},   {kQuillonId, kQuillonIdId}};
  TestWrapper* w = Wrap(container, kContainerClass);
  for (const Property& p : properties) {
    SCOPED_TRACE(p.code);
    // Client 2's row, not the other client's row of the same name.
    EXPECT_EQ(f->GetQuillonPropCode(p.code), p.id);
    EXPECT_EQ(w->GetQuillonPropCode(p.code), p.id);
    EXPECT_EQ(w->GetZenthraPropCode(static_cast<unsigned short>(p.id)), p.code);
  }
  EXPECT_EQ(f->GetQuillonPropCode("Count"), kCountId);
  EXPECT_EQ(w->GetZenthraPropCode(kOtherClientCountId), kCount);  // by name, whatever the client
  // Nothing on the other side: 0.
  EXPECT_EQ(f->GetQuillonClassCode(std::int16_t{0}), 0);
  EXPECT_EQ(f->GetQuillonPropCode(std::int16_t{0}), 0u);
  EXPECT_EQ(f->GetQuillonPropCode(kUnstored), 0u);
  EXPECT_EQ(f->GetQuillonClassCode(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(f->GetQuillonPropCode(static_cast<const char*>(nullptr)), 0u);
  EXPECT_EQ(f->GetZenthraTypeCode(999), 0);
  EXPECT_EQ(w->GetZenthraPropCode(999), 0);
}

// The translations are kept once asked; a user-defined property type
// registered afterwards, a class or property table read again with other
// ids and another current repository each show at once.
TEST_F(ClassFactoryTest, KeptTranslationsFollowTheRegistryAndTheCatalogue) {
  StartRepository();
  if (IsSkipped()) return;
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  TestWrapper* w = Wrap(Make(kItemType));
  auto reload = [&](const char* sql) {
    ASSERT_TRUE(Run(sql)) << sql;
    ASSERT_EQ(repo_->LoadSystemTables(0, 0), 0);
  };
  ASSERT_EQ(f->GetQuillonPropCode(kCount), kCountId);
  ASSERT_EQ(f->GetQuillonClassCode(kItemType), kItemClass);
  // A stored property no type is named as yet.
  reload("INSERT INTO qnProperty VALUES (207, 2, 'Priority', 0)");
  EXPECT_EQ(w->GetZenthraPropCode(207), 0);
  const std::int16_t priority =
      GVFactoryRegistry::RegisterUDP(KWTString("Priority"), 87, nullptr, KWTTrue);
  ASSERT_NE(priority, 0);
  EXPECT_EQ(w->GetZenthraPropCode(207), priority);
  EXPECT_EQ(f->GetQuillonPropCode(priority), 207u);
  EXPECT_EQ(w->GetQuillonPropCode(priority), 207);
  // The tables read again with other ids.
  reload("UPDATE qnProperty SET PropertyId = 208 WHERE PropertyName = 'Priority'");
  EXPECT_EQ(f->GetQuillonPropCode(priority), 208u);
  EXPECT_EQ(w->GetZenthraPropCode(207), 0);
  EXPECT_EQ(w->GetZenthraPropCode(208), priority);
  reload("UPDATE qnClass SET ClassId = 63 WHERE ClassName = 'TestItem'");
  EXPECT_EQ(f->GetQuillonClassCode(kItemType), 63);
  EXPECT_EQ(f->GetZenthraTypeCode(kItemClass), 0);
  EXPECT_EQ(f->GetZenthraTypeCode(63), kItemType);
  EXPECT_EQ(f->GetQuillonPropCode(kCount), kCountId);
  // Another current repository: its own catalogue answers.
  auto* other = new CatalogueRepository();
  CQNObject::SetCurrentRepository(other);
  EXPECT_EQ(f->GetQuillonClassCode(kItemType), kItemClass);
  EXPECT_EQ(f->GetZenthraTypeCode(63), 0);
  CQNObject::SetCurrentRepository(nullptr);
  EXPECT_EQ(f->GetQuillonPropCode(kCount), 0u);
  CQNObject::SetCurrentRepository(repo_);
  other->Drop();
  EXPECT_EQ(f->GetZenthraTypeCode(63), kItemType);
}

TEST_F(ClassFactoryTest, WithoutCurrentRepositoryEveryTranslationIsZero) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  GVObject* item = Make(kItemType);
  TestWrapper* w = Wrap(item);
  EXPECT_EQ(f->GetQuillonClassCode(kItemType), 0);
  EXPECT_EQ(f->GetQuillonClassCode(item), 0);
  EXPECT_EQ(f->GetQuillonClassCode("TestItem"), 0);
  EXPECT_EQ(f->GetZenthraTypeCode(kItemClass), 0);
  EXPECT_EQ(f->GetQuillonPropCode(kCount), 0u);
  EXPECT_EQ(f->GetQuillonPropCode("Count"), 0u);
  EXPECT_EQ(w->GetQuillonPropCode(kCount), 0);
  EXPECT_EQ(w->GetZenthraPropCode(kCountId), 0);
  EXPECT_FALSE(f->OwnsClass(kItemClass));
  EXPECT_EQ(f->CreateObject("TestItem", nullptr, nullptr), nullptr);
}

TEST_F(ClassFactoryTest, CreationRoutesByOwnership) {
  StartRepository();
  if (IsSkipped()) return;
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  std::vector<unsigned short> made;
  bridge_test::ScriptedBridgeClasses calls;
  calls.onCreateObject = [&](unsigned short id, CQNObject* parent, CQNFactoryContext* context) {
    made.push_back(id);
    return Keep(new TestWrapper(id, parent, context));
  };
  bridge_test::ScriptBridgeClasses(calls);
  // A class the framework does not know is the layer's: its own answer.
  EXPECT_FALSE(f->OwnsClass(kStrangerClass));
  EXPECT_EQ(f->CreateObject(static_cast<SHORT>(kStrangerClass), nullptr, nullptr),
            CQNClassFactory().CreateObject(static_cast<SHORT>(kStrangerClass), nullptr, nullptr));
  EXPECT_EQ(f->CreateObject("Stranger", nullptr, nullptr), nullptr);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(f->CreateObject(static_cast<const char*>(nullptr), nullptr, nullptr), nullptr);
  // An owned class, by name, gives a bridge object wrapping the context's
  // object and mapped to it.
  GVObject* item = Make(kItemType);
  CGVFactoryContext context;
  context.SetObject(item);
  CQNObject* object = f->CreateObject("TestItem", nullptr, &context);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(made, std::vector<unsigned short>{kItemClass});
  EXPECT_EQ(f->FindWrapperFor(item), object);
  EXPECT_EQ(object->GetClass(), static_cast<SHORT>(kItemClass));
}

TEST_F(ClassFactoryTest, RevisionOfObjectIdZeroAsksNothing) {
  int units = 0;
  bridge_test::ScriptedBridgeClasses calls;
  calls.onCreatePersistenceUnit = [&](unsigned short, CQNFactoryContext*, CQNObject*,
                                      CGVClassFactory*) {
    ++units;
    return pm::repobridge::UnitParts{};
  };
  bridge_test::ScriptBridgeClasses(calls);
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  EXPECT_EQ(f->GetPersistenceUnitRevision(kModelClass, 0), 0u);
  EXPECT_EQ(units, 0);
  // No unit comes back: 0 again, after asking once.
  EXPECT_EQ(f->GetPersistenceUnitRevision(kModelClass, 5), 0u);
  EXPECT_EQ(units, 1);
}

TEST_F(ClassFactoryTest, UnitsIteratorsAndRepositoriesComeFromTheBridgesClasses) {
  UseCatalogue();
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  GVObject* model = Make(kModelType);
  GVSPropertyAccessorT<PtUCObjectId> id(
      PtUCId::FromBytes(reinterpret_cast<const BYTE*>("twenty bytes of id..")));
  ASSERT_EQ(model->SetProperty(kQuillonId, id, 1), KWTTrue);
  std::vector<std::string> asked;
  bridge_test::ScriptedBridgeClasses calls;
  calls.onCreatePersistenceUnit = [&](unsigned short classId, CQNFactoryContext* context,
                                      CQNObject*, CGVClassFactory* by) {
    asked.push_back("unit " + std::to_string(classId));
    EXPECT_EQ(by, f);
    auto* made = dynamic_cast<CGVFactoryContext*>(context);
    EXPECT_NE(made, nullptr);
    TestWrapper* w = Keep(new TestWrapper(classId, nullptr, context));
    if (made != nullptr) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(made->OriginId()), 20),
                "twenty bytes of id..");
    }
    return pm::repobridge::UnitParts{nullptr, w};
  };
  calls.onCreatePropertyIterator = [&](CQNObject*, CGVClassFactory*) {
    asked.push_back("iterator");
    return nullptr;
  };
  bridge_test::ScriptBridgeClasses(calls);
  EXPECT_EQ(f->CreateZenthraPersistenceUnit(model, nullptr), nullptr);
  EXPECT_EQ(asked, std::vector<std::string>{"unit 60"});
  // The unit's wrapper of the model is mapped.
  ASSERT_NE(f->FindWrapperFor(model), nullptr);
  EXPECT_EQ(f->FindWrapperFor(model)->GetCoreObject(), model);
  // Property iterators only for bridge objects, through the wrapper too.
  auto* plain = new repocore_test::TestObject(kItemClass, "plain");
  EXPECT_EQ(f->CreatePropertyIterator(nullptr, plain, 0), nullptr);
  plain->Drop();
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(f->FindWrapperFor(model)->GetPropertyIterator(), nullptr);
  EXPECT_EQ(asked.back(), "iterator");
  EXPECT_EQ(Bare()->GetPropertyIterator(), nullptr);  // no framework object: not asked
  EXPECT_EQ(asked.size(), 2u);
}

// --- Registrations ---

struct Log {
  std::vector<std::string> fired;
};
class NamedSem : public CGVLinkRelUpdateSem {
 public:
  NamedSem(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  ~NamedSem() override { alive_ = false; }
  void Fire(CGVBaseObject*, CQNUpdate*, CQNUpdateScript*) override { log_.fired.push_back(name_); }
  bool alive_ = true;

 private:
  Log& log_;
  std::string name_;
};

class FixedCompare : public CGVAbstractCompareIdent {
 public:
  explicit FixedCompare(int answer) : answer_(answer) {}
  int CompareIdentity(CGVBaseObject*, CGVBaseObject*) const override { return answer_; }

 private:
  int answer_;
};
class FixedBaseCompare : public CGVAbstractBaseCompareIdent {
 public:
  explicit FixedBaseCompare(CompareResult answer) : answer_(answer) {}
  CompareResult CompareBaseIdentity(CGVBaseObject*, CGVBaseObject*) override { return answer_; }

 private:
  CompareResult answer_;
};

class CountedVisitorFactory : public CGVNameVisitorFactory {
 public:
  explicit CountedVisitorFactory(int& deleted) : deleted_(deleted) {}
  ~CountedVisitorFactory() override { ++deleted_; }
  CGVBaseNameVisitor* CreateNameVisitor() override { return new CGVBaseNameVisitor(); }

 private:
  int& deleted_;
};

TEST_F(ClassFactoryTest, RegistrationsDispatchAndReplace) {
  StartRepository();
  if (IsSkipped()) return;
  CQNRepository::m_nDoCreate = 1;
  CQNRepository::m_nDoDelete = 2;
  CQNRepository::m_nDoSetPhysicalProp = 6;
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  TestWrapper* w = Wrap(Make(kItemType));
  TestWrapper* other = Wrap(Make(kContainerType), kContainerClass);
  Log log;
  NamedSem pair(log, "pair"), all(log, "all"), create(log, "create"), create2(log, "create2"),
      remove(log, "delete"), foreignPair(log, "foreign pair");
  f->AddPropUpdateLink(kItemType, kCount, &pair);
  f->AddPropUpdateLink(kContainerType, kCount, &foreignPair);
  f->AddAllPropUpdateLink(kCount, &all);
  f->AddCreateLink(kItemType, &create);
  f->AddCreateLink(kItemType, &create2);  // replaces, does not delete
  f->AddDeleteLink(kItemType, &remove);
  CQNDoSetPhysicalProp countUpdate(w, nullptr, kCountId);
  CQNDoSetPhysicalProp labelUpdate(w, nullptr, kLabelId);
  CQNDoCreate createUpdate(w);
  struct Case {
    const char* what;
    CQNUpdate* update;
    std::vector<std::string> fired;
  } cases[] = {
      {"property update: the pair first, then the property's link", &countUpdate, {"pair", "all"}},
      {"a property without links", &labelUpdate, {}},
      {"create: only the create link", &createUpdate, {"create2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.fired.clear();
    f->FireUpdateLinkSem(w, c.update, nullptr);
    EXPECT_EQ(log.fired, c.fired);
  }
  EXPECT_TRUE(create.alive_);
  EXPECT_EQ(CGVTypeCodePair::Hash(CGVTypeCodePair(3, -4)), 25u);
  EXPECT_EQ(CGVTypeCodePair::Hash(CGVTypeCodePair()), 0u);
  EXPECT_TRUE(CGVTypeCodePair(3, -4) == CGVTypeCodePair(3, -4));
  EXPECT_FALSE(CGVTypeCodePair(3, -4) == CGVTypeCodePair(-4, 3));

  // Comparisons: unregistered, registered, replaced; the first object's
  // type chooses.
  EXPECT_EQ(f->CompareBaseIdentity(w, other), CGVAbstractBaseCompareIdent::kNoDecision);
  EXPECT_EQ(f->CompareIdentity(w, other), KWTFalse);
  FixedCompare yes(7), no(0);
  FixedBaseCompare same(CGVAbstractBaseCompareIdent::kSame),
      different(CGVAbstractBaseCompareIdent::kDifferent);
  f->RegisterIdentityComparison(kItemType, &no);
  f->RegisterIdentityComparison(kItemType, &yes);
  f->RegisterBaseIdentityComparison(kItemType, &same);
  f->RegisterBaseIdentityComparison(kItemType, &different);
  EXPECT_EQ(f->CompareIdentity(w, other), KWTTrue);
  EXPECT_EQ(f->CompareIdentity(other, w), KWTFalse);
  EXPECT_EQ(f->CompareBaseIdentity(w, other), CGVAbstractBaseCompareIdent::kDifferent);
  EXPECT_EQ(f->CompareBaseIdentity(other, w), CGVAbstractBaseCompareIdent::kNoDecision);

  // Root types and the unit name.
  f->AddRootType(kModelType);
  f->AddRootType(kModelType);
  EXPECT_EQ(f->IsRootType(kModelType), KWTTrue);
  EXPECT_EQ(f->IsRootType(kItemType), KWTFalse);
  EXPECT_STREQ(f->GetPersistenceUnitName(), "");
  f->SetPersistenceUnitName(KWTString("Model"));
  EXPECT_STREQ(f->GetPersistenceUnitName(), "Model");

  // Name-visitor factories: the factory owns them.
  int deleted = 0;
  EXPECT_EQ(f->CreateNameVisitor(), nullptr);
  f->RegisterNameVisitorFactory(new CountedVisitorFactory(deleted));
  f->RegisterNameVisitorFactory(new CountedVisitorFactory(deleted));
  EXPECT_EQ(deleted, 1);
  std::unique_ptr<CGVBaseNameVisitor> visitor(f->CreateNameVisitor());
  EXPECT_NE(visitor, nullptr);
  CGVClassFactory::Terminate();
  EXPECT_EQ(deleted, 2);
  // The host's objects outlive the factory.
  EXPECT_TRUE(create.alive_ && pair.alive_);
}

TEST_F(ClassFactoryTest, WrapperMapFindsAndForgets) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  GVObject* item = Make(kItemType);
  TestWrapper* w = WrapAndMap(item);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(f->FindWrapperFor(nullptr), nullptr);
  EXPECT_EQ(f->FindWrapperFor(item), w);
  EXPECT_EQ(f->GetWrapperCount(), 1u);
  f->RemoveFromWrapperMap(w);
  EXPECT_EQ(f->FindWrapperFor(item), nullptr);
  f->RemoveFromWrapperMap(nullptr);
  // The wrapper's end takes its entry with it.
  TestWrapper* again = WrapAndMap(item);
  EXPECT_EQ(f->FindWrapperFor(item), again);
  std::erase_if(wrappers, [&](const auto& p) { return p.get() == again; });
  EXPECT_EQ(f->FindWrapperFor(item), nullptr);
  EXPECT_EQ(f->GetWrapperCount(), 0u);
}

// The mended fault: the entry of an object expunged elsewhere stayed in
// the map, hashed through the dead object by every later operation on it.
TEST_F(ClassFactoryTest, AnExpungedObjectLeavesTheWrapperMap) {
  StartRepository();
  if (IsSkipped()) return;
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  GVObject* container = Make(kContainerType);
  GVObject* item = Make(kItemType, container);
  GVObject* kept = Make(kItemType, container);
  TestWrapper* w = WrapAndMap(item);
  TestWrapper* keptWrapper = WrapAndMap(kept);
  ASSERT_EQ(f->GetWrapperCount(), 2u);
  container->DestroyOwnedObject(item);
  EXPECT_EQ(w->GetCoreObject(), nullptr);
  EXPECT_EQ(w->IsClientObjectAttached(), 0);
  EXPECT_EQ(f->GetWrapperCount(), 1u);
  EXPECT_EQ(f->FindWrapperFor(kept), keptWrapper);
  // Without its object the wrapper's type comes from its class name.
  EXPECT_EQ(w->GetZenthraTypeCode(), kItemType);
  // Later map work never reads the dead object (AddressSanitizer checks):
  // new objects, their wrappers, the end of the old wrapper.
  for (int i = 0; i < 50; ++i) WrapAndMap(Make(kItemType, container));
  EXPECT_EQ(f->GetWrapperCount(), 51u);
  std::erase_if(wrappers, [&](const auto& p) { return p.get() == w; });
  EXPECT_EQ(f->GetWrapperCount(), 51u);
  f->RemoveFromWrapperMap(keptWrapper);
  EXPECT_EQ(f->GetWrapperCount(), 50u);
}

TEST_F(ClassFactoryTest, DestroyingTheClientObjectExpungesItAndLeavesTheMap) {
  CGVClassFactory* f = CGVClassFactory::GetInstance();
  GVObject* container = Make(kContainerType);
  GVObject* item = Make(kItemType, container);
  TestWrapper* w = WrapAndMap(item);
  w->DestroyClientObject();
  EXPECT_EQ(w->IsClientObjectAttached(), 0);
  EXPECT_EQ(f->GetWrapperCount(), 0u);
  EXPECT_TRUE(container->GetOwnees().isEmpty());
  w->DestroyClientObject();  // nothing left to do
}

}  // namespace
}  // namespace bridge_test
