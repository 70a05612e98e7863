// The browser frame offscreen on the sample repository (a SQLite file made
// once per binary, and a database of the binary's PostgreSQL cluster):
// menus and tool bar, commands and keys, runs with their prompts and
// messages, the results combo, placement, help; grabbed to PNGs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/core/messages.h"
#include "platform/core/resources.h"
#include "platform/core/services.h"
#include "platform/core/testing/test_env.h"
#include "platform/qt/qt_app.h"
#include "platform/qt/qt_commondlg.h"
#include "platform/qt/qt_dialog.h"
#include "platform/qt/qt_menu.h"
#include "platform/qt/qt_preview.h"
#include "reports/reportnav/controls/core/control_messages.h"
#include "reports/reportnav/controls/core/drag_broker.h"
#include "reports/reportnav/export/core/export_target.h"
#include "reports/reportnav/export/core/export_targets.h"
#include "reports/reportnav/folders/core/browse_node.h"
#include "reports/reportnav/folders/core/folder_calls.h"
#include "reports/reportnav/folders/core/output_nodes.h"
#include "reports/reportnav/folders/core/report_node.h"
#include "reports/reportnav/folders/folder_pane.h"
#include "reports/reportnav/folders/folder_tree.h"
#include "reports/reportnav/folders/log_filter_dialog.h"
#include "reports/reportnav/frame/dialogs/display_options_dialog.h"
#include "reports/reportnav/frame/dialogs/icons_dialog.h"
#include "reports/reportnav/frame/dialogs/save_view_dialog.h"
#include "reports/reportnav/frame/editors/query_editor.h"
#include "reports/reportnav/frame/queryframe/core/query_callback.h"
#include "reports/reportnav/frame/queryframe/query_frame.h"
#include "reports/reportnav/host/host_repository.h"
#include "reports/reportnav/host/tests/seed.h"
#include "reports/reportnav/print/core/node_printing.h"
#include "reports/reportnav/print/dialogs/print_commands.h"
#include "reports/reportnav/print/dialogs/print_dialog.h"
#include "reports/reportnav/print/pdf_printer.h"
#include "reports/reportnav/report/core/report.h"
#include "reports/reportnav/report/core/report_parts.h"
#include "reports/reportnav/reportnav_install.h"
#include "reports/reportnav/resultedit/core/edit_operation.h"
#include "reports/reportnav/shell/core/browser_app.h"
#include "reports/reportnav/shell/core/browser_dialogs.h"
#include "reports/reportnav/shell/core/browser_parts.h"
#include "reports/reportnav/shell/core/flat_repository.h"
#include "reports/reportnav/shell/core/message.h"
#include "reports/reportnav/shell/core/report_defs.h"
#include "reports/reportnav/shell/execute_dialog.h"
#include "reports/reportnav/shell/parameter_dialog.h"
#include "reports/reportnav/shell/servers/core/external_server.h"
#include "repository/dbaccess/serverprocs/serverprocs.h"
#include "repository/dbaccess/testing/db_backends.h"

namespace {

using namespace pm::reportnav;
using namespace pm::reportnav::queryframe;
using pm::dbtest::Backend;

int Quiet(SqlStruct*, const char*, LONG, const char*) { return 0; }

AppServerInfo* TypeOfKind(int kind) {
  for (WORD i = 0; i < ExtGetServerTypeCount(); ++i) {
    AppServerInfo* t = ExtFindServerTypeByNdx(i);
    if (t != nullptr && t->DbmsKind == kind) return t;
  }
  return nullptr;
}

// One seeded database per backend and binary.
const pm::dbtest::FreshDatabase* Seeded(Backend backend, std::string* why) {
  static std::map<Backend, pm::dbtest::FreshDatabase> made;
  if (auto it = made.find(backend); it != made.end()) return &it->second;
  pm::dbtest::UsePrivateOdbcConfiguration();
  pm::dbtest::FreshDatabase db;
  if (!pm::dbtest::MakeFreshDatabase(backend, &db, why)) return nullptr;
  if (backend == Backend::kSQLite) {
    // The file outlives each test's own folder.
    static const std::filesystem::path file =
        std::filesystem::path("/tmp") /
        ("reportnav-frame-" + std::to_string(QCoreApplication::applicationPid()) + ".db");
    std::filesystem::remove(file);
    std::atexit([] { std::filesystem::remove(file); });
    db.dataSource = file.string();
  }
  CQNServerProc seed(TypeOfKind(pm::dbtest::DbmsKindOf(backend)));
  if (seed.Init(&Quiet, &Quiet) != kTvrOk ||
      seed.Connect(0, db.user.c_str(), db.password.c_str(), db.dataSource.c_str()) != kTvrOk ||
      !host::SeedRepository(&seed, why)) {
    return nullptr;
  }
  seed.Close();
  return &(made[backend] = db);
}

std::vector<std::string> g_status;
void Status(const char* text) { g_status.push_back(text != nullptr ? text : ""); }
bool g_sessionClosed = false;
int Session(KWBRSESSION* record) {
  if (record == nullptr) {
    g_sessionClosed = true;
    return 1;
  }
  record->session = host::IsConnected() ? host::kHostSession : 0;
  return record->session != 0 ? 1 : 0;
}

void Pump(int ms = 30) {
  QElapsedTimer t;
  t.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    pm::platform::DispatchPostedMessages();
  } while (t.elapsed() < ms);
}

// Every dialog but the execute dialog (which runs its query) takes the
// next scripted step; without one it is cancelled.
class DialogScript {
 public:
  DialogScript() {
    previous_ = pm::platform::ui::SetDialogDriver([this](QDialog& dialog) {
      if (dynamic_cast<CExecuteDlg*>(CWnd::FromOwnWidget(&dialog)) != nullptr) {
        // The frame starts the run when the dialog's loop goes idle.
        if (CQueryFrame* frame = BrowserFrame()) ::SendMessage(frame->m_hWnd, WM_ENTERIDLE, 0, 0);
        return;
      }
      titles.push_back(dialog.windowTitle().toStdString());
      if (steps_.empty()) {
        dialog.reject();
        return;
      }
      auto step = std::move(steps_.front());
      steps_.erase(steps_.begin());
      step(&dialog);
    });
  }
  ~DialogScript() { pm::platform::ui::SetDialogDriver(previous_); }
  void Then(std::function<void(QWidget*)> step) { steps_.push_back(std::move(step)); }
  size_t Left() const { return steps_.size(); }
  std::vector<std::string> titles;

 private:
  pm::platform::ui::DialogDriver previous_;
  std::vector<std::function<void(QWidget*)>> steps_;
};

// The parameter prompt: a value typed and Enter.
std::function<void(QWidget*)> Type(const std::string& value) {
  return [value](QWidget* dialog) {
    QWidget* edit = dialog->findChild<QLineEdit*>();
    if (edit == nullptr) {
      auto* combo = dialog->findChild<QComboBox*>();
      if (combo == nullptr) {
        std::string kids;
        for (QObject* o : dialog->findChildren<QObject*>())
          kids += std::string(o->metaObject()->className()) + " ";
        ADD_FAILURE() << dialog->windowTitle().toStdString() << ": " << kids;
      }
      ASSERT_NE(combo, nullptr);
      edit = combo->lineEdit() != nullptr ? static_cast<QWidget*>(combo->lineEdit()) : combo;
    }
    dialog->activateWindow();
    edit->setFocus();
    QTest::keyClicks(edit, QString::fromStdString(value));
    auto* owner = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(dialog));
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(owner->GetDlgItem(IDOK), nullptr);
    if (!owner->GetDlgItem(IDOK)->IsWindowEnabled())
      ADD_FAILURE() << "OK disabled; text '" << owner->GetDlgItemText(IDC_PARAMETER_VALUE)
                    << "' edit " << edit->metaObject()->className();
    QTest::mouseClick(owner->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  };
}

// The repository's log report as the layer runs it, beside the host's
// queries: listed under the log reports' category; run, it first shows
// the browser's filter call-back a parameter block ("Filter", mode 0),
// makes no table when that answers 0, and always closes the block
// (mode 1).
constexpr const char* kLogReport = "Log Entries By User";
FlatRepositoryCalls g_hostCalls;
HRTM ListWithLogReport(LONG_PTR session) {
  const HRTM list = g_hostCalls.queryList(session);
  const int name = list != 0 ? rtm_col_index(list, "Name") : -1;
  const int author = list != 0 ? rtm_col_index(list, "Author") : -1;
  if (name < 0 || author < 0) return list;
  for (DWORD i = 0; i < rtm_get_nrows(list); ++i)
    if (std::strcmp(rtm_row_val(name, rtm_nth_row(list, i)).AsText(), kLogReport) == 0) return list;
  const HRTMROW row = rtm_row_add(list);
  rtm_row_set(list, row, name, RtmValue::Text(kLogReport));
  rtm_row_set(list, row, author, RtmValue::Text("Quillon Log Reports"));
  return list;
}
HRTM RunWithLogReport(LONG_PTR session, const char* name, const char* argument,
                      KWQUERYPARAMPROC callback, int fetch) {
  if (name == nullptr || std::strcmp(name, kLogReport) != 0)
    return g_hostCalls.queryExecute(session, name, argument, callback, fetch);
  const HRTM users = rtm_create("users", 1, 2);
  rtm_col_add(users, RTM_COL_LONG, "UserId");
  rtm_col_add(users, RTM_COL_STRING, "ObjectName");
  const HRTMROW user = rtm_row_add(users);
  rtm_row_set(users, user, 0, RtmValue::Number(7));
  rtm_row_set(users, user, 1, RtmValue::Text("ann"));
  LOG_FILTER_PARAMS block;
  block.entryCount = 1;
  block.earliest = std::time(nullptr) - 7200;
  block.latest = std::time(nullptr) - 60;
  block.users = users;
  void* context = reinterpret_cast<void*>(session);
  HRTM table = 0;
  if (callback != nullptr && callback(context, "Filter", &block, 0) != 0) {
    table = rtm_create(kLogReport, 1, 1);
    rtm_col_add(table, RTM_COL_STRING, "User");
    rtm_row_set(table, rtm_row_add(table), 0, RtmValue::Text("ann"));
  }
  if (callback != nullptr) callback(context, "Filter", &block, 1);
  rtm_delete(users);
  return table;
}

// A dialog's own button pressed.
std::function<void(QWidget*)> Press(int id) {
  return [id](QWidget* dialog) {
    auto* owner = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(dialog));
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(owner->GetDlgItem(id), nullptr);
    QTest::mouseClick(owner->GetDlgItem(id)->GetWidget(), Qt::LeftButton);
  };
}

class QueryFrameTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    static const bool joined = [] {
      pm::platform::JoinResourceChain(BrowserModule());
      // Keys reach the frame's tables through the application's filter.
      static CWinApp* app = new CWinApp("reportnav_frame_test");
      app->InitApplication();
      // The parts take their places as the library's install puts them.
      InstallReportNav();
      return true;
    }();
    (void)joined;
    box_ = std::make_unique<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>>();
    std::string why;
    const pm::dbtest::FreshDatabase* db = Seeded(GetParam(), &why);
    if (db == nullptr) GTEST_SKIP() << why;
    CMessage::DeleteAll();
    DeleteAllReportDefs();
    ResetBrowserStateForTests();
    host::Connection c;
    c.backend =
        GetParam() == Backend::kSQLite ? host::Backend::kSQLite : host::Backend::kPostgreSQL;
    c.dataSource = db->dataSource;
    c.user = db->user;
    c.password = db->password;
    c.name = "sample";
    c.queryFolder = PM_QUERY_FOLDER;
    ASSERT_TRUE(host::Connect(c, &why)) << why;
    host::InstallHostRepository();
    data_ = pm::test::TempDir() / ("frame-data-" + std::string(pm::dbtest::NameOf(GetParam())));
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    g_status.clear();
    g_sessionClosed = false;
  }
  void TearDown() override {
    ResetBrowser();
    DeleteBrowserParameterTable();
    BrowserResultHistory().Clear();
    host::Disconnect();
    SetFlatRepositoryCalls({});
    ResetBrowserStateForTests();
    box_.reset();
  }
  CQueryFrame* Open(DWORD flags = 0x10) {
    if (OpenBrowser(nullptr, &Session, &Status, nullptr, 0, flags, data_.string().c_str()) != 1)
      return nullptr;
    CQueryFrame* frame = BrowserFrame();
    if (frame != nullptr) frame->MainWindow()->resize(900, 600);
    Pump(60);
    return frame;
  }
  static CBrowseNode* Node(const std::vector<std::string>& names) {
    CBrowseNode* node = Folders().display;
    for (const std::string& name : names) {
      if (node == nullptr) return nullptr;
      node->Populate();
      node = node->FindChild(name);
    }
    return node;
  }
  static std::vector<std::string> GridColumn(CQueryFrame* frame, const char* heading) {
    std::vector<std::string> out;
    report::CReport* r = frame->CurrentReport();
    if (r == nullptr) return out;
    const HRTM table = r->RowSet()->Table();
    int column = -1;
    for (int c = 0; c < rtm_get_ncols(table); ++c)
      if (QString(rtm_col_name(table, c)).compare(heading, Qt::CaseInsensitive) == 0) column = c;
    for (DWORD i = 0; column >= 0 && i < rtm_get_nrows(table); ++i) {
      const HRTMROW row = rtm_nth_row(table, i);
      const RtmValue v = rtm_row_val(column, row);
      out.push_back(rtm_col_type(table, column) == RTM_COL_STRING ? std::string(v.AsText())
                                                                  : std::to_string(v.AsLong()));
    }
    return out;
  }
  void Grab(CQueryFrame* frame, const std::string& name) {
    Pump(50);
    frame->MainWindow()->grab().save(
        QString::fromStdString("/tmp/reportnav_frame_" + name + ".png"));
  }
  // Made after the application object, whose start installs the real box.
  std::unique_ptr<pm::platform::ScopedService<pm::platform::ScriptedMessageBox>> box_;
  std::filesystem::path data_;
};

// The library's install hands every part's host over: none of the shell's,
// the results' or the folder tree's hosts is left at its default.
TEST(BrowserInstall, EveryPartsHostIsInPlace) {
  InstallReportNav();
  struct Case {
    const char* host;
    bool isDefault;
  };
  const Case cases[] = {
      {"frame", dynamic_cast<NoBrowserFrame*>(&FrameHost()) != nullptr},
      {"results", dynamic_cast<NoBrowserResults*>(&ResultsHost()) != nullptr},
      {"folders", dynamic_cast<NoBrowserFolders*>(&FoldersHost()) != nullptr},
      {"servers", dynamic_cast<NoReportServers*>(&ServersHost()) != nullptr},
      {"log filter", dynamic_cast<NoLogFilter*>(&LogFilter()) != nullptr},
      {"export targets", dynamic_cast<NoExportTargets*>(&ExportTargetsOfBrowser()) != nullptr},
      {"edit operations",
       dynamic_cast<report::NoEditOperations*>(&report::EditOperations()) != nullptr},
      {"result nodes", dynamic_cast<report::NoResultNodes*>(&report::ResultNodes()) != nullptr},
      {"result frame", dynamic_cast<report::NoResultFrame*>(&report::ResultFrame()) != nullptr},
      {"find criteria", dynamic_cast<report::NoFindCriteria*>(&report::Criteria()) != nullptr},
      {"find dialogs", dynamic_cast<report::NoFindDialogs*>(&report::FindDialogs()) != nullptr},
      {"heading dialog",
       dynamic_cast<report::NoHeadingDialog*>(&report::HeadingDialogs()) != nullptr},
      {"result grid", dynamic_cast<report::NoResultGrid*>(&report::ResultGrid()) != nullptr},
      {"folder frame", dynamic_cast<NoFolderFrame*>(&FolderFrame()) != nullptr},
      {"query editor", dynamic_cast<NoQueryEditor*>(&QueryEditing()) != nullptr},
      {"available reports", dynamic_cast<NoAvailableReports*>(&AvailableReports()) != nullptr},
      {"delete report", dynamic_cast<NoDeleteReportDialog*>(&DeleteReportDialogs()) != nullptr},
      {"folder list", dynamic_cast<NoFolderList*>(&FolderList()) != nullptr},
      {"node printing", dynamic_cast<NoNodePrinting*>(&NodePrinting()) != nullptr},
      {"display options", dynamic_cast<NoDisplayOptions*>(&DisplayOptions()) != nullptr},
      {"editor windows",
       dynamic_cast<resultedit::NoEditorWindows*>(&resultedit::Editors()) != nullptr},
      {"call-back windows",
       dynamic_cast<NoQueryCallbackWindows*>(&QueryCallbackWindows()) != nullptr},
      {"result copy", dynamic_cast<NoResultCopy*>(&ResultCopy()) != nullptr},
      {"target after HTML", dynamic_cast<NoTargetAfterHtml*>(&TargetAfterHtml()) != nullptr},
      {"folder servers", dynamic_cast<NoFolderServers*>(&FolderServers()) != nullptr},
  };
  for (const Case& c : cases) EXPECT_FALSE(c.isDefault) << c.host;
  // The call-backs need no open frame: log reports ask the Log Select
  // dialog, report runs the frame's prompt.
  EXPECT_EQ(LogFilter().logFilterCallback(), &LogFilterCallback);
  EXPECT_NE(FrameHost().queryParameterCallback(), NoBrowserFrame().queryParameterCallback());
}

TEST_P(QueryFrameTest, MenusToolBarHelpStackAndPanes) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->MainWindow()->windowTitle().toStdString(), "Data Browser");
  // 0x10 with the always-added 0x04 and 0x40: 6014 and 6051 (with one separator) go.
  std::vector<UINT> ids;
  for (int i = 0; i < frame->ToolBar().GetCount(); ++i)
    ids.push_back(frame->ToolBar().GetItemID(i));
  EXPECT_EQ(ids.size(), 20u);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NumberOf(ID_AVAILABLE_REPORTS)), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), NumberOf(ID_SAVE_CHANGES)), 0);
  ASSERT_NE(frame->ResultCombo().Combo(), nullptr);
  EXPECT_EQ(frame->ResultCombo().Combo()->GetWidget()->objectName(), "QueryList");
  QMenu* file = frame->MenuBar()->actions().first()->menu();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->actions().first()->text().toStdString(), "New S&QL Query...");
  EXPECT_EQ(file->actions().first()->data().toUInt(), NumberOf(ID_NEW_SQL_QUERY));
  EXPECT_EQ(frame->FindMenuItem(NumberOf(ID_SAVE_CHANGES)), nullptr);
  EXPECT_EQ(frame->FindMenuItem(NumberOf(ID_AVAILABLE_REPORTS)), nullptr);
  EXPECT_EQ(frame->FindMenuItem(NumberOf(ID_WEB_SITE)), nullptr);
  EXPECT_NE(frame->FindMenuItem(NumberOf(ID_BY_CATEGORY)), nullptr);
  EXPECT_EQ(frame->HelpStack().Ids(), std::vector<HelpId>{kHelpBrowser});
  // The accelerators of table 2086.
  std::vector<UINT> keys;
  for (const auto& a : frame->Accelerators()) keys.push_back(a.cmd);
  EXPECT_NE(std::find(keys.begin(), keys.end(), NumberOf(ID_EDIT_QUERY)), keys.end());
  EXPECT_NE(std::find(keys.begin(), keys.end(), NumberOf(ID_CONTEXT_HELP)), keys.end());
  EXPECT_GT(frame->FolderPane()->GetWidget()->width(), 0);
  EXPECT_GT(frame->ReportPane()->GetWidget()->width(), 0)
      << frame->Splitter().GetWidget()->width() << " pane "
      << frame->FolderPane()->GetWidget()->width() << " min "
      << frame->FolderPane()->GetWidget()->minimumSizeHint().width() << " report visible "
      << frame->ReportPane()->GetWidget()->isVisible() << " parent ok "
      << (frame->ReportPane()->GetWidget()->parentWidget() == frame->Splitter().GetWidget());
  Grab(frame, std::string("open_") + pm::dbtest::NameOf(GetParam()));
}

TEST_P(QueryFrameTest, APromptedRunShowsItsRowsAndAnInjectedValueNone) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CBrowseNode* node = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(node, nullptr);
  DialogScript script;
  script.Then(Type("ACME"));
  ASSERT_EQ(node->Execute(), 1);
  EXPECT_EQ(script.Left(), 0u);
  ASSERT_NE(frame->CurrentReport(), nullptr);
  EXPECT_EQ(GridColumn(frame, "Order"), (std::vector<std::string>{"1", "2", "5"}));
  // 6124 on the status line, the count first.
  EXPECT_NE(std::find(g_status.begin(), g_status.end(), "3 rows returned by report 'By Customer' "),
            g_status.end());
  EXPECT_EQ(FormatHistoryEntry(BrowserResultHistory().Paths().front()), "General : By Customer")
      << BrowserResultHistory().Paths().front();
  EXPECT_EQ(frame->ResultCombo().EditText(), "General : By Customer");
  Grab(frame, std::string("by_customer_") + pm::dbtest::NameOf(GetParam()));
  // The same run again asks nothing: the value is remembered.
  ASSERT_EQ(node->Execute(), 1);
  EXPECT_EQ(script.titles.size(), 1u);
  EXPECT_EQ(report::OpenReports().size(), 2u);
  // A value meant to widen the filter is one odd name: no rows, 6123.
  DeleteBrowserParameterTable();
  script.Then(Type("x' or '1'='1"));
  EXPECT_EQ(node->Execute(), 0);
  EXPECT_EQ(report::OpenReports().size(), 2u);
  ASSERT_FALSE((*box_)->Calls().empty());
  EXPECT_EQ((*box_)->Calls().back().text, "Report 'By Customer' returned no rows");
}

// Cancel on a prompt of the run (the Log Select sheet of a log report, a
// report's parameter value) gives the run up: no "returned no rows", no
// result, no history entry; the same report run on with OK shows its rows.
TEST_P(QueryFrameTest, ACancelledPromptEndsTheRunAsCancelledNotAsNoRows) {
  g_hostCalls = Repository();
  FlatRepositoryCalls calls = g_hostCalls;
  calls.queryList = &ListWithLogReport;
  calls.queryExecute = &RunWithLogReport;
  SetFlatRepositoryCalls(calls);
  // The log reports are system reports: shown with the system folders.
  CQueryFrame* frame = Open(0x10 | KWBR_SYSTEM_FOLDERS);
  ASSERT_NE(frame, nullptr);
  CBrowseNode* log = Node({"General", "Quillon Log Reports", kLogReport});
  ASSERT_NE(log, nullptr);
  CBrowseNode* byCustomer = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(byCustomer, nullptr);
  struct Case {
    const char* what;
    CBrowseNode* node;
    std::string prompt;
    std::function<void(QWidget*)> ok;
  };
  const Case cases[] = {
      {"Log Select", log, "Log Select", Press(IDOK)},
      {"parameter value", byCustomer, "", Type("ACME")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t shown = (*box_)->Calls().size();
    const size_t reports = report::OpenReports().size();
    const size_t history = BrowserResultHistory().Paths().size();
    report::CReport* current = frame->CurrentReport();
    DialogScript script;
    script.Then(Press(IDCANCEL));
    EXPECT_EQ(c.node->Execute(), 0);
    ASSERT_EQ(script.titles.size(), 1u);
    if (!c.prompt.empty()) {
      EXPECT_EQ(script.titles[0], c.prompt);
    }
    EXPECT_EQ(script.Left(), 0u);
    for (size_t i = shown; i < (*box_)->Calls().size(); ++i)
      ADD_FAILURE() << "shown: " << (*box_)->Calls()[i].text;
    EXPECT_EQ(report::OpenReports().size(), reports);
    EXPECT_EQ(BrowserResultHistory().Paths().size(), history);
    EXPECT_EQ(frame->CurrentReport(), current);
    // OK on the same prompt runs the report.
    script.Then(c.ok);
    ASSERT_EQ(c.node->Execute(), 1);
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_EQ(report::OpenReports().size(), reports + 1);
    EXPECT_EQ(BrowserResultHistory().Paths().size(), history + 1);
    ASSERT_NE(frame->CurrentReport(), nullptr);
    EXPECT_NE(frame->CurrentReport(), current);
    EXPECT_GT(rtm_get_nrows(frame->CurrentReport()->RowSet()->Table()), 0u);
  }
}

TEST_P(QueryFrameTest, TheLibrarysReportRunsWithoutAPromptOnItsLibrary) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CBrowseNode* root = Folders().repository;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "Quillon sample");
  CBrowseNode* library = Node({"Quillon sample", "Acme Library"});
  ASSERT_NE(library, nullptr);
  EXPECT_NE(Node({"Quillon sample", "Acme Library", "Order Model"}), nullptr);
  CBrowseNode* report = Node({"Quillon sample", "Acme Library", "Open Orders"});
  ASSERT_NE(report, nullptr);
  DialogScript script;
  ASSERT_EQ(report->Execute(), 1);
  EXPECT_TRUE(script.titles.empty());
  EXPECT_EQ(GridColumn(frame, "Customer"), (std::vector<std::string>{"ACME", "ACME", "Initech"}));
  CBrowseNode* other = Node({"Quillon sample", "Globex Library", "Open Orders"});
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->Execute(), 1);
  EXPECT_EQ(GridColumn(frame, "Customer"), (std::vector<std::string>{"Globex", "ACME"}));
}

