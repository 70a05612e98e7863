// The review windows of the repository as the user reaches them in the
// program: the program started with its frame and menus, connected to a
// real repository of either backend whose library keeps versions (the
// connection is made by the test; the connection manager has tests of its
// own); the sample opened by its command line, saved there by Quillon >
// Save As..., edited on its A0 page (a box deleted in its window by a click
// and Del, with the two arrows at it; a rename through the program's rename
// routine; an arrow drawn with the model library's functions, as the editor
// leaves it), and Quillon > Review Changes..., Quillon > Versions... (a kept version
// compared with the model) and Quillon > Refresh... after another process
// of the program moved a box and saved, each chosen by its keys on the
// menu bar. The same windows, and Conflict Resolution, under a window
// manager of a private X server: each stays above the main window. Before
// the edits, Ctrl+S with Cancel on the stored model keeps its name, which
// the later Quillon > Save stores.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "modelstudio/diagramwin/child_frame.h"
#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/program/tests/x_desktop.h"
#include "modelstudio/repository/repository_install.h"
#include "modelstudio/repository/tests/flow_fixture.h"
#include "modelstudio/repository/tests/page_edit.h"
#include "modelstudio/repository/tests/review_rows.h"
#include "modelstudio/repository/tests/version_picks.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/repository/xv_repository_ui.h"
#include "modelstudio/shell/core/model_utils.h"
#include "modelstudio/shell/main_frame.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/test_env.h"
#include "procdata/core/model_create.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repochanges/review_driver.h"
#include "repository/repochanges/update_frame.h"
#include "repository/repocore/message.h"
#include "repository/repodialogs/std_controls.h"
#include "repository/repodialogs/version_manager.h"
#include "repository/repomodels/persistence_unit.h"

namespace {

using pm::dbtest::Backend;
using xvflow::IsBookkeepingRow;
using xvflow::ReviewRows;

constexpr const char* kSecondProcess = "PM_PROGRAM_REVIEW_SECOND";
// Set in the process of its own that each backend's run gets: a program
// connected once per process, so that no state of one run's repository
// side reaches the next one's.
constexpr const char* kOwnProcess = "PM_PROGRAM_REVIEW_RUN";
// "1" when the other process finds the edits of the review windows' test.
constexpr const char* kReviewEdits = "PM_PROGRAM_REVIEW_EDITS";

// The messages the repository layer logged, the last ones first.
std::string LastLogged() {
  std::string texts;
  int n = 0;
  for (auto it = CMessage::m_EventLog.rbegin(); it != CMessage::m_EventLog.rend() && n < 8; ++it)
    if (*it != nullptr) texts += (*it)->GetMessageText() + " | ", ++n;
  return texts;
}

// The diagram of the model that shows the box of that name.
int PageWithBox(sModel* m, const std::string& name) {
  for (int i = 0; i < m->dgrslots; ++i) {
    xvflow::PageEdit probe{m, i};
    if ((m->dgrs[i].inuse & kDiagInUse) != 0 && probe.page() != nullptr && probe.Box(name) >= 0)
      return i;
  }
  return -1;
}

using pm::test::XDesktop;

// What xprop reads of a window property (or of the root's with id 0).
std::string XProperty(WId window, const char* property) {
  QProcess xprop;
  QStringList args;
  if (window == 0)
    args << "-root";
  else
    args << "-id" << QString::number(window);
  xprop.start("xprop", args << property);
  xprop.waitForFinished(5000);
  return xprop.readAllStandardOutput().toStdString();
}

// The window ids a property lists ("0x..." words), in their order.
std::vector<WId> XWindows(const std::string& text) {
  std::vector<WId> ids;
  for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
    ids.push_back(static_cast<WId>(std::stoul(text.substr(at), nullptr, 16)));
  return ids;
}

// The captions of the program's windows that show a repository address.
std::string AddressCaptions() {
  std::string captions;
  for (QWidget* w : QApplication::allWidgets())
    if (w->isWindow() || w->inherits("QMdiSubWindow"))
      if (w->windowTitle().contains("Quillon:")) captions += w->windowTitle().toStdString() + " | ";
  return captions;
}

// The way a user closes the Save As dialog: a key (the window manager's
// close is Alt+F4) or a click on its Cancel button.
struct DialogClose {
  const char* what;
  std::vector<std::string> opening;  // the keys that bring the dialog
  std::string key;                   // empty: a click on Cancel
};

// Opens the dialog by the keys on the main window, pictures it and closes
// it as said, through the X server. Answers the dialog's caption ("" when
// none came); `leftOpen` when it had to be cancelled by the test.
std::string OpenAndCloseTheSaveAs(QMainWindow* main, const DialogClose& how,
                                  const std::string& picture, bool* leftOpen) {
  std::string caption;
  *leftOpen = false;
  QTimer::singleShot(1500, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    caption = d->windowTitle().toStdString();
    pm::repochanges::ReviewGrabScreen(picture);
    if (how.key.empty()) {
      if (QAbstractButton* cancel = pm::test::ButtonOf(*d, "Cancel")) {
        const QPoint at = cancel->mapToGlobal(cancel->rect().center());
        pm::repochanges::ReviewClickScreen(at.x(), at.y(), false);
      }
    } else {
      pm::repochanges::ReviewPressKey(how.key);
    }
    // What the user's close did not close never leaves the test waiting.
    QTimer::singleShot(8000, d, [d, leftOpen] {
      if (d->isVisible()) *leftOpen = true, d->reject();
    });
  });
  main->activateWindow();
  if (!QTest::qWaitForWindowActive(main)) ADD_FAILURE() << "the frame is not active";
  for (const std::string& key : how.opening) pm::repochanges::ReviewPressKey(key);
  for (int i = 0; i < 40 && (QApplication::activeModalWidget() != nullptr || caption.empty()); ++i)
    pm::repochanges::ReviewSettle(250);
  return caption;
}

// The program's repository dialogs, but for the save-as dialog's choice.
struct ProgramDialogs : pm::repository::RepositoryDialogs {
  bool saveAs(HWND parent, DWORD repository, CQNFactoryContext* library, CQNFactoryContext* model,
              const char* query) override {
    return xvflow::ChooseInSaveAs(parent, repository, library, model, query);
  }
};

