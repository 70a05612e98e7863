// The common semantics end to end, on SQLite and PostgreSQL: a repository
// made by the shipped scripts and opened (so the record codes are the
// server's), scripts built from two images, linked by the semantics and
// executed on the server in one transaction, records in list order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repocore/class_factory.h"
#include "repository/repocore/library.h"
#include "repository/repocore/qn_user.h"
#include "repository/repocore/tests/query_test_support.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repocore/tests/repository_test_support.h"
#include "repository/repomodels/plugin_object.h"
#include "repository/repomodels/update_records.h"
#include "repository/repomodels/update_script.h"
#include "repository/reposemantics/common_semantics.h"

namespace {

using pm::dbtest::Backend;
using repocore_test::TestRepository;

// The built-in classes and ids of a new repository.
constexpr unsigned short kRepositoryClass = 1;
constexpr unsigned short kModelClass = 6;
constexpr unsigned short kProfileClass = 4;
constexpr DWORD kRepositoryId = 1;
constexpr DWORD kProfileId = 30;

// The server files in the order they are run.
constexpr const char* kScripts[] = {"QuillonSchema",     "QuillonMetaData", "QuillonStoredProc1",
                                    "QuillonStoredProc", "QuillonSecurity", "QuillonLibrary",
                                    "QuillonUnits"};

// An object of an image: a plug-in object with a chain per class, so that
// the build walks its contents.
class Item : public CQNPluginObject {
 public:
  Item(unsigned short classId, const char* name, CQNObject* context, DWORD id,
       const char* className)
      : CQNPluginObject(classId, nullptr, name, context, id), className_(className) {}
  CQNObject* Clone() override { return nullptr; }
  std::string GetPluginName() override { return CQNBaseObject::GetName(); }
  const char* GetClassName() override { return className_.c_str(); }

