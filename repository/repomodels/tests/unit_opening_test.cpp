// Opening, locating, saving and removing models on SQLite and PostgreSQL:
// the open flags of an access mode, a failed open, the narrow interface's
// loads by path, origin-id text and id with a version, its saves, unit
// information, paths and removal, the current version of an image, the
// metadata the repository's tables give, and the comparison of two units.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/diagnostics_folder.h"
#include "platform/core/services.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/test_env.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/debug_dump.h"
#include "repository/repocore/library.h"
#include "repository/repocore/qn_object.h"
#include "repository/repocore/tests/server_operation_scope.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/tests/save_fixture.h"
#include "repository/repomodels/unit_opening.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"

namespace {

using namespace save_test;

// The INSERT in SetUp spells this id out as 7 for both ObjectId and MasterId, so the constant and
// the SQL text have to change together. Tests that build a library context pass it as the id of
// "Lib".
constexpr DWORD kLibraryId = 7;
// Forty hex digits, the text form of a 20-byte origin id. The stored column carries two more
// characters, "ff", which SetUp appends to the row. The path and information calls take and give
// back the 40 digits without them.
const std::string kLibraryOrigin(40, 'a');

// Common ground of the tests here: one library row, one class table and one connection on the
// backend given as the test parameter. TwoUserTest and ChangeControlTest build on it, so a change
// to its setup reaches their tests too.
class OpeningTest : public SaveTest, public ::testing::WithParamInterface<Backend> {
 protected:
  // Start must come first, because the rest works on the repository and connection it sets up. If
  // it leaves no repository, the setup stops here. TearDown and the derived fixtures check for the
  // same null before they touch anything that depends on it.
  void SetUp() override {
    SaveTest::SetUp();
    Start(GetParam());
    if (repo == nullptr) return;
    Reviews().clear();
    // SeeReview and NoteChecker are plain functions that return this shared value as the user's
    // answer. A 2 left over from an earlier test would make the next reviewed save end as
    // cancelled, so each test starts from 0.
    ReviewAnswer() = 0;
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    // Queries run on the test's connection.
    repo->SetNoQueryConnection(true);
    // The unit class is the repository's model class, and the library has
    // its row.
    rtm_delete(repo->Classes());
    // The old table is deleted before its handle is overwritten, as nothing else here would reach
    // it afterwards. The ids 40, 60, 61 and 62 repeat the constants of unit_client. Class 60 alone
    // is flagged as a persistence unit, with class 40 as its container and with 61 and 62 inside
    // it.
    repo->Classes() = unit_tables::Table(
        {"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable", "#IsPhysical",
         "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
        {{"40", "Library", "1", "1", "0", "0", "Library", "0", "0", "0"},
         {"60", "002 Model", "40", "0", "0", "0", "Model", "1", "0", "0"},
         {"61", "Folder", "60", "1", "0", "0", "Folder", "0", "0", "0"},
         {"62", "Item", "60", "0", "0", "0", "Item", "0", "0", "0"}});
    // The lookups are derived from the class table, so they are rebuilt after the new table is in
    // place and before anything asks for a class.
    repo->BuildLookups();
    QNClassNames::ResetIds();
    // A failure here is fatal but merely returns from this function. The derived SetUp functions
    // therefore ask HasFatalFailure before they go on.
    ASSERT_TRUE(
        Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
            "OriginId, Version, MasterId) VALUES (7, 2, 'Lib', 0, 0, '" +
            kLibraryOrigin + "ff', 1, 7)"));
  }
  // The units are examined while the repository and the connection still exist, so the base
  // class's TearDown comes last. The update callback goes first so that nothing done during the
  // cleanup starts a review.
  void TearDown() override {
    if (repo != nullptr) {
      factory.SetUpdateCallback(nullptr);
      // Units the operations dropped are gone from the factory's list.
      std::erase_if(factory.made_, [](ClientUnit* u) {
        // Several tests release units themselves or let the repository do it, which leaves dead
        // pointers in the list. They have to be filtered out before the loop below calls
        // GetContext on what remains. The check is given the address and answers whether an object
        // still lives there.
        return !CQNObject::IsValidObject(static_cast<CQNObject*>(u));
      });
      for (ClientUnit* unit : factory.made_) {
        CQNObject* context = unit->GetContext();
        if (context != nullptr && context != library && CQNObject::IsValidObject(context))
          libraries_.push_back(context);
      }
    }
    SaveTest::TearDown();
  }
  // The result code is taken before the flush, and the flush happens on failure too, so that the
  // shared connection is free for the next command. Anything but kTvrOk counts as a failure, which
  // callers check with ASSERT_TRUE.
  bool Run(const std::string& sql) {
    const TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
    proc->FlushResults();
    return rc == kTvrOk;
  }
  // The origin text of a stored object.
  std::string OriginOf(DWORD id) {
    const std::string hex =
        One("SELECT OriginId FROM qnObject WHERE ObjectId = " + std::to_string(id));
    return hex.substr(0, 40);
  }
  // A test chooses how a model is looked up by which texts it leaves empty: names with empty ids,
  // or origin ids with empty names. The server name is a fixed text and the version stays empty.
  QNOPath PathOf(const std::string& library, const std::string& model, const std::string& lid,
                 const std::string& mid) {
    return QNOPath("srv", library, model, lid, mid, "", nullptr);
  }
  // Closes and drops what a load handed out: the unit and its library.
  void Release(CQNPersistenceUnit* unit) { pm::repomodels::ReleaseUnitObject(unit, true); }

  std::vector<CQNObject*> libraries_;
};

// Checks the mapping from access mode to open flags by itself first, then the flags that really
// arrive at the server operation when a unit is opened with mode 6.
TEST_P(OpeningTest, AccessModeSixOpensWithItsFlagsAndOnesTheSessionAccessedAddTheirBit) {
  EXPECT_EQ(pm::repomodels::OpenFlagsOfAccessMode(1), 0x0001u);
  EXPECT_EQ(pm::repomodels::OpenFlagsOfAccessMode(2), 0x0002u);
  EXPECT_EQ(pm::repomodels::OpenFlagsOfAccessMode(6), 0x2001u);
  EXPECT_EQ(pm::repomodels::OpenFlagsOfAccessMode(3), 0u);
  const DWORD id = FirstSave("Model", Model(2));
  ASSERT_NE(id, 0u);
  // Replaces the server's open so that the flags can be read. Library opens pass through it as
  // well but are not recorded, which leaves one entry per opened unit. Since it stands in for the
  // real open, it has to mark the object open itself.
  struct UnitOpens : pm::repocore::BuiltServerOperations {
    std::vector<WORD> opens;
    TVRRC open(CQNObject* o, WORD flags) override {
      if (o->GetClass() == unit_client::kUnitClass) opens.push_back(flags);
      o->MarkOpen(flags);
      return TVRRC{0};
    }
  } server;
  repocore_test::ServerOperationScope serving(server);
  CQNFactoryContext lib(kLibraryClass, "Lib", kLibraryId);
  CQNFactoryContext unit(kUnitClass, "Model", id);
  unit.SetMasterId(id);
  // The first pass runs without a lock row and gives 0x2001. The second adds a row that ties this
  // session to the unit, and the open then carries 0x0010 as well: 0x2001 | 0x0010 = 0x2011.
  // Releasing the unit at the end of the pass makes the second open a fresh one.
  for (const bool accessed : {false, true}) {
    if (accessed) {
      ASSERT_TRUE(Run("INSERT INTO qnLock VALUES (1, " + std::to_string(id) + ", " +
                      std::to_string(session) + ", 'S', 'C', NULL)"));
    }
    CQNPersistenceUnit* opened = nullptr;
    ASSERT_EQ(repo->OpenPersistenceUnit(&lib, &unit, 6, opened, 1), 0) << LastLogged();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->MasterId(), id);
    Release(opened);
  }
  EXPECT_EQ(server.opens, (std::vector<WORD>{0x2001, 0x2011}));
}

TEST_P(OpeningTest, ClosingTheLibraryClosesAndDropsTheModelsOfItsOpenUnits) {
  const DWORD id = FirstSave("Model", Model(2));
  ASSERT_NE(id, 0u);
  // Counted after the save, so objects the save itself leaves behind do not disturb the comparison
  // at the end.
  const unsigned objects = CQNObject::m_nObjects;
  CQNFactoryContext lib(kLibraryClass, "Lib", kLibraryId);
  CQNFactoryContext unit(kUnitClass, "Model", id);
  unit.SetMasterId(id);
  CQNPersistenceUnit* opened = nullptr;
  ASSERT_EQ(repo->OpenPersistenceUnit(&lib, &unit, 6, opened, 1), 0) << LastLogged();
  ASSERT_NE(opened, nullptr);
  // The model and its library are fetched through the unit while it is alive. After the library's
  // close both the unit and the model object are gone, so from then on the model pointer serves
  // for the validity check alone and Release must not be called on the unit.
  CQNObject* model = opened->GetObjectA();
  ASSERT_TRUE(model->IsOpen());
  CQNObject* library = model->GetContext();
  ASSERT_NE(library, nullptr);
  ASSERT_EQ(library->GetClass(), static_cast<SHORT>(kLibraryClass));
  // The library's close takes the unit's model with it: nothing of the
  // model stays in memory once the library is dropped.
  EXPECT_EQ(library->Close(0), 0) << LastLogged();
  EXPECT_FALSE(CQNObject::IsValidObject(model)) << "the model object is dropped";
  library->Drop();
  EXPECT_EQ(CQNObject::m_nObjects, objects);
}

