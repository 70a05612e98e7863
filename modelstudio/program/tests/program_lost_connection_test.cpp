// A PostgreSQL server restarted under two started programs of one stored
// model: program A idle on it, program B in its Conflict Resolution window
// (A moved and renamed a box and saved; B, still on the older version,
// renamed the same box and chose Quillon > Save). Each program connected by
// Quillon > Connection..., as a user connects. After the restart each shows
// one message, whatever its idle updates and message boxes ask meanwhile (a
// message box here runs the idle updates again, as its loop does); B's
// Apply stores nothing, changes nothing of B's model and says that the save
// was not made; B keeps its model by File > Save As...; then each connects
// again by Quillon >
// Connection..., opens the model and saves, and the repository holds A's
// saves and B's, nothing of the save the restart cut.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/repository/repository_install.h"
#include "modelstudio/repository/tests/flow_fixture.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/repository/xv_repository_ui.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_dialog.h"
#include "procdata/core/globals.h"
#include "procdata/core/heap.h"
#include "procdata/core/model_create.h"
#include "procdata/core/model_free.h"
#include "procdata/core/model_open.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repochanges/review_driver.h"
#include "repository/repochanges/update_frame.h"
#include "repository/repocore/app_info.h"
#include "repository/repocore/message.h"
#include "repository/repocore/metadata_files.h"
#include "repository/repodialogs/session_manager.h"
#include "repository/repomodels/flat_functions/flat_functions.h"
#include "repository/repomodels/persistence_unit.h"

