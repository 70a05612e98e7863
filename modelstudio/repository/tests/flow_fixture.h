#pragma once
// The repository commands of the program on real repositories, SQLite and
// PostgreSQL: the process meta-model registered with the bridge as the
// program registers it, a repository made once per binary and backend for
// it and copied for each test, a library "Sales", the application object
// whose current repository it is, and the sample model loaded from its file
// and listed as an open model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/procconvert/xv_data_extractor.h"
#include "framework/procconvert/xv_model_restore.h"
#include "framework/procmeta/procmeta.h"
#include "framework/proptypes/proptypes_app.h"
#include "framework/registryif/registryif_reset.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_registration.h"
#include "modelstudio/repository/xv_repository_save.h"
#include "modelstudio/repository/xv_repository_ui.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/message_strings.h"
#include "procdata/core/model.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "procdata/core/ucid.h"
#include "procdata/geometry/hooks.h"
#include "procdata/geometry/startup.h"
#include "repository/repobridge/bridge_calls.h"
#include "repository/repobridge/repobridge.h"
#include "repository/repobridge/tests/backend_repository.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/tests/repocore_fixture.h"
#include "repository/repodialogs/qn_base_app.h"
#include "repository/repodialogs/qn_update_callback.h"
#include "repository/repodialogs/tests/bare_base_app.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/unit_opening.h"
#include "samples/sample_model.h"
#include "uiresources/uiresources.h"