// With load tracing on (switch 3), a unit's retrieval writes its load dump:
// a line per object row with the object's references, then a line per
// property row with its value kinds and the value stored.
TEST_P(OpeningTest, ALoadTracedOnSwitchThreeDumpsEveryObjectAndPropertyRow) {
  // The dump's text is compared with the loaded unit itself: the expected lines are formatted from
  // the resolver's registrations, so the test does not depend on which ids the backend handed out.
  const DWORD id = FirstSave("Model", Model(1));
  ASSERT_NE(id, 0u);
  // The diagnostics folder follows this variable, so it is set before the load and kept until the
  // file has been read. The dump then lands in the test's temporary folder instead of the user's
  // state folder.
  setenv("XDG_STATE_HOME", (pm::test::TempDir() / "state").c_str(), 1);
  DebugDumpController()->SetSwitch(3, 1);
  // The switch is on for this one call and off again before the first assertion, so a failing test
  // does not leave tracing on for those that follow. The arguments ask for version 1 of the model
  // with mode 0x42.
  CQNPersistenceUnit* unit = Quillon()->LoadPersistenceUnit(id, 0x42, nullptr, 1, 0, false);
  DebugDumpController()->SetSwitch(3, 0);
  ASSERT_NE(unit, nullptr) << LastLogged();
  const std::string dump =
      pm::test::ReadFile(pm::platform::DiagnosticsFolder() + "QNDbgLOAD-Model.txt");
  pm::repocore::ResetDebugDump();
  unsetenv("XDG_STATE_HOME");
  ASSERT_FALSE(dump.empty());
  const size_t objects = dump.find(
      "Loading pre-image objects:\nContnrId  ContxtId  ClassId   ObjectId  MasterId  Version   "
      "qnRefs(Oid,Ctx,pOid...) \n========  ========  ========  ========  ========  ========  "
      "==========================\n");
  const size_t properties = dump.find(
      "Loading pre-image properties:\nType   ObjectId  PropertyId  Sequence  Value\n====== "
      "========  ==========  ========  =====\n");
  ASSERT_NE(objects, std::string::npos) << dump;
  ASSERT_NE(properties, std::string::npos) << dump;
  EXPECT_LT(objects, properties);
  // Every object of the model (two folders and an item) has its row line,
  // with the unit as its container and its own ids in its references.
  const std::string objectPart = dump.substr(objects, properties - objects);
  CQNObject* item = nullptr;
  int lines = 0;
  const CQNRefResolver& resolver = *unit->GetResolver();
  for (std::size_t i = 0; i < resolver.GetRegistrationCount(); ++i) {
    const CQNRef& ref = resolver.GetRegistration(i);
    CQNObject* o = ref.m_pObject;
    // The resolver also registers the unit's own object. It is skipped because the rows checked
    // here are those of the unit's contents, with the unit's id in the container column.
    if (o == unit->GetObjectA()) continue;
    char expected[160];
    // The order follows the heading: container, context, class, object, master, version, then the
    // first reference as id, context and object id. Master id and reference id both come from
    // m_nId, while the object id comes from the object. Widths and double spaces must match the
    // dump exactly, because the whole line is searched for.
    std::snprintf(expected, sizeof expected, "%8i  %8i  %8i  %8i  %8i  %8i  (%i,%i,%i...)\n",
                  static_cast<int>(id), static_cast<int>(ref.m_nContextId),
                  static_cast<int>(o->GetClass()), static_cast<int>(o->GetId()),
                  static_cast<int>(ref.m_nId), static_cast<int>(o->GetVersion()),
                  static_cast<int>(ref.m_nId), static_cast<int>(ref.m_nContextId),
                  static_cast<int>(o->GetId()));
    EXPECT_NE(objectPart.find(expected), std::string::npos) << expected << "\n" << objectPart;
    if (std::string(o->GetName()) == "I0") item = o;
    ++lines;
  }
  // Model(1) holds two folders and one item. Without this count the loop would also succeed on a
  // resolver that registered nothing but the unit.
  EXPECT_EQ(lines, 3);
  ASSERT_NE(item, nullptr);
  // The item's note: a text row (kinds 001000), then the text stored.
  char note[96];
  // The search starts at the property heading, so an equal text in the object section could not
  // count. The value "note 0" is what Model gives the item I0, and the trailing 0 before it is the
  // sequence column.
  std::snprintf(note, sizeof note, "001000 %8i   %8i   %8i  note 0\n",
                static_cast<int>(item->GetId()), static_cast<int>(kNote), 0);
  EXPECT_NE(dump.find(note, properties), std::string::npos) << note << "\n" << dump;
  Release(unit);

  // Switch 3 off: a load writes no dump.
  const std::filesystem::path quiet = pm::test::TempDir() / "quiet";
  setenv("XDG_STATE_HOME", quiet.c_str(), 1);
  CQNPersistenceUnit* again = Quillon()->LoadPersistenceUnit(id, 0x42, nullptr, 1, 0, false);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(std::filesystem::exists(quiet / "modelstudio" / "QNDbgLOAD-Model.txt"));
  unsetenv("XDG_STATE_HOME");
  Release(again);
}

// Covers both ways in, the open with explicit flags and the load by id. After either one fails,
// the number of living objects must be back at its value from before.
TEST_P(OpeningTest, AnOpenTheServerRefusesLeavesNothingInMemory) {
  const DWORD id = FirstSave("Model", Model(2));
  const unsigned objects = CQNObject::m_nObjects;
  // The unit's open fails with 19 while the library's succeeds, so the failure comes when a
  // library object already exists and has to be cleaned up. The number is arbitrary to the test:
  // what matters is that the caller gets the same code back.
  struct UnitOpenRefused : pm::repocore::BuiltServerOperations {
    TVRRC open(CQNObject* o, WORD) override {
      return o->GetClass() == kUnitClass ? TVRRC{19} : TVRRC{0};
    }
  } server;
  repocore_test::ServerOperationScope serving(server);
  CQNFactoryContext lib(kLibraryClass, "Lib", kLibraryId);
  CQNFactoryContext unit(kUnitClass, "Model", id);
  // Starts as a non-null pointer on purpose. With nullptr as the start value, the check below
  // could not tell whether the failed open really cleared its output.
  CQNPersistenceUnit* opened = reinterpret_cast<CQNPersistenceUnit*>(&unit);
  EXPECT_EQ(repo->OpenPersistenceUnitWithOpenFlags(&lib, &unit, 0x2001, opened), 19);
  EXPECT_EQ(opened, nullptr);
  EXPECT_EQ(CQNObject::m_nObjects, objects) << "neither the root nor the library stays";
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(id, 0x42, nullptr, 0, 0, false), nullptr);
  EXPECT_EQ(CQNObject::m_nObjects, objects);
}