namespace {

using pm::dbtest::Backend;

constexpr const char* kRole = "PM_LOST_CONNECTION_ROLE";      // "A" or "B"
constexpr const char* kFolder = "PM_LOST_CONNECTION_FOLDER";  // the two programs' notes
// The idle program's first command after the restart: "save" or "open".
constexpr const char* kFirstCommand = "PM_LOST_CONNECTION_FIRST";
constexpr int kWaitSeconds = 180;

std::string LastLogged() {
  std::string texts;
  int n = 0;
  for (auto it = CMessage::m_EventLog.rbegin(); it != CMessage::m_EventLog.rend() && n < 8; ++it)
    if (*it != nullptr) texts += (*it)->GetMessageText() + " | ", ++n;
  return texts;
}

std::filesystem::path Folder() {
  const char* folder = std::getenv(kFolder);
  return folder != nullptr ? std::filesystem::path(folder) : std::filesystem::path();
}
void Note(const std::string& name, const std::string& text = "") {
  std::ofstream(Folder() / (name + ".tmp")) << text;
  std::filesystem::rename(Folder() / (name + ".tmp"), Folder() / name);
}
bool Noted(const std::string& name) { return std::filesystem::exists(Folder() / name); }
std::string NoteText(const std::string& name) {
  std::ifstream in(Folder() / name);
  std::string text;
  std::getline(in, text);
  return text;
}

// The program's idle updates, as its event loop runs them when it has
// nothing else to do.
void Idle(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    QApplication::processEvents();
    if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Idles until the other program leaves the note; false after the wait.
bool IdleUntil(const std::string& note) {
  for (int i = 0; i < kWaitSeconds * 10 && !Noted(note); ++i) Idle(100);
  return Noted(note);
}

// A message box as the program shows it: a real box whose loop runs the
// program's idle updates (as a modal loop does) before the user answers
// from the queue (or with the default button). The first box is pictured.
class LoopingBox : public pm::platform::MessageBoxService {
 public:
  explicit LoopingBox(std::string picture) : picture_(std::move(picture)) {}
  void Answer(int answer) { answers_.push_back(answer); }
  int Show(const pm::platform::MessageBoxCall& call) override {
    texts.push_back(call.text);
    int answer = pm::platform::DefaultButton(call.type);
    if (!answers_.empty()) answer = answers_.front(), answers_.pop_front();
    CWnd* owner = AfxGetMainWnd();
    QMessageBox box(owner != nullptr ? owner->GetWidget() : nullptr);
    box.setWindowTitle(QString::fromStdString(call.caption));
    box.setText(QString::fromLocal8Bit(call.text.c_str()));
    box.setIcon(QMessageBox::Warning);
    box.addButton(QMessageBox::Ok);
    const bool first = texts.size() == 1;
    QTimer::singleShot(50, &box, [&box, first, this] {
      // The idle updates run inside the box's loop; a box they open
      // comes inside this one.
      for (int i = 0; i < 5 && depth_ < 3; ++i) {
        ++depth_;
        if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
        --depth_;
      }
      if (first) box.grab().save(QString::fromStdString(picture_));
      box.accept();
    });
    box.exec();
    return answer;
  }
  void Beep(UINT) override {}
  std::vector<std::string> texts;

 private:
  std::string picture_;
  std::deque<int> answers_;
  int depth_ = 0;
};

std::vector<std::string> Lost(const std::vector<std::string>& texts) {
  std::vector<std::string> lost;
  for (const std::string& t : texts)
    if (t.find("was lost") != std::string::npos) lost.push_back(t);
  return lost;
}

struct ProgramDialogs : pm::repository::RepositoryDialogs {
  bool saveAs(HWND parent, DWORD repository, CQNFactoryContext* library, CQNFactoryContext* model,
              const char* query) override {
    return xvflow::ChooseInSaveAs(parent, repository, library, model, query);
  }
};

class ProgramLostConnectionTest : public pm::test::ProgramTest {
 protected:
  void SetUp() override {
    role_ = std::getenv(kRole) != nullptr ? std::getenv(kRole) : "";
    if (role_.empty()) return;
    ASSERT_TRUE(started_);
    ASSERT_TRUE(frame_->m_bRepositoryAvailable);
    main_ = qobject_cast<QMainWindow*>(frame_->GetWidget());
    ASSERT_NE(main_, nullptr);
    main_->show();
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
    previousDialogs_ = &pm::repository::CurrentRepositoryDialogHost();
    pm::repository::SetRepositoryDialogHost(&saveAs_);
    AppInfo()->SetClientBuildNumber(1207);
    const std::filesystem::path metadata = pm::test::TempDir() / "metadata";
    std::filesystem::create_directories(metadata);
    pm::repocore::SetMetadataFolders({metadata.string(), metadata.string()});
  }
  void TearDown() override {
    if (role_.empty()) return;
    pm::repochanges::SetReviewDriverForTests(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      for (int i = 0; i < 16; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    if (previousDialogs_ != nullptr) pm::repository::SetRepositoryDialogHost(previousDialogs_);
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    if (CQNBaseApp* app = QNGetBaseApp()) {
      app->SetCurrentRepository(0, 0);
      app->DropRepositoryList();
    }
    if (QNIsConnected()) QNShutdown();
  }

  // Alt+Q, then the item's key.
  bool Quillon(int key) {
    main_->activateWindow();
    if (!QTest::qWaitForWindowActive(main_)) ADD_FAILURE() << "the frame is not active";
    QTest::keyClick(main_->windowHandle(), Qt::Key_Q, Qt::AltModifier);
    QApplication::processEvents();
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu.isNull() || pm::test::Plain(menu->title()) != "Quillon") {
      ADD_FAILURE() << "Alt+Q opened no Quillon menu";
      return false;
    }
    QTest::keyClick(menu->windowHandle(), static_cast<Qt::Key>(key), Qt::NoModifier);
    QApplication::processEvents();
    return menu.isNull() || !menu->isVisible();
  }

  // Quillon > Connection..., the server, master, login and password typed
  // and Connect clicked; true when the program is connected afterwards.
  // `atDialog` runs when the Connection Manager comes.
  bool ConnectByTheMenu(const std::function<void(QDialog&)>& atDialog = {}) {
    bool shown = false;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      auto* d = dynamic_cast<CDialog*>(CWnd::FromWidget(&q));
      if (d == nullptr) return q.reject();
      // Before the connect the models of the repository close: each is
      // closed without saving (its changes cannot reach a lost server).
      if (d->GetDlgItem(kDispositionDiscard) != nullptr && d->GetDlgItem(30067) == nullptr) {
        ++closes_;
        // What the close offered: "Save to Quillon" enabled or not, the
        // choice it proposed, its status text.
        CWnd* repository = d->GetDlgItem(kDispositionRepository);
        std::string status;
        if (CWnd* text = d->GetDlgItem(kDispositionStatus)) status = text->GetWindowText();
        offered_.push_back({repository != nullptr && repository->IsWindowEnabled() != FALSE,
                            d->IsDlgButtonChecked(kDispositionFile) != 0, status});
        QTest::mouseClick(d->GetDlgItem(kDispositionDiscard)->GetWidget(), Qt::LeftButton);
        if (CWnd* ok = d->GetDlgItem(IDOK)) QTest::mouseClick(ok->GetWidget(), Qt::LeftButton);
        if (q.isVisible()) q.reject();
        return;
      }
      if (d->GetDlgItem(30067) == nullptr) return q.reject();
      shown = true;
      if (atDialog) atDialog(q);
      auto* types = dynamic_cast<CComboBox*>(d->GetDlgItem(30054));
      AppServerInfo* type = nullptr;
      for (WORD i = 0; i < QNGetServerTypeCount(); ++i)
        if (QNGetAppServerDBMS(QNFindServerTypeByNdx(i)) ==
            pm::dbtest::DbmsKindOf(Backend::kPostgreSQL))
          type = QNFindServerTypeByNdx(i);
      if (types != nullptr && type != nullptr) {
        const int at = types->FindStringExact(-1, QNGetAppServerName(type));
        if (at >= 0) types->Choose(at);
      }
      auto type_in = [&](int id, const std::string& text) {
        d->SetDlgItemText(id, "");
        if (CWnd* w = d->GetDlgItem(id)) {
          w->GetWidget()->setFocus();
          QTest::keyClicks(w->GetWidget(), QString::fromStdString(text));
        }
      };
      type_in(30029, db_.dataSource);
      type_in(30053, "public");
      if (CWnd* w = d->GetDlgItem(30236)) QTest::mouseClick(w->GetWidget(), Qt::LeftButton);
      type_in(30030, db_.user);
      type_in(30028, db_.password);
      if (CWnd* w = d->GetDlgItem(30067)) QTest::mouseClick(w->GetWidget(), Qt::LeftButton);
      if (q.isVisible()) q.reject();
    });
    EXPECT_TRUE(Quillon(Qt::Key_T));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_TRUE(shown) << "no connection dialog";
    return frame_->m_bConnected != FALSE && QNIsConnected() != 0;
  }

  // Quillon > Save with OK in its dialogs; a review window it shows is
  // handled by `review` (Apply when none).
  void SaveByTheMenu(std::function<void(CUpdateFrame*)> review = {}) {
    pm::platform::ui::SetDialogDriver([](QDialog& q) {
      if (QAbstractButton* ok = pm::test::ButtonOf(q, "OK"))
        pm::test::Click(ok);
      else
        q.reject();
    });
    pm::repochanges::SetReviewDriverForTests([review](CUpdateFrame* frame) {
      pm::repochanges::ReviewGuard(frame, 120000);
      pm::repochanges::ReviewSettle(50);
      if (review) return review(frame);
      pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdApply);
    });
    EXPECT_TRUE(Quillon(Qt::Key_S));
    pm::repochanges::SetReviewDriverForTests(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  }

  sModel* OpenTheStoredModel() {
    EXPECT_EQ(pm::repository::open_model_by_name("Sales", "Order handling"), 1) << LastLogged();
    QApplication::processEvents();
    return g_cww != nullptr ? g_cww->model : nullptr;
  }
  static unsigned long VersionOf(const sModel* m) {
    const XVQNModelBlock* block = ModelBlockOf(m);
    return block != nullptr && block->unit != nullptr ? block->unit->GetObjectA()->GetVersion() : 0;
  }
  // The rectangle of the first box of the first page with boxes.
  static std::vector<int> FirstBox(const sModel* m) {
    for (int i = 0; m != nullptr && i < m->dgrslots; ++i) {
      const sPage* page = m->dgrs[i].page;
      if (page == nullptr || page->ndabs == 0) continue;
      const int* r = page->dabs[0].rect;
      return {r[0], r[1], r[2], r[3]};
    }
    return {};
  }
  // The name of the activity of the first box of the first page with boxes.
  static std::string FirstName(const sModel* m) {
    for (int i = 0; m != nullptr && i < m->dgrslots; ++i) {
      const sPage* page = m->dgrs[i].page;
      if (page == nullptr || page->ndabs == 0) continue;
      const char* name = m->acts[page->dabs[0].actid].name;
      return name != nullptr ? name : "";
    }
    return {};
  }
  // Renames the activity of the first box of the first page with boxes.
  static void RenameFirstBox(sModel* m, const char* name) {
    for (int i = 0; i < m->dgrslots; ++i) {
      sPage* page = m->dgrs[i].page;
      if (page == nullptr || page->ndabs == 0) continue;
      sActiv& act = m->acts[page->dabs[0].actid];
      farzfree(act.name);
      act.name = pm::procdata::DupText(name);
      dirty_dgr_graphic(m, i);
      break;
    }
    m->mflags |= kModelChanged;
  }
  // Moves the first box of the first page with boxes by (dx, dy).
  static void MoveFirstBox(sModel* m, int dx, int dy) {
    for (int i = 0; i < m->dgrslots; ++i) {
      sPage* page = m->dgrs[i].page;
      if (page == nullptr || page->ndabs == 0) continue;
      page->dabs[0].rect[0] += dx, page->dabs[0].rect[2] += dx;
      page->dabs[0].rect[1] += dy, page->dabs[0].rect[3] += dy;
      dirty_dgr_graphic(m, i);
      break;
    }
    m->mflags |= kModelChanged;
  }

  // A fresh PostgreSQL database with a library "Sales" that keeps
  // versions; the program connects by Quillon > Connection... and stores
  // the sample there by Quillon > Save As... as "Order handling", which
  // stays open. Skips the test when no server is at hand.
  void StoreTheSample() {
    pm::dbtest::UsePrivateOdbcConfiguration();
    std::string why;
    const pm::dbtest::FreshDatabase* source =
        bridge_backend_test::Template(Backend::kPostgreSQL, &why, "program");
    if (source == nullptr) GTEST_SKIP() << why;
    ASSERT_TRUE(pm::dbtest::MakeDatabaseFrom(Backend::kPostgreSQL, *source, &db_, &why)) << why;
    // The library "Sales" that keeps versions, made on a connection of the
    // test's own, closed before the program connects.
    {
      std::unique_ptr<CQNServerProc> proc;
      CGVRepository* repo = nullptr;
      CQNLibrary* lib = nullptr;
      ASSERT_EQ(
          bridge_backend_test::OpenBridgeRepository(Backend::kPostgreSQL, db_, proc, repo, lib, 0),
          "");
      lib->Drop();
      auto* sales = new CQNLibrary("Sales", repo, 0);
      ASSERT_EQ(sales->ServerCreate(), 0);
      LONG id = static_cast<LONG>(sales->GetId());
      salesId_ = sales->GetId();
      char keep = 1;
      ASSERT_EQ(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1,
                                      static_cast<void*>(&id), 4, 1, static_cast<void*>(&keep), 1),
                0);
      sales->Drop();
      bridge_backend_test::CloseBridgeRepository(proc, repo);
    }
    CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
    ASSERT_TRUE(ConnectByTheMenu()) << LastLogged();
    xvflow::g_choice = {"Sales", salesId_, "Order handling", 0, true};
    // The sample, Quillon > Save As...
    const std::string path = (pm::test::TempDir() / "sample.xv1").string();
    ASSERT_TRUE(pm::samples::WriteSampleModel(path));
    ASSERT_TRUE(pm::shell::HandleStartupArgument("-m " + path));
    QApplication::processEvents();
    ASSERT_TRUE(Quillon(Qt::Key_A));
    sModel* m = g_cww != nullptr ? g_cww->model : nullptr;
    ASSERT_NE(ModelBlockOf(m), nullptr) << LastLogged();
  }