TEST_P(QueryFrameTest, AdHocRunsEmptyResultsAndWalkingTheResults) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  // The first ad hoc run makes "New Queries", the second goes into it.
  ASSERT_TRUE(frame->ExecuteQueryText("All", "SELECT OrderId AS \"Order\" FROM Orders", ""));
  ASSERT_NE(Folders().newQueries, nullptr);
  CBrowseNode* folder = Folders().newQueries;
  ASSERT_TRUE(frame->ExecuteQueryText(
      "Big", "SELECT OrderId AS \"Order\" FROM Orders WHERE Amount > 100", ""));
  EXPECT_EQ(Folders().newQueries, folder);
  EXPECT_NE(folder->FindChild("All"), nullptr);
  EXPECT_NE(folder->FindChild("Big"), nullptr);
  // Empty: 6123, unless the text holds "^i".
  const size_t shown = (*box_)->Calls().size();
  EXPECT_FALSE(frame->ExecuteQueryText("None", "SELECT OrderId FROM Orders WHERE OrderId < 0", ""));
  ASSERT_EQ((*box_)->Calls().size(), shown + 1);
  EXPECT_EQ((*box_)->Calls().back().text, "Report 'None' returned no rows");
  EXPECT_NE(folder->FindChild("None"), nullptr);  // its node stays
  // A failed run shows why, once, and not that it returned no rows.
  const size_t before = (*box_)->Calls().size();
  EXPECT_FALSE(frame->ExecuteQueryText("Broken", "SELECT OrderId FROM NoSuchTable", ""));
  ASSERT_EQ((*box_)->Calls().size(), before + 1);
  EXPECT_EQ((*box_)->Calls().back().text.find("returned no rows"), std::string::npos)
      << (*box_)->Calls().back().text;
  // Fixed columns leave out the rows whose text is blank (a blank name).
  ASSERT_TRUE(frame->ExecuteQueryText(
      "Names", "SELECT Customer FROM Orders WHERE OrderId < 3 UNION ALL SELECT '   '", ""));
  ASSERT_TRUE(frame->CopyRowsAsText(3, FALSE, FALSE, nullptr, nullptr));
  const std::string copied = QApplication::clipboard()->text().toStdString();
  size_t lines = 0;
  for (size_t at = copied.find("\r\n"); at != std::string::npos; at = copied.find("\r\n", at + 2))
    ++lines;
  EXPECT_EQ(lines, 3u) << copied;  // the heading and the two names
  EXPECT_NE(copied.find("ACME"), std::string::npos) << copied;
  ASSERT_TRUE(
      frame->ExecuteQueryText("Kept", "SELECT OrderId FROM Orders WHERE OrderId < 0 -- ^i", ""));
  EXPECT_EQ(frame->CurrentReport()->GetRowCount(), 0u);
  ASSERT_EQ(report::OpenReports().size(), 4u);
  // Ctrl+Tab: from the last back one, from the first round to the last.
  frame->ShowReport(report::OpenReports()[0]);
  QWidget* grid = frame->OutputView()->Grid().GetWidget();
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(frame->CurrentReport(), report::OpenReports()[3]);
  QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(frame->CurrentReport(), report::OpenReports()[2]);
  // Only the shown result answers the frame's grid.
  EXPECT_EQ(report::OpenReports()[2]->GetOutputList(), &frame->OutputView()->Grid());
  EXPECT_EQ(report::OpenReports()[3]->GetOutputList(), nullptr);
  // Previous after the current result is deleted steps down from the old index.
  frame->ShowReport(report::OpenReports()[3]);
  EXPECT_EQ(CurrentResultIndex(), 3);
  COutputBrowseNode* output = nullptr;
  for (CBrowseNode* c = folder->FindChild("Kept")->FirstChild(); c != nullptr; c = c->NextSibling())
    output = dynamic_cast<COutputBrowseNode*>(c);
  ASSERT_NE(output, nullptr);
  output->Remove();
  EXPECT_EQ(frame->CurrentReport(), nullptr);
  EXPECT_EQ(report::OpenReports().size(), 3u);
  EXPECT_FALSE(frame->IsCommandEnabled(ID_NEXT_REPORT));
  ASSERT_TRUE(frame->IsCommandEnabled(ID_PREVIOUS_REPORT));
  frame->RunCommand(ID_PREVIOUS_REPORT);
  EXPECT_EQ(frame->CurrentReport(), report::OpenReports()[2]);
}

// The right button on a result's column heading: the column menu's items
// are enabled as the grid answers for them inside the frame, and a chosen
// one runs. The frame answered for none of them, so every item was greyed
// and none could be chosen.
TEST_P(QueryFrameTest, TheColumnMenuOfAShownResultOffersItsCommands) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->ExecuteQueryText(
      "Two", "SELECT OrderId AS \"Order\", Customer FROM Orders WHERE OrderId < 3", ""));
  frame::CQueryOutputView* view = frame->OutputView();
  ASSERT_NE(view, nullptr);
  report::CReport* shown = frame->CurrentReport();
  ASSERT_NE(shown, nullptr);
  std::map<std::string, bool> enabled;
  auto previous = pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
    for (QAction* a : menu.Menu()->actions())
      if (!a->isSeparator()) enabled[a->text().toStdString()] = a->isEnabled();
    return NumberOf(frame::ID_COLUMN_HIDE);
  });
  view->SendMessage(controls::WM_HEADING_RBUTTONDOWN, 1, MAKELPARAM(10, 5));
  pm::platform::ui::SetPopupMenuDriver(previous);
  for (const char* item : {"&Hide", "Sort ascending", "Sort descending"})
    EXPECT_TRUE(enabled[item]) << item << " of " << ::testing::PrintToString(enabled);
  Pump();
  pm::platform::DispatchPostedMessages();
  EXPECT_FALSE(shown->IsColumnVisible(1)) << "Hide ran";
}

// What the column menu shows after its commands ran: a collapsed column's
// "Collapse" carries its check (its "Find..." is off), and the grid keeps
// the report's caption after a Hide or a Collapse. The check stayed empty and
// the caption became "Result Set".
TEST_P(QueryFrameTest, TheColumnMenuShowsACollapseAndTheCaptionSurvivesHide) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->ExecuteQueryText(
      "Three", "SELECT OrderId AS \"Order\", Customer, OrderId AS Again FROM Orders", ""));
  frame::CQueryOutputView* view = frame->OutputView();
  ASSERT_NE(view, nullptr);
  report::CReport* shown = frame->CurrentReport();
  ASSERT_NE(shown, nullptr);
  std::string caption;
  ASSERT_TRUE(view->HeadingBar().GetTitle(caption));
  ASSERT_NE(caption.find("Three"), std::string::npos) << caption;
  struct Item {
    bool enabled = false, checked = false;
  };
  std::map<std::string, Item> items;
  UINT choose = 0;
  auto collect = [&](CMenu& menu) -> UINT {
    items.clear();
    for (QAction* a : menu.Menu()->actions())
      if (!a->isSeparator()) items[a->text().toStdString()] = {a->isEnabled(), a->isChecked()};
    return choose;
  };
  auto previous = pm::platform::ui::SetPopupMenuDriver(collect);
  auto rightClick = [&](int position, UINT command) {
    choose = command;
    view->SendMessage(controls::WM_HEADING_RBUTTONDOWN, static_cast<WPARAM>(position),
                      MAKELPARAM(10, 5));
    Pump();
    pm::platform::DispatchPostedMessages();
    Pump();
  };
  // Collapse the Customer column (display position 1).
  rightClick(1, NumberOf(frame::ID_COLUMN_COLLAPSE));
  ASSERT_TRUE(shown->IsColumnCollapsed(1));
  std::string title;
  ASSERT_TRUE(view->HeadingBar().GetTitle(title));
  EXPECT_EQ(title, caption) << "after Collapse";
  rightClick(1, 0);
  EXPECT_TRUE(items["&Collapse"].enabled);
  EXPECT_TRUE(items["&Collapse"].checked) << "a collapsed column shows its check";
  EXPECT_FALSE(items["&Find..."].enabled);
  EXPECT_FALSE(items["&Find..."].checked);
  // Another column shows neither.
  rightClick(2, 0);
  EXPECT_FALSE(items["&Collapse"].checked);
  EXPECT_FALSE(items["&Find..."].checked);
  // Hide the last column: the caption stays the report's.
  rightClick(2, NumberOf(frame::ID_COLUMN_HIDE));
  pm::platform::ui::SetPopupMenuDriver(previous);
  ASSERT_FALSE(shown->IsColumnVisible(2));
  ASSERT_TRUE(view->HeadingBar().GetTitle(title));
  EXPECT_EQ(title, caption) << "after Hide";
  // A column with a find that does not collapse: "Find..." is checked and
  // "Collapse" is off.
  ASSERT_TRUE(frame->ExecuteQueryText("Four", "SELECT OrderId, Customer FROM Orders", ""));
  report::CReport* found = frame->CurrentReport();
  ASSERT_NE(found, nullptr);
  ASSERT_TRUE(found->SetColumnFind(1, "\"ACME\"", 0));
  void* criteria = report::Criteria().makeCriteria(found, found->BuildFindSettingsTable(), 0);
  ASSERT_NE(criteria, nullptr);
  found->SetFindCriteria(criteria);
  ASSERT_TRUE(found->HasColumnFind(1));
  previous = pm::platform::ui::SetPopupMenuDriver(collect);
  rightClick(1, 0);
  pm::platform::ui::SetPopupMenuDriver(previous);
  EXPECT_TRUE(items["&Find..."].enabled);
  EXPECT_TRUE(items["&Find..."].checked) << "a column with a find shows its check";
  EXPECT_FALSE(items["&Collapse"].enabled);
  EXPECT_FALSE(items["&Collapse"].checked);
}

