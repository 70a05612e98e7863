/*
 * Builds small framework trees and their repository wrappers for a test and ends them in a fixed
 * order. Make creates the objects; Wrap, Bare and WrapAndMap put wrappers around them or stand
 * them alone, and the fixture keeps the wrappers and the ownerless objects until TearDown. A test
 * that needs a current repository asks for it, either the in-memory catalogue through UseCatalogue
 * or a SQLite database through StartRepository; both are held in repo_ and given up by
 * DropRepository. Wrappers go first, then the objects, then the factory, and the repository after
 * them.
 */
#pragma once
// The fixture of the bridge's tests: the framework and repository layers
// reset, the test meta-model registered, wrappers that end through their
// use count, an in-memory class catalogue and a real SQLite repository
// whose class and physical-property rows the fixture writes itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/coremeta/gv_object.h"
#include "framework/coremeta/gv_object_sem.h"
#include "framework/coremeta/gv_property_sem.h"
#include "framework/coremeta/gv_ref.h"
#include "framework/coremeta/zenthra.h"
#include "framework/proptypes/graphic_values.h"
#include "framework/proptypes/proptypes_app.h"
#include "framework/registryif/mil_settings.h"
#include "framework/registryif/registryif_reset.h"
#include "procdata/core/message_strings.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repobridge/bridge_calls.h"
#include "repository/repobridge/gv_base_object.h"
#include "repository/repobridge/gv_class_factory.h"
#include "repository/repobridge/gv_factory_context.h"
#include "repository/repobridge/repobridge.h"
#include "repository/repobridge/tests/bridge_types.h"
#include "repository/repobridge/tests/scripted_bridge.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/tests/unit_tables.h"
#include "uiresources/uiresources.h"

namespace bridge_test {

// Repository objects end through their use count.
struct DropWrapper {
  // Gives back one use in place of a delete, so a wrapper that something else still holds outlives
  // its unique_ptr.
  void operator()(TestWrapper* w) const { w->Drop(); }
};
using WrapperPtr = std::unique_ptr<TestWrapper, DropWrapper>;

// A repository whose class and property tables are set in memory, for the
// tests that need the names of the classes but no server.
class CatalogueRepository : public repocore_test::TestRepository {
 public:
  // The classes nest through ContainerClassId: 62 lies in 61, 61 in 60, and 60 in 2, while 70 lies
  // directly in 60. The ids and names of these classes and of properties 201 to 206 match the rows
  // StartRepository writes, so keep the two in step.
  CatalogueRepository() {
    m_hClassRTM = unit_tables::Table(
        {"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable", "#IsPhysical",
         "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
        {{"60", "TestModel", "2", "1", "0", "0", "Model", "1", "0", "0"},
         {"61", "TestContainer", "60", "1", "0", "0", "Container", "0", "0", "0"},
         {"62", "TestItem", "61", "0", "0", "0", "Item", "0", "0", "0"},
         {"70", "Stranger", "60", "0", "0", "0", "Stranger", "0", "0", "0"}});
    m_hProperties = unit_tables::Table({"#PropertyId", "#ClientId", "PropertyName", "#IsString",
                                        "#IsNumber", "#IsObject", "#IsList", "#ValueObjectClassId"},
                                       {{"201", "2", "Count", "0", "1", "0", "1", "0"},
                                        {"202", "2", "Label", "1", "0", "0", "1", "0"},
                                        {"203", "2", "Target", "0", "0", "1", "1", "0"},
                                        {"204", "2", "Members", "0", "0", "1", "1", "0"},
                                        {"205", "2", "Name", "1", "0", "0", "1", "0"},
                                        {"206", "2", "QuillonId", "0", "0", "0", "1", "0"}});
    // Comes last, because the lookups need both tables in place.
    BuildLookups();
  }
};

// The framework and repository layers reset, the review resources loaded.
class BridgeTest : public repocore_test::RepoCoreTest {
 protected:
  // The resets come before RegisterTestMetaModel, so the test types enter emptied registries. No
  // repository is current yet; a test that needs one calls UseCatalogue or StartRepository.
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::registryif::ResetForTests();
    pm::proptypes::ResetForTests();
    RegisterTestMetaModel();
    bridge_test::ResetScriptedBridge();
    _rcInst = GetRC_Handle();
  }
  void TearDown() override {
    // Later wrappers may live in the chains of earlier ones.
    while (!wrappers.empty()) wrappers.pop_back();
    // Runs once the wrappers are gone, so none of them is left pointing at an expunged object.
    // Objects with an owner are not in the list and are left to that owner.
    for (GVObject* o : roots) o->Expunge(KWTTrue);
    roots.clear();
    repobridge::Terminate();
    CGVClassFactory::Terminate();
    pm::registryif::ResetForTests();
    bridge_test::ResetScriptedBridge();
    DropRepository();
    pm::proptypes::ResetForTests();
    RepoCoreTest::TearDown();
  }