  // The radio buttons of the close's "Save to Quillon", "Save as file" and
  // "Close without saving", and its status text.
  static constexpr int kDispositionRepository = 30046, kDispositionFile = 30047,
                       kDispositionDiscard = 30049, kDispositionStatus = 30031;
  struct Offered {
    bool repository;  // "Save to Quillon" could be chosen
    bool fileChosen;  // "Save as file" was proposed
    std::string status;
  };
  std::vector<Offered> offered_;
  std::string role_;
  int closes_ = 0;
  DWORD salesId_ = 0;
  pm::dbtest::FreshDatabase db_;
  QMainWindow* main_ = nullptr;
  ProgramDialogs saveAs_;
  pm::repository::RepositoryDialogHost* previousDialogs_ = nullptr;
};

TEST_F(ProgramLostConnectionTest, AServerRestartUnderTwoProgramsIsSaidOnceAndBothSaveAfter) {
  if (!role_.empty()) GTEST_SKIP() << "runs its body in a process of its own";
  const std::filesystem::path folder = pm::test::TempDir() / "lost-connection";
  std::filesystem::create_directories(folder);
  setenv(kRole, "A", 1);
  setenv(kFolder, folder.c_str(), 1);
  std::string output;
  const int status = pm::test::RunTestInChild(
      "ProgramLostConnectionTest.DISABLED_ProgramAIdleOnTheModel", 0, &output);
  unsetenv(kRole);
  unsetenv(kFolder);
  if (output.find("[  SKIPPED ] 1 test") != std::string::npos) GTEST_SKIP() << output;
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// Program A: owns the cluster; stores the model, starts B, saves its move,
// restarts the server while B is in Conflict Resolution, idles, connects
// again and saves.
TEST_F(ProgramLostConnectionTest, DISABLED_ProgramAIdleOnTheModel) {
  if (role_ != "A") GTEST_SKIP() << "run by the restart test";
  StoreTheSample();
  if (IsSkipped() || HasFatalFailure()) return;
  sModel* m = g_cww != nullptr ? g_cww->model : nullptr;
  const unsigned long first = VersionOf(m);

  // Program B, started beside this one.
  {
    std::ofstream(Folder() / "connection") << db_.dataSource << "\n"
                                           << db_.user << "\n"
                                           << db_.password << "\n";
  }
  setenv(kRole, "B", 1);
  std::FILE* bIn = nullptr;
  std::FILE* bOut = nullptr;
  const int b = pm::test::SpawnWithPipes(
      "/proc/self/exe",
      {"--gtest_filter=ProgramLostConnectionTest.DISABLED_ProgramBInConflictResolution",
       "--gtest_also_run_disabled_tests"},
      &bIn, &bOut);
  setenv(kRole, "A", 1);
  ASSERT_GT(b, 0);
  std::string bOutput;
  std::thread reader([&] {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, bOut) != nullptr) bOutput += buffer;
  });
  auto finishB = [&] {
    for (int i = 0; i < kWaitSeconds * 10 && !Noted("b-done"); ++i) Idle(100);
    if (!Noted("b-done")) pm::test::KillChild(b);
    reader.join();
    std::fclose(bIn);
    std::fclose(bOut);
  };

  // A's move, saved once B holds the older version.
  if (!IdleUntil("b-opened")) {
    finishB();
    FAIL() << "B did not open the model: " << bOutput;
  }
  std::vector<int> box = FirstBox(m);
  ASSERT_EQ(box.size(), 4u);
  MoveFirstBox(m, 40, 0);
  RenameFirstBox(m, "A's name");
  box[0] += 40, box[2] += 40;
  SaveByTheMenu();
  EXPECT_EQ(VersionOf(g_cww != nullptr ? g_cww->model : nullptr), first + 1) << LastLogged();
  Note("a-saved");

  // B is in its Conflict Resolution window: the server restarts.
  if (!IdleUntil("b-in-conflict")) {
    finishB();
    FAIL() << "B reached no Conflict Resolution: " << bOutput;
  }
  pm::platform::ScopedService<LoopingBox> boxes(
      std::make_shared<LoopingBox>("/tmp/program_lost_connection.png"));
  ASSERT_TRUE(pm::dbtest::HaltCluster());
  ASSERT_TRUE(pm::dbtest::ResumeCluster());
  Note("restarted");
  // Idle, as the user leaves the program: one message, however long.
  Idle(8000);
  const std::vector<std::string> lost = Lost(boxes->texts);
  EXPECT_EQ(boxes->texts.size(), 1u) << ::testing::PrintToString(boxes->texts) << LastLogged();
  ASSERT_EQ(lost.size(), 1u) << ::testing::PrintToString(boxes->texts);
  EXPECT_NE(lost[0].find("Nothing of a save under way was stored"), std::string::npos);
  EXPECT_NE(lost[0].find("Quillon > Connection..."), std::string::npos);

  // Connected again by the menu (the model, saved, closes without a
  // question; the session the restart cut is offered to be ended: Yes),
  // the model opened, moved and saved.
  const std::size_t before = boxes->texts.size();
  boxes->Answer(IDYES);
  ASSERT_TRUE(ConnectByTheMenu()) << ::testing::PrintToString(boxes->texts) << LastLogged();
  EXPECT_LE(boxes->texts.size(), before + 1) << ::testing::PrintToString(boxes->texts);
  EXPECT_EQ(closes_, 1) << "the model closed before the connect";
  sModel* again = OpenTheStoredModel();
  ASSERT_NE(again, nullptr) << LastLogged();
  EXPECT_EQ(VersionOf(again), first + 1) << "B's cut save stored nothing";
  EXPECT_EQ(FirstBox(again), box) << "A's move stored, nothing of B's";
  MoveFirstBox(again, 0, 25);
  SaveByTheMenu();
  EXPECT_EQ(VersionOf(g_cww != nullptr ? g_cww->model : nullptr), first + 2) << LastLogged();
  Note("a-saved-again");
  finishB();
  EXPECT_NE(bOutput.find("[  PASSED  ] 1 test"), std::string::npos) << bOutput;
  // B's save after its own connect is the last version; each stored save
  // kept the version before it.
  EXPECT_EQ(NoteText("b-version"), std::to_string(first + 3)) << bOutput;
  const std::vector<std::string> versions = repocore_test::QueryRows(
      "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE ObjectName LIKE 'Version %'");
  EXPECT_EQ(versions, std::vector<std::string>{std::to_string(3)})
      << "one kept version for each save that was stored";
}

