// The other repository commands of the program on a real repository:
// refresh, review, the close of an attached model, Lock Model and its menu
// state, and what another session's locks refuse (repo_peer holds them).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>

#include "modelstudio/repository/repository_install.h"
#include "modelstudio/repository/tests/flow_fixture.h"
#include "modelstudio/repository/tests/review_rows.h"
#include "modelstudio/repository/tests/version_picks.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/core/repository_commands.h"
#include "modelstudio/shell/core/repository_side.h"
#include "modelstudio/shell/core/startup_args.h"
#include "modelstudio/shell/main_frame.h"
#include "modelstudio/shell/startup_calls.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/test_env.h"
#include "platform/core/winpath.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/diagram.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_open.h"
#include "repository/repochanges/review_driver.h"
#include "repository/repochanges/update_frame.h"
#include "repository/repochanges/update_script_list.h"
#include "repository/repocore/iterator.h"
#include "repository/repocore/tests/peer_process.h"
#include "repository/repodialogs/std_controls.h"
#include "repository/repodialogs/std_object_tree.h"
#include "repository/repodialogs/version_dialogs.h"
#include "repository/repodialogs/version_manager.h"
#include "repository/repomodels/persistence_unit.h"
#include "repository/repomodels/quillon.h"
#include "repository/repomodels/unit_opening.h"

namespace xvflow {
namespace {

using pm::repository::save_model_to_repository;
using pm::repository::save_model_to_repository_as;

// The close dialog's scripted answer.
struct CloseChoice {
  int result = 1;
  int disposition = 0;
  int calls = 0;
  // What the dialog was told of unsaved changes (-1: not asked).
  int modified = -1;
};
CloseChoice g_close;
int ChooseOnClose(int* disposition, int* flag, const char*, DWORD, const char*, int modified,
                  HWND) {
  ++g_close.calls;
  g_close.modified = modified;
  *disposition = g_close.disposition;
  *flag = 0;
  return g_close.result;
}

class CommandFlowTest : public StoredFlowTest {
 protected:
  void SetUp() override {
    StoredFlowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    pm::repository::InstallRepositoryCommands();
    pm::repository::SetRepositoryDialogHost(&dialogs_);
    g_close = {};
  }
  // The sample shown in its window, saved as into the library with the
  // program's semantics and shown on: *out is the stored model.
  void SampleSavedAsAndShown(sModel** out) {
    UseProgramSemantics();
    sModel* sample = Sample();
    ASSERT_NE(sample, nullptr);
    Show(sample);
    ASSERT_EQ(save_model_to_repository_as(sample, out, 0, nullptr), 0) << LastLogged();
    ASSERT_NE(*out, nullptr);
    Show(*out);
  }
  // A second process of the program opens the stored model, moves a box and
  // saves.
  void AnotherProcessMovesABoxAndSaves() {
    std::string output;
    ASSERT_EQ(RunSecondProcess("AnotherProcessMovesABoxAndSaves", &output), 0) << output;
    ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }
  void TearDown() override {
    g_cww = nullptr;
    pm::shell::SetRepositoryCommandHost(nullptr);
    pm::shell::ResetModelUtils();
    pm::shell::ResetMainFrameCalls();
    pm::shell::ResetStartupArgs();
    pm::shell::SetStartupHost(nullptr);
    StoredFlowTest::TearDown();
  }
  // The model shown in the current window.
  void Show(sModel* m) {
    window_ = {};
    window_.model = m;
    window_.dgrs = m->dgrs;
    g_cww = &window_;
  }
  std::unique_ptr<repocore_test::PeerProcess> Peer() {
    auto peer = std::make_unique<repocore_test::PeerProcess>(std::vector<std::string>{
        std::to_string(pm::dbtest::DbmsKindOf(GetParam())), db_.dataSource, db_.user, db_.password,
        GetParam() == Backend::kSQLite ? "main" : "Rep"});
    EXPECT_TRUE(peer->Started());
    EXPECT_EQ(peer->Ask("session").rfind("session ", 0), 0u);
    return peer;
  }
  std::string Locks(DWORD id) {
    return One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock WHERE ObjectId = " +
               std::to_string(id));
  }
  _sCww window_{};
  // The save-as answered with g_choice, the close dialog with g_close.
  struct FlowDialogs : ChoiceDialogs {
    int disposition(int* disposition, int* flag, const char* fileType, DWORD unit, const char* name,
                    int modified, HWND parent) override {
      return ChooseOnClose(disposition, flag, fileType, unit, name, modified, parent);
    }
  } dialogs_;
};

// The processes of the program at `path` that this process started.
std::vector<int> ChildrenRunning(const std::string& path) {
  std::vector<int> found;
  std::error_code ec;
  const std::string self = std::filesystem::read_symlink("/proc/self", ec).filename().string();
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    std::string state, parent;
    rest >> state >> parent;
    if (parent != self) continue;
    if (std::filesystem::canonical(entry.path() / "exe", ec) ==
        std::filesystem::canonical(path, ec))
      found.push_back(std::stoi(pid));
  }
  return found;
}