// The program connected to a repository of the backend with a library
// "Sales" that keeps versions. The save-as dialog answers "Order handling"
// in "Sales" (its own tests drive it); every other dialog is the program's.
class ProgramReviewTest : public pm::test::ProgramTest,
                          public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    second_ = std::getenv(kSecondProcess) != nullptr;
    connected_ = second_ || std::getenv(kOwnProcess) != nullptr;
    if (!connected_) return;
    ASSERT_TRUE(started_);
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(frame_->m_bRepositoryAvailable) << "the repository side started";
    std::string why;
    DWORD sales = 0, lib = 0;
    if (second_) {
      std::ifstream in(Folder() / "connection");
      std::getline(in, db_.dataSource);
      std::getline(in, db_.user);
      std::getline(in, db_.password);
      in >> lib >> sales;
      ASSERT_TRUE(in) << "no connection in " << Folder();
    } else {
      pm::dbtest::UsePrivateOdbcConfiguration();
      const pm::dbtest::FreshDatabase* source =
          bridge_backend_test::Template(GetParam(), &why, "program");
      if (source == nullptr) {
        if (GetParam() == Backend::kPostgreSQL && !pm::dbtest::ClusterRunning())
          GTEST_SKIP() << why;
        FAIL() << why;
      }
      ASSERT_TRUE(pm::dbtest::MakeDatabaseFrom(GetParam(), *source, &db_, &why)) << why;
    }
    CQNLibrary* opened = nullptr;
    ASSERT_EQ(bridge_backend_test::OpenBridgeRepository(GetParam(), db_, proc_, repo_, opened, lib),
              "");
    libId_ = opened->GetId();
    opened->Drop();
    sales_ = new CQNLibrary("Sales", repo_, sales);
    if (!second_) {
      ASSERT_EQ(sales_->ServerCreate(), 0);
      // "Maintain multiple versions", the library manager's default.
      LONG id = static_cast<LONG>(sales_->GetId());
      char keep = 1;
      ASSERT_EQ(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1,
                                      static_cast<void*>(&id), 4, 1, static_cast<void*>(&keep), 1),
                0);
    }
    app_.StoreCurrentRepository(repo_->GetHandle());
    frame_->m_bConnected = TRUE;
    previousDialogs_ = &pm::repository::CurrentRepositoryDialogHost();
    pm::repository::SetRepositoryDialogHost(&saveAs_);
    xvflow::g_choice = {"Sales", sales_->GetId(), "Order handling", 0, true};
    main_ = qobject_cast<QMainWindow*>(frame_->GetWidget());
    ASSERT_NE(main_, nullptr);
    main_->show();
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  }
  void TearDown() override {
    if (!connected_) return;
    pm::repochanges::SetReviewDriverForTests(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    // The program closes as the user closes it, its models not saved again.
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      for (int i = 0; i < 16; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    g_cww = gp_cww = nullptr;
    if (previousDialogs_ != nullptr) pm::repository::SetRepositoryDialogHost(previousDialogs_);
    // The repository this test opened goes without a word (the program's
    // own libraries went with its models).
    const DWORD flags = CMessage::m_nMessageFlags;
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    if (sales_ != nullptr && CQNObject::IsValidObject(sales_)) sales_->Drop();
    sales_ = nullptr;
    bridge_backend_test::CloseBridgeRepository(proc_, repo_,
                                               [&] { app_.StoreCurrentRepository(0); });
    CMessage::m_nMessageFlags = flags;
    if (GetParam() == Backend::kSQLite && !db_.dataSource.empty() && !second_) {
      std::error_code ec;
      std::filesystem::remove(db_.dataSource, ec);
    }
  }

  static std::filesystem::path Folder() {
    if (const char* folder = std::getenv(kSecondProcess)) return folder;
    const std::filesystem::path folder = pm::test::TempDir() / "second-program";
    std::filesystem::create_directories(folder);
    return folder;
  }

  // Alt+Q opens the Quillon menu of the menu bar, as the window system
  // delivers typed keys; the item's own key chooses it. False when the
  // menu did not open or the item did not close it.
  bool Quillon(int key) {
    // The user's frame in front, as after a click on it.
    main_->activateWindow();
    if (!QTest::qWaitForWindowActive(main_)) ADD_FAILURE() << "the frame is not active";
    QTest::keyClick(main_->windowHandle(), Qt::Key_Q, Qt::AltModifier);
    QApplication::processEvents();
    QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu.isNull() || pm::test::Plain(menu->title()) != "Quillon") {
      ADD_FAILURE() << "Alt+Q opened no Quillon menu";
      return false;
    }
    menus_.push_back(pm::test::Plain(menu->title()).toStdString());
    QTest::keyClick(menu->windowHandle(), static_cast<Qt::Key>(key), Qt::NoModifier);
    QApplication::processEvents();
    return menu.isNull() || !menu->isVisible();
  }

  // Quillon > Save, its dialog answered OK as shown, a review the save
  // shows applied; answers the captions of the dialogs it showed.
  std::string SaveByTheMenu(int* reviews) {
    std::string dialogs;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      dialogs += q.windowTitle().toStdString() + " | ";
      if (QAbstractButton* ok = pm::test::ButtonOf(q, "OK"))
        pm::test::Click(ok);
      else
        q.reject();
    });
    pm::repochanges::SetReviewDriverForTests([reviews](CUpdateFrame* frame) {
      ++*reviews;
      pm::repochanges::ReviewGuard(frame, 60000);
      pm::repochanges::ReviewSettle(50);
      pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdApply);
    });
    EXPECT_TRUE(Quillon(Qt::Key_S)) << Boxes();
    pm::repochanges::SetReviewDriverForTests(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    return dialogs;
  }

  std::string Boxes() const {
    std::string texts;
    for (const auto& call : (*boxes_)->Calls()) texts += call.text + " | ";
    return texts;
  }

  // Runs the test's body (the test of that name) in a process of its own.
  void RunInItsOwnProcess(const std::string& body) {
    setenv(kOwnProcess, "1", 1);
    std::string output;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const int status = pm::test::RunTestInChild(
        std::string(info->test_suite_name()) + "." + body + "/" + pm::dbtest::NameOf(GetParam()), 0,
        &output);
    unsetenv(kOwnProcess);
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos) GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }

  // The sample opened by its command line and saved by Quillon > Save As...
  // into "Sales" as "Order handling"; the stored model, null on failure.
  sModel* SaveTheSampleAs() {
    const std::string path = (pm::test::TempDir() / "sample.xv1").string();
    if (!pm::samples::WriteSampleModel(path) || !pm::shell::HandleStartupArgument("-m " + path))
      return ADD_FAILURE() << "the sample did not open", nullptr;
    QApplication::processEvents();
    if (g_cww == nullptr) return ADD_FAILURE() << "no window of the sample", nullptr;
    if (!Quillon(Qt::Key_A)) return nullptr;
    sModel* stored = g_cww != nullptr ? g_cww->model : nullptr;
    const XVQNModelBlock* block = ModelBlockOf(stored);
    if (block == nullptr || block->unit == nullptr)
      return ADD_FAILURE() << "not stored: " << Boxes() << LastLogged(), nullptr;
    return stored;
  }

  // Ctrl+S typed on the frame over a model from the repository (it has no
  // file), Cancel in the Save As dialog: the model keeps its name and its
  // binding to the repository. Answers the name.
  std::string CtrlSAndCancel(sModel* m) {
    if (m == nullptr || m->name == nullptr) return ADD_FAILURE() << "no model", "";
    EXPECT_TRUE(m->filename == nullptr || m->filename[0] == '\0') << m->filename;
    const std::string name = m->name;
    EXPECT_EQ(name.find("Quillon:"), std::string::npos) << name;
    std::string dialogs;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      dialogs += q.windowTitle().toStdString() + " | ";
      q.reject();
    });
    main_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main_));
    QTest::keyClick(main_->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    EXPECT_NE(dialogs.find("Save As"), std::string::npos) << "dialogs: " << dialogs << Boxes();
    EXPECT_EQ(g_cww != nullptr ? g_cww->model : nullptr, m);
    EXPECT_EQ(std::string(m->name != nullptr ? m->name : ""), name) << "after Ctrl+S and Cancel";
    EXPECT_NE(ModelBlockOf(m), nullptr) << "still bound to the repository";
    return name;
  }

  // The model saved by Quillon > Save has that name, and so has the stored
  // model: no stored name or text is the model's repository address.
  static void ExpectTheStoredName(const sModel* saved, const std::string& name) {
    EXPECT_EQ(std::string(saved != nullptr && saved->name != nullptr ? saved->name : ""), name);
    EXPECT_EQ(repocore_test::QueryRows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObject WHERE "
                                       "ObjectName LIKE 'Quillon:%'"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(repocore_test::QueryRows("SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty "
                                       "WHERE StringValue LIKE 'Quillon:%'"),
              std::vector<std::string>{"0"});
    const std::vector<std::string> named = repocore_test::QueryRows(
        "SELECT CAST(COUNT(*) AS INTEGER) FROM qnObjectProperty WHERE "
        "StringValue = '" +
        name + "'");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_GT(std::atoi(named[0].c_str()), 0) << "the model's name is stored: " << named[0];
  }

  // Another process of the program opens the stored model, moves the
  // first box of a page and saves by Quillon > Save.
  void AnotherProcessMovesABoxAndSaves(bool afterTheReviewEdits = true) {
    setenv(kReviewEdits, afterTheReviewEdits ? "1" : "0", 1);
    RunTheSecondProcess("DISABLED_AnotherProcessMovesABoxAndSaves");
    unsetenv(kReviewEdits);
  }

  // Runs the test's other process (the test of that name) over this
  // test's repository.
  void RunTheSecondProcess(const std::string& body) {
    {
      std::ofstream out(Folder() / "connection");
      out << db_.dataSource << "\n"
          << db_.user << "\n"
          << db_.password << "\n"
          << libId_ << " " << sales_->GetId() << "\n";
    }
    setenv(kSecondProcess, Folder().c_str(), 1);
    std::string output;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const int status = pm::test::RunTestInChild(
        std::string(info->test_suite_name()) + "." + body + "/" + pm::dbtest::NameOf(GetParam()), 0,
        &output);
    unsetenv(kSecondProcess);
    ASSERT_EQ(status, 0) << output;
    ASSERT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  CGVRepository* repo_ = nullptr;
  CQNLibrary* sales_ = nullptr;
  DWORD libId_ = 0;
  bool second_ = false;
  bool connected_ = false;
  QMainWindow* main_ = nullptr;
  ProgramDialogs saveAs_;
  pm::repository::RepositoryDialogHost* previousDialogs_ = nullptr;
  std::vector<std::string> menus_;
};

const std::string kBox = "D\tDelete XVBox Bill customer";
const std::string kRename = "U\tChange XVActivity Ship goods name to Ship the goods";
const std::string kArrow = "C\tCreate XVArrow Packing list ";
const std::string kDecomposition = "D\tDelete XVDiagram Bill customer";

// What a review window showed: its caption, the rows of its primary list
// at first, and for each change row (the deleted box, the rename, the new
// arrow) the rows after a click on its marker and after Left and Right on
// that row.
struct Opened {
  ReviewRows clicked, closedByLeft, openedByRight;
};
struct Seen {
  int shown = 0;
  std::string caption, heading;
  ReviewRows top;
  std::map<std::string, Opened> opened;
};

// Looks at the primary list of a review window and opens each change row
// by a click on its marker, closes it by Left and opens it by Right, then
// closes it again by Left; pictures the window with the box row open;
// cancels the review.
void LookAtTheReview(CUpdateFrame* frame, CUpdateScript& list, CUpdateScriptListBox& box,
                     Seen& seen, const std::string& picture) {
  seen.caption = pm::repochanges::ReviewCaption(frame);
  seen.top = ReviewRows::Of(list);
  auto* view = qobject_cast<QAbstractItemView*>(box.GetWidget());
  for (const std::string& change : {kRename, kArrow, kBox}) {
    const int row = ReviewRows::Of(list).Row(change);
    if (view == nullptr || row < 0) continue;
    Opened& opened = seen.opened[change];
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    const QPoint marker(box.MarkerLeft(row) + 4 - view->horizontalScrollBar()->value(),
                        rect.bottom() - 4);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, marker);
    pm::repochanges::ReviewSettle(20);
    opened.clicked = ReviewRows::Of(list);
    if (change == kBox) pm::repochanges::ReviewGrab(frame, picture);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Left);
    opened.closedByLeft = ReviewRows::Of(list);
    QTest::keyClick(view, Qt::Key_Right);
    opened.openedByRight = ReviewRows::Of(list);
    QTest::keyClick(view, Qt::Key_Left);
  }
  if (seen.opened.count(kBox) == 0) pm::repochanges::ReviewGrab(frame, picture);
  pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdCancel);
}