// Program B: opens the model, waits for A's save, renames the box A renamed
// and moved, and saves into Conflict Resolution, where the server restarts; idles there,
// applies (nothing is stored), connects again, opens the model and saves.
TEST_F(ProgramLostConnectionTest, DISABLED_ProgramBInConflictResolution) {
  if (role_ != "B") GTEST_SKIP() << "run by program A";
  struct Done {
    ~Done() { Note("b-done"); }
  } done;
  {
    std::ifstream in(Folder() / "connection");
    std::getline(in, db_.dataSource);
    std::getline(in, db_.user);
    std::getline(in, db_.password);
  }
  // The data sources are A's: its driver configuration came with the
  // environment.
  CMessage::m_nMessageFlags &= ~kMsgNeverDisplay;
  pm::platform::ScopedService<LoopingBox> boxes(
      std::make_shared<LoopingBox>("/tmp/program_lost_connection_conflict.png"));
  ASSERT_TRUE(ConnectByTheMenu()) << LastLogged() << ::testing::PrintToString(boxes->texts);
  sModel* m = OpenTheStoredModel();
  ASSERT_NE(m, nullptr) << LastLogged();
  Note("b-opened");
  ASSERT_TRUE(IdleUntil("a-saved"));
  RenameFirstBox(m, "B's name");
  const std::vector<int> mine = FirstBox(m);
  int conflicts = 0;
  std::string caption;
  std::size_t boxesInConflict = 0;
  SaveByTheMenu([&](CUpdateFrame* frame) {
    ++conflicts;
    caption = pm::repochanges::ReviewCaption(frame);
    Note("b-in-conflict");
    for (int i = 0; i < kWaitSeconds * 10 && !Noted("restarted"); ++i) Idle(100);
    // The user looks at the window for a while, then applies.
    Idle(8000);
    boxesInConflict = boxes->texts.size();
    pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdApply);
  });
  Idle(500);
  EXPECT_EQ(conflicts, 1);
  EXPECT_NE(caption.find("Conflict Resolution"), std::string::npos) << caption;
  EXPECT_EQ(boxesInConflict, 1u) << ::testing::PrintToString(boxes->texts);
  // Apply after the loss ends the window with no second box: the loss box
  // has said that nothing of the save was stored.
  EXPECT_EQ(boxes->texts.size(), 1u)
      << "nothing more after Apply: " << ::testing::PrintToString(boxes->texts) << LastLogged();
  ASSERT_EQ(Lost(boxes->texts).size(), 1u) << ::testing::PrintToString(boxes->texts);
  EXPECT_NE(boxes->texts.front().find("Nothing of a save under way was stored"), std::string::npos)
      << ::testing::PrintToString(boxes->texts);
  // The model in the program is B's, not the merge the server never
  // stored: B's rename stays and the box stays where B has it (A's rename
  // won the conflict, and the merge would have put A's name and place in
  // its stead), and the model stays changed.
  sModel* after = g_cww != nullptr ? g_cww->model : nullptr;
  ASSERT_EQ(after, m) << "the program's model is the one B edited";
  EXPECT_EQ(FirstBox(after), mine) << "B's box where B left it, not at A's place";
  EXPECT_EQ(FirstName(after), "B's name") << "B's rename";
  EXPECT_NE(after->mflags & kModelChanged, 0) << "the model is still marked changed";
  // B keeps its changes: File > Save As to a file, read back.
  const std::string kept = (Folder() / "b_kept.xv1").string();
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* files = dynamic_cast<QFileDialog*>(&q);
    if (!files) return q.reject();
    files->selectFile(QString::fromStdString(kept));
    q.accept();
  });
  frame_->SendMessage(WM_COMMAND, 25204, 0);
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  {
    _sCww* const cww = g_cww;
    _sCww* const pww = gp_cww;
    sModel* const cm = gp_cm;
    std::string name = kept;
    sModel* read = pm::procdata::LoadModelFile(name.data(), 0);
    g_cww = cww, gp_cww = pww, gp_cm = cm;
    ASSERT_NE(read, nullptr) << kept << ::testing::PrintToString(boxes->texts);
    pm::procdata::UnlinkModel(read);
    EXPECT_EQ(FirstBox(read), mine) << "the file holds B's model";
    EXPECT_EQ(FirstName(read), "B's name") << "the file holds B's rename";
    free_model(read);
  }
  EXPECT_EQ(boxes->texts.size(), 1u) << ::testing::PrintToString(boxes->texts);

  // A connects again first; then B: its model's changes cannot be stored
  // (No to saving them), the cut session is ended (Yes); the model opened
  // again, moved and saved.
  ASSERT_TRUE(IdleUntil("a-saved-again"));
  boxes->Answer(IDYES);
  ASSERT_TRUE(ConnectByTheMenu()) << ::testing::PrintToString(boxes->texts) << LastLogged();
  sModel* again = OpenTheStoredModel();
  ASSERT_NE(again, nullptr) << LastLogged();
  MoveFirstBox(again, -20, 0);
  SaveByTheMenu();
  Note("b-version", std::to_string(VersionOf(g_cww != nullptr ? g_cww->model : nullptr)));
}

