// The start-up registration: its order on a recording set of calls, the
// entries in force of its table, the real class factory after it, the
// repository application object, the shut-down and the walks over the
// open models.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "modelstudio/repository/tests/bridge_fixture.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_name_visitor.h"
#include "modelstudio/repository/xv_registration.h"
#include "modelstudio/repository/xv_update_filters.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/repository_side.h"
#include "platform/core/registry.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/geometry/startup.h"
#include "repository/repobridge/repobridge.h"
#include "repository/repocore/library.h"
#include "repository/repomodels/persistence_unit.h"

namespace xvtest {
namespace {

// Notes every call; the target lookup answers what the test gives it.
class RecordingCalls : public XVRegistrationCalls {
 public:
  void InitializeLibraries() override { Note("initialize"); }
  void AddRootType(std::int16_t type) override { Note("root " + std::to_string(type)); }
  void RegisterNameVisitorFactory(CGVNameVisitorFactory* factory) override {
    // The recorder takes ownership of the factory it is handed, which is then freed together with
    // the recorder.
    visitorFactory.reset(factory);
    const bool ours = dynamic_cast<CArdelNameVisitorFactory*>(factory) != nullptr;
    Note(ours ? "name visitor factory" : "other factory");
  }
  void SetPersistenceUnitName(const char* name) override { Note(std::string("unit ") + name); }
  void SetPartialUpdateCallback(CGVPartialUpdateCallback* callback) override {
    // Compares addresses: only the one shared instance counts as the right callback.
    Note(callback == &XVPartialUpdateCallback::Instance() ? "partial update" : "other callback");
  }
  void AddDiagramGeometryProperty(std::int16_t code) override {
    Note("geometry " + std::to_string(code));
  }
  void Register(const XVRegistrationRow& row) override {
    // Keeps the address of the row, not a copy, so that a test can check that the very elements of
    // the table were passed.
    rows.push_back(&row);
    Note("row");
  }
  void RegisterProduct(const char* company, const char* product, const char* version,
                       const char* repositoryProduct) override {
    Note(std::string("product ") + company + "|" + product + "|" + version + "|" +
         repositoryProduct);
  }
  tgt_target* GetTargetFromId(const char* id) override {
    Note(std::string("target ") + id);
    // Null unless the test sets a target, which plays the part of a description that could not be
    // found.
    return target;
  }
  // The log shows "maps" only if the pointer returned by the lookup is the one passed on here.
  void InitPropogationMaps(tgt_target* t) override { Note(t == target ? "maps" : "other maps"); }