TEST_P(OpeningTest, TheNarrowInterfaceLoadsOneModelByPathOriginTextAndIdWithVersion) {
  const DWORD id = FirstSave("Model", Model(3));
  ASSERT_NE(id, 0u);
  // The unit's origin id, as a client gives it.
  const std::string origin = std::string(38, 'b') + "01";
  ASSERT_TRUE(Run("UPDATE qnObject SET OriginId = '" + origin +
                  "ff' WHERE ObjectId = " + std::to_string(id)));
  // Four lookups of the same model: by names alone, by origin ids alone, by the model's origin
  // text without any library, and by numeric id with version 1. All four stay loaded side by side
  // until the checks are over.
  std::vector<CQNPersistenceUnit*> loaded = {
      Quillon()->LoadPersistenceUnit(PathOf("Lib", "Model", "", ""), 0x42),
      Quillon()->LoadPersistenceUnit(PathOf("", "", kLibraryOrigin, origin), 0x42),
      Quillon()->LoadPersistenceUnit(origin),
      Quillon()->LoadPersistenceUnit(id, 0x42, nullptr, 1, 0, false)};
  for (CQNPersistenceUnit* unit : loaded) {
    ASSERT_NE(unit, nullptr) << LastLogged();
    EXPECT_EQ(unit->GetObjectA()->GetId(), id);
    EXPECT_STREQ(unit->GetObjectA()->GetName(), "Model");
    EXPECT_EQ(unit->MasterId(), id);
    EXPECT_EQ(unit->GetResolver()->GetObjectCount(), loaded[0]->GetResolver()->GetObjectCount());
    // The load was asked for with 0x42 and the unit reports 0x2, so 0x40 is dropped. The load by
    // origin text is given no mode at all and must report 0x2 as well.
    unsigned long mode = 0;
    EXPECT_TRUE(Quillon()->GetPersistenceUnitAccessMode(unit, mode));
    EXPECT_EQ(mode, 0x2u) << "the retrieval bit is not kept";
    EXPECT_STREQ(unit->GetObjectA()->GetContext()->GetName(), "Lib");
  }
  // A loop of its own, since the loop above compares every unit with loaded[0], which must still
  // be alive when the last one is checked.
  for (CQNPersistenceUnit* unit : loaded) Release(unit);
  // A library without the model, an unknown version, texts that are no ids.
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(PathOf("Lib", "", "", ""), 0x42), nullptr);
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(PathOf("Lib", "Nothing", "", ""), 0x42), nullptr);
  // One version of the model is stored, so 9 names none. The next two cases differ in kind: 39
  // characters are too short for an origin id, while 40 times 'c' has the right length but belongs
  // to no object.
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(id, 0x42, nullptr, 9, 0, false), nullptr);
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(origin.substr(0, 39)), nullptr);
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(std::string(40, 'c')), nullptr);
  // Unit information: by the library's id when the model is missing.
  QNOPath out;
  QNOQuillonObjectInfo info;
  // The path asked with holds names only, yet the one given back must hold both origin ids in
  // their 40-digit form. The version stays empty, as it was in the question.
  EXPECT_TRUE(Quillon()->GetPersistenceUnitInfo(PathOf("Lib", "Model", "", ""), out, info, 0, 0));
  EXPECT_EQ(info.m_nObjectId, id);
  EXPECT_EQ(info.m_nContainerId, kLibraryId);
  EXPECT_EQ(out.LibraryId(false), kLibraryOrigin) << "completed from the server";
  EXPECT_EQ(out.ModelId(false), origin);
  EXPECT_EQ(out.Version(), "");
  // The same path is asked for twice. With 0 as the fourth argument a missing model is a failure.
  // With 1 the call succeeds and describes the library instead, so a caller passing 1 has to look
  // at the id it gets to know which of the two it has.
  const QNOPath missing = PathOf("Lib", "Nothing", kLibraryOrigin, "");
  EXPECT_FALSE(Quillon()->GetPersistenceUnitInfo(missing, out, info, 0, 0));
  EXPECT_TRUE(Quillon()->GetPersistenceUnitInfo(missing, out, info, 1, 0));
  EXPECT_EQ(info.m_nObjectId, kLibraryId);
  EXPECT_EQ(info.m_strName, "Lib");
  EXPECT_TRUE(Quillon()->GetObjectInfo(id, info));
  EXPECT_EQ(info.m_nMasterId, id);
  EXPECT_TRUE(info.m_bFlag1) << "the current version";
  // The structure still holds the model's data from the call before. A failed lookup must empty
  // it, giving id 0 and an empty name, so that a caller cannot mistake the old contents for an
  // answer.
  EXPECT_FALSE(Quillon()->GetObjectInfo(999, info));
  EXPECT_EQ(info.m_nObjectId, 0u);
  EXPECT_EQ(info.m_strName, "");
  EXPECT_TRUE(Quillon()->IsConnected());
}

TEST_P(OpeningTest, TheNarrowInterfaceSavesANewModelAndAFailedSaveLeavesNothingOpen) {
  // The test makes this library itself and uses it for both saves, so it also has to close, empty
  // and drop it at the end.
  auto* lib = new CQNLibrary("Lib", repo, kLibraryId);
  ASSERT_EQ(lib->Open(0x42), 0) << LastLogged();
  // The client's model: the factory's unit takes it when it is made.
  unit_client::NextModel() = Model(2);
  CQNPersistenceUnit* unit =
      Quillon()->SavePersistenceUnit(lib, "Saved", 0, nullptr, nullptr, nullptr, 0);
  ASSERT_NE(unit, nullptr) << LastLogged();
  const DWORD id = unit->GetObjectA()->GetId();
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(unit->GetObjectA()->IsOpen());
  // Both bits, 0x2 and 0x4, must be set. Comparing the masked value with 0x6 rejects a unit that
  // has just one of them.
  EXPECT_EQ(unit->GetObjectA()->GetOpenFlags() & 0x6, 0x6);
  EXPECT_EQ(One("SELECT ObjectName FROM qnObject WHERE ObjectId = " + std::to_string(id)), "Saved");
  // The path of the saved unit, and its removal.
  const CString path = Quillon()->PersistenceUnitPath(unit);
  EXPECT_NE(path.find("Lib"), std::string::npos) << path;
  EXPECT_NE(path.find("Saved"), std::string::npos) << path;
  EXPECT_EQ(path.find("smid"), std::string::npos);
  // With false the unit is released without its library, which is still needed for the second
  // save. Release of the fixture passes true and would take the library along. The unit has to be
  // closed before it is removed from the server.
  pm::repomodels::ReleaseUnitObject(unit, false);
  EXPECT_TRUE(Quillon()->RemovePersistenceUnit(PathOf("Lib", "Saved", "", ""), 0)) << LastLogged();
  // One answers "none" when the query finds no row, so this says the row is gone and not that it
  // was renamed. Removing the same path again must then report failure.
  EXPECT_EQ(One("SELECT ObjectName FROM qnObject WHERE ObjectId = " + std::to_string(id)), "none");
  EXPECT_FALSE(Quillon()->RemovePersistenceUnit(PathOf("Lib", "Saved", "", ""), 0));
  // A save the client cannot fill fails and leaves no unit open.
  const unsigned objects = CQNObject::m_nObjects;
  unit_client::NextModel().clear();
  // RetrieveFromClient sees the flag, clears it and returns 0, which is how a client says that it
  // cannot hand over its model. The test clears it again after the call in case the save stopped
  // before asking the client, since the flag would otherwise break a later test.
  unit_client::g_failNextRetrieve = true;
  ExpectBoxes(1);  // the save could not start
  EXPECT_EQ(Quillon()->SavePersistenceUnit(lib, "Broken", 0, nullptr, nullptr, nullptr, 0),
            nullptr);
  unit_client::g_failNextRetrieve = false;
  EXPECT_EQ(CQNObject::m_nObjects, objects);
  EXPECT_EQ(LastBoxText(),
            "The model could not be saved: it belongs to no library, or the client application "
            "could not hand over its contents.");
  // COUNT gives a bigint in PostgreSQL. The cast brings both backends to a plain integer before
  // the result is compared as text.
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName = 'Broken'"), "0");
  // The hand-made library is marked closed first, then loses its contents, then is dropped itself.
  // After the drop the pointer is dead.
  lib->MarkClosed();
  lib->DropContents(nullptr);
  lib->Drop();
}

// --- Two users: A saves first, then B ---

// What each review saw: its title, the eighth argument, the records of the
// client's script and how many of them are paired and cancelled.
struct Seen {
  std::string title;
  int single = 0;
  int records = 0;
  int paired = 0;
  std::vector<std::string> cancelled;  // "object name" of cancelled records
  // Taken from the second script, the one with the other user's changes. It stays empty both when
  // nothing there is cancelled and when there is no such script, so a test that cares has to look
  // at the title too.
  std::vector<std::string> otherCancelled;
};
// The review callbacks are plain function pointers without access to the fixture, so what they see
// is kept in a static list. TwoUserTest::SetUp empties it; a test that runs several reviews clears
// it in between when it counts them.
std::vector<Seen>& Seens() {
  static std::vector<Seen> seen;
  return seen;
}
// Adds to its outputs and does not reset them, so callers start from a fresh Seen. A null script
// adds nothing, and a null counter is skipped, which is how the second script is read for its
// cancelled names alone.
void Collect(void* script, std::vector<std::string>& cancelled, int* paired, int* records) {
  auto* s = static_cast<CQNUpdateScript*>(script);
  if (s == nullptr) return;
  for (POSITION pos = s->GetHeadPosition(); pos != nullptr;) {
    CQNUpdate* r = s->GetNext(pos);
    if (records != nullptr) ++*records;
    if (paired != nullptr && r->GetConverse() != nullptr) ++*paired;
    // Cancelled records without an object or without a name are left out, so the length of this
    // list can be smaller than the number of cancelled records.
    if (r->IsCancelled() && r->GetObjectA() != nullptr && r->GetObjectA()->GetName() != nullptr)
      cancelled.push_back(r->GetObjectA()->GetName());
  }
}
// The fourth and fifth arguments are the two scripts: the client's own and the one with the
// conflicting changes. The scripts are read during the call and only names and counts are kept, so
// nothing here depends on them after the review.
TVRURC SeeReview(DWORD, void*, void*, void* s1, void* s2, void*, const char* title, int single,
                 WORD, int, int, void (*)(void*, void*, void*, void*, void*), void*) {
  Seen seen;
  seen.title = title != nullptr ? title : "";
  seen.single = single;
  Collect(s1, seen.cancelled, &seen.paired, &seen.records);
  Collect(s2, seen.otherCancelled, nullptr, nullptr);
  Seens().push_back(seen);
  return ReviewAnswer();
}