// The lines of a box's text that stand in it more than once.
std::vector<std::string> RepeatedLines(const std::string& text) {
  std::vector<std::string> seen, repeated;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    while (!line.empty() &&
           (line.back() == ';' || line.back() == ' ' || line.back() == '.' || line.back() == '\r'))
      line.pop_back();
    if (!line.empty()) {
      if (std::find(seen.begin(), seen.end(), line) != seen.end())
        repeated.push_back(line);
      else
        seen.push_back(line);
    }
    at = end + 1;
  }
  return repeated;
}

TEST_F(ProgramLostConnectionTest, AProgramIdleThroughARestartSaysItOnceAndConnectsAgain) {
  if (!role_.empty()) GTEST_SKIP() << "runs its body in a process of its own";
  for (const char* first : {"save", "open", "edit", "sessions"}) {
    SCOPED_TRACE(std::string("first Quillon > ") + first);
    const std::filesystem::path folder =
        pm::test::TempDir() / ("idle-restart-" + std::string(first));
    std::filesystem::create_directories(folder);
    setenv(kRole, "I", 1);
    setenv(kFolder, folder.c_str(), 1);
    setenv(kFirstCommand, first, 1);
    std::string output;
    const int status = pm::test::RunTestInChild(
        "ProgramLostConnectionTest.DISABLED_ProgramIdleThroughARestart", 0, &output);
    unsetenv(kRole);
    unsetenv(kFolder);
    unsetenv(kFirstCommand);
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos) GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }
}