  void Note(const std::string& text) { log.push_back(text); }
  std::vector<std::string> log;
  std::vector<const XVRegistrationRow*> rows;
  std::unique_ptr<CGVNameVisitorFactory> visitorFactory;
  tgt_target* target = nullptr;
};

// The log up to and including the lookup of the target, 95 entries: 5 first steps, 6 geometry
// codes, 82 rows, the product and the target. The step after the lookup is left out, since it
// depends on the lookup's result.
std::vector<std::string> ExpectedStart() {
  std::vector<std::string> e = {"initialize", "root 1007", "name visitor factory", "unit Model",
                                "partial update"};
  for (const char* code : {"789", "1102", "876", "1103", "953", "969"})
    e.push_back(std::string("geometry ") + code);
  // The recorder notes each row with the same word, so this checks the number and place of the
  // rows. Which rows they are is compared separately.
  for (int i = 0; i < 82; ++i) e.push_back("row");
  e.push_back("product Halvane|Norvex Quorba|4.1|Quillon");
  e.push_back("target Ardel");
  return e;
}

TEST(RegistrationOrderTest, StepsInOrderAndWithoutTheDescriptionTheResultIsZero) {
  // The target stays null, so the registration must return 0 and the log must end with the lookup.
  RecordingCalls missing;
  EXPECT_EQ(RegisterRepositorySemantics("Model", missing), 0);
  EXPECT_EQ(missing.log, ExpectedStart()) << "nothing after the failed lookup";

  RecordingCalls found;
  // Never read by the recorder: it only stands for a loaded description.
  alignas(8) static char description[8];
  found.target = reinterpret_cast<tgt_target*>(description);
  EXPECT_EQ(RegisterRepositorySemantics("Model", found), 1);
  std::vector<std::string> expected = ExpectedStart();
  expected.push_back("maps");
  EXPECT_EQ(found.log, expected);
  // The rows go in the table's order.
  ASSERT_EQ(found.rows.size(), RegistrationTable().size());
  // The sizes were asserted equal first, so the index is valid in both lists. The message counts
  // rows from 1, as the row notes in the table test below do.
  for (std::size_t i = 0; i < found.rows.size(); ++i)
    EXPECT_EQ(found.rows[i], &RegistrationTable()[i]) << "row " << i + 1;
}

// The entries in force after the table: a later row for a key replaces an
// earlier one, as the factory's dictionaries do.
struct InForce {
  // Keyed by type and then property code.
  std::map<std::pair<int, int>, CGVLinkRelUpdateSem*> props;
  // The first two maps are keyed by type. The last is keyed by property code alone, as its rows
  // apply without regard to type.
  std::map<int, CGVLinkRelUpdateSem*> creates, deletes, allProps;
  std::map<int, CGVAbstractCompareIdent*> identities;
};
// Walks the table in order and assigns through the map, so a repeated key ends with its last row.
// Rows 5 and 11 both name type 991 with property 876, for example, and the result holds the
// semantic of row 11.
InForce Fold() {
  InForce f;
  for (const XVRegistrationRow& r : RegistrationTable()) {
    switch (r.operation) {
      case XVRegistrationRow::kPropUpdateLink:
        f.props[{r.type, r.property}] = r.semantic;
        break;
      case XVRegistrationRow::kCreateLink:
        f.creates[r.type] = r.semantic;
        break;
      case XVRegistrationRow::kDeleteLink:
        f.deletes[r.type] = r.semantic;
        break;
      case XVRegistrationRow::kAllPropUpdateLink:
        f.allProps[r.property] = r.semantic;
        break;
      case XVRegistrationRow::kIdentityComparison:
        f.identities[r.type] = r.comparison;
        break;
      // These rows put nothing in force under a key of their own, so they are passed over.
      case XVRegistrationRow::kPreferredProperty:
        break;
    }
  }
  return f;
}

TEST(RegistrationTableTest, LaterRowsReplaceEarlierOnesAndTheInstancesCarryTheirCodes) {
  ASSERT_EQ(RegistrationTable().size(), 82u);
  XVRegisteredObjects& o = RegisteredObjects();
  const InForce f = Fold();
  struct Row {
    int type, property;
    CGVLinkRelUpdateSem* expected;
  };
  // The first four keys are the ones that occur twice in the table. They account for the
  // difference between the 38 property rows and the 34 keys checked below.
  const std::vector<Row> rows = {
      {991, 876, &o.intraVertices},           // row 11 over row 5
      {991, 1056, &o.arrowLinkDrawingStyle},  // row 66 over row 2
      {992, 875, &o.scopeDiagram},            // row 14 over row 10
      {992, 925, &o.scopeConnect},            // rows 18 and 20
      {991, 969, &o.arrowLinkUpdate},        {991, 1203, &o.lineWidth},
      {1000, 147, &o.diagramName},           {1000, 903, &o.subDimensionA},
      {1009, 786, &o.subDimensionB},         {1014, 911, &o.intraValueType},
      {1212, 1234, &o.underVersion},         {1000, 842, &o.diagramNumber},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.type) + "/" + std::to_string(r.property));
    // The lookup throws when the key is missing, so a lost row fails the test instead of comparing
    // as null.
    EXPECT_EQ(f.props.at({r.type, r.property}), r.expected);
  }
  // 38 rows of property links name 34 keys.
  EXPECT_EQ(f.props.size(), 34u);
  EXPECT_EQ(f.creates.at(991), &o.arrowLinkCreate);
  // One instance serves several registrations: the deletion of type 1000 here and the creation of
  // type 1009 on the next line.
  EXPECT_EQ(f.deletes.at(1000), &o.diagramCreateDelete);
  EXPECT_EQ(f.creates.at(1009), &o.diagramCreateDelete);
  EXPECT_EQ(f.creates.at(1012), &o.tunnel);
  // Asks for the count instead of the entry because the point is whether a key exists: type 998
  // has a semantic for creation and none for deletion.
  EXPECT_EQ(f.creates.count(998), 1u);
  EXPECT_EQ(f.deletes.count(998), 0u) << "a CRUD's deletion has no semantic";
  EXPECT_EQ(f.allProps.at(147), &o.name);
  EXPECT_EQ(f.identities.size(), 15u);
  // Seven types share one comparison object. The box type 995 has one of its own, checked after
  // the loop.
  for (int type : {1002, 1005, 1003, 999, 990, 997, 1014})
    EXPECT_EQ(f.identities.at(type), &o.nameIdentity) << type;
  EXPECT_EQ(f.identities.at(995), &o.boxIdentity);
  // The code an instance carries need not be the property it is registered for: intraVertices is
  // registered for 876 but carries 969, and intraValueType is registered for 911 but carries 968.
  // Two instances may also carry the same code.
  EXPECT_EQ(o.intraTextBox.GetCode(), 953);
  EXPECT_EQ(o.intraVertices.GetCode(), 969);
  EXPECT_EQ(o.intraValueType.GetCode(), 968);
  EXPECT_EQ(o.underValueType.GetCode(), 968);
  EXPECT_EQ(o.underVersion.GetCode(), 1061);
  EXPECT_EQ(o.tunnel.GetCode(), 1061);
}