// Quillon > Quillon Synchronizer... on a repository the program made: the
// real synchronizer starts with the program's connection, its password on
// a pipe, passes its build check and opens its session there at once.
TEST_P(CommandFlowTest, TheSynchronizerFromTheMenuConnectsWithTheProgramsConnection) {
  // On SQLite the program logs in as the operating-system user.
  if (GetParam() == Backend::kSQLite) proc_->m_bWindowsAuth = 1;
  const std::filesystem::path bin = pm::test::TempDir() / "program";
  std::filesystem::create_directories(bin);
  std::filesystem::create_symlink(PM_REPOSYNC_PATH, bin / "reposync");
  // The application's current repository, as the program's start-up wires it.
  pm::shell::RepositoryBaseHost& previous = pm::shell::CurrentRepositoryBaseHost();
  static struct AppsRepository : pm::shell::NoRepositoryBase {
    int current = 0;
    void* currentRepository() override {
      CQNBaseApp* app = QNGetBaseApp();
      return app != nullptr && app->GetCurrentRepository() != 0 ? &current : nullptr;
    }
  } base;
  pm::shell::SetRepositoryBaseHost(&base);
  pm::shell::RepositoryUi ui;
  ui.programPath = pm::platform::FromHostPath((bin / "modelstudio").string());
  const std::string sessions =
      "SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE Application = 'QNXVTVSynchronizer' "
      "AND SessionEnd IS NULL";
  ASSERT_EQ(One(sessions), "0");
  pm::shell::RunRepositoryCommand(pm::uiresources::kCmdQuillonSynchronizer,
                                  pm::shell::RepositoryFlags{true, true, true}, ui);
  EXPECT_TRUE(BoxTexts().empty()) << BoxTexts().front();
  bool connected = false;
  for (int i = 0; i < 600 && !connected; ++i) {
    connected = One(sessions) == "1";
    if (!connected) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::string shown;
  for (int pid : ChildrenRunning(PM_REPOSYNC_PATH)) {
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    shown +=
        std::string((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>()) +
        " ";
  }
  std::string all;
  for (const std::string& r : Rows("SELECT SessionId, Application, SessionEnd FROM qnSession"))
    all += r + "; ";
  EXPECT_TRUE(connected) << "the synchronizer's session is open: " << shown << " | " << all;
  if (!db_.password.empty()) {
    for (int pid : ChildrenRunning(PM_REPOSYNC_PATH)) {
      std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
      const std::string args((std::istreambuf_iterator<char>(cmdline)),
                             std::istreambuf_iterator<char>());
      EXPECT_EQ(args.find(db_.password), std::string::npos) << "no password on its command line";
      std::ifstream environment("/proc/" + std::to_string(pid) + "/environ");
      const std::string env((std::istreambuf_iterator<char>(environment)),
                            std::istreambuf_iterator<char>());
      EXPECT_EQ(env.find(db_.password), std::string::npos) << "nor in its environment";
    }
  }
  pm::shell::SetRepositoryBaseHost(&previous);
  const std::vector<int> started = ChildrenRunning(PM_REPOSYNC_PATH);
  EXPECT_EQ(started.size(), 1u);
  for (int pid : started) pm::test::KillChild(pid);
  for (int i = 0; i < 500 && !ChildrenRunning(PM_REPOSYNC_PATH).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST_P(CommandFlowTest, RefreshWithoutChangesShowsNoChangesAndKeepsModelAndBlock) {
  sModel* m = SavedSample();
  ASSERT_NE(m, nullptr);
  XVQNModelBlock before = *ModelBlockOf(m);
  ExpectBoxes(1);
  EXPECT_NE(save_model_to_repository(nullptr, m, nullptr, 1, 0), 0);
  EXPECT_EQ(gp_modelhead, m);
  ASSERT_EQ(ModelBlockOf(m) != nullptr, true);
  EXPECT_EQ(ModelBlockOf(m)->unit, before.unit);
  EXPECT_EQ(ModelBlockOf(m)->library, before.library);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0],
            "There have been no changes to model 'Order handling' since it was checked out.");
  ASSERT_FALSE(app_.status.empty());
  EXPECT_EQ(app_.status.back(), "Ready");
}

// The left edge of the first box of the first page with boxes.
int FirstBoxLeft(const sModel* m) {
  for (int i = 0; i < m->dgrslots; ++i) {
    const sPage* page = m->dgrs[i].page;
    if (page != nullptr && page->ndabs != 0) return page->dabs[0].rect[0];
  }
  return -1;
}

// The number of pages, boxes, activities and arrows of a model.
std::string Census(const sModel* m) {
  int pages = 0, boxes = 0, activities = 0, arrows = 0;
  for (int i = 0; i < m->dgrslots; ++i)
    if (const sPage* page = m->dgrs[i].page) {
      ++pages;
      boxes += page->ndabs;
    }
  for (int i = 0; i < m->actslots; ++i) activities += m->acts[i].inuse ? 1 : 0;
  for (int i = 0; i < m->icomslots; ++i) arrows += m->icoms[i].inuse ? 1 : 0;
  return std::to_string(pages) + " pages, " + std::to_string(boxes) + " boxes, " +
         std::to_string(activities) + " activities, " + std::to_string(arrows) + " arrows";
}

// The activities of each page's boxes, page by page in the model's order
// of its pages and boxes.
std::string PageOrder(const sModel* m) {
  std::string order;
  for (int i = 0; i < m->dgrslots; ++i)
    if (const sPage* page = m->dgrs[i].page) {
      for (int b = 0; b < page->ndabs; ++b) {
        const char* name = m->acts[page->dabs[b].actid].name;
        order += std::string(name != nullptr ? name : "") + ",";
      }
      order += ";";
    }
  return order;
}

// The first box of the first page with boxes, moved right by 40.
bool MoveFirstBox(sModel* m) {
  for (int i = 0; i < m->dgrslots; ++i) {
    sPage* page = m->dgrs[i].page;
    if (page == nullptr || page->ndabs == 0) continue;
    page->dabs[0].rect[0] += 40;
    page->dabs[0].rect[2] += 40;
    return true;
  }
  return false;
}

// The rows of a list of the review, blank rows left out.
std::vector<std::string> PaneRows(CUpdateScript& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.RowCount(); ++i)
    if (const std::string text = list.RowText(i);
        text.find_first_not_of("\t ") != std::string::npos)
      rows.push_back(text);
  return rows;
}

// Refresh after another process of the program moved a box and saved: the
// refresh window shows the other process's change in its server pane and
// nothing in the pane of this client, which changed nothing.
TEST_P(CommandFlowTest, RefreshAfterAnotherProcessSavedShowsItsChangeAndNothingOfTheClient) {
  sModel* m = nullptr;
  ASSERT_NO_FATAL_FAILURE(SampleSavedAsAndShown(&m));
  ASSERT_NO_FATAL_FAILURE(AnotherProcessMovesABoxAndSaves());
  std::vector<std::string> client, server;
  std::string caption;
  bool parallel = false;
  pm::repodialogs::SetChangeManagerHost(nullptr);
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    pm::repochanges::ReviewGuard(frame, 60000);
    pm::repochanges::ReviewSettle(50);
    caption = pm::repochanges::ReviewCaption(frame);
    if (auto* both = dynamic_cast<CParallelScriptFrame*>(frame)) {
      parallel = true;
      client = PaneRows(both->Left()->List());
      server = PaneRows(both->Right()->List());
    }
    pm::repochanges::ReviewGrab(frame, "/tmp/repository_refresh_panes.png");
    pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdCancel);
  });
  save_model_to_repository(nullptr, m, nullptr, 1, 0);
  pm::repochanges::SetReviewDriverForTests(nullptr);
  pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
  ASSERT_TRUE(parallel) << caption;
  EXPECT_EQ(client, std::vector<std::string>{})
      << "server pane: " << ::testing::PrintToString(server);
  EXPECT_NE(std::find_if(server.begin(), server.end(),
                         [](const std::string& row) {
                           return row.find("XVBox") != std::string::npos &&
                                  row.find("'XVBoxCoordinates'") != std::string::npos;
                         }),
            server.end())
      << ::testing::PrintToString(server);
  for (const std::string& row : server) EXPECT_FALSE(NamesNoObject(row)) << row;
}

// Every box of a model as its rectangle, sorted: activity numbers and diagram
// slots are given anew by a restore, the places of the boxes are not.
std::multiset<std::tuple<int, int, int, int>> BoxRects(const sModel* m) {
  std::multiset<std::tuple<int, int, int, int>> rects;
  for (int i = 0; m != nullptr && i < m->dgrslots; ++i) {
    const sPage* page = m->dgrs[i].page;
    if (page == nullptr) continue;
    for (int b = 0; b < page->ndabs; ++b) {
      const int* r = page->dabs[b].rect;
      rects.insert({r[0], r[1], r[2], r[3]});
    }
  }
  return rects;
}

// The rectangles of `a` that `b` does not have.
std::vector<std::tuple<int, int, int, int>> RectsOnlyIn(
    const std::multiset<std::tuple<int, int, int, int>>& a,
    const std::multiset<std::tuple<int, int, int, int>>& b) {
  std::vector<std::tuple<int, int, int, int>> only;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
  return only;
}