// A program with a stored model open, left alone while the server
// restarts (no input, so no idle update asks anything); its user then
// chooses Quillon > Save without an edit (or Quillon > Open, or moves a
// box and saves), answers the box, and chooses
// Quillon > Connection...: the Connection Manager comes with nothing
// before it, the connect closes the model (a changed one is offered no save
// to the lost server, a file instead) and asks nothing about the
// session the restart cut (this program's own, whose model it has just
// closed); the model opened again, moved and saved.
TEST_F(ProgramLostConnectionTest, DISABLED_ProgramIdleThroughARestart) {
  if (role_ != "I") GTEST_SKIP() << "run by the idle restart test";
  StoreTheSample();
  if (IsSkipped() || HasFatalFailure()) return;
  const unsigned long first = VersionOf(g_cww != nullptr ? g_cww->model : nullptr);
  ASSERT_NE(first, 0u);

  pm::platform::ScopedService<LoopingBox> boxes(
      std::make_shared<LoopingBox>("/tmp/program_lost_connection_idle.png"));
  ASSERT_TRUE(pm::dbtest::HaltCluster());
  ASSERT_TRUE(pm::dbtest::ResumeCluster());
  // Left alone: the event loop has nothing to do and asks nothing.
  for (int i = 0; i < 50; ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(boxes->texts.empty()) << ::testing::PrintToString(boxes->texts);

  // Quillon > Save, no edit (or Quillon > Open): one box, which says the
  // server's reason once, and nothing more (the user record is not busy).
  const std::string command =
      std::getenv(kFirstCommand) != nullptr ? std::getenv(kFirstCommand) : "";
  std::vector<std::string> managerUsers;
  bool managerShown = false;
  // The session manager's users, as it shows them.
  const auto manager = [&](QDialog& q) {
    if (auto* d = dynamic_cast<CSessionsDlg*>(CWnd::FromWidget(&q))) {
      managerShown = true;
      managerUsers.clear();
      for (int i = 0; i < d->m_listUsers.GetCount(); ++i) {
        std::string text;
        d->m_listUsers.GetText(i, text);
        managerUsers.push_back(text);
      }
    }
    q.reject();
  };
  if (command == "open") {
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_TRUE(Quillon(Qt::Key_O));
  } else if (command == "sessions") {
    // Quillon > Session Manager...: the loss said, never an empty manager
    // as if no one were connected.
    pm::platform::ui::SetDialogDriver(manager);
    EXPECT_TRUE(Quillon(Qt::Key_E));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_TRUE(!managerShown || !managerUsers.empty()) << "an empty session manager";
  } else {
    if (command == "edit") MoveFirstBox(g_cww->model, 0, 15);
    SaveByTheMenu();
  }
  Idle(500);
  ASSERT_EQ(boxes->texts.size(), 1u) << ::testing::PrintToString(boxes->texts) << LastLogged();
  ASSERT_EQ(Lost(boxes->texts).size(), 1u) << boxes->texts[0];
  EXPECT_EQ(RepeatedLines(boxes->texts[0]), std::vector<std::string>{}) << boxes->texts[0];
  EXPECT_NE(boxes->texts[0].find("Nothing of a save under way was stored"), std::string::npos);

  // Quillon > Connection...: the Connection Manager itself, no box first;
  // the connect closes the model and ends the cut session unasked.
  std::size_t boxesAtDialog = 0;
  ASSERT_TRUE(ConnectByTheMenu([&](QDialog& manager) {
    boxesAtDialog = boxes->texts.size();
    manager.grab().save("/tmp/program_lost_connection_manager.png");
  })) << ::testing::PrintToString(boxes->texts)
      << LastLogged();
  EXPECT_EQ(boxesAtDialog, 1u) << ::testing::PrintToString(boxes->texts);
  EXPECT_EQ(boxes->texts.size(), 1u)
      << "no question at the connect: " << ::testing::PrintToString(boxes->texts);
  EXPECT_EQ(closes_, 1) << "the model closed before the connect";
  EXPECT_EQ(g_cww, nullptr) << "no model left open";
  ASSERT_EQ(offered_.size(), 1u);
  EXPECT_FALSE(offered_[0].repository) << "no save offered to the lost server";
  const std::string lostLine = "Connection lost: keep them in a file.";
  if (command == "edit") {
    EXPECT_TRUE(offered_[0].fileChosen) << "a file proposed";
    EXPECT_NE(offered_[0].status.find("There are unsaved changes.\n" + lostLine), std::string::npos)
        << offered_[0].status;
  } else {
    EXPECT_EQ(offered_[0].status.find(lostLine), std::string::npos) << offered_[0].status;
  }
  // The cut session is over and holds nothing; the new one is the only
  // open session.
  EXPECT_EQ(repocore_test::QueryRows(
                "SELECT CAST(COUNT(*) AS INTEGER) FROM qnSession WHERE SessionEnd IS NULL"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(repocore_test::QueryRows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnLock l JOIN "
                                     "qnSession s ON s.SessionId = l.SessionId WHERE "
                                     "s.SessionEnd IS NOT NULL"),
            std::vector<std::string>{"0"});

  // Used on: opened, moved, saved.
  sModel* again = OpenTheStoredModel();
  ASSERT_NE(again, nullptr) << LastLogged();
  EXPECT_EQ(VersionOf(again), first) << "the cut save stored nothing";
  std::vector<int> box = FirstBox(again);
  ASSERT_EQ(box.size(), 4u);
  MoveFirstBox(again, 30, 0);
  box[0] += 30, box[2] += 30;
  SaveByTheMenu();
  sModel* saved = g_cww != nullptr ? g_cww->model : nullptr;
  EXPECT_EQ(VersionOf(saved), first + 1) << LastLogged();
  EXPECT_EQ(FirstBox(saved), box);
  if (command == "sessions") {
    // Connected again: the manager lists the users.
    managerShown = false;
    pm::platform::ui::SetDialogDriver(manager);
    EXPECT_TRUE(Quillon(Qt::Key_E));
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_TRUE(managerShown);
    EXPECT_FALSE(managerUsers.empty());
  }
  EXPECT_EQ(boxes->texts.size(), 1u) << ::testing::PrintToString(boxes->texts);
}

}  // namespace