  // Returns null when the factory makes nothing or something that is no GVObject. Only an object
  // without owner is entered in roots, since an owned one would otherwise be ended twice.
  GVObject* Make(std::int16_t type, GVObject* owner = nullptr) {
    auto* o = dynamic_cast<GVObject*>(GVFactoryRegistry::CreateItem(type, owner, nullptr, nullptr));
    if (o != nullptr && owner == nullptr) roots.push_back(o);
    return o;
  }
  // A wrapper of the object made the way the factory's creators make one.
  TestWrapper* Wrap(GVObject* object, unsigned short classId = kItemClass,
                    CQNObject* context = nullptr) {
    // This context lives only for the call, so the wrapper must take what it needs from it while
    // it is constructed.
    CGVFactoryContext made;
    made.SetObject(object);
    return Keep(new TestWrapper(classId, context, &made));
  }
  // A wrapper without framework object, as made from server rows.
  TestWrapper* Bare(unsigned short classId = kItemClass, CQNObject* context = nullptr) {
    return Keep(new TestWrapper(classId, context, nullptr));
  }
  // Takes over one use of the wrapper and hands the same pointer back. Pass each wrapper once: a
  // second entry would drop it a second time.
  TestWrapper* Keep(TestWrapper* w) {
    wrappers.emplace_back(w);
    return w;
  }
  // The in-memory catalogue as current repository, unless one is current.
  void UseCatalogue() {
    // After StartRepository, or on a second call, the current repository stays as it is.
    if (CQNObject::GetCurrentRepository() != nullptr) return;
    repo_ = new CatalogueRepository();
    CQNObject::SetCurrentRepository(repo_);
  }
  // Wraps and enters the wrapper in the factory's map through
  // CreateObject, which needs the class names of a repository.
  TestWrapper* WrapAndMap(GVObject* object, unsigned short classId = kItemClass) {
    UseCatalogue();
    bridge_test::ScriptedBridgeClasses calls;
    TestWrapper* made = nullptr;
    // CreateObject calls back into this lambda for the wrapper itself. The wrapper reaches the
    // caller through made, which stays null if the factory never asks for one.
    calls.onCreateObject = [&](unsigned short id, CQNObject* parent, CQNFactoryContext* context) {
      made = Keep(new TestWrapper(id, parent, context));
      return made;
    };
    bridge_test::ScriptBridgeClasses(calls);
    CGVFactoryContext context;
    context.SetObject(object);
    CGVClassFactory::GetInstance()->CreateObject(static_cast<SHORT>(classId), nullptr, &context);
    return made;
  }

  // Like the other setters, asserts that the property was taken; a failure marks the test as
  // failed but returns only from the setter.
  static void SetLong(GVObject* o, std::int16_t type, long value) {
    GVSPropertyAccessorT<long> a(value);
    ASSERT_EQ(o->SetProperty(type, a, 1), KWTTrue);
  }
  static void SetText(GVObject* o, std::int16_t type, const char* text) {
    GVSPropertyAccessorT<KWTString> a{KWTString(text)};
    ASSERT_EQ(o->SetProperty(type, a, 1), KWTTrue);
  }
  static void SetRef(GVObject* o, std::int16_t type, GVObject* target) {
    GVSRefAccessor a(target);
    ASSERT_EQ(o->SetProperty(type, a, 1), KWTTrue);
  }
  static void SetRefs(GVObject* o, std::int16_t type, std::vector<GVObject*> targets) {
    KWTSList<GVObject*> list;
    for (GVObject* t : targets) list.append(t);
    // The accessor gets the address of the local list, which therefore has to live until
    // SetProperty has returned. The references keep the order of targets.
    GVVRefAccessor a(&list);
    ASSERT_EQ(o->SetProperty(type, a, 1), KWTTrue);
  }
  // An absent property reads "(none)", while a present but empty text reads as an empty string, so
  // a test can tell the two apart.
  static std::string Text(GVObject* o, std::int16_t type) {
    GVSPropertyRawAccessorT<KWTString> a;
    return o->GetProperty(type, a) == KWTTrue ? std::string(a.GetValue().data()) : "(none)";
  }
  // Without the property the result is just the accessor's initial value; pass present to tell
  // that from a stored id.
  static PtUCObjectId QuillonIdOf(GVObject* o, bool* present = nullptr) {
    GVSPropertyRawAccessorT<PtUCObjectId> a;
    const bool has = o->GetProperty(kQuillonId, a) == KWTTrue;
    if (present != nullptr) *present = has;
    return a.GetValue();
  }