// Refresh applied with the green tick after another process moved a box and
// saved: the model shown afterwards has the moved box, is bound to the
// current version and saves again. The sanitizer's leak check covers the
// units the refresh made and let go (client image, loaded current version).
TEST_P(CommandFlowTest, RefreshAppliedAfterAnotherProcessSavedShowsItsChangeAndSavesOn) {
  sModel* m = nullptr;
  ASSERT_NO_FATAL_FAILURE(SampleSavedAsAndShown(&m));
  const auto rects = BoxRects(m);
  ASSERT_FALSE(rects.empty());
  const unsigned long before = ModelBlockOf(m)->unit->GetObjectA()->GetVersion();
  ASSERT_NO_FATAL_FAILURE(AnotherProcessMovesABoxAndSaves());
  int reviews = 0;
  pm::repodialogs::SetChangeManagerHost(nullptr);
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    ++reviews;
    pm::repochanges::ReviewGuard(frame, 60000);
    pm::repochanges::ReviewSettle(50);
    pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdApply);
  });
  const int result = save_model_to_repository(nullptr, m, nullptr, 1, 0);
  pm::repochanges::SetReviewDriverForTests(nullptr);
  pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
  ASSERT_EQ(result, 0) << LastLogged();
  EXPECT_EQ(reviews, 1);
  // The refreshed model replaced the one shown before.
  sModel* refreshed = gp_modelhead;
  ASSERT_NE(refreshed, nullptr);
  EXPECT_EQ(refreshed->next, nullptr);
  // Exactly the box the other process moved, 40 units to the right.
  const auto now = BoxRects(refreshed);
  const auto gone = RectsOnlyIn(rects, now), come = RectsOnlyIn(now, rects);
  ASSERT_EQ(gone.size(), 1u) << ::testing::PrintToString(gone);
  ASSERT_EQ(come.size(), 1u) << ::testing::PrintToString(come);
  const auto [l, t, r, b] = gone[0];
  EXPECT_EQ(come[0], std::make_tuple(l + 40, t, r + 40, b));
  XVQNModelBlock* block = ModelBlockOf(refreshed);
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->unit, nullptr);
  ASSERT_NE(block->unit->GetObjectA(), nullptr);
  EXPECT_EQ(block->unit->GetObjectA()->GetVersion(), before + 1);
  // Usable: a further edit saves on top of the other process's version.
  Show(refreshed);
  ASSERT_TRUE(MoveFirstBox(refreshed));
  const auto edited = BoxRects(refreshed);
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository(nullptr, refreshed, &saved, 0, 0), 0) << LastLogged();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(BoxRects(saved), edited);
  EXPECT_EQ(ModelBlockOf(saved)->unit->GetObjectA()->GetVersion(), before + 2);
}

// The second process of the test above: opens the stored model, moves its
// first box and saves it.
TEST_P(CommandFlowTest, DISABLED_AnotherProcessMovesABoxAndSaves) {
  if (!InSecondProcess()) GTEST_SKIP() << "run by the refresh test";
  UseProgramSemantics();
  // The stored model opens with its windows; this test has no frame for them.
  ExpectBoxes(1);
  ASSERT_EQ(pm::repository::open_model_by_name("Sales", "Order handling"), 1) << LastLogged();
  sModel* m = gp_modelhead;
  ASSERT_NE(m, nullptr);
  Show(m);
  ASSERT_TRUE(MoveFirstBox(m));
  // The editor marks the page's drawing changed: its revision goes up.
  if (std::ifstream(SecondProcessFolder() / "as the editor").good())
    for (int i = 0; i < m->dgrslots; ++i)
      if (m->dgrs[i].page != nullptr && m->dgrs[i].page->ndabs > 0) {
        dirty_dgr_graphic(m, i);
        break;
      }
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();
}

// The model's author as Model Properties sets it.
void SetAuthor(sModel* m, const char* author) {
  farzfree(m->author);
  m->author = pm::procdata::DupText(author);
  m->mflags |= kModelChanged;
}

// A stale save of a conflicting change, the review setting unticked: this
// process saved the model as, another process of the program sets the
// author to "A3" and saves; this one, still on the older version, sets
// "B3" and saves. The conflict window shows, with this user's change
// cancelled in the client's pane against the stored one in the server's;
// applied as it stands the stored value wins. Without any review to show
// (no review callback) a message names the change that was not stored.
TEST_P(CommandFlowTest, AStaleSaveOfAConflictingChangeShowsTheConflictOrNamesWhatWasNotStored) {
  for (const bool withReview : {true, false}) {
    SCOPED_TRACE(withReview ? "conflict window" : "no review");
    sModel* m = nullptr;
    g_choice.model = withReview ? "Order handling" : "Order handling 2";
    ASSERT_NO_FATAL_FAILURE(SampleSavedAsAndShown(&m));
    { std::ofstream(SecondProcessFolder() / "model") << g_choice.model << "\n"; }
    std::string output;
    ASSERT_EQ(RunSecondProcess("AnotherProcessSetsTheAuthorAndSaves", &output), 0) << output;
    ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    const DWORD id = StoredId(g_choice.model);
    const std::string author =
        "SELECT DISTINCT p.StringValue FROM qnObjectProperty p JOIN qnProperty d ON "
        "d.PropertyId = p.PropertyId WHERE d.PropertyName = 'XVAuthor'";
    const std::string version =
        One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id));
    app_.m_bReviewChanges = 0;
    SetAuthor(m, "B3");
    Show(m);
    std::string caption;
    std::vector<std::string> client, server;
    int reviews = 0;
    QNUpdateCallback callback = nullptr;
    CQNClassFactory* factory = CQNObject::GetCurrentClassFactory();
    ASSERT_NE(factory, nullptr);
    if (withReview) {
      pm::repodialogs::SetChangeManagerHost(nullptr);
      pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
        ++reviews;
        pm::repochanges::ReviewGuard(frame, 60000);
        pm::repochanges::ReviewSettle(50);
        caption = pm::repochanges::ReviewCaption(frame);
        if (auto* both = dynamic_cast<CParallelScriptFrame*>(frame)) {
          client = PaneRows(both->Left()->List());
          server = PaneRows(both->Right()->List());
        }
        pm::repochanges::ReviewGrab(frame, "/tmp/repository_stale_save_conflict.png");
        pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdApply);
      });
    } else {
      callback = factory->GetUpdateCallback();
      factory->SetUpdateCallback(nullptr);
      ExpectBoxes(1);
    }
    const std::size_t boxes = BoxTexts().size();
    sModel* saved = nullptr;
    const int rc = save_model_to_repository(nullptr, m, &saved, 0, 0);
    pm::repochanges::SetReviewDriverForTests(nullptr);
    pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
    if (!withReview) factory->SetUpdateCallback(callback);
    EXPECT_EQ(rc, 0) << LastLogged();
    // The stored value stays, as the change control gives it the win.
    const std::vector<std::string> authors = Rows(author);
    EXPECT_NE(std::find(authors.begin(), authors.end(), "A3"), authors.end());
    EXPECT_EQ(std::find(authors.begin(), authors.end(), "B3"), authors.end());
    if (withReview) {
      EXPECT_EQ(reviews, 1) << "the conflict window shows though the review setting is off";
      EXPECT_NE(caption.find("Conflict Resolution"), std::string::npos) << caption;
      const auto named = [](const std::vector<std::string>& rows, const char* value) {
        return std::find_if(rows.begin(), rows.end(), [&](const std::string& row) {
                 return row.find("'XVAuthor'") != std::string::npos &&
                        row.find(value) != std::string::npos;
               }) != rows.end();
      };
      EXPECT_TRUE(named(client, "B3")) << ::testing::PrintToString(client);
      EXPECT_TRUE(named(server, "A3")) << ::testing::PrintToString(server);
      for (const std::string& row : client)
        if (row.find("'XVAuthor'") != std::string::npos) {
          EXPECT_EQ(row[0], 'X') << row << ": cancelled";
        }
    } else {
      ASSERT_EQ(BoxTexts().size(), boxes + 1) << LastLogged();
      const std::string said = BoxTexts().back();
      EXPECT_NE(said.find("were not stored"), std::string::npos) << said;
      EXPECT_NE(said.find("'XVAuthor' property to B3"), std::string::npos) << said;
    }
    EXPECT_EQ(One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id)), version)
        << "nothing of this user's was stored";
    // The user goes on: a box moved on the model shown now saves on top of
    // the other user's version.
    ASSERT_NE(saved, nullptr);
    Show(saved);
    ASSERT_TRUE(MoveFirstBox(saved));
    sModel* next = nullptr;
    EXPECT_EQ(save_model_to_repository(nullptr, saved, &next, 0, 0), 0) << LastLogged();
    EXPECT_EQ(One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id)),
              std::to_string(std::stoul(version) + 1));
  }
}