// A review driver for a window of one script (Review Changes, Version
// Differences): looked at as above and pictured to `picture`; any other
// window is cancelled.
std::function<void(CUpdateFrame*)> LookingAtTheScript(Seen& seen, const std::string& picture) {
  return [&seen, picture](CUpdateFrame* frame) {
    ++seen.shown;
    pm::repochanges::ReviewGuard(frame, 60000);
    pm::repochanges::ReviewSettle(50);
    auto* single = dynamic_cast<CSingleScriptFrame*>(frame);
    if (single == nullptr)
      return pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdCancel), void();
    seen.heading = single->View()->HeadingText();
    LookAtTheReview(frame, single->View()->List(), single->View()->ListBox(), seen, picture);
  };
}

// The rows shown under a change's row once it is open, up to the next row
// of the top level.
std::vector<std::string> Under(const Seen& seen, const std::string& change) {
  std::vector<std::string> under;
  const auto it = seen.opened.find(change);
  if (it == seen.opened.end()) return under;
  const ReviewRows& clicked = it->second.clicked;
  const int row = clicked.Row(change);
  for (std::size_t i = static_cast<std::size_t>(row) + 1;
       row >= 0 && i < clicked.rows.size() && seen.top.Row(clicked.rows[i]) < 0; ++i)
    under.push_back(clicked.rows[i]);
  return under;
}