  // --- The SQLite repository ---
  // Skips the test when SQLite cannot be reached through ODBC.
  void StartRepository() {
    // GTEST_SKIP and the ASSERTs return only from this method. A test that calls it from its own
    // body must check for a skip or failure before it uses repo_ or proc_.
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    if (!pm::dbtest::MakeFreshDatabase(pm::dbtest::Backend::kSQLite, &db_, &why))
      GTEST_SKIP() << why;
    proc_ = repocore_test::ConnectBackend(pm::dbtest::Backend::kSQLite, db_);
    ASSERT_NE(proc_, nullptr);
    // The connection has to be current before the load at the end of this method.
    CQNObject::m_CurrentServer = proc_.get();
    repo_ = new repocore_test::TestRepository();
    CQNObject::SetCurrentRepository(repo_);
    CQNObject::m_bInstalling = true;  // no cache file for the load
    // Runs from top to bottom, each table before its rows, and qnQuery must exist before AddQuery
    // writes to it. Count is there twice, as 201 for client 2 and 301 for client 1, so its name
    // alone does not identify a property.
    const char* const schema[] = {
        "CREATE TABLE qnQuery (Name VARCHAR(60), Text VARCHAR(400), Description VARCHAR(60), "
        "Author VARCHAR(60), IsSystem INTEGER)",
        "CREATE TABLE qnClass (ClassId INTEGER, ClassName VARCHAR(60), ContainerClassId INTEGER, "
        "IsContainer INTEGER, IsPersistenceUnit INTEGER)",
        "CREATE TABLE qnProperty (PropertyId INTEGER, ClientId INTEGER, PropertyName VARCHAR(60), "
        "IsString INTEGER)",
        "CREATE TABLE qnAction (ActionId INTEGER, ActionName VARCHAR(60))",
        // The metadata rows of the test meta-model, as the bridge's plug-in
        // declares them: client 2 is the process modeller's.
        "INSERT INTO qnClass VALUES (1, 'Quillon', 0, 1, 1)",
        "INSERT INTO qnClass VALUES (2, 'Library', 1, 1, 1)",
        "INSERT INTO qnClass VALUES (60, 'TestModel', 2, 1, 1)",
        "INSERT INTO qnClass VALUES (61, 'TestContainer', 60, 1, 0)",
        "INSERT INTO qnClass VALUES (62, 'TestItem', 61, 0, 0)",
        "INSERT INTO qnClass VALUES (70, 'Stranger', 60, 0, 0)",
        "INSERT INTO qnProperty VALUES (201, 2, 'Count', 0)",
        "INSERT INTO qnProperty VALUES (202, 2, 'Label', 1)",
        "INSERT INTO qnProperty VALUES (203, 2, 'Target', 0)",
        "INSERT INTO qnProperty VALUES (204, 2, 'Members', 0)",
        "INSERT INTO qnProperty VALUES (205, 2, 'Name', 1)",
        "INSERT INTO qnProperty VALUES (206, 2, 'QuillonId', 0)",
        "INSERT INTO qnProperty VALUES (301, 1, 'Count', 0)",
        "INSERT INTO qnAction VALUES (2, 'Create')",
    };
    for (const char* sql : schema) ASSERT_TRUE(Run(sql)) << sql;
    AddQuery("Class List", "SELECT * FROM qnClass ORDER BY ClassName");
    // No action has a negative id, so this statement removes nothing and returns no rows.
    AddQuery("Permission Type List", "DELETE FROM qnAction WHERE ActionId < 0");
    AddQuery("Physical Property List", "SELECT * FROM qnProperty");
    AddQuery("Trace Event List", "SELECT 7 AS EventId, 'Login' AS EventName");
    AddQuery("Lock Type List", "SELECT 1 AS LockTypeId, 'Shared' AS LockTypeName");
    AddQuery("Action List", "SELECT * FROM qnAction");
    // Each action is grouped under its own id; the single row 2 gives the pair 2, 2.
    AddQuery("Action Grouping", "SELECT ActionId, ActionId AS ClassId FROM qnAction");
    // Comes after all the named queries, so that the load finds them in qnQuery.
    ASSERT_EQ(repo_->LoadSystemTables(0, 0), 0);
  }
  // The result code is taken first, then whatever the statement returned is flushed, so the
  // connection is free for the next command.
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  void AddQuery(const std::string& name, const std::string& text) {
    std::string quoted;
    // Doubles each single quote so that the text survives inside an SQL literal: 'Login' is
    // written as ''Login'' and stored as 'Login' again. The name is inserted as it stands and must
    // hold no quote.
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    ASSERT_TRUE(Run("INSERT INTO qnQuery VALUES ('" + name + "', '" + quoted +
                    "', 'd', 'System Queries', 1)"));
  }
  // Also runs for tests that never had a repository, hence the null checks. The statics let go of
  // the repository and the server before these end, and the repository is dropped while its
  // connection is still open.
  void DropRepository() {
    CQNObject::m_bInstalling = false;
    CQNObject::SetCurrentRepository(nullptr);
    if (repo_ != nullptr) repo_->Drop();
    repo_ = nullptr;
    CQNObject::m_CurrentServer = nullptr;
    CQNObject::m_QueryServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    CQNRepository::ResetStatics();
  }

  std::vector<GVObject*> roots;
  std::vector<WrapperPtr> wrappers;
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  // A plain pointer because the repository ends through Drop, not through delete; null until
  // UseCatalogue or StartRepository sets it.
  repocore_test::TestRepository* repo_ = nullptr;
};

}  // namespace bridge_test