 private:
  std::string className_;
};

// The client's library: the program's library whose walk yields the
// objects made in it (the layer's own library walk is its client layers').
class ImageLibrary : public CQNLibrary {
 public:
  ImageLibrary(const char* name, CQNObject* context, DWORD id) : CQNLibrary(name, context, id) {}
  CQNIterator* GetIterator(unsigned short order, long depth) override {
    return new CQNPluginIterator(this, order, depth);
  }
};

// One image: the repository object at its root, its contents made by the
// test. The contents leave their chains innermost first, and the root's
// Drop ends everything.
struct Image {
  Item* root = nullptr;
  Item* profile = nullptr;
  std::vector<CQNObject*> containers;
  void Free() {
    if (root == nullptr) return;
    for (auto it = containers.rbegin(); it != containers.rend(); ++it) (*it)->DropContents(nullptr);
    containers.clear();
    root->DropContents(nullptr);
    root->Drop();
    root = nullptr;
    profile = nullptr;
  }
};

// The SQLite repository made once per binary, kept as its file's bytes
// (each test's folder goes with the test); each test writes a copy.
std::string& TemplateBytes() {
  static std::string bytes;
  return bytes;
}

class SemanticsBackendTest : public repocore_test::RepoCoreTest,
                             public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::dbtest::UsePrivateOdbcConfiguration();
    folder_ = std::make_unique<repocore_test::ScopedQueryFolder>();
    for (const char* name : kScripts) folder_->CopyShipped({(std::string(name) + ".SQL").c_str()});
    folder_->CopyShipped({"QuillonQuery.SQ3", "QuillonQuery.PGS"});
    CQNObject::SetCurrentClassFactory(&factory_);
    std::string why;
    if (!MakeRepository(&why)) {
      if (GetParam() == Backend::kPostgreSQL && !pm::dbtest::ClusterRunning()) GTEST_SKIP() << why;
      FAIL() << why;
    }
    repo_ = new TestRepository("Rep");
    repo_->SetNoQueryConnection(true);
    ASSERT_EQ(repo_->ServerLoadQueries("QuillonQuery"), 0);
    ASSERT_EQ(repo_->Open(2, false, nullptr, nullptr, nullptr, nullptr, Master()), 0);
    CQNObject::SetCurrentRepository(repo_);
    pm::reposemantics::ResetSemantics();
    QNCommonSemantics::Initialize();
  }
  void TearDown() override {
    script_.reset();
    for (Image* image : {&stored_, &client_}) image->Free();
    pm::reposemantics::ResetSemantics();
    if (repo_ != nullptr) {
      if (CQNObject::GetCurrentRepository() == repo_) repo_->Close(0);
      CQNObject::SetCurrentRepository(nullptr);
      repo_->SetSessionId(0);
      repo_->Drop();
    }
    CQNObject::ServerClearMasterInfo();
    CQNObject::m_CurrentServer = nullptr;
    if (proc_ != nullptr) proc_->Close();
    proc_.reset();
    if (GetParam() == Backend::kSQLite && !db_.dataSource.empty()) {
      std::error_code ec;
      std::filesystem::remove(db_.dataSource, ec);
    }
    folder_.reset();
    CQNObject::SetCurrentClassFactory(nullptr);
    CQNRepository::ResetStatics();
    RepoCoreTest::TearDown();
  }

  // The master row, the repository's tables and procedures, the login's
  // user (the owner), the repository's own object (whose version a script
  // on it increments) and one profile; on SQLite copied from the file made
  // at the first test.
  bool MakeRepository(std::string* why) {
    if (GetParam() == Backend::kSQLite) {
      if (TemplateBytes().empty()) {
        if (!pm::dbtest::MakeFreshDatabase(Backend::kSQLite, &db_, why) || !Install(why))
          return false;
        proc_->Close();
        proc_.reset();
        CQNObject::m_CurrentServer = nullptr;
        TemplateBytes() = pm::test::ReadFile(db_.dataSource);
        if (TemplateBytes().empty()) {
          *why = "the repository file could not be read";
          return false;
        }
        std::filesystem::remove(db_.dataSource);
      }
      if (!pm::dbtest::MakeFreshDatabase(Backend::kSQLite, &db_, why)) return false;
      std::ofstream copy(db_.dataSource, std::ios::binary);
      copy.write(TemplateBytes().data(), static_cast<std::streamsize>(TemplateBytes().size()));
      copy.close();
      if (!copy) {
        *why = "the repository file could not be copied";
        return false;
      }
      return Connect(why);
    }
    return pm::dbtest::MakeFreshDatabase(Backend::kPostgreSQL, &db_, why) && Install(why);
  }
  bool Connect(std::string* why) {
    proc_ = repocore_test::ConnectBackend(GetParam(), db_);
    if (proc_ == nullptr) {
      *why = "no connection";
      return false;
    }
    CQNObject::m_CurrentServer = proc_.get();
    if (GetParam() == Backend::kPostgreSQL && proc_->OpenDatabase("Rep") != 0) {
      *why = "no repository schema";
      return false;
    }
    return true;
  }
  bool Install(std::string* why) {
    proc_ = repocore_test::ConnectBackend(GetParam(), db_);
    if (proc_ == nullptr) {
      *why = "no connection";
      return false;
    }
    CQNObject::m_CurrentServer = proc_.get();
    if (!Run("CREATE TABLE qnMaster (RepositoryName VARCHAR(128), SchemaName VARCHAR(128), "
             "Version INTEGER, Generation INTEGER, ClientBuild INTEGER)") ||
        !Run("INSERT INTO qnMaster VALUES ('Rep', 'rep', 400, 4415, 1207)")) {
      *why = "no master table";
      return false;
    }
    if (GetParam() == Backend::kPostgreSQL &&
        (!Run("CREATE SCHEMA Rep") || proc_->OpenDatabase("Rep") != 0)) {
      *why = "no repository schema";
      return false;
    }
    for (const char* script : kScripts) {
      if (CQNObject::ServerExecuteBatchFile(script) != 0) {
        *why = std::string("script ") + script + " failed";
        return false;
      }
    }
    LONG zero = 0, login = 70, user = 0;
    char typed[] = "owner";
    if (CQNObject::ServerCall("qn_User_New", nullptr, 4, pm::repocore::kParamInteger,
                              static_cast<void*>(&zero), 4, pm::repocore::kParamInteger,
                              static_cast<void*>(&login), 4, 0x2, static_cast<void*>(typed), 5,
                              pm::repocore::kParamInteger | pm::repocore::kParamOutput,
                              static_cast<void*>(&user), 4) != 0 ||
        !Run("UPDATE qnUser SET IsDBO = 1") ||
        !Run("INSERT INTO qnObject (ObjectId, ClassId, ObjectName, Version) VALUES (" +
             std::to_string(kRepositoryId) + ", 1, 'Rep', 1), (" + std::to_string(kProfileId) +
             ", 4, 'Editors', 1)")) {
      *why = "no owner, repository object or profile";
      return false;
    }
    return true;
  }
  const char* Master() const { return GetParam() == Backend::kSQLite ? "main" : "public"; }
  bool Run(const std::string& sql) {
    const TVRRC rc = proc_->ExecuteCommand(sql.c_str(), 0, 0);
    proc_->FlushResults();
    return rc == kTvrOk;
  }
  std::vector<std::string> Rows(const std::string& sql) { return repocore_test::QueryRows(sql); }

  // An image of the repository: its root, the profile, and what the test
  // adds.
  Image NewImage() {
    Image image;
    image.root = new Item(kRepositoryClass, "Rep", nullptr, kRepositoryId, "Quillon");
    image.profile =
        new Item(kProfileClass, "Editors", image.root, kProfileId, "Permission Profile");
    return image;
  }

  // In the client's image: a new library "Lib" with models "M1"... and a
  // new user with an assignment to the profile on the repository. The
  // server records a new user for the connection's login (a typed name
  // never becomes a login): the script's user gets the login's record.
  std::pair<CQNLibrary*, CQNUser*> NewLibraryAndUser(int models) {
    auto* library = new ImageLibrary("Lib", client_.root, 0);
    client_.containers.push_back(library);
    for (int i = 1; i <= models; ++i)
      new Item(kModelClass, ("M" + std::to_string(i)).c_str(), library, 0, "002 Model");
    auto* user = new CQNUser("newcomer", client_.root, 0);
    client_.root->SetProfileAssignment(user->GetHandle(), client_.profile->GetHandle());
    return {library, user};
  }

  // The records of the script with their links, as "parent > child" of
  // "<operation> <object name>".
  std::set<std::string> Links() {
    auto label = [](CQNUpdate* r) {
      std::string op = r->GetOperation() == kTvrUpdateCreate   ? "+"
                       : r->GetOperation() == kTvrUpdateDelete ? "-"
                                                               : "assign";
      const char* name = r->GetObjectA()->GetName();
      return op + " " + (name != nullptr ? name : "");
    };
    std::set<std::string> out;
    for (POSITION p = script_->GetHeadPosition(); p != nullptr;) {
      CQNUpdate* r = script_->GetNext(p);
      for (CQNUpdate* parent : r->Parents()) out.insert(label(parent) + " > " + label(r));
    }
    return out;
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<repocore_test::ScopedQueryFolder> folder_;
  std::unique_ptr<CQNServerProc> proc_;
  CQNClassFactory factory_;
  TestRepository* repo_ = nullptr;
  Image stored_, client_;
  std::unique_ptr<CQNUpdateScript> script_;
};