// The second process of the test above: opens the stored model, sets its
// author to "A3" and saves.
TEST_P(CommandFlowTest, DISABLED_AnotherProcessSetsTheAuthorAndSaves) {
  if (!InSecondProcess()) GTEST_SKIP() << "run by the stale save test";
  std::string name;
  std::getline(std::ifstream(SecondProcessFolder() / "model"), name);
  ASSERT_FALSE(name.empty());
  UseProgramSemantics();
  ExpectBoxes(1);
  ASSERT_EQ(pm::repository::open_model_by_name("Sales", name.c_str()), 1) << LastLogged();
  sModel* m = gp_modelhead;
  ASSERT_NE(m, nullptr);
  Show(m);
  SetAuthor(m, "A3");
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();
}

TEST_P(CommandFlowTest, ReviewChangesOfAModelNotAttachedShowsNothing) {
  sModel* m = Sample();
  ASSERT_NE(m, nullptr);
  Show(m);
  pm::repository::review_model_changes();
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(g_reviews, 0);
  EXPECT_TRUE(app_.status.empty());
}

TEST_P(CommandFlowTest, CloseWithDisposition8KeepsTheLocksAndCancelKeepsTheModel) {
  sModel* m = SavedSample();
  ASSERT_NE(m, nullptr);
  const DWORD id = ModelBlockOf(m)->unit->GetObjectA()->Id();
  ASSERT_NE(Locks(id), "0");
  // Cancel: the model stays open, the close flag is cleared.
  g_close = {2, 8, 0};
  g_closemodel = 1;
  EXPECT_FALSE(pm::shell::close_model_checked(m));
  EXPECT_EQ(g_close.calls, 1);
  EXPECT_EQ(g_closemodel, 0);
  EXPECT_EQ(gp_modelhead, m);
  EXPECT_EQ(pm::repository::dispose_model_on_close(m, nullptr), 2);
  // 8: closed without saving, its locks kept in the session.
  g_close = {1, 8, 0};
  EXPECT_TRUE(pm::shell::close_model_checked(m));
  EXPECT_EQ(gp_modelhead, nullptr);
  EXPECT_NE(Locks(id), "0") << "the locks stay with the session";
}

TEST_P(CommandFlowTest, TheCloseDialogTellsOfUnsavedChangesOnlyWhenThereAreSome) {
  sModel* m = SavedSample();
  ASSERT_NE(m, nullptr);
  struct Case {
    const char* name;
    bool changed;
    int modified;
  } cases[] = {{"right after the save", false, 0}, {"after an edit", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.changed) m->mflags |= kModelChanged;
    g_close = {2, 8, 0};
    EXPECT_EQ(pm::repository::dispose_model_on_close(m, nullptr), 2);
    EXPECT_EQ(g_close.modified, c.modified);
  }
}

TEST_P(CommandFlowTest, VersionsCommandRunsTheVersionManager) {
  pm::repository::InstallRepositoryCommands();
  ASSERT_NE(dynamic_cast<pm::repository::RepositoryDialogs*>(
                &pm::repository::CurrentRepositoryDialogHost()),
            nullptr);
  std::vector<std::string> captions;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    captions.push_back(q.windowTitle().toStdString());
    if (auto* d = dynamic_cast<CDialog*>(CWnd::FromWidget(&q))) d->EndDialog(IDCANCEL);
  });
  pm::repository::show_model_versions(nullptr);
  pm::platform::ui::SetDialogDriver({});
  ASSERT_EQ(captions.size(), 1u);
  EXPECT_NE(captions[0].find("Version"), std::string::npos) << captions[0];
}

// Quillon > Versions... as the menu runs it: `body` acts on the manager once
// it is up; `other` on any dialog it opens in turn (the rest are cancelled).
void DriveVersionManager(const std::function<void(CQNSelectDiffDlg&)>& body,
                         const std::function<void(QDialog&)>& other = {}) {
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = dynamic_cast<CQNSelectDiffDlg*>(CWnd::FromWidget(&q));
    if (d == nullptr) {
      if (other)
        other(q);
      else
        q.reject();
      return;
    }
    d->Tree().OpenAll();
    body(*d);
    if (q.isVisible()) d->EndDialog(IDCANCEL);
  });
  pm::repository::show_model_versions(nullptr);
  pm::platform::ui::SetDialogDriver({});
}

// Four saves of a model in a library that keeps versions (the library
// manager's option set): each save keeps the version before it. Another
// process of the program then lists the model with its three earlier
// versions in its version manager, opens the second with its own contents,
// compares it with the fourth, marks the third and purges the first; the
// saving process saves on, and its next save is kept as a version too.
TEST_P(CommandFlowTest, FourSavesInALibraryThatKeepsVersionsListOpenAndCompareInTheManager) {
  LONG library = static_cast<LONG>(sales_->GetId());
  char keep = 1;
  ASSERT_EQ(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1,
                                  static_cast<void*>(&library), 4, 1, static_cast<void*>(&keep), 1),
            0)
      << LastLogged();
  sModel* m = SavedSample();
  ASSERT_NE(m, nullptr);
  const DWORD id = StoredId("Order handling");
  // The unit's own objects (its versions are rows it contains too).
  const std::string objects =
      "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE COALESCE(MasterId, 0) <> " +
      std::to_string(id) + " AND ContainerId = ";
  std::vector<std::string> counts{One(objects + std::to_string(id))};
  auto save = [&] {
    ASSERT_TRUE(MoveFirstBox(m));
    sModel* saved = nullptr;
    ASSERT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();
    m = saved;
    counts.push_back(One(objects + std::to_string(id)));
  };
  for (int n = 2; n <= 4; ++n) {
    SCOPED_TRACE(n);
    save();
  }
  EXPECT_EQ(One("SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id)), "4");
  const std::string versions =
      "SELECT ObjectName, Version, ContainerId FROM qnObject WHERE MasterId = " +
      std::to_string(id) + " AND ObjectId <> " + std::to_string(id) + " ORDER BY Version";
  EXPECT_EQ(Rows(versions), (std::vector<std::string>{"Version 1|1|" + std::to_string(id),
                                                      "Version 2|2|" + std::to_string(id),
                                                      "Version 3|3|" + std::to_string(id)}));
  auto versionId = [&](const std::string& name) {
    return One("SELECT ObjectId FROM qnObject WHERE ObjectName = '" + name +
               "' AND MasterId = " + std::to_string(id));
  };
  // A version holds what its save changed, not a copy of the model: each
  // kept the moved box's page as it stood, a few rows of a model of
  // hundreds.
  const int modelRows = std::stoi(counts[0]);
  for (int v = 1; v <= 3; ++v) {
    const int kept = std::stoi(One(objects + versionId("Version " + std::to_string(v))));
    EXPECT_GT(kept, 0) << "version " << v;
    EXPECT_LT(kept * 10, modelRows) << "version " << v;
  }
  const std::string version1 = versionId("Version 1"), version2 = versionId("Version 2"),
                    version3 = versionId("Version 3");

  // The trees of the other dialogs (open, save as, library manager) show the
  // model alone, not its versions nor their contents.
  for (const char* query : {"Repository Map To Persistence Units", "Repository Map To Containers",
                            "Repository Map To Diagrams"}) {
    HRTM map = 0;
    ASSERT_EQ(CQNObject::ServerExecuteQuery(query, nullptr, &map, 50, 0, nullptr, nullptr, nullptr,
                                            nullptr, 0),
              0)
        << query;
    const int idColumn = rtm_col_index(map, "Object Id");
    ASSERT_GE(idColumn, 0);
    std::set<std::string> listed;
    for (DWORD r = 0; r < rtm_get_nrows(map); ++r)
      listed.insert(std::to_string(rtm_row_val(idColumn, rtm_nth_row(map, r)).AsLong()));
    rtm_delete(map);
    EXPECT_EQ(listed.count(version2), 0u) << query;
    EXPECT_EQ(listed.count(std::to_string(id)), 1u) << query;
    const std::vector<std::string> inside =
        Rows("SELECT ObjectId FROM qnObject WHERE ContainerId = " + version2);
    ASSERT_FALSE(inside.empty());
    EXPECT_EQ(listed.count(inside.front()), 0u) << query;
  }

  // The other process, with the model still open here; the first box
  // stood 40 further left at version 2 than now (two moves since).
  {
    const int now = FirstBoxLeft(m);
    std::ofstream(SecondProcessFolder() / "versions") << version2 << "\n"
                                                      << now - 80 << "\n"
                                                      << Census(m) << "\n"
                                                      << PageOrder(m) << "\n";
  }
  std::string output;
  EXPECT_EQ(RunSecondProcess("TheVersionManagerOfAnotherProcess", &output), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  // Marked: renamed, no longer an archive; purged: gone with its contents.
  EXPECT_EQ(One("SELECT ObjectName FROM qnObject WHERE ObjectId = " + version3), "Release 1");
  EXPECT_EQ(One("SELECT IsArchive FROM qnLibrary WHERE ObjectId = " + version3), "0");
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId = " + version1 +
                " OR ContainerId = " + version1),
            "0");
  // This process saves on: the fourth version is kept beside the others.
  save();
  EXPECT_EQ(Rows("SELECT ObjectName FROM qnObject WHERE MasterId = " + std::to_string(id) +
                 " AND ObjectId <> " + std::to_string(id) + " ORDER BY Version"),
            (std::vector<std::string>{"Version 2", "Release 1", "Version 4"}));
  EXPECT_GT(std::stoi(One(objects + versionId("Version 4"))), 0);
  EXPECT_EQ(counts.back(), counts[0]) << "the unit's own rows are the model's, once";
}

