// The bridge's persistence unit without a server: the wrapper tree of a
// model, the name kept until the model exists, the direct stream save and
// restore, partial updates, clones and the hash-reference switch.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "repository/repobridge/tests/backend_fixture.h"
#include "repository/repomodels/ref_resolver.h"

namespace bridge_backend_test {
namespace {

// The in-memory class names with the model root.
class UnitCatalogue : public repocore_test::TestRepository {
 public:
  UnitCatalogue() {
    m_hClassRTM = unit_tables::Table(
        {"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable", "#IsPhysical",
         "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
        {{"59", "XVModel", "2", "1", "1", "0", "Model", "1", "0", "0"},
         {"61", "TestContainer", "59", "1", "0", "0", "Container", "0", "0", "0"},
         {"62", "TestItem", "61", "0", "0", "0", "Item", "0", "0", "0"}});
    m_hProperties = unit_tables::Table({"#PropertyId", "#ClientId", "PropertyName", "#IsString",
                                        "#IsNumber", "#IsObject", "#IsList", "#ValueObjectClassId"},
                                       {{"205", "2", "Name", "1", "0", "0", "1", "0"}});
    BuildLookups();
  }
};

// Records what the host's partial-update callback is given.
class RecordingPartialUpdate : public CGVPartialUpdateCallback {
 public:
  void OnPartialUpdate(GVObject* model, KWTSList<GVObject*>& objects) override {
    models.push_back(model);
    counts.push_back(objects.entries());
  }
  std::vector<GVObject*> models;
  std::vector<std::size_t> counts;
};

class UnitTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    RegisterRoundTripTypes();
    repo_ = new UnitCatalogue();
    CQNObject::SetCurrentRepository(repo_);
  }
  void TearDown() override {
    // The wrappers below a unit hold uses of it: they go first.
    for (CGVPersistenceUnit* unit : units_) {
      unit->DropContents(nullptr);
      unit->Drop();
    }
    units_.clear();
    CGVPersistenceUnit::SetUseHashRefs(0);
    BridgeTest::TearDown();
  }
  // A model root with n items in a container.
  GVObject* Model(int n) {
    GVObject* root = Make(kXVModelType);
    if (n > 0) {
      GVObject* container = Make(kContainerType, root);
      for (int i = 0; i < n; ++i) SetLong(Make(kItemType, container), kCount, i);
    }
    return root;
  }
  // A unit over a model (which it owns from now on).
  CGVPersistenceUnit* UnitOf(GVObject* model, CQNObject* parent = nullptr) {
    std::erase(roots, model);
    return Keep(dynamic_cast<CGVPersistenceUnit*>(
        CGVClassFactory::GetInstance()->CreateZenthraPersistenceUnit(model, parent)));
  }
  // A unit as a retrieval or clone makes it: no model.
  CGVPersistenceUnit* Empty(const char* name = nullptr) {
    CQNFactoryContext made(59, name != nullptr ? name : "", 0);
    return Keep(dynamic_cast<CGVPersistenceUnit*>(
        CGVClassFactory::GetInstance()->CreatePersistenceUnit(59, &made, nullptr)));
  }
  CGVPersistenceUnit* Keep(CGVPersistenceUnit* unit) {
    if (unit != nullptr) units_.push_back(unit);
    return unit;
  }
  std::vector<CGVPersistenceUnit*> units_;
};

TEST_F(UnitTest, TheWrapperTreeFollowsTheOwnershipTreeAndAnEmptyModelRegistersNothing) {
  CGVPersistenceUnit* unit = UnitOf(Model(3));
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  EXPECT_EQ(factory->FindWrapperFor(unit->GetCoreObject()), unit);
  ASSERT_EQ(unit->RetrieveFromClient(), 1);
  // The unit under id 0 (its class is the model's), then the container and
  // its three items.
  EXPECT_EQ(unit->GetResolver()->GetObjectCount(), 5u);
  GVObject* container = unit->GetCoreObject()->GetOwnees().at(0);
  CGVBaseObject* containerWrapper = factory->FindWrapperFor(container);
  ASSERT_NE(containerWrapper, nullptr);
  EXPECT_EQ(containerWrapper->GetContext(), unit);
  int items = 0;
  GVDepthFirstWalker walk(container, nullptr);
  while (walk.Traverse() == KWTTrue) {
    if (walk.GetValue() == container) continue;
    CGVBaseObject* w = factory->FindWrapperFor(walk.GetValue());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetContext(), containerWrapper);
    EXPECT_EQ(w->GetClass(), 62);
    ++items;
  }
  EXPECT_EQ(items, 3);