// The top level a window shows after the rename, the deleted box and the
// new arrow: each change a row with its marker, the deleted box's
// decomposition under the box's row (not at the top level), and no row of
// the save's bookkeeping holds anything; each change row opens by a click
// on its marker and by Right, and closes by Left.
void ExpectTheEditsAtTheTopLevel(const Seen& seen) {
  const std::string listed = ::testing::PrintToString(seen.top.rows);
  for (const std::string& change : {kBox, kRename, kArrow}) {
    EXPECT_GE(seen.top.Row(change), 0) << change << " at the top level of " << listed;
    EXPECT_TRUE(seen.top.Marked(change)) << change << " has its marker in " << listed;
  }
  EXPECT_LT(seen.top.Row(kDecomposition), 0) << listed;
  // The arrows at the deleted box went with it: their name scopes' deletes.
  for (const char* arrow : {"Goods", "Invoice"}) {
    const std::string deleted = std::string("D\tDelete XVArrowNameScope ") + arrow;
    EXPECT_TRUE(std::any_of(seen.top.rows.begin(), seen.top.rows.end(),
                            [&](const std::string& row) { return row.rfind(deleted, 0) == 0; }))
        << deleted << " in " << listed;
  }
  for (const std::string& row : seen.top.rows)
    if (IsBookkeepingRow(row)) {
      EXPECT_FALSE(seen.top.Marked(row)) << row << " holds nothing";
    }
  // The editor keeps the box's activity in the model, its box type going to
  // 0 with the box; the decomposition goes with the box.
  EXPECT_EQ(Under(seen, kBox),
            (std::vector<std::string>{"U\tSet XVActivity Bill customer 'XVBoxType' property to 0",
                                      kDecomposition}))
      << listed;
  for (const std::string& change : {kBox, kRename, kArrow}) {
    SCOPED_TRACE(change);
    const auto it = seen.opened.find(change);
    ASSERT_NE(it, seen.opened.end());
    EXPECT_FALSE(Under(seen, change).empty())
        << "its marker opened it: " << ::testing::PrintToString(it->second.clicked.rows);
    EXPECT_FALSE(it->second.clicked.Marked(change)) << "an open row shows a minus";
    EXPECT_EQ(it->second.closedByLeft.rows, seen.top.rows) << "Left closed it";
    EXPECT_EQ(it->second.openedByRight.rows, it->second.clicked.rows) << "Right opened it";
  }
}

// Quillon > Save As... into the library that keeps versions, Ctrl+S and
// Cancel (the model keeps its name, and the Quillon > Save below stores
// it), the edits on A0, then Quillon > Review Changes...; Quillon > Save, and Quillon >
// Versions... comparing the kept version with the model; another process
// moves a box and saves, and Quillon > Refresh...: each window shows what
// changed at its top level, a deleted box with its decomposition under it,
// and the refresh's pane of this program's own changes is empty.
TEST_P(ProgramReviewTest, TheReviewWindowsReachedByTheMenuShowEachChange) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_TheReviewWindowsOfTheProgram");
}