// The application side that hears which unit it now shows.
class ShownUnit : public CQNAbstractAppCallback {
 public:
  void Connect(CQNPersistenceUnit* unit) override { connected = unit; }
  void Disconnect(CQNPersistenceUnit*) override {}
  void Clear(CQNPersistenceUnit*) override {}
  void Display(CQNPersistenceUnit*) override {}
  CQNPersistenceUnit* connected = nullptr;
};

// Two sessions on one database within one process. User B is the fixture's own connection and
// session, user A the second pair. The current server and the repository's session id are shared
// state, so whoever acts must have both set to its own.
class TwoUserTest : public OpeningTest {
 protected:
  void SetUp() override {
    OpeningTest::SetUp();
    if (repo == nullptr || HasFatalFailure()) return;
    Seens().clear();
    // Six items, I0 to I5, with "note 0" to "note 5". The tests change the notes of I2 and I3.
    id_ = FirstSave("Model", Model(6));
    ASSERT_NE(id_, 0u);
    other_ = repocore_test::ConnectBackend(GetParam(), db);
    ASSERT_NE(other_, nullptr);
    otherSession_ = OpenSession(other_.get());
  }
  // The hook goes first because it captures a pointer to a client unit. The current server is
  // pointed back at the first connection before the second is closed, or it would refer to a
  // closed one during the base class's cleanup.
  void TearDown() override {
    unit_client::RestorePropertyHook() = nullptr;
    CQNObject::m_CurrentServer = proc.get();
    if (repo != nullptr) repo->SetSessionId(session);
    if (other_ != nullptr) other_->Close();
    OpeningTest::TearDown();
  }
  struct Images {
    ClientUnit* stored;
    ClientUnit* client;
  };
  // The stored image is read from the server at this moment, so the time of the call decides which
  // version the user believes to be working on. Tests call it for B before A saves, which makes
  // B's image outdated by the time B saves.
  Images OpenAs(std::vector<unit_client::ModelObject> model) {
    ClientUnit* stored = Retrieve("Model", id_);
    ClientUnit* client = NewUnit("Model", id_);
    client->model = std::move(model);
    client->originIds = true;
    return {stored, client};
  }
  // User A: opens and saves on the other connection.
  void SaveAsA(std::vector<unit_client::ModelObject> model) {
    // Server and session id are switched together and both switched back at the end. The save is
    // checked with EXPECT rather than ASSERT so that a failure does not return early and leave the
    // fixture acting as user A.
    CQNObject::m_CurrentServer = other_.get();
    repo->SetSessionId(otherSession_);
    Images a = OpenAs(std::move(model));
    CQNPersistenceUnit* client = a.client;
    CQNPersistenceUnit* result = nullptr;
    EXPECT_EQ(repo->Update(a.stored, client, 0, 0, nullptr, result, 0, nullptr), 0) << LastLogged();
    CQNObject::m_CurrentServer = proc.get();
    repo->SetSessionId(session);
  }
  // The model begins with its two folders, so item n sits at index n + 2: With(2, ...) changes
  // model[4], which is I2. The item's list of texts is replaced by the single new note.
  static std::vector<unit_client::ModelObject> With(int item, const std::string& note) {
    std::vector<unit_client::ModelObject> model = Model(6);
    model[static_cast<std::size_t>(item) + 2].texts = {{kNote, note}};
    return model;
  }
  TVRRC SaveAsB(Images& b, int refresh = 0, CQNAbstractAppCallback* callback = nullptr) {
    factory.SetUpdateCallback(&SeeReview);
    // B's client takes the reversals into its model: a restored text
    // becomes the model's.
    unit_client::g_clientTakesReversals = true;
    // The hook keeps this pointer beyond the call, until TearDown clears it or another save
    // replaces it. It fires while Update runs, when the client unit and its model are in use.
    ClientUnit* mine = b.client;
    // Objects built from the model are rebuilt by later retrievals, so the restored value has to
    // go into the model to last. The match is by name, and the matching entry's texts are replaced
    // as a whole. If the property is not found on the object, number is -1 and an empty text is
    // stored.
    unit_client::RestorePropertyHook() = [mine](CQNObject* object, DWORD property) {
      auto* handler = dynamic_cast<CQNDefaultPhysPropHandler*>(object);
      const int number = handler != nullptr ? handler->FindPhysicalProp(property) : -1;
      CString text;
      if (number >= 0) handler->GetPhysicalPropString(number, text, 0);
      for (unit_client::ModelObject& m : mine->model)
        if (object->GetName() != nullptr && m.name == object->GetName())
          m.texts = {{static_cast<unsigned>(property), text}};
    };
    CQNPersistenceUnit* client = b.client;
    CQNPersistenceUnit* result = nullptr;
    return repo->Update(b.stored, client, 0, refresh, callback, result, 0, nullptr);
  }

  DWORD id_ = 0;
  // A connection of its own to the same database, as a second user would have. SaveAsA makes it
  // the current server for the length of A's save.
  std::unique_ptr<CQNServerProc> other_;
  DWORD otherSession_ = 0;
};

// B opens before A saves, so B's image still has "note 2" while the server has "by A". Seen
// against the current version, B's script changes I3 as intended and would also set I2 back. The
// second record must be cancelled or A's work would be lost.
TEST_P(TwoUserTest, ChangesToTwoObjectsMeetInOneParallelReviewAndBothAreStored) {
  Images b = OpenAs(With(3, "by B"));
  SaveAsA(With(2, "by A"));
  ASSERT_EQ(Note("I2"), "by A");
  EXPECT_EQ(SaveAsB(b), 0) << LastLogged();
  ASSERT_EQ(Seens().size(), 1u);
  EXPECT_EQ(Seens()[0].title, "Quillon Change Control Manager - Conflict Resolution");
  EXPECT_EQ(Seens()[0].single, 1);
  // No conflict: the one pair is B's undoing of A's change, cancelled.
  EXPECT_EQ(Seens()[0].records, 2);
  EXPECT_EQ(Seens()[0].paired, 1);
  EXPECT_EQ(Seens()[0].cancelled, std::vector<std::string>{"I2"});
  EXPECT_EQ(Note("I2"), "by A");
  EXPECT_EQ(Note("I3"), "by B");
}

// User A in a process of its own: opens the unit, saves its change, ends
// with the save's code.
TEST_P(TwoUserTest, InTwoProcessesBsSaveAfterAsKeepsBothChanges) {
  Images b = OpenAs(With(3, "by B"));
  // The child works on a copy of the process's memory, so the switched server and session need no
  // switching back, unlike in SaveAsA. It makes its own connection, because a database connection
  // must not be shared across a fork.
  std::function<int()> userA = [this]() -> int {
    std::unique_ptr<CQNServerProc> own = repocore_test::ConnectBackend(GetParam(), db);
    // A code of its own for a failed connection, so that it can be told apart from the codes of
    // the save when the parent looks at the exit status.
    if (own == nullptr) return 90;
    CQNObject::m_CurrentServer = own.get();
    repo->SetSessionId(OpenSession(own.get()));
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    Images a = OpenAs(With(2, "by A"));
    CQNPersistenceUnit* client = a.client;
    CQNPersistenceUnit* result = nullptr;
    return static_cast<int>(repo->Update(a.stored, client, 0, 0, nullptr, result, 0, nullptr));
  };
  // ForkChild takes a plain function and a data pointer, so a lambda without captures unpacks the
  // std::function behind the pointer. That object is a local of the test, and the child uses its
  // own copy of it.
  const int pid = pm::test::ForkChild(
      [](void* data) { return (*static_cast<std::function<int()>*>(data))(); }, &userA);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(pm::test::WaitChild(pid), 0);
  ASSERT_EQ(Note("I2"), "by A");
  EXPECT_EQ(SaveAsB(b), 0) << LastLogged();
  ASSERT_EQ(Seens().size(), 1u);
  EXPECT_EQ(Seens()[0].title, "Quillon Change Control Manager - Conflict Resolution");
  EXPECT_EQ(Note("I2"), "by A");
  EXPECT_EQ(Note("I3"), "by B");
}