// Previous and Next report show the other result, and the folder tree and
// its description follow it without running anything again. The tree kept
// the result that was shown before.
TEST_P(QueryFrameTest, PreviousAndNextReportMoveTheTreeToTheShownResult) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->ExecuteQueryText("First", "SELECT OrderId FROM Orders", ""));
  ASSERT_TRUE(frame->ExecuteQueryText("Second", "SELECT Customer FROM Orders", ""));
  ASSERT_EQ(report::OpenReports().size(), 2u);
  report::CReport* first = report::OpenReports()[0];
  report::CReport* second = report::OpenReports()[1];
  auto* firstNode = static_cast<CBrowseNode*>(first->OutputNode());
  auto* secondNode = static_cast<CBrowseNode*>(second->OutputNode());
  ASSERT_NE(firstNode, nullptr);
  ASSERT_NE(secondNode, nullptr);
  EXPECT_EQ(frame->CurrentReport(), second);
  ::SendMessage(frame->m_hWnd, WM_COMMAND, NumberOf(ID_PREVIOUS_REPORT), 0);
  Pump();
  EXPECT_EQ(frame->CurrentReport(), first);
  EXPECT_EQ(frame->SelectedNode(), firstNode);
  EXPECT_EQ(report::OpenReports().size(), 2u) << "nothing ran again";
  ::SendMessage(frame->m_hWnd, WM_COMMAND, NumberOf(ID_NEXT_REPORT), 0);
  Pump();
  EXPECT_EQ(frame->CurrentReport(), second);
  EXPECT_EQ(frame->SelectedNode(), secondNode);
  EXPECT_EQ(report::OpenReports().size(), 2u);
}

TEST_P(QueryFrameTest, ExecuteDuringARunCancelsItAndKeysReachTheirCommands) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CBrowseNode* node = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(node, nullptr);
  frame->ResultCombo().AddNode(node);
  ASSERT_TRUE(frame->IsCommandEnabled(ID_EXECUTE));
  DialogScript script;
  bool executing = false, checked = false;
  script.Then([&](QWidget* prompt) {
    executing = frame->IsExecuting();
    checked = frame->IsCommandChecked(ID_EXECUTE);
    // Execute while the run waits for its value: a cancel request.
    ::SendMessage(frame->m_hWnd, WM_COMMAND, NumberOf(ID_EXECUTE), 0);
    Type("ACME")(prompt);
  });
  frame->RunCommand(ID_EXECUTE);
  EXPECT_TRUE(executing);
  EXPECT_TRUE(checked);
  EXPECT_EQ(frame->CurrentReport(), nullptr);
  EXPECT_TRUE(report::OpenReports().empty());
  EXPECT_NE(std::find(g_status.begin(), g_status.end(), "\"Query cancelled\""), g_status.end());
  for (const auto& call : (*box_)->Calls())
    EXPECT_EQ(call.text.find("returned no rows"), std::string::npos);
  EXPECT_FALSE(frame->IsExecuting());
  // Rename and Delete are off while the folder pane is hidden.
  Folders().general->Select(true);
  EXPECT_TRUE(frame->IsCommandEnabled(ID_FOLDERS));
  frame->RunCommand(ID_FOLDERS);
  EXPECT_FALSE(frame->FolderPaneVisible());
  EXPECT_FALSE(frame->IsCommandEnabled(ID_RENAME));
  EXPECT_FALSE(frame->IsCommandEnabled(ID_DELETE));
  frame->RunCommand(ID_NEW_FOLDER);
  EXPECT_NE((*box_)->Calls().back().text.find("You must display the folder tree"),
            std::string::npos);
  frame->RunCommand(ID_FOLDERS);
  EXPECT_TRUE(frame->FolderPaneVisible());
  // Keys: Shift+F1 and Ctrl+Tab reach their commands through the frame's
  // tables; Ctrl+Shift+E is 1144's key (table 2086), sent while the
  // command is enabled (a session exists; the query editor's Edit Query).
  QWidget* grid = frame->OutputView()->Grid().GetWidget();
  grid->setFocus();
  frame->ResetLastCommand();
  QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  Pump();
  EXPECT_EQ(frame->LastCommand(), ID_EDIT_QUERY);
  QTest::keyClick(grid, Qt::Key_F1, Qt::ShiftModifier);
  Pump();
  EXPECT_EQ(frame->LastCommand(), ID_CONTEXT_HELP);
  QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
  Pump();
  EXPECT_EQ(frame->LastCommand(), ID_CYCLE_BACK);
  bool ctrlShiftE = false;
  for (const auto& a : frame->Accelerators())
    if (a.cmd == NumberOf(ID_EDIT_QUERY) && a.key == 'E' && (a.fVirt & FCONTROL) &&
        (a.fVirt & FSHIFT))
      ctrlShiftE = true;
  EXPECT_TRUE(ctrlShiftE);
}

KWBRRC ServerProc(LONG_PTR, LONG_PTR, int message, LONG_PTR a1, LONG_PTR a2, LONG_PTR a3) {
  if (message == 12) {
    // (command offset, help file out, context out)
    (void)a1;
    std::strcpy(reinterpret_cast<char*>(a2), "server.hlp");
    *reinterpret_cast<DWORD*>(a3) = 777;
    return KWBR_OK;
  }
  return KWBR_OK;
}

TEST_P(QueryFrameTest, HelpOfAHighlightedCommandAndTheHelpStack) {
  InitBrowser("browser.hlp");
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  pm::platform::ScopedService<pm::platform::ScriptedHelp> help;
  frame->ShowHelp();
  ASSERT_EQ(help->Calls().size(), 1u);
  EXPECT_EQ(help->Calls().back().data, NumberOf(kHelpBrowser));
  frame->SetHighlightedCommand(ID_PREVIEW);
  frame->ShowHelp();
  EXPECT_EQ(help->Calls().back().data, 32191u);
  frame->SetHighlightedCommand(ID_NEW);  // no help of its own
  frame->ShowHelp();
  EXPECT_EQ(help->Calls().size(), 2u);
  // A server's menu command: the server's help file and context (message 12).
  ASSERT_EQ(RegisterReportServer("Stock Server", 0, "Stock\nCount", 5, &ServerProc), 1);
  ASSERT_FALSE(ExternalServers().empty());
  CExternalServer* server = ExternalServers().back();
  ASSERT_GT(server->CommandCount(), 0u);
  frame->SetHighlightedCommand(server->FirstCommand());
  frame->ShowHelp();
  ASSERT_EQ(help->Calls().size(), 3u);
  EXPECT_EQ(help->Calls().back().file, "server.hlp");
  EXPECT_EQ(help->Calls().back().data, 777u);
  frame->SetHighlightedCommand(kNoCommand);
}

TEST_P(QueryFrameTest, ShiftF1TakesTheNextClickForTheHelpOfWhatItLandsOn) {
  InitBrowser("browser.hlp");
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  pm::platform::ScopedService<pm::platform::ScriptedHelp> help;
  QToolBar* bar = frame->ToolBar().Bar();
  ASSERT_NE(bar, nullptr);
  QWidget* preview = nullptr;
  for (int i = 0; i < frame->ToolBar().GetCount(); ++i)
    if (frame->ToolBar().GetItemID(i) == NumberOf(ID_PREVIEW))
      preview = bar->widgetForAction(frame->ToolBar().ButtonAction(i));
  ASSERT_NE(preview, nullptr);
  QWidget* grid = frame->OutputView()->Grid().GetWidget();
  const auto contextHelp = [&] {
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F1, Qt::ShiftModifier);
    Pump();
  };
  // The cursor before the mode (another window may hold a wait cursor).
  const QCursor* before = QApplication::overrideCursor();
  const int beforeShape = before != nullptr ? static_cast<int>(before->shape()) : -1;
  // A tool bar button: its command's help, and the command does not run.
  contextHelp();
  frame->ResetLastCommand();
  QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, preview->rect().center());
  Pump();
  ASSERT_EQ(help->Calls().size(), 1u);
  EXPECT_EQ(help->Calls().back().file, "browser.hlp");
  EXPECT_EQ(help->Calls().back().data, NumberOf(kPreviewHelpContext));
  EXPECT_NE(frame->LastCommand(), ID_PREVIEW);
  // Anywhere else: the frame's own context.
  contextHelp();
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  Pump();
  ASSERT_EQ(help->Calls().size(), 2u);
  EXPECT_EQ(help->Calls().back().data, NumberOf(kHelpBrowser));
  // Escape leaves the mode: the next click asks for nothing.
  contextHelp();
  QTest::keyClick(grid, Qt::Key_Escape);
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
  Pump();
  EXPECT_EQ(help->Calls().size(), 2u);
  const QCursor* after = QApplication::overrideCursor();
  EXPECT_EQ(after != nullptr ? static_cast<int>(after->shape()) : -1, beforeShape)
      << "the mode gives back the cursor it found";
}

TEST_P(QueryFrameTest, ClosingWritesThePlacementAndReopeningRestoresIt) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->MainWindow()->setGeometry(40, 50, 700, 500);
  Pump(50);
  frame->RunCommand(ID_FOLDERS);  // hidden
  frame->CloseBrowser();
  EXPECT_TRUE(g_sessionClosed);
  const std::string stored = BrowserApp().GetProfileString(kPlacementKey);
  const std::vector<long> v = ParseIntList(stored);
  ASSERT_EQ(v.size(), 10u) << stored;
  EXPECT_EQ(v[2] - v[0], 700);
  EXPECT_EQ(v[8], 0);  // the pane was hidden
  ResetBrowser();
  // Reopening in the process keeps the definitions: the ninth value applies.
  // (A fresh library, as reportbrowser starts, always shows the pane.)
  frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->FolderPaneVisible());
  EXPECT_EQ(frame->OpenedPlacement().rect.right - frame->OpenedPlacement().rect.left, 700);
  // A stored rectangle far wider than the screen gives the default.
  ResetBrowser();
  BrowserApp().WriteProfileString(kPlacementKey, "0,0,20000,500,-1,-1,0,100,1,0");
  frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->OpenedPlacement().rect.left, 32);
}

TEST_P(QueryFrameTest, TheComboMovesAShownResultUpAndClearsAShownNodeThatGoes) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CQueryList& combo = frame->ResultCombo();
  for (int i = 0; i < 21; ++i) combo.AddPath("1^General^2^R^Result " + std::to_string(i));
  EXPECT_EQ(combo.Combo()->GetCount(), 20);
  EXPECT_EQ(BrowserResultHistory().FindPath("1^General^2^R^Result 0"), -1);
  combo.AddPath("1^General^2^R^Result 5");
  EXPECT_EQ(combo.Combo()->GetCount(), 20);
  std::string top;
  combo.Combo()->GetLBText(0, top);
  EXPECT_EQ(top, "General : Result 5");
  CBrowseNode* node = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(node, nullptr);
  combo.SetShownNode(node);
  EXPECT_EQ(combo.EditText(), "General : By Customer");
  // What the box shows is that text, an accent and all (1252 bytes were
  // shown as UTF-8, a replacement mark for the accent).
  auto* box = qobject_cast<QComboBox*>(combo.Combo()->GetWidget());
  ASSERT_NE(box, nullptr);
  node->SetName("By Caf\xe9");
  combo.SetShownNode(node);
  EXPECT_EQ(box->placeholderText(), QString::fromUtf8("General : By Caf\u00e9"));
  combo.RemovePath(node->Path());
  EXPECT_EQ(combo.ShownNode(), nullptr);
  EXPECT_EQ(combo.EditText(), "General : Result 5");
}

TEST_P(QueryFrameTest, AServerKilledDuringARunEndsItWithTheRepositorysMessage) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a server process to kill";
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CBrowseNode* node = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(node, nullptr);
  std::string why;
  const pm::dbtest::FreshDatabase* db = Seeded(GetParam(), &why);
  DialogScript script;
  script.Then([&](QWidget* prompt) {
    // Another session ends the run's server process while it waits.
    CQNServerProc killer(TypeOfKind(200));
    killer.Init(&Quiet, &Quiet);
    killer.Connect(0, db->user.c_str(), db->password.c_str(), db->dataSource.c_str());
    killer.ExecuteCommand(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
        "AND datname = current_database()");
    killer.FlushResults();
    killer.Close();
    Type("ACME")(prompt);
  });
  const size_t before = (*box_)->Calls().size();
  EXPECT_EQ(node->Execute(), 0);
  EXPECT_EQ(frame->CurrentReport(), nullptr);
  EXPECT_TRUE(report::OpenReports().empty());
  ASSERT_GT((*box_)->Calls().size(), before);
  EXPECT_FALSE((*box_)->Calls().back().text.empty());
  EXPECT_FALSE(frame->IsExecuting());
  // The frame stays usable.
  frame->RunCommand(ID_FOLDERS);
  EXPECT_FALSE(frame->FolderPaneVisible());
  frame->RunCommand(ID_FOLDERS);
  EXPECT_TRUE(frame->CanExecute());
}