// The body of the test above, in its own process.
TEST_P(ProgramReviewTest, DISABLED_TheReviewWindowsOfTheProgram) {
  if (!connected_ || second_) GTEST_SKIP() << "run by the test of the review windows";
  // Quillon > Save As...
  sModel* stored = SaveTheSampleAs();
  ASSERT_NE(stored, nullptr);
  const XVQNModelBlock* block = ModelBlockOf(stored);
  // Ctrl+S and Cancel.
  const std::string name = CtrlSAndCancel(stored);

  // The edits on A0.
  const int a0 = PageWithBox(stored, "Bill customer");
  ASSERT_GE(a0, 0);
  xvflow::PageEdit edit{stored, a0};
  // The rename as the program's rename routines store it.
  ASSERT_EQ(gp_cm, stored);
  const int shipping = stored->dgrs[a0].page->dabs[edit.Box("Ship goods")].actid;
  pm::shell::set_activity_name(shipping, pm::procdata::DupText("Ship the goods"));
  ASSERT_STREQ(stored->acts[shipping].name, "Ship the goods");
  ASSERT_FALSE(edit.Links("Goods").empty());
  ASSERT_FALSE(edit.Links("Invoice").empty());
  // The box deleted in its window: a click on it, then Del; its
  // decomposition is not kept for pasting (No), the selection and then the
  // activity with its decomposition are deleted (Yes, Yes).
  CChildFrame* window = pm::test::ActivateDiagram(frame_, stored, a0);
  ASSERT_NE(window, nullptr);
  {
    const int* r = stored->dgrs[a0].page->dabs[edit.Box("Bill customer")].rect;
    pm::test::LeftClickAt(window->GetView()->GetWidget(),
                          pm::test::ViewPoint(window, (r[0] + r[2]) / 2, (r[1] + r[3]) / 2));
  }
  const std::size_t asked = (*boxes_)->Calls().size();
  for (int answer : {IDNO, IDYES, IDYES}) (*boxes_)->Answer(answer);
  QTest::keyClick(window->GetView()->GetWidget(), Qt::Key_Delete);
  QApplication::processEvents();
  ASSERT_LT(edit.Box("Bill customer"), 0) << Boxes();
  // The arrows at the box went with it.
  EXPECT_TRUE(edit.Links("Goods").empty());
  EXPECT_TRUE(edit.Links("Invoice").empty());
  EXPECT_EQ((*boxes_)->Calls().size(), asked + 3) << Boxes();
  EXPECT_EQ((*boxes_)->Pending(), 0u);
  ASSERT_NO_FATAL_FAILURE(edit.NewArrowToTheRightBorder("Ship the goods", "Packing list"));
  dirty_dgr_graphic(stored, a0);
  stored->mflags |= kModelChanged;

  // Quillon > Review Changes...
  Seen review;
  pm::repochanges::SetReviewDriverForTests(
      LookingAtTheScript(review, "/tmp/program_review_changes.png"));
  ASSERT_TRUE(Quillon(Qt::Key_H)) << Boxes();
  pm::repochanges::SetReviewDriverForTests(nullptr);
  ASSERT_EQ(review.shown, 1) << Boxes() << LastLogged();
  EXPECT_NE(review.caption.find("Review Changes"), std::string::npos) << review.caption;
  // The top line names the model reviewed, not the repository.
  EXPECT_EQ(review.heading, "Updates to XVModel " + name);
  ExpectTheEditsAtTheTopLevel(review);

  // Quillon > Save: the version before the edits is kept.
  int saves = 0;
  const unsigned long before = block->unit->GetObjectA()->GetVersion();
  const std::string saveDialogs = SaveByTheMenu(&saves);
  sModel* saved = g_cww != nullptr ? g_cww->model : nullptr;
  ASSERT_NE(saved, nullptr);
  ASSERT_NE(ModelBlockOf(saved), nullptr);
  EXPECT_EQ(ModelBlockOf(saved)->unit->GetObjectA()->GetVersion(), before + 1)
      << saveDialogs << Boxes() << LastLogged();
  EXPECT_EQ(repocore_test::QueryRows("SELECT ObjectName FROM qnObject WHERE ObjectName LIKE "
                                     "'Version %'"),
            std::vector<std::string>{"Version 1"});
  ExpectTheStoredName(saved, name);

  // Quillon > Versions..., "Version 1" and the model compared.
  Seen differences;
  pm::repochanges::SetReviewDriverForTests(
      LookingAtTheScript(differences, "/tmp/program_version_differences.png"));
  bool managed = false;
  std::string dialogs;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    dialogs += q.windowTitle().toStdString() + " | ";
    auto* d = dynamic_cast<CQNSelectDiffDlg*>(CWnd::FromWidget(&q));
    if (d == nullptr) return q.reject();
    managed = true;
    d->Tree().OpenAll();
    xvflow::PickLine(*d, "Version 1");
    xvflow::PickLine(*d, "Order handling", true);
    xvflow::ClickButton(*d, IDC_STD_DIFF);
    if (q.isVisible()) d->EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(Quillon(Qt::Key_V)) << Boxes();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  pm::repochanges::SetReviewDriverForTests(nullptr);
  ASSERT_TRUE(managed) << "dialogs: " << dialogs << " boxes: " << Boxes();
  ASSERT_EQ(differences.shown, 1) << Boxes() << LastLogged();
  EXPECT_NE(differences.caption.find("Version Differences"), std::string::npos)
      << differences.caption;
  EXPECT_EQ(differences.heading, "Updates to XVModel " + name);
  // Each side named as the version list shows it: the model's line is the
  // current version, "Version 1" the kept one.
  bool computing = false;
  for (CMessage* m : CMessage::m_EventLog)
    if (m != nullptr && m->GetMessageText() == "Computing Quillon XVModel differences between " +
                                                   name + " and Version 1")
      computing = true;
  EXPECT_TRUE(computing) << LastLogged();
  ExpectTheEditsAtTheTopLevel(differences);

  // Another process moves a box and saves; Quillon > Refresh...
  ASSERT_NO_FATAL_FAILURE(AnotherProcessMovesABoxAndSaves());
  int refreshes = 0;
  std::string caption;
  std::vector<std::string> own, server;
  ReviewRows serverTop;
  pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
    ++refreshes;
    pm::repochanges::ReviewGuard(frame, 60000);
    pm::repochanges::ReviewSettle(50);
    caption = pm::repochanges::ReviewCaption(frame);
    if (auto* both = dynamic_cast<CParallelScriptFrame*>(frame)) {
      for (int i = 0; i < both->Left()->List().RowCount(); ++i)
        if (both->Left()->List().RowRecord(i) != nullptr)
          own.push_back(both->Left()->List().RowText(i));
      serverTop = ReviewRows::Of(both->Right()->List());
      for (const std::string& row : serverTop.rows)
        if (row.find_first_not_of("\t ") != std::string::npos) server.push_back(row);
    }
    pm::repochanges::ReviewGrab(frame, "/tmp/program_refresh.png");
    pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdCancel);
  });
  ASSERT_TRUE(Quillon(Qt::Key_F)) << Boxes();
  pm::repochanges::SetReviewDriverForTests(nullptr);
  ASSERT_EQ(refreshes, 1) << Boxes() << LastLogged();
  EXPECT_NE(caption.find("Refresh"), std::string::npos) << caption;
  const std::string listed = ::testing::PrintToString(server);
  EXPECT_EQ(own, std::vector<std::string>{}) << "server pane: " << listed;
  EXPECT_NE(std::find_if(server.begin(), server.end(),
                         [](const std::string& row) {
                           return row.find("XVBox") != std::string::npos &&
                                  row.find("'XVBoxCoordinates'") != std::string::npos;
                         }),
            server.end())
      << listed;
  for (const std::string& row : serverTop.marked)
    EXPECT_FALSE(IsBookkeepingRow(row)) << row << " in " << listed;
  EXPECT_EQ(menus_, std::vector<std::string>(5, "Quillon"));
}

// On an X server under a window manager: Review Changes, Version
// Differences, Refresh and Conflict Resolution, each reached by the menu,
// have the main window as their transient parent and stay above it after a
// click on the main window (which the review disables).
TEST_P(ProgramReviewTest, TheChangeControlWindowsStayAboveTheMainWindow) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  XDesktop desktop;
  if (desktop.Display().empty()) GTEST_SKIP() << "needs Xvfb, openbox, xdotool and xprop";
  const char* platform = std::getenv("PM_TEST_QPA");
  const std::string was = platform != nullptr ? platform : "";
  setenv("PM_TEST_QPA", "xcb", 1);
  RunInItsOwnProcess("DISABLED_TheChangeControlWindowsOnTheDesktop");
  if (platform != nullptr)
    setenv("PM_TEST_QPA", was.c_str(), 1);
  else
    unsetenv("PM_TEST_QPA");
}