// The rows of a list of the review that carry the marker of changes under
// them.
std::vector<std::string> MarkedRows(CUpdateScript& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.RowCount(); ++i)
    if (list.HasHiddenChildren(list.RowRecord(i))) rows.push_back(list.RowText(i));
  return rows;
}

void KeepVersions(CQNLibrary* library) {
  LONG id = static_cast<LONG>(library->GetId());
  char keep = 1;
  ASSERT_EQ(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1, static_cast<void*>(&id),
                                  4, 1, static_cast<void*>(&keep), 1),
            0);
}

// Quillon > Refresh in a library that keeps versions, after another process
// of the program moved a box (its page's revision going up, that page its
// current one) and saved: the server pane shows the moved box at its top
// level, and the revision's row holds nothing under it; the pane of this
// client, which changed nothing, is empty (the other process's current
// page differs from this one's, which made the revision's undo look like a
// change of this client's); the green tick brings the moved box in.
TEST_P(CommandFlowTest, RefreshInALibraryThatKeepsVersionsShowsTheMovedBoxAtTheTopLevel) {
  ASSERT_NO_FATAL_FAILURE(KeepVersions(sales_));
  sModel* m = nullptr;
  ASSERT_NO_FATAL_FAILURE(SampleSavedAsAndShown(&m));
  const auto rects = BoxRects(m);
  std::ofstream(SecondProcessFolder() / "as the editor").put('1');
  ASSERT_NO_FATAL_FAILURE(AnotherProcessMovesABoxAndSaves());
  std::filesystem::remove(SecondProcessFolder() / "as the editor");
  std::vector<std::string> client, server, marked;
  std::string caption;
  pm::repodialogs::SetChangeManagerHost(nullptr);
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    pm::repochanges::ReviewGuard(frame, 60000);
    pm::repochanges::ReviewSettle(50);
    caption = pm::repochanges::ReviewCaption(frame);
    if (auto* both = dynamic_cast<CParallelScriptFrame*>(frame)) {
      client = PaneRows(both->Left()->List());
      server = PaneRows(both->Right()->List());
      marked = MarkedRows(both->Right()->List());
    }
    pm::repochanges::ReviewGrab(frame, "/tmp/repository_refresh_versions.png");
    pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdCancel);
  });
  pm::shell::RepositoryFlags flags;
  flags.available = flags.connected = true;
  pm::shell::RunRepositoryCommand(pm::uiresources::kCmdQuillonRefresh, flags, {});
  pm::repochanges::SetReviewDriverForTests(nullptr);
  pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
  EXPECT_NE(caption.find("Refresh"), std::string::npos) << caption;
  const std::string listed = ::testing::PrintToString(server);
  EXPECT_EQ(client, std::vector<std::string>{}) << "server pane: " << listed;
  EXPECT_NE(std::find_if(server.begin(), server.end(),
                         [](const std::string& row) {
                           return row.find("XVBox") != std::string::npos &&
                                  row.find("'XVBoxCoordinates'") != std::string::npos;
                         }),
            server.end())
      << listed;
  EXPECT_NE(std::find_if(server.begin(), server.end(),
                         [](const std::string& row) {
                           return row.find("'XVVersion'") != std::string::npos;
                         }),
            server.end())
      << "the page's revision went up: " << listed;
  for (const std::string& row : marked)
    EXPECT_FALSE(IsBookkeepingRow(row)) << row << " in " << listed;

  // Applied: the model shown afterwards has the box the other process moved.
  pm::repodialogs::SetChangeManagerHost(nullptr);
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    pm::repochanges::ReviewGuard(frame, 60000);
    pm::repochanges::ReviewSettle(50);
    pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdApply);
  });
  pm::shell::RunRepositoryCommand(pm::uiresources::kCmdQuillonRefresh, flags, {});
  pm::repochanges::SetReviewDriverForTests(nullptr);
  pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
  ASSERT_NE(gp_modelhead, nullptr);
  const auto now = BoxRects(gp_modelhead);
  const auto gone = RectsOnlyIn(rects, now), come = RectsOnlyIn(now, rects);
  ASSERT_EQ(gone.size(), 1u) << ::testing::PrintToString(gone) << LastLogged();
  ASSERT_EQ(come.size(), 1u) << ::testing::PrintToString(come);
  const auto [l, t, r, b] = gone[0];
  EXPECT_EQ(come[0], std::make_tuple(l + 40, t, r + 40, b));
}

// Quillon > Versions..., a kept version compared with the model: the
// Version Differences window shows the moved box at its top level and no
// row of the revision holds anything.
TEST_P(CommandFlowTest, VersionDifferencesShowTheMovedBoxAtTheTopLevel) {
  ASSERT_NO_FATAL_FAILURE(KeepVersions(sales_));
  ASSERT_EQ(app_.QNInitInstance(), 1);
  sModel* m = nullptr;
  ASSERT_NO_FATAL_FAILURE(SampleSavedAsAndShown(&m));
  ASSERT_TRUE(MoveFirstBox(m));
  for (int i = 0; i < m->dgrslots; ++i)
    if (m->dgrs[i].page != nullptr && m->dgrs[i].page->ndabs > 0) {
      dirty_dgr_graphic(m, i);
      break;
    }
  sModel* saved = nullptr;
  ASSERT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();
  struct ChosenSaveAs : pm::repository::RepositoryDialogs {
    bool saveAs(HWND parent, DWORD repository, CQNFactoryContext* library, CQNFactoryContext* model,
                const char* query) override {
      return ChooseInSaveAs(parent, repository, library, model, query);
    }
  } dialogs;
  pm::repository::SetRepositoryDialogHost(&dialogs);
  std::vector<std::string> rows, marked;
  std::string caption;
  int shown = 0;
  pm::repodialogs::SetChangeManagerHost(nullptr);
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    ++shown;
    pm::repochanges::ReviewGuard(frame, 60000);
    pm::repochanges::ReviewSettle(50);
    caption = pm::repochanges::ReviewCaption(frame);
    for (CUpdateScript* list : frame->Lists()) {
      for (const std::string& row : PaneRows(*list)) rows.push_back(row);
      for (const std::string& row : MarkedRows(*list)) marked.push_back(row);
    }
    pm::repochanges::ReviewGrab(frame, "/tmp/repository_version_differences.png");
    pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdCancel);
  });
  DriveVersionManager([&](CQNSelectDiffDlg& d) {
    PickLine(d, "Version 1");
    PickLine(d, "Order handling", true);
    ClickButton(d, IDC_STD_DIFF);
  });
  pm::repochanges::SetReviewDriverForTests(nullptr);
  pm::repodialogs::SetChangeManagerHost(&g_acceptReview);
  ASSERT_EQ(shown, 1) << LastLogged() << ::testing::PrintToString(BoxTexts());
  EXPECT_NE(caption.find("Version Differences"), std::string::npos) << caption;
  const std::string listed = ::testing::PrintToString(rows);
  EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                         [](const std::string& row) {
                           return row.find("XVBox") != std::string::npos &&
                                  row.find("'XVBoxCoordinates'") != std::string::npos;
                         }),
            rows.end())
      << listed;
  for (const std::string& row : marked)
    EXPECT_FALSE(IsBookkeepingRow(row)) << row << " in " << listed;
}