  CGVPersistenceUnit* empty = UnitOf(Model(0));
  EXPECT_EQ(empty->RetrieveFromClient(), 1);
  EXPECT_EQ(empty->GetResolver()->GetObjectCount(), 0u);
  EXPECT_EQ(Empty()->BuildWrapperHierarchy(), 0) << "no model";
}

TEST_F(UnitTest, ANameSetBeforeTheModelIsBuiltBecomesTheModelsName) {
  CGVPersistenceUnit* unit = Empty("Stored name");
  KWTString name;
  ASSERT_EQ(unit->GetObjectName(name), KWTTrue);
  EXPECT_STREQ(name.data(), "Stored name");
  unit->SetName("Renamed");
  ASSERT_EQ(unit->GetObjectName(name), KWTTrue);
  EXPECT_STREQ(name.data(), "Renamed");
  EXPECT_EQ(unit->HasProperty(kName), 0);
  ASSERT_EQ(CGVClassFactory::GetInstance()->AllocateZenthraObject(unit), KWTTrue);
  EXPECT_EQ(Text(unit->GetCoreObject(), kName), "Renamed");
  EXPECT_NE(unit->HasProperty(kName), 0);
  // With a model a rename renames the model; the kept name is gone.
  unit->SetName("Third");
  EXPECT_EQ(Text(unit->GetCoreObject(), kName), "Third");
  GVSPropertyAccessorT<KWTString> none;
  unit->GetCoreObject()->NullProperty(kName, none);
  EXPECT_EQ(unit->GetObjectName(name), KWTFalse) << "no cached name left behind";
}

TEST_F(UnitTest, TheStreamSaveAndRestoreGuardTheirUnitsAndARestoredUnitIsFoundAsItsModelsWrapper) {
  std::stringbuf buffer;
  EXPECT_EQ(Empty()->SaveTo(1, 0, buffer), 2) << "no model";
  EXPECT_TRUE(buffer.str().empty());

  CGVPersistenceUnit* saved = UnitOf(Model(2));
  ASSERT_EQ(saved->SaveTo(1, 0, buffer), GVPersController::ok);
  const std::string bytes = buffer.str();
  ASSERT_FALSE(bytes.empty());
  std::stringbuf again(bytes);
  EXPECT_EQ(saved->RestoreFrom(1, 0, again), 4) << "the unit has a model";
  EXPECT_EQ(again.pubseekoff(0, std::ios_base::cur, std::ios_base::in), 0) << "nothing read";

  CGVPersistenceUnit* restored = Empty();
  std::stringbuf in(bytes);
  ASSERT_EQ(restored->RestoreFrom(1, 0, in), GVPersController::ok);
  GVObject* model = restored->GetCoreObject();
  ASSERT_NE(model, nullptr);
  CGVClassFactory* factory = CGVClassFactory::GetInstance();
  EXPECT_EQ(factory->FindWrapperFor(model), restored) << "registered under its model";
  int wrapped = 0;
  GVDepthFirstWalker walk(model, nullptr);
  while (walk.Traverse() == KWTTrue) {
    CGVBaseObject* w = factory->FindWrapperFor(walk.GetValue());
    ASSERT_NE(w, nullptr);
    if (walk.GetValue() != model) {
      EXPECT_NE(w, restored);
    }
    ++wrapped;
  }
  EXPECT_EQ(wrapped, 4) << "the model, its container and two items";
}

