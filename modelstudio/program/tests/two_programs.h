#pragma once
// Two users of one stored model as two started programs: the program with
// its frame and menus, connected to a real repository of either backend
// (SQLite, PostgreSQL) with a library "Sales" that keeps versions or keeps
// none. The test's body runs in a process of its own (user A); each other
// user is another process of the program running a disabled test of the
// suite, told what to do through files of a shared folder. Quillon > Save
// and Quillon > Review Changes are chosen by Alt+Q and their keys; the
// review windows are driven through the review's test driver.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "modelstudio/program/tests/diagram_driving.h"
#include "modelstudio/program/tests/report_driving.h"
#include "modelstudio/program/tests/user_driving.h"
#include "modelstudio/repository/repository_install.h"
#include "modelstudio/repository/tests/flow_fixture.h"
#include "modelstudio/repository/tests/page_edit.h"
#include "modelstudio/repository/xv_model_block.h"
#include "modelstudio/repository/xv_repository_commands.h"
#include "modelstudio/repository/xv_repository_ui.h"
#include "platform/core/testing/child_process.h"
#include "platform/core/testing/test_env.h"
#include "repository/dbaccess/testing/db_backends.h"
#include "repository/repochanges/review_driver.h"
#include "repository/repochanges/update_frame.h"
#include "repository/repocore/message.h"
#include "repository/repodialogs/model_browser.h"
#include "repository/repodialogs/save_dialogs.h"