// The second process of the test above: the version manager of another
// process of the program on the versions the first one's saves kept.
TEST_P(CommandFlowTest, DISABLED_TheVersionManagerOfAnotherProcess) {
  if (!InSecondProcess()) GTEST_SKIP() << "run by the test of four saves";
  std::string version2;
  int left = 0;
  std::string census, order;
  {
    std::ifstream in(SecondProcessFolder() / "versions");
    in >> version2 >> left;
    in.ignore(1);
    std::getline(in, census);
    std::getline(in, order);
  }
  ASSERT_FALSE(version2.empty());
  // The pictures of the trees, as the program's start-up loads them.
  ASSERT_EQ(app_.QNInitInstance(), 1);
  pm::repository::InstallRepositoryCommands();
  // The program's dialogs, the save-as answered with g_choice.
  struct ChosenSaveAs : pm::repository::RepositoryDialogs {
    bool saveAs(HWND parent, DWORD repository, CQNFactoryContext* library, CQNFactoryContext* model,
                const char* query) override {
      return ChooseInSaveAs(parent, repository, library, model, query);
    }
  } dialogs;
  pm::repository::SetRepositoryDialogHost(&dialogs);
  DriveVersionManager([&](CQNSelectDiffDlg& d) {
    std::string all;
    const int model = TreeLine(d, "Order handling", &all);
    ASSERT_GE(model, 0) << all;
    for (const char* v : {"Version 1", "Version 2", "Version 3"})
      EXPECT_GT(TreeLine(d, v), model) << v << " below the model: " << all;
    PickLine(d, "Version 2");
    // The version opens with its windows; this test has no frame for them.
    ExpectBoxes(1);
    ClickButton(d, IDC_STD_OPEN);
  });
  // The second version is open: its contents are those of the second save.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Diagram exists without a window."});
  sModel* opened = nullptr;
  std::string seen;
  for (sModel* open = gp_modelhead; open != nullptr; open = open->next) {
    const XVQNModelBlock* block = ModelBlockOf(open);
    if (block == nullptr || block->unit == nullptr || block->unit->GetObjectA() == nullptr)
      continue;
    seen += std::to_string(block->unit->GetObjectA()->Id()) + " ";
    if (std::to_string(block->unit->GetObjectA()->Id()) == version2) opened = open;
  }
  ASSERT_NE(opened, nullptr) << "version 2 (" << version2 << ") is among the open models: " << seen;
  // Its box stands where that save left it, and no page, box or arrow of
  // the model is missing.
  EXPECT_EQ(FirstBoxLeft(opened), left);
  EXPECT_EQ(Census(opened), census) << "the version and the current model";
  // Its pages and boxes come in the model's order, the page the version's
  // saves changed (kept as a copy of its own) among them where it was.
  EXPECT_EQ(PageOrder(opened), order);

  // Compared with the fourth: the change manager shows the differences.
  g_reviews = 0;
  DriveVersionManager([&](CQNSelectDiffDlg& d) {
    PickLine(d, "Version 2");
    PickLine(d, "Order handling", true);
    ClickButton(d, IDC_STD_DIFF);
  });
  EXPECT_EQ(g_reviews, 1) << "the comparison is shown";
  EXPECT_EQ(BoxTexts().size(), 1u) << BoxTexts().back();

  // Mark version... names the third "Release 1"; Purge, answered Yes,
  // purges the first.
  DriveVersionManager(
      [&](CQNSelectDiffDlg& d) {
        PickLine(d, "Version 3");
        ClickButton(d, IDC_STD_VERSION);
        EXPECT_GE(TreeLine(d, "Release 1"), 0) << "the tree read again";
        box->Answer(IDYES);
        PickLine(d, "Version 1");
        ClickButton(d, IDC_STD_DELETE);
        EXPECT_LT(TreeLine(d, "Version 1"), 0);
      },
      [&](QDialog& q) {
        auto* label = dynamic_cast<QNUILabelVersionDlg*>(CWnd::FromWidget(&q));
        ASSERT_NE(label, nullptr) << q.windowTitle().toStdString();
        CWnd* name = label->GetDlgItem(QNUILabelVersionDlg::kName);
        ASSERT_NE(name, nullptr);
        QWidget* edit = name->GetWidget();
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, "Release 1");
        ClickButton(*label, IDOK);
      });
  ASSERT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(BoxTexts()[1],
            "You have selected a version for purging.\n\nAre you sure you want to purge version "
            "'Version 1'?");
}

TEST_P(CommandFlowTest, LockModelTwiceLocksAndUnlocksWithTheItemCheckedBetween) {
  sModel* m = SavedSample();
  ASSERT_NE(m, nullptr);
  Show(m);
  pm::shell::RepositoryFlags flags;
  flags.available = flags.connected = true;
  pm::shell::LockCommandState state = pm::shell::RepositoryLockState();
  EXPECT_TRUE(state.enabled);
  EXPECT_FALSE(state.checked);
  EXPECT_TRUE(pm::shell::RepositoryCommandEnabled(pm::uiresources::kCmdQuillonSave, flags))
      << "Save";
  pm::shell::RunRepositoryCommand(pm::uiresources::kCmdQuillonLockModel, flags, {});
  state = pm::shell::RepositoryLockState();
  EXPECT_TRUE(state.enabled);
  EXPECT_TRUE(state.checked) << "locked";
  pm::shell::RunRepositoryCommand(pm::uiresources::kCmdQuillonLockModel, flags, {});
  EXPECT_FALSE(pm::shell::RepositoryLockState().checked) << "unlocked";
  EXPECT_TRUE(BoxTexts().empty());
  // Opened read-only: neither Save nor Lock Model.
  ModelBlockOf(m)->unit->GetObjectA()->SetAccessMode(1);
  EXPECT_FALSE(pm::shell::RepositoryCommandEnabled(pm::uiresources::kCmdQuillonSave, flags));
  EXPECT_FALSE(pm::shell::RepositoryLockState().enabled);
  // Not attached: disabled and unchecked.
  sModel* plain = Sample();
  Show(plain);
  state = pm::shell::RepositoryLockState();
  EXPECT_FALSE(state.enabled);
  EXPECT_FALSE(state.checked);
}