// The real registration, on the bridge's own factory.
class RealRegistrationTest : public BridgeProcessTest {
 protected:
  // The repository side is shut down while the base fixture is still in place. This also covers a
  // test that has already shut it down itself, since a second call does nothing.
  void TearDown() override {
    terminate_repository_side();
    BridgeProcessTest::TearDown();
  }
};

TEST_F(RealRegistrationTest, TheFactoryHoldsTheRegistrationsAndTheDescriptionsReferences) {
  // The folder must be set before the registration, which looks there for the target description
  // and does not return 1 without it.
  UseProgramTargetFolder();
  ASSERT_EQ(register_repository_semantics("Model"), 1) << "Ardel.tgt in " << ProgramTargetFolder();
  CGVClassFactory* f = CGVClassFactory::Existing();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(repobridge::m_bInitialized);
  EXPECT_EQ(f->IsRootType(1007), KWTTrue);
  EXPECT_EQ(std::string(f->GetPersistenceUnitName()), "Model");
  EXPECT_EQ(f->GetPartialUpdateCallback(), &XVPartialUpdateCallback::Instance());
  // The caller owns the visitor the factory makes.
  std::unique_ptr<CGVBaseNameVisitor> visitor(f->CreateNameVisitor());
  EXPECT_NE(dynamic_cast<CArdelNameVisitor*>(visitor.get()), nullptr);
  ASSERT_EQ(f->HavePropogationMaps(), KWTTrue);
  KWTOrderedVectorT<std::int16_t>* box = f->GetCreateDeletePropogation(995);
  ASSERT_NE(box, nullptr);
  // Ends the test unless there is exactly one entry, so that reading element 0 is valid.
  ASSERT_EQ(box->entries(), 1u);
  EXPECT_EQ((*box)[0], 788) << "a box stands on its activity";
  // The comparison covers the order of the codes as well as their presence.
  EXPECT_EQ(DiagramGeometryProperties(),
            (std::vector<std::int16_t>{789, 1102, 876, 1103, 953, 969}));
  XVRegisteredObjects& o = RegisteredObjects();
  // The two lists differ in length, so the rows for preferred properties must reach the right one
  // of the two instances.
  EXPECT_EQ(o.subDimensionA.GetPreferredProperties(), std::vector<std::int16_t>{846});
  EXPECT_EQ(o.subDimensionB.GetPreferredProperties(), (std::vector<std::int16_t>{846, 903}));

  // A second registration in the process changes no list.
  ASSERT_EQ(register_repository_semantics("Model"), 1);
  EXPECT_EQ(DiagramGeometryProperties().size(), 6u);
  EXPECT_EQ(o.subDimensionB.GetPreferredProperties().size(), 2u);
}