// After A's two saves the notes are what B opened, although the unit was saved in between.
// Comparing contents leaves nothing on A's side to resolve, so B gets the ordinary review of its
// own change, with 0 as the eighth argument instead of the 1 of a conflict review.
TEST_P(TwoUserTest, AChangeAndItsReversalLeaveNoConflictScriptAndOneReview) {
  Images b = OpenAs(With(3, "by B"));
  SaveAsA(With(2, "by A"));
  SaveAsA(Model(6));
  ASSERT_EQ(Note("I2"), "note 2");
  EXPECT_EQ(SaveAsB(b), 0) << LastLogged();
  ASSERT_EQ(Seens().size(), 1u);
  EXPECT_EQ(Seens()[0].title, "Quillon Change Control Manager - Review Changes");
  EXPECT_EQ(Seens()[0].single, 0) << "argument 8";
  EXPECT_EQ(Note("I3"), "by B");
}

// Both users change the note of I2, from "note 2" to "by B" and to "by A". The two records are
// paired, and without a constraint the change already on the server is kept: B's save succeeds,
// but the stored note remains "by A".
TEST_P(TwoUserTest, OnePropertyChangedByBothShowsThePairWithBsRecordCancelled) {
  Images b = OpenAs(With(2, "by B"));
  SaveAsA(With(2, "by A"));
  EXPECT_EQ(SaveAsB(b), 0) << LastLogged();
  ASSERT_EQ(Seens().size(), 1u);
  EXPECT_EQ(Seens()[0].title, "Quillon Change Control Manager - Conflict Resolution");
  EXPECT_GE(Seens()[0].paired, 1);
  EXPECT_FALSE(Seens()[0].cancelled.empty()) << "B's record is cancelled";
  EXPECT_TRUE(Seens()[0].otherCancelled.empty()) << "A's is kept";
  EXPECT_EQ(Note("I2"), "by A");
}

// A client that asks for its own side to win conflicts.
class ConstrainedUnit : public ClientUnit {
 public:
  using ClientUnit::ClientUnit;
  // The constraint is set on both scripts so that they agree on which side of a pair is cancelled.
  // Either script may be null and is then skipped.
  void GetToggleConstraints(CQNPersistenceUnit*, CQNPersistenceUnit*, CQNUpdateScript* s,
                            CQNUpdateScript* k, bool) override {
    const auto constraint = static_cast<CQNUpdateScript::ToggleConstraints_e>(1);
    if (s != nullptr) s->SetToggleConstraints(constraint);
    if (k != nullptr) k->SetToggleConstraints(constraint);
  }
};

// The same changes as in the test before, with the opposite outcome: A's record is cancelled, B's
// stays, and "by B" is stored.
TEST_P(TwoUserTest, AToggleConstraintSwapsWhichSideOfThePairIsCancelled) {
  Images b = OpenAs(With(2, "by B"));
  CQNFactoryContext made(kUnitClass, "Model", id_);
  made.SetMasterId(id_);
  auto* constrained = new ConstrainedUnit(&made, "Model", library, id_);
  // A unit built by hand has to be entered in this list, since it is the one TearDown goes
  // through. The unit takes the place of b.client before B saves, with the model and origin ids
  // that OpenAs would have given it.
  factory.made_.push_back(constrained);
  constrained->model = With(2, "by B");
  constrained->originIds = true;
  b.client = constrained;
  SaveAsA(With(2, "by A"));
  EXPECT_EQ(SaveAsB(b), 0) << LastLogged();
  ASSERT_EQ(Seens().size(), 1u);
  EXPECT_GE(Seens()[0].paired, 1);
  EXPECT_TRUE(Seens()[0].cancelled.empty()) << "B's record is kept";
  EXPECT_FALSE(Seens()[0].otherCancelled.empty()) << "A's is cancelled";
  EXPECT_EQ(Note("I2"), "by B");
}

// A client image the script cannot be built against: it pairs by origin
// id but hands over its model without a resolver.
class UnbuildableUnit : public ClientUnit {
 public:
  using ClientUnit::ClientUnit;
  int UsesHashRefs() override { return 1; }
  // The base class does the full retrieval and its success code is passed on. The missing resolver
  // is therefore noticed when the script is built, not when the client is asked for its model,
  // which is the failure this class is meant to cause.
  int RetrieveFromClient() override {
    const int rc = ClientUnit::RetrieveFromClient();
    SetResolver(nullptr);
    return rc;
  }
};

TEST_P(TwoUserTest, ASaveScriptThatCannotBeBuiltEndsTheConflictResolutionWithItsCode) {
  Images b = OpenAs(With(3, "by B"));
  CQNFactoryContext made(kUnitClass, "Model", id_);
  made.SetMasterId(id_);
  auto* unbuildable = new UnbuildableUnit(&made, "Model", library, id_);
  factory.made_.push_back(unbuildable);
  unbuildable->model = With(3, "by B");
  unbuildable->originIds = true;
  b.client = unbuildable;
  SaveAsA(With(2, "by A"));
  const std::vector<std::string> before = Snapshot();
  // Taken after both of B's images exist, so the lower count at the end shows that the client
  // image was released along with everything the save had loaded.
  const unsigned objects = CQNObject::m_nObjects;
  ExpectBoxes(1);  // the save could not be carried out
  // The script's own code, 2, must come out of Update. It differs from the 1 of a user who
  // cancels, and here the client image is released while the stored image stays.
  EXPECT_EQ(SaveAsB(b), 2);
  EXPECT_TRUE(Seens().empty()) << "no review";
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(CQNObject::IsValidObject(static_cast<CQNObject*>(b.stored)))
      << "the stored image stays";
  EXPECT_FALSE(CQNObject::IsValidObject(static_cast<CQNObject*>(unbuildable)));
  EXPECT_LT(CQNObject::m_nObjects, objects) << "the client and the current version are released";
}

TEST_P(TwoUserTest, AnsweringTwoInTheConflictReviewAppliesNothing) {
  Images b = OpenAs(With(3, "by B"));
  SaveAsA(With(2, "by A"));
  const std::vector<std::string> before = Snapshot();
  ReviewAnswer() = 2;
  // An answer of 2 ends the save with 1. Both images survive, so the user can go on editing and
  // try again, and the database is the same as after A's save.
  EXPECT_EQ(SaveAsB(b), 1);
  EXPECT_EQ(Seens().size(), 1u);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(CQNObject::IsValidObject(static_cast<CQNObject*>(b.stored))) << "no image closed";
  EXPECT_TRUE(CQNObject::IsValidObject(static_cast<CQNObject*>(b.client)));
}

TEST_P(TwoUserTest, ARefreshBringsAsChangesIntoBsClientAndLeavesBOnTheCurrentVersion) {
  Images b = OpenAs(Model(6));
  SaveAsA(With(2, "by A"));
  // Taken after A's save, so the later comparison covers the refresh alone.
  const std::vector<std::string> before = Snapshot();
  ShownUnit shown;
  EXPECT_EQ(SaveAsB(b, 1, &shown), 0) << LastLogged();
  EXPECT_EQ(Snapshot(), before) << "a refresh writes nothing";
  ASSERT_NE(shown.connected, nullptr) << "B works on the current version now";
  EXPECT_EQ(shown.connected->GetObjectA()->GetId(), id_);
  EXPECT_EQ(std::to_string(shown.connected->GetObjectA()->GetVersion()), Version(id_));
  // B's client holds A's note.
  EXPECT_EQ(b.client->model[4].texts,
            (std::vector<std::pair<unsigned, std::string>>{{kNote, "by A"}}));
  // The caller adopts the current version: it releases it.
  if (shown.connected != nullptr) {
    // The application is detached from the unit before it is released, with true to take its
    // library along.
    shown.connected->UnbindApplication();
    pm::repomodels::ReleaseUnitObject(shown.connected, true);
  }
}

// A consistency checker that reports something and counts its releases,
// and the user interface that is shown its results.
struct Checker : QNOChangeConsistencyCheckerI {
  explicit Checker(bool f, std::vector<std::string>* log) : first(f), log(log) {}
  // Appends " both" when a conflict script is passed next to the client's, so the log shows
  // whether the checker saw one script or two. Returning true stands for having something to
  // report.
  bool Check(CQNUpdateScript*, CQNUpdateScript* conflicts) override {
    log->push_back(std::string(first ? "first" : "second") + " checks" +
                   (conflicts != nullptr ? " both" : ""));
    return true;
  }
  void Release() override {
    log->push_back(std::string(first ? "first" : "second") + " released");
    delete this;
  }
  bool first;
  std::vector<std::string>* log;
};
struct Shown : QNOUserInterfaceI {
  void ShowConsistencyResults(QNOChangeConsistencyCheckerI* checker) override {
    // The cast relies on the test's checker factory, which makes nothing but Checker objects. The
    // log pointer has to be set before the interface is installed.
    log->push_back(std::string("shown ") +
                   (static_cast<Checker*>(checker)->first ? "first" : "second"));
  }
  std::vector<std::string>* log = nullptr;
};
// The review notes whether a checker travels in the configuration.
TVRURC NoteChecker(DWORD d, void* d1, void* d2, void* s1, void* s2, void* c, const char* title,
                   int single, WORD w, int t, int e,
                   void (*toggle)(void*, void*, void*, void*, void*), void* config) {
  auto* configuration = static_cast<QNOScriptConfiguration*>(config);
  // The title field is reused to carry the result, and the review's real title is ignored. Tests
  // using this callback must not compare titles.
  Seens().push_back({});
  Seens().back().title = configuration != nullptr && configuration->m_pConsistencyChecker != nullptr
                             ? "with checker"
                             : "without checker";
  (void)d;
  (void)d1;
  (void)d2;
  (void)s1;
  (void)s2;
  (void)c;
  (void)title;
  (void)single;
  (void)w;
  (void)t;
  (void)e;
  (void)toggle;
  return ReviewAnswer();
}