// A job that records what the preview asks and ends after `pages` pages.
struct RecordingJob : PreviewJob {
  std::vector<std::string>* calls;
  UINT pages;
  UINT first = 0, last = 0;
  UINT page = 0;
  RecordingJob(std::vector<std::string>* c, UINT n) : calls(c), pages(n) {}
  bool HasDeviceObjects() const override { return false; }
  bool CreateDeviceObjects() override {
    calls->push_back("objects");
    return true;
  }
  bool LayoutPages() override {
    calls->push_back("layout");
    return true;
  }
  void BeginPreview(HDC) override { calls->push_back("begin"); }
  UINT FirstPage() const override { return first; }
  UINT LastPage() const override { return last; }
  UINT MapPageToPreview(UINT p) const override { return p; }
  void SetPreviewPage(UINT p) override { page = p; }
  bool PrintPage() override {
    calls->push_back("page " + std::to_string(page));
    return page >= pages;
  }
  void EndPreview(bool close) override { calls->push_back(close ? "end close" : "end"); }
};

TEST_P(QueryFrameTest, ThePreviewAsksForOnePageAtATimeUntilTheJobEnds) {
  if (GetParam() != Backend::kSQLite) GTEST_SKIP() << "no repository in it";
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->PrintView(), nullptr);
  EXPECT_EQ(frame->PrintView()->GetDlgCtrlID(), static_cast<int>(kPrintViewId));
  std::vector<std::string> calls;
  ASSERT_TRUE(frame->PrintView()->Preview(std::make_unique<RecordingJob>(&calls, 3)));
  CPreviewView* preview = frame->PrintView()->PreviewWindow();
  ASSERT_NE(preview, nullptr);
  // Without a page range: up to 1000 pages while the job goes on.
  EXPECT_EQ(calls, (std::vector<std::string>{"objects", "layout", "begin", "page 1"}));
  EXPECT_EQ(preview->GetPageCount(), 1000u);
  preview->OnNextPage();
  EXPECT_EQ(preview->GetCurrentPage(), 2u);
  EXPECT_EQ(preview->GetPageCount(), 1000u);
  preview->OnNextPage();  // the third page is the job's last
  EXPECT_EQ(preview->GetPageCount(), 3u);
  preview->OnNextPage();
  EXPECT_EQ(preview->GetCurrentPage(), 3u);
  EXPECT_EQ(calls.back(), "page 3");
  Pump();
  frame->PrintView()->EndJob(true);
  EXPECT_EQ(calls.back(), "end close");
  EXPECT_EQ(frame->PrintView()->Job(), nullptr);
  // A page range gives the exact count at once.
  calls.clear();
  auto ranged = std::make_unique<RecordingJob>(&calls, 100);
  ranged->first = 2;
  ranged->last = 4;
  ASSERT_TRUE(frame->PrintView()->Preview(std::move(ranged)));
  EXPECT_EQ(frame->PrintView()->PreviewWindow()->GetPageCount(), 3u);
  EXPECT_EQ(calls.back(), "page 2");
  Pump();
  frame->CloseBrowser();
  EXPECT_EQ(calls.back(), "end close");
}

// The preview covers the frame's client area with every button whole, at
// the size the frame opened with and after the frame is resized; closed,
// the result grid fills the report pane of the resized frame.
TEST_P(QueryFrameTest, ThePreviewAndTheResultGridFollowAResizeOfTheFrame) {
  if (GetParam() != Backend::kSQLite) GTEST_SKIP() << "one backend is enough for the windows";
  pm::platform::ScopedService<pm::platform::PrintingService> printer(
      std::make_shared<pm::reportnav::print::PdfPrinter>((data_ / "print.pdf").string()));
  pm::reportnav::print::InstallPrintCommands();
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CBrowseNode* node = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(node, nullptr);
  DialogScript script;
  script.Then(Type("ACME"));
  ASSERT_EQ(node->Execute(), 1);
  Pump();
  QMainWindow* main = frame->MainWindow();
  QWidget* client = main->centralWidget();
  ASSERT_NE(client, nullptr);
  frame->FindMenuItem(NumberOf(ID_PREVIEW))->trigger();
  Pump();
  CPreviewView* preview = frame->PrintView()->PreviewWindow();
  ASSERT_NE(preview, nullptr);
  QWidget* shown = preview->GetWidget();
  // The preview as the user sees it: where it stands in the frame and
  // whether each of its buttons lies whole inside it.
  auto check = [&](const std::string& when) {
    const QRect area(client->mapTo(main, QPoint(0, 0)), client->size());
    const QRect at(shown->mapTo(main, QPoint(0, 0)), shown->size());
    EXPECT_EQ(at, area) << when;
    const QList<QPushButton*> buttons = shown->findChildren<QPushButton*>();
    EXPECT_EQ(buttons.size(), 3) << when;
    for (QPushButton* b : buttons) {
      EXPECT_TRUE(b->isVisible()) << when << ": " << b->text().toStdString();
      EXPECT_TRUE(shown->rect().contains(b->geometry()))
          << when << ": " << b->text().toStdString() << " at " << b->geometry().x() << "+"
          << b->geometry().width() << " of " << shown->width();
    }
  };
  check("as opened");
  Grab(frame, "preview_as_opened");
  const int folderWidth = frame->FolderPane()->GetWidget()->width();
  main->resize(1300, 820);
  Pump(50);
  check("at 1300x820");
  Grab(frame, "preview_resized");
  for (QPushButton* b : shown->findChildren<QPushButton*>())
    if (b->text() == "Close") QTest::mouseClick(b, Qt::LeftButton);
  Pump(80);
  EXPECT_FALSE(frame->PrintView()->GetWidget()->isVisible());
  // The folder pane keeps its width, the report pane takes the rest, and
  // the grid all of the pane.
  QWidget* pane = frame->ReportPane()->GetWidget();
  QWidget* output = frame->ReportPane()->OutputView()->GetWidget();
  EXPECT_EQ(frame->FolderPane()->GetWidget()->width(), folderWidth);
  EXPECT_EQ(pane->mapTo(main, QPoint(0, 0)).x() + pane->width(),
            client->mapTo(main, QPoint(0, 0)).x() + client->width());
  EXPECT_EQ(output->size(), pane->size());
  // A smaller frame: the preview again, shrunk with the frame.
  frame->FindMenuItem(NumberOf(ID_PREVIEW))->trigger();
  Pump();
  preview = frame->PrintView()->PreviewWindow();
  ASSERT_NE(preview, nullptr);
  shown = preview->GetWidget();
  main->resize(700, 500);
  Pump(50);
  check("at 700x500");
  for (QPushButton* b : shown->findChildren<QPushButton*>())
    if (b->text() == "Close") QTest::mouseClick(b, Qt::LeftButton);
  Pump(80);
  main->resize(1300, 820);
  Pump(50);
  Grab(frame, "result_resized");
}

// File > Print Preview over a result, then the preview's Close: the result
// pane is shown again (no blank view left over it), and so is a later run.
// File > Print on the PDF printer says which file the pages went to.
TEST_P(QueryFrameTest, ClosingThePreviewGivesThePaneBackAndAPdfPrintNamesItsFile) {
  if (GetParam() != Backend::kSQLite) GTEST_SKIP() << "one backend is enough for the windows";
  const std::string pdf = (data_ / "print.pdf").string();
  pm::platform::ScopedService<pm::platform::PrintingService> printer(
      std::make_shared<pm::reportnav::print::PdfPrinter>(pdf));
  pm::reportnav::print::InstallPrintCommands();
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CBrowseNode* node = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(node, nullptr);
  DialogScript script;
  script.Then(Type("ACME"));
  ASSERT_EQ(node->Execute(), 1);
  ASSERT_NE(frame->CurrentReport(), nullptr);
  Pump();
  QWidget* pane = frame->ReportPane()->GetWidget();
  QWidget* output = frame->ReportPane()->OutputView()->GetWidget();
  ASSERT_NE(output, nullptr);
  // What the frame shows in the middle of the pane: the output view or a
  // child of it.
  auto showsResult = [&] {
    QWidget* main = frame->MainWindow();
    QWidget* at = main->childAt(pane->mapTo(main, pane->rect().center()));
    for (QWidget* w = at; w != nullptr; w = w->parentWidget())
      if (w == output) return true;
    return false;
  };
  EXPECT_TRUE(showsResult());
  ASSERT_NE(frame->FindMenuItem(NumberOf(ID_PREVIEW)), nullptr);
  frame->FindMenuItem(NumberOf(ID_PREVIEW))->trigger();
  Pump();
  CPreviewView* preview = frame->PrintView()->PreviewWindow();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(preview->IsOpen());
  EXPECT_FALSE(showsResult());
  Grab(frame, "preview_open");
  QPushButton* close = nullptr;
  for (QPushButton* b : preview->GetWidget()->findChildren<QPushButton*>())
    if (b->text() == "Close") close = b;
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  Pump(80);
  Grab(frame, "preview_closed");
  EXPECT_FALSE(frame->PrintView()->GetWidget()->isVisible());
  EXPECT_TRUE(showsResult());
  // A new run shows in the pane as well.
  ASSERT_EQ(node->Execute(), 1);
  Pump();
  EXPECT_FALSE(frame->PrintView()->GetWidget()->isVisible());
  EXPECT_TRUE(showsResult());

  // File > Print, OK in the print dialog; the progress dialog runs the job
  // as in the program (no driver), the watch clicks.
  std::vector<std::string> dialogs;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      if (d == nullptr || !d->isVisible()) continue;
      const std::string title = d->windowTitle().toStdString();
      if (std::find(dialogs.begin(), dialogs.end(), title) == dialogs.end())
        dialogs.push_back(title);
      if (auto* print = dynamic_cast<pm::reportnav::print::CPrintDlg*>(CWnd::FromOwnWidget(d)))
        QTest::mouseClick(print->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
    }
  });
  watch.start(0);
  auto previous = pm::platform::ui::SetDialogDriver(nullptr);
  const size_t boxes = (*box_)->Calls().size();
  ASSERT_NE(frame->FindMenuItem(NumberOf(ID_PRINT)), nullptr);
  frame->FindMenuItem(NumberOf(ID_PRINT))->trigger();
  Pump();
  watch.stop();
  pm::platform::ui::SetDialogDriver(previous);
  ASSERT_FALSE(dialogs.empty());
  EXPECT_EQ(dialogs.front(), "Print Result Set");
  ASSERT_EQ((*box_)->Calls().size(), boxes + 1);
  EXPECT_EQ((*box_)->Calls().back().text, "The pages were printed to the file '" + pdf + "'.");
  EXPECT_GT(std::filesystem::file_size(pdf), 0u);
}