TEST_P(CommandFlowTest, SaveOfAModelNeverStoredRunsSaveAs) {
  sModel* m = Sample();
  ASSERT_NE(m, nullptr);
  delete m->qnid2;
  m->qnid2 = nullptr;
  Show(m);
  pm::shell::RepositoryFlags flags;
  flags.available = flags.connected = true;
  // The stored model opens with its windows; this test has no frame for them.
  ExpectBoxes(1);
  pm::shell::RunRepositoryCommand(pm::uiresources::kCmdQuillonSave, flags, {});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Diagram exists without a window."});
  EXPECT_EQ(One("SELECT ContainerId FROM qnObject WHERE ObjectName = 'Order handling'"),
            std::to_string(sales_->GetId()))
      << "stored through the save as";
  ASSERT_NE(ModelBlockOf(gp_modelhead), nullptr);
  EXPECT_STREQ(ModelBlockOf(gp_modelhead)->library->GetName(), "Sales");
}

TEST_P(CommandFlowTest, AnotherSessionsLocksRefuseWithTheirMessages) {
  sModel* m = SavedSample();
  ASSERT_NE(m, nullptr);
  Show(m);
  const DWORD model = ModelBlockOf(m)->unit->GetObjectA()->Id();
  const DWORD user = CQNObject::GetCurrentUserId();
  ASSERT_NE(user, 0u);
  struct Case {
    const char* name;
    DWORD object;
    const char* lock;
    const char* text;
    std::function<int()> run;
  } cases[] = {
      {"user record", user, "X",
       "Cannot perform requested action as the current user information is being modified by "
       "another user, please try again later.",
       [&] { return save_model_to_repository(nullptr, m, nullptr, 0, 0); }},
      {"model (save)", model, "U",
       "The requested action cannot be performed as the model is being accessed by another user.",
       [&] { return save_model_to_repository(nullptr, m, nullptr, 0, 0); }},
      {"model (Lock Model)", model, "U",
       "The requested action cannot be performed as the model is being accessed by another user.",
       [&] {
         pm::repository::toggle_model_lock();
         return pm::repository::is_unit_locked_in_session(ModelBlockOf(m)->unit) == 1 ? 0 : 1;
       }},
      {"library (save as)", sales_->GetId(), "X",
       "The requested action cannot be performed as the library is being accessed by another user.",
       [&] {
         sModel* other = Sample(0x6B);
         sModel* saved = reinterpret_cast<sModel*>(&saved);
         g_choice.model = "Invoices";
         const int rc = pm::repository::save_model_to_repository_as(other, &saved, 0, nullptr);
         EXPECT_EQ(saved, nullptr);
         return rc;
       }},
  };
  auto peer = Peer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long lock = peer->Value("lock " + std::to_string(c.object) + " " + c.lock);
    ASSERT_GT(lock, 0);
    const std::size_t shown = box->Calls().size();
    ExpectBoxes(1);
    EXPECT_EQ(c.run(), 1);
    ASSERT_EQ(box->Calls().size(), shown + 1);
    EXPECT_EQ(box->Calls().back().text.rfind(c.text, 0), 0u) << box->Calls().back().text;
    EXPECT_EQ(peer->Ask("unlock " + std::to_string(lock)), "unlock 1");
  }
  EXPECT_EQ(g_reviews, 0) << "nothing was saved";
}

// Another session has the model that the save as would replace: the new
// model is stored all the same, the old one stays, and 30193 is shown,
// naming the holder of the lock whatever its type.
TEST_P(CommandFlowTest, SaveAsOverAModelLockedElsewhereKeepsBothAndShowsTheModelBusy) {
  const std::string count = "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId = ";
  auto peer = Peer();
  const std::string session = peer->Ask("session").substr(8);
  const std::string holder = repo_->GetSessionUserName(std::stoul(session));
  ASSERT_FALSE(holder.empty());
  const struct {
    const char* lock;  // the other session's lock on the old model
    const char* name;
    bool named;
  } cases[] = {{"E", "Orders", true}, {"U", "Invoices", true}};
  BYTE ids = 0x30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lock);
    g_choice = {"Sales", sales_->GetId(), c.name, 0, true};
    sModel* saved = nullptr;
    ASSERT_EQ(save_model_to_repository_as(Sample(ids++), &saved, 0, nullptr), 0) << LastLogged();
    const DWORD old = StoredId(c.name);
    ASSERT_NE(old, 0u);
    const std::string oldRows =
        "SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty WHERE ObjectId "
        "= " +
        std::to_string(old) + " ORDER BY 1, 2, 3, 4";
    const std::vector<std::string> before = Rows(oldRows);
    const long lock = peer->Value("lock " + std::to_string(old) + " " + c.lock);
    ASSERT_GT(lock, 0);
    g_choice.replaceId = old;
    app_.status.clear();
    const std::size_t shown = box->Calls().size();
    ExpectBoxes(1);
    saved = nullptr;
    EXPECT_EQ(save_model_to_repository_as(Sample(ids++), &saved, 0, nullptr), 1);
    ASSERT_EQ(box->Calls().size(), shown + 1);
    const std::string text = box->Calls().back().text;
    EXPECT_EQ(text.rfind("The requested action cannot be performed as the model is being "
                         "accessed by another user.",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.find("has been locked by user '" + holder + "'") != std::string::npos, c.named)
        << text;
    // The new model is stored and open; the caller closes it as after any
    // stored save.
    ASSERT_NE(saved, nullptr);
    ASSERT_NE(ModelBlockOf(saved), nullptr);
    const DWORD made = ModelBlockOf(saved)->unit->GetObjectA()->Id();
    EXPECT_NE(made, old);
    EXPECT_EQ(One(count + std::to_string(made)), "1") << "the new model stays stored";
    EXPECT_EQ(One(count + std::to_string(old)), "1") << "the locked model is not deleted";
    EXPECT_EQ(Rows(oldRows), before);
    EXPECT_EQ(std::find_if(app_.status.begin(), app_.status.end(),
                           [](const std::string& t) { return t.rfind("Deleting model", 0) == 0; }),
              app_.status.end());
    EXPECT_EQ(peer->Ask("unlock " + std::to_string(lock)), "unlock 1");
  }
}

TEST_P(CommandFlowTest, ALockOfAKilledSessionGoesOnceTheLayerHasSweptIt) {
  sModel* m = SavedSample();
  ASSERT_NE(m, nullptr);
  Show(m);
  CQNPersistenceUnit* unit = ModelBlockOf(m)->unit;
  const DWORD model = unit->GetObjectA()->Id();
  const std::vector<std::string> before = Rows(
      "SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty ORDER BY 1, 2, 3, "
      "4");
  auto peer = Peer();
  ASSERT_GT(peer->Value("lock " + std::to_string(model) + " U"), 0);
  ExpectBoxes(1);
  pm::repository::toggle_model_lock();
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0].rfind("The requested action cannot be performed as the model is being "
                                "accessed by another user.",
                                0),
            0u);
  EXPECT_EQ(pm::repository::is_unit_locked_in_session(unit), 0);
  peer->Kill();
  // The dead session's locks go with the sweep before the next lock; the
  // server may take a moment to see the other connection gone.
  int locked = 0;
  for (int attempt = 0; attempt < 40 && locked == 0; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pm::repository::toggle_model_lock();
    locked = pm::repository::is_unit_locked_in_session(unit);
  }
  EXPECT_EQ(locked, 1) << "the killed session's lock is gone";
  // A refusal while the server still counts the session shows 30193 again.
  for (std::size_t i = 1; i < BoxTexts().size(); ++i)
    EXPECT_EQ(BoxTexts()[i].rfind("The requested action cannot be performed as the model", 0), 0u);
  EXPECT_EQ(Rows("SELECT ObjectId, PropertyId, StringValue, IntValue FROM qnObjectProperty ORDER "
                 "BY 1, 2, 3, 4"),
            before)
      << "the stored model is as it was";
}