namespace xvflow {

using pm::dbtest::Backend;

// The application object: its current repository and what its status bar shows.
class FlowApp : public repodialogs_test::BareBaseApp {
 public:
  FlowApp() : BareBaseApp("repository_tests") {}
  void DisplayStatus(const std::string& text) override { status.push_back(text); }
  std::vector<std::string> status;
};

// Every record of the model gets a repository id of its own (a host gives
// its objects their origin ids; without them a second save cannot pair
// stored and client objects).
inline void GiveIds(sModel* m, BYTE first) {
  DWORD next = 1;
  const BYTE guid[16] = {first, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  auto give = [&](PtUCObjectId*& id) {
    if (id == nullptr) id = new PtUCObjectId(guid, next++);
  };
  give(m->qnid2);
  for (int i = 0; i < m->actslots; ++i)
    if (m->acts[i].inuse) give(m->act_ids[i]);
  for (int i = 0; i < m->icomslots; ++i)
    if (m->icoms[i].inuse) give(m->icom_ids[i]);
}

class FlowTest : public repocore_test::RepoCoreTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    RepoCoreTest::SetUp();
    pm::registryif::ResetForTests();
    pm::proptypes::ResetForTests();
    pm::pmeta::ResetForTests();
    pm::pconv::ResetForTests();
    KWprocconvert::Initialize();
    pm::repobridge::ResetBridgeHosts();
    _rcInst = GetRC_Handle();
    pm::procdata::InstallHeapHooks();
    ASSERT_EQ(NGInit1(), 1);
    pm::repository::InstallModelBlockHooks();
    repobridge::Initialize();
    CGVClassFactory::GetInstance()->AddRootType(1007);
    QNSetAppInstance(pm::platform::GetOrCreateModule("repoobjects"));
    if (const char* folder = std::getenv(kSecondProcessFolder); folder != nullptr) {
      // The second process of a test: the first one's repository, reached
      // through the driver configuration it inherited.
      shared_ = true;
      std::ifstream in(std::filesystem::path(folder) / "connection");
      DWORD lib = 0, sales = 0;
      std::getline(in, db_.dataSource);
      std::getline(in, db_.user);
      std::getline(in, db_.password);
      in >> lib >> sales;
      ASSERT_TRUE(in) << "no connection in " << folder;
      CQNLibrary* opened = nullptr;
      ASSERT_EQ(
          bridge_backend_test::OpenBridgeRepository(GetParam(), db_, proc_, repo_, opened, lib), "")
          << LastLogged();
      opened->Drop();
      sales_ = new CQNLibrary("Sales", repo_, sales);
      app_.UseRepository(repo_->GetHandle());
      return;
    }
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    const pm::dbtest::FreshDatabase* source =
        bridge_backend_test::Template(GetParam(), &why, "process");
    if (source == nullptr) {
      if (GetParam() == Backend::kPostgreSQL && !pm::dbtest::ClusterRunning()) GTEST_SKIP() << why;
      FAIL() << why;
    }
    ASSERT_TRUE(pm::dbtest::MakeDatabaseFrom(GetParam(), *source, &db_, &why)) << why;
    CQNLibrary* lib = nullptr;
    ASSERT_EQ(bridge_backend_test::OpenBridgeRepository(GetParam(), db_, proc_, repo_, lib, 0), "")
        << LastLogged();
    libId_ = lib->GetId();
    lib->Drop();
    sales_ = new CQNLibrary("Sales", repo_, 0);
    ASSERT_EQ(sales_->ServerCreate(), 0) << LastLogged();
    app_.UseRepository(repo_->GetHandle());
  }
  // Runs the disabled test DISABLED_<name> of this suite and backend as a
  // process of its own on this test's repository, with a session of its
  // own; answers its exit status, its output in *output. Files the two
  // processes share go in SecondProcessFolder().
  int RunSecondProcess(const std::string& name, std::string* output) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string suite = info->test_suite_name();  // "Backends/<Suite>"
    const std::filesystem::path folder = SecondProcessFolder();
    {
      std::ofstream out(folder / "connection");
      out << db_.dataSource << "\n"
          << db_.user << "\n"
          << db_.password << "\n"
          << libId_ << " " << sales_->GetId() << "\n";
    }
    setenv(kSecondProcessFolder, folder.c_str(), 1);
    const int status = pm::test::RunTestInChild(
        suite + ".DISABLED_" + name + "/" + pm::dbtest::NameOf(GetParam()), 0, output);
    unsetenv(kSecondProcessFolder);
    return status;
  }
  static std::filesystem::path SecondProcessFolder() {
    if (const char* folder = std::getenv(kSecondProcessFolder)) return folder;
    const std::filesystem::path folder = pm::test::TempDir() / "second-process";
    std::filesystem::create_directories(folder);
    return folder;
  }
  // Whether this is the second process of a test (its body runs only then).
  bool InSecondProcess() const { return shared_; }
  static constexpr const char* kSecondProcessFolder = "PM_FLOW_SECOND_PROCESS";
  void TearDown() override {
    while (gp_modelhead != nullptr) {
      sModel* m = gp_modelhead;
      gp_modelhead = m->next;
      if (XVQNModelBlock* block = ModelBlockOf(m)) {
        block->ReleaseUnit(0);
        block->ReleaseLibrary();
      }
      free_model(m);
    }
    gp_cm = nullptr;
    g_cww = nullptr;
    gp_cww = nullptr;
    pm::repository::SetRepositoryDialogHost(nullptr);
    if (sales_ != nullptr && CQNObject::IsValidObject(sales_)) sales_->Drop();
    sales_ = nullptr;
    bridge_backend_test::CloseBridgeRepository(proc_, repo_, [&] { app_.UseRepository(0); });
    if (GetParam() == Backend::kSQLite && !db_.dataSource.empty() && !shared_) {
      std::error_code ec;
      // A copy of the repository, closed, for trying the program by hand.
      if (const char* keep = std::getenv("PM_KEEP_FLOW_REPOSITORY");
          keep != nullptr && *keep != '\0')
        std::filesystem::copy_file(db_.dataSource, keep,
                                   std::filesystem::copy_options::overwrite_existing, ec);
      std::filesystem::remove(db_.dataSource, ec);
    }
    QNSetAppInstance(nullptr);
    QNOQuillon::Terminate();
    repobridge::Terminate();
    CGVClassFactory::Terminate();
    pm::procdata::ResetHooks();
    NGUnInit1();
    pm::registryif::ResetForTests();
    pm::repobridge::ResetBridgeHosts();
    pm::pmeta::ResetForTests();
    pm::pconv::ResetForTests();
    pm::proptypes::ResetForTests();
    RepoCoreTest::TearDown();
  }

  // The sample model read from its file, with repository ids, at the head
  // of the open models.
  sModel* Sample(BYTE idByte = 0x5A) {
    const std::string path = (pm::test::TempDir() / "repository-flow-sample.xv1").string();
    if (!pm::samples::WriteSampleModel(path)) return nullptr;
    std::string name = path;
    sModel* m = pm::procdata::LoadModelFile(name.data(), 0);
    if (m == nullptr) return nullptr;
    GiveIds(m, idByte);
    m->next = gp_modelhead;
    gp_modelhead = m;
    return m;
  }

  std::vector<std::string> Rows(const std::string& sql) { return repocore_test::QueryRows(sql); }
  std::string One(const std::string& sql) {
    const std::vector<std::string> rows = Rows(sql);
    return rows.empty() ? "none" : rows[0];
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& call : box->Calls()) texts.push_back(call.text);
    return texts;
  }

  FlowApp app_;
  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  CGVRepository* repo_ = nullptr;
  CQNLibrary* sales_ = nullptr;
  DWORD libId_ = 0;
  bool shared_ = false;
};