// Report Format, Save View and Icons reached from the menus as a user does,
// on a prompted result.
// The display options an output node's menu opens: a column hidden there
// with OK is hidden in the frame's shown grid too (the result shown again).
TEST_P(QueryFrameTest, TheShownResultFollowsAnOutputNodesDisplayOptions) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CBrowseNode* node = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(node, nullptr);
  DialogScript script;
  script.Then(Type("ACME"));
  ASSERT_EQ(node->Execute(), 1);
  report::CReport* r = frame->CurrentReport();
  ASSERT_NE(r, nullptr);
  ASSERT_FALSE(frame->OutputView()->HeadingBar().IsColumnHidden(0));
  script.Then([&](QWidget* dialog) {
    auto* sheet = dynamic_cast<frame::CQueryDisplayOptionsDlg*>(CWnd::FromOwnWidget(dialog));
    ASSERT_NE(sheet, nullptr);
    sheet->SetActivePage(0);
    frame::CQueryColDisplayPage& page = sheet->ColumnPage();
    auto* combo = dynamic_cast<CComboBox*>(page.GetDlgItem(frame::IDC_OPTION_COMBO));
    ASSERT_NE(combo, nullptr);
    combo->Choose(0);  // Visible
    RECT check{};
    ASSERT_TRUE(page.List()->GetCheckRect(&check, 0));
    auto* list = qobject_cast<QListWidget*>(page.List()->GetWidget());
    QWidget* target = list != nullptr ? list->viewport() : page.List()->GetWidget();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                      QPoint((check.left + check.right) / 2, (check.top + check.bottom) / 2));
    QTest::mouseClick(sheet->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  const DWORD first = r->ColumnsInOrder().front();
  EXPECT_NE(DisplayOptions().displayOptions(r, 0), 2);
  Pump();
  EXPECT_EQ(script.Left(), 0u);
  EXPECT_FALSE(r->IsColumnVisible(static_cast<LONG>(first)));
  EXPECT_EQ(frame->CurrentReport(), r);
  EXPECT_TRUE(frame->OutputView()->HeadingBar().IsColumnHidden(0));
}

TEST_P(QueryFrameTest, ReportFormatSaveViewAndIconsFromTheMenus) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  EXPECT_FALSE(frame->IsCommandEnabled(ID_REPORT_FORMAT));
  EXPECT_FALSE(frame->IsCommandEnabled(ID_SAVE_VIEW));
  EXPECT_FALSE(frame->IsCommandEnabled(ID_ICONS));
  CBrowseNode* node = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(node, nullptr);
  DialogScript script;
  script.Then(Type("ACME"));
  ASSERT_EQ(node->Execute(), 1);
  report::CReport* r = frame->CurrentReport();
  ASSERT_NE(r, nullptr);
  const LONG columns = static_cast<LONG>(r->ColumnsInOrder().size());
  ASSERT_GE(columns, 3);
  EXPECT_TRUE(frame->IsCommandEnabled(ID_REPORT_FORMAT));
  // Neither a view nor parameter values kept on the result yet.
  EXPECT_FALSE(frame->IsCommandEnabled(ID_SAVE_VIEW));
  EXPECT_TRUE(frame->IsCommandEnabled(ID_ICONS));
  // Edit > Report Format...: the first column hidden, the last moved up.
  std::string hidden;
  // Each page gives the frame its help context while the sheet is open.
  const HelpId helpBefore = frame->GetHelpContext();
  HelpId columnHelp = kNoHelp, sortHelp = kNoHelp;
  script.Then([&](QWidget* dialog) {
    auto* sheet = dynamic_cast<frame::CQueryDisplayOptionsDlg*>(CWnd::FromOwnWidget(dialog));
    ASSERT_NE(sheet, nullptr);
    columnHelp = frame->GetHelpContext();
    sheet->SetActivePage(1);
    sortHelp = frame->GetHelpContext();
    sheet->SetActivePage(0);
    frame::CQueryColDisplayPage& page = sheet->ColumnPage();
    auto* combo = dynamic_cast<CComboBox*>(page.GetDlgItem(frame::IDC_OPTION_COMBO));
    ASSERT_NE(combo, nullptr);
    combo->Choose(0);  // Visible
    RECT check{};
    ASSERT_TRUE(page.List()->GetCheckRect(&check, 0));
    auto* list = qobject_cast<QListWidget*>(page.List()->GetWidget());
    QWidget* target = list != nullptr ? list->viewport() : page.List()->GetWidget();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                      QPoint((check.left + check.right) / 2, (check.top + check.bottom) / 2));
    page.List()->Choose(static_cast<int>(columns - 1));
    QTest::mouseClick(page.GetDlgItem(frame::IDC_COLUMN_UP)->GetWidget(), Qt::LeftButton);
    dialog->grab().save("/tmp/reportnav_frame_report_format.png");
    QTest::mouseClick(sheet->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  const DWORD first = r->ColumnsInOrder().front();
  const DWORD last = r->ColumnsInOrder().back();
  frame->FindMenuItem(NumberOf(ID_REPORT_FORMAT))->trigger();
  EXPECT_EQ(columnHelp, kColumnPageHelp);
  EXPECT_EQ(sortHelp, kSortPageHelp);
  EXPECT_EQ(frame->GetHelpContext(), helpBefore);
  Pump();
  EXPECT_EQ(script.Left(), 0u);
  EXPECT_FALSE(r->IsColumnVisible(static_cast<LONG>(first)));
  EXPECT_EQ(r->ColumnsInOrder()[static_cast<size_t>(columns - 2)], last);
  EXPECT_EQ(frame->CurrentReport(), r);
  EXPECT_GE(frame->OutputView()->Grid().Lines().Count(), 3) << "the rows shown again";
  Grab(frame, std::string("formatted_") + pm::dbtest::NameOf(GetParam()));
  // The changed settings are the result's own view now.
  EXPECT_TRUE(frame->IsCommandEnabled(ID_SAVE_VIEW));
  // File > Save View...: "Compact" typed and OK; the view is under the report.
  script.Then([&](QWidget* dialog) {
    auto* owner = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(dialog));
    ASSERT_NE(owner, nullptr);
    auto* name = dynamic_cast<CComboBox*>(owner->GetDlgItem(frame::IDC_SAVE_VIEW_NAME));
    ASSERT_NE(name, nullptr);
    EXPECT_FALSE(owner->GetDlgItem(IDOK)->IsWindowEnabled());
    QWidget* edit = name->GetWidget();
    if (auto* box = qobject_cast<QComboBox*>(edit); box != nullptr && box->lineEdit() != nullptr)
      edit = box->lineEdit();
    dialog->activateWindow();
    edit->setFocus();
    QTest::keyClicks(edit, "Compact");
    EXPECT_TRUE(owner->GetDlgItem(IDOK)->IsWindowEnabled());
    dialog->grab().save("/tmp/reportnav_frame_save_view.png");
    QTest::mouseClick(owner->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  frame->FindMenuItem(NumberOf(ID_SAVE_VIEW))->trigger();
  Pump();
  EXPECT_EQ(script.Left(), 0u);
  node->Populate();
  CBrowseNode* view = node->FindChild("Compact");
  ASSERT_NE(view, nullptr);
  // Edit > Icons...: one modeless dialog, brought up again by a second use.
  frame->FindMenuItem(NumberOf(ID_ICONS))->trigger();
  Pump();
  frame::CIconsDlg* icons = frame::OpenIconsDialog();
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->Report(), r);
  frame->FindMenuItem(NumberOf(ID_ICONS))->trigger();
  EXPECT_EQ(frame::OpenIconsDialog(), icons);
  icons->SendMessage(WM_COMMAND, IDCANCEL, 0);
  Pump();
  EXPECT_EQ(frame::OpenIconsDialog(), nullptr);
}

size_t ButtonIndex(CToolBar& bar, CommandId id) {
  for (int i = 0; i < bar.GetCount(); ++i)
    if (bar.GetItemID(i) == NumberOf(id)) return static_cast<size_t>(i);
  return static_cast<size_t>(-1);
}

// File > New SQL Query..., typing a select, Execute on the tool bar: its
// rows are the current result; a local file and the repository keep it.
TEST_P(QueryFrameTest, TheQueryEditorRunsSavesAndStoresTypedSql) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->IsCommandEnabled(ID_NEW_SQL_QUERY));
  frame->FindMenuItem(NumberOf(ID_NEW_SQL_QUERY))->trigger();
  Pump();
  frame::CQueryEditFrame* editor = frame::QueryEditor();
  ASSERT_NE(editor, nullptr);
  editor->MainWindow()->resize(600, 400);
  EXPECT_EQ(editor->MainWindow()->windowTitle().toStdString(), "New SQL Query");
  // No Save changes button under 0x08 only; here it is there.
  EXPECT_NE(ButtonIndex(editor->ToolBar(), frame::ID_QUERY_SAVE), static_cast<size_t>(-1));
  EXPECT_FALSE(editor->IsCommandEnabled(frame::ID_QUERY_EXECUTE)) << "no text yet";
  QWidget* sql = editor->SqlPane().Edit().GetWidget();
  editor->MainWindow()->activateWindow();
  sql->setFocus();
  QTest::keyClicks(sql, "select OrderId, Customer, Amount from Orders where Amount > 100");
  Pump();
  ASSERT_TRUE(editor->IsCommandEnabled(frame::ID_QUERY_EXECUTE));
  DialogScript script;
  const size_t execute = ButtonIndex(editor->ToolBar(), frame::ID_QUERY_EXECUTE);
  ASSERT_NE(execute, static_cast<size_t>(-1));
  editor->ToolBar().ButtonAction(static_cast<int>(execute))->trigger();
  Pump();
  report::CReport* r = frame->CurrentReport();
  ASSERT_NE(r, nullptr);
  EXPECT_GT(r->RowSet()->GetRowCount(), 0u);
  editor->MainWindow()->grab().save("/tmp/reportnav_query_editor.png");
  Grab(frame, std::string("ad_hoc_editor_") + pm::dbtest::NameOf(GetParam()));
  // A local file: written whole, then read back into a new editor text.
  const std::filesystem::path file = data_ / "big.sql";
  ASSERT_TRUE(editor->SaveFile(file.string()));
  EXPECT_EQ(editor->MainWindow()->windowTitle().toStdString(), file.string());
  editor->RunCommand(frame::ID_QUERY_NEW);
  EXPECT_TRUE(editor->SqlPane().GetText().empty());
  ASSERT_TRUE(editor->LoadFile(file.string()));
  EXPECT_EQ(editor->SqlPane().GetText(),
            "select OrderId, Customer, Amount from Orders where Amount > 100");
  // An empty file is ignored without a message.
  { std::ofstream(data_ / "empty.sql"); }
  const size_t boxes = (*box_)->Calls().size();
  EXPECT_FALSE(editor->LoadFile((data_ / "empty.sql").string()));
  EXPECT_EQ(editor->SqlPane().GetText(),
            "select OrderId, Customer, Amount from Orders where Amount > 100");
  EXPECT_EQ((*box_)->Calls().size(), boxes);
  // "Query Save" as "Big orders" in a new folder "Mine": 6128 asked (Yes).
  (*box_)->Answer(IDYES);
  script.Then([&](QWidget* dialog) {
    auto* owner = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(dialog));
    ASSERT_NE(owner, nullptr);
    EXPECT_FALSE(owner->GetDlgItem(IDOK)->IsWindowEnabled());
    for (int id : {frame::IDC_QUERY_SAVE_FOLDER, frame::IDC_QUERY_SAVE_QUERY}) {
      QWidget* edit = owner->GetDlgItem(id)->GetWidget();
      if (auto* box = qobject_cast<QComboBox*>(edit); box != nullptr && box->lineEdit() != nullptr)
        edit = box->lineEdit();
      dialog->activateWindow();
      edit->setFocus();
      QTest::keyClicks(edit, id == frame::IDC_QUERY_SAVE_FOLDER ? "Mine" : "Big orders");
    }
    EXPECT_TRUE(owner->GetDlgItem(IDOK)->IsWindowEnabled());
    dialog->grab().save("/tmp/reportnav_query_save.png");
    QTest::mouseClick(owner->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  });
  editor->RunCommand(frame::ID_QUERY_SAVE);
  Pump();
  EXPECT_EQ(script.Left(), 0u);
  ASSERT_FALSE((*box_)->Calls().empty());
  EXPECT_EQ((*box_)->Calls().back().text, "Create new folder 'Mine'?");
  // Stored in the repository's named queries, the folder as the author.
  const HRTM stored = RunQueryTextOnCurrentConnection(
      "Stored", "SELECT Text, Author FROM qnQuery WHERE Name = 'Big orders'");
  ASSERT_NE(stored, 0);
  ASSERT_EQ(rtm_get_nrows(stored), 1u);
  EXPECT_STREQ(rtm_row_val(0, rtm_nth_row(stored, 0)).AsText(),
               "select OrderId, Customer, Amount from Orders where Amount > 100");
  EXPECT_STREQ(rtm_row_val(1, rtm_nth_row(stored, 0)).AsText(), "Mine");
  rtm_delete(stored);
  CBrowseNode* mine = Node({"General", "Mine"});
  ASSERT_NE(mine, nullptr);
  CBrowseNode* big = mine->FindChild("Big orders");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(editor->Node(), big);
  Grab(frame, std::string("saved_query_") + pm::dbtest::NameOf(GetParam()));
  // The shared sample database keeps its queries for the other tests.
  if (const HRTM gone =
          RunQueryTextOnCurrentConnection("Gone", "DELETE FROM qnQuery WHERE Name = 'Big orders'"))
    rtm_delete(gone);
  frame::CloseQueryEditor();
  EXPECT_EQ(frame::QueryEditor(), nullptr);
  EXPECT_FALSE(pm::reportnav::BrowserApp().GetProfileString("query edit position").empty());
}

// Under flag 0x08 the editor has no Save changes button; Edit Query of a
// report node loads that report's text and title.
TEST_P(QueryFrameTest, TheEditorUnderFlag08AndEditingAStoredReport) {
  CQueryFrame* frame = Open(0x19);  // 0x01: stored reports can be edited
  ASSERT_NE(frame, nullptr);
  CBrowseNode* node = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->EditReport(), 1);
  Pump();
  frame::CQueryEditFrame* editor = frame::QueryEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(ButtonIndex(editor->ToolBar(), frame::ID_QUERY_SAVE), static_cast<size_t>(-1));
  EXPECT_NE(ButtonIndex(editor->ToolBar(), frame::ID_QUERY_EXECUTE), static_cast<size_t>(-1));
  EXPECT_EQ(editor->MainWindow()->windowTitle().toStdString(), "By Customer");
  EXPECT_EQ(editor->Node(), node);
  EXPECT_EQ(editor->SqlPane().GetText(), node->GetReportDef()->GetText());
  EXPECT_FALSE(editor->SqlPane().Modified());
  // Edited, then Execute: ad hoc SQL; the stored report stays as it was.
  const std::string stored = node->GetReportDef()->GetText();
  QWidget* sql = editor->SqlPane().Edit().GetWidget();
  editor->MainWindow()->activateWindow();
  sql->setFocus();
  QTest::keyClick(sql, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(sql, " ");
  EXPECT_TRUE(editor->SqlPane().Modified());
  DialogScript script;
  script.Then(Type("ACME"));
  editor->RunCommand(frame::ID_QUERY_EXECUTE);
  Pump();
  ASSERT_NE(frame->CurrentReport(), nullptr);
  EXPECT_NE(frame->CurrentReport()->Node(), node) << "run as a new query, not the stored one";
  EXPECT_EQ(node->GetReportDef()->GetText(), stored);
  EXPECT_EQ(GridColumn(frame, "Order"), (std::vector<std::string>{"1", "2", "5"}));
  frame::CloseQueryEditor();
}

// The save dialog's questions through the window: a system query's name
// gives 6126 and the dialog stays; once saved, another query's name asks
// 6127 and No keeps the dialog. Execute from the editor during its run
// cancels it. The editor closes with the frame when the window manager
// closes the browser.
TEST_P(QueryFrameTest, TheEditorsQuestionsItsCancelAndItsCloseWithTheFrame) {
  if (const HRTM added = RunQueryTextOnCurrentConnection(
          "Add",
          "INSERT INTO qnQuery (Name, Text, Description, IsSystem, Author) VALUES "
          "('Sys Query', 'SELECT 1', '', 1, 'Reports')"))
    rtm_delete(added);
  struct Cleanup {
    ~Cleanup() {
      if (const HRTM gone = RunQueryTextOnCurrentConnection(
              "Gone", "DELETE FROM qnQuery WHERE Name IN ('Sys Query', 'Mine 1')"))
        rtm_delete(gone);
    }
  } cleanup;
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  frame->FindMenuItem(NumberOf(ID_NEW_SQL_QUERY))->trigger();
  Pump();
  frame::CQueryEditFrame* editor = frame::QueryEditor();
  ASSERT_NE(editor, nullptr);
  QWidget* sql = editor->SqlPane().Edit().GetWidget();
  editor->MainWindow()->activateWindow();
  sql->setFocus();
  QTest::keyClicks(sql, "select OrderId from Orders where Customer = '%Customer'");
  Pump();
  DialogScript script;
  const auto typeInto = [](QWidget* dialog, int id, const char* text) {
    auto* owner = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(dialog));
    ASSERT_NE(owner, nullptr);
    QWidget* edit = owner->GetDlgItem(id)->GetWidget();
    if (auto* box = qobject_cast<QComboBox*>(edit); box != nullptr && box->lineEdit() != nullptr)
      edit = box->lineEdit();
    dialog->activateWindow();
    edit->setFocus();
    QTest::keySequence(edit, QKeySequence::SelectAll);
    QTest::keyClicks(edit, text);
  };
  const auto clickOk = [](QWidget* dialog) {
    auto* owner = dynamic_cast<CDialog*>(CWnd::FromOwnWidget(dialog));
    ASSERT_NE(owner, nullptr);
    QTest::mouseClick(owner->GetDlgItem(IDOK)->GetWidget(), Qt::LeftButton);
  };
  // 6126 for the system query; the dialog stays and takes another name.
  (*box_)->Answer(IDOK);
  bool stayed = false;
  script.Then([&](QWidget* dialog) {
    typeInto(dialog, frame::IDC_QUERY_SAVE_FOLDER, "Reports");
    typeInto(dialog, frame::IDC_QUERY_SAVE_QUERY, "Sys Query");
    clickOk(dialog);
    stayed = dialog->isVisible();
    typeInto(dialog, frame::IDC_QUERY_SAVE_QUERY, "Mine 1");
    clickOk(dialog);
  });
  editor->RunCommand(frame::ID_QUERY_SAVE);
  Pump();
  EXPECT_EQ(script.Left(), 0u);
  EXPECT_TRUE(stayed);
  ASSERT_FALSE((*box_)->Calls().empty());
  EXPECT_EQ((*box_)->Calls().back().text,
            "Query 'Sys Query' is a Quillon system query and may not be modified");
  ASSERT_NE(editor->Node(), nullptr);
  EXPECT_EQ(editor->Node()->GetName(), "Mine 1");
  // Saved once, another query's name asks 6127: No keeps the dialog open.
  (*box_)->Answer(IDNO);
  stayed = false;
  script.Then([&](QWidget* dialog) {
    typeInto(dialog, frame::IDC_QUERY_SAVE_QUERY, "By Customer");
    clickOk(dialog);
    stayed = dialog->isVisible();
    dialog->grab().save("/tmp/reportnav_query_save_6127.png");
    dialog->close();
  });
  const size_t asked = (*box_)->Calls().size();
  editor->RunCommand(frame::ID_QUERY_SAVE);
  Pump();
  EXPECT_TRUE(stayed);
  ASSERT_EQ((*box_)->Calls().size(), asked + 1);
  EXPECT_EQ((*box_)->Calls().back().text,
            "Query 'By Customer' already exists. Do you want to replace it?");
  const HRTM kept = RunQueryTextOnCurrentConnection(
      "Kept", "SELECT Author FROM qnQuery WHERE Name = 'By Customer'");
  ASSERT_NE(kept, 0);
  EXPECT_STREQ(rtm_row_val(0, rtm_nth_row(kept, 0)).AsText(), "Reports");
  rtm_delete(kept);
  // Execute from the editor's tool bar while its run waits for a value.
  const size_t execute = ButtonIndex(editor->ToolBar(), frame::ID_QUERY_EXECUTE);
  ASSERT_NE(execute, static_cast<size_t>(-1));
  bool executing = false;
  script.Then([&](QWidget* prompt) {
    executing = frame->IsExecuting();
    editor->ToolBar().ButtonAction(static_cast<int>(execute))->trigger();
    Type("ACME")(prompt);
  });
  g_status.clear();
  editor->ToolBar().ButtonAction(static_cast<int>(execute))->trigger();
  Pump();
  EXPECT_TRUE(executing);
  EXPECT_EQ(frame->CurrentReport(), nullptr);
  EXPECT_NE(std::find(g_status.begin(), g_status.end(), "\"Query cancelled\""), g_status.end());
  EXPECT_FALSE(frame->IsExecuting());
  // The window manager closes the browser: the editor goes with it and
  // keeps its place.
  BrowserApp().WriteProfileString("query edit position", "");
  QPointer<QMainWindow> editorWindow = editor->MainWindow();
  frame->MainWindow()->close();
  Pump(100);
  EXPECT_TRUE(g_sessionClosed);
  EXPECT_EQ(frame::QueryEditor(), nullptr);
  EXPECT_TRUE(editorWindow.isNull() || !editorWindow->isVisible());
  EXPECT_FALSE(BrowserApp().GetProfileString("query edit position").empty());
}