TEST_P(SemanticsBackendTest, AFirstSaveOfALibraryWithItsModelsAndAUserRunsInTheServersOrder) {
  // The stored image holds the repository and its profile; the client's
  // adds a library with two models, a user, and the user's assignment to
  // the profile on the repository.
  stored_ = NewImage();
  client_ = NewImage();
  auto [library, user] = NewLibraryAndUser(2);

  script_ = std::make_unique<CQNUpdateScript>(nullptr);
  ASSERT_EQ(script_->Build(stored_.root, client_.root), 0);
  EXPECT_EQ(script_->GetCount(), 5);
  EXPECT_EQ(Links(),
            (std::set<std::string>{"+ Lib > + M1", "+ Lib > + M2", "+ newcomer > assign Rep"}));
  ASSERT_EQ(script_->ServerExecute(), 0);
  EXPECT_EQ(Rows("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(kRepositoryId)),
            (std::vector<std::string>{"2"}))
      << "one run on the repository's object";

  const std::string lib = std::to_string(library->GetId());
  ASSERT_NE(library->GetId(), 0u);
  EXPECT_EQ(Rows("SELECT ObjectName, ContainerId FROM qnObject WHERE ClassId = 6 "
                 "ORDER BY ObjectName"),
            (std::vector<std::string>{"M1|" + lib, "M2|" + lib}))
      << "the models were created in the library, after it";
  EXPECT_EQ(Rows("SELECT ObjectName FROM qnObject WHERE ObjectId = " + lib),
            (std::vector<std::string>{"Lib"}));
  const std::string userId = std::to_string(user->GetId());
  ASSERT_NE(user->GetId(), 0u);
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnUser WHERE UserId = " + userId),
            (std::vector<std::string>{"1"}));
  EXPECT_EQ(
      Rows("SELECT ObjectId, ProfileId FROM qnProfileAssignment WHERE UserId = " + userId),
      (std::vector<std::string>{std::to_string(kRepositoryId) + "|" + std::to_string(kProfileId)}))
      << "the assignment names the id the user's create got";

  // The second script deletes the library with its models: the stored
  // image now holds them with their ids, the client's has them no more.
  const std::vector<std::string> modelIds =
      Rows("SELECT ObjectId FROM qnObject WHERE ClassId = 6 ORDER BY ObjectName");
  ASSERT_EQ(modelIds.size(), 2u);
  script_.reset();
  user->Close(0);  // the create opened it; the open holds a use
  stored_.Free();
  client_.Free();
  stored_ = NewImage();
  client_ = NewImage();
  auto* stored = new ImageLibrary("Lib", stored_.root, static_cast<DWORD>(std::stol(lib)));
  stored_.containers.push_back(stored);
  new Item(kModelClass, "M1", stored, static_cast<DWORD>(std::stol(modelIds[0])), "002 Model");
  new Item(kModelClass, "M2", stored, static_cast<DWORD>(std::stol(modelIds[1])), "002 Model");
  script_ = std::make_unique<CQNUpdateScript>(nullptr);
  ASSERT_EQ(script_->Build(stored_.root, client_.root), 0);
  EXPECT_EQ(Links(), (std::set<std::string>{"- Lib > - M1", "- Lib > - M2"}));
  ASSERT_EQ(script_->ServerExecute(), 0);
  EXPECT_EQ(Rows("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(kRepositoryId)),
            (std::vector<std::string>{"3"}));
  EXPECT_EQ(Rows("SELECT ObjectId FROM qnObject WHERE ObjectId IN (" + lib + ", " + modelIds[0] +
                 ", " + modelIds[1] + ")"),
            std::vector<std::string>{});
  EXPECT_EQ(Rows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnUser WHERE UserId = " + userId),
            (std::vector<std::string>{"1"}))
      << "the user stays";
}

TEST_P(SemanticsBackendTest, CancellingTheLibrarysCreateLeavesNoOrphanModelsOrAssignment) {
  // The links carry a user's cancel: the library's create takes its model's
  // create with it, the user's create its assignment (without the semantics
  // the model is stored without its library).
  stored_ = NewImage();
  client_ = NewImage();
  auto [library, user] = NewLibraryAndUser(1);
  script_ = std::make_unique<CQNUpdateScript>(nullptr);
  ASSERT_EQ(script_->Build(stored_.root, client_.root), 0);
  for (CQNObject* created : {static_cast<CQNObject*>(library), static_cast<CQNObject*>(user)}) {
    CQNUpdate* create = script_->Find(CQNRepository::m_nDoCreate, created);
    ASSERT_NE(create, nullptr);
    create->UserCancel();
  }
  for (POSITION p = script_->GetHeadPosition(); p != nullptr;) {
    CQNUpdate* r = script_->GetNext(p);
    EXPECT_TRUE(r->IsCancelled()) << r->GetObjectA()->GetName();
  }
  ASSERT_EQ(script_->ServerExecute(), 0);
  EXPECT_EQ(Rows("SELECT ObjectName FROM qnObject WHERE ClassId IN (2, 6)"),
            std::vector<std::string>{});
  EXPECT_EQ(Rows("SELECT UserId FROM qnProfileAssignment"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Backends, SemanticsBackendTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