TEST_P(ProgramReviewTest, DISABLED_TheChangeControlWindowsOnTheDesktop) {
  if (!connected_ || second_) GTEST_SKIP() << "run by the test of the change-control windows";
  ASSERT_TRUE(pm::repochanges::ReviewOnTheDesktop());
  main_->setGeometry(40, 60, 1100, 760);
  pm::repochanges::ReviewSettle(300);
  const WId mainId = main_->winId();
  struct Shown {
    std::string caption;
    bool qtParent = false;
    std::vector<WId> transientFor;
    bool clicked = false;
    bool aboveAfterClick = false;
    bool mainDisabled = false;
    // Above the main window after the main window is activated (as a task
    // bar or Alt+Tab does), after a click on its own title bar and after
    // Alt+Tab; closed by the window manager (Alt+F4).
    bool aboveAfterActivate = false, aboveAfterTitle = false, aboveAfterAltTab = false;
    bool closedByTheManager = false;
    std::chrono::steady_clock::time_point closeSent;
    // Review Changes minimized, then the main window activated.
    bool minimized = false, aboveAfterRestore = false;
    // After the window closed: the main window enabled and active.
    bool mainEnabledAfter = false, mainActiveAfter = false, modelMenusAfter = false;
  };
  std::map<std::string, Shown> shown;
  // Looks at the window, clicks the main window beside it, looks again,
  // pictures the screen and cancels.
  auto check = [&](const std::string& name) {
    return [&, name](CUpdateFrame* frame) {
      Shown& seen = shown[name];
      pm::repochanges::ReviewGuard(frame, 20000);
      pm::repochanges::ReviewSettle(600);
      seen.caption = pm::repochanges::ReviewCaption(frame);
      QMainWindow* review = frame->MainWindow();
      if (review == nullptr)
        return pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdCancel), void();
      seen.qtParent = review->windowHandle() != nullptr &&
                      review->windowHandle()->transientParent() == main_->windowHandle();
      // The windows it is transient for, up to the first that is not.
      for (WId at = review->winId(); seen.transientFor.size() < 4;) {
        const std::vector<WId> up = XWindows(XProperty(at, "WM_TRANSIENT_FOR"));
        if (up.size() != 1) break;
        seen.transientFor.push_back(at = up[0]);
      }
      seen.mainDisabled = !main_->isEnabled();
      // A point of the main window that the review does not cover: its
      // title bar or a corner of it.
      const QRect over = review->frameGeometry().adjusted(-4, -4, 4, 4);
      const QRect under = main_->frameGeometry();
      for (const QPoint& at :
           {QPoint(under.left() + 60, under.top() + 8), QPoint(under.right() - 80, under.top() + 8),
            QPoint(under.left() + 20, under.bottom() - 20),
            QPoint(under.right() - 20, under.bottom() - 20)})
        if (!over.contains(at)) {
          seen.clicked = pm::repochanges::ReviewClickScreen(at.x(), at.y(), false);
          break;
        }
      // Above the main window and any window between (the Versions dialog).
      auto above = [&] {
        pm::repochanges::ReviewSettle(600);
        const std::vector<WId> stack = XWindows(XProperty(0, "_NET_CLIENT_LIST_STACKING"));
        const auto reviewAt = std::find(stack.begin(), stack.end(), review->winId());
        bool over = reviewAt != stack.end() && !seen.transientFor.empty();
        for (WId owner : seen.transientFor) {
          const auto ownerAt = std::find(stack.begin(), stack.end(), owner);
          if (ownerAt == stack.end() || ownerAt > reviewAt) over = false;
        }
        return over;
      };
      seen.aboveAfterClick = above();
      pm::repochanges::ReviewGrabScreen("/tmp/program_desktop_" + name + ".png");
      QProcess::execute("xdotool", {"windowactivate", QString::number(mainId)});
      seen.aboveAfterActivate = above();
      pm::repochanges::ReviewGrabScreen("/tmp/program_desktop_" + name + "_activated.png");
      const QRect own = review->frameGeometry();
      pm::repochanges::ReviewClickScreen(own.center().x(), own.top() + 8, false);
      seen.aboveAfterTitle = above();
      pm::repochanges::ReviewPressKey("alt+Tab");
      seen.aboveAfterAltTab = above();
      // Minimized by its title bar's button, then the main window activated
      // (its task bar entry): the review comes back above it.
      if (name == "review_changes") {
        pm::repochanges::ReviewClickScreen(own.right() - 43, own.top() + 8, false);
        pm::repochanges::ReviewSettle(600);
        seen.minimized =
            XProperty(review->winId(), "_NET_WM_STATE").find("HIDDEN") != std::string::npos;
        pm::repochanges::ReviewGrabScreen("/tmp/program_desktop_" + name + "_minimized.png");
        QProcess::execute("xdotool", {"windowactivate", QString::number(mainId)});
        seen.aboveAfterRestore =
            above() &&
            XProperty(review->winId(), "_NET_WM_STATE").find("HIDDEN") == std::string::npos;
        pm::repochanges::ReviewGrabScreen("/tmp/program_desktop_" + name + "_restored.png");
      }
      // Closed as the window manager closes it, with the review active: by
      // Alt+F4 or by the close button of its title bar. The review's loop
      // ends once this driver returns; the guard would end it much later.
      pm::repochanges::ReviewClickScreen(own.center().x(), own.top() + 8, false);
      pm::repochanges::ReviewSettle(300);
      if (name == "review_changes" || name == "refresh")
        pm::repochanges::ReviewPressKey("alt+F4");
      else
        pm::repochanges::ReviewClickScreen(own.right() - 10, own.top() + 8, false);
      seen.closeSent = std::chrono::steady_clock::now();
    };
  };

  sModel* stored = SaveTheSampleAs();
  ASSERT_NE(stored, nullptr);
  // Ctrl+S and File > Save on the stored model (it has no file) bring the
  // Save As dialog; closed by Escape, by the window manager or by a click on
  // Cancel, the model keeps its name, its captions and its binding, and the
  // next Quillon > Save stores that name.
  const std::string name = stored->name != nullptr ? stored->name : "";
  EXPECT_EQ(name.find("Quillon:"), std::string::npos) << name;
  pm::platform::ui::SetDialogDriver(nullptr);
  const DialogClose ways[] = {{"Ctrl+S, Escape", {"ctrl+s"}, "Escape"},
                              {"Ctrl+S, the window manager's close", {"ctrl+s"}, "alt+F4"},
                              {"Ctrl+S, Cancel", {"ctrl+s"}, ""},
                              {"File > Save by its keys, Escape", {"alt+f", "s"}, "Escape"}};
  int closes = 0;
  for (const DialogClose& way : ways) {
    SCOPED_TRACE(way.what);
    bool leftOpen = false;
    const std::string caption = OpenAndCloseTheSaveAs(
        main_, way, "/tmp/program_desktop_save_as_" + std::to_string(closes++) + ".png", &leftOpen);
    EXPECT_NE(caption.find("Save As"), std::string::npos) << "no Save As: " << caption << Boxes();
    EXPECT_FALSE(leftOpen) << "the user's close left the dialog open";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(g_cww != nullptr ? g_cww->model : nullptr, stored);
    EXPECT_EQ(std::string(stored->name != nullptr ? stored->name : ""), name);
    EXPECT_NE(ModelBlockOf(stored), nullptr) << "bound to the repository";
    EXPECT_EQ(AddressCaptions(), "");
    EXPECT_TRUE(main_->isEnabled());
  }
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  stored->mflags |= kModelChanged;
  int stores = 0;
  SaveByTheMenu(&stores);
  ExpectTheStoredName(stored, name);
  // File > Save As... to a file by its keys: the model becomes the file's;
  // File > Close; opened again from the repository it has its name, and the
  // repository holds that name.
  const std::string file = (pm::test::TempDir() / "stored_as_file.xv1").string();
  pm::platform::ui::SetDialogDriver([file](QDialog& d) {
    auto* f = dynamic_cast<QFileDialog*>(&d);
    if (f == nullptr) return d.reject();
    f->selectFile(QString::fromStdString(file));
    d.accept();
  });
  main_->activateWindow();
  for (const char* key : {"alt+f", "a"}) pm::repochanges::ReviewPressKey(key);
  pm::repochanges::ReviewSettle(500);
  EXPECT_TRUE(std::filesystem::exists(file)) << Boxes();
  EXPECT_EQ(ModelBlockOf(g_cww != nullptr ? g_cww->model : nullptr), nullptr) << "a file's model";
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  for (const char* key : {"alt+f", "c"}) pm::repochanges::ReviewPressKey(key);
  pm::repochanges::ReviewSettle(500);
  EXPECT_EQ(gp_modelhead, nullptr) << "File > Close closed the model: " << Boxes();
  ASSERT_EQ(pm::repository::open_model_by_name("Sales", "Order handling"), 1) << LastLogged();
  pm::repochanges::ReviewSettle(300);
  stored = g_cww != nullptr ? g_cww->model : nullptr;
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(std::string(stored->name != nullptr ? stored->name : ""), name);
  EXPECT_NE(ModelBlockOf(stored), nullptr);
  EXPECT_EQ(AddressCaptions(), "");
  ExpectTheStoredName(stored, name);

  const int a0 = PageWithBox(stored, "Ship goods");
  ASSERT_GE(a0, 0);
  pm::shell::set_activity_name(
      stored->dgrs[a0].page->dabs[xvflow::PageEdit{stored, a0}.Box("Ship goods")].actid,
      pm::procdata::DupText("Ship the goods"));
  stored->mflags |= kModelChanged;

  // After a window closed: the main window enabled and active again.
  auto after = [&](const std::string& name) {
    Shown& seen = shown[name];
    seen.closedByTheManager =
        std::chrono::steady_clock::now() - seen.closeSent < std::chrono::seconds(5);
    pm::repochanges::ReviewSettle(600);
    seen.mainEnabledAfter = main_->isEnabled();
    seen.mainActiveAfter = main_->isActiveWindow();
    // The model window's menu bar, not the frame's own.
    for (QAction* menu : main_->menuBar()->actions())
      if (pm::test::Plain(menu->text()) == "Diagram") seen.modelMenusAfter = true;
    pm::repochanges::ReviewGrabScreen("/tmp/program_desktop_" + name + "_after.png");
  };
  // Quillon > Review Changes...
  pm::repochanges::SetReviewDriverForTests(check("review_changes"));
  ASSERT_TRUE(Quillon(Qt::Key_H)) << Boxes();
  after("review_changes");
  // Quillon > Save, then Quillon > Versions... with the kept version.
  int saves = 0;
  SaveByTheMenu(&saves);
  pm::repochanges::SetReviewDriverForTests(check("version_differences"));
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = dynamic_cast<CQNSelectDiffDlg*>(CWnd::FromWidget(&q));
    if (d == nullptr) return q.reject();
    d->Tree().OpenAll();
    xvflow::PickLine(*d, "Version 1");
    xvflow::PickLine(*d, "Order handling", true);
    xvflow::ClickButton(*d, IDC_STD_DIFF);
    if (q.isVisible()) d->EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(Quillon(Qt::Key_V)) << Boxes();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  after("version_differences");
  // Another process moves the first box of a page and saves; Quillon >
  // Refresh...
  ASSERT_NO_FATAL_FAILURE(AnotherProcessMovesABoxAndSaves(false));
  pm::repochanges::SetReviewDriverForTests(check("refresh"));
  ASSERT_TRUE(Quillon(Qt::Key_F)) << Boxes();
  after("refresh");
  // The same box moved here too, and Quillon > Save: the move on both sides
  // is a conflict.
  sModel* stale = g_cww != nullptr ? g_cww->model : nullptr;
  ASSERT_NE(stale, nullptr);
  for (int i = 0; i < stale->dgrslots; ++i) {
    sPage* page = stale->dgrs[i].page;
    if (page == nullptr || page->ndabs == 0) continue;
    page->dabs[0].rect[1] += 30;
    page->dabs[0].rect[3] += 30;
    dirty_dgr_graphic(stale, i);
    break;
  }
  stale->mflags |= kModelChanged;
  pm::repochanges::SetReviewDriverForTests(check("conflict_resolution"));
  pm::platform::ui::SetDialogDriver([](QDialog& q) {
    if (QAbstractButton* ok = pm::test::ButtonOf(q, "OK"))
      pm::test::Click(ok);
    else
      q.reject();
  });
  EXPECT_TRUE(Quillon(Qt::Key_S)) << Boxes();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  pm::repochanges::SetReviewDriverForTests(nullptr);
  after("conflict_resolution");
  // The stale move is given up, so that the program closes its model.
  if (g_cww != nullptr && g_cww->model != nullptr) g_cww->model->mflags &= ~kModelChanged;

  const std::map<std::string, std::string> captions{{"review_changes", "Review Changes"},
                                                    {"version_differences", "Version Differences"},
                                                    {"refresh", "Refresh"},
                                                    {"conflict_resolution", "Conflict Resolution"}};
  for (const auto& [name, caption] : captions) {
    SCOPED_TRACE(name);
    const auto it = shown.find(name);
    ASSERT_NE(it, shown.end()) << "not shown: " << Boxes() << LastLogged();
    const Shown& seen = it->second;
    EXPECT_NE(seen.caption.find(caption), std::string::npos) << seen.caption;
    if (name == "version_differences") {
      // Run from the Versions dialog, which it stays above; the dialog is
      // the main window's.
      EXPECT_EQ(seen.transientFor.size(), 2u);
      EXPECT_EQ(seen.transientFor.empty() ? 0 : seen.transientFor.back(), mainId)
          << "WM_TRANSIENT_FOR leads to the main window";
    } else {
      EXPECT_TRUE(seen.mainDisabled) << "the review is modal";
      EXPECT_TRUE(seen.qtParent);
      EXPECT_EQ(seen.transientFor, std::vector<WId>{mainId}) << "WM_TRANSIENT_FOR";
    }
    EXPECT_TRUE(seen.clicked) << "no point of the main window to click";
    EXPECT_TRUE(seen.aboveAfterClick) << "the main window rose over the review";
    EXPECT_TRUE(seen.aboveAfterActivate) << "the activated main window rose over the review";
    EXPECT_TRUE(seen.aboveAfterTitle);
    EXPECT_TRUE(seen.aboveAfterAltTab);
    EXPECT_TRUE(seen.closedByTheManager) << "the window manager's close did not close it";
    EXPECT_TRUE(seen.mainEnabledAfter) << "the main window stays disabled";
    EXPECT_TRUE(seen.mainActiveAfter) << "the main window is not active after the close";
    EXPECT_TRUE(seen.modelMenusAfter) << "the model's menus are gone from the menu bar";
    if (name == "review_changes") {
      EXPECT_TRUE(seen.minimized) << "the minimize button did not minimize it";
      EXPECT_TRUE(seen.aboveAfterRestore) << "the main window came back without its review";
    }
  }
}