// Calls Update directly, because SaveAsB would install SeeReview in place of NoteChecker. With no
// restore hook set, reversals change nothing in B's model, so the test looks at the checkers and
// not at the stored notes.
TEST_P(TwoUserTest, TheConflictReviewCarriesTheFirstCheckerAndShowsTheSecond) {
  std::vector<std::string> log;
  repo->checkers = [&log](bool first) { return new Checker(first, &log); };
  Shown ui;
  ui.log = &log;
  SetUserInterface(&ui);
  Images b = OpenAs(With(3, "by B"));
  SaveAsA(With(2, "by A"));
  factory.SetUpdateCallback(&NoteChecker);
  unit_client::g_clientTakesReversals = true;
  CQNPersistenceUnit* client = b.client;
  CQNPersistenceUnit* result = nullptr;
  EXPECT_EQ(repo->Update(b.stored, client, 0, 0, nullptr, result, 0, nullptr), 0) << LastLogged();
  // The interface and the checker factory both refer to locals of this test, so they are taken out
  // before the function can end, and before the first ASSERT that could return early.
  SetUserInterface(nullptr);
  repo->checkers = nullptr;
  ASSERT_GE(Seens().size(), 1u);
  EXPECT_EQ(Seens()[0].title, "with checker");
  // The first four entries are fixed in order, and the fifth or a later one is the second
  // checker's release. The size is asserted first because the range below reads four entries.
  ASSERT_GE(log.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
            (std::vector<std::string>{"first checks both", "first released", "second checks both",
                                      "shown second"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), "second released"), 1) << "released once";
}

// The repository's client id, which a client repository sets itself.
struct ClientIdOf : CQNRepository {
  static void Set(CQNRepository* r, short id) { r->*Member() = id; }
  static short CQNRepository::*Member() { return &ClientIdOf::m_nClientId; }
};

// Cancels every record of the client's script in the review.
TVRURC CancelAll(DWORD d, void* d1, void* d2, void* s1, void* s2, void* c, const char* title,
                 int single, WORD w, int t, int e,
                 void (*toggle)(void*, void*, void*, void*, void*), void* config) {
  // GetNext moves the position on and returns the current record, so the cancel happens after the
  // step. The records are cancelled before SeeReview is called, which therefore lists them as
  // cancelled.
  if (auto* script = static_cast<CQNUpdateScript*>(s1))
    for (POSITION pos = script->GetHeadPosition(); pos != nullptr;)
      script->GetNext(pos)->UserCancel();
  return SeeReview(d, d1, d2, s1, s2, c, title, single, w, t, e, toggle, config);
}

// Tries one toggle through the review's toggle callback.
TVRURC TryToggle(DWORD d, void* d1, void* d2, void* s1, void* s2, void* c, const char* title,
                 int single, WORD w, int t, int e,
                 void (*toggle)(void*, void*, void*, void*, void*), void* config) {
  // The review hands the four-argument toggle callback on as it came.
  if (toggle != nullptr)
    reinterpret_cast<QNToggleCallback>(reinterpret_cast<void (*)()>(toggle))(d1, s1, d2, s2);
  // The toggle is tried first, so a refusal and its message box come before the review is
  // recorded. The answer is the usual one, whatever the toggle did.
  return SeeReview(d, d1, d2, s1, s2, c, title, single, w, t, e, toggle, config);
}

// Calls ChangeControl and Diff directly instead of going through a save. It adds its own library
// object and an object standing for the unit, both with the ids of the stored rows.
class ChangeControlTest : public TwoUserTest {
 protected:
  void SetUp() override {
    TwoUserTest::SetUp();
    if (repo == nullptr || HasFatalFailure()) return;
    lib_ = new CQNLibrary("Lib", repo, kLibraryId);
    model_ = new ClientObject(kUnitClass, nullptr, "Model", nullptr, id_);
  }
  // Both pointers are null when SetUp stopped early, so each is checked. The objects go before the
  // base class closes the connections and takes the repository down.
  void TearDown() override {
    if (model_ != nullptr) model_->Drop();
    if (lib_ != nullptr) {
      lib_->MarkClosed();
      lib_->DropContents(nullptr);
      lib_->Drop();
    }
    TwoUserTest::TearDown();
  }
  // The model waits in the factory's list for the unit that the call makes as its client image. It
  // stays there until some unit is made, so base images have to be retrieved before this is
  // called.
  TVRRC Control(CQNPluginRepository::ChangeControlMode mode, QNOModelImagePackage& images,
                std::vector<unit_client::ModelObject> model) {
    unit_client::NextModel() = std::move(model);
    return repo->ChangeControl(model_, lib_, images, nullptr, mode);
  }
  CQNLibrary* lib_ = nullptr;
  ClientObject* model_ = nullptr;
};