// The right button on a node of the folder pane: its context menu, whose
// commands reach the frame and act on that node (an older result exported,
// not the one shown; a report node executed).
TEST_P(QueryFrameTest, ANodesContextMenuRunsItsCommandsOnThatNode) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CBrowseNode* report = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(report, nullptr);
  DialogScript script;
  script.Then(Type("ACME"));
  ASSERT_EQ(report->Execute(), 1);
  report::CReport* first = frame->CurrentReport();
  ASSERT_NE(first, nullptr);
  // The second run takes the value kept from the first.
  ASSERT_EQ(report->Execute(), 1);
  ASSERT_NE(frame->CurrentReport(), first);
  auto* older = static_cast<CBrowseNode*>(first->OutputNode());
  ASSERT_NE(older, nullptr);
  older->EnsureShown();
  Pump();
  CFolderTree& tree = frame->FolderPane()->FolderView()->Tree();
  auto* list = qobject_cast<QListWidget*>(tree.GetWidget());
  ASSERT_NE(list, nullptr);
  const auto rightClick = [&](CBrowseNode* node) {
    const QRect row = list->visualItemRect(list->item(static_cast<int>(node->listIndex)));
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(row.left() + 60, row.center().y()));
    Pump();
  };
  // The export targets and the output nodes' print jobs, as the library's
  // start installs them.
  InstallExportTargets();
  print::InstallNodePrinting();
  CreateExportTargets(Browser().flags);
  // The export dialog keeps the node it was asked for and is cancelled.
  struct NodeKept final : NoExportWindows {
    CBrowseNode* exported = nullptr;
    bool exportDialog(CBrowseNode* node, print::CPrintJob* job, bool* run) override {
      exported = node;
      return NoExportWindows::exportDialog(node, job, run);
    }
  } exports;
  ExportWindowHost* const previousExport = SetExportWindowHost(&exports);
  std::vector<std::string> entries;
  UINT choose = NumberOf(ID_EXPORT);
  auto previousMenu = pm::platform::ui::SetPopupMenuDriver([&](CMenu& menu) -> UINT {
    entries.clear();
    for (QAction* a : menu.Menu()->actions())
      entries.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (off)"));
    return choose;
  });
  rightClick(older);
  const std::string name = older->GetName();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0], "Edit report format for '" + name + "'...");
  EXPECT_EQ(entries[2], "Export result set  '" + name + "'...");
  EXPECT_EQ(entries[3].rfind("Preview result set '" + name + "'", 0), 0u);
  EXPECT_EQ(frame->SelectedNode(), older) << "the node alone is selected";
  EXPECT_EQ(exports.exported, older) << "the export took the node of the menu";
  // A report node's menu executes that report.
  choose = NumberOf(ID_EXECUTE_NODE);
  const size_t results = report::OpenReports().size();
  rightClick(report);
  EXPECT_EQ(entries.front(), "Execute report 'By Customer'...");
  EXPECT_EQ(frame->LastCommand(), ID_EXECUTE_NODE);
  EXPECT_EQ(report::OpenReports().size(), results + 1);
  pm::platform::ui::SetPopupMenuDriver(previousMenu);
  SetExportWindowHost(previousExport);
  DeleteExportTargets();
}