// Right after a Save As another session reads the stored model whole: the
// objects it sees are those the model's file holds (the model the Save As
// handed back, written to a file, read back and saved as a second model).
TEST_P(CommandFlowTest, RightAfterASaveAsASecondProcessSeesEveryObjectTheModelFileHolds) {
  sModel* saved = SavedSample();
  ASSERT_NE(saved, nullptr);
  const DWORD stored = StoredId("Order handling");
  ASSERT_NE(stored, 0u);
  auto peer = Peer();
  const std::string seen = peer->Ask("classes " + std::to_string(stored));
  const std::string path = (pm::test::TempDir() / "save-as-model-file.xv1").string();
  ASSERT_EQ(pm::procdata::SaveModelFile(saved, path.c_str(), pm::procdata::kSaveOrdinary, 1), 1);
  std::string name = path;
  sModel* file = pm::procdata::LoadModelFile(name.data(), 0);
  ASSERT_NE(file, nullptr);
  file->next = gp_modelhead;
  gp_modelhead = file;
  g_choice.model = "Order handling file";
  sModel* fileSaved = nullptr;
  ASSERT_EQ(pm::repository::save_model_to_repository_as(file, &fileSaved, 0, nullptr), 0)
      << LastLogged();
  const DWORD fromFile = StoredId("Order handling file");
  ASSERT_NE(fromFile, 0u);
  const std::string expected = peer->Ask("classes " + std::to_string(fromFile));
  EXPECT_GT(std::count(expected.begin(), expected.end(), ':'), 10) << expected;
  EXPECT_EQ(seen, expected);
}

// A library that keeps versions: two box moves, then an activity renamed.
// The rename's version is purged; the two versions before it still read
// the activity under its old name, and every version reads as many
// objects as the model holds (nothing of the model is missing from a
// version that kept only what its save changed).
TEST_P(CommandFlowTest, AnEarlierVersionKeepsANameAfterTheVersionThatHeldItIsPurged) {
  LONG library = static_cast<LONG>(sales_->GetId());
  char keep = 1;
  ASSERT_EQ(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1,
                                  static_cast<void*>(&library), 4, 1, static_cast<void*>(&keep), 1),
            0);
  sModel* m = SavedSample();
  ASSERT_NE(m, nullptr);
  const DWORD id = StoredId("Order handling");
  auto save = [&] {
    sModel* saved = nullptr;
    ASSERT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();
    m = saved;
  };
  for (int n = 0; n < 2; ++n) {
    ASSERT_TRUE(MoveFirstBox(m));
    save();
  }
  int renamed = -1;
  for (int i = 0; i < m->actslots && renamed < 0; ++i)
    if (m->acts[i].inuse && m->acts[i].name != nullptr &&
        std::string(m->acts[i].name) == "Take order")
      renamed = i;
  ASSERT_GE(renamed, 0);
  farzfree(m->acts[renamed].name);
  m->acts[renamed].name = pm::procdata::DupText("Accept order");
  save();
  // The objects the rename renamed, by their ids.
  std::set<DWORD> activity;
  for (const std::string& row :
       Rows("SELECT ObjectId FROM qnObject WHERE ObjectName = 'Accept order' AND "
            "ContainerId = " +
            std::to_string(id)))
    activity.insert(static_cast<DWORD>(std::stoul(row)));
  ASSERT_FALSE(activity.empty());
  auto versionId = [&](int v) {
    return static_cast<DWORD>(
        std::stoul(One("SELECT ObjectId FROM qnObject WHERE ObjectName = 'Version " +
                       std::to_string(v) + "' AND MasterId = " + std::to_string(id))));
  };
  LONG session = static_cast<LONG>(repo_->GetSessionId());
  LONG third = static_cast<LONG>(versionId(3));
  ASSERT_EQ(CQNObject::ServerCall("qn_Version_Purge", nullptr, 2, 1, static_cast<void*>(&session),
                                  4, 1, static_cast<void*>(&third), 4),
            0)
      << LastLogged();
  ASSERT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectId = " +
                std::to_string(third)),
            "0");

  // Each read as the program opens a stored model: its objects, and the
  // name of the activity (by its master id).
  struct Read {
    int objects = 0;
    std::set<std::string> names;
  };
  auto read = [&](DWORD unitId) {
    Read r;
    xvflow::ForEachStoredObject(unitId, [&](CQNObject* o) {
      ++r.objects;
      if (activity.count(o->GetMasterId()) != 0 || activity.count(o->GetId()) != 0)
        r.names.insert(o->GetName() != nullptr ? o->GetName() : "");
    });
    return r;
  };
  const Read current = read(id);
  EXPECT_EQ(current.names, std::set<std::string>{"Accept order"});
  EXPECT_GT(current.objects, 20);
  for (int v : {1, 2}) {
    SCOPED_TRACE("version " + std::to_string(v));
    const Read old = read(versionId(v));
    EXPECT_EQ(old.names, std::set<std::string>{"Take order"});
    EXPECT_EQ(old.objects, current.objects);
  }
}

// A library that keeps versions: this process has the stored model open
// without its update lock; another process of the program opens it, takes
// the lock (Lock Model) and saves a moved box. The holder of the lock
// saves, and the save keeps a version.
TEST_P(CommandFlowTest, TheHolderOfTheUpdateLockSavesWhileAnotherProcessHasTheModelOpen) {
  LONG library = static_cast<LONG>(sales_->GetId());
  char keep = 1;
  ASSERT_EQ(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1,
                                  static_cast<void*>(&library), 4, 1, static_cast<void*>(&keep), 1),
            0);
  sModel* m = SavedSample();
  ASSERT_NE(m, nullptr);
  Show(m);
  if (pm::repository::is_unit_locked_in_session(ModelBlockOf(m)->unit) == 1)
    pm::repository::toggle_model_lock();
  ASSERT_EQ(pm::repository::is_unit_locked_in_session(ModelBlockOf(m)->unit), 0);
  const DWORD id = StoredId("Order handling");
  ASSERT_NE(Locks(id), "0") << "the model is open here";
  const std::string version = "SELECT Version FROM qnObject WHERE ObjectId = " + std::to_string(id);
  const std::string before = One(version);
  std::string output;
  EXPECT_EQ(RunSecondProcess("LockModelMovesABoxAndSaves", &output), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  EXPECT_EQ(std::stoi(One(version)), std::stoi(before) + 1);
  EXPECT_EQ(One("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE MasterId = " +
                std::to_string(id) + " AND ObjectId <> " + std::to_string(id)),
            "1")
      << "the save kept a version";
}

// The second process of the test above.
TEST_P(CommandFlowTest, DISABLED_LockModelMovesABoxAndSaves) {
  if (!InSecondProcess()) GTEST_SKIP() << "run by the test of the update lock's holder";
  UseProgramSemantics();
  ExpectBoxes(1);
  ASSERT_EQ(pm::repository::open_model_by_name("Sales", "Order handling"), 1) << LastLogged();
  sModel* m = gp_modelhead;
  ASSERT_NE(m, nullptr);
  Show(m);
  if (pm::repository::is_unit_locked_in_session(ModelBlockOf(m)->unit) == 0)
    pm::repository::toggle_model_lock();
  ASSERT_EQ(pm::repository::is_unit_locked_in_session(ModelBlockOf(m)->unit), 1)
      << BoxTexts().back();
  ASSERT_TRUE(MoveFirstBox(m));
  const std::size_t shown = BoxTexts().size();
  sModel* saved = nullptr;
  EXPECT_EQ(save_model_to_repository(nullptr, m, &saved, 0, 0), 0) << LastLogged();
  EXPECT_EQ(BoxTexts().size(), shown) << BoxTexts().back();
}

INSTANTIATE_TEST_SUITE_P(Backends, CommandFlowTest,
                         ::testing::Values(pm::dbtest::Backend::kSQLite,
                                           pm::dbtest::Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
}  // namespace xvflow