TEST_P(ChangeControlTest, AnUnknownModeSaysSoAndAnswersTwo) {
  QNOModelImagePackage images;
  images.m_pBaseImage = Retrieve("Model", id_);
  ExpectBoxes(1);
  EXPECT_EQ(Control(CQNPluginRepository::kInvalid, images, Model(6)), 2);
  EXPECT_EQ(LastBoxText(),
            "A call was made to Change Control with an unknown mode.  Please contact "
            "Technical Support.");
  // The type combines button and icon bits, and the mask leaves the icon to compare.
  EXPECT_EQ(box->Calls().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
}

// The base image is the current version and the client's model equals it, so there is nothing to
// refresh and the answer is 81. The count is taken after the base image is loaded, which makes it
// cover just what the call itself creates.
TEST_P(ChangeControlTest, ARefreshOfAnUnchangedCurrentUnitAnswersNothingToDoAndReleasesItsImage) {
  QNOModelImagePackage images;
  images.m_pBaseImage = Retrieve("Model", id_);
  factory.SetUpdateCallback(&SeeReview);
  const unsigned objects = CQNObject::m_nObjects;
  EXPECT_EQ(Control(CQNPluginRepository::kRefreshClient, images, Model(6)), 81);
  EXPECT_TRUE(Seens().empty()) << "no review";
  EXPECT_EQ(CQNObject::m_nObjects, objects) << "the image built for the call is gone";
  EXPECT_EQ(images.m_pCurrentUnit, nullptr);
}

TEST_P(ChangeControlTest,
       AReviewWithoutCancelsAnswersNothingToDoOrCancelledForClientTwoWithChanges) {
  factory.SetUpdateCallback(&SeeReview);
  const std::vector<std::string> before = Snapshot();
  // The same uncancelled change is reviewed twice: client id 0 answers 81, client id 2 answers 1.
  // The list of reviews is cleared in each pass so that one review per pass can be asserted.
  for (const auto& [clientId, expected] : std::vector<std::pair<short, TVRRC>>{{0, 81}, {2, 1}}) {
    ClientIdOf::Set(repo, clientId);
    QNOModelImagePackage images;
    images.m_pBaseImage = Retrieve("Model", id_);
    Seens().clear();
    EXPECT_EQ(Control(CQNPluginRepository::kReviewChanges, images, With(2, "mine")), expected);
    ASSERT_EQ(Seens().size(), 1u);
    EXPECT_EQ(Seens()[0].title, "Quillon Change Control Manager - Review Changes");
    EXPECT_EQ(Seens()[0].records, 1);
  }
  // Client 2 without changes: 81.
  QNOModelImagePackage images;
  // The client id is still 2 here from the last pass. With a model equal to the stored one the
  // answer is 81, so the 1 depends on both the client id and a change. The id is set back to 0
  // afterwards.
  images.m_pBaseImage = Retrieve("Model", id_);
  EXPECT_EQ(Control(CQNPluginRepository::kReviewChanges, images, Model(6)), 81);
  ClientIdOf::Set(repo, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_P(ChangeControlTest, ACancelInAReviewIsUndoneInTheClientAndNothingReachesTheServer) {
  factory.SetUpdateCallback(&CancelAll);
  unit_client::g_clientTakesReversals = true;
  QNOModelImagePackage images;
  images.m_pBaseImage = Retrieve("Model", id_);
  ClientUnit* client = NewUnit("Model", id_);
  client->model = With(2, "mine");
  client->originIds = true;
  // The client image is supplied by the test, which is why Control is not used: the test needs the
  // pointer to look at the model after the call.
  images.m_pClientImage = client;
  unit_client::RestorePropertyHook() = [client](CQNObject* object, DWORD property) {
    auto* handler = dynamic_cast<CQNDefaultPhysPropHandler*>(object);
    const int number = handler != nullptr ? handler->FindPhysicalProp(property) : -1;
    CString text;
    if (number >= 0) handler->GetPhysicalPropString(number, text, 0);
    for (unit_client::ModelObject& m : client->model)
      if (object->GetName() != nullptr && m.name == object->GetName())
        m.texts = {{static_cast<unsigned>(property), text}};
  };
  const std::vector<std::string> before = Snapshot();
  EXPECT_EQ(repo->ChangeControl(model_, lib_, images, nullptr, CQNPluginRepository::kReviewChanges),
            0)
      << LastLogged();
  ASSERT_EQ(Seens().size(), 1u);
  // "mine" was taken back to the stored "note 2" in the client's model, through the hook. The
  // database and m_pSavedUnit show that the review saved nothing.
  EXPECT_EQ(client->model[4].texts,
            (std::vector<std::pair<unsigned, std::string>>{{kNote, "note 2"}}));
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(images.m_pSavedUnit, nullptr);
}

TEST_P(ChangeControlTest, ARefreshAfterAnotherUsersSaveLeavesTheClientOnTheCurrentVersion) {
  QNOModelImagePackage images;
  // Read before A saves, so the base image is a version behind when the refresh starts. That is
  // the difference from the test that answers 81.
  images.m_pBaseImage = Retrieve("Model", id_);
  SaveAsA(With(2, "by A"));
  factory.SetUpdateCallback(&SeeReview);
  unit_client::g_clientTakesReversals = true;
  EXPECT_EQ(Control(CQNPluginRepository::kRefreshClient, images, Model(6)), 0) << LastLogged();
  ASSERT_EQ(Seens().size(), 1u);
  EXPECT_EQ(Seens()[0].title, "Quillon Change Control Manager - Refresh Client");
  ASSERT_NE(images.m_pCurrentUnit, nullptr);
  EXPECT_EQ(std::to_string(images.m_pCurrentUnit->GetObjectA()->GetVersion()), Version(id_));
  // The current version is handed to the caller in the package, and the caller has to release it.
  pm::repomodels::ReleaseUnitObject(images.m_pCurrentUnit, false);
}

TEST_P(ChangeControlTest, TheCurrentVersionOfAnImage) {
  ClientUnit* image = Retrieve("Model", id_);
  // A non-null start value shows that the call sets its output to null when it loads nothing. The
  // return value does not tell: it is true in that case too.
  CQNPersistenceUnit* current = reinterpret_cast<CQNPersistenceUnit*>(this);
  // Current and not kept: nothing.
  EXPECT_TRUE(repo->LoadCurrentVersion(image, nullptr, false, 0, current));
  EXPECT_EQ(current, nullptr);
  // A master that cannot be loaded: nothing, the image untouched.
  image->CQNPersistenceUnit::SetMasterId(999);
  // Neither 999 nor 998 exists on the server, so there is no version to load. The call must then
  // leave the image alone, changed id included. Both ids are put back before the image is used
  // again.
  image->GetObjectA()->SetId(998);
  EXPECT_TRUE(repo->LoadCurrentVersion(image, nullptr, false, 0, current));
  EXPECT_EQ(current, nullptr);
  EXPECT_TRUE(CQNObject::IsValidObject(static_cast<CQNObject*>(image)));
  EXPECT_EQ(image->GetObjectA()->GetId(), 998u);
  image->GetObjectA()->SetId(id_);
  image->CQNPersistenceUnit::SetMasterId(id_);
  // Kept version: the loaded root takes the master's id and name, and so
  // does the client's.
  ASSERT_TRUE(Run("UPDATE qnObject SET ObjectName = 'Master name' WHERE ObjectId = " +
                  std::to_string(id_)));
  ClientUnit* client = NewUnit("Client", id_);
  // Passing true for the kept version loads a unit even though the image is current. The image is
  // released by this call, so from here on its pointer may be used for the validity check and
  // nothing else.
  EXPECT_TRUE(repo->LoadCurrentVersion(image, client, true, 0, current));
  ASSERT_NE(current, nullptr) << LastLogged();
  EXPECT_EQ(current->GetObjectA()->GetId(), id_);
  EXPECT_STREQ(current->GetObjectA()->GetName(), "Master name");
  EXPECT_STREQ(client->GetName(), "Master name");
  EXPECT_FALSE(CQNObject::IsValidObject(static_cast<CQNObject*>(image))) << "the image is released";
  pm::repomodels::ReleaseUnitObject(current, true);
}

TEST_P(ChangeControlTest, ComparingAUnitWithItselfSaysTheyAreIdentical) {
  // SetUp suppresses message boxes through this flag. The test waits for one from the comparison,
  // so the flag has to be cleared first.
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  factory.SetUpdateCallback(&SeeReview);
  CQNFactoryContext lib(kLibraryClass, "Lib", kLibraryId);
  CQNFactoryContext unit(kUnitClass, "Model", id_);
  unit.SetMasterId(id_);
  ExpectBoxes(1);
  EXPECT_EQ(repo->Diff(&lib, &lib, &unit, &unit, nullptr, nullptr), 0) << LastLogged();
  EXPECT_TRUE(Seens().empty()) << "no review";
  EXPECT_EQ(LastBoxText(), "Quillon Process Models Model and Model are identical");
}

TEST_P(ChangeControlTest, DifferencesOfAUnitOpenOrLockedElsewhereRefuseEveryToggle) {
  // The second unit differs from the first in the note of I2, which gives the review records to
  // show and a toggle to refuse.
  const DWORD second = FirstSave("Second", With(2, "other"));
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  factory.SetUpdateCallback(&TryToggle);
  CQNFactoryContext lib(kLibraryClass, "Lib", kLibraryId);
  CQNFactoryContext a(kUnitClass, "Model", id_);
  a.SetMasterId(id_);
  CQNFactoryContext b(kUnitClass, "Second", second);
  b.SetMasterId(second);
  // Locked by the other session's user.
  ASSERT_TRUE(Run("INSERT INTO qnLock VALUES (5, " + std::to_string(second) + ", " +
                  std::to_string(otherSession_) + ", 'U', 'C', NULL)"));
  ExpectBoxes(1);
  EXPECT_EQ(repo->Diff(&lib, &lib, &a, &b, nullptr, nullptr), 0) << LastLogged();
  ASSERT_EQ(Seens().size(), 1u);
  EXPECT_EQ(Seens()[0].title, "Quillon Change Control Manager - Version Differences");
  EXPECT_GT(Seens()[0].records, 0) << "the differences are shown";
  // The message goes on with the name of the user, so only its beginning is compared: rfind with
  // position 0 gives 0 exactly when the text starts with the given words.
  EXPECT_EQ(LastBoxText().rfind("Changes to Quillon Process Model Second cannot be rolled back at "
                                "this time because it is currently locked by user ",
                                0),
            0u)
      << LastBoxText();
  ASSERT_TRUE(Run("DELETE FROM qnLock"));
  // Open in this session.
  CQNPersistenceUnit* open = nullptr;
  ASSERT_EQ(repo->OpenPersistenceUnit(&lib, &b, 6, open, 0), 0);
  Seens().clear();
  ExpectBoxes(1);
  EXPECT_EQ(repo->Diff(&lib, &lib, &a, &b, nullptr, nullptr), 0);
  EXPECT_EQ(LastBoxText(),
            "Quillon Process Model Second is already open in this session.\n\n"
            "If you want to rollback changes, please close it first.");
  // Closed before the snapshot part, which would otherwise meet the refusal for an open unit
  // again.
  pm::repomodels::ReleaseUnitObject(open, true);
  // A snapshot: its root has a parent relation.
  struct SnapshotRoot : pm::repocore::BuiltServerOperations {
    explicit SnapshotRoot(DWORD second) : second(second) {}
    TVRRC open(CQNObject* o, WORD flags) override {
      // Gives the second unit's root a parent while it is being opened, which is what makes it a
      // snapshot. The first unit and the library are opened unchanged.
      if (o->GetClass() == kUnitClass && o->GetId() == second) o->SetParent(o->GetId() + 1, 1);
      o->MarkOpen(flags);
      return TVRRC{0};
    }
    DWORD second;
  } snapshot(second);
  pm::repocore::SetServerOperationHost(&snapshot);
  Seens().clear();
  ExpectBoxes(1);
  EXPECT_EQ(repo->Diff(&lib, &lib, &a, &b, nullptr, nullptr), 0);
  // The host is a local of this test, so it is taken out as soon as the comparison has returned.
  pm::repocore::SetServerOperationHost(nullptr);
  EXPECT_EQ(Seens().size(), 1u);
  EXPECT_EQ(
      LastBoxText(),
      "Changes to Quillon Process Model Second cannot be rolled back because it is a snapshot.");
}

// B's client model in the rollback test.
std::vector<unit_client::ModelObject>& RollbackModel() {
  static std::vector<unit_client::ModelObject> model;
  return model;
}

// The user toggles every difference in the comparison's review; B's client
// model (the loaded B) is the model, and it takes the rolled-back values.
// Nested reviews the configuration says never to show answer 0 at once.
TVRURC RollBackAll(DWORD d, void* d1, void* d2, void* s1, void* s2, void* c, const char* title,
                   int single, WORD w, int t, int e,
                   void (*toggle)(void*, void*, void*, void*, void*), void* config) {
  auto* configuration = static_cast<QNOScriptConfiguration*>(config);
  // This comes first: a nested review must neither cancel records nor be added to Seens, which is
  // why the test can expect a single review although the rollback also saves.
  if (configuration != nullptr &&
      configuration->m_nReviewDisplayMode == QNOScriptConfiguration::kNeverShow)
    return 0;
  auto* script = static_cast<CQNUpdateScript*>(s1);
  // The post image is the second unit of the comparison. It was loaded from the server and has no
  // in-memory model, so it is given one that equals its stored contents. The rolled-back values
  // then have a place to go before the unit is built again from its model.
  if (auto* b = dynamic_cast<ClientUnit*>(script->GetPostImage())) {
    b->model = RollbackModel();
    b->originIds = true;
    unit_client::RestorePropertyHook() = [b](CQNObject* object, DWORD property) {
      auto* handler = dynamic_cast<CQNDefaultPhysPropHandler*>(object);
      const int number = handler != nullptr ? handler->FindPhysicalProp(property) : -1;
      CString text;
      if (number >= 0) handler->GetPhysicalPropString(number, text, 0);
      for (unit_client::ModelObject& m : b->model)
        if (object->GetName() != nullptr && m.name == object->GetName())
          m.texts = {{static_cast<unsigned>(property), text}};
    };
  }
  return CancelAll(d, d1, d2, s1, s2, c, title, single, w, t, e, toggle, config);
}

// The stored notes of I2 are "older" in the first unit and "note 2" in the second. Cancelling the
// one difference gives the second unit "older", and only that unit gets a new version.
TEST_P(ChangeControlTest, ToggledDifferencesAreRolledBackInTheSecondUnitAndSaved) {
  const DWORD first = FirstSave("Older", With(2, "older"));
  factory.SetUpdateCallback(&RollBackAll);
  unit_client::g_clientTakesReversals = true;
  RollbackModel() = Model(6);
  CQNFactoryContext lib(kLibraryClass, "Lib", kLibraryId);
  CQNFactoryContext a(kUnitClass, "Older", first);
  a.SetMasterId(first);
  CQNFactoryContext b(kUnitClass, "Model", id_);
  b.SetMasterId(id_);
  const std::string version = Version(id_);
  EXPECT_EQ(repo->Diff(&lib, &lib, &a, &b, nullptr, nullptr), 0) << LastLogged();
  ASSERT_EQ(Seens().size(), 1u);
  EXPECT_EQ(Seens()[0].title, "Quillon Change Control Manager - Version Differences");
  EXPECT_EQ(Seens()[0].records, 1) << "one difference: the note of I2";
  // Both units contain an I2, so the query is limited to objects contained in the second one. The
  // item is found by its label, property 59, which a client with origin ids writes from the
  // object's name.
  EXPECT_EQ(One("SELECT p.StringValue FROM qnObjectProperty p JOIN qnObject o ON o.ObjectId = "
                "p.ObjectId WHERE p.PropertyId = 60 AND o.ContainerId = " +
                std::to_string(id_) +
                " AND p.ObjectId IN (SELECT ObjectId FROM qnObjectProperty "
                "WHERE PropertyId = 59 AND StringValue = 'I2')"),
            "older")
      << "B now holds A's value";
  EXPECT_NE(Version(id_), version) << "B was saved";
  EXPECT_EQ(Version(first), "1") << "A is untouched";
}

// Tests belong to the fixture named in their TEST_P, so each of the three fixtures needs an
// instantiation of its own, and a derived fixture does not run the tests of its base again. The
// backend's name becomes the suffix of the test name.
INSTANTIATE_TEST_SUITE_P(Backends, ChangeControlTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

INSTANTIATE_TEST_SUITE_P(Backends, TwoUserTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

// A number table of hand-made rows.
HRTM Numbers(const std::vector<std::vector<long>>& rows, int columns) {
  const HRTM t = rtm_create("numbers", 0, columns);
  for (int c = 0; c < columns; ++c) rtm_col_add(t, RTM_COL_LONG, ("c" + std::to_string(c)).c_str());
  for (const auto& values : rows) {
    const HRTMROW row = rtm_row_add(t);
    for (std::size_t i = 0; i < values.size(); ++i)
      rtm_row_set(t, row, static_cast<int>(i), RtmValue::Number(values[i]));
  }
  return t;
}

// The rows are inserted before the metadata object is first asked for, so its first reading
// already includes them. SetUp's hand-made class table has no hierarchy or property associations;
// those come from the rows here.
TEST_P(OpeningTest, TheMetadataFollowsTheRepositorysTablesAndTheirReload) {
  for (const char* row : {"(60, 0, '002 Model', 'Model', 40, 1, 0, 0, 0, 0, 0, NULL)",
                          "(61, 0, 'Folder', 'Folder', 60, 0, 1, 0, 0, 0, 0, NULL)",
                          "(62, 0, 'Item', 'Item', 60, 0, 0, 0, 0, 0, 0, NULL)"})
    ASSERT_TRUE(Run(std::string("INSERT INTO qnClass VALUES ") + row));
  // Each row gives a class and then its superclass, so the chain is 62, 61, 60. Class 60 has no
  // row and answers 0.
  ASSERT_TRUE(Run("INSERT INTO qnClassHierarchy VALUES (61, 60)"));
  ASSERT_TRUE(Run("INSERT INTO qnClassHierarchy VALUES (62, 61)"));
  ASSERT_TRUE(Run("INSERT INTO qnPropertyAssociation VALUES (62, 60, 0, 1)"));
  ASSERT_TRUE(Run("INSERT INTO qnPropertyAssociation VALUES (61, 60, 0, 0)"));
  QNOMetadataI* metadata = Quillon()->Metadata(repo);
  ASSERT_NE(metadata, nullptr);
  EXPECT_EQ(metadata->SuperClassId(62), 61);
  EXPECT_EQ(metadata->SuperClassId(61), 60);
  EXPECT_EQ(metadata->SuperClassId(60), 0) << "no superclass row";
  EXPECT_EQ(metadata->ClassIdFromName("Folder"), 61);
  EXPECT_EQ(metadata->ClassIdFromName("folder"), 0) << "exact case";
  // The answer is the last column of the association row. Class 62 with property 60 has 1 there,
  // class 61 has 0. The third case asks with 1 where the row has 0, finds no row and is false.
  EXPECT_TRUE(metadata->IsClientMaintained(62, 60, 0));
  EXPECT_FALSE(metadata->IsClientMaintained(61, 60, 0));
  EXPECT_FALSE(metadata->IsClientMaintained(62, 60, 1));
  // A permission set climbs from the item to the model class, which takes
  // permissions, and asks with action 5 there.
  auto* set = new QNOPermissionSet(1, Numbers({{50, 7}}, 2), Numbers({{5, 60}}, 2),
                                   Numbers({{7, 5, 60, 1}}, 4));
  // The question is about class 62, but the tables speak of class 60 alone, so the answer needs
  // the superclass chain 62, 61, 60. There 50 leads to 7 through the first table, and the row 7,
  // 5, 60, 1 of the last one allows it.
  EXPECT_TRUE(set->IsPermissible(static_cast<QNOPermissionSetI::Action>(2), 50, 62));
  // The set is counted by references, so the test gives up its own reference instead of deleting
  // it.
  set->RemoveReference();
  // A class added meanwhile resolves once the class table is read again.
  ASSERT_TRUE(
      Run("INSERT INTO qnClass VALUES (63, 0, 'Added', 'Added', 60, 0, 0, 0, 0, 0, 0, NULL)"));
  // The row is already in the database, but the metadata still answers from what it read before.
  // After BuildLookups the name is found through the same pointer, so a caller may keep the
  // metadata object across a reload.
  EXPECT_EQ(metadata->ClassIdFromName("Added"), 0);
  repo->BuildLookups();
  EXPECT_EQ(Quillon()->Metadata(repo), metadata) << "the same object, its tables rebuilt";
  EXPECT_EQ(metadata->ClassIdFromName("Added"), 63);
}

INSTANTIATE_TEST_SUITE_P(Backends, OpeningTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