TEST_F(RealRegistrationTest, ASecondShutDownOfEitherLibraryDoesNothing) {
  UseProgramTargetFolder();
  ASSERT_EQ(register_repository_semantics("Model"), 1);
  // The two shut-downs run in one order and then in the reverse order. The second pair finds the
  // factory already gone and must leave it so.
  terminate_conversion();
  terminate_repository_side();
  EXPECT_EQ(CGVClassFactory::Existing(), nullptr);
  EXPECT_FALSE(repobridge::m_bInitialized);
  terminate_repository_side();
  terminate_conversion();
  EXPECT_EQ(CGVClassFactory::Existing(), nullptr);
}

// Gives "(none)" both when the key is absent and when it has no such value, so a test can compare
// the result directly with a path.
std::string TargetFolderSetting() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Halvane\\Norvex Quorba\\4.1\\Target", 0, KEY_READ,
                   &key) != ERROR_SUCCESS)
    return "(none)";
  // The buffer is zeroed and its size is given as one less, so the text ends with a zero even if
  // the stored value has none.
  char value[512] = {};
  DWORD type = 0, size = sizeof value - 1;
  const LSTATUS rc =
      RegQueryValueEx(key, "Directory", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  // Closed before the result is looked at, so that both outcomes release the key.
  RegCloseKey(key);
  return rc == ERROR_SUCCESS ? std::string(value) : "(none)";
}

TEST(TargetFolderTest, TheProgramsFolderIsNamedUnlessOneIsNamedAlready) {
  UseProgramTargetFolder();
  EXPECT_EQ(TargetFolderSetting(), ProgramTargetFolder());
  // The last eight characters are compared because "/targets" is eight characters long.
  EXPECT_EQ(ProgramTargetFolder().substr(ProgramTargetFolder().size() - 8), "/targets");
  HKEY key = nullptr;
  // This call opens the key if it is already there, as it is after the first part of the test.
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Halvane\\Norvex Quorba\\4.1\\Target", 0,
                           nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const char kept[] = "/opt/targets";
  // The size of the array includes the ending zero: 12 characters and 1, so 13 bytes are stored.
  RegSetValueEx(key, "Directory", 0, REG_SZ, reinterpret_cast<const BYTE*>(kept), sizeof kept);
  UseProgramTargetFolder();
  EXPECT_EQ(TargetFolderSetting(), "/opt/targets") << "an installation's folder stays";
  // The program's folder again for the tests after this one.
  const std::string own = ProgramTargetFolder();
  // The length of a string leaves out the ending zero, so one is added for it.
  RegSetValueEx(key, "Directory", 0, REG_SZ, reinterpret_cast<const BYTE*>(own.c_str()),
                static_cast<DWORD>(own.size() + 1));
  RegCloseKey(key);
}