namespace two_programs {

using pm::dbtest::Backend;

// The backend and whether the library keeps versions.
using Setting = std::tuple<Backend, bool>;

inline std::string NameOfSetting(const ::testing::TestParamInfo<Setting>& info) {
  return std::string(pm::dbtest::NameOf(std::get<0>(info.param))) +
         (std::get<1>(info.param) ? "Versions" : "NoVersions");
}

// The process's role: set to the shared folder in every other user's
// process; kOwnProcess in the process of the test's body.
constexpr const char* kOtherUser = "PM_TWO_PROGRAMS_OTHER";
constexpr const char* kOwnProcess = "PM_TWO_PROGRAMS_RUN";
constexpr const char* kModelName = "Order fulfilment";

// The messages the repository layer logged, the last ones first.
inline std::string LastLogged() {
  std::string texts;
  int n = 0;
  for (auto it = CMessage::m_EventLog.rbegin(); it != CMessage::m_EventLog.rend() && n < 8; ++it)
    if (*it != nullptr) texts += (*it)->GetMessageText() + " | ", ++n;
  return texts;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
inline void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::ofstream out(file);
  for (const std::string& line : lines) out << line << "\n";
}

struct ProgramDialogs : pm::repository::RepositoryDialogs {
  bool saveAs(HWND parent, DWORD repository, CQNFactoryContext* library, CQNFactoryContext* model,
              const char* query) override {
    return xvflow::ChooseInSaveAs(parent, repository, library, model, query);
  }
};

// What one review window showed and how it was answered.
struct Review {
  std::string caption;
  std::vector<std::string> rows;  // the primary list (with details)
  std::vector<std::string> mine;  // a conflict window's panes
  std::vector<std::string> theirs;
  std::vector<std::string> afterToggle;        // the rows after the user's toggle
  std::vector<std::string> theirsAfterToggle;  // the other user's pane after it
  std::string note, noteAfterToggle;           // the window's note of changes cancelled together
};

class TwoProgramsTest : public pm::test::UserProgramTest,
                        public ::testing::WithParamInterface<Setting> {
 protected:
  Backend backend() const { return std::get<0>(GetParam()); }
  bool keepsVersions() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    other_ = std::getenv(kOtherUser) != nullptr;
    connected_ = other_ || std::getenv(kOwnProcess) != nullptr;
    if (!connected_) return;
    ASSERT_TRUE(started_);
    ASSERT_NE(frame_, nullptr);
    ASSERT_TRUE(frame_->m_bRepositoryAvailable) << "the repository side started";
    std::string why;
    DWORD sales = 0, lib = 0;
    if (other_) {
      std::ifstream in(Folder() / "connection");
      std::getline(in, db_.dataSource);
      std::getline(in, db_.user);
      std::getline(in, db_.password);
      in >> lib >> sales;
      ASSERT_TRUE(in) << "no connection in " << Folder();
    } else {
      pm::dbtest::UsePrivateOdbcConfiguration();
      const pm::dbtest::FreshDatabase* source =
          bridge_backend_test::Template(backend(), &why, "program");
      if (source == nullptr) {
        if (backend() == Backend::kPostgreSQL && !pm::dbtest::ClusterRunning()) GTEST_SKIP() << why;
        FAIL() << why;
      }
      ASSERT_TRUE(pm::dbtest::MakeDatabaseFrom(backend(), *source, &db_, &why)) << why;
    }
    CQNLibrary* opened = nullptr;
    ASSERT_EQ(bridge_backend_test::OpenBridgeRepository(backend(), db_, proc_, repo_, opened, lib),
              "");
    libId_ = opened->GetId();
    opened->Drop();
    sales_ = new CQNLibrary("Sales", repo_, sales);
    if (!other_) {
      ASSERT_EQ(sales_->ServerCreate(), 0);
      LONG id = static_cast<LONG>(sales_->GetId());
      char keep = keepsVersions() ? 1 : 0;
      ASSERT_EQ(CQNObject::ServerCall("qn_Library_Set_Archive", nullptr, 2, 1,
                                      static_cast<void*>(&id), 4, 1, static_cast<void*>(&keep), 1),
                0);
    }
    salesId_ = sales_->GetId();
    app_.StoreCurrentRepository(repo_->GetHandle());
    frame_->m_bConnected = TRUE;
    previousDialogs_ = &pm::repository::CurrentRepositoryDialogHost();
    pm::repository::SetRepositoryDialogHost(&saveAs_);
    xvflow::g_choice = {"Sales", sales_->GetId(), kModelName, 0, true};
    main_ = qobject_cast<QMainWindow*>(frame_->GetWidget());
    ASSERT_NE(main_, nullptr);
    main_->show();
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main_));
  }
  void TearDown() override {
    if (!connected_) return;
    pm::repochanges::SetReviewDriverForTests(nullptr);
    // The program closed without saving: a stored model's close dialog
    // answered "close without saving", a file's question No.
    pm::platform::ui::SetDialogDriver([](QDialog& q) {
      auto* d = dynamic_cast<CDispositionDlg*>(CWnd::FromWidget(&q));
      QAbstractButton* ok = d != nullptr ? pm::test::ButtonOf(q, "OK") : nullptr;
      if (ok == nullptr) return q.reject();
      pm::test::Click(d->GetDlgItem(CDispositionDlg::kDiscard)->GetWidget());
      pm::test::Click(ok);
    });
    if (frame_ != nullptr && ::IsWindow(frame_->m_hWnd)) {
      for (int i = 0; i < 16; ++i) (*boxes_)->Answer(IDNO);
      frame_->SendMessage(WM_CLOSE, 0, 0);
      QApplication::processEvents();
    }
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    g_cww = gp_cww = nullptr;
    if (previousDialogs_ != nullptr) pm::repository::SetRepositoryDialogHost(previousDialogs_);
    const DWORD flags = CMessage::m_nMessageFlags;
    CMessage::m_nMessageFlags |= kMsgNeverDisplay;
    if (sales_ != nullptr && CQNObject::IsValidObject(sales_)) sales_->Drop();
    sales_ = nullptr;
    bridge_backend_test::CloseBridgeRepository(proc_, repo_,
                                               [&] { app_.StoreCurrentRepository(0); });
    CMessage::m_nMessageFlags = flags;
    if (backend() == Backend::kSQLite && !db_.dataSource.empty() && !other_) {
      std::error_code ec;
      std::filesystem::remove(db_.dataSource, ec);
    }
  }

  static std::filesystem::path Folder() {
    if (const char* folder = std::getenv(kOtherUser)) return folder;
    const std::filesystem::path folder = pm::test::TempDir() / "other-program";
    std::filesystem::create_directories(folder);
    return folder;
  }
  // The third line on of the instructions the other process was given.
  static std::vector<std::string> Told() { return ReadLines(Folder() / "told"); }

  // Runs the test's body (the disabled test of that name) in a process of
  // its own.
  void RunInItsOwnProcess(const std::string& body) {
    setenv(kOwnProcess, "1", 1);
    std::string output;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = info->name();
    const std::string suffix = name.substr(name.find('/'));
    const int status = pm::test::RunTestInChild(
        std::string(info->test_suite_name()) + "." + body + suffix, 0, &output);
    unsetenv(kOwnProcess);
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos) GTEST_SKIP() << output;
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
  }
  // The body once per case, each in a process of its own that finds its
  // case's number in `variable` (CaseNumber); `only`, when set in the
  // environment, names the one case to run; the cases from `from` up to
  // `to`.
  void RunEachCaseInItsOwnProcess(const char* variable, const std::vector<std::string>& cases,
                                  const std::string& body, const char* only = nullptr,
                                  std::size_t from = 0, std::size_t to = SIZE_MAX) {
    for (std::size_t i = from; i < cases.size() && i < to; ++i) {
      if (const char* one = only != nullptr ? std::getenv(only) : nullptr;
          one != nullptr && std::stoul(one) != i)
        continue;
      SCOPED_TRACE(cases[i]);
      setenv(variable, std::to_string(i).c_str(), 1);
      RunInItsOwnProcess(body);
      unsetenv(variable);
    }
  }
  static std::size_t CaseNumber(const char* variable) {
    const char* which = std::getenv(variable);
    EXPECT_NE(which, nullptr) << variable;
    return which != nullptr ? std::stoul(which) : 0;
  }
  // Another user: another process of the program runs DISABLED_<user> with
  // the instructions `told`; answers its output.
  std::string OtherUser(const std::string& user, const std::vector<std::string>& told = {}) {
    {
      std::ofstream out(Folder() / "connection");
      out << db_.dataSource << "\n"
          << db_.user << "\n"
          << db_.password << "\n"
          << libId_ << " " << salesId_ << "\n";
    }
    WriteLines(Folder() / "told", told);
    setenv(kOtherUser, Folder().c_str(), 1);
    std::string output;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = info->name();
    const std::string suffix = name.substr(name.find('/'));
    const int status = pm::test::RunTestInChild(
        std::string(info->test_suite_name()) + ".DISABLED_" + user + suffix, 0, &output);
    unsetenv(kOtherUser);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
    return output;
  }

  // Alt+Q opens the Quillon menu; the item's own key chooses it.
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

  // Quillon > Open...'s dialog: the library "Sales" chosen in its tree
  // (depth first); with `model`, the stored model chosen in its list too.
  static void ChooseInSales(CQNModelDialog& d, bool model) {
    CTreeCtrl& tree = d.LibraryTree();
    std::vector<HTREEITEM> items;
    for (HTREEITEM i = tree.GetRootItem(); i != nullptr; i = tree.GetNextSiblingItem(i))
      items.push_back(i);
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (tree.GetItemText(items[k]) == "Sales") {
        tree.SelectItem(items[k]);
        break;
      }
      for (HTREEITEM c = tree.GetChildItem(items[k]); c != nullptr; c = tree.GetNextSiblingItem(c))
        items.push_back(c);
    }
    QApplication::processEvents();
    if (!model) return;
    CListCtrl& list = d.ModelList();
    for (int i = 0; i < list.GetItemCount(); ++i)
      if (list.GetItemText(i, 0) == kModelName && list.GetNextItem(-1, LVNI_SELECTED) != i)
        list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    QApplication::processEvents();
  }

  std::string Boxes() const {
    std::string texts;
    for (const auto& call : (*boxes_)->Calls()) texts += call.text + " | ";
    return texts;
  }

  // The rows of a review window's primary list, View > Details on.
  static std::vector<std::string> RowsOf(CUpdateFrame* frame) {
    constexpr auto kShowDetails = pm::repochanges::kCmdShowDetails;
    std::vector<std::string> rows;
    const bool details = pm::repochanges::ReviewCommand(frame, kShowDetails);
    for (int i = 0; i < pm::repochanges::ReviewRowCount(frame); ++i)
      rows.push_back(pm::repochanges::ReviewRowText(frame, i));
    if (details) pm::repochanges::ReviewCommand(frame, kShowDetails);
    return rows;
  }

  // The texts of the message boxes shown since the `before`th, each
  // followed by " | ".
  std::string SaidSince(std::size_t before) const {
    std::string texts;
    for (std::size_t i = before; i < (*boxes_)->Calls().size(); ++i)
      texts += (*boxes_)->Calls()[i].text + " | ";
    return texts;
  }
  // A conflict window's two panes, this user's and the other users'.
  static void ReadPanes(CUpdateFrame* frame, Review& seen) {
    if (auto* both = dynamic_cast<CParallelScriptFrame*>(frame)) {
      for (int i = 0; i < both->Left()->List().RowCount(); ++i)
        seen.mine.push_back(both->Left()->List().RowText(i));
      for (int i = 0; i < both->Right()->List().RowCount(); ++i)
        seen.theirs.push_back(both->Right()->List().RowText(i));
    }
  }

  // Quillon > Review Changes...: the rows it lists (none when the program
  // said there were no changes); the window cancelled.
  std::vector<std::string> ReviewChanges(std::string* said = nullptr) {
    std::vector<std::string> rows;
    pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
      pm::repochanges::ReviewGuard(frame, 60000);
      pm::repochanges::ReviewSettle(50);
      rows = RowsOf(frame);
      pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdCancel);
    });
    const std::size_t before = (*boxes_)->Calls().size();
    EXPECT_TRUE(Quillon(Qt::Key_H)) << Boxes();
    pm::repochanges::SetReviewDriverForTests(nullptr);
    if (said != nullptr) *said = SaidSince(before);
    return rows;
  }

  // Quillon > Refresh...: what its window showed, answered Apply; *said
  // gets the message boxes' texts.
  std::vector<Review> RefreshByTheMenu(std::string* said = nullptr) {
    std::vector<Review> shown;
    pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
      Review seen;
      pm::repochanges::ReviewGuard(frame, 60000);
      pm::repochanges::ReviewSettle(50);
      seen.caption = pm::repochanges::ReviewCaption(frame);
      seen.rows = RowsOf(frame);
      ReadPanes(frame, seen);
      shown.push_back(seen);
      pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdApply);
    });
    const std::size_t before = (*boxes_)->Calls().size();
    EXPECT_TRUE(Quillon(Qt::Key_F)) << Boxes();
    pm::repochanges::SetReviewDriverForTests(nullptr);
    if (said != nullptr) *said = SaidSince(before);
    return shown;
  }

  // How the user answers the Conflict Resolution window: Apply as it
  // comes, every row kept mine or theirs, Cancel; or row by row (the rows
  // `toggled` names, each clicked and toggled, then Apply or Cancel).
  enum class Answer { kApply, kKeepMine, kKeepTheirs, kCancel, kRowsApply, kRowsCancel };
  // The save dialog's "Review All Changes Before Save" as the next saves set
  // it; unset leaves it as the dialog shows it.
  std::optional<bool> reviewBeforeSave_;
  // The rows toggled one by one: a row is the first of the primary list
  // whose text holds the line; "*retain" and "*cancel" press Retain All
  // or Cancel All instead.
  std::vector<std::string> toggled_;

  // Quillon > Save, its dialogs answered OK; a review window the save shows
  // (Review Changes, Conflict Resolution) is looked at and answered as told.
  // Answers what the windows showed; *said gets the message boxes' texts.
  std::vector<Review> SaveByTheMenu(Answer answer = Answer::kApply, std::string* said = nullptr) {
    std::vector<Review> shown;
    pm::platform::ui::SetDialogDriver([&](QDialog& q) {
      // The save dialog's review box set as the user asked (left as it is
      // otherwise).
      if (reviewBeforeSave_)
        if (QAbstractButton* review = pm::test::ButtonOf(q, "Review All Changes Before Save"))
          if (review->isChecked() != *reviewBeforeSave_) pm::test::Click(review);
      if (QAbstractButton* ok = pm::test::ButtonOf(q, "OK"))
        pm::test::Click(ok);
      else
        q.reject();
    });
    pm::repochanges::SetReviewDriverForTests([&](CUpdateFrame* frame) {
      Review seen;
      pm::repochanges::ReviewGuard(frame, 60000);
      pm::repochanges::ReviewSettle(50);
      seen.caption = pm::repochanges::ReviewCaption(frame);
      seen.note = pm::repochanges::ReviewNote(frame);
      seen.rows = RowsOf(frame);
      ReadPanes(frame, seen);
      // Keep mine: every change of this user's retained (the other side's
      // conflicting ones cancelled); keep theirs: every change of this
      // user's cancelled.
      if (answer == Answer::kKeepMine || answer == Answer::kKeepTheirs) {
        const auto all = answer == Answer::kKeepMine ? pm::repochanges::kCmdRetainAll
                                                     : pm::repochanges::kCmdCancelAll;
        if (!pm::repochanges::ReviewClick(frame, all)) pm::repochanges::ReviewCommand(frame, all);
        pm::repochanges::ReviewSettle(50);
        seen.afterToggle = RowsOf(frame);
        seen.noteAfterToggle = pm::repochanges::ReviewNote(frame);
        if (auto* both = dynamic_cast<CParallelScriptFrame*>(frame))
          for (int i = 0; i < both->Right()->List().RowCount(); ++i)
            seen.theirsAfterToggle.push_back(both->Right()->List().RowText(i));
      }
      if (answer == Answer::kRowsApply || answer == Answer::kRowsCancel) {
        for (const std::string& line : toggled_) {
          if (line == "*retain" || line == "*cancel") {
            const auto all =
                line == "*retain" ? pm::repochanges::kCmdRetainAll : pm::repochanges::kCmdCancelAll;
            if (!pm::repochanges::ReviewClick(frame, all))
              pm::repochanges::ReviewCommand(frame, all);
            pm::repochanges::ReviewSettle(50);
            continue;
          }
          int row = -1;
          for (int i = 0; i < pm::repochanges::ReviewRowCount(frame) && row < 0; ++i)
            if (pm::repochanges::ReviewRowText(frame, i).find(line) != std::string::npos) row = i;
          if (row < 0) {
            ADD_FAILURE() << "no row " << line << " in " << ::testing::PrintToString(seen.rows);
            continue;
          }
          const std::string before = pm::repochanges::ReviewRowText(frame, row);
          pm::repochanges::ReviewClickRow(frame, row, false);
          pm::repochanges::ReviewSettle(50);
          if (!pm::repochanges::ReviewClick(frame, pm::repochanges::kCmdToggle))
            pm::repochanges::ReviewCommand(frame, pm::repochanges::kCmdToggle);
          pm::repochanges::ReviewSettle(50);
          if (pm::repochanges::ReviewRowText(frame, row) == before)
            ADD_FAILURE() << "the toggle left " << before;
        }
        seen.afterToggle = RowsOf(frame);
        seen.noteAfterToggle = pm::repochanges::ReviewNote(frame);
        // A picture of the window after the toggles, to look at.
        if (const char* shot = std::getenv("PM_REVIEW_SHOT"))
          pm::repochanges::ReviewGrab(frame, shot);
        if (auto* both = dynamic_cast<CParallelScriptFrame*>(frame))
          for (int i = 0; i < both->Right()->List().RowCount(); ++i)
            seen.theirsAfterToggle.push_back(both->Right()->List().RowText(i));
        if (std::getenv("PM_SCREENSHOT_DIR") != nullptr)
          pm::repochanges::ReviewGrab(frame, pm::test::ShotPath("conflict_rows_toggled.png"));
      }
      shown.push_back(seen);
      pm::repochanges::ReviewClick(frame, answer == Answer::kCancel || answer == Answer::kRowsCancel
                                              ? pm::repochanges::kCmdCancel
                                              : pm::repochanges::kCmdApply);
    });
    const std::size_t before = (*boxes_)->Calls().size();
    EXPECT_TRUE(Quillon(Qt::Key_S)) << Boxes();
    pm::repochanges::SetReviewDriverForTests(nullptr);
    pm::platform::ui::SetDialogDriver([](QDialog& d) { d.reject(); });
    if (said != nullptr) *said = SaidSince(before);
    return shown;
  }

  // The rich sample opened by its command line and stored by Quillon > Save
  // As... as "Order fulfilment" in "Sales"; the stored model.
  sModel* SaveTheRichSampleAs() {
    if (pm::test::OpenSampleFile("rich.xv1", true) == nullptr)
      return ADD_FAILURE() << "the sample did not open", nullptr;
    if (g_cww == nullptr) return ADD_FAILURE() << "no window of the sample", nullptr;
    if (!Quillon(Qt::Key_A)) return nullptr;
    sModel* stored = g_cww != nullptr ? g_cww->model : nullptr;
    const XVQNModelBlock* block = ModelBlockOf(stored);
    if (block == nullptr || block->unit == nullptr)
      return ADD_FAILURE() << "not stored: " << Boxes() << LastLogged(), nullptr;
    return stored;
  }
  // The stored model opened as the Open dialog's choice opens it.
  sModel* OpenTheStoredModel() {
    if (pm::repository::open_model_by_name("Sales", kModelName) != 1)
      return ADD_FAILURE() << LastLogged(), nullptr;
    QApplication::processEvents();
    sModel* m = g_cww != nullptr ? g_cww->model : nullptr;
    if (m == nullptr || ModelBlockOf(m) == nullptr)
      return ADD_FAILURE() << "not opened: " << Boxes() << LastLogged(), nullptr;
    return m;
  }
  // The model the program's current window shows.
  static sModel* Current() { return g_cww != nullptr ? g_cww->model : nullptr; }

  // SQL on the stored rows.
  static std::vector<std::string> Rows(const std::string& sql) {
    return repocore_test::QueryRows(sql);
  }
  static std::string One(const std::string& sql) {
    const std::vector<std::string> rows = Rows(sql);
    return rows.empty() ? "none" : rows[0];
  }

  pm::dbtest::FreshDatabase db_;
  std::unique_ptr<CQNServerProc> proc_;
  CGVRepository* repo_ = nullptr;
  CQNLibrary* sales_ = nullptr;
  DWORD libId_ = 0;
  DWORD salesId_ = 0;  // kept: the library object may go with a closed program
  bool other_ = false;
  bool connected_ = false;
  QMainWindow* main_ = nullptr;
  ProgramDialogs saveAs_;
  pm::repository::RepositoryDialogHost* previousDialogs_ = nullptr;
};

}  // namespace two_programs
