// Opening, locating, saving and removing models on SQLite and PostgreSQL:
// the open flags of an access mode, a failed open, the narrow interface's
// loads by path, origin-id text and id with a version, its saves, unit
// information, paths and removal, the current version of an image, the
// metadata the repository's tables give, and the comparison of two units.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "repository/repocore/class_names.h"
#include "repository/repocore/library.h"
#include "repository/repocore/qn_object.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/tests/save_fixture.h"
#include "repository/repomodels/unit_opening.h"

namespace {

using namespace save_test;

constexpr DWORD kLibraryId = 7;
const std::string kLibraryOrigin(40, 'a');

class OpeningTest : public SaveTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    Start(GetParam());
    if (repo == nullptr) return;
    Reviews().clear();
    ReviewAnswer() = 0;
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    // The unit class is the repository's model class, and the library has
    // its row.
    rtm_delete(repo->Classes());
    repo->Classes() = Table(
        {"#ClassId", "ClassName", "#ContainerClassId", "#IsContainer", "#IsLockable",
         "#IsPhysical", "ClassLabel", "#IsPersistenceUnit", "#IsCountable", "#IsIgnoreDefault"},
        {{"40", "Library", "1", "1", "0", "0", "Library", "0", "0", "0"},
         {"60", "002 Model", "40", "0", "0", "0", "Model", "1", "0", "0"},
         {"61", "Folder", "60", "1", "0", "0", "Folder", "0", "0", "0"},
         {"62", "Item", "60", "0", "0", "0", "Item", "0", "0", "0"}});
    repo->BuildLookups();
    QNClassNames::ResetIds();
    ASSERT_TRUE(Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, ContainerId, ContextId, "
                    "OriginId, Version, MasterId) VALUES (7, 2, 'Lib', 0, 0, '" +
                    kLibraryOrigin + "ff', 1, 7)"));
  }
  void TearDown() override {
    if (repo != nullptr) {
      factory.SetUpdateCallback(nullptr);
      // Units the operations dropped are gone from the factory's list.
      std::erase_if(factory.made_, [](ClientUnit* u) {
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
  bool Run(const std::string& sql) {
    const TVRRC rc = proc->ExecuteCommand(sql.c_str(), 0, 0);
    proc->FlushResults();
    return rc == kTvrOk;
  }
  // The origin text of a stored object.
  std::string OriginOf(DWORD id) {
    const std::string hex = One("SELECT OriginId FROM qnObject WHERE ObjectId = " + std::to_string(id));
    return hex.substr(0, 40);
  }
  QNOPath PathOf(const std::string& library, const std::string& model, const std::string& lid,
                 const std::string& mid) {
    return QNOPath("srv", library, model, lid, mid, "", nullptr);
  }
  // Closes and drops what a load handed out: the unit and its library.
  void Release(CQNPersistenceUnit* unit) { pm::repomodels::ReleaseUnitObject(unit, true); }

  std::vector<CQNObject*> libraries_;
};

TEST_P(OpeningTest, AccessModeSixOpensWithItsFlagsAndOnesTheSessionAccessedAddTheirBit) {
  EXPECT_EQ(pm::repomodels::OpenFlagsOfAccessMode(1), 0x0001u);
  EXPECT_EQ(pm::repomodels::OpenFlagsOfAccessMode(2), 0x0002u);
  EXPECT_EQ(pm::repomodels::OpenFlagsOfAccessMode(6), 0x2001u);
  EXPECT_EQ(pm::repomodels::OpenFlagsOfAccessMode(3), 0u);
  const DWORD id = FirstSave("Model", Model(2));
  ASSERT_NE(id, 0u);
  std::vector<WORD> opens;
  pm::repocore::ServerOperationCalls calls;
  calls.open = [&opens](CQNObject* o, WORD flags) {
    if (o->GetClass() == unit_client::kUnitClass) opens.push_back(flags);
    o->MarkOpen(flags);
    return TVRRC{0};
  };
  pm::repocore::SetServerOperationCalls(calls);
  CQNFactoryContext lib(kLibraryClass, "Lib", kLibraryId);
  CQNFactoryContext unit(kUnitClass, "Model", id);
  unit.SetMasterId(id);
  for (const bool accessed : {false, true}) {
    if (accessed)
      ASSERT_TRUE(Run("INSERT INTO qnLock VALUES (1, " + std::to_string(id) + ", " +
                      std::to_string(session) + ", 'S', 'C', NULL)"));
    CQNPersistenceUnit* opened = nullptr;
    ASSERT_EQ(repo->OpenPersistenceUnit(&lib, &unit, 6, opened, 1), 0) << LastLogged();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->MasterId(), id);
    Release(opened);
  }
  EXPECT_EQ(opens, (std::vector<WORD>{0x2001, 0x2011}));
  pm::repocore::SetServerOperationCalls({});
}

TEST_P(OpeningTest, AnOpenTheServerRefusesLeavesNothingInMemory) {
  const DWORD id = FirstSave("Model", Model(2));
  const unsigned objects = CQNObject::m_nObjects;
  pm::repocore::ServerOperationCalls calls;
  calls.open = [](CQNObject* o, WORD) { return o->GetClass() == kUnitClass ? TVRRC{19} : TVRRC{0}; };
  pm::repocore::SetServerOperationCalls(calls);
  CQNFactoryContext lib(kLibraryClass, "Lib", kLibraryId);
  CQNFactoryContext unit(kUnitClass, "Model", id);
  CQNPersistenceUnit* opened = reinterpret_cast<CQNPersistenceUnit*>(&unit);
  EXPECT_EQ(repo->OpenPersistenceUnitWithOpenFlags(&lib, &unit, 0x2001, opened), 19);
  EXPECT_EQ(opened, nullptr);
  EXPECT_EQ(CQNObject::m_nObjects, objects) << "neither the root nor the library stays";
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(id, 0x42, nullptr, 0, 0, false), nullptr);
  EXPECT_EQ(CQNObject::m_nObjects, objects);
  pm::repocore::SetServerOperationCalls({});
}

TEST_P(OpeningTest, TheNarrowInterfaceLoadsOneModelByPathOriginTextAndIdWithVersion) {
  const DWORD id = FirstSave("Model", Model(3));
  ASSERT_NE(id, 0u);
  // The unit's origin id, as a client gives it.
  const std::string origin = std::string(38, 'b') + "01";
  ASSERT_TRUE(Run("UPDATE qnObject SET OriginId = '" + origin + "ff' WHERE ObjectId = " +
                  std::to_string(id)));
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
    unsigned long mode = 0;
    EXPECT_TRUE(Quillon()->GetPersistenceUnitAccessMode(unit, mode));
    EXPECT_EQ(mode, 0x2u) << "the retrieval bit is not kept";
    EXPECT_STREQ(unit->GetObjectA()->GetContext()->GetName(), "Lib");
  }
  for (CQNPersistenceUnit* unit : loaded) Release(unit);
  // A library without the model, an unknown version, texts that are no ids.
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(PathOf("Lib", "", "", ""), 0x42), nullptr);
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(PathOf("Lib", "Nothing", "", ""), 0x42), nullptr);
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(id, 0x42, nullptr, 9, 0, false), nullptr);
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(origin.substr(0, 39)), nullptr);
  EXPECT_EQ(Quillon()->LoadPersistenceUnit(std::string(40, 'c')), nullptr);
  // Unit information: by the library's id when the model is missing.
  QNOPath out;
  QNOQuillonObjectInfo info;
  EXPECT_TRUE(Quillon()->GetPersistenceUnitInfo(PathOf("Lib", "Model", "", ""), out, info, 0, 0));
  EXPECT_EQ(info.m_nObjectId, id);
  EXPECT_EQ(info.m_nContainerId, kLibraryId);
  EXPECT_EQ(out.LibraryId(false), kLibraryOrigin) << "completed from the server";
  EXPECT_EQ(out.ModelId(false), origin);
  EXPECT_EQ(out.Version(), "");
  const QNOPath missing = PathOf("Lib", "Nothing", kLibraryOrigin, "");
  EXPECT_FALSE(Quillon()->GetPersistenceUnitInfo(missing, out, info, 0, 0));
  EXPECT_TRUE(Quillon()->GetPersistenceUnitInfo(missing, out, info, 1, 0));
  EXPECT_EQ(info.m_nObjectId, kLibraryId);
  EXPECT_EQ(info.m_strName, "Lib");
  EXPECT_TRUE(Quillon()->GetObjectInfo(id, info));
  EXPECT_EQ(info.m_nMasterId, id);
  EXPECT_TRUE(info.m_bFlag1) << "the current version";
  EXPECT_FALSE(Quillon()->GetObjectInfo(999, info));
  EXPECT_EQ(info.m_nObjectId, 0u);
  EXPECT_EQ(info.m_strName, "");
  EXPECT_TRUE(Quillon()->IsConnected());
}