TEST(RepositoryApplicationTest, AnswersTheClientNameAndExtensionAlsoThroughTheLayer) {
  pm::shell::CXVQNApplication application;
  // Each answer is checked twice: directly on the object, and then through the functions of the
  // layer, which must pass it on unchanged.
  EXPECT_EQ(application.GetApplicationName(), "Ardel");
  EXPECT_STREQ(application.GetDefaultExtension(), "XV1");
  EXPECT_EQ(pm::repocore::ApplicationNameOf(&application), "Ardel");
  EXPECT_STREQ(pm::repocore::DefaultExtensionOf(&application), "XV1");
}

// --- Open models ---

class OpenModelsTest : public BridgeProcessTest {
 protected:
  void SetUp() override {
    BridgeProcessTest::SetUp();
    pm::procdata::ResetProcData();
    pm::procdata::InstallHeapHooks();
    pm::shell::ResetModelUtils();
    ASSERT_EQ(NGInit1(), 1);
    // The host is a member of the fixture, so it must not be called once the test object is gone.
    pm::shell::SetModelRepositoryHost(&closer_);
    // Closer is a nested type without a pointer to the fixture, so it reaches the counters and the
    // list through this static pointer.
    self_ = this;
  }
  void TearDown() override {
    // Frees whatever the test left open. The block is deleted and its pointer cleared before the
    // model is freed, and free_model returns the model that becomes the new head, so the loop ends
    // at the end of the list.
    while (gp_modelhead != nullptr) {
      delete XVQNModelBlock::Of(gp_modelhead);
      gp_modelhead->qndata = nullptr;
      gp_modelhead = free_model(gp_modelhead);
    }
    // The libraries and unit objects are dropped only after the blocks that refer to them are
    // gone.
    for (CQNObject* o : objects_) o->Drop();
    objects_.clear();
    self_ = nullptr;
    pm::shell::ResetModelUtils();
    pm::procdata::ResetProcData();
    BridgeProcessTest::TearDown();
  }
  static OpenModelsTest* Self() { return self_; }
  // The close of a repository model: the model is freed unless the answer
  // for it is Cancel.
  struct Closer : pm::shell::NoModelRepository {
    // Returns 2 for a cancelled close, leaving the model untouched, and 1 after the model has been
    // taken out of the list and freed.
    int closeInRepository(sModel* model) override {
      ++Self()->closes;
      // The counter has already been raised, so cancelAt counts closes from 1, and its default of
      // 0 never matches.
      if (Self()->cancelAt == Self()->closes) return 2;
      // Unlinking needs the model's next pointer, so it has to come before the model is freed.
      Self()->Unlink(model);
      delete XVQNModelBlock::Of(model);
      model->qndata = nullptr;
      free_model(model);
      return 1;
    }
  } closer_;

  // An open model at the end of the list; its block holds what is asked.
  sModel* Open(bool library, DWORD unitId, DWORD masterId = 0) {
    sModel* m = new_bare_model(1);
    auto* block = new XVQNModelBlock;
    if (library) {
      auto* lib = new CQNLibrary("Sales", nullptr, 5);
      // Noted here so that TearDown can drop the library after the block is deleted.
      objects_.push_back(lib);
      block->SetLibrary(lib);
    }
    // A unit id of 0 asks for a block without a unit.
    if (unitId != 0) {
      CQNFactoryContext context;
      context.m_nId = unitId;
      CQNPersistenceUnit* unit =
          CGVClassFactory::GetInstance()->CreatePersistenceUnit(kClass, &context, nullptr);
      EXPECT_NE(unit, nullptr);
      if (unit != nullptr) {
        unit->GetObjectA()->SetMasterId(masterId);
        // What is noted for dropping is the object behind the unit, the same one that has just
        // received the master id.
        objects_.push_back(unit->GetObjectA());
        block->SetUnit(unit);
      }
    }
    m->qndata = block;
    // Walks the links themselves rather than the models, so an empty list needs no special case.
    // Adding at the end keeps the models in the order the test opened them, on which the cancelled
    // close relies.
    sModel** tail = &gp_modelhead;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = m;
    return m;
  }
  // Working on the link that points to the model lets the head be removed like any other entry. A
  // model that is not in the list changes nothing.
  void Unlink(sModel* model) {
    for (sModel** at = &gp_modelhead; *at != nullptr; at = &(*at)->next) {
      if (*at == model) {
        *at = model->next;
        return;
      }
    }
  }
  static int Count() {
    // Must start at zero, because the function adds to the counter it is given.
    int count = 0;
    count_repository_models(gp_modelhead, &count);
    return count;
  }
  // Compares addresses without reading through the argument, so a test can ask about a model that
  // has already been freed.
  static bool InList(const sModel* model) {
    for (const sModel* m = gp_modelhead; m != nullptr; m = m->next)
      if (m == model) return true;
    return false;
  }