TEST_F(UnitTest, APartialUpdateHandsTheClonesToTheHostAndEmptiesTheListAlsoWithoutOne) {
  CGVPersistenceUnit* unit = UnitOf(Model(1));
  CGVPersistenceUnit* copy = dynamic_cast<CGVPersistenceUnit*>(unit->Clone(nullptr));
  ASSERT_NE(copy, nullptr);
  Keep(copy);
  ASSERT_NE(copy->GetCoreObject(), nullptr);
  EXPECT_NE(copy->GetCoreObject(), unit->GetCoreObject());
  EXPECT_EQ(copy->GetClass(), unit->GetClass());
  ASSERT_EQ(unit->GetClonedObjects().entries(), 1u) << "the clone's model waits in the original";
  EXPECT_EQ(unit->GetClonedObjects().at(0), copy->GetCoreObject());
  EXPECT_EQ(copy->GetClonedObjects().entries(), 0u);
  unit->PostPartialUpdate();
  EXPECT_EQ(unit->GetClonedObjects().entries(), 0u) << "no callback: emptied all the same";

  RecordingPartialUpdate host;
  CGVClassFactory::GetInstance()->SetPartialUpdateCallback(&host);
  unit->AddClonedObject(copy);
  unit->AddClonedObject(nullptr);
  unit->PostPartialUpdate();
  EXPECT_EQ(host.models, std::vector<GVObject*>{unit->GetCoreObject()});
  EXPECT_EQ(host.counts, std::vector<std::size_t>{1});
  EXPECT_EQ(unit->GetClonedObjects().entries(), 0u);
  CGVClassFactory::GetInstance()->SetPartialUpdateCallback(nullptr);
}

TEST_F(UnitTest, HashReferencesAreOffUntilSwitchedOnForEveryUnit) {
  CGVPersistenceUnit* a = UnitOf(Model(0));
  CGVPersistenceUnit* b = Empty();
  EXPECT_EQ(a->UsesHashRefs(), 0);
  CGVPersistenceUnit::SetUseHashRefs(1);
  EXPECT_EQ(a->UsesHashRefs(), 1);
  EXPECT_EQ(b->UsesHashRefs(), 1);
  EXPECT_EQ(a->GetObjectA(), a);
  EXPECT_EQ(a->GetFactory(), CGVClassFactory::GetInstance());
  EXPECT_NE(a->GetTextPropHandler(), nullptr);
}

TEST_F(UnitTest, AUnitThatGoesLeavesNoWrapperHoldingItsModel) {
  // Two units over one model, as a save's client image beside the unit the
  // model was opened in; the model goes with the first (as one removal,
  // which tells its objects' subscribers nothing).
  GVObject* model = Model(2);
  CGVPersistenceUnit* first = UnitOf(model);
  ASSERT_EQ(first->RetrieveFromClient(), 1);
  CGVPersistenceUnit* second = UnitOf(model);
  ASSERT_EQ(second->RetrieveFromClient(), 1);
  CGVBaseObject* container =
      CGVClassFactory::GetInstance()->FindWrapperFor(model->GetOwnees().at(0));
  ASSERT_NE(container, nullptr);
  std::erase(units_, first);
  first->DropContents(nullptr);
  first->Drop();
  EXPECT_EQ(second->GetCoreObject(), nullptr);
  EXPECT_EQ(container->GetCoreObject(), nullptr);
  EXPECT_EQ(CGVClassFactory::GetInstance()->GetWrapperCount(), 0u);
  // The second unit's wrappers end without touching the removed objects.
}

TEST_F(UnitTest, TheRestoreStatesAreReadByTheUnitsWrappers) {
  // A unit's objects find it below their library.
  CQNRepository::m_nLibraryClass = 2;
  auto* library = new CQNLibrary("Lib", nullptr, 1);
  CGVPersistenceUnit* unit = UnitOf(Model(1), library);
  ASSERT_EQ(unit->RetrieveFromClient(), 1);
  EXPECT_EQ(unit->GetRestoreState(), CGVBaseObject::kNotRestoring);
  CGVBaseObject* container =
      CGVClassFactory::GetInstance()->FindWrapperFor(unit->GetCoreObject()->GetOwnees().at(0));
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->GetContext(), unit);
  ASSERT_EQ(unit->GetContext(), library);
  ASSERT_EQ(container->GetPersistenceUnitObject(), unit);
  EXPECT_NE(container->IsNotRestoring(), 0);
  // Objects built from stored rows: the unit's and the wrappers' framework
  // objects exist afterwards, the state is 2; then 0.
  EXPECT_EQ(unit->PostObjectLoad(), 1);
  EXPECT_EQ(unit->GetRestoreState(), CGVBaseObject::kRestoringProperties);
  EXPECT_NE(container->IsRestoringProperties(), 0);
  unit->PostRetrieveFromServer(nullptr);
  EXPECT_EQ(unit->GetRestoreState(), CGVBaseObject::kNotRestoring);
  EXPECT_NE(container->IsNotRestoring(), 0);
  unit->DropContents(nullptr);
  unit->Drop();
  units_.clear();
  library->Drop();
}

}  // namespace
}  // namespace bridge_backend_test