TEST_P(OpeningTest, TheNarrowInterfaceSavesANewModelAndAFailedSaveLeavesNothingOpen) {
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
  EXPECT_EQ(unit->GetObjectA()->GetOpenFlags() & 0x6, 0x6);
  EXPECT_EQ(One("SELECT ObjectName FROM qnObject WHERE ObjectId = " + std::to_string(id)),
            "Saved");
  // The path of the saved unit, and its removal.
  const CString path = Quillon()->PersistenceUnitPath(unit);
  EXPECT_NE(path.find("Lib"), std::string::npos) << path;
  EXPECT_NE(path.find("Saved"), std::string::npos) << path;
  EXPECT_EQ(path.find("smid"), std::string::npos);
  pm::repomodels::ReleaseUnitObject(unit, false);
  EXPECT_TRUE(Quillon()->RemovePersistenceUnit(PathOf("Lib", "Saved", "", ""), 0)) << LastLogged();
  EXPECT_EQ(One("SELECT ObjectName FROM qnObject WHERE ObjectId = " + std::to_string(id)), "none");
  EXPECT_FALSE(Quillon()->RemovePersistenceUnit(PathOf("Lib", "Saved", "", ""), 0));
  // A save the client cannot fill fails and leaves no unit open.
  const unsigned objects = CQNObject::m_nObjects;
  unit_client::NextModel().clear();
  unit_client::g_failNextRetrieve = true;
  ExpectBoxes(1);  // the save could not start
  EXPECT_EQ(Quillon()->SavePersistenceUnit(lib, "Broken", 0, nullptr, nullptr, nullptr, 0),
            nullptr);
  unit_client::g_failNextRetrieve = false;
  EXPECT_EQ(CQNObject::m_nObjects, objects);
  EXPECT_EQ(LastBoxText(),
            "The model could not be saved: it belongs to no library, or the client application "
            "could not hand over its contents.");
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName = 'Broken'"), "0");
  lib->MarkClosed();
  lib->DropContents(nullptr);
  lib->Drop();
}

INSTANTIATE_TEST_SUITE_P(Backends, OpeningTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