// An icon pressed in the icons dialog and moved 6 pixels goes to the
// broker; released over a cell of the result grid it lands on that cell's
// value; released off the grid nothing changes.
TEST_P(QueryFrameTest, AnIconDraggedFromTheIconsDialogLandsOnTheCellItIsDroppedOn) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  CBrowseNode* node = Node({"General", "Reports", "By Customer"});
  ASSERT_NE(node, nullptr);
  DialogScript script;
  script.Then(Type("ACME"));
  ASSERT_EQ(node->Execute(), 1);
  report::CReport* r = frame->CurrentReport();
  ASSERT_NE(r, nullptr);
  frame->FindMenuItem(NumberOf(ID_ICONS))->trigger();
  Pump();
  frame::CIconsDlg* icons = frame::OpenIconsDialog();
  ASSERT_NE(icons, nullptr);
  auto* listWidget = qobject_cast<QListWidget*>(icons->List()->GetWidget());
  ASSERT_NE(listWidget, nullptr);
  ASSERT_GE(listWidget->count(), 2);
  QWidget* source = listWidget->viewport();
  const QPoint press = listWidget->visualItemRect(listWidget->item(1)).center();
  const auto moveTo = [&](QPoint global) {
    const QPoint at = source->mapFromGlobal(global);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(global), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(source, &move);
    Pump();
  };
  const auto releaseAt = [&](QPoint global) {
    const QPoint at = source->mapFromGlobal(global);
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(global), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(source, &up);
    Pump();
  };
  frame::CQueryOutputList& grid = frame->OutputView()->Grid();
  LONG customer = -1;
  for (LONG c = 0; c < static_cast<LONG>(r->GetColumnCount()); ++c)
    if (QString(r->GetColumnTitle(c)).compare("Customer", Qt::CaseInsensitive) == 0) customer = c;
  ASSERT_GE(customer, 0);
  RECT cell{};
  ASSERT_TRUE(grid.GetCellRect(grid.GetLineId(0), customer, &cell));
  POINT centre{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  grid.ClientToScreen(&centre);
  // A move of 5 pixels starts nothing; 6 (horizontal plus vertical) does.
  QTest::mousePress(source, Qt::LeftButton, Qt::NoModifier, press);
  moveTo(source->mapToGlobal(press + QPoint(3, 2)));
  EXPECT_FALSE(controls::Broker().IsDragging());
  moveTo(source->mapToGlobal(press + QPoint(3, 3)));
  ASSERT_TRUE(controls::Broker().IsDragging());
  moveTo(QPoint(centre.x, centre.y));
  releaseAt(QPoint(centre.x, centre.y));
  EXPECT_FALSE(controls::Broker().IsDragging());
  EXPECT_NE(r->GetColumnIconInfo(customer), 0u) << "the column got its icon";
  EXPECT_TRUE(r->HasIconForValue(customer, RtmValue::Text("ACME")));
  icons->SendMessage(WM_COMMAND, IDCANCEL, 0);
  Pump();
  EXPECT_EQ(r->GetColumnIconInfoIfAny(customer), 0u) << "Cancel took the new map away";
}

INSTANTIATE_TEST_SUITE_P(Backends, QueryFrameTest,
                         ::testing::Values(Backend::kSQLite, Backend::kPostgreSQL),
                         [](const auto& info) {
                           return std::string(pm::dbtest::NameOf(info.param));
                         });

}  // namespace
namespace {

// Forty columns of text: wider than the frame.
std::string WideQuery(int rows) {
  std::string sql;
  for (int r = 0; r < rows; ++r) {
    sql += r == 0 ? "SELECT " : " UNION ALL SELECT ";
    for (int c = 0; c < 40; ++c) {
      if (c > 0) sql += ", ";
      sql += "'row " + std::to_string(r) + " value " + std::to_string(c) + "'";
      if (r == 0) sql += " AS \"Column " + std::to_string(c) + "\"";
    }
  }
  return sql;
}

// A result wider than the window: the bar under the rows, its mouse clicks
// and Left and Right move the rows and the headings together; Home and End
// go to the first and the last line.
TEST_P(QueryFrameTest, AWideResultScrollsSidewaysWithItsHeadingsByMouseAndKeys) {
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->ExecuteQueryText("Wide", WideQuery(3).c_str(), ""));
  Pump(60);
  frame::CQueryOutputList& grid = frame->OutputView()->Grid();
  const auto& headings = frame->OutputView()->HeadingBar().Layout();
  QScrollBar* bar = grid.HorizontalScrollBar();
  ASSERT_NE(bar, nullptr);
  RECT client{};
  grid.GetClientRect(&client);
  ASSERT_GT(grid.HorizontalExtent(), client.right);
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(grid.HorizontalOffset(), 0);
  EXPECT_EQ(bar->maximum(), grid.HorizontalExtent() + bar->pageStep() / 3 - bar->pageStep());
  // A click in the bar's trough right of the handle: a page to the right.
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                    QPoint(bar->width() - bar->height() - 4, bar->height() / 2));
  Pump(60);
  const int paged = grid.HorizontalOffset();
  EXPECT_GT(paged, 0);
  EXPECT_EQ(bar->value(), paged);
  EXPECT_EQ(headings.ScrollOffset(), paged);
  Grab(frame, "wide_scrolled");
  // Right and Left on the grid: a step each way, the headings with them.
  QWidget* widget = grid.GetWidget();
  widget->setFocus();
  QTest::keyClick(widget, Qt::Key_Right);
  Pump();
  EXPECT_EQ(grid.HorizontalOffset(), paged + bar->singleStep());
  EXPECT_EQ(headings.ScrollOffset(), grid.HorizontalOffset());
  QTest::keyClick(widget, Qt::Key_Left);
  QTest::keyClick(widget, Qt::Key_Left);
  Pump();
  EXPECT_EQ(grid.HorizontalOffset(), paged - bar->singleStep());
  // Never past either end.
  for (int i = 0; i < 400; ++i) QTest::keyClick(widget, Qt::Key_Right);
  Pump();
  EXPECT_EQ(grid.HorizontalOffset(), bar->maximum());
  EXPECT_EQ(headings.ScrollOffset(), bar->maximum());
  Grab(frame, "wide_right_end");
  // Dragging the handle back to the left end.
  bar->setSliderDown(true);
  bar->setSliderPosition(0);
  bar->setSliderDown(false);
  Pump();
  EXPECT_EQ(grid.HorizontalOffset(), 0);
  EXPECT_EQ(headings.ScrollOffset(), 0);
  // End and Home: the last and the first line.
  QTest::keyClick(widget, Qt::Key_End);
  Pump();
  EXPECT_TRUE(grid.IsLineSelected(2));
  EXPECT_FALSE(grid.IsLineSelected(0));
  QTest::keyClick(widget, Qt::Key_Home);
  Pump();
  EXPECT_TRUE(grid.IsLineSelected(0));
  EXPECT_FALSE(grid.IsLineSelected(2));
  // A narrow result has no bar and no offset.
  ASSERT_TRUE(frame->ExecuteQueryText("Narrow", "SELECT 1 AS \"One\"", ""));
  Pump(60);
  EXPECT_FALSE(grid.HorizontalScrollBar()->isVisible());
  EXPECT_EQ(grid.HorizontalOffset(), 0);
}

// PostgreSQL's 'infinity' and '-infinity' timestamps in the grid and in the
// rows copied as text, as psql shows them; times next to them, the last
// second but one of 9999 among them, as before.
TEST_P(QueryFrameTest, InfiniteTimestampsShowAsTheServerWritesThem) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "a PostgreSQL value";
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->ExecuteQueryText(
      "Infinite",
      "SELECT 'infinity'::timestamp AS \"Later\", '-infinity'::timestamp AS \"Earlier\", "
      "'infinity'::timestamptz AS \"Zoned\", '2024-01-02 03:04:05'::timestamp AS \"Plain\", "
      "'9999-12-31 23:59:58'::timestamp AS \"Last\"",
      ""));
  report::CReport* r = frame->CurrentReport();
  ASSERT_NE(r, nullptr);
  report::CReportRow row;
  ASSERT_TRUE(r->RowSet()->GetFirstRow(row));
  const std::vector<std::string> expected = {"infinity", "-infinity", "infinity",
                                             "Tuesday, January 2, 2024 03:04:05",
                                             "Friday, December 31, 9999 23:59:58"};
  for (LONG c = 0; c < static_cast<LONG>(expected.size()); ++c) {
    std::string text;
    row.GetText(c, text, TRUE);
    EXPECT_EQ(text, expected[static_cast<size_t>(c)]) << "column " << c;
  }
  ASSERT_TRUE(frame->CopyRowsAsText(3, FALSE, FALSE, nullptr, nullptr));
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_NE(copied.find("infinity"), std::string::npos) << copied;
  EXPECT_NE(copied.find("-infinity"), std::string::npos) << copied;
  EXPECT_EQ(copied.find("9999 23:59:59"), std::string::npos) << copied;
  Grab(frame, "infinite_timestamps");
}

// A NULL time and date show as the grid's other nulls do (a NULL timestamp
// showed as day 0 of January 1900); PostgreSQL's infinite dates, which its
// driver hands alike as "0000-00-00", show as an infinite date of either
// sign, a calendar date as it is.
TEST_P(QueryFrameTest, NullTimesAndInfiniteDatesShowAsNoCalendarDay) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "the PostgreSQL driver's values";
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->ExecuteQueryText(
      "Nulls",
      "SELECT NULL::timestamp AS \"NoTime\", NULL::date AS \"NoDate\", NULL::int AS \"NoInt\", "
      "'infinity'::date AS \"Later\", '-infinity'::date AS \"Earlier\", "
      "'2020-01-02'::date AS \"Plain\"",
      ""));
  report::CReport* r = frame->CurrentReport();
  ASSERT_NE(r, nullptr);
  report::CReportRow row;
  ASSERT_TRUE(r->RowSet()->GetFirstRow(row));
  const std::vector<std::string> expected = {"",          "", "", "\xB1infinity", "\xB1infinity",
                                             "2020-01-02"};
  for (LONG c = 0; c < static_cast<LONG>(expected.size()); ++c) {
    std::string text;
    row.GetText(c, text, TRUE);
    EXPECT_EQ(text, expected[static_cast<size_t>(c)]) << "column " << c;
  }
  ASSERT_TRUE(frame->CopyRowsAsText(1, FALSE, FALSE, nullptr, nullptr));
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(copied.find("1900"), std::string::npos) << copied;
  EXPECT_EQ(copied.find("0000-00-00"), std::string::npos) << copied;
  Grab(frame, "null_times_and_infinite_dates");
}

// A large read on PostgreSQL: the host's status call-back (standard error
// in the browser's program) hears of the query's start and end, not of
// every block or hundred rows.
TEST_P(QueryFrameTest, ALargeReadTellsTheHostOfItsStartAndEndOnly) {
  if (GetParam() != Backend::kPostgreSQL) GTEST_SKIP() << "the block read of PostgreSQL";
  CQueryFrame* frame = Open();
  ASSERT_NE(frame, nullptr);
  g_status.clear();
  ASSERT_TRUE(frame->ExecuteQueryText(
      "Large",
      "SELECT g AS \"Number\", md5(g::text) AS \"Digest\" FROM generate_series(1, 100000) g", ""));
  ASSERT_NE(frame->CurrentReport(), nullptr);
  EXPECT_EQ(frame->CurrentReport()->GetRowCount(), 100000u);
  EXPECT_LE(g_status.size(), 3u) << ::testing::PrintToString(g_status);
}

}  // namespace