// The other process of the test above: the program opens the stored model
// by its library and name (what the Open dialog's choice runs), moves the
// first box of a page and saves by Quillon > Save.
TEST_P(ProgramReviewTest, DISABLED_AnotherProcessMovesABoxAndSaves) {
  if (!second_) GTEST_SKIP() << "run by the test of the review windows";
  ASSERT_EQ(pm::repository::open_model_by_name("Sales", "Order handling"), 1) << LastLogged();
  QApplication::processEvents();
  sModel* m = g_cww != nullptr ? g_cww->model : nullptr;
  ASSERT_NE(m, nullptr) << Boxes();
  // The model as the repository holds it after the first process's save:
  // the links and name scopes of the arrows at the deleted box are gone,
  // the new arrow is there.
  if (const char* edits = std::getenv(kReviewEdits); edits != nullptr && *edits == '1') {
    const int a0 = PageWithBox(m, "Ship the goods");
    ASSERT_GE(a0, 0) << Boxes();
    const xvflow::PageEdit stored{m, a0};
    EXPECT_LT(stored.Box("Bill customer"), 0);
    EXPECT_TRUE(stored.Links("Goods").empty());
    EXPECT_TRUE(stored.Links("Invoice").empty());
    EXPECT_FALSE(stored.Links("Packing list").empty());
  }
  for (int i = 0; i < m->dgrslots; ++i) {
    sPage* page = m->dgrs[i].page;
    if (page == nullptr || page->ndabs == 0) continue;
    page->dabs[0].rect[0] += 40;
    page->dabs[0].rect[2] += 40;
    dirty_dgr_graphic(m, i);
    break;
  }
  m->mflags |= kModelChanged;
  const unsigned long before = ModelBlockOf(m)->unit->GetObjectA()->GetVersion();
  int saves = 0;
  const std::string saveDialogs = SaveByTheMenu(&saves);
  sModel* saved = g_cww != nullptr ? g_cww->model : nullptr;
  ASSERT_NE(saved, nullptr);
  ASSERT_NE(ModelBlockOf(saved), nullptr);
  EXPECT_EQ(ModelBlockOf(saved)->unit->GetObjectA()->GetVersion(), before + 1)
      << saveDialogs << Boxes() << LastLogged();
}

