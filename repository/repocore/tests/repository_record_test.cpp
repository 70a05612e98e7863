// The repository record: its name parts, statistics, application binding
// and close at destruction, the statics, the class predicates over a class
// table built in memory, the two row maps and the metadata dump switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "repository/repocore/application.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/message.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"

namespace repocore_test {
namespace {

using RepositoryRecordTest = RepoCoreTest;

// Supplies the two values that a bound repository passes on as its own application name and
// default extension.
class TestApplication : public CQNApplication {
 public:
  std::string GetApplicationName() override { return "Process Modeller"; }
  const char* GetDefaultExtension() override { return ".pmx"; }
};

// The name is split at its first two semicolons, and the role keeps everything after the second:
// Rep;IDX;ROLE;MORE gives the role ROLE;MORE. A missing tablespace is empty, a missing role is
// PUBLIC.
TEST_F(RepositoryRecordTest, TheNameSplitsIntoObjectNameTablespaceAndRole) {
  // Longer than the 128 characters an object name keeps. The tablespace after it is still expected
  // to be IDX, so the split has to come before the cut.
  const std::string longName(200, 'r');
  struct Case {
    std::string given, name, tablespace, role;
  } cases[] = {
      {"Rep;IDX;ROLE", "Rep", "IDX", "ROLE"},
      {"Rep;IDX", "Rep", "IDX", "PUBLIC"},
      {"Rep;;ROLE", "Rep", "", "ROLE"},
      {"Rep;IDX;ROLE;MORE", "Rep", "IDX", "ROLE;MORE"},
      {"Repository", "Repository", "", "PUBLIC"},
      {longName + ";IDX", longName.substr(0, 128), "IDX", "PUBLIC"},
  };
  for (const Case& c : cases) {
    // Shortened so that the 200-character name does not fill the failure message.
    SCOPED_TRACE(c.given.substr(0, 20));
    auto repository = MakeRepository(c.given.c_str());
    EXPECT_EQ(std::string(repository->GetName()), c.name);
    EXPECT_EQ(repository->GetIndexTablespace(), c.tablespace);
    EXPECT_EQ(repository->GetRoleName(), c.role);
    EXPECT_EQ(repository->GetClass(), 1);
    EXPECT_EQ(repository->GetId(), 0u);
    for (int i = 0; i < CQNRepository::kRetrievalStatCount; ++i)
      EXPECT_EQ(repository->GetRetrievalStats()[i], 0u);
  }
}

TEST_F(RepositoryRecordTest, ARepositoryIsCountedInTheObjectMemoryUntilItIsDestroyed) {
  const DWORD before = CQNObject::m_nObjectMemory;
  auto* repository = new TestRepository("Counted");
  // At least the size of the record, since a subclass is built here and the count may hold more.
  // After Drop the count has to match the starting value exactly, so everything added is taken off
  // again.
  EXPECT_GE(CQNObject::m_nObjectMemory, before + sizeof(CQNRepository));
  repository->Drop();
  EXPECT_EQ(CQNObject::m_nObjectMemory, before);
}

// The application outlives the repository here, so its pointer back must be cleared, and so must
// the current repository.
TEST_F(RepositoryRecordTest, DestructionUnbindsTheApplicationAndClosesTheRecord) {
  TestApplication application;
  auto* repository = new TestRepository("Bound");
  application.BindRepository(repository);
  ASSERT_EQ(repository->GetApplication(), &application);
  EXPECT_EQ(repository->GetApplicationName(), "Process Modeller");
  EXPECT_STREQ(repository->GetDefaultExtension(), ".pmx");

  // A row gives the class id, its name, the id of the class that contains it and three flags, the
  // last of which marks a persistence unit.
  const HRTM classes = MakeClassTable({{3, "Library", 0, 1, 1, 0}});
  repository->UseClassTable(classes);
  repository->Users() = MakeNamedTable("Users", "ServerUserId", "ObjectName", 2, "u");
  // The handle is kept in a local because the repository that holds it is gone by the time it is
  // checked.
  const HRTM users = repository->Users();
  CQNObject::SetCurrentRepository(repository);

  repository->Drop();
  EXPECT_EQ(application.GetRepository(), nullptr);
  EXPECT_EQ(CQNObject::GetCurrentRepository(), nullptr);
  // The cached tables went with the close.
  EXPECT_EQ(rtm_name(classes), nullptr);
  EXPECT_EQ(rtm_name(users), nullptr);
}

TEST_F(RepositoryRecordTest, WithoutAnApplicationTheNameIsQuillonAndTheExtensionEmpty) {
  auto repository = MakeRepository();
  EXPECT_EQ(repository->GetApplicationName(), "Quillon");
  // The extension is an empty string, never null, so callers can use it without a check.
  EXPECT_STREQ(repository->GetDefaultExtension(), "");
  {
    // The inner scope destroys the application before the repository, the reverse of the test
    // above. The repository must then fall back to its defaults and not keep a dangling pointer.
    TestApplication application;
    application.BindRepository(repository.get());
    EXPECT_EQ(repository->GetApplicationName(), "Process Modeller");
  }
  // The destroyed application left the repository without one.
  EXPECT_EQ(repository->GetApplication(), nullptr);
  EXPECT_EQ(repository->GetApplicationName(), "Quillon");
}

TEST_F(RepositoryRecordTest, CloseFreesTheCachedTablesAndLeavesTheRecordUsable) {
  auto repository = MakeRepository();
  repository->UseClassTable(MakeClassTable({{3, "Library", 0, 1, 1, 0}}));
  repository->ReportDefinitions() = MakeNamedTable("Reports", "Id", "Name", 1, "r");
  // Taken before Close, because afterwards ClassRTM answers 0 and the old handle could no longer
  // be checked.
  const HRTM classes = repository->ClassRTM();
  CQNObject::SetCurrentRepository(repository.get());
  EXPECT_EQ(repository->Close(0), 0);
  EXPECT_EQ(repository->ClassRTM(), 0u);
  EXPECT_EQ(rtm_name(classes), nullptr);
  EXPECT_EQ(repository->ReportDefinitions(), 0u);
  // The id map holds rows of the class table, so it has to be emptied together with it; otherwise
  // a lookup would lead into a freed table.
  EXPECT_EQ(repository->ClassIdMap().GetRowCount(), 0);
  EXPECT_EQ(CQNObject::GetCurrentRepository(), nullptr);
  EXPECT_EQ(repository->ClassName(3), nullptr);  // no stale row is read
  // A second Close finds nothing left to free and still answers 0.
  EXPECT_EQ(repository->Close(0), 0);
}

TEST_F(RepositoryRecordTest, TheInitialProfilesAreTheFiveBuiltInOnesInOrder) {
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Administrator", "Administrator profile.  This profile cannot be edited."},
      {"Architect", "Architect profile"},
      {"Modeler", "Modeler profile"},
      {"Viewer", "Viewer profile"},
      {"Guest", "Guest profile.  This profile cannot be edited."},
  };
  // Stops the test if the count changes, since the loop indexes the expected list with it.
  ASSERT_EQ(CQNRepository::kInitProfileCount, 5);
  for (int i = 0; i < CQNRepository::kInitProfileCount; ++i) {
    SCOPED_TRACE(i);
    const CQNRepository::InitProfile& p = CQNRepository::m_InitProfiles[i];
    std::string name, description;
    // The table holds string ids, not texts; the names and descriptions are loaded from the
    // layer's strings.
    ASSERT_TRUE(pm::repocore::LoadLayerString(p.nameId, name));
    ASSERT_TRUE(pm::repocore::LoadLayerString(p.descriptionId, description));
    EXPECT_EQ(name, expected[i].first);
    EXPECT_EQ(description, expected[i].second);
    // No profile has an id in the initial table.
    EXPECT_EQ(p.profileId, 0u);
  }
}

TEST_F(RepositoryRecordTest, TheClassAndActionStaticsAreLookedUpByTheirNames) {
  // Each pair gives the address of a static and the name it is looked up by, in the order of
  // c_ClassIdNames. A new class needs an entry in both lists.
  const std::vector<std::pair<SHORT*, std::string>> classes = {
      {&CQNRepository::m_nRepositoryClass, "Quillon"},
      {&CQNRepository::m_nLibraryClass, "Library"},
      {&CQNRepository::m_nUserClass, "User"},
      {&CQNRepository::m_nPermProfileClass, "Permission Profile"},
      {&CQNRepository::m_nReportDefClass, "Report Definition"},
      {&CQNRepository::m_nAttribute_Class, "005 Attribute"},
      {&CQNRepository::m_nSubjectAreaClass, "038 Subject Area"},
      {&CQNRepository::m_nEntity_Class, "003 Entity"},
      {&CQNRepository::m_nKey_Group_Class, "009 Key Group"},
      {&CQNRepository::m_nKey_Member_Class, "010 Key Group Member"},
      {&CQNRepository::m_nModel_source_Class, "069 Model Source"},
      {&CQNRepository::m_nRelationship_Class, "040 Relationship"},
      {&CQNRepository::m_nDiagram_Class, "002 Model"},
      {&CQNRepository::m_nStored_Display_Class, "039 Stored Display"},
      {&CQNRepository::m_nDomain_Class, "007 Domain"},
      {&CQNRepository::m_nUDP_Class, "046 UDP Definition"},
  };
  ASSERT_EQ(CQNRepository::kClassIdCount, static_cast<int>(classes.size()));
  for (int i = 0; i < CQNRepository::kClassIdCount; ++i) {
    // Compares addresses, not values: the statics are all still 0, so a name tied to the wrong
    // static would not show in the values.
    EXPECT_EQ(CQNRepository::c_ClassIdNames[i].classId, classes[i].first) << i;
    EXPECT_EQ(CQNRepository::c_ClassIdNames[i].className, classes[i].second) << i;
    EXPECT_EQ(*classes[i].first, 0) << i;
  }
  const std::vector<std::pair<unsigned short*, std::string>> actions = {
      {&CQNRepository::m_nDoNothing, "Nothing"},
      {&CQNRepository::m_nDoCreate, "Create"},
      {&CQNRepository::m_nDoDelete, "Delete"},
      {&CQNRepository::m_nDoAddMember, "Add Member"},
      {&CQNRepository::m_nDoRemoveMember, "Remove Member"},
      {&CQNRepository::m_nDoSetProperty, "Set Property"},
      {&CQNRepository::m_nDoSetPhysicalProp, "Set Physical Property"},
      {&CQNRepository::m_nDoSetFeature, "Set Feature"},
      {&CQNRepository::m_nDoSetPermission, "Set Permission"},
      {&CQNRepository::m_nDoSetProfileAssignment, "Set Profile Assignment"},
      {&CQNRepository::m_nDoUpdate, "Update"},
  };
  ASSERT_EQ(CQNRepository::kActionIdCount, static_cast<int>(actions.size()));
  for (int i = 0; i < CQNRepository::kActionIdCount; ++i) {
    EXPECT_EQ(CQNRepository::c_ActionIdNames[i].actionId, actions[i].first) << i;
    EXPECT_EQ(CQNRepository::c_ActionIdNames[i].actionName, actions[i].second) << i;
  }
  // These three have fixed numbers and no entry in the list of names above.
  EXPECT_EQ(CQNRepository::m_nLink, 1);
  EXPECT_EQ(CQNRepository::m_nRename, 2);
  EXPECT_EQ(CQNRepository::m_nIgnore, 3);
}

// ClassName answers in three ways: a row's or built-in name, an empty string for another negative
// id such as -7, and null for 0 or a positive id without a row. The built-in names from -4 to -1
// have no row, so IsClassId and the other predicates still answer no for them.
TEST_F(RepositoryRecordTest, ClassPredicatesReadTheClassRowAndAnswerNothingForUnknownClasses) {
  auto repository = MakeRepository();
  // Library contains Model, which contains Relationship, and only Model is a persistence unit.
  repository->UseClassTable(MakeClassTable({
      {3, "Library", 0, 1, 1, 0},
      {12, "002 Model", 3, 1, 1, 1},
      {40, "040 Relationship", 12, 0, 0, 0},
  }));
  struct Case {
    short id;
    const char* name;  // null: none
    bool known, container, lockable, unit;
    short containerId;
  } cases[] = {
      {-4, "Color", false, false, false, false, 0},
      {-3, "Font", false, false, false, false, 0},
      {-2, "Iterator", false, false, false, false, 0},
      {-1, "List", false, false, false, false, 0},
      {-7, "", false, false, false, false, 0},
      {3, "Library", true, true, true, false, 0},
      {12, "002 Model", true, true, true, true, 3},
      {40, "040 Relationship", true, false, false, false, 12},
      {99, nullptr, false, false, false, false, 0},
      {0, nullptr, false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const char* name = repository->ClassName(c.id);
    // Null and the empty string are different answers, so null is checked apart from the string
    // comparison.
    if (c.name == nullptr) {
      EXPECT_EQ(name, nullptr);
    } else {
      ASSERT_NE(name, nullptr);
      EXPECT_STREQ(name, c.name);
    }
    EXPECT_EQ(repository->IsClassId(c.id), c.known);
    EXPECT_EQ(repository->IsContainer(c.id), c.container);
    EXPECT_EQ(repository->IsLockable(c.id), c.lockable);
    EXPECT_EQ(repository->IsPersistenceUnit(c.id), c.unit);
    EXPECT_EQ(repository->ClassContainerId(c.id), c.containerId);
  }
  EXPECT_TRUE(box->Calls().empty()) << "an unknown class shows nothing";

  // The object layer asks the current repository: a factory that owns the
  // class takes the repository's word.
  struct OwningFactory : CQNClassFactory {
    // Owning every class makes the factory's answer depend only on the class row: the last flag is
    // 1 for class 12 and 0 for class 40.
    bool OwnsClass(SHORT) override { return true; }
  } factory;
  CQNObject::SetCurrentRepository(repository.get());
  auto* model = new TestObject(12, "M");
  auto* relationship = new TestObject(40, "R");
  EXPECT_TRUE(factory.IsPersistenceUnit(model));
  EXPECT_FALSE(factory.IsPersistenceUnit(relationship));
  // The objects are dropped while the repository is still current, and it is taken out of use only
  // after them.
  model->Drop();
  relationship->Drop();
  CQNObject::SetCurrentRepository(nullptr);
}

TEST_F(RepositoryRecordTest, TheHooksAndUnbuiltOperationsGiveTheirBaseAnswers) {
  auto repository = MakeRepository();
  EXPECT_FALSE(repository->IsUDP(5));
  EXPECT_TRUE(repository->PopulatePermissionTypes());
  EXPECT_TRUE(repository->PopulatePermissions());
  EXPECT_EQ(repository->GetAppServerCmd(nullptr, 0), nullptr);
  EXPECT_EQ(repository->IsServerObject(), 0);
  EXPECT_EQ(repository->GetBuiltinTemplateList(), 0);
  EXPECT_EQ(repository->GetPhysPropList(1), 0);
  EXPECT_EQ(repository->GetReferenceCount(repository.get()), 0);
  EXPECT_EQ(repository->CreateConsistencyChecker(false), nullptr);
  // Without a class factory nothing is allocated; without a connection the
  // server cannot say what an id is (the result stays as it was).
  CQNObject* made = repository.get();
  // The result starts as a non-null pointer so that the two failures can be told apart: the first
  // Allocate answers 2 and sets it to null, the second answers 19 and leaves it alone.
  ExpectBoxes(2);
  EXPECT_EQ(repository->Allocate(3, 0, "L", repository.get(), 1, nullptr, 0, made, nullptr), 2);
  EXPECT_EQ(made, nullptr);
  made = repository.get();
  EXPECT_EQ(repository->Allocate(1, repository.get(), made, nullptr), 19);
  EXPECT_EQ(made, repository.get());
  EXPECT_EQ(LastBoxText(), "Error locating object 1");
  // Without a server type there is no client to connect with.
  ExpectBoxes(2);
  // Fails with 70 before any connection is tried, so the user, password and server given here do
  // not matter.
  EXPECT_EQ(repository->Open(0, false, "u", "p", nullptr, "s", nullptr), 70);
  EXPECT_NE(repository->ServerPopulateMetadata(true, true), 0) << "no connection";
  EXPECT_EQ(repository->ServerCreate(), 19) << "no connection";
  EXPECT_EQ(repository->ServerDelete(), 19) << "no connection";
}

TEST_F(RepositoryRecordTest, UsersLibrariesAndProfilesHaveChainsOfTheirOwn) {
  // The anchors are found by comparing a class id with these statics. They are 0 until set, so the
  // test gives each a different number.
  CQNRepository::m_nUserClass = 5;
  CQNRepository::m_nLibraryClass = 7;
  CQNRepository::m_nPermProfileClass = 9;
  auto repository = MakeRepository();
  // An anchor is the address of the chain's head pointer, so reading through it later shows the
  // current first object.
  CQNObject** users = repository->GetContextChainAnchor(5);
  CQNObject** libraries = repository->GetContextChainAnchor(7);
  CQNObject** profiles = repository->GetContextChainAnchor(9);
  ASSERT_NE(users, nullptr);
  ASSERT_NE(libraries, nullptr);
  ASSERT_NE(profiles, nullptr);
  EXPECT_NE(users, libraries);
  EXPECT_NE(libraries, profiles);
  // Class 0 and a class that is none of the three have no chain of their own and give null.
  EXPECT_EQ(repository->GetContextChainAnchor(0), nullptr);
  EXPECT_EQ(repository->GetContextChainAnchor(11), nullptr);

  // Giving the repository as context is enough to put the object at the head of the chain for its
  // class.
  auto* library = new TestObject(7, "Lib", repository.get());
  EXPECT_EQ(*libraries, library);
  EXPECT_EQ(*users, nullptr);
  // The extra use keeps the object alive when it leaves the chain, so the final Drop still has a
  // valid object to release.
  library->Use();
  library->DropFromContextChain();
  EXPECT_EQ(*libraries, nullptr);
  library->Drop();
}

TEST_F(RepositoryRecordTest, TheFactoryMakesARepositoryFromItsName) {
  CQNClassFactory factory;
  // The factory passes the whole string on, so it is split by the same rule as in direct
  // construction.
  CQNRepository* repository = factory.CreateRepository("Made;TS;GR", nullptr);
  ASSERT_NE(repository, nullptr);
  EXPECT_STREQ(repository->GetName(), "Made");
  EXPECT_EQ(repository->GetIndexTablespace(), "TS");
  EXPECT_EQ(repository->GetRoleName(), "GR");
  repository->Drop();
}

TEST(RepositoryRowMaps, SystemIdsShareAKeyWhenTheyDifferOnlyAboveBit15) {
  // The key is the id as an unsigned 16-bit value, moved up by four bits: 5 becomes 0x50, and -1
  // becomes 0xFFFF and then 0xFFFF0.
  EXPECT_EQ(CQNMapSysIdToRow::Key(5), 0x50u);
  EXPECT_EQ(CQNMapSysIdToRow::Key(static_cast<short>(0x10005)), CQNMapSysIdToRow::Key(5));
  // Negative ids are taken unsigned, not sign-extended.
  EXPECT_EQ(CQNMapSysIdToRow::Key(-1), 0xFFFF0u);

  CQNMapSysIdToRow map;
  // The row handle needs more than 32 bits; a map that cut it would give back 1.
  map.AddRow(5, 0x100000001ull);
  // A starting value that is no row here, so the test can see that a failed lookup writes 0 and
  // does not leave the variable alone.
  HRTMROW row = 77;
  EXPECT_TRUE(map.LookupRow(static_cast<short>(0x10005), row));
  EXPECT_EQ(row, 0x100000001ull);
  row = 77;
  EXPECT_FALSE(map.LookupRow(6, row));
  EXPECT_EQ(row, 0u);
  // A later row of the same id takes the id over.
  map.AddRow(5, 0x200000001ull);
  EXPECT_TRUE(map.LookupRow(5, row));
  EXPECT_EQ(row, 0x200000001ull);
  // GetCount counts the ids, GetRowCount the rows added: two rows for id 5 give 1 and 2.
  EXPECT_EQ(map.GetCount(), 1);
  EXPECT_EQ(map.GetRowCount(), 2);
  map.RemoveAll();
  EXPECT_EQ(map.GetRowCount(), 0);
  EXPECT_FALSE(map.LookupRow(5, row));
  EXPECT_EQ(row, 0u);
}

TEST(RepositoryRowMaps, NameKeysAreTheDecimalClientIdFollowedByTheName) {
  // A negative client id is written as 0, so a row added under -1 is found under 0 as well.
  EXPECT_EQ(CMapStringToRtmRow::Key(-1, "Library"), "0Library");
  EXPECT_EQ(CMapStringToRtmRow::Key(0, "Library"), "0Library");
  EXPECT_EQ(CMapStringToRtmRow::Key(12, "Name"), "12Name");
  // No separator stands between the parts, so this key equals the one for client 12 and Name. The
  // map therefore cannot rely on the key text alone to tell rows apart.
  EXPECT_EQ(CMapStringToRtmRow::Key(1, "2Name"), "12Name");  // as the format gives it

  CMapStringToRtmRow map;
  map.AddRow(-1, "Library", 0x100000001ull);
  map.AddRow(3, "Name", 0x200000001ull);
  HRTMROW row = 77;
  EXPECT_TRUE(map.LookupRow(0, "Library", row));
  EXPECT_EQ(row, 0x100000001ull);
  EXPECT_TRUE(map.LookupRow(3, "Name", row));
  EXPECT_EQ(row, 0x200000001ull);
  row = 77;
  EXPECT_FALSE(map.LookupRow(3, "name", row));  // exact case
  EXPECT_EQ(row, 0u);
  EXPECT_FALSE(map.LookupRow(4, "Name", row));
  map.RemoveAll();
  EXPECT_EQ(map.GetRowCount(), 0);
  EXPECT_FALSE(map.LookupRow(-1, "Library", row));
}

TEST(RepositoryRowMaps, ANameKeepsARowPerClientIdAndTheLaterRowOfEach) {
  CMapStringToRtmRow map;
  const std::string longName(40, 'x');
  // This row and the next have the same key text, 12Name, and must still be found separately.
  map.AddRow(1, "2Name", 1);
  map.AddRow(12, "Name", 2);
  map.AddRow(0, "Shared", 3);
  map.AddRow(5, "Shared", 4);
  map.AddRow(7, "Shared", 5);
  map.AddRow(5, "Shared", 6);  // takes client 5 over
  // The two long names differ only in the last character, the 41st, so a comparison that stops
  // early would mix them up.
  map.AddRow(2, longName.c_str(), 7);
  map.AddRow(2, (longName + "y").c_str(), 8);
  struct Case {
    short client;
    std::string name;
    HRTMROW row;  // 0: absent
  };
  // Clients 5, 7 and -1 share a name but not a row; client 6 must find nothing, not a neighbour's
  // row. The 40-character name ending in y has the length of a stored name but was never added.
  for (const Case& c : std::vector<Case>{{1, "2Name", 1},
                                         {12, "Name", 2},
                                         {1, "Name", 0},
                                         {-1, "Shared", 3},
                                         {5, "Shared", 6},
                                         {7, "Shared", 5},
                                         {6, "Shared", 0},
                                         {2, longName, 7},
                                         {2, longName + "y", 8},
                                         {2, std::string(39, 'x') + "y", 0},
                                         {2, "", 0}}) {
    HRTMROW row = 77;
    EXPECT_EQ(map.LookupRow(c.client, c.name.c_str(), row), c.row != 0 ? 1 : 0) << c.name;
    EXPECT_EQ(row, c.row) << c.client << " " << c.name;
  }
  // Eight rows were added and one replaced client 5's entry, which leaves seven entries and eight
  // rows.
  EXPECT_EQ(map.GetCount(), 7);
  EXPECT_EQ(map.GetRowCount(), 8);

  // Many names: the index grows and every row stays found.
  CMapStringToRtmRow big;
  // Starts far too small for 5000 names, so the index has to grow while rows are being added.
  big.InitHashTable(10);
  for (int i = 0; i < 5000; ++i)
    big.AddRow(static_cast<short>(i % 3), ("Property number " + std::to_string(i)).c_str(),
               static_cast<HRTMROW>(i + 1));
  int found = 0;
  for (int i = 0; i < 5000; ++i) {
    HRTMROW row = 0;
    const std::string name = "Property number " + std::to_string(i);
    // Rows are numbered from i + 1 because 0 means absent.
    found += big.LookupRow(static_cast<short>(i % 3), name.c_str(), row) != 0 &&
             row == static_cast<HRTMROW>(i + 1);
    // Asks for the same name under a client it was not stored for: number 4 is stored under client
    // 1 and looked up under 2.
    EXPECT_EQ(big.LookupRow(static_cast<short>(i % 3 + 1), name.c_str(), row), 0);
  }
  EXPECT_EQ(found, 5000);
}

TEST_F(RepositoryRecordTest, MetamodelDumpIsOnOnlyForExactlyTRUE) {
  const char* saved = std::getenv("QN_DEV_INIT");
  // Copied at once, because a later setenv or unsetenv may invalidate the text getenv points to.
  // After this saved only tells whether the variable was set.
  const std::string keep = saved != nullptr ? saved : "";
  auto repository = MakeRepository();
  struct Case {
    const char* value;  // null: unset
    bool dump;
  } cases[] = {{nullptr, false}, {"TRUE", true}, {"true", false}, {"TRUE ", false}, {"", false}};
  // One repository serves all the values, so MetamodelDump has to read the environment at each
  // call. Lower case, a trailing space, an empty value and an unset variable all mean off.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
    if (c.value == nullptr) {
      unsetenv("QN_DEV_INIT");
    } else {
      setenv("QN_DEV_INIT", c.value, 1);
    }
    EXPECT_EQ(repository->MetamodelDump(), c.dump);
  }
  // Puts the environment back as it was, telling an unset variable from an empty one, since later
  // tests run in the same process.
  if (saved != nullptr) {
    setenv("QN_DEV_INIT", keep.c_str(), 1);
  } else {
    unsetenv("QN_DEV_INIT");
  }
}

}  // namespace
}  // namespace repocore_test