  // Counts the requests to close, including a cancelled one.
  int closes = 0;
  int cancelAt = 0;
  std::vector<CQNObject*> objects_;
  static inline OpenModelsTest* self_ = nullptr;
};

TEST_F(OpenModelsTest, WithoutModelsTheCountStaysTheCloseSucceedsAndNothingIsOpen) {
  // Any nonzero start will do: with no models to add, 7 must still be 7 afterwards.
  int count = 7;
  count_repository_models(nullptr, &count);
  EXPECT_EQ(count, 7) << "the counter is not reset";
  EXPECT_EQ(close_repository_models(nullptr), 1);
  EXPECT_FALSE(IsPersistenceUnitOpen(nullptr, 0, false));
  EXPECT_FALSE(IsPersistenceUnitOpen(nullptr, 12, true));
  EXPECT_EQ(closes, 0);
}

TEST_F(OpenModelsTest, AUnitWithoutLibraryIsFoundButNeitherCountedNorClosed) {
  // Each of these models has one half of what the count asks for, a unit or a library, so the
  // count is 0. The differing ids 41 and 40 show which of the two a search compares.
  sModel* unitOnly = Open(false, 41, 40);
  sModel* libraryOnly = Open(true, 0);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(close_repository_models(gp_modelhead), 1);
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(InList(unitOnly));
  EXPECT_TRUE(InList(libraryOnly));
  EXPECT_TRUE(IsPersistenceUnitOpen(gp_modelhead, 41, false)) << "by id";
  EXPECT_TRUE(IsPersistenceUnitOpen(gp_modelhead, 40, true)) << "by master id";
  EXPECT_FALSE(IsPersistenceUnitOpen(gp_modelhead, 40, false)) << "the master id is no id";
  EXPECT_FALSE(IsPersistenceUnitOpen(gp_modelhead, 41, true));
}

TEST_F(OpenModelsTest, CancellingTheSecondOfThreeClosesLeavesItAndTheThirdOpen) {
  sModel* first = Open(true, 11);
  sModel* second = Open(true, 12);
  // A model with neither library nor unit stands between the second and the third, so the walk
  // also has to pass over one it must not close.
  Open(false, 0);
  sModel* third = Open(true, 13);
  // Starting from 1, the three models that have both a library and a unit bring the counter to 4.
  int count = 1;
  count_repository_models(gp_modelhead, &count);
  EXPECT_EQ(count, 4);
  // The first close succeeds, the second is cancelled, and the walk stops there with the result 0.
  // The third model is never asked, so the counter of closes is 2.
  cancelAt = 2;
  // The first close frees its model: the walk must not read it again.
  EXPECT_EQ(close_repository_models(gp_modelhead), 0);
  EXPECT_EQ(closes, 2);
  EXPECT_FALSE(InList(first));
  EXPECT_TRUE(InList(second));
  EXPECT_TRUE(InList(third));
  EXPECT_EQ(Count(), 2);
  // Nothing is cancelled now: the second run closes the two models that are left, which brings the
  // number of closes from 2 to 4.
  cancelAt = 0;
  EXPECT_EQ(close_repository_models(gp_modelhead), 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(closes, 4);
}

}  // namespace
}  // namespace xvtest