// A program that has had no model window opens a kept version from Quillon >
// Versions...: the version's window is a model window like an opened
// model's, with the model menus and Quillon > Save.
TEST_P(ProgramReviewTest, AVersionOpenedAsTheFirstWindowHasTheModelMenus) {
  if (connected_) GTEST_SKIP() << "runs its body in a process of its own";
  RunInItsOwnProcess("DISABLED_AVersionOpenedAsTheFirstWindow");
}

// The body of the test above: the sample stored and saved once more (which
// keeps "Version 1"); another program opens that version.
TEST_P(ProgramReviewTest, DISABLED_AVersionOpenedAsTheFirstWindow) {
  if (!connected_ || second_) GTEST_SKIP() << "run by the test of an opened version";
  sModel* stored = SaveTheSampleAs();
  ASSERT_NE(stored, nullptr);
  const int a0 = PageWithBox(stored, "Ship goods");
  ASSERT_GE(a0, 0);
  pm::shell::set_activity_name(
      stored->dgrs[a0].page->dabs[xvflow::PageEdit{stored, a0}.Box("Ship goods")].actid,
      pm::procdata::DupText("Ship the goods"));
  stored->mflags |= kModelChanged;
  int saves = 0;
  SaveByTheMenu(&saves);
  ASSERT_EQ(repocore_test::QueryRows("SELECT ObjectName FROM qnObject WHERE ObjectName LIKE "
                                     "'Version %'"),
            std::vector<std::string>{"Version 1"})
      << Boxes() << LastLogged();
  ASSERT_NO_FATAL_FAILURE(RunTheSecondProcess("DISABLED_TheOtherProgramOpensTheVersion"));
}

// The other process of the test above.
TEST_P(ProgramReviewTest, DISABLED_TheOtherProgramOpensTheVersion) {
  if (!second_) GTEST_SKIP() << "run by the test of an opened version";
  ASSERT_EQ(gp_modelhead, nullptr) << "a model window before the version";
  // Quillon > Versions..., "Version 1", Open.
  bool managed = false;
  pm::platform::ui::SetDialogDriver([&](QDialog& q) {
    auto* d = dynamic_cast<CQNSelectDiffDlg*>(CWnd::FromWidget(&q));
    if (d == nullptr) return q.reject();
    managed = true;
    d->Tree().OpenAll();
    xvflow::PickLine(*d, "Version 1");
    xvflow::ClickButton(*d, IDC_STD_OPEN);
    if (q.isVisible()) d->EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(Quillon(Qt::Key_V)) << Boxes();
  pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
  pm::repochanges::ReviewSettle(300);
  ASSERT_TRUE(managed) << Boxes();
  ASSERT_NE(gp_modelhead, nullptr) << "the version did not open: " << Boxes() << LastLogged();
  EXPECT_EQ(g_cww != nullptr ? g_cww->model : nullptr, gp_modelhead) << "not the current window";
  // The model menus on the menu bar.
  std::vector<std::string> bar;
  for (QAction* menu : main_->menuBar()->actions())
    bar.push_back(pm::test::Plain(menu->text()).toStdString());
  EXPECT_NE(std::find(bar.begin(), bar.end(), "Dictionary"), bar.end());
  EXPECT_NE(std::find(bar.begin(), bar.end(), "Diagram"), bar.end());
  // Alt+Q: the Quillon menu offers Save and Close.
  main_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  QTest::keyClick(main_->windowHandle(), Qt::Key_Q, Qt::AltModifier);
  QApplication::processEvents();
  QPointer<QMenu> menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_FALSE(menu.isNull()) << "Alt+Q opened no menu";
  std::map<std::string, bool> items;
  std::string listed;
  for (QAction* item : menu->actions()) {
    const std::string text = pm::test::Plain(item->text()).section('\t', 0, 0).toStdString();
    items[text] = item->isEnabled();
    listed += text + (item->isEnabled() ? " | " : " (off) | ");
  }
  QTest::keyClick(menu->windowHandle(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(items.count("Save...") != 0 && items["Save..."])
      << "Quillon > Save not enabled: " << listed;
  EXPECT_TRUE(items.count("Close...") != 0 && items["Close..."])
      << "Quillon > Close not enabled: " << listed;
}

INSTANTIATE_TEST_SUITE_P(Backends, ProgramReviewTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) { return pm::dbtest::NameOf(info.param); });

}  // namespace