// The program's own registrations with the bridge (names, update ties), as
// its start-up makes them.
inline void UseProgramSemantics() {
  UseProgramTargetFolder();
  ASSERT_EQ(register_repository_semantics("Model"), 1);
}
// Each object of the stored model or kept version of that id, as the
// program reads it to open it; false (and a failure) when it does not load.
inline bool ForEachStoredObject(DWORD unitId, const std::function<void(CQNObject*)>& visit) {
  CQNPersistenceUnit* unit =
      QNOQuillon::Instance()->LoadPersistenceUnit(unitId, 1, nullptr, 0, 0, false);
  EXPECT_NE(unit, nullptr) << "the stored object " << unitId << " does not load";
  if (unit == nullptr || unit->GetObjectA() == nullptr) return false;
  CQNIterator* it = unit->GetObjectA()->GetIterator(16, -1);
  for (CQNObject* o = it != nullptr ? it->GetFirst(0) : nullptr; o != nullptr; o = it->GetNext())
    visit(o);
  if (it != nullptr) pm::repocore::DestroyIterator(it);
  pm::repomodels::ReleaseUnitObject(unit, false);
  return true;
}
// A row of a review that names no object: the class followed by an empty name.
inline bool NamesNoObject(const std::string& row) {
  const std::size_t at = row.find("\tXV");
  const std::size_t space = at == std::string::npos ? at : row.find(' ', at);
  return space != std::string::npos && row.compare(space, 2, "  ") == 0;
}

// The change manager's answer to every review: apply; the reviews are counted.
inline int g_reviews = 0;
// The mask of changes the layer cancelled for security in the last review.
inline WORD g_cancelled = 0;
// Run while the review is shown (a server that goes away, ...).
inline std::function<void()> g_duringReview;
struct AcceptingReview final : pm::repodialogs::ChangeManagerHost {
  TVRURC updateScripts(HWND, DWORD, DWORD, DWORD, const char*, const char*, void*, void*, void*,
                       void*, const char*, int, int, WORD cancelled, int, int, QNReviewWindowProc,
                       void (*)(), void*) override {
    ++g_reviews;
    g_cancelled = cancelled;
    if (g_duringReview) g_duringReview();
    return 0;
  }
};
inline AcceptingReview g_acceptReview;

// What the save-as dialog answers: the library and model the user picks.
struct SaveAsChoice {
  std::string library;
  DWORD libraryId = 0;
  std::string model;
  DWORD replaceId = 0;
  bool ok = true;
};
inline SaveAsChoice g_choice;
inline bool ChooseInSaveAs(HWND, DWORD, CQNFactoryContext* library, CQNFactoryContext* model,
                           const char*) {
  library->m_strName = g_choice.library;
  library->m_nId = g_choice.libraryId;
  model->m_strName = g_choice.model;
  model->m_nId = g_choice.replaceId;
  return g_choice.ok;
}

// The save-as dialog answers with g_choice; no other dialog runs.
struct ChoiceDialogs : pm::repository::NoRepositoryDialogs {
  bool saveAs(HWND parent, DWORD repository, CQNFactoryContext* library, CQNFactoryContext* model,
              const char* query) override {
    return ChooseInSaveAs(parent, repository, library, model, query);
  }
};

class StoredFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_reviews = 0;
    g_cancelled = 0;
    previousReview_ = pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
    pm::repository::SetRepositoryDialogHost(&saveAs_);
    g_choice = {"Sales", sales_->GetId(), "Order handling", 0, true};
  }
  void TearDown() override {
    pm::repodialogs::SetChangeManagerHost(previousReview_);
    FlowTest::TearDown();
  }
  // The sample saved as "Order handling" in "Sales": the model the
  // displayer now stands for.
  sModel* SavedSample() {
    sModel* m = Sample();
    if (m == nullptr) return nullptr;
    sModel* saved = nullptr;
    const int rc = pm::repository::save_model_to_repository_as(m, &saved, 0, nullptr);
    EXPECT_EQ(rc, 0) << LastLogged();
    return rc == 0 ? saved : nullptr;
  }
  DWORD StoredId(const std::string& name) {
    const std::string id = One("SELECT ObjectId FROM qnObject WHERE ObjectName = '" + name + "'");
    return id == "none" ? 0 : static_cast<DWORD>(std::stoul(id));
  }
  pm::repodialogs::ChangeManagerHost* previousReview_ = nullptr;
  ChoiceDialogs saveAs_;
};

}  // namespace xvflow
